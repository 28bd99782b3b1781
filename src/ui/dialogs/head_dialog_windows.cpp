/*
 * Registers custom layouts for five page-head dialogs: page head, meta tags, background sound,
 * page transition and scroll bar colours. Each window builds its layout once, using nested layout
 * helpers around the model's field widgets, and adds captions and hint labels. The transition
 * window creates its DesignView only on the first preview click and then gives it a white page
 * followed by the model's page. The scroll bar window connects each colour field's ChangeColor to
 * the matching part of a ScrollbarPreview.
 */
#include "core/dialogs/dialog_fields.h"
#include "ui/commands/design_view.h"
#include "ui/dialogs/color_text.h"
#include "ui/dialogs/dialog_windows.h"
#include "ui/dialogs/scrollbar_preview.h"
#include "ui/dialogs/transition_preview.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velvane {

namespace {

// "Hlavička stránky".
class HeadDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        using namespace layout;
        // On the address's caption row, the protocol list comes before the address field, and the
        // address takes the spare width.
        setLayout(column({
            form({fieldRow(frmHead::Title), fieldRow(frmHead::Charset)}),
            group(QStringLiteral("Zvuk na pozadí stránky:"),
                  form({fieldRow(frmHead::Sound),
                        fieldRow(frmHead::SoundLoop, new QLabel(QStringLiteral("(-1 = opakovat neustále)"), this))})),
            group(QStringLiteral("Přesměrování stránky:"),
                  form({labelled(frmHead::RedirectAddress, row({protocol(), {shown(frmHead::RedirectAddress), 1}})),
                        fieldRow(frmHead::RedirectDelay, new QLabel(QStringLiteral("vteřin."), this))})),
            okCancelRow(),
        }));
    }

private:
    QWidget* protocol()
    {
        // The protocol list has no caption of its own, so the tooltip names it.
        QWidget* list = fieldWidget(frmHead::RedirectProtocol);
        list->setToolTip(QStringLiteral("Protokol"));
        return list;
    }
};

// "Meta tag": the fields beside their buttons, the finished rows below.
class MetaDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        using namespace layout;
        // The name, HTTP-equiv and content fields take the spare width. The Add and Remove buttons
        // stack beside them, pushed to the top by a stretch, and the finished rows sit below.
        setLayout(column({
            row({{form({fieldRow(frmMeta::MetaName), fieldRow(frmMeta::HttpEquiv), fieldRow(frmMeta::Content)}), 1},
                 column({fieldWidget(frmMeta::Add), fieldWidget(frmMeta::Remove), Item::stretch()})}),
            fieldWidget(frmMeta::Rows),
            okCancelRow(),
        }));
    }
};

// "Zvuk na pozadí".
class BgSoundDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        using namespace layout;
        setLayout(column({
            form({fieldRow(frmBgSound::Source),
                  fieldRow(frmBgSound::Loop, new QLabel(QStringLiteral("(-1 = opakovat neustále)"), this))}),
            okCancelRow(),
        }));
    }
};

// "Přechod stránky". The preview is a design component of its own, made
// when "Náhled" is first pressed, so that opening the dialog never waits for
// the HTML engine.
class TransitionDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        using namespace layout;
        // The {nullptr, previewButton()} row leaves the caption column empty, so the button lines
        // up under the fields.
        setLayout(column({
            row({form({fieldRow(frmPrechod::Effect), fieldRow(frmPrechod::Duration), fieldRow(frmPrechod::When),
                       {nullptr, previewButton()}}),
                 previewArea()}),
            okCancelRow(),
        }));
    }

private:
    QWidget* previewButton()
    {
        QWidget* button = fieldWidget(frmPrechod::Preview);
        // After the model has built the page (this connection follows the
        // window's own one).
        connect(qobject_cast<QPushButton*>(button), &QPushButton::clicked, this, [this] { playPreview(); });
        return button;
    }

    QWidget* previewArea()
    {
        m_area = new QFrame(this);
        m_area->setObjectName(QStringLiteral("previewArea"));
        m_area->setFrameShape(QFrame::StyledPanel);
        // A fixed 180 by 135 box with a white background, so the area looks like a blank page
        // before the first preview.
        m_area->setFixedSize(180, 135);
        m_area->setAutoFillBackground(true);
        QPalette white = m_area->palette();
        white.setColor(QPalette::Window, Qt::white);
        m_area->setPalette(white);
        auto* areaLayout = new QVBoxLayout(m_area);
        // playPreview adds the view to this layout; the one-pixel margin keeps the frame line
        // visible.
        areaLayout->setContentsMargins(1, 1, 1, 1);
        return m_area;
    }

    void playPreview()
    {
        const QString page = model().field(frmPrechod::PreviewPage);
        // An empty PreviewPage field means no page was built, so nothing is shown.
        if (page.isEmpty())
            return;
        if (!m_preview) {
            // Created on first use and reused for every later preview; m_area, its parent, owns
            // it.
            m_preview = new DesignView(DesignView::Mode::Preview, m_area);
            m_preview->setObjectName(frmPrechod::PreviewPage);
            m_area->layout()->addWidget(m_preview);
            m_preview->show();
        }
        // From a white page, then the blue page with the transition.
        m_preview->SetDocumentHtml(QStringLiteral("<html><body bgcolor=#FFFFFF></body></html>"));
        m_preview->SetDocumentHtml(transitionPreviewPage(page));
    }

    QFrame* m_area = nullptr;
    DesignView* m_preview = nullptr;
};

// "Barvy posuvníku": each colour field repaints its part of the drawing.
class ScrollbarDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        using namespace layout;
        auto* drawing = new ScrollbarPreview(this);
        drawing->setObjectName(QStringLiteral("picPreview"));
        // An empty form that the loop below fills.
        QFormLayout* colours = form({});
        // Parts run from Arrow (1) to Track (7), matching the control names tColor(1) to
        // tColor(7).
        for (int i = ScrollbarPreview::Arrow; i <= ScrollbarPreview::Track; ++i) {
            const QString control = QStringLiteral("tColor(%1)").arg(i);
            addRow(colours, control);
            if (auto* colour = qobject_cast<ColorText*>(fieldWidget(control)))
                connect(colour, &ColorText::ChangeColor, drawing, [drawing, i](int c) {
                    drawing->setPartColour(i, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
                });
        }
        // The drawing keeps its fixed size and is aligned to the top beside the colour rows.
        setLayout(column({row({colours, {drawing, 0, Qt::AlignTop}}), okCancelRow()}));
    }
};

} // namespace

void registerHeadDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmHead"), windowOf<HeadDialogWindow>());
    add(QStringLiteral("frmMeta"), windowOf<MetaDialogWindow>());
    add(QStringLiteral("frmBgSound"), windowOf<BgSoundDialogWindow>());
    add(QStringLiteral("frmPrechod"), windowOf<TransitionDialogWindow>());
    add(QStringLiteral("frmScrollbar"), windowOf<ScrollbarDialogWindow>());
}

} // namespace velvane

#include "ui/commands/design_view.h"
#include "ui/dialogs/color_text.h"
#include "ui/dialogs/dialog_windows.h"
#include "ui/dialogs/scrollbar_preview.h"
#include "ui/dialogs/transition_preview.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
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
        auto* layout = new QVBoxLayout(this);
        auto* top = new QFormLayout;
        addRow(top, QStringLiteral("Text1"));
        addRow(top, QStringLiteral("Combo1"));
        layout->addLayout(top);

        QFormLayout* form = nullptr;
        QGroupBox* sound = group(QStringLiteral("Zvuk na pozadí stránky:"), &form);
        addRow(form, QStringLiteral("Text2"));
        addRow(form, QStringLiteral("Text3"), new QLabel(QStringLiteral("(-1 = opakovat neustále)"), this));
        layout->addWidget(sound);

        QGroupBox* redirect = group(QStringLiteral("Přesměrování stránky:"), &form);
        QWidget* protocol = fieldWidget(QStringLiteral("Combo2"));
        protocol->setToolTip(QStringLiteral("Protokol"));
        auto* address = new QHBoxLayout;
        address->addWidget(protocol);
        address->addWidget(shown(QStringLiteral("Text4")), 1);
        form->addRow(labelFor(QStringLiteral("Text4")), address);
        addRow(form, QStringLiteral("Text5"), new QLabel(QStringLiteral("vteřin."), this));
        layout->addWidget(redirect);
        layout->addLayout(okCancelRow());
    }
};

// "Meta tag": the fields beside their buttons, the finished rows below.
class MetaDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        auto* fields = new QHBoxLayout;
        auto* form = new QFormLayout;
        addRow(form, QStringLiteral("Combo1"));
        addRow(form, QStringLiteral("Combo2"));
        addRow(form, QStringLiteral("Text1"));
        fields->addLayout(form, 1);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(fieldWidget(QStringLiteral("cmdAdd")));
        buttons->addWidget(fieldWidget(QStringLiteral("cmdRemove")));
        buttons->addStretch(1);
        fields->addLayout(buttons);
        layout->addLayout(fields);
        layout->addWidget(fieldWidget(QStringLiteral("List1")));
        layout->addLayout(okCancelRow());
    }
};

// "Zvuk na pozadí".
class BgSoundDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        addRow(form, QStringLiteral("Text1"));
        addRow(form, QStringLiteral("Text2"), new QLabel(QStringLiteral("(-1 = opakovat neustále)"), this));
        layout->addLayout(form);
        layout->addLayout(okCancelRow());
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
        auto* layout = new QVBoxLayout(this);
        auto* body = new QHBoxLayout;
        auto* form = new QFormLayout;
        addRow(form, QStringLiteral("cboEfect"));
        addRow(form, QStringLiteral("Text1"));
        addRow(form, QStringLiteral("cboShow"));
        auto* button = qobject_cast<QPushButton*>(fieldWidget(QStringLiteral("Command1")));
        form->addRow(QString(), button);
        body->addLayout(form);

        m_area = new QFrame(this);
        m_area->setObjectName(QStringLiteral("previewArea"));
        m_area->setFrameShape(QFrame::StyledPanel);
        m_area->setFixedSize(180, 135);
        m_area->setAutoFillBackground(true);
        QPalette white = m_area->palette();
        white.setColor(QPalette::Window, Qt::white);
        m_area->setPalette(white);
        auto* areaLayout = new QVBoxLayout(m_area);
        areaLayout->setContentsMargins(1, 1, 1, 1);
        body->addWidget(m_area);
        layout->addLayout(body);
        layout->addLayout(okCancelRow());

        // After the model has built the page (this connection follows the
        // window's own one).
        connect(button, &QPushButton::clicked, this, [this] { playPreview(); });
    }

private:
    void playPreview()
    {
        const QString page = model().field(QStringLiteral("DHTMLEdit"));
        if (page.isEmpty())
            return;
        if (!m_preview) {
            m_preview = new DesignView(DesignView::Mode::Preview, m_area);
            m_preview->setObjectName(QStringLiteral("DHTMLEdit"));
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
        auto* layout = new QVBoxLayout(this);
        auto* body = new QHBoxLayout;
        auto* form = new QFormLayout;
        auto* drawing = new ScrollbarPreview(this);
        drawing->setObjectName(QStringLiteral("picPreview"));
        for (int i = ScrollbarPreview::Arrow; i <= ScrollbarPreview::Track; ++i) {
            const QString control = QStringLiteral("tColor(%1)").arg(i);
            addRow(form, control);
            if (auto* colour = qobject_cast<ColorText*>(fieldWidget(control)))
                connect(colour, &ColorText::ChangeColor, drawing, [drawing, i](int c) {
                    drawing->setPartColour(i, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
                });
        }
        body->addLayout(form);
        body->addWidget(drawing, 0, Qt::AlignTop);
        layout->addLayout(body);
        layout->addLayout(okCancelRow());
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

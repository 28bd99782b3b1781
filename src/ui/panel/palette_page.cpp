/*
 * Drives the "Barvy" page. Mouse events on the palette picture are filtered here and feed two
 * steps. preview reads the colour under the pointer into m_preview and the preview swatch. pick
 * copies that stored colour to the picked swatch and the text box. Double clicks open the colour
 * dialog instead. "Vložit" builds the insertion from the text box and the chosen form.
 */
#include "ui/panel/palette_page.h"

#include "core/panel/palettes.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"
#include "ui/commands/html_commands.h"
#include "ui/editor/insertion_primitives.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velvane {

namespace {

QWidget* swatch(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    w->setFixedSize(24, 24);
    return w;
}

void fill(QWidget* w, QRgb color)
{
    QPalette p = w->palette();
    // The Window role is what autoFillBackground paints.
    p.setColor(QPalette::Window, QColor(color));
    w->setPalette(p);
}

} // namespace

PalettePage::PalettePage(MainWindow& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(QStringLiteral("Paleta:"), this));
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("imgPreviousPal"));
    m_previous->setIcon(lazyThemeIcon(QStringLiteral("go-previous")));
    m_previous->setToolTip(QStringLiteral("Předchozí paleta"));
    m_previous->setAutoRaise(true);
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("imgNextPal"));
    m_next->setIcon(lazyThemeIcon(QStringLiteral("go-next")));
    m_next->setToolTip(QStringLiteral("Další paleta"));
    m_next->setAutoRaise(true);
    chooser->addWidget(m_previous);
    chooser->addWidget(m_next);
    chooser->addStretch(1);
    column->addLayout(chooser);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picPalette"));
    m_picture->setFixedSize(palette::Width, palette::Height);
    m_picture->setCursor(Qt::CrossCursor);
    m_picture->setMouseTracking(true);
    m_picture->installEventFilter(this);
    column->addWidget(m_picture);

    auto* colour = new QHBoxLayout;
    auto* swatches = new QWidget(this);
    swatches->setFixedSize(48, 24);
    m_pickedSwatch = swatch(swatches, "picColor2");
    // The picked swatch spans the whole 48-pixel box. The preview swatch, created later, covers
    // its left half, so only the right half shows the picked colour.
    m_pickedSwatch->setGeometry(0, 0, 48, 24);
    m_pickedSwatch->installEventFilter(this);
    m_previewSwatch = swatch(swatches, "picColor");
    m_previewSwatch->setGeometry(0, 0, 24, 24);
    m_previewSwatch->installEventFilter(this);
    // Both start white, matching the "#FFFFFF" text below.
    fill(m_pickedSwatch, qRgb(255, 255, 255));
    fill(m_previewSwatch, qRgb(255, 255, 255));
    colour->addWidget(swatches);
    m_text = new QLineEdit(QStringLiteral("#FFFFFF"), this);
    m_text->setObjectName(QStringLiteral("txtColor"));
    colour->addWidget(m_text, 1);
    column->addLayout(colour);

    auto* asLabel = new QLabel(QStringLiteral("Vložit jako:"), this);
    column->addWidget(asLabel);
    auto* insertRow = new QHBoxLayout;
    m_forms = new QComboBox(this);
    m_forms->setObjectName(QStringLiteral("cboColor"));
    m_forms->addItems(palette::insertForms());
    m_forms->setCurrentIndex(0);
    asLabel->setBuddy(m_forms);
    insertRow->addWidget(m_forms, 1);
    auto* insert = new QPushButton(lazyThemeIcon(QStringLiteral("insert-text")), QStringLiteral("Vložit"), this);
    insert->setObjectName(QStringLiteral("cmdPasteColor"));
    insertRow->addWidget(insert);
    column->addLayout(insertRow);
    column->addStretch(1);

    connect(m_previous, &QToolButton::clicked, this, [this] { showPalette(palette::previous(m_palette)); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPalette(palette::next(m_palette)); });
    connect(insert, &QPushButton::clicked, this, &PalettePage::insertColor);
    // Palette 1 is shown from the start. showPalette also sets m_palette, which the arrow buttons
    // and colorAt read.
    showPalette(1);
}

void PalettePage::showPalette(int number)
{
    // An out-of-range number is ignored and the current palette stays.
    if (number < 1 || number > palette::Count)
        return;
    m_palette = number;
    m_picture->setPixmap(QPixmap::fromImage(palette::image(number)));
}

void PalettePage::preview(const QPoint& at)
{
    m_preview = palette::colorAt(m_palette, at.x(), at.y());
    fill(m_previewSwatch, m_preview);
}

void PalettePage::pick()
{
    // Uses whatever preview stored last, so each pick must follow a preview at the pick point.
    fill(m_pickedSwatch, m_preview);
    m_text->setText(palette::hex(m_preview));
}

void PalettePage::pickFromDialog()
{
    // A cancelled dialog gives no number, which counts as 0: black.
    const int number = pPickColor(m_main, true).toInt();
    // The low byte becomes red, the next green and the third blue: 255 gives pure red and 65280
    // pure green.
    const QRgb color = qRgb(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
    fill(m_pickedSwatch, color);
    m_text->setText(palette::hex(color));
}

void PalettePage::insertColor()
{
    // The text box is read rather than m_preview, so a colour typed by hand is inserted as
    // written.
    const Request r = palette::insertion(m_forms->currentIndex(), m_text->text(), buildContext(m_main));
    m_main.htmlCommands()->apply(r);
}

bool PalettePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Mouse tracking on the picture delivers moves with no button held, and those only
            // preview. A held left button keeps picking as the pointer drags.
            const QPoint at = e->position().toPoint();
            // Outside the picture there is no colour to show or pick.
            if (!m_picture->rect().contains(at))
                return true;
            preview(at);
            if (e->buttons() & Qt::LeftButton)
                pick();
            // Returning true keeps the picture label from handling these events itself.
            return true;
        }
        case QEvent::MouseButtonPress:
            preview(static_cast<QMouseEvent*>(event)->position().toPoint());
            pick();
            return true;
        // A double click arrives after a press, so the colour under the pointer is already picked
        // when the dialog opens.
        case QEvent::MouseButtonDblClick: pickFromDialog(); return true;
        default: break;
        }
    } else if ((watched == m_pickedSwatch || watched == m_previewSwatch) && event->type() == QEvent::MouseButtonDblClick) {
        pickFromDialog();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velvane

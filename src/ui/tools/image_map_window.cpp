/*
 * Builds the Qt window of the clickable-image-map tool on a TagDialog whose model is an
 * ImageMapDialog. The window only forwards input: mouse events from the picture, the area's drag
 * surface and its three handles go to the model's pictureMouse, areaMouse and handleMouse, while
 * buttons and menu items go to press. After each, refresh pulls the caption, a newly loaded
 * picture, the area geometry and the field values back from the model. Geometry comes from the
 * model in twips and is turned into pixels here. Scrolling is manual: layoutScrollBars places two
 * bars and a corner patch in the frame, and the bars move the picture widget.
 */
#include "core/tools/image_map_dialog.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"
#include "ui/tools/tool_windows.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

namespace velvane {

namespace {

constexpr int kBar = 20; // the scroll bars' thickness in pixels
using Mouse = ImageMapDialog::Mouse;

// Rounds to the nearest pixel, half away from zero: 2.5 pixels' worth of twips gives 3.
int px(double twips)
{
    return qRound(twips / kTwipsPerPixel);
}

// Each of left, top, width and height is rounded on its own, so the right edge can land a pixel
// off the rounded twips right edge.
QRect pixelRect(const QRectF& twips)
{
    return QRect(px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height()));
}

// A part of the picture that takes the mouse: the area's drag surface or a
// handle. Positions go on in the picture's coordinates.
class Grip : public QWidget {
public:
    using Handler = std::function<void(Mouse, QMouseEvent*, QPoint)>;
    // Starts hidden; refresh shows it only when the model says the area or handle is visible.
    Grip(QWidget* picture, const QString& name, Qt::CursorShape cursor, bool painted, Handler handler)
        : QWidget(picture), m_painted(painted), m_handler(std::move(handler))
    {
        setObjectName(name);
        setCursor(cursor);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The area's drag surface paints nothing, so the outline drawn by PictureSurface shows
        // through; handles draw a black square with a one-pixel white rim.
        if (!m_painted)
            return;
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::black);
    }
    void mousePressEvent(QMouseEvent* e) override { pass(Mouse::Press, e); }
    void mouseMoveEvent(QMouseEvent* e) override { pass(Mouse::Move, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { pass(Mouse::Release, e); }

private:
    void pass(Mouse m, QMouseEvent* e)
    {
        // mapToParent turns the grip-local position into picture coordinates, the same ones
        // PictureSurface clicks use.
        m_handler(m, e, mapToParent(e->position().toPoint()));
        // Accepting stops the event from also reaching the PictureSurface underneath.
        e->accept();
    }
    bool m_painted;
    Handler m_handler;
};

// pBack: the picture at its natural size with the current area drawn over it.
class PictureSurface : public QWidget {
public:
    using Handler = std::function<void(Mouse, QMouseEvent*)>;
    PictureSurface(QWidget* parent, Handler handler) : QWidget(parent), m_handler(std::move(handler))
    {
        setObjectName(QStringLiteral("pBack"));
        setCursor(Qt::CrossCursor);
    }
    void setPicture(const QImage& image)
    {
        m_image = image;
        // The surface takes the image's size, so the frame clips it and scrolling just moves it.
        resize(image.size());
        update();
    }
    void setArea(bool shown, const QRect& area, AreaKind kind)
    {
        m_shown = shown;
        m_area = area;
        m_kind = kind;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        // Only the damaged rectangle is copied, one to one, since the widget is the image's size.
        p.drawImage(e->rect(), m_image, e->rect());
        if (!m_shown)
            return;
        // The circle as it is written: half the width round the point that
        // lies that far right and down from the area's corner.
        const QRect outline = m_kind == AreaKind::Circle ? QRect(m_area.topLeft(), QSize(m_area.width(), m_area.width()))
                                                         : m_area;
        // A white solid line with a black dashed one over it keeps the outline visible on light
        // and dark pictures alike.
        for (const auto& [colour, style] : {std::pair{QColor(Qt::white), Qt::SolidLine},
                                            std::pair{QColor(Qt::black), Qt::DashLine}}) {
            p.setPen(QPen(colour, 1, style));
            if (m_kind == AreaKind::Circle)
                p.drawEllipse(outline);
            else
                p.drawRect(outline);
        }
    }
    void mousePressEvent(QMouseEvent* e) override { m_handler(Mouse::Press, e); }
    void mouseMoveEvent(QMouseEvent* e) override { m_handler(Mouse::Move, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { m_handler(Mouse::Release, e); }

private:
    Handler m_handler;
    QImage m_image;
    bool m_shown = false;
    QRect m_area;
    AreaKind m_kind = AreaKind::Rectangle;
};

// pBackPic: the frame the picture scrolls in; it lays out its bars when resized.
class PictureFrame : public QFrame {
public:
    PictureFrame(QWidget* parent, std::function<void()> resized) : QFrame(parent), m_resized(std::move(resized))
    {
        setObjectName(QStringLiteral("pBackPic"));
        setFrameShape(QFrame::NoFrame);
        setBackgroundRole(QPalette::Dark); // where the picture ends
        setAutoFillBackground(true);
        setMinimumSize(100, 80);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        // The base handler runs first, then the callback, so layoutScrollBars sees the new size.
        QFrame::resizeEvent(e);
        m_resized();
    }

private:
    std::function<void()> m_resized;
};

// "Klikací mapa": resizable; the picture frame takes what the right-hand
// panel and the area list leave.
class ImageMapWindow : public TagDialog {
public:
    ImageMapWindow(MainWindow& main, std::unique_ptr<DialogModel> model) : TagDialog(main, std::move(model))
    {
        // Clearing the fixed-size hint and adding a maximize button lets the window be resized.
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
        setWindowFlag(Qt::WindowMaximizeButtonHint, true);
        map().setPrompts(main.context().prompts);
        // The model calls this to open a picture and gets only its size; the decoded image waits
        // in m_loaded until refresh sees that the model took a picture of that size.
        map().setPictureLoader([this](const QString& path) -> std::optional<QSize> {
            QImageReader reader(path);
            QImage image = reader.read();
            // A file Qt cannot decode gives nullopt and leaves m_loaded as it was.
            if (image.isNull())
                return std::nullopt;
            m_loaded = image;
            return image.size();
        });
    }

protected:
    // Left column: the scrolling picture frame above the area list and its buttons; right column:
    // the name, read-only coordinate fields, picture and area buttons, OK and Storno. resizeEvent
    // stretches m_body over the whole dialog.
    void buildLayout() override
    {
        // No layout on the dialog itself, so that it stays resizable.
        m_body = new QWidget(this);
        auto* columns = new QHBoxLayout(m_body);

        auto* leftColumn = new QVBoxLayout;
        m_frame = new PictureFrame(m_body, [this] { layoutScrollBars(); });
        m_picture = new PictureSurface(m_frame, [this](Mouse m, QMouseEvent* e) {
            // On a move the held buttons count; on press and release, the button that changed.
            const bool left = m == Mouse::Move ? (e->buttons() & Qt::LeftButton) : e->button() == Qt::LeftButton;
            map().pictureMouse(m, e->position().toPoint(), left);
            refresh();
        });
        // Hidden until a picture is shown, and layoutScrollBars counts a hidden picture as empty.
        m_picture->hide();
        m_area = new Grip(m_picture, QStringLiteral("imgRect"), Qt::SizeAllCursor, false,
                          [this](Mouse m, QMouseEvent* e, QPoint at) {
                              const bool left = m == Mouse::Move ? bool(e->buttons() & Qt::LeftButton)
                                                                 : e->button() == Qt::LeftButton;
                              map().areaMouse(m, at, left);
                              refresh();
                              // The right-button press still reaches the model first; then the
                              // kind menu opens at the cursor.
                              if (m == Mouse::Press && e->button() == Qt::RightButton)
                                  m_kindMenu->popup(e->globalPosition().toPoint());
                          });
        const struct {
            AreaHandle handle;
            const char* name;
            Qt::CursorShape cursor;
        } handles[] = {{AreaHandle::Right, "handleRight", Qt::SizeHorCursor},
                       {AreaHandle::Bottom, "handleBottom", Qt::SizeVerCursor},
                       {AreaHandle::Corner, "handleCorner", Qt::SizeFDiagCursor}};
        for (const auto& h : handles) {
            const AreaHandle handle = h.handle;
            // m_handles is indexed by int(handle), the same index refresh uses.
            m_handles[int(handle)] = new Grip(m_picture, QString::fromLatin1(h.name), h.cursor, true,
                                              [this, handle](Mouse m, QMouseEvent* e, QPoint at) {
                                                  const bool left = m == Mouse::Move
                                                                        ? bool(e->buttons() & Qt::LeftButton)
                                                                        : e->button() == Qt::LeftButton;
                                                  // Handles react only to the left button; other
                                                  // buttons are swallowed without reaching the model.
                                                  if (!left)
                                                      return;
                                                  map().handleMouse(handle, m, at);
                                                  refresh();
                                              });
        }
        m_hBar = new QScrollBar(Qt::Horizontal, m_frame);
        m_hBar->setObjectName(QStringLiteral("HScroll1"));
        m_vBar = new QScrollBar(Qt::Vertical, m_frame);
        m_vBar->setObjectName(QStringLiteral("VScroll1"));
        m_corner = new QWidget(m_frame);
        m_corner->setAutoFillBackground(true);
        // Either bar moves the picture by both bars' values.
        connect(m_hBar, &QScrollBar::valueChanged, this, [this] { scrollPicture(); });
        connect(m_vBar, &QScrollBar::valueChanged, this, [this] { scrollPicture(); });
        leftColumn->addWidget(m_frame, 1);

        auto* listRow = new QHBoxLayout;
        // List1 comes from the dialog's model-built fields and is only sized and wired here.
        auto* list = qobject_cast<QListWidget*>(fieldWidget(QStringLiteral("List1")));
        list->setMaximumHeight(110);
        // Double-clicking an area acts like pressing cmdEdit.
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { press(QStringLiteral("cmdEdit")); });
        listRow->addWidget(list, 1);
        auto* listButtons = new QVBoxLayout;
        for (const auto& [control, icon] : {std::pair{"cmdAdd", "list-add"}, std::pair{"cmdEdit", "document-edit"},
                                            std::pair{"cmdRemove", "list-remove"}})
            listButtons->addWidget(button(QString::fromLatin1(control), QString::fromLatin1(icon)));
        listButtons->addStretch(1);
        listRow->addLayout(listButtons);
        leftColumn->addLayout(listRow);
        columns->addLayout(leftColumn, 1);

        auto* panel = new QVBoxLayout;
        m_form = new QFormLayout;
        m_form->addRow(labelFor(QStringLiteral("txtName")), fieldWidget(QStringLiteral("txtName")));
        // These read-only fields are made here with captions from the model's field info; refresh
        // fills them from model().field by object name.
        for (const char* name : {"txtX", "txtY", "txtW", "txtH", "txtR"}) {
            const QString control = QString::fromLatin1(name);
            auto* value = new QLineEdit(m_body);
            value->setObjectName(control);
            value->setReadOnly(true);
            m_values.insert(control, value);
            auto* label = new QLabel(model().fieldInfo(control)->caption, m_body);
            label->setBuddy(value);
            m_form->addRow(label, value);
        }
        panel->addLayout(m_form);
        panel->addWidget(button(QStringLiteral("cmdOpenImage"), QStringLiteral("document-open")));
        QPushButton* change = button(QStringLiteral("cmdChange"), QStringLiteral("draw-rectangle"));
        panel->addWidget(change);
        panel->addWidget(button(QStringLiteral("cmdRemoveArea"), QStringLiteral("edit-clear")));
        panel->addStretch(1);
        auto* ok = new QPushButton(lazyThemeIcon(QStringLiteral("dialog-ok")), QStringLiteral("&OK"), m_body);
        ok->setObjectName(QStringLiteral("cmdOK"));
        ok->setDefault(true);
        QFont bold = ok->font();
        bold.setBold(true);
        ok->setFont(bold);
        connect(ok, &QPushButton::clicked, this, [this] {
            pressOk();
            refresh(); // the map's name OK filled in, when it stays open
        });
        auto* cancel =
            new QPushButton(lazyThemeIcon(QStringLiteral("dialog-cancel")), QStringLiteral("&Storno"), m_body);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        cancel->setAutoDefault(false);
        // Storno goes through reject, and so through the model's cancel.
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        panel->addWidget(ok);
        panel->addWidget(cancel);
        columns->addLayout(panel);

        m_kindMenu = new QMenu(this);
        m_kindMenu->setObjectName(QStringLiteral("mnuRightPopup"));
        // Each action presses the control named by its object name, mnuRect or mnuCirc.
        for (const auto& [name, caption] : {std::pair{"mnuRect", "Obdélník"}, std::pair{"mnuCirc", "Kružnice"}}) {
            QAction* a = m_kindMenu->addAction(QString::fromUtf8(caption));
            a->setObjectName(QString::fromLatin1(name));
            const QString control = a->objectName();
            connect(a, &QAction::triggered, this, [this, control] { press(control); });
        }
        // The kind menu opens just below the cmdChange button.
        connect(change, &QPushButton::clicked, this,
                [this, change] { m_kindMenu->popup(change->mapToGlobal(QPoint(0, change->height()))); });

        // The minimum size is given in twips and turned into pixels by integer division.
        setMinimumSize(7305 / kTwipsPerPixel, 5310 / kTwipsPerPixel);
        resize(680, 520);
        refresh();
    }

    void modelChanged() override { refresh(); }

    void resizeEvent(QResizeEvent* e) override
    {
        // The dialog has no layout, so m_body is fitted to the full rect by hand; it is null until
        // buildLayout runs.
        TagDialog::resizeEvent(e);
        if (m_body)
            m_body->setGeometry(rect());
    }

    // Esc and Storno ask; the close box asks only when a picture is chosen.
    void reject() override
    {
        // The flag is set only around closeEvent, and exchange clears it: the close box asks
        // mayClose, while Esc and Storno ask cancel.
        const bool closeBox = std::exchange(m_closeBox, false);
        if (closeBox ? map().mayClose() : map().cancel())
            TagDialog::reject();
    }

    void closeEvent(QCloseEvent* e) override
    {
        // Tells reject, if the base closeEvent reaches it, that the close box started this;
        // cleared afterwards either way.
        m_closeBox = true;
        TagDialog::closeEvent(e);
        m_closeBox = false;
    }

private:
    ImageMapDialog& map() { return static_cast<ImageMapDialog&>(model()); }

    QPushButton* button(const QString& control, const QString& icon)
    {
        // The button gets a theme icon and loses auto-default, so Enter goes to OK.
        auto* b = qobject_cast<QPushButton*>(fieldWidget(control));
        b->setIcon(lazyThemeIcon(icon));
        b->setAutoDefault(false);
        return b;
    }

    void press(const QString& control)
    {
        // The model acts first; prepare and then refresh bring the window back in line with it.
        model().press(control);
        prepare();
        refresh();
    }

    // The picture, the area and the fields as the model has them.
    void refresh()
    {
        // Does nothing until buildLayout has created the picture.
        if (!m_picture)
            return;
        setWindowTitle(model().caption());
        // The picture the model has just taken.
        if (!m_loaded.isNull() && map().geometry().imageSize() / kTwipsPerPixel == m_loaded.size()) {
            m_picture->setPicture(std::exchange(m_loaded, QImage()));
            m_picture->show();
            layoutScrollBars();
        }
        // A picture the model did not take is dropped here, so a later refresh cannot show it.
        m_loaded = QImage();
        const ImageMapGeometry& g = map().geometry();
        // The same pixel rect serves as the drawn outline and as the drag surface's geometry.
        m_picture->setArea(g.isShown(), pixelRect(QRectF(g.area())), g.kind());
        m_area->setGeometry(pixelRect(QRectF(g.area())));
        m_area->setVisible(g.isShown());
        for (AreaHandle h : {AreaHandle::Right, AreaHandle::Bottom, AreaHandle::Corner}) {
            Grip* grip = m_handles[int(h)];
            grip->setGeometry(pixelRect(g.handleRect(h)));
            grip->setVisible(g.handleVisible(h));
            // Raised above the area surface so the handles get the mouse where they overlap it.
            grip->raise();
        }
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            it.value()->setText(model().field(it.key()));
        const bool circle = g.kind() == AreaKind::Circle;
        // A circle shows only the txtR row; a rectangle shows txtW and txtH instead.
        m_form->setRowVisible(m_values.value(QStringLiteral("txtW")), !circle);
        m_form->setRowVisible(m_values.value(QStringLiteral("txtH")), !circle);
        m_form->setRowVisible(m_values.value(QStringLiteral("txtR")), circle);
        if (auto* list = findChild<QListWidget*>(QStringLiteral("List1")))
            list->setToolTip(list->currentItem() ? list->currentItem()->text() : QString());
    }

    // LayoutScrollBars: bars and ranges in twips, the picture back at the corner.
    void layoutScrollBars()
    {
        if (!m_frame)
            return;
        // velvane::layoutScrollBars works in twips, so the frame size goes in as twips and
        // positions come back through px.
        const QSize frame = m_frame->size() * kTwipsPerPixel;
        // A hidden picture passes an empty QSize.
        const ScrollLayout s = velvane::layoutScrollBars(frame, m_picture->isVisible() ? map().geometry().imageSize()
                                                                                       : QSize());
        // The offsets are reset because the new ranges may not hold the old ones; the picture goes
        // back to the corner to match.
        m_hBar->setValue(0);
        m_vBar->setValue(0);
        m_picture->move(0, 0);
        m_hBar->setVisible(s.horizontal);
        m_vBar->setVisible(s.vertical);
        m_corner->setVisible(s.horizontal && s.vertical);
        if (s.horizontal) {
            m_hBar->setGeometry(0, px(s.horizontalTop), px(s.horizontalLength), kBar);
            // Ranges and steps stay in twips; scrollPicture turns the value back into pixels.
            m_hBar->setRange(0, s.horizontalMax);
            m_hBar->setSingleStep(s.horizontalSmall);
            m_hBar->setPageStep(s.horizontalLarge);
        }
        if (s.vertical) {
            m_vBar->setGeometry(px(s.verticalLeft), 0, kBar, px(s.verticalLength));
            m_vBar->setRange(0, s.verticalMax);
            m_vBar->setSingleStep(s.verticalSmall);
            m_vBar->setPageStep(s.verticalLarge);
        }
        // The corner patch runs from the returned corner point to the frame's bottom-right,
        // covering the square where the two bars meet.
        m_corner->setGeometry(px(s.corner.x()), px(s.corner.y()), m_frame->width() - px(s.corner.x()),
                              m_frame->height() - px(s.corner.y()));
        // The bars and corner are siblings of the picture in the frame and must stay above it.
        m_hBar->raise();
        m_vBar->raise();
        m_corner->raise();
    }

    void scrollPicture()
    {
        // Bar values are twips, so a horizontal value of 10 pixels' worth of twips shifts the
        // picture 10 pixels left.
        m_picture->move(-px(m_hBar->value()), -px(m_vBar->value()));
    }

    QWidget* m_body = nullptr;
    PictureFrame* m_frame = nullptr;
    PictureSurface* m_picture = nullptr;
    Grip* m_area = nullptr;
    Grip* m_handles[3] = {};
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    QWidget* m_corner = nullptr;
    QFormLayout* m_form = nullptr;
    QHash<QString, QLineEdit*> m_values;
    QMenu* m_kindMenu = nullptr;
    QImage m_loaded; // the picture the model last loaded, until shown
    // True only while closeEvent runs, so reject can tell the close box from Esc or Storno.
    bool m_closeBox = false;
};

} // namespace

// Hands out the factory for this window, whose class stays private to this file.
TagDialog::WindowFactory imageMapWindow()
{
    return windowOf<ImageMapWindow>();
}

} // namespace velvane

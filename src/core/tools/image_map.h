#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

namespace velvane {

// The image map keeps positions and sizes in twips and shows pixels.
constexpr int kTwipsPerPixel = 15;

enum class AreaKind { Rectangle, Circle };
enum class AreaHandle { Right, Bottom, Corner };

// The current area of the image map over its picture: drawn with the mouse,
// moved by its drag surface, resized by three handles. Positions are twips
// from the picture's top-left corner; the widget only paints this and hands
// it the mouse.
class ImageMapGeometry {
public:
    static constexpr int kHandleSize = 105;

    // A new picture (its size in twips) throws the area away.
    void setImageSize(QSize twips);
    QSize imageSize() const { return m_image; }
    // ResetArea: no area shown, drawing not done; the kind stays.
    void resetArea();

    // The picture surface: a press starts a new area unless a finished one
    // is shown; moving with the left button spans it from the press point.
    void pressSurface(QPoint p);
    void moveSurface(QPoint p, bool leftButton);
    void releaseSurface();

    // The drag surface over the area: moves it, clamped to the picture.
    void pressArea(QPoint p);
    void moveArea(QPoint p);
    void releaseArea(QPoint p, bool leftButton);

    // The resize handles (left button).
    void pressHandle(AreaHandle h, QPoint p);
    void moveHandle(AreaHandle h, QPoint p);
    void releaseHandle(AreaHandle h);

    // The kind menu acts only while an area is shown.
    bool setKind(AreaKind kind);
    AreaKind kind() const { return m_kind; }

    bool isShown() const { return m_shown; }
    bool drawingDone() const { return m_drawingDone; }
    QRect area() const { return m_area; }
    // Where PlaceHandles puts a handle (also when hidden), in twips.
    QRectF handleRect(AreaHandle h) const;
    bool handleVisible(AreaHandle h) const;

    // The five value fields: left, top, width, height in pixels and the
    // radius (half the width, halves rounded to even); "0" without an area.
    struct Values {
        QString x = QStringLiteral("0"), y = QStringLiteral("0"), w = QStringLiteral("0"), h = QStringLiteral("0"),
                r = QStringLiteral("0");
        friend bool operator==(const Values&, const Values&) = default;
    };
    Values values() const;

private:
    void clampToPicture();

    QSize m_image;
    QRect m_area;  // left, top, width, height; width and height may be 0
    AreaKind m_kind = AreaKind::Rectangle;
    bool m_shown = false;
    bool m_handlesShown = false;
    bool m_drawingDone = false;
    QPoint m_start;
    QPoint m_grab; // pointer minus the grabbed part's top-left
};

// Where the scroll bars of the picture's frame go and what they scroll, all
// in twips. A bar shows when the picture is more than 300 twips larger than
// the frame that way; moving a bar puts the picture's left (top) at minus
// its value.
struct ScrollLayout {
    bool horizontal = false;
    bool vertical = false;
    int horizontalTop = 0;     // frame height - 300
    int verticalLeft = 0;      // frame width - 300
    QPoint corner;             // the small square between the bars
    int horizontalLength = 0;
    int verticalLength = 0;
    int horizontalMax = 0, horizontalSmall = 0, horizontalLarge = 0;
    int verticalMax = 0, verticalSmall = 0, verticalLarge = 0;
    friend bool operator==(const ScrollLayout&, const ScrollLayout&) = default;
};
// image is empty when no picture is loaded.
ScrollLayout layoutScrollBars(QSize frame, QSize image);

} // namespace velvane

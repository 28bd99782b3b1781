/*
 * Keeps the one image-map area being edited over a picture, in twips, and turns mouse events into
 * changes to it. A press and left-button drag on the surface spans the area from the press point,
 * and once released the area stays until resetArea, which setImageSize also calls. Press-then-move
 * on the drag surface or on a handle shares m_grab, the pointer's offset from the grabbed part, so
 * each press must come before its moves. values() gives the area in pixels for the value fields,
 * and layoutScrollBars places the frame's scroll bars independently of the area.
 */
#include "core/tools/image_map.h"

#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

// The quotient of a twip value as a decimal text (whole for multiples of 15).
QString pixels(int twips)
{
    // A multiple of 15 prints as a whole number, so 30 gives "2"; anything else prints up to 12
    // significant digits, so 20 gives "1.33333333333".
    if (twips % kTwipsPerPixel == 0)
        return QString::number(twips / kTwipsPerPixel);
    return QString::number(double(twips) / kTwipsPerPixel, 'g', 12);
}

} // namespace

void ImageMapGeometry::setImageSize(QSize twips)
{
    m_image = twips;
    resetArea();
}

void ImageMapGeometry::resetArea()
{
    m_shown = false;
    m_handlesShown = false;
    m_drawingDone = false;
}

void ImageMapGeometry::pressSurface(QPoint p)
{
    // A press over a shown, finished area is ignored. A click that spanned nothing leaves m_shown
    // false, so the next press starts a new area.
    if (m_drawingDone && m_shown)
        return; // a finished area is added or thrown away first
    m_drawingDone = false;
    m_start = p;
    m_handlesShown = false;
}

void ImageMapGeometry::moveSurface(QPoint p, bool leftButton)
{
    if (!leftButton || m_drawingDone)
        return;
    const int width = p.x() - m_start.x();
    const int height = p.y() - m_start.y();
    // Only a drag right and down spans an area; a zero width or height is still kept.
    if (width < 0 || height < 0)
        return;
    m_area = QRect(m_start.x(), m_start.y(), width, height);
    m_shown = true;
    m_handlesShown = true;
}

void ImageMapGeometry::releaseSurface()
{
    m_drawingDone = true;
}

void ImageMapGeometry::pressArea(QPoint p)
{
    // Example: with the area at (300,300), a press at (450,360) keeps a grab of (150,60), so a
    // move to (600,600) puts the top-left at (450,540) before clamping.
    m_grab = p - m_area.topLeft();
}

void ImageMapGeometry::moveArea(QPoint p)
{
    if (!m_shown)
        return;
    m_area.moveTopLeft(p - m_grab);
    clampToPicture();
}

void ImageMapGeometry::releaseArea(QPoint p, bool leftButton)
{
    if (leftButton)
        moveArea(p);
}

void ImageMapGeometry::clampToPicture()
{
    int left = m_area.left();
    int top = m_area.top();
    if (left < 0)
        left = 0;
    // Left is held between 0 and the picture width minus the area width: with a picture 3000 wide
    // and an area 600 wide, a left of 2700 becomes 2400.
    if (left > m_image.width() - m_area.width())
        left = m_image.width() - m_area.width();
    if (top < 0)
        top = 0;
    if (top > m_image.height() - m_area.height())
        top = m_image.height() - m_area.height() - 30;
    m_area.moveTopLeft(QPoint(left, top));
}

QRectF ImageMapGeometry::handleRect(AreaHandle h) const
{
    const double l = m_area.left();
    const double t = m_area.top();
    const double w = m_area.width();
    const double ht = m_area.height();
    switch (h) {
    // Each handle sits 45 twips inside the area's right or bottom edge and is centred on the other
    // axis; an area at (0,0,600,300) puts Right at (555,97.5).
    case AreaHandle::Right: return QRectF(l + w - 45, t + (ht - kHandleSize) / 2, kHandleSize, kHandleSize);
    case AreaHandle::Bottom: return QRectF(l + (w - kHandleSize) / 2, t + ht - 45, kHandleSize, kHandleSize);
    case AreaHandle::Corner: break;
    }
    return QRectF(l + w - 45, t + ht - 45, kHandleSize, kHandleSize);
}

bool ImageMapGeometry::handleVisible(AreaHandle h) const
{
    // Right and Bottom show only for rectangles; Corner shows for both kinds.
    return m_shown && m_handlesShown && (h == AreaHandle::Corner || m_kind == AreaKind::Rectangle);
}

void ImageMapGeometry::pressHandle(AreaHandle h, QPoint p)
{
    m_grab = p - handleRect(h).topLeft().toPoint();
}

void ImageMapGeometry::moveHandle(AreaHandle h, QPoint p)
{
    if (!m_shown)
        return;
    const QPoint target = p - m_grab;
    const QRectF right = handleRect(AreaHandle::Right);
    const QRectF bottom = handleRect(AreaHandle::Bottom);
    const QRectF self = handleRect(h);
    // The signs of dx and dy tell whether the handle moves outward or inward, which the two limit
    // checks below depend on.
    const double dx = target.x() - self.left();
    const double dy = target.y() - self.top();
    const bool useX = h != AreaHandle::Bottom;
    const bool useY = h != AreaHandle::Right;
    // Past the picture's edge it grows no more; below the smallest size it
    // shrinks no more.
    if ((useX && right.left() + kHandleSize > m_image.width() && dx > 0)
        || (useY && bottom.top() + kHandleSize > m_image.height() && dy > 0))
        return;
    // Right's left falling below the area's left plus 45 means a width under 90 twips, after which
    // the area shrinks no further.
    if ((useX && right.left() < m_area.left() + 45 && dx < 0) || (useY && bottom.top() < m_area.top() + 45 && dy < 0))
        return;
    // A negative size cannot be set; that side stays as it is.
    const int width = target.x() - m_area.left() + 45;
    // Adding 45 undoes the handle's inset, so the handle lands where the pointer put it: with a
    // left of 300 and a target x of 900, the width becomes 645.
    const int height = target.y() - m_area.top() + 45;
    if (useX && width >= 0)
        m_area.setWidth(width);
    // A circle's corner keeps the area square, with the height following the new width.
    if (h == AreaHandle::Corner && m_kind == AreaKind::Circle)
        m_area.setHeight(m_area.width());
    else if (useY && height >= 0)
        m_area.setHeight(height);
}

void ImageMapGeometry::releaseHandle(AreaHandle h)
{
    // Releasing Right while the area is wider than the picture less 60 twips sets that width and a
    // left of 30, leaving 30 twips free on each side.
    if (h == AreaHandle::Right && m_shown && m_area.width() > m_image.width() - 60)
        m_area = QRect(30, m_area.top(), m_image.width() - 60, m_area.height());
}

bool ImageMapGeometry::setKind(AreaKind kind)
{
    // With no area shown, the kind stays unchanged and false is returned.
    if (!m_shown)
        return false;
    m_kind = kind;
    return true;
}

ImageMapGeometry::Values ImageMapGeometry::values() const
{
    Values v;
    if (!m_shown)
        return v;
    v.x = pixels(m_area.left());
    v.y = pixels(m_area.top());
    v.w = pixels(m_area.width());
    v.h = pixels(m_area.height());
    // The radius comes from the width alone: a width of 90 twips is 6 px, giving radius 3.
    v.r = QString::number(roundHalfEven(double(m_area.width()) / 2 / kTwipsPerPixel));
    return v;
}

ScrollLayout layoutScrollBars(QSize frame, QSize image)
{
    ScrollLayout s;
    s.horizontalTop = frame.height() - 300;
    s.verticalLeft = frame.width() - 300;
    s.corner = QPoint(frame.width() - 285, frame.height() - 270);
    const bool loaded = !image.isEmpty();
    // A bar shows only when the picture exceeds the frame by more than 300 twips in that
    // direction; an empty image shows no bars.
    s.horizontal = loaded && image.width() - 300 > frame.width();
    s.vertical = loaded && image.height() - 300 > frame.height();
    if (s.horizontal && s.vertical) {
        // With both bars shown, each is shortened by 270 to leave the corner square free.
        s.horizontalLength = frame.width() - 270;
        s.verticalLength = frame.height() - 270;
    } else if (s.vertical) {
        s.verticalLength = frame.height() - 15;
    } else if (s.horizontal) {
        s.horizontalLength = frame.width();
    }
    if (s.horizontal) {
        // The range is the hidden part of the picture, plus 300 when the other bar covers a strip.
        // Example: a frame of 6000x4500 and a picture of 9000x4000 show only the horizontal bar,
        // with length 6000, max 3000, small step 120 and large step 300.
        s.horizontalMax = image.width() - frame.width() + (s.vertical ? 300 : 0);
        s.horizontalSmall = int(roundHalfEven(s.horizontalMax / 25.0));
        s.horizontalLarge = int(roundHalfEven(s.horizontalMax / 10.0));
    }
    if (s.vertical) {
        s.verticalMax = image.height() - frame.height() + (s.horizontal ? 300 : 0);
        s.verticalSmall = int(roundHalfEven(s.verticalMax / 25.0));
        s.verticalLarge = int(roundHalfEven(s.verticalMax / 10.0));
    }
    return s;
}

} // namespace velvane

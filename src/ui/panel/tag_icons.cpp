/*
 * Draws the small pictures for tag kinds 1 to 9 and wraps them as icons. tagKindIcon checks the
 * range first, then hands lazyIcon a builder that paints the kind at 16 and 32 pixels. draw lays
 * out every picture on a 16-unit grid and scales the painter, so the same coordinates serve both
 * sizes.
 */
#include "ui/panel/tag_icons.h"

#include "ui/app/lazy_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velvane {

namespace {

// Paints one kind into a transparent square pixmap whose side is size; a kind without a case
// leaves the pixmap fully transparent.
QPixmap draw(int kind, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every shape below uses a 16 by 16 coordinate space; at size 32 the factor is 2.0, so the
    // block rectangle at (2.5, 3.5) lands at (5, 7) in the pixmap.
    p.scale(size / 16.0, size / 16.0);
    // Centred bold text over the whole grid; the pixel size of 11 is in scaled units, so the text
    // doubles in the 32-pixel pixmap.
    auto text = [&p](const QString& t, const QColor& c) {
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, t);
    };
    // A filled rounded rectangle whose outline is the fill colour darkened by factor 150.
    auto block = [&p](const QColor& c) {
        p.setPen(c.darker(150));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2.5, 3.5, 11, 9), 1.5, 1.5);
    };
    switch (kind) {
    case 1: text(QStringLiteral("<>"), QColor(0x80, 0x80, 0x80)); break;
    case 2: text(QStringLiteral("<>"), QColor(0x1d, 0x4e, 0xd8)); break;
    case 3: block(QColor(0x3b, 0x82, 0xf6)); break;
    case 4: // a window
        p.setPen(QColor(0x33, 0x33, 0x33));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.fillRect(QRectF(2, 3, 12, 3), QColor(0x1d, 0x4e, 0xd8));
        break;
    case 5: // four coloured squares
        p.fillRect(QRectF(2, 2, 6, 6), QColor(0xe5, 0x39, 0x35));
        p.fillRect(QRectF(8, 2, 6, 6), QColor(0x43, 0xa0, 0x47));
        p.fillRect(QRectF(2, 8, 6, 6), QColor(0x1e, 0x88, 0xe5));
        p.fillRect(QRectF(8, 8, 6, 6), QColor(0xfd, 0xd8, 0x35));
        break;
    case 6: { // a chain link
        QPen pen(QColor(0x55, 0x55, 0x55), 1.8);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The two overlapping rounded rectangles are laid out around the grid's centre and then
        // turned by -45 degrees about it.
        p.translate(8, 8);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-7, -2.5, 8, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(-1, -2.5, 8, 5), 2.5, 2.5);
        break;
    }
    case 7: { // lightning
        QPainterPath bolt;
        bolt.moveTo(9.5, 1);
        bolt.lineTo(3.5, 9);
        bolt.lineTo(7.5, 9);
        bolt.lineTo(6, 15);
        bolt.lineTo(12.5, 6.5);
        bolt.lineTo(8.5, 6.5);
        bolt.closeSubpath();
        p.setPen(QColor(0xb4, 0x83, 0x00));
        p.setBrush(QColor(0xff, 0xc1, 0x07));
        p.drawPath(bolt);
        break;
    }
    case 8: block(QColor(0x43, 0xa0, 0x47)); break;
    case 9: text(QStringLiteral("{}"), QColor(0x8e, 0x24, 0xaa)); break;
    default: break;
    }
    return pixmap;
}

} // namespace

QIcon tagKindIcon(int kind)
{
    // An out-of-range kind returns an empty icon before any builder is made.
    if (kind < 1 || kind > 9)
        return QIcon();
    // lazyIcon gets a builder, not an icon; the builder captures kind by value, so it stays valid
    // whenever it runs.
    return lazyIcon([kind] {
        QIcon icon;
        // Both sizes are multiples of the 16-unit grid, so each pixmap scales by a whole factor.
        for (int size : {16, 32})
            icon.addPixmap(draw(kind, size));
        return icon;
    });
}

} // namespace velvane

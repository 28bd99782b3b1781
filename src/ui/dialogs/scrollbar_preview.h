#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

namespace velvane {

// A vertical scroll bar drawn from filled rectangles (up button, thumb,
// track, down button), each coloured by the part it belongs to, so that the
// scroll-bar colour dialog can show its seven colours.
class ScrollbarPreview : public QWidget {
    Q_OBJECT
public:
    // The parts in the order of the dialog's colour fields.
    enum Part { Arrow = 1, Face, Highlight, Light3d, Shadow, DarkShadow, Track };

    explicit ScrollbarPreview(QWidget* parent = nullptr);

    void setPartColour(int part, const QColor& colour);
    QColor partColour(int part) const;
    // The rectangles of a part in widget coordinates.
    QList<QRect> rectsOf(int part) const;
    static QString partName(int part);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Piece {
        QRect rect; // in bar units, scaled when drawn
        int part;
    };
    // Face and edges of a button or the thumb, all but the right outer edge.
    void addBox(const QRect& box);
    void addArrow(const QRect& button, bool up);
    QRect scaled(const QRect& r) const;

    QList<Piece> m_pieces;
    QColor m_colours[Track + 1];
};

} // namespace velvane

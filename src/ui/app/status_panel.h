// A status bar panel whose text changes with every key (the caret's line
// and column), made cheap to change: it keeps a fixed size, grown when a
// text needs more room, and paints its text as a run of cached glyphs.
#pragma once

#include <QLabel>
#include <QRawFont>

namespace velvane {

class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // Shows text; the panel grows when it needs more room and never shrinks.
    void setPanelText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The text's width and its glyphs' advances; false when the font lacks
    // one of its characters.
    bool measure(const QString& text, QList<quint32>* glyphs, QList<QPointF>* advances, qreal* width) const;
    int textWidth(const QString& text) const;
    int textIndent() const;
    // Where the text is drawn.
    QRect textRect() const;
    void fit();

    mutable QRawFont m_rawFont;
    mutable int m_xHalf = -1; // half an "x" of the font, -1 until known
};

} // namespace velvane

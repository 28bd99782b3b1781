#pragma once

#include "ui/dialogs/tag_dialog.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QScrollBar;

namespace velvane {

// The character map's cells, drawn as one picture: 15 to a row, each the
// code's windows-1250 character centred, black on white. The cell under the
// pointer is highlighted; a click reports the cell's code.
class SpecialCharGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellTwips = 450;

    explicit SpecialCharGrid(QWidget* parent = nullptr);

    // The cell's code at a point of the grid, -1 outside every cell.
    int codeAt(const QPoint& pos) const;
    QRect cellRect(int code) const;
    // The last highlighted code: 33 at first, before anything is drawn lit.
    int lastHighlighted() const { return m_last; }
    bool isHighlighted(int code) const { return m_lit && code == m_last; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void cellClicked(int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void highlight(int code);
    static int cellPixels();

    QList<int> m_codes;
    QStringList m_glyphs;
    int m_last = 33;
    bool m_lit = false;
    int m_pressed = -1;
};

// "Mapa znaků": the grid in a viewport moved by the scroll bar VScroll1,
// whose range and steps are kept in twips.
class SpecialCharWindow : public TagDialog {
    Q_OBJECT
public:
    static constexpr int ScrollMaxTwips = 3020;
    static constexpr int SmallStepTwips = 450;
    static constexpr int LargeStepTwips = 900;

    SpecialCharWindow(MainWindow& main, std::unique_ptr<DialogModel> model);

    SpecialCharGrid* grid() const { return m_grid; }

protected:
    void buildLayout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cellClicked(int code);

    SpecialCharGrid* m_grid = nullptr;
    QScrollBar* m_scroll = nullptr;
};

} // namespace velvane

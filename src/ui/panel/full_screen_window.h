#pragma once

#include <QWidget>

namespace velvane {

// frmCloseFullScreen: the small tool window shown in full-screen mode, at the
// screen's top-right corner, with "Zavřít režim". Closing it in any way
// leaves the mode (closed()).
class FullScreenWindow : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenWindow(QWidget* owner);

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace velvane

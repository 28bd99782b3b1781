#pragma once

#include <QWidget>

class QLabel;

namespace velvane {

// Borderless start-up window with the program's picture, its version and the
// current start-up step.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    ~SplashWindow() override;

    void setStatus(const QString& text);
    QString status() const;
    QString versionText() const;

private:
    QLabel* m_status = nullptr;
    QLabel* m_version = nullptr;
};

} // namespace velvane

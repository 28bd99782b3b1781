#pragma once

#include <QDialog>

class QStackedWidget;
class QTabBar;

namespace velvane {

struct AppContext;

// "O programu...": the splash picture with the version, credits and licence.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(AppContext& ctx, QWidget* parent = nullptr);

private:
    AppContext& m_ctx;
};

} // namespace velvane

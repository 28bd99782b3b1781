#pragma once

#include <QStringList>

#include <memory>

namespace velvane {

class MainWindow;
struct AppContext;

struct StartUpResult {
    std::unique_ptr<MainWindow> mainWindow;
    bool splashShown = false;
    QStringList statuses; // the splash texts, in the order they were shown
};

// The start-up sequence: splash window, main window loaded hidden, side
// panel, languages, editor shortcuts, then the command-line file or a new
// page; ends with the main window shown.
StartUpResult StartUp(AppContext& ctx, const QStringList& arguments);

} // namespace velvane

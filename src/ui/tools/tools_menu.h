#pragma once

class QAction;
class QMenu;
class QMenuBar;

namespace velvane {

class MainWindow;

// The Tools menu, inserted before `before`.
QMenu* buildToolsMenu(MainWindow& main, QMenuBar* bar, QAction* before);

} // namespace velvane

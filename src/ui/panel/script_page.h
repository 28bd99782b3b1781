#pragma once

#include "core/panel/script_library.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace velvane {

class MainWindow;

// "Skripty": the script library by topic in trSkripty; a double click on a
// script inserts its whole file.
class ScriptPage : public QWidget {
    Q_OBJECT
public:
    ScriptPage(MainWindow& main, QWidget* parent);
    void setTopics(const QList<ScriptTopic>& topics);

private:
    void insertScript(QTreeWidgetItem* item);

    MainWindow& m_main;
    QTreeWidget* m_tree = nullptr;
};

} // namespace velvane

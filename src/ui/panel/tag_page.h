#pragma once

#include "core/panel/tag_reference.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace velvane {

class MainWindow;

// "Tagy": the reference files of the data folder "Tagy" in cboTagy, the
// chosen file's entries in trTagy, the clicked entry's name and description
// below; a double click inserts the entry by its kind.
class TagPage : public QWidget {
    Q_OBJECT
public:
    TagPage(MainWindow& main, QWidget* parent);

    // pNacistTagyDoComba's result: the folder and its file names; `first` is
    // the first file already read (selected without reading it again).
    void setFiles(const QString& folder, const QStringList& names, const TagReference& first);
    // pNacistTagy: one reference file into the tree.
    void pNacistTagy(const QString& path);

private:
    void showReference(const TagReference& reference);
    void showEntry(QTreeWidgetItem* item);
    void insertEntry(QTreeWidgetItem* item);

    MainWindow& m_main;
    QString m_folder;
    QComboBox* m_files = nullptr;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_tag = nullptr;
    QLabel* m_description = nullptr;
    bool m_filling = false;
};

} // namespace velvane

#pragma once

#include "core/app/new_document_list.h"

#include <QDialog>

class QListWidget;
class QTabBar;

namespace velvane {

class MainWindow;

// "Nový dokument": a new document of a fixed kind or from a template, or a
// recently opened file.
class NewDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewDialog(MainWindow& main);

    const QList<NewDocumentEntry>& entries() const { return m_entries; }

private:
    void open();

    MainWindow& m_main;
    QTabBar* m_tabs = nullptr;
    QListWidget* m_files = nullptr;
    QListWidget* m_recent = nullptr;
    QList<NewDocumentEntry> m_entries;
};

} // namespace velvane

/*
 * Builds the modal "Nový dokument" dialog, whose tab bar switches between two lists: new-document
 * entries from newDocumentEntries (built from the "Doctype" setting and the files in the Templates
 * data folder) and the main window's recent-files list. The Open button and a double click in
 * either list both lead to open(). open() reads the current tab. On the first tab it passes the
 * chosen entry's text and kind to MainWindow::pNewDocument. On the second it passes the chosen
 * path to MainWindow::pOpenFile, after checking that the file still exists. The dialog is accepted
 * before the main window is asked to open anything.
 */
#include "ui/app/new_dialog.h"

#include "core/app/paths.h"
#include "core/app/settings_keys.h"
#include "core/app/text_file.h"
#include "ui/app/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace velvane {

namespace {

// Icon numbers are 1-based and clamped to 1..8, so 0 or less takes the first name and 9 or more
// the last. A theme without the named icon falls back to the generic text icon.
QIcon entryIcon(int icon)
{
    static const char* const names[] = {"text-html", "text-css", "application-x-php", "text-xml",
                                        "application-javascript", "text-x-script", "text-plain",
                                        "text-x-generic-template"};
    const int i = qBound(1, icon, 8) - 1;
    return QIcon::fromTheme(QString::fromLatin1(names[i]), QIcon::fromTheme(QStringLiteral("text-x-generic")));
}

} // namespace

NewDialog::NewDialog(MainWindow& main) : QDialog(&main), m_main(main)
{
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral("Nový dokument"));
    setModal(true);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->addTab(QStringLiteral("Nový"));
    m_tabs->addTab(QStringLiteral("Naposledy otevřené"));

    auto* pages = new QStackedWidget(this);
    m_files = new QListWidget(pages);
    m_files->setObjectName(QStringLiteral("lstFile"));
    m_files->setViewMode(QListView::IconMode);
    m_files->setIconSize(QSize(32, 32));
    m_files->setGridSize(QSize(110, 72));
    m_files->setResizeMode(QListView::Adjust);
    m_files->setMovement(QListView::Static);
    m_files->setWordWrap(true);
    m_recent = new QListWidget(pages);
    m_recent->setObjectName(QStringLiteral("lstRecent"));
    pages->addWidget(m_files);
    pages->addWidget(m_recent);
    connect(m_tabs, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);

    auto* open = new QPushButton(QIcon::fromTheme(QStringLiteral("document-open")), QStringLiteral("Otevřít"), this);
    open->setObjectName(QStringLiteral("cmdOpen"));
    open->setDefault(true);
    auto* cancel = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Storno"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(open, &QPushButton::clicked, this, &NewDialog::open);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_files, &QListWidget::itemDoubleClicked, this, &NewDialog::open);
    connect(m_recent, &QListWidget::itemDoubleClicked, this, &NewDialog::open);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    resize(520, 360);

    // Paths are listed in the order the main window keeps them, as full text, so open() can pass
    // an item's text straight on as a path.
    for (const QString& path : m_main.lstPosledniSoubory())
        m_recent->addItem(path);
    const QString doctype = m_main.context().settings->Read(settings::Data, QStringLiteral("Doctype"));
    // The reader gives newDocumentEntries a file's decoded text. It returns false when
    // readTextFile fails.
    m_entries = newDocumentEntries(doctype, paths::dataDir(QStringLiteral("Templates")),
                                   [](const QString& path, QString* text) {
                                       DecodedText decoded;
                                       if (!readTextFile(path, &decoded, nullptr))
                                           return false;
                                       *text = decoded.text;
                                       return true;
                                   });
    for (const NewDocumentEntry& e : m_entries)
        m_files->addItem(new QListWidgetItem(entryIcon(e.icon), e.caption));
    // The first entry is preselected, so Open or Enter works without a click.
    m_files->setCurrentRow(0);
    m_files->setFocus();
}

void NewDialog::open()
{
    QCoreApplication::processEvents();
    if (m_tabs->currentIndex() == 0) {
        const QList<QListWidgetItem*> chosen = m_files->selectedItems();
        // With nothing selected the row is -1, and the range check below keeps the dialog open.
        const int row = chosen.isEmpty() ? -1 : m_files->row(chosen.constFirst());
        if (row < 0 || row >= m_entries.size())
            return; // nothing chosen: the dialog stays
        // The entry is copied out before accept() hides the dialog, and only then is the document
        // made.
        const NewDocumentEntry entry = m_entries[row];
        accept();
        m_main.pNewDocument(entry.text, entry.kind);
    } else {
        const QList<QListWidgetItem*> chosen = m_recent->selectedItems();
        // With no recent file selected the path stays empty, and pOpenFile then shows its own
        // open-file dialog.
        const QString path = chosen.isEmpty() ? QString() : chosen.constFirst()->text();
        // A file gone since would open as an empty document saved there.
        if (!path.isEmpty() && !QFileInfo::exists(path)) {
            Prompts::Message m;
            m.text = QStringLiteral("Soubor %1 již neexistuje.").arg(QDir::toNativeSeparators(path));
            m.icon = Prompts::Icon::Warning;
            m_main.context().prompts->message(m);
            return;
        }
        accept();
        m_main.pOpenFile(path);
    }
}

} // namespace velvane

/*
 * Builds a modal dialog for one file path, which the user may still edit. It offers to open the
 * file as a document, to wrap the selection in a link to it, or to insert an image tag for it into
 * the active document. Each action reads the line edit's text at the moment of the click. It then
 * accepts the dialog and calls into the main window. The link and image choices are disabled when
 * there is no active document.
 */
#include "ui/app/open_choice_dialog.h"

#include "ui/app/document_window.h"
#include "ui/app/main_window.h"
#include "ui/editor/insertion_primitives.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace velvane {

OpenChoiceDialog::OpenChoiceDialog(MainWindow& main, const QString& path) : QDialog(&main), m_main(main)
{
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(QStringLiteral("Co chcete provést?"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* fileLabel = new QLabel(QStringLiteral("Vybraný soubor:"), this);
    m_path = new QLineEdit(path, this);
    m_path->setObjectName(QStringLiteral("Text1"));
    fileLabel->setBuddy(m_path);
    layout->addWidget(fileLabel);
    layout->addWidget(m_path);
    layout->addWidget(new QLabel(QStringLiteral("Vyberte akci:"), this));

    // Each button gets a theme icon and an object name, and is stacked in the layout in the order
    // it is made.
    auto button = [&](const char* name, const QString& caption, const char* icon) {
        auto* b = new QPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), caption, this);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        return b;
    };
    QPushButton* open = button("cmdOpen", QStringLiteral("Otevřít"), "document-open");
    open->setDefault(true);
    QPushButton* link = button("cmdLink", QStringLiteral("Vytvořit odkaz na soubor"), "insert-link");
    QPushButton* image = button("cmdImage", QStringLiteral("Vložit jako obrázek"), "insert-image");
    QPushButton* cancel = button("cmdCancel", QStringLiteral("&Storno"), "dialog-cancel");
    connect(open, &QPushButton::clicked, this, &OpenChoiceDialog::openFile);
    connect(link, &QPushButton::clicked, this, &OpenChoiceDialog::insertLink);
    connect(image, &QPushButton::clicked, this, &OpenChoiceDialog::insertImage);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Links and pictures need a document to go into.
    const bool hasDocument = m_main.activeDocument() != nullptr;
    link->setEnabled(hasDocument);
    image->setEnabled(hasDocument);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void OpenChoiceDialog::openFile()
{
    const QString path = m_path->text();
    // Only an existing regular file is opened. A directory or a missing path shows the warning and
    // leaves the dialog open for correction.
    if (!QFileInfo(path).isFile()) {
        Prompts::Message m;
        m.text = path + QStringLiteral("\r\nTento soubor nebyl nalezen.\r\n"
                                       "Přesvědčete se, zda jste zadali správný název souboru.");
        m.icon = Prompts::Icon::Warning;
        m_main.context().prompts->message(m);
        return;
    }
    accept();
    m_main.pOpenFile(path);
}

void OpenChoiceDialog::insertLink()
{
    const QString path = m_path->text();
    accept();
    // The selected text becomes the link's content between the opening and closing tags. The path
    // goes into the href exactly as typed.
    pInsertSnippet(m_main, QStringLiteral("<a href=\"") + path + QStringLiteral("\">"), GetSelectedText(m_main),
                   QStringLiteral("</a>"), false, true);
}

void OpenChoiceDialog::insertImage()
{
    const QString path = m_path->text();
    accept();
    // An image has no content or closing tag, so the text in between and the closing part are both
    // empty.
    pInsertSnippet(m_main, QStringLiteral("<img src=\"") + path + QStringLiteral("\">"), QString(), QString(), false,
                   false);
}

} // namespace velvane

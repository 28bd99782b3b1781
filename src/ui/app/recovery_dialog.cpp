/*
 * Builds the recovery dialog from the journal's leftovers, one grid row each: a name, then either
 * the time, size and Restore/Discard buttons, or the reason an unreadable file cannot be read.
 * decide handles a button: it restores through MainWindow if asked, removes the journal file,
 * disables the row's buttons and puts the outcome in the time column. m_open counts readable rows
 * not yet decided; when it reaches zero the dialog accepts. offerRecovery creates the dialog only
 * when there are leftovers.
 */
#include "ui/app/recovery_dialog.h"

#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace velvane {

namespace {

// Binary units with one decimal in Czech format: 1023 gives "1023 B", 1536 gives "1,5 kB".
QString sizeText(qint64 bytes)
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 kB").arg(czech.toString(double(bytes) / 1024, 'f', 1));
    return QStringLiteral("%1 MB").arg(czech.toString(double(bytes) / (1024 * 1024), 'f', 1));
}

} // namespace

RecoveryDialog::RecoveryDialog(MainWindow& main, const QList<recovery::Leftover>& leftovers)
    : QDialog(&main), m_main(main), m_leftovers(leftovers)
{
    setObjectName(QStringLiteral("frmRecovery"));
    setWindowTitle(QStringLiteral("Obnovení neuložených dokumentů"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Program minule neskončil řádně. Tyto dokumenty nebyly uloženy:"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    // Readable leftovers without a path are numbered 1, 2, … in list order.
    int newNumber = 0;
    for (int row = 0; row < m_leftovers.size(); ++row) {
        const recovery::Leftover& l = m_leftovers[row];
        QString name;
        if (!l.readable)
            name = QDir::toNativeSeparators(l.file);
        else if (l.record.path.isEmpty())
            name = QStringLiteral("Nový dokument %1").arg(++newNumber);
        else
            name = QDir::toNativeSeparators(l.record.path);
        auto* nameLabel = new QLabel(name, this);
        nameLabel->setObjectName(QStringLiteral("lblName%1").arg(row));
        nameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_grid->addWidget(nameLabel, row, 0);
        // Unreadable rows get no buttons and do not count in m_open, so their journal files stay
        // and are offered again at the next start. If every row is unreadable, the dialog closes
        // only through "Zavřít".
        if (!l.readable) {
            auto* why = new QLabel(QStringLiteral("Soubor obnovy nelze přečíst (%1); zůstává uložen.").arg(l.problem),
                                   this);
            why->setObjectName(QStringLiteral("lblProblem%1").arg(row));
            m_grid->addWidget(why, row, 1, 1, 4);
            continue;
        }
        const QString when = QLocale(QLocale::Czech, QLocale::CzechRepublic)
                                 .toString(l.record.changed.toLocalTime(), QStringLiteral("d.M.yyyy H:mm:ss"));
        m_grid->addWidget(new QLabel(when, this), row, 1);
        m_grid->addWidget(new QLabel(sizeText(l.record.text.size()), this), row, 2);
        auto* restore = new QPushButton(lazyThemeIcon(QStringLiteral("document-revert")), QStringLiteral("Obnovit"), this);
        restore->setObjectName(QStringLiteral("cmdRestore%1").arg(row));
        auto* discard = new QPushButton(lazyThemeIcon(QStringLiteral("edit-delete")), QStringLiteral("Zahodit"), this);
        discard->setObjectName(QStringLiteral("cmdDiscard%1").arg(row));
        // The row is captured by value. The buttons' object names carry the row too, which decide
        // uses to find them again.
        connect(restore, &QPushButton::clicked, this, [this, row] { decide(row, true); });
        connect(discard, &QPushButton::clicked, this, [this, row] { decide(row, false); });
        m_grid->addWidget(restore, row, 3);
        m_grid->addWidget(discard, row, 4);
        ++m_open;
    }
    layout->addLayout(m_grid);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Zavřít"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setIcon(lazyThemeIcon(QStringLiteral("window-close")));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void RecoveryDialog::decide(int row, bool restore)
{
    const recovery::Leftover& l = m_leftovers[row];
    // The document is restored first; the journal file is then discarded whichever button was
    // pressed.
    if (restore)
        m_main.restoreDocument(l.record);
    // The restored document is in this run's journal by now.
    recovery::Journal::discard(l.file);
    // Disabling both buttons keeps a row from being decided twice, which would decrement m_open
    // twice.
    for (const char* name : {"cmdRestore%1", "cmdDiscard%1"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name).arg(row)))
            b->setEnabled(false);
    // Column 1 holds the time label of a readable row; it is replaced by the outcome word.
    if (auto* label = qobject_cast<QLabel*>(m_grid->itemAtPosition(row, 1)->widget()))
        label->setText(restore ? QStringLiteral("obnoven") : QStringLiteral("zahozen"));
    // accept closes the dialog, and with WA_DeleteOnClose this also deletes it.
    if (--m_open == 0)
        accept();
}

void offerRecovery(MainWindow& main)
{
    const QList<recovery::Leftover> leftovers = recovery::Journal::instance().leftovers();
    if (leftovers.isEmpty())
        return;
    // The main window parents the dialog, and the dialog deletes itself on close, so the pointer
    // is not kept.
    auto* dialog = new RecoveryDialog(main, leftovers);
    dialog->show();
}

} // namespace velvane

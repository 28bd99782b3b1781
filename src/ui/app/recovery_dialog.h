#pragma once

#include "core/app/recovery_journal.h"

#include <QDialog>
#include <QList>

class QGridLayout;

namespace velvane {

class MainWindow;

// Lists the documents a run that did not end cleanly left unsaved, each
// with "Obnovit" and "Zahodit". Files that cannot be read are listed with
// the reason and kept. Whatever the user does not decide stays for the next
// start.
class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    RecoveryDialog(MainWindow& main, const QList<recovery::Leftover>& leftovers);

private:
    void decide(int row, bool restore);

    MainWindow& m_main;
    QList<recovery::Leftover> m_leftovers;
    QGridLayout* m_grid = nullptr;
    int m_open = 0; // rows still waiting for an answer
};

// Offers the leftovers of earlier runs, if any; the dialog is not modal.
void offerRecovery(MainWindow& main);

} // namespace velvane

// Return, Escape and Tab typed in a spin field reach the dialog around it.
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/dialogs/up_down.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QtTest>

using namespace velvane;

// Each row opens a dialog from the menu action named in "action". It selects all of the spin
// field's text, types "3" and then the key in "key". The row then checks the dialog state, the
// editor text and the line the caret ends on.
class TestSpinFieldKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysReachTheDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("key");
        // -1 is the Tab row's mark; the two other values are QDialog::Accepted and
        // QDialog::Rejected.
        QTest::addColumn<int>("result"); // -1: the dialog stays open
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretLine");

        const QString lines = QStringLiteral("1\n2\n3\n4\n5");
        const QString list = QStringLiteral("<ol type=\"1\">\n\t<li></li>\n\t<li></li>\n\t<li></li>\n</ol>");
        QTest::newRow("go to line: Return presses OK")
            << "mnuEditGotoLine" << int(Qt::Key_Return) << int(QDialog::Accepted) << lines << 2;
        QTest::newRow("go to line: Enter presses OK")
            << "mnuEditGotoLine" << int(Qt::Key_Enter) << int(QDialog::Accepted) << lines << 2;
        QTest::newRow("go to line: Escape cancels")
            << "mnuEditGotoLine" << int(Qt::Key_Escape) << int(QDialog::Rejected) << lines << 4;
        QTest::newRow("go to line: Tab moves on") << "mnuEditGotoLine" << int(Qt::Key_Tab) << -1 << lines << 4;
        QTest::newRow("list: Return presses OK")
            << "mnuPasteList" << int(Qt::Key_Return) << int(QDialog::Accepted) << lines + list << 8;
        QTest::newRow("list: Escape cancels")
            << "mnuPasteList" << int(Qt::Key_Escape) << int(QDialog::Rejected) << lines << 4;
        QTest::newRow("list: Tab moves on") << "mnuPasteList" << int(Qt::Key_Tab) << -1 << lines << 4;
    }
    void keysReachTheDialog()
    {
        QFETCH(QString, action);
        QFETCH(int, key);
        QFETCH(int, result);
        test::MainWindowFixture f;
        CodeEditor* e = f.main.pNewDocument(QStringLiteral("1\n2\n3\n4\n5"), QStringLiteral("html"))->CodeMax();
        e->SetCaretPos(4, 1);
        f.withDialog(f.action(action.toLatin1().constData()), [&](QDialog* d) {
            auto* spin = d->findChild<UpDown*>(QStringLiteral("Text1"));
            QVERIFY(spin);
            QLineEdit* field = spin->editor();
            field->setFocus();
            // Selecting everything first makes the typed "3" replace the old value instead of
            // adding to it.
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("3"));
            // Enter comes from the keypad, so only that row carries KeypadModifier; Return and the
            // others are sent bare.
            QTest::keyClick(field, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(spin->text(), QStringLiteral("3"));
            // For Tab the dialog must stay open, with focus moved to some other widget than the
            // field.
            if (result < 0) {
                QVERIFY(d->isVisible());
                QVERIFY(d->focusWidget());
                QVERIFY(d->focusWidget() != field);
            } else {
                QVERIFY(!d->isVisible());
                QCOMPARE(d->result(), result);
            }
        });
        // QTEST checks the editor after the dialog closes, against the "text" and "caretLine"
        // columns of the current row.
        QTEST(e->Text(), "text");
        QTEST(e->GetSel(true).endLine, "caretLine");
    }
};

QTEST_MAIN(TestSpinFieldKeys)
#include "tst_spin_field_keys.moc"

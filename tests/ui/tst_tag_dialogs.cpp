/*
 * Checks the UpDown number field and the ColorText colour field on their own. It then opens two
 * tag dialogs from the main window's HTML toolbar: the horizontal-line dialog must insert its
 * markup, and cancelling the anchor dialog must leave the text untouched.
 */
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/dialogs/color_text.h"
#include "ui/dialogs/tag_dialog.h"
#include "ui/dialogs/up_down.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

using namespace velvane;

using Fixture = test::MainWindowFixture;

class TestTagDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spinField()
    {
        UpDown spin;
        spin.setMin(0);
        spin.setMax(150);
        spin.setText("150");
        // Up at the maximum stays at 150.
        QTest::keyClick(spin.editor(), Qt::Key_Up);
        QCOMPARE(spin.text(), QStringLiteral("150"));
        QTest::keyClick(spin.editor(), Qt::Key_Down);
        QCOMPARE(spin.text(), QStringLiteral("149"));
        spin.editor()->clear();
        QTest::keyClicks(spin.editor(), "9-9a99");
        // Typing drops the minus sign after the first digit and the letter, and does not enforce
        // the range.
        QCOMPARE(spin.text(), QStringLiteral("9999")); // kept as typed, out of range or not

        UpDown negative;
        negative.setMin(-7);
        negative.setMax(72);
        negative.setText("-6");
        QTest::keyClick(negative.editor(), Qt::Key_Down);
        QTest::keyClick(negative.editor(), Qt::Key_Down);
        // Two steps down from -6 stop at the minimum of -7.
        QCOMPARE(negative.text(), QStringLiteral("-7"));
    }

    void colourField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("colour");
        QTest::newRow("green") << "#00ff00" << true << 0x00FF00;
        // The short form yields 15, not the value of the six-digit green row. A leading space or
        // an unknown name leaves the field unknown with 0xFFFFFF.
        QTest::newRow("short form") << "#0f0" << true << 15;
        QTest::newRow("space before #") << " #ff0000" << false << 0xFFFFFF;
        QTest::newRow("name") << "Red" << true << 0x0000FF;
        QTest::newRow("unknown name") << "navy" << false << 0xFFFFFF;
    }
    void colourField()
    {
        QFETCH(QString, text);
        ColorText field;
        QSignalSpy changed(&field, &ColorText::ChangeColor);
        field.SetText(text);
        QTEST(field.denotesColour(), "known");
        QTEST(field.colour(), "colour");
        QCOMPARE(field.text(), text);
        // ChangeColor is emitted even when the text is not a known colour.
        QVERIFY(!changed.isEmpty());
    }

    void horizontalLineWindow()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("", "html")->CodeMax();
        f.main.showHtmlToolbar(0);
        QAction* hr = f.main.findChild<QToolBar*>("ToolbarHTML(0)")->findChild<QAction*>("hr");
        f.withDialog(hr, [](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmHR"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Vodorovná čára"));
            auto* width = d->findChild<QLineEdit*>("Text1");
            auto* percent = d->findChild<QRadioButton*>("Option1");
            // Percent is enabled only once a width has been typed.
            QVERIFY(!percent->isEnabled());
            QTest::keyClicks(width, "80");
            QVERIFY(percent->isEnabled());
            percent->click();
            d->findChild<QCheckBox*>("Check1")->click();
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        QCOMPARE(e->Text(), QStringLiteral("<hr width=\"80%\" size=\"1\" noshade>"));
    }

    void cancelInsertsNothing()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("text", "html")->CodeMax();
        QAction* anchor = f.main.findChild<QToolBar*>("ToolbarHTML(0)")->findChild<QAction*>("anchor");
        f.withDialog(anchor, [](QDialog* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>("Text1"), "x");
            d->findChild<QPushButton*>("cmdCancel")->click();
        });
        // Text was typed into the dialog, but Cancel inserts nothing, so the document keeps its
        // original text.
        QCOMPARE(e->Text(), QStringLiteral("text"));
    }
};

QTEST_MAIN(TestTagDialogs)
#include "tst_tag_dialogs.moc"

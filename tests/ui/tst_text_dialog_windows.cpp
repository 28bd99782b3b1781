#include "core/app/clock.h"
#include "core/app/prompts.h"
#include "core/app/settings_store.h"
#include "core/dialogs/dialog_rules.h"
#include "support/test_env.h"
#include "ui/app/app_context.h"
#include "ui/app/document_window.h"
#include "ui/app/main_window.h"
#include "ui/dialogs/color_text.h"
#include "ui/dialogs/char_map_window.h"
#include "ui/dialogs/up_down.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace velvane;

namespace {

struct Fixture {
    test::TestEnv env;
    SettingsStore settings{env.settingsFile()};
    ScriptedPrompts prompts;
    FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(10, 0))};
    AppContext ctx{&settings, &prompts, &clock};
    MainWindow main{ctx};
    Fixture()
    {
        main.load();
        main.show();
    }
    QAction* button(int toolbar, const char* key)
    {
        main.showHtmlToolbar(toolbar);
        return main.findChild<QToolBar*>(QStringLiteral("ToolbarHTML(%1)").arg(toolbar))->findChild<QAction*>(key);
    }
    QAction* menuItem(const char* name) { return main.findChild<QAction*>(name); }
    // Runs fn on the modal dialog that the action opens. The design view
    // answers its selection asynchronously, so wait for the dialog.
    void withDialog(QAction* action, const QString& name, const std::function<void(QDialog*)>& fn)
    {
        QVERIFY(action);
        bool ran = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            ran = true;
            [&] {
                QCOMPARE(dialog->objectName(), name);
                fn(dialog);
            }();
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        action->trigger();
        QVERIFY(ran);
    }
};

void type(QDialog* d, const char* control, const QString& text)
{
    QWidget* w = d->findChild<QWidget*>(control);
    QVERIFY2(w, control);
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* colour = qobject_cast<ColorText*>(w))
        edit = colour->editor();
    else if (auto* spin = qobject_cast<UpDown*>(w))
        edit = spin->editor();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        edit = combo->lineEdit();
    QVERIFY2(edit, control);
    edit->selectAll();
    // Typed as one key event, so that Czech letters go in as well.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
}

QString lineText(QDialog* d, const char* control)
{
    auto* edit = d->findChild<QLineEdit*>(control);
    return edit ? edit->text() : QStringLiteral("(no field)");
}

// The pointer moving over a cell.
void hover(QWidget* grid, int code)
{
    const QPoint pos = static_cast<SpecialCharGrid*>(grid)->cellRect(code).center();
    QMouseEvent move(QEvent::MouseMove, pos, grid->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
}

void ok(QDialog* d)
{
    d->findChild<QPushButton*>("cmdOK")->click();
}

} // namespace

class TestTextDialogWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void font()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("slovo", "html")->CodeMax();
        e->selectAll();
        f.withDialog(f.button(1, "font"), "frmFont", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Písmo"));
            auto* names = d->findChild<QComboBox*>("Combo1");
            QVERIFY(names->isEditable());
            QCOMPARE(names->count(), QFontDatabase::families().size());
            QCOMPARE(names->currentText(), QString());
            QCOMPARE(d->findChild<UpDown*>("Text1")->Min(), -7);
            type(d, "Combo1", "Verdana");
            d->findChild<UpDown*>("Text1")->setText("-2");
            type(d, "Text2", "red");
            ok(d);
        });
        QCOMPARE(e->Text(), QStringLiteral("<font face=\"Verdana\" size=\"-2\" color=\"red\">slovo</font>"));
    }

    void hyperlinkMail()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("napište", "html")->CodeMax();
        e->selectAll();
        f.prompts.files = {Prompts::FileAnswer{"/web/kontakt.htm", 1}};
        f.settings.Write("Data", "PastePathStyle", "filename");
        f.withDialog(f.button(0, "mail"), "frmHyperlink", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Hypertextový odkaz"));
            QCOMPARE(d->findChild<QComboBox*>("Combo1")->currentText(), QStringLiteral("mailto:"));
            QCOMPARE(lineText(d, "Text3"), QStringLiteral("napište"));
            d->findChild<QToolButton*>("browse_Text1")->click();
            QCOMPARE(lineText(d, "Text1"), QStringLiteral("/web/kontakt.htm"));
            type(d, "Text1", "info@velvane.cz");
            type(d, "Combo2", "_top");
            ok(d);
        });
        QCOMPARE(f.prompts.asked.first().file.filter, filters::documents());
        QCOMPARE(e->Text(), QStringLiteral("<a href=\"mailto:info@velvane.cz\" target=\"_top\">napište</a>"));
    }

    void hyperlinkInDesignView()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<html><body><p>text</p></body></html>", "html");
        doc->switchView("design");
        f.withDialog(f.menuItem("mnuPasteHypertext"), "frmHyperlink", [&](QDialog* d) {
            QCOMPARE(d->findChild<QComboBox*>("Combo1")->currentText(), QString());
            type(d, "Combo1", "http://");
            type(d, "Text1", "www.velvane.cz");
            type(d, "Text4", "Domů");
            type(d, "Text3", "Odkaz");
            ok(d);
        });
        doc->switchView("html");
        QVERIFY2(doc->CodeMax()->Text().contains(
                     "<a href=\"http://www.velvane.cz\" title=\"Domů\">Odkaz</a>"),
                 qPrintable(doc->CodeMax()->Text()));
    }

    void specialChar()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("x", "html")->CodeMax();
        e->selectAll();
        f.withDialog(f.menuItem("mnuPasteSpecial"), "frmSpecialChar", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Mapa znaků"));
            auto* grid = d->findChild<SpecialCharGrid*>("pChar");
            auto* scroll = d->findChild<QScrollBar*>("VScroll1");
            QVERIFY(grid && scroll);
            QCOMPARE(scroll->maximum(), 3020);
            QCOMPARE(scroll->singleStep(), 450);
            QCOMPARE(scroll->pageStep(), 900);

            // Highlight follows the pointer; 33 counts as lit at first.
            QCOMPARE(grid->lastHighlighted(), 33);
            QVERIFY(!grid->isHighlighted(33));
            hover(grid, 34);
            QVERIFY(grid->isHighlighted(34));
            hover(grid, 33);
            QVERIFY(grid->isHighlighted(33) && !grid->isHighlighted(34));

            QCOMPARE(grid->codeAt(grid->cellRect(10).center()), 10);
            QCOMPARE(grid->codeAt(grid->cellRect(46).center()), 46);
            QCOMPARE(grid->cellRect(46).top(), grid->cellRect(10).bottom() + 1); // 46 starts the second row
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(169).center());
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(174).center());
            QTest::mouseClick(grid, Qt::RightButton, {}, grid->cellRect(175).center());
            QCOMPARE(lineText(d, "Text1"), QStringLiteral("&#169;&#174;"));

            // The scroll bar moves the grid up by its value in twips.
            const int top = grid->y();
            scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QCOMPARE(scroll->value(), 900);
            QCOMPARE(grid->y(), top - 60);
            scroll->setValue(3020);
            QCOMPARE(grid->y(), top - 201);
            QCOMPARE(grid->y() + grid->height(), grid->parentWidget()->height()); // the last row in full

            type(d, "Text1", "&#32;");
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(255).center());
            QCOMPARE(lineText(d, "Text1"), QStringLiteral("&#32;&#255;"));
            ok(d);
        });
        QCOMPARE(e->Text(), QStringLiteral("&#32;&#255;"));
    }

    void textFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vlozit.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("první\r\ndruhý");
        }
        Fixture f;
        // The comment names the full path whatever the path style says.
        f.settings.Write("Data", "PastePathStyle", "filetitle");
        f.prompts.files = {Prompts::FileAnswer{path, 1}};
        CodeEditor* e = f.main.pNewDocument("", "html")->CodeMax();
        f.withDialog(f.menuItem("mnuPasteText"), "frmTextFromFile", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Text ze souboru"));
            d->findChild<QPushButton*>("Image1")->click();
            QCOMPARE(f.prompts.asked.last().file.filter, filters::documentsAlt());
            QCOMPARE(lineText(d, "Text1"), path);
            auto* preview = d->findChild<CodeEditor*>("cText");
            QCOMPARE(preview->Text(), QStringLiteral("první\r\ndruhý"));
            preview->SetCaretPos(1, 5);
            QTest::keyClicks(preview, "!");
            ok(d);
        });
        QCOMPARE(e->Text(), "<!-- Vlozeno ze souboru: " + path + " -->\nprvní\ndruhý!");
    }
};

QTEST_MAIN(TestTextDialogWindows)
#include "tst_text_dialog_windows.moc"

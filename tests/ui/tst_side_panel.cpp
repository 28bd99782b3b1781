/*
 * Tests the side panel's pieces: the lazily filled folder tree, the file list with its filter,
 * sizes and batched filling, the bar between the two, the colour palette, the tag and script
 * pages, and how full screen and panel visibility are kept. The pages of the panel's tab strip are
 * built only once their tab is shown, so helpers switch the tab and then wait for a named child to
 * appear. The mouse helpers scroll an item into view and wait until its rectangle is laid out
 * before they click. Some tests build a second MainWindow from the fixture's context after placing
 * data files, because the panel reads them when its window is made.
 */
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"
#include "ui/panel/file_page.h"
#include "ui/panel/file_view.h"
#include "ui/panel/folder_view.h"
#include "ui/panel/side_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;

namespace {

// VELVANE_TEST_DATA is a string literal macro, so it joins with "/panel" at compile time.
const QString kData = QStringLiteral(VELVANE_TEST_DATA "/panel");

// A null parent gives nullptr rather than crashing, so calls can be chained.
QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

// The texts come back in the tree's own order, and a null parent gives an empty list.
QStringList childTexts(QTreeWidgetItem* parent)
{
    QStringList texts;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

// This reads the top-level rows only, from the given column.
QStringList rows(QTreeWidget* list, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

void doubleClick(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    tree->setCurrentItem(item);
    // Right after scrolling the item may not be laid out yet, so this waits for a visible tree and
    // a non-empty item rectangle.
    QTRY_VERIFY(tree->isVisible() && !tree->visualItemRect(item).isEmpty());
    const QRect r = tree->visualItemRect(item);
    // What a person's double click sends: a click, then the double click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    // The closing release completes the press that the double-click event left open.
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, r.center());
}

// A single click does not set the current item first, so the tree's own click handling chooses it.
void click(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    QTRY_VERIFY(tree->isVisible() && !tree->visualItemRect(item).isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// The page's contents, built just after its tab is first shown.
template <typename T>
T* onPage(MainWindow& main, int tab, const char* name)
{
    // The tab index is zero-based while the page names count from one: tab 0 is "pPic(1)".
    main.findChild<QTabBar*>(u"TabStrip1"_s)->setCurrentIndex(tab);
    QWidget* page = main.findChild<QWidget*>(u"pPic(%1)"_s.arg(tab + 1));
    // Without the page widget there is nothing to wait for, and the caller gets nullptr.
    if (!page)
        return nullptr;
    const QString child = QString::fromLatin1(name);
    // QTRY_VERIFY returns with no value on failure, so it runs inside a lambda; on timeout the
    // caller then gets nullptr from findChild.
    [&] { QTRY_VERIFY(page->findChild<T*>(child)); }();
    return page->findChild<T*>(child);
}
// This overload lets a test pass the fixture instead of its window.
template <typename T>
T* onPage(test::MainWindowFixture& f, int tab, const char* name)
{
    return onPage<T>(f.main, tab, name);
}

CodeEditor* documentWith(test::MainWindowFixture& f, const QString& text, int from, int to)
{
    CodeEditor* e = f.main.pNewDocument(text, u"html"_s)->CodeMax();
    e->setSelection(0, from, 0, to);
    return e;
}

} // namespace

// Each slot checks one part of the side panel, either alone or inside a MainWindowFixture.
class TestSidePanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderTreeIsLazy()
    {
        QTemporaryDir dir;
        // ".skryta" checks that hidden folders are listed too.
        for (const char* folder : {"a/a1/a11", "a/a2", "b", ".skryta"})
            QVERIFY(QDir().mkpath(dir.filePath(QString::fromLatin1(folder))));
        FolderView tree;
        QTreeWidgetItem* computer = tree.topLevelItem(0);
        QCOMPARE(computer->text(0), u"Tento počítač"_s);
        // The top item is shown as "Tento počítač", and its user data is the key "MyComputer".
        QCOMPARE(computer->data(0, Qt::UserRole).toString(), u"MyComputer"_s);
        QVERIFY(computer->isExpanded());
        QVERIFY(childNamed(computer, u"/"_s));

        tree.setPath(dir.path());
        // path() ends with a slash, even when the folder was set without one.
        QCOMPARE(tree.path(), dir.path() + u'/');
        QTreeWidgetItem* root = tree.currentItem();
        root->setExpanded(true);
        // The order puts ".skryta" before "a" and "b".
        QCOMPARE(childTexts(root), (QStringList{u".skryta"_s, u"a"_s, u"b"_s}));
        QTreeWidgetItem* a = childNamed(root, u"a"_s);
        // A folder with subfolders gets one "dummy" child, which shows the expand mark before the
        // folder is read.
        QCOMPARE(childTexts(a), QStringList{u"dummy"_s}); // not read yet
        // "b" has no subfolders, so it gets no placeholder and no expand mark.
        QCOMPARE(childNamed(root, u"b"_s)->childCount(), 0); // no expand mark
        a->setExpanded(true);
        QCOMPARE(childTexts(a), (QStringList{u"a1"_s, u"a2"_s}));
        QCOMPARE(childTexts(childNamed(a, u"a1"_s)), QStringList{u"dummy"_s});
        a->setExpanded(false);
        a->setExpanded(true);
        // Expanding a second time does not read the folder again or add its children twice.
        QCOMPARE(childTexts(a), (QStringList{u"a1"_s, u"a2"_s})); // nothing twice
        QCOMPARE(FolderView::CountSubDirs(dir.filePath(u"a"_s)), 2);
        // A folder that does not exist counts 0 subfolders.
        QCOMPARE(FolderView::CountSubDirs(dir.filePath(u"nic"_s)), 0);

        QSignalSpy chosen(&tree, &FolderView::folderChosen);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        click(&tree, a);
        click(&tree, computer);
        // Each click emits folderChosen once: a folder with a trailing slash, and the top item as
        // "MyComputer".
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen[0][0].toString(), dir.filePath(u"a/"_s));
        QCOMPARE(chosen[1][0].toString(), u"MyComputer"_s);
    }

    void fileList()
    {
        QTemporaryDir dir;
        test::writeFile(dir.filePath(u"b.html"_s), QByteArray(1500, 'x'));
        test::writeFile(dir.filePath(u"A.htm"_s), QByteArray());
        test::writeFile(dir.filePath(u".skryty"_s), "h");
        test::writeFile(dir.filePath(u"Makefile"_s), QByteArray(999, 'x'));
        // A folder named like a page and a broken link check that only regular files are listed;
        // neither appears in the rows.
        QVERIFY(QDir().mkpath(dir.filePath(u"slozka.html"_s)));
        QVERIFY(QFile::link(dir.filePath(u"nikam"_s), dir.filePath(u"zlomeny.html"_s)));

        FileView list;
        QCOMPARE(list.headerItem()->text(0), u"Název"_s);
        QCOMPARE(list.headerItem()->text(1), u"Velikost"_s);
        QCOMPARE(list.headerItem()->text(2), u"Adresář"_s);
        list.setPattern(u"*.*"_s);
        list.SetPath(dir.path());
        QCOMPARE(list.GetPath(), dir.path() + u'/');
        // Names sort without regard to case, with the dot name first.
        QCOMPARE(rows(&list), (QStringList{u".skryty"_s, u"A.htm"_s, u"b.html"_s, u"Makefile"_s}));
        // Sizes are rounded up to whole KB: 1 byte and 999 bytes show "1 KB", 1500 shows "2 KB",
        // and an empty file shows "0 KB".
        QCOMPARE(rows(&list, 1), (QStringList{u"1 KB"_s, u"0 KB"_s, u"2 KB"_s, u"1 KB"_s}));
        QCOMPARE(rows(&list, 2).constFirst(), dir.path() + u'/');
        // With nothing selected, the file name is empty.
        QCOMPARE(list.GetFileName(), QString());
        // The pattern is a "; "-separated list matched without regard to case, so "*.HTML" also
        // takes "b.html".
        list.setPattern(u"*.htm; *.HTML"_s);
        QCOMPARE(rows(&list), (QStringList{u"A.htm"_s, u"b.html"_s}));
        // The icon is checked only when an icon theme is set.
        QVERIFY(!list.topLevelItem(0)->icon(0).isNull() || QIcon::themeName().isEmpty());

        list.topLevelItem(1)->setSelected(true);
        QCOMPARE(list.GetFileName(), u"b.html"_s);
        // Dragging a row carries its file name as text.
        std::unique_ptr<QMimeData> drag(list.model()->mimeData({list.model()->index(1, 0)}));
        QCOMPARE(drag->text(), u"b.html"_s);

        // An unreadable path, and the "MyComputer" key, leave the list empty without a message.
        list.SetPath(dir.filePath(u"nic"_s)); // unreadable: an empty list, nothing else
        QCOMPARE(list.topLevelItemCount(), 0);
        list.SetPath(u"MyComputer"_s);
        QCOMPARE(list.topLevelItemCount(), 0);
    }

    void bigFolderFillsInBatches()
    {
        QTemporaryDir dir;
        const int count = 5000;
        for (int i = 0; i < count; ++i) {
            // The numbers are zero-padded to five digits, so the name order matches the numeric
            // order, and the last row is "f04999.txt".
            QFile f(dir.filePath(u"f%1.txt"_s.arg(i, 5, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FileView list;
        list.SetPath(dir.path());
        // Right after SetPath the list holds only part of the files, because the rest arrive in
        // later batches from the event loop.
        QVERIFY(list.topLevelItemCount() < count); // the window answers in between
        QTRY_COMPARE_WITH_TIMEOUT(list.topLevelItemCount(), count, 60000);
        QCOMPARE(list.topLevelItem(count - 1)->text(0), u"f04999.txt"_s);
        list.refresh(); // a refill drops the batches of the fill before
        QTRY_COMPARE_WITH_TIMEOUT(list.topLevelItemCount(), count, 60000);
        // qWait(0) lets any batch left from the first fill run; the count must still be exactly
        // 5000.
        QTest::qWait(0);
        QCOMPARE(list.topLevelItemCount(), count);
    }

    void filePageOpensTheChoice()
    {
        test::MainWindowFixture f;
        QTemporaryDir dir;
        test::writeFile(dir.filePath(u"obrazek.png"_s), "png");
        CodeEditor* e = documentWith(f, u"<p>xyz</p>"_s, 3, 6);
        // Tab 0 is the file page, which holds the list and the picFolder tree.
        auto* files = onPage<FileView>(f, 0, "FileView");
        QVERIFY(files);
        QVERIFY(f.main.findChild<FolderView*>(u"picFolder"_s));
        files->SetPath(dir.path());
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        // The list has to be laid out before an item can be double-clicked.
        QTRY_VERIFY(files->height() > 40);
        QString shown;
        // The double click opens a modal dialog; this zero-delay timer runs inside that dialog's
        // event loop, reads the path from Text1 and clicks cmdLink.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = dialog->findChild<QLineEdit*>(u"Text1"_s)->text();
            dialog->findChild<QPushButton*>(u"cmdLink"_s)->click();
        });
        doubleClick(files, files->topLevelItem(0));
        QCOMPARE(shown, dir.path() + u"/obrazek.png"_s);
        // The link wraps the selected "xyz" and points to the file's full path.
        QCOMPARE(e->Text(), u"<p><a href=\"%1/obrazek.png\">xyz</a></p>"_s.arg(dir.path()));
    }

    void barIsHeldOnRelease()
    {
        test::MainWindowFixture f;
        f.main.resize(900, 700);
        // The file page appears only after the first tab has been shown.
        QTRY_VERIFY(f.main.findChild<QWidget*>(u"pPic(1)"_s)->findChild<FilePage*>());
        auto* page = f.main.findChild<QWidget*>(u"pPic(1)"_s)->findChild<FilePage*>();
        QWidget* bar = page->bar();
        QCOMPARE(bar->objectName(), u"picResize"_s);
        QTRY_VERIFY(page->height() > 200);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 1));
        // Dragging far above the page pushes the bar to its top limit.
        QTest::mouseMove(bar, QPoint(5, -1000));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 1));
        // The top limit is 800 / 15 = 53 with integer division.
        QCOMPARE(bar->y(), 800 / 15);
        // A release below the page stops at the bottom limit: for a page 400 high, (6000 - 800) /
        // 15 = 346.
        page->releaseBarAt(page->height() + 100);
        QCOMPARE(bar->y(), (page->height() * 15 - 800) / 15);
        // The folder tree ends right above the bar and the file list starts right below it.
        QCOMPARE(page->folders()->geometry().bottom() + 1, bar->y());
        QCOMPARE(page->files()->y(), bar->geometry().bottom() + 1);
    }

    void palettePick_data()
    {
        // The form index picks the combo entry: 0 pastes the bare colour, 1 wraps the selection in
        // a font tag.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("text");
        QTest::newRow("barvu") << 0 << u"<p>#CC3300</p>"_s;
        QTest::newRow("barvu písma") << 1 << u"<p><font color=\"#CC3300\">xyz</font></p>"_s;
    }
    void palettePick()
    {
        QFETCH(int, form);
        QFETCH(QString, text);
        test::MainWindowFixture f;
        CodeEditor* e = documentWith(f, u"<p>xyz</p>"_s, 3, 6);
        auto* picture = onPage<QLabel>(f, 1, "picPalette");
        QVERIFY(picture);
        auto* colour = f.main.findChild<QLineEdit*>(u"txtColor"_s);
        // The colour field starts as "#FFFFFF".
        QCOMPARE(colour->text(), u"#FFFFFF"_s);
        // With 11-pixel cells, the point (71, 16) falls in row 2, column 7.
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(6 * 11 + 5, 11 + 5)); // row 2, column 7
        QCOMPARE(colour->text(), u"#CC3300"_s);
        f.main.findChild<QComboBox*>(u"cboColor"_s)->setCurrentIndex(form);
        f.main.findChild<QPushButton*>(u"cmdPasteColor"_s)->click();
        // The bare colour replaces the selected "xyz", while the font form wraps it.
        QCOMPARE(e->Text(), text);
    }

    void paletteDialogAndArrows()
    {
        test::MainWindowFixture f;
        auto* picture = onPage<QLabel>(f, 1, "picPalette");
        QVERIFY(picture);
        auto* colour = f.main.findChild<QLineEdit*>(u"txtColor"_s);
        // The scripted colour answers are one pick, then a cancel.
        f.prompts.colors = {QColor(0x12, 0x34, 0x56), std::nullopt};
        QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(colour->text(), u"#123456"_s);
        QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
        // A cancelled colour choice sets black.
        QCOMPARE(colour->text(), u"#000000"_s); // cancelled: black
        auto* next = f.main.findChild<QToolButton*>(u"imgNextPal"_s);
        next->click();
        next->click();
        next->click(); // stays on 3
        // On the last palette, the point (198, 10) gives "#FCFCFC".
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(198, 10));
        QCOMPARE(colour->text(), u"#FCFCFC"_s);
    }

    void tagPage()
    {
        test::MainWindowFixture f;
        QVERIFY(QDir().mkpath(f.env.data() + u"/Tagy"_s));
        // Both tag files are copied into the data folder before the window is built.
        for (const QString& name : {u"Ceske1250.txt"_s, u"Poskozeny.txt"_s})
            QVERIFY(QFile::copy(kData + u"/tags/"_s + name, f.env.data() + u"/Tagy/"_s + name));
        // The panel reads the folder when its window is made.
        MainWindow main(f.ctx);
        main.load();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* files = onPage<QComboBox>(main, 2, "cboTagy");
        auto* tree = main.findChild<QTreeWidget*>(u"trTagy"_s);
        QVERIFY(files && tree);
        // The combo lists both files and starts on the first one, whose tags fill the tree.
        QTRY_COMPARE(files->count(), 2);
        QCOMPARE(files->currentText(), u"Ceske1250.txt"_s);
        QTRY_COMPARE(rows(tree), (QStringList{u"table"_s, u"br"_s}));

        auto* tag = main.findChild<QLabel*>(u"lblTag"_s);
        auto* description = main.findChild<QLabel*>(u"lblDescription"_s);
        // Before any click, the labels show their placeholder texts.
        QCOMPARE(tag->text(), u"Název tagu"_s);
        QCOMPARE(description->text(), u"Popisek k vybranému tagu."_s);
        tree->topLevelItem(0)->setExpanded(true);
        // Clicking an attribute under a tag shows its name and description.
        click(tree, tree->topLevelItem(0)->child(0));
        QCOMPARE(tag->text(), u"border"_s);
        QCOMPARE(description->text(), u"Šířka rámečku"_s);

        CodeEditor* e = main.pNewDocument(u"<p>abc</p>"_s, u"html"_s)->CodeMax();
        e->setSelection(0, 3, 0, 6);
        doubleClick(tree, tree->topLevelItem(0)->child(0));
        // A double click inserts the attribute with the selection as its value: border="abc".
        QCOMPARE(e->Text(), u"<p>border=\"abc\"</p>"_s);

        files->setCurrentIndex(1); // damaged at its fourth line
        // Choosing the second file fills the tree from it, here with "b" and "hr".
        QCOMPARE(rows(tree), (QStringList{u"b"_s, u"hr"_s}));
        QCOMPARE(tag->text(), u"border"_s); // the labels keep the last click
    }

    void scriptPage()
    {
        test::MainWindowFixture f;
        QVERIFY(QDir().mkpath(f.env.data()));
        // The scripts folder is linked, not copied, into the data folder.
        QVERIFY(QFile::link(kData + u"/scripts"_s, f.env.data() + u"/Scripts"_s));
        MainWindow main(f.ctx);
        main.load();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* tree = onPage<QTreeWidget>(main, 3, "trSkripty");
        QVERIFY(tree);
        // The top level holds the script languages, and their children are the scripts.
        QTRY_COMPARE(rows(tree), (QStringList{u"JavaScript"_s, u"VBScript"_s}));
        QCOMPARE(childTexts(tree->topLevelItem(0)), (QStringList{u"Alfa"_s, u"hodiny"_s}));

        CodeEditor* e = main.pNewDocument(u"<p>abc</p>"_s, u"html"_s)->CodeMax();
        e->setSelection(0, 3, 0, 6);
        Q_EMIT tree->itemDoubleClicked(tree->topLevelItem(1), 0); // a topic inserts nothing
        QCOMPARE(e->Text(), u"<p>abc</p>"_s);
        tree->topLevelItem(0)->setExpanded(true);
        doubleClick(tree, tree->topLevelItem(0)->child(1));
        // The script's text replaces the selected "abc", followed by a line break.
        QCOMPARE(e->Text(), u"<p><script>alert(1)</script>\n</p>"_s);

        // Return does what a double click does.
        e->SetText(u"x"_s);
        main.activateWindow();
        tree->setFocus();
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        // Return works only once the tree has focus, so this waits for it.
        QTRY_VERIFY(tree->hasFocus());
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(e->Text(), u"var a = 1;\nx"_s); // in the document's own line break
    }

    void pagesAreBuiltWhenShown()
    {
        test::MainWindowFixture f;
        SidePanel* panel = f.main.sidePanel();
        // The side panel builds no page before the window is drawn.
        QVERIFY(!panel->filePage()); // not before the window is drawn
        QTRY_VERIFY(panel->filePage()); // the first tab is shown
        // Only the shown tab gets its page; the palette and tag pages come later.
        QVERIFY(!panel->palettePage());
        QVERIFY(!panel->tagPage());
        f.main.findChild<QTabBar*>(u"TabStrip1"_s)->setCurrentIndex(2);
        QTRY_VERIFY(panel->tagPage());
        QVERIFY(f.main.findChild<QWidget*>(u"pPic(3)"_s)->isVisible());
    }

    void fullScreenAndPanels()
    {
        test::MainWindowFixture f;
        QAction* leftPanel = f.action("mnuViewPanelsLeftPanel");
        QAction* full = f.action("mnuViewFullScreen");
        QVERIFY(full);
        QCOMPARE(full->text(), u"Celá obrazovka"_s);
        QCOMPARE(full->shortcut(), QKeySequence(Qt::Key_F11));
        // Hiding the left panel first unchecks its menu item.
        leftPanel->trigger();
        QVERIFY(!f.main.leftPanel()->isVisible());
        QVERIFY(!leftPanel->isChecked());

        // Full screen hides the HTML toolbar area and picHolder and shows a small tool window for
        // leaving it.
        full->trigger();
        QVERIFY(!f.main.htmlToolbarArea()->isVisible());
        QVERIFY(!f.main.findChild<QWidget*>(u"picHolder"_s)->isVisible());
        auto* small = f.main.findChild<QWidget*>(u"frmCloseFullScreen"_s);
        QVERIFY(small && small->isVisible());
        QCOMPARE(small->windowTitle(), u"Celá obrazovka"_s);
        QVERIFY(small->windowFlags() & Qt::Tool);
        small->findChild<QPushButton*>(u"cmdNormal"_s)->click();
        // Leaving full screen shows the left panel, the HTML toolbar area and picHolder.
        QVERIFY(f.main.leftPanel()->isVisible());
        QVERIFY(f.main.htmlToolbarArea()->isVisible());
        QVERIFY(f.main.findChild<QWidget*>(u"picHolder"_s)->isVisible());
        // The small window is removed later, so QTRY waits for it.
        QTRY_VERIFY(!f.main.findChild<QWidget*>(u"frmCloseFullScreen"_s));
        QEvent activate(QEvent::ActivationChange);
        f.main.activateWindow();
        // The menu's check marks follow the panels once the window gets an activation change.
        QApplication::sendEvent(&f.main, &activate);
        QTRY_VERIFY(leftPanel->isChecked());
    }

    void exitInFullScreenStoresHiddenPanels()
    {
        test::MainWindowFixture f;
        f.main.findChild<QSplitter*>(u"splitMain"_s)->setSizes({300, 600});
        f.action("mnuViewFullScreen")->trigger();
        // Closing while in full screen stores the panels as hidden: ShowLevy and ShowHTML are "0".
        QVERIFY(f.main.close());
        QCOMPARE(f.settings.Read(u"Data"_s, u"ShowLevy"_s), u"0"_s);
        QCOMPARE(f.settings.Read(u"Data"_s, u"ShowHTML"_s), u"0"_s);

        test::MainWindowFixture g;
        g.main.findChild<QSplitter*>(u"splitMain"_s)->setSizes({300, 600});
        QVERIFY(g.main.close());
        // The stored width is the left panel's 300 pixels times 15: 4500.
        QCOMPARE(g.settings.Read(u"Data"_s, u"LevyWidth"_s), u"4500"_s);
        MainWindow again(g.ctx);
        again.load();
        again.show();
        // A new window loads that value and sets the left panel back to 300 pixels.
        QCOMPARE(again.leftPanel()->width(), 300);
    }
};

QTEST_MAIN(TestSidePanel)
#include "tst_side_panel.moc"

// Another program changes or removes a document's file while it is open.
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace velvane;
using test::readFile;
using test::writeFile;

namespace {

// Another program writes the file, with a time of its own.
void writeOutside(const QString& path, const QByteArray& bytes)
{
    // This writes the bytes, then sets both the access time and the modification time to a fixed
    // moment, so the file's time changes even when the bytes stay the same.
    writeFile(path, bytes);
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    // utimensat returns 0 on success; AT_FDCWD resolves a relative path against the current
    // folder.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// This adds to the shared fixture a path helper and a way to return to a document the way a user
// would.
struct Fixture : test::MainWindowFixture {
    QString path(const QString& name) const { return env.root() + QLatin1Char('/') + name; }
    // The user comes back to the document from another one.
    void comeBackTo(DocumentWindow* doc)
    {
        // A second document is opened so that the target stops being the active one.
        DocumentWindow* other = main.pNewDocument("", "html");
        QMdiArea* area = main.mdiArea();
        // The subwindow that holds doc is found by its widget and made active again, which is when
        // an outside change can be noticed.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() == doc)
                area->setActiveSubWindow(sub);
        // Events are processed before and after closing the extra document, so that the activation
        // is handled before the test checks prompts.
        QCoreApplication::processEvents();
        other->close();
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestOutsideChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unmodifiedDocumentOffersToReload_data()
    {
        // Each row gives the answer to the reload question: reload or keep.
        QTest::addColumn<bool>("reload");
        QTest::newRow("reload") << true;
        QTest::newRow("keep") << false;
    }
    void unmodifiedDocumentOffersToReload()
    {
        QFETCH(bool, reload);
        Fixture f;
        const QString path = f.path("a.htm");
        writeFile(path, "<p>mine</p>");
        DocumentWindow* doc = f.main.pOpenFile(path);
        writeOutside(path, "<p>theirs</p>");
        // One scripted answer is queued for the one question that is expected.
        f.prompts.answers = {reload ? Prompts::Answer::Yes : Prompts::Answer::No};
        f.comeBackTo(doc);
        // QTRY waits, because the question can come only after the activation events have run.
        QTRY_COMPARE(f.prompts.asked.size(), 1);
        QCOMPARE(f.prompts.asked[0].message.text,
                 QStringLiteral("Soubor %1 byl změněn jiným programem. Načíst znovu?").arg(path));
        // Yes loads the other program's bytes, No keeps the user's text; in both cases the
        // document ends up unmodified.
        QCOMPARE(doc->CodeMax()->Text(), reload ? QStringLiteral("<p>theirs</p>") : QStringLiteral("<p>mine</p>"));
        QVERIFY(!doc->isMarkedModified());

        // Asked once for one change.
        f.comeBackTo(doc);
        // The second return must not ask again, because the change was already answered once.
        QCoreApplication::processEvents();
        QCOMPARE(f.prompts.asked.size(), 1);
    }

    // Edits are not given up unasked, and Save does not write over the other
    // program's version unasked either.
    void modifiedDocumentKeepsEditsAndSaveAsks()
    {
        Fixture f;
        const QString path = f.path("a.htm");
        writeFile(path, "<p>mine</p>");
        DocumentWindow* doc = f.main.pOpenFile(path);
        doc->CodeMax()->insert("edited ");
        // QTRY waits for the edit to mark the document as modified before the outside write
        // happens.
        QTRY_VERIFY(doc->isMarkedModified());
        writeOutside(path, "<p>theirs</p>");
        f.prompts.answers = {Prompts::Answer::No};
        f.comeBackTo(doc);
        QTRY_COMPARE(f.prompts.asked.size(), 1);
        // For a modified document, the question warns that the unsaved changes would be lost;
        // answering No keeps the edits.
        QVERIFY(f.prompts.asked[0].message.text.contains(QStringLiteral("neuložené změny se ztratí")));
        QCOMPARE(doc->CodeMax()->Text(), QStringLiteral("edited <p>mine</p>"));
        QVERIFY(doc->isMarkedModified());

        f.prompts.answers = {Prompts::Answer::Cancel};
        // With Cancel on the overwrite question, the save returns 1, and both the file and the
        // modified mark stay as they were.
        QCOMPARE(f.main.pSaveDocument(), 1);
        QVERIFY(f.prompts.asked.last().message.text.contains(QStringLiteral("změněn jiným programem")));
        QCOMPARE(readFile(path), QByteArray("<p>theirs</p>"));
        QVERIFY(doc->isMarkedModified());

        f.prompts.answers = {Prompts::Answer::Ok};
        // With Ok, the save goes ahead and writes the edited text over the other program's
        // version.
        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(readFile(path), QByteArray("edited <p>mine</p>"));
        // Our own save is no outside change.
        const int asked = f.prompts.asked.size();
        doc->CodeMax()->insert("x");
        QCOMPARE(f.main.pSaveDocument(), 0);
        // After the program's own save, a further save must ask nothing; the prompt count has to
        // stay the same.
        QCOMPARE(f.prompts.asked.size(), asked);
    }

    void removedFileKeepsTheText()
    {
        Fixture f;
        const QString path = f.path("a.htm");
        writeFile(path, "<p>mine</p>");
        DocumentWindow* doc = f.main.pOpenFile(path);
        QVERIFY(QFile::remove(path));
        f.comeBackTo(doc);
        // A removed file causes no question; the document is marked modified and keeps its text.
        QTRY_VERIFY(doc->isMarkedModified());
        QVERIFY(f.prompts.asked.isEmpty());
        QCOMPARE(doc->CodeMax()->Text(), QStringLiteral("<p>mine</p>"));
        // Panel 2 mentions the removal with the word "smazán".
        QVERIFY(f.main.panelText(2).contains(QStringLiteral("smazán")));
        // Saving writes the kept text back to the removed path.
        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(readFile(path), QByteArray("<p>mine</p>"));
    }

    // A file touched, or written again with the same bytes, has not changed.
    void sameContentIsNoChange()
    {
        Fixture f;
        const QString path = f.path("a.htm");
        writeFile(path, "<p>mine</p>");
        DocumentWindow* doc = f.main.pOpenFile(path);
        // The same bytes are written with a new time, which must not count as a change.
        writeOutside(path, "<p>mine</p>");
        f.comeBackTo(doc);
        QCoreApplication::processEvents();
        doc->CodeMax()->insert("x");
        QCOMPARE(f.main.pSaveDocument(), 0);
        // Neither the return to the document nor the later save may ask anything.
        QVERIFY(f.prompts.asked.isEmpty());
    }
};

QTEST_MAIN(TestOutsideChanges)
#include "tst_outside_changes.moc"

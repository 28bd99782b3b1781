/*
 * Tests the picture dialog ("frmImage") and the hover-picture dialog ("frmImageHover") by filling
 * fields, pressing controls and checking what ok() returns. Each test opens a dialog model from a
 * fixture and scripts fields with run() or setField(). It then compares the <img> or script
 * snippet and the list of fields the dialog changed itself. PictureFixture swaps the context's
 * browse and picture-size callbacks for scripted answers and records every call, so tests can
 * check which callback ran and with what argument.
 */
#include "core/dialogs/dialog_rules.h"
#include "core/dialogs/image_dialogs.h"
#include "support/dialog_test.h"

#include <QtTest>

using namespace velvane;
using test::DialogFixture;
using test::run;
using test::snippetOf;

using Fields = QList<QPair<QString, QString>>;

namespace {

// A context whose Open dialog answers chosen (nothing: cancelled) and whose
// pictures all have the given size (invalid: unreadable).
struct PictureFixture : DialogFixture {
    std::optional<QString> chosen;
    QSize size;
    // Each filter passed to the Open dialog and each path whose size is queried is appended here
    // in call order.
    QStringList filtersAsked, sizesAsked;
    PictureFixture()
    {
        ctx.browseFile = [this](const QString& filter) {
            filtersAsked << filter;
            return chosen;
        };
        ctx.pictureSize = [this](const QString& path) -> std::optional<QSize> {
            sizesAsked << path;
            // An invalid QSize, such as a default-constructed one, makes every size query fail, as
            // an unreadable picture would.
            return size.isValid() ? std::optional<QSize>(size) : std::nullopt;
        };
    }
};

} // namespace

class TestImageDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void image_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("start");
        // With no steps the tag is a bare <img>, so the preset fields add no attributes.
        QTest::newRow("presets") << QStringList() << "<img>";
        // The map name gets a leading # unless it already starts with one: "mapa" becomes "#mapa",
        // "#m" and "##" stay as typed, and an empty name still yields "#".
        QTest::newRow("map name gains #") << QStringList{"Text8=mapa"} << "<img usemap=\"#mapa\">";
        QTest::newRow("map with #") << QStringList{"Text8=#m"} << "<img usemap=\"#m\">";
        QTest::newRow("map emptied") << QStringList{"Text8="} << "<img usemap=\"#\">";
        QTest::newRow("map ## kept") << QStringList{"Text8=##"} << "<img usemap=\"##\">";
        QTest::newRow("ismap") << QStringList{"Check1=1"} << "<img ismap>";
        // Attributes come out in a fixed order (src, align, border, alt, width, height, hspace,
        // vspace, usemap, ismap) whatever the order of the steps. The alt text keeps its quotes
        // and ampersand as typed, and a typed src keeps its backslash.
        QTest::newRow("all in order, as typed")
            << QStringList{"Check1=1", "Text8=m",  "Text7=7", "Text6=6", "Text5=5",
                           "Text4=4",  "Text3=a \"b\" & c", "Text2=2", "Combo1=left", "Text1=a\\b.gif"}
            << "<img src=\"a\\b.gif\" align=\"left\" border=\"2\" alt=\"a \"b\" & c\" width=\"4\" height=\"5\""
               " hspace=\"6\" vspace=\"7\" usemap=\"#m\" ismap>";
    }
    void image()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, start);
        DialogFixture f;
        auto m = f.open("frmImage");
        QCOMPARE(m->caption(), QStringLiteral("Obrázek"));
        run(*m, steps);
        const DialogOutcome o = m->ok();
        QCOMPARE(snippetOf(o), (request::Snippet{start, "", "", false, true}));
        // Values typed through the steps are never reported back as dialog-made field changes.
        QVERIFY(o.fields.isEmpty());
    }

    void browse_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("chosen"); // empty: cancelled
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("start");
        QTest::addColumn<Fields>("fields");
        // Browsing turns backslashes into forward slashes in Text1 and fills Text4 and Text5 with
        // the picture's pixel size.
        QTest::newRow("640 x 480, forward slashes")
            << QStringList() << QString("C:\\web\\img\\a.gif") << QSize(640, 480) << QStringList()
            << "<img src=\"C:/web/img/a.gif\" width=\"640\" height=\"480\">"
            << Fields{{"Text1", "C:/web/img/a.gif"}, {"Text4", "640"}, {"Text5", "480"}};
        // A picture whose size cannot be read clears the width and height typed before.
        QTest::newRow("unreadable picture empties the size")
            << QStringList{"Text4=1", "Text5=2"} << QString("/web/x.gif") << QSize() << QStringList()
            << "<img src=\"/web/x.gif\">" << Fields{{"Text1", "/web/x.gif"}, {"Text4", ""}, {"Text5", ""}};
        // A cancelled Open dialog asks no size and changes no field, so the typed src and width
        // stay.
        QTest::newRow("cancel changes nothing")
            << QStringList{"Text1=old", "Text4=1"} << QString() << QSize(5, 5) << QStringList()
            << "<img src=\"old\" width=\"1\">" << Fields{};
        // Text4 typed after browsing drops out of the reported fields, while Text1 and Text5 still
        // report the browsed values.
        QTest::newRow("typed over after browsing")
            << QStringList() << QString("/p/b.png") << QSize(16, 16) << QStringList{"Text4=20"}
            << "<img src=\"/p/b.png\" width=\"20\" height=\"16\">" << Fields{{"Text1", "/p/b.png"}, {"Text5", "16"}};
    }
    void browse()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, chosen);
        QFETCH(QSize, size);
        QFETCH(QStringList, after);
        PictureFixture f;
        // An empty row value leaves chosen unset, which the fixture answers as a cancelled dialog.
        if (!chosen.isEmpty())
            f.chosen = chosen;
        f.size = size;
        auto m = f.open("frmImage");
        run(*m, before);
        // This drops any changes from the before steps, so the count checked after the press
        // covers only what the press itself changed.
        m->takeOwnChanges();
        QVERIFY(m->press("Image2"));
        QCOMPARE(f.filtersAsked, QStringList{filters::imagesAlt()});
        // The size is asked only when a file was chosen, and for the path exactly as returned,
        // backslashes included.
        QCOMPARE(f.sizesAsked, chosen.isEmpty() ? QStringList() : QStringList{chosen});
        QCOMPARE(m->takeOwnChanges().size(), chosen.isEmpty() ? 0 : 3); // for the window
        run(*m, after);
        const DialogOutcome o = m->ok();
        QTEST(snippetOf(o).start, "start");
        QTEST(o.fields, "fields");
    }

    void ownOpenDialog()
    {
        PictureFixture f;
        f.chosen = "styled.gif";
        f.size = QSize(1, 2);
        auto m = f.open("frmImage");
        auto* image = dynamic_cast<ImageDialog*>(m.get());
        QVERIFY(image);
        QStringList asked;
        // A dialog-specific Open callback set here is used instead of ctx.browseFile, with the
        // same imagesAlt filter.
        image->setOpenFile([&asked](const QString& filter) -> std::optional<QString> {
            asked << filter;
            return QStringLiteral("C:\\full\\p.gif");
        });
        QVERIFY(m->press("Image2"));
        QCOMPARE(asked, QStringList{filters::imagesAlt()});
        QVERIFY(f.filtersAsked.isEmpty()); // not the path-style browse
        // The field shows the forward-slash form, while picturePath() and the size query keep the
        // path as the callback returned it.
        QCOMPARE(m->field("Text1"), QStringLiteral("C:/full/p.gif"));
        QCOMPARE(image->picturePath(), QStringLiteral("C:\\full\\p.gif"));
        QCOMPARE(f.sizesAsked, QStringList{"C:\\full\\p.gif"});
    }

    void hover_data()
    {
        QTest::addColumn<QString>("picture1");
        QTest::addColumn<QString>("picture2");
        QTest::addColumn<QString>("start");
        // Both fields go into a fixed script with CRLF line ends: Text2 becomes Image02 and Text1
        // the src of img00, with backslashes turned into forward slashes.
        QTest::newRow("empty") << "" << ""
                               << "<script language=\"JavaScript\">\r\n"
                                  "Image02='';\r\n"
                                  "</script>\r\n"
                                  "<a onMouseOver=\"{Image01=img00.src; img00.src=Image02}\" onMouseOut=\"img00.src=Image01\">\r\n"
                                  "<img name=\"img00\" src=\"\" onLoad=\"Temp=new Image(0,0); Temp.src=Image02\"></a>";
        QTest::newRow("paths with forward slashes") << "img\\a.gif" << "C:\\img\\b.gif"
                               << "<script language=\"JavaScript\">\r\n"
                                  "Image02='C:/img/b.gif';\r\n"
                                  "</script>\r\n"
                                  "<a onMouseOver=\"{Image01=img00.src; img00.src=Image02}\" onMouseOut=\"img00.src=Image01\">\r\n"
                                  "<img name=\"img00\" src=\"img/a.gif\" onLoad=\"Temp=new Image(0,0); Temp.src=Image02\"></a>";
    }
    void hover()
    {
        QFETCH(QString, picture1);
        QFETCH(QString, picture2);
        QFETCH(QString, start);
        DialogFixture f;
        auto m = f.open("frmImageHover");
        QCOMPARE(m->caption(), QStringLiteral("Změna obrázku při najetí"));
        m->setField("Text1", picture1);
        m->setField("Text2", picture2);
        QCOMPARE(snippetOf(m->ok()), (request::Snippet{start, "", "", false, true}));
        QCOMPARE(snippetOf(m->ok()).start, start); // a second insertion repeats the same names
    }

    void hoverBrowseIcons()
    {
        PictureFixture f;
        f.chosen = "pics/over.gif";
        auto m = f.open("frmImageHover");
        // Pressing the Text2 field itself browses with the plain images filter, not imagesAlt. It
        // fills only that field and asks no picture size.
        QVERIFY(m->press("Text2"));
        QCOMPARE(f.filtersAsked, QStringList{filters::images()});
        QCOMPARE(m->field("Text2"), QStringLiteral("pics/over.gif"));
        QVERIFY(f.sizesAsked.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImageDialogs)
#include "tst_image_dialogs.moc"

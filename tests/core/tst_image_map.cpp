/*
 * Tests the image-map tool at two levels: the pure twip geometry of one drawn area, and the dialog
 * that builds <map> text from it. ImageMapGeometry is driven directly through press/move/release
 * calls for drawing, moving and handle resizing. layoutScrollBars() is checked against fixed frame
 * and picture sizes. The Map helper wraps the dialog with a temporary settings file, a stub
 * picture-size callback and ScriptedPrompts. Its tests queue prompt answers before each press,
 * then follow the dialog's required order: open a picture, draw an area, add it with a link, and
 * finally ok() or close.
 */
#include "core/app/prompts.h"
#include "core/app/settings_store.h"
#include "core/dialogs/dialog_rules.h"
#include "core/tools/image_map_dialog.h"
#include "support/dialog_test.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velvane;

namespace {

using Values = ImageMapGeometry::Values;

// Converts pixels to twips. In the data below 10 px becomes 150 twips, so every expected twip
// value is the pixel value times 15.
QPoint tw(int x, int y)
{
    return QPoint(x, y) * kTwipsPerPixel;
}

// A picture of 200 x 100 pixels with an area drawn from (x, y) to (x2, y2) pixels.
ImageMapGeometry drawn(int x, int y, int x2, int y2, QSize picture = QSize(200, 100))
{
    // Passing true to moveSurface marks the left button as held. drawingRules shows that a move
    // without it draws nothing.
    ImageMapGeometry g;
    g.setImageSize(picture * kTwipsPerPixel);
    g.pressSurface(tw(x, y));
    g.moveSurface(tw(x2, y2), true);
    g.releaseSurface();
    return g;
}

// Values holds the x, y, w, h and r fields as pixel strings, in that order.
Values shows(const char* x, const char* y, const char* w, const char* h, const char* r)
{
    return Values{x, y, w, h, r};
}

// The image map over a picture of 200 x 100 pixels, with scripted prompts.
struct Map {
    // The settings file lives in a temporary directory, so values written by one test are gone
    // when its Map is destroyed.
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("velvane.conf")};
    ScriptedPrompts prompts;
    test::DialogFixture fixture;
    std::unique_ptr<DialogModel> model;
    explicit Map(QSize picture = QSize(200, 100))
    {
        fixture.ctx.settings = &settings;
        // Paths ending in broken.png read as unreadable pictures; every other path has the given
        // pixel size.
        fixture.ctx.pictureSize = [picture](const QString& path) -> std::optional<QSize> {
            if (path.endsWith("broken.png"))
                return std::nullopt;
            return picture;
        };
        model = fixture.open("frmImageMap");
        // The scripted prompts are installed before any press, because opening, adding, editing
        // and closing all ask through them.
        map().setPrompts(&prompts);
    }
    ImageMapDialog& map() { return static_cast<ImageMapDialog&>(*model); }
    void open(const QString& path)
    {
        // The file answer is queued before the press, because the dialog consumes it from the
        // queue during cmdOpenImage.
        prompts.files << Prompts::FileAnswer{path};
        QVERIFY(model->press("cmdOpenImage"));
    }
    void draw(QPoint from, QPoint to)
    {
        // This is a full left-button drag on the picture in pixel coordinates, from press through
        // move to release.
        map().pictureMouse(ImageMapDialog::Mouse::Press, from, true);
        map().pictureMouse(ImageMapDialog::Mouse::Move, to, true);
        map().pictureMouse(ImageMapDialog::Mouse::Release, to, true);
    }
    void add(const QString& link)
    {
        // cmdAdd asks for the link through the same file prompt, so the link is queued as a file
        // answer.
        prompts.files << Prompts::FileAnswer{link};
        QVERIFY(model->press("cmdAdd"));
    }
    QString inserted()
    {
        return test::snippetOf(model->ok()).start;
    }
};

} // namespace

class TestImageMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawing_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QRect>("area");

        // Pixels (10,20) to (110,70) give left 150, top 300, width 100×15 = 1500 and height 50×15
        // = 750 twips.
        QTest::newRow("down and right") << QPoint(10, 20) << QPoint(110, 70) << true << QRect(150, 300, 1500, 750);
        // A click without moving still shows an area, with zero width and height.
        QTest::newRow("no size") << QPoint(10, 20) << QPoint(10, 20) << true << QRect(150, 300, 0, 0);
        // Dragging left of or above the start point shows nothing, though drawing still counts as
        // done after the release.
        QTest::newRow("left of the start") << QPoint(10, 20) << QPoint(5, 70) << false << QRect();
        QTest::newRow("above the start") << QPoint(10, 20) << QPoint(50, 19) << false << QRect();
        // The drawn area is not clipped to the picture: 110 px by 80 px from (150,50) gives 1650
        // by 1200 twips.
        QTest::newRow("beyond the picture") << QPoint(150, 50) << QPoint(260, 130) << true
                                            << QRect(2250, 750, 1650, 1200);
    }
    void drawing()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, shown);
        QFETCH(QRect, area);
        const ImageMapGeometry g = drawn(from.x(), from.y(), to.x(), to.y());
        QCOMPARE(g.isShown(), shown);
        // drawingDone() is true after every release here, whether or not an area became visible.
        QVERIFY(g.drawingDone());
        if (shown)
            QCOMPARE(g.area(), area);
    }

    void drawingRules()
    {
        ImageMapGeometry g = drawn(10, 20, 110, 70);
        // A finished area is not replaced by a new press.
        g.pressSurface(tw(5, 5));
        g.moveSurface(tw(50, 50), true);
        g.releaseSurface();
        QCOMPARE(g.area(), QRect(150, 300, 1500, 750));
        // Only the left button draws.
        g.resetArea();
        QVERIFY(!g.isShown() && !g.drawingDone());
        g.pressSurface(tw(5, 5));
        g.moveSurface(tw(50, 50), false);
        QVERIFY(!g.isShown());
        g.moveSurface(tw(50, 50), true);
        QVERIFY(g.isShown());
        QVERIFY(!g.drawingDone());
        g.releaseSurface();
        // A click without moving leaves room for the next press.
        g.resetArea();
        g.pressSurface(tw(1, 1));
        g.releaseSurface();
        g.pressSurface(tw(2, 2));
        g.moveSurface(tw(3, 4), true);
        // The second press at (2,2) px starts at 30,30 twips; the move to (3,4) gives a size of
        // 1×15 by 2×15.
        QCOMPARE(g.area(), QRect(30, 30, 15, 30));
    }

    void values_data()
    {
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<Values>("expected");
        // r is half the width: 100 px gives 50, while the height of 50 plays no part.
        QTest::newRow("rectangle") << QRect(10, 20, 100, 50) << shows("10", "20", "100", "50", "50");
        // Half the width is rounded to even: 5 → 2.5 → 2, 3 → 1.5 → 2, and a width of 1 → 0.5 → 0
        // whatever the height.
        QTest::newRow("radius half rounds down to even") << QRect(0, 0, 5, 5) << shows("0", "0", "5", "5", "2");
        QTest::newRow("radius half rounds up to even") << QRect(0, 0, 3, 3) << shows("0", "0", "3", "3", "2");
        QTest::newRow("radius of one pixel") << QRect(7, 8, 1, 9) << shows("7", "8", "1", "9", "0");
    }
    void values()
    {
        QFETCH(QRect, pixels);
        QFETCH(Values, expected);
        const ImageMapGeometry g =
            drawn(pixels.x(), pixels.y(), pixels.x() + pixels.width(), pixels.y() + pixels.height());
        QCOMPARE(g.values(), expected);
        ImageMapGeometry none;
        // Geometry with no area reports default-constructed Values.
        QCOMPARE(none.values(), Values{});
    }

    void handlesArePlaced()
    {
        const ImageMapGeometry g = drawn(10, 20, 110, 70); // L 150, T 300, W 1500, H 750
        // Handles are 105-twip squares. The right handle is centred on the right edge's midpoint
        // (1657.5, 675), the bottom one on the bottom edge's midpoint (900, 1057.5), and the
        // corner one on (1657.5, 1057.5).
        QCOMPARE(g.handleRect(AreaHandle::Right), QRectF(1605, 622.5, 105, 105));
        QCOMPARE(g.handleRect(AreaHandle::Bottom), QRectF(847.5, 1005, 105, 105));
        QCOMPARE(g.handleRect(AreaHandle::Corner), QRectF(1605, 1005, 105, 105));
        QVERIFY(g.handleVisible(AreaHandle::Right) && g.handleVisible(AreaHandle::Bottom));
        ImageMapGeometry circle = g;
        // setKind returns true because an area is shown. A circle keeps only the corner handle and
        // takes half the 100 px width as its radius.
        QVERIFY(circle.setKind(AreaKind::Circle));
        QVERIFY(!circle.handleVisible(AreaHandle::Right) && !circle.handleVisible(AreaHandle::Bottom));
        QVERIFY(circle.handleVisible(AreaHandle::Corner));
        QCOMPARE(circle.values().r, QStringLiteral("50"));
        // The kind menu acts only on a shown area; the kind carries over.
        circle.resetArea();
        QVERIFY(!circle.setKind(AreaKind::Rectangle));
        QCOMPARE(circle.kind(), AreaKind::Circle);
    }

    void moving_data()
    {
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QPoint>("topLeft");

        // The grab starts at (60,45) px inside the 100×50 area at (10,20) and moves by the given
        // offset. The expected top-left is clamped inside the 200×100 picture.
        QTest::newRow("inside") << QPoint(5, 7) << QPoint(15, 27);
        QTest::newRow("past the left edge") << QPoint(-50, 0) << QPoint(0, 20);
        QTest::newRow("past the top edge") << QPoint(0, -50) << QPoint(10, 0);
        // On the right the area stops flush: 200 - 100 = 100. Overshooting the bottom leaves it at
        // 48 rather than 50, yet moving exactly to 50 is accepted.
        QTest::newRow("past the right edge: flush") << QPoint(500, 0) << QPoint(100, 20);
        QTest::newRow("past the bottom: 2 pixels above") << QPoint(0, 500) << QPoint(10, 48);
        QTest::newRow("exactly at the bottom") << QPoint(0, 30) << QPoint(10, 50);
    }
    void moving()
    {
        QFETCH(QPoint, by);
        QFETCH(QPoint, topLeft);
        ImageMapGeometry g = drawn(10, 20, 110, 70); // 100 x 50 on 200 x 100
        g.pressArea(tw(60, 45));
        g.moveArea(tw(60, 45) + tw(by.x(), by.y()));
        g.releaseArea(tw(60, 45) + tw(by.x(), by.y()), true);
        // Moving never changes the size, which stays 1500 by 750 twips.
        QCOMPARE(g.area(), QRect(topLeft * kTwipsPerPixel, QSize(1500, 750)));
    }

    void resizing_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<bool>("circle");
        QTest::addColumn<QList<QPoint>>("moves"); // pixels from the grab point, one event each
        QTest::addColumn<QRect>("pixels");

        const int right = int(AreaHandle::Right), bottom = int(AreaHandle::Bottom), corner = int(AreaHandle::Corner);
        // The right handle ignores vertical movement, so the 9 px in y has no effect and only the
        // width grows by 20.
        QTest::newRow("right grows") << right << false << QList<QPoint>{{20, 9}} << QRect(10, 20, 120, 50);
        QTest::newRow("right shrinks") << right << false << QList<QPoint>{{-40, 0}} << QRect(10, 20, 60, 50);
        // A move that would make the width negative (100 - 150) is ignored, and the width stays
        // 100.
        QTest::newRow("right: no negative width") << right << false << QList<QPoint>{{-150, 0}}
                                                  << QRect(10, 20, 100, 50);
        // The first move to width 4 is accepted. Once the width is below six pixels, the next
        // shrink to 1 is refused.
        QTest::newRow("right: shrinks no more below six pixels")
            << right << false << QList<QPoint>{{-96, 0}, {-99, 0}} << QRect(10, 20, 4, 50);
        // After the width reaches 187 (right edge 197), a move to width 190 (right edge 200) is
        // refused, yet the next row shows that shrinking still works from there.
        QTest::newRow("right: grows no more past the edge")
            << right << false << QList<QPoint>{{87, 0}, {90, 0}} << QRect(10, 20, 187, 50);
        QTest::newRow("right: past the edge it still shrinks")
            << right << false << QList<QPoint>{{87, 0}, {70, 0}} << QRect(10, 20, 170, 50);
        QTest::newRow("bottom grows") << bottom << false << QList<QPoint>{{9, 10}} << QRect(10, 20, 100, 60);
        QTest::newRow("bottom: grows no more past the edge")
            << bottom << false << QList<QPoint>{{0, 30}, {0, 40}} << QRect(10, 20, 100, 80);
        // Height 50 shrinks to 3, and the further shrink to 1 is refused.
        QTest::newRow("bottom: shrinks no more") << bottom << false << QList<QPoint>{{0, -47}, {0, -49}}
                                                 << QRect(10, 20, 100, 3);
        // The corner moves both edges at once: width 100 + 10 and height 50 - 20.
        QTest::newRow("corner both ways") << corner << false << QList<QPoint>{{10, -20}} << QRect(10, 20, 110, 30);
        // Reaching the bottom edge (height 80) blocks the second move entirely, so the width stays
        // 100 even though its own 10 px would fit.
        QTest::newRow("corner: either edge stops growth")
            << corner << false << QList<QPoint>{{0, 30}, {10, 40}} << QRect(10, 20, 100, 80);
        // For a circle the corner sets the height equal to the new width, 100 - 40 = 60, ignoring
        // the 10 px down.
        QTest::newRow("corner of a circle: height follows width")
            << corner << true << QList<QPoint>{{-40, 10}} << QRect(10, 20, 60, 60);
    }
    void resizing()
    {
        QFETCH(int, handle);
        QFETCH(bool, circle);
        QFETCH(QList<QPoint>, moves);
        QFETCH(QRect, pixels);
        ImageMapGeometry g = drawn(10, 20, 110, 70);
        if (circle)
            g.setKind(AreaKind::Circle);
        const auto h = AreaHandle(handle);
        // Moves are offsets from the handle's centre, which is in twips. The press and the moves
        // are given in twips while the data is in pixels.
        const QPoint grab = g.handleRect(h).center().toPoint();
        g.pressHandle(h, grab);
        for (const QPoint& m : moves)
            g.moveHandle(h, grab + m * kTwipsPerPixel);
        QCOMPARE(g.area(), QRect(pixels.topLeft() * kTwipsPerPixel, pixels.size() * kTwipsPerPixel));
    }

    void releasingTheRightHandleFitsThePicture()
    {
        ImageMapGeometry g = drawn(10, 20, 110, 70);
        const QPoint grab = g.handleRect(AreaHandle::Right).center().toPoint();
        g.pressHandle(AreaHandle::Right, grab);
        g.moveHandle(AreaHandle::Right, grab + tw(97, 0)); // 197 wide, more than 200 - 4
        g.releaseHandle(AreaHandle::Right);
        // Releasing a handle that leaves the area wider than 196 px snaps it to left 2 px (30
        // twips) and width 196 px (3000 - 60 = 2940 twips).
        QCOMPARE(g.area(), QRect(30, 300, 3000 - 60, 750));
        // A narrower one stays as it is.
        ImageMapGeometry narrow = drawn(10, 20, 110, 70);
        // The grab point taken from g also fits here, because both areas were drawn the same way.
        narrow.pressHandle(AreaHandle::Right, grab);
        narrow.moveHandle(AreaHandle::Right, grab + tw(80, 0));
        narrow.releaseHandle(AreaHandle::Right);
        QCOMPARE(narrow.area(), QRect(150, 300, 2700, 750));
    }

    void scrollBars_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<ScrollLayout>("expected");

        const QSize frame(6000, 4500);
        ScrollLayout none;
        // With no bars, the bar positions are fixed by the frame: 4500 - 300 for the horizontal
        // bar's top and 6000 - 300 for the vertical bar's left.
        none.horizontalTop = 4200;
        none.verticalLeft = 5700;
        none.corner = QPoint(5715, 4230);
        QTest::newRow("no picture") << frame << QSize() << none;
        // A picture up to 300 twips larger than the frame in each direction still gets no scroll
        // bars.
        QTest::newRow("within 300 twips") << frame << QSize(6300, 4800) << none;

        ScrollLayout wide = none;
        wide.horizontal = true;
        wide.horizontalLength = 6000;
        // Max is the overflow, 7500 - 6000 = 1500. The data match small = max/25 = 60 and large =
        // max/10 = 150.
        wide.horizontalMax = 1500;
        wide.horizontalSmall = 60;
        wide.horizontalLarge = 150;
        QTest::newRow("wider") << frame << QSize(7500, 3000) << wide;

        ScrollLayout tall = none;
        tall.vertical = true;
        tall.verticalLength = 4485;
        // Overflow 5513 - 4500 = 1013. Small 1013/25 = 40.52 rounds to 41, and large 101.3 rounds
        // to 101.
        tall.verticalMax = 1013;
        tall.verticalSmall = 41;   // 40.52
        tall.verticalLarge = 101;  // 101.3
        QTest::newRow("taller") << frame << QSize(300, 5513) << tall;

        ScrollLayout both = none;
        both.horizontal = both.vertical = true;
        both.horizontalLength = 5730;
        both.verticalLength = 4230;
        // With both bars each length is 270 twips shorter and each max gains 300, e.g. 10000 -
        // 6000 + 300 = 4300, with small 4300/25 = 172 and large 430.
        both.horizontalMax = 4000 + 300;
        both.horizontalSmall = 172;
        both.horizontalLarge = 430;
        both.verticalMax = 625 + 300;
        both.verticalSmall = 37;
        both.verticalLarge = 92; // 92.5 to the even neighbour
        QTest::newRow("both") << frame << QSize(10000, 5125) << both;
    }
    void scrollBars()
    {
        QFETCH(QSize, frame);
        QFETCH(QSize, image);
        QFETCH(ScrollLayout, expected);
        QCOMPARE(layoutScrollBars(frame, image), expected);
    }

    void entries_data()
    {
        QTest::addColumn<QStringList>("kinds"); // "press:mnuRect" or "press:mnuCirc" after drawing
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<QString>("entry");

        // Rectangle coords are left, top, right, bottom in pixels: 10, 20, 10 + 100, 20 + 50.
        QTest::newRow("rectangle") << QStringList{} << QRect(10, 20, 100, 50)
                                   << "<area shape=\"rect\" coords=\"10,20,110,70\" href=\"a.htm\">";
        // Circle coords are left + r, top + r and r, with r half the width: 10 + 50, 10 + 50, 50.
        QTest::newRow("circle") << QStringList{"press:mnuCirc"} << QRect(10, 10, 100, 40)
                                << "<area shape=\"circle\" coords=\"60,60,50\" href=\"a.htm\">";
        // Switching back to a rectangle gives the original 3×4 area, height included.
        QTest::newRow("circle back to rectangle") << QStringList{"press:mnuCirc", "press:mnuRect"}
                                                  << QRect(0, 0, 3, 4)
                                                  << "<area shape=\"rect\" coords=\"0,0,3,4\" href=\"a.htm\">";
        // r = 5/2 rounds to 2, so the centre is 1 + 2, 2 + 2.
        QTest::newRow("radius rounded") << QStringList{"press:mnuCirc"} << QRect(1, 2, 5, 5)
                                        << "<area shape=\"circle\" coords=\"3,4,2\" href=\"a.htm\">";
    }
    void entries()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QRect, pixels);
        QFETCH(QString, entry);
        Map m;
        m.open("/pics/map.png");
        m.draw(pixels.topLeft(), pixels.topLeft() + QPoint(pixels.width(), pixels.height()));
        // The kind is pressed after drawing and before adding, since the kind menu acts only on a
        // shown area.
        test::run(*m.model, kinds);
        m.add("a.htm");
        QCOMPARE(m.map().entries(), QStringList{entry});
        // Added: the area is gone, the fields are back at 0.
        QVERIFY(!m.map().geometry().isShown());
        QCOMPARE(m.model->field("txtX"), QStringLiteral("0"));
        QCOMPARE(m.model->field("txtR"), QStringLiteral("0"));
    }

    void openingAPicture()
    {
        Map m;
        QCOMPARE(m.model->caption(), QStringLiteral("Klikací mapa"));
        m.prompts.files << std::nullopt; // cancelled
        QVERIFY(m.model->press("cmdOpenImage"));
        // A cancelled Open prompt changes nothing. The prompt uses the imagesAlt filter.
        QCOMPARE(m.prompts.asked.last().file.filter, filters::imagesAlt());
        m.open("/pics/broken.png"); // unreadable: nothing changes, no message
        QCOMPARE(m.model->caption(), QStringLiteral("Klikací mapa"));
        QVERIFY(m.map().imagePath().isEmpty());
        QVERIFY(m.prompts.messageTexts().isEmpty());
        m.open("/pics/map.png");
        QCOMPARE(m.model->caption(), QStringLiteral("Klikací mapa - /pics/map.png"));
        QCOMPARE(m.map().imagePath(), QStringLiteral("/pics/map.png"));
        // The picture size is stored in twips: 200×15 by 100×15.
        QCOMPARE(m.map().geometry().imageSize(), QSize(3000, 1500));
        // A new picture throws the drawn area away.
        m.draw({1, 1}, {5, 5});
        m.open("/pics/map.png");
        QVERIFY(!m.map().geometry().isShown());
    }

    void pathSetting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("customPath");
        QTest::addColumn<QString>("expected");
        // Without a Path setting, both the img src and the area href use the full chosen paths.
        QTest::newRow("default: the full path") << QString() << QString()
                                                << "<img src=\"/web/img/map.png\" border=\"0\" usemap=\"#ImageMap1\">\r\n"
                                                   "<map name=\"ImageMap1\">\r\n"
                                                   "    <area shape=\"rect\" coords=\"1,1,5,5\" href=\"/web/a.htm\">\r\n"
                                                   "</map>";
        // With Path set to FileTitle, both src and href become CustomPath followed by the file
        // name.
        QTest::newRow("FileTitle: the custom path and the name")
            << "FileTitle" << "obrazky/"
            << "<img src=\"obrazky/map.png\" border=\"0\" usemap=\"#ImageMap1\">\r\n<map name=\"ImageMap1\">\r\n"
               "    <area shape=\"rect\" coords=\"1,1,5,5\" href=\"obrazky/a.htm\">\r\n</map>";
    }
    void pathSetting()
    {
        QFETCH(QString, path);
        QFETCH(QString, customPath);
        QFETCH(QString, expected);
        Map m;
        // Path is written only for rows that give one, so the default row leaves it unset.
        if (!path.isEmpty())
            m.settings.Write("Data", "Path", path);
        m.settings.Write("Data", "CustomPath", customPath);
        m.open("/web/img/map.png");
        m.draw({1, 1}, {5, 5});
        m.add("/web/a.htm");
        QCOMPARE(m.inserted(), expected);
    }

    void otherPathSettingTakesNoPath()
    {
        Map m;
        // Any other Path value stores no image path, though the caption still shows the opened
        // file.
        m.settings.Write("Data", "Path", "Nic");
        m.open("/web/img/map.png");
        QCOMPARE(m.model->caption(), QStringLiteral("Klikací mapa - /web/img/map.png"));
        QVERIFY(m.map().imagePath().isEmpty());
        m.draw({1, 1}, {5, 5});
        QVERIFY(m.model->press("cmdAdd"));
        // Without a stored path, adding refuses as if no picture were open.
        QCOMPARE(m.prompts.messageTexts(), QStringList{"Musíte zvolit obrázek !"});
    }

    void addRefuses()
    {
        Map m;
        QVERIFY(m.model->press("cmdAdd"));
        // Adding checks the picture first, with a Warning, and then the drawn area.
        QCOMPARE(m.prompts.asked.last().message.text, QStringLiteral("Musíte zvolit obrázek !"));
        QCOMPARE(m.prompts.asked.last().message.icon, Prompts::Icon::Warning);
        m.open("/pics/map.png");
        QVERIFY(m.model->press("cmdAdd"));
        QCOMPARE(m.prompts.asked.last().message.text, QStringLiteral("Musíte mít vybranou oblast!"));
        QCOMPARE(m.prompts.asked.last().message.icon, Prompts::Icon::Warning);
        // A cancelled link dialog leaves the area and adds nothing.
        m.draw({1, 1}, {5, 5});
        m.prompts.files << std::nullopt;
        QVERIFY(m.model->press("cmdAdd"));
        // The link is chosen through a file prompt with this HTML filter. Cancelling it keeps the
        // area and adds nothing.
        QCOMPARE(m.prompts.asked.last().file.filter,
                 QStringLiteral("HTML (*.htm; *.html)|*.htm;*.html|Všechny soubory|*.*"));
        QVERIFY(m.map().geometry().isShown());
        QVERIFY(m.map().entries().isEmpty());
        // txtW shows the area width in pixels, 5 - 1 = 4.
        QCOMPARE(m.model->field("txtW"), QStringLiteral("4"));
        // Smazat oblast throws it away.
        QVERIFY(m.model->press("cmdRemoveArea"));
        QVERIFY(!m.map().geometry().isShown());
        QCOMPARE(m.model->field("txtW"), QStringLiteral("0"));
    }

    void okWritesTheMap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("areas");
        QTest::addColumn<QString>("text");
        QTest::newRow("no entries, no name")
            << QString() << 0
            << "<img src=\"/p/m.png\" border=\"0\" usemap=\"#ImageMap1\">\r\n<map name=\"ImageMap1\">\r\n\r\n</map>";
        QTest::newRow("two entries") << "nav" << 2
                                     << "<img src=\"/p/m.png\" border=\"0\" usemap=\"#nav\">\r\n<map name=\"nav\">\r\n"
                                        "    <area shape=\"rect\" coords=\"1,1,5,5\" href=\"a1.htm\">\r\n"
                                        "    <area shape=\"rect\" coords=\"1,1,5,5\" href=\"a2.htm\">\r\n</map>";
    }
    void okWritesTheMap()
    {
        QFETCH(QString, name);
        QFETCH(int, areas);
        QFETCH(QString, text);
        Map m;
        m.open("/p/m.png");
        for (int i = 1; i <= areas; ++i) {
            m.draw({1, 1}, {5, 5});
            m.add(QStringLiteral("a%1.htm").arg(i));
        }
        m.model->setField("txtName", name);
        const DialogOutcome out = m.model->ok();
        // A successful ok() closes the dialog, inserts the map text and marks closing as
        // confirmed, so no close question follows.
        QVERIFY(out.closes);
        QCOMPARE(out.request, Request(request::Snippet{text, QString(), QString(), false, false}));
        QVERIFY(m.map().closingConfirmed());
        if (name.isEmpty()) {
            // An empty name is replaced by ImageMap1, written back to txtName and reported as the
            // only changed field.
            QCOMPARE(m.model->field("txtName"), QStringLiteral("ImageMap1"));
            QCOMPARE(out.fields, (QList<QPair<QString, QString>>{{"txtName", "ImageMap1"}}));
        } else {
            QVERIFY(out.fields.isEmpty());
        }
    }

    void okReportsTheShownValues()
    {
        Map m;
        m.open("/p/m.png");
        m.draw({10, 20}, {110, 70});
        m.model->press("mnuCirc");
        // With a circle shown, ok() reports txtX, txtY and txtR before txtName.
        QCOMPARE(m.model->ok().fields,
                 (QList<QPair<QString, QString>>{{"txtX", "10"}, {"txtY", "20"}, {"txtR", "50"}, {"txtName", "ImageMap1"}}));
    }

    void okWithoutPictureRefuses()
    {
        Map m;
        const DialogOutcome out = m.model->ok();
        // Without a picture ok() refuses with a Critical icon and stays open, where cmdAdd used a
        // Warning.
        QVERIFY(!out.closes);
        const auto* refusal = std::get_if<request::Refusal>(&out.request);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, QStringLiteral("Musíte zvolit obrázek !"));
        QCOMPARE(refusal->icon, Prompts::Icon::Critical);
        QVERIFY(!m.map().closingConfirmed());
    }

    void editAndDeleteEntries()
    {
        Map m;
        m.open("/p/m.png");
        for (const char* link : {"a.htm", "b.htm", "c.htm"}) {
            m.draw({1, 1}, {5, 5});
            m.add(link);
        }
        const QStringList added = m.map().entries();
        // With no row selected, cmdEdit shows no input box.
        QVERIFY(m.model->press("cmdEdit")); // none selected: no box
        QVERIFY(m.prompts.asked.last().kind != ScriptedPrompts::Asked::InputBox);

        QVERIFY(m.model->selectRow("List1", 1));
        // The input box's answer is queued before the press that consumes it.
        m.prompts.inputs << QStringLiteral("<area nohref>");
        QVERIFY(m.model->press("cmdEdit"));
        QCOMPARE(m.prompts.asked.last().text, QStringLiteral("Upravit oblast :"));
        QCOMPARE(m.prompts.asked.last().message.title, QStringLiteral("Upravit oblast"));
        // The box is opened with the selected entry's current text.
        QCOMPARE(m.prompts.asked.last().message.text, added[1]);
        QCOMPARE(m.map().entries(), (QStringList{added[0], "<area nohref>", added[2]}));
        // Each press takes one answer: an empty string first, then a cancel, and neither changes
        // the entry.
        m.prompts.inputs << QString() << std::nullopt; // empty and Cancel change nothing
        QVERIFY(m.model->press("cmdEdit"));
        QVERIFY(m.model->press("cmdEdit"));
        QCOMPARE(m.map().entries(), (QStringList{added[0], "<area nohref>", added[2]}));

        // Delete removes the selected entry, not the first.
        QVERIFY(m.model->press("cmdRemove"));
        QCOMPARE(m.map().entries(), (QStringList{added[0], added[2]}));
        // Removing clears the selection, so this second press removes nothing.
        QVERIFY(m.model->press("cmdRemove")); // none selected now
        QCOMPARE(m.map().entries().size(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(m.model->isEnabled("cmdRemove"));
            QVERIFY(m.model->selectRow("List1", 0));
            QVERIFY(m.model->press("cmdRemove"));
        }
        QVERIFY(m.map().entries().isEmpty());
        // cmdRemove is enabled only while the list holds an entry.
        QVERIFY(!m.model->isEnabled("cmdRemove"));
        m.draw({1, 1}, {5, 5});
        m.add("d.htm");
        QVERIFY(m.model->isEnabled("cmdRemove"));
    }

    void closing()
    {
        Map m;
        // With no picture the close box does not ask; Storno always does.
        QVERIFY(m.map().mayClose());
        QVERIFY(m.prompts.asked.isEmpty());
        // The scripted prompt with no queued answer answers No, so cancel() returns false.
        QVERIFY(!m.map().cancel()); // unanswered: No
        const Prompts::Message asked = m.prompts.asked.last().message;
        QCOMPARE(asked.text, QStringLiteral("Opravdu chcete ukončit pomocníka pro tvorbu klikací mapy ?"));
        QCOMPARE(asked.icon, Prompts::Icon::Information);
        QCOMPARE(asked.buttons, Prompts::Buttons::YesNo);
        QCOMPARE(asked.defaultButton, 1);
        m.open("/p/m.png");
        // Answers are consumed in order: the first mayClose gets No and the second gets Yes.
        m.prompts.answers << Prompts::Answer::No << Prompts::Answer::Yes;
        QVERIFY(!m.map().mayClose());
        QVERIFY(m.map().mayClose());
        QVERIFY(m.map().closingConfirmed());
        QVERIFY(m.map().mayClose()); // confirmed: no more questions
        // Three questions in all: the one from cancel() and the two from mayClose() before the
        // confirmation.
        QCOMPARE(m.prompts.messageTexts().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestImageMap)
#include "tst_image_map.moc"

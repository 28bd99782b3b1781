/*
 * Checks the lazy icons. An icon made from a path must report its size and existence and draw the
 * same pixels as a plain QIcon of that path. An icon made by a factory must call the factory once,
 * and only when it is first drawn. LazyIconStyle must hand back the same icon for repeated
 * standard-icon requests. Drawn icons must also outlive the process in a cache file:
 * keptBetweenRuns starts this same binary again, running only drawInChild, and passes the picture
 * path, cache folder and expected outcome through environment variables.
 */
#include "ui/app/lazy_icon.h"
#include "ui/app/lazy_icon_style.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QStyleOption>
#include <QtTest>

using namespace velvane;

class TestLazyIcons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawsLikeTheFileItNames()
    {
        const QString path = QStringLiteral(":/icons/html/t0_hr.svg");
        const QImage wanted = QIcon(path).pixmap(QSize(20, 20)).toImage();
        // A picture of ours: its size and existence are known without it.
        const QIcon scalable = lazyIcon(path);
        QVERIFY(!scalable.isNull());
        // Asked for 20x20, the SVG-backed icon gives exactly 20x20, with no scaling down to a
        // smaller native size.
        QCOMPARE(scalable.actualSize(QSize(20, 20)), QSize(20, 20));
        QCOMPARE(scalable.pixmap(QSize(20, 20)).toImage(), wanted);
        // The Disabled mode must also produce a pixmap, not only the Normal mode the comparison
        // above uses.
        QVERIFY(!scalable.pixmap(QSize(20, 20), QIcon::Disabled).isNull());
        // A made icon is made once, when first needed.
        int made = 0;
        const QIcon lazy = lazyIcon([&] {
            ++made;
            return QIcon(path);
        });
        // Building the icon alone must not run the factory; the counter only moves once something
        // is drawn.
        QCOMPARE(made, 0);
        QCOMPARE(lazy.pixmap(QSize(20, 20)).toImage(), wanted);
        QVERIFY(!lazy.isNull());
        lazy.pixmap(QSize(32, 32));
        // Drawing at a second size, 32x32 after 20x20, reuses the icon made the first time, so the
        // count stays at 1.
        QCOMPARE(made, 1);
        // A factory that yields a null icon makes the lazy icon report null as well.
        QVERIFY(lazyIcon([] { return QIcon(); }).isNull());
    }

    void styleIcons()
    {
        LazyIconStyle style;
        for (const QStyle::StandardPixmap icon :
             {QStyle::SP_TitleBarCloseButton, QStyle::SP_TabCloseButton, QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_TitleBarNormalButton, QStyle::SP_DialogOkButton}) {
            const QIcon first = style.standardIcon(icon);
            // Equal cache keys show that the second request returned the very icon made by the
            // first, not a new one.
            QCOMPARE(style.standardIcon(icon).cacheKey(), first.cacheKey()); // made once
            QVERIFY2(!first.pixmap(QSize(16, 16)).isNull(), qPrintable(QString::number(icon)));
        }
        // A right-to-left arrow is the style's own, not our left-to-right one.
        QStyleOption rtl;
        rtl.direction = Qt::RightToLeft;
        const QIcon reversed = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rtl);
        // A different cache key shows the right-to-left request did not get the icon cached for
        // the default direction.
        QVERIFY(reversed.cacheKey() != style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).cacheKey());
    }

    // Icons are kept as drawn from one run to the next: a second run draws a
    // picture whose file has gone, and a damaged cache is drawn anew.
    void keptBetweenRuns()
    {
        // The picture and the cache folder both live in this temporary directory, so each test run
        // starts with no cache.
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("p.svg"));
        QFile svg(picture);
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                  "<rect width='16' height='16' fill='#c03020'/></svg>");
        svg.close();
        // Succeeds only if the child ends within 120 seconds, exits normally and returns 0, which
        // QtTest does only when drawInChild passed.
        auto run = [&](const char* expect) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("VELVANE_CACHE_DIR"), dir.filePath(QStringLiteral("cache")));
            environment.insert(QStringLiteral("VELVANE_ICON_CHILD"), picture);
            environment.insert(QStringLiteral("VELVANE_ICON_EXPECT"), QString::fromLatin1(expect));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("drawInChild")});
            return child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit
                   && child.exitCode() == 0;
        };
        QVERIFY(run("drawn"));
        QVERIFY(QFile::remove(picture));
        // The picture file is gone now, so a red drawing in this second child can only come from
        // the cache the first child flushed.
        QVERIFY(run("drawn"));
        QFile cache(dir.filePath(QStringLiteral("cache/icons.cache")));
        QVERIFY(cache.open(QIODevice::ReadWrite));
        const QByteArray kept = cache.readAll();
        cache.resize(0);
        // Keeps the first half of the cache and appends 64 bytes of 0xff, so the file is cut short
        // and ends in bytes no valid cache wrote; with the picture also gone, the third child must
        // draw nothing.
        cache.write(kept.left(kept.size() / 2) + QByteArray(64, '\xff'));
        cache.close();
        QVERIFY(run("missing"));
    }
    // The child side of the test above.
    void drawInChild()
    {
        const QString picture = qEnvironmentVariable("VELVANE_ICON_CHILD");
        // In a normal test run this variable is unset, so the slot does nothing there.
        if (picture.isEmpty())
            QSKIP("runs as the child process of keptBetweenRuns");
        const QImage image = lazyIcon(picture).pixmap(QSize(16, 16)).toImage();
        if (qEnvironmentVariable("VELVANE_ICON_EXPECT") == QLatin1String("drawn")) {
            QCOMPARE(image.size(), QSize(16, 16));
            // The centre pixel must be the fill colour of the rect written by the parent.
            QCOMPARE(image.pixelColor(8, 8), QColor(0xc0, 0x30, 0x20));
        } else {
            // Accepts either no image at all or a fully transparent centre as the sign that
            // nothing was drawn.
            QVERIFY(image.isNull() || image.pixelColor(8, 8).alpha() == 0);
        }
        // Writes out what this run drew, so the parent can find cache/icons.cache and the next
        // child can read it.
        flushIconCache();
    }
};

QTEST_MAIN(TestLazyIcons)
#include "tst_lazy_icons.moc"

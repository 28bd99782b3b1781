#include "ui/app/lazy_icon.h"
#include "ui/app/lazy_icon_style.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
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
        QCOMPARE(scalable.actualSize(QSize(20, 20)), QSize(20, 20));
        QCOMPARE(scalable.pixmap(QSize(20, 20)).toImage(), wanted);
        QVERIFY(!scalable.pixmap(QSize(20, 20), QIcon::Disabled).isNull());
        // A made icon is made once, when first needed.
        int made = 0;
        const QIcon lazy = lazyIcon([&] {
            ++made;
            return QIcon(path);
        });
        QCOMPARE(made, 0);
        QCOMPARE(lazy.pixmap(QSize(20, 20)).toImage(), wanted);
        QVERIFY(!lazy.isNull());
        lazy.pixmap(QSize(32, 32));
        QCOMPARE(made, 1);
        QVERIFY(lazyIcon([] { return QIcon(); }).isNull());
    }

    void styleIcons()
    {
        LazyIconStyle style;
        for (const QStyle::StandardPixmap icon :
             {QStyle::SP_TitleBarCloseButton, QStyle::SP_TabCloseButton, QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_TitleBarNormalButton, QStyle::SP_DialogOkButton}) {
            const QIcon first = style.standardIcon(icon);
            QCOMPARE(style.standardIcon(icon).cacheKey(), first.cacheKey()); // made once
            QVERIFY2(!first.pixmap(QSize(16, 16)).isNull(), qPrintable(QString::number(icon)));
        }
        // A right-to-left arrow is the style's own, not our left-to-right one.
        QStyleOption rtl;
        rtl.direction = Qt::RightToLeft;
        const QIcon reversed = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rtl);
        QVERIFY(reversed.cacheKey() != style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).cacheKey());
    }
};

QTEST_MAIN(TestLazyIcons)
#include "tst_lazy_icons.moc"

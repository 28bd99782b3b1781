#include "ui/app/lazy_icon.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QStandardPaths>

#include <optional>

namespace velvane {

namespace {

class LazyIconEngine : public QIconEngine {
public:
    // scalable: the icon is a picture of ours that draws at any size, so its
    // size and whether it exists are known without reading it.
    LazyIconEngine(std::function<QIcon()> make, bool scalable) : m_make(std::move(make)), m_scalable(scalable) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_scalable ? size : icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_scalable ? QList<QSize>() : icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new LazyIconEngine(m_make, m_scalable); }
    QString key() const override { return QStringLiteral("velvane-lazy"); }
    bool isNull() override { return !m_make || (!m_scalable && icon().isNull()); }

private:
    const QIcon& icon()
    {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    bool m_scalable = false;
    std::optional<QIcon> m_icon;
};

} // namespace

void setUpIconThemes()
{
    // Without a desktop environment (and on the offscreen platform) Qt looks
    // for themes only in its own resources.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList system =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    bool added = false;
    for (const QString& dir : system) {
        if (!paths.contains(dir)) {
            paths << dir;
            added = true;
        }
    }
    if (added)
        QIcon::setThemeSearchPaths(paths);

    const QString breeze = QStringLiteral("breeze");
    auto installed = [&paths](const QString& theme) {
        for (const QString& dir : paths)
            if (QFileInfo::exists(dir + QLatin1Char('/') + theme + QStringLiteral("/index.theme")))
                return true;
        return false;
    };
    // hicolor is every theme's last resort, not a theme of its own.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor") || !installed(theme))
        QIcon::setThemeName(breeze);
    const QString fallback = QIcon::fallbackThemeName();
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(breeze);
}

QIcon lazyIcon(const QString& path)
{
    return QIcon(new LazyIconEngine([path] { return QIcon(path); }, true));
}

QIcon lazyIcon(std::function<QIcon()> make)
{
    return QIcon(new LazyIconEngine(std::move(make), false));
}

QIcon lazyThemeIcon(const QString& name)
{
    return lazyIcon([name] { return QIcon::fromTheme(name); });
}

} // namespace velvane

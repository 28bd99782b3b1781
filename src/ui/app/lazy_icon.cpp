/*
 * Provides icons whose real QIcon is built only when first drawn, measured or tested for null,
 * with named icons' rendered pictures kept in a disk cache between runs. LazyIconEngine holds a
 * factory and builds the icon once on demand; for an icon with a cache key it first asks the
 * process-wide IconCache for a picture at the wanted size, scale, mode and state, and stores
 * whatever it has to draw anew. IconCache reads its file once, on first use, drops it whole when
 * the signature of the executable and themes differs, and writes it back through a three-second
 * single-shot timer, when the application quits, or on flushIconCache. setUpIconThemes extends the
 * icon search path and picks a theme when none usable is set.
 */
#include "ui/app/lazy_icon.h"

#include "core/app/paths.h"
#include "core/app/safe_file.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>

#include <cstring>
#include <optional>

namespace velvane {

namespace {

// The pictures icons were drawn as, kept from one run to the next: finding
// a theme icon and reading its SVG cost the first window a tenth of its
// start-up. One small file, read when the first icon is drawn and written a
// little after the last new picture; it goes stale with the program, the
// icon theme or the look, and is then drawn anew.
class IconCache {
public:
    static IconCache& instance()
    {
        // A function-local static, so there is one cache per process, made on first use.
        static IconCache cache;
        return cache;
    }

    // Loads the file on the first call; nullopt means no picture is kept under this key, so the
    // caller must draw one.
    std::optional<QImage> image(const QString& key)
    {
        load();
        const auto it = m_images.constFind(key);
        return it == m_images.constEnd() ? std::nullopt : std::optional<QImage>(*it);
    }
    // Here nullopt means existence was never recorded, while a kept false means the icon was found
    // to be null.
    std::optional<bool> exists(const QString& key)
    {
        load();
        const auto it = m_exists.constFind(key);
        return it == m_exists.constEnd() ? std::nullopt : std::optional<bool>(*it);
    }
    void store(const QString& key, const QImage& image)
    {
        m_images.insert(key, image);
        changed();
    }
    void storeExists(const QString& key, bool exists)
    {
        m_exists.insert(key, exists);
        changed();
    }

private:
    static QString file() { return paths::cacheDir() + QStringLiteral("/icons.cache"); }

    // What the pictures depend on besides their names.
    static QString signature()
    {
        // The signature changes when the executable is rebuilt (its path or modification time),
        // when the theme or fallback theme name changes, or when any of their index.theme files in
        // the search paths appears, disappears or is touched; any such change makes load() ignore
        // the whole file.
        QString s = QCoreApplication::applicationFilePath() + QLatin1Char('|')
                    + QString::number(QFileInfo(QCoreApplication::applicationFilePath())
                                          .lastModified()
                                          .toMSecsSinceEpoch())
                    + QLatin1Char('|') + QIcon::themeName() + QLatin1Char('|') + QIcon::fallbackThemeName();
        for (const QString& dir : QIcon::themeSearchPaths())
            for (const QString& theme : {QIcon::themeName(), QIcon::fallbackThemeName()}) {
                const QFileInfo index(dir + QLatin1Char('/') + theme + QStringLiteral("/index.theme"));
                if (index.exists())
                    s += QLatin1Char('|') + index.filePath() + QLatin1Char('@')
                         + QString::number(index.lastModified().toMSecsSinceEpoch());
            }
        return s;
    }

    void load()
    {
        if (m_loaded)
            return;
        // Set before reading, so a failed or rejected read is never retried; the cache then starts
        // empty and the next save() overwrites the file.
        m_loaded = true;
        m_signature = signature();
        // The folder as it is now: one that goes away later (a test's) is
        // not made again.
        m_file = file();
        // The folder is made here so that save() finds it; save() itself only checks that it still
        // exists.
        QDir().mkpath(paths::cacheDir());
        QFile f(m_file);
        // A damaged or foreign file is only a cache: it is drawn anew.
        if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024 * 1024)
            return;
        QDataStream in(&f);
        in.setVersion(QDataStream::Qt_6_4);
        QString signature;
        in >> signature;
        if (signature != m_signature)
            return;
        // Raw pixels: reading PNG would load the image plugins first.
        QHash<QString, QImage> images;
        QHash<QString, bool> exists;
        qint32 count = 0;
        in >> count;
        // The loop also stops once the stream goes bad; the status check after it then discards
        // everything read.
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            QString key;
            qint32 width = 0, height = 0;
            double scale = 1;
            QByteArray pixels;
            in >> key >> width >> height >> scale >> pixels;
            // Each picture may be at most 1024 pixels on a side, and its bytes must equal width ×
            // height × 4, since ARGB32 rows hold four bytes per pixel with no padding; a 16×16
            // picture needs exactly 1024 bytes. Any mismatch abandons the whole file and keeps the
            // maps empty.
            if (width < 0 || height < 0 || width > 1024 || height > 1024 || pixels.size() != qsizetype(width) * height * 4)
                return;
            QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
            // A picture with zero width or height has no bytes to copy; the block copy relies on
            // the image's rows lying end to end, as they do for this format.
            if (!pixels.isEmpty())
                std::memcpy(image.bits(), pixels.constData(), size_t(pixels.size()));
            image.setDevicePixelRatio(scale);
            images.insert(key, image);
        }
        in >> exists;
        // Only a fully read file replaces the maps, so a truncated one leaves nothing half loaded.
        if (in.status() == QDataStream::Ok) {
            m_images = std::move(images);
            m_exists = std::move(exists);
        }
    }

    void changed()
    {
        // The timer is made on the first change and parented to the application; the quit hook is
        // connected at the same time, so both exist only once something new has been stored.
        if (!m_saveTimer) {
            m_saveTimer = new QTimer(QCoreApplication::instance());
            m_saveTimer->setSingleShot(true);
            m_saveTimer->setInterval(3000);
            QObject::connect(m_saveTimer, &QTimer::timeout, [this] { save(); });
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { save(); });
        }
        m_dirty = true;
        // Restarting the timer on every change puts the write three seconds after the last new
        // picture.
        m_saveTimer->start();
    }

public:
    void save()
    {
        // Clearing the flag first makes a later timer, quit or flush call a no-op until something
        // changes again.
        if (!m_dirty)
            return;
        m_dirty = false;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << m_signature << qint32(m_images.size());
        for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
            // Pictures are converted to the format load() builds, and rows are copied one by one
            // so the byte count equals width × height × 4; a null picture is written as 0×0 with
            // no bytes.
            const QImage image = it->isNull() ? QImage() : it->convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QByteArray pixels;
            for (int y = 0; y < image.height(); ++y)
                pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
            out << it.key() << qint32(image.width()) << qint32(image.height()) << double(it->devicePixelRatio())
                << pixels;
        }
        out << m_exists;
        // If the cache folder was removed after load(), nothing is written and the folder is not
        // made again; the dirty flag is already cleared.
        if (!QFileInfo(QFileInfo(m_file).absolutePath()).isDir())
            return;
        WriteOptions options;
        // The cache file is readable and writable by its owner only.
        options.mode = 0600;
        writeFileSafely(m_file, bytes, options); // one that cannot be written is drawn again next time
    }

private:
    bool m_loaded = false;
    bool m_dirty = false;
    QString m_file;
    QString m_signature;
    QHash<QString, QImage> m_images;
    QHash<QString, bool> m_exists;
    QTimer* m_saveTimer = nullptr;
};

class LazyIconEngine : public QIconEngine {
public:
    // scalable: the icon is a picture of ours that draws at any size, so its
    // size and whether it exists are known without reading it. cacheKey names
    // the picture among runs (empty: it is not kept).
    LazyIconEngine(std::function<QIcon()> make, bool scalable, QString cacheKey = {})
        : m_make(std::move(make)), m_scalable(scalable), m_cacheKey(std::move(cacheKey))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Pictures are asked for at the painter's device pixel ratio so they stay sharp on
        // high-density screens; without a device the ratio is 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pm = scaledPixmap(rect.size(), mode, state, scale);
        if (pm.isNull())
            return;
        // The logical size is the pixmap's size divided by its ratio; the picture is centred, so a
        // 16-pixel picture in a 24-pixel rect is drawn 4 pixels in from the top and left.
        const QSize shown = (QSizeF(pm.size()) / pm.devicePixelRatio()).toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                          (rect.height() - shown.height()) / 2),
                                  shown),
                            pm);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Without a cache key nothing is kept, and the picture comes straight from the built icon.
        if (m_cacheKey.isEmpty())
            return icon().pixmap(size, scale, mode, state);
        // The key adds size, scale in hundredths, mode and state to the name; a 16×16 theme icon
        // at scale 2 in Normal mode and Off state becomes "theme:NAME|16x16@200|00".
        const QString key = m_cacheKey + QStringLiteral("|%1x%2@%3|%4%5")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(qRound(scale * 100))
                                             .arg(int(mode))
                                             .arg(int(state));
        IconCache& cache = IconCache::instance();
        // A kept picture is used without building the icon, which is the saving on later runs; its
        // ratio is carried over so it is drawn at the right logical size.
        if (const std::optional<QImage> kept = cache.image(key)) {
            QPixmap pm = QPixmap::fromImage(*kept);
            pm.setDevicePixelRatio(kept->devicePixelRatio());
            return pm;
        }
        const QPixmap pm = icon().pixmap(size, scale, mode, state);
        QImage image = pm.toImage();
        // The ratio is stored with the picture because the conversion to QImage is not relied on
        // to keep it.
        image.setDevicePixelRatio(pm.devicePixelRatio());
        cache.store(key, image);
        return pm;
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // A scalable icon fits any requested size, so the size is answered without building it.
        if (m_scalable)
            return size;
        if (!m_cacheKey.isEmpty()) {
            // Named icons are measured through the cache, so later runs learn the actual size
            // without reading the theme.
            const QPixmap pm = scaledPixmap(size, mode, state, 1.0);
            return (QSizeF(pm.size()) / pm.devicePixelRatio()).toSize();
        }
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // A scalable icon reports no fixed sizes.
        return m_scalable ? QList<QSize>() : icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new LazyIconEngine(m_make, m_scalable, m_cacheKey); }
    QString key() const override { return QStringLiteral("velvane-lazy"); }
    bool isNull() override
    {
        // An engine without a factory can never give an icon.
        if (!m_make)
            return true;
        if (m_scalable)
            return false;
        if (m_cacheKey.isEmpty())
            return icon().isNull();
        IconCache& cache = IconCache::instance();
        // Existence is kept under the bare cache key, with no size suffix, so one answer serves
        // every size.
        if (const std::optional<bool> kept = cache.exists(m_cacheKey))
            return !*kept;
        const bool exists = !icon().isNull();
        cache.storeExists(m_cacheKey, exists);
        return !exists;
    }

private:
    const QIcon& icon()
    {
        // The icon is built once and kept for the engine's lifetime; a clone gets the same factory
        // and builds its own.
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    bool m_scalable = false;
    QString m_cacheKey;
    std::optional<QIcon> m_icon;
};

} // namespace

// Appends every "icons" folder found in the generic data locations that is not listed yet, and
// sets the search path only when something was added, so a second call changes nothing.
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
    // A theme name that is empty, is "hicolor", or has no index.theme in any search folder is
    // replaced by breeze.
    if (theme.isEmpty() || theme == QLatin1String("hicolor") || !installed(theme))
        QIcon::setThemeName(breeze);
    const QString fallback = QIcon::fallbackThemeName();
    // The fallback is replaced only when empty or "hicolor", with no check that it is installed.
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(breeze);
}

QIcon lazyIcon(const QString& path)
{
    // Icons from a picture path are scalable and kept in the cache under "file:" plus the path.
    return QIcon(new LazyIconEngine([path] { return QIcon(path); }, true, QStringLiteral("file:") + path));
}

QIcon lazyIcon(std::function<QIcon()> make)
{
    // Icons from a factory are neither scalable nor kept in the cache.
    return QIcon(new LazyIconEngine(std::move(make), false));
}

QIcon lazyThemeIcon(const QString& name)
{
    // Theme icons are kept under "theme:" plus the name; they are not scalable, so their sizes
    // come from the theme.
    return QIcon(new LazyIconEngine([name] { return QIcon::fromTheme(name); }, false, QStringLiteral("theme:") + name));
}

void flushIconCache()
{
    // Writes only when something has changed since the last write.
    IconCache::instance().save();
}

} // namespace velvane

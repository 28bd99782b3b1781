#include "ui/app/lazy_icon.h"

#include <QIconEngine>
#include <QPainter>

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

QIcon lazyIcon(const QString& path)
{
    return QIcon(new LazyIconEngine([path] { return QIcon(path); }, true));
}

QIcon lazyIcon(std::function<QIcon()> make)
{
    return QIcon(new LazyIconEngine(std::move(make), false));
}

} // namespace velvane

#include "ui/app/lazy_icon_style.h"

#include "ui/app/lazy_icon.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleOption>

namespace velvane {

namespace {

// Our own drawings of the standard icons a start-up shows (the toolbar's
// overflow arrow, the document tab's close cross, the buttons of a maximised
// document window). The style's own are pictures whose first reading loads
// every image format plugin; ours use the SVG engine the toolbars load anyway.
QString ownIcon(QStyle::StandardPixmap icon, Qt::LayoutDirection direction)
{
    switch (icon) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
        return direction == Qt::LeftToRight ? QStringLiteral(":/icons/style/toolbar-extension-h.svg") : QString();
    case QStyle::SP_ToolBarVerticalExtensionButton: return QStringLiteral(":/icons/style/toolbar-extension-v.svg");
    case QStyle::SP_TabCloseButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_DockWidgetCloseButton: return QStringLiteral(":/icons/style/close.svg");
    case QStyle::SP_TitleBarMinButton: return QStringLiteral(":/icons/style/minimize.svg");
    case QStyle::SP_TitleBarMaxButton: return QStringLiteral(":/icons/style/maximize.svg");
    case QStyle::SP_TitleBarNormalButton: return QStringLiteral(":/icons/style/restore.svg");
    default: return QString();
    }
}

} // namespace

QIcon LazyIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    Q_UNUSED(widget);
    // Of the option, the standard icons heed only the direction (which way
    // an arrow points).
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    const int key = int(icon) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
    auto it = m_icons.constFind(key);
    if (it == m_icons.constEnd()) {
        const QString own = ownIcon(icon, direction);
        if (!own.isEmpty()) {
            it = m_icons.insert(key, lazyIcon(own));
        } else {
            QPointer<const LazyIconStyle> self(this);
            it = m_icons.insert(key, lazyIcon([self, icon, direction] {
                QStyleOption directed;
                directed.direction = direction;
                return self ? self->QProxyStyle::standardIcon(icon, &directed, nullptr) : QIcon();
            }));
        }
    }
    return *it;
}

} // namespace velvane

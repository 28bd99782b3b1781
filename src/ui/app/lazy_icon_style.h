#pragma once

#include <QHash>
#include <QProxyStyle>

namespace velvane {

// The platform style, with its standard icons made once per process and read
// only when first drawn: every toolbar and document window asks for a few
// (toolbar extension, window buttons), most of them never seen.
class LazyIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> m_icons;
};

} // namespace velvane

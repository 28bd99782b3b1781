#pragma once

#include <QIcon>
#include <QString>

#include <functional>

namespace velvane {

// An icon whose picture file is read only when it is first drawn. The
// program builds some two hundred toolbar buttons at start-up, most of them
// on pages nobody looks at yet; parsing every SVG up front cost a third of
// the start-up time.
// The picture is one of ours that scales to any size (SVG).
QIcon lazyIcon(const QString& path);
// The same for an icon made by a function, called at the first drawing or
// when its sizes or existence are asked.
QIcon lazyIcon(std::function<QIcon()> make);

} // namespace velvane

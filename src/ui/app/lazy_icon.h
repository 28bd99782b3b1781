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
// A theme icon, looked up when first drawn or measured: looking up every
// menu's icons at start-up cost several milliseconds, for icons not yet seen.
QIcon lazyThemeIcon(const QString& name);

// Icons of ours and of the theme are kept as drawn from one run to the next
// (see IconCache); this writes what was drawn so far at once, as the end of
// the program does.
void flushIconCache();

// Theme icons for any desktop: where the platform names no icon theme (no
// desktop environment, or one Qt does not know), the installed Breeze theme
// serves, and it stands in for icons the platform's theme lacks. Call once
// the application object exists; calling again changes nothing.
void setUpIconThemes();

} // namespace velvane

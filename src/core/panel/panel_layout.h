#pragma once

#include <QRect>

namespace velvane::panel_layout {

// The file page's movable bar, in twips: the folder tree above it, the file
// list below, both 30 from the page's sides.
inline constexpr int Margin = 30;
inline constexpr int BarHeight = 45;
inline constexpr int BarLimit = 800;

// Where a released bar stays: at least BarLimit from the top, then at most
// BarLimit above the bottom (that one wins on a page too small for both).
int clampBarTop(int top, int pageHeight);

struct FilePage {
    QRect folders;
    QRect bar;
    QRect files;
    bool valid = false; // false: a width or height came out negative; keep the old places
};

// The page laid out for a page of W × H with the folder tree folderHeight high.
FilePage filePage(int width, int height, int folderHeight);

} // namespace velvane::panel_layout

/*
 * Places the file page's folder tree, movable bar and file list from the page size, and limits
 * where a released bar may stop.
 */
#include "core/panel/panel_layout.h"

namespace velvane::panel_layout {

int clampBarTop(int top, int pageHeight)
{
    if (top < BarLimit)
        top = BarLimit;
    // Checked after the top limit, so on a 1200-high page a top of 500 goes to 800 and then back
    // to 400.
    if (top > pageHeight - BarLimit)
        top = pageHeight - BarLimit;
    return top;
}

FilePage filePage(int width, int height, int folderHeight)
{
    FilePage page;
    const int w = width - 2 * Margin;
    const int barTop = Margin + folderHeight;
    const int filesTop = barTop + BarHeight;
    const int filesHeight = height - filesTop - Margin;
    page.folders = QRect(Margin, Margin, w, folderHeight);
    page.bar = QRect(Margin, barTop, w, BarHeight);
    page.files = QRect(Margin, filesTop, w, filesHeight);
    page.valid = w >= 0 && folderHeight >= 0 && filesHeight >= 0;
    return page;
}

} // namespace velvane::panel_layout

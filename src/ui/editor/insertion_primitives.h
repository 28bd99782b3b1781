#pragma once

#include "core/commands/request.h"

#include <QString>

namespace velvane {

class MainWindow;

// The one way generated text reaches the active document: at the caret or
// over the selection in the code view, pasted as HTML in the design view,
// nothing in the preview or without a document.

// 1 code, 2 design, 3 preview; 5 when no document window can answer.
int ActiveMode(MainWindow& main);
void pInsertSnippet(MainWindow& main, const QString& start, const QString& middle, const QString& end,
                    bool caretInside, bool caretInsideIfEmpty);
QString GetSelectedText(MainWindow& main);
void pInsertIntoHead(MainWindow& main, const QString& text, const QString& fallback);
// A file chosen in the Open dialog, written as PastePathStyle asks; current
// when nothing was chosen.
QString pBrowseFile(MainWindow& main, const QString& filter, const QString& current);
// The colour dialog: "#RRGGBB" (asNumber false) or the colour number as
// decimal text (asNumber true); empty when cancelled.
QString pPickColor(MainWindow& main, bool asNumber);

// What text builders may ask of the active document and the user.
BuildContext buildContext(MainWindow& main);

} // namespace velvane

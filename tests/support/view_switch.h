#pragma once

// View switches run on while the program goes on; a test that needs the
// switch done waits for it here (on the switch's end, never on a clock).

#include "ui/app/document_window.h"

#include <QtTest>

namespace velvane::test {

// Long enough for a page of tens of megabytes on a loaded machine.
inline constexpr int kSwitchMs = 300'000;

// Switches as the view's button does and waits until the switch has ended.
inline bool switchView(DocumentWindow* doc, const QString& key)
{
    QPointer<DocumentWindow> guard(doc);
    doc->switchView(key);
    return QTest::qWaitFor([guard] { return !guard || !guard->isSwitching(); }, kSwitchMs) && guard;
}

} // namespace velvane::test

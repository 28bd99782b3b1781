#pragma once

#include <QAbstractItemView>
#include <QKeySequence>
#include <QShortcut>

#include <functional>

namespace velvane {

// Return or Enter on a list does what a double click does, so that the
// panel works from the keyboard.
inline void onReturnKey(QAbstractItemView* view, const std::function<void()>& action)
{
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), view);
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, view, action);
    }
}

} // namespace velvane

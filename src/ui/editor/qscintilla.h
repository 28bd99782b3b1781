#pragma once

// QScintilla's headers use the bare Qt keywords, which this project turns
// off: every QScintilla header the program uses is included here, once.
#ifdef QT_NO_KEYWORDS
#define signals Q_SIGNALS
#define slots Q_SLOTS
#endif
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscimacro.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>
#ifdef QT_NO_KEYWORDS
#undef slots
#undef signals
#endif

namespace velvane {

// A Scintilla message with plain numbers, clear of SendScintilla's overloads.
inline long sciSend(const QsciScintillaBase& editor, unsigned int msg, unsigned long wParam = 0, long lParam = 0)
{
    return editor.SendScintilla(msg, wParam, lParam);
}

} // namespace velvane

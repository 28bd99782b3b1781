#pragma once

// QScintilla's headers use the bare Qt keywords, which this project turns off.
#ifdef QT_NO_KEYWORDS
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
#else
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>
#endif

// The floor for the start-up benchmark: one QsciScintilla window with the
// text of a new page, shown, then the program ends.
#include "core/app/startup_rules.h"

#include <QApplication>
#include <QTimer>

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setText(velvane::newHtmlPageText(QString()));
    editor.resize(598, 484);
    editor.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

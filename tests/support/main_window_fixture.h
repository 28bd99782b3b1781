#pragma once

#include "core/app/clock.h"
#include "core/app/prompts.h"
#include "core/app/settings_store.h"
#include "support/test_env.h"
#include "ui/app/app_context.h"
#include "ui/app/main_window.h"
#include "ui/dialogs/color_text.h"
#include "ui/dialogs/up_down.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <functional>

namespace velvane::test {

// The real main window over a store, prompts and clock of the test's making.
struct MainWindowFixture {
    TestEnv env;
    SettingsStore settings{env.settingsFile()};
    ScriptedPrompts prompts;
    FixedClock clock;
    AppContext ctx{&settings, &prompts, &clock};
    MainWindow main{ctx};

    explicit MainWindowFixture(const QDateTime& now = QDateTime(QDate(2026, 12, 12), QTime(10, 0))) : clock(now)
    {
        main.load();
        main.show();
    }
    QToolBar* toolbar(int index) { return main.findChild<QToolBar*>(QStringLiteral("ToolbarHTML(%1)").arg(index)); }
    // A button of an HTML toolbar, its page shown as a user would have it.
    QAction* button(int index, const QString& key)
    {
        main.showHtmlToolbar(index);
        return toolbar(index)->findChild<QAction*>(key);
    }
    QAction* action(const char* name) { return main.findChild<QAction*>(name); }

    // Runs fn on the modal dialog that the action opens (of that name unless
    // the name is empty), then closes it if fn left it open. Some dialogs
    // read the design view first and show later, so wait for it.
    void withDialog(QAction* trigger, const QString& name, const std::function<void(QDialog*)>& fn)
    {
        QVERIFY(trigger);
        bool ran = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            ran = true;
            [&] {
                if (!name.isEmpty())
                    QCOMPARE(dialog->objectName(), name);
                fn(dialog);
            }();
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        trigger->trigger();
        QVERIFY2(ran, qPrintable(name));
    }
    void withDialog(QAction* trigger, const std::function<void(QDialog*)>& fn) { withDialog(trigger, QString(), fn); }
};

// Key clicks for the text; letters outside ASCII go as key events with
// their text, which is how a Czech keyboard sends them.
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into a dialog's field as the user would, replacing what it holds.
inline void typeInto(QDialog* d, const char* control, const QString& text)
{
    QWidget* w = d->findChild<QWidget*>(control);
    QVERIFY2(w, control);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        multi->selectAll();
        QTest::keyClick(multi, Qt::Key_Delete);
        typeText(multi, text);
        return;
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* colour = qobject_cast<ColorText*>(w))
        edit = colour->editor();
    else if (auto* spin = qobject_cast<UpDown*>(w))
        edit = spin->editor();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        edit = combo->lineEdit();
    QVERIFY2(edit, control);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        typeText(edit, text);
}

inline void click(QDialog* d, const char* button)
{
    auto* b = d->findChild<QPushButton*>(button);
    QVERIFY2(b, button);
    b->click();
}

// The text a field shows.
inline QString shownText(QDialog* d, const char* control)
{
    QWidget* w = d->findChild<QWidget*>(control);
    if (auto* colour = qobject_cast<ColorText*>(w))
        return colour->text();
    if (auto* spin = qobject_cast<UpDown*>(w))
        return spin->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        return multi->toPlainText();
    return QStringLiteral("(no field %1)").arg(QLatin1String(control));
}

} // namespace velvane::test

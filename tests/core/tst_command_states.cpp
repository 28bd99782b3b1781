/*
 * Tests commandStatesFor, which turns an editor event, a view number and a ComponentStatus into a
 * list of CommandState entries for named menu items and toolbar buttons. It also tests
 * removeBlankLines. Each check uses final(), which scans the whole list and keeps the last entry
 * of the asked kind for a name, so a later entry overrides an earlier one. A name the event never
 * mentions yields nullopt. Views are plain numbers: 1 code, 2 design, 3 preview, 5 after closing.
 */
#include "core/commands/command_states.h"
#include "core/editor/blank_lines.h"

#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;

// Lets DesignCommand values sit in a QTest data column.
Q_DECLARE_METATYPE(velvane::DesignCommand)

namespace {

// The last state an event gives a name, or nothing.
std::optional<bool> final(const CommandStates& states, const QString& name,
                          CommandState::What what = CommandState::Enabled)
{
    // Stays empty until a match is found, so an absent name yields nullopt; the closing test
    // relies on this for New and Open.
    std::optional<bool> on;
    for (const CommandState& s : states)
        if (s.name == name && s.what == what)
            on = s.on;
    return on;
}

} // namespace

class TestCommandStates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In the code view, with only canPaste set, the selection-dependent commands come out off and
    // Paste comes out on. The ToolbarHTML(4) pair splits, with col off and headtd on.
    void codeViewFollowsTheEditor()
    {
        ComponentStatus s;
        s.canPaste = true;
        const CommandStates st = commandStatesFor(CommandEvent::DocumentActivated, 1, s);
        for (const char* name : {"mnuEditCut", "mnuEditCopy", "mnuEditDelete", "mnuEditSelectUpper",
                                 "mnuEditSelectLower", "mnuEditSelectQuote", "MainToolbar:cut"})
            QCOMPARE(final(st, name), std::optional<bool>(false));
        QCOMPARE(final(st, "mnuEditPaste"), std::optional<bool>(true));
        QCOMPARE(final(st, "mnuFileSave"), std::optional<bool>(true));
        QCOMPARE(final(st, "ToolbarHTML(4):col"), std::optional<bool>(false));
        QCOMPARE(final(st, "ToolbarHTML(4):headtd"), std::optional<bool>(true));
    }

    // With a default status, switching to design turns on clipboard and undo, turns col on and
    // headtd off, and disables code-only commands such as indent, flags and the language box.
    // Switching back to code reverses them.
    void designViewEnablesTheClipboard()
    {
        const CommandStates st = commandStatesFor(CommandEvent::SwitchedToDesign, 2, ComponentStatus{});
        for (const char* name : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditUndo", "mnuEditRedo"})
            QCOMPARE(final(st, name), std::optional<bool>(true));
        QCOMPARE(final(st, "ToolbarHTML(4):col"), std::optional<bool>(true));
        QCOMPARE(final(st, "ToolbarHTML(4):sloucit"), std::optional<bool>(true));
        QCOMPARE(final(st, "ToolbarHTML(4):headtd"), std::optional<bool>(false));
        QCOMPARE(final(st, "mnuEditIndent"), std::optional<bool>(false));
        QCOMPARE(final(st, "mnuFlags"), std::optional<bool>(false));
        QCOMPARE(final(st, "cboLang"), std::optional<bool>(false));
        QCOMPARE(final(st, "Toolbar:border"), std::optional<bool>(true));

        const CommandStates back = commandStatesFor(CommandEvent::SwitchedToCode, 1, ComponentStatus{});
        for (const char* name : {"mnuEditIndent", "mnuEditOutdent", "mnuFindSearchNext", "mnuFlags"})
            QCOMPARE(final(back, name), std::optional<bool>(true));
        QCOMPARE(final(back, "ToolbarHTML(4):col"), std::optional<bool>(false));
    }

    // The row names give the meaning of each status: 3 is available, 7 is on, 0 is unavailable.
    void positioning_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("available") << 3 << true << false;
        QTest::newRow("on") << 7 << true << true;
        QTest::newRow("unavailable") << 0 << false << false;
    }
    void positioning()
    {
        QFETCH(int, status);
        ComponentStatus s;
        s.absolute = status;
        s.toFront = status;
        const CommandStates st = commandStatesFor(CommandEvent::DesignClicked, 2, s);
        // Dereferencing assumes the design click always emits both Enabled and Pressed entries for
        // the absolute button.
        QTEST(*final(st, "Toolbar:absolute"), "enabled");
        QTEST(*final(st, "Toolbar:absolute", CommandState::Pressed), "pressed");
        // Only status 3 enables the ToFront button, so with 7 it is off while absolute stays
        // enabled and pressed.
        QCOMPARE(*final(st, "Toolbar:dopredu"), status == 3);
        // A click in the code view yields no states at all.
        QVERIFY(commandStatesFor(CommandEvent::DesignClicked, 1, s).isEmpty());
    }

    // Each layer button follows the status of its own command only.
    void layerButtonsReadTheirOwnCommand_data()
    {
        QTest::addColumn<DesignCommand>("command");
        QTest::addColumn<QString>("button");
        QTest::newRow("to the front") << DesignCommand::ToFront << u"Toolbar:dopredu"_s;
        QTest::newRow("to the back") << DesignCommand::ToBack << u"Toolbar:dozadu"_s;
        QTest::newRow("one layer forward") << DesignCommand::Forward << u"Toolbar:vpred"_s;
        QTest::newRow("one layer back") << DesignCommand::Backward << u"Toolbar:zpet"_s;
    }
    void layerButtonsReadTheirOwnCommand()
    {
        QFETCH(DesignCommand, command);
        QFETCH(QString, button);
        ComponentStatus s;
        // Exactly one of the four layer fields is 3. status(command) must return that field, and
        // only the matching button comes out enabled.
        s.toFront = command == DesignCommand::ToFront ? 3 : 0;
        s.toBack = command == DesignCommand::ToBack ? 3 : 0;
        s.forward = command == DesignCommand::Forward ? 3 : 0;
        s.backward = command == DesignCommand::Backward ? 3 : 0;
        QCOMPARE(s.status(command), 3);
        const CommandStates st = commandStatesFor(CommandEvent::DesignClicked, 2, s);
        for (const char* other : {"Toolbar:dopredu", "Toolbar:dozadu", "Toolbar:vpred", "Toolbar:zpet"})
            QCOMPARE(*final(st, other), button == QLatin1String(other));
    }

    // Closing a document (view 5) disables file, edit and toolbar commands but gives New and Open
    // no entry, so they keep whatever state they had.
    void closingDisablesAllButNewAndOpen()
    {
        const CommandStates st = commandStatesFor(CommandEvent::DocumentClosed, 5, ComponentStatus{});
        QCOMPARE(final(st, "mnuFileSave"), std::optional<bool>(false));
        QCOMPARE(final(st, "mnuEdit"), std::optional<bool>(false));
        QCOMPARE(final(st, "Toolbar:syntax"), std::optional<bool>(false));
        QVERIFY(!final(st, "MainToolbar:new"));
        QVERIFY(!final(st, "MainToolbar:open"));
    }

    // Preview keeps the Window menu and ToolbarHTML(0):comment on while Edit and the table column
    // button go off.
    void previewKeepsTheWindowMenu()
    {
        const CommandStates st = commandStatesFor(CommandEvent::SwitchedToPreview, 3, ComponentStatus{});
        QCOMPARE(final(st, "mnuWindow"), std::optional<bool>(true));
        QCOMPARE(final(st, "mnuEdit"), std::optional<bool>(false));
        QCOMPARE(final(st, "ToolbarHTML(0):comment"), std::optional<bool>(true));
        QCOMPARE(final(st, "ToolbarHTML(4):col"), std::optional<bool>(false));
    }

    // removeBlankLines drops lines made only of spaces and tabs, with LF, CRLF or CR endings. The
    // first line stays even when empty, so "\n\n\nx" becomes "\nx". Text with no line break is
    // left as it is. A trailing blank run is removed, leaving the break before it. A UTF-8
    // non-breaking space counts as text.
    void blankLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("one line") << QByteArray("   ") << QByteArray("   ");
        QTest::newRow("none blank") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
        QTest::newRow("first line stays") << QByteArray("\n\n\nx") << QByteArray("\nx");
        QTest::newRow("blanks and tabs") << QByteArray("a\n \t \nb\n\n") << QByteArray("a\nb\n");
        QTest::newRow("CR LF") << QByteArray("a\r\n\r\n  \r\nb") << QByteArray("a\r\nb");
        QTest::newRow("CR") << QByteArray("a\r\rb\r") << QByteArray("a\rb\r");
        QTest::newRow("blank run at the end") << QByteArray("a\n\n  ") << QByteArray("a\n");
        QTest::newRow("non-breaking space is text") << QByteArray("a\n\xc2\xa0\n") << QByteArray("a\n\xc2\xa0\n");
    }
    void blankLines()
    {
        QFETCH(QByteArray, text);
        QTEST(removeBlankLines(text), "result");
    }
};

// Runs without a GUI application; the moc include is needed for the in-file QObject class.
QTEST_GUILESS_MAIN(TestCommandStates)
#include "tst_command_states.moc"

// The command numbers of the two editing components, by name.
//
// The code editor (CodeEditor::ExecuteCmd) and the design view
// (DesignView::ExecCommand, DesignView::QueryStatus) take their commands as
// numbers, and those numbers are also what the settings, the catalogues and
// velvane-gen's output carry. This header gives each number one name; code
// that picks a command writes the name, code that receives one may compare
// it with commandNumber(name).
#pragma once

namespace velvane {

// Commands of the code editor (CodeEditor::ExecuteCmd).
enum class EditorCommand : int {
    UpperCase = 125,          // upper-case the selection
    Outdent = 127,            // outdent the selected lines
    Undo = 129,
    SelectAll = 137,
    Redo = 139,
    Paste = 140,
    LowerCase = 147,          // lower-case the selection
    LineUp = 149,             // caret one line up
    LineDown = 157,           // caret one line down
    DeleteLine = 160,         // delete the caret line
    CutLine = 161,            // cut the caret line to the clipboard
    Indent = 163,             // indent the selected lines
    ReplaceDialog = 169,      // the find-and-replace bar
    FindPrevious = 174,
    FindNext = 176,           // selects the match
    FindDialog = 178,         // the find bar
    SetRepeatCount = 187,     // asks how many times the next command runs
    DocumentStart = 189,      // caret to the document start
    DocumentEnd = 191,        // caret to the document end
    DeleteBlankLines = 193,   // the blank lines at the caret
    Delete = 195,             // the selection, or the character at the caret
    Cut = 197,
    Copy = 198,
    BookmarkToggle = 204,     // set or remove a bookmark on the caret line
    BookmarkPrevious = 205,
    BookmarkNext = 206,
    BookmarkClearAll = 207,
    BookmarkFirst = 208,
    BookmarkLast = 209,
    MacroRecord = 213,        // start or stop recording a macro
    MacroPlay1 = 214,         // MacroPlay1 + (n - 1) plays macro n, 1 to 10
    MacroPlay10 = 223,
    SettingsDialog = 224,     // the editor's own settings dialog
    DropSelection = 229,      // no selection, caret at its end
};

// Commands of the design view (DesignView::ExecCommand, QueryStatus). A
// status of 3 means available, 7 available and on, anything else not
// available.
enum class DesignCommand : int {
    Bold = 5000,
    Copy = 5002,
    Cut = 5003,
    Delete = 5004,            // the selection
    DeleteCells = 5005,       // table cells
    DeleteColumns = 5006,     // table columns
    DeleteRows = 5007,        // table rows
    Find = 5008,              // the view's own search
    InsertCell = 5019,        // a table cell
    InsertColumn = 5020,      // a table column
    InsertRow = 5021,         // a table row
    Italic = 5023,
    Lock = 5027,              // lock the element's position (toggle)
    Absolute = 5028,          // make the element absolutely positioned (toggle)
    MergeCells = 5029,        // merge table cells
    Paste = 5032,
    Redo = 5033,
    SelectAll = 5035,
    Backward = 5036,          // send the element one layer back
    Forward = 5037,           // bring the element one layer forward
    ToBack = 5040,            // send the element to the back
    ToFront = 5041,           // bring the element to the front
    SplitCell = 5047,         // split a table cell
    Underline = 5048,
    Undo = 5049,
};

// The status values QueryStatus answers with.
inline constexpr int DesignStatusAvailable = 3;
inline constexpr int DesignStatusOn = 7;

constexpr int commandNumber(EditorCommand c)
{
    return static_cast<int>(c);
}

constexpr int commandNumber(DesignCommand c)
{
    return static_cast<int>(c);
}

// The command that plays macro slot (1 to 10).
constexpr int macroPlayCommand(int slot)
{
    return commandNumber(EditorCommand::MacroPlay1) + slot - 1;
}

} // namespace velvane

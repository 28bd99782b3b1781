/*
 * Gives QScintilla editors an accessible interface that computes nothing until an assistive
 * technology asks, and sets a modification-event mask without the per-edit text events.
 * EditorAccessible converts between Qt's UTF-16 offsets and Scintilla byte positions through
 * offsetOf and positionOf, and every text, selection, geometry and editing method goes through
 * that pair. Both conversions rely on Scintilla's UTF-16 line index, which ensureIndex allocates
 * on the first query. Word, sentence and character units come from unitAt, which searches only the
 * offset's own line. QuietenEditor installs the factory once, and that must happen after
 * QScintilla has installed its own.
 */
#include "ui/editor/editor_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>

#include "ui/editor/qscintilla.h"

namespace velvane {

namespace {

using Sci = QsciScintillaBase;

// Offsets are QString (UTF-16) units, as Qt's accessibility counts them.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    // The lambda captures this and uses the editor as the connection context, so the destructor
    // must disconnect it before the editor can signal a dead accessible.
    explicit EditorAccessible(QsciScintillaBase* editor) : QAccessibleWidget(editor, QAccessible::EditableText)
    {
        // Caret moves are told only while an assistive technology listens.
        m_caretWatch = QObject::connect(editor, &QsciScintillaBase::SCN_UPDATEUI, editor, [this](int updated) {
            // SCN_UPDATEUI passes a bit set, and only selection or content changes can move the
            // caret's offset. Returning early when no client is active means cursorPosition never
            // allocates the index during plain typing.
            if (!(updated & (Sci::SC_UPDATE_SELECTION | Sci::SC_UPDATE_CONTENT)) || !QAccessible::isActive())
                return;
            const int caret = cursorPosition();
            // m_lastCaret starts at -1, so the first real position is always reported. After that,
            // an update that leaves the caret at the same offset, say 5 again, sends no event.
            if (caret == m_lastCaret)
                return;
            m_lastCaret = caret;
            QAccessibleTextCursorEvent event(object(), caret);
            QAccessible::updateAccessibility(&event);
        });
    }
    // The line index, once made, stays with the document: the editor may be
    // half destroyed by the time this goes.
    ~EditorAccessible() override { QObject::disconnect(m_caretWatch); }

    // Qt reaches the text and editable-text interfaces through this cast. Every other interface
    // type falls back to the widget's answer.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.selectableText = true;
        st.multiLine = true;
        // Read-only is queried on each call, and the readOnly and editable flags are set
        // exclusively.
        if (send(Sci::SCI_GETREADONLY))
            st.readOnly = true;
        else
            st.editable = true;
        return st;
    }

    // ---- text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const long start = send(Sci::SCI_GETSELECTIONSTART);
        const long end = send(Sci::SCI_GETSELECTIONEND);
        // Only Scintilla's main selection is exposed, as index 0. An empty selection counts as
        // none and leaves both offsets at 0.
        if (selectionIndex == 0 && start != end) {
            *startOffset = offsetOf(start);
            *endOffset = offsetOf(end);
        }
    }
    int selectionCount() const override
    {
        return send(Sci::SCI_GETSELECTIONSTART) != send(Sci::SCI_GETSELECTIONEND) ? 1 : 0;
    }
    // Only one selection is modelled, so adding one replaces the current one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // The selection collapses onto the caret, so the caret stays where it was.
        if (selectionIndex == 0)
            send(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(send(Sci::SCI_GETCURRENTPOS)));
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            send(Sci::SCI_SETSEL, static_cast<unsigned long>(positionOf(startOffset)), positionOf(endOffset));
    }
    int cursorPosition() const override { return offsetOf(send(Sci::SCI_GETCURRENTPOS)); }
    void setCursorPosition(int position) override
    {
        send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(positionOf(position)));
    }
    QString text(int startOffset, int endOffset) const override
    {
        // Offsets are clamped by positionOf. A reversed range gives an empty string through
        // textBetween.
        return textBetween(positionOf(startOffset), positionOf(endOffset));
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        unitAt(offset, type, startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }
    // Finds the unit holding the offset, then returns the unit that holds the character just
    // before its start. For "foo bar" by word, offset 5 lies in "bar" (4..7); asking at 3 gives
    // the space (3..4). At the document start it returns empty with 0, 0.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        int start = 0;
        int end = 0;
        unitAt(offset, type, &start, &end);
        if (start <= 0) {
            *startOffset = *endOffset = 0;
            return {};
        }
        return textAtOffset(start - 1, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        int start = 0;
        int end = 0;
        unitAt(offset, type, &start, &end);
        // end <= offset means unitAt made no progress, as at the document's end where it returns
        // an empty unit. Both that case and a unit reaching the end report an empty result at
        // characterCount.
        if (end >= characterCount() || end <= offset) {
            *startOffset = *endOffset = characterCount();
            return {};
        }
        return textAtOffset(end, type, startOffset, endOffset);
    }
    int characterCount() const override
    {
        ensureIndex();
        // Asks the index for the UTF-16 start of the line one past the last, which is taken as the
        // document's length.
        return int(send(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(send(Sci::SCI_GETLINECOUNT)),
                        Sci::SC_LINECHARACTERINDEX_UTF16));
    }
    QRect characterRect(int offset) const override
    {
        const long pos = positionOf(offset);
        const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
        const int x = int(send(Sci::SCI_POINTXFROMPOSITION, 0, pos));
        const int y = int(send(Sci::SCI_POINTYFROMPOSITION, 0, pos));
        const int height = int(send(Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
        const long next = send(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
        int width = height / 2;
        if (next > pos && send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(next)) == line)
            width = std::max(1, int(send(Sci::SCI_POINTXFROMPOSITION, 0, next)) - x);
        return QRect(editor()->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint p = editor()->viewport()->mapFromGlobal(point);
        const long pos = send(Sci::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(p.x()), p.y());
        // POSITIONFROMPOINTCLOSE gives -1 for a point outside the text, and that -1 is passed on
        // unchanged.
        return pos < 0 ? -1 : offsetOf(pos);
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // SCI_SCROLLRANGE favours its second position, so the start stays in view when the whole
        // range does not fit.
        send(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(positionOf(endIndex)), positionOf(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // ---- editable text
    void deleteText(int startOffset, int endOffset) override
    {
        const long from = positionOf(startOffset);
        // Both offsets are converted first, so the byte length covers whole characters.
        send(Sci::SCI_DELETERANGE, static_cast<unsigned long>(from), positionOf(endOffset) - from);
    }
    void insertText(int offset, const QString& text) override
    {
        // Scintilla takes bytes, so the text is encoded as UTF-8 and inserted at the converted
        // byte position.
        const QByteArray bytes = text.toUtf8();
        editor()->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(positionOf(offset)),
                                bytes.constData());
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        const QByteArray bytes = text.toUtf8();
        // The target must be set before REPLACETARGET. The explicit byte length means the
        // replacement's length does not depend on a terminator.
        send(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(positionOf(startOffset)), positionOf(endOffset));
        editor()->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    }

private:
    QsciScintillaBase* editor() const { return static_cast<QsciScintillaBase*>(widget()); }
    long send(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const
    {
        return editor()->SendScintilla(msg, wParam, lParam);
    }
    // Made on the first question; Scintilla keeps it up to date from then on.
    void ensureIndex() const
    {
        // The flag is mutable because const queries are the ones that allocate the index. The
        // index is allocated once per accessible.
        if (m_indexed)
            return;
        send(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
        m_indexed = true;
    }
    // Adds the UTF-16 start of the position's line to the code units between the line's first byte
    // and the position. For example, a line starting at UTF-16 index 10 and byte 30, followed by a
    // two-byte "é" and three ASCII bytes, maps position 35 to 10 + 4 = 14.
    int offsetOf(long position) const
    {
        ensureIndex();
        const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
        const long lineStart = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        return int(send(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                        Sci::SC_LINECHARACTERINDEX_UTF16)
                   + send(Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(lineStart), position));
    }
    // This is the inverse of offsetOf, clamped to the document. Offset 14 on that line walks 14 -
    // 10 = 4 code units from byte 30 and lands on byte 35.
    long positionOf(int offset) const
    {
        if (offset <= 0)
            return 0;
        if (offset >= characterCount())
            return send(Sci::SCI_GETLENGTH);
        const long line = send(Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(offset),
                               Sci::SC_LINECHARACTERINDEX_UTF16);
        const long lineStart = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long lineOffset =
            send(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), Sci::SC_LINECHARACTERINDEX_UTF16);
        return send(Sci::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(lineStart), offset - lineOffset);
    }
    QString textBetween(long from, long to) const
    {
        if (to <= from)
            return {};
        // The pointer points into Scintilla's buffer and stays valid only until the next change,
        // so it is decoded at once.
        const auto* bytes = reinterpret_cast<const char*>(
            send(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
        return bytes ? QString::fromUtf8(bytes, to - from) : QString();
    }
    // The character, word, sentence or line around an offset, looked for
    // within its line so that a question never reads the whole document.
    void unitAt(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
    {
        const int count = characterCount();
        offset = std::clamp(offset, 0, count);
        if (type == QAccessible::NoBoundary) {
            *start = 0;
            *end = count;
            return;
        }
        // The line's end is the next line's start, so lineText includes its end-of-line
        // characters.
        const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(positionOf(offset)));
        const long lineStart = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long lineEnd = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
        const int first = offsetOf(lineStart);
        // A paragraph is treated as one document line.
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
            *start = first;
            *end = offsetOf(lineEnd);
            return;
        }
        const QString lineText = textBetween(lineStart, lineEnd);
        const int local = offset - first;
        // Because lineText holds the line ending, this case is reached only past the last line's
        // text, as at the document's end.
        if (local >= lineText.size()) {
            *start = *end = offset;
            return;
        }
        // Character units, like any other type not handled above, use grapheme clusters, so a
        // surrogate pair or a combining sequence counts as one unit.
        const QTextBoundaryFinder::BoundaryType kind = type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                       : type == QAccessible::SentenceBoundary
                                                           ? QTextBoundaryFinder::Sentence
                                                           : QTextBoundaryFinder::Grapheme;
        QTextBoundaryFinder finder(kind, lineText);
        finder.setPosition(local);
        // On a boundary the unit starts at the offset; otherwise it starts at the previous
        // boundary. A -1 from the finder, meaning no boundary, is clamped to the line's start or
        // end.
        qsizetype from = finder.isAtBoundary() ? local : finder.toPreviousBoundary();
        finder.setPosition(local);
        qsizetype to = finder.toNextBoundary();
        *start = first + int(std::max<qsizetype>(from, 0));
        *end = first + int(to < 0 ? lineText.size() : to);
    }

    mutable bool m_indexed = false;
    // This is the last caret offset reported, used to drop repeated events.
    int m_lastCaret = -1;
    QMetaObject::Connection m_caretWatch;
};

QAccessibleInterface* editorAccessible(const QString& className, QObject* object)
{
    // Qt asks factories with each class name up an object's meta-object chain, so subclasses of
    // QsciScintillaBase reach this match too.
    if (className == QLatin1String("QsciScintillaBase") && object && object->isWidgetType())
        return new EditorAccessible(static_cast<QsciScintillaBase*>(object));
    return nullptr;
}

} // namespace

int QuietModificationMask()
{
    // The bits that stay include style, fold and marker changes and the before-insert and
    // before-delete events.
    return Sci::SC_MODEVENTMASKALL
           & ~(Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT | Sci::SC_PERFORMED_USER | Sci::SC_PERFORMED_UNDO
               | Sci::SC_PERFORMED_REDO | Sci::SC_MULTISTEPUNDOREDO | Sci::SC_LASTSTEPINUNDOREDO
               | Sci::SC_MULTILINEUNDOREDO | Sci::SC_STARTACTION | Sci::SC_MOD_INSERTCHECK);
}

void QuietenEditor(QsciScintillaBase& editor)
{
    // Factories are asked latest first; QScintilla installs its own when its
    // first editor is made, so ours must come after that.
    static const bool installed = [] {
        QAccessible::installFactory(editorAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    editor.SendScintilla(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(QuietModificationMask()));
}

} // namespace velvane

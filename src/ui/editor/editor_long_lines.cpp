#include "ui/editor/editor_long_lines.h"

#include "core/editor/lexer.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/qscintilla.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace velvane {

static_assert(EditorLongLines::PlainTwinStyle == kTextKindCount);

namespace {

constexpr long kLongLineBytes = CodeEditor::LongLineBytes;
// Scintilla keeps the measures of pieces shorter than 30 bytes.
constexpr int kLongLinePiece = 24;
// Measured pieces kept while a long line is open; Scintilla's default is
// 1024. A minified page holds tens of thousands of distinct words; with a
// cache that cannot hold them all, every edit measures them again with Qt's
// text layout, three times slower (some 20 MB while the mode is on).
constexpr int kLongLinePieceCache = 1 << 18;
constexpr int kDefaultPieceCache = 1024;

} // namespace

bool EditorLongLines::check(bool wholeDocument)
{
    auto isLong = [this](long line) {
        return sciSend(m_editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line))
                   - sciSend(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))
               >= kLongLineBytes;
    };
    bool longLines = m_active && !wholeDocument;
    if (wholeDocument) {
        // Read in place: asking Scintilla for each of a million lines costs
        // more. Only a stretch between LFs that is long can hold a long line.
        const long length = sciSend(m_editor, QsciScintillaBase::SCI_GETLENGTH);
        const auto* text =
            static_cast<const char*>(m_editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        std::vector<long> found;
        const char* const end = text ? text + length : text;
        for (const char* from = text; from;) {
            const char* lf = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
            const char* to = lf ? lf : end;
            for (const char* start = from; to - start >= kLongLineBytes;) {
                const char* cr = static_cast<const char*>(std::memchr(start, '\r', size_t(to - start)));
                const char* lineEnd = cr ? cr : to;
                if (lineEnd - start >= kLongLineBytes)
                    found.push_back(sciSend(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start - text)));
                if (!cr)
                    break;
                start = cr + 1;
            }
            from = lf ? lf + 1 : nullptr;
        }
        for (long line : found)
            segment(line);
        longLines = !found.empty();
    } else {
        const long caretLine = sciSend(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION,
                                    static_cast<unsigned long>(sciSend(m_editor, QsciScintillaBase::SCI_GETCURRENTPOS)));
        if (isLong(caretLine)) {
            longLines = true;
            if (!isSegmented(caretLine))
                segment(caretLine);
        }
    }
    if (longLines == m_active)
        return false;
    m_active = longLines;
    sciSend(m_editor, QsciScintillaBase::SCI_SETPOSITIONCACHE, longLines ? kLongLinePieceCache : kDefaultPieceCache);
    if (longLines) {
        // setWrapMode would also choose QScintilla's layout cache.
        sciSend(m_editor, QsciScintillaBase::SCI_SETWRAPMODE, QsciScintillaBase::SC_WRAP_NONE);
        sciSend(m_editor, QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_PAGE);
    }
    return true;
}

// Scintilla lays a line out in pieces, cut where the style changes, and
// keeps the measures of short pieces; a long plain run is measured afresh in
// pieces of about a hundred bytes, at a great cost on every change of the
// line. A long line's text is therefore cut into words and single
// characters by alternating style 0 with a twin that looks the same; the
// lexer colours the line's head over it.
void EditorLongLines::segment(long line)
{
    const long start = sciSend(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long length = sciSend(m_editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)) - start;
    const auto* text = reinterpret_cast<const unsigned char*>(
        sciSend(m_editor, QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), length));
    if (!text || length <= 0)
        return;
    std::vector<char> styles(size_t(length), 0);
    char style = 0;
    int piece = 0;
    bool inWord = false;
    for (long i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        const bool continuation = (c & 0xC0) == 0x80;
        const bool word = c >= 0x80 || std::isalnum(c) || c == '_';
        if (!continuation && (!word || !inWord || piece >= kLongLinePiece)) {
            style = style ? 0 : char(PlainTwinStyle);
            piece = 0;
        }
        styles[size_t(i)] = style;
        ++piece;
        inWord = word;
    }
    const long endStyled = sciSend(m_editor, QsciScintillaBase::SCI_GETENDSTYLED);
    sciSend(m_editor, QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(start));
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<uintptr_t>(length), styles.data());
    // The lexer still colours the line's head.
    sciSend(m_editor, QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(std::min(endStyled, start)));
}

bool EditorLongLines::isSegmented(long line) const
{
    const long from = sciSend(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + kLongLineBytes;
    const long to = std::min(from + 4 * kLongLinePiece,
                             sciSend(m_editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    for (long pos = from; pos < to; ++pos) {
        if (sciSend(m_editor, QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)) != 0)
            return true;
    }
    return false;
}

} // namespace velvane

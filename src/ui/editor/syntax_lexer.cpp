#include "ui/editor/syntax_lexer.h"

#include "ui/editor/code_editor.h"

#include "ui/editor/qscintilla.h"

#include <algorithm>
#include <vector>

namespace velvane {

SyntaxLexer::SyntaxLexer(QObject* parent) : QsciLexerCustom(parent) {}

SyntaxLexer::~SyntaxLexer() = default;

const char* SyntaxLexer::language() const
{
    return "Velvane";
}

QString SyntaxLexer::description(int style) const
{
    static const char* const names[kTextKindCount] = {
        "Text", "Číslo", "Klíčové slovo", "Operátor", "Klíčové slovo bloku", "Komentář",
        "Řetězec", "Text mezi tagy", "Entita", "Název tagu", "Název atributu",
    };
    if (style < 0 || style >= kTextKindCount)
        return {};
    return QString::fromUtf8(names[style]);
}

bool SyntaxLexer::setLanguages(const LexerLanguages& languages)
{
    if (languages == m_lexer.languages())
        return false;
    m_lexer = Lexer(languages);
    if (QsciScintilla* e = editor())
        e->SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
    return true;
}

void SyntaxLexer::styleText(int start, int end)
{
    QsciScintilla* e = editor();
    if (!e || end <= start)
        return;
    auto send = [e](unsigned int msg, long wParam, long lParam = 0) {
        return e->SendScintilla(msg, static_cast<unsigned long>(wParam), lParam);
    };
    const long length = send(QsciScintillaBase::SCI_GETLENGTH, 0);
    const long first = send(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    // Whole lines: a token cut at the end would be styled by half.
    const long last = send(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    long to = send(QsciScintillaBase::SCI_POSITIONFROMLINE, last);
    if (to < end)
        to = send(QsciScintillaBase::SCI_POSITIONFROMLINE, last + 1);
    if (to < end || to > length)
        to = length;
    const long from = send(QsciScintillaBase::SCI_POSITIONFROMLINE, first);
    if (to <= from)
        return;

    int state = first > 0 ? int(send(QsciScintillaBase::SCI_GETLINESTATE, first)) : 0;
    if (to - from < CodeEditor::LongLineBytes) {
        colourRange(from, to, first, state);
        return;
    }
    // Runs of ordinary lines are coloured whole; a long line only its head,
    // the rest keeping the plain look CodeEditor gave it. The range is read
    // in place to find them: asking Scintilla line by line costs more.
    struct Part {
        long from;
        long to;
        bool head; // of a long line
    };
    std::vector<Part> parts;
    const auto* text = reinterpret_cast<const char*>(
        e->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    if (!text)
        return;
    auto at = [text, from](long pos) { return text[pos - from]; };
    long runStart = from;
    long lineStart = from;
    for (long pos = from; pos <= to; ++pos) {
        if (pos < to && at(pos) != '\n' && at(pos) != '\r')
            continue;
        const long next = pos + 1 < to && at(pos) == '\r' && at(pos + 1) == '\n' ? pos + 2 : pos + 1;
        if (pos - lineStart >= CodeEditor::LongLineBytes) {
            if (lineStart > runStart)
                parts.push_back({runStart, lineStart, false});
            // The head ends on a character's first byte.
            long head = lineStart + CodeEditor::LongLineBytes;
            while (head > lineStart && head < to && (at(head) & 0xC0) == 0x80)
                --head;
            parts.push_back({lineStart, head, true});
            runStart = std::min(next, to);
        }
        lineStart = next;
        pos = next - 1;
    }
    if (to > runStart)
        parts.push_back({runStart, to, false});

    for (const Part& part : parts) {
        const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, part.from);
        state = colourRange(part.from, part.to, line, state);
        if (part.head)
            send(QsciScintillaBase::SCI_SETLINESTATE, line + 1, state);
    }
    send(QsciScintillaBase::SCI_STARTSTYLING, to);
}

// Colours [from, to), which starts at the start of line `line` in `state`;
// returns the state at its end.
int SyntaxLexer::colourRange(long from, long to, long line, int state)
{
    QsciScintilla* e = editor();
    const size_t size = size_t(to - from);
    const auto* text = reinterpret_cast<const char*>(
        e->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), long(size)));
    if (!text)
        return state;
    m_kinds.resize(size);
    m_lineStates.clear();
    state = m_lexer.colour(text, size, state, m_kinds.data(), &m_lineStates);

    e->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(from));
    e->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<uintptr_t>(size),
                     reinterpret_cast<const char*>(m_kinds.data()));
    for (size_t i = 0; i < m_lineStates.size(); ++i)
        e->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line + 1 + long(i)),
                         long(m_lineStates[i]));
    // Ranges of several megabytes style once; the buffers need not stay that big.
    if (m_kinds.capacity() > (size_t(1) << 22)) {
        std::vector<std::uint8_t>().swap(m_kinds);
        std::vector<int>().swap(m_lineStates);
    }
    return state;
}

} // namespace velvane

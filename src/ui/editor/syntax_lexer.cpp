#include "ui/editor/syntax_lexer.h"

#ifdef QT_NO_KEYWORDS
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
#else
#include <Qsci/qsciscintilla.h>
#endif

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
    const long length = e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long first = e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    // Whole lines: a token cut at the end would be styled by half.
    const long last = e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    long to = e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last));
    if (to < end)
        to = e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last + 1));
    if (to < end || to > length)
        to = length;
    const long from = e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    if (to <= from)
        return;

    const size_t size = size_t(to - from);
    const auto* text = reinterpret_cast<const char*>(
        e->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), long(size)));
    if (!text)
        return;
    const int state = first > 0 ? int(e->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(first))) : 0;
    m_kinds.resize(size);
    m_lineStates.clear();
    m_lexer.colour(text, size, state, m_kinds.data(), &m_lineStates);

    e->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(from));
    e->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<uintptr_t>(size),
                     reinterpret_cast<const char*>(m_kinds.data()));
    for (size_t i = 0; i < m_lineStates.size(); ++i)
        e->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(first + 1 + long(i)),
                         long(m_lineStates[i]));
    // Ranges of several megabytes style once; the buffers need not stay that big.
    if (m_kinds.capacity() > (size_t(1) << 22)) {
        std::vector<std::uint8_t>().swap(m_kinds);
        std::vector<int>().swap(m_lineStates);
    }
}

} // namespace velvane

/*
 * Turns a language definition into lookup tables and colours text byte by byte with them.
 * CompiledLanguage builds character classes, buckets of symbols keyed by their first byte, and
 * word sets, all once. lexerLanguagesFor chooses which compiled languages serve a markup document
 * and its embedded script, style, PHP and ASP blocks. Lexer::colour creates a LexerRun for each
 * call; the run writes one TextKind byte per input byte and carries a LexState across line ends.
 * After each line terminator the state is packed into an int, so a caller can restart colouring at
 * any line from the state that line begins in. Markup documents switch among tag text, tags,
 * markup comments and embedded code; any other document is coloured entirely as code of the main
 * language.
 */
#include "core/editor/lexer.h"

#include <algorithm>
#include <cstring>

namespace velvane {

namespace {

// Limits that keep a hostile definition from slowing every keystroke:
// longer symbols and further symbols of one first byte are ignored.
constexpr size_t kMaxSymbolLength = 32;
constexpr size_t kMaxSymbolsPerByte = 64;
// Comment pairs and string delimiters a line state can name.
constexpr size_t kMaxIndexed = 1023;

// TextKind values are written straight into the output buffer, one byte per input byte.
constexpr std::uint8_t kind(TextKind k)
{
    return std::uint8_t(k);
}

bool isAsciiAlpha(unsigned char c)
{
    // Setting bit 0x20 maps 'A'..'Z' onto 'a'..'z', so one range test covers both cases. Bytes
    // such as '@' become 0x60 and stay outside the range.
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

bool isAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiAlnum(unsigned char c)
{
    return isAsciiAlpha(c) || isAsciiDigit(c);
}

bool isHexDigit(unsigned char c)
{
    return isAsciiDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

bool isBlank(unsigned char c)
{
    // NUL counts as a blank. CR and LF do not, because line ends are handled separately.
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0;
}

unsigned char lower(unsigned char c)
{
    // Only ASCII letters change. Bytes of UTF-8 sequences pass unchanged, which is why non-ASCII
    // words are folded through foldWord instead.
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

bool isAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string foldWord(std::string_view s)
{
    // ASCII text is lowered in place with no QString round trip. Anything else is decoded from
    // UTF-8 and case-folded by Qt, and add and contains both use this same key.
    if (isAscii(s)) {
        std::string out(s);
        for (char& c : out)
            c = char(lower(static_cast<unsigned char>(c)));
        return out;
    }
    return QString::fromUtf8(s.data(), qsizetype(s.size())).toCaseFolded().toStdString();
}

// Items of a list: separated by line feeds (blanks were turned into them),
// and leniently by any other white space.
std::vector<std::string> items(const QString& list)
{
    const QByteArray bytes = list.toUtf8();
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    auto separator = [](char c) { return isBlank(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; };
    std::vector<std::string> out;
    size_t i = 0;
    // Runs of separators are skipped in one go, so "a\n\n  b" yields exactly "a" and "b", and an
    // empty list yields nothing.
    while (i < text.size()) {
        while (i < text.size() && separator(text[i]))
            ++i;
        size_t j = i;
        while (j < text.size() && !separator(text[j]))
            ++j;
        if (j > i)
            out.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

bool hasWordByte(std::string_view s)
{
    // This test decides how a definition item is stored. A word goes into a word set and is
    // matched against a whole run of word bytes; punctuation becomes a symbol and can match at any
    // position.
    return std::any_of(s.begin(), s.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return isAsciiAlnum(c) || c == '_' || c >= 0x80;
    });
}

bool equalsAt(const char* p, size_t i, size_t end, std::string_view s, bool fold)
{
    // Precondition: i <= end. The length check keeps the comparison inside [i, end). Folding
    // lowers ASCII letters only, so non-ASCII bytes must match exactly.
    if (end - i < s.size())
        return false;
    if (!fold) {
        for (size_t k = 0; k < s.size(); ++k) {
            if (p[i + k] != s[k])
                return false;
        }
        return true;
    }
    for (size_t k = 0; k < s.size(); ++k) {
        if (lower(static_cast<unsigned char>(p[i + k])) != lower(static_cast<unsigned char>(s[k])))
            return false;
    }
    return true;
}

// First occurrence of s in [i, end), or end.
size_t find(const char* p, size_t i, size_t end, std::string_view s, bool fold)
{
    // An empty needle is found at once, at i.
    if (s.empty())
        return i;
    if (!fold) {
        const char* at = static_cast<const char*>(memmem(p + i, end - i, s.data(), s.size()));
        return at ? size_t(at - p) : end;
    }
    // The folding search tries every start where s still fits, so it can take up to (end - i)
    // times s.size() byte comparisons.
    for (size_t k = i; k + s.size() <= end; ++k) {
        if (equalsAt(p, k, end, s, true))
            return k;
    }
    return end;
}

// Markup names.
bool isNameStart(unsigned char c)
{
    // Bytes from 0x80 up count as name bytes, so UTF-8 tag and attribute names stay whole.
    return isAsciiAlpha(c) || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c)
{
    return isAsciiAlnum(c) || c == '_' || c == ':' || c == '.' || c == '-' || c >= 0x80;
}

bool isAttributeChar(unsigned char c)
{
    // Anything that is not a tag delimiter, quote, blank or line end belongs to an attribute name,
    // so "data-x" and "v-on:click" are each one run.
    return !isBlank(c) && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' && c != '<' && c != '\r'
           && c != '\n';
}

bool containsIgnoringCase(const char* p, size_t i, size_t end, std::string_view s)
{
    return find(p, i, end, s, true) < end;
}

// The plain language of an empty slot: everything is text.
const CompiledLanguage& plainLanguage()
{
    // Built once on first use and returned by reference to every run whose embedded slot is empty.
    static const CompiledLanguage plain(QString(), LanguageDefinition{});
    return plain;
}

const CompiledLanguage& plainMarkup()
{
    // A Markup-style language with empty tag, attribute and entity sets, which the tokenizer
    // treats as accepting every name. It has no comment pairs, so "<!--" is not a comment when no
    // markup language was found.
    static const CompiledLanguage markup(QString(), [] {
        LanguageDefinition d;
        d.Style = LanguageDefinition::Markup;
        return d;
    }());
    return markup;
}

} // namespace

// ---- compiled language -----------------------------------------------------------

void CompiledLanguage::WordSet::add(std::string_view word)
{
    // Empty words are ignored.
    if (word.empty())
        return;
    // A trailing "*" after at least one byte makes a prefix pattern: "get*" stores "get" and later
    // matches "get", "getter" and, when folding, "GetX". A lone "*" is stored as an exact word.
    if (word.size() > 1 && word.back() == '*') {
        prefixes.push_back(fold ? foldWord(word.substr(0, word.size() - 1)) : std::string(word.substr(0, word.size() - 1)));
        return;
    }
    std::string w = fold ? foldWord(word) : std::string(word);
    // lengths keeps a bitmask of word lengths for each first byte; lengths of 63 and more share
    // bit 63. If "for" is the only word starting with 'f', only bit 3 of lengths['f'] is set, so
    // contains("from") skips the set lookup.
    lengths[static_cast<unsigned char>(w[0])] |= std::uint64_t(1) << std::min<size_t>(w.size(), 63);
    words.insert(std::move(w));
}

bool CompiledLanguage::WordSet::contains(std::string_view word) const
{
    if (word.empty())
        return false;
    char buffer[64];
    std::string folded;
    std::string_view key = word;
    if (fold) {
        // Short ASCII words are lowered into a stack buffer, so the common lookup allocates
        // nothing. Longer or non-ASCII words go through foldWord, the same way add folded them.
        if (word.size() <= sizeof buffer && isAscii(word)) {
            for (size_t k = 0; k < word.size(); ++k)
                buffer[k] = char(lower(static_cast<unsigned char>(word[k])));
            key = std::string_view(buffer, word.size());
        } else {
            folded = foldWord(word);
            key = folded;
        }
    }
    if (key.empty())
        return false;
    // The bitmask test rejects most non-keywords before the set is searched. Prefix patterns are
    // scanned one by one only when the exact lookup fails.
    if (((lengths[static_cast<unsigned char>(key[0])] >> std::min<size_t>(key.size(), 63)) & 1)
        && words.find(key) != words.end())
        return true;
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& pre) { return key.substr(0, pre.size()) == pre; });
}

void CompiledLanguage::addSymbol(const std::string& text, SymbolType type, std::uint16_t index)
{
    // Empty symbols and symbols longer than kMaxSymbolLength are dropped without notice.
    if (text.empty() || text.size() > kMaxSymbolLength)
        return;
    // A symbol is word-like when it contains a word byte and starts with a word-start byte.
    // matchSymbol then requires word boundaries, so a comment opener "REM" does not fire inside
    // "REMARK".
    const bool wordLike = hasWordByte(text) && (m_class[static_cast<unsigned char>(text[0])] & WordStart);
    // Folding applies only to ASCII symbols in a case-insensitive language; all other symbols must
    // match byte for byte.
    const bool fold = !m_caseSensitive && isAscii(text);
    const auto first = static_cast<unsigned char>(text[0]);
    std::vector<unsigned char> firsts{first};
    // A folded symbol is filed under both cases of its first byte, so a lookup by the raw byte
    // finds it: "Rem" and "rem" both land in the buckets of 'R' and 'r'.
    if (fold && lower(first) != first)
        firsts.push_back(lower(first));
    if (fold && first >= 'a' && first <= 'z')
        firsts.push_back(first - 32);
    // If any of those buckets already holds kMaxSymbolsPerByte entries, the whole symbol is
    // dropped, not just one case of it.
    if (std::any_of(firsts.begin(), firsts.end(),
                    [&](unsigned char b) { return m_symbolsByByte[b].size() >= kMaxSymbolsPerByte; }))
        return;
    // Buckets refer to a symbol by its position in m_symbols, stored in 16 bits.
    const auto at = std::uint16_t(m_symbols.size());
    m_symbols.push_back({text, type, index, wordLike, fold});
    for (unsigned char b : firsts) {
        // SymbolStart on a byte lets the tokenizer skip the bucket search for bytes that no symbol
        // starts with.
        m_class[b] |= SymbolStart;
        m_symbolsByByte[b].push_back(at);
    }
}

CompiledLanguage::CompiledLanguage(QString name, LanguageDefinition definition)
    : m_name(std::move(name)), m_definition(std::move(definition))
{
    const LanguageDefinition& d = m_definition;
    // A Style outside 0 to 3 is treated as Procedural.
    m_style = (d.Style >= LanguageDefinition::Procedural && d.Style <= LanguageDefinition::MarkupWithASP)
                  ? d.Style
                  : int(LanguageDefinition::Procedural);
    m_caseSensitive = d.CaseSensitive;

    // Character classes: identifiers, plus the punctuation that occurs inside
    // the language's own keywords ("-" in CSS property names, "@" in "@media").
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        std::uint8_t cls = 0;
        // Letters, '_', '$' and every byte from 0x80 start words. Digits continue words but do not
        // start them, so a leading digit is read as a number.
        if (isAsciiAlpha(b) || b == '_' || b == '$' || b >= 0x80)
            cls |= Word | WordStart;
        if (isAsciiDigit(b))
            cls |= Word | Digit;
        if (isBlank(b))
            cls |= Space;
        m_class[size_t(c)] = cls;
    }
    const std::vector<std::string> keywords = items(d.Keywords);
    std::vector<std::string> scope = items(d.ScopeKeywords1);
    for (std::string& s : items(d.ScopeKeywords2))
        scope.push_back(std::move(s));
    // Only the first byte of an item can become a word start, and a byte that is already a word
    // byte keeps its class, so a digit at the front of a keyword still does not start words. Items
    // with no word byte are skipped, so operator punctuation stays outside words.
    for (const std::vector<std::string>* list : {&keywords, static_cast<const std::vector<std::string>*>(&scope)}) {
        for (const std::string& w : *list) {
            if (!hasWordByte(w))
                continue;
            for (size_t k = 0; k < w.size(); ++k) {
                const auto b = static_cast<unsigned char>(w[k]);
                if (!(m_class[b] & Word) && !isBlank(b))
                    m_class[b] |= k == 0 ? (Word | WordStart) : Word;
            }
        }
    }

    // add and contains read the fold flag, so it must be set before any word is added below.
    m_keywords.fold = m_scopeWords.fold = m_operatorWords.fold = !m_caseSensitive;
    m_tags.fold = m_attributes.fold = !m_caseSensitive;
    m_entities.fold = false; // entity names differ by case (&Aacute; &aacute;)

    auto pairs = [this](const QString& list) {
        const std::vector<std::string> delimiters = items(list);
        for (size_t k = 0; k + 1 < delimiters.size() && m_commentClose.size() < kMaxIndexed; k += 2) {
            const auto index = std::uint16_t(m_commentClose.size());
            m_commentClose.push_back(delimiters[k + 1]);
            addSymbol(delimiters[k], SymbolType::CommentOpen, index);
        }
    };
    pairs(d.MultiLineComments1);
    pairs(d.MultiLineComments2);
    // Line comments need no closer, so they all share index 0.
    for (const std::string& s : items(d.SingleLineComments))
        addSymbol(s, SymbolType::LineComment, 0);
    // Each string delimiter closes itself: entry k of m_stringClose is the same text that opened
    // the string, so a '"' string ends at the next '"'.
    for (const std::string& s : items(d.StringDelims)) {
        if (m_stringClose.size() >= kMaxIndexed)
            break;
        const auto index = std::uint16_t(m_stringClose.size());
        m_stringClose.push_back(s);
        addSymbol(s, SymbolType::StringDelim, index);
    }
    // hasWordByte splits scope words, keywords and operators alike. Words go to word sets, which
    // are consulted after a whole word has been read; punctuation goes to the symbol table.
    for (const std::string& s : scope) {
        if (hasWordByte(s))
            m_scopeWords.add(s);
        else
            addSymbol(s, SymbolType::Scope, 0);
    }
    for (const std::string& s : keywords) {
        if (hasWordByte(s))
            m_keywords.add(s);
        else
            addSymbol(s, SymbolType::Keyword, 0);
    }
    for (const std::string& s : items(d.Operators)) {
        if (hasWordByte(s))
            m_operatorWords.add(s);
        else
            addSymbol(s, SymbolType::Operator, 0);
    }
    // Terminators made of word bytes are not stored at all; the others are coloured as operators.
    for (const std::string& s : items(d.TerminatorChar)) {
        if (!hasWordByte(s))
            addSymbol(s, SymbolType::Operator, 0);
    }
    // Longest first; at equal length comments before strings before the rest.
    for (auto& bucket : m_symbolsByByte) {
        // matchSymbol returns the first match in a bucket, so this order makes "//" win over "/"
        // when both are defined.
        std::stable_sort(bucket.begin(), bucket.end(), [this](std::uint16_t a, std::uint16_t b) {
            const Symbol& x = m_symbols[a];
            const Symbol& y = m_symbols[b];
            if (x.text.size() != y.text.size())
                return x.text.size() > y.text.size();
            return x.type < y.type;
        });
    }

    const std::vector<std::string> escape = items(d.EscapeChar);
    // Only the first byte of the first EscapeChar item is used. Without an item, m_escape keeps
    // the default it has in the class.
    if (!escape.empty())
        m_escape = static_cast<unsigned char>(escape.front()[0]);

    // Tag, attribute and entity sets stay empty when their lists are empty. The tokenizer then
    // accepts every name, except that a named entity needs a closing ';'.
    for (const std::string& s : items(d.TagElementNames))
        m_tags.add(s);
    for (const std::string& s : items(d.TagAttributeNames))
        m_attributes.add(s);
    for (const std::string& s : items(d.TagEntities))
        m_entities.add(s);

    // What ends a run of text between tags.
    for (unsigned char b : {'<', '&', '\r', '\n'})
        m_class[b] |= MarkupStop;
    // The first byte of each comment opener also ends a run of tag text, so tagText can try the
    // opener at that byte.
    for (const Symbol& s : m_symbols) {
        if (s.type == SymbolType::CommentOpen)
            m_class[static_cast<unsigned char>(s.text[0])] |= MarkupStop;
    }
}

const CompiledLanguage::Symbol* CompiledLanguage::matchSymbol(const char* p, size_t i, size_t end,
                                                               unsigned typeMask) const
{
    // Precondition: i < end. The bucket for the current byte is already sorted, so the first
    // symbol that passes the type mask, the text comparison and, if word-like, the boundary checks
    // is the longest match.
    for (std::uint16_t at : m_symbolsByByte[static_cast<unsigned char>(p[i])]) {
        const Symbol& s = m_symbols[at];
        if (!(typeMask & (1u << unsigned(s.type))))
            continue;
        if (!equalsAt(p, i, end, s.text, s.fold))
            continue;
        if (s.wordLike) {
            const size_t after = i + s.text.size();
            // Boundaries use this language's own classes, so in CSS a '-' next to a word-like
            // symbol counts as part of a word.
            if (i > 0 && (m_class[static_cast<unsigned char>(p[i - 1])] & Word))
                continue;
            if (after < end && (m_class[static_cast<unsigned char>(p[after])] & Word))
                continue;
        }
        return &s;
    }
    return nullptr;
}

LanguagePtr compileLanguage(const QString& name, const LanguageDefinition& definition)
{
    // The result is const and reference-counted, so several LexerLanguages can hold the same
    // compiled tables.
    return std::make_shared<const CompiledLanguage>(name, definition);
}

LexerLanguages lexerLanguagesFor(const LanguagePtr& main, const std::function<LanguagePtr(const QString&)>& find)
{
    LexerLanguages l;
    l.main = main;
    // A procedural main language needs no helpers: only main is set, and every other slot stays
    // empty.
    if (!main || !main->isMarkup())
        return l;
    // Helpers are looked up by fixed names. Without a find function every helper slot stays empty,
    // and the tokenizer then uses plainLanguage for script and style, and treats "<?" and "<%" as
    // ordinary tags.
    auto named = [&](const char* name) { return find ? find(QString::fromLatin1(name)) : LanguagePtr(); };
    l.script = named("JavaScript");
    l.vbscript = named("VBScript");
    l.style = named("CSS");
    l.php = named("PHP");
    // ASP blocks default to the VBScript language.
    l.asp = l.vbscript;
    // A markup language of PI or ASP style is itself the language of those blocks, so it takes the
    // PHP or ASP slot and the markup slot is filled below. A plain Markup-style main language is
    // the markup itself.
    switch (main->style()) {
    case LanguageDefinition::MarkupWithPI:
        l.php = main;
        break;
    case LanguageDefinition::MarkupWithASP:
        l.asp = main;
        break;
    default:
        l.markup = main;
        break;
    }
    // The fallback must be a Markup-style language, so an "HTML" entry of another style is not
    // used. If none qualifies, LexerRun uses plainMarkup.
    if (!l.markup) {
        LanguagePtr html = named("HTML");
        if (html && html->style() == LanguageDefinition::Markup)
            l.markup = html;
    }
    return l;
}

// ---- the tokenizer ----------------------------------------------------------------

// A line's starting state, packed into a non-negative int.
struct LexState {
    enum Mode : std::uint8_t { TagTextMode, InTag, InTagValue, InTagQuote, MarkupComment, Embedded };
    enum Tag : std::uint8_t { OtherTag, ScriptTag, VbScriptTag, StyleTag, ProcessingInstruction, Declaration };
    enum Embed : std::uint8_t { NoEmbed, EmbedScript, EmbedVbScript, EmbedStyle, EmbedPhp, EmbedAsp };
    enum Code : std::uint8_t { CodeNormal, CodeComment, CodeString };

    // mode selects the handler that LexerRun::line dispatches to. In a non-markup document only
    // code and codeIndex matter.
    std::uint8_t mode = TagTextMode;
    std::uint8_t sub = 0; // Tag or Embed
    std::uint8_t quote = 0; // 1: the open attribute value is in single quotes
    // markupComment is the index of the open markup comment pair in the markup language's
    // m_commentClose. codeIndex is the index of the open comment or string in the current code
    // language.
    std::uint16_t markupComment = 0;
    std::uint8_t code = CodeNormal;
    std::uint16_t codeIndex = 0;

    int encode() const
    {
        // The fields take bits 0-2, 3-5, 6, 7-18, 19-20 and 21-30, which is 31 bits in all, so the
        // result is never negative. Example: Embedded (5), EmbedPhp (4), CodeString (2) and
        // codeIndex 1 encode as 5 + 32 + 1048576 + 2097152 = 3145765.
        return int(mode & 7u) | int(sub & 7u) << 3 | int(quote & 1u) << 6 | int(markupComment & 0xFFFu) << 7
               | int(code & 3u) << 19 | int(codeIndex & 0x3FFu) << 21;
    }
    static LexState decode(int v)
    {
        LexState s;
        const auto u = unsigned(v);
        s.mode = std::uint8_t(u & 7u);
        s.sub = std::uint8_t(u >> 3 & 7u);
        s.quote = std::uint8_t(u >> 6 & 1u);
        s.markupComment = std::uint16_t(u >> 7 & 0xFFFu);
        s.code = std::uint8_t(u >> 19 & 3u);
        s.codeIndex = std::uint16_t(u >> 21 & 0x3FFu);
        // Only mode is range-checked here. An out-of-range sub, comment index or code index is
        // caught where it is used.
        if (s.mode > Embedded)
            s.mode = TagTextMode;
        return s;
    }
};

class LexerRun {
public:
    using Type = CompiledLanguage::SymbolType;

    // A LexerRun lasts for one colour call. It keeps references to the languages, the text and the
    // output, which must outlive it, and falls back to plainMarkup when no markup language was
    // found.
    LexerRun(const LexerLanguages& l, const char* text, std::uint8_t* out)
        : m_l(l), m_p(text), m_out(out), m_markupDocument(l.main && l.main->isMarkup()),
          m_markup(l.markup ? *l.markup : plainMarkup())
    {
    }

    int run(size_t size, int state, std::vector<int>* lineStates)
    {
        // The incoming state is the state of the line where the text begins, normally a value an
        // earlier run pushed to lineStates.
        m_state = LexState::decode(state);
        size_t pos = 0;
        while (pos < size) {
            const char* nl = static_cast<const char*>(std::memchr(m_p + pos, '\n', size - pos));
            const size_t limit = nl ? size_t(nl - m_p) : size;
            // A CR is searched for only before the next LF, so the line ends at whichever of the
            // two comes first.
            const char* cr = static_cast<const char*>(std::memchr(m_p + pos, '\r', limit - pos));
            const size_t eol = cr ? size_t(cr - m_p) : limit;
            // Each line starts with no escaped line end; code() sets one when the escape byte is
            // the last byte of a string's line.
            m_escapedEol = false;
            line(pos, eol);
            // A last line without a terminator pushes no state; its state is only returned.
            if (eol >= size)
                break;
            size_t next = eol + 1;
            // CRLF is one terminator. For "a\r\nb", "a" is coloured, bytes 1 and 2 get the
            // end-of-line kind, and the next line starts at 3.
            if (m_p[eol] == '\r' && next < size && m_p[next] == '\n')
                ++next;
            // The terminator takes the kind of whatever is still open. lineEnd may then close a
            // string, and only after that is the state recorded, so the pushed value is exactly
            // the state the next line starts in.
            fill(eol, next, eolKind());
            lineEnd();
            if (lineStates)
                lineStates->push_back(m_state.encode());
            pos = next;
        }
        return m_state.encode();
    }

private:
    void fill(size_t from, size_t to, TextKind k)
    {
        // Most tokens are short: a loop beats a call to memset.
        if (to - from <= 16) {
            for (size_t i = from; i < to; ++i)
                m_out[i] = kind(k);
        } else if (to > from) {
            std::memset(m_out + from, kind(k), to - from);
        }
    }
    unsigned char at(size_t i) const { return static_cast<unsigned char>(m_p[i]); }

    const CompiledLanguage& embedded(std::uint8_t embed) const
    {
        const LanguagePtr* slot = nullptr;
        switch (embed) {
        case LexState::EmbedScript: slot = &m_l.script; break;
        case LexState::EmbedVbScript: slot = &m_l.vbscript; break;
        case LexState::EmbedStyle: slot = &m_l.style; break;
        case LexState::EmbedPhp: slot = &m_l.php; break;
        case LexState::EmbedAsp: slot = &m_l.asp; break;
        default: break;
        }
        // Unknown embed codes and empty slots give plainLanguage, so code() always has a language
        // to work with.
        return slot && *slot ? **slot : plainLanguage();
    }

    TextKind codeEolKind() const
    {
        switch (m_state.code) {
        case LexState::CodeComment: return TextKind::Comment;
        case LexState::CodeString: return TextKind::String;
        default: return TextKind::Text;
        }
    }

    TextKind eolKind() const
    {
        // A terminator is coloured as the construct that continues over it: an open block comment
        // gives Comment, an open string or quoted attribute value gives String, and tag text gives
        // TagText.
        if (!m_markupDocument)
            return codeEolKind();
        switch (m_state.mode) {
        case LexState::TagTextMode: return TextKind::TagText;
        case LexState::InTagQuote: return TextKind::String;
        case LexState::MarkupComment: return TextKind::Comment;
        case LexState::Embedded: return codeEolKind();
        // Inside a tag but outside quotes, the terminator is plain text.
        default: return TextKind::Text;
        }
    }

    // A string ends with its line unless the escape character ends the line.
    void lineEnd()
    {
        if (m_state.code == LexState::CodeString && !m_escapedEol)
            m_state.code = LexState::CodeNormal;
    }

    void line(size_t i, size_t e)
    {
        // In a procedural document the whole line is code of the main language, with no end
        // marker.
        if (!m_markupDocument) {
            code(*m_l.main, i, e, 0);
            return;
        }
        // Each handler either consumes bytes or changes mode; markupComment with a stale index and
        // inTag at a new '<' do the latter. The loop dispatches again until the line is used up,
        // so a handler that did neither would keep it from ending.
        while (i < e) {
            switch (m_state.mode) {
            case LexState::TagTextMode: i = tagText(i, e); break;
            case LexState::MarkupComment: i = markupComment(i, e); break;
            case LexState::InTag:
            case LexState::InTagValue: i = inTag(i, e); break;
            case LexState::InTagQuote: i = tagString(i, e, m_state.quote ? '\'' : '"', i); break;
            default: i = embeddedCode(i, e); break;
            }
        }
    }

    // ---- code ----

    // Colours code in [i, e); with endChar set, stops before endChar + ">"
    // outside strings and block comments and returns its position.
    size_t code(const CompiledLanguage& L, size_t i, size_t e, char endChar)
    {
        constexpr unsigned kAnySymbol = ~0u;
        while (i < e) {
            // An index beyond this language's tables, such as one left by another language, falls
            // back to normal code instead of reading past the table.
            if ((m_state.code == LexState::CodeComment && m_state.codeIndex >= L.m_commentClose.size())
                || (m_state.code == LexState::CodeString && m_state.codeIndex >= L.m_stringClose.size()))
                m_state.code = LexState::CodeNormal; // a state from another language
            if (m_state.code == LexState::CodeComment) {
                const std::string& close = L.m_commentClose[m_state.codeIndex];
                // The closer is searched for with the language's case rule. If this line has none,
                // the rest of it is comment and the state carries over.
                const size_t k = find(m_p, i, e, close, !L.m_caseSensitive);
                const size_t to = k < e ? k + close.size() : e;
                fill(i, to, TextKind::Comment);
                if (k < e)
                    m_state.code = LexState::CodeNormal;
                i = to;
                continue;
            }
            if (m_state.code == LexState::CodeString) {
                const std::string& close = L.m_stringClose[m_state.codeIndex];
                size_t j = i;
                bool closed = false;
                while (j < e) {
                    const unsigned char c = at(j);
                    // The escape byte takes the next byte with it, so an escaped quote such as \"
                    // does not close a '"' string. As the last byte of the line, it sets
                    // m_escapedEol and the string goes on into the next line.
                    if (int(c) == L.m_escape) {
                        if (j + 1 < e) {
                            j += 2;
                            continue;
                        }
                        m_escapedEol = true;
                        ++j;
                        break;
                    }
                    // String closers are compared byte for byte, even in case-insensitive
                    // languages.
                    if (c == static_cast<unsigned char>(close[0]) && equalsAt(m_p, j, e, close, false)) {
                        j += close.size();
                        closed = true;
                        break;
                    }
                    ++j;
                }
                fill(i, j, TextKind::String);
                if (closed)
                    m_state.code = LexState::CodeNormal;
                i = j;
                continue;
            }

            const unsigned char c = at(i);
            const std::uint8_t cls = L.m_class[c];
            // The end marker is checked only in normal code, so "?>" inside a string or block
            // comment does not end a PHP block.
            if (endChar && c == static_cast<unsigned char>(endChar) && i + 1 < e && m_p[i + 1] == '>')
                return i;
            if (cls & CompiledLanguage::Space) {
                size_t j = i + 1;
                while (j < e && (L.m_class[at(j)] & CompiledLanguage::Space))
                    ++j;
                fill(i, j, TextKind::Text);
                i = j;
                continue;
            }
            // A '.' starts a number only when a digit follows it and no word byte comes before it.
            // ".5" is a number; in "x.5" the '.' is not read as a number, and "5" then is one.
            if ((cls & CompiledLanguage::Digit)
                || (c == '.' && i + 1 < e && isAsciiDigit(at(i + 1))
                    && (i == 0 || !(L.m_class[at(i - 1)] & CompiledLanguage::Word)))) {
                i = number(i, e);
                continue;
            }
            // Symbols are tried before words, so a word-like comment opener or string delimiter
            // wins over a keyword spelled the same way.
            if (cls & CompiledLanguage::SymbolStart) {
                if (const CompiledLanguage::Symbol* s = L.matchSymbol(m_p, i, e, kAnySymbol)) {
                    i = symbol(*s, i, e, endChar);
                    continue;
                }
            }
            // A whole run of word bytes is read before any lookup, so "format" is not taken as the
            // keyword "for". Scope words win over keywords, and keywords win over word operators.
            if (cls & CompiledLanguage::WordStart) {
                size_t j = i + 1;
                while (j < e && (L.m_class[at(j)] & CompiledLanguage::Word))
                    ++j;
                const std::string_view word(m_p + i, j - i);
                TextKind k = TextKind::Text;
                if (L.m_scopeWords.contains(word))
                    k = TextKind::ScopeKeyword;
                else if (L.m_keywords.contains(word))
                    k = TextKind::Keyword;
                else if (L.m_operatorWords.contains(word))
                    k = TextKind::Operator;
                fill(i, j, k);
                i = j;
                continue;
            }
            // Any other byte, such as punctuation that starts no symbol, is one byte of plain
            // text.
            fill(i, i + 1, TextKind::Text);
            ++i;
        }
        return e;
    }

    size_t symbol(const CompiledLanguage::Symbol& s, size_t i, size_t e, char endChar)
    {
        // The symbol was matched inside [i, e), so to is never past e.
        const size_t to = i + s.text.size();
        switch (s.type) {
        case Type::CommentOpen:
            fill(i, to, TextKind::Comment);
            m_state.code = LexState::CodeComment;
            m_state.codeIndex = s.index;
            return to;
        case Type::LineComment: {
            // A line comment in a <? ?> or <% %> block ends where the block does.
            size_t end = e;
            if (endChar) {
                const char marker[2] = {endChar, '>'};
                // If the marker is not on this line, find returns e and the comment runs to the
                // line end. In PHP, "// x ?> y" gives a comment over "// x ", and code() then
                // stops at "?>".
                end = find(m_p, to, e, std::string_view(marker, 2), false);
            }
            fill(i, end, TextKind::Comment);
            return end;
        }
        // The symbol's index picks the closer, which for strings is the delimiter itself.
        case Type::StringDelim:
            fill(i, to, TextKind::String);
            m_state.code = LexState::CodeString;
            m_state.codeIndex = s.index;
            return to;
        case Type::Scope: fill(i, to, TextKind::ScopeKeyword); return to;
        case Type::Keyword: fill(i, to, TextKind::Keyword); return to;
        case Type::Operator: fill(i, to, TextKind::Operator); return to;
        }
        return to;
    }

    // Digits, a hexadecimal "0x", a fraction, an exponent with its sign and a
    // unit or suffix ("10px", "2UL").
    size_t number(size_t i, size_t e)
    {
        size_t j = i;
        // "0x" makes a hex number only when the 'x' directly follows a leading '0'. Exponent signs
        // are then refused, since 'e' is a hex digit.
        const bool hex = at(i) == '0' && i + 1 < e && (at(i + 1) | 0x20) == 'x';
        if (hex)
            j += 2;
        while (j < e) {
            const unsigned char c = at(j);
            // Letters, digits, '_' and '.' all extend a number, so units, suffixes and "1.2.3"
            // stay in one token.
            if (isAsciiAlnum(c) || c == '_' || c == '.') {
                ++j;
            } else if ((c == '+' || c == '-') && !hex && j > i && (at(j - 1) | 0x20) == 'e'
                       && j + 1 < e && isAsciiDigit(at(j + 1))) {
                ++j;
            } else {
                break;
            }
        }
        fill(i, j, TextKind::Number);
        return j;
    }

    // ---- markup ----

    size_t tagText(size_t i, size_t e)
    {
        const CompiledLanguage& M = m_markup;
        size_t j = i;
        while (j < e && !(M.m_class[at(j)] & CompiledLanguage::MarkupStop))
            ++j;
        fill(i, j, TextKind::TagText);
        if (j >= e)
            return e;
        // Markup comment openers are tried before tags, so when "<!-- -->" is defined, "<!--"
        // opens a comment instead of a tag.
        if (const CompiledLanguage::Symbol* s = M.matchSymbol(m_p, j, e, 1u << unsigned(Type::CommentOpen))) {
            fill(j, j + s->text.size(), TextKind::Comment);
            m_state.mode = LexState::MarkupComment;
            m_state.markupComment = s->index;
            return j + s->text.size();
        }
        if (at(j) == '&')
            return entity(j, e);
        if (at(j) == '<')
            return tagStart(j, e);
        // A stop byte that starts nothing, such as the first byte of a comment opener that did not
        // match, is one byte of tag text.
        fill(j, j + 1, TextKind::TagText);
        return j + 1;
    }

    size_t markupComment(size_t i, size_t e)
    {
        const CompiledLanguage& M = m_markup;
        // A stale index ends the comment without consuming anything; line() then reads the same
        // bytes as tag text.
        if (m_state.markupComment >= M.m_commentClose.size()) {
            m_state.mode = LexState::TagTextMode;
            return i;
        }
        const std::string& close = M.m_commentClose[m_state.markupComment];
        const size_t k = find(m_p, i, e, close, !M.m_caseSensitive);
        const size_t to = k < e ? k + close.size() : e;
        fill(i, to, TextKind::Comment);
        if (k < e)
            m_state.mode = LexState::TagTextMode;
        return to;
    }

    size_t entity(size_t j, size_t e)
    {
        size_t k = j + 1;
        // A numeric reference needs at least one digit: "&#65;" and "&#x41;" are entities, while
        // for "&#;" only the '&' is coloured, as text. The ';' is optional.
        if (k < e && at(k) == '#') {
            ++k;
            const bool hex = k < e && (at(k) | 0x20) == 'x';
            if (hex)
                ++k;
            const size_t digits = k;
            while (k < e && (hex ? isHexDigit(at(k)) : isAsciiDigit(at(k))))
                ++k;
            if (k == digits) {
                fill(j, j + 1, TextKind::TagText);
                return j + 1;
            }
            if (k < e && at(k) == ';')
                ++k;
            fill(j, k, TextKind::TagEntity);
            return k;
        }
        size_t n = k;
        while (n < e && isAsciiAlnum(at(n)))
            ++n;
        const bool semicolon = n < e && at(n) == ';';
        const CompiledLanguage& M = m_markup;
        // Without an entity list, a name counts only if ';' follows it: "&amp;" is an entity,
        // "&amp " is not. With a list, the name must be in it, matched with case, and the ';' is
        // optional. An unknown name is coloured as tag text together with its '&'.
        const bool known = n > k
                           && (M.m_entities.empty() ? semicolon
                                                    : M.m_entities.contains(std::string_view(m_p + k, n - k)));
        if (!known) {
            fill(j, n, TextKind::TagText);
            return n;
        }
        const size_t to = n + (semicolon ? 1 : 0);
        fill(j, to, TextKind::TagEntity);
        return to;
    }

    void enterEmbedded(std::uint8_t embed)
    {
        // Code state starts fresh in every block, so a string or comment left open in one block
        // does not carry into the next.
        m_state.mode = LexState::Embedded;
        m_state.sub = embed;
        m_state.code = LexState::CodeNormal;
        m_state.codeIndex = 0;
    }

    void enterTagText()
    {
        m_state.mode = LexState::TagTextMode;
        m_state.sub = 0;
        m_state.code = LexState::CodeNormal;
    }

    size_t nameEnd(size_t i, size_t e) const
    {
        while (i < e && isNameChar(at(i)))
            ++i;
        return i;
    }

    size_t tagStart(size_t j, size_t e)
    {
        const CompiledLanguage& M = m_markup;
        const unsigned char c1 = j + 1 < e ? at(j + 1) : 0;
        // "<?" opens a PHP block only when a PHP language is present, and then only as "<?php" not
        // followed by a name byte, as "<?=", or as "<?" followed by a blank or the line end.
        // "<?xml" and every other form become processing instructions, which "?>" closes.
        if (c1 == '?') {
            size_t len = 0;
            if (m_l.php) {
                // equalsAt folds case here, so "<?PHP" also opens a block.
                if (equalsAt(m_p, j, e, "<?php", true) && (j + 5 >= e || !isNameChar(at(j + 5))))
                    len = 5;
                else if (j + 2 < e && at(j + 2) == '=')
                    len = 3;
                else if (j + 2 >= e || isBlank(at(j + 2)))
                    len = 2;
            }
            if (len) {
                fill(j, j + len, TextKind::TagElementName);
                enterEmbedded(LexState::EmbedPhp);
                return j + len;
            }
            const size_t end = nameEnd(j + 2, e);
            fill(j, end, TextKind::TagElementName);
            m_state.mode = LexState::InTag;
            m_state.sub = LexState::ProcessingInstruction;
            return end;
        }
        // "<%" opens an ASP block only when an ASP language is present; "<%=" and "<%@" take their
        // third byte into the marker.
        if (c1 == '%' && m_l.asp) {
            const size_t len = (j + 2 < e && (at(j + 2) == '=' || at(j + 2) == '@')) ? 3 : 2;
            fill(j, j + len, TextKind::TagElementName);
            enterEmbedded(LexState::EmbedAsp);
            return j + len;
        }
        // "<!" followed by a letter, as in "<!DOCTYPE", is a declaration tag.
        if (c1 == '!' && j + 2 < e && isAsciiAlpha(at(j + 2))) {
            const size_t end = nameEnd(j + 2, e);
            fill(j, end, TextKind::TagElementName);
            m_state.mode = LexState::InTag;
            m_state.sub = LexState::Declaration;
            return end;
        }
        const bool closing = c1 == '/';
        const size_t n = j + 1 + (closing ? 1 : 0);
        if (n < e && isNameStart(at(n))) {
            const size_t end = nameEnd(n, e);
            const std::string_view name(m_p + n, end - n);
            fill(j, n, TextKind::TagElementName);
            // A name is coloured as an element only if the tag list is empty or contains it;
            // either way, the tag is parsed the same.
            fill(n, end, (M.m_tags.empty() || M.m_tags.contains(name)) ? TextKind::TagElementName : TextKind::Text);
            m_state.mode = LexState::InTag;
            m_state.sub = LexState::OtherTag;
            // Only opening script and style tags lead into embedded code at their '>'; they are
            // matched ignoring case and by exact length, so "</script" and "<scripts" do not.
            if (!closing && name.size() == 6 && equalsAt(m_p, n, end, "script", true))
                m_state.sub = LexState::ScriptTag;
            else if (!closing && name.size() == 5 && equalsAt(m_p, n, end, "style", true))
                m_state.sub = LexState::StyleTag;
            return end;
        }
        // A '<' followed by anything else, as in "a < b", is tag text.
        fill(j, j + 1, TextKind::TagText);
        return j + 1;
    }

    void finishTag()
    {
        // The tag kind that tagStart recorded, possibly changed to VbScriptTag by an attribute
        // value, picks the block that follows '>'.
        switch (m_state.sub) {
        case LexState::ScriptTag: enterEmbedded(LexState::EmbedScript); break;
        case LexState::VbScriptTag: enterEmbedded(LexState::EmbedVbScript); break;
        case LexState::StyleTag: enterEmbedded(LexState::EmbedStyle); break;
        default: enterTagText(); break;
        }
    }

    size_t inTag(size_t i, size_t e)
    {
        const CompiledLanguage& M = m_markup;
        const unsigned char c = at(i);
        if (isBlank(c)) {
            size_t j = i + 1;
            while (j < e && isBlank(at(j)))
                ++j;
            fill(i, j, TextKind::Text);
            return j;
        }
        if (c == '>') {
            fill(i, i + 1, TextKind::TagElementName);
            finishTag();
            return i + 1;
        }
        // "/>" always returns to tag text, so "<script/>" opens no script block. "?>" closes only
        // a processing instruction.
        if ((c == '/' || (c == '?' && m_state.sub == LexState::ProcessingInstruction)) && i + 1 < e
            && at(i + 1) == '>') {
            fill(i, i + 2, TextKind::TagElementName);
            enterTagText();
            return i + 2;
        }
        if (c == '=') {
            // '=' switches to InTagValue. Blanks after it leave the mode unchanged, so the value
            // may follow spaces.
            fill(i, i + 1, TextKind::Operator);
            m_state.mode = LexState::InTagValue;
            return i + 1;
        }
        if (c == '"' || c == '\'')
            return tagString(i, e, char(c), i + 1);
        // A tag left open: the next tag starts anew.
        if (c == '<' && i + 1 < e && (isNameStart(at(i + 1)) || at(i + 1) == '/' || at(i + 1) == '!' || at(i + 1) == '?')) {
            // Nothing is consumed here; tagText reads the '<' again as the start of the next tag.
            enterTagText();
            return i;
        }
        if (m_state.mode == LexState::InTagValue) {
            // An unquoted value runs to a blank or '>', and noteScriptLanguage checks it too, so
            // language=vbscript is caught.
            size_t j = i;
            while (j < e && !isBlank(at(j)) && at(j) != '>')
                ++j;
            fill(i, j, TextKind::String);
            noteScriptLanguage(i, j);
            m_state.mode = LexState::InTag;
            return j;
        }
        if (isAttributeChar(c)) {
            size_t j = i + 1;
            while (j < e && isAttributeChar(at(j)))
                ++j;
            // With no attribute list, every attribute-like run is coloured as an attribute name.
            const bool known = M.m_attributes.empty() || M.m_attributes.contains(std::string_view(m_p + i, j - i));
            fill(i, j, known ? TextKind::TagAttributeName : TextKind::Text);
            return j;
        }
        // A byte no case takes, such as a lone '/', is one byte of text, and the tag goes on.
        fill(i, i + 1, TextKind::Text);
        return i + 1;
    }

    // An attribute value in quotes, from i (at the opening quote, or at a
    // line start inside the value) with its text starting at from.
    size_t tagString(size_t i, size_t e, char quote, size_t from)
    {
        // The search starts at from, which is past the opening quote when there is one, so the
        // opening quote cannot close the value.
        const char* q = from < e ? static_cast<const char*>(std::memchr(m_p + from, quote, e - from)) : nullptr;
        const size_t to = q ? size_t(q - m_p) + 1 : e;
        fill(i, to, TextKind::String);
        noteScriptLanguage(i, to);
        if (q) {
            m_state.mode = LexState::InTag;
        } else {
            // An unclosed value runs to the line end. The quote kind is kept in one bit, so on the
            // next line tagString continues from the first byte.
            m_state.mode = LexState::InTagQuote;
            m_state.quote = quote == '\'' ? 1 : 0;
        }
        return to;
    }

    // <script language="vbscript"> or type="text/vbscript".
    void noteScriptLanguage(size_t i, size_t e)
    {
        // Every attribute value of an opening script tag is checked, quoted or not, and "vbscript"
        // may appear anywhere in it, in any case.
        if (m_state.sub == LexState::ScriptTag && containsIgnoringCase(m_p, i, e, "vbscript"))
            m_state.sub = LexState::VbScriptTag;
    }

    // "</script" or "</style" ending an embedded block, or e.
    size_t endTag(size_t i, size_t e, std::string_view name) const
    {
        while (i < e) {
            const char* lt = static_cast<const char*>(std::memchr(m_p + i, '<', e - i));
            if (!lt)
                return e;
            const size_t k = size_t(lt - m_p);
            // The end tag needs '/' directly after '<', then the name in any case, then a non-name
            // byte or the line end: "</SCRIPT>" ends a block, but "</scripts>" does not. The
            // search ignores strings and comments, so "</script>" inside a script string also ends
            // the block.
            if (k + 2 + name.size() <= e && m_p[k + 1] == '/' && equalsAt(m_p, k + 2, e, name, true)
                && (k + 2 + name.size() == e || !isNameChar(at(k + 2 + name.size()))))
                return k;
            i = k + 1;
        }
        return e;
    }

    size_t embeddedCode(size_t i, size_t e)
    {
        const std::uint8_t embed = m_state.sub;
        const CompiledLanguage& L = embedded(embed);
        if (embed == LexState::EmbedPhp || embed == LexState::EmbedAsp) {
            // PHP blocks end at "?>" and ASP blocks at "%>". The two-byte marker is coloured like
            // a tag, and tag text follows it. If the marker is not on this line, the block and its
            // code state carry over to the next line.
            const size_t k = code(L, i, e, embed == LexState::EmbedPhp ? '?' : '%');
            if (k >= e)
                return e;
            fill(k, k + 2, TextKind::TagElementName);
            enterTagText();
            return k + 2;
        }
        // Script and style code is coloured only up to the end tag; tagStart then colours
        // "</script" or "</style" as a closing tag.
        const size_t m = endTag(i, e, embed == LexState::EmbedStyle ? "style" : "script");
        code(L, i, m, 0);
        if (m >= e)
            return e;
        // Any comment or string still open in the block is dropped when the end tag is reached.
        enterTagText();
        return tagStart(m, e);
    }

    // m_l refers to the caller's languages, which must outlive the run.
    const LexerLanguages& m_l;
    const char* m_p;
    std::uint8_t* m_out;
    bool m_markupDocument;
    const CompiledLanguage& m_markup;
    LexState m_state;
    // Set when a string's line ends in the escape byte. It is reset at every line start and read
    // by lineEnd.
    bool m_escapedEol = false;
};

Lexer::Lexer(LexerLanguages languages) : m_languages(std::move(languages)) {}

int Lexer::colour(const char* text, size_t size, int state, std::uint8_t* kinds, std::vector<int>* lineStates) const
{
    // Without an active language, every byte is text and each line terminator gets state 0. An LF,
    // a lone CR and a CRLF each count once, the same way run splits lines.
    if (!isActive()) {
        std::memset(kinds, kind(TextKind::Text), size);
        if (lineStates) {
            for (size_t i = 0; i < size; ++i) {
                if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= size || text[i + 1] != '\n')))
                    lineStates->push_back(0);
            }
        }
        return 0;
    }
    // kinds must hold size bytes. Each call starts a fresh run from the given state.
    return LexerRun(m_languages, text, kinds).run(size, state, lineStates);
}

} // namespace velvane

#pragma once

#include "core/editor/language_definition.h"

#include <QMetaType>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velvane {

// Kinds of text the colouring tells apart; their numbers are the editor's
// font-style indices (and style numbers), and 4 + 2 * kind its colour indices.
enum class TextKind : std::uint8_t {
    Text = 0,
    Number,
    Keyword,
    Operator,
    ScopeKeyword,
    Comment,
    String,
    TagText,
    TagEntity,
    TagElementName,
    TagAttributeName,
};
inline constexpr int kTextKindCount = 11;

// A language definition turned into lookup tables for the lexer.
class CompiledLanguage {
public:
    CompiledLanguage(QString name, LanguageDefinition definition);

    const QString& name() const { return m_name; }
    const LanguageDefinition& definition() const { return m_definition; }
    // The Style code, Procedural for codes the lexer does not know.
    int style() const { return m_style; }
    bool isMarkup() const { return m_style != LanguageDefinition::Procedural; }

private:
    friend class Lexer;
    friend class LexerRun;

    // Names matched whole: exact, ignoring case (folded), or by a prefix
    // given as an item ending in "*" ("data-*").
    struct WordSet {
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        std::unordered_set<std::string, Hash, std::equal_to<>> words;
        std::vector<std::string> prefixes;
        bool fold = false;
        // By (folded) first byte, bit n: a word of n bytes; bit 63: longer
        // ones. Most words that are not in the set stop here.
        std::array<std::uint64_t, 256> lengths{};

        void add(std::string_view word);
        bool empty() const { return words.empty() && prefixes.empty(); }
        bool contains(std::string_view word) const;
    };

    enum class SymbolType : std::uint8_t { CommentOpen, LineComment, StringDelim, Scope, Keyword, Operator };
    struct Symbol {
        std::string text;
        SymbolType type;
        std::uint16_t index; // comment pair or string delimiter
        bool wordLike;       // must stand alone as a word ("Rem")
        bool fold;           // matched ignoring case
    };

    enum CharClass : std::uint8_t { Word = 1, WordStart = 2, Digit = 4, SymbolStart = 8, Space = 16, MarkupStop = 32 };

    void addSymbol(const std::string& text, SymbolType type, std::uint16_t index);
    const Symbol* matchSymbol(const char* p, size_t i, size_t end, unsigned typeMask) const;

    QString m_name;
    LanguageDefinition m_definition;
    int m_style = LanguageDefinition::Procedural;
    bool m_caseSensitive = false;

    std::array<std::uint8_t, 256> m_class{};
    int m_escape = -1; // the escape byte, -1 for none
    std::vector<Symbol> m_symbols;
    std::array<std::vector<std::uint16_t>, 256> m_symbolsByByte; // longest first
    std::vector<std::string> m_commentClose;                   // by comment pair
    std::vector<std::string> m_stringClose;                    // by string delimiter
    WordSet m_keywords, m_scopeWords, m_operatorWords;
    WordSet m_tags, m_attributes, m_entities;
};

using LanguagePtr = std::shared_ptr<const CompiledLanguage>;
LanguagePtr compileLanguage(const QString& name, const LanguageDefinition& definition);

// The languages one document is coloured with: its own and those embedded in
// markup (<script>, <style>, <?php ?>, <% %>). Empty slots colour as plain text.
struct LexerLanguages {
    LanguagePtr main;
    LanguagePtr markup;   // the markup around the main language's blocks
    LanguagePtr script;   // <script>
    LanguagePtr vbscript; // <script language="vbscript">
    LanguagePtr style;    // <style>
    LanguagePtr php;      // <?php ?>
    LanguagePtr asp;      // <% %>

    friend bool operator==(const LexerLanguages&, const LexerLanguages&) = default;
};
// Fills the slots a document of main needs, finding the embedded languages
// by the names the program gives them (HTML, JavaScript, VBScript, CSS, PHP).
LexerLanguages lexerLanguagesFor(const LanguagePtr& main,
                                 const std::function<LanguagePtr(const QString&)>& find);

// The tokenizer: pure, and resumable at any line start from the state that
// line starts in.
class Lexer {
public:
    Lexer() = default;
    explicit Lexer(LexerLanguages languages);

    const LexerLanguages& languages() const { return m_languages; }
    bool isActive() const { return m_languages.main != nullptr; }

    // Colours size bytes of UTF-8 text starting at a line start in state
    // `state` (0 at the start of a document): one TextKind per byte into
    // kinds. Each line break appends to lineStates the state the next line
    // starts in. Returns the state at the end of the text.
    int colour(const char* text, size_t size, int state, std::uint8_t* kinds, std::vector<int>* lineStates) const;

private:
    LexerLanguages m_languages;
};

} // namespace velvane

Q_DECLARE_METATYPE(velvane::LanguagePtr)

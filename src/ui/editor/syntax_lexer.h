// Colours a CodeEditor with the core tokenizer, a range at a time.
#pragma once

#include "core/editor/lexer.h"

#include "ui/editor/qscintilla.h"

#include <vector>

namespace velvane {

// Styles are the TextKind numbers. Each range is read in place
// (SCI_GETRANGEPOINTER) and styled with one SCI_SETSTYLINGEX buffer; the
// state each line starts in is kept as Scintilla's line state, so styling
// resumes at any line start and an edit restyles from its own line only as
// far as Scintilla asks (the visible part). A line of
// CodeEditor::LongLineBytes or more is coloured only that far.
class SyntaxLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit SyntaxLexer(QObject* parent = nullptr);
    ~SyntaxLexer() override;

    const char* language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    const Lexer& tokenizer() const { return m_lexer; }
    // True when the languages differ from those in use; the document is then
    // restyled from its start.
    bool setLanguages(const LexerLanguages& languages);

private:
    int colourRange(long from, long to, long line, int state);

    Lexer m_lexer;
    std::vector<std::uint8_t> m_kinds;
    std::vector<int> m_lineStates;
};

} // namespace velvane

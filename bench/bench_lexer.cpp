// Colouring a 20 MB page to its end with our lexer and the HTML definition we
// ship, against QsciLexerHTML styling the same text in the same run; and the
// time to colour the first screen once the page is open.
#include "bench_util.h"
#include "core/editor/language_definition.h"
#include "core/editor/lexer.h"
#include "ui/editor/code_editor.h"

#include <QApplication>

#include <cstdio>

namespace {

using Sci = QsciScintillaBase;

// Clears the styles and styles the whole text; false when it did not reach the end.
bool styleToEnd(QsciScintilla& editor)
{
    editor.SendScintilla(Sci::SCI_CLEARDOCUMENTSTYLE);
    editor.SendScintilla(Sci::SCI_COLOURISE, 0ul, -1l);
    return editor.SendScintilla(Sci::SCI_GETENDSTYLED) == editor.SendScintilla(Sci::SCI_GETLENGTH);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    using velvane::CodeEditor;
    using velvane::CodeEditorGlobals;

    const velvane::LanguageScan scan =
        velvane::scanLanguageFolder(QStringLiteral(VELVANE_SOURCE_DIR "/resources/languages"));
    for (const velvane::RegisteredLanguage& l : scan.languages)
        CodeEditorGlobals::AddLanguage(l.name, QVariant::fromValue(velvane::compileLanguage(l.name, l.definition)));
    if (CodeEditorGlobals::FindLanguage(QStringLiteral("HTML")).isEmpty()) {
        std::fprintf(stderr, "the HTML definition was not found\n");
        return 1;
    }

    const QByteArray page = bench::generatedPage(20 * 1024 * 1024).toUtf8();

    CodeEditor ours;
    ours.SetTextUtf8(page);
    ours.SetLanguage(QStringLiteral("HTML"));
    bool complete = true;
    const double oursMs = bench::medianMs(5, [&] { complete = styleToEnd(ours) && complete; });

    QsciScintilla reference;
    reference.setUtf8(true);
    QsciLexerHTML html;
    reference.setLexer(&html);
    reference.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(page.size()), page.constData());
    const double referenceMs = bench::medianMs(5, [&] { complete = styleToEnd(reference) && complete; });

    // The tokenizer alone, without Scintilla.
    const velvane::Lexer* tokenizer = nullptr;
    const auto find = [](const QString& name) {
        return CodeEditorGlobals::LanguageDefinition(name).value<velvane::LanguagePtr>();
    };
    const velvane::Lexer lexer(velvane::lexerLanguagesFor(find(QStringLiteral("HTML")), find));
    tokenizer = &lexer;
    std::vector<std::uint8_t> kinds(size_t(page.size()));
    std::vector<int> lineStates;
    const double tokenizerMs = bench::medianMs(5, [&] {
        lineStates.clear();
        tokenizer->colour(page.constData(), size_t(page.size()), 0, kinds.data(), &lineStates);
    });

    // Opening the page in a shown editor, painted once: Scintilla asks for
    // the visible lines only.
    long styled = 0;
    auto open = [&](bool coloured) {
        return bench::medianMs(3, [&] {
            CodeEditor editor;
            editor.resize(1200, 900);
            editor.show();
            if (coloured)
                editor.SetLanguage(QStringLiteral("HTML"));
            editor.SetTextUtf8(page);
            QCoreApplication::processEvents();
            if (coloured)
                styled = editor.SendScintilla(Sci::SCI_GETENDSTYLED);
        });
    };
    const double openColouredMs = open(true);
    const double openPlainMs = open(false);
    // The first screen's colouring alone, in the open page.
    CodeEditor shown;
    shown.resize(1200, 900);
    shown.show();
    shown.SetTextUtf8(page);
    shown.SetLanguage(QStringLiteral("HTML"));
    QCoreApplication::processEvents();
    const long screenEnd = shown.SendScintilla(
        Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(shown.SendScintilla(Sci::SCI_LINESONSCREEN) + 1));
    // Colourising from 0 makes Scintilla forget the styles from there on.
    const double firstScreenMs =
        bench::medianMs(21, [&] { shown.SendScintilla(Sci::SCI_COLOURISE, 0ul, screenEnd); });

    // A keystroke in the middle of the open page: the text is restyled from
    // the edited line to the end of the screen.
    shown.SendScintilla(Sci::SCI_GOTOLINE, static_cast<unsigned long>(shown.LineCount() / 2));
    shown.SendScintilla(Sci::SCI_SCROLLCARET);
    QCoreApplication::processEvents();
    const double keystrokeMs = bench::medianMs(21, [&] {
        shown.SendScintilla(Sci::SCI_ADDTEXT, 1ul, "x");
        shown.viewport()->repaint();
    });
    // The same in a bare QsciScintilla without colouring.
    QsciScintilla bare;
    bare.resize(1200, 900);
    bare.show();
    bare.setUtf8(true);
    bare.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(page.size()), page.constData());
    bare.SendScintilla(Sci::SCI_GOTOLINE, static_cast<unsigned long>(shown.LineCount() / 2));
    QCoreApplication::processEvents();
    const double bareKeystrokeMs = bench::medianMs(21, [&] {
        bare.SendScintilla(Sci::SCI_ADDTEXT, 1ul, "x");
        bare.viewport()->repaint();
    });

    if (!complete || styled <= 0) {
        std::fprintf(stderr, "styling did not reach the end or the first screen\n");
        return 1;
    }
    std::printf("colour 20 MB to the end: ours %.1f ms (%.0f MB/s), QsciLexerHTML %.1f ms (%.0f MB/s)\n", oursMs,
                page.size() / 1048576.0 / (oursMs / 1000), referenceMs, page.size() / 1048576.0 / (referenceMs / 1000));
    std::printf("tokenizer alone %.1f ms (%.0f MB/s)\n", tokenizerMs, page.size() / 1048576.0 / (tokenizerMs / 1000));
    std::printf("first screen: coloured in %.3f ms; opening and painting the page %.1f ms coloured "
                "(%ld bytes styled), %.1f ms plain\n",
                firstScreenMs, openColouredMs, styled, openPlainMs);
    std::printf("keystroke in the middle of the page, repainted: %.2f ms coloured, %.2f ms bare QsciScintilla\n",
                keystrokeMs, bareKeystrokeMs);
    std::printf("lexer %.3f 1.0\n", oursMs / referenceMs);
    return 0;
}

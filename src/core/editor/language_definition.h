#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velvane {

// What a language definition file tells the code editor. Lists hold their
// items separated by line feeds.
struct LanguageDefinition {
    // Style codes: how the editor reads a document of the language.
    enum StyleCode {
        Procedural = 0,    // code: keywords, operators, strings, comments
        Markup = 1,        // tags, attributes, entities, text between tags
        MarkupWithPI = 2,  // markup with this language inside <? ?> blocks
        MarkupWithASP = 3, // markup with this language inside <% %> blocks
    };

    bool CaseSensitive = false;
    QString EscapeChar;
    QString Keywords;
    QString MultiLineComments1;
    QString MultiLineComments2;
    QString Operators;
    QString ScopeKeywords1;
    QString ScopeKeywords2;
    QString SingleLineComments;
    QString StringDelims;
    int Style = Procedural;
    QString TagAttributeNames;
    QString TagElementNames;
    QString TagEntities;
    QString TerminatorChar;

    friend bool operator==(const LanguageDefinition&, const LanguageDefinition&) = default;
};

// One definition file read: the name it registers under and its definition.
struct RegisteredLanguage {
    QString name;
    LanguageDefinition definition;
    QString file;
};

// The keys of section "LANGUAGE" in the order they are read, Name last.
const QStringList& languageDefinitionKeys();

// The definition's conversions: a boolean is a number (0 false) or
// "True"/"False"; an integer is a number, rounded. Anything else, an empty
// text included, does not convert.
std::optional<bool> definitionBool(const QString& text);
std::optional<int> definitionInt(const QString& text);

// Reads one definition file. Every value except Name has each blank turned
// into a line feed. Nothing when CaseSensitive or Style does not convert (a
// missing or unreadable file among them).
std::optional<RegisteredLanguage> pRegisterLanguage(const QString& file);

// True when the last three characters of the lower-cased name are "lng".
bool isLanguageFileName(const QString& fileName);

// The files of a folder in the order the scan visits them: by name, ignoring
// case, as the program's own platform listed them. Hidden files, folders,
// pipes and devices are not listed.
QStringList languageFolderListing(const QString& folder);

struct LanguageScan {
    QList<RegisteredLanguage> languages; // in listing order
    QString failedFile;                  // the file that ended the scan, if any
};
// Reads every definition file of the folder in listing order, stopping at the
// first that fails; those read before it stay. A missing folder reads nothing.
LanguageScan scanLanguageFolder(const QString& folder);

// The language a document gets from its file name: endings compared exactly,
// case included. Nothing for other names (language and colouring unchanged).
struct LanguageChoice {
    QString language;
    bool colorSyntax = true;
    friend bool operator==(const LanguageChoice&, const LanguageChoice&) = default;
};
std::optional<LanguageChoice> languageForFileName(const QString& fileName);

} // namespace velvane

#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace velvane {

// Open-dialog filters of the browse icons.
namespace filters {
QString sounds();        // sFilterSounds
QString images();        // sFilterImages
QString imagesAlt();     // sFilterImagesAlt
QString all();           // sFilterAll
QString documents();     // sFilterDocuments
QString documentsAlt();  // sFilterDocumentsAlt
} // namespace filters

// Appends ` name="value"` when value is not empty; the value goes in as typed.
void appendAttribute(QString& text, const QString& name, const QString& value);

// "<meta" with name, http-equiv and content where not empty, then ">".
QString metaTag(const QString& name, const QString& httpEquiv, const QString& content);

// A number as the user's number format writes it (Czech: a decimal comma);
// nothing when the text is not a number.
std::optional<double> readNumber(const QString& text, const QLocale& locale);
// Rounds half to the even neighbour (2.5 gives 2, 3.5 gives 4).
long long roundHalfEven(double value);
// A count as the user's number format reads it, rounded half to even;
// nothing when the text is not a number. Huge values are clamped to ±1e9
// first so that the rounding cannot overflow; they stay beyond every limit.
std::optional<long long> readCount(const QString& text, const QLocale& locale);

// The items of the alignment lists (image, table, input, inline frame).
QStringList alignments();

// The document type declarations offered for new pages, HTML 4.01 first.
QStringList doctypeDeclarations();

// The colour a colour field's text denotes: "#" and hexadecimal pairs (after
// trimming), or one of seven names. known is false for anything else, and the
// colour is then white.
struct ColourText {
    bool known = false;
    int red = 255, green = 255, blue = 255;
    QString text;  // the text as the field keeps it ("#" texts trimmed)
    int number() const { return red | (green << 8) | (blue << 16); }
};
ColourText colourOfText(const QString& text);

// Spin fields: whether a typed character is accepted.
bool spinAcceptsCharacter(QChar c);
// The spinner position a text denotes inside [min, max], if any.
std::optional<int> spinPosition(const QString& text, int min, int max);

} // namespace velvane

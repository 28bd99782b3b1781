/*
 * Shared helpers for the dialog models. They provide open-dialog filters written as alternating
 * description|pattern pairs, and build attribute and meta tag text. Others read numbers in the
 * user's format and round them half to even, parse colour texts into red, green and blue, and
 * check what a spin field accepts. All of them are free functions and keep no state between calls.
 */
#include "core/dialogs/dialog_rules.h"

#include <algorithm>

#include <QStringList>

#include <cmath>

namespace velvane {

namespace filters {
QString sounds()
{
    return QStringLiteral("Všechny zvuky (*.wav;*.mid)|*.wav;*.mid|WAV soubory (*.wav)|*.wav|MID soubory (*.mid)|*.mid|"
                          "Všechny soubory (*.*)|*.*");
}
QString images()
{
    return QStringLiteral("Všechny obrázky (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp|"
                          "GIF soubory (*.gif)|*.gif|PNG soubory (*.png)|*.png|JPG soubory (*.jpg)|*.jpg|"
                          "JPEG soubory (*.jpeg)|*.jpeg|BMP soubory (*.bmp)|*.bmp|Všechny soubory (*.*)|*.*");
}
// Holds the same entries as images(); only the order of the single types differs.
QString imagesAlt()
{
    return QStringLiteral("Všechny obrázky (*.gif;*.jpg;*.jpeg;*.png;*.bmp)|*.gif;*.jpg;*.jpeg;*.png;*.bmp|"
                          "GIF soubory (*.gif)|*.gif|JPG soubory (*.jpg)|*.jpg|JPEG soubory (*.jpeg)|*.jpeg|"
                          "PNG soubory (*.png)|*.png|BMP soubory (*.bmp)|*.bmp|Všechny soubory (*.*)|*.*");
}
QString all()
{
    return QStringLiteral("Všechny soubory (*.*)|*.*");
}
QString documents()
{
    return QStringLiteral("Všechny podporované (*.htm;*.html;*.css;*.php*;*.js;*.vbs;*.asp;*.txt;)|"
                          "*.htm;*.html;*.css;*.php*;*.js;*.vbs;*.asp;*.txt;|HTM soubory (*.htm;*.html)|*.htm;*.html;|"
                          "CSS soubory (*.css)|*.css|PHP soubory (*.php*)|*.php*|JS soubory (*.js)|*.js|"
                          "VBS soubory (*.vbs)|*.vbs|ASP soubory (*.asp)|*.asp|Textové soubory (*.txt)|*.txt|"
                          "Všechny soubory (*.*)|*.*");
}
// Holds the same entries as documents(); only the order of the single types differs.
QString documentsAlt()
{
    return QStringLiteral("Všechny podporované (*.htm;*.html;*.css;*.php*;*.js;*.vbs;*.asp;*.txt;)|"
                          "*.htm;*.html;*.css;*.php*;*.js;*.vbs;*.asp;*.txt;|HTM soubory (*.htm;*.html)|*.htm;*.html;|"
                          "CSS soubory (*.css)|*.css|ASP soubory (*.asp)|*.asp|PHP soubory (*.php*)|*.php*|"
                          "JS soubory (*.js)|*.js|VBS soubory (*.vbs)|*.vbs|Textové soubory (*.txt)|*.txt|"
                          "Všechny soubory (*.*)|*.*");
}
} // namespace filters

void appendAttribute(QString& text, const QString& name, const QString& value)
{
    // An empty value adds nothing, so callers can append optional attributes without checking them
    // first.
    if (value.isEmpty())
        return;
    text += QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}

std::optional<double> readNumber(const QString& text, const QLocale& locale)
{
    bool ok = false;
    // Surrounding spaces are ignored. With a Czech locale "2,5" reads as 2.5, and infinities or
    // NaN count as no number.
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

long long roundHalfEven(double value)
{
    return static_cast<long long>(std::nearbyint(value)); // the default rounding mode is to nearest even
}

QString metaTag(const QString& name, const QString& httpEquiv, const QString& content)
{
    QString tag = QStringLiteral("<meta");
    appendAttribute(tag, QStringLiteral("name"), name);
    appendAttribute(tag, QStringLiteral("http-equiv"), httpEquiv);
    appendAttribute(tag, QStringLiteral("content"), content);
    // Example: name "author", an empty http-equiv and content "X" give <meta name="author"
    // content="X">.
    return tag + QLatin1Char('>');
}

std::optional<long long> readCount(const QString& text, const QLocale& locale)
{
    const std::optional<double> number = readNumber(text, locale);
    if (!number)
        return std::nullopt;
    // Example: the text "1e12" is clamped to 1e9 and gives 1000000000.
    return roundHalfEven(std::clamp(*number, -1e9, 1e9));
}

QStringList alignments()
{
    // The items are in alphabetical order, and a fixed list stores its index into this order.
    return {QStringLiteral("absbottom"),  QStringLiteral("absmiddle"),  QStringLiteral("baseline"),
            QStringLiteral("bottom"),     QStringLiteral("center"),     QStringLiteral("left"),
            QStringLiteral("middle"),     QStringLiteral("right"),      QStringLiteral("textbottom"),
            QStringLiteral("textmiddle"), QStringLiteral("texttop"),    QStringLiteral("top")};
}

QStringList doctypeDeclarations()
{
    // Builds an XHTML 1.0 declaration from the variant's name and its DTD file name.
    const auto xhtml = [](const char* kind, const char* file) {
        return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 %1//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/%2\">")
            .arg(QLatin1String(kind), QLatin1String(file));
    };
    // The last item is an XML declaration rather than a document type.
    return {QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"),
            QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">"),
            QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">"),
            xhtml("Strict", "xhtml1-strict.dtd"),
            xhtml("Transitional", "xhtml1-transitional.dtd"),
            xhtml("Frameset", "xhtml1-frameset.dtd"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>")};
}

ColourText colourOfText(const QString& text)
{
    ColourText c;
    c.text = text;
    // Only a leading # selects hex reading. Named colours are compared on the untrimmed text, so "
    // red" stays unknown.
    if (text.startsWith(QLatin1Char('#'))) {
        c.text = text.trimmed();
        // Each pair reads up to its first character that is not a hexadecimal digit.
        auto pair = [&](int from) {
            int value = 0;
            for (int i = from; i < from + 2 && i < c.text.size(); ++i) {
                const char16_t ch = c.text[i].unicode();
                const int digit = ch >= u'0' && ch <= u'9'   ? ch - u'0'
                                  : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
                                  : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                                                             : -1;
                if (digit < 0)
                    break;
                value = value * 16 + digit;
            }
            return value;
        };
        // Pairs start at 1, 3 and 5, and a missing pair reads 0. Example: "#ff8" gives red 255,
        // green 8 and blue 0, and "#1g2233" gives red 1.
        c.red = pair(1);
        c.green = pair(3);
        c.blue = pair(5);
        // Any text starting with # counts as known, even "#" alone, which gives black.
        c.known = true;
        return c;
    }
    static const struct {
        const char* name;
        int r, g, b;
    } names[] = {{"white", 255, 255, 255}, {"black", 0, 0, 0},     {"yellow", 255, 255, 0}, {"green", 0, 255, 0},
                 {"blue", 0, 0, 255},      {"magenta", 255, 0, 255}, {"red", 255, 0, 0}};
    const QString lower = text.toLower();
    // Matching ignores case, so "Red" gives 255, 0, 0.
    for (const auto& n : names) {
        if (lower == QLatin1String(n.name)) {
            c.known = true;
            c.red = n.r;
            c.green = n.g;
            c.blue = n.b;
        }
    }
    return c;
}

bool spinAcceptsCharacter(QChar c)
{
    // Besides the digits, only '.', '/', ':' and the control character 8 pass.
    return c == QChar(8) || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char(':')
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

std::optional<int> spinPosition(const QString& text, int min, int max)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const long long n = roundHalfEven(v);
    // The position must fit a 16-bit signed value and also the field's limits. Example: with min 0
    // and max 100, "100.4" gives 100 and "150" gives nothing.
    if (n < -32768 || n > 32767 || n < min || n > max)
        return std::nullopt;
    return int(n);
}

} // namespace velvane

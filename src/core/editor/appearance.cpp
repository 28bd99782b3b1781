/*
 * Maps the code editor's look between EditorAppearance and the settings store. Two fixed tables
 * pair each colour key and each font-style key with its slot in the arrays, and a third list names
 * the option and font keys in writing order. readAppearance walks the tables, converts each stored
 * text and stops at the first value that fails to convert. writeAppearance turns every value back
 * into text in the same key order and stops at the first failed write. defaultAppearance fills
 * only the colours from the settings defaults.
 */
#include "core/editor/appearance.h"

#include "core/app/settings_keys.h"
#include "core/app/settings_store.h"

#include <optional>

namespace velvane {

const std::array<AppearanceKey, kElementColourCount>& appearanceColourKeys()
{
    // The table order is the order of reading and writing; the index is the slot in
    // EditorAppearance::colours. The 31 entries use each slot from 0 to 30 exactly once.
    static const std::array<AppearanceKey, kElementColourCount> keys{{
        {"cmClrComment", 14},
        {"cmClrBookmark", 2},
        {"cmClrBookmarkBk", 3},
        {"cmClrCommentBk", 15},
        {"cmClrHDividerLines", 28},
        {"cmClrHighlightedLine", 30},
        {"cmClrKeyword", 8},
        {"cmClrKeywordBk", 9},
        {"cmClrLeftMargin", 1},
        {"cmClrLineNumber", 26},
        {"cmClrLineNumberBk", 27},
        {"cmClrNumber", 6},
        {"cmClrNumberBk", 7},
        {"cmClrOperator", 10},
        {"cmClrOperatorBk", 11},
        {"cmClrScopeKeyword", 12},
        {"cmClrScopeKeywordBk", 13},
        {"cmClrString", 16},
        {"cmClrStringBk", 17},
        {"cmClrTagAttributeName", 24},
        {"cmClrTagAttributeNameBk", 25},
        {"cmClrTagElementName", 22},
        {"cmClrTagElementNameBk", 23},
        {"cmClrTagEntity", 20},
        {"cmClrTagEntityBk", 21},
        {"cmClrTagText", 18},
        {"cmClrTagTextBk", 19},
        {"cmClrText", 4},
        {"cmClrTextBk", 5},
        {"cmClrVDividerLines", 29},
        {"cmClrWindow", 0},
    }};
    return keys;
}

const std::array<AppearanceKey, kElementStyleCount>& appearanceStyleKeys()
{
    // Each of the slots 0 to 11 of EditorAppearance::styles appears exactly once.
    static const std::array<AppearanceKey, kElementStyleCount> keys{{
        {"cmStyComment", 5},
        {"cmStyKeyword", 2},
        {"cmStyLineNumber", 11},
        {"cmStyNumber", 1},
        {"cmStyOperator", 3},
        {"cmStyScopeKeyword", 4},
        {"cmStyString", 6},
        {"cmStyTagAttributeName", 10},
        {"cmStyTagElementName", 9},
        {"cmStyTagEntity", 8},
        {"cmStyTagText", 7},
        {"cmStyText", 0},
    }};
    return keys;
}

const QStringList& appearanceOptionKeysWritten()
{
    // writeAppearance pairs these keys with its options array position by position, so the two
    // must change together. Language is written separately.
    static const QStringList keys = {
        QStringLiteral("SelBounds"),          QStringLiteral("LineNumbering"),   QStringLiteral("LineToolTips"),
        QStringLiteral("LineNumberStyle"),    QStringLiteral("LineNumberStart"), QStringLiteral("DisplayLeftMargin"),
        QStringLiteral("Font.Bold"),          QStringLiteral("Font.Italic"),     QStringLiteral("Font.Size"),
        QStringLiteral("Font.Strikethrough"), QStringLiteral("Font.Underline"),  QStringLiteral("Font.Name"),
        QStringLiteral("ColorSyntax"),
    };
    return keys;
}

QString fontSizeText(double points)
{
    // Fifteen significant digits in 'g' form: 9 gives "9" and 9.75 gives "9.75", with no trailing
    // zeros.
    return QString::number(points, 'g', 15);
}

bool readAppearance(const SettingsStore& store, int buttonFace, EditorAppearance& a)
{
    auto read = [&](const QString& section, const QString& key) {
        // Keys that default to the 3-D face colour get buttonFace as text for their fallback; the
        // rest get their settings default.
        const QString fallback = settings::isButtonFaceDefault(section, key) ? QString::number(buttonFace)
                                                                              : settings::defaultValue(section, key);
        return store.Read(section, key, fallback);
    };
    auto data = [&](const char* key) { return read(settings::Data, QString::fromLatin1(key)); };
    // The target is assigned only after a successful conversion, so a failed key leaves its field
    // untouched.
    auto readBool = [&](const char* key, bool& to) {
        const std::optional<bool> v = SettingsStore::toBool(data(key));
        if (v)
            to = *v;
        return v.has_value();
    };
    auto readInt = [&](const char* key, int& to) {
        const std::optional<int> v = SettingsStore::toInt(data(key));
        if (v)
            to = *v;
        return v.has_value();
    };

    // Colours are read first; a non-integer colour returns at once, with the colours before it
    // already stored in `a`.
    for (const AppearanceKey& k : appearanceColourKeys()) {
        const std::optional<int> v = SettingsStore::toInt(read(settings::Colors, QString::fromLatin1(k.key)));
        if (!v)
            return false;
        a.colours[size_t(k.index)] = *v;
    }
    // The || chain stops at the first key that fails, so the keys after it are never read.
    if (!readBool("SelBounds", a.selBounds) || !readBool("DisplayLeftMargin", a.displayLeftMargin)
        || !readBool("LineNumbering", a.lineNumbering) || !readBool("LineToolTips", a.lineToolTips)
        || !readInt("LineNumberStyle", a.lineNumberStyle) || !readInt("LineNumberStart", a.lineNumberStart))
        return false;
    if (!readBool("Font.Bold", a.fontBold) || !readBool("Font.Italic", a.fontItalic))
        return false;
    // The size is read as a double so that fractional point sizes survive.
    const std::optional<double> size = SettingsStore::toDouble(data("Font.Size"));
    if (!size)
        return false;
    a.fontSize = *size;
    if (!readBool("Font.Strikethrough", a.fontStrikethrough) || !readBool("Font.Underline", a.fontUnderline))
        return false;
    const QString face = data("Font.Name");
    // A stored "0" leaves the caller's fontName as it was.
    if (face != QLatin1String("0"))
        a.fontName = face;
    if (!readBool("ColorSyntax", a.colorSyntax))
        return false;
    for (const AppearanceKey& k : appearanceStyleKeys()) {
        // The code goes into a local first, so a failing style leaves its slot in `a` unchanged.
        int code = 0;
        if (!readInt(k.key, code))
            return false;
        a.styles[size_t(k.index)] = code;
    }
    return true;
}

EditorAppearance defaultAppearance(int buttonFace)
{
    EditorAppearance a;
    for (const AppearanceKey& k : appearanceColourKeys()) {
        const QString key = QString::fromLatin1(k.key);
        // When a colour's default text does not convert to an integer, its slot gets -1. The
        // options, font and styles keep the struct's own defaults.
        a.colours[size_t(k.index)] = settings::isButtonFaceDefault(settings::Colors, key)
                                         ? buttonFace
                                         : SettingsStore::toInt(settings::defaultValue(settings::Colors, key)).value_or(-1);
    }
    return a;
}

bool writeAppearance(SettingsStore& store, const EditorAppearance& a)
{
    // Booleans are stored as the words "True" and "False".
    auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    for (const AppearanceKey& k : appearanceColourKeys()) {
        if (!store.Write(settings::Colors, QString::fromLatin1(k.key), QString::number(a.colours[size_t(k.index)])))
            return false;
    }
    // The 13 values follow appearanceOptionKeysWritten index by index, for example lineNumberStyle
    // at index 3 and fontName at index 11.
    const QString options[] = {
        flag(a.selBounds),         flag(a.lineNumbering),         flag(a.lineToolTips),
        QString::number(a.lineNumberStyle), QString::number(a.lineNumberStart), flag(a.displayLeftMargin),
        flag(a.fontBold),          flag(a.fontItalic),            fontSizeText(a.fontSize),
        flag(a.fontStrikethrough), flag(a.fontUnderline),         a.fontName,
        flag(a.colorSyntax),
    };
    const QStringList& keys = appearanceOptionKeysWritten();
    // The loop runs over the key list, so options must hold at least as many entries as there are
    // keys.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!store.Write(settings::Data, keys[i], options[i]))
            return false;
    }
    for (const AppearanceKey& k : appearanceStyleKeys()) {
        if (!store.Write(settings::Data, QString::fromLatin1(k.key), QString::number(a.styles[size_t(k.index)])))
            return false;
    }
    // Language goes last, and its write result is the function's result.
    return store.Write(settings::Data, QStringLiteral("Language"), a.language);
}

} // namespace velvane

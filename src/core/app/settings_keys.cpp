/*
 * Builds a single table of every settings key, with its section and default text, and answers
 * lookups against it. allKeys builds the table on its first call and returns the same instance
 * from then on. find scans it, ignoring case, and both public lookups go through find. A null
 * default marks a key with no text default: isButtonFaceDefault reports such keys, and
 * defaultValue returns an empty string for them, as it does for unknown keys.
 */
#include "core/app/settings_keys.h"

namespace velvane::settings {

namespace {

QList<Key> buildTable()
{
    // Entries are in section order Data, Colors, FTP; allKeys hands out this order unchanged.
    // Colour entries written as nullptr have no text default.
    QList<Key> t = {
        {"Data", "ActiveHTML", "1"},
        {"Data", "ActiveLevy", "1"},
        {"Data", "ShowHTML", "1"},
        {"Data", "ShowLevy", "1"},
        {"Data", "MainHeight", "7260"},
        {"Data", "MainWidth", "8970"},
        {"Data", "ShowSplash", "1"},
        {"Data", "CreateNew", "1"},
        {"Data", "Doctype", ""},
        {"Data", "PastePathStyle", ""},
        {"Data", "ShowDetailsDHTML", "0"},
        {"Data", "ShowBorders", "0"},
        {"Data", "SnapToGrid", "0"},
        {"Data", "SnapToGridX", "50"},
        {"Data", "SnapToGridY", "50"},
        {"Data", "SelBounds", "True"},
        {"Data", "DisplayLeftMargin", "True"},
        {"Data", "LineNumbering", "True"},
        {"Data", "LineToolTips", "True"},
        {"Data", "LineNumberStyle", "1"},
        {"Data", "LineNumberStart", "1"},
        {"Data", "Font.Bold", "0"},
        {"Data", "Font.Italic", "0"},
        {"Data", "Font.Size", "9"},
        {"Data", "Font.Strikethrough", "0"},
        {"Data", "Font.Underline", "0"},
        {"Data", "Font.Name", "0"},
        {"Data", "ColorSyntax", "True"},
        {"Data", "Language", ""},
        {"Data", "cmStyText", "0"},
        {"Data", "cmStyNumber", "0"},
        {"Data", "cmStyKeyword", "0"},
        {"Data", "cmStyOperator", "0"},
        {"Data", "cmStyScopeKeyword", "0"},
        {"Data", "cmStyComment", "0"},
        {"Data", "cmStyString", "0"},
        {"Data", "cmStyTagText", "0"},
        {"Data", "cmStyTagEntity", "0"},
        {"Data", "cmStyTagElementName", "0"},
        {"Data", "cmStyTagAttributeName", "0"},
        {"Data", "cmStyLineNumber", "0"},
        {"Data", "Path", "FileName"},
        {"Data", "CustomPath", ""},
        // Help and the product's web site are ours to place.
        {"Data", "WebAddress", "https://velvane.org/"},

        {"Colors", "cmClrWindow", "-1"},
        {"Colors", "cmClrLeftMargin", nullptr},
        {"Colors", "cmClrBookmark", "11372404"},
        {"Colors", "cmClrBookmarkBk", "0"},
        {"Colors", "cmClrText", "0"},
        {"Colors", "cmClrTextBk", "-1"},
        {"Colors", "cmClrNumber", "0"},
        {"Colors", "cmClrNumberBk", "-1"},
        {"Colors", "cmClrKeyword", "16711680"},
        {"Colors", "cmClrKeywordBk", "-1"},
        {"Colors", "cmClrOperator", "199"},
        {"Colors", "cmClrOperatorBk", "-1"},
        {"Colors", "cmClrScopeKeyword", "0"},
        {"Colors", "cmClrScopeKeywordBk", "-1"},
        {"Colors", "cmClrComment", "8421376"},
        {"Colors", "cmClrCommentBk", "-1"},
        {"Colors", "cmClrString", "8421507"},
        {"Colors", "cmClrStringBk", "-1"},
        {"Colors", "cmClrTagText", "0"},
        {"Colors", "cmClrTagTextBk", "-1"},
        {"Colors", "cmClrTagEntity", "255"},
        {"Colors", "cmClrTagEntityBk", "-1"},
        {"Colors", "cmClrTagElementName", "8388608"},
        {"Colors", "cmClrTagElementNameBk", "-1"},
        {"Colors", "cmClrTagAttributeName", "199"},
        {"Colors", "cmClrTagAttributeNameBk", "-1"},
        {"Colors", "cmClrLineNumber", "0"},
        {"Colors", "cmClrLineNumberBk", nullptr},
        {"Colors", "cmClrHDividerLines", "16777215"},
        {"Colors", "cmClrVDividerLines", nullptr},
        {"Colors", "cmClrHighlightedLine", "16249328"},

        {"FTP", "ftp_server", ""},
        {"FTP", "ftp_username", ""},
        {"FTP", "ftp_password", ""},
    };
    // The six custom buttons come after FTP. The three arrays must each hold at least as many
    // items as the loop count of 6.
    static const char* const titles[] = {"Vlastní tlačítko 1", "Vlastní tlačítko 2",
                                         "Vlastní tlačítko 3", "Vlastní tlačítko 4",
                                         "Vlastní tlačítko 5", "Vlastní tlačítko 6"};
    static const char* const titleKeys[] = {"Title1", "Title2", "Title3", "Title4", "Title5", "Title6"};
    static const char* const codeKeys[] = {"Code1", "Code2", "Code3", "Code4", "Code5", "Code6"};
    for (int i = 0; i < 6; ++i) {
        // Title then Code for each button, giving Title1, Code1, Title2 and so on.
        t.append({"CustomButtons", titleKeys[i], titles[i]});
        t.append({"CustomButtons", codeKeys[i], ""});
    }
    return t;
}

const Key* find(const QString& section, const QString& key)
{
    // Linear scan in table order, so a duplicate entry would be shadowed by the first one. Both
    // parts compare ignoring case, so "data"/"activehtml" finds Data/ActiveHTML.
    for (const Key& k : allKeys())
        if (section.compare(QLatin1String(k.section), Qt::CaseInsensitive) == 0
            && key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

} // namespace

const QList<Key>& allKeys()
{
    // Built only once, on first use, and never changed afterwards. This is why find can return
    // pointers into it that stay valid for the rest of the program.
    static const QList<Key> table = buildTable();
    return table;
}

bool isButtonFaceDefault(const QString& section, const QString& key)
{
    const Key* k = find(section, key);
    // A key outside the table gives false, since k is null.
    return k && !k->defaultValue;
}

QString defaultValue(const QString& section, const QString& key)
{
    const Key* k = find(section, key);
    // An unknown key and a null default both give an empty QString, so only isButtonFaceDefault
    // tells the two apart. fromUtf8 keeps non-ASCII defaults, such as the button titles, intact.
    return k && k->defaultValue ? QString::fromUtf8(k->defaultValue) : QString();
}

QString customButtonTooltipDefault(int n)
{
    // n is not range-checked; n = 3 gives "Tlačítko 3", and any other int is formatted the same
    // way.
    return QStringLiteral("Tlačítko %1").arg(n);
}

} // namespace velvane::settings

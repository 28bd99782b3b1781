/*
 * Turns one catalogue row into a Request for the current view. Lookups by toolbar key or menu
 * objectName walk the static tables built in html_catalogue_data.cpp and return pointers into
 * them. runCatalogueAction then switches on the row's kind, and a Menu row re-enters through
 * runMenuItem. Text insertion goes through snippet, which gives nothing in any view but code and
 * design, while dialogs and popups are returned in the preview as well. Colour and file choices
 * run through BuildContext callbacks before any insertion is decided.
 */
#include "core/commands/html_catalogue.h"

#include "core/app/settings_store.h"

#include <QRegularExpression>

namespace velvane {

using namespace Qt::StringLiterals;

namespace {

constexpr int CodeView = 1;
constexpr int DesignView = 2;
constexpr int PreviewView = 3;

// The preview is left out: it still opens dialogs but takes no inserted text.
bool inserts(const BuildContext& ctx)
{
    return ctx.view == CodeView || ctx.view == DesignView;
}

Request snippet(const BuildContext& ctx, const QString& start, const QString& middle, const QString& end,
                bool caretInside, bool caretInsideIfEmpty)
{
    if (!inserts(ctx))
        return request::Nothing{};
    return request::Snippet{start, middle, end, caretInside, caretInsideIfEmpty};
}

// The selection becomes the middle, so with nothing selected start and end sit side by side with
// caretInsideIfEmpty set.
Request wrap(const BuildContext& ctx, const QString& start, const QString& end)
{
    return snippet(ctx, start, ctx.selection, end, false, true);
}

// The text stands in for the selection; middle and end stay empty and caretInsideIfEmpty is off.
Request replace(const BuildContext& ctx, const QString& text, bool caretInside = false)
{
    return snippet(ctx, text, QString(), QString(), caretInside, false);
}

// Any view but design yields nothing, so a Design row is inert in the code view and in the
// preview.
Request designCommand(const BuildContext& ctx, int command)
{
    if (ctx.view != DesignView)
        return request::Nothing{};
    return request::Design{command};
}

// pBrowseFile: the path as the user's path style writes it; empty when
// cancelled.
QString browse(BuildContext& ctx, const QString& filter)
{
    // A missing callback and a cancelled choice (nullopt) both give an empty path, which every
    // caller treats as a cancel.
    if (!ctx.browseFile)
        return QString();
    return ctx.browseFile(filter).value_or(QString());
}

// The short date with a four-digit year, as Windows writes it (Qt's short
// Czech format has a two-digit one).
QString shortDateFormat(const QLocale& locale)
{
    if (locale.language() == QLocale::Czech)
        return u"d.M.yyyy"_s;
    // Other locales keep Qt's short format with the year widened: "M/d/yy" becomes "M/d/yyyy", and
    // a format already holding yyyy is left as it is.
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (!f.contains(u"yyyy"_s))
        f.replace(u"yy"_s, u"yyyy"_s);
    return f;
}

// The time with seconds and without the time zone.
QString timeWithSecondsFormat(const QLocale& locale)
{
    if (locale.language() == QLocale::Czech)
        return u"H:mm:ss"_s;
    // Each standalone run of t is removed along with the blanks around it and replaced by one
    // space: "h:mm:ss AP t" becomes "h:mm:ss AP ", which is then trimmed to "h:mm:ss AP".
    static const QRegularExpression zone(u"\\s*\\bt+\\b\\s*"_s);
    QString f = locale.timeFormat(QLocale::LongFormat);
    f.replace(zone, u" "_s);
    return f.trimmed();
}

} // namespace

const HtmlToolbarButton* findToolbarButton(int toolbar, const QString& key)
{
    // The list position selects the toolbar, not the HtmlToolbar::index field. An empty key is
    // refused up front, so separator rows, whose key is empty, are never returned. If a key
    // repeats within one toolbar, the first row wins.
    if (toolbar < 0 || toolbar >= HtmlToolbarCount || key.isEmpty())
        return nullptr;
    for (const HtmlToolbarButton& b : htmlToolbars().at(toolbar).buttons) {
        if (b.key == key)
            return &b;
    }
    return nullptr;
}

QList<const HtmlMenuItem*> htmlMenuEntries(const QString& parent)
{
    QList<const HtmlMenuItem*> entries;
    // Keeps the table's order, so a submenu's children stay in append order even when other
    // entries sit between them. The pointers point into the static table and stay valid.
    for (const HtmlMenuItem& item : htmlMenuItems()) {
        if (item.parent == parent)
            entries.append(&item);
    }
    return entries;
}

const HtmlMenuItem* findMenuItem(const QString& objectName)
{
    if (objectName.isEmpty())
        return nullptr;
    for (const HtmlMenuItem& item : htmlMenuItems()) {
        if (item.objectName == objectName)
            return &item;
    }
    return nullptr;
}

QString pasteDateText(const QDateTime& now, const QLocale& locale)
{
    return locale.toString(now.date(), shortDateFormat(locale)) + u"  "_s
        + locale.toString(now.time(), timeWithSecondsFormat(locale));
}

QString movieObjectText(const MovieObject& movie, const QString& path)
{
    // Width and height are fixed at 32, and lines end in CR LF like the other catalogue texts.
    return u"<object classid=\""_s + movie.classId + u"\" codebase=\""_s + movie.codebase
        + u"\" width=\"32\" height=\"32\">\r\n<param name=\"src\" value=\""_s + path
        + u"\">\r\n<embed src=\""_s + path + u"\" pluginspage=\""_s + movie.pluginsPage + u"\" type=\""_s
        + movie.mimeType + u"\" width=\"32\" height=\"32\">\r\n</embed>\r\n</object>"_s;
}

request::Head styleSheetLink(const QString& path)
{
    const QString link = u"<link rel=\"stylesheet\" type=\"text/css\" href=\""_s + path + u"\">"_s;
    // The first text is the tab-indented link alone; the second wraps the link in a whole head
    // element.
    return {u"\t"_s + link, u"<head>\r\n\t"_s + link + u"\r\n</head>"_s};
}

Request runCatalogueAction(const CatalogueAction& a, BuildContext& ctx)
{
    // Without a document window (or with a picture window) nothing happens,
    // not even a dialog.
    if (ctx.view != CodeView && ctx.view != DesignView && ctx.view != PreviewView)
        return request::Nothing{};

    using Kind = CatalogueActionKind;
    switch (a.kind) {
    case Kind::Separator:
        return request::Nothing{};
    case Kind::Wrap:
        return wrap(ctx, a.start, a.end);
    case Kind::Replace:
        return replace(ctx, a.start, a.caretInside);
    // Dialogs come back in the preview too, because only snippet checks the view.
    case Kind::Dialog:
        return request::Dialog{a.target, a.presets};
    case Kind::Menu:
        return runMenuItem(a.target, ctx);
    case Kind::Design:
        return designCommand(ctx, a.design);
    case Kind::CodeOrDesign:
        // In the preview this falls through to designCommand and yields nothing.
        if (ctx.view == CodeView)
            return wrap(ctx, a.start, a.end);
        return designCommand(ctx, a.design);
    case Kind::ColourWrap: {
        // The colour dialog comes first, even in the preview; the selection
        // is read after it closes.
        const QString colour = ctx.pickColor ? ctx.pickColor().value_or(QString()) : QString();
        if (colour.isEmpty())
            return request::Nothing{};
        return wrap(ctx, a.start + colour + a.startTail, a.end);
    }
    case Kind::Popup:
    case Kind::Submenu:
        return request::Popup{a.target};
    case Kind::StyleSheetLink: {
        const QString path = browse(ctx, a.filter);
        // The head insertion acts in the code view only.
        if (path.isEmpty() || ctx.view != CodeView)
            return request::Nothing{};
        return styleSheetLink(path);
    }
    case Kind::Movie: {
        const QString path = browse(ctx, a.filter);
        if (path.isEmpty())
            return request::Nothing{};
        return replace(ctx, movieObjectText(a.movie, path));
    }
    case Kind::CustomButton: {
        // Button n reads key Code<n> from group CustomButtons, so button 3 reads Code3. With no
        // settings store or no stored value, empty text goes to replace.
        const QString key = u"Code"_s + QString::number(a.number);
        const QString code = ctx.settings ? ctx.settings->Read(u"CustomButtons"_s, key, QString()) : QString();
        return replace(ctx, code);
    }
    case Kind::DateTime:
        // An invalid ctx.now falls back to the current clock.
        return replace(ctx, pasteDateText(ctx.now.isValid() ? ctx.now : QDateTime::currentDateTime(), ctx.locale));
    }
    // Reached only for a kind value outside the listed enumerators.
    return request::Nothing{};
}

Request runToolbarButton(int toolbar, const QString& key, BuildContext& ctx)
{
    const HtmlToolbarButton* b = findToolbarButton(toolbar, key);
    if (!b)
        return request::Nothing{};
    return runCatalogueAction(b->action, ctx);
}

// A Menu row comes back here with the same ctx, so its target acts in the same view as the click.
Request runMenuItem(const QString& objectName, BuildContext& ctx)
{
    const HtmlMenuItem* item = findMenuItem(objectName);
    if (!item)
        return request::Nothing{};
    return runCatalogueAction(item->action, ctx);
}

} // namespace velvane

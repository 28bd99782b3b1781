/*
 * Builds an image tag and a hover-swap picture link from dialog fields, and registers both dialogs
 * by name. ImageDialog's browse button goes to choosePicture, which fills the source and the
 * picture's natural size through own(). own() records each field it sets in m_own, changed() drops
 * a field from that list, and ok() reports the fields still listed next to the generated tag. The
 * hover dialog only reads its two picture fields and emits a script, a link and an image.
 */
#include "core/dialogs/image_dialogs.h"

#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

// Takes the path by value and turns every backslash into a slash, so "C:\pics\a.gif" becomes
// "C:/pics/a.gif"; both dialogs here pass their picture paths through it before writing markup.
QString forwardSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

ImageDialog::ImageDialog(BuildContext& ctx) : DialogModel(ctx)
{
    declare(frmImage::Source, Kind::Text, QStringLiteral("Zdroj odkazu:"));
    declare(frmImage::Align, Kind::EditableList, QStringLiteral("Zarovnání:")).items =
        alignments();
    // Border is a spin limited to 0..100.
    declareSpin(frmImage::Border, QStringLiteral("Rámeček:"), 0, 100);
    declare(frmImage::AltText, Kind::Text, QStringLiteral("Alternativní text:"));
    declare(frmImage::Width, Kind::Text, QStringLiteral("Šířka:"));
    declare(frmImage::Height, Kind::Text, QStringLiteral("Výška:"));
    declare(frmImage::HorizontalSpace, Kind::Text, QStringLiteral("Vlevo a vpravo:"));
    declare(frmImage::VerticalSpace, Kind::Text, QStringLiteral("Nahoře a dole:"));
    // Defaults to a lone "#", which ok() treats as no map at all.
    declare(frmImage::UseMap, Kind::Text, QStringLiteral("Klikací mapa:"), QStringLiteral("#"));
    declare(frmImage::IsMap, Kind::Check, QStringLiteral("Souřadnice klikací mapy"), QStringLiteral("0"));
}

// Only the browse control is handled here; every other control goes to the base class.
bool ImageDialog::press(const QString& control)
{
    if (control != frmImage::Browse)
        return DialogModel::press(control);
    // An injected OpenFile wins over the context's browseFile; when neither exists the press still
    // counts as handled and nothing changes.
    const OpenFile& open = m_openFile ? m_openFile : m_ctx.browseFile;
    // An empty path is treated the same as a cancelled dialog.
    if (open)
        if (const auto chosen = open(filters::imagesAlt()); chosen && !chosen->isEmpty())
            choosePicture(*chosen);
    return true;
}

// The path with forward slashes into Text1; the size into Text4 and Text5,
// both emptied when the picture cannot be read.
void ImageDialog::choosePicture(const QString& path)
{
    // Kept exactly as the Open dialog returned it, backslashes included; only the Source field
    // gets the slashed form.
    m_picturePath = path;
    own(frmImage::Source, forwardSlashes(path));
    // No pictureSize callback counts the same as an unreadable picture, so width and height are
    // emptied.
    const std::optional<QSize> size = m_ctx.pictureSize ? m_ctx.pictureSize(path) : std::nullopt;
    own(frmImage::Width, size ? QString::number(size->width()) : QString());
    own(frmImage::Height, size ? QString::number(size->height()) : QString());
}

void ImageDialog::own(const QString& control, const QString& value)
{
    // setOwn writes the value first; the control is then listed once, however many pictures are
    // chosen.
    setOwn(control, value);
    if (!m_own.contains(control))
        m_own.append(control);
}

void ImageDialog::changed(const QString& control)
{
    // A user edit drops the control, so ok() no longer reports it as set by browsing.
    m_own.removeAll(control);
}

DialogOutcome ImageDialog::ok()
{
    QString text = QStringLiteral("<img");
    appendAttribute(text, QStringLiteral("src"), field(frmImage::Source));
    appendAttribute(text, QStringLiteral("align"), field(frmImage::Align));
    appendAttribute(text, QStringLiteral("border"), field(frmImage::Border));
    appendAttribute(text, QStringLiteral("alt"), field(frmImage::AltText));
    appendAttribute(text, QStringLiteral("width"), field(frmImage::Width));
    appendAttribute(text, QStringLiteral("height"), field(frmImage::Height));
    appendAttribute(text, QStringLiteral("hspace"), field(frmImage::HorizontalSpace));
    appendAttribute(text, QStringLiteral("vspace"), field(frmImage::VerticalSpace));
    const QString map = field(frmImage::UseMap);
    // "map1" becomes usemap="#map1" and "#map1" is kept as it is; only the lone default "#" leaves
    // the attribute out.
    if (map != QLatin1String("#"))
        text += QStringLiteral(" usemap=\"") + (map.startsWith(QLatin1Char('#')) ? QString() : QStringLiteral("#"))
                + map + QLatin1Char('"');
    if (checked(frmImage::IsMap))
        text += QStringLiteral(" ismap");
    text += QLatin1Char('>');

    DialogOutcome out;
    out.request = request::Snippet{text, QString(), QString(), false, true};
    // Lists fields in the order own() first recorded them, each with its current value.
    for (const QString& control : m_own)
        out.fields.append({control, field(control)});
    return out;
}

namespace {

// "Změna obrázku při najetí": a link whose picture swaps while the pointer is over it.
class ImageHoverDialog : public DialogModel {
public:
    explicit ImageHoverDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmImageHover::NormalPicture, Kind::Text, QStringLiteral("Obrázek 1:")).filter = filters::images();
        declare(frmImageHover::HoverPicture, Kind::Text, QStringLiteral("Obrázek 2:")).filter = filters::images();
    }
    QString name() const override { return QStringLiteral("frmImageHover"); }
    QString caption() const override { return QStringLiteral("Změna obrázku při najetí"); }

    DialogOutcome ok() override
    {
        const QString crlf = QStringLiteral("\r\n");
        // Both pictures are slashed the same way the image dialog slashes its source.
        const QString normal = forwardSlashes(field(frmImageHover::NormalPicture));
        const QString hover = forwardSlashes(field(frmImageHover::HoverPicture));
        // The image is always named img00: on mouse over its current src is saved in Image01 and
        // swapped for Image02, and on mouse out it is restored. onLoad loads Image02 into Temp so
        // the second picture is already fetched before the first hover.
        const QString text =
            QStringLiteral("<script language=\"JavaScript\">") + crlf
            + QStringLiteral("Image02='") + hover + QStringLiteral("';") + crlf
            + QStringLiteral("</script>") + crlf
            + QStringLiteral("<a onMouseOver=\"{Image01=img00.src; img00.src=Image02}\" onMouseOut=\"img00.src=Image01\">")
            + crlf
            + QStringLiteral("<img name=\"img00\" src=\"") + normal
            + QStringLiteral("\" onLoad=\"Temp=new Image(0,0); Temp.src=Image02\"></a>");
        return insertion({text, QString(), QString(), false, true});
    }
};

} // namespace

void registerImageDialogs(DialogRegistry& r)
{
    // Each key matches the name() of the dialog its factory builds.
    r.add(QStringLiteral("frmImage"), [](BuildContext& ctx) { return std::make_unique<ImageDialog>(ctx); });
    r.add(QStringLiteral("frmImageHover"), [](BuildContext& ctx) { return std::make_unique<ImageHoverDialog>(ctx); });
}

} // namespace velvane

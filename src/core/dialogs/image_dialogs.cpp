#include "core/dialogs/image_dialogs.h"

#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

QString forwardSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

ImageDialog::ImageDialog(BuildContext& ctx) : DialogModel(ctx)
{
    declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Zdroj odkazu:"));
    declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Zarovnání:")).items =
        alignments();
    declareSpin(QStringLiteral("Text2"), QStringLiteral("Rámeček:"), 0, 100);
    declare(QStringLiteral("Text3"), Kind::Text, QStringLiteral("Alternativní text:"));
    declare(QStringLiteral("Text4"), Kind::Text, QStringLiteral("Šířka:"));
    declare(QStringLiteral("Text5"), Kind::Text, QStringLiteral("Výška:"));
    declare(QStringLiteral("Text6"), Kind::Text, QStringLiteral("Vlevo a vpravo:"));
    declare(QStringLiteral("Text7"), Kind::Text, QStringLiteral("Nahoře a dole:"));
    declare(QStringLiteral("Text8"), Kind::Text, QStringLiteral("Klikací mapa:"), QStringLiteral("#"));
    declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Souřadnice klikací mapy"), QStringLiteral("0"));
}

bool ImageDialog::press(const QString& control)
{
    if (control != QLatin1String("Image2"))
        return DialogModel::press(control);
    const OpenFile& open = m_openFile ? m_openFile : m_ctx.browseFile;
    if (open)
        if (const auto chosen = open(filters::imagesAlt()); chosen && !chosen->isEmpty())
            choosePicture(*chosen);
    return true;
}

// The path with forward slashes into Text1; the size into Text4 and Text5,
// both emptied when the picture cannot be read.
void ImageDialog::choosePicture(const QString& path)
{
    m_picturePath = path;
    own(QStringLiteral("Text1"), forwardSlashes(path));
    const std::optional<QSize> size = m_ctx.pictureSize ? m_ctx.pictureSize(path) : std::nullopt;
    own(QStringLiteral("Text4"), size ? QString::number(size->width()) : QString());
    own(QStringLiteral("Text5"), size ? QString::number(size->height()) : QString());
}

void ImageDialog::own(const QString& control, const QString& value)
{
    setOwn(control, value);
    if (!m_own.contains(control))
        m_own.append(control);
}

void ImageDialog::changed(const QString& control)
{
    m_own.removeAll(control);
}

DialogOutcome ImageDialog::ok()
{
    QString text = QStringLiteral("<img");
    appendAttribute(text, QStringLiteral("src"), field(QStringLiteral("Text1")));
    appendAttribute(text, QStringLiteral("align"), field(QStringLiteral("Combo1")));
    appendAttribute(text, QStringLiteral("border"), field(QStringLiteral("Text2")));
    appendAttribute(text, QStringLiteral("alt"), field(QStringLiteral("Text3")));
    appendAttribute(text, QStringLiteral("width"), field(QStringLiteral("Text4")));
    appendAttribute(text, QStringLiteral("height"), field(QStringLiteral("Text5")));
    appendAttribute(text, QStringLiteral("hspace"), field(QStringLiteral("Text6")));
    appendAttribute(text, QStringLiteral("vspace"), field(QStringLiteral("Text7")));
    const QString map = field(QStringLiteral("Text8"));
    if (map != QLatin1String("#"))
        text += QStringLiteral(" usemap=\"") + (map.startsWith(QLatin1Char('#')) ? QString() : QStringLiteral("#"))
                + map + QLatin1Char('"');
    if (checked(QStringLiteral("Check1")))
        text += QStringLiteral(" ismap");
    text += QLatin1Char('>');

    DialogOutcome out;
    out.request = request::Snippet{text, QString(), QString(), false, true};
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
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Obrázek 1:")).filter = filters::images();
        declare(QStringLiteral("Text2"), Kind::Text, QStringLiteral("Obrázek 2:")).filter = filters::images();
    }
    QString name() const override { return QStringLiteral("frmImageHover"); }
    QString caption() const override { return QStringLiteral("Změna obrázku při najetí"); }

    DialogOutcome ok() override
    {
        const QString crlf = QStringLiteral("\r\n");
        const QString normal = forwardSlashes(field(QStringLiteral("Text1")));
        const QString hover = forwardSlashes(field(QStringLiteral("Text2")));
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
    r.add(QStringLiteral("frmImage"), [](BuildContext& ctx) { return std::make_unique<ImageDialog>(ctx); });
    r.add(QStringLiteral("frmImageHover"), [](BuildContext& ctx) { return std::make_unique<ImageHoverDialog>(ctx); });
}

} // namespace velvane

/*
 * Provides text-level insert dialogs: font, hyperlink, anchor, horizontal line, a character map,
 * and text taken from a file, plus their registration by name. Each dialog declares its fields in
 * the constructor and may prefill them in load() from the context's selection or font list. ok()
 * then turns the fields into an insertion of start text, middle and end. The specialchars helpers
 * define the character map's cell codes, their control names and their glyphs. SpecialCharDialog
 * parses pressed control names back through cellControl, so a cell's name and its code must
 * round-trip.
 */
#include "core/dialogs/text_dialogs.h"

#include "core/app/text_file.h"
#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

#include <QCollator>
#include <QStringDecoder>

#include <algorithm>

namespace velvane {

namespace {

// Callers write flags as "True"/"False"; take the other spellings too.
bool flagValue(const QString& value)
{
    // "TRUE", "true", "1" and "-1" count as set; "0", "False", an empty string and anything else
    // count as unset.
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1")
           || value == QLatin1String("-1");
}

// "Písmo": a font tag around the selection.
class FontDialog : public DialogModel {
public:
    explicit FontDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmFont::Face, Kind::EditableList, QStringLiteral("Název písma:"));
        Field& size = declare(frmFont::Size, Kind::Spin, QStringLiteral("Velikost písma:"));
        // The size spin allows -7..72.
        size.min = -7;
        size.max = 72;
        declare(frmFont::Colour, Kind::Colour, QStringLiteral("Barva písma:"));
    }
    QString name() const override { return QStringLiteral("frmFont"); }
    QString caption() const override { return QStringLiteral("Písmo"); }
    void load() override
    {
        // With no fontNames callback the list stays empty. Duplicates are removed before sorting,
        // and the sort uses the locale collator without regard to case.
        QStringList names = m_ctx.fontNames ? m_ctx.fontNames() : QStringList();
        names.removeDuplicates();
        QCollator collator(m_ctx.locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(names.begin(), names.end(),
                  [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        mutableField(frmFont::Face)->items = names;
    }
    DialogOutcome ok() override
    {
        QString start = QStringLiteral("<font");
        appendAttribute(start, QStringLiteral("face"), field(frmFont::Face));
        appendAttribute(start, QStringLiteral("size"), field(frmFont::Size));
        appendAttribute(start, QStringLiteral("color"), field(frmFont::Colour));
        start += QLatin1Char('>');
        // The selection goes in as the middle, so the font tag wraps it.
        return insertion({start, m_ctx.selection, QStringLiteral("</font>"), false, true});
    }
};

// "Hypertextový odkaz". The link text goes into the start, so the design
// view pastes start and "</a>" over its selection, as the code view does.
class HyperlinkDialog : public DialogModel {
public:
    explicit HyperlinkDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmHyperlink::Protocol, Kind::EditableList).items =
            QStringList{QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("file://"),
                        QStringLiteral("mailto:")};
        declare(frmHyperlink::Source, Kind::Text, QStringLiteral("Zdroj odkazu:")).filter = filters::documents();
        declare(frmHyperlink::Target, Kind::EditableList, QStringLiteral("Cílový rám:")).items =
            QStringList{QStringLiteral("_blank"), QStringLiteral("_top"), QStringLiteral("_parent"),
                        QStringLiteral("_self")};
        declare(frmHyperlink::AnchorName, Kind::Text, QStringLiteral("Název kotvy:"));
        declare(frmHyperlink::Title, Kind::Text, QStringLiteral("Titulek odkazu:"));
        declare(frmHyperlink::LinkText, Kind::Text, QStringLiteral("Text odkazu:"));
    }
    QString name() const override { return QStringLiteral("frmHyperlink"); }
    QString caption() const override { return QStringLiteral("Hypertextový odkaz"); }
    // Only the "sMail" preset is handled here; every other preset goes to the base class.
    void setPreset(const QString& preset, const QString& value) override
    {
        if (preset == QLatin1String("sMail"))
            m_mail = flagValue(value);
        else
            DialogModel::setPreset(preset, value);
    }
    void load() override
    {
        // The mail preset must be applied before load() runs for the protocol to switch to
        // "mailto:".
        if (m_mail)
            setOwn(frmHyperlink::Protocol, QStringLiteral("mailto:"));
        // The link text starts as the current selection.
        setOwn(frmHyperlink::LinkText, m_ctx.selection);
    }
    DialogOutcome ok() override
    {
        QString start = QStringLiteral("<a");
        const QString source = field(frmHyperlink::Source);
        // The protocol goes in front of the source as it is, even when the
        // source already has one.
        if (!source.isEmpty())
            appendAttribute(start, QStringLiteral("href"), field(frmHyperlink::Protocol) + source);
        // Attributes come after href in a fixed order: target, name, title.
        appendAttribute(start, QStringLiteral("target"), field(frmHyperlink::Target));
        appendAttribute(start, QStringLiteral("name"), field(frmHyperlink::AnchorName));
        appendAttribute(start, QStringLiteral("title"), field(frmHyperlink::Title));
        // The link text sits inside the start and the middle stays empty, so the selection is
        // replaced rather than wrapped.
        start += QLatin1Char('>') + field(frmHyperlink::LinkText);
        return insertion({start, QString(), QStringLiteral("</a>"), true, false});
    }

private:
    bool m_mail = false;
};

// "Kotva": a named anchor around the selection.
class AnchorDialog : public DialogModel {
public:
    explicit AnchorDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmAnchor::Name, Kind::Text, QStringLiteral("Název kotvy:"));
    }
    QString name() const override { return QStringLiteral("frmAnchor"); }
    QString caption() const override { return QStringLiteral("Kotva"); }
    // The anchor name starts as the selected text.
    void load() override { setOwn(frmAnchor::Name, m_ctx.selection); }
    DialogOutcome ok() override
    {
        QString start = QStringLiteral("<a");
        appendAttribute(start, QStringLiteral("name"), field(frmAnchor::Name));
        start += QLatin1Char('>');
        // Unlike the hyperlink, the selection is kept as the middle and wrapped by the anchor.
        return insertion({start, m_ctx.selection, QStringLiteral("</a>"), true, false});
    }
};

// "Vodorovná čára".
class HorizontalLineDialog : public DialogModel {
public:
    explicit HorizontalLineDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmHR::Align, Kind::EditableList, QStringLiteral("Zarovnání:")).items =
            QStringList{QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
        declare(frmHR::Width, Kind::Text, QStringLiteral("Šířka čáry:"));
        declareUnitOptions();
        // The line size spin allows 1..100 and defaults to 1; the shade box starts checked.
        Field& size = declare(frmHR::Size, Kind::Spin, QStringLiteral("Velikost čáry:"), QStringLiteral("1"));
        size.min = 1;
        size.max = 100;
        declare(frmHR::Colour, Kind::Colour, QStringLiteral("Barva čáry:"));
        declare(frmHR::Shade, Kind::Check, QStringLiteral("Zobrazit stín"), QStringLiteral("1"));
    }
    QString name() const override { return QStringLiteral("frmHR"); }
    QString caption() const override { return QStringLiteral("Vodorovná čára"); }
    DialogOutcome ok() override
    {
        QString start = QStringLiteral("<hr");
        appendAttribute(start, QStringLiteral("align"), field(frmHR::Align));
        appendAttribute(start, QStringLiteral("width"), widthWithUnit(frmHR::Width));
        appendAttribute(start, QStringLiteral("size"), field(frmHR::Size));
        appendAttribute(start, QStringLiteral("color"), field(frmHR::Colour));
        // The attribute is written only when the shade box is unchecked.
        if (!checked(frmHR::Shade))
            start += QStringLiteral(" noshade");
        start += QLatin1Char('>');
        return insertion({start, QString(), QString(), true, false});
    }

protected:
    void changed(const QString& control) override
    {
        // Only edits to Width refresh the unit options.
        if (control == frmHR::Width)
            updateUnitOptions(frmHR::Width);
    }
};

// "Mapa znaků": clicked cells collect character references in Text1.
class SpecialCharDialog : public DialogModel {
public:
    explicit SpecialCharDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmSpecialChar::Chosen, Kind::Text, QStringLiteral("Vybrané znaky:"));
    }
    QString name() const override { return QStringLiteral("frmSpecialChar"); }
    QString caption() const override { return QStringLiteral("Mapa znaků"); }
    // Each pressed cell appends a decimal reference: pressing "pChar(65)" appends "&#65;" to
    // whatever Text1 already holds.
    bool press(const QString& control) override
    {
        const int code = cellCode(control);
        if (code < 0)
            return DialogModel::press(control);
        setOwn(frmSpecialChar::Chosen,
               field(frmSpecialChar::Chosen) + QStringLiteral("&#") + QString::number(code) + QLatin1Char(';'));
        return true;
    }
    DialogOutcome ok() override
    {
        // An empty Text1 still replaces the selection by nothing.
        return insertion({field(frmSpecialChar::Chosen), QString(), QString(), false, false});
    }

private:
    // The code of "pChar(n)", -1 for anything else.
    static int cellCode(const QString& control)
    {
        if (!control.startsWith(QLatin1String("pChar(")) || !control.endsWith(QLatin1Char(')')))
            return -1;
        bool ok = false;
        // Drops the 6-character "pChar(" prefix and the closing parenthesis, keeping the digits.
        const int code = control.mid(6, control.size() - 7).toInt(&ok);
        // The round trip through cellControl rejects spellings such as "pChar(065)": it parses as
        // 65, but cellControl(65) is "pChar(65)".
        if (!ok || specialchars::cellControl(code) != control)
            return -1;
        // Only 10 and 32..255 are accepted, the same set cellCodes lists.
        return code == 10 || (code >= 32 && code <= 255) ? code : -1;
    }
};

} // namespace

namespace specialchars {

// Returns 225 codes: 10 first, then 32 through 255 in order.
QList<int> cellCodes()
{
    QList<int> codes{10};
    for (int code = 32; code <= 255; ++code)
        codes.append(code);
    return codes;
}

QString glyph(int code)
{
    // Codes 10 and 32 are valid cells but get no glyph here, nor does anything above 255.
    if (code < 33 || code > 255)
        return {};
    // Each code is decoded as one windows-1250 byte. Without that codec only codes below 127 fall
    // back to the same Unicode value.
    QStringDecoder decoder("windows-1250");
    if (!decoder.isValid())
        return code < 127 ? QString(QChar(code)) : QString();
    const QString text = decoder(QByteArray(1, char(code)));
    // A byte that decodes to a replacement character, a control character or more than one
    // character has no glyph.
    if (text.size() != 1 || text[0] == QChar::ReplacementCharacter || text[0].category() == QChar::Other_Control)
        return {};
    return text;
}

QString cellControl(int code)
{
    return QStringLiteral("pChar(") + QString::number(code) + QLatin1Char(')');
}

} // namespace specialchars

TextFromFileDialog::TextFromFileDialog(BuildContext& ctx) : DialogModel(ctx)
{
    declare(frmTextFromFile::FileName, Kind::Text, QStringLiteral("Text ze souboru:"));
    declare(frmTextFromFile::Browse, Kind::Button);
    declare(frmTextFromFile::Content, Kind::MultiLineText);
}

// Only the browse control is handled here; an injected OpenFile wins over the context's
// browseFile.
bool TextFromFileDialog::press(const QString& control)
{
    if (control != frmTextFromFile::Browse)
        return DialogModel::press(control);
    const QString filter = filters::documentsAlt();
    std::optional<QString> chosen;
    if (m_openFile)
        chosen = m_openFile(filter);
    else if (m_ctx.browseFile)
        chosen = m_ctx.browseFile(filter);
    // A cancelled Open dialog changes nothing, so edits in the preview stay.
    if (!chosen || chosen->isEmpty())
        return true;
    // The name is recorded and shown even when reading the file fails.
    m_fileName = *chosen;
    DecodedText decoded;
    QString error;
    // A file that cannot be read leaves the preview as it was.
    if (readTextFile(m_fileName, &decoded, &error))
        setOwn(frmTextFromFile::Content, decoded.text);
    setOwn(frmTextFromFile::FileName, m_fileName);
    return true;
}

// The header names the file last chosen by browsing, not the FileName text; if no file was ever
// browsed, the name in the header is empty.
DialogOutcome TextFromFileDialog::ok()
{
    return insertion({QStringLiteral("<!-- Vlozeno ze souboru: ") + m_fileName + QStringLiteral(" -->\r\n")
                                       + field(frmTextFromFile::Content),
                                   QString(), QString(), false, false});
}

// Each key matches its dialog's name().
void registerTextDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmFont"), [](BuildContext& ctx) { return std::make_unique<FontDialog>(ctx); });
    r.add(QStringLiteral("frmHyperlink"), [](BuildContext& ctx) { return std::make_unique<HyperlinkDialog>(ctx); });
    r.add(QStringLiteral("frmAnchor"), [](BuildContext& ctx) { return std::make_unique<AnchorDialog>(ctx); });
    r.add(QStringLiteral("frmHR"), [](BuildContext& ctx) { return std::make_unique<HorizontalLineDialog>(ctx); });
    r.add(QStringLiteral("frmSpecialChar"), [](BuildContext& ctx) { return std::make_unique<SpecialCharDialog>(ctx); });
    r.add(QStringLiteral("frmTextFromFile"), [](BuildContext& ctx) { return std::make_unique<TextFromFileDialog>(ctx); });
}

} // namespace velvane

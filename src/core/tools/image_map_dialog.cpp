/*
 * Backs the image-map tool dialog: it loads a picture's size, lets the mouse shape one area at a
 * time through an ImageMapGeometry, and collects finished areas as area-element strings in the
 * list field. Every mouse handler converts pixels to twips, forwards the event to the geometry and
 * then rewrites the five value fields through showValues, so the fields mirror the geometry. Add
 * reads those field texts back to build each element's coords, and OK joins the image path, the
 * map name and the list into one snippet. The image path gates Add, OK and the closing question,
 * and m_closingConfirmed lets a confirmed OK or Cancel close without asking again.
 */
#include "core/tools/image_map_dialog.h"

#include "core/app/prompts.h"
#include "core/app/settings_keys.h"
#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/dialog_rules.h"

#include <QFileInfo>

namespace velvane {

namespace {

const QString kList = frmImageMap::Areas;
const QString kCrLf = QStringLiteral("\r\n");
// This order matches the Values members read in showValues and the labels declared in the
// constructor.
const QStringList kValueFields{frmImageMap::X, frmImageMap::Y, frmImageMap::Width, frmImageMap::Height,
                               frmImageMap::Radius};

QString linkFilter()
{
    // Description and pattern pairs separated by '|', used as the Open dialog's filter when Add
    // asks for a link target.
    return QStringLiteral("HTML (*.htm; *.html)|*.htm;*.html|Všechny soubory|*.*");
}

QPoint twips(QPoint px)
{
    // Converts pixels to twips: (10,4) becomes (150,60).
    return px * kTwipsPerPixel;
}

// A value field's text as a whole number, halves to even.
long long whole(const QString& text)
{
    // Text that is not a number counts as 0.
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? roundHalfEven(v) : 0;
}

} // namespace

ImageMapDialog::ImageMapDialog(BuildContext& ctx) : DialogModel(ctx)
{
    declare(frmImageMap::Name, Kind::Text, QStringLiteral("Jméno mapy :"));
    // The labels follow the order of kValueFields; each value field starts as "0", which is what
    // values() gives when there is no area.
    const char* labels[] = {"X:", "Y:", "Šířka:", "Výška:", "Poloměr:"};
    for (int i = 0; i < kValueFields.size(); ++i)
        declare(kValueFields[i], Kind::Label, QString::fromUtf8(labels[i]), QStringLiteral("0"));
    declare(QStringLiteral("cmdOpenImage"), Kind::Button, QStringLiteral("Načíst obrázek"));
    declare(QStringLiteral("cmdChange"), Kind::Button, QStringLiteral("Změnit na..."));
    declare(QStringLiteral("cmdRemoveArea"), Kind::Button, QStringLiteral("Smazat oblast"));
    declare(QStringLiteral("cmdAdd"), Kind::Button, QStringLiteral("Přidat"));
    declare(QStringLiteral("cmdEdit"), Kind::Button, QStringLiteral("Upravit"));
    declare(QStringLiteral("cmdRemove"), Kind::Button, QStringLiteral("Smazat"));
    declare(kList, Kind::ListBox);
}

QStringList ImageMapDialog::entries() const
{
    return fieldInfo(kList)->items;
}

void ImageMapDialog::setEntries(const QStringList& entries)
{
    mutableField(kList)->items = entries;
}

void ImageMapDialog::warn(const QString& text)
{
    // Without prompts, the warning is dropped silently.
    if (!m_prompts)
        return;
    Prompts::Message m;
    m.text = text;
    m.icon = Prompts::Icon::Warning;
    m_prompts->message(m);
}

std::optional<QString> ImageMapDialog::openFile(const QString& filter)
{
    if (!m_prompts)
        return std::nullopt;
    Prompts::FileDialog d;
    d.filter = filter;
    const auto answer = m_prompts->openFile(d);
    // A cancelled box and an empty path both come back as nothing.
    if (!answer || answer->path.isEmpty())
        return std::nullopt;
    return answer->path;
}

std::optional<QString> ImageMapDialog::takenPath(const QString& chosen) const
{
    // The Data section's Path setting picks the form, with FileName passed as the fallback.
    // Example: choosing /pics/a.gif under FileTitle with CustomPath "img/" gives "img/a.gif"; any
    // other style gives nothing, and the caller keeps its old path.
    const QString style = readSetting(settings::Data, QStringLiteral("Path"), QStringLiteral("FileName"));
    if (style == QLatin1String("FileName"))
        return chosen;
    if (style == QLatin1String("FileTitle"))
        return readSetting(settings::Data, QStringLiteral("CustomPath"), QString()) + QFileInfo(chosen).fileName();
    return std::nullopt;
}

void ImageMapDialog::showValues()
{
    const ImageMapGeometry::Values v = m_geometry.values();
    const QString texts[] = {v.x, v.y, v.w, v.h, v.r};
    // Only fields whose text differs are written, so unchanged fields get no setOwn call.
    for (int i = 0; i < kValueFields.size(); ++i)
        if (field(kValueFields[i]) != texts[i])
            setOwn(kValueFields[i], texts[i]);
}

void ImageMapDialog::openImage()
{
    const auto chosen = openFile(filters::imagesAlt());
    if (!chosen)
        return;
    std::optional<QSize> size;
    // A loader set on the dialog takes precedence over the context's pictureSize; with neither,
    // the size stays empty and nothing changes.
    if (m_loader)
        size = m_loader(*chosen);
    else if (m_ctx.pictureSize)
        size = m_ctx.pictureSize(*chosen);
    if (!size || size->isEmpty())
        return;
    m_caption = QStringLiteral("Klikací mapa - ") + *chosen;
    // The caption and pictureFile change for every loaded picture, but m_imagePath changes only
    // when the Path setting yields a path, so it may stay empty and Add and OK keep refusing.
    if (const auto path = takenPath(*chosen))
        m_imagePath = *path;
    m_pictureFile = *chosen;
    // The pixel size times 15 gives twips; setImageSize also drops any area, so showValues zeroes
    // the fields.
    m_geometry.setImageSize(*size * kTwipsPerPixel);
    showValues();
}

void ImageMapDialog::addArea()
{
    if (m_imagePath.isEmpty()) {
        warn(QStringLiteral("Musíte zvolit obrázek !"));
        return;
    }
    if (!m_geometry.isShown()) {
        warn(QStringLiteral("Musíte mít vybranou oblast!"));
        return;
    }
    // m_linkPath is always empty at this point because it is cleared after each add, so a
    // cancelled Open dialog or a Path style that yields nothing leaves it empty, and the method
    // returns below with the area kept.
    if (const auto chosen = openFile(linkFilter()))
        if (const auto path = takenPath(*chosen))
            m_linkPath = *path;
    if (m_linkPath.isEmpty())
        return; // the area stays
    const QString x = field(frmImageMap::X);
    const QString y = field(frmImageMap::Y);
    QString shape;
    QString coords;
    if (m_geometry.kind() == AreaKind::Rectangle) {
        shape = QStringLiteral("rect");
        // Rect coords are left, top, right and bottom from the field texts: X 20, Y 10, W 30 and H
        // 15 give "20,10,50,25". X and Y go in as typed, so a fractional pixel text stays
        // fractional while the sums are whole.
        coords = x + QLatin1Char(',') + y + QLatin1Char(',')
                 + QString::number(whole(x) + whole(field(frmImageMap::Width))) + QLatin1Char(',')
                 + QString::number(whole(y) + whole(field(frmImageMap::Height)));
    } else {
        shape = QStringLiteral("circle");
        const QString r = field(frmImageMap::Radius);
        // Circle coords are the centre and the radius: X 20, Y 10 and R 15 give "35,25,15".
        coords = QString::number(whole(x) + whole(r)) + QLatin1Char(',') + QString::number(whole(y) + whole(r))
                 + QLatin1Char(',') + r;
    }
    const QString entry = QStringLiteral("<area shape=\"") + shape + QStringLiteral("\" coords=\"") + coords
                          + QStringLiteral("\" href=\"") + m_linkPath + QStringLiteral("\">");
    m_linkPath.clear();
    setEntries(entries() << entry);
    // Dropping the area after adding lets the next surface press start a new one.
    m_geometry.resetArea();
    showValues();
    setEnabled(QStringLiteral("cmdRemove"), true);
}

void ImageMapDialog::editEntry()
{
    bool isRow = false;
    // The list field's value is the selected row's index as text; an empty or out-of-range
    // selection does nothing.
    const int row = field(kList).toInt(&isRow);
    const QStringList list = entries();
    if (!isRow || row < 0 || row >= list.size() || !m_prompts)
        return; // no entry to edit
    const auto answer =
        m_prompts->input(QStringLiteral("Upravit oblast :"), QStringLiteral("Upravit oblast"), list[row]);
    // A cancelled or emptied input leaves the entry as it was.
    if (!answer || answer->isEmpty())
        return;
    QStringList changed = list;
    changed[row] = *answer;
    setEntries(changed);
}

void ImageMapDialog::removeEntry()
{
    QStringList list = entries();
    bool isRow = false;
    const int row = field(kList).toInt(&isRow);
    if (list.isEmpty() || !isRow || row < 0 || row >= list.size())
        return;
    list.removeAt(row);
    setEntries(list);
    // The selection is cleared because the removed row's index would now point at the next entry
    // or past the end.
    setOwn(kList, QString());
    if (list.isEmpty())
        setEnabled(QStringLiteral("cmdRemove"), false);
}

bool ImageMapDialog::press(const QString& control)
{
    // Every control handled here, cmdChange included, falls through to showValues and reports
    // true; any other control goes to DialogModel.
    if (control == QLatin1String("cmdOpenImage"))
        openImage();
    else if (control == QLatin1String("cmdRemoveArea"))
        m_geometry.resetArea();
    else if (control == QLatin1String("cmdAdd"))
        addArea();
    else if (control == QLatin1String("cmdEdit"))
        editEntry();
    else if (control == QLatin1String("cmdRemove"))
        removeEntry();
    else if (control == QLatin1String("mnuRect"))
        m_geometry.setKind(AreaKind::Rectangle);
    else if (control == QLatin1String("mnuCirc"))
        m_geometry.setKind(AreaKind::Circle);
    else if (control != QLatin1String("cmdChange"))
        return DialogModel::press(control);
    showValues();
    return true;
}

void ImageMapDialog::pictureMouse(Mouse m, QPoint px, bool leftButton)
{
    switch (m) {
    // Each handler refreshes the value fields after every event, including moves.
    case Mouse::Press: m_geometry.pressSurface(twips(px)); break;
    case Mouse::Move: m_geometry.moveSurface(twips(px), leftButton); break;
    case Mouse::Release: m_geometry.releaseSurface(); break;
    }
    showValues();
}

void ImageMapDialog::areaMouse(Mouse m, QPoint px, bool leftButton)
{
    switch (m) {
    case Mouse::Press: m_geometry.pressArea(twips(px)); break;
    case Mouse::Move:
        // Moves without the left button are ignored; the release still moves the area once more if
        // the button was down.
        if (leftButton)
            m_geometry.moveArea(twips(px));
        break;
    case Mouse::Release: m_geometry.releaseArea(twips(px), leftButton); break;
    }
    showValues();
}

void ImageMapDialog::handleMouse(AreaHandle h, Mouse m, QPoint px)
{
    switch (m) {
    case Mouse::Press: m_geometry.pressHandle(h, twips(px)); break;
    case Mouse::Move: m_geometry.moveHandle(h, twips(px)); break;
    case Mouse::Release: m_geometry.releaseHandle(h); break;
    }
    showValues();
}

DialogOutcome ImageMapDialog::ok()
{
    if (m_imagePath.isEmpty())
        return refuse(QStringLiteral("Musíte zvolit obrázek !"));
    DialogOutcome out;
    for (const QString& control : kValueFields) {
        // X and Y always count; W and H count for a rectangle and R for a circle, because being
        // txtR matches exactly when the kind is Circle. Fields still at "0" are left out.
        const bool shown = control == QLatin1String("txtX") || control == QLatin1String("txtY")
                           || (control == QLatin1String("txtR")) == (m_geometry.kind() == AreaKind::Circle);
        if (shown && field(control) != QLatin1String("0"))
            out.fields.append({control, field(control)});
    }
    if (field(frmImageMap::Name).isEmpty()) {
        // An empty name becomes ImageMap1, both in the field and in the outcome.
        setOwn(frmImageMap::Name, QStringLiteral("ImageMap1"));
        out.fields.append({frmImageMap::Name, QStringLiteral("ImageMap1")});
    }
    const QString name = field(frmImageMap::Name);
    QString text = QStringLiteral("<img src=\"") + m_imagePath + QStringLiteral("\" border=\"0\" usemap=\"#") + name
                   + QStringLiteral("\">") + kCrLf + QStringLiteral("<map name=\"") + name + QStringLiteral("\">")
                   + kCrLf;
    const QStringList list = entries();
    // Entries are indented four spaces and joined by CRLF; with no entries, the map's opening and
    // closing tags have one empty line between them.
    for (qsizetype i = 0; i < list.size(); ++i)
        text += QStringLiteral("    ") + list[i] + (i + 1 < list.size() ? kCrLf : QString());
    text += kCrLf + QStringLiteral("</map>");
    out.request = request::Snippet{text, QString(), QString(), false, false};
    // Setting this lets mayClose return true without asking.
    m_closingConfirmed = true;
    return out;
}

bool ImageMapDialog::cancel()
{
    // Without prompts, the question counts as No and the dialog stays open.
    if (!m_prompts)
        return false;
    Prompts::Message m;
    m.text = QStringLiteral("Opravdu chcete ukončit pomocníka pro tvorbu klikací mapy ?");
    m.icon = Prompts::Icon::Information;
    m.buttons = Prompts::Buttons::YesNo;
    m.defaultButton = 1;
    // Any answer other than Yes keeps the dialog open.
    if (m_prompts->message(m) != Prompts::Answer::Yes)
        return false;
    m_closingConfirmed = true;
    return true;
}

bool ImageMapDialog::mayClose()
{
    // With no image chosen there is nothing to lose, so closing needs no question.
    if (m_imagePath.isEmpty() || m_closingConfirmed)
        return true;
    return cancel();
}

} // namespace velvane

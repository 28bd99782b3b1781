/*
 * Drives the tool dialogs from scripted step strings. runToolStep matches a step's prefix to a
 * handler. The handler checks the dialog's type and the step's numbers, then replays press, move
 * and release mouse events or a button press on the model. Handlers throw StepError, and
 * runToolStep turns it into the ToolStep's error text. ToolPrompts answers file dialogs from a
 * FileAnswers list held by reference. edit() fills prompts.inputs only around its press of
 * cmdEdit. toolAnswerJson appends an image map's entries to the outcome JSON.
 */
#include "gen/tool_steps.h"

#include "core/dialogs/dialog_json.h"
#include "core/tools/css_editor.h"
#include "core/tools/image_map_dialog.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velvane::gen {

using namespace Qt::StringLiterals;

std::optional<QString> FileAnswers::next()
{
    if (m_answers.isEmpty())
        return std::nullopt;
    // The index is clamped to the last answer, so answers [a, b] give a, b, b, b and so on.
    const QString answer = m_answers[std::min(m_next, m_answers.size() - 1)];
    ++m_next;
    // An empty --file answer means the dialog was cancelled, so nullopt is returned.
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}

std::optional<Prompts::FileAnswer> ToolPrompts::openFile(const FileDialog& d)
{
    // The base class still handles the dialog first; only its returned answer is replaced by the
    // next --file path.
    ScriptedPrompts::openFile(d);
    const auto path = m_files.next();
    if (!path)
        return std::nullopt;
    return FileAnswer{*path};
}

void prepareToolDialog(DialogModel& model, ToolPrompts& prompts)
{
    // Only an ImageMapDialog receives the prompts; any other model is left as it is.
    if (auto* map = dynamic_cast<ImageMapDialog*>(&model))
        map->setPrompts(&prompts);
}

namespace {

struct StepError {
    QString message;
};

// Whole numbers separated by commas, count of them.
QList<int> numbers(const QString& step, const QString& text, int count, const char* form)
{
    // Parsing stops at the first part that is not a number, so "1,2,x,4" keeps only 2 numbers and
    // fails the count check; surrounding spaces are trimmed away.
    const QStringList parts = text.split(u',');
    QList<int> out;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok)
            break;
        out << n;
    }
    // Both counts must match: "1,2,3" for a count of 4 fails on the part count, and empty text
    // splits into one empty part that does not parse.
    if (parts.size() != count || out.size() != count)
        throw StepError{u"step \"%1\": %2 expected"_s.arg(step, QString::fromLatin1(form))};
    return out;
}

ImageMapDialog& imageMap(DialogModel& model, const QString& step)
{
    auto* map = dynamic_cast<ImageMapDialog*>(&model);
    if (!map)
        throw StepError{u"step \"%1\": %2 has no picture to draw on"_s.arg(step, model.name())};
    return *map;
}

QPoint pixelCentre(const QRectF& twips)
{
    // The centre is converted from twips to pixels and truncated toward zero by int().
    const QPointF c = twips.center() / kTwipsPerPixel;
    return QPoint(int(c.x()), int(c.y()));
}

void draw(DialogModel& model, const QString& step, const QString& value)
{
    ImageMapDialog& map = imageMap(model, step);
    const QList<int> n = numbers(step, value, 4, "draw:pBack=X1,Y1,X2,Y2");
    // imageSize() is in twips, so dividing gives the picture's size in pixels; an empty size means
    // no picture is loaded.
    const QSize picture = map.geometry().imageSize() / kTwipsPerPixel;
    if (picture.isEmpty())
        throw StepError{u"step \"%1\": no picture is loaded (press:cmdOpenImage with --file and --picture)"_s.arg(step)};
    const QPoint from(n[0], n[1]);
    const QPoint to(n[2], n[3]);
    // Only the start point must lie on the picture; on a 100x50 picture, 99,49 is accepted and
    // 100,0 is refused, while the end point may fall outside.
    if (!QRect(QPoint(0, 0), picture).contains(from))
        throw StepError{u"step \"%1\": %2,%3 is not on the %4x%5 picture"_s.arg(step)
                            .arg(from.x())
                            .arg(from.y())
                            .arg(picture.width())
                            .arg(picture.height())};
    map.pictureMouse(ImageMapDialog::Mouse::Press, from, true);
    map.pictureMouse(ImageMapDialog::Mouse::Move, to, true);
    map.pictureMouse(ImageMapDialog::Mouse::Release, to, true);
}

void dragArea(DialogModel& model, const QString& step, const QString& value)
{
    ImageMapDialog& map = imageMap(model, step);
    const QList<int> n = numbers(step, value, 2, "drag:imgRect=DX,DY");
    if (!map.geometry().isShown())
        throw StepError{u"step \"%1\": no area is shown"_s.arg(step)};
    // The grab starts at the area's centre, so the press always lands on the area whatever its
    // size.
    const QPoint from = pixelCentre(QRectF(map.geometry().area()));
    const QPoint to = from + QPoint(n[0], n[1]);
    map.areaMouse(ImageMapDialog::Mouse::Press, from, true);
    map.areaMouse(ImageMapDialog::Mouse::Move, to, true);
    map.areaMouse(ImageMapDialog::Mouse::Release, to, true);
}

void dragHandle(DialogModel& model, const QString& step, const QString& value)
{
    ImageMapDialog& map = imageMap(model, step);
    // With no comma, indexOf gives -1 and left(-1) returns the whole value, so "corner" alone
    // still names a handle; the empty remainder then fails the number check.
    const qsizetype comma = value.indexOf(u',');
    const QString which = value.left(comma);
    AreaHandle handle = AreaHandle::Corner;
    if (which == u"right"_s)
        handle = AreaHandle::Right;
    else if (which == u"bottom"_s)
        handle = AreaHandle::Bottom;
    else if (which != u"corner"_s)
        throw StepError{u"step \"%1\": drag:handle=right|bottom|corner,DX,DY expected"_s.arg(step)};
    const QList<int> n = numbers(step, comma < 0 ? QString() : value.mid(comma + 1), 2,
                                 "drag:handle=right|bottom|corner,DX,DY");
    // A handle that is not shown would have no useful rectangle to grab, so the step fails before
    // any mouse event.
    if (!map.geometry().handleVisible(handle))
        throw StepError{u"step \"%1\": the %2 handle is not shown"_s.arg(step, which)};
    const QPoint from = pixelCentre(map.geometry().handleRect(handle));
    const QPoint to = from + QPoint(n[0], n[1]);
    map.handleMouse(handle, ImageMapDialog::Mouse::Press, from);
    map.handleMouse(handle, ImageMapDialog::Mouse::Move, to);
    map.handleMouse(handle, ImageMapDialog::Mouse::Release, to);
}

void edit(DialogModel& model, const QString& step, const QString& value, ToolPrompts& prompts)
{
    ImageMapDialog& map = imageMap(model, step);
    bool isRow = false;
    // List1's field holds the selected row as text; it must parse and lie within entries() before
    // cmdEdit is pressed.
    const int row = map.field(u"List1"_s).toInt(&isRow);
    if (!isRow || row < 0 || row >= map.entries().size())
        throw StepError{u"step \"%1\": no entry of List1 is selected (select:List1=ROW)"_s.arg(step)};
    // One input-box answer is queued, where an empty value means Cancel; it is cleared after the
    // press so later input boxes do not reuse it.
    prompts.inputs = {value.isEmpty() ? std::nullopt : std::optional<QString>(value)};
    map.press(u"cmdEdit"_s);
    prompts.inputs.clear();
}

void rename(DialogModel& model, const QString& step, const QString& value)
{
    auto* css = dynamic_cast<CssEditorDialog*>(&model);
    if (!css)
        throw StepError{u"step \"%1\": %2 has no rule list"_s.arg(step, model.name())};
    // rename() reports false when no rule is selected, and that becomes the step's error.
    if (!css->rename(value))
        throw StepError{u"step \"%1\": no rule is selected"_s.arg(step)};
}

} // namespace

ToolStep runToolStep(DialogModel& model, const QString& step, ToolPrompts& prompts)
{
    // The first prefix that matches wins; none of these prefixes begins another, so their order
    // does not change which handler runs.
    const struct {
        QString prefix;
        std::function<void(const QString&)> run;
    } steps[] = {
        {u"rename:lsClass="_s, [&](const QString& v) { rename(model, step, v); }},
        {u"draw:pBack="_s, [&](const QString& v) { draw(model, step, v); }},
        {u"drag:imgRect="_s, [&](const QString& v) { dragArea(model, step, v); }},
        {u"drag:handle="_s, [&](const QString& v) { dragHandle(model, step, v); }},
        {u"edit:List1="_s, [&](const QString& v) { edit(model, step, v, prompts); }},
    };
    for (const auto& s : steps) {
        if (!step.startsWith(s.prefix))
            continue;
        try {
            // The handler receives only the text after the prefix, for example "10,20" from
            // "drag:imgRect=10,20".
            s.run(step.mid(s.prefix.size()));
        } catch (const StepError& e) {
            return {true, e.message};
        }
        return {true, {}};
    }
    // No prefix matched: handled stays false and error stays empty.
    return {};
}

QString toolAnswerJson(const DialogModel& model, const DialogOutcome& outcome)
{
    const QString json = toJson(outcome);
    const auto* map = dynamic_cast<const ImageMapDialog*>(&model);
    if (!map)
        return json;
    const QString list = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(map->entries())).toJson(QJsonDocument::Compact));
    // Splices "list" in by dropping the JSON's last character, which relies on toJson ending with
    // '}'; for example {"a":1} becomes {"a":1,"list":[...]}.
    return json.left(json.size() - 1) + u",\"list\":"_s + list + u'}';
}

QString toolStepsUsage()
{
    // The press:mnuRect and press:mnuCirc lines are not matched by runToolStep's prefixes; the
    // other lines mirror its table.
    return u"  rename:lsClass=TEXT               edit the selected rule's selector in place (frmCSSEditor)\n"
           "  draw:pBack=X1,Y1,X2,Y2            press at X1,Y1 on the picture, move to X2,Y2, release\n"
           "                                    (pixels from the picture's top-left corner; frmImageMap)\n"
           "  drag:imgRect=DX,DY                grab the shown area and move it by DX,DY pixels\n"
           "  drag:handle=right|bottom|corner,DX,DY   drag a handle of the area by DX,DY pixels\n"
           "  edit:List1=TEXT                   Upravit on the selected area, its input box answering TEXT\n"
           "                                    (empty: Cancel)\n"
           "  press:mnuRect, press:mnuCirc      the kind menu of the area\n"_s;
}

} // namespace velvane::gen

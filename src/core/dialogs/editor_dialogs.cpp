#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"

namespace velvane {

namespace {

// "Přejít na řádek": the caret to the start of a line counted from 1. The
// caller presets LineCount, the document's number of lines, as the spin
// field's upper bound.
class GotoLineDialog : public DialogModel {
public:
    explicit GotoLineDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declareSpin(frmGotoLine::Line, QStringLiteral("&Nový řádek:"), 0, 0);
    }
    QString name() const override { return QStringLiteral("frmGotoLine"); }
    QString caption() const override { return QStringLiteral("Přejít na řádek"); }

    void setPreset(const QString& name, const QString& value) override
    {
        if (name != QLatin1String("LineCount"))
            return DialogModel::setPreset(name, value);
        mutableField(frmGotoLine::Line)->max = qMax(0, value.toInt());
    }

    // A text that is not a whole number leaves the caret where it is; the
    // dialog closes all the same.
    DialogOutcome ok() override
    {
        DialogOutcome out;
        bool isNumber = false;
        const int line = field(frmGotoLine::Line).trimmed().toInt(&isNumber);
        if (isNumber)
            out.editor = {EditorAction::GoToLine, line};
        return out;
    }
};

// "Odstranit prázdné řádky": a warning, then the blank lines go.
class RemoveLinesDialog : public DialogModel {
public:
    explicit RemoveLinesDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmRemoveLines::Warning, Kind::Label, QString(),
                QStringLiteral("UPOZORNĚNÍ! U obsáhlých dokumentů, může tato\r\n akce trvat několik minut!"))
            .icon = QStringLiteral("dialog-warning");
    }
    QString name() const override { return QStringLiteral("frmRemoveLines"); }
    QString caption() const override { return QStringLiteral("Odstranit prázdné řádky"); }

    DialogOutcome ok() override
    {
        DialogOutcome out;
        out.editor.kind = EditorAction::RemoveBlankLines;
        return out;
    }
};

} // namespace

void registerEditorDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmGotoLine"), [](BuildContext& ctx) { return std::make_unique<GotoLineDialog>(ctx); });
    r.add(QStringLiteral("frmRemoveLines"), [](BuildContext& ctx) { return std::make_unique<RemoveLinesDialog>(ctx); });
}

} // namespace velvane

/*
 * Two custom windows, for the table and list dialogs, laid out with the layout helpers instead of
 * the default form and registered under their dialog names, so TagDialog::create picks them over
 * the plain TagDialog. Both build their controls through the base class's fieldWidget, shown and
 * fieldRow, so each control is still created once, cached by name and kept in step with the model
 * by TagDialog. The list window also refills its type combo after a kind of list is chosen.
 */
#include "core/dialogs/dialog_fields.h"
#include "ui/dialogs/dialog_windows.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalBlocker>

namespace velvane {

namespace {

// "Tabulka": dimensions, the table's own attributes, cell margins, background.
class TableWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        using namespace layout;
        // The width row puts the stretching width field and its two unit options on one line under
        // a single caption, while the other fields each get their own captioned row.
        setLayout(column({
            group(QStringLiteral("Rozměry tabulky:"), form({fieldRow(frmTable::Rows), fieldRow(frmTable::Columns)})),
            form({fieldRow(frmTable::Align),
                  labelled(frmTable::Width, row({{shown(frmTable::Width), 1}, shown(frmTable::WidthInPercent),
                                                 shown(frmTable::WidthInPixels)})),
                  fieldRow(frmTable::Height), fieldRow(frmTable::BorderWidth), fieldRow(frmTable::BorderColour)}),
            group(QStringLiteral("Okraj buněk:"),
                  form({fieldRow(frmTable::CellPadding), fieldRow(frmTable::CellSpacing)})),
            group(QStringLiteral("Pozadí:"),
                  form({fieldRow(frmTable::BackgroundImage), fieldRow(frmTable::BackgroundColour)})),
            okCancelRow(),
        }));
    }
};

// "Odrážky": the count, the kind of list and its type.
class ListWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        using namespace layout;
        // The two kinds of list are options in their own group, with the type combo below them so
        // it can be refilled once a kind is chosen.
        setLayout(column({
            form({fieldRow(frmList::ItemCount)}),
            group(QStringLiteral("Seznam:"), column({kindOption(frmList::Numbered), kindOption(frmList::Bulleted)})),
            form({fieldRow(frmList::ListType)}),
            okCancelRow(),
        }));
    }

private:
    QWidget* kindOption(const QString& option)
    {
        // fieldWidget makes a QRadioButton for an Option field, and shown returns that button
        // itself because it has no container box.
        auto* button = qobject_cast<QRadioButton*>(shown(option));
        // Connected after the window's own handler: the model has refilled the types by now.
        connect(button, &QRadioButton::clicked, this, [this] { showTypes(); });
        return button;
    }

    // The items of Combo1 follow the chosen kind of list.
    void showTypes()
    {
        // This returns the cached combo, or creates it if the layout has not placed it yet.
        auto* combo = qobject_cast<QComboBox*>(fieldWidget(frmList::ListType));
        const DialogModel::Field* f = model().fieldInfo(frmList::ListType);
        if (!combo || !f)
            return;
        // Signals are blocked because clearing an editable combo emits editTextChanged, which
        // would run readWidget and write an empty type into the model.
        const QSignalBlocker blocker(combo);
        combo->clear();
        // The model's items replace the old ones whole. The model's value is then put back as the
        // edit text, so an editable combo shows that value rather than the first item.
        combo->addItems(f->items);
        combo->setEditText(f->value);
    }
};

} // namespace

// Each factory takes the model and returns a new window, which create wraps in a unique_ptr and
// prepares.
void registerTableDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmTable"), [](MainWindow& main, std::unique_ptr<DialogModel> model) {
        return new TableWindow(main, std::move(model));
    });
    add(QStringLiteral("frmList"), [](MainWindow& main, std::unique_ptr<DialogModel> model) {
        return new ListWindow(main, std::move(model));
    });
}

} // namespace velvane

#include "ui/dialogs/dialog_windows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velvane {

namespace {

// "Tabulka": dimensions, the table's own attributes, cell margins, background.
class TableWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);

        auto* size = new QFormLayout;
        addRow(size, QStringLiteral("Text1"));
        addRow(size, QStringLiteral("Text2"));
        layout->addWidget(group(QStringLiteral("Rozměry tabulky:"), size));

        auto* table = new QFormLayout;
        addRow(table, QStringLiteral("Combo1"));
        auto* width = new QHBoxLayout;
        QWidget* widthField = shown(QStringLiteral("Text3"));
        width->addWidget(widthField, 1);
        width->addWidget(shown(QStringLiteral("Option1")));
        width->addWidget(shown(QStringLiteral("Option2")));
        table->addRow(labelFor(QStringLiteral("Text3")), width);
        addRow(table, QStringLiteral("Text4"));
        addRow(table, QStringLiteral("Text5"));
        addRow(table, QStringLiteral("Text6"));
        layout->addLayout(table);

        auto* margins = new QFormLayout;
        addRow(margins, QStringLiteral("Text7"));
        addRow(margins, QStringLiteral("Text8"));
        layout->addWidget(group(QStringLiteral("Okraj buněk:"), margins));

        auto* background = new QFormLayout;
        addRow(background, QStringLiteral("Text9"));
        addRow(background, QStringLiteral("Text10"));
        layout->addWidget(group(QStringLiteral("Pozadí:"), background));

        layout->addLayout(okCancelRow());
    }
};

// "Odrážky": the count, the kind of list and its type.
class ListWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        auto* count = new QFormLayout;
        addRow(count, QStringLiteral("Text1"));
        layout->addLayout(count);

        auto* kind = new QVBoxLayout;
        for (const QString& option : {QStringLiteral("Option1"), QStringLiteral("Option2")}) {
            auto* button = qobject_cast<QRadioButton*>(shown(option));
            kind->addWidget(button);
            // Connected after the window's own handler: the model has refilled the types by now.
            connect(button, &QRadioButton::clicked, this, [this] { showTypes(); });
        }
        layout->addWidget(group(QStringLiteral("Seznam:"), kind));

        auto* type = new QFormLayout;
        addRow(type, QStringLiteral("Combo1"));
        layout->addLayout(type);
        layout->addLayout(okCancelRow());
    }

private:
    // The items of Combo1 follow the chosen kind of list.
    void showTypes()
    {
        auto* combo = qobject_cast<QComboBox*>(fieldWidget(QStringLiteral("Combo1")));
        const DialogModel::Field* f = model().fieldInfo(QStringLiteral("Combo1"));
        if (!combo || !f)
            return;
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItems(f->items);
        combo->setEditText(f->value);
    }
};

} // namespace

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

/*
 * A generic window for a tag dialog model. Widgets are created lazily, one per control name. Each
 * user edit flows through readWidget into the model, and showModel then pushes the model's whole
 * state back into every widget. The window class is picked by dialog name from a factory table
 * filled on first use; if no name matches, the plain TagDialog is used, and its default layout is
 * a form of all fields. open and openModeless build the model, apply presets and load it before
 * the window exists. On OK the outcome is carried to the design view, the HTML commands and the
 * code editor.
 */
#include "ui/dialogs/tag_dialog.h"

#include "ui/app/document_window.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"
#include "ui/commands/design_view.h"
#include "ui/commands/editing_commands.h"
#include "ui/commands/html_commands.h"
#include "ui/dialogs/color_text.h"
#include "ui/dialogs/dialog_windows.h"
#include "ui/dialogs/up_down.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/insertion_primitives.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velvane {

using Kind = DialogModel::Kind;

// The main window is the Qt parent unless another is given, so the dialog stays over it.
TagDialog::TagDialog(MainWindow& main, std::unique_ptr<DialogModel> model, QWidget* parent)
    : QDialog(parent ? parent : &main), m_main(main), m_model(std::move(model))
{
    // The objectName comes from the model name, which is the same key create uses to look up a
    // custom window.
    setObjectName(m_model->name());
    setWindowTitle(m_model->caption());
    // The window gets only a title and a close button, and its fixed size matches the SetFixedSize
    // constraint that prepare sets.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
}

TagDialog::~TagDialog() = default;

namespace {

// A function-local static, filled the first time it is asked for by running every registration
// through registerAllDialogWindows. Later registerWindow calls add entries, or replace one by
// name, in the same table.
QHash<QString, TagDialog::WindowFactory>& windowFactories()
{
    static QHash<QString, TagDialog::WindowFactory> factories = [] {
        QHash<QString, TagDialog::WindowFactory> f;
        registerAllDialogWindows([&f](const QString& name, TagDialog::WindowFactory factory) {
            f.insert(name, std::move(factory));
        });
        return f;
    }();
    return factories;
}

} // namespace

void TagDialog::registerWindow(const QString& name, WindowFactory factory)
{
    // QHash::insert replaces any factory already stored under the same name.
    windowFactories().insert(name, std::move(factory));
}

std::unique_ptr<TagDialog> TagDialog::create(MainWindow& main, std::unique_ptr<DialogModel> model)
{
    // value() returns an empty function when the name has no factory, and that selects the plain
    // TagDialog.
    const WindowFactory factory = windowFactories().value(model->name());
    std::unique_ptr<TagDialog> dialog(factory ? factory(main, std::move(model)) : new TagDialog(main, std::move(model)));
    // prepare runs only after construction because buildLayout is virtual: called from the base
    // constructor, it would not reach a subclass's override.
    dialog->prepare();
    return dialog;
}

namespace {

// The window for a call, its presets set and its model loaded; null when no
// dialog has that name. The context lives as long as the model reads it.
std::unique_ptr<TagDialog> windowFor(MainWindow& main, const request::Dialog& call, BuildContext& ctx)
{
    // The registry gives null for an unknown dialog name, which open turns into false and
    // openModeless into null.
    std::unique_ptr<DialogModel> model = DialogRegistry::instance().create(call.name, ctx);
    if (!model)
        return nullptr;
    // Presets are set before load(), so load runs with them already in the model.
    for (const auto& preset : call.presets)
        model->setPreset(preset.first, preset.second);
    model->load();
    return TagDialog::create(main, std::move(model));
}

} // namespace

bool TagDialog::open(MainWindow& main, const request::Dialog& call)
{
    // The context can be a local here because exec blocks until the dialog closes. The dialog,
    // declared after ctx, is destroyed first, so the model never outlives the context it reads.
    BuildContext ctx = buildContext(main);
    std::unique_ptr<TagDialog> dialog = windowFor(main, call, ctx);
    if (!dialog)
        return false;
    dialog->exec();
    return true;
}

TagDialog* TagDialog::openModeless(MainWindow& main, const request::Dialog& call)
{
    // The context is shared and kept on the dialog because a modeless window outlives this call.
    // m_context is declared before m_model, so the model is destroyed first.
    auto ctx = std::make_shared<BuildContext>(buildContext(main));
    std::unique_ptr<TagDialog> dialog = windowFor(main, call, *ctx);
    if (!dialog)
        return nullptr;
    dialog->m_context = ctx;
    dialog->setModal(false);
    // With WA_DeleteOnClose, Qt deletes the window when it closes, which is why the unique_ptr
    // gives it up below.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog.release();
}

void TagDialog::prepare()
{
    // m_built keeps the layout from being built twice, so later prepare calls only refresh the
    // values.
    if (!m_built) {
        m_built = true;
        buildLayout();
        // SetFixedSize locks the window to its layout's size hint.
        if (QLayout* l = layout())
            l->setSizeConstraint(QLayout::SetFixedSize);
    }
    showModel();
}

QWidget* TagDialog::fieldWidget(const QString& control)
{
    // m_widgets holds QPointers, so a widget that has been destroyed reads as null and gets
    // created again.
    if (QWidget* w = m_widgets.value(control))
        return w;
    const DialogModel::Field* f = m_model->fieldInfo(control);
    // A control the model does not know gets null, and no widget is made for it.
    if (!f)
        return nullptr;
    QWidget* widget = nullptr;
    switch (f->kind) {
    case Kind::Text: {
        auto* edit = new QLineEdit(this);
        connect(edit, &QLineEdit::textEdited, this, [this, control] { readWidget(control); });
        widget = edit;
        // A non-empty filter marks a path field. The edit is cached and named under the control,
        // but the returned box is what gets laid out, and shown finds that box again through the
        // edit's parent.
        if (!f->filter.isEmpty()) {
            // A path field: the browse icon beside it.
            auto* box = new QWidget(this);
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            edit->setParent(box);
            row->addWidget(edit, 1);
            auto* browse = new QToolButton(box);
            browse->setObjectName(QStringLiteral("browse_") + control);
            browse->setIcon(QIcon::fromTheme(QStringLiteral("document-open-folder"),
                                             QIcon::fromTheme(QStringLiteral("document-open"))));
            browse->setToolTip(QStringLiteral("Vybrat soubor"));
            // Browse is passed to the model as a press under the field's own control name, and
            // showModel then shows whatever value the model set.
            connect(browse, &QToolButton::clicked, this, [this, control] {
                m_model->press(control);
                showModel();
            });
            row->addWidget(browse);
            edit->setObjectName(control);
            m_widgets.insert(control, edit);
            return box;
        }
        break;
    }
    case Kind::MultiLineText: {
        auto* edit = new QPlainTextEdit(this);
        edit->setTabChangesFocus(true);
        // textChanged also fires on changes made in code; readWidget ignores these while showModel
        // holds m_syncing.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, control] { readWidget(control); });
        widget = edit;
        break;
    }
    case Kind::EditableList:
    case Kind::FixedList: {
        auto* combo = new QComboBox(this);
        combo->setEditable(f->kind == Kind::EditableList);
        combo->addItems(f->items);
        // Editable combos report every keystroke. Both kinds report a picked item through
        // activated, which fires only on user action.
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, [this, control] { readWidget(control); });
        connect(combo, &QComboBox::activated, this, [this, control] { readWidget(control); });
        widget = combo;
        break;
    }
    case Kind::ListBox: {
        auto* list = new QListWidget(this);
        list->addItems(f->items);
        connect(list, &QListWidget::currentRowChanged, this, [this, control] { readWidget(control); });
        widget = list;
        break;
    }
    case Kind::Check: {
        auto* check = new QCheckBox(f->caption, this);
        connect(check, &QCheckBox::clicked, this, [this, control] { readWidget(control); });
        widget = check;
        break;
    }
    case Kind::Option: {
        auto* option = new QRadioButton(f->caption, this);
        option->setAutoExclusive(false); // the model keeps the group
        // The click becomes a model press, so the model decides which options of the group are
        // set, and showModel then checks or unchecks every one of them.
        connect(option, &QRadioButton::clicked, this, [this, control] {
            m_model->press(control);
            showModel();
        });
        widget = option;
        break;
    }
    case Kind::Spin: {
        // The range comes from the field, and showModel sets it again on each refresh in case the
        // model changed it.
        auto* spin = new UpDown(this);
        spin->setMin(f->min);
        spin->setMax(f->max);
        connect(spin, &UpDown::textChanged, this, [this, control] { readWidget(control); });
        widget = spin;
        break;
    }
    case Kind::Colour: {
        auto* colour = new ColorText(this);
        // The colour picker goes through the application's prompts, starting from the colour
        // already shown.
        colour->setPicker([this](const QColor& initial) { return m_main.context().prompts->color(initial); });
        connect(colour, &ColorText::textChanged, this, [this, control] { readWidget(control); });
        widget = colour;
        break;
    }
    case Kind::Label: {
        auto* label = new QLabel(this);
        if (!f->icon.isEmpty()) {
            // The icon before the text, as a message box shows it.
            auto* box = new QWidget(this);
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            auto* picture = new QLabel(box);
            picture->setPixmap(lazyThemeIcon(f->icon).pixmap(32, 32));
            label->setParent(box);
            row->addWidget(picture);
            row->addWidget(label, 1);
            label->setObjectName(control);
            m_widgets.insert(control, label);
            return box;
        }
        widget = label;
        break;
    }
    case Kind::Button: {
        auto* button = new QPushButton(f->caption, this);
        // Unlike option clicks and browse, a button press also calls modelChanged, so windows that
        // draw from the model repaint.
        connect(button, &QPushButton::clicked, this, [this, control] {
            m_model->press(control);
            showModel();
            modelChanged();
        });
        widget = button;
        break;
    }
    case Kind::Tabs: {
        auto* tabs = new QTabBar(this);
        for (const QString& item : f->items)
            tabs->addTab(item);
        // The model counts tabs from 1: clicking the first tab (index 0) chooses 1. The
        // setCurrentIndex call in showModel raises this signal too, and the m_syncing check drops
        // it.
        connect(tabs, &QTabBar::currentChanged, this, [this, control](int index) {
            if (m_syncing)
                return;
            m_model->chooseTab(control, index + 1);
            showModel();
            modelChanged();
        });
        widget = tabs;
        break;
    }
    }
    // Every plain widget is named after its control and cached under that name. Boxed widgets were
    // named and cached before their early return.
    widget->setObjectName(control);
    m_widgets.insert(control, widget);
    return widget;
}

QWidget* TagDialog::labelFor(const QString& control)
{
    const DialogModel::Field* f = m_model->fieldInfo(control);
    // A missing field still gets an empty label. The buddy is set only if the widget already
    // exists, which is why fieldRow calls shown before labelFor.
    auto* label = new QLabel(f ? f->caption : QString(), this);
    if (QWidget* w = m_widgets.value(control))
        label->setBuddy(w);
    return label;
}

QBoxLayout* TagDialog::okCancelRow()
{
    auto* ok = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok")), QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    auto* cancel = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("&Storno"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // OK goes through pressOk so the model can refuse and keep the dialog open. Cancel rejects at
    // once, and settings already written by showModel stay written.
    connect(ok, &QPushButton::clicked, this, &TagDialog::pressOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return layout::row({layout::Item::stretch(), ok, cancel});
}

QWidget* TagDialog::shown(const QString& control)
{
    QWidget* w = fieldWidget(control);
    // This returns the parent only when it is neither null nor the dialog, such as the box built
    // for a path field or an icon label. Any other widget is returned as it is.
    return w && w->parentWidget() != this && w->parentWidget() ? w->parentWidget() : w;
}

void TagDialog::addRow(QFormLayout* form, const QString& control, QWidget* extra)
{
    fieldRow(control, extra).addTo(form);
}

layout::FormRow TagDialog::fieldRow(const QString& control, QWidget* note)
{
    QWidget* w = shown(control);
    // Without a note, the widget is the row's field. With one, the widget stretches and the note
    // follows it on the same line.
    if (!note)
        return {labelFor(control), w};
    return {labelFor(control), layout::row({{w, 1}, note})};
}

layout::FormRow TagDialog::labelled(const QString& control, QLayout* line)
{
    return {labelFor(control), line};
}

void TagDialog::addFieldRow(QFormLayout* form, const QString& control)
{
    const DialogModel::Field* f = m_model->fieldInfo(control);
    if (!f || !fieldWidget(control))
        return;
    // Check boxes, options and buttons show their caption on the widget itself, and tabs and
    // uncaptioned fields have none to show, so these take the whole row with no label.
    if (f->kind == Kind::Check || f->kind == Kind::Option || f->kind == Kind::Button || f->kind == Kind::Tabs
        || f->caption.isEmpty())
        form->addRow(shown(control));
    else
        addRow(form, control);
}

QGroupBox* TagDialog::group(const QString& title, QLayout* content)
{
    return layout::group(this, title, content);
}

QGroupBox* TagDialog::group(const QString& title, QFormLayout** form)
{
    *form = new QFormLayout;
    // The new form is installed in the group box as its content.
    return group(title, *form);
}

void TagDialog::addFieldRows(QBoxLayout* layout, const QStringList& controls)
{
    // Fields with a frame caption sit in one group box per caption, where
    // the first of them comes.
    auto* form = new QFormLayout;
    layout->addLayout(form);
    QHash<QString, QFormLayout*> frames;
    for (const QString& control : controls) {
        const DialogModel::Field* f = m_model->fieldInfo(control);
        if (!f)
            continue;
        QFormLayout* target = form;
        if (!f->frame.isEmpty()) {
            // The first control with a given frame caption creates that caption's group box in the
            // main form at that point. Later controls with the same caption join that box, even
            // when other controls come between them.
            target = frames.value(f->frame);
            if (!target) {
                form->addRow(group(f->frame, &target));
                frames.insert(f->frame, target);
            }
        }
        addFieldRow(target, control);
    }
}

void TagDialog::buildLayout()
{
    // Passing this as the parent installs the layout on the dialog.
    auto* layout = new QVBoxLayout(this);
    QStringList controls;
    for (const DialogModel::Field& f : m_model->fields())
        controls << f.control;
    addFieldRows(layout, controls);
    layout->addLayout(okCancelRow());
}

void TagDialog::readWidget(const QString& control)
{
    // Values that showModel writes into widgets are ignored here, so changes driven by the model
    // do not come back as edits.
    if (m_syncing)
        return;
    QWidget* w = m_widgets.value(control);
    const DialogModel::Field* f = m_model->fieldInfo(control);
    if (!w || !f)
        return;
    QString value;
    // Each widget's value becomes a string. Fixed combos and list boxes give a 0-based index, or
    // an empty string with nothing selected. Editable combos give their text, and check boxes give
    // 1 or 0. Options, tabs, labels and buttons fall to the final return, since their changes go
    // through press or chooseTab.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        value = edit->text();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        value = text->toPlainText();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        value = combo->isEditable() ? combo->currentText()
                                    : (combo->currentIndex() < 0 ? QString() : QString::number(combo->currentIndex()));
    else if (auto* list = qobject_cast<QListWidget*>(w))
        value = list->currentRow() < 0 ? QString() : QString::number(list->currentRow());
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        value = check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (auto* spin = qobject_cast<UpDown*>(w))
        value = spin->text();
    else if (auto* colour = qobject_cast<ColorText*>(w))
        value = colour->text();
    else
        return;
    // An unchanged value is dropped, so no refresh or modelChanged follows.
    if (value == f->value)
        return;
    m_model->setField(control, value);
    // The whole dialog is refreshed, because setting one field may change other fields' values,
    // items or enabled state.
    showModel();
    modelChanged();
}

void TagDialog::showModel()
{
    // What the dialog wrote goes to the store at once, so it survives Cancel.
    for (const SettingWrite& w : m_model->takeNewSettingWrites())
        m_main.context().settings->Write(w.section, w.key, w.value);
    // m_syncing is held across the loop so the signals these setters raise reach neither
    // readWidget nor the tab handler.
    m_syncing = true;
    for (const DialogModel::Field& f : m_model->fields()) {
        QWidget* w = m_widgets.value(f.control);
        if (!w)
            continue;
        w->setEnabled(f.enabled);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Each setter runs only when the shown text differs, so a field the user is typing in
            // is not reset.
            if (edit->text() != f.value)
                edit->setText(f.value);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
            if (text->toPlainText() != f.value)
                text->setPlainText(f.value);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable()) {
                if (combo->currentText() != f.value)
                    combo->setEditText(f.value);
            } else {
                // An empty value clears the selection (-1). Any other value is the 0-based index
                // that readWidget writes; a value that is not a number gives 0.
                combo->setCurrentIndex(f.value.isEmpty() ? -1 : f.value.toInt());
            }
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            QStringList rows;
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
            // The rows are rebuilt only when the model's items differ from those shown, and the
            // selection is then set from the value either way.
            if (rows != f.items) {
                list->clear();
                list->addItems(f.items);
            }
            list->setCurrentRow(f.value.isEmpty() ? -1 : f.value.toInt());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // A button's caption is taken from the model on every refresh, so the model can
            // relabel it.
            button->setText(f.caption);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(f.value == QLatin1String("1"));
        } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
            option->setChecked(f.value == QLatin1String("1"));
        } else if (auto* spin = qobject_cast<UpDown*>(w)) {
            spin->setMin(f.min);
            spin->setMax(f.max);
            if (spin->text() != f.value)
                spin->setText(f.value);
        } else if (auto* colour = qobject_cast<ColorText*>(w)) {
            if (colour->text() != f.value)
                colour->SetText(f.value);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(f.value);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // Tab values count from 1, so a value of 2 selects index 1, the second tab.
            tabs->setCurrentIndex(f.value.toInt() - 1);
        }
    }
    // This runs once all widgets show the model, at the end of every refresh.
    m_model->takeOwnChanges();
    m_syncing = false;
}

void TagDialog::pressOk()
{
    // The widgets are refreshed from the model after ok(), whether or not the dialog closes.
    const DialogOutcome outcome = m_model->ok();
    showModel();
    if (!outcome.closes) {
        // Only a Refusal request shows a message. Any other outcome that does not close just
        // leaves the dialog open.
        if (const auto* refusal = std::get_if<request::Refusal>(&outcome.request)) {
            Prompts::Message m;
            m.text = refusal->message;
            m.title = refusal->title;
            m.icon = refusal->icon;
            m_main.context().prompts->message(m);
        }
        return; // the dialog stays open with everything typed
    }
    // The dialog is hidden before apply, so the document changes happen with it off screen. accept
    // then ends exec for a modal window.
    hide();
    apply(outcome);
    accept();
}

void TagDialog::apply(const DialogOutcome& outcome)
{
    // Body DOM changes are made only when the active document has a design view and is in design
    // mode. Otherwise they are skipped, while the request and editor action below still run.
    if (DocumentWindow* doc = m_main.activeDocument(); doc && doc->DHTMLEdit()
                                                        && doc->viewMode() == DocumentWindow::DesignMode) {
        DesignView* design = doc->DHTMLEdit();
        for (const DomChange& c : outcome.dom) {
            switch (c.kind) {
            case DomChange::RemoveAttribute: design->RemoveBodyAttribute(c.name); break;
            case DomChange::SetAttribute: design->SetBodyAttribute(c.name, c.value); break;
            case DomChange::Style: design->setBodyStyle(c.name, c.value); break;
            case DomChange::Document:
                // linkColor, alinkColor and vlinkColor are the body's link attributes.
                design->SetBodyAttribute(c.name.chopped(5).toLower(), c.value);
                break;
            }
        }
    }
    // The request goes to the HTML commands whenever they exist, after any DOM changes.
    if (HtmlCommands* commands = m_main.htmlCommands())
        commands->apply(outcome.request);
    if (outcome.editor.kind != EditorAction::None) {
        DocumentWindow* doc = m_main.activeDocument();
        if (!doc)
            return;
        switch (outcome.editor.kind) {
        case EditorAction::None: break;
        case EditorAction::GoToLine: doc->CodeMax()->SetCaretPos(outcome.editor.line - 1, 0); break;
        case EditorAction::RemoveBlankLines: EditingCommands::deleteEmptyLines(doc->CodeMax()); break;
        }
    }
}

} // namespace velvane

#pragma once

#include "core/commands/request.h"
#include "core/dialogs/dialog_fields.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace velvane {

// A change the page body dialog makes to the design view's document.
struct DomChange {
    enum Kind { RemoveAttribute, SetAttribute, Style, Document } kind = SetAttribute;
    QString name;  // attribute, style property (backgroundColor, ...) or document property (linkColor, ...)
    QString value;
    friend bool operator==(const DomChange&, const DomChange&) = default;
};

struct SettingWrite {
    QString section;
    QString key;
    QString value;
    friend bool operator==(const SettingWrite&, const SettingWrite&) = default;
};

// What a dialog of the code editor asks of the active editor.
struct EditorAction {
    enum Kind { None, GoToLine, RemoveBlankLines } kind = None;
    int line = 0; // GoToLine: the line, counted from 1
    friend bool operator==(const EditorAction&, const EditorAction&) = default;
};

// What pressing OK (or a button that closes the dialog) comes to.
struct DialogOutcome {
    bool closes = true;        // false: refused, the dialog stays open as it is
    Request request;           // the insertion, new document or refusal message
    QList<QPair<QString, QString>> fields; // fields the dialog changed itself, in order
    QList<DomChange> dom;      // changes to the design view's document, in order
    QList<SettingWrite> settings; // settings written, in order
    EditorAction editor;       // done on the active code editor
};

// The design view's document as the body dialog reads it when it opens.
class DesignDocumentAccess {
public:
    virtual ~DesignDocumentAccess() = default;
    virtual QString bodyAttribute(const QString& name) = 0;   // null when absent
    virtual QString bodyStyle(const QString& property) = 0;
    virtual QString documentProperty(const QString& name) = 0;
};

// A tag dialog as a record of its fields by control name and the logic that
// turns them into a request. Windows bind their widgets to the same names;
// velvane-gen and the tests drive the model directly.
//
// Field values are texts: a text field, editable list, spin or colour field
// holds its text; a fixed list the index of its item from 0 ("" for none); a
// check box or an option "1" or "0". Indexed controls are named "tColor(1)".
class DialogModel {
public:
    // Button: a command button (press it); Tabs: a tab strip, its value the
    // chosen tab from 1 and its items the captions; ListBox: a fixed list
    // shown as a list box.
    enum class Kind { Text, MultiLineText, EditableList, FixedList, ListBox, Check, Option, Spin, Colour, Label, Button, Tabs };

    struct Field {
        QString control;
        Kind kind = Kind::Text;
        QString caption;
        QString value;
        QStringList items;     // lists
        int min = 0, max = 0;  // spin fields
        QString filter;        // text fields with a browse icon
        QString group;         // options of one group
        QString frame;         // the caption of the frame the field sits in
        QString icon;          // labels: a theme icon shown before the text
        bool enabled = true;
    };

    explicit DialogModel(BuildContext& ctx) : m_ctx(ctx) {}
    virtual ~DialogModel() = default;
    DialogModel(const DialogModel&) = delete;
    DialogModel& operator=(const DialogModel&) = delete;

    virtual QString name() const = 0;    // the window's objectName, "frmTable"
    virtual QString caption() const = 0; // the window's title

    // A caller's preset, before load (sMail, Combo1, ...). By default it sets
    // the field of that name.
    virtual void setPreset(const QString& name, const QString& value);
    // The load logic: lists, selection presets, reading the document.
    virtual void load() {}

    const QList<Field>& fields() const { return m_fields; }
    const Field* fieldInfo(const QString& control) const;
    QString field(const QString& control) const;
    bool hasField(const QString& control) const { return fieldInfo(control) != nullptr; }
    bool isEnabled(const QString& control) const;
    // As the user would: typing a text, ticking a box, choosing an item or an
    // option (an option set to "1" clears the others of its group).
    void setField(const QString& control, const QString& value);
    // Buttons, browse icons, options and cells. Options are selected; a
    // browse icon asks for a file with its filter. Returns false for a
    // control the dialog does not have.
    virtual bool press(const QString& control);
    // Tab strips count tabs from 1.
    // By default a tab strip field takes the index.
    virtual bool chooseTab(const QString& tabStrip, int index);
    virtual bool selectRow(const QString& list, int row);
    // What the dialog does on OK. A refusal keeps the dialog open.
    virtual DialogOutcome ok() = 0;

    // Changes since the last call: fields the dialog set itself, for the window.
    QList<QPair<QString, QString>> takeOwnChanges();

    // Settings the dialog wrote, in order, since it opened. The window stores
    // the new ones after each step, so a write survives a later Cancel.
    const QList<SettingWrite>& settingWrites() const { return m_settingWrites; }
    QList<SettingWrite> takeNewSettingWrites();

protected:
    Field& declare(const QString& control, Kind kind, const QString& caption = QString(),
                   const QString& value = QString());
    Field& declareSpin(const QString& control, const QString& caption, int min, int max,
                       const QString& value = QString());
    Field* mutableField(const QString& control);
    // Sets a field as the dialog itself does (recorded as its own change).
    void setOwn(const QString& control, const QString& value);
    void setEnabled(const QString& control, bool enabled);
    // Called after the user changed a field.
    virtual void changed(const QString& control) { Q_UNUSED(control); }
    // An outcome that inserts the snippet (pInsertSnippet).
    static DialogOutcome insertion(const request::Snippet& snippet)
    {
        DialogOutcome out;
        out.request = snippet;
        return out;
    }
    // A refusal with the error icon and the program's title unless given.
    static DialogOutcome refuse(const QString& message, const QString& title = QString(),
                                Prompts::Icon icon = Prompts::Icon::Critical);
    bool checked(const QString& control) const { return field(control) == QLatin1String("1"); }
    // The meta rows of frmMeta and the page wizard: cmdAdd appends the meta
    // tag of the three fields to List1 and keeps the fields, so similar rows
    // are quick to add; cmdRemove removes the selected row, after which no
    // row is selected, so a second press removes nothing unasked. False for
    // other controls.
    bool pressMetaRowButton(const QString& control, const QString& name, const QString& httpEquiv,
                            const QString& content);
    // A setting as the dialog last wrote it, else as stored, else the default.
    QString readSetting(const QString& section, const QString& key, const QString& defaultValue) const;
    void writeSetting(const QString& section, const QString& key, const QString& value);

    // The unit options beside a width field: Option1 "Procent" and Option2
    // "Pixelů", disabled and unselected at first, enabled while the width
    // field is not empty.
    void declareUnitOptions(const QString& percent = QStringLiteral("Option1"),
                            const QString& pixels = QStringLiteral("Option2"));
    void updateUnitOptions(const QString& widthControl, const QString& percent = QStringLiteral("Option1"),
                           const QString& pixels = QStringLiteral("Option2"));
    // The width as written into the attribute: "%" follows when Procent is chosen.
    QString widthWithUnit(const QString& widthControl, const QString& percent = QStringLiteral("Option1")) const;

    BuildContext& m_ctx;

private:
    QList<Field> m_fields;
    QList<QPair<QString, QString>> m_ownChanges;
    QList<SettingWrite> m_settingWrites;
    qsizetype m_settingsTaken = 0;
};

using DialogFactory = std::function<std::unique_ptr<DialogModel>(BuildContext&)>;

// Every dialog model by objectName.
class DialogRegistry {
public:
    static DialogRegistry& instance();
    void add(const QString& name, DialogFactory factory);
    std::unique_ptr<DialogModel> create(const QString& name, BuildContext& ctx) const;
    QStringList names() const;

private:
    DialogRegistry();
    QList<QPair<QString, DialogFactory>> m_factories;
};

} // namespace velvane

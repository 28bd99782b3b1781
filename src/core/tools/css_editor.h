#pragma once

#include "core/dialogs/dialog_model.h"

#include <QList>
#include <QString>

namespace velvane {

// "Editor kaskádových stylů": a list of rules (lsClass), each a selector and
// its declaration text, edited through 54 property fields. Every field edit
// merges the fields into the selected rule; selecting a rule loads it into
// the fields one by one. OK writes the rules as one style block into the
// head.
class CssEditorDialog : public DialogModel {
public:
    struct Rule {
        QString key;   // "class" and the rule's number; never changes
        QString text;  // the selector
        QString tag;   // the declaration text, "name: value; " per entry
        friend bool operator==(const Rule&, const Rule&) = default;
    };

    explicit CssEditorDialog(BuildContext& ctx);
    QString name() const override { return QStringLiteral("frmCSSEditor"); }
    QString caption() const override { return QStringLiteral("Editor kaskádových stylů"); }

    // Opening starts with one new rule.
    void load() override;
    // cmdAdd (New), cmdDel (Delete), cmdRename (starts the in-place edit:
    // true when a rule is selected), Image1 and Image2 (browse icons).
    bool press(const QString& control) override;
    DialogOutcome ok() override;

    // The in-place edit of the selected rule's selector; false when none is
    // selected. The text is not checked.
    bool rename(const QString& text);
    // Save(): merges the fields into the selected rule.
    void save();

    const QList<Rule>& rules() const { return m_rules; }
    int selectedRow() const; // -1 when none
    // The rule numbers are counted for the whole run of the program.
    static int classCounter();

protected:
    void changed(const QString& control) override;

private:
    void newRule();
    void loadItem(int row);
    void mergeFields(const QString& key);
    void select(int row);
    void syncList();
    // A field set as the dialog sets it; a change runs Save.
    void assign(const QString& control, const QString& value);

    QList<Rule> m_rules;
};

} // namespace velvane

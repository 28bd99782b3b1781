#pragma once

#include "core/dialogs/dialog_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velvane {

// One parameter of a filter: its field, the name written into the filter
// and its caption; lists offer their items.
struct FilterParameter {
    QString control;
    QString parameter;
    QString caption;
    DialogModel::Kind kind = DialogModel::Kind::Text;
    QStringList items;
};

// One tab of the filter designer: its caption, the panel it shows and the
// filter's parameters in the order they are written.
struct FilterTab {
    QString caption;
    QString panel;
    QList<FilterParameter> parameters;
};

// The thirteen tabs, from 1.
const QList<FilterTab>& filterTabs();

// "DHTML Filtry": filter declarations collected in List1 from the
// parameters of one tab (Add) or of every filter set (Add configured),
// previewed on a sample text and inserted as a style block at the caret.
// The preview page goes into the label DHTMLEdit1.
class FilterDesignerDialog : public DialogModel {
public:
    explicit FilterDesignerDialog(BuildContext& ctx);
    QString name() const override { return QStringLiteral("frmDHTML"); }
    QString caption() const override { return QStringLiteral("DHTML Filtry"); }

    // cmdAdd, cmdAddAll, cmdDel, cmdPreview, cmdPreviewSelect.
    bool press(const QString& control) override;
    DialogOutcome ok() override;

    int tab() const;
    QStringList entries() const;
    // The parameter list of a filter: "name=value," for each filled field,
    // the last comma dropped.
    QString parameters(const FilterTab& tab) const;

private:
    void add();
    void addConfigured();
    void remove();
    void append(const QString& entry);
    void selectLast();
    QString previewPage(const QString& rule) const;
    // The entries without "filter:" and ";", each after a blank.
    QString joined() const;
};

} // namespace velvane

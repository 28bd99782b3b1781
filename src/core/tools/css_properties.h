#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velvane {

// The CSS editor's property fields, one row per property in the order that
// MergeFields walks: the property, its field's control, the kind of field,
// the suggestions of a list, the label with its tooltip and the tab page.
struct CssProperty {
    enum class Kind { List, Text, Colour, Path };
    QString name;     // "font-family"
    QString control;  // "cFontFamily"
    Kind kind = Kind::Text;
    QStringList suggestions;
    QString label;
    QString tooltip;
    int page = 1;        // 1 to 6
    QString browse;      // Path fields: the browse icon's control, "Image1"
};

// The 54 rows, numbered 0 to 53.
const QList<CssProperty>& cssProperties();
// The property names in table order (PropertyNames).
QStringList cssPropertyNames();
// The order in which a rule's loading empties the fields: the 48 others,
// then the six colour fields.
QStringList cssClearOrder();
// The field for a property name: "c" and the name without "-", ignoring
// case. Null when there is none.
const CssProperty* cssFieldForName(const QString& name);

// The six tab captions and their pages' objectNames.
QStringList cssTabCaptions();
QStringList cssPageNames();

} // namespace velvane

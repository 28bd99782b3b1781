// Layouts that read like the window: nested calls such as
//
//   column({group(u"Rozměry:"_s, form({row1, row2})), form({...}), okCancelRow()})
//
// Items are evaluated left to right (braced lists), so widgets made inside
// the calls are created, and take the focus, in the order they are written.
#pragma once

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QString>

#include <initializer_list>

class QWidget;

namespace velvane::layout {

// One entry of a row or column: a widget, a nested layout or a stretch,
// with its stretch factor.
class Item {
public:
    Item(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {})
        : m_widget(widget), m_stretch(stretch), m_alignment(alignment)
    {
    }
    Item(QLayout* layout, int stretch = 0) : m_layout(layout), m_stretch(stretch) {}
    // Empty space that takes what the others leave.
    static Item stretch(int factor = 1);

    void addTo(QBoxLayout* box) const;

private:
    Item() = default;
    QWidget* m_widget = nullptr;
    QLayout* m_layout = nullptr;
    int m_stretch = 0;
    Qt::Alignment m_alignment;
    bool m_isStretch = false;
};

// One line of a form: a label beside a field (a widget or a layout; a null
// label leaves its place empty), or one item across both columns.
class FormRow {
public:
    FormRow(QWidget* label, QWidget* field) : m_label(label), m_widget(field) {}
    FormRow(QWidget* label, QLayout* field) : m_label(label), m_layout(field) {}
    FormRow(QWidget* spanning) : m_widget(spanning), m_spans(true) {}
    FormRow(QLayout* spanning) : m_layout(spanning), m_spans(true) {}

    void addTo(QFormLayout* form) const;

private:
    QWidget* m_label = nullptr;
    QWidget* m_widget = nullptr;
    QLayout* m_layout = nullptr;
    bool m_spans = false;
};

QVBoxLayout* column(std::initializer_list<Item> items);
QHBoxLayout* row(std::initializer_list<Item> items);
QFormLayout* form(std::initializer_list<FormRow> rows);
// A frame with a caption around content; parent owns it.
QGroupBox* group(QWidget* parent, const QString& title, QLayout* content);

} // namespace velvane::layout

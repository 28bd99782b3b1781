/*
 * Builds Qt layouts from braced lists. Each Item or FormRow records what it holds and adds itself
 * to the box or form layout that the helper creates. The returned layouts have no parent until
 * they are set on a widget or nested in another layout; group's box is owned by parent.
 */
#include "ui/dialogs/dialog_layout.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>

namespace velvane::layout {

Item Item::stretch(int factor)
{
    Item item;
    item.m_stretch = factor;
    item.m_isStretch = true;
    return item;
}

void Item::addTo(QBoxLayout* box) const
{
    // A stretch is checked first; an item with neither a widget nor a layout adds nothing.
    if (m_isStretch)
        box->addStretch(m_stretch);
    else if (m_widget)
        box->addWidget(m_widget, m_stretch, m_alignment);
    else if (m_layout)
        box->addLayout(m_layout, m_stretch);
}

void FormRow::addTo(QFormLayout* form) const
{
    // Spanning rows take both columns; other rows put m_label, which may be null, beside the
    // field. A row holding nothing adds no line.
    if (m_spans && m_widget)
        form->addRow(m_widget);
    else if (m_spans && m_layout)
        form->addRow(m_layout);
    else if (m_widget)
        form->addRow(m_label, m_widget);
    else if (m_layout)
        form->addRow(m_label, m_layout);
}

QVBoxLayout* column(std::initializer_list<Item> items)
{
    auto* box = new QVBoxLayout;
    for (const Item& item : items)
        item.addTo(box);
    return box;
}

QHBoxLayout* row(std::initializer_list<Item> items)
{
    auto* box = new QHBoxLayout;
    for (const Item& item : items)
        item.addTo(box);
    return box;
}

QFormLayout* form(std::initializer_list<FormRow> rows)
{
    auto* f = new QFormLayout;
    for (const FormRow& r : rows)
        r.addTo(f);
    return f;
}

QGroupBox* group(QWidget* parent, const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title, parent);
    box->setLayout(content);
    return box;
}

} // namespace velvane::layout

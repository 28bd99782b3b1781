#pragma once

#include "core/dialogs/dialog_model.h"

#include <QPointer>

namespace velvane {

class DesignView;

// The body of the page a design view shows, as the page body dialog reads it.
// Absent attributes and a view that has gone read as null texts.
class DesignViewDocument : public DesignDocumentAccess {
public:
    explicit DesignViewDocument(DesignView* view);

    QString bodyAttribute(const QString& name) override;
    QString bodyStyle(const QString& property) override;
    // linkColor, alinkColor and vlinkColor: the body's link attributes.
    QString documentProperty(const QString& name) override;

private:
    QPointer<DesignView> m_view;
};

} // namespace velvane

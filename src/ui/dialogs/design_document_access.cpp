/*
 * Answers the page body dialog's reads by forwarding them to a design view. The QPointer becomes
 * null once the view is destroyed, and every read then returns a null string.
 */
#include "ui/dialogs/design_document_access.h"

#include "ui/commands/design_view.h"

namespace velvane {

DesignViewDocument::DesignViewDocument(DesignView* view) : m_view(view) {}

QString DesignViewDocument::bodyAttribute(const QString& name)
{
    return m_view ? m_view->BodyAttribute(name) : QString();
}

QString DesignViewDocument::bodyStyle(const QString& property)
{
    return m_view ? m_view->bodyStyle(property) : QString();
}

QString DesignViewDocument::documentProperty(const QString& name)
{
    if (!m_view)
        return {};
    // Only the three link colour names are recognised; any other name gives a null string.
    if (name == QLatin1String("linkColor"))
        return m_view->LinkColor();
    if (name == QLatin1String("alinkColor"))
        return m_view->ALinkColor();
    if (name == QLatin1String("vlinkColor"))
        return m_view->VLinkColor();
    return {};
}

} // namespace velvane

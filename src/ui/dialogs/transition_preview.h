#pragma once

#include <QString>

namespace velvane {

// Our HTML view knows no revealTrans page transitions: the page the
// page-transition dialog previews gets a script that plays the transition
// named by its meta tag (duration, effect 0 to 23) over a white canvas that
// gives way to the page. Pages without such a meta tag are left as they are.
QString transitionPreviewPage(const QString& page);

} // namespace velvane

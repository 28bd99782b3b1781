#pragma once

#include <QByteArray>

namespace velvane {

// The one replacement that turns the UTF-8 text `now` into `next`: bytes
// [from, to) of now give way to `with`. The ends fall on whole characters,
// so an editor holding now can take it as one edit and keep the rest of its
// text, its marks and its undo history.
struct TextSplice {
    qsizetype from = 0;
    qsizetype to = 0;
    QByteArray with;
    bool isEmpty() const { return from == to && with.isEmpty(); }
};

TextSplice utf8Splice(const QByteArray& now, const QByteArray& next);

} // namespace velvane

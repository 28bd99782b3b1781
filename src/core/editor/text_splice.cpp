/*
 * Computes one replacement that turns one UTF-8 byte array into another. It keeps the longest
 * shared head and tail, and backs each cut off continuation bytes onto a character start.
 */
#include "core/editor/text_splice.h"

#include <algorithm>

namespace velvane {

namespace {

bool continuation(const QByteArray& text, qsizetype at)
{
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

} // namespace

TextSplice utf8Splice(const QByteArray& now, const QByteArray& next)
{
    const qsizetype shorter = std::min(now.size(), next.size());
    qsizetype head = 0;
    while (head < shorter && now[head] == next[head])
        ++head;
    while (head > 0 && (continuation(now, head) || continuation(next, head)))
        --head;
    qsizetype tail = 0;
    // Bounding the tail by shorter - head keeps it clear of the head: "ab" to "abab" gives head 2
    // and tail 0, so with is "ab".
    while (tail < shorter - head && now[now.size() - 1 - tail] == next[next.size() - 1 - tail])
        ++tail;
    while (tail > 0 && (continuation(now, now.size() - tail) || continuation(next, next.size() - tail)))
        --tail;
    TextSplice s;
    s.from = head;
    s.to = now.size() - tail;
    s.with = next.mid(head, next.size() - tail - head);
    return s;
}

} // namespace velvane

/*
 * Copies the text line by line in one pass, keeping each line together with its own CR LF, LF or
 * CR break unless it holds only blanks and tabs and is not the first line.
 */
#include "core/editor/blank_lines.h"

namespace velvane {

QByteArray removeBlankLines(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    bool first = true;
    while (p < end) {
        const char* line = p;
        bool blank = true;
        while (p < end && *p != '\n' && *p != '\r') {
            if (*p != ' ' && *p != '\t')
                blank = false;
            ++p;
        }
        // The line's own break: CR LF, LF or CR.
        if (p < end && *p == '\r') {
            ++p;
            if (p < end && *p == '\n')
                ++p;
        } else if (p < end) {
            ++p;
        }
        // A final line without a break is kept or dropped the same way, and an empty line counts
        // as blank.
        if (first || !blank)
            out.append(line, p - line);
        first = false;
    }
    return out;
}

} // namespace velvane

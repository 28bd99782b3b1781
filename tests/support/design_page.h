#pragma once

#include "core/app/text_file.h"
#include "core/html/design_edits.h"
#include "core/html/html_document.h"
#include "core/html/html_writer.h"

#include <QString>
#include <QStringList>
#include <QtTest>

namespace velvane::test {

// A fixture page as the code view holds it (decoded, line breaks kept).
inline QString loadPage(const QString& path)
{
    DecodedText decoded;
    QString error;
    if (!readTextFile(path, &decoded, &error))
        return QString();
    return decoded.text;
}

// What the design view hands back after the edits: the page's tree with the
// edits made, written as the design view writes it. Empty (null) when an
// edit cannot be made.
inline QString designViewAfter(const QString& original, const QStringList& edits, QString* error = nullptr)
{
    html::Document page = html::Document::parse(original);
    for (const QString& edit : edits) {
        const QString wrong = html::applyDesignEdit(page, edit);
        if (!wrong.isEmpty()) {
            if (error)
                *error = wrong;
            return QString();
        }
    }
    return html::serializeLikeDesignView(page, original);
}

} // namespace velvane::test

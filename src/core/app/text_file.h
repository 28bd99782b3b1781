#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace velvane {

// readTextFile refuses anything bigger.
inline constexpr qint64 kMaxTextFileBytes = 200LL * 1024 * 1024;

// A document file's bytes turned into text, with what is needed to write the
// same bytes back.
struct DecodedText {
    QString text;        // line breaks exactly as in the file
    QByteArray encoding; // "UTF-8", "windows-1250", "ISO-8859-2", "UTF-16LE", ...
    bool bom = false;    // the file started with a byte-order mark
    QString lineBreak = QStringLiteral("\n"); // the one most lines end with (the first on a tie); "\n" if none
    QString declared;    // charset the text declares, lower-cased; empty if none
    QString warning;     // Czech, for the status bar; empty when all went well
    // Filled instead of text when the caller asked for UTF-8 bytes and the
    // file is UTF-8 without a byte-order mark: the file's own bytes, so that
    // an editor working in UTF-8 takes them without two conversions.
    QByteArray utf8;
};

enum class TextForm { Text, Utf8BytesWhenPossible };

// Decodes a file's bytes: a byte-order mark wins, then the declared charset
// unless the bytes contradict it, then UTF-8 when valid, else windows-1250 or
// ISO-8859-2 by where the Czech letters fall.
DecodedText decodeText(const QByteArray& bytes, TextForm form = TextForm::Text);

// The line break most lines of the text end with (the first on a tie); "\n"
// when there is none.
QString dominantLineBreak(const QString& text);

// Charset a document declares in its head (the first 64 K characters):
// <meta charset>, <meta http-equiv="Content-Type" content="...; charset=...">,
// the XML declaration's encoding, or a leading CSS @charset. Lower-cased,
// empty when there is none. Give a file's raw head as Latin-1.
QString declaredCharset(QStringView head);

struct EncodedText {
    QByteArray bytes;    // byte-order mark included
    QByteArray encoding; // what the bytes are in
    bool bom = false;
    int references = 0;  // characters written as numeric character references
    QString error;       // Czech; set when the save is refused, bytes are then empty
};

// Bytes to save `text` as. `openedWith` is what decodeText gave for the file
// (default-constructed for a new document): the file keeps that encoding and
// byte-order mark unless its declaration has changed since; a new document
// follows its declaration, else UTF-8. Characters the encoding cannot hold
// become &#N; in HTML documents; elsewhere the save is refused. After a
// successful save the caller should remember the new encoding, bom and
// declaration as the document's `openedWith`.
EncodedText encodeText(const QString& text, const DecodedText& openedWith, bool isHtml);

// Reads and decodes a file; false with a Czech message for a missing file, a
// folder or other non-regular file, an unreadable or too big file.
bool readTextFile(const QString& path, DecodedText* out, QString* error, TextForm form = TextForm::Text);

} // namespace velvane

#include "core/app/text_file.h"

#include "core/app/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstring>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace velvane {

namespace {

// Declarations are looked for this far into a document.
constexpr qsizetype kHeadChars = 64 * 1024;
// Pieces the encoder retries separately once a character would not encode.
constexpr qsizetype kEncodeChunk = 64 * 1024;

const QByteArray kUtf8 = QByteArrayLiteral("UTF-8");
const QByteArray kWindows1250 = QByteArrayLiteral("windows-1250");
const QByteArray kIso88592 = QByteArrayLiteral("ISO-8859-2");

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// ---- byte scan ----------------------------------------------------------------

// Where a byte of an 8-bit Czech text votes: +1 for windows-1250, -1 for
// ISO-8859-2. 0x80-0x9F are C1 controls in ISO-8859-2, which real text never
// holds, but letters and punctuation in windows-1250 (Š Ť Ž š ť ž among
// them); the five bytes windows-1250 leaves undefined say nothing. Š Ť Ž š ť ž
// of ISO-8859-2 are © « ® ą » ľ in windows-1250. The other Czech letters sit
// at the same places in both.
constexpr std::array<signed char, 256> kCzechVotes = [] {
    std::array<signed char, 256> votes{};
    for (int b = 0x80; b <= 0x9F; ++b)
        votes[b] = 1;
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        votes[b] = 0;
    for (int b : {0xA9, 0xAB, 0xAE, 0xB9, 0xBB, 0xBE})
        votes[b] = -1;
    return votes;
}();

struct ByteScan {
    bool utf8Valid = true;
    bool nonAscii = false;
    qint64 votes1250 = 0;
    qint64 votesIso = 0;

    void vote(uchar byte)
    {
        const int v = kCzechVotes[byte];
        if (v > 0)
            ++votes1250;
        else if (v < 0)
            ++votesIso;
    }
};

// Length of the well-formed UTF-8 sequence at p (Unicode table 3-7: no
// overlong forms, no surrogates, nothing above U+10FFFF), 0 if there is none.
int utf8SequenceLength(const uchar* p, const uchar* end)
{
    const uchar lead = *p;
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

// One pass: UTF-8 validity and the Czech votes together.
ByteScan scanBytes(QByteArrayView bytes)
{
    ByteScan scan;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        scan.nonAscii = true;
        const int length = scan.utf8Valid ? utf8SequenceLength(p, end) : 0;
        if (length == 0) {
            scan.utf8Valid = false;
            scan.vote(*p++);
            continue;
        }
        for (int i = 0; i < length; ++i)
            scan.vote(*p++);
    }
    return scan;
}

// ---- encodings ----------------------------------------------------------------

// Qt's name for an encoding label, empty when Qt does not know it.
QByteArray canonicalEncoding(const QString& label)
{
    const QByteArray name = label.trimmed().toLatin1();
    if (name.isEmpty())
        return {};
    const QStringDecoder decoder(name.constData());
    return decoder.isValid() ? QByteArray(decoder.name()) : QByteArray();
}

bool isWide(const QByteArray& encoding)
{
    return encoding.startsWith("UTF-16") || encoding.startsWith("UTF-32");
}

// A declaration can only be read from a file whose encoding writes ASCII as
// ASCII; that rules out UTF-16/32 without a byte-order mark, UTF-7 and EBCDIC.
bool isAsciiCompatible(const QByteArray& encoding)
{
    QByteArray probe;
    for (char c = 0x20; c < 0x7F; ++c)
        probe.append(c);
    probe.append("\t\r\n");
    QStringEncoder encoder(encoding.constData(), QStringConverter::Flag::Stateless);
    const QByteArray encoded = encoder(QString::fromLatin1(probe));
    return !encoder.hasError() && encoded == probe;
}

// The encoding a declared charset stands for when opening, empty when it
// cannot be used.
QByteArray encodingToOpen(const QString& declared)
{
    const QByteArray encoding = canonicalEncoding(declared);
    return !encoding.isEmpty() && isAsciiCompatible(encoding) ? encoding : QByteArray();
}

// The encoding a declared charset stands for when saving. UTF-16/32 are
// usable because they are saved with a byte-order mark.
QByteArray encodingToSave(const QString& declared)
{
    const QByteArray encoding = canonicalEncoding(declared);
    if (encoding == "UTF-16" || encoding == "UTF-32")
        return encoding + "LE";
    if (isWide(encoding))
        return encoding;
    return !encoding.isEmpty() && isAsciiCompatible(encoding) ? encoding : QByteArray();
}

QByteArray bomBytes(const QByteArray& encoding)
{
    if (encoding == kUtf8)
        return QByteArrayLiteral("\xEF\xBB\xBF");
    if (encoding == "UTF-16LE")
        return QByteArrayLiteral("\xFF\xFE");
    if (encoding == "UTF-16BE")
        return QByteArrayLiteral("\xFE\xFF");
    if (encoding == "UTF-32LE")
        return QByteArray("\xFF\xFE\x00\x00", 4);
    if (encoding == "UTF-32BE")
        return QByteArray("\x00\x00\xFE\xFF", 4);
    return {};
}

struct Bom {
    QByteArray encoding;
    qsizetype length = 0;
};

Bom bomOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {kUtf8, 3};
    // FF FE 00 00 is also UTF-16LE followed by U+0000; text never starts so.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)) && bytes.size() % 4 == 0)
        return {QByteArrayLiteral("UTF-32LE"), 4};
    if (bytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return {QByteArrayLiteral("UTF-32BE"), 4};
    if (bytes.startsWith("\xFF\xFE"))
        return {QByteArrayLiteral("UTF-16LE"), 2};
    if (bytes.startsWith("\xFE\xFF"))
        return {QByteArrayLiteral("UTF-16BE"), 2};
    return {};
}

// UTF-16 and UTF-32 by hand: Qt's decoders let lone surrogates, values above
// U+10FFFF and cut-off units through without reporting them.
QString decodeWide(QByteArrayView bytes, int unit, bool bigEndian, bool* hadError)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype whole = bytes.size() / unit * unit;
    const auto unitAt = [&](qsizetype at) {
        char32_t value = 0;
        for (int i = 0; i < unit; ++i)
            value = (value << 8) | p[at + (bigEndian ? i : unit - 1 - i)];
        return value;
    };
    QString text(whole / unit * (unit == 4 ? 2 : 1) + 1, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    auto* const begin = out;
    bool error = false;
    for (qsizetype at = 0; at < whole; at += unit) {
        char32_t c = unitAt(at);
        if (unit == 2 && QChar::isHighSurrogate(c) && at + 2 < whole && QChar::isLowSurrogate(unitAt(at + 2))) {
            *out++ = char16_t(c);
            *out++ = char16_t(unitAt(at + 2));
            at += 2;
            continue;
        }
        if (c > 0x10FFFF || QChar::isSurrogate(c)) {
            error = true;
            c = 0xFFFD;
        }
        if (QChar::requiresSurrogates(c)) {
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
        } else {
            *out++ = char16_t(c);
        }
    }
    if (whole != bytes.size()) {
        error = true;
        *out++ = u'\uFFFD';
    }
    text.truncate(out - begin);
    *hadError = error;
    return text;
}

QString decodeWith(const QByteArray& encoding, QByteArrayView bytes, bool* hadError)
{
    if (isWide(encoding))
        return decodeWide(bytes, encoding.startsWith("UTF-16") ? 2 : 4, encoding.endsWith("BE"), hadError);
    // The mark, if any, is already cut off: a second U+FEFF is text.
    QStringDecoder decoder(encoding.constData(),
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    *hadError = decoder.hasError();
    return text;
}

// The line break most lines end with, so that new lines in a file with a few
// stray ones match the rest; the first found on a tie, LF when there is none.
template <typename Char>
QString lineBreakOf(const Char* text, qsizetype size)
{
    qsizetype crlf = 0, lf = 0, cr = 0;
    int first = 0; // 1 CR LF, 2 LF, 3 CR
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = text[i];
        if (c == Char('\n')) {
            ++lf;
            first = first ? first : 2;
        } else if (c == Char('\r')) {
            if (i + 1 < size && text[i + 1] == Char('\n')) {
                ++crlf;
                ++i;
                first = first ? first : 1;
            } else {
                ++cr;
                first = first ? first : 3;
            }
        }
    }
    const qsizetype counts[] = {0, crlf, lf, cr};
    int best = first;
    for (int kind = 1; kind <= 3; ++kind)
        if (counts[kind] > counts[best])
            best = kind;
    return best == 1 ? QStringLiteral("\r\n") : best == 3 ? QStringLiteral("\r") : QStringLiteral("\n");
}

QString lineBreakOf(const QString& text)
{
    return lineBreakOf(text.utf16(), text.size());
}

QString lineBreakOf(QByteArrayView bytes)
{
    // Most files have no CR at all.
    if (!memchr(bytes.data(), '\r', size_t(bytes.size())))
        return QStringLiteral("\n");
    return lineBreakOf(bytes.data(), bytes.size());
}

QString joined(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + u' ' + second;
}

// ---- declarations -------------------------------------------------------------

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool startsWithAt(QStringView s, qsizetype pos, QStringView word)
{
    return s.sliced(pos).startsWith(word, Qt::CaseInsensitive);
}

struct Attribute {
    QString name; // lower-cased
    QString value;
};

// Reads one attribute of a tag at pos, HTML style; an empty name means the tag
// ended (pos then sits after the '>' or at the end).
Attribute nextAttribute(QStringView s, qsizetype& pos)
{
    const qsizetype n = s.size();
    while (pos < n && (isSpace(s[pos]) || s[pos] == u'/'))
        ++pos;
    if (pos >= n || s[pos] == u'>') {
        pos = qMin(pos + 1, n);
        return {};
    }
    const qsizetype nameStart = pos;
    ++pos; // a name may start with '='
    while (pos < n && !isSpace(s[pos]) && s[pos] != u'=' && s[pos] != u'/' && s[pos] != u'>')
        ++pos;
    Attribute attribute{s.sliced(nameStart, pos - nameStart).toString().toLower(), {}};
    qsizetype after = pos;
    while (after < n && isSpace(s[after]))
        ++after;
    if (after >= n || s[after] != u'=')
        return attribute;
    pos = after + 1;
    while (pos < n && isSpace(s[pos]))
        ++pos;
    if (pos < n && (s[pos] == u'"' || s[pos] == u'\'')) {
        const qsizetype close = s.indexOf(s[pos], pos + 1);
        if (close < 0) {
            // Cut off: nothing after this can be trusted.
            pos = n;
            return {};
        }
        attribute.value = s.sliced(pos + 1, close - pos - 1).toString();
        pos = close + 1;
        return attribute;
    }
    const qsizetype valueStart = pos;
    while (pos < n && !isSpace(s[pos]) && s[pos] != u'>')
        ++pos;
    attribute.value = s.sliced(valueStart, pos - valueStart).toString();
    return attribute;
}

// "text/html; charset=windows-1250" -> "windows-1250".
QString charsetInContentType(QStringView content)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype at = content.indexOf(u"charset", pos, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        pos = at + 7;
        while (pos < content.size() && isSpace(content[pos]))
            ++pos;
        if (pos >= content.size() || content[pos] != u'=')
            continue;
        ++pos;
        while (pos < content.size() && isSpace(content[pos]))
            ++pos;
        if (pos < content.size() && (content[pos] == u'"' || content[pos] == u'\'')) {
            const qsizetype close = content.indexOf(content[pos], pos + 1);
            return close < 0 ? QString() : content.sliced(pos + 1, close - pos - 1).toString();
        }
        const qsizetype start = pos;
        while (pos < content.size() && !isSpace(content[pos]) && content[pos] != u';')
            ++pos;
        return content.sliced(start, pos - start).toString();
    }
}

QString normalizedLabel(const QString& label)
{
    return label.trimmed().toLower();
}

} // namespace

QString dominantLineBreak(const QString& text)
{
    return lineBreakOf(text);
}

QString declaredCharset(QStringView head)
{
    const QStringView s = head.first(qMin(head.size(), kHeadChars));
    const qsizetype n = s.size();

    if (s.startsWith(u"@charset \"")) {
        const qsizetype close = s.indexOf(u'"', 10);
        if (close > 10)
            return normalizedLabel(s.sliced(10, close - 10).toString());
    }

    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype lt = s.indexOf(u'<', pos);
        if (lt < 0 || lt + 1 >= n)
            break;
        pos = lt + 1;
        if (startsWithAt(s, lt, u"<!--")) {
            const qsizetype close = s.indexOf(u"-->", lt + 4);
            pos = close < 0 ? n : close + 3;
            continue;
        }
        const bool xml = startsWithAt(s, lt, u"<?xml") && lt + 5 < n && isSpace(s[lt + 5]);
        const bool meta = startsWithAt(s, lt, u"<meta") && lt + 5 < n && (isSpace(s[lt + 5]) || s[lt + 5] == u'/');
        if (xml || meta) {
            pos = lt + 5;
            QString charset;
            QString content;
            bool contentType = false;
            for (Attribute a = nextAttribute(s, pos); !a.name.isEmpty(); a = nextAttribute(s, pos)) {
                if (xml && a.name == u"encoding")
                    charset = a.value;
                else if (meta && a.name == u"charset" && charset.isEmpty())
                    charset = a.value;
                else if (meta && a.name == u"http-equiv")
                    contentType = a.value.trimmed().compare(u"content-type", Qt::CaseInsensitive) == 0;
                else if (meta && a.name == u"content" && content.isEmpty())
                    content = a.value;
            }
            if (charset.isEmpty() && contentType)
                charset = charsetInContentType(content);
            charset = normalizedLabel(charset);
            if (!charset.isEmpty())
                return charset;
            continue;
        }
        const QChar next = s[lt + 1];
        if (next.isLetter() || (next == u'/' && lt + 2 < n && s[lt + 2].isLetter())) {
            // Walk the attributes so that a '>' inside a quoted value does not end the tag.
            pos = lt + 2;
            while (pos < n && !isSpace(s[pos]) && s[pos] != u'>' && s[pos] != u'/')
                ++pos;
            while (!nextAttribute(s, pos).name.isEmpty()) {
            }
        } else if (next == u'!' || next == u'?' || next == u'/') {
            const qsizetype close = s.indexOf(u'>', lt + 1);
            pos = close < 0 ? n : close + 1;
        }
    }
    return {};
}

DecodedText decodeText(const QByteArray& bytes, TextForm form)
{
    DecodedText out;
    bool invalidBytes = false;
    QString note;

    const Bom bom = bomOf(bytes);
    if (!bom.encoding.isEmpty()) {
        // A byte-order mark is the surest sign there is; a declaration cannot overrule it.
        out.encoding = bom.encoding;
        out.bom = true;
        out.text = decodeWith(bom.encoding, QByteArrayView(bytes).sliced(bom.length), &invalidBytes);
    } else {
        const ByteScan scan = scanBytes(bytes);
        const QByteArray detected = scan.utf8Valid ? kUtf8
                                    : scan.votesIso > scan.votes1250 ? kIso88592
                                                                     : kWindows1250;
        const QString claimed = declaredCharset(QString::fromLatin1(bytes.constData(), qMin(bytes.size(), kHeadChars)));
        QByteArray chosen = detected;
        bool contradicted = false;
        if (!claimed.isEmpty()) {
            const QByteArray declared = encodingToOpen(claimed);
            if (declared.isEmpty()) {
                if (canonicalEncoding(claimed).isEmpty())
                    note = QStringLiteral("Soubor se hlásí k neznámému kódování %1; otevřen jako %2.");
                else
                    contradicted = true;
            } else if (declared == kUtf8) {
                contradicted = !scan.utf8Valid;
            } else if (scan.nonAscii && scan.utf8Valid) {
                // Text in an 8-bit encoding with letters outside ASCII is
                // almost never valid UTF-8 by chance.
                contradicted = true;
            } else if (declared == kIso88592 && scan.votes1250 > scan.votesIso) {
                // C1 controls where windows-1250 has its letters and quotes.
                contradicted = true;
            } else {
                chosen = declared;
            }
        }
        if (chosen == kUtf8 && scan.utf8Valid && form == TextForm::Utf8BytesWhenPossible) {
            out.utf8 = bytes;
        } else if (chosen == kUtf8 && scan.utf8Valid) {
            out.text = QString::fromUtf8(bytes);
        } else {
            bool hadError = false;
            out.text = decodeWith(chosen, bytes, &hadError);
            if (hadError && chosen != detected) {
                // Bytes the declared encoding does not have at all.
                chosen = detected;
                contradicted = true;
                out.text = decodeWith(chosen, bytes, &hadError);
            }
            invalidBytes = hadError;
        }
        if (contradicted)
            note = QStringLiteral("Soubor se hlásí ke kódování %1, ale jeho obsah mu neodpovídá; otevřen jako %2.");
        if (!note.isEmpty())
            note = note.arg(claimed, QString::fromLatin1(chosen));
        out.encoding = chosen;
    }

    if (!out.utf8.isNull()) {
        // The head and the first line break are all that is needed from the text.
        QByteArrayView head(out.utf8);
        head = head.first(qMin(head.size(), kHeadChars * 4));
        QStringDecoder partial(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString headText = partial(head);
        out.declared = declaredCharset(headText);
        out.lineBreak = lineBreakOf(QByteArrayView(out.utf8));
    } else {
        out.declared = declaredCharset(out.text);
        out.lineBreak = lineBreakOf(out.text);
    }
    if (invalidBytes) {
        note = joined(note, QStringLiteral("Soubor obsahuje bajty, které v kódování %1 neplatí; "
                                           "byly nahrazeny znakem „\uFFFD“.")
                                .arg(QString::fromLatin1(out.encoding)));
    }
    if (out.text.contains(QChar(u'\0')) || out.utf8.contains('\0'))
        note = joined(note, QStringLiteral("Soubor obsahuje nulové bajty; zřejmě to není textový soubor."));
    out.warning = note;
    return out;
}

namespace {

// For a single-byte encoding, the byte of every character it holds (-1 for
// the rest), taken from its own byte-to-character map so that only exact
// round-trip characters count as held. Empty for other encodings.
std::vector<qint16> singleByteTable(const QByteArray& encoding)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::Stateless);
    const QString chars = decoder(all);
    if (decoder.hasError() || chars.size() != 256)
        return {};
    QStringEncoder encoder(encoding.constData(), QStringConverter::Flag::Stateless);
    const QByteArray back = encoder(chars);
    if (encoder.hasError() || back.size() != 256)
        return {};
    std::vector<qint16> table(0x10000, -1);
    for (int b = 0; b < 256; ++b) {
        if (chars[b].isSurrogate())
            return {};
        table[chars[b].unicode()] = qint16(uchar(back[b]));
    }
    return table;
}

// Encodes text; characters the encoding cannot hold become numeric character
// references, or stop the encoding with a message.
class Encoder {
public:
    Encoder(const QByteArray& encoding, bool isHtml)
        : m_encoding(encoding), m_isHtml(isHtml), m_table(singleByteTable(encoding))
    {
    }

    bool run(QStringView text, QByteArray* out)
    {
        if (!m_table.empty())
            return runTable(text, out);
        if (tryPiece(text, out))
            return true;
        for (qsizetype pos = 0; pos < text.size();) {
            qsizetype length = qMin(kEncodeChunk, text.size() - pos);
            if (pos + length < text.size() && text[pos + length - 1].isHighSurrogate()
                && text[pos + length].isLowSurrogate())
                ++length;
            if (!encodeRange(text.sliced(pos, length), out))
                return false;
            pos += length;
        }
        return true;
    }

    int references = 0;
    QString error;

private:
    bool runTable(QStringView text, QByteArray* out)
    {
        out->reserve(out->size() + text.size());
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n;) {
            // The longest run of characters the table holds, written in one go.
            qsizetype end = i;
            while (end < n && m_table[text[end].unicode()] >= 0)
                ++end;
            if (end > i) {
                const qsizetype at = out->size();
                out->resize(at + (end - i));
                char* w = out->data() + at;
                for (qsizetype k = i; k < end; ++k)
                    *w++ = char(m_table[text[k].unicode()]);
                i = end;
                continue;
            }
            const bool pair = i + 1 < n && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
            const qsizetype length = pair ? 2 : 1;
            if (!unencodable(text.sliced(i, length), out))
                return false;
            i += length;
        }
        return true;
    }

    bool tryPiece(QStringView piece, QByteArray* out) const
    {
        if (!m_table.empty()) {
            QByteArray bytes(piece.size(), Qt::Uninitialized);
            for (qsizetype k = 0; k < piece.size(); ++k) {
                const qint16 b = m_table[piece[k].unicode()];
                if (b < 0)
                    return false;
                bytes[k] = char(b);
            }
            out->append(bytes);
            return true;
        }
        // A fresh encoder each time: the error flag of some encoders survives resetState().
        QStringEncoder encoder(m_encoding.constData(), QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder(piece);
        if (encoder.hasError())
            return false;
        out->append(bytes);
        return true;
    }

    // Halves a piece that would not encode until the culprits are single characters.
    bool encodeRange(QStringView piece, QByteArray* out)
    {
        if (tryPiece(piece, out))
            return true;
        const bool pair = piece.size() == 2 && piece[0].isHighSurrogate() && piece[1].isLowSurrogate();
        if (piece.size() == 1 || pair)
            return unencodable(piece, out);
        qsizetype middle = piece.size() / 2;
        if (piece[middle - 1].isHighSurrogate() && piece[middle].isLowSurrogate())
            ++middle;
        return encodeRange(piece.first(middle), out) && encodeRange(piece.sliced(middle), out);
    }

    bool unencodable(QStringView character, QByteArray* out)
    {
        const bool lone = character.size() == 1 && character[0].isSurrogate();
        const char32_t code = character.size() == 2
                                  ? QChar::surrogateToUcs4(character[0], character[1])
                                  : char32_t(character[0].unicode());
        if (m_isHtml) {
            // A lone surrogate is no character; the reference stands for what it shows as.
            const QString reference = QStringLiteral("&#%1;").arg(lone ? 0xFFFD : uint(code));
            if (tryPiece(reference, out)) {
                ++references;
                return true;
            }
        }
        const QString codePoint = QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
        const QString shown = lone ? codePoint : QStringLiteral("„%1“ (%2)").arg(character.toString(), codePoint);
        error = QStringLiteral("Znak %1 nelze uložit v kódování %2. "
                               "Uložte soubor v UTF-8 nebo změňte deklaraci kódování.")
                    .arg(shown, QString::fromLatin1(m_encoding));
        return false;
    }

    QByteArray m_encoding;
    bool m_isHtml;
    std::vector<qint16> m_table;
};

} // namespace

EncodedText encodeText(const QString& text, const DecodedText& openedWith, bool isHtml)
{
    EncodedText out;
    const QString declaredNow = declaredCharset(text);
    const QByteArray fromDeclaration = declaredNow.isEmpty() ? QByteArray() : encodingToSave(declaredNow);
    if (openedWith.encoding.isEmpty()) {
        out.encoding = fromDeclaration.isEmpty() ? kUtf8 : fromDeclaration;
        out.bom = isWide(out.encoding);
    } else if (!fromDeclaration.isEmpty() && declaredNow != openedWith.declared
               && fromDeclaration != canonicalEncoding(QString::fromLatin1(openedWith.encoding))) {
        out.encoding = fromDeclaration;
        out.bom = isWide(out.encoding);
    } else {
        out.encoding = openedWith.encoding;
        out.bom = openedWith.bom;
    }

    if (!QStringEncoder(out.encoding.constData()).isValid()) {
        out.error = QStringLiteral("Kódování %1 není známo; soubor nelze uložit.").arg(QString::fromLatin1(out.encoding));
        return out;
    }
    if (out.bom)
        out.bytes = bomBytes(out.encoding);
    Encoder encoder(out.encoding, isHtml);
    if (!encoder.run(text, &out.bytes)) {
        out.bytes.clear();
        out.error = encoder.error;
        return out;
    }
    out.references = encoder.references;
    return out;
}

bool readTextFile(const QString& path, DecodedText* out, QString* error, TextForm form)
{
    const QFileInfo info(path);
    const QString name = shownPath(path);
    if (!info.exists())
        return fail(error, QStringLiteral("Soubor „%1“ neexistuje.").arg(name));
    if (info.isDir())
        return fail(error, QStringLiteral("„%1“ je složka, ne soubor.").arg(name));
    // Devices and pipes could block or never end.
    if (!info.isFile())
        return fail(error, QStringLiteral("„%1“ není obyčejný soubor.").arg(name));
    const auto tooBig = [&](qint64 size) {
        return fail(error, QStringLiteral("Soubor „%1“ je příliš velký (%2 MB); otevřít lze soubory do %3 MB.")
                               .arg(name)
                               .arg((size + 1024 * 1024 - 1) / (1024 * 1024))
                               .arg(kMaxTextFileBytes / (1024 * 1024)));
    };
    if (info.size() > kMaxTextFileBytes)
        return tooBig(info.size());
    if (!info.isReadable())
        return fail(error, QStringLiteral("Soubor „%1“ nelze číst: chybí oprávnění ke čtení.").arg(name));

    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(error, QStringLiteral("Soubor „%1“ nelze otevřít: %2.").arg(name, systemReason(errno)));
    QByteArray bytes;
    bytes.reserve(qsizetype(info.size()));
    char buffer[1 << 16];
    int readError = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            readError = errno;
            break;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
        // The size can change between the check and the read.
        if (bytes.size() > kMaxTextFileBytes)
            break;
    }
    ::close(fd);
    if (readError)
        return fail(error, QStringLiteral("Soubor „%1“ nelze přečíst: %2.").arg(name, systemReason(readError)));
    if (bytes.size() > kMaxTextFileBytes)
        return tooBig(bytes.size());
    *out = decodeText(bytes, form);
    return true;
}

} // namespace velvane

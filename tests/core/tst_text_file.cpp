/*
 * Tests the text_file decoding and encoding together with writeFileSafely. decodeText picks an
 * encoding from the byte-order mark, a declared charset and the bytes themselves, and reports the
 * encoding, mark, declaration, most common line break and any warning. encodeText takes edited
 * text plus the DecodedText from opening and picks the save encoding. It returns bytes and a count
 * of numeric references, or an error when HTML references are not allowed. Round-trip cases check
 * that decoding then encoding gives back the same bytes.
 */
#include "core/app/safe_file.h"
#include "core/app/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace velvane;

namespace {

// kCzech and the three byte arrays hold the same sentence in windows-1250, ISO-8859-2 and UTF-8.
// The two single-byte forms differ in a few letters, which is what the one-š rows below rely on.
const QString kCzech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ŠŤŽ šťž");
const QByteArray kCzech1250 = QByteArrayLiteral("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                                                "belsk\xE9 \xF3"
                                                "dy. \x8A\x8D\x8E \x9A\x9D\x9E");
const QByteArray kCzechIso = QByteArrayLiteral("P\xF8\xEDli\xB9 \xBElu\xBBou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                                               "belsk\xE9 \xF3"
                                               "dy. \xA9\xAB\xAE \xB9\xBB\xBE");
const QByteArray kCzechUtf8 = kCzech.toUtf8();

// Builds a small HTML page with br after each outer tag; CRLF by default, and the round-trip rows
// pass LF or CR.
QByteArray page(const QByteArray& head, const QByteArray& body, const QByteArray& br = "\r\n")
{
    return "<html>" + br + "<head>" + head + "</head>" + br + "<body>" + body + "</body>" + br + "</html>" + br;
}

QByteArray metaHttpEquiv(const QByteArray& charset)
{
    return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">";
}

// Writes each UTF-16 code unit as two bytes, without a mark; a pair of surrogates goes out as two
// units. For example, 'a' (0x0061) becomes "a\0" little-endian and "\0a" big-endian.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray out;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return out;
}

// Writes each code point as four bytes. For U+1F600 little-endian, i = 0..3 shifts by 0, 8, 16,
// 24, giving 00 F6 01 00.
QByteArray utf32(const QString& text, bool bigEndian)
{
    QByteArray out;
    for (char32_t c : text.toUcs4()) {
        for (int i = 0; i < 4; ++i)
            out.append(char(c >> (8 * (bigEndian ? 3 - i : i))));
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A marker in place of the content makes a failed read show up in the comparison, rather than
    // quietly matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Decodes and encodes back unchanged.
QByteArray savedUnchanged(const QByteArray& bytes, bool isHtml = true)
{
    const DecodedText decoded = decodeText(bytes);
    const EncodedText encoded = encodeText(decoded.text, decoded, isHtml);
    // Returning the error text puts a refused save into the failure message of the QCOMPARE that
    // calls this.
    return encoded.error.isEmpty() ? encoded.bytes : encoded.error.toUtf8();
}

} // namespace

class TestTextFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QString>("declared");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QString>("text"); // null: not checked

        const QString html1250 = QString::fromLatin1(page(metaHttpEquiv("windows-1250"), "@"));
        // Swaps the '@' placeholder for kCzech, giving the text expected from a decoded page.
        const auto czechPage = [](QString htmlWithAt) { return htmlWithAt.replace(u'@', kCzech); };

        // Empty input is UTF-8 with no mark and no warning; an empty QString("") is not null, so
        // its text is still checked.
        QTest::newRow("empty") << QByteArray() << QByteArray("UTF-8") << false << QString() << false << QString("");
        QTest::newRow("ascii") << QByteArray("plain <b>text</b>") << QByteArray("UTF-8") << false << QString()
                               << false << QString("plain <b>text</b>");
        QTest::newRow("utf-8") << kCzechUtf8 << QByteArray("UTF-8") << false << QString() << false << kCzech;
        QTest::newRow("utf-8 bom") << "\xEF\xBB\xBF" + kCzechUtf8 << QByteArray("UTF-8") << true << QString()
                                   << false << kCzech;
        // Only the first mark is consumed; a second one stays in the text as U+FEFF.
        QTest::newRow("utf-8 bom, then U+FEFF as text")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << QByteArray("UTF-8") << true << QString() << false
            << QStringLiteral("\uFEFFx");
        QTest::newRow("utf-16le bom") << "\xFF\xFE" + utf16(kCzech, false) << QByteArray("UTF-16LE") << true
                                      << QString() << false << kCzech;
        QTest::newRow("utf-16be bom") << "\xFE\xFF" + utf16(kCzech, true) << QByteArray("UTF-16BE") << true
                                      << QString() << false << kCzech;
        QTest::newRow("utf-32le bom") << QByteArray("\xFF\xFE\0\0", 4) + utf32(kCzech + QStringLiteral("😀"), false)
                                      << QByteArray("UTF-32LE") << true << QString() << false << kCzech + QStringLiteral("😀");
        QTest::newRow("utf-32be bom") << QByteArray("\0\0\xFE\xFF", 4) + utf32(kCzech, true)
                                      << QByteArray("UTF-32BE") << true << QString() << false << kCzech;
        // After the mark come 'a', the unit 0xD800 with no low surrogate following, and one odd
        // byte 'b'. Each fault gives one U+FFFD and sets a warning.
        QTest::newRow("utf-16 with a lone surrogate and an odd byte")
            << QByteArray("\xFF\xFE" "a\0\x00\xD8" "b", 7) << QByteArray("UTF-16LE") << true << QString() << true
            << QStringLiteral("a\uFFFD\uFFFD");
        // 0x00110000 lies above U+10FFFF and becomes U+FFFD, while the next unit decodes as 'a'.
        QTest::newRow("utf-32 beyond U+10FFFF") << QByteArray("\0\0\xFE\xFF\0\x11\0\0\0\0\0a", 12)
                                                << QByteArray("UTF-32BE") << true << QString() << true
                                                << QStringLiteral("\uFFFDa");
        // A mark outweighs a declaration. The declared name is still reported, but disagreeing
        // with it raises no warning.
        QTest::newRow("utf-16 bom declaring windows-1250")
            << "\xFF\xFE" + utf16(czechPage(html1250), false) << QByteArray("UTF-16LE") << true
            << QString("windows-1250") << false << czechPage(html1250);
        QTest::newRow("utf-8 bom declaring windows-1250")
            << "\xEF\xBB\xBF" + page(metaHttpEquiv("windows-1250"), kCzechUtf8) << QByteArray("UTF-8") << true
            << QString("windows-1250") << false << QString();

        QTest::newRow("windows-1250 undeclared") << kCzech1250 << QByteArray("windows-1250") << false << QString()
                                                 << false << kCzech;
        QTest::newRow("iso-8859-2 undeclared") << kCzechIso << QByteArray("ISO-8859-2") << false << QString()
                                               << false << kCzech;
        QTest::newRow("windows-1250 declared") << page(metaHttpEquiv("windows-1250"), kCzech1250)
                                               << QByteArray("windows-1250") << false << QString("windows-1250")
                                               << false << czechPage(html1250);
        // Declared names are reported lower-cased, whatever the case in the file.
        QTest::newRow("iso-8859-2 meta charset") << page("<META CHARSET='ISO-8859-2'>", kCzechIso)
                                                 << QByteArray("ISO-8859-2") << false << QString("iso-8859-2")
                                                 << false << QString();
        QTest::newRow("iso-8859-2 xml declaration")
            << "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>\n<a>" + kCzechIso + "</a>"
            << QByteArray("ISO-8859-2") << false << QString("iso-8859-2") << false << QString();
        // Pure ASCII fits the declared encoding, so the declaration is taken as the encoding.
        QTest::newRow("ascii keeps its declaration") << page(metaHttpEquiv("windows-1250"), "plain")
                                                     << QByteArray("windows-1250") << false
                                                     << QString("windows-1250") << false << QString();
        // A declaration inside a comment is ignored, and the bytes alone decide.
        QTest::newRow("commented-out declaration") << "<!-- <meta charset=utf-8> -->" + kCzech1250
                                                   << QByteArray("windows-1250") << false << QString() << false
                                                   << QString();

        // Bytes against the declaration.
        QTest::newRow("utf-8 declared, windows-1250 bytes") << page("<meta charset=\"utf-8\">", kCzech1250)
                                                            << QByteArray("windows-1250") << false
                                                            << QString("utf-8") << true << QString();
        QTest::newRow("utf-8 declared, iso-8859-2 bytes") << page("<meta charset=\"utf-8\">", kCzechIso)
                                                          << QByteArray("ISO-8859-2") << false << QString("utf-8")
                                                          << true << QString();
        QTest::newRow("windows-1250 declared, utf-8 bytes") << page(metaHttpEquiv("windows-1250"), kCzechUtf8)
                                                            << QByteArray("UTF-8") << false
                                                            << QString("windows-1250") << true
                                                            << czechPage(html1250);
        QTest::newRow("iso-8859-2 declared, windows-1250 bytes") << page(metaHttpEquiv("iso-8859-2"), kCzech1250)
                                                                 << QByteArray("windows-1250") << false
                                                                 << QString("iso-8859-2") << true << QString();
        // The declaration is kept with no warning here, unlike the reverse pairing of ISO-8859-2
        // declared over windows-1250 bytes above.
        QTest::newRow("windows-1250 declared, iso-8859-2 bytes kept")
            << page(metaHttpEquiv("windows-1250"), kCzechIso) << QByteArray("windows-1250") << false
            << QString("windows-1250") << false << QString();
        QTest::newRow("us-ascii declared, windows-1250 bytes") << page("<meta charset=us-ascii>", kCzech1250)
                                                               << QByteArray("windows-1250") << false
                                                               << QString("us-ascii") << true << QString();
        // A UTF-16 declaration without a mark cannot be followed, so the file opens as UTF-8 with
        // a warning.
        QTest::newRow("utf-16 declared without a mark") << page("<meta charset=utf-16>", "plain")
                                                        << QByteArray("UTF-8") << false << QString("utf-16")
                                                        << true << QString();
        QTest::newRow("unknown declaration") << page("<meta charset=x-nonsense>", kCzech1250)
                                             << QByteArray("windows-1250") << false << QString("x-nonsense")
                                             << true << QString();

        // Telling windows-1250 and ISO-8859-2 apart.
        QTest::newRow("no Czech letters: tie") << QByteArray("caf\xE9") << QByteArray("windows-1250") << false
                                               << QString() << false << QString("café");
        // A single telling byte is enough to choose between the two single-byte encodings.
        QTest::newRow("one š of windows-1250") << QByteArray("\x9A") << QByteArray("windows-1250") << false
                                               << QString() << false << QString("š");
        QTest::newRow("one š of iso-8859-2") << QByteArray("\xB9") << QByteArray("ISO-8859-2") << false
                                             << QString() << false << QString("š");
        // One stray byte does not outweigh the many ISO-8859-2 letters before it.
        QTest::newRow("iso-8859-2 with a stray dash") << kCzechIso + "\x96" << QByteArray("ISO-8859-2") << false
                                                      << QString() << false << QString();
        QTest::newRow("windows-1250 quotes and copyright")
            << QByteArray("\x84text\x93 \xA9 2005") << QByteArray("windows-1250") << false << QString() << false
            << QString("„text“ © 2005");
    }
    void detection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QFETCH(bool, bom);
        QFETCH(QString, declared);
        QFETCH(bool, warned);
        QFETCH(QString, text);
        const DecodedText decoded = decodeText(bytes);
        QCOMPARE(decoded.encoding, encoding);
        QCOMPARE(decoded.bom, bom);
        QCOMPARE(decoded.declared, declared);
        // Only whether a warning exists is compared, not its wording.
        QCOMPARE(!decoded.warning.isEmpty(), warned);
        if (!text.isNull())
            QCOMPARE(decoded.text, text);
    }

    void declaration_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("charset");
        QTest::newRow("none") << "<html><head><title>x</title></head>" << "";
        QTest::newRow("meta charset") << "<meta charset=\"UTF-8\">" << "utf-8";
        QTest::newRow("unquoted, spaces") << "<meta  charset = Windows-1250 >" << "windows-1250";
        QTest::newRow("blank value trimmed") << "<meta charset=' utf-8 '/>" << "utf-8";
        QTest::newRow("http-equiv") << "<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; CHARSET=ISO-8859-2\">"
                                    << "iso-8859-2";
        QTest::newRow("content first") << "<meta content='text/html;charset=windows-1250' http-equiv='Content-Type'>"
                                       << "windows-1250";
        QTest::newRow("quoted inside content") << "<meta http-equiv=content-type content='text/html; charset=\"koi8-r\"'>"
                                               << "koi8-r";
        QTest::newRow("content without http-equiv") << "<meta name=x content=\"text/html; charset=utf-8\">" << "";
        QTest::newRow("xml declaration") << "<?xml version='1.0' encoding='Windows-1250'?><r/>" << "windows-1250";
        QTest::newRow("css") << "@charset \"ISO-8859-2\";\nbody {}" << "iso-8859-2";
        // The first declaration found wins over later ones.
        QTest::newRow("first one wins") << "<meta charset=utf-8><meta charset=windows-1250>" << "utf-8";
        QTest::newRow("in a comment") << "<!-- <meta charset=utf-8> --><p>" << "";
        // A declaration inside an attribute value or a comment does not count, so the scan has to
        // track quotes and comments.
        QTest::newRow("in an attribute value") << "<a title='<meta charset=utf-8>'>x</a>" << "";
        QTest::newRow("not a meta element") << "<metadata charset=utf-8>" << "";
        QTest::newRow("after other tags") << "<!DOCTYPE html><html lang=cs><head><title>a > b</title>"
                                             "<meta charset=windows-1250>"
                                          << "windows-1250";
        // 70000 spaces push the meta past the part of the text that is scanned.
        QTest::newRow("beyond the head") << QString(70000, u' ') + "<meta charset=utf-8>" << "";
        // An unclosed quote yields no charset rather than a partial one.
        QTest::newRow("unfinished") << "<meta charset=\"utf-8" << "";
    }
    void declaration()
    {
        QFETCH(QString, head);
        QFETCH(QString, charset);
        // declaredCharset returns the name lower-cased and trimmed, or an empty string when there
        // is none.
        QCOMPARE(declaredCharset(head), charset);
    }

    void lineBreak_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("lineBreak");
        // The most common break wins, and a tie goes to the one seen first. Here CRLF, LF and CR
        // appear once each, so the leading CRLF wins, while "a\nb\r\nc" gives LF the same way.
        QTest::newRow("crlf") << QByteArray("a\r\nb\nc\r") << "\r\n";
        QTest::newRow("lf") << QByteArray("a\nb\r\nc") << "\n";
        QTest::newRow("cr") << QByteArray("a\rb\r\nc") << "\r";
        QTest::newRow("cr at the end") << QByteArray("abc\r") << "\r";
        QTest::newRow("none") << QByteArray("abc") << "\n";
        QTest::newRow("most lines crlf, first lf") << QByteArray("<!DOCTYPE html>\n<p>\r\n</p>\r\n") << "\r\n";
        QTest::newRow("most lines lf, first crlf") << QByteArray("a\r\nb\nc\nd") << "\n";
        // Breaks are counted in the decoded text, so UTF-16 input works too.
        QTest::newRow("utf-16 mostly crlf") << "\xFF\xFE" + utf16(QStringLiteral("a\nb\r\nc\r\n"), false) << "\r\n";
        QTest::newRow("utf-16 crlf") << "\xFF\xFE" + utf16(QStringLiteral("a\r\nb"), false) << "\r\n";
    }
    void lineBreak()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, lineBreak);
        QCOMPARE(decodeText(bytes).lineBreak, lineBreak);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray allBytes;
        // All 256 byte values must survive, including those a single-byte table leaves undefined.
        for (int i = 0; i < 256; ++i)
            allBytes.append(char(i));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("windows-1250 declared, crlf") << page(metaHttpEquiv("windows-1250"), kCzech1250);
        QTest::newRow("windows-1250 undeclared, lf") << page("", kCzech1250, "\n");
        QTest::newRow("windows-1250 undefined bytes") << kCzech1250 + "\x81\x83\x88\x90\x98";
        QTest::newRow("iso-8859-2 undeclared, cr") << page("", kCzechIso, "\r");
        QTest::newRow("iso-8859-2 declared") << page("<meta charset=iso-8859-2>", kCzechIso, "\n");
        QTest::newRow("utf-8, crlf") << page("<meta charset=utf-8>", kCzechUtf8 + "😀");
        QTest::newRow("utf-8 bom, lf") << "\xEF\xBB\xBF" + page("", kCzechUtf8, "\n");
        QTest::newRow("utf-8 bom twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx");
        QTest::newRow("utf-16le bom") << "\xFF\xFE" + utf16(QString::fromUtf8(page("", kCzechUtf8 + "😀")), false);
        QTest::newRow("utf-16be bom") << "\xFE\xFF" + utf16(QString::fromUtf8(page("", kCzechUtf8, "\r")), true);
        QTest::newRow("utf-32le bom") << QByteArray("\xFF\xFE\0\0", 4) + utf32(kCzech, false);
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\rd\n\r");
        QTest::newRow("utf-8 declared, windows-1250 bytes") << page("<meta charset=utf-8>", kCzech1250);
        QTest::newRow("windows-1250 declared, utf-8 bytes") << page(metaHttpEquiv("windows-1250"), kCzechUtf8);
        QTest::newRow("all byte values") << allBytes;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        // Both the HTML and the plain-text save paths must give back the original bytes.
        QCOMPARE(savedUnchanged(bytes, true), bytes);
        QCOMPARE(savedUnchanged(bytes, false), bytes);
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stránka.htm"));
        const QByteArray bytes = page(metaHttpEquiv("windows-1250"), kCzech1250);
        writeAll(path, bytes);
        DecodedText decoded;
        QString error;
        QVERIFY(readTextFile(path, &decoded, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(decoded.encoding, QByteArray("windows-1250"));
        QCOMPARE(decoded.lineBreak, QStringLiteral("\r\n"));
        const EncodedText encoded = encodeText(decoded.text, decoded, true);
        QVERIFY(writeFileSafely(path, encoded.bytes).ok);
        QCOMPARE(readAll(path), bytes);
        // Only the target file remains, so writeFileSafely leaves no side file behind after
        // success.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"stránka.htm"});
    }

    void saveEncoding_data()
    {
        QTest::addColumn<QByteArray>("opened"); // null: a new document
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("bytes"); // null: not checked

        const QString meta1250 = QString::fromLatin1(metaHttpEquiv("windows-1250"));
        const QByteArray opened1250 = "<head>" + metaHttpEquiv("windows-1250") + "</head>" + kCzech1250;
        // For a new document, the declaration in the text decides the encoding.
        QTest::newRow("new, declares windows-1250") << QByteArray() << "<head>" + meta1250 + "</head>" + kCzech
                                                    << QByteArray("windows-1250")
                                                    << "<head>" + metaHttpEquiv("windows-1250") + "</head>" + kCzech1250;
        QTest::newRow("new, no declaration") << QByteArray() << kCzech << QByteArray("UTF-8") << kCzechUtf8;
        // An unknown declaration falls back to UTF-8.
        QTest::newRow("new, unknown declaration") << QByteArray() << "<meta charset=x-nonsense>" + kCzech
                                                  << QByteArray("UTF-8") << "<meta charset=x-nonsense>" + kCzechUtf8;
        // A UTF-16 declaration saves as UTF-16LE with its mark.
        QTest::newRow("new, declares utf-16") << QByteArray() << QString("<meta charset=utf-16>")
                                              << QByteArray("UTF-16LE")
                                              << "\xFF\xFE" + utf16(QStringLiteral("<meta charset=utf-16>"), false);
        QTest::newRow("declaration changed to utf-8")
            << opened1250 << "<head><meta charset=utf-8></head>" + kCzech << QByteArray("UTF-8")
            << "<head><meta charset=utf-8></head>" + kCzechUtf8;
        // Removing the declaration, or replacing it with an unknown one, keeps the encoding the
        // file was opened in.
        QTest::newRow("declaration removed keeps the encoding")
            << opened1250 << "<head></head>" + kCzech << QByteArray("windows-1250") << "<head></head>" + kCzech1250;
        QTest::newRow("declaration changed to an unknown one keeps the encoding")
            << opened1250 << "<meta charset=x-nonsense>" + kCzech << QByteArray("windows-1250")
            << "<meta charset=x-nonsense>" + kCzech1250;
        // Switching the declaration away from UTF-8 also drops the mark.
        QTest::newRow("utf-8 bom file declared windows-1250 now")
            << "\xEF\xBB\xBF<meta charset=utf-8>" + kCzechUtf8 << "<meta charset=windows-1250>" + kCzech
            << QByteArray("windows-1250") << "<meta charset=windows-1250>" + kCzech1250;
        // "UTF8" names the same encoding as "utf-8", so the encoding and the mark are kept.
        QTest::newRow("same encoding spelt differently keeps the bom")
            << "\xEF\xBB\xBF<meta charset=utf-8>" + kCzechUtf8 << "<meta charset=UTF8>" + kCzech
            << QByteArray("UTF-8") << "\xEF\xBB\xBF<meta charset=UTF8>" + kCzechUtf8;
        // An unchanged declaration that already contradicted the bytes on opening is left alone,
        // and the file keeps the encoding it was opened in.
        QTest::newRow("contradicted declaration left alone")
            << "<meta charset=utf-8>" + kCzech1250 << "<meta charset=utf-8>" + kCzech + "!"
            << QByteArray("windows-1250") << "<meta charset=utf-8>" + kCzech1250 + "!";
        // Rewriting that declaration to another known encoding makes the save follow it.
        QTest::newRow("contradicted declaration rewritten") << "<meta charset=utf-8>" + kCzech1250
                                                            << "<meta charset=iso-8859-2>" + kCzech
                                                            << QByteArray("ISO-8859-2")
                                                            << "<meta charset=iso-8859-2>" + kCzechIso;
    }
    void saveEncoding()
    {
        QFETCH(QByteArray, opened);
        QFETCH(QString, text);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, bytes);
        const DecodedText openedWith = opened.isNull() ? DecodedText() : decodeText(opened);
        const EncodedText encoded = encodeText(text, openedWith, true);
        QVERIFY2(encoded.error.isEmpty(), qPrintable(encoded.error));
        QCOMPARE(encoded.encoding, encoding);
        // Every character in these rows fits its encoding, so no numeric reference is written.
        QCOMPARE(encoded.references, 0);
        if (!bytes.isNull())
            QCOMPARE(encoded.bytes, bytes);
    }

    void numericReferences()
    {
        const DecodedText iso = decodeText(page("<meta charset=iso-8859-2>", kCzechIso));
        // ISO-8859-2 has no €, no emoji and no lone surrogate, so each becomes one decimal
        // reference: 8364 is U+20AC, and 128512 is U+1F600 written once for the whole surrogate
        // pair. The lone 0xD800 becomes 65533, U+FFFD, while ř fits as a byte, for 3 references in
        // all.
        const EncodedText encoded = encodeText(QStringLiteral("€ ř 😀 ") + QChar(0xD800) + u'.', iso, true);
        QVERIFY(encoded.error.isEmpty());
        QCOMPARE(encoded.bytes, QByteArray("&#8364; \xF8 &#128512; &#65533;."));
        QCOMPARE(encoded.references, 3);

        // windows-1250 has the euro sign.
        const EncodedText euro = encodeText(QStringLiteral("€"), decodeText(kCzech1250), true);
        QCOMPARE(euro.bytes, QByteArray("\x80"));
        QCOMPARE(euro.references, 0);

        // Far apart, in a text longer than one piece of the encoder.
        QString longText(300000, u'a');
        longText[0] = u'€';
        longText[150000] = u'€';
        longText[299999] = u'€';
        QByteArray expected(300000, 'a');
        // Replacing from the end first keeps positions 150000 and 0 valid, since each 7-byte
        // reference lengthens the array only after its own index.
        expected.replace(299999, 1, "&#8364;").replace(150000, 1, "&#8364;").replace(0, 1, "&#8364;");
        const EncodedText spread = encodeText(longText, iso, true);
        QCOMPARE(spread.references, 3);
        QVERIFY(spread.bytes == expected);

        // The same through an encoder without a byte table: lone surrogates in UTF-8.
        longText[0] = longText[150000] = longText[299999] = QChar(0xDC00);
        // A default DecodedText saves as UTF-8, where only the lone surrogates need references,
        // each written as U+FFFD.
        expected.replace("&#8364;", "&#65533;");
        const EncodedText utf8 = encodeText(longText, DecodedText(), true);
        QCOMPARE(utf8.encoding, QByteArray("UTF-8"));
        QCOMPARE(utf8.references, 3);
        QVERIFY(utf8.bytes == expected);
    }

    void saveRefused()
    {
        const DecodedText iso = decodeText(kCzechIso);
        QCOMPARE(iso.encoding, QByteArray("ISO-8859-2"));
        // With isHtml false no references are allowed. The first character that does not fit, €,
        // is named in the error ahead of ¥, and no bytes are returned.
        const EncodedText refused = encodeText(QStringLiteral("cena 5 € a ¥"), iso, false);
        QCOMPARE(refused.error,
                 QStringLiteral("Znak „€“ (U+20AC) nelze uložit v kódování ISO-8859-2. "
                                "Uložte soubor v UTF-8 nebo změňte deklaraci kódování."));
        QVERIFY(refused.bytes.isEmpty());

        const EncodedText lone = encodeText(QStringLiteral("a") + QChar(0xDC00), DecodedText(), false);
        QVERIFY(lone.error.contains(QStringLiteral("U+DC00")));
        QVERIFY(lone.error.contains(QStringLiteral("UTF-8")));
    }

    void contradictionWarnings()
    {
        // The warning names the declared charset and the encoding actually used.
        QCOMPARE(decodeText(page("<meta charset=\"UTF-8\">", kCzech1250)).warning,
                 QStringLiteral("Soubor se hlásí ke kódování utf-8, ale jeho obsah mu neodpovídá; "
                                "otevřen jako windows-1250."));
        QCOMPARE(decodeText(page(metaHttpEquiv("windows-1250"), kCzechUtf8)).warning,
                 QStringLiteral("Soubor se hlásí ke kódování windows-1250, ale jeho obsah mu neodpovídá; "
                                "otevřen jako UTF-8."));
        QCOMPARE(decodeText(page("<meta charset=x-nonsense>", "plain")).warning,
                 QStringLiteral("Soubor se hlásí k neznámému kódování x-nonsense; otevřen jako UTF-8."));
    }

    void binaryInput()
    {
        const char raw[] = "GIF89a\0\x01\xFF\x80\0text";
        // Using the array size minus the terminating NUL keeps the embedded NULs; each byte
        // decodes to one character, as the size check shows.
        const QByteArray withNul(raw, sizeof raw - 1);
        const DecodedText decoded = decodeText(withNul);
        QVERIFY(decoded.text.contains(QChar(u'\0')));
        QCOMPARE(decoded.text.size(), withNul.size());
        QVERIFY(decoded.warning.contains(QStringLiteral("nulové bajty")));
        QCOMPARE(savedUnchanged(withNul), withNul);

        // A mark followed by bytes that are not UTF-8.
        const DecodedText damaged = decodeText(QByteArray("\xEF\xBB\xBF" "a\xC3\x28z"));
        QCOMPARE(damaged.encoding, QByteArray("UTF-8"));
        QCOMPARE(damaged.text, QStringLiteral("a\uFFFD(z"));
        QVERIFY(damaged.warning.contains(QStringLiteral("nahrazeny")));

        // Noise, with and without marks in front, never breaks decoding.
        QRandomGenerator random(20051);
        QByteArray noise(1 << 16, '\0');
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        // Setting the first byte to 'x' keeps the noise from starting with a byte-order mark.
        noise[0] = 'x';
        QCOMPARE(savedUnchanged(noise), noise);
        for (const QByteArray& mark : {QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF"),
                                       QByteArray("\xFF\xFE\0\0", 4), QByteArray("\0\0\xFE\xFF", 4)}) {
            // 4099 bytes after each mark is odd and one short of a multiple of four, so UTF-16 and
            // UTF-32 decoding are left with trailing bytes.
            const DecodedText marked = decodeText(mark + noise.left(4099));
            QVERIFY(!marked.warning.isEmpty());
            QVERIFY(!marked.text.isEmpty());
        }
    }

    void bigInput()
    {
        const QByteArray line = kCzech1250 + " <b>tu\xE8n\xEC</b>\r\n";
        QByteArray big;
        big.reserve(21 * 1024 * 1024);
        while (big.size() < 20 * 1024 * 1024)
            big.append(line);
        // About 20 MiB of windows-1250 text. Each byte becomes one character, so the text size
        // equals the byte count.
        const DecodedText decoded = decodeText(big);
        QCOMPARE(decoded.encoding, QByteArray("windows-1250"));
        QCOMPARE(decoded.text.size(), big.size());
        QVERIFY(decoded.warning.isEmpty());
        QVERIFY(encodeText(decoded.text, decoded, true).bytes == big);

        const QByteArray bigUtf8 = decoded.text.toUtf8();
        // The same text as UTF-8 must be detected as UTF-8 and saved back byte for byte in
        // plain-text mode.
        const DecodedText utf8 = decodeText(bigUtf8);
        QCOMPARE(utf8.encoding, QByteArray("UTF-8"));
        QVERIFY(utf8.text == decoded.text);
        QVERIFY(encodeText(utf8.text, utf8, false).bytes == bigUtf8);
    }

    void readErrors()
    {
        QTemporaryDir dir;
        DecodedText out;
        // Every failed read below must leave out untouched, as checked at the end.
        out.text = QStringLiteral("untouched");
        QString error;

        QVERIFY(!readTextFile(dir.filePath("missing.htm"), &out, &error));
        QVERIFY(error.contains(QStringLiteral("neexistuje")));

        QVERIFY(!readTextFile(dir.path(), &out, &error));
        QVERIFY(error.contains(QStringLiteral("složka")));

        const QString fifo = dir.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!readTextFile(fifo, &out, &error)); // and does not block
        QVERIFY(error.contains(QStringLiteral("obyčejný")));

        // A sparse file: big, but takes no room.
        const QString huge = dir.filePath("huge.htm");
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Growing the file to one byte past kMaxTextFileBytes makes a sparse file, so the size
            // check is hit without writing that much data.
            QVERIFY(file.resize(kMaxTextFileBytes + 1));
        }
        QVERIFY(!readTextFile(huge, &out, &error));
        QVERIFY(error.contains(QStringLiteral("příliš velký")));

        // Permission bits do not stop root; the kernel's memory file does.
        const QString locked = dir.filePath("locked.htm");
        writeAll(locked, "x");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        // isReadable decides which path to use, so the test fails the read both as root and as a
        // normal user.
        const QString unreadable = QFileInfo(locked).isReadable() ? QStringLiteral("/proc/self/mem") : locked;
        error.clear();
        QVERIFY(!readTextFile(unreadable, &out, &error));
        QVERIFY(error.startsWith(QStringLiteral("Soubor „")));

        QCOMPARE(out.text, QStringLiteral("untouched"));
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_text_file.moc"

// Reading INI files the private-profile way: names ignore case, values are
// trimmed and lose one pair of quotes, missing things read empty, long values
// are cut, and no file can make the reader crash or wait.

#include "core/editor/ini_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using velvane::IniFile;
using velvane::ReadIniString;

namespace {

// True only if the file opened and every byte was written; the QFile closes on return, before the
// reader opens the path.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestIniReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void values_data();
    void values();
    void longValuesAreCut();
    void missingAndOddFiles();
    void utf16WithByteOrderMark();
};

// Rows hold a raw file body, the section and key asked for, and the exact expected string.
void TestIniReader::values_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray basic = "[LANGUAGE]\nName=HTML\nKeywords=if else  while\n";
    QTest::newRow("plain") << basic << "LANGUAGE" << "Name" << "HTML";
    QTest::newRow("names ignore case") << basic << "language" << "NAME" << "HTML";
    QTest::newRow("inner blanks kept") << basic << "LANGUAGE" << "Keywords" << "if else  while";
    QTest::newRow("missing key") << basic << "LANGUAGE" << "Style" << "";
    QTest::newRow("missing section") << basic << "Other" << "Name" << "";
    QTest::newRow("blanks around") << QByteArray("  [ LANGUAGE ]  \n\t Name \t=  Web page \t\n") << "LANGUAGE"
                                   << "Name" << "Web page";
    // Trimming comes before unquoting, so the blanks inside the quotes stay and those outside go.
    QTest::newRow("double quotes") << QByteArray("[s]\nk= \" a b \" \n") << "s" << "k" << " a b ";
    QTest::newRow("single quotes") << QByteArray("[s]\nk='x'\n") << "s" << "k" << "x";
    QTest::newRow("one pair only") << QByteArray("[s]\nk=\"\"x\"\"\n") << "s" << "k" << "\"x\"";
    // Quotes are removed only when the first and last characters are the same quote mark, so a
    // mixed pair or a lone quote stays as written.
    QTest::newRow("unmatched quotes kept") << QByteArray("[s]\nk=\" '\n") << "s" << "k" << "\" '";
    QTest::newRow("lone quote kept") << QByteArray("[s]\nk=\"\n") << "s" << "k" << "\"";
    QTest::newRow("equals in value") << QByteArray("[s]\nk=a=b\n") << "s" << "k" << "a=b";
    // An empty value still counts as found, so the later k=2 is never reached.
    QTest::newRow("empty value") << QByteArray("[s]\nk=\nk=2\n") << "s" << "k" << "";
    QTest::newRow("first key wins") << QByteArray("[s]\nk=1\nK=2\n") << "s" << "k" << "1";
    // Only the first section whose name matches, ignoring case, is searched; the later [S] is not.
    QTest::newRow("first section only") << QByteArray("[s]\na=1\n[S]\nk=2\n") << "s" << "k" << "";
    QTest::newRow("key above sections") << QByteArray("k=1\n[s]\n") << "s" << "k" << "";
    // A line without an equals sign is skipped and does not end the search.
    QTest::newRow("line without equals") << QByteArray("[s]\nk\nk=3\n") << "s" << "k" << "3";
    // Without its closing bracket, [t starts no section, so k=1 stays in [s].
    QTest::newRow("broken header is a key line") << QByteArray("[s]\n[t\nk=1\n") << "s" << "k" << "1";
    // The section name runs to the last closing bracket on the line.
    QTest::newRow("header with bracket inside") << QByteArray("[a]b]\nk=1\n") << "a]b" << "k" << "1";
    QTest::newRow("CR LF") << QByteArray("[s]\r\nk=1\r\nm=2\r\n") << "s" << "m" << "2";
    QTest::newRow("CR alone") << QByteArray("[s]\rk=1\rm=2") << "s" << "m" << "2";
    QTest::newRow("no final line break") << QByteArray("[s]\nk=end") << "s" << "k" << "end";
    // The three leading bytes are the UTF-8 mark; the rest must decode to the expected word.
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[s]\nk=k\xC5\xAF\xC5\x88\n") << "s" << "k"
                                     << QString::fromUtf8("kůň");
    // With no mark, the bytes are expected to decode through the windows-1250 code page, as the
    // row name says.
    QTest::newRow("windows-1250") << QByteArray("[s]\nk=k\xF9\xF2\n") << "s" << "k" << QString::fromUtf8("kůň");
    // Semicolon lines are comments above sections and inside them alike.
    QTest::newRow("comment line") << QByteArray("; k=x\n[s]\n;k=y\nk=z\n") << "s" << "k" << "z";
    QTest::newRow("empty file") << QByteArray() << "s" << "k" << "";
    // The explicit length keeps the zero bytes; key x is absent, so the reader must just return
    // empty.
    QTest::newRow("binary") << QByteArray("\x00\x01[s]\x00\nk=\x00\xFF\xFE\n\x80", 14) << "s" << "x" << "";
}

void TestIniReader::values()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.lng");
    QVERIFY(writeBytes(path, file));
    QCOMPARE(ReadIniString(section, key, path), expected);
}

void TestIniReader::longValuesAreCut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.lng");
    // 100 000 characters, the last a two-unit emoji cut in half at 99 999.
    const QString value = QString(99998, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    QVERIFY(writeBytes(path, "[s]\nk=" + value.toUtf8() + "\nshort=ok\n"));
    // Only the 99 998 x characters come back: the surrogate half left at the cut is dropped.
    const QString read = ReadIniString("s", "k", path);
    QCOMPARE(read.size(), qsizetype(99998));
    QCOMPARE(read, QString(99998, QLatin1Char('x')));
    // The line after the cut value is still found.
    QCOMPARE(ReadIniString("s", "short", path), QStringLiteral("ok"));

    // One-byte characters and no final line break: exactly the cap comes back, nothing dropped.
    QVERIFY(writeBytes(path, "[s]\nk=" + QByteArray(150000, 'y')));
    QCOMPARE(ReadIniString("s", "k", path).size(), velvane::kIniValueMax);
}

void TestIniReader::missingAndOddFiles()
{
    QTemporaryDir dir;
    // A missing file is not read, and reading from it, or from an empty path, gives an empty
    // string.
    QVERIFY(!IniFile(dir.filePath("missing.lng")).isRead());
    QCOMPARE(ReadIniString("s", "k", dir.filePath("missing.lng")), QString());
    QCOMPARE(ReadIniString("s", "k", QString()), QString());
    // A folder and a named pipe are not files: neither is read, and the pipe
    // does not make the reader wait for a writer.
    QVERIFY(!IniFile(dir.path()).isRead());
    const QString fifo = dir.filePath("pipe.lng");
    // mkfifo returns 0 on success; opening a FIFO for reading normally blocks until a writer
    // appears.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!IniFile(fifo).isRead());
    // An unreadable file (not for root, who reads everything).
    const QString locked = dir.filePath("locked.lng");
    QVERIFY(writeBytes(locked, "[s]\nk=1\n"));
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // Root ignores the missing read permission, so only other users run the check.
    if (::geteuid() != 0)
        QCOMPARE(ReadIniString("s", "k", locked), QString());
    const QString empty = dir.filePath("empty.lng");
    QVERIFY(writeBytes(empty, QByteArray()));
    // An empty file counts as read, unlike a missing one.
    QVERIFY(IniFile(empty).isRead());
}

void TestIniReader::utf16WithByteOrderMark()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("u16.lng");
    const QString text = QStringLiteral("[s]\r\nk=kůň\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    // The FF FE mark is followed by the string's UTF-16 units as they lie in memory; asking for S
    // and K checks case folding in this encoding too.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(ReadIniString("S", "K", path), QStringLiteral("kůň"));
}

QTEST_APPLESS_MAIN(TestIniReader)
#include "tst_ini_reader.moc"

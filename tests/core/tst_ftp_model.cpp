/*
 * Table-driven Qt tests for the pure FTP helpers, none of which touch the network. The helpers
 * covered are: LIST and MLSD line parsing into FtpEntry, splitting a whole listing buffer,
 * stepping a location up one level, and turning a location into a remote path. They also cover
 * icon and mark choice, name vetting, server text parsing, percent-encoded URL building and
 * byte-count formatting. Each `_data` slot declares columns and rows, and QtTest runs the slot of
 * the same name once per row, reading the values with QFETCH or QTEST. No state is shared between
 * slots.
 */
#include "core/tools/ftp_model.h"

#include <QtTest>

using namespace velvane;

class TestFtpModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listingLine_data()
    {
        // The column order fixes the order of values in every newRow below: parser choice, raw
        // line, whether it parses, then the expected name, folder flag and size.
        QTest::addColumn<bool>("mlsd");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<qint64>("size");
        // Unix "ls -l"
        QTest::newRow("unix folder") << false << QByteArray("drwxr-xr-x   2 user group  4096 Jan  1 12:00 pub")
                                     << true << "pub" << true << qint64(-1);
        // The name runs to the end of the line, so the blank inside "my file.htm" is kept.
        QTest::newRow("unix file with blanks") << false
                                               << QByteArray("-rw-r--r--   1 user group 1234 Mar 06  2019 my file.htm")
                                               << true << "my file.htm" << false << qint64(1234);
        // Two blanks follow the time, but only the first one separates, so the name keeps its
        // leading blank.
        QTest::newRow("unix leading blank kept") << false
                                                 << QByteArray("-rw-r--r-- 1 u g 5 Mar 06 10:11  spaced")
                                                 << true << " spaced" << false << qint64(5);
        // There is only one owner column here, yet the size 77 and the name must still be found.
        QTest::newRow("unix no group") << false << QByteArray("-rw-r--r--   1 owner      77 Dec 31 23:59 a.txt")
                                       << true << "a.txt" << false << qint64(77);
        // 5000000000 does not fit in 32 bits, so the size has to be held in a qint64.
        QTest::newRow("unix numeric ids, large") << false
                                                 << QByteArray("-rw-------   1 1000 1000 5000000000 Feb 29  2020 big.iso")
                                                 << true << "big.iso" << false << qint64(5000000000LL);
        // The date here is in year-month-day form instead of month and day words.
        QTest::newRow("unix iso date") << false << QByteArray("drwxr-xr-x 3 u g 4096 2024-05-01 09:30 www")
                                       << true << "www" << true << qint64(-1);
        // A line starting with 'l' is not a folder, and the " -> /etc" target is cut from the
        // name, while the size column still gives 4.
        QTest::newRow("unix link is no folder") << false
                                                << QByteArray("lrwxrwxrwx 1 u g 4 Jan 01 12:00 link -> /etc")
                                                << true << "link" << false << qint64(4);
        // Only the first date counts, so everything after the 12:00 time, including a second
        // date-like text, is the name.
        QTest::newRow("unix name like a date") << false
                                               << QByteArray("-rw-r--r-- 1 u g 9 Jan 01 12:00 Jan 02 2020 notes")
                                               << true << "Jan 02 2020 notes" << false << qint64(9);
        // The bytes are valid UTF-8, so they decode as UTF-8.
        QTest::newRow("unix utf-8") << false << QByteArray("-rw-r--r-- 1 u g 3 Jan 01 12:00 stránka.html")
                                    << true << QString::fromUtf8("stránka.html") << false << qint64(3);
        // A lone high byte is not valid UTF-8, so the parser falls back to Latin-1 for this name.
        QTest::newRow("unix latin-1") << false << QByteArray("-rw-r--r-- 1 u g 3 Jan 01 12:00 caf\xe9")
                                      << true << QString::fromLatin1("caf\xe9") << false << qint64(3);
        // The "total" summary line is not an entry. For rejected rows the expected name, folder
        // and size are never compared.
        QTest::newRow("unix total line") << false << QByteArray("total 12") << false << QString() << false
                                         << qint64(-1);
        // The parser returns a name with a slash exactly as listed; the names test shows
        // isSafeLocalName is what refuses it.
        QTest::newRow("unix hostile slash") << false << QByteArray("-rw-r--r-- 1 u g 3 Jan 01 12:00 ../evil")
                                            << true << "../evil" << false << qint64(3);
        // Windows / IIS
        QTest::newRow("dos folder") << false << QByteArray("01-02-20  10:11AM       <DIR>          Web Site")
                                    << true << "Web Site" << true << qint64(-1);
        // This is the DOS form with a four-digit year and 12-hour time; the next row has 24-hour
        // time with no AM or PM.
        QTest::newRow("dos file") << false << QByteArray("12-31-2019  11:59PM              1234 index.htm")
                                  << true << "index.htm" << false << qint64(1234);
        QTest::newRow("dos 24h") << false << QByteArray("05-07-05  00:53                 0 empty.txt") << true
                                 << "empty.txt" << false << qint64(0);
        // Text that fits no known layout is rejected, and so is an empty line.
        QTest::newRow("garbage") << false << QByteArray("hello world") << false << QString() << false << qint64(-1);
        QTest::newRow("empty") << false << QByteArray() << false << QString() << false << qint64(-1);
        // MLSD
        QTest::newRow("mlsd dir") << true << QByteArray("type=dir;modify=20240101120000;perm=el; pub") << true
                                  << "pub" << true << qint64(-1);
        // Fact names and values match regardless of case ("Type=File", "Size=42"), and the name is
        // everything after the "; " that ends the facts, blanks included.
        QTest::newRow("mlsd file") << true << QByteArray("Type=File;Size=42;modify=20240101120000; a b.css")
                                   << true << "a b.css" << false << qint64(42);
        // A cdir entry becomes "." and a pdir entry becomes "..", whatever path follows; both
        // count as folders.
        QTest::newRow("mlsd cdir") << true << QByteArray("type=cdir;perm=el; /pub") << true << "." << true
                                   << qint64(-1);
        QTest::newRow("mlsd pdir") << true << QByteArray("type=pdir; whatever") << true << ".." << true
                                   << qint64(-1);
        // A type that is not a folder kind, such as this OS-specific link type, is read as a file
        // with its listed size.
        QTest::newRow("mlsd link") << true << QByteArray("type=OS.unix=slink:/x;size=3; l") << true << "l" << false
                                   << qint64(3);
        // A line with no type fact, or with nothing after the facts, is rejected.
        QTest::newRow("mlsd no type") << true << QByteArray("size=3; x") << false << QString() << false
                                      << qint64(-1);
        QTest::newRow("mlsd no name") << true << QByteArray("type=file;size=3;") << false << QString() << false
                                      << qint64(-1);
    }
    void listingLine()
    {
        QFETCH(bool, mlsd);
        QFETCH(QByteArray, line);
        QFETCH(bool, parsed);
        FtpEntry e;
        // The mlsd column chooses the parser, and each parser returns whether the line yielded an
        // entry.
        QCOMPARE(mlsd ? ftp::parseMlsdLine(line, e) : ftp::parseListLine(line, e), parsed);
        // When parsing fails, e carries no meaningful values, so its fields are not compared.
        if (!parsed)
            return;
        QTEST(e.name, "name");
        QTEST(e.folder, "folder");
        QTEST(e.size, "size");
    }

    void listingKeepsOrderAndRawBytes()
    {
        // Lines end in CRLF, but the last name holds a bare CR that must not split the line.
        const QByteArray data = "total 2\r\n-rw-r--r-- 1 u g 1 Jan 01 12:00 b\r\n"
                                "drwxr-xr-x 2 u g 0 Jan 01 12:00 a\r\n-rw-r--r-- 1 u g 1 Jan 01 12:00 cr\rname\r\n";
        const QList<FtpEntry> entries = ftp::parseListing(data, false);
        // The total line is dropped, leaving 3 entries in server order: b comes before a, with no
        // sorting.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].name, QStringLiteral("b"));
        QCOMPARE(entries[1].name, QStringLiteral("a"));
        // raw keeps the name's original bytes, bare CR included, so the exact name can be sent
        // back to the server.
        QCOMPARE(entries[2].raw, QByteArray("cr\rname"));
    }

    void up_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("changed");
        // UP returns everything up to and including the slash before the last part, and strips a
        // trailing slash from the location it is given. For example, "srv/a/" yields "srv/" and
        // leaves "srv/a".
        QTest::newRow("two deep") << "srv/pub/www" << "srv/pub/" << "srv/pub/www";
        QTest::newRow("trailing slash") << "srv/a/" << "srv/" << "srv/a";
        // When there is no part above the location, the parent is empty.
        QTest::newRow("top") << "srv/" << "" << "srv";
        QTest::newRow("no slash") << "srv" << "" << "srv";
        QTest::newRow("url") << "ftp://h:21/a" << "ftp://h:21/" << "ftp://h:21/a";
    }
    void up()
    {
        QFETCH(QString, location);
        // UP takes the location by reference, so the changed column checks what it leaves behind.
        QTEST(ftp::UP(location), "parent");
        QTEST(location, "changed");
    }

    void remotePath_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("path");
        // remotePath strips the server prefix: "srv" and "srv/" both give "/", and "srv/pub/www"
        // gives "/pub/www". Text that does not start with the server name, counting letter case,
        // is returned unchanged.
        QTest::newRow("server alone") << "srv" << "srv" << "/";
        QTest::newRow("top") << "srv/" << "srv" << "/";
        QTest::newRow("folder") << "srv/pub/www" << "srv" << "/pub/www";
        QTest::newRow("other text") << "/x/y" << "srv" << "/x/y";
        QTest::newRow("case differs") << "SRV/a" << "srv" << "SRV/a";
    }
    void remotePath()
    {
        QFETCH(QString, location);
        QFETCH(QString, server);
        QTEST(ftp::remotePath(location, server), "path");
    }

    void icons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("mark");
        // Folders get icon 1 and mark "A" whatever their name; files get mark "Z" and an icon
        // chosen by extension.
        QTest::newRow("folder.html") << "folder.html" << true << 1 << "A";
        QTest::newRow("htm") << "a.htm" << false << 3 << "Z";
        QTest::newRow("html") << "a.html" << false << 3 << "Z";
        // Extensions match only in lower case, so "Index.HTML" gets 8, the same as a name with no
        // extension.
        QTest::newRow("Index.HTML") << "Index.HTML" << false << 8 << "Z";
        QTest::newRow("css") << "s.css" << false << 4 << "Z";
        QTest::newRow("js") << "s.js" << false << 5 << "Z";
        QTest::newRow("vbs") << "s.vbs" << false << 6 << "Z";
        QTest::newRow("txt") << "r.txt" << false << 7 << "Z";
        QTest::newRow("jpeg") << "p.jpeg" << false << 9 << "Z";
        QTest::newRow("bmp") << "p.bmp" << false << 9 << "Z";
        QTest::newRow("ace") << "x.ace" << false << 10 << "Z";
        QTest::newRow("com") << "x.com" << false << 11 << "Z";
        QTest::newRow("other") << "README" << false << 8 << "Z";
    }
    void icons()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QTEST(ftp::iconIndex(name, folder), "icon");
        QTEST(ftp::kindMark(folder), "mark");
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("command");
        // Local names refuse ".", "..", the empty name and any slash or backslash. Command names
        // refuse only CR, LF and NUL, the characters that could end or split an FTP command line.
        QTest::newRow("plain") << "a b.txt" << true << true;
        QTest::newRow("dots") << ".." << false << true;
        QTest::newRow("dot") << "." << false << true;
        QTest::newRow("hidden ok") << ".htaccess" << true << true;
        QTest::newRow("parent path") << "../evil" << false << true;
        QTest::newRow("slash") << "a/b" << false << true;
        QTest::newRow("backslash") << "a\\b" << false << true;
        QTest::newRow("cr") << "a\rDELE x" << false << false;
        QTest::newRow("lf") << "a\nDELE x" << false << false;
        // The embedded NUL is built by concatenation, because a C string literal would end at it.
        QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false << false;
        QTest::newRow("empty") << "" << false << true;
    }
    void names()
    {
        QFETCH(QString, name);
        QTEST(ftp::isSafeLocalName(name), "local");
        QTEST(ftp::isSafeCommandName(name), "command");
        // The QByteArray overload must give the same answer for the UTF-8 bytes of the same name.
        QTEST(ftp::isSafeCommandName(name.toUtf8()), "command");
    }

    void server_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<int>("security");
        QTest::newRow("host") << "ftp.example.cz" << true << QByteArray("ftp://ftp.example.cz:21") << 0;
        QTest::newRow("host:port") << "127.0.0.1:2121" << true << QByteArray("ftp://127.0.0.1:2121") << 0;
        QTest::newRow("ftp url") << "ftp://h:2121/" << true << QByteArray("ftp://h:2121") << 0;
        QTest::newRow("ftpes") << "ftpes://h" << true << QByteArray("ftp://h:21") << 1;
        QTest::newRow("ftps") << "FTPS://h" << true << QByteArray("ftps://h:990") << 2;
        QTest::newRow("ftps port") << "ftps://h:9990" << true << QByteArray("ftps://h:9990") << 2;
        QTest::newRow("ipv6") << "[::1]:21" << true << QByteArray("ftp://[::1]:21") << 0;
        // Each rejected row covers one case: another scheme, a non-numeric, out-of-range or empty
        // port, user info, a path, an inner blank or empty text.
        QTest::newRow("http") << "http://h" << false << QByteArray() << 0;
        QTest::newRow("bad port") << "h:abc" << false << QByteArray() << 0;
        QTest::newRow("port too big") << "h:70000" << false << QByteArray() << 0;
        QTest::newRow("empty port") << "h:" << false << QByteArray() << 0;
        QTest::newRow("user in text") << "u@h" << false << QByteArray() << 0;
        QTest::newRow("path") << "h/pub" << false << QByteArray() << 0;
        QTest::newRow("blank inside") << "a b" << false << QByteArray() << 0;
        QTest::newRow("empty") << "" << false << QByteArray() << 0;
    }
    void server()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const FtpServer s = FtpServer::parse(text);
        QCOMPARE(s.valid, valid);
        // An invalid server has no meaningful base or security, so those are checked only for
        // valid rows.
        if (!valid)
            return;
        QTEST(s.urlBase(), "base");
        QTEST(int(s.security), "security");
    }

    void urls()
    {
        const FtpServer s = FtpServer::parse(QStringLiteral("h:21"));
        // An empty path gives the root URL. A leading "/" is written as "%2F" right after the
        // host, and each segment is percent-encoded as UTF-8; folder URLs end in "/".
        QCOMPARE(ftp::folderUrl(s, QString()), QByteArray("ftp://h:21/"));
        QCOMPARE(ftp::folderUrl(s, QStringLiteral("/")), QByteArray("ftp://h:21/%2F/"));
        QCOMPARE(ftp::folderUrl(s, QStringLiteral("/a b/č")), QByteArray("ftp://h:21/%2F/a%20b/%C4%8D/"));
        // The file name bytes are encoded completely, so "/", "?", "#", "%", CR and LF cannot
        // change the URL's structure.
        QCOMPARE(ftp::fileUrl(s, QStringLiteral("/x"), "../e?#%\r\n"), QByteArray("ftp://h:21/%2F/x/..%2Fe%3F%23%25%0D%0A"));
    }

    void sizes()
    {
        // Counts under 1000 are shown whole. Larger ones use steps of 1000 with one decimal and a
        // comma: 1500 gives "1,5 kB" and 200000000 gives "200,0 MB".
        QCOMPARE(ftp::formatBytes(0), QStringLiteral("0 B"));
        QCOMPARE(ftp::formatBytes(999), QStringLiteral("999 B"));
        QCOMPARE(ftp::formatBytes(1500), QStringLiteral("1,5 kB"));
        QCOMPARE(ftp::formatBytes(200000000), QStringLiteral("200,0 MB"));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFtpModel)
#include "tst_ftp_model.moc"

// The drop formats of Linux senders turned into the program's: browser
// links with titles (UTF-16 and UTF-8), RFC 2483 URI lists, a file
// manager's repeated plain text left out, mails handed back for storing,
// contact cards, and the program's own formats only with the drag token.
#include "TestEnvironment.h"

#include "platform/XADropMimeNormalizer.h"

#include <QtTest>

using Formats = QMap<QString, QByteArray>;
// The alias is needed here because the comma inside QMap<QString, QByteArray> would split the
// macro's argument. The registration lets the map travel through the QVariant-based test table.
Q_DECLARE_METATYPE(Formats)

namespace {
// The expected token for the table tests; a row counts as the program's own drag only when it
// carries these same bytes.
const QByteArray kToken = "token-of-this-run";

// Builds the payload byte by byte, low byte first, so it is the same on a host of either byte
// order: "A" (U+0041) becomes 41 00. No terminator is added, and a character outside the basic
// plane goes out as its two surrogates.
QByteArray utf16le(const QString &text, bool bom = false)
{
    // The mark U+FEFF in little-endian order.
    QByteArray out = bom ? QByteArray("\xff\xfe", 2) : QByteArray();
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}
} // namespace

// Each test function with a _data partner runs once per row of that table. The normalizer is
// called through static functions only, so no row depends on an earlier one and new rows can go
// anywhere.
class TestDropMimeNormalizer : public QObject
{
    Q_OBJECT

private slots:
    // "out" is the complete expected map: a format given in "in" but absent from "out" must be
    // gone from the result. For mails only the number is compared.
    void normalize_data()
    {
        // Names and types of the columns must match the QFETCH lines in normalize(), or the fetch
        // fails at run time.
        QTest::addColumn<Formats>("in");
        QTest::addColumn<Formats>("out");
        QTest::addColumn<int>("mails");

        // Links end with CRLF each, while names are joined by a bare LF with none at the end.
        QTest::newRow("moz-url utf-16 with title")
            << Formats{{"text/x-moz-url", utf16le("https://example.org/a\nExample A")}}
            << Formats{{"text/uri-list", "https://example.org/a\r\n"},
                       {"application/x-plomvander-url-name-list", "Example A"}}
            << 0;
        // Four lines make two pairs of link and title. The mark must not end up in front of the
        // first link.
        QTest::newRow("moz-url with byte-order mark, two links")
            << Formats{{"text/x-moz-url", utf16le("https://a.example/\nA\nhttps://b.example/\nB", true)}}
            << Formats{{"text/uri-list", "https://a.example/\r\nhttps://b.example/\r\n"},
                       {"application/x-plomvander-url-name-list", "A\nB"}}
            << 0;
        // The two bytes c3 a4 are one UTF-8 character; they stay raw in the link and are not
        // percent-encoded.
        QTest::newRow("netscape url utf-8")
            << Formats{{"_NETSCAPE_URL", "https://example.org/\xc3\xa4\nTitel \xc3\xa4"}}
            << Formats{{"text/uri-list", "https://example.org/\xc3\xa4\r\n"},
                       {"application/x-plomvander-url-name-list", "Titel \xc3\xa4"}}
            << 0;
        // The same link arrives three times and comes out once, with the title that only the moz
        // format has.
        QTest::newRow("browser: moz-url and uri-list and plain repeating the url")
            << Formats{{"text/x-moz-url", utf16le("https://example.org/a\nExample A")},
                       {"text/uri-list", "https://example.org/a\r\n"},
                       {"text/plain", "https://example.org/a"}}
            << Formats{{"text/uri-list", "https://example.org/a\r\n"},
                       {"application/x-plomvander-url-name-list", "Example A"}}
            << 0;
        // Of the five lines, the two starting with # and the empty one are skipped, and the LF
        // ending becomes CRLF.
        QTest::newRow("uri-list comments and LF lines")
            << Formats{{"text/uri-list", "# comment\r\nfile:///tmp/a.txt\n\nhttps://x.example/\r\n#file:///no"}}
            << Formats{{"text/uri-list", "file:///tmp/a.txt\r\nhttps://x.example/\r\n"}} << 0;
        // The comparison has to decode the link first: a%20b.txt in the list matches "a b.txt" in
        // the text.
        QTest::newRow("file manager plain text repeats paths")
            << Formats{{"text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///tmp/c.txt\r\n"},
                       {"text/plain", "/tmp/a b.txt\n/tmp/c.txt\n"}}
            << Formats{{"text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///tmp/c.txt\r\n"}} << 0;
        // Containing the link is not enough to be dropped; the extra word "see" keeps the whole
        // text.
        QTest::newRow("plain text that says more stays")
            << Formats{{"text/uri-list", "https://x.example/\r\n"}, {"text/plain", "see https://x.example/"}}
            << Formats{{"text/uri-list", "https://x.example/\r\n"}, {"text/plain", "see https://x.example/"}} << 0;
        QTest::newRow("plain text alone")
            << Formats{{"text/plain", "Buy milk"}} << Formats{{"text/plain", "Buy milk"}} << 0;
        // The mail leaves the formats entirely and is counted in mails instead.
        QTest::newRow("mail file")
            << Formats{{"message/rfc822", "From: a@example.org\r\nSubject: Hi\r\n\r\nBody"}} << Formats{} << 1;
        // The reference itself is not passed on and yields no mail to store; the link and title
        // come from the moz-url beside it.
        QTest::newRow("mail program reference gives its link")
            << Formats{{"text/x-moz-message", "mailbox-message://a@b/Inbox#12"},
                       {"text/x-moz-url", utf16le("imap://a@b/Inbox#12\nMeeting")}}
            << Formats{{"text/uri-list", "imap://a@b/Inbox#12\r\n"},
                       {"application/x-plomvander-url-name-list", "Meeting"}}
            << 0;
        QTest::newRow("vcard")
            << Formats{{"text/vcard", "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD"}}
            << Formats{{"application/x-plomvander-vcard", "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD"}} << 0;
        QTest::newRow("x-vcard")
            << Formats{{"text/x-vcard", "BEGIN:VCARD"}} << Formats{{"application/x-plomvander-vcard", "BEGIN:VCARD"}}
            << 0;
        QTest::newRow("text/directory (an address book's contact)")
            << Formats{{"text/directory", "BEGIN:VCARD\r\nFN:Bo\r\nEND:VCARD"}}
            << Formats{{"application/x-plomvander-vcard", "BEGIN:VCARD\r\nFN:Bo\r\nEND:VCARD"}} << 0;
        // The token admits the other two formats but is itself removed from the result.
        QTest::newRow("own task drag with token")
            << Formats{{"application/x-quenmark-drag-token", kToken},
                       {"corbelnest/aiitems_id", "T1"},
                       {"corbelnest/drag/source/aiprojects_uid", "P1"}}
            << Formats{{"corbelnest/aiitems_id", "T1"}, {"corbelnest/drag/source/aiprojects_uid", "P1"}} << 0;
        QTest::newRow("own formats without token are dropped")
            << Formats{{"corbelnest/aiitems_id", "T1"}, {"xa-uidcount", "1"}, {"xa-uid-0", "T1"}} << Formats{} << 0;
        // A wrong token has the same effect as none.
        QTest::newRow("own formats with a wrong token are dropped")
            << Formats{{"application/x-quenmark-drag-token", "guessed"}, {"xa-uidcount", "1"}, {"xa-uid-0", "T1"}}
            << Formats{} << 0;
        // Unlike the formats in the rows above, these need no token.
        QTest::newRow("pasteboard family passes")
            << Formats{{"application/x-plomvander-promised-file-url-count", "1"},
                       {"application/x-plomvander-promised-file-content-type", "mail"}}
            << Formats{{"application/x-plomvander-promised-file-url-count", "1"},
                       {"application/x-plomvander-promised-file-content-type", "mail"}}
            << 0;
        // Order matters: names already given come before the titles taken from the moz format.
        QTest::newRow("name list and moz titles joined")
            << Formats{{"application/x-plomvander-url-name-list", "Given"},
                       {"text/x-moz-url", utf16le("https://a.example/\nTitle")}}
            << Formats{{"text/uri-list", "https://a.example/\r\n"},
                       {"application/x-plomvander-url-name-list", "Given\nTitle"}}
            << 0;
    }

    void normalize()
    {
        QFETCH(Formats, in);
        QFETCH(Formats, out);
        QFETCH(int, mails);
        const XADropMimeNormalizer::Result result = XADropMimeNormalizer::normalize(in, kToken);
        QCOMPARE(result.formats, out);
        QCOMPARE(result.mails.size(), mails);
    }

    // The last check pairs an empty token in the drop with an empty expected one. The two are
    // equal, so equality alone must not make a drop the program's own.
    void limits()
    {
        // A format over the limit is not taken; a URI list stops at its cap.
        Formats big{{"text/plain", QByteArray(XADropMimeNormalizer::maxFormatBytes + 1, 'a')}};
        QVERIFY(XADropMimeNormalizer::normalize(big, kToken).formats.isEmpty());
        QByteArray many;
        // The running number makes every link different, so only the cap can shorten the list.
        for (int i = 0; i < XADropMimeNormalizer::maxURLs + 50; ++i)
            many += "https://e.example/" + QByteArray::number(i) + "\r\n";
        QCOMPARE(XADropMimeNormalizer::parseUriList(many).size(), XADropMimeNormalizer::maxURLs);
        // No token configured: nothing counts as own.
        QVERIFY(!XADropMimeNormalizer::normalize({{"application/x-quenmark-drag-token", ""}}, QByteArray()).own);
    }

    void readFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("read");
        QTest::newRow("uri-list") << "text/uri-list" << true;
        QTest::newRow("moz") << "text/x-moz-url" << true;
        QTest::newRow("own") << "corbelnest/aiitems_id" << true;
        QTest::newRow("multi") << "xa-uid-3" << true;
        // Read although it never appears in a result, since normalize() needs it to judge the own
        // formats.
        QTest::newRow("token") << "application/x-quenmark-drag-token" << true;
        // The parameter, quotes included, is part of the format's name.
        QTest::newRow("windows mail") << "application/x-qt-windows-mime;value=\"FileContents\"" << true;
        QTest::newRow("contact card as text/directory") << "text/directory" << true;
        QTest::newRow("image") << "image/png" << false;
        QTest::newRow("office") << "application/x-openoffice-embed-source-xml" << false;
        QTest::newRow("html") << "text/html" << false;
    }

    // The decision is made from the name alone, with no data at hand.
    void readFormats()
    {
        QFETCH(QString, format);
        QFETCH(bool, read);
        QCOMPARE(XADropMimeNormalizer::isReadFormat(format), read);
    }
};

QUENMARK_TEST_MAIN(TestDropMimeNormalizer)
#include "tst_dropmimenormalizer.moc"

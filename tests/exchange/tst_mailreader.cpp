// Dropped mails: the header fields, the chosen text part and its type, the
// attachment names, over synthetic mails (the rules and the mends) and the
// real mails of the shared samples.
#include "TestEnvironment.h"

#include "exchange/EmailMessage.h"
#include "exchange/JByteInputStream.h"
#include "exchange/XAImportHelper.h"

#include <QDateTime>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>
#include <QTest>

#include "Samples.h"

namespace {
// Levels of multipart/mixed, each closed by its own boundary ("b<level>"
// and the suffix), a text part "deep" at the bottom.
QByteArray closedNesting(int levels, const QByteArray &suffix)
{
    QByteArray open;
    QByteArray close;
    for (int i = 0; i < levels; ++i) {
        open += "--b" + QByteArray::number(i) + suffix + "\nContent-Type: multipart/mixed; boundary=b"
            + QByteArray::number(i + 1) + suffix + "\n\n";
        close.prepend("--b" + QByteArray::number(i) + suffix + "--\n");
    }
    const QByteArray inner = "--b" + QByteArray::number(levels) + suffix + "\nContent-Type: text/plain\n\ndeep\n--b"
        + QByteArray::number(levels) + suffix + "--\n";
    return "Subject: s\nContent-Type: multipart/mixed; boundary=b0" + suffix + "\n\n" + open + inner + close;
}

// A single text part whose Content-Type field has count parameters.
QByteArray parameters(int count)
{
    QByteArray out = "Subject: s\nContent-Type: text/plain";
    out.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        out += "; p" + QByteArray::number(i) + "=v";
    return out + "\n\nbody\n";
}

// A multipart/mixed mail of count text parts, the first reading "p".
QByteArray flatParts(int count)
{
    QByteArray out = "Subject: s\nContent-Type: multipart/mixed; boundary=zz\n\n";
    for (int i = 0; i < count; ++i)
        out += "--zz\nContent-Type: text/plain\n\np\n";
    return out + "--zz--\n";
}

// A multipart mail from parts of "header\n\nbody" text, with boundary B.
QByteArray multipart(const QByteArray &type, const QList<QByteArray> &parts, const QByteArray &head = "Subject: m\n")
{
    QByteArray out = head + "Content-Type: " + type + "; boundary=\"B\"\n\npreamble\n";
    for (const QByteArray &p : parts)
        out += "--B\n" + p + "\n";
    return out + "--B--\n";
}
} // namespace

class TestMailReader : public QObject
{
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("attachments");

        QTest::newRow("text part and a PDF attachment")
            << multipart("multipart/mixed",
                         {"Content-Type: text/plain; charset=utf-8\n\nSee the report.",
                          "Content-Type: application/pdf\nContent-Disposition: attachment; filename=\"report.pdf\"\n"
                          "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQK"})
            << "text/plain" << "See the report." << QStringList{"report.pdf"};
        QTest::newRow("HTML alternative wins over plain text")
            << multipart("multipart/alternative",
                         {"Content-Type: text/plain\n\nplain", "Content-Type: text/html\n\n<p>html</p>"})
            << "text/html" << "<p>html</p>" << QStringList();
        QTest::newRow("nested alternative inside mixed, plain only")
            << QByteArray("Subject: n\nContent-Type: multipart/mixed; boundary=outer\n\n--outer\n"
                          "Content-Type: multipart/alternative; boundary=inner\n\n--inner\n"
                          "Content-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\nSch=C3=B6n\n"
                          "--inner--\n--outer--\n")
            << "text/plain" << QString::fromUtf8("Sch\xc3\xb6n") << QStringList();
        QTest::newRow("an HTML attachment is not the text")
            << multipart("multipart/mixed",
                         {"Content-Type: text/plain\n\nbody",
                          "Content-Type: text/html\nContent-Disposition: attachment; filename=page.html\n\n<b>x</b>"})
            << "text/plain" << "body" << QStringList{"page.html"};
        QTest::newRow("unnamed inline images are counted")
            << multipart("multipart/related",
                         {"Content-Type: text/plain\n\nhi",
                          "Content-Type: image/png\nContent-Disposition: inline\n\nAAAA",
                          "Content-Type: image/png\nContent-Disposition: inline\n\nAAAA",
                          "Content-Type: message/rfc822\nContent-Disposition: attachment\n\nSubject: inner\n\nx"})
            << "text/plain" << "hi" << QStringList{"1.png", "2.png", "3.msg"};
        QTest::newRow("no text part: the mail's own type")
            << multipart("multipart/mixed", {"Content-Type: application/zip\nContent-Disposition: attachment; "
                                             "filename=a.zip\n\nUEsD"})
            << "multipart/mixed" << "" << QStringList{"a.zip"};
        QTest::newRow("type written in capitals is compared without case")
            << QByteArray("Subject: c\nContent-Type: TEXT/PLAIN; charset=iso-8859-1\n"
                          "Content-Transfer-Encoding: base64\n\n")
                   + QByteArray("Gr\xfc\xdf").toBase64() + "\n"
            << "text/plain" << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f") << QStringList();
        QTest::newRow("no Content-Type: empty type")
            << QByteArray("Subject: x\n\nbody\n") << "" << "body" << QStringList();
        QTest::newRow("single HTML part")
            << QByteArray("Subject: h\nContent-Type: text/html\n\n<i>a</i>\n") << "text/html" << "<i>a</i>" << QStringList();
        // Attachment bodies are left out before the parts are split; the
        // parts around them, nested ones too, read as before.
        QByteArray data = QByteArray(300000, 'x').toBase64();
        for (int i = 76; i < data.size(); i += 78)
            data.insert(i, "\r\n");
        QTest::newRow("text after a large attachment, CR LF line ends")
            << QByteArray("Subject: big\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                          "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
                          "Content-Disposition: attachment; filename=\"data.bin\"\r\n\r\n")
                   + data + "\r\n--B\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nAfter the data.\r\n--B--\r\n"
            << "text/plain" << "After the data." << QStringList{"data.bin"};
        QTest::newRow("attachments in nested parts")
            << QByteArray("Subject: n\nContent-Type: multipart/mixed; boundary=outer\n\n--outer\n"
                          "Content-Type: multipart/related; boundary=inner\n\n--inner\nContent-Type: text/html\n\n"
                          "<p>x</p>\n--inner\nContent-Type: image/png\nContent-Disposition: inline; filename=a.png\n"
                          "Content-Transfer-Encoding: base64\n\niVBORw0KGgo=\n--inner--\n--outer\n"
                          "Content-Type: application/pdf\nContent-Disposition: attachment; filename=b.pdf\n\n"
                          "%PDF-1.4\n--outer--\n")
            << "text/html" << "<p>x</p>" << QStringList{"a.png", "b.pdf"};
        QTest::newRow("an attachment line that starts like the boundary")
            << multipart("multipart/mixed",
                         {"Content-Type: application/octet-stream\nContent-Disposition: attachment; filename=a.bin\n\n"
                          "--Bx\nrest",
                          "Content-Type: text/plain\n\nthe text"})
            << "text/plain" << "the text" << QStringList{"a.bin"};
        QTest::newRow("single part of another kind gives no text")
            << QByteArray("Subject: p\nContent-Type: application/pdf\n\n%PDF\n") << "application/pdf" << ""
            << QStringList();
    }

    // Texts whose declared charset is not what their bytes are, as mail
    // programs send them: Latin-1 holding Windows-1252 characters (the euro
    // sign, typographic quotes), US-ASCII holding 8-bit text, a charset no
    // codec knows; and the charsets that must still read as declared.
    void charsets_data()
    {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        const QByteArray cp1252Body = "Price \x80 5, \x93quoted\x94 \x96 caf\xe9";
        const QString cp1252Text = QString::fromUtf8("Price \xe2\x82\xac 5, \xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x80\x93 caf\xc3\xa9");
        const auto mail = [](const QByteArray &charset, const QByteArray &cte, const QByteArray &body,
                             const QByteArray &subject = "plain") {
            return "Subject: " + subject + "\nContent-Type: text/plain; charset=" + charset
                   + "\nContent-Transfer-Encoding: " + cte + "\n\n" + body + "\n";
        };
        QTest::newRow("ISO-8859-1 holding Windows-1252, 8bit")
            << mail("iso-8859-1", "8bit", cp1252Body) << "plain" << cp1252Text;
        QTest::newRow("latin1 alias, quoted-printable")
            << mail("\"Latin1\"", "quoted-printable", "Price =80 5, =93quoted=94 =96 caf=E9") << "plain" << cp1252Text;
        QTest::newRow("declared Windows-1252") << mail("windows-1252", "8bit", cp1252Body) << "plain" << cp1252Text;
        QTest::newRow("US-ASCII holding Windows-1252") << mail("us-ascii", "8bit", cp1252Body) << "plain" << cp1252Text;
        QTest::newRow("US-ASCII holding UTF-8")
            << mail("us-ascii", "8bit", "caf\xc3\xa9 \xe2\x82\xac") << "plain" << QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac");
        QTest::newRow("unknown charset holding UTF-8")
            << mail("x-unknown", "8bit", "caf\xc3\xa9") << "plain" << QString::fromUtf8("caf\xc3\xa9");
        QTest::newRow("unknown charset holding Latin-1")
            << mail("x-unknown", "8bit", "caf\xe9") << "plain" << QString::fromUtf8("caf\xc3\xa9");
        QTest::newRow("no charset, Latin-1 ending in an accent")
            << QByteArray("Subject: plain\nContent-Type: text/plain\n\nMerci, Ren\xe9\n") << "plain"
            << QString::fromUtf8("Merci, Ren\xc3\xa9");
        QTest::newRow("ISO-8859-15 keeps its own euro sign")
            << mail("iso-8859-15", "8bit", "\xa4 caf\xe9") << "plain" << QString::fromUtf8("\xe2\x82\xac caf\xc3\xa9");
        QTest::newRow("UTF-7") << mail("utf-7", "7bit", "Hi Mom -+Jjo--!") << "plain"
                               << QString::fromUtf8("Hi Mom -\xe2\x98\xba-!");
        QTest::newRow("Shift_JIS") << mail("shift_jis", "8bit", "\x93\xfa\x96\x7b") << "plain"
                                   << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac");
        // Header fields written with raw 8-bit bytes, in the text's charset.
        QTest::newRow("raw Latin-1 subject, Latin-1 text")
            << mail("iso-8859-1", "8bit", "caf\xe9", "Gr\xfc\xdf" "e \x80") << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac")
            << QString::fromUtf8("caf\xc3\xa9");
        QTest::newRow("raw Latin-1 subject, UTF-8 text")
            << mail("utf-8", "8bit", "x", "Gr\xfc\xdf" "e") << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e") << "x";
        QTest::newRow("raw Shift_JIS subject with an encoded word")
            << mail("shift_jis", "8bit", "x", "\x93\xfa\x96\x7b =?utf-8?q?=E2=82=AC?=")
            << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac \xe2\x82\xac") << "x";
        QTest::newRow("raw UTF-8 subject") << mail("iso-8859-1", "8bit", "x", "Gr\xc3\xbc\xc3\x9f" "e")
                                           << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e") << "x";
        QTest::newRow("encoded subject word in Latin-1 holding Windows-1252")
            << mail("utf-8", "8bit", "x", "=?iso-8859-1?Q?Offer_=80_5_=93final=94?=") << QString::fromUtf8("Offer \xe2\x82\xac 5 \xe2\x80\x9c" "final\xe2\x80\x9d")
            << "x";
    }

    void charsets()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, subject);
        QFETCH(QString, text);
        const XAImportHelper::Mail parsed = XAImportHelper::parseMail(mail);
        QCOMPARE(parsed.subject, subject);
        QCOMPARE(parsed.contentType, QStringLiteral("text/plain"));
        QCOMPARE(parsed.text, text);
    }


    void choice()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, contentType);
        QFETCH(QString, text);
        QFETCH(QStringList, attachments);
        const XAImportHelper::Mail parsed = XAImportHelper::parseMail(mail);
        QCOMPARE(parsed.contentType, contentType);
        QCOMPARE(parsed.text, text);
        QCOMPARE(parsed.attachments, attachments);
    }

    // Header rules, among them the mends of the hand-written reader that
    // must hold: unfolding keeps the white space, each encoded word in its
    // own charset, the header ends at the first empty line, zones count.
    void headerFields_data()
    {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("subject");
        QTest::newRow("unfolding keeps the blank")
            << QByteArray("Subject: Hello\r\n World\r\n\r\nx") << "Hello World";
        QTest::newRow("encoded words, each its own charset, blank between them dropped")
            << QByteArray("Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?= =?iso-8859-1?q?_aus_K=F6ln?=\n\nx")
            << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln");
        QTest::newRow("Q word: underscores are blanks, lower-case hex")
            << QByteArray("Subject: =?UTF-8?Q?a_b=c3=a4?=\n\nx") << QString::fromUtf8("a b\xc3\xa4");
        QTest::newRow("malformed word stays literal")
            << QByteArray("Subject: =?utf-8?x?abc?= end\n\nx") << "=?utf-8?x?abc?= end";
        QTest::newRow("a preamble line is no header field")
            << QByteArray("Content-Type: multipart/mixed; boundary=B\n\nSubject: x\n--B\n"
                          "Content-Type: text/plain\n\nbody\n--B--\n")
            << "";
    }

    void headerFields()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, subject);
        QCOMPARE(XAImportHelper::parseMail(mail).subject, subject);
    }

    void otherHeaderFields()
    {
        JByteInputStream stream("Message-Id: <abc@host>\nFrom: \"Ann, B.\" <ann@example.org>\n"
                                "To: a@example.org, \"Bo\" <bo@example.org>\nCc: c@example.org\n"
                                "X-Priority: 1 (Highest)\nDate: Tue, 1 Jul 2025 10:00:00 +0100\n\nbody\n");
        EmailMessage m;
        QVERIFY(m.open(&stream));
        QCOMPARE(m.getMessageId(), QStringLiteral("abc@host"));
        QVERIFY2(m.getFrom().contains(QStringLiteral("ann@example.org")), qPrintable(m.getFrom()));
        QCOMPARE(m.getTo().size(), 2);
        QVERIFY(m.getTo().at(1).contains(QStringLiteral("bo@example.org")));
        QCOMPARE(m.getCc(), QStringList{QStringLiteral("c@example.org")});
        QCOMPARE(m.getPriority(), 1);
        // 10:00 at +0100 is 09:00 UTC: the zone is applied.
        QCOMPARE(m.getDate(), QDateTime(QDate(2025, 7, 1), QTime(9, 0), Qt::UTC).toSecsSinceEpoch());

        JByteInputStream bare("Subject: s\n\nbody\n");
        QVERIFY(m.open(&bare));
        QCOMPARE(m.getPriority(), 3);
        QCOMPARE(m.getDate(), qint64(0));
        QVERIFY(m.getMessageId().isEmpty() && m.getTo().isEmpty());
        JByteInputStream badDate("Date: someday\n\nbody\n");
        QVERIFY(m.open(&badDate));
        QCOMPARE(m.getDate(), MailHeader::unreadableDate);
        JByteInputStream empty(QByteArray{});
        QVERIFY(!m.open(&empty));
        QVERIFY(!m.open(static_cast<JInputStream *>(nullptr)));
    }

    void headerOnlyAndStreamOwnership()
    {
        EmailMessage m;
        m.parseHeaderOnly(true);
        auto *stream = new JByteInputStream("Subject: only\nContent-Type: text/plain\n\nbody\n");
        QVERIFY(m.open(stream));
        QCOMPARE(m.getSubject(), QStringLiteral("only"));
        QVERIFY(m.text().isEmpty());
        QVERIFY(m.contentType().isEmpty());
        m.setDeleteStream(true); // the reader deletes it (ASan would see a leak or double free)

        EmailMessage file;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.eml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Subject: from a file\r\nContent-Type: text/plain\r\n\r\nline one\r\nline two\r\n");
        f.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        QVERIFY(file.open(path));
        QCOMPARE(file.getSubject(), QStringLiteral("from a file"));
        QCOMPARE(file.text(), QStringLiteral("line one\nline two"));
        QVERIFY(!file.open(dir.filePath(QStringLiteral("missing.eml"))));
        QVERIFY(file.getSubject().isEmpty());
    }

    // The classifier reads the chosen part's type: a multipart mail with a
    // text part gives its text as the note.
    void droppedMultipartMailGivesItsText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("with attachment.eml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(multipart("multipart/mixed",
                          {"Content-Type: text/plain\n\nPlease read.",
                           "Content-Type: application/pdf\nContent-Disposition: attachment; filename=a.pdf\n\nJVBE"},
                          "Subject: Quarterly report\n"));
        f.close();
        XAImportHelper helper(QStringLiteral("file://") + path, nullptr);
        QCOMPARE(helper.getSubject(), QStringLiteral("MAIL: Quarterly report"));
        QCOMPARE(helper.getBody(), QStringLiteral("Please read."));
        QVERIFY(helper.isLocalFile());
    }

    // A forwarded mail is read whole: the bodies of its own attachments
    // stay in its text.
    void forwardedMailKeepsItsAttachments()
    {
        const QByteArray mail = multipart(
            "multipart/mixed",
            {"Content-Type: message/rfc822\n\nSubject: inner\nContent-Type: multipart/mixed; boundary=\"C\"\n\n"
             "--C\nContent-Type: application/pdf\nContent-Disposition: attachment; filename=r.pdf\n\nJVBERi0xLjQK\n--C--"});
        const XAImportHelper::Mail parsed = XAImportHelper::parseMail(mail);
        QCOMPARE(parsed.contentType, QStringLiteral("message/rfc822"));
        QVERIFY2(parsed.text.contains(QLatin1String("JVBERi0xLjQK")), qPrintable(parsed.text));
    }

    // Multipart parts nested far deeper than the reader reads (found by
    // fuzzing: 20,000 levels in about a megabyte took gigabytes of memory
    // while the parts were split) are refused at once with the reason; a
    // text within the depth the reader reads is still found.
    void deeplyNestedParts_data()
    {
        QTest::addColumn<bool>("messages"); // forwarded mails in forwarded mails
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("text");   // empty: refused
        QTest::newRow("text at level 10") << false << 10 << "deep text";
        QTest::newRow("20,000 levels") << false << 20000 << "";
        QTest::newRow("20,000 forwarded mails") << true << 20000 << "";
    }

    void deeplyNestedParts()
    {
        QFETCH(bool, messages);
        QFETCH(int, levels);
        QFETCH(QString, text);
        QByteArray mail;
        if (messages) {
            QByteArray chain;
            for (int i = 0; i < levels; ++i)
                chain += "Subject: level " + QByteArray::number(i) + "\nContent-Type: message/rfc822\n\n";
            mail = "Subject: deep\nContent-Type: multipart/mixed; boundary=\"top\"\n\n"
                   "--top\nContent-Type: text/plain\n\nshallow text\n"
                   "--top\nContent-Type: message/rfc822\n\n"
                + chain + "Content-Type: text/plain\n\ndeep text\n--top--\n";
        } else {
            QByteArray chain;
            for (int i = 0; i < levels; ++i)
                chain += "--d" + QByteArray::number(i) + "x\nContent-Type: multipart/mixed; boundary=\"d"
                    + QByteArray::number(i + 1) + "x\"\n\n";
            chain += "--d" + QByteArray::number(levels) + "x\nContent-Type: text/plain\n\ndeep text\n";
            mail = "Subject: deep\nContent-Type: multipart/mixed; boundary=\"top\"\n\n"
                   "--top\nContent-Type: multipart/mixed; boundary=\"d0x\"\n\n"
                + chain + "--top\nContent-Type: text/plain\n\nshallow text\n--top--\n";
        }
        const XAImportHelper::Mail parsed = XAImportHelper::parseMail(mail);
        if (text.isEmpty()) {
            QVERIFY2(parsed.error.contains(QLatin1String("nest deeper than 64 levels")), qPrintable(parsed.error));
            QVERIFY(parsed.subject.isEmpty() && parsed.text.isEmpty());
            return;
        }
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QCOMPARE(parsed.subject, QStringLiteral("deep"));
        QCOMPARE(parsed.contentType, QStringLiteral("text/plain"));
        QCOMPARE(parsed.text, text);
    }

    // Wide and long mails: each is read within the limits of XAMailLimits or
    // refused at once with its reason, before KMime splits a part. The
    // texts read were read the same by Python's email module.
    void wideAndLongMails_data()
    {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("refusal"); // empty: read
        QTest::addColumn<QString>("text");

        const QString tooDeep = QStringLiteral("nest deeper than 64 levels");
        // Levels of multipart/mixed, each closed by its own boundary, the
        // text at the bottom: the mail is level 1, each multipart's part
        // one more, the text part the last.
        QTest::newRow("closed nesting, text at level 64") << closedNesting(62, "x") << QString() << "deep";
        QTest::newRow("closed nesting, text at level 65") << closedNesting(63, "x") << tooDeep << "";
        QTest::newRow("closed nesting, 1,000 levels") << closedNesting(1000, "x") << tooDeep << "";
        // Boundaries that begin with one another ("b1", "b10", "b100"):
        // 8,000 levels took 2.3 GB.
        QTest::newRow("closed nesting, boundaries sharing their start, 8,000 levels")
            << closedNesting(8000, "") << tooDeep << "";
        // A boundary parameter KMime reads in another form (RFC 2231): each
        // level counts.
        QByteArray encoded = "Subject: s\nContent-Type: multipart/mixed; boundary*=''e0\n\n";
        for (int i = 0; i < 100; ++i)
            encoded += "--e" + QByteArray::number(i) + "\nContent-Type: multipart/mixed; boundary*=''e"
                + QByteArray::number(i + 1) + "\n\n";
        QTest::newRow("encoded boundaries, 100 levels") << encoded << tooDeep << "";

        // Bytes counted once per level: 10 MB of text 60 levels deep.
        QByteArray big = closedNesting(58, "x");
        big.replace("\n\ndeep\n", "\n\n" + QByteArray(10 * 1024 * 1024, 'a') + "\ndeep\n");
        QTest::newRow("10 MB of text 60 levels deep") << big << QStringLiteral("too deeply for its size") << "";

        QTest::newRow("100 parameters") << parameters(100) << QString() << "body";
        QTest::newRow("101 parameters") << parameters(101) << QStringLiteral("more than 100 parameters") << "";
        QTest::newRow("a million parameters") << parameters(1000000) << QStringLiteral("more than 100 parameters")
                                              << "";
        QByteArray spread = "Subject: s\nContent-Type: multipart/mixed; boundary=q\n\n";
        for (int i = 0; i < 600; ++i)
            spread += "--q\nContent-Type: text/plain" + QByteArray(90, ';') + "\n\nx\n";
        QTest::newRow("90 parameters in each of 600 parts")
            << spread + "--q--\n" << QStringLiteral("more than 50000 parameters together") << "";

        QTest::newRow("10,000 parts") << flatParts(10000) << QString() << "p";
        QTest::newRow("10,001 parts") << flatParts(10001) << QStringLiteral("more than 10000 parts") << "";
        QByteArray blocks = "Subject: s\nContent-Type: text/plain\n\n";
        for (int i = 0; i < 10001; ++i)
            blocks += "begin 644 f" + QByteArray::number(i) + "\nM\nend\n";
        QTest::newRow("10,001 uuencoded blocks") << blocks << QStringLiteral("more than 10000 parts") << "";
    }

    void wideAndLongMails()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, refusal);
        QFETCH(QString, text);
        const XAImportHelper::Mail parsed = XAImportHelper::parseMail(mail);
        if (!refusal.isEmpty()) {
            QVERIFY2(parsed.error.startsWith(QLatin1String("The mail was not read. ")), qPrintable(parsed.error));
            QVERIFY2(parsed.error.contains(refusal), qPrintable(parsed.error));
            QVERIFY(parsed.subject.isEmpty() && parsed.text.isEmpty());
            return;
        }
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QCOMPARE(parsed.subject, QStringLiteral("s"));
        QCOMPARE(parsed.text, text);
    }

    // A dropped mail file past a limit still becomes a task, named after
    // the file, with the reason as its note.
    void droppedMailPastALimitSaysWhy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nested.eml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(closedNesting(100, "x"));
        f.close();
        XAImportHelper helper(QStringLiteral("file://") + path, nullptr);
        QCOMPARE(helper.getSubject(), QStringLiteral("MAIL: nested.eml"));
        QVERIFY2(helper.getBody().contains(QLatin1String("nest deeper than 64 levels")), qPrintable(helper.getBody()));
        QVERIFY(helper.isLocalFile());
    }

    // A drop carries its mails read ahead (on a worker): the classifier takes
    // the mail from there and does not read the file again.
    void droppedMailReadAhead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ahead.eml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Subject: in the file\nContent-Type: text/plain\n\nfile text\n");
        f.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.eml"))),
                      QUrl(QStringLiteral("https://example.org/a.eml"))});
        QCOMPARE(XAImportHelper::droppedMailFiles(&data), QStringList{path});
        XAImportHelper::ReadMails read = XAImportHelper::readMailFiles({path});
        QCOMPARE(read.value(path).subject, QStringLiteral("in the file"));
        read[path].subject = QStringLiteral("read ahead");
        XAImportHelper::attachReadMails(&data, read);
        QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        XAImportHelper helper(QStringLiteral("file://") + path, &event);
        QCOMPARE(helper.getSubject(), QStringLiteral("MAIL: read ahead"));
        QCOMPARE(helper.getBody(), QStringLiteral("file text"));
    }

    void uuencodedBlock()
    {
        const XAImportHelper::Mail mail = XAImportHelper::parseMail(
            "Subject: uu\nContent-Type: text/plain\n\nSee attached.\n\nbegin 644 notes.txt\n"
            "#86)C\n`\nend\n");
        QCOMPARE(mail.attachments, QStringList{QStringLiteral("notes.txt")});
        QCOMPARE(mail.contentType, QStringLiteral("text/plain"));
        QVERIFY2(!mail.text.contains(QStringLiteral("#86)C")), qPrintable(mail.text));
        QVERIFY2(mail.text.startsWith(QStringLiteral("See attached.")), qPrintable(mail.text));
        // A line that only starts like a uuencode header stays text.
        QCOMPARE(XAImportHelper::parseMail("Subject: b\nContent-Type: text/plain\n\nbegin the meeting at ten\n").text,
                 QStringLiteral("begin the meeting at ten"));
    }

    void samples_data();
    void samples();
};

void TestMailReader::samples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("textStart");
    QTest::addColumn<QStringList>("attachments");
    // Subject, the chosen part's type, the start of its text (empty: none)
    // and the attachment names: quoted-printable and Base64, nested
    // multiparts, encoded subjects in several charsets, no Content-Type,
    // uuencode, broken and empty parts.
    QTest::newRow("mailparser_base64encodedroot.eml") << "mailparser_base64encodedroot.eml" << QString() << "image/png" << QString::fromUtf8("") << QStringList{};
    QTest::newRow("mailparser_decoderended.eml") << "mailparser_decoderended.eml" << QString::fromUtf8("Fwd: fotos") << "text/html" << QString::fromUtf8("<span>html sectionÜ</span>\n") << QStringList{};
    QTest::newRow("mailparser_delivery-status.eml") << "mailparser_delivery-status.eml" << QString::fromUtf8("Delivery Status Notification (Failure)") << "text/plain" << QString::fromUtf8("An error occurred while trying") << QStringList{};
    QTest::newRow("mailparser_mixed.eml") << "mailparser_mixed.eml" << QString() << "text/html" << QString::fromUtf8("<HTML><HEAD>\n</HEAD><BODY> \n\n<") << QStringList{};
    QTest::newRow("mailparser_nested.eml") << "mailparser_nested.eml" << QString() << "text/html" << QString::fromUtf8("<p>Dear Sir</p>\n<p>Good evenin") << QStringList{};
    QTest::newRow("mikelmail_attachment_message_rfc822.eml") << "mikelmail_attachment_message_rfc822.eml" << QString::fromUtf8("testing") << "text/plain" << QString::fromUtf8("This is the first part.") << QStringList{};
    QTest::newRow("mikelmail_attachment_nonascii_filename.eml") << "mikelmail_attachment_nonascii_filename.eml" << QString::fromUtf8("testing") << "text/plain" << QString::fromUtf8("This is the first part.") << QStringList{"ciële.txt"};
    QTest::newRow("mikelmail_attachment_with_encoded_name.eml") << "mikelmail_attachment_with_encoded_name.eml" << QString::fromUtf8("Fwd: Signed email causes file attachments") << "text/plain" << QString::fromUtf8("We should not include these fi") << QStringList{"01 Quien Te Dij�at. Pitbull.mp3"};
    QTest::newRow("mikelmail_basic_email.eml") << "mikelmail_basic_email.eml" << QString::fromUtf8("Testing 123") << "text/plain" << QString::fromUtf8("Plain email.\n\nHope it works we") << QStringList{};
    QTest::newRow("mikelmail_japanese_iso_2022.eml") << "mikelmail_japanese_iso_2022.eml" << QString::fromUtf8("まみむめも") << "text/plain" << QString::fromUtf8("すみません。\n") << QStringList{};
    QTest::newRow("mikelmail_raw_email_with_nested_attachment.eml") << "mikelmail_raw_email_with_nested_attachment.eml" << QString::fromUtf8("Testing attachments") << "text/plain" << QString::fromUtf8("Here is a test of an attachmen") << QStringList{"truncated.png", "smime.p7s"};
    QTest::newRow("mikelmail_utf8_headers.eml") << "mikelmail_utf8_headers.eml" << QString::fromUtf8("Säying Hello") << "" << QString::fromUtf8("body") << QStringList{};
    QTest::newRow("msg_01.eml") << "msg_01.eml" << QString::fromUtf8("This is a test message") << "text/plain" << QString::fromUtf8("\n\nHi,\n\nDo you like this messag") << QStringList{};
    QTest::newRow("msg_02.eml") << "msg_02.eml" << QString::fromUtf8("Ppp digest, Vol 1 #2 - 5 msgs") << "text/plain" << QString::fromUtf8("Send Ppp mailing list submissi") << QStringList{};
    QTest::newRow("msg_04.eml") << "msg_04.eml" << QString::fromUtf8("a simple multipart") << "multipart/mixed" << QString::fromUtf8("") << QStringList{"msg.txt", "msg.txt"};
    QTest::newRow("msg_06.eml") << "msg_06.eml" << QString::fromUtf8("forwarded message from Barry A. Warsaw") << "message/rfc822" << QString::fromUtf8("MIME-Version: 1.0\nContent-Type") << QStringList{};
    QTest::newRow("msg_07.eml") << "msg_07.eml" << QString::fromUtf8("Here is your dingus fish") << "text/plain" << QString::fromUtf8("Hi there,\n\nThis is the dingus ") << QStringList{"dingusfish.gif"};
    QTest::newRow("msg_10.eml") << "msg_10.eml" << QString::fromUtf8("Lyrics") << "text/html" << QString::fromUtf8("¡This is a Quoted Printable en") << QStringList{};
    QTest::newRow("msg_12.eml") << "msg_12.eml" << QString::fromUtf8("Lyrics") << "text/html" << QString::fromUtf8("") << QStringList{};
    QTest::newRow("msg_15.eml") << "msg_15.eml" << QString::fromUtf8("XX") << "text/html" << QString::fromUtf8("<HTML>\n<HEAD>\n<TITLE>Some remo") << QStringList{};
    QTest::newRow("msg_16.eml") << "msg_16.eml" << QString::fromUtf8("Delivery Notification: Delivery has failed") << "text/plain" << QString::fromUtf8("This report relates to a messa") << QStringList{};
    QTest::newRow("msg_32.eml") << "msg_32.eml" << QString::fromUtf8("Re: Limiting Perl CPU Utilization...") << "text/plain" << QString::fromUtf8("Some message.") << QStringList{};
    QTest::newRow("msg_38.eml") << "msg_38.eml" << QString() << "text/plain" << QString::fromUtf8("\n\nUnlike the test test_nested-") << QStringList{};
    QTest::newRow("msg_45.eml") << "msg_45.eml" << QString::fromUtf8("test") << "text/plain" << QString::fromUtf8("This is the signed contents.") << QStringList{"signature.asc"};
    QTest::newRow("phpmimemailparser_issue116.eml") << "phpmimemailparser_issue116.eml" << QString::fromUtf8("ЖД№41 от 28.09.2016") << "text/html" << QString::fromUtf8("<html>\n<head>\n</head>\n<body la") << QStringList{};
    QTest::newRow("phpmimemailparser_m0001.eml") << "phpmimemailparser_m0001.eml" << QString::fromUtf8("Mail avec fichier attaché de 1ko") << "text/html" << QString::fromUtf8("<div dir=\"ltr\"><br></div>") << QStringList{"attach01"};
    QTest::newRow("phpmimemailparser_m0022.eml") << "phpmimemailparser_m0022.eml" << QString::fromUtf8("[PRJ-OTH] asdf  árvíztűrő tükörfúrógép") << "text/plain" << QString::fromUtf8("This email will not be capture") << QStringList{};
    QTest::newRow("phpmimemailparser_m0028.eml") << "phpmimemailparser_m0028.eml" << QString::fromUtf8("Email with 10 attachments and only plain text content part") << "text/plain" << QString::fromUtf8("This is the plain text content") << QStringList{"789AA8B6-3C8F-4E16-9E55-3CD173C3AE3A.txt", "FC034994-58D9-480F-A28C-3B44C588C44F.txt", "608B96ED-C0D6-4A03-B24E-E082FC507B88.txt", "BDF0169F-8921-4E70-9241-0692C116EEC4.txt", "7ADBF758-DC3B-4413-B0A2-82250147666C.txt", "8343AC09-0026-4ECB-A81C-70E01705D52E.txt", "6A347E5E-9F48-46B9-B7A8-1A5062553F86.txt", "1B2491C4-4FAF-4E47-9B6C-43E47F9594F3.txt", "4BA92D8A-75A6-41A4-9A90-82AC9324077E.txt", "63C34BC2-FBC9-4C47-88C7-78127DE61343.txt"};
    QTest::newRow("phpmimemailparser_uuencode.eml") << "phpmimemailparser_uuencode.eml" << QString() << "text/plain" << QString::fromUtf8("foobar") << QStringList{"wikipedia-url.txt"};
}

void TestMailReader::samples()
{
    QUENMARK_REQUIRE_SAMPLES();
    QFETCH(QString, file);
    QFETCH(QString, subject);
    QFETCH(QString, contentType);
    QFETCH(QString, textStart);
    QFETCH(QStringList, attachments);
    const QByteArray bytes = Samples::read(QStringLiteral("mail/") + file);
    QVERIFY2(!bytes.isEmpty(), qPrintable(file));
    const XAImportHelper::Mail mail = XAImportHelper::parseMail(bytes);
    QCOMPARE(mail.subject, subject);
    QCOMPARE(mail.contentType, contentType);
    if (textStart.isEmpty())
        QVERIFY2(mail.text.isEmpty(), qPrintable(mail.text.left(80)));
    else
        QVERIFY2(mail.text.startsWith(textStart), qPrintable(mail.text.left(80)));
    QCOMPARE(mail.attachments, attachments);
}

QUENMARK_TEST_MAIN(TestMailReader)
#include "tst_mailreader.moc"

// Dropped mails: the header fields, the chosen text part and its type, the
// attachment names, over synthetic mails (the rules and the mends) and the
// real mails of the shared samples.
#include "TestEnvironment.h"

#include "core/XAReaderModule.h"
#include "exchange/EmailMessage.h"
#include "exchange/JByteInputStream.h"
#include "exchange/XAImportHelper.h"
#include "exchange/XAMailLimits.h"
#include "exchange/XAMailReader.h"

#include <QDateTime>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>
#include <QTest>

#include "SampleReadings.h"
#include "Samples.h"

namespace {
// Levels of multipart/mixed, each closed by its own boundary ("b<level>"
// and the suffix), a text part "deep" at the bottom.
QByteArray closedNesting(int levels, const QByteArray &suffix)
{
    // The opening lines are appended, so they run from the outermost level inwards. With levels 2
    // and suffix "x" they are --b0x announcing b1x, then --b1x announcing b2x.
    QByteArray open;
    QByteArray close;
    for (int i = 0; i < levels; ++i) {
        open += "--b" + QByteArray::number(i) + suffix + "\nContent-Type: multipart/mixed; boundary=b"
            + QByteArray::number(i + 1) + suffix + "\n\n";
        // Prepending puts the deepest close first: for two levels --b1x-- comes before --b0x--.
        // Appending would end the outer part before the ones inside it.
        close.prepend("--b" + QByteArray::number(i) + suffix + "--\n");
    }
    // The last boundary announced, b<levels>, belongs to one more multipart, which holds the text.
    // The mail thus has levels + 1 multiparts, and the text lies at level levels + 2 when the mail
    // itself is level 1.
    const QByteArray inner = "--b" + QByteArray::number(levels) + suffix + "\nContent-Type: text/plain\n\ndeep\n--b"
        + QByteArray::number(levels) + suffix + "--\n";
    // The result starts with the line "Subject: s\n". One of the tests cuts exactly that line off
    // to use the rest as a part, so a change to it has to be made there too.
    return "Subject: s\nContent-Type: multipart/mixed; boundary=b0" + suffix + "\n\n" + open + inner + close;
}

// Digests in digests: each digest's one part has no Content-Type (a mail,
// RFC 2046) and encloses the next digest; a text part "deep" at the bottom.
QByteArray digestChain(int levels)
{
    // Boundaries run from g0x to g<levels - 1>x. The "x" after the number keeps one boundary from
    // being the start of another, as g1 would be of g10.
    QByteArray out = "Subject: s\nContent-Type: multipart/digest; boundary=g0x\n\n";
    for (int i = 0; i < levels; ++i) {
        // The empty line right after the boundary is an empty part head, which makes the part a
        // mail by the digest rule. The lines that follow are that mail's own header, not the
        // part's.
        out += "--g" + QByteArray::number(i) + "x\n\n";
        // The innermost digest announces no further boundary. The mail in it gets the text/plain
        // header written after the loop instead.
        if (i + 1 < levels)
            out += "Content-Type: multipart/digest; boundary=g" + QByteArray::number(i + 1) + "x\n\n";
    }
    out += "Content-Type: text/plain\n\ndeep\n";
    // Counting down closes the innermost digest first, since the lines are appended here.
    for (int i = levels - 1; i >= 0; --i)
        out += "--g" + QByteArray::number(i) + "x--\n";
    return out;
}

// The process's peak resident memory in KiB (VmHWM), -1 when unknown.
qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Without a readable /proc the answer is -1, which the caller takes as a reason to skip its
    // measurement.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The file is read in one go because entries under /proc report a size of 0, which makes a
    // loop over atEnd() stop too early.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The label "VmHWM:" is 6 characters long, so mid(6) leaves the blanks, the number and the
        // unit. Trimming and splitting at a blank then leaves the number alone.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A single text part whose Content-Type field has count parameters.
QByteArray parameters(int count)
{
    // With count 2 the field reads "text/plain; p0=v; p1=v". The names differ, so no parameter
    // repeats another.
    QByteArray out = "Subject: s\nContent-Type: text/plain";
    // Even the longest parameter of the million-parameter mail, "; p999999=v", takes 11 bytes, so
    // 12 bytes each is enough to keep the loop from growing the array again and again.
    out.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        out += "; p" + QByteArray::number(i) + "=v";
    return out + "\n\nbody\n";
}

// A multipart/mixed mail of count text parts, the first reading "p".
QByteArray flatParts(int count)
{
    // The parts lie side by side under one boundary, so this mail grows in width while its depth
    // stays at two levels.
    QByteArray out = "Subject: s\nContent-Type: multipart/mixed; boundary=zz\n\n";
    for (int i = 0; i < count; ++i)
        out += "--zz\nContent-Type: text/plain\n\np\n";
    return out + "--zz--\n";
}

// A multipart mail from parts of "header\n\nbody" text, with boundary B.
QByteArray multipart(const QByteArray &type, const QList<QByteArray> &parts, const QByteArray &head = "Subject: m\n")
{
    // The type field is put straight behind head, so head has to end with a line end and must not
    // contain an empty line, or the field would fall into the body. The "preamble" line lies
    // before the first boundary and must not show up in any text read.
    QByteArray out = head + "Content-Type: " + type + "; boundary=\"B\"\n\npreamble\n";
    // The line end added after each part belongs to the boundary that follows, so a part's body
    // ends without one. A part that starts with "\n" has an empty head, which the digest rows rely
    // on.
    for (const QByteArray &p : parts)
        out += "--B\n" + p + "\n";
    return out + "--B--\n";
}
} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once for each row
// of its table. Most mails are written out as bytes and go through XAImportHelper::parseMail;
// other tests take the same reading in at EmailMessage::open, at the drop classifier built on a
// file address, or at XAMailReader itself, past the limits check. The refusal tests expect an
// error and nothing read, not a partial mail. QFETCH finds columns by name and type, so a column
// and its fetch have to change together.
class TestMailReader : public QObject
{
    Q_OBJECT
private slots:
    void choice_data()
    {
        // The column names are the ones choice() fetches. The text is the chosen part as decoded,
        // with HTML left as markup, and the attachments are compared in order.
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
        // The HTML alternative that was not chosen is another form of the same text, so it must
        // not appear among the attachments either.
        QTest::newRow("plain alternative is the text, HTML beside it")
            << multipart("multipart/alternative",
                         {"Content-Type: text/plain\n\nplain", "Content-Type: text/html\n\n<p>html</p>"})
            << "text/plain" << "plain" << QStringList();
        // The plain part holds nothing but a line end, which counts as no text. The type reported
        // changes along with the text, so a caller knows it now holds markup.
        QTest::newRow("an empty plain alternative gives way to HTML with text")
            << multipart("multipart/alternative",
                         {"Content-Type: text/plain\n\n\n", "Content-Type: text/html\n\n<p>html</p>"})
            << "text/html" << "<p>html</p>" << QStringList();
        // The text lies two multiparts down and is quoted-printable: =C3=B6 gives the two UTF-8
        // bytes of one letter although no charset is declared.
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
        // One counter runs over all the unnamed parts, whatever their type, so the enclosed mail
        // is 3.msg and not 1.msg. The ending comes from the part's type.
        QTest::newRow("unnamed inline images are counted")
            << multipart("multipart/related",
                         {"Content-Type: text/plain\n\nhi",
                          "Content-Type: image/png\nContent-Disposition: inline\n\nAAAA",
                          "Content-Type: image/png\nContent-Disposition: inline\n\nAAAA",
                          "Content-Type: message/rfc822\nContent-Disposition: attachment\n\nSubject: inner\n\nx"})
            << "text/plain" << "hi" << QStringList{"1.png", "2.png", "3.msg"};
        // With no text part to choose, the type falls back to the one in the mail's own header and
        // the text stays empty. The attachment is still listed.
        QTest::newRow("no text part: the mail's own type")
            << multipart("multipart/mixed", {"Content-Type: application/zip\nContent-Disposition: attachment; "
                                             "filename=a.zip\n\nUEsD"})
            << "multipart/mixed" << "" << QStringList{"a.zip"};
        // The expected type is in lower case, so the reported value is normalised as well as
        // compared without case. The base64 is undone first, and the four bytes it gives are then
        // read in the declared charset.
        QTest::newRow("type written in capitals is compared without case")
            << QByteArray("Subject: c\nContent-Type: TEXT/PLAIN; charset=iso-8859-1\n"
                          "Content-Transfer-Encoding: base64\n\n")
                   + QByteArray("Gr\xfc\xdf").toBase64() + "\n"
            << "text/plain" << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f") << QStringList();
        // The body is read as plain text, yet the type stays empty rather than being filled in. A
        // caller can thus tell a missing type from a declared text/plain.
        QTest::newRow("no Content-Type: empty type")
            << QByteArray("Subject: x\n\nbody\n") << "" << "body" << QStringList();
        QTest::newRow("single HTML part")
            << QByteArray("Subject: h\nContent-Type: text/html\n\n<i>a</i>\n") << "text/html" << "<i>a</i>" << QStringList();
        // Attachment bodies are left out before the parts are split; the
        // parts around them, nested ones too, read as before.
        QByteArray data = QByteArray(300000, 'x').toBase64();
        // A line end goes in after every 76 characters. The step is 78 because each insertion
        // moves the rest by 2: the first goes in at 76, the next line starts at 78, and its end is
        // at 78 + 76 = 154.
        for (int i = 76; i < data.size(); i += 78)
            data.insert(i, "\r\n");
        QTest::newRow("text after a large attachment, CR LF line ends")
            << QByteArray("Subject: big\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                          "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
                          "Content-Disposition: attachment; filename=\"data.bin\"\r\n\r\n")
                   + data + "\r\n--B\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nAfter the data.\r\n--B--\r\n"
            << "text/plain" << "After the data." << QStringList{"data.bin"};
        // Names are listed in the order of the parts in the mail, not by depth: a.png in the inner
        // multipart comes before b.pdf in the outer one.
        QTest::newRow("attachments in nested parts")
            << QByteArray("Subject: n\nContent-Type: multipart/mixed; boundary=outer\n\n--outer\n"
                          "Content-Type: multipart/related; boundary=inner\n\n--inner\nContent-Type: text/html\n\n"
                          "<p>x</p>\n--inner\nContent-Type: image/png\nContent-Disposition: inline; filename=a.png\n"
                          "Content-Transfer-Encoding: base64\n\niVBORw0KGgo=\n--inner--\n--outer\n"
                          "Content-Type: application/pdf\nContent-Disposition: attachment; filename=b.pdf\n\n"
                          "%PDF-1.4\n--outer--\n")
            << "text/html" << "<p>x</p>" << QStringList{"a.png", "b.pdf"};
        // The line --Bx begins with the delimiter --B but is longer, so it is still attachment
        // data. If a test on the start alone ended the part there, the parts after it would be
        // split wrongly.
        QTest::newRow("an attachment line that starts like the boundary")
            << multipart("multipart/mixed",
                         {"Content-Type: application/octet-stream\nContent-Disposition: attachment; filename=a.bin\n\n"
                          "--Bx\nrest",
                          "Content-Type: text/plain\n\nthe text"})
            << "text/plain" << "the text" << QStringList{"a.bin"};
        // The body of a single-part mail is the mail itself, so it is not listed as an attachment
        // even though it is no text.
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
        // Every row here is a text/plain mail, so charsets() checks the type against a constant
        // instead of a column.
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        // The bytes 0x80, 0x93, 0x94 and 0x96 are the euro sign, the two quotes and the dash in
        // Windows-1252, but control characters in ISO-8859-1. 0xE9 is the same accented letter in
        // both.
        const QByteArray cp1252Body = "Price \x80 5, \x93quoted\x94 \x96 caf\xe9";
        const QString cp1252Text = QString::fromUtf8("Price \xe2\x82\xac 5, \xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x80\x93 caf\xc3\xa9");
        // The charset goes into the header as given, so a row can pass it with quotes around it.
        // The subject is raw bytes too, which the header rows below use.
        const auto mail = [](const QByteArray &charset, const QByteArray &cte, const QByteArray &body,
                             const QByteArray &subject = "plain") {
            return "Subject: " + subject + "\nContent-Type: text/plain; charset=" + charset
                   + "\nContent-Transfer-Encoding: " + cte + "\n\n" + body + "\n";
        };
        QTest::newRow("ISO-8859-1 holding Windows-1252, 8bit")
            << mail("iso-8859-1", "8bit", cp1252Body) << "plain" << cp1252Text;
        // The alias comes in quotes and in mixed case, and has to lead to the same mend as
        // iso-8859-1. Quoted-printable is undone before the bytes are looked at.
        QTest::newRow("latin1 alias, quoted-printable")
            << mail("\"Latin1\"", "quoted-printable", "Price =80 5, =93quoted=94 =96 caf=E9") << "plain" << cp1252Text;
        QTest::newRow("declared Windows-1252") << mail("windows-1252", "8bit", cp1252Body) << "plain" << cp1252Text;
        // US-ASCII has no bytes above 0x7F, so the declaration cannot hold. A lone 0x80 after a
        // blank is not valid UTF-8 either, which leaves Windows-1252.
        QTest::newRow("US-ASCII holding Windows-1252") << mail("us-ascii", "8bit", cp1252Body) << "plain" << cp1252Text;
        // Same declaration as the row before, but these bytes are valid UTF-8 and so are read as
        // UTF-8. The two rows together fix the order: UTF-8 is tried first, then Windows-1252.
        QTest::newRow("US-ASCII holding UTF-8")
            << mail("us-ascii", "8bit", "caf\xc3\xa9 \xe2\x82\xac") << "plain" << QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac");
        QTest::newRow("unknown charset holding UTF-8")
            << mail("x-unknown", "8bit", "caf\xc3\xa9") << "plain" << QString::fromUtf8("caf\xc3\xa9");
        // A single 0xE9 at the end is not valid UTF-8, so the reading falls back to the 8-bit
        // charset where the row before stayed with UTF-8.
        QTest::newRow("unknown charset holding Latin-1")
            << mail("x-unknown", "8bit", "caf\xe9") << "plain" << QString::fromUtf8("caf\xc3\xa9");
        // 0xE9 is also the first byte of a three-byte UTF-8 sequence. Here the text ends right
        // after it, and such a cut-off sequence has to count as invalid, or the letter would be
        // lost.
        QTest::newRow("no charset, Latin-1 ending in an accent")
            << QByteArray("Subject: plain\nContent-Type: text/plain\n\nMerci, Ren\xe9\n") << "plain"
            << QString::fromUtf8("Merci, Ren\xc3\xa9");
        // 0xA4 is the euro sign in ISO-8859-15 but the general currency sign in Latin-1 and
        // Windows-1252. The mend for Latin-1 must therefore not spread to its relatives.
        QTest::newRow("ISO-8859-15 keeps its own euro sign")
            << mail("iso-8859-15", "8bit", "\xa4 caf\xe9") << "plain" << QString::fromUtf8("\xe2\x82\xac caf\xc3\xa9");
        // In UTF-7 the run +Jjo- is base64 for U+263A, and its closing dash is swallowed. The dash
        // before the run and the one after it are text. All the bytes are ASCII, so only the
        // declaration tells that they need decoding.
        QTest::newRow("UTF-7") << mail("utf-7", "7bit", "Hi Mom -+Jjo--!") << "plain"
                               << QString::fromUtf8("Hi Mom -\xe2\x98\xba-!");
        // The lead bytes 0x93 and 0x96 are a quote and a dash in Windows-1252, and 0x7B is an
        // ASCII brace. A declared charset that the codec knows has to win over the mend, or two
        // characters would come out as four.
        QTest::newRow("Shift_JIS") << mail("shift_jis", "8bit", "\x93\xfa\x96\x7b") << "plain"
                                   << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac");
        // Header fields written with raw 8-bit bytes, in the text's charset.
        QTest::newRow("raw Latin-1 subject, Latin-1 text")
            << mail("iso-8859-1", "8bit", "caf\xe9", "Gr\xfc\xdf" "e \x80") << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac")
            << QString::fromUtf8("caf\xc3\xa9");
        // The text's charset is UTF-8, but the subject's bytes are not valid in it, so the subject
        // falls back to the 8-bit reading. The literal is split before the "e" because a hex
        // escape would take that letter as another digit.
        QTest::newRow("raw Latin-1 subject, UTF-8 text")
            << mail("utf-8", "8bit", "x", "Gr\xfc\xdf" "e") << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e") << "x";
        // The raw bytes are read in the text's charset and the encoded word in its own. The blank
        // between them stays, since only a blank between two encoded words is dropped.
        QTest::newRow("raw Shift_JIS subject with an encoded word")
            << mail("shift_jis", "8bit", "x", "\x93\xfa\x96\x7b =?utf-8?q?=E2=82=AC?=")
            << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac \xe2\x82\xac") << "x";
        // Raw bytes that are valid UTF-8 are read as UTF-8 even when the text declares Latin-1.
        // Going by the text's charset first would give two wrong characters for each accented one.
        QTest::newRow("raw UTF-8 subject") << mail("iso-8859-1", "8bit", "x", "Gr\xc3\xbc\xc3\x9f" "e")
                                           << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e") << "x";
        // The mend for Latin-1 also holds inside an encoded word: =80 gives the euro sign, =93 and
        // =94 the quotes. The text's own charset, UTF-8 here, plays no part in it.
        QTest::newRow("encoded subject word in Latin-1 holding Windows-1252")
            << mail("utf-8", "8bit", "x", "=?iso-8859-1?Q?Offer_=80_5_=93final=94?=") << QString::fromUtf8("Offer \xe2\x82\xac 5 \xe2\x80\x9c" "final\xe2\x80\x9d")
            << "x";
    }

    void charsets()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, subject);
        QFETCH(QString, text);
        // Subject and text come from one call, so a row also shows that reading the one does not
        // disturb the charset used for the other.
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
        // Only the line end is removed in unfolding. The blank that starts the second line stays,
        // or the result would be "HelloWorld".
        QTest::newRow("unfolding keeps the blank")
            << QByteArray("Subject: Hello\r\n World\r\n\r\nx") << "Hello World";
        // The blank in the result comes from the underscore that starts the second word, not from
        // the one between the two words.
        QTest::newRow("encoded words, each its own charset, blank between them dropped")
            << QByteArray("Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?= =?iso-8859-1?q?_aus_K=F6ln?=\n\nx")
            << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln");
        QTest::newRow("Q word: underscores are blanks, lower-case hex")
            << QByteArray("Subject: =?UTF-8?Q?a_b=c3=a4?=\n\nx") << QString::fromUtf8("a b\xc3\xa4");
        // The encoding "x" is neither Q nor B, so the word cannot be decoded. It is kept as
        // written instead of being dropped.
        QTest::newRow("malformed word stays literal")
            << QByteArray("Subject: =?utf-8?x?abc?= end\n\nx") << "=?utf-8?x?abc?= end";
        // "Subject: x" stands after the empty line that ends the header, so it is body text. A
        // reader that looked for the field in the whole mail would give "x" here.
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
        // The From name holds a comma inside quotes, which must not split the address.
        JByteInputStream stream("Message-Id: <abc@host>\nFrom: \"Ann, B.\" <ann@example.org>\n"
                                "To: a@example.org, \"Bo\" <bo@example.org>\nCc: c@example.org\n"
                                "X-Priority: 1 (Highest)\nDate: Tue, 1 Jul 2025 10:00:00 +0100\n\nbody\n");
        EmailMessage m;
        QVERIFY(m.open(&stream));
        // The angle brackets around the id are stripped.
        QCOMPARE(m.getMessageId(), QStringLiteral("abc@host"));
        QVERIFY2(m.getFrom().contains(QStringLiteral("ann@example.org")), qPrintable(m.getFrom()));
        QCOMPARE(m.getTo().size(), 2);
        QVERIFY(m.getTo().at(1).contains(QStringLiteral("bo@example.org")));
        QCOMPARE(m.getCc(), QStringList{QStringLiteral("c@example.org")});
        // Only the leading number counts; the comment in brackets after it is passed over.
        QCOMPARE(m.getPriority(), 1);
        // 10:00 at +0100 is 09:00 UTC: the zone is applied.
        QCOMPARE(m.getDate(), QDateTime(QDate(2025, 7, 1), QTime(9, 0), Qt::UTC).toSecsSinceEpoch());

        JByteInputStream bare("Subject: s\n\nbody\n");
        // The same object is opened again, so this also checks that nothing of the first mail is
        // left. Fields that are missing give their defaults: priority 3, date 0, and an empty id
        // and address list.
        QVERIFY(m.open(&bare));
        QCOMPARE(m.getPriority(), 3);
        QCOMPARE(m.getDate(), qint64(0));
        QVERIFY(m.getMessageId().isEmpty() && m.getTo().isEmpty());
        JByteInputStream badDate("Date: someday\n\nbody\n");
        QVERIFY(m.open(&badDate));
        // A date that is there but cannot be read gives its own marker, where a mail without the
        // field gives 0.
        QCOMPARE(m.getDate(), MailHeader::unreadableDate);
        // A stream without any bytes and a null stream both make open() fail rather than give an
        // empty mail. The cast picks the overload that takes a stream, since open() also takes a
        // path.
        JByteInputStream empty(QByteArray{});
        QVERIFY(!m.open(&empty));
        QVERIFY(!m.open(static_cast<JInputStream *>(nullptr)));
    }

    void headerOnlyAndStreamOwnership()
    {
        EmailMessage m;
        // This has to be set before open(), which does the reading. The mail below has a text and
        // a type, so their being empty shows that the reader stopped at the header.
        m.parseHeaderOnly(true);
        // On the heap because the reader is told below to take it over. The other tests pass
        // streams on the stack and leave that setting alone.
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
        // The file is written with CR LF, and the text read has plain LF between its lines and
        // none at its end.
        f.write("Subject: from a file\r\nContent-Type: text/plain\r\n\r\nline one\r\nline two\r\n");
        f.close();
        // Read permission is all that is left, so opening the mail must not ask for write access.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        QVERIFY(file.open(path));
        QCOMPARE(file.getSubject(), QStringLiteral("from a file"));
        QCOMPARE(file.text(), QStringLiteral("line one\nline two"));
        QVERIFY(!file.open(dir.filePath(QStringLiteral("missing.eml"))));
        // A failed open must not leave the earlier mail's fields behind, or a caller could show
        // the wrong subject.
        QVERIFY(file.getSubject().isEmpty());
    }

    // The classifier reads the chosen part's type: a multipart mail with a
    // text part gives its text as the note.
    void droppedMultipartMailGivesItsText()
    {
        QTemporaryDir dir;
        // The file name has a blank in it, and the address below is built by plain joining,
        // without percent encoding. The helper has to find the file from that form as well.
        const QString path = dir.filePath(QStringLiteral("with attachment.eml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(multipart("multipart/mixed",
                          {"Content-Type: text/plain\n\nPlease read.",
                           "Content-Type: application/pdf\nContent-Disposition: attachment; filename=a.pdf\n\nJVBE"},
                          "Subject: Quarterly report\n"));
        f.close();
        // With no drop event there are no mails read ahead, so the helper reads the file itself.
        XAImportHelper helper(QStringLiteral("file://") + path, nullptr);
        QCOMPARE(helper.getSubject(), QStringLiteral("MAIL: Quarterly report"));
        QCOMPARE(helper.getBody(), QStringLiteral("Please read."));
        QVERIFY(helper.isLocalFile());
    }

    // What a dropped mail gives as the task's name and note, for each kind
    // of mail that gave none: the subject, the note (the plain text, else
    // the HTML's text), the attachment names. Read by the drop's classifier
    // from a mail file, and by the parse core from the bytes.
    void droppedMailNotes_data()
    {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("attachments");
        // The title, style and script must leave no trace in the note, and neither must the image
        // or the link's address. The &nbsp; becomes an ordinary blank and the second paragraph
        // starts a new line, which gives "Dear Ann,\nsee the plan".
        const QByteArray html = "<html><head><title>Title</title><style>p { color: red }</style></head><body>"
                                "<p>Dear&nbsp;Ann,</p><p>see <a href=\"https://example.org/plan\">the plan</a>"
                                "<img src=\"cid:logo\"></p><script>alert(1)</script></body></html>";
        QTest::newRow("alternative: the plain part")
            << multipart("multipart/alternative",
                         {"Content-Type: text/plain; charset=utf-8\n\nDear Ann, see the plan.",
                          "Content-Type: text/html; charset=utf-8\n\n" + html},
                         "Subject: Plan\n")
            << "Plan" << "Dear Ann, see the plan." << QStringList();
        QTest::newRow("HTML alone")
            << QByteArray("Subject: Plan\nContent-Type: text/html; charset=utf-8\n\n" + html + "\n") << "Plan"
            << "Dear Ann,\nsee the plan" << QStringList();
        // The image is listed as an attachment although the HTML refers to it through its
        // Content-ID. The HTML lies one multipart deeper than the image.
        QTest::newRow("HTML alone in an alternative, beside an inline image")
            << QByteArray("Subject: Plan\nContent-Type: multipart/related; boundary=R\n\n--R\n"
                          "Content-Type: multipart/alternative; boundary=A\n\n--A\nContent-Type: text/html\n\n")
                   + html + "\n--A--\n--R\nContent-Type: image/png; name=logo.png\nContent-ID: <logo>\n"
                            "Content-Disposition: inline; filename=logo.png\nContent-Transfer-Encoding: base64\n\n"
                            "iVBORw0KGgo=\n--R--\n"
            << "Plan" << "Dear Ann,\nsee the plan" << QStringList{"logo.png"};
        QTest::newRow("no Content-Type: plain text in UTF-8")
            << QByteArray("Subject: Greeting\n\nGr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln\n") << "Greeting"
            << QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln") << QStringList();
        QTest::newRow("no Content-Type: plain text, US-ASCII")
            << QByteArray("Subject: Greeting\n\nHello,\nworld\n") << "Greeting" << "Hello,\nworld" << QStringList();
        // The part has a head, but no type in it. It is read as text because the enclosing
        // multipart is not a digest; in a digest the same part would be a mail.
        QTest::newRow("a part without Content-Type is plain text")
            << multipart("multipart/mixed",
                         {"Content-Disposition: inline\n\nfrom the part",
                          "Content-Type: application/pdf\nContent-Disposition: attachment; filename=a.pdf\n\nJVBE"},
                         "Subject: Parts\n")
            << "Parts" << "from the part" << QStringList{"a.pdf"};
        // The signature part has no Content-Disposition, so its name comes from the name parameter
        // of its type. The extra empty line before the boundary does not reach the note.
        QTest::newRow("signed (PGP/MIME): the signed part, the signature a name")
            << QByteArray("Subject: Signed\r\nMIME-Version: 1.0\r\nContent-Type: multipart/signed; micalg=pgp-sha256;\r\n"
                          " protocol=\"application/pgp-signature\"; boundary=\"sig\"\r\n\r\n"
                          "This is an OpenPGP/MIME signed message (RFC 4880 and 3156)\r\n--sig\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                          "Hello signed w=C3=B6rld\r\n\r\n--sig\r\nContent-Type: application/pgp-signature; "
                          "name=\"signature.asc\"\r\n\r\n-----BEGIN PGP SIGNATURE-----\r\nabc\r\n"
                          "-----END PGP SIGNATURE-----\r\n\r\n--sig--\r\n")
            << "Signed" << QString::fromUtf8("Hello signed w\xc3\xb6rld") << QStringList{"signature.asc"};
        // The boundary itself starts with four dashes, so its delimiter line has six: "--" and
        // "----S". The text is found inside the alternative, one level below the signed multipart.
        QTest::newRow("signed (S/MIME) over an alternative")
            << QByteArray("Subject: Signed\nContent-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; "
                          "micalg=sha-256; boundary=\"----S\"\n\nThis is an S/MIME signed message\n\n------S\n"
                          "Content-Type: multipart/alternative; boundary=\"alt\"\n\n--alt\n"
                          "Content-Type: text/plain; charset=us-ascii\n\nplain body\n--alt\n"
                          "Content-Type: text/html; charset=us-ascii\n\n<p>html body</p>\n--alt--\n\n------S\n"
                          "Content-Type: application/pkcs7-signature; name=\"smime.p7s\"\nContent-Transfer-Encoding: base64\n"
                          "Content-Disposition: attachment; filename=\"smime.p7s\"\n\nMIAGCSqGSIb3DQEHAqCAMIACAQEx\n\n"
                          "------S--\n")
            << "Signed" << "plain body" << QStringList{"smime.p7s"};
        // Forwarded whole: the mail's own subject (the one the list it was
        // dragged from shows), else the enclosed mail's; the enclosed text.
        QTest::newRow("forwarded whole: its own subject, the enclosed mail's text and attachments")
            << QByteArray("Subject: forwarded message\nContent-Type: message/rfc822\n\n"
                          "Subject: Quarterly report\nContent-Type: multipart/mixed; boundary=\"C\"\n\n--C\n"
                          "Content-Type: multipart/alternative; boundary=\"D\"\n\n--D\nContent-Type: text/plain\n\n"
                          "Numbers inside.\n--D\nContent-Type: text/html\n\n<p>Numbers inside.</p>\n--D--\n--C\n"
                          "Content-Type: application/pdf\nContent-Disposition: attachment; filename=r.pdf\n\n"
                          "JVBERi0xLjQK\n--C--\n")
            << "forwarded message" << "Numbers inside." << QStringList{"r.pdf"};
        // Both mails have a subject, and the outer one wins while the text comes from the enclosed
        // mail.
        QTest::newRow("forwarded whole, a subject of its own and of the enclosed mail")
            << QByteArray("Subject: Fwd: what you asked\nContent-Type: message/rfc822\n\nSubject: inner\n"
                          "Content-Type: text/plain\n\nthe answer\n")
            << "Fwd: what you asked" << "the answer" << QStringList();
        // The enclosed mail's subject is only a fallback for an outer mail that has none. Its body
        // has no type and is read as plain text.
        QTest::newRow("forwarded whole without a subject of its own")
            << QByteArray("Content-Type: message/rfc822\n\nSubject: inner only\n\nthe note\n") << "inner only"
            << "the note" << QStringList();
        // The parts of a digest without a Content-Type are mails (RFC 2046),
        // not text starting with their header lines.
        QTest::newRow("digest: its parts are enclosed mails")
            << multipart("multipart/digest",
                         {"\nFrom: a@example.org\nSubject: first\n\nthe first mail",
                          "\nFrom: b@example.org\nSubject: second\n\nthe second mail"},
                         "Subject: Digest of the week\n")
            << "Digest of the week" << "the first mail" << QStringList();
        // The text part comes second and is still chosen over the text of the mail before it: a
        // text of the mail's own goes ahead of one inside an enclosed mail.
        QTest::newRow("digest: a part that names its type keeps it")
            << multipart("multipart/digest",
                         {"\nSubject: first\n\nthe first mail", "Content-Type: text/plain\n\nnot a mail"},
                         "Subject: Digest\n")
            << "Digest" << "not a mail" << QStringList();
        // A missing subject in the enclosed mail must not clear the outer one.
        QTest::newRow("forwarded whole, the enclosed mail without a subject")
            << QByteArray("Subject: Fwd: note\nContent-Type: message/rfc822\n\nFrom: a@example.org\n\nthe note\n")
            << "Fwd: note" << "the note" << QStringList();
        // With no text part of its own, the mail gives the enclosed mail's text. The enclosed mail
        // is then not listed as an attachment.
        QTest::newRow("forwarded inside, no text of its own")
            << multipart("multipart/mixed", {"Content-Type: message/rfc822\n\nSubject: inner\n\nthe inner text"},
                         "Subject: outer\n")
            << "outer" << "the inner text" << QStringList();
        // The boundary decodes to "b x", so the delimiter lines hold a real blank. Taken as
        // written, "b%20x" would match no line and no part would be found.
        QTest::newRow("RFC 2231 boundary in quotes")
            << QByteArray("Subject: b\nContent-Type: multipart/mixed; boundary*=\"utf-8''b%20x\"\n\n--b x\n"
                          "Content-Type: text/plain\n\nthe text\n--b x\nContent-Type: application/octet-stream\n"
                          "Content-Disposition: attachment; filename*=\"utf-8''r%C3%A9sum%C3%A9.pdf\"\n\nAAAA\n--b x--\n")
            << "b" << "the text" << QStringList{QString::fromUtf8("r\xc3\xa9sum\xc3\xa9.pdf")};
        // The pieces "b" and " y" join to the boundary "b y". In the second part the file name
        // from the disposition wins over the name in the type; the third part has only the latter,
        // with its bytes in Latin-1.
        QTest::newRow("RFC 2231 continuations and a language")
            << QByteArray("Subject: c\nContent-Type: multipart/mixed; boundary*0=\"b\"; boundary*1=\" y\"\n\n--b y\n"
                          "Content-Type: text/plain\n\nthe text\n--b y\nContent-Type: application/octet-stream; "
                          "name*=iso-8859-1'de'Gr%FC%DFe.txt\nContent-Disposition: attachment; filename*0=\"long\"; "
                          "filename*1=\"name.pdf\"\n\nAAAA\n--b y\nContent-Type: application/octet-stream; "
                          "name*=iso-8859-1'de'Gr%FC%DFe.txt\n\nAAAA\n--b y--\n")
            << "c" << "the text" << QStringList{"longname.pdf", QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e.txt")};
    }

    void droppedMailNotes()
    {
        QFETCH(QByteArray, mail);
        QFETCH(QString, subject);
        QFETCH(QString, note);
        QFETCH(QStringList, attachments);
        const XAImportHelper::Mail parsed = XAImportHelper::parseMail(mail);
        QCOMPARE(parsed.subject, subject);
        QCOMPARE(parsed.note, note);
        QCOMPARE(parsed.attachments, attachments);

        // The same bytes now go through a file and the classifier, which must agree with the
        // direct reading. The classifier puts "MAIL: " before the subject and gives the note as
        // the body.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dropped.eml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(mail);
        f.close();
        XAImportHelper helper(QStringLiteral("file://") + path, nullptr);
        QCOMPARE(helper.getSubject(), QStringLiteral("MAIL: ") + subject);
        QCOMPARE(helper.getBody(), note);
    }

    // From, To and Cc as KMime reads them: display names decoded, a value
    // written with raw UTF-8 read as such, and a value without a readable
    // address kept as its text rather than dropped.
    void addresses_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QString>("read");
        // The older form with the name in brackets after the address is brought into the usual
        // form, name first.
        QTest::newRow("address and comment") << QByteArray("barry@python.org (Barry A. Warsaw)")
                                             << "Barry A. Warsaw <barry@python.org>";
        // The quotes are dropped in the result, so a name read this way can hold a bare comma and
        // must not be split at commas again.
        QTest::newRow("quoted name with a comma") << QByteArray("\"Doe, John\" <john@example.org>")
                                                   << "Doe, John <john@example.org>";
        QTest::newRow("encoded words in two charsets")
            << QByteArray("=?iso-8859-1?q?J=F6rg?= =?utf-8?q?_M=C3=BCller?= <j@example.org>")
            << QString::fromUtf8("J\xc3\xb6rg M\xc3\xbcller <j@example.org>");
        QTest::newRow("raw UTF-8 name") << QByteArray("J\xc3\xb6rg M\xc3\xbcller <j@example.org>")
                                        << QString::fromUtf8("J\xc3\xb6rg M\xc3\xbcller <j@example.org>");
        QTest::newRow("a name without an address") << QByteArray("John Doe") << "John Doe";
        // A group without members has no address, so its text is kept, colon and semicolon
        // included.
        QTest::newRow("an empty group") << QByteArray("undisclosed-recipients:;") << "undisclosed-recipients:;";
        QTest::newRow("an encoded name without an address") << QByteArray("=?utf-8?q?J=C3=B6rg?=")
                                                            << QString::fromUtf8("J\xc3\xb6rg");
    }

    void addresses()
    {
        QFETCH(QByteArray, from);
        QFETCH(QString, read);
        // The same value goes into both fields, which shows that the single address and the list
        // are read by the same rules.
        JByteInputStream stream("From: " + from + "\nTo: " + from + "\nSubject: s\n\nbody\n");
        EmailMessage m;
        QVERIFY(m.open(&stream));
        QCOMPARE(m.getFrom(), read);
        // A list of exactly one entry: the comma in "Doe, John" must not make two recipients of
        // it.
        QCOMPARE(m.getTo(), QStringList{read});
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
            // Each mail is the whole body of the one before it, so no boundaries are needed
            // between them.
            for (int i = 0; i < levels; ++i)
                chain += "Subject: level " + QByteArray::number(i) + "\nContent-Type: message/rfc822\n\n";
            mail = "Subject: deep\nContent-Type: multipart/mixed; boundary=\"top\"\n\n"
                   "--top\nContent-Type: text/plain\n\nshallow text\n"
                   "--top\nContent-Type: message/rfc822\n\n"
                + chain + "Content-Type: text/plain\n\ndeep text\n--top--\n";
        } else {
            QByteArray chain;
            // None of these inner multiparts is closed; the next "--top" line ends them all at
            // once. With levels 2, d0x holds d1x, d1x holds d2x, and d2x holds the text.
            for (int i = 0; i < levels; ++i)
                chain += "--d" + QByteArray::number(i) + "x\nContent-Type: multipart/mixed; boundary=\"d"
                    + QByteArray::number(i + 1) + "x\"\n\n";
            chain += "--d" + QByteArray::number(levels) + "x\nContent-Type: text/plain\n\ndeep text\n";
            // The shallow text stands after the nest here. For the row that is read, the first
            // text in the order of the mail is the deep one, so getting "shallow text" would mean
            // that the nest was not looked into.
            mail = "Subject: deep\nContent-Type: multipart/mixed; boundary=\"top\"\n\n"
                   "--top\nContent-Type: multipart/mixed; boundary=\"d0x\"\n\n"
                + chain + "--top\nContent-Type: text/plain\n\nshallow text\n--top--\n";
        }
        const XAImportHelper::Mail parsed = XAImportHelper::parseMail(mail);
        if (text.isEmpty()) {
            QVERIFY2(parsed.error.contains(QLatin1String("nest deeper than 64 levels")), qPrintable(parsed.error));
            // Nothing read is handed out along with an error, not even the subject, which stands
            // in the outermost header.
            QVERIFY(parsed.subject.isEmpty() && parsed.text.isEmpty());
            return;
        }
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QCOMPARE(parsed.subject, QStringLiteral("deep"));
        QCOMPARE(parsed.contentType, QStringLiteral("text/plain"));
        QCOMPARE(parsed.text, text);
    }

    // The reader's own depth limits, met without the limits pass before it
    // (which refuses these mails): a multipart part as deep as the reader
    // looks (64 levels) stands as one leaf whose body is left out before
    // KMime splits it, and the parts of digests are read again as mails
    // down to that depth only. So thousands of levels take the memory of a
    // few: KMime copies every level it reads (about 600 MB for the closed
    // levels, gigabytes for the digests without the limits, each level of
    // which KMime splits into two copies of the rest). What lies within the
    // depth is read: the text part before the nest.
    void readerAloneLeavesOutWhatLiesPastItsDepth_data()
    {
        QTest::addColumn<QByteArray>("nest"); // a part: its head and body
        // Cutting off the subject line leaves the Content-Type field at the start, so the rest can
        // stand as a part inside another multipart.
        QTest::newRow("3,000 levels closed by their boundaries")
            << closedNesting(3000, "n").mid(int(qstrlen("Subject: s\n")));
        // Each digest with an empty part first: the pass that leaves bodies
        // out keeps those of such a multipart (KMime splits it another way).
        QByteArray digests;
        const int levels = 2500;
        for (int i = 0; i < levels; ++i) {
            const QByteArray boundary = "g" + QByteArray::number(i) + "x";
            // The boundary is written twice in a row: what lies between is the empty part. The
            // second one is followed by an empty head, so what comes next is read as a mail,
            // namely the next digest.
            digests += "Content-Type: multipart/digest; boundary=" + boundary + "\n\n--" + boundary + "\n--" + boundary
                + "\n\n";
        }
        digests += "Content-Type: text/plain\n\ndeep\n";
        for (int i = levels - 1; i >= 0; --i)
            digests += "--g" + QByteArray::number(i) + "x--\n";
        QTest::newRow("2,500 digests in digests") << digests;
    }

    void readerAloneLeavesOutWhatLiesPastItsDepth()
    {
        QFETCH(QByteArray, nest);
        QString why;
        // The cast is not checked at run time, so it relies on the reader of this name being an
        // XAMailReader. If there is no reader, why holds the reason for the failure message.
        const auto *reader = static_cast<const XAMailReader *>(XAReaderModule::reader(XAMailReader::readerName, &why));
        QVERIFY2(reader, qPrintable(why));
        const QByteArray mail = "Subject: deep\nContent-Type: multipart/mixed; boundary=top\n\n--top\n"
                                "Content-Type: text/plain\n\nshallow text\n--top\n"
            + nest + "--top--\n";
        QString reason;
        // This makes sure that the mail really lies past the limits. Without it, a nest that
        // became too shallow would let the test pass without reaching the reader's own limits.
        QVERIFY(!XAMailLimits::check(mail, &reason)); // the pass would have refused it
        QVERIFY2(reason.contains(QLatin1String("deeper than 64")), qPrintable(reason));
        // Writing "5" to this Linux file sets the process's peak back to its present use.
        // Otherwise a higher peak from an earlier test would hide the memory this reading takes.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (peakKiB() < 0 || !clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            QSKIP("the peak memory cannot be measured here");
        // QFile buffers what is written, so the reset reaches the kernel at the latest on closing.
        // The starting value has to be taken after that.
        clear.close();
        const qint64 before = peakKiB();
        XAMailReader::Mail read;
        // The reader is called directly here, so the limits check that parseMail goes through
        // first does not refuse the mail.
        reader->read(mail, false, read);
        const qint64 grownKiB = peakKiB() - before;
        qInfo("the read took %lld KiB at its peak", grownKiB);
        QCOMPARE(read.subject, QStringLiteral("deep"));
        QVERIFY(read.textChosen);
        QCOMPARE(read.text, QStringLiteral("shallow text"));
        // The nest stands as one leaf without a body, and it must not appear as an attachment.
        QVERIFY(read.attachments.isEmpty());
        // The bound is 64 MB, far below the roughly 600 MB that the closed levels would take if
        // every one of them were copied.
        QVERIFY2(grownKiB < 64 * 1024, qPrintable(QStringLiteral("the read took %1 MB").arg(grownKiB / 1024)));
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
        // closedNesting(63) has the 64 multiparts b0x to b63x at levels 1 to 64, so its text is at
        // level 65. The row before has one fewer and ends exactly on the limit.
        QTest::newRow("closed nesting, text at level 65") << closedNesting(63, "x") << tooDeep << "";
        QTest::newRow("closed nesting, 1,000 levels") << closedNesting(1000, "x") << tooDeep << "";
        // Boundaries that begin with one another ("b1", "b10", "b100"):
        // 8,000 levels took 2.3 GB.
        QTest::newRow("closed nesting, boundaries sharing their start, 8,000 levels")
            << closedNesting(8000, "") << tooDeep << "";
        // A boundary parameter KMime reads in another form (RFC 2231): each
        // level counts.
        QByteArray encoded = "Subject: s\nContent-Type: multipart/mixed; boundary*=''e0\n\n";
        // The charset and language before the two quote marks are empty, so each boundary is
        // simply e0, e1 and so on. A count that looked only for "boundary=" would miss all these
        // levels.
        for (int i = 0; i < 100; ++i)
            encoded += "--e" + QByteArray::number(i) + "\nContent-Type: multipart/mixed; boundary*=''e"
                + QByteArray::number(i + 1) + "\n\n";
        QTest::newRow("encoded boundaries, 100 levels") << encoded << tooDeep << "";
        // A digest's parts without a type are mails, each two levels (the
        // part and the mail in it).
        QTest::newRow("digests in digests, 20 levels") << digestChain(20) << QString() << "deep";
        // The mail is level 1 and each digest adds two, so 20 digests put the text at 1 + 40 = 41,
        // within the limit of 64, while 40 digests put it at 81.
        QTest::newRow("digests in digests, 40 levels") << digestChain(40) << tooDeep << "";

        // Bytes counted once per level: 10 MB of text 60 levels deep.
        QByteArray big = closedNesting(58, "x");
        // The text is at level 58 + 2 = 60, so the depth alone would be allowed. Counted once per
        // level, the 10 MB come to about 600 MB, and that is what gets the mail refused.
        big.replace("\n\ndeep\n", "\n\n" + QByteArray(10 * 1024 * 1024, 'a') + "\ndeep\n");
        QTest::newRow("10 MB of text 60 levels deep") << big << QStringLiteral("too deeply for its size") << "";

        QTest::newRow("100 parameters") << parameters(100) << QString() << "body";
        // One more than the row before, so the two rows fix the limit at exactly 100 for a single
        // field.
        QTest::newRow("101 parameters") << parameters(101) << QStringLiteral("more than 100 parameters") << "";
        QTest::newRow("a million parameters") << parameters(1000000) << QStringLiteral("more than 100 parameters")
                                              << "";
        QByteArray spread = "Subject: s\nContent-Type: multipart/mixed; boundary=q\n\n";
        // Each part has 90 parameters, below the limit of 100 for one field, but together they
        // make 600 * 90 = 54,000, above 50,000. Bare semicolons count as parameters even with no
        // name between them.
        for (int i = 0; i < 600; ++i)
            spread += "--q\nContent-Type: text/plain" + QByteArray(90, ';') + "\n\nx\n";
        QTest::newRow("90 parameters in each of 600 parts")
            << spread + "--q--\n" << QStringLiteral("more than 50000 parameters together") << "";

        QTest::newRow("10,000 parts") << flatParts(10000) << QString() << "p";
        // The 10,000 parts of the row before are read, so the multipart around them does not count
        // towards the limit.
        QTest::newRow("10,001 parts") << flatParts(10001) << QStringLiteral("more than 10000 parts") << "";
        // This is a single text/plain part with no boundary at all. Each uuencoded block in it
        // counts as a part, so the limit on parts covers them too.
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
            // The error starts with a fixed sentence and the reason follows, so the column holds
            // only the part that differs from row to row.
            QVERIFY2(parsed.error.startsWith(QLatin1String("The mail was not read. ")), qPrintable(parsed.error));
            QVERIFY2(parsed.error.contains(refusal), qPrintable(parsed.error));
            QVERIFY(parsed.subject.isEmpty() && parsed.text.isEmpty());
            return;
        }
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        // Every builder used for this table writes the subject "s", so the rows need no column for
        // it.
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
        // The text would lie at level 102, well past the limit of 64.
        f.write(closedNesting(100, "x"));
        f.close();
        XAImportHelper helper(QStringLiteral("file://") + path, nullptr);
        // The subject in the mail is not used, because nothing of a refused mail is read. The file
        // name stands in for it behind the same "MAIL: " mark.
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
        // Three addresses, and one is to be kept: the second file does not exist and the third is
        // not local, although both names end in .eml.
        data.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.eml"))),
                      QUrl(QStringLiteral("https://example.org/a.eml"))});
        QCOMPARE(XAImportHelper::droppedMailFiles(&data), QStringList{path});
        XAImportHelper::ReadMails read = XAImportHelper::readMailFiles({path});
        QCOMPARE(read.value(path).subject, QStringLiteral("in the file"));
        // The subject is changed so that it differs from the one in the file. Whichever of the two
        // appears at the end tells where the helper took the mail from.
        read[path].subject = QStringLiteral("read ahead");
        // The mails travel with the drop's own data, so this has to happen before the helper is
        // built on the event below. The entries are keyed by path, the same path the file address
        // holds.
        XAImportHelper::attachReadMails(&data, read);
        QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        XAImportHelper helper(QStringLiteral("file://") + path, &event);
        QCOMPARE(helper.getSubject(), QStringLiteral("MAIL: read ahead"));
        QCOMPARE(helper.getBody(), QStringLiteral("file text"));
    }

    void uuencodedBlock()
    {
        // In the encoded line "#" stands for a length of 3 bytes and "86)C" decodes to "abc". The
        // line with a lone backquote has length 0 and ends the data.
        const XAImportHelper::Mail mail = XAImportHelper::parseMail(
            "Subject: uu\nContent-Type: text/plain\n\nSee attached.\n\nbegin 644 notes.txt\n"
            "#86)C\n`\nend\n");
        QCOMPARE(mail.attachments, QStringList{QStringLiteral("notes.txt")});
        QCOMPARE(mail.contentType, QStringLiteral("text/plain"));
        QVERIFY2(!mail.text.contains(QStringLiteral("#86)C")), qPrintable(mail.text));
        // Only the start is compared, so blank lines left where the block stood do not matter.
        QVERIFY2(mail.text.startsWith(QStringLiteral("See attached.")), qPrintable(mail.text));
        // A line that only starts like a uuencode header stays text.
        QCOMPARE(XAImportHelper::parseMail("Subject: b\nContent-Type: text/plain\n\nbegin the meeting at ten\n").text,
                 QStringLiteral("begin the meeting at ten"));
    }

    // Qt Test runs the slots in the order they are declared here, so the shared samples come after
    // the synthetic mails. The bodies stand below the class.
    void samples_data();
    void samples();
    void everySampleIsInTheTable();
};

void TestMailReader::samples_data()
{
    // The rows come from SampleReadings, so a new sample needs an entry there and no change to
    // this function.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("noteStart");
    QTest::addColumn<QStringList>("attachments");
    // Subject, the start of the note a drop keeps and the attachment names,
    // as Python's email package reads each shared sample (SampleReadings).
    for (const SampleReadings::Mail &m : SampleReadings::mails())
        QTest::newRow(qPrintable(m.file)) << m.file << m.subject << m.noteStart << m.attachments;
}

void TestMailReader::samples()
{
    QUENMARK_REQUIRE_SAMPLES();
    QFETCH(QString, file);
    QFETCH(QString, subject);
    QFETCH(QString, noteStart);
    QFETCH(QStringList, attachments);
    const QByteArray bytes = Samples::read(QStringLiteral("mail/") + file);
    // An empty result means that the file could not be read or holds nothing. Stopping here names
    // the file instead of failing later on a missing subject.
    QVERIFY2(!bytes.isEmpty(), qPrintable(file));
    const XAImportHelper::Mail mail = XAImportHelper::parseMail(bytes);
    QCOMPARE(mail.subject, subject);
    // Every run of white space becomes one blank, so noteStart has to be written on a single line
    // with single blanks.
    const QString note = mail.note.simplified();
    // The empty case is tested on its own because every string starts with the empty one:
    // startsWith() would accept any note for a sample that should have none.
    if (noteStart.isEmpty())
        QVERIFY2(note.isEmpty(), qPrintable(note.left(80)));
    else
        QVERIFY2(note.startsWith(noteStart), qPrintable(note.left(80)));
    QCOMPARE(mail.attachments, attachments);
}

// Every shared sample is one of the table's, and the table names no file
// that is not there.
void TestMailReader::everySampleIsInTheTable()
{
    QUENMARK_REQUIRE_SAMPLES();
    QStringList table;
    for (const SampleReadings::Mail &m : SampleReadings::mails())
        table << QStringLiteral("mail/") + m.file;
    // Comparing the lists as a whole also catches a file named twice and one out of order, so the
    // entries in SampleReadings have to keep the order in which Samples::list gives the files.
    QCOMPARE(table, Samples::list(QStringLiteral("mail"), {QStringLiteral("*.eml")}));
}

// The test class with its Q_OBJECT stands in this source file and not in a header, so the code moc
// makes for it is included at the end, after the class is complete.
QUENMARK_TEST_MAIN(TestMailReader)
#include "tst_mailreader.moc"

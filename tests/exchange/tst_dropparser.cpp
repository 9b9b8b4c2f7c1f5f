// The parse core of drops and add links: the promised-file list (and a
// crafted count), the line splitter, the dragged uid list, the add link's
// two forms, the dropped-location classifier and mail files written by
// real programs (read from the shared samples).
#include "TestEnvironment.h"

#include "core/XAHelper.h"
#include "exchange/XADropParser.h"
#include "exchange/XAImportHelper.h"

#include <QDataStream>
#include <QFile>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "Samples.h"

namespace {
// Takes a bare file name and reads it from the samples' mail folder. An empty result is how
// mailSamples() notices that the samples are not there.
QByteArray readSample(const QString &name)
{
    return Samples::read(QStringLiteral("mail/") + name);
}
} // namespace

// Tests that need neither a database nor a task list. A slot ending in _data fills the table for
// the slot named without the ending, which Qt Test then runs once per row; each QFETCH must use a
// column's exact name and type.
class TestDropParser : public QObject
{
    Q_OBJECT
private slots:
    void promisedFileList()
    {
        const QList<QUrl> urls{QUrl("file:///tmp/a.eml"), QUrl("file:///tmp/b%20c.eml")};
        // The URL with %20 must come back equal, so encoding and decoding may not change its
        // escapes.
        QCOMPARE(XADropParser::decodePromisedFileURLs(XADropParser::encodePromisedFileURLs(urls)), urls);

        // A count the data cannot hold: nothing, and nothing allocated for it.
        QByteArray crafted;
        {
            // The stream holds four bytes only: the count 2147483647, with no entry after it.
            QDataStream out(&crafted, QIODevice::WriteOnly);
            out << quint32(0x7fffffff);
        }
        QVERIFY(XADropParser::decodePromisedFileURLs(crafted.toBase64()).isEmpty());
        // Over the cap, though each entry is there.
        QList<QUrl> many;
        // The <= makes maxPromisedURLs + 1 entries, one too many. The expected answer is an empty
        // list, not a list cut down to the cap.
        for (int i = 0; i <= XADropParser::maxPromisedURLs; ++i)
            many << QUrl(QStringLiteral("file:///tmp/%1").arg(i));
        QVERIFY(XADropParser::decodePromisedFileURLs(XADropParser::encodePromisedFileURLs(many)).isEmpty());
        // A stream cut short, and text that is no Base64 stream at all.
        QByteArray whole = QByteArray::fromBase64(XADropParser::encodePromisedFileURLs(urls));
        // The cut is made in the decoded bytes, which are then encoded again, so the Base64 is
        // well formed and only the stream inside is short. The count and the first URL are still
        // whole, yet the first URL must not be returned alone.
        whole.chop(3);
        QVERIFY(XADropParser::decodePromisedFileURLs(whole.toBase64()).isEmpty());
        // Qt's default Base64 decoding skips characters outside the alphabet, so such text may
        // still give some bytes; they must not pass for a list.
        QVERIFY(XADropParser::decodePromisedFileURLs("not base64 at all").isEmpty());
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("one line") << "Buy milk" << QStringList{"Buy milk"};
        // A break is the line feed plus one following character if that is no word character. Here
        // "\n#" is cut out, which leaves "a\r" with its carriage return, and the second "\n" goes
        // alone because c is a word character.
        QTest::newRow("a non-word character after the break goes with it")
            << "a\r\n#b\nc" << QStringList{"a\r", "b", "c"};
        // Empty parts are dropped, so text made of breaks gives an empty list and not a list of
        // empty strings.
        QTest::newRow("line feeds only") << "\n\n" << QStringList();
        QTest::newRow("letter after the break stays") << "one\ntwo" << QStringList{"one", "two"};
    }

    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QCOMPARE(XADropParser::splitLines(text), parts);
    }

    void draggedUIDs()
    {
        QMimeData data;
        // Eleven entries, numbered 0 to 10, so that a two-digit number is among them: sorted as
        // text, xa-uid-10 would come before xa-uid-2 and U10 would not be last.
        data.setData("xa-uidcount", "11");
        // An entry's bytes are such as "U0", a NUL and "tail". The NUL is added as a QByteArray of
        // its own because a string literal would end there.
        for (int i = 0; i < 11; ++i)
            if (i != 4)
                data.setData(QStringLiteral("xa-uid-%1").arg(i), QStringLiteral("U%1").arg(i).toUtf8() + QByteArray(1, '\0') + "tail");
        const QStringList uids = XADropParser::draggedUIDList(&data);
        QCOMPARE(uids.size(), 10); // the missing entry 4 is skipped
        QCOMPARE(uids.first(), QStringLiteral("U0"));
        QCOMPARE(uids.last(), QStringLiteral("U10")); // read to the first NUL, in number order
        // The uid entries are still in the data, so the empty lists here and below come from the
        // count alone: first no number, then zero.
        data.setData("xa-uidcount", "x");
        QVERIFY(XADropParser::draggedUIDList(&data).isEmpty());
        data.setData("xa-uidcount", "0");
        QVERIFY(XADropParser::draggedUIDList(&data).isEmpty());

        // The drag token: only this process's own.
        QMimeData foreign;
        // Three steps: no token entry, an entry with the wrong value, and the process's own value.
        // The presence of the format is not enough; its content has to match.
        QVERIFY(!XAHelper::hasOwnDragToken(&foreign));
        foreign.setData(XAHelper::dragTokenFormat(), "guessed");
        QVERIFY(!XAHelper::hasOwnDragToken(&foreign));
        foreign.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
        QVERIFY(XAHelper::hasOwnDragToken(&foreign));
    }

    void addLink_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("addForm");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("html");
        // With three slashes the host is empty and the path is /add; with two, as in the next row,
        // the host is "add" and the path is a single slash. Only these two shapes count as the add
        // form.
        QTest::newRow("triple slash") << "quenmark:///add?name=Buy%20milk&note=Hello&type=TEXT" << true << "Buy milk"
                                      << "Hello" << false;
        QTest::newRow("double slash") << "quenmark://add/?name=Buy%20milk&note=Hello&type=HTML" << true
                                      << "Buy milk" << "Hello" << true;
        // The type is compared with regard to case: HTML in capitals sets the flag, and other
        // spellings leave the note as text.
        QTest::newRow("html in lower case is text") << "quenmark:///add?name=A&type=html" << true << "A" << ""
                                                    << false;
        // The query has to be split at & before the escapes are decoded. Decoded first, %26 would
        // end the name at "Salt ".
        QTest::newRow("ampersand inside name and note")
            << "quenmark:///add?name=Salt%20%26%20pepper&note=a%26b" << true << "Salt & pepper" << "a&b" << false;
        // Decoded once and as UTF-8: %25 gives the percent sign, %20 the blank, %C3%A4 the ä and
        // %E2%82%AC the euro sign.
        QTest::newRow("percent sign and UTF-8") << "quenmark:///add?name=50%25%20%C3%A4%E2%82%AC" << true
                                                << QString::fromUtf8("50% ä€") << "" << false;
        QTest::newRow("NUL ends the text") << "quenmark:///add?name=ab%00cd" << true << "ab" << "" << false;
        // The two shapes are not to be mixed: this path is /add/ instead of /add, and the next row
        // has the host "add" but no path. Both are refused as add forms.
        QTest::newRow("triple slash with add/?") << "quenmark:///add/?name=A" << false << "" << "" << false;
        QTest::newRow("double slash with add?") << "quenmark://add?name=A" << false << "" << "" << false;
        QTest::newRow("another path") << "quenmark:///open" << false << "" << "" << false;
    }

    void addLink()
    {
        QFETCH(QString, url);
        QFETCH(bool, addForm);
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(bool, html);
        const XADropParser::AddLink link = XADropParser::parseAddLink(QUrl(url, QUrl::TolerantMode));
        // This holds for the refused rows too: schemeLink tells only that the scheme fits, while
        // addForm tells whether name and note were read. Without the add form both texts stay
        // empty.
        QVERIFY(link.schemeLink);
        QCOMPARE(link.addForm, addForm);
        QCOMPARE(link.name, name);
        QCOMPARE(link.note, note);
        QCOMPARE(link.html, html);
    }

    void addLinkRoundTripAndLimits()
    {
        // What the e-mail writes comes back exactly.
        const QString name = QString::fromUtf8("Tom & Jerry's 100% \"plan\" ü?#=+");
        // Name and note contain characters with a meaning in a query. The %41 must return as three
        // characters and not as A, which works only if escaping and unescaping happen exactly once
        // each.
        const QString note = QStringLiteral("<p>line&amp;one</p>\nline two %41");
        const XADropParser::AddLink link =
            XADropParser::parseAddLink(QUrl(XADropParser::composeAddLink(name, note, true)));
        QCOMPARE(link.name, name);
        QCOMPARE(link.note, note);
        QVERIFY(link.html);
        // Outside input is capped.
        const XADropParser::AddLink longLink =
            XADropParser::parseAddLink(QUrl(XADropParser::composeAddLink(QString(5000, 'n'), QString(200000, 'x'), false)));
        // Text that is too long is cut to the cap and the link still counts: of 5000 and 200000
        // characters, just the permitted number remains.
        QCOMPARE(longLink.name.size(), XADropParser::maxAddLinkNameChars);
        QCOMPARE(longLink.note.size(), XADropParser::maxAddLinkNoteChars);
        // Not the scheme at all.
        QVERIFY(!XADropParser::parseAddLink(QUrl("https://example.org/add?name=x")).schemeLink);
    }

    void decodeFilename_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The hex digits of an escape may be in either case: %7C and %7c both become a bar.
        QTest::newRow("blank and bar") << "a%20b%7Cc%7cd" << "a b|c|d";
        // The replacements run one after the other over the whole text: %2520 first becomes %20,
        // which the later step turns into a blank.
        QTest::newRow("%25 before %20") << "x%2520" << "x ";
        // The step for %22 has already run when %25 becomes a percent sign, so the %22 that arises
        // is left alone. Changing the order of the steps would change this result.
        QTest::newRow("%22 before %25") << "x%2522" << "x%22";
        QTest::newRow("other escapes stay") << "%41%3e%3C" << "%41><";
    }

    void decodeFilename()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(XAHelper::decodeFilenamePercentEncoded(in), out);
    }

    void mailSamples_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("noteStart");
        QTest::newRow("plain text") << "mikelmail_basic_email.eml" << "Testing 123" << "text/plain" << "Plain email.";
        QTest::newRow("raw UTF-8 subject, no Content-Type") << "mikelmail_utf8_headers.eml"
                                                            << QString::fromUtf8("Säying Hello") << "" << "body";
        // An empty plain part gives way to the HTML part, whose only line
        // break makes no note either.
        QTest::newRow("encoded word, Q; an empty plain part and a blank HTML one")
            << "phpmimemailparser_m0001.eml" << QString::fromUtf8("Mail avec fichier attaché de 1ko") << "text/html"
            << "";
        QTest::newRow("encoded word, B, UTF-8") << "mikelmail_japanese_iso_2022.eml"
                                                << QString::fromUtf8("\u307E\u307F\u3080\u3081\u3082") << "text/plain"
                                                << QString::fromUtf8("\u3059\u307F\u307E\u305B\u3093");
        QTest::newRow("encoded word, B, ISO-2022-JP") << "phpmimemailparser_issue116.eml"
                                                      << QString::fromUtf8("\u0416\u0414\u211641 \u043E\u0442 28.09.2016")
                                                      << "text/plain" << "toto";
        QTest::newRow("inline text parts with a file name") << "msg_04.eml" << "a simple multipart" << "text/plain"
                                                            << "a simple kind of mirror";
    }

    void mailSamples()
    {
        QFETCH(QString, file);
        QFETCH(QString, subject);
        QFETCH(QString, contentType);
        QFETCH(QString, noteStart);
        const QByteArray bytes = readSample(file);
        // A missing sample skips its row instead of failing it, so these rows prove something only
        // where the samples are installed.
        if (bytes.isEmpty())
            QSKIP("shared mail samples not present");
        const XAImportHelper::Mail mail = XAImportHelper::parseMail(bytes);
        QCOMPARE(mail.subject, subject);
        QCOMPARE(mail.contentType, contentType);
        // Every string starts with the empty string, so startsWith() could not fail for an empty
        // expectation; such rows check that the note is blank instead.
        if (noteStart.isEmpty())
            QVERIFY2(mail.note.trimmed().isEmpty(), qPrintable(mail.note.left(80)));
        else
            QVERIFY2(mail.note.startsWith(noteStart), qPrintable(mail.note.left(80)));
    }

    void quotedPrintableAndBase64Bodies()
    {
        // The blank between two encoded words is dropped, and an underscore inside one stands for
        // a blank: "Grüße" and " aus Bonn" join with a single blank. In the body the = at the
        // line's end is a soft break, so "Schön" and " hier" become one line, and the closing line
        // break is removed.
        const XAImportHelper::Mail qp = XAImportHelper::parseMail(
            "Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?= =?utf-8?q?_aus_Bonn?=\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n\r\nSch=C3=B6n=\r\n hier\r\n");
        QCOMPARE(qp.subject, QString::fromUtf8("Grüße aus Bonn"));
        QCOMPARE(qp.text, QString::fromUtf8("Schön hier"));
        // Header names and the type are matched without regard to case, bare line feeds are
        // enough, and the type is returned in lower case. The bytes FC and DF are ü and ß only
        // under the named charset.
        const XAImportHelper::Mail b64 = XAImportHelper::parseMail(
            "subject: Latin\nContent-Type: TEXT/PLAIN; charset=iso-8859-1\nContent-Transfer-Encoding: base64\n\n"
            + QByteArray("Gr\xfc\xdf").toBase64() + "\n");
        QCOMPARE(b64.contentType, QStringLiteral("text/plain"));
        QCOMPARE(b64.text, QString::fromUtf8("Grüß"));
        // No Content-Type: no type written, and plain text (RFC 2045): its
        // text is the note.
        const XAImportHelper::Mail bare = XAImportHelper::parseMail("Subject: x\n\nbody");
        QVERIFY(bare.contentType.isEmpty());
        QCOMPARE(bare.note, QStringLiteral("body"));
    }

    void classifier_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("localFile");
        QTest::newRow("web link") << "https://example.org/a" << "WEB: https://example.org/a" << false;
        QTest::newRow("web link in capitals") << "HTTPS://EXAMPLE.ORG" << "WEB: HTTPS://EXAMPLE.ORG" << false;
        QTest::newRow("mail link without id") << "message:abc" << "MAIL: message:abc" << false;
        // %3C and %3E are the angle brackets around an id. The link is then not repeated in the
        // subject, which here is the prefix alone.
        QTest::newRow("mail link with id, no names") << "message:%3Cid123%3E" << "MAIL: " << false;
        // A document's subject holds the address and, in brackets, the path. Mails and cards in
        // the next two rows show their file name alone. None counts as a local file, since nothing
        // exists at the path.
        QTest::newRow("missing document") << "file:///nowhere/report.pdf"
                                          << "FILE: file:///nowhere/report.pdf [/nowhere/report.pdf]" << false;
        QTest::newRow("missing mail") << "file:///nowhere/note.eml" << "MAIL: note.eml" << false;
        QTest::newRow("missing card") << "file:///nowhere/card.vcf" << "VCF: card.vcf" << false;
        // There is no path to name, so the text is kept as it came, without a prefix.
        QTest::newRow("bare file:///") << "file:///" << "file:///" << false;
        QTest::newRow("plain text") << "just words" << "just words" << false;
    }

    void classifier()
    {
        QFETCH(QString, url);
        QFETCH(QString, subject);
        QFETCH(bool, localFile);
        XAImportHelper helper(url, nullptr);
        QCOMPARE(helper.getSubject(), subject);
        QCOMPARE(helper.isLocalFile(), localFile);
        QVERIFY(!helper.hasBody());
    }

    void classifierLocalFiles()
    {
        QTemporaryDir dir;
        const QString mailPath = dir.filePath(QStringLiteral("a mail.eml"));
        QFile mail(mailPath);
        QVERIFY(mail.open(QIODevice::WriteOnly));
        mail.write("Subject: Hello there\r\nContent-Type: text/plain\r\n\r\nBody text\r\n");
        // QFile buffers what is written, so the file must be closed before the helper reads it.
        mail.close();
        // The address is built by hand and keeps the raw blank in "a mail.eml", so the helper must
        // cope with a path that is not escaped.
        XAImportHelper fromURL(QStringLiteral("file://") + mailPath, nullptr);
        QCOMPARE(fromURL.getSubject(), QStringLiteral("MAIL: Hello there"));
        QCOMPARE(fromURL.getBody(), QStringLiteral("Body text"));
        QCOMPARE(fromURL.getFileType(), int(XAImportHelper::MailFile));
        QVERIFY(fromURL.isLocalFile());
        // A plain path is a file too.
        const QString cardPath = dir.filePath(QStringLiteral("card.vcf"));
        QFile card(cardPath);
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.write("BEGIN:VCARD\n");
        card.close();
        XAImportHelper fromPath(cardPath, nullptr);
        // Given as a path, the card gets the FILE prefix with its full path, although its file
        // type is still recognised as a card.
        QCOMPARE(fromPath.getSubject(), QStringLiteral("FILE: ") + cardPath);
        QCOMPARE(fromPath.getFileType(), int(XAImportHelper::VCardFile));
        QVERIFY(!fromPath.hasBody());
    }

    void indentationLevel()
    {
        QStandardItemModel model;
        // appendRow() hands each item to its parent and finally to the model, which deletes them
        // all; none may be deleted here. index() is valid only once the top item is in the model.
        auto *top = new QStandardItem("top");
        auto *child = new QStandardItem("child");
        auto *grandchild = new QStandardItem("grandchild");
        child->appendRow(grandchild);
        top->appendRow(child);
        model.appendRow(top);
        QCOMPARE(XAHelper::getIndentationLevelForIndex(QModelIndex()), 0);
        QCOMPARE(XAHelper::getIndentationLevelForIndex(top->index()), 0);
        // The level is the number of parents: grandchild, child, top gives 2. A top-level row
        // gives 0, the same as an invalid index.
        QCOMPARE(XAHelper::getIndentationLevelForIndex(grandchild->index()), 2);
        QVERIFY(XAHelper::viewSupportsSubtasks("INTERNAL REVIEW TODAY"));
        QVERIFY(!XAHelper::viewSupportsSubtasks("GLOBAL DELETED"));
    }
};

QUENMARK_TEST_MAIN(TestDropParser)
#include "tst_dropparser.moc"

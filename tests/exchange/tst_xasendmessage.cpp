// "mailto:" messages: recipients, subject and body percent-encoded as UTF-8,
// handed to the system's opener.
#include "TestEnvironment.h"

#include "exchange/XASendMessage.h"

#include <QDesktopServices>

// Stands in for the mail program. QDesktopServices calls the handler by its slot name, so this
// must be a QObject with a slot called "open".
class Opener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestXASendMessage : public QObject
{
    Q_OBJECT
private slots:
    void urls_data()
    {
        QTest::addColumn<QStringList>("recipients");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("url");
        // An empty body leaves out "&body=" altogether, while an empty subject still writes
        // "subject=", as the next row shows.
        QTest::newRow("subject only") << QStringList() << "Buy milk" << "" << QByteArray("mailto:?subject=Buy%20milk");
        QTest::newRow("empty subject") << QStringList() << "" << "" << QByteArray("mailto:?subject=");
        // The umlaut becomes its two UTF-8 bytes, %C3%A4, and the line break a single %0A. The
        // ampersand in the body must become %26, or it would start a new field.
        QTest::newRow("umlaut, line break, ampersand")
            << QStringList() << QString::fromUtf8("\xc3\xa4") << "a\nb & c"
            << QByteArray("mailto:?subject=%C3%A4&body=a%0Ab%20%26%20c");
        QTest::newRow("unreserved characters stay") << QStringList() << "a-b.c_d~e" << "" << QByteArray("mailto:?subject=a-b.c_d~e");
        QTest::newRow("two recipients") << QStringList({"a@example.org", "b@example.org"}) << "Hi" << "Hello"
                                        << QByteArray("mailto:a@example.org,b@example.org?subject=Hi&body=Hello");
        // Recipients are compared without regard to case, and the spelling added first stays.
        QTest::newRow("duplicate in other case")
            << QStringList({"a@example.org", "A@Example.org"}) << "Hi" << "" << QByteArray("mailto:a@example.org?subject=Hi");
    }

    void urls()
    {
        QFETCH(QStringList, recipients);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QByteArray, url);
        XASendMessage message;
        for (const QString &r : recipients)
            message.addRecipient(r);
        // The last subject wins. In the "empty subject" row even an empty text must replace this
        // one.
        message.addSubject("replaced");
        message.addSubject(subject);
        message.addTextBody(body);
        message.addHTMLBody("<b>never in the URL</b>");
        QCOMPARE(message.mailtoBytes(), url);

        Opener opener;
        // Sends mailto URLs to the local opener, so no mail program starts during the test.
        QDesktopServices::setUrlHandler("mailto", &opener, "open");
        message.sendMessage();
        // Removed before the checks, because a failed QCOMPARE returns at once and would leave the
        // handler set to an opener that no longer exists.
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(opener.urls.size(), 1);
        QCOMPARE(opener.urls.first().toEncoded(), url);
    }

    void listsAndAttachments()
    {
        XASendMessage message;
        message.setRecipients({"x@example.org", "y@example.org"});
        message.setRecipients({"X@example.org", "z@example.org"});
        QCOMPARE(message.recipients(), QStringList({"x@example.org", "y@example.org", "z@example.org"}));
        // Unlike recipients, paths are compared with case, so "/tmp/A b.pdf" stays beside "/tmp/a
        // b.pdf" and only the exact repeat is dropped.
        message.addAttachments({"/tmp/a b.pdf", "/tmp/a b.pdf", "/tmp/A b.pdf"});
        QCOMPARE(message.attachments(), QStringList({"/tmp/a b.pdf", "/tmp/A b.pdf"}));
        message.addSubject("S");
        // Each path stands between doubled quotes that stay unencoded, while its slashes become
        // %2F and its spaces %20.
        QCOMPARE(message.mailtoBytes(),
                 QByteArray("mailto:x@example.org,y@example.org,z@example.org?subject=S"
                            "&attachment=\"\"%2Ftmp%2Fa%20b.pdf\"\"&attachment=\"\"%2Ftmp%2FA%20b.pdf\"\""));
    }
};

QUENMARK_TEST_MAIN(TestXASendMessage)
#include "tst_xasendmessage.moc"

// The rating prompt: when the library menu offers it, what rating,
// dismissing and cancelling leave in the settings, the rating request as a
// server on 127.0.0.1 receives it (names, order, encoding), a server with a
// certificate that does not check out gets nothing, replies that are no
// JSON are only logged, and the real rating dialog (picture under a virtual
// X server).
#include "MainWindowHarness.h"

#include "core/AppGlobals.h"
#include "core/XAWebAddresses.h"

#include <QDesktopServices>
#include <QSettings>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>

namespace {
// Answers one HTTP request per connection with a fixed body and keeps the
// request lines it saw.
class LoopbackHttpServer : public QTcpServer
{
public:
    // Sent as it stands with status 200, whatever it holds. A test that wants another reply must
    // set it before the request arrives.
    QByteArray body = "{\"success\":true,\"message\":\"thanks\",\"token\":\"t\"}";
    // One entry for each read that finds the header complete, without headers, such as "GET
    // /path?x=1 HTTP/1.1". An empty list therefore proves that no complete request came in.
    QList<QByteArray> requestLines;

protected:
    // Taking the descriptor here bypasses the pending connection queue, so no newConnection
    // handling is needed. The socket is a child of the server and goes with it at the latest.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        serve(socket);
    }

    void serve(QTcpSocket *socket)
    {
        // A request may arrive in several pieces, so the bytes must outlive a single readyRead.
        // Both lambdas share this buffer, and the disconnected handler frees it.
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
            buffer->append(socket->readAll());
            // A blank line ends an HTTP header. Answering earlier could store half a request line;
            // waiting for more would hang, since a GET has no body.
            if (!buffer->contains("\r\n\r\n"))
                return;
            requestLines << buffer->left(buffer->indexOf("\r\n"));
            // The length is computed from the body, so a replaced body stays consistent: "ok"
            // announces 2 bytes. A wrong number would leave the client waiting or cut the reply
            // short.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // Closes after the pending bytes are written, so the reply is not cut off; abort()
            // would drop it.
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer]() {
            delete buffer;
            // Deferred, because the socket is still emitting its signal while this runs.
            socket->deleteLater();
        });
    }
};

// The same over TLS with a self-signed certificate.
class LoopbackTlsServer : public QTcpServer
{
public:
    // Certificate and key must both be set before a client connects, as they are copied into the
    // socket on arrival.
    QSslCertificate certificate;
    QSslKey key;
    // Holds decrypted application data, not handshake bytes. A client that gives up during the
    // handshake leaves it empty.
    QByteArray received;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket]() { received += socket->readAll(); });
        // The handshake needs the descriptor, certificate and key, so this comes last.
        socket->startServerEncryption();
    }
};

// Collects the addresses handed to the desktop services.
class UrlCollector : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by its name through setUrlHandler, so it has to remain a slot named "open" that takes
    // one QUrl.
    void open(const QUrl &url) { urls << url; }
};
} // namespace

// Every test runs in a window that init() opens and cleanup() closes. A responder stands in for
// the user in the prompts, except in ratingDialog(), which works the real dialog. What the program
// does is then read from three places: the settings, the loopback server's request lines and the
// addresses in m_urls.
class TestRatingPrompt : public QObject
{
    Q_OBJECT

    void configureServer(quint16 port, bool ssl)
    {
        // Points the rating request at the loopback server and must run before rate(). The fixed
        // UUID can be compared in the request; its braces also put the encoding to the test.
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", QStringLiteral("127.0.0.1:%1").arg(port));
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/test");
        settings.setValue("prefPrivateCloudUseSSL", ssl);
        settings.setValue("UUID", "{0b6f3a52-1111-2222-3333-444455556666}");
    }

    // Runs the prompt with the dialog's answer and values; the texts shown.
    QStringList rate(int result, const QHash<QString, QString> &values, int rating = 4)
    {
        // Emptied first, because the loop below takes a filled list as the sign that this prompt,
        // not an earlier one, was answered.
        m_shown.clear();
        // The answer goes to every prompt, but the texts are kept for the rating prompt alone. The
        // tests use 0 for Cancel, 1 for Send Rating and 2 for the information button. The
        // responder stays installed after this method returns, so it captures the result by value
        // and writes to a member, not a local.
        XAQMLHelper::setResponder([this, result](const QString &kind, const QStringList &texts) {
            if (kind == QLatin1String("rating"))
                m_shown = texts;
            return result;
        });
        XAQMLHelper::setResponderValues(values);
        m_window.map()->rateCurrentVersion(rating);
        // Waits up to about two seconds (200 times 10 ms) with the event loop running. If no
        // prompt appears the list comes back empty, and the caller's own checks have to notice.
        for (int i = 0; i < 200 && m_shown.isEmpty(); ++i)
            QTest::qWait(10);
        return m_shown;
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
        // Addresses opened by the program land in m_urls instead of starting a browser. The
        // handlers apply to the whole process, so setting them once is enough.
        QDesktopServices::setUrlHandler("https", &m_urls, "open");
        QDesktopServices::setUrlHandler("http", &m_urls, "open");
    }

    void init()
    {
        // Installed before the window opens, so a prompt during startup is answered with 0 and
        // cannot block the test.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
        QVERIFY(m_window.open());
        // Cleared after opening, so addresses from the startup don't count in the test.
        m_urls.urls.clear();
    }

    void cleanup()
    {
        // The responder from rate() points to this object and its answer belongs to one test.
        // Removing it keeps it out of the next.
        XAQMLHelper::setResponder(nullptr);
        XAQMLHelper::setResponderValues({});
        m_window.close();
    }

    void offeredFromTheThirdStart_data()
    {
        QTest::addColumn<QVariant>("disabled");
        QTest::addColumn<QString>("lastRated");
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("offered");
        const QString now = globalShortVersionString();
        // The rows pin down the rule: at least three starts, and not both disabled and last rated
        // in the current version. An invalid QVariant means the key is not written at all.
        QTest::newRow("second start") << QVariant() << "" << 2 << false;
        QTest::newRow("third start") << QVariant() << "" << 3 << true;
        // The disabled mark holds for the version it was set in, so an older version in
        // lastRatedVersion brings the offer back.
        QTest::newRow("rated an older version") << QVariant(true) << "Quenmark 0.1" << 3 << true;
        QTest::newRow("rated this version") << QVariant(true) << now << 30 << false;
        QTest::newRow("this version, not disabled") << QVariant(false) << now << 3 << true;
    }

    void offeredFromTheThirdStart()
    {
        QFETCH(QVariant, disabled);
        QFETCH(QString, lastRated);
        QFETCH(int, counter);
        QFETCH(bool, offered);
        QSettings settings;
        if (disabled.isValid())
            settings.setValue("rateMeDisabled", disabled);
        settings.setValue("lastRatedVersion", lastRated);
        settings.setValue("currentVersionOpenCounter", counter);
        AIActionMapWidget *map = m_window.map();
        // Reads the settings directly and is right at once. The menu entry was set up when the
        // window opened, before these settings were written, and needs the update below.
        QCOMPARE(map->featureCheckForRateMe(), offered);
        // The library menu asks again when told to.
        map->updateRatingData();
        QQuickItem *entry = m_window.item("libraryRatingEntry");
        QTRY_COMPARE(entry->isVisible(), offered);
        if (offered) {
            QCOMPARE(m_window.item("libraryRatingLabel")->property("text").toString(), "Rate " + globalShortVersionString());
            // Dismissing hides it for this version only.
            QMetaObject::invokeMethod(m_window.item("libraryRatingDismiss"), "clicked");
            QTRY_VERIFY(!entry->isVisible());
            QCOMPARE(settings.value("lastRatedVersion").toString(), globalShortVersionString());
            // Acts as if the dismissal had happened in an earlier version; the offer must return
            // although nothing else was reset.
            settings.setValue("lastRatedVersion", "Quenmark 0.1");
            QVERIFY(map->featureCheckForRateMe());
        }
        map->clearRatingData();
        for (const char *key : {"rateMeDisabled", "lastRatedVersion", "currentVersionOpenCounter", "lastOpenedVersion"})
            QVERIFY2(!settings.contains(key), key);
        // With the start counter gone too, the prompt counts as not yet due.
        QVERIFY(!map->featureCheckForRateMe());
    }

    void cancelAndInformationButton()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // A working server is configured although nothing should be sent; without one, an empty
        // request list would prove nothing.
        configureServer(server.serverPort(), false);
        QSettings settings;
        // Three starts make the prompt due, so the check near the end can show that neither answer
        // used up the offer.
        settings.setValue("currentVersionOpenCounter", 3);

        const QStringList texts = rate(0, {}, 3);
        // Title twice, the review label, no store offer, the reply label,
        // the support address, the buttons, no initial review, the rating.
        QCOMPARE(texts.value(0), "Rate " + globalShortVersionString());
        QCOMPARE(texts.value(1), texts.value(0));
        QCOMPARE(texts.value(2), QStringLiteral("Review (Optional)"));
        QCOMPARE(texts.value(3), QString());
        QCOMPARE(texts.value(4), QStringLiteral("Email for Reply (Optional)"));
        QVERIFY(texts.value(5).endsWith(XAWebAddresses::supportMailAddress()));
        QVERIFY(!texts.value(5).contains("AppStore"));
        QCOMPARE(texts.value(7), QStringLiteral("Cancel"));
        QCOMPARE(texts.value(8), QStringLiteral("Send Rating"));
        QCOMPARE(texts.value(9), QString());
        QCOMPARE(texts.value(10), QStringLiteral("3"));
        // Something that must not happen can't be waited for, so a late write or request gets a
        // moment to show itself.
        QTest::qWait(100);
        QVERIFY(!settings.contains("rateMeDisabled"));
        QVERIFY(!settings.contains("lastRatedVersion"));
        QVERIFY(m_urls.urls.isEmpty());

        // The information button opens the rating page and leaves the version unrated.
        rate(2, {});
        QTRY_COMPARE(m_urls.urls.size(), 1);
        QCOMPARE(m_urls.urls.at(0), QUrl(XAWebAddresses::page(XAWebAddresses::RatingPage)));
        QVERIFY(!settings.contains("rateMeDisabled"));
        QVERIFY(m_window.map()->featureCheckForRateMe());
        QTest::qWait(100);
        QVERIFY(server.requestLines.isEmpty());
    }

    void confirmedStoreChoiceSendsNothing()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        configureServer(server.serverPort(), false);
        QSignalSpy finished(m_window.map(), &AIActionMapWidget::ratingRequestFinished);
        // Choosing the store opens one address and marks the version as rated, but bypasses the
        // request: the server sees nothing and ratingRequestFinished is not emitted.
        rate(1, {{"ratingInputGetLastRatingValue", "5"}, {"ratingInputGetLastRateOnAppStoreValue", "true"}});
        QTRY_COMPARE(m_urls.urls.size(), 1);
        QCOMPARE(QSettings().value("lastRatedVersion").toString(), globalShortVersionString());
        QVERIFY(QSettings().value("rateMeDisabled").toBool());
        QTest::qWait(150);
        QVERIFY(server.requestLines.isEmpty());
        QCOMPARE(finished.count(), 0);
    }

    void ratingReachesTheServer_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // Three kinds of reply with the same expected outcome, since the test body makes no
        // distinction between them.
        QTest::newRow("json reply") << QByteArray("{\"success\":true,\"message\":\"thanks\",\"token\":\"t\"}");
        QTest::newRow("short reply") << QByteArray("ok");
        QTest::newRow("no json") << QByteArray("<html>not json</html>");
    }

    void ratingReachesTheServer()
    {
        QFETCH(QByteArray, reply);
        LoopbackHttpServer server;
        server.body = reply;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        configureServer(server.serverPort(), false);
        QSettings().setValue("currentVersionOpenCounter", 3);
        QSignalSpy finished(m_window.map(), &AIActionMapWidget::ratingRequestFinished);
        rate(1, {{"ratingInputGetLastRatingValue", "4"},
                 {"ratingInputGetLastReviewValue", QStringLiteral("a+b&c #1 =\u00fc")},
                 {"ratingInputGetLastReplyValue", QString()},
                 {"ratingInputGetLastRateOnAppStoreValue", "false"}});
        QTRY_COMPARE(finished.count(), 1);
        // True even for the reply that is no JSON: the result tells that the server answered, not
        // that the answer could be parsed.
        QVERIFY(finished.at(0).at(0).toBool());
        QCOMPARE(server.requestLines.size(), 1);
        // A request line has three parts: method, target, protocol. An unencoded blank in the
        // review would split the target, and part 1 would lose its end.
        const QList<QByteArray> parts = server.requestLines.first().split(' ');
        QCOMPARE(parts.value(0), QByteArray("GET"));
        // StrictMode rejects a badly encoded target, where the default mode would quietly repair
        // it and hide the mistake.
        const QUrl target = QUrl(QString::fromLatin1("http://127.0.0.1" + parts.value(1)), QUrl::StrictMode);
        QCOMPARE(target.path(), QStringLiteral("/api/sync5/review/process.php"));
        // A form decoder reads "+" as a blank: nothing here may need it.
        QVERIFY(!target.query(QUrl::FullyEncoded).contains('+'));
        const QUrlQuery query(target);
        QStringList names;
        for (const auto &item : query.queryItems())
            names << item.first;
        // Compares order as well as presence. It is also what proves that an empty REPLYTO is
        // sent, because queryItemValue() returns an empty string for a missing name too.
        QCOMPARE(names, (QStringList{"ACTION", "PRODUCT", "VERSION", "ARCH", "PLATFORM", "PLATFORMVERSION", "UUID",
                                     "RATING", "REPLYTO", "REVIEW"}));
        QCOMPARE(query.queryItemValue("ACTION", QUrl::FullyDecoded), QStringLiteral("RATING"));
        QCOMPARE(query.queryItemValue("PRODUCT", QUrl::FullyDecoded), QCoreApplication::applicationName());
        QCOMPARE(query.queryItemValue("UUID", QUrl::FullyDecoded), QStringLiteral("{0b6f3a52-1111-2222-3333-444455556666}"));
        QCOMPARE(query.queryItemValue("RATING", QUrl::FullyDecoded), QStringLiteral("4"));
        QCOMPARE(query.queryItemValue("REVIEW", QUrl::FullyDecoded), QStringLiteral("a+b&c #1 =\u00fc"));
        QCOMPARE(query.queryItemValue("REPLYTO", QUrl::FullyDecoded), QString());
        // Rated: the menu stops offering it.
        QCOMPARE(QSettings().value("lastRatedVersion").toString(), globalShortVersionString());
        QTRY_VERIFY(!m_window.item("libraryRatingEntry")->isVisible());
    }

    void certificateErrorsFailTheRequest()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS in this Qt build");
        LoopbackTlsServer server;
        QFile cert(QFINDTESTDATA("data/rating-test-cert.pem"));
        QFile key(QFINDTESTDATA("data/rating-test-key.pem"));
        QVERIFY(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        server.certificate = QSslCertificate(cert.readAll());
        server.key = QSslKey(key.readAll(), QSsl::Rsa);
        // Unreadable PEM data gives null objects rather than an error. Without this check the
        // handshake would fail for the wrong reason and the test would still pass.
        QVERIFY(!server.certificate.isNull() && !server.key.isNull());
        QVERIFY(server.listen(QHostAddress::LocalHost));
        configureServer(server.serverPort(), true);
        QSignalSpy finished(m_window.map(), &AIActionMapWidget::ratingRequestFinished);
        rate(1, {{"ratingInputGetLastRatingValue", "2"}, {"ratingInputGetLastReviewValue", "private words"}});
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!finished.at(0).at(0).toBool());
        QVERIFY(!server.received.contains("private words"));
        // Stricter than the search above: it also catches an encoded review or a request without
        // one.
        QVERIFY(server.received.isEmpty());
        // Still marked as rated.
        QCOMPARE(QSettings().value("lastRatedVersion").toString(), globalShortVersionString());
    }

    void withoutServerNothingIsSent()
    {
        // configureServer() is not called here. The request must still report its end, with false,
        // and the version counts as rated all the same.
        QSignalSpy finished(m_window.map(), &AIActionMapWidget::ratingRequestFinished);
        rate(1, {{"ratingInputGetLastRatingValue", "5"}});
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!finished.at(0).at(0).toBool());
        QVERIFY(m_urls.urls.isEmpty());
        QVERIFY(QSettings().value("rateMeDisabled").toBool());
    }

    // The real dialog, filled in and sent as a user would.
    void ratingDialog()
    {
        // Without a responder the real dialog is shown, so the test has to press its button
        // itself.
        XAQMLHelper::setResponder(nullptr);
        LoopbackHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        configureServer(server.serverPort(), false);
        QSignalSpy finished(m_window.map(), &AIActionMapWidget::ratingRequestFinished);
        // The dialogs are made when first asked for.
        QVERIFY(QMetaObject::invokeMethod(m_window.root, "loadDialogs"));
        QObject *dialog = m_window.root->findChild<QObject *>("ratingDialog");
        QVERIFY(dialog);
        bool seen = false;
        // Set up before the prompt is requested, so it fires whether that call runs an event loop
        // of its own or returns at once. The result is kept in "seen" and checked outside, which
        // also proves that the lambda ran.
        QTimer::singleShot(300, this, [&]() {
            seen = dialog->property("visible").toBool();
            // The dialog starts with the rating passed in, 3. It is then changed to 5, so the 5 in
            // the request can come from the dialog alone.
            QCOMPARE(dialog->property("rating").toInt(), 3);
            dialog->setProperty("rating", 5);
            dialog->setProperty("review", "Works well");
            if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
                QTest::qWait(200);
                m_window.root->grabWindow().save("rating-dialog.png");
            }
            QMetaObject::invokeMethod(dialog, "okPressed");
        });
        m_window.map()->rateCurrentVersion(3);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(seen);
        QCOMPARE(server.requestLines.size(), 1);
        // The host "h" is a filler that makes the target a full URL; just the query is read.
        const QUrlQuery query(QUrl(QString::fromLatin1("http://h" + server.requestLines.first().split(' ').value(1))));
        QCOMPARE(query.queryItemValue("RATING"), QStringLiteral("5"));
        QCOMPARE(query.queryItemValue("REVIEW", QUrl::FullyDecoded), QStringLiteral("Works well"));
    }

private:
    MainWindowHarness::Window m_window;
    UrlCollector m_urls;
    QStringList m_shown;
};

// Classes with Q_OBJECT are defined in this .cpp, so the moc output has to be included below,
// after their definitions.
QUENMARK_TEST_MAIN(TestRatingPrompt)
#include "tst_ratingprompt.moc"

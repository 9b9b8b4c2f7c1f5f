// The Google Tasks import against a loopback fake of Google's sign-in,
// token and Tasks endpoints (QTcpServer on 127.0.0.1): the browser sign-in
// with its state and PKCE check, the code and token exchange, lists and
// tasks over several pages, one import per start, renewals that import
// nothing, failures shown on the page, due days in three time zones.
#include "RecordingCloudDispatch.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "exchange/XAGoogleTasksImportManager.h"
#include "models/ActionModel.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>

#include "Samples.h"

namespace {
// A self-signed certificate for 127.0.0.1 and its key, made for the TLS
// fake of this test only: no system trusts it.
const char kFakeCertificate[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBjzCCATagAwIBAgIUPGB688FA7wzgmwLCgjE/PNPrtXQwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNDExMTQyNVoYDzIxMjYxMTIw\n"
    "MTExNDI1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAARAytJWcS9Q/b6GpbbJfW6FVhQNIozk8sClVk0306UrCw5dHu+QrMGN\n"
    "z164xbz1d9e+I1exj2v4x5B2Fulo4Fyqo2QwYjAdBgNVHQ4EFgQUdBwIEWXo1bJA\n"
    "TLFFvLroJe8JRfUwHwYDVR0jBBgwFoAUdBwIEWXo1bJATLFFvLroJe8JRfUwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC\n"
    "IAFJIPnktdv/Qc+ZvNdTOYFkIY64RurJtPNG17Gh7u9ZAiA6RcAwGGyyS6P2sR2A\n"
    "+ZNT0GVreTk3HH3uTueKRwIDBQ==\n"
    "-----END CERTIFICATE-----\n";
const char kFakeKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQga9U57gMA6WfWbDLP\n"
    "hjE9k5I63FJkEE8gKoOXYzN/kpmhRANCAARAytJWcS9Q/b6GpbbJfW6FVhQNIozk\n"
    "8sClVk0306UrCw5dHu+QrMGNz164xbz1d9e+I1exj2v4x5B2Fulo4Fyq\n"
    "-----END PRIVATE KEY-----\n";

// Listens with TLS under the self-signed certificate.
class TlsServer : public QTcpServer
{
protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(QSslCertificate(QByteArray(kFakeCertificate)));
        socket->setPrivateKey(QSslKey(QByteArray(kFakeKey), QSsl::Ec));
        socket->startServerEncryption();
        addPendingConnection(socket);
    }
};

// Answers HTTP/1.1 requests on 127.0.0.1 from a table of paths.
class FakeGoogle : public QObject
{
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QUrl url;
        QByteArray authorization;
        QUrlQuery form;
    };
    // path (with "?pageToken=..." when paged) -> body; a missing path: 404.
    QHash<QString, QByteArray> answers;
    QByteArray tokenStatus = "200 OK";
    QList<Request> requests;
    QString challenge; // the PKCE challenge the browser saw
    std::function<void(const Request &)> onRequest;

    explicit FakeGoogle(bool tls = false)
        : server(tls ? new TlsServer : new QTcpServer)
        , tls(tls)
    {
        server->listen(QHostAddress::LocalHost, 0);
        connect(server.get(), &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *s = server->nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s]() { serve(s); });
        });
    }
    QString base() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(tls ? "https" : "http").arg(server->serverPort());
    }
    int count(const QString &path) const
    {
        int n = 0;
        for (const Request &r : requests)
            n += r.url.path() == path;
        return n;
    }

private:
    void serve(QTcpSocket *s)
    {
        QByteArray buffer = s->property("buffer").toByteArray() + s->readAll();
        // A TLS handshake to this plain server: hang up.
        if (!tls && buffer.startsWith('\x16')) {
            s->abort();
            return;
        }
        for (;;) {
            const int end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                break;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            int length = 0;
            Request r;
            for (const QByteArray &l : lines) {
                const QByteArray line = l.trimmed();
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toInt();
                if (line.toLower().startsWith("authorization:"))
                    r.authorization = line.mid(14).trimmed();
            }
            if (buffer.size() < end + 4 + length)
                break;
            const QList<QByteArray> first = lines.first().trimmed().split(' ');
            r.method = first.value(0);
            r.url = QUrl(QString::fromLatin1(first.value(1)));
            r.form = QUrlQuery(QString::fromLatin1(buffer.mid(end + 4, length)));
            buffer.remove(0, end + 4 + length);
            requests << r;
            if (onRequest)
                onRequest(r);
            answer(s, r);
        }
        s->setProperty("buffer", buffer);
    }
    void answer(QTcpSocket *s, const Request &r)
    {
        QByteArray status = "200 OK";
        QByteArray body;
        if (r.url.path() == QLatin1String("/token")) {
            status = tokenStatus;
            const QString grant = r.form.queryItemValue("grant_type");
            const QByteArray verifier = r.form.queryItemValue("code_verifier", QUrl::FullyDecoded).toLatin1();
            const QByteArray s256 = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
            if (status != "200 OK")
                body = R"({"error":"invalid_grant","error_description":"Bad code given"})";
            else if (grant == QLatin1String("authorization_code") && r.form.queryItemValue("code", QUrl::FullyDecoded) == "4/code+one"
                     && QString::fromLatin1(s256) == challenge)
                body = R"({"access_token":"tok1","refresh_token":"ref1","expires_in":3600})";
            else if (grant == QLatin1String("refresh_token") && r.form.queryItemValue("refresh_token", QUrl::FullyDecoded) == "ref1")
                body = R"({"access_token":"tok2","expires_in":100})";
            else
                status = "400 Bad Request";
        } else if (!r.authorization.startsWith("Bearer tok")
                   || QUrlQuery(r.url).queryItemValue("maxResults") != QLatin1String("100")) {
            status = "401 Unauthorized";
        } else {
            const QString token = QUrlQuery(r.url).queryItemValue("pageToken");
            const QString key = r.url.path() + (token.isEmpty() ? QString() : "?pageToken=" + token);
            if (answers.contains(key))
                body = answers.value(key);
            else
                status = "404 Not Found";
            // As the service does: hidden tasks (those completed in Google's
            // own apps, and those cleared from view) come only when asked for.
            if (r.url.path().endsWith(QLatin1String("/tasks"))
                && QUrlQuery(r.url).queryItemValue("showHidden") != QLatin1String("true")) {
                QJsonObject page = QJsonDocument::fromJson(body).object();
                QJsonArray shown;
                for (const QJsonValue t : page.value("items").toArray())
                    if (!t.toObject().value("hidden").toBool())
                        shown.append(t);
                // (A page without hidden tasks goes out as it stands.)
                if (shown.size() < page.value("items").toArray().size()) {
                    page.insert("items", shown);
                    body = QJsonDocument(page).toJson();
                }
            }
        }
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    std::unique_ptr<QTcpServer> server;
    bool tls = false;
};

// Plays the user's browser: takes the authorization URL the dialog opens
// and follows the redirect to the dialog's loopback listener.
class Browser : public QObject
{
    Q_OBJECT
public:
    FakeGoogle *google = nullptr;
    QList<QUrl> opened;
    QString state; // "" : the one from the URL
    QString code = QStringLiteral("4/code+one");
    QNetworkAccessManager network;
    int redirectStatus = 0;

public slots:
    void open(const QUrl &url)
    {
        opened << url;
        const QUrlQuery query(url);
        google->challenge = query.queryItemValue("code_challenge");
        QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        QUrlQuery back;
        back.addQueryItem("code", QString::fromLatin1(QUrl::toPercentEncoding(code)));
        back.addQueryItem("state", state.isEmpty() ? query.queryItemValue("state") : state);
        redirect.setQuery(back);
        QNetworkReply *reply = network.get(QNetworkRequest(redirect));
        connect(reply, &QNetworkReply::finished, this, [this, reply]() {
            redirectStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->deleteLater();
        });
    }
};

QByteArray tasksPage(const QString &base, const QString &list, const QList<QJsonObject> &tasks,
                     const QString &next = QString())
{
    QJsonArray items;
    for (QJsonObject t : tasks) {
        if (!t.contains("selfLink"))
            t.insert("selfLink", base + "/tasks/v1/lists/" + list + "/tasks/" + t.value("id").toString());
        else if (t.value("selfLink").toString().isEmpty())
            t.remove("selfLink");
        items.append(t);
    }
    QJsonObject page{{"kind", "tasks#tasks"}, {"items", items}};
    if (!next.isEmpty())
        page.insert("nextPageToken", next);
    return QJsonDocument(page).toJson();
}

QStringList column(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QStringList out;
    if (q.exec(sql))
        while (q.next())
            out << q.value(0).toString();
    return out;
}
} // namespace

class TestGoogleTasksImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signInImportsEveryPageOnce();
    void failuresAreShown_data();
    void failuresAreShown();
    void aForeignStateIsTurnedAway();
    void pagesPastTheLimitsAreRefused_data();
    void pagesPastTheLimitsAreRefused();
    void dueDayInThreeZones_data();
    void dueDayInThreeZones();
    void tasksCompletedInGooglesAppsArrive();

private:
    void configure(const QString &api = QString());
    std::unique_ptr<FakeGoogle> _google;
    std::unique_ptr<Browser> _browser;
};

void TestGoogleTasksImport::init()
{
    TestEnvironment::clearSettings();
    TestDatabase::openFreshMaster();
    _google.reset(new FakeGoogle);
    _browser.reset(new Browser);
    _browser->google = _google.get();
    QDesktopServices::setUrlHandler("http", _browser.get(), "open");
}

void TestGoogleTasksImport::cleanup()
{
    QDesktopServices::unsetUrlHandler("http");
    _browser.reset();
    _google.reset();
}

void TestGoogleTasksImport::configure(const QString &api)
{
    const QString base = _google->base();
    QSettings s;
    s.setValue("googleTasksAuthUrl", base + "/auth");
    s.setValue("googleTasksTokenUrl", base + "/token");
    s.setValue("googleTasksApiUrl", api.isEmpty() ? base : api);
    s.setValue("googleTasksScope", "https://example.org/auth/tasks.readonly");
    s.setValue("googleTasksClientId", "client-1");
    // Lists over two pages (the first from the shared sample), tasks of one
    // list over two pages.
    QByteArray lists = Samples::read("googletasks/task_lists.json");
    QJsonObject first = QJsonDocument::fromJson(lists).object();
    first.insert("nextPageToken", "lists2");
    _google->answers.insert("/tasks/v1/users/@me/lists", QJsonDocument(first).toJson());
    _google->answers.insert("/tasks/v1/users/@me/lists?pageToken=lists2",
                            R"({"kind":"tasks#taskLists","items":[{"id":"errands","title":"Errands"}]})");
    // A subtask before its parent and one after it; a completed one; a note
    // and a due day; an entry without selfLink is skipped.
    _google->answers.insert(
        "/tasks/v1/lists/qwerty/tasks",
        tasksPage(base, "qwerty",
                  {QJsonObject{{"id", "c1"}, {"title", "Before parent"}, {"parent", "p1"}, {"position", "1"}},
                   QJsonObject{{"id", "p1"}, {"title", "Parent"}, {"notes", "bring\nthe list"},
                               {"due", "2019-05-20T00:00:00.000Z"}}},
                  "t2"));
    _google->answers.insert(
        "/tasks/v1/lists/qwerty/tasks?pageToken=t2",
        tasksPage(base, "qwerty",
                  {QJsonObject{{"id", "c2"}, {"title", "After parent"}, {"parent", "p1"}, {"position", "2"},
                               {"status", "completed"}, {"completed", "2024-03-02T10:00:00.000Z"}},
                   QJsonObject{{"id", "x"}, {"title", "No self link"}, {"selfLink", ""}}}));
    _google->answers.insert("/tasks/v1/lists/asdfgh/tasks", R"({"kind":"tasks#tasks"})");
    _google->answers.insert("/tasks/v1/lists/errands/tasks",
                            tasksPage(base, "errands", {QJsonObject{{"id", "e1"}, {"title", "Post office"}}}));
}

void TestGoogleTasksImport::signInImportsEveryPageOnce()
{
    QUENMARK_REQUIRE_SAMPLES();
    configure();
    XAGoogleTasksImportManager dialog;
    // The task model is replaced (a library reload) while the replies come.
    ListQuery listQuery;
    listQuery.uid = "GLOBAL INBOX";
    listQuery.sortOrder = 4;
    dialog.actionModel = new ActionModel(QSqlDatabase::database("MASTER"), listQuery);
    _google->onRequest = [&dialog](const FakeGoogle::Request &r) {
        if (r.url.path().endsWith(QLatin1String("/tasks")))
            delete dialog.actionModel.data();
    };
    RecordingCloudDispatch cloud;
    dialog.syncDispatcher = [&cloud]() -> XASyncDispatcher * { return &cloud; };
    QSignalSpy finished(&dialog, &XAGoogleTasksImportManager::importFinished);
    QSignalSpy reloads(&dialog, &XAGoogleTasksImportManager::reloadAfterImport);
    QSignalSpy roots(&dialog, &XAGoogleTasksImportManager::rootImported);
    dialog.startLogin(nullptr, false);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Google Tasks Import"));
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 1, 60000);
    QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
    QVERIFY(dialog.actionModel.isNull());
    QCOMPARE(reloads.size(), 1);
    QVERIFY2(dialog.pageText().startsWith(QLatin1String("Import Completed.")), qPrintable(dialog.pageText()));
    // The browser got the authorization request with PKCE and a loopback redirect.
    QCOMPARE(_browser->opened.size(), 1);
    const QUrlQuery auth(_browser->opened.first());
    QCOMPARE(auth.queryItemValue("client_id"), QStringLiteral("client-1"));
    QCOMPARE(auth.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
    QVERIFY(auth.queryItemValue("redirect_uri", QUrl::FullyDecoded).startsWith("http://127.0.0.1:"));
    QCOMPARE(_browser->redirectStatus, 200);
    // One token request, both pages of lists and of the paged tasks.
    QCOMPARE(_google->count("/token"), 1);
    QCOMPARE(_google->count("/tasks/v1/users/@me/lists"), 2);
    QCOMPARE(_google->count("/tasks/v1/lists/qwerty/tasks"), 2);
    QCOMPARE(column("select name from aiprojects where coalesce(super_uid,'')='' and name like 'Google%'"),
             QStringList{"Google Tasks Import"});
    // The window is told which project to show: the import's root.
    QCOMPARE(roots.size(), 1);
    QCOMPARE(column("select name from aiprojects where uid='" + roots.first().at(0).toString() + "'"),
             QStringList{"Google Tasks Import"});
    QCOMPARE(column("select p.name from aiprojects p join aiprojects r on r.uid=p.super_uid where "
                    "r.name='Google Tasks Import' order by p.id"),
             (QStringList{"My Tasks 1", "My Tasks 2", "Errands"}));
    // Subtasks before and after their parent both hang under it; notes,
    // the due day (local midnight, Berlin summer time) and completion kept.
    QCOMPARE(column("select i.name || '<' || coalesce(s.name, '') || '|' || coalesce(i.end_dt, '') || '|' || "
                    "(i.completed_dt is not null) from aiitems i join aiprojects p on p.uid=i.aiprojects_uid "
                    "left join aiitems s on s.uid=i.super_uid where p.name='My Tasks 1' order by i.id"),
             (QStringList{"Parent<|2019-05-19 22:00:00 +0000|0", "Before parent<Parent||0", "After parent<Parent||1"}));
    QVERIFY(column("select comment from aiitems where name='Parent'").value(0).contains("the list"));
    QVERIFY(column("select name from aiitems where name='No self link'").isEmpty());
    QVERIFY(dialog.lastSummary().contains(QLatin1String("4 tasks imported, 1 skipped")));
    // The root, three lists and four tasks: each with its dispatch row.
    QCOMPARE(cloud.calls.size(), 8);
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 8);

    // The token is renewed two minutes before it ends; a renewal imports nothing.
    QVERIFY(dialog.refreshArmed());
    QCOMPARE(dialog.refreshIntervalMs(), (3600 - 120) * 1000);
    dialog.getAccessTokenFromRefreshToken();
    QTRY_VERIFY_WITH_TIMEOUT(_google->count("/token") == 2 && dialog.refreshIntervalMs() == 50 * 1000, 60000);
    QCOMPARE(_google->count("/tasks/v1/users/@me/lists"), 2);
    QCOMPARE(_google->requests.last().form.queryItemValue("grant_type"), QStringLiteral("refresh_token"));

    // A second start renews the token without the browser and imports once more.
    dialog.startLogin(nullptr, false);
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 2, 60000);
    QVERIFY(finished.last().at(0).toBool());
    QCOMPARE(_browser->opened.size(), 1);
    QCOMPARE(_google->count("/token"), 3);
    QCOMPARE(_google->count("/tasks/v1/users/@me/lists"), 4);
    QCOMPARE(column("select count(*) from aiprojects where name='Google Tasks Import'"), QStringList{"2"});
    QCOMPARE(reloads.size(), 2);
}

void TestGoogleTasksImport::failuresAreShown_data()
{
    QTest::addColumn<QByteArray>("tokenStatus");
    QTest::addColumn<int>("tls"); // 0 none, 1 to a plain server, 2 an untrusted certificate
    QTest::addColumn<QString>("shown");
    QTest::newRow("token refused") << QByteArray("400 Bad Request") << 0 << "Bad code given";
    // TLS failures are shown, never passed over.
    QTest::newRow("TLS to a plain server") << QByteArray("200 OK") << 1 << "Reading your Google Tasks failed";
    QTest::newRow("TLS with an untrusted certificate")
        << QByteArray("200 OK") << 2 << "SSL handshake failed";
}

void TestGoogleTasksImport::failuresAreShown()
{
    QUENMARK_REQUIRE_SAMPLES();
    QFETCH(QByteArray, tokenStatus);
    QFETCH(int, tls);
    QFETCH(QString, shown);
    FakeGoogle secure(true);
    configure(tls == 1 ? _google->base().replace("http:", "https:") : tls == 2 ? secure.base() : QString());
    secure.answers = _google->answers;
    _google->tokenStatus = tokenStatus;
    XAGoogleTasksImportManager dialog;
    QSignalSpy finished(&dialog, &XAGoogleTasksImportManager::importFinished);
    const int projects = TestDatabase::rowCount("aiprojects");
    dialog.startLogin(nullptr, false);
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 1, 60000);
    QVERIFY(!finished.first().at(0).toBool());
    QVERIFY2(dialog.pageText().contains(shown), qPrintable(dialog.pageText()));
    QVERIFY(dialog.pageText().startsWith(QLatin1String("The Google Tasks import failed.")));
    QCOMPARE(TestDatabase::rowCount("aiprojects"), projects);
    // The untrusted server got no request: the connection ended in its handshake.
    QVERIFY(secure.requests.isEmpty());
}

// Pages the reader refuses: nothing is stored and the reason is shown.
void TestGoogleTasksImport::pagesPastTheLimitsAreRefused_data()
{
    QTest::addColumn<int>("tasksEach"); // tasks of the lists qwerty and errands, one page each
    QTest::addColumn<QByteArray>("errandsPage"); // instead of errands' tasks, if given
    QTest::addColumn<QString>("shown");
    // Qt's reader would keep the object the second "items" replaces.
    QTest::newRow("a name twice in one page")
        << 0 << QByteArray(R"({"kind":"tasks#tasks","items":[{"id":"a"}],"items":[]})") << "names a field twice";
    // Each list within the cap, both together past it.
    QTest::newRow("lists together past the cap")
        << XAImportManager::maxRecords / 2 + 1 << QByteArray() << "more than 500000 tasks";
}

void TestGoogleTasksImport::pagesPastTheLimitsAreRefused()
{
    QUENMARK_REQUIRE_SAMPLES();
    QFETCH(int, tasksEach);
    QFETCH(QByteArray, errandsPage);
    QFETCH(QString, shown);
    configure();
    const QString base = _google->base();
    if (tasksEach > 0) {
        for (const QString list : {QStringLiteral("qwerty"), QStringLiteral("errands")}) {
            QList<QJsonObject> tasks;
            for (int i = 0; i < tasksEach; ++i)
                tasks << QJsonObject{{"id", QString::number(i)}};
            _google->answers.insert("/tasks/v1/lists/" + list + "/tasks", tasksPage(base, list, tasks));
        }
    }
    if (!errandsPage.isEmpty())
        _google->answers.insert("/tasks/v1/lists/errands/tasks", errandsPage);
    XAGoogleTasksImportManager dialog;
    QSignalSpy finished(&dialog, &XAGoogleTasksImportManager::importFinished);
    const int projects = TestDatabase::rowCount("aiprojects");
    dialog.startLogin(nullptr, false);
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 1, 120000);
    QVERIFY(!finished.first().at(0).toBool());
    QVERIFY2(dialog.pageText().contains(shown), qPrintable(dialog.pageText()));
    QCOMPARE(TestDatabase::rowCount("aiprojects"), projects);
}

void TestGoogleTasksImport::aForeignStateIsTurnedAway()
{
    QUENMARK_REQUIRE_SAMPLES();
    configure();
    _browser->state = QStringLiteral("not-the-dialogs");
    XAGoogleTasksImportManager dialog;
    dialog.startLogin(nullptr, false);
    QTRY_VERIFY_WITH_TIMEOUT(_browser->redirectStatus == 400, 60000);
    QCOMPARE(_google->count("/token"), 0);
    QVERIFY2(dialog.pageText().startsWith(QLatin1String("Continue in your browser.")), qPrintable(dialog.pageText()));
    // Choosing the import again while it waits signs in anew, with a new state.
    QSignalSpy finished(&dialog, &XAGoogleTasksImportManager::importFinished);
    _browser->state.clear();
    dialog.startLogin(nullptr, false);
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 1, 60000);
    QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
    QCOMPARE(_browser->opened.size(), 2);
    QVERIFY(QUrlQuery(_browser->opened.at(0)).queryItemValue("state")
            != QUrlQuery(_browser->opened.at(1)).queryItemValue("state"));
}

void TestGoogleTasksImport::dueDayInThreeZones_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << "2019-05-20" << "2019-05-19 22:00:00 +0000";
    QTest::newRow("New York") << QByteArray("America/New_York") << "2019-05-20" << "2019-05-20 04:00:00 +0000";
    QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << "2019-05-20" << "2019-05-19 15:00:00 +0000";
    // The clocks jump from 00:00 to 01:00 that day: it starts at 01:00.
    QTest::newRow("Santiago, a day without midnight")
        << QByteArray("America/Santiago") << "2026-09-06" << "2026-09-06 04:00:00 +0000";
}

// The day Google keeps is that day's local midnight wherever the user is
// (its first moment where the clocks skip midnight).
void TestGoogleTasksImport::dueDayInThreeZones()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, due);
    QFETCH(QString, stored);
    const QByteArray before = qgetenv("TZ");
    TestEnvironment::setTimeZone(zone);
    const auto lists = XAGoogleTasksImportManager::parseTasks(
        QStringLiteral(R"({"kind":"tasks#tasks","items":[{"id":"a","title":"A","due":"%1T00:00:00.000Z"}]})")
            .arg(due)
            .toUtf8(),
        "x");
    TestEnvironment::setTimeZone(before);
    QCOMPARE(lists.value(0).parsed.records.value(0).dueDate, stored);
}

// Google's web page and phone apps hide a task as soon as it is ticked
// off; the service returns it only when hidden tasks are asked for.
void TestGoogleTasksImport::tasksCompletedInGooglesAppsArrive()
{
    QUENMARK_REQUIRE_SAMPLES();
    configure();
    const QString base = _google->base();
    _google->answers.insert(
        "/tasks/v1/lists/errands/tasks",
        tasksPage(base, "errands",
                  {QJsonObject{{"id", "e1"}, {"title", "Post office"}},
                   QJsonObject{{"id", "e2"}, {"title", "Ticked off on the phone"}, {"status", "completed"},
                               {"completed", "2024-03-02T10:00:00.000Z"}, {"hidden", true}},
                   QJsonObject{{"id", "e3"}, {"title", "Its subtask"}, {"parent", "e2"}, {"status", "completed"},
                               {"completed", "2024-03-02T10:00:00.000Z"}, {"hidden", true}}}));
    XAGoogleTasksImportManager dialog;
    QSignalSpy finished(&dialog, &XAGoogleTasksImportManager::importFinished);
    dialog.startLogin(nullptr, false);
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 1, 60000);
    QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
    QCOMPARE(column("select i.name || '<' || coalesce(s.name, '') || '|' || coalesce(i.completed_dt, '') from aiitems i "
                    "join aiprojects p on p.uid=i.aiprojects_uid left join aiitems s on s.uid=i.super_uid "
                    "where p.name='Errands' order by i.id"),
                (QStringList{"Post office<|", "Ticked off on the phone<|2024-03-02 10:00:00 +0000",
                             "Its subtask<Ticked off on the phone|2024-03-02 10:00:00 +0000"}));
}

QUENMARK_TEST_MAIN(TestGoogleTasksImport)
#include "tst_googletasksimport.moc"

// The private cloud push against a fake service on 127.0.0.1: the request
// frame, the one use-SSL reader, the cached token, verified TLS, the push
// cycle's coalescing, dropping and retrying, and the bodies it posts.
#include "FakeCloudServer.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "core/Json.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "preferences/XASecretStore.h"
#include "sync/XACloudRequestFrame.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestCloudSync : public QObject
{
    Q_OBJECT

    QSqlDatabase m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<XAPrivateCloudSyncController> m_cloud;

    static QString cert(const char *name) { return QFINDTESTDATA(QStringLiteral("../support/certs/") + name); }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db);
        QVERIFY2(query.prepare(sql), qPrintable(sql));
        for (const QVariant &value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(sql));
    }

    // Starts the fake service (HTTPS with certificate when given) and signs
    // the controller in to it.
    void connectTo(const char *certificate = nullptr, bool trustCA = false)
    {
        m_server = std::make_unique<FakeCloudServer>(m_dir->filePath(QStringLiteral("cloud.sqlite")));
        if (certificate)
            QVERIFY(m_server->useCertificate(cert(certificate), cert("server-key.pem")));
        QVERIFY(m_server->start());
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/test");
        settings.setValue("prefPrivateCloudUseSSL", certificate != nullptr);
        if (trustCA)
            settings.setValue("prefPrivateCloudCACertificate", cert("ca.pem"));
        XASecretStore::setValue("prefPrivateCloudToken", "tok-secret");
        QVERIFY(m_cloud->reloadSyncConnection());
    }

    void queue(const QString &action, const QString &table, const QString &uid)
    {
        exec("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)", {action, table, uid});
    }

    QStringList paths() const
    {
        QStringList out;
        for (const auto &request : m_server->requests)
            out << request.path.section('/', 3);
        return out;
    }

    QVariant cell(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db);
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec() || !query.next())
            return QVariant(QStringLiteral("<no row>"));
        return query.value(0);
    }

    int count(const QString &table) { return cell("select count(*) from " + table).toInt(); }

    int committed() { return QSettings().value("prefPrivateCloudLastSyncID5", 0).toInt(); }

    // A constraint of the file that pulled records break: a row of the table
    // whose column holds "refused" is refused on insert and on update.
    void refuseValue(const QString &table, const QString &column)
    {
        for (const char *event : {"insert", "update"})
            exec(QString("create trigger test_refuse_%1_%2 before %2 on %1 when new.%3 = 'refused' "
                         "begin select raise(abort, 'refused by the test'); end")
                     .arg(table, QString(event), column));
    }


    // --- The fake service as a program of its own ---------------------------

    std::unique_ptr<QProcess> m_program;
    QByteArray m_programOut;
    quint16 m_programPort = 0;

    QString stateFile() const { return m_dir->filePath(QStringLiteral("cloud.sqlite")); }

    // Starts the service program on the state file (port 0: any), leaving
    // the first request to stallScript hanging; waits for it to listen.
    void startProgram(quint16 port = 0, const QString &stallScript = QString(),
                      const QString &listVersion = QStringLiteral("5.0"))
    {
        m_program = std::make_unique<QProcess>();
        m_programOut.clear();
        QProcess *program = m_program.get();
        connect(program, &QProcess::readyReadStandardOutput, this,
                [this, program]() { m_programOut += program->readAllStandardOutput(); });
        program->setProcessChannelMode(QProcess::SeparateChannels);
        program->start(QStringLiteral(QUENMARK_FAKECLOUD),
                       {stateFile(), QString::number(port), stallScript.isEmpty() ? QStringLiteral("-") : stallScript,
                        listVersion});
        QTRY_VERIFY2_WITH_TIMEOUT(m_programOut.contains("LISTENING "), program->readAllStandardError().constData(),
                                  60000);
        const int at = m_programOut.indexOf("LISTENING ");
        m_programPort = quint16(m_programOut.mid(at + 10, m_programOut.indexOf('\n', at) - at - 10).toUInt());
        QVERIFY(m_programPort != 0);
    }

    // Ends the program as a crash would (SIGKILL).
    void killProgram()
    {
        m_program->kill();
        QTRY_VERIFY_WITH_TIMEOUT(m_program->state() == QProcess::NotRunning, 60000);
        m_program.reset();
    }

    // Signs the controller in to host:port with the access uid.
    void signIn(quint16 port, const QString &accessUID = QStringLiteral("DESKTOP/test"))
    {
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", QStringLiteral("127.0.0.1:%1").arg(port));
        settings.setValue("prefPrivateCloudAccessUID", accessUID);
        settings.setValue("prefPrivateCloudUseSSL", false);
        XASecretStore::setValue("prefPrivateCloudToken", "tok-secret");
        QVERIFY(m_cloud->reloadSyncConnection());
    }

    // A statement of the state file (the program may hold it open).
    QVariant stateCell(const QString &sql, const QVariantList &values = {})
    {
        QVariant out;
        {
            QSqlDatabase state = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("state-reader"));
            state.setDatabaseName(stateFile());
            if (state.open()) {
                QSqlQuery query(state);
                query.prepare(sql);
                for (const QVariant &value : values)
                    query.addBindValue(value);
                if (query.exec() && query.next())
                    out = query.value(0);
            }
            state.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("state-reader"));
        return out;
    }
    // The largest change id of the service, apart from or only attachments.
    int lastServerId(bool attachments)
    {
        return stateCell(QStringLiteral("select coalesce(max(id), 0) from changes where (tablename='aiattachments')=?"),
                         {attachments ? 1 : 0})
            .toInt();
    }
    int committedAttachments() { return QSettings().value("prefPrivateCloudLastAttachmentSyncID5", 0).toInt(); }

    // A change written the way the program writes one: the row, its
    // change-log row and its push queue row, through the controller.
    bool change(XAPrivateCloudSyncController *cloud, QSqlDatabase db, const QString &action, const QString &table,
                const QString &uid, const QString &sql, const QVariantList &values)
    {
        return XADBHelper::runSQLWithChangeLogOnDatabase(db, sql, values, action, table, uid, cloud);
    }

    // --- Two profiles in one process ------------------------------------------

    // A data file with its controller; the process's settings hold the
    // active profile's access uid and commit points, the others' are kept.
    struct Profile
    {
        XAPrivateCloudSyncController *cloud;
        QSqlDatabase db;
        QString accessUID;
        QVariantMap keys;
    };
    Profile *m_activeProfile = nullptr;

    void activateProfile(Profile &profile)
    {
        static const QStringList own = {"prefPrivateCloudLastSyncID", "prefPrivateCloudLastSyncID5",
                                        "prefPrivateCloudLastAttachmentSyncID5", "prefPrivateCloudLastSync"};
        QSettings settings;
        if (m_activeProfile)
            for (const QString &key : own)
                m_activeProfile->keys.insert(key, settings.value(key));
        for (const QString &key : own) {
            if (profile.keys.value(key).isValid())
                settings.setValue(key, profile.keys.value(key));
            else
                settings.remove(key);
        }
        settings.setValue("prefPrivateCloudAccessUID", profile.accessUID);
        profile.cloud->reloadSyncConnection();
        m_activeProfile = &profile;
    }

    // Pushes and pulls until both queues are empty and the commit points
    // stand at the service's last changes; then stops.
    bool syncProfile(Profile &profile)
    {
        activateProfile(profile);
        profile.cloud->enableAutoUpdate(100);
        auto inStep = [&]() {
            return profile.cloud->sizeOfPushBacklog() == 0 && !profile.cloud->pullBusy()
                   && !profile.cloud->pushActive() && !profile.cloud->pushScheduled()
                   && profile.cloud->applyBacklog() == 0 && committed() == lastServerId(false)
                   && committedAttachments() == lastServerId(true);
        };
        const bool done = QTest::qWaitFor(inStep, 60000);
        profile.cloud->disableAutoUpdate();
        // Nothing of this profile still on its way: an update check answered
        // just before asks for its list on a later turn (the settings are
        // this profile's only until the next one is activated).
        QTest::qWait(50);
        const bool settled = QTest::qWaitFor(inStep, 60000);
        return done && settled;
    }

    // The first difference between two libraries' synced tables, "" when
    // they hold the same rows: every column but the local id, NULL and the
    // empty text alike (the program reads them alike; the service sends a
    // NULL as ""), dates compared by the moment they name.
    static QString libraryDifference(QSqlDatabase a, QSqlDatabase b)
    {
        static const QStringList tables = {"aiprojects",    "aiitems",         "aicontexts",
                                           "aiitemcontext", "aiattachments",   "aiitemsorting",
                                           "aiitemprogress", "aikanbanstreams", "aikanbanstreamsorting"};
        auto dump = [](QSqlDatabase db, const QString &table) {
            QMap<QString, QStringList> rows;
            QSqlQuery query(db);
            if (!query.exec("select * from " + table))
                return rows;
            while (query.next()) {
                const QSqlRecord record = query.record();
                QStringList cells;
                for (int i = 0; i < record.count(); ++i) {
                    const QString name = record.fieldName(i).toLower();
                    if (name == "id")
                        continue;
                    QString text = record.value(i).toString();
                    if (name.endsWith("_dt") && !text.isEmpty()) {
                        const QDateTime moment = XAHelper::sqlDateToQDateTime(text);
                        if (moment.isValid())
                            text = moment.toUTC().toString(Qt::ISODate);
                    }
                    cells << name + "=" + text;
                }
                rows.insert(record.value("uid").toString(), cells);
            }
            return rows;
        };
        for (const QString &table : tables) {
            const QMap<QString, QStringList> left = dump(a, table);
            const QMap<QString, QStringList> right = dump(b, table);
            for (const QString &uid : left.keys() + right.keys()) {
                if (!left.contains(uid) || !right.contains(uid))
                    return QString("%1 %2: only in %3").arg(table, uid, left.contains(uid) ? "A" : "B");
                const QStringList l = left.value(uid);
                const QStringList r = right.value(uid);
                for (int i = 0; i < l.size(); ++i)
                    if (l.value(i) != r.value(i))
                        return QString("%1 %2: A %3, B %4").arg(table, uid, l.value(i), r.value(i));
            }
        }
        return QString();
    }

private slots:
    void init()
    {
        TestEnvironment::clearSettings();
        XASecretStore::remove("prefPrivateCloudToken");
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = TestDatabase::openFreshMaster();
        m_cloud = std::make_unique<XAPrivateCloudSyncController>();
        m_cloud->setDatabase(m_db);
    }

    void cleanup()
    {
        m_activeProfile = nullptr;
        if (m_program)
            killProgram();
        m_cloud.reset();
        m_server.reset();
        m_dir.reset();
        m_db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void useSSLReader_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("ssl");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("text 1") << QVariant("1") << true;
        QTest::newRow("text 0") << QVariant("0") << false;
        QTest::newRow("text true") << QVariant("true") << true;
        QTest::newRow("text false") << QVariant("false") << false;
        QTest::newRow("text False") << QVariant(" False ") << false;
        QTest::newRow("bool true") << QVariant(true) << true;
        QTest::newRow("bool false") << QVariant(false) << false;
        QTest::newRow("int 0") << QVariant(0) << false;
        QTest::newRow("int 1") << QVariant(1) << true;
    }

    // One reader: a stored "true" is on, no value is on.
    void useSSLReader()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, ssl);
        QCOMPARE(XACloudRequestFrame::useSSLFromValue(stored), ssl);
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", "cloud.example");
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/a");
        if (stored.isValid())
            settings.setValue("prefPrivateCloudUseSSL", stored);
        settings.sync();
        XASecretStore::setValue("prefPrivateCloudToken", "t");
        m_cloud->reloadSyncConnection();
        QCOMPARE(m_cloud->useSSL(), ssl);
    }

    void requestFrame()
    {
        const QUrl url = XACloudRequestFrame::url(true, "cloud.example:8443", "task/create.php", "a+b/c",
                                                  "2024-03-05 12:00:00.123 +0000/DESKTOP/host", {{"uids", "x y,z"}});
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QString("https://cloud.example:8443/api/sync5/task/create.php?TOKEN=a%2Bb%2Fc&ACCESSUID="
                         "2024-03-05%2012%3A00%3A00.123%20%2B0000%2FDESKTOP%2Fhost&uids=x%20y%2Cz"));
        QCOMPARE(QUrlQuery(url).queryItemValue("ACCESSUID", QUrl::FullyDecoded),
                 QString("2024-03-05 12:00:00.123 +0000/DESKTOP/host"));
        QCOMPARE(XACloudRequestFrame::url(false, "h", "updatecheck.php", "t", "a").scheme(), QString("http"));
        const QNetworkRequest request = XACloudRequestFrame::request(url);
        QCOMPARE(request.transferTimeout(), 30000);
        QCOMPARE(request.header(QNetworkRequest::ContentTypeHeader).toString(),
                 QString("application/x-www-form-urlencoded"));
        QCOMPARE(request.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
        // Secrets never reach the log.
        const QString logged = XACloudRequestFrame::redacted(url);
        QVERIFY(!logged.contains("a%2Bb"));
        QVERIFY(logged.contains("TOKEN=***"));
        QCOMPARE(XACloudRequestFrame::redacted(QString("{\"password\": \"p\\\"w\", \"x\": 1}")),
                 QString("{\"password\": \"***\", \"x\": 1}"));
    }

    void pushScripts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("script");
        QTest::newRow("task insert") << "aiitems" << "INSERT" << "task/create.php";
        QTest::newRow("task delete") << "aiitems" << "DELETE" << "task/delete.php";
        QTest::newRow("sorting update") << "aiitemsorting" << "UPDATE" << "sorting/create.php";
        QTest::newRow("project context") << "aiprojectcontext" << "UPDATE" << "contextassignment/update_p.php";
        QTest::newRow("item context") << "aiitemcontext" << "INSERT" << "contextassignment/create.php";
        QTest::newRow("context delete") << "aicontexts" << "DELETE" << "";
        QTest::newRow("lower case") << "aiitems" << "insert" << "";
        QTest::newRow("unknown table") << "aisynclog" << "INSERT" << "";
        QTest::newRow("stream sorting") << "aikanbanstreamsorting" << "UPDATE" << "kanbanstreamsorting/create.php";
        QTest::newRow("login") << "logindetails" << "UPDATE" << "logindetails/update.php";
    }

    void pushScripts()
    {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(QString, script);
        QCOMPARE(XAPrivateCloudSyncController::pushScript(table, action), script);
    }

    // The getters answer from the token read at start or reload; the
    // secret store is not asked again until the next reload.
    void tokenIsCached()
    {
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", "cloud.example");
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/a");
        XASecretStore::setValue("prefPrivateCloudToken", "tok-1");
        QVERIFY(m_cloud->reloadSyncConnection());
        QVERIFY(m_cloud->isLoggedIn());
        XASecretStore::setValue("prefPrivateCloudToken", "deactivated");
        QCOMPARE(m_cloud->server(), QString("cloud.example"));
        QVERIFY(m_cloud->verifySyncConnection(false));
        QVERIFY(!m_cloud->reloadSyncConnection());
        QCOMPARE(m_cloud->server(), QString());
        // A controller made with the token stored learns it from the event loop.
        XASecretStore::setValue("prefPrivateCloudToken", "tok-2");
        XAPrivateCloudSyncController later;
        QSignalSpy status(&later, &XAPrivateCloudSyncController::cloudSyncConnectionStatusChanged);
        QTRY_VERIFY_WITH_TIMEOUT(later.verifySyncConnection(false), 60000);
        QCOMPARE(status.count(), 1);
    }

    void pushCoalesces_data()
    {
        QTest::addColumn<QStringList>("queued"); // "ACTION table uid"
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three updates, one request")
            << QStringList{"UPDATE aiitems t1", "UPDATE aiitems t1", "UPDATE aiitems t1"}
            << QStringList{"task/update.php"};
        QTest::newRow("insert and update, one create")
            << QStringList{"INSERT aiitems t1", "UPDATE aiitems t1"} << QStringList{"task/create.php"};
        QTest::newRow("insert, delete, row gone: the delete is sent")
            << QStringList{"INSERT aiattachments gone", "DELETE aiattachments gone"}
            << QStringList{"attachment/delete.php"};
        QTest::newRow("a row whose data is gone is dropped")
            << QStringList{"UPDATE aiitemsorting gone-sort", "UPDATE aiitems t1"} << QStringList{"task/update.php"};
        QTest::newRow("two rows in order")
            << QStringList{"INSERT aiitems t1", "DELETE aiitems t0"} << QStringList{"task/create.php", "task/delete.php"};
    }

    void pushCoalesces()
    {
        QFETCH(QStringList, queued);
        QFETCH(QStringList, expected);
        exec("insert into aiitems (uid, name) values ('t1', 'Task one')");
        // Signed in first: rows waiting at the sign-in start a cycle with
        // its update check (pushCycleWaitsForItsCheck); here the push step
        // is driven alone.
        connectTo();
        for (const QString &entry : queued) {
            const QStringList parts = entry.split(' ');
            queue(parts[0], parts[1], parts[2]);
        }
        QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncCompleted);
        m_cloud->dispatchProcessNextPushRequest();
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1, 60000);
        QCOMPARE(m_cloud->sizeOfPushBacklog(), 0);
        QCOMPARE(paths(), expected);
        for (const auto &request : m_server->requests) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.query.queryItemValue("TOKEN"), QString("tok-secret"));
            QCOMPARE(request.query.queryItemValue("ACCESSUID", QUrl::FullyDecoded), QString("DESKTOP/test"));
            QVERIFY(request.rawQuery.startsWith("TOKEN="));
        }
    }

    // Dates go as UTC text, a missing date as null; every column is sent.
    void pushBody()
    {
        exec("insert into aiitems (uid, name, start_dt, review_dt) values ('t1', 'Task', "
             "'2024-03-05 13:00:00 +0100', '')");
        connectTo();
        queue("UPDATE", "aiitems", "t1");
        m_cloud->dispatchProcessNextPushRequest();
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->sizeOfPushBacklog(), 0, 60000);
        const QVariantMap body = m_server->requests.value(0).json();
        QCOMPARE(body.value("start_dt").toString(), QString("2024-03-05 12:00:00 +0000"));
        QVERIFY(body.contains("review_dt"));
        QVERIFY(body.value("review_dt").isNull());
        QCOMPARE(body.value("name").toString(), QString("Task"));
        QCOMPARE(body.value("uid").toString(), QString("t1"));
        QVERIFY(body.contains("id"));
        QCOMPARE(m_server->storedRow("aiitems", "t1").value("name").toString(), QString("Task"));
    }

    void attachmentLimit_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("sent");
        QTest::newRow("at the limit") << 0 << true;
        QTest::newRow("one over") << 1 << false;
    }

    void attachmentLimit()
    {
        QFETCH(int, extra);
        QFETCH(bool, sent);
        const QString text(int(XAPrivateCloudSyncController::maxPushedAttachmentLength()) + extra, QLatin1Char('A'));
        QCOMPARE(XAPrivateCloudSyncController::maxPushedAttachmentLength(), qint64(23592960));
        exec("insert into aiattachments (uid, attachment) values ('a1', ?)", {text});
        connectTo();
        queue("INSERT", "aiattachments", "a1");
        queue("UPDATE", "aiitems", "t-missing");
        QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncCompleted);
        m_cloud->dispatchProcessNextPushRequest();
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1, 60000);
        QCOMPARE(m_cloud->sizeOfPushBacklog(), 0);
        QCOMPARE(paths(), sent ? QStringList{"attachment/create.php"} : QStringList());
        QCOMPARE(m_cloud->lastFailureText().contains("a1"), !sent);
    }

    // A refused head row is sent again after a pause that grows; its
    // reason is kept until a success.
    void refusalBacksOff()
    {
        exec("insert into aiitems (uid, name) values ('t1', 'Task')");
        connectTo();
        queue("UPDATE", "aiitems", "t1");
        m_server->refuseNext(2, "quota exceeded");
        QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncCompleted);
        m_cloud->dispatchProcessNextPushRequest();
        QTRY_VERIFY_WITH_TIMEOUT(m_cloud->pushRetryDelay() > 0, 60000);
        QVERIFY(m_cloud->lastFailureText().contains("quota exceeded"));
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1 && m_cloud->sizeOfPushBacklog() == 0, 60000);
        // (each retry after the update check its new cycle starts with)
        QCOMPARE(m_server->requestsTo("task/update.php").size(), 3);
        QCOMPARE(m_cloud->pushRetryDelay(), 0);
        QVERIFY(m_cloud->lastFailureText().isEmpty());
        QCOMPARE(m_cloud->sizeOfPushBacklog(), 0);
    }

    void retryDelays()
    {
        QCOMPARE(XAPrivateCloudSyncController::nextRetryDelay(0), 200);
        QCOMPARE(XAPrivateCloudSyncController::nextRetryDelay(200), 400);
        QCOMPARE(XAPrivateCloudSyncController::nextRetryDelay(160000), 300000);
        QCOMPARE(XAPrivateCloudSyncController::nextRetryDelay(300000), 300000);
    }

    // An HTTP error keeps the row and reports the failure.
    void httpErrorKeepsTheRow()
    {
        exec("insert into aiitems (uid, name) values ('t1', 'Task')");
        connectTo();
        queue("UPDATE", "aiitems", "t1");
        m_server->failNextWithStatus(1, 500);
        QSignalSpy failed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncFailed);
        QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncCompleted);
        m_cloud->dispatchProcessNextPushRequest();
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 60000);
        QVERIFY(failed.at(0).at(0).toInt() != 0);
        QVERIFY(!m_cloud->lastFailureText().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1 && m_cloud->sizeOfPushBacklog() == 0, 60000);
        QCOMPARE(m_server->requestsTo("task/update.php").size(), 2);
        QCOMPARE(m_cloud->sizeOfPushBacklog(), 0);
    }

    // The failure text of an HTTP error is shown on the account page: it
    // names the request without the login token (Qt's text carries the
    // whole URL).
    void failureTextHidesTheToken_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("push") << "task/update.php";
        QTest::newRow("update check") << "updatecheck.php";
        QTest::newRow("update list") << "updatelist.php";
        QTest::newRow("record pull") << "readupdate.php";
    }

    void failureTextHidesTheToken()
    {
        QFETCH(QString, script);
        exec("insert into aiitems (uid, name) values ('t1', 'Task')");
        connectTo();
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "From elsewhere"}, {"comment", ""}});
        m_server->failScript(script, 1, 500);
        QSignalSpy failed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncFailed);
        if (script.startsWith("task/"))
            QVERIFY(change(m_cloud.get(), m_db, "UPDATE", "aiitems", "t1", "update aiitems set name='Renamed' where uid='t1'", {}));
        else
            m_cloud->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= 1, 60000);
        const QString text = m_cloud->lastFailureText();
        QVERIFY(!text.isEmpty());
        QVERIFY2(!text.contains("tok-secret"), qPrintable(text));
    }

    // A change made while the row's push is on its way (after the service
    // stored the row, before its answer is read) is sent too: the answer
    // confirms only what the request carried.
    void changeDuringPushIsSent_data()
    {
        QTest::addColumn<QStringList>("before"); // "ACTION table uid sql"
        QTest::addColumn<QString>("script");     // the push during which...
        QTest::addColumn<QStringList>("during"); // ...these changes are made
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected"); // stored at the service; "<none>": no row
        QTest::newRow("task renamed during its update")
            << QStringList{"UPDATE aiitems t1 update aiitems set name='Second' where uid='t1'"} << "task/update.php"
            << QStringList{"UPDATE aiitems t1 update aiitems set name='Third' where uid='t1'"} << "aiitems"
            << "t1" << "name" << "Third";
        QTest::newRow("task renamed during its create")
            << QStringList{"INSERT aiitems t2 insert into aiitems (uid, name) values ('t2', 'New')"}
            << "task/create.php"
            << QStringList{"UPDATE aiitems t2 update aiitems set name='New, renamed' where uid='t2'"} << "aiitems"
            << "t2" << "name" << "New, renamed";
        QTest::newRow("note cleared during an update")
            << QStringList{"UPDATE aiitems t1 update aiitems set comment='A note' where uid='t1'"} << "task/update.php"
            << QStringList{"UPDATE aiitems t1 update aiitems set comment=NULL where uid='t1'"} << "aiitems" << "t1"
            << "comment" << "";
        QTest::newRow("attachment deleted during its create, then put back")
            << QStringList{"INSERT aiattachments a1 insert into aiattachments (uid, itemuid, link) values ('a1', 't1', "
                           "'a.txt')"}
            << "attachment/create.php"
            << QStringList{"DELETE aiattachments a1 delete from aiattachments where uid='a1'",
                           "INSERT aiattachments a1 insert into aiattachments (uid, itemuid, link) values ('a1', 't1', "
                           "'b.txt')"}
            << "aiattachments" << "a1" << "link" << "b.txt";
        QTest::newRow("sort row deleted during its delete, made again")
            << QStringList{"DELETE aiitemsorting s1 delete from aiitemsorting where uid='s1'"} << "sorting/delete.php"
            << QStringList{"INSERT aiitemsorting s1 insert into aiitemsorting (uid, itemuid, sorting) values ('s1', "
                           "'t1', 7)"}
            << "aiitemsorting" << "s1" << "sorting" << "7";
    }

    void changeDuringPushIsSent()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, script);
        QFETCH(QStringList, during);
        QFETCH(QString, table);
        QFETCH(QString, uid);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        exec("insert into aiitems (uid, name) values ('t1', 'First')");
        exec("insert into aiitemsorting (uid, itemuid, sorting) values ('s1', 't1', 1)");
        connectTo();
        m_cloud->setPushSpacing(0);
        auto apply = [&](const QString &entry) {
            const QStringList parts = entry.split(' ');
            return change(m_cloud.get(), m_db, parts[0], parts[1], parts[2], parts.mid(3).join(' '), {});
        };
        bool madeDuring = false;
        connect(m_server.get(), &FakeCloudServer::answered, this, [&](const QString &answeredScript) {
            if (madeDuring || answeredScript != script)
                return;
            madeDuring = true;
            for (const QString &entry : during)
                QVERIFY2(apply(entry), qPrintable(entry));
        });
        for (const QString &entry : before)
            QVERIFY2(apply(entry), qPrintable(entry));
        QTRY_VERIFY_WITH_TIMEOUT(madeDuring && m_cloud->sizeOfPushBacklog() == 0 && !m_cloud->pushActive()
                                     && !m_cloud->pushScheduled(),
                                 60000);
        const QVariantMap stored = m_server->storedRow(table, uid);
        QCOMPARE(stored.isEmpty() ? QString("<none>") : stored.value(column).toString(), expected);
        // The service holds what the library holds.
        QCOMPARE(stored.value(column).toString(),
                 cell(QString("select %1 from %2 where uid=?").arg(column, table), {uid}).toString());
    }

    // A poll tick that comes right after the update list was read, before
    // its quick pull has grouped it (a long list keeps the window busy
    // while the tick falls due), sends nothing: a second list would start
    // the pull's commit points again from the stored ones, so the pull
    // running would end without moving them and every change would be
    // fetched again.
    void tickAfterTheListWaitsForThePull()
    {
        connectTo();
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "From elsewhere"}, {"comment", ""}});
        m_server->addChange("aiprojects", "p9", "INSERT", {{"uid", "p9"}, {"name", "Shared list"}, {"id", 4}});
        bool ticked = false;
        connect(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncUpdateListCompleted, this, [&]() {
            if (ticked)
                return;
            ticked = true;
            m_cloud->checkCloudForUpdates();
        });
        m_cloud->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(ticked && !m_cloud->pullBusy() && m_cloud->applyBacklog() == 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(committed(), m_server->lastChangeId(), 60000);
        QCOMPARE(m_server->requestsTo("updatecheck.php").size(), 1);
        QCOMPARE(m_server->requestsTo("updatelist.php").size(), 1);
        QCOMPARE(cell("select name from aiitems where uid='r1'").toString(), QString("From elsewhere"));
        QCOMPARE(cell("select name from aiprojects where uid='p9'").toString(), QString("Shared list"));
    }

    // A refused or unreadable update check or list is told on the account
    // page (the controller's failure text, with cloudSyncFailed), an ended
    // sign-in also as such; once a check and list go through, it is gone
    // and the waiting change is pulled.
    void refusedCheckIsTold_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("reply"); // "" : HTTP status 500
        QTest::addColumn<QString>("told");     // a part of the failure text
        QTest::addColumn<bool>("signedOut");   // the sign-in is reported as ended
        QTest::newRow("check, HTTP error") << "updatecheck.php" << QByteArray() << "" << false;
        QTest::newRow("check refused with a reason")
            << "updatecheck.php" << QByteArray(R"({"success":false,"errors":{"reason":"Down for maintenance"}})")
            << "Down for maintenance" << false;
        QTest::newRow("check refused without a reason")
            << "updatecheck.php" << QByteArray(R"({"success":false})") << "refused the update check" << false;
        QTest::newRow("check answer not JSON")
            << "updatecheck.php" << QByteArray("<html>Bad gateway</html>") << "could not be read" << false;
        QTest::newRow("check, sign-in ended")
            << "updatecheck.php" << QByteArray(R"({"success":false,"errors":{"reason":"Token not valid."}})")
            << "log in again" << true;
        QTest::newRow("list refused")
            << "updatelist.php" << QByteArray(R"({"success":false,"errors":{"reason":"Busy"}})")
            << "list of changes: Busy" << false;
        QTest::newRow("list not JSON") << "updatelist.php" << QByteArray("oops") << "could not be read" << false;
    }

    void refusedCheckIsTold()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, reply);
        QFETCH(QString, told);
        QFETCH(bool, signedOut);
        connectTo();
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "From elsewhere"}, {"comment", ""}});
        if (reply.isEmpty())
            m_server->failScript(script, 1, 500);
        else
            m_server->replyOnceWith(script, reply);
        QSignalSpy failed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncFailed);
        QSignalSpy token(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncUpdateBaseTokenValid);
        m_cloud->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestsTo(script).isEmpty() && !m_cloud->pullBusy(), 60000);
        QVERIFY2(!m_cloud->lastFailureText().isEmpty(), "the failure is not told");
        QVERIFY2(m_cloud->lastFailureText().contains(told), qPrintable(m_cloud->lastFailureText()));
        QVERIFY(!m_cloud->lastFailureText().contains("tok-secret"));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(token.count(), signedOut ? 1 : 0);
        QCOMPARE(cell("select count(*) from aiitems where uid='r1'").toInt(), 0);
        QCOMPARE(committed(), 0);

        // The next tick goes through: the change arrives and the failure
        // is no longer shown.
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committed(), m_server->lastChangeId(), 60000);
        QCOMPARE(cell("select name from aiitems where uid='r1'").toString(), QString("From elsewhere"));
        QCOMPARE(m_cloud->lastFailureText(), QString());
        QCOMPARE(failed.count(), 1);
    }

    // A record fetched by a pull while the user edits the same row: the
    // answer is held back by the service, the edit is written the way the
    // program writes one, and the answer then arrives. The edit waits in the
    // queue until the pull is applied (the push waits for its cycle's pull),
    // is merged with the record (both renamed the task; the edit is the
    // later change) and then pushed, so both the library and the service
    // end with the edit; a row the user did not touch takes the record.
    void editDuringPullIsKept_data()
    {
        QTest::addColumn<QString>("version"); // the update list's: 5.0 quick, else record by record
        QTest::addColumn<QString>("edited");  // the row renamed "Local" while the fetch is on its way
        QTest::addColumn<QString>("expected"); // t1's name in the library and at the service
        QTest::newRow("quick, the row edited") << "5.0" << "t1" << "Local";
        QTest::newRow("quick, another row edited") << "5.0" << "t2" << "Remote";
        QTest::newRow("record by record, the row edited") << "1.0" << "t1" << "Local";
        QTest::newRow("record by record, another row edited") << "1.0" << "t2" << "Remote";
    }

    void editDuringPullIsKept()
    {
        QFETCH(QString, version);
        QFETCH(QString, edited);
        QFETCH(QString, expected);
        exec("insert into aiitems (uid, name) values ('t1', 'First')");
        exec("insert into aiitems (uid, name) values ('t2', 'Other')");
        connectTo();
        m_cloud->setPushSpacing(0);
        m_server->setListVersion(version);
        const int remoteChange =
            m_server->addChange("aiitems", "t1", "UPDATE", {{"uid", "t1"}, {"name", "Remote"}, {"comment", ""}});
        m_server->holdScript("readupdate.php");
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->heldCount(), 1, 60000);

        QVERIFY(change(m_cloud.get(), m_db, "UPDATE", "aiitems", edited, "update aiitems set name=? where uid=?",
                       {"Local", edited}));
        // Queued; nothing is pushed while the pull's answer is on its way.
        QTRY_VERIFY_WITH_TIMEOUT(m_cloud->sizeOfPushBacklog() == 1 && !m_cloud->pushScheduled(), 60000);
        QVERIFY(m_server->requestsTo("task/update.php").isEmpty() && !m_cloud->pushActive());

        m_server->releaseHeld();
        // The pull ends with the held change committed: the service does not
        // list it again; the edit goes after it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_cloud->pullBusy() && m_cloud->applyBacklog() == 0 && committed() >= remoteChange
                                     && !m_server->requestsTo("task/update.php").isEmpty(),
                                 60000);
        // Pushed and pulled until both sides stand still.
        m_cloud->enableAutoUpdate(100);
        QTRY_VERIFY_WITH_TIMEOUT(m_cloud->sizeOfPushBacklog() == 0 && !m_cloud->pullBusy() && !m_cloud->pushActive()
                                     && m_cloud->applyBacklog() == 0 && committed() == m_server->lastChangeId(),
                                 60000);
        m_cloud->disableAutoUpdate();

        QCOMPARE(cell("select name from aiitems where uid='t1'").toString(), expected);
        QCOMPARE(m_server->storedRow("aiitems", "t1").value("name").toString(), expected);
        QCOMPARE(cell("select name from aiitems where uid=?", {edited}).toString(), QString("Local"));
        QCOMPARE(m_server->storedRow("aiitems", edited).value("name").toString(), QString("Local"));
        // The record came before the edit reached the service.
        int pulled = -1, pushed = -1;
        for (int i = 0; i < m_server->requests.size(); ++i) {
            const QString path = m_server->requests.at(i).path;
            if (pulled < 0 && path.endsWith("readupdate.php"))
                pulled = i;
            if (pushed < 0 && path.endsWith("task/update.php"))
                pushed = i;
        }
        QVERIFY(pulled >= 0 && pushed > pulled);
    }

    // Each pushed row runs the same few statements, prepared once and kept
    // (not again for every row); the queue deletes leave
    // the connection's disk sync as it was (FULL); bodies are compact JSON.
    void pushKeepsItsStatements()
    {
        for (int i = 0; i < 6; ++i)
            exec("insert into aiitems (uid, name) values (?, ?)", {QString("t%1").arg(i), QString("Task %1").arg(i)});
        exec("insert into aiprojects (uid, name) values ('p1', 'Project')");
        auto pushAll = [&]() {
            QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncCompleted);
            m_cloud->dispatchProcessNextPushRequest();
            QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1 && m_cloud->sizeOfPushBacklog() == 0, 60000);
        };
        // Signed in first: the push step is driven alone (rows waiting at
        // the sign-in would start a cycle with its update check).
        connectTo();
        for (int i = 0; i < 3; ++i)
            queue("INSERT", "aiitems", QString("t%1").arg(i));
        queue("INSERT", "aiprojects", "p1");
        m_cloud->setPushSpacing(0);
        pushAll();
        const int prepares = m_cloud->pushStatementPrepares();
        QVERIFY(prepares > 0);
        for (int i = 3; i < 6; ++i)
            queue("UPDATE", "aiitems", QString("t%1").arg(i));
        queue("UPDATE", "aiprojects", "p1");
        pushAll();
        // Rows of tables already pushed prepare nothing more.
        QCOMPARE(m_cloud->pushStatementPrepares(), prepares);
        QCOMPARE(cell("pragma synchronous").toInt(), 2);
        QCOMPARE(m_server->requests.size(), 8);
        for (const auto &request : m_server->requests)
            QVERIFY2(!request.body.contains('\n') && request.body.startsWith("{\""), request.body.constData());
        QCOMPARE(m_server->storedRow("aiitems", "t5").value("name").toString(), QString("Task 5"));
        QCOMPARE(m_server->storedCount(), 7);
    }

    void pollGating_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<int>("pushes");
        QTest::addColumn<int>("checks");
        QTest::newRow("queue waiting: the check first, then the push") << true << true << true << 1 << 1;
        QTest::newRow("nothing queued: check") << true << true << false << 0 << 1;
        QTest::newRow("offline") << true << false << true << 0 << 0;
        QTest::newRow("no connection") << false << true << true << 0 << 0;
    }

    // One poll tick: nothing without a connection or when offline; a
    // waiting queue is pushed once the tick's update check has passed (the
    // push waits for its cycle's check, see pushCycleWaitsForItsCheck).
    void pollGating()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, online);
        QFETCH(bool, queued);
        QFETCH(int, pushes);
        QFETCH(int, checks);
        exec("insert into aiitems (uid, name) values ('t1', 'Task')");
        connectTo();
        if (!signedIn) {
            XASecretStore::remove("prefPrivateCloudToken");
            QVERIFY(!m_cloud->reloadSyncConnection());
        }
        // Queued behind the controller's back: only the tick may push it.
        if (queued)
            queue("UPDATE", "aiitems", "t1");
        m_cloud->setOnlineCheck([online]() { return online; });
        QSignalSpy checkStarted(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncUpdateCheckStarted);
        m_cloud->checkCloudForUpdates();
        QVERIFY(!m_cloud->pushScheduled());
        if (pushes)
            QTRY_VERIFY_WITH_TIMEOUT(m_cloud->sizeOfPushBacklog() == 0 && !m_cloud->pushActive(), 60000);
        else if (checks)
            QTRY_VERIFY_WITH_TIMEOUT(!m_cloud->pullBusy(), 60000);
        QCOMPARE(m_server->requestsTo("task/update.php").size(), pushes);
        QCOMPARE(checkStarted.count(), checks);
        QCOMPARE(m_server->requests.size(), pushes + checks);
        if (pushes && checks)
            QCOMPARE(m_server->requests.first().path, QString("/api/sync5/updatecheck.php"));
        QCOMPARE(m_cloud->sizeOfPushBacklog(), queued ? 1 - pushes : 0);
    }

    void tls_data() { FakeCloudServer::addCertificateRows("delivered"); }

    // A certificate that does not verify gets no request, body or token.
    void tls()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS in this Qt build");
        QFETCH(QString, certificate);
        QFETCH(bool, trustCA);
        QFETCH(bool, delivered);
        exec("insert into aiitems (uid, name) values ('t1', 'Secret title')");
        connectTo(certificate.toLatin1().constData(), trustCA);
        queue("UPDATE", "aiitems", "t1");
        QSignalSpy failed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncFailed);
        QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncCompleted);
        m_cloud->dispatchProcessNextPushRequest();
        if (delivered) {
            QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1, 60000);
            QCOMPARE(m_server->requests.size(), 1);
            QCOMPARE(failed.count(), 0);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= 1, 60000);
        QCOMPARE(failed.at(0).at(0).toInt(), int(QNetworkReply::SslHandshakeFailedError));
        QVERIFY(m_server->requests.isEmpty());
        QVERIFY(!m_server->received.contains("tok-secret"));
        QVERIFY(!m_server->received.contains("Secret title"));
        QVERIFY2(m_cloud->lastFailureText().contains("certificate"), qPrintable(m_cloud->lastFailureText()));
        QCOMPARE(m_cloud->sizeOfPushBacklog(), 1);
        m_cloud.reset(); // no retry against the test's next server
    }

    // --- Pulled records written locally -----------------------------------

    void applyRecord_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("expected"); // invalid: NULL

        const QVariantMap task{{"uid", "t1"},        {"name", "it's mine"}, {"repeatpattern", ""},
                               {"end_dt", ""},       {"comment", ""},        {"id", 99},
                               {"userdbname", "db7"}};
        const QString existing = "insert into aiitems (uid, name, repeat, end_dt, comment) "
                                 "values ('t1', 'old', 'daily', '2024-01-01 10:00:00', 'note')";
        QTest::newRow("insert: quote kept") << "" << "aiitems" << task << "name" << QVariant("it's mine");
        QTest::newRow("insert: empty repeatpattern is NULL repeat") << "" << "aiitems" << task << "repeat" << QVariant();
        QTest::newRow("insert: empty end_dt is NULL") << "" << "aiitems" << task << "end_dt" << QVariant();
        QTest::newRow("insert: empty comment is ''") << "" << "aiitems" << task << "comment" << QVariant("");
        QTest::newRow("insert: service id not written") << "" << "aiitems" << task << "id" << QVariant(1);
        QTest::newRow("update: name") << existing << "aiitems" << task << "name" << QVariant("it's mine");
        QTest::newRow("update: repeat cleared to NULL") << existing << "aiitems" << task << "repeat" << QVariant();
        QTest::newRow("update: end_dt cleared to NULL") << existing << "aiitems" << task << "end_dt" << QVariant();
        QTest::newRow("update: comment cleared to ''") << existing << "aiitems" << task << "comment" << QVariant("");
        QTest::newRow("update: local id kept") << existing << "aiitems" << task << "id" << QVariant(1);
        // A value taken away comes as "" (the service's NULL); the columns
        // the program clears to NULL get NULL back, as the Wi-Fi sync does.
        QVariantMap cleared = task;
        for (const char *column : {"task_type", "kanban_uid", "deleted_dt", "duration", "progresspercent"})
            cleared[column] = "";
        const QString kinded = "insert into aiitems (uid, name, task_type, kanban_uid, deleted_dt, duration, "
                               "progresspercent) values ('t1', 'old', 1, 'lane', '2024-01-01 10:00:00', 2.5, 40)";
        for (const char *column : {"task_type", "kanban_uid", "deleted_dt", "duration", "progresspercent"}) {
            QTest::newRow(qPrintable(QString("insert: empty %1 is NULL").arg(column)))
                << "" << "aiitems" << cleared << column << QVariant();
            QTest::newRow(qPrintable(QString("update: %1 cleared to NULL").arg(column)))
                << kinded << "aiitems" << cleared << column << QVariant();
        }
        // Keys match columns in any case and after the table's name: the row
        // id is still never written (the largest id would make every later
        // insert into the table fail), nor the uid from another spelling.
        QVariantMap spelled = task;
        spelled["ID"] = "9223372036854775807";
        spelled["aiitems.id"] = "9223372036854775807";
        spelled["UID"] = "renamed";
        QTest::newRow("insert: id spelled otherwise not written") << "" << "aiitems" << spelled << "id" << QVariant(1);
        QTest::newRow("update: id spelled otherwise not written") << existing << "aiitems" << spelled << "id" << QVariant(1);
        QTest::newRow("update: uid spelled otherwise not written") << existing << "aiitems" << spelled << "uid"
                                                                   << QVariant("t1");
        QVariantMap dated = task;
        dated["end_dt"] = "2025-02-03 04:05:06";
        QTest::newRow("date as received") << "" << "aiitems" << dated << "end_dt" << QVariant("2025-02-03 04:05:06");
        const QVariantMap attachment{{"uid", "a1"}, {"itemuid", "t1"}, {"attachment", "QUJD%2B%3D%3D"}};
        QTest::newRow("attachment decoded on insert") << "" << "aiattachments" << attachment << "attachment"
                                                      << QVariant("QUJD+==");
        QTest::newRow("attachment decoded on update")
            << "insert into aiattachments (uid, itemuid, attachment) values ('a1', 't1', 'old')" << "aiattachments"
            << attachment << "attachment" << QVariant("QUJD+==");
    }

    // Insert or update by uid, the NULL rule, key mapping; nothing logged or queued.
    void applyRecord()
    {
        QFETCH(QString, setup);
        QFETCH(QString, table);
        QFETCH(QVariantMap, record);
        QFETCH(QString, column);
        QFETCH(QVariant, expected);
        if (!setup.isEmpty())
            exec(setup);
        QVERIFY2(m_cloud->applyPulledRecord(table, record), qPrintable(m_cloud->lastFailureText()));
        const QString uid = record.value("uid").toString();
        QCOMPARE(cell("select count(*) from " + table + " where uid=?", {uid}).toInt(), 1);
        const QVariant stored = cell("select " + column + " from " + table + " where uid=?", {uid});
        if (!expected.isValid())
            QVERIFY2(stored.isNull(), qPrintable(stored.toString()));
        else
            QCOMPARE(stored.toString(), expected.toString());
        QCOMPARE(count("aisynclog"), 0);
        QCOMPARE(count("aisyncdispatch"), 0);
    }

    void applyRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("record");
        const QVariantMap plain{{"uid", "t1"}, {"name", "x"}, {"comment", "c"}};
        QTest::newRow("local-only table") << "aisynclog" << plain;
        QTest::newRow("injected table") << "aiitems (uid) values ('x'); --" << plain;
        QVariantMap refused = plain;
        refused["name"] = "refused";
        QTest::newRow("a constraint broken") << "aiitems" << refused;
    }

    // An unknown table or a broken constraint fails the record: nothing
    // written, reason kept.
    void applyRefused()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, record);
        refuseValue("aiitems", "name");
        QVERIFY(!m_cloud->applyPulledRecord(table, record));
        QVERIFY(!m_cloud->lastFailureText().isEmpty());
        QCOMPARE(count("aiitems"), 0);
        QCOMPARE(count("aisynclog"), 0);
        if (table != "aiitems")
            QVERIFY(!m_cloud->applyPulledDelete(table, "t1"));
    }

    void applyUnknownKeys_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QVariantMap>("record");
        const QVariantMap newer{{"uid", "t1"}, {"name", "new"}, {"comment", "c"}, {"newercolumn", "v"}};
        QTest::newRow("insert: unknown key") << false << newer;
        QTest::newRow("update: unknown key") << true << newer;
        QVariantMap injected = newer;
        injected["name) values ('x'); --"] = "y";
        QTest::newRow("insert: key holding a statement") << false << injected;
        QTest::newRow("update: key holding a statement") << true << injected;
        // The unknown key does not let another spelling of the row id or uid through.
        QVariantMap spelled = newer;
        spelled["ID"] = "9223372036854775807";
        spelled["aiitems.id"] = "9223372036854775807";
        spelled["UID"] = "renamed";
        QTest::newRow("insert: with ID, aiitems.id and UID") << false << spelled;
        QTest::newRow("update: with ID, aiitems.id and UID") << true << spelled;
    }

    // A key naming no column here (a newer peer's column) is left out and
    // the rest of the record written; the row id and uid stay the local ones.
    void applyUnknownKeys()
    {
        QFETCH(bool, existing);
        QFETCH(QVariantMap, record);
        if (existing)
            exec("insert into aiitems (uid, name, comment) values ('t1', 'old', 'note')");
        QVERIFY2(m_cloud->applyPulledRecord("aiitems", record), qPrintable(m_cloud->lastFailureText()));
        QCOMPARE(count("aiitems"), 1);
        QCOMPARE(cell("select name from aiitems where uid='t1'").toString(), QString("new"));
        QCOMPARE(cell("select comment from aiitems where uid='t1'").toString(), QString("c"));
        QCOMPARE(cell("select id from aiitems where uid='t1'").toInt(), 1);
        QVERIFY(m_cloud->lastFailureText().isEmpty());
        QCOMPARE(count("aisynclog"), 0);
        QCOMPARE(count("aisyncdispatch"), 0);
    }

    void memberRemovesJoinedProject_data()
    {
        QTest::addColumn<QString>("shareKey");
        QTest::addColumn<int>("deletedFlag");
        QTest::addColumn<bool>("removed");
        QTest::newRow("joined, deleted") << "share-1" << 1 << true;
        QTest::newRow("joined, kept") << "share-1" << 0 << false;
        QTest::newRow("own project, deleted") << "" << 1 << false;
    }

    // A member row with deleted_flag 1 removes the joined project it names.
    void memberRemovesJoinedProject()
    {
        QFETCH(QString, shareKey);
        QFETCH(int, deletedFlag);
        QFETCH(bool, removed);
        exec("insert into aiprojects (uid, name, informonprogress) values ('p1', 'Shared', ?)", {shareKey});
        exec("insert into aiprojects (uid, name) values ('p2', 'Mine')");
        exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'a', 'p1'), ('t2', 'b', 'p1'), "
             "('t3', 'c', 'p2')");
        exec("insert into aiattachments (uid, itemuid) values ('a1', 't1'), ('a3', 't3')");
        exec("insert into aiitemcontext (uid, itemuid) values ('c2', 't2'), ('c3', 't3')");
        const QVariantMap member{{"uid", "m1"},          {"accessuid", "p1"},           {"deleted_flag", deletedFlag},
                                 {"ownerdbname", "own"}, {"informonprogress", "share"}, {"name", "Ann"}};
        QVERIFY2(m_cloud->applyPulledRecord("aisyncmembers", member), qPrintable(m_cloud->lastFailureText()));
        auto has = [this](const char *table, const char *uid) {
            return cell(QString("select count(*) from %1 where uid=?").arg(table), {QString(uid)}).toInt() == 1;
        };
        QCOMPARE(has("aiprojects", "p1"), !removed);
        QCOMPARE(has("aiitems", "t1"), !removed);
        QCOMPARE(has("aiitems", "t2"), !removed);
        QCOMPARE(has("aiattachments", "a1"), !removed);
        QCOMPARE(has("aiitemcontext", "c2"), !removed);
        // The other project and its task's rows stay.
        QVERIFY(has("aiprojects", "p2") && has("aiitems", "t3") && has("aiattachments", "a3")
                && has("aiitemcontext", "c3"));
        QCOMPARE(cell("select deleted_flag from aisyncmembers where uid='m1'").toInt(), deletedFlag);
        QCOMPARE(count("aisynclog"), 0);
        QCOMPARE(count("aisyncdispatch"), 0);
    }

    // The entry slots queue, apply one entry per turn, then offer the commit
    // point: never lower, held while entries wait, never past a failure.
    void applyQueueAndCommitPoints()
    {
        QSettings settings;
        settings.setValue("prefPrivateCloudLastSyncID5", 5);
        m_cloud->processInsertOrUpdateForTableOnMainThread("own", "aiitems", {{"uid", "t0"}, {"name", "two keys"}});
        QCOMPARE(m_cloud->applyBacklog(), 0);
        m_cloud->setHighestSyncIds(10, 0);
        const QVariantMap record{{"uid", "t1"}, {"name", "first"}, {"id", 9}};
        m_cloud->processInsertOrUpdateForTableOnMainThread("own", "aiitems", record, true, "5.0");
        m_cloud->postProcessDeleteForTableOnMainThread("own", "aiitemsorting", "s1", true, "5.0");
        QCOMPARE(m_cloud->applyBacklog(), 2);
        m_cloud->storeLastSyncId(10); // entries wait: held
        QCOMPARE(QSettings().value("prefPrivateCloudLastSyncID5").toInt(), 5);
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->applyBacklog(), 0, 60000);
        QCOMPARE(cell("select name from aiitems where uid='t1'").toString(), QString("first"));
        QCOMPARE(QSettings().value("prefPrivateCloudLastSyncID5").toInt(), 10);
        QCOMPARE(QSettings().value("prefPrivateCloudLastSyncID").toInt(), 10);
        m_cloud->storeLastSyncId(8); // never lower
        QCOMPARE(QSettings().value("prefPrivateCloudLastSyncID5").toInt(), 10);

        // A record that cannot be written holds the commit point.
        refuseValue("aiitems", "name");
        m_cloud->setHighestSyncIds(20, 0);
        m_cloud->processInsertOrUpdateForTableOnMainThread("own", "aiitems",
                                                           {{"uid", "t2"}, {"name", "refused"}, {"comment", 1}},
                                                           true, "5.0");
        m_cloud->processInsertOrUpdateForTableOnMainThread("own", "aiitems", {{"uid", "t3"}, {"name", "y"}, {"id", 1}},
                                                           true, "5.0");
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->applyBacklog(), 0, 60000);
        QVERIFY(m_cloud->pullFailed());
        QCOMPARE(QSettings().value("prefPrivateCloudLastSyncID5").toInt(), 10);
        // Applied in one transaction with the failing one, the next record is written.
        QCOMPARE(cell("select name from aiitems where uid='t3'").toString(), QString("y"));
        QCOMPARE(cell("select count(*) from aiitems where uid='t2'").toInt(), 0);
        m_cloud->restartSync();
        QVERIFY(!m_cloud->pullFailed());
        m_cloud->setHighestSyncIds(20, 0);
        m_cloud->processInsertOrUpdateForTableOnMainThread("own", "aiitems", {{"uid", "t2"}, {"name", "x"}, {"id", 1}},
                                                           true, "5.0");
        QTRY_COMPARE_WITH_TIMEOUT(QSettings().value("prefPrivateCloudLastSyncID5").toInt(), 20, 60000);

        // A sequential delete of the newer protocol offers the attachment id.
        m_cloud->setHighestSyncIds(20, 7);
        exec("insert into aiattachments (uid, itemuid) values ('a1', 't1')");
        m_cloud->postProcessDeleteForTableOnMainThread("own", "aiattachments", "a1", false, "5.0");
        QTRY_COMPARE_WITH_TIMEOUT(QSettings().value("prefPrivateCloudLastAttachmentSyncID5").toInt(), 7, 60000);
        QCOMPARE(count("aiattachments"), 0);
        QCOMPARE(count("aisynclog"), 0);
        QCOMPARE(count("aisyncdispatch"), 0);
    }

    void failureInTheLastBatchHoldsCommit_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("first record") << 0;
        QTest::newRow("middle record") << 1;
        QTest::newRow("last record") << 2;
    }

    // The records of one applied batch offer the commit point only after
    // all of them are known: a failing record anywhere in the last batch
    // holds it (the records before it used to commit past it).
    void failureInTheLastBatchHoldsCommit()
    {
        QFETCH(int, failing);
        QSettings().setValue("prefPrivateCloudLastSyncID5", 5);
        refuseValue("aiitems", "name");
        m_cloud->setHighestSyncIds(40, 0);
        for (int i = 0; i < 3; ++i) {
            QVariantMap record{{"uid", QString("b%1").arg(i)}, {"name", "batch"}, {"id", i}};
            if (i == failing)
                record.insert("name", "refused");
            m_cloud->processInsertOrUpdateForTableOnMainThread("own", "aiitems", record, true, "5.0");
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->applyBacklog(), 0, 60000);
        QVERIFY(m_cloud->pullFailed());
        QCOMPARE(QSettings().value("prefPrivateCloudLastSyncID5").toInt(), 5);
        QCOMPARE(cell("select count(*) from aiitems where uid like 'b%'").toInt(), 2);
    }

    // Records queued behind a batch let it commit without waiting for the
    // disk; the connection keeps its own setting for everything else, and
    // the commit point moves once the last batch is written.
    void manyRecordsKeepTheConnectionsFlushSetting()
    {
        QCOMPARE(cell("pragma synchronous").toInt(), 2);
        m_cloud->setHighestSyncIds(50, 0);
        for (int i = 0; i < 250; ++i)
            m_cloud->processInsertOrUpdateForTableOnMainThread(
                "own", "aiitems", {{"uid", QString("m%1").arg(i)}, {"name", "many"}, {"id", i}}, true, "5.0");
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->applyBacklog(), 0, 60000);
        QCOMPARE(count("aiitems"), 250);
        QCOMPARE(committed(), 50);
        QCOMPARE(cell("pragma synchronous").toInt(), 2);
        QCOMPARE(count("aisynclog"), 0);
        QCOMPARE(count("aisyncdispatch"), 0);
    }

    // A record that fails after part of its work (a joined project removed,
    // then a constraint it breaks) leaves nothing of it behind, while the
    // records queued with it in the same batch are written, existing ones
    // updated.
    void failingRecordInABatchIsUndoneWhole()
    {
        refuseValue("aisyncmembers", "name");
        exec("insert into aiprojects (uid, name, informonprogress) values ('p1', 'Shared', 'share-1')");
        exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'a', 'p1'), ('t4', 'old', 'p1')");
        m_cloud->setHighestSyncIds(30, 0);
        m_cloud->processInsertOrUpdateForTableOnMainThread("own", "aiitems", {{"uid", "t3"}, {"name", "before"}, {"id", 1}},
                                                           true, "5.0");
        m_cloud->processInsertOrUpdateForTableOnMainThread(
            "own", "aisyncmembers",
            {{"uid", "m1"}, {"accessuid", "p1"}, {"deleted_flag", 1}, {"name", "refused"}}, true, "5.0");
        m_cloud->processInsertOrUpdateForTableOnMainThread("own", "aiitems", {{"uid", "t4"}, {"name", "after"}, {"id", 2}},
                                                           true, "5.0");
        m_cloud->processInsertOrUpdateForTableOnMainThread("own", "aiitems", {{"uid", "t3"}, {"name", "again"}, {"id", 3}},
                                                           true, "5.0");
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->applyBacklog(), 0, 60000);
        QVERIFY(m_cloud->pullFailed());
        QCOMPARE(count("aisyncmembers"), 0);
        QCOMPARE(cell("select count(*) from aiprojects where uid='p1'").toInt(), 1);
        QCOMPARE(cell("select name from aiitems where uid='t1'").toString(), QString("a"));
        QCOMPARE(cell("select name from aiitems where uid='t4'").toString(), QString("after"));
        QCOMPARE(cell("select count(*) from aiitems where uid='t3'").toInt(), 1);
        QCOMPARE(cell("select name from aiitems where uid='t3'").toString(), QString("again"));
        QCOMPARE(count("aisynclog"), 0);
        QCOMPARE(count("aisyncdispatch"), 0);
    }

    // --- The pull cycle -----------------------------------------------------

    // A tick checks, lists and fetches the changes made elsewhere in one
    // batch per table; own changes are skipped; the commit point ends at
    // the server's last change id; nothing pulled is queued to be pushed.
    void quickPull()
    {
        connectTo();
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "From elsewhere"}, {"comment", ""}});
        m_server->addChange("aiprojects", "p9", "INSERT", {{"uid", "p9"}, {"name", "Shared list"}, {"id", 4}});
        m_server->addChange("aiitems", "own1", "INSERT", {{"uid", "own1"}, {"name", "Mine"}, {"id", 5}},
                            "DESKTOP/test");
        m_server->addChange("aiitems", "r1", "UPDATE", {{"uid", "r1"}, {"name", "Renamed"}, {"comment", ""}});
        QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncUpdateListCompleted);
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committed(), m_server->lastChangeId(), 60000);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(cell("select name from aiitems where uid='r1'").toString(), QString("Renamed"));
        QCOMPARE(cell("select count(*) from aiitems where uid='r1'").toInt(), 1);
        QCOMPARE(cell("select name from aiprojects where uid='p9'").toString(), QString("Shared list"));
        QCOMPARE(cell("select count(*) from aiitems where uid='own1'").toInt(), 0);
        QCOMPARE(count("aisyncdispatch"), 0);
        QCOMPARE(count("aisynclog"), 0);

        const auto checks = m_server->requestsTo("updatecheck.php");
        QVERIFY(!checks.isEmpty());
        QVERIFY2(checks.first().rawQuery.endsWith("&VERSION=8&ACCESS=QUICK&LASTID=0&LASTATTID=0"),
                 checks.first().rawQuery.constData());
        const auto batches = m_server->requestsTo("readupdate.php");
        QCOMPARE(batches.size(), 2);
        QVERIFY2(batches.at(0).rawQuery.contains("&TABLE=aiitems&VERSION=8&ACCESS=QUICK"),
                 batches.at(0).rawQuery.constData());
        QVERIFY(!batches.at(0).rawQuery.contains("shareddbname"));
        QCOMPARE(batches.at(1).query.queryItemValue("TABLE"), QString("aiprojects"));
        const QByteArray uids = QByteArray::fromPercentEncoding(batches.at(0).body.mid(5));
        QCOMPARE(QJsonDocument::fromJson(uids).toVariant().toStringList(), QStringList{"r1"});

        // Nothing new: the next tick checks and lists nothing.
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo("updatecheck.php").size(), 2, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(m_cloud->pullBacklog() == 0, 60000);
        QCOMPARE(m_server->requestsTo("updatelist.php").size(), 1);
    }

    void pullFailureHoldsCommit_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");
        QTest::newRow("update list: HTTP error") << "updatelist.php" << 500;
        QTest::newRow("batch: HTTP error") << "readupdate.php" << 500;
        // "{}" with 200: no success, nothing of the batch arrived.
        QTest::newRow("batch: not a success") << "readupdate.php" << 200;
    }

    // A request that fails ends the cycle without a commit; the next tick
    // lists the same changes and each arrives once.
    void pullFailureHoldsCommit()
    {
        QFETCH(QString, script);
        QFETCH(int, status);
        connectTo();
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "One"}, {"comment", ""}});
        m_server->addChange("aicontexts", "c1", "INSERT", {{"uid", "c1"}, {"subject", "Home"}, {"id", 7}});
        m_server->failScript(script, 1, status);
        QSignalSpy failed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncFailed);
        m_cloud->checkCloudForUpdates();
        if (status != 200)
            QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= 1, 60000);
        // A batch keeps its key in the backlog until its answer is handled.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestsTo(script).size() == 1 && m_cloud->pullBacklog() == 0, 60000);
        QCOMPARE(failed.count(), status == 200 ? 0 : 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->applyBacklog(), 0, 60000);
        QCOMPARE(committed(), 0);
        QCOMPARE(m_cloud->pullBacklog(), 0);
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committed(), m_server->lastChangeId(), 60000);
        QCOMPARE(cell("select count(*) from aiitems where uid='r1'").toInt(), 1);
        QCOMPARE(cell("select count(*) from aicontexts where uid='c1'").toInt(), 1);
        QCOMPARE(count("aisyncdispatch"), 0);
    }

    // A batch reply that names a field twice is read as no reply (Qt's
    // reader would keep what the repeat replaces for ever): nothing of it
    // is written, the cycle ends without a commit with the reason kept,
    // and the next tick pulls the change.
    void pullReplyRepeatingANameIsRefused()
    {
        connectTo();
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "One"}, {"comment", ""}});
        m_server->replyOnceWith("readupdate.php",
                                R"({"success":true,"ACTION":"UPDATE","ACTIONTABLE":"aiitems","Version":"5.0",)"
                                R"("record":[{"uid":"r1","name":"Bad","name":"Twice","comment":""}]})");
        m_cloud->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestsTo("readupdate.php").size() == 1 && m_cloud->pullBacklog() == 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->applyBacklog(), 0, 60000);
        QVERIFY2(m_cloud->lastFailureText().contains("names a field twice"), qPrintable(m_cloud->lastFailureText()));
        QCOMPARE(committed(), 0);
        QCOMPARE(cell("select count(*) from aiitems where uid='r1'").toInt(), 0);
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committed(), m_server->lastChangeId(), 60000);
        QCOMPARE(cell("select name from aiitems where uid='r1'").toString(), QString("One"));
    }

    // A reply past the longest read is aborted while it arrives (a server
    // sending without end would fill the memory): the cycle ends without a
    // commit, the reason is said, and the next tick pulls the change.
    void pullReplyLargerThanTheLimitIsAborted()
    {
        struct Limit
        {
            Limit() { XACloudRequestFrame::setMaxReplyBytesForTests(64 * 1024); }
            ~Limit() { XACloudRequestFrame::setMaxReplyBytesForTests(0); }
        } limit;
        connectTo();
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "One"}, {"comment", ""}});
        m_server->replyOnceWith("readupdate.php",
                                R"({"success":true,"ACTION":"UPDATE","ACTIONTABLE":"aiitems","Version":"5.0",)"
                                R"("record":[{"uid":"r1","name":"Big","comment":")"
                                    + QByteArray(256 * 1024, 'x') + R"("}]})");
        QSignalSpy failed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncFailed);
        m_cloud->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= 1, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(m_cloud->pullBacklog() == 0 && m_cloud->applyBacklog() == 0, 60000);
        QCOMPARE(m_cloud->lastFailureText(), XACloudRequestFrame::tooLargeText());
        QCOMPARE(committed(), 0);
        QCOMPARE(cell("select count(*) from aiitems where uid='r1'").toInt(), 0);
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committed(), m_server->lastChangeId(), 60000);
        QCOMPARE(cell("select name from aiitems where uid='r1'").toString(), QString("One"));
    }

    void refusedRecordIsSetAside_data()
    {
        QTest::addColumn<QString>("listVersion");
        QTest::newRow("quick pull") << "5.0";
        QTest::newRow("sequential pull") << "1.0";
    }

    // A pulled record the file refuses fails its pull and is tried again by
    // the next ones, while the records around it are written (one with a
    // newer peer's column without it); once it has failed in the bounded
    // number of pulls it is set aside: the commit point passes it and the
    // failure is told once, naming the table, uid and reason. A later change
    // of the record that can be written is written.
    void refusedRecordIsSetAside()
    {
        QFETCH(QString, listVersion);
        connectTo();
        m_server->setListVersion(listVersion);
        refuseValue("aiitems", "name");
        m_server->addChange("aiitems", "r0", "INSERT",
                            {{"uid", "r0"}, {"name", "Newer peer"}, {"comment", ""}, {"newercolumn", "v"}});
        const int refusedId =
            m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "refused"}, {"comment", ""}});
        m_server->addChange("aiitems", "r2", "INSERT", {{"uid", "r2"}, {"name", "After"}, {"comment", ""}});
        QSignalSpy failed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncFailed);
        const int tries = XAPrivateCloudSyncController::pulledChangeTries;
        int fetches = 0;
        for (int pull = 1; pull <= tries; ++pull) {
            // One batch a pull; the sequential pull fetches each record, and
            // commits r0 in the first pull.
            fetches += listVersion == "5.0" ? 1 : pull == 1 ? 3 : 2;
            m_cloud->checkCloudForUpdates();
            QTRY_VERIFY_WITH_TIMEOUT(m_server->requestsTo("readupdate.php").size() == fetches && !m_cloud->pullBusy()
                                         && m_cloud->applyBacklog() == 0,
                                     60000);
            QCOMPARE(cell("select name from aiitems where uid='r0'").toString(), QString("Newer peer"));
            QCOMPARE(cell("select name from aiitems where uid='r2'").toString(), QString("After"));
            QCOMPARE(cell("select count(*) from aiitems where uid='r1'").toInt(), 0);
            QCOMPARE(m_cloud->pulledChangeFailures("aiitems", "r1"), pull);
            if (pull < tries) {
                QVERIFY2(committed() < refusedId, qPrintable(QString::number(committed())));
                QVERIFY(m_cloud->pullFailed());
                QVERIFY(!m_cloud->pulledChangeSetAside("aiitems", "r1"));
                QCOMPARE(failed.count(), 0);
            }
        }
        QCOMPARE(committed(), m_server->lastChangeId());
        QVERIFY(!m_cloud->pullFailed());
        QVERIFY(m_cloud->pulledChangeSetAside("aiitems", "r1"));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toInt(), XAPrivateCloudSyncController::pulledChangeSetAsideCode);
        const QString told = m_cloud->lastFailureText();
        QVERIFY2(told.contains("aiitems") && told.contains("r1") && told.contains("refused by the test"),
                 qPrintable(told));

        // A later change of the record is pulled and written; nothing more is told.
        m_server->addChange("aiitems", "r1", "UPDATE", {{"uid", "r1"}, {"name", "Allowed"}, {"comment", ""}});
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committed(), m_server->lastChangeId(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_cloud->pullBusy() && m_cloud->applyBacklog() == 0, 60000);
        QCOMPARE(cell("select name from aiitems where uid='r1'").toString(), QString("Allowed"));
        QCOMPARE(m_cloud->pulledChangeFailures("aiitems", "r1"), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(count("aisyncdispatch"), 0);
        QCOMPARE(count("aisynclog"), 0);
    }

    // A record the file cannot take for the moment (here a connection that
    // writes nothing) is no refusal of the record: it holds the commit point
    // however many pulls fail, is never set aside, and is written once the
    // file takes it.
    void fileFailureIsNeverSetAside()
    {
        connectTo();
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "One"}, {"comment", ""}});
        QSignalSpy failed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncFailed);
        exec("pragma query_only = 1");
        const int pulls = XAPrivateCloudSyncController::pulledChangeTries + 1;
        for (int pull = 1; pull <= pulls; ++pull) {
            m_cloud->checkCloudForUpdates();
            QTRY_VERIFY_WITH_TIMEOUT(m_server->requestsTo("readupdate.php").size() == pull && !m_cloud->pullBusy()
                                         && m_cloud->applyBacklog() == 0,
                                     60000);
            QVERIFY(m_cloud->pullFailed());
            QCOMPARE(committed(), 0);
            QCOMPARE(m_cloud->pulledChangeFailures("aiitems", "r1"), 0);
        }
        QCOMPARE(failed.count(), 0);
        exec("pragma query_only = 0");
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committed(), m_server->lastChangeId(), 60000);
        QCOMPARE(cell("select name from aiitems where uid='r1'").toString(), QString("One"));
    }

    // --- The sequential pull --------------------------------------------------

    // Attachments of a quick list are fetched one at a time after the
    // batches: decoded, written once, the attachment commit point at the
    // service's last attachment change; own changes are not fetched.
    void sequentialPullOfAttachments()
    {
        connectTo();
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "Task"}, {"comment", ""}});
        m_server->addChange("aiattachments", "a1", "INSERT",
                            {{"uid", "a1"}, {"itemuid", "r1"}, {"link", "one.png"}, {"attachment", "QUJD+/=="}});
        m_server->addChange("aiattachments", "a2", "INSERT",
                            {{"uid", "a2"}, {"itemuid", "r1"}, {"link", "two.png"}, {"attachment", "WFla"}});
        m_server->addChange("aiattachments", "a1", "UPDATE",
                            {{"uid", "a1"}, {"itemuid", "r1"}, {"link", "one.png"}, {"attachment", "QUJD+/=="}});
        m_server->addChange("aiattachments", "mine", "INSERT", {{"uid", "mine"}, {"itemuid", "r1"}, {"link", "x"}},
                            "DESKTOP/test");
        const int lastAttachment = m_server->lastChangeId();
        QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::reloadAfterSyncCompleted);
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committedAttachments(), lastAttachment, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1, 60000);
        QCOMPARE(committed(), 1);
        QCOMPARE(m_cloud->pullBacklog(), 0);
        QCOMPARE(cell("select attachment from aiattachments where uid='a1'").toString(), QString("QUJD+/=="));
        QCOMPARE(cell("select link from aiattachments where uid='a2'").toString(), QString("two.png"));
        QCOMPARE(count("aiattachments"), 2);
        QCOMPARE(count("aisyncdispatch"), 0);
        QCOMPARE(count("aisynclog"), 0);
        // One batch for the task, then one request per attachment (a1 once).
        QStringList fetched;
        for (const auto &request : m_server->requestsTo("readupdate.php"))
            fetched << (request.query.hasQueryItem("UID") ? request.query.queryItemValue("UID") : "batch");
        QCOMPARE(fetched, (QStringList{"batch", "a1", "a2"}));
        const auto first = m_server->requestsTo("readupdate.php").at(1);
        QVERIFY2(first.rawQuery.endsWith("&TABLE=aiattachments&UID=a1&VERSION=8"), first.rawQuery.constData());
        QVERIFY(first.body.isEmpty());
    }

    // An attachment removed on another device goes here too; one removed
    // and then added again is here as it was added.
    void attachmentDeletedElsewhere_data()
    {
        QTest::addColumn<QStringList>("changes"); // of a1, in the service's order
        QTest::addColumn<QString>("link");        // "" for no row
        QTest::newRow("removed") << QStringList{"DELETE"} << "";
        QTest::newRow("changed, then removed") << QStringList{"UPDATE", "DELETE"} << "";
        QTest::newRow("removed, then added again") << QStringList{"DELETE", "INSERT"} << "again.png";
    }

    void attachmentDeletedElsewhere()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, link);
        exec("insert into aiitems (uid, name) values ('r1', 'Task')");
        exec("insert into aiattachments (uid, itemuid, link, attachment) values ('a1', 'r1', 'one.png', 'QUJD')");
        exec("insert into aiattachments (uid, itemuid, link, attachment) values ('a2', 'r1', 'two.png', 'WFla')");
        connectTo();
        for (const QString &change : changes)
            m_server->addChange("aiattachments", "a1", change,
                                change == "DELETE" ? QVariantMap()
                                                   : QVariantMap{{"uid", "a1"}, {"itemuid", "r1"},
                                                                 {"link", change == "INSERT" ? "again.png" : "one.png"},
                                                                 {"attachment", "QUJD"}});
        const int lastAttachment = m_server->lastChangeId();
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committedAttachments(), lastAttachment, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->pullBacklog() + m_cloud->applyBacklog(), 0, 60000);
        QCOMPARE(cell("select count(*) from aiattachments where uid='a1'").toInt(), link.isEmpty() ? 0 : 1);
        if (!link.isEmpty())
            QCOMPARE(cell("select link from aiattachments where uid='a1'").toString(), link);
        QCOMPARE(cell("select link from aiattachments where uid='a2'").toString(), QString("two.png"));
        QCOMPARE(count("aisyncdispatch"), 0);
        QCOMPARE(count("aisynclog"), 0);
    }

    // The older protocol: every entry on its own, in list order; own and
    // incomplete entries skipped, sort rows deleted locally, a task delete
    // not applied; the commit point ends at the last entry.
    void sequentialPullOlderProtocol()
    {
        exec("insert into aiitemsorting (uid, itemuid, sorting) values ('s1', 'r1', 3)");
        exec("insert into aiitems (uid, name) values ('gone', 'Stays here')");
        connectTo();
        m_server->setListVersion("1.0");
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "Task"}, {"comment", ""}});
        m_server->addChange("aiitems", "own", "INSERT", {{"uid", "own"}, {"name", "Mine"}, {"id", 2}}, "DESKTOP/test");
        m_server->addChange("aiitemsorting", "s1", "DELETE", {});
        m_server->addChange("aiitems", "gone", "DELETE", {});
        m_server->addChange("aicontexts", "c1", "INSERT", {{"uid", "c1"}, {"subject", "Home"}, {"id", 7}});
        m_server->addChange("aiattachments", "a1", "INSERT", {{"uid", "a1"}, {"itemuid", "r1"}, {"attachment", "QQ=="}});
        QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::reloadAfterSyncCompleted);
        m_cloud->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1, 60000);
        QCOMPARE(committed(), 5);
        QCOMPARE(committedAttachments(), 6);
        QStringList fetched;
        for (const auto &request : m_server->requestsTo("readupdate.php"))
            fetched << request.query.queryItemValue("UID");
        QCOMPARE(fetched, (QStringList{"r1", "c1", "a1"}));
        QCOMPARE(cell("select name from aiitems where uid='r1'").toString(), QString("Task"));
        QCOMPARE(cell("select subject from aicontexts where uid='c1'").toString(), QString("Home"));
        QCOMPARE(cell("select attachment from aiattachments where uid='a1'").toString(), QString("QQ=="));
        QCOMPARE(count("aiitemsorting"), 0);
        QCOMPARE(cell("select name from aiitems where uid='gone'").toString(), QString("Stays here"));
        QCOMPARE(cell("select count(*) from aiitems where uid='own'").toInt(), 0);
        QCOMPARE(count("aisyncdispatch"), 0);
        QCOMPARE(count("aisynclog"), 0);
    }

    void recordPullFailureHoldsCommit_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("HTTP error") << 500;
        // "{}" with 200: no success, the record did not arrive.
        QTest::newRow("not a success") << 200;
    }

    // A record that does not arrive ends the cycle without a commit (the
    // entry is not counted as applied, and the pull does not stall); the
    // next tick fetches it again.
    void recordPullFailureHoldsCommit()
    {
        QFETCH(int, status);
        connectTo();
        m_server->setListVersion("1.0");
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "One"}, {"comment", ""}});
        m_server->addChange("aiitems", "r2", "INSERT", {{"uid", "r2"}, {"name", "Two"}, {"comment", ""}});
        m_server->failScript("readupdate.php", 1, status);
        m_cloud->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestsTo("readupdate.php").size() == 1 && !m_cloud->pullBusy(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_cloud->applyBacklog(), 0, 60000);
        QCOMPARE(committed(), 0);
        QCOMPARE(count("aiitems"), 0);
        QVERIFY(!m_cloud->lastFailureText().isEmpty());
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(committed(), m_server->lastChangeId(), 60000);
        QCOMPARE(cell("select count(*) from aiitems where uid='r1'").toInt(), 1);
        QCOMPARE(cell("select count(*) from aiitems where uid='r2'").toInt(), 1);
    }

    // --- The service ended mid-transfer ---------------------------------------

    void serviceKilledMidTransfer_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("push reply") << "task/create.php";
        QTest::newRow("update list") << "updatelist.php";
        QTest::newRow("quick-pull batch") << "readupdate.php";
        QTest::newRow("record pull") << "readupdate.php?attachment";
    }

    // The service program is killed (SIGKILL) while a transfer hangs, then
    // started again on its state file: the next sync brings every change
    // across once, without a restart of the sync.
    void serviceKilledMidTransfer()
    {
        QFETCH(QString, script);
        const bool record = script.endsWith("?attachment");
        const QString stall = script.section('?', 0, 0);
        {
            // Changes made elsewhere, already in the state file.
            FakeCloudServer seed(stateFile());
            if (record)
                seed.addChange("aiattachments", "a1", "INSERT", {{"uid", "a1"}, {"itemuid", "t0"}, {"attachment", "QQ=="}});
            else
                seed.addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "From elsewhere"}, {"comment", ""}});
        }
        startProgram(0, stall);
        const quint16 port = m_programPort;
        signIn(port);
        if (stall.startsWith("task/"))
            QVERIFY(change(m_cloud.get(), m_db, "INSERT", "aiitems", "t1",
                           "insert into aiitems (uid, name) values ('t1', 'Made here')", {}));
        else
            m_cloud->checkCloudForUpdates();
        QTRY_VERIFY2_WITH_TIMEOUT(m_programOut.contains("STALLED " + stall.toUtf8()), m_programOut.constData(), 60000);
        killProgram();
        startProgram(port);
        m_cloud->enableAutoUpdate(200);
        QTRY_VERIFY_WITH_TIMEOUT(m_cloud->sizeOfPushBacklog() == 0 && !m_cloud->pullBusy() && m_cloud->applyBacklog() == 0
                                     && committed() == lastServerId(false)
                                     && committedAttachments() == lastServerId(true),
                                 60000);
        m_cloud->disableAutoUpdate();
        if (stall.startsWith("task/")) {
            QCOMPARE(stateCell("select count(*) from records where tablename='aiitems' and uid='t1'").toInt(), 1);
            QCOMPARE(stateCell("select json_extract(body, '$.name') from records where uid='t1'").toString(),
                     QString("Made here"));
        }
        if (record) {
            QCOMPARE(cell("select count(*) from aiattachments where uid='a1'").toInt(), 1);
            QCOMPARE(cell("select attachment from aiattachments where uid='a1'").toString(), QString("QQ=="));
        } else {
            QCOMPARE(cell("select count(*) from aiitems where uid='r1'").toInt(), 1);
        }
        QCOMPARE(count("aisyncdispatch"), 0);
    }

    // --- Two profiles through one service ---------------------------------------

    // Two data files with a controller each, synced through the service
    // program: what one profile changes reaches the other, both ways, and
    // nothing pulled is pushed back. The settings are the process's; each
    // profile's own keys are put in place while it syncs.
    void twoProfiles()
    {
        startProgram();
        const QString secondFile = m_dir->filePath("second.qdb");
        exec("vacuum into '" + secondFile + "'");
        QSqlDatabase second = QSqlDatabase::addDatabase("QSQLITE", "second-profile");
        second.setDatabaseName(secondFile);
        QVERIFY(second.open());
        auto secondCloud = std::make_unique<XAPrivateCloudSyncController>();
        secondCloud->setDatabase(second);
        QSettings().setValue("prefPrivateCloudServer", QStringLiteral("127.0.0.1:%1").arg(m_programPort));
        QSettings().setValue("prefPrivateCloudUseSSL", false);
        XASecretStore::setValue("prefPrivateCloudToken", "tok-secret");

        Profile first{m_cloud.get(), m_db, "DESKTOP/first", {}};
        Profile other{secondCloud.get(), second, "DESKTOP/second", {}};
        auto activate = [&](Profile &profile) { activateProfile(profile); };
        auto sync = [&](Profile &profile) { return syncProfile(profile); };
        auto at = [](QSqlDatabase db, const QString &sql) {
            QSqlQuery query(db);
            return query.exec(sql) && query.next() ? query.value(0) : QVariant("<no row>");
        };

        activate(first);
        QVERIFY(change(first.cloud, first.db, "INSERT", "aiprojects", "p1",
                       "insert into aiprojects (uid, name) values ('p1', 'Garden')", {}));
        QVERIFY(change(first.cloud, first.db, "INSERT", "aiitems", "t1",
                       "insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Cut the hedge', 'p1')", {}));
        QVERIFY(change(first.cloud, first.db, "INSERT", "aicontexts", "c1",
                       "insert into aicontexts (uid, subject) values ('c1', 'Outside')", {}));
        QVERIFY(change(first.cloud, first.db, "INSERT", "aiitemcontext", "l1",
                       "insert into aiitemcontext (uid, itemuid, contextuid) values ('l1', 't1', 'c1')", {}));
        QVERIFY(change(first.cloud, first.db, "INSERT", "aiattachments", "a1",
                       "insert into aiattachments (uid, itemuid, link, attachment) values ('a1', 't1', 'h.png', 'aGk+Lz0=')",
                       {}));
        QVERIFY(change(first.cloud, first.db, "INSERT", "aiitemsorting", "s1",
                       "insert into aiitemsorting (uid, itemuid, aiprojects_uid, sorting) values ('s1', 't1', 'p1', 1)",
                       {}));
        QVERIFY(sync(first));
        QVERIFY(sync(other));
        QCOMPARE(at(second, "select name from aiitems where uid='t1'").toString(), QString("Cut the hedge"));
        QCOMPARE(at(second, "select aiprojects_uid from aiitems where uid='t1'").toString(), QString("p1"));
        QCOMPARE(at(second, "select name from aiprojects where uid='p1'").toString(), QString("Garden"));
        QCOMPARE(at(second, "select subject from aicontexts where uid='c1'").toString(), QString("Outside"));
        QCOMPARE(at(second, "select contextuid from aiitemcontext where uid='l1'").toString(), QString("c1"));
        QCOMPARE(at(second, "select attachment from aiattachments where uid='a1'").toString(), QString("aGk+Lz0="));
        QCOMPARE(at(second, "select sorting from aiitemsorting where uid='s1'").toInt(), 1);
        QCOMPARE(at(second, "select count(*) from aisyncdispatch").toInt(), 0);
        QCOMPARE(at(second, "select count(*) from aisynclog").toInt(), 0);

        // The other way: a rename and a sort-row delete made in the second profile.
        QVERIFY(change(other.cloud, second, "UPDATE", "aiitems", "t1",
                       "update aiitems set name='Cut the hedge twice' where uid='t1'", {}));
        QVERIFY(change(other.cloud, second, "DELETE", "aiitemsorting", "s1", "delete from aiitemsorting where uid='s1'",
                       {}));
        QVERIFY(sync(other));
        QVERIFY(sync(first));
        QCOMPARE(at(m_db, "select name from aiitems where uid='t1'").toString(), QString("Cut the hedge twice"));
        QCOMPARE(at(m_db, "select count(*) from aiitemsorting where uid='s1'").toInt(), 0);
        QCOMPARE(at(m_db, "select count(*) from aiitems").toInt(), 1);
        // Nothing pulled went back: each profile pushed only its own changes.
        QCOMPARE(stateCell("select count(*) from changes where syncpartner='DESKTOP/second'").toInt(), 2);
        QCOMPARE(stateCell("select count(*) from changes where syncpartner='DESKTOP/first'").toInt(), 6);
        QVERIFY(sync(other));
        QCOMPARE(stateCell("select count(*) from changes").toInt(), 8);
        QCOMPARE(at(m_db, "select count(*) from aisyncdispatch").toInt(), 0);
        QCOMPARE(at(second, "select count(*) from aisyncdispatch").toInt(), 0);

        secondCloud.reset();
        second.close();
        second = QSqlDatabase();
        QSqlDatabase::removeDatabase("second-profile");
    }
    // --- Two libraries kept in step through the service --------------------

    // A seeded walk of edits on two libraries (tasks made, renamed, dated,
    // cleared, completed, trashed and restored, moved between projects and
    // lanes; projects, contexts and their links, order rows, attachments),
    // each side synced in turn, some exchanges disturbed (a refused push, a
    // server error, a failed record read, an edit made while a push is on
    // its way). After each round both libraries hold the same rows, as the
    // program reads them: every column but the local id, NULL and the empty
    // text alike, dates by the moment they name.
    void convergenceWalk_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }

    void convergenceWalk()
    {
        QFETCH(quint32, seed);
        connectTo();
        const QString secondFile = m_dir->filePath("second.qdb");
        exec("vacuum into '" + secondFile + "'");
        QSqlDatabase second = QSqlDatabase::addDatabase("QSQLITE", "second-library");
        second.setDatabaseName(secondFile);
        QVERIFY(second.open());
        auto secondCloud = std::make_unique<XAPrivateCloudSyncController>();
        secondCloud->setDatabase(second);
        m_cloud->setPushSpacing(0);
        secondCloud->setPushSpacing(0);
        Profile sides[2] = {{m_cloud.get(), m_db, "DESKTOP/a", {}}, {secondCloud.get(), second, "DESKTOP/b", {}}};

        QRandomGenerator random(seed);
        QStringList steps;
        // A change as the program writes it, noted for the failure message.
        auto logged = [&](Profile &side, const QString &action, const QString &table, const QString &uid,
                          const QString &sql, const QVariantList &values) {
            QStringList shown;
            for (const QVariant &value : values)
                shown << (value.isNull() ? QString("NULL") : value.toString());
            steps << QString("  %1 %2: %3 [%4]").arg(side.accessUID.right(1), action, sql, shown.join(", "));
            return change(side.cloud, side.db, action, table, uid, sql, values);
        };
        int made = 0;
        auto pick = [&](QSqlDatabase db, const QString &sql) {
            QSqlQuery query(db);
            QStringList uids;
            if (query.exec(sql))
                while (query.next())
                    uids << query.value(0).toString();
            return uids.isEmpty() ? QString() : uids.at(int(random.bounded(uids.size())));
        };
        auto date = [&]() {
            return random.bounded(4) == 0 ? QVariant(QVariant::String)
                                          : QVariant(QString("2027-0%1-1%2 0%3:30:00")
                                                         .arg(1 + random.bounded(9))
                                                         .arg(random.bounded(10))
                                                         .arg(random.bounded(10)));
        };
        auto maybe = [&](const QVariant &value) { return random.bounded(3) == 0 ? QVariant(QVariant::String) : value; };
        // One edit on a side, as the program's writers make it.
        auto edit = [&](Profile &side) -> bool {
            QSqlDatabase db = side.db;
            const QString me = side.accessUID.right(1);
            auto fresh = [&](const char *kind) { return QString("%1-%2-%3").arg(me, kind).arg(++made); };
            auto upd = [&](const QString &table, const QString &uid, const QString &set, QVariantList values) {
                values << uid;
                return logged(side, "UPDATE", table, uid, "update " + table + " set " + set + " where uid=?",
                              values);
            };
            const QString task = pick(db, "select uid from aiitems");
            const QString project = pick(db, "select uid from aiprojects");
            switch (task.isEmpty() ? 0 : random.bounded(16)) {
            case 0:
            case 1: {
                const QString uid = fresh("t");
                return logged(side, "INSERT", "aiitems", uid,
                              "insert into aiitems (uid, name, aiprojects_uid, priority, flagged, created_dt) "
                              "values (?, ?, ?, 1, 0, '2026-12-01 08:00:00')",
                              {uid, QString("Task %1's").arg(uid),
                               project.isEmpty() ? QString("GLOBAL INBOX") : project});
            }
            case 2:
                return upd("aiitems", task, "name=?", {QString::fromUtf8("Renamed \xc3\xa9 %1").arg(++made)});
            case 3: {
                const char *columns[] = {"start_dt", "end_dt", "review_dt", "repeat_dt"};
                return upd("aiitems", task, QString(columns[random.bounded(4)]) + "=?", {date()});
            }
            case 4: {
                const char *columns[] = {"comment", "delegatedto", "consulted", "location", "url", "repeat", "task"};
                return upd("aiitems", task, QString(columns[random.bounded(7)]) + "=?",
                           {maybe(QString("text 'quoted' %1").arg(++made))});
            }
            case 5: {
                const char *columns[] = {"duration", "progresspercent", "category", "task_type", "protectionlevel"};
                const int column = int(random.bounded(5));
                return upd("aiitems", task, QString(columns[column]) + "=?",
                           {maybe(column == 0 ? QVariant(0.25 * random.bounded(1, 40)) : QVariant(random.bounded(3)))});
            }
            case 6:
                return upd("aiitems", task, "priority=?, flagged=?", {random.bounded(5), random.bounded(2)});
            case 7: // completed, or opened again
                return upd("aiitems", task, "completed_dt=?",
                           {random.bounded(2) ? QVariant("2026-12-10 09:00:00") : QVariant(QVariant::String)});
            case 8: // to the trash, or back
                return random.bounded(2)
                           ? upd("aiitems", task, "deleted_flag=1, deleted_dt=?", {"2026-12-11 10:00:00"})
                           : upd("aiitems", task, "deleted_flag=NULL, deleted_dt=NULL", {});
            case 9: { // to another project, out of its lane
                return upd("aiitems", task, "aiprojects_uid=?, kanban_uid=NULL",
                           {project.isEmpty() ? QString("GLOBAL INBOX") : project});
            }
            case 10: { // into a lane of its project, or back to the backlog
                QString lane = pick(db, "select uid from aikanbanstreams");
                if (lane.isEmpty()) {
                    lane = fresh("k");
                    if (!logged(side, "INSERT", "aikanbanstreams", lane,
                                 "insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET, colorder) "
                                 "values (?, 'Doing', 'P', 'GLOBAL INBOX', 1)",
                                 {lane}))
                        return false;
                }
                return upd("aiitems", task, "kanban_uid=?", {random.bounded(2) ? QVariant(lane) : QVariant(QVariant::String)});
            }
            case 11: {
                if (project.isEmpty() || random.bounded(2)) {
                    const QString uid = fresh("p");
                    return logged(side, "INSERT", "aiprojects", uid,
                                  "insert into aiprojects (uid, name, type) values (?, ?, 'P')",
                                  {uid, QString("Project %1").arg(uid)});
                }
                return upd("aiprojects", project, "name=?, comment=?",
                           {QString("Project renamed %1").arg(++made), maybe(QString("about it"))});
            }
            case 12: { // a context and the task's link to it, or the link taken away
                const QString link = pick(db, "select uid from aiitemcontext where deleted_flag is null");
                if (!link.isEmpty() && random.bounded(2))
                    return upd("aiitemcontext", link, "deleted_flag=1", {});
                QString context = pick(db, "select uid from aicontexts");
                if (context.isEmpty()) {
                    context = fresh("c");
                    if (!logged(side, "INSERT", "aicontexts", context,
                                "insert into aicontexts (uid, subject, type) values (?, ?, 'C')",
                                {context, QString("@Context %1").arg(context)}))
                        return false;
                }
                const QString uid = fresh("l");
                return logged(side, "INSERT", "aiitemcontext", uid,
                              "insert into aiitemcontext (uid, itemuid, contextuid) values (?, ?, ?)",
                              {uid, task, context});
            }
            case 13: { // an order row made, moved or taken away
                const QString sorting = pick(db, "select uid from aiitemsorting");
                const int what = sorting.isEmpty() ? 0 : int(random.bounded(3));
                if (what == 0) {
                    const QString uid = fresh("s");
                    return logged(side, "INSERT", "aiitemsorting", uid,
                                  "insert into aiitemsorting (uid, itemuid, aiprojects_uid, sorting) values (?, ?, ?, ?)",
                                  {uid, task, QString("GLOBAL INBOX"), random.bounded(100)});
                }
                if (what == 1)
                    return upd("aiitemsorting", sorting, "sorting=?", {random.bounded(100)});
                return logged(side, "DELETE", "aiitemsorting", sorting,
                              "delete from aiitemsorting where uid=?", {sorting});
            }
            case 14: { // an attachment added or removed
                const QString attachment = pick(db, "select uid from aiattachments");
                if (attachment.isEmpty() || random.bounded(2)) {
                    const QString uid = fresh("a");
                    return logged(side, "INSERT", "aiattachments", uid,
                                  "insert into aiattachments (uid, itemuid, link, attachment, comment) "
                                  "values (?, ?, ?, ?, ?)",
                                  {uid, task, QString("file %1.txt").arg(uid),
                                   QString(QByteArray("content of " + uid.toUtf8()).toBase64()),
                                   maybe(QString("seen"))});
                }
                return logged(side, "DELETE", "aiattachments", attachment,
                              "delete from aiattachments where uid=?", {attachment});
            }
            default: // a progress entry
            {
                const QString uid = fresh("g");
                return logged(side, "INSERT", "aiitemprogress", uid,
                              "insert into aiitemprogress (uid, itemuid, results, progresspercent, entrydts) "
                              "values (?, ?, 'done a bit', ?, '2026-12-12 12:00:00')",
                              {uid, task, random.bounded(101)});
            }
            }
        };

        for (int round = 0; round < 12; ++round) {
            const int first = int(random.bounded(2));
            for (int turn = 0; turn < 2; ++turn) {
                Profile &side = sides[(first + turn) % 2];
                activateProfile(side);
                const int edits = int(random.bounded(4));
                for (int i = 0; i < edits; ++i)
                    QVERIFY2(edit(side), qPrintable(side.db.lastError().text()));
                const int trouble = int(random.bounded(8));
                QMetaObject::Connection during;
                switch (trouble) {
                case 0:
                    m_server->refuseNext(1);
                    break;
                case 1:
                    m_server->failNextWithStatus(1, 500);
                    break;
                case 2:
                    m_server->failScript("readupdate.php", 1, 500);
                    break;
                case 3:
                    m_server->failScript("updatelist.php", 1, 503);
                    break;
                case 4: // edits while a push is on its way
                    during = connect(m_server.get(), &FakeCloudServer::answered, this, [&](const QString &script) {
                        if (FakeCloudServer::scriptTarget(script, {}).first.isEmpty())
                            return;
                        disconnect(during);
                        for (int i = 0; i < 2; ++i)
                            QVERIFY(edit(side));
                    });
                    break;
                default:
                    break;
                }
                steps << QString("round %1 %2: %3 edits, trouble %4").arg(round).arg(side.accessUID).arg(edits).arg(trouble);
                if (!syncProfile(side)) {
                    qInfo().noquote() << steps.join('\n');
                    QFAIL("a sync did not finish");
                }
                disconnect(during);
                m_server->refuseNext(0);
                m_server->failNextWithStatus(0, 0);
                m_server->failScript("readupdate.php", 0, 0);
                m_server->failScript("updatelist.php", 0, 0);
            }
            // The side that synced first takes what the other pushed.
            if (!syncProfile(sides[first]) || !syncProfile(sides[1 - first])) {
                qInfo().noquote() << steps.join('\n');
                QFAIL("a sync did not finish");
            }
            const QString different = libraryDifference(m_db, second);
            if (!different.isEmpty()) {
                qInfo().noquote() << steps.join('\n');
                QFAIL(qPrintable(different));
            }
        }
        QCOMPARE(cell("select count(*) from aisyncdispatch").toInt(), 0);
        secondCloud.reset();
        second.close();
        second = QSqlDatabase();
        QSqlDatabase::removeDatabase("second-library");
    }

};

QUENMARK_TEST_MAIN(TestCloudSync)
#include "tst_cloudsync.moc"

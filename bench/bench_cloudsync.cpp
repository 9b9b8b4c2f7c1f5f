// The private cloud sync against the in-process fake service:
//  - a quick pull of 10,000 changed tasks (update check, update list, one
//    batch, the apply of every record) against the same three requests to
//    the same service, the answers decoded with QJsonDocument and the
//    records upserted with bound statements in one transaction (target 3x).
//    The service answers in this process, so its time counts on both sides;
//  - a push of 1,000 queued tasks with no pause between rows against the
//    same bodies posted one after the other by a bare QNetworkAccessManager
//    loop (target 1.5x).
//  - the same quick pull when 1,000 of the rows have local changes not yet
//    pushed (merged column by column) against the pull with none pending
//    (target 2x).
// Each run works on rows of its own, made before its clock starts.
#include "FakeCloudServer.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "BenchTiming.h"
#include "core/Json.h"
#include "preferences/XASecretStore.h"
#include "store/XASyncBaseCopy.h"
#include "sync/XACloudRequestFrame.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QFile>
#include <QNetworkReply>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// QUENMARK_BENCH_SCALE (percent, default 100) shrinks both sizes for a quick look.
int scaled(int n)
{
    const int percent = qEnvironmentVariableIsSet("QUENMARK_BENCH_SCALE") ? qEnvironmentVariableIntValue("QUENMARK_BENCH_SCALE") : 100;
    return qMax(1, n * percent / 100);
}
const int kPulled = scaled(10000);
const int kPushed = scaled(1000);
const int kRuns = 5;

QString uidOf(const char *prefix, int run, int i)
{
    return QStringLiteral("%1-%2-%3").arg(QLatin1String(prefix)).arg(run).arg(i);
}

QVariantMap taskRow(const QString &uid, int i)
{
    return {{"uid", uid},
            {"name", QStringLiteral("Pulled task %1 with a title of ordinary length").arg(i)},
            {"aiprojects_uid", "GLOBAL INBOX"},
            {"priority", 1 + i % 3},
            {"comment", i % 5 ? QString() : QStringLiteral("A note of a few words")},
            {"end_dt", i % 4 ? QString() : QStringLiteral("2025-02-03 04:05:06 +0000")},
            {"repeatpattern", ""},
            {"id", i},
            {"userdbname", "db1"}};
}

// Runs the event loop until the condition holds (at most ten minutes). The
// loop sleeps only until the next event, as the program's own loop does
// (QTest::qWaitFor sleeps 10 ms between its rounds, which would count
// against every network round trip and every turn of the apply).
bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(1000); // an event now and then, so the deadline is seen
    while (!condition()) {
        if (clock.elapsed() > 600000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// One POST to a service script with the program's query items; the answer's
// bytes (empty on failure).
QByteArray postRaw(QNetworkAccessManager &network, quint16 port, const QString &script, const QString &query,
                   const QByteArray &body)
{
    QUrl url(QStringLiteral("http://127.0.0.1:%1/api/sync5/%2").arg(port).arg(script));
    url.setQuery(QStringLiteral("TOKEN=tok-bench&ACCESSUID=DESKTOP%2Fbench&") + query);
    QNetworkRequest post(url);
    post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *reply = network.post(post, body);
    waitFor([&] { return reply->isFinished(); });
    const QByteArray answer = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return answer;
}

// The same exchange as the quick pull, done plainly: the update check, the
// update list after lastId, one batch of the listed uids (the same body),
// and the records upserted.
// upsertMs: the time of the decode and upserts alone.
bool pullRaw(QNetworkAccessManager &network, quint16 port, int lastId, QSqlDatabase db, double *upsertMs);

bool upsertRaw(QSqlDatabase db, const QByteArray &json)
{
    const QJsonArray records = QJsonDocument::fromJson(json).object().value("record").toArray();
    if (records.size() != kPulled || !db.transaction())
        return false;
    QSqlQuery update(db), insert(db);
    update.prepare("update aiitems set name=?, aiprojects_uid=?, priority=?, comment=?, end_dt=?, repeat=? where uid=?");
    insert.prepare("insert into aiitems (name, aiprojects_uid, priority, comment, end_dt, repeat, uid) "
                   "values (?, ?, ?, ?, ?, ?, ?)");
    for (const QJsonValue &value : records) {
        const QJsonObject r = value.toObject();
        const QVariantList values{r.value("name").toString(),
                                  r.value("aiprojects_uid").toString(),
                                  r.value("priority").toInt(),
                                  r.value("comment").toString(),
                                  r.value("end_dt").toString().isEmpty() ? QVariant(QVariant::String)
                                                                          : QVariant(r.value("end_dt").toString()),
                                  QVariant(QVariant::String),
                                  r.value("uid").toString()};
        for (int i = 0; i < values.size(); ++i)
            update.bindValue(i, values.at(i));
        if (!update.exec())
            return false;
        if (update.numRowsAffected() == 0) {
            for (int i = 0; i < values.size(); ++i)
                insert.bindValue(i, values.at(i));
            if (!insert.exec())
                return false;
        }
    }
    return db.commit();
}

bool pullRaw(QNetworkAccessManager &network, quint16 port, int lastId, QSqlDatabase db, double *upsertMs)
{
    const QString last = QStringLiteral("VERSION=8&ACCESS=QUICK&LASTID=%1&LASTATTID=0").arg(lastId);
    const QJsonObject check = QJsonDocument::fromJson(postRaw(network, port, "updatecheck.php", last, {})).object();
    if (check.value("updates").toInt() != kPulled)
        return false;
    const QJsonArray list =
        QJsonDocument::fromJson(postRaw(network, port, "updatelist.php", last, {})).object().value("list").toArray();
    QJsonArray uids;
    for (const QJsonValue &entry : list)
        uids.append(entry.toObject().value("uid"));
    const QByteArray body = "uids=" + QJsonDocument(uids).toJson(QJsonDocument::Indented).toPercentEncoding();
    const QByteArray records = postRaw(network, port, "readupdate.php", "TABLE=aiitems&VERSION=8&ACCESS=QUICK", body);
    bool written = false;
    *upsertMs = BenchTiming::elapsedMs([&] { written = upsertRaw(db, records); });
    return written;
}
} // namespace

class BenchCloudSync : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    void signIn(XAPrivateCloudSyncController &cloud, quint16 port)
    {
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", QStringLiteral("127.0.0.1:%1").arg(port));
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/bench");
        settings.setValue("prefPrivateCloudUseSSL", false);
        XASecretStore::setValue("prefPrivateCloudToken", "tok-bench");
        QVERIFY(cloud.reloadSyncConnection());
    }

private slots:
    void quickPullAgainstBoundUpserts()
    {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        FakeCloudServer server(m_dir.filePath("pull.sqlite"));
        QVERIFY(server.start());
        XAPrivateCloudSyncController cloud;
        cloud.setDatabase(db);
        signIn(cloud, server.port());
        QNetworkAccessManager network;
        QVector<double> model, raw, upserts;
        // What each side sent: requests and their body bytes (the same
        // scripts and bodies; the queries differ only in LASTID).
        auto sent = [&server](int from) {
            qint64 bytes = 0;
            for (int i = from; i < server.requests.size(); ++i)
                bytes += server.requests.at(i).body.size();
            return qMakePair(server.requests.size() - from, bytes);
        };
        for (int run = 0; run <= kRuns; ++run) {
            // This run's changes on the service: the program's, then the
            // same rows under other uids for the plain side.
            auto addChanges = [&](const char *prefix) {
                const int from = server.lastChangeId();
                QSqlDatabase state = server.stateDatabase();
                state.transaction();
                for (int i = 0; i < kPulled; ++i)
                    server.addChange("aiitems", uidOf(prefix, run, i), "INSERT", taskRow(uidOf(prefix, run, i), i));
                state.commit();
                return from;
            };
            const int from = addChanges("p");
            QSettings().setValue("prefPrivateCloudLastSyncID5", from);
            QSettings().setValue("prefPrivateCloudLastSyncID", from);
            const int last = server.lastChangeId();
            const int modelRequests = server.requests.size();
            const double modelMs = BenchTiming::elapsedMs([&] {
                cloud.checkCloudForUpdates();
                // The cheap members first: the condition is asked after
                // every turn of the loop and counts against the pull.
                QVERIFY(waitFor([&] {
                    return cloud.applyBacklog() == 0 && !cloud.pullBusy()
                           && QSettings().value("prefPrivateCloudLastSyncID5").toInt() == last;
                }));
            });
            const auto modelSent = sent(modelRequests);
            const int rawFrom = addChanges("q");
            const int rawRequests = server.requests.size();
            double upsertMs = 0;
            const double rawMs =
                BenchTiming::elapsedMs([&] { QVERIFY(pullRaw(network, server.port(), rawFrom, db, &upsertMs)); });
            const auto rawSent = sent(rawRequests);
            // Both sides asked the same: three requests, the same bodies.
            QCOMPARE(modelSent.first, 3);
            QCOMPARE(rawSent.first, modelSent.first);
            QCOMPARE(rawSent.second, modelSent.second);
            if (run > 0) {
                model << modelMs;
                raw << rawMs;
                upserts << upsertMs;
            }
        }
        QSqlQuery count(db);
        QVERIFY(count.exec("select count(*) from aiitems where uid like 'p-%'") && count.next());
        QCOMPARE(count.value(0).toInt(), kPulled * (kRuns + 1));
        QVERIFY(count.exec("select count(*) from aiitems where uid like 'q-%'") && count.next());
        QCOMPARE(count.value(0).toInt(), kPulled * (kRuns + 1));
        const double m = BenchTiming::median(model), r = BenchTiming::median(raw), u = BenchTiming::median(upserts);
        qInfo("quick pull of %d records: %.1f ms, the same requests, decode and bound upserts in one transaction "
              "%.1f ms, ratio %.2f (target at most 3); against the decode and upserts alone (%.1f ms) %.2f",
              kPulled, m, r, r > 0 ? m / r : 0.0, u, u > 0 ? m / u : 0.0);
        TestDatabase::closeMaster();
    }

    // The pull of 10,000 records of which 1,000 rows have local changes not
    // yet pushed (each merged column by column with its base copy) against
    // the same pull with those rows unchanged here. Both libraries hold the
    // 1,000 rows, synced before (base copies kept); the two alternate in
    // one run. The clock stops once every record is in the file and the
    // commit point has moved (the merged rows' push is left out: it is the
    // push's work, and the check before it stops it here).
    void quickPullWithLocalChangesPending()
    {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        FakeCloudServer server(m_dir.filePath("merge.sqlite"));
        QVERIFY(server.start());
        XAPrivateCloudSyncController cloud;
        cloud.setDatabase(db);
        bool online = true;
        cloud.setOnlineCheck([&online]() { return online; });
        signIn(cloud, server.port());
        const int pending = qMax(1, kPulled / 10);
        QVector<double> merged, plain;
        for (int run = 0; run <= kRuns; ++run) {
            for (int half = 0; half < 2; ++half) {
                // Alternating which goes first, so that load touches both alike.
                const bool withChanges = (run + half) % 2 == 0;
                const char *prefix = withChanges ? "m" : "n";
                // The rows synced before, here and on the service.
                db.transaction();
                QSqlQuery row(db);
                row.prepare("insert into aiitems (uid, name, aiprojects_uid, priority, comment, end_dt) "
                            "values (?, ?, 'GLOBAL INBOX', ?, ?, ?)");
                QStringList synced;
                for (int i = 0; i < pending; ++i) {
                    const QVariantMap task = taskRow(uidOf(prefix, run, i), i);
                    row.addBindValue(task.value("uid"));
                    row.addBindValue(task.value("name"));
                    row.addBindValue(task.value("priority"));
                    row.addBindValue(task.value("comment"));
                    row.addBindValue(task.value("end_dt").toString().isEmpty() ? QVariant(QVariant::String)
                                                                               : task.value("end_dt"));
                    QVERIFY(row.exec());
                    synced << task.value("uid").toString();
                }
                QVERIFY(XASyncBaseCopy::storeCurrentRows(db, "aiitems", synced));
                // Renamed here since, each with its change-log and queue rows.
                if (withChanges) {
                    QSqlQuery rename(db), log(db), queue(db);
                    rename.prepare("update aiitems set name=? where uid=?");
                    log.prepare("insert into aisynclog (changetype, tablename, uid, dts) values "
                                "('UPDATE', 'aiitems', ?, '2027-01-05 10:00:00 +0000')");
                    queue.prepare("insert into aisyncdispatch (action, tablename, uid) values ('UPDATE', 'aiitems', ?)");
                    for (const QString &uid : qAsConst(synced)) {
                        rename.addBindValue(QStringLiteral("Renamed here ") + uid);
                        rename.addBindValue(uid);
                        log.addBindValue(uid);
                        queue.addBindValue(uid);
                        QVERIFY(rename.exec() && log.exec() && queue.exec());
                    }
                    // The renamed column's own time, as a logged write notes it.
                    QVERIFY(XASyncBaseCopy::noteLocalChanges(db, "aiitems", synced, "2027-01-05 10:00:00 +0000"));
                }
                QVERIFY(db.commit());
                // The service's 10,000 changes: the 1,000 rows with another
                // priority, then new rows.
                const int from = server.lastChangeId();
                QSqlDatabase state = server.stateDatabase();
                state.transaction();
                for (int i = 0; i < kPulled; ++i) {
                    QVariantMap task = taskRow(uidOf(prefix, run, i), i);
                    if (i < pending)
                        task.insert("priority", 1 + (i + 1) % 3);
                    server.addChange("aiitems", task.value("uid").toString(), "UPDATE", task);
                }
                state.commit();
                QSettings().setValue("prefPrivateCloudLastSyncID5", from);
                QSettings().setValue("prefPrivateCloudLastSyncID", from);
                const int last = server.lastChangeId();
                bool reloaded = false;
                const QMetaObject::Connection done = connect(&cloud, &XAPrivateCloudSyncController::reloadAfterSyncCompleted,
                                                             this, [&reloaded]() { reloaded = true; });
                // Until the views are told to reload.
                const double ms = BenchTiming::elapsedMs([&] {
                    online = true;
                    cloud.checkCloudForUpdates();
                    // The push after the pull waits: offline from here on.
                    online = false;
                    QVERIFY(waitFor([&] {
                        return reloaded && cloud.applyBacklog() == 0 && !cloud.pullBusy()
                               && QSettings().value("prefPrivateCloudLastSyncID5").toInt() == last;
                    }));
                });
                disconnect(done);
                QSqlQuery check(db);
                QVERIFY(check.exec(QStringLiteral("select count(*) from aiitems where uid like '%1-%2-%' and name like "
                                                  "'Renamed here %' and priority = 1 + (cast(substr(uid, %3) as "
                                                  "integer) + 1) % 3")
                                       .arg(QLatin1String(prefix))
                                       .arg(run)
                                       .arg(QString::number(run).size() + 4))
                        && check.next());
                QCOMPARE(check.value(0).toInt(), withChanges ? pending : 0);
                // The merged rows' pushes are not this benchmark's: the push
                // step scheduled after the pull finds the network gone.
                QVERIFY(waitFor([&] { return !cloud.pushScheduled() && !cloud.pushActive(); }));
                QVERIFY(check.exec("delete from aisyncdispatch"));
                if (run > 0)
                    (withChanges ? merged : plain) << ms;
            }
        }
        const double m = BenchTiming::median(merged), p = BenchTiming::median(plain);
        QFile loadavg("/proc/loadavg");
        const QByteArray load = loadavg.open(QIODevice::ReadOnly) ? loadavg.readAll().trimmed() : QByteArray("?");
        qInfo("quick pull of %d records, %d of them with local changes merged: %.1f ms; with none pending: %.1f ms; "
              "ratio %.2f (target at most 2); load %s",
              kPulled, pending, m, p, p > 0 ? m / p : 0.0, load.constData());
        TestDatabase::closeMaster();
    }

    void pushAgainstBarePosts()
    {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        FakeCloudServer server(m_dir.filePath("push.sqlite"));
        QVERIFY(server.start());
        XAPrivateCloudSyncController cloud;
        cloud.setDatabase(db);
        cloud.setPushSpacing(0);
        signIn(cloud, server.port());
        QNetworkAccessManager network;
        QVector<double> model, raw;
        for (int run = 0; run <= kRuns; ++run) {
            // This run's tasks and queue rows.
            db.transaction();
            QSqlQuery insert(db), queue(db);
            insert.prepare("insert into aiitems (uid, name, aiprojects_uid, comment) values (?, ?, 'GLOBAL INBOX', ?)");
            queue.prepare("insert into aisyncdispatch (action, tablename, uid) values ('INSERT', 'aiitems', ?)");
            for (int i = 0; i < kPushed; ++i) {
                const QString uid = uidOf("u", run, i);
                insert.addBindValue(uid);
                insert.addBindValue(QStringLiteral("Pushed task %1").arg(i));
                insert.addBindValue(QStringLiteral("A note"));
                insert.exec();
                queue.addBindValue(uid);
                queue.exec();
            }
            db.commit();
            server.requests.clear();
            const double modelMs = BenchTiming::elapsedMs([&] {
                cloud.dispatchProcessNextPushRequest();
                // Counting the queue after every turn of the loop cost as
                // much as a statement per turn: asked only once no row is
                // in flight or scheduled.
                QVERIFY(waitFor([&] {
                    return !cloud.pushActive() && !cloud.pushScheduled() && cloud.sizeOfPushBacklog() == 0;
                }));
            });
            // The same requests, posted one after the other.
            const QList<FakeCloudServer::Request> sent = server.requests;
            QCOMPARE(sent.size(), kPushed);
            const double rawMs = BenchTiming::elapsedMs([&] {
                for (const FakeCloudServer::Request &request : sent) {
                    QUrl url(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(request.path));
                    url.setQuery(QString::fromLatin1(request.rawQuery));
                    QNetworkRequest post(url);
                    post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
                    QNetworkReply *reply = network.post(post, request.body);
                    QVERIFY(waitFor([&] { return reply->isFinished(); }));
                    reply->readAll();
                    reply->deleteLater();
                }
            });
            if (run > 0) {
                model << modelMs;
                raw << rawMs;
            }
        }
        const double m = BenchTiming::median(model), r = BenchTiming::median(raw);
        qInfo("push of %d rows, no spacing: %.1f ms, bare posts %.1f ms, ratio %.2f (target at most 1.5)", kPushed, m,
              r, r > 0 ? m / r : 0.0);
        TestDatabase::closeMaster();
    }
};

QUENMARK_TEST_MAIN(BenchCloudSync)
#include "bench_cloudsync.moc"

// The Wi-Fi sync in numbers, each against its baseline in the same run:
//  - a loopback exchange of 10,000 changed tasks (the change document out,
//    10,000 pushed records applied) against encoding the same rows with
//    QXmlStreamWriter, decoding the same push with QXmlStreamReader and
//    writing its records with bound upserts in one transaction (target at
//    most 3x);
//  - the since-last-sync select of one table over 1,000,000 change-log rows
//    against the same select without the join (target at most 2x).
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "BenchTiming.h"
#include "sync/SyncDocumentEngine.h"
#include "sync/SyncServer.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
// Shared by both benchmarks. The uids run from t0 to t9999 in the seeded rows, the pushes and the
// change log, so records from one match rows from another.
const int kTasks = 10000;
const int kLogRows = 1000000;
const int kRuns = 5;

// Builds one complete push in memory before any timing. The run number goes into each name, so for
// run 3 the record t7 carries "Task 7 run 3". A push therefore changes every row it meets instead
// of rewriting equal values.
QByteArray pushOf(int run)
{
    QByteArray push = "+PUSH SYNC\n<SYNC Sender=\"PHONE\"><INSERT_UPDATE><aiitems>\n";
    for (int i = 0; i < kTasks; ++i)
        push += "<RECORD uid=\"t" + QByteArray::number(i) + "\" name=\"Task " + QByteArray::number(i) + " run " +
                QByteArray::number(run) + "\" aiprojects_uid=\"GLOBAL INBOX\"/>\n";
    push += "</aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n";
    return push;
}

// Waits up to ten minutes for the marker, appending what arrives to received. The caller must
// clear the buffer between replies, or the old one is searched again. QTest::qWaitFor keeps the
// event loop running, which a server object living in this thread needs in order to answer; a
// blocking read would stall it.
bool waitFor(QTcpSocket &socket, QByteArray &received, const QByteArray &marker)
{
    return QTest::qWaitFor(
        [&]() {
            received += socket.readAll();
            return received.contains(marker);
        },
        600000);
}

// The baseline's document: the rows of the table, each value in Base64.
QByteArray streamDocument(QSqlDatabase db)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartElement("SYNC");
    w.writeAttribute("Sender", "ME");
    w.writeAttribute("Version", "1.1");
    w.writeStartElement("INSERT_UPDATE");
    w.writeStartElement("aiitems");
    QSqlQuery q(db);
    // Rows are read once in order, so the query need not cache the ones already passed.
    q.setForwardOnly(true);
    q.exec("select * from aiitems");
    while (q.next()) {
        w.writeStartElement("RECORD");
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            // As the program's document: a cleared column goes as an empty value.
            if (!r.isNull(i))
                w.writeAttribute(r.fieldName(i), QString::fromLatin1(r.value(i).toString().toUtf8().toBase64()));
            else if (SyncDocumentEngine::isNullableColumn(r.fieldName(i)))
                w.writeAttribute(r.fieldName(i), QString());
        }
        w.writeEndElement();
    }
    w.writeEndDocument();
    return out;
}

// The baseline's apply: the push read as a stream, bound upserts in one transaction.
bool streamApply(QSqlDatabase db, const QByteArray &push)
{
    // Cuts the protocol lines off, as the reader accepts only XML. "+PUSH SYNC" and its newline
    // take 11 bytes, so the first '<' is at index 11, and the cut ends just before the closing
    // "-PUSH SYNC".
    const int start = push.indexOf('<');
    const int end = push.lastIndexOf("-PUSH SYNC");
    QXmlStreamReader reader(push.mid(start, end - start));
    if (!db.transaction())
        return false;
    QSqlQuery update(db);
    // Placeholders are positional: uid comes last here but first in the insert below, and the bind
    // calls must keep these two orders.
    update.prepare("update aiitems set name=?, aiprojects_uid=? where uid=?");
    QSqlQuery insert(db);
    insert.prepare("insert into aiitems (uid, name, aiprojects_uid) values (?, ?, ?)");
    int records = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("RECORD"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        update.addBindValue(a.value("name").toString());
        update.addBindValue(a.value("aiprojects_uid").toString());
        update.addBindValue(a.value("uid").toString());
        if (!update.exec())
            return false;
        // The upsert: no row touched by the update means the uid is not in the table yet, so the
        // record is inserted. In this benchmark the table already holds t0 to t9999, so the update
        // normally suffices.
        if (update.numRowsAffected() == 0) {
            insert.addBindValue(a.value("uid").toString());
            insert.addBindValue(a.value("name").toString());
            insert.addBindValue(a.value("aiprojects_uid").toString());
            if (!insert.exec())
                return false;
        }
        ++records;
    }
    // The order matters: the commit is reached only after the XML was read without error and
    // exactly kTasks records were applied.
    return !reader.hasError() && records == kTasks && db.commit();
}
} // namespace

// Qt Test runs the private slots as the benchmarks. Each opens its own fresh master database and
// closes it at the end, so neither relies on rows left by the other.
class BenchWifiSync : public QObject
{
    Q_OBJECT
private slots:
    void exchangeAgainstStreamCoding();
    void sinceLastSyncSelect();
};

void BenchWifiSync::exchangeAgainstStreamCoding()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    QVERIFY(db.isOpen());
    QVERIFY(db.transaction());
    {
        QSqlQuery q(db);
        q.prepare("insert into aiitems (uid, name, aiprojects_uid) values (?, ?, 'GLOBAL INBOX')");
        for (int i = 0; i < kTasks; ++i) {
            q.addBindValue(QString("t%1").arg(i));
            q.addBindValue(QString("Task %1").arg(i));
            QVERIFY(q.exec());
        }
    }
    QVERIFY(db.commit());
    // One partner name a run: each run is a first sync with the whole table.
    QStringList paired;
    // The bound is inclusive, giving kRuns + 1 names, Bench0 to Bench5. The pushes are prepared
    // with the same bound, so a run index from 0 to kRuns finds both its name and its push.
    for (int run = 0; run <= kRuns; ++run)
        paired << QString("Bench%1@127.0.0.1").arg(run);
    QSettings().setValue("wifiSyncPairedPartners", paired);
    SyncServer server;
    server.setDatabase(db);
    // Port 0 lets the system choose a free port; the partner reads it back through serverPort().
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QVector<QByteArray> pushes;
    for (int run = 0; run <= kRuns; ++run)
        pushes << pushOf(run);

    qint64 documentBytes = 0;
    bool failed = false;
    const BenchTiming::Pair pair = BenchTiming::timePair(
        kRuns,
        [&](int run) {
            QTcpSocket partner;
            partner.connectToHost(QHostAddress::LocalHost, server.serverPort());
            if (!partner.waitForConnected(60000))
                return false;
            QByteArray received;
            partner.write("+GET SYNC Bench" + QByteArray::number(run) + "\n");
            if (!waitFor(partner, received, "\n-GET SYNC\n"))
                return false;
            documentBytes = received.size();
            // Drops the document, so that the next wait searches only the reply to the push.
            received.clear();
            partner.write(pushes.at(run));
            const bool ok = waitFor(partner, received, "-REQUEST ATTACHMENTS\n");
            partner.abort();
            // The wait comes first in the expression, so it also happens when the reply failed.
            // The run ends only when the server is no longer serving, which keeps two exchanges
            // from overlapping.
            return QTest::qWaitFor([&]() { return !server.isServing(); }, 60000) && ok;
        },
        [&](int run) {
            const QByteArray document = streamDocument(db);
            // The size check, more than 200,000 bytes for 10,000 tasks, makes a run fail if the
            // table was not really written out.
            return document.size() > kTasks * 20 && streamApply(db, pushes.at(run));
        },
        &failed);
    QVERIFY(!failed);
    QSqlQuery q(db);
    // Seeded names such as "Task 5" do not match the pattern, only pushed ones such as "Task 5 run
    // 3". A count of kTasks thus shows that every seeded row was renamed.
    QVERIFY(q.exec("select count(*) from aiitems where name like 'Task % run %'") && q.next());
    QCOMPARE(q.value(0).toInt(), kTasks);
    qInfo("exchange of %d tasks (document %lld bytes out, %d records in): %.1f ms; QXmlStreamWriter/Reader and "
          "bound upserts: %.1f ms; ratio %.2f (target at most 3)",
          kTasks, documentBytes, kTasks, pair.model, pair.raw, pair.ratio());
    TestDatabase::closeMaster();
}

void BenchWifiSync::sinceLastSyncSelect()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    QVERIFY(db.isOpen());
    const QStringList tables = SyncServer::syncTables();
    QVERIFY(db.transaction());
    {
        QSqlQuery q(db);
        q.prepare("insert into aiitems (uid, name, aiprojects_uid) values (?, ?, 'GLOBAL INBOX')");
        for (int i = 0; i < kTasks; ++i) {
            q.addBindValue(QString("t%1").arg(i));
            q.addBindValue(QString("Task %1").arg(i));
            QVERIFY(q.exec());
        }
        // A year of changes, one every ~30 s; the last sync an hour before the end.
        QSqlQuery log(db);
        log.prepare("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)");
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < kLogRows; ++i) {
            // The test for 7 comes first: row 21 is a DELETE although 3 divides it too, row 3 is
            // an INSERT and row 1 an UPDATE. Both selects skip the DELETE rows.
            log.addBindValue(i % 7 == 0 ? "DELETE" : (i % 3 == 0 ? "INSERT" : "UPDATE"));
            log.addBindValue(tables.at(i % tables.size()));
            // The uids repeat every 10,000 rows, so each task has 100 log rows. This is why the
            // joined select needs its distinct.
            log.addBindValue(QString("t%1").arg(i % kTasks));
            log.addBindValue(start.addSecs(qint64(i) * 30).toString("yyyy-MM-dd HH:mm:ss") + " +0000");
            QVERIFY2(log.exec(), qPrintable(log.lastError().text()));
        }
    }
    QVERIFY(db.commit());
    // Written in the same layout as the logged dts values, with the year first and fixed widths,
    // so that even a comparison as text follows time order.
    const QString since = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)
                              .addSecs(qint64(kLogRows) * 30 - 3600 * 24)
                              .toString("yyyy-MM-dd HH:mm:ss") + " +0000";
    int joined = 0;
    int plain = 0;
    // Runs either select; both take the table name first and the time second. Stepping through
    // every row makes fetching part of the measured time, and rows is set only after a successful
    // run.
    auto run = [&](const QString &sql, int *rows) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        q.addBindValue("aiitems");
        q.addBindValue(since);
        if (!q.exec())
            return false;
        int n = 0;
        while (q.next())
            ++n;
        *rows = n;
        return true;
    };
    bool failed = false;
    const BenchTiming::Pair pair = BenchTiming::timePair(
        kRuns,
        [&](int) {
            return run("select distinct ai.* from aiitems ai, aisynclog asl where asl.tablename=? and "
                       "(asl.changetype='UPDATE' or asl.changetype='INSERT') and asl.uid=ai.uid and asl.dts >= ?",
                       &joined);
        },
        [&](int) {
            return run("select asl.uid from aisynclog asl where asl.tablename=? and "
                       "(asl.changetype='UPDATE' or asl.changetype='INSERT') and asl.dts >= ?",
                       &plain);
        },
        &failed);
    QVERIFY(!failed);
    // Both selects filter the log alike, and each joined task comes from at least one matching log
    // row, so plain cannot be the smaller. The check on joined rules out timing an empty result.
    QVERIFY(joined > 0 && plain >= joined);
    qInfo("since-last-sync select over %d change-log rows (%d tasks of %d log rows): %.2f ms; without the join: "
          "%.2f ms; ratio %.2f (target at most 2)",
          kLogRows, joined, plain, pair.model, pair.raw, pair.ratio());
    TestDatabase::closeMaster();
}

QUENMARK_TEST_MAIN(BenchWifiSync)
#include "bench_wifisync.moc"

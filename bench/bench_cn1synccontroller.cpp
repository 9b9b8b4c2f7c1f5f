// The document controller's change document for 10,000 tasks against the
// sync server's for the same database, in the same run (only the escaping
// of values differs; target at most 1.2x).
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "BenchTiming.h"
#include "sync/CN1SyncController.h"
#include "sync/SyncServer.h"

#include <QSqlQuery>
#include <QtTest>

namespace {
const int kTasks = 10000;
const int kRuns = 7;
} // namespace

// Because this Q_OBJECT class is declared in a .cpp file, its moc output has to be included at the
// end, or the meta-object code would be missing when linking.
class BenchCN1SyncController : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds and runs this as a test because it is a private slot.
    void changeDocument();
};

void BenchCN1SyncController::changeDocument()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    // One transaction around all the inserts spares a commit per row.
    QVERIFY(db.transaction());
    QSqlQuery q(db);
    q.prepare("insert into aiitems (uid, name, aiprojects_uid, comment) values (?, ?, 'GLOBAL INBOX', ?)");
    for (int i = 0; i < kTasks; ++i) {
        // Values bind by position, so these three calls must follow the order of the placeholders:
        // uid, name, comment.
        q.addBindValue(QStringLiteral("t%1").arg(i));
        q.addBindValue(QStringLiteral("Task %1 with a name of some length?").arg(i));
        q.addBindValue(QStringLiteral("A note that needs escaping: a+b/c=d >>> %1").arg(i));
        QVERIFY(q.exec());
    }
    QVERIFY(db.commit());
    CN1SyncController controller;
    controller.setDatabase(db);
    SyncServer server;
    server.setDatabase(db);
    int controllerChars = 0;
    int serverChars = 0;
    // The first callback's time lands in pair.model (controller), the second's in pair.raw
    // (server); each returns false for an empty document.
    const BenchTiming::Pair pair = BenchTiming::timePair(
        kRuns,
        [&](int) {
            controllerChars = controller.getChangesForSyncPartner(QString(), true).size();
            return controllerChars > 0;
        },
        [&](int) {
            serverChars = server.getChangesForSyncPartner(QString()).size();
            return serverChars > 0;
        });
    // The ratio is only printed: exceeding 1.2 does not fail the test.
    qInfo("change document of %d tasks: controller %.1f ms (%d chars), server %.1f ms (%d chars); ratio %.2f "
          "(target at most 1.2)",
          kTasks, pair.model, controllerChars, pair.raw, serverChars, pair.ratio());
    TestDatabase::closeMaster();
}

QUENMARK_TEST_MAIN(BenchCN1SyncController)
#include "bench_cn1synccontroller.moc"

// Emptying the trash compacts the database file on a worker connection
// after the purge has committed: the window's event loop keeps turning
// while the compaction waits or runs, and the file ends up compact.
#include "TestEnvironment.h"

#include "LibraryFixture.h"

#include <QtTest>

using namespace LibraryFixture;

namespace {

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

int pragma(const QString &name)
{
    return value(master(), "pragma " + name).toInt();
}

} // namespace

class TestProjectListModelCompaction : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestEnvironment::clearSettings();
        QVERIFY(build().isOpen());
    }
    void cleanup() { TestDatabase::closeMaster(); }

    void compactsOnAWorkerAfterThePurge();
};

void TestProjectListModelCompaction::compactsOnAWorkerAfterThePurge()
{
    // Attachments of tasks that are gone: the purge deletes them and leaves
    // free pages behind for the compaction.
    QSqlDatabase db = master();
    QVERIFY(db.transaction());
    for (int i = 0; i < 400; ++i)
        QVERIFY(insertRow(db, "aiattachments", {{"uid", QString("orphan%1").arg(i)}, {"itemuid", "gone"},
                                                {"comment", QString(4000, QChar('x'))}}));
    QVERIFY(db.commit());
    const int pagesBefore = pragma("page_count");
    auto model = makeModel(1);
    QSignalSpy compacted(model.get(), &ProjectListModel::trashCompacted);

    model->emptyTrash();
    QCOMPARE(compacted.count(), 0);
    QCOMPARE(value(master(), "select count(*) from aiattachments where itemuid='gone'").toInt(), 0);

    // Another connection holds the write lock: the compaction waits for it
    // on its worker while the window goes on (and still reads).
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "HOLDER");
        holder.setDatabaseName(TestDatabase::masterPath());
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY(lock.exec("begin immediate"));
        int turns = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&turns]() { ++turns; });
        ticker.start();
        // The event loop turns while the lock is held (a compaction on this
        // thread would stop it until the lock is gone), and the compaction
        // is still waiting.
        QTRY_VERIFY2(turns >= 10, qPrintable(QString("the event loop turned only %1 times").arg(turns)));
        QCOMPARE(compacted.count(), 0);
        QVERIFY(value(master(), "select count(*) from aiitems").toInt() > 0);
        QVERIFY(lock.exec("rollback"));
        holder.close();
    }
    QSqlDatabase::removeDatabase("HOLDER");

    QTRY_COMPARE_WITH_TIMEOUT(compacted.count(), 1, 60000);
    QCOMPARE(compacted.at(0).at(0).toBool(), true);
    QCOMPARE(pragma("freelist_count"), 0);
    QVERIFY2(pragma("page_count") < pagesBefore,
             qPrintable(QString("%1 pages before, %2 after").arg(pagesBefore).arg(pragma("page_count"))));
}

QUENMARK_TEST_MAIN(TestProjectListModelCompaction)
#include "tst_projectlistmodel_compaction.moc"

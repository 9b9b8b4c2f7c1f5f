// Trashing many tasks at once: the stored rows, change rows, dispatch
// requests and context links equal those of trashing each task with its
// subtree one after the other; a failed write stores nothing; the rows taken
// out of the loaded tree in place equal a fresh load of the list.
#include "ModelText.h"
#include "TestEnvironment.h"

#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QSqlRecord>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// Every value of every row, level by level.
QString dump(const QAbstractItemModel *model)
{
    return ModelText::rows(model);
}

// Each row becomes one string with its values joined by "|", so the result of any select can go
// straight into QCOMPARE. NULL and empty text both give an empty part and cannot be told apart
// here. A statement that fails yields a single "failed: ..." entry, so the comparison shows the
// driver's message instead of an empty list.
QStringList rowsOf(QSqlDatabase db, const QString &sql)
{
    QStringList out;
    QSqlQuery query(db);
    if (!query.exec(sql))
        return {"failed: " + query.lastError().text()};
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        out << values.join("|");
    }
    return out;
}

// The tasks are sorted by uid because the order of their updates leaves no trace in the rows. The
// change log and the dispatch queue are read by rowid, so the order of writing is part of the
// comparison. The change rows bring their dts, so two runs are equal only under the same clock.
// The "--" entries mark where one table ends.
QStringList storedState(QSqlDatabase db)
{
    return rowsOf(db, "select uid, deleted_flag, deleted_dt, super_uid, completed_dt from aiitems order by uid")
           + QStringList{"--"}
           + rowsOf(db, "select changetype, tablename, uid, dts from aisynclog order by rowid")
           + QStringList{"--"}
           + rowsOf(db, "select action, tablename, uid from aisyncdispatch order by rowid");
}

// A subtree with a completed child, a completed task, a child whose parent
// stays, a task already in the trash, tasks of three projects and the inbox,
// and a parent cycle.
const QStringList kPicked = {"A1", "A4", "B4", "B1S", "I2", "T1", "S2", "X1", "A11"};

} // namespace

class TestActionModelTrash : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void sameAsOneByOne_data();
    void sameAsOneByOne();
    void failedWriteStoresNothing();
    void failedBatchRollsBackEverything_data();
    void failedBatchRollsBackEverything();
    void batchesPastAChunk();
    void rowsLeaveInPlace_data();
    void rowsLeaveInPlace();
};

// Qt Test calls this after every data row, also when a check has returned early, so a failed row
// does not hand its clock setting or its open database to the next one.
void TestActionModelTrash::cleanup()
{
    XAClock::setFixedNow(QDateTime());
    TestDatabase::closeMaster();
}

// Without a dispatcher the recorded calls are empty on both sides, so only the second row tests
// the requests themselves; the first one covers the stored rows alone.
void TestActionModelTrash::sameAsOneByOne_data()
{
    QTest::addColumn<bool>("withCloud");
    QTest::newRow("local") << false;
    QTest::newRow("with a cloud dispatcher") << true;
}

// The reference run comes first, in a scope of its own, and leaves only plain lists behind. The
// database is then built anew for the batch call, so both runs start from the same rows and a
// difference can only come from the way of trashing.
void TestActionModelTrash::sameAsOneByOne()
{
    QFETCH(bool, withCloud);
    TestEnvironment::setTimeZone("Europe/Berlin");

    // One task after the other, as the work area trashed a selection before.
    QStringList oneByOne;
    // Contexts are gathered per visited task, repeats included. The later comparison therefore
    // holds only if the batch visits the tasks in the same order and as often as this loop does.
    QStringList contextsOneByOne;
    QList<RecordingCloudDispatch::Call> callsOneByOne;
    {
        QSqlDatabase db = build();
        // Declared before the model, which keeps a pointer to it, so that it is destroyed after
        // the model.
        RecordingCloudDispatch cloud;
        std::unique_ptr<ActionModel> model(makeModel(db, view("P-ALPHA")));
        if (withCloud)
            model->setPrivateCloudSyncController(&cloud);
        XADBTransaction transaction(db);
        for (const QString &task : kPicked) {
            // The subtree is read again for each picked task, after the earlier ones were trashed.
            // A task picked itself and also lying below another picked task, such as A11 below A1,
            // is handled in both places.
            for (const QString &sub : model->getSubtasksUIDListForTaskUID(task, QString())) {
                model->checkAndMarkAsDeleted(sub);
                contextsOneByOne << model->getContextUIDListForActionUID(sub, "ALL");
            }
            model->checkAndMarkAsDeleted(task);
            contextsOneByOne << model->getContextUIDListForActionUID(task, "ALL");
        }
        QVERIFY(transaction.commit());
        oneByOne = storedState(db);
        callsOneByOne = cloud.calls;
        // The model works on this connection, so it has to go before the connection is closed and
        // the database is built a second time.
        model.reset();
        TestDatabase::closeMaster();
    }

    QSqlDatabase db = build();
    RecordingCloudDispatch cloud;
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-ALPHA")));
    if (withCloud)
        model->setPrivateCloudSyncController(&cloud);
    QStringList visited;
    QStringList written;
    QVERIFY(model->moveSubtreesToTrash(kPicked, &visited, &written));
    QCOMPARE(storedState(db), oneByOne);
    // The sizes are compared first because QCOMPARE prints both numbers, while the plain == on the
    // calls can only say that something differs.
    QCOMPARE(cloud.calls.size(), callsOneByOne.size());
    QVERIFY(cloud.calls == callsOneByOne);
    QCOMPARE(model->getContextUIDListForActionUIDs(visited), contextsOneByOne);
    // Subtasks before their task, depth first; the written ones are those
    // that were not in the trash (T1 was; A11 went with A1 already).
    QCOMPARE(visited.mid(0, 4), (QStringList{"A11", "A111", "A12", "A1"}));
    QVERIFY(!written.contains("T1"));
    // A11 is reached below A1 and again as the last picked uid, yet only the first visit finds it
    // outside the trash, so it is written once.
    QCOMPARE(written.count("A11"), 1);
    for (const QString &uid : written)
        QCOMPARE(rowsOf(db, "select deleted_flag from aiitems where uid='" + uid + "'"), QStringList{"1"});
    // The projects of the picked tasks.
    const QHash<QString, QString> projects = model->getProjectUIDsForActionUIDs({"A1", "I2", "NONE"});
    // A task of the inbox answers with the inbox's own marker uid, and an unknown task has no
    // entry at all rather than an empty one.
    QCOMPARE(projects.value("A1"), QString("P-ALPHA"));
    QCOMPARE(projects.value("I2"), QString("GLOBAL INBOX"));
    QVERIFY(!projects.contains("NONE"));
    // Four known tasks give three projects, since A1 and A2 share one. The list is sorted first
    // because its order is not part of this check.
    QStringList distinct = model->getProjectUIDListForActionUIDs({"A1", "A2", "I2", "B4", "NONE"});
    distinct.sort();
    QCOMPARE(distinct, (QStringList{"GLOBAL INBOX", "P-ALPHA", "P-BETA"}));
    // Nothing to do: nothing written, no failure.
    QVERIFY(model->moveSubtreesToTrash({}, &visited, &written));
    // The list still held the uids of the first call, so a successful call with nothing to do has
    // to clear it. A failed call, in contrast, leaves the caller's list alone, as the tests below
    // show.
    QVERIFY(written.isEmpty());
}

// B4 is refused while B2 and B5 are acceptable, so nothing may remain of those two either, neither
// in the tables nor in the rows of the loaded list.
void TestActionModelTrash::failedWriteStoresNothing()
{
    QSqlDatabase db = build();
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
    QSqlQuery query(db);
    // In SQLite, raise(abort) undoes only the statement that fired the trigger and leaves the
    // transaction open. Whatever other statements of the batch wrote disappears only if the model
    // rolls back.
    QVERIFY(query.exec("create trigger refuse_b4 before update on aiitems when new.uid='B4' "
                       "begin select raise(abort, 'refused'); end"));
    const QStringList before = storedState(db);
    const QString rows = dump(model.get());
    // The marker text shows whether the call touched the output list: after a failure it must
    // still be there, so a caller never takes uids for written that were rolled back.
    QStringList written{"stale"};
    QVERIFY(!model->moveSubtreesToTrash({"B2", "B4", "B5"}, nullptr, &written));
    QCOMPARE(storedState(db), before);
    QCOMPARE(written, QStringList{"stale"});
    QCOMPARE(dump(model.get()), rows);
}

// Every trigger has the same name, so the test can drop it without knowing which table it guards.
// The names do not clash, because each data row builds its own database.
void TestActionModelTrash::failedBatchRollsBackEverything_data()
{
    QTest::addColumn<bool>("withCloud");
    QTest::addColumn<QString>("trigger"); // refuses one row's write
    const QString update = "create trigger refuse before update on aiitems when new.uid='%1' "
                           "begin select raise(abort, 'refused'); end";
    const QString log = "create trigger refuse before insert on aisynclog when new.uid='%1' "
                        "begin select raise(abort, 'refused'); end";
    const QString queue = "create trigger refuse before insert on aisyncdispatch when new.uid='%1' "
                          "begin select raise(abort, 'refused'); end";
    // A111 is in the middle of the batch (after A11, before A1).
    QTest::newRow("update, local") << false << update.arg("A111");
    QTest::newRow("update, with a cloud dispatcher") << true << update.arg("A111");
    QTest::newRow("change-log row, local") << false << log.arg("A111");
    QTest::newRow("change-log row, with a cloud dispatcher") << true << log.arg("A111");
    // The dispatch triggers are used only with a dispatcher.
    QTest::newRow("dispatch row") << true << queue.arg("A111");
    // A11 follows X1 in the picked list but is already in the trash by then, so X1 is the last
    // picked task that still gets rows. The failure thus comes at the far end of the batch.
    QTest::newRow("last dispatch row") << true << queue.arg("X1");
}

// Any write of the batch that fails (the task's update, its change-log row
// or its dispatch row) leaves every task, change row and queue row as it was.
void TestActionModelTrash::failedBatchRollsBackEverything()
{
    QFETCH(bool, withCloud);
    QFETCH(QString, trigger);
    QSqlDatabase db = build();
    RecordingCloudDispatch cloud;
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-ALPHA")));
    if (withCloud)
        model->setPrivateCloudSyncController(&cloud);
    QSqlQuery query(db);
    // If the trigger could not be created the batch would simply succeed, so the driver's message
    // is shown here, where the cause is.
    QVERIFY2(query.exec(trigger), qPrintable(query.lastError().text()));
    const QStringList before = storedState(db);
    QStringList written{"stale"};
    QVERIFY(!model->moveSubtreesToTrash(kPicked, nullptr, &written));
    QCOMPARE(storedState(db), before);
    QCOMPARE(written, QStringList{"stale"});
    // The next command writes (the connection is not left in a transaction).
    QVERIFY(query.exec("drop trigger refuse"));
    // All four tasks of the subtree are reported as written, which also shows that the failed
    // batch left none of them marked as trashed. The list now replaces the marker text.
    QVERIFY(model->moveSubtreesToTrash({"A1"}, nullptr, &written));
    QCOMPARE(written, (QStringList{"A11", "A111", "A12", "A1"}));
}

// A selection bigger than one statement's chunk: every task once, its
// change-log and dispatch rows in walk order.
void TestActionModelTrash::batchesPastAChunk()
{
    QSqlDatabase db = build();
    // Two full chunks and a remainder of three, so the batch has to start a third, partly filled
    // statement and keep the order across both borders.
    const int count = XADBHelper::uidsPerBatchStatement * 2 + 3;
    QStringList picked;
    QStringList walk;
    QVERIFY(db.transaction());
    for (int i = 0; i < count; ++i) {
        // Every third task a subtask of the one before it.
        const QString uid = QString("BIG-%1").arg(i, 5, 10, QChar('0'));
        // With i = 2 the parent is BIG-00001, with i = 5 it is BIG-00004; the other numbers are
        // top-level tasks. The five padded digits keep the uids equally long.
        const QString parent = i % 3 == 2 ? QString("BIG-%1").arg(i - 1, 5, 10, QChar('0')) : QString();
        // A top-level task needs a real NULL in super_uid, hence the typed null value instead of
        // an empty string.
        QVERIFY(insertRow(db, "aiitems", {{"uid", uid}, {"aiprojects_uid", "P-BETA"}, {"name", uid},
                                          {"super_uid", parent.isEmpty() ? QVariant(QVariant::String) : parent}}));
        if (parent.isEmpty()) {
            picked << uid;
            walk << uid;
        } else {
            // The parent is the last entry at this point, so inserting before it gives the walk
            // order, subtask first: 0, 1 becomes 0, 2, 1. Subtasks are not added to the picked
            // list; the model has to find them.
            walk.insert(walk.size() - 1, uid);
        }
    }
    QVERIFY(db.commit());
    RecordingCloudDispatch cloud;
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
    model->setPrivateCloudSyncController(&cloud);
    // Rows that are already in the two tables are counted so that mid() can skip them; new rows
    // sort behind them by rowid.
    const int logBefore = TestDatabase::rowCount("aisynclog");
    const int queueBefore = TestDatabase::rowCount("aisyncdispatch");
    QStringList written;
    QVERIFY(model->moveSubtreesToTrash(picked, nullptr, &written));
    QCOMPARE(written, walk);
    QCOMPARE(rowsOf(db, "select count(*) from aiitems where uid like 'BIG-%' and deleted_flag=1"),
             QStringList{QString::number(count)});
    QCOMPARE(rowsOf(db, "select uid from aisynclog order by rowid").mid(logBefore), walk);
    QCOMPARE(rowsOf(db, "select uid from aisyncdispatch order by rowid").mid(queueBefore), walk);
    QCOMPARE(cloud.calls.size(), count);
}

// The second column is the expected answer of removeTrashedRows: true when it took the rows out
// itself, false when it leaves the work to a full refresh. The false cases include grouped lists,
// a row limit, search and the trash.
void TestActionModelTrash::rowsLeaveInPlace_data()
{
    QTest::addColumn<ViewCase>("viewCase");
    QTest::addColumn<bool>("inPlace"); // whether the list is refreshed in place
    QTest::addColumn<QStringList>("picked");

    QTest::newRow("project with sections") << view("P-ALPHA").places(1) << true << kPicked;
    QTest::newRow("project with all sub-project sections") << view("P-ALPHA").places(3) << true << kPicked;
    // Here the section loses its last rows and a full refresh is expected; in the next case rows
    // remain in it and the removal in place is enough.
    QTest::newRow("sub-project section emptied") << view("P-ALPHA").places(3) << false << QStringList{"AA11", "A2"};
    QTest::newRow("sub-project section thinned") << view("P-ALPHA").places(3) << true << QStringList{"AB1", "A2"};
    QTest::newRow("project by flag") << view("P-BETA").sort(0) << true << kPicked;
    QTest::newRow("project by due date") << view("P-BETA").sort(3) << true << kPicked;
    QTest::newRow("project in manual order") << view("P-SORT").sort(5) << true << kPicked;
    // A limited list has to take in tasks that were not loaded before once some of its rows leave,
    // which removing rows cannot do.
    QTest::newRow("project with a row limit") << view("P-BETA").limit(4) << false << kPicked;
    QTest::newRow("project with completed tasks") << view("P-ALPHA").done(0).sort(0) << true << kPicked;
    QTest::newRow("project without recently completed") << view("P-ALPHA").noRC() << true << kPicked;
    QTest::newRow("project, subtasks flat") << view("P-ALPHA").flat(1) << true << kPicked;
    QTest::newRow("everything by flag") << view("INTERNAL REVIEW EVERYTHING").sort(0) << true << kPicked;
    QTest::newRow("everything grouped") << view("INTERNAL REVIEW EVERYTHING").group(1) << false << kPicked;
    QTest::newRow("flagged") << view("INTERNAL REVIEW FLAGGED") << true << kPicked;
    QTest::newRow("context") << view("C-HOME").lf(1) << true << kPicked;
    QTest::newRow("context with sub-contexts") << view("C-HOME").lf(1).places(2) << true << kPicked;
    QTest::newRow("next steps with repeats") << view("INTERNAL REVIEW NEXT STEPS").window("d0", "d6e").review(1)
                                             << false << kPicked;
    QTest::newRow("today panel") << view("INTERNAL REVIEW TODAY").lf(2) << false << kPicked;
    QTest::newRow("swim lane") << view("P-BETA").lf(4).lane("K-DOING") << true << kPicked;
    QTest::newRow("trash") << view("GLOBAL DELETED") << false << kPicked;
    QTest::newRow("search") << view("P-BETA").search("Beta") << false << kPicked;
    QTest::newRow("inbox") << view("GLOBAL INBOX") << true << kPicked;
    QTest::newRow("completed") << view("GLOBAL COMPLETED") << true << kPicked;
    QTest::newRow("cycle project") << view("P-CYC") << true << kPicked;
}

// The same list is held by a model that was loaded before the trashing and by one loaded
// afterwards. Whichever way the first was brought up to date, both must show the same rows.
void TestActionModelTrash::rowsLeaveInPlace()
{
    QFETCH(ViewCase, viewCase);
    QFETCH(bool, inPlace);
    QFETCH(QStringList, picked);
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();
    std::unique_ptr<ActionModel> model(makeModel(db, viewCase));
    // Rows that stay keep their persistent indexes.
    QList<QPair<QString, QPersistentModelIndex>> held;
    // Column 2 holds the uid. It is stored next to the persistent index so that the index can
    // later be checked against the task it was made for.
    for (const QModelIndex &i : model->flatListOfAllIndexes(QModelIndex()))
        held.append({i.sibling(i.row(), 2).data().toString(), QPersistentModelIndex(i)});

    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QStringList written;
    QVERIFY(model->moveSubtreesToTrash(picked, nullptr, &written));
    // A case in which nothing was trashed would pass without testing anything.
    QVERIFY(!written.isEmpty());
    const bool refreshed = model->removeTrashedRows(written);
    QCOMPARE(refreshed, inPlace);
    if (!refreshed)
        model->refreshItems();
    // A model reset would invalidate every persistent index, so neither the removal in place nor
    // refreshItems may use one.
    QCOMPARE(reset.count(), 0);

    std::unique_ptr<ActionModel> fresh(makeModel(db, viewCase));
    QCOMPARE(dump(model.get()), dump(fresh.get()));
    QCOMPARE(model->isFlatModel(), fresh->isFlatModel());
    // Indexes of rows that left are invalid and are passed over; one that is still valid must
    // point at the same task as before.
    for (const auto &h : held) {
        if (h.second.isValid())
            QCOMPARE(h.second.sibling(h.second.row(), 2).data().toString(), h.first);
    }
    // Every uid still answers with its first row.
    for (const QModelIndex &i : fresh->flatListOfAllIndexes(QModelIndex())) {
        const QString uid = i.sibling(i.row(), 2).data().toString();
        // Marker rows such as section headings have uids that begin with INTERNAL and are no
        // tasks, so they are not looked up.
        if (!uid.startsWith("INTERNAL"))
            QVERIFY2(model->indexForUID(uid, QString()).isValid(), qPrintable(uid));
    }
    // A trashed task must no longer be found by its uid, except in the trash list, where it
    // belongs now.
    for (const QString &uid : written)
        QVERIFY2(!model->indexForUID(uid, QString()).isValid() || viewCase.uid == "GLOBAL DELETED", qPrintable(uid));
}

QUENMARK_TEST_MAIN(TestActionModelTrash)
#include "tst_actionmodel_trash.moc"

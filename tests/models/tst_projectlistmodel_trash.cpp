// Dashboard counts per period, the trash (a purged task never comes back
// into it), moving completed tasks to the trash (one rule for completed),
// moving overdue tasks to today, the single-row marks and the removal of a
// context's links.
#include "TestEnvironment.h"

#include "LibraryFixture.h"
#include "RecordingCloudDispatch.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADayWindow.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"

#include <QtTest>

using namespace LibraryFixture;

namespace {

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

bool exec(const QString &sql)
{
    QSqlQuery query(master());
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

QDateTime local(int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestProjectListModelTrash : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dashboardCounts_data();
    void dashboardCounts();
    void statisticsCountsMatchSingleCounts_data();
    void statisticsCountsMatchSingleCounts();
    void emptyTrashPurgesOnce();
    void emptyTrashKeepsGoingPastAFailedRow();
    void bulkChangeRowsInOrder_data();
    void bulkChangeRowsInOrder();
    void bulkKeepsGoingPastARefusedDispatch();
    void moveAllCompletedToTrash();
    void moveAllOverdueToToday();
    void singleRowMarks();
    void removeContextAssignments();
};

void TestProjectListModelTrash::init()
{
    TestEnvironment::clearSettings();
    QVERIFY(build().isOpen());
}

void TestProjectListModelTrash::cleanup()
{
    TestDatabase::closeMaster();
    XAClock::setFixedNow(QDateTime());
}

void TestProjectListModelTrash::dashboardCounts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("includeCompleted");
    QTest::addColumn<bool>("onlyActions");
    QTest::addColumn<int>("expected");
    const QDateTime none;
    // Live: t1 t2 t3 t4 t6 t7 t8 t12 t13 (t11, filed under the trash without
    // its flag, is in the trash); open among them: all but t3, t13.
    QTest::newRow("open, no window") << "open" << none << none << false << false << 7;
    QTest::newRow("open, one date missing") << "open" << local(3, 11, 0, 0) << none << false << false << 7;
    QTest::newRow("completed, no window") << "completed" << none << none << false << false << 2;
    QTest::newRow("completed actions") << "completed" << none << none << false << true << 2;
    QTest::newRow("deleted") << "deleted" << none << none << false << false << 2;
    QTest::newRow("due, no window") << "due" << none << none << false << false << 7;
    QTest::newRow("due with completed") << "due" << none << none << true << false << 9;
    // A blank kind (0, the empty text or NULL, as a synced task may carry)
    // is an action: every open due task of the fixture is one.
    QTest::newRow("due actions: a null type is an action") << "due" << none << none << false << true << 7;
    // This week (Monday 03-11 to Sunday 03-17): t7 by review, t12 by due date, t13 completed.
    QTest::newRow("due this week") << "due" << local(3, 11, 0, 0) << local(3, 17, 23, 59, 59) << false << false << 2;
    QTest::newRow("due this week with completed")
        << "due" << local(3, 11, 0, 0) << local(3, 17, 23, 59, 59) << true << false << 3;
    QTest::newRow("due this week, actions") << "due" << local(3, 11, 0, 0) << local(3, 17, 23, 59, 59) << false
                                            << true << 2;
    QTest::newRow("due: bound equal to a stored value counts")
        << "due" << QDateTime(QDate(2024, 3, 11), QTime(8, 0), Qt::UTC) << QDateTime(QDate(2024, 3, 11), QTime(8, 0), Qt::UTC)
        << false << false << 1;
    QTest::newRow("completed today") << "completed" << local(3, 13, 0, 0) << local(3, 13, 23, 59, 59) << false << false
                                     << 1;
    QTest::newRow("completed yesterday") << "completed" << local(3, 12, 0, 0) << local(3, 12, 23, 59, 59) << false
                                         << true << 1;
    QTest::newRow("completed last week") << "completed" << local(3, 4, 0, 0) << local(3, 10, 23, 59, 59) << false
                                         << false << 0;
    QTest::newRow("open reviewed this week") << "open" << local(3, 11, 0, 0) << local(3, 17, 23, 59, 59) << false
                                             << false << 1;
}

void TestProjectListModelTrash::dashboardCounts()
{
    QFETCH(QString, kind);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, includeCompleted);
    QFETCH(bool, onlyActions);
    QFETCH(int, expected);
    auto model = makeModel(1);
    int count = -1;
    if (kind == "open")
        count = model->countOpenTasks(start, end);
    else if (kind == "completed")
        count = model->countCompletedTasks(start, end, onlyActions);
    else if (kind == "deleted")
        count = model->countDeletedTasks();
    else
        count = model->countDueTasks(start, end, includeCompleted, onlyActions);
    QCOMPARE(count, expected);
}

void TestProjectListModelTrash::statisticsCountsMatchSingleCounts_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QDateTime>("now");
    const QStringList kinds{"DAILY", "WEEKLY", "CURRENT WEEK", "CURRENT MONTH", "CURRENT QUARTER", "CURRENT YEAR",
                            "LAST YEAR"};
    // A Wednesday in mid-March and a Sunday at the turn of a year.
    const QList<QDateTime> nows{local(3, 13, 15, 30), QDateTime(QDate(2023, 12, 31), QTime(9, 0), Qt::LocalTime)};
    for (const QDateTime &now : nows) {
        for (const QString &kind : kinds)
            QTest::newRow(qPrintable(kind + now.toString(" yyyy-MM-dd")))
                << QString("INTERNAL REVIEW COMPSTATS " + kind) << now;
    }
}

// The tile's one-statement counts equal, bucket by bucket, the single
// counts the tile made before, over tasks on and around every bucket's
// bounds, of every kind and state.
void TestProjectListModelTrash::statisticsCountsMatchSingleCounts()
{
    QFETCH(QString, tile);
    QFETCH(QDateTime, now);
    XAClock::setFixedNow(now);
    const AIActionMapWidget::StatisticsPlan plan = AIActionMapWidget::statisticsPlan(tile, now);
    QVERIFY(!plan.starts.isEmpty());
    const QVariantList types{0, 1, 2, QVariant(), QString("")};
    const QVariantList flags{QVariant(), 0, 1, 2};
    const QVariantList parents{QVariant(), QVariant(), QVariant(), "GLOBAL DELETED"};
    auto stored = [](const QDateTime &at) { return QVariant(XAHelper::qDateTimeToSQLDate(at)); };
    int n = 0;
    auto add = [&](const QDateTime &review, const QDateTime &end, const QDateTime &done) {
        const int i = n++;
        LibraryFixture::task(master(), QString("s%1").arg(i), i % 7 == 3 ? "GLOBAL DELETED" : "pA",
                             {{"task_type", types.at((i + i / 5) % types.size())},
                              {"deleted_flag", flags.at((i / 5) % flags.size())},
                              {"super_uid", parents.at((i / 3) % parents.size())},
                              {"review_dt", review.isValid() ? stored(review) : QVariant()},
                              {"end_dt", end.isValid() ? stored(end) : QVariant()},
                              {"completed_dt", done.isValid() ? stored(done) : (i % 2 ? QVariant("") : QVariant())}});
    };
    // On each bound, a second before and after it, inside the last minute of
    // a day's end, and dated by review, by due date (in the same bucket or
    // another one) or by completion.
    QVERIFY(master().transaction());
    for (int b = 0; b < plan.starts.size(); ++b) {
        const QDateTime start = plan.starts.at(b);
        const QDateTime end = plan.ends.at(b);
        const QDateTime last = XADayWindow::lastMoment(end);
        const QList<QDateTime> moments{start, start.addSecs(-1), start.addSecs(1), end, end.addSecs(30), last,
                                       last.addMSecs(1), start.addSecs(7200)};
        for (const QDateTime &m : moments) {
            for (int r = 0; r < 5; ++r) {
                add(m, QDateTime(), QDateTime());
                add(QDateTime(), m, QDateTime());
                add(m.addDays(-40), m, QDateTime());
                add(QDateTime(), QDateTime(), m);
                add(m, m.addDays(9), m);
                add(m, m.addSecs(60), QDateTime());
            }
        }
    }
    QVERIFY(master().commit());
    auto model = LibraryFixture::makeModel(1);
    const ProjectListModel::StatisticsCounts counts =
        model->statisticsCounts(plan.starts, plan.ends, plan.spanStart, plan.spanEnd);
    QCOMPARE(counts.open, model->countOpenTasks(QDateTime(), QDateTime()));
    QCOMPARE(counts.completed, model->countCompletedTasks(QDateTime(), QDateTime(), false));
    QCOMPARE(counts.deleted, model->countDeletedTasks());
    QCOMPARE(counts.due.size(), plan.starts.size());
    QCOMPARE(counts.completedIn.size(), plan.starts.size());
    int anyDue = 0, anyCompleted = 0;
    for (int b = 0; b < plan.starts.size(); ++b) {
        const QByteArray at = QByteArray::number(b);
        QVERIFY2(counts.due.at(b) == model->countDueTasks(plan.starts.at(b), plan.ends.at(b), false, true), at);
        QVERIFY2(counts.completedIn.at(b) == model->countCompletedTasks(plan.starts.at(b), plan.ends.at(b), true), at);
        anyDue += counts.due.at(b);
        anyCompleted += counts.completedIn.at(b);
    }
    QCOMPARE(counts.spanDue, model->countDueTasks(plan.spanStart, plan.spanEnd, false, true));
    QCOMPARE(counts.spanCompleted, model->countCompletedTasks(plan.spanStart, plan.spanEnd, true));
    // The fixture reaches every kind of count.
    QVERIFY(anyDue > 0);
    QVERIFY(anyCompleted > 0);
    QVERIFY(counts.deleted > 0 && counts.spanDue > 0 && counts.spanCompleted > 0);
}

void TestProjectListModelTrash::emptyTrashPurgesOnce()
{
    // An attachment of a trashed task, one whose task is gone, one of no
    // task, one of a trashed task above the password level, one of a live task.
    QVERIFY(exec("insert into aiattachments (uid, itemuid) values ('a1', 't5'), ('a2', 'gone'), ('a3', null), "
                 "('a4', 't11'), ('a5', 't1')"));
    QVERIFY(exec("update aiitems set protectionlevel=4 where uid='t11'"));
    auto model = makeModel(1);
    RecordingCloudDispatch cloud;
    model->setPrivateCloudSyncController(&cloud);
    QCOMPARE(sorted(model->itemsInTrash()), (QStringList{"t5", "t9"}));

    model->emptyTrash();
    QCOMPARE(value(master(), "select deleted_flag from aiitems where uid='t5'").toInt(), 2);
    QCOMPARE(value(master(), "select deleted_flag from aiitems where uid='t9'").toInt(), 2);
    // Above the password level: stays in the trash.
    QVERIFY(value(master(), "select deleted_flag from aiitems where uid='t11'").isNull());
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "t5"), 1);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "t10"), 0);
    // The purged task's attachment goes with it, told to partners; the
    // task above the password level keeps its own.
    QCOMPARE(changeLogRows(master(), "DELETE", "aiattachments", "a1"), 1);
    QCOMPARE(cloud.calls.size(), 3);
    QCOMPARE(value(master(), "select group_concat(uid) from (select uid from aiattachments order by uid)").toString(),
             QString("a3,a4,a5"));

    // The trash is empty now, in the list and in the count, and stays so.
    QVERIFY(model->itemsInTrash().isEmpty());
    QCOMPARE(ProjectListModel::countItemsForProject("GLOBAL DELETED", 0), QString("0"));
    model->reloadProjects();
    QCOMPARE(model->index(model->indexForUID("GLOBAL DELETED").row(), 3).data().toString(), QString("0"));
    const int log = TestDatabase::rowCount("aisynclog");
    model->emptyTrash();
    QCOMPARE(TestDatabase::rowCount("aisynclog"), log);

    // At the higher level the protected task goes too.
    model->setAuthenticationLevel(4, false);
    QCOMPARE(model->itemsInTrash(), QStringList{"t11"});
    model->emptyTrash();
    QCOMPARE(value(master(), "select deleted_flag from aiitems where uid='t11'").toInt(), 2);
}

void TestProjectListModelTrash::emptyTrashKeepsGoingPastAFailedRow()
{
    QVERIFY(exec("create trigger refuse before update of deleted_flag on aiitems when old.uid='t9' "
                 "begin select raise(abort, 'refused'); end"));
    auto model = makeModel(1);
    model->emptyTrash();
    QCOMPARE(value(master(), "select deleted_flag from aiitems where uid='t5'").toInt(), 2);
    QCOMPARE(value(master(), "select deleted_flag from aiitems where uid='t9'").toInt(), 1);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "t5"), 1);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "t9"), 0);
}

void TestProjectListModelTrash::bulkChangeRowsInOrder_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("withCloud");
    for (const QString command : {"empty trash", "completed to trash", "overdue to today"}) {
        QTest::newRow(qPrintable(command + ", local")) << command << false;
        QTest::newRow(qPrintable(command + ", with a cloud dispatcher")) << command << true;
    }
}

// Each bulk command writes one change-log row per task in the order of its
// list (then, for the trash, one per attachment of a purged task), and with
// a cloud dispatcher the same rows in the dispatch queue, in the same order;
// without one, no queue row.
void TestProjectListModelTrash::bulkChangeRowsInOrder()
{
    QFETCH(QString, command);
    QFETCH(bool, withCloud);
    QVERIFY(exec("insert into aiattachments (uid, itemuid) values ('a1', 't5'), ('a0', 't5'), ('a9', 't9'), "
                 "('a5', 't1')"));
    auto model = makeModel(1);
    RecordingCloudDispatch cloud;
    if (withCloud)
        model->setPrivateCloudSyncController(&cloud);
    QStringList expected;
    QStringList tasks;
    if (command == "empty trash") {
        tasks = model->itemsInTrash();
        for (const QString &uid : tasks)
            expected << "UPDATE aiitems " + uid;
        for (const QString &uid : tasks)
            expected << column(master(), "select 'DELETE aiattachments ' || uid from aiattachments where itemuid=?",
                               {uid});
    } else {
        tasks = command == "completed to trash" ? model->itemsCompleted() : model->itemsOverdue();
        for (const QString &uid : tasks)
            expected << "UPDATE aiitems " + uid;
    }
    QVERIFY(!tasks.isEmpty());
    const int logBefore = TestDatabase::rowCount("aisynclog");
    const int queueBefore = TestDatabase::rowCount("aisyncdispatch");
    if (command == "empty trash")
        model->emptyTrash();
    else if (command == "completed to trash")
        model->moveAllCompletedToTrash();
    else
        model->moveAllOverdueToToday();
    const QString log = "select changetype || ' ' || tablename || ' ' || uid from aisynclog order by rowid";
    const QString queue = "select action || ' ' || tablename || ' ' || uid from aisyncdispatch order by rowid";
    QCOMPARE(column(master(), log).mid(logBefore), expected);
    QCOMPARE(column(master(), queue).mid(queueBefore), withCloud ? expected : QStringList());
    QCOMPARE(cloud.calls.size(), withCloud ? expected.size() : 0);
}

// A queue row refused for one task (in the first and in a later chunk of
// the set-based writes): that task is left out with its change-log row,
// every other task of the command is written with both rows.
void TestProjectListModelTrash::bulkKeepsGoingPastARefusedDispatch()
{
    const int count = XADBHelper::uidsPerBatchStatement + 20;
    QVERIFY(master().transaction());
    for (int i = 0; i < count; ++i)
        LibraryFixture::task(master(), QString("z%1").arg(i, 5, 10, QChar('0')), "pA", {{"deleted_flag", 1}});
    QVERIFY(master().commit());
    QVERIFY(exec("create trigger refuse before insert on aisyncdispatch when new.uid in ('z00003', 'z05010') "
                 "begin select raise(abort, 'refused'); end"));
    auto model = makeModel(1);
    RecordingCloudDispatch cloud;
    model->setPrivateCloudSyncController(&cloud);
    const QStringList trash = model->itemsInTrash();
    QCOMPARE(trash.size(), count + 3); // and t5, t9, t11 of the fixture
    const int logBefore = TestDatabase::rowCount("aisynclog");
    const int queueBefore = TestDatabase::rowCount("aisyncdispatch");
    model->emptyTrash();
    QCOMPARE(value(master(), "select count(*) from aiitems where deleted_flag=2 and uid like 'z%'").toInt(), count - 2);
    QCOMPARE(value(master(), "select deleted_flag from aiitems where uid='z00003'").toInt(), 1);
    QCOMPARE(value(master(), "select deleted_flag from aiitems where uid='z05010'").toInt(), 1);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "z00003"), 0);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "z05010"), 0);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "z00004"), 1);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "z05011"), 1);
    QStringList written = trash;
    written.removeAll("z00003");
    written.removeAll("z05010");
    QCOMPARE(column(master(), "select uid from aisynclog order by rowid").mid(logBefore), written);
    QCOMPARE(column(master(), "select uid from aisyncdispatch order by rowid").mid(queueBefore), written);
}

void TestProjectListModelTrash::moveAllCompletedToTrash()
{
    auto model = makeModel(1);
    // t2's empty completion text is open, as the open counts take it.
    QCOMPARE(sorted(model->itemsCompleted()), (QStringList{"t13", "t3"}));
    const int open = model->countOpenTasks(QDateTime(), QDateTime());
    model->moveAllCompletedToTrash();
    QCOMPARE(value(master(), "select count(*) from aiitems where deleted_flag=1").toInt(), 4);
    QVERIFY(value(master(), "select deleted_flag from aiitems where uid='t2'").isNull());
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "t13"), 1);
    QCOMPARE(model->countOpenTasks(QDateTime(), QDateTime()), open);
    QCOMPARE(model->countCompletedTasks(QDateTime(), QDateTime(), false), 0);
    QCOMPARE(ProjectListModel::countItemsForProject("GLOBAL DELETED", 0), QString("5"));
}

void TestProjectListModelTrash::moveAllOverdueToToday()
{
    // Reviewed exactly at the start of today (local): not overdue.
    QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, review_dt) values "
                 "('t30', 'pC', 'midnight', '" + XAHelper::qDateTimeToSQLDate(local(3, 13, 0, 0)) + "'), "
                 "('t31', 'pC', 'a second before', '" + XAHelper::qDateTimeToSQLDate(local(3, 12, 23, 59, 59)) + "')"));
    auto model = makeModel(1);
    // t7 (03-11) and t31; t8's empty review date is no date; t13 is completed.
    QCOMPARE(sorted(model->itemsOverdue()), (QStringList{"t31", "t7"}));
    model->moveAllOverdueToToday();
    QCOMPARE(value(master(), "select review_dt from aiitems where uid='t7'").toString(), QString("2024-03-13 09:00:00 +0000"));
    QCOMPARE(value(master(), "select review_dt from aiitems where uid='t31'").toString(), QString("2024-03-13 09:00:00 +0000"));
    QCOMPARE(value(master(), "select review_dt from aiitems where uid='t8'").toString(), QString());
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "t7"), 1);
    QVERIFY(model->itemsOverdue().isEmpty());

    // The start of today is local: 19:00 UTC yesterday is before it in
    // Berlin, and already today in Kolkata.
    QVERIFY(exec("update aiitems set review_dt='2024-03-12 19:00:00 +0000' where uid='t30'"));
    QCOMPARE(model->itemsOverdue(), QStringList{"t30"});
    TestEnvironment::setTimeZone("Asia/Kolkata");
    QVERIFY(model->itemsOverdue().isEmpty());

    // Where the clocks jump from 00:00 to 01:00 today starts at 01:00:
    // yesterday evening (20:00, UTC-4) is overdue then as on any day.
    TestEnvironment::setTimeZone("America/Santiago");
    XAClock::setFixedNow(QDateTime(QDate(2026, 9, 6), QTime(12, 0), Qt::LocalTime));
    QVERIFY(exec("update aiitems set review_dt='2026-09-06 00:00:00 +0000' where uid='t30'"));
    QCOMPARE(sorted(model->itemsOverdue()), (QStringList{"t30", "t31", "t7"}));
    TestEnvironment::setTimeZone("Europe/Berlin");
    pinClock();
}

void TestProjectListModelTrash::singleRowMarks()
{
    auto model = makeModel(1);
    model->checkAndMarkItemAsCompleted("t2");
    QCOMPARE(value(master(), "select completed_dt from aiitems where uid='t2'").toString(), QString("2024-03-13 09:00:00 +0000"));
    XAClock::setFixedNow(QDateTime(QDate(2024, 3, 14), QTime(9, 0), Qt::UTC));
    model->checkAndMarkItemAsCompleted("t2");
    model->checkAndMarkItemAsCompleted("nobody");
    QCOMPARE(value(master(), "select completed_dt from aiitems where uid='t2'").toString(), QString("2024-03-13 09:00:00 +0000"));
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "t2"), 1);

    model->checkAndMarkItemAsDeleted("t1");
    QCOMPARE(value(master(), "select deleted_flag || ' ' || deleted_dt from aiitems where uid='t1'").toString(),
             QString("1 2024-03-14 09:00:00 +0000"));
    pinClock();
    model->checkAndMarkItemAsDeleted("t1");
    QCOMPARE(value(master(), "select deleted_dt from aiitems where uid='t1'").toString(), QString("2024-03-14 09:00:00 +0000"));
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", "t1"), 1);

    // A project or context marked deleted takes its descendants along.
    model->checkAndMarkProjectAsDeleted("pD");
    QCOMPARE(value(master(), "select count(*) from aiprojects where deleted_flag=1 and uid like 'pD%'").toInt(), 3);
    model->checkAndMarkContextAsDeleted("cO");
    QCOMPARE(value(master(), "select count(*) from aicontexts where deleted_flag=1 and uid like 'cO%'").toInt(), 2);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aicontexts", "cO1"), 1);
}

void TestProjectListModelTrash::removeContextAssignments()
{
    auto model = makeModel(2);
    const int log = TestDatabase::rowCount("aisynclog");
    model->removeContextAssignmentsForContextUID("cH2");
    QCOMPARE(TestDatabase::rowCount("aisynclog"), log);

    model->removeContextAssignmentsForContextUID("cH");
    QCOMPARE(value(master(), "select count(*) from aiitemcontext where contextuid='cH' and deleted_flag=1").toInt(), 3);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitemcontext", "k3"), 1);
    QCOMPARE(ProjectListModel::countItemsForContext("cH", 0), QString("0"));
    model->removeContextAssignmentsForContextUID("cB");
    QCOMPARE(value(master(), "select deleted_flag from aiprojectcontext where uid='pk1'").toInt(), 1);
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiprojectcontext", "pk1"), 1);
}

QUENMARK_TEST_MAIN(TestProjectListModelTrash)
#include "tst_projectlistmodel_trash.moc"

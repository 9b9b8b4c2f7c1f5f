// Repeating tasks in the review lists: the virtual rows of free occurrences
// (every occurrence of a daily or multi-day weekly rule), stored instances
// replacing them, the template on its review date, the Repeat Templates
// section, the scope bar, the cases without a pass; storing an instance from
// a virtual row; and a row refresh that keeps a virtual row's occurrence.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

std::unique_ptr<ActionModel> load(QSqlDatabase db, const ViewCase &c, int showRepeatTemplates = 0)
{
    ListQuery listQuery = c.query();
    listQuery.showRepeatTemplates = showRepeatTemplates;
    return std::unique_ptr<ActionModel>(new ActionModel(db, listQuery));
}

// The day offset (from the pinned today) of a stored date-time text.
int dayOf(const QString &stored)
{
    return int(today().daysTo(XAHelper::sqlDateToQDateTime(stored).date()));
}

// Like treeText, with a virtual row (a row whose repeat_dt is set and whose
// repeat_super_uid is empty) written as "<uid>@<day offset>".
QString rowsText(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QStringList parts;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex idx = model->index(r, 0, parent);
        const QString uid = model->index(r, 2, parent).data().toString();
        const QString occurrence = model->index(r, 26, parent).data().toString();
        const QString repeatSuper = model->index(r, 25, parent).data().toString();
        QString text;
        if (uid == QLatin1String("INTERNAL REPEATING TASKS"))
            text = "#REP";
        else if (uid == QLatin1String("INTERNAL RECENTLY COMPLETED"))
            text = "#RC";
        else if (!occurrence.isEmpty() && repeatSuper.isEmpty())
            text = uid + "@" + QString::number(dayOf(occurrence));
        else
            text = uid;
        if (model->rowCount(idx) > 0)
            text += "(" + rowsText(model, idx) + ")";
        parts << text;
    }
    return parts.join(",");
}

QModelIndex virtualRow(const ActionModel &model, const QString &uid, int day)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.index(r, 2).data().toString() == uid && !model.index(r, 26).data().toString().isEmpty()
            && dayOf(model.index(r, 26).data().toString()) == day)
            return model.index(r, 0);
    }
    return QModelIndex();
}

// Repeating tasks of the project P-REP (today is a Wednesday):
//   R1 daily from yesterday 09:00, linked to Home (plain) and Office (R);
//   R2 weekly on Wednesday and Thursday, from last Wednesday 08:00;
//   R3 daily from yesterday 07:00, with a stored instance R3I for tomorrow;
//   R4 weekly on Sundays, review date tomorrow 10:00;
//   P1 an ordinary task reviewed today.
void addRepeating(QSqlDatabase db)
{
    project(db, "P-REP", "Repeats");
    task(db, "R1", "P-REP", "r1 daily",
         {{"repeat", "d01"}, {"start_dt", at(-1, 9, 0)}, {"kanban_uid", "K-DOING"}, {"progresspercent", 50},
          {"comment", "it's daily"}});
    task(db, "R2", "P-REP", "r2 weekly", {{"repeat", "w01:0001100"}, {"start_dt", at(-7, 8, 0)}});
    task(db, "R3", "P-REP", "r3 daily", {{"repeat", "d01"}, {"start_dt", at(-1, 7, 0)}});
    task(db, "R3I", "P-REP", "r3 tomorrow",
         {{"super_uid", "R3"}, {"repeat_super_uid", "R3"}, {"repeat_dt", at(1, 7, 0)}, {"review_dt", at(1, 7, 0)}});
    task(db, "R4", "P-REP", "r4 sundays",
         {{"repeat", "w01:1000000"}, {"start_dt", at(-10, 8, 0)}, {"review_dt", at(1, 10, 0)}});
    task(db, "P1", "P-REP", "p1 plain", {{"review_dt", at(0, 15, 0)}});
    link(db, "RL1", "R1", "C-HOME", "");
    link(db, "RL2", "R1", "C-OFFICE", "R");
}

ViewCase nextSteps(const QString &from, const QString &till)
{
    return view("INTERNAL REVIEW NEXT STEPS").window(from, till).review(1).scope("P-REP", "");
}

} // namespace

class TestActionModelRepeats : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

private slots:
    void init()
    {
        db = build();
        addRepeating(db);
    }
    void cleanup()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void virtualRows_data();
    void virtualRows();
    void noPass_data();
    void noPass();
    void scopeBar();
    void instanceFromVirtualRow();
    void staleRowTakesTheStoredInstance();
    void refreshKeepsOccurrence();
    void daylightSavingWalk();
    void openEndedWindowIsBounded();
    void dashboardPanelListsATaskOnce_data();
    void dashboardPanelListsATaskOnce();
};

void TestActionModelRepeats::virtualRows_data()
{
    QTest::addColumn<ViewCase>("view");
    QTest::addColumn<int>("showRepeatTemplates");
    QTest::addColumn<QString>("expected");

    // Wednesday to Friday: R1 every day, R2 on Wednesday and Thursday, R3
    // on Wednesday and Friday (Thursday is stored as R3I), R4 on its review
    // date only; later occurrences stand above earlier ones.
    QTest::newRow("three days") << nextSteps("d0", "d2e") << 0
                                << "R4,R3@2,R3@0,R2@1,R2@0,R1@2,R1@1,R1@0,P1,R3I";
    // A template row of the list leaves the list when it has free occurrences.
    QTest::newRow("one day") << nextSteps("d0", "d0e") << 0 << "R3@0,R2@0,R1@0,P1";
    // The section follows the list's rows; the review-date copy of R4
    // stands just above it; moved templates are not looked at for review.
    QTest::newRow("templates section") << nextSteps("d0", "d2e") << 1
                                       << "R4,R3@2,R3@0,R2@1,R2@0,R1@2,R1@1,R1@0,P1,R3I,R4,#REP(R1,R2,R3)";
    // Before every rule starts: no rows and no section.
    QTest::newRow("no repeating task") << nextSteps("d-20", "d-19e") << 1 << "";
    // A daily rule on two consecutive days: both.
    QTest::newRow("consecutive days") << nextSteps("d5", "d6e") << 0 << "R3@6,R3@5,R1@6,R1@5";
}

void TestActionModelRepeats::virtualRows()
{
    QFETCH(ViewCase, view);
    QFETCH(int, showRepeatTemplates);
    QFETCH(QString, expected);
    auto model = load(db, view, showRepeatTemplates);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(rowsText(model.get()), expected);

    // A virtual row is the template's row with the occurrence (the task's
    // time of day) in repeat_dt.
    const QModelIndex r1 = virtualRow(*model, "R1", 0);
    if (r1.isValid()) {
        QCOMPARE(model->index(r1.row(), 26).data().toString(), at(0, 9, 0));
        QCOMPARE(model->index(r1.row(), 0).data().toString(), QString("r1 daily"));
        QCOMPARE(model->index(r1.row(), 5).data().toString(), at(-1, 9, 0));
        QCOMPARE(model->index(r1.row(), 25).data().toString(), QString());
    }
}

void TestActionModelRepeats::noPass_data()
{
    QTest::addColumn<ViewCase>("view");
    QTest::addColumn<QString>("expected");
    // Without the review-date bit, or without a window: no pass.
    QTest::newRow("review scope 6") << nextSteps("d0", "d2e").review(6) << "";
    QTest::newRow("no window start") << nextSteps("", "d0e") << "P1,#RC(AB2,A4,S6,A12)";
    // The dashboard's today panel runs the pass whatever the review scope;
    // the same list as an ordinary view does not.
    QTest::newRow("dashboard today") << view("INTERNAL REVIEW TODAY").lf(2).review(6).scope("P-REP", "")
                                     << "R3@0,R2@0,R1@0";
    QTest::newRow("today as a list") << view("INTERNAL REVIEW TODAY").review(6).scope("P-REP", "") << "";
}

void TestActionModelRepeats::noPass()
{
    QFETCH(ViewCase, view);
    QFETCH(QString, expected);
    auto model = load(db, view, 1);
    QCOMPARE(rowsText(model.get()), expected);
}

void TestActionModelRepeats::scopeBar()
{
    // A scope-bar context lets only templates linked to it through.
    auto byContext = load(db, view("INTERNAL REVIEW NEXT STEPS").window("d0", "d0e").review(1).scope("", "C-OFFICE"));
    QStringList virtualRows;
    for (int r = 0; r < byContext->rowCount(); ++r) {
        if (!byContext->index(r, 26).data().toString().isEmpty())
            virtualRows << byContext->index(r, 2).data().toString();
    }
    QCOMPARE(virtualRows, QStringList{"R1"});

    // With a scope-bar project as well, only the project decides.
    auto both = load(db, view("INTERNAL REVIEW NEXT STEPS").window("d0", "d0e").review(1).scope("P-REP", "C-GARAGE"));
    QCOMPARE(rowsText(both.get()), QString("R3@0,R2@0,R1@0"));
}

void TestActionModelRepeats::instanceFromVirtualRow()
{
    RecordingCloudDispatch cloud;
    auto model = load(db, nextSteps("d0", "d2e"));
    model->setPrivateCloudSyncController(&cloud);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);

    const QModelIndex row = virtualRow(*model, "R1", 1);
    QVERIFY(row.isValid());
    const int rowCount = model->rowCount();
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->createRepeatPatternInstance(model->index(row.row(), 14)));

    // The row now shows the stored instance, at the same place.
    const QString instance = model->index(row.row(), 2).data().toString();
    QVERIFY(instance != "R1" && !instance.isEmpty());
    QCOMPARE(model->rowCount(), rowCount);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->index(row.row(), 25).data().toString(), QString("R1"));
    QCOMPARE(model->index(row.row(), 26).data().toString(), at(1, 9, 0));

    // The stored row: a subtask of its template on the occurrence, no
    // dates of its own, no rule, no lane, no progress; values kept.
    const auto f = [&](const char *column) { return WriteLog::field(db, QLatin1String(column), instance); };
    QCOMPARE(f("review_dt").toString(), at(1, 9, 0));
    QCOMPARE(f("repeat_dt").toString(), at(1, 9, 0));
    QCOMPARE(f("repeat_super_uid").toString(), QString("R1"));
    QCOMPARE(f("super_uid").toString(), QString("R1"));
    QVERIFY(f("start_dt").isNull());
    QVERIFY(f("end_dt").isNull());
    QVERIFY(f("repeat").isNull());
    QVERIFY(f("kanban_uid").isNull());
    QVERIFY(f("progresspercent").isNull());
    QCOMPARE(f("comment").toString(), QString("it's daily"));
    QCOMPARE(f("aiprojects_uid").toString(), QString("P-REP"));
    QCOMPARE(f("created_dt").toString(), XAHelper::sqlDateTimeNowUTC());
    QCOMPARE(model->getContextUIDListForActionUID(instance, ""), QStringList{"C-HOME"});
    QCOMPARE(model->getContextUIDListForActionUID(instance, "R"), QStringList{"C-OFFICE"});

    const QStringList rows = WriteLog::changeRows(db, mark);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.first(), "INSERT aiitems " + instance);
    QVERIFY(rows.at(1).startsWith("INSERT aiitemcontext "));
    QCOMPARE(WriteLog::dispatchRows(db, mark), rows);

    // The next load shows the instance in place of that occurrence.
    model->reloadItems();
    QVERIFY(!virtualRow(*model, "R1", 1).isValid());
    QVERIFY(virtualRow(*model, "R1", 0).isValid());
    QVERIFY(model->indexForUID(instance, QString()).isValid());

    // Not a row of the model, or a row without uid: nothing stored.
    QVERIFY(!model->createRepeatPatternInstance(QModelIndex()));
    WriteLog::exec(db, "delete from aiitems where uid='R2'");
    const WriteLog::Mark second = WriteLog::mark(db);
    QVERIFY(!model->createRepeatPatternInstance(virtualRow(*model, "R2", 0)));
    QCOMPARE(WriteLog::changeRows(db, second), QStringList());
}

// Two lists loaded before either stores an occurrence (two dashboard panels,
// a panel and the list): the second, still showing the occurrence as
// generated, takes the instance the first stored, and the occurrence keeps
// one stored row. A trashed instance is not taken.
void TestActionModelRepeats::staleRowTakesTheStoredInstance()
{
    const auto instances = [&]() {
        QSqlQuery query(db);
        query.prepare("select uid from aiitems where repeat_super_uid='R1' and repeat_dt=? order by id");
        query.addBindValue(at(1, 9, 0));
        QStringList uids;
        if (query.exec())
            while (query.next())
                uids << query.value(0).toString();
        return uids;
    };
    auto first = load(db, nextSteps("d0", "d2e"));
    auto second = load(db, nextSteps("d0", "d2e"));
    auto third = load(db, nextSteps("d0", "d2e"));
    const QModelIndex firstRow = virtualRow(*first, "R1", 1);
    QVERIFY(first->createRepeatPatternInstance(firstRow));
    const QString instance = first->index(firstRow.row(), 2).data().toString();
    QCOMPARE(instances(), QStringList{instance});

    const QModelIndex secondRow = virtualRow(*second, "R1", 1);
    QVERIFY(second->createRepeatPatternInstance(secondRow));
    QCOMPARE(second->index(secondRow.row(), 2).data().toString(), instance);
    QCOMPARE(second->index(secondRow.row(), 25).data().toString(), QString("R1"));
    QCOMPARE(instances(), QStringList{instance});

    WriteLog::exec(db, "update aiitems set deleted_flag=1 where uid='" + instance + "'");
    const QModelIndex thirdRow = virtualRow(*third, "R1", 1);
    QVERIFY(third->createRepeatPatternInstance(thirdRow));
    const QString again = third->index(thirdRow.row(), 2).data().toString();
    QVERIFY(again != instance && again != "R1");
    QCOMPARE(instances(), (QStringList{instance, again}));
}

void TestActionModelRepeats::refreshKeepsOccurrence()
{
    auto model = load(db, nextSteps("d0", "d2e"));
    // The setters refresh the first row of the uid: R1's latest virtual row.
    const QModelIndex top = virtualRow(*model, "R1", 2);
    QVERIFY(top.isValid());
    QVERIFY(model->setDurationForUID("45", "R1"));
    QCOMPARE(model->index(top.row(), 21).data().toString(), QString("45"));
    QCOMPARE(model->index(top.row(), 26).data().toString(), at(2, 9, 0));
    QVERIFY(model->setReviewDateForUID(at(4, 9, 0), "R1"));
    QCOMPARE(model->index(top.row(), 26).data().toString(), at(2, 9, 0));

    // The next edit stores that occurrence and leaves the template alone.
    QVERIFY(model->createRepeatPatternInstance(model->index(top.row(), 0)));
    const QString instance = model->index(top.row(), 2).data().toString();
    QVERIFY(instance != "R1");
    QCOMPARE(WriteLog::field(db, "repeat_dt", instance).toString(), at(2, 9, 0));
    QCOMPARE(WriteLog::field(db, "repeat", "R1").toString(), QString("d01"));
    QVERIFY(WriteLog::field(db, "repeat_dt", "R1").isNull());

    // A stored row keeps reading its own values.
    model->reloadItemWithUID(instance, false);
    QCOMPARE(model->index(top.row(), 26).data().toString(), at(2, 9, 0));
}

// Two weeks over the night the clocks go forward (Berlin, 31 March 2024):
// a daily task at 02:30 has a row on each of the 14 days (03:30 on the
// 31st), a weekly Sunday/Friday/Saturday rule keeps its Sunday, and the
// next-steps count agrees with the list.
void TestActionModelRepeats::daylightSavingWalk()
{
    QCOMPARE(today().addDays(12), QDate(2024, 3, 25));
    const ViewCase twoWeeks = nextSteps("d12", "d25e");
    const auto count = [&]() {
        auto model = load(db, twoWeeks);
        ListQuery countQuery;
        countQuery.uid = twoWeeks.uid;
        countQuery.loadFlag = twoWeeks.loadflag;
        countQuery.startDate = dateFromText(twoWeeks.fromText);
        countQuery.endDate = dateFromText(twoWeeks.tillText);
        countQuery.aidFilter = twoWeeks.aidflag;
        countQuery.completedFlag = twoWeeks.completedflag;
        countQuery.structureFlag = twoWeeks.structure;
        countQuery.scopeProjectUID = twoWeeks.scopeProject;
        countQuery.scopeContextUID = twoWeeks.scopeContext;
        return model->getCountForModel(countQuery);
    };
    const int before = count();

    task(db, "DST-D", "P-REP", "daily 02:30", {{"repeat", "d01"}, {"start_dt", at(12, 2, 30)}});
    task(db, "DST-W", "P-REP", "weekly 02:30", {{"repeat", "w01:1000011"}, {"start_dt", at(9, 2, 30)}});
    auto model = load(db, twoWeeks);
    QStringList daily;
    QStringList weekly;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString uid = model->index(r, 2).data().toString();
        const QDateTime when = XAHelper::sqlDateToQDateTime(model->index(r, 26).data().toString());
        if (uid == "DST-D")
            daily.prepend(when.toString("d HH:mm"));
        else if (uid == "DST-W")
            weekly.prepend(when.toString("d HH:mm"));
    }
    QCOMPARE(daily.size(), 14);
    QCOMPARE(daily.join(","), QString("25 02:30,26 02:30,27 02:30,28 02:30,29 02:30,30 02:30,31 03:30,"
                                      "1 02:30,2 02:30,3 02:30,4 02:30,5 02:30,6 02:30,7 02:30"));
    QCOMPARE(weekly.join(","), QString("29 02:30,30 02:30,31 03:30,5 02:30,6 02:30,7 02:30"));

    // The count of the list grows by every occurrence the list shows.
    QCOMPARE(count() - before, 14 + 6);
}

// A next-steps window without an end (9999-12-31) shows a rule's first
// occurrence from the window's start on that has no stored instance (the
// next one to be done), not one a day to the year 9999 (nor 500 of them).
void TestActionModelRepeats::openEndedWindowIsBounded()
{
    auto model = load(db, nextSteps("d0", "open"));
    int rows = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 2).data().toString() == "R1" && !model->index(r, 26).data().toString().isEmpty())
            ++rows;
    }
    QCOMPARE(rows, 1);
    QVERIFY(virtualRow(*model, "R1", 0).isValid());
    // R3's tomorrow is stored, its today is the next open one.
    QVERIFY(virtualRow(*model, "R3", 0).isValid());
    auto later = load(db, nextSteps("d1", "open"));
    QVERIFY(!virtualRow(*later, "R3", 1).isValid());
    QVERIFY(virtualRow(*later, "R3", 2).isValid());
}

// A dashboard review panel lists each repeating task once, at its first
// occurrence in the panel's window without a stored instance (in the
// overdue panel its last occurrence before today, when that one was
// missed; else on its review date), the newest tasks first, and keeps no
// more rows than it shows. D1 is a daily task overdue for a year (start 365
// days ago): one overdue row, yesterday's.
void TestActionModelRepeats::dashboardPanelListsATaskOnce_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("firstStored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("overdue") << "INTERNAL REVIEW OVERDUE" << 6 << false << "D1@-1,R4@-3,R3@-1,R2@-6,R1@-1";
    // The stored first day (open, reviewed then) is overdue on its own.
    QTest::newRow("overdue, first occurrence stored")
        << "INTERNAL REVIEW OVERDUE" << 6 << true << "D1@-1,R4@-3,R3@-1,R2@-6,R1@-1,D1I";
    QTest::newRow("overdue, two rows") << "INTERNAL REVIEW OVERDUE" << 2 << false << "D1@-1,R4@-3";
    QTest::newRow("today") << "INTERNAL REVIEW TODAY" << 6 << false << "D1@0,R3@0,R2@0,R1@0,P1";
    // R4 recurs on Sunday and is reviewed tomorrow: once, on Sunday.
    QTest::newRow("this week") << "INTERNAL REVIEW THIS WEEK" << 8 << false
                               << "D1@-3,R4@-3,R3@-1,R2@0,R1@-1,R3I,P1";
    QTest::newRow("tomorrow") << "INTERNAL REVIEW TOMORROW" << 6 << false << "D1@1,R4,R2@1,R1@1,R3I";
}

void TestActionModelRepeats::dashboardPanelListsATaskOnce()
{
    QFETCH(QString, list);
    QFETCH(int, rows);
    QFETCH(bool, firstStored);
    QFETCH(QString, expected);
    task(db, "D1", "P-REP", "d1 daily for a year", {{"repeat", "d01"}, {"start_dt", at(-365, 9, 0)}});
    if (firstStored)
        task(db, "D1I", "P-REP", "d1 a year ago",
             {{"super_uid", "D1"}, {"repeat_super_uid", "D1"}, {"repeat_dt", at(-365, 9, 0)},
              {"review_dt", at(-365, 9, 0)}});
    auto model = load(db, view(list).lf(2).scope("P-REP", "").limit(rows));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(rowsText(model.get()), expected);
    QVERIFY(model->rowCount() <= rows);
}

QUENMARK_TEST_MAIN(TestActionModelRepeats)
#include "tst_actionmodel_repeats.moc"

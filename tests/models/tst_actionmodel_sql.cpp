// The statements of the task model: every composed statement of a wide
// parameter grid prepares and runs in SQLite with its bound values; values
// never stand in the statement text; the pieces the callers rely on (select
// list, task-kind, date-window and search clauses, the trash alternatives,
// the windows of the date lists, the sub-project list).
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>
#include <random>

using namespace TaskFixture;
using SQL = ActionModel::SQLStatement;

namespace {

// Prepares and runs a statement (wrapped as given); the error text, or
// empty when it ran.
QString runError(QSqlDatabase db, const SQL &st, const QString &head = QString(), const QString &tail = QString())
{
    // Forward-only reading lets the driver drop each row once it is read, since no caller goes
    // back over the results.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Head and tail wrap the text only and bring no values of their own, so neither may hold a
    // placeholder. A "?" in head would shift each bound value by one position.
    if (!query.prepare(head + st.text + tail))
        return query.lastError().text() + " | " + head + st.text + tail;
    for (int i = 0; i < st.values.size(); ++i)
        query.bindValue(i, st.values.at(i));
    // The " | " separator and the statement text keep the message non-empty even if the driver
    // gives no error text, so callers can take an empty result as success.
    if (!query.exec())
        return query.lastError().text() + " | " + head + st.text + tail;
    while (query.next()) {
    }
    return QString();
}

// The clause must start with a blank, because "where" is joined to it directly. A statement that
// fails gives -1, which no expected count equals, so the caller's comparison fails instead of
// passing by chance.
int countWhere(QSqlDatabase db, const SQL &clause)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select count(*) from aiitems where") + clause.text);
    // Binding goes by position: the n-th value belongs to the n-th "?", so a clause has to collect
    // its values in the order in which it writes its placeholders.
    for (int i = 0; i < clause.values.size(); ++i)
        query.bindValue(i, clause.values.at(i));
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Builds a model from just the settings a test cares about; the other ListQuery fields keep their
// defaults. The caller owns the result and puts it into a unique_ptr. The arguments are positional
// and mostly ints, so a call has to spell out the defaults before the one it needs: (db, 2, 0, 0,
// -1, {}, 7, 1) reaches inPlace.
ActionModel *unloaded(QSqlDatabase db, int loadflag = 0, int sortOrder = 0, int grouping = 0, int rowLimit = -1,
                      QMap<QString, int> filters = {}, int reviewScope = 7, int inPlace = 0,
                      const QString &lane = QString())
{
    ListQuery listQuery;
    listQuery.loadFlag = loadflag;
    listQuery.sortOrder = sortOrder;
    listQuery.inPlaceFlag = inPlace;
    listQuery.reviewScope = reviewScope;
    listQuery.swimLaneUID = lane;
    listQuery.rowLimit = rowLimit;
    listQuery.searchFilters = filters;
    listQuery.groupingStyle = grouping;
    return new ActionModel(db, listQuery);
}

} // namespace

// Qt Test runs the private slots as tests, in the order of declaration. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per row. init() and
// cleanup() surround each of these runs, so no row depends on what an earlier one left in the
// database handle or the clock. Most checks compare exact clause text first and then the rows that
// SQLite finds with it, so a change of wording and a change of meaning show up separately.
class TestActionModelSQL : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectList();
    void taskKindClause_data();
    void taskKindClause();
    void dateWindowClause_data();
    void dateWindowClause();
    void dateWindowGridIsValid();
    void searchClauseBindsText();
    void valuesAreBound();
    void trashAlternativesStayTogether();
    void statementGridRuns();
    void listWindows_data();
    void listWindows();
    void subprojectList();

private:
    // Connection of the current test run: taken from build() in init() and given up in cleanup().
    QSqlDatabase db;
};

void TestActionModelSQL::init()
{
    db = build();
    // A failed check here makes Qt Test skip the test function, so the tests can rely on an open
    // connection.
    QVERIFY(db.isOpen());
}

void TestActionModelSQL::cleanup()
{
    // listWindows fixes the clock, and a failed QCOMPARE leaves a test early. Resetting it here
    // rather than at the end of that test also covers the failing case.
    XAClock::setFixedNow(QDateTime());
    // QSqlDatabase objects are handles that share one connection. This one is let go before the
    // master is closed, because Qt warns when a connection is removed while a handle still refers
    // to it.
    db = QSqlDatabase();
    TestDatabase::closeMaster();
}

void TestActionModelSQL::selectList()
{
    std::unique_ptr<ActionModel> model(unloaded(db));
    const SQL full = model->composeSQLColumns(false, QString(), false);
    // The whole text is compared, so adding, dropping or reordering a column fails here. The blank
    // at the end belongs to the text, since the statement pieces are joined without separators.
    QCOMPARE(full.text,
             QStringLiteral("uid, name, type, aiprojects_uid, priority, start_dt, end_dt, completed_dt, flagged, "
                            "category, task_type, task_owner, delegatedto, informonprogress, comment, review_dt, "
                            "consulted, location, url, deleted_flag, repeat, duration, super_uid, protectionlevel, "
                            "progresspercent, repeat_super_uid, repeat_dt, kanban_uid "));
    QVERIFY(full.values.isEmpty());
    // With the first argument true the list shrinks to the uid and the repeat parent, and the
    // prefix goes in front of each column.
    QCOMPARE(model->composeSQLColumns(true, "ai", false).text, QStringLiteral("ai.uid, ai.repeat_super_uid "));

    // A project view reads each task's position in its own project: its
    // "P" row, else a row of the shared kind.
    const SQL manual = model->composeSQLColumns(false, "ai", true);
    // The third argument adds manualOrder after the ordinary columns. With a "P" row at 3 and an
    // "S" row at 7 coalesce gives 3, without the "P" row it gives 7, and with neither the order is
    // null.
    QVERIFY2(manual.text.endsWith(
                 ", coalesce((select sorting from aiitemsorting aso where  aso.aitype='P' and "
                 "aso.aiprojects_uid=ai.aiprojects_uid and aso.itemuid=ai.uid), (select sorting from aiitemsorting "
                 "aso where  aso.aitype='S' and aso.aiprojects_uid=ai.aiprojects_uid and aso.itemuid=ai.uid)) "
                 "as manualOrder "),
             qPrintable(manual.text));

    // A lane view reads the 'K' rows of its lane, the lane uid bound.
    std::unique_ptr<ActionModel> laneModel(unloaded(db, 4, 5, 0, -1, {}, 7, 0, "INTERNAL SWIMLANE BACKLOG"));
    const SQL lane = laneModel->composeSQLColumns(false, "ai", true);
    QVERIFY(lane.text.contains("aso.ASSOC_TYPE='K' and aso.ASSOC_TARGET=ai.uid and aso.aikanbanstreams_uid=?"));
    // This placeholder stands in the select list, so in a full statement its value has to be bound
    // before those of the where clause.
    QCOMPARE(lane.values, QVariantList{QStringLiteral("INTERNAL SWIMLANE BACKLOG")});

    // The next-steps list keys its order by the window's days.
    ListQuery listQuery;
    listQuery.uid = "INTERNAL REVIEW NEXT STEPS";
    listQuery.loadFlag = 9;
    // Day 0 of the fixture is 13 March 2024. The start date ends up in the order key as the text
    // 20240313, without the time of day, and is bound after the list uid because its placeholder
    // comes second.
    listQuery.startDate = local(0, 0, 0);
    listQuery.sortOrder = 5;
    std::unique_ptr<ActionModel> nextSteps(new ActionModel(db, listQuery));
    const SQL steps = nextSteps->composeSQLColumns(false, "ai", true);
    QVERIFY(steps.text.contains("aso.aitype='I' and aso.aiprojects_uid=? and aso.ai_from=? and aso.itemuid=ai.uid"));
    QCOMPARE(steps.values, (QVariantList{QStringLiteral("INTERNAL REVIEW NEXT STEPS"), QStringLiteral("20240313")}));
}

// The flag is a sum of bits: 6 is 2 + 4 and yields two task types joined by "or". Each row gives
// the exact clause and the P-ALPHA tasks it has to find, so both wording and effect are fixed.
void TestActionModelSQL::taskKindClause_data()
{
    QTest::addColumn<int>("aidflag");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("matching");

    // A task type of 0, an empty text and null all count as an action, so tasks stored without a
    // type are found too.
    QTest::newRow("actions") << 1 << "" << " ((task_type=0 or task_type='' or task_type is null) ) "
                             << QStringList{"A1", "A11", "A111", "A12", "A2", "A3", "A4", "A5", "A8"};
    QTest::newRow("information and decisions, prefixed") << 6 << "ai" << " (ai.task_type=1  or ai.task_type=2 ) "
                                                         << QStringList{"A6", "A7"};
    // The two "<> ''" tests are needed because an empty text sorts before every date text and
    // would pass "<= ?" as a date already reached. Null needs no test, as comparing it never
    // yields true.
    QTest::newRow("intelligent actions") << 8 << ""
                                         << " ((task_type=0 or task_type='' or task_type is null) and ((start_dt <> '' and start_dt <= ?) or (review_dt <> '' and review_dt <= ?))) "
                                         << QStringList{"A1"};
}

void TestActionModelSQL::taskKindClause()
{
    QFETCH(int, aidflag);
    QFETCH(QString, prefix);
    QFETCH(QString, text);
    QFETCH(QStringList, matching);

    const SQL clause = ActionModel::composeSQLAIDFilter(aidflag, prefix);
    QCOMPARE(clause.text, text);
    // Streaming a clause into a statement takes its values along with its text, which is why
    // st.values can be bound below. Rows without a prefix run against the aliased table as well,
    // since bare column names are unambiguous with a single table.
    SQL st;
    st << QStringLiteral("select ai.uid from aiitems ai where ai.aiprojects_uid='P-ALPHA' and ") << clause
       << QStringLiteral(" order by ai.uid");
    QSqlQuery query(db);
    QVERIFY(query.prepare(st.text));
    for (int i = 0; i < st.values.size(); ++i)
        query.bindValue(i, st.values.at(i));
    QVERIFY(query.exec());
    QStringList uids;
    while (query.next())
        uids << query.value(0).toString();
    // The expected list has to follow the text order of "order by ai.uid", where A11, A111 and A12
    // come before A2.
    matching.sort();
    QCOMPARE(uids, matching);
}

// Mode 1 keeps open tasks and mode 2 completed ones, both with the window on the given column.
// Mode 3 accepts a task if either that column or completed_dt lies in the window. An empty bound
// means no limit on that side, while "open" as upper bound also lets in tasks without a date.
void TestActionModelSQL::dateWindowClause_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("till");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("matches");

    // P-SORT: review dates S5 d0, S1 d1, S4 d2, S2 d3; S3 none; S6 completed
    // d-1 without a review date.
    QTest::newRow("today, open") << "d0" << "d0e" << 1
                                 << " ((completed_dt is null or completed_dt='') and (review_dt >= ? and review_dt <= ? and review_dt <>'' ))" << 1;
    // No "<>''" is needed with a lower bound alone, because neither an empty text nor null passes
    // ">=" against a date. The matches are S1, S4 and S2.
    QTest::newRow("lower bound only") << "d1" << "" << 1 << " ((completed_dt is null or completed_dt='') and (review_dt >= ? ))" << 3;
    // S4 and S2 lie in the window and S3 comes in for having no date. S6 has no review date
    // either, but mode 1 drops it as completed.
    QTest::newRow("open end") << "d2" << "open" << 1 << " ((completed_dt is null or completed_dt='') and (review_dt >= ? or review_dt is null or review_dt = ''))"
                              << 3;
    // S5 matches by its review date on day 0, S6 by its completion on day -1.
    QTest::newRow("both modes, both bounds")
        << "d-1" << "d0e" << 3
        << " ( ((review_dt >= ? and review_dt <= ? and review_dt <>'') or (completed_dt >= ? and completed_dt <= ? and "
           "completed_dt <>'')))"
        << 2;
    // Without a lower bound the clause still stands on its own.
    QTest::newRow("both modes, upper bound only")
        << "" << "d1e" << 3
        << " (((review_dt <= ? and review_dt <>'') or (completed_dt <= ? and completed_dt <>'') ) )" << 3;
    // Nothing is left to restrict, yet the clause must remain a condition that callers can extend
    // with "and"; 1=1 serves for that and finds all six tasks.
    QTest::newRow("both modes, open end only") << "" << "open" << 3 << " (1=1 )" << 6;
    // Open end without a lower bound: every date, and the completion mode
    // decides alone (S6, completed without a date, is not open).
    QTest::newRow("open, open end only") << "" << "open" << 1 << " ((completed_dt is null or completed_dt='') )" << 5;
    QTest::newRow("completed, open end only") << "" << "open" << 2 << " ((completed_dt is not null and completed_dt<>'') )" << 1;
    // No bounds at all is not the same as an open end: it asks for tasks without a review date,
    // here S3 and S6.
    QTest::newRow("both modes, no bounds") << "" << "" << 3 << " ((review_dt is null or review_dt = '') )" << 2;
    // Mode 2 still tests review_dt and not completed_dt. S6 is the only completed task and has no
    // review date, so nothing matches.
    QTest::newRow("completed, upper bound only") << "" << "d1e" << 2
                                                 << " ((completed_dt is not null and completed_dt<>'') and review_dt <= ? and review_dt <>'' )" << 0;
}

void TestActionModelSQL::dateWindowClause()
{
    QFETCH(QString, from);
    QFETCH(QString, till);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(int, matches);

    const SQL clause = ActionModel::composeSQLDateFilter("review_dt", dateFromText(from), dateFromText(till), mode);
    QCOMPARE(clause.text, text);
    // The added project condition also tests the outer brackets of the clause: "and" binds tighter
    // than "or", so an unbracketed alternative would bring in tasks of other projects and raise
    // the count.
    SQL where;
    where << clause << QStringLiteral(" and aiprojects_uid='P-SORT'");
    QCOMPARE(countWhere(db, where), matches);
}

void TestActionModelSQL::dateWindowGridIsValid()
{
    const QStringList bounds = {"", "d0", "d0e", "1901", "open"};
    for (const QString &column : {QStringLiteral("review_dt"), QStringLiteral("start_dt"), QStringLiteral("end_dt")}) {
        for (const QString &from : bounds) {
            for (const QString &till : bounds) {
                // Goes beyond the modes 1 to 3 of the table above on both sides. Three columns,
                // five by five bounds and six modes make 450 clauses, which are checked for valid
                // SQL only and not for what they find.
                for (int mode = -1; mode <= 4; ++mode) {
                    const SQL clause = ActionModel::composeSQLDateFilter(column, dateFromText(from), dateFromText(till), mode);
                    // The head ends right at "where", so each combination has to yield a real
                    // condition with a leading blank. An empty clause would be a syntax error
                    // here.
                    const QString error = runError(db, clause, QStringLiteral("select count(*) from aiitems where"));
                    QVERIFY2(error.isEmpty(), qPrintable(error));
                }
            }
        }
    }
}

void TestActionModelSQL::searchClauseBindsText()
{
    // The quote stays single and the percent signs are part of the bound value, so the text is the
    // same for any search. One pattern is bound per searched column, four in all. qm_note_text is
    // not a built-in SQLite function, so a statement with this clause runs only on a connection
    // where it is registered.
    const SQL clause = ActionModel::composeSearchSQLClause("it's", "ai");
    QCOMPARE(clause.text, QStringLiteral(" ( upper(ai.name) like upper(?) or upper(ai.location) like upper(?) or "
                                         "upper(ai.task) like upper(?) or upper(qm_note_text(ai.comment, ai.delegatedto)) like upper(?) ) "));
    const QVariant pattern(QStringLiteral("%it's%"));
    QCOMPARE(clause.values, (QVariantList{pattern, pattern, pattern, pattern}));
}

// Uids, scope-bar values and texts reach the statement only as bound values.
void TestActionModelSQL::valuesAreBound()
{
    // The quote would break a statement that contained this value literally, and the word "drop"
    // makes it easy to find in the text.
    const QString odd = QStringLiteral("P'); drop table aiitems; --");
    ListQuery listQuery;
    // Part of the statement comes from the model's own settings and part from the arguments of
    // composeModelSQL, so the odd value is put in through both ways.
    listQuery.scopeProjectUID = odd;
    listQuery.scopeContextUID = odd;
    listQuery.sortOrder = 5;
    listQuery.inPlaceFlag = 1;
    listQuery.swimLaneUID = odd;
    listQuery.rowLimit = 3;
    listQuery.groupingStyle = 1;
    std::unique_ptr<ActionModel> model(new ActionModel(db, listQuery));
    for (int loadflag = 0; loadflag <= 8; ++loadflag) {
        for (const QString &search : {QString(), odd}) {
            const SQL st = model->composeModelSQL(false, odd, odd, loadflag, 0, search, QDateTime(), QDateTime(), 15, 1,
                                                  0, odd, odd, 2, 5, 10);
            QVERIFY2(!st.text.contains(QStringLiteral("drop")), qPrintable(st.text));
            // A missing or surplus value would move the later ones to the wrong placeholders. The
            // count works only as long as the text has no literal question mark.
            QCOMPARE(st.text.count(QLatin1Char('?')), st.values.size());
            const QString error = runError(db, st);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }
    // The table still exists and holds all the rows of the fixture after the 18 statements.
    QCOMPARE(TestDatabase::rowCount("aiitems"), 42);
}

void TestActionModelSQL::trashAlternativesStayTogether()
{
    std::unique_ptr<ActionModel> model(unloaded(db));
    // Without the brackets around the trash alternatives, the protection level would limit only
    // the last of them, as "and" binds tighter than "or". A task with deleted_flag=1 would then
    // appear whatever its level.
    const SQL st = model->composeModelSQL(false, QString(), "GLOBAL DELETED", 0, 0, QString(), QDateTime(), QDateTime(), 7,
                                          1, 0, QString(), QString(), 0, -1, -1);
    QVERIFY(st.text.contains(
        "from aiitems ai where ((deleted_flag=1 or super_uid='GLOBAL DELETED' or aiprojects_uid='GLOBAL DELETED') "
        "and (deleted_flag is null or deleted_flag<>2)) and (protectionlevel <= ? or protectionlevel is null or "
        "protectionlevel='')"));
}

// Every statement of a wide grid of view parameters prepares and runs.
void TestActionModelSQL::statementGridRuns()
{
    const QStringList lists = {"P-ALPHA", "GLOBAL INBOX", "GLOBAL DELETED", "GLOBAL COMPLETED",
                               "INTERNAL REVIEW NEXT STEPS", "INTERNAL REVIEW TODAY", "INTERNAL REVIEW TOMORROW",
                               "INTERNAL REVIEW +2 DAYS", "INTERNAL REVIEW THIS WEEK", "INTERNAL REVIEW SOMEDAY",
                               "INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW DURATION", "INTERNAL REVIEW FLAGGED",
                               "INTERNAL REVIEW IMPORTANT", "INTERNAL REVIEW URGENT",
                               "INTERNAL REVIEW URGENT AND IMPORTANT", "INTERNAL REVIEW PRIORITY",
                               "INTERNAL REVIEW REPEATING", "INTERNAL REVIEW EVERYTHING", "INTERNAL REVIEW NEXT WEEK",
                               "C-HOME"};
    const QStringList windows = {"", "d0", "d0e", "1901", "open"};
    const QList<QPair<int, int>> durations = {{-1, -1}, {0, 0}, {30, -1}, {-1, 60}, {15, 45}};
    const QList<QMap<QString, int>> filterSets = {
        {},
        {{"searchFilterForCompleted", 1}, {"searchFilterForEisenhower", 0}, {"searchFilterForReviewDate", 0}},
        {{"searchFilterForCompleted", 0}, {"searchFilterForEisenhower", 3}, {"searchFilterForReviewDate", 1}},
        {{"searchFilterForReviewDate", 2}}};

    // The model members that enter the statement.
    std::vector<std::unique_ptr<ActionModel>> models;
    for (int sortOrder = 0; sortOrder <= 7; ++sortOrder) {
        for (int loadflag : {0, 1, 4}) {
            // The other settings are derived from the sort order, so they vary without multiplying
            // the number of models. Sort order 3, for example, gives grouping 1, row limit 4, the
            // fourth filter set, review scope 4, in-place flag 3 and lane K-DOING. Eight sort
            // orders and three load flags make 24 models.
            models.emplace_back(unloaded(db, loadflag, sortOrder, sortOrder % 2, sortOrder % 3 == 0 ? 4 : -1,
                                         filterSets.at(sortOrder % filterSets.size()), 1 + sortOrder % 7, sortOrder % 4,
                                         sortOrder % 2 ? "K-DOING" : "INTERNAL SWIMLANE BACKLOG"));
        }
    }
    // Special lists with manual order keyed by window or durations (no load:
    // the view type 9 selects nothing).
    for (const QString &uid : {QStringLiteral("INTERNAL REVIEW NEXT STEPS"), QStringLiteral("INTERNAL REVIEW DURATION")}) {
        // unloaded() has no parameters for the list uid, the dates and the durations, so these two
        // models are built by hand.
        ListQuery listQuery;
        listQuery.uid = uid;
        listQuery.loadFlag = 9;
        listQuery.startDate = local(0, 0, 0);
        listQuery.endDate = local(7, 23, 59);
        listQuery.sortOrder = 5;
        listQuery.minDuration = 15;
        listQuery.maxDuration = 45;
        listQuery.groupingStyle = 1;
        models.emplace_back(new ActionModel(db, listQuery));
    }

    // The fixed seed gives the same sequence of numbers on each run, so a failing combination
    // comes back when the same build is run again.
    std::mt19937 rng(20240313);
    // Returns an index from 0 to n - 1. n must be above zero, since the remainder by zero is
    // undefined.
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    int statements = 0;
    // The loops cover 21 lists, 9 load flags, 4 completion flags, 25 windows and 2 searches in
    // full, 37800 statements. The remaining parameters are drawn at random for each one, because
    // their full product would be far too large to run.
    for (const QString &list : lists) {
        for (int loadflag = 0; loadflag <= 8; ++loadflag) {
            for (int completedflag = 0; completedflag <= 3; ++completedflag) {
                for (const QString &from : windows) {
                    for (const QString &till : windows) {
                        for (const QString &search : {QString(), QStringLiteral("it's 50%_")}) {
                            // The model is drawn independently of the list, so its settings also
                            // meet lists they were not made for. The vector keeps ownership of it.
                            ActionModel *model = models.at(pick(int(models.size()))).get();
                            const QPair<int, int> duration = durations.at(pick(durations.size()));
                            const int aidflags[] = {0, 1, 2, 4, 6, 7, 8, 15};
                            const QString scopeProjects[] = {QString(), "P-BETA"};
                            const QString scopeContexts[] = {QString(), "C-HOME", "INTERNAL DISPLAY NONE"};
                            const QString supers[] = {QString(), "A1"};
                            const bool count = pick(4) == 0;
                            const SQL st = model->composeModelSQL(
                                count, supers[pick(2)], list, loadflag, 0, search, dateFromText(from), dateFromText(till),
                                aidflags[pick(8)], completedflag, pick(2), scopeProjects[pick(2)], scopeContexts[pick(3)],
                                pick(6), duration.first, duration.second);
                            QCOMPARE(st.text.count(QLatin1Char('?')), st.values.size());
                            const QString error = runError(db, st);
                            QVERIFY2(error.isEmpty(), qPrintable(error));
                            ++statements;
                        }
                    }
                }
            }
        }
    }
    // Guards against a grid that shrinks unnoticed. Each list adds 1800 statements, so four could
    // go and leave 30600, while removing a fifth fails here.
    QVERIFY(statements > 30000);
}

void TestActionModelSQL::listWindows_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");

    const QDate wed(2024, 3, 13);
    auto at = [](const QDate &d, int h, int m) { return QDateTime(d, QTime(h, m), Qt::LocalTime); };
    QTest::newRow("today") << wed << "INTERNAL REVIEW TODAY" << at(wed, 0, 0) << at(wed, 23, 59);
    QTest::newRow("tomorrow") << wed << "INTERNAL REVIEW TOMORROW" << at(wed.addDays(1), 0, 0) << at(wed.addDays(1), 23, 59);
    QTest::newRow("+2 days") << wed << "INTERNAL REVIEW +2 DAYS" << at(wed.addDays(2), 0, 0) << at(wed.addDays(2), 23, 59);
    // The window runs from the Sunday before the week to the Sunday that ends it, eight days in
    // all. For Wednesday the 13th these are the 10th and the 17th.
    QTest::newRow("week on a Wednesday") << wed << "INTERNAL REVIEW THIS WEEK" << at(QDate(2024, 3, 10), 0, 0)
                                         << at(QDate(2024, 3, 17), 23, 59);
    // A Sunday closes its week and does not open the next one: the 17th still gives the 10th to
    // the 17th.
    QTest::newRow("week on a Sunday") << QDate(2024, 3, 17) << "INTERNAL REVIEW THIS WEEK" << at(QDate(2024, 3, 10), 0, 0)
                                      << at(QDate(2024, 3, 17), 23, 59);
    QTest::newRow("week on a Monday") << QDate(2024, 3, 11) << "INTERNAL REVIEW THIS WEEK" << at(QDate(2024, 3, 10), 0, 0)
                                      << at(QDate(2024, 3, 17), 23, 59);
    // Overdue ends at midnight at the start of the day, so times later today are not part of it.
    QTest::newRow("overdue") << wed << "INTERNAL REVIEW OVERDUE" << at(QDate(1901, 1, 1), 0, 0) << at(wed, 0, 0);
    QTest::newRow("someday") << wed << "INTERNAL REVIEW SOMEDAY" << QDateTime() << QDateTime();
    // A list name without a window of its own gets midnight up to the current moment; 10:00 is the
    // time at which listWindows fixes the clock.
    QTest::newRow("other") << wed << "INTERNAL REVIEW NEXT WEEK" << at(wed, 0, 0) << at(wed, 10, 0);
}

void TestActionModelSQL::listWindows()
{
    QFETCH(QDate, day);
    QFETCH(QString, list);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);

    // The window functions receive only the list name and take the day from the clock, so it has
    // to be set before they are called.
    XAClock::setFixedNow(QDateTime(day, QTime(10, 0), Qt::LocalTime));
    QCOMPARE(ActionModel::getStartDateTime(list), start);
    QCOMPARE(ActionModel::getEndDateTime(list), end);
}

void TestActionModelSQL::subprojectList()
{
    std::unique_ptr<ActionModel> model(unloaded(db));
    // Siblings by colorder, each project before its own sub-projects; the
    // deleted one and its sub-tree stay out.
    QCOMPARE(model->getSubprojectUIDListForProjectUID("P-ALPHA", true), (QStringList{"P-ALPHA-B", "P-ALPHA-A"}));
    // With false the whole sub-tree is listed, so P-ALPHA-A1 follows directly after its parent
    // P-ALPHA-A. The project asked for is not in the result itself.
    QCOMPARE(model->getSubprojectUIDListForProjectUID("P-ALPHA", false),
             (QStringList{"P-ALPHA-B", "P-ALPHA-A", "P-ALPHA-A1"}));
    // A cycle of parents ends where it closes.
    QCOMPARE(model->getSubprojectUIDListForProjectUID("P-LOOP-1", false), QStringList{"P-LOOP-2"});

    // A dashboard panel lists the project and every live descendant.
    std::unique_ptr<ActionModel> panel(unloaded(db, 2, 0, 0, -1, {}, 7, 1));
    // The panel puts the project in front of its three descendants, which makes four placeholders.
    // With sort order 0 the select list binds nothing, so these uids are the first values of the
    // statement.
    const SQL st = panel->composeModelSQL(false, QString(), "P-ALPHA", 2, 0, QString(), QDateTime(), QDateTime(), 7, 1, 0,
                                          QString(), QString(), 0, -1, -1);
    QVERIFY(st.text.contains(" and aiprojects_uid in (?, ?, ?, ?) "));
    QVERIFY(st.values.mid(0, 4) == (QVariantList{"P-ALPHA", "P-ALPHA-B", "P-ALPHA-A", "P-ALPHA-A1"}));
}

// Q_OBJECT is used in a source file, so the generated moc code is included after the class, whose
// full definition it needs.
QUENMARK_TEST_MAIN(TestActionModelSQL)
#include "tst_actionmodel_sql.moc"

// Counts without a tree: the badge counts agree with the top-level rows of
// the same lists (virtual repeat rows included); each uid counts once; a
// stored repeat instance brings its template in project lists only; the
// next-steps occurrences; the duration and calendar-bar bounds.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "ui/CalendarBarList.h"
#include "ui/CalendarBarObject.h"

#include <QtTest>
#include <algorithm>
#include <memory>

using namespace TaskFixture;

namespace {

std::unique_ptr<ActionModel> load(QSqlDatabase db, const ViewCase &c)
{
    return std::unique_ptr<ActionModel>(makeModel(db, c));
}

// Top-level rows of a loaded list, section markers and their rows left out.
int topLevelTaskRows(const ActionModel &model)
{
    int rows = 0;
    for (int r = 0; r < model.rowCount(); ++r) {
        if (!model.index(r, 2).data().toString().startsWith(QLatin1String("INTERNAL")))
            ++rows;
    }
    return rows;
}

// The badge's call for a list model's own window and filters.
int badgeCount(ActionModel &model, const ViewCase &c)
{
    return model.getCountForModel(c.query());
}

// Repeating tasks around today: R1 daily from yesterday (not a row of
// today's list), R6 daily from today 08:00 (a row of the list, through its
// start), R3 daily from yesterday with a stored instance for today.
void addRepeating(QSqlDatabase db)
{
    task(db, "R1", "P-BETA", "r1", {{"repeat", "d01"}, {"start_dt", at(-1, 9, 0)}});
    task(db, "R6", "P-BETA", "r6", {{"repeat", "d01"}, {"start_dt", at(0, 8, 0)}});
    task(db, "R3", "P-BETA", "r3", {{"repeat", "d01"}, {"start_dt", at(-1, 7, 0)}});
    task(db, "R3I", "P-BETA", "r3 today",
         {{"super_uid", "R3"}, {"repeat_super_uid", "R3"}, {"repeat_dt", at(0, 7, 0)}, {"review_dt", at(0, 7, 0)}});
}

// Repeating tasks listed beside their days: R7 daily from yesterday and
// reviewed today (its day and itself are rows of today's list), R8 every
// other day, reviewed tomorrow and begun today (a row of the list by its
// start), R9 yearly, reviewed today with no day in the week.
void addReviewedRepeating(QSqlDatabase db)
{
    task(db, "R7", "P-BETA", "r7", {{"repeat", "d01"}, {"start_dt", at(-1, 10, 0)}, {"review_dt", at(0, 15, 0)}});
    task(db, "R8", "P-BETA", "r8", {{"repeat", "d02"}, {"start_dt", at(0, 11, 0)}, {"review_dt", at(1, 15, 0)}});
    task(db, "R9", "P-BETA", "r9", {{"repeat", "y01:1:01:01"}, {"start_dt", at(-400, 9, 0)}, {"review_dt", at(0, 16, 0)}});
}

} // namespace

class TestActionModelCounts : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

private slots:
    void init()
    {
        db = build();
    }
    void cleanup()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void badgeAgreesWithList_data();
    void badgeAgreesWithList();
    void eachUIDOnce();
    void repeatInstancesInLists();
    void nextStepsOccurrences();
    void dateButtonsAgreeWithTheirLists_data();
    void dateButtonsAgreeWithTheirLists();
    void dateButtonsAtTheirSpansEdges_data();
    void dateButtonsAtTheirSpansEdges();
    void duration_data();
    void duration();
    void timespan_data();
    void timespan();
};

void TestActionModelCounts::badgeAgreesWithList_data()
{
    QTest::addColumn<ViewCase>("view");
    QTest::addColumn<int>("repeating");
    const ViewCase today = view("INTERNAL REVIEW NEXT STEPS").window("d0", "d0e").noRC();
    const ViewCase overdue = view("INTERNAL REVIEW NEXT STEPS").window("", "d0").noRC();
    QTest::newRow("today") << today << 0;
    QTest::newRow("today, repeating tasks") << today << 1;
    QTest::newRow("overdue") << overdue << 0;
    QTest::newRow("overdue, repeating tasks") << overdue << 1;
    QTest::newRow("tomorrow, repeating tasks") << view("INTERNAL REVIEW NEXT STEPS").window("d1", "d1e").noRC() << 1;
    // Repeating tasks also listed on their review dates; windows of days.
    QTest::newRow("today, reviewed repeating tasks") << today << 2;
    QTest::newRow("tomorrow, reviewed repeating tasks")
        << view("INTERNAL REVIEW NEXT STEPS").window("d1", "d1e").noRC() << 2;
    QTest::newRow("four days, repeating tasks") << view("INTERNAL REVIEW NEXT STEPS").window("d-1", "d2e").noRC() << 2;
    QTest::newRow("today, repeat templates section") << today.templates(1) << 2;
    QTest::newRow("four days, repeat templates section")
        << view("INTERNAL REVIEW NEXT STEPS").window("d-1", "d2e").noRC().templates(1) << 2;
}

void TestActionModelCounts::badgeAgreesWithList()
{
    QFETCH(ViewCase, view);
    QFETCH(int, repeating);
    for (const QByteArray zone : {QByteArray("Europe/Berlin"), QByteArray("Asia/Kolkata")}) {
        TestEnvironment::setTimeZone(zone);
        cleanup();
        init();
        if (repeating)
            addRepeating(db);
        if (repeating > 1)
            addReviewedRepeating(db);
        auto model = load(db, view);
        QVERIFY(topLevelTaskRows(*model) > 0);
        QCOMPARE(badgeCount(*model, view), topLevelTaskRows(*model));
    }
    TestEnvironment::setTimeZone("Europe/Berlin");
}

void TestActionModelCounts::eachUIDOnce()
{
    auto model = load(db, view("P-BETA"));
    const ViewCase beta = view("P-BETA");
    const int before = badgeCount(*model, beta);
    // A second row with the same uid (as a sync may leave it) counts once.
    task(db, "B5", "P-BETA", "Beta five again");
    QCOMPARE(badgeCount(*model, beta), before);

    // The list's row limit holds for the count.
    auto limited = load(db, view("P-SORT").limit(3));
    QCOMPARE(badgeCount(*limited, view("P-SORT").limit(3)), 3);
}

void TestActionModelCounts::repeatInstancesInLists()
{
    auto model = load(db, view("P-ALPHA-B"));
    const int project = badgeCount(*model, view("P-ALPHA-B"));
    const int flagged = badgeCount(*model, view("INTERNAL REVIEW FLAGGED"));

    // Two stored instances of a template of another project.
    task(db, "RT", "P-SORT", "template", {{"repeat", "d01"}, {"start_dt", at(-3, 9, 0)}});
    for (const QString &uid : {QString("RI1"), QString("RI2")})
        task(db, uid, "P-ALPHA-B", "instance", {{"repeat_super_uid", "RT"}, {"flagged", 1}});

    // A project list counts both instances and their template once.
    QCOMPARE(badgeCount(*model, view("P-ALPHA-B")), project + 3);
    // A list whose uid begins with INTERNAL counts the instances only.
    QCOMPARE(badgeCount(*model, view("INTERNAL REVIEW FLAGGED")), flagged + 2);
}

void TestActionModelCounts::nextStepsOccurrences()
{
    // Actions only: RX (information) is never a row of the list, so only
    // the repeat pass of the count sees it.
    const ViewCase window = view("INTERNAL REVIEW NEXT STEPS").window("d0", "d1e").aid(1);
    auto model = load(db, window);
    const int base = badgeCount(*model, window);

    // Two occurrences in the window.
    task(db, "RX", "P-BETA", "rx", {{"repeat", "d01"}, {"start_dt", at(-5, 9, 0)}, {"task_type", 1}});
    QCOMPARE(badgeCount(*model, window), base + 2);
    // One stored (its instance reviewed later, outside the window).
    task(db, "RXI0", "P-BETA", "rx today",
         {{"repeat_super_uid", "RX"}, {"repeat_dt", at(0, 9, 0)}, {"review_dt", at(5, 9, 0)}, {"task_type", 1}});
    QCOMPARE(badgeCount(*model, window), base + 1);
    // Both stored: nothing for the occurrences; a review date on a day it
    // occurs belongs to that occurrence (done, so nothing), one on a day
    // outside its occurrences shows the task itself.
    task(db, "RXI1", "P-BETA", "rx tomorrow",
         {{"repeat_super_uid", "RX"}, {"repeat_dt", at(1, 9, 0)}, {"review_dt", at(5, 9, 0)}, {"task_type", 1}});
    QCOMPARE(badgeCount(*model, window), base);
    WriteLog::exec(db, "update aiitems set review_dt='" + at(1, 12, 0) + "' where uid='RX'");
    QCOMPARE(badgeCount(*model, window), base);
    WriteLog::exec(db, "update aiitems set review_dt='" + at(1, 12, 0) + "', start_dt='" + at(3, 9, 0)
                           + "' where uid='RX'");
    QCOMPARE(badgeCount(*model, window), base + 1);
    WriteLog::exec(db, "update aiitems set start_dt='" + at(-5, 9, 0) + "' where uid='RX'");

    // No pass without a window start or without the review-date bit.
    WriteLog::exec(db, "delete from aiitems where uid in ('RXI0', 'RXI1')");
    const ViewCase open = view("INTERNAL REVIEW NEXT STEPS").window("", "d1e").aid(1);
    auto openModel = load(db, open);
    QCOMPARE(badgeCount(*openModel, open), topLevelTaskRows(*openModel));
    const ViewCase noReview = window.review(6);
    auto noReviewModel = load(db, noReview);
    QCOMPARE(badgeCount(*noReviewModel, noReview), topLevelTaskRows(*noReviewModel));
}

// Every date button of the filter bar over repeating tasks of each kind of
// rule (one begun so long ago that a window's walk would reach its bound,
// one with stored tasks for some days, one reviewed in a span, one without
// a start, one whose series ended, one locked), on the fixture's day and on
// the day the clocks go back in Berlin: the button's count (one reading for
// all buttons) is the number of rows of the list it opens, the next steps
// of its span by the review, start and due dates.
void TestActionModelCounts::dateButtonsAgreeWithTheirLists_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::newRow("13 March 2024") << QDateTime(QDate(2024, 3, 13), QTime(10, 0), Qt::LocalTime);
    QTest::newRow("27 October 2024, the clocks go back")
        << QDateTime(QDate(2024, 10, 27), QTime(10, 0), Qt::LocalTime);
}

void TestActionModelCounts::dateButtonsAgreeWithTheirLists()
{
    QFETCH(QDateTime, now);
    XAClock::setFixedNow(now);
    const QDate today = now.date();
    const auto stamp = [&](int days, int hour, int minute) {
        return XAHelper::qDateTimeToSQLDate(QDateTime(today.addDays(days), QTime(hour, minute), Qt::LocalTime));
    };
    const QStringList rules = {"d01", "d03", "w01:0100100", "w02:1000000", "m01:0:14", "y01:1:08:01"};
    for (int i = 0; i < rules.size(); ++i) {
        const QString uid = QStringLiteral("RB%1").arg(i);
        task(db, uid, "P-BETA", uid, {{"repeat", rules.at(i)}, {"start_dt", stamp(-17 * i - 3, 8 + i, 0)}});
    }
    task(db, "RBOLD", "P-BETA", "old", {{"repeat", "d01"}, {"start_dt", stamp(-700, 9, 0)}});
    task(db, "RBREV", "P-BETA", "reviewed", {{"repeat", "d02"}, {"start_dt", stamp(-4, 9, 0)}, {"review_dt", stamp(3, 15, 0)}});
    task(db, "RBFRI", "P-BETA", "no start", {{"repeat", "w01:0000010"}, {"review_dt", stamp(0, 9, 52)},
                                             {"end_dt", stamp(9, 17, 0)}});
    task(db, "RBEND", "P-BETA", "ended", {{"repeat", "d01"}, {"start_dt", stamp(-40, 2, 30)}, {"end_dt", stamp(-5, 18, 0)}});
    for (int day : {-1, 0, 2})
        task(db, QStringLiteral("RB0I%1").arg(day + 1), "P-BETA", "stored",
             {{"repeat_super_uid", "RB0"}, {"repeat_dt", stamp(day, 8, 0)}, {"review_dt", stamp(day, 8, 0)}});
    task(db, "RBLOCK", "P-BETA", "locked", {{"repeat", "d01"}, {"start_dt", stamp(-2, 9, 0)}, {"protectionlevel", 3}});

    const CalendarBarList bars(0, XAClock::now());
    QList<QPair<QDateTime, QDateTime>> spans;
    for (CalendarBarObject *bar : bars.bars())
        spans << qMakePair(bar->start(), bar->end());
    ListQuery list = view("INTERNAL REVIEW NEXT STEPS").noRC().query();
    auto counter = load(db, ViewCase());
    const QList<int> counts = counter->getCountsForWindows(list, spans);
    QCOMPARE(counts.size(), spans.size());
    QStringList failures;
    for (int i = 0; i < spans.size(); ++i) {
        list.startDate = spans.at(i).first;
        list.endDate = spans.at(i).second;
        std::unique_ptr<ActionModel> model(new ActionModel(db, list));
        if (counts.at(i) != topLevelTaskRows(*model))
            failures << QStringLiteral("%1: counts %2, lists %3")
                            .arg(bars.bars().at(i)->action() + " " + bars.bars().at(i)->title())
                            .arg(counts.at(i))
                            .arg(topLevelTaskRows(*model));
        // One button alone counts as in the reading of all.
        if (counter->getCountForModel(list) != counts.at(i))
            failures << QStringLiteral("%1: counted alone %2").arg(i).arg(counter->getCountForModel(list));
    }
    XAClock::setFixedNow(QDateTime());
    TaskFixture::pinClock();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
}

// The date buttons read together (one statement for all spans) where the
// spans meet: tasks dated exactly at each span's first moment, at its last
// minute, at the first moment past it and one second before it, by each
// date and by completion; repeating tasks begun in the hour the clocks skip
// and at midnight. Each button's count is the rows of its list, and each
// span's starting and due counts are those counted one span at a time.
void TestActionModelCounts::dateButtonsAtTheirSpansEdges_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("completion");
    QTest::addColumn<int>("scope");
    QTest::newRow("Wednesday, open, all dates") << QDate(2024, 3, 13) << 1 << 7;
    QTest::newRow("clocks forward, open and completed, all dates") << QDate(2024, 3, 31) << 3 << 7;
    QTest::newRow("clocks back, open, due dates only") << QDate(2024, 10, 27) << 1 << 4;
    QTest::newRow("clocks back, completed, start and review dates") << QDate(2024, 10, 27) << 2 << 3;
}

void TestActionModelCounts::dateButtonsAtTheirSpansEdges()
{
    QFETCH(QDate, today);
    QFETCH(int, completion);
    QFETCH(int, scope);
    XAClock::setFixedNow(QDateTime(today, QTime(10, 0), Qt::LocalTime));
    const CalendarBarList bars(0, XAClock::now());
    QList<QPair<QDateTime, QDateTime>> spans;
    QList<QPair<QDateTime, QDateTime>> halfOpen;
    QList<QDateTime> edges;
    for (CalendarBarObject *bar : bars.bars()) {
        spans << qMakePair(bar->start(), bar->end());
        halfOpen << qMakePair(bar->start(), XADayWindow::endExclusive(bar->end()));
        for (const QDateTime &edge : {bar->start(), bar->start().addSecs(-1), XADayWindow::lastMoment(bar->end()),
                                      XADayWindow::endExclusive(bar->end())}) {
            if (!edges.contains(edge))
                edges << edge;
        }
    }
    const QString far = XAHelper::qDateTimeToSQLDate(QDateTime(today.addDays(400), QTime(9, 0), Qt::LocalTime));
    int n = 0;
    for (const QDateTime &edge : qAsConst(edges)) {
        const QString stamp = XAHelper::qDateTimeToSQLDate(edge);
        for (const char *field : {"review_dt", "start_dt", "end_dt"}) {
            task(db, QStringLiteral("E%1").arg(n++), "P-BETA", "edge", {{field, stamp}});
            task(db, QStringLiteral("E%1").arg(n++), "P-BETA", "edge done", {{field, stamp}, {"completed_dt", stamp}});
        }
        // Completed at the edge, dated far later.
        task(db, QStringLiteral("E%1").arg(n++), "P-BETA", "done at edge", {{"review_dt", far}, {"completed_dt", stamp}});
    }
    const auto stamp = [&](int days, int hour, int minute) {
        return XAHelper::qDateTimeToSQLDate(QDateTime(today.addDays(days), QTime(hour, minute), Qt::LocalTime));
    };
    task(db, "RGAP", "P-BETA", "in the skipped hour", {{"repeat", "d01"}, {"start_dt", stamp(0, 2, 30)}});
    task(db, "RMID", "P-BETA", "at midnight", {{"repeat", "w01:1111111"}, {"start_dt", stamp(-3, 0, 0)}});
    task(db, "RDUE", "P-BETA", "due at a span's end",
         {{"repeat", "d02"}, {"start_dt", stamp(-9, 23, 59)}, {"end_dt", stamp(6, 23, 59)}});

    ListQuery list = view("INTERNAL REVIEW NEXT STEPS").noRC().done(completion).review(scope).query();
    // The dates a list looks at are the counting model's setting, as the buttons' reader makes it.
    auto counter = load(db, ViewCase().review(scope));
    const QList<int> counts = counter->getCountsForWindows(list, spans);
    const QList<int> starting = counter->getItemCountsForTimespans(QStringLiteral("start_dt"), halfOpen);
    const QList<int> due = counter->getItemCountsForTimespans(QStringLiteral("end_dt"), halfOpen);
    QCOMPARE(counts.size(), spans.size());
    QStringList failures;
    for (int i = 0; i < spans.size(); ++i) {
        const QString name = bars.bars().at(i)->action() + QLatin1Char(' ') + bars.bars().at(i)->title();
        list.startDate = spans.at(i).first;
        list.endDate = spans.at(i).second;
        std::unique_ptr<ActionModel> model(new ActionModel(db, list));
        if (counts.at(i) != topLevelTaskRows(*model))
            failures << QStringLiteral("%1: counts %2, lists %3").arg(name).arg(counts.at(i)).arg(topLevelTaskRows(*model));
        const int startingAlone = counter->getItemCountForTimespan("start_dt", halfOpen.at(i).first, halfOpen.at(i).second);
        const int dueAlone = counter->getItemCountForTimespan("end_dt", halfOpen.at(i).first, halfOpen.at(i).second);
        if (starting.at(i) != startingAlone || due.at(i) != dueAlone)
            failures << QStringLiteral("%1: starting %2 (alone %3), due %4 (alone %5)")
                            .arg(name).arg(starting.at(i)).arg(startingAlone).arg(due.at(i)).arg(dueAlone);
    }
    XAClock::setFixedNow(QDateTime());
    TaskFixture::pinClock();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    // Not all empty: the edges are in the buttons' lists.
    QVERIFY(*std::max_element(counts.begin(), counts.end()) > 0);
    QVERIFY(*std::max_element(due.begin(), due.end()) > 0);
}

void TestActionModelCounts::duration_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("till");
    QTest::addColumn<int>("expected");
    // Open and live: B5 30, B6 90, D60 60; D45 is completed, D50 deleted,
    // DN and DE have no duration.
    // Both bounds belong to the range, as the duration buttons meet (1-10, 11-30, ...).
    QTest::newRow("30 to 60: both in") << 30 << 60 << 2;
    QTest::newRow("31 to 60: 30 out") << 31 << 60 << 1;
    QTest::newRow("0 to 30") << 0 << 30 << 1;
    QTest::newRow("29 to 30") << 29 << 30 << 1;
    QTest::newRow("61 to 90") << 61 << 90 << 1;
    QTest::newRow("0 to 1000") << 0 << 1000 << 3;
    QTest::newRow("one minute") << 60 << 60 << 1;
    QTest::newRow("empty range") << 61 << 89 << 0;
}

void TestActionModelCounts::duration()
{
    QFETCH(int, from);
    QFETCH(int, till);
    QFETCH(int, expected);
    task(db, "D60", "P-BETA", "d60", {{"duration", 60}});
    task(db, "D45", "P-BETA", "d45", {{"duration", 45}, {"completed_dt", at(-1, 9, 0)}});
    task(db, "D50", "P-BETA", "d50", {{"duration", 50}, {"deleted_flag", 1}});
    task(db, "DN", "P-BETA", "dn");
    task(db, "DE", "P-BETA", "de", {{"duration", ""}});
    auto model = load(db, ViewCase());
    QCOMPARE(model->getItemCountForDuration(from, till), expected);
}

void TestActionModelCounts::timespan_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("fromDay");
    QTest::addColumn<int>("tillDay");
    QTest::addColumn<int>("expected");
    // Review dates at d+10 09:00: T1 (open), T2 (open), T3 (completed);
    // start at d+11 09:00: T1; due at d+12 09:00: T2.
    QTest::newRow("review, start included") << "review_dt" << 10 << 11 << 2;
    QTest::newRow("review, end excluded") << "review_dt" << 9 << 10 << 0;
    QTest::newRow("start") << "start_dt" << 11 << 12 << 1;
    QTest::newRow("end") << "end_dt" << 12 << 13 << 1;
    QTest::newRow("unknown column") << "name" << 0 << 20 << 0;
}

void TestActionModelCounts::timespan()
{
    QFETCH(QString, field);
    QFETCH(int, fromDay);
    QFETCH(int, tillDay);
    QFETCH(int, expected);
    task(db, "T1", "P-BETA", "t1", {{"review_dt", at(10, 9, 0)}, {"start_dt", at(11, 9, 0)}});
    task(db, "T2", "P-BETA", "t2", {{"review_dt", at(10, 9, 0)}, {"end_dt", at(12, 9, 0)}});
    task(db, "T3", "P-BETA", "t3", {{"review_dt", at(10, 9, 0)}, {"completed_dt", at(0, 9, 0)}});
    auto model = load(db, ViewCase());
    QCOMPARE(model->getItemCountForTimespan(field, local(fromDay, 9, 0), local(tillDay, 9, 0)), expected);
}

QUENMARK_TEST_MAIN(TestActionModelCounts)
#include "tst_actionmodel_counts.moc"

// Repeating tasks in the day lists, as a user meets them: for a table of
// tasks of each kind of rule (daily, every few days, weekly on some days,
// every other week, a day or an nth weekday of a month, a day of a year),
// with and without a start, a due date (the end of the series) and a
// reminder (the review date), every date button's list (each day from
// yesterday to 13 days ahead, the week, the month, the next 14 days and
// Overdue) shows the task exactly once for each occurrence in its window,
// the occurrences being what XAHelper::repeatsInTimespan answers for each
// single day of the window (asked day by day here, not walked), and the
// task itself on a reminder day that holds no occurrence, in every list
// that holds that day. Overdue
// shows the last occurrence before today. Each count of a list (the badge's
// and the date buttons') is its number of rows, and ticking an occurrence
// completes that occurrence, stored on its own day.
//
// Today is Thursday 17 December 2026, 08:00 in Berlin.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"
#include "ui/CalendarBarList.h"
#include "ui/CalendarBarObject.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {

const QDate kToday(2026, 12, 17);
const QString kProject = QStringLiteral("P-DAY");
const QString kTask = QStringLiteral("T-DAY");

// A day relative to today at a time of day (invalid time: no date).
struct At {
    int day = 0;
    QTime time;
    QDateTime local() const
    {
        return time.isValid() ? XAHelper::wallClockDateTime(kToday.addDays(day), time) : QDateTime();
    }
    QString stored() const { return XAHelper::qDateTimeToSQLDate(local()); }
};

At none()
{
    return At{0, QTime()};
}

At at(int day, int hour, int minute)
{
    return At{day, QTime(hour, minute)};
}

struct Case {
    QString rule;
    At start;
    At due;
    At review;
};

// A list window: a date button's span.
struct Window {
    QString name;
    QDateTime from;
    QDateTime till;
};

QList<Window> windows()
{
    QList<Window> out;
    const CalendarBarList bars(0, XAClock::now());
    for (CalendarBarObject *bar : bars.bars())
        out << Window{bar->action() + QLatin1Char(' ') + bar->start().date().toString(Qt::ISODate), bar->start(),
                      bar->end()};
    return out;
}

// The occurrences in a window with a start, day by day: for each day of it,
// what repeatsInTimespan finds in that day's part of the window.
QStringList occurrencesByDays(const Case &c, const Window &w)
{
    QStringList out;
    const QDateTime till = XADayWindow::lastMoment(w.till);
    for (QDate day = w.from.date(); day <= till.date(); day = day.addDays(1)) {
        const QDateTime dayFrom = qMax(w.from, XAHelper::wallClockDateTime(day, QTime(0, 0)));
        const QDateTime dayTill = qMin(till, XAHelper::wallClockDateTime(day, QTime(23, 59, 59, 999)));
        QDateTime next;
        if (XAHelper::repeatsInTimespan(c.start.local(), c.due.local(), c.rule, dayFrom, dayTill, &next)
            && next.date() == day)
            out << XAHelper::qDateTimeToSQLDate(next);
    }
    return out;
}

// Overdue: the last occurrence on a day before today (looked for day by day).
QStringList lastOccurrenceBeforeToday(const Case &c)
{
    for (QDate day = kToday.addDays(-1); day >= kToday.addDays(-1200); day = day.addDays(-1)) {
        QDateTime next;
        if (XAHelper::repeatsInTimespan(c.start.local(), c.due.local(), c.rule,
                                        XAHelper::wallClockDateTime(day, QTime(0, 0)),
                                        XAHelper::wallClockDateTime(day, QTime(23, 59, 59)), &next)
            && next.date() == day)
            return {XAHelper::qDateTimeToSQLDate(next)};
    }
    return {};
}

// The task's rows in a list: "@<occurrence>" for an occurrence, "task" for
// the task itself.
QStringList taskRows(const ActionModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.index(r, 2).data().toString() != kTask)
            continue;
        const QString occurrence = model.index(r, 26).data().toString();
        out << (occurrence.isEmpty() ? QStringLiteral("task") : QLatin1Char('@') + occurrence);
    }
    out.sort();
    return out;
}

int topLevelTaskRows(const ActionModel &model)
{
    int rows = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        rows += model.index(r, 2).data().toString().startsWith(QLatin1String("INTERNAL")) ? 0 : 1;
    return rows;
}

ListQuery listOf(const Window &w)
{
    ListQuery query;
    query.uid = QStringLiteral("INTERNAL REVIEW NEXT STEPS");
    query.startDate = w.from;
    query.endDate = w.till;
    query.showRecentlyCompleted = false;
    return query;
}

} // namespace

class TestRepeatDayLists : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        return query.exec();
    }

    void addTask(const Case &c)
    {
        QVariantMap values{{"uid", kTask}, {"aiprojects_uid", kProject}, {"name", "day"}, {"repeat", c.rule}};
        if (c.start.time.isValid())
            values.insert("start_dt", c.start.stored());
        if (c.due.time.isValid())
            values.insert("end_dt", c.due.stored());
        if (c.review.time.isValid())
            values.insert("review_dt", c.review.stored());
        QVERIFY(TaskFixture::insertRow(db, "aiitems", values));
    }

private slots:
    void initTestCase()
    {
        XAClock::setFixedNow(QDateTime(kToday, QTime(8, 0), Qt::LocalTime));
        db = TestDatabase::openFreshMaster();
        TaskFixture::project(db, kProject, "Day lists");
        // A plain task of the day beside it.
        TaskFixture::task(db, "PLAIN", kProject, "plain", {{"review_dt", at(0, 11, 0).stored()}});
    }
    void cleanupTestCase()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
        XAClock::setFixedNow(QDateTime());
    }
    void init() { QVERIFY(exec("delete from aiitems where uid=? or repeat_super_uid=?", {kTask, kTask})); }

    void eachListShowsEachOccurrenceOnce_data();
    void eachListShowsEachOccurrenceOnce();
    void tickCompletesTheOccurrenceOfItsDay();
};

void TestRepeatDayLists::eachListShowsEachOccurrenceOnce_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("startDay");   // -9999: no start
    QTest::addColumn<int>("startHour");
    QTest::addColumn<int>("dueDay");     // -9999: no due date
    QTest::addColumn<int>("reviewDay");  // -9999: no reminder
    const int no = -9999;
    // The task the day's list showed twice: every Friday, due Friday, a
    // reminder today (Thursday) at 09:52, no start.
    QTest::newRow("Fridays, due Friday, reminder Thursday, no start") << "w01:0000010" << no << 0 << 1 << 0;
    QTest::newRow("Fridays, reminder Friday, no start") << "w01:0000010" << no << 0 << no << 1;
    QTest::newRow("daily from ten days ago") << "d01" << -10 << 7 << no << no;
    QTest::newRow("daily from ten days ago, reminder today") << "d01" << -10 << 7 << no << 0;
    QTest::newRow("daily, no start, reminder today") << "d01" << no << 0 << no << 0;
    QTest::newRow("every third day, ends in five days") << "d03" << -1 << 18 << 5 << no;
    QTest::newRow("daily, ended last week") << "d01" << -40 << 23 << -7 << no;
    QTest::newRow("daily, begins in four days") << "d01" << 4 << 9 << no << 2;
    QTest::newRow("Mondays and Thursdays") << "w01:0100100" << -30 << 9 << 20 << no;
    QTest::newRow("Fridays from a Thursday start") << "w01:0000010" << 0 << 10 << no << no;
    QTest::newRow("every other Sunday") << "w02:1000000" << -11 << 0 << no << 3;
    QTest::newRow("15th of each month, reminder in three days") << "m01:0:14" << -70 << 12 << no << 3;
    QTest::newRow("second Tuesday, no start, due in 60 days") << "m01:2:02" << no << 0 << 60 << no;
    QTest::newRow("31st of each month") << "m01:0:30" << -100 << 23 << no << no;
    QTest::newRow("20 December yearly, from two years ago") << "y01:0:11:19" << -730 << 6 << no << no;
    QTest::newRow("first Monday of January, no start, reminder") << "y01:1:00:01" << no << 0 << no << 4;
    QTest::newRow("yearly, from two years ago, reminder yesterday") << "y01:0:11:16" << -731 << 8 << no << -1;
}

void TestRepeatDayLists::eachListShowsEachOccurrenceOnce()
{
    QFETCH(QString, rule);
    QFETCH(int, startDay);
    QFETCH(int, startHour);
    QFETCH(int, dueDay);
    QFETCH(int, reviewDay);
    const int no = -9999;
    Case c{rule, startDay == no ? none() : at(startDay, startHour, 30), dueDay == no ? none() : at(dueDay, 17, 0),
           reviewDay == no ? none() : at(reviewDay, 9, 52)};
    addTask(c);

    std::unique_ptr<ActionModel> counter(new ActionModel(db, ListQuery()));
    QStringList faults;
    QList<QPair<QDateTime, QDateTime>> spans;
    for (const Window &w : windows())
        spans << qMakePair(w.from, w.till);
    const QList<int> buttonCounts = counter->getCountsForWindows(listOf(windows().first()), spans);
    int position = 0;
    for (const Window &w : windows()) {
        const bool overdue = ActionModel::isOpenStart(w.from);
        QStringList expected;
        for (const QString &occurrence : overdue ? lastOccurrenceBeforeToday(c) : occurrencesByDays(c, w))
            expected << QLatin1Char('@') + occurrence;
        // The task itself on a reminder day that holds no occurrence, in
        // every window that holds that day, as the day's own list has it.
        const QDateTime review = c.review.local();
        const Window reviewDay{QString(), XADayWindow::dayStart(review.date()), XADayWindow::dayEnd(review.date())};
        if (review.isValid() && !(review < w.from) && !(XADayWindow::lastMoment(w.till) < review)
            && occurrencesByDays(c, reviewDay).isEmpty())
            expected << QStringLiteral("task");
        expected.sort();
        ActionModel list(db, listOf(w));
        const QStringList rows = taskRows(list);
        if (rows != expected)
            faults << QStringLiteral("%1: rows %2, want %3").arg(w.name, rows.join(' '), expected.join(' '));
        const int count = list.getCountForModel(listOf(w));
        if (count != topLevelTaskRows(list))
            faults << QStringLiteral("%1: counts %2, lists %3").arg(w.name).arg(count).arg(topLevelTaskRows(list));
        if (buttonCounts.value(position) != topLevelTaskRows(list))
            faults << QStringLiteral("%1: its button counts %2, lists %3")
                          .arg(w.name)
                          .arg(buttonCounts.value(position))
                          .arg(topLevelTaskRows(list));
        ++position;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// Ticking an occurrence, as the work area does (its row stored as a task of
// its own, which is completed), completes that occurrence: the stored task
// carries the occurrence and its day, the list of that day no longer shows
// it, the next day's list still shows its own, and Overdue shows the missed
// occurrence of yesterday until it is ticked in turn.
void TestRepeatDayLists::tickCompletesTheOccurrenceOfItsDay()
{
    // Every Friday, due Friday (tomorrow), a reminder today, no start: today's
    // list shows the task once (the reminder), tomorrow's the Friday.
    addTask({"w01:0000010", none(), at(1, 17, 0), at(0, 9, 52)});
    const QList<Window> all = windows();
    const auto day = [&](int offset) {
        for (const Window &w : all)
            if (w.name == QStringLiteral("DAY ") + kToday.addDays(offset).toString(Qt::ISODate))
                return w;
        return Window();
    };
    {
        ActionModel today(db, listOf(day(0)));
        QCOMPARE(taskRows(today), QStringList{"task"});
        ActionModel friday(db, listOf(day(1)));
        QCOMPARE(taskRows(friday), QStringList{"@" + at(1, 0, 0).stored()});
        int row = -1;
        for (int r = 0; r < friday.rowCount() && row < 0; ++r)
            row = friday.index(r, 2).data().toString() == kTask ? r : -1;
        QVERIFY(friday.createRepeatPatternInstance(friday.index(row, 0)));
        const QString instance = friday.index(row, 2).data().toString();
        QVERIFY(instance != kTask);
        QVERIFY(TaskCommands(&friday).complete(instance).changed());
        QSqlQuery stored(db);
        QVERIFY(stored.exec("select repeat_dt, review_dt, completed_dt from aiitems where repeat_super_uid='" + kTask + "'"));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), at(1, 0, 0).stored());
        QCOMPARE(XAHelper::sqlDateToQDateTime(stored.value(1).toString()).date(), kToday.addDays(1));
        QVERIFY(!stored.value(2).toString().isEmpty());
        QVERIFY(!stored.next());
    }
    ActionModel fridayAgain(db, listOf(day(1)));
    QCOMPARE(taskRows(fridayAgain), QStringList());
    ActionModel todayAgain(db, listOf(day(0)));
    QCOMPARE(taskRows(todayAgain), QStringList{"task"});

    // A daily task begun a week ago and never done: Overdue shows yesterday
    // once; ticked there, nothing of it is overdue and today's list still
    // shows today.
    init();
    addTask({"d01", at(-7, 6, 15), none(), none()});
    Window overdue;
    for (const Window &w : all)
        if (ActionModel::isOpenStart(w.from))
            overdue = w;
    ActionModel late(db, listOf(overdue));
    QCOMPARE(taskRows(late), QStringList{"@" + at(-1, 6, 15).stored()});
    int row = -1;
    for (int r = 0; r < late.rowCount() && row < 0; ++r)
        row = late.index(r, 2).data().toString() == kTask ? r : -1;
    QVERIFY(late.createRepeatPatternInstance(late.index(row, 0)));
    QVERIFY(TaskCommands(&late).complete(late.index(row, 2).data().toString()).changed());
    ActionModel lateAgain(db, listOf(overdue));
    QCOMPARE(taskRows(lateAgain), QStringList());
    ActionModel today(db, listOf(day(0)));
    QCOMPARE(taskRows(today), QStringList{"@" + at(0, 6, 15).stored()});
}

QUENMARK_TEST_MAIN(TestRepeatDayLists)
#include "tst_repeatdaylists.moc"

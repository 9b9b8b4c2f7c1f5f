// Repeating tasks over many occurrences, as a user meets them: a table of
// rules (every N days, weekdays every N weeks, a day or an nth weekday of
// every N months, a day of a year) started on awkward days (month ends, the
// last day of a year, 28 and 29 February, the days the clocks change in
// Berlin and New York) at awkward times (00:00, 02:30, 23:30, no start).
// For each, the occurrences a review list shows, and the next open one after
// each occurrence is stored and completed (and after a completion is taken
// back), are compared with dates worked out here from the rule's meaning,
// day by day, without the program's own date helpers. The suite runs this
// program in Europe/Berlin and again in America/New_York.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"

#include <QHash>
#include <QSqlQuery>
#include <QTimeZone>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

const QString kProject = QStringLiteral("P-WALK");
const QString kTask = QStringLiteral("T-WALK");

// A rule, once as the stored text and once as its meaning.
struct Rule
{
    QString text;
    char kind = 'd';
    int interval = 1;
    QList<int> weekdays; // weekly: Qt::DayOfWeek values
    int ordinal = 0;     // monthly, yearly: 0 a day of the month, 1..5 the nth weekday
    int day = 0;         // 1..31
    int weekday = 0;     // Qt::DayOfWeek
    int month = 0;       // yearly: 1..12
};

Rule daily(const QString &text, int n)
{
    Rule r;
    r.text = text;
    r.kind = 'd';
    r.interval = n;
    return r;
}

Rule weekly(const QString &text, int n, const QList<int> &days)
{
    Rule r;
    r.text = text;
    r.kind = 'w';
    r.interval = n;
    r.weekdays = days;
    return r;
}

Rule monthly(const QString &text, int n, int ordinal, int dayOrWeekday)
{
    Rule r;
    r.text = text;
    r.kind = 'm';
    r.interval = n;
    r.ordinal = ordinal;
    (ordinal == 0 ? r.day : r.weekday) = dayOrWeekday;
    return r;
}

Rule yearly(const QString &text, int n, int month, int ordinal, int dayOrWeekday)
{
    Rule r = monthly(text, n, ordinal, dayOrWeekday);
    r.kind = 'y';
    r.month = month;
    return r;
}

QList<Rule> rules()
{
    return {daily("d01", 1),
            daily("d03", 3),
            daily("d10", 10),
            weekly("w01:0100000", 1, {Qt::Monday}),
            weekly("w01:1000001", 1, {Qt::Sunday, Qt::Saturday}),
            weekly("w02:0101010", 2, {Qt::Monday, Qt::Wednesday, Qt::Friday}),
            weekly("w03:0000100", 3, {Qt::Thursday}),
            monthly("m01:0:28", 1, 0, 29),
            monthly("m01:0:29", 1, 0, 30),
            monthly("m01:0:30", 1, 0, 31),
            monthly("m02:0:30", 2, 0, 31),
            monthly("m01:0:00", 1, 0, 1),
            monthly("m01:1:00", 1, 1, Qt::Sunday),
            monthly("m01:5:05", 1, 5, Qt::Friday),
            monthly("m03:2:02", 3, 2, Qt::Tuesday),
            monthly("m01:4:06", 1, 4, Qt::Saturday),
            yearly("y01:0:01:28", 1, 2, 0, 29),
            yearly("y02:0:01:28", 2, 2, 0, 29),
            yearly("y01:0:11:30", 1, 12, 0, 31),
            yearly("y01:1:10:04", 1, 11, 1, Qt::Thursday),
            yearly("y01:5:02:00", 1, 3, 5, Qt::Sunday)};
}

QList<QDate> startDays()
{
    return {QDate(2024, 1, 31), QDate(2024, 4, 30), QDate(2023, 12, 31), QDate(2023, 2, 28), QDate(2024, 2, 29),
            // Berlin: the clocks go forward on 31 March, back on 27 October.
            QDate(2024, 3, 30), QDate(2024, 3, 31), QDate(2024, 10, 26), QDate(2024, 10, 27),
            // New York: forward on 10 March, back on 3 November.
            QDate(2024, 3, 9), QDate(2024, 3, 10), QDate(2024, 11, 2), QDate(2024, 11, 3)};
}

int weekdayFlag(const QList<int> &days, int dayOfWeek)
{
    return days.contains(dayOfWeek) ? 1 : 0;
}

// Whether a day is an occurrence of the rule started on start: worked out
// from the day's own fields. A task's own start day is always one; without
// a start (counted from today) today is one only when the rule names it.
bool isOccurrence(const Rule &rule, const QDate &start, const QDate &day, bool started = true)
{
    if (day < start)
        return false;
    if (day == start && started)
        return true; // the task's own first day
    const auto matchesDay = [&]() {
        if (rule.ordinal == 0)
            return day.day() == rule.day;
        return day.dayOfWeek() == rule.weekday && (day.day() - 1) / 7 + 1 == rule.ordinal;
    };
    switch (rule.kind) {
    case 'd':
        return start.daysTo(day) % rule.interval == 0;
    case 'w': {
        if (!weekdayFlag(rule.weekdays, day.dayOfWeek()))
            return false;
        // Weeks run from Sunday; count the Sundays passed since start's week.
        const QDate startSunday = start.addDays(-(start.dayOfWeek() % 7));
        const QDate daySunday = day.addDays(-(day.dayOfWeek() % 7));
        return (startSunday.daysTo(daySunday) / 7) % rule.interval == 0;
    }
    case 'm': {
        const int months = (day.year() - start.year()) * 12 + day.month() - start.month();
        return months % rule.interval == 0 && matchesDay();
    }
    case 'y':
        return (day.year() - start.year()) % rule.interval == 0 && day.month() == rule.month && matchesDay();
    }
    return false;
}

// The first `count` occurrence days from start on.
QList<QDate> occurrenceDays(const Rule &rule, const QDate &start, int count, bool started = true)
{
    QList<QDate> days;
    for (QDate day = start; days.size() < count && day.year() < 2200; day = day.addDays(1)) {
        if (isOccurrence(rule, start, day, started))
            days << day;
    }
    return days;
}

QDateTime localOf(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toLocalTime();
}

// The instant a local wall clock shows day and time: the earliest one (a
// time the clocks show twice), or for a time the clocks skip the instant as
// many minutes after the skip as the time lies after its start (02:30 on a
// night that jumps from 02:00 to 03:00 is 03:30). Found by trying every
// offset from -14 to +14 hours in quarter hours.
qint64 instantOf(const QDate &day, const QTime &time)
{
    static QHash<QString, qint64> known;
    const QString key = day.toString(Qt::ISODate) + time.toString();
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return it.value();
    const qint64 naive = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
    qint64 best = 0;
    bool found = false;
    for (int quarter = -56; quarter <= 56; ++quarter) {
        const qint64 candidate = naive - qint64(quarter) * 15 * 60 * 1000;
        const QDateTime shown = localOf(candidate);
        if (shown.date() == day && shown.time() == time && (!found || candidate < best)) {
            best = candidate;
            found = true;
        }
    }
    if (!found) {
        // Skipped: the offset the day started with.
        const qint64 dayStart = instantOf(day, QTime(0, 0));
        best = naive - localOf(dayStart).offsetFromUtc() * 1000LL;
    }
    known.insert(key, best);
    return best;
}

QString shown(qint64 msecs)
{
    return localOf(msecs).toString(QStringLiteral("yyyy-MM-dd HH:mm t"));
}

QString storedText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QStringLiteral(" +0000");
}

qint64 instantOfText(const QString &stored)
{
    QDateTime utc = QDateTime::fromString(stored.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    utc.setTimeSpec(Qt::UTC);
    return utc.isValid() ? utc.toMSecsSinceEpoch() : -1;
}

bool exec(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << "statement failed" << sql;
        return false;
    }
    return true;
}

ListQuery nextSteps(const QDate &from, const QDate &till)
{
    ListQuery query;
    query.uid = QStringLiteral("INTERNAL REVIEW NEXT STEPS");
    query.startDate = QDateTime(from, QTime(0, 0), Qt::LocalTime);
    query.endDate = QDateTime(till, QTime(23, 59), Qt::LocalTime);
    query.scopeProjectUID = kProject;
    query.reviewScope = 1;
    query.sortOrder = 4;
    return query;
}

// An occurrence row of the task: a generated one (the task's uid) or a
// stored instance of it.
struct OccurrenceRow
{
    qint64 when = -1;
    int row = -1;
    bool stored = false;
};

QList<OccurrenceRow> occurrenceRows(const ActionModel &model)
{
    QList<OccurrenceRow> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QString uid = model.index(r, 2).data().toString();
        const QString repeatSuper = model.index(r, 25).data().toString();
        const QString occurrence = model.index(r, 26).data().toString();
        if (occurrence.isEmpty())
            continue;
        if ((uid == kTask && repeatSuper.isEmpty()) || repeatSuper == kTask)
            rows << OccurrenceRow{instantOfText(occurrence), r, repeatSuper == kTask};
    }
    std::sort(rows.begin(), rows.end(),
              [](const OccurrenceRow &a, const OccurrenceRow &b) { return a.when < b.when; });
    return rows;
}

} // namespace

class TestRepeatWalks : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

    void addTask(const QVariantMap &columns)
    {
        QVariantMap values{{"uid", kTask}, {"aiprojects_uid", kProject}, {"name", "walk"}};
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
            values.insert(it.key(), it.value());
        QVERIFY(TaskFixture::insertRow(db, "aiitems", values));
    }

    void clearTasks() { QVERIFY(exec(db, "delete from aiitems where aiprojects_uid=?", {kProject})); }

private slots:
    void initTestCase()
    {
        qInfo() << "zone" << QTimeZone::systemTimeZoneId();
        TaskFixture::pinClock();
        db = TestDatabase::openFreshMaster();
        TaskFixture::project(db, kProject, "Walks");
    }
    void cleanupTestCase()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void listShowsEveryOccurrence();
    void completingMovesToTheNextOccurrence();
    void overdueTaskShowsOneOccurrence();
    void oddRulesAreHarmless();
};

// Every rule, start day and time: a review list from the start day to the
// 24th occurrence shows exactly the 24 occurrences, each at the task's time
// of day on its day.
void TestRepeatWalks::listShowsEveryOccurrence()
{
    QStringList faults;
    int cases = 0;
    const QList<QTime> times = {QTime(0, 0), QTime(2, 30), QTime(23, 30), QTime()};
    for (const Rule &rule : rules()) {
        for (const QDate &startDay : startDays()) {
            for (const QTime &time : times) {
                // Without a start the task starts today at 00:00.
                const QDate first = time.isValid() ? startDay : XAClock::today();
                if (!time.isValid() && startDay != startDays().first())
                    continue;
                clearTasks();
                QVariantMap columns{{"repeat", rule.text}};
                qint64 startInstant = instantOf(first, QTime(0, 0));
                if (time.isValid()) {
                    startInstant = instantOf(first, time);
                    columns.insert("start_dt", storedText(startInstant));
                } else {
                    // Lists take in a task without a start by its review date.
                    columns.insert("review_dt", storedText(instantOf(first, QTime(9, 0))));
                }
                addTask(columns);
                // The time of day the task shows on its first day.
                const QTime shownTime = localOf(startInstant).time();
                const QList<QDate> days = occurrenceDays(rule, first, 24, time.isValid());
                ActionModel model(db, nextSteps(first, days.last()));
                const QList<OccurrenceRow> rows = occurrenceRows(model);
                ++cases;
                const QString label = QStringLiteral("%1 from %2 %3")
                                          .arg(rule.text, first.toString(Qt::ISODate),
                                               time.isValid() ? time.toString("HH:mm") : QStringLiteral("no start"));
                if (rows.size() != days.size())
                    faults << QStringLiteral("%1: %2 occurrences, want %3").arg(label).arg(rows.size()).arg(days.size());
                for (int i = 0; i < qMin(rows.size(), days.size()); ++i) {
                    const qint64 want = instantOf(days.at(i), shownTime);
                    if (rows.at(i).when != want) {
                        faults << QStringLiteral("%1: #%2 at %3, want %4")
                                      .arg(label)
                                      .arg(i)
                                      .arg(shown(rows.at(i).when), shown(want));
                        break;
                    }
                }
            }
        }
    }
    qInfo() << cases << "cases";
    QVERIFY2(faults.isEmpty(), qPrintable(QStringList(faults.mid(0, 30)).join('\n')));
}

// Each occurrence in turn is stored and completed as the work area does
// (the generated row stored first, then completed): the list's first open
// occurrence is then the next one. Every fifth completion is taken back
// first (the occurrence is open again, once) and done again.
void TestRepeatWalks::completingMovesToTheNextOccurrence()
{
    QStringList faults;
    const QList<QTime> times = {QTime(2, 30), QTime(23, 30)};
    const QList<QDate> starts = {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 9), QDate(2024, 3, 30),
                                 QDate(2024, 10, 26), QDate(2024, 11, 2)};
    for (const Rule &rule : rules()) {
        const int count = rule.kind == 'd' || rule.kind == 'w' ? 40 : 14;
        for (const QDate &first : starts) {
            for (const QTime &time : times) {
                clearTasks();
                const qint64 startInstant = instantOf(first, time);
                addTask({{"repeat", rule.text}, {"start_dt", storedText(startInstant)}});
                const QTime shownTime = localOf(startInstant).time();
                const QList<QDate> days = occurrenceDays(rule, first, count);
                const ListQuery query = nextSteps(first, days.last());
                const QString label =
                    QStringLiteral("%1 from %2 %3").arg(rule.text, first.toString(Qt::ISODate), time.toString("HH:mm"));
                bool broken = false;
                for (int i = 0; i < days.size() && !broken; ++i) {
                    const qint64 want = instantOf(days.at(i), shownTime);
                    ActionModel model(db, query);
                    QList<OccurrenceRow> rows = occurrenceRows(model);
                    if (rows.size() != days.size() - i || rows.first().when != want) {
                        faults << QStringLiteral("%1: after %2 completions %3 open, first %4; want %5 open, first %6")
                                      .arg(label)
                                      .arg(i)
                                      .arg(rows.size())
                                      .arg(rows.isEmpty() ? QString("-") : shown(rows.first().when))
                                      .arg(days.size() - i)
                                      .arg(shown(want));
                        break;
                    }
                    QModelIndex row = model.index(rows.first().row, 0);
                    if (!rows.first().stored && !model.createRepeatPatternInstance(row)) {
                        faults << label + QStringLiteral(": occurrence %1 not stored").arg(i);
                        break;
                    }
                    const QString instance = model.index(row.row(), 2).data().toString();
                    TaskCommandResult done = TaskCommands(&model).complete(instance);
                    if (!done.changed()) {
                        faults << label + QStringLiteral(": occurrence %1 not completed").arg(i);
                        break;
                    }
                    if (i % 5 != 4)
                        continue;
                    // Taken back: the same occurrence is the first open one,
                    // as a stored row, and no other appears.
                    TaskCommands(&model).uncomplete(instance);
                    ActionModel again(db, query);
                    rows = occurrenceRows(again);
                    if (rows.size() != days.size() - i || rows.first().when != want || !rows.first().stored) {
                        faults << label + QStringLiteral(": occurrence %1 not back after undo").arg(i);
                        broken = true;
                    }
                    TaskCommands(&again).complete(instance);
                }
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringList(faults.mid(0, 30)).join('\n')));
}

// A daily task started 400 days ago and never done: the dashboard's overdue
// panel shows it once, on yesterday (its last missed day; the days before
// count as passed by it), and a completion there leaves nothing of it
// overdue; today's panel shows it once, today.
void TestRepeatWalks::overdueTaskShowsOneOccurrence()
{
    clearTasks();
    const QDate today = XAClock::today();
    const QTime time(7, 45);
    addTask({{"repeat", "d01"}, {"start_dt", storedText(instantOf(today.addDays(-400), time))}});
    ListQuery overdue;
    overdue.uid = QStringLiteral("INTERNAL REVIEW OVERDUE");
    overdue.loadFlag = ActionModel::LoadByDashboardPanel;
    overdue.scopeProjectUID = kProject;
    overdue.rowLimit = 6;
    {
        ActionModel model(db, overdue);
        const QList<OccurrenceRow> rows = occurrenceRows(model);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(shown(rows.first().when), shown(instantOf(today.addDays(-1), time)));
        const QModelIndex row = model.index(rows.first().row, 0);
        QVERIFY(model.createRepeatPatternInstance(row));
        QVERIFY(TaskCommands(&model).complete(model.index(row.row(), 2).data().toString()).changed());
    }
    ActionModel done(db, overdue);
    QCOMPARE(occurrenceRows(done).size(), 0);
    ListQuery todayPanel = overdue;
    todayPanel.uid = QStringLiteral("INTERNAL REVIEW TODAY");
    ActionModel model(db, todayPanel);
    const QList<OccurrenceRow> rows = occurrenceRows(model);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(shown(rows.first().when), shown(instantOf(today, time)));
}

// Rule texts the program never writes (a sync partner's, a damaged file's)
// load in every list that walks rules, and read as text, without harm.
void TestRepeatWalks::oddRulesAreHarmless()
{
    const QStringList odd = {"", "d", "x", "d0", "d00", "d-1", "d+1", "d 1", "d99", "d1x", "w01", "w01:",
                             "w01:abcdefg", "w01:0000000", "w01:2222222", "w99:1111111", "w01:01111111",
                             "m01:9:99", "m01:0:99", "m01:0:-1", "m01:5:9", "m99:5:06", "m00:0:00", "m01",
                             "y01:0:99:99", "y01:0:12:00", "y01:0:01:30", "y99:5:11:06", "y01:1:-1:00",
                             QString(5000, QLatin1Char('d')), QStringLiteral("d01") + QString(3000, QLatin1Char('9')),
                             QStringLiteral("\u00e401:0:01")};
    const QDate today = XAClock::today();
    for (const QString &text : odd) {
        clearTasks();
        addTask({{"repeat", text}, {"start_dt", storedText(instantOf(today.addDays(-30), QTime(9, 0)))},
                 {"review_dt", storedText(instantOf(today, QTime(9, 0)))}});
        XAHelper::readableStringFromRepeatString(text);
        XAHelper::isValidRepeatString(text);
        ActionModel wide(db, nextSteps(today.addDays(-400), QDate(9999, 12, 31)));
        QVERIFY2(occurrenceRows(wide).size() <= 500, qPrintable(text));
        for (const char *panel : {"INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW TODAY", "INTERNAL REVIEW THIS WEEK"}) {
            ListQuery query;
            query.uid = QLatin1String(panel);
            query.loadFlag = ActionModel::LoadByDashboardPanel;
            query.scopeProjectUID = kProject;
            query.rowLimit = 6;
            ActionModel model(db, query);
            QVERIFY2(occurrenceRows(model).size() <= 1, qPrintable(text + " " + panel));
        }
    }
}

QUENMARK_TEST_MAIN(TestRepeatWalks)
#include "tst_repeatwalks.moc"

// Repeat rules: the occurrence search in a window and the readable text.
#include "TestEnvironment.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"

#include <QScopeGuard>

namespace {
// Reads the tables' date texts as local time in the zone set at the moment of the call, so a test
// that changes the zone must do so first. Empty text gives an invalid date-time, which the search
// takes as "not given".
QDateTime dt(const QString &text)
{
    if (text.isEmpty())
        return QDateTime();
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}
} // namespace

// Checks XAHelper's repeat rules from tables: a row holds dates as text, the test turns them into
// local date-times with dt(), asks repeatsInTimespan for an occurrence in a window, and compares
// both the answer and the date-time found. Further tests cover the wording of rules and the names
// of days and months. Tests without a start date pin the clock through XAClock, and the daylight
// saving test switches the process's time zone. Both settings are shared by all the tests, so they
// are put back at the end of each test that changes them.
class TestRepeatRules : public QObject
{
    Q_OBJECT
private slots:
    void occurrences_data();
    void occurrences();
    void openWindowNeedsNoSearch();
    void invalidStartMeansStartOfToday();
    void withoutStartTodayOnlyWhenNamed_data();
    void withoutStartTodayOnlyWhenNamed();
    void daylightSaving_data();
    void daylightSaving();
    void readableText_data();
    void readableText();
    void words();
};

// start, end, repeat, from, till, strict -> found, next (date-times as
// "yyyy-MM-dd HH:mm", local time; empty = invalid).
void TestRepeatRules::occurrences_data()
{
    // A rule is a letter for the unit, a two-digit interval and, after colons, the details. Weekly
    // rules hold seven flags, Sunday first. Monthly rules hold a week number and a day: with week
    // 0 the day is the day of the month counted from 0 (14 is the 15th), otherwise it is a weekday
    // with Sunday as 0. Yearly rules put the month, counted from 0, between the two: "y01:1:08:01"
    // is the first Monday of September.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("till");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("next");

    // The window of a single day, 5 March 2024, to the minute; the daily rows share it.
    const QString w0 = "2024-03-05 00:00", w1 = "2024-03-05 23:59";
    // Five rules that name no usable interval or unit. They must give "not found" and no date,
    // although the start lies before the window.
    QTest::newRow("empty rule") << "2024-03-01 10:00" << "" << "" << w0 << w1 << false << false << "";
    QTest::newRow("d0") << "2024-03-01 10:00" << "" << "d0" << w0 << w1 << false << false << "";
    QTest::newRow("d00") << "2024-03-01 10:00" << "" << "d00" << w0 << w1 << false << false << "";
    QTest::newRow("other letter") << "2024-03-01 10:00" << "" << "x01" << w0 << w1 << false << false << "";
    QTest::newRow("no interval") << "2024-03-01 10:00" << "" << "dxx" << w0 << w1 << false << false << "";

    QTest::newRow("daily in window") << "2024-03-01 10:00" << "" << "d01" << w0 << w1 << false << true << "2024-03-05 10:00";
    // Strict leaves out the day of the lower limit. The rule does fall on 5 March at 10:00, but
    // that is the window's first day; the next row extends the window by a day and gets 6 March.
    QTest::newRow("daily strict") << "2024-03-01 10:00" << "" << "d01" << w0 << w1 << true << false << "";
    QTest::newRow("daily strict, next day") << "2024-03-01 10:00" << "" << "d01" << w0 << "2024-03-06 23:59" << true << true << "2024-03-06 10:00";
    // Counted from 1 January the occurrences are the 1st, 4th and 7th. A window over the 5th and
    // 6th lies between two of them; one more day reaches the 7th.
    QTest::newRow("every third day misses") << "2024-01-01 08:00" << "" << "d03" << "2024-01-05 00:00" << "2024-01-06 23:59" << false << false << "";
    QTest::newRow("every third day hits") << "2024-01-01 08:00" << "" << "d03" << "2024-01-05 00:00" << "2024-01-07 23:59" << false << true << "2024-01-07 08:00";
    // Started 600 days before the window: found (the search jumps to the window).
    QTest::newRow("daily started 600 days ago") << "2022-07-14 10:00" << "" << "d01" << w0 << "2024-03-06 00:00" << false << true << "2024-03-05 10:00";
    // 4 March 2024 is 14609 days after the start, exactly 2087 steps of seven days, so the phase
    // of the series must survive the jump over forty years.
    QTest::newRow("daily started 40 years ago") << "1984-03-05 07:15" << "" << "d07" << "2024-03-01 00:00" << "2024-03-10 00:00" << false << true << "2024-03-04 07:15";
    // Without an upper limit the end of the series closes the window: it ends on 3 March, before
    // the window begins on the 5th.
    QTest::newRow("window after the end") << "2024-03-01 10:00" << "2024-03-03 12:00" << "d01" << w0 << "" << false << false << "";
    QTest::newRow("window before the end") << "2024-03-01 10:00" << "2024-03-03 12:00" << "d01" << "2024-03-02 00:00" << "" << false << true << "2024-03-02 10:00";
    // With both an end and an upper limit the earlier one counts. The window closes at 09:00, an
    // hour before that day's occurrence.
    QTest::newRow("till before end") << "2024-03-01 10:00" << "2024-12-31 00:00" << "d01" << "2024-03-04 00:00" << "2024-03-04 09:00" << false << false << "";

    // Weekly on Mondays, start on Wednesday 2024-03-06 09:00.
    QTest::newRow("weekly Monday") << "2024-03-06 09:00" << "" << "w01:0100000" << "2024-03-11 00:00" << "2024-03-11 23:59" << false << true << "2024-03-11 09:00";
    // The start is a Wednesday and the rule names Monday, yet the start itself counts as an
    // occurrence.
    QTest::newRow("weekly from start day") << "2024-03-06 09:00" << "" << "w01:0100000" << "2024-03-06 00:00" << "2024-03-06 23:59" << false << true << "2024-03-06 09:00";
    QTest::newRow("weekly, end only") << "2024-03-06 09:00" << "2024-12-31 00:00" << "w01:0100000" << "2024-03-11 00:00" << "" << false << true << "2024-03-11 09:00";
    // A window holding only a Sunday has no Monday in it.
    QTest::newRow("weekly Monday, Sunday window") << "2024-03-04 09:00" << "" << "w01:0100000" << "2024-03-10 00:00" << "2024-03-10 23:59" << false << false << "";
    // Strict also holds for the week scan: the Monday of the lower limit does not count.
    QTest::newRow("weekly strict") << "2024-03-04 09:00" << "" << "w01:0100000" << "2024-03-11 00:00" << "2024-03-18 23:59" << true << true << "2024-03-18 09:00";
    // From Monday 4 March the rule covers that week's Monday and Thursday, skips the week of the
    // 11th and goes on with the 18th. The window from the 8th to the 17th falls into the gap; the
    // next row reaches the 18th.
    QTest::newRow("two-weekly misses") << "2024-03-04 09:00" << "" << "w02:0100100" << "2024-03-08 00:00" << "2024-03-17 23:59" << false << false << "";
    QTest::newRow("two-weekly hits") << "2024-03-04 09:00" << "" << "w02:0100100" << "2024-03-08 00:00" << "2024-03-21 23:59" << false << true << "2024-03-18 09:00";
    // The first flag is Sunday: 10 March 2024 is one.
    QTest::newRow("weekly Sunday flag") << "2024-03-06 09:00" << "" << "w01:1000000" << "2024-03-09 00:00" << "2024-03-12 23:59" << false << true << "2024-03-10 09:00";
    QTest::newRow("weekly years ago") << "2001-01-03 18:30" << "" << "w01:0000010" << "2024-03-04 00:00" << "2024-03-10 23:59" << false << true << "2024-03-08 18:30";
    // Two flags in place of seven make the rule invalid. The window is the start day itself, so
    // not even the start counts then, unlike in the row "weekly from start day".
    QTest::newRow("weekly wrong length") << "2024-03-06 09:00" << "" << "w01:01" << "2024-03-06 00:00" << "2024-03-06 23:59" << false << false << "";

    // The Tuesdays of February 2024 begin with the 6th, so the second is the 13th. The time of day
    // comes from the start.
    QTest::newRow("second Tuesday") << "2024-01-10 08:00" << "" << "m01:2:02" << "2024-02-01 00:00" << "2024-02-29 23:59" << false << true << "2024-02-13 08:00";
    QTest::newRow("first Sunday") << "2024-01-01 07:00" << "" << "m01:1:00" << "2024-03-01 00:00" << "2024-03-31 23:59" << false << true << "2024-03-03 07:00";
    QTest::newRow("15th every month") << "2024-01-15 12:00" << "" << "m01:0:14" << "2024-04-01 00:00" << "2024-04-30 23:59" << false << true << "2024-04-15 12:00";
    // Counted from January, the months are January, April, July and so on; February and March in
    // the window are passed over.
    QTest::newRow("every third month") << "2024-01-15 12:00" << "" << "m03:0:14" << "2024-02-01 00:00" << "2024-04-30 23:59" << false << true << "2024-04-15 12:00";
    // The 31st is no day of February: no occurrence there, the next is 31 March.
    QTest::newRow("31st, short month") << "2024-01-31 09:00" << "" << "m01:0:30" << "2024-02-01 00:00" << "2024-02-29 23:59" << false << false << "";
    // February is skipped, not replaced by its last day, and the search goes on to the next month
    // that has a 31st.
    QTest::newRow("31st, next long month") << "2024-01-31 09:00" << "" << "m01:0:30" << "2024-02-01 00:00" << "2024-03-31 23:59" << false << true << "2024-03-31 09:00";
    // February and March 2024 have no fifth Monday.
    QTest::newRow("fifth Monday missing") << "2024-01-01 09:00" << "" << "m01:5:01" << "2024-02-01 00:00" << "2024-03-10 23:59" << false << false << "";
    // The Mondays of April 2024 are the 1st, 8th, 15th, 22nd and 29th, so the search has to pass
    // two months without a fifth one.
    QTest::newRow("fifth Monday") << "2024-01-01 09:00" << "" << "m01:5:01" << "2024-02-01 00:00" << "2024-04-30 23:59" << false << true << "2024-04-29 09:00";
    QTest::newRow("monthly decades ago") << "1970-01-15 08:00" << "" << "m01:0:14" << "2024-06-01 00:00" << "2024-06-30 23:59" << false << true << "2024-06-15 08:00";
    // The weekday lacks its second digit. The window contains the start, and the answer is still
    // no: the length is checked strictly.
    QTest::newRow("monthly wrong length") << "2024-01-10 08:00" << "" << "m01:2:2" << "2024-01-10 00:00" << "2024-02-29 23:59" << false << false << "";

    // Month 01 is February and day 28 the 29th. 2023 has no such day, and the rule does not fall
    // back to 28 February or 1 March; with 2024 in the window it is found there.
    QTest::newRow("29 February, no leap year") << "2021-01-01 09:00" << "" << "y01:0:01:28" << "2023-01-01 00:00" << "2023-12-31 23:59" << false << false << "";
    QTest::newRow("29 February, leap year") << "2021-01-01 09:00" << "" << "y01:0:01:28" << "2023-01-01 00:00" << "2024-12-31 23:59" << false << true << "2024-02-29 09:00";
    // Years are counted from the start: 2024 and 2026 belong to the series, 2025 does not.
    QTest::newRow("every second year, off year") << "2024-01-01 00:00" << "" << "y02:0:00:00" << "2025-01-01 00:00" << "2025-01-01 23:59" << false << false << "";
    QTest::newRow("every second year") << "2024-01-01 00:00" << "" << "y02:0:00:00" << "2025-06-01 00:00" << "2026-06-01 00:00" << false << true << "2026-01-01 00:00";
    QTest::newRow("first Monday of September") << "2024-01-01 10:00" << "" << "y01:1:08:01" << "2025-01-01 00:00" << "2025-12-31 23:59" << false << true << "2025-09-01 10:00";
    // Months run from 0 to 11, so 12 is out of range and yields nothing.
    QTest::newRow("yearly wrong month") << "2024-01-01 10:00" << "" << "y01:0:12:01" << "2025-01-01 00:00" << "2025-12-31 23:59" << false << false << "";
}

void TestRepeatRules::occurrences()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, repeat);
    QFETCH(QString, from);
    QFETCH(QString, till);
    QFETCH(bool, strict);
    QFETCH(bool, found);
    QFETCH(QString, next);

    QDateTime result;
    // `result` starts out invalid, so the check further down also shows that a search without
    // success leaves no date behind.
    QCOMPARE(XAHelper::repeatsInTimespan(dt(start), dt(end), repeat, dt(from), dt(till), &result, strict), found);
    if (found)
        QCOMPARE(result.toString("yyyy-MM-dd HH:mm"), next);
    else
        QVERIFY(!result.isValid());
    // Without a place for the occurrence the answer is the same.
    QCOMPARE(XAHelper::repeatsInTimespan(dt(start), dt(end), repeat, dt(from), dt(till), nullptr, strict), found);
}

void TestRepeatRules::openWindowNeedsNoSearch()
{
    // A marker value that no search could produce here; if it is still in `next` afterwards, the
    // function did not write to it.
    const QDateTime before = dt("2000-01-01 01:00");
    // With a lower limit but neither an end nor an upper limit the answer is yes without a look at
    // the rule: even the unknown letter "x99" and the too short "m01:0:1" pass.
    for (const QString &rule : {QString("d01"), QString("w01:0100000"), QString("x99"), QString("m01:0:1")}) {
        QDateTime next = before;
        QVERIFY(XAHelper::repeatsInTimespan(dt("2024-03-01 10:00"), QDateTime(), rule,
                                            dt("2024-05-01 00:00"), QDateTime(), &next, false));
        QCOMPARE(next, before);
    }
    QDateTime next = before;
    // With the lower limit missing as well, the bare letter "d" gives no.
    QVERIFY(!XAHelper::repeatsInTimespan(dt("2024-03-01 10:00"), QDateTime(), "d", QDateTime(), QDateTime(), &next));
}

void TestRepeatRules::invalidStartMeansStartOfToday()
{
    // The clock is pinned to an afternoon on 5 March, so that a result carrying the time of the
    // call would show as 14:30. Every second day from the 5th gives the 7th, within the window
    // from the 6th to the 8th.
    XAClock::setFixedNow(dt("2024-03-05 14:30"));
    QDateTime next;
    QVERIFY(XAHelper::repeatsInTimespan(QDateTime(), QDateTime(), "d02", dt("2024-03-06 00:00"),
                                        dt("2024-03-08 23:59"), &next));
    // Anchored at 00:00 of today, not the time of the call: the occurrence
    // text stays the same across calls, so a stored instance matches it.
    QCOMPARE(next, dt("2024-03-07 00:00"));
    // An invalid date-time releases the clock for the tests that follow.
    XAClock::setFixedNow(QDateTime());
}

// Without a start the rule counts from today, and today is an occurrence
// only when the rule names it: a task "every Friday" reviewed on a Thursday
// has no occurrence on that Thursday (it showed twice in the day's list and
// a tick stored a Thursday instance of a Friday series). Today is Thursday
// 14 March 2024; the window is one day.
void TestRepeatRules::withoutStartTodayOnlyWhenNamed_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("occurs");
    // The sixth flag is Friday, so Thursday the 14th must stay empty although the count begins on
    // that day. The next row finds Friday the 15th.
    QTest::newRow("Fridays, today") << "w01:0000010" << "2024-03-14" << false;
    QTest::newRow("Fridays, tomorrow") << "w01:0000010" << "2024-03-15" << true;
    QTest::newRow("Thursdays, today") << "w01:0000100" << "2024-03-14" << true;
    QTest::newRow("daily, today") << "d01" << "2024-03-14" << true;
    // For daily rules today is the first occurrence and the interval counts from it: the 14th,
    // then the 17th. That is why the 15th in the next row is empty.
    QTest::newRow("every third day, today") << "d03" << "2024-03-14" << true;
    QTest::newRow("every third day, tomorrow") << "d03" << "2024-03-15" << false;
    QTest::newRow("every third day, in three days") << "d03" << "2024-03-17" << true;
    // Day 14 counted from 0 is the 15th, so it is tomorrow and not today.
    QTest::newRow("15th of the month, today") << "m01:0:14" << "2024-03-14" << false;
    QTest::newRow("15th of the month, tomorrow") << "m01:0:14" << "2024-03-15" << true;
    // The Thursdays of March 2024 begin with the 7th, which makes the 14th the second and not the
    // first.
    QTest::newRow("second Thursday, today") << "m01:2:04" << "2024-03-14" << true;
    QTest::newRow("first Thursday, today") << "m01:1:04" << "2024-03-14" << false;
    QTest::newRow("14 March yearly, today") << "y01:0:02:13" << "2024-03-14" << true;
    QTest::newRow("1 May yearly, today") << "y01:0:04:00" << "2024-03-14" << false;
    // The series begins today, so a window that closes the evening before holds nothing, not even
    // for a daily rule.
    QTest::newRow("yesterday is before today") << "d01" << "2024-03-13" << false;
}

void TestRepeatRules::withoutStartTodayOnlyWhenNamed()
{
    QFETCH(QString, rule);
    QFETCH(QString, day);
    QFETCH(bool, occurs);
    XAClock::setFixedNow(dt("2024-03-14 09:52"));
    // Released through a guard, because a failing QCOMPARE returns from the function at once and
    // would otherwise leave the clock pinned for later tests.
    auto unpin = qScopeGuard([] { XAClock::setFixedNow(QDateTime()); });
    QDateTime next;
    QCOMPARE(XAHelper::repeatsInTimespan(QDateTime(), QDateTime(), rule, dt(day + " 00:00"), dt(day + " 23:59"), &next),
             occurs);
    // The occurrence is at midnight of its day; the 09:52 of the pinned clock must not show in it.
    if (occurs)
        QCOMPARE(next, dt(day + " 00:00"));
    // A given start is an occurrence whatever the rule names.
    QVERIFY(XAHelper::repeatsInTimespan(dt(day + " 08:00"), QDateTime(), rule, dt(day + " 00:00"),
                                        dt(day + " 23:59"), &next));
    // For the row "Fridays, today" this means a Thursday at 08:00, accepted because it is the
    // start that was given. Its time of day is kept too, instead of midnight.
    QCOMPARE(next, dt(day + " 08:00"));
}

// Occurrences on the nights the clocks change, in four zones, for each kind
// of rule: a time the change skips comes out as the next valid time (02:30
// on a night that jumps from 02:00 to 03:00 is 03:30), a time that comes
// twice is taken the first time. zone, start (local), rule, window day ->
// the occurrence as the local clock shows it and as stored text.
void TestRepeatRules::daylightSaving_data()
{
    // `local` is what the wall clock of the zone shows; `stored` is the same moment in UTC. Having
    // both tells apart the two passes of an hour that comes twice, which look alike on the wall
    // clock.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("stored");

    // Berlin: 31 Mar 2024 02:00 -> 03:00; 27 Oct 2024 03:00 -> 02:00.
    QTest::newRow("Berlin spring, daily") << QByteArray("Europe/Berlin") << "2024-03-25 02:30" << "d01" << "2024-03-31" << "2024-03-31 03:30" << "2024-03-31 01:30:00 +0000";
    // The flags are Sunday, Friday and Saturday, and 31 March 2024 is a Sunday. 02:30 does not
    // exist that night; 03:30 in summer time, two hours ahead of UTC, is stored as 01:30.
    QTest::newRow("Berlin spring, weekly Sun/Fri/Sat") << QByteArray("Europe/Berlin") << "2024-03-22 02:30" << "w01:1000011" << "2024-03-31" << "2024-03-31 03:30" << "2024-03-31 01:30:00 +0000";
    QTest::newRow("Berlin spring, monthly 31st") << QByteArray("Europe/Berlin") << "2024-01-31 02:30" << "m01:0:30" << "2024-03-31" << "2024-03-31 03:30" << "2024-03-31 01:30:00 +0000";
    // Week 5 of month 02 is the fifth Sunday of March, which in 2024 is the 31st. The start in
    // 2023 supplies the time, 02:15, which moves to 03:15.
    QTest::newRow("Berlin spring, last Sunday of March") << QByteArray("Europe/Berlin") << "2023-03-05 02:15" << "y01:5:02:00" << "2024-03-31" << "2024-03-31 03:15" << "2024-03-31 01:15:00 +0000";
    QTest::newRow("Berlin spring, yearly 31 March") << QByteArray("Europe/Berlin") << "2023-03-31 02:30" << "y01:0:02:30" << "2024-03-31" << "2024-03-31 03:30" << "2024-03-31 01:30:00 +0000";
    // 02:30 comes twice that night. The first pass is still summer time, two hours ahead of UTC,
    // hence 00:30; the second would be stored as 01:30.
    QTest::newRow("Berlin autumn, daily") << QByteArray("Europe/Berlin") << "2024-10-20 02:30" << "d01" << "2024-10-27" << "2024-10-27 02:30" << "2024-10-27 00:30:00 +0000";
    QTest::newRow("Berlin autumn, weekly Sunday") << QByteArray("Europe/Berlin") << "2024-10-06 02:30" << "w01:1000000" << "2024-10-27" << "2024-10-27 02:30" << "2024-10-27 00:30:00 +0000";
    // New York: 10 Mar 2024 02:00 -> 03:00; 3 Nov 2024 02:00 -> 01:00.
    QTest::newRow("New York spring, daily") << QByteArray("America/New_York") << "2024-03-03 02:30" << "d01" << "2024-03-10" << "2024-03-10 03:30" << "2024-03-10 07:30:00 +0000";
    // The Sundays of March 2024 begin with the 3rd, so the second is the 10th, the night of the
    // change. 03:30 is then four hours behind UTC, stored as 07:30.
    QTest::newRow("New York spring, second Sunday") << QByteArray("America/New_York") << "2024-01-14 02:30" << "m01:2:00" << "2024-03-10" << "2024-03-10 03:30" << "2024-03-10 07:30:00 +0000";
    QTest::newRow("New York autumn, daily") << QByteArray("America/New_York") << "2024-10-27 01:30" << "d01" << "2024-11-03" << "2024-11-03 01:30" << "2024-11-03 05:30:00 +0000";
    QTest::newRow("New York autumn, yearly 3 Nov") << QByteArray("America/New_York") << "2023-11-03 01:30" << "y01:0:10:02" << "2024-11-03" << "2024-11-03 01:30" << "2024-11-03 05:30:00 +0000";
    // St John's (half-hour offsets): 10 Mar 2024 02:00 -> 03:00; 3 Nov 2024 02:00 -> 01:00.
    QTest::newRow("St John's spring, daily") << QByteArray("America/St_Johns") << "2024-03-09 02:30" << "d01" << "2024-03-10" << "2024-03-10 03:30" << "2024-03-10 06:00:00 +0000";
    // In summer time the zone is two and a half hours behind UTC, so 03:30 is stored as 06:00.
    // Code that reckons in whole hours would miss this by thirty minutes.
    QTest::newRow("St John's spring, weekly Sunday") << QByteArray("America/St_Johns") << "2024-03-03 02:30" << "w01:1000000" << "2024-03-10" << "2024-03-10 03:30" << "2024-03-10 06:00:00 +0000";
    // The first 01:30 is still summer time, two and a half hours behind UTC, hence 04:00.
    QTest::newRow("St John's autumn, daily") << QByteArray("America/St_Johns") << "2024-11-01 01:30" << "d01" << "2024-11-03" << "2024-11-03 01:30" << "2024-11-03 04:00:00 +0000";
    // Sydney (southern summer): 7 Apr 2024 03:00 -> 02:00; 6 Oct 2024 02:00 -> 03:00.
    QTest::newRow("Sydney autumn, daily") << QByteArray("Australia/Sydney") << "2024-04-01 02:30" << "d01" << "2024-04-07" << "2024-04-07 02:30" << "2024-04-06 15:30:00 +0000";
    // Eleven hours ahead of UTC, 03:30 on the 6th is stored as 16:30 on the 5th: the stored date
    // is a day earlier than the local one.
    QTest::newRow("Sydney spring, daily") << QByteArray("Australia/Sydney") << "2024-10-01 02:30" << "d01" << "2024-10-06" << "2024-10-06 03:30" << "2024-10-05 16:30:00 +0000";
    QTest::newRow("Sydney spring, monthly 6th") << QByteArray("Australia/Sydney") << "2024-09-06 02:30" << "m01:0:05" << "2024-10-06" << "2024-10-06 03:30" << "2024-10-05 16:30:00 +0000";
    // Two weeks after Sunday 22 September comes 6 October, the night of the change; the skipped
    // hour must not upset the count of weeks.
    QTest::newRow("Sydney spring, every second week") << QByteArray("Australia/Sydney") << "2024-09-22 02:30" << "w02:1000000" << "2024-10-06" << "2024-10-06 03:30" << "2024-10-05 16:30:00 +0000";
}

void TestRepeatRules::daylightSaving()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, start);
    QFETCH(QString, repeat);
    QFETCH(QString, day);
    QFETCH(QString, local);
    QFETCH(QString, stored);

    // Has to come before the first dt() and before the window is built, since both read local time
    // in the zone that is set at that moment.
    TestEnvironment::setTimeZone(zone);
    // Puts Berlin back on each way out, a failed check included.
    const auto restore = qScopeGuard([] { TestEnvironment::setTimeZone("Europe/Berlin"); });
    const QDate date = QDate::fromString(day, "yyyy-MM-dd");
    const QDateTime from(date, QTime(0, 0), Qt::LocalTime);
    const QDateTime till(date, QTime(23, 59), Qt::LocalTime);
    // Guards the table itself: an invalid start would not be an error to the search but would make
    // it count from today.
    QVERIFY(dt(start).isValid());

    QDateTime next;
    QVERIFY(XAHelper::repeatsInTimespan(dt(start), QDateTime(), repeat, from, till, &next, false));
    QVERIFY(next.isValid());
    // Both forms are compared, as 02:30 on an autumn night would look right here even if the
    // second pass had been taken.
    QCOMPARE(next.toString("yyyy-MM-dd HH:mm"), local);
    QCOMPARE(XAHelper::qDateTimeToSQLDate(next), stored);
    // The day after is found too: the search goes on past the change.
    QVERIFY(XAHelper::repeatsInTimespan(dt(start), QDateTime(), "d01", from.addDays(1), till.addDays(1), &next, false));
    // The daily rule replaces the row's own rule, so that the following day has an occurrence in
    // all the rows. Just the date is compared.
    QCOMPARE(next.date(), date.addDays(1));

    // A local time typed for that wall clock is stored the same way.
    QCOMPARE(XAHelper::qDateTimeToSQLDate(XAHelper::wallClockDateTime(date, dt(start).time())), stored);
}

void TestRepeatRules::readableText_data()
{
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("text");
    QTest::newRow("d01") << "d01" << "Every day";
    QTest::newRow("d03") << "d03" << "Every 3 days";
    // An interval of zero has no wording; the text is empty, just as the search finds nothing for
    // it.
    QTest::newRow("d00") << "d00" << "";
    QTest::newRow("w02") << "w02:0100100" << "Every 2 weeks on Monday Thursday";
    // Without a named day the sentence stops after "on", with no space at the end. The next row
    // shows that a flag list of the wrong length reads the same, although "01" does contain a set
    // flag.
    QTest::newRow("w01 no day") << "w01:0000000" << "Every week on";
    QTest::newRow("w01 short") << "w01:01" << "Every week on";
    QTest::newRow("m01 15th") << "m01:0:14" << "Every month on the 15th";
    // An interval of 1 is left out of the text ("Every month"), a larger one is written with the
    // plural.
    QTest::newRow("m03 second Tuesday") << "m03:2:02" << "Every 3 months on the second Tuesday";
    QTest::newRow("m01 1st") << "m01:0:00" << "Every month on the 1st";
    QTest::newRow("m01 21th") << "m01:0:20" << "Every month on the 21th";
    // A day that lacks a digit leaves the sentence open after "the", trailing space included. The
    // next row, with no day part at all, gives an empty text instead.
    QTest::newRow("m01 too short") << "m01:0:1" << "Every month on the ";
    QTest::newRow("m too short to read") << "m01:0" << "";
    // Month 01 and day 28 count from 0, so they read as February and the 29th.
    QTest::newRow("y01 29 February") << "y01:0:01:28" << "Every year on the 29th of February";
    QTest::newRow("y01 first Monday of September") << "y01:1:08:01" << "Every year on the first Monday of September";
    QTest::newRow("y05 fifth Friday of December") << "y05:5:11:05" << "Every 5 years on the fifth Friday of December";
    QTest::newRow("other letter") << "x01" << "";
    QTest::newRow("too short") << "d1" << "";
}

void TestRepeatRules::readableText()
{
    QFETCH(QString, repeat);
    QFETCH(QString, text);
    QCOMPARE(XAHelper::readableStringFromRepeatString(repeat), text);
}

void TestRepeatRules::words()
{
    // Days of the month are counted from 0: 0 is the 1st and 30 the 31st day. An index below the
    // range gives an empty string.
    QCOMPARE(XAHelper::repeatDayString(-1), QString());
    QCOMPARE(XAHelper::repeatDayString(0), QString("1st"));
    QCOMPARE(XAHelper::repeatDayString(2), QString("3rd"));
    QCOMPARE(XAHelper::repeatDayString(3), QString("4th"));
    QCOMPARE(XAHelper::repeatDayString(30), QString("31th"));
    QCOMPARE(XAHelper::repeatWeekdayString(0), QString("Sunday"));
    QCOMPARE(XAHelper::repeatWeekdayString(6), QString("Saturday"));
    // The valid weekdays are 0 to 6, Sunday first; the values right outside on both sides give an
    // empty string.
    QCOMPARE(XAHelper::repeatWeekdayString(7), QString());
    QCOMPARE(XAHelper::repeatWeekdayString(-1), QString());
    QCOMPARE(XAHelper::repeatMonthString(0), QString("January"));
    QCOMPARE(XAHelper::repeatMonthString(11), QString("December"));
    // Months run from 0 to 11, so 12 is the first value past the end.
    QCOMPARE(XAHelper::repeatMonthString(12), QString());
}

QUENMARK_TEST_MAIN(TestRepeatRules)
#include "tst_repeatrules.moc"

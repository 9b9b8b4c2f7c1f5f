// The buttons of the filter bar: date spans computed from the clock (month
// ends, leap day, week from Sunday to Sunday, today marked) and duration
// spans that meet without gaps.
#include "TestEnvironment.h"

#include "core/XAClock.h"
#include "ui/CalendarBarList.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

// Builds CalendarBarList objects for a given type and moment and compares the bars at their fixed
// positions with dates worked out by the test. Type 0 gives four named spans followed by fifteen
// day bars, type 1 gives duration bars without dates, and type 2 gives none. The moment is passed
// in, except in the last test, where the list takes it from the pinned program clock. The tests
// for days without midnight also switch the process time zone and put it back at the end.
class TestCalendarBars : public QObject
{
    Q_OBJECT
private slots:
    void dateBars_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("monthStart");
        QTest::addColumn<QDate>("monthEnd");
        QTest::addColumn<QDate>("weekStart");
        QTest::addColumn<QDate>("weekEnd");
        // Wednesday is day 3 of the week: 3 days back is Sunday 28 January, 4 days on is Sunday 4
        // February. The week span thus touches eight days and may leave the month.
        QTest::newRow("31 January (Wednesday)") << QDate(2024, 1, 31) << QDate(2024, 1, 1) << QDate(2024, 1, 31)
                                               << QDate(2024, 1, 28) << QDate(2024, 2, 4);
        QTest::newRow("29 February, leap year") << QDate(2024, 2, 29) << QDate(2024, 2, 1) << QDate(2024, 2, 29)
                                               << QDate(2024, 2, 25) << QDate(2024, 3, 3);
        // Qt counts Sunday as day 7, so a Sunday closes its week: 7 days back is the 10th and the
        // end is the day itself. On the Monday after, the same Sunday opens the next span.
        QTest::newRow("a Sunday") << QDate(2024, 3, 17) << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                  << QDate(2024, 3, 10) << QDate(2024, 3, 17);
        QTest::newRow("a Monday") << QDate(2024, 3, 18) << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                  << QDate(2024, 3, 17) << QDate(2024, 3, 24);
    }

    void dateBars()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, monthStart);
        QFETCH(QDate, monthEnd);
        QFETCH(QDate, weekStart);
        QFETCH(QDate, weekEnd);
        // A time in the afternoon shows which limits are cut to midnight and which keep the time
        // of day.
        const QDateTime now(today, QTime(15, 30));
        CalendarBarList list(0, now);
        const QList<CalendarBarObject *> bars = list.bars();
        // Four named spans and fifteen day bars.
        QCOMPARE(bars.size(), 19);
        const QStringList actions{"MONTH", "WEEK", "OVERDUE", "UPCOMING"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(bars.at(i)->action(), actions.at(i));
        QCOMPARE(bars.at(0)->start(), QDateTime(monthStart, QTime(0, 0)));
        QCOMPARE(bars.at(0)->end(), QDateTime(monthEnd, QTime(23, 59)));
        QCOMPARE(bars.at(0)->number(), today.month());
        QCOMPARE(bars.at(1)->start(), QDateTime(weekStart, QTime(0, 0)));
        QCOMPARE(bars.at(1)->end(), QDateTime(weekEnd, QTime(23, 59)));
        // weekNumber() counts ISO weeks, from Monday to Sunday; 31 January 2024 is in week 5.
        QCOMPARE(bars.at(1)->number(), today.weekNumber());
        QCOMPARE(bars.at(2)->start(), QDateTime(QDate(1901, 1, 1), QTime(0, 0)));
        // Overdue ends where today begins and upcoming starts where tomorrow begins, so today
        // falls in neither.
        QCOMPARE(bars.at(2)->end(), QDateTime(today, QTime(0, 0)));
        QVERIFY(bars.at(2)->smallDisplaySize() && bars.at(3)->smallDisplaySize());
        QCOMPARE(bars.at(3)->start(), QDateTime(today.addDays(1), QTime(0, 0)));
        // Counted from the moment and not from midnight: for 31 January 15:30 it is 14 February
        // 15:30.
        QCOMPARE(bars.at(3)->end(), now.addDays(14));
        // Day bars: yesterday to thirteen days ahead, today at position 5.
        for (int i = 4; i < 19; ++i) {
            const QDate day = today.addDays(i - 5);
            QCOMPARE(bars.at(i)->action(), QStringLiteral("DAY"));
            QCOMPARE(bars.at(i)->number(), day.day());
            QCOMPARE(bars.at(i)->start(), QDateTime(day, QTime(0, 0)));
            QCOMPARE(bars.at(i)->end(), QDateTime(day, QTime(23, 59)));
            QCOMPARE(bars.at(i)->marker(), i == 5);
        }
        for (int i = 0; i < 4; ++i)
            QVERIFY(!bars.at(i)->marker());
        // Date bars carry no duration and start with a zero counter. One sum checks the three
        // values, as long as none is negative.
        for (CalendarBarObject *bar : bars)
            QCOMPARE(bar->duration() + bar->durationEnd() + bar->counter(), 0);
    }

    void durationBarsMeet()
    {
        CalendarBarList list(1, QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
        const QList<CalendarBarObject *> bars = list.bars();
        QCOMPARE(bars.size(), 9);
        QCOMPARE(bars.first()->action(), QStringLiteral("OPEN"));
        QCOMPARE(bars.last()->action(), QStringLiteral("LONGER"));
        QCOMPARE(bars.last()->durationEnd(), 525600);
        // Numbers repeat (1 and 2 come twice), so a bar is known by its position and not by its
        // number.
        const QList<int> numbers{0, 10, 30, 1, 2, 4, 1, 2, 0};
        for (int i = 0; i < bars.size(); ++i) {
            QCOMPARE(bars.at(i)->number(), numbers.at(i));
            QVERIFY(!bars.at(i)->start().isValid() && !bars.at(i)->end().isValid());
            // From the third bar on, a span starts one above the end of the one before, so a
            // duration falls into neither two bars nor a gap. The first two bars are left out of
            // this rule.
            if (i >= 2)
                QCOMPARE(bars.at(i)->duration(), bars.at(i - 1)->durationEnd() + 1);
        }
    }

    void otherTypeIsEmptyAndSettersSignalChangesOnly()
    {
        // Owned by the test object, so it is freed with that object and not at the end of this
        // function.
        auto *bar = new CalendarBarObject(this);
        QSignalSpy spy(bar, &CalendarBarObject::counterChanged);
        QVERIFY(!bar->start().isValid() && bar->number() == 0);
        // 0 is already the value, so no signal may come. Of the two calls with 4 below, only the
        // first changes anything.
        bar->setCounter(0);
        QCOMPARE(spy.count(), 0);
        bar->setCounter(4);
        bar->setCounter(4);
        QCOMPARE(spy.count(), 1);
        CalendarBarList empty(2, QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
        QVERIFY(empty.bars().isEmpty());
    }

    // Where the clocks jump from 00:00 to 01:00 a day starts at 01:00: every
    // bar is still a valid span, and each one that starts a day starts at
    // that day's first moment (an invalid start lifted the bar's lower limit).
    void barsOfDaysWithoutMidnight_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("today");
        QTest::newRow("Santiago, the Sunday itself") << QByteArray("America/Santiago") << QDate(2026, 9, 6);
        // The 9th is a Wednesday, so its week starts on Sunday the 6th, the day without midnight.
        // In the row above that Sunday is the end of the week instead.
        QTest::newRow("Santiago, the week from that Sunday") << QByteArray("America/Santiago") << QDate(2026, 9, 9);
        // Here the short day is tomorrow: it opens the upcoming span, ends the week and has a day
        // bar of its own.
        QTest::newRow("Azores, the day before") << QByteArray("Atlantic/Azores") << QDate(2026, 3, 28);
        QTest::newRow("Cairo, the Friday itself") << QByteArray("Africa/Cairo") << QDate(2026, 4, 24);
    }

    void barsOfDaysWithoutMidnight()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, today);
        // Set before the moment is built, because a local time is read in the zone in force.
        TestEnvironment::setTimeZone(zone);
        // Runs on each way out, including the early return of a failed check, so the following
        // tests get their zone back.
        const auto restore = qScopeGuard([] { TestEnvironment::setTimeZone("Europe/Berlin"); });
        const QDateTime now(today, QTime(15, 30), Qt::LocalTime);
        CalendarBarList list(0, now);
        const QList<CalendarBarObject *> bars = list.bars();
        QCOMPARE(bars.size(), 19);
        // Names no hour: the moment must lie on the day, and one millisecond earlier must be the
        // day before. On 6 September in Santiago 01:00 passes, since the millisecond before it is
        // 23:59:59.999 on the 5th.
        const auto firstMomentOf = [](const QDateTime &t, const QDate &day) {
            const QDateTime local = t.toLocalTime();
            return t.isValid() && local.date() == day && t.addMSecs(-1).toLocalTime().date() == day.addDays(-1);
        };
        // A minute after the day's last minute is the next day, even when that day begins at
        // 01:00.
        const auto lastMinuteOf = [](const QDateTime &t, const QDate &day) {
            return t.isValid() && t.toLocalTime().date() == day && t.addSecs(60).toLocalTime().date() == day.addDays(1);
        };
        QVERIFY(firstMomentOf(bars.at(0)->start(), QDate(today.year(), today.month(), 1)));
        // On Sunday 6 September this goes 7 days back to 30 August, and the end below stays on the
        // 6th.
        QVERIFY(firstMomentOf(bars.at(1)->start(), today.addDays(-today.dayOfWeek())));
        QVERIFY(lastMinuteOf(bars.at(1)->end(), today.addDays(7 - today.dayOfWeek())));
        QVERIFY(firstMomentOf(bars.at(2)->end(), today));
        QVERIFY(firstMomentOf(bars.at(3)->start(), today.addDays(1)));
        for (int i = 4; i < 19; ++i) {
            const QDate day = today.addDays(i - 5);
            QVERIFY2(firstMomentOf(bars.at(i)->start(), day), qPrintable(day.toString(Qt::ISODate)));
            QVERIFY2(lastMinuteOf(bars.at(i)->end(), day), qPrintable(day.toString(Qt::ISODate)));
        }
    }

    void defaultListFollowsTheProgramClock()
    {
        XAClock::setFixedNow(QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
        CalendarBarList list;
        // Position 5 is today's bar, so the list without arguments is of the date type and reads
        // the pinned clock.
        QCOMPARE(list.bars().at(5)->start().date(), QDate(2024, 2, 29));
        // An invalid time takes the pin off again.
        XAClock::setFixedNow(QDateTime());
    }
};

QUENMARK_TEST_MAIN(TestCalendarBars)
#include "tst_calendarbars.moc"

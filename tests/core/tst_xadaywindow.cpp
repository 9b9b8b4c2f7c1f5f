// Day windows: a day's end is written 23:59 and reaches over that whole
// minute; other bounds stay as given. Berlin days of 24, 23 and 25 hours.
#include "TestEnvironment.h"
#include "core/XADayWindow.h"
#include "core/XAHelper.h"

#include <QScopeGuard>

class TestDayWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::setTimeZone("Europe/Berlin"); }

    void bounds_data()
    {
        QTest::addColumn<QDateTime>("till");
        QTest::addColumn<QDateTime>("lastMoment");
        QTest::addColumn<QDateTime>("endExclusive");
        const auto at = [](int y, int m, int d, int h, int min, int s = 0, int ms = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
        };
        QTest::newRow("a day's end") << at(2024, 6, 12, 23, 59) << at(2024, 6, 12, 23, 59, 59, 999)
                                     << at(2024, 6, 13, 0, 0);
        QTest::newRow("end of the 23-hour day") << at(2024, 3, 31, 23, 59) << at(2024, 3, 31, 23, 59, 59, 999)
                                                << at(2024, 4, 1, 0, 0);
        QTest::newRow("end of the 25-hour day") << at(2024, 10, 27, 23, 59) << at(2024, 10, 27, 23, 59, 59, 999)
                                                << at(2024, 10, 28, 0, 0);
        QTest::newRow("end of the year") << at(2024, 12, 31, 23, 59) << at(2024, 12, 31, 23, 59, 59, 999)
                                         << at(2025, 1, 1, 0, 0);
        QTest::newRow("a day's end given in UTC")
            << QDateTime(QDate(2024, 6, 12), QTime(21, 59), Qt::UTC) << at(2024, 6, 12, 23, 59, 59, 999)
            << at(2024, 6, 13, 0, 0);
        // Other bounds: the overdue end (a day's start), a moment with
        // seconds, a minute that is not the day's last.
        QTest::newRow("a day's start") << at(2024, 6, 12, 0, 0) << at(2024, 6, 12, 0, 0) << at(2024, 6, 12, 0, 0, 1);
        QTest::newRow("23:59:30") << at(2024, 6, 12, 23, 59, 30) << at(2024, 6, 12, 23, 59, 30)
                                  << at(2024, 6, 12, 23, 59, 31);
        QTest::newRow("23:58") << at(2024, 6, 12, 23, 58) << at(2024, 6, 12, 23, 58) << at(2024, 6, 12, 23, 58, 1);
        QTest::newRow("no bound") << QDateTime() << QDateTime() << QDateTime();
    }

    void bounds()
    {
        QFETCH(QDateTime, till);
        QFETCH(QDateTime, lastMoment);
        QFETCH(QDateTime, endExclusive);
        QCOMPARE(XADayWindow::lastMoment(till), lastMoment);
        QCOMPARE(XADayWindow::endExclusive(till), endExclusive);
    }

    // The stored text of a day's last moment takes in every stored time of
    // the last minute (stored times have whole seconds).
    void storedTextOfTheLastMoment()
    {
        const QDate day(2024, 6, 12);
        QCOMPARE(XADayWindow::dayStart(day), QDateTime(day, QTime(0, 0), Qt::LocalTime));
        QCOMPARE(XADayWindow::dayEnd(day), QDateTime(day, QTime(23, 59), Qt::LocalTime));
        QVERIFY(XADayWindow::isDayEnd(XADayWindow::dayEnd(day)));
        QVERIFY(!XADayWindow::isDayEnd(XADayWindow::dayStart(day)));
        QCOMPARE(XAHelper::qDateTimeToSQLDate(XADayWindow::lastMoment(XADayWindow::dayEnd(day))),
                 QStringLiteral("2024-06-12 21:59:59 +0000"));
    }

    // Days that do not run from 00:00 to 23:59:59: the clocks jump from
    // 00:00 to 01:00 (the day starts at 01:00) or from 23:00 to 00:00 (it
    // ends at 22:59:59), or an hour after midnight or before it comes twice
    // (the day starts at the first 00:00 and ends after the second 23:59).
    // The bounds are valid and take in exactly the day's own moments.
    void daysOfClockChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("next");
        const auto row = [](const char *name, const char *zone, const QDate &day, const char *start, const char *end,
                            const char *next) {
            QTest::newRow(name) << QByteArray(zone) << day << QString::fromLatin1(start) << QString::fromLatin1(end)
                                << QString::fromLatin1(next);
        };
        row("Berlin, spring", "Europe/Berlin", QDate(2026, 3, 29), "2026-03-28 23:00:00 +0000",
            "2026-03-29 21:59:00 +0000", "2026-03-29 22:00:00 +0000");
        row("Azores, the eve of a day without midnight", "Atlantic/Azores", QDate(2026, 3, 28),
            "2026-03-28 01:00:00 +0000", "2026-03-29 00:59:00 +0000", "2026-03-29 01:00:00 +0000");
        row("Azores, a day that starts at 01:00", "Atlantic/Azores", QDate(2026, 3, 29), "2026-03-29 01:00:00 +0000",
            "2026-03-29 23:59:00 +0000", "2026-03-30 00:00:00 +0000");
        row("Azores, midnight twice", "Atlantic/Azores", QDate(2026, 10, 25), "2026-10-25 00:00:00 +0000",
            "2026-10-26 00:59:00 +0000", "2026-10-26 01:00:00 +0000");
        row("Santiago, a Sunday that starts at 01:00", "America/Santiago", QDate(2026, 9, 6),
            "2026-09-06 04:00:00 +0000", "2026-09-07 02:59:00 +0000", "2026-09-07 03:00:00 +0000");
        row("Santiago, 23:00 twice", "America/Santiago", QDate(2026, 4, 4), "2026-04-04 03:00:00 +0000",
            "2026-04-05 03:59:00 +0000", "2026-04-05 04:00:00 +0000");
        row("Cairo, 23:00 twice", "Africa/Cairo", QDate(2026, 10, 29), "2026-10-28 21:00:00 +0000",
            "2026-10-29 21:59:00 +0000", "2026-10-29 22:00:00 +0000");
        row("Nuuk, a day that ends at 23:00", "America/Nuuk", QDate(2026, 3, 28), "2026-03-28 02:00:00 +0000",
            "2026-03-29 00:59:00 +0000", "2026-03-29 01:00:00 +0000");
    }

    void daysOfClockChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, next);
        TestEnvironment::setTimeZone(zone);
        const auto restore = qScopeGuard([] { TestEnvironment::setTimeZone("Europe/Berlin"); });
        const auto text = [](const QDateTime &t) { return XAHelper::qDateTimeToSQLDate(t); };

        const QDateTime dayStart = XADayWindow::dayStart(day);
        const QDateTime dayEnd = XADayWindow::dayEnd(day);
        QCOMPARE(text(dayStart), start);
        QCOMPARE(text(dayEnd), end);
        QCOMPARE(dayStart.toLocalTime().date(), day);
        QCOMPARE(dayEnd.toLocalTime().date(), day);
        QVERIFY(XADayWindow::isDayEnd(dayEnd));
        QVERIFY(!XADayWindow::isDayEnd(dayStart));
        // The last moment is the day's, the next one the next day's.
        const QDateTime last = XADayWindow::lastMoment(dayEnd);
        QCOMPARE(last.addMSecs(1), XADayWindow::dayStart(day.addDays(1)));
        QCOMPARE(text(last.addMSecs(1)), next);
        QCOMPARE(last.toLocalTime().date(), day);
        QCOMPARE(XADayWindow::endExclusive(dayEnd), XADayWindow::dayStart(day.addDays(1)));
        QCOMPARE(dayStart.addMSecs(-1).toLocalTime().date(), day.addDays(-1));
    }
};

QUENMARK_TEST_MAIN(TestDayWindow)
#include "tst_xadaywindow.moc"

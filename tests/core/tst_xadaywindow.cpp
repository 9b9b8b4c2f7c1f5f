// Day windows: a day's end is written 23:59 and reaches over that whole
// minute; other bounds stay as given. Berlin days of 24, 23 and 25 hours.
#include "TestEnvironment.h"
#include "core/XADayWindow.h"
#include "core/XAHelper.h"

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
};

QUENMARK_TEST_MAIN(TestDayWindow)
#include "tst_xadaywindow.moc"

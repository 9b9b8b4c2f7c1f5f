// Stored date-time text: writing, reading in several zones (including
// daylight-saving change days and half-hour zones), typed-date conversion,
// the overdue test and the weekday and month names.
#include "TestEnvironment.h"

#include "core/LocaleHelper.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"

#include <QtTest>

namespace {
// Carries no zone, so text made with it shows the wall clock of the date-time's own time spec.
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Switches the process zone for one scope and restores Berlin afterwards.
class ZoneScope
{
public:
    explicit ZoneScope(const QByteArray &zone) { TestEnvironment::setTimeZone(zone); }
    // Berlin is set here whatever zone was active before, so an inner scope would not bring back
    // an outer one. Scopes therefore have to follow one another. As a destructor it also runs when
    // a failed check leaves the test early.
    ~ZoneScope() { TestEnvironment::setTimeZone("Europe/Berlin"); }
};

// A UTC instant from "yyyy-MM-dd HH:mm:ss" (read as UTC directly: a local
// read would fail for wall times in the local daylight-saving gap).
QDateTime utc(const QString &text)
{
    // Position 10, the separator, is skipped without being looked at. The time takes the whole
    // rest, so the text must be exactly 19 characters; an offset at the end would make the time
    // unreadable.
    return QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")),
                     QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")), Qt::UTC);
}
} // namespace

class TestXAHelperDates : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // QtTest calls this after each data row, also after a failed one, so a time pinned by one
        // row does not reach the next.
        XAClock::setFixedNow(QDateTime());
        TestEnvironment::setTimeZone("Europe/Berlin");
    }

    // QtTest pairs a slot with the one of the same name ending in _data: that one fills the table,
    // and the test slot then runs once for each row.
    void readStoredText_data();
    void readStoredText();
    void unreadableStoredText_data();
    void unreadableStoredText();
    void storedTextReadsAsQtParses();
    void writeIsUtc_data();
    void writeIsUtc();
    void nowIsUtc();
    void roundTripInstant_data();
    void roundTripInstant();
    void typedDateRoundTrip_data();
    void typedDateRoundTrip();
    void typedDateForms_data();
    void typedDateForms();
    void dateWord_data();
    void dateWord();
    void timeWord_data();
    void timeWord();
    void zoneOffsetText_data();
    void zoneOffsetText();
    void displayTexts();
    void shownTimesHaveNoSeconds_data();
    void shownTimesHaveNoSeconds();
    void overdue_data();
    void overdue();
    void names();
    void wallClockAcrossZoneChanges_data();
    void wallClockAcrossZoneChanges();
};

// Stored text read as a UTC instant in several zones; the offset (hours and
// minutes) is honoured, the 19-character form is UTC.
void TestXAHelperDates::readStoredText_data()
{
    // The zone column is the process zone while reading. It may change expectedLocal but not
    // expectedUtc, which follows from the stored text alone.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expectedUtc");
    QTest::addColumn<QString>("expectedLocal");

    QTest::newRow("berlin winter +0000") << QByteArray("Europe/Berlin") << "2024-03-05 12:00:00 +0000"
                                         << "2024-03-05 12:00:00" << "2024-03-05 13:00:00";
    // 12:00 at +0100 is 11:00 UTC, and Berlin's winter hour brings it back to 12:00.
    QTest::newRow("berlin +0100 is local") << QByteArray("Europe/Berlin") << "2024-03-05 12:00:00 +0100"
                                           << "2024-03-05 11:00:00" << "2024-03-05 12:00:00";
    QTest::newRow("19 chars is utc") << QByteArray("Europe/Berlin") << "2024-03-05 12:00:00"
                                     << "2024-03-05 12:00:00" << "2024-03-05 13:00:00";
    // The minutes of the offset count too: 12:00 less 1:30 is 10:30. Reading the hours alone would
    // give 11:00.
    QTest::newRow("half hour offset +0130") << QByteArray("UTC") << "2024-03-05 12:00:00 +0130"
                                            << "2024-03-05 10:30:00" << "2024-03-05 10:30:00";
    QTest::newRow("india offset +0530") << QByteArray("UTC") << "2024-03-05 12:00:00 +0530"
                                        << "2024-03-05 06:30:00" << "2024-03-05 06:30:00";
    // A negative offset is added to reach UTC, minutes included: 12:00 plus 3:30 is 15:30.
    QTest::newRow("negative half hour -0330") << QByteArray("UTC") << "2024-03-05 12:00:00 -0330"
                                              << "2024-03-05 15:30:00" << "2024-03-05 15:30:00";
    // The hour part "-00" is zero as a number and loses its sign, so the sign has to come from the
    // character itself. Taken from the number, the result would be 11:30 instead of 12:30.
    QTest::newRow("minus zero hours -0030") << QByteArray("UTC") << "2024-03-05 12:00:00 -0030"
                                            << "2024-03-05 12:30:00" << "2024-03-05 12:30:00";
    // The length is that of a text with offset, but the offset has no digits: it counts as zero
    // and the date stays readable.
    QTest::newRow("offset not a number") << QByteArray("UTC") << "2024-03-05 12:00:00 xxxxx"
                                         << "2024-03-05 12:00:00" << "2024-03-05 12:00:00";
    // 20:00 plus 5:30 passes midnight, so the local date is one day ahead of the stored one.
    QTest::newRow("kolkata") << QByteArray("Asia/Kolkata") << "2024-07-01 20:00:00 +0000"
                             << "2024-07-01 20:00:00" << "2024-07-02 01:30:00";
    // Summer time here is UTC-2:30, which turns 12:00 into 09:30.
    QTest::newRow("st johns summer") << QByteArray("America/St_Johns") << "2024-07-01 12:00:00 +0000"
                                     << "2024-07-01 12:00:00" << "2024-07-01 09:30:00";
    // 02:30 does not exist on Berlin's wall clock that night, but is a valid UTC instant.
    QTest::newRow("utc wall time in local gap") << QByteArray("Europe/Berlin") << "2024-03-31 02:30:00 +0000"
                                                << "2024-03-31 02:30:00" << "2024-03-31 04:30:00";
    // New York changes at 07:00 UTC that day, so at 02:30 UTC the winter offset of five hours
    // still holds and the local time is 21:30 on the day before.
    QTest::newRow("new york gap wall time") << QByteArray("America/New_York") << "2024-03-10 02:30:00"
                                            << "2024-03-10 02:30:00" << "2024-03-09 21:30:00";
    QTest::newRow("year end in berlin") << QByteArray("Europe/Berlin") << "2024-12-31 23:30:00 +0000"
                                        << "2024-12-31 23:30:00" << "2025-01-01 00:30:00";
}

void TestXAHelperDates::readStoredText()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, stored);
    QFETCH(QString, expectedUtc);
    QFETCH(QString, expectedLocal);
    ZoneScope scope(zone);

    const QDateTime dt = XAHelper::sqlDateToQDateTime(stored);
    QVERIFY(dt.isValid());
    // Checked on its own because the next comparison converts to UTC and would also accept a
    // result left in UTC.
    QCOMPARE(dt.timeSpec(), Qt::LocalTime);
    QCOMPARE(dt.toUTC(), utc(expectedUtc));
    QCOMPARE(dt.toString(kFormat), expectedLocal);
    QCOMPARE(XAHelper::sqlDateToLocaleAdjustedDate(stored), expectedLocal);
}

// Stored texts are read without Qt's format parser where every place holds a
// digit: the instant (or its absence) is the one the parser gives.
void TestXAHelperDates::storedTextReadsAsQtParses()
{
    ZoneScope scope("Europe/Berlin");
    // Besides impossible dates and times, the list has texts of the right length whose places hold
    // something other than a plain digit: a sign, a blank, a slash or full-width digits. "1:00:00"
    // is followed by two blanks to keep the length at 25.
    const QStringList texts{
        "2024-02-29 12:00:00 +0000", "2023-02-29 12:00:00 +0000", "2024-04-31 08:00:00 +0000",
        "0000-01-01 00:00:00 +0000", "0001-01-01 00:00:00 +0000", "9999-12-31 23:59:59 +0000",
        "2024-00-10 10:00:00 +0000", "2024-03-00 10:00:00 +0000", "2024-03-05 23:60:00 +0000",
        "2024-03-05 23:59:60 +0000", "2024-03-05 12:00:00 +0130", "2024-03-05 12:00:00 -0245",
        "2024-03-05 12:00:00", "2024-03-05 12:00:00 +00xx", "+024-03-05 12:00:00 +0000",
        "2024-03- 5 12:00:00 +0000", "2024-03-05 1:00:00  +0000", "2024/03/05 12:00:00 +0000",
        "2024-03-05 12-00-00 +0000", "２０２４-03-05 12:00:00 +0000"};
    for (const QString &text : texts) {
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
        // Starts out invalid and stays so unless both date and time parse, which is how a text
        // without an instant is expected.
        QDateTime expected;
        if (date.isValid() && time.isValid()) {
            expected = QDateTime(date, time, Qt::UTC);
            if (text.length() == 25) {
                const int sign = text.at(20) == QLatin1Char('-') ? -1 : 1;
                // The hours are read with their sign, the minutes without, so only the minutes are
                // multiplied by it. For "-0245" this is -(-7200 - 2700) = 9900 seconds, and 12:00
                // becomes 14:45 UTC. In "+00xx" the minutes fail to convert and toInt gives 0.
                expected = expected.addSecs(-(text.mid(20, 3).toInt() * 3600 + sign * text.mid(23, 2).toInt() * 60));
            }
        }
        const QDateTime read = XAHelper::sqlDateToQDateTime(text);
        // The loop has no data rows, so the text itself is passed along to name the failing case.
        // Two invalid results count as agreement, and the instants are then not compared.
        QVERIFY2(read.isValid() == expected.isValid(), qPrintable(text));
        if (expected.isValid())
            QVERIFY2(read.toUTC() == expected, qPrintable(text));
    }
}

void TestXAHelperDates::unreadableStoredText_data()
{
    // The rows fail for different reasons: a length other than 19 or 25, a value out of range,
    // letters in place of digits, or a wrong separator.
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString();
    QTest::newRow("date only") << "2024-03-05";
    QTest::newRow("20 chars") << "2024-03-05 12:00:00 ";
    QTest::newRow("24 chars") << "2024-03-05 12:00:00 +010";
    QTest::newRow("bad month") << "2024-13-05 12:00:00 +0000";
    // QTime ends at 23:59:59, so 24:00 is not taken as midnight of the next day.
    QTest::newRow("hour 24") << "2024-03-05 24:00:00 +0000";
    QTest::newRow("letters") << "abcd-ef-gh ij:kl:mn +0000";
    // The length and the digits are right here; the T alone makes the text unreadable.
    QTest::newRow("wrong separator") << "2024-03-05T12:00:00 +0000";
}

void TestXAHelperDates::unreadableStoredText()
{
    QFETCH(QString, stored);
    QVERIFY(!XAHelper::sqlDateToQDateTime(stored).isValid());
    // QCOMPARE holds a null and an empty QString to be equal, so these lines ask for no text
    // without telling the two apart.
    QCOMPARE(XAHelper::sqlDateToLocaleAdjustedDate(stored), QString());
    QCOMPARE(XAHelper::sqlDateToLocaleDateOnly(stored), QString());
    QCOMPARE(XAHelper::sqlDateToLocaleDate(stored, true, false), QString());
    QCOMPARE(XAHelper::sqlDateToLocaleDate(stored, false, true), QString());
    // The combined form of a non-empty unreadable text is a single blank.
    QCOMPARE(XAHelper::sqlDateToLocaleDate(stored), stored.isEmpty() ? QString() : QStringLiteral(" "));
    // A date that cannot be read is not reported as overdue, although it has no instant to
    // compare.
    QVERIFY(!XAHelper::isSQLDateOverdue(stored));
}

void TestXAHelperDates::writeIsUtc_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("input");
    QTest::addColumn<QString>("expected");

    // One instant is handed in with three time specs, as UTC, as Berlin time (12:15:30) and at a
    // fixed offset (15:45:30). The stored text must be the same for them.
    const QDateTime instant = utc("2024-06-01 10:15:30");
    QTest::newRow("utc value") << QByteArray("Europe/Berlin") << instant << "2024-06-01 10:15:30 +0000";
    QTest::newRow("berlin local") << QByteArray("Europe/Berlin") << instant.toLocalTime() << "2024-06-01 10:15:30 +0000";
    // 19800 seconds are 5 hours 30 minutes. The process zone is New York, so neither the value's
    // own offset nor the local one may show in the text.
    QTest::newRow("fixed offset +0530 value") << QByteArray("America/New_York") << instant.toOffsetFromUtc(19800)
                                       << "2024-06-01 10:15:30 +0000";
    // An invalid date-time is written as empty text, not as a made-up date.
    QTest::newRow("invalid") << QByteArray("Europe/Berlin") << QDateTime() << QString();
}

void TestXAHelperDates::writeIsUtc()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, input);
    QFETCH(QString, expected);
    ZoneScope scope(zone);
    QCOMPARE(XAHelper::qDateTimeToSQLDate(input), expected);
}

void TestXAHelperDates::nowIsUtc()
{
    ZoneScope scope("America/St_Johns");
    // 04:00 UTC is 01:30 in St. John's, a wall time that comes again an hour later when the clock
    // goes back, so a detour over local time could pick the wrong one. The 987 milliseconds must
    // be cut off, not rounded up to 04:00:01.
    XAClock::setFixedNow(utc("2024-11-03 04:00:00").addMSecs(987));
    QCOMPARE(XAHelper::sqlDateTimeNowUTC(), QStringLiteral("2024-11-03 04:00:00 +0000"));
}

// Any instant written and read back is the same instant, in every zone and
// on both sides of every daylight-saving change.
void TestXAHelperDates::roundTripInstant_data()
{
    QTest::addColumn<QByteArray>("zone");
    // The start is a UTC instant. In the zones that change, it lies 3 to 3.5 hours before the
    // change, so the 30 hours that follow cover both sides of it.
    QTest::addColumn<QDateTime>("start");

    const QList<QPair<QByteArray, QString>> days = {
        {"UTC", "2024-03-31 00:00:00"},
        {"Europe/Berlin", "2024-03-30 22:00:00"},
        {"Europe/Berlin", "2024-10-26 22:00:00"},
        {"America/New_York", "2024-03-10 04:00:00"},
        {"America/New_York", "2024-11-03 03:00:00"},
        {"Asia/Kolkata", "2024-03-31 00:00:00"},
        {"America/St_Johns", "2024-03-10 02:00:00"},
        {"America/St_Johns", "2024-11-03 01:00:00"},
    };
    // The start text is part of the row name because several zones appear twice, once for spring
    // and once for autumn.
    for (const auto &day : days)
        QTest::addRow("%s %s", day.first.constData(), qPrintable(day.second)) << day.first << utc(day.second);
}

void TestXAHelperDates::roundTripInstant()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, start);
    ZoneScope scope(zone);
    // Every 15 minutes over 30 hours around the change.
    for (int step = 0; step <= 30 * 4; ++step) {
        // Stepping is done in UTC and converted afterwards, so the repeated autumn hour is met
        // twice and the skipped spring hour not at all. Steps 0 to 120 reach exactly 30 hours.
        const QDateTime instant = start.addSecs(step * 15 * 60).toLocalTime();
        const QString stored = XAHelper::qDateTimeToSQLDate(instant);
        // 25 characters are 19 for date and time, a blank and five for the offset.
        QCOMPARE(stored.length(), 25);
        QVERIFY2(stored.endsWith(QLatin1String(" +0000")), qPrintable(stored));
        const QDateTime back = XAHelper::sqlDateToQDateTime(stored);
        QVERIFY2(back.isValid(), qPrintable(stored));
        // This compares instants, not wall clocks. In the repeated hour both passes show the same
        // local time, and mixing them up would be an error of one hour that only this line
        // notices.
        QCOMPARE(back, instant);
        QCOMPARE(XAHelper::sqlDateToLocaleAdjustedDate(stored), instant.toString(kFormat));
    }
}

// A typed local wall-clock date-time is stored as UTC with the offset of
// that date and time, and reads back as the same wall-clock time.
void TestXAHelperDates::typedDateRoundTrip_data()
{
    // The typed text goes in, stored is the UTC text expected from it, and readBack the local time
    // shown for that. readBack differs from the typed time just where that time was skipped.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("utc") << QByteArray("UTC") << "2024-03-05" << "2024-03-05 00:00:00 +0000" << "2024-03-05 00:00:00";
    // Local midnight in winter is 23:00 UTC, so the stored date is the day before the typed one.
    QTest::newRow("berlin winter date") << QByteArray("Europe/Berlin") << "2024-03-05"
                                        << "2024-03-04 23:00:00 +0000" << "2024-03-05 00:00:00";
    QTest::newRow("berlin summer date") << QByteArray("Europe/Berlin") << "2024-07-05"
                                        << "2024-07-04 22:00:00 +0000" << "2024-07-05 00:00:00";
    QTest::newRow("berlin before spring change") << QByteArray("Europe/Berlin") << "2024-03-31 01:30"
                                                 << "2024-03-31 00:30:00 +0000" << "2024-03-31 01:30:00";
    // From 03:00 on the summer offset holds: 03:30 less two hours is 01:30 UTC.
    QTest::newRow("berlin after spring change") << QByteArray("Europe/Berlin") << "2024-03-31 03:30"
                                                << "2024-03-31 01:30:00 +0000" << "2024-03-31 03:30:00";
    // Skipped hour: read with the offset before the change, shown in summer time.
    QTest::newRow("berlin skipped hour") << QByteArray("Europe/Berlin") << "2024-03-31 02:30"
                                         << "2024-03-31 01:30:00 +0000" << "2024-03-31 03:30:00";
    // The hour from 02:00 to 03:00 occurs twice that night. 04:00 is past it and has one meaning,
    // 03:00 UTC.
    QTest::newRow("berlin after autumn change") << QByteArray("Europe/Berlin") << "2024-10-27 04:00"
                                                << "2024-10-27 03:00:00 +0000" << "2024-10-27 04:00:00";
    // 9:30 PM is 21:30, and four hours of summer offset move it to 01:30 UTC on the next day.
    QTest::newRow("new york summer pm") << QByteArray("America/New_York") << "2024-07-04 9:30 PM"
                                        << "2024-07-05 01:30:00 +0000" << "2024-07-04 21:30:00";
    QTest::newRow("new york winter") << QByteArray("America/New_York") << "2024-01-15 08:00"
                                     << "2024-01-15 13:00:00 +0000" << "2024-01-15 08:00:00";
    // 02:30 with the winter offset of five hours is 07:30 UTC. By then summer time has begun, so
    // it is shown as 03:30.
    QTest::newRow("new york skipped hour") << QByteArray("America/New_York") << "2024-03-10 02:30"
                                           << "2024-03-10 07:30:00 +0000" << "2024-03-10 03:30:00";
    // The day starts in summer time, but noon is already winter time. The offset of midnight would
    // give 16:00 UTC instead of 17:00, so the typed time has to decide and not just the date.
    QTest::newRow("new york autumn day") << QByteArray("America/New_York") << "2024-11-03 12:00"
                                         << "2024-11-03 17:00:00 +0000" << "2024-11-03 12:00:00";
    QTest::newRow("kolkata") << QByteArray("Asia/Kolkata") << "2024-03-05 09:00"
                             << "2024-03-05 03:30:00 +0000" << "2024-03-05 09:00:00";
    QTest::newRow("kolkata midnight") << QByteArray("Asia/Kolkata") << "2024-03-05"
                                      << "2024-03-04 18:30:00 +0000" << "2024-03-05 00:00:00";
    QTest::newRow("st johns winter") << QByteArray("America/St_Johns") << "2024-01-10 10:00"
                                     << "2024-01-10 13:30:00 +0000" << "2024-01-10 10:00:00";
    QTest::newRow("st johns summer") << QByteArray("America/St_Johns") << "2024-07-10 10:00"
                                     << "2024-07-10 12:30:00 +0000" << "2024-07-10 10:00:00";
    // The same in spring with a half-hour zone: noon is at UTC-2:30 and gives 14:30, while the
    // offset of midnight would give 15:30.
    QTest::newRow("st johns spring change day") << QByteArray("America/St_Johns") << "2024-03-10 12:00"
                                                << "2024-03-10 14:30:00 +0000" << "2024-03-10 12:00:00";
    // 02:30 plus 3:30 is 06:00 UTC, which the summer offset of 2:30 then shows as 03:30.
    QTest::newRow("st johns skipped hour") << QByteArray("America/St_Johns") << "2024-03-10 02:30"
                                           << "2024-03-10 06:00:00 +0000" << "2024-03-10 03:30:00";
}

void TestXAHelperDates::typedDateRoundTrip()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, readBack);
    ZoneScope scope(zone);
    // The offset of today must not matter: pin "now" to the other half of the year.
    XAClock::setFixedNow(utc("2024-12-20 12:00:00"));

    const QString result = XAHelper::localeDateToSQLDate(typed);
    QCOMPARE(result, stored);
    QCOMPARE(XAHelper::sqlDateToLocaleAdjustedDate(result), readBack);

    // Converted again with "now" in June. In a zone with summer time, one of the two pinned times
    // has a different offset from the typed date, so using today's offset would fail in one of
    // them.
    XAClock::setFixedNow(utc("2024-06-20 12:00:00"));
    QCOMPARE(XAHelper::localeDateToSQLDate(typed), stored);
}

// Word counts and forms of typed text, read in Berlin (winter: UTC+1).
void TestXAHelperDates::typedDateForms_data()
{
    // stored is the exact text, also for input that cannot be converted. readable tells whether
    // the stored-text reader accepts that result.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("readable");

    QTest::newRow("empty") << QString() << QString() << false;
    QTest::newRow("one word iso") << "2024-03-05" << "2024-03-04 23:00:00 +0000" << true;
    QTest::newRow("unpadded dashes") << "2024-3-5" << "2024-03-04 23:00:00 +0000" << true;
    QTest::newRow("two words") << "2024-03-05 21:30" << "2024-03-05 20:30:00 +0000" << true;
    // Three words are date, time and AM/PM marker. With dots the day comes first, with slashes, as
    // in the next row, the month.
    QTest::newRow("three words dotted date") << "5.3.2024 9:30 PM" << "2024-03-05 20:30:00 +0000" << true;
    QTest::newRow("short us date") << "3/5/24 9:30" << "2024-03-05 08:30:00 +0000" << true;
    // The blanks split this date into four words, one more than the three that are handled, so the
    // result is the two separating blanks with nothing between them.
    QTest::newRow("long us date") << "Tuesday, March 5, 2024" << "  " << false;
    QTest::newRow("four words") << "a b c d" << "  " << false;
    // The date part comes out empty, yet the separator, midnight and the offset are still written,
    // with no shift to UTC. The result is too short to be read as a date.
    QTest::newRow("unreadable date") << "someday" << " 00:00:00 +0000" << false;
    // The parts keep their places, so 5 becomes the year and 2024 the day. That makes the text 27
    // characters long, which the reader refuses.
    QTest::newRow("day-month-year dashes") << "5-3-2024" << "0005-03-2024 00:00:00 +0000" << false;
    // Here the time part is empty and the date stays, which leaves two blanks in a row and 17
    // characters.
    QTest::newRow("unreadable time") << "2024-03-05 1:2:3:4" << "2024-03-05  +0000" << false;
    // This result has the proper 25 characters; it is the hour 25 that keeps it from being read.
    QTest::newRow("hour out of range") << "2024-03-05 25:00" << "2024-03-05 25:00:00 +0000" << false;
}

void TestXAHelperDates::typedDateForms()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, readable);
    QCOMPARE(XAHelper::localeDateToSQLDate(typed), stored);
    // Whatever is not a full date-time must not read as one.
    QCOMPARE(XAHelper::sqlDateToQDateTime(stored).isValid(), readable);
}

void TestXAHelperDates::dateWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    QTest::newRow("iso") << "2024-03-05" << "2024-03-05";
    // The parts are filled with zeros to four, two and two digits, which the fixed positions of
    // the stored form need.
    QTest::newRow("padding") << "2024-3-5" << "2024-03-05";
    QTest::newRow("not reordered") << "5-3-2024" << "0005-03-2024";
    // A part that is no number becomes 00 and the text is still returned. The month 00 makes it
    // fail later, when it is read.
    QTest::newRow("non-number part") << "2024-x-5" << "2024-00-05";
    // Any number of dash-separated parts other than three gives a null string, as the next row
    // shows for four.
    QTest::newRow("two dash parts") << "2024-03" << QString();
    QTest::newRow("four dash parts") << "2024-03-05-01" << QString();
    // This is the layout of Qt's own text date; the blanks belong to the one word passed in.
    QTest::newRow("text date") << "Tue Mar 5 2024" << "2024-03-05";
    // The two-digit year 24 has to end up as 2024, not as 1924.
    QTest::newRow("us short two-digit year") << "3/5/24" << "2024-03-05";
    QTest::newRow("dotted") << "5.3.2024" << "2024-03-05";
    QTest::newRow("nothing") << "tomorrow" << QString();
}

void TestXAHelperDates::dateWord()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    const QString result = XAHelper::convertLocaleDateToSQLNotation(word);
    QCOMPARE(result, expected);
    // The comparison above does not tell null from empty, and null is the sign for a word that
    // could not be converted.
    QCOMPARE(result.isNull(), expected.isNull());
}

void TestXAHelperDates::timeWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    // Missing minutes and seconds are filled in as zero.
    QTest::newRow("hour") << "9" << "09:00:00";
    QTest::newRow("hour minute") << "9:5" << "09:05:00";
    QTest::newRow("full") << "21:30:15" << "21:30:15";
    QTest::newRow("pm joined") << "9:30PM" << "21:30:00";
    // The marker is recognised in lower case and with dots: 9 plus 12 is 21.
    QTest::newRow("pm lower dotted") << "9:30p.m." << "21:30:00";
    QTest::newRow("am") << "9:30am" << "09:30:00";
    QTest::newRow("blank before marker") << "7 PM" << "19:00:00";
    // Twelve is the exception to adding 12 for PM, as 12 plus 12 would give the hour 24. With AM,
    // in the next row, it becomes 00.
    QTest::newRow("noon pm stays 12") << "12:15PM" << "12:15:00";
    QTest::newRow("midnight am is 00") << "12:15AM" << "00:15:00";
    // Without a marker the hour is taken as written, so 12 stays noon.
    QTest::newRow("plain 12") << "12:00" << "12:00:00";
    // An empty word is midnight, not an error. In this table only the word with four parts gives
    // null.
    QTest::newRow("empty") << "" << "00:00:00";
    QTest::newRow("too many parts") << "1:2:3:4" << QString();
}

void TestXAHelperDates::timeWord()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    const QString result = XAHelper::convertLocaleTimeToSQLNotation(word);
    QCOMPARE(result, expected);
    QCOMPARE(result.isNull(), expected.isNull());
}

void TestXAHelperDates::zoneOffsetText_data()
{
    QTest::addColumn<QByteArray>("zone");
    // Read as UTC and pinned as the current time, since the offset asked for is the one in force
    // at that moment.
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("expected");

    QTest::newRow("utc") << QByteArray("UTC") << "2024-01-10 12:00:00" << "+0000";
    QTest::newRow("berlin winter") << QByteArray("Europe/Berlin") << "2024-01-10 12:00:00" << "+0100";
    QTest::newRow("berlin summer") << QByteArray("Europe/Berlin") << "2024-07-10 12:00:00" << "+0200";
    QTest::newRow("new york winter") << QByteArray("America/New_York") << "2024-01-10 12:00:00" << "-0500";
    QTest::newRow("kolkata") << QByteArray("Asia/Kolkata") << "2024-01-10 12:00:00" << "+0530";
    // The sign stands once in front and covers hours and minutes alike: minus 210 minutes is
    // "-0330", and in summer minus 150 is "-0230".
    QTest::newRow("st johns winter") << QByteArray("America/St_Johns") << "2024-01-10 12:00:00" << "-0330";
    QTest::newRow("st johns summer") << QByteArray("America/St_Johns") << "2024-07-10 12:00:00" << "-0230";
}

void TestXAHelperDates::zoneOffsetText()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, now);
    QFETCH(QString, expected);
    ZoneScope scope(zone);
    // Without a pinned time the summer and winter rows would pass or fail with the day of the run.
    XAClock::setFixedNow(utc(now));
    QCOMPARE(XAHelper::getLocaleTimeZoneOffset(), expected);
}

void TestXAHelperDates::displayTexts()
{
    // en_US, Berlin: 2024-03-05 20:05 UTC is 21:05 local.
    const QString stored = QStringLiteral("2024-03-05 20:05:00 +0000");
    // The two flags ask for the time alone and the date alone. With neither, date and time are
    // joined by a blank; with both, the time wins.
    QCOMPARE(XAHelper::sqlDateToLocaleDate(stored, true, false), QStringLiteral("9:05 PM"));
    QCOMPARE(XAHelper::sqlDateToLocaleDate(stored, false, true), QStringLiteral("3/5/24"));
    QCOMPARE(XAHelper::sqlDateToLocaleDate(stored, true, true), QStringLiteral("9:05 PM"));
    QCOMPARE(XAHelper::sqlDateToLocaleDate(stored), QStringLiteral("3/5/24 9:05 PM"));
    QCOMPARE(XAHelper::sqlDateToLocaleDateOnly(stored), QStringLiteral("3/5/24"));
    // The local date can differ from the UTC date.
    QCOMPARE(XAHelper::sqlDateToLocaleDateOnly(QStringLiteral("2024-03-05 23:30:00 +0000")), QStringLiteral("3/6/24"));
}

// Every shown date-time takes the locale's short time without seconds, also
// in locales whose short form has seconds (the C locale: "HH:mm:ss").
void TestXAHelperDates::shownTimesHaveNoSeconds_data()
{
    QTest::addColumn<QString>("locale");
    // Selects which call the test makes: three forms of the stored-text conversion or two of the
    // LocaleHelper functions.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("expected");
    // 2026-12-14 01:10:07 UTC is 02:10:07 in Berlin.
    const struct
    {
        const char *locale;
        const char *date;
        const char *time;
        const char *dateTime;
    } rows[] = {
        {"C", "14 Dec 2026", "02:10", "14 Dec 2026 02:10"},
        {"en_US", "12/14/26", "2:10 AM", "12/14/26 2:10 AM"},
        {"de_DE", "14.12.26", "02:10", "14.12.26 02:10"},
        {"en_GB", "14/12/2026", "02:10", "14/12/2026 02:10"},
    };
    // Five places for each of the four locales. The panel and the picker date-time share one
    // expected text, so the two separate ways of formatting must agree.
    for (const auto &row : rows) {
        const QString l = QLatin1String(row.locale);
        QTest::newRow(qPrintable(l + " task panel date")) << l << "panel" << QString::fromUtf8(row.dateTime);
        QTest::newRow(qPrintable(l + " list row time")) << l << "time" << QString::fromUtf8(row.time);
        QTest::newRow(qPrintable(l + " list row date")) << l << "date" << QString::fromUtf8(row.date);
        QTest::newRow(qPrintable(l + " picker time")) << l << "helperTime" << QString::fromUtf8(row.time);
        QTest::newRow(qPrintable(l + " picker date-time")) << l << "helperDateTime" << QString::fromUtf8(row.dateTime);
    }
}

void TestXAHelperDates::shownTimesHaveNoSeconds()
{
    QFETCH(QString, locale);
    QFETCH(QString, place);
    QFETCH(QString, expected);
    // A default-constructed QLocale is the current default. It is kept here because setDefault
    // changes the whole process.
    const QLocale before;
    QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
    const QString stored = QStringLiteral("2026-12-14 01:10:07 +0000");
    // The wall time the stored text has in Berlin. Its 7 seconds must not show up in any of the
    // expected texts.
    const QDateTime local(QDate(2026, 12, 14), QTime(2, 10, 7));
    // Created after the default locale is set, so it cannot have picked up the earlier one.
    LocaleHelper helper;
    QString shown;
    if (place == QLatin1String("panel"))
        shown = XAHelper::sqlDateToLocaleDate(stored);
    else if (place == QLatin1String("time"))
        shown = XAHelper::sqlDateToLocaleDate(stored, true);
    else if (place == QLatin1String("date"))
        shown = XAHelper::sqlDateToLocaleDate(stored, false, true);
    else if (place == QLatin1String("helperTime"))
        shown = helper.localTime(local.time(), LocaleHelper::TimeFullShort);
    else
        shown = helper.localDateTime(local, LocaleHelper::DateTimeFullShort);
    // Comes before the comparison, since a failing QCOMPARE returns at once and would leave the
    // row's locale to later tests.
    QLocale::setDefault(before);
    QCOMPARE(shown, expected);
}

void TestXAHelperDates::overdue_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("expected");

    // "now" is pinned to 2024-03-05 12:00:00 UTC.
    QTest::newRow("past") << "2024-03-05 11:59:59 +0000" << QString() << true;
    // The comparison is strict: a date becomes overdue one second after it, not at the same
    // second.
    QTest::newRow("equal is not overdue") << "2024-03-05 12:00:00 +0000" << QString() << false;
    QTest::newRow("future") << "2024-03-05 12:00:01 +0000" << QString() << false;
    // 12:30 at +0100 is 11:30 UTC, half an hour past, although the written time looks later than
    // the pinned noon.
    QTest::newRow("offset moves it past") << "2024-03-05 12:30:00 +0100" << QString() << true;
    QTest::newRow("19 chars") << "2024-03-04 12:00:00" << QString() << true;
    QTest::newRow("reference later") << "2024-01-01 00:00:00 +0000" << "2024-01-01 00:00:01 +0000" << true;
    // The date is long past by the pinned clock but later than the reference, so a given reference
    // replaces "now".
    QTest::newRow("reference earlier") << "2024-01-01 00:00:00 +0000" << "2023-12-31 23:59:59 +0000" << false;
    QTest::newRow("no date") << QString() << QString() << false;
    QTest::newRow("unreadable date") << "2024-03-04" << QString() << false;
    // A reference that cannot be read gives false. Falling back to "now" would give true here, as
    // the date lies two months back.
    QTest::newRow("unreadable reference") << "2024-01-01 00:00:00 +0000" << "soon" << false;
}

void TestXAHelperDates::overdue()
{
    QFETCH(QString, date);
    QFETCH(QString, reference);
    QFETCH(bool, expected);
    XAClock::setFixedNow(utc("2024-03-05 12:00:00"));
    QCOMPARE(XAHelper::isSQLDateOverdue(date, reference), expected);
}

void TestXAHelperDates::names()
{
    // 4 March 2024 is a Monday, so adding i days lands on the name at index i in both lists.
    const QDate monday(2024, 3, 4);
    const QStringList longNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const QStringList shortNames = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(XAHelper::getWeekdayAsString(monday.addDays(i)), longNames.at(i));
        QCOMPARE(XAHelper::getWeekdayAsShortString(monday.addDays(i)), shortNames.at(i));
    }
    const QStringList months = {"January", "February", "March", "April", "May", "June", "July",
                                "August", "September", "October", "November", "December"};
    // The months of QDate count from 1 and the list from 0, hence the m - 1.
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(XAHelper::getMonthAsString(QDate(2024, m, 15)), months.at(m - 1));

    // An invalid date has no weekday or month and must give empty text rather than reach into a
    // name list.
    QCOMPARE(XAHelper::getWeekdayAsString(QDate()), QString());
    QCOMPARE(XAHelper::getWeekdayAsShortString(QDate()), QString());
    QCOMPARE(XAHelper::getMonthAsString(QDate()), QString());
}

// A local wall clock as an instant, and a stored instant read back, around
// both daylight-saving changes of Berlin and in zones without one; each is
// first converted in another zone and then twice in its own, so that a
// conversion remembered in one zone never answers in another and the
// remembered answer equals the first.
void TestXAHelperDates::wallClockAcrossZoneChanges_data()
{
    // wall is the local time put in, instant the UTC time it stands for, and shown the local time
    // read back from that instant.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("wall");
    QTest::addColumn<QString>("instant");
    QTest::addColumn<QString>("shown");
    const QByteArray berlin("Europe/Berlin");
    QTest::newRow("Berlin, day before spring") << berlin << "2026-03-28 02:30:00" << "2026-03-28 01:30:00" << "2026-03-28 02:30:00";
    QTest::newRow("Berlin, last winter minute") << berlin << "2026-03-29 01:59:00" << "2026-03-29 00:59:00" << "2026-03-29 01:59:00";
    // 02:30 does not exist that night. Taken at UTC+1 it is 01:30 UTC, which is summer time
    // already and shows as 03:30.
    QTest::newRow("Berlin, skipped hour") << berlin << "2026-03-29 02:30:00" << "2026-03-29 01:30:00" << "2026-03-29 03:30:00";
    QTest::newRow("Berlin, first summer hour") << berlin << "2026-03-29 03:00:00" << "2026-03-29 01:00:00" << "2026-03-29 03:00:00";
    QTest::newRow("Berlin, day after spring") << berlin << "2026-03-30 00:00:00" << "2026-03-29 22:00:00" << "2026-03-30 00:00:00";
    QTest::newRow("Berlin, last summer minute") << berlin << "2026-10-25 01:59:00" << "2026-10-24 23:59:00" << "2026-10-25 01:59:00";
    // 02:30 occurs twice that night. The first one is meant, still at UTC+2 and so 00:30 UTC; the
    // second would be 01:30 UTC.
    QTest::newRow("Berlin, repeated hour") << berlin << "2026-10-25 02:30:00" << "2026-10-25 00:30:00" << "2026-10-25 02:30:00";
    QTest::newRow("Berlin, after the repeat") << berlin << "2026-10-25 03:00:00" << "2026-10-25 02:00:00" << "2026-10-25 03:00:00";
    QTest::newRow("Berlin, day after autumn") << berlin << "2026-10-26 00:00:00" << "2026-10-25 23:00:00" << "2026-10-26 00:00:00";
    // Tokyo is at UTC+9 all year, so 02:30 exists there and is 17:30 UTC of the day before.
    // Berlin's skipped hour must not leak into it.
    QTest::newRow("Tokyo, Berlin's spring night") << QByteArray("Asia/Tokyo") << "2026-03-29 02:30:00" << "2026-03-28 17:30:00" << "2026-03-29 02:30:00";
    QTest::newRow("Tokyo, Berlin's autumn night") << QByteArray("Asia/Tokyo") << "2026-10-25 02:30:00" << "2026-10-24 17:30:00" << "2026-10-25 02:30:00";
    QTest::newRow("UTC, Berlin's spring night") << QByteArray("UTC") << "2026-03-29 02:30:00" << "2026-03-29 02:30:00" << "2026-03-29 02:30:00";
}

void TestXAHelperDates::wallClockAcrossZoneChanges()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, wall);
    QFETCH(QString, instant);
    QFETCH(QString, shown);
    const QDate date = QDate::fromString(wall.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(wall.mid(11), QStringLiteral("HH:mm:ss"));
    const QString stored = instant + QStringLiteral(" +0000");
    {
        // Picks a zone different from the row's own: Berlin for the Tokyo rows, Tokyo for the
        // rest. The block has to end before the row's own zone is set, because this scope's
        // destructor switches to Berlin.
        ZoneScope other(zone == "Asia/Tokyo" ? QByteArray("Europe/Berlin") : QByteArray("Asia/Tokyo"));
        // Proves that the other zone really gives another answer, so a remembered one would be
        // noticed further down. Berlin's 02:30 read in Tokyo, for example, is 17:30 UTC of the day
        // before.
        QVERIFY(XAHelper::wallClockDateTime(date, time).toUTC() != utc(instant));
        QVERIFY(XAHelper::sqlDateToQDateTime(stored).toString(kFormat) != shown);
    }
    ZoneScope own(zone);
    // The first pass follows a change of zone, the second repeats the same input in the same zone,
    // where a remembered answer may be used.
    for (int pass = 0; pass < 2; ++pass) {
        const QDateTime local = XAHelper::wallClockDateTime(date, time);
        QCOMPARE(local.timeSpec(), Qt::LocalTime);
        QCOMPARE(local.toUTC(), utc(instant));
        QCOMPARE(local.toString(kFormat), shown);
        const QDateTime read = XAHelper::sqlDateToQDateTime(stored);
        QCOMPARE(read.timeSpec(), Qt::LocalTime);
        // The two values come by different ways, one from a wall clock and one from stored UTC
        // text, and must meet at the same instant.
        QCOMPARE(read, local);
        QCOMPARE(read.toString(kFormat), shown);
    }
}

// The moc output is included after this because the class with Q_OBJECT is declared in a source
// file, not in a header.
QUENMARK_TEST_MAIN(TestXAHelperDates)
#include "tst_xahelper_dates.moc"

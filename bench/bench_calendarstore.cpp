// The calendar folder store against KCalendarCore's own reading and
// expansion of the same files: a folder of 50 calendars with about 10,000
// occurrences a year (weekly and fortnightly series in a named zone, monthly
// all-day series, single events and moved instances), loaded, and a 28-day
// window listed. Each pair prints its ratio (store / KCalendarCore). And
// My Day's refreshes with one runaway file in the folder, and the start
// with it: the folder's reading and My Day's first refresh.
#include "TestEnvironment.h"

#include "platform/XACalendarStore.h"

#include <KCalendarCore/Event>
#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>
#include <KCalendarCore/OccurrenceIterator>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <functional>
#include <random>

namespace {
// The files are numbered 00 to 49 from this, and the runaway cases expect this many calendars plus
// one.
const int kCalendars = 50;

// The quotes keep T and Z as literal letters in Qt's date format. The conversion to UTC comes
// first, so the Z holds: 09:00 in Berlin on 24 January gives 20240124T080000Z.
QByteArray stamp(const QDateTime &utc)
{
    return utc.toUTC().toString("yyyyMMdd'T'HHmmss'Z'").toLatin1();
}

// One calendar of about 200 occurrences a year.
QByteArray calendarText(int n, std::mt19937 &rng)
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//bench//EN\r\nX-WR-CALNAME:Calendar "
        + QByteArray::number(n) + "\r\n";
    // Appends straight to out. The lines passed in must end in CRLF, because END:VEVENT follows
    // them directly.
    auto event = [&](const QByteArray &uid, const QByteArray &lines) {
        out += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20240101T000000Z\r\n" + lines + "END:VEVENT\r\n";
    };
    const QByteArray tag = QByteArray::number(n);
    for (int s = 0; s < 2; ++s) {
        // Hours run from 8 to 16, so an instance moved by two hours still ends on its own day, at
        // 19:00 at the latest.
        const int hour = 8 + int(rng() % 9);
        // Days 1 to 7, padded so that the joined date keeps its eight digits.
        const QByteArray day = QByteArray::number(int(1 + rng() % 7)).rightJustified(2, '0');
        const QByteArray at = "202401" + day + "T" + QByteArray::number(hour).rightJustified(2, '0') + "0000";
        event("weekly-" + tag + "-" + QByteArray::number(s),
              "DTSTART;TZID=Europe/Berlin:" + at + "\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Weekly\r\n");
        // Five moved instances of each weekly series.
        for (int m = 0; m < 5; ++m) {
            // The instances moved are those 3, 12, 21, 30 and 39 weeks after the first. Building
            // the time in the Berlin zone keeps the wall clock hour over the change to summer
            // time: a 09:00 series from 3 January has its instance of 24 January at 08:00 UTC but
            // that of 29 May at 07:00 UTC. With a fixed offset the RECURRENCE-ID would miss the
            // instance.
            QDateTime original(QDate(2024, 1, day.toInt()).addDays(7 * (3 + m * 9)), QTime(hour, 0),
                               QTimeZone("Europe/Berlin"));
            // The UID is the series' own. Together with RECURRENCE-ID it makes this event replace
            // one instance instead of adding another.
            event("weekly-" + tag + "-" + QByteArray::number(s),
                  "RECURRENCE-ID:" + stamp(original) + "\r\nDTSTART:" + stamp(original.addSecs(7200))
                      + "\r\nDURATION:PT1H\r\nSUMMARY:Weekly moved\r\n");
        }
    }
    event("fortnight-" + tag, "DTSTART;TZID=Europe/Berlin:20240103T070000\r\nDTEND;TZID=Europe/Berlin:20240103T073000\r\n"
                              "RRULE:FREQ=WEEKLY;INTERVAL=2\r\nSUMMARY:Fortnight\r\n");
    // DTEND is exclusive for dates, so 15 to 16 January is one day.
    event("monthly-" + tag, "DTSTART;VALUE=DATE:20240115\r\nDTEND;VALUE=DATE:20240116\r\nRRULE:FREQ=MONTHLY\r\n"
                            "SUMMARY:Monthly\r\n");
    // These bring the year to about 200: two weekly series of 52 or 53, 26 fortnightly, 12 monthly
    // and 60 single occurrences make 202 to 204.
    for (int i = 0; i < 60; ++i) {
        // 2024 is a leap year: offsets 0 to 365 reach from 1 January to 31 December.
        const QDateTime start(QDate(2024, 1, 1).addDays(int(rng() % 366)), QTime(int(rng() % 24), 0), Qt::UTC);
        event("single-" + tag + "-" + QByteArray::number(i),
              "DTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(start.addSecs(1800 + 1800 * int(rng() % 4)))
                  + "\r\nSUMMARY:Single\r\n");
    }
    return out + "END:VCALENDAR\r\n";
}

// Returns the mean time of one run in milliseconds, the first run included; runs must be above
// zero. What work builds and destroys inside itself is timed too, so setup that should not count
// has to happen before the call.
double msecsOf(int runs, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work();
    return double(timer.nsecsElapsed()) / 1e6 / runs;
}
} // namespace

// Qt Test calls initTestCase first, and it fills the shared folder that the other cases read. The
// runaway cases work on copies, so their extra file does not reach the load and listing figures.
class BenchCalendarStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The fixed seed repeats the same draws in every run, so timings stay comparable. One
        // generator serves all the files, which makes the calendars differ.
        std::mt19937 rng(32);
        for (int n = 0; n < kCalendars; ++n) {
            QFile file(_dir.filePath(QString("calendar%1.ics").arg(n, 2, 10, QChar('0'))));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(calendarText(n, rng));
        }
        XACalendarStore store(_dir.path());
        QVERIFY(loaded(store));
        // The bounds are local midnights while the single events are set in UTC, so the count can
        // shift slightly with the machine's time zone.
        const auto year = store.events(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
        qInfo("%d calendars, %d occurrences in 2024", store.calendars().size(), int(year.size()));
    }

    void load()
    {
        // A new store for each run, so that every run reads the folder again. The wait for its
        // loading is part of the time.
        const double store = msecsOf(5, [this] {
            XACalendarStore s(_dir.path());
            loaded(s);
        });
        const double kcal = msecsOf(5, [this] { readWithKCalendarCore(); });
        const QStringList files = QDir(_dir.path()).entryList({"*.ics"}, QDir::Files, QDir::Name);
        // Reads the files one after the other on this thread, to set the parsing cost apart from
        // what the store gains or loses by its own way of loading.
        const double direct = msecsOf(5, [&] {
            for (const QString &name : files)
                XACalendarStore::readFile(_dir.filePath(name));
        });
        // Opening and reading the files counts here as well, not the normalizing alone.
        const double normalizing = msecsOf(5, [&] {
            for (const QString &name : files) {
                QFile file(_dir.filePath(name));
                file.open(QIODevice::ReadOnly);
                XACalendarStore::normalizedText(file.readAll());
            }
        });
        qInfo("read without threads %.1f ms, text normalizing %.1f ms", direct, normalizing);
        qInfo("load: store %.1f ms, KCalendarCore %.1f ms, ratio %.2f", store, kcal, store / kcal);
    }

    void list28Days()
    {
        XACalendarStore store(_dir.path());
        QVERIFY(loaded(store));
        const QList<KCalendarCore::MemoryCalendar::Ptr> calendars = readWithKCalendarCore();
        // The window runs from 18 March to 15 April. It takes in Berlin's change to summer time on
        // 31 March and ends on the day of a monthly all-day event.
        const QDateTime from(QDate(2024, 3, 18), QTime(0, 0), Qt::LocalTime);
        const QDateTime till = from.addDays(28);
        int storeCount = 0;
        int kcalCount = 0;
        const double storeMs = msecsOf(50, [&] { storeCount = store.events(from, till).size(); });
        const double kcalMs = msecsOf(50, [&] {
            // Reset in each run, or the count printed would be the sum of all 50.
            kcalCount = 0;
            for (const auto &calendar : calendars) {
                KCalendarCore::OccurrenceIterator it(*calendar, from, till);
                while (it.hasNext()) {
                    it.next();
                    ++kcalCount;
                }
            }
        });
        // KCalendarCore counts more: its window takes in the whole day of
        // till (single events, and the all-day occurrences starting at till).
        qInfo("28 days: store %.2f ms (%d occurrences), KCalendarCore %.2f ms (%d), ratio %.2f", storeMs, storeCount,
              kcalMs, kcalCount, storeMs / kcalMs);
    }

    // My Day's default agenda (five day windows a refresh) over the folder
    // and one runaway file: 3,000 every-second series that never match
    // (milliseconds each a window). Three refreshes, the event loop turning
    // between them.
    void myDayWithARunawayFile()
    {
        QTemporaryDir dir;
        QVERIFY(copyWithARunawayFile(dir));
        XACalendarStore store(dir.path());
        QVERIFY(loaded(store));
        QCOMPARE(store.calendars().size(), kCalendars + 1);
        const QDateTime from(QDate(2024, 3, 18), QTime(0, 0), Qt::LocalTime);
        QStringList refreshes;
        int count = 0;
        for (int r = 0; r < 3; ++r) {
            QElapsedTimer clock;
            clock.start();
            // Five separate one-day queries, 18 to 22 March, because the cost of the runaway
            // series comes with every window.
            for (int day = 0; day < 5; ++day)
                count += store.events(from.addDays(day), from.addDays(day + 1)).size();
            refreshes << QString::number(clock.nsecsElapsed() / 1e6, 'f', 1);
            QCoreApplication::processEvents();
        }
        // The count is the sum over the three refreshes, not that of one.
        qInfo("My Day's 5 days with a runaway file, three refreshes: %s ms (%d occurrences)",
              qPrintable(refreshes.join(", ")), count);
    }

    // The same folder from the start: the time until its reading ends, the
    // longest turn of the event loop meanwhile (the window's thread), and
    // My Day's first refresh of its five days from today.
    void startWithARunawayFile()
    {
        QTemporaryDir dir;
        QVERIFY(copyWithARunawayFile(dir));
        QElapsedTimer clock;
        clock.start();
        // Starts at zero, the clock's start, so the first gap measured also covers the store's
        // constructor, which runs on this thread before the loop turns.
        qint64 lastTurn = 0;
        qint64 longestTurn = 0;
        QTimer ticks;
        ticks.setInterval(5);
        // The timer can fire only while loaded() runs the event loop. A gap near the 5 ms interval
        // means the loop was free; a longer one shows how long something held this thread.
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestTurn = qMax(longestTurn, now - lastTurn);
            lastTurn = now;
        });
        ticks.start();
        XACalendarStore store(dir.path());
        QVERIFY(loaded(store));
        const double loadMs = clock.nsecsElapsed() / 1e6;
        ticks.stop();
        QCOMPARE(store.calendars().size(), kCalendars + 1);
        QDateTime today = QDateTime::currentDateTime();
        today.setTime(QTime(0, 0));
        clock.restart();
        int count = 0;
        for (int day = 0; day < 5; ++day)
            count += store.events(today.addDays(day), today.addDays(day + 1)).size();
        const double refreshMs = clock.nsecsElapsed() / 1e6;
        qInfo("start with a runaway file: reading %.1f ms (longest event loop turn %.1f ms), "
              "My Day's first refresh %.1f ms (%d occurrences)",
              loadMs, longestTurn / 1e6, refreshMs, count);
    }

private:
    // The 50 calendars and runaway.ics in dir.
    bool copyWithARunawayFile(QTemporaryDir &dir)
    {
        // QFile::copy does not overwrite, so dir must not hold files of these names yet.
        for (const QString &name : QDir(_dir.path()).entryList({"*.ics"}, QDir::Files))
            if (!QFile::copy(_dir.filePath(name), dir.filePath(name)))
                return false;
        QByteArray runaway = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//bench//EN\r\n";
        // February has no 30th, so the rule finds no date, and without COUNT or UNTIL it sets the
        // search no end.
        for (int n = 0; n < 3000; ++n)
            runaway += "BEGIN:VEVENT\r\nUID:never" + QByteArray::number(n)
                + "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240101T000000Z\r\nDTEND:20240101T000001Z\r\n"
                  "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:Never\r\nEND:VEVENT\r\n";
        runaway += "END:VCALENDAR\r\n";
        QFile file(dir.filePath("runaway.ics"));
        return file.open(QIODevice::WriteOnly) && file.write(runaway) == runaway.size();
    }

    static bool loaded(XACalendarStore &store)
    {
        // Asked first because a store that has already finished would not send the signal again,
        // and the wait would last its full minute.
        if (!store.isLoading())
            return true;
        QSignalSpy spy(&store, &XACalendarStore::loadFinished);
        return spy.wait(60000);
    }

    // A file that KCalendarCore cannot parse is left out of the list.
    QList<KCalendarCore::MemoryCalendar::Ptr> readWithKCalendarCore()
    {
        QList<KCalendarCore::MemoryCalendar::Ptr> list;
        const QStringList files = QDir(_dir.path()).entryList({"*.ics"}, QDir::Files, QDir::Name);
        for (const QString &name : files) {
            QFile file(_dir.filePath(name));
            file.open(QIODevice::ReadOnly);
            KCalendarCore::MemoryCalendar::Ptr calendar(new KCalendarCore::MemoryCalendar(QTimeZone::systemTimeZone()));
            if (KCalendarCore::ICalFormat().fromRawString(calendar, file.readAll()))
                list.append(calendar);
        }
        return list;
    }

    // Lives as long as the test object and removes the folder when destroyed.
    QTemporaryDir _dir;
};

QUENMARK_TEST_MAIN(BenchCalendarStore)
#include "bench_calendarstore.moc"

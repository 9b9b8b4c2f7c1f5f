// The calendar event model over a folder of iCalendar files with a pinned
// clock and zone: agenda day groups, the event rows and their roles, the
// time texts, the calendar filter, reloading on a file change, and the
// model reset that keeps attached views from holding deleted rows; every
// model here is watched by the model contract (layout changes announced).
#include "TestEnvironment.h"
#include "../models/ModelContract.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "platform/XACalendarStore.h"
#include "ui/XACalendarModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>

namespace {
// Writes small iCalendar files to a temporary folder, lets an XACalendarStore read them and
// compares the rows an XACalendarModel makes of them. init() pins the clock to 10:00 on Wednesday
// 6 March 2024, writes the Home and Work files and waits until the store has loaded. A model stays
// empty until setEventStore() gives it a store and fills it in the same call, so settings for
// period and filter are written before that. rowsOf() flattens the rows to strings, and the row
// numbers used in the tests follow from that order.
QByteArray ics(const QByteArray &name, const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//tests//EN\r\nX-WR-CALNAME:" + name
        + "\r\nX-WR-RELCALID:" + name.toLower() + "\r\n" + body + "END:VCALENDAR\r\n";
}

// The extra lines go in as they are, so each must end in CRLF or it runs into the next property.
// Two events with the same UID stand for a series and its moved occurrence.
QByteArray vevent(const QByteArray &uid, const QByteArray &summary, const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20240301T080000Z\r\nSUMMARY:" + summary + "\r\n" + lines
        + "END:VEVENT\r\n";
}

// Work: a stand-up on three mornings (the second moved to 11:00, the third
// dropped), a workshop, a cancelled meeting and a call of no length.
const QByteArray kWork = ics(
    "Work",
    "COLOR:#4169e1\r\n"
        + vevent("standup@x", "Stand-up",
                "DTSTART;TZID=Europe/Berlin:20240306T090000\r\nDTEND;TZID=Europe/Berlin:20240306T091500\r\n"
                "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE;TZID=Europe/Berlin:20240308T090000\r\n")
        + vevent("standup@x", "Stand-up (moved)",
                "RECURRENCE-ID;TZID=Europe/Berlin:20240307T090000\r\n"
                "DTSTART;TZID=Europe/Berlin:20240307T110000\r\nDTEND;TZID=Europe/Berlin:20240307T111500\r\n")
        + vevent("workshop@x", "Workshop", "DTSTART:20240307T080000Z\r\nDTEND:20240307T163000Z\r\n")
        + vevent("cancelled@x", "Cancelled meeting",
                "DTSTART:20240306T130000Z\r\nDTEND:20240306T140000Z\r\nSTATUS:CANCELLED\r\n")
        + vevent("call@x", "Call", "DTSTART:20240306T090000Z\r\nDTEND:20240306T090000Z\r\n"));

// Home: a birthday today, an event half an hour after Friday's midnight
// (Thursday in UTC) and a trip of three days next week.
const QByteArray kHome = ics(
    "Home",
    "COLOR:#2e8b57\r\n"
        + vevent("birthday@x", "Birthday", "DTSTART;VALUE=DATE:20240306\r\nDTEND;VALUE=DATE:20240307\r\n")
        + vevent("early@x", "Early", "DTSTART:20240307T233000Z\r\nDTEND:20240308T000000Z\r\n")
        + vevent("trip@x", "Trip", "DTSTART;VALUE=DATE:20240313\r\nDTEND;VALUE=DATE:20240316\r\n"));

// True only when all the bytes were taken. An existing file is replaced, and the file is closed on
// return, so a store can read it right after.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool waitLoaded(XACalendarStore &store)
{
    // A load that is already done sends no further signal, so waiting for one would run into the
    // 60 seconds.
    if (!store.isLoading())
        return true;
    QSignalSpy spy(&store, &XACalendarStore::loadFinished);
    return spy.wait(60000);
}

// "title [subtitle]" per row; group rows as "# title".
QStringList rowsOf(const XACalendarModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, 0);
        // Level -2 marks a day group. Event rows give their title alone.
        if (i.data(XACalendarModel::LevelRole).toInt() == -2)
            rows << "# " + i.data(XACalendarModel::NameRole).toString();
        else
            rows << i.data(XACalendarModel::NameRole).toString();
    }
    return rows;
}

QString shortTime(int h, int m)
{
    // Built with the current default locale, so the expected texts match the model's on a machine
    // with any locale.
    return QLocale().toString(QTime(h, m), QLocale::ShortFormat);
}
QString shortDate(int month, int day)
{
    return QLocale().toString(QDate(2024, month, day), QLocale::ShortFormat);
}
} // namespace

class TestCalendarModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void agendaDayGroups_data();
    void agendaDayGroups();
    void agendaRowsAndRoles();
    void fixedPeriodAndNoStore();
    void subtitleTable_data();
    void subtitleTable();
    void eventRangeWithoutSeconds();
    void columnsAndHeaders();
    void calendarFilter();
    void fileChangeReloads();
    void viewFollowsFewerRows();
    void layoutChangesAreAnnounced_data();
    void layoutChangesAreAnnounced();
    void dayWithoutMidnight();
    void allDayEventsEndOnTheirLastDay();
    void eventsWithADurationLastIt();

private:
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<XACalendarStore> _store;
};

void TestCalendarModel::init()
{
    // Removes the period and the calendar filter an earlier test may have stored, so the agenda
    // starts from its default of five days.
    TestEnvironment::clearSettings();
    // Pinned before anything is loaded: "today", and with it the agenda's first day, comes from
    // this clock.
    XAClock::setFixedNow(QDateTime(QDate(2024, 3, 6), QTime(10, 0), Qt::LocalTime));
    _dir.reset(new QTemporaryDir);
    QVERIFY(writeFile(_dir->filePath("home.ics"), kHome));
    QVERIFY(writeFile(_dir->filePath("work.ics"), kWork));
    _store.reset(new XACalendarStore(_dir->path()));
    // With the store loaded, a model has its rows as soon as setEventStore() returns, and the
    // tests can compare without waiting.
    QVERIFY(waitLoaded(*_store));
}

void TestCalendarModel::cleanup()
{
    // The store goes before the folder it reads, so that it does not see its files being deleted.
    _store.reset();
    _dir.reset();
    XAClock::setFixedNow(QDateTime());
}

void TestCalendarModel::agendaDayGroups_data()
{
    // An invalid QVariant means the setting is not written at all, which is not the same as
    // writing 0.
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("days");
    QTest::newRow("default") << QVariant() << 5;
    // Values outside the known ones fall back to five days and are not taken as a number of days
    // or weeks.
    QTest::newRow("5 is unknown") << QVariant(5) << 5;
    QTest::newRow("-1 is unknown") << QVariant(-1) << 5;
    QTest::newRow("one week") << QVariant(1) << 7;
    QTest::newRow("two weeks") << QVariant(2) << 14;
    QTest::newRow("four weeks") << QVariant(4) << 28;
}

void TestCalendarModel::agendaDayGroups()
{
    QFETCH(QVariant, setting);
    QFETCH(int, days);
    if (setting.isValid())
        QSettings().setValue("calsidebarPeriodeSelection", setting);
    XACalendarModel model;
    model.setEventStore(_store.get());
    QStringList groups;
    QStringList uids;
    for (int r = 0; r < model.rowCount(); ++r) {
        // Only the group rows are gathered, so the count is that of the days shown, whether or not
        // a day has events.
        const QModelIndex i = model.index(r, 0);
        if (i.data(XACalendarModel::LevelRole).toInt() == -2) {
            groups << i.data(XACalendarModel::NameRole).toString();
            uids << i.data(XACalendarModel::UidRole).toString();
        }
    }
    QCOMPARE(groups.size(), days);
    // Each of the periods starts with the same five days, so one list serves all the data rows.
    // Beyond tomorrow the title carries the weekday.
    QCOMPARE(groups.mid(0, 5), (QStringList{"6 TODAY", "7 TOMORROW", "8 FRIDAY", "9 SATURDAY", "10 SUNDAY"}));
    QCOMPARE(uids.mid(0, 3), (QStringList{"INTERNAL REVIEW TODAY", "INTERNAL REVIEW TOMORROW", "INTERNAL REVIEW DAY 3"}));
    // The uid counts days from today as day 1, so a week ends with DAY 7.
    QCOMPARE(uids.last(), QStringLiteral("INTERNAL REVIEW DAY %1").arg(days));
    // The trip spans 13-15 March: in three day groups when they are shown.
    QCOMPARE(rowsOf(model).count("Trip"), days >= 14 ? 3 : 0);
}

void TestCalendarModel::agendaRowsAndRoles()
{
    XACalendarModel model;
    // Checks the model's structure whenever the model signals a change. Both watchers are attached
    // while it is empty, so the first fill is covered too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModelContract::watch(&model);
    QSignalSpy reloaded(&model, &XACalendarModel::calendarListDidReload);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setEventStore(_store.get());
    QCOMPARE(reloaded.count(), 1);
    QCOMPARE(reset.count(), 1);
    // Cancelled left out; the moved stand-up replaces Thursday's; Friday's
    // is dropped; the weekend has no events.
    QCOMPARE(rowsOf(model), (QStringList{"# 6 TODAY", "Birthday", "Stand-up", "Call", "# 7 TOMORROW", "Workshop",
                                         "Stand-up (moved)", "# 8 FRIDAY", "Early", "# 9 SATURDAY", "# 10 SUNDAY"}));

    const QModelIndex group = model.index(0, 0);
    QCOMPARE(group.data(XACalendarModel::LevelRole).toInt(), -2);
    QVERIFY(group.data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(group.data(XACalendarModel::DayRole).toInt(), 6);
    QCOMPARE(group.data(XACalendarModel::WeekdayRole).toString(), QStringLiteral("WEDNESDAY"));
    QCOMPARE(group.data(XACalendarModel::MonthRole).toString(), QStringLiteral("MARCH"));
    QCOMPARE(group.data(XACalendarModel::RealColorMarkerRole).toString(), QString());
    // A group gives its dates as date-times from midnight to the next midnight, while an event row
    // gives them as text in UTC.
    QCOMPARE(model.index(0, XACalendarModel::StartDateColumn).data().toDateTime(),
             QDateTime(QDate(2024, 3, 6), QTime(0, 0), Qt::LocalTime));
    QCOMPARE(model.index(0, XACalendarModel::EndDateColumn).data().toDateTime(),
             QDateTime(QDate(2024, 3, 7), QTime(0, 0), Qt::LocalTime));

    // Row 2, counted from 0 with the group in row 0 and the birthday in row 1.
    const QModelIndex standup = model.index(2, 0);
    QCOMPARE(standup.data(XACalendarModel::LevelRole).toInt(), 0);
    // The calendar stands in front of the file's UID, so equal UIDs in two calendars stay apart.
    QCOMPARE(standup.data(XACalendarModel::UidRole).toString(), QStringLiteral("ics:work/standup@x"));
    QCOMPARE(standup.data(XACalendarModel::CalendarRole).toString(), QStringLiteral("Work"));
    // Taken from the COLOR line of the calendar's file.
    QCOMPARE(standup.data(XACalendarModel::RealColorMarkerRole).toString(), QStringLiteral("#4169e1"));
    QCOMPARE(standup.data(XACalendarModel::SubtitleRole).toString(), shortTime(9, 0) + " - " + shortTime(9, 15));
    QCOMPARE(standup.data(XACalendarModel::IconPathRole), standup.data(XACalendarModel::IconPathSelectedRole));
    QVERIFY(!standup.data(Qt::DecorationRole).value<QIcon>().isNull());
    // 09:00 in Berlin is 08:00 UTC in March. The text stays in UTC, and only the subtitle is
    // turned into local time.
    QCOMPARE(model.index(2, XACalendarModel::StartDateColumn).data().toString(),
             QStringLiteral("2024-03-06 08:00:00 +0000"));
    // The zone as its offset at the event (March: winter time in Berlin).
    QCOMPARE(model.index(2, XACalendarModel::TimezoneColumn).data().toString(), QStringLiteral("+0100"));
    QCOMPARE(model.index(1, XACalendarModel::AllDayEventColumn).data().toString(), QStringLiteral("1"));
    QCOMPARE(model.index(1, 0).data(XACalendarModel::SubtitleRole).toString(), QStringLiteral("All day"));
    // The call starts and ends at 09:00 UTC, so a single local time is shown and not a range.
    QCOMPARE(model.index(3, 0).data(XACalendarModel::SubtitleRole).toString(), shortTime(10, 0));

    // Half an hour after Friday's midnight here is Thursday in UTC: the day
    // roles give the UTC date, the time text local time.
    const QModelIndex early = model.index(8, 0);
    QCOMPARE(early.data(XACalendarModel::DayRole).toInt(), 7);
    QCOMPARE(early.data(XACalendarModel::WeekdayRole).toString(), QStringLiteral("THURSDAY"));
    QCOMPARE(early.data(XACalendarModel::SubtitleRole).toString(), shortTime(0, 30) + " - " + shortTime(1, 0));

    // Size hints and foreground by font size index; font size index 0 first.
    QCOMPARE(model.fontSizeIndex(), 0);
    // The height grows with the font size index, 26 at 0 and 30 at 2. An index without a size,
    // like 7 below, gives -1 and so no hint.
    QCOMPARE(standup.data(Qt::SizeHintRole).toSize(), QSize(-1, 26));
    model.setFontSizeByIndex(2);
    // Read through the index taken before the change, so a new font size has to leave the rows
    // where they are.
    QCOMPARE(standup.data(Qt::SizeHintRole).toSize(), QSize(-1, 30));
    model.setFontSizeByIndex(7);
    QCOMPARE(standup.data(Qt::SizeHintRole).toSize(), QSize(-1, -1));
    QCOMPARE(standup.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGray));
    // A role the model does not know gives an invalid value, which views treat as nothing set.
    QVERIFY(!standup.data(Qt::UserRole + 50).isValid());

    // reloadItems: one reset, the reload signal twice.
    reloaded.clear();
    reset.clear();
    model.reloadItems();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(reloaded.count(), 2);
}

void TestCalendarModel::fixedPeriodAndNoStore()
{
    // With a period given, the model lists only its events, without day groups, and ignores the
    // agenda's number of days.
    XACalendarModel model(QDateTime(QDate(2024, 3, 7), QTime(0, 0)), QDateTime(QDate(2024, 3, 8), QTime(0, 0)));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModelContract::watch(&model);
    QCOMPARE(model.rowCount(), 0);
    model.setEventStore(_store.get());
    // Early starts at 00:30 on the 8th, after the period's end at midnight, and is left out.
    QCOMPARE(rowsOf(model), (QStringList{"Workshop", "Stand-up (moved)"}));
    QCOMPARE(model.index(0, 0).data(XACalendarModel::SubtitleRole).toString(),
             shortTime(9, 0) + " - " + shortTime(17, 30));
    // A period without events gives no rows; no store, no rows but the signal.
    XACalendarModel empty(QDateTime(QDate(2024, 3, 9), QTime(0, 0)), QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    empty.setEventStore(_store.get());
    QCOMPARE(empty.rowCount(), 0);
    // Made after the first fill, so it counts only the signal of taking the store away.
    QSignalSpy reloaded(&model, &XACalendarModel::calendarListDidReload);
    model.setEventStore(nullptr);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reloaded.count(), 1);
}

void TestCalendarModel::subtitleTable_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");
    // Berlin is UTC+1 in early March.
    QTest::newRow("same time") << "2024-03-06 09:00:00 +0000" << "2024-03-06 09:00:00 +0000" << shortTime(10, 0);
    // 23:00 UTC is 00:00 on the 6th in Berlin. Start and end are not equal but both read 00:00, so
    // the form with dates only is used, with the same day twice.
    QTest::newRow("midnight, seconds apart") << "2024-03-05 23:00:00 +0000" << "2024-03-05 23:00:30 +0000"
                                             << shortDate(3, 6) + " - " + shortDate(3, 6);
    // 22:59 UTC is 23:59 in Berlin. A day that ends in its last minute reads the same as one that
    // ends at the next midnight.
    QTest::newRow("00:00-23:59") << "2024-03-05 23:00:00 +0000" << "2024-03-06 22:59:00 +0000" << "All day";
    QTest::newRow("00:00 to next 00:00") << "2024-03-05 23:00:00 +0000" << "2024-03-06 23:00:00 +0000"
                                         << "All day";
    QTest::newRow("09:00-17:30") << "2024-03-06 08:00:00 +0000" << "2024-03-06 16:30:00 +0000"
                                 << shortTime(9, 0) + " - " + shortTime(17, 30);
    // Past midnight the times alone would mislead, so both sides get their date: 21:00 UTC is
    // 22:00 on the 6th, 01:00 UTC is 02:00 on the 7th.
    QTest::newRow("into the next day") << "2024-03-06 21:00:00 +0000" << "2024-03-07 01:00:00 +0000"
                                       << shortDate(3, 6) + " " + shortTime(22, 0) + " - " + shortDate(3, 7) + " "
            + shortTime(2, 0);
    // Both ends at midnight, so the times are dropped. The end day stays the 9th, because the call
    // does not say that the event is all-day.
    QTest::newRow("three days at midnight") << "2024-03-05 23:00:00 +0000" << "2024-03-08 23:00:00 +0000"
                                            << shortDate(3, 6) + " - " + shortDate(3, 9);
    QTest::newRow("three days, timed") << "2024-03-06 08:00:00 +0000" << "2024-03-09 08:00:00 +0000"
                                       << shortDate(3, 6) + " " + shortTime(9, 0) + " - " + shortDate(3, 9) + " "
            + shortTime(9, 0);
}

void TestCalendarModel::subtitleTable()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    // Needs no model or store. The third argument is left out, and the end date is then shown as
    // given.
    QCOMPARE(XACalendarModel::subtitleForEvent(start, end), expected);
}

// My Day's event time range has no seconds, also in a locale whose short
// time has them (the C locale).
void TestCalendarModel::eventRangeWithoutSeconds()
{
    // A default-made QLocale is a copy of the current default, kept here to be put back.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    const QString sameDay = XACalendarModel::subtitleForEvent(QStringLiteral("2026-12-14 13:00:00 +0000"),
                                                              QStringLiteral("2026-12-14 14:00:00 +0000"));
    const QString nextDay = XACalendarModel::subtitleForEvent(QStringLiteral("2026-12-14 21:00:00 +0000"),
                                                              QStringLiteral("2026-12-15 01:00:00 +0000"));
    // Restored before the comparisons: a failing QCOMPARE returns at once and would leave the C
    // locale in force for the tests that follow.
    QLocale::setDefault(before);
    // Berlin is one hour ahead of UTC in December, so 13:00 becomes 14:00.
    QCOMPARE(sameDay, QStringLiteral("14:00 - 15:00"));
    QCOMPARE(nextDay, QStringLiteral("14 Dec 2026 22:00 - 15 Dec 2026 02:00"));
}

void TestCalendarModel::columnsAndHeaders()
{
    XACalendarModel model;
    // Columns and headers are there without a store, since they do not depend on rows.
    QCOMPARE(model.columnCount(), 14);
    // The last column is headed "-1", yet its field name is LEVEL, as the lookup below shows.
    // Headers and field names are thus not interchangeable.
    QCOMPARE(model.headerData(13, Qt::Horizontal).toString(), QStringLiteral("-1"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("title"));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::EditRole).isValid());
    QCOMPARE(XACalendarModel::getColumnFromFieldName("LEVEL"), 13);
    // Names are matched with their case; an unknown name gives -1.
    QCOMPARE(XACalendarModel::getColumnFromFieldName("level"), -1);
    QCOMPARE(XACalendarModel::getFieldNameFromColumn(8), QStringLiteral("startDate"));
    // Columns run from 0 to 13, so 14 is one past the end and gives an empty name.
    QCOMPARE(XACalendarModel::getFieldNameFromColumn(14), QString());
    // There and back for each column: this fails if two columns share a name or the two lookups
    // drift apart.
    for (int c = 0; c < 14; ++c)
        QCOMPARE(XACalendarModel::getColumnFromFieldName(XACalendarModel::getFieldNameFromColumn(c)), c);
    model.setEventStore(_store.get());
    // The day groups are rows like the others and not parents, so no row has children.
    QCOMPARE(model.rowCount(model.index(1, 1)), 0);
    QCOMPARE(model.flags(model.index(1, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    QVERIFY(!model.parent(model.index(1, 0)).isValid());
    // QML reaches a role only by a name listed here, so delegates cannot read the calendar role.
    QVERIFY(!model.roleNames().contains(XACalendarModel::CalendarRole));
    QCOMPARE(model.roleNames().value(268), QByteArray("realColorMarker"));
}

void TestCalendarModel::calendarFilter()
{
    QSettings().setValue("calsidebarFilterEnabledSelection", true);
    // Calendars are picked by their id in lower case, "home", and not by the shown name. The list
    // takes effect only while the filter switch above is on.
    XAHelper::writeEnabledCalendarIdentifiers({"home"});
    XACalendarModel model;
    model.setEventStore(_store.get());
    // A day whose events are filtered away keeps its group row, as 7 TOMORROW does here.
    QCOMPARE(rowsOf(model), (QStringList{"# 6 TODAY", "Birthday", "# 7 TOMORROW", "# 8 FRIDAY", "Early",
                                         "# 9 SATURDAY", "# 10 SUNDAY"}));
    QSettings().setValue("calsidebarFilterEnabledSelection", false);
    model.reloadFromEventStore();
    // Five groups and six events: the stored list of calendars no longer counts once the switch is
    // off.
    QCOMPARE(model.rowCount(), 11);
}

void TestCalendarModel::fileChangeReloads()
{
    XACalendarModel model;
    model.setEventStore(_store.get());
    // The test joins the store to the model itself, so the reload runs through this connection
    // when the store reports a change.
    connect(_store.get(), &XACalendarStore::eventStoreDidChange, &model, &XACalendarModel::reloadFromEventStore);
    QVERIFY(writeFile(_dir->filePath("home.ics"),
                      ics("Home", vevent("dentist@x", "Dentist", "DTSTART:20240308T140000Z\r\nDTEND:20240308T150000Z\r\n"))));
    // The store notices the new file and loads it in its own time, so the rows are polled. The
    // dentist is on Friday the 8th, within the five days shown.
    QTRY_VERIFY_WITH_TIMEOUT(rowsOf(model).contains("Dentist"), 60000);
    // The file's new content replaces the calendar and is not added to it.
    QVERIFY(!rowsOf(model).contains("Birthday"));
}

void TestCalendarModel::viewFollowsFewerRows()
{
    // Four weeks give 28 groups, the six events of the first days and the trip on three days: 37
    // rows.
    QSettings().setValue("calsidebarPeriodeSelection", 4);
    XACalendarModel model;
    model.setEventStore(_store.get());
    QQmlEngine engine;
    // Model, engine and view are locals destroyed in reverse order, so the view is gone before the
    // model it shows.
    engine.rootContext()->setContextProperty("calendarSelectionModel", &model);
    QQmlComponent component(&engine);
    // 2000 pixels hold a hundred rows of 20, so the whole model has live delegates when the rows
    // are taken away. A shorter view would have fewer delegates to put at risk.
    component.setData("import QtQuick 2.15\n"
                      "ListView { width: 300; height: 2000; model: calendarSelectionModel\n"
                      "  delegate: Text { height: 20; text: name + ' ' + subtitle } }",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    QTRY_COMPARE(view->property("count").toInt(), model.rowCount());
    const int before = model.rowCount();
    // Back to five days: the view drops the rows it showed.
    QSettings().setValue("calsidebarPeriodeSelection", 0);
    model.reloadFromEventStore();
    QVERIFY(model.rowCount() < before);
    // Compared at once, without an event loop in between: the view must have followed within the
    // reset itself.
    QCOMPARE(view->property("count").toInt(), model.rowCount());
    // Makes the view place its delegates again, so one that still pointed at a dropped row would
    // read it now.
    QMetaObject::invokeMethod(view.get(), "positionViewAtEnd");
    QMetaObject::invokeMethod(view.get(), "forceLayout");
    // Empties the model while the view is attached, the other way rows can vanish under it.
    model.setEventStore(nullptr);
    QCOMPARE(view->property("count").toInt(), 0);
}

void TestCalendarModel::layoutChangesAreAnnounced_data()
{
    // Picks the method to call; the checks after it are the same for the three.
    QTest::addColumn<int>("call");
    QTest::newRow("reload") << 0;
    QTest::newRow("font size") << 1;
    QTest::newRow("icon style") << 2;
}

// Each layout change of the rows on screen is announced first (the
// contract stops the test at a layoutChanged without it), and a proxy
// over the model keeps its rows through it.
void TestCalendarModel::layoutChangesAreAnnounced()
{
    QFETCH(int, call);
    XACalendarModel model;
    ModelContract::watch(&model);
    model.setEventStore(_store.get());
    // Neither sorts nor filters, so its row 8 is the model's row 8, the event Early.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // A persistent index is moved along only when the proxy hears of the change beforehand.
    // Without that signal it could end up on another row or become invalid.
    const QPersistentModelIndex early(proxy.index(8, 0));
    QCOMPARE(early.data(XACalendarModel::NameRole).toString(), QStringLiteral("Early"));
    // Made after the store is set, so only the signals of the chosen call are counted.
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    // reload() changes the layout and keeps the rows, unlike reloadItems(), which resets the
    // model.
    if (call == 0)
        model.reload();
    else if (call == 1)
        model.setFontSizeByIndex(2);
    else
        model.setIconStyleByIndex(1);
    QCOMPARE(about.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(proxy.rowCount(), model.rowCount());
    QVERIFY(early.isValid());
    QCOMPARE(early.data(XACalendarModel::NameRole).toString(), QStringLiteral("Early"));
}

// Where the clocks jump from 00:00 to 01:00 (the Azores on 29 March 2026)
// that day starts at 01:00: My Day still shows it with its own events, and
// an all-day event of the day before ends where that day starts and reads
// "All day". (An all-day event on that very day the calendar library itself
// cannot read: its start arrives without a date.)
void TestCalendarModel::dayWithoutMidnight()
{
    // The zone comes first, since the pinned local time and the loaded all-day events are read in
    // it.
    TestEnvironment::setTimeZone("Atlantic/Azores");
    const auto restore = qScopeGuard([] { TestEnvironment::setTimeZone("Europe/Berlin"); });
    XAClock::setFixedNow(QDateTime(QDate(2026, 3, 28), QTime(10, 0), Qt::LocalTime));
    // Uses a folder and a store of its own, because the shared store was loaded while Berlin was
    // the zone.
    QTemporaryDir dir;
    // The islands are at UTC from that morning on, so the boat at 09:00 UTC lies well inside the
    // short day.
    QVERIFY(writeFile(dir.filePath("azores.ics"),
                      ics("Azores", vevent("eve@x", "Eve", "DTSTART;VALUE=DATE:20260328\r\nDTEND;VALUE=DATE:20260329\r\n")
                                        + vevent("boat@x", "Boat", "DTSTART:20260329T090000Z\r\nDTEND:20260329T100000Z\r\n"))));
    XACalendarStore store(dir.path());
    QVERIFY(waitLoaded(store));
    XACalendarModel model;
    model.setEventStore(&store);
    QCOMPARE(rowsOf(model).join(", "),
             QStringLiteral("# 28 TODAY, Eve, # 29 TOMORROW, Boat, # 30 MONDAY, # 31 TUESDAY, # 1 WEDNESDAY"));
    QCOMPARE(model.index(1, 0).data(XACalendarModel::SubtitleRole).toString(), QStringLiteral("All day"));
    // The end date in the file is the 29th, a day without 00:00, so the event ends at that day's
    // first moment, 01:00.
    QCOMPARE(model.index(1, XACalendarModel::EndDateColumn).data().toString(), QStringLiteral("2026-03-29 01:00:00 +0000"));
    // Date-times compare as moments, so a local value from the model matches the same moment in
    // UTC. With the end below the group is 23 hours long.
    QCOMPARE(model.index(2, XACalendarModel::StartDateColumn).data().toDateTime(),
             QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC));
    QCOMPARE(model.index(2, XACalendarModel::EndDateColumn).data().toDateTime(),
             QDateTime(QDate(2026, 3, 30), QTime(0, 0), Qt::UTC));
}

// A trip of three all-day days (the file's end is the day after) reads
// 13 to 15 March, in each day's group of the agenda and in a period.
void TestCalendarModel::allDayEventsEndOnTheirLastDay()
{
    XACalendarModel period(QDateTime(QDate(2024, 3, 13), QTime(0, 0)), QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
    period.setEventStore(_store.get());
    // One row for the whole trip, where the agenda repeats it under each of its days.
    QCOMPARE(rowsOf(period), QStringList{"Trip"});
    // The file ends the trip on the 16th, the first day after it, so the text steps back to the
    // 15th.
    QCOMPARE(period.index(0, 0).data(XACalendarModel::SubtitleRole).toString(),
             shortDate(3, 13) + " - " + shortDate(3, 15));
    // One day: "All day"; a timed event from midnight to midnight keeps its end.
    QCOMPARE(XACalendarModel::subtitleForEvent("2024-03-05 23:00:00 +0000", "2024-03-06 23:00:00 +0000", true),
             QStringLiteral("All day"));
    // In Berlin this runs from 00:00 on the 6th to 00:00 on the 8th, two days, so it reads 6 to 7
    // March. The same times with false below keep the 8th.
    QCOMPARE(XACalendarModel::subtitleForEvent("2024-03-05 23:00:00 +0000", "2024-03-07 23:00:00 +0000", true),
             shortDate(3, 6) + " - " + shortDate(3, 7));
    QCOMPARE(XACalendarModel::subtitleForEvent("2024-03-05 23:00:00 +0000", "2024-03-07 23:00:00 +0000", false),
             shortDate(3, 6) + " - " + shortDate(3, 8));
}

// An event may give its length as DURATION instead of an end: the meeting
// lasts its hour and a half, the retreat its three days, every repetition too.
void TestCalendarModel::eventsWithADurationLastIt()
{
    // Added beside the Home and Work files of init(), so the periods below are chosen to hold none
    // of their events.
    QVERIFY(writeFile(_dir->filePath("lengths.ics"),
                      ics("Lengths",
                          vevent("meeting@x", "Meeting",
                                 "DTSTART;TZID=Europe/Berlin:20240311T090000\r\nDURATION:PT1H30M\r\n"
                                 "RRULE:FREQ=DAILY;COUNT=2\r\n")
                              + vevent("retreat@x", "Retreat", "DTSTART;VALUE=DATE:20240318\r\nDURATION:P3D\r\n")
                              + vevent("late@x", "Late", "DTSTART:20240311T220000Z\r\nDURATION:PT2H\r\n"))));
    // A new store reads the folder from the start, so the test need not wait for the old one to
    // notice the added file.
    _store.reset(new XACalendarStore(_dir->path()));
    QVERIFY(waitLoaded(*_store));
    // Ends at midnight before the 13th, which keeps the trip out and both days of the meeting in.
    XACalendarModel period(QDateTime(QDate(2024, 3, 11), QTime(0, 0)), QDateTime(QDate(2024, 3, 13), QTime(0, 0)));
    period.setEventStore(_store.get());
    QStringList rows;
    for (int r = 0; r < period.rowCount(); ++r)
        rows << period.index(r, 0).data(XACalendarModel::NameRole).toString() + " ["
                + period.index(r, 0).data(XACalendarModel::SubtitleRole).toString() + "]";
    // Late starts at 22:00 UTC, 23:00 in Berlin, and two hours take it to 01:00 on the 12th. It is
    // listed once, by its start, ahead of the second meeting.
    QCOMPARE(rows, (QStringList{"Meeting [" + shortTime(9, 0) + " - " + shortTime(10, 30) + "]",
                                "Late [" + shortDate(3, 11) + " " + shortTime(23, 0) + " - " + shortDate(3, 12) + " "
                                    + shortTime(1, 0) + "]",
                                "Meeting [" + shortTime(9, 0) + " - " + shortTime(10, 30) + "]"}));
    // The retreat shows on each of its three days, and on no day after.
    XACalendarModel third(QDateTime(QDate(2024, 3, 20), QTime(0, 0)), QDateTime(QDate(2024, 3, 21), QTime(0, 0)));
    // Three days from the 18th are the 18th, 19th and 20th, so this is the last one.
    third.setEventStore(_store.get());
    QCOMPARE(rowsOf(third), QStringList{"Retreat"});
    // The length ends at midnight as the 21st begins, and an event that only touches the start of
    // a period is not in it.
    XACalendarModel after(QDateTime(QDate(2024, 3, 21), QTime(0, 0)), QDateTime(QDate(2024, 3, 22), QTime(0, 0)));
    after.setEventStore(_store.get());
    QCOMPARE(rowsOf(after), QStringList());
}

QUENMARK_TEST_MAIN(TestCalendarModel)
#include "tst_calendarmodel.moc"

// The calendar store over a folder of iCalendar files: calendars with their
// identifiers, titles and colours, recurring events expanded, the change
// signal of the file watcher; and the calendar filter of the preferences on
// top of it (listing, marking, toggling, duplicates, the QML row).
#include "TestEnvironment.h"

#include "core/CalendarItem.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "platform/XACalendarStore.h"
#include "platform/XAOSXHelper.h"
#include "platform/XAOSXSupport.h"
#include "ui/XACalendarModel.h"
#include "ui/XAMyDayHandler.h"
#include "preferences/PreferencesHandler.h"
#include "core/CalendarObject.h"

#include <QDir>
#include <QFile>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

namespace {
const char kWork[] =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Quenmark//tests//EN\r\n"
    "X-WR-CALNAME:Work \r\n"
    " Calendar\r\n"
    "X-WR-RELCALID:work-id\r\n"
    "COLOR:royalblue\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:standup@example\r\n"
    "DTSTAMP:20240301T080000Z\r\n"
    "DTSTART:20240304T080000Z\r\n"
    "DTEND:20240304T081500Z\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=3\r\n"
    "SUMMARY:Stand-up\r\n"
    "LOCATION:Room 4\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:review@example\r\n"
    "DTSTAMP:20240301T080000Z\r\n"
    "DTSTART:20240306T130000Z\r\n"
    "DTEND:20240306T140000Z\r\n"
    "SUMMARY:Review\r\n"
    "END:VEVENT\r\n"
    "END:VCALENDAR\r\n";

const char kHome[] =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Quenmark//tests//EN\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:birthday@example\r\n"
    "DTSTAMP:20240301T080000Z\r\n"
    "DTSTART;VALUE=DATE:20240307\r\n"
    "DTEND;VALUE=DATE:20240308\r\n"
    "SUMMARY:Birthday\r\n"
    "END:VEVENT\r\n"
    "END:VCALENDAR\r\n";

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QStringList titles(const QList<XACalendarStore::Event> &events)
{
    QStringList list;
    for (const auto &e : events)
        list << e.title + "@" + e.start.toUTC().toString("MM-dd HH:mm");
    return list;
}

// Waits until the store has read its folder.
bool waitLoaded(XACalendarStore &store)
{
    if (!store.isLoading())
        return true;
    QSignalSpy spy(&store, &XACalendarStore::loadFinished);
    return spy.wait(60000);
}

// A calendar file around the given lines.
QByteArray ics(const QByteArray &body, const QByteArray &head = "VERSION:2.0\r\n")
{
    return "BEGIN:VCALENDAR\r\n" + head + "PRODID:-//Quenmark//tests//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// Occurrences as "title start-end" in local time.
QStringList spans(const QList<XACalendarStore::Event> &events)
{
    QStringList list;
    for (const auto &e : events)
        list << e.title + " " + e.start.toLocalTime().toString("MM-dd HH:mm") + "-"
                    + e.end.toLocalTime().toString("MM-dd HH:mm");
    return list;
}

QDateTime local(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), Qt::LocalTime);
}

QStringList marks(const QList<QObject *> &calendars)
{
    QStringList list;
    for (QObject *o : calendars)
        list << o->property("calendarIdentifier").toString() + "=" + o->property("displayCalendar").toString();
    return list;
}

// Finds an item by object name among the visual children (delegates of a
// Repeater have no object parent to search).
QObject *findItem(QObject *root, const QString &name)
{
    auto *item = qobject_cast<QQuickItem *>(root);
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QObject *found = findItem(child, name))
            return found;
    return nullptr;
}
} // namespace

class TestCalendarStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsCalendarsFromFiles();
    void expandsRecurringEvents_data();
    void expandsRecurringEvents();
    void changedFileFiresChangeSignal();
    void sameIdentifierInTwoFilesStaysTwoCalendars();
    void calendarListOfTheStore();
    void withoutStoreTheListIsEmpty();
    void marksEnabledCalendars();
    void toggleKeepsTheListClean_data();
    void toggleKeepsTheListClean();
    void filterRowTogglesCalendars();
    void supportHandsOutTheStore();

    void readsIcsWithoutVersion();
    void hangingFileIsSkipped();
    void normalizesTheText_data();
    void normalizesTheText();
    void boundsRepeatRules_data();
    void boundsRepeatRules();
    void runawayCalendarsStayBounded();
    void leavesOutAFileThatReachesABound_data();
    void leavesOutAFileThatReachesABound();
    void leavesOutARunawayFileAsItIsRead_data();
    void leavesOutARunawayFileAsItIsRead();
    void oneSubDailySeriesWithinTheBound_data();
    void oneSubDailySeriesWithinTheBound();
    void triesTheDaysWithinTheBounds_data();
    void triesTheDaysWithinTheBounds();
    void hourlyOccurrenceAtTheWindowStart();
    void movedInstanceWithPeriodsIsSingle();
    void movedInstances();
    void windows_data();
    void windows();
    void zonesAndRepeatedTimes();
    void zoneOfTheFileOnly();
    void fileZoneTimes_data();
    void fileZoneTimes();
    void eventRowsForMyDay();
    void zoneOffsetTexts_data();
    void zoneOffsetTexts();
    void zoneTextInRows();
    void savesReloadMyDayOnce();

private:
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestCalendarStore::initTestCase()
{
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
}

void TestCalendarStore::init()
{
    TestEnvironment::clearSettings();
    _dir = std::make_unique<QTemporaryDir>();
    writeFile(_dir->filePath("work.ics"), kWork);
    writeFile(_dir->filePath("home.ics"), kHome);
}

void TestCalendarStore::cleanup()
{
    _dir.reset();
}

void TestCalendarStore::listsCalendarsFromFiles()
{
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    const auto calendars = store.calendars();
    QCOMPARE(calendars.size(), 2);
    // In the order of the file names; what a file does not name comes from
    // its file name and the palette.
    QCOMPARE(calendars.at(0).identifier, QStringLiteral("home"));
    QCOMPARE(calendars.at(0).title, QStringLiteral("home"));
    QVERIFY(calendars.at(0).color.isValid());
    QCOMPARE(calendars.at(1).identifier, QStringLiteral("work-id"));
    QCOMPARE(calendars.at(1).title, QStringLiteral("Work Calendar"));
    QCOMPARE(calendars.at(1).color, QColor("royalblue"));
    // The palette colour is stable for an identifier.
    XACalendarStore again(_dir->path());
    QVERIFY(waitLoaded(again));
    QCOMPARE(again.calendars().at(0).color, calendars.at(0).color);
}

void TestCalendarStore::expandsRecurringEvents_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("till");
    QTest::addColumn<QStringList>("calendars");
    QTest::addColumn<QStringList>("expected");
    const QDateTime march1(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    QTest::newRow("every occurrence")
        << march1 << march1.addDays(30) << QStringList()
        << QStringList{"Stand-up@03-04 08:00", "Review@03-06 13:00", "Birthday@03-06 23:00",
                       "Stand-up@03-11 08:00", "Stand-up@03-18 08:00"};
    QTest::newRow("one week, work only")
        << march1.addDays(7) << march1.addDays(14) << QStringList{"work-id"}
        << QStringList{"Stand-up@03-11 08:00"};
    QTest::newRow("after the last occurrence") << march1.addDays(20) << march1.addDays(40) << QStringList()
                                               << QStringList();
}

void TestCalendarStore::expandsRecurringEvents()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, till);
    QFETCH(QStringList, calendars);
    QFETCH(QStringList, expected);
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    const auto events = store.events(from, till, calendars);
    QCOMPARE(titles(events), expected);
    for (const auto &e : events) {
        if (e.title == "Birthday") {
            QVERIFY(e.allDay);
            QCOMPARE(e.calendarIdentifier, QStringLiteral("home"));
        } else if (e.title == "Stand-up") {
            QCOMPARE(e.location, QStringLiteral("Room 4"));
            QCOMPARE(e.start.secsTo(e.end), 15 * 60);
        }
    }
}

void TestCalendarStore::changedFileFiresChangeSignal()
{
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QSignalSpy spy(&store, &XACalendarStore::eventStoreDidChange);
    QByteArray renamed(kHome);
    renamed.replace("PRODID:-//Quenmark//tests//EN\r\n", "PRODID:-//Quenmark//tests//EN\r\nX-WR-CALNAME:Family\r\n");
    writeFile(_dir->filePath("home.ics"), renamed);
    QVERIFY(spy.wait(60000));
    QCOMPARE(store.calendars().at(0).title, QStringLiteral("Family"));

    // A new file in the folder is seen too.
    spy.clear();
    QByteArray third(kHome);
    third.replace("PRODID:-//Quenmark//tests//EN\r\n", "PRODID:-//Quenmark//tests//EN\r\nX-WR-RELCALID:trips\r\n");
    writeFile(_dir->filePath("trips.ics"), third);
    QTRY_VERIFY_WITH_TIMEOUT(store.calendars().size() == 3, 60000);
    QVERIFY(spy.count() >= 1);
}

void TestCalendarStore::sameIdentifierInTwoFilesStaysTwoCalendars()
{
    QByteArray copy(kWork);
    copy.replace("X-WR-CALNAME:Work \r\n Calendar", "X-WR-CALNAME:Old Work");
    writeFile(_dir->filePath("work2.ics"), copy);
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    const auto calendars = store.calendars();
    QCOMPARE(calendars.size(), 3);
    QCOMPARE(calendars.at(1).identifier, QStringLiteral("work-id"));
    QVERIFY(calendars.at(2).identifier != calendars.at(1).identifier);
}

void TestCalendarStore::calendarListOfTheStore()
{
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    const QList<CalendarObject *> list = XAOSXHelper::calendarList(&store);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1)->displayCalendar(), QStringLiteral("UNDEFINED"));
    QCOMPARE(list.at(1)->title(), QStringLiteral("Work Calendar"));
    QCOMPARE(list.at(1)->calendarIdentifier(), QStringLiteral("work-id"));
    QCOMPARE(list.at(1)->calendarColor(), QColor("royalblue"));
    QVERIFY(!list.at(0)->parent());
    qDeleteAll(list);

    QVERIFY(XAOSXHelper::calendarList(nullptr).isEmpty());
    QTemporaryDir empty;
    XACalendarStore none(empty.path());
    QVERIFY(waitLoaded(none));
    QVERIFY(XAOSXHelper::calendarList(&none).isEmpty());
}

void TestCalendarStore::withoutStoreTheListIsEmpty()
{
    PreferencesHandler handler;
    QQuickItem item;
    item.setProperty("calFilterModelItems", 5);
    QVERIFY(handler.getListOfSystemCalendars().isEmpty());
    QVERIFY(handler.calendarList(&item).isEmpty());
    QCOMPARE(item.property("calFilterModelItems").toInt(), 0);
    // The stored choices can still be edited.
    handler.setDisplayCalendar("work-id", true);
    QCOMPARE(XAHelper::readEnabledCalendarIdentifiers(), QStringList{"work-id"});
}

void TestCalendarStore::marksEnabledCalendars()
{
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    PreferencesHandler handler;
    handler.setEventStore(&store);
    XAHelper::writeEnabledCalendarIdentifiers({"WORK-ID", "home"});

    QQuickItem item;
    const QList<QObject *> marked = handler.calendarList(&item);
    QCOMPARE(marks(marked), (QStringList{"home=YES", "work-id=NO"}));
    QCOMPARE(item.property("calFilterModelItems").toInt(), 2);
    qDeleteAll(marked);

    // Without a target nothing is set, the list is marked all the same.
    const QList<QObject *> again = handler.calendarList();
    QCOMPARE(marks(again), (QStringList{"home=YES", "work-id=NO"}));
    qDeleteAll(again);

    // The reload hands the unmarked list to the target.
    QQuickItem target;
    handler.reloadSystemCalendarModel(&target);
    const auto model = target.property("calFilterModel").value<QList<QObject *>>();
    QCOMPARE(model.size(), 2);
    QCOMPARE(model.at(0)->property("displayCalendar").toString(), QStringLiteral("UNDEFINED"));
    qDeleteAll(model);
    handler.reloadSystemCalendarModel(nullptr);
}

void TestCalendarStore::toggleKeepsTheListClean_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("duplicates removed together")
        << QStringList{"work-id", "home", "work-id"} << "work-id" << false << QStringList{"home"};
    QTest::newRow("already there: nothing added")
        << QStringList{"work-id", "work-id"} << "work-id" << true << QStringList{"work-id", "work-id"};
    QTest::newRow("appended at the end") << QStringList{"home"} << "work-id" << true
                                         << QStringList{"home", "work-id"};
    QTest::newRow("letter case differs") << QStringList{"Work-ID"} << "work-id" << false
                                         << QStringList{"Work-ID"};
    QTest::newRow("not there, disabled") << QStringList() << "home" << false << QStringList();
}

void TestCalendarStore::toggleKeepsTheListClean()
{
    QFETCH(QStringList, before);
    QFETCH(QString, identifier);
    QFETCH(bool, enabled);
    QFETCH(QStringList, after);
    XAHelper::writeEnabledCalendarIdentifiers(before);
    PreferencesHandler handler;
    handler.setDisplayCalendar(identifier, enabled);
    QCOMPARE(XAHelper::readEnabledCalendarIdentifiers(), after);
}

void TestCalendarStore::filterRowTogglesCalendars()
{
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    PreferencesHandler handler;
    handler.setEventStore(&store);
    XAHelper::writeEnabledCalendarIdentifiers({"work-id"});
    QSettings().setValue("calsidebarFilterEnabledSelection", 1);

    QQmlEngine engine;
    engine.rootContext()->setContextProperty("QtPreferencesHandler", &handler);
    engine.rootContext()->setContextProperty("qtPixelScaleFactor", 1.0);
    QQmlComponent component(&engine, QUrl("qrc:/QMLUI/Map/Settings/SettingsOptionIntegratonCalPreviewSelection.qml"));
    std::unique_ptr<QObject> row(component.create());
    QVERIFY2(row, qPrintable(component.errorString()));
    QCOMPARE(row->property("selectedIndex").toInt(), 1);
    QCOMPARE(row->property("calFilterModelItems").toInt(), 2);
    QTRY_VERIFY(findItem(row.get(), "calendarLine1"));

    QSignalSpy relay(&handler, &PreferencesHandler::calSidebarSettingsChanged);
    QVERIFY(QMetaObject::invokeMethod(row.get(), "toggleCalendar", Q_ARG(QVariant, 1)));
    QVERIFY(XAHelper::readEnabledCalendarIdentifiers().isEmpty());
    QVERIFY(QMetaObject::invokeMethod(row.get(), "toggleCalendar", Q_ARG(QVariant, 0)));
    QCOMPARE(XAHelper::readEnabledCalendarIdentifiers(), QStringList{"home"});
    QCOMPARE(relay.count(), 2);
    const QJSValue model = row->property("calFilterModel").value<QJSValue>();
    QList<QObject *> lines;
    for (int i = 0; i < model.property("length").toInt(); ++i)
        lines << model.property(quint32(i)).toQObject();
    QCOMPARE(marks(lines), (QStringList{"home=YES", "work-id=NO"}));
    QCOMPARE(findItem(row.get(), "calendarSwitch0")->property("checked").toBool(), true);

    // "Display All" writes the key, calls the relay and hides the list.
    QObject *option = row->findChild<QObject *>("calsidebarFilterEnabledSelection");
    QVERIFY(QMetaObject::invokeMethod(option, "choose", Q_ARG(QVariant, 0)));
    QCOMPARE(QSettings().value("calsidebarFilterEnabledSelection").toInt(), 0);
    QCOMPARE(relay.count(), 3);
    QTRY_VERIFY(!findItem(row.get(), "calendarLine0"));
}

void TestCalendarStore::supportHandsOutTheStore()
{
    QSettings().setValue("calendarFolderPath", _dir->path());
    XAOSXSupport support(nullptr, 0, false);
    QVERIFY(!support.globalEventStore());
    support.enableGlobalEventStore(true);
    auto *store = static_cast<XACalendarStore *>(support.globalEventStore());
    QVERIFY(store);
    QVERIFY(waitLoaded(*store));
    QCOMPARE(store->folder(), _dir->path());
    QCOMPARE(store->calendars().size(), 2);

    QSignalSpy changed(&support, &XAOSXSupport::eventStoreDidChange);
    writeFile(_dir->filePath("home.ics"), QByteArray(kHome).replace("Birthday", "Party"));
    QVERIFY(changed.wait(60000));

    // Another folder in the settings is followed when the store is enabled again.
    QTemporaryDir other;
    QSettings().setValue("calendarFolderPath", other.path());
    support.enableGlobalEventStore(true);
    QCOMPARE(static_cast<XACalendarStore *>(support.globalEventStore()), store);
    QCOMPARE(store->folder(), other.path());
    QVERIFY(store->calendars().isEmpty());
    QVERIFY(waitLoaded(*store));
    QVERIFY(store->calendars().isEmpty());

    support.enableGlobalEventStore(false);
    QVERIFY(!support.globalEventStore());

    // Without a folder setting the store reads "Calendars" in the storage folder.
    QSettings().remove("calendarFolderPath");
    QVERIFY(XACalendarStore::folderFromSettings().endsWith("/Calendars"));
    QVERIFY(XACalendarStore::folderFromSettings().startsWith(TestEnvironment::homePath()));
}

void TestCalendarStore::readsIcsWithoutVersion()
{
    // No VERSION line, a daily series over 151 days and BASE64 images: read
    // as iCalendar, never as vCalendar (which kept one date and looped on
    // the images).
    writeFile(_dir->filePath("holidays.ics"),
              ics("X-WR-CALNAME:Holidays\r\n"
                  "IMAGE;VALUE=BINARY;ENCODING=BASE64;FMTTYPE=image/png:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==\r\n"
                  "BEGIN:VEVENT\r\nUID:season@x\r\nDTSTAMP:20240101T000000Z\r\n"
                  "DTSTART;VALUE=DATE:20240401\r\nRRULE:FREQ=DAILY;COUNT=151\r\nSUMMARY:Season\r\n"
                  "ATTACH;VALUE=BINARY;ENCODING=BASE64;FMTTYPE=image/png:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==\r\n"
                  "END:VEVENT\r\n",
                  QByteArray()));
    // Not a calendar at all: skipped with one warning naming it.
    writeFile(_dir->filePath("broken.ics"), "this is no calendar\r\n");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("calendar file skipped .*broken\\.ics$"));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QCOMPARE(store.calendars().size(), 3);
    QCOMPARE(store.calendars().at(0).title, QStringLiteral("Holidays"));
    const auto season = store.events(local(1, 1), local(12, 31), {"holidays"});
    QCOMPARE(season.size(), 151);
    QCOMPARE(season.first().start, local(4, 1));
    QCOMPARE(season.last().end, local(8, 30));
}

void TestCalendarStore::hangingFileIsSkipped()
{
    // A file that hangs the parser is given up after the time limit; the
    // store is not blocked meanwhile and the other files are read.
    writeFile(_dir->filePath("hangs.ics"), kHome);
    auto release = std::make_shared<std::atomic_bool>(false);
    const auto hanging = [release](const QString &path) {
        if (path.endsWith("hangs.ics")) {
            for (int i = 0; i < 1000 && !*release; ++i)
                QThread::msleep(10);
        }
        return XACalendarStore::readFile(path);
    };
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    store.setFileTimeLimit(1000);
    store.setFileReader(hanging);
    {
        // A store destroyed while it reads drops what it was reading.
        XACalendarStore gone(_dir->path());
        gone.setFileReader(hanging);
        gone.reload();
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("calendar file skipped \\(not read within 1000 ms\\): .*hangs\\.ics$"));
    store.reload();
    QVERIFY(store.isLoading());
    QVERIFY(waitLoaded(store));
    *release = true;
    QCOMPARE(store.calendars().size(), 2);
    QCOMPARE(store.calendars().at(0).identifier, QStringLiteral("home"));
    QCOMPARE(store.calendars().at(1).identifier, QStringLiteral("work-id"));
}

void TestCalendarStore::normalizesTheText_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("missing VERSION means 2.0")
        << QByteArray("BEGIN:VCALENDAR\r\nPRODID:x\r\nEND:VCALENDAR\r\n")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nEND:VCALENDAR\r\n");
    QTest::newRow("VERSION of an event does not count")
        << QByteArray("BEGIN:VCALENDAR\nBEGIN:VEVENT\nVERSION:2.0\nEND:VEVENT\nEND:VCALENDAR\n")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nVERSION:2.0\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    QTest::newRow("folded lines joined")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Wo\r\n rk\r\nEND:VCALENDAR\r\n")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Work\r\nEND:VCALENDAR\r\n");
    QTest::newRow("Windows zone mapped")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nDTSTART;TZID=\"Pacific Standard Time\":20240305T090000\r\n"
                      "DTEND;TZID=W. Europe Standard Time;X-A=b:20240305T100000\r\nEND:VCALENDAR\r\n")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nDTSTART;TZID=America/Los_Angeles:20240305T090000\r\n"
                      "DTEND;TZID=Europe/Berlin;X-A=b:20240305T100000\r\nEND:VCALENDAR\r\n");
    QTest::newRow("zone defined in the file kept")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Pacific Standard Time\r\nEND:VTIMEZONE\r\n"
                      "DTSTART;TZID=Pacific Standard Time:20240305T090000\r\nEND:VCALENDAR\r\n")
        << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Pacific Standard Time\r\nEND:VTIMEZONE\r\n"
                      "DTSTART;TZID=Pacific Standard Time:20240305T090000\r\nEND:VCALENDAR\r\n");
}

void TestCalendarStore::normalizesTheText()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(XACalendarStore::normalizedText(input), expected);
}

namespace {
// "a,b,...": the numbers first to last.
// Series that repeat every second from 1 March 2024 on, 10,000 occurrences
// a day window each (the parser's own limit).
QByteArray everySecond(int series)
{
    QByteArray ticks;
    for (int n = 0; n < series; ++n)
        ticks += "BEGIN:VEVENT\r\nUID:tick" + QByteArray::number(n)
            + "@x\r\nDTSTART:20240301T000000Z\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Tick\r\nEND:VEVENT\r\n";
    return ics(ticks);
}

// Pins "now" for one test (the days a reading tries each file over).
auto pinNow(const QDateTime &now)
{
    XAClock::setFixedNow(now);
    return qScopeGuard([] { XAClock::setFixedNow(QDateTime()); });
}

QByteArray numbers(int first, int last)
{
    QByteArrayList list;
    for (int n = first; n <= last; ++n)
        list << QByteArray::number(n);
    return list.join(',');
}
} // namespace

void TestCalendarStore::boundsRepeatRules_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<bool>("kept");
    QTest::newRow("weekly on three days") << QByteArray("FREQ=WEEKLY;BYDAY=MO,WE,FR;UNTIL=20241231T000000Z") << true;
    QTest::newRow("last workday of the month")
        << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1") << true;
    QTest::newRow("every weekday of every month")
        << "FREQ=YEARLY;BYMONTH=" + numbers(1, 12) + ";BYDAY=MO,TU,WE,TH,FR,SA,SU" << true;
    QTest::newRow("100 combinations") << "FREQ=YEARLY;BYMONTH=" + numbers(1, 10) + ";BYMONTHDAY=" + numbers(1, 10)
                                      << true;
    QTest::newRow("110 combinations") << "FREQ=YEARLY;BYMONTH=" + numbers(1, 10) + ";BYMONTHDAY=" + numbers(1, 11)
                                      << false;
    QTest::newRow("every second of a year, lower case")
        << "freq=yearly;bysecond=" + numbers(0, 59) + ";byminute=" + numbers(0, 59) + ";byhour=" + numbers(0, 23)
               + ";bymonthday=" + numbers(1, 31) + ";bymonth=" + numbers(1, 12)
        << false;
    QTest::newRow("a list given twice counts the longer")
        << "FREQ=YEARLY;BYSECOND=" + numbers(0, 9) + ";BYMINUTE=1;BYMINUTE=" + numbers(0, 59) << false;
    QTest::newRow("plain every second") << QByteArray("FREQ=SECONDLY") << true;
    QTest::newRow("every second of one hour") << QByteArray("FREQ=SECONDLY;BYHOUR=9") << true;
    QTest::newRow("hourly at twenty minutes") << "FREQ=HOURLY;BYMINUTE=" + numbers(0, 19) << true;
    QTest::newRow("every second of 21 hours") << "FREQ=SECONDLY;BYHOUR=" + numbers(0, 20) << false;
    QTest::newRow("every minute of working hours")
        << "FREQ=MINUTELY;BYHOUR=" + numbers(9, 17) + ";BYDAY=MO,TU,WE,TH,FR" << false;
    QTest::newRow("exclusion rule too") << "FREQ=SECONDLY;BYMINUTE=" + numbers(0, 59) << false;
}

// Repeat rules that the calendar parser would expand without bound never
// reach it; the ordinary ones do, unchanged.
void TestCalendarStore::boundsRepeatRules()
{
    QFETCH(QByteArray, rule);
    QFETCH(bool, kept);
    const QByteArray name = QByteArray(QTest::currentDataTag()) == "exclusion rule too" ? "EXRULE:" : "RRULE:";
    const QByteArray text = XACalendarStore::normalizedText(
        ics("BEGIN:VEVENT\r\nUID:r@x\r\nDTSTART:20240301T080000Z\r\n" + name + rule + "\r\nEND:VEVENT\r\n"));
    QCOMPARE(text.contains("\r\n" + name + rule + "\r\n"), kept);
    QVERIFY(text.contains("DTSTART:20240301T080000Z\r\nEND:VEVENT\r\n") != kept);

    // At most four rules a component, counted in each component anew.
    QByteArray rules;
    for (int n = 1; n <= 6; ++n)
        rules += "RRULE:FREQ=DAILY;INTERVAL=" + QByteArray::number(n) + "\r\n";
    const QByteArray many = XACalendarStore::normalizedText(
        ics("BEGIN:VEVENT\r\nUID:a@x\r\n" + rules + "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:b@x\r\n" + rules
            + "END:VEVENT\r\n"));
    QCOMPARE(many.count("RRULE:"), 8);
    QCOMPARE(many.count("INTERVAL=4\r\n"), 2);
    QCOMPARE(many.count("INTERVAL=5\r\n"), 0);
}

// A crafted calendar is read as far as it is sound and expands into a
// bounded window: a rule that once made the parser allocate without end
// leaves its event a single one, series that repeat every second fill a
// day only up to the cap, in order, and a file past the size limit is
// left unread.
void TestCalendarStore::runawayCalendarsStayBounded()
{
    // The days tried as the files are read lie before the series begin:
    // the store's own windows meet them first (the bounds of events()).
    const auto unpin = pinNow(QDateTime(QDate(2024, 2, 1), QTime(12, 0), Qt::LocalTime));
    writeFile(_dir->filePath("bomb.ics"),
              ics("BEGIN:VEVENT\r\nUID:bomb@x\r\nDTSTART:20240305T080000Z\r\nDTEND:20240305T090000Z\r\n"
                  "RRULE:FREQ=YEARLY;BYSECOND=" + numbers(0, 59) + ";BYMINUTE=" + numbers(0, 59) + ";BYHOUR="
                  + numbers(0, 23) + ";BYMONTHDAY=" + numbers(1, 31) + ";BYMONTH=" + numbers(1, 12)
                  + "\r\nSUMMARY:Bomb\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:after@x\r\nDTSTART:20240305T100000Z\r\nDTEND:20240305T110000Z\r\n"
                  "SUMMARY:After\r\nEND:VEVENT\r\n"));
    // Eleven series of 10,000 occurrences a window each (the parser's own limit).
    writeFile(_dir->filePath("seconds.ics"), everySecond(11));
    // A file past the size limit is skipped by the store (a sparse one: no bytes written).
    QFile huge(_dir->filePath("huge.ics"));
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(XACalendarStore::maxFileBytes + 1));
    huge.close();
    QVERIFY(!XACalendarStore::readFile(huge.fileName()).ok);

    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QCOMPARE(store.calendars().size(), 4);
    QCOMPARE(titles(store.events(local(3, 5), local(3, 6), {"bomb"})),
             (QStringList{"Bomb@03-05 08:00", "After@03-05 10:00"}));
    QCOMPARE(titles(store.events(local(3, 6), local(3, 7), {"bomb"})), QStringList());

    // A day of them, cut at the cap by the pure core the fuzz target
    // drives: the window's first seconds, in order (the window's time limit
    // lengthened: on a busy machine it would cut first). The store leaves
    // such a file out whole (leavesOutAFileThatReachesABound).
    const int timeLimit = XACalendarStore::windowTimeLimit();
    XACalendarStore::setWindowTimeLimit(TestWait::limitMs);
    auto restore = qScopeGuard([timeLimit] { XACalendarStore::setWindowTimeLimit(timeLimit); });
    const QDateTime from = QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
    const XACalendarStore::ParsedFile parsed = XACalendarStore::readFile(_dir->filePath("seconds.ics"));
    QVERIFY(parsed.ok);
    const QList<XACalendarStore::Event> day = XACalendarStore::occurrences(parsed.series, "seconds", from, from.addDays(1));
    QCOMPARE(day.size(), XACalendarStore::maxOccurrencesPerWindow);
    QCOMPARE(day.first().start, from);
    QCOMPARE(day.last().start, from.addSecs(9999));
    QVERIFY(std::is_sorted(day.begin(), day.end(), [](const auto &a, const auto &b) { return a.start < b.start; }));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("calendar file left out until it changes \\(more than "
                                                          "100000 occurrences in a window\\): .*seconds\\.ics$"));
    QVERIFY(store.events(from, from.addDays(1), {"seconds"}).isEmpty());
}

// A file whose expansion reaches a bound (the occurrences of one window, or
// the time of a refresh; here no time at all) is left out of every later
// window without being expanded again, until it changes on disk; the other
// files still show, and the preferences' note tells it.
void TestCalendarStore::leavesOutAFileThatReachesABound_data()
{
    QTest::addColumn<int>("timeLimit");
    QTest::addColumn<QString>("reason");
    // The time limit lengthened: only the count cuts.
    QTest::newRow("occurrences") << TestWait::limitMs << "its repeating events are too many to list.";
    QTest::newRow("time") << 0 << "its repeating events take too long to list.";
}

void TestCalendarStore::leavesOutAFileThatReachesABound()
{
    QFETCH(int, timeLimit);
    QFETCH(QString, reason);
    // The days tried as the files are read lie before the series begin:
    // these are the bounds for windows far from them.
    const auto unpin = pinNow(QDateTime(QDate(2024, 2, 1), QTime(12, 0), Qt::LocalTime));
    // Eleven series of 10,000 occurrences a window each.
    writeFile(_dir->filePath("seconds.ics"), everySecond(11));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QVERIFY(store.readerError().isEmpty());
    const int savedLimit = XACalendarStore::windowTimeLimit();
    auto restore = qScopeGuard([savedLimit] { XACalendarStore::setWindowTimeLimit(savedLimit); });
    const QDateTime march4(QDate(2024, 3, 4), QTime(0, 0), Qt::UTC);

    // Its first window (only it is asked for: without time every file of
    // repeating events would reach the bound) leaves it out, with a warning.
    XACalendarStore::setWindowTimeLimit(timeLimit);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("calendar file left out until it changes .*seconds\\.ics$"));
    QVERIFY(store.events(march4, march4.addDays(1), {"seconds"}).isEmpty());
    QCOMPARE(store.fileExpansions(), 1);
    XACalendarStore::setWindowTimeLimit(TestWait::limitMs);

    // My Day's two weeks, in this refresh and the next: the two other files
    // expanded for each day, never the one left out.
    for (int refresh = 0; refresh < 2; ++refresh) {
        const int before = store.fileExpansions();
        QSet<QString> shown;
        for (int day = 0; day < 14; ++day)
            for (const auto &e : store.events(march4.addDays(day), march4.addDays(day + 1)))
                shown.insert(e.calendarIdentifier);
        QCOMPARE(shown, (QSet<QString>{"home", "work-id"}));
        QCOMPARE(store.fileExpansions() - before, 14 * 2);
        QCoreApplication::processEvents();
    }
    QCOMPARE(titles(store.events(march4, march4.addDays(14))),
             (QStringList{"Stand-up@03-04 08:00", "Review@03-06 13:00", "Birthday@03-06 23:00", "Stand-up@03-11 08:00"}));
    const QString note = "The calendar file \"seconds.ics\" was left out: " + reason
        + " A file left out is read again when it changes.";
    QCOMPARE(XAOSXHelper::calendarReaderError(&store), note);

    // Read again as it was (a change of another file reads the folder), it stays out.
    store.reload();
    QVERIFY(waitLoaded(store));
    int before = store.fileExpansions();
    QVERIFY(store.events(march4, march4.addDays(1), {"seconds"}).isEmpty());
    QCOMPARE(store.fileExpansions(), before);
    QCOMPARE(store.readerError(), note);

    // Changed on disk, it is expanded again: mended, it shows.
    writeFile(_dir->filePath("seconds.ics"),
              ics("BEGIN:VEVENT\r\nUID:tick@x\r\nDTSTART:20240301T000000Z\r\nRRULE:FREQ=HOURLY\r\n"
                  "SUMMARY:Tick\r\nEND:VEVENT\r\n"));
    QTRY_VERIFY(store.readerError().isEmpty());
    QVERIFY(waitLoaded(store));
    before = store.fileExpansions();
    QCOMPARE(store.events(march4, march4.addDays(1), {"seconds"}).size(), 24);
    QCOMPARE(store.fileExpansions(), before + 1);
}

// A runaway file found as it is read: the reading tries each file's
// expansion over the days asked for first, within the same bounds, and the
// file arrives left out; My Day's first refresh (28 days) and the calendar
// preview of yesterday never expand it on this thread, the other file
// shows, the note says why. A change of the file has it tried again; an
// unchanged one stays out untried; mended, it shows.
void TestCalendarStore::leavesOutARunawayFileAsItIsRead_data()
{
    QTest::addColumn<int>("timeLimit");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("leftOut");
    // The time limit lengthened: only the count cuts.
    QTest::newRow("occurrences") << TestWait::limitMs << "its repeating events are too many to list."
                                 << QStringList{"seconds.ics"};
    // No time at all: every file reaches it, the one of a single event too.
    QTest::newRow("time") << 0 << "its repeating events take too long to list."
                          << QStringList{"home.ics", "seconds.ics"};
}

void TestCalendarStore::leavesOutARunawayFileAsItIsRead()
{
    QFETCH(int, timeLimit);
    QFETCH(QString, reason);
    QFETCH(QStringList, leftOut);
    QVERIFY(QFile::remove(_dir->filePath("work.ics")));
    writeFile(_dir->filePath("seconds.ics"), everySecond(11));
    const QDateTime now(QDate(2024, 3, 6), QTime(12, 0), Qt::LocalTime);
    const auto unpin = pinNow(now);
    const int savedLimit = XACalendarStore::windowTimeLimit();
    auto restore = qScopeGuard([savedLimit] { XACalendarStore::setWindowTimeLimit(savedLimit); });
    const auto expectWarnings = [](const QStringList &names) {
        for (const QString &name : names)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("calendar file left out until it changes .*"
                                                                  + QRegularExpression::escape(name) + "$"));
    };
    QString note;
    for (const QString &name : leftOut)
        note += "The calendar file \"" + name + "\" was left out: " + reason + " ";
    note += "A file left out is read again when it changes.";

    XACalendarStore::setWindowTimeLimit(timeLimit);
    expectWarnings(leftOut);
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    XACalendarStore::setWindowTimeLimit(TestWait::limitMs);
    QCOMPARE(store.readerError(), note);
    QCOMPARE(store.fileProbes(), 2);

    // My Day's agenda of 28 days from today and the preview of yesterday, in
    // one refresh: only the files not left out are expanded, once a window.
    QSettings().setValue("calsidebarPeriodeSelection", 4);
    XACalendarModel myDay;
    myDay.setEventStore(&store);
    const QDateTime yesterday = local(3, 5);
    XACalendarModel preview(yesterday, yesterday.addDays(1).addMSecs(-1));
    preview.setEventStore(&store);
    const int shown = leftOut.contains("home.ics") ? 0 : 1;
    QCOMPARE(store.fileExpansions(), 29 * shown);
    QStringList titles;
    for (int row = 0; row < myDay.rowCount(); ++row)
        if (myDay.index(row, 0).data(XACalendarModel::LevelRole).toInt() == 0)
            titles << myDay.index(row, 0).data(XACalendarModel::SubjectRole).toString();
    QCOMPARE(titles, shown ? QStringList{"Birthday"} : QStringList());
    QCOMPARE(myDay.rowCount(), 28 + shown);
    QCOMPARE(preview.rowCount(), 0);
    QCoreApplication::processEvents();

    // Read again unchanged (a change of another file reads the folder), it
    // stays out untried.
    XACalendarStore::setWindowTimeLimit(timeLimit);
    store.reload();
    QVERIFY(waitLoaded(store));
    QCOMPARE(store.fileProbes(), 2 + 2 - leftOut.size());
    QCOMPARE(store.readerError(), note);

    // Changed on disk and still running away, it is tried again and stays out.
    const int probes = store.fileProbes();
    expectWarnings({"seconds.ics"});
    writeFile(_dir->filePath("seconds.ics"), everySecond(12));
    QTRY_VERIFY(store.fileProbes() > probes);
    QVERIFY(waitLoaded(store));
    XACalendarStore::setWindowTimeLimit(TestWait::limitMs);
    QCOMPARE(store.readerError(), note);
    int before = store.fileExpansions();
    QVERIFY(store.events(now.addDays(-1), now.addDays(1), {"seconds"}).isEmpty());
    QCOMPARE(store.fileExpansions(), before);

    // Mended, it is tried, passes and shows.
    writeFile(_dir->filePath("seconds.ics"),
              ics("BEGIN:VEVENT\r\nUID:tick@x\r\nDTSTART:20240301T000000Z\r\nRRULE:FREQ=HOURLY\r\n"
                  "SUMMARY:Tick\r\nEND:VEVENT\r\n"));
    QTRY_VERIFY(!store.readerError().contains("seconds.ics"));
    QVERIFY(waitLoaded(store));
    before = store.fileExpansions();
    QCOMPARE(store.events(local(3, 6), local(3, 7), {"seconds"}).size(), 24);
    QCOMPARE(store.fileExpansions(), before + 1);
}

// The try of a reading: the span of the days first, then day by day where
// the span does not tell (more occurrences than a window's bound in the
// span, none in a day), with its time within the reading's.
// One series alone in a small file (a few hundred bytes): one that
// repeats more often in a day than the parser lists in one go (every
// second, every few seconds) reaches the occurrence bound as it is read
// and stays out of every window; one that the parser lists whole in a day
// (every minute, hourly, every minute of one hour a day) shows every
// occurrence of the day. The time limit is lengthened: only the
// count decides.
void TestCalendarStore::oneSubDailySeriesWithinTheBound_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<int>("perDay"); // -1: left out
    QTest::newRow("every second") << QByteArray("FREQ=SECONDLY") << -1;
    QTest::newRow("every 5 seconds") << QByteArray("FREQ=SECONDLY;INTERVAL=5") << -1;
    QTest::newRow("every minute") << QByteArray("FREQ=MINUTELY") << 1440;
    QTest::newRow("every minute of 9 o'clock") << QByteArray("FREQ=MINUTELY;BYHOUR=9") << 60;
    QTest::newRow("hourly") << QByteArray("FREQ=HOURLY") << 24;
}

void TestCalendarStore::oneSubDailySeriesWithinTheBound()
{
    QFETCH(QByteArray, rule);
    QFETCH(int, perDay);
    QVERIFY(QFile::remove(_dir->filePath("work.ics")));
    const QByteArray text = ics("BEGIN:VEVENT\r\nUID:tick@x\r\nDTSTART:20240301T000000Z\r\nRRULE:" + rule
                                + "\r\nSUMMARY:Tick\r\nEND:VEVENT\r\n");
    QVERIFY(text.size() < 400);
    writeFile(_dir->filePath("tick.ics"), text);
    const QDateTime now(QDate(2024, 3, 6), QTime(12, 0), Qt::UTC);
    const auto unpin = pinNow(now);
    const int savedLimit = XACalendarStore::windowTimeLimit();
    auto restore = qScopeGuard([savedLimit] { XACalendarStore::setWindowTimeLimit(savedLimit); });
    XACalendarStore::setWindowTimeLimit(TestWait::limitMs);
    if (perDay < 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("calendar file left out until it changes .*tick\\.ics$"));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    const QDateTime day(QDate(2024, 3, 6), QTime(0, 0), Qt::UTC);
    if (perDay < 0) {
        QVERIFY(store.readerError().contains("\"tick.ics\" was left out: its repeating events are too many to list."));
        // My Day's 28 days: none of them expands it.
        const int before = store.fileExpansions();
        for (int d = 0; d < 28; ++d)
            QVERIFY(store.events(day.addDays(d), day.addDays(d + 1), {"tick"}).isEmpty());
        QCOMPARE(store.fileExpansions(), before);
    } else {
        QCOMPARE(store.readerError(), QString());
        QCOMPARE(store.events(day, day.addDays(1), {"tick"}).size(), perDay);
    }
}

void TestCalendarStore::triesTheDaysWithinTheBounds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<int>("maxMs");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<int>("bound");
    using B = XACalendarStore::Bound;
    // Eleven series every four minutes: 10,000 each in the span (the
    // parser's limit), 360 each a day.
    QByteArray dense;
    for (int n = 0; n < 11; ++n)
        dense += "BEGIN:VEVENT\r\nUID:dense" + QByteArray::number(n)
            + "@x\r\nDTSTART:20240301T000000Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=4\r\nSUMMARY:Dense\r\nEND:VEVENT\r\n";
    const int ample = TestWait::limitMs;
    QTest::newRow("many in the span, few a day") << ics(dense) << ample << ample << false << int(B::None);
    QTest::newRow("past the bound each day") << everySecond(11) << ample << ample << false << int(B::Occurrences);
    QTest::newRow("no time for the bound") << everySecond(11) << 0 << ample << false << int(B::Time);
    QTest::newRow("no time left to read") << ics(dense) << ample << 0 << false << int(B::Time);
    QTest::newRow("reading cancelled") << everySecond(11) << ample << ample << true << int(B::None);
    QTest::newRow("a week's meeting") << QByteArray(kWork) << ample << ample << false << int(B::None);
}

void TestCalendarStore::triesTheDaysWithinTheBounds()
{
    QFETCH(QByteArray, text);
    QFETCH(int, limitMs);
    QFETCH(int, maxMs);
    QFETCH(bool, cancelled);
    QFETCH(int, bound);
    const XACalendarStore::ParsedFile parsed = XACalendarStore::parseText(text);
    QVERIFY(parsed.ok);
    const auto windows = XACalendarStore::probeWindows(QDateTime(QDate(2024, 3, 6), QTime(12, 0), Qt::LocalTime));
    QCOMPARE(windows.size(), 29);
    QCOMPARE(windows.first().from, local(3, 5));
    QCOMPARE(windows.last().till, local(4, 3));
    const std::atomic_bool stop(cancelled);
    QCOMPARE(int(XACalendarStore::probeExpansion(parsed.series, windows, qint64(limitMs) * 1000000,
                                                 qint64(maxMs) * 1000000, &stop)),
             bound);
}

// KCalendarCore leaves out an occurrence of a plain sub-daily rule that
// falls on the very start of the span asked for: a point in time every
// hour is still listed at the window's first instant.
void TestCalendarStore::hourlyOccurrenceAtTheWindowStart()
{
    writeFile(_dir->filePath("hourly.ics"),
              ics("BEGIN:VEVENT\r\nUID:hourly@x\r\nDTSTART:20240304T210000Z\r\nRRULE:FREQ=HOURLY;INTERVAL=2\r\n"
                  "SUMMARY:Hourly\r\nEND:VEVENT\r\n"));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QCOMPARE(titles(store.events(local(3, 5), local(3, 5, 5), {"hourly"})),
             (QStringList{"Hourly@03-04 23:00", "Hourly@03-05 01:00", "Hourly@03-05 03:00"}));
}

// A moved instance that carries RDATE periods (found by fuzzing; it
// crashed the expansion) is one event at its own start and length.
void TestCalendarStore::movedInstanceWithPeriodsIsSingle()
{
    writeFile(_dir->filePath("moved.ics"),
              ics("BEGIN:VEVENT\r\nUID:m@x\r\nDTSTART:20240304T080000Z\r\nDTEND:20240304T090000Z\r\n"
                  "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:m@x\r\nRECURRENCE-ID:20240305T080000Z\r\nDTSTART:20240305T100000Z\r\n"
                  "DTEND:20240305T103000Z\r\nRDATE;VALUE=PERIOD:20240306T170000Z/20240306T200000Z\r\n"
                  "SUMMARY:Moved\r\nEND:VEVENT\r\n"));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QStringList utc;
    for (const auto &e : store.events(local(3, 4), local(3, 8), {"moved"}))
        utc << e.title + " " + e.start.toUTC().toString("MM-dd HH:mm") + "-" + e.end.toUTC().toString("HH:mm");
    QCOMPARE(utc, (QStringList{"Daily 03-04 08:00-09:00", "Moved 03-05 10:00-10:30", "Daily 03-06 08:00-09:00"}));
}

void TestCalendarStore::movedInstances()
{
    writeFile(_dir->filePath("invites.ics"),
              ics(
                  // Only the moved instance of an invitation: its series is not in the file.
                  "BEGIN:VEVENT\r\nUID:invite@x\r\nRECURRENCE-ID;TZID=Europe/Berlin:20240305T090000\r\n"
                  "DTSTART;TZID=Europe/Berlin:20240305T110000\r\nDTEND;TZID=Europe/Berlin:20240305T120000\r\n"
                  "SUMMARY:Moved meeting\r\nEND:VEVENT\r\n"
                  // All-day series whose instances are moved (or left out) by date-times.
                  "BEGIN:VEVENT\r\nUID:shift@x\r\nDTSTART;VALUE=DATE:20240304\r\nDTEND;VALUE=DATE:20240305\r\n"
                  "RRULE:FREQ=DAILY;COUNT=4\r\nEXDATE:20240306T000000Z\r\nSUMMARY:Shift\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:shift@x\r\nRECURRENCE-ID:20240305T000000Z\r\n"
                  "DTSTART;VALUE=DATE:20240307\r\nDTEND;VALUE=DATE:20240308\r\nSUMMARY:Shift moved\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:watch@x\r\nDTSTART;VALUE=DATE:20240304\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
                  "SUMMARY:Watch\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:watch@x\r\nRECURRENCE-ID:20240303T230000Z\r\n"
                  "DTSTART;VALUE=DATE:20240308\r\nSUMMARY:Watch moved\r\nEND:VEVENT\r\n"
                  // A cancelled instance of a timed series is left out.
                  "BEGIN:VEVENT\r\nUID:gym@x\r\nDTSTART:20240301T170000Z\r\nDTEND:20240301T180000Z\r\n"
                  "RRULE:FREQ=WEEKLY;COUNT=2\r\nSUMMARY:Gym\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:gym@x\r\nRECURRENCE-ID:20240308T170000Z\r\nDTSTART:20240308T170000Z\r\n"
                  "DTEND:20240308T180000Z\r\nSTATUS:CANCELLED\r\nSUMMARY:Gym\r\nEND:VEVENT\r\n"));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    const auto events = store.events(local(3, 1), local(3, 10), {"invites"});
    QCOMPARE(spans(events), (QStringList{"Gym 03-01 18:00-03-01 19:00", "Shift 03-04 00:00-03-05 00:00",
                                         "Watch 03-05 00:00-03-06 00:00", "Moved meeting 03-05 11:00-03-05 12:00",
                                         "Shift 03-07 00:00-03-08 00:00", "Shift moved 03-07 00:00-03-08 00:00",
                                         "Watch moved 03-08 00:00-03-09 00:00"}));
    QCOMPARE(events.at(3).recurrenceId, QDateTime(QDate(2024, 3, 5), QTime(8, 0), Qt::UTC));
}

void TestCalendarStore::windows_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("till");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("DST month, March")
        << local(3, 29) << local(4, 2)
        << QStringList{"Spring 03-29 00:00-03-30 00:00", "Spring 03-30 00:00-03-31 00:00",
                       "Spring 03-31 00:00-04-01 00:00", "Spring 04-01 00:00-04-02 00:00"};
    QTest::newRow("DST month, October")
        << local(10, 1) << local(11, 1)
        << QStringList{"Autumn 10-26 00:00-10-27 00:00", "Autumn 10-27 00:00-10-28 00:00",
                       "Autumn 10-28 00:00-10-29 00:00"};
    QTest::newRow("opening mid-occurrence")
        << local(3, 12) << local(3, 12, 12) << QStringList{"Night 03-11 22:00-03-12 02:00"};
    QTest::newRow("single starting at till is out") << local(5, 1) << local(5, 1, 10) << QStringList();
    QTest::newRow("ending at from is out, no length at from is in")
        << local(5, 1, 11) << local(5, 2, 12) << QStringList{"Pulse 05-01 12:00-05-01 12:00"};
    QTest::newRow("a year")
        << local(1, 1) << QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::LocalTime)
        << QStringList{"Night 03-04 22:00-03-05 02:00",  "Night 03-11 22:00-03-12 02:00",
                       "Night 03-18 22:00-03-19 02:00",  "Spring 03-29 00:00-03-30 00:00",
                       "Spring 03-30 00:00-03-31 00:00", "Spring 03-31 00:00-04-01 00:00",
                       "Spring 04-01 00:00-04-02 00:00", "Edge 05-01 10:00-05-01 11:00",
                       "Pulse 05-01 12:00-05-01 12:00",  "Pulse 05-02 12:00-05-02 12:00",
                       "Autumn 10-26 00:00-10-27 00:00", "Autumn 10-27 00:00-10-28 00:00",
                       "Autumn 10-28 00:00-10-29 00:00"};
}

void TestCalendarStore::windows()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, till);
    QFETCH(QStringList, expected);
    writeFile(_dir->filePath("windows.ics"),
              ics("BEGIN:VEVENT\r\nUID:spring@x\r\nDTSTART;VALUE=DATE:20240329\r\nDTEND;VALUE=DATE:20240330\r\n"
                  "RRULE:FREQ=DAILY;COUNT=4\r\nSUMMARY:Spring\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:autumn@x\r\nDTSTART;VALUE=DATE:20241026\r\nDTEND;VALUE=DATE:20241027\r\n"
                  "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Autumn\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:night@x\r\nDTSTART;TZID=Europe/Berlin:20240304T220000\r\n"
                  "DTEND;TZID=Europe/Berlin:20240305T020000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Night\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:edge@x\r\nDTSTART:20240501T080000Z\r\nDTEND:20240501T090000Z\r\n"
                  "SUMMARY:Edge\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:pulse@x\r\nDTSTART:20240501T100000Z\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
                  "SUMMARY:Pulse\r\nEND:VEVENT\r\n"));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QCOMPARE(spans(store.events(from, till, {"windows"})), expected);
}

void TestCalendarStore::zonesAndRepeatedTimes()
{
    writeFile(_dir->filePath("zones.ics"),
              ics("BEGIN:VTIMEZONE\r\nTZID:Custom Central\r\n"
                  "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                  "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                  "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                  "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
                  // A Windows zone name without VTIMEZONE.
                  "BEGIN:VEVENT\r\nUID:pst@x\r\nDTSTART;TZID=Pacific Standard Time:20240305T090000\r\n"
                  "DTEND;TZID=Pacific Standard Time:20240305T100000\r\nSUMMARY:Pacific\r\nEND:VEVENT\r\n"
                  // 02:30 comes twice on 27 October: the first one counts.
                  "BEGIN:VEVENT\r\nUID:twice@x\r\nDTSTART;TZID=Custom Central:20241027T023000\r\n"
                  "DTEND;TZID=Custom Central:20241027T024500\r\nSUMMARY:Twice\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:weekly@x\r\nDTSTART;TZID=Custom Central:20241020T023000\r\n"
                  "DTEND;TZID=Custom Central:20241020T024500\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Weekly\r\nEND:VEVENT\r\n"));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    const auto events = store.events(local(3, 1), local(12, 1), {"zones"});
    QStringList utc;
    for (const auto &e : events)
        utc << e.title + " " + e.start.toUTC().toString("MM-dd HH:mm") + "-" + e.end.toUTC().toString("HH:mm");
    QCOMPARE(utc, (QStringList{"Pacific 03-05 17:00-18:00", "Weekly 10-20 00:30-00:45", "Twice 10-27 00:30-00:45",
                               "Weekly 10-27 00:30-00:45", "Weekly 11-03 01:30-01:45"}));
    QCOMPARE(events.at(0).timeZone, QStringLiteral("America/Los_Angeles"));
}

// A zone defined in the file that no system zone matches (offsets of
// +03:15 and +04:45, changing on the second Sunday of April at 02:00 and
// the first Sunday of November at 03:00): each event takes the offset in
// force on its day, on both sides of both changes, and a time that comes
// twice (02:00 on 3 November 2024, clocks back from 03:00 to 01:30) its
// first, daylight one. The UTC times were worked out by hand.
void TestCalendarStore::zoneOfTheFileOnly()
{
    writeFile(_dir->filePath("ownzone.ics"),
              ics("BEGIN:VTIMEZONE\r\nTZID:Lab Time\r\n"
                  "BEGIN:STANDARD\r\nDTSTART:19701101T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
                  "TZOFFSETFROM:+0445\r\nTZOFFSETTO:+0315\r\nEND:STANDARD\r\n"
                  "BEGIN:DAYLIGHT\r\nDTSTART:19700412T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=2SU\r\n"
                  "TZOFFSETFROM:+0315\r\nTZOFFSETTO:+0445\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
                  "BEGIN:VEVENT\r\nUID:winter@x\r\nDTSTART;TZID=Lab Time:20240305T090000\r\n"
                  "DTEND;TZID=Lab Time:20240305T100000\r\nSUMMARY:Winter\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:summer@x\r\nDTSTART;TZID=Lab Time:20240710T090000\r\n"
                  "DTEND;TZID=Lab Time:20240710T100000\r\nSUMMARY:Summer\r\nEND:VEVENT\r\n"
                  // Weekly over the change of 14 April.
                  "BEGIN:VEVENT\r\nUID:spring@x\r\nDTSTART;TZID=Lab Time:20240407T120000\r\n"
                  "DTEND;TZID=Lab Time:20240407T123000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Spring\r\nEND:VEVENT\r\n"
                  // Weekly over the change of 3 November.
                  "BEGIN:VEVENT\r\nUID:autumn@x\r\nDTSTART;TZID=Lab Time:20241027T090000\r\n"
                  "DTEND;TZID=Lab Time:20241027T100000\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\nSUMMARY:Autumn\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:twice@x\r\nDTSTART;TZID=Lab Time:20241103T020000\r\n"
                  "DTEND;TZID=Lab Time:20241103T021500\r\nSUMMARY:Twice\r\nEND:VEVENT\r\n"));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QStringList utc;
    for (const auto &e : store.events(local(3, 1), local(12, 1), {"ownzone"}))
        utc << e.title + " " + e.start.toUTC().toString("MM-dd HH:mm") + "-" + e.end.toUTC().toString("HH:mm");
    QCOMPARE(utc, (QStringList{"Winter 03-05 05:45-06:45", "Spring 04-07 08:45-09:15", "Spring 04-14 07:15-07:45",
                               "Spring 04-21 07:15-07:45", "Summer 07-10 04:15-05:15", "Autumn 10-27 04:15-05:15",
                               "Twice 11-02 21:15-21:30", "Autumn 11-03 05:45-06:45"}));
}

// Times in the file's own "Lab Time" (standard +03:15; daylight +04:45
// from the 2nd Sunday of April 02:00, back at 03:00 on the 1st Sunday of
// November). In 2025 those Sundays are 13 April (1 April is a Tuesday:
// Sundays 6, 13) and 2 November (1 November is a Saturday). Worked by hand:
// - 13 April: 02:00 standard = 22:45 UTC on the 12th, shown as 03:30
//   daylight; local 02:00-03:29 does not come (the gap).
// - 2 November: 03:00 daylight = 22:15 UTC on the 1st, shown as 01:30
//   standard; local 01:30-02:59 comes twice, first at +04:45.
// UTC = local - offset; a time in the gap is read with the offset before
// it (moved forward by the gap), a repeated one at its first instant.
// dateutil's tzical gives the same for every row but the gap's, where it
// reads the time with the offset after the gap.
void TestCalendarStore::fileZoneTimes_data()
{
    // The first event's start and repeats, further components whole, and
    // the UTC starts of the occurrences (then the to-dos' due dates).
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QByteArray>("more");
    QTest::addColumn<QStringList>("utc");
    const auto at = [](const char *local) {
        return QByteArray("DTSTART;TZID=Lab Time:") + local + "\r\nDURATION:PT15M\r\n";
    };
    const auto another = [&at](const char *local, const QByteArray &lines = QByteArray()) {
        return "BEGIN:VEVENT\r\nUID:" + QByteArray(local) + "@x\r\n" + lines + at(local) + "SUMMARY:E\r\nEND:VEVENT\r\n";
    };
    // 01:59 - 03:15 = 22:44 (12th); 03:30 - 04:45 = 22:45 (12th).
    QTest::newRow("spring, both sides") << at("20250413T015900") << another("20250413T033000")
                                        << QStringList{"04-12 22:44", "04-12 22:45"};
    // 01:29 - 04:45 = 20:44 (1st); 03:00 comes once, standard: 03:00 - 03:15 = 23:45 (1st).
    QTest::newRow("autumn, both sides") << at("20251102T012900") << another("20251102T030000")
                                        << QStringList{"11-01 20:44", "11-01 23:45"};
    // 01:30 and 02:00 first at +04:45: 20:45 and 21:15 (not 22:15 and 22:45).
    QTest::newRow("repeated, first") << at("20251102T013000") << another("20251102T020000")
                                     << QStringList{"11-01 20:45", "11-01 21:15"};
    // 02:00 and 02:45 with +03:15: 22:45 and 23:30 (12th), shown as 03:30 and 04:15.
    QTest::newRow("gap, forward") << at("20250413T020000") << another("20250413T024500")
                                  << QStringList{"04-12 22:45", "04-12 23:30"};
    // 09:00 every week: 09:00 - 03:15 = 05:45 before the change, 09:00 - 04:45 = 04:15 after.
    QTest::newRow("weekly, spring") << at("20250406T090000") + "RRULE:FREQ=WEEKLY;COUNT=3\r\n" << QByteArray()
                                    << QStringList{"04-06 05:45", "04-13 04:15", "04-20 04:15"};
    QTest::newRow("weekly, autumn") << at("20251026T090000") + "RRULE:FREQ=WEEKLY;COUNT=2\r\n" << QByteArray()
                                    << QStringList{"10-26 04:15", "11-02 05:45"};
    // UNTIL in UTC is the instant of the third (20 April 09:00 = 04:15 UTC);
    // an EXDATE in the zone leaves out the second.
    QTest::newRow("weekly, until and exdate")
        << at("20250406T090000") + "RRULE:FREQ=WEEKLY;UNTIL=20250420T041500Z\r\n"
               "EXDATE;TZID=Lab Time:20250413T090000\r\n"
        << QByteArray() << QStringList{"04-06 05:45", "04-20 04:15"};
    // The second moved to 11:00 (11:00 - 04:45 = 06:15), named by its local
    // start (09:00 - 04:45 = 04:15).
    QTest::newRow("weekly, moved instance")
        << at("20250406T090000") + "RRULE:FREQ=WEEKLY;COUNT=3\r\n"
        << "BEGIN:VEVENT\r\nUID:a@x\r\nRECURRENCE-ID;TZID=Lab Time:20250413T090000\r\n" + at("20250413T110000")
               + "SUMMARY:E\r\nEND:VEVENT\r\n"
        << QStringList{"04-06 05:45", "04-13 06:15 for 04-13 04:15", "04-20 04:15"};
    // A to-do due in the gap: 02:30 - 03:15 = 23:15 (12th), shown at +04:45.
    QTest::newRow("to-do due") << at("20250406T090000")
                               << QByteArray("BEGIN:VTODO\r\nUID:t@x\r\nDUE;TZID=Lab Time:20250413T023000\r\n"
                                             "SUMMARY:T\r\nEND:VTODO\r\n")
                               << QStringList{"04-06 05:45", "due 04-12 23:15 +0445"};
}

void TestCalendarStore::fileZoneTimes()
{
    QFETCH(QByteArray, event);
    QFETCH(QByteArray, more);
    QFETCH(QStringList, utc);
    writeFile(_dir->filePath("lab.ics"),
              ics("BEGIN:VTIMEZONE\r\nTZID:Lab Time\r\n"
                  "BEGIN:STANDARD\r\nDTSTART:19701101T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
                  "TZOFFSETFROM:+0445\r\nTZOFFSETTO:+0315\r\nEND:STANDARD\r\n"
                  "BEGIN:DAYLIGHT\r\nDTSTART:19700412T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=2SU\r\n"
                  "TZOFFSETFROM:+0315\r\nTZOFFSETTO:+0445\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
                  "BEGIN:VEVENT\r\nUID:a@x\r\n" + event + "SUMMARY:E\r\nEND:VEVENT\r\n" + more));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QStringList starts;
    for (const auto &e : store.events(QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC),
                                      QDateTime(QDate(2025, 12, 1), QTime(0, 0), Qt::UTC), {"lab"})) {
        starts << e.start.toUTC().toString("MM-dd HH:mm")
                      + (e.recurrenceId.isValid() ? e.recurrenceId.toUTC().toString(" 'for' MM-dd HH:mm") : QString());
        // Each occurrence lasts its quarter hour and names its zone.
        QCOMPARE(e.start.secsTo(e.end), qint64(15 * 60));
        QCOMPARE(e.timeZone, QStringLiteral("Lab Time"));
    }
    for (const auto &t : store.todos("lab")) {
        starts << "due " + t.due.toUTC().toString("MM-dd HH:mm ") + XAOSXHelper::zoneOffsetText(t.timeZone, t.due);
        QCOMPARE(t.timeZone, QStringLiteral("Lab Time"));
    }
    QCOMPARE(starts, utc);
}

void TestCalendarStore::eventRowsForMyDay()
{
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    const auto valuesOf = [](const QList<CalendarItem *> &rows) {
        QList<QVariantList> list;
        for (CalendarItem *row : rows) {
            QVariantList values;
            for (int c = 0; c < row->columnCount(); ++c)
                values << row->data(c);
            list << values;
            if (row->parent())
                list << QVariantList{"has a parent"};
        }
        qDeleteAll(rows);
        return list;
    };
    // The week of 6 March: the review, the birthday (all day, local days
    // as UTC text) and no stand-up (4 and 11 March lie outside).
    const QDateTime from = local(3, 5);
    const QDateTime till = local(3, 8);
    const QList<QVariantList> rows = valuesOf(XAOSXHelper::calendarEventList(from, till, &store));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0),
             (QVariantList{"Review", "Work Calendar", "ics:work-id/review@example", "review@example", "", "", "", "0",
                           "2024-03-06 13:00:00 +0000", "2024-03-06 14:00:00 +0000", "0", "+0000", QColor("royalblue")}));
    QCOMPARE(rows.at(1).mid(0, 11),
             (QVariantList{"Birthday", "home", "ics:home/birthday@example", "birthday@example", "", "", "", "1",
                           "2024-03-06 23:00:00 +0000", "2024-03-07 23:00:00 +0000", "0"}));
    QCOMPARE(rows.at(1).at(11).toString(), QString());
    QVERIFY(rows.at(1).at(12).value<QColor>().isValid());

    // Only the enabled calendars when the filter is on; none enabled, none shown.
    QSettings().setValue("calsidebarFilterEnabledSelection", 1);
    XAHelper::writeEnabledCalendarIdentifiers({"home", "gone"});
    const QList<QVariantList> homeOnly = valuesOf(XAOSXHelper::calendarEventList(from, till, &store));
    QCOMPARE(homeOnly.size(), 1);
    QCOMPARE(homeOnly.at(0).at(0).toString(), QStringLiteral("Birthday"));
    XAHelper::writeEnabledCalendarIdentifiers({});
    QVERIFY(XAOSXHelper::calendarEventList(from, till, &store).isEmpty());
    QVERIFY(XAOSXHelper::calendarEventList(from, till, nullptr).isEmpty());
}

void TestCalendarStore::zoneOffsetTexts_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("text");
    const QDateTime winter(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
    const QDateTime summer(QDate(2024, 7, 15), QTime(12, 0), Qt::UTC);
    QTest::newRow("Berlin, winter") << "Europe/Berlin" << winter << "+0100";
    QTest::newRow("Berlin, summer") << "Europe/Berlin" << summer << "+0200";
    QTest::newRow("Kolkata") << "Asia/Kolkata" << winter << "+0530";
    QTest::newRow("St. John's") << "America/St_Johns" << winter << "-0330";
    QTest::newRow("UTC") << "UTC" << winter << "+0000";
    QTest::newRow("no zone") << "" << winter << "";
    QTest::newRow("unknown zone") << "Nowhere/Else" << winter << "";
    QTest::newRow("moment in its zone") << "Asia/Kolkata"
                                       << QDateTime(QDate(2024, 1, 15), QTime(9, 0), QTimeZone("Asia/Kolkata"))
                                       << "+0530";
}

void TestCalendarStore::zoneOffsetTexts()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, at);
    QFETCH(QString, text);
    QCOMPARE(XAOSXHelper::zoneOffsetText(zone, at), text);
}

// The rows handed to My Day and the reminders import carry the offset of
// their zone, nothing for floating times and all-day events.
void TestCalendarStore::zoneTextInRows()
{
    writeFile(_dir->filePath("offsets.ics"),
              ics("BEGIN:VEVENT\r\nUID:berlin@x\r\nDTSTART;TZID=Europe/Berlin:20240306T090000\r\n"
                  "DTEND;TZID=Europe/Berlin:20240306T100000\r\nSUMMARY:Berlin\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:kolkata@x\r\nDTSTART;TZID=Asia/Kolkata:20240306T150000\r\n"
                  "DTEND;TZID=Asia/Kolkata:20240306T160000\r\nSUMMARY:Kolkata\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:floating@x\r\nDTSTART:20240306T120000\r\n"
                  "DTEND:20240306T130000\r\nSUMMARY:Floating\r\nEND:VEVENT\r\n"
                  "BEGIN:VEVENT\r\nUID:allday@x\r\nDTSTART;VALUE=DATE:20240306\r\n"
                  "DTEND;VALUE=DATE:20240307\r\nSUMMARY:All day\r\nEND:VEVENT\r\n"
                  "BEGIN:VTODO\r\nUID:due@x\r\nDUE;TZID=Asia/Kolkata:20240310T090000\r\nSUMMARY:Due\r\nEND:VTODO\r\n"));
    XACalendarStore store(_dir->path());
    QVERIFY(waitLoaded(store));
    QSettings().setValue("calsidebarFilterEnabledSelection", 0);
    QHash<QString, QString> zones;
    for (CalendarItem *row : XAOSXHelper::calendarEventList(local(3, 5), local(3, 8), &store)) {
        zones.insert(row->data(0).toString(), row->data(11).toString());
        delete row;
    }
    QCOMPARE(zones.value("Berlin"), QStringLiteral("+0100"));
    QCOMPARE(zones.value("Kolkata"), QStringLiteral("+0530"));
    QVERIFY(zones.contains("Floating") && zones.value("Floating").isEmpty());
    QVERIFY(zones.contains("All day") && zones.value("All day").isEmpty());
    const QList<CalendarItem *> todos = XAOSXHelper::remindersEventList("offsets", &store);
    QCOMPARE(todos.size(), 1);
    QCOMPARE(todos.at(0)->data(11).toString(), QStringLiteral("+0530"));
    qDeleteAll(todos);
}

// A burst of saves of a calendar file reaches My Day as one reload, after
// the coalescing wait.
void TestCalendarStore::savesReloadMyDayOnce()
{
    QSettings().setValue("calendarFolderPath", _dir->path());
    XAOSXSupport support(nullptr, 0, false);
    support.enableGlobalEventStore(true);
    auto *store = static_cast<XACalendarStore *>(support.globalEventStore());
    QVERIFY(store && waitLoaded(*store));
    XAMyDayHandler handler;
    handler.setEventStore(store);
    connect(&support, &XAOSXSupport::eventStoreDidChange, &handler, &XAMyDayHandler::eventStoreDidChangeInfo);
    QSignalSpy changed(&support, &XAOSXSupport::eventStoreDidChange);
    QSignalSpy reloads(handler.xaCalendarModel(), &QAbstractItemModel::modelReset);
    for (int i = 0; i < 5; ++i)
        writeFile(_dir->filePath("home.ics"), QByteArray(kHome).replace("Birthday", "Party " + QByteArray::number(i)));
    QVERIFY(changed.wait(60000));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(reloads.count(), 1);
}

QUENMARK_TEST_MAIN(TestCalendarStore)
#include "tst_calendarstore.moc"

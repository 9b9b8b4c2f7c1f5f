// The calendar store over a folder of iCalendar files: calendars with their
// identifiers, titles and colours, recurring events expanded, the change
// signal of the file watcher; and the calendar filter of the preferences on
// top of it (listing, marking, toggling, duplicates, the QML row).
#include "TestEnvironment.h"

#include "core/XAHelper.h"
#include "core/XATheme.h"
#include "platform/XACalendarStore.h"
#include "platform/XAOSXHelper.h"
#include "platform/XAOSXSupport.h"
#include "preferences/PreferencesHandler.h"
#include "core/CalendarObject.h"

#include <QDir>
#include <QFile>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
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

private:
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestCalendarStore::initTestCase()
{
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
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
    QSignalSpy spy(&store, &XACalendarStore::eventStoreDidChange);
    QByteArray renamed(kHome);
    renamed.replace("PRODID:-//Quenmark//tests//EN\r\n", "PRODID:-//Quenmark//tests//EN\r\nX-WR-CALNAME:Family\r\n");
    writeFile(_dir->filePath("home.ics"), renamed);
    QVERIFY(spy.wait(5000));
    QCOMPARE(store.calendars().at(0).title, QStringLiteral("Family"));

    // A new file in the folder is seen too.
    spy.clear();
    QByteArray third(kHome);
    third.replace("PRODID:-//Quenmark//tests//EN\r\n", "PRODID:-//Quenmark//tests//EN\r\nX-WR-RELCALID:trips\r\n");
    writeFile(_dir->filePath("trips.ics"), third);
    QTRY_VERIFY_WITH_TIMEOUT(store.calendars().size() == 3, 5000);
    QVERIFY(spy.count() >= 1);
}

void TestCalendarStore::sameIdentifierInTwoFilesStaysTwoCalendars()
{
    QByteArray copy(kWork);
    copy.replace("X-WR-CALNAME:Work \r\n Calendar", "X-WR-CALNAME:Old Work");
    writeFile(_dir->filePath("work2.ics"), copy);
    XACalendarStore store(_dir->path());
    const auto calendars = store.calendars();
    QCOMPARE(calendars.size(), 3);
    QCOMPARE(calendars.at(1).identifier, QStringLiteral("work-id"));
    QVERIFY(calendars.at(2).identifier != calendars.at(1).identifier);
}

void TestCalendarStore::calendarListOfTheStore()
{
    XACalendarStore store(_dir->path());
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
    QCOMPARE(store->folder(), _dir->path());
    QCOMPARE(store->calendars().size(), 2);

    QSignalSpy changed(&support, &XAOSXSupport::eventStoreDidChange);
    writeFile(_dir->filePath("home.ics"), QByteArray(kHome).replace("Birthday", "Party"));
    QVERIFY(changed.wait(5000));

    // Another folder in the settings is followed when the store is enabled again.
    QTemporaryDir other;
    QSettings().setValue("calendarFolderPath", other.path());
    support.enableGlobalEventStore(true);
    QCOMPARE(static_cast<XACalendarStore *>(support.globalEventStore()), store);
    QCOMPARE(store->folder(), other.path());
    QVERIFY(store->calendars().isEmpty());

    support.enableGlobalEventStore(false);
    QVERIFY(!support.globalEventStore());

    // Without a folder setting the store reads "Calendars" in the storage folder.
    QSettings().remove("calendarFolderPath");
    QVERIFY(XACalendarStore::folderFromSettings().endsWith("/Calendars"));
    QVERIFY(XACalendarStore::folderFromSettings().startsWith(TestEnvironment::homePath()));
}

QUENMARK_TEST_MAIN(TestCalendarStore)
#include "tst_calendarstore.moc"

// The My Day controller over a fixture database and the My Day window over
// a fixture calendar folder: the review time a quick-added task gets (by
// tab, by hour, in two zones), completing and reopening, the order of the
// signals, drops, the window size settings, and the window itself (QML
// without warnings, its task and agenda rows, geometry at scale 2, restore
// state, first run and the calendar side bar).
#include "TestEnvironment.h"

#include "../models/TaskFixture.h"
#include "core/AppGlobals.h"
#include "core/LocaleHelper.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "platform/XACalendarStore.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/MyDayWindow.h"
#include "ui/XACalendarModel.h"
#include "ui/XAMyDayHandler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using TaskFixture::at;
using TaskFixture::local;

// The list lives inside the function, so it exists from the first call on. recordWarnings() fills
// it and window() reads it at its end. Nothing empties it, which works because window() is the one
// test that installs the handler.
QStringList &qmlWarnings()
{
    static QStringList list;
    return list;
}

// Holds the handler that qInstallMessageHandler() returned in window(). It is passed every message
// and is put back at the end of that test.
QtMessageHandler s_previous = nullptr;
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // What QML reports (the platform's own notices are not the window's).
    const QString category = context.category ? QString::fromLatin1(context.category) : QString();
    // Debug and info messages are left out whatever their category. A warning counts by its
    // category or by its text, since some layout and binding loop reports are recognisable by
    // their wording alone. A warning from another category with none of these texts is passed on
    // but not collected.
    if (type != QtDebugMsg && type != QtInfoMsg
        && (category.startsWith("qml") || category.startsWith("qt.quick") || msg.contains("qrc:/")
            || msg.contains("Layouts") || msg.contains("Binding loop")))
        qmlWarnings() << msg;
    // Null until window() has stored the old handler, so a message that arrives during the
    // installation itself is collected but not passed on.
    if (s_previous)
        s_previous(type, context, msg);
}

// Day offsets count from the pinned Wednesday, so at(0, 16, 0) is 2024-03-13 16:00 and at(-2, 9,
// 0) is the Monday before. Each task stands for one case: due today, in the inbox without a date,
// overdue, and a parent due today that cannot be completed while its subtask T-CHILD is open.
void buildDatabase()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    TaskFixture::project(db, "P-HOME", "Home");
    TaskFixture::task(db, "T-TODAY", "P-HOME", "Water the roses", {{"review_dt", at(0, 16, 0)}});
    TaskFixture::task(db, "T-INBOX", "GLOBAL INBOX", "Sort the mail");
    TaskFixture::task(db, "T-LATE", "P-HOME", "Pay the bill", {{"review_dt", at(-2, 9, 0)}});
    TaskFixture::task(db, "T-PARENT", "P-HOME", "Plan the trip", {{"review_dt", at(0, 11, 0)}});
    TaskFixture::task(db, "T-CHILD", "P-HOME", "Book the train", {{"super_uid", "T-PARENT"}});
}

// Reads the row through the MASTER connection and not through a model, so it shows what was really
// written. "missing" keeps a failed query or an absent row apart from an empty date: a comparison
// with QString() passes when the task exists without a review time, and fails when it was not
// added at all.
QString storedReview(const QString &uid)
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare("select review_dt, completed_dt from aiitems where uid = ?");
    q.addBindValue(uid);
    if (!q.exec() || !q.next())
        return "missing";
    return q.value(0).toString();
}

// True needs a row with a non-empty completed_dt. A failed query or an absent row gives false, the
// same as an open task.
bool completed(const QString &uid)
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare("select completed_dt from aiitems where uid = ?");
    q.addBindValue(uid);
    return q.exec() && q.next() && !q.value(0).toString().isEmpty();
}

// The meeting is given in UTC and falls on the pinned Wednesday: 13:00 to 14:00 UTC is 14:00 to
// 15:00 in Berlin, which is still on winter time that day. window() relies on this date to find
// the meeting under the first day of the agenda.
const char kCalendar[] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//tests//EN\r\nX-WR-CALNAME:Work\r\n"
                         "BEGIN:VEVENT\r\nUID:meeting@x\r\nDTSTAMP:20240301T080000Z\r\n"
                         "DTSTART:20240313T130000Z\r\nDTEND:20240313T140000Z\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\n"
                         "END:VCALENDAR\r\n";
} // namespace

// Qt Test runs the slots in the order they are declared, and that order matters here.
// firstShownAfterADayBreak() needs that no window exists yet, and firstRunAndSidebarSettings()
// uses the one window() leaves behind. The window and its handler are globals that outlive a
// single test, while settings, clock and database are set up anew by init() before each test and
// each data row.
class TestMyDayWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reviewSlots_data();
    void reviewSlots();
    void tabsGiveTheirDates();
    void completeAndReopen();
    void dropsAndNavigation();
    void windowSizeSettings();
    void firstShownAfterADayBreak();
    void window();
    void escapeHidesTheWindow();
    void firstRunAndSidebarSettings();

private:
    // A stand-in root with the task panel, for the controller alone.
    // A bare window root; the handler shows the tab given.
    QQuickItem *makeRoot(XAMyDayHandler &handler, int tab);
    // Declared before _root, so it is destroyed after the item it created.
    QQmlEngine _engine;
    std::unique_ptr<QObject> _root;
};

// Runs once, before any window is made: the QML modules have to be registered before the first QML
// file that imports them is loaded. The three globals are the ones the window's code works with,
// while most controller tests use a handler of their own.
void TestMyDayWindow::initTestCase()
{
    _xaTheme = new XATheme(nullptr);
    _xaGlobalsHandler = new XAGlobalsHandler(nullptr);
    _mydayHandler = new XAMyDayHandler(nullptr);
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<LocaleHelper>("com.plomvander.LocaleHelper", 1, 0, "LocaleHelper");
}

void TestMyDayWindow::init()
{
    TestEnvironment::clearSettings();
    // Comes after the clearing, so that the next read takes the emptied settings and not a value
    // an earlier test left in the cache. Tests that write settings themselves call it again for
    // the same reason.
    dropSettingsCaches();
    TaskFixture::pinClock(); // Wednesday 2024-03-13 10:00
    buildDatabase();
}

// Qt Test calls this after a failed test too, so a New York row that fails does not leave its zone
// to the tests that follow.
void TestMyDayWindow::cleanup()
{
    _root.reset();
    XAClock::setFixedNow(QDateTime());
    TestEnvironment::setTimeZone("Europe/Berlin");
}

// The returned item belongs to _root and is good until the next call or cleanup(). As the call is
// an argument of setRootObject(), the tab is already selected when the handler receives its root.
QQuickItem *TestMyDayWindow::makeRoot(XAMyDayHandler &handler, int tab)
{
    QQmlComponent component(&_engine);
    component.setData("import QtQuick 2.15\nItem {}", QUrl());
    _root.reset(component.create());
    handler.setSelectedTab(tab);
    return qobject_cast<QQuickItem *>(_root.get());
}

// Each slot is tested at both of its edges, because the start of a range belongs to the next slot:
// 11:59 still gives 12:00, while 12:00 gives 17:00. From 20:00 on the slot stays 22:00 on the same
// day, even at 23:30 when that hour has passed.
void TestMyDayWindow::reviewSlots_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("slotHour");
    // On this date the two zones lie five hours apart, Berlin at UTC+1 and New York already on
    // summer time at UTC-4, so a slot worked out in the wrong zone would not match in both.
    for (const QByteArray zone : {QByteArray("Europe/Berlin"), QByteArray("America/New_York")}) {
        const QList<QPair<QTime, int>> table = {{QTime(0, 0), 9},    {QTime(8, 59), 9},   {QTime(9, 0), 12},
                                                {QTime(11, 59), 12}, {QTime(12, 0), 17},  {QTime(16, 59), 17},
                                                {QTime(17, 0), 20},  {QTime(19, 59), 20}, {QTime(20, 0), 22},
                                                {QTime(23, 30), 22}};
        for (const auto &row : table)
            QTest::addRow("%s %s", zone.constData(), qPrintable(row.first.toString("HH:mm")))
                << zone << row.first << row.second;
    }
}

void TestMyDayWindow::reviewSlots()
{
    QFETCH(QByteArray, zone);
    QFETCH(QTime, now);
    QFETCH(int, slotHour);
    // Has to come before the clock is set: a QDateTime in Qt::LocalTime takes its meaning from the
    // zone in force.
    TestEnvironment::setTimeZone(zone);
    XAClock::setFixedNow(QDateTime(QDate(2024, 3, 13), now, Qt::LocalTime));
    XAMyDayHandler handler;
    handler.setRootObject(makeRoot(handler, 0));
    const QString uid = handler.addTaskFromMyDay("Call Anna");
    QVERIFY(!uid.isEmpty());
    // The expected value goes through the application's own conversion, so the test is about the
    // hour chosen and not the stored format. For the row 17:00 it is 20:00 of the same day.
    QCOMPARE(storedReview(uid),
             XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2024, 3, 13), QTime(slotHour, 0), Qt::LocalTime)));
}

// Tab 2 is the overdue list, tab 1 the inbox and tab 0, used by reviewSlots(), today. One handler
// gets a new root for each tab.
void TestMyDayWindow::tabsGiveTheirDates()
{
    XAMyDayHandler handler;
    // Without a root nothing is added.
    QVERIFY(handler.addTaskFromMyDay("Nowhere").isEmpty());
    // Overdue: yesterday 09:00; inbox: no date; an unknown tab counts as today.
    handler.setRootObject(makeRoot(handler, 2));
    QCOMPARE(storedReview(handler.addTaskFromMyDay("Late one")), at(-1, 9, 0));
    handler.setRootObject(makeRoot(handler, 1));
    QCOMPARE(storedReview(handler.addTaskFromMyDay("Inbox one")), QString());
    handler.setRootObject(makeRoot(handler, 5));
    // The spies and the order list are connected after the first two tasks were added, so what
    // they hold comes from the third task alone.
    QSignalSpy project(&handler, &XAMyDayHandler::invalidateProject);
    QSignalSpy task(&handler, &XAMyDayHandler::invalidateTask);
    // The connections are direct, within one thread, so the list grows in the order of emission.
    // The reload has to come first: a receiver of the other two signals then finds the new task in
    // the panel's model.
    QStringList order;
    connect(&handler, &XAMyDayHandler::modelReloaded, this, [&] { order << "reload"; });
    connect(&handler, &XAMyDayHandler::invalidateProject, this, [&] { order << "project"; });
    connect(&handler, &XAMyDayHandler::invalidateTask, this, [&] { order << "task"; });
    const QString uid = handler.addTaskFromMyDay("Call Anna");
    // At the pinned 10:00 the next slot is 12:00.
    QCOMPARE(storedReview(uid), at(0, 12, 0));
    QCOMPARE(order, (QStringList{"reload", "project", "task"}));
    QCOMPARE(project.at(0).at(0).toString(), QStringLiteral("GLOBAL INBOX"));
    // The second argument is true for a new task. Completing one sends false, as
    // completeAndReopen() shows.
    QCOMPARE(task.at(0), (QList<QVariant>{uid, true}));
    // The panel shows the today list with the new task.
    auto *model = qobject_cast<QAbstractItemModel *>(handler.taskModel());
    QVERIFY(model);
    QCOMPARE(model, reinterpret_cast<QAbstractItemModel *>(handler.model()));
    QStringList names;
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 0).data().toString();
    QVERIFY2(names.contains("Call Anna") && names.contains("Water the roses"), qPrintable(names.join(", ")));
    QVERIFY(!names.contains("Sort the mail"));
}

void TestMyDayWindow::completeAndReopen()
{
    XAMyDayHandler handler;
    // Without a root the call is refused and the task stays as it was.
    QVERIFY(!handler.setCompletedStateForUID(true, "T-TODAY"));
    handler.setRootObject(makeRoot(handler, 0));
    handler.updateModelForMyDay();
    QStringList order;
    connect(&handler, &XAMyDayHandler::invalidateProject, this, [&](const QString &uid) { order << uid; });
    connect(&handler, &XAMyDayHandler::invalidateTask, this,
            [&](const QString &uid, bool full) { order << uid + (full ? " full" : " row"); });
    // The result is the task's state after the call and not a sign of success: true once
    // completed, false after reopening as well as after a refusal. That is why each call is
    // followed by a look at the database.
    QVERIFY(handler.setCompletedStateForUID(true, "T-TODAY"));
    QVERIFY(completed("T-TODAY"));
    // The project signal names GLOBAL INBOX although the task belongs to P-HOME. The list is
    // compared before the task is reopened, so it holds the signals of the completion alone.
    QCOMPARE(order, (QStringList{"GLOBAL INBOX", "T-TODAY row"}));
    QVERIFY(!handler.setCompletedStateForUID(false, "T-TODAY"));
    QVERIFY(!completed("T-TODAY"));
    // A task with an open subtask is left as it is.
    QVERIFY(handler.hasOpenSubtasks("T-PARENT"));
    // T-CHILD has no completed date, so the parent is refused and false reports that it is still
    // open.
    QVERIFY(!handler.setCompletedStateForUID(true, "T-PARENT"));
    QVERIFY(!completed("T-PARENT"));
}

void TestMyDayWindow::dropsAndNavigation()
{
    XAMyDayHandler handler;
    QSignalSpy drops(&handler, &XAMyDayHandler::processDropURLOnMap);
    QSignalSpy goTo(&handler, &XAMyDayHandler::goToProject);
    QSignalSpy front(&handler, &XAMyDayHandler::activationRequested);
    handler.dropURLOnMap(1, 2, "https://example.org");
    handler.dropURLOnMap(1, 2, "file:///tmp/a", "a", "GLOBAL INBOX", "F", "note");
    handler.dropURLOnMap(1, 2, "x", "", "", "C");
    handler.dropURLOnMap(1, 2, "x", "", "", "f");
    // The short call fills in empty texts and the number 1 at position 5. That number comes from
    // the letter given last: "F" gives 0 and "C" gives 2. Case counts, so "f" gives 1, the same as
    // no letter.
    QCOMPARE(drops.at(0), (QList<QVariant>{1, 2, "https://example.org", "", "", 1, ""}));
    QCOMPARE(drops.at(1).at(5).toInt(), 0);
    QCOMPARE(drops.at(2).at(5).toInt(), 2);
    QCOMPARE(drops.at(3).at(5).toInt(), 1);
    // Without a main window nothing comes to the front, the list still opens.
    handler.activateReviewOverdue();
    QCOMPARE(front.count(), 0);
    QObject mainWindow;
    // Any QObject will do here, since the handler's request to come to the front is observed
    // through its signal.
    handler.setMainWindowController(&mainWindow);
    handler.activateInbox();
    handler.activateReviewToday();
    handler.activateReviewTomorrow();
    // Three and not four, because activateReviewOverdue() ran before a main window was set. The
    // list of projects below has four entries, as that call still opened its list.
    QCOMPARE(front.count(), 3);
    QStringList uids;
    for (const auto &args : goTo)
        uids << args.at(0).toString();
    QCOMPARE(uids, (QStringList{"INTERNAL REVIEW OVERDUE", "GLOBAL INBOX", "INTERNAL REVIEW TODAY",
                                "INTERNAL REVIEW TOMORROW"}));
    // A time on the pinned day is shown as the hour alone, a time on another day as the date
    // alone, both in the short format of the system's locale. An invalid time gives an empty text.
    QCOMPARE(handler.dayMarkupFromDateTime(local(0, 16, 0)), QLocale::system().toString(QTime(16, 0), QLocale::ShortFormat));
    QCOMPARE(handler.dayMarkupFromDateTime(local(-2, 9, 0)),
             QLocale::system().toString(QDate(2024, 3, 11), QLocale::ShortFormat));
    QCOMPARE(handler.dayMarkupFromDateTime(QDateTime()), QString());
}

void TestMyDayWindow::windowSizeSettings()
{
    XAMyDayHandler handler;
    QSettings settings;
    settings.setValue("appUIScaleFactorSource", 1);
    settings.setValue("appUIScaleFactor", 1); // 1.5
    dropSettingsCaches();
    // Nothing is stored yet, so the defaults are scaled: 640 x 460 times 1.5 is 960 x 690. At
    // scale 2 the same defaults give the 1280 x 920 that window() expects.
    QCOMPARE(handler.windowPrefsWidth(), 960);
    QCOMPARE(handler.windowPrefsHeight(), 690);
    settings.setValue("appUIScaleFactor", 2); // 2.0
    dropSettingsCaches();
    handler.windowPrefsWidthChanged(100);
    handler.windowPrefsHeightChanged(700);
    // The width of 100 is raised to 640, the smallest width window() finds at scale 2. The height
    // of 700 lies above the smallest height of 520 and is kept.
    QCOMPARE(handler.windowPrefsWidth(), 640);
    QCOMPARE(handler.windowPrefsHeight(), 700);
    QCOMPARE(handler.lastQOTDIndex(), 0);
    handler.setLastQOTDIndex(7);
    QCOMPARE(handler.lastQOTDIndex(), 7);
    QVERIFY(handler.bundledQuoteCount() > 5);
    // An index past the end still has to give a quote with text, so a stored index stays usable
    // when there are fewer quotes than before.
    QVERIFY(!handler.bundledQuote(handler.bundledQuoteCount() + 1).value("quote").toString().isEmpty());
    handler.writeCalendarSidebarSetting(false);
    QCOMPARE(settings.value("MainWindow/calendarDock").toBool(), false);
}

// The window is made when first shown: shown for the first time after the
// day changed (reloads before it only marked the panel), it lists the new
// day's tasks.
void TestMyDayWindow::firstShownAfterADayBreak()
{
    // Holds as long as no earlier test makes the window, so a test that does belongs further down.
    QVERIFY(!_mydayView);
    // Due on Thursday at 09:00, so it is not in Wednesday's list and can appear only if the panel
    // is built for the new day.
    TaskFixture::task(QSqlDatabase::database("MASTER"), "T-NEXT", "P-HOME", "Fetch the parcel",
                      {{"review_dt", at(1, 9, 0)}});
    _mydayHandler->reloadModelRequested(); // no window: nothing built
    QVERIFY(!_mydayView);
    // One hour before the task is due: the list goes by the day, so the task has to be there
    // already.
    XAClock::setFixedNow(local(1, 8, 0)); // the next morning
    _mydayHandler->reloadModelRequested(); // the day break's refresh
    QVERIFY(!_mydayView);

    globalToggleMyDayView(QString());
    QVERIFY(_mydayView);
    QVERIFY(_mydayView->isVisible());
    QCOMPARE(_mydayHandler->rootObject(), _mydayView->rootObject());
    auto *model = qobject_cast<QAbstractItemModel *>(_mydayHandler->taskModel());
    QVERIFY(model);
    QStringList names;
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 0).data().toString();
    QVERIFY2(names.contains("Fetch the parcel"), qPrintable(names.join(", ")));
    auto *tasks = _mydayView->rootObject()->findChild<QQuickItem *>("mydayTaskList");
    QVERIFY(tasks);
    // The list view may take its rows later than the model does, so its count is waited for. The
    // 60 seconds are an upper limit for slow machines, not a delay.
    QTRY_COMPARE_WITH_TIMEOUT(tasks->property("count").toInt(), model->rowCount(), 60000);
    globalToggleMyDayView(QString());
    QVERIFY(!_mydayView->isVisible());

    // The next test makes the window again with its own settings, and its
    // own handler: this one's models read the database the next test
    // builds anew.
    _mydayHandler->setRootObject(nullptr);
    // The handler has let go of the root just before, since deleting the view deletes that root
    // with it. The pointer is then cleared because the checks for an existing window read it.
    delete _mydayView;
    _mydayView = nullptr;
    delete _mydayHandler;
    _mydayHandler = new XAMyDayHandler(nullptr);
}

void TestMyDayWindow::window()
{
    // Installed before the window is made, so that warnings from loading its QML count as well.
    s_previous = qInstallMessageHandler(recordWarnings);
    QSettings settings;
    settings.setValue("appUIScaleFactorSource", 1);
    settings.setValue("appUIScaleFactor", 2);
    settings.setValue("calsidebarPeriodeSelection", 1);
    dropSettingsCaches();
    QTemporaryDir calendars;
    {
        // The inner block closes the file at its end, so the whole calendar is on disk before the
        // store reads the folder.
        QFile f(calendars.filePath("work.ics"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kCalendar);
    }
    XACalendarStore store(calendars.path());
    // Waited for only while loading is still under way. If the store were already done, the signal
    // would not come again and the wait would run into its limit.
    if (store.isLoading())
        QVERIFY(QSignalSpy(&store, &XACalendarStore::loadFinished).wait(60000));

    initMyDayView();
    QVERIFY(_mydayView);
    QQuickItem *root = _mydayView->rootObject();
    QVERIFY(root);
    QCOMPARE(_mydayHandler->rootObject(), root);
    QCOMPARE(root->property("pixelScaleFactor").toDouble(), 2.0);
    QCOMPARE(root->property("baseColor").value<QColor>(), QColor("#e2000000"));
    QCOMPARE(root->property("_firstRun").toBool(), true);
    QCOMPARE(root->property("calendarDockExpanded").toBool(), true);
    // Geometry: 1280 x 920 at scale 2, 200 px in from the available area's
    // top and 200 px beside its right edge.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last column inside the area, one less than left plus width. On an area
    // 1920 wide that starts at 0, the window's left edge is at 1919 - 1280 - 200 = 439.
    QCOMPARE(_mydayView->geometry(), QRect(area.right() - 1280 - 200, area.top() + 200, 1280, 920));
    QCOMPARE(_mydayView->minimumSize(), QSize(640, 520));
    QVERIFY(_mydayView->flags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!_mydayView->isVisible());

    // Without calendar access the notice shows; with it, the agenda.
    QQuickItem *notice = root->findChild<QQuickItem *>("mydayCalendarDisabled");
    // An item's visibility follows its parents in the scene and not the window, so this can be
    // checked while the window is hidden.
    QVERIFY(notice && notice->isVisible());
    _mydayHandler->setEventStore(&store);
    QVERIFY(!notice->isVisible());
    QCOMPARE(root->property("_globalEventStoreEnabled").toBool(), true);

    globalShowMyDayView(QString());
    QVERIFY(_mydayView->isVisible());
    QCOMPARE(settings.value("restoreStateMyDayViewOnStartup").toString(), QStringLiteral("1"));
    auto *tasks = root->findChild<QQuickItem *>("mydayTaskList");
    auto *agenda = root->findChild<QQuickItem *>("mydayCalendarList");
    QVERIFY(tasks && agenda);
    // T-TODAY and T-PARENT are both due on the pinned day, hence at least two rows.
    QTRY_VERIFY(tasks->property("count").toInt() >= 2);
    QCOMPARE(agenda->property("count").toInt(), 8); // seven days and the meeting
    // Event rows are drawn (a header row is 28 px high at scale 1).
    QTRY_VERIFY(agenda->property("contentHeight").toDouble() > 8 * 28 * 2);
    auto *calendar = _mydayHandler->xaCalendarModel();
    // Row 0 is the header of the pinned day, so that day's meeting follows in row 1.
    QCOMPARE(calendar->index(1, 0).data(XACalendarModel::NameRole).toString(), QStringLiteral("Meeting"));

    // Reloads while hidden only mark the panel; showing rebuilds it.
    QSignalSpy rebuilt(_mydayHandler, &XAMyDayHandler::modelReloaded);
    globalHideMyDayView();
    QCOMPARE(settings.value("restoreStateMyDayViewOnStartup").toString(), QStringLiteral("0"));
    _mydayHandler->reloadModelRequested(QString("T-TODAY"));
    QCOMPARE(rebuilt.count(), 0);
    QVERIFY(_mydayHandler->taskPanelStale());
    // Showing the window makes up for the reload that was only marked, with one rebuild. The next
    // request arrives while the window is visible and rebuilds at once, which brings the count to
    // 2.
    globalToggleMyDayView(QString());
    QCOMPARE(rebuilt.count(), 1);
    _mydayHandler->reloadModelRequested();
    QCOMPARE(rebuilt.count(), 2);
    globalToggleMyDayView(QString());
    QVERIFY(!_mydayView->isVisible());
    // A second hide still records "0"; the close of the window too.
    settings.setValue("restoreStateMyDayViewOnStartup", "1");
    globalHideMyDayView();
    QCOMPARE(settings.value("restoreStateMyDayViewOnStartup").toString(), QStringLiteral("0"));

    // The clock shows the short time without seconds.
    globalShowMyDayView(QString());
    QVERIFY(_mydayView->isVisible());
    auto *clock = root->findChild<QQuickItem *>("myDayClockText");
    QVERIFY(clock);
    // A text such as "10:00:00" would match, "10:00" does not. An empty text would pass as well,
    // which is why that is checked on its own.
    QVERIFY2(!QRegularExpression("\\d:\\d\\d:\\d\\d").match(clock->property("text").toString()).hasMatch(),
             qPrintable(clock->property("text").toString()));
    QVERIFY(!clock->property("text").toString().isEmpty());
    globalHideMyDayView();

    // The store is a local of this test and the global handler outlives it, so it is taken back
    // before the test ends.
    _mydayHandler->setEventStore(nullptr);
    QVERIFY(notice->isVisible());
    // Restored before the last check, because a failing QVERIFY2 leaves the function at once.
    qInstallMessageHandler(s_previous);
    QVERIFY2(qmlWarnings().isEmpty(), qPrintable(qmlWarnings().join("\n")));
}

// Escape in the shown window: the quick-add field has the focus; typed
// text goes first, then the window hides as its close button does.
void TestMyDayWindow::escapeHidesTheWindow()
{
    initMyDayView();
    QVERIFY(_mydayView);
    QSettings settings;
    globalShowMyDayView(QString());
    QVERIFY(QTest::qWaitForWindowExposed(_mydayView, 60000));
    // Activation is up to the window system and comes later, so the field's focus is waited for
    // before any key is sent.
    _mydayView->requestActivate();
    auto *field = _mydayView->rootObject()->findChild<QQuickItem *>("mydayQuickAddField");
    QVERIFY(field);
    QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 60000);
    for (const char c : QByteArray("Half typed"))
        QTest::keyClick(_mydayView, c);
    QCOMPARE(field->property("text").toString(), QStringLiteral("Half typed"));
    QTest::keyClick(_mydayView, Qt::Key_Escape);
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(_mydayView->isVisible());
    QTest::keyClick(_mydayView, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!_mydayView->isVisible(), 60000);
    // Escape goes through the same record as the other ways to hide the window, so it is not
    // restored at the next start.
    QCOMPARE(settings.value("restoreStateMyDayViewOnStartup").toString(), QStringLiteral("0"));
    // Shown again, the field has the focus and one Escape hides it.
    globalShowMyDayView(QString());
    QVERIFY(QTest::qWaitForWindowExposed(_mydayView, 60000));
    _mydayView->requestActivate();
    QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 60000);
    QTest::keyClick(_mydayView, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!_mydayView->isVisible(), 60000);
}

void TestMyDayWindow::firstRunAndSidebarSettings()
{
    QVERIFY(_mydayView); // made by window()
    QSettings settings;
    _mydayHandler->disableFirstRun();
    // What counts is whether the key is there, not its value: enabling the first run again removes
    // it.
    QVERIFY(settings.contains("firstRunDialog5Disabled"));
    _mydayHandler->reenableFirstRun();
    QVERIFY(!settings.contains("firstRunDialog5Disabled"));
    _mydayHandler->reenableFirstRun();

    QQuickItem *root = _mydayView->rootObject();
    // 2 keeps the last state; 1 opens and stores it; nothing stored opens.
    settings.setValue("displayCalSidebarUIShowOnStartup", 2);
    settings.setValue("MainWindow/calendarDock", false);
    _loadMyDayViewSettings();
    QCOMPARE(root->property("calendarDockExpanded").toBool(), false);
    settings.setValue("displayCalSidebarUIShowOnStartup", 1);
    _loadMyDayViewSettings();
    QCOMPARE(root->property("calendarDockExpanded").toBool(), true);
    QCOMPARE(settings.value("MainWindow/calendarDock").toInt(), 1);
    // The step before left the dock open and stored as 1, so it is the 0 that closes it here,
    // against the stored state.
    settings.setValue("displayCalSidebarUIShowOnStartup", 0);
    _loadMyDayViewSettings();
    QCOMPARE(root->property("calendarDockExpanded").toBool(), false);
    // With 2 the stored state decides, so it has to be removed to reach the case where nothing is
    // stored.
    settings.remove("MainWindow/calendarDock");
    settings.setValue("displayCalSidebarUIShowOnStartup", 2);
    _loadMyDayViewSettings();
    QCOMPARE(root->property("calendarDockExpanded").toBool(), true);
}

// The class with Q_OBJECT is declared in this source file, so its moc output is included below,
// after the full declaration.
QUENMARK_TEST_MAIN(TestMyDayWindow)
#include "tst_mydaywindow.moc"

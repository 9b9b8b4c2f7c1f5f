// The main window and the desktop: the day-break interval, the hot-key
// text and the key it takes from the window's menus, the launcher badge by
// setting, quick actions during and after start-up, links of the program's
// scheme, the quick-add window (also asked for by a second start), the
// close sequence with its backup, note windows and the in-window note
// editor, and attachments opened through a recording opener.
#include "MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowAttachments.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/mainwindow/MainWindowStartup.h"

#include "controllers/mainwindow/MainMenuModel.h"
#include "core/XAClock.h"
#include "models/ProjectListModel.h"
#include "platform/XAAppBadge.h"
#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"
#include "store/XADBHelper.h"
#include "ui/AIAboutDialog.h"
#include "ui/AICommentInspector.h"
#include "ui/AIQuickAddInspector.h"
#include "ui/XALoadRemindersFromDatabase.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>

#include <unistd.h>

using MW = MainWindowQMLIntegrated;

// The tests reach the controller's _startup and _notes members only through this class, so a
// change to either member has to be followed here and not in each test.
class MainWindowQMLIntegratedTest
{
public:
    // Raises or drops the start-up flag without running a start-up. Dropping it does not run what
    // was held back meanwhile: linksDuringStartupAndAdding sees no extra task afterwards, and
    // quickActions has to call runPending itself.
    static void setStartupRunning(MW *controller, bool running) { controller->_startup->setPrepIsRunning(running); }
    static void runPending(MW *controller) { controller->desktop()->runPendingDesktopRequests(); }
    // Hands out a plain pointer to a window that the controller may destroy at any close, so a
    // caller that looks at it again later keeps it in a QPointer.
    static AICommentInspector *noteWindow(MW *controller, const QString &uid)
    {
        return controller->_notes.window(uid);
    }
};

// Takes the place of the desktop's own viewers. QDesktopServices calls the handler by its slot
// name, given as the text "open", so the class needs Q_OBJECT and the slot must keep that name and
// its single QUrl argument.
class OpenRecorder : public QObject
{
    Q_OBJECT
public:
    // Kept in the order of the calls; attachments() relies on this when it pairs each opened
    // address with a temporary copy by position.
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

namespace {
// Reads one column of one row as it stands in the database, past any model. A failed query, a row
// that is not there and a NULL all turn into an empty string through toString(), so an expected
// empty text cannot tell them apart.
QVariant field(const QString &table, const QString &uid, const QString &column)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    // Placeholders stand for values only, so the table and column names are put into the text
    // itself and must be literals from the tests; the uid is bound.
    query.prepare(QStringLiteral("select %1 from %2 where uid=?").arg(column, table));
    query.addBindValue(uid);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// Gives false on an SQL error instead of stopping, so a caller has to wrap it in QVERIFY to notice
// one. The values fill the question marks in their order.
bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

// Gives the text of the first entry in the menus' order that lists the key, so with two claimants
// the earlier one counts. The text keeps its ampersand, hence "&Quick Add" in the expected values;
// a key nobody lists gives an empty string.
QString shortcutOwner(MainMenuModel *menus, const QString &sequence)
{
    for (const QVariant &entry : menus->shortcuts()) {
        const QVariantMap map = entry.toMap();
        // The comparison is by exact text, so a key must be spelled as the menus spell it,
        // "Ctrl+Shift+A" and not "Shift+Ctrl+A".
        if (map.value("sequences").toStringList().contains(sequence))
            return qobject_cast<QAction *>(map.value("action").value<QObject *>())->text();
    }
    return QString();
}
} // namespace

// Tests that need the window open it themselves; the ones for the interval and the hot-key text
// call static functions and run without it. Expected local times are those of Europe/Berlin.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The responder gives 1 whatever its arguments, and cleanup()
    // leaves it in place, so it holds for the whole run.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    // Qt Test calls this after each test and data row, also when a QVERIFY has left the test
    // early, which is why the closing is done here. It also runs after tests that opened no
    // window, so close() has to accept that.
    void cleanup()
    {
        m_window.close();
        // The chooser set in attachments() captures local variables of that test by reference; it
        // must be gone before another test saves a file.
        MainWindowAttachments::setSaveFileChooser(nullptr);
    }

    // Covers the plain distance to midnight, the start of a day, both clock changes and a time
    // given in another time specification. The expected values are milliseconds in Berlin time.
    void dayBreakInterval_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("interval");
        QTest::newRow("half a second before midnight")
            << QDateTime(QDate(2026, 6, 10), QTime(23, 59, 59, 500), Qt::LocalTime) << qint64(500);
        // Exactly at midnight the answer is the whole coming day, 24 * 3600 * 1000 = 86400000, and
        // not 0, which would make a timer set with it fire again at once.
        QTest::newRow("at midnight") << QDateTime(QDate(2026, 6, 10), QTime(0, 0), Qt::LocalTime) << qint64(86400000);
        QTest::newRow("noon") << QDateTime(QDate(2026, 6, 10), QTime(12, 0), Qt::LocalTime) << qint64(43200000);
        // On 29 March 2026 Berlin skips an hour, so the day lasts 23 * 3600000 = 82800000 ms.
        // Adding a fixed 24 hours would land at 01:00 of the next day.
        QTest::newRow("23-hour day") << QDateTime(QDate(2026, 3, 29), QTime(0, 0), Qt::LocalTime) << qint64(82800000);
        // On 25 October 2026 an hour is repeated: 25 * 3600000 = 90000000 ms. A fixed 24 hours
        // would end at 23:00 of the same day.
        QTest::newRow("25-hour day") << QDateTime(QDate(2026, 10, 25), QTime(0, 0), Qt::LocalTime) << qint64(90000000);
        // In June Berlin is two hours ahead of UTC, so 21:59:59.500 UTC is 23:59:59.500 local time
        // and half a second remains. The midnight meant is the local one, whatever form the time
        // is given in.
        QTest::newRow("given in UTC") << QDateTime(QDate(2026, 6, 10), QTime(21, 59, 59, 500), Qt::UTC) << qint64(500);
    }

    void dayBreakInterval()
    {
        QFETCH(QDateTime, now);
        QFETCH(qint64, interval);
        QCOMPARE(MainWindowDesktop::msecsToNextMidnight(now), interval);
    }

    // Where the clocks jump from 00:00 to 01:00 the next day starts at 01:00:
    // the day-break timer waits for it (an invalid midnight made it fire at
    // once, over and over, the whole evening before).
    void dayBreakIntervalWithoutMidnight_data()
    {
        // The zone is a column of its own because each row needs another one. The date and time
        // are kept apart and joined only in the test, once that zone is in force.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("interval");
        // 23:00 plus one hour reaches the moment when the clocks show 01:00 instead of 00:00, so
        // the wait is 3600000 ms although the new day begins at 01:00 by the clock.
        QTest::newRow("Azores, the evening before") << QByteArray("Atlantic/Azores") << QDate(2026, 3, 28) << QTime(23, 0)
                                                    << qint64(3600000);
        // On the 25th the clocks go back from 01:00 to 00:00, so midnight comes twice. The first
        // one counts: 12 hours from noon, 43200000 ms, and not 13.
        QTest::newRow("Azores, the hour repeated after midnight")
            << QByteArray("Atlantic/Azores") << QDate(2026, 10, 24) << QTime(12, 0) << qint64(43200000);
        // Two real hours from 22:00 to the jump, 7200000 ms; reading the clock's 01:00 as three
        // hours away would be an hour too long.
        QTest::newRow("Santiago") << QByteArray("America/Santiago") << QDate(2026, 9, 5) << QTime(22, 0) << qint64(7200000);
        QTest::newRow("Havana") << QByteArray("America/Havana") << QDate(2026, 3, 7) << QTime(12, 0) << qint64(43200000);
        // Half an hour before the jump leaves 30 * 60000 = 1800000 ms.
        QTest::newRow("Cairo") << QByteArray("Africa/Cairo") << QDate(2026, 4, 23) << QTime(23, 30) << qint64(1800000);
    }

    void dayBreakIntervalWithoutMidnight()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        QFETCH(qint64, interval);
        // The zone has to be set before the QDateTime below is made, since Qt::LocalTime is worked
        // out in the zone in force.
        TestEnvironment::setTimeZone(zone);
        // Puts Berlin back also when the comparison fails and returns early; the tests after this
        // one count on it.
        const auto restore = qScopeGuard([] { TestEnvironment::setTimeZone("Europe/Berlin"); });
        QCOMPARE(MainWindowDesktop::msecsToNextMidnight(QDateTime(day, time, Qt::LocalTime)), interval);
    }

    // The modifiers are settings stored as numbers, and the rows fix how they are read: a value
    // above zero is on, as the 2 for Alt shows, while zero and below are off.
    void hotkeyText_data()
    {
        QTest::addColumn<int>("meta");
        QTest::addColumn<int>("alt");
        QTest::addColumn<int>("ctrl");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults") << 0 << 0 << 1 << 1 << "A" << "Ctrl+Shift+A";
        QTest::newRow("no modifiers") << 0 << 0 << 0 << 0 << "A" << "A";
        // A blank as the key is written out as "Space", otherwise the text would end in a plus
        // sign and an invisible character.
        QTest::newRow("space") << 0 << 0 << 1 << 1 << " " << "Ctrl+Shift+Space";
        // The order of the modifiers is fixed as Meta, Alt, Ctrl, Shift, with the key last.
        QTest::newRow("all four") << 1 << 2 << 1 << 1 << "K" << "Meta+Alt+Ctrl+Shift+K";
        // Without a key no plus sign may be left hanging after the last modifier.
        QTest::newRow("no key") << 0 << 1 << 0 << 0 << "" << "Alt";
        QTest::newRow("nothing") << 0 << 0 << 0 << 0 << "" << "";
        QTest::newRow("negative is off") << -1 << 0 << 1 << 0 << "Q" << "Ctrl+Q";
    }

    void hotkeyText()
    {
        QFETCH(int, meta);
        QFETCH(int, alt);
        QFETCH(int, ctrl);
        QFETCH(int, shift);
        QFETCH(QString, letter);
        QFETCH(QString, text);
        QCOMPARE(MainWindowDesktop::globalHotkeyTextFor(meta, alt, ctrl, shift, letter), text);
    }

    // The global key wins Ctrl+Shift+A in the window while it is on;
    // "Actions only" keeps it when the hot key is off. The day-break timer
    // is one timer for the whole run.
    void hotkeyOwnsTheWindowKey()
    {
        // The three steps go from the default key to no global key and then to another letter, and
        // ask each time which menu entry holds Ctrl+Shift+A.
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        QVERIFY(c->desktop()->appBadge());
        QCOMPARE(shortcutOwner(c->mainMenuModel(), "Ctrl+Shift+A"), QStringLiteral("&Quick Add"));
        // Writing the setting alone changes nothing yet; setGlobalHotkey() reads it and passes the
        // key between the menus and the badge object, so it has to follow each change.
        QSettings().setValue("globalHotkeyQuickAdd", 0);
        c->setGlobalHotkey();
        QCOMPARE(shortcutOwner(c->mainMenuModel(), "Ctrl+Shift+A"), QStringLiteral("&Actions only"));
        QVERIFY(!c->desktop()->appBadge()->isEnabled());
        QSettings().setValue("globalHotkeyQuickAdd", 1);
        QSettings().setValue("globalHotkeyQuickAddLetter", "K");
        c->setGlobalHotkey();
        // Another global key leaves Ctrl+Shift+A to the menus' own order.
        QCOMPARE(shortcutOwner(c->mainMenuModel(), "Ctrl+Shift+A"), QStringLiteral("&Actions only"));
        QVERIFY(c->desktop()->appBadge()->isEnabled());
        // The badge object also carries the global key: its shortcut holds the new letter together
        // with the default modifiers, Ctrl and Shift.
        QCOMPARE(c->desktop()->appBadge()->shortcut().toString(), QStringLiteral("Ctrl+Shift+K"));

        // The pointer is kept to compare later. dayBreakUpdate() and setNextDaybreakTimer() may
        // restart this timer but must not replace it, or several would fire at one midnight.
        QTimer *timer = c->desktop()->dayBreakTimer();
        QVERIFY(timer && timer->isActive());
        c->desktop()->dayBreakUpdate();
        c->desktop()->setNextDaybreakTimer();
        QCOMPARE(c->desktop()->dayBreakTimer(), timer);
        // The timer is found exactly once among the desktop object's children, which shows that
        // this object owns it.
        QCOMPARE(c->desktop()->findChildren<QTimer *>().count(timer), 1);
        QVERIFY(timer->isActive());
    }

    // Walks through the values of appIconBadge: 0 hides the badge, 1 counts today's tasks, 2 the
    // overdue ones and 3 the Inbox. Other values, here 5 and -1, leave it visible with the count
    // 0.
    void badgeBySetting()
    {
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        XAAppBadge *badge = c->desktop()->appBadge();
        QVERIFY(badge);
        // Stores the setting, updates at once and returns number and visibility together. Number
        // and visibility are compared as a pair because a hidden badge and a visible one can both
        // hold 0.
        auto badgeFor = [&](int setting) {
            QSettings().setValue("appIconBadge", setting);
            c->updateAppBadge();
            return qMakePair(badge->badgeNumber(), badge->badgeVisible());
        };
        QCOMPARE(badgeFor(0), qMakePair(0, false));
        // The inbox count is the library's counter of the inbox.
        QCOMPARE(badgeFor(3), qMakePair(m_window.map()->projectCounterForUID("GLOBAL INBOX"), true));
        QCOMPARE(badgeFor(5), qMakePair(0, true));
        QCOMPARE(badgeFor(-1), qMakePair(0, true));

        // The counts before the inserts are kept, so the checks at the end compare differences and
        // do not depend on how many such tasks the test library holds.
        const int today = badgeFor(1).first;
        const int overdue = badgeFor(2).first;
        QVERIFY(overdue >= 1); // t7, reviewed two days ago
        // Today 11:00 Berlin counts as today, and so does 23:59:30 (a day's
        // whole last minute is the day's, as in the Today list).
        QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid, review_dt) values ('bT', 'today', 'GLOBAL INBOX', "
                     "'2024-03-13 10:00:00 +0000')"));
        // In March Berlin is one hour ahead of UTC, so 22:59:30 +0000 is 23:59:30 on the 13th.
        // Cutting the day off at 23:59:00 would lose this task.
        QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid, review_dt) values ('bL', 'late', 'GLOBAL INBOX', "
                     "'2024-03-13 22:59:30 +0000')"));
        QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid, review_dt) values ('bO', 'old', 'GLOBAL INBOX', "
                     "'2024-03-01 10:00:00 +0000')"));
        // Only bT and bL add to today, and only bO to the overdue count. A task of today that is
        // counted as overdue as well would make the next line fail.
        QCOMPARE(badgeFor(1).first, today + 2);
        QCOMPARE(badgeFor(2).first, overdue + 1);
    }

    // Several writes in one event-loop turn (dates typed into three rows,
    // each with its own count and date signals) give one badge count and
    // one reading of today's reminders, and the badge shows what a count
    // right away gives.
    void badgeUpdatesCoalesce()
    {
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        AIActionMapWidget *map = m_window.map();
        // The window's start-up updates the badge once more 200 ms after
        // opening; that update passes before the writes are counted.
        QTest::qWait(300);
        QSettings().setValue("appIconBadge", 1);
        // The tasks are changed through rows of the list on screen, so the Inbox has to be shown,
        // and reloaded after the inserts, before indexForUID() can find bA and bB.
        c->goToInbox();
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
        QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('bA', 'a', 'GLOBAL INBOX')"));
        QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('bB', 'b', 'GLOBAL INBOX')"));
        m_window.dock()->reloadWithFilterApplied();
        // This direct update makes the reminder scheduler that the spy needs and gives the count
        // to compare with. It comes before the spies, so its own signals are not counted.
        c->updateAppBadge();
        QVERIFY(c->reminderScheduler());
        const int before = c->desktop()->appBadge()->badgeNumber();
        QSignalSpy badge(c, &MW::appBadgeUpdated);
        QSignalSpy reminders(c->reminderScheduler(), &XALoadRemindersFromDatabase::notificationsRegistered);

        ActionModel *model = m_window.model();
        const QString today = QStringLiteral("2024-03-13 10:00:00 +0000");
        for (const QString &uid : {QStringLiteral("bA"), QStringLiteral("bB")})
            map->dataChangedByIndex(model->indexForUID(uid, QString()), QString(), QStringLiteral("review_dt"), today);
        // The third write sets a start date instead of a review date; it counts for today as well,
        // which gives the +3 further down.
        map->dataChangedByIndex(model->indexForUID("t8", QString()), QString(), QStringLiteral("start_dt"), today);
        emit m_window.dock()->itemDateChanged();
        QCOMPARE(field("aiitems", "bB", "review_dt").toString(), today);
        // No event loop has run since the writes, so nothing may have been counted yet and the
        // update is only marked as pending. An update made directly by one of the writes would
        // show up here.
        QCOMPARE(badge.size(), 0);
        QVERIFY(c->appBadgeUpdatePending());
        // Waiting here runs the event loop and lets the one collected update finish; the sizes of
        // the spies are final only after it.
        QTRY_VERIFY(!c->appBadgeUpdatePending());
        QCOMPARE(badge.size(), 1);
        QCOMPARE(reminders.size(), 1);
        // bA and bB by review date and t8 by start date make three more than before.
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), before + 3);
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), c->desktop()->appBadgeCount(1));
        // Takes the setting back out, so that the choice made here ends with this test.
        QSettings().remove("appIconBadge");
    }

    // bC is both a task of today and an Inbox task, so with either setting the badge must fall by
    // exactly one.
    void completionRecountsLibraryAndBadge_data()
    {
        QTest::addColumn<int>("setting");
        QTest::newRow("today's tasks") << 1;
        QTest::newRow("the Inbox's counter") << 3;
    }

    // Completing a task of today in the Inbox: the library's counters are
    // read on a worker and the badge follows them (the Inbox's count is the
    // counter the library shows), both as a fresh count gives them.
    void completionRecountsLibraryAndBadge()
    {
        QFETCH(int, setting);
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        AIActionMapWidget *map = m_window.map();
        // The window's start-up updates the badge once more 200 ms after
        // opening; that update passes first.
        QTest::qWait(300);
        QSettings().setValue("appIconBadge", setting);
        c->goToInbox();
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
        QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid, review_dt) values ('bC', 'done today', "
                     "'GLOBAL INBOX', '2024-03-13 10:00:00 +0000')"));
        m_window.dock()->reloadWithFilterApplied();
        c->updateAppBadge();
        ProjectListModel *focus = map->focusModel();
        QVERIFY(focus);
        const QModelIndex inbox = focus->indexForUID("GLOBAL INBOX");
        // Reads the count from the model's count column at each call, as the library would show
        // it. The index passed in is a plain QModelIndex held across the completion, which works
        // only while the row keeps its place.
        const auto shown = [&](const QModelIndex &row) {
            return row.sibling(row.row(), ProjectListModel::ColumnCount).data().toString().toInt();
        };
        const int inboxBefore = shown(inbox);
        const int badgeBefore = c->desktop()->appBadge()->badgeNumber();
        // With a badge of 0 beforehand, the expected drop by one could not be seen.
        QVERIFY(badgeBefore >= 1);
        QSignalSpy badge(c, &MW::appBadgeUpdated);

        map->toggleCompletedForIndex(m_window.model()->indexForUID("bC", QString()));
        QTRY_VERIFY(!field("aiitems", "bC", "completed_dt").toString().isEmpty());
        // Both conditions are needed: nothing is pending before the completion has asked for an
        // update, and the signal may come while a further one is still waiting.
        QTRY_VERIFY(badge.size() >= 1 && !c->appBadgeUpdatePending());
        QCOMPARE(badge.size(), 1);
        QCOMPARE(shown(inbox), inboxBefore - 1);
        // The number shown, brought up to date by the worker, must equal a fresh count made for
        // the same authentication level. That count comes as text, so the shown number is turned
        // into text too.
        QCOMPARE(QString::number(shown(inbox)), ProjectListModel::countItemsForProject("GLOBAL INBOX", focus->authenticationLevel()));
        // The list of completed tasks need not be among the rows of this model; its counter is
        // compared only if it is there.
        const QModelIndex completed = focus->indexForUID("GLOBAL COMPLETED");
        if (completed.isValid())
            QCOMPARE(QString::number(shown(completed)),
                     ProjectListModel::countItemsForProject("GLOBAL COMPLETED", focus->authenticationLevel()));
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), badgeBefore - 1);
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), c->desktop()->appBadgeCount(setting));
        QSettings().remove("appIconBadge");
    }

    // Actions arrive by name. The test follows them while start-up runs, after it has ended, with
    // a name that is not known, and with one that adds a task.
    void quickActions()
    {
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        AIActionMapWidget *map = m_window.map();
        // During start-up only the last action is kept, and run at its end.
        MainWindowQMLIntegratedTest::setStartupRunning(c, true);
        c->desktop()->performActionForShortcutItem("today");
        c->desktop()->performActionForShortcutItem("overdue");
        // The pending action is a single text, so "overdue" has replaced "today". The Inbox still
        // on screen shows that neither of them has run yet.
        QCOMPARE(c->desktop()->pendingShortcutAction(), QStringLiteral("overdue"));
        QCOMPARE(map->currentModelUID(), QStringLiteral("GLOBAL INBOX"));
        MainWindowQMLIntegratedTest::setStartupRunning(c, false);
        MainWindowQMLIntegratedTest::runPending(c);
        // The stored action is cleared when it runs, so it cannot run a second time.
        QCOMPARE(c->desktop()->pendingShortcutAction(), QString());
        // The overdue list is shown as next steps with its date bar entry.
        QCOMPARE(map->currentModelUID(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));

        // A name that is not known is passed over: the list shown before stays.
        c->desktop()->performActionForShortcutItem("unknown");
        QCOMPARE(map->currentModelUID(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));
        const int before = TestDatabase::rowCount("aiitems");
        // Adding a task changes to the Inbox and writes one row at once; the count is read without
        // waiting.
        c->desktop()->performActionForShortcutItem("addtask");
        QCOMPARE(map->currentModelUID(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(TestDatabase::rowCount("aiitems"), before + 1);
        c->desktop()->performActionForShortcutItem("week");
        QVERIFY(map->currentModelUID() != QStringLiteral("GLOBAL INBOX"));
    }

    // The test starts on the list pA, so "pA" as the shown list means that the link left the
    // window as it was, while "GLOBAL INBOX" means that the path was recognised but led to no task
    // or project of its own. The third column names the one task that becomes completed.
    void links_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shownList");
        QTest::addColumn<QString>("completedTask");
        QTest::newRow("open") << "quenmark:///open" << "GLOBAL INBOX" << "";
        QTest::newRow("complete") << "quenmark:///complete?uid=t12" << "pB" << "t12";
        QTest::newRow("complete without uid") << "quenmark:///complete?uid=" << "GLOBAL INBOX" << "";
        QTest::newRow("complete unknown task") << "quenmark:///complete?uid=nope" << "GLOBAL INBOX" << "";
        QTest::newRow("complete with a further parameter") << "quenmark:///complete?uid=t12&x=1" << "GLOBAL INBOX"
                                                           << "";
        // %252B becomes %2B after one decoding and "+" after the second. The task a+b is found
        // only if the uid is decoded twice in all.
        QTest::newRow("complete doubly encoded plus") << "quenmark:///complete?uid=a%252Bb" << "pB" << "a+b";
        // The quote and the words after it stay part of the uid, so they match no task; used as
        // SQL they would select every row.
        QTest::newRow("quote in uid") << "quenmark:///complete?uid=t1'%20or%20'1'='1" << "GLOBAL INBOX" << "";
        // %0A is a line feed. The uid with it is not t12, and it must not be trimmed into t12.
        QTest::newRow("control character") << "quenmark:///complete?uid=t12%0A" << "GLOBAL INBOX" << "";
        QTest::newRow("openproject") << "quenmark:///openproject?uid=pB" << "pB" << "";
        QTest::newRow("openproject with a further parameter") << "quenmark:///openproject?uid=pB&x=1"
                                                              << "GLOBAL INBOX" << "";
        // A deleted project is no list to open; a trashed task is not completed.
        QTest::newRow("openproject of a deleted project") << "quenmark:///openproject?uid=pE" << "GLOBAL INBOX" << "";
        // pA is also the list the test starts on, so this row shows only that the task stays open
        // and the Inbox is not opened.
        QTest::newRow("complete a trashed task") << "quenmark:///complete?uid=t5" << "pA" << "";
        QTest::newRow("complete a project uid") << "quenmark:///complete?uid=pB" << "GLOBAL INBOX" << "";
        QTest::newRow("openproject of a context") << "quenmark:///openproject?uid=cH" << "GLOBAL INBOX" << "";
        QTest::newRow("openproject of a very long uid")
            << "quenmark:///openproject?uid=" + QString(5000, 'x') << "GLOBAL INBOX" << "";
        // Paths are compared whole and with their case: "/open/" and "/OPEN" are as little known
        // as "/frobnicate" and leave the list alone.
        QTest::newRow("trailing slash") << "quenmark:///open/" << "pA" << "";
        QTest::newRow("unknown path") << "quenmark:///frobnicate" << "pA" << "";
        QTest::newRow("path in capitals") << "quenmark:///OPEN" << "pA" << "";
    }

    // Each row needs a fresh library: t12 is completed in one row and has to be open again in the
    // later ones, which expect no completed task.
    void links()
    {
        QFETCH(QString, url);
        QFETCH(QString, shownList);
        QFETCH(QString, completedTask);
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        // The task behind the doubly encoded row; it lies in pB, the list that row expects to see.
        QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('a+b', 'plus', 'pB')"));
        c->goToProject("pA");
        QCOMPARE(m_window.map()->currentModelUID(), QStringLiteral("pA"));
        c->desktop()->urlHandlerForCustomScheme(QUrl(url, QUrl::TolerantMode));
        QCOMPARE(m_window.map()->currentModelUID(), shownList);
        // t3, t9 and t13 are completed by no link here and are left out, so the result holds just
        // what the link did. Joining all uids also shows a task completed by mistake beside the
        // right one, and no completed task gives the empty text.
        QSqlQuery done("select uid from aiitems where completed_dt is not null and completed_dt <> '' and uid not in "
                       "('t3', 't9', 't13')",
                       QSqlDatabase::database("MASTER"));
        QStringList completed;
        while (done.next())
            completed << done.value(0).toString();
        QCOMPARE(completed.join(","), completedTask);
    }

    void linksDuringStartupAndAdding()
    {
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        const int before = TestDatabase::rowCount("aiitems");
        MainWindowQMLIntegratedTest::setStartupRunning(c, true);
        c->desktop()->urlHandlerForCustomScheme(QUrl("quenmark:///addtask"));
        // A link that arrives during start-up adds nothing at that moment.
        QCOMPARE(TestDatabase::rowCount("aiitems"), before);
        MainWindowQMLIntegratedTest::setStartupRunning(c, false);
        c->goToProject("pA");
        c->desktop()->urlHandlerForCustomScheme(QUrl("quenmark:///addtask"));
        QCOMPARE(m_window.map()->currentModelUID(), QStringLiteral("GLOBAL INBOX"));
        // Only one task more than at the beginning: the link given after start-up has added it,
        // and the earlier one has not been carried out by dropping the flag.
        QCOMPARE(TestDatabase::rowCount("aiitems"), before + 1);

        // A start parameter is taken as a link only if it begins with the program's scheme in
        // small letters and has something after it; the bare scheme, capitals and http are turned
        // down.
        QVERIFY(!c->parseStartupParameter("quenmark://"));
        QVERIFY(!c->parseStartupParameter("QUENMARK://add?name=x"));
        QVERIFY(!c->parseStartupParameter("http://add?name=x"));
        QVERIFY(c->parseStartupParameter("quenmark://add?name=x"));
        QCOMPARE(c->desktop()->getURLStringFromUID("no such task"), QString());
    }

    void quickAddWindow()
    {
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        MainWindowQMLIntegratedTest::runPending(c); // start-up has ended
        // Each window is made when first asked for, not at start-up.
        QVERIFY(!c->desktop()->quickAddWindow());
        QVERIFY(!c->desktop()->quickAddPopover());
        c->desktop()->toggleQuickAddWindow();
        AIQuickAddInspector *window = c->desktop()->quickAddWindow();
        QVERIFY(window);
        // The window and the tray popover are two objects of the same class, and asking for one
        // must not make the other.
        QVERIFY(!c->desktop()->quickAddPopover());
        QCOMPARE(window->objectName(), QStringLiteral("dialogQuickAddInspector"));
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->targetProjectUID(), QStringLiteral("GLOBAL INBOX"));
        // The second call hides the window but keeps the object, which the popover part below
        // still finds unchanged.
        c->desktop()->toggleQuickAddWindow();
        QTRY_VERIFY(!window->isVisible());

        // The tray popover always adds to the inbox and toggles.
        c->desktop()->toggleQuickAddPopover(0, 0);
        QTRY_VERIFY(c->desktop()->quickAddPopover() && c->desktop()->quickAddPopover()->isVisible());
        QCOMPARE(c->desktop()->quickAddPopover()->objectName(), QStringLiteral("quickAddPopover"));
        QCOMPARE(c->desktop()->quickAddWindow(), window);
        QCOMPARE(c->desktop()->quickAddPopover()->targetProjectUID(), QStringLiteral("GLOBAL INBOX"));
        c->desktop()->toggleQuickAddPopover(0, 0);
        QTRY_VERIFY(!c->desktop()->quickAddPopover()->isVisible());

        // A task typed into the window (made on first use) is saved and the
        // shown Inbox lists it; the popover's task too.
        const int before = TestDatabase::rowCount("aiitems");
        // Finds the uid by title, since the uid of a new task is made by the program. It is empty
        // as long as the task is not stored.
        const auto uidOf = [](const QString &title) {
            QSqlQuery q(QSqlDatabase::database("MASTER"));
            q.prepare("select uid from aiitems where name = ?");
            q.addBindValue(title);
            return q.exec() && q.next() ? q.value(0).toString() : QString();
        };
        // Asks the controller for the list's model at each call instead of keeping a pointer,
        // because the list may be loaded again while the test waits. An empty uid counts as not
        // listed.
        const auto listed = [c](const QString &uid) {
            ActionModel *model = c->actionDockWidget()->model();
            return !uid.isEmpty() && model && model->indexForUID(uid, QString()).isValid();
        };
        // Emitting the signal stands for typing a task and confirming it. The row is there when
        // the emit returns, so the count is compared at once, while the list on screen follows
        // later and is waited for.
        emit window->quickAddTask("GLOBAL INBOX", "From quick add", QString(), QString(), QString(), QString());
        QCOMPARE(TestDatabase::rowCount("aiitems"), before + 1);
        QTRY_VERIFY_WITH_TIMEOUT(listed(uidOf("From quick add")), 60000);
        emit c->desktop()->quickAddPopover()->quickAddTask("GLOBAL INBOX", "From the popover", QString(), QString(),
                                                          QString(), QString());
        QCOMPARE(TestDatabase::rowCount("aiitems"), before + 2);
        QTRY_VERIFY_WITH_TIMEOUT(listed(uidOf("From the popover")), 60000);
        // Several lines typed into the popover are a list: each becomes a
        // task, none is lost.
        emit c->desktop()->quickAddPopover()->quickAddList("GLOBAL INBOX", "Popover line one\nPopover line two");
        QTRY_VERIFY_WITH_TIMEOUT(!uidOf("Popover line one").isEmpty() && !uidOf("Popover line two").isEmpty(), 60000);

        // Unlike the quick-add calls, about() does not toggle: after two calls in a row the dialog
        // must still be visible.
        c->about();
        c->about();
        QVERIFY(c->desktop()->aboutDialog());
        QTRY_VERIFY(c->desktop()->aboutDialog()->isVisible());
    }

    // "quenmark --quick-add" started while this window runs hands over
    // through the single-instance socket and ends; the running program
    // opens its quick-add window.
    void quickAddFromASecondStart()
    {
        const QString storage = qEnvironmentVariable("XDG_DATA_HOME") + "/plomvander/Quenmark";
        XAOSXAppDelegates delegates;
        // The socket's name is made from the user's id, the storage folder and the runtime and
        // cache folders. The second process has to arrive at the same name from its own
        // environment, or it finds no running program and starts in full.
        QVERIFY(delegates.listen(XAOSXAppDelegates::serverNameFor(uint(::getuid()), storage,
                                                                  qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                                                  qEnvironmentVariable("XDG_CACHE_HOME"))));
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        MainWindowQMLIntegratedTest::runPending(c); // start-up has ended
        QVERIFY(!c->desktop()->quickAddWindow()); // made when first asked for
        QProcess second;
        // The second process gets a copy of this one's environment, and with it the same XDG
        // folders that go into the socket's name.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUENMARK_QUIT_AFTER_MS", "5000"); // should it start a window of its own
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(QUENMARK_BINARY), {"--quick-add"});
        QVERIFY(second.waitForStarted(60000));
        // The wait runs this process's event loop, which the listening side needs to answer the
        // second start. A blocking waitForFinished() would keep both sides waiting for each other.
        QVERIFY(QTest::qWaitFor([&]() { return second.state() == QProcess::NotRunning; }, 60000));
        const QString output = QString::fromLocal8Bit(second.readAllStandardError());
        // The exit code alone would not do, since a program started in full could end with 0 as
        // well; the message on the error output shows that the request was handed over.
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(output.contains("Handed over to the running Quenmark."), qPrintable(output.right(400)));
        QTRY_VERIFY(c->desktop()->quickAddWindow()->isVisible());
        QCOMPARE(c->desktop()->quickAddWindow()->targetProjectUID(), QStringLiteral("GLOBAL INBOX"));
    }

    void noteWindows()
    {
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        // The second call for the same task must reuse the window: there is one note window for
        // each uid.
        c->showCommentInspector("t7");
        c->showCommentInspector("t7");
        QCOMPARE(c->openCommentInspectorUIDs(), QStringList{"t7"});
        // A QPointer becomes null when the window is destroyed, so the test can see that moment
        // without touching freed memory.
        QPointer<AICommentInspector> first = MainWindowQMLIntegratedTest::noteWindow(c, "t7");
        QVERIFY(first);

        // Closing by its own button saves, leaves the map at once and is
        // destroyed 100 ms later.
        first->cachedCommentChanged("t7", "<p>closed note</p>");
        first->hideCommentInspector();
        QCOMPARE(c->openCommentInspectorUIDs(), QStringList());
        QVERIFY(first);
        QTRY_VERIFY(!first);
        QVERIFY(field("aiitems", "t7", "comment").toString().contains("closed note"));

        // Three windows: all saved and gone before closeAllCommentInspectors returns.
        c->showCommentInspector("t8");
        c->showCommentInspectorForProject("pB");
        c->showCommentInspectorForContext("cH");
        // The uids come back sorted and not in the order of opening, so position 2 in the list
        // below is t8.
        QCOMPARE(c->openCommentInspectorUIDs(), (QStringList{"cH", "pB", "t8"}));
        QList<QPointer<AICommentInspector>> windows;
        for (const QString &uid : c->openCommentInspectorUIDs())
            windows << MainWindowQMLIntegratedTest::noteWindow(c, uid);
        windows.at(2)->cachedCommentChanged("t8", "<p>all closed</p>");
        // Here nothing is put off: the pointers are looked at without running the event loop, so
        // each window must already be destroyed when the call returns. A window closed by its own
        // button lives on for a moment.
        c->closeAllCommentInspectors();
        QCOMPARE(c->openCommentInspectorUIDs(), QStringList());
        for (const auto &w : windows)
            QVERIFY(!w);
        QVERIFY(field("aiitems", "t8", "comment").toString().contains("all closed"));
    }

    // The in-window editor writes by uid: a list replaced meanwhile does
    // not lose or misplace the edit.
    void inWindowEditorAcrossListReload()
    {
        QVERIFY(m_window.open());
        // With this setting on, showCommentInspector() loads the editor inside the main window
        // instead of opening a note window.
        QSettings().setValue("displayCommentEditorInplace", true);
        MW *c = m_window.controller;
        c->goToInbox();
        c->showCommentInspector("t7");
        QQuickItem *editor = m_window.item("htmlEditorItem");
        QVERIFY(editor);
        QCOMPARE(editor->property("itemUID").toString(), QStringLiteral("t7"));
        QCOMPARE(editor->property("itemType").toInt(), 0);
        QQuickItem *area = XAQMLHelper::findVisualItem(editor, "commentTextArea");
        QVERIFY(area);
        // Calls the text area's own insert(), so the change reaches the editor as typing would,
        // without needing keyboard focus.
        QVERIFY(QMetaObject::invokeMethod(area, "insert", Q_ARG(int, 0), Q_ARG(QString, "typed in the window")));
        // Going to another project replaces the rows while the edit is still open. Saving through
        // a remembered row would now miss t7 or hit another task.
        c->goToProject("pA");
        c->hideCommentInspector();
        QVERIFY(field("aiitems", "t7", "comment").toString().contains("typed in the window"));
        QCOMPARE(field("aiitems", "t7", "delegatedto").toString(), QStringLiteral("1"));
        // The editor is unloaded after the call has returned, so this is waited for, while the
        // saved text above is there at once.
        QTRY_VERIFY(!m_window.item("htmlEditorItem"));

        // Done without a change writes nothing and still unloads.
        exec("update aiitems set comment='<p>kept</p>' where uid='t8'");
        c->showCommentInspector("t8");
        QVERIFY(m_window.item("htmlEditorItem"));
        // Read after the editor has opened, so the comparison covers exactly what closing it does;
        // an editor that wrote back its own form of the text would be noticed.
        const QString stored = field("aiitems", "t8", "comment").toString();
        c->hideCommentInspector();
        QCOMPARE(field("aiitems", "t8", "comment").toString(), stored);
        QTRY_VERIFY(!m_window.item("htmlEditorItem"));
    }

    void attachments()
    {
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        OpenRecorder opener;
        // From here on the two schemes go to the recorder, and no browser or viewer is started.
        QDesktopServices::setUrlHandler("file", &opener, "open");
        QDesktopServices::setUrlHandler("https", &opener, "open");
        // The scheme is stored in capitals; QUrl turns it into small letters, so the handler
        // registered for "https" receives it.
        QVERIFY(exec("insert into aiattachments (uid, itemuid, link, att_type, attachment) values "
                     "('aW', 't7', 'HTTPS://example.org/a', 'URL', '')"));
        // The file name has a "#", which would start a fragment in a carelessly built address, and
        // a dot before the real ending. The content is stored as Base64 text.
        QVERIFY(exec("insert into aiattachments (uid, itemuid, link, att_type, attachment) values "
                     "('aF', 't7', 'file:///docs/report #1.final.pdf', 'FILE', ?)",
                     {QByteArray("%PDF-1").toBase64()}));

        c->openViewerForAttachment("aW");
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(opener.opened.at(0).host(), QStringLiteral("example.org"));
        // A web address is opened directly, so no temporary copy is written for it.
        QVERIFY(c->attachments()->temporaryFiles().isEmpty());

        c->openAttachment("aF");
        c->viewAttachment("aF");
        QCOMPARE(opener.opened.size(), 3);
        const QStringList copies = c->attachments()->temporaryFiles();
        QCOMPARE(copies.size(), 2);
        // Opening and viewing the same attachment give two files with different paths, so the
        // second does not overwrite one that a viewer already has open.
        QVERIFY(copies.at(0) != copies.at(1));
        for (int i = 0; i < 2; ++i) {
            // The web address took position 0 of the recorder, so the copies start at position 1.
            QCOMPARE(opener.opened.at(1 + i).toLocalFile(), copies.at(i)); // the "#" survives
            QVERIFY(QFileInfo::exists(copies.at(i)));
        }
        const QFileInfo folder(QFileInfo(copies.at(0)).absolutePath());
        // The copies lie in a folder of their own below no one else's eyes: it is not the shared
        // temporary folder itself, and group and others may neither read nor write it.
        QVERIFY(folder.absoluteFilePath() != QDir::tempPath());
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        // Save: the default filter from the link, the chosen file, its folder shown.
        QString offered;
        QString preset;
        const QString target = TestEnvironment::homePath() + "/saved report.pdf";
        // Takes the place of the file dialog, notes the filters offered and returns the chosen
        // path.
        MainWindowAttachments::setSaveFileChooser([&](const QString &, const QString &filters, const QString &selected) {
            offered = filters;
            preset = selected;
            return target;
        });
        c->saveAttachment("aF");
        // Only the part after the last dot makes the filter: "report #1.final.pdf" gives *.pdf and
        // not *.final.pdf.
        QCOMPARE(preset, QStringLiteral("Default (*.pdf)"));
        QVERIFY(offered.startsWith("Default (*.pdf);;PNG Images (*.png)"));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("%PDF-1"));
        // After saving, the folder that holds the file is opened, not the file.
        QCOMPARE(opener.opened.last().toLocalFile(), TestEnvironment::homePath());
        // Cancelled: nothing written, nothing shown.
        const int shown = opener.opened.size();
        MainWindowAttachments::setSaveFileChooser(
            [](const QString &, const QString &, const QString &) { return QString(); });
        c->saveAttachment("aF");
        QCOMPARE(opener.opened.size(), shown);

        QString sel;
        MainWindowAttachments::attachmentSaveFilters("nodot", &sel);
        // A name without a dot is taken whole as the ending.
        QCOMPARE(sel, QStringLiteral("Default (*.nodot)"));

        // copyAssetFile replaces and leaves the file to its owner alone.
        const QString dest = TestEnvironment::homePath() + "/asset.bin";
        QFile old(dest);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(c->copyAssetFile(target, dest));
        QFile copied(dest);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("%PDF-1"));
        // Qt reports the rights of the current user beside those of the owner. These are masked
        // out, so that what is left must be exactly read and write for the owner, with nothing for
        // group or others.
        QCOMPARE(QFile::permissions(dest) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!c->copyAssetFile(TestEnvironment::homePath() + "/missing", dest));
        QVERIFY(QFileInfo::exists(dest)); // a failed copy keeps what was there
        // A source that is not there gives an empty path and no name of a file that was never
        // written.
        QCOMPARE(c->copyFileToSharedFilesFolder(TestEnvironment::homePath(), "missing.bin"), QString());

        // Every exit removes the copies.
        c->close();
        for (const QString &path : copies)
            QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(folder.absoluteFilePath()));
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");
    }

    // The setting is a QVariant so that the first row can mean "never set", which differs from a
    // stored 0. Only the value 1 makes a backup when the program quits.
    void closeSequence_data()
    {
        QTest::addColumn<QVariant>("backupSetting");
        QTest::addColumn<int>("backups");
        QTest::newRow("absent") << QVariant() << 0;
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("1") << QVariant(1) << 1;
        QTest::newRow("2") << QVariant(2) << 0;
    }

    void closeSequence()
    {
        QFETCH(QVariant, backupSetting);
        QFETCH(int, backups);
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        QSettings().setValue("prefDBDatabaseName", TestDatabase::masterPath());
        if (backupSetting.isValid())
            QSettings().setValue("prefBackupFrequencySelection", backupSetting);
        const QString backupFolder = XADBHelper::activePathForDatabaseBackup(true);
        // The files are counted before and after, as the backup folder may already hold some.
        const int before = QDir(backupFolder).entryList(QDir::Files).size();
        c->showCommentInspector("t7");
        c->showCommentInspector("t8");
        QPointer<AICommentInspector> note = MainWindowQMLIntegratedTest::noteWindow(c, "t8");
        note->cachedCommentChanged("t8", "<p>saved at quit</p>");
        bool windowsClosedBeforeBackup = false;
        // The lambda looks at the windows at the very moment the signal is sent. Looking after
        // quit() has returned would not show whether they were closed by then.
        connect(c, &MW::closeSequenceFinished, this, [&]() {
            windowsClosedBeforeBackup = c->openCommentInspectorUIDs().isEmpty() && !note;
        });
        // An unusual width, set just before quitting, shows that the window's size is stored by
        // the close sequence itself.
        m_window.root->setProperty("width", 1234);
        c->quit();
        QVERIFY(windowsClosedBeforeBackup);
        QVERIFY(field("aiitems", "t8", "comment").toString().contains("saved at quit"));
        QCOMPARE(QSettings().value("MainWindow/width").toInt(), 1234);
        QCOMPARE(QDir(backupFolder).entryList(QDir::Files).size(), before + backups);
        // Passes both for a quick-add window that was never made and for one that has been hidden.
        QVERIFY(!c->desktop()->quickAddWindow() || !c->desktop()->quickAddWindow()->isVisible());
    }

    // Closing the main window while a note is being edited keeps the note:
    // the work area's note edited in place and the window's own note editor.
    void closingTheWindowKeepsTheEditedNote_data()
    {
        QTest::addColumn<bool>("inWindowEditor");
        QTest::newRow("note edited in place") << false;
        QTest::newRow("note editor inside the window") << true;
    }

    // Both ways leave the note only in the editor or the cache when the window closes, so it
    // reaches the database only if the close sequence writes it.
    void closingTheWindowKeepsTheEditedNote()
    {
        QFETCH(bool, inWindowEditor);
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        c->goToInbox();
        QTRY_COMPARE(m_window.model()->selectedProjectUID(), QStringLiteral("GLOBAL INBOX"));
        if (inWindowEditor) {
            QSettings().setValue("displayCommentEditorInplace", true);
            c->showCommentInspector("t7");
            QQuickItem *editor = m_window.item("htmlEditorItem");
            QVERIFY(editor);
            QQuickItem *area = XAQMLHelper::findVisualItem(editor, "commentTextArea");
            QVERIFY(area);
            QVERIFY(QMetaObject::invokeMethod(area, "insert", Q_ARG(int, 0), Q_ARG(QString, "kept at close")));
        } else {
            // Hands over the edited text as the work area does while typing; it is kept as a
            // pending edit, which the next line confirms.
            m_window.map()->cachedCommentChangedByIndex(m_window.model()->indexForUID("t7", QString()),
                                                        QStringLiteral("<p>kept at close</p>"));
            QVERIFY(m_window.map()->hasPendingCommentEdit());
        }
        // The spy is set up before the closing, because the sequence may end before close()
        // returns.
        QSignalSpy closed(c, &MW::closeSequenceFinished);
        // The window's close button: the window asks the controller to close.
        QVERIFY(m_window.root->close());
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 60000);
        QVERIFY2(field("aiitems", "t7", "comment").toString().contains("kept at close"),
                 qPrintable(field("aiitems", "t7", "comment").toString()));
    }

private:
    // One object serves all tests: each opens it anew and cleanup() closes it, so pointers taken
    // from it are good only within one test.
    MainWindowHarness::Window m_window;
};

// The .moc file included after this holds the meta-object code for OpenRecorder and TestDesktop;
// it is needed because both Q_OBJECT classes are defined in a .cpp file.
QUENMARK_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"

// Today's reminders with a pinned clock over a small task database: each
// reminder shows once, past times do not show, a registration just after a
// due time still shows it, a clock jump shows what it skipped, the three
// notify settings, the display times and the fallback texts.
#include "TestEnvironment.h"

#include "../models/TaskFixture.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "ui/ManagerPopup.h"
#include "ui/XALoadRemindersFromDatabase.h"
#include "ui/XAOfficePopupWindow.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>

namespace {
using TaskFixture::at;
using TaskFixture::local;

void buildReminderDatabase()
{
    TaskFixture::pinClock(); // today 10:00
    QSqlDatabase db = TestDatabase::openFreshMaster();
    TaskFixture::project(db, "P-FAMILY", "Family");
    TaskFixture::task(db, "R-CALL", "P-FAMILY", "Call Anna", {{"review_dt", at(0, 15, 0)}, {"comment", "Bring cake"}});
    TaskFixture::task(db, "R-START", "", "", {{"start_dt", at(0, 14, 0)}});
    TaskFixture::task(db, "R-PAST", "P-FAMILY", "Past", {{"review_dt", at(0, 9, 0)}});
    TaskFixture::task(db, "R-DUE", "P-FAMILY", "Due", {{"end_dt", at(0, 16, 0)}});
    TaskFixture::task(db, "R-BOTH", "P-FAMILY", "Both", {{"review_dt", at(0, 12, 0)}, {"start_dt", at(0, 12, 5)}});
    TaskFixture::task(db, "R-DONE", "P-FAMILY", "Done", {{"review_dt", at(0, 11, 0)}, {"completed_dt", at(0, 8, 0)}});
    TaskFixture::task(db, "R-TOMORROW", "P-FAMILY", "Tomorrow", {{"review_dt", at(1, 11, 0)}});
}

QStringList shownUIDs(const QSignalSpy &spy)
{
    QStringList uids;
    for (const QList<QVariant> &args : spy)
        uids << args.at(0).toString();
    return uids;
}

void closeAllPopups()
{
    for (XAOfficePopupWindow *p : ManagerPopup::instance()->popups())
        p->closePopup();
    QTRY_VERIFY(ManagerPopup::instance()->popups().isEmpty());
}
} // namespace

class TestReminders : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oncePerReminderAndNotForPastTimes();
    void registrationJustAfterTheDueTime();
    void clockJumpShowsWhatItSkipped();
    void notifySettings_data();
    void notifySettings();
    void displayTimes_data();
    void displayTimes();
    void fallbackTextsAndClick();
    void backgroundReading();
    void dayThatStartsAtOne();
    void subtasksRemindOnce();
};

void TestReminders::init()
{
    TestEnvironment::clearSettings();
    XAOfficePopupWindow::setScreenGeometry(QRect(0, 0, 1440, 900));
    buildReminderDatabase();
}

void TestReminders::cleanup()
{
    closeAllPopups();
    XAClock::setFixedNow(QDateTime());
    TestDatabase::closeMaster();
}

void TestReminders::oncePerReminderAndNotForPastTimes()
{
    XALoadRemindersFromDatabase reminders;
    QSignalSpy shown(&reminders, &XALoadRemindersFromDatabase::reminderShown);
    reminders.registerNotifications();
    // Today's open tasks only (not the one completed this morning); 09:00
    // passed before the first registration.
    QStringList queued;
    for (const ActionModel::NotificationEvent &e : reminders.queue())
        queued << e.uid;
    queued.sort();
    QCOMPARE(queued, (QStringList{"R-BOTH", "R-CALL", "R-DUE", "R-PAST", "R-START"}));
    QCOMPARE(shown.count(), 0);
    QCOMPARE(reminders.nextReminderTime(), local(0, 12, 0));
    QVERIFY(reminders.timerActive());
    QCOMPARE(reminders.timerInterval(), XALoadRemindersFromDatabase::maxTimerInterval);

    // The timer fires a little after 12:00: "Both" shows once (by its review
    // date; its start date at 12:05 lies in the same span).
    XAClock::setFixedNow(local(0, 12, 10));
    reminders.nextReminderTimerFired();
    QCOMPARE(shownUIDs(shown), QStringList{"R-BOTH"});
    // Exactly at the due moment counts; re-registrations show nothing twice.
    XAClock::setFixedNow(local(0, 14, 0));
    reminders.nextReminderTimerFired();
    reminders.registerNotifications();
    reminders.registerNotifications();
    QCOMPARE(shownUIDs(shown), (QStringList{"R-BOTH", "R-START"}));
    QCOMPARE(reminders.nextReminderTime(), local(0, 15, 0));
    QCOMPARE(reminders.timerInterval(), XALoadRemindersFromDatabase::maxTimerInterval);
    XAClock::setFixedNow(local(0, 14, 59, 30));
    reminders.nextReminderTimerFired();
    QCOMPARE(reminders.timerInterval(), 30000);
}

void TestReminders::registrationJustAfterTheDueTime()
{
    XALoadRemindersFromDatabase reminders;
    QSignalSpy shown(&reminders, &XALoadRemindersFromDatabase::reminderShown);
    reminders.registerNotifications();
    XAClock::setFixedNow(local(0, 11, 59, 59));
    reminders.nextReminderTimerFired();
    QCOMPARE(shown.count(), 0);
    // A refresh of the reminders lands a second after 12:00, before the timer.
    XAClock::setFixedNow(local(0, 12, 0, 1));
    reminders.registerNotifications();
    QCOMPARE(shownUIDs(shown), QStringList{"R-BOTH"});
    XAClock::setFixedNow(local(0, 12, 0, 30));
    reminders.nextReminderTimerFired();
    QCOMPARE(shown.count(), 1);
}

void TestReminders::clockJumpShowsWhatItSkipped()
{
    XALoadRemindersFromDatabase reminders;
    QSignalSpy shown(&reminders, &XALoadRemindersFromDatabase::reminderShown);
    XAClock::setFixedNow(local(0, 13, 30));
    reminders.registerNotifications();
    // Two hours pass while the machine sleeps; the next firing catches up.
    XAClock::setFixedNow(local(0, 15, 30));
    reminders.nextReminderTimerFired();
    QStringList caughtUp = shownUIDs(shown);
    caughtUp.sort();
    QCOMPARE(caughtUp, (QStringList{"R-CALL", "R-START"}));
    // A clock set back shows nothing again.
    XAClock::setFixedNow(local(0, 14, 30));
    reminders.nextReminderTimerFired();
    XAClock::setFixedNow(local(0, 15, 31));
    reminders.nextReminderTimerFired();
    QCOMPARE(shown.count(), 2);

    // After the day's last reminder the timer still runs; past midnight the
    // next firing loads the new day: tomorrow's 11:00 task.
    XAClock::setFixedNow(local(0, 23, 0));
    reminders.nextReminderTimerFired();
    QVERIFY(!reminders.nextReminderTime().isValid());
    QVERIFY(reminders.timerActive());
    XAClock::setFixedNow(local(1, 0, 0, 30));
    reminders.nextReminderTimerFired();
    QCOMPARE(reminders.nextReminderTime(), local(1, 11, 0));
    XAClock::setFixedNow(local(1, 11, 0, 20));
    reminders.nextReminderTimerFired();
    QCOMPARE(shownUIDs(shown).last(), QStringLiteral("R-TOMORROW"));
}

void TestReminders::notifySettings_data()
{
    QTest::addColumn<int>("review");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("due");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all on") << 1 << 1 << 1 << QStringList{"R-BOTH", "R-START", "R-CALL", "R-DUE"};
    // "Both" has its review time in the span: nothing, though its start is too.
    QTest::newRow("review off") << 0 << 1 << 1 << QStringList{"R-START", "R-DUE"};
    QTest::newRow("start off") << 1 << 0 << 1 << QStringList{"R-BOTH", "R-CALL", "R-DUE"};
    QTest::newRow("due off") << 1 << 1 << 0 << QStringList{"R-BOTH", "R-START", "R-CALL"};
}

void TestReminders::notifySettings()
{
    QFETCH(int, review);
    QFETCH(int, start);
    QFETCH(int, due);
    QFETCH(QStringList, expected);
    QSettings settings;
    settings.setValue("notifyOnNextReviewDate", review);
    settings.setValue("notifyOnStartDate", start);
    settings.setValue("notifyOnDueDate", due);
    XALoadRemindersFromDatabase reminders;
    QSignalSpy shown(&reminders, &XALoadRemindersFromDatabase::reminderShown);
    reminders.registerNotifications();
    for (int hour : {12, 13, 14, 15, 16, 23}) {
        XAClock::setFixedNow(local(0, hour, 30));
        reminders.nextReminderTimerFired();
    }
    QCOMPARE(shownUIDs(shown), expected);
}

void TestReminders::displayTimes_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("msecs");
    QTest::newRow("default") << QVariant() << 600000;
    QTest::newRow("0 stays") << QVariant(0) << -1;
    QTest::newRow("2") << QVariant(2) << 300000;
    QTest::newRow("3") << QVariant(3) << 120000;
    QTest::newRow("4") << QVariant(4) << 60000;
    QTest::newRow("5") << QVariant(5) << 30000;
    QTest::newRow("6") << QVariant(6) << 10000;
    QTest::newRow("7") << QVariant(7) << 5000;
    QTest::newRow("9") << QVariant(9) << 200000;
    QTest::newRow("-3") << QVariant(-3) << 200000;
}

void TestReminders::displayTimes()
{
    QFETCH(QVariant, setting);
    QFETCH(int, msecs);
    if (setting.isValid())
        QSettings().setValue("notificationOnScreenTime", setting);
    XALoadRemindersFromDatabase reminders;
    reminders.showNotification("Title", "Project", "Note", "T-1", "P-1");
    QCOMPARE(ManagerPopup::instance()->popups().size(), 1);
    QCOMPARE(ManagerPopup::instance()->popups().at(0)->displayTime(), msecs);
}

void TestReminders::fallbackTextsAndClick()
{
    XALoadRemindersFromDatabase reminders;
    QSignalSpy shown(&reminders, &XALoadRemindersFromDatabase::reminderShown);
    QSignalSpy activated(&reminders, &XALoadRemindersFromDatabase::reminderPopupActivated);
    reminders.registerNotifications();
    XAClock::setFixedNow(local(0, 15, 0));
    reminders.nextReminderTimerFired();
    QCOMPARE(shown.count(), 3);
    QHash<QString, QList<QVariant>> byUID;
    for (const QList<QVariant> &args : shown)
        byUID.insert(args.at(0).toString(), args);
    QCOMPARE(byUID.value("R-START"),
             (QList<QVariant>{"R-START", "untitled", "No project assigned.", "No description available."}));
    QCOMPARE(byUID.value("R-CALL"), (QList<QVariant>{"R-CALL", "Call Anna", "Family", "Bring cake"}));

    const QList<XAOfficePopupWindow *> popups = ManagerPopup::instance()->popups();
    QCOMPARE(popups.size(), 3);
    XAOfficePopupWindow *call = nullptr;
    for (XAOfficePopupWindow *p : popups)
        if (p->objectName() == "R-CALL")
            call = p;
    QVERIFY(call);
    QCOMPARE(call->objectName(), QStringLiteral("R-CALL"));
    QCOMPARE(call->titleText(), QStringLiteral("Call Anna"));
    QCOMPARE(call->subtitleText(), QStringLiteral("Family"));
    QCOMPARE(call->bodyText(), QStringLiteral("Bring cake"));
    QCOMPARE(call->displayTime(), 600000);
    QVERIFY(call->isTitleCloseButtonVisible());
    QPointer<XAOfficePopupWindow> guard(call);
    emit call->popupClicked(call);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("R-CALL"));
    QTRY_VERIFY(!guard);
}

// Where the clocks jump from 00:00 to 01:00 (the Azores in March) the day
// has no midnight: the evening before, after the day's last reminder, the
// timer waits for the new day instead of firing over and over, and on the
// day itself a daily task reminds at its time and yesterday's task does not
// stand in today's queue.
void TestReminders::dayThatStartsAtOne()
{
    TestEnvironment::setTimeZone("Atlantic/Azores");
    const auto restore = qScopeGuard([] { TestEnvironment::setTimeZone("Europe/Berlin"); });
    const QDate eve(2026, 3, 28);
    const QDate day(2026, 3, 29);
    const auto localAt = [](const QDate &d, int h, int m) { return QDateTime(d, QTime(h, m), Qt::LocalTime); };
    XAClock::setFixedNow(localAt(eve, 8, 0));
    QSqlDatabase db = TestDatabase::openFreshMaster();
    const auto stored = [](const QDateTime &t) { return XAHelper::qDateTimeToSQLDate(t); };
    TaskFixture::project(db, "P-FAMILY", "Family");
    TaskFixture::task(db, "R-EVE", "P-FAMILY", "Eve", {{"review_dt", stored(localAt(eve, 20, 0))}});
    TaskFixture::task(db, "R-DAILY", "P-FAMILY", "Daily",
                      {{"repeat", "d01"}, {"start_dt", stored(localAt(eve.addDays(-5), 9, 0))}});

    XALoadRemindersFromDatabase reminders;
    QSignalSpy shown(&reminders, &XALoadRemindersFromDatabase::reminderShown);
    XAClock::setFixedNow(localAt(eve, 21, 0));
    reminders.registerNotifications();
    QVERIFY(!reminders.nextReminderTime().isValid());
    QVERIFY(reminders.timerActive());
    QCOMPARE(reminders.timerInterval(), XALoadRemindersFromDatabase::maxTimerInterval);
    XAClock::setFixedNow(localAt(eve, 23, 59));
    reminders.nextReminderTimerFired();
    QCOMPARE(reminders.timerInterval(), XALoadRemindersFromDatabase::maxTimerInterval);

    // 01:00:30 on the day (00:59:59 was the last moment of the eve).
    XAClock::setFixedNow(localAt(day, 1, 0).addSecs(30));
    reminders.nextReminderTimerFired();
    QStringList queued;
    for (const ActionModel::NotificationEvent &e : reminders.queue())
        queued << e.uid;
    QCOMPARE(queued, QStringList{"R-DAILY"});
    QCOMPARE(reminders.nextReminderTime(), localAt(day, 9, 0));
    XAClock::setFixedNow(localAt(day, 9, 0).addSecs(20));
    reminders.nextReminderTimerFired();
    QCOMPARE(shownUIDs(shown), QStringList{"R-DAILY"});
}

// A subtask of the day stands in today's list under its parent and at the
// top level too: it reminds once, as its parent does.
void TestReminders::subtasksRemindOnce()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    TaskFixture::task(db, "R-PARENT", "P-FAMILY", "Parent", {{"review_dt", at(0, 13, 0)}});
    TaskFixture::task(db, "R-KID", "P-FAMILY", "Kid", {{"super_uid", "R-PARENT"}, {"review_dt", at(0, 13, 30)}});
    TaskFixture::task(db, "R-GRANDKID", "P-FAMILY", "Grandkid", {{"super_uid", "R-KID"}, {"review_dt", at(0, 13, 30)}});
    XALoadRemindersFromDatabase reminders;
    QSignalSpy shown(&reminders, &XALoadRemindersFromDatabase::reminderShown);
    reminders.registerNotifications();
    XAClock::setFixedNow(local(0, 12, 59));
    reminders.nextReminderTimerFired();
    shown.clear();
    XAClock::setFixedNow(local(0, 13, 0));
    reminders.nextReminderTimerFired();
    QCOMPARE(shownUIDs(shown), QStringList{"R-PARENT"});
    XAClock::setFixedNow(local(0, 13, 30));
    reminders.nextReminderTimerFired();
    QStringList all = shownUIDs(shown);
    all.sort();
    QCOMPARE(all, (QStringList{"R-GRANDKID", "R-KID", "R-PARENT"}));
}

QUENMARK_TEST_MAIN(TestReminders)
// Today's list read on a worker: the same reminders as a reading on the
// window's connection; readings asked for meanwhile give one application of
// the newest state, and a registration on the window's thread made meanwhile
// is not overwritten by the older worker result.
void TestReminders::backgroundReading()
{
    const auto uids = [](const XALoadRemindersFromDatabase &r) {
        QStringList out;
        for (const ActionModel::NotificationEvent &e : r.queue())
            out << e.uid + QLatin1Char('|') + e.name + QLatin1Char('|') + e.comment + QLatin1Char('|')
                    + e.projectName;
        out.sort();
        return out;
    };
    const auto exec = [](const char *sql) { return QSqlQuery(QSqlDatabase::database("MASTER")).exec(QLatin1String(sql)); };
    XALoadRemindersFromDatabase direct;
    direct.registerNotifications();
    QCOMPARE(direct.queue().size(), 5);

    XALoadRemindersFromDatabase reminders;
    QSignalSpy registered(&reminders, &XALoadRemindersFromDatabase::notificationsRegistered);
    reminders.registerNotificationsInBackground();
    QVERIFY(reminders.readingInBackground());
    QCOMPARE(registered.count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!reminders.readingInBackground(), 60000);
    QCOMPARE(registered.count(), 1);
    QCOMPARE(uids(reminders), uids(direct));
    QCOMPARE(reminders.nextReminderTime(), direct.nextReminderTime());

    // Three asks while one reading runs: one application, of a reading made
    // after the last write.
    registered.clear();
    reminders.registerNotificationsInBackground();
    QVERIFY(exec("update aiitems set name='Call Berta' where uid='R-CALL'"));
    reminders.registerNotificationsInBackground();
    reminders.registerNotificationsInBackground();
    QTRY_VERIFY_WITH_TIMEOUT(!reminders.readingInBackground(), 60000);
    QCOMPARE(registered.count(), 1);
    direct.registerNotifications();
    QCOMPARE(uids(reminders), uids(direct));
    QVERIFY(uids(reminders).join(' ').contains("Call Berta"));

    // A registration on this thread during a worker reading wins.
    registered.clear();
    reminders.registerNotificationsInBackground();
    QVERIFY(exec("update aiitems set end_dt=null where uid='R-DUE'"));
    reminders.registerNotifications();
    QCOMPARE(registered.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!reminders.readingInBackground(), 60000);
    QCOMPARE(registered.count(), 1);
    QVERIFY(!uids(reminders).join(' ').contains("R-DUE"));
}

#include "tst_reminders.moc"

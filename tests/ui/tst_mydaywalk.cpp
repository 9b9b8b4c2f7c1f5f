// A user's two days with My Day and the reminders, step by step with a
// pinned clock: the reminder timer fires when it is due (as its timer
// would), and in between the user edits review dates, trashes and restores
// tasks, adds tasks from My Day and ticks them off there, repeating tasks
// and subtasks included. After every step the reminders shown, the rows of My Day's
// Today tab and the badge's count of today are compared with what the
// tasks' dates say, worked out here from the table of tasks.
#include "TestEnvironment.h"

#include "../models/TaskFixture.h"
#include "controllers/mainwindow/MainWindowLibraryCounts.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/TaskCommands.h"
#include "ui/ManagerPopup.h"
#include "ui/XALoadRemindersFromDatabase.h"
#include "ui/XAMyDayHandler.h"
#include "ui/XAOfficePopupWindow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlQuery>

namespace {
using TaskFixture::at;
using TaskFixture::local;

// What the test knows of a task.
struct Task
{
    QString uid;
    QDateTime review, start, due;
    // A daily repeating task: its time of day; the days whose occurrence is done.
    QTime daily;
    QSet<QDate> doneDays;
    bool completed = false;
    bool trashed = false;
    // Has subtasks: neither ticked nor trashed in the walk.
    bool parent = false;
};

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

void closeAllPopups()
{
    for (XAOfficePopupWindow *p : ManagerPopup::instance()->popups())
        p->closePopup();
    QTRY_VERIFY(ManagerPopup::instance()->popups().isEmpty());
}

// The model rows' task uids (section rows left out), sorted.
QStringList rowUIDs(QAbstractItemModel *model)
{
    QStringList out;
    if (!model)
        return out;
    const int uidColumn = ActionModel::getColumnFromFieldName("uid");
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString uid = model->index(r, uidColumn).data(Qt::EditRole).toString();
        if (!uid.isEmpty() && !uid.startsWith("INTERNAL"))
            out << uid;
    }
    out.sort();
    return out;
}
} // namespace

class TestMyDayWalk : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void walk_data();
    void walk();
    void tickingAnOccurrence();

private:
    QQuickItem *makeRoot();
    void buildTasks();
    // Reminder times of a task on day (each once; none for a task done or trashed).
    QList<QDateTime> reminderTimes(const Task &task, const QDate &day) const;
    QStringList expectedToday(const QDate &day) const;

    QQmlEngine _engine;
    std::unique_ptr<QObject> _root;
    QHash<QString, Task> _tasks;
};

void TestMyDayWalk::init()
{
    TestEnvironment::clearSettings();
    XAOfficePopupWindow::setScreenGeometry(QRect(0, 0, 1440, 900));
    buildTasks();
}

void TestMyDayWalk::cleanup()
{
    closeAllPopups();
    _root.reset();
    XAClock::setFixedNow(QDateTime());
    // The task panel's replaced models go first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestDatabase::closeMaster();
}

QQuickItem *TestMyDayWalk::makeRoot()
{
    QQmlComponent component(&_engine);
    component.setData("import QtQuick 2.15\nItem {}", QUrl());
    _root.reset(component.create());
    return qobject_cast<QQuickItem *>(_root.get());
}

void TestMyDayWalk::buildTasks()
{
    TaskFixture::pinClock(); // Wednesday 2024-03-13 10:00
    QSqlDatabase db = TestDatabase::openFreshMaster();
    TaskFixture::project(db, "P", "Home");
    _tasks.clear();
    const auto add = [&](const QString &uid, const QVariantMap &columns, Task task) {
        task.uid = uid;
        TaskFixture::task(db, uid, uid == "INBOX" ? "GLOBAL INBOX" : "P", "Task " + uid, columns);
        _tasks.insert(uid, task);
    };
    Task t;
    t = Task();
    t.review = local(0, 9, 30);
    add("CALL", {{"review_dt", at(0, 9, 30)}}, t);
    t = Task();
    t.start = local(0, 11, 0);
    add("START", {{"start_dt", at(0, 11, 0)}}, t);
    t = Task();
    t.due = local(0, 16, 0);
    add("DUE", {{"end_dt", at(0, 16, 0)}}, t);
    t = Task();
    t.review = local(0, 12, 0);
    t.start = local(0, 12, 5);
    add("BOTH", {{"review_dt", at(0, 12, 0)}, {"start_dt", at(0, 12, 5)}}, t);
    t = Task();
    t.review = local(1, 8, 15);
    add("TOMORROW", {{"review_dt", at(1, 8, 15)}}, t);
    t = Task();
    t.review = local(-2, 9, 0);
    add("LATE", {{"review_dt", at(-2, 9, 0)}}, t);
    add("INBOX", {}, Task());
    t = Task();
    t.daily = QTime(12, 30);
    add("VITAMINS", {{"repeat", "d01"}, {"start_dt", at(-5, 12, 30)}}, t);
    t = Task();
    t.daily = QTime(18, 45);
    add("GYM", {{"repeat", "d01"}, {"start_dt", at(-3, 18, 45)}}, t);
    // Subtasks of the day below a task of the day and below one without a
    // date, two levels deep, a repeating one among them.
    t = Task();
    t.review = local(0, 13, 0);
    t.parent = true;
    add("PARENT", {{"review_dt", at(0, 13, 0)}}, t);
    t = Task();
    t.review = local(0, 14, 0);
    t.parent = true;
    add("KID", {{"super_uid", "PARENT"}, {"review_dt", at(0, 14, 0)}}, t);
    t = Task();
    t.due = local(0, 14, 10);
    add("KID2", {{"super_uid", "PARENT"}, {"end_dt", at(0, 14, 10)}}, t);
    t = Task();
    t.review = local(0, 14, 20);
    add("GRANDKID", {{"super_uid", "KID"}, {"review_dt", at(0, 14, 20)}}, t);
    t = Task();
    t.parent = true;
    add("UNDATED", {}, t);
    t = Task();
    t.review = local(0, 15, 0);
    add("UNDATEDKID", {{"super_uid", "UNDATED"}, {"review_dt", at(0, 15, 0)}}, t);
    t = Task();
    t.daily = QTime(15, 10);
    add("DAILYKID", {{"super_uid", "UNDATED"}, {"repeat", "d01"}, {"start_dt", at(-2, 15, 10)}}, t);
    t = Task();
    t.review = local(0, 15, 30);
    t.completed = true;
    add("DONE", {{"review_dt", at(0, 15, 30)}, {"completed_dt", at(0, 8, 0)}}, t);
    t = Task();
    t.review = local(0, 14, 0);
    t.trashed = true;
    add("TRASHED", {{"review_dt", at(0, 14, 0)}, {"deleted_flag", 1}}, t);
}

QList<QDateTime> TestMyDayWalk::reminderTimes(const Task &task, const QDate &day) const
{
    QList<QDateTime> out;
    if (task.completed || task.trashed)
        return out;
    if (task.daily.isValid()) {
        if (!task.doneDays.contains(day))
            out << QDateTime(day, task.daily, Qt::LocalTime);
        return out;
    }
    for (const QDateTime &t : {task.review, task.start, task.due})
        if (t.isValid() && t.date() == day && !out.contains(t))
            out << t;
    return out;
}

QStringList TestMyDayWalk::expectedToday(const QDate &day) const
{
    QStringList out;
    for (const Task &task : _tasks)
        if (!reminderTimes(task, day).isEmpty())
            out << task.uid;
    out.sort();
    return out;
}

void TestMyDayWalk::walk_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 4u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestMyDayWalk::walk()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const QDate day0 = TaskFixture::today();
    const QDateTime end = local(1, 23, 30);
    QDateTime now = local(0, 6, 0);
    XAClock::setFixedNow(now);

    XAMyDayHandler handler;
    handler.setRootObject(makeRoot());
    handler.setSelectedTab(0);
    handler.updateModelForMyDay();
    XALoadRemindersFromDatabase reminders;
    QStringList shown;
    connect(&reminders, &XALoadRemindersFromDatabase::reminderShown, this,
            [&](const QString &uid) { shown << uid; });
    ActionModel window(master(), ListQuery());

    // The reminders' span since the last firing or registration.
    QDateTime lastCheck = now;
    QDateTime armedAt = now;
    reminders.registerNotifications();
    QDate shownDay = day0;
    QDateTime nextAction = now.addSecs(60 * (5 + random.bounded(40)));
    int step = 0;
    int actions = 0;

    const auto check = [&](const QString &what) -> bool {
        const QString where = QString("step %1 at %2 after %3").arg(step).arg(now.toString("dd HH:mm:ss"), what);
        const QDate today = now.date();
        // Reminders: each task whose time of today lies in the span since the last check.
        QStringList expected;
        for (const Task &task : qAsConst(_tasks))
            for (const QDateTime &t : reminderTimes(task, today))
                if (t > lastCheck && t <= now && !expected.contains(task.uid))
                    expected << task.uid;
        expected.sort();
        shown.sort();
        if (shown != expected) {
            qWarning() << where << "reminders shown" << shown << "expected" << expected;
            return false;
        }
        shown.clear();
        lastCheck = now;
        // My Day's Today tab (rebuilt after each change and at the day break).
        const QStringList rows = rowUIDs(qobject_cast<QAbstractItemModel *>(handler.taskModel()));
        if (rows != expectedToday(today)) {
            qWarning() << where << "My Day rows" << rows << "expected" << expectedToday(today);
            return false;
        }
        const int badge = MainWindowLibraryCounts::countNextSteps(&window, 1);
        if (badge != rows.size()) {
            qWarning() << where << "badge" << badge << "expected" << rows.size();
            return false;
        }
        return true;
    };

    while (now < end) {
        ++step;
        const QDateTime fireAt = armedAt.addMSecs(reminders.timerActive() ? reminders.timerInterval() : 3600000);
        if (fireAt <= nextAction) {
            now = fireAt;
            XAClock::setFixedNow(now);
            reminders.nextReminderTimerFired();
            armedAt = now;
            if (now.date() != shownDay) {
                // The day break: My Day's list is rebuilt; the reminders
                // loaded the new day in this firing.
                shownDay = now.date();
                handler.updateModelForMyDay();
            }
            QVERIFY(check("firing"));
            continue;
        }
        now = nextAction;
        XAClock::setFixedNow(now);
        nextAction = now.addSecs(60 * (5 + random.bounded(40)));
        ++actions;
        const QDate today = now.date();
        QString what;
        const QStringList listed = rowUIDs(qobject_cast<QAbstractItemModel *>(handler.taskModel()));
        switch (random.bounded(5)) {
        case 0: {
            // A new review time, today or tomorrow, on an open task.
            QStringList plain;
            for (const Task &task : qAsConst(_tasks))
                if (!task.daily.isValid() && !task.completed && !task.trashed)
                    plain << task.uid;
            plain.sort();
            const QString uid = plain.at(random.bounded(plain.size()));
            const QDateTime review(today.addDays(random.bounded(2)), QTime(6 + random.bounded(17), 5 * random.bounded(12)),
                                   Qt::LocalTime);
            QVERIFY(TaskCommands(&window).reschedule({uid}, review).ok);
            _tasks[uid].review = review;
            what = "rescheduling " + uid + " to " + review.toString("dd HH:mm");
            break;
        }
        case 1: {
            // Ticked off in My Day.
            QStringList tickable;
            for (const QString &uid : listed)
                if (!_tasks.value(uid).parent)
                    tickable << uid;
            if (tickable.isEmpty())
                continue;
            const QString uid = tickable.at(random.bounded(tickable.size()));
            QVERIFY2(handler.setCompletedStateForUID(true, uid), qPrintable(uid));
            Task &task = _tasks[uid];
            if (task.daily.isValid())
                task.doneDays.insert(today);
            else
                task.completed = true;
            what = "ticking " + uid;
            break;
        }
        case 2: {
            // Trashed, or back from the trash.
            QStringList plain;
            for (const Task &task : qAsConst(_tasks))
                if (!task.daily.isValid() && !task.completed && !task.parent)
                    plain << task.uid;
            plain.sort();
            const QString uid = plain.at(random.bounded(plain.size()));
            Task &task = _tasks[uid];
            if (task.trashed)
                QVERIFY(TaskCommands(&window).restore(uid).ok);
            else
                QVERIFY(TaskCommands(&window).setTrashed({uid}, true).ok);
            task.trashed = !task.trashed;
            what = (task.trashed ? "trashing " : "restoring ") + uid;
            break;
        }
        case 3: {
            // Added on the Today tab: the next slot of the day.
            const int hour = now.time().hour();
            const int slot = hour <= 8 ? 9 : hour <= 11 ? 12 : hour <= 16 ? 17 : hour <= 19 ? 20 : 22;
            Task task;
            task.uid = handler.addTaskFromMyDay(QString("Added %1").arg(actions));
            QVERIFY(!task.uid.isEmpty());
            task.review = QDateTime(today, QTime(slot, 0), Qt::LocalTime);
            _tasks.insert(task.uid, task);
            what = "adding " + task.uid;
            break;
        }
        default:
            what = "nothing";
            break;
        }
        // The window's refresh after a write: the reminders and My Day.
        reminders.registerNotifications();
        armedAt = now;
        handler.updateModelForMyDay();
        QVERIFY(check(what));
    }
    QVERIFY(step > 100);
}

// Ticking today's occurrence of a daily task in My Day: that occurrence is
// done (and can be taken back), the task goes on the next day with its
// reminder; a repeating task listed by its own review date is left open.
void TestMyDayWalk::tickingAnOccurrence()
{
    QSqlDatabase db = master();
    TaskFixture::task(db, "TEMPLATE", "P", "Water the plants",
                      {{"repeat", "d01"}, {"review_dt", at(0, 8, 0)}, {"start_dt", at(5, 8, 0)}});
    XAMyDayHandler handler;
    handler.setRootObject(makeRoot());
    handler.setSelectedTab(0);
    handler.updateModelForMyDay();
    auto *model = qobject_cast<QAbstractItemModel *>(handler.taskModel());
    const auto value = [&](const QString &sql) {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0).toString() : QString("<none>");
    };
    // A repeating task with no occurrence today, listed by its review date:
    // a tick does not end it.
    QVERIFY(rowUIDs(model).contains("TEMPLATE"));
    QVERIFY(!handler.setCompletedStateForUID(true, "TEMPLATE"));
    QCOMPARE(value("select completed_dt from aiitems where uid='TEMPLATE'"), QString());

    QVERIFY(rowUIDs(model).contains("VITAMINS"));
    QVERIFY(handler.setCompletedStateForUID(true, "VITAMINS"));
    QCOMPARE(value("select completed_dt from aiitems where uid='VITAMINS'"), QString());
    QCOMPARE(value("select count(*) from aiitems where repeat_super_uid='VITAMINS' and completed_dt is not null"),
             QString("1"));
    // Taken back at once: the occurrence is open again, the task too.
    QVERIFY(!handler.setCompletedStateForUID(false, "VITAMINS"));
    QCOMPARE(value("select count(*) from aiitems where repeat_super_uid='VITAMINS' and completed_dt is null"),
             QString("1"));
    // The row now stands for the task stored for the occurrence.
    const QString instance = value("select uid from aiitems where repeat_super_uid='VITAMINS'");
    QVERIFY(rowUIDs(model).contains(instance));
    QVERIFY(handler.setCompletedStateForUID(true, instance));
    QVERIFY(!handler.setCompletedStateForUID(false, instance));
    QVERIFY(handler.setCompletedStateForUID(true, instance));
    QCOMPARE(value("select count(*) from aiitems where repeat_super_uid='VITAMINS' and completed_dt is not null"),
             QString("1"));
    handler.updateModelForMyDay();
    QVERIFY(!rowUIDs(qobject_cast<QAbstractItemModel *>(handler.taskModel())).contains("VITAMINS"));

    // The next day: listed again, and its reminder fires.
    XAClock::setFixedNow(local(1, 7, 0));
    handler.updateModelForMyDay();
    QVERIFY(rowUIDs(qobject_cast<QAbstractItemModel *>(handler.taskModel())).contains("VITAMINS"));
    XALoadRemindersFromDatabase reminders;
    QSignalSpy shown(&reminders, &XALoadRemindersFromDatabase::reminderShown);
    reminders.registerNotifications();
    XAClock::setFixedNow(local(1, 12, 30));
    reminders.nextReminderTimerFired();
    QStringList uids;
    for (const auto &args : shown)
        uids << args.at(0).toString();
    QVERIFY2(uids.contains("VITAMINS"), qPrintable(uids.join(',')));
}

QUENMARK_TEST_MAIN(TestMyDayWalk)
#include "tst_mydaywalk.moc"

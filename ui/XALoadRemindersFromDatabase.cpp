#include "ui/XALoadRemindersFromDatabase.h"
#include "core/SpecialList.h"

#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XASharedSettings.h"
#include "platform/XAOSXHelper.h"
#include "store/XADBWorkerConnection.h"
#include "ui/XAOfficePopupWindow.h"

#include <QAtomicInt>
#include <QIcon>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent>

namespace {

const QString kMaster = QStringLiteral("MASTER");

// Today's review list of open tasks (no section rows, no tasks completed
// today: the list's recently completed part is left out).
// The query of today's review list of open tasks, due next first.
ListQuery todaysQuery(const QDate &today, int reviewScope)
{
    ListQuery listQuery;
    listQuery.uid = SpecialList::NextSteps;
    listQuery.startDate = XADayWindow::dayStart(today);
    listQuery.endDate = XADayWindow::dayEnd(today);
    listQuery.sortOrder = ActionModel::TaskSortOrderDueNext;
    listQuery.inPlaceFlag = 3;
    listQuery.reviewScope = reviewScope;
    listQuery.showRecentlyCompleted = false;
    return listQuery;
}

// One event per task, in the list's order. The list shows a subtask of
// the day both under its parent and at the top level (and under each
// ancestor of the day): each would show its own popup at the same time.
QList<ActionModel::NotificationEvent> todaysEvents(ActionModel &model)
{
    QList<ActionModel::NotificationEvent> events;
    QSet<QString> seen;
    for (const ActionModel::NotificationEvent &event : model.getNotificationListForModel())
        if (!event.uid.startsWith(SpecialList::InternalPrefix) && !seen.contains(event.uid)) {
            seen.insert(event.uid);
            events.append(event);
        }
    return events;
}

QList<ActionModel::NotificationEvent> readTodaysEvents(const QSqlDatabase &db, const QDate &today, int reviewScope)
{
    ActionModel model(db, todaysQuery(today, reviewScope));
    return todaysEvents(model);
}

// A database another connection can open: a file, not one held in memory.
bool hasOwnFile(const QSqlDatabase &db)
{
    const QString file = db.databaseName();
    return db.isOpen() && db.driverName() == QLatin1String("QSQLITE") && !file.isEmpty()
        && file != QLatin1String(":memory:") && !file.startsWith(QLatin1String("file::memory:"))
        && !db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_URI"));
}

} // namespace

XALoadRemindersFromDatabase::XALoadRemindersFromDatabase(QObject *parent)
    : QObject(parent)
    , _timer(this)
{
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &XALoadRemindersFromDatabase::nextReminderTimerFired);
    connect(&_watcher, &QFutureWatcherBase::finished, this, &XALoadRemindersFromDatabase::backgroundReadFinished);
}

XALoadRemindersFromDatabase::~XALoadRemindersFromDatabase()
{
    // The worker holds no pointer to this object; its result is dropped.
    _watcher.disconnect(this);
    _watcher.waitForFinished();
    delete _model;
}

int XALoadRemindersFromDatabase::displayTimeForSetting(int value)
{
    switch (value) {
    case 0:
        return -1;
    case 1:
        return 600000;
    case 2:
        return 300000;
    case 3:
        return 120000;
    case 4:
        return 60000;
    case 5:
        return 30000;
    case 6:
        return 10000;
    case 7:
        return 5000;
    default:
        return 200000;
    }
}

void XALoadRemindersFromDatabase::clearAllRegisteredNotifications()
{
}

void XALoadRemindersFromDatabase::registerDailyBriefing()
{
}

int XALoadRemindersFromDatabase::reviewScopeFromSettings() const
{
    XASharedSettings settings;
    int reviewScope = 0;
    if (settings->value("notifyOnNextReviewDate", 1).toInt() > 0)
        reviewScope |= 1;
    if (settings->value("notifyOnStartDate", 1).toInt() > 0)
        reviewScope |= 2;
    if (settings->value("notifyOnDueDate", 1).toInt() > 0)
        reviewScope |= 4;
    return reviewScope;
}

void XALoadRemindersFromDatabase::registerNotifications()
{
    ++_generation;
    const QDateTime now = XAClock::now();
    const QDate today = now.date();
    auto *model = new ActionModel(QSqlDatabase::database(kMaster), todaysQuery(today, reviewScopeFromSettings()));
    delete _model;
    _model = model;
    // Open tasks only: no section rows, and no tasks completed today (the
    // list's recently completed part is left out).
    applyQueue(todaysEvents(*_model), now);
}

void XALoadRemindersFromDatabase::registerNotificationsInBackground()
{
    const QSqlDatabase master = QSqlDatabase::database(kMaster, false);
    if (hasOwnFile(master) && _walFile != master.databaseName()) {
        QSqlQuery mode(master);
        if (mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next()
            && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            _walFile = master.databaseName();
    }
    if (!hasOwnFile(master) || _walFile != master.databaseName()) {
        registerNotifications();
        return;
    }
    ++_generation;
    if (_readRunning) {
        // Read again once the reading under way is over.
        _readAgain = true;
        return;
    }
    _readRunning = true;
    _readAgain = false;
    _readGeneration = _generation;
    const QString file = master.databaseName();
    const QDate today = XAClock::today();
    const int reviewScope = reviewScopeFromSettings();
    _watcher.setFuture(QtConcurrent::run([file, today, reviewScope]() {
        QList<ActionModel::NotificationEvent> events;
        XADBWorkerConnection::run(QStringLiteral("REMINDERS"), file, [&](QSqlDatabase db) {
            events = readTodaysEvents(db, today, reviewScope);
        }, XADBWorkerConnection::onePassCacheKiB());
        return events;
    }));
}

void XALoadRemindersFromDatabase::backgroundReadFinished()
{
    const QList<ActionModel::NotificationEvent> events = _watcher.result();
    const bool current = _readGeneration == _generation;
    _readRunning = false;
    if (_readAgain) {
        registerNotificationsInBackground();
        return;
    }
    // A registration made meanwhile on this thread already holds newer data.
    if (!current)
        return;
    applyQueue(events, XAClock::now());
}

void XALoadRemindersFromDatabase::applyQueue(const QList<ActionModel::NotificationEvent> &events, const QDateTime &now)
{
    const QDate today = now.date();
    _queue = events;
    // The first registration of a run or of a day starts at now; later ones
    // keep the last check, so what fell due in between still shows.
    if (!_lastCheck.isValid() || _lastCheck.date() != today)
        _lastCheck = now;
    _queueDate = today;
    nextReminderTimerFired();
    emit notificationsRegistered();
}

void XALoadRemindersFromDatabase::nextReminderTimerFired()
{
    _timer.stop();
    const QDateTime now = XAClock::now();
    // A new day: today's reminders are loaded afresh.
    if (_queueDate.isValid() && now.date() != _queueDate) {
        registerNotifications();
        return;
    }
    XASharedSettings settings;
    const bool onReview = settings->value("notifyOnNextReviewDate", 1).toInt() > 0;
    const bool onStart = settings->value("notifyOnStartDate", 1).toInt() > 0;
    const bool onDue = settings->value("notifyOnDueDate", 1).toInt() > 0;
    const auto due = [&](const QDateTime &t) { return t.isValid() && t > _lastCheck && t <= now; };
    // Copies: a slot reached from a popup may register again meanwhile.
    const QList<ActionModel::NotificationEvent> queue = _queue;
    for (const ActionModel::NotificationEvent &event : queue) {
        bool show = false;
        if (due(event.repeatDateTime) || due(event.reviewDateTime))
            show = onReview;
        else if (due(event.startDateTime))
            show = onStart;
        else if (due(event.dueDateTime))
            show = onDue;
        if (show)
            showNotification(event);
    }
    loadNextReminderTimerFromQueue();
}

void XALoadRemindersFromDatabase::loadNextReminderTimerFromQueue()
{
    const QDateTime now = XAClock::now();
    QDateTime next;
    for (const ActionModel::NotificationEvent &event : qAsConst(_queue)) {
        for (const QDateTime &t : {event.repeatDateTime, event.reviewDateTime, event.startDateTime,
                                   event.dueDateTime}) {
            if (t.isValid() && t > now) {
                if (!next.isValid() || t < next)
                    next = t;
                break;
            }
        }
    }
    // The last check never moves back (a clock set back shows nothing twice).
    if (!_lastCheck.isValid() || now > _lastCheck)
        _lastCheck = now;
    _nextReminder = next;
    if (next.isValid())
        setNextReminderTimer(next);
    else if (_queueDate.isValid())
        // Nothing left today: wake up after midnight for the new day.
        // (Its first moment: 01:00 where the clocks skip midnight.)
        setNextReminderTimer(XADayWindow::dayStart(_queueDate.addDays(1)).addSecs(1));
}

void XALoadRemindersFromDatabase::setNextReminderTimer(const QDateTime &next)
{
    const qint64 msecs = XAClock::now().msecsTo(next);
    _timer.start(int(qBound<qint64>(0, msecs, maxTimerInterval)));
}

void XALoadRemindersFromDatabase::showNotification(const ActionModel::NotificationEvent &event)
{
    const QString title = event.name.isEmpty() ? tr("untitled") : event.name;
    const QString subtitle = event.projectName.isEmpty() ? tr("No project assigned.") : event.projectName;
    const QString content = event.comment.isEmpty() ? tr("No description available.") : event.comment;
    showNotification(title, subtitle, content, event.uid, event.projectUID);
}

void XALoadRemindersFromDatabase::showNotification(const QString &title, const QString &subtitle,
                                                   const QString &content, const QString &taskuid,
                                                   const QString &projectuid)
{
    xaDebug() << "REMINDER" << taskuid << title;
    const int displayTime = displayTimeForSetting(QSettings().value("notificationOnScreenTime", 1).toInt());
    XAOfficePopupWindow *popup =
        XAOfficePopupWindow::showOfficePopup(QIcon(QStringLiteral(":/DialogAndEditorIcons/png/CheckmarkWhite75px.png")),
                                             title, subtitle, content, displayTime, true);
    popup->setObjectName(taskuid);
    connect(popup, &XAOfficePopupWindow::popupClicked, this, &XALoadRemindersFromDatabase::officePopupClicked);
    XAOSXHelper::showNotification(title, subtitle, content, taskuid, projectuid);
    emit reminderShown(taskuid, title, subtitle, content);
}

void XALoadRemindersFromDatabase::officePopupClicked(XAOfficePopupWindow *popup)
{
    if (!popup)
        return;
    const QString uid = popup->objectName();
    popup->closePopup();
    emit reminderPopupActivated(uid);
}

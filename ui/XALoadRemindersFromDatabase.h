#pragma once
// Reminders of today's task dates while the program runs. Each registration
// loads today's review list (tasks whose review, start or due date falls on
// today), keeps one event per task and arms one timer; each firing shows,
// for every event whose time passed since the last check, a popup
// (XAOfficePopupWindow) and a desktop notification (XAOSXHelper).
//
// Each of today's reminders shows once: the last check only moves forward
// within a day (a new registration keeps it and fires at once; the first
// registration of a run or of a day starts at now), a firing shows the
// times after the last check and not after now, and the timer is armed at
// most a minute ahead, so a reminder due during a suspend or a clock jump
// shows at worst a minute late. After the day's last reminder the timer
// still wakes up after midnight and loads the new day.
//
// registerNotificationsInBackground() reads the same list on a worker
// thread, on a connection of its own to the database file (in write-ahead
// log mode, so that the reading holds up no write), and applies it
// on this object's thread as registerNotifications() does (a newer
// registration wins over a reading still under way).
#include "models/ActionModel.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QTimer>

class XAOfficePopupWindow;

class XALoadRemindersFromDatabase : public QObject
{
    Q_OBJECT
public:
    explicit XALoadRemindersFromDatabase(QObject *parent = nullptr);
    ~XALoadRemindersFromDatabase() override;

    // The popup display time for a notificationOnScreenTime value (-1: until closed).
    static int displayTimeForSetting(int value);
    // The longest time the timer is armed ahead (ms).
    static constexpr int maxTimerInterval = 60000;

    QList<ActionModel::NotificationEvent> queue() const { return _queue; }
    QDateTime lastCheck() const { return _lastCheck; }
    bool timerActive() const { return _timer.isActive(); }
    int timerInterval() const { return _timer.interval(); }
    // The next reminder time after now (invalid: none left today).
    QDateTime nextReminderTime() const { return _nextReminder; }

    // A worker reading of today's reminders is under way.
    bool readingInBackground() const { return _readRunning; }

public slots:
    void registerNotifications();
    // As registerNotifications(), today's list read on a worker (at once
    // where the database has no file another connection can open).
    void registerNotificationsInBackground();
    void clearAllRegisteredNotifications();
    void registerDailyBriefing();
    void nextReminderTimerFired();
    void showNotification(const ActionModel::NotificationEvent &event);
    void showNotification(const QString &title, const QString &subtitle, const QString &content,
                          const QString &taskuid = QString(), const QString &projectuid = QString());
    void officePopupClicked(XAOfficePopupWindow *popup);

signals:
    // A popup was clicked: the task uid.
    void reminderPopupActivated(QString uid);
    // A reminder was shown (popup and desktop notification).
    void reminderShown(QString taskuid, QString title, QString subtitle, QString content);
    // Today's reminders were read again (registerNotifications).
    void notificationsRegistered();

private:
    int reviewScopeFromSettings() const;
    void applyQueue(const QList<ActionModel::NotificationEvent> &events, const QDateTime &now);
    void backgroundReadFinished();
    void loadNextReminderTimerFromQueue();
    void setNextReminderTimer(const QDateTime &next);

    QTimer _timer;
    ActionModel *_model = nullptr;
    QList<ActionModel::NotificationEvent> _queue;
    QDateTime _lastCheck;
    QDateTime _nextReminder;
    QDate _queueDate;
    QFutureWatcher<QList<ActionModel::NotificationEvent>> _watcher;
    bool _readRunning = false;
    bool _readAgain = false;
    // Counts registrations; a worker reading applies only if none came after it.
    quint64 _generation = 0;
    quint64 _readGeneration = 0;
    // The database file last found in write-ahead-log mode (where a worker's
    // reading does not hold up the window's writes).
    QString _walFile;
};

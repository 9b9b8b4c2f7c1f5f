// Today's reminders: the scheduler, its refresh and a click on a popup;
// the turn of the launcher badge's update.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "core/XADebug.h"
#include "ui/XALoadRemindersFromDatabase.h"

namespace {
// The scheduler, made on first need once the QML root exists.
XALoadRemindersFromDatabase *scheduler(MainWindowQMLIntegrated *window, XALoadRemindersFromDatabase *&made,
                                       bool rootExists)
{
    // The reference is the window's _reminders member, so making the scheduler here fills it, and
    // callers may use _reminders once the result is not null.
    if (made || !rootExists)
        return made;
    made = new XALoadRemindersFromDatabase(window);
    QObject::connect(made, &XALoadRemindersFromDatabase::reminderPopupActivated, window,
                     [window](const QString &uid) {
                         window->goToReviewForTask(uid);
                         window->bringToFront();
                     });
    return made;
}
} // namespace

void MainWindowQMLIntegrated::reloadReminders()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadReminders()";
    // Before the QML root exists the call does nothing and is not queued, so it has to be made
    // again later.
    if (!scheduler(this, _reminders, _rootItem != nullptr))
        return;
    // Earlier registrations are cleared first, or a second reload would add the same reminders
    // again.
    _reminders->clearAllRegisteredNotifications();
    _reminders->registerNotifications();
    _reminders->registerDailyBriefing();
}

void MainWindowQMLIntegrated::reloadRemindersInBackground()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadRemindersInBackground()";
    if (!scheduler(this, _reminders, _rootItem != nullptr))
        return;
    _reminders->clearAllRegisteredNotifications();
    // This is the only step that differs from reloadReminders: the daily briefing is registered by
    // the same call in both.
    _reminders->registerNotificationsInBackground();
    _reminders->registerDailyBriefing();
}

// --- The badge's turn ---------------------------------------------------------------

void MainWindowQMLIntegrated::showBadgeCounted(int counted)
{
    // The destructor resets _desktop, so a count that arrives during shutdown is dropped here.
    if (_desktop)
        _desktop->showBadgeCounted(counted);
}

void MainWindowQMLIntegrated::scheduleAppBadgeUpdate()
{
    _libraryCounts.scheduleBadge();
}

bool MainWindowQMLIntegrated::appBadgeUpdatePending() const
{
    // A background read of the reminders also counts as pending, even when the library counts are
    // done.
    return _libraryCounts.pending() || (_reminders && _reminders->readingInBackground());
}

// Today's reminders: the scheduler, its refresh and a click on a popup.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "core/XADebug.h"
#include "ui/XALoadRemindersFromDatabase.h"

namespace {
// The scheduler, made on first need once the QML root exists.
XALoadRemindersFromDatabase *scheduler(MainWindowQMLIntegrated *window, XALoadRemindersFromDatabase *&made,
                                       bool rootExists)
{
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
    if (!scheduler(this, _reminders, _rootItem != nullptr))
        return;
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
    _reminders->registerNotificationsInBackground();
    _reminders->registerDailyBriefing();
}

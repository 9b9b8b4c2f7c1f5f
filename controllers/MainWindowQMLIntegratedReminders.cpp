// Today's reminders: the scheduler, its refresh and a click on a popup.
#include "controllers/MainWindowQMLIntegrated.h"

#include "core/XADebug.h"
#include "ui/XALoadRemindersFromDatabase.h"

void MainWindowQMLIntegrated::reloadReminders()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadReminders()";
    // The scheduler is made on the first call that finds a root item, and its click handler is
    // connected in the same step, so repeated reloads do not stack handlers.
    if (!_reminders) {
        if (!_rootItem)
            return;
        _reminders = new XALoadRemindersFromDatabase(this);
        connect(_reminders, &XALoadRemindersFromDatabase::reminderPopupActivated, this,
                [this](const QString &uid) {
                    goToReviewForTask(uid);
                    bringToFront();
                });
    }
    // Old registrations go first because later calls reuse the same object.
    _reminders->clearAllRegisteredNotifications();
    _reminders->registerNotifications();
    _reminders->registerDailyBriefing();
}

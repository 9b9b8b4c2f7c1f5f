// Imports started from the File menu and the work area's import picker:
// the reminders lists of the calendar folder, the file imports of the
// import manager and Google Tasks.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowHelp.h"
#include "core/SpecialList.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/AppGlobals.h"
#include "core/CalendarItem.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "exchange/XAGoogleTasksImportManager.h"
#include "exchange/XAImportManager.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "platform/XAOSXHelper.h"
#include "platform/XAUpdateManager.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QSqlDatabase>
#include <QTextDocument>
#include <QTimer>

// Builds the manager on first use and connects its signals just that once. A manager given through
// setImportManager() is returned as it is, without these two connections, so its giver has to
// connect it if reload and progress are wanted.
XAImportManager *MainWindowQMLIntegrated::importManager()
{
    if (!_importManager) {
        _importManager = new XAImportManager(this);
        // Records that the window made this manager itself, which lets setImportManager() delete
        // it when another one takes its place.
        _importManagerOwned = true;
        connect(_importManager, &XAImportManager::importCompleted, this, &MainWindowQMLIntegrated::reloadAfterSync);
        connect(_importManager, &XAImportManager::importProgress, this, &MainWindowQMLIntegrated::showImportProgress);
    }
    return _importManager;
}

// The window's progress overlay over long work (the root's functions; the
// signal for other listeners).
void MainWindowQMLIntegrated::showWorkProgress(const QString &text, int done, int total, bool cancellable)
{
    // QML functions called by name take QVariant arguments, hence the wrapping. The direct
    // connection runs the function before this line returns, so the overlay is told at once even
    // while a long import keeps the event loop busy.
    if (_rootItem)
        QMetaObject::invokeMethod(_rootItem, "showWorkProgress", Qt::DirectConnection, Q_ARG(QVariant, text),
                                  Q_ARG(QVariant, done), Q_ARG(QVariant, total), Q_ARG(QVariant, cancellable));
    // Sent even without a root item, so listeners hear of progress when there is no QML. The
    // cancellable flag is not part of the signal.
    emit workProgressChanged(text, done, total);
}

void MainWindowQMLIntegrated::hideWorkProgress()
{
    if (_rootItem)
        QMetaObject::invokeMethod(_rootItem, "hideWorkProgress", Qt::DirectConnection);
    // Empty text with 0 of 0 is how listeners of workProgressChanged learn that the work has
    // ended.
    emit workProgressChanged(QString(), 0, 0);
}

void MainWindowQMLIntegrated::showImportProgress(int done, int total)
{
    // Progress and end share one signal: 3 of 10 shows the overlay, 10 of 10 hides it, and so does
    // 0 of 0 for an import without rows. An import must therefore finish with done equal to total,
    // or the overlay stays.
    if (done < total)
        showWorkProgress(tr("Importing..."), done, total, true);
    else
        hideWorkProgress();
}

void MainWindowQMLIntegrated::cancelWorkProgress()
{
    xaDebug() << "void MainWindowQMLIntegrated::cancelWorkProgress()";
    // The overlay does not say which import it belongs to, so both managers are told. The members
    // are tested directly instead of calling importManager(), which would create a manager only to
    // cancel it.
    if (_importManager)
        _importManager->cancelImport();
    if (_googleTasksImportManager)
        emit _googleTasksImportManager->cancelRequested();
}

// Replaces the manager without taking ownership: the giver keeps it and must keep it alive while
// the window uses it. A manager the window made itself is deleted first, which also ends its
// connections. After a null argument the next importManager() call builds a new own one.
void MainWindowQMLIntegrated::setImportManager(XAImportManager *manager)
{
    if (_importManagerOwned)
        delete _importManager;
    _importManager = manager;
    _importManagerOwned = false;
}

// Copies every reminders list into its own subproject below one new project. It first secures
// calendar access, then asks the user, then reads the lists, and only after that creates anything,
// so each early return leaves the database as it was.
void MainWindowQMLIntegrated::importFromOSXReminders()
{
    xaDebug() << "void MainWindowQMLIntegrated::importFromOSXReminders()";
    AIActionMapWidget *map = actionMapWidget();
    ActionModel *model = _actionDockWidget ? _actionDockWidget->model() : nullptr;
    if (!map || !model)
        return;
    // Calendar access follows the user's setting; off, the store stays null.
    void *store = globalEventStore();
    if (!store) {
        // One try to open access, then the store is read again. Only if it is still null does the
        // user get the hint about the preferences.
        initCalendarAccess();
        store = globalEventStore();
    }
    if (!store) {
        XAQMLHelper helper(nullptr);
        const int result = helper.execDialogForApplication(
            tr("Calendar Integration needed"), tr("Calendar Integration needed"),
            tr("You need to authorize access to OSX Calendar and Reminders first by turning on Calendar Integration "
               "in Preferences > Review > Calendar Access."),
            QString(), QString(), tr("Close"), tr("Go to Preferences"));
        xaDebug() << "DIALOG RETURN VALUE: " << result;
        // Result 1 stands for the second button, "Go to Preferences". The import ends here in
        // either case, so the user starts it again after turning access on.
        if (result == 1)
            showPreferences(QStringLiteral("INTEGRATION"));
        return;
    }
    {
        XAQMLHelper helper(nullptr);
        const int result = helper.execDialogForApplication(
            tr("Import macOS Reminders"), tr("Import macOS Reminders"),
            tr("Click 'Import' to create a new project 'macOS Reminders Import' and copy your macOS Reminders. This "
               "does not make any modifications to macOS Reminders."),
            QString(), QString(), tr("Cancel"), tr("Import"));
        xaDebug() << "DIALOG RETURN VALUE: " << result;
        // Any answer but "Import", closing the dialog included, stops before a project exists.
        if (result != 1)
            return;
    }
    const QList<QStringList> stores = XAOSXHelper::remindersStoreList(store);
    xaDebug() << "STORES: " << stores.size();
    // Tested before the project is added, so that a user without lists gets no empty import
    // project.
    if (stores.isEmpty())
        return;
    const QString topUID = map->addSubprojectForProject(SpecialList::Projects, tr("macOS Reminders Import"));
    if (topUID.isEmpty())
        return;
    // Fetches the connection registered under this name; the transactions below must run on the
    // connection that the model writes through, or they would not cover its rows.
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
    for (const QStringList &list : stores) {
        // Each entry holds the title first and the identifier second. value() gives an empty
        // string for a short entry where at() would fail.
        const QString title = list.value(0);
        const QString identifier = list.value(1);
        xaDebug() << "FOUND STORE: " << title << identifier;
        const QString listUID = map->addSubprojectForProject(topUID, title);
        // A list whose subproject could not be added is passed over and the remaining ones still
        // run. This comes before the reminders are fetched, so there is nothing to delete on this
        // way out.
        if (listUID.isEmpty())
            continue;
        // The reminders belong to this method from here on and are freed by qDeleteAll() below.
        const QList<CalendarItem *> reminders = XAOSXHelper::remindersEventList(identifier, store);
        xaDebug() << "REMINDERS: " << reminders.size();
        {
            // One transaction per list: a list is stored whole or not at all.
            XADBTransaction transaction(db);
            for (CalendarItem *reminder : reminders) {
                QStringList c;
                // Twelve columns, 0 to 11, are read as text, so the fixed positions used below, up
                // to 10, are within the list. A column without a value becomes an empty string.
                for (int i = 0; i < 12; ++i)
                    c << reminder->data(i).toString();
                xaDebug() << "TASK: " << c.at(0) << c.at(1) << c.at(9) << c.at(8) << c.at(10);
                // Notes are plain text; the task's comment is rich text.
                const QString note = c.at(4).isEmpty() ? QString() : XADBHelper::textToHTML(c.at(4));
                const QString uid =
                    model->appendRowToCollection(listUID, c.at(0), c.at(6), QString(), QString(), c.at(9), note, QString());
                // Completion needs the uid of the stored row, so it follows the append and is
                // skipped when that gave none. Only the exact text "1" in column 7 counts as
                // completed; column 8 is handed on with it.
                if (!uid.isEmpty() && c.at(7) == QLatin1String("1"))
                    model->completeItem(uid, c.at(8));
            }
            transaction.commit();
        }
        // After the inner block, so the transaction object is gone before the items are freed and
        // the project's counter is refreshed from the stored rows.
        qDeleteAll(reminders);
        map->updateProjectCounterForUID(listUID);
    }
    // The top project comes last, when all its subprojects are filled; then the window switches to
    // it.
    map->updateProjectCounterForUID(topUID);
    map->selectLibraryTab(1);
    projectSelectionChanged(QStringLiteral("P"), topUID, QString());
}

// Common course of the file imports; start is the manager's method for one format and returns the
// uid of the project it filled, or an empty string. With onlyWhenImported an empty result ends the
// run with the view untouched; without it the view is reloaded and falls back to the inbox.
void MainWindowQMLIntegrated::runFileImport(QString (XAImportManager::*start)(), bool onlyWhenImported)
{
    XAImportManager *manager = importManager();
    ActionModel *model = _actionDockWidget ? _actionDockWidget->model() : nullptr;
    // Set anew for each run, since the manager is reused while the dock's model may have changed.
    // Both must be in place before the start call, which does the import; without a model both are
    // null.
    manager->setActionModel(model);
    // With a cloud controller every imported row also goes to the cloud.
    manager->setSyncDispatcher(model ? model->privateCloudSyncController() : nullptr);
    const QString result = (manager->*start)();
    if (onlyWhenImported) {
        xaDebug() << " IMPORTED TO PROJECT " << result;
        if (result.isEmpty())
            return;
    }
    AIActionMapWidget *map = actionMapWidget();
    if (!map)
        return;
    // Reload first, so the new project is in the tree before its counter is updated and it is
    // selected.
    map->reloadProject(QString());
    map->selectLibraryTab(1);
    map->updateProjectCounterForUID(result);
    // An empty uid falls back to the inbox.
    projectSelectionChanged(QStringLiteral("P"), result, QString());
    // Every import that stored its tasks ends with what it imported and
    // skipped, shown over the new project (a refusal showed its reason).
    if (!result.isEmpty())
        manager->showSummary();
}

void MainWindowQMLIntegrated::importMindMap()
{
    xaDebug() << "void MainWindowQMLIntegrated::importMindMap()";
    runFileImport(&XAImportManager::startMindMapImport, false);
}

void MainWindowQMLIntegrated::importMindManagerMap()
{
    xaDebug() << "void MainWindowQMLIntegrated::importMindManagerMap()";
    runFileImport(&XAImportManager::startMindManagerMapImport, false);
}

void MainWindowQMLIntegrated::importTaskListJSON()
{
    xaDebug() << "void MainWindowQMLIntegrated::importTaskListJSON()";
    runFileImport(&XAImportManager::startMindManagerMapImport, false);
}

void MainWindowQMLIntegrated::importTaskListXML()
{
    xaDebug() << "void MainWindowQMLIntegrated::importTaskListXML()";
    runFileImport(&XAImportManager::startMindManagerMapImport, false);
}

void MainWindowQMLIntegrated::importTaskListCSV()
{
    xaDebug() << "void MainWindowQMLIntegrated::importTaskListCSV()";
    // The CSV import passes true: an empty result, such as after a cancelled choice, leaves the
    // user in the list that was open.
    runFileImport(&XAImportManager::startCSVImport, true);
}

void MainWindowQMLIntegrated::importFromIOSReminders()
{
    xaDebug() << "void MainWindowQMLIntegrated::importFromIOSReminders()";
    // Puts the work off by one turn of the event loop, so the menu or button handler returns
    // first.
    QTimer::singleShot(1, this, &MainWindowQMLIntegrated::_importFromIOSReminders);
}

void MainWindowQMLIntegrated::_importFromIOSReminders()
{
    xaDebug() << "void MainWindowQMLIntegrated::_importFromIOSReminders()";
}

void MainWindowQMLIntegrated::importFromOutlookTasks()
{
    xaDebug() << "void MainWindowQMLIntegrated::importFromOutlookTasks()";
}

void MainWindowQMLIntegrated::importFromGoogleTasks()
{
    xaDebug() << "void MainWindowQMLIntegrated::importFromGoogleTasks()";
    if (!_googleTasksImportManager) {
        // Made once with no parent, so no QObject parent deletes it. The connections sit inside
        // this block because a second connect of the progress signal would report each step twice.
        _googleTasksImportManager = new XAGoogleTasksImportManager(nullptr);
        connect(_googleTasksImportManager, &XAGoogleTasksImportManager::reloadAfterImport, this,
                &MainWindowQMLIntegrated::reloadAfterSync, Qt::UniqueConnection);
        connect(_googleTasksImportManager, &XAGoogleTasksImportManager::importProgress, this,
                &MainWindowQMLIntegrated::showImportProgress);
    }
    AIActionMapWidget *map = actionMapWidget();
    // Refreshed on each start, not only at creation, because the map and the dock's model may
    // differ from those of the last import. Each may be null.
    _googleTasksImportManager->projectListModel = map ? map->projectModel() : nullptr;
    _googleTasksImportManager->actionModel = _actionDockWidget ? _actionDockWidget->model() : nullptr;
    // The cloud controller of the task model shown when the rows are written.
    _googleTasksImportManager->syncDispatcher = [this]() -> XASyncDispatcher * {
        // Looked up when the manager calls the function, not when it is set: login and download
        // take time, and the model shown may change meanwhile. The function uses the window, so it
        // must not be called after the window is gone.
        ActionModel *model = _actionDockWidget ? _actionDockWidget->model() : nullptr;
        return model ? model->privateCloudSyncController() : nullptr;
    };
    _googleTasksImportManager->startLogin(nullptr, false);
}

void MainWindowQMLIntegrated::_importFromGoogleTasks()
{
    xaDebug() << "void MainWindowQMLIntegrated::_importFromGoogleTasks()";
    if (_rootItem)
        QMetaObject::invokeMethod(_rootItem, "loadImportManager");
}

// Wires the map's import, print and help buttons. Call it once for a map: these connects are not
// unique, so a second call would start each command twice per click. _help must be set before.
// Without a map it returns early and the automatic update check is not started either.
void MainWindowQMLIntegrated::createImportPrintHelpConnections()
{
    AIActionMapWidget *map = actionMapWidget();
    if (!map)
        return;
    using M = MainWindowQMLIntegrated;
    using A = AIActionMapWidget;
    connect(map, &A::importFromOSXReminderButtonPressed, this, &M::importFromOSXReminders);
    connect(map, &A::importFromGoogleTasksButtonPressed, this, &M::importFromGoogleTasks);
    connect(map, &A::importMindMapButtonPressed, this, &M::importMindMap);
    connect(map, &A::importMindManagerMapButtonPressed, this, &M::importMindManagerMap);
    connect(map, &A::importTaskListCSVButtonPressed, this, &M::importTaskListCSV);
    connect(map, &A::importTaskListJSONButtonPressed, this, &M::importTaskListJSON);
    connect(map, &A::importTaskListXMLButtonPressed, this, &M::importTaskListXML);
    connect(map, &A::importFromIOSReminderButtonPressed, this, &M::importFromIOSReminders);
    connect(map, &A::importFromOutlookButtonPressed, this, &M::importFromOutlookTasks);
    connect(map, &A::printButtonPressed, this, &M::print);
    // These four go to the help part itself, while the entries above pass through the window's
    // members.
    connect(map, &A::shareButtonPressed, _help, &MainWindowHelp::shareCurrentListOnCloud);
    connect(map, &A::checkForUpdatesButtonPressed, _help, &MainWindowHelp::checkForUpdate);
    connect(map, &A::showOnlineManualButtonPressed, _help, &MainWindowHelp::showOnlineManual);
    connect(map, &A::showOnlineSupportButtonPressed, _help, &MainWindowHelp::showOnlineSupportSystem);
    // With no update server configured this asks nothing.
    _help->updateManager()->autocheckForUpdates();
}

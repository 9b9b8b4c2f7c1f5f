// Imports started from the File menu and the work area's import picker:
// the reminders lists of the calendar folder, the file imports of the
// import manager and Google Tasks; the window's progress overlay.
#include "controllers/mainwindow/MainWindowImports.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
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
#include "models/XALibraryCounts.h"
#include "platform/XAOSXHelper.h"
#include "store/XADBTransaction.h"
#include "store/XAFieldLimits.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QSqlDatabase>
#include <QTimer>

namespace {
// The task model the task list controller shows.
ActionModel *shownModel(MainWindowQMLIntegrated *window)
{
    AIActionDockWidget *dock = window->actionDockWidget();
    return dock ? dock->model() : nullptr;
}
} // namespace

MainWindowImports::MainWindowImports(MainWindowQMLIntegrated *window, std::function<void(const QString &)> showProject)
    : _w(window), _showProject(std::move(showProject))
{
}

MainWindowImports::~MainWindowImports()
{
    // The Google Tasks dialog has no parent; the import manager is a child.
    delete _googleTasksImportManager;
}

XAImportManager *MainWindowImports::importManager()
{
    if (!_importManager) {
        _importManager = new XAImportManager(this);
        _importManagerOwned = true;
        connect(_importManager, &XAImportManager::importCompleted, _w, &MainWindowQMLIntegrated::reloadAfterSync);
        connect(_importManager, &XAImportManager::importProgress, this, &MainWindowImports::showImportProgress);
    }
    return _importManager;
}

// The window's progress overlay over long work (the root's functions; the
// signal for other listeners).
void MainWindowImports::showWorkProgress(const QString &text, int done, int total, bool cancellable)
{
    if (QObject *root = _w->appMainWindow())
        QMetaObject::invokeMethod(root, "showWorkProgress", Qt::DirectConnection, Q_ARG(QVariant, text),
                                  Q_ARG(QVariant, done), Q_ARG(QVariant, total), Q_ARG(QVariant, cancellable));
    emit workProgressChanged(text, done, total);
}

void MainWindowImports::hideWorkProgress()
{
    if (QObject *root = _w->appMainWindow())
        QMetaObject::invokeMethod(root, "hideWorkProgress", Qt::DirectConnection);
    emit workProgressChanged(QString(), 0, 0);
}

void MainWindowImports::showImportProgress(int done, int total)
{
    if (done < total)
        showWorkProgress(MainWindowQMLIntegrated::tr("Importing..."), done, total, true);
    else
        hideWorkProgress();
}

void MainWindowImports::cancelWorkProgress()
{
    xaDebug() << "void MainWindowImports::cancelWorkProgress()";
    if (_importManager)
        _importManager->cancelImport();
    if (_googleTasksImportManager)
        emit _googleTasksImportManager->cancelRequested();
    // Work of the work area under the same overlay (contact cards dropped).
    XAImportManager::cancelRunningImports();
}

void MainWindowImports::setImportManager(XAImportManager *manager)
{
    if (_importManagerOwned)
        delete _importManager;
    _importManager = manager;
    _importManagerOwned = false;
}

void MainWindowImports::importFromOSXReminders()
{
    xaDebug() << "void MainWindowImports::importFromOSXReminders()";
    AIActionMapWidget *map = _w->actionMapWidget();
    ActionModel *model = shownModel(_w);
    if (!map || !model)
        return;
    // Calendar access follows the user's setting; off, the store stays null.
    void *store = globalEventStore();
    if (!store) {
        initCalendarAccess();
        store = globalEventStore();
    }
    if (!store) {
        XAQMLHelper helper(nullptr);
        const QString title = MainWindowQMLIntegrated::tr("Calendar Integration needed");
        const int result = helper.execDialogForApplication(
            title, title,
            MainWindowQMLIntegrated::tr("You need to authorize access to OSX Calendar and Reminders first by turning "
                                        "on Calendar Integration in Preferences > Review > Calendar Access."),
            QString(), QString(), MainWindowQMLIntegrated::tr("Close"),
            MainWindowQMLIntegrated::tr("Go to Preferences"));
        xaDebug() << "DIALOG RETURN VALUE: " << result;
        if (result == 1)
            _w->showPreferences(QStringLiteral("INTEGRATION"));
        return;
    }
    {
        XAQMLHelper helper(nullptr);
        const QString title = MainWindowQMLIntegrated::tr("Import macOS Reminders");
        const int result = helper.execDialogForApplication(
            title, title,
            MainWindowQMLIntegrated::tr("Click 'Import' to create a new project 'macOS Reminders Import' and copy your "
                                        "macOS Reminders. This does not make any modifications to macOS Reminders."),
            QString(), QString(), MainWindowQMLIntegrated::tr("Cancel"), MainWindowQMLIntegrated::tr("Import"));
        xaDebug() << "DIALOG RETURN VALUE: " << result;
        if (result != 1)
            return;
    }
    const QList<QStringList> stores = XAOSXHelper::remindersStoreList(store);
    xaDebug() << "STORES: " << stores.size();
    if (stores.isEmpty())
        return;
    const QString topUID =
        map->addSubprojectForProject(SpecialList::Projects, MainWindowQMLIntegrated::tr("macOS Reminders Import"));
    if (topUID.isEmpty())
        return;
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
    for (const QStringList &list : stores) {
        const QString title = list.value(0);
        const QString identifier = list.value(1);
        xaDebug() << "FOUND STORE: " << title << identifier;
        const QString listUID = map->addSubprojectForProject(topUID, title);
        if (listUID.isEmpty())
            continue;
        const QList<CalendarItem *> reminders = XAOSXHelper::remindersEventList(identifier, store);
        xaDebug() << "REMINDERS: " << reminders.size();
        {
            // One transaction per list: a list is stored whole or not at all.
            XADBTransaction transaction(db);
            for (CalendarItem *reminder : reminders) {
                QStringList c;
                for (int i = 0; i < 12; ++i)
                    c << reminder->data(i).toString();
                xaDebug() << "TASK: " << c.at(0) << c.at(1) << c.at(9) << c.at(8) << c.at(10);
                // Notes are plain text; the task's comment is rich text.
                // Name, note and link as their columns take them.
                const QString note = c.at(4).isEmpty() ? QString() : XAFieldLimits::noteFromPlainText(c.at(4));
                QString name = c.at(0);
                QString link = c.at(6);
                XAFieldLimits::clip(XAFieldLimits::Name, &name);
                XAFieldLimits::clip(XAFieldLimits::Link, &link);
                const QString uid =
                    model->appendRowToCollection(listUID, name, link, QString(), QString(), c.at(9), note, QString());
                if (!uid.isEmpty() && c.at(7) == QLatin1String("1"))
                    model->completeItem(uid, c.at(8));
            }
            transaction.commit();
        }
        qDeleteAll(reminders);
        map->updateProjectCounterForUID(listUID);
    }
    map->updateProjectCounterForUID(topUID);
    map->selectLibraryTab(1);
    _showProject(topUID);
}

void MainWindowImports::runFileImport(QString (XAImportManager::*start)(), bool onlyWhenImported)
{
    XAImportManager *manager = importManager();
    ActionModel *model = shownModel(_w);
    manager->setActionModel(model);
    // With a cloud controller every imported row also goes to the cloud.
    manager->setSyncDispatcher(model ? model->privateCloudSyncController() : nullptr);
    const QString result = (manager->*start)();
    // Ended by the close of the program (the import was cancelled): the
    // window is not touched any more.
    if (_w->isClosing())
        return;
    if (onlyWhenImported) {
        xaDebug() << " IMPORTED TO PROJECT " << result;
        if (result.isEmpty())
            return;
    }
    if (!_w->actionMapWidget())
        return;
    showImportedProject(result);
    // Every import that stored its tasks ends with what it imported and
    // skipped, shown over the new project (a refusal showed its reason).
    if (!result.isEmpty())
        manager->showSummary();
}

void MainWindowImports::showImportedProject(const QString &projectUID)
{
    AIActionMapWidget *map = _w->actionMapWidget();
    if (!map)
        return;
    // The library is rebuilt without its counts, which a worker reads in
    // one pass and fills in (a project's count scans its tasks, and the
    // import may just have made hundreds of thousands); until its count
    // comes, the imported project's list of a large library is read on a
    // worker too.
    auto *counts = new XALibraryCounts(this);
    XALibraryCounts::setDeferred(true);
    map->reloadProject(QString());
    XALibraryCounts::setDeferred(false);
    map->selectLibraryTab(1);
    connect(counts, &XALibraryCounts::applied, counts, &QObject::deleteLater);
    counts->readAndApply({map->focusModel(), map->projectModel()},
                         map->projectModel() ? map->projectModel()->authenticationLevel() : 0);
    // An empty uid falls back to the inbox.
    _showProject(projectUID);
}

void MainWindowImports::importMindMap()
{
    xaDebug() << "void MainWindowImports::importMindMap()";
    runFileImport(&XAImportManager::startMindMapImport, false);
}

void MainWindowImports::importMindManagerMap()
{
    xaDebug() << "void MainWindowImports::importMindManagerMap()";
    runFileImport(&XAImportManager::startMindManagerMapImport, false);
}

void MainWindowImports::importTaskListJSON()
{
    xaDebug() << "void MainWindowImports::importTaskListJSON()";
    runFileImport(&XAImportManager::startMindManagerMapImport, false);
}

void MainWindowImports::importTaskListXML()
{
    xaDebug() << "void MainWindowImports::importTaskListXML()";
    runFileImport(&XAImportManager::startMindManagerMapImport, false);
}

void MainWindowImports::importTaskListCSV()
{
    xaDebug() << "void MainWindowImports::importTaskListCSV()";
    runFileImport(&XAImportManager::startCSVImport, true);
}

void MainWindowImports::importFromIOSReminders()
{
    xaDebug() << "void MainWindowImports::importFromIOSReminders()";
    QTimer::singleShot(1, this, &MainWindowImports::runImportFromIOSReminders);
}

void MainWindowImports::runImportFromIOSReminders()
{
    xaDebug() << "void MainWindowImports::runImportFromIOSReminders()";
}

void MainWindowImports::importFromOutlookTasks()
{
    xaDebug() << "void MainWindowImports::importFromOutlookTasks()";
}

void MainWindowImports::importFromGoogleTasks()
{
    xaDebug() << "void MainWindowImports::importFromGoogleTasks()";
    if (!_googleTasksImportManager) {
        _googleTasksImportManager = new XAGoogleTasksImportManager(nullptr);
        connect(_googleTasksImportManager, &XAGoogleTasksImportManager::reloadAfterImport, _w,
                &MainWindowQMLIntegrated::reloadAfterSync, Qt::UniqueConnection);
        connect(_googleTasksImportManager, &XAGoogleTasksImportManager::importProgress, this,
                &MainWindowImports::showImportProgress);
        // "Open Preferences" of the not-set-up notice: the page with the client's fields.
        connect(_googleTasksImportManager, &XAGoogleTasksImportManager::preferencesRequested, _w,
                [this](const QString &section) { _w->showPreferences(section); });
        // The imported lists are shown, as after the file imports.
        connect(_googleTasksImportManager, &XAGoogleTasksImportManager::rootImported, this,
                &MainWindowImports::showImportedProject);
    }
    AIActionMapWidget *map = _w->actionMapWidget();
    _googleTasksImportManager->projectListModel = map ? map->projectModel() : nullptr;
    _googleTasksImportManager->actionModel = shownModel(_w);
    // The cloud controller of the task model shown when the rows are written.
    _googleTasksImportManager->syncDispatcher = [this]() -> XASyncDispatcher * {
        ActionModel *model = shownModel(_w);
        return model ? model->privateCloudSyncController() : nullptr;
    };
    _googleTasksImportManager->startLogin(nullptr, false);
}

void MainWindowImports::runImportFromGoogleTasks()
{
    xaDebug() << "void MainWindowImports::runImportFromGoogleTasks()";
    if (QObject *root = _w->appMainWindow())
        QMetaObject::invokeMethod(root, "loadImportManager");
}

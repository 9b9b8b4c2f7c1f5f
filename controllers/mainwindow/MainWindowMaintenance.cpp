// Database maintenance from the storage page of the preferences: clean-up,
// reset, another database file, and the screenshot tour.
#include "controllers/mainwindow/MainWindowMaintenance.h"
#include "controllers/mainwindow/MainWindowImports.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/SpecialList.h"
#include "store/XADBShutdown.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/AppGlobals.h"
#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "models/TemplateModel.h"
#include "preferences/PreferencesHandler.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "store/XADBIntegrityCheck.h"
#include "sync/SyncServer.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent>
#include <functional>
#include <QTimer>

namespace {
// Length of one pause in waitForProcessing(), kept for the whole process and changed through
// setTourPauseSeconds().
int &tourPauseSeconds()
{
    static int seconds = 1;
    return seconds;
}

// One flag for both clean-up and reset. The window goes on handling events while either of them
// runs, so a second request can arrive in the middle; it is dropped, not queued. Whoever sets the
// flag must clear it after the work.
bool &maintenanceRunning()
{
    static bool running = false;
    return running;
}

// Runs work on a connection of its own to the file MASTER has open, on a
// worker thread; the window keeps turning until it has ended. A database
// that is no file (memory) is worked on MASTER itself.
void runOnWorkerConnection(const std::function<void(QSqlDatabase)> &work)
{
    QSqlDatabase master = QSqlDatabase::database(QStringLiteral("MASTER"), true);
    const QString file = master.databaseName();
    // A memory database belongs to the connection that opened it, so a second connection by the
    // same name would find an empty one. In this case the work runs on the calling thread and the
    // window stands still until it returns.
    if (master.driverName() != QLatin1String("QSQLITE") || file.isEmpty() || file == QLatin1String(":memory:")
        || file.startsWith(QLatin1String("file::memory:"))) {
        work(master);
        return;
    }
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    // Connected before the future is set, so that the end of even very short work cannot be
    // missed.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    // Only the file name and the work cross to the worker: a QSqlDatabase may be used only in the
    // thread that created it, so the connection is made, used and removed in here.
    watcher.setFuture(QtConcurrent::run([file, work]() {
        // Gives each run its own connection name (MAINTENANCE0, MAINTENANCE1 and so on). Adding a
        // connection under a name already in use would replace the existing one.
        static QAtomicInt counter;
        const QString name = QStringLiteral("MAINTENANCE%1").arg(counter.fetchAndAddRelaxed(1));
        // The close of the program waits for this connection.
        XADBShutdown::Worker worker;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            // Waits while the window's connection writes, rather than failing.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
            if (db.open()) {
                DBHandler::prepareSQLiteConnection(db);
                work(db);
                db.close();
            } else {
                xaDebug() << "maintenance: no connection of its own";
            }
        }
        // Must stay outside the block above: the connection may be removed only when no
        // QSqlDatabase object refers to it any more, and db ends with that block. For the same
        // reason the work must not keep a copy of the handle it is given.
        QSqlDatabase::removeDatabase(name);
    }));
    // A nested event loop: the caller is held here while the window still paints and takes input.
    // Code after the call can therefore rely on the work having ended, but not on the window's
    // state being the same as before it.
    if (!watcher.isFinished())
        loop.exec();
}
} // namespace

MainWindowMaintenance::MainWindowMaintenance(MainWindowQMLIntegrated *window)
    : QObject(window), _w(window)
{
}

void MainWindowMaintenance::setTourPauseSeconds(int seconds)
{
    // Negative values count as 0, with which waitForProcessing() handles events without sleeping.
    tourPauseSeconds() = qMax(0, seconds);
}

// Shared end of clean-up and reset. The work was done on another connection, so the work area is
// first told to take up the database afresh, then the Inbox is selected, and last the counters of
// the three fixed lists are read from the new contents. Without a work area only the selection is
// made.
void MainWindowMaintenance::showInboxAfterMaintenance()
{
    AIActionMapWidget *map = _w->actionMapWidget();
    if (map)
        map->dbConnectionDidChange();
    _w->projectSelectionChanged(QStringLiteral("P"), SpecialList::Inbox, QString());
    if (map) {
        map->updateProjectCounterForUID(SpecialList::Inbox);
        map->updateProjectCounterForUID(SpecialList::Completed);
        map->updateProjectCounterForUID(SpecialList::Trash);
    }
}

void MainWindowMaintenance::cleanUpDatabaseRequested()
{
    xaDebug() << "void MainWindowMaintenance::cleanUpDatabaseRequested()";
    if (maintenanceRunning())
        return;
    maintenanceRunning() = true;
    // Written before the worker starts, so the clean-up sees the edits and they are not written
    // into the database in the middle of it.
    _w->savePendingEdits();
    _w->imports()->showWorkProgress(MainWindowQMLIntegrated::tr("Cleaning up the database..."));
    runOnWorkerConnection([](QSqlDatabase db) {
        // Created inside the work, so the handler lives on the thread that uses it and on the
        // connection passed in.
        DBHandler handler(nullptr);
        handler.cleanUpDatabase(db);
    });
    _w->imports()->hideWorkProgress();
    maintenanceRunning() = false;
    showInboxAfterMaintenance();
}

void MainWindowMaintenance::resetAllTablesRequested()
{
    xaDebug() << "void MainWindowMaintenance::resetAllTablesRequested()";
    if (maintenanceRunning())
        return;
    maintenanceRunning() = true;
    _w->imports()->showWorkProgress(MainWindowQMLIntegrated::tr("Resetting the database..."));
    runOnWorkerConnection([](QSqlDatabase db) {
        DBHandler handler(nullptr);
        handler.resetAllTables(db);
    });
    _w->imports()->hideWorkProgress();
    maintenanceRunning() = false;
    // The recorded undo steps describe rows from before the reset. The Edit menu is updated at the
    // end so that it follows the emptied undo list.
    _w->clearUndo();
    showInboxAfterMaintenance();
    _w->updateMenuEdit();
}

void MainWindowMaintenance::hidePreferencesRequested()
{
    xaDebug() << "void MainWindowMaintenance::hidePreferencesRequested()";
    if (AIActionMapWidget *map = _w->actionMapWidget())
        map->hidePreferences();
}

void MainWindowMaintenance::flushPendingEditsBeforeSwitch()
{
    // Note windows write their text on closing; the in-window editor and the
    // work area's cached edit are written now, all to the file still open.
    const QStringList uids = _w->openCommentInspectorUIDs();
    for (const QString &uid : uids)
        _w->closeCommentInspector(uid);
    _w->savePendingEdits();
}

// Moves the window from the open database to the one now selected in the preferences. The order
// matters: edits are flushed while the old file is open, then MASTER is closed and opened anew,
// and only after that do the work area, the lists and the sync objects get the new connection. If
// opening fails, the previous file is taken up again and the program quits.
void MainWindowMaintenance::databasePreferencesChanged()
{
    xaDebug() << "void MainWindowMaintenance::databasePreferencesChanged()";
    flushPendingEditsBeforeSwitch();
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"), false);
    xaDebug() << "MASTER valid before the switch:" << db.isValid();
    // Read before the close, because after the switch MASTER no longer tells which file was left.
    const QString previousFile = db.databaseName();
    const int previousType = XADBHelper::getDefaultConnectionDBType();
    // The file being left keeps every change in itself, not in its log.
    XADBShutdown::closeMaster();
    db.close();
    DBHandler handler(nullptr);
    bool opened = handler.createAndOpenMasterDBConnection();
    xaDebug() << (opened ? "DB connection created." : "db connection failed.");
    if (!opened) {
        // The user chose Quit in the database dialog: everything goes on in
        // the previous file until the program has closed.
        if (previousType == 0 && !previousFile.isEmpty()) {
            // Opening takes no file argument, so the selection has to point back to the previous
            // file before the second attempt.
            XADBHelper::writeDatabaseSelection(previousFile);
            opened = handler.createAndOpenMasterDBConnection();
        }
        xaDebug() << "previous database reopened:" << opened << previousFile;
        // Queued for a later turn of the event loop, so the rest of this method still runs first.
        // With the previous file open again the window is fully reconnected before it quits; with
        // no database at all the method stops here and only the quit remains.
        QTimer::singleShot(0, _w, &MainWindowQMLIntegrated::quit);
        if (!opened)
            return;
    }
    // Fetched again by name, since the handle from above was taken before the switch.
    db = QSqlDatabase::database(QStringLiteral("MASTER"), true);
    xaDebug() << "MASTER valid after the switch:" << db.isValid();
    // Undo steps belong to the file just left and must not be applied to the new one.
    _w->clearUndo();
    AIActionMapWidget *map = _w->actionMapWidget();
    if (map)
        map->changeDB(db);
    _w->reloadAfterSync();
    if (map && _w->actionDockWidget() && _w->actionDockWidget()->model())
        map->setModel(_w->actionDockWidget()->model(), false);
    // The sync objects hold a connection of their own choosing until told otherwise, so each one
    // that exists is given the new MASTER.
    if (_w->syncServer())
        _w->syncServer()->setDatabase(db);
    if (_w->privateCloudSyncController())
        _w->privateCloudSyncController()->setDatabase(db);
    _w->updateMenuEdit();
    // A large file's pages are checked now that its lists are shown.
    XADBIntegrityCheck::instance()->runDeferredCheck();
}

// Lets the window catch up between the tour's steps. Each cycle sleeps on the window's own thread
// and then handles what has queued up, so nothing moves during the sleep itself. With the default
// pause, 3 cycles take at least 3 seconds; with a pause of 0 they are just 4 rounds of event
// handling.
void MainWindowMaintenance::waitForProcessing(int cycles)
{
    QCoreApplication::processEvents();
    for (int i = 0; i < cycles; ++i) {
        if (tourPauseSeconds() > 0)
            QThread::sleep(static_cast<unsigned long>(tourPauseSeconds()));
        QCoreApplication::processEvents();
    }
}

void MainWindowMaintenance::saveScreenshot(const QString &filename, const QString &path)
{
    // Waits on its own account, in addition to what the caller has waited, so the grab shows the
    // settled window. A window that is not a Qt Quick one, or a file that cannot be opened, leaves
    // out this picture and the tour goes on.
    waitForProcessing(3);
    auto *window = qobject_cast<QQuickWindow *>(_w->appMainWindow());
    if (!window)
        return;
    const QImage image = window->grabWindow();
    QFile file(path + QLatin1Char('/') + filename + QStringLiteral(".png"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    image.save(&file, "PNG");
}

QString MainWindowMaintenance::tourFolderPath(const QString &documents, const QDateTime &start,
                                                const QString &language)
{
    // The time is written with dashes because a colon is not allowed in Windows file names. An
    // empty language gives a name ending in "_screens_en".
    return documents + QStringLiteral("/tour_") + start.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
        + QStringLiteral("_screens_") + (language.isEmpty() ? QStringLiteral("en") : language);
}

// Drives the real window through its views and saves a picture of each. It works in the open
// database and with the stored settings: the theme, the project from a template and the added
// tasks remain afterwards. The numbers in the picture names are labels, not the order in which
// they are taken.
void MainWindowMaintenance::runTourRequested()
{
    xaDebug() << "void MainWindowMaintenance::runTourRequested()";
    AIActionMapWidget *map = _w->actionMapWidget();
    if (!map || !_w->actionDockWidget())
        return;
    {
        PreferencesHandler prefs(nullptr);
        prefs.applyTheme(QStringLiteral("ImageCompact"), false);
        // the style picker marks it as the preset in use
        prefs.setStringForSettings(QStringLiteral("displayUIThemeIntegratedSelection"), QStringLiteral("ImageCompact"));
    }
    QSettings().setValue(QStringLiteral("defaultThemeAppliedForVersion"), 5);
    QString language = globalActiveLocale();
    const QString folder =
        tourFolderPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       XAClock::now().toLocalTime(), language);
    QDir().mkpath(folder);
    // A fixed size gives the pictures the same dimensions, 1440 by 900 before any screen scaling.
    if (auto *window = qobject_cast<QWindow *>(_w->appMainWindow()))
        window->setGeometry(200, 200, 1440, 900);
    const auto goTo = [this](const QString &uid) { _w->goToUID(uid, QString(), false); };
    map->viewAsList(-1);
    map->selectLibraryTab(0);
    map->setProjectDockVisible(true);
    map->hideTaskInspector();
    waitForProcessing(3);
    map->addProjectFromTemplate();
    saveScreenshot(QStringLiteral("05_ProjectFromTemplate"), folder);
    map->hideProjectFromTemplatePicker();
    {
        TemplateModel templates;
        // The name comes from the model's first row, so the import asks for a template that is
        // listed.
        const QString name =
            templates.data(templates.index(0, 4, QModelIndex()), 261).toString();
        map->importProjectFromIncludedTemplateRequested(name);
    }
    waitForProcessing(3);
    QString uidA;
    QString uidB;
    if (ProjectListModel *projects = map->projectModel()) {
        // Remembered as uids, not as indexes, because they are used again after several changes of
        // view. Row 0 is passed over. Without a project model both stay empty.
        uidA = projects->data(projects->index(1, 0, QModelIndex()), 265).toString();
        uidB = projects->data(projects->index(2, 0, QModelIndex()), 265).toString();
    }
    map->selectLibraryTab(1);
    goTo(uidB);
    map->viewAsList(-1);
    waitForProcessing(3);
    if (ActionModel *model = _w->actionDockWidget()->model())
        map->selectIndex(model->index(1, 0, QModelIndex()));
    map->hideTaskInspector();
    waitForProcessing(3);
    saveScreenshot(QStringLiteral("01_TaskTree"), folder);
    map->showTaskInspector();
    waitForProcessing(3);
    saveScreenshot(QStringLiteral("06_TaskInspector"), folder);
    map->setProjectDockVisible(false);
    map->hideTaskInspector();
    goTo(uidA);
    map->viewAsKanban(-1);
    waitForProcessing(3);
    saveScreenshot(QStringLiteral("03_KanbanView"), folder);
    goTo(uidB);
    map->viewAsMindMap(1.0);
    waitForProcessing(3);
    saveScreenshot(QStringLiteral("04_MapView"), folder);
    map->selectLibraryTab(0);
    // Today has to be the current list before the tasks are added below, as they are added to the
    // list in view.
    goTo(SpecialList::Today);
    map->setProjectDockVisible(false);
    map->setPickerbarExpanded(false);
    map->showTaskInspector();
    const QStringList titles = {MainWindowQMLIntegrated::tr("Pick up Beamer"), MainWindowQMLIntegrated::tr("Meeting with Anna Berger"), MainWindowQMLIntegrated::tr("Prepare Tax Review")};
    QStringList added;
    for (const QString &title : titles) {
        const QString uid = _w->actionDockWidget()->addNewItem(0, 0, false, QString(), true);
        ActionModel *model = _w->actionDockWidget()->model();
        if (uid.isEmpty() || !model)
            continue;
        const QModelIndex index = model->indexForUID(uid, QString());
        // The title goes to column 0 of the task's own row, under the same parent, whichever
        // column the lookup returned.
        if (index.isValid())
            model->setData(model->index(index.row(), 0, index.parent()), title, Qt::EditRole);
        added << uid;
    }
    waitForProcessing(2);
    // The second of the added tasks is selected, which needs at least two; with fewer the
    // selection stays as it is.
    if (added.size() > 1)
        map->selectItemByUID(added.at(1), false);
    saveScreenshot(QStringLiteral("08_NextSteps"), folder);
    map->setPickerbarExpanded(true);
    waitForProcessing(2);
    saveScreenshot(QStringLiteral("08_NextSteps_Calendar"), folder);
    // The rows are found again by uid: the list may have been reloaded since.
    for (int i = 0; i < qMin(2, added.size()); ++i) {
        // Looked up in each pass, since completing the first task can move the second. With three
        // tasks added, two are completed and the third stays open; with one added, only that one
        // is completed.
        ActionModel *model = _w->actionDockWidget()->model();
        const QModelIndex index = model ? model->indexForUID(added.at(i), QString()) : QModelIndex();
        if (index.isValid())
            map->completeItemAtIndex(index, false);
    }
    map->setProjectDockVisible(true);
    map->selectLibraryTab(0);
    _w->goToProjectDashboard();
    map->hideTaskInspector();
    map->applyColumnStyleWithScaling(3, true);
    waitForProcessing(2);
    saveScreenshot(QStringLiteral("09_DashboardView"), folder);
    map->revealFolder(folder);
}

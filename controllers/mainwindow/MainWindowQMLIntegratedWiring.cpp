// The connections between the controllers, made once while the main window
// is built. Every connection names its signal and slot as member pointers,
// so a signature that drifts fails the build instead of connecting nothing.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowMaintenance.h"
#include "controllers/mainwindow/MainWindowHelp.h"
#include "controllers/mainwindow/MainWindowImports.h"
#include "controllers/mainwindow/MainWindowPrinting.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/mainwindow/MainWindowSettings.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"

#include "core/AppGlobals.h"
#include "controllers/tasklist/AIActionDockContextMenuProxy.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/tasklist/AIProjectDockContextMenuProxy.h"
#include "core/UndoRedoObject.h"
#include "core/XADebug.h"
#include "models/ProjectListModel.h"
#include "platform/XAUpdateManager.h"
#include "preferences/PreferencesHandler.h"
#include "store/XADBIntegrityCheck.h"
#include "store/XADBWriteGuard.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QClipboard>
#include <QGuiApplication>

// Group 1: the preferences handler.
void MainWindowQMLIntegrated::connectPreferencesHandler()
{
    PreferencesHandler *prefs = preferencesHandler();
    if (!prefs)
        return;
    using P = PreferencesHandler;
    using M = MainWindowQMLIntegrated;
    using S = MainWindowSettings;
    connect(prefs, &P::reviewSettingsChanged, _settings, &S::reviewSettingsChanged);
    connect(prefs, &P::calSidebarSettingsChanged, _settings, &S::calSidebarSettingsChanged);
    connect(prefs, &P::iconSettingsChanged, _desktop.get(), &MainWindowDesktop::updateAppBadge);
    connect(prefs, &P::notificationSettingsChanged, this, &M::reloadReminders);
    connect(prefs, &P::quickAddSettingsChanged, _desktop.get(), &MainWindowDesktop::setGlobalHotkey);
    connect(prefs, &P::networkSettingsChanged, this, &M::reloadNetworkSettings);
    connect(prefs, &P::displaySettingsChanged, _settings, &S::displaySettingsChanged);
    connect(prefs, &P::taskListSettingsChanged, _settings, &S::taskListPreferencesChanged);
    connect(prefs, &P::inspectorSettingsChanged, _settings, &S::inspectorSettingsChanged);
    connect(prefs, &P::databasePreferencesChanged, _maintenance, &MainWindowMaintenance::databasePreferencesChanged);
    connect(prefs, &P::cleanUpDatabaseRequested, _maintenance, &MainWindowMaintenance::cleanUpDatabaseRequested);
    connect(prefs, &P::resetAllTablesRequested, _maintenance, &MainWindowMaintenance::resetAllTablesRequested);
    connect(prefs, &P::runTourRequested, _maintenance, &MainWindowMaintenance::runTourRequested);
    connect(prefs, &P::hidePreferencesRequested, _maintenance, &MainWindowMaintenance::hidePreferencesRequested);
    connect(prefs, &P::reloadPrivateSyncConnectionRequested, this, &M::reloadPrivateSyncConnectionRequested);
    connect(prefs, &P::resetSyncWithPartnerRequested, this, &M::resetSyncWithPartnerRequested);
    connect(prefs, &P::wifiSettingsChanged, this, &M::reloadWiFiSettings);
    connect(prefs, &P::printCurrentList, _printing.get(), &MainWindowPrinting::printCurrentList);
}

// Group 2: the cloud sync controller.
void MainWindowQMLIntegrated::connectPrivateCloudSyncController()
{
    using C = XAPrivateCloudSyncController;
    using M = MainWindowQMLIntegrated;
    connect(_privateCloudSyncController, &C::reloadAfterSyncCompleted, this, &M::reloadAfterSync);
    connect(_privateCloudSyncController, &C::reloadAfterSyncCompleted, this, [this]() { changePropagatorForProjects(); });
    connect(_privateCloudSyncController, &C::cloudSyncStarted, this, &M::privatecloudSyncStarted);
    connect(_privateCloudSyncController, &C::cloudSyncCompleted, this, [this]() { privatecloudSyncCompleted(0); });
    connect(_privateCloudSyncController, &C::cloudSyncFailed, this, &M::privatecloudSyncCompleted);
    connect(_privateCloudSyncController, &C::cloudSyncConnectionStatusChanged, this,
            &M::privateCloudSyncConnectionChanged);
}

// Groups 8 to 14. Rows whose receiving slot belongs to the menus, the view
// options and the windows of later work are connected by that work.
void MainWindowQMLIntegrated::createUIConnections()
{
    xaDebug() << "void MainWindowQMLIntegrated::createUIConnections()";
    using M = MainWindowQMLIntegrated;
    using D = AIActionDockWidget;
    using W = AIActionMapWidget;
    using V = MainWindowViewOptions;
    AIActionDockWidget *dock = _actionDockWidget;
    AIActionMapWidget *map = actionMapWidget();

    // 8. The controller itself.
    connect(this, &M::requestUpdateAppBadgeOnUIThread, this, &M::scheduleAppBadgeUpdate);

    // 9. The task list.
    connect(dock, &D::itemSelectionChanged, this,
            qOverload<const QModelIndex &, bool, bool>(&M::itemSelectionChanged));
    connect(dock, &D::undoableActionTriggered, this, &M::gotNewUndoObject);
    connect(dock, &D::resetAllTablesRequested, this, &M::resetAllTablesRequested);
    connect(dock, &D::reloadPrivateSyncConnectionRequested, this, &M::reloadPrivateSyncConnectionRequested);

    // 10. The task context menu.
    if (AIActionDockContextMenuProxy *proxy = dock->contextMenuProxy()) {
        using T = AIActionDockContextMenuProxy;
        connect(proxy, &T::addAttachmentToSelection, map, &W::addAttachmentToSelection);
        connect(proxy, &T::saveAttachmentsForSelectionRequested, map, &W::saveAttachmentsForSelection);
        connect(proxy, &T::newItemAsAction, this, [this]() { addNewItemAsAction(); });
        connect(proxy, &T::newItemAsInformation, this, [this]() { addNewItemAsInformation(); });
        connect(proxy, &T::newItemAsDecision, this, [this]() { addNewItemAsDecision(); });
        connect(proxy, &T::goToProjectRequested, this, &M::goToProjectKeepingTask);
        connect(proxy, &T::convertItemToProjectRequested, this, [this](QString uid) { convertItemToProject(uid); });
    }

    // 11. The library context menu.
    if (AIProjectDockContextMenuProxy *proxy = dock->libraryContextMenuProxy()) {
        using L = AIProjectDockContextMenuProxy;
        connect(proxy, &L::projectStatusChanged, this, qOverload<const QString &>(&M::projectDataChanged));
        // A project's run status, flag and status decide where the library
        // lists it (hidden run states, the quick access lists, the order):
        // the projects and the focus list are read again.
        connect(proxy, &L::projectStatusChanged, map, [map]() { map->reloadProject(QString()); });
        connect(proxy, &L::reloadAfterImportRequested, this, &M::reloadAfterSync);
        connect(proxy, &L::editCurrentItem, map, &W::editCurrentProject);
        connect(proxy, &L::addProject, map, [map]() { map->addProject(); });
        connect(proxy, &L::addProjectFromTemplate, map, &W::addProjectFromTemplate);
        connect(proxy, &L::exportSelectedProject, map, &W::exportSelectedProject);
        connect(proxy, &L::addContext, map, [map]() { map->addContext(); });
        connect(proxy, &L::emptyTrash, dock, &D::emptyTrash);
        connect(proxy, &L::moveAllCompletedToTrash, dock, &D::moveAllCompletedToTrash);
        connect(proxy, &L::delSelectedItem, map, &W::deleteSelectedItemFromLibrary);
        connect(proxy, &L::showInspector, _viewOptions, &V::showCollectionDetailsEditor);
        connect(proxy, &L::shareOnCloud, _help, &MainWindowHelp::shareCurrentListOnCloud);
    }

    // 12. The task list again.
    // The View and Share menu entries that apply to the shown list.
    connect(dock, &D::filterCompletedMenuStatusChanged, _viewOptions, &V::filterCompletedRefresh);
    connect(dock, &D::filterTaskStructureMenuStatusChanged, _viewOptions, &V::filterTaskStructureRefresh);
    connect(dock, &D::filterInPlaceSubfoldersMenuStatusChanged, _viewOptions, &V::filterInPlaceSubfoldersRefresh);
    connect(dock, &D::filterShareMenuStatusChanged, _viewOptions, &V::filterShareRefresh);
    connect(dock, &D::rescheduleDisplayBarTypeChanged, this, &M::updateMenuView);
    connect(dock, &D::itemCountInListChanged, this, &M::itemCountInCurrentListChanged);
    connect(dock, &D::itemCountForContextUIDChanged, this, &M::itemCountForContextUIDChanged);
    connect(dock, &D::itemDateChanged, this, &M::scheduleAppBadgeUpdate);
    connect(dock, &D::itemListNeedsReload, this, &M::reloadCurrentProjectSelection);
    connect(dock, &D::actionModelInvalidated, this, [this]() { changePropagatorForProjects(); });
    // The work area's toggles: the window inverts the filter and its menu mark.
    connect(dock, &D::toggleCompletedTriggered, _viewOptions, &V::viewToggleCompletedButtonTriggered);
    connect(dock, &D::toggleTaskStructureTriggered, _viewOptions, &V::viewToggleTaskStructureButtonTriggered);

    // The Share commands of the backstage and the task panel: the same
    // slots as the menu entries.
    connect(map, &W::exportAsReportButtonPressed, dock, &D::exportWithManager);
    connect(map, &W::exportAsImageButtonPressed, dock, [dock]() { dock->exportCurrentListAsImage(); });
    connect(map, &W::exportAsCSVButtonPressed, dock, [dock]() { dock->exportCurrentListAsCSV(); });
    connect(map, &W::exportAsXMLButtonPressed, dock, [dock]() { dock->exportCurrentListAsXML(); });
    connect(map, &W::exportAsJSONButtonPressed, dock, [dock]() { dock->exportCurrentListAsJSON(); });
    // The list mailed from the work area comes as the task list's
    // shareTriggered (one mail a press).
    connect(dock, &D::shareTriggered, dock, [dock]() { dock->sendCurrentListByEmail(); });
    // A picker over the work area (the style picker) closes the input pickers.
    connect(dock, &D::closeInputPickerRequested, _desktop.get(), &MainWindowDesktop::closeInputPicker);
    connect(map, &W::sendCurrentTaskByMailButtonPressed, dock, [dock]() { dock->sendCurrentTaskByEmail(); });

    // 13. The map view.
    connect(map, &W::selectionChanged, this, [this](QModelIndex index) { itemSelectionChanged(index); });
    // The text commands follow the start and the end of an inline edit.
    connect(map, &W::editingChanged, this, &M::updateMenuEdit);
    connect(map, &W::addAttachmentToItemRequested, map, &W::addAttachmentToItem);
    connect(map, &W::itemCountInListChanged, this, &M::itemCountInCurrentListChanged);
    connect(map, &W::itemListNeedsReload, this, &M::reloadCurrentProjectSelection);
    connect(map, &W::undoableActionTriggered, this, &M::gotNewUndoObject);
    connect(map, &W::projectInvalidated, this, &M::projectWithUIDInvalidated);
    connect(map, &W::contextInvalidated, this, &M::contextWithUIDInvalidated);
    connect(map, &W::itemDateChanged, this, &M::scheduleAppBadgeUpdate);
    connect(map, &W::itemTitleChanged, this, &M::scheduleAppBadgeUpdate);
    connect(map, &W::itemCountForContextUIDChanged, this, &M::itemCountForContextUIDChanged);
    connect(map, &W::contextModelInvalidated, this, &M::reloadContexts);
    connect(map, &W::closeActionBarPickerRequested, this, &M::mapRequestsClosePicker);
    connect(map, &W::goToProjectRequested, this, &M::goToProjectKeepingTask);
    connect(map, &W::goToContextRequested, this, &M::goToContext);
    connect(map, &W::goToReviewNextStepsForDateRequested, this, &M::goToReviewNextStepsForDate);
    connect(map, &W::projectSelectionChanged, this,
            qOverload<const QString &, const QString &>(&M::projectSelectionChanged));
    connect(map, &W::reloadAfterImportRequested, this, &M::reloadAfterSync);
    connect(map, &W::taskSortOrderChanged, _settings, &MainWindowSettings::setItemSorting);
    connect(map, &W::requestShowPreferences, this, &M::showPreferences);
    connect(map, &W::automateMoveAllCompletedToTrash, dock, &D::moveAllCompletedToTrash);
    connect(map, &W::automateEmptyTrash, dock, &D::emptyTrash);
    connect(map, &W::appWindowClosing, this, &M::closingWindow);
    connect(map, &W::reloadAfterImportRequested, this, [this]() { changePropagatorForProjects(); });
    connect(map, &W::taskListSettingsChanged, _settings, &MainWindowSettings::taskListSettingsChanged);
    connect(map, &W::itemNeedsReload, this, &M::changePropagatorForTasks);
    connect(map, &W::toggleProjectDashboardRequested, _viewOptions, &V::toggleProjectDashboard);
    // The library button of the scope bar and the ribbon's command menu.
    connect(map, &W::toggleViewLibrary, _viewOptions, &V::toggleProjectDock);
    // The library's "Edit" of a project or context opens its settings.
    connect(map, &W::showLibraryInspectorRequested, _viewOptions, &V::showCollectionDetailsEditor);

    // 14. The clipboard.
    QClipboard *clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, &M::updateMenuEdit);
    connect(clipboard, &QClipboard::selectionChanged, this, &M::updateMenuEdit);

    // 15. The database: once MASTER was reopened after a disk error, the
    // library, the task list and My Day read their rows anew.
    connect(XADBWriteGuard::instance(), &XADBWriteGuard::masterReopened, this, &M::reloadAfterSync);
    // A damaged file was replaced by a copy of a backup or the recovered
    // rows: that file is the chosen one now and opens as after a change of
    // the database settings.
    connect(XADBIntegrityCheck::instance(), &XADBIntegrityCheck::replacementReady, this,
            &M::databasePreferencesChanged);

    createTaskPanelConnections();
    createMenuPickerConnections();
}

// The work area's import, print, share and help buttons reach the wings
// that do the work; the automatic update check.
void MainWindowQMLIntegrated::createImportPrintHelpConnections()
{
    AIActionMapWidget *map = actionMapWidget();
    if (!map)
        return;
    using I = MainWindowImports;
    using A = AIActionMapWidget;
    MainWindowImports *imports = _imports.get();
    connect(map, &A::importFromOSXReminderButtonPressed, imports, &I::importFromOSXReminders);
    connect(map, &A::importFromGoogleTasksButtonPressed, imports, &I::importFromGoogleTasks);
    connect(map, &A::importMindMapButtonPressed, imports, &I::importMindMap);
    connect(map, &A::importMindManagerMapButtonPressed, imports, &I::importMindManagerMap);
    connect(map, &A::importTaskListCSVButtonPressed, imports, &I::importTaskListCSV);
    connect(map, &A::importTaskListJSONButtonPressed, imports, &I::importTaskListJSON);
    connect(map, &A::importTaskListXMLButtonPressed, imports, &I::importTaskListXML);
    connect(map, &A::importFromIOSReminderButtonPressed, imports, &I::importFromIOSReminders);
    connect(map, &A::importFromOutlookButtonPressed, imports, &I::importFromOutlookTasks);
    connect(map, &A::printButtonPressed, _printing.get(), &MainWindowPrinting::print);
    connect(map, &A::shareButtonPressed, _help, &MainWindowHelp::shareCurrentListOnCloud);
    connect(map, &A::checkForUpdatesButtonPressed, _help, &MainWindowHelp::checkForUpdate);
    connect(map, &A::showOnlineManualButtonPressed, _help, &MainWindowHelp::showOnlineManual);
    connect(map, &A::showOnlineSupportButtonPressed, _help, &MainWindowHelp::showOnlineSupportSystem);
    // With no update server configured this asks nothing.
    _help->updateManager()->autocheckForUpdates();
}

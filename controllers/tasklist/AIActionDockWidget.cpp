/*
 * Sets up the task list controller and joins it to the work area, the task panel and the two
 * context menu proxies. Commands arrive as signals from the work area or the task menu and end in
 * this object's slots, some of which only emit a signal of its own for listeners further out.
 * Context menus take the opposite path: the work area asks this object, its menu builder, which
 * hands the request to the matching proxy. An empty model stands in until a list is loaded. The
 * sync controller is attached separately and can be exchanged or removed at any time.
 */
#include "controllers/tasklist/AIActionDockWidget.h"

#include "controllers/tasklist/AIActionDockContextMenuProxy.h"
#include "controllers/tasklist/AIProjectDockContextMenuProxy.h"
#include "controllers/taskpanel/TaskPanelController.h"
#include "core/HistoryObject.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"

// With a parent, the work area becomes the parent's child and can outlive this object; without one
// it belongs to this object. The objects are created first, then introduced to each other, and
// only then connected.
AIActionDockWidget::AIActionDockWidget(QSqlDatabase db, QObject *parent)
    : QObject(parent)
    , _db(db)
{
    // The work area belongs to the window controller that owns this one.
    _mapWidget = new AIActionMapWidget(parent ? parent : this);
    // The task panel beside the work area; it lives as long as the work area.
    _taskPanel = new TaskPanelController(_mapWidget);
    _mapWidget->setTaskPanel(_taskPanel);
    _contextMenuProxy = new AIActionDockContextMenuProxy(this);
    // The proxy and the work area each get a pointer to the other, so both must exist by this
    // point.
    _contextMenuProxy->setMapWidget(_mapWidget);
    _libraryContextMenuProxy = new AIProjectDockContextMenuProxy(this);
    _mapWidget->setContextMenuProxy(_contextMenuProxy);
    _mapWidget->setLibraryContextMenuProxy(_libraryContextMenuProxy);
    // From here on the work area can call the three menu functions at the end of this file; the
    // destructor takes this registration back.
    _mapWidget->setMenuBuilder(this);
    // The task menu's choices on the selection of the shown list.
    using P = AIActionDockContextMenuProxy;
    connect(_contextMenuProxy, &P::editSelectedItemRequested, this, &AIActionDockWidget::edit);
    connect(_contextMenuProxy, &P::updateItemDisplay, this, &AIActionDockWidget::update);
    connect(_contextMenuProxy, &P::delSelectedItemRequested, this, &AIActionDockWidget::delSelectedItem);
    // The date-time from the "Set Next Review" submenu arrives here. An invalid one is a valid
    // request: it clears the review date.
    connect(_contextMenuProxy, &P::setReviewDateForSelectionRequested, this,
            &AIActionDockWidget::setReviewDateForSelection);
    connect(_contextMenuProxy, &P::setDurationForSelectionRequested, this,
            &AIActionDockWidget::updateDurationForSelection);
    connect(_contextMenuProxy, &P::setProgressForSelectionRequested, this,
            &AIActionDockWidget::updateProgressForSelection);
    // This request goes straight to the work area, as it changes nothing in the list.
    connect(_contextMenuProxy, &P::showTaskInspectorRequested, _mapWidget, &AIActionMapWidget::showTaskInspector);

    // An empty first model: the first list is loaded once the window is up.
    ListQuery listQuery;
    listQuery.completedFlag = 0;
    listQuery.structureFlag = 1;
    listQuery.reviewScope = 0;
    listQuery.minDuration = 0;
    listQuery.maxDuration = 0;
    listQuery.showRecentlyCompleted = false;
    // Creating a model here is what lets model() return something before the first list is loaded.
    _model = new ActionModel(_db, listQuery);
    // Parenting ties the model's lifetime to this controller; the member itself is a QPointer and
    // owns nothing.
    _model->setParent(this);

    AIActionMapWidget *map = _mapWidget;
    connect(map, &AIActionMapWidget::addAndEditButtonPressed, this, &AIActionDockWidget::addAndEdit);
    // Default arguments do not apply through a member function pointer, so the lambda passes
    // autoEditInInspector itself.
    connect(map, &AIActionMapWidget::addPlainButtonPressed, this, [this]() { addPlain(true); });
    connect(map, &AIActionMapWidget::addTopLevelButtonPressed, this, &AIActionDockWidget::addTopLevelAndEdit);
    connect(map, &AIActionMapWidget::addSubtaskButtonPressed, this, &AIActionDockWidget::addSubtaskOfCurrentTask);
    connect(map, &AIActionMapWidget::quickAddButtonPressed, this, &AIActionDockWidget::eventForwarderQuickAddTriggered);
    connect(map, &AIActionMapWidget::deleteButtonPressed, this, &AIActionDockWidget::delSelectedItem);
    connect(map, &AIActionMapWidget::showCompletedToggleButtonPressed, this, &AIActionDockWidget::toggleViewCompleted);
    connect(map, &AIActionMapWidget::resetAllTablesRequested, this,
            &AIActionDockWidget::defaultResetAllTablesRequested);
    connect(map, &AIActionMapWidget::reloadPrivateSyncConnectionRequested, this,
            &AIActionDockWidget::defaultReloadPrivateSyncConnectionRequested);
    connect(map, &AIActionMapWidget::showPrivateSyncSettingsRequested, this,
            &AIActionDockWidget::defaultShowPrivateSyncSettingsRequested);
    // The automation's trash commands are connected by the main window (once).
    connect(map, &AIActionMapWidget::newItemDropped, this, &AIActionDockWidget::addNewDropItem);
    // The second argument asks for the list to be reloaded, so that it follows the new level.
    connect(map, &AIActionMapWidget::authenticationLevelChanged, this,
            [this](int level) { setAuthenticationLevel(level, true); });
    connect(map, &AIActionMapWidget::reloadByDateBarSelection, this, [this]() { updateDateSegment(0); });
    connect(map, &AIActionMapWidget::reloadByDurationBarSelection, this, [this]() { updateDurationSegment(0); });
    // The search field and the scope bar ask for a reload: the field's text
    // is the search of the new list.
    connect(map, &AIActionMapWidget::requestReload, this, [this]() {
        // The text must be copied before the reload starts, because the new list is searched with
        // _searchText and not with the field.
        _searchText = _mapWidget->searchText();
        // The arguments ask for the dynamic filter to be rebuilt and for the old position not to
        // be kept, since the rows may be quite different.
        reloadWithFilterApplied(true, false);
    });
    connect(map, &AIActionMapWidget::reloadPrevFromHistory, this, &AIActionDockWidget::reloadPrevFromHistory);
    connect(map, &AIActionMapWidget::reloadNextFromHistory, this, &AIActionDockWidget::reloadNextFromHistory);
    // The list mailed from the work area (backstage, ribbon, task panel):
    // shareTriggered, which the main window sends on to the mail.
    connect(map, &AIActionMapWidget::sendListByMailButtonPressed, this, &AIActionDockWidget::eventForwarderShareTriggered);
    // The style picker opens over the work area: the input pickers close.
    connect(map, &AIActionMapWidget::uistylePickerRequested, this, &AIActionDockWidget::closeInputPicker);
}

// Clearing the menu builder keeps a surviving work area from asking a destroyed object for a menu.
AIActionDockWidget::~AIActionDockWidget()
{
    // The work area may outlive this controller (it belongs to the window).
    if (_mapWidget)
        _mapWidget->setMenuBuilder(nullptr);
    // Both lists hold plain owning pointers. An entry may be in only one of them at a time, or it
    // would be deleted twice here.
    qDeleteAll(projectUIDHistory);
    qDeleteAll(projectUIDForwardHistory);
}

// A reload puts another model in place, so ask again after one instead of keeping the pointer.
ActionModel *AIActionDockWidget::model() const
{
    return _model;
}

void AIActionDockWidget::defaultResetAllTablesRequested()
{
    emit resetAllTablesRequested();
}

// Passes the merge type on unchanged; the decision about the reconnection is left to whoever
// listens to the signal.
void AIActionDockWidget::defaultReloadPrivateSyncConnectionRequested(int mergeType)
{
    emit reloadPrivateSyncConnectionRequested(mergeType);
}

void AIActionDockWidget::defaultShowPrivateSyncSettingsRequested()
{
    emit showPrivateSyncSettingsRequested();
}

// Exchanges the sync controller, or detaches it when given null. The old one is disconnected
// before the new one is connected, so calling this twice with the same controller does not deliver
// its signals twice.
void AIActionDockWidget::setPrivateCloudSyncController(XAPrivateCloudSyncController *controller)
{
    AIActionMapWidget *map = _mapWidget;
    // This drops all connections from the old controller to the work area, whoever made them. If
    // that controller is already destroyed, the QPointer is null and Qt has removed its
    // connections itself.
    if (_privateCloudSyncController)
        disconnect(_privateCloudSyncController, nullptr, map, nullptr);
    _privateCloudSyncController = controller;
    // Only the model present now is told; this call does not reach models created later.
    if (_model)
        _model->setPrivateCloudSyncController(controller);
    map->setPrivateCloudSyncController(controller);
    // By now the model and the work area have both been given the null, so detaching is complete.
    if (!controller)
        return;
    using C = XAPrivateCloudSyncController;
    // Each of these connections has the work area as receiver. One added here with another
    // receiver would survive the disconnect above and keep reporting from the old controller.
    connect(controller, &C::cloudSyncStarted, map, &AIActionMapWidget::privateCloudSyncStarted);
    connect(controller, &C::cloudSyncCompleted, map, &AIActionMapWidget::privateCloudSyncCompleted);
    connect(controller, &C::cloudSyncConnectionStatusChanged, map, &AIActionMapWidget::reloadCloudSyncStatus);
    connect(controller, &C::cloudSyncStatusUpdate, map, &AIActionMapWidget::privateCloudSyncStatusUpdated);
    connect(controller, &C::cloudSyncUpdateCheckStarted, map, &AIActionMapWidget::privateCloudSyncUpdateCheckStarted);
    connect(controller, &C::cloudSyncUpdateCheckCompleted, map,
            &AIActionMapWidget::privateCloudSyncUpdateCheckCompleted);
    connect(controller, &C::cloudSyncUpdateListStarted, map, &AIActionMapWidget::privateCloudSyncUpdateListStarted);
    connect(controller, &C::cloudSyncUpdateListCompleted, map,
            &AIActionMapWidget::privateCloudSyncUpdateListCompleted);
    connect(controller, &C::cloudSyncUpdateBaseTokenValid, map,
            &AIActionMapWidget::privateCloudSyncUpdateBaseTokenValid);
}

// The selection goes along with the index because the menu's commands act on the selected tasks.
// Without a proxy the result is null, so callers must allow for no menu.
QMenu *AIActionDockWidget::buildTaskContextMenu(const QModelIndex &index, QItemSelectionModel *selection)
{
    return _contextMenuProxy ? _contextMenuProxy->createContextMenuForIndex(index, selection) : nullptr;
}

// Call this before buildLibraryContextMenu: that call passes only a uid, so the proxy has to know
// the model and the current list already.
void AIActionDockWidget::prepareLibraryContextMenu(ProjectListModel *model, const QString &currentUID)
{
    if (!_libraryContextMenuProxy)
        return;
    _libraryContextMenuProxy->setModel(model);
    _libraryContextMenuProxy->setCurrentUID(currentUID);
}

// Relies on the model and current uid last given to prepareLibraryContextMenu, and returns null
// without a proxy.
QMenu *AIActionDockWidget::buildLibraryContextMenu(const QString &uid)
{
    return _libraryContextMenuProxy ? _libraryContextMenuProxy->createContextMenuForUID(uid) : nullptr;
}

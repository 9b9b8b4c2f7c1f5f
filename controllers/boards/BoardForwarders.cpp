// The work area's board functions under their own names: each forwards to
// the board views' controllers (the work area does not include them; this
// file is their side of the hook).
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/boards/BoardController.h"
#include "controllers/boards/DashboardController.h"
#include "controllers/boards/KanbanController.h"

// The controllers are made on the first call, and const functions may be that first call, hence
// the const_cast. The work area becomes the parent of the new object and deletes it.
BoardController *AIActionMapWidget::boards() const
{
    // _boards is still unset while the constructor runs, so code called from that constructor must
    // not call boards(): it would start making another controller.
    if (!_boards)
        _boards = new BoardController(const_cast<AIActionMapWidget *>(this));
    return _boards;
}

// Goes through boards(), so asking for the object is enough to create it.
QObject *AIActionMapWidget::boardsObject() const
{
    return boards();
}

namespace {
// Takes a const map so that the const functions below can use it too, yet returns a controller
// that can be changed. As it calls boards(), a mere query may create the controllers.
DashboardController *dashboardOf(const AIActionMapWidget *map)
{
    return map->boards()->dashboard();
}
} // namespace

bool AIActionMapWidget::parkBoardFrame(QQuickItem *frame)
{
    return dashboardOf(this)->parkPanel(frame);
}

// --- The dashboard's and matrix's items, which the scene frees at its reset -------------

QList<QPointer<QQuickItem>> &AIActionMapWidget::dashboardPanelFrames() const
{
    // The list is handed out by reference, even from this const function: what a caller removes or
    // clears is changed in the controller's list itself.
    return dashboardOf(this)->panelFrames();
}

QList<QPointer<QQuickItem>> &AIActionMapWidget::dashboardCharts() const
{
    // Also the controller's own list, with the same effect for a caller that changes it.
    return dashboardOf(this)->charts();
}

// --- Dashboard tile list and settings panel --------------------------------------------

QStringList AIActionMapWidget::defaultDashboardTiles()
{
    // Calls a static function, so the default list can be had without creating any controller.
    return DashboardController::defaultDashboardTiles();
}

QStringList AIActionMapWidget::dashboardTiles() const
{
    // Asks the DashboardController. BoardController has a dashboardTiles() of its own, which
    // returns the list last given to setSettingsPanel(), so the two can differ until that is
    // called again.
    return dashboardOf(this)->dashboardTiles();
}

void AIActionMapWidget::loadDashboardSettings()
{
    dashboardOf(this)->loadDashboardSettings();
}

void AIActionMapWidget::saveDashboardSettings()
{
    dashboardOf(this)->saveDashboardSettings();
}

bool AIActionMapWidget::dashboardContainsProject(QString uid) const
{
    return dashboardOf(this)->dashboardContainsProject(uid);
}

void AIActionMapWidget::removeProjectFromDashboard(QString uid)
{
    dashboardOf(this)->removeProjectFromDashboard(uid);
}

void AIActionMapWidget::moveDashboardProjectUp(QString uid)
{
    dashboardOf(this)->moveDashboardProjectUp(uid);
}

void AIActionMapWidget::moveDashboardProjectDown(QString uid)
{
    dashboardOf(this)->moveDashboardProjectDown(uid);
}

void AIActionMapWidget::addProjectToDashboard(QString uid, int index)
{
    dashboardOf(this)->addProjectToDashboard(uid, index);
}

void AIActionMapWidget::setProjectDashboard(QString uid, bool show)
{
    dashboardOf(this)->setProjectDashboard(uid, show);
}

void AIActionMapWidget::loadProjectDashboardMenuFromSettings()
{
    dashboardOf(this)->loadProjectDashboardMenuFromSettings();
}

// Unlike its neighbours this does not reach the controller: it only emits a signal, so nothing
// changes here unless something is connected to it.
void AIActionMapWidget::toggleProjectDashboard(int order)
{
    // The main window adds or takes the tile.
    emit toggleProjectDashboardRequested(order);
}

void AIActionMapWidget::setDashboardPreviewItems(int items)
{
    dashboardOf(this)->setDashboardPreviewItems(items);
}

// Handled by the work area itself through its pickers; the dashboard's controller is not told.
void AIActionMapWidget::dashboardSettingsInpectorDidHide()
{
    closeAllPickers(nullptr, false);
}

// --- Dashboard panels ------------------------------------------------------------------

void AIActionMapWidget::setupFlickableForDashboard()
{
    dashboardOf(this)->setupFlickableForDashboard();
}

void AIActionMapWidget::reloadDashboard()
{
    dashboardOf(this)->reloadDashboard();
}

// The returned item may be deleted by a later reset of the scene, so a caller that keeps it should
// hold it in a QPointer, as the lists of frames do.
QQuickItem *AIActionMapWidget::addDashboardPanel(QString paneluid, int top)
{
    return dashboardOf(this)->addDashboardPanel(paneluid, top);
}

void AIActionMapWidget::adjustDashboardPanelSize(int lineHeight)
{
    dashboardOf(this)->adjustDashboardPanelSize(lineHeight);
}

// Names the panel by its uid, while _dashboardShowOptionsForPanel() below takes none.
void AIActionMapWidget::dashboardShowOptionsForPanel(QString uid)
{
    dashboardOf(this)->dashboardShowOptionsForPanel(uid);
}

int AIActionMapWidget::_topBarCollapsibleAdjust() const
{
    return dashboardOf(this)->topBarCollapsibleAdjust();
}

// Has no uid to pass on, so the controller must already know which panel is meant when this is
// called.
void AIActionMapWidget::_dashboardShowOptionsForPanel()
{
    dashboardOf(this)->showPendingPanelOptions();
}

// The action comes first and the panel second, both as strings: swapped arguments would still
// compile.
void AIActionMapWidget::dashboardShowOptionsForPanelPickerSelectionChanged(QString action, QString panelUID)
{
    dashboardOf(this)->dashboardShowOptionsForPanelPickerSelectionChanged(action, panelUID);
}

void AIActionMapWidget::selectPanel(QString paneluid, int loadflag)
{
    dashboardOf(this)->selectPanel(paneluid, loadflag);
}

QQuickItem *AIActionMapWidget::currentPanel() const
{
    return dashboardOf(this)->currentPanel();
}

QString AIActionMapWidget::currentPanelUID() const
{
    return dashboardOf(this)->currentPanelUID();
}

int AIActionMapWidget::currentPanelLoadFlag() const
{
    return dashboardOf(this)->currentPanelLoadFlag();
}

// The time is an argument and the function called is static, so the plan is worked out for the
// moment the caller gives and needs no controller.
AIActionMapWidget::StatisticsPlan AIActionMapWidget::statisticsPlan(const QString &uid, const QDateTime &now)
{
    return DashboardController::statisticsPlan(uid, now);
}

// --- The urgency/importance matrix -----------------------------------------------------

void AIActionMapWidget::reloadEisenhowerMatrix(bool restore)
{
    // The matrix is built anew either way.
    Q_UNUSED(restore)
    dashboardOf(this)->reloadEisenhowerMatrix();
}

// The load flag goes with the panel here, whereas addDashboardPanel() is given only a uid and a
// position.
QQuickItem *AIActionMapWidget::addMatrixPanel(QString paneluid, int loadflag, int top)
{
    return dashboardOf(this)->addMatrixPanel(paneluid, loadflag, top);
}

// Static in the controller as well, so although this is a member, the label depends on the flag
// and not on this work area's controllers.
QString AIActionMapWidget::labelForModelLoadFlag(int loadflag) const
{
    return DashboardController::labelForModelLoadFlag(loadflag);
}

void AIActionMapWidget::adjustMatrixPanelSize(int width, int height)
{
    dashboardOf(this)->adjustMatrixPanelSize(width, height);
}

// --- Kanban lanes ------------------------------------------------------------------------

namespace {
// The counterpart of dashboardOf() for the lanes, with the same effect: the first call creates the
// controllers.
KanbanController *kanbanOf(const AIActionMapWidget *map)
{
    return map->boards()->kanban();
}
} // namespace

void AIActionMapWidget::loadKanbanSwimLanes()
{
    kanbanOf(this)->loadKanbanSwimLanes();
}

QQuickItem *AIActionMapWidget::addKanbanSwimLane(QString swimLaneUID, int left)
{
    return kanbanOf(this)->addKanbanSwimLane(swimLaneUID, left);
}

void AIActionMapWidget::updateKanbanSwimLaneNavigation()
{
    kanbanOf(this)->updateKanbanSwimLaneNavigation();
}

// Returns the lane's QML item, not its BoardFrame; BoardFrame::of() leads from the one to the
// other.
QQuickItem *AIActionMapWidget::kanbanSwimLaneForSwimLaneUID(QString swimLaneUID) const
{
    return kanbanOf(this)->kanbanSwimLaneForSwimLaneUID(swimLaneUID);
}

QQuickItem *AIActionMapWidget::kanbanSwimLaneAtPos(int x, int y) const
{
    return kanbanOf(this)->kanbanSwimLaneAtPos(x, y);
}

QPoint AIActionMapWidget::kanbanSwimLaneBottomCenterPos(QString swimLaneUID) const
{
    return kanbanOf(this)->kanbanSwimLaneBottomCenterPos(swimLaneUID);
}

int AIActionMapWidget::colorIdForSwimLane(QString swimLaneUID, QString projectUID) const
{
    // Every lane of a project has its own colour; the project is not needed.
    Q_UNUSED(projectUID)
    return kanbanOf(this)->colorIdForSwimLane(swimLaneUID);
}

// Works on the board's lanes as a whole, so it takes no uid. Each call needs
// kanbanSwimLanesUnlockInteractive() after it, or the lanes stay locked.
void AIActionMapWidget::kanbanSwimLanesLockInteractive()
{
    kanbanOf(this)->kanbanSwimLanesLockInteractive();
}

void AIActionMapWidget::kanbanSwimLanesUnlockInteractive()
{
    kanbanOf(this)->kanbanSwimLanesUnlockInteractive();
}

// All four arguments are passed on, the project included, since a lane that does not exist yet
// cannot be found by a uid.
void AIActionMapWidget::createKanbanSwimLane(QString swimLaneTitle, QString projectUID, QQuickItem *addItem,
                                             bool autoEdit)
{
    kanbanOf(this)->createKanbanSwimLane(swimLaneTitle, projectUID, addItem, autoEdit);
}

void AIActionMapWidget::moveKanbanSwimLaneLeft(QString swimLaneUID)
{
    kanbanOf(this)->moveKanbanSwimLaneLeft(swimLaneUID);
}

void AIActionMapWidget::moveKanbanSwimLaneRight(QString swimLaneUID)
{
    kanbanOf(this)->moveKanbanSwimLaneRight(swimLaneUID);
}

// The lane's uid alone is enough here, while removeKanbanSwimLane() also hands on the project.
void AIActionMapWidget::renameKanbanSwimLane(QString swimLaneUID, QString swimLaneTitle)
{
    kanbanOf(this)->renameKanbanSwimLane(swimLaneUID, swimLaneTitle);
}

void AIActionMapWidget::editKanbanSwimLaneLabel(QString swimLaneUID, QString projectUID)
{
    // The lane's uid names it on the board on screen.
    Q_UNUSED(projectUID)
    kanbanOf(this)->editKanbanSwimLaneLabel(swimLaneUID);
}

// Takes no uid, so it can only act on a lane the controller already holds, as after
// editKanbanSwimLaneLabel().
void AIActionMapWidget::_editKanbanSwimLaneLabel()
{
    kanbanOf(this)->editPendingSwimLaneLabel();
}

void AIActionMapWidget::removeKanbanSwimLane(QString swimLaneUID, QString projectUID)
{
    kanbanOf(this)->removeKanbanSwimLane(swimLaneUID, projectUID);
}

// The lane and project are not passed again here; the controller must hold them from before.
// Calling this on its own names no lane.
void AIActionMapWidget::_removeKanbanSwimLane()
{
    kanbanOf(this)->removePendingSwimLane();
}

void AIActionMapWidget::kanbanCompleteTasksInSwimLane(QString swimLaneUID)
{
    kanbanOf(this)->kanbanCompleteTasksInSwimLane(swimLaneUID);
}

// The same split as for removing a lane: the function above is given the uid, and this one relies
// on what the controller holds.
void AIActionMapWidget::_kanbanCompleteTasksInSwimLane()
{
    kanbanOf(this)->completeTasksInPendingSwimLane();
}

void AIActionMapWidget::kanbanShowOptionsForSwimLane(QString uid)
{
    kanbanOf(this)->kanbanShowOptionsForSwimLane(uid);
}

// Relies on the controller for the lane too, as _dashboardShowOptionsForPanel() does for the
// panel.
void AIActionMapWidget::_kanbanShowOptionsForSwimLane()
{
    kanbanOf(this)->showPendingSwimLaneOptions();
}

void AIActionMapWidget::kanbanShowOptionsForSwimLanePickerSelectionChanged(QString action, QString swimlaneUID)
{
    kanbanOf(this)->kanbanShowOptionsForSwimLanePickerSelectionChanged(action, swimlaneUID);
}

// A colour is chosen by its index and so has its own function; the other choices of the lane's
// options arrive as an action string in the function above.
void AIActionMapWidget::kanbanShowOptionsForSwimLanePickerColorSelectionChanged(int index, QString swimlaneUID)
{
    kanbanOf(this)->kanbanShowOptionsForSwimLanePickerColorSelectionChanged(index, swimlaneUID);
}

// The item and the edit flag are passed on unchanged; this function neither keeps nor frees the
// item.
void AIActionMapWidget::addTaskInSwimLane(QString swimLaneUID, QString projectUID, QString title, QQuickItem *item,
                                          bool autoStartEdit)
{
    kanbanOf(this)->addTaskInSwimLane(swimLaneUID, projectUID, title, item, autoStartEdit);
}

// Both strings go to the controller as they are, the selector first and the filter second.
void AIActionMapWidget::resetKanbanModelForSelector(QString selector, QString filter)
{
    kanbanOf(this)->resetKanbanModelForSelector(selector, filter);
}

void AIActionMapWidget::moveAIItemToKanbanSwimLane(QString taskuid, QString moveToSwimLaneUID,
                                                   QString moveFromSwimLaneUID)
{
    // The task's own lane is read where needed.
    Q_UNUSED(moveFromSwimLaneUID)
    kanbanOf(this)->moveAIItemToKanbanSwimLane(taskuid, moveToSwimLaneUID);
}

void AIActionMapWidget::kanbanSwimLaneAssignmentChanged(QString uid)
{
    // The whole board is built again.
    Q_UNUSED(uid)
    kanbanOf(this)->kanbanSwimLaneAssignmentChanged();
}

/*
 * Runs the lane side of the kanban board: it makes lane frames, finds them again by uid or
 * position, and carries out what the user does to a lane. The frames sit in the build's
 * laneFrames() list with the backlog first and the add-list column last, and several methods count
 * on those two ends. Commands check write access before they write to the model, then reload the
 * board or patch the frames in place. Some commands only store their arguments in a member and do
 * the work from a 1 ms timer, after the caller has returned.
 */
#include "controllers/boards/KanbanController.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/boards/BoardController.h"
#include "controllers/boards/BoardFrame.h"
#include "controllers/boards/KanbanBoardBuild.h"
#include "controllers/boards/KanbanCards.h"
#include "controllers/boards/KanbanDrops.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaSelection.h"
#include "core/SpecialList.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"
#include "models/ProjectListModel.h"
#include "store/XADBTransaction.h"
#include "store/XATaskState.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/XATaskNode.h"

namespace {
const QString kBacklog = SpecialList::SwimLaneBacklog;
const QString kAddList = SpecialList::AddList;

// The false argument keeps Qt from opening the connection here, so MASTER has to be open already
// when a transaction starts on it.
QSqlDatabase master()
{
    return QSqlDatabase::database(QStringLiteral("MASTER"), false);
}

// Returns the dialog's answer code. removePendingSwimLane() reads 1 as the ok button and 2 as the
// help button, and takes other values as a cancel. The dialog has no parent, so it is released
// here.
int ask(const QString &title, const QString &informative, const QString &help, const QString &cancel,
        const QString &ok)
{
    auto *dialog = new XAQMLHelper(nullptr);
    const int answer = dialog->execDialogForApplication(title, title, informative, QString(), help, cancel, ok);
    dialog->deleteLater();
    return answer;
}

// The project a lane belongs to; the backlog and the add-list lane have no
// row and stand for the project shown.
QString laneProject(ActionModel *model, const QString &lane, const QString &shown)
{
    if (lane.isEmpty() || lane == kBacklog || lane == kAddList)
        return shown;
    // A lane without a matching project row gives an invalid value, and the shown project then
    // stands in for it.
    const QVariant stored = model->getValueFromSQL(
        QStringLiteral("select ASSOC_TARGET from aikanbanstreams where uid=? and ASSOC_TYPE='P'"), {lane});
    return stored.isValid() ? stored.toString() : shown;
}

// Tasks in the trash are no cards of a lane: a lane command leaves them as they are.
bool inTrash(ActionModel *model, const QString &uid)
{
    return model->getValueFromSQL(QStringLiteral("select uid from aiitems where uid=? and ") + XATaskState::inTrash(), {uid})
        .isValid();
}

// Lanes and tasks belong to a project or to the Inbox. The board of a
// context or of a special list has no project of its own: a lane made there
// could hold no card, a task would belong to no project and show in no list.
bool holdsLanes(ActionModel *model, const QString &project)
{
    // The Inbox is accepted before the prefix tests, so they cannot rule it out.
    if (project == SpecialList::Inbox)
        return true;
    if (project.isEmpty() || project.startsWith(SpecialList::GlobalPrefix)
        || project.startsWith(SpecialList::InternalPrefix))
        return false;
    return model->getValueFromSQL(QStringLiteral("select uid from aiprojects where uid=?"), {project}).isValid();
}

// Only a notice: the answer is dropped, and callers stop their command after it.
void tellOpenSubtasks()
{
    ask(QObject::tr("Open subtasks found"),
        QObject::tr("There are still open subtasks for one of the tasks you want to complete.<br><br>"
                    "Complete open subtasks first."),
        QString(), QObject::tr("Cancel"), QString());
}
} // namespace

// Members are initialised in the order the header declares them, so _build is set before the cards
// and drops helpers are made. The helpers receive this controller while it is still being
// constructed; their constructors can store the pointer but must not count on all of its members
// being set.
KanbanController::KanbanController(AIActionMapWidget *workArea, BoardController *boards)
    : QObject(boards), w(workArea), _boards(boards), _build(new KanbanBoardBuild(workArea, this)),
      _cards(new KanbanCards(workArea, this)), _drops(new KanbanDrops(workArea, this))
{
}

// An item without a BoardFrame gives an empty uid, so an empty result means "not a lane" to the
// callers.
QString KanbanController::laneUID(const QQuickItem *frame)
{
    BoardFrame *lane = BoardFrame::of(frame);
    return lane ? lane->uid() : QString();
}

// --- Lanes of the board --------------------------------------------------------------------

void KanbanController::loadKanbanSwimLanes()
{
    // Cleared before the model check, so that a board without a model does not keep the lanes of
    // the list shown before.
    _build->laneUIDs().clear();
    _build->laneLooks().clear();
    if (!w->model())
        return;
    // The lanes with their names and colours, in one statement.
    for (const ActionModel::SwimLaneLook &lane : w->model()->getSwimLanesForProjectUID(w->currentModelUID())) {
        _build->laneUIDs() << lane.uid;
        _build->laneLooks().insert(lane.uid, lane);
    }
    // The add-list column gets a look but is not added to laneUIDs(), which holds just what the
    // model returned. Its colour id 9 is the one colorIdForSwimLane() falls back to without a
    // model.
    _build->laneLooks().insert(kAddList, {kAddList, w->model()->getSwimLaneNameForSwimLaneUID(kAddList, true), 9});
}

// Makes one lane frame at the given x and fills it with its cards. The frame is not entered in
// laneFrames(): the caller does that, because the position in that list matters. Returns null when
// the QML item could not be made or was destroyed on the way.
QQuickItem *KanbanController::addKanbanSwimLane(const QString &swimLaneUID, int left)
{
    // The lane's values, which its QML binds to, in a context of the lane's own.
    const double p = pixelScaleFactor();
    auto *context = new QQmlContext(w->scene()->nodeContext());
    auto *lane = new BoardFrame(context);
    lane->setIdentity(swimLaneUID, ActionModel::LoadBySwimLane, p);
    const auto look = _build->laneLooks().constFind(swimLaneUID);
    // The looks loaded with the board save a query for each lane. A lane created since then is not
    // among them, so its colour and name are read from the model.
    if (look != _build->laneLooks().constEnd()) {
        lane->setColorId(look->colorId);
        lane->setLabels(look->name, look->name);
    } else {
        lane->setColorId(colorIdForSwimLane(swimLaneUID));
        if (w->model()) {
            const QString name = w->model()->getSwimLaneNameForSwimLaneUID(swimLaneUID, true);
            lane->setLabels(name, name);
        }
    }
    // Has to be set before the item is incubated, because the bindings of the lane's QML read
    // boardFrame while the item is created.
    context->setContextProperty(QStringLiteral("boardFrame"), lane);
    QPointer<QQuickItem> frame =
        _boards->incubateItem(QStringLiteral("lane"), context, QStringLiteral("ERROR CREATING KANBAN SWIM LANE FRAME: "),
                             swimLaneUID);
    if (!frame) {
        // No frame took over the context, so it is freed here.
        delete context;
        return nullptr;
    }
    // From here on the frame owns the context and the BoardFrame, so both live exactly as long as
    // the item whose bindings use them.
    context->setParent(frame);
    lane->setParent(frame);
    frame->setX(left);
    frame->setY(12 * p);
    // The spacing is taken off on both sides: a lane width of 300 with a spacing of 10 gives a
    // frame 280 wide.
    frame->setWidth(w->look()->geometry().kanbanSwimLaneWidth - 2 * w->look()->geometry().kanbanSwimLaneSpacing);
    emit w->boardItemCreated(frame);
    // Receivers of the signal run arbitrary code and may have destroyed the frame; the QPointer is
    // then null.
    if (!frame)
        return nullptr;
    QQuickItem *content = BoardFrame::contentOf(frame);
    if (content && w->model()) {
        ActionModel *model = _build->laneModel(swimLaneUID, frame);
        lane->setRows(model, nullptr, -1);
        // The add-list column holds no tasks, so it is only laid out, without building cards.
        if (swimLaneUID != kAddList)
            _build->rebuildLaneCards(content, model);
        else
            _build->layoutLane(content, nullptr, false, 0, 0);
    }
    return frame;
}

// Decides which lanes offer a move to the left and to the right. The two end columns offer
// neither, the first real lane no move left and the last real lane no move right. With five
// frames, index 1 can go right, 2 both ways and 3 left; with three frames the single real lane
// cannot move. Call it after laneFrames() changes, since the result depends on the index.
void KanbanController::updateKanbanSwimLaneNavigation()
{
    const int n = _build->laneFrames().size();
    for (int i = 0; i < n; ++i) {
        QQuickItem *frame = _build->laneFrames().at(i);
        if (!frame)
            continue;
        const bool edge = i == 0 || i == n - 1;
        if (BoardFrame *lane = BoardFrame::of(frame))
            lane->setNavigation(!edge && i != 1, !edge && i != n - 2);
    }
}

QQuickItem *KanbanController::kanbanSwimLaneForSwimLaneUID(const QString &swimLaneUID) const
{
    for (const QPointer<QQuickItem> &frame : _build->laneFrames())
        if (frame && laneUID(frame) == swimLaneUID)
            return frame;
    return nullptr;
}

QQuickItem *KanbanController::kanbanSwimLaneAtPos(int x, int y) const
{
    // Only x decides, so a point above or below the cards still finds its lane. The left edge
    // belongs to the lane and the right edge does not: a frame at x 300 with width 280 covers 300
    // to 579. A point in the gap between lanes gives null.
    Q_UNUSED(y)
    for (const QPointer<QQuickItem> &frame : _build->laneFrames())
        if (frame && frame->x() <= x && x < frame->x() + frame->width())
            return frame;
    return nullptr;
}

QPoint KanbanController::kanbanSwimLaneBottomCenterPos(const QString &swimLaneUID) const
{
    // Tasks of the backlog carry an empty lane uid, while its frame carries the backlog's own uid,
    // hence the mapping. A frame at x 300 with width 281 gives x 440, as the half width is cut to
    // 140.
    QQuickItem *frame = kanbanSwimLaneForSwimLaneUID(swimLaneUID.isEmpty() ? kBacklog : swimLaneUID);
    if (!frame)
        return QPoint(0, 0);
    return QPoint(int(frame->x() + int(frame->width()) / 2), int(frame->y() + frame->height()));
}

int KanbanController::colorIdForSwimLane(const QString &swimLaneUID) const
{
    // Without a model the lane gets the same colour id that the add-list column has.
    return w->model() ? w->model()->getSwimLaneColorIdForSwimLaneUID(swimLaneUID) : 9;
}

void KanbanController::kanbanSwimLanesLockInteractive()
{
    for (const QPointer<QQuickItem> &frame : qAsConst(_build->laneFrames()))
        if (BoardFrame *lane = BoardFrame::of(frame))
            lane->setScrollLocked(true);
}

void KanbanController::kanbanSwimLanesUnlockInteractive()
{
    for (const QPointer<QQuickItem> &frame : qAsConst(_build->laneFrames()))
        if (BoardFrame *lane = BoardFrame::of(frame))
            lane->setScrollLocked(false);
}

// --- The write guard of the lanes --------------------------------------------------------

bool KanbanController::canModifyLanesOf(const QString &projectUID, const QString &swimLaneUID) const
{
    // Tested before the project lookups, as laneProject() needs a model to query.
    if (!w->model() || w->readOnlyMode())
        return false;
    const QString shown = projectUID.isEmpty() ? w->currentProjectUID() : projectUID;
    if (!w->canModifyProject(shown))
        return false;
    // A lane can be stored under another project than the one shown, and then both must be
    // writable. The backlog and the add-list column resolve to the shown project, so the first
    // check is enough for them.
    const QString owner = laneProject(w->model(), swimLaneUID, shown);
    return owner == shown || w->canModifyProject(owner);
}

// --- Creating and moving lanes ---------------------------------------------------------

void KanbanController::createKanbanSwimLane(const QString &swimLaneTitle, const QString &projectUID, QQuickItem *addItem,
                                             bool autoEdit)
{
    const QString project = projectUID.isEmpty() ? w->currentProjectUID() : projectUID;
    if (!canModifyLanesOf(project)) {
        xaDebug() << "LANE NOT CREATED: READ ONLY" << project;
        return;
    }
    if (!holdsLanes(w->model(), project)) {
        xaDebug() << "LANE NOT CREATED: NO PROJECT" << project;
        return;
    }
    // The lane is stored before any frame exists. Without an addItem it stays at that, and no
    // frame is made here.
    const QString uid = w->model()->addNewSwimLaneForProject(swimLaneTitle, project);
    // Held weakly, because making the new frame below emits a signal and can let other code remove
    // the column.
    QPointer<QQuickItem> addList = addItem;
    if (addList && !uid.isEmpty()) {
        if (w->scene()->rebuildInProgress()) {
            // A build is running: the new lane comes with the next one.
            _boards->beginBuild([this]() { _build->reload(true); });
            return;
        }
        // Marks the board as being built while frames are added by hand. The endBuild() call below
        // is its counterpart, so no path between the two may return; a frame that could not be
        // made still gets there.
        w->scene()->setRebuildInProgress(true);
        QPointer<QQuickItem> frame = addKanbanSwimLane(uid, w->maxX());
        if (frame && addList) {
            // Inserts before the last frame, which is the add-list column: with four frames the
            // new lane gets index 3 and the column moves to index 4.
            const int at = _build->laneFrames().isEmpty() ? 0 : _build->laneFrames().size() - 1;
            _build->laneFrames().insert(at, frame);
            const int ax = int(addList->x());
            const double p = pixelScaleFactor();
            frame->setX(ax);
            frame->setY(12 * p);
            // Made where "Add List" was, in view: with its buttons.
            if (BoardFrame *lane = BoardFrame::of(frame))
                lane->setNearView(true);
            // The new lane has taken the column's place, so the column moves right by one lane
            // width plus spacing, and the board grows by the same amount. With 300 and 10, a
            // column at 900 goes to 1210.
            addList->setX(ax + w->look()->geometry().kanbanSwimLaneWidth + w->look()->geometry().kanbanSwimLaneSpacing);
            w->setMaxX(w->maxX() + w->look()->geometry().kanbanSwimLaneWidth + w->look()->geometry().kanbanSwimLaneSpacing);
            w->setMaxY(qMax(w->maxY(), int(frame->height())));
            if (autoEdit)
                if (BoardFrame *lane = BoardFrame::of(frame))
                    emit lane->editLabelRequested();
        }
        _boards->endBuild();
    }
    // The former last lane now has a right neighbour, so the move buttons are worked out again
    // after the insertion.
    updateKanbanSwimLaneNavigation();
    // The board's lanes as its QML reads them: the new one among them.
    _boards->refreshLanes();
    w->setMapSizeByMax(w->maxX(), w->maxY(), true, true);
}

// Swaps the lane with the real lane before it, on screen at once and in the stored order. The walk
// collects the uids from left to right: for A, B, C and a move of B, the list is A when B is met,
// B goes in before A, and C follows. B, A, C are then stored as 0, 1, 2.
void KanbanController::moveKanbanSwimLaneLeft(const QString &swimLaneUID)
{
    if (!canModifyLanesOf(w->currentProjectUID(), swimLaneUID))
        return;
    QStringList order;
    QQuickItem *prev = nullptr;
    for (const QPointer<QQuickItem> &frame : qAsConst(_build->laneFrames())) {
        if (!frame)
            continue;
        const QString uid = laneUID(frame);
        if (uid == swimLaneUID) {
            if (!prev)
                return;   // the backlog, or the first real lane: nothing moves
            const qreal x = frame->x();
            frame->setX(prev->x());
            prev->setX(x);
            order.insert(order.indexOf(laneUID(prev)), uid);
        } else {
            order << uid;
        }
        // The backlog never becomes the neighbour to swap with, which keeps it first.
        if (uid != kBacklog)
            prev = frame;
    }
    // Only real lanes keep a stored place; the add-list lane is always last.
    order.removeAll(kBacklog);
    order.removeAll(kAddList);
    const QString project = w->currentProjectUID();
    XADBTransaction transaction(master());
    // The whole order is deleted and written anew with numbers from 0. The transaction keeps both
    // steps together, so readers do not meet a project with half an order.
    w->model()->removeManualSortingForSwimLanesInProject(project);
    for (int j = 0; j < order.size(); ++j)
        w->model()->saveSwimLaneSortOrderInProject(order.at(j), QString(), project, j);
    transaction.commit();
    // Runs from the event loop, so the lane's own handler that asked for the move is no longer on
    // the stack when the board is rebuilt. With this as context, the timer is dropped if the
    // controller goes first.
    QTimer::singleShot(1, this, [this]() { _build->reload(true); });
}

// Moving a lane right is the same as moving its right neighbour left: for A, B, C, moving A right
// calls the left move for B and gives B, A, C. The write check and the storing happen there.
void KanbanController::moveKanbanSwimLaneRight(const QString &swimLaneUID)
{
    if (swimLaneUID == kBacklog)
        return;
    for (int i = 0; i < _build->laneFrames().size(); ++i) {
        QQuickItem *frame = _build->laneFrames().at(i);
        if (!frame || laneUID(frame) != swimLaneUID)
            continue;
        for (int j = i + 1; j < _build->laneFrames().size(); ++j) {
            // Destroyed frames leave null entries, so the neighbour is the next frame that still
            // exists.
            if (QQuickItem *next = _build->laneFrames().at(j)) {
                moveKanbanSwimLaneLeft(laneUID(next));
                return;
            }
        }
        return;
    }
}

// --- Renaming, removing, completing ------------------------------------------------------

void KanbanController::renameKanbanSwimLane(const QString &swimLaneUID, const QString &swimLaneTitle)
{
    // The empty project stands for the one shown. Only the stored name changes here; the frame's
    // labels are not touched.
    if (canModifyLanesOf(QString(), swimLaneUID))
        w->model()->setSwimLaneFieldForSwimLaneUID(swimLaneUID, QStringLiteral("name"), swimLaneTitle);
}

void KanbanController::editKanbanSwimLaneLabel(const QString &swimLaneUID)
{
    // The timer reads this member when it fires. A second request before that replaces the uid, so
    // both calls then work on the newer lane.
    _editSwimLaneUID = swimLaneUID;
    QTimer::singleShot(1, this, &KanbanController::editPendingSwimLaneLabel);
}

void KanbanController::editPendingSwimLaneLabel()
{
    if (_editSwimLaneUID.isEmpty())
        return;
    if (BoardFrame *lane = BoardFrame::of(kanbanSwimLaneForSwimLaneUID(_editSwimLaneUID)))
        emit lane->editLabelRequested();
}

void KanbanController::removeKanbanSwimLane(const QString &swimLaneUID, const QString &projectUID)
{
    _removeSwimLaneUID = swimLaneUID;
    // The project is settled now and not when the timer fires, so switching to another list in
    // between does not redirect the removal.
    _removeSwimLaneProjectUID = projectUID.isEmpty() ? w->currentProjectUID() : projectUID;
    QTimer::singleShot(1, this, &KanbanController::removePendingSwimLane);
}

void KanbanController::removePendingSwimLane()
{
    w->closeAllPickers(nullptr, false);
    // Read before the questions: a later request cannot change this one.
    const QString lane = _removeSwimLaneUID;
    const QString project = _removeSwimLaneProjectUID;
    if (!canModifyLanesOf(project, lane))
        return;
    // The question below waits for the user, and the model can be gone when it returns; the
    // QPointer lets the check after it notice that.
    QPointer<ActionModel> model = w->model();
    QStringList tasks = model->getItemsUIDListForSwimLaneInProject(lane, project);
    tasks.removeAll(QString());
    // Stays 0 for a lane without tasks: no question is asked, the loop below has nothing to do and
    // the lane is removed directly.
    int answer = 0;
    if (!tasks.isEmpty()) {
        for (const QString &uid : qAsConst(tasks)) {
            if (model->hasOpenSubtasks(uid)) {
                tellOpenSubtasks();
                return;
            }
        }
        answer = ask(QObject::tr("Remove Kanban List"),
                     QObject::tr("This swimlane contains tasks. You can 'Complete' them, move them to the "
                                 "'Backlog' or cancel. This action cannot be undone."),
                     QObject::tr("Backlog"), QObject::tr("Cancel"), QObject::tr("Complete"));
        // The list may have changed to a read-only one meanwhile.
        if ((answer != 1 && answer != 2) || !model || !canModifyLanesOf(project, lane))
            return;
    }
    // The tasks' changes and the removal of the lane belong to one transaction, so that no task is
    // left pointing to a lane that is gone.
    XADBTransaction transaction(master());
    for (const QString &uid : qAsConst(tasks)) {
        if (answer == 1) {
            // Completed tasks keep their completion time; trashed ones stay as they are.
            if (!inTrash(model, uid))
                model->checkAndMarkAsCompleted(uid);
        } else {
            // The empty lane uid puts the task in the backlog. Trashed tasks are moved as well,
            // because their lane is about to disappear.
            model->setSwimLaneForTaskUID(QString(), uid);
        }
    }
    model->removeSwimLaneForSwimLaneUID(lane);
    transaction.commit();
    // Tasks moved to the backlog stay in their project, so only completing them is announced as a
    // change of the count.
    if (answer == 1)
        emit w->itemCountInListChanged(QString(), project);
    _build->reload(true);
}

void KanbanController::kanbanCompleteTasksInSwimLane(const QString &swimLaneUID)
{
    if (swimLaneUID.isEmpty())
        return;
    _completeSwimLaneUID = swimLaneUID;
    QTimer::singleShot(1, this, &KanbanController::completeTasksInPendingSwimLane);
}

// Completes all tasks of the lane or none. Write access and open subtasks are checked for every
// task before the first one is changed, so a single refusal leaves the lane as it was.
void KanbanController::completeTasksInPendingSwimLane()
{
    const QString lane = _completeSwimLaneUID;
    if (!canModifyLanesOf(w->currentProjectUID(), lane))
        return;
    QStringList tasks;
    // Trashed tasks are left out before the checks, so one of them cannot hold up the rest of the
    // lane.
    for (const QString &uid : w->model()->getItemsUIDListForSwimLaneInProject(lane, w->currentProjectUID()))
        if (!uid.isEmpty() && !inTrash(w->model(), uid))
            tasks << uid;
    for (const QString &uid : qAsConst(tasks))
        if (!w->canModifyTask(uid))
            return;
    if (tasks.isEmpty()) {
        _build->reload(true);
        return;
    }
    for (const QString &uid : qAsConst(tasks)) {
        if (w->model()->hasOpenSubtasks(uid)) {
            tellOpenSubtasks();
            return;
        }
    }
    {
        // The enclosing braces end the transaction object before the signal and the reload, whose
        // receivers read the database again.
        XADBTransaction transaction(master());
        for (const QString &uid : qAsConst(tasks))
            w->model()->checkAndMarkAsCompleted(uid);
        transaction.commit();
    }
    emit w->itemCountInListChanged(QString(), w->currentProjectUID());
    _build->reload(true);
}

// --- The lane options picker -------------------------------------------------------------

void KanbanController::kanbanShowOptionsForSwimLane(const QString &uid)
{
    _optionsSwimLaneUID = uid;
    QTimer::singleShot(1, this, &KanbanController::showPendingSwimLaneOptions);
}

void KanbanController::showPendingSwimLaneOptions()
{
    if (!w->sceneRoot())
        return;
    // Looked up only now, because a rebuild since the request may have replaced the frame.
    QQuickItem *frame = kanbanSwimLaneForSwimLaneUID(_optionsSwimLaneUID);
    if (!frame)
        return;
    // Where the lane's options button points to, in the lane (laid out by its QML).
    const int bx = frame->property("sandwichButtonPointToX").toInt();
    const int by = frame->property("sandwichButtonPointToY").toInt();
    // From the lane to the window: button plus lane position plus inset, less what the board is
    // scrolled. A button at 250 in a lane at 600, with an inset of 20 and a scroll of 400, gives
    // 470. The vertical value also adds the scope bar and the top bar above the board.
    const int x = bx + int(frame->x()) + w->leftMapInset() - _boards->scrollValue("mapX").toInt();
    const int y = by + int(frame->y()) + w->topMapInset() + _build->scopeBarBottom() + w->scene()->topBarBottom()
                  - _boards->scrollValue("mapY").toInt();
    emit _boards->laneOptionsRequested(_optionsSwimLaneUID, x, y);
}

void KanbanController::kanbanShowOptionsForSwimLanePickerSelectionChanged(const QString &action, const QString &swimlaneUID)
{
    // Each of these commands defers its work by a timer, so the picker's handler returns first. An
    // unknown action does nothing.
    if (action == QLatin1String("COMPLETE_ALL"))
        kanbanCompleteTasksInSwimLane(swimlaneUID);
    else if (action == QLatin1String("REMOVE_LIST"))
        removeKanbanSwimLane(swimlaneUID, QString());
    else if (action == QLatin1String("RENAME_LIST"))
        editKanbanSwimLaneLabel(swimlaneUID);
}

void KanbanController::kanbanShowOptionsForSwimLanePickerColorSelectionChanged(int index, const QString &swimlaneUID)
{
    if (!canModifyLanesOf(QString(), swimlaneUID))
        return;
    // The virtual lanes have no stored row: they show the colour until the
    // next build, nothing is stored or sent.
    const bool stored = w->model()->setSwimLaneColorIdForSwimLaneUID(swimlaneUID, index);
    // When a real lane's colour could not be stored, the frame keeps its old one and goes on
    // showing what the database holds.
    if (stored || swimlaneUID == kBacklog || swimlaneUID == kAddList)
        if (BoardFrame *lane = BoardFrame::of(kanbanSwimLaneForSwimLaneUID(swimlaneUID)))
            lane->setColorId(index);
}

// --- Adding a card at the end of a lane --------------------------------------------------

void KanbanController::addTaskInSwimLane(const QString &swimLaneUID, const QString &projectUID, const QString &title, QQuickItem *item,
                                          bool autoStartEdit)
{
    const QString project = projectUID.isEmpty() ? w->currentProjectUID() : projectUID;
    if (!canModifyLanesOf(project, swimLaneUID)) {
        xaDebug() << "TASK NOT ADDED: READ ONLY" << project;
        return;
    }
    if (!holdsLanes(w->model(), project)) {
        xaDebug() << "TASK NOT ADDED: NO PROJECT" << project;
        return;
    }
    // The task is stored before any card is touched; an empty uid means it was not added, and the
    // lane stays as shown.
    const QString newUID = w->model()->addTaskInSwimLane(swimLaneUID, project, title, QString());
    if (newUID.isEmpty())
        return;
    QPointer<QQuickItem> frame = item;
    if (frame) {
        // Made after the insert, so that its rows include the new task. The frame is passed along
        // as its owner.
        auto *fresh = _build->makeLaneModel(project, swimLaneUID, QString(), 7, 0, frame);
        BoardFrame *lane = BoardFrame::of(frame);
        if (lane) {
            const QString name = fresh->getSwimLaneNameForSwimLaneUID(swimLaneUID, true);
            lane->setLabels(name, name);
        }
        if (QQuickItem *content = BoardFrame::contentOf(frame)) {
            // A list of its own, because taking cards out of the content changes the child items
            // during the loop.
            const QList<QQuickItem *> cards = content->childItems();
            for (QQuickItem *card : cards) {
                // deleteLater() acts only later, so the old card is hidden and detached now.
                // Otherwise it would still count as a child of the content when the lane is
                // stacked again.
                card->setVisible(false);
                w->sceneSlots()->removeNodeSlotsOf(card);
                card->setParentItem(nullptr);
                card->deleteLater();
            }
            w->invalidateNodeLookup();
            // The frame's model follows the cards it shows.
            QObject *old = lane ? lane->model() : nullptr;
            if (lane)
                lane->setRows(fresh, nullptr, -1);
            // The old model is deleted only if this frame owns it and the lane has already been
            // given the new one; a model with another parent is left to that parent.
            if (old && old != fresh && old->parent() == frame)
                old->deleteLater();
            _build->rebuildLaneCards(content, fresh);
            // The lane's card order, stored again as a whole.
            XADBTransaction transaction(master());
            w->model()->removeManualSortingForSwimLane(swimLaneUID, project);
            // Every card of the lane, made or not.
            int i = 0;
            // The lane's row list also knows cards that have no item yet. Without such a list the
            // child items are used. The counter advances only for rows with a uid, so rows a,
            // empty, b are stored as 0 and 1.
            if (const KanbanCards::Lane *rows = _cards->laneOf(content)) {
                for (const KanbanCards::Row &row : rows->rows)
                    if (!row.uid.isEmpty())
                        w->model()->saveManualSortOrderInSwimLane(swimLaneUID, QString(), row.uid, i++);
            } else {
                for (QQuickItem *card : content->childItems()) {
                    const QString uid = XATaskNode::on(card).uid();
                    if (!uid.isEmpty())
                        w->model()->saveManualSortOrderInSwimLane(swimLaneUID, QString(), uid, i++);
                }
            }
            transaction.commit();
        }
        emit w->itemCountInListChanged(project, QString());
    }
    if (autoStartEdit) {
        // A card whose title edit ends without a title is not kept.
        if (title.isEmpty())
            w->markUntitledNewTask(newUID);
        // The new task has to be selected before edit() below, which takes no uid and so depends
        // on the selection.
        w->selectItemByUID(newUID, false);
        if (QQuickItem *card = _build->cardInLane(swimLaneUID.isEmpty() ? kBacklog : swimLaneUID, newUID)) {
            w->selection()->setKanbanLastSelectionIndex(w->indexForNode(card));
            w->syncDisplayWithSelectionModel();
            w->ensureVisible(card);
        }
        w->edit();
    }
}

// --- The lane picker of the task panel ------------------------------------------------

void KanbanController::resetKanbanModelForSelector(const QString &selector, const QString &filter)
{
    QQuickItem *picker = w->findItem(selector);
    // Checked before the model is made, as the panel supplies its project and the picker receives
    // it.
    if (!picker || !w->taskPanel())
        return;
    auto *lanes = new ProjectListModel(master(), w->taskPanel()->projectUID(), filter, 0, 0,
                                       ProjectListModel::SwimLanePicker, QString(), true, false);
    lanes->setPrivateCloudSyncController(w->privateCloudSyncController());
    w->setPickerModel(picker, "kanbanModel", lanes);
}

void KanbanController::moveAIItemToKanbanSwimLane(const QString &taskuid, const QString &moveToSwimLaneUID)
{
    // As every write of the task panel: only tasks the user may change.
    if (!w->model() || taskuid.isEmpty() || w->readOnlyMode() || !w->canModifyTask(taskuid))
        return;
    // A failed command ends here, with the board and the task panel left as they are.
    const TaskCommandResult result = TaskCommands(w->model()).moveToLane(taskuid, moveToSwimLaneUID);
    if (!result.ok)
        return;
    w->model()->applyCommandResult(result);
    if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        // The card shows in its new lane, wherever on the board that is.
        w->setRevealAfterRebuildUID(taskuid);
        // The uid to reveal is set before this call, because the reload started here is the one
        // that should show it.
        kanbanSwimLaneAssignmentChanged();
    }
    // Done for other map styles too: the panel can show the task without a kanban board.
    if (w->taskPanel())
        w->reloadTask(w->taskPanel()->uid());
}

void KanbanController::kanbanSwimLaneAssignmentChanged()
{
    _build->reload(true);
}

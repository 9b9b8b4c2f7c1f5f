// The commands of the kanban board's lanes: create, move, rename, remove
// (with the question what becomes of the lane's tasks), complete all,
// colour, add a card at the end of a lane, and the lane picker of the task
// panel. Lane and card orders are written again as a whole, in one
// transaction each. Nothing is written in read-only mode or in a joined
// shared project the user may only read.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "core/SpecialList.h"

#include <QQuickItem>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "store/XADBTransaction.h"
#include "store/XATaskState.h"
#include "sync/XAPrivateCloudSyncController.h"

namespace {
const QString kBacklog = SpecialList::SwimLaneBacklog;
const QString kAddList = SpecialList::AddList;

QQuickItem *laneContent(QQuickItem *frame)
{
    return frame ? XAQMLHelper::findVisualItem(frame, QStringLiteral("swimLaneContent_")) : nullptr;
}

QSqlDatabase master()
{
    return QSqlDatabase::database(QStringLiteral("MASTER"), false);
}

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
    const QVariant stored = model->getValueFromSQL(
        QStringLiteral("select ASSOC_TARGET from aikanbanstreams where uid=? and ASSOC_TYPE='P'"), {lane});
    return stored.isValid() ? stored.toString() : shown;
}

void tellOpenSubtasks()
{
    ask(QObject::tr("Open subtasks found"),
        QObject::tr("There are still open subtasks for one of the tasks you want to complete.<br><br>"
                    "Complete open subtasks first."),
        QString(), QObject::tr("Cancel"), QString());
}
} // namespace

// --- The write guard of the lanes --------------------------------------------------------

bool AIActionMapWidget::canModifyLanesOf(const QString &projectUID, const QString &swimLaneUID) const
{
    if (!_model || _readOnlyMode)
        return false;
    const QString shown = projectUID.isEmpty() ? _currentListUID : projectUID;
    if (!canModifyProject(shown))
        return false;
    const QString owner = laneProject(_model, swimLaneUID, shown);
    return owner == shown || canModifyProject(owner);
}

// --- Creating and moving lanes ---------------------------------------------------------

void AIActionMapWidget::createKanbanSwimLane(QString swimLaneTitle, QString projectUID, QQuickItem *addItem,
                                             bool autoEdit)
{
    const QString project = projectUID.isEmpty() ? _currentListUID : projectUID;
    if (!canModifyLanesOf(project)) {
        xaDebug() << "LANE NOT CREATED: READ ONLY" << project;
        return;
    }
    const QString uid = _model->addNewSwimLaneForProject(swimLaneTitle, project);
    QPointer<QQuickItem> addList = addItem;
    if (addList && !uid.isEmpty()) {
        if (_rebuildInProgress) {
            // A build is running: the new lane comes with the next one.
            beginBoardBuild([this]() { reloadKanbanBoard(true); });
            return;
        }
        _rebuildInProgress = true;
        QPointer<QQuickItem> frame = addKanbanSwimLane(uid, _maxX);
        if (frame && addList) {
            const int at = _kanbanswimlanemap.isEmpty() ? 0 : _kanbanswimlanemap.size() - 1;
            _kanbanswimlanemap.insert(at, frame);
            const int ax = int(addList->x());
            const double p = pixelScaleFactor();
            frame->setX(ax);
            frame->setY(12 * p);
            frame->setProperty("uid", uid);
            // Made where "Add List" was, in view: with its buttons.
            frame->setProperty("nearView", true);
            addList->setX(ax + _kanbanSwimLaneWidth + _kanbanSwimLaneSpacing);
            _maxX += _kanbanSwimLaneWidth + _kanbanSwimLaneSpacing;
            _maxY = qMax(_maxY, int(frame->height()));
            if (autoEdit)
                callQml(frame, "editLabel");
        }
        endBoardBuild();
    }
    updateKanbanSwimLaneNavigation();
    setMapSizeByMax(_maxX, _maxY, true, true);
}

void AIActionMapWidget::moveKanbanSwimLaneLeft(QString swimLaneUID)
{
    if (!canModifyLanesOf(_currentListUID, swimLaneUID))
        return;
    QStringList order;
    QQuickItem *prev = nullptr;
    for (const QPointer<QQuickItem> &frame : qAsConst(_kanbanswimlanemap)) {
        if (!frame)
            continue;
        const QString uid = frame->property("uid").toString();
        if (uid == swimLaneUID) {
            if (!prev)
                return;   // the backlog, or the first real lane: nothing moves
            const qreal x = frame->x();
            frame->setX(prev->x());
            prev->setX(x);
            order.insert(order.indexOf(prev->property("uid").toString()), uid);
        } else {
            order << uid;
        }
        if (uid != kBacklog)
            prev = frame;
    }
    // Only real lanes keep a stored place; the add-list lane is always last.
    order.removeAll(kBacklog);
    order.removeAll(kAddList);
    const QString project = _currentListUID;
    XADBTransaction transaction(master());
    _model->removeManualSortingForSwimLanesInProject(project);
    for (int j = 0; j < order.size(); ++j)
        _model->saveSwimLaneSortOrderInProject(order.at(j), QString(), project, j);
    transaction.commit();
    QTimer::singleShot(1, this, [this]() { reloadKanbanBoard(true); });
}

void AIActionMapWidget::moveKanbanSwimLaneRight(QString swimLaneUID)
{
    if (swimLaneUID == kBacklog)
        return;
    for (int i = 0; i < _kanbanswimlanemap.size(); ++i) {
        QQuickItem *frame = _kanbanswimlanemap.at(i);
        if (!frame || frame->property("uid").toString() != swimLaneUID)
            continue;
        for (int j = i + 1; j < _kanbanswimlanemap.size(); ++j) {
            if (QQuickItem *next = _kanbanswimlanemap.at(j)) {
                moveKanbanSwimLaneLeft(next->property("uid").toString());
                return;
            }
        }
        return;
    }
}

// --- Renaming, removing, completing ------------------------------------------------------

void AIActionMapWidget::renameKanbanSwimLane(QString swimLaneUID, QString swimLaneTitle)
{
    if (canModifyLanesOf(QString(), swimLaneUID))
        _model->setSwimLaneFieldForSwimLaneUID(swimLaneUID, QStringLiteral("name"), swimLaneTitle);
}

void AIActionMapWidget::editKanbanSwimLaneLabel(QString swimLaneUID, QString projectUID)
{
    Q_UNUSED(projectUID)
    _editSwimLaneUID = swimLaneUID;
    QTimer::singleShot(1, this, &AIActionMapWidget::_editKanbanSwimLaneLabel);
}

void AIActionMapWidget::_editKanbanSwimLaneLabel()
{
    if (_editSwimLaneUID.isEmpty())
        return;
    callQml(kanbanSwimLaneForSwimLaneUID(_editSwimLaneUID), "editLabel");
}

void AIActionMapWidget::removeKanbanSwimLane(QString swimLaneUID, QString projectUID)
{
    _removeSwimLaneUID = swimLaneUID;
    _removeSwimLaneProjectUID = projectUID.isEmpty() ? _currentListUID : projectUID;
    QTimer::singleShot(1, this, &AIActionMapWidget::_removeKanbanSwimLane);
}

void AIActionMapWidget::_removeKanbanSwimLane()
{
    closeAllPickers(nullptr, false);
    // Read before the questions: a later request cannot change this one.
    const QString lane = _removeSwimLaneUID;
    const QString project = _removeSwimLaneProjectUID;
    if (!canModifyLanesOf(project, lane))
        return;
    QPointer<ActionModel> model = _model;
    QStringList tasks = model->getItemsUIDListForSwimLaneInProject(lane, project);
    tasks.removeAll(QString());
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
    XADBTransaction transaction(master());
    for (const QString &uid : qAsConst(tasks)) {
        if (answer == 1) {
            // Completed tasks keep their completion time; trashed ones stay as they are.
            if (!model->getValueFromSQL(QStringLiteral("select uid from aiitems where uid=? and ") + XATaskState::inTrash(),
                                        {uid})
                     .isValid())
                model->checkAndMarkAsCompleted(uid);
        } else {
            model->setSwimLaneForTaskUID(QString(), uid);
        }
    }
    model->removeSwimLaneForSwimLaneUID(lane);
    transaction.commit();
    if (answer == 1)
        emit itemCountInListChanged(QString(), project);
    reloadKanbanBoard(true);
}

void AIActionMapWidget::kanbanCompleteTasksInSwimLane(QString swimLaneUID)
{
    if (swimLaneUID.isEmpty())
        return;
    _completeSwimLaneUID = swimLaneUID;
    QTimer::singleShot(1, this, &AIActionMapWidget::_kanbanCompleteTasksInSwimLane);
}

void AIActionMapWidget::_kanbanCompleteTasksInSwimLane()
{
    const QString lane = _completeSwimLaneUID;
    if (!canModifyLanesOf(_currentListUID, lane))
        return;
    QStringList tasks = _model->getItemsUIDListForSwimLaneInProject(lane, _currentListUID);
    tasks.removeAll(QString());
    for (const QString &uid : qAsConst(tasks))
        if (!canModifyTask(uid))
            return;
    if (tasks.isEmpty()) {
        reloadKanbanBoard(true);
        return;
    }
    for (const QString &uid : qAsConst(tasks)) {
        if (_model->hasOpenSubtasks(uid)) {
            tellOpenSubtasks();
            return;
        }
    }
    {
        XADBTransaction transaction(master());
        for (const QString &uid : qAsConst(tasks))
            _model->checkAndMarkAsCompleted(uid);
        transaction.commit();
    }
    emit itemCountInListChanged(QString(), _currentListUID);
    reloadKanbanBoard(true);
}

// --- The lane options picker -------------------------------------------------------------

void AIActionMapWidget::kanbanShowOptionsForSwimLane(QString uid)
{
    _optionsSwimLaneUID = uid;
    QTimer::singleShot(1, this, &AIActionMapWidget::_kanbanShowOptionsForSwimLane);
}

void AIActionMapWidget::_kanbanShowOptionsForSwimLane()
{
    QQuickItem *root = findItem(QStringLiteral("mapLayoutItem"));
    if (!root)
        return;
    QQuickItem *frame = kanbanSwimLaneForSwimLaneUID(_optionsSwimLaneUID);
    if (!frame)
        return;
    const int bx = frame->property("sandwichButtonPointToX").toInt();
    const int by = frame->property("sandwichButtonPointToY").toInt();
    const int x = bx + int(frame->x()) + leftMapInset() - boardScrollValue("mapX").toInt();
    const int y = by + int(frame->y()) + topMapInset() + _scopeBarBottom() + _topBarBottom()
                  - boardScrollValue("mapY").toInt();
    callQml(root, "showSwimlanePickerForSwimlaneUIDAt", {_optionsSwimLaneUID, x, y});
}

void AIActionMapWidget::kanbanShowOptionsForSwimLanePickerSelectionChanged(QString action, QString swimlaneUID)
{
    if (action == QLatin1String("COMPLETE_ALL"))
        kanbanCompleteTasksInSwimLane(swimlaneUID);
    else if (action == QLatin1String("REMOVE_LIST"))
        removeKanbanSwimLane(swimlaneUID, QString());
    else if (action == QLatin1String("RENAME_LIST"))
        editKanbanSwimLaneLabel(swimlaneUID, QString());
}

void AIActionMapWidget::kanbanShowOptionsForSwimLanePickerColorSelectionChanged(int index, QString swimlaneUID)
{
    if (!canModifyLanesOf(QString(), swimlaneUID))
        return;
    // The virtual lanes have no stored row: they show the colour until the
    // next build, nothing is stored or sent.
    const bool stored = _model->setSwimLaneColorIdForSwimLaneUID(swimlaneUID, index);
    if (stored || swimlaneUID == kBacklog || swimlaneUID == kAddList)
        if (QQuickItem *frame = kanbanSwimLaneForSwimLaneUID(swimlaneUID))
            frame->setProperty("backgroundColorId", index);
}

// --- Adding a card at the end of a lane --------------------------------------------------

void AIActionMapWidget::addTaskInSwimLane(QString swimLaneUID, QString projectUID, QString title, QQuickItem *item,
                                          bool autoStartEdit)
{
    const QString project = projectUID.isEmpty() ? _currentListUID : projectUID;
    if (!canModifyLanesOf(project, swimLaneUID)) {
        xaDebug() << "TASK NOT ADDED: READ ONLY" << project;
        return;
    }
    const QString newUID = _model->addTaskInSwimLane(swimLaneUID, project, title, QString());
    if (newUID.isEmpty())
        return;
    QPointer<QQuickItem> frame = item;
    if (frame) {
        auto *fresh = makeLaneModel(project, swimLaneUID, QString(), 7, 0, frame);
        frame->setProperty("label", fresh->getSwimLaneNameForSwimLaneUID(swimLaneUID, true));
        if (QQuickItem *content = laneContent(frame)) {
            const QList<QQuickItem *> cards = content->childItems();
            for (QQuickItem *card : cards) {
                card->setVisible(false);
                removeNodeSlotsOf(card);
                card->setParentItem(nullptr);
                card->deleteLater();
            }
            invalidateNodeLookup();
            // The frame's model follows the cards it shows.
            QObject *old = frame->property("model").value<QObject *>();
            frame->setProperty("model", QVariant::fromValue<QObject *>(fresh));
            if (old && old != fresh && old->parent() == frame)
                old->deleteLater();
            rebuildLaneCards(content, fresh);
            // The lane's card order, stored again as a whole.
            XADBTransaction transaction(master());
            _model->removeManualSortingForSwimLane(swimLaneUID, project);
            // Every card of the lane, made or not.
            int i = 0;
            if (const KanbanLaneRows *lane = kanbanLaneOf(content)) {
                for (const KanbanCardRow &row : lane->rows)
                    if (!row.uid.isEmpty())
                        _model->saveManualSortOrderInSwimLane(swimLaneUID, QString(), row.uid, i++);
            } else {
                for (QQuickItem *card : content->childItems()) {
                    const QString uid = card->property("itemUID").toString();
                    if (!uid.isEmpty())
                        _model->saveManualSortOrderInSwimLane(swimLaneUID, QString(), uid, i++);
                }
            }
            transaction.commit();
        }
        emit itemCountInListChanged(project, QString());
    }
    if (autoStartEdit) {
        selectItemByUID(newUID, false);
        if (QQuickItem *card = nodeInSwimLaneForUID(swimLaneUID.isEmpty() ? kBacklog : swimLaneUID, newUID)) {
            _kanbanLastSelectionIndex = indexForNode(card);
            syncDisplayWithSelectionModel();
            ensureVisible(card);
        }
        edit();
    }
}

// --- The lane picker of the task panel ------------------------------------------------

void AIActionMapWidget::resetKanbanModelForSelector(QString selector, QString filter)
{
    QQuickItem *picker = findItem(selector);
    if (!picker || !_taskPanel)
        return;
    auto *lanes = new ProjectListModel(master(), _taskPanel->projectUID(), filter, 0, 0,
                                       ProjectListModel::SwimLanePicker, QString(), true, false);
    lanes->setPrivateCloudSyncController(_privateCloudSyncController);
    setPickerModel(picker, "kanbanModel", lanes);
}

void AIActionMapWidget::moveAIItemToKanbanSwimLane(QString taskuid, QString moveToSwimLaneUID,
                                                   QString moveFromSwimLaneUID)
{
    Q_UNUSED(moveFromSwimLaneUID)
    // As every write of the task panel: only tasks the user may change.
    if (!_model || taskuid.isEmpty() || _readOnlyMode || !canModifyTask(taskuid))
        return;
    _model->setSwimLaneForTaskUID(moveToSwimLaneUID, taskuid);
    if (_mapStyle == XA_MapStyle_KANBAN) {
        // The card shows in its new lane, wherever on the board that is.
        _revealAfterRebuildUID = taskuid;
        kanbanSwimLaneAssignmentChanged(taskuid);
    }
    if (_taskPanel)
        reloadTask(_taskPanel->uid());
}

void AIActionMapWidget::kanbanSwimLaneAssignmentChanged(QString uid)
{
    Q_UNUSED(uid)
    reloadKanbanBoard(true);
}

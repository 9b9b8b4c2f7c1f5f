// The work area's task commands: the questions before a command, the
// command through TaskCommands, and what the rows, the undo list and the
// library counts take from its result. Each request keeps its task's uid
// and finds the row again after every question, since a reload may run
// meanwhile.
#include "controllers/workarea/WorkAreaCommands.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaBackgroundWrites.h"
#include "controllers/workarea/WorkAreaEditing.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaSelection.h"
#include "core/SpecialList.h"
#include "core/UndoRedoObject.h"
#include "core/XAQMLHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTimer>
#include <memory>
#include "models/TaskCommands.h"
#include "ui/XATaskNode.h"

namespace {
QString cell(const QModelIndex &index, const char *field)
{
    return index.sibling(index.row(), ActionModel::getColumnFromFieldName(QLatin1String(field)))
        .data(Qt::EditRole)
        .toString();
}

bool isComplete(const QString &completedText)
{
    return completedText.size() >= 11;
}
} // namespace

WorkAreaCommands::WorkAreaCommands(AIActionMapWidget *map) : _map(map) {}

// --- Questions, options and results ------------------------------------------------

int WorkAreaCommands::askUser(const QString &title, const QString &informative, const QString &cancel,
                               const QString &ok, bool cancelIsDefault)
{
    auto *dialog = new XAQMLHelper(nullptr);
    if (cancelIsDefault)
        dialog->setDefaultButton(XAQMLHelper::CancelIsDefault);
    const int answer = dialog->execDialogForApplication(title, title, informative, QString(), QString(), cancel, ok);
    dialog->deleteLater();
    // Anything may have changed while the question was open.
    _map->editing()->forgetWriteAccess();
    return answer;
}

bool WorkAreaCommands::confirmRepeatTemplateCompletion()
{
    return askUser(tr("You are completing a template"),
                   tr("This is a repeat template. By completing this entry all occurrences will be marked as "
                      "completed."),
                   tr("Cancel"), tr("Complete"), true)
           == 1;
}

// --- Completion ----------------------------------------------------------------------

void WorkAreaCommands::toggleCompletedForIndex(const QModelIndex &index)
{
    const QString uid =
        index.isValid() ? index.sibling(index.row(), col(TaskColumn::UID)).data().toString() : QString();
    if (uid.isEmpty())
        return;
    // A generated occurrence shares its task's uid with the task's other
    // occurrences in the list: it is found again by its date.
    const QString occurrence = cell(index, "repeat_super_uid").isEmpty() ? cell(index, "repeat_dt") : QString();
    QTimer::singleShot(1, _map, [this, uid, occurrence]() { toggleCompletedForUID(uid, occurrence); });
}

void WorkAreaCommands::toggleCompletedForUID(QString uid, const QString &occurrence)
{
    // The settings reads of the write and its refreshes open one QSettings;
    // the task's write access is read once for the checks of the command
    // and its refreshes.
    XASharedSettings shared;
    _map->editing()->beginWriteAccessMemo();
    const auto memoDone = qScopeGuard([this] { _map->editing()->endWriteAccessMemo(); });
    ActionModel *m = _map->activeModel();
    if (_map->readOnlyMode() || !m || uid.startsWith(SpecialList::InternalPrefix))
        return;
    // An occurrence whose row has gone (stored and left the list) is left
    // alone: another occurrence of the task is not this one.
    QModelIndex index = occurrence.isEmpty() ? m->indexForUID(uid, QString()) : m->indexForOccurrence(uid, occurrence);
    if (!index.isValid() || !_map->makeEditable(index))
        return;
    // A generated occurrence has just been stored under a uid of its own.
    uid = cell(index, "uid");
    // The list's totals sum durations and count a completed row with
    // minutes as 100 %: a single task with none below or in it (and no
    // repeat question, after which the list may be another) leaves them.
    const bool totalsChange = !cell(index, "repeat").isEmpty() || m->totalDuration(index.sibling(index.row(), 0)) > 0;
    bool totalsChecked = false;
    if (!isComplete(cell(index, "completed_dt"))) {
        if (!m->hasOpenSubtasks(uid)) {
            totalsChecked = true;
            completeItemAtIndex(index, false);
        } else if (askUser(tr("Open subtasks found"),
                           tr("There are still open subtasks for the task you want to complete.<br><br>Click "
                              "'Auto-Complete' to automatically mark all open subtasks as completed. This action "
                              "cannot be undone."),
                           tr("Cancel"), tr("Auto-Complete"))
                   == 1) {
            // The list may have been replaced while the question was open
            // (the model asked before is gone then): the one shown now.
            m = _map->activeModel();
            if (!m || _map->readOnlyMode())
                return;
            // The whole open subtree and the task, together; the question
            // said it cannot be undone.
            completeWithOpenSubtree(m, uid);
        } else {
            QTimer::singleShot(1, _map, [this, uid]() { _map->reloadNode(uid); });
        }
    } else {
        // Reopening a subtask reopens its completed supertasks.
        TaskCommands::Options options = taskCommandOptions();
        options.recordUndo = false;
        const TaskCommandResult result = TaskCommands(m).uncomplete(uid, options);
        const bool withSupertasks = result.uids.size() > 1;
        totalsChecked = !withSupertasks;
        showCommandResult(m, result, withSupertasks);
        if (result.changed() && !withSupertasks)
            reloadContextCountForContextUIDList(result.contexts);
    }
    // One count announcement: the task's lists and the completed list.
    emit _map->itemCountInListChanged(uid, SpecialList::Completed);
    if (totalsChange || !totalsChecked)
        _map->updateTopViewTotals();
}

void WorkAreaCommands::completeWithOpenSubtree(ActionModel *m, const QString &uid)
{
    TaskCommands::Options options = taskCommandOptions();
    options.openSubtasks = TaskCommands::Options::OpenSubtasks::Complete;
    options.repeatTemplateConfirmed = true;
    options.recordUndo = false;
    const TaskCommandResult result = TaskCommands(m).complete(uid, options);
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard) {
        showCommandResult(m, result, true);
        return;
    }
    // The rows in place. The task's own project is counted again with the
    // completion's count announcement (its callers make it) and the
    // subtree's contexts as a single completion's are (on a worker where the
    // file allows), not by reloading the library's lists; a subtask filed in
    // another project is announced.
    showCommandResult(m, result, false);
    const QString ownProject = m->getProjectUIDForActionUID(uid);
    for (const QString &p : result.projects) {
        if (p != ownProject)
            emit _map->projectInvalidated(p);
    }
    reloadContextCountForContextUIDList(result.contexts);
}

TaskCommands::Options WorkAreaCommands::taskCommandOptions()
{
    TaskCommands::Options options;
    options.canWrite = [this](const QString &uid) { return _map->canModifyTask(uid); };
    return options;
}

void WorkAreaCommands::applyToShownRows(ActionModel *m, const TaskCommandResult &result, const QModelIndex &index)
{
    m->applyCommandResult(result);
    // The rows shown may belong to other models than the list's: a card's
    // row to its lane's model on the board, a row of the matrix or the
    // dashboard to its panel's model. The nodes and the task panel read
    // them there (the panel the selected card's or panel's row).
    QList<ActionModel *> done{m};
    const auto applyTo = [&done, &result](ActionModel *other) {
        if (!other || done.contains(other))
            return;
        done << other;
        other->applyCommandResult(result);
    };
    const auto modelOfRow = [](const QModelIndex &row) {
        return row.isValid() ? qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(row.model())) : nullptr;
    };
    applyTo(modelOfRow(index));
    switch (_map->mapStyle()) {
    case AIActionMapWidget::XA_MapStyle_KANBAN:
        applyTo(modelOfRow(_map->selection()->kanbanLastSelectionIndex()));
        for (const QString &uid : result.uids)
            if (QQuickItem *card = _map->nodeForUID(uid))
                applyTo(modelOfRow(XATaskNode::on(card).modelIndex()));
        break;
    case AIActionMapWidget::XA_MapStyle_Dashboard:
        applyTo(_map->modelForCurrentPanel());
        // Other tiles may show the tasks, or must now: the tiles are read again.
        reloadPanelsSoon();
        break;
    case AIActionMapWidget::XA_MapStyle_Eisenhower:
        applyTo(_map->modelForCurrentPanel());
        // The list's own row is kept in step for later; no row of the
        // matrix shows it, so no node is refreshed from it.
        if (_map->model() && !done.contains(_map->model())) {
            const bool autoReload = _map->scene()->autoReload();
            _map->scene()->setAutoReload(false);
            applyTo(_map->model());
            _map->scene()->setAutoReload(autoReload);
        }
        // A task completed or moved leaves its quadrant.
        reloadPanelsSoon();
        break;
    default:
        break;
    }
}

void WorkAreaCommands::reloadPanelsSoon()
{
    if (_panelsReloadPending)
        return;
    _panelsReloadPending = true;
    QTimer::singleShot(50, _map, [this]() {
        _panelsReloadPending = false;
        if (_map->currentProjectUID() == SpecialList::ProjectDashboard)
            _map->reloadDashboard();
        else if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower)
            _map->reloadEisenhowerMatrix(false);
    });
}

void WorkAreaCommands::showCommandResult(ActionModel *m, const TaskCommandResult &result, bool announceLists)
{
    if (!m || !result.changed())
        return;
    applyToShownRows(m, result);
    for (const TaskUndoRecord &r : result.undo)
        emit _map->undoableActionTriggered(new UndoRedoObject(r.kind, r.uid, r.field, r.oldValue, r.newValue, _map,
                                                        r.extraValue, r.formerProjects, r.newProjects));
    // The libraries' counts of the tasks' projects and contexts, and on a
    // board panel the supertasks that show the tasks.
    if (!announceLists)
        return;
    for (const QString &p : result.projects)
        emit _map->projectInvalidated(p);
    for (const QString &c : result.contexts)
        emit _map->contextInvalidated(c);
    if (_map->mapStyle() != AIActionMapWidget::XA_MapStyle_Dashboard)
        return;
    ActionModel *panel = _map->modelForCurrentPanel();
    for (const QString &uid : result.uids) {
        if (!panel)
            break;
        const QModelIndex super = panel->indexForUID(panel->getSuperUIDForActionUID(uid), QString());
        if (super.isValid()) {
            panel->reloadItemAtIndex(super);
            _map->update(super);
        }
    }
}

void WorkAreaCommands::completeItemAtIndex(const QModelIndex &index, bool autoCompleteSubs)
{
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!index.isValid() || !m || _map->readOnlyMode())
        return;
    const QString uid = cell(index, "uid");
    if (!_map->canModifyTask(uid))
        return;
    QStringList contexts;
    if (cell(index, "repeat").isEmpty()) {
        contexts = completeRowAtIndex(index, autoCompleteSubs);
    } else if (confirmRepeatTemplateCompletion()) {
        // The list may have been reloaded while the question was open.
        ActionModel *now = _map->activeModel();
        const QModelIndex again = now ? now->indexForUID(uid, QString()) : QModelIndex();
        if (again.isValid())
            contexts = completeRowAtIndex(again, autoCompleteSubs);
    }
    reloadContextCountForContextUIDList(contexts);
}

QStringList WorkAreaCommands::completeRowAtIndex(const QModelIndex &index, bool autoCompleteSubs)
{
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!m || !index.isValid())
        return {};
    // The row and, when asked, its open subtree; subtasks already complete
    // keep their time. A repeat template was confirmed by the caller.
    TaskCommands::Options options = taskCommandOptions();
    options.openSubtasks = autoCompleteSubs ? TaskCommands::Options::OpenSubtasks::Complete
                                            : TaskCommands::Options::OpenSubtasks::Leave;
    options.repeatTemplateConfirmed = true;
    const TaskCommandResult result = TaskCommands(m).complete(cell(index, "uid"), options);
    if (!result.ok) {
        m->reloadItems();
        return {};
    }
    showCommandResult(m, result);
    return result.contexts;
}

void WorkAreaCommands::uncompleteItemAtIndex(const QModelIndex &index)
{
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!index.isValid() || !m || _map->readOnlyMode() || !_map->makeEditable(index))
        return;
    TaskCommands::Options options = taskCommandOptions();
    options.reopenSupertasks = false;
    showCommandResult(m, TaskCommands(m).uncomplete(cell(index, "uid"), options));
}

void WorkAreaCommands::completeItem(const QString &itemUID, bool autoCompleteSubs)
{
    ActionModel *m = _map->currentProjectUID() == SpecialList::ProjectDashboard ? _map->modelForCurrentPanel()
                                                                            : _map->model();
    if (!m || itemUID.isEmpty() || !_map->canModifyTask(itemUID))
        return;
    const QModelIndex index = m->indexForUID(itemUID, QString());
    if (index.isValid()) {
        completeItemAtIndex(index, autoCompleteSubs);
        return;
    }
    if (!autoCompleteSubs && m->hasOpenSubtasks(itemUID)) {
        askUser(tr("Open subtasks found"),
                tr("There are still open subtasks for one of the tasks you want to complete.<br><br>Complete "
                   "open subtasks first."),
                tr("Cancel"), QString());
        return;
    }
    // A repeating task ends with every occurrence to come: asked as in the list.
    if (!m->getValueFromSQL(QStringLiteral("select repeat from aiitems where uid=?"), {itemUID}).toString().isEmpty()
        && !confirmRepeatTemplateCompletion())
        return;
    completeWithOpenSubtree(m, itemUID);
    // The count announcement a completion in the list makes (its project's
    // and the completed list's counters).
    emit _map->itemCountInListChanged(itemUID, SpecialList::Completed);
}

void WorkAreaCommands::uncompleteItem(const QString &itemUID)
{
    if (!_map->model() || itemUID.isEmpty() || !_map->canModifyTask(itemUID))
        return;
    const QModelIndex index = _map->model()->indexForUID(itemUID, QString());
    if (index.isValid() && index.parent() == _map->currentIndex().sibling(_map->currentIndex().row(), 0)
        && _map->currentIndex().isValid()) {
        uncompleteItemAtIndex(index);
    } else {
        TaskCommands::Options options = taskCommandOptions();
        options.recordUndo = false;
        const TaskCommandResult result = TaskCommands(_map->model()).uncomplete(itemUID, options);
        const QStringList reopened = result.changed() ? result.uids : QStringList();
        bool nodeMissing = false;
        const bool tree = _map->mapStyle() <= AIActionMapWidget::XA_MapStyle_Tree;
        if (tree)
            for (const QString &uid : qAsConst(reopened))
                nodeMissing = nodeMissing || !_map->nodeForUID(uid);
        if (tree) {
            if (nodeMissing) {
                _map->closeAllPickers(nullptr, false);
                _map->model()->reloadItems();
                _map->model()->reload();
            } else {
                showCommandResult(_map->model(), result, true);
            }
        } else if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
            // The reopened rows announce themselves and the board refreshes
            // their cards; a task without a card rebuilds the board.
            _map->model()->applyCommandResult(result);
            if (!_map->nodeForUID(itemUID) || !_map->model()->indexForUID(itemUID, QString()).isValid())
                _map->reloadKanbanBoard(true);
        } else if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard) {
            showCommandResult(_map->model(), result, true);
        }
    }
    // One count announcement: the task's lists (its project among them) and
    // the completed list.
    emit _map->itemCountInListChanged(itemUID, SpecialList::Completed);
}

void WorkAreaCommands::completeStateChangedForTasks(QStringList taskUIDs)
{
    taskUIDs.removeDuplicates();
    if (!_map->model())
        return;
    QStringList projects;
    QStringList contexts;
    for (const QString &uid : qAsConst(taskUIDs)) {
        if (uid.isEmpty())
            continue;
        projects << _map->model()->getProjectUIDForActionUID(uid);
        for (const QStringList &link : _map->model()->getContextRACIUIDListForActionUID(uid, QStringLiteral("ALL")))
            if (!link.isEmpty())
                contexts << link.first();
    }
    projects.removeDuplicates();
    contexts.removeDuplicates();
    for (const QString &p : qAsConst(projects))
        if (!p.isEmpty())
            emit _map->projectInvalidated(p);
    for (const QString &c : qAsConst(contexts))
        if (!c.isEmpty())
            emit _map->contextInvalidated(c);
    for (const QString &uid : qAsConst(taskUIDs)) {
        if (uid.isEmpty())
            continue;
        if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard) {
            ActionModel *panel = _map->modelForCurrentPanel();
            if (!panel)
                break;
            const QModelIndex super = panel->indexForUID(panel->getSuperUIDForActionUID(uid), QString());
            if (super.isValid()) {
                panel->reloadItemAtIndex(super);
                _map->update(super);
            }
        } else {
            _map->reloadTask(uid);
        }
    }
}

void WorkAreaCommands::reloadContextCountForContextUIDList(const QStringList &uids)
{
    for (const QString &uid : uids)
        emit _map->itemCountForContextUIDChanged(uid);
}

// --- Trash -------------------------------------------------------------------------------

void WorkAreaCommands::delSelectedItem()
{
    QTimer::singleShot(1, _map, [this]() { deleteSelection(); });
}

void WorkAreaCommands::deleteSelection()
{
    const QString uid = _map->currentUID();
    if (uid.isEmpty()) {
        askUser(tr("No Task Selected"), tr("Select a task before pressing delete to remove it."), QString(),
                tr("Close"));
        return;
    }
    if (_map->readOnlyMode() || !_map->model())
        return;
    if (_map->selectionCount() == 1) {
        deleteItem(uid);
        return;
    }
    // The tasks the user confirms are those selected when asked.
    const QStringList selected = _map->selectedUIDs();
    if (askUser(tr("Delete multiple items"),
                tr("There are multiple items selected for deletion.<br><br>Click 'Auto-Delete' to automatically "
                   "delete all selected tasks and open subtasks. This action cannot be undone."),
                tr("Cancel"), tr("Auto-Delete"))
        != 1)
        return;
    if (!_map->model())
        return;
    // The write guard asked once per project of the selection.
    QStringList tasks;
    for (const QString &task : selected)
        if (!task.isEmpty() && !task.startsWith(SpecialList::InternalPrefix))
            tasks << task;
    QHash<QString, bool> writable;
    auto mayWrite = [this, &writable](const QString &project) {
        auto it = writable.find(project);
        if (it == writable.end())
            it = writable.insert(project, project.isEmpty()
                                              || _map->model()->getProjectMemberTypeForSharedProjectUID(project) != 0);
        return it.value();
    };
    bool allWritable = true;
    for (const QString &project : _map->model()->getProjectUIDListForActionUIDs(tasks))
        allWritable = mayWrite(project) && allWritable;
    QStringList deleted = tasks;
    if (!allWritable) {
        const QHash<QString, QString> projects = _map->model()->getProjectUIDsForActionUIDs(tasks);
        deleted.clear();
        for (const QString &task : qAsConst(tasks))
            if (mayWrite(projects.value(task)))
                deleted << task;
    }
    // Every subtree goes with its task, all in one transaction; the
    // question said it cannot be undone.
    TaskCommands::Options options;
    options.recordUndo = false;
    if (deleted.size() >= WorkAreaBackgroundWrites::minimumTasks) {
        // A big selection is written on a worker's connection, the window
        // showing its progress meanwhile.
        ActionModel *model = _map->model();
        const ActionModel::CountSettings settings = model->countSettings();
        XAPrivateCloudSyncController *cloud = model->privateCloudSyncController();
        options.runWrites = [this, model, settings, cloud](const std::function<bool(ActionModel *)> &work) {
            const QSqlDatabase own = model->database();
            const QString ownName = own.connectionName();
            return WorkAreaBackgroundWrites(_map).run(
                own, tr("Moving tasks to the Trash..."), [&](QSqlDatabase db) {
                    // At once on the model's own connection, else a writer
                    // of the worker's.
                    if (db.connectionName() == ownName)
                        return work(model);
                    std::unique_ptr<ActionModel> writer(ActionModel::countingModel(db, settings));
                    writer->setPrivateCloudSyncController(cloud);
                    return work(writer.get());
                });
        };
    }
    const TaskCommandResult result = TaskCommands(_map->model()).trashSubtrees(deleted, options);
    if (!result.ok)
        deleted.clear();
    // The library rows whose counts change, each recounted once: the lists
    // and contexts of every task the command trashed, subtasks included (a
    // recount per task read them task by task).
    QStringList recount = result.projects + result.contexts;
    recount.removeDuplicates();
    for (const QString &row : qAsConst(recount))
        if (!row.isEmpty())
            emit _map->itemCountInListChanged(QString(), row);
    QStringList contexts = result.contexts;
    contexts.removeDuplicates();
    reloadContextCountForContextUIDList(contexts);
    // The rows leave the list in place where the list allows it.
    const int style = _map->mapStyle();
    // (The list may have been replaced while a worker wrote.)
    const bool inPlace = result.ok && _map->model() && style != AIActionMapWidget::XA_MapStyle_KANBAN
                         && style != AIActionMapWidget::XA_MapStyle_Dashboard
                         && style != AIActionMapWidget::XA_MapStyle_Eisenhower
                         && _map->model()->removeTrashedRows(result.uids);
    if (!inPlace)
        emit _map->itemListNeedsReload();
    emit _map->itemCountInListChanged(QString(), SpecialList::Trash);
}

void WorkAreaCommands::deleteItem(const QString &uid)
{
    if (uid.isEmpty())
        return;
    QTimer::singleShot(1, _map, [this, uid]() { deleteItemNow(uid); });
}

void WorkAreaCommands::deleteItemNow(const QString &uid)
{
    if (uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix) || !_map->model() || !_map->canModifyTask(uid))
        return;
    if (!_map->model()->hasUndeletedSubtasks(uid)) {
        QModelIndex index = _map->model()->indexForUID(uid, QString());
        if (!index.isValid() && _map->activeModel())
            index = _map->activeModel()->indexForUID(uid, QString());
        deleteItemAtIndex(index);
        return;
    }
    if (askUser(tr("Undeleted subtasks found"),
                tr("There are still undeleted subtasks for the task you want to delete.<br><br>Click "
                   "'Auto-Delete' to automatically delete all open subtasks. This action cannot be undone."),
                tr("Cancel"), tr("Auto-Delete"))
        != 1)
        return;
    if (!_map->model())
        return;
    // The direct subtasks and the task, together; the question said it
    // cannot be undone.
    QStringList tasks = _map->model()->getSubtasksUIDListForTaskUID(uid, QString());
    tasks << uid;
    TaskCommands::Options options;
    options.recordUndo = false;
    const TaskCommandResult result = TaskCommands(_map->model()).setTrashed(tasks, true, options);
    if (!result.ok)
        return;
    const QStringList contexts = _map->model()->getContextUIDListForActionUIDs(tasks);
    reloadContextCountForContextUIDList(contexts);
    emit _map->itemListNeedsReload();
    emit _map->itemCountInListChanged(uid, QString());
    emit _map->itemCountInListChanged(QString(), SpecialList::Trash);
}

void WorkAreaCommands::deleteItemAtIndex(const QModelIndex &index)
{
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!index.isValid() || !m || _map->readOnlyMode())
        return;
    const QString uid = cell(index, "uid");
    if (uid.startsWith(SpecialList::InternalPrefix) || !_map->canModifyTask(uid))
        return;
    QStringList contexts;
    if (cell(index, "repeat").isEmpty()) {
        contexts = deleteRowAtIndex(index);
    } else if (askUser(tr("You are deleting a repeat template"),
                       tr("This is a repeat template. By deleting this entry all occurrences will be marked as "
                          "deleted."),
                       tr("Cancel"), tr("Delete Template"))
               == 1) {
        // The list may have been reloaded while the question was open.
        QModelIndex again = _map->model() ? _map->model()->indexForUID(uid, QString()) : QModelIndex();
        if (!again.isValid() && _map->activeModel())
            again = _map->activeModel()->indexForUID(uid, QString());
        if (again.isValid()) {
            contexts = deleteRowAtIndex(again);
            emit _map->itemListNeedsReload();
            emit _map->itemCountInListChanged(uid, QString());
        }
    }
    emit _map->itemCountInListChanged(QString(), SpecialList::Trash);
    reloadContextCountForContextUIDList(contexts);
}

QStringList WorkAreaCommands::deleteRowAtIndex(const QModelIndex &index)
{
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!m || !index.isValid())
        return {};
    const QString uid = index.sibling(index.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
    const QStringList contexts = m->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    _map->endEdit(true);
    const TaskCommandResult result = TaskCommands(m).setTrashed({uid}, true);
    if (!result.changed())
        return {};
    // The row leaves the list at once (the list is read again 10 ms later).
    if (!m->removeTrashedRows(result.uids))
        m->applyCommandResult(result);
    for (const TaskUndoRecord &r : result.undo)
        emit _map->undoableActionTriggered(
            new UndoRedoObject(r.kind, r.uid, r.field, QStringLiteral("0"), r.newValue, _map, r.extraValue));
    emit _map->itemListNeedsReload();
    emit _map->itemCountInListChanged(uid, QString());
    return contexts;
}

void WorkAreaCommands::undeleteItem(const QString &uid)
{
    if (uid.isEmpty())
        return;
    QTimer::singleShot(1, _map, [this, uid]() { undeleteItemNow(uid); });
}

void WorkAreaCommands::undeleteItemNow(const QString &uid)
{
    if (uid.isEmpty() || !_map->model() || !_map->canModifyTask(uid))
        return;
    // Back as a task of its project's top level: its parent may still be
    // in the trash.
    const TaskCommandResult result = TaskCommands(_map->model()).restore(uid);
    if (!result.changed())
        return;
    _map->model()->applyCommandResult(result);
    const QStringList contexts = _map->model()->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    for (const TaskUndoRecord &r : result.undo)
        emit _map->undoableActionTriggered(
            new UndoRedoObject(r.kind, r.uid, r.field, r.oldValue, r.newValue, _map, r.extraValue));
    emit _map->itemListNeedsReload();
    emit _map->itemCountInListChanged(uid, QString());
    // The trash holds one task less.
    emit _map->itemCountInListChanged(QString(), SpecialList::Trash);
    reloadContextCountForContextUIDList(contexts);
}

// --- One field of a row ---------------------------------------------------------------

bool WorkAreaCommands::writeFieldOfRow(ActionModel *m, const QModelIndex &index, const QString &field,
                                        const QVariant &value)
{
    // The caller checked the write guard; the inspector's edits make no
    // undo record.
    const QString uid = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
    TaskCommands::Options options;
    options.recordUndo = false;
    const TaskCommandResult result = TaskCommands(m).setField(uid, field, value, options);
    if (!result.changed())
        return false;
    applyToShownRows(m, result, index);
    return true;
}

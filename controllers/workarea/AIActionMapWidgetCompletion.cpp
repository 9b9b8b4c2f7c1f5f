// Completing and reopening tasks from the work area: the open-subtasks and
// repeat-template questions, the undo records of the rows that changed, and
// the counts and nodes to refresh. A request keeps its task's uid and finds
// the row again after every question, since a reload may run meanwhile.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTimer>

#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XAQMLHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"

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

int AIActionMapWidget::askUser(const QString &title, const QString &informative, const QString &cancel,
                               const QString &ok)
{
    auto *dialog = new XAQMLHelper(nullptr);
    const int answer = dialog->execDialogForApplication(title, title, informative, QString(), QString(), cancel, ok);
    dialog->deleteLater();
    // Anything may have changed while the question was open.
    _writeAccessMemo.clear();
    return answer;
}

void AIActionMapWidget::toggleCompletedForIndex(QModelIndex index)
{
    const QString uid =
        index.isValid() ? index.sibling(index.row(), col(TaskColumn::UID)).data().toString() : QString();
    if (uid.isEmpty())
        return;
    QTimer::singleShot(1, this, [this, uid]() { _toggleCompletedForUID(uid); });
}

void AIActionMapWidget::_toggleCompletedForUID(QString uid)
{
    // The settings reads of the write and its refreshes open one QSettings;
    // the task's write access is read once for the checks of the command
    // and its refreshes.
    XASharedSettings shared;
    beginWriteAccessMemo();
    const auto memoDone = qScopeGuard([this] { endWriteAccessMemo(); });
    ActionModel *m = activeModel();
    if (_readOnlyMode || !m || uid.startsWith(SpecialList::InternalPrefix))
        return;
    QModelIndex index = m->indexForUID(uid, QString());
    if (!index.isValid() || !makeEditable(index))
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
            m = activeModel();
            if (!m || _readOnlyMode)
                return;
            // The whole open subtree and the task, together; the question
            // said it cannot be undone.
            TaskCommands::Options options = taskCommandOptions();
            options.openSubtasks = TaskCommands::Options::OpenSubtasks::Complete;
            options.repeatTemplateConfirmed = true;
            options.recordUndo = false;
            showCommandResult(m, TaskCommands(m).complete(uid, options), true);
        } else {
            QTimer::singleShot(1, this, [this, uid]() { reloadNode(uid); });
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
    emit itemCountInListChanged(uid, SpecialList::Completed);
    if (totalsChange || !totalsChecked)
        updateTopViewTotals();
}

TaskCommands::Options AIActionMapWidget::taskCommandOptions()
{
    TaskCommands::Options options;
    options.canWrite = [this](const QString &uid) { return canModifyTask(uid); };
    return options;
}

void AIActionMapWidget::showCommandResult(ActionModel *m, const TaskCommandResult &result, bool announceLists)
{
    if (!m || !result.changed())
        return;
    m->applyCommandResult(result);
    for (const TaskUndoRecord &r : result.undo)
        emit undoableActionTriggered(new UndoRedoObject(r.kind, r.uid, r.field, r.oldValue, r.newValue, this,
                                                        r.extraValue, r.formerProjects, r.newProjects));
    // The libraries' counts of the tasks' projects and contexts, and on a
    // board panel the supertasks that show the tasks.
    if (!announceLists)
        return;
    for (const QString &p : result.projects)
        emit projectInvalidated(p);
    for (const QString &c : result.contexts)
        emit contextInvalidated(c);
    if (_mapStyle != XA_MapStyle_Dashboard)
        return;
    ActionModel *panel = modelForCurrentPanel();
    for (const QString &uid : result.uids) {
        if (!panel)
            break;
        const QModelIndex super = panel->indexForUID(panel->getSuperUIDForActionUID(uid), QString());
        if (super.isValid()) {
            panel->reloadItemAtIndex(super);
            update(super);
        }
    }
}

void AIActionMapWidget::completeItemAtIndex(QModelIndex index, bool autoCompleteSubs)
{
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!index.isValid() || !m || _readOnlyMode)
        return;
    const QString uid = cell(index, "uid");
    if (!canModifyTask(uid))
        return;
    QStringList contexts;
    if (cell(index, "repeat").isEmpty()) {
        contexts = _completeItemAtIndex(index, autoCompleteSubs);
    } else if (askUser(tr("You are completing a template"),
                       tr("This is a repeat template. By completing this entry all occurences will be marked as "
                          "completed."),
                       tr("Cancel"), tr("Complete"))
               == 1) {
        // The list may have been reloaded while the question was open.
        ActionModel *now = activeModel();
        const QModelIndex again = now ? now->indexForUID(uid, QString()) : QModelIndex();
        if (again.isValid())
            contexts = _completeItemAtIndex(again, autoCompleteSubs);
    }
    reloadContextCountForContextUIDList(contexts);
}

QStringList AIActionMapWidget::_completeItemAtIndex(QModelIndex index, bool autoCompleteSubs)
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

void AIActionMapWidget::uncompleteItemAtIndex(QModelIndex index)
{
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!index.isValid() || !m || _readOnlyMode || !makeEditable(index))
        return;
    TaskCommands::Options options = taskCommandOptions();
    options.reopenSupertasks = false;
    showCommandResult(m, TaskCommands(m).uncomplete(cell(index, "uid"), options));
}

void AIActionMapWidget::completeItem(QString itemUID, bool autoCompleteSubs)
{
    ActionModel *m = _currentListUID == SpecialList::ProjectDashboard ? modelForCurrentPanel() : _model.data();
    if (!m || itemUID.isEmpty() || !canModifyTask(itemUID))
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
    TaskCommands::Options options = taskCommandOptions();
    options.openSubtasks = TaskCommands::Options::OpenSubtasks::Complete;
    options.repeatTemplateConfirmed = true;
    options.recordUndo = false;
    showCommandResult(m, TaskCommands(m).complete(itemUID, options), true);
}

void AIActionMapWidget::uncompleteItem(QString itemUID, bool autoUncompleteSupers)
{
    Q_UNUSED(autoUncompleteSupers)
    if (!_model || itemUID.isEmpty() || !canModifyTask(itemUID))
        return;
    const QModelIndex index = _model->indexForUID(itemUID, QString());
    if (index.isValid() && index.parent() == currentIndex().sibling(currentIndex().row(), 0)
        && currentIndex().isValid()) {
        uncompleteItemAtIndex(index);
    } else {
        TaskCommands::Options options = taskCommandOptions();
        options.recordUndo = false;
        const TaskCommandResult result = TaskCommands(_model.data()).uncomplete(itemUID, options);
        const QStringList reopened = result.changed() ? result.uids : QStringList();
        bool nodeMissing = false;
        const bool tree = _mapStyle <= XA_MapStyle_Tree;
        if (tree)
            for (const QString &uid : qAsConst(reopened))
                nodeMissing = nodeMissing || !nodeForUID(uid);
        if (tree) {
            if (nodeMissing) {
                closeAllPickers(nullptr, false);
                _model->reloadItems();
                _model->reload();
            } else {
                showCommandResult(_model.data(), result, true);
            }
        } else if (_mapStyle == XA_MapStyle_KANBAN) {
            if (QQuickItem *card = nodeForUID(itemUID)) {
                card->setProperty("itemCompleted", false);
                card->setProperty("itemCompletedDTS", QString());
            } else {
                reloadKanbanBoard(true);
            }
        } else if (_mapStyle == XA_MapStyle_Dashboard) {
            showCommandResult(_model.data(), result, true);
        }
    }
    // One count announcement: the task's lists (its project among them) and
    // the completed list.
    emit itemCountInListChanged(itemUID, SpecialList::Completed);
}

void AIActionMapWidget::completeStateChangedForTasks(QStringList taskUIDs)
{
    taskUIDs.removeDuplicates();
    if (!_model)
        return;
    QStringList projects;
    QStringList contexts;
    for (const QString &uid : qAsConst(taskUIDs)) {
        if (uid.isEmpty())
            continue;
        projects << _model->getProjectUIDForActionUID(uid);
        for (const QStringList &link : _model->getContextRACIUIDListForActionUID(uid, QStringLiteral("ALL")))
            if (!link.isEmpty())
                contexts << link.first();
    }
    projects.removeDuplicates();
    contexts.removeDuplicates();
    for (const QString &p : qAsConst(projects))
        if (!p.isEmpty())
            emit projectInvalidated(p);
    for (const QString &c : qAsConst(contexts))
        if (!c.isEmpty())
            emit contextInvalidated(c);
    for (const QString &uid : qAsConst(taskUIDs)) {
        if (uid.isEmpty())
            continue;
        if (_mapStyle == XA_MapStyle_Dashboard) {
            ActionModel *panel = modelForCurrentPanel();
            if (!panel)
                break;
            const QModelIndex super = panel->indexForUID(panel->getSuperUIDForActionUID(uid), QString());
            if (super.isValid()) {
                panel->reloadItemAtIndex(super);
                update(super);
            }
        } else {
            reloadTask(uid);
        }
    }
}

void AIActionMapWidget::reloadContextCountForContextUIDList(QStringList uids)
{
    for (const QString &uid : uids)
        emit itemCountForContextUIDChanged(uid);
}

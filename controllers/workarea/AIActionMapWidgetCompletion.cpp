// Completing and reopening tasks from the work area: the open-subtasks and
// repeat-template questions, the undo records of the rows that changed, and
// the counts and nodes to refresh. A request keeps its task's uid and finds
// the row again after every question, since a reload may run meanwhile.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTimer>

#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XAQMLHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"

namespace {
int completedColumn()
{
    return ActionModel::getColumnFromFieldName(QStringLiteral("completed_dt"));
}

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

QSqlDatabase modelConnection(const QSqlDatabase &db)
{
    return db.isValid() ? db : QSqlDatabase::database(QStringLiteral("MASTER"), false);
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
            // The whole open subtree and the task, together.
            QStringList list = m->getSubtasksUIDListForTaskUID(uid, QString());
            list << uid;
            if (canModifyTask(uid)) {
                XADBTransaction transaction(modelConnection(_db));
                for (const QString &task : qAsConst(list))
                    if (!task.isEmpty())
                        m->checkAndMarkAsCompleted(task);
                if (transaction.commit())
                    completeStateChangedForTasks(list);
            }
        } else {
            QTimer::singleShot(1, this, [this, uid]() { reloadNode(uid); });
        }
    } else if (!m->hasClosedSupertasks(uid)) {
        totalsChecked = true;
        if (m->setData(index.sibling(index.row(), completedColumn()), QVariant(QVariant::Date), Qt::EditRole)) {
            QTimer::singleShot(1, this, [this, uid]() { reloadNode(uid); });
            reloadContextCountForContextUIDList(m->getContextUIDListForActionUID(uid, QStringLiteral("ALL")));
        }
    } else {
        // Reopening a subtask reopens its completed supertasks.
        QStringList list = m->supertaskListForUID(uid);
        list << uid;
        QStringList reopened;
        XADBTransaction transaction(modelConnection(_db));
        for (const QString &task : qAsConst(list))
            if (!task.isEmpty() && canModifyTask(task) && m->uncompleteItem(task))
                reopened << task;
        if (transaction.commit())
            completeStateChangedForTasks(reopened);
    }
    // One count announcement: the task's lists and the completed list.
    emit itemCountInListChanged(uid, SpecialList::Completed);
    if (totalsChange || !totalsChecked)
        updateTopViewTotals();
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
    // The row and, when asked, every open row shown below it, in one
    // transaction; rows already complete keep their time. The undo records
    // go out once the writes are stored.
    const QDateTime now = XAClock::now();
    QStringList contexts;
    QStringList changed;
    XADBTransaction transaction(modelConnection(_db));
    std::function<void(const QModelIndex &)> visit = [&](const QModelIndex &row) {
        const QString uid = row.sibling(row.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
        contexts << m->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
        if (!isComplete(cell(row, "completed_dt")) && canModifyTask(uid)
            && m->setData(row.sibling(row.row(), completedColumn()), now, Qt::EditRole))
            changed << uid;
        const QModelIndex parent = row.sibling(row.row(), 0);
        if (!autoCompleteSubs || !m->hasChildren(parent))
            return;
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex child = m->index(r, 0, parent);
            if (child.isValid())
                visit(child);
        }
    };
    visit(index);
    if (!transaction.commit()) {
        m->reloadItems();
        return {};
    }
    for (const QString &uid : qAsConst(changed))
        emit undoableActionTriggered(
            new UndoRedoObject(UndoKind::Completion, uid, QStringLiteral("completed_dt"), QString(), now, this));
    return contexts;
}

void AIActionMapWidget::uncompleteItemAtIndex(QModelIndex index)
{
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!index.isValid() || !m || _readOnlyMode || !makeEditable(index))
        return;
    const QString completed = cell(index, "completed_dt");
    const QString uid = cell(index, "uid");
    if (!isComplete(completed))
        return;
    if (!m->setData(index.sibling(index.row(), completedColumn()), QVariant(QVariant::Date), Qt::EditRole))
        return;
    emit undoableActionTriggered(
        new UndoRedoObject(UndoKind::Completion, uid, QStringLiteral("completed_dt"), completed, QString(), this));
    QTimer::singleShot(1, this, [this, uid]() { reloadNode(uid); });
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
    const bool openSubs = m->hasOpenSubtasks(itemUID);
    if (openSubs && !autoCompleteSubs) {
        askUser(tr("Open subtasks found"),
                tr("There are still open subtasks for one of the tasks you want to complete.<br><br>Complete "
                   "open subtasks first."),
                tr("Cancel"), QString());
        return;
    }
    QStringList list = openSubs ? m->getSubtasksUIDListForTaskUID(itemUID, QString()) : QStringList();
    list << itemUID;
    XADBTransaction transaction(modelConnection(_db));
    for (const QString &uid : qAsConst(list))
        if (!uid.isEmpty())
            m->checkAndMarkAsCompleted(uid);
    if (transaction.commit())
        completeStateChangedForTasks(list);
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
        QStringList list = _model->hasClosedSupertasks(itemUID) ? _model->supertaskListForUID(itemUID) : QStringList();
        list << itemUID;
        QStringList reopened;
        bool nodeMissing = false;
        {
            XADBTransaction transaction(modelConnection(_db));
            for (const QString &uid : qAsConst(list))
                if (!uid.isEmpty() && canModifyTask(uid) && _model->uncompleteItem(uid))
                    reopened << uid;
            if (!transaction.commit())
                reopened.clear();
        }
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
                completeStateChangedForTasks(reopened);
            }
        } else if (_mapStyle == XA_MapStyle_KANBAN) {
            if (QQuickItem *card = nodeForUID(itemUID)) {
                card->setProperty("itemCompleted", false);
                card->setProperty("itemCompletedDTS", QString());
            } else {
                reloadKanbanBoard(true);
            }
        } else if (_mapStyle == XA_MapStyle_Dashboard) {
            completeStateChangedForTasks(reopened);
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

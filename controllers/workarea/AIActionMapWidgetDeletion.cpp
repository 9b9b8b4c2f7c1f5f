// Moving tasks to the trash from the work area and restoring them: the
// questions for several tasks, subtasks and repeat templates, one undo
// record per single task once its write is stored. Each request keeps its
// own uid; the row is found again after every question.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QSqlDatabase>
#include <QTimer>

#include "core/UndoRedoObject.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"

namespace {
// Reads a named field from the row of any index in it. The edit role is used, not the text
// prepared for display.
QString cell(const QModelIndex &index, const char *field)
{
    return index.sibling(index.row(), ActionModel::getColumnFromFieldName(QLatin1String(field)))
        .data(Qt::EditRole)
        .toString();
}

// The false argument keeps Qt from opening the MASTER connection if it is closed.
QSqlDatabase modelConnection(const QSqlDatabase &db)
{
    return db.isValid() ? db : QSqlDatabase::database(QStringLiteral("MASTER"), false);
}
} // namespace

void AIActionMapWidget::delSelectedItem()
{
    // The delay lets the calling handler return first, since the work may open a question and
    // remove the row that called.
    QTimer::singleShot(1, this, &AIActionMapWidget::_delSelectedItem);
}

void AIActionMapWidget::_delSelectedItem()
{
    const QString uid = currentUID();
    if (uid.isEmpty()) {
        askUser(tr("No Task Selected"), tr("Select a task before pressing delete to remove it."), QString(),
                tr("Close"));
        return;
    }
    if (_readOnlyMode || !_model)
        return;
    // One task takes the way of deleteItem, with its own questions and, where no subtasks are
    // open, an undo record.
    if (selectionCount() == 1) {
        deleteItem(uid);
        return;
    }
    // The tasks the user confirms are those selected when asked.
    const QStringList selected = selectedUIDs();
    // The answer 1 stands for the second button; any other result leaves the tasks alone.
    if (askUser(tr("Delete multiple items"),
                tr("There are multiple items selected for deletion.<br><br>Click 'Auto-Delete' to automatically "
                   "delete all selected tasks and open subtasks. This action cannot be undone."),
                tr("Cancel"), tr("Auto-Delete"))
        != 1)
        return;
    // Checked again because events run while the question is open and the model may have gone.
    if (!_model)
        return;
    // The write guard asked once per project of the selection.
    QStringList tasks;
    for (const QString &task : selected)
        if (!task.isEmpty() && !task.startsWith(SpecialList::InternalPrefix))
            tasks << task;
    QHash<QString, bool> writable;
    // Remembers the answer per project. A task without a project may be written; a project is
    // refused when its member type is 0.
    auto mayWrite = [this, &writable](const QString &project) {
        auto it = writable.find(project);
        if (it == writable.end())
            it = writable.insert(project, project.isEmpty()
                                              || _model->getProjectMemberTypeForSharedProjectUID(project) != 0);
        return it.value();
    };
    bool allWritable = true;
    // mayWrite stands first in the expression so that it runs for each project even after a
    // refusal, which fills the memory used below.
    for (const QString &project : _model->getProjectUIDListForActionUIDs(tasks))
        allWritable = mayWrite(project) && allWritable;
    QStringList deleted = tasks;
    // The project of each single task is looked up only if some project refused. With task A in a
    // writable project and B in a refused one, only A stays in the list.
    if (!allWritable) {
        const QHash<QString, QString> projects = _model->getProjectUIDsForActionUIDs(tasks);
        deleted.clear();
        for (const QString &task : qAsConst(tasks))
            if (mayWrite(projects.value(task)))
                deleted << task;
    }
    // Every subtree goes with its task, all in one transaction.
    QStringList visited;
    QStringList written;
    QStringList contexts;
    // The two lists serve different ends: visited gives the contexts to recount, written the rows
    // to take off the list.
    const bool stored = _model->moveSubtreesToTrash(deleted, &visited, &written);
    if (stored)
        contexts = _model->getContextUIDListForActionUIDs(visited);
    else
        deleted.clear();
    for (const QString &task : qAsConst(deleted))
        emit itemCountInListChanged(task, QString());
    reloadContextCountForContextUIDList(contexts);
    // The rows leave the list in place where the list allows it.
    const bool inPlace = stored && _mapStyle != XA_MapStyle_KANBAN && _mapStyle != XA_MapStyle_Dashboard
                         && _mapStyle != XA_MapStyle_Eisenhower && _model->removeTrashedRows(written);
    if (!inPlace)
        emit itemListNeedsReload();
    emit itemCountInListChanged(QString(), SpecialList::Trash);
}

void AIActionMapWidget::deleteItem(QString uid)
{
    if (uid.isEmpty())
        return;
    // The lambda holds its own copy of the uid, and with this as context object it does not run
    // once the widget is destroyed.
    QTimer::singleShot(1, this, [this, uid]() { _deleteItem(uid); });
}

void AIActionMapWidget::_deleteItem(QString uid)
{
    if (uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix) || !_model || !canModifyTask(uid))
        return;
    if (!_model->hasUndeletedSubtasks(uid)) {
        QModelIndex index = _model->indexForUID(uid, QString());
        // The task may be shown only by another model, such as that of a dashboard panel. If
        // neither finds it, the invalid index is turned away by deleteItemAtIndex.
        if (!index.isValid() && activeModel())
            index = activeModel()->indexForUID(uid, QString());
        deleteItemAtIndex(index);
        return;
    }
    if (askUser(tr("Undeleted subtasks found"),
                tr("There are still undeleted subtasks for the task you want to delete.<br><br>Click "
                   "'Auto-Delete' to automatically delete all open subtasks. This action cannot be undone."),
                tr("Cancel"), tr("Auto-Delete"))
        != 1)
        return;
    if (!_model)
        return;
    QStringList contexts;
    {
        // The subtasks and their task are marked in one transaction. The signals stand after the
        // block, so they are sent only once the commit has succeeded. This way makes no undo
        // record, as the question says.
        XADBTransaction transaction(modelConnection(_db));
        for (const QString &sub : _model->getSubtasksUIDListForTaskUID(uid, QString())) {
            _model->checkAndMarkAsDeleted(sub);
            contexts << _model->getContextUIDListForActionUID(sub, QStringLiteral("ALL"));
        }
        _model->checkAndMarkAsDeleted(uid);
        contexts << _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
        if (!transaction.commit())
            return;
    }
    reloadContextCountForContextUIDList(contexts);
    emit itemListNeedsReload();
    emit itemCountInListChanged(uid, QString());
    emit itemCountInListChanged(QString(), SpecialList::Trash);
}

void AIActionMapWidget::deleteItemAtIndex(QModelIndex index)
{
    // The row is removed through the model the index belongs to, which need not be _model. The
    // cast gives null for an invalid index or a model of another class.
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!index.isValid() || !m || _readOnlyMode)
        return;
    const QString uid = cell(index, "uid");
    if (uid.startsWith(SpecialList::InternalPrefix) || !canModifyTask(uid))
        return;
    QStringList contexts;
    // An empty repeat field means an ordinary task, which needs no question.
    if (cell(index, "repeat").isEmpty()) {
        contexts = _deleteItemAtIndex(index);
    } else if (askUser(tr("You are deleting a repeat template"),
                       tr("This is a repeat template. By deleting this entry all occurences will be marked as "
                          "deleted."),
                       tr("Cancel"), tr("Delete Template"))
               == 1) {
        // The list may have been reloaded while the question was open.
        QModelIndex again = _model ? _model->indexForUID(uid, QString()) : QModelIndex();
        if (!again.isValid() && activeModel())
            again = activeModel()->indexForUID(uid, QString());
        // If the task left both models during the question, nothing is deleted and the context
        // list stays empty.
        if (again.isValid()) {
            contexts = _deleteItemAtIndex(again);
            emit itemListNeedsReload();
            emit itemCountInListChanged(uid, QString());
        }
    }
    emit itemCountInListChanged(QString(), SpecialList::Trash);
    reloadContextCountForContextUIDList(contexts);
}

// Removes one row and records the undo step. Returns the contexts of the task for the caller to
// recount, or an empty list if nothing was removed.
QStringList AIActionMapWidget::_deleteItemAtIndex(QModelIndex index)
{
    ActionModel *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!m || !index.isValid())
        return {};
    const QString uid = index.sibling(index.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
    // Read before the removal, because the index no longer points to this task afterwards.
    const QStringList contexts = m->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    // An open editor is ended while its row still exists.
    endEdit(true);
    // A refused removal leaves before the undo record, so undo never holds a deletion that did not
    // happen.
    if (!m->removeRows(index.row(), 1, index.parent()))
        return {};
    emit undoableActionTriggered(new UndoRedoObject(UndoKind::Trash, uid, QStringLiteral("deleted_flag"),
                                                    QStringLiteral("0"), QStringLiteral("1"), this));
    emit itemListNeedsReload();
    emit itemCountInListChanged(uid, QString());
    return contexts;
}

void AIActionMapWidget::undeleteItem(QString uid)
{
    if (uid.isEmpty())
        return;
    QTimer::singleShot(1, this, [this, uid]() { _undeleteItem(uid); });
}

void AIActionMapWidget::_undeleteItem(QString uid)
{
    if (uid.isEmpty() || !_model || !canModifyTask(uid))
        return;
    const int flagColumn = ActionModel::getColumnFromFieldName(QStringLiteral("deleted_flag"));
    const int superColumn = ActionModel::getColumnFromFieldName(QStringLiteral("super_uid"));
    {
        XADBTransaction transaction(modelConnection(_db));
        const QModelIndex index = _model->indexForUID(uid, QString());
        if (index.isValid()) {
            _model->setData(index.sibling(index.row(), flagColumn), QStringLiteral("0"), Qt::EditRole);
            // The restored task becomes a top-level one; under a parent still in the trash it
            // would stay out of sight.
            if (!cell(index, "super_uid").isEmpty())
                _model->setData(index.sibling(index.row(), superColumn), QString(), Qt::EditRole);
        } else if (!_model->getSuperUIDForActionUID(uid).isEmpty()) {
            // Not on screen: restored by uid, out of a parent that may
            // still be in the trash.
            _model->setSuperUIDForUID(QString(), uid, QString(), true);
        }
        // Runs for both cases above, whether the row was on screen or only known by uid.
        _model->undeleteItem(uid);
        // Stored only when the task exists and is out of the trash now.
        const QVariant exists = _model->getValueFromSQL(QStringLiteral("select uid from aiitems where uid=?"), {uid});
        const QString flag =
            _model->getValueFromSQL(QStringLiteral("select deleted_flag from aiitems where uid=?"), {uid}).toString();
        // The commit stands last in the chain, so it is tried only when the task exists and its
        // flag is empty or "0".
        if (!exists.isValid() || (!flag.isEmpty() && flag != QLatin1String("0")) || !transaction.commit())
            return;
    }
    const QStringList contexts = _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    // The reverse of the record made on deletion, with "1" as the old value. The new value is
    // empty, which the check above treats like "0".
    emit undoableActionTriggered(
        new UndoRedoObject(UndoKind::Trash, uid, QStringLiteral("deleted_flag"), QStringLiteral("1"), QString(), this));
    emit itemListNeedsReload();
    emit itemCountInListChanged(uid, QString());
    reloadContextCountForContextUIDList(contexts);
}

// Item commands of the work area: comment edits kept until they are saved,
// title edits, completion and deletion with their undo records.
#include "controllers/AIActionMapWidget.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"

namespace {
// Applies comment, title, completion and deletion commands to the current model and reports them
// by signals. Comment edits wait in a cache until saveCachedUpdate writes them, which
// prepareModelChange triggers before the model goes. Completion and deletion first check read-only
// mode, subtasks and repeat templates. The paths for a single index then emit an UndoRedoObject,
// while the bulk paths work by uid after a question and record no undo step. Context uids are
// collected on the way so that their counters can be refreshed.
int column(const char *field)
{
    return ActionModel::getColumnFromFieldName(QLatin1String(field));
}

// Any column of the row will do as index, since the named field is reached through sibling().
QString cell(const QModelIndex &index, const char *field)
{
    return index.sibling(index.row(), column(field)).data(Qt::EditRole).toString();
}

// A bare date such as "2024-03-05" has ten characters and counts as open, as does an empty text;
// only a date followed by more counts as complete.
bool isComplete(const QString &completedText)
{
    return completedText.size() >= 11;
}

// Blocks until the user has answered. Callers treat 1 as consent and every other value as cancel.
int askUser(const QString &title, const QString &informative, const QString &cancel, const QString &ok)
{
    XAQMLHelper *dialog = new XAQMLHelper(nullptr);
    const int answer = dialog->execDialogForApplication(title, title, informative, QString(), QString(), cancel, ok);
    // The dialog has no parent, so nothing else would free it.
    dialog->deleteLater();
    return answer;
}
} // namespace

// The order matters: QML leaves edit mode first, so that a comment it hands over while closing is
// already in the cache when saveCachedUpdate runs against the model still in place.
void AIActionMapWidget::prepareModelChange()
{
    callQml(_sceneRoot, "endEditMode");
    saveCachedUpdate();
    endEdit(true);
}

void AIActionMapWidget::cachedCommentChangedByIndex(QModelIndex index, QString newValue)
{
    // Kept by task and list uid, never by model index: the model may be
    // replaced or reset before the edit is written.
    if (!index.isValid())
        return;
    _cachedCommentPending = true;
    _cachedCommentTaskUID = index.sibling(index.row(), 2).data().toString();
    _cachedCommentProjectUID = index.sibling(index.row(), 3).data().toString();
    _cachedCommentText = newValue;
}

// Has its own flag and text, so a list comment and a task comment can be pending together.
void AIActionMapWidget::cachedProjectCommentChanged(QString uid, QString newValue)
{
    _cachedListCommentPending = true;
    _cachedListCommentUID = uid;
    _cachedListCommentText = newValue;
}

// Shares the cache of the project comments; saveCachedUpdate tells the two apart by the load flag.
void AIActionMapWidget::cachedContextCommentChanged(QString uid, QString newValue)
{
    cachedProjectCommentChanged(uid, newValue);
}

// Returns true when the model holds the text and false when the edit has to stay in the cache. The
// row is looked up afresh by uid, as it may have moved since the edit.
bool AIActionMapWidget::writeCachedTaskComment()
{
    ActionModel *m = modelForCurrentPanel();
    if (!m)
        return false;
    const QModelIndex index = m->indexForUID(_cachedCommentTaskUID, _cachedCommentProjectUID);
    if (!index.isValid())
        return false;
    // Text that is already stored counts as saved, without a write and without touching column 12.
    if (index.sibling(index.row(), 14).data().toString() == _cachedCommentText)
        return true;
    if (!m->setData(index.sibling(index.row(), 14), _cachedCommentText, Qt::EditRole))
        return false;
    // Set only after the comment was accepted, so a refused write leaves this cell alone.
    m->setData(index.sibling(index.row(), 12), QStringLiteral("1"), Qt::EditRole);
    return true;
}

void AIActionMapWidget::saveCachedUpdate()
{
    // The edit stays pending and is written by a later call, once the rebuild is over.
    if (_rebuildInProgress)
        return;
    if (_cachedCommentPending) {
        if (writeCachedTaskComment()) {
            _cachedCommentPending = false;
            _cachedCommentText.clear();
        } else {
            // Kept for the next try; the user learns that it was not saved.
            emit cachedCommentSaveFailed(_cachedCommentTaskUID);
            QObject *window = _sceneRoot ? _sceneRoot->window() : nullptr;
            // Functions of a QML window take QVariant arguments, so the signature is checked in
            // that form. If the window lacks the function, the signal above is the only report.
            if (window && window->metaObject()->indexOfMethod("prepMessageDialog(QVariant,QVariant,QVariant,QVariant)") >= 0) {
                QMetaObject::invokeMethod(window, "prepMessageDialog", Q_ARG(QVariant, tr("Note not saved")),
                                          Q_ARG(QVariant, tr("The note could not be saved.")),
                                          Q_ARG(QVariant, tr("The task is not in the list on screen any more. "
                                                             "Your text is kept and saved with the next change.")),
                                          Q_ARG(QVariant, QString()));
                QMetaObject::invokeMethod(window, "showMessageDialogWithButtons", Q_ARG(QVariant, QString()),
                                          Q_ARG(QVariant, QString()), Q_ARG(QVariant, tr("OK")));
            }
        }
    }
    // Independent of the task comment: a failure above does not stop this one. If the model
    // refuses the text, flag and text stay for the next call.
    if (_cachedListCommentPending && _model) {
        const bool ok = _currentLoadFlag == 1
                            ? _model->setContextCommentForContextUID(_cachedListCommentUID, _cachedListCommentText)
                            : _model->setProjectCommentForProjectUID(_cachedListCommentUID, _cachedListCommentText);
        if (ok) {
            _cachedListCommentPending = false;
            _cachedListCommentText.clear();
        }
    }
}

bool AIActionMapWidget::hasPendingCommentEdit() const
{
    return _cachedCommentPending || _cachedListCommentPending;
}

// --- Title edits ---------------------------------------------------------------

void AIActionMapWidget::dataChangedByIndex(QModelIndex index, QString field, QString value)
{
    xaDebug() << "void AIActionMapWidget::dataChangedByIndex(QModelIndex, QString, QString)" << field << value;
    // Done before the checks below, so that editing also ends when the value is unchanged or
    // cannot be written.
    if (!_editingUID.isEmpty()) {
        _editingUID.clear();
        emit editingChanged();
    }
    if (!_model || !index.isValid() || _readOnlyMode)
        return;
    const int col = ActionModel::getColumnFromFieldName(field);
    if (col < 0)
        return;
    const QModelIndex target = index.sibling(index.row(), col);
    // An unchanged title causes neither a write nor itemTitleChanged.
    if (target.data(Qt::EditRole).toString() == value)
        return;
    _model->setData(target, value, Qt::EditRole);
    if (field == QLatin1String("name"))
        emit itemTitleChanged();
}

void AIActionMapWidget::undoText()
{
    // Acts inside the open text editor only; without a task being edited, or without its node,
    // nothing happens.
    if (QQuickItem *node = _editingUID.isEmpty() ? nullptr : nodeForUID(_editingUID))
        callQml(node, "undoEditText");
}

void AIActionMapWidget::redoText()
{
    if (QQuickItem *node = _editingUID.isEmpty() ? nullptr : nodeForUID(_editingUID))
        callQml(node, "redoEditText");
}

// --- Completion --------------------------------------------------------------------------

void AIActionMapWidget::toggleCompletedForIndex(QModelIndex index)
{
    // The work runs from the event loop after the calling handler has returned, since it may open
    // a dialog or reload the items. The index is checked again there.
    _toggleIndex = index;
    QTimer::singleShot(1, this, &AIActionMapWidget::_toggleCompletedForIndex);
}

void AIActionMapWidget::_toggleCompletedForIndex()
{
    const QModelIndex index = _toggleIndex;
    if (_readOnlyMode || !_model || !index.isValid())
        return;
    const QString uid = cell(index, "uid");
    if (isComplete(cell(index, "completed_dt"))) {
        // Reopening records its undo step too.
        uncompleteItemAtIndex(index);
        // uncompleteItemAtIndex does not refresh the context counters, whereas completeItemAtIndex
        // does, so only this branch has to.
        reloadContextCountForContextUIDList(_model->getContextUIDListForActionUID(uid, QStringLiteral("ALL")));
    } else if (!_model->hasOpenSubtasks(uid)) {
        completeItemAtIndex(index, false);
    } else if (askUser(tr("Open subtasks found"),
                       tr("There are still open subtasks for the task you want to complete.<br><br>Click "
                          "'Auto-Complete' to automatically mark all open subtasks as completed. This action "
                          "cannot be undone."),
                       tr("Cancel"), tr("Auto-Complete")) == 1) {
        // The subtasks come first and the task itself last. The loop works with uids because no
        // index is needed until reloadItems refreshes the rows.
        QStringList uids = _model->getSubtasksUIDListForTaskUID(uid, QString());
        uids << uid;
        for (const QString &task : uids) {
            if (!task.isEmpty())
                _model->checkAndMarkAsCompleted(task);
        }
        _model->reloadItems();
    }
    emit itemCountInListChanged(uid, QString());
    emit itemCountInListChanged(QString(), QStringLiteral("GLOBAL COMPLETED"));
}

void AIActionMapWidget::completeItemAtIndex(QModelIndex index, bool autoCompleteSubs)
{
    if (!index.isValid() || !_model || _readOnlyMode)
        return;
    QStringList contexts;
    // A plain task is completed without a question; a repeat template needs consent. After a
    // cancel the list of contexts is empty and no counter is refreshed.
    if (cell(index, "repeat").isEmpty()
        || askUser(tr("You are completing a template"),
                   tr("This is a repeat template. By completing this entry all occurences will be marked as "
                      "completed."),
                   tr("Cancel"), tr("Complete")) == 1)
        contexts = _completeItemAtIndex(index, autoCompleteSubs);
    reloadContextCountForContextUIDList(contexts);
}

// Completes the task and, if asked, its children by calling itself. A parent with two children
// returns the contexts of all three and emits three undo records, each with its own uid and time.
// Callers have done the checks on model and read-only mode.
QStringList AIActionMapWidget::_completeItemAtIndex(QModelIndex index, bool autoCompleteSubs)
{
    const QString uid = index.sibling(index.row(), 2).data(Qt::DisplayRole).toString();
    QStringList contexts = _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    const QDateTime now = XAClock::now();
    _model->setData(index.sibling(index.row(), column("completed_dt")), now, Qt::EditRole);
    emit undoableActionTriggered(new UndoRedoObject(5, uid, QStringLiteral("completed_dt"), QString(), now, this));
    // The children are looked for under column 0, whatever column the index has.
    if (autoCompleteSubs && _model->hasChildren(index.sibling(index.row(), 0))) {
        const QModelIndex parent = index.sibling(index.row(), 0);
        // rowCount is asked again on each pass, because completing a child may change the rows.
        for (int row = 0; row < _model->rowCount(parent); ++row) {
            const QModelIndex child = _model->index(row, 0, parent);
            if (child.isValid())
                contexts << _completeItemAtIndex(child, true);
        }
    }
    return contexts;
}

void AIActionMapWidget::uncompleteItemAtIndex(QModelIndex index)
{
    if (!index.isValid() || !_model || _readOnlyMode)
        return;
    // Read before the cell is cleared, since the undo record needs the old date.
    const QString completed = cell(index, "completed_dt");
    const QString uid = cell(index, "uid");
    if (!isComplete(completed))
        return;
    // A null date empties the cell. The undo record mirrors the one for completion: there from
    // empty to now, here from the old date to empty.
    _model->setData(index.sibling(index.row(), column("completed_dt")), QVariant(QVariant::Date), Qt::EditRole);
    emit undoableActionTriggered(
        new UndoRedoObject(5, uid, QStringLiteral("completed_dt"), completed, QString(), this));
}

void AIActionMapWidget::reloadContextCountForContextUIDList(QStringList uids)
{
    // A uid that occurs twice is announced twice; the collecting methods do not remove duplicates.
    for (const QString &uid : uids)
        emit itemCountForContextUIDChanged(uid);
}

// --- Deletion ------------------------------------------------------------------------------

void AIActionMapWidget::delSelectedItem()
{
    // Deferred like the completion toggle, so that dialogs and row removal happen outside the
    // calling handler.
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
    // A single task goes through deleteItem, which can record an undo step; the question below is
    // for several tasks only.
    if (selectionCount() == 1) {
        deleteItem(uid);
        return;
    }
    if (askUser(tr("Delete multiple items"),
                tr("There are multiple items selected for deletion.<br><br>Click 'Auto-Delete' to automatically "
                   "delete all selected tasks and open subtasks. This action cannot be undone."),
                tr("Cancel"), tr("Auto-Delete")) != 1)
        return;
    QStringList contexts;
    for (const QString &task : selectedUIDs()) {
        // Subtasks are marked before their parent, and a task selected together with its parent is
        // handled in both roles.
        for (const QString &sub : _model->getSubtasksUIDListForTaskUID(task, QString())) {
            _model->checkAndMarkAsDeleted(sub);
            contexts << _model->getContextUIDListForActionUID(sub, QStringLiteral("ALL"));
        }
        _model->checkAndMarkAsDeleted(task);
        contexts << _model->getContextUIDListForActionUID(task, QStringLiteral("ALL"));
        emit itemCountInListChanged(task, QString());
    }
    reloadContextCountForContextUIDList(contexts);
    // Asked for once after the loop, so the rows are not rebuilt while the selection is being
    // worked through.
    emit itemListNeedsReload();
    emit itemCountInListChanged(QString(), QStringLiteral("GLOBAL DELETED"));
}

void AIActionMapWidget::deleteItem(QString uid)
{
    if (uid.isEmpty() || !_model)
        return;
    // Only a task without undeleted subtasks takes the undoable path. If it is not in the model,
    // the index is invalid and deleteItemAtIndex returns at once.
    if (!_model->hasUndeletedSubtasks(uid)) {
        deleteItemAtIndex(_model->indexForUID(uid, QString()));
        return;
    }
    if (askUser(tr("Undeleted subtasks found"),
                tr("There are still undeleted subtasks for the task you want to delete.<br><br>Click "
                   "'Auto-Delete' to automatically delete all open subtasks. This action cannot be undone."),
                tr("Cancel"), tr("Auto-Delete")) != 1)
        return;
    QStringList contexts;
    for (const QString &sub : _model->getSubtasksUIDListForTaskUID(uid, QString())) {
        _model->checkAndMarkAsDeleted(sub);
        contexts << _model->getContextUIDListForActionUID(sub, QStringLiteral("ALL"));
    }
    _model->checkAndMarkAsDeleted(uid);
    contexts << _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    reloadContextCountForContextUIDList(contexts);
    emit itemListNeedsReload();
    emit itemCountInListChanged(uid, QString());
    emit itemCountInListChanged(QString(), QStringLiteral("GLOBAL DELETED"));
}

void AIActionMapWidget::deleteItemAtIndex(QModelIndex index)
{
    if (!index.isValid() || !_model || _readOnlyMode)
        return;
    const QString uid = cell(index, "uid");
    QStringList contexts;
    // A plain task is deleted without a question, a repeat template only after consent.
    if (cell(index, "repeat").isEmpty()) {
        contexts = _deleteItemAtIndex(index);
    } else if (askUser(tr("You are deleting a repeat template"),
                       tr("This is a repeat template. By deleting this entry all occurences will be marked as "
                          "deleted."),
                       tr("Cancel"), tr("Delete Template")) == 1) {
        contexts = _deleteItemAtIndex(index);
        emit itemListNeedsReload();
        emit itemCountInListChanged(uid, QString());
    }
    emit itemCountInListChanged(QString(), QStringLiteral("GLOBAL DELETED"));
    reloadContextCountForContextUIDList(contexts);
}

QStringList AIActionMapWidget::_deleteItemAtIndex(QModelIndex index)
{
    // The uid and contexts have to be read now: after removeRows the index no longer points to
    // this task.
    const QString uid = index.sibling(index.row(), 2).data(Qt::DisplayRole).toString();
    const QStringList contexts = _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    // The editor and the selection are released before the row goes, so that neither refers to a
    // removed row.
    endEdit(true);
    if (_selectionModel)
        _selectionModel->clear();
    _model->removeRows(index.row(), 1, index.parent());
    emit undoableActionTriggered(
        new UndoRedoObject(3, uid, QStringLiteral("deleted_flag"), QStringLiteral("0"), QStringLiteral("1"), this));
    emit itemListNeedsReload();
    emit itemCountInListChanged(uid, QString());
    return contexts;
}

void AIActionMapWidget::undeleteItem(QString uid)
{
    if (uid.isEmpty() || !_model)
        return;
    const QModelIndex index = _model->indexForUID(uid, QString());
    // The row is updated only if the task is in the model; undeleteItem below runs by uid in
    // either case.
    if (index.isValid()) {
        _model->setData(index.sibling(index.row(), column("deleted_flag")), QStringLiteral("0"), Qt::EditRole);
        // The write is skipped when the cell is already empty.
        if (!cell(index, "super_uid").isEmpty())
            _model->setData(index.sibling(index.row(), column("super_uid")), QString(), Qt::EditRole);
    }
    _model->undeleteItem(uid);
    const QStringList contexts = _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    emit undoableActionTriggered(
        new UndoRedoObject(3, uid, QStringLiteral("deleted_flag"), QStringLiteral("1"), QString(), this));
    emit itemListNeedsReload();
    emit itemCountInListChanged(uid, QString());
    reloadContextCountForContextUIDList(contexts);
}


/*
 * Opens, clears and saves notes for the work area. Open and clear requests close the pickers, and
 * the task's note and both clear commands first store a uid and finish 1 ms later in a second
 * method that reads it back. Typed text takes another path: it waits in one slot for a task and
 * one for a project or context until saveCachedUpdate or takeUnwrittenComments writes it to the
 * model. Both clear commands run saveCachedUpdate after the user agrees and before they empty the
 * note.
 */
#include "controllers/taskpanel/TaskNotes.h"
#include "controllers/workarea/WorkAreaCommands.h"
#include "controllers/workarea/WorkAreaScene.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "core/XADebug.h"
#include "models/ActionModel.h"

// The work area is also the QObject parent, so it owns this object and deletes it together with
// itself.
TaskNotes::TaskNotes(AIActionMapWidget *workArea)
    : QObject(workArea), _workArea(workArea)
{
}

// The model of the task's row: the selected panel's on the dashboard and
// the matrix, else the work area's.
ActionModel *TaskNotes::rowModel() const
{
    AIActionMapWidget *w = _workArea;
    return (w->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard
            || w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower)
        ? w->modelForCurrentPanel()
        : w->model();
}

// --- The note editor ----------------------------------------------------------------

void TaskNotes::showCommentInspectorForItem(const QString &uid)
{
    xaDebug() << "TaskNotes::showCommentInspectorForItem" << uid;
    AIActionMapWidget *w = _workArea;
    // Pickers close even when the uid turns out to be empty and no note opens.
    w->closeAllPickers(nullptr, false);
    if (uid.isEmpty())
        return;
    // With no row or several rows selected, the task's row is selected first. A uid the model does
    // not hold leaves the selection as it was, and the note is still requested.
    if (w->selectionCount() != 1 && w->model()) {
        const QModelIndex index = w->model()->indexForUID(uid, QString());
        if (index.isValid())
            w->changeSelectionByIndex(QString(), index, 0, QString(), nullptr);
    }
    // The timer's slot takes no argument, so the uid travels in a member and has to be set before
    // the timer starts. Since the timer is bound to this object, nothing is called once the object
    // is gone.
    _pendingCommentWindowUID = uid;
    QTimer::singleShot(1, this, &TaskNotes::showPendingCommentInspector);
}

void TaskNotes::showPendingCommentInspector()
{
    if (!_pendingCommentWindowUID.isEmpty())
        emit _workArea->showCommentInspectorRequested(_pendingCommentWindowUID);
}

void TaskNotes::showCommentInspectorForProject(const QString &uid)
{
    _workArea->closeAllPickers(nullptr, false);
    if (!uid.isEmpty())
        emit _workArea->showCommentInspectorForProjectRequested(uid);
}

void TaskNotes::showCommentInspectorForContext(const QString &uid)
{
    _workArea->closeAllPickers(nullptr, false);
    if (!uid.isEmpty())
        emit _workArea->showCommentInspectorForContextRequested(uid);
}

// --- Clearing -------------------------------------------------------------------------

void TaskNotes::clearCommentForItem(const QString &uid)
{
    xaDebug() << "TaskNotes::clearCommentForItem" << uid;
    // Nothing is checked or asked yet: the caller gets control back first, and the tests, the
    // question and the write all happen in clearPendingCommentForItem.
    _pendingClearCommentUID = uid;
    QTimer::singleShot(1, this, &TaskNotes::clearPendingCommentForItem);
}

void TaskNotes::clearPendingCommentForItem()
{
    AIActionMapWidget *w = _workArea;
    w->closeAllPickers(nullptr, false);
    // A local copy, because a new request may replace the member while the question below is open.
    // The task asked about stays the one that is cleared.
    const QString uid = _pendingClearCommentUID;
    if (uid.isEmpty())
        return;
    ActionModel *m = rowModel();
    if (!m)
        return;
    QModelIndex index = m->indexForUID(uid, QString());
    if (!index.isValid())
        return;
    // Tested before the question, so the user is not asked about a task that cannot be changed.
    if (!w->canModifyTask(uid) || w->readOnlyMode())
        return;
    if (w->selectionCount() != 1)
        w->changeSelectionByIndex(QString(), index, 0, QString(), nullptr);
    // Only the answer 1 goes on; any other result leaves the note alone. The texts use the
    // translation context of AIActionMapWidget, and a plain tr() here would look them up under
    // TaskNotes.
    if (w->commands()->askUser(AIActionMapWidget::tr("Clear comment"),
                   AIActionMapWidget::tr("Do you really want to clear the comment field for this task? This action cannot be undone."),
                   AIActionMapWidget::tr("Cancel"), AIActionMapWidget::tr("Clear comment"))
        != 1)
        return;
    // Typed text is written before the clearing. If it were still pending afterwards, a later save
    // would put it back into the emptied note.
    saveCachedUpdate();
    // The list may have been reloaded while the question was open: the row
    // is found again.
    m = rowModel();
    index = m ? m->indexForUID(uid, QString()) : QModelIndex();
    if (!index.isValid())
        return;
    const int comment = ActionModel::getColumnFromFieldName(QStringLiteral("comment"));
    const int delegated = ActionModel::getColumnFromFieldName(QStringLiteral("delegatedto"));
    // When the model refuses the empty text, nothing else is touched: neither the second field,
    // nor the row, nor the inspector.
    if (!m->setData(index.sibling(index.row(), comment), QVariant(QStringLiteral("")), Qt::EditRole))
        return;
    // The same field gets the same value when takeUnwrittenComments writes a note by uid, so the
    // two fields are set together here as well.
    m->setData(index.sibling(index.row(), delegated), QVariant(QStringLiteral("1")), Qt::EditRole);
    // The board reloads the task by its uid, while the other styles reload the row in the model
    // and then repaint it.
    if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        w->reloadTask(uid);
    } else {
        m->reloadItemAtIndex(index);
        w->update(index);
    }
    // The inspector showing the task shows the cleared note.
    if (w->taskPanel() && w->taskPanel()->uid() == uid)
        w->taskPanel()->setTask(index);
    else if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard
             || w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN
             || w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower)
        w->loadInspectorValues();
}

void TaskNotes::clearCommentForProjectOrContext(const QString &uid)
{
    _pendingClearCommentUID = uid;
    QTimer::singleShot(1, this, &TaskNotes::clearPendingCommentForProjectOrContext);
}

void TaskNotes::clearPendingCommentForProjectOrContext()
{
    AIActionMapWidget *w = _workArea;
    w->closeAllPickers(nullptr, false);
    const QString uid = _pendingClearCommentUID;
    if (uid.isEmpty() || !w->model())
        return;
    if (w->commands()->askUser(AIActionMapWidget::tr("Clear comment"),
                   AIActionMapWidget::tr("Do you really want to clear this comment field? This action cannot be undone."),
                   AIActionMapWidget::tr("Cancel"), AIActionMapWidget::tr("Clear comment"))
        != 1)
        return;
    saveCachedUpdate();
    // Whatever the save above could not write is dropped here, so that it cannot refill the note
    // after it was cleared.
    _cachedListCommentText.clear();
    _cachedListCommentPending = false;
    // The uid does not tell a context from a project; the list currently loaded decides. Write
    // permission is asked for projects only.
    if (w->currentLoadFlag() == ActionModel::LoadByContextUID) {
        w->model()->setContextCommentForContextUID(uid, QString());
        w->reloadValuesForContextSettingsInspector();
    } else {
        if (!w->canWriteProject(uid))
            return;
        w->model()->setProjectCommentForProjectUID(uid, QString());
        w->reloadValuesForProjectSettingsInspector();
    }
}

// --- Edits kept until they are written -------------------------------------------------

void TaskNotes::cachedCommentChangedByIndex(const QModelIndex &index, const QString &newValue)
{
    AIActionMapWidget *w = _workArea;
    // Kept by task and list uid, never by model index: the model may be
    // replaced or reset before the edit is written.
    if (!index.isValid() || w->scene()->rebuildInProgress() || w->readOnlyMode() || !w->makeEditable(index))
        return;
    if (index.sibling(index.row(), col(TaskColumn::Note)).data(Qt::EditRole).toString() == newValue)
        return;
    // The flag marks the edit, not the text, because an emptied note is an edit too. There is one
    // slot: if "a" and then "ab" arrive before a save, only "ab" is written.
    _cachedCommentPending = true;
    _cachedCommentTaskUID = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
    _cachedCommentProjectUID = index.sibling(index.row(), col(TaskColumn::Project)).data().toString();
    _cachedCommentText = newValue;
}

void TaskNotes::cachedListCommentChanged(const QString &uid, const QString &newValue)
{
    _cachedListCommentPending = true;
    _cachedListCommentUID = uid;
    _cachedListCommentText = newValue;
}

// True means the row holds the kept text, whether it was written now or was already there, and the
// caller may then drop the edit. False means there was no model, no such row or a refused write;
// the slot is not changed here in either case.
bool TaskNotes::writeCachedTaskComment()
{
    ActionModel *m = _workArea->modelForCurrentPanel();
    if (!m)
        return false;
    const QModelIndex index = m->indexForUID(_cachedCommentTaskUID, _cachedCommentProjectUID);
    if (!index.isValid())
        return false;
    if (index.sibling(index.row(), col(TaskColumn::Note)).data().toString() == _cachedCommentText)
        return true;
    if (!m->setData(index.sibling(index.row(), col(TaskColumn::Note)), _cachedCommentText, Qt::EditRole))
        return false;
    m->setData(index.sibling(index.row(), col(TaskColumn::RichNote)), QStringLiteral("1"), Qt::EditRole);
    return true;
}

void TaskNotes::writeCachedListComment()
{
    AIActionMapWidget *w = _workArea;
    if (!_cachedListCommentPending || !w->model())
        return;
    const bool ok = w->currentLoadFlag() == ActionModel::LoadByContextUID
        ? w->model()->setContextCommentForContextUID(_cachedListCommentUID, _cachedListCommentText)
        : w->model()->setProjectCommentForProjectUID(_cachedListCommentUID, _cachedListCommentText);
    // After a failed write the flag and the text stay, so the next call tries again.
    if (ok) {
        _cachedListCommentPending = false;
        _cachedListCommentText.clear();
    }
}

void TaskNotes::saveCachedUpdate()
{
    AIActionMapWidget *w = _workArea;
    // During a rebuild nothing is written or reported; both edits stay pending for a later call.
    if (w->scene()->rebuildInProgress())
        return;
    if (_cachedCommentPending) {
        if (writeCachedTaskComment()) {
            _cachedCommentPending = false;
            _cachedCommentText.clear();
        } else {
            // Kept for the next try; the user learns that it was not saved.
            emit w->cachedCommentSaveFailed(_cachedCommentTaskUID);
            // The dialog belongs to the window. Without a scene root, a window or the method
            // looked up below, the signal above is the only notice.
            QObject *window = w->sceneRoot() ? w->sceneRoot()->window() : nullptr;
            if (window
                && window->metaObject()->indexOfMethod("prepMessageDialog(QVariant,QVariant,QVariant,QVariant)") >= 0) {
                QMetaObject::invokeMethod(window, "prepMessageDialog", Q_ARG(QVariant, AIActionMapWidget::tr("Note not saved")),
                                          Q_ARG(QVariant, AIActionMapWidget::tr("The note could not be saved.")),
                                          Q_ARG(QVariant, AIActionMapWidget::tr("The task is not in the list on screen any more. "
                                                             "Your text is kept and saved with the next change.")),
                                          Q_ARG(QVariant, QString()));
                QMetaObject::invokeMethod(window, "showMessageDialogWithButtons", Q_ARG(QVariant, QString()),
                                          Q_ARG(QVariant, QString()), Q_ARG(QVariant, AIActionMapWidget::tr("OK")));
            }
        }
    }
    // Runs even when the task's note failed, since the two slots are independent.
    writeCachedListComment();
}

bool TaskNotes::hasPendingCommentEdit() const
{
    return _cachedCommentPending || _cachedListCommentPending;
}

QString TaskNotes::takeUnwrittenComments()
{
    AIActionMapWidget *w = _workArea;
    if (_cachedCommentPending) {
        // In its row when the list on screen holds it, else by the task's
        // uid (another list, a sync moved it); no word of a failure here.
        bool written = !w->scene()->rebuildInProgress() && writeCachedTaskComment();
        // The fallback needs no row on screen, and it is also the path taken while the scene is
        // being rebuilt.
        ActionModel *m = w->model();
        if (!written && m)
            written = m->setValueForUID(_cachedCommentTaskUID, QStringLiteral("comment"), _cachedCommentText)
                && m->setValueForUID(_cachedCommentTaskUID, QStringLiteral("delegatedto"), QStringLiteral("1"));
        if (written) {
            _cachedCommentPending = false;
            _cachedCommentText.clear();
        }
    }
    writeCachedListComment();
    // What is still pending at this point was refused by each write tried above. The task's text
    // comes first, then the project's or context's.
    QStringList texts;
    if (_cachedCommentPending)
        texts << _cachedCommentText;
    if (_cachedListCommentPending)
        texts << _cachedListCommentText;
    // Cleared whether written or not: the caller now holds the only copy of the returned text, and
    // a second call returns nothing.
    _cachedCommentPending = false;
    _cachedListCommentPending = false;
    _cachedCommentText.clear();
    _cachedListCommentText.clear();
    return texts.join(QString());
}

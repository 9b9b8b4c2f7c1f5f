// Item commands of the work area: comment edits kept until they are saved
// and the text commands of the node being edited.
#include "controllers/workarea/AIActionMapWidget.h"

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


// To be called before the model is replaced or reloaded, while pending edits can still find their
// rows. The inspector is hidden even in read-only mode; the saving steps are skipped there.
void AIActionMapWidget::prepareModelChange()
{
    hideLibraryInspector();
    if (_readOnlyMode)
        return;
    // QML leaves edit mode before the save, so a comment handed over during this call is still
    // written by saveCachedUpdate.
    callQml(_sceneRoot, "endEditMode");
    saveCachedUpdate();
    endEdit(true);
}

void AIActionMapWidget::cachedCommentChangedByIndex(QModelIndex index, QString newValue)
{
    // Kept by task and list uid, never by model index: the model may be
    // replaced or reset before the edit is written.
    if (!index.isValid() || _rebuildInProgress || _readOnlyMode || !makeEditable(index))
        return;
    // Text equal to the stored note starts no pending edit, which spares a needless write.
    if (index.sibling(index.row(), col(TaskColumn::Note)).data(Qt::EditRole).toString() == newValue)
        return;
    _cachedCommentPending = true;
    // The uid is read after makeEditable, because that call can store a generated occurrence under
    // a uid of its own.
    _cachedCommentTaskUID = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
    _cachedCommentProjectUID = index.sibling(index.row(), col(TaskColumn::Project)).data().toString();
    _cachedCommentText = newValue;
}

void AIActionMapWidget::cachedProjectCommentChanged(QString uid, QString newValue)
{
    // There is one slot for list comments, and a later call replaces its content. Save before
    // another list's comment is edited.
    _cachedListCommentPending = true;
    _cachedListCommentUID = uid;
    _cachedListCommentText = newValue;
}

void AIActionMapWidget::cachedContextCommentChanged(QString uid, QString newValue)
{
    // Contexts share the slot with projects; saveCachedUpdate tells them apart by
    // _currentLoadFlag, so the save must come before that flag changes.
    cachedProjectCommentChanged(uid, newValue);
}

// True means the note is in the model, whether written now or already equal; false tells
// saveCachedUpdate to keep the edit pending.
bool AIActionMapWidget::writeCachedTaskComment()
{
    ActionModel *m = modelForCurrentPanel();
    if (!m)
        return false;
    const QModelIndex index = m->indexForUID(_cachedCommentTaskUID, _cachedCommentProjectUID);
    if (!index.isValid())
        return false;
    if (index.sibling(index.row(), col(TaskColumn::Note)).data().toString() == _cachedCommentText)
        return true;
    if (!m->setData(index.sibling(index.row(), col(TaskColumn::Note)), _cachedCommentText, Qt::EditRole))
        return false;
    // The marker is set only after the note itself was accepted, and its own result does not
    // affect the outcome.
    m->setData(index.sibling(index.row(), col(TaskColumn::RichNote)), QStringLiteral("1"), Qt::EditRole);
    return true;
}

void AIActionMapWidget::saveCachedUpdate()
{
    // During a rebuild the pending flags stay set, so a later call still writes the edits.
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
            // The lookup by full signature avoids calling into a window that lacks the dialog
            // functions. They are QML functions, hence the QVariant arguments.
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
    if (_cachedListCommentPending && _model) {
        // The list kind comes from the current load flag: LoadByContextUID writes a context
        // comment, any other value a project comment.
        const bool ok = _currentLoadFlag == ActionModel::LoadByContextUID
                            ? _model->setContextCommentForContextUID(_cachedListCommentUID, _cachedListCommentText)
                            : _model->setProjectCommentForProjectUID(_cachedListCommentUID, _cachedListCommentText);
        // A refused write keeps text and flag for the next call, here without a message.
        if (ok) {
            _cachedListCommentPending = false;
            _cachedListCommentText.clear();
        }
    }
}

bool AIActionMapWidget::hasPendingCommentEdit() const
{
    // Still true after a failed save, since only a successful write clears the flags.
    return _cachedCommentPending || _cachedListCommentPending;
}

// --- Text edits of the node being edited ---------------------------------------------

void AIActionMapWidget::undoText()
{
    // The edited node takes precedence; the focused text field is tried when no uid is being
    // edited or its node cannot be found.
    if (QQuickItem *node = _editingUID.isEmpty() ? nullptr : nodeForUID(_editingUID))
        callQml(node, "undoEditText");
    else if (QQuickItem *editor = editedTextItem())   // a text field of the inspector
        QMetaObject::invokeMethod(editor, "undo");
}

void AIActionMapWidget::redoText()
{
    // Same order of targets as undoText, so both act on the same text.
    if (QQuickItem *node = _editingUID.isEmpty() ? nullptr : nodeForUID(_editingUID))
        callQml(node, "redoEditText");
    else if (QQuickItem *editor = editedTextItem())
        QMetaObject::invokeMethod(editor, "redo");
}

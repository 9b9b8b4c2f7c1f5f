// Notes of tasks, projects and contexts: opening the note editor, and
// clearing a note after asking.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"

#include <QQuickItem>
#include <QTimer>

#include "core/XADebug.h"
#include "models/ActionModel.h"

// Asks for the note editor of a task, project or context by emitting a signal, and empties a
// stored note once the user has confirmed. The task opener and both clear commands only store a
// uid and start a 1 ms timer; the matching underscore method then does the work with the uid
// stored last. The two clear commands share one stored uid. Clearing runs in a fixed order: close
// the pickers, ask, flush the cached update, write through the model, then refresh what shows the
// note.
void AIActionMapWidget::showCommentInspectorForItem(QString uid)
{
    xaDebug() << "AIActionMapWidget::showCommentInspectorForItem" << uid;
    closeAllPickers(nullptr, false);
    if (uid.isEmpty())
        return;
    // A single selected row stays selected, even if it is another task. A uid the model lacks
    // changes no selection, yet the editor is still requested.
    if (selectionCount() != 1 && _model) {
        const QModelIndex index = _model->indexForUID(uid, QString());
        if (index.isValid())
            changeSelectionByIndex(QString(), index, 0, QString(), nullptr);
    }
    _pendingCommentWindowUID = uid;
    QTimer::singleShot(1, this, &AIActionMapWidget::_showCommentInspectorForItem);
}

void AIActionMapWidget::_showCommentInspectorForItem()
{
    if (!_pendingCommentWindowUID.isEmpty())
        emit showCommentInspectorRequested(_pendingCommentWindowUID);
}

// Emits at once, without a timer; an empty uid still closes the pickers.
void AIActionMapWidget::showCommentInspectorForProject(QString uid)
{
    closeAllPickers(nullptr, false);
    if (!uid.isEmpty())
        emit showCommentInspectorForProjectRequested(uid);
}

void AIActionMapWidget::showCommentInspectorForContext(QString uid)
{
    closeAllPickers(nullptr, false);
    if (!uid.isEmpty())
        emit showCommentInspectorForContextRequested(uid);
}

void AIActionMapWidget::clearCommentForItem(QString uid)
{
    xaDebug() << "AIActionMapWidget::clearCommentForItem" << uid;
    _pendingClearCommentUID = uid;
    QTimer::singleShot(1, this, &AIActionMapWidget::_clearCommentForItem);
}

void AIActionMapWidget::_clearCommentForItem()
{
    closeAllPickers(nullptr, false);
    const QString uid = _pendingClearCommentUID;
    if (uid.isEmpty())
        return;
    // Panel styles take the current panel's model, the others the main one. It is a lambda because
    // the model is resolved twice, before and after the question.
    auto rowModel = [this]() -> ActionModel * {
        return (_mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_Eisenhower) ? modelForCurrentPanel()
                                                                                             : _model.data();
    };
    ActionModel *m = rowModel();
    if (!m)
        return;
    QModelIndex index = m->indexForUID(uid, QString());
    if (!index.isValid())
        return;
    // Checked ahead of the question, so a task that can't be changed never prompts.
    if (!canModifyTask(uid) || _readOnlyMode)
        return;
    if (selectionCount() != 1)
        changeSelectionByIndex(QString(), index, 0, QString(), nullptr);
    // Answers count from zero in button order: Cancel is 0, "Clear comment" is 1, and only 1 goes
    // on.
    if (askUser(tr("Clear comment"),
                tr("Do you really want to clear the comment field for this task? This action cannot be undone."),
                tr("Cancel"), tr("Clear comment"))
        != 1)
        return;
    saveCachedUpdate();
    // The list may have been reloaded while the question was open: the row
    // is found again.
    m = rowModel();
    index = m ? m->indexForUID(uid, QString()) : QModelIndex();
    if (!index.isValid())
        return;
    const int comment = ActionModel::getColumnFromFieldName(QStringLiteral("comment"));
    const int delegated = ActionModel::getColumnFromFieldName(QStringLiteral("delegatedto"));
    // A refused write ends here, leaving the delegatedto column and the views untouched.
    if (!m->setData(index.sibling(index.row(), comment), QVariant(QStringLiteral("")), Qt::EditRole))
        return;
    m->setData(index.sibling(index.row(), delegated), QVariant(QStringLiteral("1")), Qt::EditRole);
    // The board reloads by uid, the other styles by the row's index.
    if (_mapStyle == XA_MapStyle_KANBAN) {
        reloadTask(uid);
    } else {
        m->reloadItemAtIndex(index);
        update(index);
    }
    // The inspector showing the task shows the cleared note.
    if (_taskPanel && _taskPanel->uid() == uid)
        _taskPanel->setTask(index);
    else if (_mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_KANBAN
             || _mapStyle == XA_MapStyle_Eisenhower)
        loadInspectorValues();
}

void AIActionMapWidget::clearCommentForProjectOrContext(QString projectUID)
{
    _pendingClearCommentUID = projectUID;
    QTimer::singleShot(1, this, &AIActionMapWidget::_clearCommentForProjectOrContext);
}

void AIActionMapWidget::_clearCommentForProjectOrContext()
{
    closeAllPickers(nullptr, false);
    const QString uid = _pendingClearCommentUID;
    if (uid.isEmpty() || !_model)
        return;
    if (askUser(tr("Clear comment"), tr("Do you really want to clear this comment field? This action cannot be undone."),
                tr("Cancel"), tr("Clear comment"))
        != 1)
        return;
    saveCachedUpdate();
    // Dropped after the flush, so no old text stays marked as pending once the note is emptied.
    _cachedListCommentText.clear();
    _cachedListCommentPending = false;
    // The uid doesn't tell its kind: the load flag, read after the answer, picks context or, for
    // any other value, project.
    if (_currentLoadFlag == ActionModel::LoadByContextUID) {
        _model->setContextCommentForContextUID(uid, QString());
        reloadValuesForContextSettingsInspector();
    } else {
        if (!canWriteProject(uid))
            return;
        _model->setProjectCommentForProjectUID(uid, QString());
        reloadValuesForProjectSettingsInspector();
    }
}

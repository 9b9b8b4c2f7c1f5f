// The work area's edit functions, forwarded to its edits in place
// (controllers/workarea/WorkAreaEditing).
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaEditing.h"

// Each member here passes its arguments to the object behind _editing and hands back that object's
// answer, so the work area adds no check or state of its own. _editing is dereferenced without a
// test and must exist before one of these members is called.
bool AIActionMapWidget::canModifyTask(const QString &uid) const { return _editing->canModifyTask(uid); }
bool AIActionMapWidget::canModifyProject(const QString &projectUID) const
{
    return _editing->canModifyProject(projectUID);
}
bool AIActionMapWidget::makeEditable(const QModelIndex &index) { return _editing->makeEditable(index); }
// The arguments arrive by value, so the strings handed on stay intact even if the call changes the
// caller's own. The index is a plain QModelIndex and goes stale once the model changes its rows.
void AIActionMapWidget::dataChangedByIndex(QModelIndex index, QString itemType, QString field, QString newValue)
{
    _editing->dataChangedByIndex(index, itemType, field, newValue);
}

bool AIActionMapWidget::hasSelectedText() const { return _editing->hasSelectedText(); }
bool AIActionMapWidget::isUndoTextAvailable() const { return _editing->isUndoTextAvailable(); }
bool AIActionMapWidget::isRedoTextAvailable() const { return _editing->isRedoTextAvailable(); }
void AIActionMapWidget::undoText() { _editing->undoText(); }
void AIActionMapWidget::redoText() { _editing->redoText(); }
void AIActionMapWidget::prepareModelChange() { _editing->prepareModelChange(); }
void AIActionMapWidget::copySelectedText() { _editing->copySelectedText(); }
void AIActionMapWidget::cutSelectedText() { _editing->cutSelectedText(); }
void AIActionMapWidget::pasteText() { _editing->pasteText(); }
void AIActionMapWidget::selectAllText() { _editing->selectAllText(); }
void AIActionMapWidget::copyTextToClipboard(QString text) { _editing->copyTextToClipboard(text); }

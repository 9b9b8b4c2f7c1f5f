// The work area's selection functions, forwarded to its selection
// (controllers/workarea/WorkAreaSelection).
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaDragDrop.h"
#include "controllers/workarea/WorkAreaSelection.h"

// Callable on a const work area because the selection keeps its lookup in a mutable field. The
// call only marks the lookup stale by setting its size to -1.
void AIActionMapWidget::invalidateNodeLookup() const { _selection->invalidateNodeLookup(); }
QQuickItem *AIActionMapWidget::nodeForUID(QString uid) const { return _selection->nodeForUID(uid); }
QQuickItem *AIActionMapWidget::nodeForIndex(QModelIndex index, QString panelUID, int loadflag) const
{
    return _selection->nodeForIndex(index, panelUID, loadflag);
}
QModelIndex AIActionMapWidget::indexForNode(QQuickItem *node) const { return _selection->indexForNode(node); }

// Goes to the class rather than to _selection, as the target is static: the rows come from the
// selection model passed in, whichever view or panel owns it.
QModelIndexList AIActionMapWidget::selectedRowsOf(const QItemSelectionModel *sm, int column)
{
    return WorkAreaSelection::selectedRowsOf(sm, column);
}
QModelIndex AIActionMapWidget::currentIndex() const { return _selection->currentIndex(); }
QQuickItem *AIActionMapWidget::currentItem() const { return _selection->currentItem(); }
QString AIActionMapWidget::currentUID() const { return _selection->currentUID(); }
QStringList AIActionMapWidget::selectedUIDs() const { return _selection->selectedUIDs(); }
int AIActionMapWidget::selectionCount() const { return _selection->selectionCount(); }

void AIActionMapWidget::selectionWillChange() { _selection->selectionWillChange(); }
void AIActionMapWidget::changeSelectionByIndex(QString type, QModelIndex index, unsigned int modifiers,
                                               QString panelUID, QQuickItem *panelItem)
{
    _selection->changeSelectionByIndex(type, index, modifiers, panelUID, panelItem);
}
void AIActionMapWidget::selectIndex(QModelIndex index) { _selection->selectIndex(index); }
void AIActionMapWidget::selectItem(QQuickItem *node) { _selection->selectItem(node); }
void AIActionMapWidget::selectItemByUID(QString uid, bool allowPanelChange)
{
    _selection->selectItemByUID(uid, allowPanelChange);
}
// The same call as keysSelectAll below, so a change to selectAll reaches both entry points.
void AIActionMapWidget::selectAll() { _selection->selectAll(); }
void AIActionMapWidget::keysSelectAll() { _selection->selectAll(); }
void AIActionMapWidget::deselectAll(QString ignoreUID) { _selection->deselectAll(ignoreUID); }
// Passes a null uid, so no task is named to deselectAll as the one to ignore. Unlike what the name
// suggests, the call goes to the selection and not to setFocus. It is also a different path from
// clearSelection, which has its own function there.
void AIActionMapWidget::clearFocus() { _selection->deselectAll(QString()); }
void AIActionMapWidget::clearSelection() { _selection->clearSelection(); }
// The one function here that goes to _dragDrop instead of _selection, so that object must exist
// too before this is called.
void AIActionMapWidget::clearMultiSelectionDrag() { _dragDrop->clearMultiSelectionDrag(); }

// Requests a display pass, while the underscored function below runs displayPass directly. Callers
// that want their requests merged and kept from nesting belong here.
void AIActionMapWidget::syncDisplayWithSelectionModel() { _selection->syncDisplayWithSelectionModel(); }
void AIActionMapWidget::_syncDisplayWithSelectionModel() { _selection->displayPass(); }

void AIActionMapWidget::setTaskInspectorSelectionCount(int count, bool readOnly)
{
    _selection->setTaskInspectorSelectionCount(count, readOnly);
}
bool AIActionMapWidget::isTaskInspectorVisible() const { return _selection->isTaskInspectorVisible(); }
void AIActionMapWidget::showTaskInspector() { _selection->showTaskInspector(); }
void AIActionMapWidget::hideTaskInspector() { _selection->hideTaskInspector(); }
void AIActionMapWidget::toggleTaskInspector() { _selection->toggleTaskInspector(); }
void AIActionMapWidget::setFocus(Qt::FocusReason reason) { _selection->setFocus(reason); }

bool AIActionMapWidget::isEditing() const { return _selection->isEditing(); }
void AIActionMapWidget::endEdit(bool success) { _selection->endEdit(success); }
// Only stores the uid, and a later call replaces it: one untitled task is remembered at a time.
void AIActionMapWidget::markUntitledNewTask(const QString &uid) { _selection->setUntitledNewTaskUID(uid); }

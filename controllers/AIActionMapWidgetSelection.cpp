// Selection of the work area's nodes, the keys of the scene and the
// in-place title edit of a node.
#include "controllers/AIActionMapWidget.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QTimer>

#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"

// Makes this row the whole selection. A null selection model or an invalid index leaves everything
// as it was, and no signal is sent.
void AIActionMapWidget::selectIndex(QModelIndex index)
{
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    if (!sm || !index.isValid())
        return;
    // Rows widens the selection from the one cell to its full row. selectedRows() reports only
    // rows selected in full, so without this flag the sync, selectedUIDs() and selectionCount()
    // would miss the item.
    const auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current | QItemSelectionModel::Rows;
    sm->select(index, flags);
    sm->setCurrentIndex(index, flags);
    // Column 2 holds the uid. Going through sibling() lets callers pass an index from another
    // column of the row.
    _lastSelectedUID = index.sibling(index.row(), 2).data().toString();
    syncDisplayWithSelectionModel();
    emit selectionChanged(index);
}

void AIActionMapWidget::selectItemByUID(QString uid, bool allowPanelChange)
{
    Q_UNUSED(allowPanelChange)
    if (_mapStyle == XA_MapStyle_KANBAN) {
        // The kanban style has no row to select here: the uid is stored for currentUID() to
        // return, and neither the selection model nor selectionChanged is involved.
        _kanbanLastSelectionUID = uid;
        return;
    }
    ActionModel *m = modelForCurrentPanel();
    if (!m)
        return;
    const QModelIndex index = m->indexForUID(uid, QString());
    if (index.isValid())
        selectIndex(index);
}

void AIActionMapWidget::changeSelectionByIndex(QModelIndex index, bool extend)
{
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    if (!sm || !index.isValid())
        return;
    if (!extend) {
        selectIndex(index);
        return;
    }
    // Toggle takes an already selected row out again, so selectionChanged may name a row that has
    // just been deselected. The current index and _lastSelectedUID stay as they were.
    sm->select(index, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    syncDisplayWithSelectionModel();
    emit selectionChanged(index);
}

void AIActionMapWidget::deselectAll(QString panelUID)
{
    Q_UNUSED(panelUID)
    endEdit(true);
    // The open edit is written first, while its row is still selected. clear() then drops the
    // current index together with the selection.
    if (QItemSelectionModel *sm = selectionModelForCurrentPanel())
        sm->clear();
    _lastSelectedUID.clear();
    emit selectionChanged(QModelIndex());
    syncDisplayWithSelectionModel();
}

// Unlike deselectAll(), this leaves an open edit running and does not emit selectionChanged
// itself.
void AIActionMapWidget::clearSelection()
{
    if (_mapStyle == XA_MapStyle_KANBAN) {
        _kanbanLastSelectionLaneUID.clear();
        _kanbanLastSelectionUID.clear();
    } else if (_selectionModel) {
        _selectionModel->clearCurrentIndex();
        _selectionModel->clearSelection();
        _lastSelectedUID.clear();
    }
    hideContextMenu();
    syncDisplayWithSelectionModel();
}

void AIActionMapWidget::selectAll()
{
    if (!_selectionModel || !_model)
        return;
    // The walk goes over the scene's nodes, so rows without a node are not added. Select without
    // Clear keeps what was selected before, and the current index does not move.
    for (const QPointer<QQuickItem> &n : qAsConst(_nodemap)) {
        if (!n)
            continue;
        const QModelIndex index = _model->indexForUID(n->property("itemUID").toString(), QString());
        if (index.isValid())
            _selectionModel->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    hideContextMenu();
    syncDisplayWithSelectionModel();
}

void AIActionMapWidget::syncDisplayWithSelectionModel()
{
    // The scene is updated from the event loop, after the caller has finished. Each pass reads the
    // selection as it is when it runs, so after several quick changes the last pass shows the
    // final state.
    QTimer::singleShot(1, this, &AIActionMapWidget::_syncDisplayWithSelectionModel);
}

void AIActionMapWidget::_syncDisplayWithSelectionModel()
{
    // callQml() runs scene code that may lead back here. A nested pass is queued again instead of
    // run, so the outer loop over the nodes is not interleaved with a second one.
    if (_syncInProgress) {
        syncDisplayWithSelectionModel();
        return;
    }
    _syncInProgress = true;
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    QSet<QString> selected;
    if (sm)
        for (const QModelIndex &i : sm->selectedRows(2))
            selected.insert(i.data().toString());
    int count = 0;
    for (const QPointer<QQuickItem> &n : qAsConst(_nodemap)) {
        if (!n)
            continue;
        const bool on = selected.contains(n->property("itemUID").toString());
        if (on) {
            ++count;
            // "select" is sent on every pass, even to nodes already selected, because the
            // multiple-selection flag may have changed. The flag counts rows while count counts
            // nodes: with three selected rows of which two have nodes, both nodes get true and
            // count is 2.
            callQml(n, "select", {selected.size() > 1});
        } else if (n->property("isSelected").toBool()) {
            callQml(n, "deselect");
        }
    }
    setTaskInspectorSelectionCount(count, _readOnlyMode);
    applyInspectorForSelectionCount(count);
    _inspectorAutoShowRequest = false;
    _syncInProgress = false;
}

QModelIndex AIActionMapWidget::currentIndex() const
{
    if (_mapStyle == XA_MapStyle_KANBAN)
        return _kanbanLastSelectionIndex;
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    if (!sm || !sm->hasSelection())
        return QModelIndex();
    // The current row wins over the order of the selection. The fallback below serves selections
    // made without a current row, as selectAll() does when none was set.
    if (sm->currentIndex().isValid())
        return sm->currentIndex();
    const QModelIndexList rows = sm->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

QQuickItem *AIActionMapWidget::currentItem() const
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return nullptr;
    return nodeForUID(index.sibling(index.row(), 2).data().toString());
}

QString AIActionMapWidget::currentUID() const
{
    if (_mapStyle == XA_MapStyle_KANBAN)
        return _kanbanLastSelectionUID;
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.sibling(index.row(), 2).data().toString() : QString();
}

// The order is that of the selection model, not of the scene; taskUIDsInSceneOrder() gives the
// latter.
QStringList AIActionMapWidget::selectedUIDs() const
{
    QStringList uids;
    if (QItemSelectionModel *sm = selectionModelForCurrentPanel())
        for (const QModelIndex &index : sm->selectedRows(2))
            uids << index.data().toString();
    return uids;
}

int AIActionMapWidget::selectionCount() const
{
    if (_mapStyle == XA_MapStyle_KANBAN)
        return _kanbanLastSelectionIndex.isValid() ? 1 : 0;
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    return sm && sm->hasSelection() ? sm->selectedRows().size() : 0;
}

// True for a title edit in a node or for an edit in the inspector; endEdit() closes both kinds.
bool AIActionMapWidget::isEditing() const
{
    if (!_editingUID.isEmpty())
        return true;
    QQuickItem *inspector = findItem(QStringLiteral("mapExtInspector"));
    return inspector && inspector->property("isEditing").toBool();
}

void AIActionMapWidget::edit()
{
    if (_readOnlyMode)
        return;
    const QString uid = currentUID();
    if (uid.isEmpty() || uid.startsWith(QLatin1String("INTERNAL")))
        return;
    // Only one title edit is open at a time, so one on another node is written before this one
    // begins.
    if (!_editingUID.isEmpty() && _editingUID != uid)
        endEdit(true);
    QQuickItem *node = nodeForUID(uid);
    if (node) {
        ensureVisible(node);
        // A node that refuses the edit leaves _editingUID empty, so isEditing() does not report an
        // edit that never began.
        if (!callQml(node, "beginEdit").toBool())
            return;
    }
    // Without a node (no work area on screen) the edit is only recorded.
    _editingUID = uid;
    emit editingChanged();
}

// Scrolls just far enough to show the node with a margin of 8. With contentY 100 and height 400, a
// node at y 480 of height 60 ends at 540, past 500, so the view moves to 540 - 400 + 8 = 148.
// node->y() is compared with contentY directly, so both must share the same origin.
void AIActionMapWidget::ensureVisible(QQuickItem *node)
{
    if (!node || !_mapScrollView)
        return;
    const qreal top = _mapScrollView->property("contentY").toReal();
    const qreal h = _mapScrollView->height();
    if (node->y() < top)
        callQml(_mapScrollView, "mapSetY", {node->y() - 8});
    else if (node->y() + node->height() > top + h)
        callQml(_mapScrollView, "mapSetY", {node->y() + node->height() - h + 8});
}

void AIActionMapWidget::focusItem(QQuickItem *node)
{
    if (!node || !_model)
        return;
    selectItemByUID(node->property("itemUID").toString(), true);
    ensureVisible(node);
}

void AIActionMapWidget::endEdit(bool success)
{
    // The menu grid and inspector edits are ended even when no title edit is open; the signal and
    // the focus change below happen only for a title edit.
    endMenuGridEdit(success);
    callQml(QStringLiteral("mapExtInspector"), "deactivateEdit");
    if (_editingUID.isEmpty())
        return;
    const QString uid = _editingUID;
    _editingUID.clear();
    // The node writes its title (success) or drops the edit; the write
    // may rebuild the scene, so the uid is cleared first.
    if (QQuickItem *node = nodeForUID(uid))
        callQml(node, "endEdit", {success});
    emit editingChanged();
    if (_mapContainer)
        _mapContainer->forceActiveFocus();
}

void AIActionMapWidget::setTaskInspectorSelectionCount(int count, bool readOnly)
{
    callQml(QStringLiteral("mapSideBarRight"), "setSelectionCount", {count, readOnly});
}

bool AIActionMapWidget::isTaskInspectorVisible() const
{
    if (!_sceneRoot)
        return false;
    return callQml(_sceneRoot, "isSideBarRightVisible").toBool();
}

void AIActionMapWidget::showTaskInspector()
{
    // Pending edits are ended before loadInspectorValues() reads the row.
    endEdit(true);
    callQml(_sceneRoot, "showSideBarRight");
    loadInspectorValues();
}

void AIActionMapWidget::hideTaskInspector()
{
    endEdit(true);
    callQml(_sceneRoot, "hideSideBarRight");
}

void AIActionMapWidget::toggleTaskInspector()
{
    if (isTaskInspectorVisible())
        hideTaskInspector();
    else
        showTaskInspector();
}

void AIActionMapWidget::loadInspectorValues()
{
    QQuickItem *inspector = findItem(QStringLiteral("mapExtInspector"));
    const QModelIndex index = currentIndex();
    if (!inspector || !index.isValid())
        return;
    loadValuesInNode(inspector, QString(), index, true);
    loadProgressHistoryForInspector();
}

void AIActionMapWidget::setFocus(Qt::FocusReason reason)
{
    Q_UNUSED(reason)
    if (selectionCount() == 0)
        callQml(QStringLiteral("mapContainer"), "setFocus");
}

// --- Keys of the scene ------------------------------------------------------

QStringList AIActionMapWidget::taskUIDsInSceneOrder() const
{
    // The nodes in the order they were made (depth first), without the
    // list's root and section headers.
    QStringList uids;
    for (int i = 1; i < _nodemap.size(); ++i) {
        QQuickItem *n = _nodemap.at(i);
        // The entries are QPointers, which turn null once their item is destroyed.
        if (!n)
            continue;
        const QString uid = n->property("itemUID").toString();
        if (!uid.isEmpty() && !uid.startsWith(QLatin1String("INTERNAL")))
            uids << uid;
    }
    return uids;
}

void AIActionMapWidget::moveSelection(int step, bool extend)
{
    ActionModel *m = modelForCurrentPanel();
    const QStringList uids = taskUIDsInSceneOrder();
    if (!m || uids.isEmpty())
        return;
    const int current = uids.indexOf(currentUID());
    int target;
    // Nothing current, or a current item that is not in the list: down starts at the first task
    // and up at the last.
    if (current < 0)
        target = step > 0 ? 0 : uids.size() - 1;
    else
        target = (current + step + uids.size()) % uids.size();
    const QModelIndex index = m->indexForUID(uids.at(target), QString());
    if (!index.isValid())
        return;
    // When the step wraps back to the task being edited, as with a single task, its edit stays
    // open.
    if (_editingUID != uids.at(target))
        endEdit(true);
    if (extend && _selectionModel) {
        _selectionModel->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The current row moves along with the extension, because the next key press starts from
        // currentUID().
        _selectionModel->setCurrentIndex(index, QItemSelectionModel::Current);
        _lastSelectedUID = uids.at(target);
        syncDisplayWithSelectionModel();
        emit selectionChanged(index);
    } else {
        selectIndex(index);
    }
    // The node is looked up only now, since ending the edit may have rebuilt the scene.
    if (QQuickItem *node = nodeForUID(uids.at(target)))
        ensureVisible(node);
}

void AIActionMapWidget::keysUpPressed(bool shiftModifier, bool altModifier)
{
    moveSelection(-1, shiftModifier || altModifier);
}

void AIActionMapWidget::keysDownPressed(bool shiftModifier, bool altModifier)
{
    moveSelection(1, shiftModifier || altModifier);
}

void AIActionMapWidget::keysEditPressed()
{
    edit();
}

void AIActionMapWidget::keysDeletePressed()
{
    delSelectedItem();
}

// Each press undoes one layer: first an edit is dropped unsaved, then the selection is cleared,
// and only with neither left is escapePressed emitted.
void AIActionMapWidget::keysEscapePressed()
{
    if (isEditing()) {
        endEdit(false);
        return;
    }
    if (selectionCount() > 0) {
        clearSelection();
        return;
    }
    emit escapePressed();
}

void AIActionMapWidget::keysToggleCompletedPressed()
{
    toggleCompletedForIndex(currentIndex());
}

// Selection of the work area's nodes.
#include "controllers/AIActionMapWidget.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QTimer>

#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"

void AIActionMapWidget::changeSelectionByIndex(QModelIndex index, bool extend)
{
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    if (!sm || !index.isValid())
        return;
    if (!extend) {
        selectIndex(index);
        return;
    }
    sm->select(index, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    syncDisplayWithSelectionModel();
    emit selectionChanged(index);
}

void AIActionMapWidget::selectAll()
{
    if (!_selectionModel || !_model)
        return;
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
    QTimer::singleShot(1, this, &AIActionMapWidget::_syncDisplayWithSelectionModel);
}

void AIActionMapWidget::_syncDisplayWithSelectionModel()
{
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
            callQml(n, "select", {selected.size() > 1});
        } else if (n->property("isSelected").toBool()) {
            callQml(n, "deselect");
        }
    }
    setTaskInspectorSelectionCount(count, _readOnlyMode);
    if (count > 0 && isTaskInspectorVisible())
        loadInspectorValues();
    _inspectorAutoShowRequest = false;
    _syncInProgress = false;
}

QQuickItem *AIActionMapWidget::currentItem() const
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return nullptr;
    return nodeForUID(index.sibling(index.row(), 2).data().toString());
}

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
}

void AIActionMapWidget::setFocus(Qt::FocusReason reason)
{
    Q_UNUSED(reason)
    if (selectionCount() == 0)
        callQml(QStringLiteral("mapContainer"), "setFocus");
}

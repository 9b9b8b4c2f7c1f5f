// Refreshing single nodes after a change of one task, the node of a uid
// and the root node of the task map.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QTimer>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/XATaskNode.h"

void AIActionMapWidget::reloadNode(QModelIndex index)
{
    saveCachedUpdate();
    if (nodeCount() == 0 || !index.isValid())
        return;
    const QString uid = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
    emit itemNeedsReload(uid);
    // A single node reads its row's extra values again, once for the node
    // and the task panel showing it.
    _rowExtrasValid = false;
    const bool outerRefresh = _nodeRefreshRunning;
    _nodeRefreshRunning = true;
    _nodeRefreshExtrasUID.clear();
    const auto refreshDone = qScopeGuard([this, outerRefresh] {
        _nodeRefreshRunning = outerRefresh;
        _nodeRefreshExtrasUID.clear();
    });
    if (currentModelUID() == SpecialList::ProjectDashboard) {
        // A task may sit in several panels.
        for (QQuickItem *n : madeNodes()) {
            if (XATaskNode::on(n).uid() != uid)
                continue;
            loadValuesInNode(n, XATaskNode::on(n).type(), index, false);
            if (n->property("isSelected").toBool())
                loadInspectorValues();
        }
        return;
    }
    QQuickItem *node = nodeForUID(uid);
    if (_mapStyle == XA_MapStyle_KANBAN) {
        if (!node) {
            reloadKanbanBoard(true);
            return;
        }
        loadValuesInNode(node, XATaskNode::on(node).type(), index, false);
        if (node->property("isSelected").toBool())
            loadInspectorValues();
        return;
    }
    if (!node) {
        // Not on screen: the view is rebuilt once, 50 ms later.
        scheduleReload(50);
        return;
    }
    const qreal before = node->height();
    loadValuesInNode(node, XATaskNode::on(node).type(), index, false);
    callQml(node, "updateNodeLayout");
    const qreal after = node->height();
    if (node->property("isSelected").toBool())
        loadInspectorValues();
    // List rows fill the view as the layout made them.
    adjustNodeToWidth(node, _mapStyle == XA_MapStyle_Tree && _containerWidth > 0 ? _containerWidth - 12 : -1);
    if (before != after) {
        // The rows below move 1 ms later; several refreshes restack once.
        if (!_restackTimer) {
            _restackTimer = new QTimer(this);
            _restackTimer->setSingleShot(true);
            connect(_restackTimer, &QTimer::timeout, this, &AIActionMapWidget::adjustNodemapByImplicitHeight);
        }
        _restackTimer->start(1);
    }
}

void AIActionMapWidget::reloadNode(QString uid)
{
    if (!_model)
        return;
    const QModelIndex index = _model->indexForUID(uid, QString());
    if (index.isValid())
        reloadNode(index);
}

void AIActionMapWidget::reloadTask(QString uid)
{
    // Re-reads the row without the model's own change signal refreshing
    // the node a second time.
    auto reread = [this](ActionModel *m, const QString &id) -> QModelIndex {
        const QModelIndex index = m->indexForUID(id, QString());
        if (index.isValid()) {
            const bool autoReload = _autoReload;
            _autoReload = false;
            m->reloadItemAtIndex(index);
            _autoReload = autoReload;
        }
        return index;
    };
    // The dashboard's and the matrix's rows belong to their panel's model.
    if (_currentListUID == SpecialList::ProjectDashboard || _mapStyle == XA_MapStyle_Eisenhower) {
        ActionModel *m = modelForCurrentPanel();
        if (!m)
            return;
        const QModelIndex index = reread(m, uid);
        if (index.isValid())
            update(index);
        // The matrix's rows hold their quadrant's rows: the list's own row
        // is re-read for later, but no row shows it.
        if (_mapStyle == XA_MapStyle_Eisenhower) {
            if (_model && _model != m)
                reread(_model, uid);
            return;
        }
    }
    if (_mapStyle == XA_MapStyle_KANBAN) {
        auto *m = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(_kanbanLastSelectionIndex.model()));
        if (m) {
            const QModelIndex index = reread(m, uid);
            if (index.isValid())
                reloadNode(index);
        }
        return;
    }
    if (_model) {
        const QModelIndex index = reread(_model, uid);
        if (index.isValid())
            update(index);
    }
}

void AIActionMapWidget::reloadRootNode()
{
    _projectInfoCache.clear();
    QQuickItem *root = madeNodeAt(0);
    if (!root || !_model || _model->currentModelType() != 0)
        return;
    const QString uid = _model->currentModelUID();
    const QString title = _model->getProjectNameForProjectUID(uid, true);
    const int status = _model->getProjectStatusForProjectUID(uid);
    const int runstatus = _model->getProjectRunstatusForProjectUID(uid);
    callQml(root, "setTitle", {title});
    callQml(root, "setStatus", {status});
    callQml(root, "setRunstatus", {runstatus});
    xaDebug() << "RELOAD ROOT NODE " << title << status << runstatus;
}

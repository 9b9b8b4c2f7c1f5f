// Task map rebuild, tree layouts, node creation and connectors.
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaLook.h"

#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaKeyboard.h"
#include "controllers/workarea/WorkAreaListWalk.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaViewport.h"
#include "controllers/workarea/WorkAreaSelection.h"
#include "core/SpecialList.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QtMath>
#include <QItemSelectionModel>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/ActionItem.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/XAGraphicsLineItem.h"
#include "ui/XATaskNode.h"
#include <QMetaProperty>
#include <QLine>
#include "store/XAContextLinkReader.h"
#include <limits>

namespace {
// A text of the row: read from the task model's own row item where the
// rows are the task model's (no sibling index to make, no value copy),
// else through the model.
QString rowText(const QModelIndex &index, int column, bool direct)
{
    if (direct)
        return static_cast<const ActionItem *>(index.internalPointer())->text(column);
    return index.sibling(index.row(), column).data().toString();
}
} // namespace

WorkAreaLayout::WorkAreaLayout(AIActionMapWidget *map)
    : _w(map)
{
}

WorkAreaLayout::~WorkAreaLayout() = default;

bool WorkAreaLayout::reloadTaskmap(bool restore, QString selectUIDAfterReload, bool autoEdit)
{
    if (_w->scene()->rebuildInProgress()) {
        _w->scene()->setReloadPendingAfterRebuild(true);
        return false;
    }
    // The board has its own builder (as the reload dispatcher knows): the
    // task asked for is selected there, brought into view and edited.
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN && _w->model() && _w->model()->searchString().isEmpty()) {
        if (!selectUIDAfterReload.isEmpty()) {
            _w->selectItemByUID(selectUIDAfterReload, false);
            _revealAfterRebuildUID = selectUIDAfterReload;
        }
        _w->reloadKanbanBoard(restore);
        if (autoEdit && !selectUIDAfterReload.isEmpty() && !_w->scene()->rebuildInProgress())
            _w->edit();
        return true;
    }
    // So has the matrix: the task asked for is selected in its quadrant,
    // brought into view there and edited.
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower && _w->model()
        && _w->model()->searchString().isEmpty() && _w->currentProjectUID() != SpecialList::ProjectDashboard) {
        _w->reloadEisenhowerMatrix(restore);
        if (!selectUIDAfterReload.isEmpty() && !_w->scene()->rebuildInProgress()) {
            _w->selectItemByUID(selectUIDAfterReload, true);
            if (QQuickItem *node = _w->currentItem())
                _w->ensureVisible(node);
            if (autoEdit)
                _w->edit();
        }
        return true;
    }
    const double px = pixelScaleFactor();
    const XASharedSettings settings;   // the scene's settings read through one QSettings
    // 1. the user's state
    QString rememberedUID;
    bool rememberedEdit = false;
    QVariant typedTitle;
    QVariant scrollX, scrollY;
    if (restore) {
        const QString editing = _w->editingUID();
        if (!editing.isEmpty()) {
            // A title being typed stays in its field through the rebuild,
            // also when the list comes anew with an empty selection (a
            // reload after a sync): its row is the one remembered.
            rememberedUID = editing;
            rememberedEdit = true;
            if (QQuickItem *editor = XAQMLHelper::findVisualItem(_w->nodeForUID(editing),
                                                                 QStringLiteral("inlineTitleEditor")))
                typedTitle = editor->property("text");
        } else if (_w->selectionCount() == 1) {
            if (QQuickItem *item = _w->currentItem()) {
                rememberedUID = XATaskNode::on(item).uid();
                rememberedEdit = _w->isEditing();
                // What the user has typed so far goes into the new editor.
                if (rememberedEdit) {
                    if (QQuickItem *editor = XAQMLHelper::findVisualItem(item, QStringLiteral("inlineTitleEditor"))) {
                        typedTitle = editor->property("text");
                    }
                }
            }
        }
        if (_w->scrollViewItem()) {
            scrollX = _w->geometry()->viewport()->contentX();
            scrollY = _w->geometry()->viewport()->contentY();
        }
    } else if (_w->selectionModel()) {
        _w->selectionModel()->clear();
    }
    // 2. empty the scene; the nodes the new list's rows take over from the
    // old one stay in the container (a move out and back in costs the
    // window their scene-graph nodes' removal and return), the others wait
    // outside it from the end of the rebuild.
    const auto flushParked = qScopeGuard([this]() { _w->sceneSlots()->moveParkedNodesToHolder(); });
    _w->sceneSlots()->setParkInContainer(_w->sceneSlots()->makesNodesOnDemand());
    _w->resetSceneView();
    _w->setDropTargetMarker(nullptr);
    // 3. drop mode
    if (_w->mapContainer()) {
        _w->mapContainer()->setProperty("swipeActionOngoing_", false);
        _w->callQml(_w->mapContainer(), _w->readOnlyMode() ? "disableDropMode" : "enableDropMode");
    }
    const QString search = _w->model() ? _w->model()->searchString() : QString();
    // 4. bars; a list whose every row is laid out fills its scope bar from
    // the layout's walk of the rows, after it (16.)
    ScopeRows scopeRows;
    const bool scopeFromLayout = _w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree && _w->model() && _w->model()->rowCount() > 0
                                 && _w->keyboard()->collapsedNodes().isEmpty();
    if (!scopeFromLayout)
        _w->initScopeBar(search);
    _w->initTopBar();
    _w->updateInboxCounter();
    // 5. drop target
    if (_w->sceneRoot()) {
        bool valid = true;
        if (_w->readOnlyMode()
            || (_w->currentProjectUID().startsWith(SpecialList::GlobalPrefix) && _w->currentProjectUID() != SpecialList::Inbox)
            || (_w->currentProjectUID().startsWith(SpecialList::InternalPrefix)
                && !_w->currentProjectUID().startsWith(SpecialList::ReviewPrefix)))
            valid = false;
        _w->sceneRoot()->setProperty("isValidDropTarget", valid);
    }
    // 6. filter bar
    _w->showFilterBarForList(search);
    // 7. rebuild starts
    _w->scene()->setRebuildInProgress(true);
    _w->setMaxX(0);
    _w->setMaxY(0);
    // 8. scroll container
    _w->callQml(_w->scrollViewItem(),
                _w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree ? "setupFlickableForList" : "setupFlickableForMap");
    if (_w->mapContainer())
        _w->mapContainer()->setProperty("documentPixelScaleFactor", _w->look()->scaleFactor() * px);
    _w->nodeValues()->setRowExtrasValid(false);
    _w->nodeValues()->clearRowExtras();
    _w->nodeValues()->clearProjectInfoCache();

    // 9. the calendar events of a one-day next-steps list, above it
    _w->accessories()->setCalendarPreviewHeight(0);
    if (_w->model() && search.isEmpty() && _w->model()->currentModelUID() == SpecialList::NextSteps) {
        const QDateTime from = _w->model()->filterFromDate();
        const QDateTime till = _w->model()->filterTillDate();
        const qint64 days = from.isValid() && till.isValid() ? from.daysTo(till) : -1;
        if (days == 0 || days == 1) {
            WorkAreaAccessories *accessories = _w->accessories();
            accessories->setOsCalendarPreviewItem(accessories->createOSCalendarPreview(from, till));
            if (QQuickItem *preview = accessories->osCalendarPreviewItem()) {
                accessories->setCalendarPreviewHeight(int(preview->height()));
                AIActionMapWidget::connect(preview, &QQuickItem::heightChanged, _w,
                        [accessories]() { accessories->calendarPreviewHeightChanged(); }, Qt::QueuedConnection);
            }
        }
    }

    // 10.-15. root node and layout
    _previewExtraHeight = -1;
    _previewLinePixelSize = -1;   // (the application's font may have changed)
    if (_w->model() && _w->model()->rowCount() > 0) {
        // Lists read the extra values of the rows whose nodes they make,
        // as they make them.
        if (!_w->sceneSlots()->makesNodesOnDemand()) {
            _w->nodeValues()->loadRowValuesForRebuild();
        } else {
            _w->nodeValues()->clearRowExtras();
            _w->nodeValues()->resetLastRebuildStatements();
        }
        const int rootY = _w->accessories()->calendarPreviewHeight() + int(12 * px);
        int rootX = int(12 * px);
        if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree)
            rootX = int(12 * px) - _w->look()->geometry().itemIndent;
        const QString listUID = _w->model()->currentModelUID();
        const int flag = _w->model()->currentModelType();
        QString itemUID = QStringLiteral("puid"), projectUID = QStringLiteral("puid"), type = QStringLiteral("I"),
                title = QStringLiteral("ROOT");
        if (flag == 0 || flag == 3) {
            itemUID = SpecialList::SectionHeader;
            projectUID = listUID;
            title = _w->model()->getProjectNameForProjectUID(listUID, true);
        } else if (flag == 1) {
            itemUID = SpecialList::SectionHeader;
            projectUID = listUID;
            type = QStringLiteral("C");
            title = _w->model()->getContextNameForContextUID(listUID);
        }
        const QModelIndex rootIndex = _w->model()->index(-1, -1);
        const bool editOff =
            !type.isEmpty()
            && (projectUID.startsWith(SpecialList::GlobalPrefix) || projectUID.startsWith(SpecialList::InternalPrefix));
        const QString rootLook = _w->sceneSlots()->rootLookKey();
        QQuickItem *root = _w->sceneSlots()->takeKeptRootNode(rootLook);
        if (!root) {
            root = createNode(rootIndex, -1, nullptr);
            if (root && !rootLook.isEmpty())
                root->setProperty(WorkAreaNodeSlots::kRootLookProperty, rootLook);
        }
        if (root) {
            writeNodeProperty(root, "itemUID", itemUID);
            writeNodeProperty(root, "itemProjectUID", projectUID);
            writeNodeProperty(root, "itemType", type);
            writeNodeProperty(root, "itemTitle", title);
            if (editOff)
                _w->callQml(root, "disableEditMode");
            root->setPosition(QPointF(rootX, rootY));
            root->setVisible(_w->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree);
            const int rootHeight = int(root->height());
            _currentY = rootY;
            _currentColumnX = rootX;
            _firstRowY = rootY + rootHeight + _w->look()->geometry().itemSpacingY;
            _w->sceneSlots()->appendNodeSlot(root, QModelIndex(), -1, QString(), 0);
            if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree)
                _currentY = rootY - _w->look()->geometry().itemGap;   // the invisible root takes no room in the list
            QPoint dock = _w->mapStyle() == AIActionMapWidget::XA_MapStyle_WBS ? QPoint(rootX + _w->look()->geometry().itemWidth / 2,
                                                                                       rootY + rootHeight)
                                                        : QPoint(rootX + _w->look()->geometry().itemWidth, rootY + _w->look()->geometry().itemHeight / 2);
            if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree)
                _currentY = rootY;
            if (scopeFromLayout) {
                scopeRows.contexts = XAContextLinkReader::keptTaskContexts(_w->model()->database(), true);
                _scopeRows = &scopeRows;
            }
            // A large list read on a worker was walked there: its slots
            // are taken over when the look is still the one walked for.
            if (!takePreparedWalk())
                parseTree(rootIndex, root, 0, dock, QString(), 0);
            scopeRows.walked = _scopeRows != nullptr;
            _scopeRows = nullptr;
            if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_WBS) {
                // centre the root over the columns
                const int oldX = int(root->x());
                const int newX = _w->maxX() / 2 - _w->look()->geometry().itemWidth / 2;
                root->setX(newX);
                for (ConnectorSlot &c : _w->sceneSlots()->connectorSlots()) {
                    if (c.pos.y() == dock.y()) {
                        c.pos.setX(_w->maxX() / 2);
                        c.size.setWidth(c.size.width() + oldX - newX);
                    }
                }
                // The columns' lines share the run from the root: on each
                // side of it, the line to the nearer column draws it.
                int nearestRight = std::numeric_limits<int>::min();
                for (ConnectorSlot &c : _w->sceneSlots()->connectorSlots()) {
                    if (c.style != 1 || c.size.width() < 0)
                        continue;
                    c.ownFrom = nearestRight;
                    nearestRight = c.pos.x() + c.size.width();
                }
                int nearestLeft = std::numeric_limits<int>::min();
                for (int i = _w->sceneSlots()->connectorSlots().size() - 1; i >= 0; --i) {
                    ConnectorSlot &c = _w->sceneSlots()->connectorSlots()[i];
                    if (c.style != 1 || c.size.width() >= 0)
                        continue;
                    c.ownFrom = nearestLeft;
                    nearestLeft = c.pos.x() + c.size.width();
                }
            }
        } else {
            xaDebug() << "FAILED TO CREATE ROOT NODE.";
        }
    }
    // 16. size (nodes near the viewport are made once the scroll position
    // is given back)
    _w->sceneSlots()->setHoldViewportBand(true);
    _w->scene()->setRebuildInProgress(false);
    // The batched row values served this walk only; later single nodes
    // read their rows again.
    _w->nodeValues()->setRowExtrasValid(false);
    _w->nodeValues()->clearRowExtras();
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_LRDiagram) {
        _w->setMaxX(_w->maxX() + _w->look()->geometry().itemWidth);
        _w->setMaxY(_w->maxY() + _w->look()->geometry().itemHeight);
    }
    _w->setMaxX(int(_w->maxX() + 24 * px));
    _w->setMaxY(int(_w->maxY() + 64 * px));
    if (scopeFromLayout)
        _w->initScopeBarFromRows(search, scopeRows.walked ? &scopeRows : nullptr);
    _w->setMapSizeByMax(_w->maxX(), _w->maxY(), true, true);
    // 17. give back the user's state: the scroll position first, so that
    // a task asked for (a new or moved one) is brought into view from it
    // before its edit starts
    if (restore && _w->scrollViewItem()) {
        if (_w->maxX() > _w->scrollViewItem()->width() && scrollX.isValid())
            _w->geometry()->viewport()->scrollToX(scrollX.toReal());
        if (_w->maxY() > _w->scrollViewItem()->height() && scrollY.isValid())
            _w->geometry()->viewport()->scrollToY(scrollY.toReal());
    }
    restoreAfterRebuild(restore, selectUIDAfterReload.isEmpty() ? rememberedUID : selectUIDAfterReload,
                        autoEdit || rememberedEdit, !selectUIDAfterReload.isEmpty());
    if (typedTitle.isValid() && _w->editingUID() == rememberedUID && !rememberedUID.isEmpty()) {
        QQuickItem *editor = XAQMLHelper::findVisualItem(_w->nodeForUID(rememberedUID),
                                                         QStringLiteral("inlineTitleEditor"));
        if (editor) {
            editor->setProperty("text", typedTitle);
            editor->setProperty("cursorPosition", typedTitle.toString().size());
        }
    }
    // The rebuild freed the edited row's node: an edit that did not open
    // again in the new one (its row is not in the list) ends, so that no
    // edit is held without its field.
    if (!_w->editingUID().isEmpty()) {
        QQuickItem *edited = _w->nodeForUID(_w->editingUID());
        if (!edited || !edited->property("isEditing").toBool())
            _w->endEdit(true);
    }
    _w->geometry()->revealTaskAskedFor();
    _w->sceneSlots()->setHoldViewportBand(false);
    _w->sceneSlots()->rebuildViewportBand();
    emit _w->taskmapRebuilt(_w->nodeCount());
    if (_w->scene()->reloadPendingAfterRebuild()) {
        // A reload asked for while nodes were made runs once, now.
        _w->scene()->setReloadPendingAfterRebuild(false);
        _w->scene()->scheduleReload(0);
    }
    return true;
}

void WorkAreaLayout::restoreAfterRebuild(bool restore, const QString &selectUID, bool autoEdit, bool reveal)
{
    if (!restore) {
        _w->syncDisplayWithSelectionModel();
        if (autoEdit)
            _w->edit();
        return;
    }
    // Rows the new layout does not show (below a collapsed task) leave the
    // selection.
    _w->selection()->deselectRowsWithoutNodes();
    QQuickItem *node = selectUID.isEmpty() ? nullptr : _w->nodeForUID(selectUID);
    if (node && _w->model() && _w->selectionModel()) {
        _w->callQml(node, "select", {false});
        const QModelIndex index = _w->model()->indexForUID(selectUID, QString());
        _w->selectionModel()->clear();
        const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows;
        _w->selectionModel()->select(index, flags);
        _w->selectionModel()->setCurrentIndex(index, flags);
        _w->selection()->setLastSelectedUID(selectUID);
        emit _w->selectionChanged(index);
    }
    // The task asked for shows before anything else happens to it; the
    // task that was selected before keeps the scroll position as it was.
    if (reveal && node)
        _w->geometry()->revealNode(node);
    if (autoEdit && node) {
        _w->setInspectorAutoShowRequest(true);
        if (_w->isTaskInspectorVisible()) {
            _w->setTaskInspectorSelectionCount(1, _w->readOnlyMode());
            _w->loadInspectorValues();
        }
        _w->edit();
    } else {
        _w->syncDisplayWithSelectionModel();
    }
}

void WorkAreaLayout::parseBoardRows(ActionModel *model, QQuickItem *content, const QString &panelUID, int loadflag)
{
    _rowsModel = model;
    _currentY = 1;
    parseTree(model->index(-1, -1), content, 0, QPoint(0, 0), panelUID, loadflag);
    _rowsModel = nullptr;
}

void WorkAreaLayout::parseTree(QModelIndex parent, QQuickItem *parentNode, int level, QPoint dockingPoint,
                                  QString panelUID, int loadflag)
{
    // The top level's parent index may carry no model: then it is the one a
    // board view names for its lane or panel, else the view's.
    const QAbstractItemModel *model =
        parent.model() ? parent.model() : (_rowsModel ? _rowsModel.data() : _w->model());
    if (!model)
        return;
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree) {
        layoutListRows(parent, int(parentNode->x()), level);
        return;
    }
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_LRDiagram
        || _w->mapStyle() == AIActionMapWidget::XA_MapStyle_WBS) {
        // The diagram's root node is the first slot.
        layoutDiagramRows(parent, 0, level, dockingPoint);
        return;
    }
    const double px = pixelScaleFactor();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (!index.isValid() || !index.internalPointer())
            return;
        if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Gantt || int(_w->mapStyle()) > 6)
            continue;
        {
            // panels and lanes: flat rows inside parentNode
            QQuickItem *node = createNode(index, level + 1, parentNode);
            if (!node)
                continue;
            node->setPosition(QPointF(px, _currentY));
            if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
                node->setWidth(_w->look()->geometry().kanbanSwimLaneWidth - 28 * px);
            } else {
                writeNodeProperty(node, "isPartOfDashboard", true);
                writeNodeProperty(node, "panelUID", panelUID);
                writeNodeProperty(node, "loadflag", loadflag);
                if (!_w->sceneSlots()->nodeSlots().isEmpty() && _w->sceneSlots()->nodeSlots().last().node == node) {
                    _w->sceneSlots()->nodeSlots().last().panelUID = panelUID;
                    _w->sceneSlots()->nodeSlots().last().loadflag = loadflag;
                }
                _w->setPanelLineHeight(qMax(_w->panelLineHeight(), int(node->height())));
            }
            _currentY = _currentY + int(node->height()) + 1;
        }
    }
}

void WorkAreaLayout::writeNodeProperty(QQuickItem *node, const char *name, const QVariant &value)
{
    // Nodes of one component share their meta-object's tables: look each
    // property up once per component and write through its index.
    const QMetaObject *meta = node->metaObject();
    const void *table = meta->d.data;
    if (table != _cachedNodeMeta || !_nodePropertyIndex) {
        _cachedNodeMeta = table;
        _nodePropertyIndex = &_nodePropertyIndexes[table];
    }
    auto it = _nodePropertyIndex->constFind(QByteArray::fromRawData(name, int(qstrlen(name))));
    int idx = it == _nodePropertyIndex->constEnd() ? -2 : it.value();
    // A kept index is used only for the property of that name.
    if (idx == -2 || (idx >= 0 && qstrcmp(meta->property(idx).name(), name) != 0)) {
        idx = meta->indexOfProperty(name);
        _nodePropertyIndex->insert(QByteArray(name), idx);
    }
    if (idx < 0)
        return;
    const QMetaProperty property = meta->property(idx);
    // A QML text property stores every text written as a new script
    // string, even the one it holds: an unchanged text is not written.
    if (value.userType() == QMetaType::QString && property.userType() == QMetaType::QString
        && property.read(node).toString() == value.toString())
        return;
    property.write(node, value);
}

bool WorkAreaLayout::nodeHasFunction(QQuickItem *node, const char *signature)
{
    // Looking a function up by its signature scans the component's methods:
    // each is looked up once per component.
    const QMetaObject *meta = node->metaObject();
    auto &known = _nodeFunctions[meta->d.data];
    for (const auto &entry : known)
        if (qstrcmp(entry.first, signature) == 0)
            return entry.second;
    const bool has = meta->indexOfMethod(signature) >= 0;
    known.emplace_back(signature, has);
    return has;
}

QQuickItem *WorkAreaLayout::createNode(const QModelIndex &index, int level, QQuickItem *parentNode)
{
    QQuickItem *node = createNodeItem(index, level, parentNode);
    if (node && index.isValid())
        _w->sceneSlots()->appendNodeSlot(node, index, level, QString(), 0);
    return node;
}

void WorkAreaLayout::layoutListRows(const QModelIndex &parent, int parentX, int level)
{
    const QAbstractItemModel *model = parent.model() ? parent.model() : _w->model();
    WorkAreaListWalk::State state;
    state.currentY = _currentY;
    state.currentColumnX = _currentColumnX;
    state.maxX = _w->maxX();
    state.maxY = _w->maxY();
    state.scopeRows = _scopeRows;
    WorkAreaListWalk(listLook()).walk(model, parent, parentX, level, _w->sceneSlots()->nodeSlots(), state);
    _currentY = state.currentY;
    _currentColumnX = state.currentColumnX;
    _w->setMaxX(state.maxX);
    _w->setMaxY(state.maxY);
}

WorkAreaListWalk::Look WorkAreaLayout::listLook() const
{
    WorkAreaListWalk::Look look;
    const auto &geometry = _w->look()->geometry();
    const double px = pixelScaleFactor();
    look.itemIndent = geometry.itemIndent;
    look.itemWidth = geometry.itemWidth;
    look.itemGap = geometry.itemGap;
    look.containerWidth = _containerWidth;
    look.scale = px * _w->look()->scaleFactor();
    look.previewLines = _w->look()->numberOfPreviewLines();
    look.previewExtraHeight = _previewExtraHeight;
    look.rootX = int(12 * px) - geometry.itemIndent;
    look.firstY = _w->accessories()->calendarPreviewHeight() + int(12 * px);
    look.collapsed = _w->keyboard()->collapsedNodes();
    return look;
}

WorkAreaListWalk::Look WorkAreaLayout::listLookForNewModel() const
{
    // As a rebuild for a new model will have it: no row collapsed, no
    // preview measured yet.
    WorkAreaListWalk::Look look = listLook();
    look.collapsed.clear();
    look.previewExtraHeight = -1;
    return look;
}

void WorkAreaLayout::offerPreparedWalk(std::shared_ptr<WorkAreaListWalk::Prepared> prepared)
{
    _preparedWalk = std::move(prepared);
}

bool WorkAreaLayout::takePreparedWalk()
{
    // Only the walk of this model with this very look serves, once.
    const std::shared_ptr<WorkAreaListWalk::Prepared> prepared = std::move(_preparedWalk);
    _preparedWalk.reset();
    QVector<NodeSlot> &table = _w->sceneSlots()->nodeSlots();
    if (!prepared || !prepared->done || prepared->model != _w->model() || prepared->look != listLook()
        || table.size() != 1 || prepared->rows.isEmpty() || _w->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree)
        return false;
    // The prepared slots are moved in (no copy of them); the root's slot
    // takes the place left for it.
    NodeSlot root = table.first();
    table = std::move(prepared->rows);
    table[0] = root;
    _currentY = prepared->state.currentY;
    _currentColumnX = prepared->state.currentColumnX;
    _w->setMaxX(qMax(_w->maxX(), prepared->state.maxX));
    _w->setMaxY(qMax(_w->maxY(), prepared->state.maxY));
    if (_scopeRows)
        *_scopeRows = std::move(prepared->scopeRows);
    ++_preparedWalksTaken;
    return true;
}

void WorkAreaLayout::layoutDiagramRows(const QModelIndex &parent, int parentPosition, int level, QPoint dock)
{
    // Mind map and work breakdown: the same places as nodes made in the
    // walk would get (heights as the card computes them), and one connector
    // per row from the docking point; nodes and connectors are made later
    // for the rows and lines near the viewport.
    const QAbstractItemModel *model = parent.model() ? parent.model() : _w->model();
    if (!model)
        return;
    const double px = pixelScaleFactor();
    const bool wbs = _w->mapStyle() == AIActionMapWidget::XA_MapStyle_WBS;
    const bool direct = qobject_cast<const ActionModel *>(model) != nullptr;
    int siblingEndY = std::numeric_limits<int>::min();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (!index.isValid() || !index.internalPointer())
            return;
        NodeSlot slot;
        slot.index = index;
        const QString uid = rowText(index, col(TaskColumn::UID), direct);
        if (uid == SpecialList::RecentlyCompleted)
            continue;
        const QString projectUID = rowText(index, col(TaskColumn::Project), direct);
        if (direct)
            slot.setIds(static_cast<const ActionItem *>(index.internalPointer())->values());
        else
            slot.setIds(uid, projectUID);
        slot.type = AIActionMapWidget::rowKind(rowText(index, col(TaskColumn::Type), direct));
        slot.level = level + 1;
        slot.hasChildren = model->rowCount(index) > 0;
        slot.collapsed = slot.hasChildren && _w->keyboard()->collapsedNodes().contains(uid + QLatin1Char(';') + projectUID);
        const int h = estimatedRowHeight(index, slot.type);
        const int band = diagramBandHeight(slot.type, h);
        const int position = _w->sceneSlots()->nodeSlots().size();
        ConnectorSlot line;
        line.pos = dock;
        line.from = parentPosition;
        // Below the first sibling, a line's shared part is drawn by the
        // sibling before it.
        if (siblingEndY != std::numeric_limits<int>::min())
            line.ownFrom = siblingEndY;
        QPoint childDock;
        if (!wbs) {
            const int x = (_w->look()->geometry().itemWidth + _w->look()->geometry().itemSpacingX) * (level + 1);
            slot.box = QRect(x, diagramCardTop(_currentY, h), _w->look()->geometry().itemWidth, h);
            slot.rowTop = _currentY;
            line.size = QSize(x - dock.x(), _currentY + _w->look()->geometry().itemHeight / 2 - dock.y());
            line.style = 0;
            // (the scene's foot adds one nominal row below the last top)
            _w->setMaxY(qMax(_w->maxY(), _currentY + band - _w->look()->geometry().itemHeight));
            _w->setMaxX(qMax(_w->maxX(), x));
            childDock = QPoint(x + _w->look()->geometry().itemWidth, _currentY + _w->look()->geometry().itemHeight / 2);
        } else {
            int x, y;
            if (level == 0) {
                x = _currentColumnX;
                y = _firstRowY + int((px - 1) * (_firstRowY - _w->look()->geometry().itemHeight));
                _currentY = y;
            } else {
                x = _w->sceneSlots()->nodeSlots().at(parentPosition).box.x() + _w->look()->geometry().treeSpacing;
                y = _currentY;
            }
            slot.box = QRect(x, y, _w->look()->geometry().itemWidth, h);
            slot.rowTop = y;
            const QPoint end = level == 0 ? QPoint(x + _w->look()->geometry().itemWidth / 2, y) : QPoint(x, y + _w->look()->geometry().itemHeight / 2);
            line.size = QSize(end.x() - dock.x(), end.y() - dock.y());
            line.style = level == 0 ? 1 : 2;
            if (x + _w->look()->geometry().itemWidth > _currentColumnX)
                _currentColumnX = x + _w->look()->geometry().itemWidth + _w->look()->geometry().treeSpacing;
            _currentY = int(y + band + _w->look()->geometry().wbsSpacingY * px);
            _w->setMaxY(qMax(_w->maxY(), _currentY));
            _w->setMaxX(qMax(_w->maxX(), _currentColumnX));
            childDock = QPoint(x + int(16 * px), y + h);
        }
        _w->sceneSlots()->nodeSlots().append(slot);
        _w->sceneSlots()->connectorSlots().append(line);
        if (line.style != 1)
            siblingEndY = line.pos.y() + line.size.height();
        const int rowTop = slot.rowTop;
        if (slot.hasChildren && !slot.collapsed) {
            layoutDiagramRows(index, position, level + 1, childDock);
            // The mind map's subtasks start on their parent's row: a card
            // taller than its subtasks' rows keeps the next row below it.
            if (!wbs)
                _currentY = qMax(_currentY, int(rowTop + band + _w->look()->geometry().itemSpacingY * px));
        } else if (!wbs) {
            _currentY = int(_currentY + band + _w->look()->geometry().itemSpacingY * px);
        }
    }
}

int WorkAreaLayout::estimatedRowHeight(const QModelIndex &index, const QString &type) const
{
    // As the row item's own height binding: header rows 30, rows 28 without
    // and 38 with a preview line setting, plus the note preview's lines.
    WorkAreaListWalk::Look look;
    look.scale = pixelScaleFactor() * _w->look()->scaleFactor();
    look.previewLines = _w->look()->numberOfPreviewLines();
    look.previewExtraHeight = _previewExtraHeight;
    const bool header = type == QLatin1String("I");
    return WorkAreaListWalk::rowHeight(
        look, header,
        !header && look.previewLines > 0
            && !rowText(index, col(TaskColumn::Note), qobject_cast<const ActionModel *>(index.model()) != nullptr)
                    .isEmpty());
}

int WorkAreaLayout::diagramBandHeight(const QString &type, int estimated) const
{
    const int nominal = _w->look()->geometry().itemHeight;
    const int lines = _w->look()->numberOfPreviewLines();
    const double s = pixelScaleFactor() * _w->look()->scaleFactor();
    const int plain = qRound(38 * s);
    // (a row's estimate goes beyond the plain row only by its preview)
    if (type == QLatin1String("I") || lines <= 0 || estimated <= plain)
        return qMax(nominal, estimated);
    // As the row item: the title row, then the preview's lines of 11 pixels
    // (the application's font, as the row's note text) and their margin.
    const int pixelSize = qRound(11 * s);
    if (pixelSize != _previewLinePixelSize) {
        QFont font;
        font.setPixelSize(pixelSize);
        _previewLineHeight = qCeil(QFontMetricsF(font).lineSpacing());
        _previewLinePixelSize = pixelSize;
    }
    return qMax(nominal, plain + lines * _previewLineHeight + qRound(4 * s));
}

int WorkAreaLayout::diagramCardTop(int rowTop, int h) const
{
    return rowTop + qMax(0, (_w->look()->geometry().itemHeight - h) / 2);
}

QQuickItem *WorkAreaLayout::createNodeItem(const QModelIndex &index, int level, QQuickItem *parentNode)
{
    // A task row of a list, or of a dashboard or matrix panel (parentNode:
    // the panel's row holder), takes a parked node where one serves.
    const bool panelRow = parentNode && (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard
                                         || _w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower);
    if ((parentNode ? panelRow : _w->sceneSlots()->makesNodesOnDemand()) && !_w->sceneSlots()->nodePool().isEmpty() && index.isValid()
        && AIActionMapWidget::rowKind(index.sibling(index.row(), col(TaskColumn::Type)).data().toString()).isEmpty()) {
        if (QQuickItem *node = _w->sceneSlots()->reuseParkedNode(index, level, parentNode))
            return node;
    }
    QQmlComponent *component = _w->scene()->nodeComponent();
    if (!component || !component->isReady())
        return nullptr;
    // Created synchronously: no events run while a node is made, so no
    // reload can reset the scene in the middle of a walk.
    QObject *object = component->beginCreate(_w->scene()->nodeContext());
    auto *node = qobject_cast<QQuickItem *>(object);
    if (!node) {
        xaDebug() << "ERROR CREATING MAP NODE:" << component->errorString();
        delete object;
        return nullptr;
    }
    QQuickItem *container = parentNode ? parentNode : _w->mapContainer();
    const QString uid =
        index.isValid() ? index.sibling(index.row(), col(TaskColumn::UID)).data().toString() : QString();
    const QString type = index.isValid() ? AIActionMapWidget::rowKind(index.sibling(index.row(),
                                                                                    col(TaskColumn::Type)).data().toString())
                                         : QStringLiteral("I");
    node->setObjectName(uid);
    writeNodeProperty(node, "itemUID", uid);
    writeNodeProperty(node, "itemModelIndex", QVariant::fromValue(index));
    node->setParent(container);
    node->setParentItem(container);
    // The look, as a parked node that shows a row of another look takes it.
    _w->sceneSlots()->writeNodeLook(node, index);
    _w->sceneSlots()->setCreatingNode(true);
    if (index.isValid())
        _w->nodeValues()->loadValuesInNode(node, type, index, false);
    writeNodeProperty(node, "_itemIsSectionHeader", !type.isEmpty());
    writeNodeProperty(node, "_itemLevel", level);
    _w->sceneSlots()->setCreatingNode(false);
    component->completeCreate();
    // A panel's task row waits for the next scene's rows when its panel goes.
    if (panelRow && index.isValid() && type.isEmpty())
        node->setProperty(WorkAreaNodeSlots::kNodeLookProperty, _w->sceneSlots()->nodeLookKey(index));
    if (index.isValid() && type.isEmpty())
        _w->accessories()->loadAccessoriesInNode(node, uid, index.sibling(index.row(),
                                                                         col(TaskColumn::Project)).data().toString());
    if (_w->readOnlyMode()) {
        _w->callQml(node, "disableEditMode");
        _w->callQml(node, "disableDragMode");
        _w->callQml(node, "disableDropMode");
    } else if (type.isEmpty() && _w->currentProjectUID().startsWith(SpecialList::GlobalPrefix)
               && _w->currentProjectUID() != SpecialList::Inbox) {
        _w->callQml(node, "disableDropMode");
    }
    return node;
}

QRect WorkAreaNodeSlots::ConnectorSlot::reach() const
{
    // The step (mind map) and the corner (work breakdown subtasks) run down
    // a vertical shared with their siblings and end in their own
    // horizontal: the part from ownFrom (a y) down is this line's alone.
    // The work breakdown's root lines run along one horizontal to their
    // columns: the part from ownFrom (an x) out is this line's alone.
    if (ownFrom == std::numeric_limits<int>::min())
        return bounds();
    const QPoint end = pos + QPoint(size.width(), size.height());
    if (style == 1)
        return QRect(QPoint(ownFrom, pos.y() + qMin(0, size.height()) + qAbs(size.height()) / 2), end).normalized();
    const int left = pos.x() + (style == 0 ? qMin(0, size.width()) + qAbs(size.width()) / 2 : 0);
    return QRect(QPoint(left, ownFrom), end).normalized();
}

QVector<QLine> WorkAreaLayout::connectorSegmentsAt(int position) const
{
    QVector<QLine> lines;
    if (position < 0 || position >= _w->sceneSlots()->connectorSlots().size())
        return lines;
    const ConnectorSlot &c = _w->sceneSlots()->connectorSlots().at(position);
    for (const QLine &l : XAGraphicsLineItem::segmentsFor(c.size.width(), c.size.height(), c.style))
        lines << l.translated(c.pos);
    return lines;
}

XAGraphicsLineItem *WorkAreaLayout::makeConnectorAt(int position)
{
    if (position < 0 || position >= _w->sceneSlots()->connectorSlots().size())
        return nullptr;
    if (XAGraphicsLineItem *line = _w->sceneSlots()->connectorSlots().at(position).line)
        return line;
    QQmlComponent *component = _w->scene()->component(QStringLiteral("connection"));
    if (!component || !component->isReady() || !_w->mapContainer())
        return nullptr;
    QObject *object = component->create(_w->scene()->nodeContext());
    auto *line = qobject_cast<XAGraphicsLineItem *>(object);
    if (!line) {
        xaDebug() << "ERROR CREATING MAP CONNECTION:" << component->errorString();
        delete object;
        return nullptr;
    }
    line->setParent(_w->mapContainer());
    line->setParentItem(_w->mapContainer());
    line->setZ(-100);
    if (position >= _w->sceneSlots()->connectorSlots().size()) {
        WorkAreaScene::destroyNode(line);
        return nullptr;
    }
    ConnectorSlot &c = _w->sceneSlots()->connectorSlots()[position];
    line->setPosition(c.pos);
    line->setSize(QSizeF(c.size));
    line->setLineStyle(c.style);
    line->setVisible(_w->sceneSlots()->isInView(c.bounds()));
    c.line = line;
    return line;
}

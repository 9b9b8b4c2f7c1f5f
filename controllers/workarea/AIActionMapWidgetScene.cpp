// Scene set-up, model binding, reload dispatch, scene reset and sizing.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaSelection.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaDragDrop.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaKeyboard.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "core/SpecialList.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <limits>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "preferences/XAGlobalsHandler.h"
#include "models/XAStatisticsCountReader.h"
#include "models/ActionModel.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "models/ProjectListModel.h"
#include "sync/AICloudLoginInspectorHandler.h"
#include "ui/CalendarBarList.h"
#include "ui/XAGraphicsLineItem.h"
#include "ui/XAQuickItemViewDrag.h"
#include "ui/XARowFrame.h"
#include "ui/XATaskNode.h"
#include "ui/XATaskPanel.h"

namespace {
// Searches the visual tree too: an item made by a Loader is not always a
// QObject child of the items above it.
QQuickItem *findInTree(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    if (auto *found = item->findChild<QQuickItem *>(name))
        return found;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findInTree(child, name))
            return found;
    return nullptr;
}

const char *const kComponentFiles[] = {
    "qrc:/QMLUI/Map/ItemViewBasic.qml",        "qrc:/QMLUI/Map/ItemViewBasic.qml",
    "qrc:/QMLUI/Map/ItemViewKanban.qml",       "qrc:/QMLUI/Map/ItemViewTree.qml",
    "qrc:/QMLUI/Map/ItemViewTree.qml",         "qrc:/QMLUI/Map/ItemViewTree.qml",
    "qrc:/QMLUI/Map/ItemContextPill.qml",      "qrc:/QMLUI/Boards/KanbanSwimLaneFrame.qml",
    "qrc:/QMLUI/Boards/DashboardFrame.qml",    "qrc:/QMLUI/Boards/DashboardGraphCompletion.qml",
    "qrc:/QMLUI/Boards/MatrixFrame.qml",       "qrc:/QMLUI/Map/ItemCalendarPreview.qml",
    "qrc:/QMLUI/Map/ConnectionViewBasic.qml"};
const char *const kComponentKeys[] = {"mindmap", "wbs",    "kanban",    "dashboard",  "matrix",
                                      "list",    "pill",   "lane",      "frame",      "graph",
                                      "quadrant", "preview", "connection"};
} // namespace

void AIActionMapWidget::initSceneView(QQmlApplicationEngine *engine, QQuickItem *rootItem)
{
    _startupPrepIsRunning = false;
    CalendarBarList::registerQmlTypes();
    XAQuickItemViewDrag::registerQmlTypes();
    XARowFrame::registerQmlTypes();
    XATaskNode::registerQmlTypes();
    _sceneSlots->clearNodeSlots();
    _sceneSlots->clearConnectorSlots();
    _engine = engine;
    _rootItem = rootItem;
    if (!_db.isValid())
        _db = QSqlDatabase::database(QStringLiteral("MASTER"), false);
    _sceneRoot = nullptr;
    _sceneRoot = findInTree(rootItem, QStringLiteral("mapLayoutItem"));
    if (_sceneRoot) {
        // The nodes live in the engine's contexts: they go with the work
        // area's QML, before the engine ends those contexts.
        connect(_sceneRoot, &QObject::destroyed, this, &AIActionMapWidget::releaseSceneNodes, Qt::UniqueConnection);
    }
    _mapContainer = findItem(QStringLiteral("mapContainer"));
    _mapScrollView = findItem(QStringLiteral("mapScrollView"));
    _mapBackground = findItem(QStringLiteral("mapBackground"));
    _mapTopBar = findItem(QStringLiteral("mapExtTopBar"));
    _mapRibbonBar = findItem(QStringLiteral("mapExtRibbonBar"));
    // From here on the container's size is the scene's extent (at least the
    // view), set by setMapSizeByMax: its QML bindings to the view's size
    // would undo that whenever the view changes size (a long list could no
    // longer be scrolled), so they are released.
    if (_mapContainer) {
        QQmlProperty(_mapContainer, QStringLiteral("width")).write(_mapContainer->width());
        QQmlProperty(_mapContainer, QStringLiteral("height")).write(_mapContainer->height());
    }
    XAGraphicsLineItem::setDefaultLineWidth(pixelScaleFactor());
    // A background chosen before the scene existed shows now.
    _look->applyStoredBackground();
    if (!engine)
        return;
    QQmlContext *ctx = engine->rootContext();
    ctx->setContextProperty(QStringLiteral("qtPixelScaleFactor"), pixelScaleFactor());
    initRibbonUIFromSettings();
    QSettings settings;
    ctx->setContextProperty(QStringLiteral("qtEnableInlineSidebars"), true);
    const QString quickAccess =
        settings.value(QStringLiteral("QuickAccessLoader"), QStringLiteral("QUICK_FLAGGED")).toString();

    // The three library models live as long as the work area.
    auto makeLibraryModel = [this](int type, const QString &loader) {
        auto *m = new ProjectListModel(QSqlDatabase::database(QStringLiteral("MASTER"), false), QString(), QString(),
                                       0, 0, type, loader, true, false, !libraryLoadDeferred());
        m->setParent(this);
        m->setPrivateCloudSyncController(_privateCloudSyncController);
        return m;
    };
    if (!_focusModel)
        _focusModel = makeLibraryModel(ProjectListModel::FocusList, quickAccess);
    if (!_projectModel)
        _projectModel = makeLibraryModel(ProjectListModel::ProjectTree, QString());
    if (!_contextModel)
        _contextModel = makeLibraryModel(ProjectListModel::ContextTree, QString());
    ctx->setContextProperty(QStringLiteral("focusSelectionModel"), _focusModel.data());
    ctx->setContextProperty(QStringLiteral("projectSelectionModel"), _projectModel.data());
    ctx->setContextProperty(QStringLiteral("contextSelectionModel"), _contextModel.data());
    ctx->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
    ctx->setContextProperty(QStringLiteral("sideBarFilterCalendarButtonModel"),
                            QVariant::fromValue<QObject *>(calendarBarList()));
    ctx->setContextProperty(QStringLiteral("sideBarFilterDurationButtonModel"),
                            QVariant::fromValue<QObject *>(durationBarList()));
    ctx->setContextProperty(QStringLiteral("QtHandler"), this);
    ctx->setContextProperty(QStringLiteral("TaskPanel"), _taskPanel ? _taskPanel->qmlObject() : nullptr);
    ctx->setContextProperty(QStringLiteral("Bars"), barsObject());
    ctx->setContextProperty(QStringLiteral("Boards"), boardsObject());
    publishLibraryPanel(ctx);
    ctx->setContextProperty(QStringLiteral("QtApplicationHandler"), parent());
    ctx->setContextProperty(QStringLiteral("QtCloudLoginHandler"), static_cast<QObject *>(_cloudLoginHandler));

    if (_mapScrollView) {
        connect(_mapScrollView, SIGNAL(scrollViewMoved()), this, SLOT(scrollBarMoved()));
        connect(_mapScrollView, SIGNAL(viewportSizeChanged(int, int)), this, SLOT(mapSizeChanged(int, int)));
    }
    reloadCloudSyncStatus();

    // Nodes share one context below the engine's root context: the
    // root-context properties stay visible, the node values are properties.
    _nodeContext = new QQmlContext(ctx, this);
    _nodeContext->setContextProperty(QStringLiteral("QtHandler"), this);
    _nodeContext->setContextProperty(QStringLiteral("mapContainer"), _mapContainer.data());
    _nodeContext->setContextProperty(QStringLiteral("qtInputDisplayDateSetting"),
                                     settings.value(QStringLiteral("itemListDisplayDate"), 0));
    _sceneLayout->_nodePropertyIndexes.clear();
    _sceneLayout->_nodeFunctions.clear();
    _sceneLayout->_cachedNodeMeta = nullptr;
    _sceneLayout->_nodePropertyIndex = nullptr;
    for (int i = 0; i < int(sizeof(kComponentFiles) / sizeof(kComponentFiles[0])); ++i) {
        auto *component = new QQmlComponent(engine, QUrl(QString::fromLatin1(kComponentFiles[i])), this);
        if (component->isError()) {
            xaDebug() << "ERRORS LOADING NODE";
            for (const QQmlError &e : component->errors())
                xaDebug() << "ERROR:" << e.toString();
        }
        _components.insert(QString::fromLatin1(kComponentKeys[i]), component);
    }
}

void AIActionMapWidget::initRibbonUIFromSettings()
{
    // 0 hide, 1 show, 2 as last left; any other value leaves the ribbon.
    QQuickItem *layout = findInTree(_rootItem, QStringLiteral("mapLayoutItem"));
    if (!layout)
        return;
    QSettings settings;
    const int mode = settings.value(QStringLiteral("displayRibbonUIShowOnStartup"), 1).toInt();
    if (mode < 0 || mode > 2)
        return;
    const bool visible = mode == 0 ? false
                                   : (mode == 1 ? true : settings.value(QStringLiteral("ribbonBarVisible"), true).toBool());
    layout->setProperty("ribbonBarVisible", visible);
}

QQmlComponent *AIActionMapWidget::nodeComponent()
{
    switch (_mapStyle) {
    case XA_MapStyle_LRDiagram: return _components.value(QStringLiteral("mindmap"));
    case XA_MapStyle_WBS: return _components.value(QStringLiteral("wbs"));
    case XA_MapStyle_KANBAN: return _components.value(QStringLiteral("kanban"));
    case XA_MapStyle_Dashboard: return _components.value(QStringLiteral("dashboard"));
    case XA_MapStyle_Eisenhower: return _components.value(QStringLiteral("matrix"));
    default: return _components.value(QStringLiteral("list"));
    }
}

QVariant AIActionMapWidget::callQml(QQuickItem *item, const char *function, const QVariantList &args) const
{
    if (!item)
        return QVariant();
    QVariant result;
    QGenericArgument a[4];
    for (int i = 0; i < args.size() && i < 4; ++i)
        a[i] = Q_ARG(QVariant, args.at(i));
    QMetaObject::invokeMethod(item, function, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3]);
    return result;
}

QVariant AIActionMapWidget::callQml(const QString &objectName, const char *function, const QVariantList &args) const
{
    return callQml(findItem(objectName), function, args);
}

void AIActionMapWidget::setQmlProperty(const QString &objectName, const char *property, const QVariant &value) const
{
    if (QQuickItem *item = findItem(objectName))
        item->setProperty(property, value);
}

void AIActionMapWidget::changeDB(QSqlDatabase db)
{
    _db = db;
    for (ProjectListModel *m : {_focusModel.data(), _projectModel.data(), _contextModel.data()})
        if (m)
            m->changeDB(db, true);
}

void AIActionMapWidget::setModel(ActionModel *model, bool restore)
{
    if (_model)
        disconnect(_model, nullptr, this, nullptr);
    _model = model;
    _sceneSlots->_nodeSlotsStale = true;
    QItemSelectionModel *old = _selectionModel;
    _selectionModel = model ? new QItemSelectionModel(model, this) : nullptr;
    if (old)
        old->deleteLater();
    _keyboard->clearCollapsedNodes();
    _cloudLoginHandler->setModel(model);
    if (model)
        connectModelSignals(model);
    reloadFromModel(model, restore);
}

void AIActionMapWidget::connectModelSignals(ActionModel *model)
{
    // A change of one row refreshes its node; anything larger asks for one
    // rebuild 50 ms later (several changes in a row give one rebuild).
    connect(model, &QAbstractItemModel::dataChanged, this, &AIActionMapWidget::modelDataChanged);
    // A changed date or repeat rule moves tasks between the review lists.
    connect(model, &ActionModel::repeatPatternChanged, this, &AIActionMapWidget::currentListNeedsRecount);
    // Rows without nodes wait for the rebuild once the rows change.
    auto stale = [this]() { _sceneSlots->_nodeSlotsStale = true; };
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, stale);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, stale);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, stale);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, stale);
    auto multi = [this]() { if (_autoReload) scheduleReload(50); };
    connect(model, &QAbstractItemModel::rowsInserted, this, multi);
    connect(model, &QAbstractItemModel::rowsRemoved, this, multi);
    connect(model, &QAbstractItemModel::rowsMoved, this, multi);
    connect(model, &QAbstractItemModel::modelReset, this, multi);
    connect(model, &QAbstractItemModel::layoutChanged, this, multi);
}

void AIActionMapWidget::scheduleReload(int msec)
{
    _reloadTimer->start(msec);
}

bool AIActionMapWidget::rebuildPending() const
{
    return _rebuildInProgress || _sceneSlots->_nodeSlotsStale || _reloadTimer->isActive();
}

void AIActionMapWidget::modelDataChanged(QModelIndex topLeft, QModelIndex bottomRight)
{
    if (!_autoReload || _rebuildInProgress)
        return;
    if (topLeft.isValid() && topLeft.parent() == bottomRight.parent() && topLeft.row() == bottomRight.row()) {
        // An edit of one column says which one: the task panel may keep
        // what that column does not touch.
        const auto *m = qobject_cast<const ActionModel *>(topLeft.model());
        const int outer = _nodeValues->_rowRefreshForColumn;
        _nodeValues->_rowRefreshForColumn = m ? m->columnBeingWritten() : -1;
        reloadNode(topLeft);
        _nodeValues->_rowRefreshForColumn = outer;
        return;
    }
    scheduleReload(50);
}

void AIActionMapWidget::currentListNeedsRecount()
{
    const QModelIndex current = currentIndex();
    const QString uid = current.isValid()
                            ? current.sibling(current.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString()
                            : QString();
    emit itemCountInListChanged(uid, QString());
}

ActionModel *AIActionMapWidget::modelForCurrentPanel() const
{
    if (_mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_Eisenhower) {
        if (QQuickItem *panel = currentPanel()) {
            xaDebug() << "  modelForCurrentPanel - found selected panel.";
            return qobject_cast<ActionModel *>(XATaskPanel::on(panel).model());
        }
    }
    return _model;
}

ActionModel *AIActionMapWidget::activeModel() const
{
    return modelForCurrentPanel();
}

QItemSelectionModel *AIActionMapWidget::selectionModelForCurrentPanel() const
{
    return _selection->selectionModelForCurrentPanel();
}

QString AIActionMapWidget::currentModelUID() const
{
    return _model ? _model->currentModelUID() : QString();
}

bool AIActionMapWidget::reloadFromModel(ActionModel *model, bool restore)
{
    if (_startupPrepIsRunning || !model)
        return false;
    if (_rebuildInProgress) {
        // Asked while a rebuild creates nodes: run once after it.
        _reloadPendingAfterRebuild = true;
        return false;
    }
    // Rebuilding would delete the node whose drag is running.
    if (_dragDrop->deferRebuildDuringDrag())
        return false;
    if (model->searchString().isEmpty()) {
        if (_currentListUID == SpecialList::ProjectDashboard) {
            reloadDashboard();
            return true;
        }
        if (_mapStyle == XA_MapStyle_Eisenhower) {
            reloadEisenhowerMatrix(false);
            return true;
        }
        if (_mapStyle == XA_MapStyle_KANBAN) {
            reloadKanbanBoard(restore);
            return true;
        }
    }
    return reloadTaskmap(restore);
}

void AIActionMapWidget::reload(bool restore)
{
    hideContextMenu();
    reloadFromModel(_model, restore);
}

void AIActionMapWidget::reload()
{
    reload(true);
}

void AIActionMapWidget::reloadAndFocusDocument()
{
    reload(true);
    setFocus(Qt::MouseFocusReason);
    callQml(QStringLiteral("mapContainer"), "setFocus");
}

void AIActionMapWidget::viewStyleChanged()
{
    if (_model) {
        QItemSelectionModel *old = _selectionModel;
        _selectionModel = new QItemSelectionModel(_model, this);
        if (old)
            old->deleteLater();
    }
    reload(false);
}

void AIActionMapWidget::destroyNode(QQuickItem *node)
{
    // The node may be running one of its own handlers: hide it and take it
    // off the node lists now, free it when control returns to the event loop.
    if (!node)
        return;
    node->setVisible(false);
    node->setEnabled(false);
    node->deleteLater();
}

namespace {

// The statistics tiles are dropped: answers still coming for them are stale.
void forgetStatisticsReadings(QObject *map)
{
    if (auto *reader = map->findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly))
        reader->forgetAll();
}

} // namespace

void AIActionMapWidget::releaseSceneNodes()
{
    // The nodes are the container's children and go with it; only the
    // lists of them are dropped here.
    _sceneSlots->clearNodeSlots();
    _sceneSlots->clearConnectorSlots();
    _dashboardframemap.clear();
    _dashboardgraphmap.clear();
    forgetStatisticsReadings(this);
    kanbanLaneFrames().clear();
    _sceneSlots->_band.clear();
    _editingUID.clear();
    _accessories->_osCalendarPreviewItem = nullptr;
}

void AIActionMapWidget::resetSceneView()
{
    _accessories->releaseCalendarPreview();
    // Task rows' nodes wait in the pool for the next scene's rows (made anew
    // they cost several times more); nodes in use are freed.
    QVector<QQuickItem *> parked;
    QQuickItem *keptRoot = nullptr;
    for (const NodeSlot &s : qAsConst(_nodeSlots)) {
        QQuickItem *n = s.node;
        // A list's root waits for the next list's (see rootLookKey).
        if (n && !keptRoot && !s.index.isValid() && !n->property(WorkAreaNodeSlots::kRootLookProperty).toString().isEmpty()
            && !n->property("isSelected").toBool() && !n->property("isEditing").toBool()
            && !XATaskNode::on(n).inDragOperation() && n != _dropTargetMarker) {
            keptRoot = n;
            continue;
        }
        if (n && s.type.isEmpty() && _nodePool.size() + parked.size() < WorkAreaNodeSlots::kNodePoolSize
            && !n->property(kNodeLookProperty).toString().isEmpty() && XATaskNode::on(n).type().isEmpty()
            && n != _dropTargetMarker
            && !n->property("isEditing").toBool() && !XATaskNode::on(n).inDragOperation())
            parked << n;
        else
            destroyNode(n);
    }
    for (const WorkAreaNodeSlots::ConnectorSlot &c : qAsConst(_sceneSlots->_connectorSlots))
        destroyNode(c.line);
    for (auto *list : {&_dashboardframemap, &_dashboardgraphmap, &kanbanLaneFrames()}) {
        for (const QPointer<QQuickItem> &n : qAsConst(*list))
            destroyNode(n);
        list->clear();
    }
    forgetStatisticsReadings(this);
    clearKanbanLaneRows();
    const QVector<QPointer<QQuickItem>> pool = _nodePool;
    _nodePool.clear();
    _sceneSlots->clearNodeSlots();
    _nodePool = pool;
    _sceneSlots->_keptRootNode = keptRoot;
    if (_sceneSlots->_parkInContainer && _mapContainer && parked.size() > 1) {
        // Parked in the container's order: the next list's rows, made top
        // to bottom, take them first to last and stand in the container in
        // the list's order (as nodes appended one after the other would).
        const QSet<QQuickItem *> parkedSet(parked.cbegin(), parked.cend());
        parked.clear();
        for (QQuickItem *child : _mapContainer->childItems())
            if (parkedSet.contains(child))
                parked << child;
        for (QQuickItem *n : parkedSet)
            if (n->parentItem() != _mapContainer)
                parked << n;
    }
    _sceneSlots->_parkedInContainerFrom = _nodePool.size();
    for (QQuickItem *n : qAsConst(parked)) {
        // The old list's model goes: the node keeps no index into it.
        _sceneLayout->writeNodeProperty(n, "itemModelIndex", QVariant::fromValue(QModelIndex()));
        _sceneSlots->parkNode(n);
    }
    // Waiting nodes are out of the container until they show a row again:
    // its items are the new list's (an empty list says so). They wait in a
    // hidden item of the same window: leaving the window would free what
    // the window keeps to draw them, made again when they show a row. A
    // list's rebuild moves them there at its end (reloadTaskmap): the ones
    // its rows take over never leave.
    if (!_sceneSlots->_parkInContainer)
        _sceneSlots->moveParkedNodesToHolder();
    _sceneSlots->clearConnectorSlots();
    _sceneSlots->_band.clear();
    if (_sceneRoot)
        _sceneRoot->setProperty("uiScaleFactor", _look->scaleFactor());
    const bool dashboard =
        _currentListUID == SpecialList::ProjectDashboard && (!_model || _model->searchString().isEmpty());
    callQml(QStringLiteral("mapLayoutItem"), "setDashboardSettingsOverlayEnabled", {dashboard});
    setQmlProperty(QStringLiteral("mapExtRibbonBar"), "viewStyle", int(_mapStyle));
    loadProjectDashboardMenuFromSettings();
    unlockScrollInList();
    loadInspectorUIStyle();
    loadNodeUIStyle(_mapStyle);
}

void AIActionMapWidget::setMapSizeByMax(int maxX, int maxY, bool forceXAdjust, bool forceYAdjust)
{
    Q_UNUSED(forceXAdjust)
    Q_UNUSED(forceYAdjust)
    if (_startupPrepIsRunning || !_mapContainer || !_mapScrollView)
        return;
    const int vw = _mapScrollView->width();
    const int vh = _mapScrollView->height();
    _mapScrollView->setProperty("__readjustingSize", true);
    if (_mapStyle == XA_MapStyle_Tree) {
        // The list fills the width; rows re-wrap to it.
        _mapContainer->setWidth(vw);
        _mapContainer->setHeight(qMax(maxY, vh));
        adjustNodemapToWidth(vw);
    } else if (_mapStyle == XA_MapStyle_Eisenhower) {
        _mapContainer->setWidth(vw);
        _mapContainer->setHeight(vh);
        adjustMatrixPanelSize(vw, vh);
    } else if (_mapStyle == XA_MapStyle_Dashboard) {
        // The grid follows the viewport's width.
        adjustDashboardPanelSize(_panelLineHeight);
        _mapContainer->setWidth(vw);
        _mapContainer->setHeight(qMax(_maxY, vh));
    } else {
        _mapContainer->setWidth(qMax(maxX, vw));
        _mapContainer->setHeight(qMax(maxY, vh));
    }
    _mapScrollView->setProperty("__readjustingSize", false);
    _sceneSlots->updateViewportBand();
}

void AIActionMapWidget::mapSizeChanged(int width, int height)
{
    Q_UNUSED(height)
    if (_startupPrepIsRunning)
        return;
    if (_rebuildInProgress) {
        // A size change during a rebuild is applied once it has finished:
        // otherwise the board views keep the size of an earlier viewport.
        QTimer::singleShot(20, this, [this]() {
            if (_mapScrollView)
                mapSizeChanged(int(_mapScrollView->width()), int(_mapScrollView->height()));
        });
        return;
    }
    if (_mapStyle == XA_MapStyle_Tree) {
        setMapSizeByMax(_maxX, _maxY, false, false);
        adjustNodemapToWidth(width);
        adjustNodemapByImplicitHeight();
    } else if (_mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_Eisenhower
               || _mapStyle == XA_MapStyle_KANBAN) {
        // The board views follow the viewport, once the work area's own
        // size bindings have run.
        QTimer::singleShot(0, this, [this]() {
            if (_rebuildInProgress)
                return;
            if (_mapStyle == XA_MapStyle_KANBAN) {
                _maxY = 0;
                for (const QPointer<QQuickItem> &frame : qAsConst(kanbanLaneFrames()))
                    if (frame)
                        _maxY = qMax(_maxY, frame->property("laneMaxHeight").toInt());
            }
            if (_mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_Eisenhower
                || _mapStyle == XA_MapStyle_KANBAN)
                setMapSizeByMax(_maxX, _maxY, false, false);
        });
    } else {
        // Diagrams keep their extent, at least the view.
        setMapSizeByMax(_maxX, _maxY, false, false);
    }
    _sceneSlots->updateViewportBand();
}

void AIActionMapWidget::adjustNodemapToWidth(int width)
{
    _sceneLayout->_containerWidth = width;
    if (_mapStyle != XA_MapStyle_Tree)
        return;
    for (NodeSlot &s : _nodeSlots) {
        s.box.setWidth(qMax(0, width - s.box.x() - 12));
        if (s.node)
            s.node->setWidth(qMax(0.0, width - s.node->x() - 12));
    }
}

void AIActionMapWidget::adjustNodemapByImplicitHeight()
{
    if (_mapStyle != XA_MapStyle_Tree || _nodeSlots.size() < 2)
        return;
    int y = nodeBoxAt(0).y();
    for (int i = 1; i < _nodeSlots.size(); ++i) {
        NodeSlot &s = _nodeSlots[i];
        // Rows not made yet keep the height the layout gave them.
        if (s.node) {
            s.node->setY(y);
            s.box.setHeight(int(s.node->height()));
        }
        s.box.moveTop(y);
        y += s.box.height() + _look->geometry().itemGap;
    }
    _maxY = y + int(64 * pixelScaleFactor());
    if (_mapContainer && _mapScrollView)
        _mapContainer->setHeight(qMax<qreal>(_maxY, _mapScrollView->height()));
    _sceneSlots->rebuildViewportBand();
}

void AIActionMapWidget::scrollBarMoved()
{
    _sceneSlots->updateViewportBand();
    // The board's lanes coming into view get their cards.
    if (_mapStyle == XA_MapStyle_KANBAN && !_rebuildInProgress) {
        makeKanbanCardsInView();
        scheduleKanbanFill();
    }
    if (_contextMenu)
        hideContextMenu();
}

QString AIActionMapWidget::rootNodeUID() const
{
    if (_nodeSlots.isEmpty())
        return QString();
    if (_sceneSlots->nodeUIDAt(0) == SpecialList::SectionHeader)
        return _sceneSlots->nodeProjectUIDAt(0);
    return QString();
}

int AIActionMapWidget::leftMapInset() const
{
    QQuickItem *bg = _mapBackground;
    return bg ? int(bg->x()) : 0;
}

int AIActionMapWidget::topMapInset() const
{
    QQuickItem *bar = _mapRibbonBar;
    return bar && bar->isVisible() ? int(bar->height()) : 0;
}

int AIActionMapWidget::_topBarBottom() const
{
    QQuickItem *bar = _mapTopBar;
    return bar ? int(bar->y() + bar->height()) : 0;
}

void AIActionMapWidget::unlockScrollInList()
{
    callQml(QStringLiteral("mapScrollView"), "unlockFlickable");
}

void AIActionMapWidget::setupFlickableForKanbanBoard()
{
    callQml(QStringLiteral("mapScrollView"), "setupFlickableForKanbanBoard");
}

void AIActionMapWidget::setupFlickableForMatrix()
{
    callQml(QStringLiteral("mapScrollView"), "setupFlickableForMatrix");
}

void AIActionMapWidget::repaint()
{
    if (_sceneRoot && _sceneRoot->window())
        _sceneRoot->window()->update();
}

void AIActionMapWidget::disableAutoReload()
{
    _autoReload = false;
}

void AIActionMapWidget::enableAutoReload()
{
    _autoReload = true;
}

void AIActionMapWidget::hideContextMenu()
{
    if (_contextMenu) {
        _contextMenu->hide();
        _contextMenu->deleteLater();
        _contextMenu = nullptr;
    }
}

// --- Requests of the library and the work area QML ------------------------------

void AIActionMapWidget::closingWindow()
{
    emit appWindowClosing();
}


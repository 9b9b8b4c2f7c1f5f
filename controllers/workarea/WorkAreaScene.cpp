// Scene set-up, model binding, reload dispatch, scene reset and sizing.
#include "controllers/workarea/WorkAreaScene.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaDragDrop.h"
#include "controllers/workarea/WorkAreaKeyboard.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "core/SpecialList.h"
#include "core/TaskColumn.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "preferences/XAGlobalsHandler.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "models/XAStatisticsCountReader.h"
#include "sync/AICloudLoginInspectorHandler.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/CalendarBarList.h"
#include "ui/XAGraphicsLineItem.h"
#include "ui/XAQuickItemViewDrag.h"
#include "ui/XARowFrame.h"
#include "ui/XASymbol.h"
#include "ui/XATaskNode.h"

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

// The statistics tiles are dropped: answers still coming for them are stale.
void forgetStatisticsReadings(QObject *map)
{
    if (auto *reader = map->findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly))
        reader->forgetAll();
}
} // namespace

WorkAreaScene::WorkAreaScene(AIActionMapWidget *map)
    : _w(map)
{
    // Deferred reloads of one kind share one restartable timer: several
    // changes in a row give one rebuild.
    _reloadTimer = new QTimer(this);
    _reloadTimer->setSingleShot(true);
    connect(_reloadTimer, &QTimer::timeout, this, [this]() { reload(true); });
}

WorkAreaScene::~WorkAreaScene() = default;

void WorkAreaScene::initSceneView(QQmlApplicationEngine *engine, QQuickItem *rootItem)
{
    AIActionMapWidget *w = _w;
    _startupPrepIsRunning = false;
    CalendarBarList::registerQmlTypes();
    XAQuickItemViewDrag::registerQmlTypes();
    XARowFrame::registerQmlTypes();
    XASymbol::registerQmlTypes();
    XATaskNode::registerQmlTypes();
    w->sceneSlots()->clearNodeSlots();
    w->sceneSlots()->clearConnectorSlots();
    if (!w->db().isValid())
        w->setDatabase(QSqlDatabase::database(QStringLiteral("MASTER"), false));
    w->setSceneItems(engine, rootItem, findInTree(rootItem, QStringLiteral("mapLayoutItem")));
    if (w->sceneRoot()) {
        // The nodes live in the engine's contexts: they go with the work
        // area's QML, before the engine ends those contexts.
        connect(w->sceneRoot(), &QObject::destroyed, this, &WorkAreaScene::releaseSceneNodes, Qt::UniqueConnection);
    }
    _mapContainer = w->findSceneItem(QStringLiteral("mapContainer"));
    _mapScrollView = w->findSceneItem(QStringLiteral("mapScrollView"));
    _mapBackground = w->findSceneItem(QStringLiteral("mapBackground"));
    _mapTopBar = w->findSceneItem(QStringLiteral("mapExtTopBar"));
    _mapRibbonBar = w->findSceneItem(QStringLiteral("mapExtRibbonBar"));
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
    w->look()->applyStoredBackground();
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
    auto makeLibraryModel = [w](int type, const QString &loader) {
        auto *m = new ProjectListModel(QSqlDatabase::database(QStringLiteral("MASTER"), false), QString(), QString(),
                                       0, 0, type, loader, true, false, !w->libraryLoadDeferred());
        m->setParent(w);
        m->setPrivateCloudSyncController(w->privateCloudSyncController());
        return m;
    };
    ProjectListModel *focus = w->focusModel();
    if (!focus)
        focus = makeLibraryModel(ProjectListModel::FocusList, quickAccess);
    ProjectListModel *projects = w->projectModel();
    if (!projects)
        projects = makeLibraryModel(ProjectListModel::ProjectTree, QString());
    ProjectListModel *contexts = w->contextModel();
    if (!contexts)
        contexts = makeLibraryModel(ProjectListModel::ContextTree, QString());
    w->setLibraryModels(focus, projects, contexts);
    ctx->setContextProperty(QStringLiteral("focusSelectionModel"), w->focusModel());
    ctx->setContextProperty(QStringLiteral("projectSelectionModel"), w->projectModel());
    ctx->setContextProperty(QStringLiteral("contextSelectionModel"), w->contextModel());
    ctx->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
    ctx->setContextProperty(QStringLiteral("sideBarFilterCalendarButtonModel"),
                            QVariant::fromValue<QObject *>(w->calendarBarList()));
    ctx->setContextProperty(QStringLiteral("sideBarFilterDurationButtonModel"),
                            QVariant::fromValue<QObject *>(w->durationBarList()));
    ctx->setContextProperty(QStringLiteral("QtHandler"), w);
    ctx->setContextProperty(QStringLiteral("TaskPanel"), w->taskPanel() ? w->taskPanel()->qmlObject() : nullptr);
    ctx->setContextProperty(QStringLiteral("Bars"), w->barsObject());
    ctx->setContextProperty(QStringLiteral("Boards"), w->boardsObject());
    w->publishLibraryPanel(ctx);
    ctx->setContextProperty(QStringLiteral("QtApplicationHandler"), w->parent());
    ctx->setContextProperty(QStringLiteral("QtCloudLoginHandler"), static_cast<QObject *>(w->cloudLoginHandler()));

    if (_mapScrollView) {
        connect(_mapScrollView, SIGNAL(scrollViewMoved()), this, SLOT(scrollBarMoved()));
        connect(_mapScrollView, SIGNAL(viewportSizeChanged(int, int)), this, SLOT(mapSizeChanged(int, int)));
    }
    w->reloadCloudSyncStatus();

    // Nodes share one context below the engine's root context: the
    // root-context properties stay visible, the node values are properties.
    _nodeContext = new QQmlContext(ctx, w);
    _nodeContext->setContextProperty(QStringLiteral("QtHandler"), w);
    _nodeContext->setContextProperty(QStringLiteral("mapContainer"), _mapContainer);
    _nodeContext->setContextProperty(QStringLiteral("qtInputDisplayDateSetting"),
                                     settings.value(QStringLiteral("itemListDisplayDate"), 0));
    w->sceneLayout()->forgetNodeMetaTables();
    // The components are loaded when a view first needs one (the list's
    // before the first list is drawn, the boards' when a board opens).
    _components.clear();
}

QQmlComponent *WorkAreaScene::component(const QString &key) const
{
    if (QQmlComponent *made = _components.value(key))
        return made;
    if (!_w->engine())
        return nullptr;
    for (int i = 0; i < int(sizeof(kComponentFiles) / sizeof(kComponentFiles[0])); ++i) {
        if (key != QLatin1String(kComponentKeys[i]))
            continue;
        auto *component = new QQmlComponent(_w->engine(), QUrl(QString::fromLatin1(kComponentFiles[i])), _w);
        if (component->isError()) {
            xaDebug() << "ERRORS LOADING NODE";
            for (const QQmlError &e : component->errors())
                xaDebug() << "ERROR:" << e.toString();
        }
        _components.insert(key, component);
        return component;
    }
    return nullptr;
}

void WorkAreaScene::initRibbonUIFromSettings()
{
    // 0 hide, 1 show, 2 as last left; any other value leaves the ribbon.
    QQuickItem *layout = findInTree(_w->rootItem(), QStringLiteral("mapLayoutItem"));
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

QQmlComponent *WorkAreaScene::nodeComponent() const
{
    switch (_w->look()->mapStyle()) {
    case AIActionMapWidget::XA_MapStyle_LRDiagram: return component(QStringLiteral("mindmap"));
    case AIActionMapWidget::XA_MapStyle_WBS: return component(QStringLiteral("wbs"));
    case AIActionMapWidget::XA_MapStyle_KANBAN: return component(QStringLiteral("kanban"));
    case AIActionMapWidget::XA_MapStyle_Dashboard: return component(QStringLiteral("dashboard"));
    case AIActionMapWidget::XA_MapStyle_Eisenhower: return component(QStringLiteral("matrix"));
    default: return component(QStringLiteral("list"));
    }
}

void WorkAreaScene::changeDB(QSqlDatabase db)
{
    _w->setDatabase(db);
    for (ProjectListModel *m : {_w->focusModel(), _w->projectModel(), _w->contextModel()})
        if (m)
            m->changeDB(db, true);
}

void WorkAreaScene::setModel(ActionModel *model, bool restore)
{
    AIActionMapWidget *w = _w;
    if (w->model()) {
        disconnect(w->model(), nullptr, this, nullptr);
        disconnect(w->model(), nullptr, w, nullptr);
    }
    w->setModelValue(model);
    w->sceneSlots()->markNodeSlotsStale();
    QItemSelectionModel *old = w->selectionModel();
    w->setSelectionModel(model ? new QItemSelectionModel(model, w) : nullptr);
    if (old)
        old->deleteLater();
    w->keyboard()->clearCollapsedNodes();
    w->cloudLoginHandler()->setModel(model);
    if (model)
        connectModelSignals(model);
    reloadFromModel(model, restore);
}

void WorkAreaScene::connectModelSignals(ActionModel *model)
{
    // A change of one row refreshes its node; anything larger asks for one
    // rebuild 50 ms later (several changes in a row give one rebuild).
    connect(model, &QAbstractItemModel::dataChanged, this, &WorkAreaScene::modelDataChanged);
    // A changed date or repeat rule moves tasks between the review lists.
    connect(model, &ActionModel::repeatPatternChanged, this, &WorkAreaScene::currentListNeedsRecount);
    // Rows without nodes wait for the rebuild once the rows change.
    auto stale = [this]() { _w->sceneSlots()->markNodeSlotsStale(); };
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

void WorkAreaScene::scheduleReload(int msec)
{
    _reloadTimer->start(msec);
}

bool WorkAreaScene::rebuildPending() const
{
    return _rebuildInProgress || _w->sceneSlots()->nodeSlotsStale() || _reloadTimer->isActive();
}

void WorkAreaScene::modelDataChanged(QModelIndex topLeft, QModelIndex bottomRight)
{
    if (!_autoReload || _rebuildInProgress)
        return;
    if (topLeft.isValid() && topLeft.parent() == bottomRight.parent() && topLeft.row() == bottomRight.row()) {
        // An edit of one column says which one: the task panel may keep
        // what that column does not touch.
        const auto *m = qobject_cast<const ActionModel *>(topLeft.model());
        WorkAreaNodeValues *values = _w->nodeValues();
        const int outer = values->rowRefreshForColumn();
        values->setRowRefreshForColumn(m ? m->columnBeingWritten() : -1);
        values->reloadNode(topLeft);
        values->setRowRefreshForColumn(outer);
        return;
    }
    scheduleReload(50);
}

void WorkAreaScene::currentListNeedsRecount()
{
    const QModelIndex current = _w->currentIndex();
    const QString uid = current.isValid()
                            ? current.sibling(current.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString()
                            : QString();
    emit _w->itemCountInListChanged(uid, QString());
}

bool WorkAreaScene::reloadFromModel(ActionModel *model, bool restore)
{
    if (_startupPrepIsRunning || !model)
        return false;
    if (_rebuildInProgress) {
        // Asked while a rebuild creates nodes: run once after it.
        _reloadPendingAfterRebuild = true;
        return false;
    }
    // Rebuilding would delete the node whose drag is running.
    if (_w->dragDrop()->deferRebuildDuringDrag())
        return false;
    if (!model->searchString().isEmpty()) {
        // A search typed on the dashboard or the matrix lists its hits as a
        // list does: only the rows near the view get a node. The view comes
        // back when the search ends. (The board filters its own lanes.)
        const auto style = _w->look()->mapStyle();
        if (style == AIActionMapWidget::XA_MapStyle_Dashboard || style == AIActionMapWidget::XA_MapStyle_Eisenhower) {
            _styleBehindSearch = int(style);
            _listBehindSearch = _w->currentProjectUID();
            _w->look()->setMapStyleValue(AIActionMapWidget::XA_MapStyle_Tree);
        }
    } else if (_styleBehindSearch >= 0) {
        // Back on the same list: its view again (another list opened meanwhile
        // has the style it opened with).
        if (_w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree && _w->currentProjectUID() == _listBehindSearch)
            _w->look()->setMapStyleValue(AIActionMapWidget::XA_MapStyles(_styleBehindSearch));
        _styleBehindSearch = -1;
        _listBehindSearch.clear();
    }
    if (model->searchString().isEmpty()) {
        if (_w->currentProjectUID() == SpecialList::ProjectDashboard) {
            _w->reloadDashboard();
            return true;
        }
        if (_w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower) {
            _w->reloadEisenhowerMatrix(false);
            return true;
        }
        if (_w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
            _w->reloadKanbanBoard(restore);
            return true;
        }
    }
    return _w->sceneLayout()->reloadTaskmap(restore);
}

void WorkAreaScene::reload(bool restore)
{
    _w->hideContextMenu();
    reloadFromModel(_w->model(), restore);
}

void WorkAreaScene::reloadAndFocusDocument()
{
    reload(true);
    _w->setFocus(Qt::MouseFocusReason);
    _w->callQml(QStringLiteral("mapContainer"), "setFocus");
}

void WorkAreaScene::viewStyleChanged()
{
    if (_w->model()) {
        QItemSelectionModel *old = _w->selectionModel();
        _w->setSelectionModel(new QItemSelectionModel(_w->model(), _w));
        if (old)
            old->deleteLater();
    }
    reload(false);
}

void WorkAreaScene::destroyNode(QQuickItem *node)
{
    // The node may be running one of its own handlers: hide it and take it
    // off the node lists now, free it when control returns to the event loop.
    if (!node)
        return;
    node->setVisible(false);
    node->setEnabled(false);
    node->deleteLater();
}

void WorkAreaScene::releaseSceneNodes()
{
    // The nodes are the container's children and go with it; only the
    // lists of them are dropped here.
    AIActionMapWidget *w = _w;
    w->sceneSlots()->clearNodeSlots();
    w->sceneSlots()->clearConnectorSlots();
    w->dashboardPanelFrames().clear();
    w->dashboardCharts().clear();
    forgetStatisticsReadings(w);
    w->kanbanLaneFrames().clear();
    w->sceneSlots()->clearBand();
    w->setEditingUID(QString());
    w->accessories()->setOsCalendarPreviewItem(nullptr);
}

void WorkAreaScene::resetSceneView()
{
    AIActionMapWidget *w = _w;
    WorkAreaNodeSlots *rows = w->sceneSlots();
    rows->bumpSceneGeneration();
    w->accessories()->releaseCalendarPreview();
    // Task rows' nodes wait in the pool for the next scene's rows (made anew
    // they cost several times more); nodes in use are freed.
    QVector<QQuickItem *> parked;
    QQuickItem *keptRoot = nullptr;
    for (const WorkAreaNodeSlots::NodeSlot &s : qAsConst(w->sceneSlots()->nodeSlots())) {
        QQuickItem *n = s.node;
        // A list's root waits for the next list's (see rootLookKey).
        if (n && !keptRoot && !s.index.isValid() && !n->property(WorkAreaNodeSlots::kRootLookProperty).toString().isEmpty()
            && !n->property("isSelected").toBool() && !n->property("isEditing").toBool()
            && !XATaskNode::on(n).inDragOperation() && n != w->dropTargetMarker()) {
            keptRoot = n;
            continue;
        }
        if (n && s.type.isEmpty() && w->sceneSlots()->nodePool().size() + parked.size() < WorkAreaNodeSlots::kNodePoolSize
            && !n->property(WorkAreaNodeSlots::kNodeLookProperty).toString().isEmpty() && XATaskNode::on(n).type().isEmpty()
            && n != w->dropTargetMarker()
            && !n->property("isEditing").toBool() && !XATaskNode::on(n).inDragOperation())
            parked << n;
        else
            destroyNode(n);
    }
    for (const WorkAreaNodeSlots::ConnectorSlot &c : qAsConst(rows->connectorSlots()))
        destroyNode(c.line);
    for (auto *list : {&w->dashboardPanelFrames(), &w->dashboardCharts(), &w->kanbanLaneFrames()}) {
        for (const QPointer<QQuickItem> &n : qAsConst(*list))
            if (list != &w->dashboardPanelFrames() || !w->parkBoardFrame(n))
                destroyNode(n);
        list->clear();
    }
    forgetStatisticsReadings(w);
    w->clearKanbanLaneRows();
    const QVector<QPointer<QQuickItem>> pool = w->sceneSlots()->nodePool();
    w->sceneSlots()->setNodePool({});
    rows->clearNodeSlots();
    w->sceneSlots()->setNodePool(pool);
    rows->setKeptRootNode(keptRoot);
    // Nodes outside the container (a panel's rows) wait as any parked node.
    QVector<QQuickItem *> inContainer;
    if (rows->parksInContainer() && _mapContainer) {
        // Parked in the container's order: the next list's rows, made top
        // to bottom, take them first to last and stand in the container in
        // the list's order (as nodes appended one after the other would).
        const QSet<QQuickItem *> parkedSet(parked.cbegin(), parked.cend());
        for (QQuickItem *child : _mapContainer->childItems())
            if (parkedSet.contains(child))
                inContainer << child;
        const QSet<QQuickItem *> inSet(inContainer.cbegin(), inContainer.cend());
        QVector<QQuickItem *> outside;
        for (QQuickItem *n : qAsConst(parked))
            if (!inSet.contains(n))
                outside << n;
        parked = outside;
    }
    const auto park = [&](QQuickItem *n) {
        // The old list's model goes: the node keeps no index into it.
        w->sceneLayout()->writeNodeProperty(n, "itemModelIndex", QVariant::fromValue(QModelIndex()));
        rows->parkNode(n);
    };
    for (QQuickItem *n : qAsConst(parked))
        park(n);
    rows->setParkedInContainerFrom(w->sceneSlots()->nodePool().size());
    for (QQuickItem *n : qAsConst(inContainer))
        park(n);
    // Waiting nodes are out of the container until they show a row again:
    // its items are the new list's (an empty list says so). They wait in a
    // hidden item of the same window: leaving the window would free what
    // the window keeps to draw them, made again when they show a row. A
    // list's rebuild moves them there at its end (reloadTaskmap): the ones
    // its rows take over never leave.
    if (!rows->parksInContainer())
        rows->moveParkedNodesToHolder();
    rows->clearConnectorSlots();
    rows->clearBand();
    if (w->sceneRoot())
        w->sceneRoot()->setProperty("uiScaleFactor", w->look()->scaleFactor());
    const bool dashboard =
        w->currentProjectUID() == SpecialList::ProjectDashboard && (!w->model() || w->model()->searchString().isEmpty());
    w->callQml(QStringLiteral("mapLayoutItem"), "setDashboardSettingsOverlayEnabled", {dashboard});
    w->setQmlProperty(QStringLiteral("mapExtRibbonBar"), "viewStyle", int(_w->look()->mapStyle()));
    w->loadProjectDashboardMenuFromSettings();
    unlockScrollInList();
    w->loadInspectorUIStyle();
    w->loadNodeUIStyle(_w->look()->mapStyle());
}

void WorkAreaScene::setMapSizeByMax(int maxX, int maxY, bool forceXAdjust, bool forceYAdjust)
{
    Q_UNUSED(forceXAdjust)
    Q_UNUSED(forceYAdjust)
    AIActionMapWidget *w = _w;
    if (_startupPrepIsRunning || !_mapContainer || !_mapScrollView)
        return;
    const int vw = _mapScrollView->width();
    const int vh = _mapScrollView->height();
    _mapScrollView->setProperty("__readjustingSize", true);
    if (_w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree) {
        // The list fills the width; rows re-wrap to it.
        _mapContainer->setWidth(vw);
        _mapContainer->setHeight(qMax(maxY, vh));
        adjustNodemapToWidth(vw);
    } else if (_w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower) {
        _mapContainer->setWidth(vw);
        _mapContainer->setHeight(vh);
        w->adjustMatrixPanelSize(vw, vh);
    } else if (_w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard) {
        // The grid follows the viewport's width.
        w->adjustDashboardPanelSize(_panelLineHeight);
        _mapContainer->setWidth(vw);
        _mapContainer->setHeight(qMax(_maxY, vh));
    } else {
        _mapContainer->setWidth(qMax(maxX, vw));
        _mapContainer->setHeight(qMax(maxY, vh));
    }
    _mapScrollView->setProperty("__readjustingSize", false);
    w->sceneSlots()->updateViewportBand();
}

void WorkAreaScene::mapSizeChanged(int width, int height)
{
    Q_UNUSED(height)
    AIActionMapWidget *w = _w;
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
    const auto style = _w->look()->mapStyle();
    if (style == AIActionMapWidget::XA_MapStyle_Tree) {
        setMapSizeByMax(_maxX, _maxY, false, false);
        adjustNodemapToWidth(width);
        adjustNodemapByImplicitHeight();
    } else if (style == AIActionMapWidget::XA_MapStyle_Dashboard || style == AIActionMapWidget::XA_MapStyle_Eisenhower
               || style == AIActionMapWidget::XA_MapStyle_KANBAN) {
        // The board views follow the viewport, once the work area's own
        // size bindings have run.
        QTimer::singleShot(0, this, [this]() {
            AIActionMapWidget *w = _w;
            if (_rebuildInProgress)
                return;
            if (_w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
                _maxY = 0;
                for (const QPointer<QQuickItem> &frame : qAsConst(w->kanbanLaneFrames()))
                    if (frame)
                        _maxY = qMax(_maxY, frame->property("laneMaxHeight").toInt());
            }
            if (_w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard
                || _w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower
                || _w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
                setMapSizeByMax(_maxX, _maxY, false, false);
        });
    } else {
        // Diagrams keep their extent, at least the view.
        setMapSizeByMax(_maxX, _maxY, false, false);
    }
    w->sceneSlots()->updateViewportBand();
}

void WorkAreaScene::adjustNodemapToWidth(int width)
{
    _w->sceneLayout()->setContainerWidth(width);
    if (_w->look()->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree)
        return;
    for (WorkAreaNodeSlots::NodeSlot &s : _w->sceneSlots()->nodeSlots()) {
        s.box.setWidth(qMax(0, width - s.box.x() - 12));
        if (s.node)
            s.node->setWidth(qMax(0.0, width - s.node->x() - 12));
    }
}

void WorkAreaScene::adjustNodemapByImplicitHeight()
{
    AIActionMapWidget *w = _w;
    if (_w->look()->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree || w->sceneSlots()->nodeSlots().size() < 2)
        return;
    int y = w->sceneSlots()->nodeBoxAt(0).y();
    for (int i = 1; i < w->sceneSlots()->nodeSlots().size(); ++i) {
        WorkAreaNodeSlots::NodeSlot &s = w->sceneSlots()->nodeSlots()[i];
        // Rows not made yet keep the height the layout gave them.
        if (s.node) {
            s.node->setY(y);
            s.box.setHeight(int(s.node->height()));
        }
        s.box.moveTop(y);
        y += s.box.height() + w->look()->geometry().itemGap;
    }
    _maxY = y + int(64 * pixelScaleFactor());
    if (_mapContainer && _mapScrollView)
        _mapContainer->setHeight(qMax<qreal>(_maxY, _mapScrollView->height()));
    w->sceneSlots()->rebuildViewportBand();
}

void WorkAreaScene::scrollBarMoved()
{
    _w->sceneSlots()->updateViewportBand();
    // The board's lanes coming into view get their cards.
    if (_w->look()->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN && !_rebuildInProgress) {
        _w->makeKanbanCardsInView();
        _w->scheduleKanbanFill();
    }
    if (_w->openContextMenu())
        _w->hideContextMenu();
}

QString WorkAreaScene::rootNodeUID() const
{
    if (_w->sceneSlots()->nodeSlots().isEmpty())
        return QString();
    if (_w->sceneSlots()->nodeUIDAt(0) == SpecialList::SectionHeader)
        return _w->sceneSlots()->nodeProjectUIDAt(0);
    return QString();
}

int WorkAreaScene::leftMapInset() const
{
    QQuickItem *bg = _w->backgroundItem();
    return bg ? int(bg->x()) : 0;
}

int WorkAreaScene::topMapInset() const
{
    QQuickItem *bar = _w->ribbonBarItem();
    return bar && bar->isVisible() ? int(bar->height()) : 0;
}

int WorkAreaScene::topBarBottom() const
{
    QQuickItem *bar = _w->topBarItem();
    return bar ? int(bar->y() + bar->height()) : 0;
}

void WorkAreaScene::unlockScrollInList()
{
    _w->callQml(QStringLiteral("mapScrollView"), "unlockFlickable");
}

void WorkAreaScene::setupFlickableForKanbanBoard()
{
    _w->callQml(QStringLiteral("mapScrollView"), "setupFlickableForKanbanBoard");
}

void WorkAreaScene::setupFlickableForMatrix()
{
    _w->callQml(QStringLiteral("mapScrollView"), "setupFlickableForMatrix");
}

void WorkAreaScene::repaint()
{
    if (_w->sceneRoot() && _w->sceneRoot()->window())
        _w->sceneRoot()->window()->update();
}

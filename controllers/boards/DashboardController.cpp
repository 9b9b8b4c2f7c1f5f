#include "controllers/boards/DashboardController.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaEditing.h"
#include "controllers/boards/BoardChart.h"
#include "controllers/boards/BoardController.h"
#include "controllers/boards/BoardFrame.h"
#include "controllers/boards/KanbanBoardBuild.h"
#include "controllers/boards/KanbanCards.h"
#include "controllers/boards/KanbanController.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QSettings>
#include <QTimer>
#include <memory>

#include "core/AppGlobals.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "models/XADashboardTileReader.h"
#include "models/XAStatisticsCountReader.h"
#include "preferences/XAGlobalsHandler.h"

namespace {
const QString kDashboard = SpecialList::ProjectDashboard;

int pt(double n)
{
    return int(n * pixelScaleFactor());
}

int previewItems()
{
    return XASharedSettings()->value(QStringLiteral("dashboardPreviewItems"), 6).toInt();
}

QSqlDatabase master()
{
    return QSqlDatabase::database(QStringLiteral("MASTER"), false);
}

// Dashboard panels kept for the next dashboard, at most.
const int kParkedPanels = 16;
} // namespace

DashboardController::DashboardController(AIActionMapWidget *workArea, BoardController *boards)
    : QObject(boards), w(workArea), _boards(boards)
{
}

// --- The tile list in the settings ------------------------------------------------------

QStringList DashboardController::defaultDashboardTiles()
{
    // The one default of the dashboard, its settings panel and the main
    // window's tile switches.
    return {SpecialList::StatisticsDaily, SpecialList::StatisticsWeekly, SpecialList::Overdue, SpecialList::Today,
            SpecialList::ThisWeek};
}

QStringList DashboardController::storedOrDefaultTiles()
{
    XASharedSettings shared;
    QSettings &settings = *shared;
    if (!settings.contains(QStringLiteral("projectDashboardTileCount")))
        return defaultDashboardTiles();
    QStringList tiles;
    const int count = settings.beginReadArray(QStringLiteral("projectDashboardTiles"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        tiles << settings.value(QStringLiteral("dashboardTile")).toString();
    }
    settings.endArray();
    return tiles;
}

void DashboardController::loadDashboardSettings()
{
    const bool stored = XASharedSettings()->contains(QStringLiteral("projectDashboardTileCount"));
    _dashboardTiles = storedOrDefaultTiles();
    if (!stored)
        saveDashboardSettings();
}

void DashboardController::saveDashboardSettings()
{
    QSettings settings;
    settings.remove(QStringLiteral("projectDashboardTiles"));
    settings.beginWriteArray(QStringLiteral("projectDashboardTiles"), _dashboardTiles.size());
    for (int i = 0; i < _dashboardTiles.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("dashboardTile"), _dashboardTiles.at(i));
    }
    settings.endArray();
    settings.setValue(QStringLiteral("projectDashboardTileCount"), _dashboardTiles.size());
}

// --- Tile order ----------------------------------------------------------------------------

void DashboardController::finishTileChange()
{
    saveDashboardSettings();
    QTimer::singleShot(50, this, &DashboardController::reloadDashboard);
    emit w->projectDashboardSettingsChanged();
}

bool DashboardController::dashboardContainsProject(const QString &uid) const
{
    return _dashboardTiles.contains(uid);
}

void DashboardController::removeProjectFromDashboard(const QString &uid)
{
    if (!_dashboardTiles.removeAll(uid))
        return;
    finishTileChange();
}

void DashboardController::moveDashboardProjectUp(const QString &uid)
{
    const int k = _dashboardTiles.indexOf(uid);
    _dashboardTiles.removeAll(uid);
    if (k < 0)
        _dashboardTiles.prepend(uid);
    else if (k == 0)
        _dashboardTiles.append(uid);
    else
        _dashboardTiles.insert(k - 1, uid);
    finishTileChange();
}

void DashboardController::moveDashboardProjectDown(const QString &uid)
{
    const int k = _dashboardTiles.indexOf(uid);
    _dashboardTiles.removeAll(uid);
    if (k < 0 || k == _dashboardTiles.size())
        _dashboardTiles.prepend(uid);
    else
        _dashboardTiles.insert(k + 1, uid);
    finishTileChange();
}

void DashboardController::addProjectToDashboard(const QString &uid, int index)
{
    if (uid.isEmpty() || _dashboardTiles.contains(uid))
        return;
    if (index >= 0 && index < _dashboardTiles.size())
        _dashboardTiles.insert(index, uid);
    else
        _dashboardTiles.append(uid);
    finishTileChange();
}

void DashboardController::setProjectDashboard(const QString &uid, bool show)
{
    xaDebug() << "DashboardController::setProjectDashboard" << uid << show;
    if (uid.isEmpty())
        return;
    loadDashboardSettings();
    if (show)
        addProjectToDashboard(uid, 0);
    else
        removeProjectFromDashboard(uid);
}

// --- The dashboard settings panel ----------------------------------------------------------

void DashboardController::loadProjectDashboardMenuFromSettings()
{
    // The panel shows the stored list, or the one default before any was
    // stored; its switches and row count bind to these.
    _boards->setSettingsPanel(storedOrDefaultTiles(), previewItems());
}

void DashboardController::setDashboardPreviewItems(int items)
{
    QSettings().setValue(QStringLiteral("dashboardPreviewItems"), items);
    reloadDashboard();
}

// --- Panels ---------------------------------------------------------------------------------

// A panel, new or taken from the waiting ones, in the scene's container at
// the first column's place and size (the layout moves it later).
void DashboardController::placeNewPanel(QQuickItem *panel)
{
    if (w->mapContainer()) {
        panel->setParent(w->mapContainer());
        panel->setParentItem(w->mapContainer());
    }
    panel->setX(pt(12));
    panel->setY(pt(12));
    panel->setWidth(_panelcolumnpitch - pt(24));
    panel->setHeight(pt(321));
}

QQuickItem *DashboardController::makePanel(const QString &componentKey, const QString &errorPrefix,
                                           const QString &uid, int loadflag, bool incubate)
{
    // A dashboard panel the last dashboard left takes the tile: its frame
    // object gets the tile's identity, the callers write the rest as into
    // a new one.
    while (componentKey == QLatin1String("frame") && !incubate && !_parkedPanels.isEmpty()) {
        QQuickItem *panel = _parkedPanels.takeLast();
        BoardFrame *frame = BoardFrame::of(panel);
        if (!panel || !frame)
            continue;
        frame->setIdentity(uid, loadflag, pixelScaleFactor());
        placeNewPanel(panel);
        panel->setEnabled(true);
        panel->setVisible(true);
        return panel;
    }
    // The frame object the panel binds to, in a context of the panel's own.
    auto *context = new QQmlContext(w->scene()->nodeContext());
    auto *frame = new BoardFrame(context);
    frame->setIdentity(uid, loadflag, pixelScaleFactor());
    context->setContextProperty(QStringLiteral("boardFrame"), frame);
    QPointer<QQuickItem> panel;
    if (incubate) {
        panel = _boards->incubateItem(componentKey, context, errorPrefix, uid);
    } else {
        QQmlComponent *component = w->scene()->component(componentKey);
        QObject *object = component && component->isReady() ? component->beginCreate(context) : nullptr;
        panel = qobject_cast<QQuickItem *>(object);
        if (!panel) {
            xaDebug() << errorPrefix << uid << (component ? component->errorString() : QString());
            delete object;
        } else {
            placeNewPanel(panel);
            component->completeCreate();
        }
    }
    if (!panel) {
        delete context;
        return nullptr;
    }
    context->setParent(panel);
    frame->setParent(panel);
    return panel;
}

bool DashboardController::parkPanel(QQuickItem *panel)
{
    BoardFrame *frame = BoardFrame::of(panel);
    if (!frame || frame->loadflag() != 0 || !w->mapContainer()
        || !QByteArray(panel->metaObject()->className()).startsWith("DashboardFrame"))
        return false;
    _parkedPanels.removeAll(nullptr);
    if (_parkedPanels.size() >= kParkedPanels || _parkedPanels.contains(panel))
        return false;
    // Its rows and chart belong to the scene being reset (its rows parked
    // or freed, its chart freed): out of the panel now. A row goes to the
    // hidden holder of the same window, since an item that leaves the
    // window loses what the window keeps to draw it, and a row parked next
    // would make it all again when it shows; the chart leaves the window,
    // which frees its drawing at once.
    if (QQuickItem *content = XAQMLHelper::findVisualItem(panel, QStringLiteral("dashboardContent_"))) {
        QQuickItem *holder = w->sceneSlots()->parkedNodesHolder();
        for (QQuickItem *child : content->childItems())
            child->setParentItem(child->property(WorkAreaNodeSlots::kNodeLookProperty).toString().isEmpty() ? nullptr
                                                                                                             : holder);
    }
    // The tile's models go, as they would with the panel; the panel shows
    // nothing until a tile is written into it again.
    QPointer<QObject> model = frame->model();
    QPointer<QObject> selection = frame->selectionModel();
    frame->setRows(nullptr, nullptr, previewItems());
    frame->setRowCount(0);
    frame->setSelected(false);
    frame->setStatistics(false);
    frame->setLabels(QString(), QString());
    if (selection && selection->parent() == panel)
        selection->deleteLater();
    if (model && model->parent() == panel)
        model->deleteLater();
    panel->setVisible(false);
    panel->setEnabled(false);
    panel->setParentItem(w->sceneSlots()->parkedNodesHolder());
    _parkedPanels.append(panel);
    return true;
}

int DashboardController::parkedPanelCount() const
{
    int n = 0;
    for (const QPointer<QQuickItem> &panel : _parkedPanels)
        n += panel ? 1 : 0;
    return n;
}

void DashboardController::dropParkedPanels()
{
    for (const QPointer<QQuickItem> &panel : qAsConst(_parkedPanels))
        WorkAreaScene::destroyNode(panel);
    _parkedPanels.clear();
}

void DashboardController::setupFlickableForDashboard()
{
    w->callQml(QStringLiteral("mapScrollView"), "setupFlickableForDashboard");
}

void DashboardController::reloadDashboard()
{
    if (w->currentProjectUID() != kDashboard)
        return;
    // A large library's list tiles are read on a worker. A dashboard on
    // screen stays as it is meanwhile and is rebuilt with them; a first
    // dashboard shows its panels at once and their rows once read.
    const bool onWorker = _prefetched.isEmpty() && XADashboardTileReader::readsOnWorker(master());
    if (onWorker && !_panelFrames.isEmpty() && w->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard
        && !w->scene()->rebuildInProgress()) {
        readListTilesOnWorker(false);
        return;
    }
    if (!_boards->beginBuild([this]() { reloadDashboard(); }))
        return;
    ++_builds;
    _awaitedPanels.clear();
    // The selected task stays selected when its panel still shows it.
    const QString selected = w->selectionCount() == 1 ? w->currentUID() : QString();
    const QString selectedPanel = selected.isEmpty() ? QString() : currentPanelUID();
    // The tile list and the row count are read several times below (the
    // scene reset fills the settings panel): one QSettings serves them all.
    XASharedSettings settings;
    if (w->selectionModel())
        w->selectionModel()->clear();
    w->setDropTargetMarker(nullptr);
    w->setMapStyleValue(AIActionMapWidget::XA_MapStyle_Dashboard);
    setupFlickableForDashboard();
    w->resetSceneView();
    w->initScopeBar(w->model() ? w->model()->searchString() : QString());
    w->initTopBar();
    emit _boards->filterBarHideRequested();
    w->scene()->setRebuildInProgress(true);
    w->setMaxX(w->scrollViewItem() ? int(w->scrollViewItem()->width()) : pt(320));
    w->setMaxY(0);
    _panelbaseheight = pt(48);
    w->setPanelLineHeight(0);
    loadDashboardSettings();
    const QStringList tiles = _dashboardTiles;
    // The rows are made at the width the grid gives them below.
    const int panelWidth = dashboardGridPanelWidth();
    w->sceneSlots()->setPanelRowWidth(panelWidth > 0 ? panelWidth - pt(4) : 0);
    // The panels first: the statistics tiles ask for their counts, which a
    // worker reads while the list tiles read and build their rows here.
    _dashboardListRowsLater = true;
    _chartsLater = onWorker;
    _pendingCharts.clear();
    _fillQueue.clear();
    _pendingPanels.clear();
    _tilesArrived = false;
    _stepsBuild = _builds;
    QList<QPair<QPointer<QQuickItem>, QString>> listTiles;
    bool anyListTile = false;
    for (const QString &uid : tiles) {
        const bool list = !uid.startsWith(SpecialList::StatisticsPrefix);
        anyListTile = anyListTile || list;
        // A large library's dashboard makes its first panel now, the others
        // one a turn.
        if (onWorker && (!_panelFrames.isEmpty() || !_pendingPanels.isEmpty())) {
            _pendingPanels << uid;
            continue;
        }
        QQuickItem *panel = addDashboardPanel(uid, w->maxY());
        if (panel && list)
            listTiles.append({panel, uid});
    }
    _dashboardListRowsLater = false;
    _chartsLater = false;
    if (!_pendingPanels.isEmpty())
        scheduleStep(&DashboardController::makeNextPanel);
    if (!_pendingCharts.isEmpty())
        scheduleStep(&DashboardController::makeNextChart);
    if (auto *reader = w->findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly))
        reader->startAskedNow();
    if (onWorker && anyListTile) {
        _awaitedPanels = listTiles;
        _awaitedBuild = _builds;
        readListTilesOnWorker(true);
    } else {
        fillDashboardListPanels(listTiles);
    }
    if (w->sceneRoot()) {
        w->sceneRoot()->update();
        w->sceneRoot()->polish();
    }
    adjustDashboardPanelSize(w->panelLineHeight());
    w->setMapSizeByMax(w->maxX(), w->maxY(), false, false);
    w->sceneSlots()->setPanelRowWidth(0);
    if (!selectedPanel.isEmpty()) {
        selectPanel(selectedPanel, 0);
        w->selectItemByUID(selected, false);
    }
    emit w->taskmapRebuilt(w->nodeCount());
    _boards->endBuild();
}

QQuickItem *DashboardController::addDashboardPanel(const QString &paneluid, int top)
{
    QPointer<QQuickItem> panel =
        makePanel(QStringLiteral("frame"), QStringLiteral("ERROR CREATING DASHBOARD FRAME: "), paneluid, 0, false);
    if (!panel)
        return nullptr;
    _panelFrames.append(panel);
    panel->setY(pt(12) + top);
    emit w->boardItemCreated(panel);
    if (!panel)
        return nullptr;
    if (paneluid.startsWith(SpecialList::StatisticsPrefix)) {
        BoardFrame::of(panel)->setStatistics(true);
        fillStatisticsPanel(panel, paneluid);
        return panel;
    }
    if (!_dashboardListRowsLater)
        fillDashboardListPanel(panel, paneluid);
    return panel;
}

void DashboardController::fillDashboardListPanel(QQuickItem *panel, const QString &paneluid)
{
    fillDashboardListPanels({{panel, paneluid}});
}

bool DashboardController::listTilesPending() const
{
    return (_tileReader && _tileReader->pendingTicket() != 0) || !_fillQueue.isEmpty() || !_pendingCharts.isEmpty()
           || !_pendingPanels.isEmpty();
}

ListQuery DashboardController::listTileQuery(const QString &uid, int n)
{
    ListQuery listQuery;
    listQuery.uid = uid;
    listQuery.loadFlag = ActionModel::LoadByDashboardPanel;
    listQuery.rowLimit = n;
    return listQuery;
}

void DashboardController::readListTilesOnWorker(bool fillPanels)
{
    if (!_tileReader) {
        _tileReader = new XADashboardTileReader(this);
        connect(_tileReader, &XADashboardTileReader::tilesRead, this, &DashboardController::listTilesRead);
    }
    loadDashboardSettings();
    const int n = previewItems();
    QVector<ListQuery> queries;
    for (const QString &uid : qAsConst(_dashboardTiles)) {
        if (!uid.startsWith(SpecialList::StatisticsPrefix))
            queries << listTileQuery(uid, n);
    }
    _readFillsPanels = fillPanels;
    _tileReader->read(master(), queries);
}

void DashboardController::listTilesRead(quint64, const QVector<ActionModel *> &models)
{
    QList<QPair<QString, QPointer<ActionModel>>> read;
    for (ActionModel *model : models) {
        if (model)
            read.append({model->currentModelUID(), model});
    }
    const auto dropAll = [&read]() {
        for (const auto &entry : qAsConst(read))
            delete entry.second.data();
    };
    if (w->currentProjectUID() != kDashboard) {
        dropAll();
        return;
    }
    if (!_readFillsPanels) {
        // The build the dashboard on screen waits for.
        for (const auto &entry : qAsConst(_prefetched))
            delete entry.second.data();
        _prefetched = read;
        reloadDashboard();
        return;
    }
    // The rows of the panels the first dashboard showed without them.
    if (_awaitedBuild != _builds || (_awaitedPanels.isEmpty() && _pendingPanels.isEmpty())) {
        dropAll();
        return;
    }
    if (w->scene()->rebuildInProgress() && !_makingChart) {
        // Another build runs: the dashboard is built again after it, with these.
        _awaitedPanels.clear();
        _prefetched = read;
        reloadDashboard();
        return;
    }
    _prefetched = read;
    _fillQueue += _awaitedPanels;
    _awaitedPanels.clear();
    _tilesArrived = true;
    scheduleStep(&DashboardController::collectGarbageBeforeRows);
}

void DashboardController::collectGarbageBeforeRows()
{
    if (stepStale()) {
        _fillQueue.clear();
        return;
    }
    if (w->engine())
        w->engine()->collectGarbage();
    scheduleStep(&DashboardController::fillNextAwaitedTile);
}

void DashboardController::scheduleStep(void (DashboardController::*step)())
{
    if (_scheduledSteps.contains(step))
        return;
    _scheduledSteps << step;
    // A timer, not a queued call: the window's other timers and its frames
    // get their turn in between.
    QTimer::singleShot(1, this, [this, step]() {
        _scheduledSteps.removeAll(step);
        (this->*step)();
    });
}

bool DashboardController::stepStale() const
{
    return _stepsBuild != _builds || w->currentProjectUID() != kDashboard;
}

bool DashboardController::stepMayRunNow(void (DashboardController::*step)())
{
    if (!w->scene()->rebuildInProgress())
        return true;
    scheduleStep(step);
    return false;
}

void DashboardController::makeNextPanel()
{
    if (stepStale()) {
        _pendingPanels.clear();
        return;
    }
    if (_pendingPanels.isEmpty() || !stepMayRunNow(&DashboardController::makeNextPanel))
        return;
    const QString uid = _pendingPanels.takeFirst();
    const int panelWidth = dashboardGridPanelWidth();
    w->sceneSlots()->setPanelRowWidth(panelWidth > 0 ? panelWidth - pt(4) : 0);
    _dashboardListRowsLater = true;
    _chartsLater = true;
    QQuickItem *panel = addDashboardPanel(uid, w->maxY());
    _dashboardListRowsLater = false;
    _chartsLater = false;
    w->sceneSlots()->setPanelRowWidth(0);
    if (auto *reader = w->findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly))
        reader->startAskedNow();
    if (panel && !uid.startsWith(SpecialList::StatisticsPrefix)) {
        if (_tilesArrived) {
            _fillQueue.append({panel, uid});
            scheduleStep(&DashboardController::fillNextAwaitedTile);
        } else {
            _awaitedPanels.append({panel, uid});
        }
    }
    adjustDashboardPanelSize(w->panelLineHeight());
    w->setMapSizeByMax(w->maxX(), w->maxY(), false, false);
    if (!_pendingCharts.isEmpty())
        scheduleStep(&DashboardController::makeNextChart);
    if (!_pendingPanels.isEmpty())
        scheduleStep(&DashboardController::makeNextPanel);
    else if (_fillQueue.isEmpty() && _awaitedPanels.isEmpty())
        emit w->taskmapRebuilt(w->nodeCount());
}

void DashboardController::fillNextAwaitedTile()
{
    if (_fillQueue.isEmpty())
        return;
    if (stepStale()) {
        // Another build took the dashboard over (it takes the models read).
        _fillQueue.clear();
        return;
    }
    if (!stepMayRunNow(&DashboardController::fillNextAwaitedTile))
        return;
    const QPair<QPointer<QQuickItem>, QString> tile = _fillQueue.takeFirst();
    const int panelWidth = dashboardGridPanelWidth();
    w->sceneSlots()->setPanelRowWidth(panelWidth > 0 ? panelWidth - pt(4) : 0);
    fillDashboardListPanels({tile}, _fillQueue.isEmpty() && _pendingPanels.isEmpty());
    adjustDashboardPanelSize(w->panelLineHeight());
    w->setMapSizeByMax(w->maxX(), w->maxY(), false, false);
    w->sceneSlots()->setPanelRowWidth(0);
    if (!_fillQueue.isEmpty()) {
        scheduleStep(&DashboardController::fillNextAwaitedTile);
        return;
    }
    if (_pendingPanels.isEmpty())
        emit w->taskmapRebuilt(w->nodeCount());
}

void DashboardController::fillDashboardListPanels(const QList<QPair<QPointer<QQuickItem>, QString>> &tiles,
                                                  bool dropUnread)
{
    const int n = previewItems();
    struct Tile {
        QPointer<QQuickItem> panel;
        QString uid;
        QPointer<ActionModel> model;
    };
    QVector<Tile> filled;
    QStringList uids, projects;
    // The tiles' models prepare each statement they share (the date lists'
    // repeat pass, the rows' reads) once for all tiles; none is kept beyond.
    auto shared = std::make_unique<ActionModel::SharedStatements>();
    for (const auto &tile : tiles) {
        QQuickItem *panel = tile.first;
        BoardFrame *frame = BoardFrame::of(panel);
        if (!frame)
            continue;
        const QString &paneluid = tile.second;
        // The tile's model read on a worker for this build, else read here.
        ActionModel *model = nullptr;
        for (int i = 0; i < _prefetched.size() && !model; ++i) {
            if (_prefetched.at(i).first == paneluid && _prefetched.at(i).second) {
                model = _prefetched.at(i).second;
                _prefetched.removeAt(i);
            }
        }
        if (!model)
            model = new ActionModel(master(), listTileQuery(paneluid, n));
        model->setParent(panel);
        if (w->model() && w->model()->privateCloudSyncController())
            model->setPrivateCloudSyncController(w->model()->privateCloudSyncController());
        const QString label = model->getProjectNameForProjectUID(paneluid, true);
        frame->setLabels(label, label);
        frame->setRows(model, new QItemSelectionModel(model, panel), n);
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, 0);
            uids << index.sibling(r, col(TaskColumn::UID)).data().toString();
            projects << index.sibling(r, col(TaskColumn::Project)).data().toString();
        }
        filled.append({panel, paneluid, model});
    }
    shared.reset();
    // Models read for tiles the build no longer has.
    if (dropUnread) {
        for (const auto &entry : qAsConst(_prefetched))
            delete entry.second.data();
        _prefetched.clear();
    }
    if (filled.isEmpty())
        return;
    // The values the rows show beyond the models' (attachments, open
    // subtasks, creation date, pills) for the rows of all tiles in one read,
    // as a list reads them for the rows it makes.
    const bool wasValid = w->nodeValues()->rowExtrasValid();
    w->nodeValues()->clearRowExtras();
    w->nodeValues()->loadRowValuesFor(uids, projects);
    for (const Tile &tile : qAsConst(filled)) {
        if (!tile.panel || !tile.model)
            continue;
        QQuickItem *content = XAQMLHelper::findVisualItem(tile.panel, QStringLiteral("dashboardContent_"));
        if (!content)
            continue;
        w->sceneLayout()->parseBoardRows(tile.model, content, tile.uid, 0);
        if (!tile.panel)
            continue;
        for (QQuickItem *row : content->childItems())
            row->setProperty("panelItem", QVariant::fromValue<QObject *>(tile.panel.data()));
        if (BoardFrame *frame = BoardFrame::of(tile.panel))
            frame->setRowCount(content->childItems().size());
    }
    w->nodeValues()->setRowExtrasValid(wasValid);
    w->nodeValues()->clearRowExtras();
}

int DashboardController::dashboardGridPanelWidth() const
{
    if (!w->scrollViewItem())
        return -1;
    const double f = pixelScaleFactor();
    const int vw = w->scrollViewItem()->property("viewportWidth").toInt();
    const int m = w->runsOnTinyScreen() ? int(f * 4) : int(f * 12);
    const int c = w->columnsForColumnStyle(w->columnStyle());
    return (vw - (c + 1) * m) / c;
}

void DashboardController::adjustDashboardPanelSize(int lineHeight)
{
    if (!w->scrollViewItem())
        return;
    const double f = pixelScaleFactor();
    const int vw = w->scrollViewItem()->property("viewportWidth").toInt();
    const int m = w->runsOnTinyScreen() ? int(f * 4) : int(f * 12);
    const int c = w->columnsForColumnStyle(w->columnStyle());
    _panelcolumnpitch = vw / c;
    const int width = dashboardGridPanelWidth();
    const int n = previewItems();
    if (lineHeight <= 0)
        lineHeight = pt(44);
    const int H = (lineHeight + int(f)) * n + int(2 * f) + int(4 * f) + _panelbaseheight;
    int i = 0;
    int y = m;
    int bottom = -1;
    for (const QPointer<QQuickItem> &panel : qAsConst(_panelFrames)) {
        if (!panel)
            continue;
        const int column = i % c;
        if (i > 0 && column == 0)
            y += H + m;
        panel->setX(m + column * (width + m));
        panel->setY(y);
        panel->setWidth(width);
        panel->setHeight(H);
        bottom = y + H;
        ++i;
    }
    w->setMaxY(bottom < 0 ? 2 * m + int(32 * f) : bottom + m + int(32 * f));
    for (QQuickItem *node : w->madeNodes())
        node->setWidth(width - pt(4));
}

// --- The options of a panel -------------------------------------------------------------

void DashboardController::dashboardShowOptionsForPanel(const QString &uid)
{
    _optionspaneluid = uid;
    QTimer::singleShot(1, this, &DashboardController::showPendingPanelOptions);
}

int DashboardController::topBarCollapsibleAdjust() const
{
    QQuickItem *bar = w->topBarItem();
    if (!bar || !bar->property("autoCollapseEnabled").toBool())
        return 0;
    return bar->property("collapsibleAreaHeight").toInt() - bar->property("collapsibleAreaAdjust").toInt();
}

void DashboardController::showPendingPanelOptions()
{
    if (!w->sceneRoot())
        return;
    for (const QPointer<QQuickItem> &panel : qAsConst(_panelFrames)) {
        BoardFrame *frame = BoardFrame::of(panel);
        if (!frame || frame->uid() != _optionspaneluid)
            continue;
        // Where the panel's options button points to, in the panel (laid out by its QML).
        const int x = panel->property("sandwichButtonPointToX").toInt() + int(panel->x()) + w->leftMapInset()
                      - _boards->scrollValue("mapX").toInt();
        const int y = panel->property("sandwichButtonPointToY").toInt() + int(panel->y()) + w->topMapInset()
                      + _boards->kanban()->build()->scopeBarBottom() + w->scene()->topBarBottom() - topBarCollapsibleAdjust()
                      - _boards->scrollValue("mapY").toInt();
        emit _boards->panelOptionsRequested(_optionspaneluid, x, y);
    }
}

void DashboardController::dashboardShowOptionsForPanelPickerSelectionChanged(const QString &action,
                                                                             const QString &panelUID)
{
    if (action == QLatin1String("GOTO_LIST"))
        w->goToProject(panelUID);
    else if (action == QLatin1String("REMOVE_PANEL"))
        removeProjectFromDashboard(panelUID);
}

// --- Panel selection (dashboard and matrix) ---------------------------------------------

void DashboardController::selectPanel(const QString &paneluid, int loadflag)
{
    for (const QPointer<QQuickItem> &panel : qAsConst(_panelFrames))
        if (BoardFrame *frame = BoardFrame::of(panel))
            frame->setSelected(frame->uid() == paneluid && frame->loadflag() == loadflag);
}

QQuickItem *DashboardController::currentPanel() const
{
    for (const QPointer<QQuickItem> &panel : _panelFrames)
        if (BoardFrame *frame = BoardFrame::of(panel))
            if (frame->selected())
                return panel;
    return nullptr;
}

QString DashboardController::currentPanelUID() const
{
    if (w->mapStyle() != AIActionMapWidget::XA_MapStyle_Dashboard
        && w->mapStyle() != AIActionMapWidget::XA_MapStyle_Eisenhower)
        return QString();
    BoardFrame *frame = BoardFrame::of(currentPanel());
    return frame ? frame->uid() : QString();
}

int DashboardController::currentPanelLoadFlag() const
{
    if (w->mapStyle() != AIActionMapWidget::XA_MapStyle_Dashboard
        && w->mapStyle() != AIActionMapWidget::XA_MapStyle_Eisenhower)
        return 0;
    BoardFrame *frame = BoardFrame::of(currentPanel());
    return frame ? frame->loadflag() : 0;
}

// --- Statistics tiles -------------------------------------------------------------------
// How many actions were due and how many were completed in each day, week
// or month of a span, with the totals, drawn by DashboardGraphCompletion.qml.

namespace {
QString bucketLabel(const QDate &end, bool months)
{
    return QLocale::system().toString(end, months ? QStringLiteral("MMM") : QStringLiteral("dd MMM"));
}

BoardChart::Counts chartCounts(const ProjectListModel::StatisticsCounts &counts)
{
    BoardChart::Counts out;
    for (int i = 0; i < counts.due.size(); ++i) {
        out.due << double(counts.due.at(i));
        out.completedIn << double(counts.completedIn.at(i));
    }
    out.open = counts.open;
    out.completed = counts.completed;
    out.deleted = counts.deleted;
    out.spanDue = counts.spanDue;
    out.spanCompleted = counts.spanCompleted;
    return out;
}
} // namespace
AIActionMapWidget::StatisticsPlan DashboardController::statisticsPlan(const QString &uid, const QDateTime &now)
{
    AIActionMapWidget::StatisticsPlan plan;
    const QDate today = now.date();
    const QString kind = uid.mid(SpecialList::StatisticsWordPrefix.size());
    if (!uid.startsWith(SpecialList::StatisticsWordPrefix))
        return plan;
    // The Sunday before today (a week ago on a Sunday): weeks run Sunday to Saturday.
    const QDate sunday = today.addDays(-today.dayOfWeek());
    QDate first;
    int days = 0;     // day buckets: how many
    int months = 0;   // month buckets: how many
    int step = 1;
    QDate spanStart, spanEnd;
    if (kind == QLatin1String("DAILY")) {
        plan.label = AIActionMapWidget::tr("Daily Statistics");
        plan.shortLabel = AIActionMapWidget::tr("Daily");
        first = today.addDays(-6);
        days = 7;
        spanStart = first;
        spanEnd = today;
    } else if (kind == QLatin1String("WEEKLY")) {
        plan.label = AIActionMapWidget::tr("Weekly Statistics");
        plan.shortLabel = AIActionMapWidget::tr("Weekly");
        first = sunday.addDays(-84);
        days = 13;
        step = 7;
        spanStart = first;
        spanEnd = sunday.addDays(6);
    } else if (kind == QLatin1String("CURRENT WEEK")) {
        plan.label = AIActionMapWidget::tr("Current Week");
        plan.shortLabel = AIActionMapWidget::tr("Week");
        first = sunday;
        days = 7;
        spanStart = sunday;
        spanEnd = sunday.addDays(6);
    } else if (kind == QLatin1String("CURRENT MONTH")) {
        plan.label = AIActionMapWidget::tr("Current Month");
        plan.shortLabel = AIActionMapWidget::tr("Month");
        first = QDate(today.year(), today.month(), 1);
        days = first.daysInMonth();
        spanStart = first;
        spanEnd = first.addDays(days - 1);
    } else if (kind == QLatin1String("CURRENT QUARTER")) {
        const int q = (today.month() - 1) / 3;
        const QString year = QString::number(today.year());
        const QString names[4] = {AIActionMapWidget::tr("First Quarter"), AIActionMapWidget::tr("Second Quarter"), AIActionMapWidget::tr("Third Quarter"), AIActionMapWidget::tr("Fourth Quarter")};
        const QString shortNames[4] = {AIActionMapWidget::tr("Q1"), AIActionMapWidget::tr("Q2"), AIActionMapWidget::tr("Q3"), AIActionMapWidget::tr("Q4")};
        plan.label = names[q] + QLatin1Char(' ') + year;
        plan.shortLabel = shortNames[q] + QLatin1Char(' ') + year;
        first = QDate(today.year(), q * 3 + 1, 1);
        spanStart = first;
        spanEnd = first.addMonths(3).addDays(-1);
        days = int(first.daysTo(spanEnd)) + 1;
    } else if (kind == QLatin1String("CURRENT YEAR") || kind == QLatin1String("LAST YEAR")) {
        const bool last = kind == QLatin1String("LAST YEAR");
        const int year = today.year() - (last ? 1 : 0);
        plan.label = AIActionMapWidget::tr("Year") + QLatin1Char(' ') + QString::number(year);
        plan.shortLabel = last ? AIActionMapWidget::tr("Last Year") : AIActionMapWidget::tr("Current Year");
        first = QDate(year, 1, 1);
        months = 12;
        spanStart = first;
        spanEnd = QDate(year, 12, 31);
    } else {
        return plan;
    }
    // Buckets run from a day's start to a day's end; the counts take in the
    // whole last minute of the end (XADayWindow).
    plan.spanStart = XADayWindow::dayStart(spanStart);
    plan.spanEnd = XADayWindow::dayEnd(spanEnd);
    if (months > 0) {
        QDate start = first;
        for (int i = 0; i < months; ++i) {
            const QDate end = start.addDays(start.daysInMonth() - 1);
            plan.starts << XADayWindow::dayStart(start);
            plan.ends << XADayWindow::dayEnd(end);
            plan.xLabel << bucketLabel(end, true);
            start = start.addMonths(1);
        }
    } else {
        QDate start = first;
        for (int i = 0; i < days; ++i) {
            const QDate end = start.addDays(step - 1);
            plan.starts << XADayWindow::dayStart(start);
            plan.ends << XADayWindow::dayEnd(end);
            plan.xLabel << bucketLabel(end, false);
            start = start.addDays(step);
        }
    }
    return plan;
}

void DashboardController::fillStatisticsPanel(QQuickItem *panelItem, const QString &paneluid)
{
    QPointer<QQuickItem> panel = panelItem;
    QQuickItem *content = panel ? XAQMLHelper::findVisualItem(panel, QStringLiteral("dashboardContent_")) : nullptr;
    if (!content || !w->engine())
        return;
    auto *context = new QQmlContext(w->engine()->rootContext(), panel);
    context->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
    context->setContextProperty(QStringLiteral("QtHandler"), w);
    context->setContextProperty(QStringLiteral("qtPixelScaleFactor"), pixelScaleFactor());
    // The chart binds to its values; it draws again when its counts come.
    auto *values = new BoardChart(pixelScaleFactor(), context);
    const AIActionMapWidget::StatisticsPlan plan = statisticsPlan(paneluid, XAClock::now());
    values->setBuckets(plan.label, plan.xLabel);
    context->setContextProperty(QStringLiteral("boardChart"), values);
    // The counts are asked for at once (a worker reads them while the
    // dashboard is made); the chart shows that they are coming.
    askStatisticsCounts(values, plan);
    if (_chartsLater) {
        _pendingCharts.append({panel, context, paneluid, plan.label, plan.shortLabel});
        return;
    }
    makeChart(panel, context, paneluid, plan.label, plan.shortLabel);
}

void DashboardController::makeNextChart()
{
    if (stepStale()) {
        _pendingCharts.clear();
        return;
    }
    if (_pendingCharts.isEmpty() || !stepMayRunNow(&DashboardController::makeNextChart))
        return;
    const PendingChart next = _pendingCharts.takeFirst();
    // The chart's incubation lets other events run: the build guard keeps
    // a rebuild from starting under it.
    w->scene()->setRebuildInProgress(true);
    _makingChart = true;
    makeChart(next.panel, next.context, next.uid, next.label, next.shortLabel);
    _makingChart = false;
    _boards->endBuild();
    if (!_pendingCharts.isEmpty())
        scheduleStep(&DashboardController::makeNextChart);
}

void DashboardController::makeChart(QQuickItem *panelItem, QQmlContext *context, const QString &uid,
                                    const QString &label, const QString &shortLabel)
{
    QPointer<QQuickItem> panel = panelItem;
    if (!panel || !context)
        return;
    QPointer<QQuickItem> chart = _boards->incubateItem(QStringLiteral("graph"), context,
                                                      QStringLiteral("ERROR CREATING DASHBOARD GRAPH: "), uid);
    if (!chart)
        return;
    QQuickItem *content = panel ? XAQMLHelper::findVisualItem(panel, QStringLiteral("dashboardContent_")) : nullptr;
    if (!content) {
        chart->deleteLater();
        return;
    }
    _charts.append(chart);
    chart->setParent(content);
    chart->setParentItem(content);
    w->callQml(chart, "reanchor");
    emit w->boardItemCreated(chart);
    if (!chart || !panel)
        return;
    if (BoardFrame *frame = BoardFrame::of(panel))
        frame->setLabels(label, shortLabel);
}

void DashboardController::askStatisticsCounts(BoardChart *values, const AIActionMapWidget::StatisticsPlan &plan)
{
    ProjectListModel *library = w->projectModel() ? w->projectModel() : w->focusModel();
    if (!library) {
        values->setCounts(BoardChart::Counts());
        return;
    }
    const QSqlDatabase db = library->database();
    if (!plan.starts.isEmpty() && XAStatisticsCountReader::canReadFor(db)) {
        // All of the tile's counts in one pass over the table, on a worker:
        // the tile shows that they are coming until they are there.
        auto *reader = w->findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly);
        if (!reader) {
            reader = new XAStatisticsCountReader(w);
            connect(reader, &XAStatisticsCountReader::countsRead, this,
                    [this](QObject *target, const ProjectListModel::StatisticsCounts &counts, bool ok,
                           const XAStatisticsCountReader::Request &request) {
                        auto *tile = qobject_cast<BoardChart *>(target);
                        if (!tile)
                            return;
                        if (ok) {
                            tile->setCounts(chartCounts(counts));
                            return;
                        }
                        // The worker could not read them: read them here.
                        ProjectListModel *lib = w->projectModel() ? w->projectModel() : w->focusModel();
                        if (lib)
                            tile->setCounts(chartCounts(lib->statisticsCounts(request.starts, request.ends,
                                                                              request.spanStart, request.spanEnd)));
                    });
        }
        values->setPending();
        reader->read(db, {plan.starts, plan.ends, plan.spanStart, plan.spanEnd}, values);
        return;
    }
    // A database held in memory (or not in write-ahead-log mode): read at once.
    values->setCounts(chartCounts(library->statisticsCounts(plan.starts, plan.ends, plan.spanStart, plan.spanEnd)));
}

// --- The urgency/importance matrix ---------------------------------------------------------
// The tasks of the list on screen in four panels by their flag (urgent and
// important, important, urgent, neither), a two-by-two grid that fills the
// visible area.

void DashboardController::reloadEisenhowerMatrix()
{
    if (!_boards->beginBuild([this]() { reloadEisenhowerMatrix(); }))
        return;
    // The selected task stays selected when it is still in the matrix, and
    // each quadrant of the same list stays scrolled where it was.
    const QString selected = w->selectionCount() == 1 ? w->currentUID() : QString();
    // A title being typed stays in its field.
    const WorkAreaEditing::HeldEdit held = w->editing()->heldEdit();
    const QHash<int, KanbanCards::QuadrantAnchor> anchors =
        w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower
            ? _boards->kanban()->cards()->quadrantAnchors(w->currentModelUID())
            : QHash<int, KanbanCards::QuadrantAnchor>();
    if (w->selectionModel())
        w->selectionModel()->clear();
    w->setDropTargetMarker(nullptr);
    w->setMapStyleValue(AIActionMapWidget::XA_MapStyle_Eisenhower);
    w->setupFlickableForMatrix();
    w->resetSceneView();
    w->initScopeBar(w->model() ? w->model()->searchString() : QString());
    w->initTopBar();
    emit _boards->filterBarHideRequested();
    w->scene()->setRebuildInProgress(true);
    const double f = pixelScaleFactor();
    w->setMaxX(w->scrollViewItem() ? int(w->scrollViewItem()->width()) : int(320 * f));
    w->setMaxY(0);
    _panelbaseheight = int(48 * f);
    w->setPanelLineHeight(0);
    const QString uid = w->currentModelUID();
    for (int flag : {ActionModel::LoadByMatrixUrgentAndImportant, ActionModel::LoadByMatrixImportant,
                     ActionModel::LoadByMatrixUrgent, ActionModel::LoadByMatrixNotFlagged})
        addMatrixPanel(uid, flag, w->maxY());
    if (w->sceneRoot()) {
        w->sceneRoot()->update();
        w->sceneRoot()->polish();
    }
    w->setMapSizeByMax(w->maxX(), w->maxY(), false, false);
    _boards->kanban()->cards()->restoreQuadrantAnchors(anchors);
    // The rows in and around the quadrants' views (the rest come as a
    // quadrant scrolls).
    _boards->kanban()->cards()->makeAroundView();
    if (!selected.isEmpty())
        w->selectItemByUID(selected, true);
    w->editing()->resumeEdit(held);
    emit w->taskmapRebuilt(w->nodeCount());
    _boards->endBuild();
}

QQuickItem *DashboardController::addMatrixPanel(const QString &paneluid, int loadflag, int top)
{
    Q_UNUSED(top)
    QPointer<QQuickItem> panel =
        makePanel(QStringLiteral("quadrant"), QStringLiteral("ERROR CREATING MATRIX FRAME: "), paneluid, loadflag, true);
    if (!panel)
        return nullptr;
    _panelFrames.append(panel);
    emit w->boardItemCreated(panel);
    BoardFrame *frame = BoardFrame::of(panel);
    if (!panel || !frame)
        return nullptr;
    ListQuery listQuery;
    listQuery.uid = paneluid;
    listQuery.loadFlag = loadflag;
    auto *model = new ActionModel(master(), listQuery);
    model->setParent(panel);
    if (w->model() && w->model()->privateCloudSyncController())
        model->setPrivateCloudSyncController(w->model()->privateCloudSyncController());
    // A write to a quadrant's row (a title typed on it) refreshes its node
    // as the view's own rows do.
    connect(model, &QAbstractItemModel::dataChanged, w, &AIActionMapWidget::modelDataChanged, Qt::UniqueConnection);
    const QString label = model->getProjectNameForProjectUID(paneluid, true);
    frame->setLabels(label, label, labelForModelLoadFlag(loadflag));
    frame->setRows(model, new QItemSelectionModel(model, panel), -1);
    // Every row has its place and slot now; its node is made once it comes
    // near the quadrant's view (as the board's cards are).
    if (QQuickItem *content = XAQMLHelper::findVisualItem(panel, QStringLiteral("matrixContent_")))
        _boards->kanban()->cards()->setQuadrantRows(panel, content, model, paneluid, loadflag);
    return panel;
}

QString DashboardController::labelForModelLoadFlag(int loadflag)
{
    switch (loadflag) {
    case ActionModel::LoadByMatrixImportant: return AIActionMapWidget::tr("Important");
    case ActionModel::LoadByMatrixUrgent: return AIActionMapWidget::tr("Urgent");
    case ActionModel::LoadByMatrixUrgentAndImportant: return AIActionMapWidget::tr("Urgent and Important");
    default: return QString();
    }
}

void DashboardController::adjustMatrixPanelSize(int width, int height)
{
    if (width == 0 || height == 0) {
        if (!w->scrollViewItem())
            return;
        if (width == 0)
            width = int(w->scrollViewItem()->width());
        if (height == 0)
            height = int(w->scrollViewItem()->height());
    }
    const double f = pixelScaleFactor();
    const int m = w->runsOnTinyScreen() ? int(4 * f) : int(12 * f);
    const int pw = (width - 3 * m) / 2;
    const int ph = (height - 3 * m) / 2;
    int i = 0;
    for (const QPointer<QQuickItem> &panel : qAsConst(_panelFrames)) {
        if (!panel)
            continue;
        panel->setX(i % 2 == 0 ? m : pw + 2 * m);
        panel->setY(i < 2 ? m : m + ph + m);
        panel->setWidth(pw);
        panel->setHeight(ph);
        ++i;
    }
    w->setMaxY(4 * m + 2 * ph);
    for (QQuickItem *node : w->madeNodes())
        node->setWidth(pw - int(4 * f));
    // Rows made later take the same width.
    _boards->kanban()->cards()->setQuadrantRowWidth(pw - int(4 * f));
}

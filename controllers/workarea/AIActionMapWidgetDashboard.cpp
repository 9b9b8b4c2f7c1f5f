// The dashboard: a grid of panels, one per tile of the stored tile list; a
// list tile shows the first rows of its list, a statistics tile a chart
// (AIActionMapWidgetStatistics.cpp). The panel bookkeeping and the panel
// selection serve the matrix as well.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSettings>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/XAStatisticsCountReader.h"

namespace {
const QString kDashboard = SpecialList::ProjectDashboard;

// Scales a design length to device pixels and cuts the fraction: at a factor of 1.5, pt(48) is 72;
// at 1.3, pt(4) is 5.
int pt(double n)
{
    return int(n * pixelScaleFactor());
}

// The setting is read on each call, so a changed row count takes effect at the next build. It sets
// both the row limit of a list tile and the height of the panels.
int previewItems()
{
    return QSettings().value(QStringLiteral("dashboardPreviewItems"), 6).toInt();
}
} // namespace

void AIActionMapWidget::setupFlickableForDashboard()
{
    callQml(QStringLiteral("mapScrollView"), "setupFlickableForDashboard");
}

void AIActionMapWidget::reloadDashboard()
{
    // This also covers a repeated call from the callback below, which may come when another list
    // is on screen.
    if (_currentListUID != kDashboard)
        return;
    // The build hands over a way to call itself again. When it is refused, nothing of the board
    // has been changed yet.
    if (!beginBoardBuild([this]() { reloadDashboard(); }))
        return;
    if (_selectionModel)
        _selectionModel->clear();
    _dropTargetMarker = nullptr;
    _mapStyle = XA_MapStyle_Dashboard;
    setupFlickableForDashboard();
    resetSceneView();
    initScopeBar(_model ? _model->searchString() : QString());
    initTopBar();
    callQml(QStringLiteral("mapFilterBar"), "hideFilterBar");
    _rebuildInProgress = true;
    _maxX = _mapScrollView ? int(_mapScrollView->width()) : pt(320);
    _maxY = 0;
    _panelbaseheight = pt(48);
    // Zero means no row has been measured. If it is still zero after the rows are built,
    // adjustDashboardPanelSize takes pt(44) instead.
    _panelLineHeight = 0;
    loadDashboardSettings();
    const QStringList tiles = _dashboardTiles;
    // The rows are made at the width the grid gives them below.
    const int panelWidth = dashboardGridPanelWidth();
    // Takes off the same pt(4) as adjustDashboardPanelSize does for the finished rows, so they
    // need no new width later. Without a scroll view the width is -1 and the row width becomes 0.
    _dashboardRowWidth = panelWidth > 0 ? panelWidth - pt(4) : 0;
    // The panels first: the statistics tiles ask for their counts, which a
    // worker reads while the list tiles read and build their rows here.
    _dashboardListRowsLater = true;
    // Guarded pointers, because a panel may be destroyed between its creation and the loop that
    // fills it.
    QList<QPair<QPointer<QQuickItem>, QString>> listTiles;
    for (const QString &uid : tiles) {
        QQuickItem *panel = addDashboardPanel(uid, _maxY);
        // Statistics tiles were already filled by addDashboardPanel; only list tiles wait for the
        // second loop.
        if (panel && !uid.startsWith(SpecialList::StatisticsPrefix))
            listTiles.append({panel, uid});
    }
    _dashboardListRowsLater = false;
    // Must come before the list tiles are filled, or the worker would sit idle during that work
    // instead of running beside it.
    if (auto *reader = findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly))
        reader->startAskedNow();
    for (const auto &tile : qAsConst(listTiles))
        if (tile.first)
            fillDashboardListPanel(tile.first, tile.second);
    if (_sceneRoot) {
        _sceneRoot->update();
        _sceneRoot->polish();
    }
    // Needs the finished rows for the line height, and sets the _maxY that the next call passes on
    // as the map height.
    adjustDashboardPanelSize(_panelLineHeight);
    setMapSizeByMax(_maxX, _maxY, false, false);
    _dashboardRowWidth = 0;
    emit taskmapRebuilt(nodeCount());
    // Closes what beginBoardBuild opened, so a new early return in between would have to call it
    // too.
    endBoardBuild();
}

QQuickItem *AIActionMapWidget::addDashboardPanel(QString paneluid, int top)
{
    QQmlComponent *component = _components.value(QStringLiteral("frame"));
    // With beginCreate the properties below are in place before completeCreate runs, so the
    // frame's completion handlers already see its uid and size.
    QObject *object = component && component->isReady() ? component->beginCreate(_nodeContext) : nullptr;
    QPointer<QQuickItem> panel = qobject_cast<QQuickItem *>(object);
    if (!panel) {
        xaDebug() << "ERROR CREATING DASHBOARD FRAME: " << paneluid << (component ? component->errorString() : QString());
        // Reached with a null object, where delete does nothing, or with an object that is not a
        // visual item and would otherwise leak.
        delete object;
        return nullptr;
    }
    _dashboardframemap.append(panel);
    if (_mapContainer) {
        // The QObject parent owns the panel, while the parent item makes it visible in the scene;
        // setting one does not set the other.
        panel->setParent(_mapContainer);
        panel->setParentItem(_mapContainer);
    }
    panel->setProperty("pixelScaleFactor", pixelScaleFactor());
    // This geometry is provisional. adjustDashboardPanelSize places the panel in the grid at the
    // end of the build.
    panel->setX(pt(12));
    panel->setY(pt(12) + top);
    panel->setWidth(_panelcolumnpitch - pt(24));
    panel->setHeight(pt(321));
    panel->setProperty("uid", paneluid);
    component->completeCreate();
    emit boardItemCreated(panel);
    // The completion handlers and the receivers of the signal may have destroyed the panel, which
    // the guarded pointer shows as null.
    if (!panel)
        return nullptr;
    if (paneluid.startsWith(SpecialList::StatisticsPrefix)) {
        panel->setProperty("isStatistics", true);
        fillStatisticsPanel(panel, paneluid);
        return panel;
    }
    // During a full rebuild the flag is set and reloadDashboard fills the panel later; for a call
    // outside it the rows are made at once.
    if (!_dashboardListRowsLater)
        fillDashboardListPanel(panel, paneluid);
    return panel;
}

// Gives the panel a model of its own, limited to the preview rows, and builds the rows from it
// with the same parseBoardRows that takes the board's target item as an argument.
void AIActionMapWidget::fillDashboardListPanel(QQuickItem *panel, const QString &paneluid)
{
    if (!panel)
        return;
    const int n = previewItems();
    ListQuery listQuery;
    listQuery.uid = paneluid;
    listQuery.loadFlag = ActionModel::LoadByDashboardPanel;
    listQuery.rowLimit = n;
    auto *model = new ActionModel(QSqlDatabase::database(QStringLiteral("MASTER"), false), listQuery);
    // The panel owns the model, and the selection model below as well, so both go when the panel
    // is destroyed.
    model->setParent(panel);
    if (_model && _model->privateCloudSyncController())
        model->setPrivateCloudSyncController(_model->privateCloudSyncController());
    const QString label = model->getProjectNameForProjectUID(paneluid, true);
    panel->setProperty("label", label);
    panel->setProperty("shortLabel", label);
    panel->setProperty("maxEntries", n);
    panel->setProperty("model", QVariant::fromValue<QObject *>(model));
    panel->setProperty("selectionModel", QVariant::fromValue<QObject *>(new QItemSelectionModel(model, panel)));
    if (QQuickItem *content = XAQMLHelper::findVisualItem(panel, QStringLiteral("dashboardContent_"))) {
        // The values the rows show beyond the model's (attachments, open
        // subtasks, creation date, pills) for all rows of the panel in one
        // read, as a list reads them for the rows it makes.
        QStringList uids, projects;
        // Both lists are filled in step: entry r of each belongs to row r.
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, 0);
            uids << index.sibling(r, col(TaskColumn::UID)).data().toString();
            projects << index.sibling(r, col(TaskColumn::Project)).data().toString();
        }
        const bool wasValid = _rowExtrasValid;
        // The values are shared member state, so they are emptied before this panel loads its own
        // and again after its rows are built. Otherwise one panel could meet the values of
        // another.
        _rowExtras.clear();
        loadRowValuesFor(uids, projects);
        parseBoardRows(model, content, paneluid, 0);
        _rowExtrasValid = wasValid;
        _rowExtras.clear();
        // Each row gets a link back to its panel. The children of the content item are taken as
        // the rows, and their number becomes rowCount.
        for (QQuickItem *row : content->childItems())
            row->setProperty("panelItem", QVariant::fromValue<QObject *>(panel));
        panel->setProperty("rowCount", content->childItems().size());
    }
}

// Shares the viewport among c columns with a margin before, between and after them. With a width
// of 1000, a factor of 1 and 3 columns, 4 margins of 12 leave 952, so a panel is 317 wide. Returns
// -1 without a scroll view.
int AIActionMapWidget::dashboardGridPanelWidth() const
{
    if (!_mapScrollView)
        return -1;
    const double f = pixelScaleFactor();
    const int vw = _mapScrollView->property("viewportWidth").toInt();
    const int m = _runsOnTinyScreen ? int(f * 4) : int(f * 12);
    const int c = columnsForColumnStyle(_columnStyle);
    return (vw - (c + 1) * m) / c;
}

// Lays the live panels out row by row, all in one size, and derives the map height from the last
// one. The margin and column count must be computed as in dashboardGridPanelWidth, or the panels
// would not fit the grid.
void AIActionMapWidget::adjustDashboardPanelSize(int lineHeight)
{
    if (!_mapScrollView)
        return;
    const double f = pixelScaleFactor();
    const int vw = _mapScrollView->property("viewportWidth").toInt();
    const int m = _runsOnTinyScreen ? int(f * 4) : int(f * 12);
    const int c = columnsForColumnStyle(_columnStyle);
    // Kept for addDashboardPanel, which takes the provisional width of new panels from it.
    _panelcolumnpitch = vw / c;
    const int w = dashboardGridPanelWidth();
    const int n = previewItems();
    if (lineHeight <= 0)
        lineHeight = pt(44);
    // One pixel unit separates the rows. With a factor of 1, a line height of 44, 6 rows and a
    // base height of 48 this gives 45 * 6 + 2 + 4 + 48 = 324.
    const int H = (lineHeight + int(f)) * n + int(2 * f) + int(4 * f) + _panelbaseheight;
    int i = 0;
    int y = m;
    int bottom = -1;
    for (const QPointer<QQuickItem> &panel : qAsConst(_dashboardframemap)) {
        if (!panel)
            continue;
        // The counter i skips destroyed panels, so they leave no gap. With 3 columns the fourth
        // panel (i = 3) gets column 0 and moves y down one row; the fifth gets column 1 in that
        // row.
        const int column = i % c;
        if (i > 0 && column == 0)
            y += H + m;
        panel->setX(m + column * (w + m));
        panel->setY(y);
        panel->setWidth(w);
        panel->setHeight(H);
        bottom = y + H;
        ++i;
    }
    // Without a panel, bottom is still -1 and only margins remain: 24 + 32 = 56 at a factor of 1.
    // One row of height 324 ends at 336 and gives 336 + 12 + 32 = 380.
    _maxY = bottom < 0 ? 2 * m + int(32 * f) : bottom + m + int(32 * f);
    for (QQuickItem *node : madeNodes())
        node->setWidth(w - pt(4));
}

// --- The options of a panel -------------------------------------------------------------

void AIActionMapWidget::dashboardShowOptionsForPanel(QString uid)
{
    // The uid waits in a member because the timed method takes no argument. A second request
    // before the timer fires replaces the first.
    _optionspaneluid = uid;
    QTimer::singleShot(1, this, &AIActionMapWidget::_dashboardShowOptionsForPanel);
}

// The part of the top bar height that the picker position must leave out; 0 when the bar is
// missing or does not collapse by itself.
int AIActionMapWidget::_topBarCollapsibleAdjust() const
{
    QQuickItem *bar = findItem(QStringLiteral("mapExtTopBar"));
    if (!bar || !bar->property("autoCollapseEnabled").toBool())
        return 0;
    return bar->property("collapsibleAreaHeight").toInt() - bar->property("collapsibleAreaAdjust").toInt();
}

void AIActionMapWidget::_dashboardShowOptionsForPanel()
{
    QQuickItem *root = findItem(QStringLiteral("mapLayoutItem"));
    if (!root)
        return;
    for (const QPointer<QQuickItem> &panel : qAsConst(_dashboardframemap)) {
        if (!panel || panel->property("uid").toString() != _optionspaneluid)
            continue;
        // Turns the button's point inside the panel into a position on mapLayoutItem: add the
        // panel's place on the board and the insets, then take off the scroll offset. Point 200 in
        // a panel at 12, with no inset and a scroll of 50, gives 162. The vertical value also adds
        // the bars above the board.
        const int x = panel->property("sandwichButtonPointToX").toInt() + int(panel->x()) + leftMapInset()
                      - boardScrollValue("mapX").toInt();
        const int y = panel->property("sandwichButtonPointToY").toInt() + int(panel->y()) + topMapInset()
                      + _scopeBarBottom() + _topBarBottom() - _topBarCollapsibleAdjust()
                      - boardScrollValue("mapY").toInt();
        callQml(root, "showDashboardPickerForPanelUIDAt", {_optionspaneluid, x, y});
    }
}

void AIActionMapWidget::dashboardShowOptionsForPanelPickerSelectionChanged(QString action, QString panelUID)
{
    if (action == QLatin1String("GOTO_LIST"))
        goToProject(panelUID);
    else if (action == QLatin1String("REMOVE_PANEL"))
        removeProjectFromDashboard(panelUID);
}

// --- Panel selection (dashboard and matrix) ---------------------------------------------

void AIActionMapWidget::selectPanel(QString paneluid, int loadflag)
{
    // The selection is kept only in the isSelected property of the panels. Uid and loadflag must
    // both match, so panels with the same uid stay distinct by their flag, and a pair that matches
    // none clears the selection.
    for (const QPointer<QQuickItem> &panel : qAsConst(_dashboardframemap))
        if (panel)
            panel->setProperty("isSelected", panel->property("uid").toString() == paneluid
                                                 && panel->property("loadflag").toInt() == loadflag);
}

QQuickItem *AIActionMapWidget::currentPanel() const
{
    for (const QPointer<QQuickItem> &panel : _dashboardframemap)
        if (panel && panel->property("isSelected").toBool())
            return panel;
    return nullptr;
}

QString AIActionMapWidget::currentPanelUID() const
{
    // In other map styles the panel list is not consulted, and callers get an empty uid.
    if (_mapStyle != XA_MapStyle_Dashboard && _mapStyle != XA_MapStyle_Eisenhower)
        return QString();
    QQuickItem *panel = currentPanel();
    return panel ? panel->property("uid").toString() : QString();
}

int AIActionMapWidget::currentPanelLoadFlag() const
{
    if (_mapStyle != XA_MapStyle_Dashboard && _mapStyle != XA_MapStyle_Eisenhower)
        return 0;
    QQuickItem *panel = currentPanel();
    // 0 is also the answer when no panel is selected, so it does not prove that there is one.
    return panel ? panel->property("loadflag").toInt() : 0;
}

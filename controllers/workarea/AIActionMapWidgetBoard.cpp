// Kanban board, dashboard and matrix of the work area: the dashboard tile
// list kept in the settings, its one default, its order operations and the
// dashboard settings panel's switches.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "core/XASharedSettings.h"

#include <QQuickItem>
#include <QSettings>
#include <QTimer>

namespace {
// Tile uid and the settings panel's switch of each tile kind.
struct TileFlag {
    // Compared with the entries of the tile list, so it has to be the same text that is stored in
    // the settings.
    QLatin1String uid;
    // Name of the QML property on the settings panel. It is kept as a plain C string because
    // setProperty takes one.
    const char *flag;
};
// One row for each switch of the panel. A tile missing here can still be on the dashboard, but
// loadProjectDashboardMenuFromSettings sets no switch for it.
const TileFlag kTileFlags[] = {
    {SpecialList::Inbox, "displayInbox"},
    {SpecialList::Overdue, "displayOverdue"},
    {SpecialList::Today, "displayToday"},
    {SpecialList::ThisWeek, "displayThisWeek"},
    {SpecialList::Flagged, "displayFlagged"},
    {SpecialList::Someday, "displaySomeday"},
    {SpecialList::Everything, "displayEverything"},
    {SpecialList::Priority, "displayPriority"},
    {SpecialList::Important, "displayImportant"},
    {SpecialList::Urgent, "displayUrgent"},
    {SpecialList::UrgentAndImportant, "displayUrgentAndImportant"},
    {SpecialList::StatisticsWeekly, "displayStatsCompletionWeekly"},
    {SpecialList::StatisticsDaily, "displayStatsCompletionDaily"},
    {SpecialList::StatisticsLastYear, "displayStatsCompletionLastYear"},
    {SpecialList::StatisticsCurrentYear, "displayStatsCompletionCurrentYear"},
    {SpecialList::StatisticsCurrentQuarter, "displayStatsCompletionCurrentQuarter"},
    {SpecialList::StatisticsCurrentMonth, "displayStatsCompletionCurrentMonth"},
    {SpecialList::StatisticsCurrentWeek, "displayStatsCompletionCurrentWeek"},
};
} // namespace

QStringList AIActionMapWidget::defaultDashboardTiles()
{
    // The one default of the dashboard, its settings panel and the main
    // window's tile switches.
    return {SpecialList::StatisticsDaily, SpecialList::StatisticsWeekly, SpecialList::Overdue, SpecialList::Today,
            SpecialList::ThisWeek};
}

// Replaces the tile list in memory with the stored one, or stores the default on the first run.
void AIActionMapWidget::loadDashboardSettings()
{
    _dashboardTiles.clear();
    QSettings settings;
    // The separate count key tells "nothing stored yet" from "stored but empty". A user who
    // removed every tile has a count of 0 and keeps an empty dashboard instead of getting the
    // default back.
    if (settings.contains(QStringLiteral("projectDashboardTileCount"))) {
        const int count = settings.beginReadArray(QStringLiteral("projectDashboardTiles"));
        for (int i = 0; i < count; ++i) {
            settings.setArrayIndex(i);
            _dashboardTiles << settings.value(QStringLiteral("dashboardTile")).toString();
        }
        settings.endArray();
        return;
    }
    _dashboardTiles = defaultDashboardTiles();
    saveDashboardSettings();
}

void AIActionMapWidget::saveDashboardSettings()
{
    QSettings settings;
    // The old array goes first, because writing three tiles over five would leave the last two
    // entries behind in the settings.
    settings.remove(QStringLiteral("projectDashboardTiles"));
    settings.beginWriteArray(QStringLiteral("projectDashboardTiles"), _dashboardTiles.size());
    for (int i = 0; i < _dashboardTiles.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("dashboardTile"), _dashboardTiles.at(i));
    }
    settings.endArray();
    settings.setValue(QStringLiteral("projectDashboardTileCount"), _dashboardTiles.size());
}

// --- Tile order --------------------------------------------------------------------

namespace {
// Common end of each change to the tile list: save, then schedule the reload, then signal.
// Receivers of the signal therefore find the new list in the settings, but the dashboard itself is
// not yet rebuilt.
void finishTileChange(AIActionMapWidget *map)
{
    map->saveDashboardSettings();
    QTimer::singleShot(50, map, &AIActionMapWidget::reloadDashboard);
    emit map->projectDashboardSettingsChanged();
}
} // namespace

bool AIActionMapWidget::dashboardContainsProject(QString uid) const
{
    return _dashboardTiles.contains(uid);
}

void AIActionMapWidget::removeProjectFromDashboard(QString uid)
{
    // removeAll returns how many entries it took out. With 0 nothing has changed, so saving and
    // reloading are skipped.
    if (!_dashboardTiles.removeAll(uid))
        return;
    finishTileChange(this);
}

// Moves a tile one place forward and wraps round: in A, B, C moving C gives A, C, B, and moving A
// gives B, C, A. An unknown uid is added at the front.
void AIActionMapWidget::moveDashboardProjectUp(QString uid)
{
    const int k = _dashboardTiles.indexOf(uid);
    _dashboardTiles.removeAll(uid);
    if (k < 0)
        _dashboardTiles.prepend(uid);
    else if (k == 0)
        _dashboardTiles.append(uid);
    else
        _dashboardTiles.insert(k - 1, uid);
    finishTileChange(this);
}

// The mirror of moveDashboardProjectUp: in A, B, C moving A gives B, A, C.
void AIActionMapWidget::moveDashboardProjectDown(QString uid)
{
    const int k = _dashboardTiles.indexOf(uid);
    _dashboardTiles.removeAll(uid);
    // The tile is already out of the list here, so an old position equal to the new size means it
    // was the last one. C at position 2 of three meets a size of 2 and wraps to the front.
    if (k < 0 || k == _dashboardTiles.size())
        _dashboardTiles.prepend(uid);
    else
        _dashboardTiles.insert(k + 1, uid);
    finishTileChange(this);
}

void AIActionMapWidget::addProjectToDashboard(QString uid, int index)
{
    if (uid.isEmpty() || _dashboardTiles.contains(uid))
        return;
    // An index outside the list, such as -1, appends the tile at the end.
    if (index >= 0 && index < _dashboardTiles.size())
        _dashboardTiles.insert(index, uid);
    else
        _dashboardTiles.append(uid);
    finishTileChange(this);
}

void AIActionMapWidget::setProjectDashboard(QString uid, bool show)
{
    xaDebug() << "void AIActionMapWidget::setProjectDashboard(QString uid, bool show)" << uid << show;
    if (uid.isEmpty())
        return;
    // Reads the stored list first, so the change applies to the latest saved state and not to an
    // older copy in memory.
    loadDashboardSettings();
    if (show)
        addProjectToDashboard(uid, 0);
    else
        removeProjectFromDashboard(uid);
}

// --- The dashboard settings panel ------------------------------------------------------

void AIActionMapWidget::loadProjectDashboardMenuFromSettings()
{
    QQuickItem *inspector = findItem(QStringLiteral("mapExtDashboardInspectorDetails"));
    if (!inspector)
        return;
    XASharedSettings shared;
    QSettings &settings = *shared;
    inspector->setProperty("displayPreviewItems", settings.value(QStringLiteral("dashboardPreviewItems"), 6).toInt());
    // The panel shows the stored list, or the one default before any was stored.
    QStringList tiles = defaultDashboardTiles();
    // Reads the settings directly and leaves _dashboardTiles alone, so opening the panel neither
    // changes the dashboard nor stores the default.
    if (settings.contains(QStringLiteral("projectDashboardTileCount"))) {
        tiles.clear();
        const int count = settings.beginReadArray(QStringLiteral("projectDashboardTiles"));
        for (int i = 0; i < count; ++i) {
            settings.setArrayIndex(i);
            tiles << settings.value(QStringLiteral("dashboardTile")).toString();
        }
        settings.endArray();
    }
    // Every switch is set, on or off, so none keeps its state from an earlier opening.
    for (const auto &tile : kTileFlags)
        inspector->setProperty(tile.flag, tiles.contains(tile.uid));
}

void AIActionMapWidget::toggleProjectDashboard(int order)
{
    emit toggleProjectDashboardRequested(order);
}

void AIActionMapWidget::setDashboardPreviewItems(int items)
{
    // The number is stored before the reload, and the panel reads the same key, with 6 when it is
    // missing.
    QSettings().setValue(QStringLiteral("dashboardPreviewItems"), items);
    reloadDashboard();
}

void AIActionMapWidget::dashboardSettingsInpectorDidHide()
{
    closeAllPickers(nullptr, false);
}

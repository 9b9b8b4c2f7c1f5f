// How the library and the shown list look: library options and order, line
// style, the task-type (AID) filter, the sort order, the dashboard tiles,
// the list filters with their View menu marks, full screen, inspectors,
// ribbon and perspective.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/SpecialList.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/AppGlobals.h"
#include "core/XADebug.h"

#include <QAction>
#include <QSettings>
#include <QWindow>

namespace {
const QString kDashboardUID = SpecialList::ProjectDashboard;

// The tile uid of a dashboard tile code; every other code stands for "".
QString dashboardTileUID(int code)
{
    // Built on the first call and kept. The keys are the integers the viewChangeProjectDashboard
    // slots pass to toggleProjectDashboard(), so a renumbered key needs the same change there.
    // Codes 0 to 10 stand for task lists, 100 to 106 for statistics.
    static const QHash<int, QString> tiles = {
        {0, SpecialList::Inbox},
        {1, SpecialList::Overdue},
        {2, SpecialList::Today},
        {3, SpecialList::ThisWeek},
        {4, SpecialList::Flagged},
        {5, SpecialList::Someday},
        {6, SpecialList::Everything},
        {7, SpecialList::Priority},
        {8, SpecialList::Important},
        {9, SpecialList::Urgent},
        {10, SpecialList::UrgentAndImportant},
        {100, SpecialList::StatisticsWeekly},
        {101, SpecialList::StatisticsDaily},
        {102, SpecialList::StatisticsLastYear},
        {103, SpecialList::StatisticsCurrentYear},
        {104, SpecialList::StatisticsCurrentQuarter},
        {105, SpecialList::StatisticsCurrentMonth},
        {106, SpecialList::StatisticsCurrentWeek},
    };
    // value() gives an empty string for an unknown code and leaves the table as it is; operator[]
    // could not be used on this const hash to insert one either.
    return tiles.value(code);
}
} // namespace

// --- Library -------------------------------------------------------------------

void MainWindowQMLIntegrated::reloadLibraryWithViewOptions(bool reloadProjects, bool reloadContexts)
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadLibraryWithViewOptions(bool reloadProjects, bool reloadContexts)"
              << reloadProjects << reloadContexts;
    AIActionMapWidget *map = actionMapWidget();
    if (!map)
        return;
    // The options are read from the settings on each call rather than handed in, so a caller has
    // to store its new value first. If there is no map, the stored value simply waits for the next
    // call.
    QSettings settings;
    if (reloadProjects) {
        // The preset calls come before reloadProject(), so that the reload runs with the new
        // options and order. With nothing stored, paused, cancelled and completed projects all
        // count as not shown and the sort order is 1. A flag is on for any number above 0.
        map->presetProjectLoadOptions(settings.value("libraryShowPausedProjects", 0).toInt() > 0,
                                      settings.value("libraryShowCanceledProjects", 0).toInt() > 0,
                                      settings.value("libraryShowCompletedProjects", 0).toInt() > 0);
        map->presetProjectSortOrder(settings.value("libraryProjectsSortOrder", 1).toInt());
        map->reloadProject(QString());
    }
    if (reloadContexts) {
        // Same sequence for contexts: preset first, then reload. The default order here is 6, not
        // the 1 used for projects.
        map->presetContextSortOrder(settings.value("libraryContextsSortOrder", 6).toInt());
        map->reloadContext(QString());
    }
}

// Shared tail of the three project toggles. It doesn't invert anything itself: it takes the mark
// as it stands on the menu action, stores it as 1 or 0 under the given key and reloads the
// projects only. The key must be one that reloadLibraryWithViewOptions() reads, or the click has
// no effect on the library.
void MainWindowQMLIntegrated::storeLibraryToggle(MenuCommand command, const char *key)
{
    // The check mark the click just set is stored, so the library follows it.
    QSettings settings;
    settings.setValue(QLatin1String(key), _menus.action(command)->isChecked() ? 1 : 0);
    // QSettings objects of one application share their values within the process, so the reload
    // below sees the new value through its own object; sync() also writes it to permanent storage
    // now.
    settings.sync();
    reloadLibraryWithViewOptions(true, false);
}

void MainWindowQMLIntegrated::toggleToggleShowPausedProjects()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleToggleShowPausedProjects()";
    storeLibraryToggle(CmdLibraryShowOnHold, "libraryShowPausedProjects");
}

void MainWindowQMLIntegrated::toggleToggleShowCanceledProjects()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleToggleShowCanceledProjects()";
    storeLibraryToggle(CmdLibraryShowCancelled, "libraryShowCanceledProjects");
}

void MainWindowQMLIntegrated::toggleToggleShowCompletedProjects()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleToggleShowCompletedProjects()";
    storeLibraryToggle(CmdLibraryShowCompleted, "libraryShowCompletedProjects");
}

void MainWindowQMLIntegrated::setProjectsSortOrder(int sortorder)
{
    xaDebug() << "void MainWindowQMLIntegrated::setProjectsSortOrder(int sortorder)" << sortorder;
    QSettings settings;
    settings.setValue("libraryProjectsSortOrder", sortorder);
    settings.sync();
    // Only the projects are read again; the context order is kept under its own key and has its
    // own setter below.
    reloadLibraryWithViewOptions(true, false);
}

void MainWindowQMLIntegrated::setContextsSortOrder(int sortorder)
{
    xaDebug() << "void MainWindowQMLIntegrated::setContextsSortOrder(int sortorder)" << sortorder;
    QSettings settings;
    settings.setValue("libraryContextsSortOrder", sortorder);
    settings.sync();
    reloadLibraryWithViewOptions(false, true);
}

void MainWindowQMLIntegrated::toggleProjectDock()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleProjectDock()";
    // The current state is asked of the map but changed through the dock, so the two must agree on
    // what visible means. As the state is read at each call, no flag is kept here that could drift
    // from the widget.
    if (AIActionDockWidget *dock = actionDockWidget())
        dock->setLibraryVisible(!dock->mapWidget()->projectDockIsVisible());
}

void MainWindowQMLIntegrated::selectLibraryTab(int tab)
{
    xaDebug() << "void MainWindowQMLIntegrated::selectLibraryTab(int tab)" << tab;
    if (AIActionMapWidget *map = actionMapWidget())
        map->selectLibraryTab(tab);
}

void MainWindowQMLIntegrated::projectTreeExpandAll()
{
    if (AIActionMapWidget *map = actionMapWidget())
        map->projectTreeExpandAll();
}

void MainWindowQMLIntegrated::projectTreeExpandActive()
{
    if (AIActionMapWidget *map = actionMapWidget())
        map->projectTreeExpandActive();
}

void MainWindowQMLIntegrated::projectTreeCollapseAll()
{
    if (AIActionMapWidget *map = actionMapWidget())
        map->projectTreeCollapseAll();
}

void MainWindowQMLIntegrated::contextTreeExpandAll()
{
    if (AIActionMapWidget *map = actionMapWidget())
        map->contextTreeExpandAll();
}

void MainWindowQMLIntegrated::contextTreeCollapseAll()
{
    if (AIActionMapWidget *map = actionMapWidget())
        map->contextTreeCollapseAll();
}

// --- Line style ------------------------------------------------------------------

void MainWindowQMLIntegrated::setPreviewLines(int lines)
{
    // Common step of the three line styles, which pass -1 for a single line, 0 for compact and 2
    // for expanded. The number is set first and viewStyleChanged() called after it, so the map
    // handles the change with the new value in place.
    if (AIActionMapWidget *map = actionMapWidget()) {
        map->setNumberOfPreviewLines(lines);
        map->viewStyleChanged();
    }
}

void MainWindowQMLIntegrated::toggleShowActionsSingleLine()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleShowActionsSingleLine()";
    setPreviewLines(-1);
}

void MainWindowQMLIntegrated::toggleShowActionsCompact()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleShowActionsCompact()";
    setPreviewLines(0);
}

void MainWindowQMLIntegrated::toggleShowActionsExpanded()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleShowActionsExpanded()";
    setPreviewLines(2);
}

// --- AID filter ------------------------------------------------------------------

void MainWindowQMLIntegrated::setAIDFilterChecks(int mask)
{
    // Brings the five filter marks in line with a mask. Bit 1 marks actions, 2 information, 4
    // decisions and 8 the intelligent filter. All marks are cleared first, so the early return
    // below leaves none from the previous mask. Callers check _menus.hasActions() beforehand,
    // because the actions are used here without a test.
    for (MenuCommand c : {CmdAIDFilterOff, CmdAIDFilterIntelligent, CmdAIDFilterActions, CmdAIDFilterInformation,
                          CmdAIDFilterDecisions})
        _menus.action(c)->setChecked(false);
    // 7 is 1 + 2 + 4, all three types at once, and 0 is no type chosen; both are shown as filter
    // off. A mask of 5, by contrast, falls through and marks actions and decisions, while 8 marks
    // just the intelligent entry.
    if (mask == 7 || mask == 0) {
        _menus.action(CmdAIDFilterOff)->setChecked(true);
        return;
    }
    _menus.action(CmdAIDFilterIntelligent)->setChecked(mask & 8);
    _menus.action(CmdAIDFilterActions)->setChecked(mask & 1);
    _menus.action(CmdAIDFilterInformation)->setChecked(mask & 2);
    _menus.action(CmdAIDFilterDecisions)->setChecked(mask & 4);
}

void MainWindowQMLIntegrated::viewToggleAIDFilter()
{
    xaDebug() << "void MainWindowQMLIntegrated::viewToggleAIDFilter()";
    AIActionDockWidget *dock = actionDockWidget();
    // One slot serves all five entries and tells them apart by the object name of the sender.
    // Called directly, without a sender, the name is empty, no row matches and only the marks are
    // refreshed.
    const QString name = sender() ? sender()->objectName() : QString();
    struct Flags { const char *name; bool action, information, decision, intelligent; };
    // The names have to equal the object names of the menu actions letter for letter; a renamed
    // action would find no row and leave the filter unchanged. The intelligent row turns the three
    // type flags off, and the off row turns all three on.
    static const Flags table[] = {
        {"viewAIDFilterOff", true, true, true, false},
        {"viewAIDFilterIntelligent", false, false, false, true},
        {"viewAIDFilterToggleAction", true, false, false, false},
        {"viewAIDFilterToggleInformation", false, true, false, false},
        {"viewAIDFilterToggleDecision", false, false, true, false},
    };
    for (const Flags &f : table) {
        if (name == QLatin1String(f.name) && dock) {
            dock->updateAIDByMenuSelection(f.action, f.information, f.decision, f.intelligent);
            break;
        }
    }
    // The marks are set from the mask the map holds after the update, not from the clicked entry,
    // since a click on a checkable action has already flipped its own mark. Without a dock, 7
    // stands in and the off entry is marked.
    if (_menus.hasActions())
        setAIDFilterChecks(dock ? dock->mapWidget()->AIDFilterMask : 7);
}

void MainWindowQMLIntegrated::setAIDFilter(int filter, bool reload)
{
    xaDebug() << "void MainWindowQMLIntegrated::setAIDFilter(int filter, bool reload)" << filter << reload;
    AIActionDockWidget *dock = actionDockWidget();
    if (dock) {
        // The mask is a plain member, so writing it notifies nobody: the ribbon icon has to be
        // updated here and the menu marks below. The list itself is reloaded only if the caller
        // asks for it.
        dock->mapWidget()->AIDFilterMask = filter;
        dock->mapWidget()->updateRibbonAIDFilterIcon();
    }
    if (_menus.hasActions())
        setAIDFilterChecks(filter);
    if (dock && reload)
        dock->reloadWithFilterApplied(true, false);
}

// --- Sort ----------------------------------------------------------------------------

void MainWindowQMLIntegrated::viewChangeSortToFlagged() { setItemSorting(0); }
// The sort slots differ only in the code they hand to setItemSorting(), 0 to 5 in the order they
// stand here.
void MainWindowQMLIntegrated::viewChangeSortToPrioritized() { setItemSorting(1); }
void MainWindowQMLIntegrated::viewChangeSortToMostRecent() { setItemSorting(2); }
void MainWindowQMLIntegrated::viewChangeSortToDueNext() { setItemSorting(3); }
void MainWindowQMLIntegrated::viewChangeSortToAlphabetically() { setItemSorting(4); }
void MainWindowQMLIntegrated::viewChangeSortToManually() { setItemSorting(5); }

// --- Dashboard tiles ---------------------------------------------------------------

QStringList MainWindowQMLIntegrated::projectDashboardTiles()
{
    QSettings settings;
    // The separate count key tells a list that was never stored from one the user emptied. Without
    // the key the default tiles apply; with a count of 0 the loop doesn't run and an empty
    // dashboard is returned.
    if (!settings.contains("projectDashboardTileCount"))
        return AIActionMapWidget::defaultDashboardTiles();
    QStringList tiles;
    const int count = settings.beginReadArray("projectDashboardTiles");
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        tiles << settings.value("dashboardTile").toString();
    }
    settings.endArray();
    return tiles;
}

void MainWindowQMLIntegrated::toggleProjectDashboard(int order)
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleProjectDashboard(int order)" << order;
    QStringList tiles = projectDashboardTiles();
    const QString uid = dashboardTileUID(order);
    // A present tile is removed, with any duplicates, and a missing one goes to the end. Switching
    // a tile off and on again therefore moves it: from Inbox, Overdue, Today, toggling code 1
    // twice gives Inbox, Today, Overdue.
    if (tiles.contains(uid))
        tiles.removeAll(uid);
    else
        tiles.append(uid);
    QSettings settings;
    // The old array goes first, because writing a shorter one overwrites only the entries it has.
    // Going from five tiles to four would otherwise leave the fifth entry in the settings.
    settings.remove("projectDashboardTiles");
    settings.beginWriteArray("projectDashboardTiles", tiles.size());
    for (int i = 0; i < tiles.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("dashboardTile", tiles.at(i));
    }
    settings.endArray();
    // Written even when the list is empty, since projectDashboardTiles() falls back to the
    // defaults as long as this key is missing.
    settings.setValue("projectDashboardTileCount", tiles.size());
    settings.sync();
    AIActionDockWidget *dock = actionDockWidget();
    // The dock reloads only while the dashboard is the selected library entry; with another list
    // shown, the change is just stored.
    if (dock && dock->mapWidget()->selectedLibraryUID() == kDashboardUID)
        dock->reloadItemsBySelection(kDashboardUID, false, 0, 0, 0, QString(), 0);
}

void MainWindowQMLIntegrated::viewChangeProjectDashboardInbox() { toggleProjectDashboard(0); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardOverdue() { toggleProjectDashboard(1); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardToday() { toggleProjectDashboard(2); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardThisWeek() { toggleProjectDashboard(3); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardFlagged() { toggleProjectDashboard(4); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardSomeday() { toggleProjectDashboard(5); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardEverything() { toggleProjectDashboard(6); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardByPriority() { toggleProjectDashboard(7); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardImportant() { toggleProjectDashboard(8); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardUrgent() { toggleProjectDashboard(9); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardUrgentAndImportant() { toggleProjectDashboard(10); }
// The code table says 100 is the weekly and 101 the daily statistics tile.
void MainWindowQMLIntegrated::viewChangeProjectDashboardCompstatsDaily() { toggleProjectDashboard(101); }
void MainWindowQMLIntegrated::viewChangeProjectDashboardCompstatsWeekly() { toggleProjectDashboard(100); }

// --- List filters and their marks ------------------------------------------------------

void MainWindowQMLIntegrated::viewShowRefreshAllTriggered()
{
    xaDebug() << "void MainWindowQMLIntegrated::viewShowRefreshAllTriggered()";
    // The slot is named by a string here, so the compiler won't notice if reloadAfterSync() is
    // renamed or its signature changes.
    callIfPresent(this, "reloadAfterSync()");
}

void MainWindowQMLIntegrated::viewToggleCompletedButtonTriggered()
{
    xaDebug() << "void MainWindowQMLIntegrated::viewToggleCompletedButtonTriggered()";
    AIActionDockWidget *dock = actionDockWidget();
    if (!dock || !_menus.hasActions())
        return;
    // For a button, which has no mark of its own to read: the dock's state is inverted, then the
    // menu mark is set from what the dock reports afterwards. If completed tasks were hidden, true
    // is passed and the mark follows the dock's answer.
    dock->updateCompletedByMenuSelection(!dock->showCompleted());
    _menus.action(CmdShowCompleted)->setChecked(dock->showCompleted());
    // setChecked() doesn't emit triggered(), so the menu's slot is called by hand. It passes the
    // mark just set back to the dock, which means the mark must be updated before this call.
    viewToggleCompletedTriggered();
}

void MainWindowQMLIntegrated::viewToggleCompletedTriggered()
{
    xaDebug() << "void MainWindowQMLIntegrated::viewToggleCompletedTriggered()";
    if (AIActionDockWidget *dock = actionDockWidget())
        dock->updateCompletedByMenuSelection(_menus.action(CmdShowCompleted)->isChecked());
}

void MainWindowQMLIntegrated::filterCompletedRefresh()
{
    // Changes only whether the entry can be used; its check mark stays as it was. The structure
    // and in-place refreshes below work the same way.
    if (AIActionDockWidget *dock = actionDockWidget(); dock && _menus.hasActions())
        _menus.action(CmdShowCompleted)->setEnabled(dock->showCompletedMenuEnabled());
}

void MainWindowQMLIntegrated::viewToggleTaskStructureButtonTriggered()
{
    xaDebug() << "void MainWindowQMLIntegrated::viewToggleTaskStructureButtonTriggered()";
    AIActionDockWidget *dock = actionDockWidget();
    if (!dock || !_menus.hasActions())
        return;
    // Same sequence as for the completed filter: invert in the dock, copy the dock's state to the
    // mark, then run the menu's slot with that mark.
    dock->updateTaskStructureByMenuSelection(!dock->showTaskStructure());
    _menus.action(CmdShowStructure)->setChecked(dock->showTaskStructure());
    viewToggleTaskStructureTriggered();
}

void MainWindowQMLIntegrated::viewToggleTaskStructureTriggered()
{
    xaDebug() << "void MainWindowQMLIntegrated::viewToggleTaskStructureTriggered()";
    if (AIActionDockWidget *dock = actionDockWidget())
        dock->updateTaskStructureByMenuSelection(_menus.action(CmdShowStructure)->isChecked());
}

void MainWindowQMLIntegrated::filterTaskStructureRefresh()
{
    if (AIActionDockWidget *dock = actionDockWidget(); dock && _menus.hasActions())
        _menus.action(CmdShowStructure)->setEnabled(dock->showTaskStructureMenuEnabled());
}

void MainWindowQMLIntegrated::viewToggleInPlaceSubprojectsTriggered()
{
    xaDebug() << "void MainWindowQMLIntegrated::viewToggleInPlaceSubprojectsTriggered()";
    // The dock takes both marks in one call, so a click on either entry sends the pair. That is
    // why the subcontexts slot below can simply call this one.
    if (AIActionDockWidget *dock = actionDockWidget())
        dock->updateInPlaceSubfoldersByMenuSelection(_menus.action(CmdInPlaceSubprojects)->isChecked(),
                                                     _menus.action(CmdInPlaceSubcontexts)->isChecked());
}

void MainWindowQMLIntegrated::viewToggleInPlaceSubcontextsTriggered()
{
    xaDebug() << "void MainWindowQMLIntegrated::viewToggleInPlaceSubcontextsTriggered()";
    viewToggleInPlaceSubprojectsTriggered();
}

void MainWindowQMLIntegrated::filterInPlaceSubfoldersRefresh()
{
    if (AIActionDockWidget *dock = actionDockWidget(); dock && _menus.hasActions()) {
        _menus.action(CmdInPlaceSubprojects)->setEnabled(dock->showInPlaceSubprojectsMenuEnabled());
        _menus.action(CmdInPlaceSubcontexts)->setEnabled(dock->showInPlaceSubcontextsMenuEnabled());
    }
}

void MainWindowQMLIntegrated::filterShareRefresh()
{
    AIActionDockWidget *dock = actionDockWidget();
    if (!dock || !_menus.hasActions())
        return;
    // Sharing a project on the cloud has its own condition in the dock; mail, report, image and
    // CSV export share another, so the two groups can differ.
    _menus.action(CmdShareProject)->setEnabled(dock->shareOnCloudMenuEnabled());
    for (MenuCommand c : {CmdSendListByEmail, CmdCreateReport, CmdExportImage, CmdExportCSV})
        _menus.action(c)->setEnabled(dock->shareMenuEnabled());
}

// --- Full screen --------------------------------------------------------------------

void MainWindowQMLIntegrated::viewShowFullScreenTriggered()
{
    xaDebug() << "void MainWindowQMLIntegrated::viewShowFullScreenTriggered()";
    // The cast gives null if the QML root is not a window, and the command then does nothing.
    auto *window = qobject_cast<QWindow *>(qmlRootItem());
    if (!window || !hasFullScreenSupport())
        return;
    // windowStates() is a set of flags, so the full screen bit is tested by itself; a window can
    // be maximised and full screen at once. showNormal() clears both.
    if (window->windowStates() & Qt::WindowFullScreen)
        window->showNormal();
    else
        window->showFullScreen();
}

void MainWindowQMLIntegrated::windowStateChanged(Qt::WindowState windowState)
{
    // Any window here can go full screen; the native window needs no mark.
    xaDebug() << "void MainWindowQMLIntegrated::windowStateChanged(Qt::WindowState windowState)" << int(windowState);
}

void MainWindowQMLIntegrated::enableFullScreenForWindow()
{
    xaDebug() << "void MainWindowQMLIntegrated::enableFullScreenForWindow()";
}

void MainWindowQMLIntegrated::viewFullScreenChanged()
{
}

// --- Inspectors, ribbon, perspective ---------------------------------------------------

void MainWindowQMLIntegrated::toggleActionDetailsWindow()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleActionDetailsWindow()";
    if (AIActionMapWidget *map = actionMapWidget())
        map->toggleTaskInspector();
}

void MainWindowQMLIntegrated::showActionDetailsWindow(bool startEdit)
{
    xaDebug() << "void MainWindowQMLIntegrated::showActionDetailsWindow(bool startEdit)" << startEdit;
    if (AIActionMapWidget *map = actionMapWidget())
        map->showTaskInspector();
}

void MainWindowQMLIntegrated::showCollectionDetailsEditor()
{
    xaDebug() << "void MainWindowQMLIntegrated::showCollectionDetailsEditor()";
    if (AIActionMapWidget *map = actionMapWidget())
        map->showLibraryInspector();
}

void MainWindowQMLIntegrated::toggleCollectionDetailsEditor()
{
}

void MainWindowQMLIntegrated::toggleRibbonUI()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleRibbonUI()";
    // The new state is worked out from the map's current one, so no copy is kept in the window.
    if (AIActionMapWidget *map = actionMapWidget())
        map->setQMLRibbonUIVisible(!map->qmlRibbonUIVisible());
}

void MainWindowQMLIntegrated::togglePerspective()
{
    xaDebug() << "void MainWindowQMLIntegrated::togglePerspective()";
    // State 0 becomes 1 and every other state becomes 0, so repeated calls alternate between 0 and
    // 1 as long as the map takes over the value passed.
    if (AIActionMapWidget *map = actionMapWidget())
        map->qmlPerspectiveButtonPressed(map->qmlPerspectiveButtonState() == 0 ? 1 : 0);
}

// How the library and the shown list look: library options and order, line
// style, the task-type (AID) filter, the sort order, the dashboard tiles,
// the list filters with their View menu marks, full screen, inspectors,
// ribbon and perspective.
#include "controllers/mainwindow/MainWindowViewOptions.h"
#include "controllers/mainwindow/MainWindowMenus.h"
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
// The uid the library reports while the dashboard is selected; toggleProjectDashboard compares
// against it and reloads the list under it.
const QString kDashboardUID = SpecialList::ProjectDashboard;

// The tile uid of a dashboard tile code; every other code stands for "".
QString dashboardTileUID(int code)
{
    // Built on the first call and kept for the rest of the run. The codes are fixed numbers that
    // the viewChangeProjectDashboard slots further down pass in, so a code changed here has to
    // change there too. Lists use 0 to 10 and statistics 100 to 106; the codes between are free.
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
    return tiles.value(code);
}
} // namespace

// The window is the QObject parent, so Qt deletes this object together with it.
MainWindowViewOptions::MainWindowViewOptions(MainWindowQMLIntegrated *window, MainWindowMenus &menus)
    : QObject(window), _window(window), _menus(menus)
{
}

// The window is asked anew on every call, so no pointer is kept here that could go stale. The
// result can be null, and each caller tests it before use.
AIActionDockWidget *MainWindowViewOptions::dock() const
{
    return _window->actionDockWidget();
}

// Same rule as for dock(): fetched on each call and tested for null by each caller.
AIActionMapWidget *MainWindowViewOptions::map() const
{
    return _window->actionMapWidget();
}

// --- Library -------------------------------------------------------------------

void MainWindowViewOptions::reloadLibraryWithViewOptions(bool reloadProjects, bool reloadContexts)
{
    xaDebug() << "void MainWindowViewOptions::reloadLibraryWithViewOptions(bool reloadProjects, bool reloadContexts)"
              << reloadProjects << reloadContexts;
    AIActionMapWidget *map = this->map();
    if (!map)
        return;
    QSettings settings;
    // The stored options and the sort order are handed to the map before reloadProject, so that
    // the reload runs with them. A key that was never written reads as 0 for the three show
    // options, which counts as off, and as 1 for the order.
    if (reloadProjects) {
        map->presetProjectLoadOptions(settings.value("libraryShowPausedProjects", 0).toInt() > 0,
                                      settings.value("libraryShowCanceledProjects", 0).toInt() > 0,
                                      settings.value("libraryShowCompletedProjects", 0).toInt() > 0);
        map->presetProjectSortOrder(settings.value("libraryProjectsSortOrder", 1).toInt());
        map->reloadProject(QString());
    }
    // Contexts have no show options, only an order, which is 6 until one is stored. The two halves
    // are independent, so a change to one tree does not make the other reload.
    if (reloadContexts) {
        map->presetContextSortOrder(settings.value("libraryContextsSortOrder", 6).toInt());
        map->reloadContext(QString());
    }
}

// Shared by the three show toggles. The key must be one that reloadLibraryWithViewOptions reads,
// because the new state reaches the map only through the settings: a checked entry stores 1, the
// reload reads 1 > 0 and passes true.
void MainWindowViewOptions::storeLibraryToggle(MenuCommand command, const char *key)
{
    // The check mark the click just set is stored, so the library follows it.
    QSettings settings;
    settings.setValue(QLatin1String(key), _menus.action(command)->isChecked() ? 1 : 0);
    // Writes the value to storage now instead of at Qt's next flush. The reload reads through a
    // QSettings object of its own, which would see the value even without this, since objects on
    // the same settings in one process share their data.
    settings.sync();
    reloadLibraryWithViewOptions(true, false);
}

void MainWindowViewOptions::toggleToggleShowPausedProjects()
{
    xaDebug() << "void MainWindowViewOptions::toggleToggleShowPausedProjects()";
    storeLibraryToggle(CmdLibraryShowOnHold, "libraryShowPausedProjects");
}

void MainWindowViewOptions::toggleToggleShowCanceledProjects()
{
    xaDebug() << "void MainWindowViewOptions::toggleToggleShowCanceledProjects()";
    storeLibraryToggle(CmdLibraryShowCancelled, "libraryShowCanceledProjects");
}

void MainWindowViewOptions::toggleToggleShowCompletedProjects()
{
    xaDebug() << "void MainWindowViewOptions::toggleToggleShowCompletedProjects()";
    storeLibraryToggle(CmdLibraryShowCompleted, "libraryShowCompletedProjects");
}

// The order goes to the map by way of the settings: it is stored first, then the reload reads it
// back and presets it. Only the project half reloads.
void MainWindowViewOptions::setProjectsSortOrder(int sortorder)
{
    xaDebug() << "void MainWindowViewOptions::setProjectsSortOrder(int sortorder)" << sortorder;
    QSettings settings;
    settings.setValue("libraryProjectsSortOrder", sortorder);
    settings.sync();
    reloadLibraryWithViewOptions(true, false);
}

// Works as setProjectsSortOrder does, with the context key and only the context half reloaded.
void MainWindowViewOptions::setContextsSortOrder(int sortorder)
{
    xaDebug() << "void MainWindowViewOptions::setContextsSortOrder(int sortorder)" << sortorder;
    QSettings settings;
    settings.setValue("libraryContextsSortOrder", sortorder);
    settings.sync();
    reloadLibraryWithViewOptions(false, true);
}

void MainWindowViewOptions::toggleProjectDock()
{
    xaDebug() << "void MainWindowViewOptions::toggleProjectDock()";
    // The present state comes from the map widget, while the opposite state is set through the
    // dock.
    if (AIActionDockWidget *dock = this->dock())
        dock->setLibraryVisible(!dock->mapWidget()->projectDockIsVisible());
}


void MainWindowViewOptions::projectTreeExpandAll()
{
    if (AIActionMapWidget *map = this->map())
        map->projectTreeExpandAll();
}

void MainWindowViewOptions::projectTreeExpandActive()
{
    if (AIActionMapWidget *map = this->map())
        map->projectTreeExpandActive();
}

void MainWindowViewOptions::projectTreeCollapseAll()
{
    if (AIActionMapWidget *map = this->map())
        map->projectTreeCollapseAll();
}

void MainWindowViewOptions::contextTreeExpandAll()
{
    if (AIActionMapWidget *map = this->map())
        map->contextTreeExpandAll();
}

void MainWindowViewOptions::contextTreeCollapseAll()
{
    if (AIActionMapWidget *map = this->map())
        map->contextTreeCollapseAll();
}

// --- Line style ------------------------------------------------------------------

void MainWindowViewOptions::setPreviewLines(int lines)
{
    // The line count is set before viewStyleChanged, so whatever that call updates already finds
    // the new count. The three slots below pass -1 for a single line, 0 for compact and 2 for
    // expanded.
    if (AIActionMapWidget *map = this->map()) {
        map->setNumberOfPreviewLines(lines);
        map->viewStyleChanged();
    }
}

void MainWindowViewOptions::toggleShowActionsSingleLine()
{
    xaDebug() << "void MainWindowViewOptions::toggleShowActionsSingleLine()";
    setPreviewLines(-1);
}

void MainWindowViewOptions::toggleShowActionsCompact()
{
    xaDebug() << "void MainWindowViewOptions::toggleShowActionsCompact()";
    setPreviewLines(0);
}

void MainWindowViewOptions::toggleShowActionsExpanded()
{
    xaDebug() << "void MainWindowViewOptions::toggleShowActionsExpanded()";
    setPreviewLines(2);
}

// --- AID filter ------------------------------------------------------------------

void MainWindowViewOptions::setAIDFilterChecks(int mask)
{
    // All five marks are cleared first, so the early return below leaves the Off entry as the only
    // one marked.
    for (MenuCommand c : {CmdAIDFilterOff, CmdAIDFilterIntelligent, CmdAIDFilterActions, CmdAIDFilterInformation,
                          CmdAIDFilterDecisions})
        _menus.action(c)->setChecked(false);
    // The mask has bit 1 for actions, 2 for information and 4 for decisions, so 7 means all three
    // types and filters nothing out; 0 is shown the same way.
    if (mask == 7 || mask == 0) {
        _menus.action(CmdAIDFilterOff)->setChecked(true);
        return;
    }
    // Each bit sets its own mark, so several can be on together. Mask 3 marks actions (3 & 1) and
    // information (3 & 2) but not decisions (3 & 4 is 0). Bit 8 is the intelligent filter.
    _menus.action(CmdAIDFilterIntelligent)->setChecked(mask & 8);
    _menus.action(CmdAIDFilterActions)->setChecked(mask & 1);
    _menus.action(CmdAIDFilterInformation)->setChecked(mask & 2);
    _menus.action(CmdAIDFilterDecisions)->setChecked(mask & 4);
}

void MainWindowViewOptions::viewToggleAIDFilter()
{
    xaDebug() << "void MainWindowViewOptions::viewToggleAIDFilter()";
    AIActionDockWidget *dock = this->dock();
    // One slot serves all five entries and tells them apart by the object name of the action that
    // sent the signal. Called directly, without a signal, it has no sender; the name stays empty,
    // no row matches and only the marks are refreshed.
    const QString name = sender() ? sender()->objectName() : QString();
    struct Flags { const char *name; bool action, information, decision, intelligent; };
    // The names must equal the object names of the menu's actions exactly. An entry renamed on one
    // side only matches no row, and its click leaves the filter as it was.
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
    // The marks follow the mask the map widget holds after the update, not the entry clicked,
    // because Qt has already flipped a checkable action's own mark by the time the slot runs.
    // Without a dock, 7 marks the Off entry.
    if (_menus.hasActions())
        setAIDFilterChecks(dock ? dock->mapWidget()->AIDFilterMask : 7);
}

// Sets the mask directly, where viewToggleAIDFilter goes through the dock. Mask, ribbon icon and
// menu marks change in any case; the list is filtered anew only when reload is true, so a caller
// about to load a list anyway can pass false.
void MainWindowViewOptions::setAIDFilter(int filter, bool reload)
{
    xaDebug() << "void MainWindowViewOptions::setAIDFilter(int filter, bool reload)" << filter << reload;
    AIActionDockWidget *dock = this->dock();
    if (dock) {
        dock->mapWidget()->AIDFilterMask = filter;
        dock->mapWidget()->updateRibbonAIDFilterIcon();
    }
    if (_menus.hasActions())
        setAIDFilterChecks(filter);
    // Comes last, because the reload has to find the new mask in the map widget.
    if (dock && reload)
        dock->reloadWithFilterApplied(true, false);
}

// --- Sort ----------------------------------------------------------------------------

void MainWindowViewOptions::viewChangeSortToFlagged() { _window->setItemSorting(0); }
// The sort slots differ only in the code they hand to the window, 0 to 5; the codes must stay in
// step with what setItemSorting expects.
void MainWindowViewOptions::viewChangeSortToPrioritized() { _window->setItemSorting(1); }
void MainWindowViewOptions::viewChangeSortToMostRecent() { _window->setItemSorting(2); }
void MainWindowViewOptions::viewChangeSortToDueNext() { _window->setItemSorting(3); }
void MainWindowViewOptions::viewChangeSortToAlphabetically() { _window->setItemSorting(4); }
void MainWindowViewOptions::viewChangeSortToManually() { _window->setItemSorting(5); }

// --- Dashboard tiles ---------------------------------------------------------------

QStringList MainWindowViewOptions::projectDashboardTiles()
{
    QSettings settings;
    // The separate count key tells "never stored" from "stored but empty". After the last tile is
    // switched off the count is 0 but the key exists, so the result is an empty list and not the
    // default tiles.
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

void MainWindowViewOptions::toggleProjectDashboard(int order)
{
    xaDebug() << "void MainWindowViewOptions::toggleProjectDashboard(int order)" << order;
    // Starts from the defaults when nothing is stored yet, so the first toggle stores the default
    // tiles with this one change applied.
    QStringList tiles = projectDashboardTiles();
    const QString uid = dashboardTileUID(order);
    // A new tile goes to the end. Switching a tile off and on again therefore moves it behind the
    // others: Inbox, Today, Flagged becomes Inbox, Flagged, Today after two toggles of code 2.
    if (tiles.contains(uid))
        tiles.removeAll(uid);
    else
        tiles.append(uid);
    QSettings settings;
    // The old array goes first, since writing a shorter one does not delete the surplus entries:
    // going from five tiles to four would leave the fifth in the settings.
    settings.remove("projectDashboardTiles");
    settings.beginWriteArray("projectDashboardTiles", tiles.size());
    for (int i = 0; i < tiles.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("dashboardTile", tiles.at(i));
    }
    settings.endArray();
    // Written after endArray, so the key lands at the top level, where projectDashboardTiles looks
    // for it; inside the array it would get the array's prefix.
    settings.setValue("projectDashboardTileCount", tiles.size());
    settings.sync();
    AIActionDockWidget *dock = this->dock();
    // The shown list changes only when the dashboard is the selected library entry. With another
    // selection the new tiles are just stored.
    if (dock && dock->mapWidget()->selectedLibraryUID() == kDashboardUID)
        dock->reloadItemsBySelection(kDashboardUID, false, 0, 0, 0, QString(), 0);
}

// The numbers in these slots are keys of the table in dashboardTileUID.
void MainWindowViewOptions::viewChangeProjectDashboardInbox() { toggleProjectDashboard(0); }
void MainWindowViewOptions::viewChangeProjectDashboardOverdue() { toggleProjectDashboard(1); }
void MainWindowViewOptions::viewChangeProjectDashboardToday() { toggleProjectDashboard(2); }
void MainWindowViewOptions::viewChangeProjectDashboardThisWeek() { toggleProjectDashboard(3); }
void MainWindowViewOptions::viewChangeProjectDashboardFlagged() { toggleProjectDashboard(4); }
void MainWindowViewOptions::viewChangeProjectDashboardSomeday() { toggleProjectDashboard(5); }
void MainWindowViewOptions::viewChangeProjectDashboardEverything() { toggleProjectDashboard(6); }
void MainWindowViewOptions::viewChangeProjectDashboardByPriority() { toggleProjectDashboard(7); }
void MainWindowViewOptions::viewChangeProjectDashboardImportant() { toggleProjectDashboard(8); }
void MainWindowViewOptions::viewChangeProjectDashboardUrgent() { toggleProjectDashboard(9); }
void MainWindowViewOptions::viewChangeProjectDashboardUrgentAndImportant() { toggleProjectDashboard(10); }
// The code table says 100 is the weekly and 101 the daily statistics tile.
void MainWindowViewOptions::viewChangeProjectDashboardCompstatsDaily() { toggleProjectDashboard(101); }
void MainWindowViewOptions::viewChangeProjectDashboardCompstatsWeekly() { toggleProjectDashboard(100); }

// --- List filters and their marks ------------------------------------------------------

void MainWindowViewOptions::viewShowRefreshAllTriggered()
{
    xaDebug() << "void MainWindowViewOptions::viewShowRefreshAllTriggered()";
    _window->reloadAfterSync();
}

void MainWindowViewOptions::viewToggleCompletedButtonTriggered()
{
    xaDebug() << "void MainWindowViewOptions::viewToggleCompletedButtonTriggered()";
    AIActionDockWidget *dock = this->dock();
    if (!dock || !_menus.hasActions())
        return;
    // The dock flips first, the mark then copies the dock's state, and the last call hands that
    // same state back to the dock. The order matters: calling viewToggleCompletedTriggered before
    // the mark is set would pass the old mark and undo the flip.
    dock->updateCompletedByMenuSelection(!dock->showCompleted());
    _menus.action(CmdShowCompleted)->setChecked(dock->showCompleted());
    viewToggleCompletedTriggered();
}

void MainWindowViewOptions::viewToggleCompletedTriggered()
{
    xaDebug() << "void MainWindowViewOptions::viewToggleCompletedTriggered()";
    // Here the menu's mark is the source and the dock follows it, the reverse of the button's path
    // above.
    if (AIActionDockWidget *dock = this->dock())
        dock->updateCompletedByMenuSelection(_menus.action(CmdShowCompleted)->isChecked());
}

void MainWindowViewOptions::filterCompletedRefresh()
{
    // Only whether the entry can be chosen changes here; its check mark stays as it is.
    if (AIActionDockWidget *dock = this->dock(); dock && _menus.hasActions())
        _menus.action(CmdShowCompleted)->setEnabled(dock->showCompletedMenuEnabled());
}

void MainWindowViewOptions::viewToggleTaskStructureButtonTriggered()
{
    xaDebug() << "void MainWindowViewOptions::viewToggleTaskStructureButtonTriggered()";
    AIActionDockWidget *dock = this->dock();
    if (!dock || !_menus.hasActions())
        return;
    // Same order as for the completed tasks: flip the dock, copy its state to the mark, then apply
    // the mark.
    dock->updateTaskStructureByMenuSelection(!dock->showTaskStructure());
    _menus.action(CmdShowStructure)->setChecked(dock->showTaskStructure());
    viewToggleTaskStructureTriggered();
}

void MainWindowViewOptions::viewToggleTaskStructureTriggered()
{
    xaDebug() << "void MainWindowViewOptions::viewToggleTaskStructureTriggered()";
    if (AIActionDockWidget *dock = this->dock())
        dock->updateTaskStructureByMenuSelection(_menus.action(CmdShowStructure)->isChecked());
}

void MainWindowViewOptions::filterTaskStructureRefresh()
{
    if (AIActionDockWidget *dock = this->dock(); dock && _menus.hasActions())
        _menus.action(CmdShowStructure)->setEnabled(dock->showTaskStructureMenuEnabled());
}

void MainWindowViewOptions::viewToggleInPlaceSubprojectsTriggered()
{
    xaDebug() << "void MainWindowViewOptions::viewToggleInPlaceSubprojectsTriggered()";
    // The dock takes both marks in one call, so a click on either entry sends the pair. That is
    // why the subcontexts slot below can simply call this one.
    if (AIActionDockWidget *dock = this->dock())
        dock->updateInPlaceSubfoldersByMenuSelection(_menus.action(CmdInPlaceSubprojects)->isChecked(),
                                                     _menus.action(CmdInPlaceSubcontexts)->isChecked());
}

void MainWindowViewOptions::viewToggleInPlaceSubcontextsTriggered()
{
    xaDebug() << "void MainWindowViewOptions::viewToggleInPlaceSubcontextsTriggered()";
    viewToggleInPlaceSubprojectsTriggered();
}

void MainWindowViewOptions::filterInPlaceSubfoldersRefresh()
{
    if (AIActionDockWidget *dock = this->dock(); dock && _menus.hasActions()) {
        // The dock answers separately for projects and contexts, so one entry can be enabled while
        // the other is not.
        _menus.action(CmdInPlaceSubprojects)->setEnabled(dock->showInPlaceSubprojectsMenuEnabled());
        _menus.action(CmdInPlaceSubcontexts)->setEnabled(dock->showInPlaceSubcontextsMenuEnabled());
    }
}

void MainWindowViewOptions::filterShareRefresh()
{
    AIActionDockWidget *dock = this->dock();
    if (!dock || !_menus.hasActions())
        return;
    // Sharing a project has a condition of its own; the four export entries in the loop share
    // another.
    _menus.action(CmdShareProject)->setEnabled(dock->shareOnCloudMenuEnabled());
    for (MenuCommand c : {CmdSendListByEmail, CmdCreateReport, CmdExportImage, CmdExportCSV})
        _menus.action(c)->setEnabled(dock->shareMenuEnabled());
}

// --- Full screen --------------------------------------------------------------------

void MainWindowViewOptions::viewShowFullScreenTriggered()
{
    xaDebug() << "void MainWindowViewOptions::viewShowFullScreenTriggered()";
    // The cast gives null when there is no root object yet or when it is not a window, and the
    // command then does nothing.
    auto *window = qobject_cast<QWindow *>(qmlRootItem());
    if (!window || !_window->hasFullScreenSupport())
        return;
    // The states are a set of flags, so the full-screen bit is tested by itself; a comparison for
    // equality would miss a window that has the maximized flag as well.
    if (window->windowStates() & Qt::WindowFullScreen)
        window->showNormal();
    else
        window->showFullScreen();
}




// --- Inspectors, ribbon, perspective ---------------------------------------------------

void MainWindowViewOptions::toggleActionDetailsWindow()
{
    xaDebug() << "void MainWindowViewOptions::toggleActionDetailsWindow()";
    if (AIActionMapWidget *map = this->map())
        map->toggleTaskInspector();
}

void MainWindowViewOptions::showActionDetailsWindow(bool startEdit)
{
    xaDebug() << "void MainWindowViewOptions::showActionDetailsWindow(bool startEdit)" << startEdit;
    if (AIActionMapWidget *map = this->map())
        map->showTaskInspector();
}

void MainWindowViewOptions::showCollectionDetailsEditor()
{
    xaDebug() << "void MainWindowViewOptions::showCollectionDetailsEditor()";
    if (AIActionMapWidget *map = this->map())
        map->showLibraryInspector();
}


void MainWindowViewOptions::toggleRibbonUI()
{
    xaDebug() << "void MainWindowViewOptions::toggleRibbonUI()";
    if (AIActionMapWidget *map = this->map())
        map->setQMLRibbonUIVisible(!map->qmlRibbonUIVisible());
}

void MainWindowViewOptions::togglePerspective()
{
    xaDebug() << "void MainWindowViewOptions::togglePerspective()";
    // State 0 becomes 1 and every other state becomes 0.
    if (AIActionMapWidget *map = this->map())
        map->qmlPerspectiveButtonPressed(map->qmlPerspectiveButtonState() == 0 ? 1 : 0);
}

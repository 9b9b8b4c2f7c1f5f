#pragma once
// How the library and the shown list look, as the View menu and the
// toolbar change it: library options and order, line style, the task-type
// (AID) filter, the sort order, the dashboard tiles, the list filters with
// their View menu marks, full screen, inspectors, ribbon and perspective.
// Owned by the main window controller; the View menu's actions are
// connected to its slots.
#include <QObject>
#include <QStringList>

#include "controllers/mainwindow/MainWindowMenuCommands.h"

class AIActionDockWidget;
class AIActionMapWidget;
class MainWindowMenus;
class MainWindowQMLIntegrated;

class MainWindowViewOptions : public QObject, public MainWindowMenuCommands
{
    Q_OBJECT
public:
    MainWindowViewOptions(MainWindowQMLIntegrated *window, MainWindowMenus &menus);

    // The dashboard tiles stored in the settings, or the default tiles.
    static QStringList projectDashboardTiles();
    // The View menu's task-type marks for a filter mask (0 or 7: off).
    void setAIDFilterChecks(int mask);

public slots:
    // Library options and order.
    void reloadLibraryWithViewOptions(bool reloadProjects = true, bool reloadContexts = false);
    void toggleToggleShowPausedProjects();
    void toggleToggleShowCanceledProjects();
    void toggleToggleShowCompletedProjects();
    void setProjectsSortOrder(int sortorder);
    void setContextsSortOrder(int sortorder);
    void toggleProjectDock();
    void projectTreeExpandAll();
    void projectTreeExpandActive();
    void projectTreeCollapseAll();
    void contextTreeExpandAll();
    void contextTreeCollapseAll();
    // Line style.
    void toggleShowActionsSingleLine();
    void toggleShowActionsCompact();
    void toggleShowActionsExpanded();
    // Task-type filter; the menu's entries tell theirs by object name.
    void viewToggleAIDFilter();
    void setAIDFilter(int filter, bool reload = true);
    // Sort order.
    void viewChangeSortToFlagged();
    void viewChangeSortToPrioritized();
    void viewChangeSortToMostRecent();
    void viewChangeSortToDueNext();
    void viewChangeSortToAlphabetically();
    void viewChangeSortToManually();
    // Dashboard tiles: a tile code's tile is added, or removed when shown.
    void toggleProjectDashboard(int order);
    void viewChangeProjectDashboardInbox();
    void viewChangeProjectDashboardOverdue();
    void viewChangeProjectDashboardToday();
    void viewChangeProjectDashboardThisWeek();
    void viewChangeProjectDashboardFlagged();
    void viewChangeProjectDashboardSomeday();
    void viewChangeProjectDashboardEverything();
    void viewChangeProjectDashboardByPriority();
    void viewChangeProjectDashboardImportant();
    void viewChangeProjectDashboardUrgent();
    void viewChangeProjectDashboardUrgentAndImportant();
    void viewChangeProjectDashboardCompstatsDaily();
    void viewChangeProjectDashboardCompstatsWeekly();
    // List filters and their marks.
    void viewShowRefreshAllTriggered();
    void viewToggleCompletedButtonTriggered();
    void viewToggleCompletedTriggered();
    void filterCompletedRefresh();
    void viewToggleTaskStructureButtonTriggered();
    void viewToggleTaskStructureTriggered();
    void filterTaskStructureRefresh();
    void viewToggleInPlaceSubprojectsTriggered();
    void viewToggleInPlaceSubcontextsTriggered();
    void filterInPlaceSubfoldersRefresh();
    void filterShareRefresh();
    // Full screen, inspectors, ribbon and perspective.
    void viewShowFullScreenTriggered();
    void toggleActionDetailsWindow();
    void showActionDetailsWindow(bool startEdit = false);
    void showCollectionDetailsEditor();
    void toggleRibbonUI();
    void togglePerspective();

private:
    AIActionDockWidget *dock() const;
    AIActionMapWidget *map() const;
    void storeLibraryToggle(MenuCommand command, const char *key);
    void setPreviewLines(int lines);

    MainWindowQMLIntegrated *_window;
    MainWindowMenus &_menus;
};

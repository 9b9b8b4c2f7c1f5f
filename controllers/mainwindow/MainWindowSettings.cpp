// Applies the stored settings to the library, the task list, the work area
// and the window: once at the end of start-up and again on each change
// signal of the preferences. Every key is read in place with its default.
#include "controllers/mainwindow/MainWindowSettings.h"
#include "controllers/mainwindow/MainWindowMenus.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"
#include "controllers/mainwindow/MainWindowLook.h"
#include "core/SpecialList.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "ui/XAMyDayHandler.h"

#include <QAction>
#include <QColor>
#include <QSettings>

MainWindowSettings::MainWindowSettings(MainWindowQMLIntegrated *window, MainWindowMenus &menus)
    : QObject(window), _window(window), _menus(menus)
{
}

void MainWindowSettings::readSidebarSettings()
{
    xaDebug() << "void MainWindowSettings::readSidebarSettings()";
    AIActionDockWidget *dock = _window->actionDockWidget();
    if (!dock)
        return;
    AIActionMapWidget *map = dock->mapWidget();
    map->loadProjectDockWidth(map->getProjectDockWidthFromSettings());
    QSettings settings;
    if (settings.contains("MainWindow/projectDock"))
        dock->setLibraryVisible(settings.value("MainWindow/projectDock", true).toBool());
    _window->projectDockResized();
}

void MainWindowSettings::loadLibrarySettings()
{
    xaDebug() << "void MainWindowSettings::loadLibrarySettings()";
    if (_menus.hasActions()) {
        QSettings settings;
        _menus.action(CmdLibraryShowOnHold)->setChecked(settings.value("libraryShowPausedProjects", 0).toInt() > 0);
        _menus.action(CmdLibraryShowCancelled)->setChecked(settings.value("libraryShowCanceledProjects", 0).toInt() > 0);
        _menus.action(CmdLibraryShowCompleted)->setChecked(settings.value("libraryShowCompletedProjects", 0).toInt() > 0);
    }
    _window->viewOptions()->reloadLibraryWithViewOptions(true, true);
}

void MainWindowSettings::displaySettingsChanged()
{
    xaDebug() << "void MainWindowSettings::displaySettingsChanged()";
    QSettings settings;
    const int style = settings.value("displayLibraryUIWindowsStyleV5Selection", 2).toInt();
    AIActionMapWidget *map = _window->actionMapWidget();
    if (map)
        map->setLibraryUIStyle(style);
    // Without window vibrancy the window look is the root window's colour,
    // which the window's QML binds to the look.
    _window->look()->setStyle(style);
    if (!map)
        return;
    // Stored sizes outside the choices of the library page (an older file, a
    // hand edit) count as its defaults, "Large" tabs and the "Medium" font.
    int tabSize = settings.value("displayLibraryUITabSize5Selection", 1).toInt();
    int fontSize = settings.value("displayLibraryUIFontSize5Selection", 1).toInt();
    if (tabSize < 0 || tabSize > 1)
        tabSize = 1;
    if (fontSize < 0 || fontSize > 2)
        fontSize = 1;
    map->setLibraryUISize(tabSize, fontSize);
    map->setBackgroundColor(MainWindowLook::storedWorkAreaColor());
    map->setBackgroundFromIntegratedImage(settings.value("displayUIBackgroundImageIntegrated5Selection", QString()).toString());
}

void MainWindowSettings::inspectorSettingsChanged()
{
    xaDebug() << "void MainWindowSettings::inspectorSettingsChanged()";
    AIActionMapWidget *map = _window->actionMapWidget();
    if (!map)
        return;
    map->loadInspectorUIBackgroundStyle();
    map->loadInspectorUIStyle();
    map->loadFilterBarUIBackgroundStyle();
    map->loadFilterBarUIStyle();
    map->loadTopBarUIBackgroundStyle();
    map->loadTopBarUIStyle();
    map->loadActionBarUIBackgroundStyle();
    map->loadActionBarUIStyle();
}

void MainWindowSettings::setItemSorting(int order)
{
    xaDebug() << "void MainWindowSettings::setItemSorting(int order)" << order;
    AIActionDockWidget *dock = _window->actionDockWidget();
    const int previous = _window->itemSorting();
    // -1 asks for the stored order; an order the user chose is stored, so
    // that it stays after a change of the review settings and a restart.
    if (order == -1)
        order = QSettings().value("itemSortOrder2", 5).toInt();
    else if (order >= 0 && order <= 5)
        QSettings().setValue("itemSortOrder2", order);
    if (_menus.hasActions()) {
        const MenuCommand sorts[] = {CmdSortFlagged, CmdSortPriority, CmdSortMostRecent, CmdSortDueNext,
                                     CmdSortAlphabet, CmdSortManual};
        for (int i = 0; i < 6; ++i)
            _menus.action(sorts[i])->setChecked(i == order);
    }
    if (!dock)
        return;
    dock->mapWidget()->setItemSorting(order);
    if (order != previous)
        dock->reloadWithFilterApplied(true, false);
}

void MainWindowSettings::loadTaskListSettings()
{
    xaDebug() << "void MainWindowSettings::loadTaskListSettings()";
    QSettings settings;
    const bool completed = settings.value("itemListInPlaceCompleted", 0).toInt() == 1;
    const int sub = settings.value("itemListInPlaceSubfolders", 3).toInt();
    const bool subprojects = sub == 1 || sub == 3;
    const bool subcontexts = sub == 2 || sub == 3;
    if (_menus.hasActions()) {
        _menus.action(CmdShowCompleted)->setChecked(completed);
        _menus.action(CmdInPlaceSubprojects)->setChecked(subprojects);
        _menus.action(CmdInPlaceSubcontexts)->setChecked(subcontexts);
    }
    AIActionDockWidget *dock = _window->actionDockWidget();
    if (!dock)
        return;
    dock->updateCompletedByMenuSelection(completed);
    dock->updateInPlaceSubfoldersByMenuSelection(subprojects, subcontexts);
    dock->updateDashboardScopeByMenuSelection(settings.value("dashboardScopeSelection", 0).toInt());
}

void MainWindowSettings::reviewSettingsChanged()
{
    xaDebug() << "void MainWindowSettings::reviewSettingsChanged()";
    if (AIActionDockWidget *dock = _window->actionDockWidget()) {
        dock->setRescheduleDisplayBarType(QSettings().value("rescheduleReview", 0).toInt());
        dock->dayBreakUpdate(true);
        dock->updateSegFilterDateCounter();
    }
    setItemSorting(-1);
    loadTaskListSettings();
    _window->updateAppBadge();
    if (globalMyDayViewIsVisible() && mydayHandler())
        mydayHandler()->updateModelForMyDay();
}

void MainWindowSettings::calSidebarSettingsChanged()
{
    xaDebug() << "void MainWindowSettings::calSidebarSettingsChanged()";
    initCalendarAccess();
    AIActionMapWidget *map = _window->actionMapWidget();
    if (!map)
        return;
    map->reloadBackstageSettingsForCalendar();
    if (map->currentProjectUID() == SpecialList::NextSteps)
        map->reload(true);
}

void MainWindowSettings::taskListSettingsChanged()
{
    xaDebug() << "void MainWindowSettings::taskListSettingsChanged()";
    applyTaskListSettings(false);
}

void MainWindowSettings::taskListPreferencesChanged()
{
    xaDebug() << "void MainWindowSettings::taskListPreferencesChanged()";
    applyTaskListSettings(true);
}

void MainWindowSettings::applyTaskListSettings(bool loadStyle)
{
    AIActionDockWidget *dock = _window->actionDockWidget();
    if (!dock)
        return;
    // The list being loaded: its model may not be on screen yet.
    const QString uid = dock->currentSelectionUID();
    dock->loadDefaultViewStyle(uid);
    dock->loadDefaultGroupingStyle(uid);
    // A view whose style stays loads its preview lines only when it is
    // switched to; a changed load style is for the list on screen too.
    if (loadStyle)
        dock->mapWidget()->loadNodeStyleOptionsForMapStyle(dock->mapWidget()->mapStyle());
    dock->reloadWithFilterApplied(false, false);
}

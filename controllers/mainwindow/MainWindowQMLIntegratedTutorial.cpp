// The tutorial loader of the Help menu (made once, fed the cloud controller;
// every view reloads after its rows are in) and the connections of the work
// area's ribbon and backstage pickers to the window's commands.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "exchange/XATutorialManager.h"

XATutorialManager *MainWindowQMLIntegrated::tutorialManager()
{
    if (!_tutorialManager) {
        _tutorialManager = new XATutorialManager(this);
        _tutorialManager->setPrivateCloudSyncController(_privateCloudSyncController);
        connect(_tutorialManager, &XATutorialManager::tutorialEntriesCreated, this,
                &MainWindowQMLIntegrated::reloadAfterSync);
    }
    return _tutorialManager;
}

void MainWindowQMLIntegrated::createMenuPickerConnections()
{
    AIActionMapWidget *map = actionMapWidget();
    if (!map)
        return;
    using W = AIActionMapWidget;
    using M = MainWindowQMLIntegrated;
    using V = MainWindowViewOptions;
    connect(map, &W::showActionsSingleLine, _viewOptions, &V::toggleShowActionsSingleLine);
    connect(map, &W::showActionsCompact, _viewOptions, &V::toggleShowActionsCompact);
    connect(map, &W::showActionsExpanded, _viewOptions, &V::toggleShowActionsExpanded);
    connect(map, &W::aidFilterChanged, _viewOptions, [this](int mask) { _viewOptions->setAIDFilter(mask); });
    connect(map, &W::automateMoveAllOverdueToToday, this, &M::moveAllOverdueToToday);
    connect(map, &W::projectSortOrderChanged, _viewOptions, &V::setProjectsSortOrder);
    connect(map, &W::contextSortOrderChanged, _viewOptions, &V::setContextsSortOrder);
    // The import picker's choices are wired with the other file commands
    // (createImportPrintHelpConnections), once.
}

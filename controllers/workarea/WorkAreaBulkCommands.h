// The bulk commands on all tasks (empty the trash, move every completed
// task to the trash, move every overdue task to today) and the reaction to
// a change of the database behind the library. The user confirmed each
// command before it reaches here. Stateless: the work area's members of
// the same names make one for the call (WorkAreaCommandsForwarders.cpp).
#pragma once

class AIActionMapWidget;

class WorkAreaBulkCommands
{
public:
    explicit WorkAreaBulkCommands(AIActionMapWidget *map) : _map(map) {}

    void emptyTrash();
    void moveAllCompletedToTrash();
    void moveAllOverdueToToday();
    // Hands the MASTER connection to the library's three models again.
    void reloadLibraryModels();

private:
    AIActionMapWidget *const _map;
};

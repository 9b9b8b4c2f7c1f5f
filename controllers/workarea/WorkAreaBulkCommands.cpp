// The bulk commands on all tasks and the reaction to a change of the
// database behind the library.
#include "controllers/workarea/WorkAreaBulkCommands.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaBackgroundWrites.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"

#include <QSqlDatabase>

namespace {
bool showsTrashOrCompleted(const QString &uid)
{
    return uid == SpecialList::Completed || uid == SpecialList::Trash;
}
} // namespace

// The counts and rows are refreshed whether or not the purge succeeded, since its outcome is not
// looked at here.
void WorkAreaBulkCommands::emptyTrash()
{
    xaDebug() << "void WorkAreaBulkCommands::emptyTrash()";
    ProjectListModel *projects = _map->projectModel();
    if (!projects)
        return;
    // A big trash is purged on a worker's connection, the window showing
    // its progress meanwhile.
    projects->emptyTrash([this, projects](int tasks, const std::function<bool(QSqlDatabase)> &writes) {
        // With the limit at 2000, 1999 tasks are written here and 2000 go on to run(). The
        // callback captures this, and the forwarder's object is a temporary, so it must not be
        // kept beyond the call.
        if (tasks < WorkAreaBackgroundWrites::minimumTasks)
            return writes(projects->database());
        return WorkAreaBackgroundWrites(_map).run(projects->database(), AIActionMapWidget::tr("Emptying the Trash..."),
                                                  writes);
    });
    emit _map->itemCountInListChanged(QString(), SpecialList::Trash);
    // Fetched after the purge, because the list may be replaced while a worker writes.
    ActionModel *shown = _map->model();
    if (shown && showsTrashOrCompleted(shown->currentModelUID())) {
        shown->reloadItems();
        _map->reload(false);
    }
}

void WorkAreaBulkCommands::moveAllCompletedToTrash()
{
    xaDebug() << "void WorkAreaBulkCommands::moveAllCompletedToTrash()";
    ProjectListModel *projects = _map->projectModel();
    if (!projects)
        return;
    projects->moveAllCompletedToTrash();
    // Both lists are announced, as the tasks leave one and enter the other; the empty first
    // argument names no single task.
    emit _map->itemCountInListChanged(QString(), SpecialList::Trash);
    emit _map->itemCountInListChanged(QString(), SpecialList::Completed);
    ActionModel *shown = _map->model();
    if (shown && showsTrashOrCompleted(shown->currentModelUID())) {
        shown->reloadItems();
        _map->reload(false);
    }
}

void WorkAreaBulkCommands::moveAllOverdueToToday()
{
    xaDebug() << "void WorkAreaBulkCommands::moveAllOverdueToToday()";
    ProjectListModel *projects = _map->projectModel();
    if (!projects)
        return;
    projects->moveAllOverdueToToday();
    // Without a model this stays empty, which spares the comparison below a null check.
    const QString shown = _map->model() ? _map->model()->currentModelUID() : QString();
    if (shown == SpecialList::NextSteps || shown == SpecialList::Today)
        emit _map->itemListNeedsReload();
    else
        _map->projectSelectionChangedInLibrary(SpecialList::Today, false);
}

// Reached from a 50 ms single-shot timer started by each dbConnectionDidChange(), so two quick
// changes reload the models twice.
void WorkAreaBulkCommands::reloadLibraryModels()
{
    xaDebug() << "void WorkAreaBulkCommands::reloadLibraryModels()";
    // Looked up by name on each call, so no old handle is reused; true opens the connection if it
    // is closed.
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"), true);
    for (ProjectListModel *m : {_map->focusModel(), _map->projectModel(), _map->contextModel()}) {
        if (m)
            m->reloadItems(db);
    }
}

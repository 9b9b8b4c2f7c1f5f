// Who builds the work area's context menus. The menu builders belong to the
// task list, a wing above the work area; the task list installs itself here
// (AIActionMapWidget::setMenuBuilder), so the work area asks for a menu
// without knowing the builders' classes.
#pragma once

#include <QString>

class QItemSelectionModel;
class QMenu;
class QModelIndex;
class ProjectListModel;

class WorkAreaMenuBuilder
{
public:
    virtual ~WorkAreaMenuBuilder() = default;

    // The task menu for a row (possibly invalid: the empty work area) and
    // the selection of the panel on screen; null when there is none.
    virtual QMenu *buildTaskContextMenu(const QModelIndex &index, QItemSelectionModel *selection) = 0;
    // Points the library menu's commands at a tab's model (null: none) and
    // its selected entry.
    virtual void prepareLibraryContextMenu(ProjectListModel *model, const QString &currentUID) = 0;
    // The library menu for an entry, after prepareLibraryContextMenu.
    virtual QMenu *buildLibraryContextMenu(const QString &uid) = 0;
};

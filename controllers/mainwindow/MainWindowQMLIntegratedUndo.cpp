// The undo and redo commands of the window (the lists and the replay are
// MainWindowUndo's).
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/SpecialList.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowUndo.h"
#include "core/XADebug.h"

// Routes undo and redo either to the text under edit or to the window's undo lists, which _undo
// holds. With exactly one row selected and the map in editing, the command goes to the map's text;
// otherwise _undo replays an entry against the dock and the current model. New entries come in
// through gotNewUndoObject().
const QList<UndoRedoObject *> &MainWindowQMLIntegrated::undoList() const
{
    return _undo.undoList();
}

const QList<UndoRedoObject *> &MainWindowQMLIntegrated::redoList() const
{
    return _undo.redoList();
}

void MainWindowQMLIntegrated::gotNewUndoObject(UndoRedoObject *undo)
{
    _undo.add(undo);
}

void MainWindowQMLIntegrated::undo()
{
    xaDebug() << "void MainWindowQMLIntegrated::undo() with " << _undo.undoList().size() << " items on stack";
    AIActionMapWidget *map = actionMapWidget();
    if (_actionDockWidget && map && _actionDockWidget->selectedRows().size() == 1 && map->isEditing()) {
        map->undoText();
        return;
    }
    // The project selection is reloaded only if the replay returns true while the dashboard is
    // selected; updateMenuEdit() follows either way. The text branch above returns before both.
    if (_undo.undo(_actionDockWidget, currentModel()) && map
        && map->selectedLibraryUID() == SpecialList::ProjectDashboard)
        reloadCurrentProjectSelection();
    updateMenuEdit();
}

void MainWindowQMLIntegrated::redo()
{
    xaDebug() << "void MainWindowQMLIntegrated::redo()";
    AIActionMapWidget *map = actionMapWidget();
    if (_actionDockWidget && map && _actionDockWidget->selectedRows().size() == 1 && map->isEditing()) {
        map->redoText();
        return;
    }
    if (_undo.redo(_actionDockWidget, currentModel()) && map
        && map->selectedLibraryUID() == SpecialList::ProjectDashboard)
        reloadCurrentProjectSelection();
    updateMenuEdit();
}

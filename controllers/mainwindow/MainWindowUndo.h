#pragma once
// The undo and redo lists of the main window: records of undoable task
// changes, replayed backwards (undo) or forwards (redo) through the task
// list controller and its model.
#include <QList>
#include <QObject>
#include <functional>

class AIActionDockWidget;
class ActionModel;
class UndoRedoObject;

class MainWindowUndo : public QObject
{
    Q_OBJECT
public:
    // editMenuStale runs when the Edit menu's undo and redo entries need
    // their states again. A command on many tasks adds one record per task
    // in a row: it runs with the first and once more after the last, not
    // once per task.
    explicit MainWindowUndo(std::function<void()> editMenuStale);

    const QList<UndoRedoObject *> &undoList() const { return _undoList; }
    const QList<UndoRedoObject *> &redoList() const { return _redoList; }

    // Takes a new record; the redo list stays as it is.
    void add(UndoRedoObject *record);
    // Replays the last undo record backwards and moves it to the redo list
    // (redo: the last redo record forwards, back to the undo list); false
    // when its list is empty.
    bool undo(AIActionDockWidget *dock, ActionModel *model);
    bool redo(AIActionDockWidget *dock, ActionModel *model);
    // Drops both lists: their records name uids of a file no longer shown.
    void clear();

private:
    static void replay(UndoRedoObject *record, bool forwards, AIActionDockWidget *dock, ActionModel *model);

    QList<UndoRedoObject *> _undoList;
    QList<UndoRedoObject *> _redoList;
    std::function<void()> _editMenuStale;
    bool _refreshQueued = false;
};

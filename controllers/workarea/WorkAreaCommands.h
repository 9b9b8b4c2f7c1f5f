// The work area's task commands: completing and reopening, trashing and
// restoring the tasks shown. It asks the user what a command needs to know
// (open subtasks, a repeat template, several tasks), runs the command
// through TaskCommands, hands the result to the list's model and sends the
// undo records and the counts to recount. The work area owns one and
// forwards its command slots to it.
#pragma once

#include <QCoreApplication>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include "models/TaskCommands.h"

class AIActionMapWidget;
class ActionModel;

class WorkAreaCommands
{
    // The questions keep the work area's translations.
    Q_DECLARE_TR_FUNCTIONS(AIActionMapWidget)

public:
    explicit WorkAreaCommands(AIActionMapWidget *map);

    // A question with two buttons (an empty label hides its button): 1 for
    // ok, 0 for cancel. cancelIsDefault: Return presses cancel.
    int askUser(const QString &title, const QString &informative, const QString &cancel, const QString &ok,
                bool cancelIsDefault = false);
    // The question before a repeating task itself is completed, with every
    // occurrence to come; true when the user chose Complete. Return keeps
    // the task (Cancel is the default).
    bool confirmRepeatTemplateCompletion();
    // The command options with the work area's write guard.
    TaskCommands::Options taskCommandOptions();
    // The rows, undo records and (announceLists) library counts after a
    // command.
    void showCommandResult(ActionModel *m, const TaskCommandResult &result, bool announceLists = false);
    // A command's values in the rows of m, of index's model and, on the
    // board, of the tasks' cards.
    void applyToShownRows(ActionModel *m, const TaskCommandResult &result, const QModelIndex &index = QModelIndex());
    // After a command changed tasks shown in the dashboard's or the matrix's
    // panels: the panels are built again 50 ms later, once for the commands
    // of that moment (a panel's rows are made once per build, and a task
    // completed, flagged or moved in one panel may leave it and belong to
    // other panels).
    void reloadPanelsSoon();
    // Completes the task with its whole open subtree, after the user agreed
    // (no undo record: the question says it cannot be undone).
    void completeWithOpenSubtree(ActionModel *m, const QString &uid);
    // One field of a loaded row (no undo record); false: nothing stored.
    bool writeFieldOfRow(ActionModel *m, const QModelIndex &index, const QString &field, const QVariant &value);

    // --- Completion ----------------------------------------------------------------
    void toggleCompletedForIndex(const QModelIndex &index);
    // occurrence: the repeat_dt of a generated row of a repeating task,
    // which the task's uid alone does not tell from its other occurrences.
    void toggleCompletedForUID(QString uid, const QString &occurrence = QString());
    void completeItemAtIndex(const QModelIndex &index, bool autoCompleteSubs);
    QStringList completeRowAtIndex(const QModelIndex &index, bool autoCompleteSubs);
    void uncompleteItemAtIndex(const QModelIndex &index);
    void completeItem(const QString &itemUID, bool autoCompleteSubs);
    void uncompleteItem(const QString &itemUID);
    void completeStateChangedForTasks(QStringList taskUIDs);
    void reloadContextCountForContextUIDList(const QStringList &uids);

    // --- Trash -----------------------------------------------------------------------
    void delSelectedItem();
    void deleteSelection();
    void deleteItem(const QString &uid);
    void deleteItemNow(const QString &uid);
    void deleteItemAtIndex(const QModelIndex &index);
    QStringList deleteRowAtIndex(const QModelIndex &index);
    void undeleteItem(const QString &uid);
    void undeleteItemNow(const QString &uid);

private:
    AIActionMapWidget *const _map;
    bool _panelsReloadPending = false;
};

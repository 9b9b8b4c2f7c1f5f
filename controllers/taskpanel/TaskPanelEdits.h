// The task panel's writes to its task: filling the panel with the current
// task, the one-field writes of its pickers (dates, repeat rule, duration,
// progress, kind, priority, protection level, title), progress reports, and
// the commands on one task (adding and completing subtasks, the important
// and urgent flag bits, removing a context link). Every write asks the
// work area's write guard first and goes through TaskCommands or the task
// model; an unchanged value writes nothing. The work area keeps its members
// of these names as forwarders (controllers/taskpanel/TaskPanelEditsForwarders.cpp).
#pragma once

#include <QDate>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QVariant>

class AIActionMapWidget;
class ActionModel;

class TaskPanelEdits : public QObject
{
    Q_OBJECT

public:
    explicit TaskPanelEdits(AIActionMapWidget *workArea);

    // --- The panel's task ---------------------------------------------------------------
    // Shows the selected task (the current panel's on boards; nothing while
    // several rows are selected in a list).
    void loadInspectorValues();
    void editTitle();

    // --- One field of the current task ----------------------------------------------------
    // A date field ("review_dt", "start_dt", "end_dt") as stored text ("" clears); of
    // the list's project with updateProject.
    void dateChanged(const QString &field, const QString &sqldts, bool updateProject);
    void repeatStringChanged(const QString &repeatString);
    void selectionSetFieldToValue(const QString &field, const QVariant &value);
    // One field of the task uid (not only the current one).
    void setFieldOfTask(const QString &uid, const QString &field, const QVariant &value);
    void selectedItemDurationChanged(int minutes);
    void selectedItemProgressChanged(int progress);
    void selectedItemAIDChanged(int aid);
    void selectedItemPriorityChanged(int priority);
    void selectedItemProtectionLevelChanged(int level);
    // An emptied title leaves the old one.
    void selectedItemTitleChanged(const QString &title);
    // A progress report by the user of the private cloud.
    void addProgress(const QString &uid, int percent, const QString &results);

    // --- Values the panel's controls build ---------------------------------------------------
    // A local "yyyy-MM-dd HH:mm" or "yyyy-MM-dd" text (empty clears) written
    // to the current task; false for a text that is no date.
    bool setDateTextForCurrentTask(const QString &field, const QString &text);
    // A repeat rule of kind "d", "w", "m" or "y" every interval, on the
    // weekday or day of anchor; "" for no rule.
    static QString repeatStringForKind(const QString &kind, int interval, QDate anchor);
    static QString readableDuration(int minutes);

    // --- Commands on one task ------------------------------------------------------------------
    void addSubtaskForTask(QString projectUID, const QString &superUID, QString title);
    // A subtask's check box: completes the open subtask (its own subtasks
    // stay as they are) or reopens the completed one with its completed
    // supertasks; a repeat template is completed only after the question.
    void toggleSubtaskCompleted(const QString &uid);
    void setFlagForItem(const QModelIndex &index, int flag);
    void setImportantForItem(const QModelIndex &index, bool important);
    void setUrgentForItem(const QModelIndex &index, bool urgent);
    void removeContextForTypeFromItem(const QString &pillUID, const QString &pillType, const QString &itemUID);

private:
    // The model a one-field write goes to: the current panel's on the
    // project dashboard, else the work area's.
    ActionModel *inspectorTargetModel() const;
    // The model of a command's row: the selected panel's on the dashboard
    // and the matrix, else the work area's.
    ActionModel *rowModel() const;

    AIActionMapWidget *_workArea;
};

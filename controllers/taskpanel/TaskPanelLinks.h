// The task panel's links to the work area's selection: whether the panel
// opens on a selection and closes when nothing is selected (two settings,
// read once per settings generation), the panel's remembered visibility,
// and the refreshes after a context picker changed the task's links.
#pragma once

#include <QObject>
#include <QString>

class AIActionMapWidget;

class TaskPanelLinks : public QObject
{
    Q_OBJECT

public:
    explicit TaskPanelLinks(AIActionMapWidget *workArea);

    static bool autoshowTaskInspector();
    static bool autohideTaskInspector();
    // After the selection changed to count rows: an open panel shows the
    // selected task; the settings may open it on a selection and close it
    // when nothing is selected.
    void applyInspectorForSelectionCount(int count);
    // The panel was shown or hidden: remembered for the next start.
    static void inspectorStatusChanged(bool display);
    // A context picker changed the current task's links to context uid.
    void contextAssignmentChanged(const QString &uid);

private:
    AIActionMapWidget *_workArea;
};

/*
 * Decides from the number of selected rows whether the task panel is hidden, refilled or opened,
 * and refreshes the task's node after its context links changed. The two settings behind the first
 * decision come from a static cache shared by the whole process, while the panel and its state are
 * reached through the work area.
 */
#include "controllers/taskpanel/TaskPanelLinks.h"

#include "controllers/workarea/AIActionMapWidget.h"

#include <QSettings>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"

namespace {
// The panel's two selection settings, read once per settings generation:
// every selection change asks them (a navigation's cleared selection too).
struct InspectorSelectionSettings {
    quint64 generation = 0;
    bool autoshow = false;
    bool autohide = false;
};

const InspectorSelectionSettings &inspectorSelectionSettings()
{
    static InspectorSelectionSettings cache;
    const quint64 generation = settingsCacheGeneration();
    // The cache starts at generation 0 with both flags off and is read again when the counter
    // differs from the stored one, so a changed setting takes effect here only once the counter
    // has moved.
    if (cache.generation != generation) {
        const XASharedSettings settings;
        cache.autoshow = settings->value(QStringLiteral("itemUIAutoshowInspector"), 0).toInt() != 0;
        cache.autohide = settings->value(QStringLiteral("itemUIAutohideInspector"), 0).toInt() != 0;
        cache.generation = generation;
    }
    return cache;
}
} // namespace

TaskPanelLinks::TaskPanelLinks(AIActionMapWidget *workArea)
    : QObject(workArea), _workArea(workArea)
{
}

bool TaskPanelLinks::autoshowTaskInspector()
{
    return inspectorSelectionSettings().autoshow;
}

bool TaskPanelLinks::autohideTaskInspector()
{
    return inspectorSelectionSettings().autohide;
}

void TaskPanelLinks::applyInspectorForSelectionCount(int count)
{
    AIActionMapWidget *w = _workArea;
    const bool visible = w->isTaskInspectorVisible();
    // A pending auto-show request lets an empty selection pass this exit. With count 0 and the
    // request set, an open panel is then neither hidden nor reloaded, and a closed one opens if
    // autoshow is on.
    if (count == 0 && !w->inspectorAutoShowRequest()) {
        if (visible && autohideTaskInspector())
            w->hideTaskInspector();
        return;
    }
    if (visible) {
        if (count > 0)
            w->loadInspectorValues();
    } else if (autoshowTaskInspector()) {
        w->showTaskInspector();
    }
}

void TaskPanelLinks::inspectorStatusChanged(bool display)
{
    QSettings().setValue(QStringLiteral("SideBarInspectorVisible"), display ? 1 : 0);
}

void TaskPanelLinks::contextAssignmentChanged(const QString &uid)
{
    xaDebug() << "TaskPanelLinks::contextAssignmentChanged" << uid;
    AIActionMapWidget *w = _workArea;
    ActionModel *target = w->modelForCurrentPanel();
    const QString taskUID = w->currentUID();
    if (target && !taskUID.isEmpty()) {
        const QModelIndex index = target->indexForUID(taskUID, QString());
        if (index.isValid())
            w->update(index);
    }
    // Sent even when the task has no row in the current model, since the context's count changes
    // regardless; uid is the context, not the task.
    emit w->itemCountForContextUIDChanged(uid);
}

// The work area's drags and the moves of tasks: what a drag of the selected
// rows carries (made once per selection), the auto-scroll while a row, a
// card or a lane is dragged near an edge of the visible work area, tasks
// dropped on the work area or a library entry, nodes moved by hand in the
// mind map and work breakdown views, and a task moved to another project.
// The work area owns one and forwards its drag and move functions to it.
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantMap>

class AIActionMapWidget;

class WorkAreaDragDrop
{
public:
    explicit WorkAreaDragDrop(AIActionMapWidget *map);

    // The multi-selection drag: its actions, data and keys, prepared when
    // first asked for and dropped when the selection changes.
    QStringList getUIDListForSelection() const;
    void prepareMultiSelectionDrag();
    void clearMultiSelectionDrag();
    uint multiSelectionDragSupportedActions();
    uint multiSelectionDragPreferredAction();
    QVariantMap multiSelectionDragData();
    QStringList multiSelectionDragKeys();

    // One auto-scroll step while a drag nears an edge (every 50 ms); on the
    // board the lane under a card scrolls its cards too.
    void dragScrollTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode, bool adjustX, bool adjustY,
                           bool useRelativePositionInMap);
    void dragScrollKanbanSwimLaneTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode, bool adjustX,
                                         bool adjustY, bool useRelativePositionInMap);
    // The list views: the pointer's distance to the edge sets the step.
    void dragScrollTreeTrigger(int pointerX, int pointerY);

    // Tasks dropped on the work area (x, y in the scene) or on a library
    // entry (projectUID and its modelType: 0 the Inbox, 1 a project, 2 a
    // context). One task lands by the drop segment of the row under it;
    // several go to the task list as a pending drop, or to the top level of
    // the library's project.
    void dropItemOnMap(int x, int y, const QString &itemUID, const QString &projectUID, int modelType);
    void dropMultiSelectionUIDsOnMap(int x, int y, const QString &count, const QStringList &uids,
                                     const QString &projectUID, int modelType);
    // Whether tasks may be moved into the project: the Inbox, or a live
    // project the user may write to.
    bool projectTakesTasks(const QString &project) const;
    // A node moved by hand in the mind map and work breakdown views becomes
    // a subtask of the node it is dropped on.
    void initMapDragSource(QQuickItem *dragNode);
    void updateMapDropTargetMarker(int x, int y, QQuickItem *dragNode);
    void dropNodeAt(QQuickItem *node, int x, int y, bool adjustNodeDelta);
    void dropNodeOnNode(QQuickItem *node, const QString &droponuid, const QString &droponprojectuid);
    // A rebuild of the work area asked for while a drag runs waits for its
    // end (true: it waits).
    bool deferRebuildDuringDrag();

    // A task and its whole subtree to the top level of a project, 50 ms
    // later; moveItemToProjectNow does it at once (false, nothing written,
    // for a refused move).
    void moveAIItemToAIProject(const QString &rowuid, const QString &projectuid, const QString &oldprojectuid,
                               bool disableReload);
    bool moveItemToProjectNow(const QString &rowuid, const QString &projectuid, const QString &oldprojectuid,
                              bool disableReload);

private:
    struct ScrollStep;
    // One scroll step of the work area; false when nothing could be read.
    bool scrollStep(QQuickItem *scrollView, QQuickItem *node, int x, int y, QQuickItem *adjustDragNode,
                    bool adjustX, bool adjustY, bool relative, ScrollStep *out) const;
    // Whether a rebuild waited for the drag that ended (asked once).
    bool takeRebuildWaitingForDrag()
    {
        if (!_rebuildWaitsForDrag)
            return false;
        _rebuildWaitsForDrag = false;
        return true;
    }

    AIActionMapWidget *const _map;
    uint _supportedActions = 0;
    uint _preferredAction = 0;
    QVariantMap _data;
    QStringList _keys;
    // The node moved in the mind map and work breakdown views.
    QPointer<QQuickItem> _mapDragNode;
    bool _rebuildWaitsForDrag = false;
};

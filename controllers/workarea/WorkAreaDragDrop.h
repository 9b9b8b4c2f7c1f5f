// The work area's drags: what a drag of the selected rows carries (made
// once per selection) and the auto-scroll while a row, a card or a lane is
// dragged near an edge of the visible work area. The work area owns one and
// forwards its drag functions to it.
#pragma once

#include <QStringList>
#include <QVariantMap>

class AIActionMapWidget;
class QQuickItem;

class WorkAreaDragDrop
{
public:
    explicit WorkAreaDragDrop(AIActionMapWidget *map);

    // The multi-selection drag: its actions, data and keys, prepared when
    // first asked for and dropped when the selection changes.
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

private:
    struct ScrollStep;
    // One scroll step of the work area; false when nothing could be read.
    bool scrollStep(QQuickItem *scrollView, QQuickItem *node, int x, int y, QQuickItem *adjustDragNode,
                    bool adjustX, bool adjustY, bool relative, ScrollStep *out) const;

    AIActionMapWidget *const _map;
    uint _supportedActions = 0;
    uint _preferredAction = 0;
    QVariantMap _data;
    QStringList _keys;
};

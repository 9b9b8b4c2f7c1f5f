// Drag auto-scroll: the work area's drag functions, carried out by its
// WorkAreaDragDrop (controllers/workarea/).
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaDragDrop.h"

// Passes auto-scroll requests on to the WorkAreaDragDrop object behind _dragDrop with their
// arguments unchanged; no scroll state is kept here, and _dragDrop must exist before the first
// call.
void AIActionMapWidget::dragScrollTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode, bool adjustX,
                                          bool adjustY, bool useRelativePositionInMap)
{
    _dragDrop->dragScrollTrigger(node, x, y, adjustDragNode, adjustX, adjustY, useRelativePositionInMap);
}

void AIActionMapWidget::dragScrollKanbanSwimLaneTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode,
                                                        bool adjustX, bool adjustY, bool useRelativePositionInMap)
{
    _dragDrop->dragScrollKanbanSwimLaneTrigger(node, x, y, adjustDragNode, adjustX, adjustY,
                                               useRelativePositionInMap);
}

// Unlike the two node variants, this one needs just the pointer position, without node or
// adjustment flags.
void AIActionMapWidget::dragScrollTreeTrigger(int pointerX, int pointerY)
{
    _dragDrop->dragScrollTreeTrigger(pointerX, pointerY);
}

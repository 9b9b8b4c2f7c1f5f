// The work area's kanban board functions under their own names: the build,
// the card stacking, the drag layout and snapping, the cards made near the
// view and the drops, each forwarding to the board's classes.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/boards/BoardController.h"
#include "controllers/boards/BoardFrame.h"
#include "controllers/boards/KanbanBoardBuild.h"
#include "controllers/boards/KanbanCards.h"
#include "controllers/boards/KanbanController.h"
#include "controllers/boards/KanbanDrops.h"

namespace {
// Looks the build up anew on each call, from the board controller through the kanban controller,
// so no pointer is kept here that could go stale. None of the steps is tested for null: the
// boards, the kanban controller and its build must exist before a forwarder uses this.
KanbanBoardBuild *buildOf(const AIActionMapWidget *map)
{
    return map->boards()->kanban()->build();
}

// Takes the work area as const yet returns a part that can be changed, which lets const forwarders
// such as kanbanLaneRowUIDs() and plain ones such as clearKanbanLaneRows() share one lookup.
KanbanCards *cardsOf(const AIActionMapWidget *map)
{
    return map->boards()->kanban()->cards();
}

KanbanDrops *dropsOf(const AIActionMapWidget *map)
{
    return map->boards()->kanban()->drops();
}
} // namespace

// --- The build, stacking, drag layout and snapping ----------------------------------

void AIActionMapWidget::reloadKanbanBoard(bool restore)
{
    buildOf(this)->reload(restore);
}

// The caller names the lane here, while layoutKanbanSwimLaneForNode() passes no lane and leaves
// that to the build. dragX and dragY go on even when inDragOperation is false.
void AIActionMapWidget::layoutKanbanSwimLaneForNodeInContainer(QQuickItem *container, QQuickItem *itemView,
                                                               bool inDragOperation, int dragX, int dragY)
{
    buildOf(this)->layoutLane(container, itemView, inDragOperation, dragX, dragY);
}

// Lane first, then card: both are plain strings, so the compiler does not catch a swap.
QQuickItem *AIActionMapWidget::nodeInSwimLaneForUID(QString swimLaneUID, QString nodeUID) const
{
    return buildOf(this)->cardInLane(swimLaneUID, nodeUID);
}

int AIActionMapWidget::_scopeBarBottom() const
{
    return buildOf(this)->scopeBarBottom();
}

void AIActionMapWidget::layoutKanbanSwimLaneForNode(QQuickItem *itemView, bool inDragOperation, int dragX,
                                                    int dragY)
{
    buildOf(this)->layoutForCardDrag(itemView, inDragOperation, dragX, dragY);
}

void AIActionMapWidget::layoutKanbanSwimLaneForSwimLane(QQuickItem *swimLaneView, bool inDragOperation, int dragX,
                                                        int dragY)
{
    // Only the horizontal position counts for a lane drag. dragY stays in the signature for the
    // callers, and the macro keeps the compiler from warning about it.
    Q_UNUSED(dragY)
    buildOf(this)->layoutForLaneDrag(swimLaneView, inDragOperation, dragX);
}

int AIActionMapWidget::kanbanSwimLaneSnapXForSwipeX(int swipeX, int direction, int adjustToViewportWidth)
{
    return buildOf(this)->snapXForSwipeX(swipeX, direction, adjustToViewportWidth);
}

void AIActionMapWidget::dragStartForKanbanSwimLane(QString uid)
{
    buildOf(this)->dragStartForLane(uid);
}

// Takes no uid, unlike dragStartForKanbanSwimLane(), so the call itself does not tell which lane
// was dragged.
void AIActionMapWidget::dragStopForKanbanSwimLane()
{
    buildOf(this)->dragStopForLane();
}

void AIActionMapWidget::dragStartForKanbanNode(QString uid)
{
    buildOf(this)->dragStartForCard(uid);
}

void AIActionMapWidget::dragStopForKanbanNode()
{
    buildOf(this)->dragStopForCard();
}

// Hands out the build's own list by reference, so what a caller adds or removes changes it for the
// build too, even through this const method. A QPointer entry turns null once its item is
// destroyed; test each one before use.
QList<QPointer<QQuickItem>> &AIActionMapWidget::kanbanLaneFrames() const
{
    return buildOf(this)->laneFrames();
}

// --- Cards ------------------------------------------------------------------------------

void AIActionMapWidget::kanbanLaneViewChanged(QQuickItem *content)
{
    cardsOf(this)->laneViewChanged(content);
}

QStringList AIActionMapWidget::kanbanLaneRowUIDs(const QString &swimLaneUID) const
{
    return cardsOf(this)->laneRowUIDs(swimLaneUID);
}

int AIActionMapWidget::kanbanMadeCardCount() const
{
    return cardsOf(this)->madeCardCount();
}

QQuickItem *AIActionMapWidget::kanbanCardFor(const QString &laneUID, const QString &uid)
{
    return cardsOf(this)->cardFor(laneUID, uid);
}

QQuickItem *AIActionMapWidget::kanbanCardForRow(const QModelIndex &index, const QString &uid)
{
    return cardsOf(this)->cardForRow(index, uid);
}

bool AIActionMapWidget::scrollKanbanCardIntoLaneView(QQuickItem *card)
{
    return cardsOf(this)->scrollIntoLaneView(card);
}

void AIActionMapWidget::makeKanbanCardsInView()
{
    cardsOf(this)->makeInView();
}

void AIActionMapWidget::scheduleKanbanFill()
{
    cardsOf(this)->scheduleFill();
}

void AIActionMapWidget::clearKanbanLaneRows()
{
    cardsOf(this)->clear();
}

// The rows come back through a pointer to const: callers can read them but not change them, and no
// vector is copied here.
const QVector<SubtasksModel::Row> *AIActionMapWidget::kanbanBatchedSubtasks(const QString &uid) const
{
    return cardsOf(this)->batchedSubtasks(uid);
}

bool AIActionMapWidget::kanbanCardWithoutThumbnail(const QString &uid) const
{
    return cardsOf(this)->knownWithoutThumbnail(uid);
}

// --- Drops --------------------------------------------------------------------------------

QPoint AIActionMapWidget::kanbanDragPosition(QQuickItem *item, qreal x, qreal y) const
{
    // Fractional item coordinates go in and a QPoint of whole numbers comes out, which fits the
    // int dragX and dragY of the layout and drop calls.
    return dropsOf(this)->dragPosition(item, x, y);
}

void AIActionMapWidget::dropSwimLaneOnKanban(int dragX, int dragY, QQuickItem *dropSource, QString swimLaneUID)
{
    // A lane's slot follows from x alone, so the height of the drop has no effect.
    Q_UNUSED(dragY)
    dropsOf(this)->dropSwimLaneOnKanban(dragX, dropSource, swimLaneUID);
}

void AIActionMapWidget::dropItemOnKanban(int x, int y, QQuickItem *dropSource, QString itemUID, QString projectUID)
{
    // The card is known by its drag marker.
    Q_UNUSED(itemUID)
    Q_UNUSED(projectUID)
    dropsOf(this)->dropItemOnKanban(x, y, dropSource);
}

void AIActionMapWidget::dropItemOnKanbanSaveSwimLaneSortOrder(QQuickItem *container, QQuickItem *itemView, int dragX,
                                                              int dragY)
{
    dropsOf(this)->saveLaneOrderForDrop(container, itemView, dragX, dragY);
}

/*
 * Turns the end of a drag on the kanban board into a stored order, for whole lanes and for single
 * cards. Pointer positions are converted to board coordinates, the new order is worked out from
 * the lane's rows and their heights, and the result is written through the model or through
 * TaskCommands. Lane drops and card drops then schedule a reload, so the board shows what is
 * stored, whether the drop was accepted or not. Checks for write access come before the writes,
 * and the lane orders written here are wrapped in a transaction that is rolled back on failure.
 */
#include "controllers/boards/KanbanDrops.h"
#include "controllers/boards/BoardFrame.h"
#include "controllers/boards/BoardController.h"
#include "controllers/boards/KanbanBoardBuild.h"
#include "controllers/boards/KanbanCards.h"
#include "controllers/boards/KanbanController.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "core/SpecialList.h"

#include <QQuickItem>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"
#include "store/XADBTransaction.h"
#include "ui/XATaskNode.h"

namespace {
const QString kBacklog = SpecialList::SwimLaneBacklog;
const QString kAddList = SpecialList::AddList;

// The item a drag marker belongs to: its QObject parent, else its parent item.
QQuickItem *ownerOf(QObject *object)
{
    if (!object)
        return nullptr;
    // The QObject parent is asked first, as a marker can be shown under another parent item during
    // the drag.
    if (auto *item = qobject_cast<QQuickItem *>(object->parent()))
        return item;
    auto *quick = qobject_cast<QQuickItem *>(object);
    return quick ? quick->parentItem() : nullptr;
}

QString cardUID(const QQuickItem *card)
{
    return card ? XATaskNode::on(card).uid() : QString();
}

QSqlDatabase master()
{
    return QSqlDatabase::database(QStringLiteral("MASTER"), false);
}
} // namespace

KanbanDrops::KanbanDrops(AIActionMapWidget *workArea, KanbanController *kanban)
    : QObject(kanban), w(workArea), _kanban(kanban)
{
}

// Gives the form of coordinates the drop methods expect: relative to the scroll view, with insets
// and top bar added, which they subtract again. A point mapped to 100, 200 with a left inset of
// 20, no top inset and a bar of 50 becomes 120, 250. Without an item, x and y are taken as view
// coordinates.
QPoint KanbanDrops::dragPosition(QQuickItem *item, qreal x, qreal y) const
{
    QQuickItem *view = w->scrollViewItem();
    QPointF p(x, y);
    if (item && view)
        p = item->mapToItem(view, p);
    return QPoint(int(p.x()) + w->leftMapInset(), int(p.y()) + w->scene()->topBarBottom() + w->topMapInset());
}

QString KanbanDrops::boardProjectUID() const
{
    // The lanes are loaded by currentModelUID(), so their order is stored under the same uid; the
    // current project steps in only when that is empty.
    const QString uid = w->currentModelUID();
    return uid.isEmpty() ? w->currentProjectUID() : uid;
}

// --- Lanes ----------------------------------------------------------------------------

void KanbanDrops::dropSwimLaneOnKanban(int dragX, QQuickItem *dropSource, const QString &swimLaneUID)
{
    xaDebug() << "AIActionMapWidget::dropSwimLaneOnKanban" << dragX << swimLaneUID;
    // A board the user may only read keeps its order.
    if (!dropSource || swimLaneUID.isEmpty() || !_kanban->canModifyLanesOf(boardProjectUID(), swimLaneUID))
        return;
    QList<QPointer<QQuickItem>> &frames = _kanban->build()->laneFrames();
    QQuickItem *dragged = ownerOf(dropSource);
    // With fewer than two frames there is no backlog and add-list pair to place a lane between.
    if (!dragged || frames.size() < 2)
        return;
    // The backlog stays first and the "Add List" column last.
    if (swimLaneUID == kBacklog || swimLaneUID == kAddList)
        return;
    // From the view to the board: the scrolled distance is added and the inset removed, so the
    // value compares with the x of the frames.
    const int dropX = dragX + _kanban->boards()->scrollValue("mapX").toInt() - w->leftMapInset();
    const int step = w->look()->geometry().kanbanSwimLaneWidth + w->look()->geometry().kanbanSwimLaneSpacing;

    QStringList order{kBacklog};
    QQuickItem *first = frames.first();
    // The left edge of the first place after the backlog. Each place is one step wide, and slotX
    // moves on as places are given away.
    int slotX = (first ? int(first->x()) : 0) + step;
    bool appended = false;
    if (dropX <= slotX) {
        order << swimLaneUID;
        appended = true;
        slotX += step;
    }
    // Leaves out the first and the last frame, the two fixed columns. With the backlog at 10, a
    // step of 310 and lanes A, B, C, dropping C at 700 puts A at 320, gives C the place at 630 and
    // moves B to 940, so the order is A, C, B.
    for (int i = 1; i <= frames.size() - 2; ++i) {
        if (!appended && dropX > slotX && dropX <= slotX + step) {
            order << swimLaneUID;
            appended = true;
            slotX += step;
        }
        QQuickItem *frame = frames.at(i);
        const QString uid = KanbanController::laneUID(frame);
        // The dragged lane takes up no place at its old position and is not listed a second time.
        if (!frame || frame == dragged || uid == swimLaneUID)
            continue;
        frame->setX(slotX);
        order << uid;
        slotX += step;
    }
    // Dropped right of the last slot: it becomes the last lane.
    if (!appended)
        order << swimLaneUID;

    const QString project = boardProjectUID();
    XADBTransaction transaction(master());
    bool ok = w->model()->removeManualSortingForSwimLanesInProject(project);
    int n = 0;
    for (const QString &uid : qAsConst(order)) {
        if (!ok)
            break;
        // The backlog has no stored place. As n grows only for saved lanes, the numbers run from 0
        // without gaps.
        if (uid == kBacklog || uid.isEmpty())
            continue;
        ok = w->model()->saveSwimLaneSortOrderInProject(uid, QString(), project, n++);
    }
    if (ok)
        transaction.commit();
    else
        transaction.rollback();
    // Also runs after a rollback: the frames were already moved above, and the reload puts them
    // back in the stored order.
    QTimer::singleShot(1, w, [this]() { _kanban->build()->reload(true); });
}

// --- Cards ----------------------------------------------------------------------------

QStringList KanbanDrops::laneOrderForDrop(QQuickItem *container, QQuickItem *itemView, int dragX, int dragY,
                                          bool *placed) const
{
    // Set before the early returns, so the caller can read it on every path.
    if (placed)
        *placed = false;
    QStringList order;
    if (!container)
        return order;
    const KanbanCards::Lane *lane = _kanban->cards()->laneOf(container);
    // The row list knows its frame; if it has none, the frame is found from the container.
    const BoardFrame *frame = lane && lane->frame ? lane->frame.data() : BoardFrame::holding(container);
    if (!frame)
        return order;
    const double p = pixelScaleFactor();
    const int LX = frame->laneX();
    const int LY = frame->laneY();
    const int CY = frame->contentY();
    const int LW = int(container->width());
    bool inLane = false;
    int dropY = 0;
    int draggedHeight = 0;
    QString draggedUID;
    if (itemView) {
        const int x = dragX - w->leftMapInset();
        // Both edges are excluded. A pointer outside the lane gives an order without the dragged
        // card, which is what the source lane needs when its card leaves.
        inLane = LX < x && x < LX + LW;
        // Converts the pointer to the lane's scrolled content. With a scale of 1, dragY 400,
        // contentY 100, a lane top of 12, a bar of 50 and no inset, the result is 400 + 100 - 12 -
        // 50 - 48 = 390.
        dropY = int(dragY + CY - LY - w->scene()->topBarBottom() - w->topMapInset() - 48 * p);
        draggedHeight = int(itemView->height());
        draggedUID = cardUID(itemView);
    }
    // The same rule as the gap the lane opens during the drag: the card goes
    // before the first card whose top lies below a line 4 units above the
    // pointer; below the last card it goes last.
    bool done = false;
    auto place = [&]() {
        done = true;
        if (!draggedUID.isEmpty())
            order << draggedUID;
    };
    const int V = w->look()->geometry().kanbanCardSpacing;
    // The top of the next card. With a spacing of 10 and three cards 60 high, the tops are 10, 80
    // and 150. At scale 1, dropY 100 puts the line at 96, so the dragged card goes before the
    // third.
    double y = V;
    if (lane) {
        // Every card of the lane, made or not, in its order: a card not made
        // yet takes the place the stacking gave it.
        const int estimate = _kanban->cards()->estimatedCardHeight();
        for (const KanbanCards::Row &row : lane->rows) {
            QQuickItem *child = row.card;
            if (!child && row.measured)
                continue;   // taken off the board since it was made
            if (inLane && !done && y > dropY - 4 * p) {
                place();
                y += draggedHeight;
            }
            // The dragged card adds neither height nor uid at its old place, so the tops are those
            // of the lane without it.
            if (child && child == itemView)
                continue;
            y += (child ? child->height() : estimate) + V;
            const QString uid = child ? cardUID(child) : row.uid;
            // Compared by uid as well, so a second item or row for the same task cannot list it
            // twice.
            if (!uid.isEmpty() && uid != draggedUID)
                order << uid;
        }
    } else {
        for (QQuickItem *child : container->childItems()) {
            if (!XATaskNode::of(child))
                continue;
            if (inLane && !done && y > dropY - 4 * p) {
                place();
                y += draggedHeight;
            }
            if (child == itemView)
                continue;
            y += child->height() + V;
            const QString uid = cardUID(child);
            if (!uid.isEmpty() && uid != draggedUID)
                order << uid;
        }
    }
    // Also covers a lane without cards, where the order is just the dragged one.
    if (inLane && !done)
        place();
    // True only if the order really contains the dragged card: the pointer was in the lane and the
    // card has a uid.
    if (placed)
        *placed = done && !draggedUID.isEmpty();
    return order;
}

// Replaces the lane's order by deleting it and writing positions from 0. It stops at the first
// failure with the old order already deleted, so it must run inside a transaction that the caller
// rolls back, as place() does.
bool KanbanDrops::saveLaneOrder(const QString &laneUID, const QStringList &order)
{
    // The backlog's uid is the same in every project: only this board's
    // backlog order is replaced.
    if (!w->model()->removeManualSortingForSwimLane(laneUID, boardProjectUID()))
        return false;
    for (int i = 0; i < order.size(); ++i)
        if (!w->model()->saveManualSortOrderInSwimLane(laneUID, QString(), order.at(i), i))
            return false;
    return true;
}

void KanbanDrops::saveLaneOrderForDrop(QQuickItem *container, QQuickItem *itemView, int dragX, int dragY)
{
    if (!container || !w->model() || w->readOnlyMode())
        return;
    const BoardFrame *frame = BoardFrame::holding(container);
    const QString lane = frame ? frame->uid() : QString();
    if (lane.isEmpty() || lane == kAddList || !_kanban->canModifyLanesOf(boardProjectUID(), lane))
        return;
    const QString dragged = cardUID(itemView);
    if (!dragged.isEmpty() && !w->canModifyTask(dragged))
        return;
    bool placed = false;
    LanePlacement placement;
    placement.orders.append({lane, laneOrderForDrop(container, itemView, dragX, dragY, &placed)});
    placement.boardProject = boardProjectUID();
    // Without a place in the lane only the order is passed on, and the task is not assigned to the
    // lane.
    if (placed)
        placement.lane = lane;
    place(dragged, placement);
}

void KanbanDrops::place(const QString &uid, const LanePlacement &placement)
{
    if (uid.isEmpty()) {
        // No card was dragged: only the orders are written.
        XADBTransaction transaction(master());
        bool ok = true;
        // After the first failure no further order is written, and the ones before it are undone
        // by the rollback.
        for (const auto &order : placement.orders)
            ok = ok && saveLaneOrder(order.first, order.second);
        if (ok)
            transaction.commit();
        else
            transaction.rollback();
        return;
    }
    w->model()->applyCommandResult(TaskCommands(w->model()).placeInLane(uid, placement));
}

void KanbanDrops::dropItemOnKanban(int x, int y, QQuickItem *dropSource)
{
    xaDebug() << "AIActionMapWidget::dropItemOnKanban" << x << y;
    if (!dropSource || !w->model() || w->readOnlyMode())
        return;
    // The drag marker names its card (it is made, and owned, by a part of
    // the card when the drag begins).
    QQuickItem *card = dropSource->property("myItemView").value<QQuickItem *>();
    // A marker that names no card is traced to its owner instead.
    if (!card)
        card = ownerOf(dropSource);
    QQuickItem *source = card ? ownerOf(card) : nullptr;
    if (!card || !source)
        return;
    const QString uid = cardUID(card);
    // Only the scroll is added here. Inset and top bar stay in, because laneOrderForDrop()
    // subtracts them itself.
    const int dropX = _kanban->boards()->scrollValue("mapX").toInt() + x;
    const int dropY = _kanban->boards()->scrollValue("mapY").toInt() + y;

    // The lane under the pointer; none (between lanes, past the board, the
    // "Add List" column) leaves the card where it was.
    QQuickItem *frame =
        _kanban->kanbanSwimLaneAtPos(dropX - w->leftMapInset(), dropY - w->scene()->topBarBottom() - w->topMapInset());
    QQuickItem *target = BoardFrame::contentOf(frame);
    const QString targetLane = target ? KanbanController::laneUID(frame) : QString();
    const BoardFrame *sourceFrame = BoardFrame::holding(source);
    const QString sourceLane = sourceFrame ? sourceFrame->uid() : QString();
    // A card of a project the user may only read stays where it was.
    const bool writable = w->canModifyTask(uid) && _kanban->canModifyLanesOf(boardProjectUID(), targetLane);
    if (target && writable && !targetLane.isEmpty() && targetLane != kAddList && !uid.isEmpty()
        && !sourceLane.isEmpty()) {
        bool placed = false;
        LanePlacement placement;
        placement.boardProject = boardProjectUID();
        // A move between lanes changes two orders: taking b from a, b, c and dropping it below d
        // stores a, c for the source and d, b for the target. Within one lane a single order is
        // enough.
        if (target != source) {
            bool unused = false;
            placement.orders.append({sourceLane, laneOrderForDrop(source, card, dropX, dropY, &unused)});
        }
        placement.orders.append({targetLane, laneOrderForDrop(target, card, dropX, dropY, &placed)});
        if (placed)
            placement.lane = targetLane;
        place(uid, placement);
    } else {
        xaDebug() << "CARD DROPPED OUTSIDE THE LANES" << uid;
    }
    // Reached for refused drops too, so a card that was not accepted returns to its stored place.
    QTimer::singleShot(1, w, [this]() { _kanban->build()->reload(true); });
    w->deselectAll(QString());
}

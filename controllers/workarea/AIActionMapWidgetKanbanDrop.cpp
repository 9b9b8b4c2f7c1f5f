// Card and lane drops on the kanban board: the new lane order of the
// project, a card's new lane and the card order of the lanes a drop
// touches, worked out from the items on screen and stored through the task
// model (aikanbanstreamsorting, aiitems.kanban_uid); the board is rebuilt
// right after.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QTimer>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"

namespace {
const QString kBacklog = SpecialList::SwimLaneBacklog;
const QString kAddList = SpecialList::AddList;

// The item a drag marker belongs to: its QObject parent, else its parent item.
QQuickItem *ownerOf(QObject *object)
{
    if (!object)
        return nullptr;
    if (auto *item = qobject_cast<QQuickItem *>(object->parent()))
        return item;
    auto *quick = qobject_cast<QQuickItem *>(object);
    return quick ? quick->parentItem() : nullptr;
}

bool isCard(QQuickItem *child)
{
    return child && child->property("itemUID").isValid();
}
} // namespace

QPoint AIActionMapWidget::kanbanDragPosition(QQuickItem *item, qreal x, qreal y) const
{
    QQuickItem *view = _mapScrollView ? _mapScrollView.data() : findItem(QStringLiteral("mapScrollView"));
    QPointF p(x, y);
    if (item && view)
        p = item->mapToItem(view, p);
    return QPoint(int(p.x()) + leftMapInset(), int(p.y()) + _topBarBottom() + topMapInset());
}

QString AIActionMapWidget::kanbanBoardProjectUID() const
{
    const QString uid = currentModelUID();
    return uid.isEmpty() ? currentProjectUID() : uid;
}

// --- Lanes ----------------------------------------------------------------------------

void AIActionMapWidget::dropSwimLaneOnKanban(int dragX, int dragY, QQuickItem *dropSource, QString swimLaneUID)
{
    Q_UNUSED(dragY)
    xaDebug() << "AIActionMapWidget::dropSwimLaneOnKanban" << dragX << swimLaneUID;
    // A board the user may only read keeps its order.
    if (!dropSource || swimLaneUID.isEmpty() || !canModifyLanesOf(kanbanBoardProjectUID(), swimLaneUID))
        return;
    QQuickItem *dragged = ownerOf(dropSource);
    if (!dragged || _kanbanswimlanemap.size() < 2)
        return;
    // The backlog stays first and the "Add List" column last.
    if (swimLaneUID == kBacklog || swimLaneUID == kAddList)
        return;
    const int dropX = dragX + boardScrollValue("mapX").toInt() - leftMapInset();
    const int step = _kanbanSwimLaneWidth + _kanbanSwimLaneSpacing;

    QStringList order{kBacklog};
    QQuickItem *first = _kanbanswimlanemap.first();
    int slotX = (first ? int(first->x()) : 0) + step;
    bool appended = false;
    if (dropX <= slotX) {
        order << swimLaneUID;
        appended = true;
        slotX += step;
    }
    for (int i = 1; i <= _kanbanswimlanemap.size() - 2; ++i) {
        if (!appended && dropX > slotX && dropX <= slotX + step) {
            order << swimLaneUID;
            appended = true;
            slotX += step;
        }
        QQuickItem *frame = _kanbanswimlanemap.at(i);
        if (!frame || frame == dragged || frame->property("uid").toString() == swimLaneUID)
            continue;
        frame->setX(slotX);
        order << frame->property("uid").toString();
        slotX += step;
    }
    // Dropped right of the last slot: it becomes the last lane.
    if (!appended)
        order << swimLaneUID;

    const QString project = kanbanBoardProjectUID();
    XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER"), false));
    bool ok = _model->removeManualSortingForSwimLanesInProject(project);
    int n = 0;
    for (const QString &uid : qAsConst(order)) {
        if (!ok)
            break;
        if (uid == kBacklog || uid.isEmpty())
            continue;
        ok = _model->saveSwimLaneSortOrderInProject(uid, QString(), project, n++);
    }
    if (ok)
        transaction.commit();
    else
        transaction.rollback();
    QTimer::singleShot(1, this, [this]() { reloadKanbanBoard(true); });
}

// --- Cards ----------------------------------------------------------------------------

QStringList AIActionMapWidget::kanbanLaneOrderForDrop(QQuickItem *container, QQuickItem *itemView, int dragX,
                                                      int dragY, bool *placed) const
{
    if (placed)
        *placed = false;
    QStringList order;
    if (!container)
        return order;
    const double p = pixelScaleFactor();
    const int LX = container->property("kanbanSwimLaneX").toInt();
    const int LY = container->property("kanbanSwimLaneY").toInt();
    const int CY = container->property("kanbanSwimLaneContentY").toInt();
    const int LW = int(container->width());
    bool inLane = false;
    int dropY = 0;
    int draggedHeight = 0;
    QString draggedUID;
    if (itemView) {
        const int x = dragX - leftMapInset();
        inLane = LX < x && x < LX + LW;
        dropY = int(dragY + CY - LY - _topBarBottom() - topMapInset() - 48 * p);
        draggedHeight = int(itemView->height());
        draggedUID = itemView->property("itemUID").toString();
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
    double y = _kanbanCardSpacing;
    if (const KanbanLaneRows *lane = kanbanLaneOf(container)) {
        // Every card of the lane, made or not, in its order: a card not made
        // yet takes the place the stacking gave it.
        const int estimate = kanbanEstimatedCardHeight();
        for (const KanbanCardRow &row : lane->rows) {
            QQuickItem *child = row.card;
            if (!child && row.measured)
                continue;   // taken off the board since it was made
            if (inLane && !done && y > dropY - 4 * p) {
                place();
                y += draggedHeight;
            }
            if (child && child == itemView)
                continue;
            y += (child ? child->height() : estimate) + _kanbanCardSpacing;
            const QString uid = child ? child->property("itemUID").toString() : row.uid;
            if (!uid.isEmpty() && uid != draggedUID)
                order << uid;
        }
    } else {
        for (QQuickItem *child : container->childItems()) {
            if (!isCard(child))
                continue;
            if (inLane && !done && y > dropY - 4 * p) {
                place();
                y += draggedHeight;
            }
            if (child == itemView)
                continue;
            y += child->height() + _kanbanCardSpacing;
            const QString uid = child->property("itemUID").toString();
            if (!uid.isEmpty() && uid != draggedUID)
                order << uid;
        }
    }
    if (inLane && !done)
        place();
    if (placed)
        *placed = done && !draggedUID.isEmpty();
    return order;
}

bool AIActionMapWidget::saveKanbanLaneOrder(const QString &laneUID, const QStringList &order)
{
    // The backlog's uid is the same in every project: only this board's
    // backlog order is replaced.
    if (!_model->removeManualSortingForSwimLane(laneUID, kanbanBoardProjectUID()))
        return false;
    for (int i = 0; i < order.size(); ++i)
        if (!_model->saveManualSortOrderInSwimLane(laneUID, QString(), order.at(i), i))
            return false;
    return true;
}

void AIActionMapWidget::dropItemOnKanbanSaveSwimLaneSortOrder(QQuickItem *container, QQuickItem *itemView, int dragX,
                                                              int dragY)
{
    if (!container || !_model || _readOnlyMode)
        return;
    const QString lane = container->property("uid").toString();
    if (lane.isEmpty() || lane == kAddList || !canModifyLanesOf(kanbanBoardProjectUID(), lane))
        return;
    const QString dragged = itemView ? itemView->property("itemUID").toString() : QString();
    if (!dragged.isEmpty() && !canModifyTask(dragged))
        return;
    bool placed = false;
    const QStringList order = kanbanLaneOrderForDrop(container, itemView, dragX, dragY, &placed);
    XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER"), false));
    bool ok = true;
    if (placed) {
        const QString uid = itemView->property("itemUID").toString();
        if (_model->getSwimLaneUIDForTaskUID(uid) != lane)
            ok = _model->setSwimLaneForTaskUID(lane, uid);
    }
    ok = ok && saveKanbanLaneOrder(lane, order);
    if (ok)
        transaction.commit();
    else
        transaction.rollback();
}

void AIActionMapWidget::dropItemOnKanban(int x, int y, QQuickItem *dropSource, QString itemUID, QString projectUID)
{
    Q_UNUSED(itemUID)
    Q_UNUSED(projectUID)
    xaDebug() << "AIActionMapWidget::dropItemOnKanban" << x << y;
    if (!dropSource || !_model || _readOnlyMode)
        return;
    QQuickItem *card = ownerOf(dropSource);
    QQuickItem *source = card ? ownerOf(card) : nullptr;
    if (!card || !source)
        return;
    const QString cardUID = card->property("itemUID").toString();
    const int dropX = boardScrollValue("mapX").toInt() + x;
    const int dropY = boardScrollValue("mapY").toInt() + y;

    // The lane under the pointer; none (between lanes, past the board, the
    // "Add List" column) leaves the card where it was.
    QQuickItem *target = nullptr;
    if (QQuickItem *frame = kanbanSwimLaneAtPos(dropX - leftMapInset(), dropY - _topBarBottom() - topMapInset()))
        target = XAQMLHelper::findVisualItem(frame, QStringLiteral("swimLaneContent_"));
    const QString targetLane = target ? target->property("uid").toString() : QString();
    const QString sourceLane = source->property("uid").toString();
    // A card of a project the user may only read stays where it was.
    const bool writable = canModifyTask(cardUID) && canModifyLanesOf(kanbanBoardProjectUID(), targetLane);
    if (target && writable && !targetLane.isEmpty() && targetLane != kAddList && !cardUID.isEmpty()
        && !sourceLane.isEmpty()) {
        bool placed = false;
        const QStringList targetOrder = kanbanLaneOrderForDrop(target, card, dropX, dropY, &placed);
        XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER"), false));
        bool ok = true;
        if (target != source) {
            bool unused = false;
            ok = saveKanbanLaneOrder(sourceLane, kanbanLaneOrderForDrop(source, card, dropX, dropY, &unused));
        }
        if (ok && placed && _model->getSwimLaneUIDForTaskUID(cardUID) != targetLane)
            ok = _model->setSwimLaneForTaskUID(targetLane, cardUID);
        ok = ok && saveKanbanLaneOrder(targetLane, targetOrder);
        if (ok)
            transaction.commit();
        else
            transaction.rollback();
    } else {
        xaDebug() << "CARD DROPPED OUTSIDE THE LANES" << cardUID;
    }
    QTimer::singleShot(1, this, [this]() { reloadKanbanBoard(true); });
    deselectAll(QString());
}

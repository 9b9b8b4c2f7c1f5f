// Card and lane drops on the kanban board: the new lane order of the
// project, a card's new lane and the card order of the lanes a drop
// touches, worked out from the board's rows and the lanes' places and
// stored by TaskCommands::placeInLane (aiitems.kanban_uid,
// aikanbanstreamsorting) in one transaction; the board is rebuilt right
// after.
#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

class AIActionMapWidget;
class KanbanController;
class QQuickItem;
struct LanePlacement;

class KanbanDrops : public QObject
{
    Q_OBJECT

public:
    KanbanDrops(AIActionMapWidget *workArea, KanbanController *kanban);

    // A lane dropped on the board takes the slot under the pointer.
    void dropSwimLaneOnKanban(int dragX, QQuickItem *dropSource, const QString &swimLaneUID);
    // A card dropped on the board: its new lane and place, the lanes' card order.
    void dropItemOnKanban(int x, int y, QQuickItem *dropSource);
    // Stores the card order of one lane, with itemView placed at the drop
    // when the drop lies in that lane.
    void saveLaneOrderForDrop(QQuickItem *container, QQuickItem *itemView, int dragX, int dragY);
    // The position a card or lane drag reports: the point in the board's
    // viewport plus the bars and insets above and left of it.
    QPoint dragPosition(QQuickItem *item, qreal x, qreal y) const;
    // The project whose board is shown.
    QString boardProjectUID() const;

private:
    // The card order of a lane after a drop; *placed tells whether itemView
    // took a place in it.
    QStringList laneOrderForDrop(QQuickItem *container, QQuickItem *itemView, int dragX, int dragY,
                                 bool *placed) const;
    bool saveLaneOrder(const QString &laneUID, const QStringList &order);
    // Writes a dropped card's lane and the lanes' orders through the task
    // commands (only the orders when no card was dragged), and updates the
    // rows from what changed.
    void place(const QString &uid, const LanePlacement &placement);

    AIActionMapWidget *w;
    KanbanController *_kanban;
};

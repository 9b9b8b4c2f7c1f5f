// The kanban board of a project as a whole: building it (lane frames side
// by side, the backlog first, the project's lanes in their stored order,
// "Add List" last, each with a task model of its own whose top-level
// tasks are the lane's cards), the card stacking with the drop gap, the
// live layout while a card or a lane is dragged, and the snapping after a
// swipe. The lane frames report their place and scroll offset through
// their BoardFrame; the stacking reads them from there.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "models/ActionModel.h"

class AIActionMapWidget;
class KanbanController;
class QQuickItem;
class XADashboardTileReader;

class KanbanBoardBuild : public QObject
{
    Q_OBJECT

public:
    KanbanBoardBuild(AIActionMapWidget *workArea, KanbanController *kanban);

    // Builds the board; with restore, the scroll positions of the board
    // and of its lanes stay.
    void reload(bool restore);
    // Stacks the cards of one lane's card area, with the gap a dragged
    // card opens at the pointer (dragX, dragY: board positions).
    void layoutLane(QQuickItem *container, QQuickItem *itemView, bool inDragOperation, int dragX, int dragY);
    // A card being dragged, a lane being dragged (positions in the view).
    void layoutForCardDrag(QQuickItem *itemView, bool inDragOperation, int dragX, int dragY);
    void layoutForLaneDrag(QQuickItem *swimLaneView, bool inDragOperation, int dragX);
    // The x the board snaps to after a swipe.
    int snapXForSwipeX(int swipeX, int direction, int viewportWidth) const;
    // The card of a task in a lane (made now when missing).
    QQuickItem *cardInLane(const QString &swimLaneUID, const QString &nodeUID) const;
    int scopeBarBottom() const;

    // The drag state of a lane or a card being dragged.
    void dragStartForLane(const QString &uid);
    void dragStopForLane();
    void dragStartForCard(const QString &uid);
    void dragStopForCard();
    bool dragging() const { return !_dragLaneUID.isEmpty() || !_dragCardUID.isEmpty(); }

    // Starts reading the lanes' task models of the board about to be built
    // on a worker (a large library, the board asked for and its build
    // still to come): the build takes them (waiting for a reading under
    // way) when nothing changed since, else reads them itself.
    void prefetchLaneModels();
    // Whether that reading is under way.
    bool laneReadPending() const { return _laneReadTicket != 0; }
    // Tests: the lanes' models the builds took from the worker so far.
    int lanesTakenFromWorker() const { return _lanesTakenFromWorker; }

    // A lane's task model, owned by owner.
    ActionModel *makeLaneModel(const QString &projectUID, const QString &laneUID, const QString &search, int aidFilter,
                               int structure, QObject *owner) const;
    // A lane's task model for the board being built, owned by owner: the
    // one read with the board's other lanes, else read now.
    ActionModel *laneModel(const QString &laneUID, QObject *owner);
    // A lane's rows from model, stacked (its cards made near the view
    // unless the board's lanes are still being added).
    void rebuildLaneCards(QQuickItem *content, ActionModel *model);

    // The lane frames in board order (the backlog first, "Add List" last)
    // and the lane uids of the project as loaded.
    QList<QPointer<QQuickItem>> &laneFrames() { return _laneFrames; }
    const QList<QPointer<QQuickItem>> &laneFrames() const { return _laneFrames; }
    QStringList &laneUIDs() { return _laneUIDs; }
    // The names and colour ids of the lanes as loaded, by lane uid (kept
    // for the build that loaded them).
    QHash<QString, ActionModel::SwimLaneLook> &laneLooks() { return _laneLooks; }

private:
    // Reads the task models of the board's lanes one after the other, on
    // shared statements.
    void readLaneModels(const QStringList &lanes);
    ListQuery laneQuery(const QString &projectUID, const QString &laneUID, const QString &search, int aidFilter,
                        int structure) const;
    // What the lanes' models of the board depend on besides the file.
    QString laneReadKey(const QStringList &lanes) const;
    // The project whose board is shown (the model's, else the work area's).
    QString boardProjectUID() const;
    // A lane model takes the list's sync controller, and its row changes
    // refresh the cards.
    void joinSync(ActionModel *model) const;
    // Takes the worker's models for lanes when they fit; drops them anyway.
    bool takePrefetchedLaneModels(const QStringList &lanes);
    void dropPrefetchedLaneModels();

    AIActionMapWidget *w;
    KanbanController *_kanban;
    QList<QPointer<QQuickItem>> _laneFrames;
    QStringList _laneUIDs;
    QHash<QString, ActionModel::SwimLaneLook> _laneLooks;
    // The card area of the lane that holds the gap of a dragged card.
    QPointer<QQuickItem> _dragGapLane;
    bool _laneLayoutActive = false;
    QString _dragLaneUID;
    QString _dragCardUID;
    // Set while the lanes are added: their cards are made once all are there.
    bool _buildingLanes = false;
    // The lanes' task models read for the build, until their lanes take them.
    QHash<QString, QPointer<ActionModel>> _readLaneModels;
    // The lanes read on a worker for the next build: the ask's ticket (0:
    // none awaited), what they depend on, the file's state when asked, and
    // the models once they came (by lane uid).
    XADashboardTileReader *_laneReader = nullptr;
    quint64 _laneReadTicket = 0;
    QString _laneReadKey;
    QString _laneReadContent;
    QStringList _laneReadLanes;
    QHash<QString, QPointer<ActionModel>> _prefetchedLaneModels;
    int _lanesTakenFromWorker = 0;
};

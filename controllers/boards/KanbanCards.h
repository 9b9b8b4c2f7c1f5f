// The cards of the kanban board and the rows of the matrix's quadrants,
// made near the view only: every top-level row of a lane's (or quadrant's)
// model has a row (and a node slot of the work area) from the build on,
// with the place the stacking gives it; a card is made when its row comes
// near its lane's view while the lane is near the board's view, or when
// another part asks for it (selection, look-ups, keys, drops). The values
// the cards show beyond their rows are read in batches: the subtasks and
// thumbnails of all cards of the board in one read per build (on a thread
// of its own while the lanes are made), the other values and pills of the
// cards made together. A quadrant is a lane that always shows: its rows
// stack one under the other as the matrix's rows do, and the rows its
// scrolling brings near its view are made.
#pragma once

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include <atomic>

#include "models/SubtasksModel.h"

class ActionModel;
class AIActionMapWidget;
class BoardFrame;
class KanbanController;
class QAbstractItemModel;
class QQuickItem;
class QTimer;

class KanbanCards : public QObject
{
    Q_OBJECT

public:
    // One row of a lane: its card once made.
    struct Row {
        QString uid;
        QString projectUID;
        QPersistentModelIndex index;   // the row in the lane's model
        int y = 0;                     // where the last stacking put it
        int height = 0;                // the card's height once made (else estimated)
        bool measured = false;
        QPointer<QQuickItem> card;
    };
    // The rows of one lane, in the lane's order.
    struct Lane {
        QPointer<QQuickItem> content;   // the lane's card area
        QPointer<BoardFrame> frame;     // the lane's frame object
        QPointer<ActionModel> model;
        QVector<Row> rows;
        // A quadrant of the matrix: its panel item, the list and load flag
        // its rows carry, and the width the grid gives them (0: not yet).
        bool quadrant = false;
        QPointer<QQuickItem> panel;
        QString panelUID;
        int loadflag = 0;
        int rowWidth = 0;
    };

    KanbanCards(AIActionMapWidget *workArea, KanbanController *kanban);
    ~KanbanCards() override;

    // The lanes' rows.
    Lane *laneOf(const QQuickItem *content);
    const Lane *laneOf(const QQuickItem *content) const;
    Lane *laneForModel(const QAbstractItemModel *model);
    // Replaces the lane's rows by the model's top-level rows (cards of the
    // old rows go) and adds their slots.
    void setLaneRows(QQuickItem *content, ActionModel *model);
    // The same for a quadrant of the matrix (panel: its frame item), its
    // rows stacked at once; no row is made yet.
    void setQuadrantRows(QQuickItem *panel, QQuickItem *content, ActionModel *model, const QString &panelUID,
                         int loadflag);
    // The width the matrix's grid gives the quadrants' rows, made or not.
    void setQuadrantRowWidth(int width);
    void forgetLaneRows(QQuickItem *content);
    void clear();
    // The made cards outlive their lanes, so that the next board's rows
    // can show in them.
    void releaseForReuse();
    // The height a card not made yet takes in its lane.
    int estimatedCardHeight() const;

    // The batched values of the cards: the subtasks (by card uid; each
    // card read has an entry) and which cards have a thumbnail.
    void readExtras(const QStringList &uids);
    void startExtrasRead(const QString &projectUID);
    void finishExtrasRead(bool keep);
    // Takes the worker's rows when it is done, beside the rows read since
    // (those are kept); never waits for it. True when nothing is left
    // running.
    bool collectExtrasRead();
    // Tests: while set, the worker waits before it reads (the cards made
    // meanwhile read their own rows); how many reads were held so.
    static std::atomic<bool> holdExtrasReadForTests;
    static std::atomic<int> extrasReadsHeldForTests;
    // While cards are made: the subtasks read for uid (null when not read)
    // and whether uid is known to have no thumbnail.
    const QVector<SubtasksModel::Row> *batchedSubtasks(const QString &uid) const;
    bool knownWithoutThumbnail(const QString &uid) const;
    bool making() const { return _making; }

    // The card of a lane's row, made now when missing.
    QQuickItem *cardFor(const QString &laneUID, const QString &uid);
    // The card of the row of a lane's model, made now when missing.
    QQuickItem *cardForRow(const QModelIndex &index, const QString &uid);
    // The uids of a lane's cards in row order, made or not.
    QStringList laneRowUIDs(const QString &swimLaneUID) const;
    // Scrolls the lane or matrix quadrant that holds a made card or row so
    // that the whole of it shows; false when it is in neither.
    bool scrollIntoLaneView(QQuickItem *card);
    // Where each scrolled matrix quadrant of a list shows its rows: the
    // first row in its view and how far below the view's top that row
    // stands, by quadrant load flag. Given back after a rebuild of the
    // same list's matrix, each quadrant shows that row there again (or,
    // the row gone, scrolls as far as before).
    struct QuadrantAnchor {
        QString uid;
        int offset = 0;
        int top = 0;
    };
    QHash<int, QuadrantAnchor> quadrantAnchors(const QString &panelUID) const;
    void restoreQuadrantAnchors(const QHash<int, QuadrantAnchor> &anchors);
    int madeCardCount() const;
    // Makes the cards near the view: of one lane, or of every lane near the
    // board's view.
    void makeInView(Lane &lane);
    void makeInView();
    // The cards exactly in the view, no margin (a board build's first
    // frame; the rows and lanes around it are filled a moment later).
    void makeExactlyInView();
    // The rows in the view and those the fill would make around it, at
    // once (a matrix build: nothing is left for later).
    void makeAroundView();
    void scheduleFill();
    // The same once the window has drawn its next frame (a board build's
    // first frame is not held up by the cards around the view).
    void scheduleFillAfterFrame();
    // A lane's content scrolled or changed its size.
    void laneViewChanged(QQuickItem *content);
    // The uids of every row of the board.
    QStringList allRowUIDs() const;
    // Whether every board row in the view has its card (the lanes in the
    // board's view, within each lane's shown height): the frame drawn next
    // shows them all.
    bool cardsInViewMade() const;

private:
    int makeCards(Lane &lane, const QVector<int> &rows);
    QQuickItem *makeCard(Lane &lane, int row);
    // found: the lane has the row (its card may still fail to be made).
    QQuickItem *cardInLane(Lane &lane, const QString &uid, bool *found = nullptr);
    bool laneNearView(const QQuickItem *content) const;
    bool laneNearView(const QQuickItem *content, qreal margin) const;
    // The view shows lanes of rows (the board or the matrix).
    bool showsLanes() const;
    void addLane(Lane lane);
    // Stacks a lane's rows again: a board lane through the board's build,
    // a quadrant as the matrix's rows.
    void stack(QQuickItem *content);
    void stackQuadrant(Lane &lane);

    AIActionMapWidget *w;
    KanbanController *_kanban;
    QVector<Lane> _lanes;
    QHash<QString, QVector<SubtasksModel::Row>> _subtasks;
    QSet<QString> _thumbnailUIDs;
    bool _thumbnailsRead = false;
    bool _making = false;
    int _cardHeightSum = 0;
    int _cardHeightCount = 0;
    // The cards whose height changes restack their lane (cards outlive a
    // board: the next one reuses them).
    QSet<QObject *> _restackHooked;
    QTimer *_fillTimer = nullptr;
    QMetaObject::Connection _fillAfterFrame;
    bool _fillAhead = false;
    bool _exactView = false;
    struct ExtrasRead;
    QSharedPointer<ExtrasRead> _extrasRead;
};

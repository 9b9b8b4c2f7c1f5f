#include "controllers/boards/KanbanBoardBuild.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/boards/BoardController.h"
#include "controllers/boards/BoardFrame.h"
#include "controllers/boards/KanbanCards.h"
#include "controllers/boards/KanbanController.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaEditing.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaSelection.h"
#include "core/SpecialList.h"

#include <QCoreApplication>
#include <QHash>
#include <QItemSelectionModel>
#include <QQuickItem>
#include <QTimer>

#include "core/AppGlobals.h"
#include "models/ActionModel.h"
#include "models/XADashboardTileReader.h"
#include "store/XADBRowReader.h"
#include "ui/XATaskNode.h"

namespace {
const QString kAddList = SpecialList::AddList;
// How long a build waits for its lanes read on a worker before it reads
// them itself.
const int kLaneReadWaitMs = 10000;
} // namespace

KanbanBoardBuild::KanbanBoardBuild(AIActionMapWidget *workArea, KanbanController *kanban)
    : QObject(kanban), w(workArea), _kanban(kanban)
{
    // The board is asked for a moment before it is built: its lanes are
    // read on a worker meanwhile.
    connect(w, &AIActionMapWidget::actionListDisplayTypeChanged, this, [this]() {
        if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
            prefetchLaneModels();
    });
    // Another view built instead: what was read for the board goes.
    connect(w, &AIActionMapWidget::taskmapRebuilt, this, [this]() {
        if (w->mapStyle() != AIActionMapWidget::XA_MapStyle_KANBAN)
            dropPrefetchedLaneModels();
    });
}

// --- Building the board -------------------------------------------------------------

void KanbanBoardBuild::reload(bool restore)
{
    if (!_kanban->boards()->beginBuild([this, restore]() { reload(restore); }))
        return;
    KanbanCards *cards = _kanban->cards();
    // A title being typed on a card stays in its field.
    const WorkAreaEditing::HeldEdit held = w->editing()->heldEdit();
    if (w->selectionModel())
        w->selectionModel()->clear();
    w->setDropTargetMarker(nullptr);
    _dragGapLane = nullptr;
    _dragLaneUID.clear();
    _dragCardUID.clear();
    _laneLayoutActive = false;

    // The board's scroll state, kept across a rebuild of the board.
    bool saved = false;
    QVariant savedX, savedY;
    QHash<QString, int> savedContentY;
    if (restore && w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        if (w->scrollViewItem()) {
            saved = true;
            savedX = _kanban->boards()->scrollValue("mapX");
            savedY = _kanban->boards()->scrollValue("mapY");
            for (const QPointer<QQuickItem> &frame : qAsConst(_laneFrames))
                if (BoardFrame *lane = BoardFrame::of(frame))
                    if (lane->contentItem())
                        savedContentY.insert(lane->uid(), lane->contentY());
        }
    } else {
        w->setMapStyleValue(AIActionMapWidget::XA_MapStyle_KANBAN);
    }
    // The subtasks and thumbnails of the cards are read meanwhile.
    cards->startExtrasRead(boardProjectUID());

    w->setupFlickableForKanbanBoard();
    cards->releaseForReuse();
    w->resetSceneView();
    w->initScopeBar(w->searchText());
    w->initTopBar();
    emit _kanban->boards()->filterBarHideRequested();
    if (w->mapContainer()) {
        w->mapContainer()->setProperty("swipeActionOngoing_", false);
        w->callQml(w->mapContainer(), w->readOnlyMode() ? "disableDropMode" : "enableDropMode");
    }

    w->scene()->setRebuildInProgress(true);
    const int W = w->look()->geometry().kanbanSwimLaneWidth, S = w->look()->geometry().kanbanSwimLaneSpacing;
    w->setMaxX(S);
    w->setMaxY(0);
    _kanban->loadKanbanSwimLanes();
    const QStringList lanes = QStringList(_laneUIDs) << kAddList;
    readLaneModels(lanes);
    // The lanes come first, their cards once all lanes are there.
    _buildingLanes = true;
    for (const QString &uid : lanes) {
        QPointer<QQuickItem> frame = _kanban->addKanbanSwimLane(uid, w->maxX());
        if (!frame)
            continue;
        _laneFrames.append(frame);
        w->setMaxX(w->maxX() + S + W);
        if (BoardFrame *lane = BoardFrame::of(frame))
            w->setMaxY(qMax(w->maxY(), lane->laneMaxHeight()));
    }
    _buildingLanes = false;
    // A lane added or renamed later reads its own name and colour.
    _laneLooks.clear();
    for (const QPointer<ActionModel> &model : qAsConst(_readLaneModels))
        delete model.data();
    _readLaneModels.clear();
    // The subtasks and thumbnails of all cards of the board, in one read
    // (on its own thread since the build began; what it did not read, here).
    // The window does not wait for that thread: while it still reads, the
    // cards made now read their own rows, and the cards made later take the
    // thread's rows.
    if (cards->collectExtrasRead())
        cards->readExtras(cards->allRowUIDs());
    _kanban->updateKanbanSwimLaneNavigation();
    if (w->sceneRoot()) {
        w->sceneRoot()->update();
        w->sceneRoot()->polish();
    }
    w->setMapSizeByMax(w->maxX(), w->maxY(), false, false);

    if (restore && saved && w->scrollViewItem()) {
        const int width = int(w->scrollViewItem()->width());
        const int height = int(w->scrollViewItem()->height());
        if (w->maxX() > width)
            w->callQml(w->scrollViewItem(), "mapSetX", {savedX});
        if (w->maxY() > height)
            w->callQml(w->scrollViewItem(), "mapSetY", {savedY});
        for (const QPointer<QQuickItem> &frame : qAsConst(_laneFrames)) {
            BoardFrame *lane = BoardFrame::of(frame);
            const int y = lane ? savedContentY.value(lane->uid(), 0) : 0;
            if (lane && lane->contentItem() && y > 0)
                lane->setContentY(y);
        }
    }
    // The cards in view now, the ones just beyond it a moment later.
    cards->makeExactlyInView();
    cards->scheduleFillAfterFrame();
    // The card that was selected stays selected when it is still on the board.
    if (!w->selection()->kanbanLastSelectionUID().isEmpty()) {
        if (QQuickItem *card = w->currentItem())
            w->selection()->setKanbanLastSelectionIndex(w->indexForNode(card));
        w->syncDisplayWithSelectionModel();
    }
    w->editing()->resumeEdit(held);
    w->revealTaskAskedFor();
    emit w->taskmapRebuilt(w->nodeCount());
    _kanban->boards()->endBuild();
}

ListQuery KanbanBoardBuild::laneQuery(const QString &projectUID, const QString &laneUID, const QString &search,
                                      int aidFilter, int structure) const
{
    ListQuery listQuery;
    listQuery.uid = projectUID;
    listQuery.loadFlag = ActionModel::LoadBySwimLane;
    listQuery.searchString = search;
    listQuery.aidFilter = aidFilter;
    listQuery.structureFlag = structure;
    listQuery.sortOrder = 5;
    listQuery.showRecentlyCompleted = false;
    listQuery.swimLaneUID = laneUID;
    // The board is the project's task list in lanes: the same ceiling.
    listQuery.authenticationLevel = w->libraryAuthenticationLevel();
    return listQuery;
}

ActionModel *KanbanBoardBuild::makeLaneModel(const QString &projectUID, const QString &laneUID, const QString &search,
                                             int aidFilter, int structure, QObject *owner) const
{
    auto *model = new ActionModel(QSqlDatabase::database(QStringLiteral("MASTER"), false),
                                  laneQuery(projectUID, laneUID, search, aidFilter, structure));
    model->setParent(owner);
    joinSync(model);
    return model;
}

QString KanbanBoardBuild::boardProjectUID() const
{
    return w->currentModelUID().isEmpty() ? w->currentProjectUID() : w->currentModelUID();
}

void KanbanBoardBuild::joinSync(ActionModel *model) const
{
    if (w->model() && w->model()->privateCloudSyncController())
        model->setPrivateCloudSyncController(w->model()->privateCloudSyncController());
    // A card's row is its lane's: a write there (a title typed on the card)
    // refreshes the card as the view's own rows do.
    connect(model, &QAbstractItemModel::dataChanged, w, &AIActionMapWidget::modelDataChanged, Qt::UniqueConnection);
}

QString KanbanBoardBuild::laneReadKey(const QStringList &lanes) const
{
    const QString project = boardProjectUID();
    return QStringList{project, w->searchText(), QString::number(w->AIDFilterMask),
                       QString::number(w->libraryAuthenticationLevel()), lanes.join(QLatin1Char('\n'))}
        .join(QLatin1Char('\t'));
}

void KanbanBoardBuild::prefetchLaneModels()
{
    // (not while a build runs: it reads what it needs itself)
    if (w->scene()->rebuildInProgress())
        return;
    dropPrefetchedLaneModels();
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"), false);
    if (!w->model() || !XADashboardTileReader::readsOnWorker(db))
        return;
    const QString project = boardProjectUID();
    QStringList lanes;
    // The lanes as the build reads them (loadKanbanSwimLanes).
    for (const ActionModel::SwimLaneLook &lane : w->model()->getSwimLanesForProjectUID(w->currentModelUID()))
        lanes << lane.uid;
    lanes << kAddList;
    QVector<ListQuery> queries;
    for (const QString &uid : qAsConst(lanes))
        queries << laneQuery(project, uid, w->searchText(), w->AIDFilterMask, 1);
    if (!_laneReader) {
        _laneReader = new XADashboardTileReader(this);
        connect(_laneReader, &XADashboardTileReader::tilesRead, this,
                [this](quint64 ticket, const QVector<ActionModel *> &models) {
                    if (ticket != _laneReadTicket || models.size() != _laneReadLanes.size() || models.contains(nullptr)) {
                        qDeleteAll(models);
                        if (ticket == _laneReadTicket)
                            dropPrefetchedLaneModels();
                        return;
                    }
                    _laneReadTicket = 0;
                    for (int i = 0; i < models.size(); ++i) {
                        models.at(i)->setParent(this);
                        _prefetchedLaneModels.insert(_laneReadLanes.at(i), models.at(i));
                    }
                });
    }
    _laneReadLanes = lanes;
    _laneReadKey = laneReadKey(lanes);
    _laneReadContent = XADBRowReader::contentFingerprint(db);
    if (_laneReadContent.isEmpty())
        return;
    _laneReadTicket = _laneReader->read(db, queries);
}

void KanbanBoardBuild::dropPrefetchedLaneModels()
{
    if (_laneReader)
        _laneReader->forget();
    _laneReadTicket = 0;
    _laneReadKey.clear();
    _laneReadContent.clear();
    _laneReadLanes.clear();
    for (const QPointer<ActionModel> &model : qAsConst(_prefetchedLaneModels))
        delete model.data();
    _prefetchedLaneModels.clear();
}

bool KanbanBoardBuild::takePrefetchedLaneModels(const QStringList &lanes)
{
    // A reading of these lanes still under way is waited for (it has read
    // part of what this build would read again), within a limit; other
    // events run meanwhile, the build guard keeps them from rebuilding
    // under this build.
    if (_laneReadTicket != 0 && lanes == _laneReadLanes) {
        // (sleeps until an event comes: the answer, or the limit's timer)
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(kLaneReadWaitMs);
        while (_laneReadTicket != 0 && limit.isActive())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    // Only what the worker read for this very board, with no change to the
    // file since it was asked.
    const bool fits = !_prefetchedLaneModels.isEmpty() && _laneReadTicket == 0 && lanes == _laneReadLanes
        && laneReadKey(lanes) == _laneReadKey
        && XADBRowReader::contentFingerprint(QSqlDatabase::database(QStringLiteral("MASTER"), false)) == _laneReadContent;
    if (fits) {
        for (const QString &uid : lanes) {
            ActionModel *model = _prefetchedLaneModels.take(uid);
            if (!model)
                continue;
            joinSync(model);
            _readLaneModels.insert(uid, model);
            ++_lanesTakenFromWorker;
        }
    }
    dropPrefetchedLaneModels();
    return fits;
}

void KanbanBoardBuild::readLaneModels(const QStringList &lanes)
{
    for (const QPointer<ActionModel> &model : qAsConst(_readLaneModels))
        delete model.data();
    _readLaneModels.clear();
    if (!w->model())
        return;
    if (takePrefetchedLaneModels(lanes))
        return;
    // One lane after the other, with no events between them: the lanes
    // share their prepared statements (the frames, made next, run events).
    const QString project = boardProjectUID();
    const QString search = w->searchText();
    ActionModel::SharedStatements shared;
    for (const QString &uid : lanes)
        if (!_readLaneModels.contains(uid))
            _readLaneModels.insert(uid, makeLaneModel(project, uid, search, w->AIDFilterMask, 1, this));
}

ActionModel *KanbanBoardBuild::laneModel(const QString &laneUID, QObject *owner)
{
    ActionModel *model = _readLaneModels.take(laneUID);
    if (model) {
        model->setParent(owner);
        return model;
    }
    return makeLaneModel(boardProjectUID(), laneUID,
                         w->searchText(), w->AIDFilterMask, 1, owner);
}

void KanbanBoardBuild::rebuildLaneCards(QQuickItem *content, ActionModel *model)
{
    if (!content || !model)
        return;
    KanbanCards *cards = _kanban->cards();
    // One row per card; the cards themselves are made near the view
    // (during a board build once all lanes are there).
    cards->setLaneRows(content, model);
    layoutLane(content, nullptr, false, 0, 0);
    if (_buildingLanes)
        return;
    if (KanbanCards::Lane *lane = cards->laneOf(content)) {
        QStringList uids;
        for (const KanbanCards::Row &row : lane->rows)
            uids << row.uid;
        cards->readExtras(uids);
    }
    if (KanbanCards::Lane *lane = cards->laneOf(content))
        cards->makeInView(*lane);
}

// --- Card stacking --------------------------------------------------------------------

void KanbanBoardBuild::layoutLane(QQuickItem *container, QQuickItem *itemView, bool inDragOperation, int dragX,
                                  int dragY)
{
    if (!container)
        return;
    KanbanCards::Lane *lane = _kanban->cards()->laneOf(container);
    BoardFrame *frame = lane && lane->frame ? lane->frame.data() : BoardFrame::holding(container);
    const QString uid = frame ? frame->uid() : QString();
    if (uid.isEmpty())
        return;
    const double p = pixelScaleFactor();
    const bool placeholderMode = inDragOperation && uid != kAddList;
    const int LX = frame->laneX();
    const int LY = frame->laneY();
    const int CY = frame->contentY();
    const int LW = int(container->width());
    const int V = w->look()->geometry().kanbanCardSpacing, I = w->look()->geometry().kanbanCardInset;
    int gap = 0;
    double target = 0;
    bool wantGap = false;
    if (itemView && placeholderMode) {
        gap = int(itemView->height());
        target = CY + dragY - LY - w->scene()->topBarBottom() - w->topMapInset() - int(48 * p);
        const int x = dragX - w->leftMapInset();
        wantGap = LX < x && x < LX + LW;
    }
    int y = V;
    bool injected = false;
    if (lane) {
        // The lane's rows in order: made cards are placed, the rest take
        // their place (their height as measured, else as estimated).
        const int estimate = _kanban->cards()->estimatedCardHeight();
        for (KanbanCards::Row &row : lane->rows) {
            QQuickItem *child = row.card;
            if (!child && row.measured)
                continue;   // taken off the board since it was made
            if (wantGap && !injected && y > target - 4 * p) {
                y += gap;
                injected = true;
            }
            if (!child) {
                row.y = y;
                y += estimate + V;
                continue;
            }
            if (placeholderMode && child == itemView)
                continue;
            if (!child->isVisible() && !child->isEnabled())
                continue;
            child->setY(y);
            child->setX(I);
            child->setWidth(LW - 2 * I);
            row.y = y;
            row.height = int(child->height());
            y += row.height + V;
        }
    } else {
        for (QQuickItem *child : container->childItems()) {
            if (!child)
                continue;
            if (wantGap && !injected && y > target - 4 * p) {
                y += gap;
                injected = true;
            }
            if (placeholderMode && child == itemView)
                continue;
            if (!child->isVisible() && !child->isEnabled())
                continue;
            child->setY(y);
            child->setX(I);
            child->setWidth(LW - 2 * I);
            y += int(child->height()) + V;
        }
    }
    if (wantGap && !injected && y > target - 4 * p)
        y += gap;
    container->setHeight(y);
    const int M = frame->laneMaxHeight();
    if (placeholderMode || M > w->maxY())
        w->setMaxY(M);
    w->setMapSizeByMax(w->maxX(), w->maxY(), false, true);
    // The lane keeps its scroll offset across the change of its height.
    frame->setContentY(CY);
}

// --- Look-ups ----------------------------------------------------------------------------

QQuickItem *KanbanBoardBuild::cardInLane(const QString &swimLaneUID, const QString &nodeUID) const
{
    QQuickItem *content = BoardFrame::contentOf(_kanban->kanbanSwimLaneForSwimLaneUID(swimLaneUID));
    if (!content)
        return nullptr;
    KanbanCards *cards = _kanban->cards();
    if (const KanbanCards::Lane *lane = cards->laneOf(content)) {
        for (const KanbanCards::Row &row : lane->rows)
            if (row.card && row.uid == nodeUID && row.card->parentItem() == content)
                return row.card;
        // A card not made yet is made now.
        return cards->cardFor(swimLaneUID, nodeUID);
    }
    for (QQuickItem *child : content->childItems())
        if (child && XATaskNode::on(child).uid() == nodeUID)
            return child;
    return nullptr;
}

int KanbanBoardBuild::scopeBarBottom() const
{
    QQuickItem *bar = w->findItem(QStringLiteral("mapExtScopeBar"));
    return bar && bar->isVisible() ? int(bar->y()) + int(bar->height()) : 0;
}

// --- Drag layout and swipe snapping ------------------------------------------------------

void KanbanBoardBuild::layoutForCardDrag(QQuickItem *itemView, bool inDragOperation, int dragX, int dragY)
{
    if (!itemView || !itemView->parentItem())
        return;
    QQuickItem *own = itemView->parentItem();
    BoardFrame *ownLane = BoardFrame::holding(own);
    if (!ownLane || ownLane->uid().isEmpty())
        return;
    const int bx = _kanban->boards()->scrollValue("mapX").toInt() + dragX;
    const int by = _kanban->boards()->scrollValue("mapY").toInt() + dragY;
    layoutLane(own, itemView, inDragOperation, bx, by);
    if (inDragOperation) {
        QQuickItem *frame =
            _kanban->kanbanSwimLaneAtPos(bx - w->leftMapInset(), by - w->scene()->topBarBottom() - w->topMapInset());
        if (!frame)
            return;
        QQuickItem *target = BoardFrame::contentOf(frame);
        if (_dragGapLane && _dragGapLane != target)
            layoutLane(_dragGapLane, itemView, true, bx, by);
        if (target) {
            layoutLane(target, itemView, true, bx, by);
            _dragGapLane = target;
        }
    } else if (_dragGapLane) {
        layoutLane(_dragGapLane, itemView, false, bx, by);
        _dragGapLane = nullptr;
    }
}

void KanbanBoardBuild::layoutForLaneDrag(QQuickItem *swimLaneView, bool inDragOperation, int dragX)
{
    if (!swimLaneView || _laneLayoutActive || _laneFrames.size() < 2
        || KanbanController::laneUID(swimLaneView).isEmpty())
        return;
    _laneLayoutActive = true;
    const int pos = _kanban->boards()->scrollValue("mapX").toInt() + dragX - w->leftMapInset();
    const int step = w->look()->geometry().kanbanSwimLaneWidth + w->look()->geometry().kanbanSwimLaneSpacing;
    const int n = _laneFrames.size();
    if (n >= 3 && _laneFrames.first()) {
        int x = int(_laneFrames.first()->x()) + step;
        bool gapDone = inDragOperation && pos <= x;
        if (gapDone)
            x += step;
        for (int i = 1; i <= n - 2; ++i) {
            if (inDragOperation && !gapDone && x < pos && pos <= x + step) {
                x += step;
                gapDone = true;
            }
            QQuickItem *frame = _laneFrames.at(i);
            if (frame && (frame != swimLaneView || !inDragOperation)) {
                frame->setX(x);
                x += step;
            }
        }
    }
    _laneLayoutActive = false;
}

int KanbanBoardBuild::snapXForSwipeX(int swipeX, int direction, int viewportWidth) const
{
    if (direction < 0 || dragging())
        return swipeX;
    const int W = w->look()->geometry().kanbanSwimLaneWidth, S = w->look()->geometry().kanbanSwimLaneSpacing;
    const int vw = viewportWidth;
    const int probe = swipeX + vw / 2;
    const int offset = (vw - W) / 2 + S;
    if (direction == 0 || direction == 1) {
        for (const QPointer<QQuickItem> &frame : _laneFrames) {
            if (!frame)
                continue;
            const int fx = int(frame->x());
            const bool hit = direction == 0 ? fx + W > probe : (fx - S < probe && probe < fx + W);
            if (!hit)
                continue;
            const int r = qMax(fx - offset, 0);
            const int threshold = direction == 0 ? W / 2 : W / 2 + S;
            return r < threshold ? 0 : r;
        }
    }
    return swipeX < W / 2 + S ? 0 : swipeX;
}

// The board does not scroll under the pointer while a drag runs.
void KanbanBoardBuild::dragStartForLane(const QString &uid)
{
    _dragLaneUID = uid;
    w->lockScrollInList();
}

void KanbanBoardBuild::dragStopForLane()
{
    _dragLaneUID.clear();
    w->unlockScrollInList();
}

void KanbanBoardBuild::dragStartForCard(const QString &uid)
{
    _dragCardUID = uid;
    w->lockScrollInList();
}

void KanbanBoardBuild::dragStopForCard()
{
    _dragCardUID.clear();
    w->unlockScrollInList();
}

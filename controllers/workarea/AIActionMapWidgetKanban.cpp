// The kanban board of a project: lane frames side by side (the backlog
// first, the project's lanes in their stored order, "Add List" last), each
// with a task model of its own whose top-level tasks are the lane's cards;
// the card stacking with the drop gap, the lane drag layout and the swipe
// snapping. The lanes themselves (making one, their moves, look-ups and
// commands) are controllers/boards' KanbanController. One build guard
// serves the board, the dashboard and the matrix.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/XALibraryCountReader.h"
#include "store/XADBTransaction.h"
#include "store/XADBWorkerConnection.h"
#include "store/XATaskState.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

#include <thread>

namespace {
// Stands in for a lane uid at the end of the lane list. The card layout compares against it so
// that no drop gap opens in that lane.
const QString kAddList = SpecialList::AddList;

// A null frame gives null, so a failed lane look-up can be passed straight in and tested once on
// the result.
QQuickItem *laneContent(QQuickItem *frame)
{
    return frame ? XAQMLHelper::findVisualItem(frame, QStringLiteral("swimLaneContent_")) : nullptr;
}

// Whether another connection to db's file sees what db sees: nothing of db
// is left uncommitted.
bool nothingUncommitted(const QSqlDatabase &db)
{
    // Two tests are needed: the depth covers transactions counted by XADBTransaction, and SQLite's
    // own flag below covers one begun in any other way on this connection.
    if (XADBTransaction::depthForConnection(db.connectionName()) > 0 || !db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    // The driver hands out its native handle as a QVariant. If that does not hold an sqlite3
    // pointer the state cannot be known, and the answer is false, which makes the caller skip the
    // read on a second connection.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
    // SQLite reports zero here while a transaction is open on the connection.
    return h && sqlite3_get_autocommit(h) != 0;
}
} // namespace

// The open subtasks and the thumbnail marks of a project's open top-level
// tasks (every card a board of the project can show), read on a thread of
// their own while the window's thread makes the lanes.
struct AIActionMapWidget::KanbanExtrasRead {
    // The file and project are filled in before the thread starts. From then on the results below
    // belong to the thread until it has been joined; they have no lock of their own, so the join
    // is what makes reading them valid.
    QString file;
    QString project;
    // Stays false when the roots or the subtrees could not be read, and then none of the results
    // are used.
    bool done = false;
    // Kept apart from done because the thumbnail query may fail while the subtrees are still
    // usable.
    bool thumbnailsRead = false;
    QHash<QString, QVector<SubtasksModel::Row>> subtrees;
    QSet<QString> thumbnails;
    std::thread thread;

    // Destroying a std::thread that is still joinable ends the program, so an abandoned read is
    // waited for here.
    ~KanbanExtrasRead()
    {
        if (thread.joinable())
            thread.join();
    }

    // Runs on the worker thread with a connection of its own. It collects the uids of the open
    // top-level tasks first, then reads subtrees and thumbnail marks for exactly those uids.
    void run()
    {
        XADBWorkerConnection::run(QStringLiteral("kanbanExtras"), file, [this](QSqlDatabase db) {
            QSqlQuery roots(db);
            roots.setForwardOnly(true);
            roots.prepare(QStringLiteral("select uid from aiitems where aiprojects_uid=? and (super_uid is null or "
                                         "super_uid='') and ")
                          + XATaskState::live() + QStringLiteral(" and ") + XATaskState::open());
            roots.addBindValue(project);
            if (!roots.exec())
                return;
            QStringList uids;
            while (roots.next())
                uids << roots.value(0).toString();
            // Releases the finished statement before further reads use the same connection.
            roots.finish();
            bool read = false;
            subtrees = SubtasksModel::readSubtrees(db, uids, false, &read);
            if (!read)
                return;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // The uids are bound as one JSON array that json_each unpacks, so a single statement
            // serves a project of any size without one bound parameter per task.
            q.prepare(QStringLiteral("select distinct itemuid from aiattachments where att_type='Thumbnail' and "
                                     "attachment is not null and itemuid in (select value from json_each(?))"));
            q.addBindValue(Json::stringArray(uids));
            if (q.exec()) {
                while (q.next())
                    thumbnails.insert(q.value(0).toString());
                thumbnailsRead = true;
            }
            done = true;
        });
    }
};

// Starts the background read only when a second connection would see the same data; otherwise
// nothing is started, and the board build reads the extras itself later on.
void AIActionMapWidget::startKanbanExtrasRead(const QString &projectUID)
{
    // An earlier read may belong to another project, so it is waited for and its results are
    // dropped before a new one begins.
    finishKanbanExtrasRead(false);
    QSqlDatabase db = _db.isValid() ? _db : QSqlDatabase::database(QStringLiteral("MASTER"), false);
    // Only where a second connection reads what this one sees.
    if (projectUID.isEmpty() || !XALibraryCountReader::workerCanRead(db) || !nothingUncommitted(db))
        return;
    _kanbanExtrasRead = QSharedPointer<KanbanExtrasRead>::create();
    _kanbanExtrasRead->file = db.databaseName();
    _kanbanExtrasRead->project = projectUID;
    // The thread holds a plain pointer. That stays valid because both finishKanbanExtrasRead and
    // the destructor join the thread before the structure goes away.
    KanbanExtrasRead *read = _kanbanExtrasRead.get();
    read->thread = std::thread([read]() { read->run(); });
}

// Blocks the calling thread until the read has ended. With keep the results are merged into the
// widget's caches; without it, or after a failed read, they are discarded.
void AIActionMapWidget::finishKanbanExtrasRead(bool keep)
{
    if (!_kanbanExtrasRead)
        return;
    // The local reference keeps the structure alive after the member is reset, until the join and
    // the merge below are over.
    const QSharedPointer<KanbanExtrasRead> read = _kanbanExtrasRead;
    _kanbanExtrasRead.reset();
    if (read->thread.joinable())
        read->thread.join();
    if (!keep || !read->done)
        return;
    for (auto it = read->subtrees.constBegin(); it != read->subtrees.constEnd(); ++it)
        _kanbanSubtasks.insert(it.key(), it.value());
    _kanbanThumbnailUIDs.unite(read->thumbnails);
    _kanbanThumbnailsRead = read->thumbnailsRead;
}

// --- The build guard ----------------------------------------------------------------

bool AIActionMapWidget::beginBoardBuild(std::function<void()> again)
{
    // Only the latest request is kept: a second one that arrives during the same build replaces
    // the first.
    if (_rebuildInProgress) {
        // A build is running (it may be waiting for a QML item): this one
        // runs once when it has ended, never under it.
        _pendingBoardBuild = std::move(again);
        _reloadPendingAfterRebuild = true;
        return false;
    }
    // True merely permits the build. The caller sets _rebuildInProgress itself when it starts, and
    // endBoardBuild clears it.
    return true;
}

// Clears the guard before anything else, since the postponed build has to pass beginBoardBuild in
// its turn.
void AIActionMapWidget::endBoardBuild()
{
    _rebuildInProgress = false;
    if (!_reloadPendingAfterRebuild)
        return;
    _reloadPendingAfterRebuild = false;
    // The stored function is moved out and the member set to null explicitly, because a moved-from
    // std::function has no specified content.
    std::function<void()> again = std::move(_pendingBoardBuild);
    _pendingBoardBuild = nullptr;
    // The zero timer starts the postponed build from the event loop, after the present build has
    // left the call stack. A pending flag without a stored function leads to an ordinary reload.
    if (again)
        QTimer::singleShot(0, this, again);
    else
        scheduleReload(0);
}

// Creates one QML item and returns only when it is ready or has failed, so callers can use the
// result at once. Failures are logged with the given prefix and uid and return null. A finished
// item is placed in the map container.
QQuickItem *AIActionMapWidget::incubateBoardItem(const QString &componentKey, QQmlContext *context,
                                                 const QString &errorPrefix, const QString &uid)
{
    QQmlComponent *component = _components.value(componentKey);
    if (!component || !component->isReady()) {
        xaDebug() << errorPrefix << uid << (component ? component->errorString() : QString());
        return nullptr;
    }
    // This mode is asynchronous only when nested in another asynchronous creation. Otherwise the
    // item is ready right after create() and the waiting loop below is not entered.
    QQmlIncubator incubator(QQmlIncubator::AsynchronousIfNested);
    component->create(incubator, context ? context : _nodeContext);
    QElapsedTimer guard;
    guard.start();
    while (!incubator.isReady() && !incubator.isError()) {
        // Other events run meanwhile: the build guard keeps them from
        // rebuilding under this build.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The wait is given up after ten seconds. The incubator then has no object to offer, and
        // the method takes the failure path below.
        if (guard.elapsed() > 10000)
            break;
    }
    auto *item = qobject_cast<QQuickItem *>(incubator.object());
    if (!item) {
        xaDebug() << errorPrefix << uid << component->errorString();
        // A finished object that is not a visual item has no owner yet, so it is deleted here;
        // deleting null does nothing.
        delete incubator.object();
        return nullptr;
    }
    if (_mapContainer) {
        // Two different parents are needed: the QObject parent owns and deletes the item, the
        // parent item puts it into the visual tree.
        item->setParent(_mapContainer);
        item->setParentItem(_mapContainer);
    }
    return item;
}

// Without a scroll view the position counts as 0, so callers can convert the result without a test
// of their own.
QVariant AIActionMapWidget::boardScrollValue(const char *function) const
{
    if (!_mapScrollView)
        return 0;
    return callQml(_mapScrollView, function);
}

// Sets _parseTreeModel just for the length of the parseTree call, so that the pointer to this
// panel's model is not left behind afterwards. The running height starts again for each panel.
void AIActionMapWidget::parseBoardRows(ActionModel *model, QQuickItem *content, const QString &panelUID,
                                       int loadflag)
{
    _parseTreeModel = model;
    _currentY = 1;
    parseTree(model->index(-1, -1), content, 0, QPoint(0, 0), panelUID, loadflag);
    _parseTreeModel = nullptr;
}

// --- Building the board -------------------------------------------------------------

void AIActionMapWidget::reloadKanbanBoard(bool restore)
{
    // A build that cannot run now is stored with the same restore value and repeats this whole
    // method later.
    if (!beginBoardBuild([this, restore]() { reloadKanbanBoard(restore); }))
        return;
    if (_selectionModel)
        _selectionModel->clear();
    // The drag state refers to items and uids of the board about to be replaced, so it is cleared
    // before the scene is reset.
    _dropTargetMarker = nullptr;
    _kanbanDragSwimLane = nullptr;
    _kanbanDragSwimLaneUID.clear();
    _kanbanDragNodeUID.clear();
    _kanbanSwimLaneLayoutActive = false;

    // The board's scroll state, kept across a rebuild of the board.
    bool saved = false;
    QVariant savedX, savedY;
    QHash<QString, int> savedContentY;
    // Scroll positions are kept only when a kanban board is already showing. Coming from another
    // map style, saved stays false and nothing is put back at the end.
    if (restore && _mapStyle == XA_MapStyle_KANBAN) {
        if (_mapScrollView) {
            saved = true;
            savedX = boardScrollValue("mapX");
            savedY = boardScrollValue("mapY");
            // Lane positions are stored by lane uid, not by place, because lanes may have been
            // moved, added or removed by the time they are restored.
            for (const QPointer<QQuickItem> &frame : qAsConst(_kanbanswimlanemap))
                if (QQuickItem *content = laneContent(frame))
                    savedContentY.insert(frame->property("uid").toString(),
                                         content->property("kanbanSwimLaneContentY").toInt());
        }
    } else {
        _mapStyle = XA_MapStyle_KANBAN;
    }
    // The subtasks and thumbnails of the cards are read meanwhile.
    startKanbanExtrasRead(currentModelUID().isEmpty() ? currentProjectUID() : currentModelUID());

    setupFlickableForKanbanBoard();
    // The cards are set aside for reuse before the scene that holds them is reset.
    releaseKanbanCardsForReuse();
    resetSceneView();
    initScopeBar(searchText());
    initTopBar();
    callQml(QStringLiteral("mapFilterBar"), "hideFilterBar");
    if (_mapContainer) {
        _mapContainer->setProperty("swipeActionOngoing_", false);
        callQml(_mapContainer, _readOnlyMode ? "disableDropMode" : "enableDropMode");
    }

    // From here to endBoardBuild() there must be no early return: with the flag left set, each
    // later board build would only be postponed and never run.
    _rebuildInProgress = true;
    // The x position starts at one spacing and grows by width plus spacing per lane. With a width
    // of 300 and a spacing of 10, lanes stand at 10, 320 and 630, and _maxX ends at 940. A frame
    // that could not be made takes no room.
    const int W = _kanbanSwimLaneWidth, S = _kanbanSwimLaneSpacing;
    _maxX = S;
    _maxY = 0;
    loadKanbanSwimLanes();
    const QStringList lanes = QStringList(_kanbanSwimLaneUIDList) << kAddList;
    // The lanes come first, their cards once all lanes are there.
    _kanbanBuildingLanes = true;
    for (const QString &uid : lanes) {
        QPointer<QQuickItem> frame = addKanbanSwimLane(uid, _maxX);
        if (!frame)
            continue;
        _kanbanswimlanemap.append(frame);
        _maxX += S + W;
        _maxY = qMax(_maxY, frame->property("laneMaxHeight").toInt());
    }
    // While this flag was set, rebuildLaneCards stopped after the layout. That spares a separate
    // read of subtasks and thumbnails for each lane.
    _kanbanBuildingLanes = false;
    // The subtasks and thumbnails of all cards of the board, in one read
    // (on its own thread since the build began; what it did not read, here).
    finishKanbanExtrasRead(true);
    {
        QStringList uids;
        for (const KanbanLaneRows &lane : qAsConst(_kanbanLaneRows))
            for (const KanbanCardRow &row : lane.rows)
                uids << row.uid;
        readKanbanCardExtras(uids);
    }
    updateKanbanSwimLaneNavigation();
    if (_sceneRoot) {
        _sceneRoot->update();
        _sceneRoot->polish();
    }
    setMapSizeByMax(_maxX, _maxY, false, false);

    if (restore && saved && _mapScrollView) {
        const int width = int(_mapScrollView->width());
        const int height = int(_mapScrollView->height());
        // The offsets go back only after the map has its new size, and only on an axis where the
        // board is larger than the view.
        if (_maxX > width)
            callQml(_mapScrollView, "mapSetX", {savedX});
        if (_maxY > height)
            callQml(_mapScrollView, "mapSetY", {savedY});
        for (const QPointer<QQuickItem> &frame : qAsConst(_kanbanswimlanemap)) {
            QQuickItem *content = laneContent(frame);
            // A lane that was not on the old board has no saved value, gets 0 and stays at its
            // top.
            const int y = savedContentY.value(frame ? frame->property("uid").toString() : QString(), 0);
            if (content && y > 0)
                content->setProperty("kanbanSwimLaneContentY", y);
        }
    }
    // The cards in view now, the ones just beyond it a moment later.
    makeKanbanCardsInView();
    scheduleKanbanFill();
    // The card that was selected stays selected when it is still on the board.
    if (!_kanbanLastSelectionUID.isEmpty()) {
        // The index is taken afresh from the card on the new board, because the remembered one was
        // made for the board that was replaced.
        if (QQuickItem *card = currentItem())
            _kanbanLastSelectionIndex = indexForNode(card);
        syncDisplayWithSelectionModel();
    }
    revealTaskAskedFor();
    emit taskmapRebuilt(nodeCount());
    // Comes after the signal, so a rebuild requested by one of its listeners is still postponed
    // and starts from the event loop.
    endBoardBuild();
}

// Makes a task model limited to one lane of the project, on the MASTER connection. The owner
// becomes its QObject parent and deletes it with itself; with a null owner the caller has to
// delete it.
ActionModel *AIActionMapWidget::makeLaneModel(const QString &projectUID, const QString &laneUID,
                                              const QString &search, int aidFilter, int structure,
                                              QObject *owner) const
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
    auto *model = new ActionModel(QSqlDatabase::database(QStringLiteral("MASTER"), false), listQuery);
    model->setParent(owner);
    if (_model && _model->privateCloudSyncController())
        model->setPrivateCloudSyncController(_model->privateCloudSyncController());
    return model;
}

// Replaces a lane's rows and stacks them before any new card is made, using estimated heights, so
// that the positions are known when the cards in view are chosen.
void AIActionMapWidget::rebuildLaneCards(QQuickItem *content, ActionModel *model)
{
    if (!content || !model)
        return;
    // One row per card; the cards themselves are made near the view
    // (during a board build once all lanes are there).
    setKanbanLaneRows(content, model);
    layoutKanbanSwimLaneForNodeInContainer(content, nullptr, false, 0, 0);
    if (_kanbanBuildingLanes)
        return;
    if (KanbanLaneRows *lane = kanbanLaneOf(content)) {
        QStringList uids;
        for (const KanbanCardRow &row : lane->rows)
            uids << row.uid;
        readKanbanCardExtras(uids);
    }
    // The lane is looked up again after the read, so no pointer into the lane list is relied on
    // across that call.
    if (KanbanLaneRows *lane = kanbanLaneOf(content))
        makeKanbanCardsInView(*lane);
}

// --- Card stacking --------------------------------------------------------------------

void AIActionMapWidget::layoutKanbanSwimLaneForNodeInContainer(QQuickItem *container, QQuickItem *itemView,
                                                               bool inDragOperation, int dragX, int dragY)
{
    if (!container)
        return;
    const QString uid = container->property("uid").toString();
    if (uid.isEmpty())
        return;
    const double p = pixelScaleFactor();
    // The "Add List" lane never shows a drop gap, even while a card is dragged over it.
    const bool placeholderMode = inDragOperation && uid != kAddList;
    const int LX = container->property("kanbanSwimLaneX").toInt();
    const int LY = container->property("kanbanSwimLaneY").toInt();
    // The lane's scroll position is read before its height changes and written back in the last
    // line, so a layout does not move the lane under the user.
    const int CY = container->property("kanbanSwimLaneContentY").toInt();
    const int LW = int(container->width());
    const int V = _kanbanCardSpacing, I = _kanbanCardInset;
    int gap = 0;
    double target = 0;
    bool wantGap = false;
    if (itemView && placeholderMode) {
        gap = int(itemView->height());
        // Turns the pointer's y on the board into a y inside the lane's content. With CY 100,
        // dragY 400, LY 10, a bar bottom of 50, no inset and a scale of 1 this is 100 + 400 - 10 -
        // 50 - 48 = 392.
        target = CY + dragY - LY - _topBarBottom() - topMapInset() - int(48 * p);
        const int x = dragX - leftMapInset();
        // The gap opens only in the lane the pointer is over horizontally; another lane laid out
        // in the same drag closes up.
        wantGap = LX < x && x < LX + LW;
    }
    int y = V;
    bool injected = false;
    if (KanbanLaneRows *lane = kanbanLaneOf(container)) {
        // The lane's rows in order: made cards are placed, the rest take
        // their place (their height as measured, else as estimated).
        const int estimate = kanbanEstimatedCardHeight();
        for (KanbanCardRow &row : lane->rows) {
            QQuickItem *child = row.card;
            if (!child && row.measured)
                continue;   // taken off the board since it was made
            // The gap goes before the first row whose top lies beyond the target less a small
            // tolerance. With spacing 8, cards 100 high, scale 1 and target 110, tops are 8 and
            // 116: 8 is not above 106 but 116 is, so the second card moves down by the gap.
            if (wantGap && !injected && y > target - 4 * p) {
                y += gap;
                injected = true;
            }
            // A row without a card still gets a y and an estimated height, so the lane has a
            // plausible length before all its cards exist.
            if (!child) {
                row.y = y;
                y += estimate + V;
                continue;
            }
            // The dragged card takes no place in the stack; the gap stands for it.
            if (placeholderMode && child == itemView)
                continue;
            // A card is skipped only when it is both invisible and disabled; either one alone
            // keeps its place.
            if (!child->isVisible() && !child->isEnabled())
                continue;
            child->setY(y);
            child->setX(I);
            // The width is set before the height is read below, because a card's height can depend
            // on its width.
            child->setWidth(LW - 2 * I);
            row.y = y;
            row.height = int(child->height());
            y += row.height + V;
        }
    } else {
        // A container without recorded rows is stacked from its child items by the same rules, but
        // no positions are stored.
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
    // The place after the last card is tested once more, since the loop only tries places in front
    // of a card.
    if (wantGap && !injected && y > target - 4 * p)
        y += gap;
    container->setHeight(y);
    // Read after the new height is set. During a drag _maxY follows this lane even downwards,
    // otherwise it can only grow.
    const int M = container->property("laneMaxHeight").toInt();
    if (placeholderMode || M > _maxY)
        _maxY = M;
    setMapSizeByMax(_maxX, _maxY, false, true);
    container->setProperty("kanbanSwimLaneContentY", CY);
}

// --- Navigation and look-ups -----------------------------------------------------------

QQuickItem *AIActionMapWidget::nodeInSwimLaneForUID(QString swimLaneUID, QString nodeUID) const
{
    // An unknown lane ends in null here. A card already in the lane is returned as it is; one not
    // made yet is created, which changes the widget and explains the const_cast in this const
    // look-up. Calling it can therefore add an item to the board.
    QQuickItem *content = laneContent(kanbanSwimLaneForSwimLaneUID(swimLaneUID));
    if (!content)
        return nullptr;
    for (QQuickItem *child : content->childItems())
        if (child && child->property("itemUID").toString() == nodeUID)
            return child;
    // A card not made yet is made now.
    if (kanbanLaneOf(content))
        return const_cast<AIActionMapWidget *>(this)->kanbanCardFor(swimLaneUID, nodeUID);
    return nullptr;
}

// A missing or hidden scope bar counts as height 0, so layouts can add the result without testing
// for the bar.
int AIActionMapWidget::_scopeBarBottom() const
{
    QQuickItem *bar = findItem(QStringLiteral("mapExtScopeBar"));
    return bar && bar->property("visible").toBool() ? int(bar->y()) + int(bar->height()) : 0;
}

// --- Drag layout and swipe snapping ------------------------------------------------------

void AIActionMapWidget::layoutKanbanSwimLaneForNode(QQuickItem *itemView, bool inDragOperation, int dragX,
                                                    int dragY)
{
    if (!itemView || !itemView->parentItem())
        return;
    QQuickItem *own = itemView->parentItem();
    if (own->property("uid").toString().isEmpty())
        return;
    // The drag position is relative to the view; adding the scroll offsets makes it a position on
    // the board.
    const int bx = boardScrollValue("mapX").toInt() + dragX;
    const int by = boardScrollValue("mapY").toInt() + dragY;
    // The card's own lane is laid out first in each call, so its cards close up as soon as the
    // pointer has left it.
    layoutKanbanSwimLaneForNodeInContainer(own, itemView, inDragOperation, bx, by);
    if (inDragOperation) {
        // Between lanes there may be no frame under the pointer. The method then ends and keeps
        // _kanbanDragSwimLane, so the lane that was last a target can still be tidied later.
        QQuickItem *frame = kanbanSwimLaneAtPos(bx - leftMapInset(), by - _topBarBottom() - topMapInset());
        if (!frame)
            return;
        QQuickItem *target = laneContent(frame);
        // The pointer is no longer over the previous target lane, so laying it out again removes
        // its gap before the new lane opens one.
        if (_kanbanDragSwimLane && _kanbanDragSwimLane != target)
            layoutKanbanSwimLaneForNodeInContainer(_kanbanDragSwimLane, itemView, true, bx, by);
        if (target) {
            layoutKanbanSwimLaneForNodeInContainer(target, itemView, true, bx, by);
            _kanbanDragSwimLane = target;
        }
    } else if (_kanbanDragSwimLane) {
        // When the drag is over, the last target lane is laid out without a placeholder and then
        // forgotten.
        layoutKanbanSwimLaneForNodeInContainer(_kanbanDragSwimLane, itemView, false, bx, by);
        _kanbanDragSwimLane = nullptr;
    }
}

void AIActionMapWidget::layoutKanbanSwimLaneForSwimLane(QQuickItem *swimLaneView, bool inDragOperation, int dragX,
                                                        int dragY)
{
    Q_UNUSED(dragY)
    if (!swimLaneView || _kanbanSwimLaneLayoutActive || _kanbanswimlanemap.size() < 2
        || swimLaneView->property("uid").toString().isEmpty())
        return;
    // Moving frames can lead back into this method, so the flag makes a nested call return at
    // once.
    _kanbanSwimLaneLayoutActive = true;
    const int pos = boardScrollValue("mapX").toInt() + dragX - leftMapInset();
    const int step = _kanbanSwimLaneWidth + _kanbanSwimLaneSpacing;
    const int n = _kanbanswimlanemap.size();
    // The first and last frames never move, so at least three frames are needed for there to be a
    // lane that can.
    if (n >= 3 && _kanbanswimlanemap.first()) {
        int x = int(_kanbanswimlanemap.first()->x()) + step;
        // A pointer at or left of the first movable place opens the gap there. Later places are
        // tested in the loop, and gapDone keeps it to one gap.
        bool gapDone = inDragOperation && pos <= x;
        if (gapDone)
            x += step;
        for (int i = 1; i <= n - 2; ++i) {
            if (inDragOperation && !gapDone && x < pos && pos <= x + step) {
                x += step;
                gapDone = true;
            }
            QQuickItem *frame = _kanbanswimlanemap.at(i);
            // During a drag the dragged frame is left where the pointer has it and uses no place.
            // With a step of 310 and movable lanes at 320, 630 and 940, dragging the first to 700
            // puts the second at 320, leaves 630 free and the third at 940. Without a drag it is
            // placed like the others.
            if (frame && (frame != swimLaneView || !inDragOperation)) {
                frame->setX(x);
                x += step;
            }
        }
    }
    _kanbanSwimLaneLayoutActive = false;
}

// Returns the scroll x at which a swipe should come to rest. A negative direction or a running
// lane or card drag turns snapping off and returns the x unchanged.
int AIActionMapWidget::kanbanSwimLaneSnapXForSwipeX(int swipeX, int direction, int adjustToViewportWidth)
{
    if (direction < 0 || !_kanbanDragSwimLaneUID.isEmpty() || !_kanbanDragNodeUID.isEmpty())
        return swipeX;
    const int W = _kanbanSwimLaneWidth, S = _kanbanSwimLaneSpacing;
    const int vw = adjustToViewportWidth;
    // The lane is chosen by the middle of the view, not by its left edge.
    const int probe = swipeX + vw / 2;
    // Subtracting this from a lane's x brings the lane near the middle of the view. With width
    // 300, spacing 10 and a view of 500 it is 110, so a lane at 320 rests at scroll position 210.
    const int offset = (vw - W) / 2 + S;
    if (direction == 0 || direction == 1) {
        for (const QPointer<QQuickItem> &frame : qAsConst(_kanbanswimlanemap)) {
            if (!frame)
                continue;
            const int fx = int(frame->x());
            // Direction 0 takes the first lane that ends beyond the middle, so a middle lying in a
            // gap goes to the next lane. Direction 1 wants the middle inside the lane or the
            // spacing before it.
            const bool hit = direction == 0 ? fx + W > probe : (fx - S < probe && probe < fx + W);
            if (!hit)
                continue;
            const int r = qMax(fx - offset, 0);
            // A resting place close to the left edge becomes 0, so the board does not stop
            // slightly short of its start.
            const int threshold = direction == 0 ? W / 2 : W / 2 + S;
            return r < threshold ? 0 : r;
        }
    }
    // Used when no lane matched or the direction is above 1: only the pull to the left edge
    // applies, and with width 300 and spacing 10 it takes positions below 160.
    return swipeX < W / 2 + S ? 0 : swipeX;
}

// The drag state of a lane or card being dragged on the board.
// The board does not scroll under the pointer while one runs.
void AIActionMapWidget::dragStartForKanbanSwimLane(QString uid)
{
    // While this uid is set, kanbanSwimLaneSnapXForSwipeX leaves swipes alone.
    _kanbanDragSwimLaneUID = uid;
    lockScrollInList();
}

// Has to follow each dragStartForKanbanSwimLane: it lets swipes snap again and releases the scroll
// lock.
void AIActionMapWidget::dragStopForKanbanSwimLane()
{
    _kanbanDragSwimLaneUID.clear();
    unlockScrollInList();
}

void AIActionMapWidget::dragStartForKanbanNode(QString uid)
{
    _kanbanDragNodeUID = uid;
    lockScrollInList();
}

// The counterpart for cards; without it the card uid would stay set and keep snapping switched off
// until the next board reload.
void AIActionMapWidget::dragStopForKanbanNode()
{
    _kanbanDragNodeUID.clear();
    unlockScrollInList();
}

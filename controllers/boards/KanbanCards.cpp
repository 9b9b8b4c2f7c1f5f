#include "controllers/boards/KanbanCards.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/boards/BoardFrame.h"
#include "controllers/boards/BoardController.h"
#include "controllers/boards/KanbanBoardBuild.h"
#include "controllers/boards/KanbanController.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaSelection.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>

#include "core/ActionItem.h"
#include "core/Json.h"
#include "models/ActionModel.h"
#include "models/XALibraryCountReader.h"
#include "store/XADBTransaction.h"
#include "store/XADBWorkerConnection.h"
#include "store/XATaskState.h"
#include "ui/XATaskNode.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// A first guess of a card's height (one title line, no dates), before any
// card of the board was made.
constexpr int kCardHeightGuess = 44;
// Rows this far beyond a lane's view, and lanes this far beyond the
// board's, get their cards a moment after the view's own.
constexpr int kAheadDivisor = 2;
constexpr int kFillDelayMs = 40;
// The fill after a build waits for the window's frame this long at most
// (a window that draws nothing).
constexpr int kFillFrameWaitMs = 1000;

// Whether another connection to db's file sees what db sees: nothing of db
// is left uncommitted.
bool nothingUncommitted(const QSqlDatabase &db)
{
    if (XADBTransaction::depthForConnection(db.connectionName()) > 0 || !db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
    return h && sqlite3_get_autocommit(h) != 0;
}

const char *const kThumbnailsOf = "select distinct itemuid from aiattachments where att_type='Thumbnail' and "
                                  "attachment is not null and itemuid in (select value from json_each(?))";
} // namespace

// The open subtasks and the thumbnail marks of a project's open top-level
// tasks (every card a board of the project can show), read on a thread of
// their own while the window's thread makes the lanes.
struct KanbanCards::ExtrasRead {
    QString file;
    QString project;
    int authenticationLevel = 0;
    bool done = false;
    bool thumbnailsRead = false;
    QHash<QString, QVector<SubtasksModel::Row>> subtrees;
    QSet<QString> thumbnails;
    // Set by the worker when it has finished (done or not).
    std::atomic<bool> finished{false};
    std::thread thread;

    ~ExtrasRead()
    {
        if (thread.joinable())
            thread.join();
    }

    void run()
    {
        if (KanbanCards::holdExtrasReadForTests) {
            ++KanbanCards::extrasReadsHeldForTests;
            while (KanbanCards::holdExtrasReadForTests)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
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
            roots.finish();
            bool read = false;
            subtrees = SubtasksModel::readSubtrees(db, uids, false, &read, authenticationLevel);
            if (!read)
                return;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QLatin1String(kThumbnailsOf));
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

std::atomic<bool> KanbanCards::holdExtrasReadForTests{false};
std::atomic<int> KanbanCards::extrasReadsHeldForTests{0};

KanbanCards::KanbanCards(AIActionMapWidget *workArea, KanbanController *kanban)
    : QObject(kanban), w(workArea), _kanban(kanban)
{
}

KanbanCards::~KanbanCards()
{
    finishExtrasRead(false);
}

// --- The lanes' rows ---------------------------------------------------------------------

int KanbanCards::estimatedCardHeight() const
{
    if (_cardHeightCount > 0)
        return _cardHeightSum / _cardHeightCount;
    return qRound(kCardHeightGuess * pixelScaleFactor() * w->look()->scaleFactor());
}

KanbanCards::Lane *KanbanCards::laneOf(const QQuickItem *content)
{
    if (!content)
        return nullptr;
    for (Lane &lane : _lanes)
        if (lane.content == content)
            return &lane;
    return nullptr;
}

const KanbanCards::Lane *KanbanCards::laneOf(const QQuickItem *content) const
{
    return const_cast<KanbanCards *>(this)->laneOf(content);
}

KanbanCards::Lane *KanbanCards::laneForModel(const QAbstractItemModel *model)
{
    if (!model)
        return nullptr;
    for (Lane &lane : _lanes)
        if (lane.content && lane.model == model)
            return &lane;
    return nullptr;
}

void KanbanCards::releaseForReuse()
{
    // The scene's reset parks the cards; their lane goes.
    if (!w->mapContainer())
        return;
    // (A quadrant's rows are parked by the reset as panel rows are.)
    for (const Lane &lane : qAsConst(_lanes))
        for (const Row &row : lane.rows)
            if (row.card && !lane.quadrant && !row.card->property("isEditing").toBool()
                && !XATaskNode::on(row.card).inDragOperation())
                row.card->setParent(w->mapContainer());
}

void KanbanCards::clear()
{
    _lanes.clear();
    _subtasks.clear();
    _thumbnailUIDs.clear();
    _thumbnailsRead = false;
    _cardHeightSum = 0;
    _cardHeightCount = 0;
}

void KanbanCards::forgetLaneRows(QQuickItem *content)
{
    for (int i = 0; i < _lanes.size(); ++i) {
        Lane &lane = _lanes[i];
        if (lane.content != content)
            continue;
        const QAbstractItemModel *model = lane.model;
        for (Row &row : lane.rows)
            if (row.card) {
                row.card->setVisible(false);
                row.card->setParentItem(nullptr);
                row.card->deleteLater();
            }
        for (int p = w->sceneSlots()->nodeSlots().size() - 1; p >= 0; --p) {
            const WorkAreaNodeSlots::NodeSlot &s = w->sceneSlots()->nodeSlots().at(p);
            if ((model && s.index.model() == model) || (s.made && !s.node))
                w->sceneSlots()->nodeSlots().removeAt(p);
        }
        w->sceneSlots()->bumpNodeSlotsGeneration();
        w->invalidateNodeLookup();
        _lanes.removeAt(i);
        return;
    }
}

void KanbanCards::setLaneRows(QQuickItem *content, ActionModel *model)
{
    if (!content || !model)
        return;
    Lane lane;
    lane.content = content;
    lane.frame = BoardFrame::holding(content);
    lane.model = model;
    addLane(lane);
}

void KanbanCards::setQuadrantRows(QQuickItem *panel, QQuickItem *content, ActionModel *model, const QString &panelUID,
                                  int loadflag)
{
    if (!content || !model)
        return;
    Lane lane;
    lane.content = content;
    lane.frame = BoardFrame::of(panel);
    lane.model = model;
    lane.quadrant = true;
    lane.panel = panel;
    lane.panelUID = panelUID;
    lane.loadflag = loadflag;
    addLane(lane);
    if (Lane *added = laneOf(content))
        stackQuadrant(*added);
}

void KanbanCards::setQuadrantRowWidth(int width)
{
    for (Lane &lane : _lanes) {
        if (!lane.quadrant)
            continue;
        lane.rowWidth = width;
        for (const Row &row : qAsConst(lane.rows))
            if (row.card)
                row.card->setWidth(width);
    }
}

void KanbanCards::addLane(Lane lane)
{
    QQuickItem *content = lane.content;
    ActionModel *model = lane.model;
    forgetLaneRows(content);
    const int n = model->rowCount();
    lane.rows.reserve(n);
    w->sceneSlots()->nodeSlots().reserve(w->sceneSlots()->nodeSlots().size() + n);
    for (int r = 0; r < n; ++r) {
        const QModelIndex index = model->index(r, 0);
        if (!index.isValid() || !index.internalPointer())
            break;
        // The row's texts from its item (as the model's data() gives them).
        const auto *item = static_cast<const ActionItem *>(index.internalPointer());
        Row row;
        row.index = index;
        WorkAreaNodeSlots::NodeSlot slot;
        slot.index = index;
        row.uid = item->text(col(TaskColumn::UID));
        row.projectUID = item->text(col(TaskColumn::Project));
        slot.setIds(item->values());
        slot.type = AIActionMapWidget::rowKind(item->text(col(TaskColumn::Type)));
        slot.level = 1;
        // A quadrant's rows belong to their panel (selection, keys).
        if (lane.quadrant) {
            slot.panelUID = lane.panelUID;
            slot.loadflag = lane.loadflag;
        }
        lane.rows.append(row);
        w->sceneSlots()->nodeSlots().append(slot);
    }
    w->sceneSlots()->bumpNodeSlotsGeneration();
    w->invalidateNodeLookup();
    // The lane's header counts its cards, made or not.
    if (lane.frame) {
        if (!lane.quadrant)
            lane.frame->setCardTotal(lane.rows.size());
        lane.frame->setRowCount(lane.rows.size());
    }
    _lanes.append(lane);
}

bool KanbanCards::showsLanes() const
{
    return w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN
           || w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower;
}

void KanbanCards::stack(QQuickItem *content)
{
    Lane *lane = laneOf(content);
    if (lane && lane->quadrant)
        stackQuadrant(*lane);
    else
        _kanban->build()->layoutLane(content, nullptr, false, 0, 0);
}

void KanbanCards::stackQuadrant(Lane &lane)
{
    // One row under the other, a point apart (rows not made yet at the
    // estimated height); the content is as tall as its rows.
    if (!lane.content)
        return;
    const double p = pixelScaleFactor();
    const int estimate = estimatedCardHeight();
    int y = 1;
    for (Row &row : lane.rows) {
        QQuickItem *node = row.card;
        if (!node && row.measured)
            continue;
        row.y = y;
        if (!node) {
            y += estimate + 1;
            continue;
        }
        node->setPosition(QPointF(p, y));
        row.height = int(node->height());
        y += row.height + 1;
    }
    lane.content->setHeight(y);
}

QStringList KanbanCards::allRowUIDs() const
{
    QStringList uids;
    for (const Lane &lane : _lanes)
        for (const Row &row : lane.rows)
            uids << row.uid;
    return uids;
}

// --- The batched values --------------------------------------------------------------------

void KanbanCards::readExtras(const QStringList &uids)
{
    QStringList missing;
    for (const QString &uid : uids)
        if (!uid.isEmpty() && !_subtasks.contains(uid))
            missing << uid;
    if (missing.isEmpty())
        return;
    QSqlDatabase db = w->db().isValid() ? w->db() : QSqlDatabase::database(QStringLiteral("MASTER"), false);
    if (!db.isOpen())
        return;
    // The open subtasks the cards list, for all cards in one statement.
    const QHash<QString, QVector<SubtasksModel::Row>> subtrees = SubtasksModel::readSubtrees(db, missing, false, nullptr,
                                                                                                   w->libraryAuthenticationLevel());
    for (auto it = subtrees.constBegin(); it != subtrees.constEnd(); ++it)
        _subtasks.insert(it.key(), it.value());
    // Which cards have a thumbnail (the picture itself is read for those only).
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QLatin1String(kThumbnailsOf));
    q.addBindValue(Json::stringArray(missing));
    if (q.exec()) {
        while (q.next())
            _thumbnailUIDs.insert(q.value(0).toString());
        _thumbnailsRead = true;
    } else {
        _thumbnailsRead = false;
    }
}

void KanbanCards::startExtrasRead(const QString &projectUID)
{
    finishExtrasRead(false);
    QSqlDatabase db = w->db().isValid() ? w->db() : QSqlDatabase::database(QStringLiteral("MASTER"), false);
    // Only where a second connection reads what this one sees.
    if (projectUID.isEmpty() || !XALibraryCountReader::workerCanRead(db) || !nothingUncommitted(db))
        return;
    _extrasRead = QSharedPointer<ExtrasRead>::create();
    _extrasRead->file = db.databaseName();
    _extrasRead->project = projectUID;
    _extrasRead->authenticationLevel = w->libraryAuthenticationLevel();
    ExtrasRead *read = _extrasRead.get();
    read->thread = std::thread([read]() {
        read->run();
        read->finished = true;
    });
}

void KanbanCards::finishExtrasRead(bool keep)
{
    if (!_extrasRead)
        return;
    const QSharedPointer<ExtrasRead> read = _extrasRead;
    _extrasRead.reset();
    if (read->thread.joinable())
        read->thread.join();
    if (!keep || !read->done)
        return;
    // Rows read on the window's thread meanwhile are as new or newer.
    for (auto it = read->subtrees.constBegin(); it != read->subtrees.constEnd(); ++it)
        if (!_subtasks.contains(it.key()))
            _subtasks.insert(it.key(), it.value());
    _thumbnailUIDs.unite(read->thumbnails);
    _thumbnailsRead = read->thumbnailsRead;
}

bool KanbanCards::collectExtrasRead()
{
    if (!_extrasRead)
        return true;
    if (!_extrasRead->finished)
        return false;
    finishExtrasRead(true);
    return true;
}

const QVector<SubtasksModel::Row> *KanbanCards::batchedSubtasks(const QString &uid) const
{
    if (!_making)
        return nullptr;
    auto it = _subtasks.constFind(uid);
    return it == _subtasks.constEnd() ? nullptr : &it.value();
}

bool KanbanCards::knownWithoutThumbnail(const QString &uid) const
{
    return _making && _thumbnailsRead && _subtasks.contains(uid) && !_thumbnailUIDs.contains(uid);
}

// --- Making cards ----------------------------------------------------------------------------

QQuickItem *KanbanCards::makeCard(Lane &lane, int r)
{
    if (r < 0 || r >= lane.rows.size() || !lane.content || !lane.model)
        return nullptr;
    {
        Row &row = lane.rows[r];
        if (row.card)
            return row.card;
        if (!row.index.isValid() || row.index.model() != lane.model.data())
            return nullptr;
    }
    const QModelIndex index = lane.rows.at(r).index;
    QPointer<QQuickItem> content = lane.content;
    const QAbstractItemModel *model = lane.model;
    const bool quadrant = lane.quadrant;
    QPointer<QQuickItem> panel = lane.panel;
    const QString panelUID = lane.panelUID;
    const int loadflag = lane.loadflag;
    const int generation = w->sceneSlots()->nodeSlotsGeneration();
    QPointer<QQuickItem> card;
    if (quadrant) {
        // A quadrant's row as the matrix makes it (a parked row node of
        // its look where one waits).
        card = w->sceneLayout()->createNodeItem(index, 1, content);
        if (card) {
            w->sceneLayout()->writeNodeProperty(card, "isPartOfDashboard", true);
            w->sceneLayout()->writeNodeProperty(card, "panelUID", panelUID);
            w->sceneLayout()->writeNodeProperty(card, "loadflag", loadflag);
            card->setProperty("panelItem", QVariant::fromValue<QObject *>(panel.data()));
        }
    } else {
        // A card of the board before (of the same look) shows the row, else
        // a new one is made.
        card = w->sceneSlots()->nodePool().isEmpty() ? nullptr : w->sceneSlots()->reuseParkedNode(index, 1);
        if (card) {
            card->setParent(content);
            card->setParentItem(content);
            card->setVisible(true);
        } else {
            card = w->sceneLayout()->createNodeItem(index, 1, content);
        }
        if (card)
            card->setProperty(WorkAreaNodeSlots::kNodeLookProperty, w->sceneSlots()->nodeLookKey(index));
    }
    if (card) {
        // A card's height settles while the window polishes its items for
        // the next frame (its Column places its rows then, after its text
        // was laid out at its width or a picture loaded). The lane is
        // stacked again right there, whenever the card's height differs from
        // the one its stacking assumed, so that the frame drawn next never
        // shows cards over each other; a stacking left for the event loop
        // would come after that frame (and after any picture taken of it).
        if (!_restackHooked.contains(card.data())) {
            QObject *raw = card.data();
            _restackHooked.insert(raw);
            connect(card, &QObject::destroyed, this, [this, raw]() { _restackHooked.remove(raw); });
            QPointer<QQuickItem> self = card;
            connect(card, &QQuickItem::heightChanged, this, [this, self]() {
                if (!self || !showsLanes())
                    return;
                // While a card or a lane is dragged, the drag's own steps
                // stack the lanes (with the gap).
                if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN && _kanban->build()->dragging())
                    return;
                QQuickItem *content = self->parentItem();
                const Lane *lane = laneOf(content);
                if (!lane)
                    return;
                const int h = int(self->height());
                for (const Row &row : lane->rows)
                    if (row.card == self) {
                        if (row.height != h)
                            stack(content);
                        return;
                    }
            });
        }
    }
    // Making a card runs QML: the lanes may have changed meanwhile.
    Lane *now = laneForModel(model);
    if (!card || !content || !now || now->content != content || r >= now->rows.size()
        || now->rows.at(r).index != index || now->rows.at(r).card) {
        WorkAreaScene::destroyNode(card);
        return now && r < now->rows.size() ? now->rows.at(r).card.data() : nullptr;
    }
    Row &row = now->rows[r];
    row.card = card;
    const double p = pixelScaleFactor();
    const int inset = quadrant ? int(p) : w->look()->geometry().kanbanCardInset;
    if (quadrant) {
        card->setX(p);
        if (now->rowWidth > 0)
            card->setWidth(now->rowWidth);
    } else {
        card->setX(inset);
        card->setWidth(content->width() > 0 ? content->width() - 2 * inset
                                            : w->look()->geometry().kanbanSwimLaneWidth - 28 * p);
    }
    card->setY(row.y);
    // Children stand in row order: the card goes before the next made one.
    for (int k = r + 1; k < now->rows.size(); ++k)
        if (QQuickItem *next = now->rows.at(k).card) {
            if (next != card && next->parentItem() == content)
                card->stackBefore(next);
            break;
        }
    const int h = int(card->height());
    row.height = h;
    row.measured = true;
    _cardHeightSum += h;
    ++_cardHeightCount;
    // The row's slot takes the card.
    int position = -1;
    if (generation == w->sceneSlots()->nodeSlotsGeneration()) {
        for (int i = 0; i < w->sceneSlots()->nodeSlots().size(); ++i)
            if (!w->sceneSlots()->nodeSlots().at(i).node && w->sceneSlots()->nodeSlots().at(i).index == index) {
                position = i;
                break;
            }
    }
    if (position < 0)
        for (int i = 0; i < w->sceneSlots()->nodeSlots().size(); ++i)
            if (w->sceneSlots()->nodeSlots().at(i).index == index) {
                position = i;
                break;
            }
    if (position >= 0) {
        WorkAreaNodeSlots::NodeSlot &slot = w->sceneSlots()->nodeSlots()[position];
        slot.node = card;
        slot.made = true;
        slot.box = QRect(inset, row.y, int(card->width()), h);
    }
    if (quadrant) {
        w->setPanelLineHeight(qMax(w->panelLineHeight(), h));
        // The current row of the current quadrant shows as selected when it
        // is made later.
        auto *selection = now->frame ? qobject_cast<QItemSelectionModel *>(now->frame->selectionModel()) : nullptr;
        if (selection && now->frame->selected() && selection->currentIndex().isValid()
            && selection->currentIndex().row() == index.row() && selection->currentIndex().parent() == index.parent())
            w->callQml(card, "select", {false});
        return card;
    }
    // The selected card shows as selected when it is made later.
    if (!w->selection()->kanbanLastSelectionUID().isEmpty() && row.uid == w->selection()->kanbanLastSelectionUID() && now->frame
        && now->frame->uid() == w->selection()->kanbanLastSelectionLaneUID())
        w->callQml(card, "select", {false});
    return card;
}

int KanbanCards::makeCards(Lane &lane, const QVector<int> &rows)
{
    QStringList uids, projects;
    QVector<int> todo;
    for (int r : rows) {
        if (r < 0 || r >= lane.rows.size() || lane.rows.at(r).card || lane.rows.at(r).measured)
            continue;
        todo << r;
        uids << lane.rows.at(r).uid;
        projects << lane.rows.at(r).projectUID;
    }
    if (todo.isEmpty())
        return 0;
    const bool wasMaking = _making;
    _making = true;
    QPointer<QQuickItem> content = lane.content;
    const QAbstractItemModel *model = lane.model;
    // The board's batched read when it is done, else these cards' own rows
    // (a quadrant's rows show no subtasks).
    if (!lane.quadrant) {
        collectExtrasRead();
        readExtras(uids);
    }
    // The cards' values and pills beyond their rows, in a few statements.
    const bool wasValid = w->nodeValues()->rowExtrasValid();
    w->nodeValues()->clearRowExtras();
    w->nodeValues()->loadRowValuesFor(uids, projects);
    int made = 0;
    for (int r : qAsConst(todo)) {
        Lane *now = laneForModel(model);
        if (!now || now->content != content)
            break;
        if (makeCard(*now, r))
            ++made;
    }
    w->nodeValues()->setRowExtrasValid(wasValid);
    w->nodeValues()->clearRowExtras();
    _making = wasMaking;
    return made;
}

QQuickItem *KanbanCards::cardInLane(Lane &lane, const QString &uid, bool *found)
{
    if (found)
        *found = false;
    for (int r = 0; r < lane.rows.size(); ++r) {
        const Row &row = lane.rows.at(r);
        if (row.uid != uid)
            continue;
        // Taken off the board since it was made.
        if (!row.card && row.measured)
            continue;
        if (found)
            *found = true;
        if (row.card)
            return row.card;
        QPointer<QQuickItem> content = lane.content;
        makeCards(lane, {r});
        Lane *now = laneOf(content);
        if (!now || r >= now->rows.size())
            return nullptr;
        QQuickItem *card = now->rows.at(r).card;
        // The cards below it move by what its height differs from the estimate.
        if (card && !_making)
            stack(content);
        return card;
    }
    return nullptr;
}

QQuickItem *KanbanCards::cardFor(const QString &laneUID, const QString &uid)
{
    if (uid.isEmpty())
        return nullptr;
    for (int i = 0; i < _lanes.size(); ++i) {
        Lane &lane = _lanes[i];
        if (!lane.content || (!laneUID.isEmpty() && (!lane.frame || lane.frame->uid() != laneUID)))
            continue;
        bool found = false;
        QQuickItem *card = cardInLane(lane, uid, &found);
        if (found)
            return card;
    }
    return nullptr;
}

QQuickItem *KanbanCards::cardForRow(const QModelIndex &index, const QString &uid)
{
    Lane *lane = index.isValid() && !uid.isEmpty() ? laneForModel(index.model()) : nullptr;
    return lane ? cardInLane(*lane, uid) : nullptr;
}

QStringList KanbanCards::laneRowUIDs(const QString &swimLaneUID) const
{
    QStringList out;
    for (const Lane &lane : _lanes)
        if (lane.content && lane.frame && lane.frame->uid() == swimLaneUID) {
            for (const Row &row : lane.rows)
                if (row.card || !row.measured)
                    out << row.uid;
            break;
        }
    return out;
}

bool KanbanCards::scrollIntoLaneView(QQuickItem *card)
{
    const Lane *lane = card ? laneOf(card->parentItem()) : nullptr;
    if (!lane || !lane->frame)
        return false;
    BoardFrame *frame = lane->frame;
    const int view = frame->contentVisibleHeight();
    if (view <= 0)
        return true;
    // A little of the neighbouring rows shows too, so the way on is seen.
    const int margin = 10;
    const int y = qRound(card->y());
    const int h = qRound(card->height());
    const int top = frame->contentY();
    int to = top;
    if (y < top || h + 2 * margin > view)
        to = y - margin;
    else if (y + h > top + view)
        to = y + h + margin - view;
    to = qMax(0, qMin(to, qRound(lane->content->height()) - view));
    if (to != top)
        frame->setContentY(to);
    return true;
}

QHash<int, KanbanCards::QuadrantAnchor> KanbanCards::quadrantAnchors(const QString &panelUID) const
{
    QHash<int, QuadrantAnchor> anchors;
    const int estimate = estimatedCardHeight();
    for (const Lane &lane : _lanes) {
        if (!lane.quadrant || !lane.content || !lane.frame || lane.panelUID != panelUID)
            continue;
        const int top = lane.frame->contentY();
        if (top <= 0)
            continue;
        for (const Row &row : lane.rows) {
            if (!row.card && row.measured)
                continue;
            if (row.y + (row.measured ? row.height : estimate) > top) {
                anchors.insert(lane.loadflag, {row.uid, row.y - top, top});
                break;
            }
        }
    }
    return anchors;
}

void KanbanCards::restoreQuadrantAnchors(const QHash<int, QuadrantAnchor> &anchors)
{
    for (Lane &lane : _lanes) {
        if (!lane.quadrant || !lane.content || !lane.frame || !anchors.contains(lane.loadflag))
            continue;
        const QuadrantAnchor anchor = anchors.value(lane.loadflag);
        int to = anchor.top;
        for (const Row &row : qAsConst(lane.rows))
            if (row.uid == anchor.uid && (row.card || !row.measured)) {
                to = row.y - anchor.offset;
                break;
            }
        lane.frame->setContentY(qMax(0, to));
    }
}

int KanbanCards::madeCardCount() const
{
    int n = 0;
    for (const Lane &lane : _lanes)
        if (lane.content)
            for (const Row &row : lane.rows)
                n += row.card ? 1 : 0;
    return n;
}

bool KanbanCards::laneNearView(const QQuickItem *content) const
{
    const qreal width = w->scrollViewItem() && w->scrollViewItem()->width() > 0 ? w->scrollViewItem()->width()
                                                                               : WorkAreaNodeSlots::kUnlaidViewHeight;
    const qreal margin = _exactView ? 0.0
                         : _fillAhead ? width / kAheadDivisor
                                      : WorkAreaNodeSlots::kShownMargin * pixelScaleFactor();
    return laneNearView(content, margin);
}

bool KanbanCards::laneNearView(const QQuickItem *content, qreal margin) const
{
    if (!content || !w->scrollViewItem())
        return content != nullptr;
    // The matrix's quadrants fill the view.
    if (const Lane *lane = laneOf(content))
        if (lane->quadrant)
            return true;
    const QList<QPointer<QQuickItem>> &frames = _kanban->build()->laneFrames();
    QQuickItem *frame = content->parentItem();
    while (frame && !frames.contains(frame))
        frame = frame->parentItem();
    if (!frame)
        return false;
    const qreal left = _kanban->boards()->scrollValue("mapX").toReal();
    const qreal width =
        w->scrollViewItem()->width() > 0 ? w->scrollViewItem()->width() : WorkAreaNodeSlots::kUnlaidViewHeight;
    return frame->x() + frame->width() >= left - margin && frame->x() <= left + width + margin;
}

bool KanbanCards::cardsInViewMade() const
{
    const int estimate = estimatedCardHeight();
    for (const Lane &lane : _lanes) {
        if (lane.quadrant || !lane.content || !lane.frame || !laneNearView(lane.content, 0.0))
            continue;
        const int top = lane.frame->contentY();
        int height = lane.frame->contentVisibleHeight();
        if (height <= 0)
            height = WorkAreaNodeSlots::kUnlaidViewHeight;
        for (const Row &row : lane.rows) {
            if (row.y > top + height)
                break;
            if (!row.card && !row.measured && row.y + estimate >= top)
                return false;
        }
    }
    return true;
}

void KanbanCards::makeInView(Lane &lane)
{
    if (!lane.content || lane.rows.isEmpty() || !laneNearView(lane.content))
        return;
    QPointer<QQuickItem> content = lane.content;
    QPointer<BoardFrame> frame = lane.frame;
    const QAbstractItemModel *model = lane.model;
    // The lane's scrolling that the stacking below may cause makes nothing
    // meanwhile.
    const bool wasMaking = _making;
    _making = true;
    struct Restore {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{_making, wasMaking};
    // A few rounds: the made cards' heights move the rows below them.
    for (int round = 0; round < 8; ++round) {
        Lane *now = laneForModel(model);
        if (!now || now->content != content || !frame)
            return;
        const int top = frame->contentY();
        int height = frame->contentVisibleHeight();
        if (height <= 0)
            height = WorkAreaNodeSlots::kUnlaidViewHeight;
        const int margin = _exactView ? 0
                           : _fillAhead ? height / kAheadDivisor
                                        : int(WorkAreaNodeSlots::kShownMargin * pixelScaleFactor());
        const int from = top - margin, to = top + height + margin;
        const int estimate = estimatedCardHeight();
        QVector<int> rows;
        // The first row in view: it stays where it shows when the heights
        // above it change (measured cards, a new estimate).
        int anchor = -1;
        for (int r = 0; r < now->rows.size(); ++r) {
            const Row &row = now->rows.at(r);
            if (!row.card && row.measured)
                continue;
            const int h = row.measured ? row.height : estimate;
            if (row.y > to)
                break;
            if (anchor < 0 && row.y + h >= top)
                anchor = r;
            if (!row.card && !row.measured && row.y + h >= from)
                rows << r;
        }
        const int anchorY = anchor >= 0 ? now->rows.at(anchor).y : 0;
        if (rows.isEmpty() || makeCards(*now, rows) == 0)
            return;
        // While a card or a lane is dragged, the drag's own steps stack the
        // lanes (with the gap); the cards made stand where their rows were.
        if (!now->quadrant && _kanban->build()->dragging())
            return;
        stack(content);
        now = laneForModel(model);
        if (!now || now->content != content || !frame)
            return;
        if (anchor >= 0 && anchor < now->rows.size() && top > 0) {
            const int dy = now->rows.at(anchor).y - anchorY;
            if (dy != 0)
                frame->setContentY(qMax(0, top + dy));
        }
    }
}

void KanbanCards::makeInView()
{
    if (!showsLanes())
        return;
    // The lanes in the board's view and one lane beyond it on either side
    // make their buttons; the others keep what they made.
    const qreal left = w->scrollViewItem() ? _kanban->boards()->scrollValue("mapX").toReal() : 0;
    const qreal width = w->scrollViewItem() && w->scrollViewItem()->width() > 0 ? w->scrollViewItem()->width()
                                                                            : WorkAreaNodeSlots::kUnlaidViewHeight;
    const qreal step = _exactView ? 0.0
                                  : w->look()->geometry().kanbanSwimLaneWidth + w->look()->geometry().kanbanSwimLaneSpacing;
    if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        for (const QPointer<QQuickItem> &frame : qAsConst(_kanban->build()->laneFrames()))
            if (BoardFrame *lane = BoardFrame::of(frame))
                if (!lane->nearView() && frame->x() + frame->width() >= left - step
                    && frame->x() <= left + width + step)
                    lane->setNearView(true);
    if (_making)
        return;
    // (each lane guards itself while its cards are made)
    QVector<QPointer<QQuickItem>> contents;
    for (const Lane &lane : qAsConst(_lanes))
        if (lane.content)
            contents << lane.content;
    for (const QPointer<QQuickItem> &content : qAsConst(contents))
        if (Lane *lane = laneOf(content))
            makeInView(*lane);
}

void KanbanCards::makeExactlyInView()
{
    const bool was = _exactView;
    _exactView = true;
    makeInView();
    _exactView = was;
}

void KanbanCards::makeAroundView()
{
    const bool was = _fillAhead;
    _fillAhead = true;
    makeInView();
    _fillAhead = was;
}

void KanbanCards::scheduleFill()
{
    // The rows and lanes just beyond the view get their cards once the view
    // has been still for a moment.
    if (!_fillTimer) {
        _fillTimer = new QTimer(this);
        _fillTimer->setSingleShot(true);
        connect(_fillTimer, &QTimer::timeout, this, [this]() {
            QObject::disconnect(_fillAfterFrame);
            if (w->scene()->rebuildInProgress() || !showsLanes())
                return;
            _fillAhead = true;
            makeInView();
            _fillAhead = false;
        });
    }
    QObject::disconnect(_fillAfterFrame);
    _fillTimer->start(kFillDelayMs);
}

void KanbanCards::scheduleFillAfterFrame()
{
    scheduleFill();
    QQuickWindow *window = w->mapContainer() ? w->mapContainer()->window() : nullptr;
    if (!window || !window->isExposed())
        return;
    _fillTimer->start(kFillFrameWaitMs);
    _fillAfterFrame = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this]() {
            QObject::disconnect(_fillAfterFrame);
            if (_fillTimer && _fillTimer->isActive())
                _fillTimer->start(kFillDelayMs);
        },
        Qt::QueuedConnection);
}

void KanbanCards::laneViewChanged(QQuickItem *content)
{
    if (w->scene()->rebuildInProgress() || _making || !showsLanes())
        return;
    if (Lane *lane = laneOf(content)) {
        makeInView(*lane);
        scheduleFill();
    }
}

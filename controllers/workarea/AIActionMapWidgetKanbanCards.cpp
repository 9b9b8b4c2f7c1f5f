// The cards of the kanban board, made near the view only: every top-level
// row of a lane's model has a row (and a node slot) from the build on, with
// the place the card stacking gives it; a card is made when its row comes
// near its lane's view while the lane is near the board's view, or when
// another part asks for it (selection, look-ups, keys, drops). The values
// the cards show beyond their rows are read in batches: the subtasks and
// thumbnails of all cards of the board in one read per build, the other
// values and pills of the cards made together.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QQuickItem>
#include <QSqlQuery>
#include <QTimer>

#include "core/ActionItem.h"
#include "core/Json.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"

namespace {
const QString kAddList = SpecialList::AddList;

QQuickItem *laneContentOf(QQuickItem *frame)
{
    return frame ? XAQMLHelper::findVisualItem(frame, QStringLiteral("swimLaneContent_")) : nullptr;
}

// A first guess of a card's height (one title line, no dates), before any
// card of the board was made.
constexpr int kCardHeightGuess = 44;
// Rows this far beyond a lane's view, and lanes this far beyond the
// board's, get their cards a moment after the view's own.
constexpr int kAheadDivisor = 2;
constexpr int kFillDelayMs = 40;
} // namespace

int AIActionMapWidget::kanbanEstimatedCardHeight() const
{
    if (_kanbanCardHeightCount > 0)
        return _kanbanCardHeightSum / _kanbanCardHeightCount;
    return qRound(kCardHeightGuess * pixelScaleFactor() * _scaleFactor);
}

AIActionMapWidget::KanbanLaneRows *AIActionMapWidget::kanbanLaneOf(const QQuickItem *content)
{
    if (!content)
        return nullptr;
    for (KanbanLaneRows &lane : _kanbanLaneRows)
        if (lane.content == content)
            return &lane;
    return nullptr;
}

const AIActionMapWidget::KanbanLaneRows *AIActionMapWidget::kanbanLaneOf(const QQuickItem *content) const
{
    return const_cast<AIActionMapWidget *>(this)->kanbanLaneOf(content);
}

AIActionMapWidget::KanbanLaneRows *AIActionMapWidget::kanbanLaneForModel(const QAbstractItemModel *model)
{
    if (!model)
        return nullptr;
    for (KanbanLaneRows &lane : _kanbanLaneRows)
        if (lane.content && lane.model == model)
            return &lane;
    return nullptr;
}

void AIActionMapWidget::releaseKanbanCardsForReuse()
{
    // The made cards outlive their lanes, so that the next board's rows can
    // show in them (the scene's reset parks them; their lane goes).
    if (!_mapContainer)
        return;
    for (const KanbanLaneRows &lane : qAsConst(_kanbanLaneRows))
        for (const KanbanCardRow &row : lane.rows)
            if (row.card && !row.card->property("isEditing").toBool() && !row.card->property("inDragOperation").toBool())
                row.card->setParent(_mapContainer);
}

void AIActionMapWidget::clearKanbanLaneRows()
{
    _kanbanLaneRows.clear();
    _kanbanSubtasks.clear();
    _kanbanThumbnailUIDs.clear();
    _kanbanThumbnailsRead = false;
    _kanbanCardHeightSum = 0;
    _kanbanCardHeightCount = 0;
}

void AIActionMapWidget::forgetKanbanLaneRows(QQuickItem *content)
{
    for (int i = 0; i < _kanbanLaneRows.size(); ++i) {
        KanbanLaneRows &lane = _kanbanLaneRows[i];
        if (lane.content != content)
            continue;
        const QAbstractItemModel *model = lane.model;
        for (KanbanCardRow &row : lane.rows)
            if (row.card) {
                row.card->setVisible(false);
                row.card->setParentItem(nullptr);
                row.card->deleteLater();
            }
        for (int p = _nodeSlots.size() - 1; p >= 0; --p) {
            const NodeSlot &s = _nodeSlots.at(p);
            if ((model && s.index.model() == model) || (s.made && !s.node))
                _nodeSlots.removeAt(p);
        }
        ++_nodeSlotsGeneration;
        invalidateNodeLookup();
        _kanbanLaneRows.removeAt(i);
        return;
    }
}

void AIActionMapWidget::setKanbanLaneRows(QQuickItem *content, ActionModel *model)
{
    if (!content || !model)
        return;
    forgetKanbanLaneRows(content);
    KanbanLaneRows lane;
    lane.content = content;
    lane.model = model;
    const int n = model->rowCount();
    lane.rows.reserve(n);
    _nodeSlots.reserve(_nodeSlots.size() + n);
    for (int r = 0; r < n; ++r) {
        const QModelIndex index = model->index(r, 0);
        if (!index.isValid() || !index.internalPointer())
            break;
        // The row's texts from its item (as the model's data() gives them).
        const auto *item = static_cast<const ActionItem *>(index.internalPointer());
        KanbanCardRow row;
        row.index = index;
        NodeSlot slot;
        slot.index = index;
        slot.uid = row.uid = item->text(col(TaskColumn::UID));
        slot.projectUID = row.projectUID = item->text(col(TaskColumn::Project));
        slot.type = rowKind(item->text(col(TaskColumn::Type)));
        slot.level = 1;
        lane.rows.append(row);
        _nodeSlots.append(slot);
    }
    ++_nodeSlotsGeneration;
    invalidateNodeLookup();
    // The lane's header counts its cards, made or not.
    content->setProperty("cardTotal", lane.rows.size());
    _kanbanLaneRows.append(lane);
}

void AIActionMapWidget::readKanbanCardExtras(const QStringList &uids)
{
    QStringList missing;
    for (const QString &uid : uids)
        if (!uid.isEmpty() && !_kanbanSubtasks.contains(uid))
            missing << uid;
    if (missing.isEmpty())
        return;
    QSqlDatabase db = _db.isValid() ? _db : QSqlDatabase::database(QStringLiteral("MASTER"), false);
    if (!db.isOpen())
        return;
    // The open subtasks the cards list, for all cards in one statement.
    const QHash<QString, QVector<SubtasksModel::Row>> subtrees = SubtasksModel::readSubtrees(db, missing, false);
    for (auto it = subtrees.constBegin(); it != subtrees.constEnd(); ++it)
        _kanbanSubtasks.insert(it.key(), it.value());
    // Which cards have a thumbnail (the picture itself is read for those only).
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select distinct itemuid from aiattachments where att_type='Thumbnail' and attachment is "
                             "not null and itemuid in (select value from json_each(?))"));
    q.addBindValue(Json::stringArray(missing));
    if (q.exec()) {
        while (q.next())
            _kanbanThumbnailUIDs.insert(q.value(0).toString());
        _kanbanThumbnailsRead = true;
    } else {
        _kanbanThumbnailsRead = false;
    }
}

QQuickItem *AIActionMapWidget::makeKanbanCard(KanbanLaneRows &lane, int r)
{
    if (r < 0 || r >= lane.rows.size() || !lane.content || !lane.model)
        return nullptr;
    {
        KanbanCardRow &row = lane.rows[r];
        if (row.card)
            return row.card;
        if (!row.index.isValid() || row.index.model() != lane.model.data())
            return nullptr;
    }
    const QModelIndex index = lane.rows.at(r).index;
    QPointer<QQuickItem> content = lane.content;
    const QAbstractItemModel *model = lane.model;
    const int generation = _nodeSlotsGeneration;
    // A card of the board before (of the same look) shows the row, else a
    // new one is made.
    QPointer<QQuickItem> card = _nodePool.isEmpty() ? nullptr : reuseParkedNode(index, 1);
    if (card) {
        card->setParent(content);
        card->setParentItem(content);
        card->setVisible(true);
    } else {
        card = createNodeItem(index, 1, content);
    }
    if (card) {
        card->setProperty(kNodeLookProperty, nodeLookKey(index));
        // A card's height settles while the window polishes its items for
        // the next frame (its Column places its rows then, after its text
        // was laid out at its width or a picture loaded). The lane is
        // stacked again right there, whenever the card's height differs from
        // the one its stacking assumed, so that the frame drawn next never
        // shows cards over each other; a stacking left for the event loop
        // would come after that frame (and after any picture taken of it).
        if (!card->property("_kanbanRestackHooked").toBool()) {
            card->setProperty("_kanbanRestackHooked", true);
            QPointer<QQuickItem> self = card;
            connect(card, &QQuickItem::heightChanged, this, [this, self]() {
                if (!self || _mapStyle != XA_MapStyle_KANBAN)
                    return;
                // While a card or a lane is dragged, the drag's own steps
                // stack the lanes (with the gap).
                if (!_kanbanDragNodeUID.isEmpty() || !_kanbanDragSwimLaneUID.isEmpty())
                    return;
                QQuickItem *content = self->parentItem();
                const KanbanLaneRows *lane = kanbanLaneOf(content);
                if (!lane)
                    return;
                const int h = int(self->height());
                for (const KanbanCardRow &row : lane->rows)
                    if (row.card == self) {
                        if (row.height != h)
                            layoutKanbanSwimLaneForNodeInContainer(content, nullptr, false, 0, 0);
                        return;
                    }
            });
        }
    }
    // Making a card runs QML: the lanes may have changed meanwhile.
    KanbanLaneRows *now = kanbanLaneForModel(model);
    if (!card || !content || !now || now->content != content || r >= now->rows.size()
        || now->rows.at(r).index != index || now->rows.at(r).card) {
        destroyNode(card);
        return now && r < now->rows.size() ? now->rows.at(r).card.data() : nullptr;
    }
    KanbanCardRow &row = now->rows[r];
    row.card = card;
    const double p = pixelScaleFactor();
    const int inset = _kanbanCardInset;
    card->setX(inset);
    card->setWidth(content->width() > 0 ? content->width() - 2 * inset : _kanbanSwimLaneWidth - 28 * p);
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
    _kanbanCardHeightSum += h;
    ++_kanbanCardHeightCount;
    // The row's slot takes the card.
    int position = -1;
    if (generation == _nodeSlotsGeneration) {
        for (int i = 0; i < _nodeSlots.size(); ++i)
            if (!_nodeSlots.at(i).node && _nodeSlots.at(i).index == index) {
                position = i;
                break;
            }
    }
    if (position < 0)
        for (int i = 0; i < _nodeSlots.size(); ++i)
            if (_nodeSlots.at(i).index == index) {
                position = i;
                break;
            }
    if (position >= 0) {
        NodeSlot &slot = _nodeSlots[position];
        slot.node = card;
        slot.made = true;
        slot.box = QRect(inset, row.y, int(card->width()), h);
    }
    // The selected card shows as selected when it is made later.
    if (!_kanbanLastSelectionUID.isEmpty() && row.uid == _kanbanLastSelectionUID
        && content->property("uid").toString() == _kanbanLastSelectionLaneUID)
        callQml(card, "select", {false});
    return card;
}

int AIActionMapWidget::makeKanbanCards(KanbanLaneRows &lane, const QVector<int> &rows)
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
    const bool wasMaking = _kanbanMakingCards;
    _kanbanMakingCards = true;
    QPointer<QQuickItem> content = lane.content;
    const QAbstractItemModel *model = lane.model;
    readKanbanCardExtras(uids);
    // The cards' values and pills beyond their rows, in a few statements.
    const bool wasValid = _rowExtrasValid;
    _rowExtras.clear();
    loadRowValuesFor(uids, projects);
    int made = 0;
    for (int r : qAsConst(todo)) {
        KanbanLaneRows *now = kanbanLaneForModel(model);
        if (!now || now->content != content)
            break;
        if (makeKanbanCard(*now, r))
            ++made;
    }
    _rowExtrasValid = wasValid;
    _rowExtras.clear();
    _kanbanMakingCards = wasMaking;
    return made;
}

QQuickItem *AIActionMapWidget::kanbanCardFor(const QString &laneUID, const QString &uid)
{
    if (uid.isEmpty())
        return nullptr;
    for (int i = 0; i < _kanbanLaneRows.size(); ++i) {
        KanbanLaneRows &lane = _kanbanLaneRows[i];
        if (!lane.content || (!laneUID.isEmpty() && lane.content->property("uid").toString() != laneUID))
            continue;
        for (int r = 0; r < lane.rows.size(); ++r) {
            const KanbanCardRow &row = lane.rows.at(r);
            if (row.uid != uid)
                continue;
            if (row.card)
                return row.card;
            // Taken off the board since it was made.
            if (row.measured)
                continue;
            QPointer<QQuickItem> content = lane.content;
            makeKanbanCards(lane, {r});
            KanbanLaneRows *now = kanbanLaneOf(content);
            if (!now || r >= now->rows.size())
                return nullptr;
            QQuickItem *card = now->rows.at(r).card;
            // The cards below it move by what its height differs from the estimate.
            if (card && !_kanbanMakingCards)
                layoutKanbanSwimLaneForNodeInContainer(content, nullptr, false, 0, 0);
            return card;
        }
    }
    return nullptr;
}

QStringList AIActionMapWidget::kanbanLaneRowUIDs(const QString &swimLaneUID) const
{
    QStringList out;
    if (const KanbanLaneRows *lane = kanbanLaneOf(laneContentOf(kanbanSwimLaneForSwimLaneUID(swimLaneUID))))
        for (const KanbanCardRow &row : lane->rows)
            if (row.card || !row.measured)
                out << row.uid;
    return out;
}

int AIActionMapWidget::kanbanMadeCardCount() const
{
    int n = 0;
    for (const KanbanLaneRows &lane : _kanbanLaneRows)
        if (lane.content)
            for (const KanbanCardRow &row : lane.rows)
                n += row.card ? 1 : 0;
    return n;
}

bool AIActionMapWidget::kanbanLaneNearView(const QQuickItem *content) const
{
    if (!content || !_mapScrollView)
        return content != nullptr;
    QQuickItem *frame = content->parentItem();
    while (frame && !_kanbanswimlanemap.contains(frame))
        frame = frame->parentItem();
    if (!frame)
        return false;
    const qreal left = boardScrollValue("mapX").toReal();
    const qreal width = _mapScrollView->width() > 0 ? _mapScrollView->width() : kUnlaidViewHeight;
    const qreal margin = _kanbanFillTimer && _kanbanFillTimer->property("ahead").toBool()
                             ? width / kAheadDivisor
                             : kShownMargin * pixelScaleFactor();
    return frame->x() + frame->width() >= left - margin && frame->x() <= left + width + margin;
}

void AIActionMapWidget::makeKanbanCardsInView(KanbanLaneRows &lane)
{
    if (!lane.content || lane.rows.isEmpty() || !kanbanLaneNearView(lane.content))
        return;
    QPointer<QQuickItem> content = lane.content;
    const QAbstractItemModel *model = lane.model;
    const bool ahead = _kanbanFillTimer && _kanbanFillTimer->property("ahead").toBool();
    // The lane's scrolling that the stacking below may cause makes nothing
    // meanwhile.
    const bool wasMaking = _kanbanMakingCards;
    _kanbanMakingCards = true;
    struct Restore {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{_kanbanMakingCards, wasMaking};
    // A few rounds: the made cards' heights move the rows below them.
    for (int round = 0; round < 8; ++round) {
        KanbanLaneRows *now = kanbanLaneForModel(model);
        if (!now || now->content != content)
            return;
        const int top = content->property("kanbanSwimLaneContentY").toInt();
        int height = content->property("kanbanSwimLaneContentVisibleHeight").toInt();
        if (height <= 0)
            height = kUnlaidViewHeight;
        const int margin = ahead ? height / kAheadDivisor : int(kShownMargin * pixelScaleFactor());
        const int from = top - margin, to = top + height + margin;
        const int estimate = kanbanEstimatedCardHeight();
        QVector<int> rows;
        // The first row in view: it stays where it shows when the heights
        // above it change (measured cards, a new estimate).
        int anchor = -1;
        for (int r = 0; r < now->rows.size(); ++r) {
            const KanbanCardRow &row = now->rows.at(r);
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
        if (rows.isEmpty() || makeKanbanCards(*now, rows) == 0)
            return;
        // While a card or a lane is dragged, the drag's own steps stack the
        // lanes (with the gap); the cards made stand where their rows were.
        if (!_kanbanDragNodeUID.isEmpty() || !_kanbanDragSwimLaneUID.isEmpty())
            return;
        layoutKanbanSwimLaneForNodeInContainer(content, nullptr, false, 0, 0);
        now = kanbanLaneForModel(model);
        if (!now || now->content != content)
            return;
        if (anchor >= 0 && anchor < now->rows.size() && top > 0) {
            const int dy = now->rows.at(anchor).y - anchorY;
            if (dy != 0)
                content->setProperty("kanbanSwimLaneContentY", qMax(0, top + dy));
        }
    }
}

void AIActionMapWidget::makeKanbanCardsInView()
{
    if (_mapStyle != XA_MapStyle_KANBAN)
        return;
    // The lanes in the board's view and one lane beyond it on either side
    // make their buttons; the others keep what they made.
    const qreal left = _mapScrollView ? boardScrollValue("mapX").toReal() : 0;
    const qreal width = _mapScrollView && _mapScrollView->width() > 0 ? _mapScrollView->width() : kUnlaidViewHeight;
    const qreal step = _kanbanSwimLaneWidth + _kanbanSwimLaneSpacing;
    for (const QPointer<QQuickItem> &frame : qAsConst(_kanbanswimlanemap))
        if (frame && !frame->property("nearView").toBool() && frame->x() + frame->width() >= left - step
            && frame->x() <= left + width + step)
            frame->setProperty("nearView", true);
    if (_kanbanMakingCards)
        return;
    // (each lane guards itself while its cards are made)
    QVector<QPointer<QQuickItem>> contents;
    for (const KanbanLaneRows &lane : qAsConst(_kanbanLaneRows))
        if (lane.content)
            contents << lane.content;
    for (const QPointer<QQuickItem> &content : qAsConst(contents))
        if (KanbanLaneRows *lane = kanbanLaneOf(content))
            makeKanbanCardsInView(*lane);
}

void AIActionMapWidget::scheduleKanbanFill()
{
    // The rows and lanes just beyond the view get their cards once the view
    // has been still for a moment.
    if (!_kanbanFillTimer) {
        _kanbanFillTimer = new QTimer(this);
        _kanbanFillTimer->setSingleShot(true);
        _kanbanFillTimer->setInterval(kFillDelayMs);
        connect(_kanbanFillTimer, &QTimer::timeout, this, [this]() {
            if (_rebuildInProgress || _mapStyle != XA_MapStyle_KANBAN)
                return;
            _kanbanFillTimer->setProperty("ahead", true);
            makeKanbanCardsInView();
            _kanbanFillTimer->setProperty("ahead", false);
        });
    }
    _kanbanFillTimer->start();
}

void AIActionMapWidget::kanbanLaneViewChanged(QQuickItem *content)
{
    if (_rebuildInProgress || _kanbanMakingCards || _mapStyle != XA_MapStyle_KANBAN)
        return;
    if (KanbanLaneRows *lane = kanbanLaneOf(content)) {
        makeKanbanCardsInView(*lane);
        scheduleKanbanFill();
    }
}

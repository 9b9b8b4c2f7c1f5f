// The selection of the work area: which task rows are selected lives in a
// QItemSelectionModel (the view's, or a dashboard or matrix panel's own), or
// in the remembered lane and card on the kanban board; the nodes only show
// it. Every change ends in one deferred display pass.
#include "controllers/workarea/WorkAreaSelection.h"
#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "controllers/workarea/WorkAreaDragDrop.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QMetaProperty>
#include <QSet>
#include <QQuickItem>
#include <QSettings>
#include <QTimer>

#include "core/XAQMLHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "ui/XATaskNode.h"
#include "ui/XATaskPanel.h"

namespace {
const auto kSelectCurrent = QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows;
const auto kAdd = QItemSelectionModel::Select | QItemSelectionModel::Rows;
const auto kToggle = QItemSelectionModel::Toggle | QItemSelectionModel::Rows;
// For selections whose ranges already span whole rows (selectRowRuns).
const auto kAddWholeRows = QItemSelectionModel::Select;

QString uidOfIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return QString();
    return (index.column() == col(TaskColumn::UID) ? index : index.sibling(index.row(), col(TaskColumn::UID)))
        .data(Qt::DisplayRole)
        .toString();
}

bool isPanelStyle(AIActionMapWidget::XA_MapStyles style)
{
    return style == AIActionMapWidget::XA_MapStyle_Dashboard || style == AIActionMapWidget::XA_MapStyle_Eisenhower;
}

// The selected look of the nodes, by property index: a lookup by name walks
// every property of the node's type, and the display pass and the ranges
// touch every node. A reader looks the index up again only when the node's
// type differs from the last one's. (What a node shows is read typed.)
class NodeReader
{
public:
    // Whether the node shows the selected look (false without the property).
    bool showsSelected(const QObject *node)
    {
        use(node);
        return _selected.isValid() && _selected.read(node).toBool();
    }
    // Shows or hides the selected look (what the node's select and deselect
    // functions do); false for a node without the property.
    bool writeSelected(QObject *node, bool selected)
    {
        use(node);
        return _selected.isValid() && _selected.write(node, selected);
    }

private:
    void use(const QObject *node)
    {
        const QMetaObject *mo = node->metaObject();
        // Each QML object has a meta object of its own; one type shares its
        // class name (and its properties). The meta object seen last is
        // taken without comparing names.
        if (mo == _lastMetaObject)
            return;
        if (_type && mo->propertyCount() == _propertyCount && qstrcmp(mo->className(), _type) == 0) {
            _lastMetaObject = mo;
            return;
        }
        const int index = mo->indexOfProperty("isSelected");
        _selected = index >= 0 ? mo->property(index) : QMetaProperty();
        _typeName = QByteArray(mo->className());
        _type = _typeName.constData();
        _propertyCount = mo->propertyCount();
        _lastMetaObject = mo;
    }

    QMetaProperty _selected;
    QByteArray _typeName;
    const char *_type = nullptr;
    int _propertyCount = -1;
    const QMetaObject *_lastMetaObject = nullptr;
};

// The list's row of a node slot: the row of the uid its node shows (or, not
// made, the slot's), as indexForNode finds it. While the model's rows have
// not changed since the walk (slotsFresh) the slot's own index is that row
// (a stored occurrence takes its new uid in the same row): looking the uid
// up searches the row's siblings for its place, which made a range over
// thousands of rows quadratic.
template <class Slot>
QModelIndex rowIndexOfSlot(const Slot &slot, ActionModel *model, bool slotsFresh)
{
    if (slotsFresh && slot.index.isValid() && slot.index.model() == model)
        return slot.index.column() == 0 ? slot.index : slot.index.sibling(slot.index.row(), 0);
    QString uid;
    QString projectUID;
    if (QQuickItem *n = slot.node) {
        const XATaskNode &shown = XATaskNode::on(n);
        uid = shown.uid();
        projectUID = shown.projectUID();
    } else {
        uid = slot.uid();
        projectUID = slot.projectUID();
    }
    if (uid.isEmpty())
        return QModelIndex();
    return model->indexForUID(uid, projectUID);
}

// Adds the rows to a selection as ranges of neighbouring rows (one range per
// run of siblings), in the order given; a row given twice counts once.
// Selection models compare every range with every other, so a range a row
// made hundreds of rows slow. Each range spans every column of its rows,
// as the Rows flag would make it: the selection is handed over with
// kAddWholeRows, since the model's widening of a selection by the Rows flag
// compares every range with every other again (minutes for a list of
// thousands of rows in a tree).
void selectRowRuns(QItemSelection &selection, const QModelIndexList &rows)
{
    // Plain indexes: the model does not change meanwhile (a persistent one
    // registers with the model, a cost per row).
    QSet<QModelIndex> seen;
    seen.reserve(rows.size());
    QModelIndex first;
    QModelIndex last;
    auto flush = [&]() {
        if (first.isValid()) {
            const int lastColumn = qMax(0, last.model()->columnCount(last.parent()) - 1);
            selection.append(QItemSelectionRange(first, last.sibling(last.row(), lastColumn)));
        }
        first = last = QModelIndex();
    };
    for (const QModelIndex &row : rows) {
        const QModelIndex at = row.sibling(row.row(), 0);
        if (!at.isValid() || seen.contains(at))
            continue;
        seen.insert(at);
        if (first.isValid() && at.model() == last.model() && at.parent() == last.parent() && at.row() == last.row() + 1) {
            last = at;
            continue;
        }
        flush();
        first = last = at;
    }
    flush();
}

// The lane the board shows a card in: its stored lane when that is a live
// lane of the task's project, else "" (the backlog).
QString shownLaneOf(ActionModel *model, const QString &uid)
{
    if (!model)
        return QString();
    const QString lane = model->getSwimLaneUIDForTaskUID(uid);
    if (lane.isEmpty() || !model->getSwimLaneUIDListForProjectUID(model->getProjectUIDForActionUID(uid)).contains(lane))
        return QString();
    return lane;
}
} // namespace

WorkAreaSelection::WorkAreaSelection(AIActionMapWidget *map) : _map(map) {}

// --- Node lookups --------------------------------------------------------------

const WorkAreaSelection::NodeLookup &WorkAreaSelection::nodeLookup() const
{
    // The table describes the slots of one generation: a rebuild or a
    // removed row makes it anew. Rows are read from their slots, so no node
    // is made for it.
    if (_nodeLookup.size == _map->sceneSlots()->nodeSlots().size() && _nodeLookup.generation == _map->sceneSlots()->nodeSlotsGeneration())
        return _nodeLookup;
    _nodeLookup.byUID.clear();
    _nodeLookup.byUID.reserve(_map->sceneSlots()->nodeSlots().size());
    for (int i = 0; i < _map->sceneSlots()->nodeSlots().size(); ++i)
        _nodeLookup.byUID.insert(qHash(_map->sceneSlots()->nodeUIDAt(i)), i);
    _nodeLookup.size = _map->sceneSlots()->nodeSlots().size();
    _nodeLookup.generation = _map->sceneSlots()->nodeSlotsGeneration();
    return _nodeLookup;
}

int WorkAreaSelection::nodePositionForUID(const QString &uid, const QString &panelUID, int loadflag,
                                          bool panelKey) const
{
    if (uid.isEmpty())
        return -1;
    const uint hash = qHash(uid);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool fresh = _nodeLookup.size != _map->sceneSlots()->nodeSlots().size() || _nodeLookup.generation != _map->sceneSlots()->nodeSlotsGeneration();
        const NodeLookup &lookup = nodeLookup();
        // The first row in scene order with this uid (in this panel).
        int first = -1;
        for (auto it = lookup.byUID.constFind(hash); it != lookup.byUID.cend() && it.key() == hash; ++it) {
            const int pos = it.value();
            if (pos >= _map->sceneSlots()->nodeSlots().size() || (first >= 0 && pos > first))
                continue;
            if (panelKey
                && (_map->sceneSlots()->nodeLoadflagAt(pos) != loadflag || _map->sceneSlots()->nodePanelUIDAt(pos) != panelUID))
                continue;
            if (_map->sceneSlots()->nodeUIDAt(pos) == uid)
                first = pos;
        }
        if (first >= 0)
            return first;
        // A node may have taken another task's uid in place (a stored
        // occurrence), or a node went or moved without a rebuild: look once
        // more in a fresh table.
        if (fresh)
            return -1;
        invalidateNodeLookup();
    }
    return -1;
}

int WorkAreaSelection::nodePosition(QQuickItem *node) const
{
    if (!node)
        return -1;
    const QString uid = XATaskNode::on(node).uid();
    const int pos = nodePositionForUID(uid, XATaskNode::on(node).panelUID(),
                                       XATaskNode::on(node).loadFlag(), true);
    if (pos >= 0 && _map->sceneSlots()->madeNodeAt(pos) == node)
        return pos;
    for (int i = 0; i < _map->sceneSlots()->nodeSlots().size(); ++i)
        if (_map->sceneSlots()->madeNodeAt(i) == node)
            return i;
    return -1;
}

QQuickItem *WorkAreaSelection::nodeForUID(QString uid) const
{
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        for (QQuickItem *lane : panelItems())
            for (QQuickItem *card : laneCards(lane))
                if (XATaskNode::on(card).uid() == uid)
                    return card;
        // A card not made yet is made now.
        return _map->kanbanCardFor(QString(), uid);
    }
    const int pos = nodePositionForUID(uid, QString(), 0, false);
    return pos >= 0 ? _map->sceneSlots()->nodeAt(pos) : nullptr;
}

QQuickItem *WorkAreaSelection::nodeForIndex(QModelIndex index, QString panelUID, int loadflag) const
{
    if (!index.isValid())
        return nullptr;
    const QString uid = uidOfIndex(index);
    auto sameRow = [&index](const QModelIndex &other) {
        return other.isValid() && other.model() == index.model() && other.parent() == index.parent()
               && other.row() == index.row();
    };
    auto sameNode = [&sameRow](QQuickItem *n) { return sameRow(XATaskNode::on(n).modelIndex()); };
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        for (QQuickItem *lane : panelItems())
            for (QQuickItem *card : laneCards(lane))
                if (XATaskNode::on(card).uid() == uid)
                    return card;
        return _map->kanbanCardFor(QString(), uid);
    }
    if (uid.startsWith(SpecialList::InternalPrefix)) {
        // Marker rows share their uid: compare the rows themselves.
        for (int i = 0; i < _map->sceneSlots()->nodeSlots().size(); ++i) {
            if (_map->sceneSlots()->nodeUIDAt(i) != uid)
                continue;
            if (QQuickItem *n = _map->sceneSlots()->madeNodeAt(i)) {
                if (sameNode(n))
                    return n;
            } else if (sameRow(_map->sceneSlots()->nodeIndexAt(i))) {
                return _map->sceneSlots()->nodeAt(i);
            }
        }
        return nullptr;
    }
    const int pos = nodePositionForUID(uid, panelUID, loadflag, isPanelStyle(_map->mapStyle()));
    return pos >= 0 ? _map->sceneSlots()->nodeAt(pos) : nullptr;
}

QList<QQuickItem *> WorkAreaSelection::panelItems() const
{
    QList<QQuickItem *> list;
    const auto &source = _map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN ? _map->kanbanLaneFrames() : _map->dashboardPanelFrames();
    for (const QPointer<QQuickItem> &p : source)
        if (p)
            list << p;
    return list;
}

QQuickItem *WorkAreaSelection::panelFor(const QString &panelUID, int loadflag) const
{
    for (const QPointer<QQuickItem> &p : _map->dashboardPanelFrames())
        if (p && XATaskPanel::on(p).uid() == panelUID && XATaskPanel::on(p).loadFlag() == loadflag)
            return p;
    return nullptr;
}

QList<QQuickItem *> WorkAreaSelection::laneCards(QQuickItem *lane) const
{
    if (!lane)
        return {};
    QQuickItem *content = XAQMLHelper::findVisualItem(lane, QStringLiteral("swimLaneContent_"));
    return content ? content->childItems() : QList<QQuickItem *>();
}

QModelIndex WorkAreaSelection::indexForNode(QQuickItem *node) const
{
    if (!node)
        return QModelIndex();
    ActionModel *m = _map->model();
    const QString panelUID = XATaskNode::on(node).panelUID();
    if (isPanelStyle(_map->mapStyle()) && !panelUID.isEmpty()) {
        if (QQuickItem *panel = panelFor(panelUID, XATaskNode::on(node).loadFlag()))
            m = qobject_cast<ActionModel *>(XATaskPanel::on(panel).model());
    } else if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        // A card's row is in its lane's model.
        const QModelIndex own = XATaskNode::on(node).modelIndex();
        if (auto *lane = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(own.model())))
            m = lane;
    }
    const QString uid = XATaskNode::on(node).uid();
    if (!m || uid.isEmpty())
        return QModelIndex();
    // A generated occurrence of a repeating task: its own row (or its
    // stored instance's), never another of the rows that share the task's
    // uid.
    const QString occurrence = XATaskNode::on(node).occurrence();
    if (!occurrence.isEmpty())
        return m->indexForOccurrence(uid, occurrence);
    return m->indexForUID(uid, XATaskNode::on(node).projectUID());
}

QModelIndex WorkAreaSelection::rowIndexAt(int position) const
{
    // Lists and diagrams have one model: the row of the node's uid there,
    // as indexForNode finds it.
    if (isPanelStyle(_map->mapStyle()) || _map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN || !_map->model())
        return _map->sceneSlots()->indexForNodeAt(position);
    if (position < 0 || position >= _map->sceneSlots()->nodeSlots().size())
        return QModelIndex();
    return rowIndexOfSlot(_map->sceneSlots()->nodeSlots().at(position), _map->model(), !_map->sceneSlots()->nodeSlotsStale());
}

void WorkAreaSelection::applySelectionLook(QQuickItem *node)
{
    // A node made after the display pass ran (a row that came into view, or
    // one asked for by uid) shows its row's state at once.
    NodeReader reader;   // per call: a cached property may belong to a type freed with its engine
    if (!node || !_map->selectionModel() || isPanelStyle(_map->mapStyle()) || _map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN
        || !XATaskNode::on(node).type().isEmpty())
        return;
    // With nothing selected no row is: the node's row is not looked up (the
    // model's uid index is then built only when something needs it).
    bool selected = false;
    if (_map->selectionModel()->hasSelection()) {
        const QModelIndex index = indexForNode(node);
        selected = index.isValid() && _map->selectionModel()->isRowSelected(index.row(), index.parent());
    }
    if ((!node->isVisible() || selected != reader.showsSelected(node)) && !reader.writeSelected(node, selected))
        _map->callQml(node, selected ? "select" : "deselect", selected ? QVariantList{_displayedMulti > 0} : QVariantList());
}

// --- Current row ----------------------------------------------------------------

QItemSelectionModel *WorkAreaSelection::selectionModelForCurrentPanel() const
{
    // A dashboard tile or matrix quadrant has a selection of its own.
    if (isPanelStyle(_map->mapStyle())) {
        if (QQuickItem *panel = _map->currentPanel())
            return XATaskPanel::on(panel).selectionModel();
    }
    return _map->selectionModel();
}

QModelIndexList WorkAreaSelection::selectedRowsOf(const QItemSelectionModel *sm, int column)
{
    QModelIndexList rows;
    if (!sm || !sm->model())
        return rows;
    // QItemSelectionModel::selectedRows tests every row against every range:
    // with hundreds of rows picked one by one that is hundreds of thousands
    // of tests per call. Ranges of whole rows (the work area selects rows)
    // are read directly, in the same order and with the same rule (a row
    // counts when one of its columns is selectable); others go the long way.
    const QAbstractItemModel *model = sm->model();
    const QItemSelection ranges = sm->selection();
    for (const QItemSelectionRange &range : ranges) {
        if (range.left() != 0 || range.right() != model->columnCount(range.parent()) - 1)
            return sm->selectedRows(column);
    }
    QSet<QPair<QModelIndex, int>> seen;
    for (const QItemSelectionRange &range : ranges) {
        const QModelIndex parent = range.parent();
        const int columns = model->columnCount(parent);
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QPair<QModelIndex, int> key(parent, row);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            bool selectable = false;
            for (int c = 0; c < columns && !selectable; ++c)
                selectable = model->flags(model->index(row, c, parent)) & Qt::ItemIsSelectable;
            if (selectable)
                rows.append(model->index(row, column, parent));
        }
    }
    return rows;
}

QModelIndex WorkAreaSelection::currentIndex() const
{
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        return _kanbanLastSelectionIndex;
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    if (!sm || !sm->hasSelection())
        return QModelIndex();
    // The current row counts while it is selected: a Ctrl click that took
    // it out of the selection leaves the commands to the rows still
    // selected. (isSelected, not isRowSelected: right after a toggle the
    // latter also answers false for the same row number under any other
    // parent.)
    const QModelIndex current = sm->currentIndex();
    if (current.isValid() && sm->isSelected(current))
        return current;
    const QModelIndexList rows = selectedRowsOf(sm);
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

QQuickItem *WorkAreaSelection::currentItem() const
{
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        if (_kanbanLastSelectionUID.isEmpty() || _kanbanLastSelectionLaneUID.isEmpty())
            return nullptr;
        for (QQuickItem *lane : panelItems())
            if (XATaskPanel::on(lane).uid() == _kanbanLastSelectionLaneUID)
                for (QQuickItem *card : laneCards(lane))
                    if (XATaskNode::on(card).uid() == _kanbanLastSelectionUID)
                        return card;
        // The selected card is made when it was not yet.
        return _map->kanbanCardFor(_kanbanLastSelectionLaneUID,
                                                                    _kanbanLastSelectionUID);
    }
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return nullptr;
    QString panelUID;
    int loadflag = 0;
    if (isPanelStyle(_map->mapStyle())) {
        if (QQuickItem *panel = _map->currentPanel()) {
            panelUID = XATaskPanel::on(panel).uid();
            loadflag = XATaskPanel::on(panel).loadFlag();
        }
    }
    return nodeForIndex(index, panelUID, loadflag);
}

QString WorkAreaSelection::currentUID() const
{
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        return _kanbanLastSelectionUID;
    QQuickItem *node = currentItem();
    const QString uid = node ? XATaskNode::on(node).uid() : QString();
    // A section heading is no task for the commands.
    return SpecialList::isMarkerRowUID(uid) ? QString() : uid;
}

QStringList WorkAreaSelection::selectedUIDs() const
{
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        return _kanbanLastSelectionUID.isEmpty() ? QStringList() : QStringList{_kanbanLastSelectionUID};
    QStringList uids;
    if (QItemSelectionModel *sm = selectionModelForCurrentPanel())
        for (const QModelIndex &index : selectedRowsOf(sm, col(TaskColumn::UID)))
            uids << index.data().toString();
    return uids;
}

int WorkAreaSelection::selectionCount() const
{
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        return _kanbanLastSelectionUID.isEmpty() ? 0 : 1;
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    return sm && sm->hasSelection() ? selectedRowsOf(sm).size() : 0;
}

// --- Selection changes ----------------------------------------------------------

void WorkAreaSelection::selectionWillChange()
{
    _map->saveCachedUpdate();
    if (selectionCount() != 1)
        return;
    // A title typed in the task panel is written to its task first.
    if (_map->taskPanel())
        _map->taskPanel()->commitEdit();
}

void WorkAreaSelection::changeSelectionByIndex(QString type, QModelIndex index, unsigned int modifiers,
                                               QString panelUID, QQuickItem *panelItem)
{
    Q_UNUSED(type)
    selectionWillChange();
    const QString uid = uidOfIndex(index);
    // A click on another row ends the title edit, as Enter does (a new
    // task left without a title goes with it).
    if (!_map->editingUID().isEmpty() && uid != _map->editingUID())
        endEdit(true);
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        // A click selects exactly one card, whatever the modifiers.
        if (uid.isEmpty()) {
            _kanbanLastSelectionLaneUID.clear();
            _kanbanLastSelectionUID.clear();
            _kanbanLastSelectionIndex = QModelIndex();
            emit _map->selectionChanged(QModelIndex());
        } else {
            QString lane = shownLaneOf(_map->model(), uid);
            if (lane.isEmpty())
                lane = SpecialList::SwimLaneBacklog;
            _kanbanLastSelectionLaneUID = lane;
            _kanbanLastSelectionUID = uid;
            _kanbanLastSelectionIndex = index;
            emit _map->selectionChanged(index);
        }
        syncDisplayWithSelectionModel();
        return;
    }
    _map->hideContextMenu();
    _map->closeAllPickers(nullptr, false);
    if (isPanelStyle(_map->mapStyle())) {
        int loadflag = panelItem ? XATaskPanel::on(panelItem).loadFlag() : 0;
        if (!panelItem && !panelUID.isEmpty()) {
            for (const QPointer<QQuickItem> &p : _map->dashboardPanelFrames())
                if (p && XATaskPanel::on(p).uid() == panelUID) {
                    loadflag = XATaskPanel::on(p).loadFlag();
                    break;
                }
        }
        _map->selectPanel(panelUID, loadflag);
    }
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    if (!sm) {
        _lastSelectedUID.clear();
        emit _map->selectionChanged(QModelIndex());
        return;
    }
    if (uid.isEmpty()) {
        sm->clear();
        _lastSelectedUID.clear();
        emit _map->selectionChanged(QModelIndex());
        syncDisplayWithSelectionModel();
        return;
    }
    const bool toggle = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    const bool extend = modifiers & Qt::ShiftModifier;
    if (_lastSelectedUID.isEmpty() || (!toggle && !extend)) {
        sm->clear();
        sm->select(index, kSelectCurrent);
        sm->setCurrentIndex(index, kSelectCurrent);
        _lastSelectedUID = uid;
        emit _map->selectionChanged(index);
    } else if (toggle) {
        sm->select(index, kToggle);
        _lastSelectedUID = uid;
        emit _map->selectionChanged(QModelIndex());
    } else {
        // The range in node-list order between the current row's node and
        // the clicked one; the current row stays the anchor.
        const int p = nodePosition(nodeForIndex(index, QString(), 0));
        const int q = nodePosition(currentItem());
        if (p < 0 || q < 0)
            return;
        QModelIndexList rows;
        rows.reserve(qAbs(p - q) + 1);
        // Lists read their rows straight from the slots; panels and boards
        // find their rows as rowIndexAt does.
        const bool oneModel = !isPanelStyle(_map->mapStyle()) && _map->mapStyle() != AIActionMapWidget::XA_MapStyle_KANBAN && _map->model();
        for (int i = qMin(p, q); i <= qMax(p, q); ++i) {
            // Section and other marker rows between are passed over.
            if (_map->sceneSlots()->nodeUIDAt(i).startsWith(SpecialList::InternalPrefix))
                continue;
            const QModelIndex row = oneModel && i < _map->sceneSlots()->nodeSlots().size()
                                        ? rowIndexOfSlot(_map->sceneSlots()->nodeSlots().at(i), _map->model(), !_map->sceneSlots()->nodeSlotsStale())
                                        : rowIndexAt(i);
            if (row.isValid())
                rows << row;
        }
        QItemSelection range;
        selectRowRuns(range, rows);
        sm->select(range, kAddWholeRows);
        _lastSelectedUID = uid;
        emit _map->selectionChanged(QModelIndex());
    }
    syncDisplayWithSelectionModel();
}

void WorkAreaSelection::selectIndex(QModelIndex index)
{
    selectionWillChange();
    QItemSelectionModel *sm = isPanelStyle(_map->mapStyle()) ? (_map->currentPanel() ? selectionModelForCurrentPanel() : nullptr)
                                                      : _map->selectionModel();
    if (!sm) {
        _lastSelectedUID.clear();
        emit _map->selectionChanged(QModelIndex());
        return;
    }
    if (index.isValid()) {
        sm->select(index, kSelectCurrent);
        sm->setCurrentIndex(index, kSelectCurrent);
    }
    _lastSelectedUID = uidOfIndex(index);
    syncDisplayWithSelectionModel();
    emit _map->selectionChanged(index);
}

void WorkAreaSelection::selectItem(QQuickItem *node)
{
    selectIndex(node ? indexForNode(node) : QModelIndex());
}

void WorkAreaSelection::selectItemByUID(QString uid, bool allowPanelChange)
{
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        _kanbanLastSelectionUID = uid;
        QString lane = shownLaneOf(_map->model(), uid);
        _kanbanLastSelectionLaneUID = lane.isEmpty() ? SpecialList::SwimLaneBacklog : lane;
        _inspectorAutoShowRequest = true;
        if (isTaskInspectorVisible())
            syncDisplayWithSelectionModel();
        return;
    }
    if (!allowPanelChange) {
        ActionModel *m = _map->modelForCurrentPanel();
        selectIndex(m ? m->indexForUID(uid, QString()) : QModelIndex());
        return;
    }
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower) {
        for (const QPointer<QQuickItem> &panel : _map->dashboardPanelFrames()) {
            auto *m = panel ? qobject_cast<ActionModel *>(XATaskPanel::on(panel).model()) : nullptr;
            const QModelIndex index = m ? m->indexForUID(uid, QString()) : QModelIndex();
            if (index.isValid()) {
                _map->selectPanel(XATaskPanel::on(panel).uid(), XATaskPanel::on(panel).loadFlag());
                selectIndex(index);
                return;
            }
        }
        selectIndex(QModelIndex());
        return;
    }
    if (isPanelStyle(_map->mapStyle())) {
        selectIndex(QModelIndex());
        return;
    }
    // Lists and diagrams have one model: the task is found there.
    selectIndex(_map->model() ? _map->model()->indexForUID(uid, QString()) : QModelIndex());
}

void WorkAreaSelection::selectAll()
{
    selectionWillChange();
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    if (!sm)
        return;
    sm->clear();
    _lastSelectedUID.clear();
    QModelIndexList rows;
    const bool panels = isPanelStyle(_map->mapStyle());
    QQuickItem *panel = panels ? _map->currentPanel() : nullptr;
    const QString panelUID = panel ? XATaskPanel::on(panel).uid() : QString();
    const int panelLoadflag = panel ? XATaskPanel::on(panel).loadFlag() : 0;
    for (int i = 0; i < _map->sceneSlots()->nodeSlots().size(); ++i) {
        if (panels && panel && (_map->sceneSlots()->nodePanelUIDAt(i) != panelUID || _map->sceneSlots()->nodeLoadflagAt(i) != panelLoadflag))
            continue;
        // The tasks: section and other marker rows are no part of it.
        if (_map->sceneSlots()->nodeUIDAt(i).startsWith(SpecialList::InternalPrefix))
            continue;
        const QModelIndex index = panels ? _map->sceneSlots()->indexForNodeAt(i) : rowIndexAt(i);
        if (!index.isValid() || index.model() != sm->model())
            continue;
        rows << index;
        _lastSelectedUID = uidOfIndex(index);
    }
    QItemSelection all;
    selectRowRuns(all, rows);
    sm->select(all, kAddWholeRows);
    syncDisplayWithSelectionModel();
    _map->hideContextMenu();
    setFocus(Qt::MouseFocusReason);
}

void WorkAreaSelection::deselectAll(QString ignoreUID)
{
    Q_UNUSED(ignoreUID)
    endEdit(true);
    clearSelection();
    if (_map->currentProjectUID() == SpecialList::ProjectDashboard)
        _map->selectPanel(QString(), 0);
    else
        emit _map->selectionChanged(QModelIndex());
    syncDisplayWithSelectionModel();
}

void WorkAreaSelection::clearSelection()
{
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        _kanbanLastSelectionLaneUID.clear();
        _kanbanLastSelectionUID.clear();
        _kanbanLastSelectionIndex = QModelIndex();
    } else if (QItemSelectionModel *sm = selectionModelForCurrentPanel()) {
        sm->clearCurrentIndex();
        sm->clearSelection();
        _lastSelectedUID.clear();
    }
    _map->hideContextMenu();
}

bool WorkAreaSelection::deselectRowsWithoutNodes()
{
    // Lists and diagrams: every row on screen has a node slot. A row that
    // lost its slot is hidden, and the commands on the selection (delete,
    // duplicate, complete) must not reach it.
    if (isPanelStyle(_map->mapStyle()) || _map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        return false;
    QItemSelectionModel *sm = _map->selectionModel();
    if (!sm || !sm->hasSelection() || _map->sceneSlots()->nodeSlotsStale())
        return false;
    QItemSelection hidden;
    for (const QModelIndex &row : selectedRowsOf(sm, col(TaskColumn::UID))) {
        const QString uid = row.data().toString();
        // Marker rows share their uids; no command acts on them.
        if (uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
            continue;
        if (nodePositionForUID(uid, QString(), 0, false) < 0)
            hidden.select(row.sibling(row.row(), 0), row.sibling(row.row(), 0));
    }
    if (hidden.isEmpty())
        return false;
    sm->select(hidden, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (!sm->hasSelection())
        _lastSelectedUID.clear();
    syncDisplayWithSelectionModel();
    emit _map->selectionChanged(QModelIndex());
    return true;
}

// --- Display pass ---------------------------------------------------------------

void WorkAreaSelection::syncDisplayWithSelectionModel()
{
    QTimer::singleShot(1, _map, &AIActionMapWidget::_syncDisplayWithSelectionModel);
}

void WorkAreaSelection::displayPass()
{
    if (_syncInProgress) {
        _syncAgainRequested = true;
        return;
    }
    const XASharedSettings settings;   // the panels' settings read through one QSettings
    _syncInProgress = true;
    _syncAgainRequested = false;
    int count = 0;
    bool ended = false;
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN || isPanelStyle(_map->mapStyle()))
        _displayedMulti = -1;
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        for (QQuickItem *lane : panelItems()) {
            const bool inLane = XATaskPanel::on(lane).uid() == _kanbanLastSelectionLaneUID;
            for (QQuickItem *card : laneCards(lane)) {
                if (inLane && !_kanbanLastSelectionUID.isEmpty()
                    && XATaskNode::on(card).uid() == _kanbanLastSelectionUID) {
                    _kanbanLastSelectionIndex = XATaskNode::on(card).modelIndex();
                    _map->callQml(card, "select", {false});
                    ++count;
                } else {
                    _map->callQml(card, "deselect");
                }
            }
        }
    } else if (isPanelStyle(_map->mapStyle())) {
        count = selectionCount();
        QItemSelectionModel *sm = selectionModelForCurrentPanel();
        if (!sm) {
            ended = true;
        } else {
            // Only the current row of the current panel shows as selected
            // (the row the commands act on: never one a Ctrl click took out).
            const QString currentUID = uidOfIndex(currentIndex());
            QQuickItem *panel = _map->currentPanel();
            const QString panelUID = panel ? XATaskPanel::on(panel).uid() : QString();
            const int loadflag = panel ? XATaskPanel::on(panel).loadFlag() : 0;
            NodeReader reader;
            for (QQuickItem *n : _map->madeNodes()) {
                if (!XATaskNode::on(n).type().isEmpty())
                    continue;
                const bool current = !currentUID.isEmpty() && XATaskNode::on(n).uid() == currentUID
                                     && XATaskNode::on(n).panelUID() == panelUID
                                     && XATaskNode::on(n).loadFlag() == loadflag;
                if (current) {
                    _map->callQml(n, "select", {count > 1});
                    count = 1;
                } else if (reader.showsSelected(n)) {
                    _map->callQml(n, "deselect");
                }
            }
        }
    } else {
        QSet<QString> selected;
        count = 0;
        if (_map->selectionModel() && _map->selectionModel()->hasSelection()) {
            const QModelIndexList rows = selectedRowsOf(_map->selectionModel(), col(TaskColumn::UID));
            count = rows.size();
            selected.reserve(rows.size());
            for (const QModelIndex &i : rows)
                selected.insert(i.data().toString());
        }
        const bool multi = count > 1;
        _displayedMulti = int(multi);
        // Only nodes whose look differs are written (the look does not
        // depend on how many rows are selected). Rows whose nodes are not
        // made yet get the look when made (applySelectionLook).
        NodeReader reader;
        for (const WorkAreaNodeSlots::NodeSlot &slot : qAsConst(_map->sceneSlots()->nodeSlots())) {
            QQuickItem *n = slot.node;
            if (!n)
                continue;
            // A node hidden outside the viewport band reads as not selected
            // (its look's visibility): it is given the wanted state as it is.
            const bool hidden = !n->isVisible();
            const bool wanted = selected.contains(XATaskNode::on(n).uid());
            if (!hidden && reader.showsSelected(n) == wanted)
                continue;
            if (wanted && !XATaskNode::on(n).type().isEmpty())
                continue;
            if (!reader.writeSelected(n, wanted))
                _map->callQml(n, wanted ? "select" : "deselect", wanted ? QVariantList{multi} : QVariantList());
        }
    }
    if (ended) {
        _syncInProgress = false;
        _syncAgainRequested = false;
        return;
    }
    setTaskInspectorSelectionCount(count, _map->readOnlyMode());
    _map->clearMultiSelectionDrag();
    _map->applyInspectorForSelectionCount(count);
    _syncInProgress = false;
    if (_syncAgainRequested) {
        _syncAgainRequested = false;
        syncDisplayWithSelectionModel();
    }
    _inspectorAutoShowRequest = false;
}

// --- Inspector -----------------------------------------------------------------

void WorkAreaSelection::setTaskInspectorSelectionCount(int count, bool readOnly)
{
    _map->callQml(QStringLiteral("mapSideBarRight"), "setSelectionCount", {count, readOnly});
}

bool WorkAreaSelection::isTaskInspectorVisible() const
{
    if (!_map->sceneRoot())
        return false;
    return _map->callQml(_map->sceneRoot(), "isSideBarRightVisible").toBool();
}

void WorkAreaSelection::showTaskInspector()
{
    endEdit(true);
    _map->callQml(_map->sceneRoot(), "showSideBarRight");
    _map->loadInspectorValues();
}

void WorkAreaSelection::hideTaskInspector()
{
    endEdit(true);
    _map->callQml(_map->sceneRoot(), "hideSideBarRight");
}

void WorkAreaSelection::toggleTaskInspector()
{
    if (isTaskInspectorVisible())
        hideTaskInspector();
    else
        showTaskInspector();
}

void WorkAreaSelection::setFocus(Qt::FocusReason reason)
{
    Q_UNUSED(reason)
    if (selectionCount() == 0)
        _map->callQml(QStringLiteral("mapContainer"), "setFocus");
}

bool WorkAreaSelection::isEditing() const
{
    if (!_map->editingUID().isEmpty())
        return true;
    return _map->taskPanel() && _map->taskPanel()->isEditing();
}

void WorkAreaSelection::endEdit(bool success)
{
    _map->endMenuGridEdit(success);
    if (_map->taskPanel())
        _map->taskPanel()->endEdit();
    if (_map->editingUID().isEmpty())
        return;
    const QString uid = _map->editingUID();
    _map->setEditingUID(QString());
    // The node writes its title (success) or drops the edit; the write
    // may rebuild the scene, so the uid is cleared first.
    if (QQuickItem *node = nodeForUID(uid))
        _map->callQml(node, "endEdit", {success});
    if (uid == _untitledNewTaskUID) {
        // A task added and left without a title is not kept.
        _untitledNewTaskUID.clear();
        discardUntitledTask(uid);
    }
    emit _map->editingChanged();
    if (_map->mapContainer())
        _map->mapContainer()->forceActiveFocus();
}

void WorkAreaSelection::discardUntitledTask(const QString &uid)
{
    ActionModel *model = _map->model();
    if (!model)
        return;
    const QString project = model->getProjectUIDForActionUID(uid);
    const QStringList contexts = model->getContextUIDListForActionUID(uid, QStringLiteral("ALL"));
    if (!model->discardUntitledTask(uid))
        return;
    // A board's card is its lane's row: the lanes are read again.
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        _map->scene()->scheduleReload(0);
    clearSelection();
    _map->loadInspectorValues();
    // The counters the add raised count again.
    emit _map->itemCountInListChanged(uid, project);
    for (const QString &context : contexts)
        emit _map->itemCountForContextUIDChanged(context);
}

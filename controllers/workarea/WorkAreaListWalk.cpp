#include "controllers/workarea/WorkAreaListWalk.h"

#include "core/ActionItem.h"
#include "models/ActionModel.h"
#include "store/XAContextLinkReader.h"

#include <QtGlobal>

namespace {
// The kind of a section or header row (AIActionMapWidget::rowKind).
const QString kSectionKind = QStringLiteral("I");

QString rowText(const QModelIndex &index, int column, bool direct)
{
    if (direct)
        return static_cast<const ActionItem *>(index.internalPointer())->text(column);
    return index.sibling(index.row(), column).data().toString();
}

// The rows below item, at every depth.
int rowsBelow(const ActionItem *item)
{
    int n = item->childCount();
    for (int r = 0; r < item->childCount(); ++r)
        if (const ActionItem *child = item->child(r); child->childCount() > 0)
            n += rowsBelow(child);
    return n;
}
} // namespace

bool WorkAreaListWalk::Look::operator==(const Look &o) const
{
    return itemIndent == o.itemIndent && itemWidth == o.itemWidth && itemGap == o.itemGap
           && containerWidth == o.containerWidth && qFuzzyCompare(scale, o.scale) && previewLines == o.previewLines
           && previewExtraHeight == o.previewExtraHeight && rootX == o.rootX && firstY == o.firstY
           && collapsed == o.collapsed;
}

int WorkAreaListWalk::rowHeight(const Look &look, bool header, bool hasNote)
{
    // As the row item's own height binding: header rows 30, rows 28 without
    // and 38 with a preview line setting, plus the note preview's lines.
    const double s = look.scale;
    int h = qRound((header ? 30 : (look.previewLines < 0 ? 28 : 38)) * s);
    if (!header && look.previewLines > 0 && hasNote)
        h += look.previewExtraHeight >= 0 ? look.previewExtraHeight : qRound(15 * s) + qRound(4 * s);
    return h;
}

void WorkAreaListWalk::walk(const QAbstractItemModel *model, const QModelIndex &parent, int parentX, int level,
                            QVector<NodeSlot> &out, State &state) const
{
    // The rows' places from the model and their heights as the row item
    // computes them (a note preview is measured when its node is made);
    // nodes are made later for the rows near the viewport.
    if (!model)
        return;
    const int rows = model->rowCount(parent);
    const int x = parentX + _look.itemIndent;
    const int width = _look.containerWidth > 0 ? qMax(0, _look.containerWidth - x - 12) : 600;
    const auto *actionModel = qobject_cast<const ActionModel *>(model);
    const bool direct = actionModel != nullptr;
    const bool notesMatter = _look.previewLines > 0;
    // The task model's rows are read ahead, in three steps: each row's item,
    // its arrays and its texts are in memory of their own, and the walk
    // would otherwise wait for each in turn.
    constexpr int kAhead = 8;
    constexpr int kRing = 4 * kAhead;
    const ActionItem *ahead[kRing] = {};
    // The rows' items are the parent item's children (as the task model's
    // index() finds them).
    const ActionItem *parentItem = nullptr;
    if (direct && rows > 0) {
        parentItem = parent.isValid() ? static_cast<const ActionItem *>(parent.internalPointer()) : nullptr;
        if (!parentItem)
            if (const auto *first = static_cast<const ActionItem *>(model->index(0, 0, parent).internalPointer()))
                parentItem = first->parent();
    }
    // The slots for the rows below are reserved at once (growing the table
    // row by row copied it again and again).
    if (parentItem && level == 0) {
        const int wanted = out.size() + rowsBelow(parentItem);
        if (wanted > out.capacity())
            out.reserve(qMax(wanted, out.capacity() * 3 / 2));
    }
    const auto itemAt = [&](int r) -> const ActionItem * { return parentItem ? parentItem->child(r) : nullptr; };
    if (direct)
        for (int r = 0; r < 2 * kAhead; ++r)
            ahead[r % kRing] = itemAt(r);
    for (int row = 0; row < rows; ++row) {
        if (direct) {
            const ActionItem *far = itemAt(row + 2 * kAhead);
            ahead[(row + 2 * kAhead) % kRing] = far;
            if (far)
                __builtin_prefetch(far);
            if (const ActionItem *mid = ahead[(row + kAhead) % kRing])
                mid->prefetchArrays();
            if (const ActionItem *near = ahead[(row + kAhead / 2) % kRing])
                near->prefetchTexts(1, 3);
        }
        const ActionItem *item = parentItem ? ahead[row % kRing] : nullptr;
        const QModelIndex index = item ? actionModel->indexOfChildItem(row, item) : model->index(row, 0, parent);
        if (!index.isValid() || !index.internalPointer())
            return;
        // The slot is made in its place in the list (no copy of it).
        const int position = out.size();
        out.resize(position + 1);
        NodeSlot &slot = out[position];
        slot.index = index;
        const ActionItem *rowItem = static_cast<const ActionItem *>(index.internalPointer());
        if (direct) {
            // The row's uid and project stay in the row (shared, not copied).
            slot.setIds(rowItem->values());
            const ActionItemValues::Text type = rowItem->storedText(col(TaskColumn::Type));
            if (type.isText() && type.size() == 1 && type == kSectionKind)
                slot.type = kSectionKind;
        } else {
            slot.setIds(rowText(index, col(TaskColumn::UID), false), rowText(index, col(TaskColumn::Project), false));
            slot.type = AIActionMapWidget::rowKind(rowText(index, col(TaskColumn::Type), false));
        }
        if (state.scopeRows)
            state.scopeRows->add(slot.uid(), slot.projectUID());
        slot.level = level + 1;
        const int childCount = direct ? rowItem->childCount() : model->rowCount(index);
        slot.hasChildren = childCount > 0;
        slot.collapsed = slot.hasChildren && !_look.collapsed.isEmpty()
                         && _look.collapsed.contains(slot.uid() + QLatin1Char(';') + slot.projectUID());
        const int y = state.currentY;
        const bool header = slot.type == kSectionKind;
        const int h = rowHeight(_look, header,
                                notesMatter && !header && !rowText(index, col(TaskColumn::Note), direct).isEmpty());
        slot.box = QRect(x, y, width, h);
        // (slot is not used below: the walk into the subtasks adds slots.)
        const bool descend = slot.hasChildren && !slot.collapsed;
        if (x + _look.itemWidth > state.currentColumnX)
            state.currentColumnX = x + _look.itemWidth + _look.itemIndent;
        state.currentY = y + h + _look.itemGap;
        state.maxY = qMax(state.maxY, state.currentY);
        state.maxX = qMax(state.maxX, state.currentColumnX);
        if (descend)
            walk(model, index, x, level + 1, out, state);
    }
}

void WorkAreaListWalk::prepare(Prepared *prepared, const ActionModel *model)
{
    // The list's own index table is made here too (indexForUID's).
    model->prepareRowIndex();
    prepared->model = model;
    prepared->rows.clear();
    prepared->rows.resize(1);   // the root's
    prepared->state = State();
    prepared->state.currentY = prepared->look.firstY;
    prepared->state.currentColumnX = prepared->look.rootX;
    prepared->scopeRows = WorkAreaScopeRows();
    prepared->scopeRows.contexts = XAContextLinkReader::keptTaskContexts(model->database(), true);
    prepared->state.scopeRows = &prepared->scopeRows;
    WorkAreaListWalk(prepared->look).walk(model, model->index(-1, -1), prepared->look.rootX, 0, prepared->rows,
                                          prepared->state);
    prepared->state.scopeRows = nullptr;
    prepared->done = true;
}

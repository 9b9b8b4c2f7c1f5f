/*
 * Keeps the values a board frame's QML binds to and finds the frame object that belongs to an
 * item. The setters store a value and emit the signal its properties share; except for setRows(),
 * they do nothing when the value is the same, so bindings are not run again for no change. The
 * lookups rely on the BoardFrame being a direct QObject child of its frame item.
 */
#include "controllers/boards/BoardFrame.h"

#include <QQuickItem>

// Only direct children are searched, so an item that merely contains a frame further down does not
// pass for one.
BoardFrame *BoardFrame::of(const QQuickItem *item)
{
    return item ? item->findChild<BoardFrame *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

BoardFrame *BoardFrame::holding(const QQuickItem *item)
{
    // Starts at the item itself and goes up through the visual parents, so with nested frames the
    // innermost one is found.
    for (const QQuickItem *it = item; it; it = it->parentItem())
        if (BoardFrame *frame = of(it))
            return frame;
    return nullptr;
}

void BoardFrame::setIdentity(const QString &uid, int loadflag, qreal pixelScaleFactor)
{
    // The scale is a floating point number, so a tiny rounding difference does not count as a
    // change.
    if (_uid == uid && _loadflag == loadflag && qFuzzyCompare(_pixelScaleFactor, pixelScaleFactor))
        return;
    _uid = uid;
    _loadflag = loadflag;
    _pixelScaleFactor = pixelScaleFactor;
    emit identityChanged();
}

void BoardFrame::setLabels(const QString &label, const QString &shortLabel, const QString &sublabel)
{
    if (_label == label && _shortLabel == shortLabel && _sublabel == sublabel)
        return;
    _label = label;
    _shortLabel = shortLabel;
    _sublabel = sublabel;
    emit identityChanged();
}

void BoardFrame::setStatistics(bool statistics)
{
    if (_statistics == statistics)
        return;
    _statistics = statistics;
    emit identityChanged();
}

void BoardFrame::setRows(QObject *model, QObject *selectionModel, int maxEntries)
{
    _model = model;
    _selectionModel = selectionModel;
    _maxEntries = maxEntries;
    // Emitted even for the same models. The row count is left as it was, so it has to be set on
    // its own through setRowCount().
    emit rowsChanged();
}

void BoardFrame::setRowCount(int rowCount)
{
    if (_rowCount == rowCount)
        return;
    _rowCount = rowCount;
    emit rowsChanged();
}

void BoardFrame::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    emit selectedChanged();
}

void BoardFrame::setColorId(int colorId)
{
    if (_colorId == colorId)
        return;
    _colorId = colorId;
    emit laneChanged();
}

void BoardFrame::setNavigation(bool left, bool right)
{
    if (_canMoveLeft == left && _canMoveRight == right)
        return;
    _canMoveLeft = left;
    _canMoveRight = right;
    emit laneChanged();
}

namespace {
// T is deduced from both the member and the value, so the two must have exactly the same type. The
// member is written before the signal, so a slot that reads the frame gets the new value.
template <typename T, typename Signal>
void assign(BoardFrame *frame, T &member, T value, Signal signal)
{
    if (member == value)
        return;
    member = value;
    emit(frame->*signal)();
}
} // namespace

void BoardFrame::setLaneX(int x)
{
    assign(this, _laneX, x, &BoardFrame::placeChanged);
}

void BoardFrame::setLaneY(int y)
{
    assign(this, _laneY, y, &BoardFrame::placeChanged);
}

void BoardFrame::setLaneMaxHeight(int height)
{
    assign(this, _laneMaxHeight, height, &BoardFrame::placeChanged);
}

void BoardFrame::setContentY(int y)
{
    // Both the lane and the board write this offset; the equality test in assign() stops them from
    // answering each other without end.
    assign(this, _contentY, y, &BoardFrame::contentYChanged);
}

void BoardFrame::setContentVisibleHeight(int height)
{
    assign(this, _contentVisibleHeight, height, &BoardFrame::contentVisibleHeightChanged);
}

void BoardFrame::setCardTotal(int total)
{
    assign(this, _cardTotal, total, &BoardFrame::cardTotalChanged);
}

void BoardFrame::setNearView(bool nearView)
{
    assign(this, _nearView, nearView, &BoardFrame::nearViewChanged);
}

void BoardFrame::setContentItem(QObject *item)
{
    if (_contentItem == item)
        return;
    _contentItem = item;
    emit contentItemChanged();
}

QQuickItem *BoardFrame::contentOf(const QQuickItem *frameItem)
{
    BoardFrame *frame = of(frameItem);
    // Null as well when the lane's QML has not given its card area yet or that item has been
    // deleted.
    return frame ? qobject_cast<QQuickItem *>(frame->contentItem()) : nullptr;
}

void BoardFrame::setScrollLocked(bool locked)
{
    assign(this, _scrollLocked, locked, &BoardFrame::scrollLockedChanged);
}

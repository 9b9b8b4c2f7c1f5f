#include "controllers/boards/BoardFrame.h"

#include <QQuickItem>

BoardFrame *BoardFrame::of(const QQuickItem *item)
{
    return item ? item->findChild<BoardFrame *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void BoardFrame::setIdentity(const QString &uid, int loadflag, qreal pixelScaleFactor)
{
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

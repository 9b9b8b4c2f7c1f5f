/*
 * Stores the scroll position and content size, and signals only real changes, so bindings to them
 * are not re-evaluated for nothing.
 */
#include "controllers/workarea/WorkAreaViewport.h"

WorkAreaViewport::WorkAreaViewport(QObject *parent)
    : QObject(parent)
{
}

void WorkAreaViewport::setContentX(qreal x)
{
    // The added 1 keeps the relative comparison usable around 0, a usual scroll position.
    if (qFuzzyCompare(x + 1, _contentX + 1))
        return;
    _contentX = x;
    emit contentXChanged();
}

void WorkAreaViewport::setContentY(qreal y)
{
    if (qFuzzyCompare(y + 1, _contentY + 1))
        return;
    _contentY = y;
    emit contentYChanged();
}

void WorkAreaViewport::setContentWidth(qreal w)
{
    if (qFuzzyCompare(w + 1, _contentWidth + 1))
        return;
    _contentWidth = w;
    // Width and height share this signal.
    emit contentSizeChanged();
}

void WorkAreaViewport::setContentHeight(qreal h)
{
    if (qFuzzyCompare(h + 1, _contentHeight + 1))
        return;
    _contentHeight = h;
    emit contentSizeChanged();
}

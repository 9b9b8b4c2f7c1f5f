/*
 * Draws a connector from the item's top left corner to its bottom right corner out of horizontal
 * and vertical segments. A new colour or style calls update(), after which the scene graph calls
 * updatePaintNode(); this fills the root node again from segmentsFor() through appendLine(). The
 * line width is one static value shared by the items.
 */
#include "ui/XAGraphicsLineItem.h"

#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <QtMath>


double XAGraphicsLineItem::s_lineWidth = 1.0;

// Schedules no repaint: an item already drawn takes the new width the next time it is painted.
void XAGraphicsLineItem::setDefaultLineWidth(double width)
{
    s_lineWidth = width;
}

XAGraphicsLineItem::XAGraphicsLineItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents, true);
}

void XAGraphicsLineItem::setColor(const QColor &color)
{
    if (_color == color)
        return;
    _color = color;
    emit colorChanged();
    update();
}

void XAGraphicsLineItem::setLineStyle(int style)
{
    if (_lineStyle == style)
        return;
    _lineStyle = style;
    emit lineStyleChanged();
    update();
}

QList<QLine> XAGraphicsLineItem::segmentsFor(qreal width, qreal height, int style)
{
    const int x1 = 0, y1 = 0;
    // Fractions are cut off, so a height of 0.8 counts as 0 and gives one horizontal line whatever
    // the style.
    const int x2 = int(width), y2 = int(height);
    QList<QLine> lines;
    if (y1 == y2) {
        lines << QLine(x1, y1, x2, y1);
        return lines;
    }
    switch (style) {
    // Across, down, across: 100 by 40 turns at x = 50, going (0,0), (50,0), (50,40), (100,40).
    case 0: {
        const int midX = qMin(x1, x2) + qAbs(x2 - x1) / 2;
        lines << QLine(x1, y1, midX, y1) << QLine(midX, y1, midX, y2) << QLine(midX, y2, x2, y2);
        break;
    }
    // Down, across, down: 100 by 40 turns at y = 20, going (0,0), (0,20), (100,20), (100,40).
    case 1: {
        const int midY = qMin(y1, y2) + qAbs(y2 - y1) / 2;
        lines << QLine(x1, y1, x1, midY) << QLine(x1, midY, x2, midY) << QLine(x2, midY, x2, y2);
        break;
    }
    case 2:
        lines << QLine(x1, y1, x1, y2) << QLine(x1, y2, x2, y2);
        break;
    // An unknown style gives no segments, so nothing is drawn.
    default:
        break;
    }
    return lines;
}

QSGNode *XAGraphicsLineItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QSGNode *root = oldNode ? oldNode : new QSGNode();
    // Only the segments of the current size, style and colour remain.
    root->removeAllChildNodes();
    const auto lines = segmentsFor(width(), height(), _lineStyle);
    for (const QLine &line : lines)
        appendLine(root, line.p1(), line.p2());
    return root;
}

void XAGraphicsLineItem::appendLine(QSGNode *parent, QPoint from, QPoint to)
{
    const float lineWidth = float(qMax(1.0, s_lineWidth));
    QQuickWindow *w = window();
    const bool software = w && w->rendererInterface()
                          && w->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (software) {
        // The software renderer draws no custom geometry: an axis-parallel
        // segment becomes a rectangle of the line's width.
        QRectF r(QPointF(qMin(from.x(), to.x()), qMin(from.y(), to.y())),
                 QPointF(qMax(from.x(), to.x()), qMax(from.y(), to.y())));
        // A vertical segment has width 0 and a horizontal one height 0, which would leave nothing
        // to fill; the rectangle grows to the right or downwards.
        if (r.width() < lineWidth)
            r.setWidth(lineWidth);
        if (r.height() < lineWidth)
            r.setHeight(lineWidth);
        QSGRectangleNode *rect = w->createRectangleNode();
        rect->setRect(r);
        rect->setColor(_color);
        parent->appendChildNode(rect);
        return;
    }
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 2);
    geometry->setDrawingMode(QSGGeometry::DrawLineStrip);
    geometry->setLineWidth(lineWidth);
    geometry->vertexDataAsPoint2D()[0].set(float(from.x()), float(from.y()));
    geometry->vertexDataAsPoint2D()[1].set(float(to.x()), float(to.y()));
    auto *material = new QSGFlatColorMaterial();
    material->setColor(_color);
    auto *node = new QSGGeometryNode();
    node->setGeometry(geometry);
    // The two ownership flags make the node delete its geometry and material with itself; without
    // them both would leak.
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(material);
    node->setFlag(QSGNode::OwnsMaterial);
    parent->appendChildNode(node);
}

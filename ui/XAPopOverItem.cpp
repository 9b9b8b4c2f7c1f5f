/*
 * Computes the polygons of a balloon from the item's size, direction and handle flag, and turns
 * them into scene graph nodes. shapesFor is pure geometry that touches no item state. On each
 * repaint updatePaintNode calls it, passes every fill to fillNode and the outline, if there is
 * one, to lineNode. Each of these builds a node that owns its geometry and material, so deleting
 * the node frees all three.
 */
#include "ui/XAPopOverItem.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <cmath>

namespace {

// Corners run round the edge from the top left, never crossing over, because fillNode fans them
// out from the first one.
QVector<QPointF> rect(qreal x, qreal y, qreal w, qreal h)
{
    return {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)};
}

// Drops the fraction so that the base of the handle sits on whole pixels: for a width of 101 the
// centre is 50.5, and the base points 58.5 and 42.5 become 58 and 42.
qreal cut(qreal v)
{
    return std::trunc(v);
}

// Fills a polygon (convex or not) as triangles.
QSGGeometryNode *fillNode(const QVector<QPointF> &polygon, const QColor &color)
{
    QVector<QPointF> vertices;
    // Triangles and rectangles are fanned out from their first point.
    if (polygon.size() == 3 || polygon.size() == 4) {
        // Four points give the triangles 0-1-2 and 0-2-3, six vertices in all.
        for (int i = 1; i + 1 < polygon.size(); ++i)
            vertices << polygon.at(0) << polygon.at(i) << polygon.at(i + 1);
    } else {
        // A non-convex polygon: ear clipping.
        QVector<QPointF> rest = polygon;
        // Twice the signed area of a-b-c; the sign tells on which side of the line a-b the point c
        // lies.
        auto cross = [](QPointF a, QPointF b, QPointF c) {
            return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
        };
        // The shoelace sum is twice the signed area. Multiplying later tests by its sign makes
        // them work for either winding order.
        qreal area = 0;
        for (int i = 0; i < rest.size(); ++i)
            area += rest[i].x() * rest[(i + 1) % rest.size()].y() - rest[(i + 1) % rest.size()].x() * rest[i].y();
        const qreal sign = area >= 0 ? 1 : -1;
        int guard = 0;
        while (rest.size() > 3 && guard++ < 1000) {
            bool clipped = false;
            for (int i = 0; i < rest.size(); ++i) {
                const QPointF a = rest[(i + rest.size() - 1) % rest.size()], b = rest[i], c = rest[(i + 1) % rest.size()];
                // A corner that bends inwards, or lies on a straight line, cannot be an ear.
                if (cross(a, b, c) * sign <= 0)
                    continue;
                bool inside = false;
                for (const QPointF &p : rest) {
                    if (p == a || p == b || p == c)
                        continue;
                    // The comparison is strict, so a point lying on an edge of the ear does not
                    // block it.
                    if (cross(a, b, p) * sign > 0 && cross(b, c, p) * sign > 0 && cross(c, a, p) * sign > 0) {
                        inside = true;
                        break;
                    }
                }
                if (inside)
                    continue;
                vertices << a << b << c;
                // Only the tip b goes. The scan then restarts, since both neighbours now have new
                // angles.
                rest.remove(i);
                clipped = true;
                break;
            }
            // No ear is left, and what was clipped so far is drawn. The bottom balloon ends here:
            // at 100 by 50 three ears cover it, and the four points left all lie on y = 42.
            if (!clipped)
                break;
        }
        if (rest.size() == 3)
            vertices << rest[0] << rest[1] << rest[2];
    }
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), vertices.size());
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    QSGGeometry::Point2D *points = geometry->vertexDataAsPoint2D();
    for (int i = 0; i < vertices.size(); ++i)
        points[i].set(float(vertices[i].x()), float(vertices[i].y()));
    auto *material = new QSGFlatColorMaterial;
    material->setColor(color);
    // Needed for translucent colours, such as the default with alpha 240.
    material->setFlag(QSGMaterial::Blending);
    auto *node = new QSGGeometryNode;
    node->setGeometry(geometry);
    node->setMaterial(material);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

QSGGeometryNode *lineNode(const QVector<QPointF> &points, const QColor &color)
{
    // A line strip does not close itself; the caller must repeat the first point at the end, as
    // shapesFor does.
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), points.size());
    geometry->setDrawingMode(QSGGeometry::DrawLineStrip);
    geometry->setLineWidth(1);
    QSGGeometry::Point2D *v = geometry->vertexDataAsPoint2D();
    for (int i = 0; i < points.size(); ++i)
        v[i].set(float(points[i].x()), float(points[i].y()));
    auto *material = new QSGFlatColorMaterial;
    material->setColor(color);
    material->setFlag(QSGMaterial::Blending);
    auto *node = new QSGGeometryNode;
    node->setGeometry(geometry);
    node->setMaterial(material);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

} // namespace

XAPopOverItem::XAPopOverItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents, true);
}

void XAPopOverItem::setColor(const QColor &color)
{
    _color = color;
    emit colorChanged();
}

void XAPopOverItem::setDirection(int direction)
{
    if (_direction == direction)
        return;
    _direction = direction;
    update();
    emit directionChanged();
}

void XAPopOverItem::setShowHandle(bool show)
{
    if (_showHandle == show)
        return;
    _showHandle = show;
    emit showHandleChanged();
}

XAPopOverItem::Shapes XAPopOverItem::shapesFor(qreal W, qreal H, int direction, bool showHandle)
{
    Shapes s;
    const qreal cx = W / 2;
    const qreal cy = H / 2;
    if (!showHandle) {
        // The two rectangles overlap, so a translucent colour is denser inside: alpha 240 twice
        // gives about 254, while the one-pixel rim stays at 240. No outline is set.
        s.fills << rect(1, 1, W - 2, H - 2) << rect(0, 0, W, H);
        return s;
    }
    switch (direction) {
    case 1:
        s.fills << QVector<QPointF>{{cut(cx + 8), 8}, {cx, 0}, {cut(cx - 8), 8}} << rect(0, 8, W - 1, H - 8);
        s.outline = {{0, H}, {W - 1, H}, {W - 1, 8}, {cut(cx + 8), 8}, {cx, 0}, {cut(cx - 8), 8}, {0, 8}, {0, H}};
        break;
    case 2:
        // One seven-point polygon, concave where the handle meets the body, so fillNode has to
        // clip ears instead of fanning.
        s.fills << QVector<QPointF>{{0, 1}, {W - 1, 1}, {W - 1, H - 8}, {cut(cx + 8), H - 8}, {cx, H},
                                    {cut(cx - 8), H - 8}, {0, H - 8}};
        s.outline = {{0, 1}, {W - 1, 1}, {W - 1, H - 8}, {cut(cx + 8), H - 8}, {cx, H}, {cut(cx - 8), H - 8},
                     {0, H - 8}, {0, 1}};
        break;
    case 3:
        s.fills << QVector<QPointF>{{8, cut(cy + 8)}, {0, cy}, {8, cut(cy - 8)}} << rect(8, 1, W - 8, H);
        s.outline = {{8, 1}, {W, 1}, {W, H}, {8, H}, {8, cut(cy + 8)}, {0, cy}, {8, cut(cy - 8)}, {8, 1}};
        break;
    case 4:
        s.fills << QVector<QPointF>{{0, 1}, {W - 8, 1}, {W - 8, cut(cy - 8)}, {W, cy}, {W - 8, cut(cy + 8)},
                                    {W - 8, H}, {0, H}};
        s.outline = {{0, 1}, {W - 8, 1}, {W - 8, cut(cy - 8)}, {W, cy}, {W - 8, cut(cy + 8)}, {W - 8, H}, {0, H},
                     {0, 1}};
        break;
    // With a handle, any other direction leaves both lists empty and nothing is drawn.
    default:
        break;
    }
    return s;
}

QSGNode *XAPopOverItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QSGNode *root = oldNode ? oldNode : new QSGNode;
    // Nothing is kept between repaints.
    while (QSGNode *child = root->firstChild()) {
        root->removeChildNode(child);
        delete child;
    }
    const Shapes shapes = shapesFor(width(), height(), _direction, _showHandle);
    // Children paint in the order they are added, so the outline must come after the fills to lie
    // on top.
    for (const QVector<QPointF> &fill : shapes.fills)
        root->appendChildNode(fillNode(fill, _color));
    if (!shapes.outline.isEmpty())
        root->appendChildNode(lineNode(shapes.outline, outlineColor()));
    return root;
}

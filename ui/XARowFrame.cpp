#include "XARowFrame.h"

#include <QHash>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QQuickItemGrabResult>
#include <QSGVertexColorMaterial>
#include <QtQml>

namespace {

bool s_enabled = true;

// The corner image of one look (and device pixel ratio): a rounded
// rectangle of the look, drawn by the scene graph once and read back, so its
// pixels are those a Rectangle of that look draws.
struct CornerImage
{
    QSharedPointer<QQuickItemGrabResult> grab;
    QImage image;
};

QHash<QString, CornerImage> &cornerImages()
{
    static QHash<QString, CornerImage> images;
    return images;
}

// The textures made from the corner images, by window. Used on the render
// threads (one a window), hence the lock.
QHash<QQuickWindow *, QHash<QString, QSGTexture *>> &cornerTextures()
{
    static QHash<QQuickWindow *, QHash<QString, QSGTexture *>> textures;
    return textures;
}

QMutex &cornerTexturesLock()
{
    static QMutex lock;
    return lock;
}

// The shape inside a transparent margin of kMargin (2) pixels, so that no
// edge of the rectangle lies on an edge of the image it is drawn into; left
// of the window's visible area while it is drawn.
const int kMargin = 2;
const char kCornerShapeQml[] =
    "import QtQuick 2.15\n"
    "Item {\n"
    "    property int side: 2\n"
    "    property alias shape: shape\n"
    "    width: side + 4; height: side + 4\n"
    "    x: -2 * width - 16; y: 0\n"
    "    Rectangle { id: shape; x: 2; y: 2; width: parent.side; height: parent.side }\n"
    "}\n";

bool isSoftware(QQuickWindow *window)
{
    if (QQuickWindow::sceneGraphBackend() == QLatin1String("software"))
        return true;
    QSGRendererInterface *ri = window ? window->rendererInterface() : nullptr;
    return ri && ri->graphicsApi() == QSGRendererInterface::Software;
}

// The shape's side: its corners and two pixels of straight edge between.
int templateSide(int radius) { return 2 * radius + 2; }

bool isOpaque(const QColor &c) { return c.isValid() && c.alpha() == 255; }

} // namespace

XARowFrame::XARowFrame(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void XARowFrame::setEnabled(bool enabled) { s_enabled = enabled; }

bool XARowFrame::isEnabledGlobally() { return s_enabled; }

void XARowFrame::registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterType<XARowFrame>("com.plomvander.XARowFrame", 1, 0, "XARowFrame");
}

void XARowFrame::setColor(const QColor &color)
{
    if (_color == color)
        return;
    _color = color;
    emit colorChanged();
    lookChanged();
}

void XARowFrame::setBorderColor(const QColor &color)
{
    if (_borderColor == color)
        return;
    _borderColor = color;
    emit borderColorChanged();
    lookChanged();
}

void XARowFrame::setBorderWidth(int width)
{
    if (_borderWidth == width)
        return;
    _borderWidth = width;
    emit borderWidthChanged();
    lookChanged();
}

void XARowFrame::setRadius(int radius)
{
    if (_radius == radius)
        return;
    _radius = radius;
    emit radiusChanged();
    lookChanged();
}

void XARowFrame::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        lookChanged();
}

QString XARowFrame::lookKey() const
{
    // The image does not depend on the window, only on the look and the
    // device pixels a logical pixel has.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(_color.name(QColor::HexArgb), _borderColor.name(QColor::HexArgb))
        .arg(_borderWidth)
        .arg(_radius)
        .arg(dpr);
}

void XARowFrame::setReady(bool ready)
{
    if (_ready == ready)
        return;
    _ready = ready;
    emit readyChanged();
    update();
}

void XARowFrame::cornersReadyChanged()
{
    if (_cornerImage.isNull() && !_key.isEmpty())
        _cornerImage = cornerImages().value(_key).image;
    setReady(!_cornerImage.isNull() && width() >= 2 * _radius && height() >= 2 * _radius);
}

void XARowFrame::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    if (!_key.isEmpty())
        cornersReadyChanged();
    update();
}

// Finds (or makes) the corner image of the current look; the frame draws
// once that image has been read back.
void XARowFrame::lookChanged()
{
    QQuickWindow *w = window();
    QQmlEngine *engine = qmlEngine(this);
    // Only what a single opaque image can stand for: rounded corners, an
    // opaque fill and an opaque (or no) border that leaves room for the arc.
    const bool fits = s_enabled && w && engine && _radius > 0 && isOpaque(_color)
                      && (_borderWidth == 0 || isOpaque(_borderColor)) && _borderWidth >= 0 && _borderWidth < _radius
                      && !isSoftware(w);
    disconnect(_waitingForShow);
    if (_pendingGrab)
        disconnect(_pendingGrab.data(), nullptr, this, nullptr);
    _pendingGrab.reset();
    _cornerImage = QImage();
    _key.clear();
    if (!fits) {
        setReady(false);
        return;
    }
    _key = lookKey();
    CornerImage &entry = cornerImages()[_key];
    if (entry.image.isNull() && !entry.grab && !w->isVisible()) {
        // Only a shown window can grab (the main window is built before it
        // shows): the corner image is made once the window shows.
        _waitingForShow = connect(w, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible)
                lookChanged();
        });
        setReady(false);
        return;
    }
    if (entry.image.isNull() && !entry.grab) {
        QQmlComponent component(engine);
        component.setData(QByteArray(kCornerShapeQml), QUrl(QStringLiteral("qrc:/rowframe/CornerShape.qml")));
        auto *shape = qobject_cast<QQuickItem *>(component.create(engine->rootContext()));
        if (!shape) {
            qWarning("row frame: %s", qPrintable(component.errorString()));
            setReady(false);
            return;
        }
        const int side = templateSide(_radius);
        shape->setProperty("side", side);
        QObject *rect = shape->property("shape").value<QObject *>();
        rect->setProperty("color", _color);
        rect->setProperty("radius", _radius);
        if (QObject *border = rect->property("border").value<QObject *>()) {
            border->setProperty("width", _borderWidth);
            border->setProperty("color", _borderColor);
        }
        shape->setParentItem(w->contentItem());
        shape->setParent(w->contentItem());
        const qreal dpr = w->effectiveDevicePixelRatio();
        entry.grab = shape->grabToImage(QSize(qRound((side + 2 * kMargin) * dpr), qRound((side + 2 * kMargin) * dpr)));
        const QString key = _key;
        if (!entry.grab) {
            delete shape;
            cornerImages().remove(key);
            setReady(false);
            return;
        }
        connect(entry.grab.data(), &QQuickItemGrabResult::ready, shape, [key, shape]() {
            CornerImage &done = cornerImages()[key];
            if (done.grab)
                done.image = done.grab->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            shape->deleteLater();
        });
        // Gone with its window before it was drawn: the next row of the look
        // asks again.
        connect(shape, &QObject::destroyed, [key]() {
            auto it = cornerImages().find(key);
            if (it != cornerImages().end() && it->image.isNull())
                cornerImages().erase(it);
        });
    }
    if (!entry.image.isNull()) {
        _cornerImage = entry.image;
    } else {
        _pendingGrab = entry.grab;
        connect(_pendingGrab.data(), &QQuickItemGrabResult::ready, this, &XARowFrame::cornersReadyChanged);
    }
    cornersReadyChanged();
}

QSGNode *XARowFrame::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const qreal w = width();
    const qreal h = height();
    const qreal r = _radius;
    const qreal b = _borderWidth;
    QSGTexture *texture = nullptr;
    QQuickWindow *win = window();
    if (_ready && win && !_cornerImage.isNull() && w >= 2 * r && h >= 2 * r) {
        QMutexLocker locked(&cornerTexturesLock());
        auto &textures = cornerTextures();
        if (!textures.contains(win)) {
            // The window's textures go with its scene graph.
            connect(win, &QQuickWindow::sceneGraphInvalidated, win, [win]() {
                QMutexLocker gone(&cornerTexturesLock());
                qDeleteAll(cornerTextures().take(win));
            }, Qt::DirectConnection);
        }
        QSGTexture *&made = textures[win][_key];
        if (!made)
            made = win->createTextureFromImage(_cornerImage);
        texture = made;
    }
    if (!texture) {
        delete oldNode;
        return nullptr;
    }

    // One opaque node for the straight parts, one node for the two left
    // and one for the two right corners: the corner nodes are only as wide
    // as the radius, so they overlap none of the row's texts and marks and
    // the renderer batches each kind across all rows.
    QSGNode *root = oldNode;
    QSGGeometryNode *straight = nullptr;
    QSGGeometryNode *cornerNodes[2] = {nullptr, nullptr};
    if (!root) {
        root = new QSGNode;
        straight = new QSGGeometryNode;
        auto *quads = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 28, 42);
        quads->setDrawingMode(QSGGeometry::DrawTriangles);
        straight->setGeometry(quads);
        straight->setFlag(QSGNode::OwnsGeometry);
        auto *colours = new QSGVertexColorMaterial;
        colours->setFlag(QSGMaterial::Blending, false);
        straight->setMaterial(colours);
        straight->setFlag(QSGNode::OwnsMaterial);
        root->appendChildNode(straight);
        for (QSGGeometryNode *&corner : cornerNodes) {
            corner = new QSGGeometryNode;
            auto *pair = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 8, 12);
            pair->setDrawingMode(QSGGeometry::DrawTriangles);
            corner->setGeometry(pair);
            corner->setFlag(QSGNode::OwnsGeometry);
            auto *image = new QSGTextureMaterial;
            image->setFiltering(QSGTexture::Nearest);
            corner->setMaterial(image);
            corner->setFlag(QSGNode::OwnsMaterial);
            root->appendChildNode(corner);
        }
    } else {
        straight = static_cast<QSGGeometryNode *>(root->firstChild());
        cornerNodes[0] = static_cast<QSGGeometryNode *>(straight->nextSibling());
        cornerNodes[1] = static_cast<QSGGeometryNode *>(cornerNodes[0]->nextSibling());
    }

    // Straight parts: the fill as a cross between the corners, and the four
    // border lines between them. Opaque, so they draw without blending.
    {
        QSGGeometry *g = straight->geometry();
        QSGGeometry::ColoredPoint2D *v = g->vertexDataAsColoredPoint2D();
        quint16 *idx = g->indexDataAsUShort();
        int quad = 0;
        auto addQuad = [&](qreal x0, qreal y0, qreal x1, qreal y1, const QColor &c) {
            const uchar cr = uchar(c.red()), cg = uchar(c.green()), cb = uchar(c.blue()), ca = uchar(c.alpha());
            QSGGeometry::ColoredPoint2D *q = v + 4 * quad;
            // Empty quads (no border) collapse to a point.
            if (x1 <= x0 || y1 <= y0)
                x1 = x0, y1 = y0;
            q[0].set(float(x0), float(y0), cr, cg, cb, ca);
            q[1].set(float(x1), float(y0), cr, cg, cb, ca);
            q[2].set(float(x0), float(y1), cr, cg, cb, ca);
            q[3].set(float(x1), float(y1), cr, cg, cb, ca);
            quint16 *i = idx + 6 * quad;
            const quint16 base = quint16(4 * quad);
            i[0] = base; i[1] = quint16(base + 1); i[2] = quint16(base + 2);
            i[3] = quint16(base + 1); i[4] = quint16(base + 3); i[5] = quint16(base + 2);
            ++quad;
        };
        addQuad(b, r, w - b, h - r, _color);       // middle band, full width
        addQuad(r, b, w - r, r, _color);           // above it, between the corners
        addQuad(r, h - r, w - r, h - b, _color);   // below it
        addQuad(r, 0, w - r, b, _borderColor);     // top line
        addQuad(r, h - b, w - r, h, _borderColor); // bottom line
        addQuad(0, r, b, h - r, _borderColor);     // left line
        addQuad(w - b, r, w, h - r, _borderColor); // right line
        straight->markDirty(QSGNode::DirtyGeometry);
    }

    // Corners: the r x r corners of the image, drawn 1:1 (left pair, right
    // pair).
    const QRectF sub = texture->normalizedTextureSubRect();
    const qreal side = templateSide(_radius);
    const qreal full = side + 2 * kMargin;
    auto tx = [&](qreal px) { return float(sub.x() + sub.width() * (px + kMargin) / full); };
    auto ty = [&](qreal py) { return float(sub.y() + sub.height() * (py + kMargin) / full); };
    for (int n = 0; n < 2; ++n) {
        QSGGeometryNode *node = cornerNodes[n];
        auto *material = static_cast<QSGTextureMaterial *>(node->material());
        if (material->texture() != texture) {
            material->setTexture(texture);
            node->markDirty(QSGNode::DirtyMaterial);
        }
        QSGGeometry *g = node->geometry();
        QSGGeometry::TexturedPoint2D *v = g->vertexDataAsTexturedPoint2D();
        quint16 *idx = g->indexDataAsUShort();
        const qreal x0 = n == 0 ? 0 : w - r;
        const qreal sx = n == 0 ? 0 : side - r;
        for (int quad = 0; quad < 2; ++quad) {
            const qreal y0 = quad == 0 ? 0 : h - r;
            const qreal sy = quad == 0 ? 0 : side - r;
            QSGGeometry::TexturedPoint2D *q = v + 4 * quad;
            q[0].set(float(x0), float(y0), tx(sx), ty(sy));
            q[1].set(float(x0 + r), float(y0), tx(sx + r), ty(sy));
            q[2].set(float(x0), float(y0 + r), tx(sx), ty(sy + r));
            q[3].set(float(x0 + r), float(y0 + r), tx(sx + r), ty(sy + r));
            quint16 *i = idx + 6 * quad;
            const quint16 base = quint16(4 * quad);
            i[0] = base; i[1] = quint16(base + 1); i[2] = quint16(base + 2);
            i[3] = quint16(base + 1); i[4] = quint16(base + 3); i[5] = quint16(base + 2);
        }
        node->markDirty(QSGNode::DirtyGeometry);
    }
    return root;
}

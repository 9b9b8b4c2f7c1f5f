#pragma once
// The rounded, antialiased fill and frame of a list row, drawn cheaply: the
// straight parts (fill and border lines) are opaque coloured quads, and the
// four corners are quads cut from one small image of a rounded rectangle of
// the same look, drawn once by the scene graph and shared by every row of
// that look. The row looks exactly like a Rectangle with the same colours,
// radius and border, but draws no blended fill over its whole area and
// batches with the other rows. `ready` says when the frame draws; until then
// (the first frame of a new look, or the software renderer, which cannot
// show custom geometry) the row keeps drawing its own Rectangle.
#include <QColor>
#include <QImage>
#include <QSharedPointer>
#include <QQuickItem>

class QQuickItemGrabResult;
class QSGNode;

class XARowFrame : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(int radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
public:
    explicit XARowFrame(QQuickItem *parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor &color);
    QColor borderColor() const { return _borderColor; }
    void setBorderColor(const QColor &color);
    int borderWidth() const { return _borderWidth; }
    void setBorderWidth(int width);
    int radius() const { return _radius; }
    void setRadius(int radius);
    bool isReady() const { return _ready; }

    // Switches the shared corner images off (every row draws its own
    // Rectangle again): for comparisons of the two forms.
    static void setEnabled(bool enabled);
    static bool isEnabledGlobally();

    static void registerQmlTypes();

signals:
    void colorChanged();
    void borderColorChanged();
    void borderWidthChanged();
    void radiusChanged();
    void readyChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private slots:
    void cornersReadyChanged();

private:
    void lookChanged();
    void setReady(bool ready);
    QString lookKey() const;

    QColor _color = Qt::white;
    QColor _borderColor = Qt::black;
    int _borderWidth = 0;
    int _radius = 0;
    bool _ready = false;
    // The look's key, its corner image once read back, or the read-back it
    // waits for.
    QString _key;
    QImage _cornerImage;
    QSharedPointer<QQuickItemGrabResult> _pendingGrab;
    // While the window is hidden (it is built before it shows): the corner
    // image is made once it shows, since only a shown window can grab.
    QMetaObject::Connection _waitingForShow;
};

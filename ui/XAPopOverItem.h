#pragma once
// The balloon of a popover, drawn into the scene graph: a body filled with
// `color`, a thin outline and, with `showHandle`, a triangular handle on
// the edge named by `direction` (1 top, 2 bottom, 3 left, 4 right).
#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QVector>

class XAPopOverItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(bool showHandle READ showHandle WRITE setShowHandle NOTIFY showHandleChanged)
public:
    explicit XAPopOverItem(QQuickItem *parent = nullptr);

    QColor color() const { return _color; }
    int direction() const { return _direction; }
    bool showHandle() const { return _showHandle; }
    void setColor(const QColor &color);
    void setDirection(int direction);
    void setShowHandle(bool show);

    static QColor outlineColor() { return QColor(QStringLiteral("#6c7784")); }

    // The filled shapes (each a closed polygon; rectangles as four corners)
    // and the outline points of a balloon of that size; what
    // updatePaintNode draws.
    struct Shapes
    {
        QVector<QVector<QPointF>> fills;
        QVector<QPointF> outline;
    };
    static Shapes shapesFor(qreal width, qreal height, int direction, bool showHandle);

signals:
    void colorChanged();
    void directionChanged();
    void showHandleChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    QColor _color = QColor(255, 255, 255, 240);
    int _direction = 3;
    bool _showHandle = false;
};

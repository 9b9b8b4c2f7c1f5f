#pragma once
// A connector line of the diagrams: orthogonal segments from the item's
// origin (0, 0) to (width, height), drawn with the scene graph. With the
// software renderer (offscreen, tests) each segment is a thin rectangle.
#include <QColor>
#include <QLine>
#include <QList>
#include <QQuickItem>

class QSGNode;

class XAGraphicsLineItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int lineStyle READ lineStyle WRITE setLineStyle NOTIFY lineStyleChanged)
public:
    // 0 step with a vertical middle part, 1 step with a horizontal middle
    // part, 2 corner: down, then right.
    enum XA_LineStyles { XA_LineStyleStepVertical = 0, XA_LineStyleStepHorizontal = 1, XA_LineStyleCorner = 2 };
    Q_ENUM(XA_LineStyles)

    explicit XAGraphicsLineItem(QQuickItem *parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor &color);
    int lineStyle() const { return _lineStyle; }
    void setLineStyle(int style);

    // The segments for a size and style, in item coordinates.
    // Line width of every connector: the pixel scale factor, set at start-up.
    static void setDefaultLineWidth(double width);

    static QList<QLine> segmentsFor(qreal width, qreal height, int style);

signals:
    void colorChanged();
    void lineStyleChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void appendLine(QSGNode *parent, QPoint from, QPoint to);

    static double s_lineWidth;
    QColor _color = Qt::black;
    int _lineStyle = 0;
};

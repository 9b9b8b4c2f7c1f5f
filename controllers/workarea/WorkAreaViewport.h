#pragma once
// The work area's scroll view as a typed object: the scroll view's QML
// keeps its content position and size here (bindings), and scrolls when
// asked through the two signals. The work area publishes it as its
// property "viewport"; WorkAreaGeometry owns it.

#include <QObject>

class WorkAreaViewport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal contentX READ contentX WRITE setContentX NOTIFY contentXChanged)
    Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth WRITE setContentWidth NOTIFY contentSizeChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight WRITE setContentHeight NOTIFY contentSizeChanged)
public:
    explicit WorkAreaViewport(QObject *parent = nullptr);

    qreal contentX() const { return _contentX; }
    qreal contentY() const { return _contentY; }
    qreal contentWidth() const { return _contentWidth; }
    qreal contentHeight() const { return _contentHeight; }
    void setContentWidth(qreal w);
    void setContentHeight(qreal h);
    void setContentX(qreal x);
    void setContentY(qreal y);

    // Scrolls the view (the QML keeps the position within its content).
    void scrollToX(qreal x) { emit scrollXRequested(x); }
    void scrollToY(qreal y) { emit scrollYRequested(y); }

signals:
    void contentXChanged();
    void contentYChanged();
    void contentSizeChanged();
    void scrollXRequested(qreal x);
    void scrollYRequested(qreal y);

private:
    qreal _contentX = 0;
    qreal _contentY = 0;
    qreal _contentWidth = 0;
    qreal _contentHeight = 0;
};

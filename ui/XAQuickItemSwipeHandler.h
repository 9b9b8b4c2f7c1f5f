/*
 * Declares the properties, signals and gesture state of the swipe handler. Of the properties only
 * swipeThreshold changes how gestures are judged; the others are stored and announced for QML to
 * read. The press point and the timer link a press to the moves and the release after it, while
 * the time of the last release links one click to the next.
 */
#pragma once
// An invisible item laid over a container: it watches the mouse events of
// its children without taking them and reports horizontal swipes, presses,
// long presses, clicks and double clicks. It starts no drag.
#include <QModelIndex>
#include <QQuickItem>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

class XAQuickItemSwipeHandler : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int swipeThreshold READ swipeThreshold WRITE setSwipeThreshold NOTIFY swipeThresholdChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool multiSelection READ multiSelection WRITE setMultiSelection NOTIFY multiSelectionChanged)
    Q_PROPERTY(QModelIndex index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QStringList keys READ keys WRITE setKeys NOTIFY keysChanged)
    Q_PROPERTY(QVariantMap mimeData READ mimeData WRITE setMimeData NOTIFY mimeDataChanged)
    Q_PROPERTY(bool dragEnabled READ dragEnabled WRITE setDragEnabled NOTIFY dragEnabledChanged)
public:
    explicit XAQuickItemSwipeHandler(QQuickItem *parent = nullptr);

    int swipeThreshold() const { return _swipeThreshold; }
    QString label() const { return _label; }
    bool multiSelection() const { return _multiSelection; }
    QModelIndex index() const { return _index; }
    QStringList keys() const { return _keys; }
    QVariantMap mimeData() const { return _mimeData; }
    bool dragEnabled() const { return _dragEnabled; }
    void setSwipeThreshold(int threshold);
    void setLabel(const QString &label);
    void setMultiSelection(bool multi);
    void setIndex(const QModelIndex &index);
    void setKeys(const QStringList &keys);
    void setMimeData(const QVariantMap &data);
    void setDragEnabled(bool enabled);

public slots:
    // The timer's target, public so that it can also be invoked from outside; it stops the timer
    // first, so a pending timeout does not report a second time.
    void longPressTriggered();

signals:
    void swipeThresholdChanged();
    void labelChanged();
    void multiSelectionChanged();
    void indexChanged();
    void keysChanged();
    void mimeDataChanged();
    void dragEnabledChanged();

    // Both swipe signals come from moves over children and can repeat within one gesture.
    void swipeLeftDetected();
    void swipeRightDetected();
    // Keyboard modifiers travel as a plain int, here and in the click signals.
    void pressed(int modifiers);
    void longPressDetected();
    // Sent on every release on the item, even when no long press was detected before.
    void longPressReleased();
    void clicked(int modifiers);
    // Replaces the second clicked of a pair; the first clicked has already gone out by then.
    void doubleClicked(int modifiers);
    // Declared for QML items that share handlers with the drag item; never
    // emitted here.
    void needsMimeDataForDrag();
    void dragStarted();
    void dragFinished(int dropAction);

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void handlePress(QMouseEvent *event, const QPoint &pos);
    void swipeTest(const QPoint &pos);

    // The constructor replaces this with 20 scaled by the pixel factor, for example 30 at 1.5.
    int _swipeThreshold = 20;
    QString _label;
    bool _multiSelection = false;
    QModelIndex _index;
    QStringList _keys;
    QVariantMap _mimeData;
    bool _dragEnabled = true;
    // In milliseconds, and meaningful only once _released is true.
    qint64 _lastRelease = 0;
    bool _released = false;
    // In this item's coordinates, also for presses that came through a child.
    QPoint _pressPoint;
    QTimer _longPressTimer;
};

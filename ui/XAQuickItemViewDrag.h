#pragma once
// An invisible input item laid over a task row or a calendar entry: it
// reports press, long press, click and double click, and starts a platform
// drag (QDrag) with the formats its QML owner fills in on
// needsMimeDataForDrag. Every drag it starts carries this run's drag token.
#include <QElapsedTimer>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <functional>

class QDrag;
class QMimeData;

class XAQuickItemViewDrag : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool multiSelection READ multiSelection WRITE setMultiSelection NOTIFY multiSelectionChanged)
    Q_PROPERTY(bool inSwipeAction READ inSwipeAction WRITE setInSwipeAction NOTIFY inSwipeActionChanged)
    Q_PROPERTY(QModelIndex index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QStringList keys READ keys WRITE setKeys NOTIFY keysChanged)
    Q_PROPERTY(QVariantMap mimeData READ mimeData WRITE setMimeData NOTIFY mimeDataChanged)
    Q_PROPERTY(bool dragEnabled READ dragEnabled WRITE setDragEnabled NOTIFY dragEnabledChanged)
    Q_PROPERTY(bool dragRunning READ dragRunning NOTIFY dragRunningChanged)
public:
    explicit XAQuickItemViewDrag(QQuickItem *parent = nullptr);
    ~XAQuickItemViewDrag() override;
    // Registers this item, XAQuickItemSwipeHandler and XAPopOverItem for QML (once).
    static void registerQmlTypes();

    QString label() const { return _label; }
    bool multiSelection() const { return _multiSelection; }
    bool inSwipeAction() const { return _inSwipeAction; }
    QModelIndex index() const { return _index; }
    QStringList keys() const { return _keys; }
    QVariantMap mimeData() const { return _mimeData; }
    bool dragEnabled() const { return _dragEnabled; }
    bool dragRunning() const { return _dragRunning; }
    void setLabel(const QString &label);
    void setMultiSelection(bool multi);
    void setInSwipeAction(bool swipe);
    void setIndex(const QModelIndex &index);
    void setKeys(const QStringList &keys);
    void setMimeData(const QVariantMap &data);
    void setDragEnabled(bool enabled);

    // The card under the pointer while dragging: a white card with an empty
    // check box and the label; a second card peeks out below for several.
    static QPixmap composeDragIconForLabel(const QString &label, int numberOfItems);
    // The drag data of a format map: every entry as UTF-8 text, plus the
    // drag token of this run.
    static QMimeData *mimeDataForMap(const QVariantMap &map);

    // What runs the drag: QDrag::exec with the move action unless a test
    // puts its own step in (it reads the data, pixmap, hot spot and the
    // actions offered).
    using DragRunner = std::function<Qt::DropAction(QDrag *, Qt::DropActions)>;
    static void setDragRunner(DragRunner runner);
    // Milliseconds of a monotonic clock, for the double click; tests may
    // put in their own.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);
    static qint64 clockMs();
    // The time of a mouse event for the double click.
    static qint64 eventTimeMs(const QMouseEvent *event);
    // True while any drag item runs a platform drag: the work area waits
    // with rebuilding its nodes until it ends.
    static bool anyDragRunning();
    // Called after every drag has ended (the work area runs a rebuild that
    // waited for it); installed by the map view.
    static void setDragEndedHook(std::function<void()> hook);

    static constexpr int longPressMs = 500;
    static constexpr int doubleClickMs = 400;

public slots:
    void longPressTriggered();

signals:
    void labelChanged();
    void multiSelectionChanged();
    void inSwipeActionChanged();
    void indexChanged();
    void keysChanged();
    void mimeDataChanged();
    void dragEnabledChanged();
    void dragRunningChanged();

    void pressDetected(int modifiers, int x, int y);
    void positionChangeDetected(int modifiers, int x, int y);
    void longPressDetected();
    void longPressReleased();
    void clicked(int modifiers);
    void doubleClicked(int modifiers);
    void needsMimeDataForDrag();
    void dragStarted();
    void dragFinished(int dropAction);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    void startDrag(QMouseEvent *event);
    QPoint releasedPoint() const;

    QString _label;
    bool _multiSelection = false;
    bool _inSwipeAction = false;
    QModelIndex _index;
    QStringList _keys;
    QVariantMap _mimeData;
    bool _dragEnabled = true;
    bool _dragRunning = false;
    // The first release is always a click (a row made anew by a rebuild
    // must not turn the next click into a double click).
    qint64 _lastRelease = 0;
    bool _released = false;
    QPoint _pressPoint;
    QTimer _longPressTimer;
    QPointer<QDrag> _drag;
};

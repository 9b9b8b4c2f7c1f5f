// One frame of the board views, as its QML binds to it: a kanban lane, a
// dashboard panel or a matrix quadrant. The frame's QML item is made in a
// context of its own that holds this object as "boardFrame"; its
// properties (uid, label, model, isSelected, ...) follow the values set
// here, and the controller reads them back from here instead of the item.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QQuickItem;

class BoardFrame : public QObject
{
    Q_OBJECT
    // What the frame shows: its list (a lane, a panel's list), the list
    // kind of its rows and its titles.
    Q_PROPERTY(QString uid READ uid NOTIFY identityChanged)
    Q_PROPERTY(int loadflag READ loadflag NOTIFY identityChanged)
    Q_PROPERTY(QString label READ label NOTIFY identityChanged)
    Q_PROPERTY(QString shortLabel READ shortLabel NOTIFY identityChanged)
    Q_PROPERTY(QString sublabel READ sublabel NOTIFY identityChanged)
    Q_PROPERTY(bool statistics READ statistics NOTIFY identityChanged)
    Q_PROPERTY(qreal pixelScaleFactor READ pixelScaleFactor NOTIFY identityChanged)
    // Its rows: the task model, its selection model, the rows shown and
    // the rows a panel shows at most.
    Q_PROPERTY(QObject *model READ model NOTIFY rowsChanged)
    Q_PROPERTY(QObject *selectionModel READ selectionModel NOTIFY rowsChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowsChanged)
    Q_PROPERTY(int maxEntries READ maxEntries NOTIFY rowsChanged)
    // The current panel of the dashboard or the matrix.
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged)
    // A lane's colour and whether it can move left or right.
    Q_PROPERTY(int colorId READ colorId NOTIFY laneChanged)
    Q_PROPERTY(bool canMoveLeft READ canMoveLeft NOTIFY laneChanged)
    Q_PROPERTY(bool canMoveRight READ canMoveRight NOTIFY laneChanged)
    // A kanban lane's place as its QML reports it: its position on the
    // board, the height it may take, its cards' scroll offset and the
    // height of their view (the lane writes them, the board reads them;
    // the board also scrolls the lane through contentY). cardTotal: the
    // lane's cards, made or not (-1 until its rows are known); nearView:
    // the lane is in or near the board's view (its buttons are made).
    Q_PROPERTY(int laneX READ laneX WRITE setLaneX NOTIFY placeChanged)
    Q_PROPERTY(int laneY READ laneY WRITE setLaneY NOTIFY placeChanged)
    Q_PROPERTY(int laneMaxHeight READ laneMaxHeight WRITE setLaneMaxHeight NOTIFY placeChanged)
    Q_PROPERTY(int contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    Q_PROPERTY(int contentVisibleHeight READ contentVisibleHeight WRITE setContentVisibleHeight
                   NOTIFY contentVisibleHeightChanged)
    Q_PROPERTY(int cardTotal READ cardTotal NOTIFY cardTotalChanged)
    Q_PROPERTY(bool nearView READ nearView NOTIFY nearViewChanged)
    // The lane's cards do not scroll (while the board is swiped).
    Q_PROPERTY(bool scrollLocked READ scrollLocked NOTIFY scrollLockedChanged)
    // The lane's card area (the item its cards are children of), as its
    // QML gives it.
    Q_PROPERTY(QObject *contentItem READ contentItem WRITE setContentItem NOTIFY contentItemChanged)

public:
    explicit BoardFrame(QObject *parent = nullptr) : QObject(parent) {}

    // The frame object of a frame item (null for any other item).
    static BoardFrame *of(const QQuickItem *item);
    // The frame object of the frame item that holds item (item itself or
    // one of its parent items), null when none does.
    static BoardFrame *holding(const QQuickItem *item);

    QString uid() const { return _uid; }
    int loadflag() const { return _loadflag; }
    QString label() const { return _label; }
    QString shortLabel() const { return _shortLabel; }
    QString sublabel() const { return _sublabel; }
    bool statistics() const { return _statistics; }
    qreal pixelScaleFactor() const { return _pixelScaleFactor; }
    QObject *model() const { return _model; }
    QObject *selectionModel() const { return _selectionModel; }
    int rowCount() const { return _rowCount; }
    int maxEntries() const { return _maxEntries; }
    bool selected() const { return _selected; }
    int colorId() const { return _colorId; }
    bool canMoveLeft() const { return _canMoveLeft; }
    bool canMoveRight() const { return _canMoveRight; }
    int laneX() const { return _laneX; }
    int laneY() const { return _laneY; }
    int laneMaxHeight() const { return _laneMaxHeight; }
    int contentY() const { return _contentY; }
    int contentVisibleHeight() const { return _contentVisibleHeight; }
    int cardTotal() const { return _cardTotal; }
    bool nearView() const { return _nearView; }
    bool scrollLocked() const { return _scrollLocked; }
    QObject *contentItem() const { return _contentItem; }
    // The card area of a lane frame item (null when none).
    static QQuickItem *contentOf(const QQuickItem *frameItem);

    void setIdentity(const QString &uid, int loadflag, qreal pixelScaleFactor);
    void setLabels(const QString &label, const QString &shortLabel, const QString &sublabel = QString());
    void setStatistics(bool statistics);
    void setRows(QObject *model, QObject *selectionModel, int maxEntries);
    void setRowCount(int rowCount);
    void setSelected(bool selected);
    void setColorId(int colorId);
    void setNavigation(bool left, bool right);
    void setLaneX(int x);
    void setLaneY(int y);
    void setLaneMaxHeight(int height);
    void setContentY(int y);
    void setContentVisibleHeight(int height);
    void setCardTotal(int total);
    void setNearView(bool nearView);
    void setScrollLocked(bool locked);
    void setContentItem(QObject *item);

signals:
    void identityChanged();
    void rowsChanged();
    void selectedChanged();
    void laneChanged();
    void placeChanged();
    void contentYChanged();
    void contentVisibleHeightChanged();
    void cardTotalChanged();
    void nearViewChanged();
    void scrollLockedChanged();
    void contentItemChanged();
    // The lane's QML opens its title for editing.
    void editLabelRequested();

private:
    QString _uid;
    int _loadflag = 0;
    QString _label;
    QString _shortLabel;
    QString _sublabel;
    bool _statistics = false;
    qreal _pixelScaleFactor = 1.0;
    QPointer<QObject> _model;
    QPointer<QObject> _selectionModel;
    int _rowCount = 0;
    int _maxEntries = 6;
    bool _selected = false;
    int _colorId = 0;
    bool _canMoveLeft = false;
    bool _canMoveRight = false;
    int _laneX = 0;
    int _laneY = 0;
    int _laneMaxHeight = 0;
    int _contentY = 0;
    int _contentVisibleHeight = 0;
    int _cardTotal = -1;
    bool _nearView = false;
    bool _scrollLocked = false;
    QPointer<QObject> _contentItem;
};

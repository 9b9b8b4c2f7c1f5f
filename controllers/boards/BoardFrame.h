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

public:
    explicit BoardFrame(QObject *parent = nullptr) : QObject(parent) {}

    // The frame object of a frame item (null for any other item).
    static BoardFrame *of(const QQuickItem *item);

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

    void setIdentity(const QString &uid, int loadflag, qreal pixelScaleFactor);
    void setLabels(const QString &label, const QString &shortLabel, const QString &sublabel = QString());
    void setStatistics(bool statistics);
    void setRows(QObject *model, QObject *selectionModel, int maxEntries);
    void setRowCount(int rowCount);
    void setSelected(bool selected);
    void setColorId(int colorId);
    void setNavigation(bool left, bool right);

signals:
    void identityChanged();
    void rowsChanged();
    void selectedChanged();
    void laneChanged();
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
};

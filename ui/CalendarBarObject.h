/*
 * Holds the values of one button as properties that QML can read, write and bind to. A setter
 * stores a changed value and emits the matching signal, upon which bindings read the property
 * again. The object only carries data: CalendarBarList works out the spans and ranges and passes
 * them in.
 */
#pragma once
// One button of the work area's date or duration filter bar.
#include <QDateTime>
#include <QObject>
#include <QString>

class CalendarBarObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(bool smallDisplaySize READ smallDisplaySize WRITE setSmallDisplaySize NOTIFY smallDisplaySizeChanged)
    Q_PROPERTY(int number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(QDateTime start READ start WRITE setStart NOTIFY startChanged)
    Q_PROPERTY(QDateTime end READ end WRITE setEnd NOTIFY endChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(int durationEnd READ durationEnd WRITE setDurationEnd NOTIFY durationEndChanged)
    Q_PROPERTY(bool marker READ marker WRITE setMarker NOTIFY markerChanged)
    Q_PROPERTY(int counter READ counter WRITE setCounter NOTIFY counterChanged)
    Q_PROPERTY(int leftCounter READ leftCounter WRITE setLeftCounter NOTIFY leftCounterChanged)
    Q_PROPERTY(int rightCounter READ rightCounter WRITE setRightCounter NOTIFY rightCounterChanged)
public:
    // QML can create the registered type only through a constructor that needs no arguments.
    explicit CalendarBarObject(QObject *parent = nullptr);
    // Date bars pass start and end with both durations 0; duration bars pass invalid date-times
    // and a range in minutes.
    CalendarBarObject(QString title, QString action, bool smallDisplaySize, int number, QDateTime start,
                      QDateTime end, int duration, int durationEnd, bool marker, QObject *parent = nullptr);

    QString title() const { return _title; }
    QString action() const { return _action; }
    bool smallDisplaySize() const { return _smallDisplaySize; }
    int number() const { return _number; }
    QDateTime start() const { return _start; }
    QDateTime end() const { return _end; }
    int duration() const { return _duration; }
    int durationEnd() const { return _durationEnd; }
    bool marker() const { return _marker; }
    int counter() const { return _counter; }
    int leftCounter() const { return _leftCounter; }
    int rightCounter() const { return _rightCounter; }

    void setTitle(const QString &v);
    void setAction(const QString &v);
    void setSmallDisplaySize(bool v);
    void setNumber(int v);
    void setStart(const QDateTime &v);
    void setEnd(const QDateTime &v);
    void setDuration(int v);
    void setDurationEnd(int v);
    void setMarker(bool v);
    void setCounter(int v);
    void setLeftCounter(int v);
    void setRightCounter(int v);

signals:
    void titleChanged();
    void actionChanged();
    void smallDisplaySizeChanged();
    void numberChanged();
    void startChanged();
    void endChanged();
    void durationChanged();
    void durationEndChanged();
    void markerChanged();
    void counterChanged();
    void leftCounterChanged();
    void rightCounterChanged();

private:
    QString _title;
    // Not unique within a list: the day bars share "DAY" and several duration bars share "MIN", so
    // the span or range tells them apart.
    QString _action;
    // CalendarBarList sets this for the bars that carry no number of their own, such as "OVERDUE"
    // or "LONGER".
    bool _smallDisplaySize = false;
    int _number = 0;
    QDateTime _start;
    QDateTime _end;
    // Lower and upper end of the range in minutes, both included, for example 11 and 30.
    int _duration = 0;
    int _durationEnd = 0;
    bool _marker = false;
    // The counters are not set at construction and stay 0 until a setter is called.
    int _counter = 0;
    int _leftCounter = 0;
    int _rightCounter = 0;
};

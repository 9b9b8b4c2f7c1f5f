/*
 * Defines the two constructors and, through one macro, the property setters of a filter bar
 * button.
 */
#include "ui/CalendarBarObject.h"

// Leaves the fields at the defaults given in the header.
CalendarBarObject::CalendarBarObject(QObject *parent)
    : QObject(parent)
{
}

// Fills the fields directly, so no change signals are emitted. The three counters are not
// parameters; they start at 0 and change through their setters.
CalendarBarObject::CalendarBarObject(QString title, QString action, bool smallDisplaySize, int number,
                                     QDateTime start, QDateTime end, int duration, int durationEnd, bool marker,
                                     QObject *parent)
    : QObject(parent)
    , _title(title)
    , _action(action)
    , _smallDisplaySize(smallDisplaySize)
    , _number(number)
    , _start(start)
    , _end(end)
    , _duration(duration)
    , _durationEnd(durationEnd)
    , _marker(marker)
{
}

// Stores and announces a value only when it differs from the stored one.
#define XA_BAR_SETTER(Name, member, Type, signal) \
    void CalendarBarObject::Name(Type v)           \
    {                                              \
        if (member == v)                           \
            return;                                \
        member = v;                                \
        emit signal();                             \
    }

// Each line below expands to one complete setter. A new property needs a line here as well as its
// field, getter, setter declaration, signal and Q_PROPERTY in the header. Because an equal value
// returns early, writing the same value again does not make QML bindings run again.
XA_BAR_SETTER(setTitle, _title, const QString &, titleChanged)
XA_BAR_SETTER(setAction, _action, const QString &, actionChanged)
XA_BAR_SETTER(setSmallDisplaySize, _smallDisplaySize, bool, smallDisplaySizeChanged)
XA_BAR_SETTER(setNumber, _number, int, numberChanged)
XA_BAR_SETTER(setStart, _start, const QDateTime &, startChanged)
XA_BAR_SETTER(setEnd, _end, const QDateTime &, endChanged)
XA_BAR_SETTER(setDuration, _duration, int, durationChanged)
XA_BAR_SETTER(setDurationEnd, _durationEnd, int, durationEndChanged)
XA_BAR_SETTER(setMarker, _marker, bool, markerChanged)
XA_BAR_SETTER(setCounter, _counter, int, counterChanged)
XA_BAR_SETTER(setLeftCounter, _leftCounter, int, leftCounterChanged)
XA_BAR_SETTER(setRightCounter, _rightCounter, int, rightCounterChanged)

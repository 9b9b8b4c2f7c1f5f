/*
 * Wraps a list of values whose positions carry the meaning: 0 to 2 are the texts, 3 is the colour.
 * Only the display value can be changed after construction.
 */
#include "core/CalendarObject.h"

CalendarObject::CalendarObject(const QList<QVariant> &values, QObject *parent)
    : QObject(parent)
    , _values(values)
{
}

QString CalendarObject::textAt(int index) const
{
    // All or nothing: with two values even index 1 gives the empty text.
    if (_values.size() < 3 || index >= _values.size())
        return QString();
    return _values.at(index).toString();
}

QString CalendarObject::displayCalendar() const
{
    return textAt(0);
}

QString CalendarObject::title() const
{
    return textAt(1);
}

QString CalendarObject::calendarIdentifier() const
{
    return textAt(2);
}

QColor CalendarObject::calendarColor() const
{
    if (_values.size() < 4)
        return QColor();
    return _values.at(3).value<QColor>();
}

void CalendarObject::setDisplayCalendar(const QString &displayCalendar)
{
    if (_values.size() < 3)
        return;
    _values[0] = displayCalendar;
    // Emitted on every accepted write, even when the value is unchanged.
    emit displayCalendarChanged();
}

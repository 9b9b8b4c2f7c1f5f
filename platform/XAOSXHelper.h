#pragma once
// Small system services reached through an opaque platform object.
#include <QList>
#include <QObject>

class CalendarObject;

class XAOSXHelper : public QObject
{
    Q_OBJECT
public:
    explicit XAOSXHelper(QObject *parent = nullptr);

    // One new CalendarObject without parent per calendar of the store (an
    // XACalendarStore, see XAOSXSupport::globalEventStore()), in the store's
    // order, each with displayCalendar "UNDEFINED", its title, identifier
    // and colour. Empty for a null store and a store without calendars.
    // The caller owns the objects.
    static QList<CalendarObject *> calendarList(void *store);
};

#pragma once
// The buttons of one column of the filter bar: type 0 the date bars (month,
// week, overdue, upcoming, yesterday to thirteen days ahead), type 1 the
// duration bars. Computed once at construction; owns its bars.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQmlListProperty>

#include "ui/CalendarBarObject.h"

class CalendarBarList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<CalendarBarObject> list READ list NOTIFY listChanged)
public:
    explicit CalendarBarList(int type = 0, QObject *parent = nullptr);
    // As the constructor, with "now" given (for tests).
    CalendarBarList(int type, const QDateTime &now, QObject *parent = nullptr);
    ~CalendarBarList() override;

    QQmlListProperty<CalendarBarObject> list();
    QList<CalendarBarObject *> bars() const { return _bars; }
    QList<QObject *> items() const;
    int type() const { return _type; }
    // Registers both bar types for QML (com.plomvander.CalendarBarList and
    // ...CalendarBarObject 1.0); safe to call more than once.
    static void registerQmlTypes();

signals:
    void listChanged();

private:
    void build(const QDateTime &now);

    int _type = 0;
    QList<CalendarBarObject *> _bars;
};

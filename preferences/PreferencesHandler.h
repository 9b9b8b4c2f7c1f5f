#pragma once
// The settings bridge for QML: reads and writes the flat settings keys and
// tells the reading subsystems of changes, by group.
#include <QObject>
#include <QString>
#include <QVariant>

class PreferencesHandler : public QObject
{
    Q_OBJECT
public:
    explicit PreferencesHandler(QObject *parent = nullptr);

    // The calendar event store handed over by the calendar access switch.
    void setEventStore(void *eventStore);
    void *eventStore() const { return _eventStore; }

public slots:
    void applyTheme(const QString &theme, bool applyNow);
    void applyTheme(const QString &theme);

private:
    void *_eventStore = nullptr;
};

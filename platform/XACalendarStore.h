#pragma once
// The user's calendars on this platform: iCalendar files (.ics), one
// calendar per file, in one folder (the setting calendarFolderPath, by
// default the folder "Calendars" in the storage folder). Every file is read
// with KF5 CalendarCore, which expands recurring events and their
// exceptions. The calendar's identifier, title and colour come from the
// file's calendar properties (X-WR-RELCALID, X-WR-CALNAME, COLOR or
// X-APPLE-CALENDAR-COLOR); what a file does not name falls back to its file
// name and a colour of a fixed palette.
//
// A file watcher follows the folder and its files; any change reloads the
// calendars and emits eventStoreDidChange (once per burst of changes).
//
// This is the one calendar store of the program: the opaque event store
// handed to My Day and the preferences (XAOSXSupport::globalEventStore())
// points to an object of this class.
#include <QColor>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace KCalendarCore {
class MemoryCalendar;
}

class XACalendarStore : public QObject
{
    Q_OBJECT
public:
    struct Calendar {
        QString identifier;
        QString title;
        QColor color;
        QString filePath;
    };

    // One occurrence of an event (a recurring event gives one per occurrence).
    struct Event {
        QString calendarIdentifier;
        QString uid;
        QString title;
        QString location;
        QString notes;
        QDateTime start;
        QDateTime end;
        bool allDay = false;
    };

    // Reads the folder at once; an empty folder name means the one of the
    // settings (folderFromSettings()).
    explicit XACalendarStore(const QString &folder = QString(), QObject *parent = nullptr);
    ~XACalendarStore() override;

    // The folder "Calendars" in the storage folder.
    static QString defaultFolder();
    // The setting calendarFolderPath, or the default folder when it is empty.
    static QString folderFromSettings();

    QString folder() const { return _folder; }
    // Switches to another folder and reloads when it differs.
    void setFolder(const QString &folder);

    // The calendars in the order of their file names.
    QList<Calendar> calendars() const;
    // The event occurrences that overlap from..till, sorted by start, from
    // the calendars named (every calendar when the list is empty).
    QList<Event> events(const QDateTime &from, const QDateTime &till,
                        const QStringList &calendarIdentifiers = QStringList()) const;

    // Reads every file of the folder again.
    void reload();

signals:
    void eventStoreDidChange();

private slots:
    void scheduleReload();
    void reloadAfterChange();

private:
    struct Entry {
        Calendar calendar;
        QSharedPointer<KCalendarCore::MemoryCalendar> data;
    };

    void watchFolder();

    QString _folder;
    QList<Entry> _entries;
    QFileSystemWatcher _watcher;
    QTimer _reloadTimer;
};

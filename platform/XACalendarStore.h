#pragma once
// The user's calendars on this platform: iCalendar files (.ics), one
// calendar per file, in one folder (the setting calendarFolderPath, by
// default the folder "Calendars" in the storage folder). Every file is read
// as iCalendar 2.0 with KF5 CalendarCore (a file without VERSION counts as
// 2.0; the vCalendar 1.0 reader is never used) through the readers module
// (platform/XACalendarReader, opened on the first file read), and its events are expanded
// here: recurring series with their moved instances (RECURRENCE-ID), which
// are listed on their own even when the series is missing from the file.
// A zone the file defines (VTIMEZONE) under a name that is no zone of the
// system nor of Windows is evaluated here by its own rules
// (XAFileTimeZone): the parser gets its times as the zone's wall clock, and
// each occurrence is placed by the zone (the first of a repeated time, a
// time in a gap moved forward by the gap).
// The calendar's identifier, title and colour come from the file's calendar
// properties (X-WR-RELCALID, X-WR-CALNAME, COLOR or X-APPLE-CALENDAR-COLOR);
// what a file does not name falls back to its file name and a colour of a
// fixed palette.
//
// The folder is read off the GUI thread; each file is parsed (and its
// expansion tried, see below) on a thread of its own that is abandoned when
// it runs past the per-file time limit (the file is then skipped with one
// warning). When a reading ends the store swaps in the new calendars and
// emits loadFinished and eventStoreDidChange. Until the first reading ends
// the store is empty.
//
// A file watcher follows the folder and its files; any change reloads the
// calendars (once per burst of changes).
//
// The occurrences of a window (events()) are expanded on the caller's
// thread, within bounds kept per file: a file whose expansion reaches the
// time limit (summed over the windows of one refresh) or the occurrence
// limit (in one window) is left out of every window, without being
// expanded again, until it changes on disk (its size or modification
// time); readerError() says so. A refresh is the windows asked for before
// the event loop turns again (My Day asks for up to 28 days at once).
// Each file is first tried within the same bounds on its reading thread,
// right after it is parsed, over the windows asked for first
// (probeWindows()); a file that reaches a bound there arrives left out, and
// the caller's thread never expands it. The bounds of events() stay for
// windows far from those.
//
// This is the one calendar store of the program: the opaque event store
// handed to My Day and the preferences (XAOSXSupport::globalEventStore())
// points to an object of this class.
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <climits>
#include <functional>
#include <memory>

class XAFileTimeZone;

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
    // An all-day occurrence runs from local midnight of its first day to
    // local midnight after its last day.
    struct Event {
        QString calendarIdentifier;
        QString uid;
        QString title;
        QString location;
        QString notes;
        QString url;
        // The IANA id of the event's zone; "UTC"; the TZID of a zone the
        // file defines itself (start and end then carry its offset); empty
        // for floating and all-day events.
        QString timeZone;
        QDateTime start;
        QDateTime end;
        // Set for a moved instance of a series: the start it replaces.
        QDateTime recurrenceId;
        bool allDay = false;
        bool hasAlarms = false;
    };

    // One event of a file ready to expand: a single event, a recurring
    // series, or a moved instance (listed as a single event of its own).
    struct Series {
        // The parsed event, the calendar reader's own (opaque here).
        std::shared_ptr<const void> event;
        qint64 lengthSecs = 0; // timed events
        int lengthDays = 1;    // all-day events: the number of days
        // How far before a window an occurrence may start and still reach
        // into it (the longest duration of the series). A recurring series
        // looks back at most maxLookbackSecs: each period looked at costs
        // the expansion, and occurrences that each last over a year are no
        // real calendar's.
        qint64 lookbackSecs = 0;
        // Some RDATEs are periods with lengths of their own.
        bool rdatePeriods = false;
        // Expanded by its rules and dates (not a single event nor a moved instance).
        bool recurs = false;
        // Starts of the series replaced by moved instances (or cancelled):
        // as instants, and for an all-day series as dates.
        QSet<qint64> movedInstants;
        QSet<QDate> movedDates;
        // A series whose start is in a zone the file defines itself (no
        // system zone): the calendar reader gives its TZID, and expands it
        // in that zone's wall clock written as UTC; the store places each
        // occurrence by the zone's own rules.
        QString fileZoneId;
        std::shared_ptr<const XAFileTimeZone> fileZone;
        // A moved instance whose RECURRENCE-ID came in such a zone's wall
        // clock (its series' zone).
        QString recurrenceZoneId;
        std::shared_ptr<const XAFileTimeZone> recurrenceZone;
    };

    // One to-do (VTODO) of a calendar: a reminder of its list.
    struct Todo {
        QString uid;
        QString title;
        QString notes;
        QString location;
        QString url;
        // The IANA id of the due date's zone; "UTC"; the TZID of a zone the
        // file defines itself (the due date carries its offset); empty when
        // floating.
        QString timeZone;
        bool completed = false;
        QDateTime completedAt; // invalid when not completed or not known
        QDateTime due;         // invalid when there is none
        bool hasAlarms = false;
    };

    // What reading one file gives: ok false for a file that is not
    // iCalendar 2.0 (or cannot be opened).
    struct ParsedFile {
        bool ok = false;
        // The to-dos in the order of the file, and whether it holds events.
        QVector<Todo> todos;
        bool hasEvents = false;
        // The VCALENDAR's own properties, names in upper case.
        QHash<QString, QString> properties;
        // The parsed calendar (the calendar reader's), which the series point into.
        QSharedPointer<QObject> data;
        QVector<Series> series;
        // Why the file could not be read when the calendar reader is missing.
        QString readerError;
    };
    using FileReader = std::function<ParsedFile(const QString &path)>;

    // Reads the folder (off the GUI thread, see above); an empty folder
    // name means the one of the settings (folderFromSettings()).
    explicit XACalendarStore(const QString &folder = QString(), QObject *parent = nullptr);
    ~XACalendarStore() override;

    // The folder "Calendars" in the storage folder.
    static QString defaultFolder();
    // The setting calendarFolderPath, or the default folder when it is empty.
    static QString folderFromSettings();

    // The calendar of a file read at path: its identifier, title and colour
    // from the calendar's properties (parseText), else from the file name.
    static Calendar calendarOf(const QString &path, const QHash<QString, QString> &properties);
    // The largest calendar file read (64 MiB, over 100,000 events with
    // notes): parsing takes many times the file's size in memory. The
    // folder's larger files are skipped with a warning.
    static constexpr qint64 maxFileBytes = qint64(64) * 1024 * 1024;
    // Reads one .ics file (through parseText); not ok past maxFileBytes.
    static ParsedFile readFile(const QString &path);
    // The pure parse core used for every file: bytes in, calendar out.
    static ParsedFile parseText(const QByteArray &bytes);
    // The text handed to the iCalendar parser: lines unfolded, "VERSION:2.0"
    // added to a VCALENDAR without VERSION, TZID parameters that name a
    // Windows zone (with no VTIMEZONE of that name in the file) replaced by
    // the IANA zone, and repeat rules that the parser would expand without
    // bound left out (a rule whose BY lists combine into more than 100 sets,
    // 20 for a rule that repeats within a day; a component's rules past four).
    static QByteArray normalizedText(const QByteArray &text);
    // Appends the occurrences of one series that lie in [from, till): an
    // occurrence is in when it overlaps the window; one of no length when
    // from <= start < till. Repeated local times at a fall-back of the
    // clocks are taken at their first (earlier) instant. Stops when out
    // holds limit occurrences. False when the series repeats in the window
    // more often than the parser lists in one go (an every-second rule in a
    // day): the occurrences appended are its first ones only.
    static bool appendOccurrences(const Series &series, const QString &calendarIdentifier,
                                  const QDateTime &from, const QDateTime &till, QList<Event> &out,
                                  int limit = INT_MAX);

    // The bounds of the expansion: at most this many occurrences in one
    // window (occurrences(); in events() of one file), and no further series
    // expanded once this much time (ms) has gone into it (occurrences(): the
    // window; events(): one file over the windows of one refresh, and twice
    // as much for all files of one refresh). occurrences() leaves the rest
    // out with one warning; events() leaves a file that reaches either
    // bound out, see above. No real calendars come near either (50 busy
    // ones give 10,000 in a year and take 20 ms for 28 days); series that
    // repeat every second do.
    static constexpr int maxOccurrencesPerWindow = 100000;
    static int windowTimeLimit() { return s_windowTimeLimit; }
    // Tests lengthen it (on a busy machine, so that only the count cuts) or
    // shorten it to 0 (every file with a repeating event reaches it).
    static void setWindowTimeLimit(int msecs) { s_windowTimeLimit = msecs; }
    static constexpr qint64 maxLookbackSecs = qint64(367) * 86400;

    // The bound an expansion reaches first (None: it stays within both).
    enum class Bound { None, Occurrences, Time };
    struct Window {
        QDateTime from;
        QDateTime till;
    };
    // Expands the series of one file over the windows as events() would in
    // one refresh, and says which bound it reaches: maxOccurrencesPerWindow
    // in a window, or limitNsecs summed over the windows. The span of all
    // windows is expanded first, as one window (a window holds a part of
    // the span's occurrences and costs at most as much; together they cost
    // at least as much): a file with fewer occurrences there than the bound,
    // expanded in less than limitNsecs over the number of windows, stays
    // within both in every window and is not expanded window by window; one
    // whose span takes limitNsecs reaches the time bound. The try takes at
    // most maxNsecs in all (reaching it counts as the time bound), and
    // stops early (None) once cancelled is set.
    static Bound probeExpansion(const QVector<Series> &series, const QVector<Window> &windows, qint64 limitNsecs,
                                qint64 maxNsecs, const std::atomic_bool *cancelled = nullptr);
    // The windows a reading tries each file over: one a day (local
    // midnight to midnight, as My Day asks for them) from the start of the
    // day before now to 28 days after it. My Day's agenda asks for up to 28
    // days from today in one refresh, the calendar preview of a one-day list
    // for a day of the filter bar (yesterday to 13 days ahead).
    static QVector<Window> probeWindows(const QDateTime &now);
    // The occurrences of the series of one calendar in [from, till), sorted
    // as events() sorts them, within the bounds above.
    static QList<Event> occurrences(const QVector<Series> &series, const QString &calendarIdentifier,
                                    const QDateTime &from, const QDateTime &till);

    QString folder() const { return _folder; }
    // Switches to another folder and reloads when it differs.
    void setFolder(const QString &folder);

    // How long one file may take to parse and try (probeExpansion) before
    // it is skipped (ms); the try ends in time for it.
    int fileTimeLimit() const { return _fileTimeLimit; }
    void setFileTimeLimit(int msecs) { _fileTimeLimit = msecs; }
    // Replaces the reader of the files (readFile by default).
    void setFileReader(FileReader reader);

    // True from a (re)load request until its reading has ended.
    bool isLoading() const { return bool(_job); }

    // The calendars in the order of their file names.
    QList<Calendar> calendars() const;
    // The reminders lists: the calendars that hold a to-do or no event at
    // all (an empty list counts), in the order of calendars().
    QList<Calendar> reminderCalendars() const;
    // The to-dos of one calendar in the order of its file (empty for an
    // unknown identifier).
    QVector<Todo> todos(const QString &calendarIdentifier) const;
    // The event occurrences that lie in [from, till) (see appendOccurrences),
    // sorted by start, from the calendars named (every calendar when the
    // list is empty). Cancelled events are left out, and so are the files
    // left out for reaching a bound (see above). Called on the store's thread.
    QList<Event> events(const QDateTime &from, const QDateTime &till,
                        const QStringList &calendarIdentifiers = QStringList()) const;
    // How many times events() has expanded the events of one file for a
    // window (tests count them).
    int fileExpansions() const { return _fileExpansions; }
    // How many files the readings have tried on their threads (a file
    // left out and unchanged since is not tried again).
    int fileProbes() const { return _fileProbes; }

    // Reads every file of the folder again (off the GUI thread).
    void reload();

    // Why the last reading skipped the folder's files because the calendar
    // reader could not be loaded, followed by one sentence for each file
    // left out for reaching a bound (empty when there is nothing to say).
    QString readerError() const;
    // The same as the note under the preferences' calendar list, each part
    // a whole sentence: the reader's reason after "The calendar files could
    // not be read.", a file left out with its own sentences only.
    QString preferencesNote() const;

signals:
    void eventStoreDidChange();
    // A reading of the folder ended and its calendars are in place.
    void loadFinished();

private slots:
    void scheduleReload();
    void reloadAfterChange();

private:
    struct Entry {
        Calendar calendar;
        QSharedPointer<QObject> data;
        QVector<Series> series;
        QVector<Todo> todos;
        bool hasEvents = false;
        // The file as it was read: a file left out comes back when these change.
        qint64 fileSize = -1;
        QDateTime fileModified;
        // What trying it on its reading thread found, and whether it was tried.
        Bound bound = Bound::None;
        bool probed = false;
    };
    struct LoadJob;
    // A file left out of the windows, as it was when it reached a bound.
    struct LeftOut {
        qint64 fileSize = -1;
        QDateTime fileModified;
        bool tooMany = false; // the occurrence bound, else the time bound
    };
    // The time the windows of the current refresh have taken (ns), in all
    // and by file path.
    struct Refresh {
        bool open = false;
        bool cutWarned = false;
        qint64 spent = 0;
        QHash<QString, qint64> spentByFile;
    };
    enum class Expansion { Done, LeftOut, RefreshCut };
    Expansion expandFile(const Entry &entry, const QDateTime &from, const QDateTime &till, QList<Event> &list) const;
    void leaveOut(const Entry &entry, bool tooMany) const;
    // readerPart (when not empty), then the sentences of the files left out.
    QString leftOutNote(const QString &readerPart) const;

    static QList<Entry> readFolder(const QString &folder, const FileReader &reader, int limitMsecs,
                                   const std::shared_ptr<LoadJob> &job);
    void takeLoaded(const std::shared_ptr<LoadJob> &job);
    void watchFolder();

    QString _folder;
    QList<Entry> _entries;
    QString _readerError;
    // Files left out by path; kept across readings while a file stays as it was.
    mutable QHash<QString, LeftOut> _leftOut;
    mutable Refresh _refresh;
    mutable int _fileExpansions = 0;
    int _fileProbes = 0;
    QFileSystemWatcher _watcher;
    QTimer _reloadTimer;
    FileReader _reader;
    int _fileTimeLimit = 10000;
    static inline int s_windowTimeLimit = 2000;
    std::shared_ptr<LoadJob> _job;
};

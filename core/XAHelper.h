#pragma once
// Static helpers shared by every subsystem: row uids, text escaping, the
// stored date-time text and its locale conversions, weekday and month names.
// Never instantiated; the class name is the translation context of its texts.
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
// Fonts, view settings, icons, pills and shared task services.
#include <QFont>
#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <functional>

class ActionModel;
class QDropEvent;
class QMimeData;
class QPainter;

class XAHelper : public QObject
{
    Q_OBJECT
public:
    explicit XAHelper(QObject *parent = nullptr);

    // --- Row uids and escaping ------------------------------------------
    // "yyyy-MM-dd HH:mm:ss zzz +0000/" + prefix + host name, in UTC; unique
    // within the process (a repeated millisecond is moved 1 ms past the last).
    static QString createNewUID(const QString &prefix = QString());
    static QString dbescapeString(const QString &text);
    static QString htmlescapeString(const QString &text);
    static QString firstNLines(const QString &text, int n);
    // A task name from outside (links, hand-overs, file names): terminal
    // escape sequences and other control characters removed, line breaks
    // and tabs turned into single spaces, trimmed.
    static QString plainTaskName(const QString &text);

    // --- Stored date-time text ("yyyy-MM-dd HH:mm:ss +0000", UTC) --------
    // Writes a date-time as stored text (converted to UTC); empty if invalid.
    static QString qDateTimeToSQLDate(const QDateTime &dateTime);
    // The date-time that a wall clock shows on date at time, in the zone of
    // zoneOf (invalid: local time). A time that a daylight-saving change
    // skips is moved on by the change (02:30 becomes 03:30); a repeated hour
    // is taken the first time. Invalid only for an invalid date or time.
    static QDateTime wallClockDateTime(const QDate &date, const QTime &time, const QDateTime &zoneOf = QDateTime());
    // The current time (XAClock) as stored text, whole seconds.
    static QString sqlDateTimeNowUTC();

    static QDateTime sqlDateToQDateTime(const QString &sqlDate);
    static QString sqlDateToLocaleDate(const QString &sqlDate, bool timeOnly = false, bool dateOnly = false);
    static QString sqlDateToLocaleDateOnly(const QString &sqlDate);
    static QString sqlDateToLocaleAdjustedDate(const QString &sqlDate);
    static bool isSQLDateOverdue(const QString &sqlDate, const QString &reference = QString());
    static QString localeDateToSQLDate(const QString &text);
    static QString convertLocaleDateToSQLNotation(const QString &word);
    static QString convertLocaleTimeToSQLNotation(const QString &word);
    static QString getLocaleTimeZoneOffset();
    static QString getWeekdayAsString(const QDate &date);
    static QString getWeekdayAsShortString(const QDate &date);
    static QString getMonthAsString(const QDate &date);
    static QString appBaseFontFamily();

    // --- Repeat rules and durations -------------------------------------
    // Repeat string: kind letter (d, w, m, y), two-digit interval, then the
    // weekday flags (w, Sunday first) or ordinal, day/weekday and month
    // fields (m, y), separated by ":". (XAHelperRepeat.cpp)
    //
    // Whether the rule has an occurrence in the window from..till (either
    // may be invalid), between start (invalid: today 00:00) and end
    // (invalid: none). Only real occurrences count: a given start itself, or
    // a day the rule names.
    // True without a search when neither till nor end is valid. With strict,
    // an occurrence on the lower limit's day does not count. next receives
    // the occurrence's date with start's time of day.
    static bool repeatsInTimespan(QDateTime start, QDateTime end, QString repeat, QDateTime from,
                                  QDateTime till, QDateTime *next = nullptr, bool strict = false);
    // Whether a text is a complete repeat rule of one of the four kinds (or
    // empty: no rule). Writers refuse anything else.
    static bool isValidRepeatString(const QString &repeat);
    static QString readableStringFromRepeatString(QString repeat);
    static QString repeatDayString(int dayIndex);
    static QString repeatWeekdayString(int weekday);
    static QString repeatMonthString(int monthIndex);

    // Duration text "D:H:M" <-> whole minutes; the parts also read "H:M" and
    // decimal hours ("1,5", "2.25"). (XAHelperDuration.cpp)
    static QString minutesToDurationString(int minutes);
    static int durationStringToMinutes(QString text);
    static int daysFromDurationString(QString text);
    static int hoursFromDurationString(QString text);
    static int minutesFromDurationString(QString text);
    // Long ("1 days, 2 hours, 5 minutes") or short ("1d 02:05h") text; a
    // text without ":" is read as minutes. Empty for a zero duration.
    static QString readableStringFromDurationString(QString text, bool shortForm);

    // --- Fonts, view settings, icons, pills and shared task services -------
    // (XAHelperFonts.cpp, XAHelperViewSettings.cpp, XAHelperTaskServices.cpp)

    // Fonts of node labels, section headers and notes; they follow the
    // settings displayTaskStyleSet5, displayTaskSectionHeader*2 and
    // displayTaskNotes*2 (cached until dropSettingsCaches()). A size of -1
    // leaves the size to the function.
    static QFont baseFontWithSize(int size);
    static QFont regularFontWithSize(int size);
    static QFont scriptFontWithSize(int size);
    static QFont writerFontWithSize(int size);
    static QFont serifFontWithSize(int size);
    static QFont fallbackFontWithSize(int size);
    static QFont sectionHeaderFontWithSize(int size);
    static int sectionHeaderFontSize(int size);
    static QFont singleTaskFontWithSize(int size);
    static QFont notesFontWithSize(int size);
    static int notesFontSize(int size);
    static QString notesFontFamily();
    static QFont fontForLibraryPanel(int iconStyle, int fontSizeIndex, int belowTopLevel);
    static int platformFontSizeAdjust();

    // The viewsettings integer of projects: colour code in bits 0-3 (8 to 15
    // mean no colour), hue from bit 4 up.
    static QString htmlColorCodeFromViewSettings(int viewsettings);
    static QString colorLabelFromViewSettings(int viewsettings);
    static int hueFromViewSettings(int viewsettings);
    static int maskColorCodeForViewSettings(int code, int viewsettings);
    static int maskHueForViewSettings(int hue, int viewsettings);
    // A 32 x 32 colour swatch: a large circle for the current colour, else a small one.
    static QIcon createColorIcon(const QString &colour, bool current);
    static QString descriptionForSecurityLevel(int level);
    // The "qrc:" icon of a library row, or empty (no icon).
    static QString projectIconPath(const QString &uid, const QString &type, const QString &category,
                                   const QString &flagged, int iconStyle, bool multiColorIcons);
    // A rounded tag label of printed lists; returns its size.
    static QSize drawPill(QPainter *painter, const QFont &font, const QRect &rect, const QString &type,
                          const QString &text, bool highlighted, bool selected, int scale);
    static QSize pillSizeHint(const QFont &font, const QRect &rect, const QString &type,
                              const QString &text, int scale);
    static int contextTokenListContainsUIDAt(const QList<QStringList> &tokens, const QString &uid);
    static int contextTokenListContainsEntryAt(const QList<QStringList> &tokens, const QStringList &token);

    // Read-only shared projects: member type 0 is a read-only member. The
    // task model answers the member type; until it is hooked in, every
    // project counts as not shared (-1). See ProjectLookup.
    static bool isProjectReadOnly(ActionModel *model, bool displayWarningDialog, const QString &uid);
    static bool _isProjectReadOnlyProcessMemberType(int memberType, bool displayWarningDialog);
    // What the shared services ask the task model, as functions, so that
    // they work without the model's header (and with stand-ins in tests).
    struct ProjectLookup {
        std::function<int(ActionModel *model, const QString &uid)> memberType;
        std::function<QStringList(ActionModel *model, const QString &projectUID)> crumbList;
    };
    static void setProjectLookup(const ProjectLookup &lookup);
    static const ProjectLookup &projectLookup();

    // The enabled system calendars (settings array
    // calsidebarFilterEnabledCalendarIdentifiers / calsidebarFilterEnabledCalendar).
    static QStringList readEnabledCalendarIdentifiers();
    static void writeEnabledCalendarIdentifiers(const QStringList &identifiers);
    // Opens a new mail with the task's name (column 0) and note (column 14)
    // through the mail hook (globalSendMail); nothing without one.
    static void sendItemByEmail(const QModelIndex &item);
    // The text of rich text for a plain-text mail: as the document's plain
    // text, trimmed, with each web or mail link's target after its text
    // ("text (target)") unless the text already says it.
    static QString mailTextFromHTML(const QString &html);
    // The product's web address, named in the footer of e-mailed tasks.
    static QString productWebAddress();
    // --- Drops on the task list (core/XAHelperDrop.cpp) -------------------
    // The token this process writes into its own drags under
    // dragTokenFormat(); internal drag formats are trusted only with it.
    static QString dragTokenFormat();
    static QString dragToken();
    // Whether the drag data carries this process's token.
    static bool hasOwnDragToken(const QMimeData *data);
    // A value of a drag format as UTF-8 text up to its first NUL byte.
    static QString dragFormatText(const QMimeData *data, const QString &format);
    // Replaces only %22, %25, %7C/%7c, %3E/%3e, %3C/%3c and %20, in that order.
    static QString decodeFilenamePercentEncoded(QString text);
    // Parent steps from the row up to the top level (0 for a top-level row
    // and for an invalid index).
    static int getIndentationLevelForIndex(QModelIndex index);
    // False for the flat review lists, Completed and the Trash.
    static bool viewSupportsSubtasks(QString uid);

    // The drop routines (exchange/XAHelperDropRoutines.cpp). The segment is
    // an ActionModel::DroppedOnNodeSegment value (0 on top, 1 above,
    // 2 below, 3 other, -1 none).
    // Places the tasks at the target (0, 3, -1: siblings after, 1: before,
    // 2: first children); tasks change project with their subtrees; in a
    // list sorted by hand the order is stored. Always true.
    static bool moveUIDListToIndex(QStringList uidlist, QModelIndex droptargetIndex, int dropInSegment,
                                   ActionModel *actionmodel);
    // The project moveUIDListToIndex files the tasks into for that target:
    // the target row's project, the shown project on empty space; empty
    // when the tasks keep their projects (a list or section that is no
    // project).
    static QString projectForDropOnIndex(QModelIndex droptargetIndex, int dropInSegment, ActionModel *actionmodel);
    // Top-level tasks of projectuid, each with its subtree (one list update
    // for all descendants); with resetInformOnProgress they also take the
    // project's share key. The uids moved: each task, then its descendants
    // when it changed project.
    static QStringList moveUIDListToProject(QStringList taskuidlist, QString projectuid, ActionModel *actionmodel,
                                            bool resetInformOnProgress);
    // A top-level copy of each task in projectuid (state kept; no
    // descendants, contexts or attachments); the copies' uids in order.
    static QStringList copyUIDListToProject(QStringList taskuidlist, QString projectuid, ActionModel *actionmodel,
                                            bool resetInformOnProgress);
    // The load flag of a drop on a list that is not on screen (the Inbox or
    // a project of the library): its tasks are filed there, at the top
    // level, and the list on screen does not take them.
    static constexpr int DropOnListNotShown = -2;
    // One new task at the drop target; "" when none was made.
    static QString addNewDropItemWithURL(const QModelIndex &index, int dropInSegment, ActionModel *actionmodel,
                                         QString lastSelectionUID, int loadflag, QString title, QString urlstring,
                                         QDateTime reviewDropDate);
    // One task per dropped link, file or mail; the index of the last one.
    static QModelIndex processURLDropOnIndex(QDropEvent *event, QModelIndex droptargetIndex, int dropInSegment,
                                             ActionModel *actionmodel, QString lastSelectionUID, int loadflag,
                                             QDateTime reviewDropDate, QString reviewDuration);
    // One task named by the dropped text; its index.
    static QModelIndex processTextDropOnIndex(QDropEvent *event, QModelIndex droptargetIndex, int dropInSegment,
                                              ActionModel *actionmodel, QString lastSelectionUID, int loadflag,
                                              QDateTime reviewDropDate, QString reviewDuration);
};

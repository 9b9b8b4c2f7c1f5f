#pragma once
// Small system services reached through an opaque platform object.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class CalendarItem;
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
    // Why the store's calendar files could not be read, or which were left
    // out (its preferencesNote()); empty for a null store.
    static QString calendarReaderError(void *store);

    // The events of the store's calendars that lie in [start, end) (an
    // occurrence that overlaps it; one of no length when it starts in it),
    // sorted by start, cancelled ones left out; only the calendars enabled
    // in the preferences when calsidebarFilterEnabledSelection is on. One
    // new CalendarItem without parent per occurrence, with 13 values: title,
    // calendar title, item identifier ("ics:" calendar "/" UID, never
    // "INTERNAL..."), external identifier (the UID), notes, location, URL,
    // all-day "1"/"0", start and end as stored date-time text (UTC),
    // has-alarms "1"/"0", the zone's offset at the start (zoneOffsetText),
    // the calendar colour. Empty for a
    // null store. The caller owns the rows.
    static QList<CalendarItem *> calendarEventList(const QDateTime &start, const QDateTime &end, void *store);
    // The offset from UTC of a zone id at a moment, as signed hours and
    // minutes ("+0100", "-0530", "+0000" for UTC); empty without a zone or
    // for an id this system does not know.
    static QString zoneOffsetText(const QString &zoneId, const QDateTime &at);

    // The reminders lists of the store (an XACalendarStore): the calendars
    // that hold a to-do or no event at all, each as {title, identifier}, in
    // the store's order. While the store is still reading its folder, waits
    // for it with the event loop turning (at most timeoutMsecs). Empty for a
    // null store.
    static QList<QStringList> remindersStoreList(void *store, int timeoutMsecs = 30000);
    // The reminders of one list as rows of 13 values: title, list title,
    // item identifier ("ics:" calendar "/" UID), external identifier (the
    // UID), notes, location, URL, "1"/"0" completed, completion date and due
    // date as stored date-time text (empty when not completed, when there is
    // no due date or its year is before 1981), "1"/"0" has alarms, the
    // zone's offset at the due date (zoneOffsetText), the list colour. The
    // caller owns the rows.
    static QList<CalendarItem *> remindersEventList(const QString &calendarIdentifier, void *store);

    // Opens the user's calendar program: the setting calendarApplicationCommand
    // (a program and its arguments, started without a shell); when it is
    // empty, the calendar folder in the file manager. The date is not passed on.
    static bool eventShowInCalendar(const QDateTime &dateTime);

    // A desktop notification (XADesktopNotifier of the desktop integration
    // object): summary title, body subtitle and text, the action "To
    // Project" opening projectuid. Nothing before the desktop integration exists.
    // Opens a new message in the user's mail program with the subject and
    // the HTML body, without recipient. The desktop's default handler of
    // mailto: links is asked (xdg-mime, without waiting for it: the message
    // leaves when the answer comes); a program of the Thunderbird family is
    // started with -compose and the body as a private temporary HTML file
    // (kept until the program ends); any other program, no answer, or no
    // answer within mailHandlerQueryLimit(), gets a mailto: link with the
    // body as plain text (through the mail hook).
    static void sendHTMLEmail(QString subject, QString html);
    // Asks for the desktop file name of the default mailto: handler and
    // calls done with it ("" when there is none, xdg-mime is missing or
    // fails, or gives no answer within the limit) from the event loop;
    // never waits.
    static void queryDefaultMailHandler(std::function<void(const QString &handler)> done);
    // The same question, telling apart "no handler" (answered, "") from no
    // answer (xdg-mime missing, failing or too slow: answered false).
    static void askDefaultMailHandler(std::function<void(bool answered, const QString &handler)> done);
    // How long xdg-mime may take before its answer is given up (10 s).
    static int mailHandlerQueryLimit();
    static void setMailHandlerQueryLimit(int msecs);
    // The -compose argument for a Thunderbird-family program: subject (a
    // "'," in it broken up, since the argument has no escape), HTML format,
    // the message file.
    static QString thunderbirdComposeArgument(const QString &subject, const QString &messageFile);

    static void showNotification(const QString &title, const QString &subtitle, const QString &text,
                                 const QString &taskuid, const QString &projectuid);
};

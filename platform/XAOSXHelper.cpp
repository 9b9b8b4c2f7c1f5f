/*
 * Converts the contents of an XACalendarStore into plain rows for events, reminders and calendars,
 * and passes two desktop jobs on: opening a calendar program and showing a notification. The store
 * arrives as an untyped pointer, and each reader returns an empty result when it is null. Rows are
 * built from the calendar's title and colour joined to the event or to-do, with dates and flags
 * turned into text. Only the reading of reminder lists waits for a store that is still loading;
 * the other readers take what it holds at that moment.
 */
#include "platform/XAOSXHelper.h"

#include "core/XADebug.h"
#include "platform/XACalendarStore.h"
#include "core/CalendarItem.h"
#include "core/CalendarObject.h"
#include "core/XAHelper.h"
#include "core/AppGlobals.h"
#include "platform/XAOSXSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QTimeZone>
#include <QTimer>
#include <QProcess>
#include <QUrl>

#include <QHash>
#include <QSettings>

XAOSXHelper::XAOSXHelper(QObject *parent)
    : QObject(parent)
{
}

QString XAOSXHelper::calendarReaderError(void *store)
{
    // The cast checks nothing at run time, so the pointer must have been made from an
    // XACalendarStore pointer; the same holds for the other readers.
    return store ? static_cast<XACalendarStore *>(store)->preferencesNote() : QString();
}

QList<CalendarObject *> XAOSXHelper::calendarList(void *store)
{
    QList<CalendarObject *> list;
    if (!store)
        return list;
    const auto *calendarStore = static_cast<XACalendarStore *>(store);
    const QList<XACalendarStore::Calendar> calendars = calendarStore->calendars();
    if (calendars.isEmpty()) {
        xaDebug() << "calendarsForEntityType:EKEntityTypeEvent - Empty calArray.";
        return list;
    }
    for (const XACalendarStore::Calendar &c : calendars) {
        list.append(new CalendarObject({QStringLiteral("UNDEFINED"), c.title, c.identifier, c.color}));
    }
    return list;
}

QList<CalendarItem *> XAOSXHelper::calendarEventList(const QDateTime &start, const QDateTime &end, void *store)
{
    xaDebug() << "QList<CalendarItem *> XAOSXHelper::calendarEventList" << start << end;
    QList<CalendarItem *> list;
    if (!store)
        return list;
    const auto *calendarStore = static_cast<XACalendarStore *>(store);
    // Looks up title and colour by identifier for each event below; the hash has no order, so the
    // order of the rows comes from events().
    QHash<QString, XACalendarStore::Calendar> calendars;
    QStringList chosen;
    for (const XACalendarStore::Calendar &c : calendarStore->calendars())
        calendars.insert(c.identifier, c);
    // With the filter off, chosen stays empty, which events() takes as no restriction. Enabled
    // identifiers that the store does not hold, and repeated ones, are dropped.
    if (QSettings().value(QStringLiteral("calsidebarFilterEnabledSelection"), false).toBool()) {
        const QStringList enabled = XAHelper::readEnabledCalendarIdentifiers();
        for (const QString &id : enabled)
            if (calendars.contains(id) && !chosen.contains(id))
                chosen.append(id);
        // Only the enabled calendars, and none is enabled.
        if (chosen.isEmpty())
            return list;
    }
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (const XACalendarStore::Event &e : calendarStore->events(start, end, chosen)) {
        const XACalendarStore::Calendar calendar = calendars.value(e.calendarIdentifier);
        // The values are positional, and reminders use the same 13 places: the eighth is all-day
        // here but completed there, the ninth and tenth are start and end here but completion and
        // due date there. The identifier holds no start time, so calendar "work" and UID "42" give
        // "ics:work/42" for each occurrence of a repeating event.
        list.append(new CalendarItem({e.title, calendar.title,
                                      QStringLiteral("ics:") + e.calendarIdentifier + QLatin1Char('/') + e.uid, e.uid,
                                      e.notes, e.location, e.url, flag(e.allDay), XAHelper::qDateTimeToSQLDate(e.start),
                                      XAHelper::qDateTimeToSQLDate(e.end), flag(e.hasAlarms),
                                      zoneOffsetText(e.timeZone, e.start),
                                      calendar.color}));
    }
    return list;
}

QString XAOSXHelper::zoneOffsetText(const QString &zoneId, const QDateTime &at)
{
    if (zoneId.isEmpty())
        return QString();
    int seconds = 0;
    if (at.isValid() && (at.timeSpec() == Qt::TimeZone || at.timeSpec() == Qt::OffsetFromUTC)) {
        // The moment carries its zone (also one a calendar file defined).
        seconds = at.offsetFromUtc();
    } else {
        // A moment in UTC or local time says nothing about the event's own zone, so the offset is
        // looked up from the id. Without a valid moment, as for a to-do with no due date, the
        // offset in force now is used.
        const QTimeZone zone = zoneId == QLatin1String("UTC") ? QTimeZone::utc() : QTimeZone(zoneId.toUtf8());
        if (!zone.isValid())
            return QString();
        seconds = zone.offsetFromUtc(at.isValid() ? at : QDateTime::currentDateTimeUtc());
    }
    // The sign is taken from seconds and the digits from the absolute value, so offsets under an
    // hour keep their sign: -1800 gives 30 minutes and "-0030". -19800 gives 330 minutes, then 5
    // and 30, so "-0530". Seconds beyond a whole minute are dropped.
    const int minutes = qAbs(seconds) / 60;
    return QStringLiteral("%1%2%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QList<QStringList> XAOSXHelper::remindersStoreList(void *store, int timeoutMsecs)
{
    QList<QStringList> list;
    if (!store)
        return list;
    auto *calendarStore = static_cast<XACalendarStore *>(store);
    if (calendarStore->isLoading()) {
        QEventLoop loop;
        // The loop is the timer's context object, so a timer still pending when loading ends first
        // does nothing after the loop is gone. Other events run during the wait, so callers can be
        // re-entered. After a timeout the list is built from what the store has by then.
        QTimer::singleShot(timeoutMsecs, &loop, &QEventLoop::quit);
        QObject::connect(calendarStore, &XACalendarStore::loadFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    for (const XACalendarStore::Calendar &c : calendarStore->reminderCalendars())
        list.append({c.title, c.identifier});
    return list;
}

QList<CalendarItem *> XAOSXHelper::remindersEventList(const QString &calendarIdentifier, void *store)
{
    QList<CalendarItem *> list;
    if (!store)
        return list;
    const auto *calendarStore = static_cast<XACalendarStore *>(store);
    // Stays default-constructed when no calendar matches, which leaves the title and colour of the
    // rows empty.
    XACalendarStore::Calendar calendar;
    for (const XACalendarStore::Calendar &c : calendarStore->calendars())
        if (c.identifier == calendarIdentifier)
            calendar = c;
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (const XACalendarStore::Todo &t : calendarStore->todos(calendarIdentifier)) {
        const QString completedAt =
            t.completed && t.completedAt.isValid() ? XAHelper::qDateTimeToSQLDate(t.completedAt) : QString();
        const QString due = t.due.isValid() && t.due.date().year() >= 1981 ? XAHelper::qDateTimeToSQLDate(t.due)
                                                                            : QString();
        list.append(new CalendarItem({t.title, calendar.title,
                                      QStringLiteral("ics:") + calendarIdentifier + QLatin1Char('/') + t.uid, t.uid,
                                      t.notes, t.location, t.url, flag(t.completed), completedAt, due,
                                      flag(t.hasAlarms), zoneOffsetText(t.timeZone, t.due), calendar.color}));
    }
    return list;
}

bool XAOSXHelper::eventShowInCalendar(const QDateTime &dateTime)
{
    xaDebug() << "XAOSXHelper::eventShowInCalendar" << dateTime;
    const QString command = QSettings().value(QStringLiteral("calendarApplicationCommand")).toString().trimmed();
    if (!command.isEmpty()) {
        QStringList arguments = QProcess::splitCommand(command);
        // takeFirst() needs a non-empty list, and splitting can leave no program at all.
        if (arguments.isEmpty())
            return false;
        const QString program = arguments.takeFirst();
        // True only means that the program was launched. A failed start is returned as false and
        // does not fall back to the folder.
        const bool started = QProcess::startDetached(program, arguments);
        if (!started)
            xaDebug() << "The calendar program did not start:" << program;
        return started;
    }
    const QString folder = XACalendarStore::folderFromSettings();
    // Created first, so that the file manager has a folder to open even before any calendar was
    // stored.
    QDir().mkpath(folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void XAOSXHelper::showNotification(const QString &title, const QString &subtitle, const QString &text,
                                   const QString &taskuid, const QString &projectuid)
{
    if (_osxSupport)
        _osxSupport->showNotification(title, subtitle, text, taskuid, projectuid);
}

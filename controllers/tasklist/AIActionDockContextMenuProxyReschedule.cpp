// The "Set Next Review" submenu of the task menu: an hour on one of the
// next four days, or a date some days, weeks or months ahead. It only
// computes the date-time; the task list writes it to the selection.
#include "controllers/tasklist/AIActionDockContextMenuProxy.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"

// Turns a segment code into a date-time counted from now; the click handler keeps only its day. In
// codes 0 to 3, which the hour menus use, the code equals the number of days ahead. Any other code
// than 0 to 6 gives an invalid date-time, which the handler rejects.
QDateTime AIActionDockContextMenuProxy::reviewDTSForSegment(int segment)
{
    const QDateTime now = XAClock::now();
    switch (segment) {
    case 0: return now;
    case 1: return now.addDays(1);
    case 2: return now.addDays(2);
    case 3: return now.addDays(3);
    case 4: return now.addDays(7);
    case 5: return now.addDays(14);
    case 6: return now.addMonths(1);
    default: return QDateTime();
    }
}

// Builds 24 entries for one day. The menu is returned without a parent, so the caller has to take
// it over, as addRescheduleMenu does.
QMenu *AIActionDockContextMenuProxy::createHoursMenuForSegment(int segment)
{
    auto *menu = new QMenu();
    for (int hour = 0; hour < 24; ++hour) {
        // Hours 0 and 12 both leave remainder 0 and must read 12: 0 gives "12 AM", 12 gives "12
        // PM" and 15 gives "03 PM".
        const QString clock = QStringLiteral("%1").arg(hour % 12 == 0 ? 12 : hour % 12, 2, 10, QLatin1Char('0'));
        QAction *entry = menu->addAction(hour < 12 ? tr("%1 AM").arg(clock) : tr("%1 PM").arg(clock));
        // Tomorrow at 3 PM is stored as "1:15". The handler reads the segment as a single
        // character, so a code above 9 would break the format.
        entry->setData(QStringLiteral("%1:%2").arg(segment).arg(hour));
    }
    connect(menu, &QMenu::triggered, this, &AIActionDockContextMenuProxy::clickedReviewSegmentRescheduleToHourMenu);
    return menu;
}

// unit 0 days, 1 weeks, 2 months; the dates are fixed as the menu is built.
QMenu *AIActionDockContextMenuProxy::createDateMenu(int count, int unit)
{
    auto *menu = new QMenu();
    // One reading of the clock serves the whole loop, so the entries stay consistent even if
    // midnight passes meanwhile.
    const QDateTime now = XAClock::now();
    const QLocale locale;
    for (int n = 1; n <= count; ++n) {
        // Months are counted from now, not from the previous entry, and Qt shortens a day the
        // month lacks: from 31 January, entry 1 is the last of February but entry 2 is 31 March
        // again.
        const QDateTime date = unit == 0 ? now.addDays(n) : unit == 1 ? now.addDays(7 * n) : now.addMonths(n);
        const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const QString shortDate = locale.toString(date.date(), QLocale::ShortFormat);
        QString label;
        if (unit == 0)
            label = (n == 1 ? tr("+%1 Day - %2") : tr("+%1 Days - %2"))
                        .arg(number, locale.toString(date.date(), QStringLiteral("ddd")) + QLatin1Char(' ') + shortDate);
        else if (unit == 1)
            label = (n == 1 ? tr("+%1 Week - %2") : tr("+%1 Weeks - %2")).arg(number, shortDate);
        else
            label = (n == 1 ? tr("+%1 Month - %2") : tr("+%1 Months - %2")).arg(number, shortDate);
        // The full date-time is stored, but the handler uses only its day and takes the hour at
        // the click.
        menu->addAction(label)->setData(date);
    }
    connect(menu, &QMenu::triggered, this, &AIActionDockContextMenuProxy::clickedReviewSegmentRescheduleToDateMenu);
    return menu;
}

QMenu *AIActionDockContextMenuProxy::createDaysMenuForSegment(int segment)
{
    Q_UNUSED(segment)
    return createDateMenu(14, 0);
}

QMenu *AIActionDockContextMenuProxy::createWeeksMenuForSegment(int segment)
{
    Q_UNUSED(segment)
    return createDateMenu(14, 1);
}

QMenu *AIActionDockContextMenuProxy::createMonthsMenuForSegment(int segment)
{
    Q_UNUSED(segment)
    return createDateMenu(12, 2);
}

void AIActionDockContextMenuProxy::addRescheduleMenu(QMenu *menu)
{
    QMenu *review = menu->addMenu(tr("Set Next Review"));
    review->setObjectName(QStringLiteral("nextReviewMenu"));
    const QDate today = XAClock::now().date();
    struct Child {
        QString title;
        const char *name;
        QMenu *source;
    };
    // The segment passed to an hour menu must match the day in its title, since the handler knows
    // only the segment. The date menus ignore theirs.
    const QList<Child> children = {
        {tr("Today"), "nextReviewTodayMenu", createHoursMenuForSegment(0)},
        {tr("Tomorrow"), "nextReviewTomorrowMenu", createHoursMenuForSegment(1)},
        {XAHelper::getWeekdayAsString(today.addDays(2)), "nextReviewPlus2DaysMenu", createHoursMenuForSegment(2)},
        {XAHelper::getWeekdayAsString(today.addDays(3)), "nextReviewPlus3DaysMenu", createHoursMenuForSegment(3)},
        {tr("By Days"), "nextReviewByDaysMenu", createDaysMenuForSegment(4)},
        {tr("By Weeks"), "nextReviewByWeeksMenu", createWeeksMenuForSegment(5)},
        {tr("By Months"), "nextReviewByMonthsMenu", createMonthsMenuForSegment(6)},
    };
    // The window flags are passed along when reparenting because setParent without them would turn
    // the popup menu into an embedded child widget.
    for (const Child &child : children) {
        QMenu *shown = review->addMenu(child.title);
        shown->setObjectName(QLatin1String(child.name));
        // The builder's menu keeps the actions and the connection; it goes
        // with the context menu.
        child.source->setParent(menu, child.source->windowFlags());
        // Both menus now hold the same actions, so a click in the shown one also makes the
        // builder's menu emit triggered, which is what reaches the handlers.
        shown->addActions(child.source->actions());
    }
}

void AIActionDockContextMenuProxy::clickedReviewSegmentRescheduleToHourMenu(QAction *tAction)
{
    if (!tAction)
        return;
    // "segment:hour"; the day is taken at the click.
    const QString data = tAction->data().toString();
    const int segment = data.left(1).toInt();
    bool ok = false;
    // For "1:15" this skips the digit and the colon and reads 15. Empty data leaves ok false, so
    // nothing is emitted.
    const int hour = data.mid(2).toInt(&ok);
    QDateTime date = reviewDTSForSegment(segment);
    xaDebug() << "void AIActionDockContextMenuProxy::clickedReviewSegmentRescheduleToHourMenu" << data << date;
    if (!date.isValid() || !ok || hour < 0 || hour > 23)
        return;
    // A time the clocks skip moves on with them (an invalid date-time here
    // would clear the review date).
    date = XAHelper::wallClockDateTime(date.date(), QTime(hour, 0), date);
    emit setReviewDateForSelectionRequested(date);
}

void AIActionDockContextMenuProxy::clickedReviewSegmentRescheduleToDateMenu(QAction *tAction)
{
    if (!tAction)
        return;
    QDateTime date = tAction->data().toDateTime();
    xaDebug() << "void AIActionDockContextMenuProxy::clickedReviewSegmentRescheduleToDateMenu" << date;
    if (!date.isValid())
        return;
    // The chosen day gets the current hour with the minutes dropped: a click at 14:37 sets 14:00.
    date = XAHelper::wallClockDateTime(date.date(), QTime(XAClock::now().time().hour(), 0), date);
    emit setReviewDateForSelectionRequested(date);
}

// An invalid date-time is the agreed value for "no review date", which is why the other two
// handlers must never let one through.
void AIActionDockContextMenuProxy::clickedReviewSegmentRescheduleToSomeday()
{
    emit setReviewDateForSelectionRequested(QDateTime());
}

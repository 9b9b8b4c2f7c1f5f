/*
 * Makes the label lists of the date, time and duration wheels and writes picked dates back. The
 * lists come from numbers and dayWheelAround, where row todayIndex() is today unless an extra row
 * is put in front. The setters share one path: check read-only mode, the task or project and the
 * date, write to the model, then tell the work area through dateChanged and itemDateChanged or,
 * for projects, projectInvalidated. The day lists depend on XAClock::today(), so a row number
 * holds only for the day on which it was made.
 */
#include "controllers/bars/DatePickersController.h"
#include "controllers/workarea/AIActionMapWidget.h"

#include <QLocale>

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

namespace {
// The width is a minimum: 7 becomes "07", while 100 stays "100".
QString padded(int n, int width = 2)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// Both ends are included when the step meets them: 0 to 55 in steps of 5 gives twelve labels, "00"
// to "55".
QStringList numbers(int from, int to, int step = 1, int width = 2)
{
    QStringList out;
    for (int n = from; n <= to; n += step)
        out << padded(n, width);
    return out;
}
} // namespace

DatePickersController::DatePickersController(AIActionMapWidget *map)
    : QObject(map)
    , _map(map)
{
}

// --- Wheel lists ----------------------------------------------------------------------------

QStringList DatePickersController::dayNames() const
{
    // The invalid second date means that no day is kept, so the list has its plain 1400 rows and
    // no extra one.
    return dayWheelAround(XAClock::today(), QDate()).labels;
}

// Dates, not date-times: a day without 00:00 (the clocks jump to 01:00) has
// a name too.
DatePickersController::DayWheel DatePickersController::dayWheelAround(const QDate &today, const QDate &kept)
{
    const QString format = QStringLiteral("ddd d. MMM");
    const QLocale locale;
    DayWheel wheel;
    // 1400 days and room for the one extra row.
    wheel.labels.reserve(1401);
    wheel.days.reserve(1401);
    // Runs from -700 to 699, so today lands on row 700, with 700 days before it and 699 after.
    // Labels and days grow together, and a row number must mean the same day in both.
    for (int n = -todayIndex(); n < todayIndex(); ++n) {
        const QDate day = today.addDays(n);
        wheel.labels << (n == 0 ? AIActionMapWidget::tr("Today") : locale.toString(day, format));
        wheel.days << day.toString(Qt::ISODate);
    }
    wheel.today = todayIndex();
    wheel.index = todayIndex();
    if (!kept.isValid())
        return wheel;
    // The bounds are those of the loop above: -700 is row 0 and 699 is row 1399, while 700 and
    // -701 are outside and get a row of their own.
    const qint64 delta = today.daysTo(kept);
    if (delta >= -todayIndex() && delta < todayIndex()) {
        wheel.index = int(todayIndex() + delta);
        return wheel;
    }
    // A day beyond the wheel's days is one more row at that end, with its
    // year: the wheel shows it and gives it back as it is.
    const QString label = locale.toString(kept, format + QStringLiteral(" yyyy"));
    if (delta < 0) {
        wheel.labels.prepend(label);
        wheel.days.prepend(kept.toString(Qt::ISODate));
        // The row in front moves all the others down by one, so today is now row 701 and the kept
        // day is row 0.
        wheel.index = 0;
        wheel.today = todayIndex() + 1;
    } else {
        wheel.labels.append(label);
        wheel.days.append(kept.toString(Qt::ISODate));
        // Rows at the end move nothing: the kept day is row 1400 and today stays at 700.
        wheel.index = int(wheel.days.size()) - 1;
    }
    return wheel;
}

QVariantMap DatePickersController::dayWheel(const QString &localText) const
{
    // The first ten characters are the date, so a time after them is ignored. Empty or unreadable
    // text gives an invalid date, and the wheel then stands on today.
    const DayWheel wheel =
        dayWheelAround(XAClock::today(), QDate::fromString(localText.left(10), QStringLiteral("yyyy-MM-dd")));
    return {{QStringLiteral("labels"), wheel.labels},
            {QStringLiteral("days"), wheel.days},
            {QStringLiteral("index"), wheel.index},
            {QStringLiteral("today"), wheel.today}};
}

int DatePickersController::dayIndexForLocalDate(const QString &text) const
{
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return todayIndex();
    const qint64 delta = XAClock::today().daysTo(day);
    // Unlike dayWheel, this adds no row for a distant day but stops at the nearest end: a day 900
    // days ahead gives 1399. The limit must follow the number of rows in dayNames.
    return int(qBound<qint64>(0, todayIndex() + delta, 1399));
}

QDateTime DatePickersController::reminderStartAfter(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const QDate today = local.date();
    const QDateTime nine(today, QTime(9, 0));
    // At nine exactly this no longer holds, and the start becomes 10:00.
    if (local < nine)
        return nine;
    // The next whole hour (a time the clocks skip moves on with them).
    const QDateTime nextHour = QDateTime(today, QTime(local.time().hour(), 0)).addSecs(3600);
    // 14:20 gives 15:00, and a full hour moves on too, 14:00 to 15:00. 20:59 still gives 21:00,
    // but 21:00 would give 22:00 and so goes to 09:00 tomorrow.
    if (nextHour <= QDateTime(today, QTime(21, 0)))
        return nextHour;
    return QDateTime(today.addDays(1), QTime(9, 0));
}

QVariantMap DatePickersController::reminderStart() const
{
    const QDateTime start = reminderStartAfter(XAClock::now());
    return {{QStringLiteral("dayIndex"), dayIndexForLocalDate(start.date().toString(QStringLiteral("yyyy-MM-dd")))},
            {QStringLiteral("year"), start.date().year()},
            {QStringLiteral("month"), start.date().month()},
            {QStringLiteral("day"), start.date().day()},
            {QStringLiteral("hour"), start.time().hour()},
            {QStringLiteral("minute"), start.time().minute()}};
}

// The shared day and month names (the same texts as the repeat rules).
QString DatePickersController::weekdayName(int code)
{
    return XAHelper::repeatWeekdayString(code);
}

QString DatePickersController::monthName(int code)
{
    return XAHelper::repeatMonthString(code);
}

QStringList DatePickersController::daysOfMonth(int year, int month) const
{
    const QDate first(year, month, 1);
    // February 2024 gives 29 days. A month such as 13 makes the first day invalid, and the wheel
    // then offers 31 rows instead of none.
    return numbers(1, first.isValid() ? first.daysInMonth() : 31);
}

QStringList DatePickersController::months()
{
    QStringList out;
    // Month codes count from 0 here, so the row number equals the month0 of the calendar setters
    // and is one less than the month of reminderStart and setReviewDate.
    for (int m = 0; m < 12; ++m)
        out << monthName(m);
    return out;
}

QStringList DatePickersController::years(int yearmin, int yearmax) const
{
    return numbers(yearmin, yearmax, 1, 4);
}

bool DatePickersController::hasAMPM()
{
    // Qt writes the marker for morning and afternoon as AP in a time format, so finding it means a
    // 12-hour clock.
    return QLocale().timeFormat(QLocale::LongFormat).contains(QLatin1String("AP"));
}

QStringList DatePickersController::hours()
{
    // Row 0 is 01 on a 12-hour clock but 00 on a 24-hour one, so a row number can't be read as an
    // hour without hasAMPM.
    return hasAMPM() ? numbers(1, 12) : numbers(0, 23);
}

QStringList DatePickersController::minutes()
{
    // Each row is five minutes: row 3 is "15".
    return numbers(0, 55, 5);
}

QStringList DatePickersController::ampm()
{
    // The texts are translated in the context of AIActionMapWidget; the tr of this class would
    // look them up under another name.
    return {AIActionMapWidget::tr("AM"), AIActionMapWidget::tr("PM")};
}

QStringList DatePickersController::durationDays()
{
    return numbers(0, 420);
}

QStringList DatePickersController::durationHours()
{
    return numbers(0, 23);
}

QStringList DatePickersController::durationMinutes()
{
    return numbers(0, 55, 5);
}

// --- Setters of the current task ---------------------------------------------------------

// A read-only member of a shared project may not change review dates
// either: the review setters refuse as the calendar setters do. A task of
// a read-only project is refused in every list that shows it.
void DatePickersController::clearReviewDate()
{
    const QString uid = _map->currentUID();
    ActionModel *model = _map->modelForCurrentPanel();
    // All refusals come before the model is touched, so a refused call neither stores nor
    // announces anything.
    if (_map->readOnlyMode() || uid.isEmpty() || !model || !_map->canModifyTask(uid))
        return;
    model->setReviewDateForUID(QString(), uid);
    _map->dateChanged(QStringLiteral("review_dt"), QString(), false);
    emit _map->itemDateChanged();
}

void DatePickersController::writeReviewDate(const QDateTime &local)
{
    const QString uid = _map->currentUID();
    ActionModel *model = _map->modelForCurrentPanel();
    // The one check for both ways of setting a review date. A day such as 31 April must arrive
    // here as an invalid time to be refused.
    if (_map->readOnlyMode() || uid.isEmpty() || !model || !local.isValid() || !_map->canModifyTask(uid))
        return;
    model->setReviewDateForUID(local, uid);
    _map->dateChanged(QStringLiteral("review_dt"), XAHelper::qDateTimeToSQLDate(local), false);
    emit _map->itemDateChanged();
}

void DatePickersController::setReviewDate(int year, int month, int day, int hour, int minutes)
{
    // A time the clocks skip moves on with them, as typed times do.
    writeReviewDate(XAHelper::wallClockDateTime(QDate(year, month, day), QTime(hour, minutes, 0)));
}

void DatePickersController::setReviewDateFromTumbler(int dateIndex, int hourIndex, int minuteIndex)
{
    // Turns a row of dayNames back into a day: row 703 is three days from today, row 699 is
    // yesterday.
    const QDate day = XAClock::today().addDays(dateIndex - todayIndex());
    writeReviewDate(XAHelper::wallClockDateTime(day, QTime(hourIndex, minuteIndex, 0)));
}

void DatePickersController::clearTaskDate(const QString &field)
{
    if (_map->readOnlyMode())
        return;
    const QString uid = _map->currentUID();
    // An empty uid passes this test: the model is then left alone below, but dateChanged and
    // itemDateChanged still go out.
    if (!uid.isEmpty() && !_map->canModifyTask(uid))
        return;
    ActionModel *model = _map->modelForCurrentPanel();
    if (model && !uid.isEmpty()) {
        if (field == QLatin1String("start_dt"))
            model->setStartDateForUID(QString(), uid);
        else if (field == QLatin1String("end_dt"))
            model->setEndDateForUID(QString(), uid);
    }
    _map->dateChanged(field, QString(), false);
    emit _map->itemDateChanged();
}

void DatePickersController::setTaskDate(const QString &field, int year, int month0, int day)
{
    if (_map->readOnlyMode())
        return;
    // The calendar counts months from 0; the date is kept at 09:00 local time.
    const QDateTime local(QDate(year, month0 + 1, day), QTime(9, 0));
    // Month0 1 with day 30 would be 30 February, which makes the date invalid, and nothing is
    // written or announced.
    if (!local.isValid())
        return;
    const QString uid = _map->currentUID();
    if (!uid.isEmpty() && !_map->canModifyTask(uid))
        return;
    ActionModel *model = _map->modelForCurrentPanel();
    if (model && !uid.isEmpty()) {
        if (field == QLatin1String("start_dt"))
            model->setStartDateForUID(local, uid);
        else if (field == QLatin1String("end_dt"))
            model->setEndDateForUID(local, uid);
    }
    _map->dateChanged(field, XAHelper::qDateTimeToSQLDate(local), false);
    emit _map->itemDateChanged();
}

// --- Setters of the project on screen ----------------------------------------------------

void DatePickersController::setProjectDate(const QString &field, const QString &sqldts)
{
    ActionModel *model = _map->model();
    const QString uid = _map->currentProjectUID();
    if (_map->readOnlyMode() || !model || uid.isEmpty())
        return;
    if (field == QLatin1String("start_dt"))
        model->setProjectStartDTSForProjectUID(uid, sqldts);
    else if (field == QLatin1String("end_dt"))
        model->setProjectEndDTSForProjectUID(uid, sqldts);
    // Comes after the model has the new date, since the inspector's values are loaded again here.
    _map->reloadValuesForProjectSettingsInspector();
    emit _map->projectInvalidated(uid);
}

void DatePickersController::setProjectDate(const QString &field, int year, int month0, int day)
{
    // A day that does not exist (typed in the project pane) is refused: the
    // stored date stays.
    const QDateTime local(QDate(year, month0 + 1, day), QTime(9, 0));
    if (!local.isValid())
        return;
    // The overload for text checks read-only mode, model and project, so those checks are not
    // repeated here.
    setProjectDate(field, XAHelper::qDateTimeToSQLDate(local));
}

void DatePickersController::clearProjectDate(const QString &field)
{
    ActionModel *model = _map->model();
    const QString uid = _map->currentProjectUID();
    if (_map->readOnlyMode() || !model || uid.isEmpty())
        return;
    // A null string stands for no date.
    if (field == QLatin1String("start_dt"))
        model->setProjectStartDTSForProjectUID(uid, QString());
    else if (field == QLatin1String("end_dt"))
        model->setProjectEndDTSForProjectUID(uid, QString());
    _map->loadRACIForProjectSettings(true);
    emit _map->projectInvalidated(uid);
}

// The wheels of the day, time and duration pickers, and the setters that
// write the picked date into the current task or the current project.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QLocale>
#include <QQuickItem>

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

namespace {
// The width is a minimum: 7 becomes "07", while 120 stays "120".
QString padded(int n, int width = 2)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// The upper end is included when a step lands on it: 0 to 55 in steps of 5 gives twelve entries,
// "00" to "55". A range that ends before it starts gives an empty list.
QStringList numbers(int from, int to, int step = 1, int width = 2)
{
    QStringList out;
    for (int n = from; n <= to; n += step)
        out << padded(n, width);
    return out;
}
} // namespace

QStringList AIActionMapWidget::dayPickerModel() const
{
    const QDateTime midnight(XAClock::today(), QTime(0, 0));
    const QString format = QStringLiteral("ddd d. MMM");
    QStringList out;
    out.reserve(1400);
    // Makes 1400 rows with today at index 700. dayPickerIndexForLocalDate and the tumbler setter
    // count from dayPickerMaxDelta(), so that value and this range must change together.
    for (int n = -700; n <= 699; ++n)
        out << (n == 0 ? tr("Today") : QLocale().toString(midnight.addDays(n), format));
    return out;
}

int AIActionMapWidget::dayPickerIndexForLocalDate(QString text) const
{
    // Only the first ten characters are read, so a text with a time after the date works as well.
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    // Empty or unreadable text puts the wheel on today.
    if (!day.isValid())
        return dayPickerMaxDelta();
    const qint64 delta = XAClock::today().daysTo(day);
    // Days outside the wheel stop at its ends. With a delta of 700 for today, a day 3 ahead gives
    // 703, and one 800 ahead gives 1399 rather than 1500.
    return int(qBound<qint64>(0, dayPickerMaxDelta() + delta, 1399));
}

// The shared day and month names (the same texts as the repeat rules).
QString AIActionMapWidget::weekdayHRForCode(int code) const
{
    return XAHelper::repeatWeekdayString(code);
}

QString AIActionMapWidget::monthHRForCode(int code) const
{
    return XAHelper::repeatMonthString(code);
}

// The month counts from 1 here, as in QDate, unlike the month names below, whose codes run from 0
// to 11. A year and month that form no date give 31 days.
QStringList AIActionMapWidget::dayPickerModel_Days(int year, int month) const
{
    const QDate first(year, month, 1);
    return numbers(1, first.isValid() ? first.daysInMonth() : 31);
}

QStringList AIActionMapWidget::dayPickerModel_Months() const
{
    QStringList out;
    for (int m = 0; m < 12; ++m)
        out << monthHRForCode(m);
    return out;
}

QStringList AIActionMapWidget::dayPickerModel_Years(int yearmin, int yearmax) const
{
    return numbers(yearmin, yearmax, 1, 4);
}

bool AIActionMapWidget::dayPickerModel_HasAMPM() const
{
    // Qt writes the AM/PM marker as AP in its time format strings, so its presence marks a 12-hour
    // locale.
    return QLocale().timeFormat(QLocale::LongFormat).contains(QLatin1String("AP"));
}

QStringList AIActionMapWidget::dayPickerModel_Hours() const
{
    // In the 24-hour list an entry's index equals its hour; in the 12-hour list index 0 is "01",
    // so the two cannot be read alike.
    return dayPickerModel_HasAMPM() ? numbers(1, 12) : numbers(0, 23);
}

QStringList AIActionMapWidget::dayPickerModel_Minutes() const
{
    return numbers(0, 55, 5);
}

QStringList AIActionMapWidget::dayPickerModel_AMPM() const
{
    return {tr("AM"), tr("PM")};
}

QStringList AIActionMapWidget::durationPickerModel_Days() const
{
    return numbers(0, 420);
}

QStringList AIActionMapWidget::durationPickerModel_Hours() const
{
    return numbers(0, 23);
}

QStringList AIActionMapWidget::durationPickerModel_Minutes() const
{
    return numbers(0, 55, 5);
}

// --- Setters of the current task ---------------------------------------------------------

void AIActionMapWidget::reviewDatePickerGoToToday()
{
    xaDebug() << "AIActionMapWidget::reviewDatePickerGoToToday";
}

// A read-only member of a shared project may not change review dates
// either: the review setters refuse as the calendar setters do. A task of
// a read-only project is refused in every list that shows it.
void AIActionMapWidget::reviewDatePickerClearDate()
{
    const QString uid = currentUID();
    ActionModel *model = modelForCurrentPanel();
    if (_readOnlyMode || uid.isEmpty() || !model || !canModifyTask(uid))
        return;
    // The null string clears the date. The model is written first, so that dateChanged and the
    // signal meet the stored state.
    model->setReviewDateForUID(QString(), uid);
    dateChanged(QStringLiteral("review_dt"), QString(), false);
    emit itemDateChanged();
}

// Common end of both review date setters. An impossible day or time makes an invalid QDateTime and
// is dropped here, before anything is written.
static void setReviewDate(AIActionMapWidget *map, const QDateTime &local)
{
    const QString uid = map->currentUID();
    ActionModel *model = map->modelForCurrentPanel();
    if (map->readOnlyMode() || uid.isEmpty() || !model || !local.isValid() || !map->canModifyTask(uid))
        return;
    model->setReviewDateForUID(local, uid);
    map->dateChanged(QStringLiteral("review_dt"), XAHelper::qDateTimeToSQLDate(local), false);
    emit map->itemDateChanged();
}

void AIActionMapWidget::reviewDatePickerSetDate(int year, int month, int day, int hour, int minutes)
{
    setReviewDate(this, QDateTime(QDate(year, month, day), QTime(hour, minutes, 0)));
}

void AIActionMapWidget::reviewDatePickerTumblerSetDate(int dateIndex, int hourIndex, int minuteIndex)
{
    // Reverses dayPickerIndexForLocalDate: with a delta of 700, index 703 is the day three days
    // from today.
    const QDate day = XAClock::today().addDays(dateIndex - dayPickerMaxDelta());
    setReviewDate(this, QDateTime(day, QTime(hourIndex, minuteIndex, 0)));
}

void AIActionMapWidget::calendarPickerClearDate(QString fieldIndex)
{
    if (_readOnlyMode)
        return;
    const QString uid = currentUID();
    if (!uid.isEmpty() && !canModifyTask(uid))
        return;
    ActionModel *model = modelForCurrentPanel();
    // Only start_dt and end_dt are written here. The notifications below run for other fields too,
    // and also when no task is current.
    if (model && !uid.isEmpty()) {
        if (fieldIndex == QLatin1String("start_dt"))
            model->setStartDateForUID(QString(), uid);
        else if (fieldIndex == QLatin1String("end_dt"))
            model->setEndDateForUID(QString(), uid);
    }
    dateChanged(fieldIndex, QString(), false);
    emit itemDateChanged();
}

void AIActionMapWidget::calendarPickerSetDate(QString fieldIndex, int dateYear, int dateMonth, int dateDay)
{
    if (_readOnlyMode)
        return;
    // The calendar counts months from 0; the date is kept at 09:00 local time.
    const QDateTime local(QDate(dateYear, dateMonth + 1, dateDay), QTime(9, 0));
    // Catches days the month does not have, such as 31 in a month of 30 days, before the guard and
    // the model are asked.
    if (!local.isValid())
        return;
    const QString uid = currentUID();
    if (!uid.isEmpty() && !canModifyTask(uid))
        return;
    ActionModel *model = modelForCurrentPanel();
    if (model && !uid.isEmpty()) {
        if (fieldIndex == QLatin1String("start_dt"))
            model->setStartDateForUID(local, uid);
        else if (fieldIndex == QLatin1String("end_dt"))
            model->setEndDateForUID(local, uid);
    }
    // The text is made from the same local value the model received, so both describe one moment.
    dateChanged(fieldIndex, XAHelper::qDateTimeToSQLDate(local), false);
    emit itemDateChanged();
}

// --- Setters of the current project ------------------------------------------------------

void AIActionMapWidget::calendarPickerProjectSetDate(QString fieldIndex, QString sqldts)
{
    if (_readOnlyMode || !_model || _currentListUID.isEmpty())
        return;
    const QString uid = _currentListUID;
    if (fieldIndex == QLatin1String("start_dt"))
        _model->setProjectStartDTSForProjectUID(uid, sqldts);
    else if (fieldIndex == QLatin1String("end_dt"))
        _model->setProjectEndDTSForProjectUID(uid, sqldts);
    // The pane is refilled from the model before other views hear of the change.
    reloadValuesForProjectSettingsInspector();
    emit projectInvalidated(uid);
}

void AIActionMapWidget::calendarPickerProjectSetDate(QString fieldIndex, int dateYear, int dateMonth, int dateDay)
{
    // As in calendarPickerSetDate, month 0 is January. The other overload does the read-only and
    // model checks.
    const QDateTime local(QDate(dateYear, dateMonth + 1, dateDay), QTime(9, 0));
    calendarPickerProjectSetDate(fieldIndex, local.isValid() ? XAHelper::qDateTimeToSQLDate(local) : QString());
}

void AIActionMapWidget::calendarPickerProjectClearDate(QString fieldIndex)
{
    if (_readOnlyMode || !_model || _currentListUID.isEmpty())
        return;
    const QString uid = _currentListUID;
    if (fieldIndex == QLatin1String("start_dt"))
        _model->setProjectStartDTSForProjectUID(uid, QString());
    else if (fieldIndex == QLatin1String("end_dt"))
        _model->setProjectEndDTSForProjectUID(uid, QString());
    loadRACIForProjectSettings(true);
    emit projectInvalidated(uid);
}

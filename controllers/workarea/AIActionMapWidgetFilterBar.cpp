// The date and duration filter bar of the next-steps and duration lists:
// the two bar lists, their counters, the chosen positions, the picked
// calendar day, and the span a new or dropped task takes from the choice.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>

#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "ui/CalendarBarList.h"

namespace {
bool isDateList(const QString &uid)
{
    return uid == SpecialList::NextSteps || uid == SpecialList::Someday;
}

// Publishes a new bar list first, then frees the one it replaces.
void replaceBarList(QPointer<CalendarBarList> &member, int type, QQmlApplicationEngine *engine,
                    const QString &property)
{
    CalendarBarList *old = member;
    member = new CalendarBarList(type, XAClock::now());
    if (engine)
        engine->rootContext()->setContextProperty(property, QVariant::fromValue<QObject *>(member.data()));
    if (old)
        old->deleteLater();
}
} // namespace

void AIActionMapWidget::initPickerBarList()
{
    replaceBarList(_calendarBarList, 0, nullptr, QString());
    replaceBarList(_durationBarList, 1, nullptr, QString());
}

void AIActionMapWidget::reloadCalendarBar()
{
    replaceBarList(_calendarBarList, 0, _engine, QStringLiteral("sideBarFilterCalendarButtonModel"));
}

void AIActionMapWidget::reloadDurationBar()
{
    replaceBarList(_durationBarList, 1, _engine, QStringLiteral("sideBarFilterDurationButtonModel"));
}

CalendarBarList *AIActionMapWidget::calendarBarList() const
{
    return _calendarBarList;
}

CalendarBarList *AIActionMapWidget::durationBarList() const
{
    return _durationBarList;
}

void AIActionMapWidget::reloadCalendarBarCounters()
{
    if (!_calendarBarList || !_model)
        return;
    for (CalendarBarObject *bar : _calendarBarList->bars()) {
        if (!bar->start().isValid() || !bar->end().isValid())
            continue;
        // The counts are half-open; the end is the first moment past the
        // bar's span as its list reads it (a day's end takes in its whole
        // last minute), so a button shows what its list shows.
        const QDateTime end = XADayWindow::endExclusive(bar->end());
        bar->setCounter(_model->getItemCountForTimespan(QStringLiteral("review_dt"), bar->start(), end));
        bar->setLeftCounter(_model->getItemCountForTimespan(QStringLiteral("start_dt"), bar->start(), end));
        bar->setRightCounter(_model->getItemCountForTimespan(QStringLiteral("end_dt"), bar->start(), end));
    }
}

void AIActionMapWidget::reloadDurationBarCounters()
{
    if (!_durationBarList || !_model)
        return;
    for (CalendarBarObject *bar : _durationBarList->bars()) {
        bar->setCounter(bar->duration() < 1 ? 0 : _model->getItemCountForDuration(bar->duration(), bar->durationEnd()));
        bar->setLeftCounter(0);
        bar->setRightCounter(0);
    }
}

void AIActionMapWidget::pickerbarSelectionChanged(QString action, int index)
{
    Q_UNUSED(action)
    _pickerBarCalendarDate.clear();
    const QString uid = currentModelUID();
    if (uid == SpecialList::ByDuration) {
        _durationPickerBarSelection = index;
        emit reloadByDurationBarSelection();
        return;
    }
    if (isDateList(uid)) {
        _datePickerBarSelection = index;
        emit reloadByDateBarSelection();
    }
}

void AIActionMapWidget::pickerbarCalendarSelectionChanged(QString dts)
{
    _pickerBarCalendarDate = dts;
    emit reloadByDateBarSelection();
}

void AIActionMapWidget::setPickerBarSelectionByDate(QDateTime start, QDateTime end)
{
    int position = -1;
    if (_calendarBarList) {
        const QList<CalendarBarObject *> bars = _calendarBarList->bars();
        for (int i = 0; i < bars.size() && position < 0; ++i)
            if (bars.at(i)->start() == start && bars.at(i)->end() == end)
                position = i;
    }
    setPickerbarSelection(position);
}

void AIActionMapWidget::setPickerBarSelectionByDuration(int min, int max)
{
    int position = -1;
    if (_durationBarList) {
        const QList<CalendarBarObject *> bars = _durationBarList->bars();
        for (int i = 0; i < bars.size() && position < 0; ++i)
            if (bars.at(i)->duration() == min && bars.at(i)->durationEnd() == max)
                position = i;
    }
    setPickerbarSelection(position);
}

QDateTime AIActionMapWidget::getStartDateTimeForDayPickerSelection() const
{
    if (isDateList(_currentListUID) && _pickerBarCalendarDate.length() >= 10)
        return QDateTime(QDate::fromString(_pickerBarCalendarDate.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!_calendarBarList || _datePickerBarSelection < 0 || _datePickerBarSelection >= _calendarBarList->bars().size())
        return QDateTime();
    return _calendarBarList->bars().at(_datePickerBarSelection)->start();
}

QDateTime AIActionMapWidget::getEndDateTimeForDayPickerSelection() const
{
    if (isDateList(_currentListUID) && _pickerBarCalendarDate.length() >= 10)
        return XADayWindow::dayEnd(QDate::fromString(_pickerBarCalendarDate.left(10), QStringLiteral("yyyy-MM-dd")));
    if (!_calendarBarList || _datePickerBarSelection < 0 || _datePickerBarSelection >= _calendarBarList->bars().size())
        return QDateTime();
    return _calendarBarList->bars().at(_datePickerBarSelection)->end();
}

// The review date a new task of the day list takes: the last day of the
// selected span at 09:00; invalid when nothing is selected.
QDateTime AIActionMapWidget::getDateTimeForDayPickerSelection() const
{
    const QDateTime end = getEndDateTimeForDayPickerSelection();
    if (!end.isValid())
        return QDateTime();
    return QDateTime(end.date(), QTime(9, 0));
}

int AIActionMapWidget::getStartDurationForDurationPickerSelection() const
{
    if (!_durationBarList || _durationPickerBarSelection < 0 || _durationPickerBarSelection >= _durationBarList->bars().size())
        return 0;
    return _durationBarList->bars().at(_durationPickerBarSelection)->duration();
}

int AIActionMapWidget::getEndDurationForDurationPickerSelection() const
{
    if (!_durationBarList || _durationPickerBarSelection < 0 || _durationPickerBarSelection >= _durationBarList->bars().size())
        return 0;
    return _durationBarList->bars().at(_durationPickerBarSelection)->durationEnd();
}

// The upper bound of the duration bar the filter bar shows as chosen.
static int durationEndAt(CalendarBarList *list, int position)
{
    if (!list || position < 0 || position >= list->bars().size())
        return 0;
    return list->bars().at(position)->durationEnd();
}

// The duration a new task of the duration list takes ("0" when none is chosen).
QString AIActionMapWidget::getDurationForDurationPickerSelection() const
{
    return QString::number(durationEndAt(_durationBarList, pickerbarSelection()));
}

QString AIActionMapWidget::hrtextForDayPickerSelection() const
{
    if (!_model)
        return QString();
    const QDateTime from = _model->filterFromDate();
    const QDateTime till = _model->filterTillDate();
    if (!from.isValid() || !till.isValid())
        return QString();
    if (from.date() == till.date())
        return from.date().toString();
    // The overdue window starts on 1 January 1901, which stands for "no
    // start": the span is shown open ("… - <end>"), not from a day in 1901.
    const QString start = from.date() <= QDate(1901, 1, 1) ? QStringLiteral("\u2026") : from.date().toString();
    return start + QStringLiteral(" - ") + till.date().toString();
}

QString AIActionMapWidget::hrtextForDurationPickerSelection() const
{
    return QString::number(durationEndAt(_durationBarList, pickerbarSelection())) + tr(" Mins");
}

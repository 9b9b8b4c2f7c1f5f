// The work area's members for the date and duration filter bar, kept
// under their names for their callers (the task list controller, the
// drops, the bars' QML): each hands its work to the bars' filter bar.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/bars/WorkAreaBarsController.h"
#include "controllers/bars/SideBarDrops.h"
#include "ui/CalendarBarList.h"

// Makes both bar lists anew and has to run before the lists are used: until then calendarBarList()
// and durationBarList() give null. The members here go straight through _bars without testing it,
// so the bars' controller must be in place before the first call.
void AIActionMapWidget::initPickerBarList() { _bars->filterBar()->initBarLists(); }
void AIActionMapWidget::reloadCalendarBar() { _bars->filterBar()->reloadCalendarBar(); }
void AIActionMapWidget::reloadDurationBar() { _bars->filterBar()->reloadDurationBar(); }
CalendarBarList *AIActionMapWidget::calendarBarList() const { return _bars->filterBar()->calendarBars(); }
CalendarBarList *AIActionMapWidget::durationBarList() const { return _bars->filterBar()->durationBars(); }
// The counts come from a worker, so the bars may still show the old numbers when this returns.
// calendarBarCountersPending() tells whether the reading is still under way, and the filter bar's
// calendarBarCountersRead() reports its arrival.
void AIActionMapWidget::reloadCalendarBarCounters() { _bars->filterBar()->reloadCalendarBarCounters(); }
bool AIActionMapWidget::calendarBarCountersPending() const { return _bars->filterBar()->countingCalendarBars(); }
void AIActionMapWidget::reloadDurationBarCounters() { _bars->filterBar()->reloadDurationBarCounters(); }

void AIActionMapWidget::pickerbarSelectionChanged(QString action, int index)
{
    // The position alone is handed on. The filter bar takes it as a date or a duration position by
    // the list on screen, so the action has no part in the choice.
    Q_UNUSED(action)
    _bars->filterBar()->barSelectionChanged(index);
}

// The day arrives as text that begins with "yyyy-MM-dd"; whatever follows the ten characters of
// the date may stay on it.
void AIActionMapWidget::pickerbarCalendarSelectionChanged(QString dts)
{
    _bars->filterBar()->calendarSelectionChanged(dts);
}

void AIActionMapWidget::setPickerBarSelectionByDate(QDateTime start, QDateTime end)
{
    _bars->filterBar()->setSelectionByDate(start, end);
}

void AIActionMapWidget::setPickerBarSelectionByDuration(int min, int max)
{
    _bars->filterBar()->setSelectionByDuration(min, max);
}

void AIActionMapWidget::setPickerbarSelection(int index) { _bars->filterBar()->setSelection(index); }
void AIActionMapWidget::setPickerbarExpanded(bool expanded) { _bars->filterBar()->setExpanded(expanded); }
// This is the position the bar shows, which its QML writes back. datePickerBarSelection() below
// gives the chosen date position, kept in a field of its own, so the two can differ. Both are -1
// when nothing is chosen.
int AIActionMapWidget::pickerbarSelection() const { return _bars->filterBar()->filterBarSelection(); }
int AIActionMapWidget::datePickerBarSelection() const { return _bars->filterBar()->datePosition(); }
// Tests the length of the stored text, not the date in it: "2024-03-05" has ten characters and
// counts as picked, an empty text does not.
bool AIActionMapWidget::hasPickedCalendarDate() const { return _bars->filterBar()->hasPickedDate(); }
void AIActionMapWidget::showFilterBarForList(const QString &search) { _bars->filterBar()->showForList(search); }

QDateTime AIActionMapWidget::getStartDateTimeForDayPickerSelection() const
{
    return _bars->filterBar()->startOfDateSelection();
}

QDateTime AIActionMapWidget::getEndDateTimeForDayPickerSelection() const
{
    return _bars->filterBar()->endOfDateSelection();
}

// Gives the last day of the chosen span at 09:00. With nothing chosen the result is an invalid
// QDateTime, so callers must test isValid() before they store it.
QDateTime AIActionMapWidget::getDateTimeForDayPickerSelection() const
{
    return _bars->filterBar()->dateForNewTask();
}

int AIActionMapWidget::getStartDurationForDurationPickerSelection() const
{
    return _bars->filterBar()->startOfDurationSelection();
}

int AIActionMapWidget::getEndDurationForDurationPickerSelection() const
{
    return _bars->filterBar()->endOfDurationSelection();
}

// With no duration chosen the text is "0", not an empty string, so a test for emptiness does not
// find the unchosen case.
QString AIActionMapWidget::getDurationForDurationPickerSelection() const
{
    return _bars->filterBar()->durationForNewTask();
}

QString AIActionMapWidget::hrtextForDayPickerSelection() const
{
    return _bars->filterBar()->hrtextForDaySelection();
}

QString AIActionMapWidget::hrtextForDurationPickerSelection() const
{
    return _bars->filterBar()->hrtextForDurationSelection();
}

// --- Drops on the bar's buttons -----------------------------------------------------------

void AIActionMapWidget::dropItemOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                          QString itemUID, QString projectUID, bool forceReload)
{
    _bars->sideBarDrops()->dropItemOnSidebar(start, end, duration, durationEnd, itemUID, projectUID, forceReload);
}

void AIActionMapWidget::dropItemListOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                              QStringList itemUIDs, bool forceReload)
{
    // No occurrences are passed, so the drop handler's default for them applies. Single
    // occurrences of tasks come in through dropOccurrencesOnSidebar(), which ends in the same
    // method.
    _bars->sideBarDrops()->dropItemListOnSidebar(start, end, duration, durationEnd, itemUIDs, forceReload);
}

void AIActionMapWidget::dropOccurrencesOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                                 QStringList itemUIDs, QStringList occurrences)
{
    // The reload is fixed to true here, as this signature leaves the caller no say in it. The
    // occurrences follow it as the last argument.
    _bars->sideBarDrops()->dropItemListOnSidebar(start, end, duration, durationEnd, itemUIDs, true, occurrences);
}

void AIActionMapWidget::dropURLOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                                         QString urlname, QString comment)
{
    _bars->sideBarDrops()->dropURLOnSidebar(start, end, duration, durationEnd, url, urlname, comment);
}

void AIActionMapWidget::dropPromisedFileOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                                  QString urlcount, QString contenttype, QString encodedurls)
{
    // The count and the encoded URLs go on as the text QML gave; nothing is converted or decoded
    // on the way.
    _bars->sideBarDrops()->dropPromisedFileOnSidebar(start, end, duration, durationEnd, urlcount, contenttype,
                                                 encodedurls);
}

void AIActionMapWidget::dropXACALOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                                           QString urlname, QString comment)
{
    _bars->sideBarDrops()->dropXACALOnSidebar(start, end, duration, durationEnd, url, urlname, comment);
}

/*
 * Keeps the date and duration bars above the lists, their counters and the user's choice. Two
 * CalendarBarList objects hold the bars; _datePosition, _durationPosition and _pickedDate hold
 * what is chosen, while _shownSelection is the position the bar reports as chosen. A choice is
 * stored first and then the work area is asked to reload, so that the start and end getters
 * already give the new span. showForList picks the bar that fits the list on screen, refreshes its
 * counters and asks QML to show, expand or hide it.
 */
#include "controllers/bars/FilterBarController.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "models/ActionModel.h"
#include "models/XADateButtonCounts.h"
#include "ui/CalendarBarList.h"

namespace {
// The two lists filtered by date. ByDuration is not among them and is tested on its own.
bool isDateList(const QString &uid)
{
    return uid == SpecialList::NextSteps || uid == SpecialList::Someday;
}

// Publishes a new bar list first, then frees the one it replaces.
void replaceBarList(QPointer<CalendarBarList> &member, int type, QQmlApplicationEngine *engine,
                    const QString &property)
{
    // The context property must point to the new list before the old one goes, or QML would hold a
    // deleted object. deleteLater leaves the old one alive until control is back in the event
    // loop.
    CalendarBarList *old = member;
    member = new CalendarBarList(type, XAClock::now());
    if (engine)
        engine->rootContext()->setContextProperty(property, QVariant::fromValue<QObject *>(member.data()));
    if (old)
        old->deleteLater();
}

CalendarBarObject *barAt(CalendarBarList *list, int position)
{
    // Position -1 means that no bar is chosen. It ends here as null, which the getters turn into
    // an invalid date or 0.
    if (!list || position < 0 || position >= list->bars().size())
        return nullptr;
    return list->bars().at(position);
}
} // namespace

FilterBarController::FilterBarController(AIActionMapWidget *workArea, QObject *parent)
    : QObject(parent)
    , _area(workArea)
{
}

CalendarBarList *FilterBarController::calendarBars() const
{
    return _calendarBars;
}

CalendarBarList *FilterBarController::durationBars() const
{
    return _durationBars;
}

// --- Bar lists ----------------------------------------------------------------------------

void FilterBarController::initBarLists()
{
    // Without an engine the lists are made but not published; reloadCalendarBar and
    // reloadDurationBar set the context properties.
    replaceBarList(_calendarBars, 0, nullptr, QString());
    replaceBarList(_durationBars, 1, nullptr, QString());
}

void FilterBarController::reloadCalendarBar()
{
    replaceBarList(_calendarBars, 0, _area->engine(), QStringLiteral("sideBarFilterCalendarButtonModel"));
}

void FilterBarController::reloadDurationBar()
{
    replaceBarList(_durationBars, 1, _area->engine(), QStringLiteral("sideBarFilterDurationButtonModel"));
}

void FilterBarController::reloadCalendarBarCounters()
{
    ActionModel *model = _area->model();
    if (!calendarBars() || !model)
        return;
    // One span for each bar and in the same order, bars without a valid span included, because the
    // counts are matched to the bars by index later.
    QList<XADateButtonCounts::Span> spans;
    for (CalendarBarObject *bar : calendarBars()->bars())
        spans << qMakePair(bar->start(), bar->end());
    // The list a button opens: the one on screen with the button's span
    // (the next steps when another list is on screen).
    ListQuery query = model->listQuery();
    // Only the authentication level and the review scope are carried over from the other list;
    // every other part of the query is left at its default.
    if (!isDateList(query.uid)) {
        ListQuery nextSteps;
        nextSteps.uid = SpecialList::NextSteps;
        nextSteps.authenticationLevel = query.authenticationLevel;
        nextSteps.reviewScope = query.reviewScope;
        query = nextSteps;
    }
    // Made at the first reading and then kept, so the signal is connected once and an answer is
    // not handled several times.
    if (!_dateCounts) {
        _dateCounts = new XADateButtonCounts(this);
        connect(_dateCounts, &XADateButtonCounts::countsRead, this,
                [this](quint64, const QList<XADateButtonCounts::Counts> &counts) {
                    // Bars made anew meanwhile have other spans: their own
                    // reading follows.
                    CalendarBarList *list = calendarBars();
                    if (!list || list != _countedBars)
                        return;
                    const QList<CalendarBarObject *> bars = list->bars();
                    // Stops at the shorter of the two lists, so bars without a count keep their
                    // old numbers.
                    for (int i = 0; i < bars.size() && i < counts.size(); ++i) {
                        CalendarBarObject *bar = bars.at(i);
                        // Bars without a span keep their counters.
                        if (!bar->start().isValid() || !bar->end().isValid())
                            continue;
                        bar->setCounter(counts.at(i).rows);
                        bar->setLeftCounter(counts.at(i).starting);
                        bar->setRightCounter(counts.at(i).due);
                    }
                    emit calendarBarCountersRead();
                });
    }
    // Noted before the reading starts, so that the handler above can tell whether its answer still
    // belongs to the bars on screen.
    _countedBars = calendarBars();
    _dateCounts->read(model->database(), model->countSettings(), query, spans);
}

bool FilterBarController::countingCalendarBars() const
{
    // False as well before the first reading, when there is no reader yet.
    return _dateCounts && _dateCounts->busy();
}

void FilterBarController::reloadDurationBarCounters()
{
    ActionModel *model = _area->model();
    if (!durationBars() || !model)
        return;
    for (CalendarBarObject *bar : durationBars()->bars()) {
        // A bar with a duration below 1 gets 0 without asking the model. The side counters are set
        // to 0 too, as durations have no starting or due tasks to count.
        bar->setCounter(bar->duration() < 1 ? 0 : model->getItemCountForDuration(bar->duration(), bar->durationEnd()));
        bar->setLeftCounter(0);
        bar->setRightCounter(0);
    }
}

// --- Choice -------------------------------------------------------------------------------

void FilterBarController::barSelectionChanged(int index)
{
    // Choosing a bar drops a day picked in the calendar, which would otherwise still win in
    // startOfDateSelection and endOfDateSelection.
    _pickedDate.clear();
    const QString uid = _area->currentModelUID();
    if (uid == SpecialList::ByDuration) {
        // The position is stored before the signal, because a slot connected directly runs inside
        // the emit and may read the selection at once.
        _durationPosition = index;
        emit _area->reloadByDurationBarSelection();
        return;
    }
    if (isDateList(uid)) {
        _datePosition = index;
        emit _area->reloadByDateBarSelection();
    }
}

void FilterBarController::calendarSelectionChanged(const QString &dts)
{
    // Leaves _datePosition as it was, so the earlier bar counts again once the picked day is
    // cleared.
    _pickedDate = dts;
    emit _area->reloadByDateBarSelection();
}

void FilterBarController::setSelection(int index)
{
    // Both positions are set whichever list is on screen, so a position found among the date bars
    // also becomes the duration position. No reload is asked for here, only the bar's display.
    _datePosition = index;
    _durationPosition = index;
    emit filterBarSelectionRequested(index);
}

void FilterBarController::setSelectionByDate(const QDateTime &start, const QDateTime &end)
{
    int position = -1;
    if (CalendarBarList *list = calendarBars()) {
        const QList<CalendarBarObject *> bars = list->bars();
        // The test on position ends the loop at the first bar whose start and end both match.
        for (int i = 0; i < bars.size() && position < 0; ++i)
            if (bars.at(i)->start() == start && bars.at(i)->end() == end)
                position = i;
    }
    // Without a match this passes -1, and no bar is chosen.
    setSelection(position);
}

void FilterBarController::setSelectionByDuration(int min, int max)
{
    int position = -1;
    if (CalendarBarList *list = durationBars()) {
        const QList<CalendarBarObject *> bars = list->bars();
        // Both ends must match, as bars may share a lower bound.
        for (int i = 0; i < bars.size() && position < 0; ++i)
            if (bars.at(i)->duration() == min && bars.at(i)->durationEnd() == max)
                position = i;
    }
    setSelection(position);
}

void FilterBarController::setExpanded(bool expanded)
{
    emit filterBarExpansionRequested(expanded, _pickedDate);
}

// --- What the choice gives --------------------------------------------------------------------

QDateTime FilterBarController::startOfDateSelection() const
{
    // On a date list a picked day wins over the bar. Only the first ten characters are read, so a
    // time in the text plays no part.
    if (isDateList(_area->currentProjectUID()) && hasPickedDate())
        return XADayWindow::dayStart(QDate::fromString(_pickedDate.left(10), QStringLiteral("yyyy-MM-dd")));
    const CalendarBarObject *bar = barAt(calendarBars(), _datePosition);
    return bar ? bar->start() : QDateTime();
}

QDateTime FilterBarController::endOfDateSelection() const
{
    if (isDateList(_area->currentProjectUID()) && hasPickedDate())
        return XADayWindow::dayEnd(QDate::fromString(_pickedDate.left(10), QStringLiteral("yyyy-MM-dd")));
    const CalendarBarObject *bar = barAt(calendarBars(), _datePosition);
    return bar ? bar->end() : QDateTime();
}

QDateTime FilterBarController::dateForNewTask() const
{
    const QDateTime end = endOfDateSelection();
    // Without a chosen span the new task gets no date.
    if (!end.isValid())
        return QDateTime();
    // Only the day on which the span ends is used, with the same 09:00 that the date pickers
    // store.
    return QDateTime(end.date(), QTime(9, 0));
}

int FilterBarController::startOfDurationSelection() const
{
    const CalendarBarObject *bar = barAt(durationBars(), _durationPosition);
    return bar ? bar->duration() : 0;
}

int FilterBarController::endOfDurationSelection() const
{
    const CalendarBarObject *bar = barAt(durationBars(), _durationPosition);
    return bar ? bar->durationEnd() : 0;
}

// Both follow the position the bar shows as chosen.
QString FilterBarController::durationForNewTask() const
{
    // Without a bar at that position the text is "0", not empty.
    const CalendarBarObject *bar = barAt(durationBars(), _shownSelection);
    return QString::number(bar ? bar->durationEnd() : 0);
}

QString FilterBarController::hrtextForDaySelection() const
{
    ActionModel *model = _area->model();
    if (!model)
        return QString();
    const QDateTime from = model->filterFromDate();
    const QDateTime till = model->filterTillDate();
    // Both ends are needed; with one missing there is no text at all.
    if (!from.isValid() || !till.isValid())
        return QString();
    // A span within one day is shown as a single date, without a dash.
    if (from.date() == till.date())
        return from.date().toString();
    // The overdue window starts on 1 January 1901, which stands for "no
    // start": the span is shown open ("… - <end>"), not from a day in 1901.
    const QString start = from.date() <= QDate(1901, 1, 1) ? QStringLiteral("\u2026") : from.date().toString();
    return start + QStringLiteral(" - ") + till.date().toString();
}

QString FilterBarController::hrtextForDurationSelection() const
{
    const CalendarBarObject *bar = barAt(durationBars(), _shownSelection);
    return QString::number(bar ? bar->durationEnd() : 0) + AIActionMapWidget::tr(" Mins");
}

// --- The bar on screen ------------------------------------------------------------------------

void FilterBarController::showForList(const QString &search)
{
    const QString uid = _area->currentModelUID();
    // A search hides the bar even on lists that otherwise have one, since both branches need an
    // empty search text.
    if (search.isEmpty() && uid == SpecialList::ByDuration) {
        setButtonType(1);
        reloadDurationBarCounters();
        emit filterBarShowRequested(_durationPosition, false);
    } else if (search.isEmpty() && isDateList(uid)) {
        setButtonType(0);
        reloadCalendarBarCounters();
        // A picked day opens the calendar again instead of a bar. Otherwise Someday starts from
        // its first bar whenever it is shown, while the next steps keep the last position.
        if (hasPickedDate()) {
            emit filterBarExpansionRequested(true, _pickedDate);
        } else {
            if (uid == SpecialList::Someday)
                _datePosition = 0;
            emit filterBarShowRequested(_datePosition, true);
        }
    } else {
        emit filterBarHideRequested();
    }
}

void FilterBarController::setFilterBarShownSelection(int index)
{
    // An unchanged index sends no signal, so bindings to it are not evaluated again for nothing.
    if (_shownSelection == index)
        return;
    _shownSelection = index;
    emit filterBarSelectionChanged();
}

void FilterBarController::setButtonType(int type)
{
    if (_buttonType == type)
        return;
    _buttonType = type;
    emit filterBarButtonTypeChanged();
}

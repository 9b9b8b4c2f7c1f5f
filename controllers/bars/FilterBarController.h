// The date and duration filter bar of the next-steps, someday and duration
// lists: the bar lists' counters, the chosen date and duration positions,
// the day picked in the bar's month calendar, the span or duration a new
// or dropped task takes from the choice, and the bar's requests to its QML
// (shown, hidden, expanded, a position chosen). QML binds to it as the
// property "filterBar" of the bars' controller ("Bars.filterBar"). The two
// bar lists are the work area's (the scene publishes them to QML).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class AIActionMapWidget;
class CalendarBarList;
class XADateButtonCounts;

class FilterBarController : public QObject
{
    Q_OBJECT
    // The bar's buttons (0 date bars, 1 duration bars)
    Q_PROPERTY(int filterBarButtonType READ filterBarButtonType NOTIFY filterBarButtonTypeChanged)
    // The position the bar shows as chosen (-1 none), set by its QML
    Q_PROPERTY(int filterBarSelection READ filterBarSelection WRITE setFilterBarShownSelection NOTIFY
                   filterBarSelectionChanged)

public:
    FilterBarController(AIActionMapWidget *workArea, QObject *parent);

    // --- Bar lists ------------------------------------------------------------------------
    // Makes both lists anew (unpublished), or one of them published under
    // its context property; the list it replaces is freed after.
    void initBarLists();
    void reloadCalendarBar();
    void reloadDurationBar();
    // Counts the tasks of each bar's span or duration in the list on screen.
    // The date buttons' counts are read on a worker and written to the bars
    // when they arrive (countersRead() then); each button counts the rows
    // of the list it opens (the list on screen with the button's span), and
    // the tasks starting and due in its span.
    void reloadCalendarBarCounters();
    // Whether a reading of the date buttons' counts is under way.
    bool countingCalendarBars() const;
    void reloadDurationBarCounters();

    // --- Choice -------------------------------------------------------------------------------
    // A bar pressed: the date or duration position of the list on screen.
    void barSelectionChanged(int index);
    // A day picked in the month calendar ("yyyy-MM-dd...").
    void calendarSelectionChanged(const QString &dts);
    // Chooses a position on both bars and shows it.
    void setSelection(int index);
    void setSelectionByDate(const QDateTime &start, const QDateTime &end);
    void setSelectionByDuration(int min, int max);
    void setExpanded(bool expanded);
    int datePosition() const { return _datePosition; }
    int durationPosition() const { return _durationPosition; }
    QString pickedDate() const { return _pickedDate; }
    bool hasPickedDate() const { return _pickedDate.length() >= 10; }

    // --- What the choice gives ------------------------------------------------------------------
    QDateTime startOfDateSelection() const;
    QDateTime endOfDateSelection() const;
    // The review date a new task of the day list takes: the last day of the
    // chosen span at 09:00; invalid when nothing is chosen.
    QDateTime dateForNewTask() const;
    int startOfDurationSelection() const;
    int endOfDurationSelection() const;
    // The duration a new task of the duration list takes ("0" when none is chosen).
    QString durationForNewTask() const;
    QString hrtextForDaySelection() const;
    QString hrtextForDurationSelection() const;

    // --- The bar on screen --------------------------------------------------------------------
    // Shows the bar of the list on screen with its choice, or hides it (a
    // search, or a list without a bar).
    void showForList(const QString &search);
    int filterBarSelection() const { return _shownSelection; }
    int filterBarButtonType() const { return _buttonType; }
    void setFilterBarShownSelection(int index);
    // The day and duration buttons' lists (null before initBarLists).
    CalendarBarList *calendarBars() const;
    CalendarBarList *durationBars() const;

signals:
    // The date buttons' counters were written (a reading has arrived).
    void calendarBarCountersRead();
    void filterBarSelectionChanged();
    void filterBarButtonTypeChanged();
    // Requests the bar's QML carries out at once
    void filterBarSelectionRequested(int index);
    void filterBarExpansionRequested(bool expanded, const QString &pickedDate);
    void filterBarShowRequested(int preselection, bool expandable);
    void filterBarHideRequested();

private:
    void setButtonType(int type);

    AIActionMapWidget *_area;
    QPointer<CalendarBarList> _calendarBars;
    QPointer<CalendarBarList> _durationBars;
    // The date buttons' counts on their worker, and the bar list the
    // reading under way is for.
    XADateButtonCounts *_dateCounts = nullptr;
    QPointer<CalendarBarList> _countedBars;
    int _datePosition = -1;
    int _durationPosition = -1;
    QString _pickedDate;
    int _shownSelection = -1;
    int _buttonType = 0;
};

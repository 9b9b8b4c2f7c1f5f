// The work area's picker members under their own names, for the QML and
// the callers that use them: each hands its work to the pickers'
// controllers of the bars (the work area does not include them; this file
// is their side of the hook).
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/bars/ContextMenuController.h"
#include "controllers/bars/DatePickersController.h"
#include "controllers/bars/PickersController.h"

#include <QMenu>
#include <QTimer>

#include "core/XADebug.h"

// Creates the controller on the first call and returns that same object on later ones. Since the
// method is const, the cached pointer has to be a mutable member and the cast is needed to hand
// over a writable widget. The pointer is stored only after the constructor returns, so a
// constructor that called back into datePickers() would find it still null and start a second one.
DatePickersController *AIActionMapWidget::datePickers() const
{
    if (!_datePickers)
        _datePickers = new DatePickersController(const_cast<AIActionMapWidget *>(this));
    return _datePickers;
}

// Gives the controller out as a plain QObject. The conversion needs the full class definition,
// which this source file includes; a place that only has a forward declaration could not do it.
// Calling this also creates the controller if it does not exist yet.
QObject *AIActionMapWidget::datePickersObject() const
{
    return datePickers();
}

// Same create-on-first-use pattern as datePickers(), with its own cached pointer. The test and the
// assignment are not locked, so the calls belong on one thread, the one the widget lives on.
ContextMenuController *AIActionMapWidget::contextMenus() const
{
    if (!_contextMenus)
        _contextMenus = new ContextMenuController(const_cast<AIActionMapWidget *>(this));
    return _contextMenus;
}

// Going through this accessor rather than reading _pickers directly matters: the pointer stays
// null until the first call here. The controller holds state such as the sort order, so all
// forwarders must reach the one cached instance and not build their own.
PickersController *AIActionMapWidget::pickers() const
{
    if (!_pickers)
        _pickers = new PickersController(const_cast<AIActionMapWidget *>(this));
    return _pickers;
}

// The counterpart of datePickersObject() for PickersController, whose signals and template
// properties can then be reached through the QObject's meta-object without the concrete type.
QObject *AIActionMapWidget::pickersObject() const
{
    return pickers();
}

// --- Day, time and duration pickers ----------------------------------------------------

QStringList AIActionMapWidget::dayPickerModel() const { return datePickers()->dayNames(); }
int AIActionMapWidget::dayPickerIndexForLocalDate(QString text) const
{
    return datePickers()->dayIndexForLocalDate(text);
}
// The weekday and month names come from static functions, so asking for them neither creates the
// date controller nor depends on its state.
QString AIActionMapWidget::weekdayHRForCode(int code) const { return DatePickersController::weekdayName(code); }
QString AIActionMapWidget::monthHRForCode(int code) const { return DatePickersController::monthName(code); }
QStringList AIActionMapWidget::dayPickerModel_Days(int year, int month) const
{
    return datePickers()->daysOfMonth(year, month);
}
QStringList AIActionMapWidget::dayPickerModel_Months() const { return DatePickersController::months(); }
QStringList AIActionMapWidget::dayPickerModel_Years(int yearmin, int yearmax) const
{
    return datePickers()->years(yearmin, yearmax);
}
// From here to the duration lists the calls are static as well; only the day, month-length and
// year lists go through the controller instance.
bool AIActionMapWidget::dayPickerModel_HasAMPM() const { return DatePickersController::hasAMPM(); }
QStringList AIActionMapWidget::dayPickerModel_Hours() const { return DatePickersController::hours(); }
QStringList AIActionMapWidget::dayPickerModel_Minutes() const { return DatePickersController::minutes(); }
QStringList AIActionMapWidget::dayPickerModel_AMPM() const { return DatePickersController::ampm(); }
QStringList AIActionMapWidget::durationPickerModel_Days() const { return DatePickersController::durationDays(); }
QStringList AIActionMapWidget::durationPickerModel_Hours() const { return DatePickersController::durationHours(); }
QStringList AIActionMapWidget::durationPickerModel_Minutes() const { return DatePickersController::durationMinutes(); }

void AIActionMapWidget::reviewDatePickerGoToToday()
{
    xaDebug() << "AIActionMapWidget::reviewDatePickerGoToToday";
}

// Clearing has its own call instead of a special date value passed to reviewDatePickerSetDate, so
// callers need no sentinel for "no date".
void AIActionMapWidget::reviewDatePickerClearDate() { datePickers()->clearReviewDate(); }
void AIActionMapWidget::reviewDatePickerSetDate(int year, int month, int day, int hour, int minutes)
{
    datePickers()->setReviewDate(year, month, day, hour, minutes);
}
// Takes positions in the tumbler's columns, not calendar values: an hourIndex of 3 is passed on as
// row 3, and turning rows into a date is left to the controller. Callers holding a real year,
// month and day use reviewDatePickerSetDate instead.
void AIActionMapWidget::reviewDatePickerTumblerSetDate(int dateIndex, int hourIndex, int minuteIndex)
{
    datePickers()->setReviewDateFromTumbler(dateIndex, hourIndex, minuteIndex);
}
// fieldIndex is a string that picks which date is meant and is passed on unchanged, so clearing
// must use the same string as setting. The calendarPicker calls without "Project" in their name
// change a task's dates, the others a project's.
void AIActionMapWidget::calendarPickerClearDate(QString fieldIndex) { datePickers()->clearTaskDate(fieldIndex); }
void AIActionMapWidget::calendarPickerSetDate(QString fieldIndex, int dateYear, int dateMonth, int dateDay)
{
    datePickers()->setTaskDate(fieldIndex, dateYear, dateMonth, dateDay);
}
// This overload takes the date as one text value and does no parsing here. The number of arguments
// tells it apart from the next one: two select this version, four the version with separate year,
// month and day.
void AIActionMapWidget::calendarPickerProjectSetDate(QString fieldIndex, QString sqldts)
{
    datePickers()->setProjectDate(fieldIndex, sqldts);
}
void AIActionMapWidget::calendarPickerProjectSetDate(QString fieldIndex, int dateYear, int dateMonth, int dateDay)
{
    datePickers()->setProjectDate(fieldIndex, dateYear, dateMonth, dateDay);
}
void AIActionMapWidget::calendarPickerProjectClearDate(QString fieldIndex)
{
    datePickers()->clearProjectDate(fieldIndex);
}

// --- Preferences and backstage ---------------------------------------------------------

void AIActionMapWidget::showPreferences(QString section) { pickers()->showPreferences(section); }
// Unlike showPreferences, this emits the widget's own signal directly, so hiding does not go
// through the pickers' controller or cause it to be created. The effect depends on what is
// connected to the signal.
void AIActionMapWidget::hidePreferences() { emit requestHidePreferences(); }
void AIActionMapWidget::showBackstage(QString preselect) { pickers()->showBackstage(preselect); }
void AIActionMapWidget::showBackstageSettingsPanel(QString preselect)
{
    pickers()->showBackstageSettingsPanel(preselect);
}
void AIActionMapWidget::hideBackstage() { pickers()->hideBackstage(); }
void AIActionMapWidget::reloadBackstageSettingsForCalendar() { pickers()->reloadBackstageSettingsForCalendar(); }

// --- Label pickers -----------------------------------------------------------------------

QStringList AIActionMapWidget::tabBarMenuPickerList() const { return PickersController::tabBarMenuList(); }
// The label lists are static in the controller and can be read before it exists; the matching
// selection and change calls need the instance. The index a change call receives is a row of the
// list returned here, so reordering a list also changes what the stored or handled numbers mean.
QStringList AIActionMapWidget::taskStylePickerList() const { return PickersController::taskStyleList(); }
void AIActionMapWidget::taskStylePickerSelectionChanged(int index) { pickers()->taskStyleChosen(index); }
QStringList AIActionMapWidget::sortTasksPickerList() const { return PickersController::sortTasksList(); }
int AIActionMapWidget::sortTasksPickerSelection() const { return pickers()->sortTasksSelection(); }
void AIActionMapWidget::sortTasksPickerSelectionChanged(int index) { pickers()->sortTasksChosen(index); }
QStringList AIActionMapWidget::taskFilterPickerList() const { return PickersController::taskFilterList(); }
int AIActionMapWidget::taskFilterPickerSelection() const { return pickers()->taskFilterSelection(); }
void AIActionMapWidget::taskFilterPickerSelectionChanged(int index) { pickers()->taskFilterChosen(index); }
QStringList AIActionMapWidget::automatePickerList() const { return PickersController::automateList(); }
void AIActionMapWidget::automatePickerSelectionChanged(int index) { pickers()->automateChosen(index); }
// The pointer is never followed and does not spare a picker from closing. Only whether it is null
// counts, and that becomes the controller's endEdit flag: closeAllPickers(nullptr, false) arrives
// as (false, false), while any non-null pointer with true arrives as (true, true).
void AIActionMapWidget::closeAllPickers(void *except, bool includeContextMenu)
{
    pickers()->closeAllPickers(except != nullptr, includeContextMenu);
}
void AIActionMapWidget::setItemSorting(int order) { pickers()->setItemSorting(order); }
// Reads the same value as sortTasksPickerSelection(), so the list's sort order and the row marked
// in the sort picker cannot differ. A change that gives the picker rows another numbering than the
// sort orders has to split these two.
int AIActionMapWidget::itemSorting() const { return pickers()->sortTasksSelection(); }
QStringList AIActionMapWidget::manageCloudPickerList() const { return PickersController::manageCloudList(); }
void AIActionMapWidget::manageCloudPickerSelectionChanged(int index) { pickers()->manageCloudChosen(index); }
QStringList AIActionMapWidget::sortProjectsPickerList() const { return PickersController::sortProjectsList(); }
int AIActionMapWidget::sortProjectsPickerSelection() const { return pickers()->sortProjectsSelection(); }
void AIActionMapWidget::sortProjectsPickerSelectionChanged(int index) { pickers()->sortProjectsChosen(index); }
QStringList AIActionMapWidget::sortContextsPickerList() const { return PickersController::sortContextsList(); }
int AIActionMapWidget::sortContextsPickerSelection() const { return pickers()->sortContextsSelection(); }
void AIActionMapWidget::sortContextsPickerSelectionChanged(int index) { pickers()->sortContextsChosen(index); }
// The one label list that is not static: it is read from the controller instance and so can differ
// between calls. An index given to scopePickerSelectionChanged should therefore come from a list
// fetched recently.
QStringList AIActionMapWidget::scopePickerList() const { return pickers()->scopeList(); }
void AIActionMapWidget::scopePickerSelectionChanged(int index) { pickers()->scopeChosen(index); }

// --- Option pickers ----------------------------------------------------------------------

QList<QObject *> AIActionMapWidget::projectAutomateActionList() { return pickers()->projectAutomateList(); }
QList<QObject *> AIActionMapWidget::contextAutomateActionList() { return pickers()->contextAutomateList(); }
// The option pickers report a choice by its action string instead of a row number, so entries can
// be added or reordered without changing what a choice means.
void AIActionMapWidget::projectAutomateActionListSelectionChanged(QString action)
{
    pickers()->projectAutomateChosen(action);
}
void AIActionMapWidget::contextAutomateActionListSelectionChanged(QString action)
{
    pickers()->contextAutomateChosen(action);
}
QList<QObject *> AIActionMapWidget::importPickerList() { return pickers()->importList(); }
void AIActionMapWidget::importPickerSelectionChanged(QString action) { pickers()->importChosen(action); }
QList<QObject *> AIActionMapWidget::sharePickerList() { return pickers()->shareList(); }
void AIActionMapWidget::sharePickerSelectionChanged(QString action) { pickers()->shareChosen(action); }
QList<QObject *> AIActionMapWidget::taskAutomateActionList() { return pickers()->taskAutomateList(); }
// The parameter is left unnamed because the controller's list takes no panel; the argument stays
// in the signature for the callers. The swim lane version below does pass its uid on.
QList<QObject *> AIActionMapWidget::dashboardShowOptionsForPanelPickerList(QString)
{
    return pickers()->dashboardPanelOptionsList();
}
QList<QObject *> AIActionMapWidget::kanbanShowOptionsForSwimLanePickerList(QString uid)
{
    return pickers()->kanbanLaneOptionsList(uid);
}

// Only the action reaches the controller. The uid is written to the log and goes no further, so
// passing a different uid does not direct the action to another task.
void AIActionMapWidget::taskAutomateActionListSelectionChanged(QString action, QString uid)
{
    xaDebug() << "AIActionMapWidget::taskAutomateActionListSelectionChanged" << action << uid;
    pickers()->taskAutomateChosen(action);
}

// --- Cloud account -----------------------------------------------------------------------

void AIActionMapWidget::manageCloudOpenInWebPage(QString email) { pickers()->manageCloudOpenInWebPage(email); }
// The overload without an address follows the same path with a null QString, which leaves the case
// of no given address to the controller in one place.
void AIActionMapWidget::manageCloudOpenInWebPage() { pickers()->manageCloudOpenInWebPage(QString()); }
void AIActionMapWidget::manageCloudResetSync() { pickers()->manageCloudResetSync(); }

// --- Task panel picker models ------------------------------------------------------------

void AIActionMapWidget::resetContextModelForSelector(QString selector, QString contextType, QString filter,
                                                     bool displayForTask, bool displayForParentSelection)
{
    pickers()->resetContextModel(selector, contextType, filter, displayForTask, displayForParentSelection);
}

void AIActionMapWidget::resetProjectModelForSelector(QString selector, QString filter, bool includeInbox,
                                                     bool includeTopLevel)
{
    pickers()->resetProjectModel(selector, filter, includeInbox, includeTopLevel);
}

// Shares resetContextModel with resetContextModelForSelector, so filtering rebuilds the model the
// same way as opening does. The typed text becomes the filter, and displayForParentSelection is
// fixed to false; a picker that needs it true has to call resetContextModelForSelector.
void AIActionMapWidget::filterDisplayContentBy(QString selector, QString contextType, QString text,
                                               bool displayForTask)
{
    pickers()->resetContextModel(selector, contextType, text, displayForTask, false);
}

// For callers that already hold the item. Those that only know its selector use
// resetSubtasksModelForSelector, which looks the item up and ends in the same controller call.
void AIActionMapWidget::loadSubtasksModelOnQuickItem(QQuickItem *item, QString itemUID, QString projectUID,
                                                     QString text, bool includeCompleted)
{
    pickers()->loadSubtasksModel(item, itemUID, projectUID, text, includeCompleted);
}

void AIActionMapWidget::resetSubtasksModelForSelector(QString selector, QString itemUID, QString projectUID,
                                                      QString text, bool includeCompleted)
{
    xaDebug() << "AIActionMapWidget::resetSubtasksModelForSelector" << selector << itemUID << text
              << includeCompleted;
    // The selector is looked up again on every call instead of keeping the item, because the
    // popups are made on first opening and an item may not have existed earlier.
    pickers()->loadSubtasksModel(findItem(selector), itemUID, projectUID, text, includeCompleted);
}

// Filtering is a full reset with the new text, so every change of the filter repeats the item
// lookup and the loading of the model.
void AIActionMapWidget::filterSubtasksDisplayContentBy(QString selector, QString itemUID, QString projectUID,
                                                       QString text, bool includeCompleted)
{
    resetSubtasksModelForSelector(selector, itemUID, projectUID, text, includeCompleted);
}

// --- Templates ---------------------------------------------------------------------------

void AIActionMapWidget::addProjectFromTemplate()
{
    xaDebug() << "AIActionMapWidget::addProjectFromTemplate";
    // Returns at once and shows the picker about 50 ms later from the event loop, so code after a
    // call to addProjectFromTemplate must not expect it to be open. Passing this as the context
    // object makes Qt drop the call if the widget is destroyed first. Each call starts its own
    // timer.
    QTimer::singleShot(50, this, &AIActionMapWidget::_addProjectFromTemplateOnMobile);
}

void AIActionMapWidget::_addProjectFromTemplateOnMobile() { pickers()->showTemplatePicker(); }
void AIActionMapWidget::hideProjectFromTemplatePicker() { pickers()->hideTemplatePicker(); }

void AIActionMapWidget::importProjectFromIncludedTemplateRequested(QString templateName)
{
    xaDebug() << "AIActionMapWidget::importProjectFromIncludedTemplateRequested" << templateName;
    // The flag tells the controller how to read the first argument: true here for the name of an
    // included template, false below for a file name. Both imports otherwise take the same route.
    pickers()->startTemplateImport(templateName, true);
}

void AIActionMapWidget::importProjectFromTemplateFileRequested(QString fileName)
{
    xaDebug() << "AIActionMapWidget::importProjectFromTemplateFileRequested" << fileName;
    pickers()->startTemplateImport(fileName, false);
}

void AIActionMapWidget::revealTemplateFolder() { pickers()->revealTemplateFolder(); }

// --- Context menus -----------------------------------------------------------------------

QMenu *AIActionMapWidget::createContextMenuForIndex(const QModelIndex &index)
{
    return contextMenus()->taskMenuFor(index);
}
QMenu *AIActionMapWidget::createLibraryContextMenuForUID(QString uid) { return contextMenus()->libraryMenuFor(uid); }
void AIActionMapWidget::prepareLibraryContextMenuProxyForSelection() { contextMenus()->prepareLibraryMenu(); }

// A QModelIndex is only valid until its model changes, so the target must be taken from the
// model's current state right before the call and not kept across a reload.
void AIActionMapWidget::showContextMenu(int x, int y, int nodeX, int nodeY, QModelIndex contextMenuTarget)
{
    contextMenus()->showTaskMenu(x, y, nodeX, nodeY, contextMenuTarget);
}

void AIActionMapWidget::showLibraryContextMenu(int x, int y, int nodeX, int nodeY, QString uid)
{
    contextMenus()->showLibraryMenu(x, y, nodeX, nodeY, uid);
}

// Unlike showContextMenu this carries no target or position, which lets it serve where a call
// without arguments is needed.
void AIActionMapWidget::_showContextMenu() { contextMenus()->runOpenMenu(); }
QMenu *AIActionMapWidget::openContextMenu() const { return _contextMenu; }
// Only stores the pointer: the previous menu is not closed or deleted, and no ownership is taken.
// Whoever deletes the menu must also reset this, or openContextMenu() would hand out a dangling
// pointer.
void AIActionMapWidget::setOpenContextMenu(QMenu *menu) { _contextMenu = menu; }

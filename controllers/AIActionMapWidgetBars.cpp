// Top bar, filter bars and search of the work area.
#include "controllers/AIActionMapWidget.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QSettings>

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "sync/AICloudLoginInspectorHandler.h"
#include "ui/CalendarBarList.h"

// Keeps the top bar, search field and filter bars of the QML scene in step with the state held
// here. Setters store a value and push it into a QML item found by name. User choices come back
// through slots that store them and emit a reload signal, after which the getters give the date or
// duration span of the chosen entry. Titles, picker results and settings overlays depend on
// _currentListUID and _currentLoadFlag, so setCurrentProjectUID has to run before they are asked
// for.
void AIActionMapWidget::setCurrentProjectUID(QString uid, int loadflag)
{
    _currentListUID = uid;
    _currentLoadFlag = loadflag;
    // Only load flags 0 and 3 pass the uid on as the selection. For the others, such as 1 for a
    // context, the handler gets an empty uid, which also clears the previous project.
    if (loadflag == 0 || loadflag == 3)
        _cloudLoginHandler->setCurrentSelection(uid, 0);
    else
        _cloudLoginHandler->setCurrentSelection(QString(), 1);
    if (QQuickItem *menu = findItem(QStringLiteral("menu_content_")))
        menu->setProperty("selectedUID", uid);
}

void AIActionMapWidget::setReadOnlyMode(bool readonly)
{
    _readOnlyMode = readonly;
    callQml(QStringLiteral("mapContainer"), readonly ? "disableDropMode" : "enableDropMode");
    setQmlProperty(QStringLiteral("mapExtTopBar"), "projectIsReadOnly", readonly);
}

void AIActionMapWidget::setMemberType(int type)
{
    _memberType = type;
}

void AIActionMapWidget::setTeamMemberMode(bool on)
{
    _teamMemberMode = on;
}

void AIActionMapWidget::setProjectManagerMode(bool on)
{
    _projectManagerMode = on;
}

QString AIActionMapWidget::currentTitle() const
{
    if (_currentListUID.isEmpty() || !_model)
        return QString();
    // The load flag tells what kind of uid this is: 1 means a context, anything else is looked up
    // as a project.
    if (_currentLoadFlag == 1)
        return _model->getContextNameForContextUID(_currentListUID);
    return _model->getProjectNameForProjectUID(_currentListUID, false);
}

// Takes the uid and type from the model, not from _currentListUID, so the title fits the rows on
// screen. A search text in the model wins over the list name.
void AIActionMapWidget::initTopBar()
{
    QQuickItem *bar = findItem(QStringLiteral("mapExtTopBar"));
    if (!bar || !_model)
        return;
    const QString uid = _model->currentModelUID();
    QString title;
    if (!_model->searchString().isEmpty())
        title = tr("Search: %1").arg(_model->searchString());
    else if (_model->currentModelType() == 1)
        title = _model->getContextNameForContextUID(uid);
    else
        title = _model->getProjectNameForProjectUID(uid, false);
    bar->setProperty("projectUID", uid);
    bar->setProperty("projectTitle", title);
    updateTopViewTotals();
}

void AIActionMapWidget::updateTopViewTotals()
{
    QSettings settings;
    const int mode = settings.value(QStringLiteral("itemListShowTotals"), 2).toInt();
    // Mode 0 turns the totals off. Empty values are written, not just skipped, so that the bar
    // does not keep the numbers of the previous list.
    if (mode == 0 || !_model) {
        setDuration(QString());
        setProgress(0);
        return;
    }
    // 1: the list's total duration; 2: and its progress when it has one.
    const int total = _model->totalDuration(QModelIndex());
    setDuration(XAHelper::readableStringFromDurationString(QString::number(total), true));
    setProgress(mode == 2 && total >= 1 ? _model->totalProgressPercent(QModelIndex()) : 0);
}

void AIActionMapWidget::setDuration(QString text)
{
    _duration = text;
    setQmlProperty(QStringLiteral("mapExtTopBar"), "projectDuration", text);
}

void AIActionMapWidget::setProgress(int percent)
{
    _progress = percent;
    // The text is empty at 0 while the number is still passed on: 40 gives "40%" and 40, 0 gives
    // an empty text and 0.
    setQmlProperty(QStringLiteral("mapExtTopBar"), "projectProgress",
                   percent > 0 ? QString::number(percent) + QLatin1Char('%') : QString());
    setQmlProperty(QStringLiteral("mapExtTopBar"), "projectProgressValue", percent);
}

// Shows the text without asking for a reload, as does setSearchText; startSearch and resetSearch
// are the calls that reload.
void AIActionMapWidget::initScopeBar(QString searchString)
{
    _searchText = searchString;
    setQmlProperty(QStringLiteral("searchFieldInputDesktop"), "text", searchString);
}

void AIActionMapWidget::setSearchText(QString text)
{
    _searchText = text;
    setQmlProperty(QStringLiteral("searchFieldInputDesktop"), "text", text);
}

void AIActionMapWidget::startSearch(QString text)
{
    _searchText = text;
    emit requestReload();
}

void AIActionMapWidget::resetSearch()
{
    _searchText.clear();
    setQmlProperty(QStringLiteral("searchFieldInputDesktop"), "text", QString());
    emit requestReload();
}

void AIActionMapWidget::deactivateSearch()
{
    resetSearch();
}

void AIActionMapWidget::focusSearchField()
{
    callQml(QStringLiteral("searchFieldFrame"), "activate");
}

void AIActionMapWidget::initPickerBarList()
{
    reloadCalendarBar();
    reloadDurationBar();
}

// Publishes a new bar list first, then frees the one it replaces.
static void replaceBarList(QPointer<CalendarBarList> &member, int type, QQmlApplicationEngine *engine,
                           const QString &property)
{
    // The lists are created without a parent, so each replacement has to free its predecessor. QML
    // may still be using the old items in the current event, hence deleteLater.
    CalendarBarList *old = member;
    // The days of the bar follow the program's clock.
    member = new CalendarBarList(type, XAClock::now());
    // Without an engine nothing is published, but the new list still serves the getters below.
    if (engine)
        engine->rootContext()->setContextProperty(property, QVariant::fromValue(member->items()));
    if (old)
        old->deleteLater();
}

void AIActionMapWidget::reloadCalendarBar()
{
    replaceBarList(_calendarBarList, 0, _engine, QStringLiteral("sideBarFilterCalendarButtonModel"));
    reloadCalendarBarCounters();
}

void AIActionMapWidget::reloadDurationBar()
{
    replaceBarList(_durationBarList, 1, _engine, QStringLiteral("sideBarFilterDurationButtonModel"));
    reloadDurationBarCounters();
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
}

void AIActionMapWidget::reloadDurationBarCounters()
{
}

// Choosing a bar entry drops a day picked in the calendar. If it stayed, the date getters would go
// on preferring it in the NEXT STEPS and SOMEDAY lists and the click would have no effect.
void AIActionMapWidget::pickerbarSelectionChanged(QString action, int index)
{
    Q_UNUSED(action)
    _pickerBarCalendarDate.clear();
    // One slot serves both bars; the list on screen decides which selection changes, and the other
    // one is kept.
    if (_currentListUID == QLatin1String("INTERNAL REVIEW DURATION")) {
        _durationPickerBarSelection = index;
        emit reloadByDurationBarSelection();
    } else {
        _datePickerBarSelection = index;
        emit reloadByDateBarSelection();
    }
}

// The bar selection is left as it was; the date getters simply look at this date first.
void AIActionMapWidget::pickerbarCalendarSelectionChanged(QString dts)
{
    _pickerBarCalendarDate = dts;
    emit reloadByDateBarSelection();
}

// The same QML bar shows days or durations, so both selections are set to the index it displays.
void AIActionMapWidget::setPickerbarSelection(int index)
{
    _datePickerBarSelection = index;
    _durationPickerBarSelection = index;
    callQml(QStringLiteral("mapFilterBar"), "setFilterBarPickerSelection", {index});
}

// Asks the QML item and not the stored members; -1 means that the bar does not exist.
int AIActionMapWidget::pickerbarSelection() const
{
    QQuickItem *bar = findItem(QStringLiteral("mapFilterBar"));
    return bar ? bar->property("filterBarPickerSelection").toInt() : -1;
}

QDateTime AIActionMapWidget::getStartDateTimeForDayPickerSelection() const
{
    // "2024-03-05 09:00:00" is cut to its first ten characters and gives 2024-03-05 00:00, with
    // 23:59 from the end getter. In other lists, or with a shorter text, the bar entry decides.
    if ((_currentListUID == QLatin1String("INTERNAL REVIEW NEXT STEPS") || _currentListUID == QLatin1String("INTERNAL REVIEW SOMEDAY"))
        && _pickerBarCalendarDate.length() >= 10)
        return QDateTime(QDate::fromString(_pickerBarCalendarDate.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    // The index is kept across reloadCalendarBar and may be -1, so it is checked against the
    // current bars before at() is used, which must not be called out of range.
    if (!_calendarBarList || _datePickerBarSelection < 0 || _datePickerBarSelection >= _calendarBarList->bars().size())
        return QDateTime();
    return _calendarBarList->bars().at(_datePickerBarSelection)->start();
}

QDateTime AIActionMapWidget::getEndDateTimeForDayPickerSelection() const
{
    // The order of choice must match the start getter, otherwise the two bounds could come from
    // different sources.
    if ((_currentListUID == QLatin1String("INTERNAL REVIEW NEXT STEPS") || _currentListUID == QLatin1String("INTERNAL REVIEW SOMEDAY"))
        && _pickerBarCalendarDate.length() >= 10)
        return QDateTime(QDate::fromString(_pickerBarCalendarDate.left(10), QStringLiteral("yyyy-MM-dd")), QTime(23, 59));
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

// The duration a new task of the duration list takes: the upper bound of
// the selected entry in minutes ("0" when none is selected).
QString AIActionMapWidget::getDurationForDurationPickerSelection() const
{
    return QString::number(getEndDurationForDurationPickerSelection());
}

int AIActionMapWidget::getStartDurationForDurationPickerSelection() const
{
    // There is no invalid value as with dates: without a list or a valid selection, both duration
    // getters return 0.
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

// An open edit is ended first, even if the scene or bar turns out to be missing and no overlay
// follows.
void AIActionMapWidget::showLibraryInspector()
{
    endEdit(true);
    QQuickItem *bar = findItem(QStringLiteral("mapExtTopBar"));
    if (!_sceneRoot || !bar) {
        xaDebug() << (_sceneRoot ? "NO TOPBAR" : "NO ROOT");
        return;
    }
    // The top bar says which settings the list on screen has; until it
    // does, the kind of the list decides.
    const bool special = _currentListUID.startsWith(QLatin1String("GLOBAL"))
        || _currentListUID.startsWith(QLatin1String("INTERNAL"));
    // A property the bar does not have gives an invalid QVariant, and only then does the fallback
    // count. A property that exists and is false stays false.
    auto enabled = [bar](const char *name, bool fallback) {
        const QVariant value = bar->property(name);
        return value.isValid() ? value.toBool() : fallback;
    };
    // For "GLOBAL INBOX" with load flag 0 the fallback is false because the list is special; a
    // plain project uid with flag 0 or 3 gives true.
    const bool project = enabled("projectActionEnabled", !special && (_currentLoadFlag == 0 || _currentLoadFlag == 3));
    const bool context = enabled("contextActionEnabled", !special && _currentLoadFlag == 1);
    const bool dashboard = enabled("dashboardActionEnabled", _currentListUID == QLatin1String("INTERNAL PROJECT DASHBOARD"));
    // The fallbacks exclude one another, but the bar's own properties need not, so these are three
    // separate tests.
    if (project)
        callQml(_sceneRoot, "showProjectSettingsOverlay");
    if (context)
        callQml(_sceneRoot, "showContextSettingsOverlay");
    if (dashboard)
        callQml(_sceneRoot, "showDashboardSettingsOverlay");
}

void AIActionMapWidget::calendarPickerProjectSetDate(QString fieldIndex, QString sqldts)
{
    if (_readOnlyMode || !_model || _currentListUID.isEmpty())
        return;
    // The copy keeps the signal below on the project that was written, even if the list changes
    // during the calls in between.
    const QString uid = _currentListUID;
    if (fieldIndex == QLatin1String("start_dt"))
        _model->setProjectStartDTSForProjectUID(uid, sqldts);
    else if (fieldIndex == QLatin1String("end_dt"))
        _model->setProjectEndDTSForProjectUID(uid, sqldts);
    reloadValuesForProjectSettingsInspector();
    emit projectInvalidated(uid);
}

void AIActionMapWidget::calendarPickerProjectSetDate(QString fieldIndex, int dateYear, int dateMonth, int dateDay)
{
    // The picker counts months from 0; the date is kept at 09:00 local time.
    const QDateTime local(QDate(dateYear, dateMonth + 1, dateDay), QTime(9, 0));
    // 2024, month 0, day 31 is 31 January 2024 at 09:00 local time, stored as UTC. Month 1 with
    // day 31 is no date and passes an empty text, the same value that
    // calendarPickerProjectClearDate writes.
    calendarPickerProjectSetDate(fieldIndex, local.isValid() ? XAHelper::qDateTimeToSQLDate(local.toUTC()) : QString());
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

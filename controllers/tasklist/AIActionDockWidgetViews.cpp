// Loading the chosen list into a task model with its filters and view style.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QSettings>
#include <QTimer>

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "sync/XAPrivateCloudSyncController.h"

namespace {
// Stored view-style codes: 2 mind map, 3 WBS, 4 kanban, 5 matrix, 6 Gantt,
// anything else the list.
AIActionMapWidget::XA_MapStyles styleForCode(int code)
{
    switch (code) {
    case 2: return AIActionMapWidget::XA_MapStyle_LRDiagram;
    case 3: return AIActionMapWidget::XA_MapStyle_WBS;
    case 4: return AIActionMapWidget::XA_MapStyle_KANBAN;
    case 5: return AIActionMapWidget::XA_MapStyle_Eisenhower;
    case 6: return AIActionMapWidget::XA_MapStyle_Gantt;
    default: return AIActionMapWidget::XA_MapStyle_Tree;
    }
}
} // namespace

AIActionMapWidget::XA_MapStyles AIActionDockWidget::defaultViewStyleForProject(QString projectUID) const
{
    XASharedSettings shared;
    const QSettings &settings = *shared;
    if (projectUID == SpecialList::ProjectDashboard)
        return AIActionMapWidget::XA_MapStyle_Dashboard;
    if (projectUID == SpecialList::Inbox) {
        const int v = settings.value(QStringLiteral("taskViewDefaultStyleForInbox"), 1).toInt();
        if (v == 0)
            return styleForCode(settings.value(QStringLiteral("taskViewDefaultStyleForInboxRemember"), 1).toInt());
        return styleForCode(v);
    }
    if (projectUID.startsWith(SpecialList::GlobalPrefix) || projectUID.startsWith(SpecialList::InternalPrefix))
        return AIActionMapWidget::XA_MapStyle_Tree;
    if (settings.value(QStringLiteral("DefaultViewStyleEnabledForProject-") + projectUID, 0).toInt() == 1)
        return styleForCode(settings.value(QStringLiteral("DefaultViewStyleForProject-") + projectUID, 1).toInt());
    const int v = settings.value(QStringLiteral("taskViewDefaultStyleForProjects"), 1).toInt();
    if (v == 0)
        return styleForCode(settings.value(QStringLiteral("taskViewDefaultStyleForProjectsRemember"), 1).toInt());
    return styleForCode(v);
}

void AIActionDockWidget::loadDefaultViewStyle(QString projectUID)
{
    // No list (a context list is opened so) takes the list style.
    const AIActionMapWidget::XA_MapStyles style =
        projectUID.isEmpty() ? AIActionMapWidget::XA_MapStyle_Tree : defaultViewStyleForProject(projectUID);
    if (style != _mapWidget->mapStyle())
        _mapWidget->setMapStyle(style, true);
}

void AIActionDockWidget::loadDefaultGroupingStyle(QString projectUID)
{
    const int style = defaultGroupingStyleForProject(projectUID);
    if (style != _mapWidget->groupingStyle())
        _mapWidget->applyGroupingStyle(style);
}

AIActionDockWidget::ListArguments AIActionDockWidget::listArgumentsForCurrentList() const
{
    ListArguments a;
    a.uid = _currentSelectionUID;
    a.loadFlag = _currentLoadFlag;
    a.searchString = _searchText;
    a.showCompleted = showCompleted() || _currentSelectionUID == SpecialList::Completed;
    a.inPlaceSubprojects = showInPlaceSubprojects();
    a.inPlaceSubcontexts = showInPlaceSubcontexts();
    a.aidFilter = _mapWidget->AIDFilterMask;
    a.completedFlag = a.showCompleted ? 3 : 1;
    // A task-kind filter lists the matching tasks flat.
    a.structureFlag = (a.aidFilter != 0 && a.aidFilter != 7) ? 1 : _taskStructureFilter;
    a.inPlaceFlag = _inPlaceSubfoldersFilter;
    // The work area's sort order (the View menu's Auto Sort sets it there).
    a.sortOrder = _mapWidget ? _mapWidget->itemSorting() : _sortOrder;
    a.groupingStyle = _mapWidget->groupingStyle();
    // A search shows at most this many hits: the search options' row limit
    // when it is set, else 500.
    const int limit = _searchText.isEmpty() ? -1 : _mapWidget->searchFilterLimit();
    a.rowLimit = _searchText.isEmpty() ? -1 : (limit > 0 ? limit : 500);
    a.scopeProjectUID = _mapWidget->scopeFilterProjectUIDForLoad();
    a.scopeContextUID = _mapWidget->scopeFilterContextUIDForLoad();
    a.searchFilters = _mapWidget->searchFilterMap();
    a.startDate = _filterStart;
    a.endDate = _filterEnd;
    a.minDuration = _filterMinDuration;
    a.maxDuration = _filterMaxDuration;
    a.flat = _currentSelectionUID.startsWith(SpecialList::InternalPrefix) || !_searchText.isEmpty();
    return a;
}

void AIActionDockWidget::composeAndSetLayout(int filterBy)
{
    xaDebug() << "void AIActionDockWidget::composeAndSetLayout(int)" << _currentSelectionUID << _currentLoadFlag
              << filterBy;
    static const QStringList reviewLists = {
        SpecialList::NextSteps, SpecialList::ByDuration, SpecialList::Flagged,
        SpecialList::Important, SpecialList::Urgent,     SpecialList::UrgentAndImportant,
        SpecialList::Repeating, SpecialList::Priority,   SpecialList::Everything,
    };
    const QString &uid = _currentSelectionUID;
    const bool projectKind =
        _currentLoadFlag == ActionModel::LoadByProjectUID || _currentLoadFlag == ActionModel::LoadBySharedProjectUID;
    // The in-place sub-folder entries apply to projects, contexts and joined
    // shared projects.
    const bool inPlaceByKind = projectKind || _currentLoadFlag == ActionModel::LoadByContextUID;
    struct Flags { bool completed, structure, inPlace, share, shareOnCloud; };
    Flags f;
    if (uid == SpecialList::Completed || uid == SpecialList::Trash)
        f = {false, false, false, true, false};
    else if (uid == SpecialList::ProjectDashboard)
        f = {false, false, false, false, false};
    else if (reviewLists.contains(uid) || !projectKind)
        f = {true, false, inPlaceByKind, true, false};
    else
        f = {true, true, true, true, true};
    _showCompletedMenuEnabled = f.completed;
    _showTaskStructureMenuEnabled = f.structure;
    _showInPlaceMenuEnabled = f.inPlace;
    _shareMenuEnabled = f.share;
    _shareOnCloudMenuEnabled = f.shareOnCloud;
    emit filterCompletedMenuStatusChanged();
    emit filterTaskStructureMenuStatusChanged();
    emit filterInPlaceSubfoldersMenuStatusChanged();
    emit filterShareMenuStatusChanged();
}

void AIActionDockWidget::updateTopView()
{
    const bool shared = _currentLoadFlag == ActionModel::LoadBySharedProjectUID;
    int memberType = 2;
    if (shared && _model)
        memberType = _model->getProjectMemberTypeForSharedProjectUID(_currentSelectionUID);
    _mapWidget->setMemberType(memberType);
    _mapWidget->setReadOnlyMode(shared && memberType == 0);
    _mapWidget->setTeamMemberMode(shared && memberType == 0);
    _mapWidget->setProjectManagerMode(shared && memberType == 1);
}

void AIActionDockWidget::reloadCurrentList()
{
    reloadWithFilterApplied(false, true);
}

// A choice in the date or duration bar shows that window of the list; it
// ends a search (the field is emptied, the list loads without it).
void AIActionDockWidget::updateDateSegment(int index)
{
    Q_UNUSED(index)
    _filterStart = _mapWidget->getStartDateTimeForDayPickerSelection();
    _filterEnd = _mapWidget->getEndDateTimeForDayPickerSelection();
    resetSearch(false);
    // A bar keeps its meaning from day to day; a day picked in the
    // calendar is that day.
    _filterBarPosition = _mapWidget->hasPickedCalendarDate() ? -1 : _mapWidget->datePickerBarSelection();
    // The button's list of a large library is read on a worker, as a day
    // list opened from the library is.
    loadList(false, true);
}

// At midnight (and after a change of the review settings or of a task's
// date): the date and duration bars are made anew for the current day and
// the shown list keeps what its window means. A window taken from a bar
// follows that bar (today stays today, the week is the new week); a picked
// day stays that day. A list loaded on an earlier day, or whose window
// moved, is loaded again (selection and scroll kept) and so are the
// counters of the bar on screen.
void AIActionDockWidget::timeZoneChangedUpdate()
{
    xaDebug() << "void AIActionDockWidget::timeZoneChangedUpdate()";
    if (!_mapWidget)
        return;
    dayBreakUpdate(false);
    if (!_currentSelectionUID.isEmpty())
        reloadWithFilterApplied(false, true);
}

void AIActionDockWidget::dayBreakUpdate(bool reloadListIfDisplayed)
{
    xaDebug() << "void AIActionDockWidget::dayBreakUpdate(bool)" << reloadListIfDisplayed;
    if (!_mapWidget)
        return;
    _mapWidget->reloadCalendarBar();
    _mapWidget->reloadDurationBar();
    const bool dateList = _currentSelectionUID == SpecialList::NextSteps;
    const bool durationList = _currentSelectionUID == SpecialList::ByDuration;
    bool windowMoved = false;
    if (dateList && _filterBarPosition >= 0) {
        _mapWidget->setPickerbarSelection(_filterBarPosition);
        const QDateTime start = _mapWidget->getStartDateTimeForDayPickerSelection();
        const QDateTime end = _mapWidget->getEndDateTimeForDayPickerSelection();
        windowMoved = start != _filterStart || end != _filterEnd;
        _filterStart = start;
        _filterEnd = end;
    } else if (dateList) {
        _mapWidget->setPickerBarSelectionByDate(_filterStart, _filterEnd);
    } else if (durationList) {
        _mapWidget->setPickerBarSelectionByDuration(_filterMinDuration, _filterMaxDuration);
    }
    const bool loadedOnAnEarlierDay = _listDay.isValid() && _listDay != XAClock::today();
    if (reloadListIfDisplayed && !_currentSelectionUID.isEmpty() && (windowMoved || loadedOnAnEarlierDay)) {
        // The work area's reload counts the bar it shows.
        reloadWithFilterApplied(false, true);
        return;
    }
    if (dateList)
        _mapWidget->reloadCalendarBarCounters();
    else if (durationList)
        _mapWidget->reloadDurationBarCounters();
}

void AIActionDockWidget::updateDurationSegment(int index)
{
    Q_UNUSED(index)
    _filterMinDuration = _mapWidget->getStartDurationForDurationPickerSelection();
    _filterMaxDuration = _mapWidget->getEndDurationForDurationPickerSelection();
    resetSearch(false);
    reloadWithFilterApplied(false, false);
}

void AIActionDockWidget::setAuthenticationLevel(int level, bool reload)
{
    _authenticationLevel = level;
    if (!reload)
        return;
    // The library follows the lock on every view, the dashboard included
    // (else locking there left the library unlocked); the dashboard's tiles
    // are not rebuilt.
    _mapWidget->setLibraryAuthenticationLevel(level);
    if (_currentSelectionUID != SpecialList::ProjectDashboard)
        reloadWithFilterApplied(false, false);
}

void AIActionDockWidget::viewAsList()
{
    _mapWidget->setNumberOfPreviewLines(0);
    _mapWidget->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
    _mapWidget->reload(true);
}

void AIActionDockWidget::viewAsListWithPreview()
{
    _mapWidget->setNumberOfPreviewLines(2);
    _mapWidget->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
    _mapWidget->reload(true);
}

void AIActionDockWidget::viewAsMap(AIActionMapWidget::XA_MapStyles style)
{
    _mapWidget->setNumberOfPreviewLines(0);
    _mapWidget->setMapStyle(style, false);
    _mapWidget->reload(true);
}

void AIActionDockWidget::viewAsMapWithPreview(AIActionMapWidget::XA_MapStyles style)
{
    _mapWidget->setMapStyle(style, true);
    if (_mapWidget->numberOfPreviewLines() <= 0)
        _mapWidget->setNumberOfPreviewLines(2);
    _mapWidget->reload(true);
}

void AIActionDockWidget::viewAsMindMap()
{
    viewAsMap(AIActionMapWidget::XA_MapStyle_LRDiagram);
}

void AIActionDockWidget::viewAsWBS()
{
    viewAsMap(AIActionMapWidget::XA_MapStyle_WBS);
}

void AIActionDockWidget::setLibraryVisible(bool visible)
{
    _mapWidget->setProjectDockVisible(visible);
}

void AIActionDockWidget::closeAllPicker()
{
    _mapWidget->closeAllPickers(nullptr, false);
}

void AIActionDockWidget::setRescheduleDisplayBarType(int type)
{
    _rescheduleDisplayBarType = type;
    emit rescheduleDisplayBarTypeChanged();
}

QMenu *AIActionDockWidget::createContextMenuForIndex(QModelIndex const &index)
{
    return _mapWidget->createContextMenuForIndex(index);
}

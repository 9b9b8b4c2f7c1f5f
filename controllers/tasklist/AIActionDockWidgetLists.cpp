// Loading the list of a library entry into a new task model, with its
// default view style, the date or duration window of its filter bar, and
// the selection questions of the task list.
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "core/SpecialList.h"

#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAHeapTrim.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "models/XADashboardTileReader.h"
#include "store/XADBRowReader.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QItemSelectionModel>
#include <QSettings>

namespace {
// The date bar entry a day list opens the next-steps list with; -1 for
// every other list.
int dayListBarEntry(const QString &uid)
{
    static const QList<QPair<QLatin1String, int>> dayLists = {
        {SpecialList::Overdue, 2},   {SpecialList::Today, 5},    {SpecialList::Tomorrow, 6},
        {SpecialList::InTwoDays, 7}, {SpecialList::ThisWeek, 1}, {SpecialList::Someday, 0},
    };
    for (const auto &day : dayLists) {
        if (uid == day.first)
            return day.second;
    }
    return -1;
}
} // namespace

void AIActionDockWidget::reloadItemsBySelection(QString selectionUID, bool addToHistory, int loadFlag,
                                                int aidfilterPreset, int sortOrder, QString filter, int groupingStyle)
{
    xaDebug() << "void AIActionDockWidget::reloadItemsBySelection(QString, bool, int, int, int, QString, int)"
              << selectionUID << addToHistory << loadFlag << aidfilterPreset << sortOrder << filter << groupingStyle;
    if (_mapWidget)
        _mapWidget->prepareModelChange();
    // A list of thousands of rows goes before the next one is read: the two
    // are never in memory together.
    if (_mapWidget && _model && _model->rowCount() >= ActionModel::kRowsWorthATrim) {
        _mapWidget->resetSceneView();
        _model->releaseRows();
    }
    // The day lists are the next-steps list with a preset of its date bar;
    // every later step sees the next-steps uid.
    const int dayListEntry = dayListBarEntry(selectionUID);
    if (dayListEntry >= 0)
        selectionUID = SpecialList::NextSteps;
    _currentSelectionUID = selectionUID;
    _currentLoadFlag = loadFlag;
    // The list opens with the task-kind filter it is given (0: none); a
    // filter chosen for the previous list does not carry over.
    if (_mapWidget) {
        _mapWidget->AIDFilterMask = aidfilterPreset;
        _mapWidget->updateRibbonAIDFilterIcon();
    }
    if (sortOrder >= 0) {
        _sortOrder = sortOrder;
        if (_mapWidget && _mapWidget->itemSorting() != sortOrder)
            _mapWidget->setItemSorting(sortOrder);
    }
    if (_mapWidget) {
        // Projects and joined shared projects open in their default view; a
        // context list always opens as a list.
        const bool projectKind =
            loadFlag == ActionModel::LoadByProjectUID || loadFlag == ActionModel::LoadBySharedProjectUID;
        loadDefaultViewStyle(projectKind ? selectionUID : QString());
        // The list's grouping is taken, not chosen: nothing is stored (under
        // the list still shown) and the list loads once, below.
        _mapWidget->look()->presetGroupingStyle(groupingStyle >= 0 ? groupingStyle
                                                           : defaultGroupingStyleForProject(selectionUID));
    }
    _filterStart = QDateTime();
    _filterEnd = QDateTime();
    _filterBarPosition = -1;
    _filterMinDuration = 0;
    _filterMaxDuration = 0;
    if (dayListEntry >= 0) {
        if (_mapWidget) {
            _filterBarPosition = dayListEntry;
            _mapWidget->setPickerbarSelection(dayListEntry);
            _filterStart = _mapWidget->getStartDateTimeForDayPickerSelection();
            _filterEnd = _mapWidget->getEndDateTimeForDayPickerSelection();
        }
    } else if (selectionUID == SpecialList::NextSteps) {
        const QDate day = filter.size() >= 10 ? QDate::fromString(filter.left(10), QStringLiteral("yyyy-MM-dd")) : QDate();
        if (day.isValid()) {
            _filterStart = XADayWindow::dayStart(day);
            _filterEnd = XADayWindow::dayEnd(day);
        } else if (_mapWidget) {
            // The day bar's stored choice gives the window.
            _filterBarPosition = XASharedSettings()->value(QStringLiteral("reviewPreSelection"), 5).toInt();
            _mapWidget->setPickerbarSelection(_filterBarPosition);
            _filterStart = _mapWidget->getStartDateTimeForDayPickerSelection();
            _filterEnd = _mapWidget->getEndDateTimeForDayPickerSelection();
        }
    } else if (selectionUID == SpecialList::ByDuration) {
        if (_mapWidget) {
            _mapWidget->setPickerbarSelection(
                XASharedSettings()->value(QStringLiteral("reviewByDurationPreSelection"), 2).toInt());
            _filterMinDuration = _mapWidget->getStartDurationForDurationPickerSelection();
            _filterMaxDuration = _mapWidget->getEndDurationForDurationPickerSelection();
        }
    } else if (selectionUID.startsWith(SpecialList::ReviewPrefix)) {
        _filterStart = ActionModel::getStartDateTime(selectionUID);
        _filterEnd = ActionModel::getEndDateTime(selectionUID);
    }
    composeAndSetLayout(selectionUID == SpecialList::NextSteps ? 1 : selectionUID == SpecialList::ByDuration ? 2 : 0);
    // Every load records the list shown (as reloadWithFilterApplied does).
    Q_UNUSED(addToHistory)
    // A selection waiting for the list read before is not for this one.
    _listRead.select.clear();
    _listRead.restore = false;
    loadList(false, true);
    emit listLoaded(_currentSelectionUID, loadFlag);
}

void AIActionDockWidget::reloadWithFilterApplied(bool rebuildDynamicFilter, bool savePosition)
{
    Q_UNUSED(rebuildDynamicFilter)
    // A large library's day list or search is read on a worker here too
    // (after a command, a change of the view's settings): the selection
    // comes back when it is shown.
    loadList(savePosition, true);
}

void AIActionDockWidget::reloadAfterOutsideChange()
{
    loadList(true, true, true);
}

bool AIActionDockWidget::listReadsOnWorker(const ListArguments &a, bool anyList) const
{
    return _mapWidget
           && (anyList || a.uid == SpecialList::NextSteps || !a.searchString.isEmpty() || isLargeProject(a))
           && XADashboardTileReader::readsOnWorker(_db);
}

bool AIActionDockWidget::isLargeProject(const ListArguments &a) const
{
    if (a.loadFlag != ActionModel::LoadByProjectUID && a.loadFlag != ActionModel::LoadBySharedProjectUID)
        return false;
    // The library's counter of the project (its open tasks) stands for its
    // size; one not counted yet (the library rebuilt after an import, its
    // counts still on their worker) may stand for any size.
    ProjectListModel *library = _mapWidget ? _mapWidget->projectModel() : nullptr;
    const QModelIndex row = library ? library->indexForUID(a.uid) : QModelIndex();
    if (!row.isValid())
        return false;
    const QString counter = row.sibling(row.row(), ProjectListModel::ColumnCount).data(Qt::DisplayRole).toString();
    bool counted = false;
    const int open = counter.toInt(&counted);
    return !counted || open > XADashboardTileReader::workerThreshold();
}

void AIActionDockWidget::selectWhenListShown(const QString &uid, bool enableEdit)
{
    if (uid.isEmpty())
        return;
    if (listReadPending()) {
        _listRead.select = uid;
        _listRead.edit = enableEdit;
        return;
    }
    if (_model && _model->indexForUID(uid, QString()).isValid())
        updateAndSelect(uid, enableEdit);
}

void AIActionDockWidget::loadList(bool savePosition, bool mayReadOnWorker, bool anyList)
{
    const ListArguments a = listArgumentsForCurrentList();
    if (_mapWidget) {
        addToHistory(a.uid, a.loadFlag, a.aidFilter, a.sortOrder, a.startDate, a.endDate, _filterMinDuration,
                     _filterMaxDuration);
        updateHistoryStatus();
    }
    const QString selected = _mapWidget ? _mapWidget->currentUID() : QString();
    // The day the list's dates were read on (the day break loads it again).
    _listDay = XAClock::today();
    // A list still being read for an earlier ask is not shown; a task to
    // be selected in it is, in the list read again.
    if (_listReader)
        _listReader->forget();
    const ListRead earlier = _listRead;
    _listRead = ListRead();
    const ListQuery query = queryForList(a);
    // A day list of a large library (thousands of rows, the repeat pass
    // over every repeating task), a search in one (a sorted search or
    // one with few hits compares every task's texts) and a project of
    // more tasks than a large library's threshold (a freshly imported
    // map) are read on a worker; the window shows the list it has until then, and the
    // selection kept comes back when it is shown.
    if (mayReadOnWorker && listReadsOnWorker(a, anyList)) {
        _listRead.restore = savePosition || (earlier.ticket && earlier.restore);
        if (earlier.ticket && !earlier.select.isEmpty()) {
            _listRead.select = earlier.select;
            _listRead.edit = earlier.edit;
        } else if (savePosition) {
            _listRead.select = selected;
        }
        askListOnWorker(query);
    } else {
        replaceModel(new ActionModel(_db, query), savePosition);
    }
    if (_mapWidget) {
        _mapWidget->setChecked(AIActionMapWidget::AIActionBarButtonShowCompleted, showCompleted());
        _mapWidget->setEnabled(AIActionMapWidget::AIActionBarButtonShowCompleted, _showCompletedMenuEnabled);
    }
    if (savePosition && _mapWidget && !selected.isEmpty() && !listReadPending())
        _mapWidget->selectItemByUID(selected, false);
}

ActionModel *AIActionDockWidget::makeModelForCurrentList() const
{
    return makeModelForCurrentList(listArgumentsForCurrentList());
}

void AIActionDockWidget::askListOnWorker(const ListQuery &query)
{
    if (!_listReader) {
        _listReader = new XADashboardTileReader(this);
        connect(_listReader, &XADashboardTileReader::tilesRead, this, &AIActionDockWidget::listReadOnWorker);
    }
    _listRead.query = query;
    _listRead.content = XADBRowReader::contentFingerprint(_db);
    ++_listRead.reads;
    // The list's uid table is made on the worker, and a list shown as a
    // list is laid out there too (the window takes the rows' places over
    // when its look has not changed meanwhile).
    std::shared_ptr<WorkAreaListWalk::Prepared> walk;
    if (_mapWidget && _mapWidget->sceneLayout() && _mapWidget->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree) {
        walk = std::make_shared<WorkAreaListWalk::Prepared>();
        walk->look = _mapWidget->sceneLayout()->listLookForNewModel();
    }
    _listRead.walk = walk;
    _listRead.ticket = _listReader->read(_db, {query}, true, [walk](const ActionModel *model, int) {
        if (walk)
            WorkAreaListWalk::prepare(walk.get(), model);
        else
            model->prepareRowIndex();
    });
}

void AIActionDockWidget::listReadOnWorker(quint64 ticket, const QVector<ActionModel *> &models)
{
    ActionModel *model = models.value(0);
    if (ticket != _listRead.ticket) {
        qDeleteAll(models);
        return;
    }
    // Read again when the file changed after the ask (a few times at most,
    // then here), or here when the worker could not read it.
    const bool changed = _listRead.content.isEmpty() || XADBRowReader::contentFingerprint(_db) != _listRead.content;
    if (!model || changed) {
        qDeleteAll(models);
        if (model && _listRead.reads < 3) {
            askListOnWorker(_listRead.query);
            return;
        }
        model = new ActionModel(_db, _listRead.query);
    }
    const ListRead read = _listRead;
    _listRead = ListRead();
    WorkAreaLayout *layout = _mapWidget ? _mapWidget->sceneLayout() : nullptr;
    if (layout)
        layout->offerPreparedWalk(read.walk);
    replaceModel(model, read.restore);
    if (layout)
        layout->offerPreparedWalk(nullptr);
    if (_mapWidget && !read.select.isEmpty() && model->indexForUID(read.select, QString()).isValid()) {
        if (read.edit)
            updateAndSelect(read.select, true);
        else
            _mapWidget->selectItemByUID(read.select, false);
    }
}

ListQuery AIActionDockWidget::queryForList(const ListArguments &a) const
{
    // The date columns the window of a review list applies to.
    XASharedSettings shared;
    const QSettings &settings = *shared;
    const int dateScope = (settings.value(QStringLiteral("reviewScopeOnNextReviewDate"), 1).toInt() > 0 ? 1 : 0)
                          + (settings.value(QStringLiteral("reviewScopeOnStartDate"), 1).toInt() > 0 ? 2 : 0)
                          + (settings.value(QStringLiteral("reviewScopeOnDueDate"), 1).toInt() > 0 ? 4 : 0);
    // Completed flag: 1 open rows only, 3 all. Structure flag: 0 keeps the
    // task structure in the model.
    ListQuery query = a;
    query.authenticationLevel = _authenticationLevel;
    query.reviewScope = dateScope;
    query.showRepeatTemplates = 0;
    query.showRecentlyCompleted = true;
    query.swimLaneUID.clear();
    return query;
}

ActionModel *AIActionDockWidget::makeModelForCurrentList(const ListArguments &a) const
{
    return new ActionModel(_db, queryForList(a));
}

void AIActionDockWidget::replaceModel(ActionModel *model, bool restore)
{
    ActionModel *previous = _model;
    _model = model;
    model->setParent(this);
    model->setPrivateCloudSyncController(_privateCloudSyncController);
    if (_mapWidget) {
        _mapWidget->setCurrentProjectUID(_currentSelectionUID, _currentLoadFlag);
        updateTopView();
        if (XAHelper::isProjectReadOnly(model, false, _currentSelectionUID))
            _mapWidget->setReadOnlyMode(true);
        _mapWidget->setModel(model, restore);
    }
    // A command's result that changes which rows a large library's day
    // list or search holds has the list read again on the worker.
    model->setWholeListReader([this, model]() {
        if (model != _model || !listReadsOnWorker(listArgumentsForCurrentList()))
            return false;
        loadList(true, true);
        return true;
    });
    emit actionModelChanged(model);
    // The old model goes after the views have let go of it; what the list
    // left free in the heap goes back to the system once the new one shows.
    if (previous && previous != model) {
        previous->deleteLater();
        XAHeapTrim::request();
    }
}

QDateTime AIActionDockWidget::dropDateForCurrentView() const
{
    if (_mapWidget && _currentSelectionUID == SpecialList::NextSteps)
        return _mapWidget->getDateTimeForDayPickerSelection();
    return QDateTime();
}

QString AIActionDockWidget::dropDurationForCurrentView() const
{
    if (_mapWidget && _currentSelectionUID == SpecialList::ByDuration)
        return _mapWidget->getDurationForDurationPickerSelection();
    return QString();
}

int AIActionDockWidget::defaultGroupingStyleForProject(QString projectUID) const
{
    // A day list is shown as the list of next steps, and its grouping is
    // stored under that list.
    if (dayListBarEntry(projectUID) >= 0)
        projectUID = SpecialList::NextSteps;
    if (projectUID.left(15) == SpecialList::ReviewPrefix)
        return XASharedSettings()->value(QStringLiteral("defaultGroupingStyleFor") + projectUID, 0).toInt();
    return 0;
}

QModelIndex AIActionDockWidget::currentIndex() const
{
    return _mapWidget ? _mapWidget->currentIndex() : QModelIndex();
}

QModelIndexList AIActionDockWidget::selectedRows() const
{
    if (!_mapWidget || !_mapWidget->selectionModel())
        return {};
    return AIActionMapWidget::selectedRowsOf(_mapWidget->selectionModel());
}

QStringList AIActionDockWidget::getUIDListForSelection() const
{
    return _mapWidget ? _mapWidget->selectedUIDs() : QStringList();
}

void AIActionDockWidget::deselectAll()
{
    if (_mapWidget)
        _mapWidget->deselectAll(QString());
}

bool AIActionDockWidget::displaysAsList() const
{
    return _mapWidget && _mapWidget->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree
           && _mapWidget->numberOfPreviewLines() <= 0;
}

bool AIActionDockWidget::displaysAsListWithPreview() const
{
    return _mapWidget && _mapWidget->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree
           && _mapWidget->numberOfPreviewLines() > 0;
}

bool AIActionDockWidget::displaysAsMap() const
{
    return _mapWidget && _mapWidget->mapStyle() == AIActionMapWidget::XA_MapStyle_LRDiagram
           && _mapWidget->numberOfPreviewLines() <= 0;
}

bool AIActionDockWidget::displaysAsMapWithPreview() const
{
    return _mapWidget && _mapWidget->mapStyle() == AIActionMapWidget::XA_MapStyle_LRDiagram
           && _mapWidget->numberOfPreviewLines() > 0;
}

bool AIActionDockWidget::displaysAsWBS() const
{
    return _mapWidget && _mapWidget->mapStyle() == AIActionMapWidget::XA_MapStyle_WBS
           && _mapWidget->numberOfPreviewLines() <= 0;
}

bool AIActionDockWidget::displaysAsWBSWithPreview() const
{
    return _mapWidget && _mapWidget->mapStyle() == AIActionMapWidget::XA_MapStyle_WBS
           && _mapWidget->numberOfPreviewLines() > 0;
}

// Loading the list of a library entry into a new task model, with the
// list's date window, and the selection questions of the task list. The
// filter bars, the history and the view styles grow these as they land.
#include "controllers/AIActionDockWidget.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QItemSelectionModel>
#include <QSettings>

// Turns a library selection into a fresh task model and shows it. reloadItemsBySelection stores
// the uid, load flag, sort order and date window in members; reloadWithFilterApplied builds an
// ActionModel from those members, and replaceModel swaps it in and retires the old one. The
// members must therefore be set before a reload, and a later reload without arguments repeats the
// same list. Selection questions go to the map widget and give empty results while there is none.
void AIActionDockWidget::reloadItemsBySelection(QString selectionUID, bool addToHistory, int loadFlag, int unused,
                                                int sortOrder, QString filter, int groupingStyle)
{
    Q_UNUSED(unused)
    xaDebug() << "void AIActionDockWidget::reloadItemsBySelection(QString, bool, int, int, int, QString, int)"
              << selectionUID << addToHistory << loadFlag << sortOrder << filter << groupingStyle;
    _currentSelectionUID = selectionUID;
    _currentLoadFlag = loadFlag;
    // A negative sortOrder keeps the order already in force.
    if (sortOrder >= 0)
        _sortOrder = sortOrder;
    // Cleared first so that the window of the previous list cannot carry over; lists outside the
    // INTERNAL REVIEW group keep these invalid bounds.
    _filterStart = QDateTime();
    _filterEnd = QDateTime();
    if (selectionUID.startsWith(QLatin1String("INTERNAL REVIEW"))) {
        // A filter beginning with "2024-03-05" limits the list to that day, 00:00 to 23:59. A
        // shorter or unreadable filter leaves both bounds invalid.
        if (selectionUID == QLatin1String("INTERNAL REVIEW NEXT STEPS") && filter.size() >= 10) {
            const QDate day = QDate::fromString(filter.left(10), QStringLiteral("yyyy-MM-dd"));
            if (day.isValid()) {
                _filterStart = QDateTime(day, QTime(0, 0));
                _filterEnd = QDateTime(day, QTime(23, 59));
            }
        } else if (selectionUID != QLatin1String("INTERNAL REVIEW NEXT STEPS")) {
            _filterStart = ActionModel::getStartDateTime(selectionUID);
            _filterEnd = ActionModel::getEndDateTime(selectionUID);
        }
    }
    if (addToHistory)
        recordHistory(selectionUID, loadFlag);
    reloadWithFilterApplied(false, false);
    emit listLoaded(selectionUID, loadFlag);
}

void AIActionDockWidget::reloadWithFilterApplied(bool rebuildDynamicFilter, bool savePosition)
{
    Q_UNUSED(rebuildDynamicFilter)
    const QString selected = _mapWidget ? _mapWidget->currentUID() : QString();
    auto *model = new ActionModel(_db, _currentSelectionUID, _currentLoadFlag, _searchText, _filterStart, _filterEnd,
                                  7, _showCompleted ? 0 : 1, _showTaskStructure ? 0 : 1, QString(), QString(),
                                  _sortOrder, _authenticationLevel, 0, 7, -1, -1, 0, true, QString(), -1,
                                  QMap<QString, int>(), 0);
    replaceModel(model, savePosition);
    // The uid was read before replaceModel, because the swap takes away the model that the old
    // selection belonged to.
    if (savePosition && _mapWidget && !selected.isEmpty())
        _mapWidget->selectItemByUID(selected, false);
}

void AIActionDockWidget::replaceModel(ActionModel *model, bool restore)
{
    // The old model stays alive until the widget and the listeners of actionModelChanged have the
    // new one. deleteLater then frees it from the event loop, not in the middle of a caller that
    // may still use it.
    ActionModel *previous = _model;
    _model = model;
    model->setParent(this);
    model->setPrivateCloudSyncController(_privateCloudSyncController);
    if (_mapWidget) {
        _mapWidget->setCurrentProjectUID(_currentSelectionUID, _currentLoadFlag);
        _mapWidget->setReadOnlyMode(XAHelper::isProjectReadOnly(model, false, _currentSelectionUID));
        _mapWidget->setModel(model, restore);
    }
    emit actionModelChanged(model);
    if (previous && previous != model)
        previous->deleteLater();
}

void AIActionDockWidget::recordHistory(const QString &uid, int loadFlag)
{
    // Entries ahead of the current position are dropped, as in a browser. With five entries and
    // _historyPos 2, entries 3 and 4 go and the new one becomes entry 3. Both lists must change
    // together, since they are matched by position.
    while (_history.size() > _historyPos + 1) {
        _history.removeLast();
        _historyFlags.removeLast();
    }
    _history << uid;
    _historyFlags << loadFlag;
    _historyPos = _history.size() - 1;
}

void AIActionDockWidget::resetSearch(bool reload)
{
    // With reload false the list on screen keeps showing the old search result until the next
    // reload.
    _searchText.clear();
    if (reload)
        reloadWithFilterApplied(false, false);
}

int AIActionDockWidget::defaultGroupingStyleForProject(QString projectUID) const
{
    // 15 is the length of "INTERNAL REVIEW". The whole uid becomes part of the settings key, so
    // each review list has its own default.
    if (projectUID.left(15) == QLatin1String("INTERNAL REVIEW"))
        return QSettings().value(QStringLiteral("defaultGroupingStyleFor") + projectUID, 0).toInt();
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
    return _mapWidget->selectionModel()->selectedRows();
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

// The plain list shows every list as a list without preview lines.
bool AIActionDockWidget::displaysAsList() const
{
    return true;
}

bool AIActionDockWidget::displaysAsListWithPreview() const
{
    return false;
}

bool AIActionDockWidget::displaysAsMap() const
{
    return false;
}

bool AIActionDockWidget::displaysAsMapWithPreview() const
{
    return false;
}

bool AIActionDockWidget::displaysAsWBS() const
{
    return false;
}

bool AIActionDockWidget::displaysAsWBSWithPreview() const
{
    return false;
}

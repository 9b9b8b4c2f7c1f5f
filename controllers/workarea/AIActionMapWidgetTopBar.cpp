// The work area's top bar (title, kind, icon, totals, sharing and member
// state) and the scope bar with the search field and its options.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QQuickItem>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/MemberModel.h"

namespace {
// The scope bar offers projects or contexts as a filter, and its choice is kept as a selector (0
// for projects, 1 for contexts) and an index. The uids found in the model are cached, then turned
// into a name list for display and a uid list of the same order, so an index from the bar leads
// back to a uid. Choosing an entry stores selector and index and requests a delayed reload; the
// load then asks the two scopeFilter methods which uid to filter by. Starting and resetting a
// search use the same reload.
const QString kDisplayAll = SpecialList::DisplayAll;
const QString kDisplayNone = SpecialList::DisplayNone;
} // namespace

// --- Top bar ---------------------------------------------------------------------

QString AIActionMapWidget::projectIconPath(QString uid, QString type, QString category, QString flagged, int iconStyle,
                                           bool multiColorIcons)
{
    return XAHelper::projectIconPath(uid, type, category, flagged, iconStyle, multiColorIcons);
}

// --- Scope bar ---------------------------------------------------------------------

void AIActionMapWidget::initScopeBar(QString searchString)
{
    initScopeBarFromRows(searchString, nullptr);
}

// Null rows, or a missing model, lead to the full reload of both lists.
void AIActionMapWidget::initScopeBarFromRows(const QString &searchString, const ScopeRows *rows)
{
    const QString projectFilter = _model ? _model->getScopeBarProjectFilterUID() : QString();
    const QString contextFilter = _model ? _model->getScopeBarContextFilterUID() : QString();
    if (rows && _model) {
        // The list's layout walk read the rows: no second walk of them.
        _scopeProjectUIDs = rows->projects;
        // Contexts collected with the rows are used if valid; otherwise they are looked up from
        // the task uids.
        _scopeContextUIDs = rows->contexts.isValid() ? rows->contexts.contexts()
                                                     : _model->getContextsUIDListForTasks(rows->uids, true);
        // From here on the list builders take the cached uids instead of asking the model.
        _scopeUIDsRead = true;
        showScopeBarLists();
    } else {
        reloadScopeBarAfterChanges(true, true);
    }
    // The index stays -1 when the selected kind has no filter, and indexOf also gives -1 when the
    // filter's uid is not in the list. Only the list of the current selector is searched.
    int index = -1;
    if (_currentFilterSelector == 1 && !contextFilter.isEmpty())
        index = _contextFilterUIDs.indexOf(contextFilter);
    else if (_currentFilterSelector == 0 && !projectFilter.isEmpty())
        index = _projectFilterUIDs.indexOf(projectFilter);
    setCurrentScopeFilter(_currentFilterSelector, index);
    setSearchText(searchString);
}

void AIActionMapWidget::initScopeBar()
{
    initScopeBar(QString());
}

// Both arguments are ignored, so the shorter overloads have the same effect. Without a model the
// cached uids stay as they were.
void AIActionMapWidget::reloadScopeBarAfterChanges(bool reloadProjects, bool reloadContexts)
{
    Q_UNUSED(reloadProjects)
    Q_UNUSED(reloadContexts)
    // The bar asks for both lists at once: one walk of the rows gives both.
    if (_model) {
        _model->getProjectsAndContextsUIDListsForModel(true, &_scopeProjectUIDs, &_scopeContextUIDs);
        _scopeUIDsRead = true;
    }
    showScopeBarLists();
}

void AIActionMapWidget::reloadScopeBarAfterChanges(bool reloadProjects)
{
    reloadScopeBarAfterChanges(reloadProjects, true);
}

void AIActionMapWidget::reloadScopeBarAfterChanges()
{
    reloadScopeBarAfterChanges(true, true);
}

QStringList AIActionMapWidget::currentViewProjectNameList()
{
    // Names and uids start anew together and must grow together. "All" takes position 0, so with
    // projects P and Q the uids are the display-all value, P and Q.
    _projectFilterNames = QStringList{tr("All")};
    _projectFilterUIDs = QStringList{kDisplayAll};
    if (_model) {
        // Once the cache was read it is used even if empty, since an empty list is a valid result.
        const QStringList uids = _scopeUIDsRead ? _scopeProjectUIDs : _model->getProjectsUIDListForModel();
        for (const QString &uid : uids) {
            // Section rows carry the list's own uid: no task belongs to it.
            if (uid.startsWith(SpecialList::InternalPrefix))
                continue;
            _projectFilterUIDs << uid;
            _projectFilterNames << _model->getProjectNameForProjectUID(uid, false);
        }
    }
    return _projectFilterNames;
}

QStringList AIActionMapWidget::currentViewContextNameList()
{
    // Two fixed entries come first here, so the first real context is at position 2, not 1 as in
    // the project list.
    _contextFilterNames = QStringList{tr("All"), tr("None")};
    _contextFilterUIDs = QStringList{kDisplayAll, kDisplayNone};
    if (_model) {
        const QStringList uids = _scopeUIDsRead ? _scopeContextUIDs : _model->getContextsUIDListForModel(true);
        for (const QString &uid : uids) {
            _contextFilterUIDs << uid;
            _contextFilterNames << _model->getContextNameForContextUID(uid);
        }
    }
    return _contextFilterNames;
}

// An index outside the list, -1 included, gives an empty uid.
QString AIActionMapWidget::projectFilterUID(int index) const
{
    return index >= 0 && index < _projectFilterUIDs.size() ? _projectFilterUIDs.at(index) : QString();
}

QString AIActionMapWidget::contextFilterUID(int index) const
{
    return index >= 0 && index < _contextFilterUIDs.size() ? _contextFilterUIDs.at(index) : QString();
}

void AIActionMapWidget::setCurrentFilterSelector(int index)
{
    // Only the selector changes; the index stays, and no reload is requested.
    _currentFilterSelector = index;
}

void AIActionMapWidget::filterProjectByNameList(int index)
{
    // An index outside the list leaves the present filter untouched.
    if (index < 0 || index >= _projectFilterUIDs.size())
        return;
    _currentFilterSelector = 0;
    _currentFilterIndex = index;
    // Selector and index are stored before the timer starts, because the load reads them after it
    // has fired.
    QTimer::singleShot(50, this, &AIActionMapWidget::_requestReload);
}

void AIActionMapWidget::filterContextByNameList(int index)
{
    if (index < 0 || index >= _contextFilterUIDs.size())
        return;
    _currentFilterSelector = 1;
    _currentFilterIndex = index;
    QTimer::singleShot(50, this, &AIActionMapWidget::_requestReload);
}

void AIActionMapWidget::scopeSelectionChanged(int index)
{
    // A selector other than 0 or 1 ignores the choice.
    if (_currentFilterSelector == 0)
        filterProjectByNameList(index);
    else if (_currentFilterSelector == 1)
        filterContextByNameList(index);
}

QString AIActionMapWidget::scopeFilterProjectUIDForLoad() const
{
    // Position 0 is "All" and -1 is no choice, so both give an empty uid, meaning no filter. Index
    // 2 gives the second listed project.
    return _currentFilterIndex > 0 && _currentFilterSelector == 0 ? projectFilterUID(_currentFilterIndex) : QString();
}

QString AIActionMapWidget::scopeFilterContextUIDForLoad() const
{
    // Index 1 gives the display-none value and index 2 the first context. Every selector other
    // than 0 counts as contexts here.
    return _currentFilterIndex > 0 && _currentFilterSelector != 0 ? contextFilterUID(_currentFilterIndex) : QString();
}

// --- Search ------------------------------------------------------------------------

void AIActionMapWidget::startSearch()
{
    // No search text is handed over; this only requests the reload.
    QTimer::singleShot(50, this, &AIActionMapWidget::_requestReload);
}

void AIActionMapWidget::resetSearch()
{
    // This clears no text itself, it requests the same reload as starting a search.
    QTimer::singleShot(50, this, &AIActionMapWidget::_requestReload);
}

void AIActionMapWidget::_requestReload()
{
    // The Kanban board is reloaded directly and returns early, so requestReload is not emitted for
    // it.
    if (_mapStyle == XA_MapStyle_KANBAN) {
        reloadKanbanBoard(true);
        return;
    }
    emit requestReload();
}

QMap<QString, int> AIActionMapWidget::searchFilterMap() const
{
    // The map is built anew on each call, so it holds the option values of that moment.
    return {{QStringLiteral("searchFilterForCompleted"), searchFilterForCompleted()},
            {QStringLiteral("searchFilterForEisenhower"), searchFilterForEisenhower()},
            {QStringLiteral("searchFilterForReviewDate"), searchFilterForReviewDate()}};
}

QString AIActionMapWidget::searchFieldOwnerName() const
{
    return QStringLiteral("mapExtRibbonBar");
}

QString AIActionMapWidget::searchFieldInputName() const
{
    return QStringLiteral("searchFieldInputDesktop");
}

/*
 * Fills the scope bar with the projects and contexts found in the current list and turns a choice
 * in it into a filter for the next load. Names and uids sit in parallel lists, so a position in
 * the bar is also the position of the uid; entries must be added to both or neither. init and
 * reloadAfterChanges end in showLists, which rebuilds the lists and signals the bar. A choice
 * stores kind (0 project, 1 context) and index and starts a delayed reload, for which
 * projectUIDForLoad and contextUIDForLoad give the filter.
 */
#include "controllers/bars/ScopeBarController.h"

#include <QTimer>

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"
#include "models/ActionModel.h"

ScopeBarController::ScopeBarController(AIActionMapWidget *workArea)
    : QObject(workArea)
    , _area(workArea)
{
}

void ScopeBarController::init(const QStringList *projectUIDs, const QStringList *contextUIDs)
{
    ActionModel *model = _area->_model;
    const QString projectFilter = model ? model->getScopeBarProjectFilterUID() : QString();
    const QString contextFilter = model ? model->getScopeBarContextFilterUID() : QString();
    // Without a model the other branch runs, and the bar shows only its fixed entries.
    if (projectUIDs && contextUIDs && model) {
        // The list's layout walk read the rows: no second walk of them.
        _readProjectUIDs = *projectUIDs;
        _readContextUIDs = *contextUIDs;
        _uidsRead = true;
        showLists();
    } else {
        reloadAfterChanges();
    }
    // Stays -1 when no filter is stored or its uid is no longer in the list. Positions include the
    // fixed entries: the first project is 1, the first context 2.
    int index = -1;
    if (_kind == 1 && !contextFilter.isEmpty())
        index = _contextUIDs.indexOf(contextFilter);
    else if (_kind == 0 && !projectFilter.isEmpty())
        index = _projectUIDs.indexOf(projectFilter);
    emit scopeFilterRequested(_kind, index);
}

void ScopeBarController::reloadAfterChanges()
{
    // The bar asks for both lists at once: one walk of the rows gives both.
    if (ActionModel *model = _area->_model) {
        model->getProjectsAndContextsUIDListsForModel(true, &_readProjectUIDs, &_readContextUIDs);
        _uidsRead = true;
    }
    showLists();
}

void ScopeBarController::showLists()
{
    // Both name lists follow the model, with or without the bar.
    const QStringList projects = projectNameList();
    // Both calls must come before the reset below, because they take the uids from the read lists
    // while _uidsRead is set.
    const QStringList contexts = contextNameList();
    emit scopeListsChanged(projects, contexts);
    // The read uids serve one rebuild. A later direct call of projectNameList or contextNameList
    // asks the model afresh.
    _uidsRead = false;
    _readProjectUIDs.clear();
    _readContextUIDs.clear();
}

QStringList ScopeBarController::projectNameList()
{
    _projectNames = QStringList{AIActionMapWidget::tr("All")};
    _projectUIDs = QStringList{QString(SpecialList::DisplayAll)};
    if (ActionModel *model = _area->_model) {
        const QStringList uids = _uidsRead ? _readProjectUIDs : model->getProjectsUIDListForModel();
        // A list read on a worker brought its projects' names along.
        QHash<QString, QString> readWithRows;
        model->takeProjectNamesOfRows(&readWithRows);
        for (const QString &uid : uids) {
            // Section rows carry the list's own uid: no task belongs to it.
            if (uid.startsWith(SpecialList::InternalPrefix))
                continue;
            _projectUIDs << uid;
            // Only projects missing from the map cost a separate name lookup in the model.
            const auto known = readWithRows.constFind(uid);
            _projectNames << (known != readWithRows.constEnd() ? known.value()
                                                               : model->getProjectNameForProjectUID(uid, false));
        }
    }
    return _projectNames;
}

QStringList ScopeBarController::contextNameList()
{
    _contextNames = QStringList{AIActionMapWidget::tr("All"), AIActionMapWidget::tr("None")};
    _contextUIDs = QStringList{QString(SpecialList::DisplayAll), QString(SpecialList::DisplayNone)};
    if (ActionModel *model = _area->_model) {
        const QStringList uids = _uidsRead ? _readContextUIDs : model->getContextsUIDListForModel(true);
        _contextUIDs << uids;
        // The names have to come back one per uid and in the same order, as only the position
        // links them.
        _contextNames << model->getContextNamesForContextUIDs(uids);
    }
    return _contextNames;
}

QString ScopeBarController::projectUID(int index) const
{
    return index >= 0 && index < _projectUIDs.size() ? _projectUIDs.at(index) : QString();
}

QString ScopeBarController::contextUID(int index) const
{
    return index >= 0 && index < _contextUIDs.size() ? _contextUIDs.at(index) : QString();
}

void ScopeBarController::setKind(int kind)
{
    _kind = kind;
}

void ScopeBarController::chooseProject(int index)
{
    // A position outside the list leaves the earlier choice in place and starts no reload.
    if (index < 0 || index >= _projectUIDs.size())
        return;
    _kind = 0;
    _index = index;
    // With the work area as context object, the timer is dropped if the work area is destroyed
    // first.
    QTimer::singleShot(50, _area, &AIActionMapWidget::_requestReload);
}

void ScopeBarController::chooseContext(int index)
{
    if (index < 0 || index >= _contextUIDs.size())
        return;
    _kind = 1;
    _index = index;
    QTimer::singleShot(50, _area, &AIActionMapWidget::_requestReload);
}

void ScopeBarController::choose(int index)
{
    // While the kind is still -1, neither branch runs and the choice is ignored.
    if (_kind == 0)
        chooseProject(index);
    else if (_kind == 1)
        chooseContext(index);
}

QString ScopeBarController::projectUIDForLoad() const
{
    // Position 0 is "All" and gives no filter. As the kind is tested here and negated in
    // contextUIDForLoad, at most one of the two returns a uid.
    return _index > 0 && _kind == 0 ? projectUID(_index) : QString();
}

QString ScopeBarController::contextUIDForLoad() const
{
    // Position 1 returns DisplayNone, so "None" is a real filter, unlike "All" at 0.
    return _index > 0 && _kind != 0 ? contextUID(_index) : QString();
}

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
const QString kDisplayAll = SpecialList::DisplayAll;
const QString kDisplayNone = SpecialList::DisplayNone;
} // namespace

// --- Top bar ---------------------------------------------------------------------

void AIActionMapWidget::initTopBar()
{
    QQuickItem *bar = findItem(QStringLiteral("mapExtTopBar"));
    if (!bar || !_model)
        return;
    const QString uid = _currentListUID;
    const int flag = _currentLoadFlag;

    QString title;
    if (flag == 0 || flag == 3)
        title = _model->getProjectNameForProjectUID(uid, false);
    else if (flag == 1)
        title = _model->getContextNameForContextUID(uid);

    const bool special = (uid.left(6) == SpecialList::GlobalPrefix && uid != SpecialList::Inbox)
                         || uid.left(8) == SpecialList::InternalPrefix;
    bar->setProperty("viewStyleSelectionEnabled", !special && (flag == 0 || flag == 3));
    if (uid == SpecialList::ProjectDashboard) {
        bar->setProperty("viewFilterSelectionEnabled", false);
        bar->setProperty("groupStyleSelectionEnabled", false);
        bar->setProperty("columnStyleSelectionEnabled", true);
    } else {
        bar->setProperty("viewFilterSelectionEnabled", true);
        bar->setProperty("columnStyleSelectionEnabled", false);
        bar->setProperty("groupStyleSelectionEnabled", uid.left(15) == SpecialList::ReviewPrefix);
    }

    const QString share = _model->getProjectShareFlagForProjectUID(uid);
    bar->setProperty("projectIsSharedByMe", share == QLatin1String("2"));

    // The members of a project the user shares; the previous list goes after
    // the property no longer holds it.
    MemberModel *previous = _memberModel;
    if (flag == 0 && share == QLatin1String("2")) {
        auto *members = new MemberModel(QSqlDatabase::database(QStringLiteral("MASTER")), uid,
                                        MemberModel::MemberOptionProject, nullptr);
        members->setNeedsRefresh();
        _memberModel = members;
        bar->setProperty("memberModel", QVariant::fromValue<QObject *>(members));
    } else {
        _memberModel = nullptr;
        bar->setProperty("memberModel", 0);
    }
    if (previous && previous != _memberModel)
        previous->deleteLater();

    bar->setProperty("projectUID", uid);
    bar->setProperty("projectTitle", title);
    setDuration(_duration);
    setProgress(_progress);

    QString kind;
    if (flag == 0)
        kind = uid.left(8) == SpecialList::InternalPrefix ? QStringLiteral("R") : QStringLiteral("P");
    else if (flag == 3)
        kind = QStringLiteral("P");
    else if (flag == 1)
        kind = QStringLiteral("C");
    bar->setProperty("projectType", kind);

    QString subtitle;
    if (uid == SpecialList::NextSteps)
        subtitle = hrtextForDayPickerSelection();
    else if (uid == SpecialList::ByDuration)
        subtitle = hrtextForDurationPickerSelection();
    bar->setProperty("displaySpanSubtitle", subtitle);

    if (kind == QLatin1String("C")) {
        bar->setProperty("projectCategory", QString::number(_model->getContextTypeForContextUID(uid)));
        bar->setProperty("projectFlagged", QString());
    } else {
        bar->setProperty("projectCategory", _model->getProjectCategoryForProjectUID(uid));
        bar->setProperty("projectFlagged", _model->getProjectFlaggedForProjectUID(uid));
    }
}

MemberModel *AIActionMapWidget::memberModel() const
{
    return _memberModel;
}

void AIActionMapWidget::updateTopViewTotals()
{
    const int mode = XASharedSettings()->value(QStringLiteral("itemListShowTotals"), 2).toInt();
    if (mode == 0 || !_model) {
        setDuration(QString());
        setProgress(0);
        return;
    }
    const int minutes = _model->totalDuration(QModelIndex());
    setDuration(XAHelper::readableStringFromDurationString(QString::number(minutes), true));
    setProgress(mode == 2 && minutes >= 1 ? _model->totalProgressPercent(QModelIndex()) : 0);
}

void AIActionMapWidget::setDuration(QString text)
{
    _duration = text;
    setQmlProperty(QStringLiteral("mapExtTopBar"), "projectDuration", text);
}

void AIActionMapWidget::setProgress(int percent)
{
    _progress = percent;
    QQuickItem *bar = findItem(QStringLiteral("mapExtTopBar"));
    if (!bar)
        return;
    bar->setProperty("projectProgress", percent > 0 ? QString::number(percent) + QLatin1Char('%') : QString());
    bar->setProperty("projectProgressValue", percent);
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
    setQmlProperty(QStringLiteral("mapExtTopBar"), "joinedProjectAsTeamMember", on);
}

void AIActionMapWidget::setProjectManagerMode(bool on)
{
    _projectManagerMode = on;
    setQmlProperty(QStringLiteral("mapExtTopBar"), "joinedProjectAsManager", on);
}

QString AIActionMapWidget::currentTitle() const
{
    QQuickItem *bar = findItem(QStringLiteral("mapExtTopBar"));
    return bar ? bar->property("projectTitle").toString() : QString();
}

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

void AIActionMapWidget::initScopeBarFromRows(const QString &searchString, const ScopeRows *rows)
{
    const QString projectFilter = _model ? _model->getScopeBarProjectFilterUID() : QString();
    const QString contextFilter = _model ? _model->getScopeBarContextFilterUID() : QString();
    if (rows && _model) {
        // The list's layout walk read the rows: no second walk of them.
        _scopeProjectUIDs = rows->projects;
        _scopeContextUIDs = rows->contexts.isValid() ? rows->contexts.contexts()
                                                     : _model->getContextsUIDListForTasks(rows->uids, true);
        _scopeUIDsRead = true;
        showScopeBarLists();
    } else {
        reloadScopeBarAfterChanges(true, true);
    }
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

void AIActionMapWidget::showScopeBarLists()
{
    QQuickItem *frame = findItem(QStringLiteral("scopeFieldFrame"));
    if (frame) {
        callQml(frame, "reloadSelectionOptions");
    } else {
        // Without the scope bar the uid lists still follow the model.
        currentViewProjectNameList();
        currentViewContextNameList();
    }
    _scopeUIDsRead = false;
    _scopeProjectUIDs.clear();
    _scopeContextUIDs.clear();
}

void AIActionMapWidget::reloadScopeBarAfterChanges(bool reloadProjects)
{
    reloadScopeBarAfterChanges(reloadProjects, true);
}

void AIActionMapWidget::reloadScopeBarAfterChanges()
{
    reloadScopeBarAfterChanges(true, true);
}

void AIActionMapWidget::setCurrentScopeFilter(int selector, int index)
{
    callQml(QStringLiteral("scopeFieldFrame"), "setCurrentScopeFilter", {selector, index});
}

QStringList AIActionMapWidget::currentViewProjectNameList()
{
    _projectFilterNames = QStringList{tr("All")};
    _projectFilterUIDs = QStringList{kDisplayAll};
    if (_model) {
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
    _currentFilterSelector = index;
}

void AIActionMapWidget::filterProjectByNameList(int index)
{
    if (index < 0 || index >= _projectFilterUIDs.size())
        return;
    _currentFilterSelector = 0;
    _currentFilterIndex = index;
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
    if (_currentFilterSelector == 0)
        filterProjectByNameList(index);
    else if (_currentFilterSelector == 1)
        filterContextByNameList(index);
}

QString AIActionMapWidget::scopeFilterProjectUIDForLoad() const
{
    return _currentFilterIndex > 0 && _currentFilterSelector == 0 ? projectFilterUID(_currentFilterIndex) : QString();
}

QString AIActionMapWidget::scopeFilterContextUIDForLoad() const
{
    return _currentFilterIndex > 0 && _currentFilterSelector != 0 ? contextFilterUID(_currentFilterIndex) : QString();
}

// --- Search ------------------------------------------------------------------------

void AIActionMapWidget::setSearchText(QString text)
{
    _searchText = text;
    setQmlProperty(QStringLiteral("searchFieldInputDesktop"), "text", text);
    if (!text.isEmpty())
        callQml(QStringLiteral("mapExtRibbonBar"), "activateSearch");
}

void AIActionMapWidget::startSearch()
{
    QTimer::singleShot(50, this, &AIActionMapWidget::_requestReload);
}

void AIActionMapWidget::startSearch(QString text)
{
    // The field's text is what the next load searches for.
    _searchText = text;
    setQmlProperty(QStringLiteral("searchFieldInputDesktop"), "text", text);
    startSearch();
}

void AIActionMapWidget::resetSearch()
{
    QTimer::singleShot(50, this, &AIActionMapWidget::_requestReload);
}

void AIActionMapWidget::_requestReload()
{
    if (_mapStyle == XA_MapStyle_KANBAN) {
        reloadKanbanBoard(true);
        return;
    }
    emit requestReload();
}

void AIActionMapWidget::deactivateSearch()
{
    callQml(QStringLiteral("mapExtRibbonBar"), "deactivateSearch");
    setQmlProperty(QStringLiteral("mapExtScopeBarFrame_"), "showTemporary", false);
}

void AIActionMapWidget::focusSearchField()
{
    QQuickItem *frame = findItem(QStringLiteral("searchFieldFrame"));
    if (!frame)
        return;
    setFocus(Qt::MouseFocusReason);
    callQml(frame, "activate");
}

int AIActionMapWidget::searchOption(const char *active, const char *option) const
{
    QQuickItem *bar = findItem(QStringLiteral("mapExtTopBar"));
    if (!bar || !bar->property(active).toBool())
        return -1;
    return bar->property(option).toInt();
}

int AIActionMapWidget::searchFilterForCompleted() const
{
    return searchOption("filterForCompletedActive", "filterForCompletedOption");
}

int AIActionMapWidget::searchFilterForEisenhower() const
{
    return searchOption("filterForEisenhowerActive", "filterForEisenhowerOption");
}

int AIActionMapWidget::searchFilterForReviewDate() const
{
    return searchOption("filterForReviewDateActive", "filterForReviewDateOption");
}

int AIActionMapWidget::searchFilterLimit() const
{
    return searchOption("filterLimitActive", "filterLimitRows");
}

QMap<QString, int> AIActionMapWidget::searchFilterMap() const
{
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

// Folded nodes of the library: one uid list per kind (focus list, projects,
// contexts), kept in the settings as an array with a count key. A change of
// a list rebuilds the tree, then writes the list back.
#include "models/ProjectListModel.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Each kind has three keys: the array, the element inside it and a separate count. They are the
// stored format, so renaming one makes folding states already saved unreadable.
const char kFocusArray[] = "focusesCollapsed";
const char kFocusElement[] = "collapsedFocus";
const char kFocusCount[] = "focusesCollapsedCount";
const char kProjectArray[] = "projectsCollapsed";
const char kProjectElement[] = "collapsedProject";
const char kProjectCount[] = "projectsCollapsedCount";
const char kContextArray[] = "contextsCollapsed";
const char kContextElement[] = "collapsedContext";
const char kContextCount[] = "contextsCollapsedCount";

} // namespace

// The presence of the count key tells whether a list was ever saved; its number isn't used, as the
// length comes from the array. A saved empty list has the key with 0 and returns empty, and only a
// missing key gives the fallback.
QStringList ProjectListModel::readCollapsedList(const char *array, const char *element, const char *countKey,
                                                const QStringList &fallback)
{
    QSettings settings;
    if (!settings.contains(QLatin1String(countKey)))
        return fallback;
    QStringList list;
    const int size = settings.beginReadArray(QLatin1String(array));
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        list << settings.value(QLatin1String(element)).toString();
    }
    settings.endArray();
    return list;
}

// Replaces the stored list as a whole and writes the count key last, even for an empty list,
// because the reader looks for that key.
void ProjectListModel::writeCollapsedList(const char *array, const char *element, const char *countKey,
                                          const QStringList &list)
{
    QSettings settings;
    // Old entries have to go first. When a list shrinks from five to two, writing alone would
    // leave the last three behind in the settings.
    settings.remove(QLatin1String(array));
    settings.beginWriteArray(QLatin1String(array), list.size());
    for (int i = 0; i < list.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QLatin1String(element), list.at(i));
    }
    settings.endArray();
    settings.setValue(QLatin1String(countKey), list.size());
}

// Until a focus list has been saved, ReviewMore starts folded. Once the user has unfolded it, the
// saved list counts, even when empty. Projects and contexts start with nothing folded.
void ProjectListModel::loadFocusTreeCollapsedState(bool reload)
{
    setCollapsedFocuses(readCollapsedList(kFocusArray, kFocusElement, kFocusCount, {SpecialList::ReviewMore}), reload);
}

void ProjectListModel::loadProjectTreeCollapsedState(bool reload)
{
    setCollapsedProjects(readCollapsedList(kProjectArray, kProjectElement, kProjectCount, {}), reload);
}

void ProjectListModel::loadContextTreeCollapsedState(bool reload)
{
    setCollapsedContexts(readCollapsedList(kContextArray, kContextElement, kContextCount, {}), reload);
}

void ProjectListModel::saveFocusTreeCollapsedState()
{
    writeCollapsedList(kFocusArray, kFocusElement, kFocusCount, _collapsedFocuses);
}

void ProjectListModel::saveProjectTreeCollapsedState()
{
    writeCollapsedList(kProjectArray, kProjectElement, kProjectCount, _collapsedProjects);
}

void ProjectListModel::saveContextTreeCollapsedState()
{
    writeCollapsedList(kContextArray, kContextElement, kContextCount, _collapsedContexts);
}

QStringList ProjectListModel::collapsedFocuses() const
{
    return _collapsedFocuses;
}

QStringList ProjectListModel::collapsedProjects() const
{
    return _collapsedProjects;
}

QStringList ProjectListModel::collapsedContexts() const
{
    return _collapsedContexts;
}

// Replaces the list in memory and doesn't save it. With reload false the tree keeps its present
// shape until something else rebuilds it.
void ProjectListModel::setCollapsedFocuses(QStringList list, bool reload)
{
    _collapsedFocuses = list;
    if (reload)
        reloadFocuses();
}

void ProjectListModel::setCollapsedProjects(QStringList list, bool reload)
{
    _collapsedProjects = list;
    if (reload)
        reloadProjects();
}

void ProjectListModel::setCollapsedContexts(QStringList list, bool reload)
{
    _collapsedContexts = list;
    if (reload)
        reloadContexts();
}

// --- Commands ------------------------------------------------------------------

void ProjectListModel::collapseFocus(QString uid)
{
    // A uid already folded needs neither a rebuild nor a write to the settings, and the list gets
    // no duplicate.
    if (_collapsedFocuses.contains(uid))
        return;
    _collapsedFocuses.append(uid);
    // Concerns the build that follows, so it has to come before the reload. The folding commands
    // below keep the same order: list, counts, reload, save.
    carryCountsIntoNextBuild();
    reloadFocuses();
    saveFocusTreeCollapsedState();
}

void ProjectListModel::expandFocus(QString uid)
{
    if (!_collapsedFocuses.contains(uid))
        return;
    // Removes every occurrence, since a list loaded or set from outside isn't checked for
    // duplicates.
    _collapsedFocuses.removeAll(uid);
    carryCountsIntoNextBuild();
    reloadFocuses();
    saveFocusTreeCollapsedState();
}

void ProjectListModel::expandAllFocuses()
{
    // The empty list is saved with count 0, so the next load doesn't fall back to the folded
    // ReviewMore.
    _collapsedFocuses.clear();
    carryCountsIntoNextBuild();
    reloadFocuses();
    saveFocusTreeCollapsedState();
}

void ProjectListModel::collapseAllFocuses()
{
    _collapsedFocuses = getSubprojectUIDListForProjectUID(QString(), _db);
    carryCountsIntoNextBuild();
    reloadFocuses();
    saveFocusTreeCollapsedState();
}

void ProjectListModel::collapseProject(QString uid)
{
    if (_collapsedProjects.contains(uid))
        return;
    _collapsedProjects.append(uid);
    carryCountsIntoNextBuild();
    reloadProjects();
    saveProjectTreeCollapsedState();
}

// Does nothing for a project that isn't folded, which spares the rebuild.
void ProjectListModel::expandProject(QString uid)
{
    if (!_collapsedProjects.contains(uid))
        return;
    _collapsedProjects.removeAll(uid);
    carryCountsIntoNextBuild();
    reloadProjects();
    saveProjectTreeCollapsedState();
}

void ProjectListModel::expandAllProjects()
{
    _collapsedProjects.clear();
    carryCountsIntoNextBuild();
    reloadProjects();
    saveProjectTreeCollapsedState();
}

void ProjectListModel::collapseAllProjects()
{
    // The empty uid asks for the list from the top of the library instead of below one project.
    // The result replaces the earlier list.
    _collapsedProjects = getSubprojectUIDListForProjectUID(QString(), _db);
    carryCountsIntoNextBuild();
    reloadProjects();
    saveProjectTreeCollapsedState();
}

void ProjectListModel::expandActiveProjects()
{
    // Replaces the list and doesn't add to it. If active A was folded and B is on hold, the list
    // becomes just B: A opens and B folds.
    _collapsedProjects = getUIDListForInactiveProjects();
    carryCountsIntoNextBuild();
    reloadProjects();
    saveProjectTreeCollapsedState();
}

void ProjectListModel::collapseContext(QString uid)
{
    if (_collapsedContexts.contains(uid))
        return;
    _collapsedContexts.append(uid);
    carryCountsIntoNextBuild();
    reloadContexts();
    saveContextTreeCollapsedState();
}

void ProjectListModel::expandContext(QString uid)
{
    if (!_collapsedContexts.contains(uid))
        return;
    _collapsedContexts.removeAll(uid);
    carryCountsIntoNextBuild();
    reloadContexts();
    saveContextTreeCollapsedState();
}

void ProjectListModel::expandAllContexts()
{
    _collapsedContexts.clear();
    carryCountsIntoNextBuild();
    reloadContexts();
    saveContextTreeCollapsedState();
}

void ProjectListModel::collapseAllContexts()
{
    // Contexts use their own list helper, again with an empty uid for the top.
    _collapsedContexts = getSubcontextUIDListForContextUID(QString());
    carryCountsIntoNextBuild();
    reloadContexts();
    saveContextTreeCollapsedState();
}

QStringList ProjectListModel::getUIDListForInactiveProjects()
{
    // On hold, cancelled or completed; a run status stored as the empty
    // text is Active.
    QStringList list;
    QSqlQuery query(_db);
    query.setForwardOnly(true);
    // In a numeric SQLite column a text sorts after any number, so an empty text would pass
    // runstatus>0; the second test keeps it out. A null status fails the comparison and isn't
    // listed either.
    if (!query.exec(QStringLiteral("select uid from aiprojects where runstatus>0 and runstatus<>'' "
                                   "and (deleted_flag=0 or deleted_flag is null)"))) {
        // A failed query gives an empty list, the same as when no project is inactive.
        xaDebug() << "SQL failed:" << query.lastError().text();
        return list;
    }
    while (query.next())
        list << query.value(0).toString();
    return list;
}

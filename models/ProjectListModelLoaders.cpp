// The tree build by model type and the loaders of projects, joined shared
// projects, contexts and swim lanes.
//
// A build reads each table once: the project and context loaders read every
// candidate row of their table in the chosen order and lay the tree down
// from the rows grouped by parent, depth first. Child tests and share flags
// come from one grouped query each; open-task counts too, once a build has
// more than a few nodes to count (BuildCache). A fold or unfold keeps the
// counts on show when nothing was written since the tree was built.
// Every walk keeps the uids of the current branch and never enters a uid
// twice, so parent links that run in a circle end.
#include "models/ProjectListModel.h"
#include "core/SpecialList.h"
#include "models/XALibraryCounts.h"
#include "core/XADepthFirst.h"

#include "core/ProjectItem.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "store/XADBRowReader.h"
#include "store/XATaskState.h"

#include <QSqlError>
#include <QSqlQuery>

#include <vector>

namespace {

// The first nodes of a build without a count are counted one by one; from
// this many on, every project (context) is counted in one grouped query.
// A build after a fold, which keeps the counts on show, counts the newly
// shown nodes one by one for longer.
const int kBatchCountThreshold = 16;
const int kBatchCountThresholdAfterFold = 96;

// The tab keeps type and uid apart, so one uid can carry different texts under two types. The code
// that fills the carried counts and the code that looks them up both build their keys here and
// must agree on the type letter.
QString carriedKey(const QString &type, const QString &uid)
{
    return type + QLatin1Char('\t') + uid;
}

// Runs one statement and leaves the query before its first row, so callers step with next(). A
// failure is logged with the SQL and reported as false; what an empty result then means is left to
// the caller.
bool execQuery(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    // Must be set before the statement runs. Callers read the rows once, front to back, so the
    // driver need not keep earlier rows in memory.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        xaDebug() << "SQL prepare failed:" << sql << query.lastError().text();
        return false;
    }
    // Binding is by position: the list must follow the order in which the question marks stand in
    // the finished SQL text, not the order in which its pieces were thought of.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        xaDebug() << "SQL failed:" << sql << query.lastError().text();
        return false;
    }
    return true;
}

// uid -> integer of a two-column grouped query.
bool readCounts(QSqlDatabase db, const QString &sql, const QVariantList &values, QHash<QString, int> &counts)
{
    // Cleared before the query runs, so after a failure the caller holds an empty map and not
    // numbers from an earlier read.
    counts.clear();
    QSqlQuery query(db);
    if (!execQuery(query, sql, values))
        return false;
    while (query.next())
        counts.insert(query.value(0).toString(), query.value(1).toInt());
    return true;
}

// These conditions are written for the table alias ai, so a query that uses them must name aiitems
// as ai.
const QString kOpenTask = XATaskState::open(QStringLiteral("ai"));
const QString kLiveTask = XATaskState::live(QStringLiteral("ai"));
// Holds one question mark, so a query that includes it must bind one authentication level at that
// position. Tasks with a null or empty protection level pass at every level.
const QString kTaskCeiling =
    QStringLiteral("(ai.protectionlevel <= ? or ai.protectionlevel is null or ai.protectionlevel='')");

} // namespace

// --- The build cache ---------------------------------------------------------

ProjectListModel::CacheScope::CacheScope(ProjectListModel *model)
    : _model(model)
{
    // Scopes nest: the build opens one and each loader it calls opens another. The counter goes 1,
    // 2, 1, 0 over a build with one loader, and the cached rows and counts are shared all the way
    // through.
    ++_model->_cache->scopes;
}

ProjectListModel::CacheScope::~CacheScope()
{
    // The end of the outermost scope drops everything, carried counts included, so nothing cached
    // outlives the build it was read for. References and pointers into the cached maps must not be
    // kept past this point.
    if (--_model->_cache->scopes <= 0)
        *_model->_cache = BuildCache();
}

// Tries the sources from cheapest to dearest: the text carried from the tree on show, then a
// single count for the first few nodes, then the grouped counts. An empty text means that no count
// is known, which is different from "0".
QString ProjectListModel::projectCountText(const QString &uid, int authenticationLevel)
{
    // Start-up builds the library first and counts it afterwards.
    if (XALibraryCounts::deferred())
        return QString();
    BuildCache &cache = *_cache;
    // Without an open scope nothing would clear the cache again, so a lone caller gets a fresh
    // count and leaves the cache untouched.
    if (cache.scopes == 0)
        return countItemsForProject(uid, authenticationLevel);
    const auto carried = cache.carried.constFind(carriedKey(QStringLiteral("P"), uid));
    if (carried != cache.carried.constEnd())
        return carried.value();
    // These two lists are not projects that open tasks are grouped under, so a lookup in the
    // grouped counts would give them 0. They go to the single count before the miss counter is
    // touched.
    const bool special = uid == SpecialList::Completed || uid == SpecialList::Trash;
    if (special)
        return countItemsForProject(uid, authenticationLevel);
    // Counts depend on the authentication level, so a map read for another level is treated as not
    // loaded.
    if (!cache.projectCountsLoaded || cache.projectCountsLevel != authenticationLevel) {
        // The counter is raised before the test: with nothing carried, nodes 1 to 16 are counted
        // singly and the 17th triggers the grouped query. With carried counts the switch comes at
        // the 97th node that was not carried.
        if (++cache.projectMisses <= (cache.carried.isEmpty() ? kBatchCountThreshold : kBatchCountThresholdAfterFold))
            return countItemsForProject(uid, authenticationLevel);
        loadProjectCounts(authenticationLevel);
    }
    // The load is marked as done even when its query failed. The text then stays empty, as a 0
    // would claim that the project has no open tasks.
    if (!cache.projectCountsOk)
        return QString();
    // The grouped query returns no row for a project without a matching task, so an absent uid in
    // a successful load really is 0.
    return QString::number(cache.projectCounts.value(uid, 0));
}

// Takes the same steps as projectCountText, with "C" keys and a miss counter of its own, so
// projects counted in the same build do not use up the allowance of the contexts.
QString ProjectListModel::contextCountText(const QString &uid, int authenticationLevel)
{
    // Start-up builds the library first and counts it afterwards.
    if (XALibraryCounts::deferred())
        return QString();
    BuildCache &cache = *_cache;
    if (cache.scopes == 0)
        return countItemsForContext(uid, authenticationLevel);
    const auto carried = cache.carried.constFind(carriedKey(QStringLiteral("C"), uid));
    if (carried != cache.carried.constEnd())
        return carried.value();
    if (!cache.contextCountsLoaded || cache.contextCountsLevel != authenticationLevel) {
        if (++cache.contextMisses <= (cache.carried.isEmpty() ? kBatchCountThreshold : kBatchCountThresholdAfterFold))
            return countItemsForContext(uid, authenticationLevel);
        loadContextCounts(authenticationLevel);
    }
    if (!cache.contextCountsOk)
        return QString();
    return QString::number(cache.contextCounts.value(uid, 0));
}

// Serves the fixed rows, whose carried texts are stored under "I" or "F" where projectCountText,
// which looks under "P", would not find them. It needs no open scope and counts at the model's own
// level.
QString ProjectListModel::fixedCountText(const QString &type, const QString &uid)
{
    // Start-up builds the library first and counts it afterwards.
    if (XALibraryCounts::deferred())
        return QString();
    const auto carried = _cache->carried.constFind(carriedKey(type, uid));
    if (carried != _cache->carried.constEnd())
        return carried.value();
    return countItemsForProject(uid, _authenticationLevel);
}

// Ties the state of the database content to the level the counts were made for: the same content
// at level 1 and at level 2 gives two fingerprints. An empty result means that the state could not
// be told.
QString ProjectListModel::countsFingerprint() const
{
    // The false asks Qt for the connection as it is, without opening it as a side effect.
    const QString content = XADBRowReader::contentFingerprint(QSqlDatabase::database(QStringLiteral("MASTER"), false));
    if (content.isEmpty())
        return QString();
    return content + QLatin1Char('/') + QString::number(_authenticationLevel);
}

bool ProjectListModel::countsCurrent() const
{
    // Two unknown states are both empty and would compare as equal, so an empty fingerprint is
    // ruled out first.
    return !_lastFingerprint.isEmpty() && _lastFingerprint == countsFingerprint();
}

// Reads the rows on show, so it has to run before they are removed. It opens no scope: the texts
// wait in the cache until the next outermost scope ends and clears them.
void ProjectListModel::carryCountsIntoNextBuild()
{
    // Only when nothing was written since the tree was built: then the
    // counts on show are the counts a new build would find.
    if (_lastFingerprint.isEmpty() || countsFingerprint() != _lastFingerprint)
        return;
    // The direct children of the root are enough, because the loaders append nodes of every depth
    // to the same parent and keep the depth in the level column.
    for (int row = 0; row < _rootItem->childCount(); ++row) {
        const ProjectItem *node = _rootItem->child(row);
        QString type = node->data(ColumnType).toString();
        // A joined project is shown with type "S" but counted through projectCountText, which
        // looks under "P". Without this change of letter its carried count would not be found.
        if (type == QLatin1String("S"))
            type = QStringLiteral("P");
        _cache->carried.insert(carriedKey(type, node->data(ColumnUID).toString()), node->data(ColumnCount).toString());
    }
}

// Answers from one grouped query per build. The test looks at deletion alone, so a project whose
// only child is hidden by the paused, canceled or completed filter still reports children.
bool ProjectListModel::projectHasLiveChildren(const QString &uid)
{
    BuildCache &cache = *_cache;
    if (cache.scopes == 0)
        return checkProjectHasChildren(uid);
    if (!cache.projectChildCountsLoaded) {
        // Set before the query, so a failed read is not repeated for each node of the build. The
        // ok flag then makes the answer false throughout.
        cache.projectChildCountsLoaded = true;
        cache.projectChildCountsOk = readCounts(_db, QStringLiteral(
            "select super_uid, count(*) from aiprojects where (deleted_flag=0 or deleted_flag is null) "
            "and super_uid is not null and super_uid<>'' group by super_uid"), {}, cache.projectChildCounts);
    }
    return cache.projectChildCountsOk && cache.projectChildCounts.value(uid, 0) > 0;
}

// The context counterpart of projectHasLiveChildren, with the same single read and the same answer
// of false after a failure.
bool ProjectListModel::contextHasLiveChildren(const QString &uid)
{
    BuildCache &cache = *_cache;
    if (cache.scopes == 0)
        return checkContextHasChildren(uid);
    if (!cache.contextChildCountsLoaded) {
        cache.contextChildCountsLoaded = true;
        cache.contextChildCountsOk = readCounts(_db, QStringLiteral(
            "select super_uid, count(*) from aicontexts where (deleted_flag=0 or deleted_flag is null) "
            "and super_uid is not null and super_uid<>'' group by super_uid"), {}, cache.contextChildCounts);
    }
    // value() gives 0 for a uid that is nobody's parent, as the grouped query returns rows for
    // parents alone.
    return cache.contextChildCountsOk && cache.contextChildCounts.value(uid, 0) > 0;
}

// Gives an empty text for a project without a member row, "2" for one with a member row and an
// empty informonprogress, and otherwise a flag taken from the access type. Inside a build the
// member table is read once for all projects.
QString ProjectListModel::shareFlagFor(const QString &uid, const QString &informonprogress)
{
    BuildCache &cache = *_cache;
    // The single lookup works from the uid alone; the informonprogress passed in is used just
    // inside a build.
    if (cache.scopes == 0)
        return getProjectShareFlagForProjectUID(uid);
    if (!cache.membersLoaded) {
        // Marked first, so a failed read counts as a table without members for the rest of the
        // build and is not tried again.
        cache.membersLoaded = true;
        QSqlQuery query(_db);
        if (execQuery(query, QStringLiteral(
                "select accessuid, accesstype from aisyncmembers "
                "where (deleted_flag=0 or deleted_flag is null) order by id"), {})) {
            while (query.next()) {
                const QString key = query.value(0).toString();
                // The rows come in order of id, so the first one seen for a uid is the oldest
                // entry and wins. Dropping the order by would make the choice arbitrary when a
                // project has several members.
                if (!cache.firstAccessType.contains(key))
                    cache.firstAccessType.insert(key, query.value(1).toString());
            }
        }
    }
    // The rows of a build are live, so their informonprogress is the live one.
    const QString accesstype = cache.firstAccessType.value(uid);
    // Covers both a uid without a member row and a first row whose access type is empty.
    if (accesstype.isEmpty())
        return QString();
    if (informonprogress.isEmpty())
        return QStringLiteral("2");
    // With informonprogress set, an access type of eight or more characters gives its last one, so
    // "abcdefg3" gives "3". A shorter text such as "abc" gives "1".
    return accesstype.size() >= 8 ? accesstype.right(1) : QStringLiteral("1");
}

// Fills the project counts for one level ahead of need. The loaders call it when they already know
// that many nodes follow, so the build does not spend sixteen single counts before it switches
// over.
void ProjectListModel::loadProjectCounts(int authenticationLevel)
{
    // A build without counts (start-up) shows none: nothing to read.
    if (XALibraryCounts::deferred())
        return;
    BuildCache &cache = *_cache;
    // Outside a scope the result would stay in the cache and grow stale. Inside one, a level that
    // is already loaded is left alone, which also protects the counts handed over by
    // reloadWithCounts.
    if (cache.scopes == 0 || (cache.projectCountsLoaded && cache.projectCountsLevel == authenticationLevel))
        return;
    // Loaded and level are set whatever the query returns; success is recorded apart in
    // projectCountsOk, so projectCountText can show an empty text without asking the database
    // again.
    cache.projectCountsLoaded = true;
    cache.projectCountsLevel = authenticationLevel;
    // The rule of countItemsForProject, for every project at once.
    cache.projectCountsOk = readCounts(QSqlDatabase::database(QStringLiteral("MASTER"), false),
        QStringLiteral("select ai.aiprojects_uid, count(distinct ai.uid) from aiitems ai where ") + kLiveTask
            + QStringLiteral(" and ") + kOpenTask + QStringLiteral(" and ") + kTaskCeiling
            + QStringLiteral(" group by ai.aiprojects_uid"),
        {authenticationLevel}, cache.projectCounts);
}

// Works as loadProjectCounts does, but joins through the link table. The count is distinct because
// a task with two live link rows to the same context appears twice in the join and must count
// once.
void ProjectListModel::loadContextCounts(int authenticationLevel)
{
    if (XALibraryCounts::deferred())
        return;
    BuildCache &cache = *_cache;
    // The first test keeps counts out of a cache that nothing would clear; the second avoids a
    // repeated read at the same level.
    if (cache.scopes == 0 || (cache.contextCountsLoaded && cache.contextCountsLevel == authenticationLevel))
        return;
    cache.contextCountsLoaded = true;
    cache.contextCountsLevel = authenticationLevel;
    // The rule of countItemsForContext, for every context at once.
    cache.contextCountsOk = readCounts(QSqlDatabase::database(QStringLiteral("MASTER"), false),
        QStringLiteral("select ac.contextuid, count(distinct ai.uid) from aiitemcontext ac, aiitems ai "
                       "where ac.itemuid=ai.uid and ") + kLiveTask
            + QStringLiteral(" and (ac.deleted_flag=0 or ac.deleted_flag is null) and ") + kOpenTask
            + QStringLiteral(" and ") + kTaskCeiling + QStringLiteral(" group by ac.contextuid"),
        {authenticationLevel}, cache.contextCounts);
}

// Rebuilds the tree with counts that were already worked out elsewhere. They are placed in the
// cache first, and the outer scope keeps the loaders' own scopes from clearing them before the
// last node is made.
void ProjectListModel::reloadWithCounts(const XALibraryCounts::Counts &counts, int authenticationLevel)
{
    // The scope keeps the counts given for the build inside it.
    CacheScope scope(this);
    // Counts made for another level, or from a failed read, are left out. The reload still runs
    // and counts for itself.
    if (counts.ok && authenticationLevel == _authenticationLevel) {
        BuildCache &cache = *_cache;
        // With loaded, ok and level set, the count loaders return at once and projectCountText
        // reads from the given map.
        cache.projectCountsLoaded = cache.projectCountsOk = true;
        cache.projectCountsLevel = authenticationLevel;
        cache.projectCounts = counts.projects;
        cache.contextCountsLoaded = cache.contextCountsOk = true;
        cache.contextCountsLevel = authenticationLevel;
        cache.contextCounts = counts.contexts;
        const QString inbox = SpecialList::Inbox;
        // The fixed rows do not look into the project map, so their three numbers are passed as
        // carried texts under the types with which fixedCountText asks for them.
        cache.carried.insert(carriedKey(QStringLiteral("I"), inbox), QString::number(counts.projects.value(inbox, 0)));
        cache.carried.insert(carriedKey(QStringLiteral("F"), SpecialList::Completed), QString::number(counts.completed));
        cache.carried.insert(carriedKey(QStringLiteral("F"), SpecialList::Trash), QString::number(counts.deleted));
    }
    fullReloadFromDB();
    emit projectListDidReload();
}

// --- Fixed nodes and the build by model type --------------------------------

ProjectItem *ProjectListModel::createNode(ProjectItem *parent, QString title, QString type, QString uid,
                                          QString count, int level, bool hasChildren, bool isOpened)
{
    // Fixed rows have no database row behind them, so the columns from category to view settings
    // are filled with "0".
    const QString zero = QStringLiteral("0");
    QList<QVariant> values;
    values.reserve(NodeColumnCount);
    // The values are positional and must follow the column order of the model, the same order
    // makeProjectNode uses. A value added or moved here shifts the columns after it.
    values << title << type << uid << count << zero << zero << zero << zero << zero << zero << zero << QString()
           << QString() << QString() << level << QString() << hasChildren << isOpened;
    // The parent is handed to the node, but the node is not yet in the parent's child list; the
    // caller appends it.
    return new ProjectItem(values, parent);
}

void ProjectListModel::setupModelDataFromDatabase(QSqlDatabase db, ProjectItem *parent, QString super_uid,
                                                  QString selectedProjectUID, int options, QString searchstring,
                                                  int authenticationLevel, int modelType)
{
    xaDebug() << "void ProjectListModel::setupModelDataFromDatabase" << super_uid << selectedProjectUID << options
              << searchstring << authenticationLevel << modelType;
    // Spans the whole build, so the loaders called below share one set of rows, child tests and
    // counts.
    CacheScope scope(this);
    // Taken before the first row is read. If something is written while the build runs, the stored
    // value no longer matches afterwards and the counts are not carried over.
    _lastFingerprint = countsFingerprint();
    _lastSuperUID = super_uid;
    _lastSelectedUID = selectedProjectUID;
    _selectedProjectUID = selectedProjectUID;
    _lastOptions = options;
    _searchstring = searchstring;

    // Returns the node so that a caller can append a row and keep its pointer in one step, as is
    // done for the inbox and the archives.
    auto append = [parent](ProjectItem *node) {
        parent->appendChild(node);
        return node;
    };
    // Section headings carry the count "-1" and level -2, one step above the -1 of the rows they
    // head. They claim children whether or not rows follow, and are open unless their uid is in
    // the given list of folded uids.
    auto header = [&](const QString &title, const QString &uid, const QStringList &collapsed) {
        return append(createNode(parent, title, QStringLiteral("I"), uid, QStringLiteral("-1"), -2, true,
                                 !collapsed.contains(uid)));
    };
    auto entry = [&](const QString &title, const QString &uid) {
        append(createNode(parent, title, QStringLiteral("I"), uid, QStringLiteral("-1"), -1, false, true));
    };
    const QString inboxUID = SpecialList::Inbox;

    switch (modelType) {
    case FocusList: {
        _projectsItem = parent;
        _inboxItem = append(createNode(parent, tr("Inbox"), QStringLiteral("I"), inboxUID,
                                       fixedCountText(QStringLiteral("I"), inboxUID), -1, false, true));
        const QString review = SpecialList::LibraryReview;
        header(tr("REVIEW"), review, _collapsedFocuses);
        // The rows of a folded section are not created at all, so opening it takes a new build and
        // not just a change of its open flag.
        if (!_collapsedFocuses.contains(review)) {
            entry(tr("Next Actions"), SpecialList::NextSteps);
            entry(tr("Urgent & Important"), SpecialList::UrgentAndImportant);
            entry(tr("By Duration"), SpecialList::ByDuration);
            entry(tr("Project Dashboard"), SpecialList::ProjectDashboard);
        }
        const QString more = SpecialList::ReviewMore;
        header(tr("REVIEW MORE"), more, _collapsedFocuses);
        if (!_collapsedFocuses.contains(more)) {
            entry(tr("Urgent"), SpecialList::Urgent);
            entry(tr("Important"), SpecialList::Important);
            entry(tr("Prioritized"), SpecialList::Priority);
            entry(tr("Repeating"), SpecialList::Repeating);
            entry(tr("Everything"), SpecialList::Everything);
        }
        const QString quick = SpecialList::QuickAccess;
        header(tr("QUICK ACCESS"), quick, _collapsedFocuses);
        // The quick access projects are laid out at level -1, in line with the fixed entries of
        // the other sections. _quickAccessLoader decides which projects are chosen.
        if (!_collapsedFocuses.contains(quick))
            setupModelDataForProjectsFromDatabase(db, parent, super_uid, selectedProjectUID, options, searchstring,
                                                  authenticationLevel, -1, _quickAccessLoader);
        // The heading appears when at least one joined project exists, and a failed count reads as
        // none. The test comes before the fold check, so a folded section keeps its heading.
        if (countSharedProjects() > 0) {
            const QString joined = SpecialList::JoinedProjects;
            header(tr("JOINED PROJECTS"), joined, _collapsedFocuses);
            if (!_collapsedFocuses.contains(joined))
                setupModelDataForSharedProjectsFromDatabase(db, parent, super_uid, selectedProjectUID, options,
                                                            searchstring, authenticationLevel, -1);
        }
        break;
    }
    case ProjectTree: {
        _projectsItem = parent;
        setupModelDataForProjectsFromDatabase(db, parent, super_uid, selectedProjectUID, options, searchstring,
                                              authenticationLevel, 0, QString());
        // A search shows the matching projects alone, without the archives section below them.
        if (!searchstring.isEmpty())
            break;
        const QString archives = SpecialList::Archives;
        _archivesItem = header(tr("ARCHIVES"), archives, _collapsedProjects);
        if (!_collapsedProjects.contains(archives)) {
            const QString completed = SpecialList::Completed;
            const QString trash = SpecialList::Trash;
            // Completed and Trash get their counts through fixedCountText with type "F", the
            // letter under which reloadWithCounts stores them.
            append(createNode(parent, tr("COMPLETED"), QStringLiteral("F"), completed,
                              fixedCountText(QStringLiteral("F"), completed), -1, false, true));
            append(createNode(parent, tr("TRASH"), QStringLiteral("F"), trash,
                              fixedCountText(QStringLiteral("F"), trash), -1, false, true));
        }
        break;
    }
    case ContextTree:
        _contextsItem = parent;
        setupModelDataForContextsFromDatabase(db, parent, super_uid, selectedProjectUID, options, searchstring,
                                              authenticationLevel, 0);
        break;
    case ProjectPicker: {
        _projectsItem = parent;
        // Picker rows differ from createNode rows in their last columns: the level is the text
        // "0", and both the children flag and the open flag are false, so they stand as plain
        // choices beside the top projects.
        auto pickerRow = [&](const QString &title, const QString &uid) {
            const QString zero = QStringLiteral("0");
            QList<QVariant> values;
            values << title << QStringLiteral("I") << uid << QStringLiteral("-1") << zero << zero << zero << zero
                   << zero << zero << zero << QString() << QString() << QString() << zero << QString() << false
                   << false;
            return append(new ProjectItem(values, parent));
        };
        if (_includeInbox)
            _inboxItem = pickerRow(tr("Inbox"), inboxUID);
        // This row has an empty uid, the same value under which projectChildrenMap files projects
        // without a parent.
        if (_includeTopLevel)
            pickerRow(tr("Top Level"), QString());
        setupModelDataForProjectsFromDatabase(db, parent, super_uid, selectedProjectUID, options, searchstring,
                                              authenticationLevel, 0, QString());
        break;
    }
    case SwimLanePicker:
        setupModelDataForKanbanSwimLanesFromDatabase(db, parent, super_uid, selectedProjectUID, options,
                                                     searchstring, authenticationLevel, 0);
        break;
    // An unknown model type adds no rows, yet the signal below is still sent.
    default:
        break;
    }
    emit projectListDidReload();
}

// --- Projects ----------------------------------------------------------------

QString ProjectListModel::projectSelectHead() const
{
    // readProjectRows takes the columns by position, 0 for uid up to 12 for super_uid. New columns
    // belong at the end, where manualOrder already goes, or the reader must change with them.
    QString sql = QStringLiteral(
        "select p.uid, p.name, p.type, p.viewsettings, p.category, p.flagged, p.status, p.runstatus, "
        "p.task_priority, p.task_type, p.informonprogress, p.publish_flag, p.super_uid");
    // The manualOrder column exists for sort order 0 alone, and projectOrderClause names it in the
    // same case. The two tests must stay in step, or the statement will not prepare.
    if (_projectSortOrder == 0) {
        // The position of the project's first library order row.
        sql += QStringLiteral(
            ", o.sorting as manualOrder from aiprojects p left join "
            "(select substr(aiprojects_uid, 7) as puid, sorting, min(id) from aiitemsorting "
            "where substr(aiprojects_uid, 1, 6)='PSORT ' group by aiprojects_uid) o on o.puid=p.uid");
    } else {
        sql += QStringLiteral(" from aiprojects p");
    }
    // The head ends inside a where clause that already has a condition, so the pieces appended to
    // it start with " and".
    return sql + QStringLiteral(" where p.uid not like 'GLOBAL%'");
}

QString ProjectListModel::projectFilterClauses() const
{
    // Adds the conditions shared by the tree and the flat project lists. It holds no question
    // marks, so it can follow a selection without disturbing the order of the bound values.
    QString sql = QStringLiteral(" and (p.deleted_flag=0 or p.deleted_flag is null)");
    // In SQL, null <> 1 is not true. Without the extra tests a project with no run status would
    // vanish together with the paused ones; the two conditions below need the tests for the same
    // reason.
    if (!_showPaused)
        sql += QStringLiteral(" and (p.runstatus <> 1 or p.runstatus='' or p.runstatus is null)");
    if (!_showCanceled)
        sql += QStringLiteral(" and (p.runstatus <> 2 or p.runstatus='' or p.runstatus is null)");
    if (!_showCompleted)
        sql += QStringLiteral(" and (p.runstatus <> 3 or p.runstatus='' or p.runstatus is null)");
    // Keeps joined projects out of the project tree. The loader for joined projects selects by the
    // opposite test, so a project falls into one of the two groups.
    return sql + QStringLiteral(" and (p.informonprogress is null or p.informonprogress = '')");
}

QString ProjectListModel::projectOrderClause() const
{
    switch (_projectSortOrder) {
    case 0:
        // A project without an order row has a null manualOrder and is moved behind the placed
        // ones by the large number. Ties are settled by id, which keeps the order stable between
        // builds.
        return QStringLiteral(" order by coalesce(manualOrder, 999999999) asc, p.id");
    case 2:
        return QStringLiteral(" order by p.runstatus, p.name");
    case 3:
        return QStringLiteral(" order by p.start_dt desc, p.flagged desc, p.name");
    case 4:
        return QStringLiteral(" order by p.end_dt desc, p.flagged desc, p.name");
    case 5:
        return QStringLiteral(" order by p.flagged desc, p.category, p.runstatus, p.status desc, p.name");
    default:
        // This is the order for values without a case of their own. It compares names through
        // upper(), while the cases above sort by the name as stored.
        return QStringLiteral(" order by upper(p.name), p.flagged desc, p.category, p.runstatus, p.status desc");
    }
}

// Adds to the list it is given and does not clear it. When the query fails the list stays as it
// was, and the callers here go on with an empty one.
bool ProjectListModel::readProjectRows(QSqlDatabase db, const QString &sql, const QVariantList &values,
                                       QList<ProjectRow> &rows)
{
    QSqlQuery query(db);
    if (!execQuery(query, sql, values))
        return false;
    while (query.next()) {
        ProjectRow row;
        // The positions follow projectSelectHead. A null column becomes an empty string, so the
        // code further on tests for empty and need not tell the two apart.
        row.uid = query.value(0).toString();
        row.name = query.value(1).toString();
        row.type = query.value(2).toString();
        row.viewsettings = query.value(3).toString();
        row.category = query.value(4).toString();
        row.flagged = query.value(5).toString();
        row.status = query.value(6).toString();
        row.runstatus = query.value(7).toString();
        row.taskPriority = query.value(8).toString();
        row.taskType = query.value(9).toString();
        row.informonprogress = query.value(10).toString();
        row.publishFlag = query.value(11).toString();
        row.superUID = query.value(12).toString();
        rows << row;
    }
    return true;
}

// Reads the filtered projects once and groups them by parent uid. Parents that are null or empty
// both end up under the empty key, which is the top level. The returned reference holds while a
// cache scope is open.
const QHash<QString, QList<ProjectListModel::ProjectRow>> &ProjectListModel::projectChildrenMap(QSqlDatabase db)
{
    BuildCache &cache = *_cache;
    if (!cache.projectMapLoaded) {
        // Set before the read, so a failed query leaves an empty map for this build and is not
        // repeated for each node.
        cache.projectMapLoaded = true;
        QList<ProjectRow> rows;
        readProjectRows(db, projectSelectHead() + projectFilterClauses() + projectOrderClause(), {}, rows);
        // Rows are appended in query order, so siblings keep the chosen sort order. A child whose
        // parent was filtered out still gets its group, but the walk does not reach it: hiding a
        // paused project hides the branch below it too.
        for (const ProjectRow &row : rows)
            cache.projectChildren[row.superUID].append(row);
    }
    return cache.projectChildren;
}

ProjectItem *ProjectListModel::makeProjectNode(ProjectItem *parent, const ProjectRow &row, int level,
                                               int authenticationLevel)
{
    // The focus list has its own list of folded uids, so folding a project under quick access
    // leaves its state in the project tree alone.
    const QStringList &collapsed = _modelType == FocusList ? _collapsedFocuses : _collapsedProjects;
    QList<QVariant> values;
    values.reserve(NodeColumnCount);
    // Values are given in column order. projectCountText may start the grouped count here, so
    // making a node can run a query.
    values << row.name << QStringLiteral("P") << row.uid << projectCountText(row.uid, authenticationLevel)
           << row.category << row.flagged << row.status << row.runstatus << row.taskPriority << row.taskType
           << row.viewsettings << row.informonprogress << row.publishFlag
           << shareFlagFor(row.uid, row.informonprogress) << level << row.superUID
           << projectHasLiveChildren(row.uid) << !collapsed.contains(row.uid);
    ProjectItem *node = new ProjectItem(values, parent);
    parent->appendChild(node);
    return node;
}

// Lays rows of any depth under one parent; the level passed to makeProjectNode is what marks the
// depth. The path holds the uids of the current branch: with A above B and B above A, the walk
// shows A and B and then stops.
void ProjectListModel::appendProjectRows(ProjectItem *parent, const QList<ProjectRow> &rows, int level,
                                         bool descend, int authenticationLevel, QSqlDatabase db,
                                         QSet<QString> &path)
{
    // Depth first with a stack of its own, so a chain of any depth cannot
    // overflow the call stack.
    const QStringList &collapsed = _modelType == FocusList ? _collapsedFocuses : _collapsedProjects;
    XADepthFirst::walkRows(
        rows, level, path,
        [&](const ProjectRow &row, int rowLevel) {
            // The node is made before the fold test, so a folded project is itself visible and
            // just its children are left out.
            makeProjectNode(parent, row, rowLevel, authenticationLevel);
            // With descend false the walk stays on the given rows, as the quick lists and searches
            // need.
            return descend && !collapsed.contains(row.uid);
        },
        [&](const QString &uid) -> const QList<ProjectRow> * {
            // Hands the walk a pointer into the cached map, which saves a copy per branch. The map
            // is filled once and not changed afterwards, so the pointer stays good for the whole
            // walk. A null pointer stands for no children.
            const auto &children = projectChildrenMap(db);
            const auto it = children.constFind(uid);
            return it == children.constEnd() ? nullptr : &it.value();
        });
}

// Has three ways to go: the nested tree below super_uid, a flat quick list chosen by key, or a
// flat search by name. Only the first follows parent links; the other two read their own selection
// with one query.
void ProjectListModel::setupModelDataForProjectsFromDatabase(QSqlDatabase db, ProjectItem *parent,
                                                             QString super_uid, QString selectedProjectUID,
                                                             int options, QString searchstring,
                                                             int authenticationLevel, int level,
                                                             QString quickAccessLoader)
{
    xaDebug() << "void ProjectListModel::setupModelDataForProjectsFromDatabase" << super_uid << selectedProjectUID
              << options << searchstring << authenticationLevel << level << quickAccessLoader;
    if (!parent)
        return;
    // Inside a build this joins the open scope. Called by itself, it gets a cache that lasts for
    // this call.
    CacheScope scope(this);
    // Dates of the quick lists: today in UTC, as stored dates compare.
    const QDate today = XAClock::nowUtc().date();
    // Year, month and day with leading zeros sort as text in date order, so the SQL below can
    // compare them as strings.
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    // Lets through a null, empty, 0 or 1 run status. The general filters still apply afterwards,
    // so a project with status 1 shows when _showPaused is set as well.
    const QString activeOrOnHold = QStringLiteral(" and (p.runstatus is null or p.runstatus='' or p.runstatus < 2)");
    QString selection;
    QVariantList values;
    bool quickList = true;
    if (quickAccessLoader == QLatin1String("QUICK_FLAGGED")) {
        selection = QStringLiteral(" and p.flagged=1") + activeOrOnHold;
    } else if (quickAccessLoader == QLatin1String("QUICK_RED")) {
        selection = QStringLiteral(" and p.status=2") + activeOrOnHold;
    } else if (quickAccessLoader == QLatin1String("QUICK_YELLOW")) {
        selection = QStringLiteral(" and p.status=1") + activeOrOnHold;
    } else if (quickAccessLoader == QLatin1String("QUICK_UPCOMING")) {
        // Both ends are excluded. With plain dates and today at 2024-03-01, the bounds are
        // 2024-03-01 and 2024-03-15, so starts from March 2 to March 14 match.
        selection = QStringLiteral(" and (p.start_dt > ? and p.start_dt < ?)");
        values << todayText << today.addDays(14).toString(QStringLiteral("yyyy-MM-dd"));
    } else if (quickAccessLoader == QLatin1String("QUICK_RUNNING")) {
        // An empty text sorts before every date, so without the first test projects that have no
        // start date would count as running. The overdue list guards its end date in the same way.
        selection = QStringLiteral(" and (p.start_dt <> '' and p.start_dt < ?)");
        values << todayText;
    } else if (quickAccessLoader == QLatin1String("QUICK_OVERDUE")) {
        selection = QStringLiteral(" and (p.end_dt <> '' and p.end_dt < ?)");
        values << todayText;
    } else {
        // Reached for an empty key and for an unknown one. An unknown key without a search lists
        // the direct children of super_uid, without going deeper.
        quickList = false;
    }
    _selectedProjectUID.clear();

    if (quickAccessLoader.isEmpty() && searchstring.isEmpty()) {
        // The tree below super_uid, every level in the same order.
        const auto &children = projectChildrenMap(db);
        // Counts the rows of all groups, including those under folded projects, so it is an upper
        // estimate of the nodes to come and not their exact number.
        int candidates = 0;
        for (const auto &group : children)
            candidates += group.size();
        // Loads the grouped counts ahead when 16 or more rows are in play. With carried counts
        // most nodes already have their text, so the decision is left to the higher limit in
        // projectCountText.
        if (_cache->carried.isEmpty() && candidates >= kBatchCountThreshold)
            loadProjectCounts(authenticationLevel);
        QSet<QString> path;
        // The root of the branch is not among the rows, so it is put on the path by hand.
        // Otherwise a circle that leads back to super_uid would list it below itself.
        if (!super_uid.isEmpty())
            path.insert(super_uid);
        appendProjectRows(parent, children.value(super_uid), level, true, authenticationLevel, db, path);
        return;
    }
    // A quick list picks from all levels, and so does a search, so the parent condition applies
    // when neither is in use.
    if (!quickList && searchstring.isEmpty()) {
        if (super_uid.isEmpty()) {
            selection = QStringLiteral(" and (p.super_uid='' or p.super_uid is null)");
        } else {
            selection = QStringLiteral(" and p.super_uid=?");
            values << super_uid;
        }
    }
    // Added to a quick selection if there is one. The text is bound after the dates, matching its
    // place at the end of the selection.
    if (!searchstring.isEmpty()) {
        selection += QStringLiteral(" and p.name like ?");
        values << QStringLiteral("%") + searchstring + QStringLiteral("%");
    }
    QList<ProjectRow> rows;
    readProjectRows(db, projectSelectHead() + selection + projectFilterClauses() + projectOrderClause(), values,
                    rows);
    // Here the number of nodes is known exactly, as a flat list shows one node per row.
    if (_cache->carried.isEmpty() && rows.size() >= kBatchCountThreshold)
        loadProjectCounts(authenticationLevel);
    // Nothing is entered from a flat list, so the path starts out empty.
    QSet<QString> path;
    appendProjectRows(parent, rows, level, false, authenticationLevel, db, path);
}

// Uses the same conditions as the loader of joined projects without a search, so the heading and
// the rows under it agree. A failed query gives 0, which hides the section.
int ProjectListModel::countSharedProjects()
{
    QSqlQuery query(_db);
    if (!execQuery(query, QStringLiteral(
            "select count(*) from aiprojects where uid not like 'GLOBAL%' and "
            "(deleted_flag=0 or deleted_flag is null) and (informonprogress is not null and informonprogress <> '')"),
                   {}))
        return 0;
    int count = 0;
    while (query.next())
        count = query.value(0).toInt();
    return count;
}

// Refreshes the node in place, and does nothing when the uid is not on show. Its position, level,
// parent and child flag stay as built, so a project that was moved or should sort elsewhere needs
// a new build.
void ProjectListModel::reloadProjectFromDatabaseForUID(QString uid)
{
    xaDebug() << "void ProjectListModel::reloadProjectFromDatabaseForUID" << uid;
    const QModelIndex index = indexForUID(uid);
    if (!index.isValid())
        return;
    ProjectItem *node = static_cast<ProjectItem *>(index.internalPointer());
    QSqlQuery query(_db);
    if (execQuery(query, QStringLiteral(
            "select uid, name, type, viewsettings, category, flagged, status, runstatus, task_priority, task_type, "
            "informonprogress, publish_flag, super_uid from aiprojects where uid=?"), {uid})) {
        while (query.next()) {
            node->setData(ColumnName, query.value(1).toString());
            // Counted fresh for this one project at the model's level; the build cache plays no
            // part here.
            node->setData(ColumnCount, countItemsForProject(uid, _authenticationLevel));
            node->setData(ColumnCategory, query.value(4).toString());
            node->setData(ColumnFlagged, query.value(5).toString());
            node->setData(ColumnStatus, query.value(6).toString());
            node->setData(ColumnRunStatus, query.value(7).toString());
            node->setData(ColumnViewSettings, query.value(3).toString());
            node->setData(ColumnInformOnProgress, query.value(10).toString());
            node->setData(ColumnPublishFlag, query.value(11).toString());
            node->setData(ColumnISharedIt, getProjectShareFlagForProjectUID(uid));
        }
    }
    reloadIndex(index);
}

// --- Joined shared projects --------------------------------------------------

void ProjectListModel::setupModelDataForSharedProjectsFromDatabase(QSqlDatabase db, ProjectItem *parent,
                                                                   QString super_uid, QString selectedProjectUID,
                                                                   int options, QString searchstring,
                                                                   int authenticationLevel, int level)
{
    xaDebug() << "void ProjectListModel::setupModelDataForSharedProjectsFromDatabase" << super_uid
              << selectedProjectUID << options << searchstring << authenticationLevel << level;
    if (!parent)
        return;
    CacheScope scope(this);
    // Reads by position like projectSelectHead, but without super_uid, since a joined project is
    // shown without its parent.
    QString sql = QStringLiteral(
        "select uid, name, type, viewsettings, category, flagged, status, runstatus, task_priority, task_type, "
        "informonprogress, publish_flag from aiprojects where uid not like 'GLOBAL%'");
    QVariantList values;
    if (!searchstring.isEmpty()) {
        sql += QStringLiteral(" and name like ?");
        values << QStringLiteral("%") + searchstring + QStringLiteral("%");
    }
    // The reverse of the last condition in projectFilterClauses. The switches for paused, canceled
    // and completed projects are not applied to joined ones.
    sql += QStringLiteral(" and (deleted_flag=0 or deleted_flag is null) "
                          "and (informonprogress is not null and informonprogress <> '')");
    switch (_projectSortOrder) {
    case 1:
        sql += QStringLiteral(" order by runstatus, name");
        break;
    case 2:
        sql += QStringLiteral(" order by colorder, name");
        break;
    case 3:
        sql += QStringLiteral(" order by start_dt desc, flagged desc, name");
        break;
    case 4:
        sql += QStringLiteral(" order by end_dt desc, flagged desc, name");
        break;
    default:
        sql += QStringLiteral(" order by flagged desc, category, runstatus, status desc, name");
        break;
    }
    QSqlQuery query(db);
    if (!execQuery(query, sql, values))
        return;
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(NodeColumnCount);
        const QString uid = query.value(0).toString();
        // The type shown is "S", while the count is looked up as for an ordinary project, which is
        // why carryCountsIntoNextBuild stores it under "P".
        row << query.value(1).toString() << QStringLiteral("S") << uid
            << projectCountText(uid, authenticationLevel) << query.value(4).toString() << query.value(5).toString()
            << query.value(6).toString() << query.value(7).toString() << query.value(8).toString()
            << query.value(9).toString() << query.value(3).toString() << query.value(10).toString()
            << query.value(11).toString() << QString() << level
            // A joined project is listed alone: no parent, no children, open.
            << QString() << false << true;
        parent->appendChild(new ProjectItem(row, parent));
    }
}

// --- Contexts ----------------------------------------------------------------

QString ProjectListModel::contextSelectHead() const
{
    // readContextRows depends on this column order, 0 for uid up to 6 for super_uid.
    QString sql = QStringLiteral("select c.uid, c.subject, c.type, c.viewsettings, c.flagged, c.status, c.super_uid");
    // An order row is keyed by a six-character prefix and the uid: 'CSORT abc' splits into 'CSORT
    // ' with its blank and 'abc' from the seventh character on. contextOrderClause uses
    // manualOrder in the same case.
    if (_contextSortOrder == 0) {
        sql += QStringLiteral(
            ", o.sorting as manualOrder from aicontexts c left join "
            "(select substr(aiprojects_uid, 7) as cuid, sorting, min(id) from aiitemsorting "
            "where substr(aiprojects_uid, 1, 6)='CSORT ' group by aiprojects_uid) o on o.cuid=c.uid");
    } else {
        sql += QStringLiteral(" from aicontexts c");
    }
    // Ends with a bare where, unlike the project head, so the caller's first condition must come
    // without an "and".
    return sql + QStringLiteral(" where");
}

QString ProjectListModel::contextOrderClause() const
{
    switch (_contextSortOrder) {
    case 0:
        // Contexts without a place of their own go to the end, in order of id.
        return QStringLiteral(" order by coalesce(manualOrder, 999999999) asc, c.id");
    case 7:
        return QStringLiteral(" order by c.adr_acronym, c.subject");
    case 8:
        return QStringLiteral(" order by c.location_name, c.subject");
    default:
        return QStringLiteral(" order by upper(c.subject)");
    }
}

bool ProjectListModel::readContextRows(QSqlDatabase db, const QString &sql, const QVariantList &values,
                                       QList<ContextRow> &rows)
{
    QSqlQuery query(db);
    if (!execQuery(query, sql, values))
        return false;
    while (query.next()) {
        ContextRow row;
        row.uid = query.value(0).toString();
        row.subject = query.value(1).toString();
        row.type = query.value(2).toString();
        row.viewsettings = query.value(3).toString();
        row.flagged = query.value(4).toString();
        row.status = query.value(5).toString();
        row.superUID = query.value(6).toString();
        rows << row;
    }
    return true;
}

// Groups the contexts that are not deleted by parent uid, with the empty key for the top level. As
// with the projects, one read serves the build, siblings keep the query order, and a failed read
// leaves the map empty.
const QHash<QString, QList<ProjectListModel::ContextRow>> &ProjectListModel::contextChildrenMap(QSqlDatabase db)
{
    BuildCache &cache = *_cache;
    if (!cache.contextMapLoaded) {
        cache.contextMapLoaded = true;
        QList<ContextRow> rows;
        readContextRows(db, contextSelectHead() + QStringLiteral(" (c.deleted_flag=0 or c.deleted_flag is null)")
                                + contextOrderClause(), {}, rows);
        for (const ContextRow &row : rows)
            cache.contextChildren[row.superUID].append(row);
    }
    return cache.contextChildren;
}

ProjectItem *ProjectListModel::makeContextNode(ProjectItem *parent, const ContextRow &row, int level,
                                               int authenticationLevel)
{
    // Fills the three columns for run status, task priority and task type, for which the context
    // query reads nothing.
    const QString none = QStringLiteral("-1");
    QList<QVariant> values;
    values.reserve(NodeColumnCount);
    // The context type goes into the column that holds the category of a project;
    // reloadContextFromDatabaseForUID writes it to the same place.
    values << row.subject << QStringLiteral("C") << row.uid << contextCountText(row.uid, authenticationLevel)
           << row.type << row.flagged << row.status << none << none << none << row.viewsettings << QString()
           << QString() << QString() << level << row.superUID << contextHasLiveChildren(row.uid)
           << !_collapsedContexts.contains(row.uid);
    ProjectItem *node = new ProjectItem(values, parent);
    parent->appendChild(node);
    return node;
}

// Nodes of all depths go under the one parent, and the path ends circles, as in appendProjectRows.
void ProjectListModel::appendContextRows(ProjectItem *parent, const QList<ContextRow> &rows, int level,
                                         bool descend, int authenticationLevel, QSqlDatabase db,
                                         QSet<QString> &path)
{
    // Depth first with a stack of its own (see appendProjectRows).
    XADepthFirst::walkRows(
        rows, level, path,
        [&](const ContextRow &row, int rowLevel) {
            // Made before the fold test, so a folded context keeps its own row.
            makeContextNode(parent, row, rowLevel, authenticationLevel);
            return descend && !_collapsedContexts.contains(row.uid);
        },
        [&](const QString &uid) -> const QList<ContextRow> * {
            const auto &children = contextChildrenMap(db);
            const auto it = children.constFind(uid);
            return it == children.constEnd() ? nullptr : &it.value();
        });
}

// Chooses the starting rows in one of three ways, by deletion mark, by name or by parent, and
// hands them to appendContextRows. A search stays flat, as its hits can come from any level.
void ProjectListModel::setupModelDataForContextsFromDatabase(QSqlDatabase db, ProjectItem *parent,
                                                             QString super_uid, QString selectedProjectUID,
                                                             int options, QString searchstring,
                                                             int authenticationLevel, int level)
{
    xaDebug() << "void ProjectListModel::setupModelDataForContextsFromDatabase" << super_uid << selectedProjectUID
              << options << searchstring << authenticationLevel << level;
    if (!parent)
        return;
    CacheScope scope(this);
    QList<ContextRow> rows;
    bool descend = searchstring.isEmpty();
    if (super_uid == SpecialList::Trash) {
        readContextRows(db, contextSelectHead() + QStringLiteral(" c.deleted_flag=1") + contextOrderClause(), {},
                        rows);
    } else if (!searchstring.isEmpty()) {
        readContextRows(db, contextSelectHead()
                                + QStringLiteral(" c.subject like ? and (c.deleted_flag=0 or c.deleted_flag is null)")
                                + contextOrderClause(),
                        {QStringLiteral("%") + searchstring + QStringLiteral("%")}, rows);
        descend = false;
    } else {
        rows = contextChildrenMap(db).value(super_uid);
    }
    // A flat list counts its own rows. When the walk may go deeper, the whole map is counted
    // instead, since the starting rows say nothing about how many lie below them.
    int candidates = rows.size();
    if (descend) {
        candidates = 0;
        for (const auto &group : contextChildrenMap(db))
            candidates += group.size();
    }
    if (_cache->carried.isEmpty() && candidates >= kBatchCountThreshold)
        loadContextCounts(authenticationLevel);
    QSet<QString> path;
    // The Trash uid stands for a selection and is no context that a parent link could lead back
    // to, so it is kept off the path.
    if (!super_uid.isEmpty() && super_uid != SpecialList::Trash)
        path.insert(super_uid);
    appendContextRows(parent, rows, level, descend, authenticationLevel, db, path);
}

// Updates the shown node without moving it, like reloadProjectFromDatabaseForUID. A uid without a
// table row keeps its old values, and the index is still reloaded.
void ProjectListModel::reloadContextFromDatabaseForUID(QString uid)
{
    xaDebug() << "void ProjectListModel::reloadContextFromDatabaseForUID" << uid;
    const QModelIndex index = indexForUID(uid);
    if (!index.isValid())
        return;
    ProjectItem *node = static_cast<ProjectItem *>(index.internalPointer());
    QSqlQuery query(_db);
    if (execQuery(query, QStringLiteral(
            "select uid, subject, type, viewsettings, flagged, status, super_uid from aicontexts where uid=?"),
                  {uid})) {
        while (query.next()) {
            node->setData(ColumnName, query.value(1).toString());
            // Counted at the model's level, as the full load counts.
            node->setData(ColumnCount, countItemsForContext(query.value(0).toString(), _authenticationLevel));
            node->setData(ColumnCategory, query.value(2).toString());
            node->setData(ColumnFlagged, query.value(4).toString());
            node->setData(ColumnStatus, query.value(5).toString());
            node->setData(ColumnViewSettings, query.value(3).toString());
        }
    }
    reloadIndex(index);
}

// Reads nothing from the database here; it just finds the node by uid and passes its index on. An
// empty uid is turned away first because it names no single item.
void ProjectListModel::reloadItemForUID(QString uid)
{
    if (uid.isEmpty())
        return;
    const QModelIndex index = indexForUID(uid);
    if (index.isValid())
        reloadIndex(index);
}

// Fetches the name alone, which is lighter than reloadProjectFromDatabaseForUID as no count is
// made.
void ProjectListModel::reloadProjectNameForIndexFromDatabase(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The uid is taken from the same row, so the index passed in may point at any column.
    const QString uid = index.sibling(index.row(), ColumnUID).data(Qt::DisplayRole).toString();
    QString name;
    QSqlQuery query(_db);
    if (execQuery(query, QStringLiteral("select name from aiprojects where uid=?"), {uid})) {
        while (query.next())
            name = query.value(0).toString();
    }
    // The parameter hides the method of the same name, hence this->index. The new index addresses
    // the name column of the same row under the same parent.
    setData(this->index(index.row(), ColumnName, index.parent()), name, Qt::EditRole);
    reloadIndex(index);
}

// --- Swim lanes of one project -------------------------------------------------

void ProjectListModel::setupModelDataForKanbanSwimLanesFromDatabase(QSqlDatabase db, ProjectItem *parent,
                                                                    QString super_uid, QString selectedProjectUID,
                                                                    int options, QString searchstring,
                                                                    int authenticationLevel, int level)
{
    xaDebug() << "void ProjectListModel::setupModelDataForKanbanSwimLanesFromDatabase" << super_uid
              << selectedProjectUID << options << searchstring << authenticationLevel << level;
    if (!parent)
        return;
    // A lane's place in the project as the board takes it: the first of its
    // order rows (two devices' orders can both arrive by sync).
    QString sql = QStringLiteral(
        "select uid, name, custom_icon_id, color, flagged, status, super_uid, "
        "(select min(sorting) from aikanbanstreamsorting aso where aso.aikanbanstreams_uid=(aikanbanstreams.uid) "
        "and aso.ASSOC_TYPE='L' and aso.ASSOC_TARGET=?) as manualOrder from aikanbanstreams where");
    // The project uid is bound twice. For super_uid X in project P the list ends up as P, X, P:
    // the order lookup in the select, the parent test, then the last condition. In the two other
    // cases it is P, P.
    QVariantList values{selectedProjectUID};
    if (super_uid == SpecialList::Trash) {
        sql += QStringLiteral(" deleted_flag=1");
    } else if (super_uid.isEmpty()) {
        sql += QStringLiteral(" (super_uid='' or super_uid is null) and (deleted_flag=0 or deleted_flag is null)");
    } else {
        sql += QStringLiteral(" super_uid=? and (deleted_flag=0 or deleted_flag is null)");
        values << super_uid;
    }
    // Limits the lanes to the project. Those without an order row follow the placed ones, in order
    // of id.
    sql += QStringLiteral(" and ASSOC_TARGET=? order by coalesce(manualOrder, 999999999) asc, id");
    values << selectedProjectUID;

    const QString none = QStringLiteral("-1");
    const QString zero = QStringLiteral("0");
    // The backlog lane is built by hand and added before the query runs, so it comes first and is
    // there even if reading the lanes fails. A search leaves it out.
    if (searchstring.isEmpty()) {
        QList<QVariant> backlog;
        backlog << tr("Backlog") << QStringLiteral("K") << nodeUIDForSwimLaneUID(backlogSwimLaneUID()) << zero
                << QString() << QString() << QString() << none << none << none << QString() << QString()
                << QString() << QString() << QString() << QString() << false << false;
        parent->appendChild(new ProjectItem(backlog, parent));
    }
    QSqlQuery query(db);
    if (!execQuery(query, sql, values))
        return;
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(NodeColumnCount);
        // Lanes reuse the project columns: the icon id sits in the category column and the color
        // in the view settings column. The count is a fixed "0", as no tasks are counted for lanes
        // here.
        row << query.value(1).toString() << QStringLiteral("K") << query.value(0).toString() << zero
            << query.value(2).toString() << query.value(4).toString() << query.value(5).toString() << none << none
            << none << query.value(3).toString() << QString() << QString() << QString() << level
            << query.value(6).toString() << false << false;
        parent->appendChild(new ProjectItem(row, parent));
    }
}

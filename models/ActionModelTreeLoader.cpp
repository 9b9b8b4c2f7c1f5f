// ActionModel: the tree loader. One call loads one level of a list (the top
// level, a task's subtasks or an in-place sub-folder) and calls itself for
// the levels below; section marker rows mark groups, sub-folders and the
// Recently Completed section.
//
// Within one load every statement text is prepared once and run again with
// other bound values, and the subtasks of an ordinary project list are read
// with one statement for the whole list (grouped by parent here) instead of
// one statement per parent.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBPageCacheCap.h"
#include "store/XADBRowReader.h"
#include "store/XATaskState.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

namespace {

const QString kNextSteps = SpecialList::NextSteps;

// The lists whose load reads most of the task table once: every task, and
// the lists of a date window (their repeat pass reads every repeating task).
bool readsWholeTable(const QString &list)
{
    return list == SpecialList::Everything || list == SpecialList::NextSteps || list == SpecialList::Today
        || list == SpecialList::Tomorrow || list == SpecialList::InTwoDays || list == SpecialList::ThisWeek
        || list == SpecialList::Overdue;
}

// Uids per statement when asking which rows have subtasks.
const int kUidsPerStatement = 500;

// Reads of at most this many rows outside a load run on kept statements.
const int kKeptRowsAtMost = 14;

} // namespace

namespace {
// The innermost shared-statements scope of the thread.
thread_local ActionModel::SharedStatements *t_sharedStatements = nullptr;
} // namespace

ActionModel::SharedStatements::SharedStatements() : _outer(t_sharedStatements)
{
    t_sharedStatements = this;
}

ActionModel::SharedStatements::~SharedStatements()
{
    t_sharedStatements = _outer;
    qDeleteAll(_readers);
}

struct ActionModel::LoadCache
{
    // Prepared statements by connection and text.
    QHash<QString, QSqlQuery *> queries;

    // The subtasks of an ordinary list whose top level was loaded in this
    // load: the statement's values and, once read, the rows by parent uid
    // (in statement order).
    struct SubtaskBatch
    {
        QString project;
        int loadflag = 0;
        int aidflag = 0;
        int completedflag = 0;
        QString scopebarProjectUID;
        QString scopebarContextUID;
        int authenticationLevel = 0;
        bool read = false;
        QHash<QString, QList<ActionItemValues>> rowsByParent;
    };
    QHash<QString, SubtaskBatch> batches;

    // Projects and contexts loaded as a list of their own in this load
    // (the selected one and each in-place sub-folder).
    QSet<QString> folders;

    // Row readers over the C interface by connection; their statements are
    // finalized with the load.
    QHash<QString, XADBRowReader *> readers;

    ~LoadCache()
    {
        qDeleteAll(queries);
        qDeleteAll(readers);
    }
};

QSqlQuery *ActionModel::_preparedQuery(QSqlDatabase db, const QString &text)
{
    if (!_loadCache)
        return nullptr;
    const QString key = db.connectionName() + QLatin1Char('\n') + text;
    QSqlQuery *query = _loadCache->queries.value(key);
    if (query)
        return query;
    query = _newPreparedQuery(db, text);
    if (!query)
        return nullptr;
    _loadCache->queries.insert(key, query);
    return query;
}

namespace {
// Appends the rows of a statement that ran (at most maxRows when not
// negative) and resets it.
void appendRows(QSqlQuery &query, int maxRows, QList<ActionItemValues> &rows)
{
    while ((maxRows < 0 || rows.size() < maxRows) && query.next())
        rows.append(ActionItemValues(ActionModel::buildQListFromDBRecord(query, QString())));
    query.finish();
}

// Binds values to a prepared statement, runs it and appends its rows (at
// most maxRows when not negative); false when it failed.
bool execAndAppendRows(QSqlQuery &query, const QVariantList &values, int maxRows,
                       QList<ActionItemValues> &rows)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        xaDebug() << "ActionModel: statement failed" << query.lastError().text();
        return false;
    }
    appendRows(query, maxRows, rows);
    return true;
}
} // namespace

bool ActionModel::_runRows(QSqlDatabase db, const SQLStatement &statement, QList<ActionItemValues> &rows, int maxRows)
{
    if (statement.text.isEmpty())
        return false;
    xaDebug() << "RUNNING " << statement.text << statement.values;

    // Outside a load, a read of one row or of a short section (the refresh
    // after an edit) runs on a statement kept with the model, not one
    // prepared anew for each edit.
    if (!_loadCache && maxRows > 0 && maxRows <= kKeptRowsAtMost) {
        QSqlQuery *query = _runKept(db, statement.text, statement.values);
        if (!query)
            return false;
        const int before = rows.size();
        appendRows(*query, maxRows, rows);
        for (int i = before; i < rows.size(); ++i)
            keepNoteStart(rows[i]);
        return true;
    }

    // Through the C interface where the values bind as QSqlQuery binds them:
    // the same rows, as buildQListFromDBRecord makes them, for less work.
    if (XADBRowReader::canBind(statement.values)) {
        std::unique_ptr<XADBRowReader> local;
        XADBRowReader *reader = nullptr;
        if (_loadCache) {
            // (the readers of a shared-statements scope outlive this load)
            QHash<QString, XADBRowReader *> &readers =
                t_sharedStatements ? t_sharedStatements->_readers : _loadCache->readers;
            XADBRowReader *&kept = readers[db.connectionName()];
            // A reader of a connection since closed or opened again goes.
            if (kept && !kept->isOn(db)) {
                delete kept;
                kept = nullptr;
            }
            if (!kept)
                kept = new XADBRowReader(db);
            reader = kept;
        } else {
            local.reset(new XADBRowReader(db));
            reader = local.get();
        }
        if (reader->isNative()) {
            // The row's values in the model's column order (name, uid
            // second and first, then the rest), made in place.
            static const QVector<int> order = [] {
                QVector<int> columns{1, 2, 0};
                for (int i = 3; i <= 27; ++i)
                    columns << i;
                return columns;
            }();
            // Rows keep the start of a long note (statement column 14).
            return reader->readValueRows(statement.text, statement.values, maxRows, order, rows,
                                         {col(TaskColumn::Note), kNoteKeptCharacters});
        }
    }

    std::unique_ptr<QSqlQuery> local;
    QSqlQuery *query = _preparedQuery(db, statement.text);
    if (!_loadCache) {
        local.reset(_newPreparedQuery(db, statement.text));
        if (!local)
            return false;
        query = local.get();
    }
    const int before = rows.size();
    if (!query || !execAndAppendRows(*query, statement.values, maxRows, rows))
        return false;
    for (int i = before; i < rows.size(); ++i)
        keepNoteStart(rows[i]);
    return true;
}

QSet<QString> ActionModel::_uidsWithSubtasks(QSqlDatabase db, const QStringList &uids)
{
    QSet<QString> found;
    for (int start = 0; start < uids.size(); start += kUidsPerStatement) {
        const int count = qMin(kUidsPerStatement, uids.size() - start);
        SQLStatement st;
        st << QStringLiteral("select distinct super_uid from aiitems where super_uid in (");
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                st << QStringLiteral(",");
            st.bind(uids.at(start + i));
        }
        st << QStringLiteral(")");

        std::unique_ptr<QSqlQuery> local;
        QSqlQuery *query = _preparedQuery(db, st.text);
        if (!_loadCache) {
            local.reset(new QSqlQuery(db));
            local->setForwardOnly(true);
            if (!local->prepare(st.text))
                continue;
            query = local.get();
        }
        if (!query)
            continue;
        for (int i = 0; i < st.values.size(); ++i)
            query->bindValue(i, st.values.at(i));
        if (!query->exec()) {
            xaDebug() << "ActionModel: subtask test failed" << query->lastError().text();
            continue;
        }
        while (query->next())
            found.insert(query->value(0).toString());
        query->finish();
    }
    return found;
}

const QList<ActionItemValues> *ActionModel::_batchedSubtaskRows(const QString &project, int loadflag,
                                                               const QString &super_uid)
{
    if (!_loadCache)
        return nullptr;
    auto it = _loadCache->batches.find(project + QLatin1Char('\n') + QString::number(loadflag));
    if (it == _loadCache->batches.end())
        return nullptr;
    LoadCache::SubtaskBatch &batch = it.value();
    if (!batch.read) {
        batch.read = true;
        const SQLStatement st = _composeModelSQL(false, QString(), batch.project, batch.loadflag, QString(),
                                                 QDateTime(), QDateTime(), batch.aidflag, batch.completedflag, 0,
                                                 batch.scopebarProjectUID, batch.scopebarContextUID,
                                                 batch.authenticationLevel, -1, -1, SubtaskLevels::All);
        QList<ActionItemValues> rows;
        _runRows(db, st, rows, -1);
        for (ActionItemValues &values : rows) {
            const QString parentUID = values.at(col(TaskColumn::SuperUID)).toString();
            batch.rowsByParent[parentUID].append(std::move(values));
        }
    }
    static const QList<ActionItemValues> none;
    auto found = batch.rowsByParent.constFind(super_uid);
    return found == batch.rowsByParent.constEnd() ? &none : &found.value();
}

ActionItem *ActionModel::_appendSectionRow(ActionItem *parent, const QString &title, const QString &markerUID,
                                           const QString &groupUID)
{
    QList<QVariant> values;
    values.reserve(27);
    values << title << QStringLiteral("I") << markerUID << groupUID;
    const QStringList &names = fieldNames();
    for (int i = 4; i <= 26; ++i)
        values << names.at(i);
    ActionItem *item = new ActionItem(values, parent);
    parent->appendChild(item);
    return item;
}

void ActionModel::setupModelDataFromDatabase(QSqlDatabase db, ActionItem *parent, QString super_uid,
                                             QString selectedProjectUID, int loadflag, int options,
                                             QString searchstring, QDateTime fromDate, QDateTime tillDate,
                                             int aidflag, int completedflag, int showTaskStructureFlag,
                                             QString scopebarProjectUID, QString scopebarContextUID,
                                             int authenticationLevel, int durationMin, int durationMax)
{
    xaDebug() << "ActionModel::setupModelDataFromDatabase V2 with super_uid=" << super_uid
              << " and selectedProjectUID=" << selectedProjectUID << " for searchstring: " << searchstring;
    if (!parent)
        parent = rootItem;
    const bool outermost = _loadCache == nullptr;
    if (outermost) {
        _loadCache = new LoadCache;
        // The repeating tasks of the list's window are read on a worker
        // meanwhile.
        if (runsRepeatPass(selectedProjectUID, loadflag, fromDate, tillDate))
            _readRepeatTasksLater(db, fromDate, tillDate, completedflag);
    }
    // The list of every task reads most of the file's pages once, and so do
    // the date lists, whose repeat pass reads every repeating task: the
    // pages recycle in a smaller cache instead of filling the connection's.
    std::unique_ptr<XADBPageCacheCap> cacheCap;
    if (outermost && readsWholeTable(selectedProjectUID))
        cacheCap.reset(new XADBPageCacheCap(db, XADBPageCacheCap::wholeListCapKiB()));

    const int effectiveStructureFlag = scopebarContextUID.isEmpty() ? showTaskStructureFlag : 1;
    const bool withSubtasks = searchstring.isEmpty() && modelSupportsSubtasks(selectedProjectUID, loadflag)
        && effectiveStructureFlag == 0;
    const bool nextSteps = selectedProjectUID == kNextSteps;
    if (super_uid.isEmpty())
        _loadCache->folders.insert(selectedProjectUID);

    // The top level of an ordinary list: its subtasks are read with one
    // statement when the first of them is needed.
    const QString batchKey = selectedProjectUID + QLatin1Char('\n') + QString::number(loadflag);
    if (super_uid.isEmpty() && withSubtasks && !nextSteps && !_loadCache->batches.contains(batchKey)) {
        LoadCache::SubtaskBatch batch;
        batch.project = selectedProjectUID;
        batch.loadflag = loadflag;
        batch.aidflag = aidflag;
        batch.completedflag = completedflag;
        batch.scopebarProjectUID = scopebarProjectUID;
        batch.scopebarContextUID = scopebarContextUID;
        batch.authenticationLevel = authenticationLevel;
        _loadCache->batches.insert(batchKey, batch);
    }
    const bool batched = withSubtasks && !nextSteps && _loadCache->batches.contains(batchKey);

    // The rows of this level.
    QList<ActionItemValues> ownRows;
    const QList<ActionItemValues> *rows = &ownRows;
    if (!super_uid.isEmpty() && batched) {
        rows = _batchedSubtaskRows(selectedProjectUID, loadflag, super_uid);
        if (rowLimit > 0 && rows->size() > rowLimit) {
            ownRows = rows->mid(0, rowLimit);
            rows = &ownRows;
        }
    } else {
        const SQLStatement statement = _composeModelSQL(false, super_uid, selectedProjectUID, loadflag, searchstring,
                                                        fromDate, tillDate, aidflag, completedflag,
                                                        effectiveStructureFlag, scopebarProjectUID, scopebarContextUID,
                                                        authenticationLevel, durationMin, durationMax,
                                                        SubtaskLevels::Given);
        _runRows(db, statement, ownRows, -1);
    }

    // Which rows have subtasks, when they are not read with the whole list.
    QSet<QString> withChildren;
    if (withSubtasks && !batched) {
        QStringList uids;
        uids.reserve(rows->size());
        for (const ActionItemValues &values : *rows) {
            if (!nextSteps || !values.at(col(TaskColumn::Project)).toString().startsWith(SpecialList::InternalPrefix))
                uids << values.at(col(TaskColumn::UID)).toString();
        }
        withChildren = _uidsWithSubtasks(db, uids);
    }

    const bool grouping = groupingStyle == 1 && parent == rootItem;
    QString groupProject;
    for (const ActionItemValues &values : *rows) {
        const QString uid = values.at(col(TaskColumn::UID)).toString();
        xaDebug() << "FOUND: " << uid << values.at(col(TaskColumn::Name)).toString();

        if (grouping) {
            const QString project = values.at(col(TaskColumn::Project)).toString();
            if (project != groupProject) {
                const QString title = getProjectNameForProjectUID(project, true);
                _appendSectionRow(parent, title, SpecialList::GroupingHeader, project);
                xaDebug() << "APPENDED GROUPING SECTION: " << title << " with uid: " << project;
                groupProject = project;
            }
        }

        ActionItem *item = new ActionItem(values, parent);
        parent->appendChild(item);

        if (!withSubtasks)
            continue;
        const bool hasChildren = batched ? !_batchedSubtaskRows(selectedProjectUID, loadflag, uid)->isEmpty()
                                         : withChildren.contains(uid);
        if (!hasChildren)
            continue;

        if (nextSteps) {
            const QString project = values.at(col(TaskColumn::Project)).toString();
            if (project.startsWith(SpecialList::InternalPrefix)) {
                xaDebug() << " BAIL OUT > FOUND TASK ASSIGNED TO INTERNAL PROJECT UID " << project;
                continue;
            }
            xaDebug() << " ADDING SUBTASKS FOR INTERNAL REVIEW NEXT STEPS TO " << project;
            setupModelDataFromDatabase(db, item, uid, project, loadflag, options, searchstring, QDateTime(),
                                       QDateTime(), aidflag, completedflag, 0, scopebarProjectUID,
                                       scopebarContextUID, authenticationLevel, -1, -1);
            continue;
        }

        if (treestack_.contains(uid)) {
            xaDebug() << "FOUND LOOP in treestack_. BAILING OUT.";
            continue;
        }
        treestack_.insert(uid);
        xaDebug() << " ADDING SUBTASKS";
        setupModelDataFromDatabase(db, item, uid, selectedProjectUID, loadflag, options, searchstring, fromDate,
                                   tillDate, aidflag, completedflag, 0, scopebarProjectUID, scopebarContextUID,
                                   authenticationLevel, -1, -1);
    }

    // In-place sub-folders: the tasks of the direct sub-projects or
    // sub-contexts, each as a section (or joined to this level while a
    // scope-bar filter is set).
    const bool subfolders =
        super_uid.isEmpty() && searchstring.isEmpty()
        && (((inPlaceSubfolders & 1) && (loadflag == LoadByProjectUID || loadflag == LoadBySharedProjectUID))
            || (loadflag == LoadByContextUID && (inPlaceSubfolders & 2)));
    if (subfolders) {
        xaDebug() << "LOADING SUBFOLDERS";
        const QStringList subs = loadflag == LoadByContextUID
                                     ? getSubcontextUIDListForContextUID(selectedProjectUID, true)
                                     : getSubprojectUIDListForProjectUID(selectedProjectUID, true);
        xaDebug() << "FOUND SUBS [" << selectedProjectUID << "]: " << subs;
        for (const QString &sub : subs) {
            // A folder already loaded in this load closes a cycle of parents.
            if (_loadCache->folders.contains(sub))
                continue;
            ++_subFolderCount;
            ActionItem *target = parent;
            if (scopebarProjectUID.isEmpty() && scopebarContextUID.isEmpty()) {
                const QString title = loadflag == LoadByContextUID ? getContextNameForContextUID(sub)
                                                                   : getProjectNameForProjectUID(sub, true);
                target = _appendSectionRow(parent, title, SpecialList::SectionHeader, sub);
                xaDebug() << "APPENDED SECTION: " << title << " with uid: " << sub;
            }
            setupModelDataFromDatabase(db, target, QString(), sub, loadflag, options, searchstring, fromDate, tillDate,
                                       aidflag, completedflag, effectiveStructureFlag, scopebarProjectUID,
                                       scopebarContextUID, authenticationLevel, -1, -1);
        }
    }

    _addRepeatingRows(db, parent, selectedProjectUID, loadflag, fromDate, tillDate, completedflag, scopebarProjectUID,
                      scopebarContextUID, authenticationLevel);

    if (showRecentlyCompleted && super_uid.isEmpty())
        _loadRecentlyCompleted(db, parent, selectedProjectUID, searchstring, fromDate, tillDate, authenticationLevel);

    if (outermost) {
        // A dashboard panel shows its first rowLimit rows and keeps no more
        // (the repeat pass adds rows above the statement's).
        if (loadflag == LoadByDashboardPanel && rowLimit > 0) {
            while (parent->childCount() > rowLimit)
                delete parent->takeChildAt(parent->childCount() - 1);
        }
        // Rows were added without signals: rows by uid are built anew on need.
        _invalidateRowIndex();
        _pendingRepeatRead.reset();
        _isFlatModelCheck();
        delete _loadCache;
        _loadCache = nullptr;
        xaDebug() << "ActionModel::setupModelDataFromDatabase done.";
    }
}

void ActionModel::_loadRecentlyCompleted(QSqlDatabase db, ActionItem *parent, const QString &selectedProjectUID,
                                         const QString &searchstring, const QDateTime &fromDate,
                                         const QDateTime &tillDate, int authenticationLevel)
{
    const bool nextSteps = selectedProjectUID == kNextSteps;
    // The overdue window has no recently completed tasks to show.
    if (nextSteps && fromDate == QDateTime(QDate(1901, 1, 1), QTime(0, 0), Qt::LocalTime))
        return;

    SQLStatement st;
    st << QStringLiteral("select ") << composeSQLColumns(false, QString(), false)
       << QStringLiteral(" from aiitems where ") + XATaskState::completed() + QStringLiteral(" and ") + XATaskState::live();
    if (!nextSteps) {
        // "coalesce(deleted_flag, 0) = 0" adds nothing to live() but opens the
        // partial index of this statement (qx_aiitems_recently_completed):
        // the section comes from the index's last rows, not a sort of the
        // project's completed tasks.
        st << QStringLiteral(" and coalesce(deleted_flag, 0) = 0 and aiprojects_uid=");
        st.bind(selectedProjectUID);
    } else if (fromDate.isValid() && tillDate.isValid()) {
        st << QStringLiteral(" and completed_dt >=");
        st.bind(XAHelper::qDateTimeToSQLDate(fromDate));
        // A day's end takes in its whole last minute, as the list does.
        st << QStringLiteral(" and completed_dt <=");
        st.bind(XAHelper::qDateTimeToSQLDate(XADayWindow::lastMoment(tillDate)));
    }
    if (!searchstring.isEmpty())
        st << QStringLiteral(" and ") << composeSearchSQLClause(searchstring, QString());
    // The list's protection ceiling holds for its completed tasks too.
    st << QStringLiteral(" and (protectionlevel <= ");
    st.bind(authenticationLevel);
    st << QStringLiteral(" or protectionlevel is null or protectionlevel='')");
    st << QStringLiteral(" order by completed_dt desc limit 14");

    QList<ActionItemValues> rows;
    if (!_runRows(db, st, rows, 14) || rows.isEmpty())
        return;
    ActionItem *section =
        _appendSectionRow(parent, QCoreApplication::translate("QAbstractItemModel", "Recently Completed"),
                          SpecialList::RecentlyCompleted, _selectedProjectUID);
    for (const ActionItemValues &values : qAsConst(rows))
        section->appendChild(new ActionItem(values, section));
}

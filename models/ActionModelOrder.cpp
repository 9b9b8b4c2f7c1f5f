// ActionModel: the manual order of tasks, stored per list and tree level as
// rows of aiitemsorting (one row per placed uid with its position), and the
// shared removal of order rows by uid.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Table name handed to the change log and to _deleteOrderRows, so logged rows and deleted rows
// name the same table.
const QString kSorting = QStringLiteral("aiitemsorting");
// The placeholders are filled by position in bindOrderRow, 0 for uid through 7 for sorting, so the
// columns here and the numbers there must change together.
const QString kInsertOrderRow = QStringLiteral(
    "insert or replace into aiitemsorting(uid, AITYPE, aiprojects_uid, AI_FROM, AI_TILL, super_uid, itemuid, sorting)"
    " values (?, ?, ?, ?, ?, ?, ?, ?)");

// A project's list, own ("P") or joined shared ("S"): ordered per level of
// its task tree, one row per task.
bool isProjectKind(const QString &aitype)
{
    return aitype == QLatin1String("P") || aitype == QLatin1String("S");
}

// The kinds of rows one order of a list is kept in: a project's list reads
// its "P" rows and, where a task has none, the shared kind "S" (which
// earlier versions and other members' programs write for a joined shared
// project), so removing a project's order removes both.
QString kindCondition(const QString &aitype)
{
    // The text for "P" has no placeholder, while the text for other kinds has one. Whoever puts it
    // into a statement must add kindValues(aitype) at the same place in the value list.
    return aitype == QLatin1String("P") ? QStringLiteral("AITYPE in ('P', 'S')") : QStringLiteral("AITYPE=?");
}

// Counterpart of kindCondition: gives the values for exactly the placeholders in that text, none
// for "P" and one for another kind. A mismatch would shift every value bound after it.
QVariantList kindValues(const QString &aitype)
{
    return aitype == QLatin1String("P") ? QVariantList() : QVariantList{aitype};
}

// Binds one order row to the prepared insert; returns the row's new uid.
QString bindOrderRow(QSqlQuery &insert, const QString &aitype, const QString &aitype_uid, const QString &ai_from,
                     const QString &ai_till, const QString &super_uid, const QString &uid, int sorting)
{
    // The row is identified by its own uid, not by the task's; the caller needs it back because
    // the change log entry refers to the row by this uid.
    const QString rowUID = XAHelper::createNewUID(QString());
    insert.bindValue(0, rowUID);
    insert.bindValue(1, aitype);
    insert.bindValue(2, aitype_uid);
    // An open range end is stored as NULL rather than as empty text; the same holds for AI_TILL.
    insert.bindValue(3, XADBHelper::nullIfEmpty(ai_from));
    insert.bindValue(4, XADBHelper::nullIfEmpty(ai_till));
    // Qt binds a null QString as SQL NULL. Turning it into empty text gives new top-level rows one
    // form, while the statements that read super_uid still accept both NULL and ''.
    insert.bindValue(5, super_uid.isNull() ? QString(QLatin1String("")) : super_uid);
    insert.bindValue(6, uid);
    insert.bindValue(7, sorting);
    return rowUID;
}

} // namespace

// Deletes the order rows whose uids selectSql returns in its first column; values fill its
// placeholders by position. The uids are read first because the delete and its change log entries
// both work on known uids. Finding no row counts as success, so callers may ask for rows that are
// already gone.
bool ActionModel::_deleteOrderRows(const QString &table, const QString &selectSql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(selectSql)) {
        xaDebug() << "ActionModel: query failed" << selectSql << query.lastError().text();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        xaDebug() << "ActionModel: query failed" << selectSql << query.lastError().text();
        return false;
    }
    QStringList uids;
    // The list keeps the order read and the set drops repeats, so a uid is deleted and logged once
    // even when the select returns it twice. A row without a uid is passed over, since nothing
    // could address it.
    QSet<QString> seen;
    while (query.next()) {
        const QString uid = query.value(0).toString();
        if (uid.isEmpty() || seen.contains(uid))
            continue;
        seen.insert(uid);
        uids << uid;
    }
    // Ends the read before the deletes start on the same connection.
    query.finish();
    if (uids.isEmpty())
        return true;

    // This may run inside a transaction the caller already holds, as saveManualSortOrderForTasksIn
    // and exchangeManualOrderRows do; their own commit then still decides about the whole.
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    // The uids are handled in portions; marks is the placeholder text that goes with the uids of
    // one chunk.
    const bool deleted = XADBHelper::forEachUIDChunk(uids, [&](const QStringList &chunk, const QString &marks) {
        QVariantList chunkValues;
        for (const QString &uid : chunk)
            chunkValues << uid;
        // The chunk is passed twice: as bound values for the delete, and as the list of uids to
        // log as deleted.
        return runSQLWithChangeLogForUIDs(QStringLiteral("delete from ") + table + QStringLiteral(" where uid in (")
                                              + marks + QLatin1Char(')'),
                                          chunkValues, QStringLiteral("DELETE"), table, chunk);
    });
    // If one chunk fails, commit is not reached and the transaction ends uncommitted.
    return deleted && transaction.commit();
}

// --- Writing -----------------------------------------------------------------------------

bool ActionModel::saveManualSortOrderInProject(QString aitype, QString aitype_uid, QString ai_from, QString ai_till,
                                               QString super_uid, QString uid, int sorting)
{
    // Writes a single row with the position the caller gives. Neighbours are not renumbered;
    // saveManualSortOrderForTasksIn is the method that numbers a whole level.
    xaDebug() << "ActionModel::saveManualSortOrderInProject" << aitype << aitype_uid << ai_from << ai_till << super_uid
              << uid << sorting;
    QSqlQuery insert(db);
    if (!insert.prepare(kInsertOrderRow)) {
        xaDebug() << "ActionModel: prepare failed" << insert.lastError().text();
        return false;
    }
    const QString rowUID = bindOrderRow(insert, aitype, aitype_uid, ai_from, ai_till, super_uid, uid, sorting);
    return execWithChangeLog(insert, QStringLiteral("INSERT"), kSorting, rowUID);
}

// Places the given tasks on one level and renumbers that level from 0. inject_position 0 means
// before the relative task, 1 after it, 2 first among its children and 3 last among its children.
// With A, B, C on a level, injecting C after A collects A, C, B, stored as 0, 1, 2. The new order
// is gathered from the loaded model first, then written in one transaction.
bool ActionModel::saveManualSortOrderForTasksIn(QString aitype, QString aitype_uid, QString ai_from, QString ai_till,
                                                QStringList inject_uid_list, QString inject_relative_to_uid,
                                                int inject_position)
{
    xaDebug() << "ActionModel::saveManualSortOrderForTasksIn" << aitype << aitype_uid << ai_from << ai_till
              << inject_uid_list << inject_relative_to_uid << inject_position;
    if (inject_uid_list.isEmpty())
        return true;

    // Without a relative task, before and after have no meaning, so those positions become last on
    // the top level. Position 2 stays and means first on the top level.
    int position = inject_position;
    if (inject_relative_to_uid.isEmpty() && position != 2)
        position = 3;

    // The level (children of levelParent; invalid: the top level) and its super uid.
    QModelIndex levelParent;
    // Empty but not null: this is the stored form of the top level, and it is what the comparison
    // of super_uid below receives.
    QString superUID = QLatin1String("");
    if (position == 0 || position == 1) {
        // Before or after needs a neighbour that is loaded. If there is none, the order stays as
        // it was and the call still reports success.
        const QModelIndex relative = indexForUID(inject_relative_to_uid, QString());
        if (!relative.isValid()) {
            xaDebug() << "relative task not in the list; nothing written";
            return true;
        }
        // The injected tasks become siblings of the relative task, so the level is its parent's.
        // The super uid is looked up for project kinds only; other lists keep it empty.
        levelParent = relative.parent();
        if (isProjectKind(aitype))
            superUID = getSuperUIDForActionUID(inject_relative_to_uid);
    } else if (!inject_relative_to_uid.isEmpty()) {
        const QModelIndex relative = indexForUID(inject_relative_to_uid, QString());
        // In Qt models children conventionally hang under column 0, so the index is moved there
        // before its rows are counted.
        if (relative.isValid())
            levelParent = relative.sibling(relative.row(), 0);
        // Here the relative task is itself the parent, so its uid is the super uid of the level.
        superUID = inject_relative_to_uid;
    }

    // The level's uids in their new order: every row gets a number of its
    // own, the injected ones in their given order, so that a reload shows
    // them in that order.
    QStringList order;
    auto writeInjected = [&]() { order << inject_uid_list; };
    // Used to skip injected tasks at their old place on this level; without it a task moved within
    // the level would be listed twice.
    const QSet<QString> injected(inject_uid_list.cbegin(), inject_uid_list.cend());
    const int rows = rowCount(levelParent);
    for (int r = 0; r < rows; ++r) {
        // Done at the first row before the checks below, so that a first row that gets skipped
        // cannot suppress the injected tasks.
        if (position == 2 && r == 0)
            writeInjected();
        const QModelIndex row = index(r, 0, levelParent);
        if (!row.isValid())
            continue;
        const auto *item = static_cast<ActionItem *>(row.internalPointer());
        const QString uid = item ? item->data(col(TaskColumn::UID)).toString() : QString();
        if (uid.isEmpty())
            continue;
        // The recently completed section and the rows after it take no part in the manual order.
        // With position 3 the injected tasks are added after the loop and so follow the last open
        // task.
        if (uid == SpecialList::RecentlyCompleted)
            break;
        // The two checks stand on either side of adding the row itself, which is what makes the
        // difference between before and after.
        if (position == 0 && uid == inject_relative_to_uid)
            writeInjected();
        if (!injected.contains(uid))
            order << uid;
        if (position == 1 && uid == inject_relative_to_uid)
            writeInjected();
    }
    // First among no rows (a task without subtasks yet) is last as well.
    if (position == 3 || (position == 2 && rows == 0))
        writeInjected();

    // Covers the removal and the inserts below. Each early return leaves it uncommitted, so a
    // level is not left half numbered.
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    // A project list reads one row per task whatever its level: the rows
    // these tasks kept from levels they left (moved by a command that
    // writes no order) would outrank the rows written here.
    if (isProjectKind(aitype)) {
        // Picks rows of these tasks that belong to another level of the same project. ifnull
        // treats NULL and '' as the same top level, so with an empty superUID a row holding NULL
        // is not taken for a foreign one.
        const bool removed = XADBHelper::forEachUIDChunk(order, [&](const QStringList &chunk, const QString &marks) {
            // The values follow the order of the placeholders: kind, project, super uid, then the
            // uids of the chunk.
            QVariantList values = kindValues(aitype);
            values << aitype_uid << superUID;
            for (const QString &uid : chunk)
                values << uid;
            return _deleteOrderRows(kSorting,
                                    QStringLiteral("select uid from aiitemsorting where ") + kindCondition(aitype)
                                        + QStringLiteral(" and aiprojects_uid=? and ifnull(super_uid,'')<>ifnull(?,'') "
                                                         "and itemuid in (")
                                        + marks + QLatin1Char(')'),
                                    values);
        });
        if (!removed)
            return false;
    }
    // Prepared once and bound anew for each row of the level.
    QSqlQuery insert(db);
    if (!insert.prepare(kInsertOrderRow)) {
        xaDebug() << "ActionModel: prepare failed" << insert.lastError().text();
        return false;
    }
    // Every row shares the transaction above (a failure undoes them all), so
    // a row needs no savepoint of its own.
    for (int counter = 0; counter < order.size(); ++counter) {
        // The position in the list is the stored number, so the numbers run from 0 without gaps.
        const QString rowUID =
            bindOrderRow(insert, aitype, aitype_uid, ai_from, ai_till, superUID, order.at(counter), counter);
        if (!insert.exec()) {
            xaDebug() << "ActionModel: order row failed" << insert.lastError().text();
            return false;
        }
        // The insert was executed directly, so its change log entry is added here, in the same
        // transaction; the row and its entry are kept or undone together.
        if (!XADBHelper::addChangeRowsInTransaction(db, QStringLiteral("INSERT"), kSorting, rowUID, cloudDispatcher))
            return false;
    }
    return transaction.commit();
}

// Shorthand for the project kind "P", whose rows carry no date range.
bool ActionModel::saveManualSortOrderForTasksInModel(QString aiprojects_uid, QStringList inject_uid_list,
                                                     QString inject_relative_to_uid, int inject_position)
{
    return saveManualSortOrderForTasksIn(QStringLiteral("P"), aiprojects_uid, QString(), QString(), inject_uid_list,
                                         inject_relative_to_uid, inject_position);
}

bool ActionModel::saveManualSortOrderForTasksInModel(QString aiprojects_uid, QString inject_uid,
                                                     QString inject_relative_to_uid, int inject_position)
{
    // Needed because a list holding one empty uid is not an empty list and would pass the check in
    // saveManualSortOrderForTasksIn.
    if (inject_uid.isEmpty())
        return true;
    return saveManualSortOrderForTasksInModel(aiprojects_uid, QStringList{inject_uid}, inject_relative_to_uid,
                                              inject_position);
}

// --- Removing ----------------------------------------------------------------------------

bool ActionModel::removeManualSortingForTasksIn(QString aitype, QString aitype_uid, QString ai_from, QString ai_till,
                                                QString super_uid, QString itemUID)
{
    xaDebug() << "ActionModel::removeManualSortingForTasksIn" << aitype << aitype_uid << ai_from << ai_till << super_uid
              << itemUID;
    // Each piece of SQL that brings a placeholder appends its value in the same step; keep the two
    // together when adding a condition.
    QVariantList values = kindValues(aitype);
    values << aitype_uid;
    QString sql = QStringLiteral("select uid from aiitemsorting where  (") + kindCondition(aitype)
                  + QStringLiteral(" and aiprojects_uid=? ");
    // An empty range end adds no condition, so rows with whatever value there match as well.
    if (!ai_from.isEmpty()) {
        sql += QStringLiteral(" and (AI_FROM = ?)");
        values << ai_from;
    }
    if (!ai_till.isEmpty()) {
        sql += QStringLiteral(" and (AI_TILL = ?)");
        values << ai_till;
    }
    // The level matters for project kinds only. An empty super_uid means the top level, not every
    // level, and matches both stored forms, NULL and ''.
    if (aitype == QLatin1String("P") || aitype == QLatin1String("S")) {
        if (!super_uid.isEmpty()) {
            sql += QStringLiteral(" and super_uid=?");
            values << super_uid;
        } else {
            sql += QStringLiteral(" and (super_uid is null or super_uid = '')");
        }
    }
    // Closes the first group, so that the alternative added below stands beside all its conditions
    // instead of joining with the last one.
    sql += QStringLiteral(" ) ");
    // With super uid X and item T this selects the rows of level X plus those of T anywhere in the
    // project, so T leaves no position behind on another level.
    if (isProjectKind(aitype) && !itemUID.isEmpty()) {
        // The task's rows at every level of the project list, kind-less rows too.
        sql += QStringLiteral(" or ((") + kindCondition(aitype)
               + QStringLiteral(" or AITYPE='') and aiprojects_uid=? and itemuid=?) ");
        // The kind text occurs a second time in the statement, so its values must be given a
        // second time too.
        values << kindValues(aitype) << aitype_uid << itemUID;
    } else if (aitype == QLatin1String("C") && !itemUID.isEmpty()) {
        // For kind "C" the item's rows in this list are taken whatever their date range, even when
        // the first group asks for one.
        sql += QStringLiteral(" or (AITYPE=? and aiprojects_uid=? and itemuid=?) ");
        values << aitype << aitype_uid << itemUID;
    }
    return _deleteOrderRows(kSorting, sql, values);
}

bool ActionModel::removeManualSortingForTasksInProject(QString aiprojects_uid, QString super_uid, QString itemUID)
{
    // Both range ends are empty, so rows are chosen by project, level and item alone.
    return removeManualSortingForTasksIn(QStringLiteral("P"), aiprojects_uid, QString(), QString(), super_uid, itemUID);
}

bool ActionModel::removeManualSortingForProject(QString aiprojects_uid)
{
    xaDebug() << "ActionModel::removeManualSortingForProject" << aiprojects_uid;
    // Neither kind nor level is asked for, so each order row stored under this uid goes.
    return _deleteOrderRows(kSorting, QStringLiteral("select uid from aiitemsorting where aiprojects_uid=? "),
                            {aiprojects_uid});
}

bool ActionModel::removeManualSortingForAllItems()
{
    xaDebug() << "ActionModel::removeManualSortingForAllItems";
    // Goes through _deleteOrderRows like the other removals, so that the deleted rows are entered
    // in the change log by uid.
    return _deleteOrderRows(kSorting, QStringLiteral("select uid from aiitemsorting"), {});
}

// --- Order rows kept by undo -------------------------------------------------------------

namespace {
// The names serve both as the select list and as the keys of the row maps; exchangeManualOrderRows
// reads the maps by these same names.
const QStringList &orderRowColumns()
{
    static const QStringList columns = {QStringLiteral("uid"),     QStringLiteral("AITYPE"),
                                        QStringLiteral("aiprojects_uid"), QStringLiteral("AI_FROM"),
                                        QStringLiteral("AI_TILL"), QStringLiteral("super_uid"),
                                        QStringLiteral("itemuid"), QStringLiteral("sorting")};
    return columns;
}
} // namespace

// Takes a snapshot of the order rows of the loaded tasks and of alsoUIDs, whichever list the rows
// belong to. Two snapshots, one before and one after a change, are what manualOrderChange
// compares.
QVariantList ActionModel::manualOrderRowsOfLoadedTasks(const QStringList &alsoUIDs)
{
    QStringList uids = getItemsUIDListForModel();
    // Comparing with a null QString also matches empty ones, so rows without a uid are dropped
    // here.
    uids.removeAll(QString());
    QSet<QString> seen(uids.cbegin(), uids.cend());
    for (const QString &uid : alsoUIDs) {
        if (!uid.isEmpty() && !seen.contains(uid)) {
            seen.insert(uid);
            uids << uid;
        }
    }
    QVariantList rows;
    XADBHelper::forEachUIDChunk(uids, [&](const QStringList &chunk, const QString &marks) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("select ") + orderRowColumns().join(QStringLiteral(", "))
                           + QStringLiteral(" from aiitemsorting where itemuid in (") + marks
                           + QStringLiteral(") order by id"))) {
            xaDebug() << "ActionModel: order rows not read" << query.lastError().text();
            // A failed read is logged and not reported further; the caller sees only that the rows
            // of this chunk are absent.
            return true;
        }
        for (int i = 0; i < chunk.size(); ++i)
            query.bindValue(i, chunk.at(i));
        if (!query.exec()) {
            xaDebug() << "ActionModel: order rows not read" << query.lastError().text();
            return true;
        }
        while (query.next()) {
            QVariantMap row;
            // The value index equals the position in orderRowColumns because the select list was
            // joined from the same list.
            for (int c = 0; c < orderRowColumns().size(); ++c)
                row.insert(orderRowColumns().at(c), query.value(c));
            rows << row;
        }
        return true;
    });
    return rows;
}

// Compares two snapshots by the uid of the order row, not of the task. With rows r1, r2 before and
// r2, r3 after, removed gets r1 and added gets r3. A row whose content changed under the same uid
// is not noticed. The results are appended, so the caller passes empty lists.
void ActionModel::manualOrderChange(const QVariantList &before, const QVariantList &after, QVariantList *removed,
                                    QVariantList *added)
{
    const auto uidsOf = [](const QVariantList &rows) {
        QSet<QString> uids;
        for (const QVariant &row : rows)
            uids.insert(row.toMap().value(QStringLiteral("uid")).toString());
        return uids;
    };
    const QSet<QString> was = uidsOf(before);
    const QSet<QString> is = uidsOf(after);
    for (const QVariant &row : before)
        if (!is.contains(row.toMap().value(QStringLiteral("uid")).toString()))
            *removed << row;
    for (const QVariant &row : after)
        if (!was.contains(row.toMap().value(QStringLiteral("uid")).toString()))
            *added << row;
}

// Takes one set of order rows out and puts another back, in one transaction. The rows put back get
// new uids, so the caller must keep *inserted, not insert, to be able to take them out again
// later.
bool ActionModel::exchangeManualOrderRows(const QVariantList &remove, const QVariantList &insert,
                                          QVariantList *inserted)
{
    xaDebug() << "ActionModel::exchangeManualOrderRows" << remove.size() << insert.size();
    // Cleared first, so that the list is empty after a failure and does not name rows that were
    // never stored.
    inserted->clear();
    if (remove.isEmpty() && insert.isEmpty())
        return true;
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QStringList gone;
    for (const QVariant &row : remove)
        gone << row.toMap().value(QStringLiteral("uid")).toString();
    if (!gone.isEmpty()) {
        const bool removed = XADBHelper::forEachUIDChunk(gone, [&](const QStringList &chunk, const QString &marks) {
            QVariantList values;
            for (const QString &uid : chunk)
                values << uid;
            // A row that is no longer in the table is simply not selected, and this does not count
            // as a failure.
            return _deleteOrderRows(kSorting,
                                    QStringLiteral("select uid from aiitemsorting where uid in (") + marks
                                        + QLatin1Char(')'),
                                    values);
        });
        if (!removed)
            return false;
    }
    QSqlQuery query(db);
    if (!query.prepare(kInsertOrderRow)) {
        xaDebug() << "ActionModel: prepare failed" << query.lastError().text();
        return false;
    }
    // Collected apart from *inserted until the commit has succeeded, as the uids are worthless if
    // the transaction is undone.
    QVariantList stored;
    for (const QVariant &value : insert) {
        QVariantMap row = value.toMap();
        // A column that was NULL arrives as a null string, and bindOrderRow gives it its stored
        // form again.
        const QString rowUID = bindOrderRow(
            query, row.value(QStringLiteral("AITYPE")).toString(), row.value(QStringLiteral("aiprojects_uid")).toString(),
            row.value(QStringLiteral("AI_FROM")).toString(), row.value(QStringLiteral("AI_TILL")).toString(),
            row.value(QStringLiteral("super_uid")).toString(), row.value(QStringLiteral("itemuid")).toString(),
            row.value(QStringLiteral("sorting")).toInt());
        if (!query.exec()) {
            xaDebug() << "ActionModel: order row failed" << query.lastError().text();
            return false;
        }
        if (!XADBHelper::addChangeRowsInTransaction(db, QStringLiteral("INSERT"), kSorting, rowUID, cloudDispatcher))
            return false;
        // Replaces the uid from the snapshot with the one just stored; the other values stay as
        // they were.
        row.insert(QStringLiteral("uid"), rowUID);
        stored << row;
    }
    if (!transaction.commit())
        return false;
    *inserted = stored;
    return true;
}

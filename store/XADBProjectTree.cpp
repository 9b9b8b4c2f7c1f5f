/*
 * Answers flat uid lists for a branch of projects, its tasks and its Kanban lanes. The two
 * recursive walks hand XADepthFirst::append() a lambda that queries the children of one parent,
 * while the result list and the set of seen uids are shared across the whole walk. The SQL goes
 * through column(), where a failed statement gives an empty list, so a caller that must tell
 * failure from no rows passes ok.
 */
#include "store/XADBProjectTree.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "core/XADepthFirst.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>


namespace {

QSqlDatabase connectionOrMaster(QSqlDatabase db)
{
    if (db.isValid())
        return db;
    return QSqlDatabase::database(QStringLiteral("MASTER"), false);
}

// The first column of every row of a prepared statement with its values.
QStringList column(QSqlDatabase db, const QString &sql, const QVariantList &values, bool *ok = nullptr)
{
    QStringList result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool done = query.prepare(sql);
    if (done) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        done = query.exec();
    }
    if (!done) {
        xaDebug() << "SQL failed:" << sql << query.lastError().text();
    } else {
        while (query.next())
            result << query.value(0).toString();
    }
    if (ok)
        *ok = done;
    return result;
}

QStringList childProjects(QSqlDatabase db, const QString &uid)
{
    // A top-level project holds NULL or an empty text here; both are tested because super_uid=''
    // is not true for NULL.
    if (uid.isEmpty())
        return column(db, QStringLiteral("select uid from aiprojects where (super_uid is null or super_uid='') "
                                         "and (deleted_flag is null or deleted_flag=0)"), {});
    return column(db, QStringLiteral("select uid from aiprojects where super_uid=? "
                                     "and (deleted_flag is null or deleted_flag=0)"), {uid});
}

void appendSubprojects(QSqlDatabase db, const QString &uid, QStringList &list, QSet<QString> &seen)
{
    XADepthFirst::append(uid, list, seen, [&](const QString &parent) { return childProjects(db, parent); });
}

void appendTasks(QSqlDatabase db, const QString &uid, QStringList &list, QSet<QString> &seen)
{
    XADepthFirst::append(uid, list, seen, [&](const QString &parent) {
        return column(db, QStringLiteral("select uid from aiitems where aiprojects_uid=?"), {parent});
    });
}

} // namespace

QString XADBProjectTree::backlogSwimLaneUID()
{
    return SpecialList::SwimLaneBacklog;
}

QStringList XADBProjectTree::subprojectUIDs(const QString &uid, QSqlDatabase db)
{
    xaDebug() << "QStringList XADBProjectTree::subprojectUIDs" << uid;
    QStringList list;
    QSet<QString> seen;
    // Marking the starting uid as seen keeps it out of its own list when parent links run in a
    // circle: with A over B over A, asking for A gives B alone.
    if (!uid.isEmpty())
        seen.insert(uid);
    appendSubprojects(connectionOrMaster(db), uid, list, seen);
    return list;
}

QStringList XADBProjectTree::taskUIDs(const QString &uid, QSqlDatabase db)
{
    xaDebug() << "QStringList XADBProjectTree::taskUIDs" << uid;
    QStringList list;
    QSet<QString> seen;
    appendTasks(connectionOrMaster(db), uid, list, seen);
    return list;
}

QStringList XADBProjectTree::swimLaneUIDs(const QString &uid, QSqlDatabase db)
{
    xaDebug() << "QStringList XADBProjectTree::swimLaneUIDs" << uid;
    db = connectionOrMaster(db);
    QStringList list{backlogSwimLaneUID()};
    bool ok = false;
    // The smallest order row of a lane counts, and s.id settles ties. Lanes with ids 1, 2, 3 and
    // sortings 2, none, 1 come out as 3, 1, 2, since a missing sorting becomes 999999999.
    QStringList lanes = column(db, QStringLiteral(
        "select s.uid from aikanbanstreams s "
        "where (s.deleted_flag is null or s.deleted_flag=0) and s.ASSOC_TYPE='P' and s.ASSOC_TARGET=? "
        "order by coalesce((select min(o.sorting) from aikanbanstreamsorting o "
        "where o.ASSOC_TYPE='L' and o.ASSOC_TARGET=? and o.aikanbanstreams_uid=s.uid), 999999999), s.id"),
        {uid, uid}, &ok);
    // The test is on ok, not on an empty list: a project without lanes is a valid answer. If the
    // second query fails too, the Backlog lane alone is returned.
    if (!ok) {
        // A file without manual lane order: the lanes in the order they were made.
        lanes = column(db, QStringLiteral(
            "select s.uid from aikanbanstreams s "
            "where (s.deleted_flag is null or s.deleted_flag=0) and s.ASSOC_TYPE='P' and s.ASSOC_TARGET=? "
            "order by s.id"), {uid});
    }
    list << lanes;
    return list;
}

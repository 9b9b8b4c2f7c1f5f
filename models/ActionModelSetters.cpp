// ActionModel: single fields of stored tasks written by uid, each with its
// change-log row, and the refresh each setter's callers rely on: the rows
// of the task in place, or the list refreshed with row signals
// (ActionModelRefresh.cpp), never a model reset.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"
#include "store/XADBTransaction.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kUpdate = QStringLiteral("UPDATE");
const QString kItems = QStringLiteral("aiitems");

QString dateText(const QDateTime &date)
{
    return date.isValid() ? XAHelper::qDateTimeToSQLDate(date) : QString();
}

// The first column of every row the statement finds for one bound uid
// (empty: no row, or the statement failed). It reads every row before it
// returns, so it may borrow the open transaction's prepared statement (a
// move of many tasks asks the same two statements for each).
QList<QVariant> firstColumnOf(QSqlDatabase db, const QString &sql, const QString &uid)
{
    QList<QVariant> column;
    XADBStatement statement(db, sql);
    QSqlQuery &query = statement.query();
    query.setForwardOnly(true);
    if (!statement.exec({uid})) {
        xaDebug() << "ActionModel: query failed" << sql << query.lastError().text();
        return column;
    }
    while (query.next())
        column << query.value(0);
    return column;
}

} // namespace

void ActionModel::_refreshRowForUID(const QString &uid)
{
    const QModelIndex found = indexForUID(uid, QString());
    if (found.isValid())
        reloadItemAtIndex(found);
}

bool ActionModel::_updateUIDList(const QString &setClause, const QVariantList &setValues, const QStringList &uids)
{
    if (uids.isEmpty())
        return true;
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    // Only stored tasks change, and only they get change rows (each once).
    QStringList changed;
    QSet<QString> seen;
    const bool ok = XADBHelper::forEachUIDChunk(uids, [&](const QStringList &chunk, const QString &marks) {
        QVariantList chunkValues;
        for (const QString &uid : chunk)
            chunkValues << uid;
        const QStringList stored =
            getStringListFromSQL(QStringLiteral("select uid from aiitems where uid in (") + marks + QLatin1Char(')'),
                                 chunkValues);
        if (stored.isEmpty())
            return true;
        const QSet<QString> storedSet(stored.cbegin(), stored.cend());
        for (const QString &uid : chunk) {
            if (storedSet.contains(uid) && !seen.contains(uid)) {
                seen.insert(uid);
                changed << uid;
            }
        }
        return runCommand(QStringLiteral("update aiitems set ") + setClause + QStringLiteral(" where uid in (") + marks
                              + QLatin1Char(')'),
                          setValues + chunkValues);
    });
    if (!ok || changed.isEmpty())
        return false;
    for (const QString &uid : qAsConst(changed)) {
        if (!addChangeOnTableForUID(kUpdate, kItems, uid))
            return false;
    }
    return transaction.commit();
}

// --- Parent and project ------------------------------------------------------------

bool ActionModel::setSuperUIDForUID(QString super_uid, QString uid, QString projectuid, bool disableReload)
{
    xaDebug() << "ActionModel::setSuperUIDForUID" << super_uid << uid << projectuid << disableReload;
    // A task under itself or under one of its own subtasks would leave its
    // whole subtree unreachable from every list; a parent or project that is
    // not stored would leave the task in no list. The parent's row answers
    // both whether it is stored and where its chain goes on (its last row,
    // as getSuperUIDForActionUID reads it); the project's row whether it is
    // stored and its share key.
    if (!super_uid.isEmpty()) {
        if (super_uid == uid) {
            xaDebug() << "refused: the new parent lies in the task's own subtree";
            return false;
        }
        const QList<QVariant> parentRow = firstColumnOf(db, QStringLiteral("select super_uid from aiitems where uid=?"),
                                                        super_uid);
        if (parentRow.isEmpty()) {
            xaDebug() << "refused: no such parent";
            return false;
        }
        const QString grandparent = parentRow.last().toString();
        if (!grandparent.isEmpty() && (grandparent == uid || supertaskListForUID(grandparent).contains(uid))) {
            xaDebug() << "refused: the new parent lies in the task's own subtree";
            return false;
        }
    }

    QString share;
    if (!projectuid.isEmpty()) {
        const QList<QVariant> projectRow =
            firstColumnOf(db, QStringLiteral("select informonprogress from aiprojects where uid=?"), projectuid);
        if (projectRow.isEmpty()) {
            xaDebug() << "refused: no such project";
            return false;
        }
        share = projectRow.first().toString();
    }

    QString sql = QStringLiteral("update aiitems set super_uid = ?");
    QVariantList values;
    values << XADBHelper::nullIfEmpty(super_uid);
    if (!projectuid.isEmpty()) {
        // A task that changes project leaves its swim lane: the lanes belong
        // to the former project, and the board of the new one would show
        // the task in none of its lanes nor in its backlog.
        sql += QStringLiteral(", kanban_uid=case when aiprojects_uid=? then kanban_uid else null end"
                              ", aiprojects_uid=?, informonprogress=?");
        values << projectuid << projectuid << XADBHelper::nullIfEmpty(share);
    }
    sql += QStringLiteral(" where uid=?");
    values << uid;
    if (!_runTaskUpdate(sql, values, uid))
        return false;
    if (!disableReload) {
        refreshItems();
        reload();
    }
    return true;
}

bool ActionModel::setSuperUIDForUID(const QModelIndex &super_index, QString uid, QString projectuid)
{
    QString parentUID;
    if (super_index.isValid()) {
        parentUID =
            data(index(super_index.row(), col(TaskColumn::UID), super_index.parent()), Qt::DisplayRole).toString();
        if (parentUID == SpecialList::SectionHeader)
            parentUID.clear();
    }
    // The setter's reload is a model reset followed by a whole layout change
    // of its own; nothing is announced before it.
    return setSuperUIDForUID(parentUID, uid, projectuid, false);
}

bool ActionModel::setProjectUIDForUID(QString uid, QString projectuid, bool resetInformOnProgress, bool unused)
{
    xaDebug() << "ActionModel::setProjectUIDForUID" << uid << projectuid;
    Q_UNUSED(resetInformOnProgress)
    Q_UNUSED(unused)
    if (!projectuid.isEmpty() && !_rowExists(QStringLiteral("aiprojects"), projectuid)) {
        xaDebug() << "refused: no such project" << projectuid;
        return false;
    }
    QString share;
    if (!projectuid.isEmpty())
        share = getValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"), {projectuid})
                    .toString();
    const QString project = projectuid.isNull() ? QStringLiteral("") : projectuid;
    if (!_runTaskUpdate(QStringLiteral("update aiitems set aiprojects_uid=?, informonprogress=? where uid=?"),
                        {project, XADBHelper::nullIfEmpty(share), uid}, uid))
        return false;
    refreshItems();
    return true;
}

bool ActionModel::setInformOnProgressForUID(QString informOnProgress, QString uid)
{
    const QString value = informOnProgress.isNull() ? QStringLiteral("") : informOnProgress;
    runCommand(QStringLiteral("update aiitems set informonprogress=? where uid=?"), {value, uid});
    return true;
}

// --- Dates and durations --------------------------------------------------------------

bool ActionModel::setReviewDateForUID(QString nextreview, QString uid)
{
    xaDebug() << "ActionModel::setReviewDateForUID" << nextreview << uid;
    QVariant value;
    if (!_fieldValueForStatement(QStringLiteral("review_dt"), nextreview, &value)
        || !_runTaskUpdate(QStringLiteral("update aiitems set review_dt = ? where uid=?"), {value, uid}, uid))
        return false;
    _refreshRowForUID(uid);
    return true;
}

bool ActionModel::setReviewDateForUID(QDateTime nextreview, QString uid)
{
    return setReviewDateForUID(dateText(nextreview), uid);
}

bool ActionModel::setReviewDateForUIDList(QString nextreview, QStringList uids)
{
    QVariant value;
    if (!_fieldValueForStatement(QStringLiteral("review_dt"), nextreview, &value))
        return false;
    return _updateUIDList(QStringLiteral("review_dt = ?"), {value}, uids);
}

bool ActionModel::setReviewDateForUIDList(QDateTime nextreview, QStringList uids)
{
    return setReviewDateForUIDList(dateText(nextreview), uids);
}

bool ActionModel::setProjectUIDForUIDList(QString projectuid, QStringList uids)
{
    xaDebug() << "ActionModel::setProjectUIDForUIDList" << projectuid << uids.size();
    if (projectuid.isEmpty() || !_rowExists(QStringLiteral("aiprojects"), projectuid))
        return false;
    const QString share =
        getValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"), {projectuid}).toString();
    return _updateUIDList(QStringLiteral("aiprojects_uid = ?, informonprogress = ?, kanban_uid = NULL"),
                          {projectuid, XADBHelper::nullIfEmpty(share)}, uids);
}

bool ActionModel::setStartDateForUID(QString date, QString uid)
{
    QVariant value;
    return _fieldValueForStatement(QStringLiteral("start_dt"), date, &value)
        && _runTaskUpdate(QStringLiteral("update aiitems set start_dt = ? where uid=?"), {value, uid}, uid);
}

bool ActionModel::setStartDateForUID(QDateTime date, QString uid)
{
    return setStartDateForUID(dateText(date), uid);
}

bool ActionModel::setEndDateForUID(QString date, QString uid)
{
    QVariant value;
    return _fieldValueForStatement(QStringLiteral("end_dt"), date, &value)
        && _runTaskUpdate(QStringLiteral("update aiitems set end_dt = ? where uid=?"), {value, uid}, uid);
}

bool ActionModel::setEndDateForUID(QDateTime date, QString uid)
{
    return setEndDateForUID(dateText(date), uid);
}

bool ActionModel::setDurationForUID(QString duration, QString uid)
{
    QVariant value;
    if (!_fieldValueForStatement(QStringLiteral("duration"), duration, &value)
        || !_runTaskUpdate(QStringLiteral("update aiitems set duration = ? where uid=?"), {value, uid}, uid))
        return false;
    _refreshRowForUID(uid);
    return true;
}

bool ActionModel::setDurationForUIDList(QString duration, QStringList uids)
{
    QVariant value;
    if (!_fieldValueForStatement(QStringLiteral("duration"), duration, &value))
        return false;
    return _updateUIDList(QStringLiteral("duration = ?"), {value}, uids);
}

// --- Comment, flag, priority, any field -----------------------------------------------

bool ActionModel::setCommentForUID(QString uid, QString comment)
{
    const QString value = comment.isNull() ? QStringLiteral("") : comment;
    if (!_runTaskUpdate(QStringLiteral("update aiitems set comment=? where uid=?"), {value, uid}, uid))
        return false;
    _refreshAfterEdit(uid, {QStringLiteral("comment")});
    return true;
}

bool ActionModel::setFlagForUID(QString uid, int flag)
{
    if (!_runTaskUpdate(QStringLiteral("update aiitems set flagged=? where uid=?"), {flag, uid}, uid))
        return false;
    _refreshAfterEdit(uid, {QStringLiteral("flagged")});
    return true;
}

bool ActionModel::setPriorityForUID(QString uid, int priority)
{
    if (!_runTaskUpdate(QStringLiteral("update aiitems set priority=? where uid=?"), {priority, uid}, uid))
        return false;
    _refreshAfterEdit(uid, {QStringLiteral("priority")});
    return true;
}

bool ActionModel::setValueForUID(QString uid, QString field, QVariant value)
{
    xaDebug() << "ActionModel::setValueForUID" << uid << field;
    // The column name goes into the statement: only the known fields.
    if (getColumnFromFieldName(field) < 0) {
        xaDebug() << "refused: unknown field" << field;
        return false;
    }
    QVariant bound;
    if (!_fieldValueForStatement(field, value, &bound))
        return false;
    if (!_runTaskUpdate(QStringLiteral("update aiitems set ") + field + QStringLiteral("=? where uid=?"), {bound, uid},
                        uid))
        return false;
    _refreshAfterEdit(uid, {field});
    return true;
}

// Pulled rows that stand for a row kept here under another uid, folded so
// that one row stands for each thing on every computer: a task's link to a
// context made on both computers, an occurrence of a repeating task stored
// on both, a task's place in a hand-sorted level both reordered. And tasks
// that follow their parent into the trash (or out of it) when the parent's
// trash comes from another computer.
//
// Which row stays is decided the same way on every computer: a row here
// that was never sent gives way to the pulled one (the service has only
// that one); of two rows the service holds both of, the smaller uid stays
// (an order row: the later reorder). The row that goes is deleted through
// the change log, so that the service and the other computers lose it too.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/XADebug.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"
#include "store/XASyncBaseCopy.h"
#include "store/XATaskState.h"
#include "sync/XACloudRowMerge.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
bool run(QSqlDatabase db, const QString &sql, const QVariantList &values, QString *error, QSqlQuery *out = nullptr)
{
    QSqlQuery local(db);
    QSqlQuery &query = out ? *out : local;
    query.setForwardOnly(true);
    if (query.prepare(sql)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    *error = query.lastError().text();
    xaDebug() << "cloud fold: statement failed" << sql << *error;
    return false;
}

// Prepared once per connection: a pull asks it for each new link or place.
QStringList column0(QSqlDatabase db, const QString &sql, const QVariantList &values, bool *ok, QString *error)
{
    QStringList out;
    XADBStatement statement(db, sql);
    *ok = statement.isPrepared() && statement.exec(values);
    if (!*ok) {
        *error = statement.query().lastError().text();
        return out;
    }
    while (statement.query().next())
        out << statement.query().value(0).toString();
    statement.query().finish();
    return out;
}

QVariantMap rowOf(QSqlDatabase db, const QString &table, const QString &uid)
{
    QVariantMap out;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select * from ") + table + QStringLiteral(" where uid=?"));
    query.addBindValue(uid);
    if (query.exec() && query.next()) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            out.insert(record.fieldName(i), query.value(i));
    }
    return out;
}

bool isSet(const QVariant &value)
{
    const QString text = value.toString();
    return !text.isEmpty() && text != QLatin1String("0");
}

// The row was made here and never reached the service: its INSERT waits.
bool neverSent(QSqlDatabase db, const QString &table, const QString &uid)
{
    XADBStatement statement(db, QStringLiteral("select 1 from aisyncdispatch where tablename=? and uid=? and "
                                               "action='INSERT' limit 1"));
    if (!statement.isPrepared() || !statement.exec({table, uid}))
        return false;
    const bool waiting = statement.query().next();
    statement.query().finish();
    return waiting;
}

// A row that no other computer has: gone with its queued pushes.
bool dropUnsent(QSqlDatabase db, const QString &table, const QString &uid, QString *error)
{
    return run(db, QStringLiteral("delete from ") + table + QStringLiteral(" where uid=?"), {uid}, error)
           && run(db, QStringLiteral("delete from aisyncdispatch where tablename=? and uid=?"), {table, uid}, error)
           && XASyncBaseCopy::remove(db, table, uid);
}

// The time a row here was last changed, or the pulled row's change time.
bool laterHere(const QString &localTime, const QString &remoteTime, const QString &localUid, const QString &remoteUid)
{
    if (remoteTime.isEmpty())
        return true;
    if (localTime.isEmpty())
        return false;
    const QString l = XACloudRowMerge::canonical(QStringLiteral("changed_dt"), localTime);
    const QString r = XACloudRowMerge::canonical(QStringLiteral("changed_dt"), remoteTime);
    if (l != r)
        return l > r;
    return localUid > remoteUid;
}
} // namespace

bool XAPrivateCloudSyncController::foldPulledRow(const QString &table, const QString &uid, QStringList &names,
                                                 QVariantList &values, bool *skip, bool *pushBack,
                                                 QList<MergeLoss> *losses, QString *error)
{
    *skip = false;
    *pushBack = false;
    QSqlDatabase db = database();
    auto valueOf = [&](const char *column) { return values.value(names.indexOf(QLatin1String(column))); };
    auto setValue = [&](const char *column, const QVariant &value) {
        const int at = names.indexOf(QLatin1String(column));
        if (at >= 0) {
            values[at] = value;
        } else {
            names << QLatin1String(column);
            values << value;
        }
    };
    bool ok = true;

    if (table == QLatin1String("aiitemcontext")) {
        // One live link per task, context and link type.
        if (isSet(valueOf("deleted_flag")))
            return true;
        const QStringList here = column0(
            db,
            QStringLiteral("select uid from aiitemcontext where itemuid=? and contextuid=? and coalesce(type,'')=? "
                           "and coalesce(deleted_flag,0)<>1 and uid<>? order by uid"),
            {valueOf("itemuid").toString(), valueOf("contextuid").toString(), valueOf("type").toString(), uid}, &ok,
            error);
        if (!ok)
            return false;
        for (const QString &link : here) {
            xaDebug() << "cloud fold: the same link here as" << link << "pulled" << uid;
            if (neverSent(db, table, link)) {
                _foldRemoved = true;
                if (!dropUnsent(db, table, link, error))
                    return false;
            } else if (uid < link) {
                if (!XADBHelper::runSQLWithChangeLogOnDatabase(
                        db, QStringLiteral("update aiitemcontext set deleted_flag=1 where uid=?"), {link},
                        QStringLiteral("UPDATE"), table, link, this)) {
                    *error = db.lastError().text();
                    return false;
                }
            } else {
                setValue("deleted_flag", QStringLiteral("1"));
                *pushBack = true;
                break;
            }
        }
        return true;
    }

    if (table == QLatin1String("aiitemsorting")) {
        // A level holds one place per task: the later reorder's.
        const QString kind = valueOf("AITYPE").toString();
        const bool projectKind = kind == QLatin1String("P") || kind == QLatin1String("S");
        QString sql = QStringLiteral("select uid from aiitemsorting where itemuid=? and aiprojects_uid=? and uid<>? ");
        QVariantList bound{valueOf("itemuid").toString(), valueOf("aiprojects_uid").toString(), uid};
        if (projectKind) {
            // A project's list reads one place per task, whatever its level.
            sql += QStringLiteral("and AITYPE in ('P', 'S')");
        } else {
            sql += QStringLiteral("and AITYPE=? and coalesce(AI_FROM,'')=? and coalesce(AI_TILL,'')=?");
            bound << kind << valueOf("AI_FROM").toString() << valueOf("AI_TILL").toString();
        }
        const QStringList here = column0(db, sql, bound, &ok, error);
        if (!ok)
            return false;
        const QString remoteTime = _remoteChangeTimes.value(table + QLatin1Char('\n') + uid);
        for (const QString &place : here) {
            const bool unsent = neverSent(db, table, place);
            if (unsent && laterHere(XASyncBaseCopy::lastLocalChange(db, table, place), remoteTime, place, uid)) {
                // This computer's reorder is the later one: the pulled place
                // goes everywhere.
                xaDebug() << "cloud fold: order place here is later:" << place << "over pulled" << uid;
                *skip = true;
                if (!XADBHelper::addChangeRowsInTransaction(db, QStringLiteral("DELETE"), table, uid, this)) {
                    *error = db.lastError().text();
                    return false;
                }
                return true;
            }
            xaDebug() << "cloud fold: pulled order place" << uid << "replaces" << place;
            _foldRemoved = true;
            if (unsent ? !dropUnsent(db, table, place, error)
                       : !XADBHelper::runSQLWithChangeLogOnDatabase(
                             db, QStringLiteral("delete from aiitemsorting where uid=?"), {place},
                             QStringLiteral("DELETE"), table, place, this)) {
                if (error->isEmpty())
                    *error = db.lastError().text();
                return false;
            }
        }
        return true;
    }

    if (table != QLatin1String("aiitems"))
        return true;

    // A task whose parent is in the trash here follows it there.
    const QString parent = valueOf("super_uid").toString();
    if (!parent.isEmpty() && !isSet(valueOf("deleted_flag"))) {
        QSqlQuery query(db);
        if (!run(db,
                 QStringLiteral("select deleted_dt, name from aiitems where uid=? and deleted_flag=1"), {parent},
                 error, &query))
            return false;
        if (query.next()) {
            setValue("deleted_flag", QStringLiteral("1"));
            setValue("deleted_dt", query.value(0));
            *pushBack = true;
            _pullNotes << tr("\"%1\" was moved to the trash with \"%2\", which is in the trash.")
                              .arg(valueOf("name").toString(), query.value(1).toString());
        }
    }

    // One stored instance per occurrence of a repeating task.
    const QString series = valueOf("repeat_super_uid").toString();
    const QString occurrence = XACloudRowMerge::canonical(QStringLiteral("repeat_dt"), valueOf("repeat_dt"));
    if (series.isEmpty() || occurrence.isEmpty() || isSet(valueOf("deleted_flag")))
        return true;
    QSqlQuery query(db);
    if (!run(db,
             QStringLiteral("select uid, repeat_dt from aiitems where repeat_super_uid=? and uid<>? and ")
                 + XATaskState::live(),
             {series, uid}, error, &query))
        return false;
    QString twin;
    while (query.next())
        if (XACloudRowMerge::canonical(QStringLiteral("repeat_dt"), query.value(1)) == occurrence
            && neverSent(db, table, query.value(0).toString())) {
            twin = query.value(0).toString();
            break;
        }
    query.finish();
    if (twin.isEmpty())
        return true;
    xaDebug() << "cloud fold: occurrence stored here as" << twin << "and pulled as" << uid;
    _foldRemoved = true;
    // Both were copied from the repeating task for the occurrence: that copy
    // is what both sides shared.
    QVariantMap local = rowOf(db, table, twin);
    std::optional<QVariantMap> base;
    QVariantMap templ = rowOf(db, table, series);
    if (!templ.isEmpty()) {
        templ.insert(QStringLiteral("repeat"), QVariant());
        templ.insert(QStringLiteral("start_dt"), QVariant());
        templ.insert(QStringLiteral("end_dt"), QVariant());
        templ.insert(QStringLiteral("review_dt"), local.value(QStringLiteral("repeat_dt")));
        templ.insert(QStringLiteral("super_uid"), series);
        templ.insert(QStringLiteral("repeat_super_uid"), series);
        templ.insert(QStringLiteral("repeat_dt"), local.value(QStringLiteral("repeat_dt")));
        base = templ;
    }
    QVariantMap remote;
    for (int i = 0; i < names.size(); ++i)
        remote.insert(names.at(i), values.at(i));
    // The pulled copy's identity stays.
    for (const char *own : {"uid", "created_dt", "repeat_dt", "id"}) {
        const QString column = QLatin1String(own);
        local.remove(column);
        if (base)
            base->remove(column);
    }
    const XACloudRowMerge::Result merged = XACloudRowMerge::merge(
        table, remote, local, base, XASyncBaseCopy::lastLocalChange(db, table, twin),
        _remoteChangeTimes.value(table + QLatin1Char('\n') + uid));
    for (int i = 0; i < names.size(); ++i)
        values[i] = merged.values.value(names.at(i));
    *pushBack = *pushBack || merged.localLeft;
    if (losses)
        for (const XACloudRowMerge::Loss &loss : merged.losses)
            *losses << MergeLoss{table,          uid,
                                 local.value(QStringLiteral("name")).toString(),
                                 loss.column,    loss.kept.toString(),
                                 loss.lost.toString(), loss.localKept};
    // What hangs on the copy made here moves to the pulled one; a link the
    // pulled copy has already stays once.
    QSqlQuery links(db);
    if (!run(db, QStringLiteral("select uid, contextuid, coalesce(type,'') from aiitemcontext where itemuid=?"), {twin},
             error, &links))
        return false;
    QList<QStringList> moved;
    while (links.next())
        moved << QStringList{links.value(0).toString(), links.value(1).toString(), links.value(2).toString()};
    links.finish();
    for (const QStringList &link : qAsConst(moved)) {
        const QStringList already = column0(
            db,
            QStringLiteral("select uid from aiitemcontext where itemuid=? and contextuid=? and coalesce(type,'')=? "
                           "and coalesce(deleted_flag,0)<>1"),
            {uid, link.at(1), link.at(2)}, &ok, error);
        if (!ok)
            return false;
        if (!already.isEmpty() ? !dropUnsent(db, QStringLiteral("aiitemcontext"), link.at(0), error)
                               : !run(db, QStringLiteral("update aiitemcontext set itemuid=? where uid=?"),
                                      {uid, link.at(0)}, error))
            return false;
    }
    for (const char *hanging : {"aiattachments", "aiitemprogress", "aiitemsorting"})
        if (!run(db, QStringLiteral("update ") + QLatin1String(hanging) + QStringLiteral(" set itemuid=? where itemuid=?"),
                 {uid, twin}, error))
            return false;
    return run(db, QStringLiteral("update aiitems set super_uid=? where super_uid=?"), {uid, twin}, error)
           && dropUnsent(db, table, twin, error);
}

bool XAPrivateCloudSyncController::followPulledTrash(const QString &uid, bool wasTrashed,
                                                     const QVariant &trashedAt, QString *error)
{
    QSqlDatabase db = database();
    QSqlQuery now(db);
    if (!run(db, QStringLiteral("select deleted_flag, deleted_dt, name from aiitems where uid=?"), {uid}, error, &now))
        return false;
    if (!now.next())
        return true;
    const bool trashed = now.value(0).toInt() == 1;
    const QVariant deletedAt = now.value(1);
    const QString name = now.value(2).toString();
    now.finish();
    const QString below = QStringLiteral(
        "with recursive below(uid) as (select uid from aiitems where super_uid=? union "
        "select i.uid from aiitems i join below b on i.super_uid=b.uid) select i.uid, i.name from aiitems i "
        "join below b on b.uid=i.uid where ");
    QSqlQuery query(db);
    QList<QPair<QString, QString>> tasks;
    if (trashed == wasTrashed) {
        return true;
    } else if (trashed) {
        // Added or changed here and not yet sent: the other computer did not
        // know them when it trashed the parent.
        if (!run(db,
                 below + XATaskState::live(QStringLiteral("i"))
                     + QStringLiteral(" and exists (select 1 from aisyncdispatch d where d.tablename='aiitems' and "
                                      "d.uid=i.uid and d.action in ('INSERT', 'UPDATE'))"),
                 {uid}, error, &query))
            return false;
    } else if (!trashedAt.toString().isEmpty()) {
        // The parent's trash was undone elsewhere: what went there with it
        // (at its deletion time) comes back.
        if (!run(db, below + QStringLiteral("i.deleted_flag=1 and i.deleted_dt=?"), {uid, trashedAt}, error,
                 &query))
            return false;
    } else {
        return true;
    }
    while (query.next())
        tasks << qMakePair(query.value(0).toString(), query.value(1).toString());
    query.finish();
    for (const auto &task : qAsConst(tasks)) {
        const bool ok = trashed ? XADBHelper::runSQLWithChangeLogOnDatabase(
                                      db, QStringLiteral("update aiitems set deleted_flag=1, deleted_dt=? where uid=?"),
                                      {deletedAt, task.first}, QStringLiteral("UPDATE"), QStringLiteral("aiitems"),
                                      task.first, this)
                                : XADBHelper::runSQLWithChangeLogOnDatabase(
                                      db,
                                      QStringLiteral("update aiitems set deleted_flag=null, deleted_dt=null where uid=?"),
                                      {task.first}, QStringLiteral("UPDATE"), QStringLiteral("aiitems"), task.first,
                                      this);
        if (!ok) {
            *error = db.lastError().text();
            return false;
        }
        if (trashed)
            _pullNotes << tr("\"%1\" was moved to the trash with \"%2\", which was moved there on another computer.")
                              .arg(task.second, name);
    }
    return true;
}

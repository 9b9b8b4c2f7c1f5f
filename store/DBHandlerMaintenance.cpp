// Maintenance of the whole database: the repair of the task tree, the reset
// of all tables and forgetting a Wi-Fi sync partner.
#include "store/DBHandler.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "store/XADBCompaction.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"
#include "store/XASyncBaseCopy.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

namespace {

// Walks up a parent chain. stack holds the uids met so far (the caller puts
// the start on it); returns the first parent met twice, or empty when the
// chain ends at a top-level task or at a task known to lead to one.
QString walkUp(const QString &uid, QStringList &stack,
               const std::function<QString(const QString &)> &parentOf,
               const QSet<QString> *endsAtTop = nullptr)
{
    QSet<QString> met(stack.cbegin(), stack.cend());
    QString current = uid;
    for (;;) {
        const QString parent = parentOf(current);
        if (parent.isEmpty() || (endsAtTop && endsAtTop->contains(parent)))
            return QString();
        if (met.contains(parent))
            return parent;
        stack << parent;
        met.insert(parent);
        current = parent;
    }
}

bool setTopLevel(QSqlDatabase db, const QString &uid)
{
    return XADBHelper::runSQLWithChangeLogOnDatabase(
        db, QStringLiteral("update aiitems set super_uid = null where uid=?"), {uid},
        QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid, nullptr);
}

void runAndLog(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    query.exec(sql);
    xaDebug() << sql << query.lastError().text();
}

// Rewrites the file without its free pages, giving way to the window's
// writes; with a write-ahead log the log is written back into the file.
void compact(QSqlDatabase db)
{
    if (!XADBCompaction::compact(db))
        xaDebug() << "the file was not compacted";
}

} // namespace

QString DBHandler::getSuperUIDForActionUID(QString uid, QSqlDatabase db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select super_uid from aiitems where uid=?"));
    query.addBindValue(uid);
    QString result;
    if (query.exec()) {
        while (query.next())
            result = query.value(0).toString();
    }
    return result;
}

QString DBHandler::getDuplicateInSuperUIDForActionUID(QString uid, QSqlDatabase db)
{
    return walkUp(uid, treestack_, [this, db](const QString &child) {
        return getSuperUIDForActionUID(child, db);
    });
}

void DBHandler::cleanUpDatabase(QSqlDatabase db)
{
    xaDebug() << "void DBHandler::cleanUpDatabase(QSqlDatabase db)";

    // Every task's parent, read once; a uid held by several rows takes the
    // parent of its last row, as a look-up by uid does. Repairs are applied
    // here as well, so later checks see the repaired tree.
    QHash<QString, QString> parents;
    QSet<QString> existing;
    struct Row
    {
        QString uid;
        QString superUid;
        QString name;
    };
    QVector<Row> linked;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select uid, super_uid, name from aiitems order by id"))) {
            xaDebug() << "clean-up: tasks cannot be read" << query.lastError().text();
            return;
        }
        while (query.next()) {
            const QString uid = query.value(0).toString();
            const QString superUid = query.value(1).toString();
            existing.insert(uid);
            parents.insert(uid, superUid);
            if (!superUid.isEmpty())
                linked.append({uid, superUid, query.value(2).toString()});
        }
    }

    {
        XADBTransaction transaction(db);
        const auto repair = [&](const QString &uid) {
            if (setTopLevel(db, uid))
                parents.insert(uid, QString());
        };

        QStringList remembered;
        for (const Row &row : linked) {
            xaDebug() << "CHECKING UID " << row.uid << " " << row.name;
            if (!existing.contains(row.superUid)) {
                xaDebug() << "  FIXING NON-EXISTING SUPER FOR uid " << row.uid << " FOR " << row.name;
                repair(row.uid);
            } else {
                remembered << row.uid;
            }
        }

        // Tasks whose chain is known to end at a top-level task: a later walk
        // that reaches one of them ends there too (repairs only cut links).
        QSet<QString> endsAtTop;
        const auto parentOf = [&parents](const QString &uid) { return parents.value(uid); };
        for (const QString &uid : qAsConst(remembered)) {
            xaDebug() << "PARSE CIRCULAR REF FOR " << uid;
            treestack_.clear();
            treestack_ << uid;
            const QString loop = walkUp(uid, treestack_, parentOf, &endsAtTop);
            if (loop.isEmpty()) {
                for (const QString &met : qAsConst(treestack_))
                    endsAtTop.insert(met);
                continue;
            }
            xaDebug() << "FOUND LOOP in treestack_. BAILING OUT WITH " << loop;
            repair(loop);
        }
        transaction.commit();
    }

    // The file gives back the space of deleted rows.
    compact(db);
}

void DBHandler::resetAllTables(QSqlDatabase db)
{
    xaDebug() << "void DBHandler::resetAllTables(QSqlDatabase db)";
    static const char *const tables[] = {
        "aiitemsorting", "aiitemdependencies", "aikanbanstreams", "aikanbanstreamsorting",
        "aiitempredecessors", "aiitemprogress", "aiprojectcontext", "aiitemcontext",
        "aiattachments", "aireminders", "aicontexts", "aiitems", "aiprojects",
        "aisynclog", "aisync", "aisyncdispatch", "aisyncmembers"};
    {
        XADBTransaction transaction(db);
        for (const char *table : tables)
            runAndLog(db, QStringLiteral("delete from ") + QLatin1String(table));
        // The cloud's base copies of the rows gone.
        XASyncBaseCopy::clear(db);
        transaction.commit();
    }
    compact(db);
    preloadTablesOnConnection(db);
}

bool DBHandler::removeSyncRecordsOfPartner(QSqlDatabase db, const QString &syncPartnerUID, QString *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("delete from aisync where syncpartner=?"));
    query.addBindValue(syncPartnerUID);
    // Its base copies go with its sync records.
    const bool ok = query.exec() && XASyncBaseCopy::forgetPartner(db, syncPartnerUID);
    if (!ok) {
        xaDebug() << "removing the sync records of a partner failed:" << query.lastError().text();
        if (error)
            *error = query.lastError().text();
    }
    return ok;
}

void DBHandler::resetSyncWithPartner(QSqlDatabase db, QString syncPartnerUID)
{
    xaDebug() << "void DBHandler::resetSyncWithPartner" << syncPartnerUID;
    const bool ok = removeSyncRecordsOfPartner(db, syncPartnerUID);

    QString title;
    QString message;
    if (!ok) {
        title = tr("Application Sync Reset Failed");
        message = tr("There has been an error resetting your Application's Cloud sync data. Please check your provided credentials.");
    } else {
        title = tr("Application Sync Reset Completed");
        message = tr("Your Application's sync status has been successfully reset. Please keep in mind that the next sync with this Application will re-transfer all data to the Cloud.");
    }
    XAQMLHelper helper;
    const int answer = helper.execDialogForApplication(title, title, message, QString(), QString(),
                                                       QString(), tr("Close"));
    xaDebug() << "DIALOG RETURN VALUE: " << answer;
}

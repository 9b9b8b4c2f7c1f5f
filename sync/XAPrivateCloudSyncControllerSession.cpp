// The stored cloud sign-in and what signing in and out do to the local
// tables: the merge list, the push queue, members, shared projects, login.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/XADebug.h"
#include "preferences/XASecretStore.h"
#include "store/XADBTransaction.h"

#include <QSqlQuery>
#include <QTimer>

namespace {
bool run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    xaDebug() << "cloud session statement failed:" << sql;
    return false;
}
} // namespace

bool XAPrivateCloudSyncController::reloadSyncConnection()
{
    xaDebug() << "bool XAPrivateCloudSyncController::reloadSyncConnection()";
    const bool had = _hasStoredToken;
    _hasStoredToken = XASecretStore::contains(QStringLiteral("prefPrivateCloudToken"));
    if (had != _hasStoredToken)
        emit cloudSyncConnectionStatusChanged();
    return verifySyncConnection(false);
}

void XAPrivateCloudSyncController::processCloudMergeList()
{
    xaDebug() << "void XAPrivateCloudSyncController::processCloudMergeList()";
    QSqlDatabase db = database();
    {
        XADBTransaction transaction(db);
        // Table names from this fixed list only.
        for (const char *table : {"aicontexts", "aiprojects", "aiprojectcontext", "aiitems", "aiitemcontext",
                                  "aiattachments"}) {
            const QString name = QLatin1String(table);
            if (!run(db, QStringLiteral("insert into aisyncdispatch (action, tablename, uid) select 'INSERT', '") + name
                             + QStringLiteral("', uid from ") + name + QStringLiteral(" where uid is not null")))
                return;
        }
        transaction.commit();
    }
    if (verifySyncConnection(false))
        QTimer::singleShot(200, this, &XAPrivateCloudSyncController::dispatchProcessNextPushRequest);
}

void XAPrivateCloudSyncController::checkCloudForUpdates()
{
    xaDebug() << "void XAPrivateCloudSyncController::checkCloudForUpdates()";
    if (!verifySyncConnection(false))
        return;
    emit cloudSyncUpdateCheckStarted();
    emit cloudSyncUpdateCheckCompleted();
}

void XAPrivateCloudSyncController::clearSyncBacklog()
{
    xaDebug() << "void XAPrivateCloudSyncController::clearSyncBacklog()";
    run(database(), QStringLiteral("delete from aisyncdispatch"));
    QTimer::singleShot(10, this, &XAPrivateCloudSyncController::reloadAfterSyncCompleted);
}

void XAPrivateCloudSyncController::resetSyncMember()
{
    xaDebug() << "void XAPrivateCloudSyncController::resetSyncMember()";
    run(database(), QStringLiteral("delete from aisyncmembers"));
}

void XAPrivateCloudSyncController::removeSharedProjects()
{
    xaDebug() << "void XAPrivateCloudSyncController::removeSharedProjects()";
    QSqlDatabase db = database();
    XADBTransaction transaction(db);
    // A joined shared project carries its share key in informonprogress.
    const QString shared =
        QStringLiteral("select uid from aiprojects where informonprogress is not null and informonprogress<>''");
    if (run(db, QStringLiteral("delete from aiitems where aiprojects_uid in (") + shared + QLatin1Char(')'))
        && run(db, QStringLiteral("delete from aiprojects where uid in (") + shared + QLatin1Char(')')))
        transaction.commit();
}

void XAPrivateCloudSyncController::resetLoginDetails()
{
    xaDebug() << "void XAPrivateCloudSyncController::resetLoginDetails()";
    run(database(), QStringLiteral("delete from logindetails"));
}

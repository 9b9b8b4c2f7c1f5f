// The end of a pull: a withdrawn share leaves, and the changes lost where
// this computer and another had changed the same column are told once.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/XADebug.h"
#include "core/XANotices.h"
#include "store/XADBTransaction.h"
#include "sync/XACloudRowMerge.h"

#include <QSqlError>
#include <QSqlQuery>


void XAPrivateCloudSyncController::finishPull()
{
    sweepWithdrawnShares();
    tellMergeLosses();
    tellPullNotes();
}

void XAPrivateCloudSyncController::sweepWithdrawnShares()
{
    // A membership this account had in another's project, taken back: the
    // joined project goes with its tasks, whatever order the pull brought
    // the membership and the project's rows in (a full pull after Reset
    // Sync lists the membership, from this account's own database, before
    // the owner's rows, which would otherwise bring the project back). A
    // membership live again (invited anew) keeps it.
    QSqlDatabase db = database();
    QStringList projects;
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral(
                "select distinct p.uid from aiprojects p join aisyncmembers m on m.accessuid = p.uid "
                "where p.informonprogress is not null and p.informonprogress <> '' and m.deleted_flag = 1 "
                "and not exists (select 1 from aisyncmembers l where l.accessuid = p.uid "
                "and coalesce(l.deleted_flag, 0) <> 1)"))) {
            xaDebug() << "withdrawn shares not read:" << query.lastError().text();
            return;
        }
        while (query.next())
            projects << query.value(0).toString();
    }
    if (projects.isEmpty())
        return;
    XADBTransaction transaction(db);
    for (const QString &project : qAsConst(projects)) {
        QString error;
        xaDebug() << "WITHDRAWN SHARE - REMOVING PROJECT" << project;
        if (!removeJoinedProject(project, &error)) {
            xaDebug() << "withdrawn share not removed:" << project << error;
            return;
        }
    }
    transaction.commit();
}

void XAPrivateCloudSyncController::tellMergeLosses()
{
    if (_mergeLosses.isEmpty())
        return;
    QStringList lines;
    for (const MergeLoss &loss : qAsConst(_mergeLosses)) {
        xaDebug() << "changed on both sides:" << loss.table << loss.uid << loss.column << "kept" << loss.kept
                  << (loss.localKept ? "(here)" : "(elsewhere)") << "lost" << loss.lost;
        lines << XACloudRowMerge::lossLine(loss.table, loss.title.isEmpty() ? loss.uid : loss.title, loss.column,
                                           loss.kept, loss.lost, loss.localKept);
    }
    _mergeLosses.clear();
    _mergeLossesTold = lines;
    // Told once, in one notice, when the pull has ended.
    XACloudRowMerge::tellLosses(lines);
    emit mergeLossesFound(lines);
}

void XAPrivateCloudSyncController::tellPullNotes()
{
    if (_pullNotes.isEmpty())
        return;
    QStringList lines = _pullNotes;
    lines.removeDuplicates();
    _pullNotes.clear();
    for (const QString &line : qAsConst(lines))
        xaDebug() << "pull note:" << line;
    // Told once, in one notice, when the pull has ended.
    XAMessageSink::Message message;
    message.text = tr("Changes from another computer met changes made here");
    QStringList escaped;
    for (const QString &line : qAsConst(lines))
        escaped << line.toHtmlEscaped();
    message.informativeText = escaped.join(QStringLiteral("<br>"));
    message.confirmButton = tr("OK");
    globalShowNotice(message);
    emit pullNotesFound(lines);
}

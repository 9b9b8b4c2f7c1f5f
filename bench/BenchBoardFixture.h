// The board fixture of the board benchmarks: one project ("P-BOARD") with
// `lanes` lanes of `cards` cards each (every third card with subtasks), and
// the raw statement that reads one lane's cards with all their values, in
// the lane's order.
#pragma once

#include "BenchBaselines.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace BenchBoard {

const char *const kProject = "P-BOARD";

// One project with `lanes` lanes of `cards` cards each; every third card
// has subtasks.
inline void fillBoard(QSqlDatabase db, int lanes, int cards)
{
    db.transaction();
    QSqlQuery q(db);
    q.exec("insert into aiprojects (uid, name, type) values ('P-BOARD', 'Board', 'P')");
    QSqlQuery lane(db);
    lane.prepare("insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET) values (?, ?, 'P', 'P-BOARD')");
    QSqlQuery order(db);
    order.prepare("insert into aikanbanstreamsorting (uid, ASSOC_TYPE, aikanbanstreams_uid, ASSOC_TARGET, sorting) "
                  "values (?, ?, ?, ?, ?)");
    QSqlQuery task(db);
    task.prepare("insert into aiitems (uid, aiprojects_uid, name, kanban_uid, super_uid, completed_dt, created_dt) "
                 "values (?, 'P-BOARD', ?, ?, ?, ?, '2024-01-01 09:00:00 +0000')");
    auto addTask = [&task](const QString &uid, const QString &name, const QVariant &laneUID, const QVariant &parent,
                           const QVariant &completed) {
        task.addBindValue(uid);
        task.addBindValue(name);
        task.addBindValue(laneUID);
        task.addBindValue(parent);
        task.addBindValue(completed);
        task.exec();
    };
    const QVariant none(QVariant::String);
    for (int l = 0; l < lanes; ++l) {
        const QString uid = QStringLiteral("L-%1").arg(l);
        lane.addBindValue(uid);
        lane.addBindValue(QStringLiteral("Lane %1").arg(l));
        lane.exec();
        order.addBindValue(QStringLiteral("LO-%1").arg(l));
        order.addBindValue("L");
        order.addBindValue(uid);
        order.addBindValue(kProject);
        order.addBindValue(l);
        order.exec();
        for (int c = 0; c < cards; ++c) {
            const QString card = QStringLiteral("C-%1-%2").arg(l).arg(c);
            addTask(card, QStringLiteral("Card %1 of lane %2 with a title").arg(c).arg(l), uid, none, none);
            if (c % 3 == 0) {
                addTask(card + "-a", QStringLiteral("First step of card %1").arg(c), none, card, none);
                addTask(card + "-b", QStringLiteral("Second step of card %1").arg(c), none, card, none);
                addTask(card + "-b1", QStringLiteral("Detail of the second step"), none, card + "-b", none);
                addTask(card + "-c", QStringLiteral("Done step"), none, card, "2024-02-01 09:00:00 +0000");
            }
            order.addBindValue(QStringLiteral("KO-%1-%2").arg(l).arg(c));
            order.addBindValue("K");
            order.addBindValue(uid);
            order.addBindValue(card);
            order.addBindValue(c);
            order.exec();
        }
    }
    db.commit();
}

const char *const kColumns =
    "ai.uid, ai.name, ai.type, ai.aiprojects_uid, ai.priority, ai.start_dt, ai.end_dt, ai.completed_dt, ai.flagged, "
    "ai.category, ai.task_type, ai.task_owner, ai.delegatedto, ai.informonprogress, ai.comment, ai.review_dt, "
    "ai.consulted, ai.location, ai.url, ai.deleted_flag, ai.repeat, ai.duration, ai.super_uid, ai.protectionlevel, "
    "ai.progresspercent, ai.repeat_super_uid, ai.repeat_dt, ai.kanban_uid";

// The cards of one lane with all their values, in the lane's order (the
// stored card order, then as stored).
inline BenchBaselines::RawStatement laneStatement(const QString &laneUID)
{
    const bool backlog = laneUID == QLatin1String("INTERNAL SWIMLANE BACKLOG");
    QString sql = QStringLiteral("select ") + QLatin1String(kColumns)
        + QStringLiteral(", (select sorting from aikanbanstreamsorting aso where aso.ASSOC_TYPE='K' and "
                         "aso.ASSOC_TARGET=ai.uid and aso.aikanbanstreams_uid=?) as manualOrder from aiitems ai "
                         "where (ai.deleted_flag=0 or ai.deleted_flag is null) and ");
    sql += backlog ? QStringLiteral("(ai.kanban_uid='' or ai.kanban_uid is null)") : QStringLiteral("ai.kanban_uid=?");
    sql += QStringLiteral(" and (ai.completed_dt is null or ai.completed_dt='') and ai.aiprojects_uid=? and "
                          "(ai.super_uid is null or ai.super_uid='') order by coalesce(manualOrder, 999999999), ai.id");
    QVariantList values{laneUID};
    if (!backlog)
        values << laneUID;
    values << QString::fromLatin1(kProject);
    return {sql, values};
}

} // namespace BenchBoard

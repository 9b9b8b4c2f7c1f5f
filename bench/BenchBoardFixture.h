// The board fixture of the board benchmarks: one project ("P-BOARD") with
// `lanes` lanes of `cards` cards each (every third card with subtasks), and
// the raw statements that read what the cards show: one lane's cards with
// all their values in the lane's order, the open subtasks of all cards, and
// the other values and pills of the cards made.
#pragma once

#include "BenchBaselines.h"

#include "store/XATaskState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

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

// The open subtasks of all cards, to any depth, with the card each
// descends from: the card uid is the first column.
inline BenchBaselines::RawStatement subtasksStatement(const QStringList &cards)
{
    QJsonArray list;
    for (const QString &uid : cards)
        list.append(uid);
    const QString open = QStringLiteral("(%1deleted_flag=0 or %1deleted_flag is null) and (%1completed_dt is null or "
                                        "%1completed_dt='')");
    return {QStringLiteral("with recursive sub(root, uid, super_uid, name, type, flagged, done) as (select super_uid, "
                           "uid, super_uid, name, type, flagged, not (completed_dt is null or completed_dt='') from aiitems where super_uid in (select value from "
                           "json_each(?)) and ")
                + open.arg(QString())
                + QStringLiteral(" union select sub.root, i.uid, i.super_uid, i.name, i.type, i.flagged, not (i.completed_dt is "
                                 "null or i.completed_dt='') from aiitems i join sub on i.super_uid=sub.uid where ")
                + open.arg(QStringLiteral("i."))
                + QStringLiteral(") select root, uid, super_uid, name, type, flagged, done from sub order by root, "
                                 "name, uid"),
            {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))}};
}

// What the cards made show beyond their rows, read together: which cards
// of the board have a thumbnail (all cards, as the board asks), and for the
// made cards their attachments, whether an open subtask is below, their
// creation date and their context pills.
inline std::vector<BenchBaselines::RawStatement> shownValuesStatements(const QStringList &cards, const QStringList &made)
{
    const auto array = [](const QStringList &uids) {
        QJsonArray list;
        for (const QString &uid : uids)
            list.append(uid);
        return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    };
    return {{QStringLiteral("select distinct itemuid from aiattachments where att_type='Thumbnail' and attachment is "
                            "not null and itemuid in (select value from json_each(?))"),
             {array(cards)}},
            {QStringLiteral("select j.value, (select count(*) from aiattachments a where a.itemuid = j.value and "
                            "a.att_type <> 'Thumbnail'), exists (select 1 from aiitems s where s.super_uid = j.value "
                            "and ")
                 + XATaskState::open(QStringLiteral("s")) + QStringLiteral(" and ") + XATaskState::live(QStringLiteral("s"))
                 + QStringLiteral("), (select i.created_dt from aiitems i where i.uid = j.value) from json_each(?) j"),
             {array(made)}},
            {QStringLiteral("select ic.itemuid, cs.uid, ic.type, cs.subject from aicontexts cs, aiitemcontext ic where "
                            "cs.uid = ic.contextuid and (cs.deleted_flag=0 or cs.deleted_flag is null) and "
                            "(ic.deleted_flag=0 or ic.deleted_flag is null) and (ic.type = '' or ic.type is null or "
                            "ic.type in ('R','A','C','I')) and ic.itemuid in (select value from json_each(?)) order by "
                            "ic.itemuid, ic.type desc, cs.subject"),
             {array(made)}}};
}

} // namespace BenchBoard

// Times the picker models against the raw statements that return the same
// rows:
//   - ContextModel for a task with 200 and 2,000 live contexts in five
//     levels (a tenth of them linked), against one raw select of all live
//     contexts with their link;
//   - SubtasksModel for every card of a 300-card board with 0 to 10
//     subtasks each, against its raw statement per card.
// Prints the medians and the ratios (target: at most 3 times the raw read).
//
//   bench_pickermodels [--runs N]
//
// Works on a fresh database in a temporary home.
#include "BenchBaselines.h"
#include "BenchTiming.h"

#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "core/XAHelper.h"
#include "models/ContextModel.h"
#include "models/SubtasksModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Binds the values by position, so their order must match the question marks in sql. A failed
// insert is only reported on stderr and the benchmark goes on without that row.
void exec(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(query.lastError().text()));
}

// count contexts in five levels: each context has up to four children.
void makeContexts(QSqlDatabase db, int count)
{
    // main calls this twice on one database and both calls name their contexts from c0 upwards, so
    // the old rows and links go first. Otherwise the case with 2,000 would also hold the 200 from
    // before.
    exec(db, QStringLiteral("delete from aicontexts"), {});
    exec(db, QStringLiteral("delete from aiitemcontext"), {});
    db.transaction();
    // One empty string stands for the root, so level 0 loops over a single parent, which is bound
    // as NULL.
    QStringList previousLevel{QString()};
    int made = 0;
    for (int level = 0; level < 5 && made < count; ++level) {
        QStringList thisLevel;
        // One root with four children per node down to the fifth level makes 1 + 4 + 16 + 64 + 256
        // = 341 contexts, so count / 341 is the number of full trees that fit. For 2,000 that is 5
        // roots and levels of 5, 20, 80, 320 and 1,280, together 1,705. For 200 the division gives
        // 0 and max lifts it to one root: 1, 4, 16 and 64, then a last level cut short at 115.
        const int perParent = level == 0 ? std::max(1, count / 341) : 4;
        for (const QString &parent : previousLevel) {
            for (int i = 0; i < perParent && made < count; ++i, ++made) {
                const QString uid = QStringLiteral("c%1").arg(made);
                exec(db, QStringLiteral("insert into aicontexts (uid, subject, super_uid, viewsettings) values (?, ?, ?, ?)"),
                     {uid, QStringLiteral("Context %1").arg(made, 5, 10, QLatin1Char('0')),
                      parent.isEmpty() ? QVariant(QVariant::String) : QVariant(parent), made % 8});
                // The empty type matters, because the raw select in main accepts only links whose
                // type is empty or NULL. The item uid must also be the 'task' that main asks for.
                if (made % 10 == 0)
                    exec(db, QStringLiteral("insert into aiitemcontext (uid, itemuid, contextuid, type) values (?, 'task', ?, '')"),
                         {QStringLiteral("k%1").arg(made), uid});
                thisLevel << uid;
            }
        }
        previousLevel = thisLevel;
    }
    // Whatever is left goes to the top level.
    for (; made < count; ++made)
        exec(db, QStringLiteral("insert into aicontexts (uid, subject) values (?, ?)"),
             {QStringLiteral("c%1").arg(made), QStringLiteral("Context %1").arg(made)});
    db.commit();
}

// 300 cards with 0 to 10 subtasks each (one in four of them with two subtasks of its own).
QStringList makeBoard(QSqlDatabase db)
{
    // One transaction for the whole board spares a commit per insert.
    db.transaction();
    QStringList cards;
    for (int c = 0; c < 300; ++c) {
        const QString card = QStringLiteral("card%1").arg(c);
        exec(db, QStringLiteral("insert into aiitems (uid, name, aiprojects_uid) values (?, ?, 'board')"),
             {card, QStringLiteral("Card %1").arg(c)});
        cards << card;
        // card0 gets no subtask, card10 gets ten and card11 none again. Over 300 cards that makes
        // 1,488 subtasks, of which 488 get two steps each, so the recursive raw read in main has
        // 1,488 + 976 = 2,464 rows to find.
        for (int s = 0; s < c % 11; ++s) {
            const QString sub = card + QStringLiteral("-s%1").arg(s);
            exec(db, QStringLiteral("insert into aiitems (uid, name, aiprojects_uid, super_uid, flagged) values (?, ?, 'board', ?, ?)"),
                 {sub, QStringLiteral("Sub %1").arg(s), card, s % 4});
            if (s % 4 == 0)
                for (int g = 0; g < 2; ++g)
                    exec(db, QStringLiteral("insert into aiitems (uid, name, aiprojects_uid, super_uid) values (?, ?, 'board', ?)"),
                         {sub + QStringLiteral("-g%1").arg(g), QStringLiteral("Step %1").arg(g), sub});
        }
    }
    db.commit();
    return cards;
}

} // namespace

int main(int argc, char **argv)
{
    TestEnvironment::setUpProcess();
    QCoreApplication app(argc, argv);
    TestEnvironment::afterApplication();
    int runs = 9;
    // As the last argument, --runs has no value and is ignored. Text that is not a number reads as
    // 0 and is lifted to 1, so "--runs abc" gives one run and not nine.
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, QByteArray(argv[++i]).toInt());

    QSqlDatabase db = TestDatabase::openFreshMaster();
    if (!db.isOpen()) {
        std::fprintf(stderr, "no database\n");
        return 1;
    }

    std::printf("%-44s %10s %10s %7s\n", "case", "model ms", "raw ms", "ratio");
    for (int count : {200, 2000}) {
        makeContexts(db, count);
        int rows = 0;
        int rawRows = 0;
        const BenchTiming::Pair t = BenchTiming::timePair(
            runs,
            [&](int) {
                // The model is built and destroyed inside the timed call, so the figure covers a
                // first load and not a reload.
                ContextModel m(db, QStringLiteral("task"), QString());
                rows = m.rowCount();
                return true;
            },
            [&](int) {
                // The subselect yields NULL for a context without a link, so unlinked contexts
                // stay in the result, where an inner join would drop them.
                rawRows = BenchBaselines::readEveryColumn(
                    db, {{QStringLiteral("select uid, super_uid, subject, type, viewsettings, (select uid from "
                                         "aiitemcontext where itemuid=? and contextuid=aicontexts.uid and "
                                         "(deleted_flag=0 or deleted_flag is null) and (type='' or type is null) "
                                         "limit 1) from aicontexts where (deleted_flag=0 or deleted_flag is null) "
                                         "order by subject"),
                          {QStringLiteral("task")}}});
                return rawRows >= 0;
            });
        std::printf("%-44s %10.2f %10.2f %6.2fx  (%d rows, raw %d)\n",
                    qPrintable(QStringLiteral("ContextModel, %1 contexts in 5 levels").arg(count)), t.model, t.raw,
                    t.ratio(), rows, rawRows);
    }

    const QStringList cards = makeBoard(db);
    int rows = 0;
    int rawRows = 0;
    const BenchTiming::Pair t = BenchTiming::timePair(
        runs,
        [&](int) {
            // The lambda is called repeatedly, so the sum starts again each time and the printed
            // count is that of one pass over the board.
            rows = 0;
            for (const QString &card : cards) {
                SubtasksModel m(db, QStringLiteral("board"), card, nullptr, QString(), false);
                rows += m.rowCount();
            }
            return true;
        },
        [&](int) {
            // The recursion starts at the card's direct subtasks and joins only through rows
            // already found, so a deleted or completed subtask hides everything below it. "union"
            // rather than "union all" drops repeated rows, which also ends the recursion if
            // parents form a loop.
            rawRows = 0;
            for (const QString &card : cards)
                rawRows += BenchBaselines::readEveryColumn(
                    db, {{QStringLiteral("with recursive sub(uid, super_uid, name, type, flagged, done) as ("
                                         "select uid, super_uid, name, type, flagged, 0 from aiitems where "
                                         "super_uid=? and (deleted_flag=0 or deleted_flag is null) and "
                                         "(completed_dt is null or completed_dt='') union select i.uid, "
                                         "i.super_uid, i.name, i.type, i.flagged, 0 from aiitems i join sub "
                                         "on i.super_uid=sub.uid where (i.deleted_flag=0 or i.deleted_flag "
                                         "is null) and (i.completed_dt is null or i.completed_dt='')) "
                                         "select * from sub order by name"),
                          {card}}});
            return true;
        });
    std::printf("%-44s %10.2f %10.2f %6.2fx  (%d rows, raw %d)\n", "SubtasksModel, 300-card board", t.model,
                t.raw, t.ratio(), rows, rawRows);
    return 0;
}

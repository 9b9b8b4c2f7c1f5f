// Times ActionModel::convertUIDToProject on a copy of a generated database
// (see BenchDatabaseGenerator.h) for a task with 200 descendants, with the
// big project's list loaded in the model, against the step-by-step form
// that moves one descendant at a time with setProjectUIDForUID (one reload
// of the list per descendant), and checks that both leave the same rows:
// every descendant in the new project without share key, the direct
// subtasks at its top level, deeper ones under their parents, the task in
// the trash.
//
//   bench_actionmodel_convert [--size N] [--runs N] [--folder DIR]
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/DBHandler.h"
#include "store/XADBTransaction.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A task of the big project with 20 subtasks of 9 subtasks each (200
// descendants); returns its uid and the descendants' uids.
QString insertTree(QSqlDatabase db, int run, QStringList &descendants)
{
    descendants.clear();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into aiitems (uid, aiprojects_uid, name, super_uid, priority, flagged, "
                                  "informonprogress, comment, created_dt) values (?, ?, ?, ?, 2, 1, 'KEY', ?, ?)"));
    const auto add = [&](const QString &uid, const QString &parent) {
        insert.bindValue(0, uid);
        insert.bindValue(1, BenchDatabase::bigProjectUID());
        insert.bindValue(2, QStringLiteral("convert bench ") + uid);
        insert.bindValue(3, parent.isEmpty() ? QVariant(QVariant::String) : QVariant(parent));
        insert.bindValue(4, QStringLiteral("it's a note"));
        insert.bindValue(5, XAHelper::sqlDateTimeNowUTC());
        insert.exec();
    };
    db.transaction();
    const QString root = QStringLiteral("convert-%1").arg(run);
    add(root, QString());
    for (int i = 0; i < 20; ++i) {
        const QString child = root + QStringLiteral("-%1").arg(i);
        add(child, root);
        descendants << child;
        for (int k = 0; k < 9; ++k) {
            const QString grandchild = child + QStringLiteral("-%1").arg(k);
            add(grandchild, child);
            descendants << grandchild;
        }
    }
    db.commit();
    return root;
}

// The rows a conversion leaves, in terms of the tree's own shape.
QString outcome(QSqlDatabase db, const QString &root, const QString &project)
{
    QStringList lines;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select uid, aiprojects_uid, super_uid, informonprogress, deleted_flag from aiitems "
                                 "where uid=? or uid like ? order by uid"));
    query.addBindValue(root);
    query.addBindValue(root + QStringLiteral("-%"));
    query.exec();
    while (query.next()) {
        QString uid = query.value(0).toString();
        QString parent = query.value(2).toString();
        lines << uid.mid(root.size()) + QLatin1Char(' ')
                     + (query.value(1).toString() == project ? QStringLiteral("new") : QStringLiteral("old"))
                     + QLatin1Char(' ') + parent.mid(root.size()) + QLatin1Char(' ')
                     + (query.value(3).isNull() ? QStringLiteral("-") : query.value(3).toString())
                     + QLatin1Char(' ') + query.value(4).toString();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(app.arguments(), 10000, 5);
    const int size = options.size;
    const int runs = options.runs;
    XAClock::setFixedNow(BenchDatabase::now());
    const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("convert"));
    if (path.isEmpty() || !BenchDatabase::openMaster(path))
        return 1;

    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));

        // The big project's list, as the task list shows it.
        ListQuery listQuery;
        listQuery.uid = BenchDatabase::bigProjectUID();
        listQuery.sortOrder = 5;
        std::unique_ptr<ActionModel> model(new ActionModel(db, listQuery));
        const double reloadMs = BenchTiming::elapsedMs([&] { model->reloadItems(); });

        std::vector<double> oneReload;
        std::vector<double> perDescendant;
        bool same = true;
        QStringList descendants;
        for (int run = 0; run <= runs; ++run) {
            // One reload for the whole conversion.
            const QString a = insertTree(db, run * 2, descendants);
            QString projectA;
            const double aMs = BenchTiming::elapsedMs([&] { projectA = model->convertUIDToProject(a); });

            // The step-by-step form: one reload per moved descendant.
            const QString b = insertTree(db, run * 2 + 1, descendants);
            QString projectB;
            const double bMs = BenchTiming::elapsedMs([&] {
                projectB = model->createNewProject(model->getItemNameForItemUID(b));
                model->runSQLWithChangeLog(QStringLiteral("update aiprojects set task_priority=?, flagged=?, comment=? "
                                                          "where uid=?"),
                                           {2, 1, QStringLiteral("it's a note"), projectB}, QStringLiteral("UPDATE"),
                                           QStringLiteral("aiprojects"), projectB);
                for (const QString &uid : model->getSubtasksUIDListForTaskUID(b, QString()))
                    model->setProjectUIDForUID(uid, projectB, false, false);
                model->runCommand(QStringLiteral("update aiitems set super_uid=NULL where super_uid=?"), {b});
                model->checkAndMarkAsDeleted(b);
            });

            if (projectA.isEmpty() || outcome(db, a, projectA) != outcome(db, b, projectB))
                same = false;
            if (run > 0) {
                oneReload.push_back(aMs);
                perDescendant.push_back(bMs);
            }
        }

        std::printf("database: %d tasks, big project list loaded (one reload %.1f ms), %d runs\n", size, reloadMs,
                    runs);
        std::printf("%-52s %10s\n", "operation (200 descendants)", "median ms");
        const double oneMs = BenchTiming::median(oneReload);
        const double stepMs = BenchTiming::median(perDescendant);
        std::printf("%-52s %10.1f\n", "convertUIDToProject (one reload)", oneMs);
        std::printf("%-52s %10.1f\n", "step by step (one reload per descendant)", stepMs);
        std::printf("%-52s %9.1fx\n", "ratio", oneMs > 0 ? stepMs / oneMs : 0);
        std::printf("same rows afterwards: %s\n", same ? "yes" : "NO");

        model.reset();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
    BenchDatabase::removeWorkingCopy(path);
    return 0;
}

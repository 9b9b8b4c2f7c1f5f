// Times the main window's list navigation and undo on a generated database
// with one extra project of 10 k tasks (a tenth of them subtasks):
//
//   bench_mainwindow_navigation [--size N] [--runs N] [--folder DIR] [--navigation-only]
//
// 1. goToUID(project) through the whole window (offscreen QML, the work
//    area's rows included, and the event loop's turn after it) against
//    building the same ActionModel directly: the list's model with the
//    arguments the window loads it with (the dock's own factory), before
//    the window's load in half of the runs and after it in the others; the
//    ratio is printed (target: at most 1.3), and the median of the runs'
//    own ratios (each run's window against the model timed moments apart
//    in the same run: steadier while the machine's speed drifts, as it does
//    on a shared machine). The flat model of the project
//    (earlier rounds' baseline: no task tree, manual order off) is timed
//    and printed too.
// 2. Undo of a 100-task code-9 move: the replay (one reload, after the last
//    task; counted) against re-parenting with a reload after every task;
//    both must leave the same parents.
#include "BenchDatabaseGenerator.h"
#include "BenchMainWindow.h"
#include "BenchTiming.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/AppGlobals.h"
#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/XAMyDayHandler.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const QString kProject = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-navigation-project");

bool addBigProject(QSqlDatabase db, int tasks)
{
    db.transaction();
    QSqlQuery query(db);
    query.prepare("insert into aiprojects (uid, name) values (?, ?)");
    query.addBindValue(kProject);
    query.addBindValue(QStringLiteral("Navigation benchmark"));
    if (!BenchDatabase::detail::exec(query))
        return false;
    query.prepare("insert into aiitems (uid, aiprojects_uid, name, type, super_uid) values (?, ?, ?, 'A', ?)");
    for (int i = 0; i < tasks; ++i) {
        const QString uid = kProject + QStringLiteral("-task-%1").arg(i);
        // Every tenth task is a subtask of the task before it.
        const QString parent = (i % 10 == 9) ? kProject + QStringLiteral("-task-%1").arg(i - 1) : QString();
        query.addBindValue(uid);
        query.addBindValue(kProject);
        query.addBindValue(QStringLiteral("Task %1").arg(i));
        query.addBindValue(parent.isEmpty() ? QVariant(QVariant::String) : QVariant(parent));
        if (!BenchDatabase::detail::exec(query))
            return false;
    }
    return db.commit();
}

// The project as a flat list (no subtask tree), default order.
ActionModel *buildFlatModel()
{
    ListQuery listQuery;
    listQuery.uid = kProject;
    listQuery.structureFlag = 1;
    return new ActionModel(QSqlDatabase::database("MASTER"), listQuery);
}

QStringList parents(const QStringList &tasks)
{
    QStringList out;
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.prepare("select super_uid from aiitems where uid=?");
    for (const QString &task : tasks) {
        query.addBindValue(task);
        query.exec();
        out << (query.next() ? query.value(0).toString() : QStringLiteral("?"));
    }
    return out;
}

} // namespace

// The timed navigation, in a function of its own: a profiler can collect
// exactly it (valgrind --toggle-collect=timedProjectNavigation*).
__attribute__((noinline)) void timedProjectNavigation(MainWindowQMLIntegrated *controller)
{
    controller->goToUID(kProject);
    benchEventLoopTurn();
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareBenchWindowProcess(home);
    QApplication app(argc, argv);
    nameBenchApplication();
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(app.arguments(), 1000, 5);
    const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("navigation"));
    if (path.isEmpty() || !BenchDatabase::openMaster(path))
        return 1;
    const int projectTasks = 10000;
    if (!addBigProject(QSqlDatabase::database("MASTER"), projectTasks))
        return 1;
    XAClock::setFixedNow(BenchDatabase::now());
    QSettings().setValue("firstRunDialog5Disabled", 1);

    MainWindowQMLIntegrated *controller = startBenchMainWindow(10000);

    // 1. Navigation.
    QVector<double> window, direct, flat, paired;
    int rows = 0;
    // Task nodes of the last rebuild (the list's root node left out).
    QObject::connect(controller->actionMapWidget(), &AIActionMapWidget::taskmapRebuilt,
                     [&rows](int nodes) { rows = qMax(0, nodes - 1); });
    // The arguments the window loads the project with.
    controller->goToUID(kProject);
    benchEventLoopTurn();
    const AIActionDockWidget::ListArguments projectList = controller->actionDockWidget()->listArgumentsForCurrentList();
    QElapsedTimer t;
    // The same model as the window's and the flat one, in turns first.
    const auto baselines = [&](int run) {
        for (int k = 0; k < 2; ++k) {
            const bool same = (k == 0) == (run % 2 == 0);
            t.restart();
            ActionModel *model =
                same ? controller->actionDockWidget()->makeModelForCurrentList(projectList) : buildFlatModel();
            (same ? direct : flat) << t.nsecsElapsed() / 1e6;
            delete model;
        }
    };
    for (int run = 0; run < options.runs; ++run) {
        controller->goToInbox();
        benchEventLoopTurn();
        // The models alone come before the window in two runs of every
        // four and after it in the others: neither always finds the
        // other's freed memory and warm caches.
        const bool modelsFirst = run % 4 >= 2;
        if (modelsFirst)
            baselines(run);
        t.restart();
        timedProjectNavigation(controller);
        window << t.nsecsElapsed() / 1e6;
        if (!modelsFirst)
            baselines(run);
        if (direct.last() > 0)
            paired << window.last() / direct.last();
    }
    const double w = BenchTiming::median(window), d = BenchTiming::median(direct), f = BenchTiming::median(flat);
    std::printf("goToUID on a %d-task project (%d rows shown): window %.1f ms, the same ActionModel alone %.1f ms, "
                "ratio %.2f (target <= 1.3)\n",
                projectTasks, rows, w, d, d > 0 ? w / d : 0);
    QVector<double> sortedPairs = paired;
    std::sort(sortedPairs.begin(), sortedPairs.end());
    const auto quartile = [&sortedPairs](int q) {
        return sortedPairs.isEmpty() ? 0.0 : sortedPairs.at(qMin(sortedPairs.size() - 1, q * sortedPairs.size() / 4));
    };
    std::printf("  run by run: median ratio %.2f (quartiles %.2f-%.2f)\n", BenchTiming::median(paired), quartile(1),
                quartile(3));
    std::printf("  (the project's flat model, earlier rounds' baseline: %.1f ms, ratio %.2f)\n", f, f > 0 ? w / f : 0);

    // 2. Undo of a 100-task move ("--navigation-only" leaves it out).
    if (app.arguments().contains(QStringLiteral("--navigation-only")))
        return 0;
    QStringList tasks, before, after;
    for (int i = 0; i < 100; ++i) {
        tasks << kProject + QStringLiteral("-task-%1").arg(i * 10);
        before << QString();
        after << kProject + QStringLiteral("-task-1");
    }
    tasks.removeAll(kProject + QStringLiteral("-task-1"));
    before = before.mid(0, tasks.size());
    after = after.mid(0, tasks.size());
    ActionModel *model = controller->actionDockWidget()->model();
    QVector<double> replay, eachReload;
    QVector<int> reloadCounts;
    bool same = true;
    for (int run = 0; run < options.runs; ++run) {
        for (const QString &task : tasks)
            model->setSuperUIDForUID(after.first(), task, QString(), true);
        controller->gotNewUndoObject(new UndoRedoObject(9, QString(), "super_uid", before, tasks, controller, after));
        // The moved list's model reloads its rows once, after the last task.
        int reloads = 0;
        const auto counted = [&reloads]() { ++reloads; };
        QMetaObject::Connection reset = QObject::connect(model, &QAbstractItemModel::modelReset, counted);
        QMetaObject::Connection layout = QObject::connect(model, &QAbstractItemModel::layoutChanged, counted);
        QElapsedTimer t;
        t.start();
        controller->undo();
        replay << t.nsecsElapsed() / 1e6;
        QObject::disconnect(reset);
        QObject::disconnect(layout);
        reloadCounts << reloads;
        const QStringList undone = parents(tasks);
        model = controller->actionDockWidget()->model();
        for (const QString &task : tasks)
            model->setSuperUIDForUID(after.first(), task, QString(), true);
        t.restart();
        for (int i = 0; i < tasks.size(); ++i)
            model->setSuperUIDForUID(before.at(i), tasks.at(i), QString(), false);
        eachReload << t.nsecsElapsed() / 1e6;
        same = same && undone == parents(tasks);
        controller->redo();
        controller->undo();
        model = controller->actionDockWidget()->model();
    }
    const bool once = std::all_of(reloadCounts.cbegin(), reloadCounts.cend(), [](int n) { return n == 1; });
    std::printf("undo of a %d-task move: one reload %.1f ms, a reload per task %.1f ms, same parents: %s, "
                "model reloads per undo: %s\n",
                int(tasks.size()), BenchTiming::median(replay), BenchTiming::median(eachReload), same ? "yes" : "NO", once ? "1" : "NOT 1");
    return same && once ? 0 : 1;
}

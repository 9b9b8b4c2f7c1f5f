// Times the work area's drops (offscreen):
//  - the drop marker following the pointer (updateDropTargetMarker at 200
//    points) on 1 k and 10 k rows, against a raw loop that finds the row
//    under each point from the node rectangles (goal: at most 2x);
//  - one task dropped before the first row of a hand-sorted list of 1 k and
//    5 k tasks (dropItemOnMap, without the deferred reload), against the
//    task model's raw order calls in one transaction as
//    bench_actionmodel_order makes them (goal: at most 1.5x);
//  - 50 selected tasks dropped on a library project: the list is read and
//    the work area rebuilt once.
//
//   bench_mapview_drops [--sizes 1000,10000] [--orders 1000,5000]
#include "BenchMainWindow.h"
#include "BenchTiming.h"

#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"
#include "ui/XAGraphicsLineItem.h"
#include "ui/XAQuickItemViewDrag.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Pads the number to six digits, so taskUID(42) gives "T-000042" and the uids sort as text in the
// same order as their numbers.
QString taskUID(int i) { return QStringLiteral("T-%1").arg(i, 6, 10, QChar('0')); }

// Replaces all tasks and sorting rows, in one transaction so that thousands of inserts share a
// single commit. Without ordered, the sorting table stays empty.
void fill(QSqlDatabase db, int n, bool ordered)
{
    db.transaction();
    QSqlQuery q(db);
    q.exec("delete from aiitems");
    q.exec("delete from aiitemsorting");
    // The projects are not deleted above, so "or ignore" lets fill run again on a database that
    // already has them.
    q.exec("insert or ignore into aiprojects (uid, name, type) values ('P-BENCH', 'Bench', 'P')");
    q.exec("insert or ignore into aiprojects (uid, name, type) values ('P-TARGET', 'Target', 'P')");
    q.prepare("insert into aiitems (uid, aiprojects_uid, name, created_dt) values (?, 'P-BENCH', ?, "
              "'2024-01-01 09:00:00 +0000')");
    QSqlQuery order(db);
    // The type 'P', project and empty super_uid written here match the arguments main gives the
    // raw order calls, so both work on the same set of sorting rows.
    order.prepare("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, super_uid, itemuid, sorting) "
                  "values (?, 'P', 'P-BENCH', '', ?, ?)");
    for (int i = 0; i < n; ++i) {
        // Values bind by position, so the order of these calls must follow the placeholders: uid
        // first, then name.
        q.addBindValue(taskUID(i));
        q.addBindValue(QStringLiteral("Task number %1").arg(i));
        q.exec();
        if (ordered) {
            order.addBindValue(QStringLiteral("O-") + taskUID(i));
            order.addBindValue(taskUID(i));
            order.addBindValue(i);
            order.exec();
        }
    }
    db.commit();
}

// Makes at least one pass even with 0 ms. With a longer time it keeps polling after the queue is
// empty, so work that a timer starts within that span runs too.
void flush(int ms = 0)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (t.elapsed() < ms);
}

// The work area showing P-BENCH in the given order, as an editable list.
struct Scene : BenchWorkArea
{
    Scene(QSqlDatabase db, int sortOrder) : BenchWorkArea(db, 1200, 800)
    {
        // main pairs sortOrder 5 with a filled sorting table and 2 with an empty one.
        dock->reloadItemsBySelection("P-BENCH", true, 0, 0, sortOrder);
        dock->viewAsList();
        map()->setReadOnlyMode(false);
        // Lets queued work run before the constructor returns, because main reads the nodes and
        // the model straight afterwards.
        flush(100);
    }
};

} // namespace

int main(int argc, char **argv)
{
    TestEnvironment::setUpProcess();
    QApplication app(argc, argv);
    TestEnvironment::afterApplication();
    QList<int> sizes{1000, 10000};
    QList<int> orders{1000, 5000};
    const QStringList args = app.arguments();
    // Stops one short of the end so that args[i + 1] exists. A value is itself looked at on the
    // next turn and skipped as unknown.
    for (int i = 1; i + 1 < args.size(); ++i) {
        QList<int> *target = args[i] == "--sizes" ? &sizes : args[i] == "--orders" ? &orders : nullptr;
        if (!target)
            continue;
        // Values given replace the defaults instead of adding to them; text that is not a number
        // becomes 0.
        target->clear();
        for (const QString &s : args[i + 1].split(','))
            *target << s.toInt();
    }
    // The QML types must be registered before the first Scene loads QML that imports them.
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    XAQuickItemViewDrag::registerQmlTypes();
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });

    // --- the marker ---------------------------------------------------------------
    for (int n : sizes) {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        fill(db, n, false);
        Scene scene(db, 2);
        // Plain pointers, valid only while the list is not rebuilt; no events are processed
        // between here and their last use below.
        const QList<QQuickItem *> nodes = scene.map()->nodes();
        // The spread below starts at index 1, so it needs two nodes or more.
        if (nodes.size() < 2) {
            std::printf("no nodes\n");
            return 1;
        }
        // 200 points spread over the whole list, each on a row.
        QList<QPoint> points;
        for (int i = 0; i < 200; ++i) {
            // Leaves out node 0 and spreads the points evenly from index 1 to the last. With 1001
            // nodes, i = 0 gives 1, i = 100 gives 503 and i = 199 gives 1000.
            QQuickItem *node = nodes.at(1 + (i * (nodes.size() - 2)) / 199);
            points << QPoint(int(node->x() + 20), int(node->y() + node->height() / 3));
        }
        std::vector<double> marker;
        std::vector<double> raw;
        // Both ways are timed in turn within each run, so a change in machine load falls on both
        // medians.
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            for (const QPoint &p : qAsConst(points))
                scene.map()->updateDropTargetMarker(p.x(), p.y(), nullptr);
            marker.push_back(t.nsecsElapsed() / 1e6);
            // Clears the marker after the clock is read, so its removal is not timed and the next
            // run starts without one.
            scene.map()->removeDropTargetMarker();

            t.restart();
            int hits = 0;
            for (const QPoint &p : qAsConst(points)) {
                // Scans from the front and stops at the first hit, so a point far down the list
                // costs more than one near the top.
                for (QQuickItem *node : nodes) {
                    const int x = int(node->x());
                    const int y = int(node->y());
                    if (x <= p.x() && p.x() <= x + int(node->width()) && y <= p.y() && p.y() <= y + int(node->height())) {
                        // Switches the property on and off so that the raw figure also pays for
                        // property writes, not just for the search.
                        node->setProperty("showDragOverMarker", true);
                        node->setProperty("showDragOverMarker", false);
                        ++hits;
                        break;
                    }
                }
            }
            raw.push_back(t.nsecsElapsed() / 1e6);
            if (hits != points.size())
                std::printf("raw loop missed rows\n");
        }
        // The floor of 0.001 ms keeps the division finite when the raw loop is too quick to
        // measure.
        std::printf("%6d rows  marker at 200 points %8.3f ms | raw rectangle loop %8.3f ms | ratio %.2f (goal <= 2)\n",
                    nodes.size(), BenchTiming::median(marker), BenchTiming::median(raw), BenchTiming::median(marker) / qMax(0.001, BenchTiming::median(raw)));
    }

    // --- one drop in a hand-sorted list ---------------------------------------------
    for (int n : orders) {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        fill(db, n, true);
        Scene scene(db, 5);
        ActionModel *model = scene.dock->model();
        std::vector<double> drops;
        std::vector<double> raws;
        for (int run = 0; run < 5; ++run) {
            // Looked up afresh in each run, since the previous run changed which task is first and
            // may have replaced its node.
            QQuickItem *first = scene.map()->nodeForUID(model->index(0, 2).data().toString());
            const QString last = model->index(model->rowCount() - 1, 2).data().toString();
            if (!first || last.isEmpty())
                break;
            QElapsedTimer t;
            t.start();
            // Two pixels below the row's top edge, so the drop counts as before the first row and
            // not onto it.
            scene.map()->dropItemOnMap(int(first->x() + 20), int(first->y() + 2), nullptr, last, "P-BENCH");
            // The clock is read before flush, which keeps the deferred reload out of the figure
            // yet finishes it before the model is read again.
            drops.push_back(t.nsecsElapsed() / 1e6);
            flush(150);

            // Read again after the drop, so the raw calls move another task. With 1000 tasks, the
            // first run drops T-000999 before T-000000; the raw calls then move T-000998 before
            // T-000999.
            const QString dragged = model->index(model->rowCount() - 1, 2).data().toString();
            const QString front = model->index(0, 2).data().toString();
            t.restart();
            {
                // The block ends the transaction object before the clock is read, so the commit
                // and its clean-up are both timed.
                XADBTransaction drop(db);
                // The old place is removed before the new one is saved, and the shared transaction
                // commits the two together.
                model->removeManualSortingForTasksIn("P", "P-BENCH", QString(), QString(), QString(), dragged);
                model->saveManualSortOrderForTasksIn("P", "P-BENCH", QString(), QString(), {dragged}, front, 0);
                drop.commit();
            }
            raws.push_back(t.nsecsElapsed() / 1e6);
            // Brings the model in line with the order just written, since the next run takes its
            // first and last task from it.
            model->reloadItems();
            flush(150);
        }
        std::printf("%6d tasks  hand-sorted drop %8.2f ms | raw order calls %8.2f ms | ratio %.2f (goal <= 1.5)\n", n,
                    BenchTiming::median(drops), BenchTiming::median(raws), BenchTiming::median(drops) / qMax(0.001, BenchTiming::median(raws)));
    }

    // --- 50 tasks dropped on a library project ------------------------------------
    {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        fill(db, 500, false);
        Scene scene(db, 2);
        QStringList uids;
        // Takes every third task, T-000000 to T-000147, so the selection is scattered and stays
        // within the 500 filled.
        for (int i = 0; i < 50; ++i)
            uids << taskUID(i * 3);
        // The spies start after the scene is built, so its first load and rebuild are not counted.
        QSignalSpy resets(scene.dock->model(), &QAbstractItemModel::modelReset);
        QSignalSpy rebuilds(scene.map(), &AIActionMapWidget::taskmapRebuilt);
        QElapsedTimer t;
        t.start();
        scene.map()->dropMultiSelectionUIDsOnMap(-1, -1, "50", uids, "P-TARGET", 1);
        // The time covers the call alone, while the counts also take in what the following 400 ms
        // of events bring.
        const double ms = t.nsecsElapsed() / 1e6;
        flush(400);
        std::printf("50 tasks on a library project %8.2f ms | list reads %d | rebuilds %d (goal: 1 each)\n", ms,
                    int(resets.size()), int(rebuilds.size()));
    }
    return 0;
}

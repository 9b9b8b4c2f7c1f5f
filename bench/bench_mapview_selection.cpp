// Times the work area's selection against plain loops over the same nodes,
// for 1 k and 5 k rows in the list (offscreen): the display pass after
// selecting every row, a Shift range over every node, and 500 Down presses,
// each beside a raw loop that reads each node's uid once (goal: at most 3x);
// then deleting 500 selected tasks against one raw transaction of the same
// updates and change-log rows (goal: at most 2x).
//
// Each figure is the median of several runs, the raw loops alternating with
// the measured work (the machine may be shared).
//
//   bench_mapview_selection [--sizes 1000,5000] [--runs 7]
#include "BenchTiming.h"

#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "ui/XAGraphicsLineItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include "ui/XAQuickItemViewDrag.h"

namespace {

void fill(QSqlDatabase db, int n)
{
    db.transaction();
    QSqlQuery q(db);
    q.exec("insert into aiprojects (uid, name, type) values ('P-BENCH', 'Bench', 'P')");
    q.prepare("insert into aiitems (uid, aiprojects_uid, name, created_dt) values (?, 'P-BENCH', ?, "
              "'2024-01-01 09:00:00 +0000')");
    for (int i = 0; i < n; ++i) {
        q.addBindValue(QStringLiteral("T-%1").arg(i, 6, 10, QChar('0')));
        q.addBindValue(QStringLiteral("Task number %1").arg(i));
        q.exec();
    }
    db.commit();
}

// The raw loop the selection work is measured against: every node once.
double rawNodeLoop(const QList<QQuickItem *> &nodes)
{
    QElapsedTimer t;
    t.start();
    int hits = 0;
    for (QQuickItem *n : nodes)
        hits += n->property("itemUID").toString().size() > 0;
    const double ms = t.nsecsElapsed() / 1e6;
    return hits ? ms : ms;
}

// The raw baseline of a delete: the same updates and change rows, one transaction.
void rawTransaction(QSqlDatabase db, const QStringList &uids)
{
    db.transaction();
    QSqlQuery upd(db);
    upd.prepare("update aiitems set deleted_flag=1, deleted_dt=? where uid=? and (deleted_flag is null or "
                "deleted_flag=0)");
    QSqlQuery log(db);
    log.prepare("insert into aisynclog (changetype, tablename, uid, dts) values ('UPDATE', 'aiitems', ?, ?)");
    for (const QString &uid : uids) {
        upd.addBindValue(QStringLiteral("2024-01-01 10:00:00 +0000"));
        upd.addBindValue(uid);
        upd.exec();
        log.addBindValue(uid);
        log.addBindValue(QStringLiteral("2024-01-01 10:00:00 +0000"));
        if (!log.exec())
            std::printf("baseline log insert failed: %s\n", qPrintable(log.lastError().text()));
    }
    db.commit();
}

void flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char **argv)
{
    TestEnvironment::setUpProcess();
    // No GL context offscreen: the software scene graph draws the window.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    TestEnvironment::afterApplication();
    QList<int> sizes{1000, 5000};
    int runs = 7;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == "--sizes") {
            sizes.clear();
            for (const QString &s : args[i + 1].split(','))
                sizes << s.toInt();
        } else if (args[i] == "--runs") {
            runs = qMax(1, args[i + 1].toInt());
        }
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    XAQuickItemViewDrag::registerQmlTypes();
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });

    for (int n : sizes) {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        fill(db, n);
        QQmlApplicationEngine engine;
        auto *dock = new AIActionDockWidget(db);
        AIActionMapWidget *map = dock->mapWidget();
        engine.loadData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                        "Window { width: 1200; height: 800; visible: true\n"
                        // the library panel of the main window, which the work area asks about
                        "  Item { objectName: \"menu_content_\"; property string selectedUID; property int selectedTab;"
                        " property bool isInSourceDragOperation: false; function endEdit(commit) { } }\n"
                        "  Loader { anchors.fill: parent; source: \"qrc:/QMLUI/Map/MapExtContainer.qml\" } }");
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QCoreApplication::processEvents();
        map->initSceneView(&engine, window->contentItem());
        map->startupFinised();
        dock->reloadItemsBySelection("P-BENCH", true, 0);
        dock->viewAsList();
        map->setReadOnlyMode(false);
        flush();
        const QList<QQuickItem *> nodes = map->nodes();
        ActionModel *model = dock->model();

        // Display pass and Shift range, each run beside its own raw loop.
        QVector<double> raws, passes, ranges;
        QElapsedTimer t;
        for (int run = 0; run < runs; ++run) {
            raws << rawNodeLoop(nodes);
            // display pass marking every row (from none selected)
            map->clearSelection();
            flush();
            map->_syncDisplayWithSelectionModel();
            map->selectAll();
            t.restart();
            map->_syncDisplayWithSelectionModel();
            passes << t.nsecsElapsed() / 1e6;
            raws << rawNodeLoop(nodes);
            // Shift range from the first to the last node
            map->selectItemByUID(nodes.at(1)->property("itemUID").toString(), false);
            flush();
            t.restart();
            map->changeSelectionByIndex(QString(), map->indexForNode(nodes.last()), Qt::ShiftModifier);
            ranges << t.nsecsElapsed() / 1e6;
            flush();
        }
        const double raw = BenchTiming::median(raws);
        const double pass = BenchTiming::median(passes);
        const double range = BenchTiming::median(ranges);

        // 500 Down presses (each one selection step and scroll)
        map->selectItemByUID(nodes.at(1)->property("itemUID").toString(), false);
        flush();
        t.restart();
        for (int i = 0; i < 500; ++i)
            map->keysDownPressed(false, false);
        const double downs = t.nsecsElapsed() / 1e6;
        flush();

        std::printf("%6d nodes  raw loop %7.3f ms | display pass %7.3f ms (%.1fx) | shift range %7.3f ms (%.1fx) | "
                    "500 downs %8.3f ms (%.2f ms each, %.1fx raw per press)   [medians of %d]\n",
                    nodes.size(), raw, pass, pass / qMax(0.001, raw), range, range / qMax(0.001, raw), downs,
                    downs / 500, (downs / 500) / qMax(0.001, raw), runs);
        std::fflush(stdout);

        // Deleting 500 selected tasks, beside one raw transaction of the same
        // updates and change rows; the tasks come back between runs (no
        // events are processed meanwhile, so the scene is not rebuilt).
        QStringList uids;
        for (int i = 1; i <= 500 && i < n; ++i)
            uids << QStringLiteral("T-%1").arg(i, 6, 10, QChar('0'));
        auto restore = [&]() {
            QSqlQuery q(db);
            q.exec("update aiitems set deleted_flag=null, deleted_dt=null");
            q.exec("delete from aisynclog");
            model->refreshItems();
        };
        QVector<double> dels, rawDels;
        for (int run = 0; run < runs; ++run) {
            restore();
            QItemSelectionModel *sm = map->selectionModel();
            sm->clear();
            QItemSelection sel;
            for (const QString &uid : qAsConst(uids)) {
                const QModelIndex index = model->indexForUID(uid, QString());
                sel.select(index, index);
            }
            sm->select(sel, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            sm->setCurrentIndex(model->indexForUID(uids.first(), QString()), QItemSelectionModel::Current);
            t.restart();
            map->_delSelectedItem();
            dels << t.nsecsElapsed() / 1e6;
            restore();
            t.restart();
            rawTransaction(db, uids);
            rawDels << t.nsecsElapsed() / 1e6;
        }
        const double del = BenchTiming::median(dels);
        const double rawDel = BenchTiming::median(rawDels);
        std::printf("%6d nodes  delete 500 selected %8.2f ms | raw transaction %8.2f ms | ratio %.2f   [medians of %d]\n",
                    nodes.size(), del, rawDel, del / qMax(0.001, rawDel), runs);
        std::fflush(stdout);
        map->resetSceneView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete dock;
    }
    return 0;
}

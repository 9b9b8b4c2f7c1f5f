// The typed identity of the work area's rows and panels: a row made for a
// task reads that task's uid, project, header kind, model row, panel and
// list kind as typed values, in a list, on a dashboard and in the matrix,
// and still after the task moved and after its row was refreshed.
#include "MainWindowHarness.h"
#include "controllers/workarea/WorkAreaScene.h"

#include "ui/XATaskNode.h"
#include "ui/XATaskPanel.h"

#include <QSqlQuery>

namespace {
// The panel item that holds a row (none for a list's rows).
QQuickItem *panelOf(QQuickItem *node)
{
    for (QQuickItem *p = node ? node->parentItem() : nullptr; p; p = p->parentItem())
        if (XATaskPanel::of(p))
            return p;
    return nullptr;
}
} // namespace

class TestTypedNodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    void init()
    {
        QVERIFY(m_window.open());
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "g1", "pA", {{"name", "Parent"}});
        LibraryFixture::task(db, "g1a", "pA", {{"name", "Child"}, {"super_uid", "g1"}});
    }

    void cleanup()
    {
        QSettings().remove("projectDashboardTiles");
        QSettings().remove("projectDashboardTileCount");
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // The typed values of the row made for a task equal the task's row in
    // its model and the values the row item shows.
    void rowReadsItsTask_data()
    {
        QTest::addColumn<int>("view");   // 0 list, 3 dashboard, 5 matrix
        QTest::addColumn<QString>("step");   // "", "move" (under g1a), "refresh" (renamed, the row re-read)
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("panel");
        QTest::newRow("list") << 0 << "" << "t1" << "";
        QTest::newRow("list, subtask") << 0 << "" << "g1a" << "";
        QTest::newRow("list, after a move") << 0 << "move" << "t1" << "";
        QTest::newRow("list, after a refresh") << 0 << "refresh" << "t1" << "";
        QTest::newRow("dashboard") << 3 << "" << "t1" << "pA";
        QTest::newRow("dashboard, after a refresh") << 3 << "refresh" << "t1" << "pA";
        QTest::newRow("matrix") << 5 << "" << "t1" << "pA";
        QTest::newRow("matrix, after a refresh") << 5 << "refresh" << "t1" << "pA";
    }

    void rowReadsItsTask()
    {
        QFETCH(int, view);
        QFETCH(QString, step);
        QFETCH(QString, uid);
        QFETCH(QString, panel);
        AIActionMapWidget *map = m_window.map();
        show(view);
        QQuickItem *node = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((node = map->nodeForUID(uid)) && settled(), 60000);
        if (step == QLatin1String("move")) {
            map->dropNodeOnNode(node, "g1a", "pA");
            QTRY_VERIFY_WITH_TIMEOUT(m_window.model()->indexForUID(uid, "pA").parent().isValid() && settled(), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(node = map->nodeForUID(uid), 60000);
        } else if (step == QLatin1String("refresh")) {
            QSqlQuery query(QSqlDatabase::database("MASTER"));
            QVERIFY(query.exec(QStringLiteral("update aiitems set name='Renamed' where uid='%1'").arg(uid)));
            // The row chosen, then re-read as an edit elsewhere re-reads it.
            const XATaskNode &shown = XATaskNode::on(node);
            map->changeSelectionByIndex(shown.type(), shown.modelIndex(), Qt::NoModifier, shown.panelUID(),
                                        panelOf(node));
            map->reloadTask(uid);
            QTRY_VERIFY_WITH_TIMEOUT((node = map->nodeForUID(uid)) && node->property("itemTitle") == "Renamed", 60000);
        }
        const XATaskNode *typed = XATaskNode::of(node);
        QVERIFY(typed);
        // The row item's own values.
        QCOMPARE(typed->uid(), uid);
        QCOMPARE(typed->uid(), node->property("itemUID").toString());
        QCOMPARE(typed->projectUID(), node->property("itemProjectUID").toString());
        QCOMPARE(typed->type(), node->property("itemType").toString());
        QVERIFY(!typed->isHeader());
        QCOMPARE(typed->panelUID(), node->property("panelUID").toString());
        QCOMPARE(typed->loadFlag(), node->property("loadflag").toInt());
        // The task's row in its model.
        const QModelIndex index = typed->modelIndex();
        QVERIFY(index.isValid());
        QCOMPARE(index.sibling(index.row(), col(TaskColumn::UID)).data().toString(), uid);
        QCOMPARE(typed->projectUID(), index.sibling(index.row(), col(TaskColumn::Project)).data().toString());
        if (step == QLatin1String("move"))
            QCOMPARE(index.parent().sibling(index.parent().row(), col(TaskColumn::UID)).data().toString(),
                     QString("g1a"));
        if (step == QLatin1String("refresh"))
            QCOMPARE(index.sibling(index.row(), col(TaskColumn::Name)).data().toString(), QString("Renamed"));
        QCOMPARE(map->indexForNode(node), index);
        // The panel that holds it.
        QQuickItem *holder = panelOf(node);
        QCOMPARE(holder != nullptr, view != 0);
        QCOMPARE(typed->panelUID(), panel);
        if (holder) {
            const XATaskPanel &p = XATaskPanel::on(holder);
            QCOMPARE(p.uid(), holder->property("uid").toString());
            QCOMPARE(p.uid(), typed->panelUID());
            QCOMPARE(p.loadFlag(), holder->property("loadflag").toInt());
            QCOMPARE(p.loadFlag(), typed->loadFlag());
            QCOMPARE(p.model(), holder->property("model").value<QObject *>());
            QCOMPARE(p.model(), static_cast<const QObject *>(index.model()));
        }
        // A click selects the row through its typed values.
        map->changeSelectionByIndex(typed->type(), index, Qt::NoModifier, typed->panelUID(), holder);
        QCOMPARE(map->currentUID(), uid);
        QCOMPARE(map->currentPanelUID(), panel);
        QCOMPARE(map->currentPanelLoadFlag(), typed->loadFlag());
    }

    // Items that are no rows or panels read as empty ones.
    void otherItemsReadEmpty()
    {
        QQuickItem plain;
        QVERIFY(!XATaskNode::of(&plain));
        QVERIFY(!XATaskPanel::of(&plain));
        QVERIFY(XATaskNode::on(&plain).uid().isEmpty());
        QVERIFY(!XATaskNode::on(&plain).modelIndex().isValid());
        QVERIFY(!XATaskNode::on(nullptr).inDragOperation());
        QVERIFY(!XATaskPanel::on(&plain).model());
        QCOMPARE(XATaskPanel::on(nullptr).loadFlag(), 0);
    }

private:
    void show(int view)
    {
        if (view == 5) {
            m_window.controller->goToProject("pA");
            QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QString("pA"));
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
        } else if (view == 3) {
            QSettings s;
            s.beginWriteArray("projectDashboardTiles", 1);
            s.setArrayIndex(0);
            s.setValue("dashboardTile", "pA");
            s.endArray();
            s.setValue("projectDashboardTileCount", 1);
            m_window.dock()->reloadItemsBySelection("INTERNAL PROJECT DASHBOARD", false, 0, 0, 0, QString(), 0);
        } else {
            m_window.controller->goToProject("pA");
            QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QString("pA"));
            m_window.dock()->viewAsList();
        }
        QTRY_COMPARE(int(m_window.map()->mapStyle()), view == 0 ? int(AIActionMapWidget::XA_MapStyle_Tree) : view);
    }

    bool settled() const { return !m_window.map()->scene()->rebuildInProgress() && !m_window.map()->rebuildPending(); }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestTypedNodes)
#include "tst_typednodes.moc"

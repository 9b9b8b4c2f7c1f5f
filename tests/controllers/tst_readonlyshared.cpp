// A joined shared project in which the user may only read ("sZ") stays as
// it is, whichever write path is taken: the kanban lane commands, the card
// and lane drops of the board, tasks dragged on the work area or on a
// library entry (alone or as a selection), and the task panel's edits. Each
// row checks that no task, lane or order row changed and that no change-log
// or dispatch row was written, with the read-only mode the program sets for
// the list and with that mode off (the project's own access still refuses).
#include "MainWindowHarness.h"
#include "../models/WriteLog.h"

#include "core/XAHelper.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// Every row of the tables a write path may touch, as text.
QStringList dump()
{
    return WriteLog::tableRows(master(), {"aiitems", "aikanbanstreams", "aikanbanstreamsorting", "aiitemsorting"});
}

// A drag of this program's own: the token, the multi-selection entries.
void ownMultiDrag(QMimeData &data, const QStringList &uids)
{
    data.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
    data.setData("xa-action", "MOVE TASKS");
    data.setData("xa-uidcount", QByteArray::number(uids.size()));
    for (int i = 0; i < uids.size(); ++i)
        data.setData(QStringLiteral("xa-uid-%1").arg(i), uids.at(i).toUtf8());
}
} // namespace

class TestReadOnlyShared : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    int m_dialogs = 0;

    void showList(const QString &project)
    {
        m_window.controller->goToProject(project);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), project, 60000);
        m_window.dock()->viewAsList();
        QTest::qWait(20);
    }

    void showBoard(const QString &project)
    {
        showList(project);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
        const QString lane = project == QLatin1String("sZ") ? QStringLiteral("lS2") : QStringLiteral("lA");
        QTRY_VERIFY_WITH_TIMEOUT(m_window.map()->kanbanSwimLaneForSwimLaneUID(lane)
                                     && m_window.map()->kanbanSwimLaneForSwimLaneUID("INTERNAL ADD LIST"),
                                 60000);
    }

    // A drop on a row of the list shown, lower half (the row's subtask).
    void dropOnRow(QMimeData *data, const QString &uid)
    {
        QQuickItem *node = m_window.node(uid);
        QVERIFY2(node, qPrintable(uid));
        const QPoint pos(int(node->x()) + 200, int(node->y() + node->height() * 0.75));
        QDropEvent event(QPointF(pos), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        m_window.dock()->addNewDropItem(&event, false, QString(), QDateTime(), QString());
    }

private slots:
    // One window for all rows: a row that passes writes nothing.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &) {
            ++m_dialogs;
            return 1;
        });
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        // sZ: a lane holding a task (its subtask completed, so the lane may
        // be completed or removed without the open-subtasks refusal), an
        // empty lane, a loose task.
        QSqlDatabase db = master();
        for (const auto &lane : {std::make_pair("lS", "Shared lane"), std::make_pair("lS2", "Second lane")})
            QVERIFY(LibraryFixture::insertRow(db, "aikanbanstreams",
                                              {{"uid", lane.first}, {"name", lane.second}, {"ASSOC_TYPE", "P"},
                                               {"ASSOC_TARGET", "sZ"}, {"deleted_flag", 0}, {"color", "4"}}));
        LibraryFixture::task(db, "z1", "sZ", {{"name", "Shared one"}, {"kanban_uid", "lS"}});
        LibraryFixture::task(db, "z1a", "sZ", {{"name", "Shared child"}, {"super_uid", "z1"},
                                               {"completed_dt", "2024-03-12 10:00:00 +0000"}});
        LibraryFixture::task(db, "z2", "sZ", {{"name", "Shared two"}});
    }

    void init() { m_dialogs = 0; }

    void cleanupTestCase()
    {
        XAQMLHelper::setResponder(nullptr);
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void nothingIsWritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");  // "board", "list" (of sZ); "own board", "own" (pA's board, list)
        QTest::addColumn<bool>("modeOff");   // read-only mode switched off after showing
        const QStringList lanePaths = {"lane create", "lane rename", "lane remove", "lane complete all",
                                       "lane add task", "lane move", "lane colour"};
        for (const QString &path : lanePaths) {
            QTest::newRow(qPrintable(path + ", read-only mode")) << path << "board" << false;
            QTest::newRow(qPrintable(path + ", mode off")) << path << "board" << true;
        }
        QTest::newRow("lane rename from an own board") << "lane rename" << "own board" << false;
        QTest::newRow("lane colour from an own board") << "lane colour" << "own board" << false;
        QTest::newRow("lane drop, mode off") << "lane drop" << "board" << true;
        QTest::newRow("card drop, read-only mode") << "card drop" << "board" << false;
        QTest::newRow("card drop, mode off") << "card drop" << "board" << true;
        QTest::newRow("multi-drop of shared tasks onto an own task") << "multi-drop out" << "own" << false;
        QTest::newRow("multi-drop of an own task onto a shared task") << "multi-drop in" << "list" << false;
        QTest::newRow("multi-drop of an own task onto a shared task, mode off") << "multi-drop in" << "list" << true;
        QTest::newRow("library multi-drop of shared tasks") << "library multi-drop out" << "own" << false;
        QTest::newRow("library multi-drop onto the shared project") << "library multi-drop in" << "own" << false;
        QTest::newRow("single drop of a shared task") << "single drop out" << "own" << false;
        QTest::newRow("single drop onto the shared project") << "single drop in" << "own" << false;
        QTest::newRow("task panel edit, mode off") << "inspector edit" << "list" << true;
    }

    void nothingIsWritten()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QFETCH(bool, modeOff);
        AIActionMapWidget *map = m_window.map();
        if (shown == "board")
            showBoard("sZ");
        else if (shown == "list")
            showList("sZ");
        else if (shown == "own board")
            showBoard("pA");
        else
            showList("pA");
        if (shown == "board" || shown == "list")
            QVERIFY(map->readOnlyMode());
        if (modeOff)
            map->setReadOnlyMode(false);
        QVERIFY(!map->canModifyTask("z1"));

        const QStringList before = dump();
        const WriteLog::Mark mark = WriteLog::mark(master());
        // The drag marker of a lane or card drop: a child of the dragged
        // item (a board rebuild may delete it with that item).
        QPointer<QQuickItem> marker = new QQuickItem;
        if (path == "lane create") {
            map->createKanbanSwimLane("New lane", "sZ", map->kanbanSwimLaneForSwimLaneUID("INTERNAL ADD LIST"), false);
        } else if (path == "lane rename") {
            map->renameKanbanSwimLane("lS", "Renamed");
        } else if (path == "lane remove") {
            map->removeKanbanSwimLane("lS", "sZ");
        } else if (path == "lane complete all") {
            map->kanbanCompleteTasksInSwimLane("lS");
        } else if (path == "lane add task") {
            map->addTaskInSwimLane("lS", "sZ", "Added", map->kanbanSwimLaneForSwimLaneUID("lS"), true);
        } else if (path == "lane move") {
            map->moveKanbanSwimLaneLeft("lS2");
            map->moveKanbanSwimLaneRight("lS");
        } else if (path == "lane colour") {
            map->kanbanShowOptionsForSwimLanePickerColorSelectionChanged(2, "lS");
        } else if (path == "lane drop") {
            QQuickItem *lane = map->kanbanSwimLaneForSwimLaneUID("lS2");
            QVERIFY(lane);
            marker->setParent(lane);
            map->dropSwimLaneOnKanban(0, 100, marker, "lS2");
        } else if (path == "card drop") {
            QQuickItem *card = map->nodeInSwimLaneForUID("lS", "z1");
            QQuickItem *lane = map->kanbanSwimLaneForSwimLaneUID("lS2");
            QVERIFY(card && lane);
            marker->setParent(card);
            map->dropItemOnKanban(int(lane->x()) + 20 + map->leftMapInset(), 400, marker, "z1");
        } else if (path == "multi-drop out") {
            QMimeData data;
            ownMultiDrag(data, {"z1", "z2"});
            dropOnRow(&data, "t1");
        } else if (path == "multi-drop in") {
            QMimeData data;
            ownMultiDrag(data, {"t1"});
            dropOnRow(&data, "z2");
        } else if (path == "library multi-drop out") {
            map->dropMultiSelectionUIDsOnMap(-1, -1, "2", {"z1", "z2"}, "pB", 1);
        } else if (path == "library multi-drop in") {
            map->dropMultiSelectionUIDsOnMap(-1, -1, "1", {"t1"}, "sZ", 1);
        } else if (path == "single drop out") {
            map->dropItemOnMap(-1, -1, nullptr, "z1", "pB", 1);
        } else if (path == "single drop in") {
            map->dropItemOnMap(-1, -1, nullptr, "t1", "sZ", 1);
        } else if (path == "inspector edit") {
            map->selectItemByUID("z1", false);
            QTRY_COMPARE_WITH_TIMEOUT(map->currentUID(), QString("z1"), 60000);
            map->selectionSetFieldToValue("name", "Changed");
        } else {
            QFAIL(qPrintable("unknown path " + path));
        }
        // The deferred commands and reloads run from the event loop.
        QTest::qWait(200);
        delete marker.data();
        QCOMPARE(dump(), before);
        QCOMPARE(WriteLog::changeRows(master(), mark), QStringList());
        QCOMPARE(WriteLog::dispatchRows(master(), mark), QStringList());
        QCOMPARE(m_dialogs, 0);
    }
};

QUENMARK_TEST_MAIN(TestReadOnlyShared)
#include "tst_readonlyshared.moc"

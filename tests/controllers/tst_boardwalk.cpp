// The kanban board walked as a user works on it, over the real main window
// and the library fixture: lanes added, renamed, moved and removed while
// they hold cards, cards moved between lanes, added at a lane's end,
// completed, reopened, trashed, restored and moved to another project and
// back, and changes a peer's sync brings (a lane removed, a task moved to
// another project). After every step, and after the board is built again
// and after the list is opened anew, the board's lanes and the cards of
// each lane are compared with a board kept in the test from the meaning of
// the commands: every open task of the project is a card in exactly one
// lane, in the lane it was put in, the backlog when it has none. A second
// walk (lanes) works the lane commands themselves, with the lane picker,
// peers' lane changes, and Undo and Redo between them.
#include "MainWindowHarness.h"
#include "AIActionMapWidgetTestAccess.h"

#include "controllers/boards/BoardController.h"
#include "controllers/boards/BoardFrame.h"
#include "core/SpecialList.h"

#include <QRandomGenerator>

namespace {
const QString kBacklog = SpecialList::SwimLaneBacklog;
const QString kAddList = SpecialList::AddList;
const QString kProject = QStringLiteral("pA");

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

QVariant value(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::value(master(), sql, values);
}

bool exec(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::exec(master(), sql, values);
}

// A task as the test keeps it.
struct Task {
    QString project = kProject;
    QString lane;   // empty: the backlog
    bool done = false;
    bool trashed = false;
    // An open subtask: the task cannot be completed, its lane neither
    // completed nor removed, and it goes to the trash only with a yes.
    bool openSubtask = false;
};

// The board the commands must give.
struct Board {
    QStringList lanes;   // the real lanes, in board order
    QHash<QString, QString> names;
    QHash<QString, int> colors;   // a lane without one: 0
    QMap<QString, Task> tasks;

    QStringList laneUIDs() const { return QStringList{kBacklog} + lanes + QStringList{kAddList}; }

    // The cards of a lane, sorted (the set the lane must show).
    QStringList cards(const QString &lane) const
    {
        QStringList out;
        for (auto it = tasks.constBegin(); it != tasks.constEnd(); ++it) {
            const Task &t = it.value();
            if (t.project != kProject || t.done || t.trashed)
                continue;
            const QString shown = lanes.contains(t.lane) ? t.lane : kBacklog;
            if (shown == lane)
                out << it.key();
        }
        out.sort();
        return out;
    }

    QStringList cardsIn(const QString &lane) const
    {
        QStringList out;
        for (auto it = tasks.constBegin(); it != tasks.constEnd(); ++it)
            if (it.value().project == kProject && it.value().lane == lane)
                out << it.key();
        return out;
    }
};
} // namespace

class TestBoardWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(0);
            return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
        });
    }

    void init()
    {
        m_dialogs.clear();
        m_answers.clear();
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        // The project's open cards: t1 in "To do", b1 in "Doing", t2 in the
        // backlog; t3 is completed, t5 in the trash (t4 is protected and
        // left alone by the walk).
        QVERIFY(exec("update aiitems set kanban_uid='lA' where uid='t1'"));
        LibraryFixture::task(master(), "b1", "pA", {{"name", "Card in Doing"}, {"kanban_uid", "lB"}});
        m_board = Board();
        m_board.lanes = QStringList{"lB", "lA", "lC"};
        m_board.names = {{"lB", "Doing"}, {"lA", "To do"}, {"lC", "Done"}};
        m_board.colors = {{"lB", 4}, {"lA", 4}, {"lC", 4}};
        m_board.tasks.insert("t1", Task{kProject, "lA"});
        m_board.tasks.insert("t2", Task{});
        m_board.tasks.insert("b1", Task{kProject, "lB"});
        m_board.tasks.insert("t3", Task{kProject, QString(), true});
        m_board.tasks.insert("t5", Task{kProject, QString(), false, true});
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // A task whose stored lane is no lane of its project's board (the lane
    // was removed, or the task came from another project, by a peer's sync
    // or an older file) shows in the backlog: no open task is missing from
    // the board.
    void tasksOfNoLaneShowInTheBacklog_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("lane removed by a peer") << "update aikanbanstreams set deleted_flag=1 where uid='lA'";
        QTest::newRow("lane of another project") << "update aiitems set kanban_uid='lZ' where uid='t1'";
        QTest::newRow("lane unknown") << "update aiitems set kanban_uid='no such lane' where uid='t1'";
        QTest::newRow("lane removed earlier") << "update aiitems set kanban_uid='lD' where uid='t1'";
    }

    void tasksOfNoLaneShowInTheBacklog()
    {
        QFETCH(QString, change);
        QVERIFY(exec(change));
        showBoard();
        BoardController *boards = m_window.map()->boards();
        QTRY_VERIFY(m_window.map()->kanbanLaneRowUIDs(kBacklog).contains("t1"));
        for (const QString &lane : boards->laneUIDs())
            if (lane != kBacklog)
                QVERIFY2(!m_window.map()->kanbanLaneRowUIDs(lane).contains("t1"), qPrintable(lane));
        // The backlog's card count and its rows agree.
        QCOMPARE(boards->laneCardCount(kBacklog), m_window.map()->kanbanLaneRowUIDs(kBacklog).size());
        // The task panel names the list the card is shown in.
        m_window.map()->selectItemByUID("t1", false);
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("uid").toString() == "t1"; }, 60000));
        QCOMPARE(m_window.taskPanel()->property("kanbanName").toString(), QStringLiteral("Backlog"));
        // Such a card moved to a lane of the board goes there.
        QVERIFY(boards->moveCard("t1", "lB"));
        QTRY_VERIFY(m_window.map()->kanbanLaneRowUIDs("lB").contains("t1"));
        QVERIFY(!m_window.map()->kanbanLaneRowUIDs(kBacklog).contains("t1"));
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("kanbanName").toString() == "Doing"; }, 60000));
    }

    void walk_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }

    // A seeded walk of the commands of the board; the board is compared
    // with the kept one after every step.
    void walk()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        showBoard();
        QVERIFY(compare("start"));
        int made = 0;
        for (int step = 0; step < 40; ++step) {
            const int op = random.bounded(15);
            QString did;
            AIActionMapWidget *map = m_window.map();
            const QStringList open = openCards();
            auto pick = [&](const QStringList &list) { return list.isEmpty() ? QString() : list.at(random.bounded(list.size())); };
            switch (op) {
            case 0: {   // a lane added from "Add List"
                const QString name = QString("Lane %1").arg(++made);
                map->createKanbanSwimLane(name, QString(), map->kanbanSwimLaneForSwimLaneUID(kAddList), false);
                const QString uid = value("select uid from aikanbanstreams where name=?", {name}).toString();
                QVERIFY2(!uid.isEmpty(), qPrintable(name));
                m_board.lanes << uid;
                m_board.names.insert(uid, name);
                did = "add lane " + uid;
                break;
            }
            case 1: {   // a lane renamed
                const QString lane = pick(m_board.lanes);
                if (lane.isEmpty())
                    continue;
                const QString name = QString("Renamed %1").arg(++made);
                // As the lane's title editor does: it shows the new title,
                // then has it stored.
                if (QQuickItem *frame = map->kanbanSwimLaneForSwimLaneUID(lane))
                    frame->setProperty("label", name);
                map->renameKanbanSwimLane(lane, name);
                m_board.names[lane] = name;
                did = "rename " + lane;
                break;
            }
            case 2:
            case 3: {   // a lane moved left or right
                const QString lane = pick(m_board.lanes);
                if (lane.isEmpty())
                    continue;
                const int i = m_board.lanes.indexOf(lane);
                if (op == 2) {
                    map->moveKanbanSwimLaneLeft(lane);
                    if (i > 0)
                        m_board.lanes.move(i, i - 1);
                } else {
                    map->moveKanbanSwimLaneRight(lane);
                    if (i < m_board.lanes.size() - 1)
                        m_board.lanes.move(i, i + 1);
                }
                did = QString(op == 2 ? "move left " : "move right ") + lane;
                break;
            }
            case 4: {   // a lane removed: cancel, complete or backlog
                const QString lane = pick(m_board.lanes);
                if (lane.isEmpty())
                    continue;
                const int answer = random.bounded(3);
                const QStringList inLane = m_board.cardsIn(lane);
                m_answers = {answer};
                map->removeKanbanSwimLane(lane);
                bool refused = false;
                for (const QString &uid : inLane)
                    refused = refused || m_board.tasks[uid].openSubtask;
                if (refused) {
                    QTRY_VERIFY(m_dialogs.contains("Open subtasks found"));
                    m_dialogs.clear();
                    m_answers.clear();
                    did = "remove " + lane + " refused";
                    break;
                }
                const bool asked = !inLane.isEmpty();
                if (!asked || answer != 0) {
                    for (const QString &uid : inLane) {
                        m_board.tasks[uid].lane.clear();
                        if (answer == 1 && !m_board.tasks[uid].trashed)
                            m_board.tasks[uid].done = true;
                    }
                    m_board.lanes.removeAll(lane);
                }
                // The question (when asked) is answered before the board is compared.
                if (asked)
                    QTRY_VERIFY(m_answers.isEmpty());
                m_answers.clear();
                did = QString("remove %1 answering %2").arg(lane).arg(asked ? answer : -1);
                break;
            }
            case 5: {   // all tasks of a lane completed
                const QString lane = pick(m_board.lanes);
                if (lane.isEmpty())
                    continue;
                map->kanbanCompleteTasksInSwimLane(lane);
                bool refused = false;
                for (const QString &uid : m_board.cardsIn(lane))
                    refused = refused || (m_board.tasks[uid].openSubtask && !m_board.tasks[uid].trashed);
                if (refused) {
                    QTRY_VERIFY(m_dialogs.contains("Open subtasks found"));
                    m_dialogs.clear();
                    did = "complete all in " + lane + " refused";
                    break;
                }
                // Tasks in the trash stay as they are.
                for (const QString &uid : m_board.cardsIn(lane))
                    if (!m_board.tasks[uid].trashed)
                        m_board.tasks[uid].done = true;
                did = "complete all in " + lane;
                break;
            }
            case 6:
            case 7: {   // a card moved to another lane (the task panel's lane picker)
                const QString uid = pick(open);
                if (uid.isEmpty())
                    continue;
                const QString lane = pick(m_board.laneUIDs().mid(0, m_board.lanes.size() + 1));
                QVERIFY(m_window.map()->boards()->moveCard(uid, lane));
                m_board.tasks[uid].lane = lane == kBacklog ? QString() : lane;
                did = "move card " + uid + " to " + lane;
                break;
            }
            case 8: {   // a card added at a lane's end
                const QString lane = pick(m_board.laneUIDs().mid(0, m_board.lanes.size() + 1));
                const QString title = QString("Card %1").arg(++made);
                map->addTaskInSwimLane(lane, QString(), title, map->kanbanSwimLaneForSwimLaneUID(lane), false);
                const QString uid = value("select uid from aiitems where name=?", {title}).toString();
                QVERIFY2(!uid.isEmpty(), qPrintable(title));
                m_board.tasks.insert(uid, Task{kProject, lane == kBacklog ? QString() : lane});
                did = "add card " + uid + " in " + lane;
                // At the lane's end.
                QVERIFY(settle(did));
                QCOMPARE(map->kanbanLaneRowUIDs(lane).value(map->kanbanLaneRowUIDs(lane).size() - 1), uid);
                break;
            }
            case 9: {   // a card completed
                const QString uid = pick(open);
                if (uid.isEmpty())
                    continue;
                // As in the list, the card is completed and its subtasks stay open.
                map->completeItem(uid, false);
                m_board.tasks[uid].done = true;
                // The card shows it done where it is; the next build leaves it out.
                QTRY_VERIFY(value("select completed_dt<>'' from aiitems where uid=?", {uid}).toBool());
                map->reloadKanbanBoard(true);
                did = "complete " + uid;
                break;
            }
            case 10: {   // a completed task reopened
                QStringList done;
                for (auto it = m_board.tasks.constBegin(); it != m_board.tasks.constEnd(); ++it)
                    if (it->done && !it->trashed && it->project == kProject)
                        done << it.key();
                const QString uid = pick(done);
                if (uid.isEmpty())
                    continue;
                map->uncompleteItem(uid, false);
                m_board.tasks[uid].done = false;
                // Shown again with the next build.
                QTRY_VERIFY(!value("select completed_dt<>'' from aiitems where uid=?", {uid}).toBool());
                map->reloadKanbanBoard(true);
                did = "reopen " + uid;
                break;
            }
            case 11: {   // a card to the trash, or one back from it
                QStringList trashed;
                for (auto it = m_board.tasks.constBegin(); it != m_board.tasks.constEnd(); ++it)
                    if (it->trashed && it->project == kProject)
                        trashed << it.key();
                if (random.bounded(2) == 0 && !open.isEmpty()) {
                    const QString uid = pick(open);
                    map->deleteItem(uid);
                    if (m_board.tasks[uid].openSubtask) {
                        // The question is answered "Cancel".
                        QTRY_VERIFY(m_dialogs.contains("Undeleted subtasks found"));
                        m_dialogs.clear();
                        did = "trash " + uid + " cancelled";
                        break;
                    }
                    m_board.tasks[uid].trashed = true;
                    did = "trash " + uid;
                } else if (!trashed.isEmpty()) {
                    const QString uid = pick(trashed);
                    map->undeleteItem(uid);
                    m_board.tasks[uid].trashed = false;
                    // Back in its lane or in the backlog: what it shows is
                    // checked to be one of them below.
                    m_restored = uid;
                    did = "restore " + uid;
                } else {
                    continue;
                }
                break;
            }
            case 12: {   // a card moved to another project and back
                const QString uid = pick(open);
                if (uid.isEmpty())
                    continue;
                map->moveAIItemToAIProject(uid, "pB", kProject);
                m_board.tasks[uid].project = "pB";
                m_board.tasks[uid].lane.clear();
                QVERIFY(settle("move " + uid + " to pB"));
                map->moveAIItemToAIProject(uid, kProject, "pB");
                m_board.tasks[uid].project = kProject;
                did = "move " + uid + " to pB and back";
                break;
            }
            case 14: {   // a subtask added to a card (shown with the next build)
                const QString uid = pick(open);
                if (uid.isEmpty() || m_board.tasks[uid].openSubtask)
                    continue;
                LibraryFixture::task(master(), uid + "-sub", kProject, {{"name", "Sub of " + uid}, {"super_uid", uid}});
                m_board.tasks[uid].openSubtask = true;
                map->reloadKanbanBoard(true);
                did = "subtask for " + uid;
                break;
            }
            case 13: {   // a peer's sync removes a lane, its tasks keep it
                const QString lane = pick(m_board.lanes);
                if (lane.isEmpty())
                    continue;
                QVERIFY(exec("update aikanbanstreams set deleted_flag=1 where uid=?", {lane}));
                m_board.lanes.removeAll(lane);
                map->reloadKanbanBoard(true);
                did = "peer removes " + lane;
                break;
            }
            }
            // BOARDWALK_STEPS=1 in the environment lists the steps as they run.
            if (qEnvironmentVariableIsSet("BOARDWALK_STEPS"))
                qDebug().noquote() << "step" << step << did;
            QVERIFY(settle(QString("step %1: %2").arg(step).arg(did)));
            if (random.bounded(5) == 0) {
                // The board built again shows every lane's cards in the same order.
                QHash<QString, QStringList> before;
                for (const QString &lane : m_board.laneUIDs())
                    before.insert(lane, map->kanbanLaneRowUIDs(lane));
                map->reloadKanbanBoard(true);
                QVERIFY(settle(QString("step %1 built again").arg(step)));
                for (const QString &lane : m_board.laneUIDs())
                    QVERIFY2(map->kanbanLaneRowUIDs(lane) == before.value(lane),
                             qPrintable(QString("step %1: %2 shows %3, before %4")
                                            .arg(step)
                                            .arg(lane, map->kanbanLaneRowUIDs(lane).join(","),
                                                 before.value(lane).join(","))));
            }
            if (random.bounded(8) == 0) {
                showBoard();
                QVERIFY(settle(QString("step %1 opened anew").arg(step)));
            }
        }
    }

    // Lanes and cards belong to a project (or the Inbox). On the board of a
    // context or of a special list, "Add List" and a card's "Add Task"
    // make nothing: a lane there could hold no card, and a task would
    // belong to a project that does not exist and show in no list.
    void lanesOnlyOnAProjectsBoard_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("makes");
        QTest::newRow("context") << "cH" << false;
        QTest::newRow("special list") << "today" << false;
        QTest::newRow("inbox") << "GLOBAL INBOX" << true;
        QTest::newRow("project") << "pB" << true;
    }

    void lanesOnlyOnAProjectsBoard()
    {
        QFETCH(QString, list);
        QFETCH(bool, makes);
        if (list == "cH")
            m_window.controller->goToContext(list);
        else if (list == "today")
            m_window.controller->goToReviewNextStepsToday();
        else
            m_window.controller->goToUID(list);
        QTRY_VERIFY(list == "today" ? m_window.dock()->currentSelectionUID().startsWith("INTERNAL REVIEW")
                                    : m_window.dock()->currentSelectionUID() == list);
        const QString shown = m_window.dock()->currentSelectionUID();
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        AIActionMapWidget *map = m_window.map();
        QTRY_VERIFY(map->kanbanSwimLaneForSwimLaneUID(kAddList));
        map->createKanbanSwimLane("Board lane", QString(), map->kanbanSwimLaneForSwimLaneUID(kAddList), false);
        map->addTaskInSwimLane(kBacklog, QString(), "Board card", map->kanbanSwimLaneForSwimLaneUID(kBacklog), false);
        QTest::qWait(20);
        QCOMPARE(value("select count(*) from aikanbanstreams where name='Board lane'").toInt(), makes ? 1 : 0);
        QCOMPARE(value("select count(*) from aiitems where name='Board card'").toInt(), makes ? 1 : 0);
        if (makes) {
            QCOMPARE(value("select ASSOC_TARGET from aikanbanstreams where name='Board lane'").toString(), shown);
            QCOMPARE(value("select aiprojects_uid from aiitems where name='Board card'").toString(), shown);
            const QString card = value("select uid from aiitems where name='Board card'").toString();
            QTRY_VERIFY(map->kanbanLaneRowUIDs(kBacklog).contains(card));
        }
    }

    void lanes_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {11u, 12u, 13u, 14u, 15u, 16u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }

    // A seeded walk of the lane commands: lanes added (also under a name
    // another lane has), renamed, recoloured, moved, dropped elsewhere and
    // removed, a lane made or chosen by name in the task panel's lane
    // picker, lanes a peer's sync adds, removes or reorders, and Undo and
    // Redo between them (the lane commands make no records of their own; a
    // card's move to another project does). The lanes shown (order, names,
    // colours, which ways they move, their cards) and the lane picker's
    // list are compared with the kept board after every step.
    void lanes()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        showBoard();
        QVERIFY(compare("start"));
        MainWindowQMLIntegrated *window = m_window.controller;
        QCOMPARE(window->undoList().size(), 0);
        // The moves to another project that Undo and Redo replay: the task
        // and the lane it was in.
        QList<QPair<QString, QString>> undone;
        QList<QPair<QString, QString>> done;
        int made = 0;
        for (int step = 0; step < 40; ++step) {
            AIActionMapWidget *map = m_window.map();
            const int records = window->undoList().size();
            auto pick = [&](const QStringList &list) { return list.isEmpty() ? QString() : list.at(random.bounded(list.size())); };
            // A lane's name, sometimes one another lane has already.
            auto someName = [&]() {
                if (random.bounded(3) == 0 && !m_board.lanes.isEmpty())
                    return m_board.names.value(pick(m_board.lanes));
                return QString("Lane %1").arg(++made);
            };
            const int op = random.bounded(13);
            QString did;
            switch (op) {
            case 0: {   // a lane added from "Add List"
                const QString name = someName();
                const QStringList before = m_board.lanes;
                map->createKanbanSwimLane(name, QString(), map->kanbanSwimLaneForSwimLaneUID(kAddList), false);
                const QString uid = value("select uid from aikanbanstreams where name=? and uid not in ('"
                                              + (before + QStringList{"lD", "lZ"}).join("','") + "') order by id desc",
                                          {name})
                                        .toString();
                QVERIFY2(!uid.isEmpty(), qPrintable(name));
                m_board.lanes << uid;
                m_board.names.insert(uid, name);
                did = "add lane " + uid + " " + name;
                break;
            }
            case 1: {   // a lane renamed
                const QString lane = pick(m_board.lanes);
                if (lane.isEmpty())
                    continue;
                const QString name = someName();
                if (QQuickItem *frame = map->kanbanSwimLaneForSwimLaneUID(lane))
                    frame->setProperty("label", name);
                map->renameKanbanSwimLane(lane, name);
                m_board.names[lane] = name;
                did = "rename " + lane + " " + name;
                break;
            }
            case 2: {   // a lane recoloured from its options
                const QString lane = pick(m_board.lanes);
                if (lane.isEmpty())
                    continue;
                const int color = random.bounded(9);
                map->kanbanShowOptionsForSwimLanePickerColorSelectionChanged(color, lane);
                m_board.colors[lane] = color;
                did = QString("colour %1 %2").arg(lane).arg(color);
                break;
            }
            case 3:
            case 4: {   // a lane moved left or right
                const QString lane = pick(m_board.lanes);
                if (lane.isEmpty())
                    continue;
                const int i = m_board.lanes.indexOf(lane);
                if (op == 3) {
                    map->moveKanbanSwimLaneLeft(lane);
                    if (i > 0)
                        m_board.lanes.move(i, i - 1);
                } else {
                    map->moveKanbanSwimLaneRight(lane);
                    if (i < m_board.lanes.size() - 1)
                        m_board.lanes.move(i, i + 1);
                }
                did = QString(op == 3 ? "move left " : "move right ") + lane;
                break;
            }
            case 5: {   // a lane dragged to another slot
                const QString lane = pick(m_board.lanes);
                QQuickItem *frame = map->kanbanSwimLaneForSwimLaneUID(lane);
                QQuickItem *backlog = map->kanbanSwimLaneForSwimLaneUID(kBacklog);
                if (lane.isEmpty() || !frame || !backlog)
                    continue;
                const int slot = random.bounded(m_board.lanes.size());
                const int step = int(frame->x() - backlog->x()) / (m_board.lanes.indexOf(lane) + 1);
                const int dropX = int(backlog->x()) + step * (slot + 1) + step / 2;
                QQuickItem marker;
                marker.setParent(frame);
                map->dropSwimLaneOnKanban(dropX - map->boards()->scrollValue("mapX").toInt() + map->leftMapInset(), 100,
                                          &marker, lane);
                m_board.lanes.removeAll(lane);
                m_board.lanes.insert(slot, lane);
                did = QString("drop %1 on slot %2").arg(lane).arg(slot);
                break;
            }
            case 6: {   // a lane removed: cancel, complete or backlog
                const QString lane = pick(m_board.lanes);
                if (lane.isEmpty())
                    continue;
                const int answer = random.bounded(3);
                const QStringList inLane = m_board.cardsIn(lane);
                m_answers = {answer};
                map->removeKanbanSwimLane(lane);
                const bool asked = !inLane.isEmpty();
                if (!asked || answer != 0) {
                    for (const QString &uid : inLane) {
                        m_board.tasks[uid].lane.clear();
                        if (answer == 1 && !m_board.tasks[uid].trashed)
                            m_board.tasks[uid].done = true;
                    }
                    m_board.lanes.removeAll(lane);
                }
                if (asked)
                    QTRY_VERIFY(m_answers.isEmpty());
                m_answers.clear();
                did = QString("remove %1 answering %2").arg(lane).arg(asked ? answer : -1);
                break;
            }
            case 7: {   // the task panel's lane picker: a name typed and Enter
                const QString uid = pick(openCards());
                if (uid.isEmpty())
                    continue;
                QString name = someName();
                if (random.bounded(2) == 0)
                    name = name.toLower();
                // An existing lane of that name is chosen, else one is made.
                QString lane;
                for (const QString &each : qAsConst(m_board.lanes))
                    if (lane.isEmpty() && m_board.names.value(each).compare(name, Qt::CaseInsensitive) == 0)
                        lane = each;
                QVERIFY(typeInLanePicker(uid, name));
                if (lane.isEmpty()) {
                    lane = value("select uid from aikanbanstreams where name=? order by id desc", {name}).toString();
                    QVERIFY2(!lane.isEmpty(), qPrintable(name));
                    m_board.lanes << lane;
                    m_board.names.insert(lane, name);
                }
                m_board.tasks[uid].lane = lane;
                did = "picker puts " + uid + " in " + lane + " " + name;
                break;
            }
            case 8: {   // a peer's sync brings a lane, or removes one
                if (random.bounded(2) == 0) {
                    const QString uid = QString("peer%1").arg(++made);
                    QVERIFY(LibraryFixture::insertRow(master(), "aikanbanstreams",
                                                      {{"uid", uid}, {"name", "From a peer"}, {"ASSOC_TYPE", "P"},
                                                       {"ASSOC_TARGET", kProject}, {"color", "2"}}));
                    m_board.lanes << uid;
                    m_board.names.insert(uid, "From a peer");
                    m_board.colors.insert(uid, 2);
                    did = "peer adds " + uid;
                } else {
                    const QString lane = pick(m_board.lanes);
                    if (lane.isEmpty())
                        continue;
                    QVERIFY(exec("update aikanbanstreams set deleted_flag=1 where uid=?", {lane}));
                    m_board.lanes.removeAll(lane);
                    did = "peer removes " + lane;
                }
                map->reloadKanbanBoard(true);
                break;
            }
            case 9: {   // a peer's sync brings its lane order
                if (m_board.lanes.size() < 2)
                    continue;
                QStringList order = m_board.lanes;
                std::shuffle(order.begin(), order.end(), random);
                // The peer's order replaces this one, or, when both were
                // made at once, arrives beside it: each lane then takes
                // its first place in either, lanes made earlier first.
                const bool beside = random.bounded(2) == 0;
                if (!beside)
                    QVERIFY(exec("delete from aikanbanstreamsorting where ASSOC_TYPE='L' and ASSOC_TARGET=?", {kProject}));
                for (int i = 0; i < order.size(); ++i)
                    QVERIFY(LibraryFixture::insertRow(master(), "aikanbanstreamsorting",
                                                      {{"uid", QString("peerorder%1-%2").arg(made).arg(i)},
                                                       {"ASSOC_TYPE", "L"}, {"ASSOC_TARGET", kProject},
                                                       {"aikanbanstreams_uid", order.at(i)}, {"sorting", i}}));
                ++made;
                if (beside) {
                    QHash<QString, QPair<int, int>> place;
                    for (const QString &lane : qAsConst(m_board.lanes))
                        place.insert(lane, qMakePair(value("select coalesce(min(sorting), 999999999) from "
                                                           "aikanbanstreamsorting where ASSOC_TYPE='L' and "
                                                           "ASSOC_TARGET=? and aikanbanstreams_uid=?",
                                                           {kProject, lane})
                                                         .toInt(),
                                                     value("select id from aikanbanstreams where uid=?", {lane}).toInt()));
                    order = m_board.lanes;
                    std::stable_sort(order.begin(), order.end(),
                                     [&](const QString &a, const QString &b) { return place.value(a) < place.value(b); });
                }
                m_board.lanes = order;
                map->reloadKanbanBoard(true);
                did = QString(beside ? "peer's order beside ours " : "peer orders ") + order.join(",");
                break;
            }
            case 10: {   // a card moved to another project (a record for Undo)
                const QString uid = pick(openCards());
                if (uid.isEmpty())
                    continue;
                // The lane it is in as stored, which Undo puts it back into.
                done << qMakePair(uid, value("select kanban_uid from aiitems where uid=?", {uid}).toString());
                map->moveAIItemToAIProject(uid, "pB", kProject);
                m_board.tasks[uid].project = "pB";
                m_board.tasks[uid].lane.clear();
                QTRY_VERIFY_WITH_TIMEOUT(window->undoList().size() == records + 1, 60000);
                did = "move " + uid + " to pB";
                break;
            }
            case 11: {   // Undo
                window->undo();
                if (!done.isEmpty()) {
                    const auto record = done.takeLast();
                    // Back in the project, and in its former lane while
                    // that is a lane of the board. (A task already back,
                    // by an earlier record's replay, keeps its lane
                    // otherwise.)
                    Task &t = m_board.tasks[record.first];
                    if (m_board.lanes.contains(record.second))
                        t.lane = record.second;
                    else if (t.project != kProject)
                        t.lane.clear();
                    t.project = kProject;
                    undone << record;
                }
                did = "undo";
                break;
            }
            case 12: {   // Redo
                window->redo();
                if (!undone.isEmpty()) {
                    const auto record = undone.takeLast();
                    m_board.tasks[record.first].project = "pB";
                    m_board.tasks[record.first].lane.clear();
                    done << record;
                }
                did = "redo";
                break;
            }
            }
            if (qEnvironmentVariableIsSet("BOARDWALK_STEPS"))
                qDebug().noquote() << "step" << step << did;
            QVERIFY(settle(QString("step %1: %2").arg(step).arg(did)));
            // Only the move to another project makes a record.
            QCOMPARE(window->undoList().size(), done.size());
            if (random.bounded(6) == 0) {
                // Opened anew: everything shown comes from the file.
                showBoard();
                QVERIFY(settle(QString("step %1 opened anew").arg(step)));
            }
        }
    }

private:
    // The task panel's lane picker on a task: a name typed in its filter and
    // Enter pressed.
    bool typeInLanePicker(const QString &uid, const QString &name)
    {
        m_window.taskPanel()->setTask(uid);
        QQuickItem *area = m_window.item("mapLayoutItem");
        QQmlComponent component(m_window.engine, QUrl("qrc:/QMLUI/Map/PickerKanbanInline.qml"));
        std::unique_ptr<QQuickItem> picker(qobject_cast<QQuickItem *>(component.create(qmlContext(area))));
        if (!picker) {
            qWarning() << component.errorString();
            return false;
        }
        picker->setObjectName("walkLanePicker");
        picker->setParentItem(area);
        picker->setProperty("itemUID", uid);
        picker->setProperty("itemProjectUID", kProject);
        picker->setProperty("itemKanbanUID", value("select kanban_uid from aiitems where uid=?", {uid}).toString());
        QMetaObject::invokeMethod(picker.get(), "reload");
        QQuickItem *filter = XAQMLHelper::findVisualItem(picker.get(), "walkLanePickerFilter");
        if (!filter)
            return false;
        filter->setProperty("text", name);
        QVariant accepted;
        QMetaObject::invokeMethod(picker.get(), "createFromFilter", Q_RETURN_ARG(QVariant, accepted));
        return accepted.toBool();
    }

    // The board's open cards (the test's).
    QStringList openCards() const
    {
        QStringList out;
        for (const QString &lane : m_board.laneUIDs())
            out << m_board.cards(lane);
        return out;
    }

    QStringList shownCards(const QString &lane) const
    {
        QStringList out = m_window.map()->kanbanLaneRowUIDs(lane);
        out.sort();
        return out;
    }

    // A restored task may come back to its lane or to the backlog: the test
    // takes what the board shows when it is one of them.
    void adoptRestored()
    {
        if (m_restored.isEmpty())
            return;
        Task &t = m_board.tasks[m_restored];
        if (!t.lane.isEmpty() && m_window.map()->kanbanLaneRowUIDs(kBacklog).contains(m_restored)
            && !m_window.map()->kanbanLaneRowUIDs(t.lane).contains(m_restored))
            t.lane.clear();
    }

    QString difference() const
    {
        BoardController *boards = m_window.map()->boards();
        QStringList out;
        if (boards->laneUIDs() != m_board.laneUIDs())
            out << "lanes " + boards->laneUIDs().join(",") + " expected " + m_board.laneUIDs().join(",");
        for (const QString &lane : m_board.laneUIDs()) {
            if (lane == kAddList)
                continue;
            if (shownCards(lane) != m_board.cards(lane))
                out << lane + " shows " + shownCards(lane).join(",") + " expected " + m_board.cards(lane).join(",");
            if (boards->laneCardCount(lane) != m_board.cards(lane).size())
                out << QString("%1 counts %2").arg(lane).arg(boards->laneCardCount(lane));
            const QString name = lane == kBacklog ? QStringLiteral("Backlog") : m_board.names.value(lane);
            QQuickItem *frame = m_window.map()->kanbanSwimLaneForSwimLaneUID(lane);
            if (!frame || frame->property("label").toString() != name)
                out << lane + " is named " + (frame ? frame->property("label").toString() : "(no frame)");
            // The lane is as tall as its cards ask (up to what the board shows).
            if (frame && lane != kAddList) {
                QQuickItem *content = XAQMLHelper::findVisualItem(frame, "swimLaneContent_");
                const int wanted = content ? qMin(frame->property("availableHeight").toInt(),
                                                  frame->property("headerHeight").toInt() + int(content->height())
                                                      + frame->property("footerHeight").toInt())
                                           : -1;
                if (qAbs(frame->height() - wanted) > 1)
                    out << QString("%1 is %2 tall, its cards ask %3").arg(lane).arg(frame->height()).arg(wanted);
            }
            // The count in the lane's header.
            if (frame && frame->property("cardCount").toInt() != m_board.cards(lane).size())
                out << QString("%1 header counts %2").arg(lane).arg(frame->property("cardCount").toInt());
            // Its colour, and which ways it can move (the backlog neither).
            if (BoardFrame *look = BoardFrame::of(frame)) {
                const int color = lane == kBacklog ? 9 : m_board.colors.value(lane, 0);
                const int at = m_board.lanes.indexOf(lane);
                if (look->colorId() != color)
                    out << QString("%1 has the colour %2, not %3").arg(lane).arg(look->colorId()).arg(color);
                if (look->canMoveLeft() != (at > 0) || look->canMoveRight() != (at >= 0 && at < m_board.lanes.size() - 1))
                    out << QString("%1 moves left %2 right %3").arg(lane).arg(look->canMoveLeft()).arg(look->canMoveRight());
            }
        }
        // The lane picker of the task panel lists the lanes as the board shows them.
        {
            ProjectListModel picker(master(), kProject, QString(), 0, 0, ProjectListModel::SwimLanePicker, QString(), true,
                                    false);
            QStringList listed;
            for (int row = 0; row < picker.rowCount(); ++row)
                listed << picker.index(row, 0).data().toString();
            QStringList shown;
            for (const QString &lane : m_board.laneUIDs().mid(0, m_board.lanes.size() + 1))
                shown << (lane == kBacklog ? QStringLiteral("Backlog") : m_board.names.value(lane));
            if (listed != shown)
                out << "the lane picker lists " + listed.join(",") + ", the board " + shown.join(",");
        }
        // The lane frames stand left to right in board order.
        qreal x = -1;
        for (const QString &lane : m_board.laneUIDs()) {
            QQuickItem *frame = m_window.map()->kanbanSwimLaneForSwimLaneUID(lane);
            if (frame && frame->x() <= x)
                out << lane + " stands out of order";
            if (frame)
                x = frame->x();
        }
        // What is stored agrees: each task's lane (a lane removed leaves none
        // behind for a card of the board), its state and its project.
        for (auto it = m_board.tasks.constBegin(); it != m_board.tasks.constEnd(); ++it) {
            const QString uid = it.key();
            const bool done = value("select completed_dt is not null and completed_dt<>'' from aiitems where uid=?", {uid}).toBool();
            const bool trashed = value("select deleted_flag=1 from aiitems where uid=?", {uid}).toBool();
            const QString project = value("select aiprojects_uid from aiitems where uid=?", {uid}).toString();
            if (done != it->done || trashed != it->trashed || project != it->project)
                out << QString("%1 stored done %2 trashed %3 in %4").arg(uid).arg(done).arg(trashed).arg(project);
            const QString lane = value("select kanban_uid from aiitems where uid=?", {uid}).toString();
            if (m_board.lanes.contains(it->lane) && lane != it->lane)
                out << QString("%1 stored in the lane '%2', not %3").arg(uid, lane, it->lane);
        }
        return out.join("\n");
    }

    bool compare(const QString &when)
    {
        return settle(when);
    }

    // Waits until the board shows what it must (a minute at most).
    bool settle(const QString &when)
    {
        // The board's commands run 1 ms after they are asked for.
        QTest::qWait(20);
        (void)QTest::qWaitFor(
            [this]() {
                adoptRestored();
                return m_window.map()->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN && difference().isEmpty();
            },
            60000);
        m_restored.clear();
        const QString diff = difference();
        if (diff.isEmpty())
            return true;
        qWarning().noquote() << when << "\n" << diff << "\ndialogs:" << m_dialogs.join("|");
        return false;
    }

    void showBoard()
    {
        m_window.controller->goToProject("pB");
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QString("pB"));
        m_window.controller->goToProject(kProject);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), kProject);
        m_window.dock()->viewAsList();
        QTest::qWait(20);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
    }

    MainWindowHarness::Window m_window;
    Board m_board;
    QStringList m_dialogs;
    QList<int> m_answers;
    QString m_restored;
};

QUENMARK_TEST_MAIN(TestBoardWalk)
#include "tst_boardwalk.moc"

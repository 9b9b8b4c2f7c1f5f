// Converting tasks into projects, moving overdue tasks to today and moving
// tasks between projects, through the commands the window and its menus
// call, on the library fixture. Each case compares the stored rows that
// must change, and those that must not, with what the command means.
#include "MainWindowHarness.h"
#include "../models/WriteLog.h"

#include "controllers/mainwindow/MainWindowMenuCommands.h"
#include "core/TaskColumn.h"
#include "core/XAClock.h"
#include "models/ProjectListModel.h"
#include "core/XAHelper.h"

#include <QAction>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

QVariant value(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::value(master(), sql, values);
}

QString field(const QString &column, const QString &uid)
{
    return WriteLog::field(master(), column, uid).toString();
}

// Every row of the tables a command may touch, as text, without the rows
// of the named tasks (those a case checks on its own).
QStringList dump(const QStringList &except = {})
{
    return WriteLog::tableRows(master(),
                               {"aiitems", "aiprojects", "aiitemcontext", "aiprojectcontext", "aikanbanstreams",
                                "aiattachments", "aicontexts"},
                               except);
}

int projectCount()
{
    return value(QStringLiteral("select count(*) from aiprojects")).toInt();
}
} // namespace

class TestConvertMoves : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    QStringList m_asked;
    int m_answer = 1;

    void showList(const QString &project)
    {
        m_window.controller->goToProject(project);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), project, 60000);
        m_window.dock()->viewAsList();
        QTest::qWait(20);
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_asked << texts.value(1);
            return m_answer;
        });
    }

    void init()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        m_asked.clear();
        m_answer = 1;
    }

    void cleanup() { m_window.close(); }

    void cleanupTestCase() { XAQMLHelper::setResponder(nullptr); }

    // Uids that name no task of the user's: nothing is made, nothing changes.
    void convertOnlyTasks_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("asked");
        const QString none = QStringLiteral("Convert Tasks to Project");
        QTest::newRow("a project") << "pA" << none;
        QTest::newRow("a fixed list") << "GLOBAL INBOX" << none;
        QTest::newRow("the trash") << "GLOBAL DELETED" << none;
        QTest::newRow("a section row") << "INTERNAL RECENTLY COMPLETED" << none;
        QTest::newRow("no such task") << "nothing" << none;
        QTest::newRow("a read-only shared task") << "z1" << "Read Only Access";
    }

    void convertOnlyTasks()
    {
        QFETCH(QString, uid);
        QFETCH(QString, asked);
        LibraryFixture::task(master(), "z1", "sZ");
        showList("pA");
        const QStringList before = dump();
        m_window.controller->convertItemToProject(uid);
        QTRY_COMPARE(m_asked, QStringList(asked));
        QCOMPARE(dump(), before);
        // The model refuses a uid that names no task as well (whose tasks
        // may be written is the window's question).
        if (uid != QLatin1String("z1")) {
            QCOMPARE(m_window.model()->convertUIDToProject(uid), QString());
            QCOMPARE(dump(), before);
        }
    }

    // Real tasks: the project takes the task's name and defaults, the whole
    // subtree follows (direct subtasks at its top level, out of their
    // lanes, without a share key), the task goes to the trash, and the
    // window shows the new project. Nothing else changes.
    void convertTasks_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("direct");  // become top-level tasks of the project
        QTest::addColumn<QStringList>("deeper");  // keep their parents
        QTest::newRow("with a subtree") << "c1" << "pA" << QStringList{"c1a", "c1b", "c1c"} << QStringList{"c1a1"};
        QTest::newRow("a subtask") << "c1a" << "pA" << QStringList{"c1a1"} << QStringList{};
        QTest::newRow("from the inbox") << "i1" << "GLOBAL INBOX" << QStringList{} << QStringList{};
        QTest::newRow("a completed task") << "c1b" << "pA" << QStringList{} << QStringList{};
        QTest::newRow("a repeating task") << "r1" << "pB" << QStringList{"r1a"} << QStringList{};
        QTest::newRow("an urgent task") << "u1" << "pB" << QStringList{} << QStringList{};
    }

    void convertTasks()
    {
        QFETCH(QString, uid);
        QFETCH(QString, shown);
        QFETCH(QStringList, direct);
        QFETCH(QStringList, deeper);
        QSqlDatabase db = master();
        const QString past = QStringLiteral("2024-03-01 08:00:00 +0000");
        LibraryFixture::task(db, "c1", "pA",
                             {{"name", "Plan's launch"}, {"kanban_uid", "lA"}, {"flagged", 3}, {"priority", 4},
                              {"task_type", 1}, {"protectionlevel", 0}, {"consulted", "5"},
                              {"comment", "<b>note</b>"}, {"start_dt", past},
                              {"end_dt", "2024-03-20 17:00:00 +0000"}});
        LibraryFixture::task(db, "c1a", "pA", {{"super_uid", "c1"}, {"kanban_uid", "lB"}, {"name", "Draft"}});
        LibraryFixture::task(db, "c1a1", "pA", {{"super_uid", "c1a"}, {"kanban_uid", "lB"}});
        LibraryFixture::task(db, "c1b", "pA", {{"super_uid", "c1"}, {"completed_dt", past}});
        LibraryFixture::task(db, "c1c", "pA", {{"super_uid", "c1"}, {"deleted_flag", 1}});
        LibraryFixture::task(db, "i1", "GLOBAL INBOX", {{"name", "Inbox idea"}, {"review_dt", past}});
        LibraryFixture::task(db, "r1", "pB", {{"name", "Weekly"}, {"repeat", "w01:0100000"}, {"start_dt", past}});
        LibraryFixture::task(db, "r1a", "pB", {{"super_uid", "r1"}});
        LibraryFixture::task(db, "u1", "pB", {{"name", "Urgent"}, {"flagged", 2}});
        LibraryFixture::task(db, "r1i", "pB", {{"repeat_super_uid", "r1"}, {"repeat_dt", past}, {"completed_dt", past}});
        LibraryFixture::link(db, "kc1", "c1", "cH");
        LibraryFixture::link(db, "kc2", "c1a", "cO");
        QVERIFY(LibraryFixture::insertRow(db, "aiattachments", {{"uid", "a1"}, {"itemuid", "c1"}, {"link", "x.pdf"}}));
        showList(shown);

        QStringList changed{uid};
        changed << direct << deeper;
        const QVariantMap task = [&] {
            QSqlQuery q(db);
            q.exec("select * from aiitems where uid='" + uid + "'");
            q.next();
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
            return m;
        }();
        QMap<QString, QString> parents;
        for (const QString &d : deeper)
            parents.insert(d, field("super_uid", d));
        const QStringList projectsBefore = LibraryFixture::column(db, "select uid from aiprojects");
        const QStringList before = dump(changed);

        m_window.controller->convertItemToProject(uid);
        QTRY_COMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first(), direct.isEmpty() ? QString("Convert Task to Project")
                                                   : QString("Convert Task with Subtasks to Project"));
        QString project;
        QTRY_VERIFY((project = LibraryFixture::column(db, "select uid from aiprojects where uid not in ('"
                                                          + projectsBefore.join("','") + "')")
                                   .value(0))
                        .size()
                    > 0);
        const auto p = [&](const char *column) {
            return value(QString("select %1 from aiprojects where uid=?").arg(column), {project}).toString();
        };
        QCOMPARE(p("name"), task.value("name").toString());
        QCOMPARE(p("task_type"), task.value("task_type").toString());
        QCOMPARE(p("task_priority"), task.value("priority").toString());
        QCOMPARE(p("task_protectionlevel"), task.value("protectionlevel").toString());
        // A project is flagged or not: any flag of the task flags it.
        QCOMPARE(p("flagged"), QString(task.value("flagged").toInt() != 0 ? "1" : "0"));
        QCOMPARE(p("viewsettings"), task.value("consulted").toString());
        QCOMPARE(p("comment"), task.value("comment").toString());
        QCOMPARE(p("start_dt"), task.value("start_dt").toString());
        QCOMPARE(p("end_dt"), task.value("end_dt").toString());
        QVERIFY(p("super_uid").isEmpty());
        QVERIFY(p("informonprogress").isEmpty());
        QVERIFY(p("deleted_flag").toInt() == 0);

        // The task: in the trash, where it was, with its links and files.
        QCOMPARE(field("deleted_flag", uid), QString("1"));
        QVERIFY(!field("deleted_dt", uid).isEmpty());
        for (const QString &column : {"aiprojects_uid", "super_uid", "kanban_uid", "completed_dt", "repeat", "name"})
            QCOMPARE(field(column, uid), task.value(column).toString());
        for (const QString &d : direct + deeper) {
            QCOMPARE(field("aiprojects_uid", d), project);
            QVERIFY2(field("kanban_uid", d).isEmpty(), qPrintable(d));
            QVERIFY2(field("informonprogress", d).isEmpty(), qPrintable(d));
        }
        for (const QString &d : direct)
            QVERIFY2(field("super_uid", d).isEmpty(), qPrintable(d));
        for (const QString &d : deeper)
            QCOMPARE(field("super_uid", d), parents.value(d));
        // Every other row as it was; one project more.
        QStringList after = dump(changed);
        after.erase(std::remove_if(after.begin(), after.end(),
                                   [&](const QString &l) { return l.contains("|uid=" + project + "|"); }),
                    after.end());
        QCOMPARE(after, before);

        // The window shows the project, its direct subtasks in the list.
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), project, 60000);
        QCOMPARE(m_window.map()->selectedLibraryTab(), 1);
        QTRY_COMPARE(m_window.map()->selectedLibraryUID(), project);
        QVERIFY(LibraryFixture::uids(*m_window.map()->projectModel()).contains(project));
        QStringList rows;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                rows.clear();
                for (const QString &r : m_window.rowTexts())
                    rows << r.section('|', 1, 1);
                rows.sort();
                QStringList open;
                for (const QString &d : direct)
                    if (field("deleted_flag", d).toInt() != 1 && field("completed_dt", d).isEmpty())
                        open << d;
                open.sort();
                for (const QString &d : open)
                    if (!rows.contains(d))
                        return false;
                return !rows.contains(uid);
            }(),
            60000);
    }

    // The menu command converts the selected task of the view shown: one
    // task in a list, the current task in a map; two tasks in a list, or
    // the map's root (the project itself), are no task to convert.
    void convertFromTheMenu_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("selected");  // "ROOT": the map's root node
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("converted");
        const int list = AIActionMapWidget::XA_MapStyle_Tree;
        const int map = AIActionMapWidget::XA_MapStyle_LRDiagram;
        QTest::newRow("one in a list") << list << QStringList{"t1"} << "Convert Task to Project" << "t1";
        QTest::newRow("two in a list") << list << QStringList{"t1", "t2"} << "Convert Tasks to Project" << "";
        QTest::newRow("one in a map") << map << QStringList{"t1"} << "Convert Task to Project" << "t1";
        QTest::newRow("the map's root") << map << QStringList{"ROOT"} << "Convert Tasks to Project" << "";
        QTest::newRow("nothing in a list") << list << QStringList{} << "Convert Tasks to Project" << "";
    }

    void convertFromTheMenu()
    {
        QFETCH(int, style);
        QFETCH(QStringList, selected);
        QFETCH(QString, asked);
        QFETCH(QString, converted);
        showList("pA");
        AIActionMapWidget *map = m_window.map();
        if (style != AIActionMapWidget::XA_MapStyle_Tree) {
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyles(style));
            QTRY_COMPARE(int(map->mapStyle()), style);
        }
        QTRY_VERIFY_WITH_TIMEOUT(map->indexForNodeUID("t1").isValid(), 60000);
        QTest::qWait(50);
        map->deselectAll(QString());
        for (int i = 0; i < selected.size(); ++i) {
            const QModelIndex index = selected.at(i) == QLatin1String("ROOT") ? map->indexForNode(map->nodes().value(0))
                                                                              : map->indexForNodeUID(selected.at(i));
            map->changeSelectionByIndex(QString(), index, i == 0 ? 0 : Qt::ControlModifier);
        }
        QTest::qWait(50);
        QCOMPARE(map->selectedUIDs().size(), int(selected.size() - selected.count("ROOT")));
        const QStringList before = dump();
        const int projects = projectCount();
        m_window.controller->menuAction(MainWindowMenuCommands::CmdConvertToProject)->trigger();
        QTRY_COMPARE(m_asked, QStringList(asked));
        QTest::qWait(100);
        if (converted.isEmpty()) {
            QCOMPARE(dump(), before);
        } else {
            QCOMPARE(projectCount(), projects + 1);
            QCOMPARE(field("deleted_flag", converted), QString("1"));
        }
    }

    // A joined shared project is listed alone, outside the project tree: a
    // project moved under one would vanish from the library, and a joined
    // project moved under an own one would bring its tasks into that list
    // without showing there. Both the command and the library's own drop
    // refuse such moves; moves between own projects go on.
    void projectMovesAcrossShares_data()
    {
        QTest::addColumn<QString>("path");  // "command" (the map view), "drop" (the library panel)
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("expectedParent");
        for (const QString path : {"command", "drop"}) {
            QTest::newRow(qPrintable(path + ": own under a joined project")) << path << "sW" << "pB" << "";
            QTest::newRow(qPrintable(path + ": joined under an own project")) << path << "pA" << "sW" << "";
            QTest::newRow(qPrintable(path + ": read-only joined under own")) << path << "pA" << "sZ" << "";
            QTest::newRow(qPrintable(path + ": own under own")) << path << "pA" << "pB" << "pA";
            QTest::newRow(qPrintable(path + ": own to the top")) << path << "INTERNAL PROJECTS" << "pA1" << "";
        }
    }

    void projectMovesAcrossShares()
    {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QFETCH(QString, moved);
        QFETCH(QString, expectedParent);
        // sW: a joined project the user may write to.
        LibraryFixture::project(master(), "sW", "Shared Writable", LibraryFixture::null(),
                                {{"informonprogress", "key-2"}, {"publish_flag", "1"}});
        ProjectListModel *projects = m_window.map()->projectModel();
        projects->reloadProjects();
        const bool ownProject = !moved.startsWith('s');
        // The library's drop targets and the picker ask first.
        QCOMPARE(m_window.map()->projectMoveRefusal(parent, moved).isEmpty(), expectedParent == parent
                     || (parent == QLatin1String("INTERNAL PROJECTS") && expectedParent.isEmpty()));
        if (path == QLatin1String("command"))
            m_window.map()->moveAIProjectToAIProject(parent, moved);
        else
            projects->moveAIProjectUIDToAIProjectUID(parent, moved);
        QTest::qWait(100);
        QCOMPARE(value("select super_uid from aiprojects where uid=?", {moved}).toString(), expectedParent);
        // An own project stays in the project tree.
        if (ownProject) {
            projects->reloadProjects();
            QVERIFY2(LibraryFixture::uids(*projects).contains(moved), qPrintable(moved));
        }
    }

    // A list that shows its sub-projects or sub-contexts in place follows
    // a move of one of them out of it or into it.
    void shownListFollowsALibraryMove_data()
    {
        QTest::addColumn<QString>("kind");  // "P" project, "C" context
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("task");  // a task of the moved entry
        QTest::addColumn<bool>("listed");   // whether the list shows it afterwards
        QTest::addColumn<QString>("own");   // a task of the list itself
        QTest::newRow("project out of the list") << "P" << "pA" << "pB" << "pA1" << "t6" << false << "t1";
        QTest::newRow("project into the list") << "P" << "pB" << "pB" << "pA1" << "t6" << true << "t12";
        QTest::newRow("context out of the list") << "C" << "cH" << "cO" << "cH1" << "t12" << false << "t1";
        QTest::newRow("context into the list") << "C" << "cO" << "cO" << "cH1" << "t12" << true << "t6";
    }

    void shownListFollowsALibraryMove()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        QFETCH(QString, parent);
        QFETCH(QString, moved);
        QFETCH(QString, task);
        QFETCH(bool, listed);
        QFETCH(QString, own);
        m_window.dock()->updateInPlaceSubfoldersByMenuSelection(true, true);
        if (kind == QLatin1String("P"))
            m_window.controller->goToProject(shown);
        else
            m_window.controller->goToContext(shown);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), shown, 60000);
        const auto shows = [this](const QString &uid) { return m_window.node(uid) != nullptr; };
        QTRY_VERIFY_WITH_TIMEOUT(shows(own), 60000);
        QCOMPARE(shows(task), !listed);
        if (kind == QLatin1String("P"))
            QVERIFY(m_window.map()->moveAIProjectToAIProject(parent, moved));
        else
            QVERIFY(m_window.map()->moveAIContextToAIContext(parent, moved));
        QTRY_COMPARE_WITH_TIMEOUT(shows(task), listed, 10000);
    }

    // A repeating task moved to another project takes the occurrences
    // stored as tasks of their own along (they stand below it), by the
    // project command, a drop on a library project and a multi-selection
    // dropped there.
    void repeatingTaskMovesWithItsInstances_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("move command") << "command";
        QTest::newRow("dropped on a library project") << "drop";
        QTest::newRow("dropped with another task") << "multi";
    }

    void repeatingTaskMovesWithItsInstances()
    {
        QFETCH(QString, how);
        LibraryFixture::task(master(), "r1", "pA",
                             {{"repeat", "w01:0100000"}, {"start_dt", "2024-02-27 08:00:00 +0000"}});
        // One past occurrence made a task of its own, as an edit of its row does.
        m_window.dock()->reloadItemsBySelection("INTERNAL REVIEW OVERDUE", true, 0, 0, -1, QString(), 0);
        QTest::qWait(300);
        ActionModel *model = m_window.model();
        QModelIndex occurrence;
        for (int r = 0; r < model->rowCount() && !occurrence.isValid(); ++r) {
            const QModelIndex row = model->index(r, 0);
            if (model->index(r, col(TaskColumn::UID)).data().toString() == "r1"
                && !model->occurrenceAt(row).isEmpty())
                occurrence = row;
        }
        QVERIFY(occurrence.isValid());
        QVERIFY(m_window.map()->makeEditable(occurrence));
        const QString instance =
            value("select uid from aiitems where repeat_super_uid='r1' and (deleted_flag=0 or deleted_flag is null)")
                .toString();
        QVERIFY(!instance.isEmpty());
        QCOMPARE(field("aiprojects_uid", instance), QString("pA"));

        showList("pA");
        if (how == "command")
            m_window.map()->moveAIItemToAIProject("r1", "pB", QString(), false);
        else if (how == "drop")
            m_window.map()->dropItemOnMap(-1, -1, nullptr, "r1", "pB", 1);
        else
            m_window.map()->dropMultiSelectionUIDsOnMap(-1, -1, "2", {"r1", "t1"}, "pB", 1);
        QTRY_COMPARE_WITH_TIMEOUT(field("aiprojects_uid", "r1"), QString("pB"), 60000);
        QCOMPARE(field("aiprojects_uid", instance), QString("pB"));
        QCOMPARE(field("super_uid", instance), QString("r1"));
    }

    void overdueToToday()
    {
        // Overdue: t7 (Inbox); a subtask, a task of the read-only shared
        // project, a completed one, one in the trash, one reviewed today.
        const QString past = QStringLiteral("2024-03-10 08:00:00 +0000");
        LibraryFixture::task(master(), "o1", "pA", {{"review_dt", past}});
        LibraryFixture::task(master(), "o2", "pA", {{"review_dt", past}, {"super_uid", "o1"}});
        LibraryFixture::task(master(), "z1", "sZ", {{"review_dt", past}});
        LibraryFixture::task(master(), "o3", "pB", {{"review_dt", past}, {"completed_dt", past}});
        LibraryFixture::task(master(), "o4", "pB", {{"review_dt", past}, {"deleted_flag", 1}});
        LibraryFixture::task(master(), "o5", "pB", {{"review_dt", "2024-03-13 06:00:00 +0000"}});
        LibraryFixture::task(master(), "o6", "pB",
                             {{"review_dt", past}, {"repeat", "w01:0100000"}, {"start_dt", "2024-02-27 08:00:00 +0000"}});
        LibraryFixture::task(master(), "o7", "pB", {{"repeat", "w01:0100000"}, {"start_dt", "2024-02-27 08:00:00 +0000"}});
        const QStringList moved = {"t7", "o1", "o2", "o6"};
        const auto overdueRows = [this]() {
            m_window.dock()->reloadItemsBySelection("INTERNAL REVIEW OVERDUE", true, 0, 0, -1, QString(), 0);
            QTest::qWait(300);
            QStringList rows;
            for (const QString &r : m_window.rowTexts())
                rows << r.section('|', 1, 1);
            return rows;
        };
        QVERIFY(overdueRows().contains("t7"));
        const QStringList before = dump(moved);
        m_window.controller->moveAllOverdueToToday();
        QTRY_COMPARE(m_asked.size(), 1);
        QTest::qWait(100);
        const QString now = XAHelper::qDateTimeToSQLDate(XAClock::nowUtc());
        for (const QString &uid : moved)
            QCOMPARE(field("review_dt", uid), now);
        QCOMPARE(dump(moved), before);
        // The Overdue list keeps the read-only task and the past occurrences
        // of the repeating tasks (which the command does not reschedule).
        QStringList left = overdueRows();
        left.removeAll("o6");
        left.removeAll("o7");
        QCOMPARE(left, QStringList{"z1"});
    }
};

QUENMARK_TEST_MAIN(TestConvertMoves)
#include "tst_convertmoves.moc"

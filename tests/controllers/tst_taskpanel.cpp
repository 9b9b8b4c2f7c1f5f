// The task panel beside the list, driven in the running main window on the
// library fixture: the selected task's contexts in two levels with their
// links (clicks, link types, creating by Enter), its subtasks, its progress
// history, the task options and the template picker of the File menu.
// Under a display (the xvfb entry) it writes taskpanel*.png.
#include "TestDatabase.h"
#include "MainWindowHarness.h"

#include "controllers/mainwindow/MainMenuModel.h"
#include "models/ContextModel.h"
#include "models/ProgressModel.h"
#include "models/SubtasksModel.h"
#include "models/PickerActionObject.h"
#include "models/TemplateModel.h"
#include "store/XADBHelper.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QSettings>
#include <QSqlQuery>

namespace {

QVariant scalar(const QString &sql, const QVariantList &values = {})
{
    return TestDatabase::scalar(sql, values);
}

void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    QVERIFY(query.prepare(sql));
    for (const QVariant &v : values)
        query.addBindValue(v);
    QVERIFY2(query.exec(), qPrintable(sql));
}

void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item)
        return;
    if (item->objectName() == name && item->isVisible())
        out << item;
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}

// The visible items of one name below item, top to bottom.
QList<QQuickItem *> itemsNamed(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> out;
    collect(item, name, out);
    std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return out;
}

} // namespace

class TestTaskPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(0);
            return m_answer;
        });
    }

    void init()
    {
        m_dialogs.clear();
        m_answer = 1;
        QVERIFY(m_window.open());
        // Subtasks of t1 in two levels (one completed) and three reports.
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "s1", "pA", {{"super_uid", "t1"}, {"name", "Buy soil"}, {"flagged", 3}});
        LibraryFixture::task(db, "s2", "pA", {{"super_uid", "t1"}, {"name", "Answer the mail"}});
        LibraryFixture::task(db, "s3", "pA", {{"super_uid", "s1"}, {"name", "Compare prices"}, {"flagged", 1}});
        LibraryFixture::task(db, "s4", "pA", {{"super_uid", "t1"}, {"name", "Done already"},
                                              {"completed_dt", "2024-03-12 10:00:00 +0000"}});
        const char *const reports[3][4] = {{"r1", "2024-03-01 09:00:00 +0000", "10", "Plan agreed"},
                                           {"r2", "2024-03-08 09:00:00 +0000", "40", "Half the beds dug"},
                                           {"r3", "2024-03-12 09:00:00 +0000", "80", "Seeds are in"}};
        for (const auto &r : reports)
            exec("insert into aiitemprogress (uid, itemuid, processedby, results, nextsteps, progresspercent, entrydts) "
                 "values (?, 't1', 'Ann', ?, '', ?, ?)",
                 {r[0], r[3], r[2], r[1]});
        m_window.controller->goToProject("pA");
        QVERIFY(QTest::qWaitFor([this]() { return m_window.node("t1") != nullptr; }, 60000));
        m_window.map()->selectItemByUID("t1", false);
        QVERIFY(QTest::qWaitFor([this]() { return panel() && m_window.taskPanel()->property("uid").toString() == "t1"; }, 60000));
        // The list makes its rows over a few layout passes (its height
        // follows its count): wait for all six of the fixture's contexts.
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().size() == 6; }, 60000));
    }

    void cleanup()
    {
        m_window.close();
    }

    // The panel's sections are made when a task is first shown (or once the
    // first list is drawn): sections made after the task was loaded show it.
    void sectionsMadeWhenATaskIsFirstShown()
    {
        QQuickItem *loader = named("inspectorSectionsLoader");
        QVERIFY(loader);
        // As before the first list is drawn: no task, no sections.
        panel()->setProperty("laterPartsLoaded", false);
        m_window.map()->deselectAll();
        QVERIFY(QTest::qWaitFor([loader]() { return !loader->property("item").value<QObject *>(); }, 60000));
        QVERIFY(!named("inspectorTitle"));

        m_window.map()->selectItemByUID("t1", false);
        QVERIFY(QTest::qWaitFor([this]() { return named("inspectorTitle") != nullptr; }, 60000));
        QVERIFY(QTest::qWaitFor([this]() { return named("inspectorTitle")->property("text").toString() == "Task t1"; },
                                60000));
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().size() == 6; }, 60000));
        QCOMPARE(subtaskRows(), QStringList({"Answer the mail:0:-:0", "Buy soil:0:-:3", "Compare prices:1:-:1"}));
    }

    // Selecting a task fills the open panel: contexts in hierarchy order with
    // the plain link checked, subtasks without the completed one, the
    // reports newest first.
    void panelShowsTheSelectedTask()
    {
        QVERIFY(m_window.map()->isTaskInspectorVisible());
        QVERIFY(panel()->isVisible());
        QCOMPARE(m_window.taskPanel()->property("title").toString(), QStringLiteral("Task t1"));
        QCOMPARE(contextRows(), QStringList({"@Bob:0:-", "@Home:0:x", "@Garden:1:-", "@Kitchen:1:-", "@Office:0:-",
                                             "@Desk:1:-"}));
        QCOMPARE(subtaskRows(), QStringList({"Answer the mail:0:-:0", "Buy soil:0:-:3", "Compare prices:1:-:1"}));
        const QList<QQuickItem *> checks = rows("contextRowCheckBox");
        QVERIFY(checks.value(1)->property("source").toString().endsWith("CheckBox2DarkChecked16px.png"));
        QVERIFY(checks.value(0)->property("source").toString().endsWith("CheckBox2DarkUnchecked16px.png"));

        const QList<QQuickItem *> reports = rows("progressHistoryEntry");
        QCOMPARE(reports.size(), 3);
        QStringList texts;
        for (QQuickItem *r : reports)
            texts << r->property("results").toString() + ":" + r->property("progresspercent").toString() + ":"
                    + r->property("stepUID").toString();
        QCOMPARE(texts, QStringList({"Seeds are in:80:r3", "Half the beds dug:40:r2", "Plan agreed:10:r1"}));
        QVERIFY(!reports.first()->property("entrydts").toString().isEmpty());

        // The completed switch lists the completed subtask too, ticked.
        click(named("extInspectorSubtasksInPlacePickerSelectorCompletedSwitch"));
        QVERIFY(QTest::qWaitFor([this]() { return subtaskRows().size() == 4; }, 60000));
        QCOMPARE(subtaskRows().at(3), QStringLiteral("Done already:0:x:0"));
        screenshot("taskpanel.png");
        // The dark panel look keeps the rows.
        QSettings().setValue("itemInspectorUIStyle", 5);
        m_window.map()->loadInspectorUIStyle();
        QVERIFY(m_window.taskPanel()->property("darkStyle").toBool());
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().size() == 6; }, 60000));
        screenshot("taskpanel-dark.png");
        QSettings().setValue("itemInspectorUIStyle", 0);
        m_window.map()->loadInspectorUIStyle();

        // Another task: the panel follows; a task without contexts' links
        // or subtasks shows the empty texts.
        m_window.map()->selectItemByUID("t2", false);
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("uid").toString() == "t2"; }, 60000));
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().value(1) == "@Home:0:-"; }, 60000));
        QVERIFY(named("extInspectorSubtasksInPlacePickerSelectorEmpty")->isVisible());
        QVERIFY(named("inspectorNoProgress")->isVisible());
    }

    // A section heading (the row of a sub-project shown in place) is no
    // task: a click on it leaves no current task, the panel shows none, the
    // mail commands send nothing and are off, and its menu offers only the
    // adding of tasks.
    void sectionHeadingIsNoTask()
    {
        QList<QPair<QString, QString>> mails;
        setMailHook([&mails](const QString &subject, const QString &body) { mails.append({subject, body}); });
        auto unhook = qScopeGuard([]() { setMailHook({}); });
        m_window.dock()->updateInPlaceSubfoldersByMenuSelection(true, true);
        QQuickItem *heading = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&]() {
                heading = nullptr;
                QQuickItem *container = m_window.item("mapContainer");
                for (QQuickItem *n : container ? container->childItems() : QList<QQuickItem *>())
                    if (n->isEnabled() && n->isVisible() && n->property("itemUID").toString() == "INTERNAL SECTION HEADER"
                        && n->property("itemProjectUID").toString() == "pA1")
                        heading = n;
                return heading != nullptr;
            },
            60000));
        click(heading);
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("uid").toString().isEmpty(); }, 60000));
        QCOMPARE(m_window.map()->currentUID(), QString());
        QVERIFY(!panel()->property("hasTask").toBool());
        QVERIFY(!named("inspectorTitle") || !named("inspectorTitle")->isVisible());

        m_window.controller->updateMenuEdit();
        QVERIFY(!m_window.controller->menuAction(MainWindowQMLIntegrated::CmdSendItemByEmail)->isEnabled());
        m_window.controller->sendCurrentItemByEmail();
        m_window.dock()->sendCurrentTaskByEmail();
        QTest::qWait(200);
        QCOMPARE(mails.size(), 0);

        const QModelIndex row = m_window.model()->indexForUID("INTERNAL SECTION HEADER", "pA1");
        QVERIFY(row.isValid());
        QMenu *menu = m_window.map()->createContextMenuForIndex(row);
        QVERIFY(menu);
        QStringList entries;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
        delete menu;
        QCOMPARE(entries, (QStringList{"Add Action", "Add Information", "Add Decision"}));

        // A task again: everything as before.
        m_window.map()->selectItemByUID("t1", false);
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("uid").toString() == "t1"; }, 60000));
        m_window.controller->updateMenuEdit();
        QVERIFY(m_window.controller->menuAction(MainWindowQMLIntegrated::CmdSendItemByEmail)->isEnabled());
        m_window.controller->sendCurrentItemByEmail();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().first, QStringLiteral("Task t1"));
    }

    // Window > Task Inspector hides and shows the panel; the state is kept
    // for the next start.
    void menuEntryTogglesThePanel()
    {
        QAction *action = m_window.controller->menuAction(MainWindowQMLIntegrated::CmdTaskInspector);
        QVERIFY(action);
        action->trigger();
        QVERIFY(QTest::qWaitFor([this]() { return !m_window.map()->isTaskInspectorVisible(); }, 60000));
        QVERIFY(!named("mapSideBarRight")->isVisible());
        QCOMPARE(QSettings().value("SideBarInspectorVisible").toInt(), 0);
        action->trigger();
        QVERIFY(QTest::qWaitFor([this]() { return m_window.map()->isTaskInspectorVisible(); }, 60000));
        QCOMPARE(QSettings().value("SideBarInspectorVisible").toInt(), 1);
        QVERIFY(QTest::qWaitFor([this]() { return panel()->isVisible() && contextRows().size() == 6; }, 60000));
        QCOMPARE(m_window.taskPanel()->property("uid").toString(), QStringLiteral("t1"));

        // With "Show on Task select" a selection opens the closed panel.
        action->trigger();
        QVERIFY(QTest::qWaitFor([this]() { return !m_window.map()->isTaskInspectorVisible(); }, 60000));
        m_window.map()->selectItemByUID("t2", false);
        QTest::qWait(200);
        QVERIFY(!m_window.map()->isTaskInspectorVisible());
        preferencesHandler()->setIntForSettings("itemUIAutoshowInspector", 1);
        m_window.map()->selectItemByUID("t1", false);
        QVERIFY(QTest::qWaitFor([this]() { return m_window.map()->isTaskInspectorVisible(); }, 60000));
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("uid").toString() == "t1"; }, 60000));
        preferencesHandler()->setIntForSettings("itemUIAutoshowInspector", 0);
    }

    // A click links a context and a second click ends the link, each with
    // its change-log row; the type switch shows and writes R links.
    void clicksToggleLinksOfTheChosenType()
    {
        const int logBefore = TestDatabase::rowCount("aisynclog");
        click(rows("contextRow").at(4)); // @Office
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().at(4) == "@Office:0:x"; }, 60000));
        QCOMPARE(scalar("select count(*) from aiitemcontext where itemuid='t1' and contextuid='cO' and type='' "
                        "and (deleted_flag=0 or deleted_flag is null)").toInt(), 1);
        QCOMPARE(TestDatabase::rowCount("aisynclog"), logBefore + 1);
        click(rows("contextRow").at(4));
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().at(4) == "@Office:0:-"; }, 60000));
        QCOMPARE(scalar("select count(*) from aiitemcontext where itemuid='t1' and contextuid='cO' "
                        "and (deleted_flag=0 or deleted_flag is null)").toInt(), 0);
        QCOMPARE(TestDatabase::rowCount("aisynclog"), logBefore + 2);

        click(named("contextTypeButtonR"));
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().value(1) == "@Home:0:x"; }, 60000));
        QCOMPARE(contextRows().at(0), QStringLiteral("@Bob:0:-"));
        click(rows("contextRow").at(0)); // @Bob as responsible
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().at(0) == "@Bob:0:x"; }, 60000));
        QCOMPARE(scalar("select type from aiitemcontext where itemuid='t1' and contextuid='cB'").toString(),
                 QStringLiteral("R"));
        click(named("contextTypeButtonPlain"));
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().at(0) == "@Bob:0:-"; }, 60000));
    }

    // Typing filters across levels; a new name and Enter creates the
    // context and links it; a quote is only text.
    void filterAndCreateByEnter()
    {
        QQuickItem *filter = named("extInspectorContextInPlacePickerSelectorFilter");
        QVERIFY(filter);
        filter->forceActiveFocus();
        typeText("en");
        QVERIFY(QTest::qWaitFor([this]() { return contextRows() == QStringList({"@Garden:0:-", "@Kitchen:0:-"}); },
                                60000));
        filter->setProperty("text", QString());
        typeText("Ann's desk");
        QVERIFY(QTest::qWaitFor([this]() { return named("extInspectorContextInPlacePickerSelectorEmpty")->isVisible(); },
                                60000));
        QTest::keyClick(m_window.root, Qt::Key_Return);
        const QString uid = scalar("select uid from aicontexts where subject=?", {"Ann's desk"}).toString();
        QVERIFY(!uid.isEmpty());
        QVERIFY(scalar("select super_uid from aicontexts where uid=?", {uid}).isNull());
        QCOMPARE(scalar("select count(*) from aiitemcontext where itemuid='t1' and contextuid=?", {uid}).toInt(), 1);
        QVERIFY(QTest::qWaitFor([this]() { return contextRows().contains("Ann's desk:0:x"); }, 60000));
        QCOMPARE(filter->property("text").toString(), QString());
    }

    // Models made per keystroke do not pile up: the replaced ones go.
    void keystrokesReleaseTheirModels()
    {
        QQuickItem *filter = named("extInspectorContextInPlacePickerSelectorFilter");
        filter->forceActiveFocus();
        typeText("abcdefghijklmnopqrst");
        QQuickItem *subFilter = named("extInspectorSubtasksInPlacePickerSelectorFilter");
        subFilter->forceActiveFocus();
        typeText("abcdefghijklmnopqrst");
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(20);
        }
        QCOMPARE(panel()->findChildren<ContextModel *>().size(), 1);
        QCOMPARE(panel()->findChildren<SubtasksModel *>().size(), 1);
        // The progress history is the panel controller's.
        QCOMPARE(m_window.taskPanel()->findChildren<ProgressModel *>().size(), 1);
        // Option lists: one list's entries live at a time.
        QCOMPARE(m_window.map()->taskAutomateActionList().size(), 6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int entries = m_window.map()->findChildren<PickerActionObject *>().size();
        for (int i = 0; i < 20; ++i)
            m_window.map()->taskAutomateActionList();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_window.map()->findChildren<PickerActionObject *>().size(), entries);
    }

    // The "..." button lists the task options; duplicate and delete act on
    // the panel's task.
    void taskOptions()
    {
        click(named("inspectorTaskOptionsButton"));
        QObject *picker = panel()->findChild<QObject *>("inspectorTaskOptionsPicker");
        QVERIFY(picker);
        QVERIFY(QTest::qWaitFor([picker]() { return picker->property("opened").toBool(); }, 60000));
        QStringList actions;
        for (const QVariant &v : picker->property("actionList").toList())
            actions << v.value<QObject *>()->property("action").toString();
        QCOMPARE(actions, QStringList({"ADD_SUBTASK", "TASK_DUPLICATE", "-", "TASK_CONVERT_TO_PROJECT", "-",
                                       "TASK_DELETE"}));
        screenshot("taskpanel-options.png");

        const int tasks = TestDatabase::rowCount("aiitems");
        QQuickItem *duplicate = nullptr;
        QVERIFY(QTest::qWaitFor([&]() {
            duplicate = XAQMLHelper::findVisualItem(m_window.root->contentItem(), "pickerEntry_TASK_DUPLICATE");
            return duplicate && duplicate->isVisible();
        }, 60000));
        click(duplicate);
        QVERIFY(QTest::qWaitFor([&]() { return TestDatabase::rowCount("aiitems") == tasks + 1; }, 60000));
        QVERIFY(!picker->property("opened").toBool());
        QCOMPARE(scalar("select name from aiitems order by id desc limit 1").toString(), QStringLiteral("Task t1"));

        m_window.map()->selectItemByUID("t1", false);
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("uid").toString() == "t1"; }, 60000));
        QMetaObject::invokeMethod(panel(), "showTaskOptions");
        QVERIFY(QTest::qWaitFor([picker]() { return picker->property("opened").toBool(); }, 60000));
        QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, 5));
        QVERIFY(QTest::qWaitFor([]() { return scalar("select deleted_flag from aiitems where uid='t1'").toInt() == 1; },
                                60000));
    }

    // "Add Subtask" in a project list adds a subtask of the panel's task,
    // whatever the add-level setting, selected with its title edited in
    // the panel; in a context list (which cannot show it in place) the
    // panel's subtask field takes the name. "Go to Project" shows the
    // task's project.
    void addSubtaskAndGoToProject()
    {
        QSettings().setValue("displayTaskListAddTaskBehaviour", 2); // other adds: top level
        m_window.controller->goToProject("GLOBAL INBOX");
        QVERIFY(QTest::qWaitFor([this]() { return m_window.node("t7") != nullptr; }, 60000));
        m_window.map()->selectItemByUID("t7", false);
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("uid").toString() == "t7"; }, 60000));
        const QString children = "select count(*) from aiitems where super_uid='t7'";
        const int before = scalar(children).toInt();
        QMetaObject::invokeMethod(panel(), "showTaskOptions");
        QObject *picker = panel()->findChild<QObject *>("inspectorTaskOptionsPicker");
        QVERIFY(QTest::qWaitFor([picker]() { return picker->property("opened").toBool(); }, 60000));
        QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, 0)); // "Add Subtask"
        QVERIFY(QTest::qWaitFor([&]() { return scalar(children).toInt() == before + 1; }, 60000));
        const QString added = scalar("select uid from aiitems order by id desc limit 1").toString();
        QCOMPARE(scalar("select super_uid || '|' || aiprojects_uid from aiitems where uid=?", {added}).toString(),
                 QStringLiteral("t7|GLOBAL INBOX"));
        QVERIFY(QTest::qWaitFor([&]() { return m_window.taskPanel()->property("uid").toString() == added; }, 60000));
        QVERIFY(QTest::qWaitFor([this]() { return named("inspectorTitle")->hasActiveFocus(); }, 60000));
        m_window.map()->endEdit(false);

        // A context list: nothing is added until the name is typed.
        m_window.controller->goToContext("cH");
        QVERIFY(QTest::qWaitFor([this]() { return m_window.map()->currentProjectUID() == "cH"; }, 60000));
        QVERIFY(QTest::qWaitFor([this]() { return m_window.node("t1") != nullptr; }, 60000));
        m_window.map()->selectItemByUID("t1", false);
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("uid").toString() == "t1"; }, 60000));
        const int tasks = TestDatabase::rowCount("aiitems");
        m_window.map()->taskAutomateActionListSelectionChanged("ADD_SUBTASK", "t1");
        QQuickItem *field = named("extInspectorSubtasksInPlacePickerSelectorFilter");
        QVERIFY(field);
        QVERIFY(QTest::qWaitFor([field]() { return field->hasActiveFocus(); }, 60000));
        QCOMPARE(TestDatabase::rowCount("aiitems"), tasks);
        typeText("Water the plants");
        QTest::keyClick(m_window.root, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([]() {
            return scalar("select super_uid || '|' || aiprojects_uid from aiitems where name='Water the plants'")
                       .toString()
                   == "t1|pA";
        }, 60000));
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("cH"));

        // "Go to Project" (offered here) shows the task's project.
        m_window.map()->taskAutomateActionListSelectionChanged("GO_TO_PROJECT", "t1");
        QVERIFY(QTest::qWaitFor([this]() { return m_window.dock()->currentSelectionUID() == "pA"; }, 60000));
    }

    // The panel knows the name of its task's kanban list; moving a task
    // into a list needs write access to the task.
    void kanbanListOfTheTask()
    {
        QCOMPARE(m_window.taskPanel()->property("kanbanName").toString(), QStringLiteral("Backlog"));
        m_window.map()->moveAIItemToKanbanSwimLane("t1", "lA", QString());
        QCOMPARE(scalar("select kanban_uid from aiitems where uid='t1'").toString(), QStringLiteral("lA"));
        QVERIFY(QTest::qWaitFor([this]() { return m_window.taskPanel()->property("kanbanName").toString() == "To do"; }, 60000));

        LibraryFixture::task(QSqlDatabase::database("MASTER"), "z1", "sZ", {{"name", "Shared task"}});
        QVERIFY(!m_window.map()->canModifyTask("z1"));
        m_window.map()->moveAIItemToKanbanSwimLane("z1", "lA", QString());
        QVERIFY(scalar("select kanban_uid from aiitems where uid='z1'").isNull());
    }

    // The panel's kanban list row names the task's lane; its picker lists
    // the project's lanes and moves the task into the chosen one.
    void kanbanListInThePanel()
    {
        QQuickItem *name = named("inspectorKanbanName");
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), QStringLiteral("Backlog"));
        click(named("inspectorKanbanButton"));
        QQuickItem *picker = named("extInspectorKanbanInPlacePickerSelector");
        QVERIFY(picker);
        QVERIFY(QTest::qWaitFor([&]() { return picker->isVisible() && rows("kanbanLaneRow").size() == 4; }, 60000));
        QStringList lanes;
        QQuickItem *toDo = nullptr;
        for (QQuickItem *row : rows("kanbanLaneRow")) {
            lanes << row->property("rowName").toString() + (row->property("current").toBool() ? "*" : "");
            if (row->property("rowUID").toString() == "lA")
                toDo = row;
        }
        QCOMPARE(lanes, QStringList({"Backlog*", "Doing", "To do", "Done"}));
        screenshot("taskpanel-kanban-list.png");
        click(toDo);
        QVERIFY(QTest::qWaitFor([]() { return scalar("select kanban_uid from aiitems where uid='t1'") == "lA"; },
                                60000));
        QVERIFY(QTest::qWaitFor([&]() { return !picker->isVisible(); }, 60000));
        QVERIFY(QTest::qWaitFor([&]() { return name->property("text").toString() == "To do"; }, 60000));
    }

    // The option lists of the panel and the boards: entries and conditions.
    void optionLists()
    {
        auto actions = [](const QList<QObject *> &list) {
            QStringList out;
            for (QObject *o : list)
                out << o->property("label").toString() + "|" + o->property("action").toString() + "|"
                        + o->property("option").toString();
            return out;
        };
        QCOMPARE(actions(m_window.map()->kanbanShowOptionsForSwimLanePickerList("lA")),
                 QStringList({"Rename List|RENAME_LIST|", "|-|", "Background Color|COLOR_PICKER|4", "|-|",
                              "Complete all Tasks in List|COMPLETE_ALL|", "|-|", "Delete List|REMOVE_LIST|"}));
        QCOMPARE(actions(m_window.map()->kanbanShowOptionsForSwimLanePickerList("INTERNAL SWIMLANE BACKLOG")),
                 QStringList({"Background Color|COLOR_PICKER|"}));
        QCOMPARE(actions(m_window.map()->dashboardShowOptionsForPanelPickerList("x")),
                 QStringList({"Go To|GOTO_LIST|", "|-|", "Hide Panel|REMOVE_PANEL|"}));
        // A context list gathers tasks of several projects: "Go to Project".
        m_window.controller->goToContext("cH");
        QVERIFY(QTest::qWaitFor([this]() { return m_window.map()->currentProjectUID() == "cH"; }, 60000));
        QVERIFY(actions(m_window.map()->taskAutomateActionList()).contains("Go to Project|GO_TO_PROJECT|"));
    }

    // File > Add Project from Template... shows the four included templates
    // with their pictures and the user's own templates by name; choosing
    // one imports it as a project.
    void templatePicker()
    {
        const QString own = XADBHelper::getUDFTemplatePath();
        QVERIFY(QDir().mkpath(own));
        for (const char *name : {"Garden season.qtb", "book club.qtb", "notes.txt"}) {
            QFile file(own + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QAction *action = m_window.controller->menuAction(MainWindowQMLIntegrated::CmdAddProjectFromTemplate);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence("Ctrl+Shift+T"));
        action->trigger();
        QQuickItem *picker = nullptr;
        QVERIFY(QTest::qWaitFor([&]() {
            picker = m_window.item("applicationTemplatePicker_");
            return picker && picker->isVisible();
        }, 60000));
        QVERIFY(QTest::qWaitFor([picker]() { return itemsNamed(picker, "templateBrowserEntry").size() == 4; }, 60000));
        const QList<QQuickItem *> images = itemsNamed(picker, "templateBrowserImage");
        QCOMPARE(images.size(), 4);
        for (QQuickItem *image : images) {
            QVERIFY(image->property("source").toString().endsWith("ProjectTemplate48px.png"));
            QCOMPARE(image->property("status").toInt(), 1); // Image.Ready
        }
        QStringList ownTitles;
        for (const QVariant &entry : picker->property("userTemplates").toList())
            ownTitles << entry.toMap().value("title").toString();
        QCOMPARE(ownTitles, (QStringList{"book club", "Garden season"}));
        QTRY_VERIFY(!itemsNamed(picker, "templateBrowserUserTitle").isEmpty());
        QCOMPARE(itemsNamed(picker, "templateBrowserUserTitle").first()->property("text").toString(),
                 QStringLiteral("book club"));
        screenshot("taskpanel-templates.png");
        QVERIFY(QDir(own).removeRecursively());

        const int projects = TestDatabase::rowCount("aiprojects");
        QSignalSpy ended(m_window.map(), &AIActionMapWidget::templateImportEnded);
        click(itemsNamed(picker, "templateBrowserEntry").first());
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().at(0).toBool(), true);
        QVERIFY(TestDatabase::rowCount("aiprojects") > projects);
        QCOMPARE(scalar("select name from aiprojects where uid=?", {ended.first().at(1)}).toString(),
                 QStringLiteral("Out of Office"));
        QVERIFY(QTest::qWaitFor([picker]() { return !picker->isVisible(); }, 60000));
        QVERIFY(m_dialogs.isEmpty());

        // A template that cannot be read is refused with a message.
        m_window.map()->importProjectFromIncludedTemplateRequested("Missing.qtb");
        QVERIFY(QTest::qWaitFor([this]() { return !m_dialogs.isEmpty(); }, 60000));
        QCOMPARE(m_dialogs.first(), QStringLiteral("Add Project from included Template failed"));
    }

private:
    QQuickItem *panel() const { return m_window.item("mapExtInspector"); }
    QQuickItem *named(const char *name) const { return m_window.item(name); }
    QList<QQuickItem *> rows(const char *name) const { return itemsNamed(panel(), QLatin1String(name)); }

    // subject:level:x when checked, - when not.
    QStringList contextRows() const
    {
        QStringList out;
        for (QQuickItem *row : rows("contextRow"))
            out << row->property("rowSubject").toString() + ":" + QString::number(row->property("rowLevel").toInt())
                    + ":" + (row->property("rowSelected").toBool() ? "x" : "-");
        return out;
    }

    // subject:level:x when completed:flag.
    QStringList subtaskRows() const
    {
        QStringList out;
        for (QQuickItem *row : rows("subtaskRow"))
            out << row->property("rowSubject").toString() + ":" + QString::number(row->property("rowLevel").toInt())
                    + ":" + (row->property("rowCompleted").toBool() ? "x" : "-") + ":"
                    + QString::number(row->property("rowFlag").toInt());
        return out;
    }

    void typeText(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(m_window.root, *c);
    }

    // Scrolls the inspector so that item is in view (the panel is taller
    // than the test window).
    static void scrollIntoView(QQuickItem *item)
    {
        for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
            if (up->objectName() != QLatin1String("inspectorScroller"))
                continue;
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            if (!content)
                return;
            const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
            const qreal maxY = qMax<qreal>(0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", qBound<qreal>(0, y - up->height() / 3, maxY));
            QCoreApplication::processEvents();
            return;
        }
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        scrollIntoView(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void screenshot(const QString &name)
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        QTest::qWait(100);
        const QImage image = m_window.root->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(name));
    }

    MainWindowHarness::Window m_window;
    QStringList m_dialogs;
    int m_answer = 1;
};

QUENMARK_TEST_MAIN(TestTaskPanel)
#include "tst_taskpanel.moc"

// The main window on the library fixture: start-up, navigation between
// lists, adding, completing and deleting with their undo records, undo and
// redo on the database, the library recount order and requests from outside.
#include "MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "core/UndoRedoObject.h"
#include "models/ProjectListModel.h"
#include "store/XADBWriteGuard.h"
#include "platform/XAOSXSupport.h"
#include "ui/AIAboutDialog.h"
#include "ui/AIDesktopInfoViewer.h"
#include "ui/AIQuickAddInspector.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QNetworkInterface>
#include <QQmlComponent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QSqlQuery>
#include <QSystemTrayIcon>
#include <QTemporaryFile>

namespace {
// Reads one column of one task straight from the MASTER connection, so a test sees what is stored
// and not what a model shows. An invalid QVariant means that the query failed or no row has this
// uid; a valid but null one means the row exists with SQL NULL in the column. isNull() is true in
// both cases, so a test for a missing row has to ask isValid().
QVariant field(const QString &uid, const QString &column)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    // A column name cannot be bound as a parameter, so it is put into the text with arg(); the uid
    // is bound.
    query.prepare(QStringLiteral("select %1 from aiitems where uid=?").arg(column));
    query.addBindValue(uid);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

int taskCount()
{
    return TestDatabase::rowCount("aiitems");
}

QString newestTaskUID()
{
    // "Newest" means the highest id, so this has to be asked right after an add, before another
    // row is inserted. The result is an empty string when the table is empty.
    QSqlQuery query("select uid from aiitems order by id desc limit 1", QSqlDatabase::database("MASTER"));
    return query.next() ? query.value(0).toString() : QString();
}
} // namespace

// Drives one real main window through its controller, its map and dock objects and simulated
// input, then compares the lists with the aiitems table. Qt Test calls init() and cleanup() around
// each test function and each data row, so m_window is opened and closed for each of them. As the
// class has Q_OBJECT inside a .cpp file, the .moc include at the end is needed to build it.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        // Answers message dialogs in place of a user. The lambda captures this, so m_answer is
        // read when a dialog asks and not when the responder is installed. texts.value(0) yields
        // an empty string for an empty list.
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(0);
            return m_answer;
        });
    }

    void init()
    {
        m_dialogs.clear();
        // Back to the default answer, so that a test that changes it does not affect the next one.
        m_answer = 1;
        QVERIFY(m_window.open());
    }

    void cleanup()
    {
        // The warnings are copied and the window closed before the check, because a failing
        // QVERIFY2 returns at once and would leave the window open for the next test. Any warning
        // still in the list fails the test, so a test that expects one has to clear it itself.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void startupShowsTheLibraryAndTheInbox()
    {
        QCOMPARE(m_window.root->title(), readableFullAppName());
        QCOMPARE(m_window.root->property("applicationHandler").value<QObject *>(), m_window.controller);
        QQmlContext *ctx = m_window.engine->rootContext();
        QCOMPARE(ctx->contextProperty("QtApplicationHandler").value<QObject *>(), m_window.controller);
        QCOMPARE(ctx->contextProperty("QtHandler").value<QObject *>(), m_window.map());
        QList<int> types;
        for (const char *name : {"focusSelectionModel", "projectSelectionModel", "contextSelectionModel"}) {
            // The cast gives null when the context property is missing or holds another type;
            // QVERIFY2 then prints the property's name.
            auto *library = qobject_cast<ProjectListModel *>(ctx->contextProperty(name).value<QObject *>());
            QVERIFY2(library, name);
            types << library->modelType();
        }
        // The position in the list of names matters: focus, project and context models report the
        // types 0, 1 and 2, the same numbers the library tabs have in the tests below.
        QCOMPARE(types, (QList<int>{0, 1, 2}));
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
        QQuickItem *library = m_window.item("menu_content_");
        QVERIFY(library);
        QCOMPARE(library->property("selectedUID").toString(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(library->property("selectedTab").toInt(), 0);
        // The stored order (manual by default) applies from the start.
        QCOMPARE(m_window.controller->itemSorting(), 5);
        // Polled, as the rows may arrive after the window has opened. In a row text the second
        // field is the task's uid, which cancelledAddLeavesNothing() cuts out again.
        QTRY_COMPARE(m_window.rowTexts(), (QStringList{"Task t7|t7|0|open", "Task t8|t8|0|open"}));
        QVERIFY(m_window.item("applicationWindowLoader_")->isVisible());
    }

    // After MASTER was reopened (a disk error at a commit), the lists show
    // what the file holds, also rows written behind the models' backs.
    void reopenedDatabaseReloadsTheLists()
    {
        QTRY_COMPARE(m_window.rowTexts().size(), 2);
        // Written with plain SQL, past the models, so nothing tells the open list about the new
        // row.
        LibraryFixture::task(QSqlDatabase::database("MASTER"), "t-behind", "GLOBAL INBOX");
        // Shows that the list does not pick up the row by itself; without this check the test
        // would also pass if the signal did nothing.
        QCOMPARE(m_window.rowTexts().size(), 2);
        // Emitted by hand: the connection is not really reopened here, only the reaction of the
        // lists is tested.
        emit XADBWriteGuard::instance()->masterReopened();
        QTRY_VERIFY(m_window.rowTexts().contains("Task t-behind|t-behind|0|open"));
    }

    // Each row names the uid asked for, the uid of the list that must then be shown and the
    // library tab expected afterwards. Several requested names lead to the same list, for example
    // both "GLOBAL REVIEW BY DATE" and "INTERNAL REVIEW TODAY" to "INTERNAL REVIEW NEXT STEPS",
    // and then differ just in what happens to the tab.
    void goToProject_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("tab");   // -1: the tab is left as it was (2)
        QTest::newRow("legacy by date") << "GLOBAL REVIEW BY DATE" << "INTERNAL REVIEW NEXT STEPS" << -1;
        QTest::newRow("legacy by duration") << "GLOBAL REVIEW BY DURATION" << "INTERNAL REVIEW DURATION" << 0;
        QTest::newRow("legacy dashboard") << "GLOBAL PROJECT DASHBOARD" << "INTERNAL PROJECT DASHBOARD" << 0;
        QTest::newRow("legacy someday") << "GLOBAL REVIEW SOMEDAY" << "INTERNAL REVIEW NEXT STEPS" << -1;
        QTest::newRow("legacy flagged") << "GLOBAL REVIEW FLAGGED" << "INTERNAL REVIEW IMPORTANT" << 0;
        QTest::newRow("legacy all") << "GLOBAL REVIEW ALL" << "INTERNAL REVIEW EVERYTHING" << 0;
        QTest::newRow("legacy repeating") << "GLOBAL REVIEW REPEATING" << "INTERNAL REVIEW REPEATING" << 0;
        QTest::newRow("inbox") << "GLOBAL INBOX" << "GLOBAL INBOX" << 0;
        // The day lists are shown as next steps with a date bar preset.
        QTest::newRow("overdue") << "INTERNAL REVIEW OVERDUE" << "INTERNAL REVIEW NEXT STEPS" << 0;
        QTest::newRow("flagged") << "INTERNAL REVIEW FLAGGED" << "INTERNAL REVIEW IMPORTANT" << 0;
        QTest::newRow("urgent") << "INTERNAL REVIEW URGENT" << "INTERNAL REVIEW URGENT" << 0;
        QTest::newRow("urgent and important") << "INTERNAL REVIEW URGENT AND IMPORTANT"
                                              << "INTERNAL REVIEW URGENT AND IMPORTANT" << 0;
        QTest::newRow("priority") << "INTERNAL REVIEW PRIORITY" << "INTERNAL REVIEW PRIORITY" << 0;
        QTest::newRow("repeating") << "INTERNAL REVIEW REPEATING" << "INTERNAL REVIEW REPEATING" << 0;
        QTest::newRow("duration") << "INTERNAL REVIEW DURATION" << "INTERNAL REVIEW DURATION" << 0;
        QTest::newRow("dashboard") << "INTERNAL PROJECT DASHBOARD" << "INTERNAL PROJECT DASHBOARD" << 0;
        QTest::newRow("My Day today") << "INTERNAL REVIEW TODAY" << "INTERNAL REVIEW NEXT STEPS" << 0;
        QTest::newRow("My Day tomorrow") << "INTERNAL REVIEW TOMORROW" << "INTERNAL REVIEW NEXT STEPS" << 0;
        // Unlike today, tomorrow and overdue, this list leaves the tab alone although it ends in
        // the same next steps list.
        QTest::newRow("another review list") << "INTERNAL REVIEW THIS WEEK" << "INTERNAL REVIEW NEXT STEPS" << -1;
        QTest::newRow("a project") << "pB" << "pB" << -1;
        QTest::newRow("completed") << "GLOBAL COMPLETED" << "GLOBAL COMPLETED" << -1;
        // An empty or unknown uid falls back to the Inbox but keeps the tab, whereas asking for
        // the Inbox by its own uid moves to tab 0.
        QTest::newRow("empty uid") << "" << "GLOBAL INBOX" << -1;
        QTest::newRow("unknown uid") << "nowhere" << "GLOBAL INBOX" << -1;
    }

    void goToProject()
    {
        QFETCH(QString, requested);
        QFETCH(QString, list);
        QFETCH(int, tab);
        // Tab 2 is chosen first because no row expects a move to it. A result of 2 therefore means
        // the tab was left alone: "inbox" must end on 0, "a project" on 2.
        m_window.map()->selectLibraryTab(2);
        m_window.controller->goToProject(requested);
        QCOMPARE(m_window.dock()->currentSelectionUID(), list);
        QCOMPARE(m_window.dock()->currentLoadFlag(), 0);
        QCOMPARE(m_window.map()->selectedLibraryTab(), tab < 0 ? 2 : tab);
    }

    void fixedCommandsAndContexts()
    {
        struct Row { void (MainWindowQMLIntegrated::*slot)(); const char *uid; int tab; int flag; };
        // The commands run one after the other in the same window, so each starts from the tab the
        // former one left: Trash moves the library to 1, next steps brings it back to 0.
        // goToCompleted sets tab 1 itself, while goToProject("GLOBAL COMPLETED") leaves the tab as
        // it was.
        const QList<Row> rows = {
            {&MainWindowQMLIntegrated::goToTrash, "GLOBAL DELETED", 1, 0},
            {&MainWindowQMLIntegrated::goToCompleted, "GLOBAL COMPLETED", 1, 0},
            {&MainWindowQMLIntegrated::goToReviewNextStepsToday, "INTERNAL REVIEW NEXT STEPS", 0, 0},
            {&MainWindowQMLIntegrated::goToReviewFlagged, "INTERNAL REVIEW IMPORTANT", 0, 0},
            {&MainWindowQMLIntegrated::goToInbox, "GLOBAL INBOX", 0, 0},
        };
        for (const Row &row : rows) {
            (m_window.controller->*row.slot)();
            QCOMPARE(m_window.dock()->currentSelectionUID(), QString::fromLatin1(row.uid));
            QCOMPARE(m_window.map()->selectedLibraryTab(), row.tab);
        }
        // "Projects" and "Contexts" show their tree's first row, a context
        // as a context list (not an empty list without a title).
        QQuickItem *library = m_window.item("menu_content_");
        QVERIFY(library);
        m_window.controller->goToProjects();
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"));
        // The load flag tells the kinds of list apart: 0 for projects and the special lists, 1 for
        // contexts, 3 for the shared project in readOnlySharedProjectTakesNoTask(). A context
        // loaded with 0 would be looked up as the wrong kind of list.
        QCOMPARE(m_window.dock()->currentLoadFlag(), 0);
        QCOMPARE(m_window.map()->selectedLibraryTab(), 1);
        // The dock is compared at once but the QML library is polled, since its highlighted row
        // may follow a little later.
        QTRY_COMPARE(library->property("selectedUID").toString(), QStringLiteral("pA"));
        m_window.controller->goToContexts();
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("cB"));
        QCOMPARE(m_window.dock()->currentLoadFlag(), 1);
        QCOMPARE(m_window.map()->selectedLibraryTab(), 2);
        QTRY_COMPARE(library->property("selectedUID").toString(), QStringLiteral("cB"));
        m_window.controller->goToContext("cH");
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("cH"));
        QCOMPARE(m_window.dock()->currentLoadFlag(), 1);
        QCOMPARE(m_window.map()->selectedLibraryTab(), 2);
        // A context that does not exist is handed on unchanged.
        m_window.controller->goToContext("cNone");
        // There is no fallback here, in contrast to goToProject(), which shows the Inbox for an
        // unknown uid.
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("cNone"));
    }

    // A click on a library row in mainOSX.qml loads that list.
    void libraryClickLoadsTheList()
    {
        QQuickItem *library = m_window.item("menu_content_");
        // The row for pB is on the projects tab, so that tab has to be shown before the row can be
        // found.
        library->setProperty("selectedTab", 1);
        QQuickItem *list = m_window.item("libraryList");
        QVERIFY(list);
        QQuickItem *entry = nullptr;
        // The lambda runs again on each poll until the row for pB exists. A list view creates its
        // row items lazily: forceLayout makes it catch up with its model, and itemAtIndex still
        // returns null for a row that has no item, hence the check of row.
        QTRY_VERIFY([&]() {
            QMetaObject::invokeMethod(list, "forceLayout");
            for (int i = 0; i < list->property("count").toInt(); ++i) {
                QQuickItem *row = nullptr;
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
                if (row && row->property("entryUID").toString() == QLatin1String("pB"))
                    entry = row;
            }
            return entry != nullptr;
        }());
        // mouseClick on a window takes window coordinates, so the middle of the row is mapped from
        // the item to the scene first.
        const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pB"));
        QCOMPARE(library->property("selectedUID").toString(), QStringLiteral("pB"));
        QTRY_VERIFY(!m_window.rowTexts().isEmpty());
        QCOMPARE(m_window.rowTexts().first(), QStringLiteral("Task t12|t12|0|open"));
    }

    void keysReachTheLists()
    {
        m_window.root->requestActivate();
        // The window starts on the Inbox, so pressing 7 before 1 makes both keys change the list.
        // Qt maps ControlModifier to the Command key on macOS.
        QTest::keyClick(m_window.root, Qt::Key_7, Qt::ControlModifier);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL COMPLETED"));
        QTest::keyClick(m_window.root, Qt::Key_1, Qt::ControlModifier);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
    }

    // "parent" is the super_uid expected for the new task. Level -1 defers to the stored setting
    // and acts like 0 when there is none. The selected task has no parent itself, so "beside it"
    // and "top level" both come out as an empty super_uid.
    void addLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("parent");
        QTest::newRow("0: below the selected task") << 0 << QVariant() << "task-in-long-project-1";
        QTest::newRow("1: beside it") << 1 << QVariant() << "";
        QTest::newRow("2: top level") << 2 << QVariant() << "";
        QTest::newRow("-1 without a setting: below") << -1 << QVariant() << "task-in-long-project-1";
        QTest::newRow("-1 with setting 1: beside") << -1 << QVariant(1) << "";
    }

    void addLevels()
    {
        QFETCH(int, level);
        QFETCH(QVariant, setting);
        QFETCH(QString, parent);
        // Just the last data row carries a valid value; for the others the key is not written
        // here.
        if (setting.isValid())
            QSettings().setValue("displayTaskListAddTaskBehaviour", setting);
        // Project lists are told apart from special lists by a uid of at
        // least nine characters, as the program's uids are.
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        // The project and its task are inserted before goToProject(), so the load it starts finds
        // them. Inserted afterwards they would stay unseen, as an open list does not notice rows
        // written with plain SQL.
        LibraryFixture::project(db, "project-long-uid", "Long", LibraryFixture::null());
        LibraryFixture::task(db, "task-in-long-project-1", "project-long-uid");
        m_window.controller->goToProject("project-long-uid");
        // The selection has to be made before the add, because levels 0 and 1 place the new task
        // relative to the selected one.
        m_window.map()->selectItemByUID("task-in-long-project-1", false);
        const int before = taskCount();
        m_window.controller->addNewItemAsDefault(level);
        // Exactly one new row is also what makes newestTaskUID() below return the added task.
        QCOMPARE(taskCount(), before + 1);
        const QString uid = newestTaskUID();
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("project-long-uid"));
        QCOMPARE(field(uid, "super_uid").toString(), parent);
        // The new task is selected and open for editing.
        QCOMPARE(m_window.map()->currentUID(), uid);
        QCOMPARE(m_window.map()->editingUID(), uid);
    }

    void newTaskTitleIsStoredByTheInlineEdit()
    {
        // The row is written to the database as soon as the button is pressed, before there is a
        // title; the inline edit then fills in the name of that existing row.
        m_window.controller->qmlAddButtonPressed();
        const QString uid = newestTaskUID();
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(m_window.map()->editingUID(), uid);
        QQuickItem *editor = nullptr;
        // The inner parentheses hold an assignment: each poll looks the editor up again and keeps
        // the pointer once the editor is visible.
        QTRY_VERIFY((editor = visibleEditor()));
        editor->setProperty("text", QStringLiteral("Buy milk"));
        // The text is set as a property and the editor's accepted signal raised directly, so this
        // part does not depend on keyboard focus.
        QVERIFY(QMetaObject::invokeMethod(editor, "accepted"));
        QTRY_COMPARE(field(uid, "name").toString(), QStringLiteral("Buy milk"));
        QVERIFY(m_window.map()->editingUID().isEmpty());
    }

    // Add Task, then the title edit ends without a title: the task is not
    // kept, nor any row naming it, nor a change-log or dispatch row; the
    // list and the library's counters are as before. In the Inbox and in a
    // context list (where the add links the context).
    void cancelledAddLeavesNothing_data()
    {
        QTest::addColumn<QString>("list"); // "Inbox" or a context's uid
        QTest::addColumn<QString>("leave");
        // Two lists times three ways of leaving the editor give six rows, tagged for example "cO,
        // Escape".
        for (const char *list : {"Inbox", "cO"}) {
            QTest::addRow("%s, Escape", list) << list << "escape";
            QTest::addRow("%s, Enter on no text", list) << list << "enter";
            QTest::addRow("%s, click on another task", list) << list << "click";
        }
    }

    void cancelledAddLeavesNothing()
    {
        QFETCH(QString, list);
        QFETCH(QString, leave);
        if (list == "Inbox")
            m_window.controller->goToInbox();
        else
            emit m_window.map()->projectSelectionChanged("C", list);
        // Both lists must have shown at least one task before the add: rowsBefore is the state to
        // return to, and its first row is the one clicked on in the "click" case.
        QTRY_VERIFY(!m_window.rowTexts().isEmpty());
        const QStringList rowsBefore = m_window.rowTexts();
        // Field 1, counted from 0, is the uid: "Task t7|t7|0|open" gives "t7".
        const QString other = rowsBefore.first().section('|', 1, 1);
        // Gives one text per table, the name followed by its row count, so a failing comparison
        // shows which table kept a row.
        const auto counts = []() {
            QStringList out;
            for (const char *table : {"aiitems", "aiitemcontext", "aiitemsorting", "aisynclog", "aisyncdispatch"})
                out << QString("%1 %2").arg(table).arg(TestDatabase::rowCount(table));
            return out;
        };
        const QStringList before = counts();
        const auto libraryCount = [this](const char *uid) {
            return m_window.map()->projectModel()->indexForUID(uid).data(ProjectListModel::CountRole).toString();
        };
        // Both counters are taken whichever list is tested, so a cancelled add in the context must
        // not alter the Inbox's number either, and the other way round.
        const QString inboxCount = libraryCount("GLOBAL INBOX");
        const QString contextCount = libraryCount("cO");

        m_window.controller->qmlAddButtonPressed();
        const QString uid = newestTaskUID();
        QCOMPARE(m_window.map()->editingUID(), uid);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = visibleEditor()));
        // Proves that the add really wrote rows. Without it the test would pass if the button did
        // nothing at all.
        QVERIFY(counts() != before);
        if (leave == "escape") {
            // A key event goes to the item with active focus, so the editor must hold it before
            // Escape is sent.
            editor->forceActiveFocus();
            QTRY_VERIFY(editor->hasActiveFocus());
            QTest::keyClick(m_window.root, Qt::Key_Escape);
        } else if (leave == "enter") {
            // Three blanks instead of an empty text: a title made of spaces counts as no title.
            editor->setProperty("text", QStringLiteral("   "));
            QVERIFY(QMetaObject::invokeMethod(editor, "accepted"));
        } else {
            // The clicked task was noted before the add, so it is certain to be another one than
            // the task being edited.
            QQuickItem *node = m_window.node(other);
            QVERIFY(node);
            QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier,
                              node->mapToScene(QPointF(node->width() / 2, node->height() / 2)).toPoint());
        }
        QTRY_VERIFY(m_window.map()->editingUID().isEmpty());
        // isValid() and not isNull(), since the row itself must be gone and not merely hold an
        // empty value. It is polled because the removal may come after the end of the edit; once
        // the row is gone, the table counts are compared without waiting.
        QTRY_VERIFY(!field(uid, "uid").isValid());
        QCOMPARE(counts(), before);
        QTRY_COMPARE(m_window.rowTexts(), rowsBefore);
        QTRY_COMPARE(libraryCount("GLOBAL INBOX"), inboxCount);
        QTRY_COMPARE(libraryCount("cO"), contextCount);
    }

    void readOnlySharedProjectTakesNoTask()
    {
        // Raises the signal with kind "S", as cancelledAddLeavesNothing() does with "C" for a
        // context. Checking the uid and flag 3 first makes sure that the add below is refused in
        // this list and not tried in the Inbox.
        emit m_window.map()->projectSelectionChanged("S", "sZ");
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("sZ"));
        QCOMPARE(m_window.dock()->currentLoadFlag(), 3);
        const int before = taskCount();
        m_window.controller->addNewItemAsDefault();
        QCOMPARE(taskCount(), before);
    }

    void completeByKeyThenUndoRedo()
    {
        m_window.map()->selectItemByUID("t7", false);
        // The key goes to whatever has the focus, so the list must get it before X is pressed.
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_X);
        QTRY_VERIFY(!field("t7", "completed_dt").isNull());
        // Completing by key has to leave its own undo record as the last one; the test adds none
        // by hand.
        UndoRedoObject *record = m_window.controller->undoList().last();
        QCOMPARE(record->actionType(), 5);
        QCOMPARE(record->itemUID(), QStringLiteral("t7"));
        m_window.controller->undo();
        QVERIFY(field("t7", "completed_dt").isNull());
        QCOMPARE(m_window.controller->redoList().size(), 1);
        m_window.controller->redo();
        QVERIFY(!field("t7", "completed_dt").isNull());
        // undo() takes the record over to the redo list and redo() brings it back. A size of 1
        // shows that replaying a record does not register a second one.
        QCOMPARE(m_window.controller->undoList().size(), 1);
    }

    // Undoing a re-open puts the former completion time back.
    void undoOfReopenKeepsTheCompletionTime()
    {
        m_window.controller->goToProject("pA");
        // t3 is already completed in the fixture, and its index is valid only while pA is the
        // loaded list.
        const QModelIndex row = m_window.model()->indexForUID("t3", QString());
        QVERIFY(row.isValid());
        m_window.map()->uncompleteItemAtIndex(row);
        QVERIFY(field("t3", "completed_dt").isNull());
        m_window.controller->undo();
        // This is the time t3 had before it was re-opened. The undo has to take it from the
        // record; completing the task anew would stamp the present time.
        QCOMPARE(field("t3", "completed_dt").toString(), QStringLiteral("2024-03-12 10:00:00 +0000"));
    }

    void deleteByKeyThenUndoRedo()
    {
        m_window.map()->selectItemByUID("t8", false);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Delete);
        // Deleting sets a flag and keeps the row in aiitems, which is why undo can bring the task
        // back into the list.
        QTRY_COMPARE(field("t8", "deleted_flag").toInt(), 1);
        QTRY_COMPARE(m_window.rowTexts(), (QStringList{"Task t7|t7|0|open"}));
        QCOMPARE(m_window.controller->undoList().last()->actionType(), 3);
        m_window.controller->undo();
        QCOMPARE(field("t8", "deleted_flag").toInt(), 0);
        QTRY_COMPARE(m_window.rowTexts().size(), 2);
        m_window.controller->redo();
        QCOMPARE(field("t8", "deleted_flag").toInt(), 1);
    }

    // Replays undo records that are built by hand, with the arguments code, task uid, column, old
    // value, new value and owner, followed for some codes by a list. gotNewUndoObject() registers
    // a record for a change made separately, so the tasks are first altered through the model
    // where the undo needs something to reverse.
    void replayByCode()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        ActionModel *model = m_window.model();
        // 7: review date and duration.
        model->setReviewDateForUID(QStringLiteral("2024-03-20 08:00:00 +0000"), "t7");
        c->gotNewUndoObject(new UndoRedoObject(7, "t7", "review_dt", "2024-03-11 08:00:00 +0000",
                                               "2024-03-20 08:00:00 +0000", c));
        c->undo();
        QCOMPARE(field("t7", "review_dt").toString(), QStringLiteral("2024-03-11 08:00:00 +0000"));
        c->redo();
        QCOMPARE(field("t7", "review_dt").toString(), QStringLiteral("2024-03-20 08:00:00 +0000"));
        // No change is made beforehand: the undo turns the empty old value into NULL, and the redo
        // is what writes 30. The review date compared in between shows that undoing this record
        // leaves the one registered before it alone.
        c->gotNewUndoObject(new UndoRedoObject(7, "t7", "duration", "", "30", c));
        c->undo();
        QVERIFY(field("t7", "duration").isNull());
        QCOMPARE(field("t7", "review_dt").toString(), QStringLiteral("2024-03-20 08:00:00 +0000"));
        c->redo();
        QCOMPARE(field("t7", "duration").toInt(), 30);

        // 8: a move into another project goes back into the former one.
        model->setSuperUIDForUID("t1", "t6", "pA", false);
        // The list holds the former project first and the new one second, so undo takes t6 from pA
        // back to pA1 and redo returns it to pA. The empty old super_uid is checked as text, which
        // accepts NULL as well as an empty string.
        c->gotNewUndoObject(new UndoRedoObject(8, "t6", "super_uid", "", "t1", c, QStringList{"pA1", "pA"}));
        c->undo();
        QVERIFY(field("t6", "super_uid").toString().isEmpty());
        QCOMPARE(field("t6", "aiprojects_uid").toString(), QStringLiteral("pA1"));
        c->redo();
        QCOMPARE(field("t6", "super_uid").toString(), QStringLiteral("t1"));
        QCOMPARE(field("t6", "aiprojects_uid").toString(), QStringLiteral("pA"));

        // 9: three tasks, in list order.
        const QStringList tasks{"t1", "t2", "t12"};
        for (const QString &task : tasks)
            model->setSuperUIDForUID("t13", task, QString(), true);
        // With code 9 the record has no single uid. Its three lists run in parallel: the old
        // parents, the task uids in the place of the new value, and the new parents. Position 1,
        // for example, says that t2 goes from no parent to t13, so the lists need the same length
        // and order.
        c->gotNewUndoObject(new UndoRedoObject(9, QString(), "super_uid", QStringList{"", "", ""}, tasks, c,
                                               QStringList{"t13", "t13", "t13"}));
        c->undo();
        for (const QString &task : tasks)
            QVERIFY2(field(task, "super_uid").toString().isEmpty(), qPrintable(task));
        c->redo();
        for (const QString &task : tasks)
            QCOMPARE(field(task, "super_uid").toString(), QStringLiteral("t13"));

        // An undone record stays redoable after a new change.
        c->undo();
        c->gotNewUndoObject(new UndoRedoObject(7, "t8", "review_dt", "", "2024-03-21 08:00:00 +0000", c));
        // Each undone record above was redone, so the redo list was empty until the last undo; the
        // 1 is that record, still there after the new one for t8.
        QCOMPARE(c->redoList().size(), 1);
    }

    void recountOrderForATaskFromTheTrash()
    {
        m_window.controller->goToProject("pB");
        // The list that is asked for comes first, then those that depend on the task t1 and on the
        // Trash it came from. The second call, with neither, returns pB alone, which shows that
        // the other four entries stem from these two arguments.
        QCOMPARE(m_window.controller->libraryRecountList("pB", "t1", "GLOBAL DELETED"),
                 (QStringList{"pB", "pA", "cH", "GLOBAL DELETED", "GLOBAL COMPLETED"}));
        QCOMPARE(m_window.controller->libraryRecountList("pB", QString(), QString()), QStringList{"pB"});
        // The counters follow a completion.
        auto *focus = m_window.map()->focusModel();
        const QModelIndex inbox = focus->indexForUID("GLOBAL INBOX");
        // The count is another column of the same row. The index is kept through the recount
        // below, so the Inbox row has to stay where it is in the model. It starts at 2 for t7 and
        // t8 and drops to 1 once t7 is completed.
        QCOMPARE(inbox.sibling(inbox.row(), ProjectListModel::ColumnCount).data().toString(), QStringLiteral("2"));
        m_window.controller->goToInbox();
        m_window.map()->completeItemAtIndex(m_window.model()->indexForUID("t7", QString()), false);
        // The test raises the change signal itself, for the task it has just completed.
        emit m_window.map()->itemCountInListChanged("t7", QString());
        // Counted on a worker after the turn (the database file is in
        // write-ahead-log mode), then shown.
        QTRY_COMPARE(inbox.sibling(inbox.row(), ProjectListModel::ColumnCount).data().toString(), QStringLiteral("1"));
        // Waits until no badge update is pending, so none is left over when cleanup() closes the
        // window.
        QTRY_VERIFY(!m_window.controller->appBadgeUpdatePending());
    }

    void propagationReachesMyDay()
    {
        // The spies are created before the signals are emitted, as a spy records just what comes
        // after it.
        QSignalSpy task(m_window.controller, &MainWindowQMLIntegrated::propagateChangesToTask);
        QSignalSpy all(m_window.controller, &MainWindowQMLIntegrated::propagateChangesToAllProjects);
        QSignalSpy myday(mydayHandler(), &XAMyDayHandler::reloadRequested);
        m_window.controller->initMyDayViewController(mydayHandler());
        emit m_window.map()->itemNeedsReload("t7");
        emit m_window.dock()->actionModelInvalidated();
        QCOMPARE(task.size(), 1);
        QCOMPARE(all.size(), 1);
        // Two reloads, because the change of one task and the change of all projects each reach My
        // Day. There is no polling, so the signals must pass through directly within the emit.
        QCOMPARE(myday.size(), 2);
    }

    void servicesTextGoesToTheInbox()
    {
        // Starting from another project makes the switch to the Inbox visible.
        m_window.controller->goToProject("pB");
        // The quotes in the note would end an SQL string literal early if the text were pasted
        // into a statement; the note must be stored unchanged.
        m_window.controller->addItemRequestedByOSService("Pasted", "a note with 'quotes'", "GLOBAL INBOX", 0);
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
        const QString uid = newestTaskUID();
        QCOMPARE(field(uid, "name").toString(), QStringLiteral("Pasted"));
        QCOMPARE(field(uid, "comment").toString(), QStringLiteral("a note with 'quotes'"));
        QCOMPARE(m_window.map()->currentUID(), uid);
        // A QPointer turns null when the panel is deleted, which is what the last check waits for;
        // a plain pointer would dangle.
        QPointer<AIDesktopInfoViewer> panel;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<AIDesktopInfoViewer *>(w))
                if (p->isVisible())
                    panel = p;
        QVERIFY(panel);
        QCOMPARE(panel->text(), QStringLiteral("Task added to Inbox"));
        // It fades after 1.4 s and is then released.
        QTRY_VERIFY_WITH_TIMEOUT(panel.isNull(), 60000);
    }

    void droppedFileIsAttached()
    {
        QTemporaryFile file(QDir::tempPath() + "/dropXXXXXX.txt");
        QVERIFY(file.open());
        file.write("hello");
        // Closing flushes the text to disk before the path is handed on. QTemporaryFile removes
        // the file when it goes out of scope, so it exists for the whole test.
        file.close();
        m_window.controller->addDroppedFileRequestedByOSService("dropped", "file://" + file.fileName(),
                                                                "GLOBAL INBOX", 0);
        const QString uid = newestTaskUID();
        QCOMPARE(field(uid, "name").toString(), QStringLiteral("dropped"));
        QCOMPARE(m_window.model()->getAttachmentCountForUID(uid, false), 1);
    }

    void windowLoadsImagesFromLocalHostsOnly()
    {
        // One server on every interface; the window may reach it through
        // the loopback address but not through this machine's own network
        // address (standing in for any outside host).
        QTcpServer server;
        // Without a port argument the system picks a free one, read later with serverPort().
        QVERIFY(server.listen(QHostAddress::Any));
        QString outsideHost;
        for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
                outsideHost = address.toString();
                break;
            }
        }
        // With nothing but the loopback there is no second address to be refused, so the test is
        // skipped rather than failed.
        if (outsideHost.isEmpty())
            QSKIP("no network address besides the loopback");
        QStringList requested;
        QByteArray png;
        {
            QImage image(2, 2, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        connect(&server, &QTcpServer::newConnection, this, [&]() {
            // One newConnection signal may stand for several waiting connections, so they are
            // taken until none is left.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // The socket is captured by value because the loop variable changes with the next
                // connection; the other locals are captured by reference.
                connect(socket, &QTcpSocket::readyRead, socket, [&, socket]() {
                    const QByteArray head = socket->readAll();
                    // The request line is split at its spaces: "GET /local.png HTTP/1.1" gives
                    // "/local.png".
                    requested << QString::fromLatin1(head.split(' ').value(1));
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                                  + QByteArray::number(png.size()) + "\r\n\r\n" + png);
                    // Data still waiting is written before the socket closes, so the image arrives
                    // whole.
                    socket->disconnectFromHost();
                });
            }
        });
        const QString port = QString::number(server.serverPort());
        // Built on the window's own engine, so the images load under the network rules that apply
        // to the window.
        QQmlComponent component(m_window.engine);
        component.setData(QStringLiteral("import QtQuick 2.15\n"
                                         "Item { property int outside: a.status; property int local: b.status\n"
                                         "  Image { id: a; source: 'http://%1:%2/outside.png' }\n"
                                         "  Image { id: b; source: 'http://127.0.0.1:%2/local.png' } }")
                              .arg(outsideHost, port).toUtf8(),
                          QUrl());
        QScopedPointer<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        QTRY_COMPARE(item->property("local").toInt(), 1); // Image.Ready
        QTRY_COMPARE(item->property("outside").toInt(), 3); // Image.Error
        // The server answers any path with a good image. That just the local path was recorded
        // shows that the outside request never got there, and that the error does not come from a
        // bad reply.
        QCOMPARE(requested, QStringList{QStringLiteral("/local.png")});
        // The refused image's load error is the one expected warning.
        QCOMPARE(m_window.warnings.size(), 1);
        // cleanup() fails on any remaining warning, so the expected one is removed after it has
        // been counted.
        m_window.warnings.clear();
    }

    void trayClickTogglesThePopoverAndMinimizeMinimizes()
    {
        // Set before the status bar item is asked for, so that the item exists even on a desktop
        // without a tray.
        XAOSXSupport::setTrayWithoutHost(true);
        XAOSXSupport *support = m_window.controller->osxSupport();
        QVERIFY(support);
        support->initStatusBarItemPopover();
        QVERIFY(support->statusBarItem());
        // The tray click is simulated by emitting the icon's own signal; Trigger is a plain click.
        emit support->statusBarItem()->activated(QSystemTrayIcon::Trigger);
        // The popover may not exist before the first click, so the pointer is tested before
        // isVisible() on each poll.
        QTRY_VERIFY(m_window.controller->desktop()->quickAddPopover() && m_window.controller->desktop()->quickAddPopover()->isVisible());
        emit support->statusBarItem()->activated(QSystemTrayIcon::Trigger);
        QTRY_VERIFY(!m_window.controller->desktop()->quickAddPopover()->isVisible());

        m_window.controller->desktop()->minimizeWindow();
        QVERIFY(m_window.root->windowStates() & Qt::WindowMinimized);
        m_window.controller->desktop()->raise();
        QTRY_VERIFY(!(m_window.root->windowStates() & Qt::WindowMinimized));
    }

    void aboutAndPreferencesOpenOverTheMainWindow()
    {
        m_window.root->setGeometry(200, 150, 1000, 700);
        m_window.root->show();
        m_window.controller->about();
        AIAboutDialog *about = m_window.controller->desktop()->aboutDialog();
        QVERIFY(about);
        QTRY_VERIFY(about->isVisible());
        QCOMPARE(about->transientParent(), m_window.root);
        // The sum of the horizontal and vertical distance may be 2 pixels, which leaves room for
        // rounding when a size is odd: an offset of (1, 1) passes, (2, 1) does not. The main
        // window's centre is (699, 499) if its geometry is applied as set above.
        QVERIFY((about->geometry().center() - m_window.root->geometry().center()).manhattanLength() <= 2);
        about->hide();
        // Opened again, the same window.
        m_window.controller->about();
        // The pointers are compared: hiding the dialog keeps the object, and the second about()
        // must show it again instead of creating another.
        QCOMPARE(m_window.controller->desktop()->aboutDialog(), about);
        about->hide();

        // The preferences the same way.
        m_window.controller->showPreferences(QString());
        QWindow *preferences = nullptr;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (window->inherits("ModernSettingsDialog"))
                preferences = window;
        QVERIFY(preferences);
        QTRY_VERIFY(preferences->isVisible());
        QCOMPARE(preferences->transientParent(), m_window.root);
        QVERIFY((preferences->geometry().center() - m_window.root->geometry().center()).manhattanLength() <= 2);
        preferences->hide();
    }

private:
    // The window is activated first, because an item has active focus only while its window is
    // active. A failing check in here records the failure but returns from this helper alone; the
    // calling test goes on.
    void focusTheList()
    {
        m_window.root->requestActivate();
        QQuickItem *scene = m_window.item("mapContainer");
        QVERIFY(scene);
        scene->forceActiveFocus();
        QTRY_VERIFY(scene->hasActiveFocus());
    }

    // Returns null while no node is being edited, while the node or its editor does not exist yet
    // and while the editor is hidden. Callers therefore poll it until it gives a pointer.
    QQuickItem *visibleEditor() const
    {
        // Only the node being edited shows its editor.
        QQuickItem *node = m_window.node(m_window.map()->editingUID());
        QQuickItem *editor = node ? XAQMLHelper::findVisualItem(node, QStringLiteral("inlineTitleEditor")) : nullptr;
        return editor && editor->isVisible() ? editor : nullptr;
    }

    MainWindowHarness::Window m_window;
    // First text of each dialog that was answered, in order, emptied by init().
    QStringList m_dialogs;
    // What the responder returns for a dialog; a test may change it before the step that opens
    // one.
    int m_answer = 1;
};

QUENMARK_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

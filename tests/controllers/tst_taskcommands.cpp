// The task list controller's commands on the real main window: adding a
// task where the user works (with the review lists' presets), filter
// toggles, deleting and rescheduling the selection, the list history and
// the trash commands with their confirmations. Under X it also saves
// add-inline-edit.png and empty-trash-confirm.png in the working folder.
#include "MainWindowHarness.h"

#include "controllers/taskpanel/TaskPanelController.h"
#include "controllers/taskpanel/TaskPanelEdits.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "ui/CalendarBarList.h"
#include "ui/XATaskNode.h"
#include "ui/XAQuickItemViewDrag.h"

#include "core/HistoryObject.h"
#include "core/XAClock.h"
#include "core/UndoRedoObject.h"
#include "core/XAHelper.h"

#include <QAction>
#include <QDrag>
#include <QMimeData>
#include <QQmlComponent>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Names the connection the helpers below read and write through, so the checks look at stored rows
// and not at what a model or node shows.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// Reads one stored value of a task. The column name goes into the SQL text because a placeholder
// can only stand for a value; the uid is bound. A missing row, a failed query and a stored NULL
// all come back as a null variant, so a check for an empty value does not prove that the row
// exists.
QVariant field(const QString &uid, const QString &column)
{
    QSqlQuery query(master());
    query.prepare(QStringLiteral("select %1 from aiitems where uid=?").arg(column));
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

// Runs one statement with its values bound in order to the question marks. A null string variant
// is stored as NULL, which tests use for open tasks and top-level tasks. These direct writes add
// no change-log row and tell no model, so a list shows them only after a load.
bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

// The live contexts linked to a task, with their link type ("cB:" untyped).
QStringList links(const QString &uid)
{
    QSqlQuery query(master());
    // The null test matters because NULL compared with 0 is not true in SQL: a link whose flag was
    // left unset would otherwise drop out of the result.
    query.prepare("select contextuid, ifnull(type, '') from aiitemcontext where itemuid=? and "
                  "(deleted_flag=0 or deleted_flag is null) order by contextuid");
    query.addBindValue(uid);
    QStringList out;
    if (query.exec())
        while (query.next())
            out << query.value(0).toString() + ":" + query.value(1).toString();
    return out;
}

// Change-log rows of a uid, as "changetype tablename".
QStringList changeRows(const QString &uid)
{
    QSqlQuery query(master());
    // Ordering by rowid keeps the order in which the rows were logged, so a test can tell an
    // insert followed by an update from the reverse. An empty list also results when the query
    // fails.
    query.prepare("select changetype, tablename from aisynclog where uid=? order by rowid");
    query.addBindValue(uid);
    QStringList out;
    if (query.exec())
        while (query.next())
            out << query.value(0).toString() + " " + query.value(1).toString();
    return out;
}

// Returns the first column of the first row as a number, or -1 when the query gives no row. As
// count(*) cannot be negative, a broken query does not pass for a count of zero.
int count(const QString &sql)
{
    QSqlQuery query(sql, master());
    return query.next() ? query.value(0).toInt() : -1;
}

// Builds the argument list of a signal with two strings, in the form QSignalSpy records it, so one
// comparison checks both arguments.
QList<QVariant> args(const QString &a, const QString &b) { return {a, b}; }

// The SQL texts in init() and in several tests spell this uid out, so a change here has to be made
// there too.
const QString kOwn = QStringLiteral("PROJECT-OWN");
} // namespace

// Each test runs against a window opened by init() and closed by cleanup(), with the same few
// tasks added to the fixture's data. A test loads a list, acts through the dock, the map or the
// window's controller, then compares stored rows, change-log rows, signals and nodes. Where a
// check follows a call directly, the effect is expected before the call returns; QTRY checks and
// waits mark effects that arrive later through the event loop.
class TestTaskCommands : public QObject
{
    Q_OBJECT

private:
    // TASK-TWO repeats daily from ten days ago; the next-steps list shows
    // this week (last Sunday to next Sunday), one row a day. Returns a day of
    // the week other than today (invalid when the rows never came).
    QDate showWeekOfDailyTask()
    {
        // The day comes from XAClock, as in the tests that call this helper, so both speak of the
        // same today.
        const QDate today = XAClock::today();
        // Last Sunday is at most six days back, so a start ten days ago puts the whole shown week
        // inside the series. The time of 09:00 is the one occurrenceRow(), occurrenceNode() and
        // storedOn() look for.
        const QString start = XAHelper::qDateTimeToSQLDate(QDateTime(today.addDays(-10), QTime(9, 0)));
        if (!exec("update aiitems set repeat='d01', start_dt=? where uid='TASK-TWO'", {start}))
            return QDate();
        // The list is loaded before the bars are read, because the week button is looked up among
        // the bars this list shows.
        load("INTERNAL REVIEW NEXT STEPS");
        AIActionMapWidget *map = m_window.map();
        const QList<CalendarBarObject *> bars = map->calendarBarList()->bars();
        int week = -1;
        // The loop stops at the first bar whose action is WEEK. Its index is passed on below, so
        // the test does not depend on where the button stands; without such a bar week stays -1
        // and the helper gives up.
        for (int i = 0; i < bars.size() && week < 0; ++i)
            week = bars.at(i)->action() == "WEEK" ? i : -1;
        if (week < 0)
            return QDate();
        map->pickerbarSelectionChanged(QString(), week);
        // Qt counts Monday as 1 and Sunday as 7, so the remainder by 7 is the number of days since
        // Sunday. On Wednesday 13 March 2024 that is 3, which gives 10 March; on a Sunday it is 0
        // and the day itself is taken.
        const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
        // The second day is the week's Sunday, or Monday when today is that Sunday, so it differs
        // from today and still lies in the shown week.
        const QDate other = today == sunday ? today.addDays(1) : sunday;
        // Both rows must exist and the scene must have finished rebuilding before a test takes an
        // index or a node, as these can be replaced during a rebuild.
        if (!QTest::qWaitFor([&] { return occurrenceRow(today).isValid() && occurrenceRow(other).isValid()
                                          && !map->scene()->rebuildInProgress(); }, 60000))
            return QDate();
        return other;
    }

    // The list's generated row of TASK-TWO for a day.
    QModelIndex occurrenceRow(const QDate &day)
    {
        // The generated rows share the uid TASK-TWO, so the date text in column 26 tells them
        // apart. It is built with the same helper as the stored dates, so the two strings can be
        // compared directly.
        const QString text = XAHelper::qDateTimeToSQLDate(QDateTime(day, QTime(9, 0)));
        ActionModel *model = m_window.model();
        // Only top-level rows are searched, and a missing model simply yields an invalid index.
        // Callers ask again after each change instead of keeping the index, since a reload makes
        // an old one useless.
        for (int r = 0; model && r < model->rowCount(); ++r)
            if (model->index(r, 2).data().toString() == "TASK-TWO" && model->index(r, 26).data().toString() == text)
                return model->index(r, 0);
        return QModelIndex();
    }

    // The node that shows TASK-TWO's row of a day.
    QQuickItem *occurrenceNode(const QDate &day)
    {
        const QString text = XAHelper::qDateTimeToSQLDate(QDateTime(day, QTime(9, 0)));
        // Looks through the nodes made so far and reads the date from the model row behind each
        // one. The uid alone would find the first node of the series, whatever its day. Until the
        // node for the day has been made the result is null, which is why callers wait for it.
        for (QQuickItem *node : m_window.map()->madeNodes()) {
            const QModelIndex shown = XATaskNode::on(node).modelIndex();
            if (XATaskNode::on(node).uid() == "TASK-TWO" && shown.isValid()
                && shown.sibling(shown.row(), 26).data().toString() == text)
                return node;
        }
        return nullptr;
    }

    static int instances(const QString &condition)
    {
        // Counts the stored rows that belong to the series, meaning the days that were completed
        // or moved on their own. Days that are only generated for the list are not counted. The
        // condition is appended as it is, so it has to be empty or begin with " and".
        return count("select count(*) from aiitems where repeat_super_uid='TASK-TWO'" + condition);
    }

    static QString storedOn(const QDate &day)
    {
        // The column repeat_dt keeps the day an occurrence had in the series, while review_dt
        // holds where it was moved. Tests join both conditions to prove that the right day went to
        // the right date.
        return " and repeat_dt='" + XAHelper::qDateTimeToSQLDate(QDateTime(day, QTime(9, 0))) + "'";
    }

    // A drag's formats dropped on the bar's date button of one day, through
    // the bar's drop rules.
    bool dropOnDateButton(const QVariantMap &formats, const QDate &day)
    {
        QQmlComponent probe(m_window.engine);
        // The probe imports the bar's drop script and hands it a plain object in place of a QML
        // drop event. The object offers what a drop event would: the keys, the formats and a
        // function that returns the data of one format. The target is a day range with both
        // durations at -1.
        probe.setData("import QtQml 2.15\nimport \"qrc:/QMLUI/Map/DropDispatch.js\" as D\n"
                      "QtObject { function drop(h, data, start, end) {"
                      " var event = { source: null, keys: Object.keys(data), formats: Object.keys(data),"
                      " getDataAsArrayBuffer: function(name) { return data[name] } };"
                      " return D.dispatch(h, event, 0, 0, { kind: \"sidebar\", start: start, end: end,"
                      " duration: -1, durationEnd: -1 }) } }",
                      QUrl("qrc:/QMLUI/Map/probe.qml"));
        // Creation returns null when the QML text does not compile; the error is printed then, as
        // the caller only sees false.
        QScopedPointer<QObject> object(probe.create());
        if (!object) {
            qWarning() << probe.errorString();
            return false;
        }
        QVariant result;
        // Functions written in QML take and return QVariant when called through the meta object,
        // so each argument is wrapped in one, the map pointer included. If the call fails, result
        // stays invalid and reads as false.
        QMetaObject::invokeMethod(object.data(), "drop", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject *>(m_window.map())),
                                  Q_ARG(QVariant, formats), Q_ARG(QVariant, QDateTime(day, QTime(0, 0))),
                                  Q_ARG(QVariant, QDateTime(day, QTime(23, 59, 59))));
        return result.toBool();
    }

private slots:
    // Pointer types in signals must be known to the meta type system before a QSignalSpy can
    // record them, so they are registered once ahead of the first test.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<UndoRedoObject *>();
        qRegisterMetaType<ActionModel *>();
    }

    // Runs before each test and before each data row. The tasks are inserted after the window has
    // opened, so a test has to call load() to see them.
    void init()
    {
        // Answer 1 confirms in the trash questions, so a test that sets no responder of its own
        // has them confirmed. The next init() puts this answer back after a test that changed it.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        // A project with a real (long) uid, its default context cB, three
        // open tasks (the first linked to @Home), one completed long ago.
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PROJECT-OWN', 'Own project')"));
        // The default context is there to be left out: addInDayListGoesToTheInbox() checks that a
        // task added to the Inbox does not take it from this project.
        QVERIFY(exec("insert into aiprojectcontext (uid, projectuid, contextuid) values ('pk-own', 'PROJECT-OWN', 'cB')"));
        // Each name is the uid in lower case, for example "task-one". The three tasks get no
        // parent, lane or date here; a test that needs one sets it first, and then loads the list.
        for (const char *uid : {"TASK-ONE", "TASK-TWO", "TASK-THREE"})
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values (?, 'PROJECT-OWN', ?)",
                         {uid, QString(uid).toLower()}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, completed_dt) values "
                     "('TASK-DONE', 'PROJECT-OWN', 'done', '2024-01-02 10:00:00 +0000')"));
        // This link makes deleting TASK-ONE affect a context as well, which deleteAndUndelete()
        // checks by the recount it expects for cH.
        QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid) values ('k-own', 'TASK-ONE', 'cH')"));
    }

    // The responder is taken away first because several tests install a function that refers to
    // their local variables, which are gone by now.
    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        // The warnings are copied before the window closes and judged afterwards, so a failing
        // check, which leaves the function at once, still finds the window closed.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // ---- Adding by command --------------------------------------------------------

    void addInProject_data()
    {
        // Level -1 leaves the choice to the user's setting, while 0, 1 and 2 name the place
        // directly. The row with level 0 and setting 1 shows that an explicit level wins over the
        // setting.
        QTest::addColumn<int>("level");
        // An invalid variant stands for a setting that is not written, as opposed to one written
        // with some value.
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("expected"); // super uid of the new task, "-" for none made
        QTest::newRow("auto level, no setting: subtask") << -1 << QVariant() << "TASK-ONE";
        QTest::newRow("auto level, setting 1: sibling") << -1 << QVariant(1) << "";
        // TASK-ONE has no parent itself, so a sibling of it and a task at the top level both end
        // up with an empty super uid.
        QTest::newRow("auto level, setting 2: top level") << -1 << QVariant(2) << "";
        QTest::newRow("level 0: subtask") << 0 << QVariant(1) << "TASK-ONE";
        QTest::newRow("level 1: sibling") << 1 << QVariant() << "";
        QTest::newRow("level 2: top level") << 2 << QVariant() << "";
        QTest::newRow("level 3: nothing") << 3 << QVariant() << "-";
    }

    void addInProject()
    {
        QFETCH(int, level);
        QFETCH(QVariant, setting);
        QFETCH(QString, expected);
        if (setting.isValid())
            QSettings().setValue("displayTaskListAddTaskBehaviour", setting);
        load(kOwn);
        // The selected task is the reference for the new one: a subtask goes under it, a sibling
        // beside it.
        m_window.map()->selectItemByUID("TASK-ONE", false);
        QVERIFY(m_window.dock()->currentIndex().isValid());
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        QSignalSpy rebuilt(m_window.map(), &AIActionMapWidget::taskmapRebuilt);
        // The last argument asks for the view to be brought up to date;
        // addWithoutUpdateLeavesTheView() covers the same call with false. The two signal counts
        // are checked without waiting, so the rebuild and the recount have to be done when the
        // call returns.
        const QString uid = m_window.dock()->addNewItem(-1, level, true, QString(), true);
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(counts.count(), 1);
        // An unknown level makes no task, yet the view is still rebuilt once and the count signal
        // is still sent, with two empty strings in place of the uids.
        if (expected == "-") {
            QVERIFY(uid.isEmpty());
            QCOMPARE(counts.at(0), args(QString(), QString()));
            return;
        }
        QVERIFY(!uid.isEmpty());
        QCOMPARE(field(uid, "aiprojects_uid").toString(), kOwn);
        QCOMPARE(field(uid, "super_uid").toString(), expected);
        QCOMPARE(counts.at(0), args(uid, kOwn));
        // Selected and in title edit; a typed title and Enter store it.
        QCOMPARE(m_window.map()->currentUID(), uid);
        // The title edit starts a little after the call, so it is waited for. Only then does the
        // node hold the inline editor that is looked up next.
        QTRY_COMPARE(m_window.map()->editingUID(), uid);
        QQuickItem *node = m_window.node(uid);
        QVERIFY(node);
        QQuickItem *editor = XAQMLHelper::findVisualItem(node, "inlineTitleEditor");
        QVERIFY(editor);
        // The text is set on the editor directly, without key events;
        // addFarOffScreenComesIntoView() types the title with real keys.
        editor->setProperty("text", "Typed title");
        m_window.map()->endEdit(true); // what Enter in the editor does
        QTRY_COMPARE(field(uid, "name").toString(), QStringLiteral("Typed title"));
    }

    void addInOtherLists_data()
    {
        QTest::addColumn<QString>("list");
        // The load flag is handed to load(): 0 for the built-in lists here and 1 for the context
        // list.
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("inbox") << "GLOBAL INBOX" << 0 << "flagged" << "0";
        QTest::newRow("flagged") << "INTERNAL REVIEW FLAGGED" << 0 << "flagged" << "1";
        QTest::newRow("important") << "INTERNAL REVIEW IMPORTANT" << 0 << "flagged" << "1";
        QTest::newRow("urgent") << "INTERNAL REVIEW URGENT" << 0 << "flagged" << "2";
        QTest::newRow("urgent and important") << "INTERNAL REVIEW URGENT AND IMPORTANT" << 0 << "flagged" << "3";
        QTest::newRow("prioritized") << "INTERNAL REVIEW PRIORITY" << 0 << "priority" << "3";
        // A duration preset depends on the bar's current selection, so "bar" is a mark that the
        // test replaces with the value the dock reports.
        QTest::newRow("by duration") << "INTERNAL REVIEW DURATION" << 0 << "duration" << "bar";
        QTest::newRow("everything: no preset") << "INTERNAL REVIEW EVERYTHING" << 0 << "flagged" << "0";
        // An empty expected value means the column stays unset: a task added while the completed
        // list or the trash is shown is itself neither completed nor deleted.
        QTest::newRow("completed list") << "GLOBAL COMPLETED" << 0 << "completed_dt" << "";
        QTest::newRow("trash") << "GLOBAL DELETED" << 0 << "deleted_flag" << "";
        QTest::newRow("context") << "cO" << 1 << "flagged" << "0";
    }

    // Inbox tasks with the list's preset; a context list links its context.
    void addInOtherLists()
    {
        QFETCH(QString, list);
        QFETCH(int, loadFlag);
        QFETCH(QString, column);
        QFETCH(QString, value);
        load(list, loadFlag);
        // The value must not be empty, because a task without a duration also reads as an empty
        // string and the comparison below would then pass for nothing.
        if (value == "bar") {
            value = m_window.dock()->dropDurationForCurrentView();
            QVERIFY(!value.isEmpty());
        }
        QSignalSpy contexts(m_window.dock(), &AIActionDockWidget::itemCountForContextUIDChanged);
        QSignalSpy first(m_window.dock(), &AIActionDockWidget::deactivateFirstRun);
        const QString uid = m_window.dock()->addNewItem(-1, -1, false, QString(), true);
        QVERIFY(!uid.isEmpty());
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(field(uid, column).toString(), value);
        QCOMPARE(first.count(), 1);
        if (loadFlag == 1) {
            // The entry "cO:" is the context uid followed by an empty link type. Comparing the
            // whole list also shows that no second context was linked.
            QCOMPARE(links(uid), QStringList{"cO:"});
            QCOMPARE(contexts.count(), 1);
            QCOMPARE(contexts.at(0).at(0).toString(), QStringLiteral("cO"));
        }
    }

    // The day list adds one Inbox task with the bar's day, whatever project
    // its first row belongs to: no second write, none of that project's presets.
    void addInDayListGoesToTheInbox()
    {
        // This task gives the day list a row from a project that has a default context, and it
        // carries a priority of its own. Had the new task followed the first row, its project or
        // its links would show it.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, review_dt, priority) "
                     "values ('tDay', 'PROJECT-OWN', 'Due today', '2024-03-13 07:00:00 +0000', 2)"));
        load("INTERNAL REVIEW TODAY");
        // The list for today is the next-steps list with a day chosen on the bar, so the dock
        // reports the uid of the latter.
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));
        // Without this row in the list the test would prove little, as there would be no foreign
        // project to take presets from.
        QVERIFY(m_window.model()->indexForUID("tDay", QString()).isValid());
        const QDateTime day = m_window.map()->getDateTimeForDayPickerSelection();
        QVERIFY(day.isValid());
        QCOMPARE(m_window.dock()->dropDateForCurrentView(), day);
        const QString uid = m_window.dock()->addNewItem(-1, -1, true, QString(), true);
        QVERIFY(!uid.isEmpty());
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(field(uid, "review_dt").toString(), XAHelper::qDateTimeToSQLDate(day));
        QCOMPARE(links(uid), QStringList());
        // A single INSERT row shows that the date was part of the first write. A task made first
        // and dated afterwards would leave an UPDATE row as well.
        QCOMPARE(changeRows(uid), QStringList{"INSERT aiitems"});
    }

    void addInReadOnlySharedProjectMakesNothing()
    {
        // Flag 3 loads the uid as a shared project. Unlike the unknown level in addInProject(), a
        // refused add here sends no count signal at all.
        load("sZ", 3);
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        const int before = count("select count(*) from aiitems");
        QCOMPARE(m_window.dock()->addNewItem(-1, -1, true, QString(), true), QString());
        QCOMPARE(count("select count(*) from aiitems"), before);
        QCOMPARE(counts.count(), 0);
    }

    // A new task takes the lane of the selected card. With nothing selected it still goes to the
    // project shown, but gets no lane.
    void addOnKanbanKeepsTheLane()
    {
        load(kOwn);
        QVERIFY(exec("insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET, deleted_flag) "
                     "values ('LANE-OWN', 'Doing', 'P', 'PROJECT-OWN', 0)"));
        QVERIFY(exec("update aiitems set kanban_uid='LANE-OWN' where uid='TASK-ONE'"));
        // The lane and the card's place in it are written before the switch to the board.
        m_window.map()->setMapStyle(AIActionMapWidget::XA_MapStyle_KANBAN, false);
        m_window.map()->selectItemByUID("TASK-ONE", false);
        const QString inLane = m_window.dock()->addNewItem(-1, -1, false, QString(), false);
        QCOMPARE(field(inLane, "kanban_uid").toString(), QStringLiteral("LANE-OWN"));
        m_window.map()->selectItemByUID(QString(), false);
        const QString backlog = m_window.dock()->addNewItem(-1, -1, false, QString(), false);
        QCOMPARE(field(backlog, "aiprojects_uid").toString(), kOwn);
        QVERIFY(field(backlog, "kanban_uid").toString().isEmpty());
    }

    void addWithoutUpdateLeavesTheView()
    {
        load(kOwn);
        m_window.map()->selectItemByUID("TASK-ONE", false);
        QSignalSpy rebuilt(m_window.map(), &AIActionMapWidget::taskmapRebuilt);
        const QString uid = m_window.dock()->addNewItem(-1, 1, false, QStringLiteral("Quiet"), false);
        QVERIFY(!uid.isEmpty());
        // The pause gives a queued rebuild time to arrive; checking the count at once could miss
        // one that was merely late.
        QTest::qWait(150);
        QCOMPARE(rebuilt.count(), 0);
        QCOMPARE(m_window.map()->currentUID(), QStringLiteral("TASK-ONE"));
    }

    void addButtons()
    {
        load(kOwn);
        m_window.map()->selectItemByUID("TASK-ONE", false);
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        // The button's handler does its work through the event loop, so the uid of the new task is
        // taken from the count signal rather than from a return value.
        m_window.map()->qmlAddTopLevelButtonPressed();
        QTRY_COMPARE(counts.count(), 1);
        const QString uid = counts.at(0).at(0).toString();
        QVERIFY(field(uid, "super_uid").toString().isEmpty());
        QTRY_COMPARE(m_window.map()->editingUID(), uid);
    }

    // ---- A new task far off screen comes into view ---------------------------------

    // "Add at Top Level" in a project of 2,000 tasks, shown from its start:
    // the new row lands far beyond the viewport; the view follows it before
    // the title edit starts, the editor has the focus and what the user
    // types becomes the new task's title.
    void addFarOffScreenComesIntoView_data()
    {
        // The text is the name of the map's method and is called through the meta object, so it
        // has to match the method exactly.
        QTest::addColumn<QString>("view"); // the map view's command
        QTest::newRow("list") << "viewAsList";
        QTest::newRow("mind map") << "viewAsMindMap";
        QTest::newRow("work breakdown") << "viewAsWBS";
        QTest::newRow("board") << "viewAsKanban";
    }

    void addFarOffScreenComesIntoView()
    {
        QFETCH(QString, view);
        AIActionMapWidget *map = m_window.map();
        showLarge();
        // With 2000 tasks ahead of it the new row falls far below the window, which the test
        // needs: had it been visible already, the scroll position would not have to change.
        addManyTasks(2000);
        load(kOwn);
        QVERIFY(QMetaObject::invokeMethod(map, view.toLatin1().constData()));
        QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID("TASK-ONE"), 60000);
        map->selectItemByUID("TASK-ONE", false);
        // The view is moved to its start and its offsets are noted, so the comparison further down
        // measures the movement caused by the add alone.
        map->cornerOn(0, 0);
        const QVariantList before = scrollOf(map->nodeForUID("TASK-ONE"));
        // The focus has to be at rest before the task is added, as the test later depends on which
        // item receives the keys.
        QVERIFY(m_window.settleFocus());

        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        m_window.controller->addNewItemAtTopLevelAsDefault();
        QTRY_COMPARE_WITH_TIMEOUT(counts.count(), 1, 60000);
        const QString uid = counts.at(0).at(0).toString();
        QVERIFY(!uid.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(map->editingUID(), uid, 60000);
        QQuickItem *node = map->nodeForUID(uid);
        QVERIFY(node);
        // The row was off screen: the view moved to it, and shows it whole.
        QVERIFY(scrollOf(node) != before);
        QVERIFY2(shownWhole(node), qPrintable(view));
        // The editor is looked up each time: a rebuild meanwhile makes a new one.
        auto editor = [map, uid]() { return XAQMLHelper::findVisualItem(map->nodeForUID(uid), "inlineTitleEditor"); };
        QTRY_VERIFY_WITH_TIMEOUT(editor() && editor()->hasActiveFocus(), 60000);
        // The keys are sent to the window and not to the editor, so they reach the title only if
        // the editor really has the focus.
        for (const char c : QByteArray("Far away"))
            QTest::keyClick(m_window.root, c);
        QTest::keyClick(m_window.root, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(field(uid, "name").toString(), QStringLiteral("Far away"), 60000);
    }

    // A card moved (by the task panel's lane picker) into a long lane at the
    // far right of a board shown from its start is shown in its new place.
    void movedCardComesIntoView()
    {
        AIActionMapWidget *map = m_window.map();
        showLarge();
        // Twelve lanes make the board wider than the window. The lane chosen below therefore
        // starts outside the view once the board is scrolled to its start.
        for (int i = 0; i < 12; ++i)
            QVERIFY(exec("insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET, deleted_flag) "
                          "values (?, ?, 'P', 'PROJECT-OWN', 0)",
                          {QStringLiteral("LANE-%1").arg(i), QStringLiteral("Lane %1").arg(i)}));
        addManyTasks(400);
        load(kOwn);
        map->viewAsKanban();
        QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID("TASK-ONE"), 60000);
        // The lane farthest right gets the many tasks.
        QQuickItem *far = nullptr;
        // The lane with the largest x position is picked from the items on screen, so the test
        // does not assume that lanes stand in the order they were inserted. Only uids beginning
        // with LANE- count, which skips other columns of the board.
        for (QQuickItem *lane : m_window.item("mapContainer")->findChildren<QQuickItem *>("swimLaneContent_"))
            if (lane->property("uid").toString().startsWith("LANE-")
                && (!far || lane->property("kanbanSwimLaneX").toInt() > far->property("kanbanSwimLaneX").toInt()))
                far = lane;
        QVERIFY(far);
        const QString farLane = far->property("uid").toString();
        QVERIFY(exec("update aiitems set kanban_uid=? where uid like 'MANY-%'", {farLane}));
        map->reload(true);
        // MANY-0399 is the last of the 400 tasks. Once its card sits in the chosen lane, the
        // reload after the direct SQL write has reached the board.
        QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID("MANY-0399")
                                     && map->nodeForUID("MANY-0399")->parentItem()->property("uid") == farLane,
                                 60000);
        map->cornerOn(0, 0);
        // Confirms the starting point: the lane's first card must be out of view, or the moved
        // card could be visible without any scrolling.
        QVERIFY(!shownWhole(map->nodeForUID("MANY-0000")));

        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        map->moveAIItemToKanbanSwimLane("TASK-ONE", farLane);
        QTRY_VERIFY_WITH_TIMEOUT(rebuilt.count() >= 1, 60000);
        // The card is looked up again after the rebuild, since a node found earlier may have been
        // replaced.
        QQuickItem *card = map->nodeForUID("TASK-ONE");
        QVERIFY(card);
        QCOMPARE(card->parentItem()->property("uid").toString(), farLane);
        QVERIFY(shownWhole(card));
        QCOMPARE(field("TASK-ONE", "kanban_uid").toString(), farLane);
    }

    // ---- Filter toggles ----------------------------------------------------------

    void filterToggles()
    {
        AIActionDockWidget *dock = m_window.dock();
        load(kOwn);
        // Counts how often the dock brings a new model. The six filter changes up to the first
        // count below bring one each: completed, structure off and on, subfolders, and the task
        // kinds set and cleared.
        QSignalSpy models(dock, &AIActionDockWidget::actionModelChanged);
        // Before: only in the Recently Completed section.
        const QModelIndex done = m_window.model()->indexForUID("TASK-DONE", QString());
        // A completed task may be missing from the model or sit under a section row, which gives
        // its index a parent. After the toggle it has to be there with no parent, among the normal
        // rows.
        QVERIFY(!done.isValid() || done.parent().isValid());
        dock->updateCompletedByMenuSelection(true);
        QCOMPARE(dock->completedFilter(), 3);
        QCOMPARE(dock->listArgumentsForCurrentList().completedFlag, 3);
        QVERIFY(dock->showCompleted());
        QVERIFY(m_window.model()->indexForUID("TASK-DONE", QString()).isValid());
        QVERIFY(!m_window.model()->indexForUID("TASK-DONE", QString()).parent().isValid());
        QQuickItem *button = m_window.item("showCompletedToggleButton");
        QVERIFY(button);
        QCOMPARE(button->property("checked").toBool(), true);

        dock->updateTaskStructureByMenuSelection(false);
        QCOMPARE(dock->listArgumentsForCurrentList().structureFlag, 1);
        QVERIFY(!dock->showTaskStructure());
        dock->updateTaskStructureByMenuSelection(true);
        QCOMPARE(dock->listArgumentsForCurrentList().structureFlag, 0);

        // The first argument is for subprojects and the second for subcontexts. Hiding the former
        // and showing the latter gives the in-place flag 2, and the two getters confirm which is
        // which.
        dock->updateInPlaceSubfoldersByMenuSelection(false, true);
        QCOMPARE(dock->listArgumentsForCurrentList().inPlaceFlag, 2);
        QVERIFY(!dock->showInPlaceSubprojects());
        QVERIFY(dock->showInPlaceSubcontexts());

        dock->updateAIDByMenuSelection(true, false, true, false);
        // The four switches become bits of one number. The first counts 1 and the third counts 4,
        // so these two together give 5, and with none set the filter returns to 0.
        QCOMPARE(dock->listArgumentsForCurrentList().aidFilter, 5);
        // A task-kind filter lists the tasks flat.
        QCOMPARE(dock->listArgumentsForCurrentList().structureFlag, 1);
        dock->updateAIDByMenuSelection(false, false, false, false);
        QCOMPARE(dock->listArgumentsForCurrentList().aidFilter, 0);
        // Clearing the kinds brings the structure back too, since the flat list was only a result
        // of the filter.
        QCOMPARE(dock->listArgumentsForCurrentList().structureFlag, 0);
        QCOMPARE(models.count(), 6);

        dock->updateDashboardScopeByMenuSelection(2);
        QCOMPARE(dock->dashboardScope(), 2);
        // The dashboard's scope is stored without loading the list, so the number of models stays
        // at six.
        QCOMPARE(models.count(), 6);

        // The work area's toggle: the window inverts the filter and its mark.
        QSignalSpy toggled(dock, &AIActionDockWidget::toggleCompletedTriggered);
        m_window.map()->qmlShowCompletedToggleButtonPressed();
        QTRY_COMPARE(toggled.count(), 1);
        QVERIFY(!dock->showCompleted());
        QCOMPARE(button->property("checked").toBool(), false);
    }

    // ---- Deleting and rescheduling the selection ----------------------------------------

    void deleteAndUndelete()
    {
        load(kOwn);
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        QSignalSpy contexts(m_window.map(), &AIActionMapWidget::itemCountForContextUIDChanged);
        QSignalSpy models(m_window.dock(), &AIActionDockWidget::actionModelChanged);
        // One delete sends two counts in a fixed order: the first names the task, the second the
        // trash list. Undoing it sends the same pair, which is why the spy is cleared in between.
        m_window.dock()->deleteItemWithUID("TASK-ONE");
        QCOMPARE(field("TASK-ONE", "deleted_flag").toInt(), 1);
        QVERIFY(!m_window.model()->indexForUID("TASK-ONE", QString()).isValid());
        QCOMPARE(models.count(), 1);
        QCOMPARE(counts.count(), 2);
        QCOMPARE(counts.at(0), args("TASK-ONE", QString()));
        QCOMPARE(counts.at(1), args(QString(), "GLOBAL DELETED"));
        QVERIFY(contexts.count() >= 1);
        QCOMPARE(contexts.at(0).at(0).toString(), QStringLiteral("cH"));

        counts.clear();
        m_window.dock()->undoDeleteItemWithUID("TASK-ONE");
        QCOMPARE(field("TASK-ONE", "deleted_flag").toInt(), 0);
        QVERIFY(m_window.model()->indexForUID("TASK-ONE", QString()).isValid());
        QCOMPARE(counts.count(), 2);
        QCOMPARE(counts.at(0), args("TASK-ONE", QString()));
        QCOMPARE(counts.at(1), args(QString(), "GLOBAL DELETED"));

        // A task of another list: no reload, the counts all the same.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('TASK-OTHER', 'pB', 'other')"));
        models.clear();
        counts.clear();
        m_window.dock()->deleteItemWithUID("TASK-OTHER");
        QCOMPARE(field("TASK-OTHER", "deleted_flag").toInt(), 1);
        QCOMPARE(models.count(), 0);
        QCOMPARE(counts.count(), 2);
    }

    // Each caller that writes through the task commands: the stored value,
    // and exactly one dataChanged for each row it changed.
    void callersAnnounceEachRowOnce_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("inspector priority") << "priority" << "TASK-ONE" << "priority" << "3";
        QTest::newRow("inspector duration") << "duration" << "TASK-ONE" << "duration" << "45";
        QTest::newRow("inspector due date") << "due" << "TASK-ONE" << "end_dt" << "2024-03-11 08:00:00 +0000";
        // Only TASK-TWO is given a due date by the test, so clearing the date on it is a real
        // change.
        QTest::newRow("inspector due date cleared") << "due:clear" << "TASK-TWO" << "end_dt" << "";
        QTest::newRow("inspector repeat rule") << "repeat" << "TASK-ONE" << "repeat" << "d01";
        QTest::newRow("task panel title") << "title" << "TASK-ONE" << "name" << "Renamed";
        // The star stands for a value that only has to be present, as the time of completion is
        // not known beforehand.
        QTest::newRow("subtask picker completes") << "subtask" << "TASK-THREE" << "completed_dt" << "*";
        QTest::newRow("task panel priority") << "panel:priority" << "TASK-ONE" << "priority" << "2";
        // A leading @ marks a local time that the test converts to the stored form before
        // comparing.
        QTest::newRow("task panel due date") << "panel:due" << "TASK-ONE" << "end_dt" << "@2024-03-11 09:00";
    }

    void callersAnnounceEachRowOnce()
    {
        QFETCH(QString, caller);
        QFETCH(QString, uid);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QVERIFY(exec("update aiitems set end_dt='2024-03-12 08:00:00 +0000' where uid='TASK-TWO'"));
        load(kOwn);
        AIActionMapWidget *map = m_window.map();
        map->selectItemByUID(uid, false);
        // The spy is created only after the selection has settled and the scene is rebuilt, so
        // announcements that belong to loading the list are not counted.
        QTRY_VERIFY_WITH_TIMEOUT(map->currentUID() == uid && !map->scene()->rebuildInProgress(), 60000);
        ActionModel *model = m_window.model();
        QVERIFY(model->indexForUID(uid, QString()).isValid());
        QSignalSpy rows(model, &QAbstractItemModel::dataChanged);
        if (caller == "priority")
            map->selectedItemPriorityChanged(3);
        else if (caller == "duration")
            map->selectedItemDurationChanged(45);
        else if (caller == "due")
            map->dateChanged("end_dt", "2024-03-11 08:00:00 +0000", false);
        else if (caller == "due:clear")
            map->dateChanged("end_dt", QString(), false);
        else if (caller == "repeat")
            map->repeatStringChanged(QStringLiteral("d01"));
        else if (caller == "title")
            map->taskEdits()->selectedItemTitleChanged(QStringLiteral("Renamed"));
        else if (caller == "subtask")
            map->toggleSubtaskCompleted(uid);
        else if (caller.startsWith("panel:")) {
            TaskPanelController *panel = m_window.taskPanel();
            // The panel follows the map's selection with a delay. Its uid is awaited, and what was
            // announced meanwhile is cleared, so that only the write by setField() is counted.
            QTRY_COMPARE_WITH_TIMEOUT(panel->uid(), uid, 60000);
            rows.clear();
            if (caller == "panel:priority")
                QVERIFY(panel->setField("priority", 2));
            else
                QVERIFY(panel->setField("end_dt", "2024-03-11 09:00"));
        }
        // The panel takes the user's local time while the table holds UTC. With a clock one hour
        // ahead of UTC, 09:00 is stored as 2024-03-11 08:00:00 +0000.
        if (stored.startsWith('@'))
            stored = XAHelper::qDateTimeToSQLDate(QDateTime::fromString(stored.mid(1), "yyyy-MM-dd HH:mm"));
        if (stored == "*")
            QVERIFY(!field(uid, column).toString().isEmpty());
        else
            QCOMPARE(field(uid, column).toString(), stored);
        QCOMPARE(changeRows(uid), QStringList{"UPDATE aiitems"});
        // One announcement, for the task's row.
        QCOMPARE(rows.count(), 1);
        // The announcement may name another column of the row, so the uid is read from column 2 of
        // the same row.
        const QModelIndex first = rows.at(0).at(0).toModelIndex();
        QCOMPARE(first.sibling(first.row(), 2).data().toString(), uid);
    }

    // A subtask's check box in the task panel: the subtask is completed or
    // reopened by one write with its change-log row and one undo record,
    // and the window's Undo puts the former state back.
    void subtaskCheckBoxUndo_data()
    {
        QTest::addColumn<QString>("before");   // the subtask's completed_dt
        QTest::newRow("complete an open subtask") << QString();
        QTest::newRow("reopen a completed subtask") << QStringLiteral("2024-01-02 10:00:00 +0000");
    }

    void subtaskCheckBoxUndo()
    {
        QFETCH(QString, before);
        // An empty test value is bound as NULL and not as an empty string, so the open subtask is
        // stored the way an open task normally is.
        QVERIFY(exec("update aiitems set super_uid='TASK-ONE', completed_dt=? where uid='TASK-TWO'",
                     {before.isEmpty() ? QVariant(QVariant::String) : QVariant(before)}));
        load(kOwn);
        AIActionMapWidget *map = m_window.map();
        map->selectItemByUID("TASK-ONE", false);
        QTRY_VERIFY_WITH_TIMEOUT(map->currentUID() == "TASK-ONE" && !map->scene()->rebuildInProgress(), 60000);
        MainWindowQMLIntegrated *window = m_window.controller;
        // The size is noted so that the test asks for exactly one more record, whatever the list
        // held before.
        const int records = window->undoList().size();
        QSignalSpy undo(map, &AIActionMapWidget::undoableActionTriggered);
        map->toggleSubtaskCompleted("TASK-TWO");
        // The state has to flip: a subtask that was open must now have a date, and one that had a
        // date must now have none. For the open case this reads as false equals false.
        QCOMPARE(field("TASK-TWO", "completed_dt").toString().isEmpty(), !before.isEmpty());
        QCOMPARE(changeRows("TASK-TWO"), QStringList{"UPDATE aiitems"});
        QCOMPARE(undo.count(), 1);
        auto *record = undo.at(0).at(0).value<UndoRedoObject *>();
        // The record names the subtask although its parent is the selected task, so Undo changes
        // the subtask and leaves the parent alone.
        QCOMPARE(record->itemUID(), QStringLiteral("TASK-TWO"));
        QCOMPARE(record->oldValue().toString(), before);
        QTRY_COMPARE_WITH_TIMEOUT(window->undoList().size(), records + 1, 60000);
        window->undo();
        QTRY_COMPARE_WITH_TIMEOUT(field("TASK-TWO", "completed_dt").toString(), before, 60000);
    }

    // A subtask with an open subtask of its own: the check box completes
    // both without a question, each with its change-log row and undo record.
    void subtaskCheckBoxCompletesOpenSubtasks()
    {
        // The two updates build a chain: TASK-ONE holds TASK-TWO, which holds TASK-THREE. The box
        // of the middle task is ticked, so completion has to go down to its child but not up to
        // its parent.
        QVERIFY(exec("update aiitems set super_uid='TASK-ONE' where uid='TASK-TWO'"));
        QVERIFY(exec("update aiitems set super_uid='TASK-TWO' where uid='TASK-THREE'"));
        load(kOwn);
        AIActionMapWidget *map = m_window.map();
        map->selectItemByUID("TASK-ONE", false);
        QTRY_VERIFY_WITH_TIMEOUT(map->currentUID() == "TASK-ONE" && !map->scene()->rebuildInProgress(), 60000);
        QStringList titles;
        // A question would be recorded here and answered with 0, the cancelling answer, so the
        // test would notice it both by the title and by tasks left open.
        XAQMLHelper::setResponder([&](const QString &, const QStringList &texts) {
            titles << texts.value(0);
            return 0;
        });
        QSignalSpy undo(map, &AIActionMapWidget::undoableActionTriggered);
        map->toggleSubtaskCompleted("TASK-TWO");
        QCOMPARE(titles, QStringList());
        QVERIFY(!field("TASK-TWO", "completed_dt").toString().isEmpty());
        QVERIFY(!field("TASK-THREE", "completed_dt").toString().isEmpty());
        QCOMPARE(changeRows("TASK-TWO"), QStringList{"UPDATE aiitems"});
        QCOMPARE(changeRows("TASK-THREE"), QStringList{"UPDATE aiitems"});
        QCOMPARE(undo.count(), 2);
        QVERIFY(field("TASK-ONE", "completed_dt").toString().isEmpty());
    }

    // A daily task in the next-steps list of this week: one generated row a
    // day, all under the task's uid, the latest first. Ticking today's row
    // completes today's occurrence (not the first row of the uid); two
    // ticks queued on another day's row before either runs (a double click)
    // touch that day's occurrence alone: one stored row, no other day done.
    void tickingAnOccurrenceCompletesThatDay()
    {
        const QDate today = XAClock::today();
        const QDate other = showWeekOfDailyTask();
        QVERIFY(other.isValid());
        AIActionMapWidget *map = m_window.map();

        // Today's row as its check box reaches it: through its node.
        QTRY_VERIFY_WITH_TIMEOUT(occurrenceNode(today), 60000);
        // The index is taken from the node of the day. Looking it up by uid would give the first
        // row of the series, which is the latest day and not today.
        map->toggleCompletedForIndex(map->indexForNode(occurrenceNode(today)));
        QTRY_COMPARE_WITH_TIMEOUT(instances(" and completed_dt is not null"), 1, 60000);
        QCOMPARE(instances(storedOn(today) + " and completed_dt is not null"), 1);
        QCOMPARE(instances(""), 1);
        // The series keeps its own row open: completing a day adds an instance and does not touch
        // the rule's row.
        QVERIFY(field("TASK-TWO", "completed_dt").isNull());

        QTRY_VERIFY_WITH_TIMEOUT(occurrenceRow(other).isValid() && !map->scene()->rebuildInProgress(), 60000);
        // Both calls get the same index before the event loop runs again, so the second is queued
        // while the first has yet to change the list.
        const QModelIndex row = occurrenceRow(other);
        map->toggleCompletedForIndex(row);
        map->toggleCompletedForIndex(row);
        QTRY_COMPARE_WITH_TIMEOUT(instances(storedOn(other)), 1, 60000);
        // Leaves time for the second queued tick. Two instances must remain, today's and the other
        // day's; a third would mean that the second tick had hit a different day.
        QTest::qWait(200);
        QCOMPARE(instances(""), 2);
        QCOMPARE(instances(storedOn(today) + " and completed_dt is not null"), 1);
        QVERIFY(field("TASK-TWO", "completed_dt").isNull());
    }

    // The same week: today's row dragged by the mouse onto a date button of
    // the bar moves today's occurrence to that day (the drag's own formats,
    // read as the bar's drop reads them); a drag of two selected days moves
    // those two. The task's other days and its own date stay.
    void draggingAnOccurrenceToADateMovesThatDay()
    {
        const QDate today = XAClock::today();
        const QDate other = showWeekOfDailyTask();
        QVERIFY(other.isValid());
        AIActionMapWidget *map = m_window.map();
        const QVariant ruleDate = field("TASK-TWO", "review_dt");
        // Twenty days ahead lies outside the shown week, so the date cannot be confused with one
        // of the days on the list.
        const QDate target = today.addDays(20);
        // The button passes a whole day from 00:00 to 23:59:59, yet the moved occurrence is
        // expected at 09:00: the drop changes the day and keeps the time.
        const QString moved = " and review_dt='" + XAHelper::qDateTimeToSQLDate(QDateTime(target, QTime(9, 0))) + "'";

        // The row's drag, as a mouse drag starts it.
        QTRY_VERIFY_WITH_TIMEOUT(occurrenceNode(today) && occurrenceNode(today)->isVisible(), 60000);
        QQuickItem *node = occurrenceNode(today);
        QVariantMap dragged;
        // The runner takes the place of running the drag, which would wait for a real drop. It
        // copies the formats while the drag object still exists and reports that nothing was
        // dropped; the test makes the drop itself afterwards.
        XAQuickItemViewDrag::setDragRunner([&](QDrag *drag, Qt::DropActions) {
            for (const QString &format : drag->mimeData()->formats())
                dragged.insert(format, QString::fromUtf8(drag->mimeData()->data(format)));
            return Qt::IgnoreAction;
        });
        const QPoint from = node->mapToScene(QPointF(node->width() / 2, node->height() / 2)).toPoint();
        QTest::mousePress(m_window.root, Qt::LeftButton, Qt::NoModifier, from);
        // The two moves, 12 and then 30 pixels down, carry the pointer far enough for the press to
        // count as a drag rather than a click.
        QTest::mouseMove(m_window.root, from + QPoint(0, 12));
        QTest::mouseMove(m_window.root, from + QPoint(0, 30));
        QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 30));
        // The runner refers to a local map, so it is removed as soon as the mouse is released.
        XAQuickItemViewDrag::setDragRunner(nullptr);
        QVERIFY(!dragged.isEmpty());
        QVERIFY(dropOnDateButton(dragged, target));
        QTRY_COMPARE_WITH_TIMEOUT(instances(moved), 1, 60000);
        QCOMPARE(instances(storedOn(today) + moved), 1);
        QCOMPARE(instances(""), 1);
        QCOMPARE(field("TASK-TWO", "review_dt"), ruleDate);

        // Two other days of the week selected and dragged together.
        const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
        QList<QDate> days;
        // Takes the first two days of the week that are not today. On a Wednesday these are Sunday
        // and Monday; on a Sunday they are Monday and Tuesday.
        for (int i = 0; i < 7 && days.size() < 2; ++i)
            if (sunday.addDays(i) != today)
                days << sunday.addDays(i);
        // The first drop changed the list, so the rows are awaited again before their indexes are
        // used for the selection.
        QTRY_VERIFY_WITH_TIMEOUT(occurrenceRow(days.at(0)).isValid() && occurrenceRow(days.at(1)).isValid()
                                     && !map->scene()->rebuildInProgress(),
                                 60000);
        QItemSelectionModel *selection = map->selectionModelForCurrentPanel();
        QVERIFY(selection);
        selection->clearSelection();
        selection->select(occurrenceRow(days.at(0)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->select(occurrenceRow(days.at(1)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        map->clearMultiSelectionDrag();
        QVariantMap several = map->multiSelectionDragData();
        // This data is taken from the map without a mouse drag, so the drag token is added by hand
        // before the drop rules see it.
        several.insert(XAHelper::dragTokenFormat(), XAHelper::dragToken());
        QVERIFY(dropOnDateButton(several, target));
        // Today's occurrence already lies on the target day, so the two new ones bring the number
        // to three.
        QTRY_COMPARE_WITH_TIMEOUT(instances(moved), 3, 60000);
        QCOMPARE(instances(storedOn(days.at(0)) + moved), 1);
        QCOMPARE(instances(storedOn(days.at(1)) + moved), 1);
        QCOMPARE(instances(""), 3);
        QCOMPARE(field("TASK-TWO", "review_dt"), ruleDate);
    }

    // The same week: today's row and another day's, selected, get a new review
    // date from the task menu's "Set Next Review": those two days move, each
    // as an instance of its own; the task's other days and its own date stay.
    void reschedulingOccurrencesByTheMenuMovesThoseDays()
    {
        const QDate today = XAClock::today();
        const QDate other = showWeekOfDailyTask();
        QVERIFY(other.isValid());
        AIActionMapWidget *map = m_window.map();
        const QVariant ruleDate = field("TASK-TWO", "review_dt");
        // The time of 15:00 differs from the series' 09:00 on purpose: the menu sets the whole
        // date and time, where a drop on a date button keeps the time.
        const QDateTime target(today.addDays(20), QTime(15, 0));
        const QString moved = " and review_dt='" + XAHelper::qDateTimeToSQLDate(target) + "'";
        QItemSelectionModel *selection = map->selectionModelForCurrentPanel();
        QVERIFY(selection);
        selection->clearSelection();
        selection->select(occurrenceRow(today), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->select(occurrenceRow(other), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy undo(m_window.dock(), &AIActionDockWidget::undoableActionTriggered);
        m_window.dock()->setReviewDateForSelection(target);
        QCOMPARE(instances(moved), 2);
        QCOMPARE(instances(storedOn(today) + moved), 1);
        QCOMPARE(instances(storedOn(other) + moved), 1);
        QCOMPARE(instances(""), 2);
        QCOMPARE(field("TASK-TWO", "review_dt"), ruleDate);
        // There is one undo record for each moved day. Each names the new instance and not the
        // series, so undoing it cannot shift the rule's own date.
        QCOMPARE(undo.count(), 2);
        for (const QList<QVariant> &signal : undo)
            QVERIFY(signal.at(0).value<UndoRedoObject *>()->itemUID() != QLatin1String("TASK-TWO"));
    }

    // A link's add form with a rich-text note while the Inbox is shown: the
    // note and its mark in one write, one announcement of the new row for it.
    void urlAddWritesTheNoteOnce()
    {
        load("GLOBAL INBOX");
        ActionModel *model = m_window.model();
        // The Inbox is loaded first so that the new row lands in the model being watched.
        QSignalSpy rows(model, &QAbstractItemModel::dataChanged);
        QVERIFY(m_window.dock()->osRequestedAdd("From a link", "<b>Bold</b> note", true));
        QStringList announced;
        for (const QList<QVariant> &signal : qAsConst(rows)) {
            const QModelIndex first = signal.at(0).toModelIndex();
            announced << first.sibling(first.row(), 2).data().toString();
        }
        QSqlQuery query(master());
        // The call only returns whether it worked, so the new task is found by its title. The
        // column delegatedto holds the mark for a rich-text note, which is expected to be 1.
        QVERIFY(query.exec("select uid, comment, delegatedto from aiitems where name='From a link'") && query.next());
        const QString uid = query.value(0).toString();
        QVERIFY(query.value(1).toString().contains("Bold"));
        QCOMPARE(query.value(2).toInt(), 1);
        // The task is inserted first and the note follows in one update. Writing the note and its
        // mark separately would add a third row here.
        QCOMPARE(changeRows(uid), (QStringList{"INSERT aiitems", "UPDATE aiitems"}));
        QCOMPARE(announced, QStringList{uid});
        const QModelIndex row = m_window.model()->indexForUID(uid, QString());
        QVERIFY(row.isValid());
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->currentUID(), uid, 60000);
        // Column 12 of the model carries the same mark, so the list already knows the note's kind
        // without another load.
        QCOMPARE(row.sibling(row.row(), 12).data().toInt(), 1);
    }

    // Reopening a card's task on the board: the card takes the reopened
    // state from its row's announcement; the board is not rebuilt.
    void reopenOnTheBoardRefreshesTheCard()
    {
        load(kOwn);
        AIActionMapWidget *map = m_window.map();
        map->viewAsKanban();
        QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID("TASK-TWO") && !map->scene()->rebuildInProgress(), 60000);
        // The completion is written behind the model's back, so the card would still look open.
        // Its property is therefore set by hand on the lines below, which makes the later change
        // back to false visible.
        QVERIFY(exec("update aiitems set completed_dt='2024-03-12 08:00:00 +0000' where uid='TASK-TWO'"));
        QQuickItem *card = map->nodeForUID("TASK-TWO");
        card->setProperty("itemCompleted", true);
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        QSignalSpy rows(m_window.model(), &QAbstractItemModel::dataChanged);
        map->uncompleteItem("TASK-TWO", false);
        QVERIFY(field("TASK-TWO", "completed_dt").toString().isEmpty());
        QCOMPARE(rows.count(), 1);
        // The pointer has to be the same: a rebuilt board would have made a new card with the
        // right state and hidden a missing refresh.
        QCOMPARE(map->nodeForUID("TASK-TWO"), card);
        QCOMPARE(card->property("itemCompleted").toBool(), false);
        QTest::qWait(100);
        QCOMPARE(rebuilt.count(), 0);
    }

    // Completing and reopening a row of the list refresh its node in place:
    // its check and completion date follow the stored value each time, the
    // node stays the same item, and an edit of another column afterwards
    // still reaches the node.
    void completionRefreshesTheRowInPlace()
    {
        load(kOwn);
        AIActionMapWidget *map = m_window.map();
        QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID("TASK-TWO") && !map->scene()->rebuildInProgress(), 60000);
        // The node is kept and compared after the change, since an equal uid alone would not show
        // that the item survived.
        QQuickItem *node = map->nodeForUID("TASK-TWO");
        const QString title = node->property("itemTitle").toString();
        QVERIFY(!title.isEmpty());
        QCOMPARE(node->property("itemCompleted").toBool(), false);

        map->toggleCompletedForIndex(m_window.model()->indexForUID("TASK-TWO", QString()));
        QTRY_VERIFY_WITH_TIMEOUT(!field("TASK-TWO", "completed_dt").toString().isEmpty(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(node->property("itemCompleted").toBool(), true, 60000);
        QCOMPARE(map->nodeForUID("TASK-TWO"), node);
        // The stored time's own year and day, as the row shows the date.
        const QDateTime stored = QDateTime::fromString(field("TASK-TWO", "completed_dt").toString().left(19),
                                                       "yyyy-MM-dd HH:mm:ss");
        QVERIFY(stored.isValid());
        const QString shown = node->property("itemCompletedDTS").toString();
        // Only the last two digits of the year are looked for, such as 24, so the test holds for
        // both short and long date formats.
        QVERIFY2(shown.contains(QString::number(stored.date().year()).right(2)), qPrintable(shown));
        QCOMPARE(node->property("itemTitle").toString(), title);

        map->uncompleteItem("TASK-TWO", false);
        QVERIFY(field("TASK-TWO", "completed_dt").toString().isEmpty());
        QCOMPARE(node->property("itemCompleted").toBool(), false);
        QCOMPARE(node->property("itemCompletedDTS").toString(), QString());

        // Another column written through the model: the node takes it.
        const QModelIndex row = m_window.model()->indexForUID("TASK-TWO", QString());
        QVERIFY(m_window.model()->setData(row.sibling(row.row(), col(TaskColumn::Name)), "Renamed row"));
        QTRY_COMPARE_WITH_TIMEOUT(node->property("itemTitle").toString(), QStringLiteral("Renamed row"), 60000);
    }

    // Restoring from the trash: the task comes back at its project's top
    // level with one undo record; the multi-selection trash takes each
    // subtree along and leaves no undo record.
    void restoreAndTrashSubtrees()
    {
        // Parent and subtask are both in the trash and only the subtask is restored. Its parent
        // stays deleted, so the link to it has to be cleared for the task to show at the top
        // level.
        QVERIFY(exec("update aiitems set super_uid='TASK-ONE' where uid='TASK-TWO'"));
        QVERIFY(exec("update aiitems set deleted_flag=1 where uid in ('TASK-ONE', 'TASK-TWO')"));
        load(kOwn);
        QSignalSpy undo(m_window.map(), &AIActionMapWidget::undoableActionTriggered);
        m_window.map()->undeleteItem("TASK-TWO");
        // The flag is compared as text because a restored task has no value in it; the number 0
        // would fail here.
        QTRY_COMPARE_WITH_TIMEOUT(field("TASK-TWO", "deleted_flag").toString(), QString(), 60000);
        QCOMPARE(field("TASK-TWO", "super_uid").toString(), QString());
        QCOMPARE(undo.count(), 1);
        auto *record = undo.at(0).at(0).value<UndoRedoObject *>();
        QCOMPARE(record->itemUID(), QStringLiteral("TASK-TWO"));
        QCOMPARE(record->oldValue().toString(), QStringLiteral("1"));
        // A live task is not "restored" again.
        m_window.map()->undeleteItem("TASK-THREE");
        QTest::qWait(20);
        QCOMPARE(undo.count(), 1);
        QCOMPARE(changeRows("TASK-THREE"), QStringList());

        // TASK-DONE becomes an open child of TASK-TWO and is not selected itself, so finding it in
        // the trash later proves that the subtree was taken along.
        QVERIFY(exec("update aiitems set super_uid='TASK-TWO', completed_dt=null where uid='TASK-DONE'"));
        load(kOwn);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.model()->indexForUID("TASK-THREE", QString()).isValid(), 60000);
        AIActionMapWidget *map = m_window.map();
        map->selectItemByUID("TASK-TWO", false);
        map->changeSelectionByIndex("task", m_window.model()->indexForUID("TASK-THREE", QString()),
                                    Qt::ControlModifier);
        // Two rows are selected while three tasks are checked below; the third is the child.
        QCOMPARE(map->selectionCount(), 2);
        undo.clear();
        map->_delSelectedItem();
        QCOMPARE(field("TASK-TWO", "deleted_flag").toInt(), 1);
        QCOMPARE(field("TASK-THREE", "deleted_flag").toInt(), 1);
        QCOMPARE(field("TASK-DONE", "deleted_flag").toInt(), 1);
        QCOMPARE(undo.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window.model()->indexForUID("TASK-TWO", QString()).isValid(), 60000);
    }

    // A selection past the worker's threshold is trashed on a worker's
    // connection behind the progress overlay: every task and subtask once,
    // each with its change-log and dispatch rows, the rows leave the list
    // and the project's counter follows.
    void bigSelectionTrashedOnAWorker()
    {
        const int tasks = 2200;
        // One transaction around the inserts spares a commit for each of the 2200 rows.
        QVERIFY(master().transaction());
        for (int i = 0; i < tasks; ++i) {
            // Every tenth task is a child of the one before it, so BIG-9 lies under BIG-8 and
            // BIG-19 under BIG-18. That makes 220 subtasks, which are selected themselves and are
            // also part of a selected subtree.
            const QString parent = i % 10 == 9 ? QString("BIG-%1").arg(i - 1) : QString();
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values (?, ?, ?, ?)",
                         {QString("BIG-%1").arg(i), kOwn, QString("Big %1").arg(i),
                          parent.isEmpty() ? QVariant(QVariant::String) : QVariant(parent)}));
        }
        QVERIFY(master().commit());
        load(kOwn);
        AIActionMapWidget *map = m_window.map();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.model()->indexForUID("BIG-2199", QString()).isValid(), 60000);
        const int logBefore = count("select count(*) from aisynclog");
        const int queueBefore = count("select count(*) from aisyncdispatch");
        m_window.controller->selectAll();
        // Selecting everything also takes the project's other tasks, so the totals that are not
        // limited to BIG uids are compared with at least 2200.
        QVERIFY(map->selectionCount() >= tasks);
        QSignalSpy recounts(map, &AIActionMapWidget::itemCountInListChanged);
        map->_delSelectedItem();
        // The count is taken right after the call, so the call has to return only when the
        // worker's writes are stored and readable on this connection.
        QCOMPARE(count("select count(*) from aiitems where uid like 'BIG-%' and deleted_flag=1"), tasks);
        QCOMPARE(count("select count(*) from aisynclog where uid like 'BIG-%'"), tasks);
        const int logged = count("select count(*) from aisynclog") - logBefore;
        QVERIFY(logged >= tasks);
        // Each change-log row needs exactly one dispatch row; the two differences are compared
        // because the tables may hold older rows.
        QCOMPARE(count("select count(*) from aisyncdispatch") - queueBefore, logged);
        // BIG-9 is reached twice, by the selection and through its parent, and still must be
        // written once.
        QCOMPARE(changeRows("BIG-9"), QStringList{"UPDATE aiitems"});
        // The overlay told the user what runs.
        QObject *overlay = m_window.root->findChild<QObject *>("workProgressOverlay");
        QVERIFY(overlay);
        QCOMPARE(overlay->property("text").toString(), QString("Moving tasks to the Trash..."));
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->property("opened").toBool(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window.model()->indexForUID("BIG-0", QString()).isValid(), 60000);
        // The project is recounted once, not once per task.
        int projectRecounts = 0;
        // The second argument of the signal is the list being recounted, so this counts the
        // signals for the own project only.
        for (const QList<QVariant> &signal : qAsConst(recounts))
            projectRecounts += signal.at(1).toString() == kOwn ? 1 : 0;
        QCOMPARE(projectRecounts, 1);
        QVERIFY(recounts.count() < 10);

        // Emptying that trash runs on a worker too: each task purged once
        // with its rows.
        const int logBeforePurge = count("select count(*) from aisynclog");
        map->emptyTrash();
        // Purging keeps the row and sets its flag to 2, where 1 means it is in the trash.
        QCOMPARE(count("select count(*) from aiitems where uid like 'BIG-%' and deleted_flag=2"), tasks);
        // By now each task has two log rows, one from trashing and one from purging, which makes
        // 4400.
        QCOMPARE(count("select count(*) from aisynclog where uid like 'BIG-%'"), 2 * tasks);
        QVERIFY(count("select count(*) from aisynclog") - logBeforePurge >= tasks);
        QCOMPARE(overlay->property("text").toString(), QString("Emptying the Trash..."));
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->property("opened").toBool(), 60000);
    }

    void deleteButtonAsksAndTrashes()
    {
        load(kOwn);
        m_window.map()->selectItemByUID("TASK-THREE", false);
        // The button asks first, and the answer comes from the responder set in init(), which
        // confirms.
        m_window.map()->qmlDeleteButtonPressed();
        QTRY_COMPARE(field("TASK-THREE", "deleted_flag").toInt(), 1);
    }

    void rescheduleSelection()
    {
        // Only TASK-ONE has a date beforehand, so it is the one task whose old value is checked in
        // its undo record.
        QVERIFY(exec("update aiitems set review_dt='2024-03-11 08:00:00 +0000' where uid='TASK-ONE'"));
        load(kOwn);
        AIActionMapWidget *map = m_window.map();
        map->selectItemByUID("TASK-ONE", false);
        // The Ctrl key adds a row to the selection instead of replacing it, so the two calls bring
        // it to three.
        map->changeSelectionByIndex("task", m_window.model()->indexForUID("TASK-TWO", QString()), Qt::ControlModifier);
        map->changeSelectionByIndex("task", m_window.model()->indexForUID("TASK-THREE", QString()), Qt::ControlModifier);
        QCOMPARE(map->selectionModel()->selectedRows().size(), 3);
        QSignalSpy undo(m_window.dock(), &AIActionDockWidget::undoableActionTriggered);
        QSignalSpy dates(m_window.dock(), &AIActionDockWidget::itemDateChanged);
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        MainWindowQMLIntegrated *window = m_window.controller;
        // Starting from an empty undo list lets the test count three records exactly and see the
        // menu entry change from disabled to enabled. The loop ends because each undo takes a
        // record off the list.
        while (!window->undoList().isEmpty())
            window->undo();
        QAction *undoItem = window->menuAction(MainWindowQMLIntegrated::CmdUndo);
        QVERIFY(undoItem && !undoItem->isEnabled());
        // The expected texts below hold 08:00 UTC for this local 09:00, so the test needs a time
        // zone that is one hour ahead of UTC on that day.
        const QDateTime next(QDate(2024, 3, 20), QTime(9, 0));
        m_window.dock()->setReviewDateForSelection(next);
        // The window's undo list holds the three records and its Edit menu
        // offers Undo at once (the menu is refreshed once more afterwards).
        QCOMPARE(window->undoList().size(), 3);
        // The window must hold the very objects the signals carried, in the same order, and not
        // copies of them.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(window->undoList().at(i), undo.at(i).at(0).value<UndoRedoObject *>());
        QVERIFY(undoItem->isEnabled());
        // The rebuild is put off until after the call. Three changed dates therefore lead to the
        // single rebuild awaited further down, and not to one for each task.
        QCOMPARE(rebuilt.count(), 0);
        QCOMPARE(dates.count(), 1);
        QCOMPARE(undo.count(), 3);
        QStringList uids;
        for (const QList<QVariant> &signal : undo) {
            auto *record = signal.at(0).value<UndoRedoObject *>();
            QCOMPARE(record->actionType(), 7);
            QCOMPARE(record->changedField(), QStringLiteral("review_dt"));
            QCOMPARE(record->newValue().toString(), QStringLiteral("2024-03-20 08:00:00 +0000"));
            QVERIFY(!record->extraValue().isValid());
            // The dock is the parent of the records and so owns them under Qt's rules; they live
            // as long as the dock unless deleted earlier.
            QCOMPARE(record->parent(), m_window.dock());
            QCOMPARE(field(record->itemUID(), "review_dt").toString(), QStringLiteral("2024-03-20 08:00:00 +0000"));
            if (record->itemUID() == "TASK-ONE")
                QCOMPARE(record->oldValue().toString(), QStringLiteral("2024-03-11 08:00:00 +0000"));
            uids << record->itemUID();
        }
        // The order of the records depends on the selection, so the uids are sorted before they
        // are compared. By letter TASK-THREE comes before TASK-TWO.
        uids.sort();
        QCOMPARE(uids, (QStringList{"TASK-ONE", "TASK-THREE", "TASK-TWO"}));
        QTRY_COMPARE(rebuilt.count(), 1);
        // A second rebuild would arrive late, so the count is read again after a pause.
        QTest::qWait(100);
        QCOMPARE(rebuilt.count(), 1);
        QVERIFY(undoItem->isEnabled());
        // Undone one by one, the menu follows to the last (a burst leaves no
        // refresh pending that would hold it back).
        for (int i = 0; i < 3; ++i)
            window->undo();
        QVERIFY(!undoItem->isEnabled());
        QCOMPARE(field("TASK-ONE", "review_dt").toString(), QStringLiteral("2024-03-11 08:00:00 +0000"));
        // A new record after the list has run empty must enable the entry again at once.
        window->gotNewUndoObject(new UndoRedoObject(7, "TASK-ONE", "review_dt", "2024-03-11 08:00:00 +0000",
                                                    "2024-03-20 08:00:00 +0000", window));
        QVERIFY(undoItem->isEnabled());
    }

    // A write the model refuses leaves no undo record.
    void refusedRescheduleLeavesNoUndo()
    {
        load(kOwn);
        m_window.map()->selectItemByUID("TASK-ONE", false);
        m_window.map()->changeSelectionByIndex("task", m_window.model()->indexForUID("TASK-THREE", QString()), Qt::ControlModifier);
        // The row disappears from the table while the model still shows it, so the write for it
        // finds nothing to change. The other selected task is still rescheduled and gets its
        // record.
        QVERIFY(exec("delete from aiitems where uid='TASK-THREE'"));
        QSignalSpy undo(m_window.dock(), &AIActionDockWidget::undoableActionTriggered);
        m_window.dock()->setReviewDateForSelection(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        QCOMPARE(undo.count(), 1);
        QCOMPARE(undo.at(0).at(0).value<UndoRedoObject *>()->itemUID(), QStringLiteral("TASK-ONE"));
    }

    void durationRefresh()
    {
        load("INTERNAL REVIEW DURATION");
        QSignalSpy models(m_window.dock(), &AIActionDockWidget::actionModelChanged);
        // In the list by duration a new duration can move a task to another group, so the list is
        // loaded again. In a project list, tested below, neither duration nor progress has that
        // effect.
        m_window.dock()->updateDurationForSelection("30");
        QCOMPARE(models.count(), 1);
        load(kOwn);
        m_window.map()->selectItemByUID("TASK-ONE", false);
        models.clear();
        m_window.dock()->updateDurationForSelection("30");
        m_window.dock()->updateProgressForSelection(50);
        QCOMPARE(models.count(), 0);
    }

    // ---- History -------------------------------------------------------------------

    void historyBackAndForward()
    {
        AIActionDockWidget *dock = m_window.dock();
        QQuickItem *bar = m_window.item("mapExtTopBar");
        QVERIFY(bar);
        // The window opens on the Inbox, so the history starts with that one entry. The last entry
        // is the list being shown.
        QCOMPARE(dock->historyUIDs(), QStringList{"GLOBAL INBOX"});
        load("pA");
        load("pB");
        QCOMPARE(dock->historyUIDs(), (QStringList{"GLOBAL INBOX", "pA", "pB"}));
        QCOMPARE(bar->property("historyCount").toInt(), 3);
        // Another filter on the list shown adds nothing.
        dock->updateCompletedByMenuSelection(true);
        QCOMPARE(dock->historyUIDs().size(), 3);

        m_window.map()->goToPrevInHistory();
        QCOMPARE(dock->currentSelectionUID(), QStringLiteral("pA"));
        QCOMPARE(dock->historyUIDs(), (QStringList{"GLOBAL INBOX", "pA"}));
        QCOMPARE(dock->forwardHistoryUIDs(), QStringList{"pB"});
        QCOMPARE(bar->property("historyCount").toInt(), 2);
        QCOMPARE(bar->property("forwardHistoryCount").toInt(), 1);
        dock->reloadPrevFromHistory();
        QCOMPARE(dock->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
        // The forward list grows at its end, so the list left most recently stands last. Going
        // forward takes it from there, which is why pA comes back before pB.
        QCOMPARE(dock->forwardHistoryUIDs(), (QStringList{"pB", "pA"}));
        // Back with one entry does nothing.
        dock->reloadPrevFromHistory();
        QCOMPARE(dock->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));

        m_window.map()->goToNextInHistory();
        QCOMPARE(dock->currentSelectionUID(), QStringLiteral("pA"));
        QCOMPARE(dock->historyUIDs(), (QStringList{"GLOBAL INBOX", "pA"}));
        QCOMPARE(dock->forwardHistoryUIDs(), QStringList{"pB"});
        QCOMPARE(bar->property("forwardHistoryCount").toInt(), 1);
        QQuickItem *forward = m_window.item("historyForwardButton");
        QVERIFY(forward);
        QVERIFY(forward->isEnabled());
    }

    // Opening a list loads it once, with its own grouping; the grouping
    // stored for the list shown before stays as it was.
    void openingAListLoadsOnceAndKeepsGroupings()
    {
        // The key is a fixed prefix followed by the uid of the list. Both values are stored before
        // either list opens, so each opening has a grouping of its own to read.
        QSettings().setValue("defaultGroupingStyleForINTERNAL REVIEW EVERYTHING", 1);
        QSettings().setValue("defaultGroupingStyleForINTERNAL REVIEW FLAGGED", 0);
        AIActionDockWidget *dock = m_window.dock();
        QSignalSpy models(dock, &AIActionDockWidget::actionModelChanged);
        m_window.controller->goToUID("INTERNAL REVIEW EVERYTHING", QString(), false);
        QCOMPARE(models.count(), 1);
        QCOMPARE(m_window.map()->groupingStyle(), 1);
        // With grouping on, the first row is a header that carries this uid in place of a task's.
        QCOMPARE(dock->model()->index(0, 2).data().toString(), QString("INTERNAL GROUPING HEADER"));
        m_window.controller->goToUID("INTERNAL REVIEW FLAGGED", QString(), false);
        QCOMPARE(models.count(), 2);
        QCOMPARE(m_window.map()->groupingStyle(), 0);
        // Opening a list without grouping must not write its 0 over the value of the list that was
        // shown before.
        QCOMPARE(QSettings().value("defaultGroupingStyleForINTERNAL REVIEW EVERYTHING").toInt(), 1);
        load("pA");
        QCOMPARE(models.count(), 3);
        m_window.controller->goToUID("INTERNAL REVIEW EVERYTHING", QString(), false);
        QCOMPARE(models.count(), 4);
        QCOMPARE(dock->model()->index(0, 2).data().toString(), QString("INTERNAL GROUPING HEADER"));
    }

    void historyKeepsElevenAndOneDayList()
    {
        AIActionDockWidget *dock = m_window.dock();
        const QStringList projects{"pA", "pA1", "pA11", "pA2", "pB", "pB1", "pC", "pD", "pD1", "pD11"};
        const QStringList contexts{"cB", "cH", "cH1", "cH2", "cO"};
        for (const QString &uid : projects)
            load(uid);
        for (const QString &uid : contexts)
            load(uid, 1);
        // The Inbox, ten projects and five contexts make 16 entries. The last 11 remain, so the
        // first five drop out and the history begins with pB.
        const QStringList all = QStringList{"GLOBAL INBOX"} + projects + contexts;
        QCOMPARE(dock->historyUIDs(), all.mid(all.size() - 11));
        QCOMPARE(m_window.item("mapExtTopBar")->property("historyCount").toInt(), 11);

        load("INTERNAL REVIEW TODAY");
        load("INTERNAL REVIEW TOMORROW");
        // Both day lists are the next-steps list under another day. It stands last with cO right
        // before it at position 9, so the second opening added no entry.
        QCOMPARE(dock->historyUIDs().last(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));
        QCOMPARE(dock->historyUIDs().at(9), QStringLiteral("cO"));
    }

    // ---- Trash commands ------------------------------------------------------------------

    // The Actions menu's entries reach the task list's commands, which ask first.
    void trashMenuEntriesAsk()
    {
        using MW = MainWindowQMLIntegrated;
        for (auto command : {MW::CmdEmptyTrash, MW::CmdMoveCompletedToTrash}) {
            QStringList titles;
            // Answer 0 cancels, so both commands can be tried in turn without changing a task.
            XAQMLHelper::setResponder([&](const QString &, const QStringList &texts) {
                titles << texts.value(0);
                return 0;
            });
            QAction *entry = m_window.controller->menuAction(command);
            QVERIFY(entry);
            entry->trigger();
            // The question comes after trigger() has returned, so it is waited for. The function
            // is replaced only in the next round, once this question has been asked.
            QTRY_COMPARE(titles.size(), 1);
            QCOMPARE(titles.first(), command == MW::CmdEmptyTrash ? QStringLiteral("Empty Trash")
                                                                  : QStringLiteral("Move all Completed items to Trash"));
        }
    }

    void trashCommands_data()
    {
        QTest::addColumn<bool>("empty");
        // The answer is the position of the button: the last two texts checked below are the
        // cancel button as 0 and the confirming one as 1.
        QTest::addColumn<int>("answer");
        QTest::newRow("empty trash, cancel") << true << 0;
        QTest::newRow("empty trash, confirm") << true << 1;
        QTest::newRow("move completed, cancel") << false << 0;
        QTest::newRow("move completed, confirm") << false << 1;
    }

    void trashCommands()
    {
        QFETCH(bool, empty);
        QFETCH(int, answer);
        QList<QStringList> asked;
        XAQMLHelper::setResponder([&](const QString &, const QStringList &texts) {
            asked << texts;
            return answer;
        });
        // The list that the command will empty is shown, so the test can also see that it is read
        // again.
        load(empty ? "GLOBAL DELETED" : "GLOBAL COMPLETED");
        const QString inTrash = "select count(*) from aiitems where deleted_flag=1";
        const QString purged = "select count(*) from aiitems where deleted_flag=2";
        const int trashBefore = count(inTrash);
        const int purgedBefore = count(purged);
        QSignalSpy counts(m_window.map(), &AIActionMapWidget::itemCountInListChanged);
        if (empty)
            m_window.dock()->emptyTrash();
        else
            m_window.dock()->moveAllCompletedToTrash();
        QCOMPARE(asked.size(), 0); // asked after the command has returned
        QTRY_COMPARE(asked.size(), 1);
        if (empty)
            QCOMPARE(asked.at(0),
                     (QStringList{"Empty Trash", "Empty Trash",
                                  "Do you really want to permanently delete all items from the Trash? This action "
                                  "cannot be undone.",
                                  "", "", "Cancel", "Empty Trash"}));
        else
            QCOMPARE(asked.at(0),
                     (QStringList{"Move all Completed items to Trash", "Move all Completed items to Trash",
                                  "Do you really want to move all Completed items to the Trash? This action cannot "
                                  "be undone.",
                                  "", "", "Cancel", "Move to Trash"}));
        // After a cancel neither the trash nor the purged tasks may have changed, and no count is
        // sent.
        if (answer != 1) {
            QCOMPARE(count(inTrash), trashBefore);
            QCOMPARE(count(purged), purgedBefore);
            QCOMPARE(counts.count(), 0);
            return;
        }
        if (empty) {
            QCOMPARE(count(inTrash), 0);
            QVERIFY(count(purged) > purgedBefore);
            // Emptying touches one list and sends one count; moving the completed tasks sends two.
            QCOMPARE(counts.count(), 1);
        } else {
            QVERIFY(count(inTrash) > trashBefore);
            QCOMPARE(count("select count(*) from aiitems where completed_dt <> '' and "
                           "(deleted_flag=0 or deleted_flag is null)"),
                     0);
            QCOMPARE(counts.count(), 2);
        }
        // The list shown (Trash or Completed) is read again: it is empty now.
        QTRY_COMPARE(m_window.model()->rowCount(QModelIndex()) == 0
                         || m_window.model()->indexForUID("t13", QString()).isValid() == false,
                     true);
    }

    // Each confirmation acts once: a trigger while it is open is ignored,
    // the automation's signal reaches the command once.
    void trashCommandActsOncePerConfirmation()
    {
        int asked = 0;
        XAQMLHelper::setResponder([&](const QString &, const QStringList &) {
            ++asked;
            // The call is made from inside the open question. It must return without asking, or
            // the counter would rise and the questions would nest.
            m_window.dock()->_emptyTrash(); // a second trigger while open
            return 0;
        });
        // This form asks before it returns, so the counter can be read directly, unlike
        // emptyTrash(), which asks later.
        m_window.dock()->_emptyTrash();
        QCOMPARE(asked, 1);
        emit m_window.map()->automateEmptyTrash();
        QTRY_COMPARE(asked, 2);
        // A second connection of the signal would ask once more shortly after; the pause lets it
        // show.
        QTest::qWait(50);
        QCOMPARE(asked, 2);
    }

    // Without a QML root nothing is asked and nothing purged.
    void trashCommandWithoutWindow()
    {
        XAQMLHelper::setResponder(nullptr);
        QObject *root = qmlRootItem();
        // Without a responder the command would turn to the window's own dialog, and with no root
        // item it has nowhere to show one. It then has to stop before any write.
        setQMLRootItem(nullptr);
        const int trash = count("select count(*) from aiitems where deleted_flag=1");
        m_window.dock()->_emptyTrash();
        m_window.dock()->_moveAllCompletedToTrash();
        QCOMPARE(count("select count(*) from aiitems where deleted_flag=1"), trash);
        setQMLRootItem(root);
    }

    // ---- Pictures of the add and confirm steps ----------------------------------------

    void screenshots()
    {
        load(kOwn);
        m_window.map()->selectItemByUID("TASK-ONE", false);
        m_window.dock()->addAndEdit();
        QTRY_VERIFY(!m_window.map()->editingUID().isEmpty());
        save("add-inline-edit.png");
        // Ends the edit without storing the editor's text, so the next picture shows no open
        // editor.
        m_window.map()->endEdit(false);

        // The real dialog on the window, answered by its cancel button.
        XAQMLHelper::setResponder(nullptr);
        bool shown = false;
        // The command below waits for the dialog's answer, so the timer is started first and fires
        // while the dialog is open. It takes the picture and then presses cancel, which lets the
        // command return.
        QTimer::singleShot(300, this, [&]() {
            // The window's property names the dialog's handler while a message is shown. A null
            // value leaves shown false, and the check after the command reports it.
            QObject *handler = m_window.root->property("messageDialogHandler").value<QObject *>();
            shown = handler != nullptr;
            save("empty-trash-confirm.png");
            if (handler)
                QMetaObject::invokeMethod(handler, "dialogCancelButtonClicked");
        });
        const int trash = count("select count(*) from aiitems where deleted_flag=1");
        m_window.dock()->_emptyTrash();
        QVERIFY(shown);
        QCOMPARE(count("select count(*) from aiitems where deleted_flag=1"), trash);
    }

private:
    // `n` more open top-level tasks in the own project, after the others.
    static void addManyTasks(int n)
    {
        QSqlDatabase db = master();
        QVERIFY(db.transaction());
        QSqlQuery query(db);
        // The statement is prepared once and run again with new values for each task.
        QVERIFY(query.prepare("insert into aiitems (uid, aiprojects_uid, name) values (?, 'PROJECT-OWN', ?)"));
        for (int i = 0; i < n; ++i) {
            // The number is filled up to four digits, so 7 gives MANY-0007. The uids then sort in
            // the order of creation up to 9999, and tests can name single cards such as MANY-0399.
            query.addBindValue(QStringLiteral("MANY-%1").arg(i, 4, 10, QLatin1Char('0')));
            query.addBindValue(QStringLiteral("Task %1").arg(i));
            QVERIFY(query.exec());
        }
        QVERIFY(db.commit());
    }

    // A window of a common laptop's size: the work area beside the task
    // panel holds a card whole.
    void showLarge()
    {
        m_window.root->resize(1280, 800);
        // The layout follows the new window size with a delay; measuring or scrolling before the
        // work area is wide enough would use the old size.
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item("mapScrollView")->width() > 600, 60000);
    }

    // Where the view around a node is scrolled: the work area's offsets
    // and, for a card, its lane's offset.
    QVariantList scrollOf(QQuickItem *node) const
    {
        QQuickItem *scroller = m_window.item("mapScrollView");
        QQuickItem *lane = node ? node->parentItem() : nullptr;
        // Outside the board a node's parent has no lane offset, so the third value is the same
        // invalid variant each time and only the first two can differ.
        return {scroller->property("contentX"), scroller->property("contentY"),
                lane ? lane->property("kanbanSwimLaneContentY") : QVariant()};
    }

    // The node's rectangle lies inside every clipping item above it: the
    // user sees it whole.
    static bool shownWhole(QQuickItem *node)
    {
        // A hidden node or one without a size would fit into any area, so it is ruled out first.
        if (!node->isVisible() || node->width() <= 0 || node->height() <= 0)
            return false;
        const QRectF box = node->mapRectToScene(QRectF(QPointF(), node->size()));
        // Both rectangles are taken in scene coordinates, so nested and scrolled parents need no
        // extra arithmetic. Parents that do not clip are passed over, because a child may reach
        // beyond them and still be seen.
        for (QQuickItem *p = node->parentItem(); p; p = p->parentItem()) {
            if (!p->clip())
                continue;
            // Half a pixel of tolerance on each side absorbs rounding: a node ending at 600.3 in
            // an area ending at 600 still counts as shown whole.
            const QRectF area = p->mapRectToScene(QRectF(QPointF(), p->size())).adjusted(-0.5, -0.5, 0.5, 0.5);
            if (!area.contains(box)) {
                qWarning() << "not shown whole:" << box << "outside" << p->objectName() << area;
                return false;
            }
        }
        return true;
    }

    // Opens a list directly in the dock. The flag says how the uid is meant: the tests pass 0 for
    // projects and built-in lists, 1 for contexts and 3 for a shared project. Tests read the model
    // right after it, so the load is done when it returns.
    void load(const QString &uid, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, 0, -1, QString(), 0);
    }

    void save(const QString &name)
    {
        // The pause lets pending drawing finish before the window is grabbed. On the offscreen
        // platform the function leaves without writing a picture, so the steps around it are still
        // tested there.
        QTest::qWait(100);
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        const QImage image = m_window.root->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(name));
    }

    // One member serves the whole class; init() opens it and cleanup() closes it, so pointers to
    // its models, nodes or dock must not be kept from one test to the next.
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestTaskCommands)
#include "tst_taskcommands.moc"

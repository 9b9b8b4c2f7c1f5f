// The task commands as one table: what each stores, its change-log rows, its
// undo records, the statements it runs, and what the shown list announces
// when the model applies the result (one dataChanged per changed row, no
// read). Refusals write nothing.
#include "TestEnvironment.h"

#include "StatementRecorder.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/SpecialList.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// The clock is read anew at each call. A value written by a command turns into "N" only while
// XAClock gives the test the same time it gave the command.
QString nowText()
{
    return XAHelper::qDateTimeToSQLDate(XAClock::now());
}

// A stored or recorded value as the table writes it: "N" for now, "C0" for
// the earlier completion, "" for NULL.
QString token(const QVariant &value)
{
    // Dates come back either as a date value or as stored text. Bringing the former into the SQL
    // text form first lets one expected token serve for the database, the undo records and the
    // model alike.
    QString text = value.type() == QVariant::DateTime ? XAHelper::qDateTimeToSQLDate(value.toDateTime())
                                                      : value.toString();
    if (text == nowText())
        return "N";
    // The time init gives B4 and toggleCompleted gives its prepared tasks. It differs from now, so
    // a completion time that was overwritten shows up as "N".
    if (text == at(-4, 8, 0))
        return "C0";
    // The date that the reschedule command and the "field:...=R3" cases pass in.
    if (text == at(3, 9, 0))
        return "R3";
    return text;
}

// "kind field old>new" of each record.
QStringList undoText(const TaskCommandResult &result)
{
    // A record reads kind, uid, field, old>new: "5 B5 completed_dt >N" is kind 5 on B5, from no
    // completion to now. The kind is compared as a plain number, so renumbering the enum fails
    // these tests.
    QStringList out;
    for (const TaskUndoRecord &r : result.undo)
        out << QString("%1 %2 %3 %4>%5")
                   .arg(int(r.kind))
                   .arg(r.uid, r.field, token(r.oldValue), token(r.newValue));
    return out;
}

} // namespace

// One table drives commands(): a data row names the command, the task and what must be stored,
// logged, recorded and announced. The other tests cover refusals, lanes, the check box, restoring,
// field rules and several tasks at once in the same manner.
class TestTaskCommands : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

private slots:
    void init()
    {
        // A fresh database for each data row, with B4 completed at a known earlier time. The cases
        // that reopen a completed task, or complete one again, depend on it.
        db = build();
        WriteLog::exec(db, QString("update aiitems set completed_dt='%1' where uid='B4'").arg(at(-4, 8, 0)));
    }
    void cleanup()
    {
        // The handle is let go before the connection is closed, since a held QSqlDatabase copy
        // would keep it in use.
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");       // token() of the column afterwards
        // The length of this list is also the number of update statements the command may run, and
        // an empty list means that the result must report no change.
        QTest::addColumn<QStringList>("changes");  // change-log rows
        QTest::addColumn<QStringList>("undo");
        QTest::addColumn<int>("announced");        // dataChanged of the list
        QTest::addColumn<bool>("shown");           // the task has a row afterwards

        const QStringList none;
        QTest::newRow("complete") << "complete" << "B5" << "completed_dt" << "N" << QStringList{"UPDATE aiitems B5"}
                                  << QStringList{"5 B5 completed_dt >N"} << 1 << true;
        // A second completion must not replace the first time, so the column still reads C0 and
        // nothing is written.
        QTest::newRow("complete a completed task") << "complete" << "B4" << "completed_dt" << "C0" << none << none
                                                   << 0 << true;
        QTest::newRow("reopen") << "uncomplete" << "B4" << "completed_dt" << "" << QStringList{"UPDATE aiitems B4"}
                                << QStringList{"5 B4 completed_dt C0>"} << 1 << true;
        QTest::newRow("reopen an open task") << "uncomplete" << "B5" << "completed_dt" << "" << none << none << 0
                                             << true;
        // The ":template" suffix sets repeatTemplateConfirmed. The next case is the same command
        // without it and must leave B6 open.
        QTest::newRow("repeat template, confirmed")
            << "complete:template" << "B6" << "completed_dt" << "N" << QStringList{"UPDATE aiitems B6"}
            << QStringList{"5 B6 completed_dt >N"} << 1 << true;
        QTest::newRow("repeat template, not confirmed") << "complete" << "B6" << "completed_dt" << "" << none << none
                                                        << 0 << true;
        // B1 has the open subtask B1S. The next three cases differ only in openSubtasks: Complete
        // writes both tasks, the default refuses and writes neither, Leave writes B1 alone.
        QTest::newRow("open subtasks, complete them")
            << "complete:subtasks" << "B1" << "completed_dt" << "N"
            << QStringList{"UPDATE aiitems B1", "UPDATE aiitems B1S"}
            << QStringList{"5 B1 completed_dt >N", "5 B1S completed_dt >N"} << 2 << true;
        QTest::newRow("open subtasks, refused") << "complete" << "B1" << "completed_dt" << "" << none << none << 0
                                                << true;
        QTest::newRow("open subtasks, left open")
            << "complete:leave" << "B1" << "completed_dt" << "N" << QStringList{"UPDATE aiitems B1"}
            << QStringList{"5 B1 completed_dt >N"} << 1 << true;
        // No dataChanged is expected, because the row leaves the list instead of changing in it.
        // The restore case is the reverse: T1 has a row again, also without a dataChanged.
        QTest::newRow("trash") << "trash" << "B5" << "deleted_flag" << "1" << QStringList{"UPDATE aiitems B5"}
                               << QStringList{"3 B5 deleted_flag >1"} << 0 << false;
        QTest::newRow("restore") << "restore" << "T1" << "deleted_flag" << "" << QStringList{"UPDATE aiitems T1"}
                                 << QStringList{"3 T1 deleted_flag 1>"} << 0 << true;
        // Setting a flag is stored and logged but leaves no undo record.
        QTest::newRow("flag") << "flag" << "B5" << "flagged" << "3" << QStringList{"UPDATE aiitems B5"} << none << 1
                              << true;
        // Moving B1 takes its subtask along, so there are two updates and two log rows, but a
        // single undo record, for B1. The list shows P-BETA, so B1 has no row in it afterwards.
        QTest::newRow("move") << "move" << "B1" << "aiprojects_uid" << "P-ALPHA"
                              << QStringList{"UPDATE aiitems B1", "UPDATE aiitems B1S"}
                              << QStringList{"8 B1 super_uid >"} << 0 << false;
        QTest::newRow("reschedule") << "reschedule" << "B5" << "review_dt" << "R3"
                                    << QStringList{"UPDATE aiitems B5"} << QStringList{"7 B5 review_dt >R3"} << 1
                                    << true;
        // The subtask is written before its parent, in the log and in the undo records alike.
        // Completing with subtasks goes the other way, B1 before B1S.
        QTest::newRow("trash a subtree") << "trash:subtree" << "B1" << "deleted_flag" << "1"
                                         << QStringList{"UPDATE aiitems B1S", "UPDATE aiitems B1"}
                                         << QStringList{"3 B1S deleted_flag 0>1", "3 B1 deleted_flag 0>1"} << 0
                                         << false;
        // One field of a task: the value as the row shows it, an undo record
        // for the review date and the duration only.
        QTest::newRow("field priority") << "field:priority=3" << "B5" << "priority" << "3"
                                        << QStringList{"UPDATE aiitems B5"} << none << 1 << true;
        QTest::newRow("field duration") << "field:duration=45" << "B5" << "duration" << "45"
                                        << QStringList{"UPDATE aiitems B5"} << QStringList{"7 B5 duration 30>45"}
                                        << 1 << true;
        // Nothing after "=" clears the field: the stored value then reads as empty and the undo
        // record goes from 30 to nothing.
        QTest::newRow("field duration cleared") << "field:duration=" << "B5" << "duration" << ""
                                                << QStringList{"UPDATE aiitems B5"}
                                                << QStringList{"7 B5 duration 30>"} << 1 << true;
        QTest::newRow("field review date") << "field:review_dt=R3" << "B5" << "review_dt" << "R3"
                                           << QStringList{"UPDATE aiitems B5"} << QStringList{"7 B5 review_dt >R3"}
                                           << 1 << true;
        QTest::newRow("field start date") << "field:start_dt=R3" << "B5" << "start_dt" << "R3"
                                          << QStringList{"UPDATE aiitems B5"} << none << 1 << true;
        QTest::newRow("field repeat rule") << "field:repeat=w01:0100000" << "B5" << "repeat" << "w01:0100000"
                                           << QStringList{"UPDATE aiitems B5"} << none << 1 << true;
        QTest::newRow("field repeat rule cleared") << "field:repeat=" << "B6" << "repeat" << ""
                                                   << QStringList{"UPDATE aiitems B6"} << none << 1 << true;
        QTest::newRow("field title") << "field:name=Renamed" << "B5" << "name" << "Renamed"
                                     << QStringList{"UPDATE aiitems B5"} << none << 1 << true;
        QTest::newRow("field protection") << "field:protectionlevel=2" << "B5" << "protectionlevel" << "2"
                                          << QStringList{"UPDATE aiitems B5"} << none << 1 << true;
        // The write goes through although T1 is in the trash. The list has no row for it, so
        // nothing is announced.
        QTest::newRow("field of a task in the trash") << "field:priority=1" << "T1" << "priority" << "1"
                                                      << QStringList{"UPDATE aiitems T1"} << none << 0 << false;
        // Two fields go through setFields in one update statement. Only the mark is read back
        // here, not the note text.
        QTest::newRow("note with its rich-text mark") << "note:rich" << "B5" << "delegatedto" << "1"
                                                      << QStringList{"UPDATE aiitems B5"} << none << 1 << true;
    }

    // Runs one command on a list of P-BETA, then checks in turn the statements, the stored value,
    // the log, the undo records and the result. Last, it hands the result to the model and checks
    // that the shown row follows.
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, uid);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, undo);
        QFETCH(int, announced);
        QFETCH(bool, shown);

        std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
        TaskCommands commands(model.get());
        TaskCommands::Options options;
        // Taken after the setup and before the command, so that changeRows gives only what the
        // command logged.
        const WriteLog::Mark mark = WriteLog::mark(db);
        TaskCommandResult result;
        {
            // The inner block ends this recorder before the test reads the database itself, so
            // those reads are not among the recorded statements.
            StatementRecorder recorder(db);
            QVERIFY(recorder.handle);
            if (command == "complete") {
                result = commands.complete(uid, options);
            } else if (command == "complete:template") {
                options.repeatTemplateConfirmed = true;
                result = commands.complete(uid, options);
            } else if (command == "complete:subtasks") {
                options.openSubtasks = TaskCommands::Options::OpenSubtasks::Complete;
                result = commands.complete(uid, options);
            } else if (command == "complete:leave") {
                options.openSubtasks = TaskCommands::Options::OpenSubtasks::Leave;
                result = commands.complete(uid, options);
            } else if (command == "uncomplete") {
                result = commands.uncomplete(uid, options);
            } else if (command == "trash") {
                result = commands.setTrashed({uid}, true, options);
            } else if (command == "restore") {
                result = commands.setTrashed({uid}, false, options);
            } else if (command == "flag") {
                result = commands.setFlag(uid, 3, options);
            } else if (command == "move") {
                result = commands.move(uid, "P-ALPHA", options);
            } else if (command == "trash:subtree") {
                result = commands.trashSubtrees({uid}, options);
            } else if (command.startsWith("field:")) {
                // "field:" is six characters long, and the first "=" parts name from value.
                // "field:repeat=w01:0100000" gives "repeat" and "w01:0100000", so a colon in the
                // value does no harm.
                const QString field = command.mid(6).section('=', 0, 0);
                QString value = command.section('=', 1);
                // The table holds only the token, which is replaced here by the date text that
                // token() turns back into "R3".
                if (value == "R3")
                    value = XAHelper::qDateTimeToSQLDate(local(3, 9, 0));
                result = commands.setField(uid, field, value, options);
            } else if (command == "note:rich") {
                result = commands.setFields(uid, {{"comment", "<b>Note</b>"}, {"delegatedto", 1}}, options);
            } else if (command == "reschedule") {
                result = commands.reschedule({uid}, local(3, 9, 0), options);
            } else {
                QFAIL("unknown command");
            }
            // One update per task written, nothing else written.
            QCOMPARE(recorder.count("update aiitems"), changes.size());
            QCOMPARE(recorder.count("insert into aiitems"), 0);
            QCOMPARE(recorder.count("delete from"), 0);
        }
        QCOMPARE(token(WriteLog::field(db, column, uid)), stored);
        QCOMPARE(WriteLog::changeRows(db, mark), changes);
        QCOMPARE(undoText(result), undo);
        QCOMPARE(result.changed(), !changes.isEmpty());
        // A log row has three words, and the third is the uid: "UPDATE aiitems B1S" requires B1S
        // among the uids of the result.
        for (const QString &line : changes)
            QVERIFY(result.uids.contains(line.section(' ', 2)));
        if (result.changed()) {
            // P-BETA must be named even when the task has moved to P-ALPHA, because the project it
            // left has changed as well.
            QVERIFY(result.projects.contains("P-BETA"));
            // The result carries the new value itself, which lets the model update its row without
            // reading the database.
            QCOMPARE(token(result.values.value(uid).value(column)), stored);
        }

        // The list takes the result: one announcement per changed row, and
        // for rows that stay, no statement at all.
        QSignalSpy rows(model.get(), &QAbstractItemModel::dataChanged);
        // Applying a result must change the list in place; a reset would make the views lose their
        // selection and scroll position.
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        // A second recorder, for the model's own work. When the membership is unchanged, the model
        // may not run a single statement; when rows come or go, reading is allowed.
        StatementRecorder applying(db);
        model->applyCommandResult(result);
        QCOMPARE(rows.size(), announced);
        QCOMPARE(reset.size(), 0);
        if (!result.membershipChanged)
            QCOMPARE(applying.statements, QStringList());
        const QModelIndex row = model->indexForUID(uid, QString());
        QCOMPARE(row.isValid(), shown);
        if (shown && result.changed()) {
            const int c = ActionModel::getColumnFromFieldName(column);
            // Reads the cell as the list now holds it, with the column found by its field name, so
            // database, result and shown row all have to agree.
            QCOMPARE(token(row.sibling(row.row(), c).data(Qt::EditRole)), stored);
            for (const QList<QVariant> &signal : rows) {
                const QModelIndex first = signal.at(0).toModelIndex();
                // Each signal starts at column 0 and stays within one row. A single signal over a
                // range of rows would break the count of one per changed task.
                QCOMPARE(first.column(), 0);
                QCOMPARE(signal.at(1).toModelIndex().row(), first.row());
            }
        }
    }

    // The write guard and bad values: nothing stored, no change rows.
    void refusals_data()
    {
        QTest::addColumn<QString>("command");
        // The data is the command itself, and the part after the colon is its argument: the field,
        // the flag, the target project or the uid. refusals() takes it apart by prefix.
        QTest::newRow("guard refuses the task") << "guarded";
        QTest::newRow("unknown field") << "field:nosuch";
        QTest::newRow("the uid itself") << "field:uid";
        QTest::newRow("unreadable date") << "field:review_dt";
        QTest::newRow("flag out of range") << "flag:9";
        QTest::newRow("move into the completed list") << "move:GLOBAL COMPLETED";
        QTest::newRow("move into no project") << "move:P-NONE";
        QTest::newRow("no such task") << "complete:NOPE";
        QTest::newRow("a section row") << "complete:INTERNAL RECENTLY COMPLETED";
    }

    // Whatever task a case names, the checks afterwards look at B5, the log and the shown tree. A
    // refused command has to leave all of them as they were.
    void refusals()
    {
        QFETCH(QString, command);
        std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
        TaskCommands commands(model.get());
        const WriteLog::Mark mark = WriteLog::mark(db);
        // The whole shown tree as text, taken before the command and compared after the empty
        // result has been applied.
        const QString before = treeText(model.get());
        TaskCommandResult result;
        if (command == "guarded") {
            TaskCommands::Options options;
            // The guard is asked by uid. It refuses only B5, a task that completes without trouble
            // in the table above, so the refusal can come from nothing else.
            options.canWrite = [](const QString &uid) { return uid != "B5"; };
            result = commands.complete("B5", options);
        } else if (command.startsWith("field:")) {
            // All three field cases get this same text. It is no date, and its second half would
            // drop the task table if it ever ran as SQL; the row count further down checks that
            // the tasks are still there.
            result = commands.setField("B5", command.mid(6), "not a date; drop table aiitems");
        } else if (command == "flag:9") {
            // 9 lies outside the accepted flags, while the table above stores 3.
            result = commands.setFlag("B5", 9);
        } else if (command.startsWith("move:")) {
            result = commands.move("B5", command.mid(5));
        } else {
            // "complete:" is nine characters long; the rest is the uid, which may hold spaces, as
            // the section row's does.
            result = commands.complete(command.mid(9));
        }
        QVERIFY(!result.changed());
        QVERIFY(result.undo.isEmpty());
        QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
        QCOMPARE(token(WriteLog::field(db, "completed_dt", "B5")), QString());
        QCOMPARE(WriteLog::field(db, "aiprojects_uid", "B5").toString(), QString("P-BETA"));
        QVERIFY(WriteLog::value(db, "select count(*) from aiitems").toInt() > 0);
        model->applyCommandResult(result);
        QCOMPARE(treeText(model.get()), before);
    }

    // A card's place on the board: its lane and the lanes' card orders in
    // one transaction; a refused lane or task writes neither.
    void lanePlacement_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("lane");        // "" keeps the lane, "BACKLOG" the backlog
        QTest::addColumn<QStringList>("doing");   // K-DOING's new order ("-": not written)
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("storedLane");  // kanban_uid afterwards
        QTest::addColumn<QStringList>("doingAfter");
        QTest::addColumn<QStringList>("changed"); // uids of the result
        QTest::addColumn<QStringList>("changes"); // change-log rows of aiitems

        // The order the lane has before each case. A refused placement must leave exactly this
        // order behind.
        const QStringList before{"B7", "B1"};
        const QStringList none;
        // The whole new order of the lane is handed over, not just the place of B2. B7 and B1 move
        // down by it, yet they get no task change row, because their own rows in aiitems stay the
        // same.
        QTest::newRow("into a lane, placed first")
            << "B2" << "K-DOING" << QStringList{"B2", "B7", "B1"} << true << "K-DOING"
            << QStringList{"B2", "B7", "B1"} << QStringList{"B2"} << QStringList{"UPDATE aiitems B2"};
        // The backlog is stored as an empty kanban_uid, and B7 also leaves the order of the lane
        // it came from.
        QTest::newRow("to the backlog")
            << "B7" << "BACKLOG" << QStringList{"B1"} << true << "" << QStringList{"B1"} << QStringList{"B7"}
            << QStringList{"UPDATE aiitems B7"};
        // The lane stays the same, so no task is written and the result names none, although the
        // new order is stored.
        QTest::newRow("within its lane: order only")
            << "B1" << "K-DOING" << QStringList{"B1", "B7"} << true << "K-DOING" << QStringList{"B1", "B7"} << none
            << none;
        // "-" means that no order is handed over at all, so the lane keeps B7 before B1.
        QTest::newRow("backlog to backlog: nothing to move")
            << "B2" << "BACKLOG" << QStringList{"-"} << true << "" << before << none << none;
        // The refusal covers the order too: A2 must not turn up among the lane's cards when the
        // task itself could not enter it.
        QTest::newRow("the lane of another project is refused")
            << "A2" << "K-DOING" << QStringList{"A2", "B7", "B1"} << true << "" << before << none << none;
        QTest::newRow("a task the guard refuses")
            << "B2" << "K-DOING" << QStringList{"B2", "B7", "B1"} << false << "" << before << none << none;
    }

    void lanePlacement()
    {
        QFETCH(QString, uid);
        QFETCH(QString, lane);
        QFETCH(QStringList, doing);
        QFETCH(bool, writable);
        QFETCH(QString, storedLane);
        QFETCH(QStringList, doingAfter);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, changes);

        // Reads the lane's cards by their sorting value. A failed query returns a text that no
        // expected order contains, so it shows up in the comparison.
        auto laneOrder = [this](const QString &laneUID) {
            QStringList uids;
            QSqlQuery query(db);
            query.prepare("select ASSOC_TARGET from aikanbanstreamsorting where ASSOC_TYPE='K' and "
                          "aikanbanstreams_uid=? order by sorting");
            query.addBindValue(laneUID);
            if (!query.exec())
                return QStringList{"QUERY FAILED"};
            while (query.next())
                uids << query.value(0).toString();
            return uids;
        };
        // Checks the starting order that the data rows build on. The outer parentheses keep the
        // comma inside the braces from splitting the macro's arguments.
        QCOMPARE(laneOrder("K-DOING"), (QStringList{"B7", "B1"}));
        // The lane as the board stores it: a lane of the project P-BETA.
        WriteLog::exec(db, "update aikanbanstreams set ASSOC_TYPE='P', ASSOC_TARGET='P-BETA' where uid='K-DOING'");

        std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
        LanePlacement placement;
        // The table's word for the backlog is replaced by the constant the command knows; other
        // lane names go through as they are.
        placement.lane = lane == "BACKLOG" ? QString(SpecialList::SwimLaneBacklog) : lane;
        placement.boardProject = "P-BETA";
        // An order is added only when the case gives one. Leaving it out is not the same as
        // passing an empty list, which would be an order without cards.
        if (doing != QStringList{"-"})
            placement.orders.append({"K-DOING", doing});
        TaskCommands::Options options;
        if (!writable)
            options.canWrite = [](const QString &) { return false; };
        // The mark comes after the lane has been filed under P-BETA, so that this setup is not
        // counted among the command's changes.
        const WriteLog::Mark mark = WriteLog::mark(db);
        const TaskCommandResult result = TaskCommands(model.get()).placeInLane(uid, placement, options);

        QCOMPARE(result.uids, changed);
        QCOMPARE(WriteLog::field(db, "kanban_uid", uid).toString(), storedLane);
        QCOMPARE(laneOrder("K-DOING"), doingAfter);
        // Placing a card may log rows of other tables too. The spaces around the name matter: only
        // rows whose table is exactly aiitems are kept.
        QStringList taskChanges;
        for (const QString &row : WriteLog::changeRows(db, mark))
            if (row.contains(" aiitems "))
                taskChanges << row;
        QCOMPARE(taskChanges, changes);
        if (!changed.isEmpty()) {
            QCOMPARE(result.values.value(uid).value("kanban_uid").toString(), storedLane);
            QVERIFY(result.projects.contains("P-BETA"));
        }
    }

    // A subtask's check box: by its stored state the subtask is completed
    // (its own open subtasks left) or reopened with its completed
    // supertasks; undo records and change-log rows as for complete and
    // uncomplete; a repeat template is refused with its reason until the
    // caller confirms. Writing each undo record's old value back restores
    // the stored state.
    void toggleCompleted_data()
    {
        // A comma-separated list of uids that are given the C0 completion first: "B1,B1S"
        // completes the task and its subtask.
        QTest::addColumn<QString>("prepare");      // completed before the command
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("changes");  // change-log rows
        QTest::addColumn<QStringList>("undo");
        QTest::addColumn<int>("refusal");

        const QStringList none;
        QTest::newRow("complete an open subtask") << "" << "B1S" << false << QStringList{"UPDATE aiitems B1S"}
                                                  << QStringList{"5 B1S completed_dt >N"} << 0;
        QTest::newRow("reopen a completed subtask") << "B1S" << "B1S" << false << QStringList{"UPDATE aiitems B1S"}
                                                    << QStringList{"5 B1S completed_dt C0>"} << 0;
        // An open subtask cannot stay under a completed task, so B1 is reopened as well and comes
        // first in the log and in the undo records.
        QTest::newRow("reopen under a completed task")
            << "B1,B1S" << "B1S" << false << QStringList{"UPDATE aiitems B1", "UPDATE aiitems B1S"}
            << QStringList{"5 B1 completed_dt C0>", "5 B1S completed_dt C0>"} << 0;
        QTest::newRow("complete, its open subtask left") << "" << "B1" << false << QStringList{"UPDATE aiitems B1"}
                                                         << QStringList{"5 B1 completed_dt >N"} << 0;
        // Nothing is written, and the reason is part of the result, so the caller can ask and try
        // again with the confirmation set. An unknown uid also changes nothing but gives no
        // reason.
        QTest::newRow("a repeat template, not confirmed")
            << "" << "B6" << false << none << none << int(TaskCommandResult::Refusal::RepeatTemplate);
        QTest::newRow("a repeat template, confirmed") << "" << "B6" << true << QStringList{"UPDATE aiitems B6"}
                                                      << QStringList{"5 B6 completed_dt >N"} << 0;
        QTest::newRow("no such task") << "" << "NOPE" << false << none << none << 0;
    }

    void toggleCompleted()
    {
        QFETCH(QString, prepare);
        QFETCH(QString, uid);
        QFETCH(bool, confirmed);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, undo);
        QFETCH(int, refusal);
        // Without SkipEmptyParts the empty text would give one empty uid instead of no task at
        // all.
        for (const QString &task : prepare.split(',', Qt::SkipEmptyParts))
            WriteLog::exec(db, QString("update aiitems set completed_dt='%1' where uid='%2'").arg(at(-4, 8, 0), task));
        std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
        TaskCommands commands(model.get());
        TaskCommands::Options options;
        // With the default the open subtask B1S would make completing B1 a refusal, as the
        // commands table shows.
        options.openSubtasks = TaskCommands::Options::OpenSubtasks::Leave;
        options.repeatTemplateConfirmed = confirmed;
        // Read before the command, because the direction of the switch follows from it, and the
        // end of the test compares the stored value with it again.
        const QString before = token(WriteLog::field(db, "completed_dt", uid));
        const WriteLog::Mark mark = WriteLog::mark(db);
        const TaskCommandResult result = commands.toggleCompleted(uid, options);
        QCOMPARE(int(result.refusal), refusal);
        QCOMPARE(WriteLog::changeRows(db, mark), changes);
        QCOMPARE(undoText(result), undo);
        QCOMPARE(result.changed(), !changes.isEmpty());
        // Refused and unknown tasks end here. The rest needs a written task: a new value,
        // announcements and undo records to play back.
        if (!result.changed())
            return;
        // The state has to flip: an open task now holds the current time, a completed one is
        // empty.
        QCOMPARE(token(WriteLog::field(db, "completed_dt", uid)), before.isEmpty() ? QString("N") : QString());
        // The row takes the result with one announcement per written task.
        QSignalSpy rows(model.get(), &QAbstractItemModel::dataChanged);
        model->applyCommandResult(result);
        QCOMPARE(rows.size(), changes.size());
        // The undo records hold what each task stored before.
        for (const TaskUndoRecord &r : result.undo) {
            QVERIFY(r.kind == UndoKind::Completion);
            const QString old = r.oldValue.toString();
            // An empty old value is written back as NULL and not as an empty text. The other
            // values go back as the text they were recorded with.
            WriteLog::exec(db, old.isEmpty() ? QString("update aiitems set completed_dt=NULL where uid='%1'").arg(r.uid)
                                             : QString("update aiitems set completed_dt='%1' where uid='%2'")
                                                   .arg(old, r.uid));
        }
        QCOMPARE(token(WriteLog::field(db, "completed_dt", uid)), before);
    }

    // Restoring: back at the top level of its project (its parent may lie
    // in the trash), one undo record; a live or purged task is refused.
    void restore_data()
    {
        // An optional statement that runs before the model is built, so the list already starts
        // from the changed tasks.
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QString>("parent"); // super_uid afterwards
        QTest::addColumn<bool>("listed");    // the list shows it afterwards
        QTest::newRow("a trashed task") << QString() << "T1" << true << "" << true;
        // T2 is restored like T1 but is not expected in the P-BETA list. Only a true "listed" is
        // checked against the model.
        QTest::newRow("a task filed under the trash") << QString() << "T2" << true << "" << false;
        // Both tasks are in the trash and only the subtask is restored. Its super_uid is emptied,
        // since it would otherwise still hang below the trashed B1.
        QTest::newRow("a trashed subtask leaves its parent")
            << "update aiitems set deleted_flag=1 where uid in ('B1', 'B1S')" << "B1S" << true << "" << true;
        // A refusal leaves the parent alone: B1S still has B1 above it, where a restore would have
        // emptied the field.
        QTest::newRow("a live task") << QString() << "B1S" << false << "B1" << true;
        // Only a deleted_flag of 1 can be restored. A task with 2 keeps that value and is not
        // logged.
        QTest::newRow("a purged task") << "update aiitems set deleted_flag=2 where uid='T1'" << "T1" << false << ""
                                       << false;
        QTest::newRow("no such task") << QString() << "NOPE" << false << "" << false;
    }
    void restore()
    {
        QFETCH(QString, prepare);
        QFETCH(QString, uid);
        QFETCH(bool, restored);
        QFETCH(QString, parent);
        QFETCH(bool, listed);
        if (!prepare.isEmpty())
            WriteLog::exec(db, prepare);
        std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
        const WriteLog::Mark mark = WriteLog::mark(db);
        // The flag before the command. A refused task must still hold it afterwards, be it the 2
        // of the purged task or the value of the live one.
        const QString flag = WriteLog::field(db, "deleted_flag", uid).toString();
        const TaskCommandResult result = TaskCommands(model.get()).restore(uid);
        QCOMPARE(result.changed(), restored);
        QCOMPARE(WriteLog::changeRows(db, mark),
                 restored ? QStringList{"UPDATE aiitems " + uid} : QStringList());
        // The single record covers deleted_flag. Leaving the parent is part of the same update and
        // has no record of its own.
        QCOMPARE(undoText(result), restored ? QStringList{"3 " + uid + " deleted_flag 1>"} : QStringList());
        QCOMPARE(WriteLog::field(db, "super_uid", uid).toString(), parent);
        QCOMPARE(WriteLog::field(db, "deleted_flag", uid).toString(), restored ? QString() : flag);
        // The list takes the restored task in.
        model->applyCommandResult(result);
        if (listed)
            QVERIFY(model->indexForUID(uid, QString()).isValid());
    }

    // A field that names a project or a parent: only a stored one; a task
    // moved to another project leaves its swim lane. The row keeps a long
    // note's start, as a loaded row does.
    void fieldRules()
    {
        // The steps build on one database and one model: first the two refusals, then a change of
        // project, of parent and of the note, each on a different task.
        std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
        TaskCommands commands(model.get());
        const WriteLog::Mark mark = WriteLog::mark(db);
        QVERIFY(!commands.setField("B7", "aiprojects_uid", "P-NONE").changed());
        QVERIFY(!commands.setField("B7", "super_uid", "NOPE").changed());
        // Checked before the first accepted change, because the same mark would count that
        // change's row afterwards.
        QCOMPARE(WriteLog::changeRows(db, mark), QStringList());

        TaskCommandResult result = commands.setField("B7", "aiprojects_uid", "P-ALPHA");
        QVERIFY(result.changed());
        QCOMPARE(WriteLog::field(db, "aiprojects_uid", "B7").toString(), QString("P-ALPHA"));
        // B7 is a card of K-DOING, a lane it cannot keep in P-ALPHA. The emptied lane must be in
        // the result's values too, so that a shown row can follow it.
        QCOMPARE(WriteLog::field(db, "kanban_uid", "B7").toString(), QString());
        QCOMPARE(result.values.value("B7").value("kanban_uid").toString(), QString());
        // Both the project left and the project entered are named, so that whoever shows either of
        // them can update.
        QVERIFY(result.projects.contains("P-BETA"));
        QVERIFY(result.projects.contains("P-ALPHA"));

        result = commands.setField("B5", "super_uid", "B2");
        QVERIFY(result.changed());
        QCOMPARE(WriteLog::field(db, "super_uid", "B5").toString(), QString("B2"));

        // Three times the length a row keeps, so the note has to be cut in the row while the
        // database holds all of it.
        const QString note = QString(ActionModel::kNoteKeptCharacters * 3, QLatin1Char('n'));
        result = commands.setField("B9", "comment", note);
        QVERIFY(result.changed());
        QCOMPARE(WriteLog::field(db, "comment", "B9").toString(), note);
        model->applyCommandResult(result);
        const QModelIndex row = model->indexForUID("B9", QString());
        QVERIFY(row.isValid());
        QVERIFY(model->keptNote(row).size() < note.size());
        // The edit value must still be the whole note. If it were the kept start, saving the
        // edited text would cut the stored note.
        QCOMPARE(model->data(row.sibling(row.row(), ActionModel::getColumnFromFieldName("comment")), Qt::EditRole)
                     .toString(),
                 note);
    }

    // Several tasks at once: one transaction, and a task already in the
    // state asked is left out of the result and the log.
    void manyTasks()
    {
        std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
        TaskCommands commands(model.get());
        const WriteLog::Mark mark = WriteLog::mark(db);
        StatementRecorder recorder(db);
        // B5 is given twice and B4 is already completed. The result holds each written task once,
        // in the order given: B5, then B7.
        const TaskCommandResult result = commands.completeTasks({"B5", "B4", "B5", "B7"});
        QCOMPARE(result.uids, (QStringList{"B5", "B7"}));
        QCOMPARE(WriteLog::changeRows(db, mark), (QStringList{"UPDATE aiitems B5", "UPDATE aiitems B7"}));
        // One begin and one commit for the whole list; a transaction for each task would be
        // counted twice here.
        QCOMPARE(recorder.count("begin"), 1);
        QCOMPARE(recorder.count("commit"), 1);
        QSignalSpy rows(model.get(), &QAbstractItemModel::dataChanged);
        model->applyCommandResult(result);
        // Two written tasks give two announcements. The repeated B5 and the skipped B4 add none.
        QCOMPARE(rows.size(), 2);
    }
};

QUENMARK_TEST_MAIN(TestTaskCommands)
#include "tst_taskcommands.moc"

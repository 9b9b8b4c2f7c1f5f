// No write reports success for what did not happen: setters on a uid that
// has no task, moves to a parent or project that does not exist, values that
// no typed field can hold, edits of section rows and a trash write that
// fails all give false and write nothing (no row change, no change-log or
// dispatch row). Durations never overflow into negative totals.
#include "TestEnvironment.h"

#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"

#include <QSqlQuery>
#include <QtTest>
#include <limits>
#include <memory>

using namespace TaskFixture;

namespace {

// Every stored value of a task, in column order.
QString rowSnapshot(QSqlDatabase db, const QString &uid)
{
    QStringList values;
    for (const QString &field : ActionModel::fieldNames())
        values << WriteLog::field(db, field, uid).toString();
    return values.join(QLatin1Char('|'));
}

} // namespace

class TestActionModelRefusals : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

private slots:
    void init() { db = build(); }
    void cleanup()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void refused_data();
    void refused();
    void acceptedValues();
    void listSettersWriteOnlyStoredTasks();
    void sectionRowsAreNotEditable();
    void removeRowsKeepsRowsWhenTheTrashWriteFails();
    void durationsStayInRange();
    void writesOnAnotherConnection();
};

void TestActionModelRefusals::refused_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("value");

    const QString none = "NO-SUCH-UID";
    // A uid that no task has.
    QTest::newRow("duration, no task") << "duration" << none << "30";
    QTest::newRow("review date, no task") << "review" << none << at(1, 9, 0);
    QTest::newRow("start date, no task") << "start" << none << at(1, 9, 0);
    QTest::newRow("end date, no task") << "end" << none << at(1, 9, 0);
    QTest::newRow("priority, no task") << "priority" << none << "3";
    QTest::newRow("flag, no task") << "flag" << none << "1";
    QTest::newRow("comment, no task") << "comment" << none << "note";
    QTest::newRow("any field, no task") << "value:name" << none << "renamed";
    QTest::newRow("parent, no task") << "parent" << none << "";
    QTest::newRow("project, no task") << "project" << none << "P-BETA";
    QTest::newRow("move, no task") << "move" << none << "P-BETA";
    QTest::newRow("move to trash, no task") << "move" << none << "GLOBAL DELETED";
    QTest::newRow("library move, no task") << "library move" << none << "P-BETA";
    QTest::newRow("duration list, no task") << "duration list" << none << "30";
    QTest::newRow("review date list, no task") << "review list" << none << at(1, 9, 0);
    // A parent or project that does not exist.
    QTest::newRow("missing parent") << "parent" << "B1" << "NO-SUCH-PARENT";
    QTest::newRow("missing project of a parent move") << "parent project" << "B1" << "NO-SUCH-PROJECT";
    QTest::newRow("missing project") << "project" << "B1" << "NO-SUCH-PROJECT";
    QTest::newRow("move to a missing project") << "move" << "B1" << "NO-SUCH-PROJECT";
    QTest::newRow("library move to a missing project") << "library move" << "B1" << "NO-SUCH-PROJECT";
    QTest::newRow("edit to a missing project") << "edit:3" << "B1" << "NO-SUCH-PROJECT";
    QTest::newRow("edit to a missing parent") << "edit:22" << "B1" << "NO-SUCH-PARENT";
    // Values no typed field can hold.
    QTest::newRow("review date garbage") << "review" << "B1" << "garbage";
    QTest::newRow("start date out of range") << "start" << "B1" << "2024-13-45 99:99:99 +0000";
    QTest::newRow("end date garbage") << "end" << "B1" << "tomorrow";
    QTest::newRow("duration forever") << "duration" << "B1" << "forever";
    QTest::newRow("duration negative") << "duration" << "B1" << "-5";
    QTest::newRow("duration list forever") << "duration list" << "B1" << "forever";
    QTest::newRow("review list garbage") << "review list" << "B1" << "garbage";
    QTest::newRow("rule garbage") << "value:repeat" << "B1" << "zz99:garbage";
    QTest::newRow("rule too short for its kind") << "value:repeat" << "B1" << "w01:01";
    QTest::newRow("rule with a month 12") << "value:repeat" << "B1" << "y01:0:12:01";
    QTest::newRow("priority word") << "value:priority" << "B1" << "high";
    QTest::newRow("duration word") << "value:duration" << "B1" << "forever";
    QTest::newRow("review date word") << "value:review_dt" << "B1" << "garbage";
    QTest::newRow("edit priority word") << "edit:4" << "B1" << "high";
    QTest::newRow("edit review date word") << "edit:15" << "B1" << "garbage";
    QTest::newRow("edit rule garbage") << "edit:20" << "B1" << "zz99:garbage";
    QTest::newRow("edit progress fraction") << "edit:24" << "B1" << "12.5";
}

void TestActionModelRefusals::refused()
{
    QFETCH(QString, call);
    QFETCH(QString, uid);
    QFETCH(QString, value);

    std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
    RecordingCloudDispatch cloud;
    model->setPrivateCloudSyncController(&cloud);
    const QString before = rowSnapshot(db, "B1");
    const WriteLog::Mark mark = WriteLog::mark(db);

    bool result = true;
    if (call == "duration")
        result = model->setDurationForUID(value, uid);
    else if (call == "review")
        result = model->setReviewDateForUID(value, uid);
    else if (call == "start")
        result = model->setStartDateForUID(value, uid);
    else if (call == "end")
        result = model->setEndDateForUID(value, uid);
    else if (call == "priority")
        result = model->setPriorityForUID(uid, value.toInt());
    else if (call == "flag")
        result = model->setFlagForUID(uid, value.toInt());
    else if (call == "comment")
        result = model->setCommentForUID(uid, value);
    else if (call.startsWith("value:"))
        result = model->setValueForUID(uid, call.mid(6), value);
    else if (call == "parent")
        result = model->setSuperUIDForUID(value, uid, QString(), true);
    else if (call == "parent project")
        result = model->setSuperUIDForUID(QString(), uid, value, true);
    else if (call == "project")
        result = model->setProjectUIDForUID(uid, value, false, false);
    else if (call == "move")
        result = model->moveAIItemToAIProject(uid, value);
    else if (call == "duration list")
        result = model->setDurationForUIDList(value, {uid});
    else if (call == "review list")
        result = model->setReviewDateForUIDList(value, {uid});
    else if (call == "library move") {
        std::unique_ptr<ProjectListModel> library(
            new ProjectListModel(db, QString(), QString(), 0, 0, 1, QString(), true, true));
        library->setPrivateCloudSyncController(&cloud);
        result = library->moveAIItemToAIProject(uid, value, false, true, false);
    } else if (call.startsWith("edit:")) {
        const QModelIndex row = model->indexForUID(uid, QString());
        QVERIFY(row.isValid());
        result = model->setData(model->index(row.row(), call.mid(5).toInt(), row.parent()), value, Qt::EditRole);
    } else {
        QFAIL("unknown call");
    }

    QVERIFY(!result);
    QCOMPARE(rowSnapshot(db, "B1"), before);
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
    QCOMPARE(WriteLog::dispatchRows(db, mark), QStringList());
    QVERIFY(cloud.calls.isEmpty());
    QVERIFY(!WriteLog::value(db, "select 1 from aiitems where uid='NO-SUCH-UID'").isValid());
}

// The same entries take well-formed values, and a typed empty text clears.
void TestActionModelRefusals::acceptedValues()
{
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
    QVERIFY(model->setValueForUID("B1", "priority", "3"));
    QCOMPARE(WriteLog::field(db, "priority", "B1").toInt(), 3);
    QVERIFY(model->setValueForUID("B1", "repeat", "w01:0100100"));
    QVERIFY(model->setValueForUID("B1", "repeat", "y01:1:08:01"));
    QVERIFY(model->setDurationForUID("45", "B1"));
    QCOMPARE(WriteLog::field(db, "duration", "B1").toInt(), 45);
    QVERIFY(model->setStartDateForUID("2024-03-20 08:00:00", "B1"));
    QVERIFY(model->setReviewDateForUID(local(2, 9, 0), "B1"));
    QCOMPARE(WriteLog::field(db, "review_dt", "B1").toString(), at(2, 9, 0));
    QVERIFY(model->setReviewDateForUID(QString(), "B1"));
    QVERIFY(WriteLog::field(db, "review_dt", "B1").isNull());
    QVERIFY(model->setValueForUID("B1", "duration", ""));
    QVERIFY(WriteLog::field(db, "duration", "B1").isNull());
    QVERIFY(model->moveAIItemToAIProject("B1", "P-ALPHA"));
    QVERIFY(model->setSuperUIDForUID("A1", "B1", "P-ALPHA", true));

    QVERIFY(XAHelper::isValidRepeatString(""));
    QVERIFY(XAHelper::isValidRepeatString("d03"));
    QVERIFY(XAHelper::isValidRepeatString("m03:2:02"));
    QVERIFY(!XAHelper::isValidRepeatString("d00"));
    QVERIFY(!XAHelper::isValidRepeatString("m01:6:02"));
    QVERIFY(!XAHelper::isValidRepeatString("w01:0102000"));
}

// A list setter changes and logs the stored tasks of its list (each once,
// in list order, across statement chunks) and passes over uids of no task.
void TestActionModelRefusals::listSettersWriteOnlyStoredTasks()
{
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
    RecordingCloudDispatch cloud;
    model->setPrivateCloudSyncController(&cloud);
    QStringList uids{"B2"};
    for (int i = 0; i < 700; ++i)
        uids << QStringLiteral("NO-SUCH-UID-%1").arg(i);
    uids << "B1" << "B2";
    const WriteLog::Mark mark = WriteLog::mark(db);

    QVERIFY(model->setDurationForUIDList("25", uids));
    QCOMPARE(WriteLog::field(db, "duration", "B1").toInt(), 25);
    QCOMPARE(WriteLog::field(db, "duration", "B2").toInt(), 25);
    const QStringList expected{"UPDATE aiitems B2", "UPDATE aiitems B1"};
    QCOMPARE(WriteLog::changeRows(db, mark), expected);
    QCOMPARE(WriteLog::dispatchRows(db, mark), expected);
    QCOMPARE(WriteLog::value(db, "select count(*) from aiitems where uid like 'NO-SUCH-UID%'").toInt(), 0);

    // A list of no stored task writes nothing and says so.
    const WriteLog::Mark none = WriteLog::mark(db);
    QVERIFY(!model->setReviewDateForUIDList(at(2, 9, 0), uids.mid(1, 700)));
    QCOMPARE(WriteLog::changeRows(db, none), QStringList());
    QCOMPARE(WriteLog::dispatchRows(db, none), QStringList());
}

void TestActionModelRefusals::sectionRowsAreNotEditable()
{
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-ALPHA")));
    const QModelIndex section = model->indexForUID("INTERNAL RECENTLY COMPLETED", QString());
    QVERIFY(section.isValid());
    const WriteLog::Mark mark = WriteLog::mark(db);
    for (int column : {0, 7, 15, 20}) {
        const QModelIndex cell = model->index(section.row(), column, section.parent());
        QVERIFY(!(model->flags(cell) & Qt::ItemIsEditable));
        QVERIFY(!model->setData(cell, column == 7 ? QVariant(local(0, 9, 0)) : QVariant("x"), Qt::EditRole));
    }
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
    // A task row stays editable.
    QVERIFY(model->flags(model->indexForUID("A1", QString())) & Qt::ItemIsEditable);
}

void TestActionModelRefusals::removeRowsKeepsRowsWhenTheTrashWriteFails()
{
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA").noRC()));
    const int rows = model->rowCount();
    QVERIFY(rows >= 2);
    const QString first = model->index(0, 2).data().toString();
    QVERIFY(WriteLog::exec(db, "create trigger no_trash before update of deleted_flag on aiitems "
                               "begin select raise(abort, 'refused'); end"));
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(!model->removeRows(0, 2));
    QCOMPARE(model->rowCount(), rows);
    QCOMPARE(model->index(0, 2).data().toString(), first);
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
    QVERIFY(WriteLog::field(db, "deleted_flag", first).isNull());

    QVERIFY(WriteLog::exec(db, "drop trigger no_trash"));
    QVERIFY(model->removeRows(0, 1));
    QCOMPARE(model->rowCount(), rows - 1);
    QCOMPARE(WriteLog::field(db, "deleted_flag", first).toInt(), 1);
}

void TestActionModelRefusals::durationsStayInRange()
{
    const int most = std::numeric_limits<int>::max();
    QCOMPARE(XAHelper::durationStringToMinutes("99999999:99999999:99999999"), most);
    QCOMPARE(XAHelper::durationStringToMinutes("1:1:5"), 1505);

    // Two long tasks: the list's total is the largest duration, not negative.
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA")));
    QVERIFY(model->setValueForUID("B1", "duration", "2000000000"));
    QVERIFY(model->setValueForUID("B2", "duration", "2000000000"));
    QVERIFY(!model->setValueForUID("B3", "duration", "99999999999"));
    model->reloadItems();
    QCOMPARE(model->totalDuration(QModelIndex()), most);
}

// A task model on a connection other than MASTER writes its change-log and
// dispatch rows on that connection, inside its own transaction: the write
// succeeds at once instead of waiting for its own lock on MASTER.
void TestActionModelRefusals::writesOnAnotherConnection()
{
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "OTHER");
        other.setDatabaseName(TestDatabase::masterPath());
        QVERIFY(other.open());
        QSqlQuery(other).exec("pragma busy_timeout=5000");
        RecordingCloudDispatch cloud; // queues on MASTER unless told otherwise
        std::unique_ptr<ActionModel> model(makeModel(other, view("P-BETA")));
        model->setPrivateCloudSyncController(&cloud);
        const WriteLog::Mark mark = WriteLog::mark(db);
        QVERIFY(model->setDurationForUID("30", "B1"));
        QVERIFY(model->setValueForUID("B2", "priority", "2"));
        QCOMPARE(WriteLog::changeRows(db, mark), (QStringList{"UPDATE aiitems B1", "UPDATE aiitems B2"}));
        QCOMPARE(WriteLog::dispatchRows(db, mark), WriteLog::changeRows(db, mark));
        QCOMPARE(cloud.calls.size(), 2);
    }
    QSqlDatabase::removeDatabase("OTHER");
}

QUENMARK_TEST_MAIN(TestActionModelRefusals)
#include "tst_actionmodel_refusals.moc"

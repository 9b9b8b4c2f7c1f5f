// Column edits through setData: what each kind of value writes to the
// database and to the row, the signals, the loaded virtual repeat rows that
// follow an edit of their task, refused edits; progress reports, which set
// the task's percentage through the same path.
#include "TestEnvironment.h"

#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// Builds a model from the query of a view and overrides only the switch for the repeat templates,
// which is off unless a test asks for it.
std::unique_ptr<ActionModel> load(QSqlDatabase db, const ViewCase &c, int showRepeatTemplates = 0)
{
    ListQuery listQuery = c.query();
    listQuery.showRepeatTemplates = showRepeatTemplates;
    return std::unique_ptr<ActionModel>(new ActionModel(db, listQuery));
}

// Reads the value from the database and not from the model, so that a test can compare the two.
// NULL gets a text of its own, which keeps it apart from an empty string; refused() depends on
// that for the cleared lane.
QString stored(QSqlDatabase db, const QString &column, const QString &uid)
{
    const QVariant v = WriteLog::field(db, column, uid);
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

} // namespace

class TestActionModelColumnEdits : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

private slots:
    // Only the database is set up here. Each test loads its own model, as the views differ.
    void init()
    {
        db = build();
    }
    void cleanup()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void edit_data();
    void edit();
    void refused();
    void virtualRowsFollow();
    void fieldNames();
    void progress();
};

void TestActionModelColumnEdits::edit_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    // What the database must hold afterwards, as text in the form that stored() returns.
    QTest::addColumn<QString>("expectedStored"); // NULL for NULL
    QTest::addColumn<QVariant>("expectedRow");
    // How often each of the two special signals is expected. Start date, due date and repeat rule
    // announce a changed repeat pattern, and only the review date announces itself.
    QTest::addColumn<int>("repeatSignals");
    QTest::addColumn<int>("reviewSignals");

    // A QDateTime goes in, and the text made by at() for the same day and time is expected both in
    // the database and in the row.
    const QDateTime review = local(3, 14, 30);
    QTest::newRow("review date") << 15 << QVariant(review) << at(3, 14, 30) << QVariant(at(3, 14, 30)) << 0 << 1;
    QTest::newRow("start date") << 5 << QVariant(local(1, 8, 0)) << at(1, 8, 0) << QVariant(at(1, 8, 0)) << 1 << 0;
    QTest::newRow("due date cleared") << 6 << QVariant(QVariant::String) << "NULL" << QVariant(QVariant::String) << 1 << 0;
    QTest::newRow("completed") << 7 << QVariant(local(0, 9, 0)) << at(0, 9, 0) << QVariant(at(0, 9, 0)) << 0 << 0;
    // A null date clears the field just as a null string does in the due date row, and the row
    // keeps a null value.
    QTest::newRow("reopened: null date") << 7 << QVariant(QVariant::Date) << "NULL" << QVariant(QVariant::Date) << 0 << 0;
    QTest::newRow("repeat rule") << 20 << QVariant("w01:0100100") << "w01:0100100" << QVariant("w01:0100100") << 1 << 0;
    // The quote and the semicolon must arrive as plain text; the value is data and never part of
    // the statement.
    QTest::newRow("text with a quote") << 0 << QVariant("it's done; drop table aiitems") << "it's done; drop table aiitems"
                                       << QVariant("it's done; drop table aiitems") << 0 << 0;
    // Column 24 lies beyond 21, so this row also covers the wider range of the change signal
    // checked in edit().
    QTest::newRow("number") << 24 << QVariant(70) << "70" << QVariant(70) << 0 << 0;
}

void TestActionModelColumnEdits::edit()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, expectedStored);
    QFETCH(QVariant, expectedRow);
    QFETCH(int, repeatSignals);
    QFETCH(int, reviewSignals);

    // Declared before the model, so it is destroyed after it, and the pointer given to the model
    // stays valid for the model's whole life.
    RecordingCloudDispatch cloud;
    auto model = load(db, view("P-BETA"));
    model->setPrivateCloudSyncController(&cloud);
    // Watches the model for as long as it lives and fails the test on an inconsistent index or
    // signal.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy repeat(model.get(), &ActionModel::repeatPatternChanged);
    QSignalSpy reviewed(model.get(), &ActionModel::reviewDateChanged);
    // Fills both dates behind the back of the loaded model, so that the rows expecting NULL really
    // clear something in the database.
    WriteLog::exec(db, "update aiitems set completed_dt='" + at(-1, 9, 0) + "', end_dt='" + at(2, 9, 0)
                           + "' where uid='B5'");

    const QModelIndex row = model->indexForUID("B5", QString());
    // The parent is passed on because a task may sit below another row; a row number alone would
    // then point at a different task.
    const QModelIndex cell = model->index(row.row(), column, row.parent());
    // Taken after the preparing update, so only what setData() writes is listed.
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->setData(cell, value, Qt::EditRole));

    QCOMPARE(stored(db, ActionModel::getFieldNameFromColumn(column), "B5"), expectedStored);
    const QVariant shown = cell.data(Qt::EditRole);
    // Compared separately, since toString() gives the same empty text for a null value and for an
    // empty string.
    QCOMPARE(shown.isNull(), expectedRow.isNull());
    QCOMPARE(shown.toString(), expectedRow.toString());
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiitems B5"});
    QCOMPARE(WriteLog::dispatchRows(db, mark), QStringList{"UPDATE aiitems B5"});

    // One announcement per write: columns 0 to 21 of the row, or to the
    // edited column when it lies further; no reload.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(row.row(), 0, row.parent()));
    // For column 15 the range ends at 21, for column 24 at 24, so the edited cell is within it in
    // both cases.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model->index(row.row(), qMax(21, column), row.parent()));
    QCOMPARE(resets.count(), 0);
    QCOMPARE(repeat.count(), repeatSignals);
    QCOMPARE(reviewed.count(), reviewSignals);
}

void TestActionModelColumnEdits::refused()
{
    auto model = load(db, view("P-BETA"));
    const QModelIndex row = model->indexForUID("B7", QString());
    const WriteLog::Mark mark = WriteLog::mark(db);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    // A value without any type writes nothing.
    QVERIFY(!model->setData(model->index(row.row(), 0), QVariant(), Qt::EditRole));
    // An invalid index is refused in the same way, even with a proper value.
    QVERIFY(!model->setData(QModelIndex(), QVariant("x"), Qt::EditRole));
    // The mark is still the one from the start, so this covers both refused edits, as does the
    // signal count after it.
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model->index(row.row(), 0).data().toString(), QString("Beta seven"));

    // Another project: the task leaves its swim lane in the same statement;
    // the row's lane column stays until the next load.
    QVERIFY(model->setData(model->index(row.row(), 3), QVariant("P-ALPHA"), Qt::DisplayRole));
    QCOMPARE(stored(db, "aiprojects_uid", "B7"), QString("P-ALPHA"));
    // The lane is set to empty text and not to NULL.
    QCOMPARE(stored(db, "kanban_uid", "B7"), QString(""));
    QCOMPARE(model->index(row.row(), 27).data().toString(), QString("K-DOING"));
    // A single row for both fields, so the project and the lane cannot be changed one without the
    // other.
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiitems B7"});

    // A failing statement: false, the row and the log as they were.
    WriteLog::exec(db, "create trigger no_names before update of name on aiitems begin select raise(abort, 'no'); end");
    QVERIFY(!model->setData(model->index(row.row(), 0), QVariant("New name"), Qt::EditRole));
    QCOMPARE(model->index(row.row(), 0).data().toString(), QString("Beta seven"));
    // The list is the same as before the failing edit: the trigger aborts the statement, and no
    // change row is left for a write that did not happen.
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiitems B7"});
}

void TestActionModelColumnEdits::virtualRowsFollow()
{
    // R1 repeats daily: three virtual rows from today, and its row in the
    // Repeat Templates section.
    project(db, "P-R", "Repeats");
    task(db, "R1", "P-R", "r1", {{"repeat", "d01"}, {"start_dt", at(-1, 9, 0)}});
    // The second task repeats in the same way but is not edited. It shows that the new note stays
    // with the rows of R1.
    task(db, "R2", "P-R", "r2", {{"repeat", "d01"}, {"start_dt", at(-1, 9, 0)}, {"comment", "kept"}});
    auto model = load(db, view("INTERNAL REVIEW NEXT STEPS").window("d0", "d2e").review(1).scope("P-R", ""), 1);
    const QModelIndex templateRow = model->indexForUID("INTERNAL REPEATING TASKS", QString());
    QVERIFY(templateRow.isValid());
    const QModelIndex r1 = model->index(0, 0, templateRow);
    QCOMPARE(model->index(0, 2, templateRow).data().toString(), QString("R1"));

    // The edit is made on the row below the templates heading, while the virtual rows that must
    // follow it stand elsewhere in the model.
    QVERIFY(model->setData(model->index(0, 14, templateRow), QVariant("new note"), Qt::EditRole));
    int virtualRows = 0;
    for (const QModelIndex &idx : model->flatListOfAllIndexes(QModelIndex())) {
        const QString uid = model->index(idx.row(), 2, idx.parent()).data().toString();
        const QString comment = model->index(idx.row(), 14, idx.parent()).data().toString();
        // Column 26 is filled for a virtual occurrence and empty for the task's own row, which
        // shares its uid.
        const bool occurrence = !model->index(idx.row(), 26, idx.parent()).data().toString().isEmpty();
        if (uid == "R1" && occurrence) {
            ++virtualRows;
            QCOMPARE(comment, QString("new note"));
        } else if (uid != "R1") {
            QVERIFY(comment != QLatin1String("new note"));
        }
    }
    // Without this count the loop would also pass if it had met no virtual row at all.
    QCOMPARE(virtualRows, 3);
    // The index was taken before the edit and still shows the task, so the row has stayed in its
    // place.
    QCOMPARE(r1.data().toString(), QString("r1"));

    // Clearing the rule: the row's rule is empty, virtual rows keep theirs.
    QSignalSpy repeat(model.get(), &ActionModel::repeatPatternChanged);
    QVERIFY(model->setData(model->index(0, 20, templateRow), QVariant(QVariant::String), Qt::EditRole));
    QCOMPARE(repeat.count(), 1);
    QCOMPARE(model->index(0, 20, templateRow).data().toString(), QString());
    // Goes through the top level only, so the template row, whose rule is now empty, is not met.
    // The virtual rows carry on with the rule they were loaded with.
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 2).data().toString() == "R1")
            QCOMPARE(model->index(r, 20).data().toString(), QString("d01"));
    }
}

void TestActionModelColumnEdits::fieldNames()
{
    // Going from number to name and back must give the same number for 0 to 27. Two columns
    // sharing a name would fail here, as one name can lead back to only one of them.
    for (int column = 0; column < 28; ++column)
        QCOMPARE(ActionModel::getColumnFromFieldName(ActionModel::getFieldNameFromColumn(column)), column);
    QCOMPARE(ActionModel::getFieldNameFromColumn(0), QString("name"));
    // Numbers outside the range on either side give a null string, so a caller can notice them
    // before building a statement.
    QVERIFY(ActionModel::getFieldNameFromColumn(28).isNull());
    QVERIFY(ActionModel::getFieldNameFromColumn(-1).isNull());
}

void TestActionModelColumnEdits::progress()
{
    RecordingCloudDispatch cloud;
    auto model = load(db, view("P-BETA"));
    model->setPrivateCloudSyncController(&cloud);
    // No report yet means an empty map and not a map with empty values.
    QCOMPARE(model->getLastProgress("B5"), QVariantMap());

    // A task shown by the model: the report and the task's percentage.
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->addProgressForUID("B5", "me@example.org", "it's half", "ship 'it'", 50));
    const QModelIndex row = model->indexForUID("B5", QString());
    // The report also changes the loaded row, without a reload.
    QCOMPARE(model->index(row.row(), 24).data().toInt(), 50);
    QCOMPARE(stored(db, "progresspercent", "B5"), QString("50"));
    const QVariantMap first = model->getLastProgress("B5");
    QCOMPARE(first.value("results").toString(), QString("it's half"));
    QCOMPARE(first.value("nextsteps").toString(), QString("ship 'it'"));
    QCOMPARE(first.value("processedby").toString(), QString("me@example.org"));
    QCOMPARE(first.value("progresspercent").toInt(), 50);
    // An exact comparison of times, which holds only while the clock stands still.
    QCOMPARE(first.value("entrydts").toString(), XAHelper::sqlDateTimeNowUTC());
    QVERIFY(first.contains("id") && first.contains("deleted_flag"));
    const QString report = first.value("uid").toString();
    // The report is written first and the task's percentage second. The uid of the report is made
    // by the model, so it is read back before the expected list can be put together.
    QCOMPARE(WriteLog::changeRows(db, mark), (QStringList{"INSERT aiitemprogress " + report, "UPDATE aiitems B5"}));
    QCOMPARE(WriteLog::dispatchRows(db, mark), WriteLog::changeRows(db, mark));

    // The later report is the last one.
    XAClock::setFixedNow(local(0, 11, 0));
    QVERIFY(model->addProgressForUID("B5", "me", "more", "", 80));
    QCOMPARE(model->getLastProgress("B5").value("progresspercent").toInt(), 80);
    // Deleted (elsewhere, arriving by a sync): the report before is the last.
    QSqlQuery mark80(db);
    // Only the flag is set, past the model. The row remains in the table, and getLastProgress()
    // has to pass over it.
    QVERIFY(mark80.exec("update aiitemprogress set deleted_flag=1 where itemuid='B5' and progresspercent=80"));
    QCOMPARE(model->getLastProgress("B5").value("progresspercent").toInt(), 50);
    pinClock();

    // A task the model does not show keeps its percentage.
    QVERIFY(model->addProgressForUID("A1", "me", "elsewhere", "", 90));
    // A1 is not in the loaded view. Its report is stored and can be read back, but the percentage
    // follows only for a task the model has a row for.
    QCOMPARE(stored(db, "progresspercent", "A1"), QString("NULL"));
    QCOMPARE(model->getLastProgress("A1").value("results").toString(), QString("elsewhere"));

    // A failing insert: false, nothing else.
    WriteLog::exec(db, "create trigger no_reports before insert on aiitemprogress begin select raise(abort, 'no'); end");
    const WriteLog::Mark later = WriteLog::mark(db);
    QVERIFY(!model->addProgressForUID("B5", "me", "x", "", 10));
    // Still 80 and not 10: the percentage is touched only after the report has been stored.
    // Marking the 80 report as deleted did not set it back to 50 either.
    QCOMPARE(model->index(row.row(), 24).data().toInt(), 80);
    QCOMPARE(WriteLog::changeRows(db, later), QStringList());
}

QUENMARK_TEST_MAIN(TestActionModelColumnEdits)
#include "tst_actionmodel_columnedits.moc"

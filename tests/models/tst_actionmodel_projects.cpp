// Project records of the task model: every field round-trips with exactly
// one change-log and dispatch row, special uids answer without the
// database, date texts are validated, failed writes record nothing, new
// projects report failure, share state and member type, breadcrumbs (with
// a parent cycle), and the read-only check of shared projects.
#include "TestEnvironment.h"

#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

using namespace TaskFixture;

namespace {

using Setter = std::function<bool(ActionModel &)>;
using Getter = std::function<QVariant(ActionModel &)>;

// Builds a model straight from a ListQuery, with optional scopes for project and context, where
// makeModel would build it from a ViewCase. Tests that need a loaded list use makeModel instead;
// the caller owns the result in either case.
std::unique_ptr<ActionModel> plainModel(QSqlDatabase db, const QString &scopeProject = QString(),
                                        const QString &scopeContext = QString())
{
    // Fields not set here keep the defaults of ListQuery, so a test that depends on another field
    // must set it itself.
    ListQuery listQuery;
    listQuery.scopeProjectUID = scopeProject;
    listQuery.scopeContextUID = scopeContext;
    listQuery.sortOrder = 4;
    return std::unique_ptr<ActionModel>(new ActionModel(db, listQuery));
}

// Makes each later insert or update of a row in the table fail with an SQL error, by a trigger
// that aborts the statement. A row trigger fires only for rows the statement touches, so an update
// that matches no row would still succeed.
void failOn(QSqlDatabase db, const QString &event, const QString &table)
{
    // The trigger name holds the table but not the event, so a second call for the same table in
    // one database would clash with the first. A failed QVERIFY here leaves only this helper; the
    // calling test runs on.
    QVERIFY(WriteLog::exec(db, "create trigger fail_" + table + " before " + event + " on " + table
                                   + " begin select raise(abort, 'refused'); end"));
}

// Reads one field straight from the table, past the model's getters, so a test can tell NULL from
// empty text. A column name cannot be a bound parameter, so it is joined into the statement, while
// the uid is bound.
QVariant column(QSqlDatabase db, const QString &column, const QString &uid)
{
    // column comes from the test's own fixed texts.
    return WriteLog::value(db, "select " + column + " from aiprojects where uid=?", {uid});
}

} // namespace

// QTest columns and QFETCH carry values through the meta-type system, so both function types must
// be declared to it. The macro specialises a Qt template and must stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Getter)

class TestActionModelProjects : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and, for a test with a data table,
    // around each row, so no row sees the writes of the one before.
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending.
    // QFETCH finds the columns by the text given to addColumn, so those names must match the
    // variable names in the test.
    void fieldRoundTrip_data();
    void fieldRoundTrip();
    void dateTextIsValidated_data();
    void dateTextIsValidated();
    void dateTimeOverloadWritesUTC();
    void builtInViewsAnswerWithoutQuery();
    void defaultTaskCodes_data();
    void defaultTaskCodes();
    void nameSetterRefusesSpecialUIDs_data();
    void nameSetterRefusesSpecialUIDs();
    void titleSetterReloads();
    void missingRowIsStillRecorded();
    void failedWritesRecordNothing();
    void hueKeepsColourCodeWithoutLog_data();
    void hueKeepsColourCodeWithoutLog();
    void createNewProject();
    void kindAndMemberType();
    void shareFlag_data();
    void shareFlag();
    void projectExists_data();
    void projectExists();
    void crumbs_data();
    void crumbs();
    void displayNames();
    void scopeBarFilters();
    void readOnlyCheckAsksTheModel();

private:
    QSqlDatabase db;
    // Refers to the dispatch object below by raw pointer, so it must be destroyed before that
    // object; cleanup resets the two in this order.
    std::unique_ptr<ActionModel> model;
    // Owned by the test, not by the model. It collects the calls the model makes, which
    // fieldRoundTrip counts.
    std::unique_ptr<RecordingCloudDispatch> cloud;
};

// Sets up a fresh fixture database, an unscoped model on it and an empty call recorder, so that
// counts in the tests start from zero.
void TestActionModelProjects::init()
{
    db = build();
    model = plainModel(db);
    cloud.reset(new RecordingCloudDispatch);
    model->setPrivateCloudSyncController(cloud.get());
}

// The order matters: the model goes first because it uses both the recorder and the database, and
// the database is closed last.
void TestActionModelProjects::cleanup()
{
    model.reset();
    cloud.reset();
    // The lookup is global state that readOnlyCheckAsksTheModel installs. An empty one is put back
    // so that it does not outlive the test that set it.
    XAHelper::setProjectLookup(XAHelper::ProjectLookup());
    TestDatabase::closeMaster();
}

// Each row pairs a setter with the getter that reads the same field, so one test body serves them
// all. Expected values follow the getter's type: category, flag and the default task codes come
// back as text, while status, run status and hue are numbers.
void TestActionModelProjects::fieldRoundTrip_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<Getter>("get");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("name with quote") << Setter([](ActionModel &m) { return m.setProjectNameForProjectUID("P-BETA", "Bob's; drop"); })
                                     << Getter([](ActionModel &m) { return m.getProjectNameForProjectUID("P-BETA", true); })
                                     << QVariant("Bob's; drop");
    QTest::newRow("comment") << Setter([](ActionModel &m) { return m.setProjectCommentForProjectUID("P-BETA", "<p>it's</p>"); })
                             << Getter([](ActionModel &m) { return m.getProjectCommentForProjectUID("P-BETA"); })
                             << QVariant("<p>it's</p>");
    QTest::newRow("category") << Setter([](ActionModel &m) { return m.setProjectCategoryForProjectUID("P-BETA", 2); })
                              << Getter([](ActionModel &m) { return m.getProjectCategoryForProjectUID("P-BETA"); })
                              << QVariant("2");
    QTest::newRow("flag on") << Setter([](ActionModel &m) { return m.setFlagForProjectUID("P-BETA", true); })
                             << Getter([](ActionModel &m) { return m.getProjectFlaggedForProjectUID("P-BETA"); })
                             << QVariant("1");
    QTest::newRow("flag off") << Setter([](ActionModel &m) { return m.setFlagForProjectUID("P-BETA", false); })
                              << Getter([](ActionModel &m) { return m.getProjectFlaggedForProjectUID("P-BETA"); })
                              << QVariant("0");
    QTest::newRow("status") << Setter([](ActionModel &m) { return m.setProjectStatusForProjectUID("P-BETA", 2); })
                            << Getter([](ActionModel &m) { return m.getProjectStatusForProjectUID("P-BETA"); })
                            << QVariant(2);
    QTest::newRow("run status") << Setter([](ActionModel &m) { return m.setProjectRunStatusForProjectUID("P-BETA", 3); })
                                << Getter([](ActionModel &m) { return m.getProjectRunstatusForProjectUID("P-BETA"); })
                                << QVariant(3);
    // Writes the whole settings number but reads back only the hue. 2643 is 165 * 16 + 3, so the
    // hue is 165 and the remainder 3 is the colour code, which hueKeepsColourCodeWithoutLog tests
    // as well.
    QTest::newRow("view settings") << Setter([](ActionModel &m) { return m.setProjectViewSettingsForProjectUID("P-BETA", 2643); })
                                   << Getter([](ActionModel &m) { return m.getProjectHueForProjectUID("P-BETA"); })
                                   << QVariant(165);
    QTest::newRow("defaults behaviour") << Setter([](ActionModel &m) { return m.setProjectDefaultsBehaviourForProjectUID("P-BETA", 2); })
                                        << Getter([](ActionModel &m) { return m.getProjectDefaultsBehaviourForProjectUID("P-BETA"); })
                                        << QVariant(2);
    QTest::newRow("task type") << Setter([](ActionModel &m) { return m.setDefaultTaskTypeForProjectUID("P-BETA", 2); })
                               << Getter([](ActionModel &m) { return m.getDefaultTaskTypeForProjectUID("P-BETA"); })
                               << QVariant("2");
    QTest::newRow("task priority") << Setter([](ActionModel &m) { return m.setDefaultTaskPriorityForProjectUID("P-BETA", 4); })
                                   << Getter([](ActionModel &m) { return m.getDefaultTaskPriorityForProjectUID("P-BETA"); })
                                   << QVariant("4");
    QTest::newRow("security level") << Setter([](ActionModel &m) { return m.setDefaultTaskSecurityLevelForProjectUID("P-BETA", 5); })
                                    << Getter([](ActionModel &m) { return m.getDefaultTaskSecurityLevelForProjectUID("P-BETA"); })
                                    << QVariant("5");
    QTest::newRow("review text") << Setter([](ActionModel &m) { return m.setProjectReviewDTSForProjectUID("P-BETA", QString("2024-03-13 09:00:00 +0000")); })
                                 << Getter([](ActionModel &m) { return m.getProjectReviewDTSForProjectUID("P-BETA"); })
                                 << QVariant("2024-03-13 09:00:00 +0000");
    QTest::newRow("start date-time") << Setter([](ActionModel &m) { return m.setProjectStartDTSForProjectUID("P-BETA", QDateTime(QDate(2024, 3, 14), QTime(8, 30), Qt::UTC)); })
                                     << Getter([](ActionModel &m) { return m.getProjectStartDTSForProjectUID("P-BETA"); })
                                     << QVariant("2024-03-14 08:30:00 +0000");
    // A null text clears the date. The getter returns text and so gives an empty string for the
    // stored NULL; the date that fieldRoundTrip writes beforehand gives this row something to
    // clear.
    QTest::newRow("end empty") << Setter([](ActionModel &m) { return m.setProjectEndDTSForProjectUID("P-BETA", QString()); })
                               << Getter([](ActionModel &m) { return m.getProjectEndDTSForProjectUID("P-BETA"); })
                               << QVariant("");
    // This setter takes the title first and the uid second, the reverse of
    // setProjectNameForProjectUID. Both are strings, so the compiler would not notice a swap.
    QTest::newRow("title") << Setter([](ActionModel &m) { return m.setProjectTitleForProjectUID("New 'title'", "P-BETA", false); })
                           << Getter([](ActionModel &m) { return m.getProjectNameForProjectUID("P-BETA", false); })
                           << QVariant("New 'title'");
}

// Runs one setter and getter pair, then compares the whole lists of logged rows, so a second row
// or one for another table fails as surely as a missing one.
void TestActionModelProjects::fieldRoundTrip()
{
    QFETCH(Setter, set);
    QFETCH(Getter, get);
    QFETCH(QVariant, expected);

    // A value the setter changes, so that the round trip proves the write.
    QVERIFY(WriteLog::exec(db, "update aiprojects set end_dt='2024-01-01 00:00:00 +0000', flagged=1 where uid='P-BETA'"));
    // Taken after the preparing update, so that only rows from the setter and getter are counted.
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(set(*model));
    // The getter runs before the logs are read, so a getter that wrote a log row of its own would
    // fail the comparisons below.
    QCOMPARE(get(*model), expected);
    const QStringList rows{"UPDATE aiprojects P-BETA"};
    QCOMPARE(WriteLog::changeRows(db, mark), rows);
    QCOMPARE(WriteLog::dispatchRows(db, mark), rows);
    QCOMPARE(cloud->calls.size(), 1);
}

// The stored column holds what the field must contain afterwards. Refused texts expect the 2020
// date that the test writes first, which shows that a refusal leaves the old value alone.
void TestActionModelProjects::dateTextIsValidated_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("utc text") << "2024-03-13 09:00:00 +0000" << true << QVariant("2024-03-13 09:00:00 +0000");
    // 10:00 at one hour east of UTC is 09:00 UTC. The instant is kept and the offset is not.
    QTest::newRow("other offset made utc") << "2024-03-13 10:00:00 +0100" << true << QVariant("2024-03-13 09:00:00 +0000");
    // A text without an offset is read as UTC, not as local time; read as Berlin winter time it
    // would have been stored as 08:00.
    QTest::newRow("without offset") << "2024-03-13 09:00:00" << true << QVariant("2024-03-13 09:00:00 +0000");
    // Empty text is a valid way to clear the date: the setter returns true, stores NULL and logs a
    // change.
    QTest::newRow("empty is null") << "" << true << QVariant();
    QTest::newRow("words") << "next tuesday" << false << QVariant("2020-01-01 00:00:00 +0000");
    QTest::newRow("impossible date") << "2024-13-40 09:00:00 +0000" << false << QVariant("2020-01-01 00:00:00 +0000");
    // Joined into an SQL text, this would close the quoted date and set the name as well. The test
    // therefore also checks at its end that the name is still Beta.
    QTest::newRow("statement text") << "x', name='gone" << false << QVariant("2020-01-01 00:00:00 +0000");
}

// Puts the same text through the three date setters, which must agree on what they accept and on
// what they store.
void TestActionModelProjects::dateTextIsValidated()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QVariant, stored);

    const QString old = "2020-01-01 00:00:00 +0000";
    using SetText = bool (ActionModel::*)(QString, QString);
    // The date setters are overloaded for text and QDateTime. The member pointer type SetText
    // selects the text overload, and each setter is paired with the column it writes.
    const struct {
        SetText set;
        const char *column;
    } setters[] = {{&ActionModel::setProjectReviewDTSForProjectUID, "review_dt"},
                   {&ActionModel::setProjectStartDTSForProjectUID, "start_dt"},
                   {&ActionModel::setProjectEndDTSForProjectUID, "end_dt"}};
    for (const auto &s : setters) {
        // Every column starts from the same old date, so an unchanged value can be told from a
        // cleared or a newly written one.
        QVERIFY(WriteLog::exec(db, QString("update aiprojects set %1='%2' where uid='P-BETA'").arg(s.column, old)));
        const WriteLog::Mark mark = WriteLog::mark(db);
        QCOMPARE((model.get()->*s.set)("P-BETA", text), accepted);
        // Read from the table because the getter returns text, in which NULL and an empty string
        // look alike.
        const QVariant value = column(db, s.column, "P-BETA");
        QCOMPARE(value.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(value.toString(), stored.toString());
        // An accepted text logs exactly one row, the empty one included; a refused text logs none.
        QCOMPARE(WriteLog::changeRows(db, mark).size(), accepted ? 1 : 0);
    }
    QCOMPARE(model->getProjectNameForProjectUID("P-BETA", true), QString("Beta"));
}

// The QDateTime overload converts to UTC with the zone in force at the time of the call, and
// stores an invalid QDateTime as NULL.
void TestActionModelProjects::dateTimeOverloadWritesUTC()
{
    // 10:00 in Berlin in winter (one hour east of UTC) is stored as 09:00.
    QVERIFY(model->setProjectStartDTSForProjectUID("P-BETA", QDateTime(QDate(2024, 1, 15), QTime(10, 0), Qt::LocalTime)));
    QCOMPARE(model->getProjectStartDTSForProjectUID("P-BETA"), QString("2024-01-15 09:00:00 +0000"));
    QVERIFY(model->setProjectStartDTSForProjectUID("P-BETA", QDateTime()));
    QVERIFY(column(db, "start_dt", "P-BETA").isNull());

    // Kolkata is five and a half hours east of UTC, so 10:00 there is 04:30 UTC. The half hour
    // would show up a conversion that works in whole hours only.
    TestEnvironment::setTimeZone("Asia/Kolkata");
    QVERIFY(model->setProjectReviewDTSForProjectUID("P-BETA", QDateTime(QDate(2024, 1, 15), QTime(10, 0), Qt::LocalTime)));
    // Berlin is set again before the read, which shows that the stored text does not depend on the
    // current zone, and later tests do not inherit Kolkata.
    TestEnvironment::setTimeZone("Europe/Berlin");
    QCOMPARE(model->getProjectReviewDTSForProjectUID("P-BETA"), QString("2024-01-15 04:30:00 +0000"));
}

// The inserted row has values that differ from the expected answers, so a getter that queried the
// table for this uid would be caught.
void TestActionModelProjects::builtInViewsAnswerWithoutQuery()
{
    // A row under a built-in view uid would be found by a query.
    insertRow(db, "aiprojects", {{"uid", "INTERNAL REVIEW TODAY"}, {"name", "x"}, {"status", 2}, {"runstatus", 1},
                                 {"category", 1}, {"flagged", 1}});
    QCOMPARE(model->getProjectStatusForProjectUID("INTERNAL REVIEW TODAY"), -1);
    QCOMPARE(model->getProjectRunstatusForProjectUID("INTERNAL REVIEW TODAY"), -1);
    QCOMPARE(model->getProjectCategoryForProjectUID("INTERNAL REVIEW TODAY"), QString());
    QCOMPARE(model->getProjectFlaggedForProjectUID("INTERNAL REVIEW TODAY"), QString());
    // The start of the uid alone does not make a built-in view: this one gets 0, as an unreadable
    // status does below, and not the -1 of a built-in view.
    QCOMPARE(model->getProjectStatusForProjectUID("INTERNAL REVIEW MORE"), 0);

    // The inbox has a real row, and the getters treat it differently: its parent is empty even
    // when super_uid is set, while its comment is read from the row.
    QVERIFY(WriteLog::exec(db, "update aiprojects set super_uid='P-BETA', comment='inbox note' where uid='GLOBAL INBOX'"));
    QCOMPARE(model->getProjectParentUIDForProjectUID("GLOBAL INBOX"), QString());
    QCOMPARE(model->getProjectCommentForProjectUID("GLOBAL INBOX"), QString("inbox note"));
    QCOMPARE(model->getProjectParentUIDForProjectUID("P-ALPHA-A1"), QString("P-ALPHA-A"));

    // SQLite can hold text in a column meant for numbers. A status that does not parse as a number
    // reads as 0.
    QVERIFY(WriteLog::exec(db, "update aiprojects set status='x1' where uid='P-BETA'"));
    QCOMPARE(model->getProjectStatusForProjectUID("P-BETA"), 0);
}

// Only a stored code of one character is passed on. NULL, empty text and the two-digit 12 all give
// "0", so callers get a one-character code in each of these cases.
void TestActionModelProjects::defaultTaskCodes_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << QVariant(QVariant::String) << "0";
    QTest::newRow("empty") << QVariant("") << "0";
    QTest::newRow("two digits") << QVariant(12) << "0";
    QTest::newRow("one digit") << QVariant(3) << "3";
}

void TestActionModelProjects::defaultTaskCodes()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    QSqlQuery query(db);
    // The same stored value goes into the three columns, since the three getters share one rule.
    // Binding it lets the null variant arrive as NULL.
    QVERIFY(query.prepare("update aiprojects set task_type=?, task_priority=?, protectionlevel=? where uid='P-BETA'"));
    query.addBindValue(stored);
    query.addBindValue(stored);
    query.addBindValue(stored);
    QVERIFY(query.exec());
    QCOMPARE(model->getDefaultTaskTypeForProjectUID("P-BETA"), expected);
    QCOMPARE(model->getDefaultTaskPriorityForProjectUID("P-BETA"), expected);
    QCOMPARE(model->getDefaultTaskSecurityLevelForProjectUID("P-BETA"), expected);
    // A project without a row gives the same "0" as an empty field, so the answer cannot be used
    // to test whether a project exists.
    QCOMPARE(model->getDefaultTaskTypeForProjectUID("NO SUCH"), QString("0"));
}

// One uid for each kind that is refused: a GLOBAL one, an INTERNAL one and the empty uid.
void TestActionModelProjects::nameSetterRefusesSpecialUIDs_data()
{
    QTest::addColumn<QString>("uid");
    QTest::newRow("trash") << "GLOBAL DELETED";
    QTest::newRow("internal") << "INTERNAL PROJECTS";
    QTest::newRow("empty") << "";
}

void TestActionModelProjects::nameSetterRefusesSpecialUIDs()
{
    QFETCH(QString, uid);
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(!model->setProjectNameForProjectUID(uid, "Renamed"));
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
    // Searches all projects and not just the given uid, so a write that landed on some other row
    // would be found too.
    QCOMPARE(WriteLog::value(db, "select count(*) from aiprojects where name='Renamed'").toInt(), 0);
}

// The title setter resets the model after a write, and its last argument decides whether
// layoutChanged is sent as well. The spies are created after makeModel, so the first load is not
// counted, and their counts add up over the steps.
void TestActionModelProjects::titleSetterReloads()
{
    std::unique_ptr<ActionModel> loaded(makeModel(db, view("P-BETA")));
    QSignalSpy reset(loaded.get(), &QAbstractItemModel::modelReset);
    QSignalSpy layout(loaded.get(), &QAbstractItemModel::layoutChanged);

    QVERIFY(loaded->setProjectTitleForProjectUID("My Inbox", "GLOBAL INBOX", true));
    QCOMPARE(column(db, "name", "GLOBAL INBOX").toString(), QString("My Inbox"));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(layout.count(), 1);

    QVERIFY(loaded->setProjectTitleForProjectUID("Beta 2", "P-BETA", false));
    // The second reset comes without a layout signal because the last argument was false, so the
    // layout count stays at 1.
    QCOMPARE(reset.count(), 2);
    QCOMPARE(layout.count(), 1);

    // The name setter does not reload.
    QVERIFY(loaded->setProjectNameForProjectUID("P-BETA", "Beta 3"));
    QCOMPARE(reset.count(), 2);
}

// An UPDATE that matches no row is not an error in SQLite. The setter reports success and logs the
// change, so its result does not prove that the project exists.
void TestActionModelProjects::missingRowIsStillRecorded()
{
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->setProjectCategoryForProjectUID("NO SUCH", 1));
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiprojects NO SUCH"});
}

// With updates on the table refused, the setters must return false, write neither log nor dispatch
// row and leave the loaded list alone. P-BETA has to exist, because the trigger fires only for a
// matched row.
void TestActionModelProjects::failedWritesRecordNothing()
{
    std::unique_ptr<ActionModel> loaded(makeModel(db, view("P-BETA")));
    QSignalSpy reset(loaded.get(), &QAbstractItemModel::modelReset);
    failOn(db, "update", "aiprojects");
    const WriteLog::Mark mark = WriteLog::mark(db);

    QVERIFY(!loaded->setProjectNameForProjectUID("P-BETA", "x"));
    // Asks for the layout signal too, yet a failed write must not even reset the model.
    QVERIFY(!loaded->setProjectTitleForProjectUID("x", "P-BETA", true));
    QVERIFY(!loaded->setProjectStatusForProjectUID("P-BETA", 2));
    QVERIFY(!loaded->setProjectReviewDTSForProjectUID("P-BETA", QString("2024-03-13 09:00:00 +0000")));
    QVERIFY(!loaded->setFlagForProjectUID("P-BETA", true));
    QCOMPARE(reset.count(), 0);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
    QVERIFY(WriteLog::dispatchRows(db, mark).isEmpty());
    QCOMPARE(column(db, "name", "P-BETA").toString(), QString("Beta"));
}

// The new value is the hue times 16 plus the low four bits of the old value. For hue 165 that is
// 2640 plus the rest: old 3 gives 2643, and old 4660, which is 291 * 16 + 4, gives 2644. NULL
// counts as 0.
void TestActionModelProjects::hueKeepsColourCodeWithoutLog_data()
{
    QTest::addColumn<QVariant>("old");
    QTest::addColumn<int>("stored");
    QTest::newRow("colour code 3") << QVariant("3") << 2643;
    QTest::newRow("old hue replaced") << QVariant("4660") << 2644;
    QTest::newRow("none") << QVariant(QVariant::String) << 2640;
}

// Unlike setProjectViewSettingsForProjectUID, which logs its write to the same field, the hue
// setter must leave both logs empty.
void TestActionModelProjects::hueKeepsColourCodeWithoutLog()
{
    QFETCH(QVariant, old);
    QFETCH(int, stored);
    QSqlQuery query(db);
    QVERIFY(query.prepare("update aiprojects set viewsettings=? where uid='P-BETA'"));
    query.addBindValue(old);
    QVERIFY(query.exec());
    const WriteLog::Mark mark = WriteLog::mark(db);
    model->setProjectHueForProjectUID("P-BETA", 165);
    QCOMPARE(model->getProjectViewSettingsForProjectUID("P-BETA"), stored);
    QCOMPARE(model->getProjectHueForProjectUID("P-BETA"), 165);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
    QVERIFY(WriteLog::dispatchRows(db, mark).isEmpty());
}

// The returned uid is the only link to the new row, so it is used for all further checks. The
// category stays NULL, not 0.
void TestActionModelProjects::createNewProject()
{
    WriteLog::Mark mark = WriteLog::mark(db);
    const QString uid = model->createNewProject("Joe's plan");
    QVERIFY(!uid.isEmpty());
    QCOMPARE(model->getProjectNameForProjectUID(uid, true), QString("Joe's plan"));
    QCOMPARE(model->getProjectDefaultsBehaviourForProjectUID(uid), 0);
    QVERIFY(column(db, "category", uid).isNull());
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"INSERT aiprojects " + uid});
    QCOMPARE(WriteLog::dispatchRows(db, mark), QStringList{"INSERT aiprojects " + uid});

    // A failed insert gives no uid and records nothing.
    failOn(db, "insert", "aiprojects");
    // A new mark is needed, because the old one still covers the successful insert above.
    mark = WriteLog::mark(db);
    const int before = TestDatabase::rowCount("aiprojects", db);
    // An empty uid is the sign of failure, so callers must test for it before they use the result.
    QCOMPARE(model->createNewProject("Lost"), QString());
    QCOMPARE(TestDatabase::rowCount("aiprojects", db), before);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
}

void TestActionModelProjects::kindAndMemberType()
{
    QCOMPARE(model->getProjectTypeForProjectUID("NO SUCH"), QString("P"));
    QCOMPARE(model->getProjectTypeForProjectUID("GLOBAL REVIEW"), QString("I"));
    QCOMPARE(model->getProjectTypeForProjectUID("P-BETA"), QString("P"));
    QCOMPARE(model->getProjectTypeForProjectUID("P-SHARED"), QString("S"));

    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("P-BETA"), -1);
    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("NO SUCH"), -1);
    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("INTERNAL REVIEW TODAY"), -1);
    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("P-SHARED"), 0); // publish_flag NULL
    QVERIFY(WriteLog::exec(db, "update aiprojects set publish_flag='2' where uid='P-SHARED'"));
    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("P-SHARED"), 2);
}

// The result is not simply the number after the semicolon: PROJECT;3 on P-BETA gives 2, while
// PROJECT;4 on P-SHARED gives 4. The word before it matters too, since PROJ;0 gives 1 where
// PROJECT;0 gives 0. A member marked deleted counts as none, but a NULL mark counts as not
// deleted.
void TestActionModelProjects::shareFlag_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("accesstype");
    QTest::addColumn<QVariant>("deleted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no member") << "P-BETA" << "" << QVariant() << "";
    QTest::newRow("own shared") << "P-BETA" << "PROJECT;3" << QVariant(0) << "2";
    QTest::newRow("joined read-only") << "P-SHARED" << "PROJECT;0" << QVariant(0) << "0";
    QTest::newRow("joined short type") << "P-SHARED" << "PROJ;0" << QVariant(0) << "1";
    QTest::newRow("removed member") << "P-SHARED" << "PROJECT;0" << QVariant(1) << "";
    QTest::newRow("null flag counts") << "P-SHARED" << "PROJECT;4" << QVariant(QVariant::Int) << "4";
}

void TestActionModelProjects::shareFlag()
{
    QFETCH(QString, project);
    QFETCH(QString, accesstype);
    QFETCH(QVariant, deleted);
    QFETCH(QString, expected);
    // An empty access type in the table stands for a project without any member row, so nothing is
    // inserted.
    if (!accesstype.isEmpty())
        insertRow(db, "aisyncmembers", {{"uid", "M1"}, {"accessuid", project}, {"accesstype", accesstype},
                                        {"deleted_flag", deleted}});
    QCOMPARE(model->getProjectShareFlagForProjectUID(project), expected);
}

// Existing means only that the uid is known: special uids count, and so do soft-deleted projects,
// so callers that need a live project must check more. The uid with a quote must give a plain
// false.
void TestActionModelProjects::projectExists_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("exists");
    QTest::newRow("special") << "INTERNAL FOCUS" << true;
    QTest::newRow("soft-deleted") << "P-ALPHA-C" << true;
    QTest::newRow("live") << "P-BETA" << true;
    QTest::newRow("none") << "NO SUCH" << false;
    QTest::newRow("quote") << "it's" << false;
}

void TestActionModelProjects::projectExists()
{
    QFETCH(QString, uid);
    QFETCH(bool, exists);
    QCOMPARE(model->projectExists(uid), exists);
}

// Names run from the outermost parent down to the project itself. P-LOOP-1 and its parent point at
// each other, so the list must stop when it comes back to a project it already has, giving each
// name once. A parent without a row ends the list, and a NULL name still takes a place as empty
// text.
void TestActionModelProjects::crumbs_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("depth three") << "P-ALPHA-A1" << QStringList{"Alpha", "Alpha A", "Alpha A1"};
    QTest::newRow("top level") << "P-BETA" << QStringList{"Beta"};
    QTest::newRow("completed") << "GLOBAL COMPLETED" << QStringList{"COMPLETED"};
    QTest::newRow("other global") << "GLOBAL REVIEW" << QStringList();
    QTest::newRow("internal") << "INTERNAL REVIEW TODAY" << QStringList();
    QTest::newRow("missing parent") << "P-ORPHAN" << QStringList{"Orphan"};
    QTest::newRow("parent cycle") << "P-LOOP-1" << QStringList{"Loop two", "Loop one"};
    QTest::newRow("own parent") << "P-SELF" << QStringList{"Self"};
    QTest::newRow("null name") << "P-NONAME" << QStringList{"Beta", ""};
}

void TestActionModelProjects::crumbs()
{
    QFETCH(QString, uid);
    QFETCH(QStringList, expected);
    // These rows are missing from the common fixture: a parent that does not exist, a project that
    // is its own parent, and one without a name. They are added for each data row, whichever uid
    // it asks for.
    project(db, "P-ORPHAN", "Orphan", "P-GONE");
    project(db, "P-SELF", "Self", "P-SELF");
    insertRow(db, "aiprojects", {{"uid", "P-NONAME"}, {"super_uid", "P-BETA"}});
    QCOMPARE(model->getProjectCrumbListForProjectUID(uid), expected);
}

// For the dashboard uid the second argument chooses between a short and a full name. The special
// names depend on the uid, so a user's project that happens to be called TRASH keeps its name as
// stored.
void TestActionModelProjects::displayNames()
{
    QCOMPARE(model->getProjectNameForProjectUID("INTERNAL PROJECT DASHBOARD", true), QString("Dashboard"));
    QCOMPARE(model->getProjectNameForProjectUID("INTERNAL PROJECT DASHBOARD", false), QString("Project Dashboard"));
    QCOMPARE(model->getProjectNameForProjectUID("GLOBAL INBOX", true), QString("Inbox"));
    QCOMPARE(model->getProjectNameForProjectUID("GLOBAL REVIEW", true), QString());
    project(db, "P-TRASHNAME", "TRASH");
    QCOMPARE(model->getProjectNameForProjectUID("P-TRASHNAME", true), QString("TRASH"));
}

void TestActionModelProjects::scopeBarFilters()
{
    auto scoped = plainModel(db, "P-BETA", "C-HOME");
    QCOMPARE(scoped->getScopeBarProjectFilterUID(), QString("P-BETA"));
    QCOMPARE(scoped->getScopeBarContextFilterUID(), QString("C-HOME"));
}

void TestActionModelProjects::readOnlyCheckAsksTheModel()
{
    // Until the lookup is installed, nothing is read-only.
    QVERIFY(!XAHelper::isProjectReadOnly(model.get(), false, "P-SHARED"));

    // Installs the global functions through which XAHelper reaches the model. Before this call the
    // helper has nobody to ask and answers false.
    ActionModel::installProjectLookup();
    QVERIFY(XAHelper::isProjectReadOnly(model.get(), false, "P-SHARED")); // member type 0
    QVERIFY(XAHelper::isProjectReadOnly(nullptr, false, "P-SHARED"));     // asked on MASTER
    QVERIFY(!XAHelper::isProjectReadOnly(model.get(), false, "P-BETA"));
    QVERIFY(!XAHelper::isProjectReadOnly(model.get(), false, "GLOBAL INBOX"));
    // Member type 1 may write. The same model gives the new answer at once, so the check reads the
    // current row and not a value kept from before.
    QVERIFY(WriteLog::exec(db, "update aiprojects set publish_flag='1' where uid='P-SHARED'"));
    QVERIFY(!XAHelper::isProjectReadOnly(model.get(), false, "P-SHARED"));

    const XAHelper::ProjectLookup &lookup = XAHelper::projectLookup();
    // The lookup must also work without a model. The extra parentheses are needed because the
    // preprocessor would otherwise split the macro argument at the comma inside the braces.
    QCOMPARE(lookup.crumbList(nullptr, "P-ALPHA-A"), (QStringList{"Alpha", "Alpha A"}));
    QCOMPARE(lookup.crumbList(model.get(), "P-ALPHA-A"), (QStringList{"Alpha", "Alpha A"}));
}

QUENMARK_TEST_MAIN(TestActionModelProjects)
#include "tst_actionmodel_projects.moc"

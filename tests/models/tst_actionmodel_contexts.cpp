// Context records and context links of the task model: fields round-trip
// with one change row each, only the settings pane's text fields are
// accepted by name, the sub-context walk survives a parent cycle, the link
// lists filter and order by link type, and removing a link marks every live
// link of that context and type (a plain link stored as NULL included).
#include "TestEnvironment.h"

#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "models/ActionModel.h"

#include <QtTest>
#include <functional>
#include <memory>

using namespace TaskFixture;

namespace {

using Setter = std::function<bool(ActionModel &)>;
using Getter = std::function<QVariant(ActionModel &)>;

// Sets nothing but the sort order in the query, since these tests call the getters and setters
// directly and never look at the rows of the model. The caller owns the model, which must be
// destroyed before the database is closed.
std::unique_ptr<ActionModel> plainModel(QSqlDatabase db)
{
    ListQuery listQuery;
    listQuery.sortOrder = 4;
    return std::unique_ptr<ActionModel>(new ActionModel(db, listQuery));
}

// Writes the row straight into the table, so the tests can store states on purpose instead of
// going through the model. The type is a QVariant because a plain link exists in two forms: an
// empty string, or NULL when QVariant(QVariant::String) is passed.
void projectLink(QSqlDatabase db, const QString &uid, const QString &projectUID, const QString &contextUID,
                 const QVariant &type, int deleted = 0)
{
    insertRow(db, "aiprojectcontext", {{"uid", uid}, {"projectuid", projectUID}, {"contextuid", contextUID},
                                       {"type", type}, {"deleted_flag", deleted}});
}

// A table name can't be bound as a parameter, so it is joined into the statement, while the uid is
// bound.
QVariant linkDeleted(QSqlDatabase db, const QString &table, const QString &uid)
{
    // table is one of the two link tables named by the test itself.
    return WriteLog::value(db, "select deleted_flag from " + table + " where uid=?", {uid});
}

} // namespace

// QtTest passes data columns through QVariant, so both function types must be declared as
// metatypes before addColumn and QFETCH use them. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Getter)

class TestActionModelContexts : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around each test function, and around each data row of a
    // data-driven one, so no test sees links or triggers left by another.
    void init();
    void cleanup();

    // QtTest pairs a slot with its table by the _data suffix. Renaming one without the other would
    // leave the test without its rows.
    void fieldRoundTrip_data();
    void fieldRoundTrip();
    void textFieldsByName_data();
    void textFieldsByName();
    void storedOddities();
    void namesOfManyContexts();
    void failedWriteRecordsNothing();
    void subcontexts();
    void linkLists();
    void raciOrder();
    void removeTaskLink_data();
    void removeTaskLink();
    void removeProjectLink();
    void removeLinkFailureChangesNothing();

private:
    QSqlDatabase db;
    std::unique_ptr<ActionModel> model;
    // The model gets only the raw pointer, so this object must outlive the model. Members are
    // destroyed in reverse order, which would free this one first; cleanup therefore resets both
    // explicitly.
    std::unique_ptr<RecordingCloudDispatch> cloud;
};

void TestActionModelContexts::init()
{
    db = build();
    model = plainModel(db);
    cloud.reset(new RecordingCloudDispatch);
    model->setPrivateCloudSyncController(cloud.get());
}

void TestActionModelContexts::cleanup()
{
    // The order matters: the model goes first because it holds the raw pointer to cloud and works
    // on the database, and the database is closed last.
    model.reset();
    cloud.reset();
    TestDatabase::closeMaster();
}

// Each row carries its own setter and getter as lambdas. The uid column is used only to build the
// expected change row, so it must name the same context as the two lambdas.
void TestActionModelContexts::fieldRoundTrip_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<Setter>("set");
    QTest::addColumn<Getter>("get");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("name with quote") << "C-HOME" << Setter([](ActionModel &m) { return m.setContextNameForContextUID("C-HOME", "Mum's"); })
                                     << Getter([](ActionModel &m) { return m.getContextNameForContextUID("C-HOME"); })
                                     << QVariant("Mum's");
    QTest::newRow("flag on") << "C-HOME" << Setter([](ActionModel &m) { return m.setFlagForContextUID("C-HOME", true); })
                             << Getter([](ActionModel &m) { return m.getContextFlaggedForContextUID("C-HOME"); })
                             << QVariant("1");
    // The test body stores 1 before the setter runs, so the "0" read back can only come from this
    // write. The flag getter answers with text, hence the string here and the integers for type
    // and status.
    QTest::newRow("flag off") << "C-HOME" << Setter([](ActionModel &m) { return m.setFlagForContextUID("C-HOME", false); })
                              << Getter([](ActionModel &m) { return m.getContextFlaggedForContextUID("C-HOME"); })
                              << QVariant("0");
    QTest::newRow("type") << "C-HOME" << Setter([](ActionModel &m) { return m.setContextTypeForContextUID("C-HOME", 3); })
                          << Getter([](ActionModel &m) { return m.getContextTypeForContextUID("C-HOME"); })
                          << QVariant(3);
    QTest::newRow("status") << "C-HOME" << Setter([](ActionModel &m) { return m.setContextStatusForContextUID("C-HOME", 2); })
                            << Getter([](ActionModel &m) { return m.getContextStatusForContextUID("C-HOME"); })
                            << QVariant(2);
    QTest::newRow("view settings") << "C-HOME" << Setter([](ActionModel &m) { return m.setContextViewSettingsForContextUID("C-HOME", 2643); })
                                   << Getter([](ActionModel &m) { return m.getContextViewSettingsForContextUID("C-HOME"); })
                                   << QVariant(2643);
    QTest::newRow("comment") << "C-HOME" << Setter([](ActionModel &m) { return m.setContextCommentForContextUID("C-HOME", "a 'note'"); })
                             << Getter([](ActionModel &m) { return m.getContextCommentForContextUID("C-HOME"); })
                             << QVariant("a 'note'");
    QTest::newRow("city") << "C-HOME" << Setter([](ActionModel &m) { return m.setContextTextFieldForContextUID("C-HOME", "adr_city", "L'Aquila"); })
                          << Getter([](ActionModel &m) { return m.getContextTextFieldForContextUID("C-HOME", "adr_city"); })
                          << QVariant("L'Aquila");
    QTest::newRow("latitude") << "C-HOME" << Setter([](ActionModel &m) { return m.setContextTextFieldForContextUID("C-HOME", "location_latitude", "52.5"); })
                              << Getter([](ActionModel &m) { return m.getContextTextFieldForContextUID("C-HOME", "location_latitude"); })
                              << QVariant("52.5");
    // A setter aimed at a uid without a row still returns true and still records "UPDATE
    // aicontexts C-NONE". Only the getter shows that nothing was stored, by answering with an
    // empty string.
    QTest::newRow("no such context") << "C-NONE" << Setter([](ActionModel &m) { return m.setFlagForContextUID("C-NONE", true); })
                                     << Getter([](ActionModel &m) { return m.getContextFlaggedForContextUID("C-NONE"); })
                                     << QVariant("");
}

void TestActionModelContexts::fieldRoundTrip()
{
    QFETCH(QString, uid);
    QFETCH(Setter, set);
    QFETCH(Getter, get);
    QFETCH(QVariant, expected);

    // Gives the flag a known start value. In the "flag on" row the setter then writes the value
    // already there, and one change row is expected all the same.
    QVERIFY(WriteLog::exec(db, "update aicontexts set flagged=1 where uid='C-HOME'"));
    // Taken after the preparation, so that only rows caused by the setter are compared below.
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(set(*model));
    QCOMPARE(get(*model), expected);
    const QStringList rows{"UPDATE aicontexts " + uid};
    // The whole list is compared, so a second row for the same write would fail as well as a
    // missing one. The dispatched rows must match it exactly.
    QCOMPARE(WriteLog::changeRows(db, mark), rows);
    QCOMPARE(WriteLog::dispatchRows(db, mark), rows);
}

void TestActionModelContexts::textFieldsByName_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("accepted");
    // The names come from the model's own list, so a field added there is tested without a change
    // here.
    for (const QString &field : ActionModel::contextTextFields())
        QTest::newRow(qPrintable(field)) << field << true;
    // This and the parent column exist in aicontexts but are not in the accepted list: being a
    // real column is not enough.
    QTest::newRow("name column") << "subject" << false;
    QTest::newRow("parent column") << "super_uid" << false;
    QTest::newRow("unknown") << "adr_planet" << false;
    // Pasted unchecked into an update, this name would set adr_city to 'x' and put the new value
    // into subject. The check that the name is still "Office" would notice that.
    QTest::newRow("statement") << "adr_city='x', subject" << false;
    // SQLite ignores case in column names, but the accepted names must match exactly.
    QTest::newRow("case") << "ADR_CITY" << false;
}

void TestActionModelContexts::textFieldsByName()
{
    QFETCH(QString, field);
    QFETCH(bool, accepted);
    const WriteLog::Mark mark = WriteLog::mark(db);
    QCOMPARE(model->setContextTextFieldForContextUID("C-OFFICE", field, "12"), accepted);
    // The getter applies the same list as the setter: a refused name reads as empty even where the
    // column holds a value, as subject does with "Office".
    QCOMPARE(model->getContextTextFieldForContextUID("C-OFFICE", field), accepted ? QString("12") : QString());
    QCOMPARE(WriteLog::changeRows(db, mark).size(), accepted ? 1 : 0);
    // Checked for every row, accepted or not: neither the name nor the parent may change through
    // this setter.
    QCOMPARE(model->getContextNameForContextUID("C-OFFICE"), QString("Office"));
    QVERIFY(WriteLog::value(db, "select super_uid from aicontexts where uid='C-OFFICE'").isNull());
}

void TestActionModelContexts::storedOddities()
{
    // The flag and type are left out of the row, and the status holds text that is no number.
    insertRow(db, "aicontexts", {{"uid", "C-ODD"}, {"subject", "Odd"}, {"status", "abc"}, {"super_uid", "C-HOME"},
                                 {"deleted_flag", 1}, {"comment", "still here"}});
    QCOMPARE(model->getContextFlaggedForContextUID("C-ODD"), QString()); // NULL
    // "abc" does not convert to an integer and reads as 0, the same answer as for the type that
    // was left out.
    QCOMPARE(model->getContextStatusForContextUID("C-ODD"), 0);
    QCOMPARE(model->getContextTypeForContextUID("C-ODD"), 0);
    // Soft-deleted contexts still answer.
    QCOMPARE(model->getContextNameForContextUID("C-ODD"), QString("Odd"));
    QCOMPARE(model->getContextCommentForContextUID("C-ODD"), QString("still here"));
    QCOMPARE(model->getContextParentUIDForContextUID("C-ODD"), QString("C-HOME"));

    // Both rows store C-HOME as parent, but "GLOBAL INBOX" must answer with none. "GLOB" is only
    // the start of that uid and keeps its parent, so the special uids have to be compared whole.
    insertRow(db, "aicontexts", {{"uid", "GLOBAL INBOX"}, {"super_uid", "C-HOME"}});
    insertRow(db, "aicontexts", {{"uid", "GLOB"}, {"super_uid", "C-HOME"}});
    QCOMPARE(model->getContextParentUIDForContextUID("GLOBAL INBOX"), QString());
    QCOMPARE(model->getContextParentUIDForContextUID("INTERNAL CONTEXTS"), QString());
    QCOMPARE(model->getContextParentUIDForContextUID("GLOB"), QString("C-HOME"));
}

void TestActionModelContexts::namesOfManyContexts()
{
    // The scope bar reads many names at once: each as the single getter
    // answers it (a uid stored twice: the later row; no row and a NULL
    // name: ""), in the order asked, over more uids than one statement binds.
    insertRow(db, "aicontexts", {{"uid", "C-TWICE"}, {"subject", "First"}});
    // The table accepts a second row with the same uid. The bulk read has to pick the later one
    // too, "Second", or it would disagree with the single getter.
    insertRow(db, "aicontexts", {{"uid", "C-TWICE"}, {"subject", "Second"}});
    insertRow(db, "aicontexts", {{"uid", "C-NULL"}});
    // C-HOME is asked for twice and must be answered twice: the result has one entry per requested
    // uid, at the same position.
    QStringList uids{"C-TWICE", "C-MISSING", "C-HOME", "C-NULL", "C-OFFICE", "C-HOME"};
    for (int i = 0; i < 1200; ++i) {
        const QString uid = QStringLiteral("C-%1").arg(i, 4, 10, QLatin1Char('0'));
        // Every third uid (C-0000, C-0003 and so on) gets no row, so 400 gaps are spread over the
        // 1206 uids. A bulk read that skipped missing ones would shift all later names.
        if (i % 3)
            context(db, uid, QStringLiteral("Name %1").arg(i));
        uids << uid;
    }
    QStringList oneByOne;
    for (const QString &uid : uids)
        oneByOne << model->getContextNameForContextUID(uid);
    // Pins the reference itself, so the two ways of reading can't pass by agreeing on the wrong
    // row.
    QCOMPARE(oneByOne.at(0), QString("Second"));
    QCOMPARE(model->getContextNamesForContextUIDs(uids), oneByOne);
    QCOMPARE(model->getContextNamesForContextUIDs({}), QStringList());
}

void TestActionModelContexts::failedWriteRecordsNothing()
{
    // The trigger aborts every update of aicontexts, while reads and the other tables keep
    // working.
    QVERIFY(WriteLog::exec(db, "create trigger fail_ctx before update on aicontexts begin select raise(abort, 'no'); end"));
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(!model->setContextNameForContextUID("C-HOME", "x"));
    QVERIFY(!model->setContextTextFieldForContextUID("C-HOME", "adr_city", "x"));
    QVERIFY(!model->setFlagForContextUID("C-HOME", true));
    // The change row belongs to a successful write: a failed one must leave neither a recorded nor
    // a dispatched change.
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
    QVERIFY(WriteLog::dispatchRows(db, mark).isEmpty());
    QCOMPARE(model->getContextNameForContextUID("C-HOME"), QString("Home"));
}

void TestActionModelContexts::subcontexts()
{
    // A with B (Alpha) and C (Beta), D below C.
    context(db, "A", "Top");
    // Beta is inserted before Alpha, so the expected B, C can't come from insertion order; it
    // follows the names.
    context(db, "C", "Beta", "A");
    context(db, "B", "Alpha", "A");
    context(db, "D", "Delta", "C");
    // With false the walk goes down all levels and reaches D through C; with true it stops at the
    // direct children.
    QCOMPARE(model->getSubcontextUIDListForContextUID("A", false), (QStringList{"B", "C", "D"}));
    QCOMPARE(model->getSubcontextUIDListForContextUID("A", true), (QStringList{"B", "C"}));
    // D itself stays live but disappears from the full list, because the walk does not pass
    // through a deleted context.
    QVERIFY(WriteLog::exec(db, "update aicontexts set deleted_flag=1 where uid='C'"));
    QCOMPARE(model->getSubcontextUIDListForContextUID("A", false), QStringList{"B"});
    QCOMPARE(model->getSubcontextUIDListForContextUID("A", true), QStringList{"B"});

    // A parent cycle ends the walk instead of recursing for ever.
    QCOMPARE(model->getSubcontextUIDListForContextUID("C-CYC-1", false), QStringList{"C-CYC-2"});
    // A context that is its own parent is the shortest cycle. The starting uid is never part of
    // the result, so the list is empty.
    context(db, "SELF", "Self", "SELF");
    QCOMPARE(model->getSubcontextUIDListForContextUID("SELF", false), QStringList());
}

void TestActionModelContexts::linkLists()
{
    context(db, "X", "Xray");
    context(db, "GONE", "Gone", QString(), 1);
    task(db, "T", "P-BETA", "Linked");
    // X is linked twice with different types, LN holds a NULL type, LG is a live link to a deleted
    // context and LD a deleted link to another context. Each getter below treats these cases in
    // its own way.
    link(db, "LX1", "T", "X", "");
    link(db, "LX2", "T", "X", "R");
    link(db, "LN", "T", "C-OFFICE", QVariant(QVariant::String));
    link(db, "LZ", "T", "C-GARAGE", "Z");
    link(db, "LG", "T", "GONE", "");
    link(db, "LD", "T", "C-ATTIC", "", 1);

    // One entry per live link, so X appears twice. The order follows the names Garage, Office,
    // Xray, Xray; the deleted context and the deleted link are left out.
    QCOMPARE(model->getContextUIDListForActionUID("T", "ALL"), (QStringList{"C-GARAGE", "C-OFFICE", "X", "X"}));
    // An empty type asks for plain links and matches both the empty string (LX1) and NULL (LN).
    QCOMPARE(model->getContextUIDListForActionUID("T", ""), (QStringList{"C-OFFICE", "X"}));
    QCOMPARE(model->getContextUIDListForActionUID("T", "R"), QStringList{"X"});
    QCOMPARE(model->getContextNameListForActionUID("T", ""), (QStringList{"Office", "Xray"}));

    const QList<QStringList> all = model->getContextRACIUIDListForActionUID("T", "ALL");
    // Each triple is uid, type, name. The type Z link is missing under "ALL" and appears only when
    // asked for by its type, as the next check shows. Types run in descending order with NULL
    // last, so plain Xray precedes Office, whose NULL type is reported as an empty string.
    QCOMPARE(all, (QList<QStringList>{{"X", "R", "Xray"}, {"X", "", "Xray"}, {"C-OFFICE", "", "Office"}}));
    QCOMPARE(model->getContextRACIUIDListForActionUID("T", "Z"), (QList<QStringList>{{"C-GARAGE", "Z", "Garage"}}));

    // The joined names also name a removed context, and know no "ALL".
    QCOMPARE(model->getContextsForUID("T", ""), QString("Gone, Office, Xray"));
    QCOMPARE(model->getContextsForUID("T", "ALL"), QString());

    task(db, "EMPTY", "P-BETA", "No links");
    QVERIFY(model->getContextUIDListForActionUID("EMPTY", "ALL").isEmpty());
    QVERIFY(model->getContextRACIUIDListForActionUID("EMPTY", "ALL").isEmpty());
    QCOMPARE(model->getContextsForUID("EMPTY", ""), QString());
}

void TestActionModelContexts::raciOrder()
{
    context(db, "CZ", "Zulu");
    context(db, "CI", "India");
    context(db, "CA", "Alfa");
    context(db, "CB", "Bravo");
    context(db, "CC", "Charlie");
    projectLink(db, "PL1", "P-BETA", "CZ", "R");
    projectLink(db, "PL2", "P-BETA", "CI", "I");
    projectLink(db, "PL3", "P-BETA", "CA", "A");
    projectLink(db, "PL4", "P-BETA", "CB", "");
    projectLink(db, "PL5", "P-BETA", "CC", QVariant(QVariant::String));
    QStringList order;
    for (const QStringList &triple : model->getContextRACIUIDListForProjectUID("P-BETA", "ALL"))
        order << triple.at(2);
    // Types descend: R, I, A, empty, NULL. Sorting by name would give Alfa first and Zulu last, so
    // the names show which key decides.
    QCOMPARE(order, (QStringList{"Zulu", "India", "Alfa", "Bravo", "Charlie"}));
    // Bravo with the empty type and Charlie with NULL both count as plain.
    QCOMPARE(model->getContextRACIUIDListForProjectUID("P-BETA", "").size(), 2);
}

// The second column lists the links that must be marked, in the order their change rows are
// expected. An empty list also means that the call must return false.
void TestActionModelContexts::removeTaskLink_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("removed");

    QTest::newRow("plain: '' and NULL") << "" << QStringList{"LP1", "LP2"};
    QTest::newRow("role R") << "R" << QStringList{"LR2"};
    QTest::newRow("role without link") << "C" << QStringList();
    // Unlike in the list getters, "ALL" is no wildcard here: it is compared as an ordinary type,
    // and no link has it.
    QTest::newRow("ALL removes none") << "ALL" << QStringList();
}

void TestActionModelContexts::removeTaskLink()
{
    QFETCH(QString, type);
    QFETCH(QStringList, removed);

    task(db, "T", "P-BETA", "Linked");
    link(db, "LP1", "T", "C-OFFICE", "");
    link(db, "LP2", "T", "C-OFFICE", QVariant(QVariant::String));
    link(db, "LR1", "T", "C-OFFICE", "R", 1); // removed before, re-added as LR2
    link(db, "LR2", "T", "C-OFFICE", "R");
    link(db, "LA", "T", "C-OFFICE", "A");
    link(db, "LO", "T", "C-HOME", "");       // another context
    link(db, "LT", "B2", "C-OFFICE", "R");   // another task (B2 has L8 plain too)

    const WriteLog::Mark mark = WriteLog::mark(db);
    // The result tells whether at least one live link was marked, not merely whether the
    // statements ran.
    QCOMPARE(model->removeContextFromUID("C-OFFICE", "T", type), !removed.isEmpty());

    QStringList rows;
    for (const QString &uid : removed)
        rows << "UPDATE aiitemcontext " + uid;
    // For the plain type this expects two rows, LP1 and then LP2: each marked link is recorded on
    // its own. LR1 never appears, since it was already deleted.
    QCOMPARE(WriteLog::changeRows(db, mark), rows);
    QCOMPARE(WriteLog::dispatchRows(db, mark), rows);
    for (const QString &uid : {"LP1", "LP2", "LR2", "LA", "LO", "LT", "L8"})
        QCOMPARE(linkDeleted(db, "aiitemcontext", uid).toInt(), removed.contains(uid) ? 1 : 0);
    // Checked apart from the loop because LR1 is 1 from the start, whatever type is removed.
    QCOMPARE(linkDeleted(db, "aiitemcontext", "LR1").toInt(), 1);
}

void TestActionModelContexts::removeProjectLink()
{
    // The NULL type makes PL1 a plain link, so the empty type must find it. PL2 differs only in
    // type and PL3 in project, and both must stay live.
    projectLink(db, "PL1", "P-BETA", "C-HOME", QVariant(QVariant::String));
    projectLink(db, "PL2", "P-BETA", "C-HOME", "I");
    projectLink(db, "PL3", "P-SORT", "C-HOME", "");
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->removeContextFromProjectUID("C-HOME", "P-BETA", ""));
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiprojectcontext PL1"});
    QCOMPARE(linkDeleted(db, "aiprojectcontext", "PL2").toInt(), 0);
    QCOMPARE(linkDeleted(db, "aiprojectcontext", "PL3").toInt(), 0);
    // PL1 is already marked, so the same call finds no live link and returns false.
    QVERIFY(!model->removeContextFromProjectUID("C-HOME", "P-BETA", ""));
    QVERIFY(model->removeContextFromProjectUID("C-HOME", "P-BETA", "I"));
    QVERIFY(model->getContextRACIUIDListForProjectUID("P-BETA", "ALL").isEmpty());
}

void TestActionModelContexts::removeLinkFailureChangesNothing()
{
    task(db, "T", "P-BETA", "Linked");
    link(db, "LP1", "T", "C-OFFICE", "");
    link(db, "LP2", "T", "C-OFFICE", QVariant(QVariant::String));
    // The second update fails: the first is undone with it.
    QVERIFY(WriteLog::exec(db, "create trigger fail_link before update on aiitemcontext when old.uid='LP2' "
                               "begin select raise(abort, 'no'); end"));
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(!model->removeContextFromUID("C-OFFICE", "T", ""));
    // The record of the first link has to be undone together with its mark; otherwise a change
    // would be logged that the table doesn't hold.
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
    QCOMPARE(linkDeleted(db, "aiitemcontext", "LP1").toInt(), 0);
    QCOMPARE(model->getContextUIDListForActionUID("T", "").size(), 2);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class. The included name follows the file name and must change with it.
QUENMARK_TEST_MAIN(TestActionModelContexts)
#include "tst_actionmodel_contexts.moc"

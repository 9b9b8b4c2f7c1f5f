// The member and activity lists of the cloud pages: members of a project or
// context by name with their account initials and picture, invitations,
// edits and removals with their change-log and dispatch rows (quotes kept,
// failures reported and nothing logged), the sharing test with an
// apostrophe address, and the 40 newest task changes.
#include "TestEnvironment.h"

#include "ModelContract.h"
#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "models/ActivityModel.h"
#include "core/XAHelper.h"
#include "models/MemberModel.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// The access type is stored as a kind and a number joined by a semicolon, as in "PROJECT;0". A
// failed QVERIFY returns from this helper alone: the test is marked as failed, but the caller goes
// on with the next row.
void member(QSqlDatabase db, const QString &uid, const QString &accesstype, const QString &accessuid,
            const QString &name, const QString &email, const QString &memberdb = QString(), int deleted = 0)
{
    QVERIFY(insertRow(db, "aisyncmembers",
                      {{"uid", uid}, {"accesstype", accesstype}, {"accessuid", accessuid}, {"name", name},
                       {"email", email}, {"status", "ACCEPTED"}, {"memberdbname", memberdb},
                       {"deleted_flag", deleted}}));
}

// P1 is shared with Zed (account with picture), Amy (PM, no account),
// Mia (type without member part), a removed member and o'hara; C1 with Cat.
QSqlDatabase buildMembers()
{
    // Four of these rows are live in P1, and by name they sit at rows 0 to 3: Amy, Mia, Orla, Zed.
    // The tests address members by these positions, so a new live member of P1, or a changed name,
    // shifts their row numbers and counts.
    QSqlDatabase db = TestDatabase::openFreshMaster();
    member(db, "M1", "PROJECT;0", "P1", "Zed", "zed@example.org", "db-zed");
    member(db, "M2", "PROJECT;1", "P1", "Amy", "amy@example.org");
    member(db, "M3", "PROJECT;0", "P1", "Bob", "bob@example.org", QString(), 1);
    member(db, "M4", "CONTEXT;1", "C1", "Cat", "cat@example.org");
    member(db, "M5", "PROJECT", "P1", "Mia", "mia@example.org", "db-none");
    member(db, "M6", "PROJECT;0", "P1", "Orla", "O'Hara@Example.org", "db-orla");
    member(db, "M7", "PROJECT;0", "P2", "Other", "other@example.org");
    // Accounts are matched to members by memberdbname. Mia's "db-none" deliberately has no row
    // here, which covers a member whose account details are unknown. The empty middle name must
    // add nothing to the initials: Zoe Dunn gives ZD, while Orla Mae Hara below gives OMH.
    insertRow(db, "logindetails", {{"memberdbname", "db-zed"}, {"firstname", "Zoe"}, {"middlename", ""},
                                   {"lastname", "Dunn"}, {"image", "QUJD"}});
    insertRow(db, "logindetails", {{"memberdbname", "db-orla"}, {"firstname", "Orla"}, {"middlename", "Mae"},
                                   {"lastname", "Hara"}});
    return db;
}

// "name membertype tag image" per row.
QStringList rows(const MemberModel &model)
{
    // Empty parts keep their separators, so a member without type, tag and image reads "Mia|||"
    // and a missing value can't be mistaken for another field.
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, 0);
        out << QStringList{i.data(MemberModel::NameRole).toString(), i.data(MemberModel::MemberTypeRole).toString(),
                           i.data(MemberModel::DetailsTagRole).toString(),
                           i.data(MemberModel::DetailsImageRole).toString()}
                   .join('|');
    }
    return out;
}

} // namespace

class TestCloudListModels : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every data row, also after a failed one, so each row builds its members in a
    // database of its own.
    void cleanup() { TestDatabase::closeMaster(); }

    void membersLoaded_data();
    void membersLoaded();
    void memberRolesAndSkeleton();
    void inviteWritesRowLogAndDispatch_data();
    void inviteWritesRowLogAndDispatch();
    void failedWritesReportFailureAndLogNothing();
    void removeMembers();
    void editMembers_data();
    void editMembers();
    void sharingTest_data();
    void sharingTest();
    void activityShowsTheFortyNewestTaskChanges();
    void activityIsReadOnly();
};

void TestCloudListModels::membersLoaded_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("expected");
    // Bob is left out for his deleted flag and Other for belonging to P2. The tag is made from the
    // account's names, not from the member's name: Zed shows ZD from Zoe Dunn.
    QTest::newRow("project, by name") << "P1" << 0
        << QStringList{"Amy|1||", "Mia|||", "Orla|0|OMH|", "Zed|0|ZD|data:image/jpg;base64,QUJD"};
    QTest::newRow("context") << "C1" << 1 << QStringList{"Cat|1||"};
    // P1 has members, but their access type begins with PROJECT, so the kind must match as well as
    // the uid.
    QTest::newRow("context option on a project") << "P1" << 1 << QStringList{};
    QTest::newRow("empty uid") << "" << 0 << QStringList{};
    // Pasted unescaped into a quoted SQL text, this uid would close the quote and add a condition
    // that is true for all rows. An empty list shows that it was compared as plain text.
    QTest::newRow("quote in the uid") << "P1' or '1'='1" << 0 << QStringList{};
}

void TestCloudListModels::membersLoaded()
{
    QFETCH(QString, uid);
    QFETCH(int, option);
    QFETCH(QStringList, expected);
    QSqlDatabase db = buildMembers();
    MemberModel model(db, uid, MemberModel::MemberOptions(option));
    ModelContract::watch(&model);
    QCOMPARE(rows(model), expected);
    QCOMPARE(model.property("count").toInt(), expected.size());
}

void TestCloudListModels::memberRolesAndSkeleton()
{
    QSqlDatabase db = buildMembers();
    MemberModel model(db, "P1", MemberModel::MemberOptionProject);
    ModelContract::watch(&model);
    // Role numbers and names are both pinned: views bind to the names, while code may use the
    // numbers. A role inserted in the middle would shift those after it and fail here.
    const QHash<int, QByteArray> expected{{17, "uid"},        {18, "name"},      {19, "email"},
                                          {20, "accesstype"}, {21, "accessuid"}, {22, "status"},
                                          {23, "membertype"}, {24, "detailstag"}, {25, "detailsbase64image"}};
    QCOMPARE(model.roleNames(), expected);
    QCOMPARE(model.columnCount(), 9);
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QString("Name"));
    QVERIFY(!model.headerData(3, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(3, Qt::Horizontal, Qt::EditRole).isValid());
    // Row 3 is Zed, the last of the four by name. The display role gives the name in all nine
    // columns; a column's own value, such as the e-mail in column 4, comes from the edit role.
    const QModelIndex zed = model.index(3, 0);
    for (int c = 0; c < 9; ++c)
        QCOMPARE(model.index(3, c).data().toString(), QString("Zed"));
    QCOMPARE(model.index(3, 4).data(Qt::EditRole).toString(), QString("zed@example.org"));
    // The stored "PROJECT;0" is split on loading: this role gives the part before the semicolon,
    // MemberTypeRole the part after it.
    QCOMPARE(zed.data(MemberModel::AccessTypeRole).toString(), QString("PROJECT"));
    QCOMPARE(zed.data(MemberModel::AccessUIDRole).toString(), QString("P1"));
    QCOMPARE(zed.data(MemberModel::UIDRole).toString(), QString("M1"));
    QVERIFY(zed.data(Qt::DecorationRole).value<QPixmap>().isNull());
    QVERIFY(!zed.data(Qt::ToolTipRole).isValid());
    // 35 is selectable (1) plus editable (2) plus enabled (32).
    QCOMPARE(int(model.flags(zed)), 35);
    QVERIFY(!model.parent(zed).isValid());
    // The list is flat, so an item has no children, whichever column it is asked for.
    QCOMPARE(model.rowCount(model.index(0, 1)), 0);
    QVERIFY(!model.index(4, 0).isValid());

    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    // A refresh announces the whole range once, down to the last row (3). An empty model has no
    // valid index to name as a range, so it must send no dataChanged.
    model.setNeedsRefresh();
    QCOMPARE(layout.count(), 1);
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(1).toModelIndex().row(), 3);
    MemberModel empty(db, "none", MemberModel::MemberOptionProject);
    QSignalSpy emptyData(&empty, &QAbstractItemModel::dataChanged);
    empty.setNeedsRefresh();
    QCOMPARE(emptyData.count(), 0);

    // Taking a row out of the view leaves the stored member alone.
    QSignalSpy count(&model, SIGNAL(countChanged()));
    // Row 0 is Amy, stored as M2. The second call names a row past the end: it returns false and
    // sends no countChanged, which is why one signal is expected for the two calls.
    QVERIFY(model.removeRowFromView(0));
    QVERIFY(!model.removeRowFromView(7));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(count.count(), 1);
    QCOMPARE(WriteLog::value(db, "select deleted_flag from aisyncmembers where uid='M2'").toInt(), 0);
}

void TestCloudListModels::inviteWritesRowLogAndDispatch_data()
{
    QTest::addColumn<bool>("withController");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("accesstype");
    // The kind comes from the option passed with the invitation, not from the one the model was
    // opened with: the second row invites with the context option on a project model and must
    // store "CONTEXT;1". The number is the last argument of the call.
    QTest::newRow("project manager, dispatched") << true << 0 << "PROJECT;1";
    QTest::newRow("context, logged only") << false << 1 << "CONTEXT;1";
}

void TestCloudListModels::inviteWritesRowLogAndDispatch()
{
    QFETCH(bool, withController);
    QFETCH(int, option);
    QFETCH(QString, accesstype);
    QSqlDatabase db = buildMembers();
    RecordingCloudDispatch cloud;
    MemberModel model(db, "P1", MemberModel::MemberOptionProject);
    ModelContract::watch(&model);
    if (withController)
        model.setPrivateCloudSyncController(&cloud);
    QSignalSpy count(&model, SIGNAL(countChanged()));
    // The mark is taken after the fixture is built, so the comparison below sees the change rows
    // of the invitation alone.
    const WriteLog::Mark before = WriteLog::mark(db);
    const QString uid = model.appendRowAsSibling(-1, QModelIndex(), "P1", "Mum's friend", "o'neil@example.org",
                                                 MemberModel::MemberOptions(option), 1);
    QVERIFY(!uid.isEmpty());
    QCOMPARE(WriteLog::value(db, "select name || '|' || email || '|' || accesstype || '|' || status "
                                 "from aisyncmembers where uid=?", {uid}).toString(),
             "Mum's friend|o'neil@example.org|" + accesstype + "|UNVERIFIED");
    QCOMPARE(WriteLog::changeRows(db, before), QStringList{"INSERT aisyncmembers " + uid});
    QCOMPARE(cloud.calls.size(), withController ? 1 : 0);
    // The inner parentheses are needed: without them the preprocessor would take the commas inside
    // the braces as separators of the macro's arguments.
    if (withController)
        QCOMPARE(cloud.calls.first(), (RecordingCloudDispatch::Call{"INSERT", "aisyncmembers", uid}));
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(count.count(), 1);
    // The new row goes to the end and isn't sorted in: by name "Mum's friend" would stand between
    // Mia and Orla. It also holds the access type in its full stored form, where loaded rows give
    // the kind alone.
    const QModelIndex added = model.index(4, 0);
    QCOMPARE(added.data(MemberModel::AccessTypeRole).toString(), accesstype);
    QCOMPARE(added.data(MemberModel::MemberTypeRole), QVariant(1));
    QCOMPARE(added.data(MemberModel::NameRole).toString(), QString("Mum's friend"));
}

void TestCloudListModels::failedWritesReportFailureAndLogNothing()
{
    QSqlDatabase db = buildMembers();
    RecordingCloudDispatch cloud;
    MemberModel model(db, "P1", MemberModel::MemberOptionProject);
    ModelContract::watch(&model);
    model.setPrivateCloudSyncController(&cloud);
    // The triggers make SQLite itself refuse the write, so the model meets a real failed
    // statement. They are created after the model has loaded, and reading is unaffected.
    QVERIFY(WriteLog::exec(db, "create trigger refuse_members before insert on aisyncmembers "
                               "begin select raise(abort, 'refused'); end"));
    // Removing a member only sets its deleted flag, which is an update, so this one trigger blocks
    // removals as well as edits.
    QVERIFY(WriteLog::exec(db, "create trigger refuse_member_updates before update on aisyncmembers "
                               "begin select raise(abort, 'refused'); end"));
    const WriteLog::Mark before = WriteLog::mark(db);
    QCOMPARE(model.appendRowAsSibling(-1, QModelIndex(), "P1", "New", "new@example.org",
                                      MemberModel::MemberOptionProject, 0),
             QString());
    QCOMPARE(model.rowCount(), 4);
    QVERIFY(!model.removeRow(QString("M1")));
    QVERIFY(!model.removeRows(0, 1));
    QCOMPARE(model.rowCount(), 4);
    QVERIFY(!model.setData(model.index(0, 3), "Renamed"));
    QCOMPARE(model.index(0, 3).data().toString(), QString("Amy"));
    // A member that does not exist is not "removed".
    QVERIFY(WriteLog::exec(db, "drop trigger refuse_member_updates"));
    // An update that matches no row is no error in SQL, so the false for an unknown or null uid
    // has to come from the model's own check.
    QVERIFY(!model.removeRow(QString("nobody")));
    QVERIFY(!model.removeRow(QString()));
    QCOMPARE(WriteLog::changeRows(db, before), QStringList());
    QCOMPARE(WriteLog::dispatchRows(db, before), QStringList());
    QVERIFY(cloud.calls.isEmpty());
}

void TestCloudListModels::removeMembers()
{
    QSqlDatabase db = buildMembers();
    RecordingCloudDispatch cloud;
    MemberModel model(db, "P1", MemberModel::MemberOptionProject);
    ModelContract::watch(&model);
    model.setPrivateCloudSyncController(&cloud);
    const WriteLog::Mark before = WriteLog::mark(db);
    QVERIFY(model.removeRow(QString("M5")));
    QCOMPARE(model.rowCount(), 4); // the handler rebuilds the model
    // Unlike removal by uid, removal by row also takes the row out of the model: the count falls
    // from 4 to 3. Mia, already flagged as deleted by the call above, still stands in it and moves
    // up to row 0.
    QVERIFY(model.removeRows(0, 1)); // Amy
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0, 0).data().toString(), QString("Mia"));
    QVERIFY(!model.removeRows(3, 1));
    // M3 was already deleted in the fixture, so it appears here but not among the change rows,
    // which hold the two removals in the order of the calls.
    QCOMPARE(WriteLog::value(db, "select group_concat(uid) from (select uid from aisyncmembers where deleted_flag=1 order by uid)")
                 .toString(),
             QString("M2,M3,M5"));
    QCOMPARE(WriteLog::changeRows(db, before), (QStringList{"UPDATE aisyncmembers M5", "UPDATE aisyncmembers M2"}));
    QCOMPARE(cloud.calls.size(), 2);
    // A newly loaded model leaves out both removed members, so Orla and Zed remain.
    QCOMPARE(rows(MemberModel(db, "P1", MemberModel::MemberOptionProject)).size(), 2);
}

void TestCloudListModels::editMembers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("storedColumn");
    QTest::addColumn<QString>("stored");
    QTest::newRow("name with a quote") << 3 << QVariant("Zed's") << "name" << "Zed's";
    QTest::newRow("e-mail with a quote") << 4 << QVariant("z'ed@example.org") << "email" << "z'ed@example.org";
    // Only the number is replaced and the kind is kept: Zed's "PROJECT;0" becomes "PROJECT;1".
    QTest::newRow("member type") << 6 << QVariant("1") << "accesstype" << "PROJECT;1";
    // Spliced into the statement, this value would end the text early and set the name as well.
    // Bound, it is stored whole behind "PROJECT;".
    QTest::newRow("member type text is bound") << 6 << QVariant("1', name='x") << "accesstype"
                                               << "PROJECT;1', name='x";
}

void TestCloudListModels::editMembers()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, storedColumn);
    QFETCH(QString, stored);
    QSqlDatabase db = buildMembers();
    MemberModel model(db, "P1", MemberModel::MemberOptionProject);
    ModelContract::watch(&model);
    const WriteLog::Mark before = WriteLog::mark(db);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(3, column), value));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(3, column).data(Qt::EditRole), value);
    QCOMPARE(WriteLog::value(db, "select " + storedColumn + " from aisyncmembers where uid='M1'").toString(), stored);
    QCOMPARE(WriteLog::changeRows(db, before), QStringList{"UPDATE aisyncmembers M1"});
    // Invalid values and other columns write nothing.
    QVERIFY(!model.setData(model.index(3, 3), QVariant()));
    // Column 0 can't be edited, although the flags of its items say editable; the refusal comes
    // from setData.
    QVERIFY(!model.setData(model.index(3, 0), "CONTEXT"));
    QCOMPARE(WriteLog::changeRows(db, before).size(), 1);
}

void TestCloudListModels::sharingTest_data()
{
    QTest::addColumn<QString>("accessuid");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("shared");
    QTest::newRow("same address, other case") << "P1" << "ZED@example.org" << true;
    QTest::newRow("apostrophe address") << "P1" << "o'hara@example.org" << true;
    QTest::newRow("removed member") << "P1" << "bob@example.org" << false;
    QTest::newRow("other project") << "P2" << "zed@example.org" << false;
    // Cat is a live member of C1, but through a context share, and the test counts project shares
    // only.
    QTest::newRow("context share") << "C1" << "cat@example.org" << false;
    QTest::newRow("quote trick") << "P1" << "x') or ('1'='1" << false;
}

void TestCloudListModels::sharingTest()
{
    QFETCH(QString, accessuid);
    QFETCH(QString, email);
    QFETCH(bool, shared);
    // The function under test is static and takes no database, so the returned handle isn't used;
    // the connection only has to be open and filled.
    buildMembers();
    QCOMPARE(MemberModel::isProjectSharedForMember(accessuid, email), shared);
    // Each apostrophe is doubled, so one becomes two and two become four. Escaping a text twice
    // therefore changes it again.
    QCOMPARE(MemberModel::escapeString("o'hara''s"), QString("o''hara''''s"));
}

void TestCloudListModels::activityShowsTheFortyNewestTaskChanges()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    QVERIFY(WriteLog::exec(db, "delete from aisynclog"));
    // 41 changes, one more than the list holds, at minutes 10 to 50. The oldest, T00, must drop
    // out. T40 gets no task row, as its task is gone, and so shows an empty name.
    for (int i = 0; i < 41; ++i) {
        const QString uid = QString("T%1").arg(i, 2, 10, QChar('0'));
        if (i != 40)
            task(db, uid, "GLOBAL INBOX", "Task " + uid);
        insertRow(db, "aisynclog", {{"changetype", i == 40 ? "DELETE" : "UPDATE"}, {"tablename", "aiitems"},
                                    {"uid", uid}, {"dts", QString("2026-01-01 10:%1:00 +0000").arg(i + 10)}});
    }
    // This is the newest change of all, but to a project: if the table name weren't checked, it
    // would take the top row.
    insertRow(db, "aisynclog", {{"changetype", "UPDATE"}, {"tablename", "aiprojects"}, {"uid", "P1"},
                                {"dts", "2026-02-01 10:00:00 +0000"}});
    ActivityModel model(db);
    ModelContract::watch(&model);
    // The constructor loads nothing; rows appear with the first reloadItems().
    QCOMPARE(model.rowCount(), 0);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    model.reloadItems();
    QCOMPARE(layout.count(), 1);
    QCOMPARE(model.rowCount(), ActivityModel::maximumRows);
    // Newest first: the deleted task's change, then T39 ... T01.
    QCOMPARE(model.index(0, 0).data(ActivityModel::UIDRole).toString(), QString("T40"));
    QCOMPARE(model.index(0, 0).data(ActivityModel::ChangeTypeRole).toString(), QString("DELETE"));
    QCOMPARE(model.index(0, 3).data().toString(), QString());
    QCOMPARE(model.index(1, 2).data().toString(), QString("Task T39"));
    QCOMPARE(model.index(39, 0).data(ActivityModel::UIDRole).toString(), QString("T01"));
    QCOMPARE(model.index(1, 0).data(ActivityModel::TableNameRole).toString(), QString("aiitems"));
    // Row 1 is T39, logged at minute 39 + 10 = 49. The expected text is built with the same
    // helper, so the check doesn't depend on the machine's locale.
    QCOMPARE(model.index(1, 0).data(ActivityModel::DTSRole).toString(),
             XAHelper::sqlDateToLocaleDate("2026-01-01 10:49:00 +0000", false, false));
    QCOMPARE(model.index(1, 0).data(ActivityModel::EmailRole).toString(), QString());
    const QHash<int, QByteArray> roles{{17, "uid"}, {18, "changetype"}, {19, "tablename"},
                                       {20, "taskname"}, {21, "dts"}, {22, "email"}};
    QCOMPARE(model.roleNames(), roles);
    // A reload replaces the rows.
    QVERIFY(WriteLog::exec(db, "delete from aisynclog"));
    model.reloadItems();
    QCOMPARE(model.rowCount(), 0);
    // The reload that finds nothing must announce itself too, or views would keep the old rows.
    QCOMPARE(layout.count(), 2);
}

void TestCloudListModels::activityIsReadOnly()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    QVERIFY(WriteLog::exec(db, "delete from aisynclog"));
    task(db, "T1", "GLOBAL INBOX", "One");
    insertRow(db, "aisynclog", {{"changetype", "INSERT"}, {"tablename", "aiitems"}, {"uid", "T1"},
                                {"dts", "2026-01-01 10:00:00 +0000"}});
    insertRow(db, "aisynclog", {{"changetype", "UPDATE"}, {"tablename", "aiitems"}, {"uid", "T1"},
                                {"dts", "2026-01-01 11:00:00 +0000"}});
    ActivityModel model(db);
    ModelContract::watch(&model);
    model.reloadItems();
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(!model.setData(model.index(0, 5), "x"));
    QCOMPARE(model.index(0, 5).data().toString(), QString("One"));
    // The editing calls are refused by their return values, false or an empty uid, and not by an
    // error.
    QVERIFY(!model.removeRows(0, 1));
    QVERIFY(!model.removeRowFromView(0));
    QCOMPARE(model.appendRowAsSibling(0, QModelIndex()), QString());
    // With the table gone the query fails. The model must then end up empty and not keep the two
    // rows it had loaded.
    QVERIFY(WriteLog::exec(db, "drop table aisynclog"));
    model.reloadItems();
    QCOMPARE(model.rowCount(), 0);
}

QUENMARK_TEST_MAIN(TestCloudListModels)
#include "tst_cloudlistmodels.moc"

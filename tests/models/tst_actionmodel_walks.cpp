// Summaries of a loaded tree: total duration and duration-weighted progress
// (duration texts, equal durations, completed rows), the index lists, the
// reminder records (plain-text comments, virtual rows), the uid lists, the
// context list over more rows than one statement binds, and the scope bar's
// project and context lists against a row-by-row reading.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/XAContextLinkReader.h"

#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// makeModel hands over a raw pointer; wrapping it here lets each test drop its model, even when a
// check returns early, before cleanup() closes the database.
std::unique_ptr<ActionModel> load(QSqlDatabase db, const ViewCase &c)
{
    return std::unique_ptr<ActionModel>(makeModel(db, c));
}

// A column of every row through the item-model interface, a row before its
// children.
void columnOfRows(const QAbstractItemModel *model, const QModelIndex &parent, int column, QStringList &out)
{
    // Rows with no text in the column are left out, so the result can be shorter than the number
    // of rows. The output list is only appended to, and a caller passes an empty one.
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QString text = model->index(r, column, parent).data().toString();
        if (!text.isEmpty())
            out << text;
        // The children are asked for below column 0, whichever column is being read, since item
        // models hang child rows on the first column.
        columnOfRows(model, model->index(r, 0, parent), column, out);
    }
}

// The projects of the rows, each once, in row order.
QStringList projectsRowByRow(const QAbstractItemModel *model)
{
    // Column 3 holds the project uid. Keeping the first appearance gives the order that the
    // model's own list has to match.
    QStringList all, out;
    columnOfRows(model, QModelIndex(), 3, all);
    for (const QString &uid : all)
        if (!out.contains(uid))
            out << uid;
    return out;
}

// The live contexts linked to the rows, each once: by row, then by link.
QStringList contextsRowByRow(QSqlDatabase db, const QAbstractItemModel *model, bool roles)
{
    // This is the slow reading that the model's lists are measured against: one query per row,
    // with contexts and links both required to be undeleted. With roles false only links without a
    // type count, where NULL and empty text mean the same.
    QStringList uids, out;
    columnOfRows(model, QModelIndex(), 2, uids);
    QSqlQuery query(db);
    query.prepare(QString("select ac.uid from aiitemcontext aii, aicontexts ac where aii.itemuid=? and "
                          "ac.uid=aii.contextuid %1 and (ac.deleted_flag=0 or ac.deleted_flag is null) and "
                          "(aii.deleted_flag=0 or aii.deleted_flag is null) order by aii.id")
                      .arg(roles ? QString() : QString("and (aii.type is null or aii.type='')")));
    for (const QString &uid : uids) {
        // The statement is prepared once and run again for each row, with its single placeholder
        // bound anew every time.
        query.addBindValue(uid);
        // An error text in the result makes the comparison fail visibly, where an empty list could
        // pass for a row without contexts.
        if (!query.exec())
            return {QStringLiteral("failed: ") + query.lastError().text()};
        while (query.next())
            if (!out.contains(query.value(0).toString()))
                out << query.value(0).toString();
    }
    return out;
}

} // namespace

class TestActionModelWalks : public QObject
{
    Q_OBJECT

private:
    // Kept outside the slots section so that Qt Test does not take it for a test. init() fills it
    // before every data row and cleanup() empties it.
    QSqlDatabase db;

private slots:
    void init()
    {
        db = build();
    }
    void cleanup()
    {
        // The member is replaced by an invalid handle first, because a handle that is still held
        // keeps the connection in use while it is being closed.
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void totals_data();
    void totals();
    void totalsOfASubtree();
    void indexLists();
    void notifications();
    void uidLists();
    void contextsOfManyRows();
    void scopeListsInRowOrder_data();
    void scopeListsInRowOrder();
    void emptyModel();
};

// Progress is the sum of duration times percent, divided by the total duration and cut to a whole
// number. For 30@33 and 60@67 that is (990 + 4020) / 90 = 55.67, so 55.
void TestActionModelWalks::totals_data()
{
    // Tasks as "duration@percent" ("done" for a completed task).
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("progress");

    // Two equal durations must both enter the sum: (60 * 50 + 60 * 100) / 120 = 75. Collecting
    // them by duration would lose one.
    QTest::newRow("equal durations both count") << QStringList{"60@50", "60@100"} << 120 << 75;
    QTest::newRow("a completed task counts 100") << QStringList{"60@50", "60@done"} << 120 << 75;
    QTest::newRow("30 open, 90 completed") << QStringList{"30@0", "90@done"} << 120 << 75;
    // Three parts are days, hours and minutes: 0 days, 1 hour and 30 minutes make 90.
    QTest::newRow("days, hours, minutes") << QStringList{"0:1:30@0"} << 90 << 0;
    QTest::newRow("hours, minutes") << QStringList{"1:30@40"} << 90 << 40;
    // A duration that is not a whole number counts as 0, so only the task with 30 minutes and 20
    // percent is left.
    QTest::newRow("a fraction counts 0") << QStringList{"45.5@50", "30@20"} << 30 << 20;
    // With no usable duration the divisor would be 0; the expected progress is then 0.
    QTest::newRow("no durations") << QStringList{"@50", "0@50", "word@10"} << 0 << 0;
    QTest::newRow("all at 0 %") << QStringList{"20@0", "40@0"} << 60 << 0;
    QTest::newRow("truncated") << QStringList{"30@33", "60@67"} << 90 << 55;
}

void TestActionModelWalks::totals()
{
    QFETCH(QStringList, tasks);
    QFETCH(int, duration);
    QFETCH(int, progress);
    project(db, "P-SUM", "Sums");
    for (int i = 0; i < tasks.size(); ++i) {
        const QStringList parts = tasks.at(i).split('@');
        QVariantMap more{{"duration", parts.at(0)}};
        // A completed task gets no progresspercent, so the 100 percent it contributes can only
        // come from its completion date.
        if (parts.at(1) == "done")
            more["completed_dt"] = at(0, 8, 0);
        else
            more["progresspercent"] = parts.at(1).toInt();
        task(db, QString("S-%1").arg(i), "P-SUM", QString("sum %1").arg(i), more);
    }
    // Completed rows are in the list as well (done(0): every state).
    auto model = load(db, view("P-SUM").done(0).noRC());
    // If a task were missing from the list the totals would be wrong for another reason, so the
    // number of rows is checked first.
    QCOMPARE(model->rowCount(), tasks.size());
    QCOMPARE(model->totalDuration(QModelIndex()), duration);
    QCOMPARE(model->totalProgressPercent(QModelIndex()), progress);
}

// The durations are chosen so that each sum is distinct: A11 with 20 and A111 with 60 minutes make
// 80, and A1 with 10 and A2 with 50 bring the whole list to 140.
void TestActionModelWalks::totalsOfASubtree()
{
    WriteLog::exec(db, "update aiitems set duration=10, progresspercent=0 where uid='A1'");
    WriteLog::exec(db, "update aiitems set duration=20, progresspercent=100 where uid='A11'");
    WriteLog::exec(db, "update aiitems set duration='0:1:0' where uid='A111'");
    WriteLog::exec(db, "update aiitems set duration=50, progresspercent=100 where uid='A2'");
    auto model = load(db, view("P-ALPHA"));
    const QModelIndex a11 = model->indexForUID("A11", QString());
    // The row of the given index counts along with everything below it.
    QCOMPARE(model->totalDuration(a11), 80);
    QCOMPARE(model->totalDuration(QModelIndex()), 140);
    // The progress always covers the whole tree: (20 + 50) of 140 minutes.
    QCOMPARE(model->totalProgressPercent(a11), 50);
    QCOMPARE(model->totalProgressPercent(QModelIndex()), 50);
    // The walks also accept a null node and then return an empty result.
    QCOMPARE(model->parseIndexForTotalProgressPercent(nullptr).size(), 0);
    QCOMPARE(model->parseIndexForTotalDuration(nullptr), 0);
}

void TestActionModelWalks::indexLists()
{
    auto model = load(db, view("P-ALPHA"));
    // A12 is a completed subtask of A1, yet it appears below the Recently Completed row and not
    // below its parent.
    QCOMPARE(treeText(model.get()), QString("A1(A11(A111)),A7,A6,A2,#RC(A4,A12)"));
    QStringList order;
    for (const QModelIndex &idx : model->flatListOfAllIndexes(QModelIndex())) {
        QCOMPARE(idx.column(), 0);
        order << model->index(idx.row(), 2, idx.parent()).data().toString();
    }
    QCOMPARE(order.join(','), QString("A1,A11,A111,A7,A6,A2,INTERNAL RECENTLY COMPLETED,A4,A12"));

    const QModelIndex a1 = model->indexForUID("A1", QString());
    // The list starts with the given index itself: A1, A11 and A111.
    QCOMPARE(model->flatListOfAllIndexes(a1).size(), 3);
    QCOMPARE(model->flatListOfAllIndexes(a1).first(), a1);

    const QModelIndexList rc = model->listOfAllRecentlyCompletedIndexes(QModelIndex());
    QCOMPARE(rc.size(), 1);
    QCOMPARE(model->index(rc.first().row(), 2).data().toString(), QString("INTERNAL RECENTLY COMPLETED"));

    // In-place sub-folders: Alpha B's section has a Recently Completed row too.
    auto folders = load(db, view("P-ALPHA").places(1));
    QCOMPARE(folders->listOfAllRecentlyCompletedIndexes(QModelIndex()).size(), 2);
}

// B1 and B3 get the same HTML comment and differ in delegatedto. The record of B1, where it is
// '1', carries plain text; that of B3, where it is empty, carries the comment as stored.
void TestActionModelWalks::notifications()
{
    const QString html = "<html><body><p>Call <b>Anna</b></p><p>at noon &amp; later</p></body></html>";
    WriteLog::exec(db, "update aiitems set delegatedto='1', comment='" + html + "' where uid='B1'");
    WriteLog::exec(db, "update aiitems set delegatedto='', comment='" + html + "' where uid='B3'");
    // The task repeats from yesterday to nine days ahead, while the window covers today only, so
    // it is expected once.
    task(db, "R1", "P-BETA", "r1", {{"repeat", "d01"}, {"start_dt", at(-1, 9, 0)}, {"end_dt", at(9, 9, 0)}});

    auto model = load(db, view("INTERNAL REVIEW NEXT STEPS").window("d0", "d0e").scope("P-BETA", ""));
    const QList<ActionModel::NotificationEvent> events = model->getNotificationListForModel();
    QStringList uids;
    for (const ActionModel::NotificationEvent &e : events)
        uids << e.uid;
    // B2 at 23:59:30 is in today's window (a day's whole last minute).
    QCOMPARE(uids.join(','), QString("R1,B6,B1,B1S,B3,B2"));

    // An unknown uid gives an empty record, so the checks below fail with readable values.
    const auto event = [&](const QString &uid) {
        for (const ActionModel::NotificationEvent &e : events) {
            if (e.uid == uid)
                return e;
        }
        return ActionModel::NotificationEvent();
    };
    // The tags are gone, the two paragraphs are joined by a space and the entity has become a
    // plain character.
    QCOMPARE(event("B1").comment, QString("Call Anna at noon & later"));
    QCOMPARE(event("B3").comment, html);
    QCOMPARE(event("B1").projectUID, QString("P-BETA"));
    QCOMPARE(event("B1").projectName, QString("Beta"));
    QCOMPARE(event("B1").reviewDateTime, local(0, 23, 59));
    QVERIFY(!event("B1").startDateTime.isValid());
    // A virtual row: the task's uid and its occurrence.
    QCOMPARE(event("R1").repeatDateTime, local(0, 9, 0));
    // Start and due date are those of the task itself; only repeatDateTime tells which occurrence
    // the row stands for.
    QCOMPARE(event("R1").startDateTime, local(-1, 9, 0));
    QCOMPARE(event("R1").dueDateTime, local(9, 9, 0));
    QCOMPARE(event("R1").name, QString("r1"));
}

void TestActionModelWalks::uidLists()
{
    // A grouped list: each project once, in order of appearance; the
    // grouping rows bring their marker uid and group uid.
    auto grouped = load(db, view("INTERNAL REVIEW NEXT STEPS").window("d0", "d14e").review(4).group(1).noRC());
    QCOMPARE(grouped->getProjectsUIDListForModel(), (QStringList{"P-ALPHA", "P-BETA", "P-SORT"}));
    QStringList items = grouped->getItemsUIDListForModel();
    QCOMPARE(items.count("INTERNAL GROUPING HEADER"), 1);
    // Without a node to start from, the list is empty.
    QCOMPARE(grouped->itemsUIDListForModel(nullptr), QStringList());

    auto beta = load(db, view("P-BETA"));
    QCOMPARE(beta->getItemsUIDListForModel().join(','), QString("B10,B8,B5,B4,B1,B1S,B7,B6,B3,B2,B9"));
    QCOMPARE(beta->projectsUIDListForModel(nullptr), QStringList());

    // Contexts of the rows: plain links, or every link type.
    link(db, "LX", "B10", "C-GARAGE", "R");
    // The link was added after the list had been loaded, so the links must be read from the
    // database at the time of the call. Its type R keeps C-GARAGE out of the plain list and lets
    // it into the other.
    QStringList plain = beta->getContextsUIDListForModel(false);
    plain.sort();
    QCOMPARE(plain, (QStringList{"C-ATTIC", "C-HOME", "C-OFFICE"}));
    QStringList all = beta->getContextsUIDListForModel(true);
    all.sort();
    QCOMPARE(all, (QStringList{"C-ATTIC", "C-GARAGE", "C-HOME", "C-OFFICE"}));
}

void TestActionModelWalks::contextsOfManyRows()
{
    // More rows than one statement binds: links at both ends and in between.
    project(db, "P-MANY", "Many");
    db.transaction();
    // SQLite's long-standing default allows 999 bound values in a statement, so 1200 uids need
    // more than one.
    const int count = 1200;
    for (int i = 0; i < count; ++i)
        task(db, QString("M%1").arg(i, 4, 10, QChar('0')), "P-MANY", QString("many %1").arg(i, 4, 10, QChar('0')));
    link(db, "ML1", "M0000", "C-HOME", "");
    link(db, "ML2", "M0700", "C-HOME", "");
    link(db, "ML3", QString("M%1").arg(count - 1, 4, 10, QChar('0')), "C-OFFICE", "");
    db.commit();
    auto model = load(db, view("P-MANY"));
    QCOMPARE(model->rowCount(), count);
    QStringList contexts = model->getContextsUIDListForModel(false);
    contexts.sort();
    // C-HOME is linked to the first row and to row 700, so results from separate statements have
    // to be merged without repeats.
    QCOMPARE(contexts, (QStringList{"C-HOME", "C-OFFICE"}));
}

void TestActionModelWalks::scopeListsInRowOrder_data()
{
    QTest::addColumn<ViewCase>("list");
    QTest::newRow("project with sub-projects in place") << view("P-ALPHA").places(3).done(3);
    QTest::newRow("project") << view("P-BETA");
    QTest::newRow("flat project") << view("P-BETA").flat(1);
    QTest::newRow("projects taking turns") << view("INTERNAL REVIEW TODAY").sort(0);
    QTest::newRow("grouped next steps") << view("INTERNAL REVIEW NEXT STEPS").window("d0", "d14e").review(4).group(1);
    QTest::newRow("context") << view("C-HOME").lf(1);
    QTest::newRow("uids to escape, several links") << view("P-ODD");
}

void TestActionModelWalks::scopeListsInRowOrder()
{
    // The scope bar's lists equal a row-by-row reading, order included:
    // projects by first row, contexts by first row, then by link.
    QFETCH(ViewCase, list);
    project(db, "P-ODD", "Odd uids");
    // Each uid has a character that a text form of the uid list would have to escape, or one
    // outside ASCII; "plain" is the counterpart without any.
    const QStringList odd = {"Q\"quote", "B\\slash", "T\ttab", "U\u00e9\u4e2d", "N\nline", "plain"};
    for (int i = 0; i < odd.size(); ++i)
        task(db, odd.at(i), "P-ODD", QString("odd %1").arg(i));
    task(db, "plain-sub", "P-ODD", "odd sub", {{"super_uid", "plain"}});
    // Link order is not the contexts' order by name or uid.
    link(db, "LO1", odd.at(0), "C-OFFICE", "");
    link(db, "LO2", odd.at(0), "C-ATTIC", "");
    link(db, "LO3", odd.at(1), "C-HOME", "R");
    link(db, "LO4", odd.at(2), "C-GARAGE", "");
    link(db, "LO5", odd.at(3), "C-OLD", "");
    link(db, "LO6", odd.at(4), "C-HOME", "", 1);
    link(db, "LO7", "plain-sub", "C-HOME", "");
    link(db, "LO8", "A1", "C-OFFICE", "");
    link(db, "LO9", "B4", "C-ATTIC", "");
    auto model = load(db, list);
    // Two empty lists would be equal too, so an empty model must not get as far as the
    // comparisons.
    QVERIFY(model->rowCount() > 0);
    QCOMPARE(model->getProjectsUIDListForModel(), projectsRowByRow(model.get()));
    QCOMPARE(model->getContextsUIDListForModel(false), contextsRowByRow(db, model.get(), false));
    QCOMPARE(model->getContextsUIDListForModel(true), contextsRowByRow(db, model.get(), true));
    // Both ways of reading the links give the same lists (small lists
    // look each row up, long ones read the links once).
    QStringList rows;
    columnOfRows(model.get(), QModelIndex(), 2, rows);
    const QVector<QString> uids = rows.toVector();
    using R = XAContextLinkReader;
    // The model picks a way of reading by itself. Calling both directly makes sure that each is
    // tested, whatever the size of the list.
    for (const R::Strategy way : {R::Strategy::ByTask, R::Strategy::ByLink}) {
        for (const bool roles : {false, true}) {
            bool ok = false;
            QCOMPARE(R::contextsOf(db, uids, roles, way, &ok), contextsRowByRow(db, model.get(), roles));
            QVERIFY(ok);
        }
    }
    if (list.uid == QLatin1String("P-ODD")) {
        // Traced by row: the first task gives C-OFFICE and C-ATTIC, the second C-HOME through a
        // typed link, the third C-GARAGE. Without typed links C-HOME comes in only with plain-sub
        // and so moves to the end.
        QCOMPARE(model->getContextsUIDListForModel(true), (QStringList{"C-OFFICE", "C-ATTIC", "C-HOME", "C-GARAGE"}));
        QCOMPARE(model->getContextsUIDListForModel(false), (QStringList{"C-OFFICE", "C-ATTIC", "C-GARAGE", "C-HOME"}));
    }
    // The order of projects says little with one or two of them, so this list must show at least
    // three.
    if (list.uid == QLatin1String("INTERNAL REVIEW TODAY"))
        QVERIFY(projectsRowByRow(model.get()).size() >= 3);
}

// A default ViewCase loads a list without rows; every summary must then be zero or empty.
void TestActionModelWalks::emptyModel()
{
    auto model = load(db, ViewCase());
    QCOMPARE(model->flatListOfAllIndexes(QModelIndex()).size(), 0);
    QCOMPARE(model->listOfAllRecentlyCompletedIndexes(QModelIndex()).size(), 0);
    QCOMPARE(model->totalDuration(QModelIndex()), 0);
    QCOMPARE(model->totalProgressPercent(QModelIndex()), 0);
    QCOMPARE(model->getNotificationListForModel().size(), 0);
    QCOMPARE(model->getItemsUIDListForModel(), QStringList());
    QCOMPARE(model->getProjectsUIDListForModel(), QStringList());
    QCOMPARE(model->getContextsUIDListForModel(true), QStringList());
}

QUENMARK_TEST_MAIN(TestActionModelWalks)
#include "tst_actionmodel_walks.moc"

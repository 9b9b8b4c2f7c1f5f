// Creating tasks: the defaults of each defaults behaviour and item type, the
// project, parent and share key each creator resolves, the context links, the
// optional columns, and the row a shown list gets at once (before the first
// section, without a reload, persistent indexes kept).
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// Hands back the raw QVariant, so a test can still tell NULL from an empty text; once turned into
// a string both read the same.
QVariant f(QSqlDatabase db, const char *column, const QString &uid)
{
    return WriteLog::field(db, QLatin1String(column), uid);
}

// "type flagged priority protection" as stored.
QString defaultsOf(QSqlDatabase db, const QString &uid)
{
    // A NULL column would leave a gap between the blanks, so a result of "0 0 0 0" proves that
    // four zeros were stored and not four NULLs.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(f(db, "task_type", uid).toString(), f(db, "flagged", uid).toString(), f(db, "priority", uid).toString(),
             f(db, "protectionlevel", uid).toString());
}

// "context:type" of the live links of a task, sorted.
QStringList linksOf(QSqlDatabase db, const QString &uid)
{
    QStringList links;
    QSqlQuery query(db);
    // A link counts as live with a deleted_flag of 0 or NULL, so rows written without the flag are
    // found as well.
    query.prepare("select contextuid, type from aiitemcontext where itemuid=? and (deleted_flag=0 or deleted_flag is "
                  "null)");
    query.addBindValue(uid);
    query.exec();
    // An empty type gives "C-HOME:" and a missing one "C-HOME:NULL", which lets the tests pin down
    // which of the two a creator stored.
    while (query.next())
        links << query.value(0).toString() + ":" + (query.value(1).isNull() ? "NULL" : query.value(1).toString());
    // The select gives no order, so the list is sorted before it is compared. Expected lists must
    // therefore be written in sorted order: "C-HOME:" before "C-HOME:R" before "C-OFFICE:".
    links.sort();
    return links;
}

// The caller owns the model. As a local of a test function it is destroyed when the function
// returns, before cleanup() drops the connection and closes the database.
std::unique_ptr<ActionModel> load(QSqlDatabase db, const ViewCase &c)
{
    return std::unique_ptr<ActionModel>(makeModel(db, c));
}

// The project P-DEF with task defaults, a parent task D1 with its own values
// and contexts, and default contexts of the project.
void addDefaultsProject(QSqlDatabase db, int behaviour, const QString &taskType)
{
    // The type is a text so that a two-character value such as "10" can be stored. The project
    // names no flag, which is why its defaults read "1 0 4 2" with a 0 in second place.
    insertRow(db, "aiprojects",
              {{"uid", "P-DEF"}, {"name", "Defaults"}, {"defaults_behaviour", behaviour}, {"task_type", taskType},
               {"task_priority", 4}, {"protectionlevel", 2}, {"informonprogress", "KEY-DEF"}});
    // Every value of D1 differs from the project's, so the stored numbers show where they came
    // from: "2 3 5 1" is the parent row, "1 0 4 2" the project, "0 0 0 0" neither.
    task(db, "D1", "P-DEF", "Defaults parent",
         {{"task_type", 2}, {"flagged", 3}, {"priority", 5}, {"protectionlevel", 1}});
    // A child that inherits is expected to hold C-GARAGE:A alone. The link DL2 to C-ATTIC, written
    // with a last argument of 1, must not be passed on.
    link(db, "DL1", "D1", "C-GARAGE", "A");
    link(db, "DL2", "D1", "C-ATTIC", "", 1);
    // One default context with a type, one with the empty type and one deleted. New tasks are
    // expected to get C-HOME:R and C-OFFICE: with their types unchanged, and never C-OLD.
    insertRow(db, "aiprojectcontext", {{"projectuid", "P-DEF"}, {"contextuid", "C-HOME"}, {"type", "R"}});
    insertRow(db, "aiprojectcontext", {{"projectuid", "P-DEF"}, {"contextuid", "C-OFFICE"}, {"type", ""}});
    insertRow(db, "aiprojectcontext",
              {{"projectuid", "P-DEF"}, {"contextuid", "C-OLD"}, {"type", "C"}, {"deleted_flag", 1}});
}

QString writePng(const QString &path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A QImage made from a size and a format starts with undefined pixels, so it is filled before
    // it is saved.
    image.fill(Qt::blue);
    image.save(path, "PNG");
    return path;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each row of
// its _data() table. A case can therefore write to the database freely without the next one seeing
// it.
class TestActionModelCreate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults_data();
    void defaults();
    void inheritWithoutParentRowWritesZeros();
    void contextsOfNewTasks_data();
    void contextsOfNewTasks();
    void addContextToUID();
    void addContextToUIDByType_data();
    void addContextToUIDByType();
    void projectAndShareKey_data();
    void projectAndShareKey();
    void optionalColumns();
    void newRowInShownList_data();
    void newRowInShownList();
    void newRowKeepsPersistentIndexes();
    void urlBecomesAttachment();
    void untitledAddAfterAnExchange_data();
    void untitledAddAfterAnExchange();

private:
    // The one handle shared by the test functions. It is set in init() and released in cleanup(),
    // so it must not be used outside a running test.
    QSqlDatabase db;
};

void TestActionModelCreate::init()
{
    db = build();
}

void TestActionModelCreate::cleanup()
{
    // untitledAddAfterAnExchange() sets its own hours and leaves them set. They are taken back
    // here because Qt Test runs cleanup() after a failed check too, when the rest of the test
    // function is skipped.
    XAClock::setFixedNow(QDateTime());
    // The member is emptied before closeMaster() runs, so this class no longer holds a handle to
    // the connection; Qt wants no handles left on a connection that is being removed.
    db = QSqlDatabase();
    TestDatabase::closeMaster();
}

void TestActionModelCreate::defaults_data()
{
    QTest::addColumn<QString>("creator");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QString>("projectType");
    QTest::addColumn<int>("aidType");
    QTest::addColumn<QString>("expected"); // task_type flagged priority protectionlevel

    // The project's defaults: type 1 (or "10", which is no default), priority
    // 4, protection 2; the parent row D1: type 2, flag 3, priority 5, protection 1.
    for (int aid : {-1, 0, 2}) {
        const QString a = QString::number(aid);
        // The type expected where the project's values apply: a type of 0 or more in the call
        // wins, -1 falls back to the project's. So aid 2 gives "2 0 4 2", aid 0 gives "0 0 4 2"
        // and aid -1 gives "1 0 4 2".
        const QString projectType = aid >= 0 ? a : "1";
        QTest::newRow(qPrintable("child b2 aid" + a)) << "child" << 2 << "1" << aid << projectType + " 0 4 2";
        // An inheriting child takes its type from D1 even when the call names another: the result
        // is 2 for -1, 0 and 2 alike.
        QTest::newRow(qPrintable("child b1 aid" + a)) << "child" << 1 << "1" << aid << "2 3 5 1";
        QTest::newRow(qPrintable("child b0 aid" + a)) << "child" << 0 << "1" << aid << "0 0 0 0";
        // A behaviour number outside 0 to 2 is expected to act like 0, writing zeros and ignoring
        // the type in the call.
        QTest::newRow(qPrintable("child b7 aid" + a)) << "child" << 7 << "1" << aid << "0 0 0 0";
        // The behaviour steers children only. A sibling gets the project's values under 0, 1 and
        // 2, so the same text is expected three times.
        for (int b : {0, 1, 2}) {
            const QString name = "sibling b" + QString::number(b) + " aid" + a;
            QTest::newRow(qPrintable(name)) << "sibling" << b << "1" << aid << projectType + " 0 4 2";
        }
        // The collection creator takes no type argument, so the project's 1 is expected whatever
        // aid the row carries.
        QTest::newRow(qPrintable("collection aid" + a)) << "collection" << 0 << "1" << aid << "1 0 4 2";
    }
    // These rows pass -1, so the project's type would apply. "10" yields 0 instead, while priority
    // 4 and protection 2 are still taken over.
    QTest::newRow("child b2 two-character type") << "child" << 2 << "10" << -1 << "0 0 4 2";
    QTest::newRow("sibling two-character type") << "sibling" << 0 << "10" << -1 << "0 0 4 2";
    QTest::newRow("collection two-character type") << "collection" << 2 << "10" << -1 << "0 0 4 2";
}

void TestActionModelCreate::defaults()
{
    QFETCH(QString, creator);
    QFETCH(int, behaviour);
    QFETCH(QString, projectType);
    QFETCH(int, aidType);
    QFETCH(QString, expected);
    // The project and D1 have to be stored before the list is loaded, since the parent index is
    // looked up in the loaded rows.
    addDefaultsProject(db, behaviour, projectType);
    auto model = load(db, view("P-DEF").auth(5));
    const QModelIndex parent = model->indexForUID("D1", QString());
    QVERIFY(parent.isValid());

    QString uid;
    // The arguments after the title are the URL, the review date, the project to add to ("" lets
    // the creator choose) and whether the shown list gets the row at once.
    if (creator == "child")
        uid = model->appendRowAsChild(0, parent, aidType, "New", "", "", "", true);
    else if (creator == "sibling")
        uid = model->appendRowAsSibling(-1, parent, aidType, "New", "", "", "", true);
    else
        uid = model->appendRowToCollection("P-DEF", "New", "", "", "", "", "", "");
    // The creators return the uid of the new task, by which the stored row and the shown row are
    // then found.
    QVERIFY(!uid.isEmpty());
    QCOMPARE(defaultsOf(db, uid), expected);

    // The row in the shown list carries the same values until the next reload.
    if (creator != "collection") {
        // The collection creator leaves the shown list alone, so there is no row to look up for
        // it. For the others the row may lie below D1, so each cell is read with the row's own
        // parent.
        const QModelIndex row = model->indexForUID(uid, QString());
        QVERIFY(row.isValid());
        const QStringList parts = expected.split(' ');
        // The shown columns stand in another order than the stored text: 10 is the type, 8 the
        // flag, 4 the priority and 23 the protection. For "2 3 5 1" they must read 2, 3, 5 and 1
        // in this order of checks.
        QCOMPARE(model->index(row.row(), 10, row.parent()).data().toString(), parts.at(0));
        QCOMPARE(model->index(row.row(), 8, row.parent()).data().toString(), parts.at(1));
        QCOMPARE(model->index(row.row(), 4, row.parent()).data().toString(), parts.at(2));
        QCOMPARE(model->index(row.row(), 23, row.parent()).data().toString(), parts.at(3));
        QCOMPARE(model->index(row.row(), 2, row.parent()).data().toString(), uid);
        QCOMPARE(model->index(row.row(), 3, row.parent()).data().toString(), QString("P-DEF"));
        QCOMPARE(model->index(row.row(), 13, row.parent()).data().toString(), QString());
    }
}

void TestActionModelCreate::inheritWithoutParentRowWritesZeros()
{
    // Behaviour 1 has nothing to inherit from without a parent row: the four
    // numbers are 0 and the task is stored.
    addDefaultsProject(db, 1, "1");
    auto model = load(db, view("P-DEF").auth(5));
    // Type 2 is asked for on purpose: the stored type must still be 0, as behaviour 1 does not use
    // the type of the call.
    const QString shown = model->appendRowAsChild(0, QModelIndex(), 2, "Top", "", "", "", true);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(defaultsOf(db, shown), QString("0 0 0 0"));
    QCOMPARE(f(db, "aiprojects_uid", shown).toString(), QString("P-DEF"));
    // The project's default contexts do not step in either when there is no parent row to inherit
    // from.
    QCOMPARE(linksOf(db, shown), QStringList());

    // The project is named here because a hidden child in a project list gets none by itself, as
    // projectAndShareKey_data() expects.
    const QString hidden = model->appendRowAsChild(0, QModelIndex(), 2, "Hidden", "", "", "P-DEF", false);
    QVERIFY(!hidden.isEmpty());
    QCOMPARE(defaultsOf(db, hidden), QString("0 0 0 0"));
}

void TestActionModelCreate::contextsOfNewTasks_data()
{
    QTest::addColumn<QString>("creator");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QStringList>("links");
    const QStringList projectLinks = {"C-HOME:R", "C-OFFICE:"};
    QTest::newRow("child, project values") << "child" << 2 << projectLinks;
    // The inherited link keeps the type A it has on the parent, and the project's own contexts are
    // not added to it.
    QTest::newRow("child, inherited") << "child" << 1 << QStringList{"C-GARAGE:A"};
    QTest::newRow("child, none") << "child" << 0 << QStringList();
    // Behaviour 0 leaves a child without links, yet a sibling or a collection task still gets the
    // project's contexts.
    QTest::newRow("sibling") << "sibling" << 0 << projectLinks;
    QTest::newRow("collection") << "collection" << 0 << projectLinks;
    // In a context list the view's context comes first, as a plain link; the
    // project's responsible link to the same context is another link and
    // follows.
    QTest::newRow("sibling in a context list") << "contextList" << 0
                                               << QStringList{"C-HOME:", "C-HOME:R", "C-OFFICE:"};
    QTest::newRow("sibling in a sub-context section") << "subContext" << 0
                                                      << QStringList{"C-ATTIC:", "C-HOME:R", "C-OFFICE:"};
}

void TestActionModelCreate::contextsOfNewTasks()
{
    QFETCH(QString, creator);
    QFETCH(int, behaviour);
    QFETCH(QStringList, links);
    addDefaultsProject(db, behaviour, "1");
    QString uid;
    if (creator == "contextList" || creator == "subContext") {
        // D1 needs a live link to C-HOME to be a row of that context list, and one to C-ATTIC to
        // be a row of the sub-context section.
        link(db, "DL3", "D1", "C-HOME", "");
        link(db, "DL4", "D1", "C-ATTIC", "");
        auto model = load(db, view("C-HOME").lf(1).auth(5).places(2));
        // D1 can stand in this list more than once. For the sub-context case the row is therefore
        // taken by its place, the first one under the C-ATTIC header, because the section of the
        // row decides which context the new task gets.
        const QModelIndex row = creator == "contextList"
            ? model->indexForUID("D1", QString())
            : model->index(0, 0, model->parseIndexForSectionUID("C-ATTIC", nullptr));
        QVERIFY(row.isValid());
        // The project is passed because a context list has none to offer: without it the task
        // would go to GLOBAL INBOX, as projectAndShareKey_data() expects, and P-DEF's default
        // contexts could not be expected.
        uid = model->appendRowAsSibling(-1, row, 0, "In context", "", "", "P-DEF", true);
    } else {
        auto model = load(db, view("P-DEF").auth(5));
        const QModelIndex parent = model->indexForUID("D1", QString());
        if (creator == "child")
            uid = model->appendRowAsChild(0, parent, 0, "New", "", "", "", true);
        else if (creator == "sibling")
            uid = model->appendRowAsSibling(-1, parent, 0, "New", "", "", "", true);
        else
            uid = model->appendRowToCollection("P-DEF", "New", "", "", "", "", "", "");
    }
    QVERIFY(!uid.isEmpty());
    // linksOf() sorts, so this checks which links exist, not the order in which they were written.
    QCOMPARE(linksOf(db, uid), links);
}

void TestActionModelCreate::addContextToUID()
{
    auto model = load(db, view("P-BETA"));
    // Set before the first call, so that the count at the end also covers the call that must write
    // nothing.
    const WriteLog::Mark mark = WriteLog::mark(db);
    // Linked already as "R": linked as "R" again writes nothing.
    QVERIFY(model->addContextToUID("C-HOME", "B1", "R"));
    QCOMPARE(linksOf(db, "B1"), QStringList{"C-HOME:R"});
    // A plain link is stored with the empty type, not NULL.
    QVERIFY(model->addContextToUID("C-OFFICE", "B1", QString()));
    // The parentheses are needed: QCOMPARE is a macro, and the comma inside the braces would
    // otherwise split the list into two arguments.
    QCOMPARE(linksOf(db, "B1"), (QStringList{"C-HOME:R", "C-OFFICE:"}));
    // A deleted link does not count as a link.
    QVERIFY(model->addContextToUID("C-OFFICE", "B3", "I"));
    QCOMPARE(linksOf(db, "B3"), QStringList{"C-OFFICE:I"});
    // Three calls but two changes: the new links on B1 and B3. The repeated "R" link on B1 adds
    // none.
    QCOMPARE(WriteLog::changeRows(db, mark).size(), 2);
}

// One link per context and type: a context the task holds with one type is
// linked with another when asked (a context dropped with Shift onto a task
// that holds it plainly makes it responsible too); the same type again
// writes nothing, a plain link stored as NULL included.
void TestActionModelCreate::addContextToUIDByType_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("links");
    // The rows build on links the fixture already holds: B1 has R, A1 a plain one, A11 one with a
    // NULL type, B4 a plain one and A.
    QTest::newRow("R beside R: nothing") << "B1" << "R" << QStringList{"C-HOME:R"};
    QTest::newRow("plain beside R") << "B1" << "" << QStringList{"C-HOME:", "C-HOME:R"};
    QTest::newRow("R beside plain") << "A1" << "R" << QStringList{"C-HOME:", "C-HOME:R"};
    QTest::newRow("plain beside plain: nothing") << "A1" << "" << QStringList{"C-HOME:"};
    // NULL and the empty type count as the same plain link. The old row must also stay as it is,
    // so the result still reads NULL.
    QTest::newRow("plain beside a NULL link: nothing") << "A11" << "" << QStringList{"C-HOME:NULL"};
    QTest::newRow("I beside plain and A") << "B4" << "I" << QStringList{"C-HOME:", "C-HOME:A", "C-HOME:I"};
}

void TestActionModelCreate::addContextToUIDByType()
{
    QFETCH(QString, task);
    QFETCH(QString, type);
    QFETCH(QStringList, links);
    auto model = load(db, view("P-BETA"));
    // True means that the task holds the link afterwards, so it is expected for the rows where
    // nothing is written as well.
    QVERIFY(model->addContextToUID("C-HOME", task, type));
    QStringList got = linksOf(db, task);
    got.sort();
    QCOMPARE(got, links);
}

void TestActionModelCreate::projectAndShareKey_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QString>("addToProject");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("share"); // "NULL" for none

    QTest::newRow("child in a shared project") << "P-SHARED" << "child" << "" << true << "P-SHARED" << "KEY-1";
    QTest::newRow("sibling in a shared project") << "P-SHARED" << "sibling" << "" << true << "P-SHARED" << "KEY-1";
    // The collection creator stores the project but not its share key, unlike the child and
    // sibling creators above.
    QTest::newRow("collection in a shared project") << "P-SHARED" << "collection" << "" << false << "P-SHARED"
                                                    << "NULL";
    QTest::newRow("child in a local project") << "P-BETA" << "child" << "" << true << "P-BETA" << "NULL";
    // A project given in the call wins over the one of the list, and the share key follows the
    // given project. The new row still shows in the P-BETA list.
    QTest::newRow("child, another project given") << "P-BETA" << "child" << "P-SHARED" << true << "P-SHARED"
                                                  << "KEY-1";
    // The two creators part ways in a date list: a shown child is stored with the uid of the list
    // as its project, a shown sibling goes to GLOBAL INBOX.
    QTest::newRow("child in a date list") << "INTERNAL REVIEW TODAY" << "child" << "" << true
                                          << "INTERNAL REVIEW TODAY" << "NULL";
    QTest::newRow("sibling in a date list") << "INTERNAL REVIEW TODAY" << "sibling" << "" << true << "GLOBAL INBOX"
                                            << "NULL";
    // No project is expected here. The check compares texts, so an empty value and NULL both pass.
    QTest::newRow("child, not shown, project list") << "P-BETA" << "child" << "" << false << "" << "NULL";
    QTest::newRow("child, not shown, date list") << "INTERNAL REVIEW TODAY" << "child" << "" << false
                                                 << "GLOBAL INBOX" << "NULL";
    QTest::newRow("sibling, not shown, date list") << "INTERNAL REVIEW TODAY" << "sibling" << "" << false
                                                   << "GLOBAL INBOX" << "NULL";
    QTest::newRow("sibling in a context list") << "C-HOME" << "sibling" << "" << true << "GLOBAL INBOX" << "NULL";
}

void TestActionModelCreate::projectAndShareKey()
{
    QFETCH(QString, list);
    QFETCH(QString, creator);
    QFETCH(QString, addToProject);
    QFETCH(bool, shown);
    QFETCH(QString, project);
    QFETCH(QString, share);
    // The kind of list decides what the view needs before it can be loaded: the date list a window
    // from the start to the end of today, a context list the lf(1) setting.
    ViewCase c = view(list);
    if (list.startsWith("INTERNAL REVIEW TODAY"))
        c = c.window("d0", "d0e");
    if (list.startsWith("C-"))
        c = c.lf(1);
    auto model = load(db, c);
    QString uid;
    if (creator == "child")
        uid = model->appendRowAsChild(0, QModelIndex(), 0, "New", "", "", addToProject, shown);
    else if (creator == "sibling")
        uid = model->appendRowAsSibling(-1, QModelIndex(), 0, "New", "", "", addToProject, shown);
    else
        uid = model->appendRowToCollection(list, "New", "", "", "", "", "", "");
    QVERIFY(!uid.isEmpty());
    QCOMPARE(f(db, "aiprojects_uid", uid).toString(), project);
    const QVariant key = f(db, "informonprogress", uid);
    // NULL is spelled out, so a key stored as an empty text would fail the rows that expect none.
    QCOMPARE(key.isNull() ? QString("NULL") : key.toString(), share);
    // No creator was given a parent row, so the new task must be at the top level, stored as NULL
    // and not as an empty text.
    QVERIFY(f(db, "super_uid", uid).isNull());
    // Covers both directions: a row asked for is there without a reload, and one not asked for
    // stays out. The collection rows carry false, as that creator has no such argument.
    QCOMPARE(model->indexForUID(uid, QString()).isValid(), shown);
}

void TestActionModelCreate::optionalColumns()
{
    auto model = load(db, view("P-BETA"));
    // Without a review date the column stays NULL (never an empty text).
    const QString plain = model->appendRowAsSibling(-1, QModelIndex(), 0, "Plain", "", "", "", false);
    QVERIFY(f(db, "review_dt", plain).isNull());
    // Holds because the clock is pinned to 10:00 of the fixture's day; the creation time is taken
    // from it and not from the call.
    QCOMPARE(f(db, "created_dt", plain).toString(), at(0, 10, 0));
    QCOMPARE(f(db, "url", plain).toString(), QString(""));
    // Unlike the review date, a missing URL is stored as an empty text. The comparison above would
    // pass for NULL too, so this is asked separately.
    QVERIFY(!f(db, "url", plain).isNull());
    const QString reviewed = model->appendRowAsChild(0, QModelIndex(), 0, "Reviewed", "", at(1, 8, 0), "", true);
    QCOMPARE(f(db, "review_dt", reviewed).toString(), at(1, 8, 0));
    // Column 15 of the shown row must carry the review date at once, in the same text form as it
    // is stored.
    QCOMPARE(model->data(model->index(model->indexForUID(reviewed, "").row(), 15), Qt::DisplayRole).toString(),
             at(1, 8, 0));

    // Each optional argument is passed as an empty text, and each must arrive as NULL, the parent
    // uid included.
    const QString none = model->appendRowToCollection("P-BETA", "None", "", "", "", "", "", "");
    for (const char *column : {"review_dt", "start_dt", "end_dt", "comment", "delegatedto", "super_uid"})
        QVERIFY2(f(db, column, none).isNull(), column);
    // After the URL come the review, start and due dates, the rich comment and the uid of the
    // parent task. Three different days make a mix-up of the dates visible.
    const QString all = model->appendRowToCollection("P-BETA", "All", "", at(1, 8, 0), at(2, 8, 0), at(3, 8, 0),
                                                     "<p>rich</p>", "B1");
    QCOMPARE(f(db, "review_dt", all).toString(), at(1, 8, 0));
    QCOMPARE(f(db, "start_dt", all).toString(), at(2, 8, 0));
    QCOMPARE(f(db, "end_dt", all).toString(), at(3, 8, 0));
    QCOMPARE(f(db, "comment", all).toString(), QString("<p>rich</p>"));
    // No argument stands for this column: it is NULL on the bare task above and 1 on this one.
    QCOMPARE(f(db, "delegatedto", all).toInt(), 1);
    QCOMPARE(f(db, "super_uid", all).toString(), QString("B1"));
    QCOMPARE(model->getItemHTMLCommentForItemUID(all), QString("<p>rich</p>"));
    // The collection creator never touches the shown list.
    QVERIFY(!model->indexForUID(all, QString()).isValid());
}

void TestActionModelCreate::newRowInShownList_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("tree");     // the tree afterwards, NEW for the new row
    QTest::addColumn<QString>("super");    // stored super_uid ("NULL" for none)
    QTest::addColumn<QString>("project");  // stored project

    // In the tree text the parentheses hold the rows below a row, #S: marks a section header and
    // #RC the group with the completed rows. The expected trees are put together from these parts,
    // so each case shows just where NEW lands.
    const QString top = "A1(A11(A111)),A7,A6,A2";
    const QString sectionB = "#S:P-ALPHA-B(AB1,#RC(AB2))";
    const QString sectionA = "#S:P-ALPHA-A(AA1,#S:P-ALPHA-A1(AA11))";
    const QString sectionANew = "#S:P-ALPHA-A(AA1,NEW,#S:P-ALPHA-A1(AA11))";
    const QString rc = "#RC(A4,A12)";
    // Without a place of its own the new row goes after the last plain task, A2, and before the
    // first section header.
    const QString newAtTop = top + ",NEW," + sectionB + "," + sectionA + "," + rc;
    QTest::newRow("sibling at the top level") << "sibling top" << newAtTop << "NULL" << "P-ALPHA";
    QTest::newRow("sibling before row 0") << "sibling before 0" << "NEW," + top + "," + sectionB + "," + sectionA + "," + rc
                                          << "NULL" << "P-ALPHA";
    // A sibling shares the parent of the row it is created from: beside A11 it comes under A1,
    // after A11's whole subtree, and is stored with A1 as its parent.
    QTest::newRow("sibling of a subtask") << "sibling A11"
                                          << "A1(A11(A111),NEW),A7,A6,A2," + sectionB + "," + sectionA + "," + rc
                                          << "A1" << "P-ALPHA";
    QTest::newRow("child of a task") << "child A11"
                                     << "A1(A11(A111,NEW)),A7,A6,A2," + sectionB + "," + sectionA + "," + rc << "A11"
                                     << "P-ALPHA";
    QTest::newRow("child without parent row") << "child top" << newAtTop << "NULL" << "P-ALPHA";
    // A completed task does not take the new row as a child: it goes to the top level and is
    // stored without a parent.
    QTest::newRow("child of a completed task") << "child A4" << newAtTop << "NULL" << "P-ALPHA";
    // The same header gives two results: a child created on it goes to the top level of P-ALPHA,
    // while a sibling goes into the section and is stored in P-ALPHA-A.
    QTest::newRow("child of a section header") << "child header" << newAtTop << "NULL" << "P-ALPHA";
    // Inside a section the new row follows the section's own tasks and precedes its nested
    // section, so it stands after AA1 and before P-ALPHA-A1.
    QTest::newRow("sibling on a section header")
        << "sibling header" << top + "," + sectionB + "," + sectionANew + "," + rc << "NULL" << "P-ALPHA-A";
    QTest::newRow("sibling of a row in a section")
        << "sibling AA1" << top + "," + sectionB + "," + sectionANew + "," + rc << "NULL" << "P-ALPHA-A";
}

void TestActionModelCreate::newRowInShownList()
{
    QFETCH(QString, how);
    QFETCH(QString, tree);
    QFETCH(QString, super);
    QFETCH(QString, project);
    auto model = load(db, view("P-ALPHA").places(1));
    // Watches the model from here on and turns a breach of Qt's model rules, such as a wrong
    // parent or row count after the change, into a test failure.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies have to exist before the creator runs, as they record only signals sent after they
    // were made.
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);

    const auto row = [&](const QString &uid) { return model->indexForUID(uid, QString()); };
    const QModelIndex header = model->parseIndexForSectionUID("P-ALPHA-A", nullptr);
    QVERIFY(header.isValid());
    QString uid;
    if (how == "sibling top")
        uid = model->appendRowAsSibling(-1, QModelIndex(), 0, "New", "", "", "", true);
    else if (how == "sibling before 0")
        uid = model->appendRowAsSibling(0, QModelIndex(), 0, "New", "", "", "", true);
    else if (how == "sibling A11")
        uid = model->appendRowAsSibling(-1, row("A11"), 0, "New", "", "", "", true);
    else if (how == "child A11")
        uid = model->appendRowAsChild(0, row("A11"), 0, "New", "", "", "", true);
    else if (how == "child top")
        uid = model->appendRowAsChild(0, QModelIndex(), 0, "New", "", "", "", true);
    else if (how == "child A4")
        uid = model->appendRowAsChild(0, row("A4"), 0, "New", "", "", "", true);
    else if (how == "child header")
        uid = model->appendRowAsChild(0, header, 0, "New", "", "", "", true);
    else if (how == "sibling header")
        uid = model->appendRowAsSibling(-1, header, 0, "New", "", "", "", true);
    else if (how == "sibling AA1")
        uid = model->appendRowAsSibling(-1, row("AA1"), 0, "New", "", "", "", true);
    QVERIFY(!uid.isEmpty());

    // The uid is made up during the call, so it is replaced by NEW to compare with the fixed text.
    QCOMPARE(treeText(model.get()).replace(uid, "NEW"), tree);
    // The row has to be announced by a single layout change. A reset would make views drop their
    // state, and a rowsInserted signal on top would report the same row twice.
    QCOMPARE(reset.count(), 0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(layout.count(), 1);
    const QVariant stored = f(db, "super_uid", uid);
    QCOMPARE(stored.isNull() ? QString("NULL") : stored.toString(), super);
    QCOMPARE(f(db, "aiprojects_uid", uid).toString(), project);
    QCOMPARE(f(db, "name", uid).toString(), QString("New"));
}

void TestActionModelCreate::newRowKeepsPersistentIndexes()
{
    auto model = load(db, view("P-ALPHA").places(1));
    // Qt moves persistent indexes by itself for announced row insertions, but with a layout change
    // the model has to update them. One task, one section header and one nested row are held to
    // cover the different kinds.
    QPersistentModelIndex a2(model->indexForUID("A2", QString()));
    QPersistentModelIndex section(model->parseIndexForSectionUID("P-ALPHA-B", nullptr));
    QPersistentModelIndex a111(model->indexForUID("A111", QString()));
    // Inserting before row 0 shifts every top-level row: A2 goes from 3 to 4 and the P-ALPHA-B
    // header from 4 to 5. A111 keeps its row 0 under A11, but its ancestor A1 moves from 0 to 1.
    const QString uid = model->appendRowAsSibling(0, QModelIndex(), 0, "First", "", "", "", true);
    QVERIFY(!uid.isEmpty());
    // The cell is read through the row and parent the persistent index now reports, so an index
    // left at its old place would give another uid.
    QCOMPARE(model->index(a2.row(), 2, a2.parent()).data().toString(), QString("A2"));
    QCOMPARE(model->index(section.row(), 3, section.parent()).data().toString(), QString("P-ALPHA-B"));
    QCOMPARE(model->index(a111.row(), 2, a111.parent()).data().toString(), QString("A111"));
    QCOMPARE(model->index(0, 2).data().toString(), uid);
}

void TestActionModelCreate::urlBecomesAttachment()
{
    auto model = load(db, view("P-BETA"));
    // The file name contains a blank, which must come through the URL unharmed into the
    // attachment's name.
    const QString png = writePng(TestEnvironment::homePath() + "/new picture.png", 64, 48);
    const QString fromFile = model->appendRowToCollection("P-BETA", "From file", QUrl::fromLocalFile(png).toString(),
                                                          "", "", "", "", "");
    // A picture brings a thumbnail as a second attachment. The count leaves it out with false and
    // includes it with true, and the list of names shows both.
    QCOMPARE(model->getAttachmentCountForUID(fromFile, false), 1);
    QCOMPARE(model->getAttachmentCountForUID(fromFile, true), 2);
    QCOMPARE(model->getAttachmentNamesForUID(fromFile), QString("Thumbnail, new picture.png"));

    // A web address is not a file to read: the attachment is named after the address itself, and
    // the address also stays in the url column.
    const QString link = model->appendRowAsSibling(-1, QModelIndex(), 0, "Link", "https://example.org", "", "", true);
    QCOMPARE(model->getAttachmentNamesForUID(link), QString("https://example.org"));
    QCOMPARE(f(db, "url", link).toString(), QString("https://example.org"));

    // A failed attachment leaves the task in place; the reason is kept.
    const QString missing = model->appendRowAsChild(0, QModelIndex(), 0, "Clip", "file:///nowhere/x.textClipping",
                                                    "", "", true);
    QVERIFY(!missing.isEmpty());
    QCOMPARE(model->getAttachmentCountForUID(missing, true), 0);
    QVERIFY(model->indexForUID(missing, QString()).isValid());
}

void TestActionModelCreate::untitledAddAfterAnExchange_data()
{
    QTest::addColumn<QString>("lastSync"); // the Wi-Fi partner's last sync ("": none)
    QTest::addColumn<bool>("purged");
    QTest::newRow("no Wi-Fi sync") << "" << false;
    // The comparison includes the same second: a sync at 09:00:00 counts as one that may have
    // carried the task added at 09:00:00, while one at 08:59:00 does not.
    QTest::newRow("a Wi-Fi sync before the add") << "2027-01-05 08:59:00 +0000" << false;
    QTest::newRow("a Wi-Fi sync at the add's time") << "2027-01-05 09:00:00 +0000" << true;
    QTest::newRow("a Wi-Fi sync after the add") << "2027-01-05 09:30:00 +0000" << true;
}

// A task added without a title and then given none: where a Wi-Fi exchange
// since the add may have carried it to the partner, it is purged (and the
// purge logged, so the partner is told); else it goes with its log rows.
void TestActionModelCreate::untitledAddAfterAnExchange()
{
    QFETCH(QString, lastSync);
    QFETCH(bool, purged);
    auto model = load(db, view("P-BETA"));
    // Fixes the time of the add, which the rows of the data table are measured against.
    XAClock::setFixedNow(QDateTime(QDate(2027, 1, 5), QTime(9, 0), Qt::UTC));
    // Stored through the change log so that U1 has a log row of its own, as the case without a
    // later sync must remove that row as well. The title is empty, as discardUntitledTask() is
    // meant for untitled tasks.
    QVERIFY(XADBHelper::runSQLWithChangeLogOnDatabase(
        db, "insert into aiitems (uid, name, aiprojects_uid) values ('U1', '', 'P-BETA')", {}, "INSERT", "aiitems",
        "U1"));
    if (!lastSync.isEmpty())
        insertRow(db, "aisync", {{"syncpartner", "Phone"}, {"lastsync", lastSync}, {"success", "YES"}});
    // An hour after the add and later than the latest sync of the table, 09:30, so that a purge
    // logged now is newer than any of those syncs.
    XAClock::setFixedNow(QDateTime(QDate(2027, 1, 5), QTime(10, 0), Qt::UTC));
    QVERIFY(model->discardUntitledTask("U1"));
    auto count = [this](const QString &sql) {
        QSqlQuery query(db);
        // A query that fails gives -1, which matches neither of the expected counts 0 and 1, so an
        // SQL error cannot pass for an empty table.
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    };
    if (purged) {
        // Purging keeps the row and marks it with a deleted_flag of 2.
        QCOMPARE(count("select count(*) from aiitems where uid='U1' and deleted_flag=2"), 1);
        // Logged after the last sync: the next document tells the partner.
        QCOMPARE(count("select count(*) from aisynclog where uid='U1' and changetype='UPDATE' and "
                       "dts='2027-01-05 10:00:00 +0000'"),
                 1);
    } else {
        // With no sync since the add, neither the task nor a trace of it in the log may remain.
        QCOMPARE(count("select count(*) from aiitems where uid='U1'"), 0);
        QCOMPARE(count("select count(*) from aisynclog where uid='U1'"), 0);
    }
}

// The class with Q_OBJECT is defined in a source file, so the code moc generates for it has to be
// included after the class, as done below.
QUENMARK_TEST_MAIN(TestActionModelCreate)
#include "tst_actionmodel_create.moc"

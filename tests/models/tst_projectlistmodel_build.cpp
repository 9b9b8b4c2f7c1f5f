// The five kinds of library tree over one fixture: the flat sequence of
// nodes (title, type, uid, level, opened, count) with and without folded
// nodes, search, sort codes, quick-access filters, load options and picker
// options; the roles and standard roles; lookups by uid; reload signals;
// and a clean QAbstractItemModelTester on each kind.
#include "TestEnvironment.h"

#include "LibraryFixture.h"
#include "core/ProjectItem.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QSize>
#include <QtTest>

using namespace LibraryFixture;

namespace {

// Checks ProjectListModel by flattening each tree into strings of the form title|type|uid|level|o
// or c|count, one per node. The helpers below compose the expected lists section by section, and
// flatSequences() compares them with the rows of a model built from one Setup. The other slots
// cover counts, roles, lookups, signals and reloads of single nodes. init() builds the fixture
// again before each slot and data row, so SQL changes made by one test do not reach the next.
// Folds and the password level can be set without touching the built tree; they then show only
// after a reload.
QString row(const QString &title, const QString &type, const QString &uid, int level, bool opened,
            const QString &count)
{
    return QStringList{title, type, uid, QString::number(level), opened ? "o" : "c", count}.join("|");
}

// The defaults describe the most common expected node: no tasks counted and not folded.
QString project(const QString &title, const QString &uid, int level, const QString &count = "0", bool opened = true)
{
    return row(title, "P", uid, level, opened, count);
}

// The project tree by name with every node open, from a top level.
QStringList projectTree(int top)
{
    // Nodes come depth first, and levels are relative to top: the project tree starts at 0, while
    // under QUICK ACCESS in the focus list the same nodes start at -1. Other tests rely on these
    // positions, for example Delta's plan at 6 and Delta notes at 7.
    return {project("Alpha", "pA", top, "2"),
            project("Alpha design", "pA1", top + 1, "1"),
            project("Alpha mockups", "pA11", top + 2),
            project("Alpha launch", "pA2", top + 1),
            project("Beta", "pB", top, "1"),
            project("Beta research", "pB1", top + 1),
            project("Delta's plan", "pD", top),
            project("Delta notes", "pD1", top + 1),
            project("Delta archive", "pD11", top + 2),
            project("Gamma", "pC", top)};
}

// A folded section keeps its own header row, marked "c", and loses only its entries. Headers carry
// the count "-1" instead of a number of tasks.
QStringList archives(bool open)
{
    QStringList list{row("ARCHIVES", "I", "INTERNAL ARCHIVES", -2, open, "-1")};
    if (open)
        list << row("COMPLETED", "F", "GLOBAL COMPLETED", -1, true, "2") << row("TRASH", "F", "GLOBAL DELETED", -1, true, "3");
    return list;
}

// The two review sections fold independently. Their headers stand at level -2 and their entries at
// -1, the level that the Inbox has without any header above it.
QStringList focusHead(bool reviewOpen, bool moreOpen)
{
    QStringList list{row("Inbox", "I", "GLOBAL INBOX", -1, true, "2"),
                     row("REVIEW", "I", "GLOBAL REVIEW", -2, reviewOpen, "-1")};
    if (reviewOpen)
        list << row("Next Actions", "I", "INTERNAL REVIEW NEXT STEPS", -1, true, "-1")
             << row("Urgent & Important", "I", "INTERNAL REVIEW URGENT AND IMPORTANT", -1, true, "-1")
             << row("By Duration", "I", "INTERNAL REVIEW DURATION", -1, true, "-1")
             << row("Project Dashboard", "I", "INTERNAL PROJECT DASHBOARD", -1, true, "-1");
    list << row("REVIEW MORE", "I", "INTERNAL REVIEW MORE", -2, moreOpen, "-1");
    if (moreOpen)
        list << row("Urgent", "I", "INTERNAL REVIEW URGENT", -1, true, "-1")
             << row("Important", "I", "INTERNAL REVIEW IMPORTANT", -1, true, "-1")
             << row("Prioritized", "I", "INTERNAL REVIEW PRIORITY", -1, true, "-1")
             << row("Repeating", "I", "INTERNAL REVIEW REPEATING", -1, true, "-1")
             << row("Everything", "I", "INTERNAL REVIEW EVERYTHING", -1, true, "-1");
    return list;
}

QStringList quickHeader(bool open = true)
{
    return {row("QUICK ACCESS", "I", "INTERNAL QUICK ACCESS", -2, open, "-1")};
}

// As with the archives, folding removes the entry but not the header.
QStringList joined(bool open = true)
{
    QStringList list{row("JOINED PROJECTS", "I", "INTERNAL JOINED PROJECTS", -2, open, "-1")};
    if (open)
        list << row("Shared Zeta", "S", "sZ", -1, true, "0");
    return list;
}

// Parents are in name order with their sub-contexts directly behind them. The sort rows below pick
// from this list by position: 0 is @Bob, 1 to 3 are @Home with its two children, 4 and 5 are
// @Office with @Desk.
QStringList contextTree()
{
    return {row("@Bob", "C", "cB", 0, true, "0"),      row("@Home", "C", "cH", 0, true, "1"),
            row("@Garden", "C", "cH1", 1, true, "1"),  row("@Kitchen", "C", "cH2", 1, true, "0"),
            row("@Office", "C", "cO", 0, true, "1"),   row("@Desk", "C", "cO1", 1, true, "0")};
}

// Input of one data row. The defaults give the project tree by name, without search or reload and
// with no run status hidden, so a row sets only what differs from that.
struct Setup
{
    // 0 is the focus list, 1 the project tree, 2 the contexts, 3 the project picker and 4 the
    // swim-lane picker; 5 stands for a kind the model does not know.
    int type = 1;
    // Codes used below: 0 manual order, 1 name, 2 run status, 3 start date, 7 acronym, 8 location.
    // An unknown code such as 9 falls back to the name.
    int sort = 1;
    int level = 0;
    QString quick;
    bool inbox = false;
    bool top = false;
    // Project whose lanes the swim-lane picker lists; the other kinds leave it empty in this
    // table.
    QString selected;
    QString search;
    // Tells "use this fold list" apart from "leave the model's default folds": an empty collapsed
    // list alone could mean either.
    bool replaceCollapsed = false;
    QStringList collapsed;
    // Runs a full reload after the folds and load options are set; without it a row sees the first
    // build, which ignores the folds.
    bool reload = false;
    // False hides projects that are on hold, cancelled or completed, in that order.
    bool paused = true, canceled = true, completed = true;
};

} // namespace

// The macro has to stand at global scope, so it follows the end of the anonymous namespace. It
// makes Setup known to the meta-type system that the test data columns use.
Q_DECLARE_METATYPE(Setup)

class TestProjectListModelBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void flatSequences_data();
    void flatSequences();
    void countsFollowThePasswordLevel();
    void quickAccessSections_data();
    void quickAccessSections();
    void modelTesterIsCleanOnEveryKind_data();
    void modelTesterIsCleanOnEveryKind();
    void rolesAndStandardRoles();
    void sizeHintsFollowTheFontSize_data();
    void sizeHintsFollowTheFontSize();
    void lookupsByUid();
    void lanePickerOrderWithTwoOrders();
    void reloadSignals();
    void searchWithQuoteAndPattern();
    void singleNodeReloads();
    void joinedProjectNodesHoldEveryColumn();
};

void TestProjectListModelBuild::initTestCase()
{
    registerModelTypes();
}

// Qt Test calls this before each data row as well, not just once per slot. A failed QVERIFY here
// keeps the test body from running without a database.
void TestProjectListModelBuild::init()
{
    TestEnvironment::clearSettings();
    QVERIFY(build().isOpen());
}

// Qt Test also runs this after a failed row, so the next init() does not start with the master
// database of the previous row still open.
void TestProjectListModelBuild::cleanup()
{
    TestDatabase::closeMaster();
    XAClock::setFixedNow(QDateTime());
}

void TestProjectListModelBuild::flatSequences_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");

    Setup s;
    QTest::newRow("project tree by name") << s << projectTree(0) + archives(true);

    // Each row starts from a fresh Setup; otherwise a search, fold or reload flag of the row above
    // would leak into the next.
    s = Setup();
    s.sort = 9;
    QTest::newRow("unknown sort code sorts by name") << s << projectTree(0) + archives(true);

    s = Setup();
    // Compared with the name order only the last two top-level projects change places: Gamma now
    // precedes Delta's plan, whose subtree moves along with it.
    s.sort = 2;
    QTest::newRow("project tree by run status")
        << s
        << QStringList{project("Alpha", "pA", 0, "2"), project("Alpha design", "pA1", 1, "1"),
                       project("Alpha mockups", "pA11", 2), project("Alpha launch", "pA2", 1),
                       project("Beta", "pB", 0, "1"), project("Beta research", "pB1", 1), project("Gamma", "pC", 0),
                       project("Delta's plan", "pD", 0), project("Delta notes", "pD1", 1),
                       project("Delta archive", "pD11", 2)}
               + archives(true);

    s = Setup();
    // Beta drops from second top-level project to last and takes Beta research with it: a subtree
    // follows its parent whatever the date order of the whole table would be.
    s.sort = 3;
    QTest::newRow("project tree by start date, undated last")
        << s
        << QStringList{project("Gamma", "pC", 0), project("Alpha", "pA", 0, "2"),
                       project("Alpha design", "pA1", 1, "1"), project("Alpha mockups", "pA11", 2),
                       project("Alpha launch", "pA2", 1), project("Delta's plan", "pD", 0),
                       project("Delta notes", "pD1", 1), project("Delta archive", "pD11", 2),
                       project("Beta", "pB", 0, "1"), project("Beta research", "pB1", 1)}
               + archives(true);

    s = Setup();
    s.sort = 0;
    QTest::newRow("manual order without order rows: stored order")
        << s
        << QStringList{project("Alpha", "pA", 0, "2"), project("Alpha design", "pA1", 1, "1"),
                       project("Alpha mockups", "pA11", 2), project("Alpha launch", "pA2", 1),
                       project("Beta", "pB", 0, "1"), project("Beta research", "pB1", 1), project("Gamma", "pC", 0),
                       project("Delta's plan", "pD", 0), project("Delta notes", "pD1", 1),
                       project("Delta archive", "pD11", 2)}
               + archives(true);

    s = Setup();
    s.replaceCollapsed = true;
    // One list holds project uids and section uids alike. Folding pA hides pA1, pA11 and pA2,
    // which leaves 7 of the 10 project rows, and the archives shrink to their header.
    s.collapsed = QStringList{"pA", "INTERNAL ARCHIVES"};
    s.reload = true;
    QTest::newRow("folded project and archives")
        << s
        << QStringList{project("Alpha", "pA", 0, "2", false), project("Beta", "pB", 0, "1"),
                       project("Beta research", "pB1", 1), project("Delta's plan", "pD", 0),
                       project("Delta notes", "pD1", 1), project("Delta archive", "pD11", 2),
                       project("Gamma", "pC", 0)}
               + archives(false);

    s = Setup();
    s.replaceCollapsed = true;
    // The same fold of pA as in the row before, but without the reload: the complete tree is
    // expected.
    s.collapsed = QStringList{"pA"};
    QTest::newRow("first build ignores the folds until a reload") << s << projectTree(0) + archives(true);

    s = Setup();
    // Alpha mockups and Beta are on hold; Beta research disappears only because its parent does.
    // Alpha design keeps the count 1 without its child, since the count is of tasks and not of
    // sub-projects.
    s.paused = false;
    s.reload = true;
    QTest::newRow("on hold projects hidden with their subtrees")
        << s
        << QStringList{project("Alpha", "pA", 0, "2"), project("Alpha design", "pA1", 1, "1"),
                       project("Alpha launch", "pA2", 1), project("Delta's plan", "pD", 0),
                       project("Delta notes", "pD1", 1), project("Delta archive", "pD11", 2),
                       project("Gamma", "pC", 0)}
               + archives(true);

    s = Setup();
    // Drops Gamma and Alpha launch. Delta's plan has no run status and must not be taken for
    // either of the hidden kinds.
    s.canceled = false;
    s.completed = false;
    s.reload = true;
    QTest::newRow("cancelled and completed hidden, empty run status kept")
        << s
        << QStringList{project("Alpha", "pA", 0, "2"), project("Alpha design", "pA1", 1, "1"),
                       project("Alpha mockups", "pA11", 2), project("Beta", "pB", 0, "1"),
                       project("Beta research", "pB1", 1), project("Delta's plan", "pD", 0),
                       project("Delta notes", "pD1", 1), project("Delta archive", "pD11", 2)}
               + archives(true);

    s = Setup();
    // Matches lose their nesting and all stand at level 0, sorted by name across parents. That is
    // why Alpha launch now precedes Alpha mockups, which the tree shows below Alpha design.
    s.search = "alpha";
    QTest::newRow("project tree search: flat matches, no archives")
        << s
        << QStringList{project("Alpha", "pA", 0, "2"), project("Alpha design", "pA1", 0, "1"),
                       project("Alpha launch", "pA2", 0), project("Alpha mockups", "pA11", 0)};

    s = Setup();
    s.type = 0;
    s.sort = 1;
    QTest::newRow("focus list, first build all open")
        << s << focusHead(true, true) + quickHeader() + projectTree(-1) + joined();

    s = Setup();
    s.type = 0;
    // No fold list is given, so this reload brings out the default folds that the first build in
    // the row above ignored.
    s.reload = true;
    QTest::newRow("focus list after reload: REVIEW MORE folded by default")
        << s << focusHead(true, false) + quickHeader() + projectTree(-1) + joined();

    s = Setup();
    s.type = 0;
    s.replaceCollapsed = true;
    // This list replaces the defaults instead of adding to them. REVIEW MORE is not in it and
    // therefore opens, which is the true passed to focusHead() below.
    s.collapsed = QStringList{"GLOBAL REVIEW", "INTERNAL JOINED PROJECTS", "pD"};
    s.reload = true;
    {
        QStringList quick = projectTree(-1);
        // Positions 7 and 8 are Delta notes and Delta archive, the subtree hidden by the fold of
        // pD. Their parent at 6 lies before the erased range, so its position still holds when it
        // is replaced by the folded form.
        quick.erase(quick.begin() + 7, quick.begin() + 9);
        quick[6] = project("Delta's plan", "pD", -1, "0", false);
        QTest::newRow("focus list with folded sections and project")
            << s << focusHead(false, true) + quickHeader() + quick + joined(false);
    }

    s = Setup();
    s.type = 0;
    // The whole project tree goes with its section, while JOINED PROJECTS keeps its entry because
    // it folds separately.
    s.replaceCollapsed = true;
    s.collapsed = QStringList{"INTERNAL QUICK ACCESS"};
    s.reload = true;
    QTest::newRow("focus list with QUICK ACCESS folded")
        << s << focusHead(true, true) + quickHeader(false) + joined();

    s = Setup();
    s.type = 0;
    // Only Shared Zeta matches, so QUICK ACCESS is left as a bare header. The Inbox and the review
    // entries are not searched and stay.
    s.search = "zeta";
    QTest::newRow("focus list search filters the section entries only")
        << s << focusHead(true, true) + quickHeader() + joined();

    s = Setup();
    s.type = 0;
    // With no match at all even Shared Zeta goes, but both headers and the review sections remain.
    s.search = "nothing matches";
    QTest::newRow("focus list search: JOINED header stays without entries")
        << s << focusHead(true, true) + quickHeader() + QStringList{row("JOINED PROJECTS", "I", "INTERNAL JOINED PROJECTS", -2, true, "-1")};

    s = Setup();
    s.type = 2;
    QTest::newRow("context tree by name") << s << contextTree();

    s = Setup();
    // Expected order is @Bob, @Office, @Home; each parent brings its sub-contexts along.
    s.type = 2;
    s.sort = 7;
    {
        const QStringList c = contextTree();
        QTest::newRow("context tree by acronym") << s << QStringList{c[0], c[4], c[5], c[1], c[2], c[3]};
    }
    s = Setup();
    s.type = 2;
    // Here @Bob comes last, after @Home and @Office with their sub-contexts.
    s.sort = 8;
    {
        const QStringList c = contextTree();
        QTest::newRow("context tree by location") << s << QStringList{c[1], c[2], c[3], c[4], c[5], c[0]};
    }
    s = Setup();
    s.type = 2;
    // Folding cH removes @Garden and @Kitchen and marks @Home "c"; the other contexts keep their
    // state.
    s.replaceCollapsed = true;
    s.collapsed = QStringList{"cH"};
    s.reload = true;
    QTest::newRow("context tree with a folded context")
        << s
        << QStringList{row("@Bob", "C", "cB", 0, true, "0"), row("@Home", "C", "cH", 0, false, "1"),
                       row("@Office", "C", "cO", 0, true, "1"), row("@Desk", "C", "cO1", 1, true, "0")};

    s = Setup();
    s.type = 2;
    // @Bob, @Home and @Office contain an "o", the three sub-contexts do not. @Office still shows
    // as folded although the result has nothing below it.
    s.search = "o";
    s.replaceCollapsed = true;
    s.collapsed = QStringList{"cO"};
    s.reload = true;
    QTest::newRow("context search: flat, no sub-contexts, folds kept")
        << s
        << QStringList{row("@Bob", "C", "cB", 0, true, "0"), row("@Home", "C", "cH", 0, true, "1"),
                       row("@Office", "C", "cO", 0, false, "1")};

    s = Setup();
    s.type = 3;
    // Both extra rows stand above the projects at level 0. Top Level has an empty uid, matching
    // the empty parent uid of a top-level project.
    s.inbox = true;
    s.top = true;
    QTest::newRow("project picker with Inbox and Top Level")
        << s
        << QStringList{row("Inbox", "I", "GLOBAL INBOX", 0, false, "-1"), row("Top Level", "I", "", 0, false, "-1")}
               + projectTree(0);

    s = Setup();
    s.type = 3;
    // Both matches stand at level 0, although Beta research is a child of Beta.
    s.search = "beta";
    QTest::newRow("project picker search without extra rows")
        << s << QStringList{project("Beta", "pB", 0, "1"), project("Beta research", "pB1", 0)};

    s = Setup();
    s.type = 4;
    // Lanes belong to a project, so this kind needs one selected. The lane order is lB, lA, lC,
    // neither by title nor by uid; the Backlog comes first and has an empty uid.
    s.selected = "pA";
    QTest::newRow("swim-lane picker: Backlog, then lanes in lane order")
        << s
        << QStringList{row("Backlog", "K", "", 0, false, "0"), row("Doing", "K", "lB", 0, false, "0"),
                       row("To do", "K", "lA", 0, false, "0"), row("Done", "K", "lC", 0, false, "0")};

    s = Setup();
    s.type = 4;
    s.selected = "pA";
    // The expected list equals that of the row before: the reload must not lose the selected
    // project, or there would be no lanes to list.
    s.reload = true;
    QTest::newRow("swim-lane picker keeps its project across a reload")
        << s
        << QStringList{row("Backlog", "K", "", 0, false, "0"), row("Doing", "K", "lB", 0, false, "0"),
                       row("To do", "K", "lA", 0, false, "0"), row("Done", "K", "lC", 0, false, "0")};

    s = Setup();
    s.type = 4;
    s.selected = "pA";
    // No lane title contains an "x", yet all three lanes stay; a search in this picker does not
    // filter them.
    s.search = "x";
    QTest::newRow("swim-lane picker search drops the Backlog only")
        << s
        << QStringList{row("Doing", "K", "lB", 0, false, "0"), row("To do", "K", "lA", 0, false, "0"),
                       row("Done", "K", "lC", 0, false, "0")};

    s = Setup();
    s.type = 5;
    QTest::newRow("unknown model type builds nothing") << s << QStringList();
}

// The order of the calls matters: build, then folds, then load options, then the optional reload
// that brings them into the tree.
void TestProjectListModelBuild::flatSequences()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    auto model = makeModel(setup.type, setup.sort, setup.level, setup.quick, setup.inbox, setup.top, setup.selected,
                           setup.search);
    // The kind decides which fold list counts. The project list also serves the archives section,
    // whose header uid can stand in it beside project uids.
    if (setup.replaceCollapsed) {
        if (setup.type == 0)
            model->setCollapsedFocuses(setup.collapsed, false);
        else if (setup.type == 2)
            model->setCollapsedContexts(setup.collapsed, false);
        else
            model->setCollapsedProjects(setup.collapsed, false);
    }
    model->setProjectLoadOptions(setup.paused, setup.canceled, setup.completed);
    if (setup.reload)
        model->fullReloadFromDB();
    QCOMPARE(rows(*model), expected);
}

void TestProjectListModelBuild::countsFollowThePasswordLevel()
{
    // Two models over the same data differ only in their level. Alpha has one task that level 0
    // does not count, hence 2 against 3.
    auto low = makeModel(1, 1, 0);
    auto high = makeModel(1, 1, 3);
    QCOMPARE(low->index(low->indexForUID("pA").row(), ProjectListModel::ColumnCount).data().toString(), QString("2"));
    QCOMPARE(high->index(high->indexForUID("pA").row(), ProjectListModel::ColumnCount).data().toString(), QString("3"));

    // The level can change later; it counts from the next reload.
    low->setAuthenticationLevel(3, false);
    QCOMPARE(low->index(low->indexForUID("pA").row(), ProjectListModel::ColumnCount).data().toString(), QString("2"));
    low->setAuthenticationLevel(3, true);
    // The index is looked up again for each check, because a reload resets the model and makes
    // earlier indexes invalid.
    QCOMPARE(low->index(low->indexForUID("pA").row(), ProjectListModel::ColumnCount).data().toString(), QString("3"));

    // The focus list's Inbox and the flat quick list count the same way.
    auto focus = makeModel(0, 1, 3, "QUICK_FLAGGED");
    QCOMPARE(focus->index(focus->indexForUID("pA").row(), ProjectListModel::ColumnCount).data().toString(), QString("3"));
    // The Inbox count is 2 at level 3 just as in the level 0 lists above, while Alpha rises to 3.
    QCOMPARE(focus->index(focus->indexForUID("GLOBAL INBOX").row(), ProjectListModel::ColumnCount).data().toString(),
             QString("2"));
}

// Expected uids are in name order, not in uid order: the last row has pD (Delta's plan) before pC
// (Gamma).
void TestProjectListModelBuild::quickAccessSections_data()
{
    QTest::addColumn<QString>("quick");
    QTest::addColumn<bool>("showPaused");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("flagged: active or on hold only") << "QUICK_FLAGGED" << true << QStringList{"pA", "pA11", "pB"};
    // The same filter loses pA11 and pB once projects on hold are not loaded, so the load options
    // apply on top of the quick filter.
    QTest::newRow("flagged without on hold") << "QUICK_FLAGGED" << false << QStringList{"pA"};
    QTest::newRow("red, empty run status counts as active") << "QUICK_RED" << true << QStringList{"pA", "pD"};
    QTest::newRow("yellow") << "QUICK_YELLOW" << true << QStringList{"pB"};
    QTest::newRow("upcoming: today to the 13th day") << "QUICK_UPCOMING" << true << QStringList{"pA", "pB1", "pD1"};
    QTest::newRow("running") << "QUICK_RUNNING" << true << QStringList{"pD"};
    QTest::newRow("overdue") << "QUICK_OVERDUE" << true << QStringList{"pA2", "pD"};
    // An unknown filter lists the four top-level projects without their subtrees, unlike an empty
    // filter, which gives the complete tree.
    QTest::newRow("unknown filter: top level only") << "QUICK_OTHER" << true << QStringList{"pA", "pB", "pD", "pC"};
}

void TestProjectListModelBuild::quickAccessSections()
{
    QFETCH(QString, quick);
    QFETCH(bool, showPaused);
    QFETCH(QStringList, expected);
    auto model = makeModel(0, 1, 0, quick);
    model->setProjectLoadOptions(showPaused, true, true);
    model->fullReloadFromDB();
    const QStringList all = uids(*model);
    // The filtered projects lie between the two section headers. from skips the QUICK ACCESS
    // header itself, and to is the position of the next header, so to - from is the number of
    // listed projects.
    const int from = all.indexOf("INTERNAL QUICK ACCESS") + 1;
    const int to = all.indexOf("INTERNAL JOINED PROJECTS");
    QCOMPARE(all.mid(from, to - from), expected);
    // A filtered list is flat: pA11, two levels deep in the tree, stands at -1 like the rest.
    for (int r = from; r < to; ++r)
        QCOMPARE(model->index(r, 0).data(ProjectListModel::LevelRole).toInt(), -1);
}

void TestProjectListModelBuild::modelTesterIsCleanOnEveryKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("selected");
    // Only the swim-lane picker gets a project here; the other kinds are built with an empty
    // selection.
    for (int type = 0; type <= 4; ++type)
        QTest::addRow("type %d", type) << type << QString(type == 4 ? "pA" : "");
}

void TestProjectListModelBuild::modelTesterIsCleanOnEveryKind()
{
    QFETCH(int, type);
    QFETCH(QString, selected);
    auto model = makeModel(type, 1, 0, QString(), true, true, selected);
    // Attached before the first change, so that it follows every signal from here on. In QtTest
    // mode it reports a broken model rule as a test failure.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The filtered reload is followed by one with an empty search; without that, the rows looked
    // up below could still be filtered out.
    model->fullReloadFromDBWithSearch("a");
    model->fullReloadFromDBWithSearch(QString());
    model->reloadProjects();
    model->setFontSizeByIndex(2);
    model->setIconColorIsWhite(false);
    // Guards the row arithmetic: with no rows, rowCount() - 1 would be -1.
    if (model->rowCount() > 0) {
        model->reloadIndex(model->index(model->rowCount() - 1, 3));
        model->updateCountForIndex(model->index(0, 0));
    }
    model->recountItemsForAllProjects();
    model->recountItemsForAllContexts();
    model->recountItemsForAllArchives();
    // Appends beside and below a node, then a removal, keep the model sound.
    const QModelIndex first = model->indexForUID(type == 2 ? "cH" : "pA");
    // Lanes have neither of these uids, so the append and remove steps are skipped for the
    // swim-lane picker.
    if (first.isValid()) {
        QVERIFY(model->appendRowAsSibling(0, first, "Sibling", QString(), "P", 0));
        // The parent is looked up afresh, since an index taken before an insertion may no longer
        // point at the right row.
        QVERIFY(!model->appendRowAsChildReturningUID(0, model->indexForUID(type == 2 ? "cH" : "pA"), "Child",
                                                    QString(), "P", 0).isEmpty());
        const QModelIndex parent = model->indexForUID(type == 2 ? "cH" : "pA");
        // Only the new child counts. Alpha's existing sub-projects are top-level rows with a
        // higher level, not children in the sense of QAbstractItemModel.
        QCOMPARE(model->rowCount(parent), 1);
        QVERIFY(model->removeRows(0, 1, parent));
        QCOMPARE(model->rowCount(parent), 0);
        QVERIFY(model->removeRowFromView(0, QModelIndex()));
    }
    // A failure reported from inside the tester does not end this function, so the result is
    // checked once more after the last change.
    QVERIFY(!QTest::currentTestFailed());
}

void TestProjectListModelBuild::rolesAndStandardRoles()
{
    auto model = makeModel(1);
    const QModelIndex alpha = model->indexForUID("pA");
    QVERIFY(alpha.isValid());
    QCOMPARE(alpha.data(ProjectListModel::SubjectRole).toString(), QString("Alpha"));
    QCOMPARE(alpha.data(ProjectListModel::NameRole).toString(), QString("Alpha"));
    // Compares with a valid variant holding an empty string; an invalid variant, as the unassigned
    // roles give, would not match.
    QCOMPARE(alpha.data(ProjectListModel::SubtitleRole), QVariant(QString()));
    QCOMPARE(alpha.data(ProjectListModel::LevelRole), QVariant(0));
    // Sub-projects set this role although they are separate top-level rows; rowCount() of the node
    // cannot tell a delegate whether to draw a fold arrow.
    QCOMPARE(alpha.data(ProjectListModel::HasChildrenRole), QVariant(true));
    QCOMPARE(alpha.data(ProjectListModel::StatusRole).toString(), QString("2"));
    QCOMPARE(alpha.data(ProjectListModel::RunStatusRole).toString(), QString("0"));
    QCOMPARE(alpha.data(ProjectListModel::ViewSettingsRole), QVariant(18));
    QCOMPARE(alpha.data(ProjectListModel::ISharedItRole).toString(), QString("2"));
    QCOMPARE(alpha.data(ProjectListModel::ModelTypeRole).toString(), QString("P"));
    QCOMPARE(alpha.data(ProjectListModel::ItemTypeRole).toString(), QString("P"));
    QCOMPARE(alpha.data(ProjectListModel::SuperUIDRole).toString(), QString());
    QCOMPARE(model->indexForUID("pA11").data(ProjectListModel::SuperUIDRole).toString(), QString("pA1"));
    QCOMPARE(model->index(alpha.row(), ProjectListModel::ColumnTaskPriority).data().toString(), QString("2"));
    QCOMPARE(model->index(alpha.row(), ProjectListModel::ColumnTaskType).data().toString(), QString("1"));
    QVERIFY(!alpha.data(ProjectListModel::IconPathRole).toString().isEmpty());
    QVERIFY(alpha.data(ProjectListModel::IconPathSelectedRole).toString().contains("White"));
    QVERIFY(alpha.data(ProjectListModel::IconPathRole).toString().contains("White"));
    // The same index is read before and after, so the colour switch has to work without rebuilding
    // the tree.
    model->setIconColorIsWhite(false);
    QVERIFY(!alpha.data(ProjectListModel::IconPathRole).toString().contains("White"));
    QCOMPARE(model->indexForUID("pA11").data(ProjectListModel::HasChildrenRole), QVariant(false));

    // Unassigned and unknown roles, and an invalid index, give nothing.
    QVERIFY(!alpha.data(258).isValid());
    QVERIFY(!alpha.data(259).isValid());
    QVERIFY(!alpha.data(278).isValid());
    QVERIFY(!model->data(QModelIndex(), ProjectListModel::NameRole).isValid());
    QCOMPARE(model->roleNames().size(), 19);
    QCOMPARE(model->roleNames().value(267), QByteArray("count"));

    // Standard roles.
    QCOMPARE(alpha.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGray));
    QVERIFY(!alpha.data(Qt::DecorationRole).isValid());
    QCOMPARE(model->index(alpha.row(), 2).data(Qt::EditRole).toString(), QString("pA"));
    QCOMPARE(model->headerData(0, Qt::Horizontal), QVariant("Project"));
    QCOMPARE(model->headerData(1, Qt::Horizontal), QVariant("Type"));
    QCOMPARE(model->headerData(3, Qt::Horizontal), QVariant("count"));
    QVERIFY(!model->headerData(0, Qt::Vertical).isValid());
    // Columns run from 0 to 17. The field name checks below use 17 as the last valid column and 18
    // as the first one out of range.
    QCOMPARE(model->columnCount(), 18);
    QCOMPARE(model->rowCount(model->index(alpha.row(), 1)), 0);
    QCOMPARE(model->flags(alpha), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    QCOMPARE(model->flags(QModelIndex()), Qt::NoItemFlags);

    // Field names.
    QCOMPARE(ProjectListModel::getFieldNameFromColumn(3), QString("COUNT"));
    QCOMPARE(ProjectListModel::getFieldNameFromColumn(18), QString());
    QCOMPARE(ProjectListModel::getColumnFromFieldName("COUNT"), 3);
    // The lookup is case-sensitive: "COUNT" is column 3, while "count" gives -1.
    QCOMPARE(ProjectListModel::getColumnFromFieldName("count"), -1);
    QCOMPARE(ProjectListModel::getColumnFromFieldName("isOpened"), 17);

    // modeltype by kind.
    const QList<QPair<int, QString>> kinds{{0, "F"}, {2, "C"}, {3, "P"}, {4, ""}};
    for (const auto &kind : kinds) {
        auto other = makeModel(kind.first, 1, 0, QString(), true, false, "pA");
        QVERIFY(other->rowCount() > 0);
        // Row 0 is the Inbox in both the focus list and the project picker, yet the role gives "F"
        // in one and "P" in the other: it follows the kind of model, not the node.
        QCOMPARE(other->index(0, 0).data(ProjectListModel::ModelTypeRole).toString(), kind.second);
    }
}

// Valid sizes grow by 2 per step from 26, with -1 as the width. Index 3 is out of range and gives
// an invalid QSize, which leaves the height to the view.
void TestProjectListModelBuild::sizeHintsFollowTheFontSize_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("0") << 0 << QSize(-1, 26);
    QTest::newRow("1") << 1 << QSize(-1, 28);
    QTest::newRow("2") << 2 << QSize(-1, 30);
    QTest::newRow("3") << 3 << QSize();
}

void TestProjectListModelBuild::sizeHintsFollowTheFontSize()
{
    QFETCH(int, fontSize);
    QFETCH(QSize, expected);
    auto model = makeModel(1);
    // A fresh model starts at index 0.
    QCOMPARE(model->index(0, 0).data(Qt::SizeHintRole).toSize(), QSize(-1, 26));
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    model->setFontSizeByIndex(fontSize);
    // Emitted once for size 0 too, although that is the size the model already has.
    QCOMPARE(layout.count(), 1);
    QCOMPARE(model->index(0, 0).data(Qt::SizeHintRole).toSize(), expected);
}

void TestProjectListModelBuild::lookupsByUid()
{
    auto model = makeModel(1);
    // Delta notes is the eighth node of the tree by name, so its row counted from 0 is 7.
    QCOMPARE(model->indexForUID("pD1").row(), 7);
    QVERIFY(!model->indexForUID("nobody").isValid());
    const QModelIndexList list = model->indexListForUIDs({"", "nobody", "pB"});
    // Three uids give two indexes: the empty one is skipped, while the unknown one keeps a place
    // as an invalid index. Callers cannot match results to uids by position and have to test each
    // index.
    QCOMPARE(list.size(), 2);
    QVERIFY(!list.at(0).isValid());
    QCOMPARE(list.at(1).row(), 4);

    QStringList inactive;
    for (const QModelIndex &index : model->indexListForNonActiveRunstatus())
        inactive << index.sibling(index.row(), 2).data().toString();
    // This is not tree order: Alpha launch is row 3 and still comes last. The two projects on hold
    // precede pC and pA2.
    QCOMPARE(inactive, (QStringList{"pA11", "pB", "pC", "pA2"}));

    // The Backlog is found by either form of its uid.
    auto lanes = makeModel(4, 1, 0, QString(), false, false, "pA");
    QCOMPARE(lanes->indexForUID(ProjectListModel::backlogSwimLaneUID()).row(), 0);
    QCOMPARE(lanes->indexForUID(QString()).row(), 0);
    QCOMPARE(ProjectListModel::swimLaneUIDForNodeUID(QString()), QString("INTERNAL SWIMLANE BACKLOG"));
    QCOMPARE(ProjectListModel::swimLaneUIDForNodeUID("lA"), QString("lA"));
    QCOMPARE(ProjectListModel::nodeUIDForSwimLaneUID("INTERNAL SWIMLANE BACKLOG"), QString());
    // The picker stores the Backlog with an empty uid, while the lane list of a project uses the
    // internal name. Converting the node uid makes the two comparable.
    QCOMPARE(ProjectListModel::getSwimLaneUIDListForProjectUID("pA", QSqlDatabase::database("MASTER")).first(),
             ProjectListModel::swimLaneUIDForNodeUID(lanes->index(0, 2).data().toString()));
}

// Two devices' lane orders can both arrive by sync: the lane picker lists
// the lanes as the board shows them, each at its first place in either.
void TestProjectListModelBuild::lanePickerOrderWithTwoOrders()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    // The fixture's order is lB, lA, lC. Together with this one, lA and lB each lead one order and
    // lC is second at best, so lC ends last and lA goes ahead of lB.
    const QStringList peer{"lA", "lC", "lB"};
    for (int i = 0; i < peer.size(); ++i)
        QVERIFY(LibraryFixture::insertRow(db, "aikanbanstreamsorting",
                                          {{"uid", QString("peer%1").arg(i)}, {"ASSOC_TYPE", "L"}, {"ASSOC_TARGET", "pA"},
                                           {"aikanbanstreams_uid", peer.at(i)}, {"sorting", i}}));
    const QStringList board = ProjectListModel::getSwimLaneUIDListForProjectUID("pA", db);
    QCOMPARE(board, (QStringList{"INTERNAL SWIMLANE BACKLOG", "lA", "lB", "lC"}));
    // Built after the inserts, so the picker reads both orders from the database.
    auto lanes = makeModel(4, 1, 0, QString(), false, false, "pA");
    QStringList listed;
    for (int row = 0; row < lanes->rowCount(); ++row)
        listed << ProjectListModel::swimLaneUIDForNodeUID(lanes->index(row, 2).data().toString());
    QCOMPARE(listed, board);
}

void TestProjectListModelBuild::reloadSignals()
{
    auto model = makeModel(1);
    QSignalSpy reloaded(model.get(), &ProjectListModel::projectListDidReload);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    model->reloadProjects();
    // One call emits the signal twice but resets the model once, so a listener must cope with a
    // repeated notice for the same content.
    QCOMPARE(reloaded.count(), 2);
    QCOMPARE(reset.count(), 1);
    // Cleared before the next call so that each count below belongs to one call only.
    reloaded.clear();
    model->fullReloadFromDBWithSearch("alpha");
    QCOMPARE(reloaded.count(), 1);
    QCOMPARE(model->searchString(), QString("alpha"));
    reloaded.clear();
    // With false the new database is only taken over; nothing is announced until reloadItems()
    // follows.
    model->changeDB(QSqlDatabase::database("MASTER"), false);
    QCOMPARE(reloaded.count(), 0);
    model->reloadItems(QSqlDatabase::database("MASTER"));
    QCOMPARE(reloaded.count(), 1);

    // reloadSharedProjects leaves the tree and its indexes alone.
    const QModelIndex before = model->indexForUID("pA");
    // The calls above have reset the model, so the spy must be emptied before a count of 0 can say
    // something about reloadSharedProjects().
    reset.clear();
    model->reloadSharedProjects();
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model->indexForUID("pA"), before);

    auto none = makeModel(5);
    QSignalSpy noneReloaded(none.get(), &ProjectListModel::projectListDidReload);
    none->fullReloadFromDB();
    // The signal comes even when the kind is unknown and no row is built, so a listener waiting
    // for the end of a reload still gets it.
    QCOMPARE(noneReloaded.count(), 1);
    QCOMPARE(none->rowCount(), 0);
}

void TestProjectListModelBuild::searchWithQuoteAndPattern()
{
    // Delta's plan is the only title with this text. The quote has to arrive as part of the search
    // text, not as the end of an SQL string.
    auto model = makeModel(1, 1, 0, QString(), false, false, QString(), "a's");
    QCOMPARE(uids(*model), QStringList{"pD"});
    model->fullReloadFromDBWithSearch("' or '1'='1");
    // No title contains this text. Were it read as SQL, the always true comparison in it would
    // list projects.
    QCOMPARE(model->rowCount(), 0);
    model->fullReloadFromDBWithSearch("a%n");
    // The percent sign acts as a wildcard: the titles found have an "a" with an "n" somewhere
    // after it, as in Alpha design. Alpha mockups and Gamma have no "n".
    QCOMPARE(uids(*model), (QStringList{"pA1", "pA2", "pD1", "pD"}));
}

void TestProjectListModelBuild::singleNodeReloads()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    auto model = makeModel(1);
    QSqlQuery query(db);
    // Changes fields that a single reload takes over, together with the parent, which it does not.
    QVERIFY(query.exec("update aiprojects set name='Alpha two', flagged=0, runstatus=2, super_uid='pB' where uid='pA'"));
    QVERIFY(query.exec("insert into aiitems (uid, aiprojects_uid, name) values ('t20', 'pA', 'new')"));
    const QModelIndex alpha = model->indexForUID("pA");
    // The spy starts after the index lookup and before the reload, so it counts only what the
    // reload announces.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->reloadProjectFromDatabaseForUID("pA");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().column(), 0);
    // One signal covers columns 0 to 15; it does not span all 18 columns of the row.
    QCOMPARE(changed.at(0).at(1).toModelIndex().column(), 15);
    QCOMPARE(alpha.data().toString(), QString("Alpha two"));
    // The task added above raises Alpha's count from 2 to 3, so a single reload also counts again.
    QCOMPARE(model->index(alpha.row(), 3).data().toString(), QString("3"));
    QCOMPARE(model->index(alpha.row(), 7).data().toString(), QString("2"));
    // The parent and level stay until the next full reload.
    QCOMPARE(alpha.data(ProjectListModel::LevelRole).toInt(), 0);
    QCOMPARE(alpha.data(ProjectListModel::SuperUIDRole).toString(), QString());

    auto contexts = makeModel(2, 1, 3);
    QVERIFY(query.exec("update aicontexts set subject='@Home office', deleted_flag=1 where uid='cH'"));
    QVERIFY(query.exec("update aiitems set protectionlevel=3 where uid='t1'"));
    // Destroys the project model; the rest of the test works on the contexts alone. The spy on it
    // may live on, because Qt drops the connection with the sender.
    model.reset();
    const QModelIndex home = contexts->indexForUID("cH");
    contexts->reloadContextFromDatabaseForUID("cH");
    // The row is marked deleted in the database, but the reload of one node still updates its
    // title and leaves the node in the tree.
    QCOMPARE(home.data().toString(), QString("@Home office"));
    // Counted at the model's own level, as a full load counts.
    QCOMPARE(contexts->index(home.row(), 3).data().toString(), QString("1"));
    contexts->setAuthenticationLevel(0, false);
    contexts->reloadContextFromDatabaseForUID("cH");
    // Task t1 now has level 3. The model counted it at its level 3, and after the change to 0 it
    // no longer does, so the count falls from 1 to 0 without a full reload.
    QCOMPARE(contexts->index(home.row(), 3).data().toString(), QString("0"));

    QSignalSpy contextChanged(contexts.get(), &QAbstractItemModel::dataChanged);
    contexts->reloadItemForUID(QString());
    contexts->reloadItemForUID("nobody");
    // An empty or unknown uid is ignored without a signal, so callers need not check for the node
    // first.
    QCOMPARE(contextChanged.count(), 0);
    contexts->reloadItemForUID("cB");
    QCOMPARE(contextChanged.count(), 1);
}

void TestProjectListModelBuild::joinedProjectNodesHoldEveryColumn()
{
    auto focus = makeModel(0);
    const QModelIndex shared = focus->indexForUID("sZ");
    QVERIFY(shared.isValid());
    QCOMPARE(focus->columnCount(shared), 18);
    // The cast relies on this model storing its ProjectItem in the index; an index from another
    // model, such as a proxy, must not be treated this way.
    ProjectItem *node = static_cast<ProjectItem *>(shared.internalPointer());
    // Asks the node itself, since columnCount() of the model could report 18 even if the node held
    // fewer values.
    QCOMPARE(node->columnCount(), 18);
    QCOMPARE(shared.data(ProjectListModel::InformOnProgressRole).toString(), QString("key-1"));
    QCOMPARE(shared.data(ProjectListModel::PublishFlagRole).toString(), QString("0"));
    QCOMPARE(shared.data(ProjectListModel::HasChildrenRole), QVariant(false));
    // A joined project has no parent here, which is given as a valid empty string and not as an
    // invalid variant.
    QCOMPARE(shared.data(ProjectListModel::SuperUIDRole), QVariant(QString()));
    // Nothing writes into a joined project through the library.
    QVERIFY(!focus->setData(focus->index(shared.row(), 0), "Renamed"));
    QCOMPARE(focus->countSharedProjects(), 1);
}

QUENMARK_TEST_MAIN(TestProjectListModelBuild)
#include "tst_projectlistmodel_build.moc"

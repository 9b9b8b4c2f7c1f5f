// Folded nodes: the three lists in the settings (array plus count key), the
// default of a fresh installation, the commands that change a list (reload
// then save, nothing when nothing changes), and the folds surviving a new
// model instance (a restart). The test HOME keeps the settings apart.
#include "TestEnvironment.h"

#include "LibraryFixture.h"
#include "core/ProjectItem.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace LibraryFixture;

namespace {

// Takes the length from the array's own size entry through beginReadArray() and does not look at
// the separate count key, so the tests can compare the two. An array that was not written has size
// 0 and gives an empty list.
QStringList storedArray(const QString &array, const QString &element)
{
    QSettings settings;
    QStringList list;
    const int size = settings.beginReadArray(array);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        list << settings.value(element).toString();
    }
    settings.endArray();
    return list;
}

// False for a folded node and also for a uid that is not listed: indexForUID() then gives an
// invalid index, whose data() is an invalid QVariant, and toBool() turns that into false.
bool isOpen(const ProjectListModel &model, const QString &uid)
{
    return model.indexForUID(uid).data(ProjectListModel::IsOpenedRole).toBool();
}

} // namespace

// The tests work on three layers that have to agree: the list a model holds in memory, the rows it
// shows, and what QSettings stores. A second makeModel() on the same settings plays the part of a
// restart. Folding commands are checked through projectListDidReload as well, because a command
// that does work emits it twice and one that changes nothing stays silent.
class TestProjectListModelFolding : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void freshInstallation();
    void foldsSurviveARestart_data();
    void foldsSurviveARestart();
    void commandsThatChangeNothing();
    void expandRemovesEveryOccurrence();
    void expandAllWritesAnEmptyList();
    void collapseAllAndActiveProjects();
    void storedCountIsOnlyAMarker();
    void foldKeepsCountsOnlyWhileNothingWasWritten();
};

// The settings are emptied before the library is built, so each test starts with no stored fold.
// If the QVERIFY fails, Qt Test skips the test function instead of running it on a library that
// did not open.
void TestProjectListModelFolding::init()
{
    TestEnvironment::clearSettings();
    QVERIFY(build().isOpen());
}

void TestProjectListModelFolding::cleanup()
{
    TestDatabase::closeMaster();
    TestEnvironment::clearSettings();
    XAClock::setFixedNow(QDateTime());
}

void TestProjectListModelFolding::freshInstallation()
{
    auto focus = makeModel(0);
    auto projects = makeModel(1);
    auto contexts = makeModel(2);
    // The first build shows everything open; the default applies from the next reload.
    QVERIFY(isOpen(*focus, "INTERNAL REVIEW MORE"));
    // The default is already in the list although the row still shows open: list and display agree
    // only after the reload below.
    QCOMPARE(focus->collapsedFocuses(), QStringList{"INTERNAL REVIEW MORE"});
    focus->reloadFocuses();
    QVERIFY(!isOpen(*focus, "INTERNAL REVIEW MORE"));
    QVERIFY(!focus->indexForUID("INTERNAL REVIEW URGENT").isValid());
    QVERIFY(projects->collapsedProjects().isEmpty());
    QVERIFY(contexts->collapsedContexts().isEmpty());
    // Pickers read no list.
    QSettings().setValue("projectsCollapsedCount", 1);
    // The count key set just above is visible here at once, since QSettings objects of one process
    // share their values. Model type 3 still ends up with an empty list after a reload.
    auto picker = makeModel(3);
    picker->reloadProjects();
    QVERIFY(picker->collapsedProjects().isEmpty());
}

// Each row names a node to fold, a node below it that must vanish, and the settings keys that must
// take the fold. The keys follow the model type, not the kind of node: a project folded in the
// focus list goes to focusesCollapsed, not to projectsCollapsed.
void TestProjectListModelFolding::foldsSurviveARestart_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("array");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("countKey");
    QTest::newRow("focus section") << 0 << "GLOBAL REVIEW" << "INTERNAL REVIEW NEXT STEPS" << "focusesCollapsed"
                                   << "collapsedFocus" << "focusesCollapsedCount";
    QTest::newRow("project in the focus list") << 0 << "pA" << "pA1" << "focusesCollapsed" << "collapsedFocus"
                                               << "focusesCollapsedCount";
    QTest::newRow("project") << 1 << "pA1" << "pA11" << "projectsCollapsed" << "collapsedProject"
                             << "projectsCollapsedCount";
    QTest::newRow("archives") << 1 << "INTERNAL ARCHIVES" << "GLOBAL DELETED" << "projectsCollapsed"
                              << "collapsedProject" << "projectsCollapsedCount";
    QTest::newRow("context") << 2 << "cO" << "cO1" << "contextsCollapsed" << "collapsedContext"
                             << "contextsCollapsedCount";
}

void TestProjectListModelFolding::foldsSurviveARestart()
{
    QFETCH(int, modelType);
    QFETCH(QString, uid);
    QFETCH(QString, hidden);
    QFETCH(QString, array);
    QFETCH(QString, element);
    QFETCH(QString, countKey);

    auto model = makeModel(modelType);
    QSignalSpy reloaded(model.get(), &ProjectListModel::projectListDidReload);
    if (modelType == 0)
        model->collapseFocus(uid);
    else if (modelType == 1)
        model->collapseProject(uid);
    else
        model->collapseContext(uid);
    // One command gives two signals. The exact count also catches a command that reloads more
    // often than it should.
    QCOMPARE(reloaded.count(), 2);
    QVERIFY(!isOpen(*model, uid));
    QVERIFY(!model->indexForUID(hidden).isValid());
    QVERIFY(storedArray(array, element).contains(uid));
    // After a save by the model the count key equals the array size. On reading, the two may
    // differ, see storedCountIsOnlyAMarker().
    QCOMPARE(QSettings().value(countKey).toInt(), storedArray(array, element).size());

    // A new instance reads the stored list and folds from its next reload.
    auto restarted = makeModel(modelType);
    // The hidden node is still listed here, because a new model builds its first tree open.
    // Without the full reload below, the checks for the fold would fail.
    QVERIFY(restarted->indexForUID(hidden).isValid());
    restarted->fullReloadFromDB();
    QVERIFY(!isOpen(*restarted, uid));
    QVERIFY(!restarted->indexForUID(hidden).isValid());

    // Unfolding writes the list back without the uid.
    if (modelType == 0)
        restarted->expandFocus(uid);
    else if (modelType == 1)
        restarted->expandProject(uid);
    else
        restarted->expandContext(uid);
    QVERIFY(restarted->indexForUID(hidden).isValid());
    QVERIFY(!storedArray(array, element).contains(uid));
}

void TestProjectListModelFolding::commandsThatChangeNothing()
{
    auto model = makeModel(1);
    model->collapseProject("pB");
    // QSettings numbers array entries from 1 in its keys, so this is the entry that holds pB. The
    // marker is written behind the model's back: any save of the list would replace it with pB
    // again.
    QSettings().setValue("projectsCollapsed/1/collapsedProject", "marker");
    QSignalSpy reloaded(model.get(), &ProjectListModel::projectListDidReload);
    // Three ways to change nothing: fold what is folded, unfold a project that is not in the list,
    // and unfold a context that was not folded.
    model->collapseProject("pB");
    model->expandProject("pC");
    model->expandContext("cH");
    QCOMPARE(reloaded.count(), 0);
    // The settings were not rewritten.
    QCOMPARE(QSettings().value("projectsCollapsed/1/collapsedProject").toString(), QString("marker"));
}

void TestProjectListModelFolding::expandRemovesEveryOccurrence()
{
    QSettings settings;
    // The size given here is stored with the array and is what a reader gets back from
    // beginReadArray().
    settings.beginWriteArray("projectsCollapsed", 3);
    const QStringList stored{"pA", "pD", "pA"};
    for (int i = 0; i < stored.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("collapsedProject", stored.at(i));
    }
    settings.endArray();
    settings.setValue("projectsCollapsedCount", 3);
    settings.sync();

    auto model = makeModel(1);
    // Loading keeps the duplicate and the order, so the list really holds pA twice before the
    // command. Expanding must turn pA, pD, pA into pD; removing just the first match would leave
    // pA folded.
    QCOMPARE(model->collapsedProjects(), stored);
    model->expandProject("pA");
    QCOMPARE(model->collapsedProjects(), QStringList{"pD"});
    QCOMPARE(storedArray("projectsCollapsed", "collapsedProject"), QStringList{"pD"});
    // The reload done by expandProject() is also the first to apply the loaded list, which is why
    // pD is folded now.
    QVERIFY(isOpen(*model, "pA"));
    QVERIFY(!isOpen(*model, "pD"));
}

void TestProjectListModelFolding::expandAllWritesAnEmptyList()
{
    auto focus = makeModel(0);
    focus->setCollapsedFocuses({}, false);
    QSignalSpy reloaded(focus.get(), &ProjectListModel::projectListDidReload);
    // The list is empty already, yet this command reloads and saves, unlike expandProject() on a
    // project that is open. That save is what tells an emptied list from a fresh installation.
    focus->expandAllFocuses();
    QCOMPARE(reloaded.count(), 2);
    QCOMPARE(QSettings().value("focusesCollapsedCount").toInt(), 0);
    // Needed beside the comparison with 0, since toInt() on a missing key gives 0 too.
    QVERIFY(QSettings().contains("focusesCollapsedCount"));
    // Once saved, even empty, the default fold no longer applies.
    auto restarted = makeModel(0);
    QVERIFY(restarted->collapsedFocuses().isEmpty());
    restarted->reloadFocuses();
    QVERIFY(isOpen(*restarted, "INTERNAL REVIEW MORE"));
}

void TestProjectListModelFolding::collapseAllAndActiveProjects()
{
    auto model = makeModel(1);
    model->collapseAllProjects();
    // Only the top level shows, every project folded; ARCHIVES stays open.
    QCOMPARE(uids(*model), (QStringList{"pA", "pB", "pD", "pC", "INTERNAL ARCHIVES", "GLOBAL COMPLETED",
                                        "GLOBAL DELETED"}));
    QVERIFY(!isOpen(*model, "pA"));
    // pA11 lies two levels below pA and is not on show, but it is in the list as well: the command
    // covers nested projects, not just visible rows.
    QVERIFY(model->collapsedProjects().contains("pA11"));
    model->expandAllProjects();
    // Ten projects, the archives heading and its two entries make 13 rows, against the 7 left when
    // all is folded.
    QCOMPARE(model->rowCount(), 13);
    QVERIFY(storedArray("projectsCollapsed", "collapsedProject").isEmpty());

    // On hold, cancelled and completed projects fold; '' and null are active.
    QStringList inactive = model->getUIDListForInactiveProjects();
    // Sorted because the order of the returned list is not part of what is tested.
    inactive.sort();
    QCOMPARE(inactive, (QStringList{"pA11", "pA2", "pB", "pC"}));
    // Everything is open at this point, so the command has to fold the inactive projects as well
    // as leave the active ones open.
    model->expandActiveProjects();
    QVERIFY(!isOpen(*model, "pB"));
    QVERIFY(isOpen(*model, "pD"));
    QVERIFY(isOpen(*model, "pA"));
    QVERIFY(!model->indexForUID("pB1").isValid());

    auto focus = makeModel(0);
    focus->collapseAllFocuses();
    QVERIFY(!isOpen(*focus, "pA"));
    // The section stays open while the project in the same list folds.
    QVERIFY(isOpen(*focus, "GLOBAL REVIEW"));
    auto contexts = makeModel(2);
    contexts->collapseAllContexts();
    QCOMPARE(uids(*contexts), (QStringList{"cB", "cH", "cO"}));
    contexts->expandAllContexts();
    QCOMPARE(contexts->rowCount(), 6);
}

void TestProjectListModelFolding::storedCountIsOnlyAMarker()
{
    QSettings settings;
    settings.beginWriteArray("contextsCollapsed", 3);
    for (int i = 0; i < 3; ++i) {
        settings.setArrayIndex(i);
        // The uids c0 to c2 belong to no context of the library, so loading them can be checked
        // without hiding a row: all 6 contexts stay listed below.
        settings.setValue("collapsedContext", QString("c%1").arg(i));
    }
    settings.endArray();
    // The count claims 5 while the array has 3 entries. The three come back, without two empty
    // ones added to reach 5.
    settings.setValue("contextsCollapsedCount", 5);
    settings.sync();
    auto model = makeModel(2);
    QCOMPARE(model->collapsedContexts(), (QStringList{"c0", "c1", "c2"}));
    model->loadContextTreeCollapsedState(true);
    QCOMPARE(model->rowCount(), 6);
}

// A wrong count of 7 is planted in the item of pB as a probe: it survives a fold that reuses the
// counts and disappears when they are taken again. Each collapse or expand here must really change
// the list, since otherwise there is no reload and nothing is tested; that is why pA and pD are
// folded and unfolded in turn.
void TestProjectListModelFolding::foldKeepsCountsOnlyWhileNothingWasWritten()
{
    auto model = makeModel(1);
    // A count on show that no longer matches the data (as if a task had
    // changed without a recount).
    static_cast<ProjectItem *>(model->indexForUID("pB").internalPointer())->setData(ProjectListModel::ColumnCount, "7");
    model->collapseProject("pA");
    // The row of pB is looked up again after each command, because folding pA removes rows above
    // it.
    QCOMPARE(model->index(model->indexForUID("pB").row(), 3).data().toString(), QString("7"));

    // After a write the fold counts again, the tree and the archives alike.
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    QVERIFY(query.exec("insert into aiitems (uid, aiprojects_uid, name) values ('n1', 'pB', 'new')"));
    model->collapseProject("pD");
    QCOMPARE(model->index(model->indexForUID("pB").row(), 3).data().toString(), QString("2"));
    // The task leaves pB for the trash, so pB drops from 2 to 1 and the trash row has to be
    // counted anew too.
    QVERIFY(query.exec("update aiitems set deleted_flag=1 where uid='t12'"));
    model->expandProject("pD");
    QCOMPARE(model->index(model->indexForUID("pB").row(), 3).data().toString(), QString("1"));
    QCOMPARE(model->index(model->indexForUID("GLOBAL DELETED").row(), 3).data().toString(), QString("4"));

    // A different password level counts again too.
    model->setAuthenticationLevel(3, false);
    model->expandProject("pA");
    QCOMPARE(model->index(model->indexForUID("pA").row(), 3).data().toString(), QString("3"));

    // The file changed while the connection was closed (a restored copy),
    // then opened again under the same name: the fold counts again.
    QSqlDatabase master = QSqlDatabase::database("MASTER");
    // QSqlDatabase objects are handles to one named connection, so closing this one closes it for
    // the model as well.
    master.close();
    QVERIFY(master.open());
    model->setAuthenticationLevel(0, true);
    static_cast<ProjectItem *>(model->indexForUID("pB").internalPointer())->setData(ProjectListModel::ColumnCount, "7");
    master.close();
    {
        // The write goes through a second connection while MASTER is closed, so MASTER itself
        // carries out no statement that could reveal the change. The enclosing braces destroy this
        // handle and the query before removeDatabase(), which must not run while either still uses
        // the connection.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "RESTORE");
        other.setDatabaseName(TestDatabase::masterPath());
        QVERIFY(other.open());
        QSqlQuery write(other);
        // One transaction for all 200 inserts; without it SQLite would commit each of them
        // separately.
        QVERIFY(write.exec("begin"));
        for (int i = 0; i < 200; ++i)
            QVERIFY(write.exec(QStringLiteral("insert into aiitems (uid, aiprojects_uid, name) values ('r%1', 'pC', '%2')")
                                   .arg(i)
                                   .arg(QString(200, QLatin1Char('x')))));
        QVERIFY(write.exec("commit"));
        other.close();
    }
    QSqlDatabase::removeDatabase("RESTORE");
    QVERIFY(master.open());
    model->collapseProject("pA");
    // The new tasks went to pC, but the probe sits in pB: losing the 7 shows that the whole list
    // was counted again.
    QVERIFY(model->index(model->indexForUID("pB").row(), 3).data().toString() != QString("7"));
}

// The moc include below has to stay, because the class with Q_OBJECT is defined in this source
// file and not in a header.
QUENMARK_TEST_MAIN(TestProjectListModelFolding)
#include "tst_projectlistmodel_folding.moc"

// The library dock through the real window on the library fixture: tabs,
// clicks and auto-hide, the dock's width and visibility, navigation, adding,
// renaming and deleting projects and contexts (with the questions answered
// by script), the settings panes, the lock and the bulk trash commands.
#include "MainWindowHarness.h"

#include "core/XAHelper.h"

#include "models/ProjectListModel.h"
#include "store/XATaskState.h"
#include "preferences/XAPasswordLevels.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QSqlQuery>

namespace {
// Reads a single value straight from the database, on the same named connection that the other
// helpers use. The tests check the stored rows with it, beside what the models and panes show, so
// a change that reached only the screen is noticed.
QVariant valueOf(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::value(QSqlDatabase::database("MASTER"), sql, values);
}

// Reads the delete state of one row as a number. A null flag counts as 0, so a live row compares
// equal to 0 whichever way it is stored; 1 is a deleted or trashed row, and trashCommands expects
// 2 after the trash is emptied.
int deletedFlag(const QString &table, const QString &uid)
{
    // A placeholder in SQL can stand for a value but not for a table name, so the table goes into
    // the text and the uid is bound.
    return valueOf(QStringLiteral("select coalesce(deleted_flag, 0) from %1 where uid=?").arg(table), {uid}).toInt();
}

int countWhere(const QString &table, const QString &where)
{
    // The two-argument arg() replaces both markers in one pass, so a percent sign inside the
    // condition is not taken for a marker again. The condition is pasted in as it is: callers
    // bring their own quotes around uids.
    return valueOf(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
}

// Runs one statement without values and returns false when the database refuses it. Callers that
// prepare a test wrap it in QVERIFY, so a failed preparation stops the test instead of distorting
// its result.
bool exec(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    return query.exec(sql);
}
} // namespace

// Drives the real window from test to test. Qt Test calls init() and cleanup() around each slot,
// and once per row where a slot has a _data partner, so each row starts with a newly opened window
// and an empty question log. The tests act through m_map or the QML items and then compare
// database, models and panes. Where the effect may come through the event loop they poll with the
// QTRY macros.
class TestLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        // Installed once for the whole run and bound to this object, not to a window. The answer
        // is read from m_answer at the moment of the question, so a test can cancel first and
        // confirm later by changing the member between two calls.
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            // The log also serves as the proof that no question was asked: tests check that it is
            // empty.
            m_dialogs << texts;
            return m_answer;
        });
    }

    void init()
    {
        m_dialogs.clear();
        // 1 confirms a question and 0 cancels it. Confirming is the default, so a test that only
        // wants the delete done need not set it.
        m_answer = 1;
        QVERIFY(m_window.open());
        // Fetched again for each test because cleanup() closes the window; a pointer kept from an
        // earlier test must not be used.
        m_map = m_window.map();
        m_panel = m_window.item("menu_content_");
        QVERIFY(m_panel);
    }

    void cleanup()
    {
        // Copied before the window closes and checked at the very end. QVERIFY2 leaves the
        // function when it fails, so an earlier check would skip the removal of the settings below
        // and let them reach the next test.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        // dockWidth writes these two keys. They are removed here and not there, because a failed
        // comparison returns from the test at once while cleanup() still runs.
        QSettings().remove("appUIScaleFactorSource");
        QSettings().remove("appUIScaleFactor");
        // Has to follow the removals, as it follows the writes in dockWidth, so that the next
        // window starts from the settings as they now are.
        dropSettingsCaches();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // Tabs by number (any other number is Focus), and a click on an entry
    // loads its list through projectSelectionChanged.
    void tabsAndClicks()
    {
        QVERIFY(m_window.item("projectDock_"));
        // Pairs of the tab asked for and the tab expected. The 7 stands for a number without a tab
        // of its own and ends on 0, like the 0 before it.
        const QList<QPair<int, int>> tabs{{1, 1}, {2, 2}, {0, 0}, {7, 0}};
        for (const auto &t : tabs) {
            m_map->selectLibraryTab(t.first);
            QCOMPARE(m_map->selectedLibraryTab(), t.second);
        }
        m_map->selectLibraryTab(2);
        QCOMPARE(m_map->selectedLibraryTypeIdentifier(), QStringLiteral("C"));
        // Created after the tab change, so the count of 1 below belongs to the click alone.
        QSignalSpy spy(m_map, &AIActionMapWidget::projectSelectionChanged);
        // The function lives in QML and is called by name. Its argument is wrapped in a QVariant
        // because QML functions take their untyped parameters as that.
        QMetaObject::invokeMethod(m_panel, "activateEntry", Q_ARG(QVariant, QString("cH")));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), (QList<QVariant>{"C", "cH"}));
        m_map->selectLibraryTab(1);
        QMetaObject::invokeMethod(m_panel, "activateEntry", Q_ARG(QVariant, QString("pA")));
        QCOMPARE(spy.last(), (QList<QVariant>{"P", "pA"}));
        // The signal is there as soon as the click returns, but the dock's own selection may
        // follow later, hence the polling. Once it has arrived, the two library getters are
        // compared without waiting.
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"));
        QCOMPARE(m_map->selectedLibraryUID(), QStringLiteral("pA"));
        QCOMPARE(m_map->selectedLibraryTypeIdentifier(), QStringLiteral("P"));
    }

    // Auto-hide after a selection (stored), not with ignoreAutoHide; the
    // ribbon's perspective follows the dock.
    void autoHideAndPerspective()
    {
        QQuickItem *ribbon = m_window.item("mapExtRibbonBar");
        QVERIFY(ribbon);
        // With auto-hide not yet switched on, a selection leaves the dock open. This is the base
        // case for the three selections in this test.
        m_map->projectSelectionChangedInLibrary("pB");
        QVERIFY(m_map->projectDockIsVisible());
        QSettings().setValue("displayLibraryUIAutohideSelection", 1);
        // The second argument is the ignoreAutoHide of the comment above: with the setting on,
        // this call keeps the dock open, and the next one, which omits the argument, closes it.
        m_map->projectSelectionChangedInLibrary("pB", true);
        QVERIFY(m_map->projectDockIsVisible());
        m_map->contextSelectionChanged("cH");
        QVERIFY(!m_map->projectDockIsVisible());
        // Closing by auto-hide is remembered in the settings, unlike the toggle further down.
        QCOMPARE(QSettings().value("MainWindow/projectDock").toBool(), false);
        // Perspective 1 goes with the hidden dock; after the dock is shown again the button state
        // reads 0.
        QCOMPARE(ribbon->property("currentPerspective").toInt(), 1);
        QTRY_VERIFY(!m_window.item("projectDock_")->isVisible());
        // Switched off before the dock is shown again, so that auto-hide has no part in the
        // remaining steps and is not left on for later tests.
        QSettings().setValue("displayLibraryUIAutohideSelection", 0);
        m_map->qmlPerspectiveButtonPressed(0);
        QVERIFY(m_map->projectDockIsVisible());
        QCOMPARE(m_map->qmlPerspectiveButtonState(), 0);
        // A toggle shows or hides without storing.
        m_map->toggleProjectDockVisible();
        QVERIFY(!m_map->projectDockIsVisible());
        // Still the true stored when the perspective button showed the dock. The toggle has just
        // hidden it, so a toggle that stored its state would leave false here.
        QCOMPARE(QSettings().value("MainWindow/projectDock").toBool(), true);
        m_map->toggleProjectDockVisible(true);
        QVERIFY(m_map->projectDockIsVisible());
    }

    // The rows pin a minimum of 240 and a default of 280, both multiplied by the scale factor. At
    // factor 2 a stored 100 is lifted to 2 * 240 = 480 and a missing width gives 2 * 280 = 560. At
    // factor 1 a stored 300 is kept, while 239 is one short of the minimum and becomes 240.
    void dockWidth_data()
    {
        QTest::addColumn<int>("scaleSetting");   // appUIScaleFactor (2 = factor 2), -1: factor 1
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("100 at 2") << 2 << QVariant(100) << 480;
        QTest::newRow("none at 2") << 2 << QVariant() << 560;
        QTest::newRow("none at 1") << -1 << QVariant() << 280;
        QTest::newRow("300 at 1") << -1 << QVariant(300) << 300;
        QTest::newRow("239 at 1") << -1 << QVariant(239) << 240;
    }

    void dockWidth()
    {
        QFETCH(int, scaleSetting);
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        QSettings settings;
        // For -1 the two scale keys stay absent, which the removal in cleanup() after the
        // preceding row guarantees.
        if (scaleSetting >= 0) {
            settings.setValue("appUIScaleFactorSource", 1);
            settings.setValue("appUIScaleFactor", scaleSetting);
        }
        // An invalid variant means that no width is stored. The key is then removed and not merely
        // left alone, because the preceding row ends by saving 333.
        if (stored.isValid())
            settings.setValue("MainWindow/projectDockWidth", stored);
        else
            settings.remove("MainWindow/projectDockWidth");
        // The settings were changed behind the open window, so what was read from them before has
        // to be forgotten before the width is asked for.
        dropSettingsCaches();
        QCOMPARE(m_map->getProjectDockWidthFromSettings(), expected);
        QSignalSpy resized(m_map, &AIActionMapWidget::projectDockResized);
        m_map->loadProjectDockWidth(expected);
        QCOMPARE(m_window.item("projectDock_")->width(), qreal(expected));
        // 333 differs from the expected widths of the rows, so finding it in the settings shows
        // that this call stored it.
        m_map->saveProjectDockWidth(333);
        QCOMPARE(settings.value("MainWindow/projectDockWidth").toInt(), 333);
        // The spy has watched both the load and the save: together they may announce one resize,
        // not two.
        QCOMPARE(resized.count(), 1);
    }

    // The two cases stand on either side of the width limit: 701 is wide and 700 is not, even with
    // a greater height. The sizes are set on the root item itself, so the result does not depend
    // on the real window or screen.
    void wideDevice()
    {
        QQuickItem *root = m_window.item("mapLayoutItem");
        root->setProperty("width", 701);
        root->setProperty("height", 701);
        QVERIFY(m_map->isWideDevice());
        root->setProperty("width", 700);
        root->setProperty("height", 900);
        QVERIFY(!m_map->isWideDevice());
    }

    // The entry lands two rows below the top of the library list.
    void goToProjectScrolls()
    {
        ProjectListModel *projects = m_map->projectModel();
        // The second pair below uses row 10, so the fixture must have at least eleven top-level
        // rows.
        QVERIFY(projects->rowCount() > 10);
        QSignalSpy requested(m_map, &AIActionMapWidget::goToProjectRequested);
        // Each pair is the row of the project and the row expected at the top of the list. Row 10
        // gives 10 - 2 = 8; row 1 would give -1 and is held at 0.
        for (const QPair<int, int> &rows : QList<QPair<int, int>>{{1, 0}, {10, 8}}) {
            const QString uid = projects->index(rows.first, ProjectListModel::ColumnUID).data().toString();
            // -1 marks that no scroll has taken place. Without the reset, the value left by the
            // preceding round could be mistaken for a new scroll.
            m_panel->setProperty("lastScrollRow", -1);
            m_map->goToProject(uid);
            QTRY_COMPARE(m_panel->property("lastScrollRow").toInt(), rows.second);
            QCOMPARE(requested.last().at(0).toString(), uid);
            // The last tab test or selection does not matter: going to a project brings the
            // Projects tab to the front.
            QCOMPARE(m_map->selectedLibraryTab(), 1);
        }
        // An unknown uid does not scroll and is still asked for.
        m_panel->setProperty("lastScrollRow", -1);
        m_map->goToProject("nope");
        QTRY_COMPARE(requested.last().at(0).toString(), QStringLiteral("nope"));
        // Checked after the request has arrived, when a scroll to row 0 or elsewhere would have
        // replaced the marker.
        QCOMPARE(m_panel->property("lastScrollRow").toInt(), -1);
    }

    // A project added on the Contexts tab is a top-level project named
    // "untitled" with hue 165; its list loads and its settings pane opens.
    void addProjectAndContext()
    {
        // Starting from the Contexts tab means no project is selected that could become the
        // parent, so the new one must land at the top level. The second half of the test starts
        // with a selected project and expects the opposite.
        m_map->selectLibraryTab(2);
        const int before = TestDatabase::rowCount("aiprojects");
        m_map->addProject(0, true);
        QCOMPARE(TestDatabase::rowCount("aiprojects"), before + 1);
        // The uid is made during the call and not returned, so the newest row is found by its
        // highest id. The row count just before ensures that exactly one row was added.
        const QString uid = valueOf("select uid from aiprojects order by id desc limit 1").toString();
        QCOMPARE(valueOf("select name from aiprojects where uid=?", {uid}).toString(), QStringLiteral("untitled"));
        // Top level may be stored as null or as an empty string; coalesce accepts both.
        QVERIFY(valueOf("select coalesce(super_uid, '') from aiprojects where uid=?", {uid}).toString().isEmpty());
        // The hue sits above the low four bits of the number. A hue of 165 is stored as 165 * 16 =
        // 2640 plus whatever those four bits hold, 2640 to 2655, and the shift drops them.
        QCOMPARE(valueOf("select viewsettings from aiprojects where uid=?", {uid}).toInt() >> 4, 165);
        QCOMPARE(m_map->selectedLibraryTab(), 1);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), uid);
        QVERIFY(m_map->isLibraryInspectorVisible());
        QQuickItem *pane = m_window.item("mapExtPSInspectorDetails");
        QTRY_COMPARE(pane->property("projectUID").toString(), uid);

        // A subproject of the selected project on the Projects tab.
        m_map->projectSelectionChangedInLibrary("pB", true);
        // The parent of the next project comes from the current selection, so the selection must
        // have settled before addProject is called.
        QTRY_COMPARE(m_map->selectedLibraryUID(), QStringLiteral("pB"));
        m_map->addProject(0, true);
        const QString sub = valueOf("select uid from aiprojects order by id desc limit 1").toString();
        QCOMPARE(valueOf("select super_uid from aiprojects where uid=?", {sub}).toString(), QStringLiteral("pB"));
        // "INTERNAL PROJECTS" means top level.
        const QString top = m_map->addSubprojectForProject("INTERNAL PROJECTS", "Imported");
        QVERIFY(!top.isEmpty());
        QVERIFY(valueOf("select coalesce(super_uid, '') from aiprojects where uid=?", {top}).toString().isEmpty());

        // Called while the Projects tab is in front. The new context must bring its own tab
        // forward, load its list and open the context pane instead of the project pane.
        m_map->addContext(false);
        const QString context = valueOf("select uid from aicontexts order by id desc limit 1").toString();
        QCOMPARE(valueOf("select subject from aicontexts where uid=?", {context}).toString(), QStringLiteral("untitled"));
        QCOMPARE(m_map->selectedLibraryTab(), 2);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), context);
        QTRY_COMPARE(m_window.item("mapExtCSInspectorDetails")->property("contextUID").toString(), context);
    }

    void renameAndCount()
    {
        m_map->updateProjectTitle("pB", "Beta two");
        // The rename is checked twice, in the stored row and in the model's entry, since the
        // library could show an old name over a new row or the reverse.
        QCOMPARE(valueOf("select name from aiprojects where uid='pB'").toString(), QStringLiteral("Beta two"));
        const QModelIndex index = m_map->projectModel()->indexForUID("pB");
        QCOMPARE(index.data(ProjectListModel::NameRole).toString(), QStringLiteral("Beta two"));
        m_map->updateContextTitle("cO", "@Work");
        QCOMPARE(valueOf("select subject from aicontexts where uid='cO'").toString(), QStringLiteral("@Work"));
        // Fixed lists are not renamed.
        m_map->updateProjectTitle("GLOBAL INBOX", "x");
        // Looks for the name in the whole table and not under the fixed uid, so a rename that hit
        // some other row would be found as well.
        QCOMPARE(countWhere("aiprojects", "name='x'"), 0);
        // Two is the count at authentication level 0; lockLevelReachesTheLibrary reads the same
        // figure from the model for this project before it unlocks.
        QCOMPARE(m_map->projectCounterForUID("pA"), 2);
        QCOMPARE(m_map->projectCounterForUID("GLOBAL INBOX"), 2);
    }

    // The three texts of each question, by what the entry still holds.
    void deleteQuestions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("sentence");   // empty: no question
        QTest::newRow("project: items and subs") << "P" << "pA" << "This Project still has items and Sub-Projects.";
        QTest::newRow("project: subs only") << "P" << "pD" << "This Project contains Sub-Projects that will also be deleted.";
        // Goes on past the full stop on purpose. "This Project still has items" alone would also
        // match the question for items and Sub-Projects; the stop and the words after it tell the
        // two apart.
        QTest::newRow("project: items only") << "P" << "pC" << "This Project still has items. All items";
        // An entry that holds nothing is deleted without a question, which the test recognises by
        // the empty sentence.
        QTest::newRow("project: empty") << "P" << "pB1" << "";
        QTest::newRow("context: items and subs") << "C" << "cH" << "This Context is still assigned to Items and has Sub-Contexts.";
        QTest::newRow("context: subs only") << "C" << "cQ" << "This Context contains Sub-Contexts that will also be deleted.";
        QTest::newRow("context: items only") << "C" << "cH1" << "This Context is still assigned to Items. The context";
        QTest::newRow("context: empty") << "C" << "cO1" << "";
    }

    void deleteQuestions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, uid);
        QFETCH(QString, sentence);
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        // These rows complete the cases: a task makes pC a project with items but no sub-projects,
        // and cQ with its child cQ1 is a context with a sub-context but no items. They are
        // inserted for each data row, needed or not.
        LibraryFixture::task(db, "tC", "pC");
        LibraryFixture::context(db, "cQ", "@Quiet", LibraryFixture::null());
        LibraryFixture::context(db, "cQ1", "@Quieter", "cQ");
        // Cancel first: nothing changes.
        m_answer = 0;
        if (kind == "P")
            m_map->deleteProject(uid);
        else
            m_map->deleteContext(uid);
        const QString table = kind == "P" ? "aiprojects" : "aicontexts";
        // For an empty entry no question comes up, so the prepared Cancel has nothing to cancel
        // and the delete has already taken place. The test ends here because there is no second
        // attempt to make.
        if (sentence.isEmpty()) {
            QVERIFY(m_dialogs.isEmpty());
            QCOMPARE(deletedFlag(table, uid), 1);
            // With its entry gone, the dock falls back to the Inbox. The same is expected after a
            // confirmed delete below.
            QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
            return;
        }
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(deletedFlag(table, uid), 0);
        // One question is recorded as a list of texts. Joined with a bar it can be searched for a
        // fragment wherever it stands, while contains() on the list itself, used for the two
        // buttons, demands a complete entry.
        const QStringList texts = m_dialogs.first();
        const QString noun = kind == "P" ? "Project" : "Context";
        QVERIFY2(texts.join("|").contains(QString("Delete %1 '").arg(noun)), qPrintable(texts.join("|")));
        QVERIFY2(texts.join("|").contains(sentence), qPrintable(texts.join("|")));
        QVERIFY(texts.join("|").contains("This action cannot be undone.<br><br>"));
        QVERIFY(texts.contains("Cancel"));
        QVERIFY(texts.contains(QString("Delete %1").arg(noun)));
        // The same call is repeated with the other answer, so the difference in the result can
        // only come from the answer.
        m_answer = 1;
        if (kind == "P")
            m_map->deleteProject(uid);
        else
            m_map->deleteContext(uid);
        QCOMPARE(deletedFlag(table, uid), 1);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
    }

    // The whole tree goes: every task of the project and its sub-projects
    // is in the trash, the projects are deleted; a context delete keeps
    // the tasks and removes only their links.
    void deleteTreesAndLinks()
    {
        // pA still holds items and sub-projects, so this raises the question; the default answer
        // from init() confirms it.
        m_map->deleteProject("pA");
        // The tree has three levels, with pA11 below pA1, so a delete that stopped at the direct
        // children would fail here.
        for (const QString &p : {"pA", "pA1", "pA11", "pA2"})
            QCOMPARE(deletedFlag("aiprojects", p), 1);
        // t4 is in this list although it is protected at level 3 and nothing has been unlocked: a
        // task that is hidden from the list is still deleted with its project.
        for (const QString &t : {"t1", "t2", "t3", "t4", "t5", "t6"})
            QVERIFY2(deletedFlag("aiitems", t) == 1, qPrintable(t));
        // The counterpart: t12 belongs to pB and has to survive. It is checked again after the
        // context delete.
        QCOMPARE(deletedFlag("aiitems", "t12"), 0);
        // No polling here, so the model has to drop the entry before deleteProject returns.
        QVERIFY(!m_map->projectModel()->indexForUID("pA").isValid());

        m_map->deleteContext("cH");
        for (const QString &c : {"cH", "cH1", "cH2"})
            QCOMPARE(deletedFlag("aicontexts", c), 1);
        // These are rows of the link table between tasks and contexts, not tasks. The link k4 at
        // the end is outside the deleted tree and stays.
        for (const QString &k : {"k1", "k2", "k6"})
            QCOMPARE(deletedFlag("aiitemcontext", k), 1);
        QCOMPARE(deletedFlag("aiitems", "t12"), 0);
        QCOMPARE(deletedFlag("aiitemcontext", "k4"), 0);
    }

    // A failing write in the middle leaves every task and project as it was.
    void deleteProjectIsAllOrNothing()
    {
        // The trigger refuses the update of the pA row itself, while updates of tasks and of the
        // sub-projects still succeed. Whatever was written around the refused statement therefore
        // has to be rolled back by the delete.
        QVERIFY(exec("create trigger failA before update on aiprojects when new.uid='pA' "
                     "begin select raise(abort, 'refused'); end"));
        m_map->_deleteProject("pA");
        // t6 belongs to a sub-project, so the check covers tasks from more than one project of the
        // tree.
        for (const QString &t : {"t1", "t2", "t6"})
            QCOMPARE(deletedFlag("aiitems", t), 0);
        for (const QString &p : {"pA", "pA1", "pA11"})
            QCOMPARE(deletedFlag("aiprojects", p), 0);
        QVERIFY(exec("drop trigger failA"));
    }

    // A task restored from the trash of a deleted project (or of a project
    // below a deleted one) comes back in the Inbox, out of its lane, where
    // the library reaches it; so does a task filed under the trash itself.
    // Restoring a task of a live project keeps it there. Both roads: the
    // work area's restore and the undo of a delete.
    void restoreFromADeletedProject_data()
    {
        // Three starting points, each by both roads: tasks whose project is deleted by the test
        // (t1, t6), a task filed under the trash (t11), and a task whose project pB stays alive
        // (t12). The last keeps its project and shows that the move to the Inbox is not applied to
        // everything.
        QTest::addColumn<QString>("task");
        QTest::addColumn<bool>("byUndo");
        QTest::addColumn<QString>("project");   // after the restore
        QTest::newRow("top project, restore") << "t1" << false << "GLOBAL INBOX";
        QTest::newRow("top project, undo") << "t1" << true << "GLOBAL INBOX";
        QTest::newRow("sub-project, restore") << "t6" << false << "GLOBAL INBOX";
        QTest::newRow("sub-project, undo") << "t6" << true << "GLOBAL INBOX";
        QTest::newRow("filed under the trash, restore") << "t11" << false << "GLOBAL INBOX";
        QTest::newRow("filed under the trash, undo") << "t11" << true << "GLOBAL INBOX";
        QTest::newRow("live project, restore") << "t12" << false << "pB";
        QTest::newRow("live project, undo") << "t12" << true << "pB";
    }

    void restoreFromADeletedProject()
    {
        QFETCH(QString, task);
        QFETCH(bool, byUndo);
        QFETCH(QString, project);
        // Puts t1 into a lane first; without that, finding an empty lane after the restore would
        // prove nothing.
        QVERIFY(exec("update aiitems set kanban_uid='lA' where uid='t1'"));
        // Runs for each row, also for those about t11 and t12. It is what brings t1 and t6 into
        // the trash.
        m_map->deleteProject("pA");
        // The swipe's Delete on a task that is not in the trash yet.
        const QString inTrash = "uid='" + task + "' and " + XATaskState::inTrash();
        if (countWhere("aiitems", inTrash) == 0)
            m_window.dock()->deleteItemWithUID(task);
        // Confirms the starting point. A task that was not in the trash would pass the check after
        // the restore without having been restored.
        QCOMPARE(countWhere("aiitems", inTrash), 1);
        const QString open = "aiprojects_uid='GLOBAL INBOX' and " + XATaskState::live() + " and " + XATaskState::open();
        // Counted after the delete and before the restore, so that the difference of one further
        // down is due to the restored task.
        const int inboxBefore = countWhere("aiitems", open);
        if (byUndo)
            m_window.dock()->undoDeleteItemWithUID(task);
        else
            m_map->undeleteItem(task);
        QTRY_COMPARE(countWhere("aiitems", inTrash), 0);
        QCOMPARE(deletedFlag("aiitems", task), 0);
        QCOMPARE(valueOf("select aiprojects_uid from aiitems where uid=?", {task}).toString(), project);
        // For pB the test is complete. The checks below concern the lane, the count and the list
        // of the Inbox.
        if (project != "GLOBAL INBOX")
            return;
        QVERIFY(valueOf("select kanban_uid from aiitems where uid=?", {task}).toString().isEmpty());
        QCOMPARE(countWhere("aiitems", open), inboxBefore + 1);
        // The Inbox entry counts it, and the Inbox list shows it.
        const auto inboxCount = [this]() {
            // Looked up anew at each poll, since a reload of the model makes an index from before
            // it invalid. The sibling step moves to the count column in the same row, whatever
            // column the lookup returned.
            const QModelIndex inbox = m_map->focusModel()->indexForUID("GLOBAL INBOX");
            return inbox.sibling(inbox.row(), ProjectListModel::ColumnCount).data().toInt();
        };
        QTRY_COMPARE(inboxCount(), inboxBefore + 1);
        m_map->projectSelectionChangedInLibrary("GLOBAL INBOX", true);
        // The row texts belong to whichever list is shown, so the switch to the Inbox must be
        // finished before they are searched.
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
        QTRY_VERIFY2(m_window.rowTexts().join("|").contains("Task " + task), qPrintable(m_window.rowTexts().join("|")));
    }

    // Fixed lists and sections are refused on every road.
    void specialUIDsRefused()
    {
        // Treats null and 0 alike as not deleted. The same expression is used again at the end, so
        // both counts cover the same rows.
        const int inboxOpen = countWhere("aiitems", "aiprojects_uid='GLOBAL INBOX' and coalesce(deleted_flag,0)=0");
        // With an empty Inbox the comparison at the end would hold even if the deletes had gone
        // through.
        QVERIFY(inboxOpen > 0);
        m_map->deleteProject("GLOBAL INBOX");
        m_map->_deleteProject("GLOBAL INBOX");
        m_map->deleteContext("INTERNAL CONTEXTS");
        m_map->deleteProjectFromLibrary("INTERNAL PROJECTS");
        m_map->selectLibraryTab(0);
        // deleteSelectedItemFromLibrary takes no uid, so the panel is given the selection it is to
        // act on.
        m_panel->setProperty("selectedUID", "GLOBAL INBOX");
        m_map->deleteSelectedItemFromLibrary();
        // A delete asked for through the library may take effect later, as the polling for pB1 at
        // the end allows for. There is nothing to poll for when nothing is to happen, so the test
        // waits a fixed time before it checks.
        QTest::qWait(120);
        // The models are asked directly too, so the refusal does not depend on the map widget's
        // own check. An empty uid is refused like a fixed one.
        QVERIFY(!m_map->projectModel()->removeProject("GLOBAL INBOX"));
        QVERIFY(!m_map->contextModel()->removeContext("INTERNAL CONTEXTS"));
        QVERIFY(!m_map->projectModel()->removeProject(""));
        // The refusal comes before the question: a dialog about a fixed list would already be
        // wrong, even if it were cancelled.
        QVERIFY(m_dialogs.isEmpty());
        QCOMPARE(countWhere("aiitems", "aiprojects_uid='GLOBAL INBOX' and coalesce(deleted_flag,0)=0"),
                 inboxOpen);
        QCOMPARE(countWhere("aiprojects", "coalesce(deleted_flag,0)=1"), 1);   // pE of the fixture
        // The entry's button of a real project still works.
        m_map->deleteProjectFromLibrary("pB1");
        // Shows that the refusals above are about the uids and that the road itself works. pB1 is
        // empty, so it goes without a question.
        QTRY_COMPARE(deletedFlag("aiprojects", "pB1"), 1);
    }

    void projectPaneFill_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("start");     // stored start date ("" none)
        QTest::addColumn<QList<int>>("parts");  // year, month from 0, day
        QTest::newRow("March") << "pA" << "2024-03-16 08:00:00 +0000" << QList<int>{2024, 2, 16};
        QTest::newRow("January") << "pA" << "2024-01-05 10:00:00 +0000" << QList<int>{2024, 0, 5};
        // Half past eleven at night UTC on the 12th is the 13th locally, provided the test runs in
        // a zone at least half an hour ahead of UTC. The pane therefore has to convert to local
        // time before it takes the day. The month stays 2, as March counts from 0.
        QTest::newRow("late UTC, next local day") << "pA" << "2024-03-12 23:30:00 +0000" << QList<int>{2024, 2, 13};
        QTest::newRow("no date") << "pB" << "" << QList<int>{0, 0, 0};
    }

    void projectPaneFill()
    {
        QFETCH(QString, uid);
        QFETCH(QString, start);
        QFETCH(QList<int>, parts);
        QSqlQuery q(QSqlDatabase::database("MASTER"));
        q.prepare("update aiprojects set start_dt=? where uid=?");
        // A typed null variant is bound as SQL NULL. Binding the empty string would store an empty
        // text instead, which is a different state from having no date.
        q.addBindValue(start.isEmpty() ? QVariant(QVariant::String) : QVariant(start));
        q.addBindValue(uid);
        QVERIFY(q.exec());
        // Comes after the update, because the pane is filled when it opens and would otherwise
        // show the date from the fixture.
        showProject(uid);
        QQuickItem *pane = m_window.item("mapExtPSInspectorDetails");
        QCOMPARE(pane->property("projectUID").toString(), uid);
        QCOMPARE((QList<int>{pane->property("projectStartYear").toInt(), pane->property("projectStartMonth").toInt(),
                             pane->property("projectStartDay").toInt()}),
                 parts);
        // The raw date string has to be empty exactly when no date is stored; the three numbers
        // alone are compared above.
        QCOMPARE(pane->property("projectStartDTS").toString().isEmpty(), start.isEmpty());
        QCOMPARE(pane->property("itemIsLoading").toBool(), false);
        // These values belong to the fixture's pA, so the row for pB skips them.
        if (uid == "pA") {
            QCOMPARE(pane->property("projectTitle").toString(), QStringLiteral("Alpha"));
            QCOMPARE(pane->property("projectIsFlagged").toString(), QStringLiteral("1"));
            QCOMPARE(m_window.item("projectSettingsFlagSwitch")->property("checked").toBool(), true);
            QCOMPARE(pane->property("projectStatus").toInt(), 2);
            QCOMPARE(pane->property("defaults_taskPriority").toString(), QStringLiteral("2"));
        }
    }

    // The start and due dates of the pane from its month calendar: the day
    // is stored at 09:00 and the field shows it.
    void projectPaneCalendar()
    {
        showProject("pA");
        QQuickItem *button = m_window.item("projectSettingsEndCalendarButton");
        QVERIFY(button);
        // Emits the button's signal directly, without a mouse event, so the test does not depend
        // on where the button lies.
        QMetaObject::invokeMethod(button, "clicked");
        QQuickItem *picker = nullptr;
        // The assignment is inside the polled condition so that the lookup is repeated too: the
        // picker need not exist until the button has been pressed.
        QTRY_VERIFY((picker = m_window.item("projectSettingsCalendarPicker")) && picker->isVisible());
        // The start and end date share one picker. This property names the column that a picked
        // day is written to, so it must say end_dt before pick is called.
        QCOMPARE(picker->property("fieldIndex").toString(), QStringLiteral("end_dt"));
        QVERIFY(picker->property("forProject").toBool());
        // A popover balloon whose handle points at the date's field: centred
        // on it, below it (handle up) or above it (handle down).
        QQuickItem *balloon = XAQMLHelper::findVisualItem(picker, "pickerCalendarDateBalloon");
        QVERIFY(balloon && balloon->inherits("XAPopOverItem"));
        QVERIFY(balloon->property("showHandle").toBool());
        // Field and balloon sit in different parents. Both are converted to scene coordinates, as
        // their own positions could not be compared.
        const QRectF field = m_window.item("projectSettingsEndField")->mapRectToScene(
            QRectF(0, 0, m_window.item("projectSettingsEndField")->width(), m_window.item("projectSettingsEndField")->height()));
        // One pixel of tolerance allows for rounding, and the polling for a balloon that is still
        // being placed.
        QTRY_VERIFY(qAbs(balloon->mapToScene(QPointF(balloon->width() / 2, 0)).x() - field.center().x()) <= 1);
        const QRectF body = balloon->mapRectToScene(QRectF(0, 0, balloon->width(), balloon->height()));
        const int direction = balloon->property("direction").toInt();
        // Direction 1 requires the balloon to begin at or below the field's lower edge, 2 requires
        // it to end at or above the upper edge. Any other direction makes the expression false.
        QVERIFY2(direction == 1 ? body.top() >= field.bottom() : direction == 2 && body.bottom() <= field.top(),
                 qPrintable(QString::number(direction)));
        QMetaObject::invokeMethod(picker, "pick", Q_ARG(QVariant, "2024-05-20 00:00:00"));
        QSqlQuery q(QSqlDatabase::database("MASTER"));
        QVERIFY(q.exec("select end_dt from aiprojects where uid='pA'") && q.next());
        // The day was picked at midnight, yet 09:00 is expected in the database. The expected text
        // is built by the same helper class the program has for SQL dates, so its format need not
        // be repeated here.
        QCOMPARE(q.value(0).toString(), XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2024, 5, 20), QTime(9, 0))));
        QTRY_VERIFY(!picker->isVisible());
        QTRY_COMPARE(m_window.item("projectSettingsEndField")->property("text").toString(), QStringLiteral("2024-05-20"));
    }

    // Read-only: the database setters write nothing; the two view style
    // settings of a project are still kept.
    void projectSettersInReadOnlyMode()
    {
        showProject("pB");
        QSignalSpy invalidated(m_map, &AIActionMapWidget::projectInvalidated);
        // Must come after showProject, which switches read-only mode off.
        m_map->setReadOnlyMode(true);
        m_map->setNameForProject("pB", "Nope");
        m_map->setFlaggedForProject("pB", false);
        m_map->setRunStatusForProject("pB", 3);
        m_map->setCategoryForProject("pB", 2);
        m_map->setDefaultsTaskPriorityForProject("pB", 3);
        m_map->removeContextForTypeFromProject("cB", "", "pA");
        QCOMPARE(valueOf("select name from aiprojects where uid='pB'").toString(), QStringLiteral("Beta"));
        QCOMPARE(valueOf("select runstatus from aiprojects where uid='pB'").toInt(), 1);
        QCOMPARE(deletedFlag("aiprojectcontext", "pk1"), 0);
        // A refused setter also stays silent: nobody is told to reload a project that has not
        // changed.
        QCOMPARE(invalidated.count(), 0);
        m_map->setDefaultViewStyleEnabledForProject("pB", 1);
        m_map->setDefaultViewStyleForProject("pB", 4);
        // These two are kept in the settings under a key that ends in the project's uid, not in
        // the database, which is why read-only mode does not hold them back. The pane shows the
        // new style at once.
        QCOMPARE(QSettings().value("DefaultViewStyleEnabledForProject-pB").toInt(), 1);
        QCOMPARE(QSettings().value("DefaultViewStyleForProject-pB").toInt(), 4);
        QCOMPARE(m_window.item("mapExtPSInspectorDetails")->property("projectDefaultViewStyle").toInt(), 4);

        // The same kind of calls again with the mode off. Now they have to work, which shows that
        // the mode and not something else stopped them before.
        m_map->setReadOnlyMode(false);
        m_map->setNameForProject("pB", "Beta renamed");
        m_map->setRunStatusForProject("pB", 0);
        QCOMPARE(valueOf("select name from aiprojects where uid='pB'").toString(), QStringLiteral("Beta renamed"));
        QCOMPARE(valueOf("select runstatus from aiprojects where uid='pB'").toInt(), 0);
        // One signal for the name and one for the run status. The spy has been running since
        // before the refused calls, so they are included in the count with zero.
        QCOMPARE(invalidated.count(), 2);
        m_map->removeContextForTypeFromProject("cB", "", "pA");
        QCOMPARE(deletedFlag("aiprojectcontext", "pk1"), 1);
    }

    void contextPane()
    {
        m_map->contextSelectionChanged("cB", true);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("cB"));
        // The context pane has no helper like showProject, so its steps are spelled out here:
        // select, make writable, open, then wait for the uid.
        m_map->setReadOnlyMode(false);
        m_map->showLibraryInspector();
        QQuickItem *pane = m_window.item("mapExtCSInspectorDetails");
        QTRY_COMPARE(pane->property("contextUID").toString(), QStringLiteral("cB"));
        QCOMPARE(pane->property("contextTitle").toString(), QStringLiteral("@Bob"));
        QCOMPARE(pane->property("context_adr_acronym").toString(), QStringLiteral("BB"));
        QCOMPARE(pane->property("context_location_name").toString(), QStringLiteral("Zurich"));
        QVERIFY(pane->property("contextParentUID").toString().isEmpty());
        m_map->setTextFieldForContext("cB", "adr_city", "Bern");
        QCOMPARE(valueOf("select adr_city from aicontexts where uid='cB'").toString(), QStringLiteral("Bern"));
        // The pane follows without polling, so the setter has to update it before it returns.
        QCOMPARE(pane->property("context_adr_city").toString(), QStringLiteral("Bern"));
        // Only the fifteen fields; never another column.
        m_map->setTextFieldForContext("cB", "subject", "@Hacked");
        m_map->setTextFieldForContext("cB", "uid", "x");
        // This lookup also covers the second refused call: had the uid been changed to x, there
        // would be no row cB left to read.
        QCOMPARE(valueOf("select subject from aicontexts where uid='cB'").toString(), QStringLiteral("@Bob"));
        // Created after the text field changes above, so that the single signal expected at the
        // end can be matched to the one accepted rename.
        QSignalSpy invalidated(m_map, &AIActionMapWidget::contextInvalidated);
        m_map->setReadOnlyMode(true);
        m_map->setNameForContext("cB", "@Nope");
        m_map->setTextFieldForContext("cB", "adr_city", "Basel");
        QCOMPARE(valueOf("select subject from aicontexts where uid='cB'").toString(), QStringLiteral("@Bob"));
        QCOMPARE(valueOf("select adr_city from aicontexts where uid='cB'").toString(), QStringLiteral("Bern"));
        m_map->setReadOnlyMode(false);
        m_map->setNameForContext("cB", "@Robert");
        QCOMPARE(invalidated.count(), 1);
        QCOMPARE(valueOf("select subject from aicontexts where uid='cB'").toString(), QStringLiteral("@Robert"));
    }

    // The lock: passwords at several levels, the highest of 99, 5 ... 0 wins.
    void lock_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("signalled");   // -1: no level signal
        QTest::addColumn<bool>("matches");
        QTest::newRow("level 2 of 2 and 5") << QList<int>{2, 5} << QStringList{"two", "five"} << "two" << 2 << true;
        QTest::newRow("level 5 of 2 and 5") << QList<int>{2, 5} << QStringList{"two", "five"} << "five" << 5 << true;
        // Level 3 matches as well, but 99 comes first in the order, so one password stored twice
        // unlocks the higher level.
        QTest::newRow("same at 3 and 99") << QList<int>{3, 99} << QStringList{"same", "same"} << "same" << 99 << true;
        // A match on level 0 is accepted and answered with an empty message, but no level is
        // signalled.
        QTest::newRow("level 0") << QList<int>{0, 2} << QStringList{"zero", "two"} << "zero" << -1 << true;
        QTest::newRow("wrong") << QList<int>{2} << QStringList{"two"} << "three" << -1 << false;
        QTest::newRow("empty") << QList<int>{2} << QStringList{"two"} << "" << -1 << false;
        // Nothing stored and nothing typed must not count as a match.
        QTest::newRow("empty, no level set") << QList<int>{} << QStringList{} << "" << -1 << false;
    }

    void lock()
    {
        QFETCH(QList<int>, levels);
        QFETCH(QStringList, passwords);
        QFETCH(QString, typed);
        QFETCH(int, signalled);
        QFETCH(bool, matches);
        for (int i = 0; i < levels.size(); ++i)
            QVERIFY(XAPasswordLevels::setPasswordForLevel(passwords.at(i), levels.at(i)));
        QSignalSpy level(m_map, &AIActionMapWidget::authenticationLevelChanged);
        QSignalSpy answer(m_map, &AIActionMapWidget::authorizationChecked);
        // There are two ways to an answer. For an empty password the failure message is returned
        // at once; for a typed one the return value is empty and the result arrives later through
        // authorizationChecked.
        const QString now = m_map->authorizeButtonPressed(typed);
        if (typed.isEmpty()) {
            QCOMPARE(now, AIActionMapWidget::authorizationFailedMessage());
        } else {
            QVERIFY(now.isEmpty());
            // The limit is far above the usual one because checking a password can take long on a
            // slow machine.
            QTRY_COMPARE_WITH_TIMEOUT(answer.count(), 1, 60000);
        }
        // The signal carries a message, and an empty message means success. That is why the text
        // is compared as a truth value first.
        QCOMPARE(answer.last().at(0).toString().isEmpty(), matches);
        if (!matches)
            QCOMPARE(answer.last().at(0).toString(),
                     QStringLiteral("Password does not match any Authentication Level. Please verify."));
        if (signalled < 0) {
            QCOMPARE(level.count(), 0);
        } else {
            QCOMPARE(level.count(), 1);
            QCOMPARE(level.at(0).at(0).toInt(), signalled);
        }
        // The passwords are kept in the settings and outlive the window, so they have to be taken
        // out again for the following rows and tests.
        for (int l : levels)
            XAPasswordLevels::removePasswordForLevel(l);
    }

    // The lock footer: without any password or protected task the lock
    // reads as not in use with an open padlock; with either it reads locked
    // (a protected task is hidden also without a password), or unlocked at
    // the level reached. The button opens the picker in every case.
    void lockFooter_data()
    {
        // Besides -1 the column uses -2, also without a password, for the row in which the
        // protected task is kept.
        QTest::addColumn<int>("passwordLevel"); // -1: no password
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("open");
        QTest::newRow("no password, no protected task") << -1 << QString() << "Lock not in use" << true;
        // A protected task is hidden with or without a password.
        QTest::newRow("no password, a protected task") << -2 << QString() << "Locked" << false;
        QTest::newRow("password, locked") << 2 << QString() << "Locked" << false;
        QTest::newRow("universal password, locked") << 99 << QString() << "Locked" << false;
        QTest::newRow("password, unlocked") << 2 << "two" << "Unlocked (level 2)" << true;
    }

    void lockFooter()
    {
        QFETCH(int, passwordLevel);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, open);
        if (passwordLevel >= 0)
            QVERIFY(XAPasswordLevels::setPasswordForLevel("two", passwordLevel));
        QQuickItem *dock = m_window.item("projectDock_");
        QVERIFY(dock);
        // A password set or a task protected later shows when the window
        // becomes active again (here: when the footer asks again).
        // The library's protected task (t4, level 3) stays only where the
        // row asks for one.
        const bool protectedTask = passwordLevel == -2;
        if (!protectedTask)
            QVERIFY(exec("update aiitems set protectionlevel=null where uid='t4'"));
        // A failed check returns from the function early; the guard still runs then and puts the
        // protection back. It needs the dock item, which lives until cleanup() closes the window,
        // after this function has ended.
        auto restore = qScopeGuard([dock]() {
            exec("update aiitems set protectionlevel=3 where uid='t4'");
            QMetaObject::invokeMethod(dock, "refreshLockInUse");
        });
        // Confirms the starting point by listing the protected tasks: exactly t4 or none. With
        // none, group_concat gives null, which reads as an empty string. The typeof test leaves
        // out values that are not stored as integers.
        QCOMPARE(valueOf("select group_concat(uid) from aiitems where typeof(protectionlevel)='integer' "
                         "and protectionlevel > 0").toString(),
                 protectedTask ? QStringLiteral("t4") : QString());
        QVERIFY(QMetaObject::invokeMethod(dock, "refreshLockInUse"));
        if (!typed.isEmpty()) {
            m_map->authorizeButtonPressed(typed);
            // Waits for the level to be reached, since the text of the footer includes it.
            QTRY_COMPARE_WITH_TIMEOUT(m_map->libraryAuthenticationLevel(), passwordLevel, 60000);
        }
        QQuickItem *button = m_window.item("libraryLockButton");
        QVERIFY(button);
        QTRY_COMPARE(button->property("text").toString(), text);
        QCOMPARE(m_window.item("libraryLockPadlock")->property("open").toBool(), open);
        // Pressed in each row, also when the lock reads as not in use, because the picker is the
        // place where the lock is operated.
        QMetaObject::invokeMethod(button, "clicked");
        QQuickItem *picker = m_window.item("authorizePicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->isVisible());
        QMetaObject::invokeMethod(picker, "hide");
        if (passwordLevel >= 0)
            XAPasswordLevels::removePasswordForLevel(passwordLevel);
        m_map->deauthorizeButtonPressed();
    }

    // Escape closes the project settings pane and the password picker, from
    // the work area's key handler or with the focus inside them; in the
    // pane's title field it drops the typed title.
    void escapeClosesTheLibraryOverlays_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("settings pane, work area") << "pane";
        QTest::newRow("settings pane, in its title") << "title";
        QTest::newRow("settings pane, in its start day") << "start";
        QTest::newRow("settings pane, its calendar open") << "calendar";
        QTest::newRow("password picker") << "picker";
    }

    void escapeClosesTheLibraryOverlays()
    {
        QFETCH(QString, what);
        // Key events sent to the window reach a field only if it has active focus, and for that
        // the window must be active.
        m_window.root->requestActivate();
        if (what == QLatin1String("picker")) {
            QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showAuthorizePicker");
            QQuickItem *picker = m_window.item("authorizePicker");
            QTRY_VERIFY(picker->isVisible());
            // The case is Escape from inside the picker, so the key is held back until the
            // password field really has the focus.
            QTRY_VERIFY_WITH_TIMEOUT(m_window.item("authorizePasswordField")->hasActiveFocus(), 60000);
            QTest::keyClick(m_window.root, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!picker->isVisible(), 60000);
            return;
        }
        m_map->selectLibraryTab(1);
        showProject("pA");
        QVERIFY(m_map->isLibraryInspectorVisible());
        // Title, start date and the number of log entries for pA are remembered before anything is
        // typed. They are compared at the end for all the pane cases, so a write that was undone
        // afterwards but logged would show too.
        const QString title = m_window.item("projectSettingsTitleField")->property("text").toString();
        const QVariant start = valueOf("select start_dt from aiprojects where uid='pA'");
        const int changes = valueOf("select count(*) from aisynclog where uid='pA'").toInt();
        if (what == QLatin1String("pane")) {
            m_map->keysEscapePressed();
        } else if (what == QLatin1String("start")) {
            // A typed day is dropped: nothing is written.
            QQuickItem *field = m_window.item("projectSettingsStartField");
            field->forceActiveFocus();
            QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 60000);
            // Emptied first so that the typed keys form the whole text. The day itself is entered
            // as real key presses, the way a user leaves an edit unfinished.
            field->setProperty("text", QString());
            for (const char c : QByteArray("2031-01-02"))
                QTest::keyClick(m_window.root, c);
            QTest::keyClick(m_window.root, Qt::Key_Escape);
        } else if (what == QLatin1String("calendar")) {
            // The calendar closes first, the pane with the next Escape.
            QQuickItem *button = m_window.item("projectSettingsStartCalendarButton");
            button->forceActiveFocus(); // as the click gives it
            QMetaObject::invokeMethod(button, "clicked");
            // Searched for as a plain QObject, because a Qt Quick popup is not itself an item in
            // the visual tree.
            QObject *popup = m_window.item("mapLayoutItem")->findChild<QObject *>("projectSettingsCalendarPopup");
            QVERIFY(popup);
            // Polls for opened and not just visible, so that Escape is sent when the popup has
            // finished opening. For closing, visible turning false is the sign to wait for.
            QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), 60000);
            QTest::keyClick(m_window.root, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), 60000);
            // The first Escape must be used up by the calendar; if it reached the pane as well,
            // the pane would be gone here.
            QVERIFY(m_map->isLibraryInspectorVisible());
            QTest::keyClick(m_window.root, Qt::Key_Escape);
        } else {
            QQuickItem *field = m_window.item("projectSettingsTitleField");
            field->forceActiveFocus();
            QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 60000);
            // Sets the text without committing it. Escape must drop it, which the comparison of
            // the stored name below confirms.
            field->setProperty("text", QStringLiteral("Typed and dropped"));
            QTest::keyClick(m_window.root, Qt::Key_Escape);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_map->isLibraryInspectorVisible(), 60000);
        QCOMPARE(valueOf("select name from aiprojects where uid='pA'").toString(), title);
        QCOMPARE(valueOf("select start_dt from aiprojects where uid='pA'"), start);
        QCOMPARE(valueOf("select count(*) from aisynclog where uid='pA'").toInt(), changes);
    }

    // An old SHA-1 digest unlocks once and is replaced by a hash; a value
    // of any other form never matches.
    void lockLegacyValues()
    {
        // Two forms of an old value: level 3 holds the digest as its 20 raw bytes, level 4 holds
        // one as 40 hexadecimal characters of text. The first is accepted once, the second is
        // refused even though the right password is typed.
        QSettings().setValue("PWLevel3", QCryptographicHash::hash("old", QCryptographicHash::Sha1));
        QSettings().setValue("PWLevel4", QString::fromLatin1(QCryptographicHash::hash("hex", QCryptographicHash::Sha1).toHex()));
        QSignalSpy level(m_map, &AIActionMapWidget::authenticationLevelChanged);
        QSignalSpy answer(m_map, &AIActionMapWidget::authorizationChecked);
        m_map->authorizeButtonPressed("old");
        QTRY_COMPARE_WITH_TIMEOUT(answer.count(), 1, 60000);
        QCOMPARE(level.count(), 1);
        QCOMPARE(level.at(0).at(0).toInt(), 3);
        // Signing in has rewritten the stored value in the current form, so the old digest is no
        // longer in the settings.
        QVERIFY(XAPasswordLevels::isCurrentHashForLevel(3));
        m_map->authorizeButtonPressed("hex");
        QTRY_COMPARE_WITH_TIMEOUT(answer.count(), 2, 60000);
        QVERIFY(!answer.last().at(0).toString().isEmpty());
        XAPasswordLevels::removePasswordForLevel(3);
        XAPasswordLevels::removePasswordForLevel(4);
    }

    // After an unlock the library counts items up to that level; locking
    // again returns to 0.
    void lockLevelReachesTheLibrary()
    {
        // Goes through the uid at each call, so it keeps working when the change of level reloads
        // the model.
        const auto count = [this]() {
            return m_map->projectModel()->indexForUID("pA").data(ProjectListModel::CountRole).toString();
        };
        QCOMPARE(count(), QStringLiteral("2"));
        QVERIFY(XAPasswordLevels::setPasswordForLevel("three", 3));
        m_map->authorizeButtonPressed("three");
        QTRY_COMPARE_WITH_TIMEOUT(m_map->libraryAuthenticationLevel(), 3, 60000);
        // The additional item is one that level 0 hides; level 3 is just enough for the library's
        // protected task.
        QTRY_COMPARE(count(), QStringLiteral("3"));
        // The level has to reach the three library models, not just the one whose count is read
        // here.
        QCOMPARE(m_map->focusModel()->authenticationLevel(), 3);
        QCOMPARE(m_map->contextModel()->authenticationLevel(), 3);
        m_map->deauthorizeButtonPressed();
        QTRY_COMPARE(m_map->libraryAuthenticationLevel(), 0);
        QTRY_COMPARE(count(), QStringLiteral("2"));
        XAPasswordLevels::removePasswordForLevel(3);
    }

    void trashCommands()
    {
        QSignalSpy counts(m_map, &AIActionMapWidget::itemCountInListChanged);
        QSignalSpy selection(m_map, &AIActionMapWidget::projectSelectionChanged);
        QSignalSpy reloads(m_map, &AIActionMapWidget::itemListNeedsReload);
        showProject("pA");
        // Emptying the trash while a project is shown: announced, not reloaded.
        m_map->emptyTrash();
        // The announcement has an empty type and the uid of the trash list. The shown project is
        // not that list, so its selection is left alone.
        QCOMPARE(counts.last(), (QList<QVariant>{"", "GLOBAL DELETED"}));
        QCOMPARE(deletedFlag("aiitems", "t11") == 2 || deletedFlag("aiitems", "t5") == 2, true);
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"));

        // Completed tasks to the trash while the completed list is shown.
        m_map->projectSelectionChangedInLibrary("GLOBAL COMPLETED", true);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL COMPLETED"));
        QTRY_VERIFY(!m_window.rowTexts().isEmpty());
        // Drops the announcements of the preceding command so that the two expected next can be
        // counted and read by position.
        counts.clear();
        m_map->moveAllCompletedToTrash();
        QCOMPARE(counts.size(), 2);
        // Order matters in this check: the trash that gained the tasks is announced first, then
        // the completed list that lost them.
        QCOMPARE(counts.at(0).at(1).toString(), QStringLiteral("GLOBAL DELETED"));
        QCOMPARE(counts.at(1).at(1).toString(), QStringLiteral("GLOBAL COMPLETED"));
        QCOMPARE(deletedFlag("aiitems", "t13"), 1);
        QTRY_VERIFY(m_window.rowTexts().isEmpty());

        // Overdue to today: a project list switches to today's list ...
        showProject("pA");
        // showProject makes a selection of its own, which must not be counted with the one that
        // the command causes.
        selection.clear();
        m_map->moveAllOverdueToToday();
        QCOMPARE(selection.count(), 1);
        QCOMPARE(selection.at(0), (QList<QVariant>{"P", "INTERNAL REVIEW TODAY"}));
        // (today's list is shown as next steps with today's date bar entry)
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));
        // ... while today's list only asks for a reload.
        selection.clear();
        m_map->moveAllOverdueToToday();
        QCOMPARE(selection.count(), 0);
        // This spy is not cleared during the test, so the count of 1 also says that the earlier
        // commands asked for no reload.
        QCOMPARE(reloads.count(), 1);
    }

    // Start-up loads each library model once, already with the stored view
    // options: the same rows as a model loaded and then reloaded with them.
    void startUpLoadsTheLibraryOnce()
    {
        // Counted right after init() has opened the window, before the test has touched the
        // library.
        QCOMPARE(m_map->focusModel()->loadCount(), 1);
        QCOMPARE(m_map->projectModel()->loadCount(), 1);
        QCOMPARE(m_map->contextModel()->loadCount(), 1);

        QSettings settings;
        const QSqlDatabase db = QSqlDatabase::database("MASTER");
        // Flattens a tree into lines that can be compared: one dash per level, the text of column
        // 0, a bar and the text of column 1. A child of a top-level entry thus starts with one
        // dash, its own child with two, so a row under the wrong parent is noticed.
        const auto rows = [](const QAbstractItemModel *model) {
            QStringList out;
            // A lambda cannot name itself, so the recursion goes through a std::function captured
            // by reference.
            std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
                for (int r = 0; r < model->rowCount(parent); ++r) {
                    const QModelIndex idx = model->index(r, 0, parent);
                    out << QString(depth, '-') + idx.data().toString() + "|"
                            + model->index(r, 1, parent).data().toString();
                    walk(idx, depth + 1);
                }
            };
            walk(QModelIndex(), 0);
            return out;
        };
        // The reference: this model loads with its default options, is then given the stored ones
        // and reloads. The library's model has loaded once and must hold the same rows in the same
        // order.
        ProjectListModel projects(db, QString(), QString(), 0, 0, ProjectListModel::ProjectTree, QString(), true, false);
        // The fallback values here and below have to agree with those used at start-up, since the
        // keys may be absent from the settings. Otherwise the two models would be loaded with
        // different options.
        projects.setProjectSortOrder(settings.value("libraryProjectsSortOrder", 1).toInt());
        projects.setProjectLoadOptions(settings.value("libraryShowPausedProjects", 0).toInt() > 0,
                                       settings.value("libraryShowCanceledProjects", 0).toInt() > 0,
                                       settings.value("libraryShowCompletedProjects", 0).toInt() > 0);
        projects.reloadProjects();
        // Two empty lists would compare equal, so the reference must contain something.
        QVERIFY(projects.rowCount() > 0);
        QCOMPARE(rows(m_map->projectModel()), rows(&projects));

        ProjectListModel contexts(db, QString(), QString(), 0, 0, ProjectListModel::ContextTree, QString(), true, false);
        contexts.setContextSortOrder(settings.value("libraryContextsSortOrder", 6).toInt());
        contexts.reloadContexts();
        QVERIFY(contexts.rowCount() > 0);
        QCOMPARE(rows(m_map->contextModel()), rows(&contexts));

        // Later changes of the options reload as before.
        m_map->reloadLibrary();
        // One call to reloadLibrary adds exactly one load to each of these two models.
        QCOMPARE(m_map->projectModel()->loadCount(), 2);
        QCOMPARE(m_map->contextModel()->loadCount(), 2);
    }

    void databaseChangeReloadsTheLibrary()
    {
        QSignalSpy focus(m_map->focusModel(), &QAbstractItemModel::modelReset);
        QSignalSpy projects(m_map->projectModel(), &QAbstractItemModel::modelReset);
        QSignalSpy contexts(m_map->contextModel(), &QAbstractItemModel::modelReset);
        // Written past the models, which do not learn of it until dbConnectionDidChange is called.
        LibraryFixture::project(QSqlDatabase::database("MASTER"), "pNew", "Newcomer", LibraryFixture::null());
        m_map->dbConnectionDidChange();
        QTRY_VERIFY(projects.count() >= 1);
        // Checked without polling: the focus and context models have to be reset by the time the
        // reset of the project model has been seen.
        QVERIFY(focus.count() >= 1);
        QVERIFY(contexts.count() >= 1);
        QVERIFY(m_map->projectModel()->indexForUID("pNew").isValid());
    }

    // Pictures of the dock on the Projects tab with the project pane open
    // and of the lock picker after a wrong password (written under X only).
    void screenshots()
    {
        m_window.root->resize(1400, 860);
        m_map->selectLibraryTab(1);
        showProject("pA");
        // Gives the window time to draw the pane before the picture is taken; the properties
        // polled in showProject say nothing about what has been painted.
        QTest::qWait(300);
        save("library-projects.png");
        m_map->hideLibraryInspector();
        QVERIFY(XAPasswordLevels::setPasswordForLevel("right", 2));
        QQuickItem *root = m_window.item("mapLayoutItem");
        QMetaObject::invokeMethod(root, "showAuthorizePicker");
        QQuickItem *picker = m_window.item("authorizePicker");
        QVERIFY(picker && picker->isVisible());
        QQuickItem *field = m_window.item("authorizePasswordField");
        field->setProperty("text", "wrong");
        QMetaObject::invokeMethod(picker, "authorize");
        // The typed password is removed from the field at once, before the result of the check is
        // known.
        QCOMPARE(field->property("text").toString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_window.item("authorizeResultMessage")->property("text").toString(),
                                  AIActionMapWidget::authorizationFailedMessage(), 60000);
        QTest::qWait(200);
        save("library-lock-wrong-password.png");
        XAPasswordLevels::removePasswordForLevel(2);
    }

private:
    // A failed QVERIFY in this helper, as in showProject, marks the test as failed but returns
    // only from the helper, so the calling test goes on.
    void save(const QString &name)
    {
        // Removes a picture from an earlier run, which could otherwise satisfy the check at the
        // end although nothing new was written.
        QFile::remove(name);
        m_map->grabWindowToFile(QFileInfo(name).absoluteFilePath());
        // On the offscreen platform the check of the file is left out; elsewhere it must load as
        // an image.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        QVERIFY(!QImage(name).isNull());
    }

    // Loads a project's list and opens its settings pane.
    void showProject(const QString &uid)
    {
        // Ignores auto-hide, so the dock stays open whatever the setting says.
        m_map->projectSelectionChangedInLibrary(uid, true);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), uid);
        // Leaves the map writable. A test that wants read-only mode has to set it after calling
        // this helper.
        m_map->setReadOnlyMode(false);
        m_map->showLibraryInspector();
        QTRY_COMPARE(m_window.item("mapExtPSInspectorDetails")->property("projectUID").toString(), uid);
    }

    MainWindowHarness::Window m_window;
    // Like m_panel, borrowed from the open window: usable between init() and cleanup(), and not to
    // be deleted here.
    AIActionMapWidget *m_map = nullptr;
    QQuickItem *m_panel = nullptr;
    QList<QStringList> m_dialogs;
    // The script for the next question, read by the responder when the question comes up.
    int m_answer = 1;
};

QUENMARK_TEST_MAIN(TestLibrary)
#include "tst_library.moc"

// The library's controllers through the real window on the library
// fixture: the project and context panes' properties follow the shown
// project or context and their setters write (the database and the property
// follow); a read-only list or a joined project the user may only read
// refuses every write of the project's own data; the library panel's tab,
// selection, sort orders and sizes go between controller and panel.
#include "MainWindowHarness.h"

#include "controllers/library/ContextPaneController.h"
#include "controllers/library/LibraryPanelController.h"
#include "controllers/library/ProjectPaneController.h"
#include "models/ProjectListModel.h"

#include <QSettings>
#include <QSignalSpy>

namespace {
// The values are bound to the question marks of the statement in their order; without any, the
// statement runs as it stands.
QVariant valueOf(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::value(QSqlDatabase::database("MASTER"), sql, values);
}

// A column name cannot be bound as a parameter, so it is put into the statement's text, while the
// uid is bound. The names come from the data tables and literals in this file.
QVariant projectColumn(const QString &column, const QString &uid)
{
    return valueOf(QStringLiteral("select %1 from aiprojects where uid=?").arg(column), {uid});
}

QVariant contextColumn(const QString &column, const QString &uid)
{
    return valueOf(QStringLiteral("select %1 from aicontexts where uid=?").arg(column), {uid});
}
} // namespace

// The tests drive the two pane controllers and the work area from C++ and compare three places:
// the controller, the property of the QML pane and the stored value. showProject() or
// showContext() has to run before a pane's setters are used, since these write to whatever the
// pane shows.
class TestLibraryPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        // Set once for the whole run and left in place by cleanup(). It captures nothing, so it
        // can outlive each test.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    // The controllers are fetched anew after each opening, because every test gets another window.
    // The panel is checked before the panes are taken from it.
    void init()
    {
        QVERIFY(m_window.open());
        m_map = m_window.map();
        QVERIFY(m_map->libraryPanel());
        m_project = m_map->libraryPanel()->projectPane();
        m_context = m_map->libraryPanel()->contextPane();
    }

    void cleanup()
    {
        // Copied before the window closes and checked at the very end, so that a warning fails the
        // test only after the settings have been removed.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        // Settings are stored outside the fixture's database and would reach the next test.
        // setFieldWrites() leaves keys for pA, refusedWrites() those for sZ and pB; a new test
        // that stores a view style for another project needs its key removed here as well.
        QSettings().remove("DefaultViewStyleEnabledForProject-pA");
        QSettings().remove("DefaultViewStyleForProject-pA");
        QSettings().remove("DefaultViewStyleEnabledForProject-sZ");
        QSettings().remove("DefaultViewStyleForProject-sZ");
        QSettings().remove("DefaultViewStyleForProject-pB");
        dropSettingsCaches();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // Showing a project fills the controller; the pane binds to it.
    void showProjectFillsProperties()
    {
        showProject("pA");
        QCOMPARE(m_project->uid(), QStringLiteral("pA"));
        QCOMPARE(m_project->title(), QStringLiteral("Alpha"));
        QCOMPARE(m_project->flagged(), QStringLiteral("1"));
        QCOMPARE(m_project->runStatus(), 0);
        QCOMPARE(m_project->status(), 2);
        QCOMPARE(m_project->backgroundColor(), 18);
        QCOMPARE(m_project->category(), QStringLiteral("0"));
        QCOMPARE(m_project->defaultPriority(), QStringLiteral("2"));
        QCOMPARE(m_project->defaultType(), QStringLiteral("1"));
        // A date is held as three numbers. The project has a start date but no end date, and a
        // missing date reads as 0, 0, 0 with an empty text.
        QCOMPARE((QList<int>{m_project->startYear(), m_project->startMonth(), m_project->startDay()}),
                 (QList<int>{2024, 2, 16}));
        QCOMPARE((QList<int>{m_project->endYear(), m_project->endMonth(), m_project->endDay()}), (QList<int>{0, 0, 0}));
        QVERIFY(m_project->endText().isEmpty());
        QVERIFY(!m_project->readOnly());
        QVERIFY(!m_project->loading());
        QCOMPARE(m_project->pillCounts().size(), 9);
        QQuickItem *pane = m_window.item("mapExtPSInspectorDetails");
        QCOMPARE(m_project->view(), pane);
        QCOMPARE(pane->property("projectTitle").toString(), QStringLiteral("Alpha"));
        QCOMPARE(pane->property("projectRunStatus").toInt(), 0);
        // The text field is checked too, which shows that the value gets past the pane's property
        // to what the user sees.
        QCOMPARE(m_window.item("projectSettingsTitleField")->property("text").toString(), QStringLiteral("Alpha"));

        // Another project: every value follows.
        showProject("pB");
        QCOMPARE(m_project->title(), QStringLiteral("Beta"));
        QCOMPARE(m_project->runStatus(), 1);
        QCOMPARE(m_project->status(), 1);
        QCOMPARE(m_project->startYear(), 0);
        // The pane item fetched for pA is used again: it stays the same and only its values change
        // with the project.
        QCOMPARE(pane->property("projectStatus").toInt(), 1);
    }

    // A write through the controller: the stored value (or the setting) and
    // the property follow.
    void setFieldWrites_data()
    {
        // Each row names one field of the controller, the value to write, where it is stored and
        // in which form, and the pane property that must show it. The stored and the shown value
        // can differ in type: the run status is the text "3" in the database and the number 3 in
        // the pane.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("column");     // column of aiprojects, or a setting's key
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("property");   // pane property
        QTest::addColumn<QVariant>("shown");
        QTest::newRow("title") << "title" << QVariant("Alpha renamed") << "name" << QVariant("Alpha renamed")
                               << "projectTitle" << QVariant("Alpha renamed");
        // pA starts out flagged, so the row clears the flag. The other rows for values known from
        // showProjectFillsProperties() also differ from the start, such as traffic light 2 to 0
        // and run status 0 to 3; writing the old value would prove nothing.
        QTest::newRow("flag") << "flagged" << QVariant(false) << "flagged" << QVariant("0") << "projectIsFlagged"
                              << QVariant("0");
        QTest::newRow("run status") << "runStatus" << QVariant(3) << "runstatus" << QVariant("3") << "projectRunStatus"
                                    << QVariant(3);
        QTest::newRow("traffic light") << "status" << QVariant(0) << "status" << QVariant("0") << "projectStatus"
                                       << QVariant(0);
        // 165 << 4 is 2640. That whole number goes in, is stored as the text "2640" and comes back
        // unchanged; nothing is shifted back on the way.
        QTest::newRow("colour") << "colour" << QVariant(165 << 4) << "viewsettings" << QVariant(QString::number(165 << 4))
                                << "projectBackgroundColor" << QVariant(165 << 4);
        QTest::newRow("kind") << "category" << QVariant(1) << "category" << QVariant("1") << "projectCategory"
                              << QVariant("1");
        QTest::newRow("defaults") << "defaultsBehaviour" << QVariant(2) << "defaults_behaviour" << QVariant("2")
                                  << "projectDefaultsBehaviour" << QVariant(2);
        QTest::newRow("default priority") << "defaultPriority" << QVariant(3) << "task_priority" << QVariant("3")
                                          << "defaults_taskPriority" << QVariant("3");
        QTest::newRow("default type") << "defaultType" << QVariant(2) << "task_type" << QVariant("2")
                                      << "defaults_taskAIDType" << QVariant("2");
        // The prefix "setting:" marks a value kept in QSettings under the key that follows it, not
        // in a column of aiprojects.
        QTest::newRow("own view") << "viewStyleBehaviour" << QVariant(1) << "setting:DefaultViewStyleEnabledForProject-pA"
                                  << QVariant(1) << "projectDefaultViewStyleBehaviour" << QVariant(1);
        QTest::newRow("view style") << "viewStyle" << QVariant(4) << "setting:DefaultViewStyleForProject-pA"
                                    << QVariant(4) << "projectDefaultViewStyle" << QVariant(4);
    }

    void setFieldWrites()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, shown);
        showProject("pA");
        // Created after the project is shown, so signals sent while it loads are not counted.
        QSignalSpy invalidated(m_map, &AIActionMapWidget::projectInvalidated);
        QVERIFY(m_project->setField(field, value));
        // "setting:" has eight characters, so mid(8) leaves the bare key, for instance
        // "DefaultViewStyleForProject-pA". Database values are compared as text, settings as
        // numbers.
        if (column.startsWith("setting:"))
            QCOMPARE(QSettings().value(column.mid(8)).toInt(), stored.toInt());
        else
            QCOMPARE(projectColumn(column, "pA").toString(), stored.toString());
        QQuickItem *pane = m_window.item("mapExtPSInspectorDetails");
        QCOMPARE(pane->property(qPrintable(property)), shown);
        // The library hears of changes of the project's own data.
        const bool local = column.startsWith("setting:") || field.startsWith("default");
        // The signal must come exactly when the change is not local. Title, flag, run status,
        // traffic light, colour and kind must send it; the two view style settings and the three
        // fields that begin with "default" must not.
        QCOMPARE(invalidated.isEmpty(), local);
    }

    // Nothing of the project's own data is written in a read-only list or
    // to a joined project the user may only read (also when another project
    // is on screen); the view style, a setting of this computer, still is.
    void refusedWrites_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("readOnlyList");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("column");
        // Eight fields, each with a value and its column. The loop below makes two rows of each,
        // 16 in all, one for either reason to refuse.
        const QList<std::tuple<const char *, QVariant, const char *>> fields{
            {"title", QVariant("Nope"), "name"},           {"flagged", QVariant(true), "flagged"},
            {"runStatus", QVariant(2), "runstatus"},       {"status", QVariant(2), "status"},
            {"colour", QVariant(99), "viewsettings"},      {"category", QVariant(2), "category"},
            {"defaultPriority", QVariant(3), "task_priority"}, {"defaultType", QVariant(2), "task_type"}};
        for (const auto &f : fields) {
            QTest::addRow("read-only list, %s", std::get<0>(f))
                << "pB" << true << std::get<0>(f) << std::get<1>(f) << std::get<2>(f);
            // The list itself is writable in this row, so the refusal can only come from the
            // user's right to the joined project.
            QTest::addRow("joined read-only project, %s", std::get<0>(f))
                << "sZ" << false << std::get<0>(f) << std::get<1>(f) << std::get<2>(f);
        }
    }

    void refusedWrites()
    {
        QFETCH(QString, uid);
        QFETCH(bool, readOnlyList);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, column);
        // A writable project is on screen; the joined one is written by uid
        // through the work area's named slots, as QML can call them.
        showProject("pB");
        // Has to follow showProject(), which switches the read-only mode off as one of its steps.
        m_map->setReadOnlyMode(readOnlyList);
        const QVariant before = projectColumn(column, uid);
        // A refused write must leave no trace in the sync log either, so its number of rows is
        // compared as well as the column.
        const int logBefore = valueOf("select count(*) from aisynclog").toInt();
        QSignalSpy invalidated(m_map, &AIActionMapWidget::projectInvalidated);
        // Calls the slot that belongs to the field. A field added to the data table needs its
        // branch here too: without one no slot is called, and the unchanged column would say
        // nothing about a refusal.
        if (field == "title")
            m_map->setNameForProject(uid, value.toString());
        else if (field == "flagged")
            m_map->setFlaggedForProject(uid, value.toBool());
        else if (field == "runStatus")
            m_map->setRunStatusForProject(uid, value.toInt());
        else if (field == "status")
            m_map->setStatusForProject(uid, value.toInt());
        else if (field == "colour")
            m_map->setViewSettingsForProject(uid, value.toInt());
        else if (field == "category")
            m_map->setCategoryForProject(uid, value.toInt());
        else if (field == "defaultPriority")
            m_map->setDefaultsTaskPriorityForProject(uid, value.toInt());
        else if (field == "defaultType")
            m_map->setDefaultsTaskAIDTypeForProject(uid, value.toInt());
        QCOMPARE(projectColumn(column, uid), before);
        QCOMPARE(valueOf("select count(*) from aisynclog").toInt(), logBefore);
        QCOMPARE(invalidated.count(), 0);
        // The pane of that project refuses too.
        if (uid == QLatin1String("pB"))
            QVERIFY(!m_project->setField(field, value));
        // The counterpart to the refusals: the same uid, still under the same restriction, accepts
        // a view style because that goes to the settings. cleanup() removes the key.
        m_map->setDefaultViewStyleForProject(uid, 5);
        QCOMPARE(QSettings().value("DefaultViewStyleForProject-" + uid).toInt(), 5);
    }

    // The pane of a joined project the user may only read shows it as such
    // and its setters refuse.
    void joinedReadOnlyProjectPane()
    {
        showProject("sZ");
        QVERIFY(m_project->readOnly());
        QVERIFY(m_window.item("mapExtPSInspectorDetails")->property("projectIsReadOnly").toBool());
        // With the list writable, the refusal that follows rests on the share state of the project
        // alone.
        m_map->setReadOnlyMode(false);
        QVERIFY(!m_project->setField("title", "Mine now"));
        QCOMPARE(projectColumn("name", "sZ").toString(), QStringLiteral("Shared Zeta"));
        QVERIFY(!m_project->setField("nosuchfield", 1));
    }

    // The context pane: properties follow the shown context; its setters
    // write (database and property); other columns and a read-only list are
    // refused.
    void contextSetField_data()
    {
        // As for projects: the field to write, its column, the stored text and the pane property
        // with the value it must show.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("shown");
        // The names differ at each stage: the field "title" is stored in the column "subject" and
        // shown as "contextTitle".
        QTest::newRow("name") << "title" << QVariant("@Robert") << "subject" << "@Robert" << "contextTitle"
                              << QVariant("@Robert");
        QTest::newRow("flag") << "flagged" << QVariant(true) << "flagged" << "1" << "contextIsFlagged" << QVariant("1");
        QTest::newRow("kind") << "type" << QVariant(1) << "type" << "1" << "contextType" << QVariant(1);
        QTest::newRow("traffic light") << "status" << QVariant(2) << "status" << "2" << "contextStatus" << QVariant(2);
        QTest::newRow("colour") << "colour" << QVariant(50 << 4) << "viewsettings" << QString::number(50 << 4)
                                << "contextBackgroundColor" << QVariant(50 << 4);
        // For the address and location rows the field has the same name as its column; only the
        // pane property is named differently.
        QTest::newRow("city") << "adr_city" << QVariant("Bern") << "adr_city" << "Bern" << "context_adr_city"
                              << QVariant("Bern");
        QTest::newRow("latitude") << "location_latitude" << QVariant("46.9") << "location_latitude" << "46.9"
                                  << "context_latitude" << QVariant("46.9");
    }

    void contextSetField()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, shown);
        // The three comparisons that follow make sure the pane really holds cB before anything is
        // written through it.
        showContext("cB");
        QCOMPARE(m_context->uid(), QStringLiteral("cB"));
        QCOMPARE(m_context->title(), QStringLiteral("@Bob"));
        QCOMPARE(m_context->textFields().value("adr_acronym").toString(), QStringLiteral("BB"));

        // The same write is tried twice, first with the read-only mode on and then off. As it
        // succeeds the second time, the first refusal was due to the mode and not to the field or
        // the value.
        m_map->setReadOnlyMode(true);
        const QVariant before = contextColumn(column, "cB");
        QVERIFY(!m_context->setField(field, value));
        QCOMPARE(contextColumn(column, "cB"), before);
        m_map->setReadOnlyMode(false);

        QVERIFY(m_context->setField(field, value));
        QCOMPARE(contextColumn(column, "cB").toString(), stored);
        QCOMPARE(m_window.item("mapExtCSInspectorDetails")->property(qPrintable(property)), shown);
        // Never another column.
        QVERIFY(!m_context->setField("subject", "@Hacked"));
        QVERIFY(!m_context->setField("deleted_flag", 1));
        QCOMPARE(contextColumn("deleted_flag", "cB").toInt(), 0);
    }

    // A context renamed in its pane: the pills of the tasks on screen, the
    // library entry and the top bar's title show the new name at once.
    void contextRenameReachesThePills()
    {
        showContext("cH");
        // The pills appear some time after the context is selected, so the test waits for the
        // first one before it compares the list. It must be drawn under the old name, or the later
        // change would not show that an existing pill was updated.
        QTRY_VERIFY_WITH_TIMEOUT(!pillSubjects("t1", "cH").isEmpty(), 60000);
        QCOMPARE(pillSubjects("t1", "cH"), (QStringList{"@Home", "@Home"}));
        QVERIFY(m_context->setField("title", "@House"));
        // Both pills of the context on this task must change; one left with the old name keeps the
        // lists unequal until the wait runs out.
        QTRY_COMPARE_WITH_TIMEOUT(pillSubjects("t1", "cH"), (QStringList{"@House", "@House"}), 60000);
        ProjectListModel *library = m_map->contextModel();
        QVERIFY(library);
        const QModelIndex entry = library->indexForUID("cH");
        // Takes the name column from the entry's row. If the context were missing from the model,
        // the index would be invalid and the text empty, so the comparison would fail.
        QCOMPARE(entry.sibling(entry.row(), ProjectListModel::ColumnName).data().toString(), QStringLiteral("@House"));
        // The pane stays open on the context.
        QVERIFY(m_window.item("mapExtCSInspectorDetails")->isVisible());
        QCOMPARE(m_window.item("mapExtCSInspectorDetails")->property("contextTitle").toString(), QStringLiteral("@House"));
    }

    // The library panel's tab and selection go both ways; sort orders,
    // sizes, the look and the dock reach the panel's QML through bindings.
    void panelFollowsTheController()
    {
        LibraryPanelController *library = m_map->libraryPanel();
        QQuickItem *panel = m_window.item("menu_content_");
        QCOMPARE(library->view(), panel);
        // Pairs of the tab asked for and the tab expected. Number 9 does not exist: tab 0 is
        // selected at that moment and must be the result.
        const QList<QPair<int, int>> tabs{{2, 2}, {1, 1}, {0, 0}, {9, 0}};
        for (const auto &t : tabs) {
            m_map->selectLibraryTab(t.first);
            QCOMPARE(library->selectedTab(), t.second);
            QCOMPARE(panel->property("selectedTab").toInt(), t.second);
        }
        // Now the other way round: the property is set on the QML panel, as a click would do, and
        // the work area must report the new tab and its type, "C" for tab 2.
        panel->setProperty("selectedTab", 2);
        QCOMPARE(m_map->selectedLibraryTab(), 2);
        QCOMPARE(m_map->selectedLibraryTypeIdentifier(), QStringLiteral("C"));
        panel->setProperty("selectedUID", "cH");
        QCOMPARE(m_map->selectedLibraryUID(), QStringLiteral("cH"));
        // The selected uid is tested in both directions, with another uid each time, so a value
        // left from the step before cannot pass.
        library->setSelectedUID("cO");
        QCOMPARE(panel->property("selectedUID").toString(), QStringLiteral("cO"));

        // Two different numbers, so that a mix-up of the project and the context order would show.
        m_map->presetProjectSortOrder(3);
        m_map->presetContextSortOrder(7);
        QCOMPARE(panel->property("projectSortOrder").toInt(), 3);
        QCOMPARE(panel->property("contextSortOrder").toInt(), 7);
        m_map->setLibraryUISize(2, 1);
        QCOMPARE(panel->property("uiTabSize").toInt(), 2);
        QCOMPARE(panel->property("uiFontSize").toInt(), 1);

        // The setting is stored before the call, so both hold 3 when the look is checked. It is
        // removed again below, as cleanup() does not know this key.
        QSettings().setValue("displayLibraryUIWindowsStyleV5Selection", 3);
        m_map->setLibraryUIStyle(3);
        QQuickItem *root = m_window.item("mapLayoutItem");
        QCOMPARE(root->property("libraryDarkUIStyle").toBool(), false);
        QCOMPARE(root->property("librarySolidBackgroundColor_").toInt(), 2);
        QSettings().remove("displayLibraryUIWindowsStyleV5Selection");

        // The starting state is read, not assumed, so the test works whether the dock is shown or
        // hidden at first.
        const bool shown = m_map->projectDockIsVisible();
        m_map->toggleProjectDockVisible(false);
        QCOMPARE(root->property("projectDockVisible").toBool(), !shown);
        QCOMPARE(m_map->projectDockIsVisible(), !shown);
        // With true the dock must end up visible from either start. Had it been hidden at first,
        // the call above would have shown it, and a mere second flip would hide it again.
        m_map->toggleProjectDockVisible(true);
        QVERIFY(root->property("projectDockVisible").toBool());
    }

private:
    // Selects the project and then waits in two stages: first for the dock to take over the
    // selection, then for the pane controller to hold the uid and finish loading. Without the last
    // wait a test could read values that are still being filled in.
    void showProject(const QString &uid)
    {
        m_map->projectSelectionChangedInLibrary(uid, true);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), uid, 60000);
        // Every test begins with a writable list. One that needs the read-only mode has to set it
        // after this helper has returned.
        m_map->setReadOnlyMode(false);
        m_map->showLibraryInspector();
        QTRY_COMPARE_WITH_TIMEOUT(m_project->uid(), uid, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_project->loading(), 60000);
    }

    // The same sequence for a context; here the uid in the pane controller is the last thing
    // waited for.
    void showContext(const QString &uid)
    {
        m_map->contextSelectionChanged(uid, true);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), uid, 60000);
        m_map->setReadOnlyMode(false);
        m_map->showLibraryInspector();
        QTRY_COMPARE_WITH_TIMEOUT(m_context->uid(), uid, 60000);
    }

    // The subjects of a task node's visible pills of one context.
    QStringList pillSubjects(const QString &task, const QString &context) const
    {
        QList<QQuickItem *> pills;
        MainWindowHarness::collect(m_window.node(task), context, pills);
        QStringList out;
        for (QQuickItem *pill : pills)
            if (pill->isVisible())
                out << pill->property("pillSubject").toString();
        return out;
    }

    MainWindowHarness::Window m_window;
    // These three point to objects reached through the open window. They are set in init() and are
    // not deleted here.
    AIActionMapWidget *m_map = nullptr;
    ProjectPaneController *m_project = nullptr;
    ContextPaneController *m_context = nullptr;
};

QUENMARK_TEST_MAIN(TestLibraryPanel)
#include "tst_librarypanel.moc"

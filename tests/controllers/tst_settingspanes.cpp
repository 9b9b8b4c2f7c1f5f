// The project and context settings panes and the library through the real
// window on the library fixture: the "+" of each role row opens its context
// picker and a choice links the context at once (change-log row, pill); the
// parent pickers and library drags hang projects and contexts under others,
// refusing their own subtree, deleted and read-only entries; clearing the
// manual sort order asks first; the Inbox's shared marker.
// Under a display (the xvfb entry) it writes settingspane*.png.
#include "MainWindowHarness.h"

#include "models/ContextModel.h"
#include "models/ProjectListModel.h"

#include <QSignalSpy>
#include <QSettings>
#include <QSqlQuery>
#include <QWheelEvent>

namespace {

QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

QVariant valueOf(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::value(master(), sql, values);
}

bool exec(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::exec(master(), sql, values);
}

int logRows() { return valueOf("select count(*) from aisynclog").toInt(); }

QString parentOf(const QString &table, const QString &uid)
{
    return valueOf(QStringLiteral("select coalesce(super_uid, '') from %1 where uid=?").arg(table), {uid}).toString();
}

// Every parent of projects and contexts, to see that a refusal stored nothing.
QString allParents()
{
    return LibraryFixture::column(master(), "select uid || '>' || coalesce(super_uid, '') from aiprojects "
                                            "union all select uid || '>' || coalesce(super_uid, '') from aicontexts")
        .join(',');
}

using MainWindowHarness::collect;

} // namespace

class TestSettingsPanes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(0);
            return m_answer;
        });
    }

    void cleanupTestCase() { XAQMLHelper::setResponder(nullptr); }

    void init()
    {
        m_dialogs.clear();
        m_answer = 1;
        QVERIFY(m_window.open());
        m_map = m_window.map();
        m_window.root->resize(1400, 900);
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // Each role row of the project pane: its "+" opens the context picker
    // of its link type; a click on a context links it at once, with its
    // change-log row, and the pill appears in the row.
    void paneRows_data()
    {
        QTest::addColumn<QString>("linkType");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("pillRect");
        QTest::addColumn<QString>("countProperty");
        const QString raci = "extProjectInspectorRACIInPlacePickerSelector";
        const QString defaults = "extProjectInspectorDefaultsRACIInPlacePickerSelector";
        QTest::newRow("owner") << "O" << raci << "extProjectInspectorRACI_O_PillRect" << "raci_O_PillCount";
        QTest::newRow("board") << "B" << raci << "extProjectInspectorRACI_B_PillRect" << "raci_B_PillCount";
        QTest::newRow("manager") << "P" << raci << "extProjectInspectorRACI_P_PillRect" << "raci_P_PillCount";
        QTest::newRow("team") << "T" << raci << "extProjectInspectorRACI_T_PillRect" << "raci_T_PillCount";
        QTest::newRow("default context") << "" << "extProjectInspectorDefaultsContextInPlacePickerSelector"
                                         << "extInspectorDefaultsContextPillRect" << "defaultsContextPillCount";
        QTest::newRow("responsible") << "R" << defaults << "extProjectInspectorDefaultsRACI_R_PillRect"
                                     << "defaults_raci_R_PillCount";
        QTest::newRow("accountable") << "A" << defaults << "extProjectInspectorDefaultsRACI_A_PillRect"
                                     << "defaults_raci_A_PillCount";
        QTest::newRow("consulted") << "C" << defaults << "extProjectInspectorDefaultsRACI_C_PillRect"
                                   << "defaults_raci_C_PillCount";
        QTest::newRow("informed") << "I" << defaults << "extProjectInspectorDefaultsRACI_I_PillRect"
                                  << "defaults_raci_I_PillCount";
    }

    void paneRows()
    {
        QFETCH(QString, linkType);
        QFETCH(QString, selector);
        QFETCH(QString, pillRect);
        QFETCH(QString, countProperty);
        showProject("pB");
        QQuickItem *pane = m_window.item("mapExtPSInspectorDetails");
        QCOMPARE(pane->property(qPrintable(countProperty)).toInt(), 0);
        const QString addButton = "projectSettingsAdd_" + (linkType.isEmpty() ? QStringLiteral("Context") : linkType);
        press(m_window.item(qPrintable(addButton)));
        QQuickItem *picker = m_window.item(qPrintable(selector));
        QVERIFY(picker);
        QTRY_VERIFY(picker->isVisible() && rowFor(picker, "cH"));
        QCOMPARE(picker->property("contextType").toString(), linkType);
        QCOMPARE(m_window.item("projectSettingsPickerBalloon")->property("showHandle").toBool(), true);

        const int logBefore = logRows();
        press(rowFor(picker, "cH"));
        const QString typeClause = linkType.isEmpty() ? "(type='' or type is null)" : "type=?";
        QVariantList values{"pB", "cH"};
        if (!linkType.isEmpty())
            values << linkType;
        QTRY_COMPARE(valueOf("select count(*) from aiprojectcontext where projectuid=? and contextuid=? and "
                             "(deleted_flag=0 or deleted_flag is null) and " + typeClause,
                             values)
                         .toInt(),
                     1);
        const QString link = valueOf("select uid from aiprojectcontext where projectuid='pB' and contextuid='cH'").toString();
        QCOMPARE(LibraryFixture::changeLogRows(master(), "INSERT", "aiprojectcontext", link), 1);
        QVERIFY(logRows() > logBefore);
        QTRY_COMPARE(pane->property(qPrintable(countProperty)).toInt(), 1);
        QQuickItem *rect = m_window.item(qPrintable(pillRect));
        QStringList shown;
        for (QQuickItem *pill : rect->childItems())
            if (pill->isVisible())
                shown << pill->property("pillUID").toString() + "|" + pill->property("pillType").toString();
        QCOMPARE(shown, QStringList{"cH|" + linkType});
        // The other rows stay empty.
        QCOMPARE(pane->property(countProperty == "raci_T_PillCount" ? "raci_O_PillCount" : "raci_T_PillCount").toInt(), 0);
    }

    // Enter in a role picker's filter: a name that a context has
    // (the same text or the same but for case) links that context instead
    // of making a second one of the same name; a new name makes and links
    // a new context.
    void filterNameOfAContextLinksIt()
    {
        showProject("pB");
        press(m_window.item("projectSettingsAdd_T"));
        QQuickItem *picker = m_window.item("extProjectInspectorRACIInPlacePickerSelector");
        QTRY_VERIFY(picker && picker->isVisible() && rowFor(picker, "cH"));
        QQuickItem *filter = m_window.item("extProjectInspectorRACIInPlacePickerSelectorFilter");
        QVERIFY(filter);
        const QString linked = "select count(*) from aiprojectcontext where projectuid='pB' and contextuid=? and type='T' "
                               "and (deleted_flag=0 or deleted_flag is null)";
        for (const QString &typed : {QStringLiteral("@home"), QStringLiteral("@Home ")}) {
            filter->setProperty("text", typed);
            QMetaObject::invokeMethod(filter, "accepted");
            QTRY_COMPARE(valueOf(linked, {"cH"}).toInt(), 1);
            QCOMPARE(valueOf("select count(*) from aicontexts where lower(trim(subject))='@home'").toInt(), 1);
            QTRY_COMPARE(m_window.item("mapExtPSInspectorDetails")->property("raci_T_PillCount").toInt(), 1);
        }
        filter->setProperty("text", "@Harbour");
        QMetaObject::invokeMethod(filter, "accepted");
        QTRY_COMPARE(valueOf("select count(*) from aicontexts where subject='@Harbour'").toInt(), 1);
        const QString made = valueOf("select uid from aicontexts where subject='@Harbour'").toString();
        QTRY_COMPARE(valueOf(linked, {made}).toInt(), 1);
        QTRY_COMPARE(m_window.item("mapExtPSInspectorDetails")->property("raci_T_PillCount").toInt(), 2);
    }

    // A shared project the user may only read: the pane's "+" and parent
    // buttons are off, and the picker's model writes no link.
    void readOnlyProjectRefusesLinks()
    {
        showProject("sZ");
        QQuickItem *pane = m_window.item("mapExtPSInspectorDetails");
        QVERIFY(pane->property("projectIsReadOnly").toBool());
        QVERIFY(!m_window.item("projectSettingsAdd_T")->isEnabled());
        QVERIFY(!m_window.item("projectSettingsParentButton")->isEnabled());
        const int logBefore = logRows();
        const QString selector = "extProjectInspectorRACIInPlacePickerSelector";
        m_map->resetContextModelForSelector(selector, "T", QString(), false, false);
        auto *model = qobject_cast<ContextModel *>(
            m_window.item(qPrintable(selector))->property("contextModel").value<QObject *>());
        QVERIFY(model && model->readOnly());
        model->switchSelectionOnItem(0);
        QVERIFY(!model->assignContextToSelectedTask("cH"));
        QVERIFY(model->appendContext("@New").isEmpty());
        QCOMPARE(valueOf("select count(*) from aiprojectcontext where projectuid='sZ'").toInt(), 0);
        QCOMPARE(logRows(), logBefore);
        // A writable project's picker still links.
        showProject("pB");
        m_map->resetContextModelForSelector(selector, "T", QString(), false, false);
        model = qobject_cast<ContextModel *>(m_window.item(qPrintable(selector))->property("contextModel").value<QObject *>());
        QVERIFY(model && !model->readOnly());
        QVERIFY(model->assignContextToSelectedTask("cH"));
    }

    // The parent row of the project pane: the picker lists the top level,
    // folders and projects; the project's own subtree is refused with the
    // reason shown and nothing stored; a choice moves the project.
    void projectParentPicker()
    {
        showProject("pA1");
        QQuickItem *pane = m_window.item("mapExtPSInspectorDetails");
        QCOMPARE(pane->property("projectParentUID").toString(), QStringLiteral("pA"));
        press(m_window.item("projectSettingsParentButton"));
        QQuickItem *picker = m_window.item("extInspectorProjectSettingsInPlacePickerSelector");
        QTRY_VERIFY(picker->isVisible() && projectRow(picker, "pB"));
        QVERIFY(projectRow(picker, ""));                       // the top level
        QVERIFY(!projectRow(picker, "GLOBAL INBOX"));
        screenshot("settingspane-parent-picker.png");

        const QString before = allParents();
        const int logBefore = logRows();
        press(projectRow(picker, "pA11"));
        QTRY_VERIFY(m_window.item("extInspectorProjectSettingsInPlacePickerSelectorRefusal")->isVisible());
        QCOMPARE(picker->property("refusalText").toString(),
                 AIActionMapWidget::tr("A project cannot move into its own subtree."));
        QVERIFY(!projectRow(picker, "sZ"));                     // joined projects are no parents
        QCOMPARE(allParents(), before);
        QCOMPARE(logRows(), logBefore);
        QVERIFY(picker->isVisible());

        press(projectRow(picker, "pB"));
        QTRY_COMPARE(parentOf("aiprojects", "pA1"), QStringLiteral("pB"));
        QCOMPARE(parentOf("aiprojects", "pA11"), QStringLiteral("pA1"));
        QCOMPARE(LibraryFixture::changeLogRows(master(), "UPDATE", "aiprojects", "pA1"), 1);
        QTRY_VERIFY(!picker->isVisible());
        QCOMPARE(pane->property("projectParentUID").toString(), QStringLiteral("pB"));
        QCOMPARE(pane->property("projectParentTitle").toString(), QStringLiteral("Beta"));
        // The library shows the project under its new parent.
        const QStringList library = LibraryFixture::rows(*m_map->projectModel());
        const int beta = indexOfUID(library, "pB");
        const int moved = indexOfUID(library, "pA1");
        QVERIFY(beta >= 0 && moved > beta);
        QCOMPARE(library.at(moved).section('|', 3, 3).toInt(), library.at(beta).section('|', 3, 3).toInt() + 1);

        // Back to the top level.
        press(m_window.item("projectSettingsParentButton"));
        QTRY_VERIFY(picker->isVisible() && projectRow(picker, ""));
        press(projectRow(picker, ""));
        QTRY_COMPARE(parentOf("aiprojects", "pA1"), QString());
        QTRY_COMPARE(pane->property("projectParentTitle").toString(), QString());
    }

    // The refusals of both moves, the pickers' and the library's: the
    // reason, and nothing stored or logged.
    void moveRefusals_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("reason");
        QTest::newRow("under its child") << true << "pA1" << "pA" << "A project cannot move into its own subtree.";
        QTest::newRow("under a grandchild") << true << "pA11" << "pA" << "A project cannot move into its own subtree.";
        QTest::newRow("under a deleted project") << true << "pE" << "pB" << "The chosen parent no longer exists.";
        QTest::newRow("under a read-only project") << true << "sZ" << "pB"
                                                   << "The chosen parent is a read-only shared project.";
        QTest::newRow("read-only project") << true << "pB" << "sZ" << "This shared project is read-only.";
        QTest::newRow("under the Inbox") << true << "GLOBAL INBOX" << "pB" << "The chosen parent no longer exists.";
        QTest::newRow("deleted project") << true << "pB" << "pE" << "This project cannot be moved.";
        QTest::newRow("context under its child") << false << "cH1" << "cH" << "A context cannot move into its own subtree.";
        QTest::newRow("context under a deleted one") << false << "cX" << "cB" << "The chosen parent no longer exists.";
        QTest::newRow("deleted context") << false << "cB" << "cX" << "This context cannot be moved.";
    }

    void moveRefusals()
    {
        QFETCH(bool, project);
        QFETCH(QString, parent);
        QFETCH(QString, moved);
        QFETCH(QString, reason);
        const QString before = allParents();
        const int logBefore = logRows();
        if (project) {
            QCOMPARE(m_map->projectMoveRefusal(parent, moved), AIActionMapWidget::tr(qPrintable(reason)));
            QVERIFY(!m_map->moveAIProjectToAIProject(parent, moved));
        } else {
            QCOMPARE(m_map->contextMoveRefusal(parent, moved), AIActionMapWidget::tr(qPrintable(reason)));
            QVERIFY(!m_map->moveAIContextToAIContext(parent, moved));
        }
        QCOMPARE(allParents(), before);
        QCOMPARE(logRows(), logBefore);
        // A library opened read-only moves nothing either.
        m_map->setReadOnlyMode(true);
        QVERIFY(!m_map->moveAIProjectToAIProject("pB", "pC"));
        QVERIFY(!m_map->moveAIContextToAIContext("cB", "cO"));
        QCOMPARE(m_map->projectMoveRefusal("pB", "pC"), AIActionMapWidget::tr("The library is open read-only."));
        m_map->setReadOnlyMode(false);
        QCOMPARE(allParents(), before);
    }

    // A project's list shows its subprojects' tasks: moving a project into
    // or out of the list on screen reads the list again.
    void shownListFollowsAMove()
    {
        m_window.controller->goToProject("pB");
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pB"));
        QTRY_VERIFY(!m_window.rowTexts().isEmpty());
        QVERIFY(orderOf({"t6"}).isEmpty());
        QVERIFY(m_map->moveAIProjectToAIProject("pB", "pA1"));
        QTRY_COMPARE(orderOf({"t6"}), QStringList{"t6"});
        QVERIFY(m_map->moveAIProjectToAIProject("INTERNAL PROJECTS", "pA1"));
        QTRY_VERIFY(orderOf({"t6"}).isEmpty());
        QCOMPARE(parentOf("aiprojects", "pA1"), QString());
    }

    // The parent row of the context pane: the plain context tree (also
    // when filtered), its own subtree refused, a choice moves the context
    // and links nothing.
    void contextParentPicker()
    {
        showContext("cO1");
        QQuickItem *pane = m_window.item("mapExtCSInspectorDetails");
        QCOMPARE(pane->property("contextParentUID").toString(), QStringLiteral("cO"));
        press(m_window.item("contextSettingsParentButton"));
        QQuickItem *picker = m_window.item("extInspectorContextSettingsParentInPlacePickerSelector");
        QTRY_VERIFY(picker->isVisible() && rowFor(picker, "cH"));
        QVERIFY(rowFor(picker, ""));                           // the top level
        press(rowFor(picker, "cO1"));
        QTRY_COMPARE(picker->property("refusalText").toString(),
                     AIActionMapWidget::tr("A context cannot move into its own subtree."));
        QCOMPARE(parentOf("aicontexts", "cO1"), QStringLiteral("cO"));

        // A filter keeps the plain list: the rows offer parents, not links.
        QQuickItem *filter = m_window.item("extInspectorContextSettingsParentInPlacePickerSelectorFilter");
        filter->setProperty("text", "Hom");
        QTRY_VERIFY(rowFor(picker, "cH") && !rowFor(picker, "cB"));
        auto *model = qobject_cast<ContextModel *>(picker->property("contextModel").value<QObject *>());
        QVERIFY(model);
        const int links = valueOf("select count(*) from aiprojectcontext").toInt();
        press(rowFor(picker, "cH"));
        QTRY_COMPARE(parentOf("aicontexts", "cO1"), QStringLiteral("cH"));
        QCOMPARE(valueOf("select count(*) from aiprojectcontext").toInt(), links);
        QTRY_VERIFY(!picker->isVisible());
        QCOMPARE(pane->property("contextParentTitle").toString(), QStringLiteral("@Home"));
    }

    // Library entries dragged with the mouse: a project onto a folder or
    // project, a context onto a context; a drop into the own subtree
    // changes nothing (the other refusals are those of moveRefusals).
    void libraryDrags()
    {
        m_map->selectLibraryTab(1);
        m_map->projectTreeExpandAll();
        const QString before = allParents();
        dragEntry("pA", "pA11");                                // own subtree
        QCOMPARE(allParents(), before);
        dragEntry("pC", "pD");                                  // into a folder
        QTRY_COMPARE(parentOf("aiprojects", "pC"), QStringLiteral("pD"));
        QCOMPARE(LibraryFixture::changeLogRows(master(), "UPDATE", "aiprojects", "pC"), 1);
        // The library reads its rows once more: pC under pD, counts as stored.
        const QStringList library = LibraryFixture::rows(*m_map->projectModel());
        const int folder = indexOfUID(library, "pD");
        const int moved = indexOfUID(library, "pC");
        QVERIFY(folder >= 0 && moved > folder);
        QCOMPARE(library.at(moved).section('|', 3, 3).toInt(), library.at(folder).section('|', 3, 3).toInt() + 1);
        QCOMPARE(library.at(moved).section('|', 5, 5),
                 ProjectListModel::countItemsForProject("pC", 0));
        screenshot("settingspane-library-moved.png");

        m_map->selectLibraryTab(2);
        m_map->contextTreeExpandAll();
        dragEntry("cH", "cH2");                                 // own subtree
        QCOMPARE(parentOf("aicontexts", "cH"), QString());
        dragEntry("cB", "cO");
        QTRY_COMPARE(parentOf("aicontexts", "cB"), QStringLiteral("cO"));
    }

    // Clear Manual Sorting: the backstage's commands ask first; "Cancel"
    // keeps the order, "Clear" drops it and the list shows the automatic
    // order. A read-only project is not asked and keeps its order.
    void clearManualSorting()
    {
        showProject("pA");
        m_map->hideLibraryInspector();
        QTRY_VERIFY(orderOf({"t1", "t2"}).size() == 2);
        const QStringList automatic = orderOf({"t1", "t2"});
        // A hand-made order: the two tasks the other way round.
        for (int i = 0; i < automatic.size(); ++i)
            QVERIFY(exec("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, super_uid, itemuid, sorting) "
                         "values (?, 'P', 'pA', '', ?, ?)",
                         {"o" + QString::number(i), automatic.at(i), automatic.size() - i}));
        const QStringList manual{automatic.at(1), automatic.at(0)};
        m_map->reloadAfterDrag();
        QTRY_COMPARE(orderOf({"t1", "t2"}), manual);
        const int rows = 2;

        // The backstage is made when first asked for.
        QVERIFY(QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "ribbonBackstage"));
        m_answer = 0;
        QMetaObject::invokeMethod(m_window.item("backstageClearSortingForCurrentProject"), "clicked");
        QTRY_COMPARE(m_dialogs.size(), 1);
        QCOMPARE(valueOf("select count(*) from aiitemsorting where aiprojects_uid='pA'").toInt(), rows);
        QCOMPARE(orderOf({"t1", "t2"}), manual);
        m_answer = 1;
        QMetaObject::invokeMethod(m_window.item("backstageClearSortingForCurrentProject"), "clicked");
        QTRY_COMPARE(m_dialogs.size(), 2);
        QCOMPARE(m_dialogs.last(), AIActionMapWidget::tr("Clear Manual Sorting"));
        QCOMPARE(valueOf("select count(*) from aiitemsorting where aiprojects_uid='pA'").toInt(), 0);
        QTRY_COMPARE(orderOf({"t1", "t2"}), automatic);

        // All projects: every order row goes.
        QVERIFY(exec("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, super_uid, itemuid, sorting) "
                     "values ('x1', 'P', 'pB', '', 't9', 1)"));
        QMetaObject::invokeMethod(m_window.item("backstageClearSortingForAll"), "clicked");
        QTRY_COMPARE(m_dialogs.size(), 3);
        QCOMPARE(valueOf("select count(*) from aiitemsorting where substr(aiprojects_uid, 1, 6) <> 'PSORT ' "
                         "and substr(aiprojects_uid, 1, 6) <> 'CSORT '").toInt(), 0);

        // A project the user may only read keeps its order, unasked.
        QVERIFY(exec("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, super_uid, itemuid, sorting) "
                     "values ('z1', 'P', 'sZ', '', 'z9', 1)"));
        showProject("sZ");
        QVERIFY(!m_map->askToClearSortingForCurrentProject());
        QCOMPARE(m_dialogs.size(), 3);
        QCOMPARE(valueOf("select count(*) from aiitemsorting where aiprojects_uid='sZ'").toInt(), 1);
    }

    // The Inbox row shows the "shared by me" marker while the Inbox is shared.
    void inboxSharedMarker()
    {
        m_map->selectLibraryTab(0);
        QQuickItem *library = m_window.item("menu_content_");
        m_map->updateInboxCounter();
        QCOMPARE(library->property("itemInboxPublishedByMe").toBool(), false);
        QVERIFY(exec("insert into aisyncmembers (uid, accessuid, accesstype) values ('mi', 'GLOBAL INBOX', 'PROJECT;3')"));
        m_map->updateInboxCounter();
        QCOMPARE(library->property("itemInboxPublishedByMe").toBool(), true);
        QList<QQuickItem *> markers;
        QTRY_VERIFY((markers.clear(), collect(library, "libraryInboxSharedMarker", markers),
                     std::any_of(markers.begin(), markers.end(), [](QQuickItem *m) {
                         return m->isVisible() && m->property("status").toInt() == 1;   // Image.Ready
                     })));
        QVERIFY(exec("update aisyncmembers set deleted_flag=1 where uid='mi'"));
        m_map->updateInboxCounter();
        QCOMPARE(library->property("itemInboxPublishedByMe").toBool(), false);
    }

    // A list row swiped to the left with Shift and the mouse shows its
    // action: "Delete" deletes the task; in the Trash "Undelete" restores it.
    // No drag starts and a Shift press without a swipe stays a Shift click.
    void rowSwipeWithTheMouse()
    {
        m_window.controller->goToProject("pA");
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = m_window.node("t1")));
        // The action's button is made at the row's first swipe and kept.
        QQuickItem *button = XAQMLHelper::findVisualItem(row, "swipeActionButton");
        QVERIFY(!button || !button->isVisible());
        swipe(row, -80);
        QTRY_VERIFY(row->property("swipeOpen").toBool());
        QTRY_VERIFY((button = XAQMLHelper::findVisualItem(row, "swipeActionButton")) && button->isVisible());
        QCOMPARE(button->property("label").toString(), QObject::tr("Delete"));
        QCOMPARE(valueOf("select coalesce(deleted_flag, 0) from aiitems where uid='t1'").toInt(), 0);
        // Only one row shows its action.
        QQuickItem *other = m_window.node("t2");
        QVERIFY(other);
        swipe(other, -80);
        QTRY_VERIFY(other->property("swipeOpen").toBool());
        QTRY_VERIFY(!row->property("swipeOpen").toBool());
        swipe(other, 80);                                         // back to the right: hidden
        QTRY_VERIFY(!other->property("swipeOpen").toBool());

        swipe(row, -80);
        QTRY_VERIFY(button->isVisible());
        clickAt(button);
        QTRY_COMPARE(valueOf("select coalesce(deleted_flag, 0) from aiitems where uid='t1'").toInt(), 1);

        m_window.controller->goToUID("GLOBAL DELETED");
        QTRY_VERIFY((row = m_window.node("t1")) && row->property("itemDeleted").toBool());
        // The list's delayed rebuilds after the delete have run.
        QTest::qWait(400);
        QTRY_VERIFY((row = m_window.node("t1")));
        swipe(row, -80);
        QTRY_VERIFY((button = XAQMLHelper::findVisualItem(row, "swipeActionButton")) && button->isVisible());
        QCOMPARE(button->property("label").toString(), QObject::tr("Undelete"));
        clickAt(button);
        QTRY_COMPARE(valueOf("select coalesce(deleted_flag, 0) from aiitems where uid='t1'").toInt(), 0);
    }

    // A horizontal touchpad swipe (wheel steps along x) opens and closes
    // the row's action; vertical steps do not.
    void rowSwipeWithTheTouchpad()
    {
        m_window.controller->goToProject("pA");
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = m_window.node("t2")));
        wheel(row, QPoint(0, -120));
        QVERIFY(!row->property("swipeOpen").toBool());
        for (int i = 0; i < 4; ++i)
            wheel(row, QPoint(-30, 0));
        QTRY_VERIFY(row->property("swipeOpen").toBool());
        for (int i = 0; i < 4; ++i)
            wheel(row, QPoint(30, 0));
        QTRY_VERIFY(!row->property("swipeOpen").toBool());
    }

    // A row's touchpad swipe and its right click share one mouse area: a
    // right click still opens the task menu on the row (selecting it
    // first), vertical wheel steps still scroll the list, and a row being
    // edited takes no swipe.
    void rowRightClickAndWheelShareAnArea()
    {
        m_window.controller->goToProject("pA");
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = m_window.node("t2")));
        m_map->selectItemByUID("t1", false);
        const QPoint p = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        QTest::mouseClick(m_window.root, Qt::RightButton, Qt::NoModifier, p);
        QTRY_VERIFY(row->property("isSelected").toBool());
        QTRY_VERIFY(!m_window.node("t1")->property("isSelected").toBool());
        QTest::keyClick(m_window.root, Qt::Key_Escape);
        // While the title is edited, horizontal steps open nothing.
        QVERIFY(QMetaObject::invokeMethod(row, "beginEdit"));
        QTRY_VERIFY(row->property("isEditing").toBool());
        for (int i = 0; i < 4; ++i)
            wheel(row, QPoint(-30, 0));
        QVERIFY(!row->property("swipeOpen").toBool());
        QVERIFY(QMetaObject::invokeMethod(row, "endEdit", Q_ARG(QVariant, false)));
        QTRY_VERIFY(!row->property("isEditing").toBool());
        for (int i = 0; i < 4; ++i)
            wheel(row, QPoint(-30, 0));
        QTRY_VERIFY(row->property("swipeOpen").toBool());
    }

    // A library entry's buttons are made while they show: a project's
    // delete button while the pointer is over the entry (and it deletes
    // from there, asking first) or while the entry is selected, the options
    // button of the selected entry, and the quick access filter on its
    // section header.
    void libraryEntryButtonsMadeWhenShown()
    {
        m_answer = 0;
        m_map->setProjectDockVisible(true);
        m_map->selectLibraryTab(1);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = libraryEntry("pB")));
        const auto shown = [&row](const char *name) {
            QQuickItem *button = XAQMLHelper::findVisualItem(row, QString::fromLatin1(name));
            return button && button->isVisible() ? button : nullptr;
        };
        QVERIFY(!shown("libraryDeleteButton"));
        QVERIFY(!shown("libraryOptionsButton"));
        QTest::mouseMove(m_window.root, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = shown("libraryDeleteButton")));
        QVERIFY(!shown("libraryOptionsButton"));
        clickAt(button);
        QTRY_COMPARE(m_dialogs.size(), 1);
        QCOMPARE(valueOf("select count(*) from aiprojects where uid='pB' and coalesce(deleted_flag, 0)=0").toInt(), 1);
        // The pointer gone, the button goes; selected, the entry shows both.
        QTest::mouseMove(m_window.root, QPoint(m_window.root->width() - 5, m_window.root->height() - 5));
        QTRY_VERIFY((row = libraryEntry("pB")) && !shown("libraryDeleteButton"));
        m_map->projectSelectionChangedInLibrary("pB");
        QTRY_VERIFY((row = libraryEntry("pB")) && shown("libraryOptionsButton") && shown("libraryDeleteButton"));
        // The Focus tab: its quick access header has its filter button.
        m_map->selectLibraryTab(0);
        QTRY_VERIFY((row = libraryEntry("INTERNAL QUICK ACCESS")) && shown("librarySectionHeaderButton"));
    }

    // A swipe to the left over the library hides the dock (kept in the
    // settings, as "Hide Library" does): Shift with a mouse drag, also over
    // a draggable project (no entry drag starts), or a touchpad's
    // horizontal swipe. Other movements leave it.
    void librarySwipeHidesTheDock_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("Shift drag left") << 0 << "GLOBAL INBOX" << "shift" << -80 << true;
        QTest::newRow("Shift drag left over a project") << 1 << "pA" << "shift" << -80 << true;
        QTest::newRow("Shift drag right") << 0 << "GLOBAL INBOX" << "shift" << 80 << false;
        QTest::newRow("drag left without Shift") << 0 << "GLOBAL INBOX" << "plain" << -80 << false;
        QTest::newRow("touchpad left") << 0 << "GLOBAL INBOX" << "wheel" << -30 << true;
        QTest::newRow("touchpad right") << 0 << "GLOBAL INBOX" << "wheel" << 30 << false;
        QTest::newRow("vertical wheel") << 0 << "GLOBAL INBOX" << "vertical" << -120 << false;
    }

    void librarySwipeHidesTheDock()
    {
        QFETCH(int, tab);
        QFETCH(QString, uid);
        QFETCH(QString, gesture);
        QFETCH(int, dx);
        QFETCH(bool, hidden);
        m_map->setProjectDockVisible(true);
        QQuickItem *dock = m_window.item("projectDock_");
        QVERIFY(dock);
        QTRY_VERIFY(dock->isVisible());
        m_map->selectLibraryTab(tab);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = libraryEntry(uid)));
        const QString parentBefore = valueOf("select coalesce(super_uid, '') from aiprojects where uid='pA'").toString();
        if (gesture == QLatin1String("shift")) {
            swipe(row, dx);
        } else if (gesture == QLatin1String("plain")) {
            const QPoint a = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
            QTest::mousePress(m_window.root, Qt::LeftButton, Qt::NoModifier, a);
            for (int i = 1; i <= 8; ++i)
                QTest::mouseMove(m_window.root, a + QPoint(dx * i / 8, 0));
            QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::NoModifier, a + QPoint(dx, 0));
        } else {
            for (int i = 0; i < 4; ++i)
                wheel(row, gesture == QLatin1String("wheel") ? QPoint(dx, 0) : QPoint(0, dx));
        }
        QTRY_COMPARE(m_map->projectDockIsVisible(), !hidden);
        QCOMPARE(dock->isVisible(), !hidden);
        if (hidden)
            QCOMPARE(QSettings().value("MainWindow/projectDock").toBool(), false);
        // No entry was moved by the gesture.
        QCOMPARE(valueOf("select coalesce(super_uid, '') from aiprojects where uid='pA'").toString(), parentBefore);
        m_map->setProjectDockVisible(true);
        QTRY_VERIFY(dock->isVisible());
    }

    // After a horizontal swipe of the kanban board it rests with a lane in
    // the middle of the view; while a card moves the lanes do not scroll.
    void boardSnapsToALane()
    {
        for (int i = 0; i < 4; ++i)
            QVERIFY(exec("insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET, deleted_flag) "
                         "values (?, ?, 'P', 'pA', 0)",
                         {"lx" + QString::number(i), "Extra " + QString::number(i)}));
        m_window.root->resize(900, 800);
        m_window.controller->goToProject("pA");
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"));
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QCOMPARE(m_map->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
        QQuickItem *scroll = m_window.item("mapScrollView");
        QTRY_VERIFY(scroll->property("contentWidth").toReal() > scroll->width() + 400);
        QCOMPARE(scroll->property("contentX").toReal(), 0.0);
        // A drag on the board between the lanes' cards, to the left.
        const QPoint a = scroll->mapToScene(QPointF(scroll->width() - 60, scroll->height() - 40)).toPoint();
        QTest::mousePress(m_window.root, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 12; ++i) {
            QTest::qWait(16);
            QTest::mouseMove(m_window.root, a - QPoint(25 * i, 0));
        }
        QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::NoModifier, a - QPoint(300, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!scroll->property("moving").toBool() && scroll->property("contentX").toReal() > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(isSnapped(scroll), 60000);
    }

    // Pictures of the project pane with owner and team pills and of a role
    // picker in its balloon (written under X only).
    void screenshots()
    {
        QVERIFY(exec("insert into aiprojectcontext (uid, projectuid, contextuid, type) values "
                     "('s1', 'pB', 'cB', 'O'), ('s2', 'pB', 'cH', 'T'), ('s3', 'pB', 'cO', 'T')"));
        m_window.root->resize(1500, 1000);
        showProject("pB");
        QQuickItem *pane = m_window.item("mapExtPSInspectorDetails");
        QTRY_COMPARE(pane->property("raci_T_PillCount").toInt(), 2);
        QCOMPARE(pane->property("raci_O_PillCount").toInt(), 1);
        // The participants in view.
        QObject *flick = m_window.item("projectSettingsScroller")->property("contentItem").value<QObject *>();
        QVERIFY(flick);
        flick->setProperty("contentY", 330);
        screenshot("settingspane-pills.png");
        press(m_window.item("projectSettingsAdd_T"));
        QQuickItem *picker = m_window.item("extProjectInspectorRACIInPlacePickerSelector");
        QTRY_VERIFY(picker->isVisible() && rowFor(picker, "cH"));
        screenshot("settingspane-popover-picker.png");
    }

private:
    void showProject(const QString &uid)
    {
        m_map->projectSelectionChangedInLibrary(uid, true);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), uid);
        m_map->showLibraryInspector();
        QTRY_COMPARE(m_window.item("mapExtPSInspectorDetails")->property("projectUID").toString(), uid);
        QTRY_VERIFY(m_window.item("mapExtPSInspectorDetails")->isVisible());
    }

    void showContext(const QString &uid)
    {
        m_map->contextSelectionChanged(uid, true);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), uid);
        m_map->showLibraryInspector();
        QTRY_COMPARE(m_window.item("mapExtCSInspectorDetails")->property("contextUID").toString(), uid);
        QTRY_VERIFY(m_window.item("mapExtCSInspectorDetails")->isVisible());
    }

    // A click on a control of a pane or picker, as the button's own signal.
    void press(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(item->isVisible());
        QMetaObject::invokeMethod(item, "clicked");
    }

    static QQuickItem *findRow(QQuickItem *picker, const char *rowName, const char *uidProperty, const QString &uid)
    {
        QList<QQuickItem *> rows;
        collect(picker, QLatin1String(rowName), rows);
        for (QQuickItem *row : rows)
            if (row->isVisible() && row->property(uidProperty).toString() == uid)
                return row;
        return nullptr;
    }
    static QQuickItem *rowFor(QQuickItem *picker, const QString &uid)
    {
        return findRow(picker, "contextRow", "rowUID", uid);
    }
    static QQuickItem *projectRow(QQuickItem *picker, const QString &uid)
    {
        return findRow(picker, "projectRow", "rowUID", uid);
    }

    // The given tasks in the order the list shows them.
    QStringList orderOf(const QStringList &uids) const
    {
        QStringList out;
        for (const QString &row : m_window.rowTexts())
            if (uids.contains(row.section('|', 1, 1)))
                out << row.section('|', 1, 1);
        return out;
    }

    static int indexOfUID(const QStringList &rows, const QString &uid)
    {
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).section('|', 2, 2) == uid)
                return i;
        return -1;
    }

    // Shift and a horizontal mouse drag over a row.
    void swipe(QQuickItem *row, int dx)
    {
        const QPoint a = row->mapToScene(QPointF(qMin<qreal>(row->width() / 2, 120), row->height() / 2)).toPoint();
        QTest::mousePress(m_window.root, Qt::LeftButton, Qt::ShiftModifier, a);
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(m_window.root, a + QPoint(dx * i / 8, 0));
        QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::ShiftModifier, a + QPoint(dx, 0));
        QCoreApplication::processEvents();
    }

    // One wheel step over an item, as a touchpad sends it.
    void wheel(QQuickItem *item, const QPoint &angleDelta)
    {
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QWheelEvent event(p, m_window.root->mapToGlobal(p.toPoint()), QPoint(), angleDelta, Qt::NoButton,
                          Qt::NoModifier, Qt::ScrollUpdate, false);
        QCoreApplication::sendEvent(m_window.root, &event);
        QCoreApplication::processEvents();
    }

    void clickAt(QQuickItem *item)
    {
        const QPoint p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, p);
    }

    // The board rests where the lane snapping leaves it.
    bool isSnapped(QQuickItem *scroll) const
    {
        const int x = qRound(scroll->property("contentX").toReal());
        return x > 0 && m_map->kanbanSwimLaneSnapXForSwipeX(x, 0, qRound(scroll->width())) == x;
    }

    // The library row of an entry (the list's rows, not a search of the
    // whole window).
    QQuickItem *libraryEntry(const QString &uid) const
    {
        QQuickItem *list = m_window.item("libraryList");
        QQuickItem *content = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
        for (QQuickItem *row : content ? content->childItems() : QList<QQuickItem *>())
            if (row->isVisible() && row->property("entryUID").toString() == uid)
                return row;
        return nullptr;
    }

    // Drags one library entry onto another with the mouse.
    void dragEntry(const QString &from, const QString &to)
    {
        QQuickItem *source = nullptr;
        QQuickItem *target = nullptr;
        m_window.item("libraryList")->setProperty("contentY", 0);
        QTRY_VERIFY2((source = libraryEntry(from)) && (target = libraryEntry(to)), qPrintable(from + " " + to));
        const QPoint a = source->mapToScene(QPointF(source->width() / 2, source->height() / 2)).toPoint();
        const QPoint b = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mousePress(m_window.root, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(m_window.root, a + (b - a) * i / 10);
        QTest::mouseMove(m_window.root, b + QPoint(1, 1));
        QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::NoModifier, b + QPoint(1, 1));
        QCoreApplication::processEvents();
    }

    void screenshot(const QString &name)
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        QTest::qWait(200);
        const QImage image = m_window.root->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(name));
    }

    MainWindowHarness::Window m_window;
    AIActionMapWidget *m_map = nullptr;
    QStringList m_dialogs;
    int m_answer = 1;
};

QUENMARK_TEST_MAIN(TestSettingsPanes)
#include "tst_settingspanes.moc"

// Options of library entries on the real main window: Edit, Share and Delete
// by the project's share state, a context's and the dashboard's options, the
// quick access filter of the section header (stored, with and without
// reload), the tabs' add and remove pickers, and the tutorial entries in
// the library. With QUENMARK_SCREENSHOTS set (under X) it saves
// library-options.png and tutorial-library.png.
#include "MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowHelp.h"

#include "models/PickerActionObject.h"
#include "models/ProjectListModel.h"

#include <QSettings>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Looks the connection up by name at each call, so no test keeps a database handle across the
// closing of one window and the opening of the next.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// Returns false when the statement fails, so that a caller can wrap it in QVERIFY and stop at a
// broken insert.
bool exec(const QString &sql)
{
    QSqlQuery query(master());
    return query.exec(sql);
}

// Returns the first column of the first row as a number. A failed query or an empty result gives
// -1, which cannot be mistaken for a real count of 0.
int count(const QString &sql)
{
    QSqlQuery query(sql, master());
    return query.next() ? query.value(0).toInt() : -1;
}

// Flattens a picker list to "label/action" strings so that one QCOMPARE checks texts, actions and
// order together. A separator has an empty label and the action "-", hence "/-"; an object of
// another type, or a null one, becomes "?" and fails the comparison.
QStringList entries(const QList<QObject *> &list)
{
    QStringList out;
    for (QObject *o : list) {
        auto *e = qobject_cast<PickerActionObject *>(o);
        out << (e ? e->label() + "/" + e->action() : QString("?"));
    }
    return out;
}
} // namespace

// Every test function, and every data row of entryOptions(), runs between its own init() and
// cleanup(), so it starts with a newly opened window and the answer 0 to every question.
class TestLibraryOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        // Installed before the window opens, so that a question asked while it opens already gets
        // an answer. Tests that count questions or read their texts put their own responder in its
        // place.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
        QVERIFY(m_window.open());
        // A joined project the owner lets the user edit.
        QVERIFY(exec("insert into aiprojects (uid, name, informonprogress) values ('sW', 'Shared W', 'key-2')"));
        // The digit after "PROJECT;" is the right given to the user: 1 lets them edit, which is
        // why entryOptions() expects "Edit" for sW.
        QVERIFY(exec("insert into aisyncmembers (uid, accessuid, accesstype) values ('m3', 'sW', 'PROJECT;1')"));
    }

    void cleanup()
    {
        // Some tests install responders that hold references to their local variables. Those are
        // gone once the test has returned, so the responder is dropped before closing the window
        // can call it.
        XAQMLHelper::setResponder(nullptr);
        // Copied first and checked last: a failing QVERIFY2 leaves the function at once, and the
        // window has to be closed by then.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void entryOptions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("expected");
        // The five entries of a project the user may both share and delete: three options with a
        // separator between each two.
        const QStringList full{"Edit/EDIT_PROJECT", "/-", "Share Project/SHARE_PROJECT", "/-",
                               "Delete Project/REMOVE_PROJECT"};
        QTest::newRow("not shared") << "P" << "pB" << full;
        QTest::newRow("own shared project (2)") << "P" << "pA" << full;
        QTest::newRow("joined, may edit (1)") << "P" << "sW" << QStringList{"Edit/EDIT_PROJECT"};
        QTest::newRow("joined, read only (0)") << "P" << "sZ" << QStringList{};
        QTest::newRow("inbox") << "P" << "GLOBAL INBOX" << QStringList{};
        QTest::newRow("context") << "C" << "cH" << QStringList{"Edit/EDIT_CONTEXT", "/-", "Delete Context/REMOVE_CONTEXT"};
        QTest::newRow("dashboard") << "D" << "INTERNAL PROJECT DASHBOARD" << QStringList{"Edit/EDIT_DASHBOARD"};
        // The uid is that of the first row, which gets all five entries; only the unknown kind
        // makes the list empty.
        QTest::newRow("other kind") << "X" << "pB" << QStringList{};
    }

    void entryOptions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, uid);
        QFETCH(QStringList, expected);
        QCOMPARE(entries(m_window.map()->actionBarShowOptionsForSelection(kind, uid)), expected);
    }

    // Sends the picker's chosen action straight to the work area, without opening the picker, and
    // watches how many questions follow and whether the project is still there.
    void removeOptionAsksAndDeletes()
    {
        int questions = 0;
        XAQMLHelper::setResponder([&questions](const QString &, const QStringList &) { ++questions; return 0; });
        // A project with tasks asks first; cancelled, it stays.
        m_window.map()->actionBarShowOptionsForSelectionChanged("REMOVE_PROJECT", "pB");
        QTRY_COMPARE(questions, 1);
        // Either form of "not deleted" counts, 0 or null, so a row that was removed and a row that
        // was merely marked as deleted would both give 0 here.
        QCOMPARE(count("select count(*) from aiprojects where uid='pB' and (deleted_flag=0 or deleted_flag is null)"), 1);
        m_window.map()->actionBarShowOptionsForSelectionChanged("REMOVE_PROJECT", "");
        m_window.map()->actionBarShowOptionsForSelectionChanged("UNKNOWN", "pB");
        // That nothing happens cannot be polled for. The pause gives a late question from the
        // empty uid or the unknown action time to arrive before the count is compared with the 1
        // from above.
        QTest::qWait(120);
        QCOMPARE(questions, 1);
    }

    void quickAccessHeader()
    {
        QCOMPARE(entries(m_window.map()->librarySectionHeaderSelection("INTERNAL QUICK ACCESS")),
                 (QStringList{"Flagged/QUICK_FLAGGED", "/-", "Red Traffic Light/QUICK_RED",
                              "Yellow Traffic Light/QUICK_YELLOW", "/-", "Upcoming/QUICK_UPCOMING",
                              "Running/QUICK_RUNNING", "Overdue/QUICK_OVERDUE"}));
        QVERIFY(m_window.map()->librarySectionHeaderSelection("INTERNAL JOINED PROJECTS").isEmpty());

        // Taken from the root context, so the test reads the same model object that is exposed to
        // the QML under this name.
        auto *focus = qobject_cast<ProjectListModel *>(
            m_window.engine->rootContext()->contextProperty("focusSelectionModel").value<QObject *>());
        QVERIFY(focus);
        // The starting rows are only compared with themselves after the call without reload.
        const QStringList flagged = LibraryFixture::uids(*focus);
        // Without reload: stored and set, the rows stay.
        m_window.map()->setQuickAccessLoader("QUICK_RED", false);
        QCOMPARE(QSettings().value("QuickAccessLoader").toString(), QStringLiteral("QUICK_RED"));
        QCOMPARE(LibraryFixture::uids(*focus), flagged);
        // From the header picker: stored and reloaded (red projects: pA, pD).
        m_window.map()->librarySectionHeaderSelectionChanged("QUICK_RED");
        const QStringList red = LibraryFixture::uids(*focus);
        QVERIFY(red.contains("pD"));
        QVERIFY(!red.contains("pB"));
        // An action that is no quick access filter must leave the stored one alone, so the setting
        // still holds QUICK_RED from the call before.
        m_window.map()->librarySectionHeaderSelectionChanged("SOMETHING ELSE");
        QCOMPARE(QSettings().value("QuickAccessLoader").toString(), QStringLiteral("QUICK_RED"));
    }

    // The pickers report a choice by its position in the list, so the texts, their order and the
    // reported size have to agree for each tab and selection.
    void tabPickers()
    {
        AIActionMapWidget *map = m_window.map();
        QCOMPARE(map->focusActionPickerList(),
                 (QStringList{"Add Project", "Add Project from Template...", "Add Context"}));
        map->selectLibraryTab(1);
        map->projectSelectionChangedInLibrary("pA");
        QTRY_COMPARE(map->selectedLibraryUID(), QStringLiteral("pA"));
        QCOMPARE(map->projectsActionPickerList(),
                 (QStringList{"Add Project", "Add Subproject", "Add Project from Template...", "Add Context",
                              "Save as Template...", "Delete Project"}));
        QCOMPARE(map->projectsActionPickerListSize(), 6);

        // With a fixed list selected: four entries, positions 4 and 5 do nothing.
        QMetaObject::invokeMethod(m_window.item("menu_content_"), "activateEntry", Q_ARG(QVariant, QString("GLOBAL DELETED")));
        QTRY_COMPARE(map->selectedLibraryUID(), QStringLiteral("GLOBAL DELETED"));
        QCOMPARE(map->projectsActionPickerListSize(), 4);
        int questions = 0;
        XAQMLHelper::setResponder([&questions](const QString &, const QStringList &) { ++questions; return 0; });
        // In the list of six, position 5 is "Delete Project". The list now ends at position 3, so
        // the same number must neither ask nor delete.
        QCOMPARE(map->projectsActionPickerSelectionChanged(5), 0);
        QTest::qWait(100);
        QCOMPARE(questions, 0);

        // Contexts: the third entry adds a subcontext of the selected context.
        map->selectLibraryTab(2);
        map->contextSelectionChanged("cH");
        QTRY_COMPARE(map->selectedLibraryUID(), QStringLiteral("cH"));
        QCOMPARE(map->contextsActionPickerList(),
                 (QStringList{"Add Project", "Add Project from Template...", "Add Subcontext", "Delete Context"}));
        // Counted before the choice, so the check holds whatever number of subcontexts the fixture
        // has.
        const int subs = count("select count(*) from aicontexts where super_uid='cH'");
        map->contextsActionPickerSelectionChanged(2);
        QTRY_COMPARE(count("select count(*) from aicontexts where super_uid='cH'"), subs + 1);
        map->endEdit(false);
        const int projects = count("select count(*) from aiprojects");
        // Position 0 is "Add Project" on the contexts tab too, so this time a row in aiprojects
        // must appear.
        map->contextsActionPickerSelectionChanged(0);
        QTRY_COMPARE(count("select count(*) from aiprojects"), projects + 1);
        map->endEdit(false);
    }

    void optionsButtonOpensThePicker()
    {
        AIActionMapWidget *map = m_window.map();
        map->selectLibraryTab(1);
        map->projectSelectionChangedInLibrary("pB");
        QTRY_COMPARE(map->selectedLibraryUID(), QStringLiteral("pB"));
        QQuickItem *button = nullptr;
        // The assignment sits inside the polled expression: each try searches the items again, and
        // the last hit stays in the pointer for the click below.
        QTRY_VERIFY((button = visibleItem("libraryOptionsButton")) != nullptr);
        QMetaObject::invokeMethod(button, "clicked");
        QQuickItem *list = m_window.item("menu_content_");
        // Searched among the QObject children of the list, not among the visual items that
        // visibleItem() walks.
        QObject *picker = list->findChild<QObject *>("actionBarActionPicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("visible").toBool());
        QCOMPARE(picker->property("entryUID").toString(), QStringLiteral("pB"));
        // pB is not shared, so the picker holds the full list: three options and two separators.
        QCOMPARE(picker->property("actionList").toList().size(), 5);
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("library-options.png"));
        }
        QMetaObject::invokeMethod(picker, "close");
    }

    void tutorialEntriesInTheLibrary()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
        m_window.controller->help()->createTutorial();
        AIActionMapWidget *map = m_window.map();
        map->selectLibraryTab(1);
        // Both tutorial projects must be on screen; a row in the database alone would not satisfy
        // this.
        QTRY_VERIFY(visibleEntry("MDEMOPROJECT-TUTORIAL-1") && visibleEntry("MDEMOPROJECT-TUTORIAL-2"));
        map->projectSelectionChangedInLibrary("MDEMOPROJECT-TUTORIAL-1");
        QTRY_VERIFY(m_window.rowTexts().size() >= 5);
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("tutorial-library.png"));
        }
        // Again: refused, nothing added.
        QStringList dialogs;
        // Keeps the first text of each dialog. Comparing the whole list later also proves that
        // exactly one dialog came up.
        XAQMLHelper::setResponder([&dialogs](const QString &, const QStringList &texts) {
            dialogs << texts.value(0);
            return 0;
        });
        const int tasks = count("select count(*) from aiitems");
        m_window.controller->help()->createTutorial();
        QCOMPARE(dialogs, QStringList{"Tutorial entries already exist"});
        QCOMPARE(count("select count(*) from aiitems"), tasks);
    }

private:
    // Walks the visual tree breadth first from the window's content item and returns the first
    // visible item of that name. Hidden items of the same name are passed over, though their
    // children are still searched; nullptr means none was found.
    QQuickItem *visibleItem(const QString &name) const
    {
        QList<QQuickItem *> pending{m_window.root->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == name && item->isVisible())
                return item;
            pending << item->childItems();
        }
        return nullptr;
    }

    QQuickItem *visibleEntry(const QString &uid) const { return visibleItem("libraryEntry_" + uid); }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestLibraryOptions)
#include "tst_libraryoptions.moc"

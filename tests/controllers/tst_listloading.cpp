// Opening a list on the real main window: the task-kind filter it is given
// (none when the user picks a list), the
// menu entries that apply to each kind of list, the view a context list
// opens in, and a choice in the date or duration bar ending a search.
#include "MainWindowHarness.h"

#include <QAction>
#include <QSettings>
#include <QtTest>

using MW = MainWindowQMLIntegrated;

namespace {
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The checked items of the View menu's task-kind filter, in menu order
// (Off, Intelligent, Actions, Information, Decisions).
QString filterMarks(MW *controller)
{
    QString marks;
    for (int c = MW::CmdAIDFilterOff; c <= MW::CmdAIDFilterDecisions; ++c)
        marks += controller->menuAction(MW::MenuCommand(c))->isChecked() ? '1' : '0';
    return marks;
}
} // namespace

class TestListLoading : public QObject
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
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "tI", "GLOBAL INBOX", {{"task_type", 1}});
        LibraryFixture::task(db, "tD", "pA", {{"task_type", 2}});
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        m_window.close();
    }

    // A task-kind filter chosen for one list is gone when the user picks
    // the next one: the list, the ribbon and the View menu show no filter.
    void taskKindFilterDoesNotCarryOver()
    {
        MW *c = m_window.controller;
        AIActionMapWidget *map = m_window.map();
        c->goToInbox();
        QTRY_COMPARE(m_window.model()->selectedProjectUID(), QStringLiteral("GLOBAL INBOX"));
        c->menuAction(MW::CmdAIDFilterInformation)->trigger();
        QCOMPARE(map->AIDFilterMask, 2);
        QCOMPARE(m_window.model()->getItemsUIDListForModel(), QStringList{"tI"});

        c->goToProject("pA");
        QTRY_COMPARE(m_window.model()->selectedProjectUID(), QStringLiteral("pA"));
        QCOMPARE(map->AIDFilterMask, 0);
        QCOMPARE(map->taskFilterPickerSelection(), 0);
        QCOMPARE(filterMarks(c), QStringLiteral("10000"));
        const QStringList shown = m_window.model()->getItemsUIDListForModel();
        QVERIFY2(shown.contains("tD") && shown.contains("t1"), qPrintable(shown.join(",")));
    }

    void filterPresetIsApplied_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << 0 << QStringList{"t7", "t8", "tI"};
        QTest::newRow("all three kinds") << 7 << QStringList{"t7", "t8", "tI"};
        QTest::newRow("information") << 2 << QStringList{"tI"};
    }

    // The filter a list is opened with (the history passes the recorded
    // one) replaces the one shown before.
    void filterPresetIsApplied()
    {
        QFETCH(int, preset);
        QFETCH(QStringList, shown);
        AIActionMapWidget *map = m_window.map();
        map->AIDFilterMask = 4;
        m_window.dock()->reloadItemsBySelection("GLOBAL INBOX", true, 0, preset, -1, QString(), 0);
        QCOMPARE(map->AIDFilterMask, preset);
        QCOMPARE(sorted(m_window.model()->getItemsUIDListForModel()), shown);
    }

    // Which View and Share menu entries apply, by list (C completed, S
    // structure, I in-place sub-folders, H share, O share on cloud).
    void menuEntriesFollowTheList_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<QString>("flags"); // C S I H O
        QTest::newRow("completed") << "GLOBAL COMPLETED" << 0 << "00010";
        QTest::newRow("trash") << "GLOBAL DELETED" << 0 << "00010";
        QTest::newRow("dashboard") << "INTERNAL PROJECT DASHBOARD" << 0 << "00000";
        QTest::newRow("next steps") << "INTERNAL REVIEW NEXT STEPS" << 0 << "10110";
        QTest::newRow("today, shown as next steps") << "INTERNAL REVIEW TODAY" << 0 << "10110";
        QTest::newRow("duration") << "INTERNAL REVIEW DURATION" << 0 << "10110";
        QTest::newRow("everything") << "INTERNAL REVIEW EVERYTHING" << 0 << "10110";
        QTest::newRow("inbox") << "GLOBAL INBOX" << 0 << "11111";
        QTest::newRow("project") << "pA" << 0 << "11111";
        QTest::newRow("joined shared project") << "sZ" << 3 << "11111";
        QTest::newRow("context") << "cH" << 1 << "10110";
    }

    void menuEntriesFollowTheList()
    {
        QFETCH(QString, uid);
        QFETCH(int, loadFlag);
        QFETCH(QString, flags);
        MW *c = m_window.controller;
        AIActionDockWidget *dock = m_window.dock();
        // From a list with the opposite answers where there are any.
        dock->reloadItemsBySelection(flags == "11111" ? "INTERNAL PROJECT DASHBOARD" : "pB", true, 0, 0, -1,
                                     QString(), 0);
        dock->reloadItemsBySelection(uid, true, loadFlag, 0, -1, QString(), 0);
        const auto bits = [](std::initializer_list<bool> list) {
            QString out;
            for (bool on : list)
                out += on ? QLatin1Char('1') : QLatin1Char('0');
            return out;
        };
        const QString dockFlags = bits({dock->showCompletedMenuEnabled(), dock->showTaskStructureMenuEnabled(),
                                        dock->showInPlaceSubprojectsMenuEnabled(), dock->shareMenuEnabled(),
                                        dock->shareOnCloudMenuEnabled()});
        QCOMPARE(dockFlags, flags);
        QCOMPARE(dock->showInPlaceSubcontextsMenuEnabled(), dock->showInPlaceSubprojectsMenuEnabled());
        // The main window's entries follow.
        const QString menuFlags = bits({c->menuAction(MW::CmdShowCompleted)->isEnabled(),
                                        c->menuAction(MW::CmdShowStructure)->isEnabled(),
                                        c->menuAction(MW::CmdInPlaceSubprojects)->isEnabled(),
                                        c->menuAction(MW::CmdSendListByEmail)->isEnabled(),
                                        c->menuAction(MW::CmdShareProject)->isEnabled()});
        QCOMPARE(menuFlags, flags);
        QCOMPARE(c->menuAction(MW::CmdInPlaceSubcontexts)->isEnabled(), flags.at(2) == '1');
        for (MW::MenuCommand share : {MW::CmdCreateReport, MW::CmdExportImage, MW::CmdExportCSV})
            QCOMPARE(c->menuAction(share)->isEnabled(), flags.at(3) == '1');
    }

    // Projects open in their default view; a context list always opens as
    // a list, whatever the view settings say.
    void defaultViewByKind_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<int>("style");
        QTest::newRow("project") << "pA" << 0 << int(AIActionMapWidget::XA_MapStyle_LRDiagram);
        QTest::newRow("joined shared project") << "sZ" << 3 << int(AIActionMapWidget::XA_MapStyle_LRDiagram);
        QTest::newRow("context") << "cH" << 1 << int(AIActionMapWidget::XA_MapStyle_Tree);
        QTest::newRow("context with its own stored view") << "cO" << 1 << int(AIActionMapWidget::XA_MapStyle_Tree);
    }

    void defaultViewByKind()
    {
        QFETCH(QString, uid);
        QFETCH(int, loadFlag);
        QFETCH(int, style);
        QSettings settings;
        settings.setValue("taskViewDefaultStyleForProjects", 2); // the mind map
        settings.setValue("DefaultViewStyleEnabledForProject-cO", 1);
        settings.setValue("DefaultViewStyleForProject-cO", 4); // the kanban board
        AIActionDockWidget *dock = m_window.dock();
        // From a list shown in another style.
        dock->reloadItemsBySelection("pB", true, 0, 0, -1, QString(), 0);
        m_window.map()->viewAsWBS();
        QCOMPARE(int(m_window.map()->mapStyle()), int(AIActionMapWidget::XA_MapStyle_WBS));
        dock->reloadItemsBySelection(uid, true, loadFlag, 0, -1, QString(), 0);
        QCOMPARE(int(m_window.map()->mapStyle()), style);
        QCOMPARE(m_window.model()->selectedProjectUID(), uid);
    }

    // A choice in the date or duration bar shows that window without the
    // search that was running: the field is emptied and the search ends.
    void barChoiceEndsTheSearch_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::newRow("date bar") << "INTERNAL REVIEW NEXT STEPS";
        QTest::newRow("duration bar") << "INTERNAL REVIEW DURATION";
    }

    void barChoiceEndsTheSearch()
    {
        QFETCH(QString, uid);
        AIActionMapWidget *map = m_window.map();
        AIActionDockWidget *dock = m_window.dock();
        dock->reloadItemsBySelection(uid, true, 0, 0, -1, QString(), 0);
        QQuickItem *field = m_window.item("searchFieldInputDesktop");
        QVERIFY(field);
        map->setSearchText("Task");
        map->startSearch();
        QTRY_COMPARE(m_window.model()->searchString(), QStringLiteral("Task"));
        QVERIFY(m_window.item("mapSearchOptionsRow")->isVisible());

        map->pickerbarSelectionChanged(QString(), 1);
        QCOMPARE(m_window.model()->searchString(), QString());
        QCOMPARE(m_window.model()->selectedProjectUID(), uid);
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!m_window.item("mapSearchOptionsRow")->isVisible());
        QCOMPARE(map->searchText(), QString());
    }

private:
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestListLoading)
#include "tst_listloading.moc"

// Opening a list on the real main window: the task-kind filter it is given
// (none when the user picks a list), the
// menu entries that apply to each kind of list, the view a context list
// opens in, and a choice in the date or duration bar ending a search.
#include "MainWindowHarness.h"

#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "core/SpecialList.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "controllers/mainwindow/MainWindowImports.h"
#include "exchange/XAImportManager.h"
#include "models/ProjectListModel.h"
#include "models/XADashboardTileReader.h"
#include "models/XALibraryCountReader.h"
#include "models/XALibraryCounts.h"
#include "ui/CalendarBarList.h"
#include "ui/CalendarBarObject.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QSemaphore>
#include <QSettings>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtTest>

#include <memory>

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
        XADashboardTileReader::setWorkerHook({});
        XALibraryCounts::setWorkerHook({});
        XADashboardTileReader::setWorkerThreshold(m_threshold);
        if (m_hold)
            m_hold->release(100);
        m_hold.reset();
        if (m_libraryHold)
            m_libraryHold->release(100);
        m_libraryHold.reset();
        XAQMLHelper::setResponder(nullptr);
        m_window.close();
    }

    // A day list of a large library is read on a worker: the list on
    // screen stays until it comes, then the rows (the repeating task's
    // occurrences among them) and the scope bar's projects and contexts
    // are those the window reads itself.
    void dayListsReadOnWorker_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("overdue") << QString(SpecialList::Overdue);
        QTest::newRow("today") << QString(SpecialList::Today);
        QTest::newRow("this week") << QString(SpecialList::ThisWeek);
    }

    void dayListsReadOnWorker()
    {
        QFETCH(QString, list);
        addDatedTasks();
        AIActionDockWidget *dock = m_window.dock();
        AIActionMapWidget *map = m_window.map();
        XADashboardTileReader::setWorkerThreshold(1000000000);
        dock->reloadItemsBySelection(list, true, 0, 0, -1, QString(), 0);
        QVERIFY(!dock->listReadPending());
        const QStringList here = listRows();
        const QStringList hereProjects = map->currentViewProjectNameList();
        const QStringList hereContexts = map->currentViewContextNameList();
        QVERIFY2(here.size() >= 3, qPrintable(here.join(" ")));
        QVERIFY(hereContexts.contains("@Worker"));

        dock->reloadItemsBySelection("GLOBAL INBOX", true, 0, 0, -1, QString(), 0);
        XADashboardTileReader::setWorkerThreshold(0);
        holdWorker();
        dock->reloadItemsBySelection(list, true, 0, 0, -1, QString(), 0);
        QVERIFY(dock->listReadPending());
        QCOMPARE(m_window.model()->selectedProjectUID(), QString("GLOBAL INBOX"));
        m_hold->release(100);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->listReadPending(), 60000);
        QCOMPARE(m_window.model()->selectedProjectUID(), QString(SpecialList::NextSteps));
        QCOMPARE(listRows(), here);
        QCOMPARE(map->currentViewProjectNameList(), hereProjects);
        QCOMPARE(map->currentViewContextNameList(), hereContexts);
    }

    // A mind map imported from the File menu whose project holds more tasks
    // than a large library's threshold (many topics under one root) is
    // shown from a worker (so is one whose count the library has not read
    // yet, as after the import): the list on screen stays until it comes,
    // then it holds every topic and its rows are those the window reads
    // itself, uid by uid. A counted project under the threshold is read at
    // once.
    void importedLargeMapReadOnWorker()
    {
        QByteArray map = "<map version=\"1.0.1\"><node TEXT=\"Imported map\">";
        int topics = 0;
        for (int i = 0; i < 300; ++i) {
            map += "<node TEXT=\"Topic " + QByteArray::number(i) + "\">";
            ++topics;
            for (int j = 0; i % 10 == 0 && j < 2; ++j, ++topics)
                map += "<node TEXT=\"Subtopic " + QByteArray::number(i) + "." + QByteArray::number(j) + "\"/>";
            map += "</node>";
        }
        map += "</node></map>";
        const QString path = TestEnvironment::writeHomeFile(QStringLiteral("big.mm"), map);
        QVERIFY(!path.isEmpty());
        XAImportManager::setFileChooser([path](const QString &, const QString &) { return path; });
        AIActionDockWidget *dock = m_window.dock();
        dock->reloadItemsBySelection("GLOBAL INBOX", true, 0, 0, -1, QString(), 0);
        holdWorker();
        XADashboardTileReader::setWorkerThreshold(100);
        const QStringList before = listRows();
        QVERIFY(QMetaObject::invokeMethod(m_window.controller, "importMindMap"));
        XAImportManager::setFileChooser({});
        QSqlQuery project(QSqlDatabase::database("MASTER"));
        QVERIFY(project.exec("select uid from aiprojects where name = 'Imported map'") && project.next());
        const QString uid = project.value(0).toString();
        QVERIFY(dock->listReadPending());
        QCOMPARE(listRows(), before);
        m_hold->release(100);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->listReadPending(), 60000);
        QCOMPARE(m_window.model()->selectedProjectUID(), uid);
        const QStringList shown = rowsOf(m_window.model());
        int tasks = 0;
        for (const QString &row : shown)
            tasks += SpecialList::isMarkerRowUID(row.section(QLatin1Char('|'), 0, 0)) ? 0 : 1;
        QCOMPARE(tasks, topics);
        ActionModel here(QSqlDatabase::database("MASTER"), m_window.model()->listQuery());
        QCOMPARE(shown, rowsOf(&here));

        // The library's counts come from their worker (the imported
        // project's is its topics); a small project is then read at once.
        const auto counter = [this](const QString &project) {
            ProjectListModel *library = m_window.map()->projectModel();
            const QModelIndex row = library->indexForUID(project);
            return row.sibling(row.row(), ProjectListModel::ColumnCount).data(Qt::DisplayRole).toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(counter(uid), QString::number(topics), 60000);
        QVERIFY(!counter("pA").isEmpty());
        dock->reloadItemsBySelection("pA", true, 0, 0, -1, QString(), 0);
        QVERIFY(!dock->listReadPending());
        QCOMPARE(m_window.model()->selectedProjectUID(), QString("pA"));
        // The imported project, counted now, is still read on the worker.
        dock->reloadItemsBySelection(uid, true, 0, 0, -1, QString(), 0);
        QVERIFY(dock->listReadPending());
        QTRY_VERIFY_WITH_TIMEOUT(!dock->listReadPending(), 60000);
        QCOMPARE(rowsOf(m_window.model()), shown);
    }

    // A date button's list of a large library comes from a worker too, with
    // the rows the window's own reading gives; the list on screen stays
    // until it comes.
    void dateButtonListReadOnWorker()
    {
        addDatedTasks();
        AIActionDockWidget *dock = m_window.dock();
        AIActionMapWidget *map = m_window.map();
        dock->reloadItemsBySelection(SpecialList::NextSteps, true, 0, 0, -1, QString(), 0);
        const QList<CalendarBarObject *> bars = map->calendarBarList()->bars();
        int week = -1;
        for (int i = 0; i < bars.size() && week < 0; ++i)
            week = bars.at(i)->action() == "WEEK" ? i : -1;
        QVERIFY(week >= 0);
        XADashboardTileReader::setWorkerThreshold(1000000000);
        map->pickerbarSelectionChanged(QString(), week);
        QVERIFY(!dock->listReadPending());
        const QStringList here = listRows();
        QVERIFY2(here.size() >= 3, qPrintable(here.join(" ")));

        map->pickerbarSelectionChanged(QString(), week + 1);
        QVERIFY(!dock->listReadPending());
        const QStringList before = listRows();
        QVERIFY(before != here);
        holdWorker();
        map->pickerbarSelectionChanged(QString(), week);
        QVERIFY(dock->listReadPending());
        QCOMPARE(listRows(), before);
        m_hold->release(100);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->listReadPending(), 60000);
        QCOMPARE(listRows(), here);
        QCOMPARE(m_window.model()->listQuery().startDate, bars.at(week)->start());
    }

    // The file changed while the list was read: it is read again, and
    // shows the change. A list asked for later replaces one still being
    // read, whose answer is dropped when it comes.
    void dayListOnWorkerFollowsChangesAndLaterAsks()
    {
        addDatedTasks();
        AIActionDockWidget *dock = m_window.dock();
        holdWorker();
        dock->reloadItemsBySelection(SpecialList::Overdue, true, 0, 0, -1, QString(), 0);
        QVERIFY(dock->listReadPending());
        LibraryFixture::task(QSqlDatabase::database("MASTER"), "wLate", "pA",
                             {{"review_dt", XAHelper::qDateTimeToSQLDate(XAClock::now().addDays(-2))}});
        m_hold->release(100);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->listReadPending(), 60000);
        QVERIFY2(listRows().contains("wLate|"), qPrintable(listRows().join(" ")));

        m_hold->acquire(100);
        dock->reloadItemsBySelection(SpecialList::Overdue, true, 0, 0, -1, QString(), 0);
        QVERIFY(dock->listReadPending());
        dock->reloadItemsBySelection("GLOBAL INBOX", true, 0, 0, -1, QString(), 0);
        QVERIFY(!dock->listReadPending());
        m_hold->release(100);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_window.model()->selectedProjectUID(), QString("GLOBAL INBOX"));
        QVERIFY(!dock->listReadPending());
    }

    // A search typed in a large library is read on a worker, in every sort
    // order (a sorted search compares every task's texts): the list on
    // screen stays until the hits come, and they are the rows the window
    // finds itself, in the same order.
    void searchReadOnWorker_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("manual") << 5;
        QTest::newRow("flagged") << 0;
        QTest::newRow("name") << 4;
    }

    void searchReadOnWorker()
    {
        QFETCH(int, order);
        addDatedTasks();
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "sRich", "pA", {{"comment", "<p>plan the <b>w</b>eek</p>"}, {"delegatedto", "1"}});
        LibraryFixture::task(db, "sFlag", "pB", {{"flagged", 1}, {"priority", 2}});
        AIActionDockWidget *dock = m_window.dock();
        AIActionMapWidget *map = m_window.map();
        map->setItemSorting(order);
        XADashboardTileReader::setWorkerThreshold(1000000000);
        dock->startSearch("W");
        QVERIFY(!dock->listReadPending());
        const QStringList here = listRows();
        QVERIFY2(here.size() >= 6, qPrintable(here.join(" ")));
        QVERIFY2(here.contains("sRich|"), qPrintable(here.join(" ")));
        dock->resetSearch(true);

        holdWorker();
        const QStringList before = listRows();
        dock->startSearch("W");
        QVERIFY(dock->listReadPending());
        QCOMPARE(listRows(), before);
        m_hold->release(100);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->listReadPending(), 60000);
        QCOMPARE(listRows(), here);
    }

    // After a sync (or an import) a large library's shown list is read
    // again on a worker whatever list it is: the list on screen stays until
    // the new one comes, which holds the rows stored meanwhile.
    void syncReloadReadsTheListOnWorker_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("inbox") << QString("GLOBAL INBOX");
        QTest::newRow("project") << QString("pA");
    }

    void syncReloadReadsTheListOnWorker()
    {
        QFETCH(QString, list);
        AIActionDockWidget *dock = m_window.dock();
        XADashboardTileReader::setWorkerThreshold(1000000000);
        dock->reloadItemsBySelection(list, true, 0, 0, -1, QString(), 0);
        QVERIFY(!dock->listReadPending());
        const QStringList before = listRows();
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "tSynced", list, {{"task_type", 1}});
        holdWorker();
        m_window.controller->reloadAfterSync();
        QVERIFY(dock->listReadPending());
        QCOMPARE(listRows(), before);
        m_hold->release(100);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->listReadPending(), 60000);
        QVERIFY2(listRows().contains("tSynced|"), qPrintable(listRows().join(" ")));
        QCOMPARE(listRows().size(), before.size() + 1);
    }

    // A list read on a worker is laid out there too: the window takes the
    // rows' places over, and they are the places its own walk of the same
    // rows gives (subtasks, notes with and without preview lines). When the
    // look changed while the worker read (a wider work area), the window
    // walks the rows itself with the new look.
    void listLaidOutOnWorker_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("previewLines");
        QTest::addColumn<bool>("lookChanges");
        QTest::newRow("inbox") << QString("GLOBAL INBOX") << -1 << false;
        QTest::newRow("project, subtasks and notes") << QString("pA") << 0 << false;
        QTest::newRow("project, note previews") << QString("pA") << 2 << false;
        QTest::newRow("look changed meanwhile") << QString("pA") << 2 << true;
    }

    void listLaidOutOnWorker()
    {
        QFETCH(QString, list);
        QFETCH(int, previewLines);
        QFETCH(bool, lookChanges);
        AIActionDockWidget *dock = m_window.dock();
        AIActionMapWidget *map = m_window.map();
        XADashboardTileReader::setWorkerThreshold(1000000000);
        dock->reloadItemsBySelection(list, true, 0, 0, -1, QString(), 0);
        QVERIFY(!dock->listReadPending());
        map->setNumberOfPreviewLines(previewLines);
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        for (int i = 0; i < 6; ++i) {
            const QString parent = QStringLiteral("tW%1").arg(i);
            LibraryFixture::task(db, parent, list, {{"name", "Task " + QString::number(i)},
                                                    {"comment", i % 2 ? QString("A note") : QString()}});
            for (int j = 0; i % 3 == 0 && j < 2; ++j)
                LibraryFixture::task(db, parent + "s" + QString::number(j), list,
                                     {{"name", "Sub"}, {"super_uid", parent}, {"comment", j ? "Sub note" : ""}});
        }
        const int taken = map->sceneLayout()->preparedWalksTaken();
        const int width = map->sceneLayout()->containerWidth();
        holdWorker();
        m_window.controller->reloadAfterSync();
        QVERIFY(dock->listReadPending());
        if (lookChanges)
            map->sceneLayout()->setContainerWidth(qMax(width, 600) + 150);
        m_hold->release(100);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->listReadPending(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!map->scene()->rebuildPending(), 60000);
        QCOMPARE(map->sceneLayout()->preparedWalksTaken(), taken + (lookChanges ? 0 : 1));
        const QStringList laidOut = slotRows();
        QVERIFY2(laidOut.filter("tW3s1|").size() == 1, qPrintable(laidOut.join("\n")));
        if (lookChanges) {
            // Every row is as wide as the new work area leaves it.
            const int newWidth = map->sceneLayout()->containerWidth();
            const auto &table = map->sceneSlots()->nodeSlots();
            for (int i = 1; i < table.size(); ++i)
                QCOMPARE(table.at(i).box.width(), qMax(0, newWidth - table.at(i).box.x() - 12));
            return;
        }
        // The window's own walk of the same rows.
        XADashboardTileReader::setWorkerThreshold(1000000000);
        map->reload(true);
        QTRY_VERIFY_WITH_TIMEOUT(!map->scene()->rebuildPending(), 60000);
        QCOMPARE(map->sceneLayout()->preparedWalksTaken(), taken + (lookChanges ? 0 : 1));
        QCOMPARE(slotRows(), laidOut);
    }

    // After a sync (or an import) a large library's counts are read on a
    // worker: the library keeps the rows it shows until they come, then its
    // three lists are rebuilt at once, every row and counter as a reload
    // on the window reads them (projects, the Inbox, contexts, the
    // archives, a project and a context the sync brought).
    void syncReloadReadsTheLibraryOnWorker()
    {
        AIActionMapWidget *map = m_window.map();
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        XADashboardTileReader::setWorkerThreshold(1000000000);
        map->reloadLibrary();
        const QStringList before = libraryRows();
        LibraryFixture::project(db, "pSynced", "Synced Project", LibraryFixture::null());
        LibraryFixture::context(db, "cSynced", "Synced Context", LibraryFixture::null());
        LibraryFixture::task(db, "tS1", "pSynced");
        LibraryFixture::task(db, "tS2", "pSynced");
        LibraryFixture::task(db, "tS3", "GLOBAL INBOX");
        LibraryFixture::task(db, "tS4", "pA", {{"completed_dt", "2024-01-02 10:00:00"}});
        LibraryFixture::task(db, "tS5", "pA", {{"deleted_flag", 1}});
        LibraryFixture::task(db, "tS6", "pSynced", {{"completed_dt", "2024-01-03 10:00:00"}});
        LibraryFixture::task(db, "tS7", "GLOBAL INBOX", {{"completed_dt", "2024-01-04 10:00:00"}});
        LibraryFixture::link(db, "lS1", "tS1", "cSynced");
        LibraryFixture::link(db, "lS3", "tS3", "cSynced");

        m_libraryHold = std::make_shared<QSemaphore>(0);
        std::shared_ptr<QSemaphore> hold = m_libraryHold;
        XALibraryCounts::setWorkerHook([hold] { hold->acquire(); hold->release(); });
        XADashboardTileReader::setWorkerThreshold(0);
        m_window.controller->reloadAfterSync();
        QVERIFY(map->libraryReadPending());
        QCOMPARE(libraryRows(), before);
        // A list shown meanwhile, and again once the library is read,
        // counts no Inbox on the window: the worker's counts bring it.
        const quint64 readings = XALibraryCountReader::masterReadings();
        map->updateInboxCounter();
        QCOMPARE(XALibraryCountReader::masterReadings(), readings);
        m_libraryHold->release(100);
        QTRY_VERIFY_WITH_TIMEOUT(!map->libraryReadPending(), 60000);
        const QStringList read = libraryRows();
        const quint64 readingsAfter = XALibraryCountReader::masterReadings();
        map->updateInboxCounter();
        QCOMPARE(XALibraryCountReader::masterReadings(), readingsAfter);
        // Two open tasks in the new project, two linked to the new context.
        QVERIFY2(!read.filter(QRegularExpression("^project\\|pSynced\\|[^|]*\\|2\\|")).isEmpty(),
                 qPrintable(read.join("\n")));
        QVERIFY2(!read.filter(QRegularExpression("^context\\|cSynced\\|[^|]*\\|2\\|")).isEmpty(),
                 qPrintable(read.join("\n")));
        XALibraryCounts::setWorkerHook({});
        map->reloadLibrary();
        QCOMPARE(read, libraryRows());
    }

    // A command on a large library's day list or search reads the list
    // again on the worker: the list on screen stays (the command's own
    // change shown in its row) until the new one comes, then its rows are
    // those the window reads itself and the task kept selected (or the one
    // the command selects) is selected.
    void commandsReadTheListOnWorker_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selectedBefore");
        QTest::addColumn<QString>("selectedAfter");
        QTest::newRow("trash") << "trash" << "wToday" << "";
        QTest::newRow("reschedule within the day") << "reschedule" << "wToday" << "wToday";
        QTest::newRow("reschedule out of the list") << "reschedule out" << "wToday" << "";
        QTest::newRow("undo") << "undo" << "wStart" << "wStart";
        QTest::newRow("sort order") << "sort" << "wStart" << "";
        QTest::newRow("paste during a search") << "paste" << "" << "new";
    }

    void commandsReadTheListOnWorker()
    {
        QFETCH(QString, command);
        QFETCH(QString, selectedBefore);
        QFETCH(QString, selectedAfter);
        addDatedTasks();
        AIActionDockWidget *dock = m_window.dock();
        AIActionMapWidget *map = m_window.map();
        const QDateTime now = XAClock::now();
        XADashboardTileReader::setWorkerThreshold(1000000000);
        if (command == "paste") {
            dock->startSearch("pasted");
            QGuiApplication::clipboard()->setText("Pasted while searching");
        } else {
            dock->reloadItemsBySelection(SpecialList::Today, true, 0, 0, -1, QString(), 0);
        }
        if (command == "undo") {
            map->selectItemByUID("wToday", false);
            dock->setReviewDateForSelection(now.addDays(2));
        }
        QVERIFY(!dock->listReadPending());
        if (!selectedBefore.isEmpty()) {
            map->selectItemByUID(selectedBefore, false);
            QCOMPARE(map->currentUID(), selectedBefore);
        }
        const QStringList before = listRows();

        holdWorker();
        const int review = ActionModel::getColumnFromFieldName("review_dt");
        const QDateTime lateToday(now.date(), QTime(23, 30));
        if (command == "trash") {
            m_window.controller->deleteItem();
        } else if (command == "reschedule") {
            dock->setReviewDateForSelection(lateToday);
            // The row shows its new date while the list is read again.
            const QModelIndex row = m_window.model()->indexForUID("wToday", QString());
            QVERIFY(row.isValid());
            QCOMPARE(row.sibling(row.row(), review).data().toString(), XAHelper::qDateTimeToSQLDate(lateToday));
        } else if (command == "reschedule out") {
            dock->setReviewDateForSelection(now.addDays(3));
        } else if (command == "undo") {
            m_window.controller->undo();
        } else if (command == "sort") {
            m_window.controller->setItemSorting(m_window.controller->itemSorting() == 4 ? 0 : 4);
        } else if (command == "paste") {
            m_window.controller->pasteAsTask();
        }
        QTRY_VERIFY_WITH_TIMEOUT(dock->listReadPending(), 60000);
        QCOMPARE(listRows(), before);
        m_hold->release(100);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->listReadPending(), 60000);

        // The window's own reading of the same list, row by row.
        ActionModel here(QSqlDatabase::database("MASTER"), m_window.model()->listQuery());
        QCOMPARE(rowsOf(m_window.model()), rowsOf(&here));
        if (command == "undo") {
            QVERIFY(listRows().contains("wToday|"));
        } else if (command == "reschedule out" || command == "trash") {
            QVERIFY(!listRows().contains("wToday|"));
        } else if (command == "paste") {
            const QModelIndex row = m_window.model()->indexForUID(map->currentUID(), QString());
            QVERIFY(row.isValid());
            QCOMPARE(row.sibling(row.row(), 0).data().toString(), QString("PASTED: Pasted while searching"));
            selectedAfter = map->currentUID();
            QVERIFY(!before.contains(selectedAfter + "|"));
        }
        QCOMPARE(map->currentUID(), selectedAfter);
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
    // Tasks dated before, on and after today (two days' both sides), one of
    // them repeating daily, linked to a context of their own.
    void addDatedTasks()
    {
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        const QDateTime now = XAClock::now();
        LibraryFixture::context(db, "cW", "@Worker", QVariant(QVariant::String));
        const struct {
            const char *uid;
            const char *project;
            int days;
            const char *column;
        } rows[] = {{"wOver", "pA", -3, "review_dt"}, {"wToday", "GLOBAL INBOX", 0, "review_dt"},
                    {"wStart", "pA", 0, "start_dt"},  {"wDue", "pB", 1, "end_dt"},
                    {"wNext", "pA", 2, "review_dt"}};
        int link = 0;
        for (const auto &r : rows) {
            LibraryFixture::task(db, r.uid, r.project,
                                 {{r.column, XAHelper::qDateTimeToSQLDate(now.addDays(r.days))}});
            LibraryFixture::link(db, QStringLiteral("kw%1").arg(link++), r.uid, "cW");
        }
        LibraryFixture::task(db, "wDaily", "pB",
                             {{"repeat", "d01"},
                              {"start_dt", XAHelper::qDateTimeToSQLDate(QDateTime(now.date().addDays(-5), QTime(8, 0)))}});
    }

    // The list's rows in order: uid and occurrence, the subtasks after
    // their parents.
    QStringList listRows() const
    {
        QStringList out;
        ActionModel *model = m_window.model();
        const int occurrence = ActionModel::getColumnFromFieldName("repeat_dt");
        for (const QModelIndex &index : model->flatListOfAllIndexes(QModelIndex()))
            out << index.sibling(index.row(), 2).data().toString() + QLatin1Char('|')
                       + (occurrence >= 0 ? index.sibling(index.row(), occurrence).data().toString() : QString());
        return out;
    }

    // A model's rows in order: uid, occurrence and completion time.
    static QStringList rowsOf(ActionModel *model)
    {
        QStringList out;
        const int occurrence = ActionModel::getColumnFromFieldName("repeat_dt");
        const int completed = ActionModel::getColumnFromFieldName("completed_dt");
        for (const QModelIndex &index : model->flatListOfAllIndexes(QModelIndex()))
            out << index.sibling(index.row(), 2).data().toString() + QLatin1Char('|')
                       + index.sibling(index.row(), occurrence).data().toString() + QLatin1Char('|')
                       + index.sibling(index.row(), completed).data().toString();
        return out;
    }

    // The work area's rows as its layout placed them: uid, level, x and
    // width, kind, subtasks, and whether the row is taller than a plain one
    // (a note preview). A row's exact height and so the tops below it
    // follow its node once it is made (a preview measured), so they are
    // left out.
    QStringList slotRows()
    {
        AIActionMapWidget *map = m_window.map();
        QStringList out;
        const auto &table = map->sceneSlots()->nodeSlots();
        for (int i = 1; i < table.size(); ++i) {
            const auto &slot = table.at(i);
            const QRect box = slot.box;
            out << QStringLiteral("%1|%2|%3 %4|%5|%6|%7|%8")
                       .arg(slot.uid())
                       .arg(slot.level)
                       .arg(box.x())
                       .arg(box.width())
                       .arg(slot.type)
                       .arg(slot.hasChildren)
                       .arg(slot.collapsed)
                       .arg(box.height() > 40 ? "tall" : "plain");
        }
        return out;
    }

    // The next readings on the worker wait until m_hold is released.
    void holdWorker()
    {
        XADashboardTileReader::setWorkerThreshold(0);
        m_hold = std::make_shared<QSemaphore>(0);
        std::shared_ptr<QSemaphore> hold = m_hold;
        XADashboardTileReader::setWorkerHook([hold] { hold->acquire(); hold->release(); });
    }

    // The library's three lists, one line per row: the list, its uid and
    // title, its counter, then every other column.
    QStringList libraryRows()
    {
        QStringList out;
        AIActionMapWidget *map = m_window.map();
        const QList<QPair<QString, ProjectListModel *>> libraries{
            {"focus", map->focusModel()}, {"project", map->projectModel()}, {"context", map->contextModel()}};
        for (const auto &library : libraries) {
            ProjectListModel *model = library.second;
            for (int row = 0; model && row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                QStringList line{library.first, index.sibling(row, ProjectListModel::ColumnUID).data().toString(),
                                 index.data(ProjectListModel::NameRole).toString(),
                                 index.sibling(row, ProjectListModel::ColumnCount).data().toString()};
                for (int column = 0; column < ProjectListModel::NodeColumnCount; ++column)
                    line << index.sibling(row, column).data().toString();
                out << line.join("|");
            }
        }
        return out;
    }

    MainWindowHarness::Window m_window;
    std::shared_ptr<QSemaphore> m_hold;
    std::shared_ptr<QSemaphore> m_libraryHold;
    int m_threshold = XADashboardTileReader::workerThreshold();
};

QUENMARK_TEST_MAIN(TestListLoading)
#include "tst_listloading.moc"

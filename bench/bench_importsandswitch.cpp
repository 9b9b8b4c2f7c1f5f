// The reminders import of 1,000 to-dos (read from a calendar file, written
// through the task model as the import command does) against the same rows
// inserted raw with their change-log rows, with and without the import's
// one transaction per list; and a switch of MASTER to a 50,000-task file
// (reopening the same connection, the library's three models reloading and
// the inbox list loading) against opening that file bare and reading its
// task count. importedMapShown: a mind map of 200,000 topics under one
// root imported from the File menu in the real main window (offscreen): the
// longest stall of the window's thread from the end of the import's worker
// until the imported project's list is shown and the window is idle again,
// and the time until that list is shown. With BENCH_GAPS set, every gap
// over 40 ms is printed to standard error with its time after the worker.
#include "BenchDatabaseGenerator.h"
#include "BenchTicks.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "../tests/controllers/MainWindowHarness.h"

#include "controllers/mainwindow/MainWindowImports.h"
#include "core/CalendarItem.h"
#include "exchange/XAImportManager.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "platform/XACalendarStore.h"
#include "platform/XAOSXHelper.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {
QByteArray todoCalendar(int count)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//bench//EN\r\nX-WR-CALNAME:Big\r\n";
    for (int i = 0; i < count; ++i) {
        text += "BEGIN:VTODO\r\nUID:todo-" + QByteArray::number(i) + "\r\nDTSTAMP:20240301T080000Z\r\nSUMMARY:Reminder "
            + QByteArray::number(i) + "\r\nDESCRIPTION:Note " + QByteArray::number(i) + "\r\nDUE:20240310T090000Z\r\n";
        if (i % 3 == 0)
            text += "STATUS:COMPLETED\r\nCOMPLETED:20240302T101500Z\r\n";
        text += "END:VTODO\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

ActionModel *inboxModel(QSqlDatabase db)
{
    ListQuery listQuery;
    listQuery.uid = QStringLiteral("GLOBAL INBOX");
    listQuery.sortOrder = 4;
    return new ActionModel(db, listQuery);
}

qint64 writeRows(ActionModel *model, const QList<CalendarItem *> &rows, const QString &project, bool transaction)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<XADBTransaction> t;
    if (transaction)
        t.reset(new XADBTransaction(QSqlDatabase::database("MASTER")));
    for (CalendarItem *r : rows) {
        const QString uid = model->appendRowToCollection(project, r->data(0).toString(), QString(), QString(),
                                                         QString(), r->data(9).toString(),
                                                         XADBHelper::textToHTML(r->data(4).toString()), QString());
        if (r->data(7).toString() == QLatin1String("1"))
            model->completeItem(uid, r->data(8).toString());
    }
    if (t)
        t->commit();
    return timer.elapsed();
}

qint64 rawRows(const QList<CalendarItem *> &rows)
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    QElapsedTimer timer;
    timer.start();
    db.transaction();
    QSqlQuery item(db), log(db);
    item.prepare("insert into aiitems (uid, aiprojects_uid, name, end_dt, comment, completed_dt, created_dt) "
                 "values (?, 'RAW', ?, ?, ?, ?, ?)");
    log.prepare("insert into aisynclog (changetype, tablename, uid, dts) values ('INSERT', 'aiitems', ?, ?)");
    int n = 0;
    for (CalendarItem *r : rows) {
        const QString uid = QStringLiteral("raw-%1").arg(n++);
        item.addBindValue(uid);
        item.addBindValue(r->data(0));
        item.addBindValue(r->data(9));
        item.addBindValue(XADBHelper::textToHTML(r->data(4).toString()));
        item.addBindValue(r->data(8));
        item.addBindValue(QStringLiteral("2024-01-01 00:00:00 +0000"));
        item.exec();
        log.addBindValue(uid);
        log.addBindValue(QStringLiteral("2024-01-01 00:00:00 +0000"));
        log.exec();
    }
    db.commit();
    return timer.elapsed();
}
// The File menu's mind map import, marking the moment its worker is done
// (the window's thread takes over from there).
class MarkedImportManager : public XAImportManager
{
public:
    std::function<void(const QString &)> workerDone;
    QString startMindMapImport() override
    {
        const QString uid = XAImportManager::startMindMapImport();
        if (workerDone)
            workerDone(uid);
        return uid;
    }
};
} // namespace

class BenchImportsAndSwitch : public QObject
{
    Q_OBJECT
private slots:
    void remindersImport();
    void databaseSwitch();
    void importedMapShown();
};

void BenchImportsAndSwitch::remindersImport()
{
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    QTemporaryDir folder;
    QFile f(folder.filePath("Big.ics"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(todoCalendar(1000));
    f.close();
    XACalendarStore store(folder.path());
    QSignalSpy loaded(&store, &XACalendarStore::loadFinished);
    QVERIFY(loaded.wait(30000));
    QElapsedTimer read;
    read.start();
    const QList<QStringList> lists = XAOSXHelper::remindersStoreList(&store);
    const QList<CalendarItem *> rows = XAOSXHelper::remindersEventList(lists.value(0).value(1), &store);
    const qint64 readMs = read.elapsed();
    QCOMPARE(rows.size(), 1000);
    std::unique_ptr<ActionModel> model(inboxModel(QSqlDatabase::database("MASTER")));
    QSqlQuery(QSqlDatabase::database("MASTER")).exec("insert into aiprojects (uid, name) values ('L1', 'One'), ('L2', 'Two')");
    const qint64 raw = rawRows(rows);
    const qint64 single = writeRows(model.get(), rows, "L1", false);
    const qint64 batched = writeRows(model.get(), rows, "L2", true);
    qInfo("1,000 reminders: rows read %lld ms; raw inserts %lld ms; import without a transaction %lld ms (ratio "
          "%.1f); import in one transaction per list %lld ms (ratio %.1f)",
          readMs, raw, single, raw > 0 ? double(single) / double(raw) : 0.0, batched,
          raw > 0 ? double(batched) / double(raw) : 0.0);
    qDeleteAll(rows);
    model.reset();
    TestDatabase::closeMaster();
}

void BenchImportsAndSwitch::databaseSwitch()
{
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    const QString big = XADBHelper::defaultPathForStorageFolder() + "/bench-50k.qdb";
    QVERIFY(BenchDatabase::generate(big, 50000));
    // Bare: open the file and read its task count.
    QElapsedTimer timer;
    timer.start();
    {
        QSqlDatabase bare = QSqlDatabase::addDatabase("QSQLITE", "bare");
        bare.setDatabaseName(big);
        QVERIFY(bare.open());
        QSqlQuery q(bare);
        QVERIFY(q.exec("select count(*) from aiitems") && q.next());
    }
    QSqlDatabase::removeDatabase("bare");
    const qint64 bareMs = timer.elapsed();
    // The switch: the library models built before it follow the new file.
    QSqlDatabase held = QSqlDatabase::database("MASTER");
    ProjectListModel projects(held, QString(), QString(), 1, 0, ProjectListModel::ProjectTree, QString(), false, false);
    ProjectListModel contexts(held, QString(), QString(), 1, 0, ProjectListModel::ContextTree, QString(), false, false);
    ProjectListModel focus(held, QString(), QString(), 1, 0, ProjectListModel::FocusList, QString(), true, true);
    timer.restart();
    XADBHelper::writeDatabaseSelection(big);
    held.close();
    DBHandler handler;
    QVERIFY(handler.createAndOpenMasterDBConnection());
    for (ProjectListModel *m : {&focus, &projects, &contexts})
        m->changeDB(held, true);
    std::unique_ptr<ActionModel> inbox(inboxModel(held));
    const qint64 switchMs = timer.elapsed();
    QCOMPARE(held.databaseName(), big);
    qInfo("switch to a 50,000-task file %lld ms; bare open and count %lld ms; ratio %.1f", switchMs, bareMs,
          bareMs > 0 ? double(switchMs) / double(bareMs) : 0.0);
    inbox.reset();
    TestDatabase::closeMaster();
}

void BenchImportsAndSwitch::importedMapShown()
{
    const int topics = 200000;
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    MainWindowHarness::Window window;
    QVERIFY(window.open());
    QByteArray map = "<map version=\"1.0.1\"><node TEXT=\"Imported map\">";
    map.reserve(topics * 40);
    for (int i = 0; i < topics; ++i)
        map += "<node TEXT=\"Topic " + QByteArray::number(i) + "\"/>";
    map += "</node></map>";
    const QString path = TestEnvironment::writeHomeFile(QStringLiteral("big.mm"), map);
    QVERIFY(!path.isEmpty());
    XAImportManager::setFileChooser([path](const QString &, const QString &) { return path; });
    MarkedImportManager manager;
    window.controller->imports()->setImportManager(&manager);

    // A 5 ms timer ticks on the window's thread; the longest gap between two
    // ticks after the worker was done is the stall.
    QElapsedTimer clock;
    qint64 doneAt = -1;
    qint64 shownAt = -1;
    qint64 quietSince = 0;
    double longest = 0;
    QString imported;
    AIActionDockWidget *dock = window.dock();
    BenchTicks ticks(clock, [&](qint64 now, double gap) {
        if (doneAt < 0)
            return;
        longest = qMax(longest, gap);
        if (gap > 40 && qEnvironmentVariableIsSet("BENCH_GAPS"))
            std::fprintf(stderr, "GAP %.1f ms ending %.1f ms after the worker, list read pending %d\n", gap,
                         (now - doneAt) / 1e6, int(window.dock()->listReadPending()));
        if (gap > 50)
            quietSince = now;
        const bool shown = !imported.isEmpty() && window.model()
                           && window.model()->selectedProjectUID() == imported && !dock->listReadPending();
        if (shown && shownAt < 0)
            shownAt = now;
        if ((shown && (now - quietSince) / 1e6 >= 500) || (now - doneAt) / 1e9 > 120)
            ticks.quit();
    });
    manager.workerDone = [&](const QString &uid) {
        imported = uid;
        doneAt = quietSince = clock.nsecsElapsed();
        ticks.measureFrom(doneAt);
    };
    clock.start();
    QTimer::singleShot(0, window.controller, [&]() { QMetaObject::invokeMethod(window.controller, "importMindMap"); });
    ticks.run();
    QVERIFY2(!imported.isEmpty(), qPrintable(manager.lastError()));
    QVERIFY(shownAt >= 0);
    QCOMPARE(manager.lastImported(), topics);
    qInfo("mind map of %d topics under one root imported in the window: longest stall after the import's worker "
          "%.1f ms; its list shown %.1f ms after the worker (%d rows)",
          topics, longest, (shownAt - doneAt) / 1e6, window.model()->rowCount());
    window.controller->imports()->setImportManager(nullptr);
    XAImportManager::setFileChooser({});
    window.close();
    XAQMLHelper::setResponder(nullptr);
}

QUENMARK_TEST_MAIN(BenchImportsAndSwitch)
#include "bench_importsandswitch.moc"

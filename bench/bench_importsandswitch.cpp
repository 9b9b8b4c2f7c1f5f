// The reminders import of 1,000 to-dos (read from a calendar file, written
// through the task model as the import command does) against the same rows
// inserted raw with their change-log rows, with and without the import's
// one transaction per list; and a switch of MASTER to a 50,000-task file
// (reopening the same connection, the library's three models reloading and
// the inbox list loading) against opening that file bare and reading its
// task count.
#include "BenchDatabaseGenerator.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "core/CalendarItem.h"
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
} // namespace

class BenchImportsAndSwitch : public QObject
{
    Q_OBJECT
private slots:
    void remindersImport();
    void databaseSwitch();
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

QUENMARK_TEST_MAIN(BenchImportsAndSwitch)
#include "bench_importsandswitch.moc"

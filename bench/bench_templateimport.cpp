// Template import of a large file without indexes (20,000 and 40,000 tasks
// in one project, a few subtasks each), timed against writing the same rows
// with plain bound inserts in one transaction. The ratio shows the import's
// own cost per row; with the file read once per table it stays flat as the
// file grows (linear), where one look-up per row would make it climb.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "store/DBHandler.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// A template file of one project with `tasks` tasks, every fifth a subtask
// of the one before, and no index besides the primary keys.
void writeTemplate(const QString &path, int tasks)
{
    QFile::remove(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "BENCHTPL");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec("create table aiprojects (id integer primary key autoincrement, uid varchar(200), name varchar(255), "
               "super_uid varchar(200), deleted_flag integer)");
        q.exec("create table aiitems (id integer primary key autoincrement, uid varchar(200), aiprojects_uid varchar(200), "
               "name varchar(255), priority integer not null default 1, super_uid varchar(200), deleted_flag integer)");
        q.exec("begin");
        q.exec("insert into aiprojects (uid, name, super_uid) values ('P', 'Big', '')");
        QSqlQuery insert(db);
        insert.prepare("insert into aiitems (uid, aiprojects_uid, name, super_uid) values (?, 'P', ?, ?)");
        for (int i = 0; i < tasks; ++i) {
            insert.addBindValue(QStringLiteral("t%1").arg(i));
            insert.addBindValue(QStringLiteral("Task %1").arg(i));
            insert.addBindValue(i % 5 ? QStringLiteral("t%1").arg(i - 1) : QString());
            insert.exec();
        }
        q.exec("commit");
        db.close();
    }
    QSqlDatabase::removeDatabase("BENCHTPL");
}

// The same rows (and their change-log and dispatch rows) written with plain
// bound inserts in one transaction: the floor any import stands on.
qint64 rawInserts(int tasks)
{
    QSqlDatabase db = QSqlDatabase::database("MASTER", false);
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(db);
    q.exec("begin");
    QSqlQuery item(db), log(db), dispatch(db);
    item.prepare("insert into aiitems (uid, aiprojects_uid, name, super_uid, created_dt) values (?, 'RAW', ?, ?, ?)");
    log.prepare("insert into aisynclog (changetype, tablename, uid, dts) values ('INSERT', 'aiitems', ?, ?)");
    dispatch.prepare("insert into aisyncdispatch (action, tablename, uid) values ('INSERT', 'aiitems', ?)");
    for (int i = 0; i < tasks; ++i) {
        const QString uid = QStringLiteral("raw-%1").arg(i);
        item.addBindValue(uid);
        item.addBindValue(QStringLiteral("Task %1").arg(i));
        item.addBindValue(i % 5 ? QStringLiteral("raw-%1").arg(i - 1) : QString());
        item.addBindValue(QStringLiteral("2024-01-01 00:00:00 +0000"));
        item.exec();
        log.addBindValue(uid);
        log.addBindValue(QStringLiteral("2024-01-01 00:00:00 +0000"));
        log.exec();
        dispatch.addBindValue(uid);
        dispatch.exec();
    }
    q.exec("commit");
    return timer.elapsed();
}
} // namespace

class BenchTemplateImport : public QObject
{
    Q_OBJECT
private slots:
    void importAgainstRawInserts_data();
    void importAgainstRawInserts();
};

void BenchTemplateImport::importAgainstRawInserts_data()
{
    QTest::addColumn<int>("tasks");
    QTest::newRow("20k") << 20000;
    QTest::newRow("40k") << 40000;
}

void BenchTemplateImport::importAgainstRawInserts()
{
    QFETCH(int, tasks);
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    const QString file = TestEnvironment::homePath() + "/bench-big.qtb";
    writeTemplate(file, tasks);

    const qint64 raw = rawInserts(tasks);
    DBHandler handler;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(handler.importProjectFromTemplateFile(nullptr, QString(), file));
    const qint64 import = timer.elapsed();
    QCOMPARE(handler.lastImportedRows(), tasks + 1);
    qInfo("%d tasks: import %lld ms, raw bound inserts %lld ms, ratio %.2f", tasks, import, raw,
          raw > 0 ? double(import) / double(raw) : 0.0);
    TestDatabase::closeMaster();
}

QUENMARK_TEST_MAIN(BenchTemplateImport)
#include "bench_templateimport.moc"

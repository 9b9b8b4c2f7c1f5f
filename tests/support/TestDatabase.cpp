/*
 * Builds a new SQLite file under the process's temporary home and registers it as the MASTER
 * connection, which the query helpers then use by default. TestEnvironment must have set up that
 * home first, or opening aborts the test. A separate routine works on a file through a connection
 * of its own: it fills the task table, closes the connection and then overwrites pages directly in
 * the file.
 */
#include "TestDatabase.h"

#include <QFile>

#include "TestEnvironment.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>

namespace {
QString &lastPath()
{
    static QString p;
    return p;
}
} // namespace

QSqlDatabase TestDatabase::openFreshMaster()
{
    closeMaster();
    // The file lies in this process's own temporary home, never in a folder
    // another test process could pick too: two processes filling one file
    // would each load every row twice.
    const QString home = TestEnvironment::homePath();
    if (home.isEmpty())
        qFatal("TestDatabase: no temporary home; start the test with QUENMARK_TEST_MAIN");
    static int counter = 0;
    const QString folder = home + "/testdb";
    QDir().mkpath(folder);
    QString path;
    for (;;) {
        path = folder + QStringLiteral("/master-%1.qdb").arg(++counter);
        // Created here, exclusively: a name already taken is skipped.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!file.exists())
            qFatal("TestDatabase: cannot create %s", qPrintable(path));
    }
    // Set before the database is opened and not reset by closeMaster(), so masterPath() still
    // names the file once the connection is closed.
    lastPath() = path;

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // The caller gets a closed connection when opening fails, without tables; isOpen() tells the
    // two cases apart.
    if (!db.open())
        return db;
    DBHandler::prepareSQLiteConnection(db);
    DBHandler handler;
    handler.createSQLiteTablesOnConnection(db);
    handler.preloadTablesOnConnection(db);
    DBHandler::createLookupIndexesOnConnection(db);
    return db;
}

void TestDatabase::closeMaster()
{
    if (!QSqlDatabase::contains(QStringLiteral("MASTER")))
        return;
    {
        // The inner scope destroys this handle before removeDatabase(), which otherwise warns that
        // the connection is still in use. Passing false keeps the lookup from opening a closed
        // connection.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
}

QString TestDatabase::masterPath()
{
    return lastPath();
}

int TestDatabase::rowCount(const QString &table, QSqlDatabase db)
{
    // A table name cannot be bound as a value and is joined into the SQL below, so only names of
    // the schema get through.
    if (!XADBHelper::isKnownTable(table))
        return -1;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select count(*) from ") + table) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("MASTER")));
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

int TestDatabase::fillAndDamageMiddlePages(const QString &file, int tasks)
{
    QList<qint64> leaves;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
        db.setDatabaseName(file);
        if (!db.open())
            return 0;
        QSqlQuery q(db);
        // One transaction for all rows spares a disk sync per insert; ok carries the first failure
        // past the remaining steps.
        bool ok = db.transaction()
            && q.prepare("insert into aiitems (uid, aiprojects_uid, name, comment) values (?, 'GLOBAL INBOX', ?, ?)");
        for (int i = 0; ok && i < tasks; ++i) {
            q.addBindValue(QString("task-%1").arg(i));
            q.addBindValue(QString("Task %1").arg(i));
            q.addBindValue(QString("A note of task %1 ").arg(i).repeated(4));
            ok = q.exec();
        }
        // The dbstat table lists which file pages belong to which table; it exists only where
        // SQLite was built with it. Ordering by page number makes the middle of the list the
        // middle in file order.
        ok = ok && db.commit()
            && q.exec("select pageno from dbstat where name='aiitems' and pagetype='leaf' order by pageno");
        while (ok && q.next())
            leaves << q.value(0).toLongLong();
        // Drops the finished statement, which would otherwise keep the connection busy while it is
        // closed and removed.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase("fill");
    // With at least 16 leaves, the eight damaged ones leave four or more intact on either side.
    if (leaves.size() < 16)
        return 0;
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return 0;
    // The pattern is 11 bytes long, so 400 repeats give 4400 bytes, cut to one page of 4096.
    const QByteArray garbage = QByteArray("\xa5\x5a garbage ").repeated(400).left(4096);
    // With 100 leaves this takes list positions 46 to 53. Page numbers start at 1, so page 5
    // begins at byte 16384; the arithmetic relies on a page size of 4096.
    for (qint64 page : leaves.mid(leaves.size() / 2 - 4, 8)) {
        if (!f.seek((page - 1) * 4096) || f.write(garbage) != 4096)
            return 0;
    }
    return leaves.size();
}

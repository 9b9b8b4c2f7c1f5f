#include "TestDatabase.h"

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
    static int counter = 0;
    const QString folder = TestEnvironment::homePath() + "/testdb";
    QDir().mkpath(folder);
    QString path;
    do {
        path = folder + QStringLiteral("/master-%1.qdb").arg(++counter);
    } while (QFile::exists(path));
    lastPath() = path;

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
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
    if (!XADBHelper::isKnownTable(table))
        return -1;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select count(*) from ") + table) || !query.next())
        return -1;
    return query.value(0).toInt();
}

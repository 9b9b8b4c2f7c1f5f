#include "store/PreferencesDBHandlerLocal.h"

#include "core/XADebug.h"
#include "store/DBHandler.h"
#include "store/XADBTransaction.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
bool holdsActionItemTables(QSqlDatabase db)
{
    QSqlQuery query(db);
    bool found = false;
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE name='aiitems'"))) {
        while (query.next()) {
            xaDebug() << query.value(0).toString();
            found = true;
        }
    }
    return found;
}
} // namespace

PreferencesDBHandlerLocal::PreferencesDBHandlerLocal(QObject *parent)
    : QObject(parent)
{
}

bool PreferencesDBHandlerLocal::createDatabaseWithPath(QString path)
{
    xaDebug() << "PreferencesDBHandlerLocal::createDatabaseWithPath" << path;
    if (path.isEmpty())
        return false;
    const bool existedBefore = QFile::exists(path);
    const QString connectionName = QStringLiteral("SETUP");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            xaDebug() << "DB open error:" << db.lastError().text();
        } else {
            xaDebug() << "DB connection opened.";
            xaDebug() << (db.driver()->hasFeature(QSqlDriver::LastInsertId)
                              ? "LastInsertID supported." : "LastInsertID not supported.");
            if (holdsActionItemTables(db)) {
                xaDebug() << "ActionItem tables found at DB connection";
                ok = true;
            } else {
                xaDebug() << "DB connection does not contain ActionItem tables. Creating tables.\n\n";
                DBHandler handler;
                {
                    // Schema and fixed rows arrive together or not at all.
                    XADBTransaction transaction(db);
                    handler.createSQLiteTablesOnConnection(db);
                    handler.preloadTablesOnConnection(db);
                    transaction.commit();
                }
                ok = holdsActionItemTables(db);
                if (!ok)
                    xaDebug() << "schema could not be created:" << db.lastError().text();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!ok && !existedBefore && QFile::exists(path)) {
        QFile::remove(path);
        QFile::remove(path + "-journal");
    }
    return ok;
}

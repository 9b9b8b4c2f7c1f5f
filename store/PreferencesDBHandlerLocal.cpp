/*
 * Prepares an SQLite file at a given path for use. It opens the file over a short-lived
 * connection, accepts one that already holds the program's tables, and fills an empty one with
 * tables and fixed rows. A file of any other kind is refused and left as it is. When the call
 * fails, a file that was not there before is deleted again.
 */
#include "store/PreferencesDBHandlerLocal.h"

#include "core/XADebug.h"
#include "store/DBHandler.h"
#include "store/XADBTransaction.h"
#include "store/XAPrivateFiles.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

PreferencesDBHandlerLocal::PreferencesDBHandlerLocal(QObject *parent)
    : QObject(parent)
{
}

bool PreferencesDBHandlerLocal::createDatabaseWithPath(QString path)
{
    xaDebug() << "PreferencesDBHandlerLocal::createDatabaseWithPath" << path;
    if (path.isEmpty())
        return false;
    // Noted before the open, which may itself create the file; the cleanup at the end depends on
    // it.
    const bool existedBefore = QFile::exists(path);
    const QString connectionName = QStringLiteral("SETUP");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        XAPrivateFiles::Scope privateFiles;
        if (!db.open()) {
            xaDebug() << "DB open error:" << db.lastError().text();
        } else {
            xaDebug() << "DB connection opened.";
            xaDebug() << (db.driver()->hasFeature(QSqlDriver::LastInsertId)
                              ? "LastInsertID supported." : "LastInsertID not supported.");
            const DBHandler::FileKind kind = DBHandler::inspectDatabaseFile(db);
            if (kind == DBHandler::FileKind::Ours) {
                xaDebug() << "ActionItem tables found at DB connection";
                ok = true;
            } else if (kind != DBHandler::FileKind::Empty) {
                // Another program's file, or none that can be read: left alone.
                xaDebug() << "not an empty file and not a Quenmark database:" << path;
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
                // Success is judged by inspecting the file again after the transaction has ended,
                // so a failed create, preload or commit shows up here as missing tables.
                ok = DBHandler::inspectDatabaseFile(db) == DBHandler::FileKind::Ours;
                if (!ok)
                    xaDebug() << "schema could not be created:" << db.lastError().text();
            }
            db.close();
        }
    }
    // Has to come after the inner block: Qt wants no QSqlDatabase object of a connection left when
    // it is removed.
    QSqlDatabase::removeDatabase(connectionName);
    if (!ok && !existedBefore && QFile::exists(path)) {
        QFile::remove(path);
        QFile::remove(path + "-journal");
    }
    return ok;
}

/*
 * Each check in the constructor must pass before the level is lowered; otherwise _level stays 0,
 * which tells the destructor to leave the connection alone. The object has to go after the commits
 * it covers.
 */
#include "store/XARelaxedFlush.h"

#include "store/XADBTransaction.h"

#include <QSqlQuery>
#include <QVariant>

XARelaxedFlush::XARelaxedFlush(const QSqlDatabase &db, bool relax)
{
    // SQLite refuses to change the synchronous level inside a transaction.
    if (!relax || db.driverName() != QLatin1String("QSQLITE")
        || XADBTransaction::depthForConnection(db.connectionName()) > 0)
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode")) || !query.next()
        || query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return;
    if (!query.exec(QStringLiteral("PRAGMA synchronous")) || !query.next())
        return;
    const int level = query.value(0).toInt();
    if (level <= 1) // off or normal already
        return;
    if (query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"))) {
        _db = db;
        _level = level;
    }
}

XARelaxedFlush::~XARelaxedFlush()
{
    // FULL (2) or EXTRA (3), as it was.
    if (_level > 0)
        QSqlQuery(_db).exec(QStringLiteral("PRAGMA synchronous = %1").arg(_level));
}

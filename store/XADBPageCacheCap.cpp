#include "store/XADBPageCacheCap.h"

#include "core/XADebug.h"
#include "core/XAHeapTrim.h"
#include "store/XADBRowReader.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace {

// SQLite's cache_size in KiB: negative values are KiB, positive ones pages.
qint64 sizeKiB(qint64 value, qint64 pageSize)
{
    return value < 0 ? -value : value * pageSize / 1024;
}

} // namespace

XADBPageCacheCap::XADBPageCacheCap(QSqlDatabase db, int capKiB)
    : _db(db)
{
    sqlite3 *handle = XADBRowReader::nativeHandle(db);
    if (!handle || capKiB <= 0 || !sqlite3_get_autocommit(handle))
        return;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA cache_size")) || !query.next())
        return;
    _before = query.value(0).toString();
    bool ok = false;
    const qint64 before = _before.toLongLong(&ok);
    if (!ok)
        return;
    qint64 pageSize = 4096;
    if (query.exec(QStringLiteral("PRAGMA page_size")) && query.next())
        pageSize = qMax<qint64>(512, query.value(0).toLongLong());
    if (sizeKiB(before, pageSize) <= capKiB)
        return;
    _active = query.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(capKiB));
    if (!_active)
        xaDebug() << "page cache cap not set on" << db.connectionName();
}

XADBPageCacheCap::~XADBPageCacheCap()
{
    if (!_active || !_db.isOpen())
        return;
    QSqlQuery query(_db);
    if (!query.exec(QStringLiteral("PRAGMA cache_size = %1").arg(_before.toLongLong())))
        xaDebug() << "page cache size not given back on" << _db.connectionName();
}

int XADBPageCacheCap::wholeListCapKiB()
{
    // 4 MiB: EVERYTHING at 100 k tasks reads as fast as with the full cache;
    // at 10 k tasks (a file the full cache would hold) it reads again from the
    // system's file cache, within 2x the plain C read.
    return 4096;
}

void XADBPageCacheCap::releaseBeyond(QSqlDatabase db, int keepKiB)
{
    // Setting the smaller size frees the pages beyond it at once; the
    // destructor gives the size back.
    XADBPageCacheCap cap(db, keepKiB);
}

int XADBPageCacheCap::keptAfterLargeListKiB()
{
    // SQLite's own default: the small list on screen reads from it again.
    return 2048;
}

void XADBPageCacheCap::releaseWindowConnectionWithHeapTrim()
{
    // The cache (24 MiB) is full after a large list or a search and held
    // while the user is back on a small list: it goes when the heap is
    // trimmed after a large list was let go, and fills again as needed.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    XAHeapTrim::addReleaser(nullptr, [] {
        QSqlDatabase master = QSqlDatabase::database(QStringLiteral("MASTER"), false);
        if (master.isOpen())
            releaseBeyond(master, keptAfterLargeListKiB());
    });
}

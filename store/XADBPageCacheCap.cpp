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

bool XADBPageCacheCap::releaseSomeBeyond(QSqlDatabase db, int keepKiB, int sliceKiB)
{
    sqlite3 *handle = XADBRowReader::nativeHandle(db);
    if (!handle)
        return false;
    const auto usedKiB = [handle] {
        int used = 0;
        int highwater = 0;
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_USED, &used, &highwater, 0);
        return used / 1024;
    };
    const int before = usedKiB();
    if (before <= keepKiB)
        return false;
    const int target = qMax(keepKiB, before - qMax(1, sliceKiB));
    releaseBeyond(db, target);
    // Done when down to the kept size, or when nothing went (an open
    // transaction holds its pages).
    return target > keepKiB && usedKiB() < before;
}

int XADBPageCacheCap::releaseSliceKiB()
{
    // About 250 pages: a few ms of frees on the window's thread, even where
    // each freed page is written for the first time since the process forked
    // (a page fault each).
    return 1024;
}

void XADBPageCacheCap::releaseWindowConnectionWithHeapTrim()
{
    // The cache (24 MiB) is full after a large list or a search and held
    // while the user is back on a small list: it goes, a slice at a time,
    // when the heap is trimmed after a large list was let go, and fills
    // again as needed.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    XAHeapTrim::addStepwiseReleaser(nullptr, [] {
        QSqlDatabase master = QSqlDatabase::database(QStringLiteral("MASTER"), false);
        return master.isOpen() && releaseSomeBeyond(master, keptAfterLargeListKiB(), releaseSliceKiB());
    });
}

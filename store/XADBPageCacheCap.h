#pragma once
// Holds an SQLite connection's page cache to a smaller size while one read
// goes over most of the file or a whole table (the list of every task, the
// scope bar's read of every context link), and gives the
// connection its own size back afterwards. Such a read fills the whole cache
// with table pages no other list reads again, and keeps them resident; with
// the cap it recycles a few MB instead. Pages beyond the cap are released
// when it is set. Nothing happens for another driver, a closed connection,
// an open transaction (its changed pages stay in the cache) or a cache
// already as small.
#include <QSqlDatabase>

class XADBPageCacheCap
{
public:
    XADBPageCacheCap(QSqlDatabase db, int capKiB);
    ~XADBPageCacheCap();

    XADBPageCacheCap(const XADBPageCacheCap &) = delete;
    XADBPageCacheCap &operator=(const XADBPageCacheCap &) = delete;

    // Whether the cap was set (and is given back by the destructor).
    bool active() const { return _active; }

    // The cache size used while the list of every task or the whole link
    // table is read.
    static int wholeListCapKiB();

    // Lets the connection's cache go down to its keepKiB most recently used
    // pages, and keeps its own size for what is read next.
    static void releaseBeyond(QSqlDatabase db, int keepKiB);
    // One slice of that: lets go of up to sliceKiB of the cache, not below
    // keepKiB; returns whether more is left to let go.
    static bool releaseSomeBeyond(QSqlDatabase db, int keepKiB, int sliceKiB);
    // The slice the window's connection lets go of per turn of the window.
    static int releaseSliceKiB();
    // What the window's connection keeps of its cache when the program
    // gives memory back after a large list (the list on screen's pages).
    static int keptAfterLargeListKiB();
    // Installs that release for the window's connection (MASTER), once.
    static void releaseWindowConnectionWithHeapTrim();

private:
    QSqlDatabase _db;
    QString _before; // the connection's "cache_size" value, as SQLite wrote it
    bool _active = false;
};

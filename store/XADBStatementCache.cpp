#include "store/XADBStatementCache.h"

#include "core/XADebug.h"
#include "store/XADBTransaction.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QThread>

#include <algorithm>

namespace {
struct Entry
{
    QSharedPointer<QSqlQuery> query;
    bool inUse = false;
};

struct Cache
{
    const void *connection = nullptr; // the SQLite handle the statements belong to
    QHash<QString, Entry> entries;
};

constexpr int kMaxKept = 256;

// Connection name -> its statements, for this thread's connections.
QHash<QString, Cache> &caches()
{
    thread_local QHash<QString, Cache> c;
    return c;
}

bool keepsBetweenTransactions()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The pointer a driver or result hands out as its handle (the SQLite
// connection or statement), null when there is none.
const void *handlePointer(const QVariant &handle)
{
    return handle.isValid() && handle.constData() ? *static_cast<const void *const *>(handle.constData()) : nullptr;
}

// A kept statement is usable while the connection it was prepared on is the
// one open now and the driver has not finalized it (a closed connection
// finalizes its statements).
bool usable(const Entry &entry)
{
    return entry.query && entry.query->result() && handlePointer(entry.query->result()->handle());
}

// Statements nobody has borrowed are let go.
void dropUnused(Cache &cache)
{
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        if (it->inUse)
            ++it;
        else
            it = cache.entries.erase(it);
    }
}
// The caches of connections closed since (all their statements finalized,
// none borrowed) are let go: a connection opened under a new name each time
// leaves nothing behind.
void dropClosedConnections()
{
    auto &all = caches();
    for (auto it = all.begin(); it != all.end();) {
        const bool open = std::any_of(it->entries.cbegin(), it->entries.cend(),
                                      [](const Entry &e) { return e.inUse || usable(e); });
        if (open)
            ++it;
        else
            it = all.erase(it);
    }
}
} // namespace

XADBStatement::XADBStatement(QSqlDatabase db, const QString &sql)
    : _connectionName(db.connectionName())
    , _sql(sql)
{
    const bool inTransaction = XADBTransaction::depthForConnection(_connectionName) > 0;
    const bool cacheable = db.isOpen() && db.driverName() == QLatin1String("QSQLITE")
                           && (inTransaction || keepsBetweenTransactions());
    if (cacheable) {
        if (!caches().contains(_connectionName))
            dropClosedConnections();
        Cache &cache = caches()[_connectionName];
        // The connection was opened again: what was prepared on the old one is gone.
        const void *connection = handlePointer(db.driver()->handle());
        if (cache.connection != connection) {
            dropUnused(cache);
            cache.connection = connection;
        }
        auto found = cache.entries.find(sql);
        if (found == cache.entries.end() && !inTransaction && cache.entries.size() >= kMaxKept)
            dropUnused(cache);
        Entry &entry = found != cache.entries.end() ? *found : cache.entries[sql];
        if (!entry.inUse) {
            if (!usable(entry)) {
                auto query = QSharedPointer<QSqlQuery>::create(db);
                if (!query->prepare(sql)) {
                    xaDebug() << "XADBStatement: prepare failed" << sql << query->lastError().text();
                    _query = query;
                    cache.entries.remove(sql);
                    return;
                }
                entry.query = query;
            } else {
                // As a statement of its own would be: rows read both ways.
                entry.query->setForwardOnly(false);
            }
            entry.inUse = true;
            _query = entry.query;
            _borrowed = true;
            _prepared = true;
            return;
        }
    }
    _query = QSharedPointer<QSqlQuery>::create(db);
    _prepared = _query->prepare(sql);
    if (!_prepared)
        xaDebug() << "XADBStatement: prepare failed" << sql << _query->lastError().text();
}

XADBStatement::~XADBStatement()
{
    if (!_borrowed)
        return;
    // Reset, so that it holds no read open, and free for the next borrower
    // (unless the transaction ended meanwhile and the cache let it go).
    _query->finish();
    auto c = caches().find(_connectionName);
    if (c == caches().end())
        return;
    auto e = c->entries.find(_sql);
    if (e != c->entries.end() && e->query == _query)
        e->inUse = false;
}

bool XADBStatement::exec(const QVariantList &values)
{
    if (!_prepared)
        return false;
    for (int i = 0; i < values.size(); ++i)
        _query->bindValue(i, values.at(i));
    return _query->exec();
}

void XADBStatementCache::transactionEnded(const QString &connectionName)
{
    auto c = caches().find(connectionName);
    if (c == caches().end())
        return;
    if (!keepsBetweenTransactions())
        caches().erase(c);
    else if (c->entries.size() > kMaxKept)
        dropUnused(*c);
}

int XADBStatementCache::size(const QString &connectionName)
{
    return caches().value(connectionName).entries.size();
}

int XADBStatementCache::maxKept()
{
    return kMaxKept;
}

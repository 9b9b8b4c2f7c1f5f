#include "store/XADBStatementCache.h"

#include "core/XADebug.h"
#include "store/XADBTransaction.h"

#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>

namespace {
struct Entry
{
    QSharedPointer<QSqlQuery> query;
    bool inUse = false;
};

using Cache = QHash<QString, Entry>;

// Connection name -> statement text -> statement, for this thread's connections.
QHash<QString, Cache> &caches()
{
    thread_local QHash<QString, Cache> c;
    return c;
}

// Statements kept beyond transactions, with the driver they were made on.
struct Kept
{
    QPointer<QSqlDriver> driver;
    Cache statements;
};

QHash<QString, Kept> &keptCaches()
{
    thread_local QHash<QString, Kept> c;
    return c;
}

// The kept statements of the connection; emptied when its driver is no
// longer the one they were made on.
Cache &keptFor(const QSqlDatabase &db)
{
    Kept &kept = keptCaches()[db.connectionName()];
    if (kept.driver != db.driver()) {
        kept.statements.clear();
        kept.driver = db.driver();
    }
    return kept.statements;
}
} // namespace

XADBStatement::XADBStatement(QSqlDatabase db, const QString &sql, Keep keep)
    : _connectionName(db.connectionName())
    , _sql(sql)
{
    const bool sqlite = db.isOpen() && db.driverName() == QLatin1String("QSQLITE");
    _kept = sqlite && keep == Keep::OnConnection;
    if (_kept)
        _db = db;
    const bool cacheable = sqlite && (_kept || XADBTransaction::depthForConnection(_connectionName) > 0);
    if (cacheable) {
        Cache &cache = _kept ? keptFor(db) : caches()[_connectionName];
        Entry &entry = cache[sql];
        if (!entry.inUse) {
            if (!entry.query) {
                auto query = QSharedPointer<QSqlQuery>::create(db);
                if (!query->prepare(sql)) {
                    xaDebug() << "XADBStatement: prepare failed" << sql << query->lastError().text();
                    _query = query;
                    cache.remove(sql);
                    return;
                }
                entry.query = query;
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
    Cache *cache = nullptr;
    if (_kept) {
        auto k = keptCaches().find(_connectionName);
        if (k != keptCaches().end())
            cache = &k->statements;
    } else {
        auto c = caches().find(_connectionName);
        if (c != caches().end())
            cache = &*c;
    }
    if (!cache)
        return;
    auto e = cache->find(_sql);
    if (e != cache->end() && e->query == _query)
        e->inUse = false;
}

bool XADBStatement::exec(const QVariantList &values)
{
    if (!_prepared)
        return false;
    for (int i = 0; i < values.size(); ++i)
        _query->bindValue(i, values.at(i));
    if (_query->exec())
        return true;
    if (!_kept || !_borrowed)
        return false;
    // A kept statement outlives a close of its connection: prepared again
    // once (a statement that fails for its own reasons fails again).
    auto fresh = QSharedPointer<QSqlQuery>::create(_db);
    if (!fresh->prepare(_sql))
        return false;
    auto k = keptCaches().find(_connectionName);
    if (k != keptCaches().end()) {
        auto e = k->statements.find(_sql);
        if (e != k->statements.end() && e->query == _query)
            e->query = fresh;
    }
    _query = fresh;
    for (int i = 0; i < values.size(); ++i)
        _query->bindValue(i, values.at(i));
    return _query->exec();
}

void XADBStatementCache::clear(const QString &connectionName)
{
    caches().remove(connectionName);
}

int XADBStatementCache::size(const QString &connectionName)
{
    return caches().value(connectionName).size();
}

int XADBStatementCache::keptSize(const QString &connectionName)
{
    return keptCaches().value(connectionName).statements.size();
}

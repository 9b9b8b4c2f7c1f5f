#include "store/XADBStatementCache.h"

#include "core/XADebug.h"
#include "store/XADBTransaction.h"

#include <QHash>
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
} // namespace

XADBStatement::XADBStatement(QSqlDatabase db, const QString &sql)
    : _connectionName(db.connectionName())
    , _sql(sql)
{
    const bool cacheable = db.isOpen() && db.driverName() == QLatin1String("QSQLITE")
                           && XADBTransaction::depthForConnection(_connectionName) > 0;
    if (cacheable) {
        Entry &entry = caches()[_connectionName][sql];
        if (!entry.inUse) {
            if (!entry.query) {
                auto query = QSharedPointer<QSqlQuery>::create(db);
                if (!query->prepare(sql)) {
                    xaDebug() << "XADBStatement: prepare failed" << sql << query->lastError().text();
                    _query = query;
                    caches()[_connectionName].remove(sql);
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
    auto c = caches().find(_connectionName);
    if (c == caches().end())
        return;
    auto e = c->find(_sql);
    if (e != c->end() && e->query == _query)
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

void XADBStatementCache::clear(const QString &connectionName)
{
    caches().remove(connectionName);
}

int XADBStatementCache::size(const QString &connectionName)
{
    return caches().value(connectionName).size();
}

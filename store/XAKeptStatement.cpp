/*
 * Holds one prepared query and runs it again for as long as text and connection stay the same.
 * run() tries the kept query first and falls back to a single fresh prepare; if that fails too,
 * nothing is kept. The returned query stays owned by this object and is gone after clear() or a
 * run that prepares anew, so callers must not hold on to it.
 */
#include "store/XAKeptStatement.h"

#include "core/XADebug.h"

#include <QSqlError>

XAKeptStatement::XAKeptStatement() = default;

XAKeptStatement::~XAKeptStatement() = default;

QSqlQuery *XAKeptStatement::run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    if (!db.isOpen())
        return nullptr;
    // The name alone is not enough: a connection removed and added again under the same name has
    // another driver object.
    const bool kept = _query && _sql == sql && _connectionName == db.connectionName() && _query->driver() == db.driver();
    if (kept && exec(values))
        return _query.get();
    // Not kept, or dropped by its connection: prepared (again) once.
    if (!prepare(db, sql) || !exec(values)) {
        if (_query)
            xaDebug() << "XAKeptStatement: run failed" << sql << _query->lastError().text();
        clear();
        return nullptr;
    }
    return _query.get();
}

void XAKeptStatement::finish()
{
    if (_query)
        _query->finish();
}

void XAKeptStatement::clear()
{
    _query.reset();
    _sql.clear();
    _connectionName.clear();
}

bool XAKeptStatement::prepare(const QSqlDatabase &db, const QString &sql)
{
    _query.reset(new QSqlQuery(db));
    _query->setForwardOnly(true);
    _sql = sql;
    _connectionName = db.connectionName();
    // Counts attempts, so a prepare that fails is included.
    ++_prepareCount;
    return _query->prepare(sql);
}

bool XAKeptStatement::exec(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        _query->bindValue(i, values.at(i));
    return _query->exec();
}

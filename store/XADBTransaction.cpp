#include "store/XADBTransaction.h"

#include "core/XADebug.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QHash<QString, int> &depths()
{
    static QHash<QString, int> d;
    return d;
}

quint64 nextSavepointNumber()
{
    static quint64 n = 0;
    return ++n;
}
} // namespace

XADBTransaction::XADBTransaction(QSqlDatabase db)
    : _db(db)
    , _connectionName(db.connectionName())
{
    if (!_db.isValid() || !_db.isOpen()) {
        xaDebug() << "XADBTransaction: connection not open" << _connectionName;
        return;
    }
    const int depth = depths().value(_connectionName, 0);
    const bool sqlite = _db.driverName() == QLatin1String("QSQLITE");
    if (depth == 0 && !sqlite) {
        _active = _db.transaction();
        if (!_active)
            xaDebug() << "XADBTransaction: begin failed" << _db.lastError().text();
    } else {
        _savepoint = QStringLiteral("xa_sp_%1").arg(nextSavepointNumber());
        _active = exec(QStringLiteral("SAVEPOINT ") + _savepoint);
    }
    if (_active)
        depths()[_connectionName] = depth + 1;
}

XADBTransaction::~XADBTransaction()
{
    if (_active)
        rollback();
}

bool XADBTransaction::isActive() const
{
    return _active;
}

bool XADBTransaction::exec(const QString &sql)
{
    QSqlQuery query(_db);
    const bool ok = query.exec(sql);
    if (!ok)
        xaDebug() << "XADBTransaction:" << sql << "failed:" << query.lastError().text();
    return ok;
}

void XADBTransaction::finish()
{
    _active = false;
    int &depth = depths()[_connectionName];
    if (depth > 0)
        --depth;
    if (depth == 0)
        depths().remove(_connectionName);
}

bool XADBTransaction::commit()
{
    if (!_active)
        return false;
    bool ok;
    if (_savepoint.isEmpty())
        ok = _db.commit();
    else
        ok = exec(QStringLiteral("RELEASE SAVEPOINT ") + _savepoint);
    if (!ok) {
        xaDebug() << "XADBTransaction: commit failed, rolling back" << _connectionName;
        rollback();
        return false;
    }
    finish();
    return true;
}

bool XADBTransaction::rollback()
{
    if (!_active)
        return false;
    bool ok;
    if (_savepoint.isEmpty()) {
        ok = _db.rollback();
    } else {
        ok = exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + _savepoint);
        // Rolling back to a savepoint keeps it open; release it so that the
        // enclosing level (or autocommit, at the outermost level) continues.
        ok = exec(QStringLiteral("RELEASE SAVEPOINT ") + _savepoint) && ok;
    }
    finish();
    return ok;
}

int XADBTransaction::depthForConnection(const QString &connectionName)
{
    return depths().value(connectionName, 0);
}

#include "store/XADBTransaction.h"

#include "core/XADebug.h"
#include "store/XADBStatementCache.h"
#include "store/XADBWriteGuard.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {
// A connection belongs to the thread that opened it, so each thread keeps
// the depths of its own connections.
QHash<QString, int> &depths()
{
    thread_local QHash<QString, int> d;
    return d;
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
        if (!_active) {
            _lastError = _db.lastError();
            xaDebug() << "XADBTransaction: begin failed" << _lastError.text();
        }
    } else {
        // The outermost level begins a plain transaction, so that a rollback
        // leaves the file exactly as it was; inside a transaction begun by
        // someone else, BEGIN fails and a savepoint nests in it.
        if (depth == 0) {
            QSqlQuery begin(_db);
            _ownsSQLiteTransaction = begin.exec(QStringLiteral("BEGIN"));
            _active = _ownsSQLiteTransaction;
        }
        if (!_active) {
            // Named by depth: open levels never share a name, and the same
            // statements serve every row of a long write.
            _savepoint = QStringLiteral("xa_sp_%1").arg(depth + 1);
            _active = exec(QStringLiteral("SAVEPOINT ") + _savepoint);
        }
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
    XADBStatement statement(_db, sql);
    const bool ok = statement.exec({});
    if (!ok) {
        xaDebug() << "XADBTransaction:" << sql << "failed:" << statement.query().lastError().text();
        if (!_lastError.isValid())
            _lastError = statement.query().lastError();
    }
    return ok;
}

void XADBTransaction::finish()
{
    _active = false;
    int &depth = depths()[_connectionName];
    if (depth > 0)
        --depth;
    if (depth == 0) {
        depths().remove(_connectionName);
        XADBStatementCache::transactionEnded(_connectionName);
    }
}

bool XADBTransaction::commit()
{
    if (!_active)
        return false;
    bool ok;
    if (_ownsSQLiteTransaction) {
        ok = exec(QStringLiteral("COMMIT"));
    } else if (_savepoint.isEmpty()) {
        ok = _db.commit();
        if (!ok)
            _lastError = _db.lastError();
    } else
        ok = exec(QStringLiteral("RELEASE SAVEPOINT ") + _savepoint);
    if (!ok) {
        xaDebug() << "XADBTransaction: commit failed, rolling back" << _connectionName;
        const QSqlError error = _lastError;
        rollback();
        // A disk that fails or is full stops the writes to MASTER (which
        // lives on the GUI thread; a worker's connection reports by itself).
        QCoreApplication *app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            XADBWriteGuard::instance()->noteFailure(_db, error);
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
    if (_ownsSQLiteTransaction) {
        // A commit that failed may have ended the transaction already.
        QSqlQuery query(_db);
        ok = query.exec(QStringLiteral("ROLLBACK"));
    } else if (_savepoint.isEmpty()) {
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

QSqlError XADBTransaction::lastError() const
{
    return _lastError;
}

int XADBTransaction::depthForConnection(const QString &connectionName)
{
    return depths().value(connectionName, 0);
}

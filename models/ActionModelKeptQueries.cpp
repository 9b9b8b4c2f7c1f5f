// ActionModel: statements an edit runs every time (the row order
// comparison, the read of the edited row), prepared once per model instead
// of once per edit. A kept statement is reset after each use, so it holds no
// lock; a connection that closes finalizes it, and it is then prepared again.
#include "models/ActionModel.h"

#include "core/XADebug.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Different texts kept at most (sort orders and lists of one model).
const int kKeptQueries = 16;
} // namespace

QSqlQuery *ActionModel::_newPreparedQuery(QSqlDatabase db, const QString &text)
{
    auto *query = new QSqlQuery(db);
    query->setForwardOnly(true);
    if (!query->prepare(text)) {
        xaDebug() << "ActionModel: statement failed" << text << query->lastError().text();
        delete query;
        return nullptr;
    }
    return query;
}

QSqlQuery *ActionModel::_keptQuery(QSqlDatabase db, const QString &text, bool renew)
{
    if (!db.isValid() || !db.isOpen())
        return nullptr;
    const QString key = db.connectionName() + QLatin1Char('\n') + text;
    QSqlQuery *query = _keptQueries.value(key);
    // Prepared on another driver (the connection was made anew): not usable.
    if (query && (renew || query->driver() != db.driver())) {
        delete _keptQueries.take(key);
        query = nullptr;
    }
    if (query)
        return query;
    if (_keptQueries.size() >= kKeptQueries) {
        qDeleteAll(_keptQueries);
        _keptQueries.clear();
    }
    query = _newPreparedQuery(db, text);
    if (!query)
        return nullptr;
    _keptQueries.insert(key, query);
    return query;
}

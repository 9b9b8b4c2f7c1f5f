// ActionModel: statements an edit runs every time (the row order
// comparison, the read of the edited row), prepared once per model instead
// of once per edit (XAKeptStatement: reset after each use, so it holds no
// lock; prepared again after its connection was closed and opened).
#include "models/ActionModel.h"

#include "core/XADebug.h"
#include "store/XAKeptStatement.h"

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

QSqlQuery *ActionModel::_runKept(QSqlDatabase db, const QString &text, const QVariantList &values)
{
    XAKeptStatement *statement = _keptStatements.value(text);
    if (!statement) {
        if (_keptStatements.size() >= kKeptQueries) {
            qDeleteAll(_keptStatements);
            _keptStatements.clear();
        }
        statement = new XAKeptStatement;
        _keptStatements.insert(text, statement);
    }
    return statement->run(db, text, values);
}

void ActionModel::handOver(QSqlDatabase connection, QThread *thread)
{
    qDeleteAll(_keptStatements);
    _keptStatements.clear();
    db = connection;
    moveToThread(thread);
}

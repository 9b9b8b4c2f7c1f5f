#pragma once
// Prepared statements kept while a transaction is open on a connection.
//
// A command that writes hundreds of rows in one XADBTransaction runs the same
// few statements (the row's insert, its change-log and dispatch rows, the
// savepoints) once per row; preparing each again costs more than running it.
// XADBStatement borrows the statement prepared for its text from the cache of
// the connection's open transaction (preparing it the first time), and hands
// it back reset when it goes out of scope. Outside a transaction, or while the
// same text is borrowed already (a statement read row by row while another
// runs it), it prepares a statement of its own, as QSqlQuery would.
// The outermost XADBTransaction drops the cache when it ends, so no statement
// outlives the transaction. Caches are kept per thread and connection name.
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class XADBStatement
{
public:
    // Prepares sql on db (or borrows it prepared); isPrepared() tells.
    XADBStatement(QSqlDatabase db, const QString &sql);
    ~XADBStatement();

    XADBStatement(const XADBStatement &) = delete;
    XADBStatement &operator=(const XADBStatement &) = delete;

    bool isPrepared() const { return _prepared; }
    QSqlQuery &query() { return *_query; }
    // Binds values in placeholder order and runs the statement.
    bool exec(const QVariantList &values);

private:
    QSharedPointer<QSqlQuery> _query;
    QString _connectionName;
    QString _sql;
    bool _prepared = false;
    bool _borrowed = false;
};

class XADBStatementCache
{
public:
    // Drops the statements kept for the connection (the outermost transaction ended).
    static void clear(const QString &connectionName);
    // How many statements are kept for the connection (for tests).
    static int size(const QString &connectionName);
};

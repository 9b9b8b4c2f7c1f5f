#pragma once
// Prepared statements kept on a connection.
//
// A command that writes hundreds of rows in one XADBTransaction runs the same
// few statements (the row's insert, its change-log and dispatch rows, the
// savepoints) once per row; preparing each again costs more than running it.
// The window's commands (a completion, an edit) and the refresh of the rows
// they touch run the same few dozen statements each time, and preparing them
// is most of their cost. XADBStatement borrows the statement prepared for its
// text from the connection's cache (preparing it the first time), and hands
// it back reset when it goes out of scope, so a kept statement holds no read
// open. While the same text is borrowed already (a statement read row by row
// while another runs it), it prepares a statement of its own, as QSqlQuery
// would.
// On the application's main thread the statements stay prepared between
// transactions, at most maxKept() of them per connection (the cache is let go
// when it would grow past that), and are prepared again when the connection
// was closed or opened again. On other threads only while a transaction is
// open: the outermost XADBTransaction drops the cache when it ends. Caches are
// kept per thread and connection name.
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
    // The outermost transaction on the connection ended: its statements stay
    // on the main thread (within the bound), elsewhere they are dropped.
    static void transactionEnded(const QString &connectionName);
    // How many statements are kept for the connection (for tests).
    static int size(const QString &connectionName);
    // The most statements kept per connection between transactions.
    static int maxKept();
};

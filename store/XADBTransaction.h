#pragma once
// A transaction on one database connection that nests safely.
//
// The outermost XADBTransaction on a connection begins a real transaction
// ("BEGIN"; a savepoint when the connection is already inside one begun
// elsewhere); the levels inside it open savepoints of their own
// ("SAVEPOINT xa_sp_<depth>"). A rollback of the outermost level ends the
// transaction, so the file stays byte for byte as it was. commit() releases the savepoint (the outermost
// commit writes to the file); an object destroyed without commit() rolls its
// own work back and leaves the enclosing transaction intact. Objects must be
// destroyed in the reverse order of their creation (plain scoping does that).
// Nesting is counted per thread and connection name: a worker thread with a
// connection of its own (the template import) nests independently of the
// GUI thread. Statements borrowed through XADBStatement while a transaction
// is open stay prepared until its outermost level ends (on the GUI thread,
// beyond it: see XADBStatementCache).
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

class XADBTransaction
{
public:
    explicit XADBTransaction(QSqlDatabase db);
    ~XADBTransaction();

    XADBTransaction(const XADBTransaction &) = delete;
    XADBTransaction &operator=(const XADBTransaction &) = delete;

    // Whether the transaction (or savepoint) was opened.
    bool isActive() const;
    // Keeps the work; false when nothing was open or the commit failed (then
    // the work is rolled back).
    bool commit();
    // Undoes the work of this level; false when nothing was open.
    bool rollback();
    // The error of a failed begin or commit.
    QSqlError lastError() const;

    // Nesting depth of the open transactions on a connection of the calling
    // thread (0 = none).
    static int depthForConnection(const QString &connectionName);

private:
    bool exec(const QString &sql);
    void finish();

    QSqlDatabase _db;
    QString _connectionName;
    QString _savepoint;      // empty when a driver transaction was begun instead
    bool _active = false;
    bool _ownsSQLiteTransaction = false;
    QSqlError _lastError;
};

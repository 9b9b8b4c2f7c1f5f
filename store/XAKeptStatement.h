#pragma once
// A read statement kept prepared between its runs.
//
// A hot read path (the rows coming into the work area's view, a node's
// refresh) runs the same text again and again, and preparing a statement
// costs more than running it. The statement is prepared anew when the
// text or the connection changes, and once more when a run fails: a
// connection closed and opened again has dropped its statements. A run's
// rows are read before the next run, and finish() resets the statement, so
// it keeps no read open between runs.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

class XAKeptStatement
{
public:
    XAKeptStatement();
    ~XAKeptStatement();

    XAKeptStatement(const XAKeptStatement &) = delete;
    XAKeptStatement &operator=(const XAKeptStatement &) = delete;

    // Prepares sql on db unless it is kept prepared there, binds the values
    // in placeholder order and runs it. The query to read the rows from, or
    // null when it could not run.
    QSqlQuery *run(const QSqlDatabase &db, const QString &sql, const QVariantList &values);
    // Resets the statement after its rows were read (it stays prepared).
    void finish();
    // Drops the statement.
    void clear();
    // How often a statement was prepared (for tests).
    int prepareCount() const { return _prepareCount; }

private:
    bool prepare(const QSqlDatabase &db, const QString &sql);
    bool exec(const QVariantList &values);

    std::unique_ptr<QSqlQuery> _query;
    QString _connectionName;
    QString _sql;
    int _prepareCount = 0;
};

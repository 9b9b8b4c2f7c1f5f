#pragma once
// The two baselines the benchmarks time a model against: the same SQL run
// through QSqlQuery, and through the SQLite C interface itself
// (sqlite3_prepare_v2 / sqlite3_step / sqlite3_column_text) on the very same
// connection. Both read every column of every row and keep the first column
// (the uid) of each row, so a benchmark can check that both read the same rows.
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace BenchBaselines {

struct RawStatement
{
    QString sql;
    QVariantList values; // bound in order; every value is bound as text
};

struct RawResult
{
    int rows = -1;     // -1 when a statement failed
    QStringList uids;  // first column of every row, in order
    QStringList parents; // the parent column of every row, when one was asked for
};

// Prepares and runs one statement on query (forward only); false, with the
// error printed, when it fails.
inline bool execQuery(QSqlQuery &query, const RawStatement &st)
{
    query.setForwardOnly(true);
    if (!query.prepare(st.sql)) {
        std::fprintf(stderr, "raw statement failed: %s\n%s\n", qPrintable(query.lastError().text()), qPrintable(st.sql));
        return false;
    }
    for (int i = 0; i < st.values.size(); ++i)
        query.bindValue(i, st.values.at(i));
    if (!query.exec()) {
        std::fprintf(stderr, "raw statement failed: %s\n%s\n", qPrintable(query.lastError().text()), qPrintable(st.sql));
        return false;
    }
    return true;
}

// Runs the statements through QSqlQuery, reading `columns` columns of every
// row (and keeping column parentColumn of each, when not -1).
inline RawResult runQSqlQuery(QSqlDatabase db, const std::vector<RawStatement> &statements, int columns = 28,
                              int parentColumn = -1)
{
    RawResult result;
    result.rows = 0;
    qint64 sink = 0;
    for (const RawStatement &st : statements) {
        QSqlQuery query(db);
        if (!execQuery(query, st))
            return RawResult();
        while (query.next()) {
            result.uids << query.value(0).toString();
            for (int c = 1; c < columns; ++c) {
                const QString value = query.value(c).toString();
                sink += value.size();
                if (c == parentColumn)
                    result.parents << value;
            }
            ++result.rows;
        }
    }
    Q_UNUSED(sink)
    return result;
}

// Runs the statements through QSqlQuery and reads every column of every row
// as text (no uids kept); the row count, -1 when a statement failed.
inline int readEveryColumn(QSqlDatabase db, const std::vector<RawStatement> &statements)
{
    int rows = 0;
    qint64 sink = 0;
    for (const RawStatement &st : statements) {
        QSqlQuery query(db);
        if (!execQuery(query, st))
            return -1;
        const int columns = query.record().count();
        while (query.next()) {
            for (int c = 0; c < columns; ++c)
                sink += query.value(c).toString().size();
            ++rows;
        }
    }
    Q_UNUSED(sink)
    return rows;
}

// The same for statements without values.
inline int readEveryColumnPlain(QSqlDatabase db, const QStringList &statements)
{
    std::vector<RawStatement> plain;
    for (const QString &sql : statements)
        plain.push_back({sql, {}});
    return readEveryColumn(db, plain);
}

// The sqlite3 handle behind an open QSQLITE connection (null for another driver).
inline sqlite3 *handleOf(QSqlDatabase db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// Runs the statements through the C interface on the connection's own handle,
// reading `columns` columns of every row as text (and keeping column
// parentColumn of each, when not -1).
inline RawResult runSQLiteC(QSqlDatabase db, const std::vector<RawStatement> &statements, int columns = 28,
                            int parentColumn = -1)
{
    sqlite3 *handle = handleOf(db);
    if (!handle) {
        std::fprintf(stderr, "no sqlite3 handle behind the connection\n");
        return RawResult();
    }
    RawResult result;
    result.rows = 0;
    qint64 sink = 0;
    for (const RawStatement &st : statements) {
        const QByteArray sql = st.sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "C statement failed: %s\n%s\n", sqlite3_errmsg(handle), sql.constData());
            sqlite3_finalize(stmt);
            return RawResult();
        }
        for (int i = 0; i < st.values.size(); ++i) {
            const QByteArray value = st.values.at(i).toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char *uid = sqlite3_column_text(stmt, 0);
            result.uids << QString::fromUtf8(reinterpret_cast<const char *>(uid), sqlite3_column_bytes(stmt, 0));
            for (int c = 1; c < columns; ++c) {
                const unsigned char *text = sqlite3_column_text(stmt, c);
                if (text)
                    sink += sqlite3_column_bytes(stmt, c);
                if (c == parentColumn)
                    result.parents << QString::fromUtf8(reinterpret_cast<const char *>(text), sqlite3_column_bytes(stmt, c));
            }
            ++result.rows;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "C statement failed: %s\n", sqlite3_errmsg(handle));
            return RawResult();
        }
    }
    Q_UNUSED(sink)
    return result;
}

// Whether both baselines read the same rows; says where they part when not.
inline bool sameRows(const char *what, const RawResult &qt, const RawResult &c)
{
    if (qt.rows >= 0 && qt.rows == c.rows && qt.uids == c.uids)
        return true;
    std::fprintf(stderr, "ROWS DIFFER in %s: QSqlQuery %d rows, C interface %d rows\n", what, qt.rows, c.rows);
    for (int i = 0; i < qMin(qt.uids.size(), c.uids.size()); ++i) {
        if (qt.uids.at(i) != c.uids.at(i)) {
            std::fprintf(stderr, "  first difference at row %d: %s / %s\n", i, qPrintable(qt.uids.at(i)),
                         qPrintable(c.uids.at(i)));
            break;
        }
    }
    return false;
}

} // namespace BenchBaselines

/*
 * Hooks SQLite's statement trace on the connection's native handle and appends to statements as
 * each one starts. The connection must stay open until the recorder is gone, because the
 * destructor uses the handle again.
 */
#include "StatementRecorder.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

StatementRecorder::StatementRecorder(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The variant holds the pointer itself; with another driver the handle stays null and nothing
    // is recorded.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3 *const *>(h.constData());
    if (handle)
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &StatementRecorder::onStatement, this);
}

StatementRecorder::~StatementRecorder()
{
    if (handle)
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
}

int StatementRecorder::onStatement(unsigned, void *context, void *statement, void *text)
{
    const char *sql = static_cast<const char *>(text);
    // SQLite reports a trigger's statement as text that starts with "--".
    if (sql && sql[0] == '-' && sql[1] == '-')
        return 0;
    if (const char *prepared = sqlite3_sql(static_cast<sqlite3_stmt *>(statement)))
        static_cast<StatementRecorder *>(context)->statements << QString::fromUtf8(prepared);
    return 0;
}

int StatementRecorder::count(const QString &part) const
{
    int n = 0;
    for (const QString &sql : statements)
        n += sql.contains(part, Qt::CaseInsensitive) ? 1 : 0;
    return n;
}

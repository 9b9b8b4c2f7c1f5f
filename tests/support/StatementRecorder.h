#pragma once
// Records every statement a connection runs while the recorder lives (the
// prepared text; a trigger's own statements are left out: they belong to
// the statement that fired them).
#include <QSqlDatabase>
#include <QStringList>

struct sqlite3;

class StatementRecorder
{
public:
    explicit StatementRecorder(const QSqlDatabase &db);
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder &) = delete;
    StatementRecorder &operator=(const StatementRecorder &) = delete;

    // How many recorded statements contain part (case-insensitive).
    int count(const QString &part) const;

    sqlite3 *handle = nullptr;
    QStringList statements;

private:
    static int onStatement(unsigned, void *context, void *statement, void *text);
};

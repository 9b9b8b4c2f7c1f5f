#pragma once
// The text the task search compares with what the user typed. A rich note
// is stored as the HTML document of the note editor: its head, style sheet
// and tags are not what the user reads, and "&", "<", ">" and '"' stand in
// it as entities. The search compares the note as the user reads it: the
// SQL function noteFunctionName()(comment, delegatedto) gives a rich note
// (delegatedto a whole number other than 0) without its markup, entities
// decoded, and any other note unchanged. install() adds the function to an
// SQLite connection; the program's connections get it when they are
// prepared (DBHandler::prepareSQLiteConnection) and a task model makes
// sure of it on its own connection.
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

class XASearchText
{
public:
    static QString noteFunctionName() { return QStringLiteral("qm_note_text"); }
    // Adds the function to an open SQLite connection (once); true when the
    // connection has it.
    static bool install(QSqlDatabase db);
    // The note as the user reads it (UTF-8 in and out for the SQL function).
    static QString readableNote(const QString &note, bool rich);
    static QByteArray readableHtml(const char *html, int size);
    // The rich-text mark of delegatedto: a whole number other than 0.
    static bool isRichMark(const QString &delegatedto);
};

#pragma once
// Reads the rows of the hot list statements through the SQLite C interface
// on the connection's own handle (QSqlDriver::handle()), for speed: the
// QSqlQuery path costs about 1.5x the C interface on long lists.
//
// Values are bound as QSqlQuery binds them to SQLite (null, whole numbers,
// doubles, text, bytes) and every column is read as the QSQLITE driver reads
// it and turned into text (QVariant::toString() of the driver's value): NULL
// gives a null QString, whole numbers and text their SQLite text, a real the
// shortest text of the double, a blob its bytes as UTF-8 up to the first
// NUL. So the rows are the same as through QSqlQuery.
//
// Statements are prepared once per reader and finalized with it: keep a
// reader no longer than one load (an open statement would keep the
// connection from closing). isNative() is false for another driver, or a
// value of a type not listed; then callers use QSqlQuery.
#include "core/ActionItemValues.h"

#include <QSqlDatabase>
#include <QString>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

class XADBRowReader
{
public:
    explicit XADBRowReader(QSqlDatabase db);
    ~XADBRowReader();

    XADBRowReader(const XADBRowReader &) = delete;
    XADBRowReader &operator=(const XADBRowReader &) = delete;

    // Whether the connection is an SQLite connection this reader can use.
    bool isNative() const { return _handle != nullptr; }
    // Whether db's connection is (still) the one this reader reads.
    bool isOn(QSqlDatabase db) const;

    // Whether every value can be bound here as QSqlQuery binds it (null,
    // int, bool, uint, long long, double, text, bytes).
    static bool canBind(const QVariantList &values);

    // What identifies the database's content as this connection sees it: the
    // connection, its name and file (with the file's last change and size, for
    // a file replaced while closed), the changes made through it and the
    // commits of other connections it has seen. Equal fingerprints: nothing
    // was written in between. Empty when it cannot be read (keep nothing then).
    // alsoSelect, a fixed scalar expression, is read by the same statement
    // into *also.
    static QString contentFingerprint(QSqlDatabase db, const QString &alsoSelect = QString(),
                                      QString *also = nullptr);

    // Runs sql with values (in placeholder order) and hands each row's
    // columns, as text, to row (at most maxRows rows; -1: all). The vector
    // holds `columnCount` entries, reused from row to row. False when the
    // statement could not be prepared or run (the error goes to the debug
    // log); rows handed over before an error stay handed over.
    bool readRows(const QString &sql, const QVariantList &values, int maxRows,
                  const std::function<void(const QVector<QString> &columns)> &row);

    // As readRows, but appends each row to rows as a compact row: value i
    // is the text of the statement's column columns[i] (a null text where
    // columns[i] is not a column of the statement), built straight from
    // the statement's bytes (no QString between for a text).
    // A long text column kept to its first characters: the statement column
    // `column` is cut after `characters` characters shown (characters inside
    // markup tags are kept but not counted, so a rich text keeps the start
    // of what it shows). A text of fewer than `characters` characters is
    // never cut, and a cut text is never shorter than `characters`.
    struct Clip {
        Clip() : column(-1), characters(0) {}
        Clip(int c, int n) : column(c), characters(n) {}
        int column;
        int characters;
    };

    bool readValueRows(const QString &sql, const QVariantList &values, int maxRows, const QVector<int> &columns,
                       QList<ActionItemValues> &rows, Clip clip = Clip());

    // How many of size bytes of UTF-8 text to keep so that `characters`
    // characters outside markup tags are kept (all of them when fewer).
    static int clippedBytes(const char *bytes, int size, int characters);
    // The same cut for a text: how many of its UTF-16 units to keep.
    static int clippedLength(const QString &text, int characters);

    // The last error text.
    QString lastError() const { return _lastError; }

    // The SQLite handle of an open connection of the SQLite driver, or null.
    static sqlite3 *nativeHandle(const QSqlDatabase &db);

private:
    sqlite3_stmt *statement(const QString &sql);
    // Binds values and steps through the rows, calling each(stmt, columns)
    // for each row.
    template <class Each>
    bool run(const QString &sql, const QVariantList &values, int maxRows, Each each);
    // The text of column c of the current row.
    QString columnText(sqlite3_stmt *stmt, int c);
    // The text of a whole number, shared for the small ones.
    QString integerText(qint64 value);
    // The text of UTF-8 bytes, shared for short ones that came before.
    QString text(const char *bytes, int size);

    sqlite3 *_handle = nullptr;
    QHash<QString, sqlite3_stmt *> _statements;
    QString _lastError;
    // Texts already made, shared by the rows (lists repeat small numbers,
    // flags, kinds and names): no allocation or decoding for a repeat.
    QVector<QString> _smallIntegers;
    QHash<QByteArray, QString> _shortTexts;
    QByteArray _key;
};

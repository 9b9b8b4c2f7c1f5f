/*
 * Reads rows through the sqlite3 handle beneath a Qt connection instead of through QSqlQuery. Each
 * read goes through run(), which takes a prepared statement from statement(), binds the values,
 * steps and passes the rows to a callback; readRows() and readValueRows() differ in what that
 * callback builds. Statements and short texts are kept in the reader, so repeated queries and
 * repeated cell values cost less the longer one reader is used. The handle is borrowed, so the
 * connection has to stay open while the reader lives.
 */
#include "store/XADBRowReader.h"

#include "core/XADebug.h"

#include <QByteArray>
#include <QFile>
#include <QSqlDriver>
#include <sqlite3.h>

#include <cstring>
#include <sys/stat.h>

sqlite3 *XADBRowReader::nativeHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver's handle is a QVariant whose type depends on the driver. The type name has to
    // match before the cast below, which would otherwise read another database's pointer as an
    // sqlite3 one.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

XADBRowReader::XADBRowReader(QSqlDatabase db)
    : _handle(nativeHandle(db))
{
}

bool XADBRowReader::isOn(QSqlDatabase db) const
{
    // _handle is tested first because a reader without a handle would otherwise match any
    // connection that has none either.
    return _handle && nativeHandle(db) == _handle;
}

XADBRowReader::~XADBRowReader()
{
    // A statement left unfinalized keeps sqlite3_close() from closing the connection, so the
    // reader should be gone before db is closed.
    for (sqlite3_stmt *stmt : qAsConst(_statements))
        sqlite3_finalize(stmt);
}

QString XADBRowReader::contentFingerprint(QSqlDatabase db, const QString &alsoSelect, QString *also)
{
    XADBRowReader reader(db);
    if (!reader.isNative())
        return QString();
    // The two counters complement each other: total_changes() grows with rows changed through this
    // connection, while data_version moves when another connection commits to the file.
    QString sql = QStringLiteral("select total_changes(), (select data_version from pragma_data_version())");
    if (!alsoSelect.isEmpty())
        sql += QStringLiteral(", ") + alsoSelect;
    QString state;
    // An empty result means the fingerprint could not be taken, so callers must not treat two
    // empty ones as equal content.
    if (!reader.readRows(sql, {}, 1,
                         [&](const QVector<QString> &c) {
                             state = c.at(0) + QLatin1Char('/') + c.at(1);
                             if (also && c.size() > 2)
                                 *also = c.at(2);
                         })
        || state.isEmpty())
        return QString();
    // The file's last change as the file system keeps it (a QFileInfo time
    // is converted to local time, which costs more than the rest).
    struct stat file;
    const QByteArray path = QFile::encodeName(db.databaseName());
    // Both stay -1 when there is no file to ask, as for an in-memory database; the counters then
    // carry the fingerprint alone.
    qint64 changed = -1, size = -1;
    if (!path.isEmpty() && ::stat(path.constData(), &file) == 0) {
        // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005. Two
        // writes within the same second can thus still differ.
        changed = qint64(file.st_mtim.tv_sec) * 1000000000 + file.st_mtim.tv_nsec;
        size = qint64(file.st_size);
    }
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(quintptr(reader._handle))
        .arg(db.connectionName(), db.databaseName(), state)
        .arg(changed)
        .arg(size);
}

bool XADBRowReader::canBind(const QVariantList &values)
{
    for (const QVariant &value : values) {
        // A null value passes whatever its type, since run() binds it as NULL. The types listed
        // below must stay in step with the switch in run(), where a type without a case of its own
        // is bound as text.
        if (value.isNull())
            continue;
        switch (value.type()) {
        case QVariant::Int:
        case QVariant::Bool:
        case QVariant::UInt:
        case QVariant::LongLong:
        case QVariant::Double:
        case QVariant::String:
        case QVariant::ByteArray:
            break;
        default:
            return false;
        }
    }
    return true;
}

sqlite3_stmt *XADBRowReader::statement(const QString &sql)
{
    auto found = _statements.constFind(sql);
    if (found != _statements.constEnd()) {
        // A statement has to be reset before new values can be bound to it. As the cache is keyed
        // by the SQL text, a row callback must not run the same SQL on this reader: that would
        // restart the statement whose rows are being read.
        sqlite3_reset(found.value());
        sqlite3_clear_bindings(found.value());
        return found.value();
    }
    sqlite3_stmt *stmt = nullptr;
    // The length is in bytes, not characters: 10 characters are passed as 20.
    const int rc = sqlite3_prepare16_v2(_handle, sql.constData(), int(sql.size() * sizeof(QChar)), &stmt, nullptr);
    // SQL that is empty or just a comment prepares with SQLITE_OK but no statement, so the pointer
    // is tested too. Failures are not cached, and finalizing a null pointer does nothing.
    if (rc != SQLITE_OK || !stmt) {
        _lastError = QString::fromUtf8(sqlite3_errmsg(_handle));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    _statements.insert(sql, stmt);
    return stmt;
}

namespace {
// Whole numbers from kSmallIntegerMin up to below kSmallIntegerEnd share their text.
constexpr qint64 kSmallIntegerMin = -16;
constexpr qint64 kSmallIntegerEnd = 1024;
// Texts of up to kShortTextBytes bytes are shared, up to kShortTextsKept of them.
constexpr int kShortTextBytes = 16;
constexpr int kShortTextsKept = 4096;
} // namespace

QString XADBRowReader::integerText(qint64 value)
{
    if (value < kSmallIntegerMin || value >= kSmallIntegerEnd)
        return QString::number(value);
    if (_smallIntegers.isEmpty())
        _smallIntegers.resize(int(kSmallIntegerEnd - kSmallIntegerMin));
    // The table has 1024 + 16 = 1040 places: -16 is at index 0, 0 at 16 and 1023 at 1039. Each is
    // filled at its first use.
    QString &shared = _smallIntegers[int(value - kSmallIntegerMin)];
    if (shared.isNull())
        shared = QString::number(value);
    return shared;
}

QString XADBRowReader::text(const char *bytes, int size)
{
    if (size > kShortTextBytes)
        return QString::fromUtf8(bytes, size);
    // _key is a reused buffer, so a lookup needs no new allocation for its key. A key already
    // inserted keeps its bytes, because Qt's implicit sharing detaches the buffer before it is
    // written again.
    _key.resize(size);
    memcpy(_key.data(), bytes, size_t(size));
    const auto found = _shortTexts.constFind(_key);
    if (found != _shortTexts.constEnd())
        return found.value();
    // Empty text stays empty, not null (as QSqlQuery gives it).
    QString made = size == 0 ? QString(QLatin1String("")) : QString::fromUtf8(bytes, size);
    // Nothing is evicted: once the table is full, further texts are still made but no longer
    // shared, which bounds the memory it holds.
    if (_shortTexts.size() < kShortTextsKept)
        _shortTexts.insert(_key, made);
    return made;
}

QString XADBRowReader::columnText(sqlite3_stmt *stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_BLOB: {
        // As QVariant(QByteArray).toString(): UTF-8 up to the first NUL.
        const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c));
        return QString::fromUtf8(bytes.constData());
    }
    case SQLITE_FLOAT:
        // The driver hands a double; its text is the shortest form ("100", not "100.0").
        return QVariant(sqlite3_column_double(stmt, c)).toString();
    case SQLITE_INTEGER:
        // SQLite's text of a whole number is its decimal form.
        return integerText(sqlite3_column_int64(stmt, c));
    default: {
        // UTF-8 as stored (the file's encoding), decoded by Qt: the same
        // text as SQLite's own UTF-16 form, for less work.
        const char *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
        // The size is asked for after sqlite3_column_text(), so that it counts the bytes of the
        // UTF-8 form just returned.
        return bytes ? text(bytes, sqlite3_column_bytes(stmt, c)) : QString();
    }
    }
}

template <class Each>
bool XADBRowReader::run(const QString &sql, const QVariantList &values, int maxRows, Each each)
{
    if (!_handle || !canBind(values))
        return false;
    sqlite3_stmt *stmt = statement(sql);
    if (!stmt) {
        xaDebug() << "XADBRowReader: prepare failed" << sql << _lastError;
        return false;
    }
    // SQLite itself would read a parameter left unbound as NULL and run on, giving wrong rows
    // without an error.
    if (sqlite3_bind_parameter_count(stmt) != values.size()) {
        _lastError = QStringLiteral("Parameter count mismatch");
        xaDebug() << "XADBRowReader:" << _lastError << sql;
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int rc = SQLITE_OK;
        // Tested before the type, because a null QVariant of type Int would otherwise be bound as
        // 0. SQLite numbers parameters from 1, hence i + 1.
        if (value.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (value.type()) {
            case QVariant::Int:
            case QVariant::Bool:
                rc = sqlite3_bind_int(stmt, i + 1, value.toInt());
                break;
            case QVariant::UInt:
            case QVariant::LongLong:
                rc = sqlite3_bind_int64(stmt, i + 1, value.toLongLong());
                break;
            case QVariant::Double:
                rc = sqlite3_bind_double(stmt, i + 1, value.toDouble());
                break;
            case QVariant::ByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy; bytes is gone at the end of
                // this case, before the first step.
                rc = sqlite3_bind_blob(stmt, i + 1, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString text = value.toString();
                rc = sqlite3_bind_text16(stmt, i + 1, text.constData(), int(text.size() * sizeof(QChar)),
                                         SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            _lastError = QString::fromUtf8(sqlite3_errmsg(_handle));
            xaDebug() << "XADBRowReader: binding failed" << _lastError;
            sqlite3_reset(stmt);
            return false;
        }
    }

    const int columns = sqlite3_column_count(stmt);
    int read = 0;
    // Starting from SQLITE_DONE makes maxRows 0 a success that reads nothing. A negative maxRows
    // reads to the end.
    int rc = SQLITE_DONE;
    while (maxRows < 0 || read < maxRows) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW)
            break;
        each(stmt, columns);
        ++read;
    }
    // SQLITE_ROW is left over when maxRows stopped the loop: with maxRows 1 and five matching
    // rows, one step is made and the read counts as good. After an error, the rows already passed
    // to the callback are not taken back.
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok) {
        _lastError = QString::fromUtf8(sqlite3_errmsg(_handle));
        xaDebug() << "XADBRowReader: statement failed" << _lastError;
    }
    // Done with the rows: the statement holds no read lock while it waits.
    sqlite3_reset(stmt);
    return ok;
}

bool XADBRowReader::readRows(const QString &sql, const QVariantList &values, int maxRows,
                             const std::function<void(const QVector<QString> &)> &row)
{
    // One vector serves every row, so the callback must copy what it wants to keep beyond its
    // call.
    QVector<QString> texts;
    return run(sql, values, maxRows, [this, &texts, &row](sqlite3_stmt *stmt, int columns) {
        texts.resize(columns);
        for (int c = 0; c < columns; ++c)
            texts[c] = columnText(stmt, c);
        row(texts);
    });
}

namespace {
// The length of the first `characters` characters outside "<...>"; the
// cut falls on a character's first unit, outside a tag. trailing(u) tells
// a unit that belongs to the character before it.
template <typename Unit, typename Trailing>
int clippedUnits(const Unit *units, int size, int characters, Trailing trailing)
{
    // A text with no more units than the wanted characters cannot hold more characters than that,
    // so the scan is spared.
    if (characters <= 0 || size <= characters)
        return size;
    int shown = 0;
    bool inTag = false;
    for (int i = 0; i < size; ++i) {
        const auto u = units[i];
        if (trailing(u))
            continue;
        if (inTag) {
            if (u == '>')
                inTag = false;
            continue;
        }
        if (u == '<') {
            inTag = true;
            continue;
        }
        // Tested before counting, so the cut comes at the first character too many and tags before
        // it are kept. For "<b>ab</b>c" and 2 characters, a and b are counted, "</b>" is passed
        // over, and c gives 9.
        if (shown == characters)
            return i;
        ++shown;
    }
    return size;
}
} // namespace

int XADBRowReader::clippedBytes(const char *bytes, int size, int characters)
{
    // UTF-8: a continuation byte belongs to the character before.
    return clippedUnits(reinterpret_cast<const unsigned char *>(bytes), size, characters,
                        [](unsigned char b) { return (b & 0xC0) == 0x80; });
}

int XADBRowReader::clippedLength(const QString &text, int characters)
{
    // UTF-16: a low surrogate is the second half of the character before.
    return clippedUnits(reinterpret_cast<const ushort *>(text.constData()), text.size(), characters,
                        [](ushort u) { return QChar::isLowSurrogate(u); });
}

bool XADBRowReader::readValueRows(const QString &sql, const QVariantList &values, int maxRows,
                                  const QVector<int> &columns, QList<ActionItemValues> &rows, Clip clip)
{
    ActionItemValues::Builder row;
    return run(sql, values, maxRows, [this, &columns, &rows, &row, clip](sqlite3_stmt *stmt, int count) {
        row.clear();
        for (const int c : columns) {
            // A column the statement does not have still adds a null, so that positions in the row
            // keep matching those in columns.
            if (c < 0 || c >= count) {
                row.appendNullText();
                continue;
            }
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL:
                row.appendNullText();
                break;
            case SQLITE_INTEGER:
            case SQLITE_TEXT: {
                // A whole number's text is SQLite's decimal form (as
                // QString::number gives it); a text is UTF-8 as stored.
                const char *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                if (!bytes) {
                    row.appendNullText();
                    break;
                }
                int size = sqlite3_column_bytes(stmt, c);
                // Clipping is for stored text; a whole number in the same column keeps all its
                // digits.
                if (c == clip.column && sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                    size = clippedBytes(bytes, size, clip.characters);
                row.appendUtf8(bytes, size);
                break;
            }
            default:
                // Floats and blobs take the same conversion as in readRows(), so both ways of
                // reading give the same text.
                row.appendText(columnText(stmt, c));
                break;
            }
        }
        // Rows are added behind those already in the list, and they stay there if a later step
        // fails.
        rows.append(row.take());
    });
}

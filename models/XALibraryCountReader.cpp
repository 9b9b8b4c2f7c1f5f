/*
 * Builds the count statements for the library's rows and runs them on MASTER or, as a batch, on a
 * worker with its own connection. Both paths meet in a statement's key(): the worker files its
 * counts under it, and readOnMaster() looks there first while apply() has them published through a
 * thread-local pointer. The order is readInBackground(), then finished() with its signal, then
 * apply(), which uses the counts up. Apart from that, readOnMaster() reuses its own earlier
 * readings for as long as the content fingerprint of the file stays the same.
 */
#include "models/XALibraryCountReader.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "store/XADBRowReader.h"
#include "store/XADBWorkerConnection.h"
#include "store/XATaskState.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent>

#include <atomic>

#include <sqlite3.h>

namespace {

const QString kMaster = QStringLiteral("MASTER");

// Holds the last placeholder of the statements it is added to, so the level must be the last value
// bound. A task with no level (null or empty text) passes at any level.
const QString kCeiling =
    QStringLiteral(" and (ai.protectionlevel <= ? or ai.protectionlevel is null or ai.protectionlevel='')");

// The worker's counts while apply() runs on this thread.
thread_local const QHash<QString, QString> *t_applied = nullptr;

std::atomic<quint64> s_masterReadings{0};

// A database another connection can open: a file, not one held in memory.
bool hasOwnFile(const QSqlDatabase &db)
{
    const QString file = db.databaseName();
    // A name opened with the URI option may carry parameters (a shared memory database, for
    // example) instead of being a plain path, so it is refused too.
    return db.isOpen() && db.driverName() == QLatin1String("QSQLITE") && !file.isEmpty()
        && file != QLatin1String(":memory:") && !file.startsWith(QLatin1String("file::memory:"))
        && !db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_URI"));
}

} // namespace

QString XALibraryCountReader::Statement::key() const
{
    QString text = sql;
    for (const QVariant &value : values) {
        // The separator keeps neighbouring values apart: "ab", "c" and "a", "bc" would otherwise
        // give the same key.
        text += QChar(0x1f);
        text += value.toString();
    }
    return text;
}

XALibraryCountReader::XALibraryCountReader(QObject *parent)
    : QObject(parent)
{
    connect(&_watcher, &QFutureWatcherBase::finished, this, &XALibraryCountReader::finished);
}

XALibraryCountReader::~XALibraryCountReader()
{
    // The worker holds no pointer to this object; its result is dropped.
    _watcher.disconnect(this);
    // The signal is cut first, so finished() is not called on an object being destroyed; the wait
    // then blocks until the statements and the extra count have run out.
    _watcher.waitForFinished();
}

XALibraryCountReader::Statement XALibraryCountReader::projectCount(const QString &uid, int authenticationLevel)
{
    // The two archive uids select by task state, not by project, so they are handled before the
    // uid is bound as a project's.
    if (uid == SpecialList::Completed) {
        return {QStringLiteral("select count(distinct ai.uid) from aiitems ai where ")
                    + XATaskState::completed(QStringLiteral("ai")) + QStringLiteral(" and ")
                    + XATaskState::live(QStringLiteral("ai")) + kCeiling,
                {authenticationLevel}};
    }
    if (uid == SpecialList::Trash) {
        return {QStringLiteral("select count(distinct ai.uid) from aiitems ai where ")
                    + XATaskState::inTrash(QStringLiteral("ai")) + kCeiling,
                {authenticationLevel}};
    }
    // The values follow the order of the question marks: the uid first, the level last.
    return {QStringLiteral("select count(distinct ai.uid) from aiitems ai where ai.aiprojects_uid=? and ")
                + XATaskState::live(QStringLiteral("ai")) + QStringLiteral(" and ")
                + XATaskState::open(QStringLiteral("ai")) + kCeiling,
            {uid, authenticationLevel}};
}

XALibraryCountReader::Statement XALibraryCountReader::contextCount(const QString &uid, int authenticationLevel)
{
    // A task linked twice to the same context appears twice in the join; distinct counts it once.
    return {QStringLiteral("select count(distinct ai.uid) from aiitemcontext ac, aiitems ai where ac.contextuid=? and "
                           "ac.itemuid=ai.uid and (ac.deleted_flag=0 or ac.deleted_flag is null) and ")
                + XATaskState::live(QStringLiteral("ai")) + QStringLiteral(" and ")
                + XATaskState::open(QStringLiteral("ai")) + kCeiling,
            {uid, authenticationLevel}};
}

QString XALibraryCountReader::read(QSqlDatabase db, const Statement &statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql)) {
        xaDebug() << "SQL prepare failed:" << statement.sql << query.lastError().text();
        return QString();
    }
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec()) {
        xaDebug() << "SQL failed:" << statement.sql << query.lastError().text();
        return QString();
    }
    // The first column of the last row.
    QString result;
    // A count of nothing still gives a row, "0", so an empty result means failure and not zero.
    while (query.next())
        result = query.value(0).toString();
    return result;
}

// Belongs on the window's thread: MASTER may be used just on the thread that opened it, and the
// remembered counts below have no lock.
QString XALibraryCountReader::readOnMaster(const Statement &statement)
{
    if (t_applied) {
        const auto known = t_applied->constFind(statement.key());
        if (known != t_applied->constEnd())
            return known.value();
    }
    // A count asked again while the file holds what it held at the last
    // reading (nothing written through the window's connection or seen
    // from another) is that reading's: every rebuild of the task list asks
    // for the Inbox's.
    static QString readAt;
    static QHash<QString, QString> known;
    QSqlDatabase master = QSqlDatabase::database(kMaster, false);
    const QString content = XADBRowReader::contentFingerprint(master);
    // An empty fingerprint cannot show whether the file changed, so nothing is reused or kept
    // then.
    if (content.isEmpty() || content != readAt) {
        known.clear();
        readAt = content;
    }
    const QString key = statement.key();
    if (!content.isEmpty()) {
        const auto same = known.constFind(key);
        if (same != known.constEnd())
            return same.value();
    }
    ++s_masterReadings;
    const QString count = read(master, statement);
    // A failed reading gives a null string and is not remembered, so the next ask tries again.
    if (!content.isEmpty() && !count.isNull())
        known.insert(key, count);
    return count;
}

quint64 XALibraryCountReader::masterReadings()
{
    return s_masterReadings.load();
}

bool XALibraryCountReader::workerCanRead(const QSqlDatabase &db)
{
    // The journal mode of a file is asked once per file.
    static QString walFile;
    if (!hasOwnFile(db))
        return false;
    if (walFile == db.databaseName())
        return true;
    // Just a yes is remembered, and for one file at a time; a file in another journal mode is
    // asked again at each call, so a later change to write-ahead logging is noticed.
    QSqlQuery mode(db);
    if (mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next()
        && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        walFile = db.databaseName();
        return true;
    }
    return false;
}

bool XALibraryCountReader::workerSeesAll(const QSqlDatabase &db)
{
    if (!workerCanRead(db))
        return false;
    sqlite3 *handle = XADBRowReader::nativeHandle(db);
    // SQLite leaves autocommit mode between BEGIN and COMMIT, so a nonzero answer means no
    // transaction is open.
    return handle && sqlite3_get_autocommit(handle) != 0;
}

void XALibraryCountReader::readInBackground(const QList<Statement> &statements, const ExtraCount &extra)
{
    // The new statements are dropped here, not queued; a caller that still needs them must ask
    // again after countsRead().
    if (_running)
        return;
    // The name is taken on this thread, because a connection must not be used on another; the
    // worker gets copies and no member.
    const QString file = QSqlDatabase::database(kMaster, false).databaseName();
    _running = true;
    _watcher.setFuture(QtConcurrent::run([file, statements, extra]() {
        Result result;
        QHash<QString, QString> &counts = result.counts;
        XADBWorkerConnection::run(QStringLiteral("LIBRARYRECOUNT"), file, [&](QSqlDatabase db) {
            for (const Statement &statement : statements) {
                const QString count = read(db, statement);
                // A failed count is read again on MASTER.
                if (!count.isEmpty())
                    counts.insert(statement.key(), count);
            }
            // Runs on the worker's thread, so extra must keep to the connection it is given and to
            // data it may use there.
            if (extra)
                result.extra = extra(db);
        }, XADBWorkerConnection::onePassCacheKiB());
        return result;
    }));
}

void XALibraryCountReader::finished()
{
    const Result result = _watcher.result();
    _counts = result.counts;
    _extra = result.extra;
    // Cleared before the signal, so that a slot of countsRead() can start the next reading.
    _running = false;
    emit countsRead();
}

void XALibraryCountReader::apply(const std::function<void()> &recount)
{
    // The previous pointer is put back afterwards, so an apply() called inside another one does
    // not end the outer one's lookup.
    const QHash<QString, QString> *before = t_applied;
    t_applied = &_counts;
    recount();
    t_applied = before;
    // The counts serve one recount; kept longer, they could hide later writes.
    _counts.clear();
}

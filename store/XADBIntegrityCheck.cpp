/*
 * Finds damage in an SQLite database file, holds such a file read-only, and offers two ways on: a
 * copy of the newest backup or a salvage of the rows that can still be read. Small files are
 * checked at once; larger ones are only remembered and checked later on a worker thread. The
 * deferred check and the salvage use connections of their own and hand their results back through
 * a queued call to this object's thread. Both ways on end in a new file beside the damaged one,
 * which is selected in the settings only after quickCheck has passed it.
 */
#include "store/XADBIntegrityCheck.h"
#include "store/XADBShutdown.h"

#include "core/AppGlobals.h"
#include "core/XANotices.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"
#include "store/XADBWriteGuard.h"
#include "store/XAPrivateFiles.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <limits>

namespace {
qint64 &checkLimit()
{
    static qint64 limit = 16ll * 1024 * 1024;
    return limit;
}

// A connection name no other thread or caller uses.
QString uniqueConnectionName(const char *prefix)
{
    // One counter serves every prefix, so the numbers run on across them: "XACHECK-0", then
    // "XASALVAGE-FROM-1". A reused name would make addDatabase replace the connection still
    // registered under it; the atomic step keeps names apart between threads.
    static QAtomicInt counter;
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(counter.fetchAndAddRelaxed(1));
}

// The result of open() is not passed on; callers test isOpen() and read lastError(). In read-only
// mode SQLite does not create a missing file. A lock held by another connection is waited for up
// to 5000 ms.
QSqlDatabase openReadOnly(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    db.open();
    return db;
}

QStringList columnsOf(QSqlDatabase db, const QString &table)
{
    QStringList columns;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select name from pragma_table_info(?)"));
    query.addBindValue(table);
    if (query.exec()) {
        while (query.next())
            columns << query.value(0).toString();
    }
    return columns;
}

// Waits for the worker threads still running when the program ends.
QList<QPointer<QThread>> &runningThreads()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

void startWorker(QThread *thread)
{
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The list is empty only before the first start: entries of deleted threads are pruned after
    // this test, and the new thread is appended at once. Pruning before the test could empty the
    // list again and connect the quit handler a second time.
    if (runningThreads().isEmpty() && QCoreApplication::instance()) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, []() {
            for (const QPointer<QThread> &t : qAsConst(runningThreads())) {
                if (t)
                    t->wait();
            }
        });
    }
    runningThreads().removeAll(QPointer<QThread>());
    runningThreads().append(thread);
    thread->start();
}

QString html(const QString &text)
{
    return text.toHtmlEscaped();
}
} // namespace

XADBIntegrityCheck *XADBIntegrityCheck::instance()
{
    // Created on first use and never deleted, so the workers can capture this and post back to it.
    static XADBIntegrityCheck *check = new XADBIntegrityCheck();
    return check;
}

qint64 XADBIntegrityCheck::openCheckLimit()
{
    return checkLimit();
}

void XADBIntegrityCheck::setOpenCheckLimit(qint64 bytes)
{
    checkLimit() = bytes;
}

bool XADBIntegrityCheck::isDamageError(const QSqlError &error)
{
    const int code = DBHandler::sqliteResultCode(error);
    return code == 11 || code == 26; // SQLITE_CORRUPT, SQLITE_NOTADB
}

// Returns true when no damage was found, which includes a check that could not run, as on a busy
// or missing file. Damage is a corrupt or not-a-database error while opening, starting or reading,
// or a complete result other than the single row "ok". detail may be null; it gets at most three
// findings, or an empty text.
bool XADBIntegrityCheck::quickCheck(const QString &path, QString *detail)
{
    const QString name = uniqueConnectionName("XACHECK");
    bool damaged = false;
    QStringList findings;
    {
        // This block ends before removeDatabase, because Qt requires that no QSqlDatabase or
        // QSqlQuery on a connection is left when its name is removed.
        QSqlDatabase db = openReadOnly(name, path);
        if (!db.isOpen()) {
            damaged = isDamageError(db.lastError());
            findings << DBHandler::errorReason(db.lastError());
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            // The first findings tell enough; the check stops after them.
            if (!query.exec(QStringLiteral("PRAGMA quick_check(20)"))) {
                damaged = isDamageError(query.lastError());
                findings << DBHandler::errorReason(query.lastError());
            } else {
                QStringList lines;
                while (query.next())
                    lines << query.value(0).toString();
                // An error part-way through ends next() just as the last row does, so lastError()
                // has to be looked at before the rows are judged.
                if (query.lastError().isValid()) {
                    damaged = isDamageError(query.lastError());
                    findings << lines << DBHandler::errorReason(query.lastError());
                } else if (lines != QStringList{QStringLiteral("ok")}) {
                    damaged = true;
                    findings = lines;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!damaged && !findings.isEmpty()) {
        // Busy, unreadable or missing: no finding on the pages; the open
        // itself reports such a file.
        xaDebug() << "quick_check did not run:" << path << findings;
    }
    if (detail)
        *detail = damaged ? findings.mid(0, 3).join(QStringLiteral("; ")) : QString();
    return !damaged;
}

bool XADBIntegrityCheck::checkAtOpen(const QString &path, QString *detail)
{
    // A path left from an earlier open is dropped first, so deferredCheckDue speaks only of this
    // file.
    _deferredPath.clear();
    // The write-ahead log counts too, since the check may read pages from it; a missing log has
    // size 0. With the limit at 16 MiB, a 15 MiB file with a 2 MiB log is deferred, while one of
    // exactly 16 MiB without a log is checked now.
    const qint64 size = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    if (size > openCheckLimit()) {
        xaDebug() << "quick_check deferred for" << path << size;
        _deferredPath = path;
        return true;
    }
    const bool sound = quickCheck(path, detail);
    xaDebug() << "quick_check" << path << (sound ? "ok" : "damaged");
    return sound;
}

bool XADBIntegrityCheck::deferredCheckDue() const
{
    return !_deferredPath.isEmpty();
}

void XADBIntegrityCheck::runDeferredCheck()
{
    if (_deferredPath.isEmpty() || _deferredRunning)
        return;
    const QString path = _deferredPath;
    // Taking the path out before the worker starts makes the check no longer due and leaves room
    // for a file opened meanwhile to be deferred. While _deferredRunning is set, a further call
    // returns early and that file stays due.
    _deferredPath.clear();
    _deferredRunning = true;
    // quickCheck opens its connection inside the worker, as a Qt SQL connection may be used only
    // in the thread that created it. The queued call runs deferredCheckDone in this object's
    // thread, where the members are changed.
    QThread *thread = QThread::create([this, path]() {
        XADBShutdown::Worker worker;
        QString detail;
        const bool sound = quickCheck(path, &detail);
        QMetaObject::invokeMethod(
            this, [this, path, sound, detail]() { deferredCheckDone(path, sound, detail); }, Qt::QueuedConnection);
    });
    startWorker(thread);
}

void XADBIntegrityCheck::deferredCheckDone(const QString &path, bool sound, const QString &detail)
{
    _deferredRunning = false;
    xaDebug() << "deferred quick_check" << path << (sound ? "ok" : "damaged");
    // Told only while that file is still the open one.
    const QSqlDatabase master = QSqlDatabase::database(QStringLiteral("MASTER"), false);
    // Another file may have been opened while the worker ran, and a file already held as damaged
    // needs no second notice. checkFinished is emitted in these cases too.
    if (!sound && master.isOpen() && master.databaseName() == path
        && !XADBWriteGuard::instance()->fileDamaged())
        holdDamagedFile(path, detail);
    emit checkFinished(path, sound);
}

QString XADBIntegrityCheck::damageText(const QString &path, const QString &detail, const QString &backup)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not taken
    // for a place. Path, detail and backup are escaped because the text is HTML with "<br>"
    // breaks.
    QString text = tr("The database file \"%1\" is damaged: SQLite found damaged pages in it (%2).")
                       .arg(html(path), html(detail))
        + QStringLiteral("<br><br>")
        + tr("Quenmark opened it read-only: nothing is written into it, changes are not saved, and tasks on "
             "the damaged pages may be missing from the lists.")
        + QStringLiteral("<br><br>");
    if (backup.isEmpty()) {
        text += tr("No backup was found. Quenmark can recover the rows SQLite can still read into a new "
                   "file beside it. The damaged file is left as it is.");
    } else {
        text += tr("Quenmark can open a copy of the newest backup (\"%1\"), or recover the rows SQLite can "
                   "still read into a new file beside it. The damaged file is left as it is.")
                    .arg(html(backup));
    }
    return text;
}

void XADBIntegrityCheck::holdDamagedFile(const QString &path, const QString &detail)
{
    // The write guard comes before the question, so the file is held whatever the user answers.
    XADBWriteGuard::instance()->holdDamagedFile(
        tr("The database \"%1\" is damaged. Quenmark opened it read-only and saves no changes into it.")
            .arg(path));
    const QString backup = newestBackup();
    XAMessageSink::Message message;
    message.text = tr("Database File Damaged");
    message.informativeText = damageText(path, detail, backup);
    message.confirmButton = tr("Recover Into New File");
    if (!backup.isEmpty())
        message.infoButton = tr("Open Newest Backup");
    message.cancelButton = tr("Keep Read-Only");
    // Answer 1 starts the salvage and 2 opens the backup copy; any other answer changes nothing,
    // so the file stays read-only.
    globalShowNotice(message, [this, path](int answer) {
        // Run from the event loop, never inside the open that told it.
        if (answer == 1)
            QTimer::singleShot(0, this, [this, path]() { startSalvage(path); });
        else if (answer == 2)
            QTimer::singleShot(0, this, [this, path]() { openNewestBackupInstead(path); });
    });
}

// The default folder is searched only when the active one has no match, and is not listed twice
// when both are the same. An empty text means that no backup was found.
QString XADBIntegrityCheck::newestBackup()
{
    QStringList folders{XADBHelper::activePathForDatabaseBackup(false)};
    const QString defaultFolder = XADBHelper::defaultPathForDatabaseBackup(false);
    if (!folders.contains(defaultFolder))
        folders << defaultFolder;
    for (const QString &folder : qAsConst(folders)) {
        // The names carry the time: the last in name order is the newest.
        QStringList names = QDir(folder).entryList({XADBHelper::baseName() + QStringLiteral(" Backup *.qdb")},
                                                   QDir::Files | QDir::Readable, QDir::Name);
        if (!names.isEmpty())
            return QDir(folder).filePath(names.last());
    }
    return QString();
}

// While a name is taken, the time in it moves on by a second: 14-05-09 is followed by 14-05-10, up
// to 999 seconds ahead. After 1000 taken names the result is empty, which copyChecked and
// salvageInto refuse as a target. completeBaseName() drops only the last suffix, so "a.b.qdb"
// gives "a.b".
QString XADBIntegrityCheck::newFileBeside(const QString &path, const QString &label)
{
    const QFileInfo info(path);
    const QDateTime now = XAClock::now();
    for (int n = 0; n < 1000; ++n) {
        const QString candidate = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char(' ')
            + label + QLatin1Char(' ')
            + QLocale::c().toString(now.addSecs(n), QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(".qdb");
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

// error must not be null, since each failure writes to it. A file found at the target by the first
// test is left alone; the later failures remove what the copy wrote.
bool XADBIntegrityCheck::copyChecked(const QString &source, const QString &target, QString *error)
{
    if (target.isEmpty() || QFileInfo::exists(target)) {
        *error = tr("the file \"%1\" exists").arg(target);
        return false;
    }
    if (!QFile::copy(source, target)) {
        *error = tr("the copy could not be written");
        QFile::remove(target);
        return false;
    }
    XAPrivateFiles::tighten(target);
    QString detail;
    if (!quickCheck(target, &detail)) {
        *error = tr("the backup is damaged too (%1)").arg(detail);
        QFile::remove(target);
        return false;
    }
    return true;
}

XADBIntegrityCheck::SalvageResult XADBIntegrityCheck::salvageInto(const QString &damaged, const QString &target)
{
    SalvageResult result;
    if (target.isEmpty() || QFileInfo::exists(target)) {
        result.error = tr("the file \"%1\" exists").arg(target);
        return result;
    }
    {
        // The new file is the user's alone from the start.
        QFile file(target);
        // NewOnly makes the open fail if the file appeared after the exists test. The file stays
        // empty here; SQLite treats a file of zero bytes as a new database.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            result.error = file.errorString();
            return result;
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QString sourceName = uniqueConnectionName("XASALVAGE-FROM");
    const QString targetName = uniqueConnectionName("XASALVAGE-TO");
    {
        QSqlDatabase from = openReadOnly(sourceName, damaged);
        QSqlDatabase to = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), targetName);
        to.setDatabaseName(target);
        if (!from.isOpen()) {
            result.error = DBHandler::errorReason(from.lastError());
        } else if (!to.open()) {
            result.error = DBHandler::errorReason(to.lastError());
        } else {
            DBHandler handler(nullptr);
            handler.createSQLiteTablesOnConnection(to);
            XADBTransaction transaction(to);
            // The copy below uses insert or ignore, so a row already in aiconfig would win over
            // one with the same unique key from the damaged file.
            QSqlQuery(to).exec(QStringLiteral("delete from aiconfig"));
            for (const QString &table : XADBHelper::knownTableNames()) {
                // Columns of the program's schema that the damaged file has too.
                const QStringList have = columnsOf(from, table);
                QStringList columns;
                for (const QString &column : columnsOf(to, table)) {
                    if (have.contains(column, Qt::CaseInsensitive))
                        columns << QLatin1Char('"') + column + QLatin1Char('"');
                }
                // A table with no column in common is passed over without counting as damaged.
                if (columns.isEmpty())
                    continue;
                QStringList marks;
                for (int i = 0; i < columns.size(); ++i)
                    marks << QStringLiteral("?");
                QSqlQuery insert(to);
                insert.prepare(QStringLiteral("insert or ignore into %1 (%2) values (%3)")
                                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
                // rowid comes first so that copyRows can record how far it got. The columns are
                // therefore shifted by one: value 1 of a row goes to mark 0 of the insert, value 2
                // to mark 1.
                const QString select = QStringLiteral("select rowid, %1 from %2").arg(columns.join(QStringLiteral(", ")), table);
                const auto copyRows = [&](QSqlQuery &rows, qint64 *lastRowid) {
                    while (rows.next()) {
                        *lastRowid = rows.value(0).toLongLong();
                        for (int i = 0; i < columns.size(); ++i)
                            insert.bindValue(i, rows.value(i + 1));
                        // A row that fails or is ignored as a duplicate is not counted and does
                        // not stop the copy.
                        if (insert.exec() && insert.numRowsAffected() > 0)
                            ++result.rows;
                    }
                    return !rows.lastError().isValid();
                };
                // Forward up to the first damaged page ...
                qint64 lastForward = std::numeric_limits<qint64>::min();
                QSqlQuery forward(from);
                forward.setForwardOnly(true);
                bool whole = forward.exec(select + QStringLiteral(" order by rowid")) && copyRows(forward, &lastForward);
                forward.finish();
                if (whole)
                    continue;
                ++result.damagedTables;
                // ... then backwards from the end down to it.
                qint64 lastBackward = 0;
                QSqlQuery backward(from);
                backward.setForwardOnly(true);
                // Starting above lastForward keeps rows from being read twice. Say rowids run from
                // 1 to 100 and 41 to 60 are unreadable: forward stops after 40, backward copies
                // 100 down to 61 and stops, and 41 to 60 are lost. If the forward read gave no
                // row, lastForward is still the lowest qint64, so the backward read starts from
                // the whole table.
                backward.prepare(select + QStringLiteral(" where rowid > ? order by rowid desc"));
                backward.addBindValue(lastForward);
                if (backward.exec())
                    copyRows(backward, &lastBackward);
                xaDebug() << "salvage:" << table << "read up to rowid" << lastForward << "and back to" << lastBackward;
            }
            // The new file holds the schema of this version, whatever the old one said.
            handler.setAIConfigValueForKey(to, QStringLiteral("8"), QStringLiteral("database.tables.version"));
            handler.preloadTablesOnConnection(to);
            if (!transaction.commit())
                result.error = DBHandler::errorReason(transaction.lastError());
            else
                result.ok = true;
        }
        from.close();
        to.close();
    }
    QSqlDatabase::removeDatabase(sourceName);
    QSqlDatabase::removeDatabase(targetName);
    if (result.ok) {
        QString detail;
        if (!quickCheck(target, &detail)) {
            result.ok = false;
            result.error = detail;
        }
    }
    XAPrivateFiles::tightenDatabase(target);
    // The early returns above do not get here, so a file that was already at the target is not
    // removed. SQLite's side files go with the failed one.
    if (!result.ok) {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(target + QLatin1String(suffix));
    }
    return result;
}

void XADBIntegrityCheck::useReplacement(const QString &path)
{
    // The settings are written before the signal, so a receiver that reads them finds the new
    // path.
    XADBHelper::writeDatabaseSelection(path);
    emit replacementReady(path);
}

// The backup is looked up again, so one made since the notice was shown is taken instead. The copy
// becomes the active file, not the backup itself, so later changes do not go into the backup.
// Unlike the salvage, this runs in the calling thread.
void XADBIntegrityCheck::openNewestBackupInstead(const QString &damaged)
{
    const QString backup = newestBackup();
    XAMessageSink::Message message;
    message.confirmButton = tr("OK");
    QString error;
    const QString target = newFileBeside(damaged, QStringLiteral("from backup"));
    if (backup.isEmpty()) {
        message.text = tr("Backup Not Opened");
        message.informativeText = tr("No backup was found. The damaged file \"%1\" stays open read-only.")
                                      .arg(html(damaged));
    } else if (!copyChecked(backup, target, &error)) {
        message.text = tr("Backup Not Opened");
        message.informativeText =
            tr("The backup \"%1\" could not be copied to \"%2\": %3. The damaged file \"%4\" stays open read-only.")
                .arg(html(backup), html(target), html(error), html(damaged));
    } else {
        useReplacement(target);
        message.text = tr("Backup Opened");
        message.informativeText =
            tr("Quenmark now uses \"%1\", a copy of the backup \"%2\". Changes made since that backup are not in "
               "it. The damaged file \"%3\" is left as it is.")
                .arg(html(target), html(backup), html(damaged));
    }
    globalShowNotice(message);
}

void XADBIntegrityCheck::startSalvage(const QString &damaged)
{
    // One salvage runs at a time; a request made while _salvaging is set is dropped without a
    // notice.
    if (_salvaging)
        return;
    _salvaging = true;
    const QString target = newFileBeside(damaged, QStringLiteral("recovered"));
    QThread *thread = QThread::create([this, damaged, target]() {
        XADBShutdown::Worker worker;
        const SalvageResult result = salvageInto(damaged, target);
        QMetaObject::invokeMethod(
            this, [this, damaged, target, result]() { salvageDone(damaged, target, result); }, Qt::QueuedConnection);
    });
    startWorker(thread);
}

void XADBIntegrityCheck::salvageDone(const QString &damaged, const QString &target, const SalvageResult &result)
{
    _salvaging = false;
    XAMessageSink::Message message;
    message.confirmButton = tr("OK");
    if (result.ok) {
        useReplacement(target);
        message.text = tr("Database Recovered");
        // The row count fills %1 first; the two-argument arg() then fills %2 and %3 together, so a
        // place mark inside a path is not replaced.
        message.informativeText =
            tr("Quenmark recovered %1 rows of \"%2\" into the new file \"%3\" and uses that file now. Rows on "
               "the damaged pages are lost: check your lists. The damaged file is left as it is.")
                .arg(result.rows)
                .arg(html(damaged), html(target));
    } else {
        message.text = tr("Recovery Failed");
        message.informativeText =
            tr("The rows of \"%1\" could not be recovered into a new file: %2. The damaged file stays open "
               "read-only.")
                .arg(html(damaged), html(result.error));
    }
    // The signal goes out before the notice is requested, with an empty path on failure.
    emit salvageFinished(result.ok, result.ok ? target : QString());
    globalShowNotice(message);
}

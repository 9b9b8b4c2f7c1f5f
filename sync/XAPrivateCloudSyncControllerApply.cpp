// Pulled records and deletes written into the local tables. The pulls hand
// each one to an entry slot, which queues it; one queued entry is applied per
// turn of the event loop. Only the synced tables are written, column names
// come from the table itself, values and uids are bound, and nothing here
// writes the change log or the push queue, so a pulled change is never
// pushed back (a row folded with one kept here under another uid is the
// exception: see XAPrivateCloudSyncControllerFold.cpp). A record the file refuses holds the commit points and is
// tried by the next pulls; after failing in three it is set aside and told.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/Json.h"
#include "core/XADebug.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"
#include "store/XADBTransaction.h"
#include "store/XAFieldLimits.h"
#include "store/XARelaxedFlush.h"
#include "store/XASyncBaseCopy.h"
#include "sync/XACloudRowMerge.h"

#include <QHash>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <optional>

namespace {
const QString quickVersion = QStringLiteral("5.0");
const int applyBatchSize = 100;

// Columns whose empty value is written as NULL (the others as ''). Besides
// the dates and links every peer knows so, the columns the program sets
// back to NULL when a value is taken away (the Wi-Fi sync stores them the
// same way): the service sends a NULL as "", and a task whose kind was
// NULL here ("task_type is null": an action) must not become '' there,
// which the kind filter does not count as an action.
bool isNullColumn(const QString &key)
{
    static const QSet<QString> columns = {
        QStringLiteral("completed_dt"),    QStringLiteral("review_dt"),   QStringLiteral("end_dt"),
        QStringLiteral("start_dt"),        QStringLiteral("repeat"),      QStringLiteral("super_uid"),
        QStringLiteral("deleted_flag"),    QStringLiteral("kanban_uid"),  QStringLiteral("deleted_dt"),
        QStringLiteral("repeat_dt"),       QStringLiteral("duration"),    QStringLiteral("progresspercent"),
        QStringLiteral("category"),        QStringLiteral("task_type"),   QStringLiteral("delegatedto"),
        QStringLiteral("consulted"),       QStringLiteral("protectionlevel"), QStringLiteral("informonprogress")};
    return columns.contains(key.toLower());
}

// The text of a JSON value: numbers in their shortest form, booleans as
// "true"/"false", null as empty text.
QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.type() == QVariant::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

// The service sends an attachment's Base64 text percent-encoded.
QString percentDecoded(const QString &text)
{
    QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

// Whether a failed statement failed for the record's own values (a
// constraint, a type or size the column refuses, a statement SQLite cannot
// run), which no later pull mends; a busy, full, read-only or broken file
// passes or is mended, and the record is tried again.
bool failsForTheRecord(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return false;
    switch (code) {
    case 1: // SQLITE_ERROR
    case 18: // SQLITE_TOOBIG
    case 19: // SQLITE_CONSTRAINT
    case 20: // SQLITE_MISMATCH
    case 25: // SQLITE_RANGE
        return true;
    default:
        return false;
    }
}

bool runBound(QSqlDatabase db, const QString &sql, const QVariantList &values, QString *error,
              bool *recordAtFault = nullptr)
{
    // Prepared once per batch of pulled records (the batch's transaction
    // keeps the statements).
    XADBStatement statement(db, sql);
    if (statement.isPrepared() && statement.exec(values))
        return true;
    const QSqlError failure = statement.query().lastError();
    *error = failure.text();
    if (recordAtFault)
        *recordAtFault = failsForTheRecord(failure);
    xaDebug() << "  SQL FAILED:" << sql << *error << failure.nativeErrorCode();
    return false;
}

// The columns of a synced table, read once per connection and file (the
// schema is settled when the file is opened).
QSqlRecord tableColumns(QSqlDatabase db, const QString &table)
{
    static QHash<QString, QSqlRecord> known;
    const QString key = db.connectionName() + QLatin1Char('\n') + db.databaseName() + QLatin1Char('\n') + table;
    auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const QSqlRecord columns = db.record(table);
    if (!columns.isEmpty())
        known.insert(key, columns);
    return columns;
}
} // namespace

struct XAPrivateCloudSyncController::PulledBatch
{
    QSqlDatabase db;
    const QList<QVariantList> *entries = nullptr;
    // Per table: the batch's uids found in the file (read once for all of
    // the batch's records of that table, then kept up to date by its inserts).
    QHash<QString, QSet<QString>> existing;
    // Per table: record key to column name (empty: no such column).
    QHash<QString, QHash<QString, QString>> columns;

    bool exists(const QString &table, const QString &uid, bool *ok)
    {
        *ok = true;
        auto found = existing.find(table);
        if (found == existing.end()) {
            QStringList uids;
            for (const QVariantList &entry : *entries)
                if (entry.value(1).toString() == table)
                    uids << entry.value(2).toMap().value(QStringLiteral("uid")).toString();
            // The table name is one of the synced tables; the uids are bound
            // as one JSON array.
            XADBStatement statement(db, QStringLiteral("select uid from ") + table
                                            + QStringLiteral(" where uid in (select value from json_each(?))"));
            if (!statement.isPrepared() || !statement.exec({Json::stringArray(uids)})) {
                *ok = false;
                return false;
            }
            QSet<QString> present;
            QSqlQuery &query = statement.query();
            while (query.next())
                present.insert(query.value(0).toString());
            found = existing.insert(table, present);
        }
        return found->contains(uid);
    }

    QString column(const QString &table, const QString &key)
    {
        QHash<QString, QString> &known = columns[table];
        auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
        const QSqlRecord record = tableColumns(db, table);
        const int index = record.indexOf(key);
        const QString name = index < 0 ? QString() : record.fieldName(index);
        known.insert(key, name);
        return name;
    }
};

QString XAPrivateCloudSyncController::escapeString(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1String("''"));
}

void XAPrivateCloudSyncController::postProcessDeleteForTableOnMainThread(QString ownerdbname, QString table,
                                                                         QString uid, bool quickProcess,
                                                                         QString version)
{
    xaDebug() << "postProcessDeleteForTableOnMainThread" << table << uid << (quickProcess ? "true" : "false")
              << version;
    if (table.isEmpty() || uid.isEmpty())
        return;
    const QVariantList entry{ownerdbname, table, uid, version};
    if (quickProcess) {
        _quickSqlDeleteBacklog.append(entry);
        QTimer::singleShot(1, this, &XAPrivateCloudSyncController::_postProcessQuickDeleteForTable);
    } else {
        _sqlDeleteBacklog.append(entry);
        QTimer::singleShot(1, this, &XAPrivateCloudSyncController::_postProcessSequentialDeleteForTable);
    }
}

void XAPrivateCloudSyncController::processInsertOrUpdateForTableOnMainThread(QString ownerdbname, QString table,
                                                                             QVariantMap recordmap, bool quickProcess,
                                                                             QString version)
{
    xaDebug() << "processInsertOrUpdateForTableOnMainThread" << ownerdbname << table
              << (quickProcess ? "true" : "false") << version;
    if (recordmap.size() < 3 || recordmap.value(QStringLiteral("uid")).toString().isEmpty())
        return;
    // The moment of the fetch goes with the record: a local change confirmed
    // after it is newer (a record handed over directly counts as fetched now).
    const QVariantList entry{ownerdbname, table, recordmap, version,
                             QVariant::fromValue<quint64>(_answerFetchedAt.value_or(_pushConfirmations))};
    // One turn of the event loop is asked for when the queue starts to fill;
    // each turn asks for the next while records remain (not one timer per
    // record: a batch of 10,000 records made 10,000 timers).
    QList<QVariantList> &queue = quickProcess ? _quickSqlBacklog : _sqlBacklog;
    const bool idle = queue.isEmpty();
    queue.append(entry);
    if (idle)
        scheduleApply(quickProcess);
}

void XAPrivateCloudSyncController::scheduleApply(bool quickProcess)
{
    if (quickProcess)
        QTimer::singleShot(0, this, &XAPrivateCloudSyncController::_processQuickInsertOrUpdateForTable);
    else
        QTimer::singleShot(0, this, &XAPrivateCloudSyncController::_processSequentialInsertOrUpdateForTable);
}

void XAPrivateCloudSyncController::_postProcessQuickDeleteForTable()
{
    _postProcessDeleteForTable(true);
}

void XAPrivateCloudSyncController::_postProcessSequentialDeleteForTable()
{
    _postProcessDeleteForTable(false);
}

void XAPrivateCloudSyncController::_processQuickInsertOrUpdateForTable()
{
    _processInsertOrUpdateForTable(true);
}

void XAPrivateCloudSyncController::_processSequentialInsertOrUpdateForTable()
{
    _processInsertOrUpdateForTable(false);
}

void XAPrivateCloudSyncController::_processInsertOrUpdateForTable(bool quickProcess)
{
    QList<QVariantList> &queue = quickProcess ? _quickSqlBacklog : _sqlBacklog;
    if (queue.isEmpty())
        return;
    // Up to 100 queued records in one transaction (one write to the disk
    // instead of one per record). Deletes waiting in between keep their
    // place: with one queued, one record is taken.
    const bool deletesWait = !(quickProcess ? _quickSqlDeleteBacklog : _sqlDeleteBacklog).isEmpty();
    const int take = deletesWait ? 1 : qMin(queue.size(), applyBatchSize);
    QList<QVariantList> entries;
    for (int i = 0; i < take; ++i)
        entries << queue.takeFirst();
    if (!queue.isEmpty())
        scheduleApply(quickProcess);
    auto keyOf = [](const QVariantList &entry) {
        return entry.value(1).toString() + QLatin1Char('\n')
               + entry.value(2).toMap().value(QStringLiteral("uid")).toString();
    };
    // The batch's rows with changes waiting in the push queue, read in one
    // statement ("D": a delete waits; "U": an insert or update).
    QHash<QString, QString> waiting;
    {
        XADBStatement any(database(), QStringLiteral("select 1 from aisyncdispatch limit 1"));
        const bool queued = !any.isPrepared() || !any.exec({}) || any.query().next();
        if (any.isPrepared())
            any.query().finish();
        if (queued) {
            QStringList uids;
            for (const QVariantList &entry : qAsConst(entries))
                uids << entry.value(2).toMap().value(QStringLiteral("uid")).toString();
            XADBStatement rows(database(), QStringLiteral("select tablename, uid, action from aisyncdispatch where uid in "
                                                          "(select value from json_each(?))"));
            if (rows.isPrepared() && rows.exec({Json::stringArray(uids)})) {
                while (rows.query().next()) {
                    const QString key =
                        rows.query().value(0).toString() + QLatin1Char('\n') + rows.query().value(1).toString();
                    QString &mark = waiting[key];
                    if (rows.query().value(2).toString() == QLatin1String("DELETE"))
                        mark = QStringLiteral("D");
                    else if (mark.isEmpty())
                        mark = QStringLiteral("U");
                }
            }
        }
    }
    // A record older than a push the service confirmed since its fetch, or
    // of a row deleted here with the delete still queued, leaves the row as
    // it is: counted as applied, nothing written. A record of a row with
    // other changes waiting is merged with them.
    QList<bool> keptLocal;
    QList<QVariantList> toWrite;
    QList<bool> merges;
    for (const QVariantList &entry : qAsConst(entries)) {
        const QString key = keyOf(entry);
        const QString mark = waiting.value(key);
        const bool keep = _confirmedPushes.value(key) > entry.value(4).value<quint64>() || mark == QLatin1String("D");
        if (keep)
            xaDebug() << "pulled record older than the local row, local row kept:" << key;
        keptLocal << keep;
        if (!keep) {
            toWrite << entry;
            merges << (mark == QLatin1String("U"));
        }
    }
    // The batch is written without a savepoint per record; when a record
    // fails, the batch is undone and written again with each record under a
    // savepoint of its own, so the failing one leaves the others written.
    QList<bool> written;
    QStringList writeRefusals;
    int merged = 0;
    if (!toWrite.isEmpty()) {
        // Quick records: the commit point waits while records are queued,
        // so only the last batch needs to reach the disk before it moves (its
        // flush of the log covers the batches before it); a batch lost to a
        // power loss is listed again by the service. A batch with merged
        // rows is flushed: the merge is not pulled again.
        const bool anyMerge = merges.contains(true);
        XARelaxedFlush flush(database(), quickProcess && !queue.isEmpty() && !anyMerge);
        if (!applyPulledBatch(toWrite, merges, quickProcess, false, &written, &writeRefusals, &merged))
            applyPulledBatch(toWrite, merges, quickProcess, true, &written, &writeRefusals, &merged);
    }
    if (merged > 0)
        emit pulledRowsMerged(merged);
    QList<bool> results;
    QStringList refusals;
    for (int i = 0, w = 0; i < entries.size(); ++i) {
        results << (keptLocal.at(i) || written.value(w));
        refusals << (keptLocal.at(i) ? QString() : writeRefusals.value(w));
        if (!keptLocal.at(i))
            ++w;
    }
    // A record refused in enough pulls is set aside and lets the commit
    // points pass; any other failed record holds them before any record of
    // the batch offers them (the records before it committed past it when
    // the batch was the last).
    for (int i = 0; i < entries.size(); ++i) {
        const QVariantList &entry = entries.at(i);
        const QString table = entry.value(1).toString();
        const QString uid = entry.value(2).toMap().value(QStringLiteral("uid")).toString();
        if (results.at(i))
            forgetRefusedChange(table, uid);
        else if (!refusals.at(i).isEmpty() && setsAsideRefusedChange(table, uid, refusals.at(i)))
            results[i] = true;
        else
            _pullFailed = true;
    }
    // Commit points move only after the records are in the file.
    for (int i = 0; i < entries.size(); ++i) {
        const QVariantList &entry = entries.at(i);
        afterApply(results.at(i), quickProcess, entry.value(3).toString(), entry.value(1).toString(),
                   entry.value(2).toMap().value(QStringLiteral("uid")).toString(), false);
    }
}

bool XAPrivateCloudSyncController::applyPulledBatch(const QList<QVariantList> &entries, const QList<bool> &merges,
                                                    bool quickProcess, bool eachUnderSavepoint, QList<bool> *results,
                                                    QStringList *refusals, int *merged)
{
    results->clear();
    refusals->clear();
    *merged = 0;
    XADBTransaction batch(database());
    PulledBatch shared;
    shared.db = database();
    shared.entries = &entries;
    QList<MergeLoss> losses;
    // The notes of a batch undone are not told.
    const int notesBefore = _pullNotes.size();
    // The rows written whole: their base copies are taken from the file
    // once the batch is written, one statement per table.
    QHash<QString, QStringList> wholeRows;
    for (int i = 0; i < entries.size(); ++i) {
        const QVariantList &entry = entries.at(i);
        const QString table = entry.value(1).toString();
        const QVariantMap record = entry.value(2).toMap();
        xaDebug() << "  SQL RUN FOR: " << entry.value(0).toString() << table << (quickProcess ? "true" : "false")
                  << entry.value(3).toString();
        QString refusal;
        QList<MergeLoss> recordLosses;
        bool wasMerged = false;
        const bool applied = writePulledRecord(table, record, eachUnderSavepoint ? nullptr : &shared, &refusal,
                                               merges.value(i), &recordLosses, &wasMerged);
        if (!applied && !eachUnderSavepoint) {
            _pullNotes = _pullNotes.mid(0, notesBefore);
            return false; // the batch is rolled back
        }
        *results << applied;
        *refusals << refusal;
        if (applied) {
            losses << recordLosses;
            if (wasMerged)
                ++*merged;
            else if (!eachUnderSavepoint) // (under a savepoint, taken with the record)
                wholeRows[table] << record.value(QStringLiteral("uid")).toString();
        }
    }
    for (auto it = wholeRows.constBegin(); it != wholeRows.constEnd(); ++it)
        XASyncBaseCopy::storeCurrentRows(database(), it.key(), it.value());
    if (!batch.commit()) {
        _lastFailureText = tr("Pulled changes could not be saved: %1").arg(batch.lastError().text());
        _pullNotes = _pullNotes.mid(0, notesBefore);
        for (bool &result : *results)
            result = false;
        // Not the records' fault: all are tried again.
        for (QString &refusal : *refusals)
            refusal.clear();
        *merged = 0;
        return true;
    }
    _mergeLosses << losses;
    return true;
}

void XAPrivateCloudSyncController::_postProcessDeleteForTable(bool quickProcess)
{
    QList<QVariantList> &queue = quickProcess ? _quickSqlDeleteBacklog : _sqlDeleteBacklog;
    if (queue.isEmpty())
        return;
    const QVariantList entry = queue.takeFirst();
    const QString table = entry.value(1).toString();
    const QString uid = entry.value(2).toString();
    QString refusal;
    bool applied = deletePulled(table, uid, &refusal);
    if (applied)
        forgetRefusedChange(table, uid);
    else if (!refusal.isEmpty())
        applied = setsAsideRefusedChange(table, uid, refusal);
    afterApply(applied, quickProcess, entry.value(3).toString(), table, uid, true);
}

void XAPrivateCloudSyncController::afterApply(bool applied, bool quickProcess, const QString &version,
                                              const QString &table, const QString &uid, bool isDelete)
{
    // A change that could not be written holds the commit points where they
    // are: the service lists it again after the next restart of the pull.
    if (!applied)
        _pullFailed = true;
    if (version == quickVersion && !quickProcess
        && (isDelete || table == QLatin1String("aiattachments")))
        storeLastAttachmentSyncId(_highestAttachmentSyncId);
    else if (quickProcess)
        storeLastSyncId(_highestSyncId);
    // A record or delete of the sequential pull ends its entry, which
    // offers its own id (the list's largest would pass entries not yet
    // fetched); the pull goes on with the next one.
    if (!quickProcess || version != quickVersion)
        finalizeProcessOngoing(table, uid);
}

bool XAPrivateCloudSyncController::keepsLocalChange(const QString &table, const QString &uid, quint64 fetchedAt)
{
    if (_confirmedPushes.value(table + QLatin1Char('\n') + uid) > fetchedAt) {
        xaDebug() << "pulled record older than the pushed local change, local row kept:" << table << uid;
        return true;
    }
    XADBStatement statement(database(), QStringLiteral("select 1 from aisyncdispatch where tablename=? and uid=? "
                                                       "and action='DELETE' limit 1"));
    if (!statement.isPrepared() || !statement.exec({table, uid}))
        return false;
    const bool waiting = statement.query().next();
    statement.query().finish();
    return waiting;
}

bool XAPrivateCloudSyncController::uidExistsInTable(QString uid, QString table)
{
    if (!syncedTables().contains(table))
        return false;
    XADBStatement statement(database(), QStringLiteral("select uid from ") + table + QStringLiteral(" where uid=?"));
    if (!statement.isPrepared() || !statement.exec({uid}))
        return false;
    QSqlQuery &query = statement.query();
    while (query.next())
        if (query.value(0).toString() == uid)
            return true;
    return false;
}

bool XAPrivateCloudSyncController::removeJoinedProject(const QString &projectUid, QString *error)
{
    QSqlDatabase db = database();
    QSqlQuery share(db);
    share.prepare(QStringLiteral("select informonprogress, name from aiprojects where uid=?"));
    share.addBindValue(projectUid);
    // A project of this user (no share key) or no project: nothing to remove.
    if (!share.exec() || !share.next() || share.value(0).toString().isEmpty())
        return true;
    xaDebug() << "SHARED PROJECT FOUND - REMOVING PROJECT CONTENTS" << projectUid;
    const QString projectName = share.value(1).toString();
    share.finish();
    // Changes made here to the list and its tasks that were not sent yet
    // can no longer be: each is told once.
    {
        QSqlQuery unsent(db);
        unsent.prepare(QStringLiteral(
            "select name from aiprojects where uid=? and exists (select 1 from aisyncdispatch d where "
            "d.tablename='aiprojects' and d.uid=aiprojects.uid and d.action in ('INSERT', 'UPDATE')) union all "
            "select name from aiitems where aiprojects_uid=? and exists (select 1 from aisyncdispatch d where "
            "d.tablename='aiitems' and d.uid=aiitems.uid and d.action in ('INSERT', 'UPDATE'))"));
        unsent.addBindValue(projectUid);
        unsent.addBindValue(projectUid);
        if (unsent.exec())
            while (unsent.next())
                _pullNotes << tr("\"%1\" could not be sent: \"%2\" is no longer shared with you.")
                                  .arg(unsent.value(0).toString(), projectName);
    }
    const QString tasks = QStringLiteral("select uid from aiitems where aiprojects_uid=?");
    return runBound(db, QStringLiteral("delete from aiattachments where itemuid in (") + tasks + QLatin1Char(')'),
                    {projectUid}, error)
           && runBound(db, QStringLiteral("delete from aiitemcontext where itemuid in (") + tasks + QLatin1Char(')'),
                       {projectUid}, error)
           && runBound(db, QStringLiteral("delete from aiitems where aiprojects_uid=?"), {projectUid}, error)
           && runBound(db, QStringLiteral("delete from aiprojects where uid=?"), {projectUid}, error);
}

bool XAPrivateCloudSyncController::applyPulledRecord(const QString &table, QVariantMap record)
{
    return writePulledRecord(table, record, nullptr, nullptr);
}

bool XAPrivateCloudSyncController::writePulledRecord(const QString &table, QVariantMap record, PulledBatch *batch,
                                                     QString *refusal, bool merge, QList<MergeLoss> *losses,
                                                     bool *merged)
{
    if (merged)
        *merged = false;
    const QString uid = record.value(QStringLiteral("uid")).toString();
    if (refusal)
        refusal->clear();
    // recordAtFault: the record itself cannot be written (it would fail on
    // every pull), as opposed to the file failing for the moment.
    auto fail = [&](const QString &why, bool recordAtFault = false) {
        _lastFailureText = tr("A pulled change could not be applied (%1 %2): %3").arg(table, uid, why);
        xaDebug() << "pulled record not applied:" << table << uid << why << (recordAtFault ? "(refused)" : "");
        if (refusal && recordAtFault)
            *refusal = why;
        return false;
    };
    if (uid.isEmpty())
        return fail(tr("no uid"), true);
    if (!syncedTables().contains(table))
        return fail(tr("unknown table"), true);
    QSqlDatabase db = database();
    const QSqlRecord columns = batch ? QSqlRecord() : tableColumns(db, table);
    std::optional<XADBTransaction> transaction;
    if (!batch)
        transaction.emplace(db);
    QString error;
    const bool members = table == QLatin1String("aisyncmembers");
    if (members && record.contains(QStringLiteral("deleted_flag"))
        && record.value(QStringLiteral("deleted_flag")).toInt() == 1) {
        const QString project = record.value(QStringLiteral("accessuid")).toString();
        xaDebug() << "REMOVE SHARED PROJECT: " << project;
        if (!project.isEmpty() && !removeJoinedProject(project, &error))
            return fail(error);
        // Rows may be gone: the batch reads existence again.
        if (batch)
            batch->existing.clear();
    }
    if (members) {
        record.remove(QStringLiteral("ownerdbname"));
        record.remove(QStringLiteral("informonprogress"));
    }
    bool existenceRead = true;
    const bool exists = batch ? batch->exists(table, uid, &existenceRead) : uidExistsInTable(uid, table);
    if (!existenceRead)
        return fail(db.lastError().text());
    QStringList names;
    QVariantList values;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        QString key = it.key();
        if (table == QLatin1String("aiitems") && key == QLatin1String("repeatpattern"))
            key = QStringLiteral("repeat");
        if (key == QLatin1String("id") || key == QLatin1String("userdbname")
            || (exists && key == QLatin1String("uid")))
            continue;
        // The column name written is the table's own, never the server's text.
        QString column;
        if (batch) {
            column = batch->column(table, key);
        } else {
            const int index = columns.indexOf(key);
            if (index >= 0)
                column = columns.fieldName(index);
        }
        // A key naming no column here (a newer peer's column) is left out;
        // the rest of the record is written.
        if (column.isEmpty()) {
            xaDebug() << "cloud pull: unknown column skipped:" << table << key.left(80);
            continue;
        }
        // The table's names match in any case and with the table's name in
        // front ("ID", "aiitems.id"): the local row id is never written (a
        // largest id would stop every later insert into the table), and the
        // uid only from the record's own "uid" when the row is new.
        if (column == QLatin1String("id") || column == QLatin1String("userdbname")
            || (column == QLatin1String("uid") && key != QLatin1String("uid")))
            continue;
        QString text = valueText(it.value());
        if (table == QLatin1String("aiattachments") && key == QLatin1String("attachment"))
            text = percentDecoded(text);
        // As the column takes it (the field limits).
        if (XAFieldLimits::clip(table, column, &text)) {
            ++_pulledValuesCut;
            xaDebug() << "cloud pull: value cut to its field limit:" << table << uid << column;
        }
        names << column;
        values << (text.isEmpty() && isNullColumn(key) ? QVariant(QVariant::String) : QVariant(text));
    }
    if (names.isEmpty()) // Only the uid and skipped keys: nothing to change.
        return !transaction || transaction->commit() || fail(db.lastError().text());
    // A row new here that stands for one kept here under another uid is
    // folded with it; the service's values are its base copy.
    bool pushBack = false;
    QVariantMap served;
    if (!exists) {
        for (int i = 0; i < names.size(); ++i)
            served.insert(names.at(i), values.at(i));
        bool skip = false;
        _foldRemoved = false;
        if (!foldPulledRow(table, uid, names, values, &skip, &pushBack, losses, &error))
            return fail(error);
        // Rows may be gone: the batch reads existence again.
        if (batch && _foldRemoved)
            batch->existing.clear();
        if (skip)
            return !transaction || transaction->commit() || fail(db.lastError().text());
    }
    // A task's trash before a write that names it: tasks below it follow a
    // change.
    const int trashAt = table == QLatin1String("aiitems") ? names.indexOf(QStringLiteral("deleted_flag")) : -1;
    bool wasTrashed = false;
    QVariant trashedAt;
    if (exists && trashAt >= 0) {
        XADBStatement before(db, QStringLiteral("select deleted_flag, deleted_dt from aiitems where uid=?"));
        if (!before.isPrepared() || !before.exec({uid}))
            return fail(before.query().lastError().text());
        if (before.query().next()) {
            wasTrashed = before.query().value(0).toInt() == 1;
            trashedAt = before.query().value(1);
        }
        before.query().finish();
    }
    // The pulled values as written (the base copy once merged).
    QVariantMap pulled;
    bool localLeft = false;
    if (merge && exists) {
        for (int i = 0; i < names.size(); ++i)
            pulled.insert(names.at(i), values.at(i));
        QVariantMap local;
        {
            XADBStatement row(db, QStringLiteral("select * from ") + table + QStringLiteral(" where uid=?"));
            if (!row.isPrepared() || !row.exec({uid}))
                return fail(row.query().lastError().text());
            if (row.query().next()) {
                const QSqlRecord read = row.query().record();
                for (int i = 0; i < read.count(); ++i)
                    local.insert(read.fieldName(i), read.value(i));
            }
            row.query().finish();
        }
        const XACloudRowMerge::Result result = XACloudRowMerge::merge(
            table, pulled, local, XASyncBaseCopy::values(db, table, uid), XASyncBaseCopy::lastLocalChange(db, table, uid),
            _remoteChangeTimes.value(table + QLatin1Char('\n') + uid), XASyncBaseCopy::columnTimes(db, table, uid, local),
            remoteColumnTimes(table, uid));
        for (int i = 0; i < names.size(); ++i)
            values[i] = result.values.value(names.at(i));
        localLeft = result.localLeft;
        if (losses) {
            const QString title = local.value(table == QLatin1String("aicontexts") ? QStringLiteral("subject")
                                                                                      : QStringLiteral("name"))
                                      .toString();
            for (const XACloudRowMerge::Loss &loss : result.losses)
                *losses << MergeLoss{table,
                                     uid,
                                     title,
                                     loss.column,
                                     loss.kept.toString(),
                                     loss.lost.toString(),
                                     loss.localKept};
        }
        xaDebug() << "pulled record merged with local changes:" << table << uid << "local left:" << localLeft
                  << "losses:" << result.losses.size();
    }
    QString sql;
    if (exists) {
        sql = QStringLiteral("update ") + table + QStringLiteral(" set ") + names.join(QStringLiteral("=?, "))
              + QStringLiteral("=? where uid=?");
        values << uid;
    } else {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", "))
              + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    bool recordAtFault = false;
    if (!runBound(db, sql, values, &error, &recordAtFault))
        return fail(error, recordAtFault);
    if (batch && !exists)
        batch->existing[table].insert(uid);
    if (merge && exists) {
        // What the service holds is the row's new base copy; the local
        // changes still differing from it wait in the queue to be pushed
        // (the whole merged row), and when none is left the queue rows go.
        if (!XASyncBaseCopy::storeValues(db, table, uid, pulled))
            return fail(db.lastError().text());
        if (!localLeft) {
            XADBStatement drop(db, QStringLiteral("delete from aisyncdispatch where tablename=? and uid=? and "
                                                  "(action='INSERT' or action='UPDATE')"));
            if (!drop.isPrepared() || !drop.exec({table, uid}))
                return fail(drop.query().lastError().text());
        }
        if (merged)
            *merged = true;
    } else if (pushBack) {
        // Folded: the row as written differs from the service's and goes
        // back to it.
        if (!XASyncBaseCopy::storeValues(db, table, uid, served)
            || !XADBHelper::addChangeRowsInTransaction(db, QStringLiteral("UPDATE"), table, uid, this))
            return fail(db.lastError().text());
        if (merged)
            *merged = true;
    } else if (!batch && !XASyncBaseCopy::storeCurrentRows(db, table, {uid})) {
        return fail(db.lastError().text());
    }
    if (exists && trashAt >= 0 && (values.at(trashAt).toInt() == 1) != wasTrashed
        && !followPulledTrash(uid, wasTrashed, trashedAt, &error))
        return fail(error);
    if (transaction && !transaction->commit())
        return fail(db.lastError().text());
    return true;
}

bool XAPrivateCloudSyncController::applyPulledDelete(const QString &table, const QString &uid)
{
    return deletePulled(table, uid, nullptr);
}

bool XAPrivateCloudSyncController::deletePulled(const QString &table, const QString &uid, QString *refusal)
{
    if (refusal)
        refusal->clear();
    if (!syncedTables().contains(table)) {
        _lastFailureText = tr("A pulled change could not be applied (%1 %2): %3").arg(table, uid, tr("unknown table"));
        xaDebug() << "pulled delete not applied: unknown table" << table;
        if (refusal)
            *refusal = tr("unknown table");
        return false;
    }
    QString error;
    bool recordAtFault = false;
    xaDebug() << " PROCESS DELETE SQL: " << table << uid;
    if (runBound(database(), QStringLiteral("delete from ") + table + QStringLiteral(" where uid=?"), {uid}, &error,
                 &recordAtFault)) {
        XASyncBaseCopy::remove(database(), table, uid);
        return true;
    }
    _lastFailureText = tr("A pulled change could not be applied (%1 %2): %3").arg(table, uid, error);
    if (refusal && recordAtFault)
        *refusal = error;
    return false;
}

namespace {
QString refusedKey(const QString &table, const QString &uid)
{
    return table + QLatin1Char('\n') + uid;
}
// At most this many refused changes are counted (a server sending many
// records that fail cannot fill the memory); one beyond them holds the
// commit points as any failure does.
const int maxRefusedChanges = 10000;
} // namespace

int XAPrivateCloudSyncController::committedIdFor(const QString &table)
{
    QSettings settings;
    return settings
        .value(table == QLatin1String("aiattachments") ? QStringLiteral("prefPrivateCloudLastAttachmentSyncID5")
                                                       : QStringLiteral("prefPrivateCloudLastSyncID5"),
               0)
        .toInt();
}

bool XAPrivateCloudSyncController::setsAsideRefusedChange(const QString &table, const QString &uid,
                                                         const QString &reason)
{
    const QString key = refusedKey(table, uid);
    auto found = _refusedChanges.find(key);
    if (found == _refusedChanges.end()) {
        if (_refusedChanges.size() >= maxRefusedChanges)
            return false;
        found = _refusedChanges.insert(key, RefusedChange());
    }
    RefusedChange &refused = *found;
    refused.reason = reason;
    refused.commitPoint = committedIdFor(table);
    // Counted once per pull (a batch written again under savepoints, or a
    // uid listed twice, is the same pull).
    if (refused.pulls == 0 || refused.lastPull != _pullNumber) {
        ++refused.pulls;
        refused.lastPull = _pullNumber;
    }
    if (refused.setAside) {
        xaDebug() << "pulled change set aside earlier, failed again:" << table << uid << reason;
        return true;
    }
    if (refused.pulls < pulledChangeTries)
        return false;
    refused.setAside = true;
    _lastFailureText = tr("A pulled change was set aside after failing in %1 pulls (%2 %3): %4")
                           .arg(refused.pulls)
                           .arg(table, uid, reason);
    xaDebug() << "pulled change set aside:" << table << uid << refused.pulls << reason;
    emit cloudSyncFailed(pulledChangeSetAsideCode);
    return true;
}

void XAPrivateCloudSyncController::forgetRefusedChange(const QString &table, const QString &uid)
{
    if (!_refusedChanges.isEmpty())
        _refusedChanges.remove(refusedKey(table, uid));
}

void XAPrivateCloudSyncController::startCountingPull()
{
    ++_pullNumber;
    // A change the commit point has passed since it failed is not listed
    // again (a later change of the record gets its own tries), and one
    // that did not fail in the last pulls was written or passed.
    for (auto it = _refusedChanges.begin(); it != _refusedChanges.end();) {
        const int committed =
            it.key().startsWith(QLatin1String("aiattachments\n")) ? _commitAttachmentSyncId : _commitSyncId;
        if (committed != it->commitPoint || _pullNumber - it->lastPull > quint64(pulledChangeTries))
            it = _refusedChanges.erase(it);
        else
            ++it;
    }
}

bool XAPrivateCloudSyncController::pulledChangeSetAside(const QString &table, const QString &uid) const
{
    return _refusedChanges.value(refusedKey(table, uid)).setAside;
}

int XAPrivateCloudSyncController::pulledChangeFailures(const QString &table, const QString &uid) const
{
    return _refusedChanges.value(refusedKey(table, uid)).pulls;
}

int XAPrivateCloudSyncController::applyBacklog() const
{
    return _quickSqlBacklog.size() + _sqlBacklog.size() + _quickSqlDeleteBacklog.size() + _sqlDeleteBacklog.size();
}

void XAPrivateCloudSyncController::storeLastSyncId(int lid)
{
    if (_pullFailed || !_processQuickPullList.isEmpty() || !_quickPullTableBacklog.isEmpty()
        || !_quickSqlDeleteBacklog.isEmpty() || !_quickSqlBacklog.isEmpty())
        return;
    QSettings settings;
    if (settings.value(QStringLiteral("prefPrivateCloudLastSyncID5"), 0).toInt() < lid) {
        settings.setValue(QStringLiteral("prefPrivateCloudLastSyncID"), lid);
        settings.setValue(QStringLiteral("prefPrivateCloudLastSyncID5"), lid);
    }
}

void XAPrivateCloudSyncController::storeLastAttachmentSyncId(int lid)
{
    if (_pullFailed || !_processList.isEmpty() || !_processOngoingList.isEmpty() || !_sqlDeleteBacklog.isEmpty()
        || !_sqlBacklog.isEmpty())
        return;
    QSettings settings;
    if (settings.value(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"), 0).toInt() < lid)
        settings.setValue(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"), lid);
}

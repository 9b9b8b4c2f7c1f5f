/*
 * Builds and applies the XML documents of a sync between this database and a named partner. For
 * sending, the change log aisynclog is read from the partner's last recorded sync onwards, or
 * whole tables are written when there is none. For receiving, apply runs one transaction: it
 * collects the rows changed here, stores or merges the pushed records, updates the copies of what
 * the partner holds, and records the sync. The members holding the partner, the local changes and
 * the pushed rows are valid only during that run, and the insert and delete methods behave more
 * simply without them.
 */
#include "sync/SyncDocumentEngine.h"

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XAFieldLimits.h"
#include "store/XASyncBaseCopy.h"
#include "sync/XACloudRowMerge.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QXmlStreamWriter>

namespace {
// Fixed width, 19 characters, with the largest unit first, so that times compared as text sort in
// time order.
const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

SyncDocumentEngine::SyncDocumentEngine(const Options &options)
    : _options(options)
{
}

// Columns written as an empty value when NULL, and stored as NULL when empty.
// Besides the dates and links every partner knows so, the columns the
// program sets back to NULL when a value is taken away (a task back in the
// backlog lane or moved to another project, taken out of the trash, its
// repeat date, estimate, progress or other number field cleared, moved to a
// project that is not shared), where an empty text means the same as NULL:
// a column left out of a record keeps the stored value on the other side,
// so without the empty value the old one would stay there.
bool SyncDocumentEngine::isNullableColumn(const QString &name)
{
    static const QStringList columns = {
        "COMPLETED_DT", "REVIEW_DT",    "END_DT",     "START_DT",  "REPEAT",          "SUPER_UID",
        "DELETED_FLAG", "KANBAN_UID",   "DELETED_DT", "REPEAT_DT", "DURATION",        "PROGRESSPERCENT",
        "CATEGORY",     "TASK_TYPE",    "DELEGATEDTO", "CONSULTED", "PROTECTIONLEVEL", "INFORMONPROGRESS"};
    // Compared without case, because callers pass names as the database or the partner spells
    // them.
    return columns.contains(name, Qt::CaseInsensitive);
}

QStringList SyncDocumentEngine::syncTables()
{
    // Serves both as the order of the table elements in a change document and as the list of names
    // allowed into statements on behalf of a partner. A table added here is sent, accepted and
    // given base copies at once.
    return {QStringLiteral("aicontexts"),       QStringLiteral("aiprojects"),     QStringLiteral("aiitems"),
            QStringLiteral("aiprojectcontext"), QStringLiteral("aiitemcontext"),  QStringLiteral("aiitempredecessor"),
            QStringLiteral("aiitemprogress"),   QStringLiteral("aiattachments")};
}

QString SyncDocumentEngine::encodeXMLAttributeValue(const QString &value, bool escaped)
{
    // "a" becomes "YQ==", or "YQ%3D%3D" when escaped. Base64 itself has no "%", so the escaped
    // form can be undone without doubt.
    const QByteArray base64 = value.toUtf8().toBase64();
    if (!escaped)
        return QString::fromLatin1(base64);
    // One pass: "+", "/" and "=" become "%2B", "%2F" and "%3D".
    QByteArray out;
    out.reserve(base64.size() + 8);
    for (const char c : base64) {
        switch (c) {
        case '+':
            out.append("%2B", 3);
            break;
        case '/':
            out.append("%2F", 3);
            break;
        case '=':
            out.append("%3D", 3);
            break;
        default:
            out.append(c);
        }
    }
    return QString::fromLatin1(out);
}

QString SyncDocumentEngine::decodeXMLAttributeValue(const QString &value)
{
    // The escaped form comes back from partners that echo it: undone first.
    QByteArray bytes = QByteArray::fromBase64(QByteArray::fromPercentEncoding(value.toUtf8()));
    // The text ends at the first zero byte: the bytes of "ab", a zero and "c" give "ab".
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

QString SyncDocumentEngine::escapeString(const QString &text)
{
    // For text placed between quotes in a statement: "it's" becomes "it''s". The statements of
    // this class bind their values instead.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return quoted;
}

QString SyncDocumentEngine::syncTimeText(const QDateTime &utc)
{
    // The time is converted first, so 09:30:00 at two hours east of UTC gives 07:30:00 and the
    // suffix stays true. An invalid time would leave only the suffix, which is why callers test
    // isValid before passing a stored sync time.
    return utc.toUTC().toString(kTimePattern) + QStringLiteral(" +0000");
}

void SyncDocumentEngine::startDocument(QXmlStreamWriter &w, bool declaration) const
{
    if (declaration)
        w.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\""));
    // The line breaks are written by hand because automatic formatting is switched on only after
    // this.
    w.writeDTD(declaration ? QStringLiteral("\n<!DOCTYPE SYNC>\n") : QStringLiteral("<!DOCTYPE SYNC>\n"));
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    // SYNC is left open for the caller's content; writeEndDocument closes it.
    w.writeStartElement(QStringLiteral("SYNC"));
    w.writeAttribute(QStringLiteral("Sender"), QStringLiteral("ME"));
    // An engine with decodeVersioned set decodes the Base64 values only if it finds exactly this
    // version, so the two belong together.
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.1"));
}

void SyncDocumentEngine::updatesOnTable(QXmlStreamWriter &w, const QString &table, const QString &partner,
                                        const QString &condition, const QVariantList &values,
                                        bool inlineAttachmentContent)
{
    // The table element is written and closed on each way out, so a missing table or a failed
    // statement yields an empty element and the document stays well formed.
    w.writeStartElement(table);
    // Only tables of the database: the name goes into the statement.
    if (!_db.tables().contains(table)) {
        w.writeEndElement();
        return;
    }
    // An empty partner name also means the whole table; attachmentDocument relies on this to fetch
    // a row regardless of the change log.
    const bool full =
        partner.isEmpty() || (_options.reservedPartner && partner == fullSyncPartnerName());
    const QDateTime last = full ? QDateTime() : lastSyncWithPartner(partner);
    QString sql;
    QVariantList bound;
    if (last.isValid()) {
        // A row changed three times has three log rows, and distinct sends it once. The comparison
        // includes the sync time itself: a change logged in that same second may have missed the
        // last document, and sending it twice does less harm than losing it.
        sql = QStringLiteral("select distinct ai.* from %1 ai, aisynclog asl where asl.tablename=? and "
                             "(asl.changetype='UPDATE' or asl.changetype='INSERT') and asl.uid=ai.uid and "
                             "asl.dts >= ?")
                  .arg(table);
        bound << table << syncTimeText(last);
        if (!condition.isEmpty())
            sql += QStringLiteral(" and ") + condition;
    } else {
        // The alias ai exists only in the other statement, so a condition that must work in both
        // forms cannot use it.
        sql = QStringLiteral("select * from %1").arg(table);
        if (!condition.isEmpty())
            sql += QStringLiteral(" where ") + condition;
    }
    // The condition stands last in the statement, so its values follow the table name and the
    // time.
    bound += values;
    QSqlQuery q(_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        w.writeEndElement();
        return;
    }
    for (const QVariant &v : bound)
        q.addBindValue(v);
    if (!q.exec()) {
        xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        w.writeEndElement();
        return;
    }
    const QLatin1String recordName("RECORD");
    const bool escaped = _options.escapedValues;
    while (q.next()) {
        // The columns in the statement's order.
        w.writeStartElement(recordName);
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            const QString name = r.fieldName(i);
            // NULL is told apart from a value here. A nullable column gets an empty attribute,
            // which clears it on the other side; any other column is left out, and the partner
            // keeps what it has.
            if (r.isNull(i)) {
                if (isNullableColumn(name))
                    w.writeAttribute(name, QString());
                continue;
            }
            // Reached only for attachments that have content, since NULL was handled above, so the
            // placeholder also tells the partner that there is something to fetch.
            if (!inlineAttachmentContent && name.compare(QLatin1String("ATTACHMENT"), Qt::CaseInsensitive) == 0) {
                w.writeAttribute(name, attachmentPlaceholder());
                continue;
            }
            w.writeAttribute(name, encodeXMLAttributeValue(r.value(i).toString(), escaped));
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

// The deleted rows are gone, so only the change log can name them. A partner without a recorded
// sync gets all logged deletes.
void SyncDocumentEngine::deletesOnTable(QXmlStreamWriter &w, const QString &table, const QString &partner)
{
    w.writeStartElement(table);
    const QDateTime last = lastSyncWithPartner(partner);
    QSqlQuery q(_db);
    q.setForwardOnly(true);
    q.prepare(last.isValid() ? QStringLiteral("select distinct asl.uid from aisynclog asl where asl.tablename=? and "
                                              "asl.changetype='DELETE' and asl.dts >= ?")
                             : QStringLiteral("select distinct asl.uid from aisynclog asl where asl.tablename=? and "
                                              "asl.changetype='DELETE'"));
    q.addBindValue(table);
    if (last.isValid())
        q.addBindValue(syncTimeText(last));
    if (!q.exec()) {
        xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        w.writeEndElement();
        return;
    }
    while (q.next()) {
        if (q.isNull(0))
            continue;
        w.writeStartElement(QStringLiteral("RECORD"));
        // Written as plain text, unlike the values of changed rows; deleteOnTable reads it the
        // same way.
        w.writeAttribute(QStringLiteral("uid"), q.value(0).toString());
        w.writeEndElement();
    }
    w.writeEndElement();
}

void SyncDocumentEngine::localAttachmentList(QXmlStreamWriter &w)
{
    w.writeStartElement(QStringLiteral("ATTACHMENT_UID_LIST"));
    for (const QString &uid : attachmentUids()) {
        w.writeStartElement(QStringLiteral("RECORD"));
        w.writeAttribute(QStringLiteral("uid"), uid);
        w.writeEndElement();
    }
    w.writeEndElement();
}

QString SyncDocumentEngine::changesDocument(const QString &partner, bool withAttachmentList)
{
    QString text;
    QXmlStreamWriter w(&text);
    startDocument(w, _options.xmlDeclaration);
    w.writeStartElement(QStringLiteral("INSERT_UPDATE"));
    for (const QString &table : syncTables()) {
        // Attachments with stored content travel one by one afterwards.
        const QString condition = table == QLatin1String("aiattachments") ? QStringLiteral("attachment is null")
                                                                          : QString();
        updatesOnTable(w, table, partner, condition, {}, true);
    }
    w.writeEndElement();
    // Both halves name all synchronised tables, even those with nothing to report.
    w.writeStartElement(QStringLiteral("DELETE"));
    for (const QString &table : syncTables())
        deletesOnTable(w, table, partner);
    w.writeEndElement();
    if (withAttachmentList) {
        w.writeStartElement(QStringLiteral("ATTACHMENT_LIST"));
        localAttachmentList(w);
        w.writeEndElement();
    }
    w.writeEndDocument();
    return text;
}

// Lists all stored contents without regard to the last sync, so a partner can compare the list
// with its own and ask for what it lacks. A failed query gives an empty list.
QStringList SyncDocumentEngine::attachmentUids()
{
    QStringList uids;
    QSqlQuery q(_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select uid from aiattachments where attachment is not null"))) {
        xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        return uids;
    }
    while (q.next()) {
        if (!q.isNull(0))
            uids << q.value(0).toString();
    }
    return uids;
}

QString SyncDocumentEngine::attachmentDocument(const QString &uid, bool inlineAttachmentContent)
{
    QString text;
    QXmlStreamWriter w(&text);
    startDocument(w, false);
    w.writeStartElement(QStringLiteral("INSERT_UPDATE"));
    // The empty partner selects from the whole table, so the attachment is found even if its
    // change was logged long ago. An unknown uid gives a document with an empty table element.
    updatesOnTable(w, QStringLiteral("aiattachments"), QString(), QStringLiteral("uid=?"), {uid},
                   inlineAttachmentContent);
    w.writeEndElement();
    w.writeEndDocument();
    return text;
}

QString SyncDocumentEngine::attachmentBinary(const QString &uid)
{
    QSqlQuery q(_db);
    q.setForwardOnly(true);
    // The uid is bound, never part of the statement's text.
    q.prepare(QStringLiteral("select attachment, length(attachment) from aiattachments where uid=?"));
    q.addBindValue(uid);
    if (!q.exec()) {
        xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        return QString();
    }
    QString result;
    while (q.next()) {
        // The limit applies to the stored length, before encoding, and a length equal to it still
        // passes. Base64 makes the result longer: 3,000,000 bytes become 4,000,000 characters
        // before any escaping. The length of a NULL attachment reads as 0, which leads to an empty
        // result.
        if (q.value(1).toLongLong() <= kMaxAttachmentBinary)
            result = encodeXMLAttributeValue(q.value(0).toString(), _options.escapedValues);
        else
            result.clear();
    }
    return result;
}

bool SyncDocumentEngine::uidExistsInTable(const QString &uid, const QString &table)
{
    // The table name becomes part of the statement, so only known names may pass.
    if (!syncTables().contains(table))
        return false;
    QSqlQuery &q = keptQuery(QStringLiteral("select uid from %1 where uid=?").arg(table));
    q.addBindValue(uid);
    // The uid read back is compared again, so that a match the database makes more loosely, for
    // instance without regard to case, does not count.
    const bool found = q.exec() && q.next() && q.value(0).toString() == uid;
    // Ends the read, so that the kept statement can run again and does not hold the table.
    q.finish();
    return found;
}

// Statements are kept by their text, so records with the same columns are prepared once. The
// reference points into the container: callers finish with it before they ask for another
// statement. One that failed to prepare is kept too, and its exec fails at each use.
QSqlQuery &SyncDocumentEngine::keptQuery(const QString &sql)
{
    auto it = _keptQueries.find(sql);
    if (it == _keptQueries.end()) {
        QSqlQuery q(_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        it = _keptQueries.insert(sql, q);
    }
    return it.value();
}

bool SyncDocumentEngine::decodesValuesOf(const SyncDocumentReader::Document &doc) const
{
    // With any other version, or none, the values are taken as plain text.
    return _options.decodeVersioned && doc.hasVersion && doc.version == QLatin1String("1.1");
}

void SyncDocumentEngine::insertOrUpdateOnTable(const SyncDocumentReader::Table &table, bool decodeValues)
{
    // Table and column names come from the partner: only the synchronised
    // tables and their real columns reach a statement; values are bound.
    if (!syncTables().contains(table.name) || !_db.tables().contains(table.name)) {
        xaDebug() << "Wi-Fi sync: records of an unknown table skipped:" << table.name;
        return;
    }
    const QSqlRecord columns = _db.record(table.name);
    for (const SyncDocumentReader::Record &r : table.records) {
        // Without a uid there is no telling which row is meant.
        if (!r.has(QStringLiteral("uid")))
            continue;
        QString uid = r.value(QStringLiteral("uid"));
        if (decodeValues)
            uid = decodeXMLAttributeValue(uid);
        QStringList names;
        QVariantList values;
        for (const auto &a : r.attributes) {
            const QString &name = a.first;
            // The stored row keeps its own id. The uid is handled apart, as the key of an update
            // or the first column of an insert.
            if (name == QLatin1String("id") || name == QLatin1String("uid"))
                continue;
            const int column = columns.indexOf(name);
            if (column < 0) {
                xaDebug() << "Wi-Fi sync: unknown column skipped:" << table.name << name;
                continue;
            }
            // The database's spelling is used, not the partner's, so that these names match the
            // keys of the local row in mergeWithLocal.
            names << columns.fieldName(column);
            QString value = decodeValues ? decodeXMLAttributeValue(a.second) : a.second;
            // As the column takes it (the field limits).
            if (XAFieldLimits::clip(table.name, name, &value))
                ++_valuesCut;
            // An empty value for a nullable column is bound as NULL: this is how the partner says
            // that a value was taken away.
            values << (value.isEmpty() ? (isNullableColumn(name) ? QVariant(QVariant::String) : QVariant(QString()))
                                       : QVariant(value));
        }
        QString sql;
        const bool exists = uidExistsInTable(uid, table.name);
        bool localLeft = false;
        // Set only while apply runs for a named partner; otherwise the record is stored without a
        // merge and nothing is noted for the base copies.
        if (!_partner.isEmpty()) {
            // Copied before the merge changes values, because the base copy must hold what the
            // partner sent. Merged values in it would make changes kept here look as if the
            // partner already had them.
            QVariantMap pushed;
            for (int i = 0; i < names.size(); ++i)
                pushed.insert(names.at(i), values.at(i));
            // A row not changed here since the last sync needs no merge; the pushed values simply
            // replace the stored ones.
            if (exists && _changedHere.value(table.name).contains(uid))
                mergeWithLocal(table.name, uid, names, &values, &localLeft);
            _pushed[table.name].insert(uid, pushed);
        }
        if (exists) {
            // A record with only a uid would give an update without a set list. For a new row the
            // same record still creates it.
            if (names.isEmpty())
                continue;
            QStringList sets;
            for (const QString &n : names)
                sets << n + QStringLiteral("=?");
            sql = QStringLiteral("update %1 set %2 where uid=?").arg(table.name, sets.join(QStringLiteral(", ")));
            // The uid fills the last placeholder here, after the column values, but the first one
            // in the insert below.
            values << uid;
        } else {
            names.prepend(QStringLiteral("uid"));
            values.prepend(uid);
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        QSqlQuery &q = keptQuery(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        // A record that cannot be stored is reported and passed over; the rest of the document
        // goes on.
        if (!q.exec())
            xaDebug() << "Wi-Fi sync: record not stored:" << q.lastError().text();
        q.finish();
        // The merged row keeps changes of this side: logged again, so the
        // next document carries it to the partner (a change-log row only:
        // the columns' own times stay those of the changes made here).
        if (localLeft) {
            QSqlQuery &log = keptQuery(QStringLiteral(
                "insert into aisynclog (changetype, tablename, uid, dts) values ('UPDATE', ?, ?, ?)"));
            log.addBindValue(table.name);
            log.addBindValue(uid);
            // The present time, not the sync time, so that the entry does not fall before the sync
            // being recorded and the next change document finds it.
            log.addBindValue(XAHelper::sqlDateTimeNowUTC());
            if (!log.exec())
                xaDebug() << "Wi-Fi sync: merged row not logged:" << table.name << uid << log.lastError().text();
            log.finish();
        }
    }
}

void SyncDocumentEngine::mergeWithLocal(const QString &table, const QString &uid, const QStringList &names,
                                        QVariantList *values, bool *localLeft)
{
    // The base is the row as the partner was last known to hold it, which shows who changed a
    // column. If name was "A" in the base, is "A" here and arrives as "B", only the partner
    // changed it. Without a base this cannot be told, and the pushed values stay as they are.
    const std::optional<QVariantMap> base = XASyncBaseCopy::partnerValues(_db, _partner, table, uid);
    if (!base)
        return;
    QVariantMap local;
    {
        QSqlQuery &row = keptQuery(QStringLiteral("select * from %1 where uid=?").arg(table));
        row.addBindValue(uid);
        // If the row cannot be read, the pushed values are likewise left untouched.
        if (!row.exec() || !row.next()) {
            row.finish();
            return;
        }
        const QSqlRecord record = row.record();
        for (int i = 0; i < record.count(); ++i)
            local.insert(record.fieldName(i), row.value(i));
        row.finish();
    }
    QVariantMap pushed;
    for (int i = 0; i < names.size(); ++i)
        pushed.insert(names.at(i), values->at(i));
    // The partner's changes count as made when they arrive: where both
    // changed a column, the partner's value is the later one unless this
    // side changed it after.
    const XACloudRowMerge::Result result =
        XACloudRowMerge::merge(table, pushed, local, base, _changedHere.value(table).value(uid), _remoteTime,
                               XASyncBaseCopy::columnTimes(_db, table, uid, local));
    // Written back in the order of names, because the caller binds the values by position.
    for (int i = 0; i < names.size(); ++i)
        (*values)[i] = result.values.value(names.at(i));
    *localLeft = result.localLeft;
    // A column the record leaves out (a value the partner does not hold)
    // that changed here: the partner still has to get it.
    for (auto it = local.constBegin(); it != local.constEnd() && !*localLeft; ++it)
        if (XASyncBaseCopy::keptColumn(it.key()) && !pushed.contains(it.key()) && base->contains(it.key())
            && XACloudRowMerge::canonical(it.key(), it.value()) != XACloudRowMerge::canonical(it.key(), base->value(it.key())))
            *localLeft = true;
    // Contexts carry their title in another column than the other tables. Where neither gives a
    // text, the uid stands in for it.
    const QString title =
        local.value(table == QLatin1String("aicontexts") ? QStringLiteral("subject") : QStringLiteral("name")).toString();
    for (const XACloudRowMerge::Loss &loss : result.losses)
        _lossLines << XACloudRowMerge::lossLine(table, title.isEmpty() ? uid : title, loss.column, loss.kept.toString(),
                                                loss.lost.toString(), loss.localKept);
    xaDebug() << "Wi-Fi sync: pushed record merged with changes here:" << table << uid << "kept here:" << *localLeft;
}

// Brings the base copies up to what the partner holds after this exchange, as the starting point
// of the next merge. It runs inside the transaction of apply, which rolls everything back when
// this returns false.
bool SyncDocumentEngine::storePartnerBases(const QString &partner, const QString &syncTime, const QDateTime &last)
{
    for (const QString &table : syncTables()) {
        if (!_db.tables().contains(table))
            continue;
        // What it was sent (with a change document only).
        if (!syncTime.isEmpty()) {
            // Without an earlier sync the change document held whole tables, so all rows count as
            // sent.
            if (!last.isValid()) {
                if (!XASyncBaseCopy::storePartnerRows(_db, partner, table, nullptr))
                    return false;
            } else {
                QStringList sent;
                // The range ends at the time of the document, since later changes were not in it.
                // With a last sync at 10:00:00 and a document of 10:05:00, a row changed at
                // 10:03:00 counts as sent and one changed only at 10:06:00 does not.
                QSqlQuery &q = keptQuery(QStringLiteral(
                    "select distinct uid from aisynclog where tablename=? and (changetype='UPDATE' or "
                    "changetype='INSERT') and dts >= ? and dts <= ?"));
                q.addBindValue(table);
                q.addBindValue(syncTimeText(last));
                q.addBindValue(syncTime);
                if (!q.exec())
                    return false;
                while (q.next())
                    sent << q.value(0).toString();
                q.finish();
                if (!XASyncBaseCopy::storePartnerRows(_db, partner, table, &sent))
                    return false;
            }
        }
        // What it pushed.
        const QHash<QString, QVariantMap> pushed = _pushed.value(table);
        for (auto it = pushed.constBegin(); it != pushed.constEnd(); ++it)
            if (!XASyncBaseCopy::storePartnerValues(_db, partner, table, it.key(), it.value()))
                return false;
        for (const QString &uid : _pushedDeletes.value(table))
            if (!XASyncBaseCopy::removePartnerRow(_db, partner, table, uid))
                return false;
    }
    return true;
}

void SyncDocumentEngine::deleteOnTable(const SyncDocumentReader::Table &table)
{
    if (!syncTables().contains(table.name) || !_db.tables().contains(table.name)) {
        xaDebug() << "Wi-Fi sync: deletes of an unknown table skipped:" << table.name;
        return;
    }
    for (const SyncDocumentReader::Record &r : table.records) {
        if (!r.has(QStringLiteral("uid")))
            continue;
        const QString uid = r.value(QStringLiteral("uid"));
        // Noted even when the row does not exist here, because the partner no longer has it and
        // its base copy has to go.
        if (!_partner.isEmpty())
            _pushedDeletes[table.name] << uid;
        if (!uidExistsInTable(uid, table.name))
            continue;
        // No look is taken at local changes: a pushed delete also removes a row that was changed
        // here since the last sync.
        QSqlQuery &q = keptQuery(QStringLiteral("delete from %1 where uid=?").arg(table.name));
        q.addBindValue(uid);
        if (!q.exec())
            xaDebug() << "Wi-Fi sync: delete failed:" << q.lastError().text();
        q.finish();
    }
}

bool SyncDocumentEngine::apply(const SyncDocumentReader::Document &doc, const QString &partner,
                               const QString &syncTime, const std::atomic_bool *cancel)
{
    _valuesCut = 0;
    // One transaction for the document and its sync record: the window's
    // reads see all of it or none, and a failure stores nothing.
    if (!_db.transaction()) {
        xaDebug() << "Wi-Fi sync: no transaction, pushed document not applied:" << _db.lastError().text();
        return false;
    }
    const bool decode = decodesValuesOf(doc);
    // From here on the insert and delete methods merge and take notes for this partner.
    _partner = partner;
    // Stands for the time of all the partner's changes in a merge, as the records carry no time
    // that is used here.
    _remoteTime = syncTime.isEmpty() ? syncTimeText(XAClock::nowUtc()) : syncTime;
    _changedHere.clear();
    _pushed.clear();
    _pushedDeletes.clear();
    // Not cleared at the end like the other lists, so the lines about lost values can still be
    // read after the run.
    _lossLines.clear();
    // Read before the tables are applied and before the new sync is recorded, since both the
    // search for local changes and the base copies need the previous time.
    const QDateTime last = partner.isEmpty() ? QDateTime() : lastSyncWithPartner(partner);
    // On a first sync the list of local changes stays empty, so no row is merged and the pushed
    // values win.
    if (last.isValid()) {
        // The rows changed here since the last sync with the partner, with
        // the time of their newest change.
        QSqlQuery &q = keptQuery(QStringLiteral("select tablename, uid, max(dts) from aisynclog where dts >= ? and "
                                                "(changetype='UPDATE' or changetype='INSERT') group by tablename, uid"));
        q.addBindValue(syncTimeText(last));
        if (q.exec())
            while (q.next())
                _changedHere[q.value(0).toString()].insert(q.value(1).toString(), q.value(2).toString());
        q.finish();
    }
    // Tables are applied in the order of the document.
    for (const SyncDocumentReader::Table &table : doc.tables) {
        if (table.deletes)
            deleteOnTable(table);
        else
            insertOrUpdateOnTable(table, decode);
    }
    bool based = partner.isEmpty() || storePartnerBases(partner, syncTime, last);
    // Statements kept for this document only: no read stays open.
    _keptQueries.clear();
    // Reset on success and failure alike, so that later direct calls for a single table do not
    // merge for this partner.
    _partner.clear();
    _changedHere.clear();
    _pushed.clear();
    _pushedDeletes.clear();
    if (!based) {
        xaDebug() << "Wi-Fi sync: the partner's base copies not stored, pushed document not applied:"
                  << _db.lastError().text();
        _db.rollback();
        return false;
    }
    // Asked as late as possible, after all the work and just before the sync is recorded, so that
    // an exchange ended meanwhile leaves no trace.
    if (cancel && cancel->load()) {
        xaDebug() << "Wi-Fi sync: exchange ended, pushed document not applied";
        _db.rollback();
        return false;
    }
    if (_valuesCut > 0)
        xaDebug() << "Wi-Fi sync:" << _valuesCut << "pushed values cut to their field limits";
    // Part of the same transaction, so the sync time moves on only together with the rows. With an
    // empty syncTime the rows are still stored, but no sync is recorded.
    commitSyncWithPartner(partner, syncTime);
    if (!_db.commit()) {
        xaDebug() << "Wi-Fi sync: commit failed, pushed document not applied:" << _db.lastError().text();
        _db.rollback();
        return false;
    }
    return true;
}

void SyncDocumentEngine::commitSyncWithPartner(const QString &partner, const QString &syncTime)
{
    // Without a change document the partner has not seen this side's
    // changes: nothing to record.
    if (syncTime.isEmpty()) {
        xaDebug() << "Wi-Fi sync: no change document sent, no sync recorded for" << partner;
        return;
    }
    QSqlQuery q(_db);
    // The first sync adds the partner's row; later ones move its time, so the table does not grow
    // with each exchange.
    if (!lastSyncWithPartner(partner).isValid()) {
        q.prepare(QStringLiteral("insert into aisync (syncpartner, lastsync, success) values (?, ?, 'YES')"));
        q.addBindValue(partner);
        q.addBindValue(syncTime);
    } else {
        q.prepare(QStringLiteral("update aisync set lastsync=? where syncpartner=? and success='YES'"));
        q.addBindValue(syncTime);
        q.addBindValue(partner);
    }
    // A failure is only reported. The older time then stays in force, and the next document
    // repeats changes rather than missing some.
    if (!q.exec())
        xaDebug() << "Wi-Fi sync: sync not recorded:" << q.lastError().text();
}

QDateTime SyncDocumentEngine::lastSyncWithPartner(const QString &partner)
{
    QSqlQuery q(_db);
    q.prepare(QStringLiteral("select lastsync from aisync where syncpartner=? and success='YES' order by lastsync desc"));
    q.addBindValue(partner);
    if (!q.exec() || !q.next())
        return QDateTime();
    // The first 19 characters are date and time; the " +0000" added by syncTimeText is cut off
    // because the pattern has no place for it.
    QDateTime t = QDateTime::fromString(q.value(0).toString().left(19), kTimePattern);
    if (!t.isValid())
        return QDateTime();
    // The parsed time counts as local until now. Setting the spec keeps the clock reading, so
    // 07:08:09 becomes 07:08:09 UTC, whereas a conversion with toUTC would shift it by the local
    // offset.
    t.setTimeSpec(Qt::UTC);
    return t;
}

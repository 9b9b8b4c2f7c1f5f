#pragma once
// The Wi-Fi sync documents on one database: the change document for a
// partner, the attachment documents, and applying a pushed document. Used by
// the sync server and by CN1SyncController; where the two differ the
// difference is an option:
//   escapedValues     Base64 with "+", "/" and "=" written as "%2B", "%2F", "%3D"
//   xmlDeclaration    the change document starts with <?xml version="1.0" encoding="utf-8"?>
//   reservedPartner   the partner "XA-FULL-SYNC-REQUEST" gets full tables
//   decodeVersioned   values of a pushed document declaring Version "1.1" are decoded
// Table and column names come from a fixed list and the database's own
// columns; every value and uid is bound.
#include "sync/SyncDocumentReader.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <atomic>

class QXmlStreamWriter;

// What differs between the server's documents and the controller's.
struct SyncDocumentOptions {
    bool escapedValues = false;
    bool xmlDeclaration = false;
    bool reservedPartner = false;
    bool decodeVersioned = false;
};

class SyncDocumentEngine
{
public:
    using Options = SyncDocumentOptions;

    SyncDocumentEngine() = default;
    explicit SyncDocumentEngine(const Options &options);

    void setDatabase(QSqlDatabase db) { _db = db; }
    QSqlDatabase database() const { return _db; }
    const Options &options() const { return _options; }

    // The eight synchronised tables in document order.
    static QStringList syncTables();
    // A column written as an empty value when NULL (and stored as NULL when
    // empty), so that a value taken away reaches the other side.
    static bool isNullableColumn(const QString &name);
    // The partner name that asks for full tables (with reservedPartner).
    static QString fullSyncPartnerName() { return QStringLiteral("XA-FULL-SYNC-REQUEST"); }
    // Written in place of an attachment's content when it is not inlined.
    static QString attachmentPlaceholder() { return QStringLiteral("#file"); }
    // The largest attachment content getAttachmentBinary returns.
    static constexpr qint64 kMaxAttachmentBinary = 5000000;

    // Base64 of the UTF-8 text; with escaped, "+", "/", "=" percent-escaped.
    static QString encodeXMLAttributeValue(const QString &value, bool escaped);
    // Undoes either form: percent-decoding first (plain Base64 has no "%").
    static QString decodeXMLAttributeValue(const QString &value);
    // The text quoted for SQL: each "'" doubled.
    static QString escapeString(const QString &text);
    static QString syncTimeText(const QDateTime &utc);

    // The change document; the attachment list only when asked for.
    QString changesDocument(const QString &partner, bool withAttachmentList);
    // One table element: its changed rows (the condition with its bound
    // values), or its deleted uids.
    void updatesOnTable(QXmlStreamWriter &w, const QString &table, const QString &partner,
                        const QString &condition, const QVariantList &values, bool inlineAttachmentContent);
    void deletesOnTable(QXmlStreamWriter &w, const QString &table, const QString &partner);
    // The ATTACHMENT_UID_LIST element: the uids of attachments with content.
    void localAttachmentList(QXmlStreamWriter &w);
    QStringList attachmentUids();
    // The document of one attachment.
    QString attachmentDocument(const QString &uid, bool inlineAttachmentContent);
    // The encoded content of one attachment; empty when there is none or it
    // is longer than kMaxAttachmentBinary.
    QString attachmentBinary(const QString &uid);

    // Applies a read document in one transaction and records the sync at
    // syncTime (nothing recorded when empty); false when nothing was applied.
    // A cancel set before the commit rolls everything back (false).
    // A pushed record for a row changed here since the last sync with the
    // partner is merged with it column by column against the partner's base
    // copy (XACloudRowMerge); a merged row that keeps changes of this side
    // is logged again, so the next document carries it to the partner. The
    // partner's base copies then take what it was sent and what it pushed.
    bool apply(const SyncDocumentReader::Document &doc, const QString &partner, const QString &syncTime,
               const std::atomic_bool *cancel = nullptr);
    // Values of the last applied document stored cut to their field limits
    // (XAFieldLimits).
    int valuesCut() const { return _valuesCut; }
    // The lines telling the values of this side that the last applied
    // document replaced where both sides changed a column.
    QStringList mergeLossLines() const { return _lossLines; }
    // Whether the values of the document are to be decoded.
    bool decodesValuesOf(const SyncDocumentReader::Document &doc) const;
    void insertOrUpdateOnTable(const SyncDocumentReader::Table &table, bool decodeValues);
    void deleteOnTable(const SyncDocumentReader::Table &table);
    bool uidExistsInTable(const QString &uid, const QString &table);
    void commitSyncWithPartner(const QString &partner, const QString &syncTime);
    QDateTime lastSyncWithPartner(const QString &partner);

    // The document's start: the declaration when asked, the type line, the root.
    void startDocument(QXmlStreamWriter &w, bool declaration) const;

private:
    // A statement prepared once while one pushed document is applied.
    QSqlQuery &keptQuery(const QString &sql);

    // The partner's base copies: what it was sent (rows logged since the
    // last sync up to syncTime, or every row at a first sync) and what it
    // pushed.
    bool storePartnerBases(const QString &partner, const QString &syncTime, const QDateTime &last);
    // The pushed record merged with the row here, when the row changed here
    // since the last sync and the partner's base copy is kept.
    void mergeWithLocal(const QString &table, const QString &uid, const QStringList &names, QVariantList *values,
                        bool *localLeft);

    Options _options;
    QSqlDatabase _db;
    int _valuesCut = 0;
    // While a document is applied: its partner, the time its changes count
    // as made, the rows changed here since the last sync (table -> uid ->
    // the time of its newest change here),
    // what it pushed (table -> uid -> values; uids deleted).
    QString _partner;
    QString _remoteTime;
    QHash<QString, QHash<QString, QString>> _changedHere;
    QHash<QString, QHash<QString, QVariantMap>> _pushed;
    QHash<QString, QStringList> _pushedDeletes;
    QStringList _lossLines;
    QHash<QString, QSqlQuery> _keptQueries;
};

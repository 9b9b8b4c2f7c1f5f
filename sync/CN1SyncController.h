#pragma once
// The Wi-Fi sync documents without a network part: the caller hands in the
// pushed document and the partner name and sends on the text returned.
// Compared with the sync server it writes escaped Base64, decodes the values
// of a pushed document that declares Version "1.1", makes the attachment
// list optional, can write "#file" in place of attachment contents (fetched
// apart by getAttachmentBinary), gives the partner "XA-FULL-SYNC-REQUEST"
// full tables, and collects the partner's attachment list.
#include "sync/SyncDocumentEngine.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

class CN1SyncController : public QObject
{
    Q_OBJECT
public:
    explicit CN1SyncController(QObject *parent = nullptr);

    void setDatabase(QSqlDatabase db) { _documents.setDatabase(db); }
    QSqlDatabase getDatabase() const { return _documents.database(); }
    void setSyncPartnerName(const QString &name) { _partnerName = name; }
    QString syncPartnerName() const { return _partnerName; }

    // Applies the document and records the sync with the partner; a text
    // that is no sync document applies and records nothing.
    void processPushedUpdatesFromSyncPartner(const QString &document, const QString &partner);
    void processInsertOrUpdateOnTable(const QDomElement &tableElement, const QString &table, bool decodeValues);
    void processDeletedOnTable(const QDomElement &tableElement, const QString &table, bool decodeValues);
    // Records the sync at the time the last change document was built (now
    // when none was).
    void commitSyncWithPartner(const QString &partner);
    QDateTime lastSyncWithPartner(const QString &partner);
    bool uidExistsInTable(const QString &uid, const QString &table);

    static QString escapeString(const QString &text);
    static QString encodeXMLAttributeValue(const QString &value);
    static QString decodeXMLAttributeValue(const QString &value);

    QString getChangesForSyncPartner(const QString &partner, bool withAttachmentList);
    // The table element of changed rows; the condition is SQL text of the caller.
    QDomElement getUpdatesOnTableForSyncPartner(QDomDocument doc, const QString &table, const QString &partner,
                                                const QString &condition, bool inlineAttachmentContent);
    QDomElement getDeletesOnTableForSyncPartner(QDomDocument doc, const QString &table, const QString &partner,
                                                const QString &condition);
    QDomElement getLocalAttachmentList(QDomDocument doc);
    QStringList getAttachmentListForSyncPartner(const QString &partner);
    QString getChangedAttachment(const QString &uid, bool inlineAttachmentContent);
    // The escaped content of the attachment; empty when there is none or it
    // is longer than 5,000,000.
    QString getAttachmentBinary(const QString &uid);
    // The uids the partner's pushed attachment lists named, in order, duplicates kept.
    QStringList postProcessGetAttachmentList() const { return _serverSideAttachmentList; }
    void removeSyncPartner(const QString &partner);

private:
    static SyncDocumentReader::Table tableOf(const QDomElement &tableElement, const QString &table, bool deletes);
    // The element written by write, brought into doc.
    static QDomElement imported(QDomDocument doc, const std::function<void(QXmlStreamWriter &)> &write);

    SyncDocumentEngine _documents;
    QString _partnerName;
    QStringList _serverSideAttachmentList;
    QString _syncTime;
};

/*
 * Passes sync documents between a caller and SyncDocumentEngine, with fixed engine options, and
 * converts DOM elements to and from the forms the engine works with. Building a change document
 * notes its time in _syncTime; a pushed document applied afterwards, or a direct commit, is
 * recorded under that time. So the change document is built first when both directions belong to
 * one exchange. The calls for a single table go straight to the engine and record no sync.
 */
#include "sync/CN1SyncController.h"

#include "core/XAClock.h"
#include "core/XADebug.h"

#include <QDomNamedNodeMap>
#include <QXmlStreamWriter>

namespace {
SyncDocumentEngine::Options controllerOptions()
{
    SyncDocumentEngine::Options o;
    o.escapedValues = true;
    o.xmlDeclaration = true;
    o.reservedPartner = true;
    o.decodeVersioned = true;
    return o;
}
} // namespace

CN1SyncController::CN1SyncController(QObject *parent)
    : QObject(parent)
    , _documents(controllerOptions())
{
}

QString CN1SyncController::escapeString(const QString &text)
{
    return SyncDocumentEngine::escapeString(text);
}

QString CN1SyncController::encodeXMLAttributeValue(const QString &value)
{
    return SyncDocumentEngine::encodeXMLAttributeValue(value, true);
}

QString CN1SyncController::decodeXMLAttributeValue(const QString &value)
{
    return SyncDocumentEngine::decodeXMLAttributeValue(value);
}

void CN1SyncController::processPushedUpdatesFromSyncPartner(const QString &document, const QString &partner)
{
    const SyncDocumentReader::Document doc = SyncDocumentReader::read(document);
    if (!doc.ok) {
        xaDebug() << "Error parsing pushed message - no valid sync document." << doc.error;
        return;
    }
    // The time of the change document, not of the arrival, is what gets recorded. With a document
    // built at 10:00:00 and the partner's answer applied at 10:00:20, a row changed here at
    // 10:00:10 was not in the document; recording 10:00:00 lets the next one pick it up.
    const QString time =
        _syncTime.isEmpty() ? SyncDocumentEngine::syncTimeText(XAClock::nowUtc()) : _syncTime;
    if (!_documents.apply(doc, partner, time))
        return;
    // Kept as received: neither decoded nor made unique.
    _serverSideAttachmentList += doc.attachmentUids;
}

// Each child element becomes one record, whatever its tag name, so DOM callers and parsed
// documents share the same engine code. Values are copied as they stand; decoding is left to the
// engine.
SyncDocumentReader::Table CN1SyncController::tableOf(const QDomElement &tableElement, const QString &table,
                                                     bool deletes)
{
    SyncDocumentReader::Table t;
    t.deletes = deletes;
    t.name = table;
    for (QDomElement e = tableElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        SyncDocumentReader::Record r;
        const QDomNamedNodeMap attributes = e.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr a = attributes.item(i).toAttr();
            r.attributes.append({a.name(), a.value()});
        }
        t.records.append(r);
    }
    return t;
}

// Runs outside SyncDocumentEngine::apply: no transaction surrounds the records, and with no
// partner set in the engine the values overwrite the row without a merge or a base copy.
void CN1SyncController::processInsertOrUpdateOnTable(const QDomElement &tableElement, const QString &table,
                                                     bool decodeValues)
{
    _documents.insertOrUpdateOnTable(tableOf(tableElement, table, false), decodeValues);
}

// The last argument has no effect, because the uids of deleted records travel as plain text.
void CN1SyncController::processDeletedOnTable(const QDomElement &tableElement, const QString &table, bool)
{
    _documents.deleteOnTable(tableOf(tableElement, table, true));
}

void CN1SyncController::commitSyncWithPartner(const QString &partner)
{
    _documents.commitSyncWithPartner(
        partner, _syncTime.isEmpty() ? SyncDocumentEngine::syncTimeText(XAClock::nowUtc()) : _syncTime);
}

QDateTime CN1SyncController::lastSyncWithPartner(const QString &partner)
{
    return _documents.lastSyncWithPartner(partner);
}

bool CN1SyncController::uidExistsInTable(const QString &uid, const QString &table)
{
    return _documents.uidExistsInTable(uid, table);
}

QString CN1SyncController::getChangesForSyncPartner(const QString &partner, bool withAttachmentList)
{
    // Taken before any row is read, as the server does: what changes
    // meanwhile goes out next time.
    _syncTime = SyncDocumentEngine::syncTimeText(XAClock::nowUtc());
    return _documents.changesDocument(partner, withAttachmentList);
}

// The engine writes to a stream, so its output is parsed into a temporary document first. A DOM
// node belongs to one document, hence importNode. QDomDocument copies share their content, so the
// element belongs to the caller's document, but it has no parent until the caller inserts it.
// Unparsable output gives a null element.
QDomElement CN1SyncController::imported(QDomDocument doc, const std::function<void(QXmlStreamWriter &)> &write)
{
    QString text;
    {
        QXmlStreamWriter w(&text);
        w.writeStartDocument();
        write(w);
        w.writeEndDocument();
    }
    QDomDocument part;
    if (!part.setContent(text))
        return QDomElement();
    return doc.importNode(part.documentElement(), true).toElement();
}

QDomElement CN1SyncController::getUpdatesOnTableForSyncPartner(QDomDocument doc, const QString &table,
                                                               const QString &partner, const QString &condition,
                                                               bool inlineAttachmentContent)
{
    // No values are bound for the condition, so it has to be complete SQL text without
    // placeholders.
    return imported(doc, [&](QXmlStreamWriter &w) {
        _documents.updatesOnTable(w, table, partner, condition, {}, inlineAttachmentContent);
    });
}

QDomElement CN1SyncController::getDeletesOnTableForSyncPartner(QDomDocument doc, const QString &table,
                                                               const QString &partner, const QString &condition)
{
    Q_UNUSED(condition)
    return imported(doc, [&](QXmlStreamWriter &w) { _documents.deletesOnTable(w, table, partner); });
}

QDomElement CN1SyncController::getLocalAttachmentList(QDomDocument doc)
{
    return imported(doc, [&](QXmlStreamWriter &w) { _documents.localAttachmentList(w); });
}

QStringList CN1SyncController::getAttachmentListForSyncPartner(const QString &partner)
{
    // The list is the same for each partner: all attachments with stored content, changed or not.
    Q_UNUSED(partner)
    return _documents.attachmentUids();
}

QString CN1SyncController::getChangedAttachment(const QString &uid, bool inlineAttachmentContent)
{
    return _documents.attachmentDocument(uid, inlineAttachmentContent);
}

QString CN1SyncController::getAttachmentBinary(const QString &uid)
{
    return _documents.attachmentBinary(uid);
}

void CN1SyncController::removeSyncPartner(const QString &partner)
{
    Q_UNUSED(partner)
}

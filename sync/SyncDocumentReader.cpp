/*
 * Turns the text of a pushed sync document into tables of attribute pairs and a list of attachment
 * uids. The raw markup is counted first, then each token passes the depth and element limits
 * before its content is used. A start element's depth decides its meaning: the names seen at
 * depths 2 and 3 tell how an element at depth 4 is stored. Base64 values are not decoded here.
 */
#include "sync/SyncDocumentReader.h"

#include "core/XAXmlLimits.h"

#include <QXmlStreamReader>

bool SyncDocumentReader::Record::has(const QString &name) const
{
    for (const auto &a : attributes) {
        if (a.first == name)
            return true;
    }
    return false;
}

// A missing name gives a null string, which compares equal to an empty value; has() tells the two
// apart.
QString SyncDocumentReader::Record::value(const QString &name) const
{
    for (const auto &a : attributes) {
        if (a.first == name)
            return a.second;
    }
    return QString();
}

SyncDocumentReader::Document SyncDocumentReader::read(const QString &text)
{
    Document doc;
    XAXmlLimits::MarkupLimits markup = XAXmlLimits::defaultMarkupLimits();
    markup.maxAttributes = kMaxAttributes;
    markup.maxAttributeChars = kMaxAttributeChars;
    // ok is still false here and nothing has been collected, so doc can go back as it is.
    if (!XAXmlLimits::checkMarkup(text, &doc.error, markup))
        return doc;
    QXmlStreamReader xml(text);
    xml.setNamespaceProcessing(false);
    // Depth 1 is the root, 2 a section, 3 a table or the attachment list,
    // 4 a record; the shared limits refuse deeper or larger documents.
    XAXmlLimits limits(kMaxDepth, kMaxElements);
    QString section;
    QString listName;
    bool rootSeen = false;
    // Drops what was collected so far, so a refusal halfway through hands out no partial tables or
    // uids.
    auto fail = [&doc](const QString &why) {
        doc.ok = false;
        doc.error = why;
        doc.tables.clear();
        doc.attachmentUids.clear();
        return doc;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!limits.step(xml))
            return fail(limits.reason());
        const int depth = limits.depth();
        switch (xml.tokenType()) {
        case QXmlStreamReader::DTD:
            // Entities could expand a small text into a huge one.
            if (!xml.entityDeclarations().isEmpty() || !xml.notationDeclarations().isEmpty())
                return fail(QStringLiteral("entity declarations are not accepted"));
            break;
        case QXmlStreamReader::StartElement: {
            const QString name = xml.name().toString();
            if (depth == 1) {
                if (name != QLatin1String("SYNC"))
                    return fail(QStringLiteral("Found wrong document root - no valid sync document."));
                rootSeen = true;
                const QXmlStreamAttributes rootAttributes = xml.attributes();
                doc.hasVersion = rootAttributes.hasAttribute(QStringLiteral("Version"));
                doc.version = rootAttributes.value(QStringLiteral("Version")).toString();
            } else if (depth == 2) {
                // Not reset at end elements: depth 4 is reached only through new names at depths 2
                // and 3.
                section = name;
            } else if (depth == 3) {
                listName = name;
                if (section == QLatin1String("INSERT_UPDATE") || section == QLatin1String("DELETE")) {
                    Table t;
                    t.deletes = section == QLatin1String("DELETE");
                    t.name = name;
                    doc.tables.append(t);
                }
            } else if (depth == 4) {
                const QXmlStreamAttributes attributes = xml.attributes();
                if (section == QLatin1String("ATTACHMENT_LIST")) {
                    if (listName == QLatin1String("ATTACHMENT_UID_LIST") && attributes.hasAttribute(QStringLiteral("uid")))
                        doc.attachmentUids << attributes.value(QStringLiteral("uid")).toString();
                } else if (section == QLatin1String("INSERT_UPDATE") || section == QLatin1String("DELETE")) {
                    Record r;
                    r.attributes.reserve(attributes.size());
                    for (const QXmlStreamAttribute &a : attributes)
                        r.attributes.append({a.qualifiedName().toString(), a.value().toString()});
                    // last() exists because depth 3 of the same section appended a table. DELETE >
                    // aiattachments > RECORD with uid "7" gives a table with deletes true and one
                    // record holding that pair.
                    doc.tables.last().records.append(r);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // Without this check, text that yields no start element would pass as a valid document with no
    // changes.
    if (!rootSeen)
        return fail(QStringLiteral("no document"));
    doc.ok = true;
    return doc;
}

#pragma once
// Reads a sync document pushed by the Wi-Fi partner into plain records,
// without building a DOM: the reader walks the XML as a stream, refuses a
// document nested deeper than the format needs, one declaring entities or
// one with more elements than any library has (XAXmlLimits), and never
// recurses. Before it reads, the markup is counted in the raw text: a
// record with more attributes than any table has columns, or a value longer
// than an attachment's content, is refused before the stream reader sees
// it (its time grows with the square of an element's attributes). Pure:
// text in, records out (a fuzzer may call it).
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class SyncDocumentReader
{
public:
    // One RECORD element: its attributes in document order.
    struct Record {
        QVector<QPair<QString, QString>> attributes;
        bool has(const QString &name) const;
        QString value(const QString &name) const;
    };
    // The records of one table element under INSERT_UPDATE or DELETE.
    struct Table {
        bool deletes = false;
        QString name;
        QVector<Record> records;
    };
    struct Document {
        bool ok = false;
        QString error;
        // The root's Version attribute, when it has one.
        bool hasVersion = false;
        QString version;
        // In document order (a DELETE before an INSERT_UPDATE stays first).
        QVector<Table> tables;
        // The uids named under ATTACHMENT_LIST/ATTACHMENT_UID_LIST.
        QStringList attachmentUids;
    };

    // The sync document is SYNC > section > table > RECORD; anything deeper
    // than this is refused.
    static constexpr int kMaxDepth = 32;
    // More elements than a pushed document of the size limit can sensibly hold.
    static constexpr int kMaxElements = 4000000;
    // A record carries one attribute per column; the widest table has 43.
    static constexpr int kMaxAttributes = 128;
    // The longest value: an attachment's content (at most 15 MiB, about 21
    // million characters as Base64).
    static constexpr qint64 kMaxAttributeChars = 32 * 1024 * 1024;

    static Document read(const QString &text);
};

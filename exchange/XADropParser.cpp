/*
 * Decodes what other programs drop or link, and encodes the same forms. The promised-file list and
 * the add link each have a writer that must stay in step with its reader, while dragged uids are
 * read from numbered formats of the mime data. Malformed input yields an empty list or an AddLink
 * whose flags tell how far the text matched.
 */
#include "exchange/XADropParser.h"

#include "core/XAHelper.h"

#include <QDataStream>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrlQuery>

// The stream is a 4-byte count followed by the URLs. A count of 3 therefore needs at least 16
// bytes: 4 for itself and 4 for each entry's length.
QList<QUrl> XADropParser::decodePromisedFileURLs(const QByteArray &base64)
{
    const QByteArray bytes = QByteArray::fromBase64(base64.trimmed());
    if (bytes.size() < 4)
        return {};
    QDataStream in(bytes);
    quint32 count = 0;
    in >> count;
    // Each entry takes at least its 4-byte length, so a count the data
    // cannot hold is refused before anything is read.
    if (in.status() != QDataStream::Ok || count > quint32(maxPromisedURLs)
        || qint64(count) * 4 > qint64(bytes.size()) - 4)
        return {};
    QList<QUrl> urls;
    for (quint32 i = 0; i < count; ++i) {
        QUrl url;
        in >> url;
        // One bad entry discards the URLs already read; no partial list is returned.
        if (in.status() != QDataStream::Ok)
            return {};
        urls.append(url);
    }
    return urls;
}

QByteArray XADropParser::encodePromisedFileURLs(const QList<QUrl> &urls)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << urls;
    return bytes.toBase64();
}

QStringList XADropParser::splitLines(const QString &text)
{
    // The character after the line feed is swallowed with it: "a\n- b" gives "a" and " b", and
    // "a\n\nb" gives "a" and "b".
    static const QRegularExpression splitter(QStringLiteral("\n\\W?"));
    return text.split(splitter, Qt::SkipEmptyParts);
}

QStringList XADropParser::draggedUIDList(const QMimeData *data)
{
    QStringList uids;
    if (!data || !data->hasFormat(QStringLiteral("xa-uidcount")))
        return uids;
    bool ok = false;
    const int count = XAHelper::dragFormatText(data, QStringLiteral("xa-uidcount")).trimmed().toInt(&ok);
    if (!ok || count <= 0)
        return uids;
    // List positions need not match the format numbers: with a count of 3 and no xa-uid-1, the
    // second uid comes from xa-uid-2.
    for (int i = 0; i < qMin(count, maxDraggedTasks); ++i) {
        const QString key = QStringLiteral("xa-uid-%1").arg(i);
        if (!data->hasFormat(key))
            continue;
        const QString uid = XAHelper::dragFormatText(data, key);
        if (!uid.isEmpty())
            uids.append(uid);
    }
    return uids;
}

QString XADropParser::occurrenceFormat()
{
    return QStringLiteral("corbelnest/drag/source/repeat_dt");
}

namespace {
// queryItemValue's text, then one more percent-decoding as UTF-8; a NUL ends it.
QString addLinkValue(const QUrlQuery &query, const QString &key, int limit)
{
    QByteArray bytes = QByteArray::fromPercentEncoding(query.queryItemValue(key).toUtf8(), '%');
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // The limit applies after decoding, so "%C3%A4" uses up one character of it, not six.
    return QString::fromUtf8(bytes).left(limit);
}
} // namespace

XADropParser::AddLink XADropParser::parseAddLink(const QUrl &url)
{
    AddLink link;
    const QString text = url.toString();
    QString rest;
    // The three-slash form must be tested first, since it also begins with the two-slash prefix,
    // where "/add?" would fail the "add/?" test. The bare 12-character prefix falls through to the
    // second branch and ends as a scheme link without an add form.
    if (text.size() >= 13 && text.startsWith(QLatin1String("quenmark:///"))) {
        link.schemeLink = true;
        rest = text.mid(12);
        if (rest.size() < 5 || !rest.startsWith(QLatin1String("add?")))
            return link;
    } else if (text.size() >= 12 && text.startsWith(QLatin1String("quenmark://"))) {
        link.schemeLink = true;
        rest = text.mid(11);
        if (rest.size() < 6 || !rest.startsWith(QLatin1String("add/?")))
            return link;
    } else {
        return link;
    }
    link.addForm = true;
    const QUrlQuery query(url);
    link.name = XAHelper::plainTaskName(addLinkValue(query, QStringLiteral("name"), maxAddLinkNameChars));
    link.note = addLinkValue(query, QStringLiteral("note"), maxAddLinkNoteChars);
    link.html = addLinkValue(query, QStringLiteral("type"), 16) == QLatin1String("HTML");
    return link;
}

QString XADropParser::encodeAddLinkValue(const QString &value)
{
    // A "&" becomes "%26" and so cannot end the value early.
    return QString::fromLatin1(value.toUtf8().toPercentEncoding());
}

// Writes the three-slash form, which the first branch of parseAddLink() accepts.
QString XADropParser::composeAddLink(const QString &name, const QString &note, bool html)
{
    return QStringLiteral("quenmark:///add?name=") + encodeAddLinkValue(name) + QStringLiteral("&note=")
           + encodeAddLinkValue(note) + QStringLiteral("&type=") + (html ? QStringLiteral("HTML") : QStringLiteral("TEXT"));
}

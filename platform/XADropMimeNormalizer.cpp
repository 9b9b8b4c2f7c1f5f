/*
 * Turns the raw formats of a drop, a map from format name to bytes, into the smaller set the
 * program reads. normalize() walks the map once, gathering links, names, plain text and mails from
 * the various formats, and writes the collected lists after the loop, because whether plain text
 * is kept depends on the complete list of links. Size and count limits bound what a sender can put
 * in, and the program's private formats pass only when the drag token matches.
 */
#include "platform/XADropMimeNormalizer.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {
const QString kTokenFormat = QStringLiteral("application/x-quenmark-drag-token");
const QString kUriList = QStringLiteral("text/uri-list");
const QString kPlain = QStringLiteral("text/plain");
const QString kNames = QStringLiteral("application/x-plomvander-url-name-list");
const QString kVCard = QStringLiteral("application/x-plomvander-vcard");

// Formats with these prefixes are accepted by normalize() only from a drag that carries the
// current token.
bool isOwnFormat(const QString &format)
{
    return format.startsWith(QLatin1String("corbelnest/")) || format.startsWith(QLatin1String("xa-"));
}

// Text of a sender that may write UTF-16 (with or without byte-order mark)
// or UTF-8; a NUL ends it.
QString decodeText(const QByteArray &bytes, bool utf16)
{
    // A byte-order mark selects UTF-16 even when the caller did not ask for it; the bytes FF and
    // FE never occur in valid UTF-8, so the test cannot misread such text.
    if (utf16 || bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        if (bytes.size() >= 2) {
            const bool bigEndian = bytes.startsWith("\xfe\xff");
            const bool bom = bytes.startsWith("\xff\xfe") || bigEndian;
            QString text;
            const int start = bom ? 2 : 0;
            // Without a mark, little-endian is assumed. FF FE 41 00 starts at 2 and gives 0x0041,
            // “A”; FE FF 00 41 gives the same. The condition i + 1 < size ignores an odd last
            // byte.
            for (int i = start; i + 1 < bytes.size(); i += 2) {
                const uchar a = uchar(bytes.at(i));
                const uchar b = uchar(bytes.at(i + 1));
                const ushort unit = bigEndian ? ushort(a << 8 | b) : ushort(b << 8 | a);
                if (unit == 0)
                    break;
                text.append(QChar(unit));
            }
            return text;
        }
        return QString();
    }
    QByteArray copy = bytes;
    const int nul = copy.indexOf('\0');
    if (nul >= 0)
        copy.truncate(nul);
    return QString::fromUtf8(copy);
}

// "url\ntitle\nurl\ntitle..." of browsers (text/x-moz-url, _NETSCAPE_URL);
// at most maxURLs pairs, as from a URI list.
void parseUrlTitlePairs(const QString &text, QStringList *urls, QStringList *titles)
{
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    // Steps over two lines at a time, so a blank link line also skips its title and the pairs stay
    // aligned. Both lists grow together, with an empty title when the last line is missing: “u1,
    // t1, blank, t2, u3” on separate lines gives links u1 and u3 with titles t1 and empty.
    for (int i = 0; i < lines.size() && urls->size() < XADropMimeNormalizer::maxURLs; i += 2) {
        const QString url = lines.at(i).trimmed().toString();
        if (url.isEmpty())
            continue;
        urls->append(url);
        titles->append(i + 1 < lines.size() ? lines.at(i + 1).trimmed().toString() : QString());
    }
}

bool plainTextOnlyRepeats(const QString &text, const QStringList &uris)
{
    QSet<QString> known;
    for (const QString &uri : uris) {
        known.insert(uri);
        const QUrl url(uri);
        if (url.isLocalFile())
            known.insert(url.toLocalFile());
        known.insert(url.toString());
        known.insert(QString::fromUtf8(url.toEncoded()));
    }
    bool any = false;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        any = true;
        if (!known.contains(t))
            return false;
    }
    return any;
}
} // namespace

QStringList XADropMimeNormalizer::parseUriList(const QByteArray &bytes)
{
    QStringList uris;
    QByteArray copy = bytes;
    const int nul = copy.indexOf('\0');
    if (nul >= 0)
        copy.truncate(nul);
    for (const QByteArray &raw : copy.split('\n')) {
        // Splitting at the line feed and trimming also removes the carriage return of CRLF
        // endings. Lines starting with “#” are comments in a URI list.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Repeated links are kept here and count towards maxURLs; normalize() removes them through
        // addUri.
        uris.append(line);
        if (uris.size() >= maxURLs)
            break;
    }
    return uris;
}

QByteArray XADropMimeNormalizer::composeUriList(const QStringList &uris)
{
    QByteArray out;
    // Each link ends with CRLF, the last one too; an empty list gives empty bytes.
    for (const QString &uri : uris)
        out += uri.toUtf8() + "\r\n";
    return out;
}

bool XADropMimeNormalizer::isReadFormat(const QString &format)
{
    static const QSet<QString> names = {kTokenFormat,
                                        kUriList,
                                        kPlain,
                                        QStringLiteral("text/plain;charset=utf-8"),
                                        QStringLiteral("text/x-moz-url"),
                                        QStringLiteral("_NETSCAPE_URL"),
                                        QStringLiteral("message/rfc822"),
                                        QStringLiteral("text/x-moz-message"),
                                        QStringLiteral("text/vcard"),
                                        QStringLiteral("text/x-vcard"),
                                        QStringLiteral("text/directory"),
                                        QStringLiteral("UniformResourceLocatorW")};
    // The names outside the set are matched by their beginning where the rest varies, as with the
    // Windows formats that Qt wraps with a value after the semicolon.
    return names.contains(format) || isOwnFormat(format) || format.startsWith(QLatin1String("application/x-plomvander-"))
           || format.startsWith(QLatin1String("application/x-qt-windows-mime;"))
           || format.startsWith(QLatin1String("RenPrivate")) || format.startsWith(QLatin1String("FileGroupDescriptor"))
           || format == QLatin1String("FileContents") || format == QLatin1String("Object Descriptor");
}

XADropMimeNormalizer::Result XADropMimeNormalizer::normalize(const QMap<QString, QByteArray> &in,
                                                             const QByteArray &ownToken)
{
    Result result;
    // The check for an empty ownToken is needed because value() returns empty bytes for a missing
    // format, which would equal an empty token and make a foreign drag count as own. It is settled
    // before the loop, as the private formats depend on it.
    result.own = !ownToken.isEmpty() && in.value(kTokenFormat) == ownToken;

    // Links and names in order of first appearance, each once (looked up
    // by hash), at most maxURLs links over all formats.
    QStringList uris;
    QSet<QString> knownUris;
    QStringList names;
    QSet<QString> knownNames;
    const auto addUri = [&](const QString &uri) {
        if (uris.size() < maxURLs && !knownUris.contains(uri)) {
            knownUris.insert(uri);
            uris.append(uri);
        }
    };
    QString plain;
    bool hasPlain = false;
    // QMap iterates in key order, so “first appearance” follows the format names and not the
    // sender's order: links of _NETSCAPE_URL come before those of text/uri-list, and those before
    // text/x-moz-url.
    for (auto it = in.constBegin(); it != in.constEnd(); ++it) {
        const QString &format = it.key();
        const QByteArray &bytes = it.value();
        // The token has done its work above and is not passed on.
        if (format == kTokenFormat)
            continue;
        // Handled before the general size check, because mails have a limit of their own,
        // maxMailBytes. An empty or larger mail is left out.
        if (format == QLatin1String("message/rfc822")) {
            if (!bytes.isEmpty() && bytes.size() <= maxMailBytes)
                result.mails.append(bytes);
            continue;
        }
        if (bytes.size() > maxFormatBytes)
            continue;
        if (isOwnFormat(format)) {
            if (result.own)
                result.formats.insert(format, bytes);
            continue;
        }
        if (format == kUriList) {
            for (const QString &uri : parseUriList(bytes))
                addUri(uri);
        } else if (format == QLatin1String("text/x-moz-url") || format == QLatin1String("_NETSCAPE_URL")) {
            QStringList pairUrls;
            QStringList pairTitles;
            parseUrlTitlePairs(decodeText(bytes, format == QLatin1String("text/x-moz-url")), &pairUrls, &pairTitles);
            for (int i = 0; i < pairUrls.size(); ++i) {
                addUri(pairUrls.at(i));
                if (!pairTitles.at(i).isEmpty() && !knownNames.contains(pairTitles.at(i))) {
                    knownNames.insert(pairTitles.at(i));
                    names.append(pairTitles.at(i));
                }
            }
        } else if (format == kPlain || format == QLatin1String("text/plain;charset=utf-8")) {
            // The variant that states its charset wins over bare text/plain: it replaces a text
            // already read, while the bare one is taken only when there is none.
            if (!hasPlain || format != kPlain) {
                plain = decodeText(bytes, false);
                hasPlain = true;
            }
        } else if (format == QLatin1String("text/vcard") || format == QLatin1String("text/x-vcard")
                   || format == QLatin1String("text/directory")) {
            // The three names share one target, so the last in key order stays: text/x-vcard over
            // text/vcard over text/directory.
            result.formats.insert(kVCard, bytes);
        } else if (format == QLatin1String("text/x-moz-message")) {
            // A mail program's own message reference: its link and title
            // come in text/x-moz-url.
            continue;
        } else if (format == kNames) {
            const QString text = decodeText(bytes, false);
            // Put in front because titles from _NETSCAPE_URL, which sorts earlier, may already be
            // in the list; the explicit names are to come before them.
            if (!text.isEmpty())
                names.prepend(text);
        } else {
            // The program's pasteboard family and the recognised foreign
            // names go through as they are.
            result.formats.insert(format, bytes);
        }
    }
    if (!uris.isEmpty())
        result.formats.insert(kUriList, composeUriList(uris));
    if (!names.isEmpty())
        result.formats.insert(kNames, names.join(QLatin1Char('\n')).toUtf8());
    // A file manager's or browser's plain text that only repeats the URLs
    // would become the links' note; it is left out so each keeps its name.
    if (hasPlain && !(uris.size() > 0 && plainTextOnlyRepeats(plain, uris)))
        result.formats.insert(kPlain, plain.toUtf8());
    return result;
}

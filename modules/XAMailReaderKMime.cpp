#include "modules/XAMailReaderKMime.h"

#include <KMime/HeaderParsing>
#include <KMime/Headers>
#include <KMime/Message>
#include <KMime/Util>

#include <QDateTime>
#include <QPair>
#include <QTextCodec>
#include <QVector>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
// Nested parts deeper than this are not looked into.
constexpr int maxPartDepth = 64;

// The first token of a part's Content-Type field as written, or empty.
QByteArray writtenType(KMime::Content *part)
{
    if (part->head().isEmpty()) {
        // Parts KMime made itself (cut from uuencoded blocks) have no
        // written head, only header objects.
        KMime::Headers::ContentType *type = part->contentType(false);
        return type ? type->mimeType() : QByteArray();
    }
    return KMime::extractHeader(part->head(), "Content-Type").split(';').first().trimmed();
}

// Latin-1 as mail programs write it: Windows-1252, whose characters at
// 0x80-0x9F (the euro sign, typographic quotes and dashes) Windows mail
// programs send under the Latin-1 name; read as Latin-1 they would be
// invisible control codes.
QTextCodec *windowsLatin1()
{
    static QTextCodec *const codec = QTextCodec::codecForName("windows-1252");
    return codec;
}

// Text in no declared charset: UTF-8 when it reads as such, else Latin-1
// (as Windows-1252).
QString undeclaredText(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // A sequence cut off at the end is no UTF-8 either ("caf\xe9" lost its
    // last letter).
    return state.invalidChars == 0 && state.remainingChars == 0 ? utf8 : windowsLatin1()->toUnicode(bytes);
}

// Control codes 0x80-0x9F in decoded text (a header word or part read as
// Latin-1) become the Windows-1252 characters they stand for; no mail
// means those control codes.
void withWindowsCharacters(QString &text)
{
    for (QChar &c : text) {
        const ushort u = c.unicode();
        if (u >= 0x80 && u <= 0x9f) {
            const char byte = char(u);
            const QString mapped = windowsLatin1()->toUnicode(&byte, 1);
            if (mapped.size() == 1)
                c = mapped.at(0);
        }
    }
}

void withWindowsCharacters(QStringList &texts)
{
    for (QString &text : texts)
        withWindowsCharacters(text);
}

// A parameter of a header value written with raw 8-bit bytes
// ("filename=ciële.txt"), which KMime leaves empty: read as undeclared text.
// Values in the standard forms (quoted, RFC 2047 words, RFC 2231) are
// KMime's to decode.
QString rawParameter(const QByteArray &value, const QByteArray &name)
{
    const QList<QByteArray> parts = value.split(';');
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const int eq = part.indexOf('=');
        if (eq <= 0 || part.left(eq).trimmed().toLower() != name)
            continue;
        QByteArray v = part.mid(eq + 1).trimmed();
        const bool raw = std::any_of(v.cbegin(), v.cend(), [](char c) { return uchar(c) >= 0x80; });
        if (!raw)
            return QString();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return undeclaredText(v).trimmed();
    }
    return QString();
}

bool typeIs(const QByteArray &type, const char *name)
{
    return type.compare(name, Qt::CaseInsensitive) == 0;
}

bool isMessagePart(KMime::Content *part)
{
    KMime::Headers::ContentType *type = part->contentType(false);
    return type && typeIs(type->mimeType(), "message/rfc822");
}

void collectLeaves(KMime::Content *part, int depth, QVector<KMime::Content *> &leaves)
{
    const QVector<KMime::Content *> children = part->contents();
    if (children.isEmpty() || isMessagePart(part) || depth >= maxPartDepth) {
        leaves.append(part);
        return;
    }
    for (KMime::Content *child : children)
        collectLeaves(child, depth + 1, leaves);
}

// How a part is marked: "attachment" (never the text) or "inline", and the
// file name it carries (Content-Disposition's, else Content-Type's name).
struct Disposition {
    bool marked = false; // attachment or inline
    bool attachment = false;
    QString fileName;
};

Disposition dispositionOf(KMime::Content *part)
{
    Disposition d;
    KMime::Headers::ContentDisposition *header = part->contentDisposition(false);
    if (header) {
        const QByteArray value = KMime::extractHeader(part->head(), "Content-Disposition").split(';').first().trimmed();
        d.attachment = header->disposition() == KMime::Headers::CDattachment || typeIs(value, "attachment");
        d.marked = d.attachment || typeIs(value, "inline");
        d.fileName = header->filename().trimmed();
        if (d.fileName.isEmpty())
            d.fileName = rawParameter(KMime::extractHeader(part->head(), "Content-Disposition"), "filename");
    }
    if (d.fileName.isEmpty()) {
        KMime::Headers::ContentType *type = part->contentType(false);
        if (type)
            d.fileName = type->name().trimmed();
    }
    if (d.fileName.isEmpty())
        d.fileName = rawParameter(KMime::extractHeader(part->head(), "Content-Type"), "name");
    return d;
}

QString decodedPartText(KMime::Content *part)
{
    if (part->bodyIsMessage()) {
        // A mail inside the mail: its text as it stands.
        const QSharedPointer<KMime::Message> inner = part->bodyAsMessage();
        return inner ? QString::fromUtf8(inner->encodedContent()) : QString();
    }
    const QByteArray type = KMime::extractHeader(part->head(), "Content-Type");
    if (!part->head().isEmpty() && !type.toLower().contains("charset")) {
        QByteArray bytes = part->decodedContent();
        if (bytes.endsWith('\n'))
            bytes.chop(1); // as decodedText does
        return undeclaredText(bytes);
    }
    // Charsets declared for other bytes than they name: Latin-1 for
    // Windows-1252 text, US-ASCII for 8-bit text (KMime would give "?" for
    // each such byte); a charset no codec knows reads as undeclared text
    // (KMime would read it in the locale's charset).
    KMime::Headers::ContentType *contentType = part->contentType(false);
    const QByteArray charset = contentType ? contentType->charset() : QByteArray();
    if (!part->head().isEmpty() && !charset.isEmpty()) {
        const QTextCodec *codec = QTextCodec::codecForName(charset);
        const QByteArray name = codec ? codec->name() : QByteArray();
        if (!codec || name == "ISO-8859-1" || name == "US-ASCII") {
            QByteArray bytes = part->decodedContent();
            if (bytes.endsWith('\n'))
                bytes.chop(1); // as decodedText does
            return name == "ISO-8859-1" ? windowsLatin1()->toUnicode(bytes) : undeclaredText(bytes);
        }
    }
    return part->decodedText();
}

// Ends every line with LF (CR LF and a lone CR become LF), in place: runs
// between CRs are moved in one go.
void toLineFeeds(QByteArray &bytes)
{
    char *const start = bytes.data();
    const char *const end = start + bytes.size();
    const char *read = static_cast<const char *>(std::memchr(start, '\r', size_t(bytes.size())));
    if (!read)
        return;
    char *write = const_cast<char *>(read);
    while (read < end) {
        // read stands on a CR
        *write++ = '\n';
        ++read;
        if (read < end && *read == '\n')
            ++read;
        const char *next = static_cast<const char *>(std::memchr(read, '\r', size_t(end - read)));
        if (!next)
            next = end;
        const size_t run = size_t(next - read);
        std::memmove(write, read, run);
        write += run;
        read = next;
    }
    bytes.truncate(int(write - start));
}

// Whether every CR of the bytes starts a CR LF pair.
bool onlyCrLf(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    while ((p = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p))))) {
        if (++p == end || *p != '\n')
            return false;
    }
    return true;
}

// The bodies a dropped mail never reads: those of parts that are neither
// text, nor a message, nor multipart (attachments: images, documents,
// archives). Their heads stay, so the names and types still count. The
// parts are found by KMime's own rule (a boundary line starts with "--"
// and the boundary, at the start of a line; a head ends at the first empty
// line), on a mail whose lines end in LF or CR LF; a multipart body with an
// empty part or a lone closing boundary keeps its bodies, as KMime splits
// it another way. A forwarded mail is read whole (its text may be shown), so
// inside one only what lies past the depth limit is left out
// (keepBodies). A part of a digest without a type of its own is a mail
// (digestPart). Ranges [first, second) of mail.
using Range = QPair<int, int>;

void collectUnreadBodies(const QByteArray &mail, int begin, int end, int depth, QVector<Range> &cuts,
                         bool keepBodies = false, bool digestPart = false)
{
    const char *const data = mail.constData();
    const auto emptyLineAt = [&](int at) {
        return at < end && (data[at] == '\n' || (data[at] == '\r' && at + 1 < end && data[at + 1] == '\n'));
    };
    // A forwarded mail in a forwarded mail... : KMime parses each level, so
    // past the depth limit the body is left out as for multipart parts.
    const auto enclosedMail = [&](int bodyStart) {
        if (depth >= maxPartDepth) {
            if (bodyStart < end)
                cuts.append({bodyStart, end});
        } else {
            collectUnreadBodies(mail, bodyStart, end, depth + 1, cuts, true);
        }
    };
    if (begin >= end)
        return;
    if (emptyLineAt(begin)) {
        if (digestPart)
            enclosedMail(begin + (data[begin] == '\r' ? 2 : 1));
        return; // no head: plain text
    }
    // The head runs up to the first empty line (with that line's LF).
    int headEnd = -1;
    for (int at = begin;;) {
        const char *lf = static_cast<const char *>(std::memchr(data + at, '\n', size_t(end - at)));
        if (!lf)
            return; // all head
        at = int(lf - data) + 1;
        if (emptyLineAt(at)) {
            headEnd = at;
            break;
        }
    }
    const int bodyStart = headEnd + (data[headEnd] == '\r' ? 2 : 1);
    QByteArray head(data + begin, headEnd - begin);
    head.replace("\r\n", "\n");
    const QByteArray value = KMime::extractHeader(head, "Content-Type");
    if (value.isEmpty()) {
        if (digestPart)
            enclosedMail(bodyStart);
        return;
    }
    KMime::Headers::ContentType type;
    type.from7BitString(value);
    const QByteArray mime = type.mimeType().toLower();
    if (mime.isEmpty() || mime.startsWith("text/"))
        return;
    if (mime == "message/rfc822") {
        enclosedMail(bodyStart);
        return;
    }
    if (mime.startsWith("message/"))
        return;
    if (!mime.startsWith("multipart/")) {
        if (bodyStart < end && !keepBodies)
            cuts.append({bodyStart, end});
        return;
    }
    // A multipart part as deep as the reader looks stands as one leaf: its
    // body is never read. It is left out, so KMime (which splits and copies
    // every level it finds, without a limit) never meets a nesting of
    // thousands of levels that would take memory in proportion to the
    // levels times the mail's size.
    if (depth >= maxPartDepth) {
        if (bodyStart < end)
            cuts.append({bodyStart, end});
        return;
    }
    const QByteArray boundary = "--" + type.boundary();
    if (boundary.size() == 2)
        return;
    // The start of the next line at or after from that starts with the
    // boundary (the body's first line counts: a LF precedes it), or -1.
    const auto nextBoundary = [&](int from) {
        while (from < end) {
            const char *hit = static_cast<const char *>(
                memmem(data + from, size_t(end - from), boundary.constData(), size_t(boundary.size())));
            if (!hit)
                return -1;
            const int at = int(hit - data);
            if (data[at - 1] == '\n')
                return at;
            from = at + boundary.size();
        }
        return -1;
    };
    const auto isClosing = [&](int at) {
        const int after = at + boundary.size();
        return after + 1 < end && data[after] == '-' && data[after + 1] == '-';
    };
    const bool digest = mime == "multipart/digest";
    QVector<Range> found;
    int at = nextBoundary(bodyStart);
    if (at < 0 || isClosing(at))
        return;
    for (;;) {
        const char *lineEnd = static_cast<const char *>(std::memchr(data + at, '\n', size_t(end - at)));
        if (!lineEnd)
            break;
        const int partStart = int(lineEnd - data) + 1;
        const int next = nextBoundary(partStart);
        if (next < 0) {
            collectUnreadBodies(mail, partStart, end, depth + 1, found, keepBodies, digest);
            break;
        }
        // The line end before a boundary line belongs to the boundary.
        const int partEnd = next - 1 > partStart && data[next - 2] == '\r' ? next - 2 : next - 1;
        if (partEnd <= partStart)
            return; // an empty part
        collectUnreadBodies(mail, partStart, partEnd, depth + 1, found, keepBodies, digest);
        if (isClosing(next))
            break;
        at = next;
    }
    cuts += found;
}

// The mail without the bodies collectUnreadBodies finds (the mail itself
// when there are none).
QByteArray withoutUnreadBodies(const QByteArray &mail)
{
    QVector<Range> cuts;
    collectUnreadBodies(mail, 0, mail.size(), 0, cuts);
    if (cuts.isEmpty())
        return mail;
    QByteArray out;
    int kept = mail.size();
    for (const Range &cut : qAsConst(cuts))
        kept -= cut.second - cut.first;
    out.reserve(kept);
    int from = 0;
    for (const Range &cut : qAsConst(cuts)) {
        out.append(mail.constData() + from, cut.first - from);
        from = cut.second;
    }
    out.append(mail.constData() + from, mail.size() - from);
    return out;
}

bool isUtf8(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// The codec of the mail's first text part that names a charset other than
// US-ASCII and UTF-8 (bytes that are no UTF-8 are in another one; Latin-1
// as Windows-1252), else Windows-1252.
QTextCodec *textCodec(KMime::Message &message)
{
    QVector<KMime::Content *> leaves;
    collectLeaves(&message, 0, leaves);
    for (KMime::Content *leaf : qAsConst(leaves)) {
        KMime::Headers::ContentType *type = leaf->contentType(false);
        if (!type || !type->isText() || type->charset().isEmpty())
            continue;
        QTextCodec *codec = QTextCodec::codecForName(type->charset());
        if (!codec || codec->name() == "US-ASCII" || codec->name() == "UTF-8")
            continue;
        return codec->name() == "ISO-8859-1" ? windowsLatin1() : codec;
    }
    return windowsLatin1();
}

// A subject written with raw 8-bit bytes that are no UTF-8, as older mail
// programs write the charset of the mail's text there: KMime read each such
// byte as U+FFFD (its address fields read them as Latin-1). The subject is
// read again in that charset (else as Windows-1252), its encoded words
// decoded as usual.
void rereadRawSubject(KMime::Message &message, QString &value)
{
    if (!value.contains(QChar::ReplacementCharacter))
        return;
    const QByteArray raw = KMime::extractHeader(message.head(), "Subject");
    if (raw.isEmpty() || isUtf8(raw))
        return;
    KMime::Headers::Subject header;
    header.from7BitString(textCodec(message)->toUnicode(raw).toUtf8());
    value = header.asUnicodeString();
}

// Whether a part's written head is empty or starts with a header field.
// KMime makes an empty part (a boundary line right after another) of all
// the rest of the multipart, its boundary line first: such a copy is no
// part of the mail.
bool startsAsPart(const QByteArray &head)
{
    if (head.trimmed().isEmpty())
        return true;
    const int colon = head.indexOf(':');
    const int lineEnd = head.indexOf('\n');
    if (colon <= 0 || (lineEnd >= 0 && colon > lineEnd))
        return false;
    const QByteArray name = head.left(colon);
    return std::none_of(name.cbegin(), name.cend(), [](char c) { return c == ' ' || c == '\t'; });
}

// The parts of a digest without a Content-Type of their own are mails
// (RFC 2046), which KMime reads as plain text: they are read again as
// enclosed mails, down to the depth the reader looks. KMime's copies of
// the rest of a digest (startsAsPart) stay text: read as mails, each level
// would read the rest twice.
void withDigestParts(KMime::Content *part, int depth = 0)
{
    if (depth >= maxPartDepth)
        return;
    const bool digest = typeIs(writtenType(part), "multipart/digest");
    for (KMime::Content *child : part->contents()) {
        if (digest && startsAsPart(child->head()) && KMime::extractHeader(child->head(), "Content-Type").isEmpty()) {
            child->setHead("Content-Type: message/rfc822\n" + child->head());
            child->parse();
        }
        withDigestParts(child, depth + 1);
    }
}

// A part without Content-Type is plain text (RFC 2045); so is a type
// without a subtype.
bool isPlainText(const QByteArray &writtenType)
{
    return writtenType.isEmpty() || !writtenType.contains('/') || typeIs(writtenType, "text/plain");
}

void readBody(KMime::Content &message, XAMailReader::Mail &mail, int depth = 0)
{
    QVector<KMime::Content *> leaves;
    collectLeaves(&message, 0, leaves);
    const bool singlePart = leaves.size() == 1 && leaves.first() == &message;

    KMime::Content *chosen = nullptr;
    if (singlePart) {
        mail.contentType = writtenType(&message);
        // A single part is the text unless it is of another kind than text.
        const QByteArray type = mail.contentType;
        if (isPlainText(type) || typeIs(type, "text/html")) {
            chosen = &message;
            mail.text = decodedPartText(&message);
            mail.textChosen = true;
        }
    } else {
        // The text a mail program shows: the first plain-text part that is
        // no attachment (inside an alternative, a signed or a related part
        // as well), else the first such HTML part; a part with text before
        // an empty one.
        KMime::Content *found[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}}; // [html][empty]
        for (KMime::Content *leaf : leaves) {
            if (leaf->bodyIsMessage() || isMessagePart(leaf) || dispositionOf(leaf).attachment)
                continue;
            const QByteArray type = writtenType(leaf);
            const int html = typeIs(type, "text/html") ? 1 : isPlainText(type) ? 0 : -1;
            if (html < 0)
                continue;
            const int empty = leaf->body().trimmed().isEmpty() ? 1 : 0;
            if (!found[html][empty])
                found[html][empty] = leaf;
        }
        for (KMime::Content *candidate : {found[0][0], found[1][0], found[0][1], found[1][1]}) {
            if (candidate) {
                chosen = candidate;
                break;
            }
        }
        if (chosen) {
            mail.contentType = writtenType(chosen);
            mail.text = decodedPartText(chosen);
            mail.textChosen = true;
        } else {
            mail.contentType = writtenType(&message);
            // No text of its own, a forwarded mail inside that is no
            // attachment: its text, as a mail program shows it.
            for (KMime::Content *leaf : leaves) {
                if (depth >= maxPartDepth || !leaf->bodyIsMessage() || dispositionOf(leaf).attachment)
                    continue;
                KMime::Message *inner = leaf->bodyAsMessage().data();
                if (!inner)
                    continue;
                XAMailReader::Mail forwarded;
                readBody(*inner, forwarded, depth + 1);
                if (!forwarded.textChosen)
                    continue;
                chosen = leaf;
                mail.contentType = forwarded.contentType;
                mail.text = forwarded.text;
                mail.textChosen = true;
                break;
            }
        }
    }

    // Attachments: every other part that names a file (a signature, a
    // forwarded mail, a document), and unnamed parts marked as attachment
    // or inline (named by the caller from their type).
    for (KMime::Content *leaf : leaves) {
        if (leaf == chosen)
            continue;
        const Disposition d = dispositionOf(leaf);
        if (!d.fileName.isEmpty())
            mail.attachments.append({d.fileName, QByteArray()});
        else if (d.marked)
            mail.attachments.append({QString(), writtenType(leaf)});
    }
}

// The mail a mail that is as a whole a forwarded mail (message/rfc822)
// encloses, as deep as such mails nest (up to the depth the reader looks).
KMime::Content *enclosedMail(KMime::Message &message)
{
    KMime::Content *mail = &message;
    for (int depth = 0; depth < maxPartDepth && mail->bodyIsMessage(); ++depth) {
        KMime::Message *inner = mail->bodyAsMessage().data();
        if (!inner)
            break;
        mail = inner;
    }
    return mail;
}

// RFC 2231 values must not be quoted, but mail programs write
// filename*="utf-8''r%C3%A9sum%C3%A9.pdf" and boundary*="...": KMime then
// keeps them encoded (a boundary so read splits no part at all). The quotes
// of such values in Content-Type and Content-Disposition fields go, so that
// KMime decodes them.
void unquoteExtendedParameters(QByteArray &bytes)
{
    const char *const data = bytes.constData();
    const int size = bytes.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto attributeChar = [](char c) {
        return std::isalnum(uchar(c)) || std::strchr("!#$&+-.^_`{}~", c);
    };
    // Whether the field that the line holding at belongs to is a
    // Content-Type or Content-Disposition field (continuation lines climbed).
    const auto inContentField = [&](int at) {
        int line = at;
        for (;;) {
            while (line > 0 && data[line - 1] != '\n')
                --line;
            if (line == 0 || !blank(data[line]))
                break;
            --line;
        }
        const QByteArray start = QByteArray::fromRawData(data + line, qMin(size - line, 20)).toLower();
        return start.startsWith("content-type") || start.startsWith("content-disposition");
    };
    QVector<int> quotes; // positions of the quotes that go
    for (const char *hit = static_cast<const char *>(std::memchr(data, '*', size_t(size))); hit;
         hit = static_cast<const char *>(std::memchr(hit + 1, '*', size_t(data + size - hit - 1)))) {
        int at = int(hit - data) + 1;
        while (at < size && blank(data[at]))
            ++at;
        if (at >= size || data[at] != '=')
            continue;
        ++at;
        while (at < size && blank(data[at]))
            ++at;
        if (at >= size || data[at] != '"')
            continue;
        const int open = at;
        // charset'language'value, the value without blanks, quotes or ";"
        int ticks = 0;
        int close = -1;
        for (int i = open + 1; i < size; ++i) {
            const char c = data[i];
            if (c == '"') {
                close = i;
                break;
            }
            if (c == '\'') {
                ++ticks;
                continue;
            }
            if (ticks < 2 ? !attributeChar(c) && c != '-' : std::isspace(uchar(c)) || c == ';')
                break;
        }
        if (close < 0 || ticks < 2 || !inContentField(int(hit - data)))
            continue;
        quotes << open << close;
    }
    if (quotes.isEmpty())
        return;
    QByteArray out;
    out.reserve(size);
    int from = 0;
    for (int q : qAsConst(quotes)) {
        out.append(data + from, q - from);
        from = q + 1;
    }
    out.append(data + from, size - from);
    bytes = out;
}

// A From, To or Cc field: the mailboxes KMime reads; a value written with
// raw UTF-8 bytes read as such (KMime reads raw bytes as Latin-1); a value
// with no mailbox KMime can read ("John Doe", "undisclosed-recipients:;")
// as its text, its encoded words decoded.
template<typename Header>
QStringList addressesOf(KMime::Message &message, Header *header, const char *name)
{
    QStringList out;
    if (!header)
        return out;
    const QByteArray raw = KMime::extractHeader(message.head(), name);
    if (!raw.isEmpty() && !KMime::isUsAscii(QString::fromLatin1(raw)) && isUtf8(raw)) {
        Header again;
        again.fromUnicodeString(QString::fromUtf8(raw), "utf-8");
        for (const KMime::Types::Mailbox &box : again.mailboxes())
            out.append(box.prettyAddress());
    } else {
        for (const KMime::Types::Mailbox &box : header->mailboxes())
            out.append(box.prettyAddress());
    }
    if (out.isEmpty() && !raw.trimmed().isEmpty()) {
        KMime::Headers::Generic text(name);
        text.from7BitString(raw);
        const QString value = text.asUnicodeString().trimmed();
        if (!value.isEmpty())
            out.append(value);
    }
    return out;
}
void readHeader(KMime::Message &message, XAMailReader::Mail &mail)
{
    if (auto *id = message.messageID(false))
        mail.messageId = QString::fromUtf8(id->identifier());
    if (auto *subject = message.subject(false)) {
        mail.subject = subject->asUnicodeString();
        rereadRawSubject(message, mail.subject);
    }
    mail.from = addressesOf(message, message.from(false), "From").join(QStringLiteral(", "));
    mail.to += addressesOf(message, message.to(false), "To");
    mail.cc += addressesOf(message, message.cc(false), "Cc");
    mail.bcc += addressesOf(message, message.bcc(false), "Bcc");
    if (KMime::Headers::Base *priority = message.headerByType("X-Priority")) {
        mail.hasPriority = true;
        mail.priority = priority->as7BitString(false).trimmed();
    }
    if (auto *date = message.date(false)) {
        const QDateTime when = date->dateTime();
        mail.hasDate = true;
        mail.dateValid = when.isValid();
        mail.date = when.isValid() ? when.toSecsSinceEpoch() : 0;
    }
}
} // namespace

void XAMailReaderKMime::read(QByteArray bytes, bool headerOnly, Mail &mail) const
{
    // Attachment bodies are never read: they are left out before KMime
    // splits the parts (it copies each part a few times). Where lines end
    // in LF or CR LF only, that is done first, so only what is left has its
    // line ends changed.
    if (!headerOnly && onlyCrLf(bytes))
        bytes = withoutUnreadBodies(bytes);
    // KMime reads LF line ends; CR LF and lone CR end lines as well.
    toLineFeeds(bytes);
    if (!headerOnly)
        bytes = withoutUnreadBodies(bytes);
    unquoteExtendedParameters(bytes);
    KMime::Message message;
    message.setContent(bytes);
    message.parse();
    readHeader(message, mail);
    if (!headerOnly) {
        withDigestParts(&message);
        // A mail that is as a whole a forwarded mail: the enclosed one's
        // text; its own subject, which the list it was dragged from shows
        // (the enclosed one's when it has none).
        KMime::Content *enclosed = enclosedMail(message);
        if (enclosed != &message && mail.subject.trimmed().isEmpty()) {
            if (auto *subject = static_cast<KMime::Message *>(enclosed)->subject(false))
                mail.subject = subject->asUnicodeString();
        }
        readBody(*enclosed, mail);
    }
    withWindowsCharacters(mail.subject);
    withWindowsCharacters(mail.from);
    withWindowsCharacters(mail.to);
    withWindowsCharacters(mail.cc);
    withWindowsCharacters(mail.bcc);
    withWindowsCharacters(mail.text);
    for (Mail::Attachment &attachment : mail.attachments)
        withWindowsCharacters(attachment.name);
}

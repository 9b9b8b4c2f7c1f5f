/*
 * Turns the raw bytes of a mail file or stream into header fields, one text and a list of
 * attachment names. Both open() overloads end in the stream one, which drops the previous stream,
 * empties the fields, gathers the bytes, has them checked against the limits and hands them to the
 * loaded reader; take() then copies the result into the members. The stream stays attached
 * afterwards, for size(), until the next open() or the destructor releases it.
 */
#include "exchange/EmailMessage.h"

#include "core/XADebug.h"
#include "core/XAReaderModule.h"
#include "exchange/JFileStream.h"
#include "exchange/XAMailLimits.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdlib>
#include <limits>
#include <utility>

namespace {
bool typeIs(const QByteArray &type, const char *name)
{
    return type.compare(name, Qt::CaseInsensitive) == 0;
}

// Cuts uuencoded blocks ("begin <mode> <name>" up to the line starting
// with "end") out of a plain text and returns their names.
QStringList cutUuencodedBlocks(QString &text)
{
    if (!text.contains(QLatin1String("begin ")))
        return {};
    static const QRegularExpression header(QStringLiteral("^begin ([0-9]+) +(\\S.*)$"));
    QStringList names;
    QStringList kept;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const QRegularExpressionMatch m = header.match(line);
        // A name with a space inside is taken for prose: "begin 644 a.txt" starts a block, but
        // "begin 10 days later" gives the name "days later" and the line is kept.
        if (!m.hasMatch() || m.captured(2).trimmed().contains(QLatin1Char(' '))) {
            kept.append(lines.at(i));
            continue;
        }
        names.append(m.captured(2).trimmed());
        while (i + 1 < lines.size() && !lines.at(i + 1).startsWith(QLatin1String("end")))
            ++i;
        ++i; // the "end" line
    }
    if (!names.isEmpty())
        text = kept.join(QLatin1Char('\n')).trimmed();
    return names;
}
} // namespace

EmailMessage::EmailMessage()
{
    init();
}

EmailMessage::~EmailMessage()
{
    releaseStream();
}

void EmailMessage::init()
{
    clear();
    _text.clear();
    _attachments.clear();
    _readerError.clear();
    _deleteStream = false;
}

void EmailMessage::releaseStream()
{
    if (_stream && (_ownsStream || _deleteStream)) {
        _stream->close();
        delete _stream;
    }
    _stream = nullptr;
    _ownsStream = false;
    _deleteStream = false;
    _reader.setSource(nullptr);
}

qint64 EmailMessage::size() const
{
    return _stream ? _stream->size() : 0;
}

bool EmailMessage::open(const QString &path)
{
    auto *file = new JFileStream();
    file->open(path); // a file that does not open reads as empty
    const bool read = open(static_cast<JInputStream *>(file));
    // Set only now because the inner open() calls releaseStream(), which clears the flag. It is
    // set after a failed read as well, so the file object is still deleted later.
    _ownsStream = true;
    return read;
}

bool EmailMessage::open(JInputStream *stream)
{
    // Must come before init(), which clears _deleteStream: the other way round, a stream handed
    // over by setDeleteStream() would leak.
    releaseStream();
    init();
    _contentType.clear();
    if (!stream)
        return false;
    _stream = stream;
    stream->reset();
    _reader.setSource(stream);

    QByteArray bytes;
    if (_headerOnly) {
        char line[65536];
        while (bytes.size() < maxInputBytes) {
            const qint64 got = _reader.readLine(line, sizeof line);
            if (got <= 0)
                break;
            bytes.append(line, int(got));
            if (QByteArray::fromRawData(line, int(got)).trimmed().isEmpty())
                break; // the empty line that ends the header
        }
    } else {
        // Read in one go (the reader hands a large read straight to the
        // file), grown as it comes: a stream's size may be unknown or wrong.
        qint64 filled = 0;
        // At least one chunk, so a reported size of 0 still leaves room to read, and at most
        // maxInputBytes.
        bytes.resize(int(qBound<qint64>(JBufferedInputStream::chunkBytes, stream->size(), maxInputBytes)));
        while (filled < maxInputBytes) {
            // A full buffer at the end of the input is not grown. Otherwise it doubles up to the
            // limit: 40 MiB becomes 64 MiB, not 80.
            if (filled == bytes.size()) {
                if (_reader.atEnd())
                    break;
                bytes.resize(int(qMin<qint64>(maxInputBytes, filled * 2)));
            }
            const qint64 got = _reader.read(bytes.data() + filled, bytes.size() - filled);
            if (got <= 0)
                break;
            filled += got;
        }
        bytes.truncate(int(filled));
    }
    if (bytes.isEmpty())
        return false;
    // The structure is counted before KMime splits the parts: a mail past a
    // limit is not read at all.
    QString refusal;
    if (!XAMailLimits::check(bytes, &refusal)) {
        _readerError = QCoreApplication::translate("EmailMessage", "The mail was not read. %1").arg(refusal);
        xaDebug() << "EmailMessage:" << _readerError;
        return false;
    }

    QString error;
    const auto *reader = static_cast<const XAMailReader *>(XAReaderModule::reader(XAMailReader::readerName, &error));
    if (!reader) {
        _readerError = QCoreApplication::translate("EmailMessage", "The mail reader could not be loaded: %1").arg(error);
        qWarning("Quenmark: %s", qPrintable(_readerError));
        return false;
    }
    XAMailReader::Mail mail;
    reader->read(std::move(bytes), _headerOnly, mail);
    take(mail);
    return true;
}

void EmailMessage::take(XAMailReader::Mail &mail)
{
    _messageId = mail.messageId;
    _subject = mail.subject;
    _from = mail.from;
    _to = mail.to;
    _cc = mail.cc;
    _bcc = mail.bcc;
    if (mail.hasPriority) {
        // The leading number, as atoi reads it (0 when there is none).
        const long n = std::strtol(mail.priority.constData(), nullptr, 10);
        // strtol stops at the first character that is no digit, so "1 (Highest)" gives 1. Where
        // long has 64 bits, 99999999999 is clamped to 2147483647 before the cast to int.
        _priority = int(qBound<long>(std::numeric_limits<int>::min(), n, std::numeric_limits<int>::max()));
    }
    // An unreadable date stays distinct from a missing one, which leaves _date as init() left it.
    if (mail.hasDate)
        _date = mail.dateValid ? mail.date : unreadableDate;
    if (_headerOnly)
        return;
    _contentType = mail.contentType;
    _text = mail.text;
    // Unnamed attachments: a counter and the type's extension ("1.png").
    int counter = 0;
    for (const XAMailReader::Mail::Attachment &a : qAsConst(mail.attachments)) {
        if (!a.name.isEmpty()) {
            _attachments.append(a.name);
        } else {
            // Named parts do not advance the counter: an unnamed image/png, a.pdf and an unnamed
            // text/html give 1.png, a.pdf and 2.html.
            ++counter;
            _attachments.append(QString::number(counter) + QLatin1Char('.') + extensionForType(a.type));
        }
    }
    if (mail.textChosen && !typeIs(_contentType, "text/html"))
        _attachments += cutUuencodedBlocks(_text);
}

// Works on the type without its parameters, in lower case: "Image/PNG; name=x" gives "png". The
// exact text/plain test comes before the "text/" prefix, which would give "plain"; a type with no
// rule, such as application/pdf, gives "txt".
QString EmailMessage::extensionForType(const QByteArray &type)
{
    const QByteArray t = type.split(';').first().trimmed().toLower();
    if (t == "text/plain")
        return QStringLiteral("txt");
    if (t.startsWith("text/") && t.size() > 5)
        return QString::fromLatin1(t.mid(5));
    if (t == "message/rfc822")
        return QStringLiteral("msg");
    if (t.startsWith("image/") && t.size() > 6)
        return QString::fromLatin1(t.mid(6));
    return QStringLiteral("txt");
}

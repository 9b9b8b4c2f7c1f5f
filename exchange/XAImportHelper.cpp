/*
 * Turns a dropped location or text into the subject and note of a task, reading .eml files for
 * both. Construction does the whole job: parseURL picks a case by the text's prefix, hands
 * existing files to parseLocalFile, and the results are then cut to the field limits. Mails can be
 * read beforehand by passing the paths from droppedMailFiles to readMailFiles and hanging the
 * result on the drop's data with attachReadMails. That has to happen before the object is built,
 * since parseLocalFile looks there first and otherwise reads the file on the spot.
 */
#include "exchange/XAImportHelper.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAHtmlSanitizer.h"
#include "core/XANotices.h"
#include "exchange/EmailMessage.h"
#include "exchange/JByteInputStream.h"
#include "exchange/XADropParser.h"
#include "store/XAFieldLimits.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QTextDocumentFragment>

namespace {
// Shared end of parseMail and readMailFile, called once the message is opened. The content type is
// lowered before noteOfMailText sees it, because the comparisons there are case-sensitive.
XAImportHelper::Mail mailFrom(const EmailMessage &message)
{
    XAImportHelper::Mail mail;
    mail.subject = message.getSubject();
    mail.contentType = QString::fromLatin1(message.contentType()).toLower();
    mail.text = message.text();
    mail.note = XAImportHelper::noteOfMailText(mail.contentType, mail.text);
    mail.attachments = message.attachments();
    mail.error = message.readerError();
    return mail;
}
} // namespace

QString XAImportHelper::noteOfMailText(const QString &contentType, const QString &text)
{
    // A type without a slash, the empty one included, counts as plain text and is returned
    // untrimmed. The type is compared whole, so it must come in lower case and without parameters;
    // anything but plain or HTML gives an empty note.
    if (!contentType.contains(QLatin1Char('/')) || contentType == QLatin1String("text/plain"))
        return text;
    if (contentType != QLatin1String("text/html"))
        return QString();
    // Images stand as U+FFFC in the text of a rich text: they go.
    QString plain = QTextDocumentFragment::fromHtml(XAHtmlSanitizer::sanitize(text)).toPlainText();
    plain.remove(QChar::ObjectReplacementCharacter);
    return plain.trimmed();
}

XAImportHelper::Mail XAImportHelper::parseMail(const QByteArray &bytes)
{
    // Declared before the message, so that it is destroyed after the message that was opened on
    // it.
    JByteInputStream stream(bytes);
    EmailMessage message;
    message.open(&stream);
    return mailFrom(message);
}

XAImportHelper::Mail XAImportHelper::readMailFile(const QString &path)
{
    EmailMessage message;
    message.open(path);
    // A failed read is not handled here: it travels in the mail's error, which parseLocalFile
    // turns into the note.
    return mailFrom(message);
}

namespace {
// The property of a drop's data that carries its mails read ahead (a
// property of this process's object: no other program can set it).
const char *const kReadMails = "quenmarkReadMails";
} // namespace

QStringList XAImportHelper::droppedMailFiles(const QMimeData *data)
{
    if (!data)
        return {};
    QList<QUrl> urls;
    // All three formats must be present, though only the last is decoded. If one is missing or
    // nothing is decoded, the ordinary URLs of the drop are used.
    if (data->hasFormat(QStringLiteral("application/x-plomvander-promised-file-url-count"))
        && data->hasFormat(QStringLiteral("application/x-plomvander-promised-file-content-type"))
        && data->hasFormat(QStringLiteral("application/x-plomvander-promised-file-urls")))
        urls = XADropParser::decodePromisedFileURLs(data->data(QStringLiteral("application/x-plomvander-promised-file-urls")));
    if (urls.isEmpty())
        urls = data->urls();
    QStringList paths;
    for (const QUrl &url : qAsConst(urls)) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // The name is tested before the disk is asked. Duplicates are dropped, the first place in
        // the order is kept, and a folder named like a mail is refused.
        if (path.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive) && !paths.contains(path)
            && QFileInfo(path).isFile())
            paths.append(path);
    }
    return paths;
}

XAImportHelper::ReadMails XAImportHelper::readMailFiles(const QStringList &paths)
{
    // Keyed by the path exactly as given; parseLocalFile must ask with the same spelling to find
    // the mail.
    ReadMails mails;
    for (const QString &path : paths)
        mails.insert(path, readMailFile(path));
    return mails;
}

void XAImportHelper::attachReadMails(QMimeData *data, const ReadMails &mails)
{
    if (data)
        data->setProperty(kReadMails, QVariant::fromValue(mails));
}

XAImportHelper::ReadMails XAImportHelper::readMailsOf(const QMimeData *data)
{
    // Without data, or without the property, the result is empty and callers fall back to reading
    // the files.
    return data ? data->property(kReadMails).value<ReadMails>() : ReadMails();
}

XAImportHelper::XAImportHelper(QString url, QDropEvent *event, QObject *parent)
    : QObject(parent)
    , _url(url)
{
    parseURL(event);
    // Everything a drop makes of a location passes here: the title and the
    // note as their columns take them.
    const bool subjectCut = XAFieldLimits::clip(XAFieldLimits::Name, &_subject);
    // Clipped in a statement of its own: inside one || expression, a cut subject would leave the
    // note unclipped.
    const bool bodyCut = XAFieldLimits::clip(XAFieldLimits::Note, &_body);
    _cut = subjectCut || bodyCut;
}

void XAImportHelper::tellCut(int count)
{
    // Nothing was cut, so no notice appears.
    if (count <= 0)
        return;
    XAMessageSink::Message message;
    message.text = tr("Dropped Text Cut");
    message.informativeText =
        (count == 1 ? tr("A dropped item had a name or note longer than a task takes; it was cut.")
                    : tr("%1 dropped items had a name or note longer than a task takes; they were cut.").arg(count))
        + QLatin1Char(' ')
        + tr("Names are kept to %L1 characters, notes to %L2.").arg(XAFieldLimits::nameChars).arg(XAFieldLimits::noteChars);
    message.cancelButton = tr("Close");
    globalShowNotice(message);
}

bool XAImportHelper::isLocalFile() const
{
    // The path is also kept for files that were not found, so the disk is asked again at each
    // call.
    return !_filePath.isEmpty() && QFileInfo(_filePath).isFile();
}

void XAImportHelper::parseLocalFile(const QString &path, QDropEvent *event)
{
    _filePath = path;
    // Stands for every type except .eml, which replaces it below; an existing .vcf changes only
    // the file type.
    _subject = QStringLiteral("FILE: ") + path;
    if (path.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive)) {
        _fileType = MailFile;
        // Read ahead with the drop, else now (a file that does not read
        // gives "MAIL: " alone).
        const ReadMails ahead = readMailsOf(event ? event->mimeData() : nullptr);
        // Testing for the key, not for a filled mail, means that a mail which failed when read
        // ahead is not read a second time.
        const Mail mail = ahead.contains(path) ? ahead.value(path) : readMailFile(path);
        _subject = QStringLiteral("MAIL: ") + mail.subject;
        _body = mail.note;
        if (!mail.error.isEmpty()) {
            // The task still comes, named after the file, and says why it is empty.
            _subject = QStringLiteral("MAIL: ") + QFileInfo(path).fileName();
            _body = mail.error;
        }
    } else if (path.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive)) {
        _fileType = VCardFile;
    }
}

void XAImportHelper::parseURL(QDropEvent *event)
{
    xaDebug() << "CHECKING FOR IMPORT FILE: " << _url.left(200);
    const QString text = _url;
    if (text.size() >= 9 && text.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        const QString path = text.mid(7);
        if (QFileInfo(path).isFile()) {
            xaDebug() << "Found local file:" << path;
            parseLocalFile(path, event);
        } else {
            xaDebug() << "Did not find local file:" << path;
            _filePath = path;
            const QString name = QFileInfo(path).fileName();
            if (path.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive))
                _subject = QStringLiteral("MAIL: ") + name;
            else if (path.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive))
                _subject = QStringLiteral("VCF: ") + name;
            else
                _subject = QStringLiteral("FILE: ") + text + QStringLiteral(" [") + path + QStringLiteral("]");
        }
    } else if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
               || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        _subject = QStringLiteral("WEB: ") + text;
    } else if (text.startsWith(QLatin1String("message:"), Qt::CaseInsensitive)) {
        QString id;
        // The prefix has 11 characters and the suffix 3, hence 14: "message:%3cab%3e" has 16 and
        // gives "ab". Only whether the id is empty matters below.
        if (text.startsWith(QLatin1String("message:%3c"), Qt::CaseInsensitive)
            && text.endsWith(QLatin1String("%3e"), Qt::CaseInsensitive))
            id = text.mid(11, text.size() - 14);
        if (!id.isEmpty()) {
            const QMimeData *data = event ? event->mimeData() : nullptr;
            const QString name = XAHelper::dragFormatText(data, QStringLiteral("application/x-plomvander-public-url-name"));
            const QString list = XAHelper::dragFormatText(data, QStringLiteral("application/x-plomvander-url-name-list"));
            // The separator appears only between two filled parts, so a lone name or list stands
            // without it.
            _subject = QStringLiteral("MAIL: ") + name + (!name.isEmpty() && !list.isEmpty() ? QStringLiteral(" / ") : QString()) + list;
        } else {
            _subject = QStringLiteral("MAIL: ") + text;
        }
    } else {
        _subject = text;
        xaDebug() << "CHECKING FOR IMPORT FILE URL: " << text.left(200);
        // Other text may still name a file. A relative name is looked up from the working
        // directory, and on a match parseLocalFile replaces the subject just set.
        if (!text.isEmpty() && QFileInfo(text).isFile()) {
            xaDebug() << "Found local file from URL:" << text;
            parseLocalFile(text, event);
        }
    }
    xaDebug() << "_parsedSubject: " << _subject.left(200);
}

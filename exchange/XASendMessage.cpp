/*
 * Gathers the parts of a mail and passes them to the system's handler as one URL. Recipients and
 * attachments accumulate without duplicates, while subject and bodies are replaced by each call.
 * mailtoBytes() reads this state when sendMessage() runs, so everything must be set before.
 */
#include "exchange/XASendMessage.h"

#include "core/XADebug.h"

#include <QDesktopServices>
#include <QUrl>

XASendMessage::XASendMessage(QObject *parent)
    : QObject(parent)
{
}

void XASendMessage::addRecipient(const QString &recipient)
{
    if (!_recipients.contains(recipient, Qt::CaseInsensitive))
        _recipients.append(recipient);
}

void XASendMessage::setRecipients(const QStringList &recipients)
{
    for (const QString &r : recipients)
        addRecipient(r);
}

void XASendMessage::addSubject(const QString &subject)
{
    _subject = subject;
}

void XASendMessage::addTextBody(const QString &body)
{
    _textBody = body;
}

void XASendMessage::addHTMLBody(const QString &body)
{
    _htmlBody = body;
}

void XASendMessage::addAttachment(const QString &path)
{
    if (!_attachments.contains(path, Qt::CaseSensitive))
        _attachments.append(path);
}

void XASendMessage::addAttachments(const QStringList &paths)
{
    for (const QString &p : paths)
        addAttachment(p);
}

QByteArray XASendMessage::mailtoBytes() const
{
    QByteArray url("mailto:");
    url += _recipients.join(QLatin1Char(',')).toUtf8();
    url += "?subject=";
    // Encoding keeps a reserved character from ending the field: "A & B" becomes A%20%26%20B.
    url += QUrl::toPercentEncoding(_subject);
    if (!_textBody.isEmpty()) {
        url += "&body=";
        url += QUrl::toPercentEncoding(_textBody);
    }
    for (const QString &path : _attachments) {
        url += "&attachment=\"\"";
        url += QUrl::toPercentEncoding(path);
        url += "\"\"";
    }
    return url;
}

void XASendMessage::sendMessage()
{
    const QByteArray url = mailtoBytes();
    xaDebug() << "XASENDMESSAGE: " << url;
    // Tolerant parsing accepts the raw quotes around attachment paths, which strict parsing would
    // reject; the result of openUrl() is dropped.
    QDesktopServices::openUrl(QUrl::fromEncoded(url, QUrl::TolerantMode));
}

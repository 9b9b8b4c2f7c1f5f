#pragma once
// Hands a prepared mail to the user's mail program as a "mailto:" URL:
// recipients, subject and plain-text body (and attachment paths, which mail
// programs may or may not honour). Sends nothing itself.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class XASendMessage : public QObject
{
    Q_OBJECT
public:
    explicit XASendMessage(QObject *parent = nullptr);

    // Appends the address unless present (compared case-insensitively).
    void addRecipient(const QString &recipient);
    // Adds each address not yet present; the list is not cleared.
    void setRecipients(const QStringList &recipients);
    void addSubject(const QString &subject);
    void addTextBody(const QString &body);
    // Kept with the message; never part of the URL.
    void addHTMLBody(const QString &body);
    // Appends paths not yet present (exact case).
    void addAttachment(const QString &path);
    void addAttachments(const QStringList &paths);

    QStringList recipients() const { return _recipients; }
    QString subject() const { return _subject; }
    QString textBody() const { return _textBody; }
    QString hTMLBody() const { return _htmlBody; }
    QStringList attachments() const { return _attachments; }

    // The "mailto:" URL bytes that sendMessage() opens.
    QByteArray mailtoBytes() const;
    // Builds the URL and asks the system to open it; reports nothing.
    void sendMessage();

private:
    QStringList _recipients;
    QString _subject;
    QString _textBody;
    QString _htmlBody;
    QStringList _attachments;
};

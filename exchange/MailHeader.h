#pragma once
// The header fields of one mail, as the mail reader found them.
#include <QString>
#include <QStringList>

class MailHeader
{
public:
    // Date value that did not read as a date.
    static constexpr qint64 unreadableDate = 4294967295LL;

    MailHeader() = default;
    virtual ~MailHeader() = default;

    virtual QString getMessageId() const { return _messageId; }
    virtual QStringList getTo() const { return _to; }
    virtual QStringList getCc() const { return _cc; }
    virtual QStringList getBcc() const { return _bcc; }
    virtual QString getFrom() const { return _from; }
    virtual QString getSubject() const { return _subject; }
    // Seconds since 1970 (UTC, the zone of the Date field applied); 0 without
    // a Date field, unreadableDate when it does not read.
    virtual qint64 getDate() const { return _date; }
    // X-Priority's leading number; 3 without the field.
    virtual int getPriority() const { return _priority; }
    // Empty strings and lists, date 0, priority 3.
    virtual void clear();

protected:
    QString _messageId;
    QStringList _to;
    QStringList _cc;
    QStringList _bcc;
    QString _from;
    QString _subject;
    qint64 _date = 0;
    int _priority = 3;
};

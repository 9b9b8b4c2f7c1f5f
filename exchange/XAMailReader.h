#pragma once
// What the mail reader (EmailMessage) asks of KF5 Mime, behind a narrow
// interface: its adapter lives in the readers module (core/XAReaderModule),
// so the library loads when the first mail is read.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class XAMailReader
{
public:
    static constexpr const char *readerName = "mail";

    // One mail as read: header fields, the chosen part and the attachments.
    struct Mail {
        QString messageId;
        QString subject;
        QString from;
        QStringList to;
        QStringList cc;
        QStringList bcc;
        bool hasPriority = false;
        QByteArray priority; // the X-Priority field's value as written
        bool hasDate = false;
        qint64 date = 0;     // seconds since 1970; dateValid false when it did not read
        bool dateValid = false;
        // The chosen part's (or the mail's) type as written, and its text.
        QByteArray contentType;
        QString text;
        // Whether uuencoded blocks are cut out of text (a text part was chosen).
        bool textChosen = false;
        // The attachments in order: a name, or an empty name and the part's type.
        struct Attachment {
            QString name;
            QByteArray type;
        };
        QVector<Attachment> attachments;
    };

    virtual ~XAMailReader() = default;

    // Reads the mail's bytes as they came (handed over: changed in place); headerOnly: the bytes are the
    // header section only, and no part is chosen.
    virtual void read(QByteArray bytes, bool headerOnly, Mail &mail) const = 0;
};

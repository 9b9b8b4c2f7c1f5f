#pragma once
// Reads one mail (Internet message with MIME parts) through KMime (in the
// readers module, exchange/XAMailReader, opened on the first mail) and
// chooses the text a dropped mail gives, as a mail program shows it: the
// first plain-text part that is no attachment (a part without Content-Type
// is plain text), else the first such HTML part; a mail that is as a whole
// a forwarded mail gives the enclosed mail's subject and text. It lists the
// names of the attachments (every other part that names a file, and unnamed
// parts marked as attachment or inline) and reads the header fields.
// The input is read in chunks through JBufferedInputStream, at most
// maxInputBytes of it; its structure is counted against XAMailLimits before
// KMime sees it, and a mail past a limit is not read.
#include "exchange/JBufferedInputStream.h"
#include "exchange/MailHeader.h"
#include "exchange/XAMailReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class EmailMessage : public MailHeader
{
public:
    // Largest part of a mail that is read (a longer one is read up to here:
    // its header and first parts still count).
    static constexpr qint64 maxInputBytes = 64 * 1024 * 1024;

    EmailMessage();
    ~EmailMessage() override;
    EmailMessage(const EmailMessage &) = delete;
    EmailMessage &operator=(const EmailMessage &) = delete;

    // Opens the file read-only (the parser owns that stream) and reads it.
    // False, with readerError() set, when the mail reader cannot be loaded
    // or the mail passes a limit of XAMailLimits.
    bool open(const QString &path);
    // Reads from stream (reset to its start first). False for a null or
    // empty stream. The stream stays the caller's unless setDeleteStream
    // is called after open.
    bool open(JInputStream *stream);
    void setDeleteStream(bool deleteStream) { _deleteStream = deleteStream; }
    // Reads only up to the first empty line (the header section).
    void parseHeaderOnly(bool headerOnly) { _headerOnly = headerOnly; }

    // The chosen part's type as written (without parameters); the mail's
    // own when it has a single part or no part was chosen; empty without a
    // Content-Type field.
    QByteArray contentType() const { return _contentType; }
    // The chosen part's decoded text; empty when none was chosen.
    QString text() const { return _text; }
    QStringList attachments() const { return _attachments; }
    bool hasAttachments() const { return !_attachments.isEmpty(); }
    qint64 size() const;
    // Why an open read nothing: "The mail reader could not be loaded: <why>",
    // or "The mail was not read. <the limit it passes>"; empty otherwise.
    QString readerError() const { return _readerError; }

    // The file-name extension of an unnamed attachment of this type.
    static QString extensionForType(const QByteArray &type);

private:
    void init();
    void releaseStream();
    void take(XAMailReader::Mail &mail);

    JBufferedInputStream _reader;
    JInputStream *_stream = nullptr;
    bool _ownsStream = false;
    bool _deleteStream = false;
    bool _headerOnly = false;
    QByteArray _contentType;
    QString _text;
    QStringList _attachments;
    QString _readerError;
};

#pragma once
// Classifies one dropped location (a local file, a mail file, a web link,
// a "message:" mail link or other text) into what a new task needs: a
// title, an optional note and the path of a local file.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "exchange/EmailMessage.h"

class QDropEvent;
class QMimeData;

class XAImportHelper : public QObject
{
    Q_OBJECT
public:
    // What a mail file gives: its subject, the content type of its chosen
    // text part (lower case, without parameters; the mail's own when it has
    // one part or none was chosen; empty without a Content-Type field, which
    // makes it plain text), that part's decoded text, the note a dropped mail
    // gives (the plain text, or the text of the HTML) and the names of its
    // attachments.
    struct Mail {
        QString subject;
        QString contentType;
        QString text;
        QString note;
        QStringList attachments;
        // Set when nothing was read: the mail reader could not be loaded, or
        // the mail passes a limit of XAMailLimits (the reason).
        QString error;
    };
    // The parse core: bytes of a mail file in, its record out (EmailMessage).
    static Mail parseMail(const QByteArray &bytes);
    // A mail file read (a file that does not read gives an empty subject).
    static Mail readMailFile(const QString &path);

    // Mail files of a drop are read ahead, on a worker, before the drop is
    // placed (WorkAreaDrops): they travel with the drop's data, by path, and
    // the classifier takes a mail from there instead of reading its file on
    // the window's thread.
    using ReadMails = QHash<QString, Mail>;
    // The local mail files (".eml") a drop names: its file URLs, or its
    // promised files when it has them (as the drop routines read them).
    static QStringList droppedMailFiles(const QMimeData *data);
    // Reads each file (any thread).
    static ReadMails readMailFiles(const QStringList &paths);
    static void attachReadMails(QMimeData *data, const ReadMails &mails);
    static ReadMails readMailsOf(const QMimeData *data);
    // The note of a mail's chosen part: plain text as it stands; HTML made
    // safe by the sanitiser and read as its text, as rich notes are; none
    // for any other kind.
    static QString noteOfMailText(const QString &contentType, const QString &text);
    // Largest part of a mail file that is read.
    static constexpr qint64 maxMailBytes = EmailMessage::maxInputBytes;

    // 0 other, 1 mail file, 2 vCard file.
    enum FileType { OtherFile = 0, MailFile = 1, VCardFile = 2 };

    // The event is read only for "message:" links (the names the drop
    // carries); it may be null.
    XAImportHelper(QString url, QDropEvent *event, QObject *parent = nullptr);

    // The title and the note, each within its field limit (XAFieldLimits).
    QString getSubject() const { return _subject; }
    QString getBody() const { return _body; }
    // The title or the note was longer than its limit and was cut.
    bool wasCut() const { return _cut; }
    // Tells the user, without waiting, that count dropped items were cut
    // to the field limits (nothing for 0).
    static void tellCut(int count);
    bool hasBody() const { return !_body.isEmpty(); }
    QString getFilePath() const { return _filePath; }
    int getFileType() const { return _fileType; }
    bool isLocalFile() const;

private:
    void parseURL(QDropEvent *event);
    void parseLocalFile(const QString &path, QDropEvent *event);

    QString _url;
    QString _filePath;
    QString _subject;
    QString _body;
    int _fileType = OtherFile;
    bool _cut = false;
};

Q_DECLARE_METATYPE(XAImportHelper::ReadMails)

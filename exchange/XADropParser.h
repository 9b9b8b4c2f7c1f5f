#pragma once
// The parse core of drops and add links from other programs: bytes and
// texts in, plain records out. Nothing here touches the database, files or
// the window, so every rule can be checked on its own.
#include "store/XAFieldLimits.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;

class XADropParser
{
public:
    // Limits for data from outside the program.
    static constexpr int maxPromisedURLs = XAFieldLimits::attachmentsPerTask;
    static constexpr int maxDraggedTasks = 10000;
    // An add link's name is a task's name: its field limit.
    static constexpr int maxAddLinkNameChars = XAFieldLimits::nameChars;
    static constexpr int maxAddLinkNoteChars = 100000;
    static constexpr int maxDroppedTextChars = 100000;

    // The promised-file URL list: Base64 of a QDataStream'ed QList<QUrl>.
    // Empty when the stream is short, malformed, or announces more than
    // maxPromisedURLs entries (nothing is allocated for a crafted count).
    static QList<QUrl> decodePromisedFileURLs(const QByteArray &base64);
    static QByteArray encodePromisedFileURLs(const QList<QUrl> &urls);

    // Splits at a line feed followed by at most one non-word character;
    // empty parts are dropped.
    static QStringList splitLines(const QString &text);

    // The dragged task uids of a multi-selection ("xa-uidcount" and
    // "xa-uid-0" .. "xa-uid-<n-1>"; missing entries are skipped, a count that
    // is not a number gives none, a count over maxDraggedTasks is cut).
    static QStringList draggedUIDList(const QMimeData *data);
    // The drag format of the day a dragged row of a repeating task shows
    // (its generated occurrence); a multi-selection drag holds one per
    // dragged uid as "xa-occurrence-<n>".
    static QString occurrenceFormat();

    // The program's add link, "quenmark:///add?..." or "quenmark://add/?...".
    struct AddLink {
        bool schemeLink = false; // the text begins with "quenmark://"
        bool addForm = false;    // one of the two add forms
        QString name;
        QString note;
        bool html = false; // type is exactly "HTML"
    };
    static AddLink parseAddLink(const QUrl &url);
    // The link a task's e-mail carries: every byte outside the unreserved
    // set of name and note percent-encoded.
    static QString composeAddLink(const QString &name, const QString &note, bool html);
    // A value of an add link: its UTF-8 bytes, every byte but letters,
    // digits, "-", ".", "_" and "~" as "%" and two upper-case hex digits.
    static QString encodeAddLinkValue(const QString &value);
};

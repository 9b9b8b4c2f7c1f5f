#pragma once
// Turns the formats a drop offers under Linux (X11 and Wayland senders:
// browsers, file managers, mail programs, address books) into the formats
// the program's drop handling reads. A pure function: format names and
// bytes in, format names and bytes out; mails come back as bytes for the
// caller to store as .eml files.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class XADropMimeNormalizer
{
public:
    struct Result
    {
        // The program's formats with their values.
        QMap<QString, QByteArray> formats;
        // Dropped mails ("message/rfc822"), one entry per mail; the caller
        // stores each as a file and adds its file URL to "text/uri-list".
        QList<QByteArray> mails;
        // True when the drop carried this run's drag token.
        bool own = false;
    };

    // Limits for data from other programs.
    static constexpr int maxFormatBytes = 16 * 1024 * 1024;
    static constexpr int maxMailBytes = 64 * 1024 * 1024;
    static constexpr int maxURLs = 1000;

    // ownToken: this run's drag token. The program's own drag formats
    // ("corbelnest/...", "xa-...") pass only when the drop carries it.
    static Result normalize(const QMap<QString, QByteArray> &in, const QByteArray &ownToken);

    // Whether a drop's format is worth reading (the others are never
    // read, so large image or office data is not copied).
    static bool isReadFormat(const QString &format);

    // RFC 2483: one URI a line (CR LF or LF), lines starting with "#" are
    // comments; empty lines skipped.
    static QStringList parseUriList(const QByteArray &bytes);
    static QByteArray composeUriList(const QStringList &uris);
};

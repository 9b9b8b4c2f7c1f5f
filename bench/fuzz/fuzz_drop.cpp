// Fuzz target: the parse core of drops and add links from other programs
// (exchange/XADropParser) on arbitrary bytes: the promised-file URL list
// (as Base64 text and as the stream itself), the line splitter, the add
// link on a URL made from the bytes, and the dragged task uids of a drop
// holding the bytes, split at 0x1e, as "xa-uidcount" and "xa-uid-<n>".
// What the parser writes it must read back: a decoded list of valid URLs encoded
// again, and an add link composed of the bytes' text.
#include "core/XAHelper.h"
#include "exchange/XADropParser.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {
// A broken rule: named on stderr, then the fuzzer's crash.
[[noreturn]] void broken(const char *rule)
{
    std::fprintf(stderr, "fuzz_drop: %s\n", rule);
    __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = QString::fromUtf8(bytes);

    // Promised files: the bytes as the Base64 text, and as the stream.
    (void)XADropParser::decodePromisedFileURLs(bytes);
    const QList<QUrl> urls = XADropParser::decodePromisedFileURLs(bytes.toBase64());
    if (urls.size() > XADropParser::maxPromisedURLs)
        broken("more promised files than the cap");
    // Qt writes an invalid URL as nothing, so only a list of valid ones
    // comes back the same. Compared as the text each URL is written as:
    // a URL read from a broken escape ("%2" at its end) writes the same
    // text as its copy read back, while QUrl's own equality tells them apart.
    if (!urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isValid(); })) {
        const QList<QUrl> back = XADropParser::decodePromisedFileURLs(XADropParser::encodePromisedFileURLs(urls));
        const auto written = [](const QList<QUrl> &list) {
            QList<QByteArray> texts;
            for (const QUrl &u : list)
                texts << u.toEncoded();
            return texts;
        };
        if (written(back) != written(urls))
            broken("promised files read back differently");
    }

    (void)XADropParser::splitLines(text);

    // Add links: the bytes as a URL, leniently and strictly read.
    (void)XADropParser::parseAddLink(QUrl(text, QUrl::TolerantMode));
    (void)XADropParser::parseAddLink(QUrl::fromEncoded(bytes, QUrl::TolerantMode));
    (void)XADropParser::parseAddLink(QUrl(text, QUrl::StrictMode));
    // What an e-mail's add link carries comes back (the name as a plain
    // task name), up to the first NUL and within the limits.
    {
        int half = text.size() / 2;
        if (half > 0 && text.at(half - 1).isHighSurrogate())
            ++half; // the bytes' text split between characters
        QString name = text.left(half), note = text.mid(half);
        name.truncate(name.indexOf(QChar(0)) >= 0 ? name.indexOf(QChar(0)) : name.size());
        note.truncate(note.indexOf(QChar(0)) >= 0 ? note.indexOf(QChar(0)) : note.size());
        const bool html = size > 0 && (data[0] & 1);
        const XADropParser::AddLink link =
            XADropParser::parseAddLink(QUrl(XADropParser::composeAddLink(name, note, html)));
        if (!link.schemeLink || !link.addForm || link.html != html)
            broken("a composed add link is not read as one");
        if (link.note != note.left(XADropParser::maxAddLinkNoteChars))
            broken("a composed add link's note reads back differently");
        if (link.name != XAHelper::plainTaskName(name.left(XADropParser::maxAddLinkNameChars)))
            broken("a composed add link's name reads back differently");
    }

    // Dragged uids: the first part the count, the others the entries.
    {
        const QList<QByteArray> parts = bytes.split('\x1e');
        QMimeData mime;
        mime.setData(QStringLiteral("xa-uidcount"), parts.first());
        for (int i = 1; i < parts.size() && i <= 64; ++i)
            mime.setData(QStringLiteral("xa-uid-%1").arg(i - 1), parts.at(i));
        const QStringList uids = XADropParser::draggedUIDList(&mime);
        if (uids.size() > XADropParser::maxDraggedTasks || uids.size() > parts.size() - 1)
            broken("more dragged uids than entries");
    }
    return 0;
}

// ActionModel: stored attachments written out as files, to open them in
// another program, share them or save them where the user chose. A link
// becomes a ".webloc" property list; anything else its decoded bytes.
#include "models/ActionModel.h"

#include "core/XAClock.h"
#include "core/XADebug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

struct AttachmentRow
{
    QByteArray content; // Base64 text
    QString link;
    QString type;
};

QList<AttachmentRow> attachmentRows(QSqlDatabase db, const QString &uid)
{
    QList<AttachmentRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select attachment, link, att_type from aiattachments where uid=?")))
        return rows;
    query.addBindValue(uid);
    if (!query.exec()) {
        xaDebug() << "ActionModel: attachment query failed" << query.lastError().text();
        return rows;
    }
    while (query.next())
        rows << AttachmentRow{query.value(0).toByteArray(), query.value(1).toString(), query.value(2).toString()};
    return rows;
}

// The property list that opens the link.
QByteArray weblocText(QString link)
{
    link.replace(QLatin1Char(' '), QStringLiteral("%20"));
    link.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    link.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    link.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    QString text;
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    text += QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n");
    text += QStringLiteral("<plist version=\"1.0\">\n");
    text += QStringLiteral("<dict>\n");
    text += QStringLiteral("\t<key>URL</key>\n");
    text += QStringLiteral("\t<string>") + link + QStringLiteral("</string>\n");
    text += QStringLiteral("</dict>\n");
    text += QStringLiteral("</plist>\n");
    text += QStringLiteral("\n");
    return text.toUtf8();
}

QByteArray bytesOf(const AttachmentRow &row)
{
    return row.type == QLatin1String("URL") ? weblocText(row.link) : QByteArray::fromBase64(row.content);
}

// Writes the bytes into the open file; false (the error logged) when any
// of them did not reach the disk.
bool writeAll(QFile &file, const QByteArray &bytes)
{
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written)
        xaDebug() << "ActionModel: cannot write" << file.fileName() << file.errorString();
    return written;
}

// A new file at path (a name not taken yet: claimed by creating it). A file
// that could not be written whole is removed, so no half file stays.
bool writeRowToNewFile(const AttachmentRow &row, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        xaDebug() << "ActionModel: cannot write" << path << file.errorString();
        return false;
    }
    const bool written = writeAll(file, bytesOf(row));
    file.close();
    if (!written)
        file.remove();
    return written;
}

// Replaces the file at path (or makes it) in one step: the bytes go into a
// new file beside it, renamed over it once they are all written. A full
// disk or a failing write leaves the file there as it was, and no half
// file. A symbolic link is followed: its target is replaced.
bool replaceFileWithRow(const AttachmentRow &row, const QString &path)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    QString partial;
    QFile file;
    for (int n = -1; n < 100 && partial.isEmpty(); ++n) {
        const QString candidate = target + (n < 0 ? QString() : QString::number(n)) + QStringLiteral(".part");
        file.setFileName(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            partial = candidate;
    }
    if (partial.isEmpty()) {
        xaDebug() << "ActionModel: cannot write beside" << target << file.errorString();
        return false;
    }
    const QFileInfo existing(target);
    if (existing.exists())
        file.setPermissions(existing.permissions()); // the replaced file's access stays
    const bool written = writeAll(file, bytesOf(row));
    file.close();
    // rename(2) replaces the old file at once; QFile::rename would refuse
    // an existing one.
    if (!written || ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        if (written)
            xaDebug() << "ActionModel: cannot replace" << target;
        QFile::remove(partial);
        return false;
    }
    return true;
}

// Base name and extension of a made-up name. With bareNames a file link that
// is a bare name ("notes.txt") gives that name, as the user knows it.
void madeUpName(const AttachmentRow &row, QString &base, QString &extension, bool bareNames)
{
    const QString stamp = XAClock::nowUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    if (row.type == QLatin1String("PictureMemo")) {
        base = QStringLiteral("Picture_") + stamp;
        extension = QStringLiteral(".png");
    } else if (row.type == QLatin1String("Thumbnail")) {
        base = QStringLiteral("Thumbnail_") + stamp;
        extension = QStringLiteral(".png");
    } else if (row.type == QLatin1String("VoiceMemo")) {
        base = QStringLiteral("Voice_") + stamp;
        extension = QStringLiteral(".caf");
    } else if (row.type == QLatin1String("URL")) {
        base = QStringLiteral("URL_") + stamp;
        extension = QStringLiteral(".webloc");
    } else if (row.type == QLatin1String("FILE")) {
        QString link = row.link;
        if (link.toUpper().startsWith(QLatin1String("FILE:///")))
            link = link.mid(7);
        const QStringList parts = link.split(QLatin1Char('/'));
        if (parts.size() >= 2) {
            // The file's own name (the last part of the path cannot lead
            // out of the folder: it holds no "/").
            const QString last = parts.last();
            const int dot = last.lastIndexOf(QLatin1Char('.'));
            base = dot >= 0 ? last.left(dot) : last;
            extension = dot >= 0 ? last.mid(dot) : QString();
        } else if (bareNames && !link.trimmed().isEmpty() && link != QLatin1String(".")
                   && link != QLatin1String("..")) {
            // A bare name holds no "/": it cannot lead out of the folder.
            const int dot = link.lastIndexOf(QLatin1Char('.'));
            base = dot > 0 ? link.left(dot) : link;
            extension = dot > 0 ? link.mid(dot) : QString();
        } else {
            const int dot = link.lastIndexOf(QLatin1Char('.'));
            base = QStringLiteral("AI_") + stamp;
            extension = QStringLiteral(".") + (dot >= 0 ? link.mid(dot + 1) : link);
        }
    } else {
        base = QStringLiteral("AI_") + stamp;
        extension = QStringLiteral(".txt");
    }
}

// Shortens a name longer than file systems take (255 bytes; a name from
// another system may be 255 characters of several bytes each): the longer
// of base name and extension loses its last character until the name fits,
// with room left for a " (n)" number.
void fitName(QString &base, QString &extension)
{
    const int room = 255 - 12;
    const auto bytes = [](const QString &text) { return QFile::encodeName(text).size(); };
    const auto chopOne = [](QString &text) {
        text.chop(text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
    };
    while (bytes(base) + bytes(extension) > room)
        chopOne(bytes(base) >= bytes(extension) ? base : extension);
}

} // namespace

QString ActionModel::saveAttachmentToTempForUID(QString uid)
{
    return saveAttachmentToFolderForUID(uid, QDir::tempPath(), false);
}

QString ActionModel::saveAttachmentToFolderForUID(QString uid, QString folder, bool createTempFile)
{
    xaDebug() << "ActionModel::saveAttachmentToFolderForUID" << uid << folder;
    // A copy to open (createTempFile) goes into a folder of its own and is
    // named as the user knows the file.
    const QList<AttachmentRow> rows = attachmentRows(db, uid);
    bool failed = false;
    QString written;
    for (const AttachmentRow &row : rows) {
        QString base;
        QString extension;
        madeUpName(row, base, extension, createTempFile);
        fitName(base, extension);
        QString path = folder + QLatin1Char('/') + base + extension;
        for (int n = 0; QFileInfo::exists(path); ++n)
            path = folder + QLatin1Char('/') + base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')')
                + extension;
        if (!writeRowToNewFile(row, path)) {
            failed = true;
            continue;
        }
        written = path;
    }
    if (failed || rows.isEmpty())
        return QString();
    return written;
}

bool ActionModel::saveAttachmentToPathForUID(QString uid, QString path)
{
    xaDebug() << "ActionModel::saveAttachmentToPathForUID" << uid << path;
    if (path.isEmpty())
        return false;
    const QList<AttachmentRow> rows = attachmentRows(db, uid);
    if (rows.isEmpty())
        return false;
    return replaceFileWithRow(rows.first(), path);
}

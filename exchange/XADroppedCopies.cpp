/*
 * Remembers which files are copies made for a drop and gives such a copy a file name taken from
 * the mail's subject. noteCopy() must have registered a path before namedForSubject() will act on
 * it; other paths come back unchanged. The register lives in memory for the run of the program.
 */
#include "exchange/XADroppedCopies.h"

#include "core/XADebug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {
QSet<QString> &copies()
{
    static QSet<QString> paths;
    return paths;
}

QString cleanPath(const QString &path)
{
    // Makes "/tmp/a/../b" and "/tmp/b" the same entry. Links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

void XADroppedCopies::noteCopy(const QString &path)
{
    if (!path.isEmpty())
        copies().insert(cleanPath(path));
}

bool XADroppedCopies::isCopy(const QString &path)
{
    return !path.isEmpty() && copies().contains(cleanPath(path));
}

QString XADroppedCopies::fileNameForSubject(const QString &subject, const QString &suffix)
{
    QString name;
    name.reserve(subject.size());
    for (const QChar c : subject) {
        // Separators, characters other systems refuse, and control characters.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || QStringLiteral("/\\:*?\"<>|").contains(c))
            name += QLatin1Char(' ');
        else
            name += c;
    }
    // Collapses the spaces put in above: "Re: a/b" ends as "Re a b".
    name = name.simplified();
    // No hidden file, no "." or "..".
    while (name.startsWith(QLatin1Char('.')))
        name = name.mid(1).trimmed();
    // The limit leaves out the suffix; the second trim removes a space the cut may leave at the
    // end.
    if (name.size() > 100)
        name = name.left(100).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Mail");
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

// Copies rather than renames, so the file at path remains. Each failure returns path, which leaves
// the caller with the name it had.
QString XADroppedCopies::namedForSubject(const QString &path, const QString &subject)
{
    if (!isCopy(path))
        return path;
    const QFileInfo info(path);
    const QString name = fileNameForSubject(subject, info.suffix());
    if (name == info.fileName())
        return path;
    // A folder of its own, named after the copy (unique in its folder).
    const QString folder = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".d");
    if (!QDir().mkpath(folder)) {
        xaDebug() << "XADroppedCopies: no folder for the copy" << folder;
        return path;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString named = folder + QLatin1Char('/') + name;
    // QFile::copy() does not overwrite, so a file left from an earlier call has to go first.
    QFile::remove(named);
    if (!QFile::copy(path, named)) {
        xaDebug() << "XADroppedCopies: the copy keeps its name" << path;
        return path;
    }
    QFile::setPermissions(named, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Registered as well, so isCopy() also holds for the new path.
    noteCopy(named);
    return named;
}

/*
 * Finds the samples folder and reads files from it. Each call looks the folder up again through
 * folder(), and a missing folder passes through the other methods as an empty result, not an
 * error.
 */
#include "Samples.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

QString Samples::folder()
{
    // The first candidate that exists wins, so an environment variable naming a missing folder
    // falls through to the two places relative to the source tree.
    for (const QString &p : {qEnvironmentVariable("QUENMARK_SAMPLES"),
                             QStringLiteral(QUENMARK_SOURCE_DIR "/../shared/samples"),
                             QStringLiteral(QUENMARK_SOURCE_DIR "/../../shared/samples")})
        if (!p.isEmpty() && QDir(p).exists())
            return QDir(p).absolutePath();
    return QString();
}

QString Samples::path(const QString &relative)
{
    const QString base = folder();
    return base.isEmpty() ? QString() : base + QLatin1Char('/') + relative;
}

QByteArray Samples::read(const QString &relative)
{
    const QString p = path(relative);
    if (p.isEmpty())
        return QByteArray();
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Samples::list(const QString &subfolder, const QStringList &nameFilters)
{
    const QString base = folder();
    if (base.isEmpty())
        return {};
    QStringList out;
    const QDir root(base);
    QDirIterator it(base + QLatin1Char('/') + subfolder, nameFilters, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << root.relativeFilePath(it.next());
    // Directory iteration has no fixed order; sorting keeps test runs comparable.
    out.sort();
    return out;
}

/*
 * Turns rows into CSV bytes in memory with compose(), and write() puts them on disk through a
 * QSaveFile. Each check in write() returns through one helper that stores the reason; on success
 * *error is left as it was.
 */
#include "exchange/XACSVWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("XACSVWriter", text);
}
} // namespace

QByteArray XACSVWriter::compose(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            QString field = row.at(i);
            // Doubled before the outer quotes are added, so those stay single: a"b becomes "a""b".
            field.replace(QLatin1Char('"'), QLatin1String("\"\""));
            text += QLatin1Char('"') + field + QLatin1Char('"');
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool XACSVWriter::write(const QString &path, const QList<QStringList> &rows, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(tr("No file name was given."));
    const QFileInfo info(path);
    if (info.isRelative())
        return fail(tr("The file name is not a full path."));
    if (info.isDir())
        return fail(tr("A folder of that name exists."));
    // Writes to a temporary file; the file at path stays as it is until commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = compose(rows);
    // A short write counts as a failure too.
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelWriting(), so the reason reported is that of the failed write.
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

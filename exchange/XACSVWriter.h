#pragma once
// Writes task lists as CSV: UTF-8 without byte-order mark, LF line ends,
// fields separated by "," and every field in double quotes (a quote inside
// doubled, line breaks kept inside the quotes); an empty row is an empty
// line. XAImportManager::csvRows reads what this writes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class XACSVWriter
{
public:
    // The whole file's bytes.
    static QByteArray compose(const QList<QStringList> &rows);
    // Writes the rows to path (replacing a file there only once the new
    // one is complete). False with the reason in *error when path is empty
    // or relative, names a folder, or cannot be written.
    static bool write(const QString &path, const QList<QStringList> &rows, QString *error = nullptr);
};

// The language folders of the templates compiled into the program, the
// user's template folder, and reading template files as text.
#include "store/XADBHelper.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTextStream>
#include <functional>

namespace {

// The path is built anew on each call, so a changed appLanguage takes effect with the next
// template read. With German chosen it is ":/QMLUI/Templates/de"; callers append the subfolder
// with its own slashes.
QString templateFolder()
{
    return QStringLiteral(":/QMLUI/Templates/") + XADBHelper::currentLocale();
}

// Reads a whole text file; on failure calls report with the error text.
QString readText(const QString &path, bool detectCodec, const std::function<void(const QString &)> &report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The caller's report decides what the user sees. The empty string returned next looks the
        // same as the content of an empty file, so the result alone does not tell the two apart.
        report(file.errorString());
        return QString();
    }
    QTextStream stream(&file);
    if (detectCodec) {
        // UTF-8 is assumed for a file without a byte order mark; with detection on, a UTF-16 or
        // UTF-32 mark at the start overrides it. Without this branch the stream keeps its default
        // codec.
        stream.setCodec("UTF-8");
        stream.setAutoDetectUnicode(true);
    }
    const QString text = stream.readAll();
    file.close();
    return text;
}

} // namespace

QString XADBHelper::currentLocale()
{
    QSettings settings;
    const int language = settings.value(QStringLiteral("appLanguage"), 0).toInt();
    if (language == 3)
        return QStringLiteral("fr");
    if (language == 2)
        return QStringLiteral("de");
    // Values other than 0, 2 and 3 skip this block and end at English, as does a system language
    // that is neither German nor French, for instance Italian. The result names a resource folder,
    // so a new language needs its folder as well as a branch here.
    if (language == 0) {
        const QLocale::Language system = QLocale::system().language();
        if (system == QLocale::German)
            return QStringLiteral("de");
        if (system == QLocale::French)
            return QStringLiteral("fr");
    }
    return QStringLiteral("en");
}

QString XADBHelper::getPathFromImportTemplateFolder(const QString &filename)
{
    const QString path = templateFolder() + QStringLiteral("/Import/") + filename;
    xaDebug() << "FOUND " << path;
    return path;
}

QString XADBHelper::getPathFromExportTemplateFolder(const QString &filename)
{
    const QString path = templateFolder() + QStringLiteral("/Export/") + filename;
    xaDebug() << "FOUND " << path;
    return path;
}

QString XADBHelper::getURLFromProjectTemplateQRC(const QString &filename, bool qmlstyle)
{
    QString path = templateFolder() + QStringLiteral("/Projects/") + filename;
    // The path already begins with ":/", so the bare word gives "qrc:/QMLUI/...", the URL form for
    // QML.
    if (qmlstyle)
        path.prepend(QStringLiteral("qrc"));
    xaDebug() << "PATH: " << path;
    return path;
}

QString XADBHelper::getPathFromProjectTemplateFolder(const QString &filename)
{
    const QString path = applicationDirPath() + QStringLiteral("/../Resources/QMLUI/") + QStringLiteral("Templates/")
        + currentLocale() + QStringLiteral("/Projects/") + filename;
    xaDebug() << "PATH: " << path;
    return path;
}

QString XADBHelper::getUDFTemplatePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/Plomvander/Templates");
}

QString XADBHelper::getFileFromExportTemplateFolder(const QString &filename)
{
    return readText(getPathFromExportTemplateFolder(filename), true, [](const QString &error) {
        XAQMLHelper helper;
        helper.quickInfoDialog(tr("Error"), error, tr("Close"));
    });
}

QString XADBHelper::getFileFromProjectTemplateFolder(const QString &filename)
{
    // Passing false keeps the ":/" form, because readText opens the path with QFile, which does
    // not take "qrc:" URLs.
    return readText(getURLFromProjectTemplateQRC(filename, false), true, [&filename](const QString &error) {
        xaDebug() << "XADBHelper::getFileFromProjectTemplateFolder ERROR:" << error << " FOR " << filename;
        XAQMLHelper helper;
        helper.quickInfoDialog(tr("Error"), error + tr(" for ") + filename, tr("Close"));
    });
}

QString XADBHelper::getFileFromPath(const QString &path)
{
    return readText(path, false, [](const QString &error) {
        XAQMLHelper helper;
        helper.quickInfoDialog(tr("Error"), tr("OPEN TEMPLATE FILE: ") + error, tr("Close"));
    });
}

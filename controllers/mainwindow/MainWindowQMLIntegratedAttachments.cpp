// Attachments opened, shared or saved from the task panel: links go to the
// desktop's opener, stored files are written to a private folder of this
// run (removed at every exit) or to a file the user chooses.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// One chooser for the whole process, kept in a function-local static and built on first use. It is
// returned by reference so that setSaveFileChooser can assign to it, and it stays empty until
// then, which saveAttachment tests before calling it.
MainWindowQMLIntegrated::SaveFileChooser &saveChooser()
{
    static MainWindowQMLIntegrated::SaveFileChooser chooser;
    return chooser;
}

bool isLinkAttachment(const QString &link)
{
    for (const char *prefix : {"http:", "https:", "message:", "ical:"}) {
        if (link.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

void MainWindowQMLIntegrated::setSaveFileChooser(SaveFileChooser chooser)
{
    saveChooser() = std::move(chooser);
}

// Made on the first request and reused until removeTemporaryCopies deletes it. An empty string
// means that no folder could be created; the pointer is then reset, so the next call tries again
// instead of returning the path of an invalid folder.
QString MainWindowQMLIntegrated::attachmentTempFolder()
{
    if (!_attachmentTempDir) {
        // Created with owner-only access; removed with its files at exit.
        _attachmentTempDir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quenmark-attachments-XXXXXX"));
        if (!_attachmentTempDir->isValid()) {
            delete _attachmentTempDir;
            _attachmentTempDir = nullptr;
            return QString();
        }
    }
    return _attachmentTempDir->path();
}

// Common path of opening, viewing and sharing; caller only labels the log lines. A link goes
// straight to the desktop and needs no folder. Otherwise the file is written to the private folder
// first, and an empty folder or path ends the call before anything is opened.
void MainWindowQMLIntegrated::openAttachmentCopy(const QString &uid, const char *caller)
{
    xaDebug() << caller << uid;
    ActionModel *model = currentModel();
    if (!model)
        return;
    const QString link = model->getAttachmentLinkForUID(uid);
    if (isLinkAttachment(link)) {
        xaDebug() << "URL Handler: " << link;
        QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
        return;
    }
    const QString folder = attachmentTempFolder();
    if (folder.isEmpty())
        return;
    const QString path = model->saveAttachmentToFolderForUID(uid, folder, true);
    xaDebug() << caller << "BLOB Handler: " << path;
    if (path.isEmpty())
        return;
    // Recorded before the desktop is asked to open it, so that removeTemporaryCopies knows the
    // path whatever the opener does.
    _temporaryFiles.append(path);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainWindowQMLIntegrated::openViewerForAttachment(const QString &uid)
{
    openAttachmentCopy(uid, "void MainWindowQMLIntegrated::openViewerForAttachment(QString)");
}

void MainWindowQMLIntegrated::openAttachment(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::openAttachment(QString)" << uid;
    openViewerForAttachment(uid);
}

void MainWindowQMLIntegrated::viewAttachment(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::viewAttachment(QString)" << uid;
    openViewerForAttachment(uid);
}

// Takes the same route as openViewerForAttachment; just the name in the log differs.
void MainWindowQMLIntegrated::shareAttachment(const QString &uid)
{
    openAttachmentCopy(uid, "void MainWindowQMLIntegrated::shareAttachment(QString)");
}

// Builds the dialog's filter list with the attachment's own suffix first. For "scan.tar.gz" the
// last part is "gz", so the preselected filter is "Default (*.gz)", followed by the fixed image,
// text and XML filters. selectedFilter may be null.
QString MainWindowQMLIntegrated::attachmentSaveFilters(const QString &link, QString *selectedFilter)
{
    const QStringList parts = link.split(QLatin1Char('.'));
    const QString suffix = parts.isEmpty() ? QString() : parts.last();
    const QString selected = QStringLiteral("Default (*.") + suffix + QStringLiteral(")");
    if (selectedFilter)
        *selectedFilter = selected;
    return selected + QStringLiteral(";;")
           + tr("PNG Images (*.png);;JPG Images (*.jpg);;Text files (*.txt);;XML files (*.xml)");
}

void MainWindowQMLIntegrated::saveAttachment(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::saveAttachment(QString)" << uid;
    ActionModel *model = currentModel();
    if (!model)
        return;
    const QString link = model->getAttachmentLinkForUID(uid);
    xaDebug() << "urlhandler" << link;
    QString selected;
    const QString filters = attachmentSaveFilters(link, &selected);
    QString fileName;
    // An installed chooser takes the place of the dialog. Without one, the environment variable
    // keeps the blocking dialog from opening; fileName then stays empty and the call ends as if
    // the user had cancelled.
    if (saveChooser()) {
        fileName = saveChooser()(tr("Save File"), filters, selected);
    } else if (!qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS")) {
        fileName = QFileDialog::getSaveFileName(nullptr, tr("Save File"), QString(), filters, &selected);
    }
    xaDebug() << "fileName" << fileName;
    // A cancelled dialog writes nothing.
    if (fileName.isEmpty())
        return;
    const bool ok = model->saveAttachmentToPathForUID(uid, fileName);
    xaDebug() << "BLOB writeSuccess: " << (ok ? "true" : "false");
    if (!ok)
        return;
    // After a successful write the desktop shows the folder that holds the file, not the file
    // itself.
    const QString folder = QFileInfo(fileName).absolutePath();
    xaDebug() << "savedFolder" << folder;
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool MainWindowQMLIntegrated::copyAssetFile(const QString &sourceFilePath, const QString &destinationFilePath)
{
    xaDebug() << "bool MainWindowQMLIntegrated::copyAssetFile(QString, QString)" << sourceFilePath
              << destinationFilePath;
    // Copied under a temporary name first: a failed copy leaves the file
    // at the destination as it was.
    const QString temporary = destinationFilePath + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a ".part" file left by an interrupted copy would make
    // this one fail.
    QFile::remove(temporary);
    if (!QFile::copy(sourceFilePath, temporary)) {
        xaDebug() << "copyAssetFile" << "Failed to copy " << sourceFilePath << " to " << destinationFilePath;
        return false;
    }
    // QFile::copy hands on the permissions of the source, so a copy of a read-only file would be
    // read-only too. The owner gets read and write access here, while the file at the destination
    // is still untouched.
    if (!QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        xaDebug() << "cannot set Permissions to read / write settings for " << temporary;
        QFile::remove(temporary);
        return false;
    }
    if (QFileInfo::exists(destinationFilePath)) {
        xaDebug() << "File exists and will be removed " << destinationFilePath;
        // QFile::rename does not replace an existing file, so the old one has to go before the
        // finished copy can take its name.
        if (!QFile::remove(destinationFilePath)) {
            xaDebug() << "Failed to remove " << destinationFilePath;
            QFile::remove(temporary);
            return false;
        }
    }
    if (!QFile::rename(temporary, destinationFilePath)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

QString MainWindowQMLIntegrated::copyFileToSharedFilesFolder(const QString &sourcePath, const QString &fileName)
{
    xaDebug() << "QString MainWindowQMLIntegrated::copyFileToSharedFilesFolder(QString, QString)" << sourcePath
              << fileName;
    const QString folder = XAQMLHelper::getSharedFilesFolder();
    if (folder.isEmpty())
        return QString();
    // The name stays inside the shared-files folder.
    const QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    // Only the last part of fileName is used for the destination, while the source keeps the whole
    // of it: "icons/a.png" is read from sourcePath/icons/a.png and written to a.png directly in
    // the shared folder.
    const QString destination = folder + QLatin1Char('/') + name;
    if (!copyAssetFile(sourcePath + QLatin1Char('/') + fileName, destination)) {
        xaDebug() << "copy failed.";
        return QString();
    }
    xaDebug() << "copyFileToSharedFilesFolder" << "copied " << name << " from " << sourcePath << " to" << folder;
    return destination;
}

void MainWindowQMLIntegrated::removeTemporaryCopies()
{
    for (const QString &path : qAsConst(_temporaryFiles)) {
        if (QFileInfo::exists(path))
            QFile::remove(path);
    }
    // Deleting the QTemporaryDir removes the folder and whatever is still in it. The null pointer
    // makes a second call harmless and lets attachmentTempFolder create a new folder if one is
    // asked for again.
    delete _attachmentTempDir;
    _attachmentTempDir = nullptr;
    xaDebug() << "Temp files removed.";
}

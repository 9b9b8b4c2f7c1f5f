// Attachments opened, shared or saved from the task panel: links go to the
// desktop's opener, stored files are written to a private folder of this
// run (removed at every exit) or to a file the user chooses.
#include "controllers/mainwindow/MainWindowAttachments.h"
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
// One chooser shared by all instances, made on first use and unset until setSaveFileChooser
// assigns through this reference.
MainWindowAttachments::SaveFileChooser &saveChooser()
{
    static MainWindowAttachments::SaveFileChooser chooser;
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

// The model is asked for at each use and not kept, so a change of the current model is followed.
// The function may return null; its callers here check for that.
MainWindowAttachments::MainWindowAttachments(std::function<ActionModel *()> currentModel)
    : _currentModel(std::move(currentModel))
{
}

MainWindowAttachments::~MainWindowAttachments()
{
    // Deleting the QTemporaryDir removes the folder from disk. After removeTemporaryCopies the
    // pointer is null and this does nothing.
    delete _attachmentTempDir;
}

void MainWindowAttachments::setSaveFileChooser(SaveFileChooser chooser)
{
    saveChooser() = std::move(chooser);
}

// Returns the same folder on each call as long as it exists on disk, and an empty string if none
// can be made.
QString MainWindowAttachments::attachmentTempFolder()
{
    if (_attachmentTempDir && !QFileInfo(_attachmentTempDir->path()).isDir()) {
        // Removed behind the program's back (a clean-up of the temporary
        // folder): a new one is made, never the old name again.
        delete _attachmentTempDir;
        _attachmentTempDir = nullptr;
    }
    if (!_attachmentTempDir) {
        // Created with owner-only access; removed with its files at exit.
        _attachmentTempDir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quenmark-attachments-XXXXXX"));
        // The invalid object is dropped at once, so the next call tries again and does not hand
        // out the path of a folder that was never created.
        if (!_attachmentTempDir->isValid()) {
            delete _attachmentTempDir;
            _attachmentTempDir = nullptr;
            return QString();
        }
    }
    return _attachmentTempDir->path();
}

// Shared by opening, viewing and sharing. A link goes straight to the desktop without a copy;
// anything else is first written to the temporary folder and then opened from there. The caller's
// name serves the log only.
void MainWindowAttachments::openAttachmentCopy(const QString &uid, const char *caller)
{
    xaDebug() << caller << uid;
    ActionModel *model = _currentModel();
    if (!model)
        return;
    const QString link = model->getAttachmentLinkForUID(uid);
    if (isLinkAttachment(link)) {
        xaDebug() << "URL Handler: " << link;
        QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
        return;
    }
    const QString folder = attachmentTempFolder();
    // Without a folder the model is not asked to write, and the path stays empty, so both kinds of
    // failure end in the one branch below.
    const QString path = folder.isEmpty() ? QString() : model->saveAttachmentToFolderForUID(uid, folder, true);
    xaDebug() << caller << "BLOB Handler: " << path;
    if (path.isEmpty()) {
        // An attachment removed meanwhile (by a sync) has nothing to open.
        if (!model->getAttachmentForUID(uid).isValid())
            return;
        XAQMLHelper dialog;
        dialog.execSimpleDialogWithCloseButton(
            MainWindowQMLIntegrated::tr("The attachment could not be opened"),
            MainWindowQMLIntegrated::tr("No copy of it could be written into the temporary folder %1.")
                .arg(QDir::tempPath()));
        return;
    }
    // The desktop hands the file to another program that may read it after this call has returned,
    // so the copy cannot be deleted here. The path is noted for removeTemporaryCopies.
    _temporaryFiles.append(path);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainWindowAttachments::openViewerForAttachment(const QString &uid)
{
    openAttachmentCopy(uid, "void MainWindowAttachments::openViewerForAttachment(QString)");
}

void MainWindowAttachments::openAttachment(const QString &uid)
{
    xaDebug() << "void MainWindowAttachments::openAttachment(QString)" << uid;
    openViewerForAttachment(uid);
}

void MainWindowAttachments::viewAttachment(const QString &uid)
{
    xaDebug() << "void MainWindowAttachments::viewAttachment(QString)" << uid;
    openViewerForAttachment(uid);
}

// Takes the same way as opening; only the text in the log differs.
void MainWindowAttachments::shareAttachment(const QString &uid)
{
    openAttachmentCopy(uid, "void MainWindowAttachments::shareAttachment(QString)");
}

// Builds the filter list for the save dialog with the attachment's own type in front.
// "report.final.pdf" splits at the dots, the last part is "pdf", and the first filter becomes
// "Default (*.pdf)". selectedFilter may be null.
QString MainWindowAttachments::attachmentSaveFilters(const QString &link, QString *selectedFilter)
{
    const QStringList parts = link.split(QLatin1Char('.'));
    const QString suffix = parts.isEmpty() ? QString() : parts.last();
    // The same text goes to selectedFilter and to the head of the list, because the file dialog
    // finds its preselected filter by comparing the text.
    const QString selected = QStringLiteral("Default (*.") + suffix + QStringLiteral(")");
    if (selectedFilter)
        *selectedFilter = selected;
    return selected + QStringLiteral(";;")
           + MainWindowQMLIntegrated::tr("PNG Images (*.png);;JPG Images (*.jpg);;Text files (*.txt);;XML files (*.xml)");
}

void MainWindowAttachments::saveAttachment(const QString &uid)
{
    xaDebug() << "void MainWindowAttachments::saveAttachment(QString)" << uid;
    ActionModel *model = _currentModel();
    if (!model)
        return;
    const QString link = model->getAttachmentLinkForUID(uid);
    xaDebug() << "urlhandler" << link;
    QString selected;
    const QString filters = attachmentSaveFilters(link, &selected);
    QString fileName;
    // A chooser that is set comes before the dialog. With no chooser and the environment variable
    // set, no window opens, fileName stays empty and the method ends as after a cancel.
    if (saveChooser()) {
        fileName = saveChooser()(MainWindowQMLIntegrated::tr("Save File"), filters, selected);
    } else if (!qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS")) {
        fileName = QFileDialog::getSaveFileName(nullptr, MainWindowQMLIntegrated::tr("Save File"), QString(), filters, &selected);
    }
    xaDebug() << "fileName" << fileName;
    // A cancelled dialog writes nothing.
    if (fileName.isEmpty())
        return;
    const bool ok = model->saveAttachmentToPathForUID(uid, fileName);
    xaDebug() << "BLOB writeSuccess: " << (ok ? "true" : "false");
    if (!ok) {
        // A file already there is left as it was. An attachment removed
        // meanwhile (by a sync) had nothing to save.
        if (!model->getAttachmentForUID(uid).isValid())
            return;
        XAQMLHelper dialog;
        dialog.execSimpleDialogWithCloseButton(MainWindowQMLIntegrated::tr("The attachment could not be saved"),
                                               MainWindowQMLIntegrated::tr("%1 could not be written.").arg(fileName));
        return;
    }
    // On success the folder that holds the new file is opened, not the file itself.
    const QString folder = QFileInfo(fileName).absolutePath();
    xaDebug() << "savedFolder" << folder;
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool MainWindowAttachments::copyAssetFile(const QString &sourceFilePath, const QString &destinationFilePath)
{
    xaDebug() << "bool MainWindowAttachments::copyAssetFile(QString, QString)" << sourceFilePath
              << destinationFilePath;
    // Copied under a temporary name first: a failed copy leaves the file
    // at the destination as it was.
    const QString temporary = destinationFilePath + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a ".part" file left by an interrupted run would make each
    // later copy to this destination fail.
    QFile::remove(temporary);
    if (!QFile::copy(sourceFilePath, temporary)) {
        xaDebug() << "copyAssetFile" << "Failed to copy " << sourceFilePath << " to " << destinationFilePath;
        return false;
    }
    // QFile::copy takes over the permissions of the source. A read-only source, such as a file in
    // the Qt resources, would otherwise give a copy that cannot be written to. From this step on,
    // each failure removes the temporary file before returning.
    if (!QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        xaDebug() << "cannot set Permissions to read / write settings for " << temporary;
        QFile::remove(temporary);
        return false;
    }
    // QFile::rename does not replace an existing file, so the old one has to go first. That
    // happens only when the complete copy already lies beside it.
    if (QFileInfo::exists(destinationFilePath)) {
        xaDebug() << "File exists and will be removed " << destinationFilePath;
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

// Returns the full path of the copy, or an empty string on failure. The source is read with
// fileName as given, but only its last part names the copy: "icons/a.png" is read from the icons
// subfolder and lands as "a.png" directly in the shared folder.
QString MainWindowAttachments::copyFileToSharedFilesFolder(const QString &sourcePath, const QString &fileName)
{
    xaDebug() << "QString MainWindowAttachments::copyFileToSharedFilesFolder(QString, QString)" << sourcePath
              << fileName;
    const QString folder = XAQMLHelper::getSharedFilesFolder();
    if (folder.isEmpty())
        return QString();
    // The name stays inside the shared-files folder.
    const QString name = QFileInfo(fileName).fileName();
    // A fileName ending in a slash has an empty last part, and "." or ".." would name a folder and
    // not a file, so these are refused before anything is copied.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString destination = folder + QLatin1Char('/') + name;
    if (!copyAssetFile(sourcePath + QLatin1Char('/') + fileName, destination)) {
        xaDebug() << "copy failed.";
        return QString();
    }
    xaDebug() << "copyFileToSharedFilesFolder" << "copied " << name << " from " << sourcePath << " to" << folder;
    return destination;
}

// Removes the noted copies first, then the folder with whatever is still in it.
void MainWindowAttachments::removeTemporaryCopies()
{
    for (const QString &path : qAsConst(_temporaryFiles)) {
        if (QFileInfo::exists(path))
            QFile::remove(path);
    }
    delete _attachmentTempDir;
    // Must be null after the delete: the destructor deletes this pointer too, and
    // attachmentTempFolder makes a new folder only when it is null.
    _attachmentTempDir = nullptr;
    xaDebug() << "Temp files removed.";
}

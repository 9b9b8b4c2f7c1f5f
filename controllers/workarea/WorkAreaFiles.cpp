// The work area's files: file choosers, template files, image export.
#include "controllers/workarea/WorkAreaFiles.h"
#include "controllers/workarea/AIActionMapWidget.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QImage>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSaveFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"

namespace {

// Asks for paths, builds free template names, exports and imports projects, and turns the window
// into a PNG file. Path questions go first to one process-wide chooser function, and to Qt's own
// dialogs while none is set. An empty path stands for cancelled or unusable, and the commands stop
// on it. An export asks for a name, makes sure the folder exists, picks a file name that is not
// taken, writes, and then shows the folder. Images are either captured and written here in one
// call or left to the scene's QML, which reports back through the completed and failed handlers.
WorkAreaFiles::FileChooser &fileChooser()
{
    // Built on the first call, so it does not depend on the order in which static objects are set
    // up. It starts empty and tests as false until setFileChooser fills it.
    static WorkAreaFiles::FileChooser chooser;
    return chooser;
}

QString chooseWithDialog(const QString &caption, const QString &startDir, bool folder, const QString &filter)
{
    // The installed chooser is asked before the environment variable is looked at, so it still
    // answers in unattended runs. It is not given the filter and may return a file the dialog
    // would have hidden.
    if (fileChooser())
        return fileChooser()(caption, startDir, folder);
    // Unattended runs have nobody to answer a file dialog.
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        return QString();
    if (folder)
        return QFileDialog::getExistingDirectory(nullptr, caption, startDir,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    return QFileDialog::getOpenFileName(nullptr, caption, startDir,
                                        filter.isEmpty() ? WorkAreaFiles::tr("Files (*.*)") : filter);
}

QString chooseFileToSave(const QString &caption, const QString &proposedFile, const QString &filter)
{
    if (fileChooser())
        return fileChooser()(caption, proposedFile, false);
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        return QString();
    // Without extra options Qt's save dialog asks before an existing file is accepted. A path from
    // an installed chooser comes back with no such question.
    return QFileDialog::getSaveFileName(nullptr, caption, proposedFile, filter);
}

QString firstStandardLocation(QStandardPaths::StandardLocation location)
{
    // value(0) gives an empty string when the platform reports no such location, where first()
    // must not be called on an empty list.
    return QStandardPaths::standardLocations(location).value(0);
}

// The detail ends the message as it is: callers pass the folder, the target file or the already
// translated problem text.
void showSaveTemplateFailed(const QString &detail)
{
    const QString title = WorkAreaFiles::tr("Save as Template failed");
    XAQMLHelper dialog(nullptr);
    dialog.execDialogForApplication(title, title,
                                    WorkAreaFiles::tr("The selected project could not be saved as template. "
                                                          "Please check your selection. ") + detail,
                                    QString(), QString(), QString(), WorkAreaFiles::tr("Close"));
}

} // namespace

void WorkAreaFiles::setFileChooser(FileChooser chooser)
{
    // Passing an empty function brings Qt's dialogs back, since both asking helpers test the
    // chooser before they call it.
    fileChooser() = std::move(chooser);
}

QString WorkAreaFiles::chooseSaveFile(const QString &caption, const QString &proposedFile, const QString &filter)
{
    return chooseFileToSave(caption, proposedFile, filter);
}

QString WorkAreaFiles::chooseFile(const QString &caption, const QString &startDir, bool folder,
                                  const QString &filter)
{
    return chooseWithDialog(caption, startDir, folder, filter);
}

// --- Saving a project as template ------------------------------------------------

// The file a template of that name is written to: unsafe characters become
// "_", a clash gets "_0", "_1" ...; "" when the name is unusable or every
// numbered name is taken.
QString WorkAreaFiles::templateFileForName(const QString &folder, const QString &typed, QString *problem)
{
    // Works on a copy, because the messages quote the name as it was typed. For example "
    // Plan/A.QTB " is trimmed, loses its extension whatever its case, and becomes "Plan_A" once
    // the slash is replaced.
    QString name = typed.trimmed();
    // The extension is added here; a typed one is not doubled.
    if (name.endsWith(QLatin1String(".qtb"), Qt::CaseInsensitive))
        name = name.chopped(4).trimmed();
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // Runs after the extension is cut, so a bare ".qtb" counts as empty and is refused. "../x" is
    // not refused: it is ".._x" by now, and the loop below turns it into "___x".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        if (problem)
            *problem = tr("The name \"%1\" cannot be used.").arg(typed);
        return QString();
    }
    // A leading dot would hide the file from the picker and the file manager.
    for (int i = 0; i < name.size() && name.at(i) == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    // A file name holds at most 255 bytes: room is kept for "_4999", ".qtb"
    // and the names of the file in the making and of its journal; a long
    // name is shortened between characters.
    const int maxBytes = 255 - int(qstrlen("_4999.qtb99.part-journal"));
    // The reserved text is 24 bytes long, which leaves 231 for the name. The size is counted in
    // UTF-8, not in characters: 200 times "é" is 400 bytes and is cut down to 115 characters, or
    // 230 bytes.
    while (name.toUtf8().size() > maxBytes) {
        // A character outside the basic plane takes two QChars. Both go together, as a high
        // surrogate left alone is not valid text.
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
        name = name.trimmed();
    }
    // Made absolute so that the comparison at the end sets two absolute paths side by side, even
    // when folder is relative.
    const QString base = QDir(folder).absolutePath();
    QString candidate = base + QLatin1Char('/') + name + QStringLiteral(".qtb");
    // The plain name is tried first, then "_0" up to "_4999". When "_4999" is taken as well, n has
    // reached 5000 and the search gives up.
    for (int n = 0; QFileInfo::exists(candidate); ++n) {
        if (n > 4999) {
            if (problem)
                *problem = tr("Too many templates named \"%1\".").arg(name);
            return QString();
        }
        candidate = base + QLatin1Char('/') + name + QLatin1Char('_') + QString::number(n) + QStringLiteral(".qtb");
    }
    // The file must lie directly in the folder; a name that still led into another directory would
    // show here as a different parent path.
    if (QFileInfo(candidate).absolutePath() != base) {
        if (problem)
            *problem = tr("The name \"%1\" cannot be used.").arg(typed);
        return QString();
    }
    return candidate;
}

void WorkAreaFiles::exportSelectedProject()
{
    const QString projectUID = _map->selectedLibraryUID();
    if (projectUID.isEmpty() || !_map->model())
        return;
    // The time is written with a dash because a colon is not allowed in Windows file names, and
    // templateFileForName would leave a colon in place.
    const QString suggested = _map->model()->getProjectNameForProjectUID(projectUID, true) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    XAQMLHelper dialog(nullptr);
    // A result of 1 goes on with the export; with any other the command ends without a message.
    if (dialog.execInputForApplication(tr("Save Template"), tr("Save Template"),
                                       tr("Enter the name of your new Project Template."), QString(), QString(),
                                       tr("Cancel"), tr("Save Template"), suggested)
        != 1)
        return;
    const QString folder = XADBHelper::getUDFTemplatePath();
    // mkpath also succeeds when the folder is already there, so this fails only if there is no
    // path or the folder cannot be made.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        showSaveTemplateFailed(folder);
        return;
    }
    QString problem;
    const QString file = templateFileForName(folder, dialog.inputGetLastValue(), &problem);
    if (file.isEmpty()) {
        showSaveTemplateFailed(problem);
        return;
    }
    DBHandler handler;
    if (!handler.exportProjectToTemplateFile(_map->projectModel(), projectUID, file)) {
        showSaveTemplateFailed(file);
        return;
    }
    revealFolder(folder);
}

// "Choose File..." of the template picker: any template file is imported.
void WorkAreaFiles::importProjectFromChosenTemplateFile()
{
    QString start = XADBHelper::getUDFTemplatePath();
    // The export creates the template folder, so it may not exist before a first template is
    // saved; the picker then starts in the documents folder.
    if (start.isEmpty() || !QDir(start).exists())
        start = firstStandardLocation(QStandardPaths::DocumentsLocation);
    const QString file = chooseFile(tr("Choose Template"), start, false, tr("Project Templates (*.qtb)"));
    if (!file.isEmpty())
        _map->importProjectFromTemplateFileRequested(file);
}

void WorkAreaFiles::revealFolder(const QString &path)
{
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void WorkAreaFiles::openUrl(const QString &url)
{
    // The text is parsed as a url, not as a local path. Tolerant mode repairs small slips such as
    // an unencoded space instead of rejecting the url.
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

namespace {
// --- Image export ---------------------------------------------------------------
void tellExportFailed(const QString &filePath, const QString &reason)
{
    xaDebug() << "IMAGE EXPORT FAILED" << filePath << reason;
    XAQMLHelper helper(nullptr);
    // Both values go in through one arg call, so a file name that itself contains "%2" is shown as
    // it is and not filled with the reason.
    helper.execSimpleDialogWithCloseButton(
        WorkAreaFiles::tr("The image could not be saved"),
        WorkAreaFiles::tr("\"%1\" was not written: %2").arg(QFileInfo(filePath).fileName(), reason));
}

// A local path as a file url: "#", "?" and "%" stay part of the path.
void openWithDefaultViewer(const QString &filePath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}
} // namespace

bool WorkAreaFiles::writeImageToFile(const QImage &image, const QString &filePath)
{
    // Written beside the target and renamed over it only when complete:
    // a failed export leaves an existing file as it was.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        tellExportFailed(filePath, file.errorString());
        return false;
    }
    if (!image.save(&file, "PNG")) {
        // Marks the temporary file for discarding, so the half-written data never replaces the
        // target.
        file.cancelWriting();
        tellExportFailed(filePath, tr("The image could not be encoded as PNG."));
        return false;
    }
    // Write errors met while encoding, such as a full disk, also surface here: QSaveFile remembers
    // them and refuses the rename.
    if (!file.commit()) {
        tellExportFailed(filePath, file.errorString());
        return false;
    }
    return true;
}

void WorkAreaFiles::grabWindowToFile(const QString &filePath)
{
    QQuickItem *root = _map->sceneRoot();
    QQuickWindow *w = root ? root->window() : nullptr;
    if (!w)
        return;
    QImage image = w->grabWindow();
    if (image.isNull() && w->contentItem()) {
        // Platforms that cannot read a window back (offscreen, some
        // compositors) still render its items into an image.
        QSharedPointer<QQuickItemGrabResult> grab = w->contentItem()->grabToImage();
        // grabToImage returns a null pointer when the grab cannot be started; the image then stays
        // null and is reported below.
        if (grab) {
            QEventLoop loop;
            QObject::connect(grab.data(), &QQuickItemGrabResult::ready, &loop, &QEventLoop::quit);
            // Ends the wait after five seconds if ready never comes. The loop is the timer's
            // context object, so a timer still pending goes away with it.
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            // Leaving out user input keeps a click or key from starting another command while this
            // one waits.
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            image = grab->image();
        }
    }
    if (image.isNull()) {
        tellExportFailed(filePath, tr("The window could not be captured."));
        return;
    }
    if (writeImageToFile(image, filePath))
        openWithDefaultViewer(filePath);
}

void WorkAreaFiles::grabScreenshotToFile(const QString &filePath)
{
    QQuickItem *root = _map->sceneRoot();
    // Untyped parameters of a QML function appear as QVariant in its signature, so the lookup has
    // to spell it that way. A scene without the function is passed over silently.
    if (root && root->metaObject()->indexOfMethod("saveScreenshot(QVariant)") >= 0)
        QMetaObject::invokeMethod(root, "saveScreenshot", Q_ARG(QVariant, QVariant(filePath)));
}

void WorkAreaFiles::grabToFileCompleted(const QString &filePath)
{
    openWithDefaultViewer(filePath);
}

void WorkAreaFiles::grabToFileFailed(const QString &filePath)
{
    tellExportFailed(filePath, tr("The image could not be written to this place."));
}

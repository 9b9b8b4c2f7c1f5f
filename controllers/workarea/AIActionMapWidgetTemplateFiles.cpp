// The file and folder choosers of the work area's commands (replaceable in
// tests), saving a library project as a template and importing a chosen
// template file. The attachment commands are in controllers/taskpanel.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QDesktopServices>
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

// The choosers share one replaceable function, kept in a function-local static and so common to
// all widgets; while it is unset, they open the system dialogs. An empty path means that nothing
// was chosen, and callers then stop without a message. Saving a template runs from the name dialog
// through templateFileForName to the database export and ends by opening the folder, with each
// failure after the name dialog shown to the user. Importing only picks a file and passes it on.
AIActionMapWidget::FileChooser &fileChooser()
{
    static AIActionMapWidget::FileChooser chooser;
    return chooser;
}

// The replacement is asked first, so it also answers in runs where the environment variable
// suppresses dialogs. It is not given the filter. An empty filter offers all files in the real
// dialog.
QString chooseWithDialog(const QString &caption, const QString &startDir, bool folder, const QString &filter)
{
    if (fileChooser())
        return fileChooser()(caption, startDir, folder);
    // Unattended runs have nobody to answer a file dialog.
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        return QString();
    if (folder)
        return QFileDialog::getExistingDirectory(nullptr, caption, startDir,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    return QFileDialog::getOpenFileName(nullptr, caption, startDir,
                                        filter.isEmpty() ? AIActionMapWidget::tr("Files (*.*)") : filter);
}

// The replacement gets false for the folder argument here as well, so it cannot tell saving from
// opening by that argument.
QString chooseFileToSave(const QString &caption, const QString &proposedFile, const QString &filter)
{
    if (fileChooser())
        return fileChooser()(caption, proposedFile, false);
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        return QString();
    return QFileDialog::getSaveFileName(nullptr, caption, proposedFile, filter);
}

// value(0) gives an empty string when the platform reports no such location.
QString firstStandardLocation(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::standardLocations(location).value(0);
}

// The detail is put behind the general text: callers pass the folder, the problem with the name or
// the target file, depending on the step that failed.
void showSaveTemplateFailed(const QString &detail)
{
    const QString title = AIActionMapWidget::tr("Save as Template failed");
    XAQMLHelper dialog(nullptr);
    dialog.execDialogForApplication(title, title,
                                    AIActionMapWidget::tr("The selected project could not be saved as template. "
                                                          "Please check your selection. ") + detail,
                                    QString(), QString(), QString(), AIActionMapWidget::tr("Close"));
}

} // namespace

void AIActionMapWidget::setFileChooser(FileChooser chooser)
{
    // This replaces the function for every widget at once; an empty one brings the system dialogs
    // back.
    fileChooser() = std::move(chooser);
}

QString AIActionMapWidget::chooseSaveFile(const QString &caption, const QString &proposedFile, const QString &filter)
{
    return chooseFileToSave(caption, proposedFile, filter);
}

QString AIActionMapWidget::chooseFile(const QString &caption, const QString &startDir, bool folder,
                                      const QString &filter)
{
    return chooseWithDialog(caption, startDir, folder, filter);
}

ActionModel *AIActionMapWidget::rowModel() const
{
    return modelForCurrentPanel();
}

// --- Saving a project as template ------------------------------------------------

// The file a template of that name is written to: unsafe characters become
// "_", a clash gets "_0", "_1" ...; "" when the name is unusable or every
// numbered name is taken.
QString AIActionMapWidget::templateFileForName(const QString &folder, const QString &typed, QString *problem)
{
    QString name = typed.trimmed();
    // The characters are replaced in place, so "a/b" becomes "a_b" and the name stays a single
    // path segment.
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // Blanks were trimmed above, so a name of blanks only ends here. The message quotes the text
    // as typed, and problem may be null.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        if (problem)
            *problem = tr("The name \"%1\" cannot be used.").arg(typed);
        return QString();
    }
    // The base is made absolute because the check at the end compares it with another absolute
    // path.
    const QString base = QDir(folder).absolutePath();
    QString candidate = base + QLatin1Char('/') + name + QStringLiteral(".qtb");
    // If "Plan.qtb" and "Plan_0.qtb" exist, the loop stops at "Plan_1.qtb". The last name tried is
    // "Plan_4999.qtb"; if that exists too, n reaches 5000 and the method gives up.
    for (int n = 0; QFileInfo::exists(candidate); ++n) {
        if (n > 4999) {
            if (problem)
                *problem = tr("Too many templates named \"%1\".").arg(name);
            return QString();
        }
        candidate = base + QLatin1Char('/') + name + QLatin1Char('_') + QString::number(n) + QStringLiteral(".qtb");
    }
    // The finished path must still lie directly in the base folder, whatever the name contained.
    if (QFileInfo(candidate).absolutePath() != base) {
        if (problem)
            *problem = tr("The name \"%1\" cannot be used.").arg(typed);
        return QString();
    }
    return candidate;
}

void AIActionMapWidget::exportSelectedProject()
{
    // The delay lets the caller return to the event loop before the modal dialog opens.
    QTimer::singleShot(1, this, &AIActionMapWidget::_exportSelectedProject);
}

void AIActionMapWidget::_exportSelectedProject()
{
    const QString projectUID = selectedLibraryUID();
    if (projectUID.isEmpty() || !model())
        return;
    // Hour and minute are joined by a dash: Windows file names allow no colon, and
    // templateFileForName would not replace one.
    const QString suggested = model()->getProjectNameForProjectUID(projectUID, true) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    XAQMLHelper dialog(nullptr);
    // Any result other than 1 ends the command without a message.
    if (dialog.execInputForApplication(tr("Save Template"), tr("Save Template"),
                                       tr("Enter the name of your new Project Template."), QString(), QString(),
                                       tr("Cancel"), tr("Save Template"), suggested)
        != 1)
        return;
    const QString folder = XADBHelper::getUDFTemplatePath();
    // mkpath creates missing parent folders and also succeeds when the folder already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        showSaveTemplateFailed(folder);
        return;
    }
    QString problem;
    // The typed name is read from the dialog object after it has closed, so the object has to live
    // until here.
    const QString file = templateFileForName(folder, dialog.inputGetLastValue(), &problem);
    if (file.isEmpty()) {
        showSaveTemplateFailed(problem);
        return;
    }
    DBHandler handler;
    if (!handler.exportProjectToTemplateFile(projectModel(), projectUID, file)) {
        showSaveTemplateFailed(file);
        return;
    }
    revealFolder(folder);
}

// "Choose File..." of the template picker: any template file is imported.
void AIActionMapWidget::importProjectFromChosenTemplateFile()
{
    QString start = XADBHelper::getUDFTemplatePath();
    // Before the template folder exists, the search starts in the documents folder.
    if (start.isEmpty() || !QDir(start).exists())
        start = firstStandardLocation(QStandardPaths::DocumentsLocation);
    const QString file = chooseFile(tr("Choose Template"), start, false, tr("Project Templates (*.qtb)"));
    if (!file.isEmpty())
        importProjectFromTemplateFileRequested(file);
}

void AIActionMapWidget::revealFolder(QString basefn)
{
    // fromLocalFile turns the path into a "file:" address, which openUrl needs to recognise it as
    // local.
    if (!basefn.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(basefn));
}

void AIActionMapWidget::openUrl(QString url)
{
    // Tolerant parsing accepts addresses with small mistakes, such as a space that should be
    // encoded.
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

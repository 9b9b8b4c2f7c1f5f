// Attachments of the current task: adding files and web links, the option
// pickers, previews, removal with a question, saving all attachments of the
// selection, and saving a library project as a template (thumbnails are in
// AIActionMapWidgetThumbnails.cpp).
#include "controllers/workarea/AIActionMapWidget.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QQuickItem>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "core/DataObject.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/PickerActionObject.h"
#include "models/ProjectListModel.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"

namespace {

// Holds the replaceable chooser as a function-local static, so it is created on first use and
// shared by both dialog helpers below. It starts out empty, and setFileChooser fills it through
// the returned reference.
AIActionMapWidget::FileChooser &fileChooser()
{
    static AIActionMapWidget::FileChooser chooser;
    return chooser;
}

// Takes the path from the first source that applies: the installed chooser, nothing at all in an
// unattended run, or the native dialog. An empty result means no choice was made, and callers must
// stop on it. The chooser is not given the filter, so it may return a kind of file the dialog
// would have hidden.
QString chooseFile(const QString &caption, const QString &startDir, bool folder, const QString &filter = QString())
{
    // The chooser is asked before the environment is checked, so an unattended run that installs
    // one still gets its paths.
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

// Uses the same order of sources as chooseFile, but for a file that need not exist yet. The
// chooser is called with its folder argument false, just as for opening a file.
QString chooseFileToSave(const QString &caption, const QString &proposedFile, const QString &filter)
{
    if (fileChooser())
        return fileChooser()(caption, proposedFile, false);
    // The test is whether the variable is set at all, so a value of 0 suppresses the dialog too.
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        return QString();
    return QFileDialog::getSaveFileName(nullptr, caption, proposedFile, filter);
}

QString firstStandardLocation(QStandardPaths::StandardLocation location)
{
    // value(0) gives an empty string when the platform reports no such location, where at(0) would
    // be out of range.
    return QStandardPaths::standardLocations(location).value(0);
}

// Judges by the end of the link alone, in upper case so that "photo.Jpeg" matches. The file is not
// opened, and a picture link that goes on after the extension, for instance with a query, does not
// count as an image.
bool isImageLink(const QString &link)
{
    const QString upper = link.toUpper();
    return upper.endsWith(QLatin1String(".JPG")) || upper.endsWith(QLatin1String(".JPEG"))
        || upper.endsWith(QLatin1String(".PNG"));
}

void showSimpleError(const QString &title, const QString &text)
{
    XAQMLHelper dialog(nullptr);
    dialog.execSimpleDialogWithCloseButton(title, text);
}

// Callers delete on a result of 1 and treat every other code as a refusal, so the order of the two
// button texts matters.
int askToDelete(const QString &title, const QString &text)
{
    XAQMLHelper dialog(nullptr);
    return dialog.execDialogForApplication(title, title, text, QString(), QString(), AIActionMapWidget::tr("Cancel"),
                                           AIActionMapWidget::tr("Delete"));
}

void showSaveAttachmentsFailed()
{
    XAQMLHelper dialog(nullptr);
    dialog.execDialogForApplication(AIActionMapWidget::tr("Save attachments"),
                                    AIActionMapWidget::tr("Error saving attachments"),
                                    AIActionMapWidget::tr("An error occurred while saving attachments. Please check "
                                                          "write privileges and available space."),
                                    QString(), QString(), AIActionMapWidget::tr("Close"), QString());
}

// The detail is appended to the translated sentences as it stands. Callers pass either the reason
// given by templateFileForName or the path that failed.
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

// Replaces the chooser for the whole process, not for one widget, because its holder is static.
// Passing an empty chooser brings the normal dialogs back.
void AIActionMapWidget::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

// Makes the save dialog reachable from other source files, which cannot call the helper in the
// unnamed namespace, and so keeps them on the same chooser and unattended rule.
QString AIActionMapWidget::chooseSaveFile(const QString &caption, const QString &proposedFile, const QString &filter)
{
    return chooseFileToSave(caption, proposedFile, filter);
}

ActionModel *AIActionMapWidget::rowModel() const
{
    return modelForCurrentPanel();
}

// --- Adding -------------------------------------------------------------------

namespace {

// Makes the task the only selection unless exactly one row is selected.
void selectForAttachment(AIActionMapWidget *map, const QString &uid)
{
    // The attachment goes to the uid the caller passes on, not to the selection, so leaving early
    // here does not stop the adding.
    if (map->selectionCount() == 1 || !map->model())
        return;
    // A task that is not in the model shown gives an invalid index, and the selection then stays
    // as it was.
    const QModelIndex index = map->model()->indexForUID(uid, QString());
    if (index.isValid())
        map->changeSelectionByIndex(QString(), index, 0);
}

} // namespace

// Closes the pickers before the file dialog opens, then adjusts the selection. Choosing, adding
// and refreshing all happen inside this call, unlike addWebLinkToItem, which returns before its
// dialog appears.
void AIActionMapWidget::addAttachmentToItem(QString uid)
{
    xaDebug() << "AIActionMapWidget::addAttachmentToItem" << uid;
    closeAllPickers(nullptr, false);
    if (uid.isEmpty())
        return;
    selectForAttachment(this, uid);
    _addAttachmentOnDesktopToItem(uid);
}

void AIActionMapWidget::_addAttachmentOnDesktopToItem(QString uid)
{
    const QString path = chooseFile(tr("Add Attachment"),
                                    firstStandardLocation(QStandardPaths::DocumentsLocation), false);
    if (path.isEmpty())
        return;
    // The model is handed a file URL as text rather than a bare path, so callers of
    // _addAttachmentWithPathToItem should pass that form as well.
    _addAttachmentWithPathToItem(QUrl::fromLocalFile(path).toString(), uid);
}

// Does the actual adding once a file is known: permission first, then the model, then the refresh.
// An empty file name or uid ends it silently, while a read-only task or a refusal by the model is
// shown to the user.
void AIActionMapWidget::_addAttachmentWithPathToItem(QString filename, QString uid)
{
    if (filename.isEmpty() || uid.isEmpty())
        return;
    ActionModel *model = rowModel();
    if (!model)
        return;
    if (!canModifyTask(uid)) {
        showSimpleError(tr("Error adding attachment"), tr("This task is read-only."));
        return;
    }
    if (!model->addAttachmentToUID(filename, uid, 0)) {
        // The model leaves its reason in lastAttachmentError. It is copied and cleared before the
        // dialog opens, so that a later failure cannot show this old text.
        const QString text = model->lastAttachmentError;
        model->lastAttachmentError.clear();
        showSimpleError(tr("Error adding attachment"), text);
        return;
    }
    // The task's own row is reloaded first, because attachmentsChangedForUID refreshes the current
    // row, which may be a different one.
    reloadNodeAfterExternalValueChange(uid);
    attachmentsChangedForUID(uid);
}

void AIActionMapWidget::addAttachmentToCurrentItem()
{
    // With several rows selected there is no single target, so nothing happens unless the count is
    // exactly 1.
    if (selectionCount() != 1)
        return;
    const QString uid = currentUID();
    if (!uid.isEmpty())
        addAttachmentToItem(uid);
}

// Works on the current row however many rows are selected, unlike addAttachmentToCurrentItem. The
// file dialog has ended when addAttachmentToItem returns, so the row is reloaded and selected
// again at once, even after a cancel.
void AIActionMapWidget::addAttachmentToSelection()
{
    const QString uid = currentUID();
    if (uid.isEmpty())
        return;
    addAttachmentToItem(uid);
    reloadNode(currentIndex());
    selectIndex(currentIndex());
}

void AIActionMapWidget::addWebLinkToItem(QString uid)
{
    closeAllPickers(nullptr, false);
    if (uid.isEmpty())
        return;
    selectForAttachment(this, uid);
    // The uid travels in a member because the timer calls a slot without arguments. A second
    // request before the timer fires replaces the first.
    _pendingWebLinkUID = uid;
    // The dialog opens after the picker's own call has returned.
    QTimer::singleShot(1, this, &AIActionMapWidget::_addWebLinkToItem);
}

// Runs from the timer set in addWebLinkToItem. The typed text is checked before the model is
// touched, and the steps after that are the same as for a file.
void AIActionMapWidget::_addWebLinkToItem()
{
    const QString uid = _pendingWebLinkUID;
    if (uid.isEmpty())
        return;
    XAQMLHelper dialog(nullptr);
    const int code = dialog.execInputForApplication(tr("Add Web Link"), tr("Add Web Link"),
                                                    tr("Enter the URL of your Web Link."), QString(), QString(),
                                                    tr("Cancel"), tr("Add Web Link"), QStringLiteral("http://"));
    // Any code other than 1 counts as a cancel, and the typed text is then dropped without a
    // message.
    if (code != 1)
        return;
    // Trimming comes first so that a pasted address with blanks around it is accepted. The error
    // text below quotes the trimmed form.
    const QString typed = dialog.inputGetLastValue().trimmed();
    const QString title = tr("Error adding web link attachment");
    // Only a text that makes an address with a scheme (and a host for web
    // pages) is stored; "http://" alone or loose words are refused.
    const QUrl url = QUrl::fromUserInput(typed);
    // fromUserInput adds http to a text typed without a scheme, so an empty scheme here means the
    // text could not be read as an address.
    const QString scheme = url.scheme().toLower();
    if (typed.isEmpty() || !url.isValid() || scheme.isEmpty()
        || ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty())) {
        showSimpleError(title, tr("\"%1\" is not a valid web address.").arg(typed));
        return;
    }
    // Model and permission are looked up after the dialog has closed, since panel and task may
    // have changed while it was open.
    ActionModel *model = rowModel();
    if (!model)
        return;
    if (!canModifyTask(uid)) {
        showSimpleError(title, tr("This task is read-only."));
        return;
    }
    if (!model->addURLAttachmentToUID(url.toString(), uid)) {
        const QString text = model->lastAttachmentError;
        model->lastAttachmentError.clear();
        showSimpleError(title, text);
        return;
    }
    reloadNodeAfterExternalValueChange(uid);
    attachmentsChangedForUID(uid);
}

// Brings one row up to date after its data changed outside the row's own editor. A uid that is not
// in the current panel's model is ignored.
void AIActionMapWidget::reloadNodeAfterExternalValueChange(QString uid)
{
    ActionModel *model = rowModel();
    if (!model)
        return;
    const QModelIndex index = model->indexForUID(uid, QString());
    if (!index.isValid())
        return;
    // In the dashboard style the model's item is reloaded and its index updated; the other styles
    // go through reloadNode.
    if (_mapStyle == XA_MapStyle_Dashboard) {
        model->reloadItemAtIndex(index);
        update(index);
        return;
    }
    reloadNode(index);
}

// --- Lists and pickers --------------------------------------------------------

QList<QObject *> AIActionMapWidget::attachmentModel(QString uid)
{
    // An empty uid or a missing model leaves the previous list alive, because its holder is
    // released further down.
    if (uid.isEmpty() || !model())
        return {};
    // The previous list is freed through the event loop and not at once, as QML may still be using
    // its entries while it asks for the new ones.
    if (_attachmentListHolder)
        _attachmentListHolder->deleteLater();
    auto *holder = new QObject(this);
    _attachmentListHolder = holder;
    const QList<QObject *> list = model()->getAttachmentNameListForUID(uid, false);
    // Each entry becomes a child of the holder, so one deleteLater on the holder frees the whole
    // list. The holder itself belongs to the widget, which frees the last list.
    for (QObject *entry : list)
        entry->setParent(holder);
    return list;
}

// The second text of each entry is the code that addAttachmentActionPickerSelection compares with.
// It must stay untranslated and equal in both places.
QList<QObject *> AIActionMapWidget::addAttachmentActionPickerList()
{
    return PickerActionObject::makeList(this, QStringLiteral("addAttachment"),
                                        {{tr("File"), QStringLiteral("FILE"), QString()},
                                         {tr("Web Link"), QStringLiteral("URL_INPUT"), QString()}});
}

// FILE runs its dialog inside this call, while URL_INPUT just starts a timer. An unknown action
// does nothing, and the result is 0 in every case.
int AIActionMapWidget::addAttachmentActionPickerSelection(QString action, QString addToTaskUID)
{
    if (addToTaskUID.isEmpty())
        return 0;
    if (action == QLatin1String("FILE"))
        addAttachmentToItem(addToTaskUID);
    else if (action == QLatin1String("URL_INPUT"))
        addWebLinkToItem(addToTaskUID);
    return 0;
}

// Builds the menu from the attachment's type and its link. A FILE ending in ".png" gets Preview
// and Set as Thumbnail, a FILE ending in ".pdf" gets neither, and a URL without a picture ending
// gets the thumbnail entry alone. View, Save and Delete are offered for all types.
QList<QObject *> AIActionMapWidget::attachmentOptionsActionPickerList(QString attachmentUID)
{
    if (attachmentUID.isEmpty() || !model())
        return {};
    const QString type = model()->getAttachmentTypeForAttachmentUID(attachmentUID);
    const QString link = model()->getAttachmentLinkForAttachmentUID(attachmentUID);
    const bool image = isImageLink(link);
    QList<QStringList> entries;
    if (type == QLatin1String("PictureMemo") || image)
        entries << QStringList{tr("Preview"), QStringLiteral("PREVIEW"), QString()};
    // Links become a picture of their page; stored pictures themselves.
    if (type == QLatin1String("URL") || type == QLatin1String("PictureMemo")
        || (type == QLatin1String("FILE") && image))
        entries << QStringList{tr("Set as Thumbnail"), QStringLiteral("THUMBNAIL"), QString()};
    // An entry with the code "-" and no label separates the groups of the menu.
    entries << QStringList{QString(), QStringLiteral("-"), QString()}
            << QStringList{tr("View (External)"), QStringLiteral("VIEW"), QString()}
            << QStringList{tr("Save as..."), QStringLiteral("SAVE"), QString()}
            << QStringList{QString(), QStringLiteral("-"), QString()}
            << QStringList{tr("Delete"), QStringLiteral("DELETE"), QString()};
    return PickerActionObject::makeList(this, QStringLiteral("attachmentOptions"), entries);
}

// Maps the picker's codes to the methods below. THUMBNAIL, which attachmentOptionsActionPickerList
// offers under conditions, is not checked against the type again here.
int AIActionMapWidget::attachmentOptionsActionPickerSelection(QString action, QString attachmentUID)
{
    if (attachmentUID.isEmpty())
        return 0;
    if (action == QLatin1String("PREVIEW"))
        previewAttachment(attachmentUID);
    else if (action == QLatin1String("VIEW"))
        viewAttachment(attachmentUID);
    else if (action == QLatin1String("SHARE"))
        shareAttachment(attachmentUID);
    else if (action == QLatin1String("SAVE"))
        saveAttachment(attachmentUID);
    else if (action == QLatin1String("THUMBNAIL"))
        setAttachmentAsThumbnailForCurrentTask(attachmentUID);
    else if (action == QLatin1String("DELETE"))
        removeAttachment(attachmentUID);
    return 0;
}

// This method and the four after it just emit a signal, so the work is done by whoever is
// connected, and nothing is reported back to the caller.
void AIActionMapWidget::viewAttachment(QString uid) { emit viewAttachmentRequested(uid); }
void AIActionMapWidget::shareAttachment(QString uid) { emit shareAttachmentRequested(uid); }
void AIActionMapWidget::saveAttachment(QString uid) { emit saveAttachmentRequested(uid); }
void AIActionMapWidget::openExternalViewerForAttachment(QString uid) { emit openViewerForAttachment(uid); }
void AIActionMapWidget::openAttachment(QString uid) { emit openAttachmentRequested(uid); }

// Shrinks a picture so that its longer side fits the limit, keeping its proportions and never
// enlarging it. At a scale of 1.5 the limit is 1536, so 3000 x 2000 becomes 1536 x 1024, and 800 x
// 600 is returned as it is.
QImage AIActionMapWidget::previewImage(const QImage &image, qreal scale)
{
    if (image.isNull() || image.width() == 0)
        return QImage();
    const int limit = int(scale * 1024);
    // A square picture takes the height branch below, which gives the same size as the width
    // branch would.
    if (image.width() > image.height())
        return image.width() > limit ? image.scaledToWidth(limit, Qt::FastTransformation) : image;
    return image.height() > limit ? image.scaledToHeight(limit, Qt::FastTransformation) : image;
}

// Hands the picture to QML as text: it is scaled down, written as PNG into memory and encoded as a
// base64 data URL, so no temporary file is needed.
void AIActionMapWidget::previewAttachment(QString uid)
{
    QQuickItem *layout = findItem(QStringLiteral("mapLayoutItem"));
    if (!layout || !model())
        return;
    // The limit is in device pixels, so a screen with a higher ratio gets a larger preview.
    // Without a primary screen the ratio stays 1.
    qreal scale = 1.0;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        scale = screen->devicePixelRatio();
    const QImage preview = previewImage(model()->getAttachmentAsImageForAttachmentUID(uid), scale);
    QString text;
    if (!preview.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        preview.save(&buffer, "PNG");
        text = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }
    // The call is made with an empty text too when there is no picture, so the QML function has to
    // cope with that.
    callQml(layout, "showAttachmentPreviewBase64Image", {text});
}

// Refreshes what shows attachments: the current row, the inspector values, the inspector's list
// and the open picker. The uid is not used, so a change to another row needs its own reload, as
// the adding methods do.
void AIActionMapWidget::attachmentsChangedForUID(QString uid)
{
    Q_UNUSED(uid)
    reloadNode(currentIndex());
    loadInspectorValues();
    // Both items are looked up on each call and may be missing, in which case that part of the
    // refresh is skipped.
    if (QQuickItem *list = findItem(QStringLiteral("inspectorAttachments")))
        callQml(list, "reload");
    if (QQuickItem *layout = findItem(QStringLiteral("mapLayoutItem")))
        callQml(layout, "reloadAttachmentPicker");
}

// --- Removal ------------------------------------------------------------------

void AIActionMapWidget::removeThumbnailForTaskUID(QString uid)
{
    // Stores the uid and returns, so the question opens from the event loop and not inside the
    // call that asked for the removal.
    _pendingRemoveThumbnailUID = uid;
    QTimer::singleShot(1, this, &AIActionMapWidget::_removeThumbnail);
}

// Checks the task before asking, so nobody confirms a deletion that would then be refused. On a
// refusal nothing has been changed apart from the closed pickers.
void AIActionMapWidget::_removeThumbnail()
{
    closeAllPickers(nullptr, false);
    const QString uid = _pendingRemoveThumbnailUID;
    if (uid.isEmpty() || !model() || !canModifyTask(uid))
        return;
    if (askToDelete(tr("Delete Thumbnail"), tr("Are you sure you want to permanently delete this thumbnail? This "
                                               "action cannot be undone.")) != 1)
        return;
    model()->removeThumbnailForTaskUID(uid);
    attachmentsChangedForUID(uid);
}

// Deferred in the same way as removeThumbnailForTaskUID, but with its own member, so that one
// pending request does not overwrite the other.
void AIActionMapWidget::removeAttachment(QString uid)
{
    _pendingRemoveAttachmentUID = uid;
    QTimer::singleShot(1, this, &AIActionMapWidget::_removeAttachment);
}

// The uid stored here names an attachment, while the permission belongs to a task, so the current
// task is looked up for the check.
void AIActionMapWidget::_removeAttachment()
{
    closeAllPickers(nullptr, false);
    const QString uid = _pendingRemoveAttachmentUID;
    if (uid.isEmpty() || !model())
        return;
    const QString taskUID = currentUID();
    if (!taskUID.isEmpty() && !canModifyTask(taskUID))
        return;
    if (askToDelete(tr("Delete Attachment"), tr("Are you sure you want to permanently delete this attachment? This "
                                                "action cannot be undone.")) != 1)
        return;
    model()->removeAttachment(uid);
    attachmentsChangedForUID(taskUID);
}

// --- Saving all attachments of the selection -----------------------------------

QStringList AIActionMapWidget::getAttachmentListForSelection()
{
    // Rows come from the current panel's model, and without one the list is empty.
    ActionModel *rows = rowModel();
    if (!rows)
        return {};
    QStringList result;
    for (const QString &uid : selectedUIDs()) {
        for (const QString &attachment : rows->getAttachmentListForUID(uid, false)) {
            // An attachment listed by several selected tasks is taken once, at its first position:
            // lists a, b and b, c give a, b, c.
            if (!result.contains(attachment))
                result << attachment;
        }
    }
    return result;
}

void AIActionMapWidget::saveAllAttachments()
{
    saveAttachmentsForSelection();
}

void AIActionMapWidget::saveAttachmentsForSelection()
{
    // Checked before the timer starts, so the folder dialog does not open when there is nothing to
    // save.
    if (!getAttachmentListForSelection().isEmpty())
        QTimer::singleShot(1, this, &AIActionMapWidget::_saveAttachmentsForSelectionOnDesktop);
}

void AIActionMapWidget::_saveAttachmentsForSelectionOnDesktop()
{
    const QString folder = chooseFile(tr("Save Attachments to"),
                                      firstStandardLocation(QStandardPaths::DownloadLocation), true);
    if (folder.isEmpty())
        return;
    // The list is gathered after the folder was chosen and not passed on from the earlier check,
    // so it matches the selection at the time of writing.
    const QStringList list = getAttachmentListForSelection();
    ActionModel *model = rowModel();
    if (list.isEmpty() || !model)
        return;
    int written = 0;
    int failed = 0;
    for (const QString &uid : list) {
        // An empty result stands for a failed save. The loop goes on after it, so one bad
        // attachment does not hold back the rest.
        if (model->saveAttachmentToFolderForUID(uid, folder, false).isEmpty())
            ++failed;
        else
            ++written;
    }
    // Both outcomes can apply together: with three files written and one failed, the folder opens
    // and the error is shown as well.
    if (written > 0)
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    if (failed > 0)
        showSaveAttachmentsFailed();
}

// Saves to a folder the caller already knows, without a folder dialog. It ends with a message in
// the success case instead of opening the folder.
void AIActionMapWidget::_saveAttachmentsForSelectionWithPath(QString dir)
{
    if (dir.isEmpty() || !rowModel())
        return;
    int failed = 0;
    for (const QString &uid : getAttachmentListForSelection()) {
        if (rowModel()->saveAttachmentToFolderForUID(uid, dir, false).isEmpty())
            ++failed;
    }
    if (failed > 0) {
        showSaveAttachmentsFailed();
        return;
    }
    XAQMLHelper dialog(nullptr);
    dialog.execDialogForApplication(tr("Save attachments"), tr("Attachments saved"),
                                    tr("Your attachments have been saved successfully at ") + dir, QString(),
                                    QString(), tr("Close"), QString());
}

// --- Saving a project as template ------------------------------------------------

// The file a template of that name is written to: unsafe characters become
// "_", a clash gets "_0", "_1" ...; "" when the name is unusable or every
// numbered name is taken.
QString AIActionMapWidget::templateFileForName(const QString &folder, const QString &typed, QString *problem)
{
    // Blanks at the ends go first, then separators and control characters are replaced, so " a/b "
    // becomes "a_b" and cannot point into a subfolder.
    QString name = typed.trimmed();
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        if (problem)
            *problem = tr("The name \"%1\" cannot be used.").arg(typed);
        return QString();
    }
    // The absolute form is needed for the comparison at the end, where a relative folder would not
    // equal the file's absolute path.
    const QString base = QDir(folder).absolutePath();
    QString candidate = base + QLatin1Char('/') + name + QStringLiteral(".qtb");
    // The plain name is tried first. If "Plan.qtb" exists, the loop tries "Plan_0.qtb", then
    // "Plan_1.qtb", and stops at the first free one.
    for (int n = 0; QFileInfo::exists(candidate); ++n) {
        // The last number tried is 4999, which makes 5000 numbered names. The limit keeps the loop
        // from running on without end.
        if (n > 4999) {
            if (problem)
                *problem = tr("Too many templates named \"%1\".").arg(name);
            return QString();
        }
        candidate = base + QLatin1Char('/') + name + QLatin1Char('_') + QString::number(n) + QStringLiteral(".qtb");
    }
    // A last check that the finished path lies directly in the folder, whatever the replacement
    // above has let through.
    if (QFileInfo(candidate).absolutePath() != base) {
        if (problem)
            *problem = tr("The name \"%1\" cannot be used.").arg(typed);
        return QString();
    }
    return candidate;
}

void AIActionMapWidget::exportSelectedProject()
{
    QTimer::singleShot(1, this, &AIActionMapWidget::_exportSelectedProject);
}

// Goes from the library's selected project to a name, a folder and a free file name, and exports
// last. Each failure ends the method with its own detail in the message.
void AIActionMapWidget::_exportSelectedProject()
{
    const QString projectUID = selectedLibraryUID();
    if (projectUID.isEmpty() || !model())
        return;
    // Date and time make a clash with earlier templates unlikely. The time is written with a
    // hyphen because a colon is not allowed in Windows file names.
    const QString suggested = model()->getProjectNameForProjectUID(projectUID, true) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    XAQMLHelper dialog(nullptr);
    if (dialog.execInputForApplication(tr("Save Template"), tr("Save Template"),
                                       tr("Enter the name of your new Project Template."), QString(), QString(),
                                       tr("Cancel"), tr("Save Template"), suggested)
        != 1)
        return;
    const QString folder = XADBHelper::getUDFTemplatePath();
    // mkpath also succeeds when the folder already exists, so this fails just when the folder
    // cannot be made.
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
    // Before the first template is saved the folder may not exist yet, so the dialog starts in the
    // documents folder instead.
    if (start.isEmpty() || !QDir(start).exists())
        start = firstStandardLocation(QStandardPaths::DocumentsLocation);
    const QString file = chooseFile(tr("Choose Template"), start, false, tr("Project Templates (*.qtb)"));
    if (!file.isEmpty())
        importProjectFromTemplateFileRequested(file);
}

void AIActionMapWidget::revealFolder(QString basefn)
{
    if (!basefn.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(basefn));
}

void AIActionMapWidget::openUrl(QString url)
{
    // Tolerant mode repairs small mistakes in the text, such as an unencoded blank, instead of
    // rejecting the address.
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

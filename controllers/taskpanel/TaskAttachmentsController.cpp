/*
 * Adds, lists, previews, saves and removes the attachments of tasks and sets their thumbnails,
 * taking models and selection from the work area that owns the controller. Several commands come
 * from a picker: they put a uid into a pending field and go on from a one-millisecond timer, once
 * the picker's call has returned. Changes made here end in attachmentsChangedForUID(), which
 * refreshes the views and raises the revision. Thumbnails from stored pictures, captured pages and
 * drawn link cards meet in storeThumbnail().
 */
#include "controllers/taskpanel/TaskAttachmentsController.h"
#include "controllers/workarea/WorkAreaFiles.h"
#include "controllers/taskpanel/ThumbnailCapture.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/AttachmentPicture.h"
#include "models/PickerActionObject.h"

// The texts keep the work area's translation context, where the .ts files
// hold them.
namespace {

// value(0) gives an empty string where the platform names no such folder, while indexing an empty
// list would be an error.
QString firstStandardLocation(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::standardLocations(location).value(0);
}

// Goes by the ending alone, in any letter case: "photo.JpG" counts, while "photo.gif" or
// "photo.jpg?x=1" does not.
bool isImageLink(const QString &link)
{
    const QString upper = link.toUpper();
    return upper.endsWith(QLatin1String(".JPG")) || upper.endsWith(QLatin1String(".JPEG"))
        || upper.endsWith(QLatin1String(".PNG"));
}

// The attachment's picture, decoded at most maxSide pixels long where the
// format allows (JPEG), upright; null for no picture or one too large.
QImage pictureOf(ActionModel *model, const QString &attachmentUID, int maxSide)
{
    const QVariant content = model->getAttachmentForUID(attachmentUID);
    if (!content.isValid() || content.isNull())
        return QImage();
    // The model hands the content out as Base64 text, so it is turned back into bytes before the
    // picture is decoded.
    return AttachmentPicture::decode(QByteArray::fromBase64(content.toByteArray()), maxSide);
}

void showSimpleError(const QString &title, const QString &text)
{
    XAQMLHelper dialog(nullptr);
    dialog.execSimpleDialogWithCloseButton(title, text);
}

// Callers go on only when the result is 1, so Cancel or another way of closing the dialog leaves
// the data untouched.
int askToDelete(const QString &title, const QString &text)
{
    XAQMLHelper dialog(nullptr);
    return dialog.execDialogForApplication(title, title, text, QString(), QString(),
                                           AIActionMapWidget::tr("Cancel"),
                                           AIActionMapWidget::tr("Delete"));
}

// Shown once after a run of saves, however many attachments failed.
void showSaveAttachmentsFailed()
{
    XAQMLHelper dialog(nullptr);
    dialog.execDialogForApplication(AIActionMapWidget::tr("Save attachments"),
                                    AIActionMapWidget::tr("Error saving attachments"),
                                    AIActionMapWidget::tr("An error occurred while saving attachments. "
                                                                  "Please check write privileges and available "
                                                                  "space."),
                                    QString(), QString(), AIActionMapWidget::tr("Close"), QString());
}

// One switch for the whole process, shared by all controllers. It starts off, so web links get
// their drawn card until setWebPageCapture(true) is called.
bool &webCaptureEnabled()
{
    static bool enabled = false;
    return enabled;
}

// Milliseconds, shared by all controllers like the switch above.
int &webCaptureTimeout()
{
    static int ms = 30000;
    return ms;
}

} // namespace

// The work area is also the QObject parent and deletes the controller with itself, which is why
// _workArea is used without null tests.
TaskAttachmentsController::TaskAttachmentsController(AIActionMapWidget *workArea)
    : QObject(workArea), _workArea(workArea)
{
}

// Read from the work area on each call and not kept. It may be null, so the methods test it before
// use.
ActionModel *TaskAttachmentsController::model() const
{
    return _workArea->model();
}

// --- Adding -------------------------------------------------------------------

namespace {

// Makes the task the only selection unless exactly one row is selected.
void selectForAttachment(AIActionMapWidget *map, const QString &uid)
{
    // A single selected row is kept even when it is another task; the attachment still goes to
    // uid, which the callers pass on themselves.
    if (map->selectionCount() == 1 || !map->model())
        return;
    const QModelIndex index = map->model()->indexForUID(uid, QString());
    // A task without a row in the model leaves the selection as it was.
    if (index.isValid())
        map->changeSelectionByIndex(QString(), index, 0);
}

} // namespace

// Open pickers are closed even for an empty uid. The file chooser comes after the selection, so
// the user sees which task the file is for.
void TaskAttachmentsController::addAttachmentToItem(const QString &uid)
{
    xaDebug() << "TaskAttachmentsController::addAttachmentToItem" << uid;
    _workArea->closeAllPickers(nullptr, false);
    if (uid.isEmpty())
        return;
    selectForAttachment(_workArea, uid);
    addAttachmentOnDesktopToItem(uid);
}

void TaskAttachmentsController::addAttachmentOnDesktopToItem(const QString &uid)
{
    const QString path = WorkAreaFiles::chooseFile(AIActionMapWidget::tr("Add Attachment"),
                                                       firstStandardLocation(QStandardPaths::DocumentsLocation), false);
    // An empty path means that no file was chosen; nothing has been changed but the selection.
    if (path.isEmpty())
        return;
    addAttachmentWithPathToItem(QUrl::fromLocalFile(path).toString(), uid);
}

// The common end of adding a file. The filename goes to the model unchanged, so callers pass the
// address form. An empty argument or a missing model ends it silently, while a read-only task or a
// failed store is reported.
void TaskAttachmentsController::addAttachmentWithPathToItem(const QString &filename, const QString &uid)
{
    if (filename.isEmpty() || uid.isEmpty())
        return;
    ActionModel *model = _workArea->rowModel();
    if (!model)
        return;
    if (!_workArea->canModifyTask(uid)) {
        showSimpleError(AIActionMapWidget::tr("Error adding attachment"),
                        AIActionMapWidget::tr("This task is read-only."));
        return;
    }
    if (!model->addAttachmentToUID(filename, uid, 0)) {
        const QString text = model->lastAttachmentError;
        // Emptied once taken, so a later failure without a text of its own does not show this one
        // again.
        model->lastAttachmentError.clear();
        showSimpleError(AIActionMapWidget::tr("Error adding attachment"), text);
        return;
    }
    // The task's own row is reloaded first because attachmentsChangedForUID() reloads just the
    // current row, which may belong to another task.
    reloadNodeAfterExternalValueChange(uid);
    attachmentsChangedForUID(uid);
}

void TaskAttachmentsController::addAttachmentToCurrentItem()
{
    // With several rows selected the target would be ambiguous, so nothing happens.
    if (_workArea->selectionCount() != 1)
        return;
    const QString uid = _workArea->currentUID();
    if (!uid.isEmpty())
        addAttachmentToItem(uid);
}

// Unlike addAttachmentToCurrentItem(), this takes the current row however many rows are selected,
// and reloads it even when the file chooser was cancelled.
void TaskAttachmentsController::addAttachmentToSelection()
{
    const QString uid = _workArea->currentUID();
    if (uid.isEmpty())
        return;
    addAttachmentToItem(uid);
    _workArea->reloadNode(_workArea->currentIndex());
    _workArea->selectIndex(_workArea->currentIndex());
}

void TaskAttachmentsController::addWebLinkToItem(const QString &uid)
{
    _workArea->closeAllPickers(nullptr, false);
    if (uid.isEmpty())
        return;
    selectForAttachment(_workArea, uid);
    // Holds a single uid: a further request before the timer fires replaces it.
    _pendingWebLinkUID = uid;
    // The dialog opens after the picker's own call has returned.
    QTimer::singleShot(1, this, &TaskAttachmentsController::addPendingWebLink);
}

void TaskAttachmentsController::addPendingWebLink()
{
    // Copied, so that a request arriving while the dialog is open cannot change the task the link
    // goes to.
    const QString uid = _pendingWebLinkUID;
    if (uid.isEmpty())
        return;
    XAQMLHelper dialog(nullptr);
    const int code = dialog.execInputForApplication(
        AIActionMapWidget::tr("Add Web Link"), AIActionMapWidget::tr("Add Web Link"),
        AIActionMapWidget::tr("Enter the URL of your Web Link."), QString(), QString(), AIActionMapWidget::tr("Cancel"),
        AIActionMapWidget::tr("Add Web Link"), QStringLiteral("http://"));
    // 1 stands for the Add Web Link button; other results drop the input.
    if (code != 1)
        return;
    const QString typed = dialog.inputGetLastValue().trimmed();
    const QString title = AIActionMapWidget::tr("Error adding web link attachment");
    // Only a text that makes an address with a scheme (and a host for web
    // pages) is stored; "http://" alone or loose words are refused.
    const QUrl url = QUrl::fromUserInput(typed);
    const QString scheme = url.scheme().toLower();
    if (typed.isEmpty() || !url.isValid() || scheme.isEmpty()
        || ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty())) {
        showSimpleError(title, AIActionMapWidget::tr("\"%1\" is not a valid web address.").arg(typed));
        return;
    }
    ActionModel *model = _workArea->rowModel();
    if (!model)
        return;
    // Tested after the dialog, directly before the write, so the answer fits the task's state at
    // that moment.
    if (!_workArea->canModifyTask(uid)) {
        showSimpleError(title, AIActionMapWidget::tr("This task is read-only."));
        return;
    }
    // The completed address is stored and not the typed text, so a link entered without a scheme
    // still opens later.
    if (!model->addURLAttachmentToUID(url.toString(), uid)) {
        const QString text = model->lastAttachmentError;
        model->lastAttachmentError.clear();
        showSimpleError(title, text);
        return;
    }
    reloadNodeAfterExternalValueChange(uid);
    attachmentsChangedForUID(uid);
}

// Refreshes the row of one task, whether or not it is the current one. A task that has no row in
// the shown list needs no refresh.
void TaskAttachmentsController::reloadNodeAfterExternalValueChange(const QString &uid)
{
    ActionModel *model = _workArea->rowModel();
    if (!model)
        return;
    const QModelIndex index = model->indexForUID(uid, QString());
    if (!index.isValid())
        return;
    // On the dashboard the item is read again in the model and its index repainted, in place of
    // the node reload used by the other views.
    if (_workArea->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard) {
        model->reloadItemAtIndex(index);
        _workArea->update(index);
        return;
    }
    _workArea->reloadNode(index);
}

// --- Lists, pickers and previews ------------------------------------------------

QList<QObject *> TaskAttachmentsController::attachmentModel(const QString &uid)
{
    // The entries are QObjects and need an owner. They live until the next call that gets past
    // this test, so a caller must not keep the list beyond that.
    if (uid.isEmpty() || !model())
        return {};
    // deleteLater() instead of delete: a view may still be using the former entries while it asks
    // for the new ones.
    if (_attachmentListHolder)
        _attachmentListHolder->deleteLater();
    auto *holder = new QObject(this);
    _attachmentListHolder = holder;
    const QList<QObject *> list = model()->getAttachmentNameListForUID(uid, false);
    // With the holder as parent, deleting that one object later frees the whole list.
    for (QObject *entry : list)
        entry->setParent(holder);
    return list;
}

QList<QObject *> TaskAttachmentsController::addAttachmentActionPickerList()
{
    return PickerActionObject::makeList(_workArea, QStringLiteral("addAttachment"),
                                        {{AIActionMapWidget::tr("File"), QStringLiteral("FILE"), QString()},
                                         {AIActionMapWidget::tr("Web Link"), QStringLiteral("URL_INPUT"), QString()}});
}

// The codes match those given in addAttachmentActionPickerList(); an unknown one does nothing. The
// result is 0 in each case and says nothing about success.
int TaskAttachmentsController::addAttachmentActionPickerSelection(const QString &action, const QString &addToTaskUID)
{
    if (addToTaskUID.isEmpty())
        return 0;
    if (action == QLatin1String("FILE"))
        addAttachmentToItem(addToTaskUID);
    else if (action == QLatin1String("URL_INPUT"))
        addWebLinkToItem(addToTaskUID);
    return 0;
}

// The entries depend on type and link. A FILE ending in ".png" gets Preview and Set as Thumbnail,
// a FILE ending in ".pdf" neither. A URL gets Set as Thumbnail, and Preview too if its link ends
// like a picture.
QList<QObject *> TaskAttachmentsController::attachmentOptionsActionPickerList(const QString &attachmentUID)
{
    if (attachmentUID.isEmpty() || !model())
        return {};
    const QString type = model()->getAttachmentTypeForAttachmentUID(attachmentUID);
    const QString link = model()->getAttachmentLinkForAttachmentUID(attachmentUID);
    const bool image = isImageLink(link);
    QList<QStringList> entries;
    if (type == QLatin1String("PictureMemo") || image)
        entries << QStringList{AIActionMapWidget::tr("Preview"), QStringLiteral("PREVIEW"), QString()};
    // Links become a picture of their page; stored pictures themselves.
    if (type == QLatin1String("URL") || type == QLatin1String("PictureMemo")
        || (type == QLatin1String("FILE") && image))
        entries << QStringList{AIActionMapWidget::tr("Set as Thumbnail"), QStringLiteral("THUMBNAIL"), QString()};
    entries << QStringList{QString(), QStringLiteral("-"), QString()}
            << QStringList{AIActionMapWidget::tr("View (External)"), QStringLiteral("VIEW"), QString()}
            << QStringList{AIActionMapWidget::tr("Save as..."), QStringLiteral("SAVE"), QString()}
            << QStringList{QString(), QStringLiteral("-"), QString()}
            << QStringList{AIActionMapWidget::tr("Delete"), QStringLiteral("DELETE"), QString()};
    // The action codes in the entries must match the strings compared in
    // attachmentOptionsActionPickerSelection().
    return PickerActionObject::makeList(_workArea, QStringLiteral("attachmentOptions"), entries);
}

// Preview, thumbnail and delete are handled here; viewing, sharing and saving leave as signals of
// the work area.
int TaskAttachmentsController::attachmentOptionsActionPickerSelection(const QString &action,
                                                                      const QString &attachmentUID)
{
    if (attachmentUID.isEmpty())
        return 0;
    if (action == QLatin1String("PREVIEW"))
        previewAttachment(attachmentUID);
    else if (action == QLatin1String("VIEW"))
        emit _workArea->viewAttachmentRequested(attachmentUID);
    else if (action == QLatin1String("SHARE"))
        emit _workArea->shareAttachmentRequested(attachmentUID);
    else if (action == QLatin1String("SAVE"))
        emit _workArea->saveAttachmentRequested(attachmentUID);
    else if (action == QLatin1String("THUMBNAIL"))
        setAttachmentAsThumbnailForCurrentTask(attachmentUID);
    else if (action == QLatin1String("DELETE"))
        removeAttachment(attachmentUID);
    return 0;
}

// Limits the longer side to 1024 pixels times the screen scale and keeps the proportions. At scale
// 2 the limit is 2048, so 4000 x 3000 becomes 2048 x 1536, while 800 x 600 is returned as it is. A
// square picture takes the height branch, with the same result.
QImage TaskAttachmentsController::previewImage(const QImage &image, qreal scale)
{
    if (image.isNull() || image.width() == 0)
        return QImage();
    const int limit = int(scale * 1024);
    if (image.width() > image.height())
        return image.width() > limit ? image.scaledToWidth(limit, Qt::FastTransformation) : image;
    return image.height() > limit ? image.scaledToHeight(limit, Qt::FastTransformation) : image;
}

void TaskAttachmentsController::previewAttachment(const QString &uid)
{
    // Only once the work area shows its overlays.
    if (!_workArea->mapContainer() || !model())
        return;
    // Multiplying by the device pixel ratio keeps the preview sharp on dense screens; 1.0 serves
    // when there is no screen.
    qreal scale = 1.0;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        scale = screen->devicePixelRatio();
    // Decoded at the size shown where the format allows (a photo of 50
    // million pixels need not be decoded whole to show 1024 of them).
    const QImage preview = previewImage(pictureOf(model(), uid, int(scale * 1024)), scale);
    // Stays empty when the attachment holds no readable picture. The signal is sent all the same,
    // so a receiver has to cope with an empty source.
    QString text;
    if (!preview.isNull())
        text = QStringLiteral("data:image/png;base64,")
            + QString::fromLatin1(ThumbnailCapture::pngBytes(preview).toBase64());
    // Stored before the signal, so a handler that reads the source back already gets the new one.
    _previewSource = text;
    emit previewRequested(text);
}

// Returns a picture that fits a square of maxSide as a PNG data address, or an empty string when
// there is none. Unlike previewAttachment() it gives web links a picture too.
QString TaskAttachmentsController::attachmentPictureDataURL(const QString &attachmentUID, int maxSide)
{
    if (attachmentUID.isEmpty() || !model() || maxSide <= 0)
        return QString();
    const QString type = model()->getAttachmentTypeForAttachmentUID(attachmentUID);
    QImage image;
    if (type == QLatin1String("URL")) {
        // A link holds no picture of its own: its card stands in.
        image = linkCardImage(model()->getAttachmentLinkForAttachmentUID(attachmentUID));
    } else {
        image = pictureOf(model(), attachmentUID, maxSide);
    }
    if (image.isNull() || image.width() == 0)
        return QString();
    // Needed after decoding because some formats cannot be read at a reduced size, and because the
    // link card has a fixed size: at maxSide 256 the 1024 x 768 card becomes 256 x 192. Smaller
    // pictures are not enlarged.
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(ThumbnailCapture::pngBytes(image).toBase64());
}

QImage TaskAttachmentsController::linkCardImage(const QString &link)
{
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    QString host = url.host();
    if (host.startsWith(QLatin1String("www.")))
        host = host.mid(4);
    // A link without a host shows its scheme, such as "mailto", and one without either its plain
    // text.
    if (host.isEmpty())
        host = url.scheme().isEmpty() ? link.trimmed() : url.scheme();
    // Decoded for reading, so "%20" appears as a space. A bare "/" adds nothing and is left out.
    QString path = url.path(QUrl::FullyDecoded);
    if (path == QLatin1String("/"))
        path.clear();

    // The colour follows the site's name, so one site keeps one colour.
    static const QColor colours[] = {QColor("#2146a7"), QColor("#0f7b6c"), QColor("#b3261e"), QColor("#7e57c2"),
                                     QColor("#e0781f"), QColor("#1b6fb5"), QColor("#5d6b12"), QColor("#8d3b72")};
    // The remainder keeps the index inside the table: with eight colours, a hash of 21 picks entry
    // 5. Adding a colour needs no change here, but moves many sites to another one.
    const QColor accent = colours[qHash(host) % (sizeof(colours) / sizeof(colours[0]))];

    // The positions and font sizes below are pixels chosen for this size, so changing it means
    // adjusting them as well.
    const QSize size(1024, 768);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor("#f4f5f7"));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The gradient ends at 440, the height of the filled band, so the full accent colour is
    // reached exactly at its lower edge.
    QLinearGradient band(0, 0, 0, 440);
    band.setColorAt(0, accent.lighter(115));
    band.setColorAt(1, accent);
    p.fillRect(QRect(0, 0, size.width(), 440), band);

    // The site's initial in a white disc.
    const QRect disc(size.width() / 2 - 130, 90, 260, 260);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(disc);
    QFont initialFont;
    // Set in pixels and not in points, so the text fits its boxes whatever the screen resolution.
    initialFont.setPixelSize(150);
    initialFont.setBold(true);
    p.setFont(initialFont);
    // The disc was drawn without a pen; text needs one, or the initial would not appear.
    p.setPen(accent);
    // The host can be empty here only if the link itself was blank.
    const QString initial = host.isEmpty() ? QStringLiteral("?") : host.left(1).toUpper();
    p.drawText(disc, Qt::AlignCenter, initial);

    QFont hostFont;
    hostFont.setPixelSize(72);
    hostFont.setBold(true);
    p.setFont(hostFont);
    p.setPen(QColor("#1f2430"));
    const QRect hostRect(48, 480, size.width() - 96, 110);
    // Names wider than the box, 1024 - 96 = 928 pixels, are shortened in the middle, which keeps
    // the beginning and the domain ending readable.
    p.drawText(hostRect, Qt::AlignCenter, QFontMetrics(hostFont).elidedText(host, Qt::ElideMiddle, hostRect.width()));

    QFont pathFont;
    pathFont.setPixelSize(40);
    p.setFont(pathFont);
    p.setPen(QColor("#6b7280"));
    const QRect pathRect(48, 600, size.width() - 96, 80);
    p.drawText(pathRect, Qt::AlignCenter, QFontMetrics(pathFont).elidedText(path, Qt::ElideMiddle, pathRect.width()));
    // Painting has to end before the image is handed out, since a painter must not outlive the
    // image it draws on.
    p.end();
    return image;
}

void TaskAttachmentsController::goToAttachmentForItem(const QString &uid)
{
    _workArea->closeAllPickers(nullptr, false);
    if (uid.isEmpty())
        return;
    // The commands of the grid act on the current task: it must be this one.
    if ((_workArea->selectionCount() != 1 || _workArea->currentUID() != uid) && model())
        _workArea->changeSelectionByIndex(QString(), model()->indexForUID(uid, QString()), 0, QString(), nullptr);
    // Sent after the selection has been set, as a receiver may act on the current task.
    emit _workArea->goToAttachmentForItemRequested(uid);
    // The task's attachments in the picture grid over the work area.
    emit pickerRequested(uid);
}

// Reloads the current row and not that of uid. Callers whose task may be another one first call
// reloadNodeAfterExternalValueChange().
void TaskAttachmentsController::attachmentsChangedForUID(const QString &uid)
{
    _workArea->reloadNode(_workArea->currentIndex());
    _workArea->loadInspectorValues();
    // The panel's list and an open grid read the task's attachments again.
    ++_revision;
    // Sent after the revision has been raised, so receivers that compare revisions see the new
    // number.
    emit attachmentsChanged(uid);
}

// --- Removal ------------------------------------------------------------------

void TaskAttachmentsController::removeThumbnailForTaskUID(const QString &uid)
{
    // The question waits for the timer because removePendingThumbnail() closes the pickers, and
    // the picker that made this call must have returned by then.
    _pendingRemoveThumbnailUID = uid;
    QTimer::singleShot(1, this, &TaskAttachmentsController::removePendingThumbnail);
}

void TaskAttachmentsController::removePendingThumbnail()
{
    _workArea->closeAllPickers(nullptr, false);
    const QString uid = _pendingRemoveThumbnailUID;
    if (uid.isEmpty() || !model() || !_workArea->canModifyTask(uid))
        return;
    // Asked last, so a missing model or a read-only task ends the command without a question the
    // user answers in vain.
    if (askToDelete(AIActionMapWidget::tr("Delete Thumbnail"),
                    AIActionMapWidget::tr("Are you sure you want to permanently delete this thumbnail? This "
                                          "action cannot be undone.")) != 1)
        return;
    model()->removeThumbnailForTaskUID(uid);
    attachmentsChangedForUID(uid);
}

void TaskAttachmentsController::removeAttachment(const QString &uid)
{
    // Deferred for the same reason as the thumbnail removal; the field holds the attachment's uid
    // and not the task's.
    _pendingRemoveAttachmentUID = uid;
    QTimer::singleShot(1, this, &TaskAttachmentsController::removePendingAttachment);
}

void TaskAttachmentsController::removePendingAttachment()
{
    _workArea->closeAllPickers(nullptr, false);
    const QString uid = _pendingRemoveAttachmentUID;
    if (uid.isEmpty() || !model())
        return;
    // The attachment is taken to belong to the current task. Its uid is read before the question,
    // so the refresh below still names that task if the selection changes while the dialog is
    // open.
    const QString taskUID = _workArea->currentUID();
    if (!taskUID.isEmpty() && !_workArea->canModifyTask(taskUID))
        return;
    if (askToDelete(AIActionMapWidget::tr("Delete Attachment"),
                    AIActionMapWidget::tr("Are you sure you want to permanently delete this attachment? This "
                                          "action cannot be undone.")) != 1)
        return;
    model()->removeAttachment(uid);
    attachmentsChangedForUID(taskUID);
}

// --- Saving all attachments of the selection -----------------------------------

QStringList TaskAttachmentsController::getAttachmentListForSelection()
{
    ActionModel *rows = _workArea->rowModel();
    if (!rows)
        return {};
    QStringList result;
    for (const QString &uid : _workArea->selectedUIDs()) {
        for (const QString &attachment : rows->getAttachmentListForUID(uid, false)) {
            // An attachment listed by more than one selected task is kept once, at its first
            // place: a, b and b, c give a, b, c. Otherwise it would be saved twice.
            if (!result.contains(attachment))
                result << attachment;
        }
    }
    return result;
}

void TaskAttachmentsController::saveAttachmentsForSelection()
{
    // Tested before the timer starts, so a selection without attachments opens no folder chooser.
    if (!getAttachmentListForSelection().isEmpty())
        QTimer::singleShot(1, this, &TaskAttachmentsController::saveAttachmentsForSelectionOnDesktop);
}

void TaskAttachmentsController::saveAttachmentsForSelectionOnDesktop()
{
    const QString folder = WorkAreaFiles::chooseFile(AIActionMapWidget::tr("Save Attachments to"),
                                                         firstStandardLocation(QStandardPaths::DownloadLocation), true);
    if (folder.isEmpty())
        return;
    // Read again after the chooser has closed, because the selection may have changed since
    // saveAttachmentsForSelection() looked at it.
    const QStringList list = getAttachmentListForSelection();
    ActionModel *model = _workArea->rowModel();
    if (list.isEmpty() || !model)
        return;
    int written = 0;
    int failed = 0;
    for (const QString &uid : list) {
        // An empty result means the attachment was not written. The loop goes on, so one failure
        // does not hold back the others.
        if (model->saveAttachmentToFolderForUID(uid, folder, false).isEmpty())
            ++failed;
        else
            ++written;
    }
    // Both outcomes can occur together: with 3 of 5 written, the folder opens and the error is
    // shown as well.
    if (written > 0)
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    if (failed > 0)
        showSaveAttachmentsFailed();
}

// For a folder already known to the caller. It ends with a message and does not open the folder,
// and a single failure replaces the success message.
void TaskAttachmentsController::saveAttachmentsForSelectionWithPath(const QString &dir)
{
    ActionModel *model = _workArea->rowModel();
    if (dir.isEmpty() || !model)
        return;
    int failed = 0;
    for (const QString &uid : getAttachmentListForSelection()) {
        if (model->saveAttachmentToFolderForUID(uid, dir, false).isEmpty())
            ++failed;
    }
    if (failed > 0) {
        showSaveAttachmentsFailed();
        return;
    }
    XAQMLHelper dialog(nullptr);
    dialog.execDialogForApplication(AIActionMapWidget::tr("Save attachments"),
                                    AIActionMapWidget::tr("Attachments saved"),
                                    AIActionMapWidget::tr("Your attachments have been saved successfully at ") + dir,
                                    QString(),
                                    QString(), AIActionMapWidget::tr("Close"), QString());
}

// --- Thumbnails ---------------------------------------------------------------------
// From a picture attachment or memo, from a picture the attachment grid
// captured, and from a web link, whose page a ThumbnailCapture loads and
// captures. Where no page can be captured, the link's drawn card stands in.
// The old thumbnail goes only once the new one is stored.

void TaskAttachmentsController::setWebPageCapture(bool enabled)
{
    // Applies to each controller in the process and takes effect from the next thumbnail request;
    // a capture already running is not stopped.
    webCaptureEnabled() = enabled;
}

bool TaskAttachmentsController::webPageCapture()
{
    return webCaptureEnabled();
}

void TaskAttachmentsController::setWebPageCaptureTimeout(int ms)
{
    // Zero and negative values restore the 30 seconds instead of making captures end at once.
    webCaptureTimeout() = ms > 0 ? ms : 30000;
}

// Stores the encoded picture as the task's thumbnail and drops the former ones; false means the
// task keeps what it had. It does not test write permission or refresh a view, which is left to
// the callers.
bool TaskAttachmentsController::storeThumbnail(const QByteArray &picture, const QString &taskUID)
{
    ActionModel *m = model();
    if (!m || picture.isEmpty())
        return false;
    // Collected before the new one is stored. Read afterwards, the list could contain the new
    // thumbnail, and the loop below would remove it too.
    QStringList old;
    for (const QString &attachment : m->getAttachmentListForUID(taskUID, false)) {
        if (m->getAttachmentTypeForAttachmentUID(attachment) == QLatin1String("Thumbnail"))
            old << attachment;
    }
    if (!m->setThumbnailFromImageForUID(picture, taskUID))
        return false;
    for (const QString &attachment : old)
        m->removeAttachment(attachment);
    return true;
}

void TaskAttachmentsController::thumbnailChangedForTask(const QString &taskUID)
{
    // The task may no longer be the current one when a page capture returns.
    if (taskUID != _workArea->currentUID())
        reloadNodeAfterExternalValueChange(taskUID);
    // Needed in both cases: it reloads the current row and the inspector and announces the change.
    attachmentsChangedForUID(taskUID);
}

void TaskAttachmentsController::setAttachmentAsThumbnailForCurrentTask(const QString &uid)
{
    // Just the attachment is remembered; the task is whichever one is current when the timer
    // fires.
    _pendingThumbnailAttachmentUID = uid;
    QTimer::singleShot(1, this, &TaskAttachmentsController::setPendingThumbnailForCurrentTask);
}

void TaskAttachmentsController::setPendingThumbnailForCurrentTask()
{
    _workArea->closeAllPickers(nullptr, false);
    const QString attachment = _pendingThumbnailAttachmentUID;
    const QString taskUID = _workArea->currentUID();
    if (attachment.isEmpty() || taskUID.isEmpty() || !model() || !_workArea->canModifyTask(taskUID))
        return;
    if (model()->getAttachmentTypeForAttachmentUID(attachment) == QLatin1String("URL")) {
        const QString link = model()->getAttachmentLinkForAttachmentUID(attachment);
        if (link.isEmpty())
            return;
        // The page's picture arrives later; the task keeps its thumbnail until then.
        if (startWebPageCapture(link, taskUID))
            return;
        // Reached when capturing is switched off or could not be started; the card is then stored
        // at once.
        if (storeThumbnail(ThumbnailCapture::pngBytes(linkCardImage(link)), taskUID))
            thumbnailChangedForTask(taskUID);
        return;
    }
    // The stored bytes are used as they are, without the decoding and shrinking that a preview
    // goes through.
    const QByteArray picture = QByteArray::fromBase64(model()->getAttachmentForUID(attachment).toByteArray());
    if (picture.isEmpty())
        return;
    if (storeThumbnail(picture, taskUID))
        thumbnailChangedForTask(taskUID);
}

// True means a capture has begun and its picture is still to come, so the caller must store
// nothing yet. False tells it to use the link card.
bool TaskAttachmentsController::startWebPageCapture(const QString &link, const QString &taskUID)
{
    QQuickItem *container = _workArea->mapContainer();
    // The page is loaded in an item inside the container, so there can be no capture before the
    // work area has one.
    if (!webCaptureEnabled() || !container)
        return false;
    // Prefers the work area's engine and falls back to the one that created the container.
    QQmlEngine *engine = _workArea->engine() ? static_cast<QQmlEngine *>(_workArea->engine()) : qmlEngine(container);
    return ThumbnailCapture::start(engine, container, _workArea, link, taskUID, webCaptureTimeout()) != nullptr;
}

// Takes the result of a page capture: the task it was started for, the picture and the item that
// showed the page. A captured picture replaces the thumbnail, while a blank one leads to the link
// card at most.
void TaskAttachmentsController::setCapturedPageAsThumbnail(const QString &taskUID,
                                                                                     const QVariant &picture,
                                                                                     const QVariant &item)
{
    const QImage thumbnail = picture.value<QImage>();
    auto *view = qobject_cast<QQuickItem *>(item.value<QObject *>());
    ThumbnailCapture *capture = ThumbnailCapture::of(view);
    // The link is read while the item still exists; the card further down needs it.
    const QString link = capture ? capture->url() : QString();
    // The item is put away before the tests, so it also goes when the task cannot be written. It
    // is hidden at once but deleted later, since this call may come from it.
    if (view) {
        view->setVisible(false);
        view->deleteLater();
    }
    // Tested again because time has passed since the capture began: the model may be gone or the
    // task read-only by now.
    if (taskUID.isEmpty() || !model() || !_workArea->canModifyTask(taskUID))
        return;
    if (!ThumbnailCapture::isBlankCapture(thumbnail)) {
        if (storeThumbnail(ThumbnailCapture::pngBytes(thumbnail), taskUID))
            thumbnailChangedForTask(taskUID);
        return;
    }
    // No picture of the page: a thumbnail the task has stays; a task without
    // one gets the link's card.
    xaDebug() << "WEB PAGE NOT CAPTURED" << taskUID;
    // A thumbnail already set is worth more than a drawn card, so a failed capture does not
    // replace it.
    if (link.isEmpty() || model()->isThumbnailSetForTaskUID(taskUID))
        return;
    if (storeThumbnail(ThumbnailCapture::pngBytes(linkCardImage(link)), taskUID))
        thumbnailChangedForTask(taskUID);
}

// Takes a finished picture, so no timer or page capture is involved; it is encoded as PNG and
// stored for the task that is current at this moment.
void TaskAttachmentsController::setThumbnailForCurrentTask(const QImage &thumbnail)
{
    const QString taskUID = _workArea->currentUID();
    if (taskUID.isEmpty() || thumbnail.isNull() || !model() || !_workArea->canModifyTask(taskUID))
        return;
    if (storeThumbnail(ThumbnailCapture::pngBytes(thumbnail), taskUID))
        thumbnailChangedForTask(taskUID);
}

// The work area's attachment and thumbnail members, kept under their names
// for the callers (QML, the context menus, the main window's connections):
// each hands its work to the attachments' controller, made on first use.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/taskpanel/TaskAttachmentsController.h"

// Makes the controller on the first call and hands back that same object afterwards, so the uids
// it keeps between the two halves of a command are still there when the second half runs. The
// function is const yet assigns _attachments, which compiles only while that member is mutable.
TaskAttachmentsController *AIActionMapWidget::attachments() const
{
    // The controller's constructor takes a non-const work area, while this is const here, hence
    // the cast.
    if (!_attachments)
        _attachments = new TaskAttachmentsController(const_cast<AIActionMapWidget *>(this));
    return _attachments;
}

// Gives the controller as a plain QObject. Reading it counts as a first use too, so it can create
// the controller. The conversion needs the full class definition, not just a forward declaration.
QObject *AIActionMapWidget::attachmentsObject() const
{
    return attachments();
}

// --- Adding ---------------------------------------------------------------------

void AIActionMapWidget::addAttachmentToItem(QString uid) { attachments()->addAttachmentToItem(uid); }
void AIActionMapWidget::_addAttachmentOnDesktopToItem(QString uid)
{
    attachments()->addAttachmentOnDesktopToItem(uid);
}
// Both arguments are strings, so swapping them would still compile: the file name comes first,
// then the task's uid.
void AIActionMapWidget::_addAttachmentWithPathToItem(QString filename, QString uid)
{
    attachments()->addAttachmentWithPathToItem(filename, uid);
}
void AIActionMapWidget::addAttachmentToCurrentItem() { attachments()->addAttachmentToCurrentItem(); }
void AIActionMapWidget::addAttachmentToSelection() { attachments()->addAttachmentToSelection(); }
void AIActionMapWidget::addWebLinkToItem(QString uid) { attachments()->addWebLinkToItem(uid); }
// Takes no uid because the controller holds the one kept for this deferred half in
// _pendingWebLinkUID.
void AIActionMapWidget::_addWebLinkToItem() { attachments()->addPendingWebLink(); }
void AIActionMapWidget::reloadNodeAfterExternalValueChange(QString uid)
{
    attachments()->reloadNodeAfterExternalValueChange(uid);
}

// --- Lists, pickers and previews ------------------------------------------------------

QList<QObject *> AIActionMapWidget::attachmentModel(QString uid) { return attachments()->attachmentModel(uid); }
QList<QObject *> AIActionMapWidget::addAttachmentActionPickerList()
{
    return attachments()->addAttachmentActionPickerList();
}
// The action comes first and the uid second, as in the controller; the controller's int goes back
// to the caller unchanged.
int AIActionMapWidget::addAttachmentActionPickerSelection(QString action, QString addToTaskUID)
{
    return attachments()->addAttachmentActionPickerSelection(action, addToTaskUID);
}
QList<QObject *> AIActionMapWidget::attachmentOptionsActionPickerList(QString attachmentUID)
{
    return attachments()->attachmentOptionsActionPickerList(attachmentUID);
}
int AIActionMapWidget::attachmentOptionsActionPickerSelection(QString action, QString attachmentUID)
{
    return attachments()->attachmentOptionsActionPickerSelection(action, attachmentUID);
}
void AIActionMapWidget::previewAttachment(QString uid) { attachments()->previewAttachment(uid); }
void AIActionMapWidget::goToAttachmentForItem(QString uid) { attachments()->goToAttachmentForItem(uid); }
void AIActionMapWidget::attachmentsChangedForUID(QString uid) { attachments()->attachmentsChangedForUID(uid); }

// The main window opens, views, shares and saves a single attachment.
void AIActionMapWidget::viewAttachment(QString uid) { emit viewAttachmentRequested(uid); }
// Like its neighbours here, this only emits a signal and does not go through attachments(), so it
// has no effect unless something is connected.
void AIActionMapWidget::shareAttachment(QString uid) { emit shareAttachmentRequested(uid); }
void AIActionMapWidget::saveAttachment(QString uid) { emit saveAttachmentRequested(uid); }
void AIActionMapWidget::openExternalViewerForAttachment(QString uid) { emit openViewerForAttachment(uid); }
void AIActionMapWidget::openAttachment(QString uid) { emit openAttachmentRequested(uid); }

// --- Removal and saving ---------------------------------------------------------------

void AIActionMapWidget::removeThumbnailForTaskUID(QString uid) { attachments()->removeThumbnailForTaskUID(uid); }
void AIActionMapWidget::_removeThumbnail() { attachments()->removePendingThumbnail(); }
void AIActionMapWidget::removeAttachment(QString uid) { attachments()->removeAttachment(uid); }
// Attachment and thumbnail removals keep their uids in separate fields of the controller, so one
// waiting removal does not overwrite the other.
void AIActionMapWidget::_removeAttachment() { attachments()->removePendingAttachment(); }
QStringList AIActionMapWidget::getAttachmentListForSelection()
{
    return attachments()->getAttachmentListForSelection();
}
// Does exactly what saveAttachmentsForSelection does: "all" covers the attachments of the
// selection, not of the whole map.
void AIActionMapWidget::saveAllAttachments() { attachments()->saveAttachmentsForSelection(); }
void AIActionMapWidget::saveAttachmentsForSelection() { attachments()->saveAttachmentsForSelection(); }
void AIActionMapWidget::_saveAttachmentsForSelectionOnDesktop()
{
    attachments()->saveAttachmentsForSelectionOnDesktop();
}
void AIActionMapWidget::_saveAttachmentsForSelectionWithPath(QString dir)
{
    attachments()->saveAttachmentsForSelectionWithPath(dir);
}

// --- Thumbnails -------------------------------------------------------------------------

void AIActionMapWidget::setAttachmentAsThumbnailForCurrentTask(QString uid)
{
    attachments()->setAttachmentAsThumbnailForCurrentTask(uid);
}
void AIActionMapWidget::_setAttachmentAsThumbnailForCurrentTask()
{
    attachments()->setPendingThumbnailForCurrentTask();
}
// Brings back the result of a page capture. The task's uid travels with the answer because a page
// may load for up to 30 s by default, and another task may be current by then. The name's spelling
// must stay in step with its callers, since a call by name from QML or a string fails only at run
// time.
void AIActionMapWidget::_setAttachmentAsThumbnailForCurrentTaskLoaderFinised(QString taskUID, QVariant thumbnail,
                                                                              QVariant item)
{
    attachments()->setCapturedPageAsThumbnail(taskUID, thumbnail, item);
}
// QImage shares its pixels between copies, so passing it by value here does not duplicate the
// picture.
void AIActionMapWidget::setThumbnailForCurrentTask(QImage thumbnail)
{
    attachments()->setThumbnailForCurrentTask(thumbnail);
}

// A task's attachments in the task panel and the attachment grid: adding
// files and web links, the two option pickers, previews, the grid's
// pictures, removal after a question, saving all attachments of the
// selection, and the thumbnail commands (a page capture runs in a
// ThumbnailCapture). The work area keeps its members of these names as
// forwarders (controllers/taskpanel/TaskAttachmentsForwarders.cpp); the
// attachment QML follows this controller's signals, reached as the work
// area's property "attachments".
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class AIActionMapWidget;
class ActionModel;

class TaskAttachmentsController : public QObject
{
    Q_OBJECT
    // Counts the changes of attachment lists: the lists shown read again.
    Q_PROPERTY(int revision READ revision NOTIFY attachmentsChanged)
    // The picture the preview overlay shows (a PNG data URL; "" for none).
    Q_PROPERTY(QString previewSource READ previewSource NOTIFY previewRequested)

public:
    explicit TaskAttachmentsController(AIActionMapWidget *workArea);

    int revision() const { return _revision; }
    QString previewSource() const { return _previewSource; }

    // --- Adding ---------------------------------------------------------------
    void addAttachmentToItem(const QString &uid);
    void addAttachmentOnDesktopToItem(const QString &uid);
    void addAttachmentWithPathToItem(const QString &filename, const QString &uid);
    void addAttachmentToCurrentItem();
    void addAttachmentToSelection();
    void addWebLinkToItem(const QString &uid);
    void addPendingWebLink();
    void reloadNodeAfterExternalValueChange(const QString &uid);

    // --- Lists, pickers and previews ---------------------------------------------
    // The task's attachments without its thumbnail, one DataObject each
    // (freed with the next list).
    Q_INVOKABLE QList<QObject *> attachmentModel(const QString &uid);
    Q_INVOKABLE QList<QObject *> addAttachmentActionPickerList();
    Q_INVOKABLE int addAttachmentActionPickerSelection(const QString &action, const QString &addToTaskUID);
    Q_INVOKABLE QList<QObject *> attachmentOptionsActionPickerList(const QString &attachmentUID);
    Q_INVOKABLE int attachmentOptionsActionPickerSelection(const QString &action, const QString &attachmentUID);
    void previewAttachment(const QString &uid);
    // The picture a preview shows: at most scale x 1024 on its longer side, never enlarged.
    static QImage previewImage(const QImage &image, qreal scale);
    // A picture of the attachment for the grid, at most maxSide pixels on its
    // longer side, as a PNG data URL; "" when it holds no picture.
    Q_INVOKABLE QString attachmentPictureDataURL(const QString &attachmentUID, int maxSide);
    // The picture a web link becomes: a card with the site's name and the
    // address, drawn here (no page is loaded).
    static QImage linkCardImage(const QString &link);
    // Selects the task (unless it is the one selected task) and shows its
    // attachments in the grid.
    void goToAttachmentForItem(const QString &uid);
    // Refreshes the current task's node and the panel, and the lists shown.
    void attachmentsChangedForUID(const QString &uid);

    // --- Removal ---------------------------------------------------------------------
    void removeThumbnailForTaskUID(const QString &uid);
    void removePendingThumbnail();
    void removeAttachment(const QString &uid);
    void removePendingAttachment();

    // --- Saving all attachments of the selection -----------------------------------
    QStringList getAttachmentListForSelection();
    void saveAttachmentsForSelection();
    void saveAttachmentsForSelectionOnDesktop();
    void saveAttachmentsForSelectionWithPath(const QString &dir);

    // --- Thumbnails ------------------------------------------------------------------
    void setAttachmentAsThumbnailForCurrentTask(const QString &uid);
    void setPendingThumbnailForCurrentTask();
    // The web view's answer: the page's picture (a QImage; empty when the
    // page did not load) and the view.
    void setCapturedPageAsThumbnail(const QString &taskUID, const QVariant &picture,
                                                             const QVariant &item);
    void setThumbnailForCurrentTask(const QImage &thumbnail);
    // Web links become a captured picture of their page only when the
    // program has set up the web engine (main); otherwise their card.
    static void setWebPageCapture(bool enabled);
    static bool webPageCapture();
    // How long a page may take to load before it counts as not captured (30 s).
    static void setWebPageCaptureTimeout(int ms);

signals:
    void attachmentsChanged(QString taskUID);
    // A preview is to show previewSource ("" when the attachment holds no picture).
    void previewRequested(QString source);
    // The attachment grid is to open for the task.
    void pickerRequested(QString taskUID);

private:
    ActionModel *model() const;
    // Stores the picture as the task's thumbnail, then removes the old one.
    bool storeThumbnail(const QByteArray &picture, const QString &taskUID);
    void thumbnailChangedForTask(const QString &taskUID);
    // Loads the page into a web view in the work area; false when no page can be loaded.
    bool startWebPageCapture(const QString &link, const QString &taskUID);

    AIActionMapWidget *_workArea;
    int _revision = 0;
    QString _previewSource;
    // Uids kept for the deferred halves of the commands.
    QString _pendingWebLinkUID;
    QString _pendingThumbnailAttachmentUID;
    QString _pendingRemoveAttachmentUID;
    QString _pendingRemoveThumbnailUID;
    // The list handed to QML by attachmentModel (freed with the next one).
    QPointer<QObject> _attachmentListHolder;
};

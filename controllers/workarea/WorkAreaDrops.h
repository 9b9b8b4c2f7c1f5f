// The work area's drops that the task list places, and where a drop lands:
// the drop segment of a row and the marker that shows it during a drag,
// the pending drop (a drop event of our own handed to the task list a few
// milliseconds after the drop, through newItemDropped), the reload after a
// drag, and the drops from other programs and other views (links, text,
// files, mails, contexts, calendar entries, contact cards). The work area
// owns one and forwards its drop slots to it.
#pragma once

#include <QDateTime>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVariantMap>

class AIActionMapWidget;
class QDropEvent;
class QMimeData;
class QQuickItem;

class WorkAreaDrops
{
public:
    explicit WorkAreaDrops(AIActionMapWidget *map);

    // The row showing the drop marker (every rebuild forgets it).
    QQuickItem *dropTargetMarker() const { return _dropTargetMarker; }
    void setDropTargetMarker(QQuickItem *node) { _dropTargetMarker = node; }
    ~WorkAreaDrops();

    // --- Where a drop lands -------------------------------------------------------
    // The segment of node under y (ActionModel::DroppedOnNodeSegment), -1 off it.
    int getDropSegmentForNode(QQuickItem *node, int x, int y) const;
    // The segment a drop at (x, y) on node is placed by: in special lists and
    // context lists nothing becomes a subtask by dropping, so the lower part
    // of a row places beside it there.
    int dropSegmentTakenForNode(QQuickItem *node, int x, int y) const;
    // The drop marker a row shows for a drop at (x, y): 1 a line above it
    // (before), 0 a line below it at its level (after, beside), 2 a line below
    // it indented by one level (into, as a subtask); -1 none (the drop has
    // no place at that row).
    int dropMarkerSegmentForNode(QQuickItem *node, int x, int y) const;
    // The row a drop at point falls on: the node there, or in the list view
    // the row whose line holds the point (left of an indented row, too).
    QModelIndex dropIndexAt(QPoint point) const;
    // nodeAtPos for the list view, whose rows lie one below the other: a
    // binary search by y (the marker follows every move of a drag).
    QQuickItem *listNodeAtPos(QPoint pos, QQuickItem *exclude) const;

    // --- The marker of drops on the work area (list view only) ----------------------
    void initDropTargetMarker();
    void updateDropTargetMarker(int x, int y, QQuickItem *dragNode);
    void removeDropTargetMarker();

    // --- The pending drop ----------------------------------------------------------
    // Where the pending drop goes instead of the point under the pointer
    // (a library entry, a review list, a side bar button); reset when the
    // drop is handed on.
    struct PendingTarget
    {
        bool onTopView = false;
        QString project;
        QDateTime review;
        int duration = 0;
    };
    PendingTarget &pendingTarget() { return _target; }
    // The synthetic drop handed to the task list delayMs later (the data
    // becomes a child of the work area).
    void setPendingDrop(QMimeData *data, int x, int y, Qt::DropAction action, int delayMs);
    // Hands the pending drop to the task list (newItemDropped); a drop of
    // mail files once a worker has read them (XAImportHelper::ReadMails).
    void processLastDropEvent();
    // The list on screen is read again 50 ms after a drop, then rebuilt.
    void reloadAfterDrag();
    void reloadAfterDragNow();

    // --- Drops from other programs and views ----------------------------------------
    void dropURLOnMap(int x, int y, const QString &uri, const QString &urlname, const QString &projectUID,
                      int modelType, const QString &comment);
    void dropTextOnMap(int x, int y, const QString &text);
    void dropContextOnMap(int x, int y, const QString &uri);
    void dropXACALOnMap(int x, int y, const QString &uri, const QString &urlname, const QString &projectUID,
                        int modelType);
    void dropPromisedFileOnMap(int x, int y, const QString &urlcount, const QString &contenttype,
                               const QString &encodedurls, const QString &projectUID, int modelType);
    void dropOutlookMailOnMap(int x, int y, const QString &projectUID, int modelType);
    // Contact cards (the drop's bytes, or text) and .vcf files become
    // contexts under contextUID, read on a worker with the progress overlay
    // and its Cancel, within the limits of a drop (XAImportManager), asking
    // first above askAboveCards. True when the drop was taken as cards:
    // stored, or refused, cancelled or declined (told); false when nothing
    // in it reads as a card or the reader is missing.
    bool dropVCardsOnContext(const QString &contextUID, const QVariant &vcard, const QStringList &fileURLs);
    // The drop dispatch (QMLUI/Map/DropDispatch.js) reads a drop through
    // these two: the formats worth reading, and the program's formats made
    // from them (values as text, contact cards as bytes; own formats only
    // with the drag token).
    QStringList dropFormatsToRead(const QStringList &formats) const;
    QVariantMap normalizedDropFormats(const QVariantMap &raw);

private:
    void handOn(const QSharedPointer<QDropEvent> &event, const PendingTarget &target);
    // Mails dropped from other programs, stored as .eml files for the run.
    static QString storeDroppedMail(const QByteArray &bytes);

    AIActionMapWidget *const _map;
    QPointer<QQuickItem> _dropTargetMarker;
    QSharedPointer<QDropEvent> _pendingDropEvent;
    QPointer<QMimeData> _pendingDropData;
    PendingTarget _target;
};

// The work area's drag and drop members, kept under their names for QML
// (the drop dispatch, the drop area, the nodes) and the other controllers:
// each hands its work to WorkAreaDragDrop (drags, task drops, task moves)
// or WorkAreaDrops (drop segments, marker, pending drop, foreign drops).
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaDragDrop.h"
#include "controllers/workarea/WorkAreaDrops.h"

// --- Task drops and node moves ---------------------------------------------------

void AIActionMapWidget::dropItemOnMap(int x, int y, QQuickItem *dragNode, QString itemUID, QString projectUID,
                                      int modelType)
{
    // The dragged node plays no part in the drop: only the point, the UIDs and modelType are
    // passed on.
    Q_UNUSED(dragNode)
    _dragDrop->dropItemOnMap(x, y, itemUID, projectUID, modelType);
}
void AIActionMapWidget::dropMultiSelectionUIDsOnMap(int x, int y, QString count, QStringList uids,
                                                    QString projectUID, int modelType)
{
    _dragDrop->dropMultiSelectionUIDsOnMap(x, y, count, uids, projectUID, modelType);
}
void AIActionMapWidget::initMapDragSource(QQuickItem *dragNode) { _dragDrop->initMapDragSource(dragNode); }
void AIActionMapWidget::updateMapDropTargetMarker(int x, int y, QQuickItem *dragNode)
{
    _dragDrop->updateMapDropTargetMarker(x, y, dragNode);
}
void AIActionMapWidget::dropNodeAt(QQuickItem *node, int x, int y, bool adjustNodeDelta)
{
    _dragDrop->dropNodeAt(node, x, y, adjustNodeDelta);
}
void AIActionMapWidget::dropNodeOnNode(QQuickItem *node, QString droponuid, QString droponprojectuid)
{
    _dragDrop->dropNodeOnNode(node, droponuid, droponprojectuid);
}
// Nothing is returned, so a caller cannot learn here that a move was refused; as the move runs
// later, code right after this call must not count on the new project.
void AIActionMapWidget::moveAIItemToAIProject(QString rowuid, QString projectuid, QString oldprojectuid,
                                              bool disableReload)
{
    _dragDrop->moveAIItemToAIProject(rowuid, projectuid, oldprojectuid, disableReload);
}

// --- The multi-selection drag and the auto-scroll ------------------------------------

QStringList AIActionMapWidget::getUIDListForSelection() const { return _dragDrop->getUIDListForSelection(); }
void AIActionMapWidget::prepareMultiSelectionDrag() { _dragDrop->prepareMultiSelectionDrag(); }
uint AIActionMapWidget::multiSelectionDragSupportedActions() { return _dragDrop->multiSelectionDragSupportedActions(); }
uint AIActionMapWidget::multiSelectionDragPreferredAction() { return _dragDrop->multiSelectionDragPreferredAction(); }
QVariantMap AIActionMapWidget::multiSelectionDragData() { return _dragDrop->multiSelectionDragData(); }
QStringList AIActionMapWidget::multiSelectionDragKeys() { return _dragDrop->multiSelectionDragKeys(); }
void AIActionMapWidget::dragScrollTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode, bool adjustX,
                                          bool adjustY, bool useRelativePositionInMap)
{
    _dragDrop->dragScrollTrigger(node, x, y, adjustDragNode, adjustX, adjustY, useRelativePositionInMap);
}
void AIActionMapWidget::dragScrollKanbanSwimLaneTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode,
                                                        bool adjustX, bool adjustY, bool useRelativePositionInMap)
{
    _dragDrop->dragScrollKanbanSwimLaneTrigger(node, x, y, adjustDragNode, adjustX, adjustY,
                                               useRelativePositionInMap);
}
void AIActionMapWidget::dragScrollTreeTrigger(int pointerX, int pointerY)
{
    _dragDrop->dragScrollTreeTrigger(pointerX, pointerY);
}

// --- Drop segments, the marker, the pending drop --------------------------------------

int AIActionMapWidget::getDropSegmentForNode(QQuickItem *node, int x, int y) const
{
    return _drops->getDropSegmentForNode(node, x, y);
}
void AIActionMapWidget::initDropTargetMarker(int x, int y, QQuickItem *dragNode)
{
    // Hides the marker but keeps the node remembered as target, unlike removeDropTargetMarker,
    // which also forgets it.
    Q_UNUSED(x)
    Q_UNUSED(y)
    Q_UNUSED(dragNode)
    _drops->initDropTargetMarker();
}
// Does nothing in read-only mode or outside the tree style. The dragged node's own item view is
// left out of the search, so a row is not its own target.
void AIActionMapWidget::updateDropTargetMarker(int x, int y, QQuickItem *dragNode)
{
    _drops->updateDropTargetMarker(x, y, dragNode);
}
void AIActionMapWidget::removeDropTargetMarker() { _drops->removeDropTargetMarker(); }
// Also run by the timer that each new pending drop starts; without a pending drop it returns at
// once. Dropped mail files are read on a worker first, so newItemDropped may be emitted after this
// call has returned.
void AIActionMapWidget::processLastDropEvent() { _drops->processLastDropEvent(); }
void AIActionMapWidget::reloadAfterDrag() { _drops->reloadAfterDrag(); }
// Target of the 50 ms timer started by reloadAfterDrag; it reloads the model and schedules the
// scene's rebuild another 50 ms later.
void AIActionMapWidget::_reloadAfterDrag() { _drops->reloadAfterDragNow(); }

// --- Drops from other programs and views ---------------------------------------------

void AIActionMapWidget::dropURLOnMap(int x, int y, QString uri, QString urlname, QString projectUID, int modelType,
                                     QString comment)
{
    // Read-only mode stops this drop only when projectUID is empty. One line that is no location
    // turns the whole drop into text, and urlname and comment are then not used.
    _drops->dropURLOnMap(x, y, uri, urlname, projectUID, modelType, comment);
}
void AIActionMapWidget::dropTextOnMap(int x, int y, QString text) { _drops->dropTextOnMap(x, y, text); }
void AIActionMapWidget::dropContextOnMap(int x, int y, QString uri) { _drops->dropContextOnMap(x, y, uri); }
void AIActionMapWidget::dropXACALOnMap(int x, int y, QString uri, QString urlname, QString projectUID, int modelType)
{
    // Without a projectUID this becomes a pending drop; with one the task is written at once. For
    // modelType 2 projectUID names a context, so the task goes to the Inbox and gets that context.
    _drops->dropXACALOnMap(x, y, uri, urlname, projectUID, modelType);
}
void AIActionMapWidget::dropPromisedFileOnMap(int x, int y, QString urlcount, QString contenttype, QString encodedurls,
                                              QString projectUID, int modelType)
{
    _drops->dropPromisedFileOnMap(x, y, urlcount, contenttype, encodedurls, projectUID, modelType);
}
void AIActionMapWidget::dropOutlookMailOnMap(int x, int y, QString projectUID, int modelType)
{
    // Only writes a debug line: no pending drop is set, so no task follows.
    _drops->dropOutlookMailOnMap(x, y, projectUID, modelType);
}
bool AIActionMapWidget::dropVCardsOnContext(QString contextUID, QVariant vcard, QStringList fileURLs)
{
    // True does not mean that cards were added: a cancelled or refused reading returns true as
    // well. False means that the reader failed, no card was found or nothing could be stored.
    return _drops->dropVCardsOnContext(contextUID, vcard, fileURLs);
}
QStringList AIActionMapWidget::dropFormatsToRead(QStringList formats) const
{
    return _drops->dropFormatsToRead(formats);
}
// Text values are cut at their first NUL byte, while contact cards stay bytes. Mails are written
// to temporary files whose URLs join the text/uri-list entry.
QVariantMap AIActionMapWidget::normalizedDropFormats(QVariantMap raw) { return _drops->normalizedDropFormats(raw); }

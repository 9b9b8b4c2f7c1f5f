// The work area's members whose work is done by its scene classes
// (WorkAreaScene, WorkAreaNodeSlots, WorkAreaLayout, WorkAreaNodeValues, WorkAreaAccessories,
// WorkAreaGeometry): each forwards to the class that does it.
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaViewport.h"

// ---- WorkAreaScene ----
void AIActionMapWidget::initSceneView(QQmlApplicationEngine *engine, QQuickItem *rootItem)
{
    // The work is done by the time this returns, since each forwarder is a plain direct call. The
    // pointer behind it is used without a null check, so the helper objects must exist before any
    // of these members is called. Returning a void call is legal C++ as long as both sides are
    // void; if the scene's method gains a result, this line stops compiling until the signature
    // here changes too.
    return _scene->initSceneView(engine, rootItem);
}
void AIActionMapWidget::initRibbonUIFromSettings() { return _scene->initRibbonUIFromSettings(); }
void AIActionMapWidget::setModel(ActionModel *model, bool restore) { return _scene->setModel(model, restore); }
// A QSqlDatabase copy is only a handle: passing it by value opens no second connection, and both
// copies refer to the same one.
void AIActionMapWidget::changeDB(QSqlDatabase db) { return _scene->changeDB(db); }
bool AIActionMapWidget::rebuildPending() const { return _scene->rebuildPending(); }
bool AIActionMapWidget::reloadFromModel(ActionModel *model, bool restore)
{
    return _scene->reloadFromModel(model, restore);
}
void AIActionMapWidget::reload(bool restore) { return _scene->reload(restore); }
// The form without an argument is the same as reload(true). With two overloads, a bare pointer to
// reload is ambiguous, so a pointer-style connect has to name the one it means.
void AIActionMapWidget::reload() { return _scene->reload(true); }
void AIActionMapWidget::reloadAndFocusDocument() { return _scene->reloadAndFocusDocument(); }
void AIActionMapWidget::viewStyleChanged() { return _scene->viewStyleChanged(); }
void AIActionMapWidget::modelDataChanged(QModelIndex topLeft, QModelIndex bottomRight)
{
    // The indexes hold only until the model's rows next change. They are handed on within the same
    // call, so they are still the ones the caller gave.
    return _scene->modelDataChanged(topLeft, bottomRight);
}
// This sets a plain flag, not a counter. If an outer batch disables, and an inner one disables and
// then enables, the flag is true while the outer batch is still writing. Code that may run nested
// should read the scene's autoReload() first and give that value back through setAutoReload().
void AIActionMapWidget::disableAutoReload() { return _scene->disableAutoReload(); }
// Only the flag changes here; no reload is asked for. A caller that wrote rows while it was off
// must ask for the rebuild itself.
void AIActionMapWidget::enableAutoReload() { return _scene->enableAutoReload(); }
void AIActionMapWidget::resetSceneView() { return _scene->resetSceneView(); }
void AIActionMapWidget::setMapSizeByMax(int maxX, int maxY, bool forceXAdjust, bool forceYAdjust)
{
    // Two ints and then two bools follow each other, so swapped arguments compile without
    // complaint; keep the order x before y in both pairs.
    return _scene->setMapSizeByMax(maxX, maxY, forceXAdjust, forceYAdjust);
}
void AIActionMapWidget::mapSizeChanged(int width, int height) { return _scene->mapSizeChanged(width, height); }
void AIActionMapWidget::adjustNodemapToWidth(int width) { return _scene->adjustNodemapToWidth(width); }
void AIActionMapWidget::adjustNodemapByImplicitHeight() { return _scene->adjustNodemapByImplicitHeight(); }
QString AIActionMapWidget::rootNodeUID() const { return _scene->rootNodeUID(); }
int AIActionMapWidget::leftMapInset() const { return _scene->leftMapInset(); }
int AIActionMapWidget::topMapInset() const { return _scene->topMapInset(); }
// The scene's method has no leading underscore, so a search for one name does not find the other.
int AIActionMapWidget::_topBarBottom() const { return _scene->topBarBottom(); }
// The opposite call, lockScrollInList(), goes to the geometry class, so a change to how the list's
// scrolling is locked has to be matched in both classes.
void AIActionMapWidget::unlockScrollInList() { return _scene->unlockScrollInList(); }
void AIActionMapWidget::setupFlickableForKanbanBoard() { return _scene->setupFlickableForKanbanBoard(); }
void AIActionMapWidget::setupFlickableForMatrix() { return _scene->setupFlickableForMatrix(); }
void AIActionMapWidget::repaint() { return _scene->repaint(); }

// ---- WorkAreaAccessories ----
void AIActionMapWidget::adjustNodeToWidth(QQuickItem *node, int width)
{
    return _accessories->adjustNodeToWidth(node, width);
}
void AIActionMapWidget::adjustNodeToWidth(QQuickItem *node) { return _accessories->adjustNodeToWidth(node); }
QQuickItem *AIActionMapWidget::createOSCalendarPreview(QDateTime start, QDateTime end)
{
    return _accessories->createOSCalendarPreview(start, end);
}
void AIActionMapWidget::loadPillsInTaskPanel(QQuickItem *view, const QString &uid, int counts[5])
{
    // An array parameter is really a pointer: the 5 is not enforced, and a shorter array would
    // compile. No copy is made, so anything written through it lands in the caller's own array.
    return _accessories->loadPillsInTaskPanel(view, uid, counts);
}
void AIActionMapWidget::loadThumbnailForTaskUIDInNode(QQuickItem *node, QString taskUID)
{
    return _accessories->loadThumbnailForTaskUIDInNode(node, taskUID);
}
int AIActionMapWidget::reloadContextsForNode(QQuickItem *node, QString uid, QString pillRectName, QString pillType,
                                             bool forItem, bool editable)
{
    return _accessories->reloadContextsForNode(node, uid, pillRectName, pillType, forItem, editable);
}
QString AIActionMapWidget::thumbnailSourceForTask(const QString &taskUID)
{
    return _accessories->thumbnailSourceForTask(taskUID);
}

// ---- WorkAreaGeometry ----
QObject *AIActionMapWidget::viewport() const { return _geometry->viewport(); }
void AIActionMapWidget::addPinchAction(int pinchCenterX, int pinchCenterY)
{
    return _geometry->addPinchAction(pinchCenterX, pinchCenterY);
}
void AIActionMapWidget::centerOn(int x, int y) { return _geometry->centerOn(x, y); }
void AIActionMapWidget::cornerOn(int x, int y) { return _geometry->cornerOn(x, y); }
void AIActionMapWidget::endSwipeForAllNodes(QQuickItem *except) { return _geometry->endSwipeForAllNodes(except); }
void AIActionMapWidget::focusItem(QQuickItem *node) { return _geometry->focusItem(node); }
void AIActionMapWidget::hideAccessoryButtons() { return _geometry->hideAccessoryButtons(); }
// Use the returned index at once; one kept across row changes needs a QPersistentModelIndex.
QModelIndex AIActionMapWidget::indexAt(QPoint point) const { return _geometry->indexAt(point); }
void AIActionMapWidget::lockScrollInList() { return _geometry->lockScrollInList(); }
QQuickItem *AIActionMapWidget::nodeAbovePos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const
{
    return _geometry->nodeAbovePos(pos, adjustScrollViewDisplacement, ignoreNode);
}
QQuickItem *AIActionMapWidget::nodeAtPos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const
{
    return _geometry->nodeAtPos(pos, adjustScrollViewDisplacement, ignoreNode);
}
QQuickItem *AIActionMapWidget::nodeBelowPos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const
{
    return _geometry->nodeBelowPos(pos, adjustScrollViewDisplacement, ignoreNode);
}
QList<QQuickItem *> AIActionMapWidget::nodesBetween(QPoint topPos, QPoint bottomPos,
                                                    bool adjustScrollViewDisplacement) const
{
    return _geometry->nodesBetween(topPos, bottomPos, adjustScrollViewDisplacement);
}
void AIActionMapWidget::revealTaskAskedFor() { return _geometry->revealTaskAskedFor(); }

// ---- WorkAreaLayout ----
void AIActionMapWidget::parseTree(QModelIndex parent, QQuickItem *parentNode, int level, QPoint dockingPoint,
                                  QString panelUID, int loadflag)
{
    return _sceneLayout->parseTree(parent, parentNode, level, dockingPoint, panelUID, loadflag);
}
bool AIActionMapWidget::reloadTaskmap(bool restore, QString selectUIDAfterReload, bool autoEdit)
{
    // This goes straight to the layout class, so nothing here waits for the scene's reload timer
    // or looks at rebuildInProgress().
    return _sceneLayout->reloadTaskmap(restore, selectUIDAfterReload, autoEdit);
}

// ---- WorkAreaNodeSlots ----
QList<QQuickItem *> AIActionMapWidget::madeNodes() const { return _sceneSlots->madeNodes(); }
// The count comes from the slots, not from the lists that madeNodes() and nodes() return. Loop
// over such a list by its own size, not by this number.
int AIActionMapWidget::nodeCount() const { return _sceneSlots->nodeSlots().size(); }
// The list holds bare pointers and does not keep the nodes alive. A node given to
// WorkAreaScene::destroyNode is freed once the event loop runs again, so fetch the list anew
// instead of storing it.
QList<QQuickItem *> AIActionMapWidget::nodes() const { return _sceneSlots->nodes(); }

// ---- WorkAreaNodeValues ----
QModelIndex AIActionMapWidget::indexForNodeUID(const QString &uid) const { return _nodeValues->indexForNodeUID(uid); }
void AIActionMapWidget::loadValuesInNode(QQuickItem *node, QString nodetype, QModelIndex index, bool forInspector)
{
    return _nodeValues->loadValuesInNode(node, nodetype, index, forInspector);
}
void AIActionMapWidget::reloadNode(QModelIndex index) { return _nodeValues->reloadNode(index); }
// A uid does not depend on row positions, so this form suits calls made after rows have moved,
// when an older index may no longer be valid.
void AIActionMapWidget::reloadNode(QString uid) { return _nodeValues->reloadNode(uid); }
void AIActionMapWidget::reloadRootNode() { return _nodeValues->reloadRootNode(); }
void AIActionMapWidget::reloadTask(QString uid) { return _nodeValues->reloadTask(uid); }
int AIActionMapWidget::lastRebuildStatementCount() const { return _nodeValues->lastRebuildStatements(); }
void AIActionMapWidget::update(const QModelIndex &index) { return _nodeValues->update(index); }

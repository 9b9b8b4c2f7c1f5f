// The work area's key functions, forwarded to its keys
// (controllers/workarea/WorkAreaKeyboard).
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaKeyboard.h"

// Hands the work area's key calls to the object in _keyboard, which holds the state they share,
// such as the collapsed rows. Nothing is kept here, so _keyboard must exist before a call is
// forwarded. Delete and quick look bypass it: one calls the work area's own delSelectedItem(), the
// other only emits a signal.
QObject *AIActionMapWidget::keysObject() const { return _keyboard.get(); }

int AIActionMapWidget::indexOfPrevTaskInNodemap(int index, int breakIndex) const
{
    return _keyboard->indexOfPrevTaskInNodemap(index, breakIndex);
}
int AIActionMapWidget::indexOfNextTaskInNodemap(int index, int breakIndex) const
{
    return _keyboard->indexOfNextTaskInNodemap(index, breakIndex);
}
void AIActionMapWidget::keysUpPressed(bool shiftModifier, bool altModifier)
{
    // Either modifier extends the selection, so Shift+Up and Option+Up both arrive as
    // moveSelection(false, true); the first argument is false for up.
    _keyboard->moveSelection(false, shiftModifier || altModifier);
}
void AIActionMapWidget::keysDownPressed(bool shiftModifier, bool altModifier)
{
    _keyboard->moveSelection(true, shiftModifier || altModifier);
}
void AIActionMapWidget::keysEditPressed() { _keyboard->edit(); }
// Besides the edit key, reloadTaskmap() ends here when asked for autoEdit, after the selection is
// set and the rows are laid out again.
void AIActionMapWidget::edit() { _keyboard->edit(); }
void AIActionMapWidget::openDefaultEditor() { _keyboard->openDefaultEditor(); }
void AIActionMapWidget::keysDeletePressed() { delSelectedItem(); }
void AIActionMapWidget::keysEscapePressed() { _keyboard->keysEscapePressed(); }
void AIActionMapWidget::removeMapDropTargetMarker() { _keyboard->removeMapDropTargetMarker(); }
void AIActionMapWidget::regularKeyPressed(QString text) { _keyboard->regularKeyPressed(text); }
void AIActionMapWidget::keysToggleCompletedPressed() { _keyboard->keysToggleCompletedPressed(); }
void AIActionMapWidget::keysToggleQuickLook() { emit toggleQuicklook(); }
void AIActionMapWidget::keysExpandPressed() { _keyboard->keysExpandPressed(); }
void AIActionMapWidget::keysCollapsePressed() { _keyboard->keysCollapsePressed(); }
// Both ids are needed: the layout looks a collapsed row up as "uid;projectUID" and leaves out its
// subtasks on a match.
void AIActionMapWidget::toggleCollapsedForUID(QString uid, QString projectUID)
{
    _keyboard->toggleCollapsedForUID(uid, projectUID);
}
void AIActionMapWidget::collapseItem(QString uid, QString projectuid) { _keyboard->collapseItem(uid, projectuid); }
void AIActionMapWidget::expandItem(QString uid, QString projectuid) { _keyboard->expandItem(uid, projectuid); }
// The matrix reload calls this with the current item once the asked-for task is selected, before
// its edit starts.
void AIActionMapWidget::ensureVisible(QQuickItem *node) { _keyboard->ensureVisible(node); }

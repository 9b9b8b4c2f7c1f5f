// The library dock's named slots of the work area controller: navigation,
// a click in the library, the dock, the settings overlays and the relays of
// QML pickers. The library panel's controller does the work.
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/library/LibraryPanelController.h"
#include "controllers/library/LibraryCommands.h"
#include "controllers/library/ProjectPaneController.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"

#include <QQuickItem>
#include <QTimer>

// --- Navigation ----------------------------------------------------------------

void AIActionMapWidget::goToProject(QString uid) { libraryPanel()->goToProject(uid); }
// Gets no uid, so the panel must already hold the project to go to. _goToContext() and
// _goToReviewNextStepsForDate() depend on a pending target in the same way.
void AIActionMapWidget::_goToProject() { libraryPanel()->goToPendingProject(); }
void AIActionMapWidget::goToContext(QString uid) { libraryPanel()->goToContext(uid); }
void AIActionMapWidget::_goToContext() { libraryPanel()->goToPendingContext(); }
// The date travels as text and is neither parsed nor checked here.
void AIActionMapWidget::goToReviewNextStepsForDate(QString sqldate) { libraryPanel()->goToReviewNextStepsForDate(sqldate); }
void AIActionMapWidget::_goToReviewNextStepsForDate() { libraryPanel()->goToPendingDate(); }
void AIActionMapWidget::selectedLibraryStartEdit() { libraryPanel()->selectedLibraryStartEdit(); }

// --- Selection in the library ------------------------------------------------

void AIActionMapWidget::focusSelectionChanged(QString selectedType, QString uid, bool ignoreAutoHide)
{
    libraryPanel()->focusSelectionChanged(selectedType, uid, ignoreAutoHide);
}

// The short form leaves the type and the auto-hide choice to the panel's own one-argument overload
// instead of filling in values here.
void AIActionMapWidget::focusSelectionChanged(QString uid) { libraryPanel()->focusSelectionChanged(uid); }

void AIActionMapWidget::projectSelectionChangedInLibrary(QString uid, bool ignoreAutoHide)
{
    libraryPanel()->projectSelectionChanged(uid, ignoreAutoHide);
}

void AIActionMapWidget::contextSelectionChanged(QString uid, bool ignoreAutoHide)
{
    libraryPanel()->contextSelectionChanged(uid, ignoreAutoHide);
}

// Ends in the same panel call as contextSelectionChanged() above, so the two names behave alike; a
// change to one usually belongs in both.
void AIActionMapWidget::contextSelectionChangedInLibrary(QString uid, bool ignoreAutoHide)
{
    libraryPanel()->contextSelectionChanged(uid, ignoreAutoHide);
}

bool AIActionMapWidget::projectUIDIsOnScreen(QString uid) const
{
    // The dashboard and Eisenhower styles ask for the current panel's model; the other styles use
    // the work area's own. data() unwraps that one, so both branches give a plain pointer.
    ActionModel *m = (mapStyle() == XA_MapStyle_Dashboard || mapStyle() == XA_MapStyle_Eisenhower)
        ? modelForCurrentPanel()
        : _model.data();
    // With no model there is nothing on screen, so the answer is no; without this test the next
    // line would use a null pointer.
    if (!m)
        return false;
    // Case counts: "ab12" is not found where the model lists only "AB12".
    return m->getProjectsUIDListForModel().contains(uid, Qt::CaseSensitive);
}

// --- Dock visibility and width --------------------------------------------------

void AIActionMapWidget::setProjectDockVisible(bool visible) { libraryPanel()->setProjectDockVisible(visible); }
void AIActionMapWidget::toggleProjectDockVisible(bool forceVisible) { libraryPanel()->toggleProjectDockVisible(forceVisible); }
bool AIActionMapWidget::projectDockIsVisible() const { return libraryPanel()->projectDockIsVisible(); }
void AIActionMapWidget::triggerProjectDockAutoHide() { libraryPanel()->triggerProjectDockAutoHide(); }
void AIActionMapWidget::updateQMLPerspectiveButtonState(int perspective) { libraryPanel()->updateQMLPerspectiveButtonState(perspective); }
int AIActionMapWidget::qmlPerspectiveButtonState() const { return libraryPanel()->qmlPerspectiveButtonState(); }
void AIActionMapWidget::qmlPerspectiveButtonPressed(int perspective) { libraryPanel()->qmlPerspectiveButtonPressed(perspective); }
int AIActionMapWidget::getProjectDockWidthFromSettings() const { return libraryPanel()->getProjectDockWidthFromSettings(); }
void AIActionMapWidget::loadProjectDockWidth(int width) { libraryPanel()->loadProjectDockWidth(width); }
void AIActionMapWidget::saveProjectDockWidth(int width) { libraryPanel()->saveProjectDockWidth(width); }
void AIActionMapWidget::updateLayoutForProjectDockWidth(int width) { libraryPanel()->updateLayoutForProjectDockWidth(width); }
bool AIActionMapWidget::isWideDevice() const { return libraryPanel()->isWideDevice(); }
void AIActionMapWidget::positionProjectViewAtEnd() { libraryPanel()->positionProjectViewAtEnd(); }
// Goes straight to scrollToEnd(), while the slot without the underscore calls the panel's method
// of its own name.
void AIActionMapWidget::_positionProjectViewAtEnd() { libraryPanel()->scrollToEnd(); }

// --- Settings overlays ------------------------------------------------------------

bool AIActionMapWidget::isLibraryInspectorVisible() const { return libraryPanel()->isLibraryInspectorVisible(); }
void AIActionMapWidget::hideLibraryInspector() { libraryPanel()->hideLibraryInspector(); }
void AIActionMapWidget::toggleLibraryInspector() { libraryPanel()->toggleLibraryInspector(); }
void AIActionMapWidget::reloadValuesForCurrentSettingsInspector() { libraryPanel()->reloadValuesForCurrentSettingsInspector(); }
void AIActionMapWidget::editProjectInspectorTitle() { libraryPanel()->editProjectInspectorTitle(); }
// The panel tells its panes apart by number: 1 from the project slot here, 2 from the context slot
// below. Keep the numbers in step with editPaneTitle().
void AIActionMapWidget::_editProjectInspectorTitle() { libraryPanel()->editPaneTitle(1); }
void AIActionMapWidget::editContextInspectorTitle() { libraryPanel()->editContextInspectorTitle(); }
void AIActionMapWidget::_editContextInspectorTitle() { libraryPanel()->editPaneTitle(2); }
void AIActionMapWidget::editInspectorTitle() { libraryPanel()->editInspectorTitle(); }

// --- Editing ------------------------------------------------------------------------

void AIActionMapWidget::_startEditCurrentItem()
{
    // Works on the work area's current item, not on the library, and does nothing when there is
    // none. The QML function is named by a string, so the compiler does not notice if it is
    // renamed.
    if (QQuickItem *node = currentItem())
        callQml(node, "startEdit");
}

void AIActionMapWidget::editCurrentProject() { libraryPanel()->editCurrentProject(); }
// Makes the same panel call as selectedLibraryStartEdit(), so it edits the library's selection.
void AIActionMapWidget::_startEditCurrentProject() { libraryPanel()->selectedLibraryStartEdit(); }

// Only logs the scene root's size, and only once there is a root. It asks for no repaint, whatever
// the name suggests.
void AIActionMapWidget::update()
{
    if (_sceneRoot)
        xaDebug() << "void AIActionMapWidget::update()" << _sceneRoot->width() << _sceneRoot->height();
}

// --- Relays from QML pickers ----------------------------------------------------------

void AIActionMapWidget::setProjectModelInvalidated(QString projectuid) { libraryPanel()->commands()->setProjectModelInvalidated(projectuid); }

void AIActionMapWidget::setKanbanModelInvalidated()
{
    // The style is tested now, not when the timer fires, and in another style the call leaves no
    // trace for later. The 1 ms delay lets the calling code finish before the board is rebuilt
    // under it. Calls are not merged: three in a row bring three rebuilds.
    if (mapStyle() == XA_MapStyle_KANBAN)
        QTimer::singleShot(1, this, [this]() { reloadKanbanBoard(); });
}

void AIActionMapWidget::setItemCountForContextUIDChanged(QString contextUID)
{
    // Listeners connected directly run inside this line, before the pills below are loaded again.
    emit itemCountForContextUIDChanged(contextUID);
    // The context's uid is not passed on, so this reload is not limited to that context.
    libraryPanel()->projectPane()->loadPills(true);
}

// Only passes the news on; unlike the context slot above, it reloads nothing in the library
// itself.
void AIActionMapWidget::setItemCountInListChanged(QString updatedActionItemUID, QString sourceProjectUID)
{
    emit itemCountInListChanged(updatedActionItemUID, sourceProjectUID);
}

void AIActionMapWidget::showCalendarPreferences()
{
    // The work area opens nothing itself: what appears depends on who is connected to the signal.
    emit requestShowCalendarPreferences();
}

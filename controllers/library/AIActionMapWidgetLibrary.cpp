// The library's named slots of the work area controller, kept under their
// names for QML and the other controllers: each hands over to the library
// panel's controller (LibraryPanelController) or its commands
// (LibraryCommands), which also hold the library's state.
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/library/LibraryCommands.h"
#include "controllers/library/LibraryPanelController.h"

#include <QQmlContext>
#include <QTimer>

// Makes the controller on first use and returns the same one until it is destroyed. The slots in
// this file reach the library through this call, so they need no set-up step before them.
LibraryPanelController *AIActionMapWidget::libraryPanel() const
{
    if (!_libraryPanel) {
        // Const getters such as selectedLibraryTab() also come through here, while the controller
        // is given a work area it may change and the lambda below resets a member. Hence the cast.
        auto *self = const_cast<AIActionMapWidget *>(this);
        // The member is set only after the constructor has returned. The constructor must
        // therefore not call libraryPanel() itself: it would still find null and start making
        // another controller, without end.
        _libraryPanel = new LibraryPanelController(self);
        // A new one is made should it be asked for after this one went.
        connect(_libraryPanel, &QObject::destroyed, _libraryPanel, [self](QObject *gone) {
            // Only addresses are compared, since the object is already being torn down when
            // destroyed is emitted. The test protects a successor: if B is stored by the time A
            // reports its end, gone is A and B stays in place.
            if (self->_libraryPanel == gone)
                self->_libraryPanel = nullptr;
        });
    }
    return _libraryPanel;
}

void AIActionMapWidget::publishLibraryPanel(QQmlContext *context)
{
    // Asked for once and used for all the steps below, which makes the controller if this is the
    // first call.
    LibraryPanelController *library = libraryPanel();
    // Has to come before projectDockIsVisible() is read on the next line, or QML would be given
    // the state from before the setting was loaded.
    library->loadDockVisibleSetting();
    // The context property holds the bool as it is now. A later change of the dock does not reach
    // QML through it unless the property is set again.
    context->setContextProperty(QStringLiteral("qtProjectDockVisible"), library->projectDockIsVisible());
    library->publish(context);
}

// Even a plain question like this one makes the controller when there is none yet.
bool AIActionMapWidget::libraryLoadDeferred() const
{
    return libraryPanel()->libraryLoadDeferred();
}

int AIActionMapWidget::projectSortOrder() const
{
    return libraryPanel()->projectSortOrder();
}

int AIActionMapWidget::contextSortOrder() const
{
    return libraryPanel()->contextSortOrder();
}

void AIActionMapWidget::selectLibraryTab(int tab) { libraryPanel()->selectLibraryTab(tab); }
int AIActionMapWidget::selectedLibraryTab() const { return libraryPanel()->selectedLibraryTab(); }
QString AIActionMapWidget::selectedLibraryUID() const { return libraryPanel()->selectedLibraryUID(); }
QString AIActionMapWidget::selectedLibraryTypeIdentifier() const { return libraryPanel()->selectedLibraryTypeIdentifier(); }

// --- Adding and renaming ------------------------------------------------------------

void AIActionMapWidget::addProject(int category, bool createAsSubproject) { libraryPanel()->commands()->addProject(category, createAsSubproject); }
QString AIActionMapWidget::addSubprojectForProject(QString parentUID, QString title) { return libraryPanel()->commands()->addSubprojectForProject(parentUID, title); }
void AIActionMapWidget::addProjectSibling() { libraryPanel()->commands()->addProjectSibling(); }
void AIActionMapWidget::addContext(bool createAsSubcontext) { libraryPanel()->commands()->addContext(createAsSubcontext); }
// Runs the same command as reloadFocus() further down, with a default-made string where that slot
// passes its uid.
void AIActionMapWidget::addFocus() { libraryPanel()->commands()->reloadFocus(QString()); }
void AIActionMapWidget::updateProjectTitle(QString uid, QString title) { libraryPanel()->commands()->updateProjectTitle(uid, title); }
void AIActionMapWidget::updateContextTitle(QString uid, QString title) { libraryPanel()->commands()->updateContextTitle(uid, title); }

// --- Counters -----------------------------------------------------------------------

void AIActionMapWidget::updateProjectCounterForUID(QString uid) { libraryPanel()->commands()->updateProjectCounterForUID(uid); }
void AIActionMapWidget::updateContextCounterForUID(QString uid) { libraryPanel()->commands()->updateContextCounterForUID(uid); }
void AIActionMapWidget::updateInboxCounter() { libraryPanel()->commands()->updateInboxCounter(); }
int AIActionMapWidget::projectCounterForUID(QString uid) { return libraryPanel()->commands()->projectCounterForUID(uid); }

// --- Deleting -----------------------------------------------------------------------

void AIActionMapWidget::deleteContext(QString uid) { libraryPanel()->commands()->deleteContext(uid); }
// The slot without the underscore goes to deleteContext, this one to deleteContextNow. They are
// different commands, so one cannot stand in for the other; the project pair below is split the
// same way.
void AIActionMapWidget::_deleteContext(QString uid) { libraryPanel()->commands()->deleteContextNow(uid); }
void AIActionMapWidget::deleteProject(QString uid) { libraryPanel()->commands()->deleteProject(uid); }
void AIActionMapWidget::_deleteProject(QString uid) { libraryPanel()->commands()->deleteProjectNow(uid); }
void AIActionMapWidget::deleteProjectFromLibrary(QString uid) { libraryPanel()->commands()->deleteProjectFromLibrary(uid); }
void AIActionMapWidget::deleteContextFromLibrary(QString uid) { libraryPanel()->commands()->deleteContextFromLibrary(uid); }
// Takes no uid: the project to delete must already be known to the commands when this runs. The
// context slot below works alike.
void AIActionMapWidget::_deleteProjectFromLibrary() { libraryPanel()->commands()->deletePendingProject(); }
void AIActionMapWidget::_deleteContextFromLibrary() { libraryPanel()->commands()->deletePendingContext(); }

void AIActionMapWidget::deleteSelectedItemFromLibrary()
{
    // Returns at once and deletes from the event loop 50 ms later. No uid is passed along, so if
    // the selection moves from A to B in that time, the command runs with B selected. Two calls
    // start two timers and so two deletions. With this as the context object, the timer does
    // nothing once the work area is gone.
    QTimer::singleShot(50, this, &AIActionMapWidget::_deleteSelectedItemFromLibrary);
}

// The step the timer above runs; called directly, it hands over to the command without the delay.
void AIActionMapWidget::_deleteSelectedItemFromLibrary() { libraryPanel()->commands()->deleteSelectedItem(); }

// --- Sort orders and reloads --------------------------------------------------------

void AIActionMapWidget::presetProjectSortOrder(int order) { libraryPanel()->presetProjectSortOrder(order); }
void AIActionMapWidget::presetContextSortOrder(int order) { libraryPanel()->presetContextSortOrder(order); }
void AIActionMapWidget::setLibraryLoadDeferred(bool deferred) { libraryPanel()->setLibraryLoadDeferred(deferred); }
// Three bools in a row, in the order paused, canceled, completed; a swapped pair would compile
// unnoticed.
void AIActionMapWidget::presetProjectLoadOptions(bool showPaused, bool showCanceled, bool showCompleted) { libraryPanel()->presetProjectLoadOptions(showPaused, showCanceled, showCompleted); }
// From here to libraryReadPending() the calls go to the commands, while the presets above go to
// the panel's controller itself. None of the preset slots follows up with one of these reloads.
void AIActionMapWidget::reloadProject(QString uid) { libraryPanel()->commands()->reloadProject(uid); }
void AIActionMapWidget::reloadContext(QString uid) { libraryPanel()->commands()->reloadContext(uid); }
void AIActionMapWidget::reloadFocus(QString uid) { libraryPanel()->commands()->reloadFocus(uid); }
void AIActionMapWidget::reloadLibrary() { libraryPanel()->commands()->reloadLibrary(); }
void AIActionMapWidget::reloadLibraryAfterOutsideChange() { libraryPanel()->commands()->reloadLibraryAfterOutsideChange(); }
bool AIActionMapWidget::libraryReadPending() { return libraryPanel()->commands()->libraryReadPending(); }

// --- Sections and search ------------------------------------------------------------

void AIActionMapWidget::collapseLibrarySection(QString uid) { libraryPanel()->commands()->collapseLibrarySection(uid); }
void AIActionMapWidget::expandLibrarySection(QString uid) { libraryPanel()->commands()->expandLibrarySection(uid); }
void AIActionMapWidget::libraryExpandAll() { libraryPanel()->commands()->libraryExpandAll(); }
void AIActionMapWidget::libraryExpandActive() { libraryPanel()->commands()->libraryExpandActive(); }
void AIActionMapWidget::libraryCollapseAll() { libraryPanel()->commands()->libraryCollapseAll(); }
void AIActionMapWidget::projectTreeExpandAll() { libraryPanel()->commands()->projectTreeExpandAll(); }
void AIActionMapWidget::projectTreeExpandActive() { libraryPanel()->commands()->projectTreeExpandActive(); }
void AIActionMapWidget::projectTreeCollapseAll() { libraryPanel()->commands()->projectTreeCollapseAll(); }
// The context tree has slots for expanding and collapsing everything, but none for expanding only
// the active entries as the library and the project tree do.
void AIActionMapWidget::contextTreeExpandAll() { libraryPanel()->commands()->contextTreeExpandAll(); }
void AIActionMapWidget::contextTreeCollapseAll() { libraryPanel()->commands()->contextTreeCollapseAll(); }
void AIActionMapWidget::reloadLibrarySectionForSearch(QString searchstring) { libraryPanel()->commands()->reloadLibrarySectionForSearch(searchstring); }

// --- Look and size, inline rename ---------------------------------------------------

void AIActionMapWidget::setLibraryUIStyle(int style) { libraryPanel()->setLibraryUIStyle(style); }
// Tab size first, then font size; both are ints, so keep the order.
void AIActionMapWidget::setLibraryUISize(int tabSize, int fontSize) { libraryPanel()->setLibraryUISize(tabSize, fontSize); }
void AIActionMapWidget::endMenuGridEdit(bool success) { libraryPanel()->endMenuGridEdit(success); }

// The main window's members whose work moved to its parts, kept under
// their names for the window's QML (the toolbar calls them by name) and
// for the callers that know the window only.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowAttachments.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/mainwindow/MainWindowHelp.h"
#include "controllers/mainwindow/MainWindowImports.h"
#include "controllers/mainwindow/MainWindowPrinting.h"
#include "controllers/mainwindow/MainWindowMaintenance.h"
#include "controllers/mainwindow/MainWindowSettings.h"
#include "controllers/mainwindow/MainWindowStartup.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"

// --- View options (MainWindowViewOptions) -------------------------------------------

void MainWindowQMLIntegrated::setProjectsSortOrder(int sortorder) { _viewOptions->setProjectsSortOrder(sortorder); }
// This group follows _viewOptions without a test, so the window must hold that part before QML or
// another caller reaches any of these members. The sort order goes on as the plain int it came in;
// no range is checked at this level.
void MainWindowQMLIntegrated::setContextsSortOrder(int sortorder) { _viewOptions->setContextsSortOrder(sortorder); }
void MainWindowQMLIntegrated::toggleShowActionsSingleLine() { _viewOptions->toggleShowActionsSingleLine(); }
void MainWindowQMLIntegrated::toggleShowActionsCompact() { _viewOptions->toggleShowActionsCompact(); }
void MainWindowQMLIntegrated::toggleShowActionsExpanded() { _viewOptions->toggleShowActionsExpanded(); }
// Both arguments reach the part unchanged and nothing is remembered here. Code that needs the
// active filter has to read it elsewhere, as validateToolbarItemSelected() does with the map's
// AIDFilterMask.
void MainWindowQMLIntegrated::setAIDFilter(int filter, bool reload) { _viewOptions->setAIDFilter(filter, reload); }
void MainWindowQMLIntegrated::toggleProjectDashboard(int order) { _viewOptions->toggleProjectDashboard(order); }
void MainWindowQMLIntegrated::showActionDetailsWindow(bool startEdit) { _viewOptions->showActionDetailsWindow(startEdit); }
void MainWindowQMLIntegrated::showCollectionDetailsEditor() { _viewOptions->showCollectionDetailsEditor(); }
void MainWindowQMLIntegrated::toggleRibbonUI() { _viewOptions->toggleRibbonUI(); }
void MainWindowQMLIntegrated::togglePerspective() { _viewOptions->togglePerspective(); }

// --- Settings reactions (MainWindowSettings) ----------------------------------------

void MainWindowQMLIntegrated::displaySettingsChanged() { _settings->displaySettingsChanged(); }
// These reactions are direct calls, not queued ones: the part has returned before the caller goes
// on, so a caller may rely on its work in the next statement. _settings must be set by then.
void MainWindowQMLIntegrated::inspectorSettingsChanged() { _settings->inspectorSettingsChanged(); }
// The order is handed over unchecked, so a value out of range has to be dealt with by the caller
// or by the part.
void MainWindowQMLIntegrated::setItemSorting(int order) { _settings->setItemSorting(order); }
void MainWindowQMLIntegrated::reviewSettingsChanged() { _settings->reviewSettingsChanged(); }
void MainWindowQMLIntegrated::calSidebarSettingsChanged() { _settings->calSidebarSettingsChanged(); }
void MainWindowQMLIntegrated::taskListSettingsChanged() { _settings->taskListSettingsChanged(); }

// --- Desktop (MainWindowDesktop) -----------------------------------------------------

void MainWindowQMLIntegrated::updateAppBadge() { _desktop->updateAppBadge(); }
void MainWindowQMLIntegrated::setGlobalHotkey() { _desktop->setGlobalHotkey(); }
// The part's bool is the answer, passed back as it is. This call needs _desktop already at
// startup, so the part has to exist before parameters are parsed.
bool MainWindowQMLIntegrated::parseStartupParameter(const QString &parameter) { return _desktop->parseStartupParameter(parameter); }
void MainWindowQMLIntegrated::showQuickAddWindow() { _desktop->showQuickAddWindow(); }
void MainWindowQMLIntegrated::showCloudSyncPreferences() { _desktop->showCloudSyncPreferences(); }
// Not the same path as hidePreferencesRequested() below: this one goes to the desktop part, that
// one to the maintenance part. Keep the two apart when changing either.
void MainWindowQMLIntegrated::hidePreferences() { _desktop->hidePreferences(); }
void MainWindowQMLIntegrated::about() { _desktop->about(); }
void MainWindowQMLIntegrated::bringToFront() { _desktop->bringToFront(); }
void MainWindowQMLIntegrated::projectDockResized() { _desktop->projectDockResized(); }

// --- Help and Share (MainWindowHelp) -------------------------------------------------

void MainWindowQMLIntegrated::sendCurrentItemByEmail() { _help->sendCurrentItemByEmail(); }
// The map's share, update, manual and support buttons are connected straight to MainWindowHelp in
// createImportPrintHelpConnections(). Anything added to these four members here would therefore
// run for callers of the window but not for those buttons.
void MainWindowQMLIntegrated::shareCurrentListOnCloud() { _help->shareCurrentListOnCloud(); }
void MainWindowQMLIntegrated::checkForUpdate() { _help->checkForUpdate(); }
void MainWindowQMLIntegrated::showOnlineManual() { _help->showOnlineManual(); }
void MainWindowQMLIntegrated::showKeyboardShortcuts() { _help->showKeyboardShortcuts(); }
void MainWindowQMLIntegrated::showOnlineSupportSystem() { _help->showOnlineSupportSystem(); }
void MainWindowQMLIntegrated::openEmailToContactUs() { _help->openEmailToContactUs(); }
void MainWindowQMLIntegrated::openEmailToRecommendUs() { _help->openEmailToRecommendUs(); }

// --- Database maintenance (MainWindowMaintenance) -----------------------------------

void MainWindowQMLIntegrated::databasePreferencesChanged() { _maintenance->databasePreferencesChanged(); }
// No question is asked at this level before the database work is handed on; this holds for
// resetAllTablesRequested() too. A confirmation has to come from the part or from the caller.
void MainWindowQMLIntegrated::cleanUpDatabaseRequested() { _maintenance->cleanUpDatabaseRequested(); }
void MainWindowQMLIntegrated::resetAllTablesRequested() { _maintenance->resetAllTablesRequested(); }
void MainWindowQMLIntegrated::runTourRequested() { _maintenance->runTourRequested(); }
void MainWindowQMLIntegrated::hidePreferencesRequested() { _maintenance->hidePreferencesRequested(); }

// --- Imports and the progress overlay (MainWindowImports) ---------------------------

void MainWindowQMLIntegrated::importFromOSXReminders() { _imports->importFromOSXReminders(); }
// createImportPrintHelpConnections() connects the map's import buttons to these window members and
// not to the part, so buttons and QML share one way in. The connections take the members'
// addresses, so their names and signatures must stay in step with that list.
void MainWindowQMLIntegrated::importFromGoogleTasks() { _imports->importFromGoogleTasks(); }
void MainWindowQMLIntegrated::importFromOutlookTasks() { _imports->importFromOutlookTasks(); }
void MainWindowQMLIntegrated::importMindMap() { _imports->importMindMap(); }
void MainWindowQMLIntegrated::importMindManagerMap() { _imports->importMindManagerMap(); }
void MainWindowQMLIntegrated::importTaskListCSV() { _imports->importTaskListCSV(); }
void MainWindowQMLIntegrated::importTaskListJSON() { _imports->importTaskListJSON(); }
void MainWindowQMLIntegrated::importTaskListXML() { _imports->importTaskListXML(); }
void MainWindowQMLIntegrated::importFromIOSReminders() { _imports->importFromIOSReminders(); }
// The two underscored members are the only ones in this group whose target has another name: they
// call the part's run... methods, while the plain names call the methods of the same name. Mixing
// them up would skip whatever the plain step does first.
void MainWindowQMLIntegrated::_importFromIOSReminders() { _imports->runImportFromIOSReminders(); }
void MainWindowQMLIntegrated::_importFromGoogleTasks() { _imports->runImportFromGoogleTasks(); }
void MainWindowQMLIntegrated::cancelWorkProgress() { _imports->cancelWorkProgress(); }

// --- Printing (MainWindowPrinting) ---------------------------------------------------

void MainWindowQMLIntegrated::printPageSetup() { _printing->printPageSetup(); }
// The map's print button is connected to this member, so it has to stay callable without
// arguments; printCurrentList() is the way in with explicit layout values.
void MainWindowQMLIntegrated::print() { _printing->print(); }
// The first three parameters are all ints, so the compiler accepts them in any order. Layout, font
// size and note size must keep this order from the caller down to the part.
void MainWindowQMLIntegrated::printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack)
{
    _printing->printCurrentList(printLayout, fontSize, noteSize, noteBlack);
}

// --- Attachments (MainWindowAttachments) ---------------------------------------------

void MainWindowQMLIntegrated::openViewerForAttachment(const QString &uid) { _attachments->openViewerForAttachment(uid); }
// An attachment is named by its uid alone in this group, and an empty or unknown uid is not
// filtered out here but reaches the part.
void MainWindowQMLIntegrated::openAttachment(const QString &uid) { _attachments->openAttachment(uid); }
void MainWindowQMLIntegrated::viewAttachment(const QString &uid) { _attachments->viewAttachment(uid); }
void MainWindowQMLIntegrated::shareAttachment(const QString &uid) { _attachments->shareAttachment(uid); }
void MainWindowQMLIntegrated::saveAttachment(const QString &uid) { _attachments->saveAttachment(uid); }
// The part's result is returned unchanged, so a caller has to test it to learn whether the copy
// was made; nothing is reported from here.
bool MainWindowQMLIntegrated::copyAssetFile(const QString &sourceFilePath, const QString &destinationFilePath)
{
    return _attachments->copyAssetFile(sourceFilePath, destinationFilePath);
}
// The string comes from the part as it is. Callers should use this returned value instead of
// building a path from fileName themselves.
QString MainWindowQMLIntegrated::copyFileToSharedFilesFolder(const QString &sourcePath, const QString &fileName)
{
    return _attachments->copyFileToSharedFilesFolder(sourcePath, fileName);
}
// Unlike the other forwarders this one tests its part first, so it can be asked while _startup is
// null and then answers false, the same as when no preparation is running.
bool MainWindowQMLIntegrated::startupPrepIsRunning() const { return _startup && _startup->prepIsRunning(); }

// The library lock's named slots of the work area controller; the library
// panel's controller checks passwords (on the password worker) and applies
// the level.
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/library/LibraryPanelController.h"

QString AIActionMapWidget::authorizationFailedMessage()
{
    return tr("Password does not match any Authentication Level. Please verify.");
}

QString AIActionMapWidget::authorizeButtonPressed(QString password) { return libraryPanel()->authorizeButtonPressed(password); }
bool AIActionMapWidget::authorizationInProgress() const { return libraryPanel()->authorizationInProgress(); }
void AIActionMapWidget::deauthorizeButtonPressed() { libraryPanel()->deauthorizeButtonPressed(); }
void AIActionMapWidget::setLibraryAuthenticationLevel(int level) { libraryPanel()->setLibraryAuthenticationLevel(level); }
void AIActionMapWidget::_setLibraryAuthenticationLevel() { libraryPanel()->applyAuthenticationLevel(); }
bool AIActionMapWidget::libraryLockInUse() const { return libraryPanel()->libraryLockInUse(); }
int AIActionMapWidget::libraryAuthenticationLevel() const { return libraryPanel()->authenticationLevel(); }

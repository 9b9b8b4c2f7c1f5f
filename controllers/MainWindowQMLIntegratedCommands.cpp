// Menu commands whose work belongs to later parts of the program (imports,
// printing, sharing, the help and web commands, the secondary windows).
// They are reachable from the menus and only log until those parts exist.
#include "controllers/MainWindowQMLIntegrated.h"

#include "core/XADebug.h"

#define QM_LOGGED_COMMAND(name) \
    void MainWindowQMLIntegrated::name() { xaDebug() << "void MainWindowQMLIntegrated::" #name "()" << "not available yet"; }

QM_LOGGED_COMMAND(importFromOSXReminders)
QM_LOGGED_COMMAND(importFromGoogleTasks)
QM_LOGGED_COMMAND(importFromOutlookTasks)
QM_LOGGED_COMMAND(importMindMap)
QM_LOGGED_COMMAND(importMindManagerMap)
QM_LOGGED_COMMAND(importTaskListCSV)
QM_LOGGED_COMMAND(printPageSetup)
QM_LOGGED_COMMAND(print)
QM_LOGGED_COMMAND(sendCurrentItemByEmail)
QM_LOGGED_COMMAND(shareCurrentListOnCloud)
QM_LOGGED_COMMAND(openCloud)
QM_LOGGED_COMMAND(openInfoQuenmarkForMac)
QM_LOGGED_COMMAND(openInfoQuenmarkForWindows)
QM_LOGGED_COMMAND(openInfoQuenmarkForIOS)
QM_LOGGED_COMMAND(openInfoQuenmarkForWeb)
QM_LOGGED_COMMAND(checkForUpdate)
QM_LOGGED_COMMAND(showOnlineManual)
QM_LOGGED_COMMAND(createTutorial)
QM_LOGGED_COMMAND(showTutorial)
QM_LOGGED_COMMAND(showKeyboardShortcuts)
QM_LOGGED_COMMAND(showOnlineSupportSystem)
QM_LOGGED_COMMAND(openEmailToContactUs)
QM_LOGGED_COMMAND(openEmailToRecommendUs)
QM_LOGGED_COMMAND(openAppStoreToRateQuenmark)

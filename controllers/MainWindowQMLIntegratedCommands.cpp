// Menu commands whose work belongs to later parts of the program (imports,
// printing, sharing, the help and web commands, the secondary windows).
// They are reachable from the menus and only log until those parts exist.
#include "controllers/MainWindowQMLIntegrated.h"

#include "core/XADebug.h"

#define QM_LOGGED_COMMAND(name) \
    void MainWindowQMLIntegrated::name() { xaDebug() << "void MainWindowQMLIntegrated::" #name "()" << "not available yet"; }

QM_LOGGED_COMMAND(printPageSetup)
QM_LOGGED_COMMAND(print)

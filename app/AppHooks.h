#pragma once
// Installs the hooks of core/AppGlobals.h through which the lower floors
// reach the windows, the desktop layer, mail and the keyring. Called once at
// start-up (and by the test support, so that tests see the program's hooks).
void installAppHooks();

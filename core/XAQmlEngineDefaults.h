#pragma once

// The QML engine's process settings the program runs with, set before the
// application object exists (main and the window benchmarks call it, so
// both run the engine alike). A value given in the environment is kept.
class XAQmlEngineDefaults
{
public:
    static void apply();
};

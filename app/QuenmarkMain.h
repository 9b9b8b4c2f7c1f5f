#pragma once
// The program's start-up sequence; main() only calls this.
// Options: --self-test loads the main window and every QML file of the
// program, reports each QML error or warning, and exits (0 when clean).
int quenmarkMain(int argc, char **argv);
// Registers the program's own QML types (before any of its QML loads);
// benchmarks that make the program's windows call it too.
void registerProgramQmlTypes();

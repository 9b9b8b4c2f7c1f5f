#pragma once
// The Qt Quick render loop of the program's windows. Quenmark draws with
// Qt's basic loop, on the GUI thread: one OpenGL context and one render
// context serve every window, so the main window reuses what the splash
// window set up at start (its context, compiled shaders and glyph caches)
// instead of starting a render thread and a context of its own and
// compiling its shaders again. A QSG_RENDER_LOOP the user has set wins.
#include <QByteArray>
#include <QtGlobal>

namespace XARenderLoop {

inline bool &chosenHere()
{
    static bool chosen = false;
    return chosen;
}

// Before the first Qt Quick window is made: Qt reads the choice then.
inline void choose()
{
    if (qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        return;
    qputenv("QSG_RENDER_LOOP", QByteArrayLiteral("basic"));
    chosenHere() = true;
}

// Once the first window is made: programs started from Quenmark (a browser,
// an editor) do not inherit the choice.
inline void keepFromChildProcesses()
{
    if (!chosenHere())
        return;
    qunsetenv("QSG_RENDER_LOOP");
    chosenHere() = false;
}

} // namespace XARenderLoop

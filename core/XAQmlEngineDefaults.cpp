#include "core/XAQmlEngineDefaults.h"

#include <QByteArray>

namespace {
void setUnlessGiven(const char *name, const char *value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, QByteArray(value));
}
} // namespace

void XAQmlEngineDefaults::apply()
{
    // Functions are compiled to machine code after their 100th call instead
    // of their 3rd: start-up calls hundreds of binding functions a few times
    // each, and every compiled one costs a change of page protection (a TLB
    // flush on every core). Hot functions are still compiled.
    setUnlessGiven("QV4_JIT_CALL_THRESHOLD", "100");
    // Text glyph caches grow by copying their texture through a copy of
    // their own kept in memory (a few MB) instead of drawing the old texture
    // into the new one: with a software OpenGL driver each cache's drawing
    // compiled a shader program and flushed the window's frame, which was
    // half of the first frame with a list. What is drawn is the same.
    setUnlessGiven("QML_USE_GLYPHCACHE_WORKAROUND", "1");
    // The texture atlas of the window's small images (symbols, icons)
    // 512x512: by default it follows the window's size (2048x1024 for a
    // 1400x900 window, 8 MB that a software OpenGL driver keeps in memory)
    // while the window's images fill a fraction of it. Larger images get
    // textures of their own, as before.
    setUnlessGiven("QSG_ATLAS_WIDTH", "512");
    setUnlessGiven("QSG_ATLAS_HEIGHT", "512");
}

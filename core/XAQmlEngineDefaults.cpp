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
}

#include "core/XADebug.h"

#include <QtGlobal>

namespace {
int &enabledState()
{
    // -1: not read yet; 0 off; 1 on.
    static int state = -1;
    return state;
}

QString &discardSink()
{
    static QString sink;
    return sink;
}
} // namespace

bool XADebug::globalEnabled()
{
    int &state = enabledState();
    if (state < 0)
        state = qgetenv("QUENMARK_DEBUG") == "1" ? 1 : 0;
    return state == 1;
}

void XADebug::setGlobalEnabled(bool on)
{
    enabledState() = on ? 1 : 0;
}

QDebug XADebug::makeBase(QtMsgType type, bool on)
{
    if (on)
        return QDebug(type);
    // A stream into a string that never receives anything: nothing reaches
    // Qt's message output when the stream ends.
    return QDebug(&discardSink());
}

XADebug::XADebug(QtMsgType type)
    : QDebug(makeBase(type, globalEnabled()))
    , enabled(globalEnabled())
{
}

XADebug::~XADebug()
{
    if (!enabled)
        discardSink().clear();
}

#include "app/QuenmarkMain.h"
#include "controllers/taskpanel/TaskAttachmentsController.h"
#include "core/XAStartupHeap.h"
#include "core/XAStartupTimes.h"

#include <QCoreApplication>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char **argv)
{
    XAStartupTimes::mark("main");
#if defined(__GLIBC__)
    // One malloc arena for every thread (unless the user set
    // MALLOC_ARENA_MAX): the worker threads' readings (counts, reminders,
    // the badge) otherwise leave their freed memory in arenas of their own,
    // about 15 MB more resident at 100 k tasks; start-up is not slower.
    if (qEnvironmentVariableIsEmpty("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 1);
#endif
    // The start-up's heap in huge pages (QUENMARK_NO_STARTUP_HEAP=1 leaves
    // the allocator as it is, to compare). 48 MB covers the start to the
    // Inbox drawn at 10,000 tasks; larger ranges cost resident memory (a
    // huge page is resident whole once touched) for no faster start.
    if (!qEnvironmentVariableIsSet("QUENMARK_NO_STARTUP_HEAP"))
        XAStartupHeap::reserve(std::size_t(48) << 20);
    // The web view that captures pages as thumbnails shares the windows'
    // OpenGL contexts, set up before the application object. (This is all
    // QtWebEngine::initialize() does; Qt WebEngine itself is loaded with
    // the web view's QML import when a page is first captured.)
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Pages render in the web engine's sandbox, which cannot start for root:
    // as root they are loaded only when the sandbox was turned off on
    // purpose (QTWEBENGINE_DISABLE_SANDBOX); links get their card otherwise.
    TaskAttachmentsController::setWebPageCapture(geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    return quenmarkMain(argc, argv);
}

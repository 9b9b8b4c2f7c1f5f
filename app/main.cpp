#include "app/QuenmarkMain.h"
#include "controllers/taskpanel/TaskAttachmentsController.h"
#include "core/XAStartupHeap.h"
#include "core/XAStartupTimes.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char **argv)
{
    XAStartupTimes::mark("main");
    // One malloc arena, and the start-up's heap in huge pages.
    XAStartupHeap::setUpProgramAllocator();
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

#include "app/QuenmarkMain.h"
#include "controllers/AIActionMapWidget.h"

#include <QCoreApplication>
#include <QtWebEngine/qtwebengineglobal.h>

#include <unistd.h>

int main(int argc, char **argv)
{
    // The web view that captures pages as thumbnails shares the windows'
    // OpenGL contexts: both are set up before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngine::initialize();
    // Pages render in the web engine's sandbox, which cannot start for root:
    // as root they are loaded only when the sandbox was turned off on
    // purpose (QTWEBENGINE_DISABLE_SANDBOX); links get their card otherwise.
    AIActionMapWidget::setWebPageCapture(geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    return quenmarkMain(argc, argv);
}

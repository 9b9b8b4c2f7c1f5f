// What the about window asks the work-area controller.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QCoreApplication>

#include "core/AppGlobals.h"

QString AIActionMapWidget::getFullAppName()
{
    return readableFullAppName();
}

QString AIActionMapWidget::getFullVersionString()
{
    return QCoreApplication::applicationVersion();
}

QString AIActionMapWidget::getAppSignatureColorCode()
{
    return appSignatureColorCode();
}

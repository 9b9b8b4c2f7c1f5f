/*
 * Answers small queries straight from their source: the system locale, the settings or the secret
 * store. A settings object is opened for each read or write and no value is cached, so a change
 * shows at the next call. The window size slots store what they are given; the minimum is applied
 * by the getters when reading.
 */
#include "preferences/XAGlobalsHandler.h"

#include "core/AppGlobals.h"
#include "platform/XAOSXSupport.h"
#include "preferences/XASecretStore.h"

#include <QLocale>
#include <QSettings>

XAGlobalsHandler::XAGlobalsHandler(QObject *parent)
    : QObject(parent)
{
}

QColor XAGlobalsHandler::addAlphaToColor(QColor color, int alpha)
{
    // Copies only red, green and blue, so the alpha that color came with is dropped. An alpha of
    // 300 becomes 255 and -5 becomes 0.
    QColor c(color.red(), color.green(), color.blue());
    c.setAlpha(qBound(0, alpha, 255));
    return c;
}

QString XAGlobalsHandler::systemLanguageString()
{
    return QLocale::languageToString(QLocale::system().language());
}

QString XAGlobalsHandler::activeLanguage()
{
    return globalActiveLocale();
}

QString XAGlobalsHandler::defaultCloudServer()
{
    return QStringLiteral("cloud.plomvander.example");
}

QString XAGlobalsHandler::baseServer()
{
    return QSettings().value("prefPrivateCloudServer", defaultCloudServer()).toString();
}

QString XAGlobalsHandler::baseEmail()
{
    return QSettings().value("prefPrivateCloudEmail", QString()).toString();
}

QString XAGlobalsHandler::taskByMailAddress()
{
    return QSettings().value("prefPrivateCloudTaskByMailAddress", QString()).toString();
}

QString XAGlobalsHandler::baseToken()
{
    // The token is a secret: kept in the desktop keyring where there is one.
    return XASecretStore::value("prefPrivateCloudToken", QString()).toString();
}

int XAGlobalsHandler::windowPrefsWidth()
{
    const double s = pixelScaleFactor();
    const int stored = QSettings().value("XAGlobalsHandlerWindowWidth", int(320 * s)).toInt();
    // The floor follows the current scale: at 1.5 it is 480, so a stored width of 400 comes back
    // as 480.
    return qMax(stored, int(320 * s));
}

int XAGlobalsHandler::windowPrefsHeight()
{
    const double s = pixelScaleFactor();
    const int stored = QSettings().value("XAGlobalsHandlerWindowHeight", int(460 * s)).toInt();
    // Here the floor lies below the default: at scale 1 an unset height gives 460, a stored 300
    // stays and a stored 200 becomes 260.
    return qMax(stored, int(260 * s));
}

void XAGlobalsHandler::setRootObject(QQuickItem *item)
{
    _rootObject = item;
}

void XAGlobalsHandler::setVibrancy(QPlatformWindow *window)
{
    XAOSXSupport::setVibrancyForWindow(window, 1, false);
}

void XAGlobalsHandler::windowPrefsWidthChanged(int width)
{
    QSettings settings;
    settings.setValue("XAGlobalsHandlerWindowWidth", width);
    settings.sync();
}

void XAGlobalsHandler::windowPrefsHeightChanged(int height)
{
    QSettings settings;
    settings.setValue("XAGlobalsHandlerWindowHeight", height);
    settings.sync();
}

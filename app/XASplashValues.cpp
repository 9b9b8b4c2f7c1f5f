// What the start-up splash shows.
#include "app/XASplashValues.h"

XASplashValues::XASplashValues(const Look &look, QObject *parent)
    : QObject(parent)
    , _look(look)
{
}

void XASplashValues::setDisplayMessage(const QString &message)
{
    // An unchanged message emits nothing; otherwise the text is stored first, so directly
    // connected slots read the new one.
    if (_displayMessage == message)
        return;
    _displayMessage = message;
    emit displayMessageChanged();
}

#include "preferences/PreferencesHandler.h"

#include "core/XADebug.h"

PreferencesHandler::PreferencesHandler(QObject *parent)
    : QObject(parent)
{
}

void PreferencesHandler::setEventStore(void *eventStore)
{
    _eventStore = eventStore;
}

void PreferencesHandler::applyTheme(const QString &theme, bool applyNow)
{
    xaDebug() << "void PreferencesHandler::applyTheme(QString theme, bool applyNow)" << theme << applyNow;
}

void PreferencesHandler::applyTheme(const QString &theme)
{
    applyTheme(theme, true);
}

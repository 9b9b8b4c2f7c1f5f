#include "ui/XAMyDayHandler.h"

#include "core/XADebug.h"
#include "ui/MyDayWindow.h"

#include <QSettings>

XAMyDayHandler::XAMyDayHandler(QObject *parent)
    : QObject(parent)
{
}

void XAMyDayHandler::setEventStore(void *eventStore)
{
    _eventStore = eventStore;
}

void XAMyDayHandler::setPrivateCloudSyncController(XAPrivateCloudSyncController *controller)
{
    _cloud = controller;
}

void XAMyDayHandler::eventStoreDidChangeInfo()
{
    xaDebug() << "void XAMyDayHandler::eventStoreDidChangeInfo()";
}

bool XAMyDayHandler::isVisible() const
{
    return globalMyDayViewIsVisible();
}

void XAMyDayHandler::reenableFirstRun()
{
    QSettings settings;
    if (settings.contains(QStringLiteral("firstRunDialog5Disabled")))
        settings.remove(QStringLiteral("firstRunDialog5Disabled"));
}

void XAMyDayHandler::reloadModelRequested(QString modifiedTaskUID)
{
    xaDebug() << "void XAMyDayHandler::reloadModelRequested(QString)" << modifiedTaskUID;
    updateModelForMyDay();
}

void XAMyDayHandler::reloadModelRequested()
{
    xaDebug() << "void XAMyDayHandler::reloadModelRequested()";
    updateModelForMyDay();
}

void XAMyDayHandler::updateModelForMyDay()
{
    // Today's task panel arrives with the My Day work; the window is told
    // that its data changed.
    emit modelReloaded();
}

#include "ui/XAMyDayHandler.h"

#include "core/XADebug.h"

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

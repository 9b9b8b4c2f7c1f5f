#include "sync/AICloudLoginInspectorHandler.h"

#include "models/ActionModel.h"

AICloudLoginInspectorHandler::AICloudLoginInspectorHandler(QObject *parent)
    : QObject(parent)
{
}

void AICloudLoginInspectorHandler::setModel(ActionModel *model)
{
    _model = model;
}

void AICloudLoginInspectorHandler::setCurrentSelection(QString uid, int type)
{
    _selectionUID = uid;
    _selectionType = type;
}

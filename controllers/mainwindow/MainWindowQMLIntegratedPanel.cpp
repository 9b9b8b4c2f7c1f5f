// The task panel's commands: the task options of the panel ask the work
// area controller, whose signals reach the window's duplicate and convert
// commands here.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"

void MainWindowQMLIntegrated::createTaskPanelConnections()
{
    xaDebug() << "void MainWindowQMLIntegrated::createTaskPanelConnections()";
    AIActionMapWidget *map = actionMapWidget();
    if (!map)
        return;
    connect(map, &AIActionMapWidget::requestDuplicate, this, [this]() { duplicate(); });
    connect(map, &AIActionMapWidget::requestDuplicatePlain, this, [this]() { duplicatePlain(); });
    connect(map, &AIActionMapWidget::convertItemToProjectRequested, this,
            [this](const QString &uid) { convertItemToProject(uid); });
}

// Least forms that log and return neutral values until their concern grows.
#include "controllers/tasklist/AIActionDockWidget.h"

#include <QDropEvent>
#include <QMenu>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"

// Three entry points of the dock widget that each write their own name to the debug log and
// return: they change no state and emit no signal, so a call has no other effect.
void AIActionDockWidget::updateSegFilterDateCounter()
{
    xaDebug() << "AIActionDockWidget::updateSegFilterDateCounter";
    
}

void AIActionDockWidget::editCurrentSelection()
{
    xaDebug() << "AIActionDockWidget::editCurrentSelection";
    
}

void AIActionDockWidget::eventForwarderQuickAddTriggered()
{
    xaDebug() << "AIActionDockWidget::eventForwarderQuickAddTriggered";
    
}


// Least forms that log and return neutral values until their concern grows.
#include "controllers/AIActionDockWidget.h"

#include <QDropEvent>
#include <QMenu>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"

// Accepts the commands for editing, quick add, export and mail, but only writes the method name to
// the debug log. No member is read or changed, no signal is sent and no method here calls another,
// so calls may come in any order and repeat without effect.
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

void AIActionDockWidget::exportWithManager()
{
    xaDebug() << "AIActionDockWidget::exportWithManager";
    
}

// The style is not read, so every value gives the same log line.
void AIActionDockWidget::exportCurrentListAsImage(int style)
{
    xaDebug() << "AIActionDockWidget::exportCurrentListAsImage";
    
}

void AIActionDockWidget::exportCurrentListAsCSV()
{
    xaDebug() << "AIActionDockWidget::exportCurrentListAsCSV";
    
}

void AIActionDockWidget::exportCurrentListAsXML()
{
    xaDebug() << "AIActionDockWidget::exportCurrentListAsXML";
    
}

void AIActionDockWidget::exportCurrentListAsJSON()
{
    xaDebug() << "AIActionDockWidget::exportCurrentListAsJSON";
    
}

// The flag is not read here or in sendCurrentTaskByEmail; both calls end after logging.
void AIActionDockWidget::sendCurrentListByEmail(bool removeCommentFormatting)
{
    xaDebug() << "AIActionDockWidget::sendCurrentListByEmail";
    
}

void AIActionDockWidget::sendCurrentTaskByEmail(bool removeCommentFormatting)
{
    xaDebug() << "AIActionDockWidget::sendCurrentTaskByEmail";
    
}

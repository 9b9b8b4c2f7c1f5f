// Least forms that log and return neutral values until their concern grows.
#include "controllers/AIActionDockWidget.h"

#include <QDropEvent>
#include <QMenu>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"

QMenu * AIActionDockWidget::createContextMenuForIndex(QModelIndex const &index)
{
    xaDebug() << "AIActionDockWidget::createContextMenuForIndex";
    return nullptr;
}

AIActionMapWidget::XA_MapStyles AIActionDockWidget::defaultViewStyleForProject(QString projectUID) const
{
    xaDebug() << "AIActionDockWidget::defaultViewStyleForProject";
    return AIActionMapWidget::XA_MapStyleList;
}

AIActionDockWidget::ListArguments AIActionDockWidget::listArgumentsForCurrentList() const
{
    xaDebug() << "AIActionDockWidget::listArgumentsForCurrentList";
    return {};
}

void AIActionDockWidget::reloadCurrentList()
{
    xaDebug() << "AIActionDockWidget::reloadCurrentList";
    
}

void AIActionDockWidget::loadDefaultViewStyle(QString projectUID)
{
    xaDebug() << "AIActionDockWidget::loadDefaultViewStyle";
    
}

void AIActionDockWidget::loadDefaultGroupingStyle(QString projectUID)
{
    xaDebug() << "AIActionDockWidget::loadDefaultGroupingStyle";
    
}

void AIActionDockWidget::updateCompletedByMenuSelection(bool show)
{
    xaDebug() << "AIActionDockWidget::updateCompletedByMenuSelection";
    
}

void AIActionDockWidget::updateTaskStructureByMenuSelection(bool show)
{
    xaDebug() << "AIActionDockWidget::updateTaskStructureByMenuSelection";
    
}

void AIActionDockWidget::updateInPlaceSubfoldersByMenuSelection(bool showSubprojects, bool showSubcontexts)
{
    xaDebug() << "AIActionDockWidget::updateInPlaceSubfoldersByMenuSelection";
    
}

void AIActionDockWidget::updateAIDByMenuSelection(bool showAction, bool showInformation, bool showDecision, bool showIntelligentAction)
{
    xaDebug() << "AIActionDockWidget::updateAIDByMenuSelection";
    
}

void AIActionDockWidget::updateDashboardScopeByMenuSelection(int scope)
{
    xaDebug() << "AIActionDockWidget::updateDashboardScopeByMenuSelection";
    
}

void AIActionDockWidget::updateDateSegment(int index)
{
    xaDebug() << "AIActionDockWidget::updateDateSegment";
    
}

void AIActionDockWidget::updateDurationSegment(int index)
{
    xaDebug() << "AIActionDockWidget::updateDurationSegment";
    
}

void AIActionDockWidget::updateSegFilterDateCounter()
{
    xaDebug() << "AIActionDockWidget::updateSegFilterDateCounter";
    
}

void AIActionDockWidget::updateTopView()
{
    xaDebug() << "AIActionDockWidget::updateTopView";
    
}

void AIActionDockWidget::dayBreakUpdate(bool reloadListIfDisplayed)
{
    xaDebug() << "AIActionDockWidget::dayBreakUpdate";
    
}

void AIActionDockWidget::setAuthenticationLevel(int level, bool reload)
{
    xaDebug() << "AIActionDockWidget::setAuthenticationLevel";
    
}

void AIActionDockWidget::toggleViewCompleted()
{
    xaDebug() << "AIActionDockWidget::toggleViewCompleted";
    
}

void AIActionDockWidget::toggleTaskStructure()
{
    xaDebug() << "AIActionDockWidget::toggleTaskStructure";
    
}

void AIActionDockWidget::startSearch(QString text)
{
    xaDebug() << "AIActionDockWidget::startSearch";
    
}

void AIActionDockWidget::reloadPrevFromHistory()
{
    xaDebug() << "AIActionDockWidget::reloadPrevFromHistory";
    
}

void AIActionDockWidget::reloadNextFromHistory()
{
    xaDebug() << "AIActionDockWidget::reloadNextFromHistory";
    
}

void AIActionDockWidget::viewAsList()
{
    xaDebug() << "AIActionDockWidget::viewAsList";
    
}

void AIActionDockWidget::viewAsListWithPreview()
{
    xaDebug() << "AIActionDockWidget::viewAsListWithPreview";
    
}

void AIActionDockWidget::viewAsMap(AIActionMapWidget::XA_MapStyles style)
{
    xaDebug() << "AIActionDockWidget::viewAsMap";
    
}

void AIActionDockWidget::viewAsMapWithPreview(AIActionMapWidget::XA_MapStyles style)
{
    xaDebug() << "AIActionDockWidget::viewAsMapWithPreview";
    
}

void AIActionDockWidget::viewAsMindMap()
{
    xaDebug() << "AIActionDockWidget::viewAsMindMap";
    
}

void AIActionDockWidget::viewAsWBS()
{
    xaDebug() << "AIActionDockWidget::viewAsWBS";
    
}

void AIActionDockWidget::editCurrentSelection()
{
    xaDebug() << "AIActionDockWidget::editCurrentSelection";
    
}

void AIActionDockWidget::setLibraryVisible(bool visible)
{
    xaDebug() << "AIActionDockWidget::setLibraryVisible";
    
}

void AIActionDockWidget::closeAllPicker()
{
    xaDebug() << "AIActionDockWidget::closeAllPicker";
    
}

void AIActionDockWidget::setRescheduleDisplayBarType(int type)
{
    xaDebug() << "AIActionDockWidget::setRescheduleDisplayBarType";
    
}

void AIActionDockWidget::addNewItem(QUrl url, QString title)
{
    xaDebug() << "AIActionDockWidget::addNewItem";
    
}

void AIActionDockWidget::addAndEdit()
{
    xaDebug() << "AIActionDockWidget::addAndEdit";
    
}

void AIActionDockWidget::addPlain()
{
    xaDebug() << "AIActionDockWidget::addPlain";
    
}

void AIActionDockWidget::addTopLevelAndEdit()
{
    xaDebug() << "AIActionDockWidget::addTopLevelAndEdit";
    
}

void AIActionDockWidget::addNewQuickList(QString projectuid, QString text)
{
    xaDebug() << "AIActionDockWidget::addNewQuickList";
    
}

QString AIActionDockWidget::addNewQuickTask(QString projectuid, QString title, QString comment, QString review_dts, QString start_dts, QString end_dts)
{
    xaDebug() << "AIActionDockWidget::addNewQuickTask";
    return {};
}

void AIActionDockWidget::addNewDropItem(QDropEvent *event, bool dropOnTopView, QString overrideProject, QDateTime overrideReview, QString overrideDuration)
{
    xaDebug() << "AIActionDockWidget::addNewDropItem";
    
}

void AIActionDockWidget::eventForwarderQuickAddTriggered()
{
    xaDebug() << "AIActionDockWidget::eventForwarderQuickAddTriggered";
    
}

void AIActionDockWidget::emptyTrash()
{
    xaDebug() << "AIActionDockWidget::emptyTrash";
    
}

void AIActionDockWidget::moveAllCompletedToTrash()
{
    xaDebug() << "AIActionDockWidget::moveAllCompletedToTrash";
    
}

void AIActionDockWidget::_emptyTrash()
{
    xaDebug() << "AIActionDockWidget::_emptyTrash";
    
}

void AIActionDockWidget::_moveAllCompletedToTrash()
{
    xaDebug() << "AIActionDockWidget::_moveAllCompletedToTrash";
    
}

void AIActionDockWidget::exportWithManager()
{
    xaDebug() << "AIActionDockWidget::exportWithManager";
    
}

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

void AIActionDockWidget::sendCurrentListByEmail(bool removeCommentFormatting)
{
    xaDebug() << "AIActionDockWidget::sendCurrentListByEmail";
    
}

void AIActionDockWidget::sendCurrentTaskByEmail(bool removeCommentFormatting)
{
    xaDebug() << "AIActionDockWidget::sendCurrentTaskByEmail";
    
}

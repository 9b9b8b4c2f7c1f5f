// The work area's bulk commands by the names the task list and the main
// window call: each hands on to a WorkAreaBulkCommands.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaBulkCommands.h"

#include <QTimer>

void AIActionMapWidget::emptyTrash() { WorkAreaBulkCommands(this).emptyTrash(); }
void AIActionMapWidget::moveAllCompletedToTrash() { WorkAreaBulkCommands(this).moveAllCompletedToTrash(); }
void AIActionMapWidget::moveAllOverdueToToday() { WorkAreaBulkCommands(this).moveAllOverdueToToday(); }
void AIActionMapWidget::dbConnectionDidChange()
{
    QTimer::singleShot(50, this, &AIActionMapWidget::_dbConnectionDidChange);
}
void AIActionMapWidget::_dbConnectionDidChange() { WorkAreaBulkCommands(this).reloadLibraryModels(); }

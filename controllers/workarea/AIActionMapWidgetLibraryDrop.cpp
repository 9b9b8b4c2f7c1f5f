// A project of the library dragged onto the dashboard becomes its first
// tile.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"

void AIActionMapWidget::dropProjectOnMap(int x, int y, QString uri)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    xaDebug() << "AIActionMapWidget::dropProjectOnMap" << uri;
    if (uri.isEmpty() || currentModelUID() != SpecialList::ProjectDashboard)
        return;
    addProjectToDashboard(uri, 0);
}

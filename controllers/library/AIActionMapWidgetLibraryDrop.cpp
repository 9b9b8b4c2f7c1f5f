// A project of the library dragged onto the dashboard becomes its first
// tile (the library's commands do it).
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/library/LibraryCommands.h"
#include "controllers/library/LibraryPanelController.h"

void AIActionMapWidget::dropProjectOnMap(int x, int y, QString uri)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    libraryPanel()->commands()->dropProjectOnMap(uri);
}

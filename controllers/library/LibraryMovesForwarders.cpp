// The library moves of the work area controller, kept under their names for
// QML (the inline pickers, the library grid) and the tests: each hands over
// to the library panel's LibraryMoves.
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/library/LibraryMoves.h"
#include "controllers/library/LibraryPanelController.h"

QString AIActionMapWidget::projectMoveRefusal(const QString &parentProjectUID, const QString &projectUID)
{
    return libraryPanel()->moves()->projectMoveRefusal(parentProjectUID, projectUID);
}

QString AIActionMapWidget::contextMoveRefusal(const QString &parentContextUID, const QString &contextUID)
{
    return libraryPanel()->moves()->contextMoveRefusal(parentContextUID, contextUID);
}

bool AIActionMapWidget::moveAIProjectToAIProject(QString parentProjectUID, QString projectUID)
{
    return libraryPanel()->moves()->moveAIProjectToAIProject(parentProjectUID, projectUID);
}

bool AIActionMapWidget::moveAIContextToAIContext(QString parentContextUID, QString contextUID)
{
    return libraryPanel()->moves()->moveAIContextToAIContext(parentContextUID, contextUID);
}

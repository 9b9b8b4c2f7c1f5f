// The library moves of the work area controller, kept under their names for
// QML (the inline pickers, the library grid) and the tests: each hands over
// to LibraryMoves.
#include "controllers/workarea/AIActionMapWidget.h"

#include "controllers/library/LibraryMoves.h"

QString AIActionMapWidget::projectMoveRefusal(const QString &parentProjectUID, const QString &projectUID)
{
    return LibraryMoves(this).projectMoveRefusal(parentProjectUID, projectUID);
}

QString AIActionMapWidget::contextMoveRefusal(const QString &parentContextUID, const QString &contextUID)
{
    return LibraryMoves(this).contextMoveRefusal(parentContextUID, contextUID);
}

bool AIActionMapWidget::moveAIProjectToAIProject(QString parentProjectUID, QString projectUID)
{
    return LibraryMoves(this).moveAIProjectToAIProject(parentProjectUID, projectUID);
}

bool AIActionMapWidget::moveAIContextToAIContext(QString parentContextUID, QString contextUID)
{
    return LibraryMoves(this).moveAIContextToAIContext(parentContextUID, contextUID);
}

// Hanging a project under another project, or a context under another
// context, in the library: why a move is refused (the texts the pickers
// and the library grid show), the move itself through the library models,
// and what follows on screen. It keeps no state; the library panel's
// controller holds one (LibraryPanelController::moves).
#pragma once

#include <QString>

class AIActionMapWidget;

class LibraryMoves
{
public:
    explicit LibraryMoves(AIActionMapWidget *workArea);

    // Why the project (context) cannot go under the parent; empty when the
    // move is allowed. An empty parent, the section's uid or the entry
    // itself mean the top level.
    QString projectMoveRefusal(const QString &parentProjectUID, const QString &projectUID) const;
    QString contextMoveRefusal(const QString &parentContextUID, const QString &contextUID) const;
    // A refused move stores nothing and logs no change (false).
    bool moveAIProjectToAIProject(const QString &parentProjectUID, const QString &projectUID);
    bool moveAIContextToAIContext(const QString &parentContextUID, const QString &contextUID);

private:
    // Refills the settings pane of a moved project or context on screen.
    void afterLibraryMove(bool project, const QString &uid);

    AIActionMapWidget *const _workArea;
};

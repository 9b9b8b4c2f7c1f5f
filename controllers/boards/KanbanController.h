// The lanes of the kanban board: making a lane frame (bound to its
// BoardFrame: uid, name, colour, task model, moves), the lanes' moves
// left and right, the look-ups of lanes by uid and position, and the lane
// commands (create, move, rename, remove with its question, complete all,
// colour, add a card at the end, the task panel's lane picker). It owns the
// board's build with its card stacking and drag layout (KanbanBoardBuild),
// the cards made near the view (KanbanCards) and the drops (KanbanDrops);
// the work area's functions of the same names forward here.
#pragma once

#include "controllers/workarea/AIActionMapWidget.h"

#include <QObject>
#include <QPoint>
#include <QString>

class BoardController;
class KanbanBoardBuild;
class KanbanCards;
class KanbanDrops;
class QQuickItem;

class KanbanController : public QObject
{
    Q_OBJECT

public:
    KanbanController(AIActionMapWidget *workArea, BoardController *boards);

    BoardController *boards() const { return _boards; }
    KanbanBoardBuild *build() const { return _build; }
    KanbanCards *cards() const { return _cards; }
    KanbanDrops *drops() const { return _drops; }

    // Lanes of the board.
    void loadKanbanSwimLanes();
    QQuickItem *addKanbanSwimLane(const QString &swimLaneUID, int left);
    void updateKanbanSwimLaneNavigation();
    QQuickItem *kanbanSwimLaneForSwimLaneUID(const QString &swimLaneUID) const;
    QQuickItem *kanbanSwimLaneAtPos(int x, int y) const;
    QPoint kanbanSwimLaneBottomCenterPos(const QString &swimLaneUID) const;
    int colorIdForSwimLane(const QString &swimLaneUID) const;
    void kanbanSwimLanesLockInteractive();
    void kanbanSwimLanesUnlockInteractive();
    // The uid of a lane frame.
    static QString laneUID(const QQuickItem *frame);

    // Lane commands.
    // Whether lanes of the project (empty: the list shown) may change: not
    // in read-only mode, not in a project the user may only read; with a
    // lane uid also that lane's own project.
    bool canModifyLanesOf(const QString &projectUID, const QString &swimLaneUID = QString()) const;
    void createKanbanSwimLane(const QString &swimLaneTitle, const QString &projectUID, QQuickItem *addItem,
                              bool autoEdit);
    void moveKanbanSwimLaneLeft(const QString &swimLaneUID);
    void moveKanbanSwimLaneRight(const QString &swimLaneUID);
    void renameKanbanSwimLane(const QString &swimLaneUID, const QString &swimLaneTitle);
    void editKanbanSwimLaneLabel(const QString &swimLaneUID);
    void editPendingSwimLaneLabel();
    void removeKanbanSwimLane(const QString &swimLaneUID, const QString &projectUID);
    void removePendingSwimLane();
    void kanbanCompleteTasksInSwimLane(const QString &swimLaneUID);
    void completeTasksInPendingSwimLane();
    void kanbanShowOptionsForSwimLane(const QString &uid);
    void showPendingSwimLaneOptions();
    void kanbanShowOptionsForSwimLanePickerSelectionChanged(const QString &action, const QString &swimlaneUID);
    void kanbanShowOptionsForSwimLanePickerColorSelectionChanged(int index, const QString &swimlaneUID);
    void addTaskInSwimLane(const QString &swimLaneUID, const QString &projectUID, const QString &title,
                           QQuickItem *item, bool autoStartEdit);
    void resetKanbanModelForSelector(const QString &selector, const QString &filter);
    void moveAIItemToKanbanSwimLane(const QString &taskuid, const QString &moveToSwimLaneUID);
    void kanbanSwimLaneAssignmentChanged();

private:
    AIActionMapWidget *w;
    BoardController *_boards;
    KanbanBoardBuild *_build;
    KanbanCards *_cards;
    KanbanDrops *_drops;
    // The arguments of the deferred lane commands.
    QString _removeSwimLaneUID;
    QString _removeSwimLaneProjectUID;
    QString _editSwimLaneUID;
    QString _completeSwimLaneUID;
    QString _optionsSwimLaneUID;
};

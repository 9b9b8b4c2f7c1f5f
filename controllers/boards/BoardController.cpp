#include "controllers/boards/BoardController.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/boards/BoardFrame.h"
#include "controllers/boards/DashboardController.h"
#include "controllers/boards/KanbanController.h"
#include "core/SpecialList.h"

#include <QQuickItem>

#include "models/ActionModel.h"

BoardController::BoardController(AIActionMapWidget *workArea)
    : QObject(workArea), w(workArea), _dashboard(new DashboardController(workArea, this)),
      _kanban(new KanbanController(workArea, this))
{
    // The lanes follow each build of the work area's view.
    connect(w, &AIActionMapWidget::taskmapRebuilt, this, [this]() { refreshLanes(); });
}

BoardController::~BoardController() = default;

void BoardController::setSettingsPanel(const QStringList &tiles, int previewItems)
{
    if (_settingsTiles == tiles && _previewItems == previewItems)
        return;
    _settingsTiles = tiles;
    _previewItems = previewItems;
    emit settingsPanelChanged();
}

QList<QObject *> BoardController::lanes() const
{
    QList<QObject *> out;
    for (const QPointer<BoardFrame> &lane : _lanes)
        if (lane)
            out << lane.data();
    return out;
}

QStringList BoardController::laneUIDs() const
{
    QStringList out;
    for (const QPointer<BoardFrame> &lane : _lanes)
        if (lane)
            out << lane->uid();
    return out;
}

int BoardController::laneCardCount(const QString &laneUID) const
{
    for (const QPointer<BoardFrame> &lane : _lanes)
        if (lane && lane->uid() == laneUID)
            return lane->rowCount();
    return -1;
}

void BoardController::refreshLanes()
{
    // The lanes are the board's own frame objects; their card counts are
    // the rows of the lanes' models on the board.
    QList<QPointer<BoardFrame>> lanes;
    if (w->_mapStyle == AIActionMapWidget::XA_MapStyle_KANBAN)
        for (const QPointer<QQuickItem> &frame : qAsConst(w->kanbanLaneFrames()))
            if (BoardFrame *lane = BoardFrame::of(frame)) {
                lane->setRowCount(lane->uid() == SpecialList::AddList ? 0 : w->kanbanLaneRowUIDs(lane->uid()).size());
                lanes << lane;
            }
    if (lanes == _lanes)
        return;
    _lanes = lanes;
    emit lanesChanged();
}

bool BoardController::moveCard(const QString &taskUID, const QString &toLaneUID)
{
    if (taskUID.isEmpty() || !w->_model)
        return false;
    w->moveAIItemToKanbanSwimLane(taskUID, toLaneUID);
    const QString now = w->_model->getSwimLaneUIDForTaskUID(taskUID);
    const bool toBacklog = toLaneUID.isEmpty() || toLaneUID == SpecialList::SwimLaneBacklog;
    return toBacklog ? (now.isEmpty() || now == SpecialList::SwimLaneBacklog) : now == toLaneUID;
}

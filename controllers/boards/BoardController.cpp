/*
 * Holds the lanes that the board's QML reads, moves cards between them and gives the board builds
 * their shared steps. A build calls beginBuild() first and endBuild() last; in between,
 * incubateItem() may let other events run, so a build asked for then waits in _pendingBuild and is
 * started from the event loop. The lanes are read again after each taskmapRebuilt signal and are
 * held by weak pointers, so the readers here test each one before using it.
 */
#include "controllers/boards/BoardController.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/boards/BoardFrame.h"
#include "controllers/boards/DashboardController.h"
#include "controllers/boards/KanbanBoardBuild.h"
#include "controllers/boards/KanbanCards.h"
#include "controllers/boards/KanbanController.h"
#include "core/SpecialList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QTimer>

#include "controllers/workarea/WorkAreaScene.h"
#include "core/XADebug.h"

#include "models/ActionModel.h"

// Being a child of the work area, this object is deleted with it, so w needs no null test in the
// methods below.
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
    // A lane deleted since the last refresh reads as null and is left out. laneUIDs() skips the
    // same ones, so the two lists match index by index.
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
    // Tells a lane that is not on the board from an empty one, which gives 0.
    return -1;
}

void BoardController::refreshLanes()
{
    // The lanes are the board's own frame objects; their card counts are
    // the rows of the lanes' models on the board.
    QList<QPointer<BoardFrame>> lanes;
    // In another map style the new list stays empty, so leaving the kanban board clears the lanes.
    if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN)
        for (const QPointer<QQuickItem> &frame : qAsConst(_kanban->build()->laneFrames()))
            if (BoardFrame *lane = BoardFrame::of(frame)) {
                // The count is set before the lists are compared: when only a count changed,
                // lanesChanged is not emitted and the QML hears of it through the frame's
                // rowsChanged.
                lane->setRowCount(lane->uid() == SpecialList::AddList ? 0 : _kanban->cards()->laneRowUIDs(lane->uid()).size());
                lanes << lane;
            }
    if (lanes == _lanes)
        return;
    _lanes = lanes;
    emit lanesChanged();
}

bool BoardController::moveCard(const QString &taskUID, const QString &toLaneUID)
{
    if (taskUID.isEmpty() || !w->model())
        return false;
    _kanban->moveAIItemToKanbanSwimLane(taskUID, toLaneUID);
    // The lane is read back from the model, so the result tells where the task is now, not just
    // that a move was asked for.
    const QString now = w->model()->getSwimLaneUIDForTaskUID(taskUID);
    const bool toBacklog = toLaneUID.isEmpty() || toLaneUID == SpecialList::SwimLaneBacklog;
    // A task in the backlog may have an empty lane uid or the backlog's own, and both count: a
    // move to "" that leaves the task with the backlog's uid gives true.
    return toBacklog ? (now.isEmpty() || now == SpecialList::SwimLaneBacklog) : now == toLaneUID;
}

bool BoardController::beginBuild(std::function<void()> again)
{
    WorkAreaScene *scene = w->scene();
    // This only tests the flag. Setting it is left to the caller, and endBuild() clears it.
    if (scene->rebuildInProgress()) {
        // A build is running (it may be waiting for a QML item): this one
        // runs once when it has ended, never under it.
        _pendingBuild = std::move(again);
        scene->setReloadPendingAfterRebuild(true);
        return false;
    }
    return true;
}

void BoardController::endBuild()
{
    WorkAreaScene *scene = w->scene();
    scene->setRebuildInProgress(false);
    if (!scene->reloadPendingAfterRebuild())
        return;
    scene->setReloadPendingAfterRebuild(false);
    // Taken out and emptied before it is started, so a later endBuild() cannot run the same
    // request again. Of several requests made during one build, only the last is here, as
    // beginBuild() overwrites the one before.
    std::function<void()> again = std::move(_pendingBuild);
    _pendingBuild = nullptr;
    if (again)
        QTimer::singleShot(0, w, again);
    else
        scene->scheduleReload(0);
}

QQuickItem *BoardController::incubateItem(const QString &componentKey, QQmlContext *context,
                                          const QString &errorPrefix, const QString &uid)
{
    WorkAreaScene *scene = w->scene();
    QQmlComponent *component = scene->component(componentKey);
    if (!component || !component->isReady()) {
        xaDebug() << errorPrefix << uid << (component ? component->errorString() : QString());
        return nullptr;
    }
    // The item is made at once unless this runs inside another asynchronous creation; then the
    // loop below waits for it.
    QQmlIncubator incubator(QQmlIncubator::AsynchronousIfNested);
    component->create(incubator, context ? context : scene->nodeContext());
    QElapsedTimer guard;
    guard.start();
    while (!incubator.isReady() && !incubator.isError()) {
        // Other events run meanwhile: the build guard keeps them from
        // rebuilding under this build.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Gives up after 10 seconds. The incubator then has no object to give, and the failure
        // path below returns null.
        if (guard.elapsed() > 10000)
            break;
    }
    auto *item = qobject_cast<QQuickItem *>(incubator.object());
    if (!item) {
        xaDebug() << errorPrefix << uid << component->errorString();
        // Frees an object that was made but is not a QQuickItem; with no object this does nothing.
        delete incubator.object();
        return nullptr;
    }
    if (w->mapContainer()) {
        // The first parent owns the item and the second one shows it, so both are needed.
        item->setParent(w->mapContainer());
        item->setParentItem(w->mapContainer());
    }
    return item;
}

QVariant BoardController::scrollValue(const char *function) const
{
    if (!w->scrollViewItem())
        return 0;
    return w->callQml(w->scrollViewItem(), function);
}

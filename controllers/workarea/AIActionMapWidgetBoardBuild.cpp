// What the board views' builds (kanban board, dashboard, matrix) share in
// the work area: one build at a time (a build asked for meanwhile runs
// once after it), making a frame item from its component while the event
// loop runs, the board's scroll position, and laying out a frame's rows.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaScene.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QTimer>

#include "core/XADebug.h"
#include "models/ActionModel.h"

bool AIActionMapWidget::beginBoardBuild(std::function<void()> again)
{
    if (_scene->rebuildInProgress()) {
        // A build is running (it may be waiting for a QML item): this one
        // runs once when it has ended, never under it.
        _pendingBoardBuild = std::move(again);
        _scene->_reloadPendingAfterRebuild = true;
        return false;
    }
    return true;
}

void AIActionMapWidget::endBoardBuild()
{
    _scene->_rebuildInProgress = false;
    if (!_scene->_reloadPendingAfterRebuild)
        return;
    _scene->_reloadPendingAfterRebuild = false;
    std::function<void()> again = std::move(_pendingBoardBuild);
    _pendingBoardBuild = nullptr;
    if (again)
        QTimer::singleShot(0, this, again);
    else
        _scene->scheduleReload(0);
}

QQuickItem *AIActionMapWidget::incubateBoardItem(const QString &componentKey, QQmlContext *context,
                                                 const QString &errorPrefix, const QString &uid)
{
    QQmlComponent *component = _scene->component(componentKey);
    if (!component || !component->isReady()) {
        xaDebug() << errorPrefix << uid << (component ? component->errorString() : QString());
        return nullptr;
    }
    QQmlIncubator incubator(QQmlIncubator::AsynchronousIfNested);
    component->create(incubator, context ? context : _scene->nodeContext());
    QElapsedTimer guard;
    guard.start();
    while (!incubator.isReady() && !incubator.isError()) {
        // Other events run meanwhile: the build guard keeps them from
        // rebuilding under this build.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (guard.elapsed() > 10000)
            break;
    }
    auto *item = qobject_cast<QQuickItem *>(incubator.object());
    if (!item) {
        xaDebug() << errorPrefix << uid << component->errorString();
        delete incubator.object();
        return nullptr;
    }
    if (_mapContainer) {
        item->setParent(_mapContainer);
        item->setParentItem(_mapContainer);
    }
    return item;
}

QVariant AIActionMapWidget::boardScrollValue(const char *function) const
{
    if (!_mapScrollView)
        return 0;
    return callQml(_mapScrollView, function);
}

void AIActionMapWidget::parseBoardRows(ActionModel *model, QQuickItem *content, const QString &panelUID,
                                       int loadflag)
{
    _parseTreeModel = model;
    _currentY = 1;
    parseTree(model->index(-1, -1), content, 0, QPoint(0, 0), panelUID, loadflag);
    _parseTreeModel = nullptr;
}

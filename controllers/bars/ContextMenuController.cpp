#include "controllers/bars/ContextMenuController.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaMenuBuilder.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"

ContextMenuController::ContextMenuController(AIActionMapWidget *map)
    : QObject(map)
    , _map(map)
{
}

QMenu *ContextMenuController::taskMenuFor(const QModelIndex &index)
{
    xaDebug() << "QMenu* AIActionMapWidget::createContextMenuForIndex" << index;
    if (!_map->_menuBuilder)
        return nullptr;
    return _map->_menuBuilder->buildTaskContextMenu(index, _map->selectionModelForCurrentPanel());
}

QMenu *ContextMenuController::libraryMenuFor(const QString &uid)
{
    xaDebug() << "QMenu* AIActionMapWidget::createLibraryContextMenuForUID" << uid;
    if (!_map->_menuBuilder)
        return nullptr;
    // The model of the tab on screen; the menu is then built for uid.
    prepareLibraryMenu();
    return _map->_menuBuilder->buildLibraryContextMenu(uid);
}

void ContextMenuController::prepareLibraryMenu()
{
    if (!_map->_menuBuilder)
        return;
    ProjectListModel *model = nullptr;
    if (_map->findItem(QStringLiteral("menu_content_"))) {
        switch (_map->selectedLibraryTab()) {
        case 0: model = _map->_focusModel; break;
        case 1: model = _map->_projectModel; break;
        case 2: model = _map->_contextModel; break;
        default: break;
        }
    }
    _map->_menuBuilder->prepareLibraryContextMenu(model, model ? _map->selectedLibraryUID() : QString());
}

void ContextMenuController::showTaskMenu(int x, int y, int nodeX, int nodeY, const QModelIndex &target)
{
    xaDebug() << "void AIActionMapWidget::showContextMenu" << x << y << nodeX << nodeY << target;
    _map->saveCachedUpdate();
    if (_map->_model && _map->_model->currentModelUID() == SpecialList::ProjectDashboard)
        return;
    _map->hideContextMenu();
    _map->_contextMenu = taskMenuFor(target);
    _map->_contextMenuPosition = QPoint(x + nodeX, y + nodeY);
    if (_map->_contextMenu)
        QTimer::singleShot(1, _map, &AIActionMapWidget::_showContextMenu);
}

void ContextMenuController::showLibraryMenu(int x, int y, int nodeX, int nodeY, const QString &uid)
{
    xaDebug() << "void AIActionMapWidget::showLibraryContextMenu" << x << y << nodeX << nodeY << uid;
    _map->saveCachedUpdate();
    if (_map->_model && _map->_model->currentModelUID() == SpecialList::ProjectDashboard)
        return;
    _map->hideContextMenu();
    _map->_contextMenu = libraryMenuFor(uid);
    _map->_contextMenuPosition = QPoint(x + nodeX, y + nodeY);
    if (_map->_contextMenu)
        QTimer::singleShot(1, _map, &AIActionMapWidget::_showContextMenu);
}

void ContextMenuController::runOpenMenu()
{
    QPointer<QMenu> menu = _map->_contextMenu;
    if (!menu || menu->isVisible())
        return;
    QWindow *window = _map->_sceneRoot ? _map->_sceneRoot->window() : nullptr;
    const QPoint global = window ? window->mapToGlobal(_map->_contextMenuPosition) : _map->_contextMenuPosition;
    xaDebug() << "void AIActionMapWidget::_showContextMenu" << global;
    // Test runs must not block in the menu's own event loop.
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        menu->popup(global);
    else
        menu->exec(global);
}

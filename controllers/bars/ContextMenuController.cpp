/*
 * Builds the native menus for right clicks and runs them in two steps. showTaskMenu and
 * showLibraryMenu get a menu through taskMenuFor or libraryMenuFor, store it in the work area,
 * note the click's place in _position and start a one-shot timer on the work area's
 * _showContextMenu. runOpenMenu then takes the stored menu from the work area again, so the two
 * steps share only that menu and _position.
 */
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
    if (!_map->menuBuilder())
        return nullptr;
    return _map->menuBuilder()->buildTaskContextMenu(index, _map->selectionModelForCurrentPanel());
}

QMenu *ContextMenuController::libraryMenuFor(const QString &uid)
{
    xaDebug() << "QMenu* AIActionMapWidget::createLibraryContextMenuForUID" << uid;
    if (!_map->menuBuilder())
        return nullptr;
    // The model of the tab on screen; the menu is then built for uid.
    prepareLibraryMenu();
    return _map->menuBuilder()->buildLibraryContextMenu(uid);
}

void ContextMenuController::prepareLibraryMenu()
{
    if (!_map->menuBuilder())
        return;
    ProjectListModel *model = nullptr;
    // Without the item menu_content_, or with a tab other than 0 to 2, the model stays null and
    // the builder gets an empty uid with it, so no selection goes along without its model.
    if (_map->findItem(QStringLiteral("menu_content_"))) {
        switch (_map->selectedLibraryTab()) {
        case 0: model = _map->focusModel(); break;
        case 1: model = _map->projectModel(); break;
        case 2: model = _map->contextModel(); break;
        default: break;
        }
    }
    _map->menuBuilder()->prepareLibraryContextMenu(model, model ? _map->selectedLibraryUID() : QString());
}

void ContextMenuController::showTaskMenu(int x, int y, int nodeX, int nodeY, const QModelIndex &target)
{
    xaDebug() << "void AIActionMapWidget::showContextMenu" << x << y << nodeX << nodeY << target;
    // Comes before the dashboard test, so it runs even when no menu follows.
    _map->saveCachedUpdate();
    if (_map->model() && _map->model()->currentModelUID() == SpecialList::ProjectDashboard)
        return;
    // The earlier menu is hidden before the next line puts a new one in its place. A null result
    // is stored as well, and then no timer starts.
    _map->hideContextMenu();
    _map->setOpenContextMenu(taskMenuFor(target));
    _position = QPoint(x + nodeX, y + nodeY);
    if (_map->openContextMenu())
        QTimer::singleShot(1, _map, &AIActionMapWidget::_showContextMenu);
}

void ContextMenuController::showLibraryMenu(int x, int y, int nodeX, int nodeY, const QString &uid)
{
    xaDebug() << "void AIActionMapWidget::showLibraryContextMenu" << x << y << nodeX << nodeY << uid;
    _map->saveCachedUpdate();
    if (_map->model() && _map->model()->currentModelUID() == SpecialList::ProjectDashboard)
        return;
    _map->hideContextMenu();
    _map->setOpenContextMenu(libraryMenuFor(uid));
    // The sum is the place in the scene: x 40 with nodeX 300 gives 340.
    _position = QPoint(x + nodeX, y + nodeY);
    if (_map->openContextMenu())
        QTimer::singleShot(1, _map, &AIActionMapWidget::_showContextMenu);
}

void ContextMenuController::runOpenMenu()
{
    QPointer<QMenu> menu = _map->openContextMenu();
    // The menu may be gone by the time the timer fires. Two quick clicks can also leave two timers
    // for one menu, and the second finds it visible and stops.
    if (!menu || menu->isVisible())
        return;
    QWindow *window = _map->sceneRoot() ? _map->sceneRoot()->window() : nullptr;
    const QPoint global = window ? window->mapToGlobal(_position) : _position;
    xaDebug() << "void AIActionMapWidget::_showContextMenu" << global;
    // Test runs must not block in the menu's own event loop.
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        menu->popup(global);
    else
        menu->exec(global);
}

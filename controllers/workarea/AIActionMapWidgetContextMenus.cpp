// Right clicks in the work area and the library: the map view asks the task
// list (through WorkAreaMenuBuilder) for a native menu, keeps it as the open context
// menu and runs it at the pointer once the QML mouse handler has finished.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QQuickWindow>
#include <QTimer>

#include "controllers/workarea/WorkAreaMenuBuilder.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"

QMenu *AIActionMapWidget::createContextMenuForIndex(const QModelIndex &index)
{
    xaDebug() << "QMenu* AIActionMapWidget::createContextMenuForIndex" << index;
    if (!_menuBuilder)
        return nullptr;
    return _menuBuilder->buildTaskContextMenu(index, selectionModelForCurrentPanel());
}

QMenu *AIActionMapWidget::createLibraryContextMenuForUID(QString uid)
{
    xaDebug() << "QMenu* AIActionMapWidget::createLibraryContextMenuForUID" << uid;
    if (!_menuBuilder)
        return nullptr;
    // The model of the tab on screen; the menu is then built for uid.
    prepareLibraryContextMenuProxyForSelection();
    return _menuBuilder->buildLibraryContextMenu(uid);
}

void AIActionMapWidget::prepareLibraryContextMenuProxyForSelection()
{
    if (!_menuBuilder)
        return;
    ProjectListModel *model = nullptr;
    if (findItem(QStringLiteral("menu_content_"))) {
        switch (selectedLibraryTab()) {
        case 0: model = _focusModel; break;
        case 1: model = _projectModel; break;
        case 2: model = _contextModel; break;
        default: break;
        }
    }
    _menuBuilder->prepareLibraryContextMenu(model, model ? selectedLibraryUID() : QString());
}

void AIActionMapWidget::showContextMenu(int x, int y, int nodeX, int nodeY, QModelIndex contextMenuTarget)
{
    xaDebug() << "void AIActionMapWidget::showContextMenu" << x << y << nodeX << nodeY << contextMenuTarget;
    saveCachedUpdate();
    if (_model && _model->currentModelUID() == SpecialList::ProjectDashboard)
        return;
    hideContextMenu();
    _contextMenu = createContextMenuForIndex(contextMenuTarget);
    _contextMenuPosition = QPoint(x + nodeX, y + nodeY);
    if (_contextMenu)
        QTimer::singleShot(1, this, &AIActionMapWidget::_showContextMenu);
}

void AIActionMapWidget::showLibraryContextMenu(int x, int y, int nodeX, int nodeY, QString uid)
{
    xaDebug() << "void AIActionMapWidget::showLibraryContextMenu" << x << y << nodeX << nodeY << uid;
    saveCachedUpdate();
    if (_model && _model->currentModelUID() == SpecialList::ProjectDashboard)
        return;
    hideContextMenu();
    _contextMenu = createLibraryContextMenuForUID(uid);
    _contextMenuPosition = QPoint(x + nodeX, y + nodeY);
    if (_contextMenu)
        QTimer::singleShot(1, this, &AIActionMapWidget::_showContextMenu);
}

void AIActionMapWidget::_showContextMenu()
{
    QPointer<QMenu> menu = _contextMenu;
    if (!menu || menu->isVisible())
        return;
    QWindow *window = _sceneRoot ? _sceneRoot->window() : nullptr;
    const QPoint global = window ? window->mapToGlobal(_contextMenuPosition) : _contextMenuPosition;
    xaDebug() << "void AIActionMapWidget::_showContextMenu" << global;
    // Test runs must not block in the menu's own event loop.
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        menu->popup(global);
    else
        menu->exec(global);
}

QMenu *AIActionMapWidget::openContextMenu() const
{
    return _contextMenu;
}

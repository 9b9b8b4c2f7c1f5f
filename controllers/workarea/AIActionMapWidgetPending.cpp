// Least forms that log and return neutral values until their concern grows.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QDesktopServices>
#include <QUrl>

#include <QColor>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QQuickItem>
#include <QTimer>

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"











































// Every way out of the work area's pickers (keys, menus, timers, clicks)
// goes through here: an edit asked to end is ended, a note edited in place
// is written, every open picker closes, and the context menu only when
// asked.
void AIActionMapWidget::closeAllPickers(void *except, bool includeContextMenu)
{
    xaDebug() << "AIActionMapWidget::closeAllPickers" << (except != nullptr) << includeContextMenu;
    if (except)
        endEdit(true);
    if (hasPendingCommentEdit())
        saveCachedUpdate();
    XAQMLHelper::hideAllPicker();
    if (includeContextMenu)
        hideContextMenu();
}

void AIActionMapWidget::setItemSorting(int order)
{
    xaDebug() << "AIActionMapWidget::setItemSorting" << order;
    // The task list's next reload sorts by it; the top bar shows it.
    _itemSorting = order;
    if (QQuickItem *bar = _mapTopBar.data())
        bar->setProperty("itemSortOrder", order);
}























void AIActionMapWidget::automatePickerSelectionChanged(QString action, QString uid)
{
    xaDebug() << "AIActionMapWidget::automatePickerSelectionChanged";
    
}




































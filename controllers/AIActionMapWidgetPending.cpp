// Least forms that log and return neutral values until their concern grows.
#include "controllers/AIActionMapWidget.h"

#include <QDesktopServices>
#include <QUrl>

#include <QColor>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QQuickItem>
#include <QTimer>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"





// Answers a group of controller calls, for the greater part without touching any state.
// setItemSorting() does keep its value and passes it to the top bar, and showHelpOverlay() calls
// into the work area's QML item. The handlers for updates, manual and support only emit a signal,
// so what happens next is up to whatever is connected to it.
bool AIActionMapWidget::featureCheckInPlacePickerEnabled() const
{
    xaDebug() << "AIActionMapWidget::featureCheckInPlacePickerEnabled";
    return false;
}






// The answer is constant and does not depend on earlier calls to setQMLRibbonUIVisible().
bool AIActionMapWidget::qmlRibbonUIVisible() const
{
    xaDebug() << "AIActionMapWidget::qmlRibbonUIVisible";
    return false;
}

// An empty list hands over no objects, so the question of who deletes them does not come up; the
// other action bar lists behave alike.
QList<QObject *> AIActionMapWidget::actionBarColumnStylesForSelection()
{
    xaDebug() << "AIActionMapWidget::actionBarColumnStylesForSelection";
    return {};
}

QList<QObject *> AIActionMapWidget::actionBarGroupingStylesForSelection()
{
    xaDebug() << "AIActionMapWidget::actionBarGroupingStylesForSelection";
    return {};
}


QList<QObject *> AIActionMapWidget::actionBarViewFilterForSelection()
{
    xaDebug() << "AIActionMapWidget::actionBarViewFilterForSelection";
    return {};
}

QList<QObject *> AIActionMapWidget::actionBarViewScalesForSelection()
{
    xaDebug() << "AIActionMapWidget::actionBarViewScalesForSelection";
    return {};
}

QList<QObject *> AIActionMapWidget::actionBarViewStylesForSelection()
{
    xaDebug() << "AIActionMapWidget::actionBarViewStylesForSelection";
    return {};
}
















void AIActionMapWidget::loadFilterBarUIStyle()
{
    xaDebug() << "AIActionMapWidget::loadFilterBarUIStyle";
    
}

void AIActionMapWidget::loadFilterBarUIBackgroundStyle()
{
    xaDebug() << "AIActionMapWidget::loadFilterBarUIBackgroundStyle";
    
}

void AIActionMapWidget::loadTopBarUIStyle()
{
    xaDebug() << "AIActionMapWidget::loadTopBarUIStyle";
    
}

void AIActionMapWidget::loadTopBarUIBackgroundStyle()
{
    xaDebug() << "AIActionMapWidget::loadTopBarUIBackgroundStyle";
    
}

void AIActionMapWidget::loadActionBarUIStyle()
{
    xaDebug() << "AIActionMapWidget::loadActionBarUIStyle";
    
}

void AIActionMapWidget::loadActionBarUIBackgroundStyle()
{
    xaDebug() << "AIActionMapWidget::loadActionBarUIBackgroundStyle";
    
}





void AIActionMapWidget::closeAllPickers(void *except, bool includeContextMenu)
{
    xaDebug() << "AIActionMapWidget::closeAllPickers";
    
}

void AIActionMapWidget::setItemSorting(int order)
{
    xaDebug() << "AIActionMapWidget::setItemSorting" << order;
    // The task list's next reload sorts by it; the top bar shows it.
    _itemSorting = order;
    if (QQuickItem *bar = findItem(QStringLiteral("mapExtTopBar")))
        bar->setProperty("itemSortOrder", order);
}

void AIActionMapWidget::updateRibbonAIDFilterIcon()
{
    xaDebug() << "AIActionMapWidget::updateRibbonAIDFilterIcon";
    
}


void AIActionMapWidget::setQMLRibbonUIVisible(bool visible)
{
    xaDebug() << "AIActionMapWidget::setQMLRibbonUIVisible";
    
}

// The QML method is looked up by its name at run time. Renaming loadHelpOverlay on the QML side
// still compiles, but the call then fails with just a warning in the log. Without the item the
// request is dropped.
void AIActionMapWidget::showHelpOverlay()
{
    xaDebug() << "AIActionMapWidget::showHelpOverlay";
    // The work area shows the keys of the menus and its own.
    if (QQuickItem *area = findItem(QStringLiteral("mapLayoutItem")))
        QMetaObject::invokeMethod(area, "loadHelpOverlay");
}








void AIActionMapWidget::qmlExportAsReportButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlExportAsReportButtonPressed";
    
}

void AIActionMapWidget::qmlExportAsImageButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlExportAsImageButtonPressed";
    
}

void AIActionMapWidget::qmlExportAsCSVButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlExportAsCSVButtonPressed";
    
}

void AIActionMapWidget::qmlExportAsXMLButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlExportAsXMLButtonPressed";
    
}

void AIActionMapWidget::qmlExportAsJSONButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlExportAsJSONButtonPressed";
    
}

void AIActionMapWidget::qmlSendListByMailButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlSendListByMailButtonPressed";
    
}

void AIActionMapWidget::qmlShareCurrentTaskButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlShareCurrentTaskButtonPressed";
    
}

// The check itself belongs to the receiver of the signal; with nothing connected, a press leaves
// only the log line.
void AIActionMapWidget::qmlCheckForUpdatesButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlCheckForUpdatesButtonPressed";
    emit checkForUpdatesButtonPressed();
}

// No page is opened here; the receiver of the signal decides how the manual is shown.
void AIActionMapWidget::qmlShowOnlineManualButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlShowOnlineManualButtonPressed";
    emit showOnlineManualButtonPressed();
}

// Kept apart from the manual's signal, so the two can be connected to different targets.
void AIActionMapWidget::qmlShowOnlineSupportButtonPressed()
{
    xaDebug() << "AIActionMapWidget::qmlShowOnlineSupportButtonPressed";
    emit showOnlineSupportButtonPressed();
}


void AIActionMapWidget::automatePickerSelectionChanged(QString action, QString uid)
{
    xaDebug() << "AIActionMapWidget::automatePickerSelectionChanged";
    
}




































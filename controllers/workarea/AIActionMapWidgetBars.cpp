// The list on screen: its uid and kind, the account handler's selection and
// the library's selected row.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QSettings>

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "sync/AICloudLoginInspectorHandler.h"
#include "ui/CalendarBarList.h"

// Records which list is shown and how it was loaded, then tells the account handler. Both project
// load flags pass the uid on as a project; every other flag passes an empty uid with the context
// option, since such a list is no project. The menu highlight follows when the menu exists.
void AIActionMapWidget::setCurrentProjectUID(QString uid, int loadflag)
{
    _currentListUID = uid;
    _currentLoadFlag = loadflag;
    if (loadflag == ActionModel::LoadByProjectUID || loadflag == ActionModel::LoadBySharedProjectUID)
        _cloudLoginHandler->setCurrentSelection(uid, MemberModel::MemberOptionProject);
    else
        _cloudLoginHandler->setCurrentSelection(QString(), MemberModel::MemberOptionContext);
    if (QQuickItem *menu = findItem(QStringLiteral("menu_content_")))
        menu->setProperty("selectedUID", uid);
}

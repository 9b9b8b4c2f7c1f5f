// The list on screen and the library settings overlays of the top bar.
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

void AIActionMapWidget::showLibraryInspector()
{
    endEdit(true);
    if (!_sceneRoot) {
        xaDebug() << "NO ROOT";
        return;
    }
    // The kind of the list on screen decides which settings it has.
    const bool special = _currentListUID.startsWith(SpecialList::GlobalPrefix)
                         || _currentListUID.startsWith(SpecialList::InternalPrefix);
    const bool project = !special
                         && (_currentLoadFlag == ActionModel::LoadByProjectUID
                             || _currentLoadFlag == ActionModel::LoadBySharedProjectUID);
    const bool context = !special && _currentLoadFlag == ActionModel::LoadByContextUID;
    const bool dashboard = _currentListUID == SpecialList::ProjectDashboard;
    if (project)
        callQml(_sceneRoot, "showProjectSettingsOverlay");
    if (context)
        callQml(_sceneRoot, "showContextSettingsOverlay");
    if (dashboard)
        callQml(_sceneRoot, "showDashboardSettingsOverlay");
}




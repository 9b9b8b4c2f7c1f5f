#include "sync/AICloudLoginInspectorHandler.h"

#include <QSqlDatabase>

#include "models/ActionModel.h"
#include "sync/XAPrivateCloudSyncController.h"

AICloudLoginInspectorHandler::AICloudLoginInspectorHandler(QObject *parent)
    : QObject(parent)
{
}

AICloudLoginInspectorHandler::~AICloudLoginInspectorHandler()
{
    delete _memberModel;
}

void AICloudLoginInspectorHandler::setModel(ActionModel *model)
{
    _model = model;
}

bool AICloudLoginInspectorHandler::isLoggedIn() const
{
    XAPrivateCloudSyncController *cloud = _model ? _model->privateCloudSyncController() : nullptr;
    return cloud && cloud->isLoggedIn();
}

bool AICloudLoginInspectorHandler::isShareable(const QString &uid, MemberModel::MemberOptions option) const
{
    if (uid.startsWith(QLatin1String("INTERNAL")))
        return false;
    if (uid.startsWith(QLatin1String("GLOBAL")) && uid != QLatin1String("GLOBAL INBOX"))
        return false;
    if (option == MemberModel::MemberOptionContext)
        return false;
    return !(_model && _model->getProjectTypeForProjectUID(uid) == QLatin1String("S"));
}

void AICloudLoginInspectorHandler::setCurrentSelection(QString uid, MemberModel::MemberOptions option)
{
    if (uid == _selectionUID && int(option) == _selectionType)
        return;
    setMemberModelNeedsRefreshWithType(uid, option);
}

void AICloudLoginInspectorHandler::setMemberModelNeedsRefreshWithType(QString selectedUID,
                                                                     MemberModel::MemberOptions selectedType)
{
    _selectionUID = selectedUID;
    _selectionType = int(selectedType);
    MemberModel *previous = _memberModel;
    _memberModel = nullptr;
    if (!isLoggedIn()) {
        _sharePage = QStringLiteral("NOT-LOGGED-IN");
    } else if (!isShareable(selectedUID, selectedType)) {
        _sharePage = QStringLiteral("NON-SHAREABLE");
    } else {
        _memberModel = new MemberModel(QSqlDatabase::database(QStringLiteral("MASTER")), selectedUID, selectedType);
        _memberModel->setPrivateCloudSyncController(_model ? _model->privateCloudSyncController() : nullptr);
        _memberModel->setNeedsRefresh();
        _sharePage = QStringLiteral("MEMBERS");
    }
    emit sharePickerShowPage(_sharePage);
    emit memberModelChanged();
    // The page shows the new model before the old one goes.
    if (previous)
        previous->deleteLater();
}

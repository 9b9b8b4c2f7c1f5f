// The sharing half of the cloud account handler: the four models of the
// cloud pages, the selection of the sharing page, invitations and members.
#include "sync/AICloudLoginInspectorHandler.h"
#include "core/SpecialList.h"

#include <QSettings>
#include <QSqlDatabase>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "sync/XAPrivateCloudSyncController.h"

namespace {
// The connection must have been added under this name before a handler is constructed, because the
// constructor already passes it to the activity model. An unknown name yields an invalid
// QSqlDatabase.
QSqlDatabase master()
{
    return QSqlDatabase::database(QStringLiteral("MASTER"));
}
} // namespace

AICloudLoginInspectorHandler::AICloudLoginInspectorHandler(QObject *parent)
    : QObject(parent)
{
    // The activity list exists from the start; it is read when the account
    // page asks for it, not during start-up (a long change log takes time).
    _activityModel = new ActivityModel(master());
    connect(_activityModel, &QAbstractItemModel::layoutChanged, this,
            &AICloudLoginInspectorHandler::activityModelLayoutChanged);
}

// The models are not given the handler as parent, so they are deleted by hand. One that was
// replaced earlier has gone to deleteLater() and is no longer held here.
AICloudLoginInspectorHandler::~AICloudLoginInspectorHandler()
{
    delete _memberModel;
    delete _invitationModel;
    delete _activityModel;
    delete _uptimeModel;
}

ActionModel *AICloudLoginInspectorHandler::model() const
{
    return _model;
}

void AICloudLoginInspectorHandler::setModel(ActionModel *model)
{
    _model = model;
    watchController();
}

XAPrivateCloudSyncController *AICloudLoginInspectorHandler::privateCloudSyncController() const
{
    return _model ? _model->privateCloudSyncController() : nullptr;
}

// Moves the signal connections to the controller the model has now. Methods that depend on the
// login state, such as sharePageName(), call this first, so a controller that turns up after
// setModel() is still noticed. The early return for an unchanged controller keeps the signals from
// being connected twice.
void AICloudLoginInspectorHandler::watchController()
{
    XAPrivateCloudSyncController *cloud = privateCloudSyncController();
    if (cloud == _watched)
        return;
    // Drops every connection from the old controller to this handler, the lambda below included,
    // since it is connected with this object as its context.
    if (_watched)
        disconnect(_watched, nullptr, this, nullptr);
    _watched = cloud;
    if (!cloud)
        return;
    // The controller keeps its last failure; these are the moments it changes.
    using C = XAPrivateCloudSyncController;
    connect(cloud, &C::cloudSyncFailed, this, &AICloudLoginInspectorHandler::syncFailureTextChanged);
    connect(cloud, &C::cloudSyncCompleted, this, &AICloudLoginInspectorHandler::syncFailureTextChanged);
    connect(cloud, &C::cloudSyncStatusUpdate, this, &AICloudLoginInspectorHandler::syncFailureTextChanged);
    connect(cloud, &C::cloudSyncConnectionStatusChanged, this, &AICloudLoginInspectorHandler::syncFailureTextChanged);
    connect(cloud, &C::reloadAfterSyncCompleted, this, &AICloudLoginInspectorHandler::syncFailureTextChanged);
    // A pull may bring member rows: an answer to an invitation, a member
    // added or taken off on another device.
    connect(cloud, &C::reloadAfterSyncCompleted, this, &AICloudLoginInspectorHandler::refreshMembersAfterSync);
    // The service no longer takes the sign-in: the page turns to the log-in
    // form, which says why.
    connect(cloud, &C::cloudSyncUpdateBaseTokenValid, this, [this](bool valid) {
        if (!valid)
            setBaseLoginMessage(syncFailureText());
    });
    // The new controller may already hold a failure from before it was watched, so the text is
    // announced once without waiting for a signal.
    emit syncFailureTextChanged();
}

QString AICloudLoginInspectorHandler::syncFailureText() const
{
    XAPrivateCloudSyncController *cloud = privateCloudSyncController();
    return cloud ? cloud->lastFailureText() : QString();
}

bool AICloudLoginInspectorHandler::isLoggedIn() const
{
    XAPrivateCloudSyncController *cloud = privateCloudSyncController();
    return cloud && cloud->isLoggedIn();
}

// The tests run in order and the first that matches refuses. The inbox is exempt from the global
// prefix rule only, not from the ones around it. Without a model the project type cannot be asked
// for, and a uid that passed the earlier tests counts as shareable.
bool AICloudLoginInspectorHandler::isShareable(const QString &uid, MemberModel::MemberOptions option) const
{
    if (uid.startsWith(SpecialList::InternalPrefix))
        return false;
    if (uid.startsWith(SpecialList::GlobalPrefix) && uid != SpecialList::Inbox)
        return false;
    if (option == MemberModel::MemberOptionContext)
        return false;
    return !(_model && _model->getProjectTypeForProjectUID(uid) == QLatin1String("S"));
}

// Reading the name can rebuild the member model and emit signals. The page is worked out afresh
// and compared with the stored one: after a log-in, for example, _sharePage still says
// NOT-LOGGED-IN while the fresh value is MEMBERS, so the model is built before the name is
// returned.
QString AICloudLoginInspectorHandler::sharePageName()
{
    watchController();
    const QString now = !isLoggedIn() ? QStringLiteral("NOT-LOGGED-IN")
                        : !isShareable(_selectionUID, MemberModel::MemberOptions(_selectionType))
                            ? QStringLiteral("NON-SHAREABLE")
                            : QStringLiteral("MEMBERS");
    if (now != _sharePage || (now == QLatin1String("MEMBERS") && !_memberModel))
        setMemberModelNeedsRefreshWithType(_selectionUID, MemberModel::MemberOptions(_selectionType));
    return _sharePage;
}

void AICloudLoginInspectorHandler::setCurrentSelection(QString uid, MemberModel::MemberOptions option)
{
    watchController();
    // Selecting the same entry again keeps the model; a forced rebuild goes through
    // setMemberModelNeedsRefreshWithType().
    if (uid == _selectionUID && int(option) == _selectionType)
        return;
    setMemberModelNeedsRefreshWithType(uid, option);
}

// Stores the selection and settles page and model together: a member model exists only with the
// MEMBERS page, and the other two pages leave it null. Other methods rely on this and take a
// non-null _memberModel as the sign that the selection can have members.
void AICloudLoginInspectorHandler::setMemberModelNeedsRefreshWithType(QString selectedUID,
                                                                     MemberModel::MemberOptions selectedType)
{
    watchController();
    _selectionUID = selectedUID;
    _selectionType = int(selectedType);
    MemberModel *previous = _memberModel;
    _memberModel = nullptr;
    if (!isLoggedIn()) {
        _sharePage = QStringLiteral("NOT-LOGGED-IN");
    } else if (!isShareable(selectedUID, selectedType)) {
        _sharePage = QStringLiteral("NON-SHAREABLE");
    } else {
        _memberModel = new MemberModel(master(), selectedUID, selectedType);
        _memberModel->setPrivateCloudSyncController(privateCloudSyncController());
        _memberModel->setNeedsRefresh();
        _sharePage = QStringLiteral("MEMBERS");
    }
    // Page name and model are both final by now, so a slot on either signal reads a matching pair.
    emit sharePickerShowPage(_sharePage);
    emit memberModelChanged();
    // The page shows the new model before the old one goes.
    if (previous)
        previous->deleteLater();
}

// Compares the shown rows with a temporary model made for the same selection, by position and over
// every role, and rebuilds on the first difference. With 4 rows shown and 3 stored, the counts
// already differ and the loop never starts. A changed order counts as a difference too.
void AICloudLoginInspectorHandler::refreshMembersAfterSync()
{
    if (!_memberModel)
        return;
    const auto type = MemberModel::MemberOptions(_selectionType);
    // Unchanged rows keep the model the page shows (and its scroll place).
    const MemberModel stored(master(), _selectionUID, type);
    bool same = stored.rowCount() == _memberModel->rowCount();
    const QList<int> roles = _memberModel->roleNames().keys();
    for (int row = 0; same && row < stored.rowCount(); ++row)
        for (int role : roles)
            if (stored.data(stored.index(row, 0), role) != _memberModel->data(_memberModel->index(row, 0), role)) {
                same = false;
                // Leaves the role loop only; the outer loop ends because its condition tests the
                // same flag.
                break;
            }
    if (!same)
        setMemberModelNeedsRefreshWithType(_selectionUID, type);
}

// Replaces the invitation model, or just removes it when nobody is logged in. The change is
// announced unless there was no model before and there is none now.
void AICloudLoginInspectorHandler::setInvitationModelNeedsRefresh()
{
    watchController();
    InvitationModel *previous = _invitationModel;
    _invitationModel = nullptr;
    if (isLoggedIn()) {
        XAPrivateCloudSyncController *cloud = privateCloudSyncController();
        // The model keeps the sender and may outlive the controller; the guard then turns null and
        // requests are dropped.
        QPointer<XAPrivateCloudSyncController> guard(cloud);
        // The model asks the controller for the list and forwards answers.
        auto sender = [guard](const QString &action, const QString &memberUID, const QString &targetDB) {
            if (!guard)
                return;
            if (action == QLatin1String("LIST"))
                guard->checkForInvitations();
            else if (action == QLatin1String("ACCEPT"))
                guard->acceptInvitation(memberUID, targetDB);
            else if (action == QLatin1String("DECLINE"))
                guard->declineInvitation(memberUID, targetDB);
            else if (action == QLatin1String("REMOVE"))
                guard->removeInvitation(memberUID, targetDB);
        };
        _invitationModel = new InvitationModel(cloud, sender);
        connect(_invitationModel, &QAbstractItemModel::layoutChanged, this,
                &AICloudLoginInspectorHandler::invitationModelLayoutChanged);
    }
    // QML reads the new pointer (or null) before the old model goes.
    if (previous) {
        // The old model lives on until the event loop deletes it; its late layout changes must not
        // be passed on as those of the new one.
        disconnect(previous, nullptr, this, nullptr);
        emit invitationModelChanged();
        previous->deleteLater();
    } else if (_invitationModel) {
        emit invitationModelChanged();
    }
}

void AICloudLoginInspectorHandler::setActivityModelNeedsRefresh()
{
    _activityModel->reloadItems();
}

// The model is created on the first request and kept. Later calls only reload it, so the two
// settings are read once and a changed value has no effect on an existing model.
void AICloudLoginInspectorHandler::setUptimeModelNeedsRefresh()
{
    if (_uptimeModel) {
        _uptimeModel->reloadItems();
        return;
    }
    // Deployment values; without both no request is sent and the page
    // says that no status is available.
    QSettings settings;
    const QString url = settings.value(QStringLiteral("cloudStatusServiceURL")).toString();
    const QString key = settings.value(QStringLiteral("cloudStatusServiceKey")).toString();
    _uptimeModel = new UptimeModel(url, key);
    connect(_uptimeModel, &QAbstractItemModel::layoutChanged, this,
            &AICloudLoginInspectorHandler::uptimeModelLayoutChanged);
    emit uptimeModelChanged();
}

// There is no invitation model after a refresh without a log-in; the answer is then ignored, as in
// the two methods below.
void AICloudLoginInspectorHandler::acceptInvitation(QString aisyncmembers_uid, QString targetdbname)
{
    if (_invitationModel)
        _invitationModel->acceptRow(aisyncmembers_uid, targetdbname);
}

void AICloudLoginInspectorHandler::declineInvitation(QString aisyncmembers_uid, QString targetdbname)
{
    if (_invitationModel)
        _invitationModel->declineRow(aisyncmembers_uid, targetdbname);
}

void AICloudLoginInspectorHandler::removeInvitation(QString aisyncmembers_uid, QString targetdbname)
{
    if (_invitationModel)
        _invitationModel->removeRow(aisyncmembers_uid, targetdbname);
}

// Writes the new member through the current model, then rebuilds that model to show what is
// stored. The row is added with the project option even if the selection has another type.
void AICloudLoginInspectorHandler::inviteButtonPressed(QString name, QString email, int memberType)
{
    if (!_memberModel || _selectionUID.isEmpty())
        return;
    const QString uid = _memberModel->appendRowAsSibling(-1, QModelIndex(), _selectionUID, name, email,
                                                         MemberModel::MemberOptionProject, memberType);
    // An empty uid is only logged; the rebuild and the signal below follow in either case.
    if (uid.isEmpty())
        xaDebug() << "invitation not written for" << _selectionUID;
    // Copied before the rebuild, whose signals may lead a slot to change the selection;
    // shareStatusChanged() still has to name the project of this invitation.
    const QString selected = _selectionUID;
    const auto type = MemberModel::MemberOptions(_selectionType);
    setMemberModelNeedsRefreshWithType(selected, type);
    emit shareStatusChanged(selected, type);
}

// Here uid names the member row, not the selected project. The selection is copied before the
// rebuild for the same reason as in inviteButtonPressed().
void AICloudLoginInspectorHandler::removeMember(QString uid)
{
    if (!_memberModel)
        return;
    _memberModel->removeRow(uid);
    const QString selected = _selectionUID;
    const auto type = MemberModel::MemberOptions(_selectionType);
    setMemberModelNeedsRefreshWithType(selected, type);
    emit shareStatusChanged(selected, type);
}

// Also answers false while no member model exists, for example when logged out, so false does not
// prove that the project is not shared with this address.
bool AICloudLoginInspectorHandler::isCurrentProjectSharedForMember(QString email) const
{
    if (!_memberModel || _selectionUID.isEmpty())
        return false;
    return MemberModel::isProjectSharedForMember(_selectionUID, email);
}

// A missing model and an empty tag both give NA, so the caller gets a non-empty text.
QString AICloudLoginInspectorHandler::loginDetailsTag() const
{
    const QString tag = _model ? _model->getLoginDetailsTag() : QString();
    return tag.isEmpty() ? QStringLiteral("NA") : tag;
}

bool AICloudLoginInspectorHandler::loginDetailsHasImage() const
{
    return _model && _model->loginDetailsHasImage();
}

// Builds a data URL that QML can load as an image source: the stored text AAAA becomes
// data:image/jpg;base64,AAAA. Without an image the result is empty rather than the bare prefix,
// which would be a source with no picture data.
QString AICloudLoginInspectorHandler::loginDetailsQMLImageSource() const
{
    const QString image = _model ? _model->loginDetailsBase64Image() : QString();
    return image.isEmpty() ? QString() : QStringLiteral("data:image/jpg;base64,") + image;
}

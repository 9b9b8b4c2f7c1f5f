/*
 * Keeps a list of share invitations in step with the replies of a cloud service. Requests leave
 * through the injected sender, and the answers come back separately through the controller's
 * signals, which are connected to the slots here. A list reply replaces the rows, while a change
 * signal empties them and asks for a new list. Accepting, declining or removing therefore leaves
 * the rows alone until such a signal arrives.
 */
#include "sync/InvitationModel.h"

#include "core/Json.h"
#include "core/XADebug.h"

namespace {
// The order is shared by the columns, the roles and the values read from a reply. Roles are
// counted up from InvitedByRole, so "status" at index 3 gets 17 + 3 = 20, which is StatusRole. A
// key moved here has to move in the Roles enum too.
const QStringList kKeys = {QStringLiteral("invitedby"), QStringLiteral("name"), QStringLiteral("invited"),
                           QStringLiteral("status"), QStringLiteral("accessuid"), QStringLiteral("targetdbname"),
                           QStringLiteral("aisyncmembers_uid")};

QList<QVariant> headers()
{
    QList<QVariant> list;
    for (const QString &key : kKeys)
        list << key;
    list << QStringLiteral("membertype");
    return list;
}
} // namespace

InvitationModel::InvitationModel(QObject *controller, RequestSender sender, QObject *parent)
    : XACloudListModel<InvitationItem>(headers(), 1, parent)
    , _sender(std::move(sender))
{
    for (int c = 0; c < kKeys.size(); ++c)
        addRole(InvitedByRole + c, c, kKeys.at(c).toLatin1());
    addRole(MemberTypeRole, kKeys.size(), "membertype");
    // Connected before the first request, so that a sender answering at once finds the slot in
    // place.
    setPrivateCloudSyncController(controller);
    setupModelFromCloud();
}

void InvitationModel::setPrivateCloudSyncController(QObject *controller)
{
    // Connecting the same controller again would run the slots twice for each signal.
    if (controller == _controller)
        return;
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = controller;
    if (!controller)
        return;
    // Signals are looked up by name because the controller is known only as a QObject; one without
    // them is accepted and simply delivers nothing.
    const QMetaObject *meta = controller->metaObject();
    if (meta->indexOfSignal("invitationListUpdated(QByteArray)") >= 0)
        connect(controller, SIGNAL(invitationListUpdated(QByteArray)), this, SLOT(_setupModelFromCloud(QByteArray)));
    if (meta->indexOfSignal("invitationListChanged()") >= 0)
        connect(controller, SIGNAL(invitationListChanged()), this, SLOT(reloadItems()));
}

bool InvitationModel::send(const QString &action, const QString &memberUID, const QString &targetDB)
{
    // The result says only that a sender was there, not that the request succeeded.
    if (!_sender)
        return false;
    _sender(action, memberUID, targetDB);
    return true;
}

void InvitationModel::setupModelFromCloud()
{
    send(QStringLiteral("LIST"), QString(), QString());
}

bool InvitationModel::acceptRow(QString aisyncmembers_uid, QString targetdbname)
{
    send(QStringLiteral("ACCEPT"), aisyncmembers_uid, targetdbname);
    return false;
}

bool InvitationModel::declineRow(QString aisyncmembers_uid, QString targetdbname)
{
    send(QStringLiteral("DECLINE"), aisyncmembers_uid, targetdbname);
    return false;
}

bool InvitationModel::removeRow(QString aisyncmembers_uid, QString targetdbname)
{
    send(QStringLiteral("REMOVE"), aisyncmembers_uid, targetdbname);
    return false;
}

void InvitationModel::_setupModelFromCloud(QByteArray json)
{
    const QMap<QString, QVariant> reply = Json().rawdecode(json);
    if (reply.value(QStringLiteral("success")).toBool()) {
        // A reply is the service's whole list: it replaces the rows. Two
        // lists asked for before either came (two answers clicked in a row,
        // the page refreshed while a list was on its way) showed every
        // invitation twice.
        if (_root->childCount() > 0) {
            beginResetModel();
            deleteRows();
            endResetModel();
        }
        const QVariantList list = reply.value(QStringLiteral("list")).toList();
        // An empty list must not reach beginInsertRows, as its last row would lie before its
        // first. Three entries in an empty model give rows 0 to 2.
        if (!list.isEmpty()) {
            const int first = _root->childCount();
            beginInsertRows(QModelIndex(), first, first + list.size() - 1);
            for (const QVariant &element : list) {
                const QVariantMap row = element.toMap();
                // Values follow the order of kKeys, with membertype last; a key the reply lacks
                // becomes an empty text.
                QList<QVariant> values;
                for (const QString &key : kKeys)
                    values << row.value(key).toString();
                values << QStringLiteral("-1");
                _root->appendChild(new InvitationItem(values, _root));
            }
            endInsertRows();
        }
    } else {
        xaDebug() << "InvitationModel: list reply without success";
    }
    notifyLayout();
}

void InvitationModel::reloadItems()
{
    beginResetModel();
    deleteRows();
    endResetModel();
    notifyLayout();
    // After the reset: a sender may hand its reply back at once.
    setupModelFromCloud();
}

QVariant InvitationModel::data(const QModelIndex &index, int role) const
{
    return cellData(index, role);
}

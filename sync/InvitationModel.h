#pragma once
// The share invitations the cloud holds for the signed-in user, built from
// the invitation list replies of the cloud sync controller. Requests (a new
// list, accept, decline, remove) go through an injected sender; the
// controller's list signals are connected by name when it has them.
#include "models/XACloudListItem.h"
#include "models/XACloudListModel.h"

#include <QPointer>
#include <QSqlDatabase>
#include <functional>

struct InvitationItemTag;
using InvitationItem = XACloudListItem<InvitationItemTag>;

class InvitationModel : public XACloudListModel<InvitationItem>
{
    Q_OBJECT
public:
    enum MemberOptions { MemberOptionProject = 0, MemberOptionContext = 1 };
    enum Roles {
        InvitedByRole = 17, NameRole, InvitedRole, StatusRole, AccessUIDRole, TargetDBNameRole,
        MemberUIDRole, MemberTypeRole
    };
    // Sends one invitation request: action "LIST" (memberUID and targetDB
    // empty), "ACCEPT", "DECLINE" or "REMOVE".
    using RequestSender = std::function<void(const QString &action, const QString &memberUID, const QString &targetDB)>;

    // Asks for the first list when a sender is given.
    explicit InvitationModel(QObject *controller = nullptr, RequestSender sender = RequestSender(),
                             QObject *parent = nullptr);

    // Swaps the controller whose list signals fill the model
    // (invitationListUpdated(QByteArray), invitationListChanged()).
    void setPrivateCloudSyncController(QObject *controller);
    void setRequestSender(RequestSender sender) { _sender = std::move(sender); }
    QObject *privateCloudSyncController() const { return _controller; }

    // Asks for a new list.
    void setupModelFromCloud();
    void setupModelDataFromDatabase(QSqlDatabase, InvitationItem *, QString, QString, MemberOptions) {}

    // Forward the answer; the list changes with the controller's next list.
    Q_INVOKABLE bool acceptRow(QString aisyncmembers_uid, QString targetdbname);
    Q_INVOKABLE bool declineRow(QString aisyncmembers_uid, QString targetdbname);
    Q_INVOKABLE bool removeRow(QString aisyncmembers_uid, QString targetdbname);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &, const QVariant &, int = Qt::EditRole) override { return true; }
    bool removeRows(int, int, const QModelIndex & = QModelIndex()) override { return false; }
    QString appendRowAsChild(int, const QModelIndex &, QString, QString, QString, MemberOptions, int)
    {
        return QString();
    }
    QString appendRowAsSibling(int, const QModelIndex &, QString, QString, QString, MemberOptions, int)
    {
        return QString();
    }

public slots:
    void setNeedsRefresh() { refreshViews(); }
    // Empties the list and asks for a new one.
    void reloadItems();
    // Shows the rows of one list reply in place of those shown (a failed
    // reply leaves them).
    void _setupModelFromCloud(QByteArray json);

private:
    bool send(const QString &action, const QString &memberUID, const QString &targetDB);

    QPointer<QObject> _controller;
    RequestSender _sender;
};

#pragma once
// The members that share a project (or a context) with the user: the live
// sharing member rows, with the initials and picture of each member's cloud
// account. Inviting, editing and removing members write the rows with their
// change-log rows and, with a cloud dispatcher, their dispatch rows.
#include "models/XACloudListItem.h"
#include "models/XACloudListModel.h"

#include <QSqlDatabase>
#include <QString>

class XASyncDispatcher;
struct MemberItemTag;
using MemberItem = XACloudListItem<MemberItemTag>;

class MemberModel : public XACloudListModel<MemberItem>
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum MemberOptions { MemberOptionProject = 0, MemberOptionContext = 1 };
    Q_ENUM(MemberOptions)
    enum Columns {
        AccessTypeColumn = 0, AccessUIDColumn, UIDColumn, NameColumn, EmailColumn, StatusColumn,
        MemberTypeColumn, DetailsTagColumn, DetailsImageColumn
    };
    enum Roles {
        UIDRole = 17, NameRole, EmailRole, AccessTypeRole, AccessUIDRole, StatusRole,
        MemberTypeRole, DetailsTagRole, DetailsImageRole
    };

    MemberModel(QSqlDatabase db, QString selectedUID, MemberOptions option, QObject *parent = nullptr);

    // Where changes are queued for the cloud (not owned; null: logged only).
    void setPrivateCloudSyncController(XASyncDispatcher *controller) { _cloud = controller; }

    int count() const { return rowCount(); }
    QString selectedUID() const { return _selectedUID; }
    MemberOptions option() const { return _option; }

    // Loads the live members of selectedUID under parent, ordered by name.
    void setupModelDataFromDatabase(QSqlDatabase db, MemberItem *parent, QString superUID,
                                    QString selectedUID, MemberOptions options);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Name (column 3), e-mail (4) or member type (6) of a member; false when
    // nothing was written.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Invites a member: the new row's uid, or empty text when it was not written.
    Q_INVOKABLE QString appendRowAsSibling(int row, const QModelIndex &index, QString accessUID, QString name,
                                           QString email, MemberOptions options, int memberType);
    Q_INVOKABLE QString appendRowAsChild(int row, const QModelIndex &index, QString accessUID, QString name,
                                         QString email, MemberOptions options, int memberType);
    // Marks the member with that uid deleted; false (nothing logged) when
    // there is no such member or the write fails. The row stays in the model.
    Q_INVOKABLE bool removeRow(QString uid);
    // Marks the members of rows row..row+count-1 deleted and takes them out.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Whether the project is already shared (live) with that e-mail, any case.
    Q_INVOKABLE static bool isProjectSharedForMember(QString accessUID, QString email);
    static QString escapeString(QString text);
    // The change-log row (and dispatch row) of one change, on the model's connection.
    bool addChangeOnTableForUID(QString changetype, QString tablename, QString uid);

public slots:
    // Tells the views that every row may have changed (nothing is read again).
    void setNeedsRefresh() { refreshViews(); }

signals:
    void countChanged();

private:
    QString insertMember(MemberItem *parentItem, const QModelIndex &parentIndex, QString accessUID,
                         QString name, QString email, MemberOptions options, int memberType);
    bool softDelete(const QString &uid);

    // The connection by name, not a handle: a handle kept here would keep
    // the database open after the window closed it.
    QString _connection;
    QSqlDatabase db() const { return QSqlDatabase::database(_connection, false); }
    QString _selectedUID;
    MemberOptions _option;
    XASyncDispatcher *_cloud = nullptr;
};

#pragma once
// The members that share a project (or a context) with the user, from the
// sharing member rows, for the top bar's member list.
#include <QAbstractListModel>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

class MemberModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum MemberOptions { MemberOptionProject = 0, MemberOptionContext = 1 };
    Q_ENUM(MemberOptions)
    enum Roles { NameRole = Qt::UserRole + 1, EmailRole, AccessTypeRole, StatusRole, UIDRole };

    MemberModel(QSqlDatabase db, QString selectedUID, MemberOptions option, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString selectedUID() const { return _selectedUID; }
    MemberOptions option() const { return _option; }
    // Tells the views that every row may have changed (nothing is read again).
    Q_INVOKABLE void setNeedsRefresh();

signals:
    void countChanged();

private:
    struct Member {
        QString uid;
        QString name;
        QString email;
        QString accessType;
        QString status;
    };
    QString _selectedUID;
    MemberOptions _option;
    QVector<Member> _members;
};

#pragma once
// The operating status of the cloud service from the status page of an
// outside monitoring service: a heading and one row per component. The page
// is fetched with the model's own network access manager, certificates
// verified.
#include "models/XACloudListItem.h"
#include "models/XACloudListModel.h"

#include <QList>
#include <QSslError>

class QNetworkAccessManager;
class QNetworkReply;

struct UptimeItemTag;
using UptimeItem = XACloudListItem<UptimeItemTag>;

class UptimeModel : public XACloudListModel<UptimeItem>
{
    Q_OBJECT
public:
    enum Roles {
        TokenRole = 17, NameRole, DescriptionRole, InfoRole, ServiceStatusRole, ServiceStatusTSRole
    };

    // Sends the first request (none when url or token is empty).
    UptimeModel(QString url, QString token, QObject *parent = nullptr);

    // One request for the status page; nothing when url or token is empty.
    void setupModelFromCloud(QString url, QString token);
    Q_INVOKABLE QString getSubheadTitle() const { return _subheadTitle; }
    Q_INVOKABLE QString getSubheadInfo() const { return _subheadInfo; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &, const QVariant &, int = Qt::EditRole) override { return true; }
    bool removeRows(int, int, const QModelIndex & = QModelIndex()) override { return false; }

public slots:
    void networkReplyCleanUp(QNetworkReply *pReply);
    void setNeedsRefresh() { refreshViews(); }
    // Empties the list and asks for the page again.
    void reloadItems();
    // Replaces the rows and heading with those of one status page.
    void _setupModelFromCloud(QByteArray json);

private slots:
    void sslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
    void replyCheckForUptimeRequestFinished(QNetworkReply *pReply);

private:
    QString _url;
    QString _token;
    QString _subheadTitle;
    QString _subheadInfo;
    QNetworkAccessManager *_manager = nullptr;
};

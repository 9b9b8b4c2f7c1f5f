/*
 * Fetches a status page over the network and turns its JSON into a heading and a flat list of
 * rows. A request goes out from the constructor, from setupModelFromCloud() or from reloadItems(),
 * and its answer comes back later through the manager's finished signal. The finished handler
 * drops failed or oversized replies and hands the body of the others to _setupModelFromCloud(),
 * which replaces rows and heading inside one model reset. Replies are released in
 * networkReplyCleanUp(), whatever their outcome.
 */
#include "sync/UptimeModel.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "core/Json.h"
#include "core/XADebug.h"
#include "sync/XACloudRequestFrame.h"

UptimeModel::UptimeModel(QString url, QString token, QObject *parent)
    : XACloudListModel<UptimeItem>({QStringLiteral("token"), QStringLiteral("name"), QStringLiteral("description"),
                                    QStringLiteral("info"), QStringLiteral("serviceStatus"),
                                    QStringLiteral("serviceStatusTS")},
                                   1, parent)
    , _url(url)
    , _token(token)
{
    // The order must match the Roles enum, the column names above and the values given to each
    // UptimeItem: role and column are both counted from c, so "info" at c = 3 gets role 20 and
    // column 3.
    const char *names[] = {"token", "name", "description", "info", "serviceStatus", "serviceStatusTS"};
    for (int c = 0; c < 6; ++c)
        addRole(TokenRole + c, c, names[c]);
    setupModelFromCloud(url, token);
}

void UptimeModel::setupModelFromCloud(QString url, QString token)
{
    if (url.isEmpty() || token.isEmpty())
        return;
    // One manager for all requests, freed with the model.
    if (!_manager) {
        _manager = new QNetworkAccessManager(this);
        connect(_manager, &QNetworkAccessManager::sslErrors, this, &UptimeModel::sslErrors);
        connect(_manager, &QNetworkAccessManager::finished, this, &UptimeModel::replyCheckForUptimeRequestFinished);
    }
    QUrl requestURL = QUrl::fromUserInput(url);
    // Starting from the URL's own query keeps its items: "?lang=en" becomes "?lang=en&token=...".
    QUrlQuery query(requestURL);
    query.addQueryItem(QStringLiteral("token"), token);
    requestURL.setQuery(query);
    QNetworkRequest request(requestURL);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The token travels in the query and the body stays empty. The size limit is attached before
    // control returns to the event loop, so no progress signal is missed.
    XACloudRequestFrame::limitReplySize(_manager->post(request, QByteArray()));
}

void UptimeModel::networkReplyCleanUp(QNetworkReply *pReply)
{
    if (!pReply)
        return;
    // This runs inside the reply's own finished signal, so the object may only be deleted once
    // control is back in the event loop.
    pReply->close();
    pReply->deleteLater();
}

void UptimeModel::sslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    // Certificates are verified: the request fails with its error.
    for (const QSslError &error : errors)
        xaDebug() << "UptimeModel: certificate error" << error.errorString();
    Q_UNUSED(reply)
}

void UptimeModel::replyCheckForUptimeRequestFinished(QNetworkReply *pReply)
{
    if (!pReply)
        return;
    // On failure the model isn't touched: after a plain setupModelFromCloud() the old rows stay,
    // after reloadItems() the list stays empty. The error text can quote the request URL with its
    // token, hence the redaction.
    if (pReply->error() != QNetworkReply::NoError || XACloudRequestFrame::replyTooLarge(pReply)) {
        xaDebug() << "UptimeModel: request failed" << XACloudRequestFrame::redacted(pReply->errorString());
        networkReplyCleanUp(pReply);
        return;
    }
    const QByteArray body = pReply->readAll();
    if (!body.isEmpty())
        _setupModelFromCloud(body);
    networkReplyCleanUp(pReply);
}

void UptimeModel::_setupModelFromCloud(QByteArray json)
{
    beginResetModel();
    deleteRows();
    const QMap<QString, QVariant> document = Json().rawdecode(json);
    const QVariantMap page = document.value(QStringLiteral("page")).toMap();
    _subheadTitle = page.value(QStringLiteral("subheadtitle")).toString();
    _subheadInfo = page.value(QStringLiteral("subheadinfo")).toString();
    const QVariantList descriptions = document.value(QStringLiteral("pagedescriptions")).toList();
    for (const QVariant &element : descriptions) {
        const QVariantMap row = element.toMap();
        // The status is nested one level deeper than the other values. A missing key or object
        // gives empty strings, so the row is still added.
        const QVariantMap status = row.value(QStringLiteral("lastAPIStatus")).toMap();
        _root->appendChild(new UptimeItem({row.value(QStringLiteral("token")).toString(),
                                           row.value(QStringLiteral("name")).toString(),
                                           row.value(QStringLiteral("description")).toString(),
                                           row.value(QStringLiteral("info")).toString(),
                                           status.value(QStringLiteral("serviceStatus")).toString(),
                                           status.value(QStringLiteral("serviceStatusTS")).toString()},
                                          _root));
    }
    endResetModel();
    notifyLayout();
}

// The rows go at once, while the heading stays until the next page arrives. The request uses the
// URL and token given to the constructor, not those of a later setupModelFromCloud() call.
void UptimeModel::reloadItems()
{
    beginResetModel();
    deleteRows();
    endResetModel();
    notifyLayout();
    setupModelFromCloud(_url, _token);
}

QVariant UptimeModel::data(const QModelIndex &index, int role) const
{
    return cellData(index, role);
}

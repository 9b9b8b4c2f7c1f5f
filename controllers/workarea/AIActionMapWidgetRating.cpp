// The rating prompt of the library menu: offered from the third start of a
// version until the user rates or dismisses it (then again with the next
// version); the rating dialog, and the rating sent to the configured cloud
// server or the product's rating page opened instead.
#include "controllers/workarea/AIActionMapWidget.h"
#include "sync/XACloudRequestFrame.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QSslError>
#include <QSysInfo>
#include <QTimer>
#include <QUrlQuery>

#include "core/AppGlobals.h"
#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XAWebAddresses.h"

// --- When the entry is offered -----------------------------------------------------------

bool AIActionMapWidget::featureCheckForRateMe() const
{
    QSettings settings;
    if (settings.value(QStringLiteral("rateMeDisabled"), false).toBool()
        && settings.value(QStringLiteral("lastRatedVersion")).toString() == globalShortVersionString())
        return false;
    return settings.value(QStringLiteral("currentVersionOpenCounter"), 0).toInt() > 2;
}

QString AIActionMapWidget::getShortVersionString() const
{
    return globalShortVersionString();
}

void AIActionMapWidget::disableRateMeForCurrentVersion()
{
    QSettings settings;
    settings.setValue(QStringLiteral("rateMeDisabled"), true);
    settings.setValue(QStringLiteral("lastRatedVersion"), globalShortVersionString());
    updateRatingData();
}

void AIActionMapWidget::clearRatingData()
{
    QSettings settings;
    for (const char *key : {"rateMeDisabled", "lastRatedVersion", "currentVersionOpenCounter", "lastOpenedVersion"})
        settings.remove(QLatin1String(key));
    updateRatingData();
}

void AIActionMapWidget::updateRatingData()
{
    QTimer::singleShot(1, this, &AIActionMapWidget::_updateRatingData);
}

void AIActionMapWidget::_updateRatingData()
{
    if (QQuickItem *menu = findItem(QStringLiteral("menu_content_")))
        callQml(menu, "reloadRating");
}

// --- Rating --------------------------------------------------------------------------------

void AIActionMapWidget::rateCurrentVersion(int rating)
{
    _rateRating = rating;
    QTimer::singleShot(1, this, &AIActionMapWidget::_rateCurrentVersion);
}

bool AIActionMapWidget::processRatingForkOnAppStore(int rating)
{
    Q_UNUSED(rating)
    return false;
}

bool AIActionMapWidget::processRatingLinkAppStore()
{
    return false;
}

void AIActionMapWidget::_rateMeOnAppStore()
{
    // No store on this platform: the rating page of the product's site.
    QDesktopServices::openUrl(QUrl(XAWebAddresses::page(XAWebAddresses::RatingPage)));
}

void AIActionMapWidget::_rateCurrentVersion()
{
    const QString title = tr("Rate ") + globalShortVersionString();
    XAQMLHelper dialog(nullptr);
    // No store here: the store offer stays hidden and the information text
    // keeps only the support address.
    const int result = dialog.execRatingInputForApplication(
        title, title, tr("Review (Optional)"), QString(), tr("Email for Reply (Optional)"),
        tr("For bug reports or feature requests contact us at ") + XAWebAddresses::supportMailAddress(), QString(),
        tr("Cancel"), tr("Send Rating"), QString(), _rateRating);
    if (result == 2) {
        _rateMeOnAppStore();
        return;
    }
    if (result != 1)
        return;
    if (dialog.ratingInputGetLastRateOnAppStoreValue() == QLatin1String("true"))
        _rateMeOnAppStore();
    else
        sendRating(dialog.ratingInputGetLastRatingValue(), dialog.ratingInputGetLastReviewValue(),
                   dialog.ratingInputGetLastReplyValue());
    disableRateMeForCurrentVersion();
}

QUrl AIActionMapWidget::ratingRequestURL(const QString &rating, const QString &review, const QString &reply) const
{
    QUrl url = cloudServerURL(QStringLiteral("/api/sync5") + QStringLiteral("/review/process.php"));
    if (!url.isValid())
        return QUrl();
    // Each value is one encoded query value: "+", "&" and "#" in a review
    // or an address arrive as typed.
    const QList<QPair<QString, QString>> items{
        {QStringLiteral("ACTION"), QStringLiteral("RATING")},
        {QStringLiteral("PRODUCT"), QCoreApplication::applicationName()},
        {QStringLiteral("VERSION"), QCoreApplication::applicationVersion()},
        {QStringLiteral("ARCH"), QSysInfo::currentCpuArchitecture()},
        {QStringLiteral("PLATFORM"), QSysInfo::productType()},
        {QStringLiteral("PLATFORMVERSION"), QSysInfo::productVersion()},
        {QStringLiteral("UUID"), QSettings().value(QStringLiteral("UUID")).toString()},
        {QStringLiteral("RATING"), rating},
        {QStringLiteral("REPLYTO"), reply},
        {QStringLiteral("REVIEW"), review}};
    QUrlQuery query;
    for (const auto &item : items)
        query.addQueryItem(item.first, QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

void AIActionMapWidget::sendRating(const QString &rating, const QString &review, const QString &reply)
{
    const QUrl url = ratingRequestURL(rating, review, reply);
    if (!url.isValid()) {
        xaDebug() << "rating not sent: no cloud server configured";
        emit ratingRequestFinished(false);
        return;
    }
    if (!_ratingNetworkManager) {
        _ratingNetworkManager = new QNetworkAccessManager(this);
        connect(_ratingNetworkManager, &QNetworkAccessManager::sslErrors, this, &AIActionMapWidget::sslErrors);
        connect(_ratingNetworkManager, &QNetworkAccessManager::finished, this,
                &AIActionMapWidget::_replyRatingRequestFinished);
    }
    // The review and the reply address stay out of the log.
    xaDebug() << "rating sent to" << url.host();
    // The cloud's TLS configuration and transfer limit.
    QNetworkRequest request(url);
    request.setSslConfiguration(XACloudRequestFrame::sslConfiguration());
    request.setTransferTimeout(XACloudRequestFrame::transferTimeoutMs);
    _ratingNetworkManager->get(request);
}

void AIActionMapWidget::sslErrors(QNetworkReply *reply, QList<QSslError> errors)
{
    // The request fails: the installation id, the review and the address
    // are not sent over a connection whose certificate does not check out.
    Q_UNUSED(reply)
    for (const QSslError &error : errors)
        xaDebug() << "rating request refused, certificate error:" << error.errorString();
}

void AIActionMapWidget::_replyRatingRequestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const bool delivered = reply->error() == QNetworkReply::NoError;
    const QByteArray body = reply->readAll();
    if (!delivered) {
        xaDebug() << "rating request failed:" << reply->errorString();
    } else if (body.size() < 9) {
        xaDebug() << "rating request: no reply";
    } else {
        const QMap<QString, QVariant> map = Json().rawdecode(body);
        const bool success = map.value(QStringLiteral("success")).toBool();
        // The token is logged as present or absent only.
        xaDebug() << "rating reply: error" << map.value(QStringLiteral("error")).toString() << "success" << success
                  << "token" << (map.value(QStringLiteral("token")).toString().isEmpty() ? "none" : "present");
        if (success)
            xaDebug() << "rating reply message:" << map.value(QStringLiteral("message")).toString();
    }
    emit ratingRequestFinished(delivered);
}

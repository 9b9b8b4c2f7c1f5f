/*
 * Decides from stored settings whether this version is offered a rating, runs the rating dialog
 * and sends the answer to the cloud server as a GET request. rateCurrentVersion stores the stars
 * and starts runRatingDialog from a timer; the dialog's result leads to the rating page, to
 * sendRating or to nothing. ratingRequestURL builds the address, and the network manager's
 * finished signal brings the reply to ratingReplyFinished. A call to sendRating ends in
 * ratingRequestFinished, at once when no valid address exists, otherwise after the reply.
 */
#include "controllers/bars/RatingPrompt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QSslError>
#include <QSysInfo>
#include <QTimer>
#include <QUrlQuery>

#include "controllers/bars/PickersController.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/AppGlobals.h"
#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XAWebAddresses.h"
#include "sync/XACloudRequestFrame.h"

RatingPrompt::RatingPrompt(AIActionMapWidget *workArea, QObject *parent)
    : QObject(parent)
    , _area(workArea)
{
    // Passes the outcome on to the work area, so this class needs no knowledge of who shows it.
    connect(this, &RatingPrompt::ratingRequestFinished, workArea, &AIActionMapWidget::ratingRequestFinished);
}

bool RatingPrompt::featureCheckForRateMe() const
{
    QSettings settings;
    // Both conditions must hold. After an update rateMeDisabled is still true, but
    // lastRatedVersion no longer equals the running version, so the offer can return without
    // resetting the flag.
    if (settings.value(QStringLiteral("rateMeDisabled"), false).toBool()
        && settings.value(QStringLiteral("lastRatedVersion")).toString() == globalShortVersionString())
        return false;
    // A missing counter reads as 0. At 2 the rating is not offered yet, at 3 it is.
    return settings.value(QStringLiteral("currentVersionOpenCounter"), 0).toInt() > 2;
}

void RatingPrompt::disableRateMeForCurrentVersion()
{
    // The two keys belong together: featureCheckForRateMe ignores the flag unless the stored
    // version matches.
    QSettings settings;
    settings.setValue(QStringLiteral("rateMeDisabled"), true);
    settings.setValue(QStringLiteral("lastRatedVersion"), globalShortVersionString());
    updateRatingData();
}

void RatingPrompt::clearRatingData()
{
    QSettings settings;
    // With the counter gone too, featureCheckForRateMe returns false until the counter has climbed
    // above 2 again.
    for (const char *key : {"rateMeDisabled", "lastRatedVersion", "currentVersionOpenCounter", "lastOpenedVersion"})
        settings.remove(QLatin1String(key));
    updateRatingData();
}

void RatingPrompt::updateRatingData()
{
    // The signal comes from the event loop, after the caller has returned, and makes bindings on
    // rateMeOffered read the settings again.
    QTimer::singleShot(1, this, &RatingPrompt::ratingChanged);
}

void RatingPrompt::rateCurrentVersion(int rating)
{
    // Kept in a member because the timer's slot takes no argument; the dialog receives it as its
    // starting rating.
    _rating = rating;
    QTimer::singleShot(1, this, &RatingPrompt::runRatingDialog);
}

void RatingPrompt::runRatingDialog()
{
    const QString title = AIActionMapWidget::tr("Rate ") + globalShortVersionString();
    XAQMLHelper dialog(nullptr);
    // No store here: the store offer stays hidden and the information text
    // keeps only the support address.
    const int result = dialog.execRatingInputForApplication(
        title, title, AIActionMapWidget::tr("Review (Optional)"), QString(),
        AIActionMapWidget::tr("Email for Reply (Optional)"),
        AIActionMapWidget::tr("For bug reports or feature requests contact us at ")
            + XAWebAddresses::supportMailAddress(),
        QString(), AIActionMapWidget::tr("Cancel"), AIActionMapWidget::tr("Send Rating"), QString(), _rating);
    // Returns before disableRateMeForCurrentVersion, so opening the page this way leaves the offer
    // as it was.
    if (result == 2) {
        openRatingPage();
        return;
    }
    // Results other than 1 and 2 send nothing and store nothing.
    if (result != 1)
        return;
    // The dialog hands its answers back as strings, hence the comparison with "true" instead of a
    // bool.
    if (dialog.ratingInputGetLastRateOnAppStoreValue() == QLatin1String("true"))
        openRatingPage();
    else
        sendRating(dialog.ratingInputGetLastRatingValue(), dialog.ratingInputGetLastReviewValue(),
                   dialog.ratingInputGetLastReplyValue());
    // Reached for both branches above, right after the request has started; the later reply does
    // not alter what is stored here.
    disableRateMeForCurrentVersion();
}

void RatingPrompt::openRatingPage()
{
    QDesktopServices::openUrl(QUrl(XAWebAddresses::page(XAWebAddresses::RatingPage)));
}

QUrl RatingPrompt::ratingRequestURL(const QString &rating, const QString &review,
                                              const QString &reply) const
{
    QUrl url = _area->pickers()->cloudServerURL(QStringLiteral("/api/sync5") + QStringLiteral("/review/process.php"));
    // The empty QUrl is the signal to sendRating that there is nothing to send to.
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
    // The values are encoded before they enter the query: "50% & more" becomes
    // "50%25%20%26%20more", so its "&" cannot start a new item. The encoded form is pure ASCII,
    // which makes fromLatin1 lossless.
    for (const auto &item : items)
        query.addQueryItem(item.first, QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    // StrictMode takes the string as already encoded and leaves its percent sequences alone.
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

void RatingPrompt::sendRating(const QString &rating, const QString &review, const QString &reply)
{
    const QUrl url = ratingRequestURL(rating, review, reply);
    if (!url.isValid()) {
        xaDebug() << "rating not sent: no cloud server configured";
        emit ratingRequestFinished(false);
        return;
    }
    // Created with the first rating and reused. The connections are made inside this branch, since
    // connecting on each call would handle one reply several times.
    if (!_ratingNetworkManager) {
        _ratingNetworkManager = new QNetworkAccessManager(this);
        connect(_ratingNetworkManager, &QNetworkAccessManager::sslErrors, this,
                &RatingPrompt::refuseRatingCertificate);
        connect(_ratingNetworkManager, &QNetworkAccessManager::finished, this,
                &RatingPrompt::ratingReplyFinished);
    }
    // The review and the reply address stay out of the log.
    xaDebug() << "rating sent to" << url.host();
    // The cloud's TLS configuration and transfer limit.
    QNetworkRequest request(url);
    request.setSslConfiguration(XACloudRequestFrame::sslConfiguration());
    request.setTransferTimeout(XACloudRequestFrame::transferTimeoutMs);
    // The reply object is not kept; it comes back through the manager's finished signal.
    _ratingNetworkManager->get(request);
}

// Qt goes on after certificate errors only if ignoreSslErrors is called. As that does not happen
// here, the request ends with an error and ratingReplyFinished still runs and reports false.
void RatingPrompt::refuseRatingCertificate(QNetworkReply *reply, const QList<QSslError> &errors)
{
    // The request fails: the installation id, the review and the address
    // are not sent over a connection whose certificate does not check out.
    Q_UNUSED(reply)
    for (const QSslError &error : errors)
        xaDebug() << "rating request refused, certificate error:" << error.errorString();
}

void RatingPrompt::ratingReplyFinished(QNetworkReply *reply)
{
    // The manager does not delete replies by itself. Deletion is deferred, so the reply stays
    // readable for the rest of this method.
    reply->deleteLater();
    const bool delivered = reply->error() == QNetworkReply::NoError;
    const QByteArray body = reply->readAll();
    if (!delivered) {
        xaDebug() << "rating request failed:" << reply->errorString();
    } else if (body.size() < 9) {
        // A body under 9 bytes is not parsed, for example "{}" with 2; delivered stays true.
        xaDebug() << "rating request: no reply";
    } else {
        const QMap<QString, QVariant> map = Json().rawdecode(body);
        // A missing key gives an invalid QVariant, which reads as false.
        const bool success = map.value(QStringLiteral("success")).toBool();
        // The token is logged as present or absent only.
        xaDebug() << "rating reply: error" << map.value(QStringLiteral("error")).toString() << "success" << success
                  << "token" << (map.value(QStringLiteral("token")).toString().isEmpty() ? "none" : "present");
        if (success)
            xaDebug() << "rating reply message:" << map.value(QStringLiteral("message")).toString();
    }
    // Reports the transport result only: a reply whose success is false still counts as delivered.
    emit ratingRequestFinished(delivered);
}

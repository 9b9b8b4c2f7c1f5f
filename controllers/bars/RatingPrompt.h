// The rating prompt: whether this version is offered a rating, the rating
// dialog, and the request that delivers a rating to the cloud server's
// review script. The offer lives in the settings (rateMeDisabled,
// lastRatedVersion, currentVersionOpenCounter).
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class AIActionMapWidget;
class QNetworkAccessManager;
class QNetworkReply;
class QSslError;

class RatingPrompt : public QObject
{
    Q_OBJECT
    // Offered for this version
    Q_PROPERTY(bool rateMeOffered READ rateMeOffered NOTIFY ratingChanged)

public:
    RatingPrompt(AIActionMapWidget *workArea, QObject *parent);

    Q_INVOKABLE bool featureCheckForRateMe() const;
    bool rateMeOffered() const { return featureCheckForRateMe(); }
    Q_INVOKABLE void disableRateMeForCurrentVersion();
    Q_INVOKABLE void clearRatingData();
    // Tells the prompt to ask again whether it is offered (after 1 ms).
    void updateRatingData();
    // Keeps the rating and runs the dialog 1 ms later.
    Q_INVOKABLE void rateCurrentVersion(int rating);
    int pendingRating() const { return _rating; }
    void runRatingDialog();
    // Opens the product site's rating page (no store on this platform).
    void openRatingPage();
    // The review script's address with the rating's query; invalid
    // without a cloud server.
    QUrl ratingRequestURL(const QString &rating, const QString &review, const QString &reply) const;
    void sendRating(const QString &rating, const QString &review, const QString &reply);
    void refuseRatingCertificate(QNetworkReply *reply, const QList<QSslError> &errors);
    void ratingReplyFinished(QNetworkReply *reply);

signals:
    void ratingChanged();
    // A rating request ended (delivered or not).
    void ratingRequestFinished(bool delivered);

private:
    AIActionMapWidget *_area;
    int _rating = 0;
    QNetworkAccessManager *_ratingNetworkManager = nullptr;
};

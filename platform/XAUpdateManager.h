#pragma once
// The update check: asks the update information endpoint for the latest
// release and tells the user when a newer one exists. The server is the
// setting updateCheckServer, empty by default: with no server configured no
// request is made (start-up, tests and CI stay offline). The reply is JSON
// with the key "release".
#include <QObject>
#include <QPointer>
#include <QString>

#include <QNetworkReply>

class QNetworkAccessManager;

class XAUpdateManager : public QObject
{
    Q_OBJECT
public:
    explicit XAUpdateManager(QObject *parent = nullptr);

    // The request path on the server.
    static QString checkPath();
    // -1, 0 or 1 as release a is older than, the same as or newer than b
    // (numeric dot-separated parts; missing parts count as 0).
    static int compareReleases(const QString &a, const QString &b);
    // The installed release (the application version).
    static QString installedRelease();

    // Checks when the period of the setting updateCheckFrequency (days;
    // 0 never, default 7) has passed since lastUpdateCheckDate.
    void autocheckForUpdates();
    // Asks the server now. A newer release gives the dialog "Newer release
    // available"; with overrideShowDialog and no newer release, "Latest
    // release installed". Without a server, a hand-started check says so.
    void checkForUpdate(bool overrideShowDialog);
    bool isRunning() const { return bool(_reply); }

signals:
    // The check ended: the release the server named ("" when it failed).
    void checkFinished(const QString &latestRelease, bool newer);

private slots:
    void replyFinished();

private:
    QNetworkAccessManager *_network = nullptr;
    QPointer<QNetworkReply> _reply;
    bool _showDialog = false;
};

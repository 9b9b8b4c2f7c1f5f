#pragma once
// The update check: asks the update information endpoint for the latest
// release and tells the user when a newer one exists. The server is the
// setting updateCheckServer, empty by default: with no server configured no
// request is made (start-up, tests and CI stay offline). The reply is JSON
// with the key "release".
#include <QObject>
#include <QPointer>
#include <QDate>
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
    // Whether the server's release is newer than the installed one: both
    // need three dot-separated parts, and the first three numbers decide
    // (a part that is no number reads as 0).
    static bool isNewerRelease(const QString &release, const QString &installed);
    // A release text of fewer than five characters tells nothing.
    static bool isUsableRelease(const QString &release);
    // Whether an automatic check is due on the given day: frequency 0
    // never, 1 daily, 2 weekly, 3 monthly, any other value every start;
    // no last check at all: due.
    static bool isCheckDue(int frequency, const QDate &lastCheck, const QDate &today);
    // The installed release (the application version).
    static QString installedRelease();

    // Checks when the period of the setting updateCheckFrequency (0 never,
    // 1 daily (default), 2 weekly, 3 monthly, other: every start) has
    // passed since lastUpdateCheckDate.
    void autocheckForUpdates();
    // Asks the server now. A newer release gives the dialog "Newer release
    // available"; with overrideShowDialog and no newer release, "Latest
    // release installed". Without a server, a hand-started check says so.
    void checkForUpdate(bool overrideShowDialog);
    bool isRunning() const { return bool(_reply); }

signals:
    // The check ended: the release the server named ("" when it failed or
    // was unusable).
    void checkFinished(const QString &latestRelease, bool newer);
    // A reply was handled, except an automatic check that found nothing
    // newer (which ends quietly).
    void updateCheckCompleted();

private slots:
    void replyFinished();

private:
    QNetworkAccessManager *_network = nullptr;
    QPointer<QNetworkReply> _reply;
    bool _showDialog = false;
};

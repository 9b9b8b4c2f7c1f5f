// The cloud sync as the bars show it: the push and pull backlogs and the
// update indicators of the library menu and the sign-in page, the page,
// reset and token requests of the account handler for the sign-in and
// sharing pages, the sync controller's status and restart, and the relay of
// the account handler's requests to the task list controller. QML binds to
// it as the property "cloud" of the bars' controller ("Bars.cloud").
#pragma once

#include <QObject>
#include <QString>

#include "models/MemberModel.h"

class AIActionMapWidget;

class CloudPagesController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int cloudSyncPushBacklog READ cloudSyncPushBacklog NOTIFY cloudSyncChanged)
    Q_PROPERTY(int cloudSyncPullBacklog READ cloudSyncPullBacklog NOTIFY cloudSyncChanged)
    Q_PROPERTY(bool cloudSyncInCheckRequest READ cloudSyncInCheckRequest NOTIFY cloudSyncChanged)
    Q_PROPERTY(bool cloudSyncInListRequest READ cloudSyncInListRequest NOTIFY cloudSyncChanged)
    // The last status the sync controller reported (-1 none yet).
    Q_PROPERTY(int cloudSyncStatus READ cloudSyncStatus NOTIFY cloudSyncChanged)
    // Whether the stored sign-in was accepted last time (a login page made
    // later starts from it).
    Q_PROPERTY(bool baseTokenValid READ baseTokenValid NOTIFY baseTokenValidChanged)

public:
    CloudPagesController(AIActionMapWidget *workArea, QObject *parent);

    // --- Backlog and indicators -----------------------------------------------------
    void setCloudSyncBacklog(int push, int pull);
    void setCloudSyncInCheckRequest(bool active);
    void setCloudSyncInListRequest(bool active);
    void setCloudSyncStatus(int status);
    int cloudSyncPushBacklog() const { return _pushBacklog; }
    int cloudSyncPullBacklog() const { return _pullBacklog; }
    bool cloudSyncInCheckRequest() const { return _inCheckRequest; }
    bool cloudSyncInListRequest() const { return _inListRequest; }
    int cloudSyncStatus() const { return _status; }
    bool baseTokenValid() const { return _baseTokenValid; }

    // The sync controller's signals: a finished run empties the backlog.
    void syncStatusUpdated(int pull, int push) { setCloudSyncBacklog(push, pull); }
    void syncCompleted() { setCloudSyncBacklog(0, 0); }
    // Starts the sync controller's cycle again (nothing without one).
    void restartSync();

    // --- Sign-in and sharing pages ----------------------------------------------------
    void showLoginPage(const QString &page);
    void showSharePage(const QString &page);
    // After a reset or a token check the sharing page asks for a sign-in first.
    void resetLogin();
    void resetLoginWithEmail(const QString &server, bool encryptConnection, const QString &email, bool activate);
    void setBaseTokenValid(bool tokenValid);
    // The stored sign-in came (or went), or the user logged in or out
    // (renewed: also with the token unchanged): it counts as accepted (or
    // not) until the service says otherwise. The sharing page is left as
    // it is.
    void followSignIn(bool signedIn, bool renewed = false);
    void reloadUptimeHeader();
    // Opens the sign-in page, or the sharing page of the list on screen.
    void openLoginPage();
    void openSharePage();
    // A project or context was shared or unshared: its lists are stale and
    // the top bar shows the new state.
    void shareStatusChanged(const QString &uid, MemberModel::MemberOptions type);

signals:
    void cloudSyncChanged();
    void loginPageRequested(const QString &page);
    void sharePageRequested(const QString &page);
    void loginResetRequested();
    void loginResetWithEmailRequested(const QString &server, bool encryptConnection, const QString &email,
                                      bool activate);
    void baseTokenValidChanged(bool tokenValid);
    void uptimeHeaderReloadRequested();
    void loginPageOpenRequested();
    void sharePageOpenRequested();

private:
    AIActionMapWidget *_area;
    int _pushBacklog = 0;
    int _pullBacklog = 0;
    bool _inCheckRequest = false;
    bool _inListRequest = false;
    int _status = -1;
    bool _baseTokenValid = false;
    bool _signedIn = false;
};

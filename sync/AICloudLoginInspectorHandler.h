#pragma once
// The cloud account handler behind the work area's cloud login and sharing
// pages (published to QML as QtCloudLoginHandler).
//
// Account half (AICloudLoginInspectorHandlerAccount.cpp): the account
// properties backed by the settings (the token by the secret store), log in
// with the Merge / Replace / Cancel choice, sign up, log out, and the
// task-by-mail address. Every account request goes through the cloud's
// request frame: verified TLS (system CAs plus the CA the user trusts), no
// certificate error ignored, a transfer limit; a refused certificate is
// named in baseLoginMessage. Passwords and tokens are never logged and the
// sign-up password is not kept.
//
// Sharing half (this file's .cpp): the member, invitation, activity and
// server status models of the pages, the selection the sharing page is
// about ("NOT-LOGGED-IN", "NON-SHAREABLE", "MEMBERS"), inviting and
// removing members, answering invitations and the signed-in user's badge.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>

#include "models/ActivityModel.h"
#include "models/MemberModel.h"
#include "sync/InvitationModel.h"
#include "sync/UptimeModel.h"

class ActionModel;
class QNetworkAccessManager;
class QNetworkReply;
class XAPrivateCloudSyncController;

class AICloudLoginInspectorHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString baseServer READ baseServer WRITE setBaseServer NOTIFY baseServerChanged)
    Q_PROPERTY(bool baseServerEncryptConnection READ baseServerEncryptConnection WRITE
                   setBaseServerEncryptConnection NOTIFY baseServerEncryptConnectionChanged)
    Q_PROPERTY(QString baseEmail READ baseEmail WRITE setBaseEmail NOTIFY baseEmailChanged)
    Q_PROPERTY(QString baseLoginMessage READ baseLoginMessage WRITE setBaseLoginMessage NOTIFY
                   baseLoginMessageChanged)
    // Whether the message tells of a success (drawn as one, not as an error).
    Q_PROPERTY(bool baseLoginMessageIsSuccess READ baseLoginMessageIsSuccess NOTIFY baseLoginMessageChanged)
    Q_PROPERTY(QString taskByMailAddress READ taskByMailAddress WRITE setTaskByMailAddress NOTIFY
                   taskByMailAddressChanged)
    // Whether a token is stored (the token itself is not handed to QML).
    Q_PROPERTY(bool hasBaseToken READ hasBaseToken NOTIFY baseTokenChanged)
    Q_PROPERTY(MemberModel *memberModel READ memberModel NOTIFY memberModelChanged)
    Q_PROPERTY(InvitationModel *invitationModel READ invitationModel NOTIFY invitationModelChanged)
    Q_PROPERTY(ActivityModel *activityModel READ activityModel NOTIFY activityModelChanged)
    Q_PROPERTY(UptimeModel *uptimeModel READ uptimeModel NOTIFY uptimeModelChanged)
    Q_PROPERTY(bool loggedIn READ isLoggedIn NOTIFY memberModelChanged)
    // Why the cloud sync's last request failed; empty after a success.
    Q_PROPERTY(QString syncFailureText READ syncFailureText NOTIFY syncFailureTextChanged)
public:
    explicit AICloudLoginInspectorHandler(QObject *parent = nullptr);
    ~AICloudLoginInspectorHandler() override;

    // --- Account properties ------------------------------------------------
    // The server prefilled when none is stored: the setting
    // prefPrivateCloudDefaultServer, empty when absent.
    static QString defaultServer();
    // The token is kept in the secret store and not handed to QML.
    QString baseToken() const;
    void setBaseToken(QString token);
    bool hasBaseToken() const { return !baseToken().isEmpty(); }
    Q_INVOKABLE QString baseServer() const;
    Q_INVOKABLE void setBaseServer(QString server);
    Q_INVOKABLE bool baseServerEncryptConnection() const;
    Q_INVOKABLE void setBaseServerEncryptConnection(bool encrypt);
    Q_INVOKABLE QString baseEmail() const;
    Q_INVOKABLE void setBaseEmail(QString email);
    Q_INVOKABLE QString baseLoginMessage() const { return _loginMessage; }
    Q_INVOKABLE void setBaseLoginMessage(QString message);
    Q_INVOKABLE void resetBaseLoginMessage() { setBaseLoginMessage(QString()); }
    bool baseLoginMessageIsSuccess() const { return _loginMessageSuccess; }
    Q_INVOKABLE QString taskByMailAddress() const;
    Q_INVOKABLE void setTaskByMailAddress(QString address);
    QString syncFailureText() const;

    // --- Task model and selection -----------------------------------------
    void setModel(ActionModel *model);
    ActionModel *model() const;
    // The cloud sync controller of the task model (null without one).
    XAPrivateCloudSyncController *privateCloudSyncController() const;
    // The list the sharing page is about (a project, a special list or a
    // joined shared project; a context list has an empty uid and option 1).
    // Nothing happens when uid and option are those already stored.
    void setCurrentSelection(QString uid, MemberModel::MemberOptions option);
    QString currentSelectionUID() const { return _selectionUID; }
    int currentSelectionType() const { return _selectionType; }

    // Signed in: a task model with a cloud sync controller that has a
    // stored sign-in.
    Q_INVOKABLE bool isLoggedIn() const;
    // Whether a list can be shared (case-sensitive uid tests): not the
    // internal lists, not the global ones other than the inbox, not a
    // context, not a project someone else shares with the user.
    bool isShareable(const QString &uid, MemberModel::MemberOptions option) const;
    MemberModel *memberModel() const { return _memberModel; }
    InvitationModel *invitationModel() const { return _invitationModel; }
    ActivityModel *activityModel() const { return _activityModel; }
    UptimeModel *uptimeModel() const { return _uptimeModel; }
    // The sharing page's state now ("NOT-LOGGED-IN", "NON-SHAREABLE",
    // "MEMBERS"), asked by the page when it is made or shown, so it does not
    // depend on having heard sharePickerShowPage. A state that no longer
    // fits the sign-in and the selection (signed in or out since it was
    // set) is set anew first, which also rebuilds the member list.
    Q_INVOKABLE QString sharePageName();

    // The signed-in user's badge: initials ("NA" without), picture.
    Q_INVOKABLE QString loginDetailsTag() const;
    Q_INVOKABLE bool loginDetailsHasImage() const;
    Q_INVOKABLE QString loginDetailsQMLImageSource() const;
    // Whether the selected project is already shared with that address.
    Q_INVOKABLE bool isCurrentProjectSharedForMember(QString email) const;

public slots:
    // --- Account commands (the login page passes its fields) --------------
    void loginButtonPressed(QString server, bool encryptConnection, QString email, QString password);
    void signupButtonPressed(QString server, bool encryptConnection, QString email, QString password);
    // Asks first (from the event loop, not inside the QML call).
    void logoutButtonPressed();
    void _logoutButtonPressed();
    // An empty token: the stored one.
    void retrieveTaskByMailAddressButtonPressed(QString server, bool encryptConnection, QString email,
                                                QString token);

    // --- Models -----------------------------------------------------------
    // Stores the selection, rebuilds the member model and names the page.
    void setMemberModelNeedsRefreshWithType(QString selectedUID, MemberModel::MemberOptions selectedType);
    void setInvitationModelNeedsRefresh();
    void setActivityModelNeedsRefresh();
    void setUptimeModelNeedsRefresh();
    void invitationModelLayoutChanged() { emit invitationModelChanged(); }
    void activityModelLayoutChanged() { emit activityModelChanged(); }
    void uptimeModelLayoutChanged() { emit uptimeModelChanged(); }

    // --- Sharing commands ---------------------------------------------------
    void acceptInvitation(QString aisyncmembers_uid, QString targetdbname);
    void declineInvitation(QString aisyncmembers_uid, QString targetdbname);
    void removeInvitation(QString aisyncmembers_uid, QString targetdbname);
    void inviteButtonPressed(QString name, QString email, int memberType);
    void removeMember(QString uid);
    void optionsButtonPressed() { emit showPrivateSyncSettingsRequested(); }

signals:
    void resetAllTablesRequested();
    void reloadPrivateSyncConnectionRequested(int mergeType);
    void showPrivateSyncSettingsRequested();
    void pickerShowPage(QString page);
    void pickerResetLogin();
    void pickerResetLoginWithEmail(QString server, bool encryptConnection, QString email, bool activate);
    void sharePickerShowPage(QString page);
    void shareStatusChanged(QString targetuid, MemberModel::MemberOptions targettype);
    void uptimeModelChanged();
    void memberModelChanged();
    void invitationModelChanged();
    void activityModelChanged();
    void baseTokenChanged();
    void baseServerChanged();
    void baseServerEncryptConnectionChanged();
    void baseEmailChanged();
    void baseLoginMessageChanged();
    void taskByMailAddressChanged();
    void syncFailureTextChanged();

private:
    // Why a log-in or sign-up cannot be asked for (no server, no address);
    // empty when both are there.
    static QString missingAccountField(const QString &server, const QString &email);
    enum class Request { Login, SignUp, TaskByMail };
    // Sends one account request on the shared manager; the reply goes to
    // the request's reply step.
    void send(Request kind, const QUrl &url, const QByteArray *body);
    void accountSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
    void replyPrivateLoginRequestFinished(QNetworkReply *reply);
    void replyPrivateSignUpRequestFinished(QNetworkReply *reply);
    void replyRetrieveTaskByMailAdressRequestFinished(QNetworkReply *reply);
    // The reply's text up to its first zero byte; *certificate holds the
    // refused certificate's reason when the TLS handshake failed.
    QByteArray replyText(QNetworkReply *reply, QString *certificate);
    bool decodedReply(QNetworkReply *reply, const QString &noReplyText, QVariantMap *map);
    // Follows the controller of the task model (failure text signals).
    void watchController();
    // After a pull: the member model is rebuilt when the stored members of
    // the selection differ from the rows it shows.
    void refreshMembersAfterSync();

    QPointer<ActionModel> _model;
    QPointer<XAPrivateCloudSyncController> _watched;
    QString _selectionUID;
    int _selectionType = -1;
    MemberModel *_memberModel = nullptr;
    InvitationModel *_invitationModel = nullptr;
    ActivityModel *_activityModel = nullptr;
    UptimeModel *_uptimeModel = nullptr;
    QString _sharePage = QStringLiteral("NOT-LOGGED-IN");

    QString _server;
    bool _encrypt = true;
    QString _signUpEmail;
    QString _loginMessage;
    bool _loginMessageSuccess = false;
    // A message that tells of a success.
    void setLoginSuccessMessage(const QString &message);
    QNetworkAccessManager *_network = nullptr;
    // Bumped when the user logs in or out: an answer asked for before (the
    // task-by-mail address of the account that was signed in) is dropped.
    quint64 _accountSession = 0;
    // Bumped by each log-in request: only the last one's answer counts.
    quint64 _loginAttempt = 0;
};

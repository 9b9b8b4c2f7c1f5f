#pragma once
// Google Tasks import, a dialog of its own ("Google Tasks Import").
//
// Signing in runs in the user's browser (OAuth 2.0 for installed
// applications with a loopback redirect and PKCE): the dialog opens the
// authorization page with QDesktopServices, listens on 127.0.0.1 for the
// redirect, checks its state and exchanges the code for tokens, which live
// in memory only. With a token it reads every task list and every task (all
// pages) and writes them, in one transaction on a worker, as one project
// "Google Tasks Import" with a child project per list. The client id is
// the setting googleTasksClientId and the client secret, if the
// registration has one, googleTasksClientSecret (through XASecretStore,
// in the keyring), both entered in Preferences > Integration; the
// endpoints and the scope are Google's published ones unless the settings
// googleTasksAuthUrl, googleTasksTokenUrl, googleTasksApiUrl and
// googleTasksScope name others. Without a client id the import is not set
// up: the user is told where to enter it and can import the file of a
// Google Takeout export instead.
//
// The parse core reads the Tasks service's JSON (a "tasks#tasks" list, a
// single "tasks#task", or an export holding "tasks#taskList" entries with
// their tasks) into one list of records per task list.
#include "exchange/XAImportManager.h"

#include <QDialog>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <functional>

class ActionModel;
class ProjectListModel;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QSslError;
class QTcpServer;
class QWidget;
class XASyncDispatcher;

class XAGoogleTasksImportManager : public QDialog
{
    Q_OBJECT
public:
    struct TaskList {
        QString title;
        XAImportManager::Parsed parsed;
    };
    // The settings the sign-in needs.
    struct Settings {
        QString authUrl;
        QString tokenUrl;
        QString apiUrl; // the Tasks API's base address, without "/tasks/v1"
        QString scope;
        QString clientId;
        bool complete() const;
    };

    explicit XAGoogleTasksImportManager(QWidget *parent = nullptr);
    ~XAGoogleTasksImportManager() override;

    // Set by the caller before each start: the library and the task model.
    // Either may be replaced (a reload) or gone while replies arrive.
    QPointer<ProjectListModel> projectListModel;
    QPointer<ActionModel> actionModel;
    // The cloud dispatch queue of the current task model at the time of a
    // write (none: no dispatch rows).
    std::function<XASyncDispatcher *()> syncDispatcher;

    // Bytes in, task lists out; subtasks follow their parents (by "parent"
    // and "position"). The lists or tasks may sit one level down in a reply
    // envelope ({"result": {"items": [...]}}); a batch reply (an array of
    // replies) is read reply by reply, and refused (one list holding the
    // reason) when one of them holds no lists or tasks. Empty for text that
    // is not Google Tasks JSON. A due day is that day's local midnight. Text that
    // names a field twice in one object is refused (one list holding the
    // reason).
    static QVector<TaskList> parseTasks(const QByteArray &json, const QString &defaultListTitle);
    static Settings settings();

    // Shows the dialog and signs in (or renews the held token when force is
    // false) and imports; without the settings offers the exported file.
    void startLogin(QWidget *parent, bool force);
    // The authorization request of the current sign-in (empty outside one).
    QString permanentLoginUrl() const { return _loginUrl; }
    // Imports the lists of one exported file (parsed and written on a
    // worker) below one "Google Tasks Import" project; the uids of the new
    // projects, that one first. Empty when refused, failed or cancelled
    // (the reason is shown and kept in lastError()).
    QStringList importFile(const QString &path);
    QString lastError() const { return _lastError; }
    // "n tasks imported, m skipped." of the latest import that stored its tasks.
    QString lastSummary() const { return _lastSummary; }
    // The text of the page the dialog shows.
    QString pageText() const;
    // Whether a timed renewal of the access token is armed, and when.
    bool refreshArmed() const { return _refreshTimer.isActive(); }
    int refreshIntervalMs() const { return _refreshTimer.interval(); }
    bool hasAccessToken() const { return !_accessToken.isEmpty(); }

public slots:
    void codeObtained();
    void accessTokenObtained();
    // Renews the access token with the refresh token; imports nothing.
    void getAccessTokenFromRefreshToken();
    void replyFinished(QNetworkReply *reply);
    // Logs the TLS errors of a reply; they are not ignored (the reply fails).
    void handleSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
    void getMyTaskLists(const QString &accessToken);
    void getMyTasks(const QString &accessToken, const QString &taskListID);
    void replyGoogleTasksFinished(QNetworkReply *reply);
    void resetBrowserView();
    void resetBrowserViewOnFinished();

signals:
    void reloadAfterImport();
    void importProgress(int done, int total);
    // Stops a running import (connected to the progress overlay's Cancel).
    void cancelRequested();
    // The end of a sign-in and import: ok, or the reason shown.
    void importFinished(bool ok, const QString &reason);
    // The user asked to see the preferences page (section) that sets up the sign-in.
    void preferencesRequested(const QString &section);
    // An import stored its lists under the project projectUID (after
    // reloadAfterImport): the window shows it, as after the file imports.
    void rootImported(const QString &projectUID);

private:
    void setupWindow();
    void showPage(const QString &html);
    void fail(const QString &reason);
    void beginBrowserSignIn();
    void takeRedirect();
    void requestToken(const QList<QPair<QString, QString>> &fields);
    void requestPage(const QString &path, const QString &pageToken);
    void writeFetched();
    QString replyError(QNetworkReply *reply) const;

    QLabel *_page = nullptr;
    QPushButton *_closeButton = nullptr;
    QNetworkAccessManager *_tokenNetworkManager = nullptr;
    QNetworkAccessManager *_tasksNetworkManager = nullptr;
    QTcpServer *_redirectListener = nullptr;
    QTimer _refreshTimer;
    Settings _settings;
    QString _clientSecret;
    QString _loginUrl;
    QString _redirectURI;
    QString _state;
    QString _codeVerifier;
    QString _authorizationCode;
    QString _accessToken;
    QString _refreshToken;
    // A sign-in or renewal started by the user imports once its token
    // arrives; timed renewals only renew.
    bool _importPending = false;
    bool _busy = false;
    // What the current run fetched: the lists in order, then per list its tasks.
    struct FetchedList {
        QString id;
        QString title;
        QJsonArray tasks;
    };
    QVector<FetchedList> _lists;
    int _listIndex = -1; // -1: reading the lists
    int _skipped = 0;
    int _pages = 0;
    QString _lastError;
    QString _lastSummary;
};

// The account half of the cloud account handler: the settings behind the
// account properties, log in, sign up, log out and the task-by-mail address.
#include "sync/AICloudLoginInspectorHandler.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "preferences/XASecretStore.h"
#include "sync/XACloudRequestFrame.h"

namespace {
// Key into XASecretStore; the four names after it are QSettings keys.
const QString kToken = QStringLiteral("prefPrivateCloudToken");
const QString kServer = QStringLiteral("prefPrivateCloudServer");
const QString kUseSSL = QStringLiteral("prefPrivateCloudUseSSL");
const QString kEmail = QStringLiteral("prefPrivateCloudEmail");
const QString kTaskByMail = QStringLiteral("prefPrivateCloudTaskByMailAddress");
// Replies shorter than this carry no answer of the service.
constexpr int kShortestReply = 9;
// Names of dynamic properties put on a QNetworkReply. One finished handler serves all account
// requests, so each reply has to carry its own kind, refusal reason and counters back to it.
const char *kReplyKind = "quenmarkAccountRequest";
const char *kCertificateReason = "quenmarkCertificateReason";
const char *kAccountSession = "quenmarkAccountSession";
const char *kLoginAttempt = "quenmarkLoginAttempt";

// An empty value removes the key instead of storing "". baseServer() relies on this, since
// QSettings returns its fallback only for an absent key.
void storeOrRemove(const QString &key, const QString &value)
{
    QSettings settings;
    if (value.isEmpty())
        settings.remove(key);
    else
        settings.setValue(key, value);
}

// "https://" or "http://" + server + path, with the query items in order.
QUrl accountUrl(bool encrypt, const QString &server, const QString &path,
                const QList<QPair<QString, QString>> &items)
{
    // The server text is pasted in as it stands, so it must come without a scheme; a port such as
    // "example.org:8080" stays part of the address.
    QUrl url(QString(encrypt ? QStringLiteral("https://") : QStringLiteral("http://")) + server + path);
    QUrlQuery query;
    // Values are encoded before they are added because QUrlQuery leaves a plus sign alone, and
    // form decoding would read it as a space: "a+b" goes out as "a%2Bb". The encoded bytes are
    // pure ASCII, so fromLatin1 loses nothing.
    for (const auto &item : items)
        query.addQueryItem(item.first, QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    url.setQuery(query);
    return url;
}

// EMAIL and PASSWORD as a form body, each value fully percent-encoded.
QByteArray formBody(const QString &email, const QString &password)
{
    // Encoding keeps a value from breaking the form apart: the password "a&b=c" is sent as
    // "a%26b%3Dc" and stays one field.
    return "EMAIL=" + QUrl::toPercentEncoding(email) + "&PASSWORD=" + QUrl::toPercentEncoding(password);
}
} // namespace

// --- Properties -------------------------------------------------------------------

QString AICloudLoginInspectorHandler::defaultServer()
{
    return QSettings().value(QStringLiteral("prefPrivateCloudDefaultServer")).toString();
}

QString AICloudLoginInspectorHandler::baseToken() const
{
    // Never waits for the keyring: a token known in this run or stored.
    QString token;
    // Empty can also mean that the token is not known yet, not just that there is none;
    // retrieveTaskByMailAddressButtonPressed uses readLater for that case.
    return XASecretStore::knownValue(kToken, &token) ? token : QString();
}

// An empty token deletes the stored one, which is how the failed and cancelled log-in paths clear
// it. The signal follows the change, so a reader of hasBaseToken sees the new state.
void AICloudLoginInspectorHandler::setBaseToken(QString token)
{
    if (token.isEmpty())
        XASecretStore::remove(kToken);
    else
        XASecretStore::setValue(kToken, token);
    emit baseTokenChanged();
}

QString AICloudLoginInspectorHandler::baseServer() const
{
    // The default applies only while no server is stored, so clearing the server through
    // setBaseServer brings the default back.
    return QSettings().value(kServer, defaultServer()).toString();
}

void AICloudLoginInspectorHandler::setBaseServer(QString server)
{
    storeOrRemove(kServer, server);
    emit baseServerChanged();
}

bool AICloudLoginInspectorHandler::baseServerEncryptConnection() const
{
    return XACloudRequestFrame::useSSLSetting();
}

void AICloudLoginInspectorHandler::setBaseServerEncryptConnection(bool encrypt)
{
    // Stored as the text "1" or "0". Log-in and sign-up write the same form directly, so a change
    // of format has to reach all three places.
    QSettings().setValue(kUseSSL, encrypt ? QStringLiteral("1") : QStringLiteral("0"));
    emit baseServerEncryptConnectionChanged();
}

QString AICloudLoginInspectorHandler::baseEmail() const
{
    return QSettings().value(kEmail).toString();
}

void AICloudLoginInspectorHandler::setBaseEmail(QString email)
{
    storeOrRemove(kEmail, email);
    emit baseEmailChanged();
}

// Any message set here counts as not being a success, an empty one included. Text and flag change
// before the signal because both properties share it; a success has to go through
// setLoginSuccessMessage.
void AICloudLoginInspectorHandler::setBaseLoginMessage(QString message)
{
    _loginMessage = message;
    _loginMessageSuccess = false;
    emit baseLoginMessageChanged();
}

void AICloudLoginInspectorHandler::setLoginSuccessMessage(const QString &message)
{
    _loginMessage = message;
    _loginMessageSuccess = true;
    emit baseLoginMessageChanged();
}

QString AICloudLoginInspectorHandler::taskByMailAddress() const
{
    return QSettings().value(kTaskByMail).toString();
}

void AICloudLoginInspectorHandler::setTaskByMailAddress(QString address)
{
    storeOrRemove(kTaskByMail, address);
    emit taskByMailAddressChanged();
}

// --- Requests --------------------------------------------------------------------------

void AICloudLoginInspectorHandler::send(Request kind, const QUrl &url, const QByteArray *body)
{
    // The manager is made on the first request and the signals are connected only then, so each
    // reply is handled once however many requests follow.
    if (!_network) {
        // One manager for every account request, freed with the handler.
        _network = new QNetworkAccessManager(this);
        connect(_network, &QNetworkAccessManager::sslErrors, this, &AICloudLoginInspectorHandler::accountSslErrors);
        connect(_network, &QNetworkAccessManager::finished, this, [this](QNetworkReply *reply) {
            // A reply without the property would read as 0, which is Request::Login, so everything
            // sent on this manager has to be tagged as it is below.
            switch (Request(reply->property(kReplyKind).toInt())) {
            case Request::Login:
                replyPrivateLoginRequestFinished(reply);
                break;
            case Request::SignUp:
                replyPrivateSignUpRequestFinished(reply);
                break;
            case Request::TaskByMail:
                replyRetrieveTaskByMailAdressRequestFinished(reply);
                break;
            }
        });
    }
    // Only the redacted form is logged, because the task-by-mail URL carries the token in its
    // query.
    xaDebug() << "cloud account request" << XACloudRequestFrame::redacted(url);
    const QNetworkRequest request = XACloudRequestFrame::request(url);
    // A body makes it a POST (log in, sign up), null makes it a GET (task by mail). The caller's
    // byte array may go out of scope afterwards, since Qt keeps its own reference to the data.
    QNetworkReply *reply = body ? _network->post(request, *body) : _network->get(request);
    XACloudRequestFrame::limitReplySize(reply);
    reply->setProperty(kReplyKind, int(kind));
    // Both counters are stamped with their value at sending time. The reply steps compare them
    // with the current value to recognise an answer that has been overtaken.
    reply->setProperty(kAccountSession, _accountSession);
    reply->setProperty(kLoginAttempt, _loginAttempt);
}

void AICloudLoginInspectorHandler::accountSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    // Not ignored: the request ends with a handshake error before the
    // password or token is sent; the reason is shown with the outcome.
    QStringList texts;
    for (const QSslError &error : errors)
        texts << error.errorString();
    xaDebug() << "cloud account certificate refused:" << texts;
    // Kept on the reply and not in the handler, so that requests running side by side do not mix
    // up their reasons. replyText picks it up once the request has finished.
    reply->setProperty(kCertificateReason, texts.join(QStringLiteral("; ")));
}

// Gives back whatever text arrived, even after an error, and reports through *certificate the
// failures that have a text of their own. Callers must test *certificate first and then the length
// of the text.
QByteArray AICloudLoginInspectorHandler::replyText(QNetworkReply *reply, QString *certificate)
{
    QByteArray bytes = reply->readAll();
    // Everything from the first zero byte on is cut off, so the JSON decoder does not see trailing
    // bytes and the length test counts only the text before it.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Cleared first, because callers take a non-empty string as a refusal.
    certificate->clear();
    if (XACloudRequestFrame::replyTooLarge(reply)) {
        // Shown as the reason, as a refused certificate is.
        *certificate = XACloudRequestFrame::tooLargeText();
    } else if (reply->error() == QNetworkReply::SslHandshakeFailedError) {
        // Empty when the handshake failed without accountSslErrors having noted anything; the
        // reply's own error text is used then.
        const QString reason = reply->property(kCertificateReason).toString();
        *certificate = tr("The cloud server's certificate is not trusted: %1")
                           .arg(reason.isEmpty() ? reply->errorString() : reason);
    } else if (reply->error() != QNetworkReply::NoError) {
        // Other errors are only logged. A dead connection leaves an empty text, which callers
        // report as no reply, while an HTTP error that comes with a long enough body is still
        // decoded.
        xaDebug() << "cloud account request failed:" << int(reply->error())
                  << XACloudRequestFrame::redacted(reply->errorString());
    }
    return bytes;
}

// --- Log in -------------------------------------------------------------------------------

QString AICloudLoginInspectorHandler::missingAccountField(const QString &server, const QString &email)
{
    // Trimming serves the test only: a field of blanks counts as missing, but callers go on with
    // the string as typed. The server is checked first, so with both fields empty the message asks
    // for the server.
    if (server.trimmed().isEmpty())
        return tr("Enter the address of the cloud server (for example cloud.example.org).");
    if (email.trimmed().isEmpty())
        return tr("Enter the e-mail address of the account.");
    return QString();
}

void AICloudLoginInspectorHandler::loginButtonPressed(QString server, bool encryptConnection, QString email,
                                                      QString password)
{
    // Nothing to ask without a server or an address: the page says so and
    // stays (the stored connection is left as it is).
    const QString missing = missingAccountField(server, email);
    // Returns before anything is stored or counted, so an earlier log-in request that is still
    // running stays the valid one.
    if (!missing.isEmpty()) {
        setBaseLoginMessage(missing);
        emit pickerShowPage(QStringLiteral("LOGIN"));
        return;
    }
    {
        QSettings settings;
        settings.setValue(kServer, server);
        settings.setValue(kUseSSL, encryptConnection ? QStringLiteral("1") : QStringLiteral("0"));
        // These entries are taken out before the answer is known; a completed log-in writes them
        // again as 0.
        settings.remove(QStringLiteral("prefPrivateCloudLastSyncID"));
        settings.remove(QStringLiteral("prefPrivateCloudLastSyncID5"));
        settings.remove(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"));
        settings.sync();
    }
    setBaseEmail(email);
    // Remembered for this run, so that a later log-out can put the same connection back into the
    // form.
    _server = server;
    _encrypt = encryptConnection;
    // Has to happen before send(), which stamps the number on the reply. After two quick presses
    // the replies carry 1 and 2 while the counter is 2, so the first answer is dropped.
    ++_loginAttempt;
    const QUrl url = accountUrl(encryptConnection, server, QStringLiteral("/api/sync5/loginuser.php"),
                                {{QStringLiteral("EMAIL"), email}});
    // The password travels in the body only; the URL holds just the address.
    const QByteArray body = formBody(email, password);
    send(Request::Login, url, &body);
}

// Turns the answer into a sign-in. The token is stored only after the user has chosen Merge or
// Replace; a failure or Cancel clears any stored token and resets the login form.
void AICloudLoginInspectorHandler::replyPrivateLoginRequestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    // A log-in asked for again (another account, or the same) before this
    // answer came: the last request decides.
    if (reply->property(kLoginAttempt).toULongLong() != _loginAttempt)
        return;
    QString certificate;
    const QByteArray text = replyText(reply, &certificate);
    // An answer must have at least 9 bytes: "{}" or an empty body is treated as no reply. A
    // certificate reason takes precedence over the general text.
    if (!certificate.isEmpty() || text.size() < kShortestReply) {
        setBaseLoginMessage(certificate.isEmpty()
                                ? tr("No reply on login request. Check your network connection and Proxy setup.")
                                : certificate);
        setBaseToken(QString());
        emit pickerResetLogin();
        return;
    }
    const QVariantMap map = Json().rawdecode(text);
    const QString token = map.value(QStringLiteral("token")).toString();
    const QString error = map.value(QStringLiteral("error")).toString();
    // The service can also refuse by sending the word "deactivated" in place of a token, so a
    // non-empty token alone does not prove success.
    if (token.isEmpty() || token == QLatin1String("deactivated")) {
        setBaseToken(QString());
        emit pickerResetLogin();
        // The service's error text only selects the wording; it is not shown itself.
        setBaseLoginMessage(error.isEmpty() ? tr("Please verify your login credentials.")
                                            : tr("Login failed. Please verify your login credentials."));
        return;
    }
    XAQMLHelper::hideAllPicker();
    XAQMLHelper dialog;
    // Blocks until the user answers. The result 1 stands for the last button, Merge, and 2 for
    // Replace.
    const int choice = dialog.execDialogForApplication(
        tr("Cloud Login Successful"), tr("Cloud Login Successful"), tr("What do you want to do with your local data?"),
        QString(), tr("Replace"), tr("Cancel"), tr("Merge"));
    // Any other result counts as Cancel. The token is dropped, while the server and address stored
    // when the button was pressed remain.
    if (choice != 1 && choice != 2) {
        setBaseToken(QString());
        setBaseLoginMessage(QString());
        emit pickerResetLogin();
        return;
    }
    // From here on, task-by-mail answers requested under the previous sign-in no longer match and
    // are dropped.
    ++_accountSession;
    setBaseToken(token);
    {
        QSettings settings;
        settings.remove(QStringLiteral("prefPrivateCloudLastSync"));
        // Reset ahead of the reload signal further down, so that its receivers find the new
        // values.
        settings.setValue(QStringLiteral("prefPrivateCloudLastSyncID"), 0);
        settings.setValue(QStringLiteral("prefPrivateCloudLastSyncID5"), 0);
        settings.setValue(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"), 0);
    }
    // The reload signal gets 1 for Merge and 0 for Replace; log-out sends -1.
    int mergeType = 1;
    if (choice == 2) {
        // The receivers have emptied the local tables when this returns.
        emit resetAllTablesRequested();
        mergeType = 0;
    }
    // Each completed log-in gets a newly made identifier, even for the same account.
    QSettings().setValue(QStringLiteral("prefPrivateCloudAccessUID"), XAHelper::createNewUID(QStringLiteral("DESKTOP/")));
    setBaseLoginMessage(QString());
    emit pickerResetLogin();
    // The sync connection is reloaded first, so that the member model and
    // the pages see the new sign-in.
    emit reloadPrivateSyncConnectionRequested(mergeType);
    // The selection itself does not change; passing it again rebuilds the member list and the page
    // state under the new sign-in.
    setMemberModelNeedsRefreshWithType(_selectionUID, MemberModel::MemberOptions(_selectionType));
    setInvitationModelNeedsRefresh();
}

// --- Sign up -------------------------------------------------------------------------------

void AICloudLoginInspectorHandler::signupButtonPressed(QString server, bool encryptConnection, QString email,
                                                       QString password)
{
    // Unlike log-in, a sign-up writes no settings at this point. The connection is stored only
    // once the service has confirmed the new account.
    const QString missing = missingAccountField(server, email);
    if (!missing.isEmpty()) {
        setBaseLoginMessage(missing);
        emit pickerShowPage(QStringLiteral("SIGNUP"));
        return;
    }
    // The password goes into the request only; it is not kept.
    _signUpEmail = email;
    // Held in members because the reply step needs server, encryption and address to store them
    // and to prefill the login form.
    _encrypt = encryptConnection;
    _server = server;
    const QUrl url = accountUrl(encryptConnection, server, QStringLiteral("/api/sync5/createuser.php"),
                                {{QStringLiteral("EMAIL"), email}});
    const QByteArray body = formBody(email, password);
    send(Request::SignUp, url, &body);
}

// The reply's JSON; false (with the reason shown) when its certificate was
// refused or it is too short to be an answer.
bool AICloudLoginInspectorHandler::decodedReply(QNetworkReply *reply, const QString &noReplyText, QVariantMap *map)
{
    // On false, *map is left untouched and the message is already set, so callers just return. The
    // log-in reply does not use this helper because it must also clear the token and reset the
    // form.
    QString certificate;
    const QByteArray text = replyText(reply, &certificate);
    if (!certificate.isEmpty()) {
        setBaseLoginMessage(certificate);
        return false;
    }
    if (text.size() < kShortestReply) {
        setBaseLoginMessage(noReplyText);
        return false;
    }
    *map = Json().rawdecode(text);
    return true;
}

void AICloudLoginInspectorHandler::replyPrivateSignUpRequestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    QVariantMap map;
    if (!decodedReply(reply, tr("No reply on sign-up request. Check your network connection and Proxy setup."), &map))
        return;
    const QString message = map.value(QStringLiteral("message")).toString();
    // toBool() accepts JSON true as well as a non-zero number or a string such as "1"; a missing
    // entry counts as false.
    if (map.value(QStringLiteral("success")).toBool()) {
        emit pickerShowPage(QStringLiteral("LOGIN"));
        emit pickerResetLoginWithEmail(_server, _encrypt, _signUpEmail, true);
        {
            QSettings settings;
            settings.setValue(kServer, _server);
            settings.setValue(kUseSSL, _encrypt ? QStringLiteral("1") : QStringLiteral("0"));
            settings.sync();
        }
        setBaseEmail(_signUpEmail);
        // Set last, so that it replaces whatever the receivers of the signals above did to the
        // message.
        setLoginSuccessMessage(tr("Signup successful. Please log in."));
        return;
    }
    // Known texts are matched exactly and repeated as literals, which tr() needs to find a
    // translation. Any other text is shown as the service sent it, after a prefix.
    if (message == QLatin1String("User already exists."))
        setBaseLoginMessage(tr("User already exists."));
    else if (message == QLatin1String("User creation failed."))
        setBaseLoginMessage(tr("User creation failed."));
    else if (message == QLatin1String("User not valid - check email address."))
        setBaseLoginMessage(tr("User not valid - check email address."));
    else
        setBaseLoginMessage(tr("Error: ") + message);
}

// --- Log out -------------------------------------------------------------------------------

void AICloudLoginInspectorHandler::logoutButtonPressed()
{
    // With this as the context object, the call is dropped if the handler is destroyed before the
    // timer fires.
    QTimer::singleShot(1, this, &AICloudLoginInspectorHandler::_logoutButtonPressed);
}

void AICloudLoginInspectorHandler::_logoutButtonPressed()
{
    XAQMLHelper dialog;
    const int choice = dialog.execDialogForApplication(
        tr("Logout from Cloud"), tr("Logout from Cloud"),
        tr("This will stop Cloud Sync. The current copies of your data in the Cloud and on your local system will NOT "
           "be deleted, however any changes made locally will no longer be transferred to the Cloud or other devices."),
        QString(), QString(), tr("Cancel"), tr("Logout"));
    // 1 is the Logout button, again the last one; with any other result nothing has been changed.
    if (choice != 1)
        return;
    // A task-by-mail request sent while the counter was 3 finds 4 after this, so its answer cannot
    // store the old account's address.
    ++_accountSession;
    // The token has to be gone before the reload signal below, or its receivers could still find
    // the old sign-in. The later setBaseToken call repeats the removal and adds the change signal.
    XASecretStore::remove(kToken);
    {
        QSettings settings;
        settings.remove(kEmail);
        settings.setValue(QStringLiteral("prefPrivateCloudLastSyncID"), 0);
    }
    emit reloadPrivateSyncConnectionRequested(-1);
    setBaseToken(QString());
    setBaseEmail(_signUpEmail);
    setTaskByMailAddress(QString());
    // What the last request of the account said belongs to it (an address
    // retrieved stayed on the sign-in form).
    setBaseLoginMessage(QString());
    // The form keeps the connection signed out of: this run's sign-in, else
    // the stored one (a plain server stays unencrypted after a restart).
    const bool thisRun = !_server.isEmpty();
    emit pickerResetLoginWithEmail(thisRun ? _server : baseServer(), thisRun ? _encrypt : baseServerEncryptConnection(),
                                   _signUpEmail, false);
    XAQMLHelper::hideAllPicker();
    // Runs after the reload, as in the log-in path, so that the member list and page state are
    // worked out for the signed-out state.
    setMemberModelNeedsRefreshWithType(_selectionUID, MemberModel::MemberOptions(_selectionType));
    setInvitationModelNeedsRefresh();
}

// --- Task-by-mail address -------------------------------------------------------------------

void AICloudLoginInspectorHandler::retrieveTaskByMailAddressButtonPressed(QString server, bool encryptConnection,
                                                                          QString email, QString token)
{
    // Captures its values by copy, because readLater may call it after this method has returned
    // and its parameters are gone.
    auto request = [this, server, encryptConnection, email](const QString &withToken) {
        const QUrl url = accountUrl(encryptConnection, server, QStringLiteral("/manage/getTaskByMailAddress.php"),
                                    {{QStringLiteral("EMAIL"), email}, {QStringLiteral("TOKEN"), withToken}});
        send(Request::TaskByMail, url, nullptr);
    };
    if (!token.isEmpty()) {
        request(token);
        return;
    }
    // The stored token, from the keyring when it is not known yet.
    QString known;
    // A token already at hand is used at once; otherwise the request is sent from the secret
    // store's callback, so this method does not wait for the keyring.
    if (XASecretStore::knownValue(kToken, &known))
        request(known);
    else
        XASecretStore::readLater(kToken, QString(), this, request);
}

void AICloudLoginInspectorHandler::replyRetrieveTaskByMailAdressRequestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    // Asked for by the account signed in before a log-out or log-in.
    if (reply->property(kAccountSession).toULongLong() != _accountSession)
        return;
    QVariantMap map;
    if (!decodedReply(reply, tr("No reply on the Task-by-Mail request. Check your network connection and Proxy setup."), &map))
        return;
    if (map.value(QStringLiteral("success")).toBool()) {
        setTaskByMailAddress(map.value(QStringLiteral("taskbymail")).toString());
        setLoginSuccessMessage(tr("Address retrieved."));
    } else {
        // On failure only the message changes; an address stored earlier is kept.
        setBaseLoginMessage(tr("Error retrieving Task-by-Mail Address."));
    }
}

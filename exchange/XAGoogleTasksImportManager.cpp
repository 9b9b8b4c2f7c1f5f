/*
 * Imports Google Tasks either over the network after a browser sign-in or from an exported JSON
 * file. On the network way startLogin obtains a code through a loopback listener or reuses a
 * refresh token, the token reply starts the fetch, and each reply asks for the next page or list
 * until writeFetched stores the result. Both ways turn a list's JSON into flat records with
 * tasksToRecords and hand them to XAImportManager::runImport. _busy covers a run from startLogin
 * to writeFetched or fail, _importPending marks that the next token reply should start a fetch,
 * and _listIndex tells whether lists (-1) or tasks are being read. Network errors end in fail,
 * which resets this state so that a new start is possible.
 */
#include "exchange/XAGoogleTasksImportManager.h"

#include "core/Json.h"
#include "core/XACancellation.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "preferences/XASecretStore.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSslError>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <vector>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QTextDocument>
#include <QWidget>
#include <limits>
#include <algorithm>

namespace {
// The service keeps a due day, not a time ("2019-05-20T00:00:00.000Z"
// whatever the user's zone): the task is due at local midnight of that day
// (its first moment where the clocks skip midnight).
QString dueDay(const QString &due)
{
    // Cutting to the ten characters of the day keeps time zones out of it:
    // "2019-05-20T00:00:00.000Z" stays 20 May, where converting the moment to a zone west of
    // Greenwich would give 19 May. An empty or unreadable text gives no due date.
    const QDate day = QDate::fromString(due.left(10), Qt::ISODate);
    if (!day.isValid())
        return QString();
    return XAHelper::qDateTimeToSQLDate(XADayWindow::dayStart(day));
}

// Turns the service's flat task array into records in tree order, each parent ahead of its
// children, with the nesting held in Record::level. It collects the tasks, resolves and repairs
// the parent links, sorts siblings and then walks the tree. On an error it returns without setting
// ok, and with no records.
XAImportManager::Parsed tasksToRecords(const QJsonArray &items)
{
    XAImportManager::Parsed parsed;
    struct Node {
        QJsonObject task;
        QString id;
        QString position;
        int parent = -1; // index into nodes
    };
    QVector<Node> nodes;
    QHash<QString, int> byId;
    QStringList parentIds;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject t = items.at(i).toObject();
        // An entry that is no object reads as an empty one and is skipped like a deleted task.
        // Children of a skipped task find no parent later and move to the top level.
        if (t.isEmpty() || t.value(QStringLiteral("deleted")).toBool()) {
            ++parsed.skipped;
            continue;
        }
        // Tested before the append, so exactly maxRecords tasks still pass; skipped entries do not
        // count towards the cap.
        if (nodes.size() >= XAImportManager::maxRecords) {
            parsed.error = XAImportManager::tr("The file holds more than %1 tasks.").arg(XAImportManager::maxRecords);
            return parsed;
        }
        Node n{t, t.value(QStringLiteral("id")).toString(), t.value(QStringLiteral("position")).toString()};
        // Of two tasks with the same id the later one receives the children, while both are
        // imported. A task without an id cannot be a parent.
        if (!n.id.isEmpty())
            byId.insert(n.id, nodes.size());
        // Grows in step with nodes, after the skips above, so both lists share one index.
        parentIds.append(t.value(QStringLiteral("parent")).toString());
        nodes.append(n);
    }
    // Parents by index; a parent missing from the list makes the task a
    // top-level one. A task that is its own parent, and a chain of parents
    // that runs in a circle, is cut at its first task in file order, which
    // then stands at the top level: every task of the file is imported.
    for (int i = 0; i < nodes.size(); ++i) {
        // Needs a pass of its own because a child may stand ahead of its parent in the file; byId
        // is complete only now.
        const int p = parentIds.at(i).isEmpty() ? -1 : byId.value(parentIds.at(i), -1);
        if (p == i)
            ++parsed.cyclesCut;
        nodes[i].parent = p == i ? -1 : p;
    }
    // Follows parent links from each unvisited task. Meeting a task marked 1 means the chain has
    // come back to itself; one marked 2 was settled by an earlier chain. Since no task is walked
    // twice, long chains stay cheap.
    QVector<char> state(nodes.size(), 0); // 0 unvisited, 1 on the current chain, 2 done
    QVector<int> chain;
    for (int start = 0; start < nodes.size(); ++start) {
        chain.clear();
        int r = start;
        while (r >= 0 && state[r] == 0) {
            state[r] = 1;
            chain.append(r);
            r = nodes[r].parent;
        }
        if (r >= 0 && state[r] == 1) {
            // Only the circle itself is searched, not the tasks that lead into it. With parents 0
            // to 1, 1 to 2 and 2 to 1, the chain is 0, 1, 2 and stops at 1; the circle is 1, 2, so
            // task 1 becomes top-level and keeps 0 and 2 as its children.
            int cut = r;
            for (int i = chain.indexOf(r); i < chain.size(); ++i)
                cut = qMin(cut, chain.at(i));
            nodes[cut].parent = -1;
            ++parsed.cyclesCut;
        }
        // Without this a later chain that joins this one would find the mark 1 and take the
        // meeting point for a circle.
        for (int c : qAsConst(chain))
            state[c] = 2;
    }
    // Children in the order of their positions (file order among equals).
    QVector<QVector<int>> children(nodes.size() + 1); // the last list: top level
    for (int i = 0; i < nodes.size(); ++i)
        children[nodes.at(i).parent < 0 ? nodes.size() : nodes.at(i).parent].append(i);
    // Positions are compared as text, so "10" comes before "9"; numeric order needs positions
    // padded to one width. A task without a position comes first.
    for (auto &list : children)
        std::stable_sort(list.begin(), list.end(), [&nodes](int a, int b) {
            return nodes.at(a).position < nodes.at(b).position;
        });
    // Depth first with a stack of its own: a chain of any length cannot
    // overflow the call stack.
    struct Level {
        const QVector<int> *list;
        int next;
    };
    // Holds one entry per open level, each pointing into children, which must therefore stay
    // unchanged during the walk.
    std::vector<Level> stack;
    stack.push_back({&children[nodes.size()], 0});
    parsed.records.reserve(nodes.size());
    while (!stack.empty()) {
        // This reference is invalid once push_back below makes the vector grow, so the entry is
        // advanced first and not touched after the push.
        Level &top = stack.back();
        if (top.next >= top.list->size()) {
            stack.pop_back();
            continue;
        }
        const int i = top.list->at(top.next++);
        // The top-level list alone on the stack gives level 0, its children's list on top of it
        // level 1, and so on.
        const int level = int(stack.size()) - 1;
        // Levels 0 to maxTaskDepth - 1 are accepted. A deeper task refuses the whole list, and the
        // records gathered so far are dropped rather than stored in part.
        if (level >= XAImportManager::maxTaskDepth) {
            parsed.records.clear();
            parsed.error = XAImportManager::tr("Its tasks nest deeper than %1 levels.").arg(XAImportManager::maxTaskDepth);
            return parsed;
        }
        const QJsonObject &t = nodes.at(i).task;
        XAImportManager::Record r;
        r.level = level;
        // Line breaks and runs of blanks in a title become single blanks, so a title of blanks
        // alone also ends up as the placeholder below.
        r.title = t.value(QStringLiteral("title")).toString().simplified();
        if (r.title.isEmpty())
            r.title = XAGoogleTasksImportManager::tr("untitled");
        r.note = t.value(QStringLiteral("notes")).toString();
        r.dueDate = dueDay(t.value(QStringLiteral("due")).toString());
        r.completed = t.value(QStringLiteral("status")).toString() == QLatin1String("completed");
        // A completion date is taken over only with the matching status; one left on an open task
        // is ignored.
        if (r.completed)
            r.completedDate = XAImportManager::storedDateFromText(t.value(QStringLiteral("completed")).toString());
        // A record has room for one address, so the first link is kept.
        const QJsonArray links = t.value(QStringLiteral("links")).toArray();
        if (!links.isEmpty())
            r.url = links.first().toObject().value(QStringLiteral("link")).toString();
        parsed.records.append(r);
        // Pushed after the task's own record, which puts its children right behind it and ahead of
        // its next sibling.
        if (!children.at(i).isEmpty())
            stack.push_back({&children.at(i), 0});
    }
    // An empty array also gets here: a list without tasks is a valid result with no records.
    parsed.ok = true;
    return parsed;
}
} // namespace

namespace {
// The name under which XASecretStore keeps the client secret; the other sign-in values are read
// from QSettings.
const char kSecretKey[] = "googleTasksClientSecret";
// Google's published addresses of the sign-in, the token exchange and the
// Tasks service, and the scope the import needs (it only reads).
const char kPublishedAuthUrl[] = "https://accounts.google.com/o/oauth2/auth";
const char kPublishedTokenUrl[] = "https://oauth2.googleapis.com/token";
const char kPublishedApiUrl[] = "https://tasks.googleapis.com";
const char kPublishedScope[] = "https://www.googleapis.com/auth/tasks.readonly";
// Longest request line and headers the redirect listener reads.
constexpr int kMaxRedirectRequest = 16 * 1024;

// Random text of URL-safe characters (PKCE verifier, state).
QString randomText(int length)
{
    // The array has 66 characters and the closing zero, hence the -1: bounded(66) gives 0 to 65.
    // The system generator is used because the state and the verifier must not be predictable.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return out;
}

// The body is inserted as HTML, so text from outside has to be escaped by the caller, as fail does
// with its reason.
QString pageHtml(const QString &body)
{
    return QStringLiteral("<div align=\"center\"><br/><br/><br/>") + body + QStringLiteral("</div>");
}
} // namespace

// The client secret is not asked for, since token requests leave it out when it is empty. As
// settings() fills in published defaults for the addresses and the scope, the client ID usually
// decides the result.
bool XAGoogleTasksImportManager::Settings::complete() const
{
    return !authUrl.isEmpty() && !tokenUrl.isEmpty() && !apiUrl.isEmpty() && !scope.isEmpty() && !clientId.isEmpty();
}

XAGoogleTasksImportManager::Settings XAGoogleTasksImportManager::settings()
{
    QSettings s;
    // A key not set (or empty) reads as Google's published value.
    const auto text = [&s](const char *key, const char *published = "") {
        const QString value = s.value(QLatin1String(key)).toString().trimmed();
        return value.isEmpty() ? QString::fromLatin1(published) : value;
    };
    Settings out;
    out.authUrl = text("googleTasksAuthUrl", kPublishedAuthUrl);
    out.tokenUrl = text("googleTasksTokenUrl", kPublishedTokenUrl);
    out.apiUrl = text("googleTasksApiUrl", kPublishedApiUrl);
    // The paths added later begin with a slash, and the selfLink check compares against this
    // address as a prefix. With a slash left at the end, that prefix would contain "//tasks/v1"
    // and match no entry.
    while (out.apiUrl.endsWith(QLatin1Char('/')))
        out.apiUrl.chop(1);
    out.scope = text("googleTasksScope", kPublishedScope);
    out.clientId = text("googleTasksClientId");
    return out;
}

XAGoogleTasksImportManager::XAGoogleTasksImportManager(QWidget *parent)
    : QDialog(parent)
{
    // Two managers keep the two kinds of replies apart: each one's finished signal leads to its
    // own handler, so no reply has to be told apart by its address.
    _tokenNetworkManager = new QNetworkAccessManager(this);
    _tasksNetworkManager = new QNetworkAccessManager(this);
    // TLS errors are not ignored: such a reply fails and the page says why.
    connect(_tokenNetworkManager, &QNetworkAccessManager::finished, this, &XAGoogleTasksImportManager::replyFinished);
    connect(_tasksNetworkManager, &QNetworkAccessManager::finished, this,
            &XAGoogleTasksImportManager::replyGoogleTasksFinished);
    connect(_tokenNetworkManager, &QNetworkAccessManager::sslErrors, this,
            &XAGoogleTasksImportManager::handleSslErrors);
    connect(_tasksNetworkManager, &QNetworkAccessManager::sslErrors, this,
            &XAGoogleTasksImportManager::handleSslErrors);
    // Fires once per token; replyFinished arms it again when a renewed token arrives.
    _refreshTimer.setSingleShot(true);
    connect(&_refreshTimer, &QTimer::timeout, this, &XAGoogleTasksImportManager::getAccessTokenFromRefreshToken);
    setupWindow();
}

XAGoogleTasksImportManager::~XAGoogleTasksImportManager() = default;

void XAGoogleTasksImportManager::setupWindow()
{
    setWindowTitle(tr("Google Tasks Import"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _page = new QLabel(this);
    _page->setObjectName(QStringLiteral("googleTasksPage"));
    _page->setFixedSize(600, 560);
    _page->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _page->setWordWrap(true);
    _page->setTextFormat(Qt::RichText);
    _page->setMargin(20);
    _page->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    layout->addWidget(_page);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addSpacing(10);
    buttons->addStretch(100);
    buttons->addSpacing(10);
    _closeButton = new QPushButton(tr("Close"), this);
    // Hiding leaves _busy and the running requests as they are: a sign-in or fetch goes on behind
    // the closed window, and startLogin shows the same window again.
    connect(_closeButton, &QPushButton::clicked, this, &QDialog::hide);
    buttons->addWidget(_closeButton);
    buttons->addSpacing(10);
    layout->addLayout(buttons);
    layout->addSpacing(10);
    // The window takes the size its layout asks for, so it follows the fixed page size and the
    // translated button without a number of its own.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    move(qMax(x(), 80), qMax(y(), 80));
    showPage(tr("Loading Google Login..."));
}

void XAGoogleTasksImportManager::showPage(const QString &html)
{
    _page->setText(pageHtml(html));
}

// Goes through a text document to drop the markup, so callers see the words the user sees, with
// line breaks in place of the break tags.
QString XAGoogleTasksImportManager::pageText() const
{
    QTextDocument doc;
    doc.setHtml(_page->text());
    return doc.toPlainText().trimmed();
}

// The common end of a sign-in or fetch that went wrong. The tokens are kept, so a new start
// without force can go on with the refresh token.
void XAGoogleTasksImportManager::fail(const QString &reason)
{
    xaDebug() << "Google Tasks import failed:" << reason;
    _busy = false;
    _importPending = false;
    _state.clear(); // a late redirect of this sign-in is turned away
    if (_redirectListener) {
        _redirectListener->close();
        // Deleted later rather than at once, because fail can run inside a slot that was called
        // while the listener handled a connection. The null pointer also ends the loop in
        // takeRedirect.
        _redirectListener->deleteLater();
        _redirectListener = nullptr;
    }
    _lastError = reason;
    showPage(tr("The Google Tasks import failed.") + QStringLiteral("<br/><br/>") + reason.toHtmlEscaped());
    // Emitted last, when the flags are already reset, so a receiver may call startLogin again
    // straight from its slot.
    emit importFinished(false, reason);
}

// Picks one of three ways: the file import when no client is set up, a token request when a
// refresh token is known, else the browser. force asks for the browser even with a refresh token,
// for instance to change the account.
void XAGoogleTasksImportManager::startLogin(QWidget *parent, bool force)
{
    xaDebug() << "void XAGoogleTasksImportManager::startLogin(QWidget*, bool)" << force;
    Q_UNUSED(parent)
    _settings = settings();
    if (!_settings.complete()) {
        // Not set up: the user is told so and can import the file that
        // Google's own export gives.
        const bool ask = XAQMLHelper::hasResponder() || !qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS");
        // Where no dialog may block and no responder answers in its place, the question is left
        // out and the file choice follows directly.
        if (ask) {
            XAQMLHelper helper(nullptr);
            const int answer = helper.execDialogForApplication(
                tr("Google Tasks Import"), tr("The Google Tasks import is not set up"),
                tr("Signing in to Google Tasks needs an OAuth client of your own: in the Google Cloud Console "
                   "(console.cloud.google.com) enable the Google Tasks API and create credentials of the type "
                   "\"Desktop app\". Enter its client ID and client secret in Preferences > Integration > "
                   "Google Tasks, then choose the import again.\n\nYou can also import your tasks from a Google "
                   "Takeout export (takeout.google.com, select \"Tasks\"): unpack the download and choose the "
                   "file Tasks.json."),
                QString(), tr("Open Preferences"), tr("Cancel"), tr("Choose File..."));
            // Answer 2 leads to the preferences, 1 goes on to the file choice, and any other
            // answer ends here with nothing changed.
            if (answer == 2) {
                emit preferencesRequested(QStringLiteral("INTEGRATION"));
                return;
            }
            if (answer != 1)
                return;
        }
        const QString path =
            XAImportManager::chooseFile(tr("Import from Google Tasks"), tr("Google Tasks export (*.json)"));
        if (path.isEmpty())
            return;
        const QStringList uids = importFile(path);
        if (!uids.isEmpty()) {
            emit reloadAfterImport();
            emit rootImported(uids.first());
            if (ask) {
                XAQMLHelper helper(nullptr);
                helper.quickInfoDialog(tr("Google Tasks Import"), _lastSummary, tr("Close"));
            }
        }
        return;
    }
    show();
    raise();
    // The listener exists only while the browser's answer is awaited. Once the code came it is
    // null, so a run that is already fetching falls through to the check below and is not
    // disturbed.
    if (_busy && _redirectListener) {
        // Still waiting for the browser (closed, or the user declined
        // there without coming back): a new start signs in anew.
        beginBrowserSignIn();
        return;
    }
    if (_busy)
        return; // a token request or an import of this dialog is under way
    // _busy turns away a second start until writeFetched or fail clears it. _importPending
    // separates this token request from the renewals of the timer, whose replies must not start an
    // import.
    _busy = true;
    _importPending = true;
    _lastError.clear();
    // Both ways need the client secret for their token request, so neither begins until it has
    // been read.
    XASecretStore::readLater(QLatin1String(kSecretKey), QString(), this, [this, force](const QString &secret) {
        _clientSecret = secret;
        if (!_refreshToken.isEmpty() && !force) {
            showPage(tr("Starting Import.<br/>Please Wait"));
            getAccessTokenFromRefreshToken();
        } else {
            beginBrowserSignIn();
        }
    });
}

void XAGoogleTasksImportManager::beginBrowserSignIn()
{
    // The redirect comes to a listener on the loopback address only.
    delete _redirectListener;
    // A listener left from an earlier try was deleted just above, which closes its port. Together
    // with the new state below, a browser page of that try can no longer complete a sign-in.
    _redirectListener = new QTcpServer(this);
    // Port 0 lets the system choose a free one. The redirect address can be put together only
    // afterwards, since it names that port.
    if (!_redirectListener->listen(QHostAddress::LocalHost, 0)) {
        fail(tr("The sign-in cannot wait for Google's answer: %1").arg(_redirectListener->errorString()));
        return;
    }
    connect(_redirectListener, &QTcpServer::newConnection, this, &XAGoogleTasksImportManager::takeRedirect);
    _redirectURI = QStringLiteral("http://127.0.0.1:%1/").arg(_redirectListener->serverPort());
    // Both values are new for each sign-in. The state shows that a redirect belongs to this try;
    // the verifier stays here until the token request, and the browser address carries just its
    // hash.
    _state = randomText(32);
    _codeVerifier = randomText(64);
    // The challenge of PKCE's S256 method: 32 bytes of SHA-256 become 43 Base64 characters in the
    // URL alphabet, with the closing "=" left off as the method requires.
    const QByteArray challenge = QCryptographicHash::hash(_codeVerifier.toLatin1(), QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QUrl url(_settings.authUrl);
    // Starts from the query the configured address may already have, so its own parameters survive
    // setQuery.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("client_id"), _settings.clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), _redirectURI);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), _settings.scope);
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), _state);
    // Offline access asks Google for a refresh token. The consent prompt matters for a repeated
    // sign-in, where Google otherwise may leave that token out.
    query.addQueryItem(QStringLiteral("access_type"), QStringLiteral("offline"));
    query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("consent"));
    url.setQuery(query);
    _loginUrl = url.toString(QUrl::FullyEncoded);
    showPage(tr("Continue in your browser.") + QStringLiteral("<br/><br/>")
             + tr("Sign in to Google there and allow Quenmark to read your tasks; the import starts here when "
                  "you are done."));
    // Opened last: the browser can come back quickly, and the listener, the state and the verifier
    // must be in place by then.
    if (!QDesktopServices::openUrl(url))
        fail(tr("The browser could not be opened for the sign-in."));
}

// Accepts the browser's connections and reads from each a single HTTP request. The one that
// carries the expected state ends the wait, with either a code or an error.
void XAGoogleTasksImportManager::takeRedirect()
{
    // One signal can stand for several waiting connections. The pointer is tested again each time
    // because the listener may be gone.
    while (_redirectListener && _redirectListener->hasPendingConnections()) {
        QTcpSocket *socket = _redirectListener->nextPendingConnection();
        // The answer outlives the listener, which closes once the code came.
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() {
            // A request may arrive in pieces, so the bytes are gathered in a property of the
            // socket, separately for each connection.
            QByteArray request = socket->property("request").toByteArray() + socket->readAll();
            if (request.size() > kMaxRedirectRequest) {
                socket->abort();
                return;
            }
            socket->setProperty("request", request);
            // The headers are complete at the first blank line. Until then the handler leaves and
            // waits for more data.
            if (!request.contains("\r\n\r\n"))
                return;
            // "GET /?code=...&state=... HTTP/1.1"
            const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
            // value() yields an empty part for a request line that is too short, so a malformed
            // request falls to the refusal below instead of reading past the list.
            const QUrl target(QString::fromLatin1(line.value(1)));
            const QUrlQuery query(target);
            // The test for an empty _state is needed: after a finished sign-in it is empty, and a
            // request without a state would otherwise compare as equal.
            const bool ours = line.value(0) == "GET" && !_state.isEmpty() && _redirectListener
                && query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) == _state;
            // The length is counted on the UTF-8 bytes, which can be more than the characters of a
            // translated text. disconnectFromHost closes only after the waiting bytes are written.
            const auto answer = [socket](const QByteArray &status, const QString &text) {
                const QByteArray body = "<html><body><p>" + text.toHtmlEscaped().toUtf8() + "</p></body></html>";
                socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            };
            // Anything without our state (another page probing the port) is
            // turned away and the sign-in goes on waiting.
            if (!ours) {
                answer("400 Bad Request", tr("This address only takes Quenmark's sign-in."));
                return;
            }
            const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
            const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
            // A refusal by the user comes as "error"; a redirect with neither an error nor a code
            // is treated the same. The browser gets its answer before fail closes the listener.
            if (!error.isEmpty() || code.isEmpty()) {
                answer("200 OK", tr("Signing in was not completed. You can close this page."));
                fail(tr("Google did not allow the access: %1").arg(error.isEmpty() ? tr("no code") : error));
                return;
            }
            answer("200 OK", tr("Signed in. You can close this page and return to Quenmark."));
            // With the state cleared and the listener closed, a second redirect cannot deliver
            // another code. The pointer is reset before codeObtained so that startLogin sees a
            // running token request and no longer a wait for the browser.
            _state.clear();
            _redirectListener->close();
            _redirectListener->deleteLater();
            _redirectListener = nullptr;
            _authorizationCode = code;
            codeObtained();
        });
    }
}

void XAGoogleTasksImportManager::requestToken(const QList<QPair<QString, QString>> &fields)
{
    // Form body: every value percent-encoded ("+" and "/" included).
    QUrlQuery body;
    // Encoded here because QUrlQuery leaves a "+" as it is, and a form reader takes that for a
    // blank: "a+b/c" has to go out as "a%2Bb%2Fc".
    for (const auto &f : fields)
        body.addQueryItem(f.first, QString::fromLatin1(QUrl::toPercentEncoding(f.second)));
    QNetworkRequest request{QUrl(_settings.tokenUrl)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The answer comes to replyFinished, for a first token as well as for a renewal.
    _tokenNetworkManager->post(request, body.toString(QUrl::FullyEncoded).toLatin1());
}

void XAGoogleTasksImportManager::codeObtained()
{
    xaDebug() << "void XAGoogleTasksImportManager::codeObtained()";
    resetBrowserView();
    // The redirect address must equal the one sent with the sign-in, and the verifier must hash to
    // the challenge sent there; otherwise the server refuses the code.
    QList<QPair<QString, QString>> fields{{QStringLiteral("code"), _authorizationCode},
                                          {QStringLiteral("client_id"), _settings.clientId},
                                          {QStringLiteral("redirect_uri"), _redirectURI},
                                          {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                          {QStringLiteral("code_verifier"), _codeVerifier}};
    // Left out rather than sent empty when no secret is stored.
    if (!_clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), _clientSecret});
    // A code is good for one exchange, so it is dropped once the fields hold their copy.
    _authorizationCode.clear();
    requestToken(fields);
}

// Reached from startLogin and from the timer. The reply handler tells the two apart by
// _importPending, so this method does not touch that flag.
void XAGoogleTasksImportManager::getAccessTokenFromRefreshToken()
{
    xaDebug() << "void XAGoogleTasksImportManager::getAccessTokenFromRefreshToken()";
    if (_refreshToken.isEmpty())
        return;
    // Covers a call that comes before startLogin has read the settings.
    if (_settings.tokenUrl.isEmpty())
        _settings = settings();
    QList<QPair<QString, QString>> fields{{QStringLiteral("client_id"), _settings.clientId},
                                          {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                          {QStringLiteral("refresh_token"), _refreshToken}};
    if (!_clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), _clientSecret});
    requestToken(fields);
}

// Reads the body from the reply's "body" property, since the handlers have already drained the
// reply; they must set it before calling. Without an HTTP status, as when the host was not
// reached, Qt's own error text is used.
QString XAGoogleTasksImportManager::replyError(QNetworkReply *reply) const
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString text = reply->errorString();
    const QJsonObject body = Json::object(reply->property("body").toByteArray());
    // Tries three shapes in turn: the token service's description, the message inside an API error
    // object, and a plain error word. A 403 with {"error": {"message": "Quota"}} reads "The server
    // answered 403: Quota".
    QString detail = body.value(QStringLiteral("error_description")).toString();
    if (detail.isEmpty())
        detail = body.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
    if (detail.isEmpty())
        detail = body.value(QStringLiteral("error")).toString();
    if (status > 0)
        text = tr("The server answered %1").arg(status) + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
    return text;
}

void XAGoogleTasksImportManager::replyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    reply->setProperty("body", reply->readAll());
    // Taken at the start: true for the token a user is waiting for, false for a timer's renewal. A
    // failed renewal is merely logged and leaves a running import and the page alone.
    const bool pending = _importPending;
    if (reply->error() != QNetworkReply::NoError) {
        if (pending)
            fail(tr("Signing in failed. %1").arg(replyError(reply)));
        else
            xaDebug() << "Google Tasks: renewing the access token failed:" << reply->errorString();
        return;
    }
    const QJsonObject token = Json::object(reply->property("body").toByteArray());
    // A renewal reply often brings no new refresh token; the known one is then kept, not
    // overwritten with an empty text.
    const QString refresh = token.value(QStringLiteral("refresh_token")).toString();
    if (!refresh.isEmpty())
        _refreshToken = refresh;
    const QString access = token.value(QStringLiteral("access_token")).toString();
    if (access.isEmpty()) {
        if (pending)
            fail(tr("Signing in failed: Google sent no access token."));
        return;
    }
    _accessToken = access;
    // One renewal armed at a time, two minutes before the token ends (at
    // half its life when that is two minutes or less).
    const int expiresIn = token.value(QStringLiteral("expires_in")).toInt();
    if (expiresIn > 0 && !_refreshToken.isEmpty()) {
        // 3600 seconds arm the timer for 3480, 100 seconds for 50, and 1 second for 1, since half
        // of it would round down to 0. The product is formed in 64 bits and capped because the
        // timer takes its milliseconds as an int.
        const qint64 seconds = expiresIn > 120 ? expiresIn - 120 : qMax(1, expiresIn / 2);
        _refreshTimer.start(int(qMin<qint64>(seconds * 1000, std::numeric_limits<int>::max())));
    }
    // Cleared before the fetch starts, so the reply to a later renewal replaces the token without
    // starting a second import. Requests sent after that renewal already carry the new token.
    if (pending) {
        _importPending = false;
        accessTokenObtained();
    }
}

// Writes the host and not the whole address to the log. As nothing here tells the reply to go on,
// its finished handler then reports the failure.
void XAGoogleTasksImportManager::handleSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    for (const QSslError &e : errors)
        xaDebug() << "Google Tasks: TLS error for" << reply->url().host() << e.errorString();
}

void XAGoogleTasksImportManager::accessTokenObtained()
{
    getMyTaskLists(_accessToken);
}

// Serves both the lists and the tasks of one list; _listIndex decides which parameters go along,
// so it must be set before the call. The reply comes to replyGoogleTasksFinished.
void XAGoogleTasksImportManager::requestPage(const QString &path, const QString &pageToken)
{
    QUrl url(_settings.apiUrl + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("maxResults"), QStringLiteral("100"));
    // Completed tasks come too. Google's own apps hide a task the moment it
    // is ticked off (as clearing the list does), so hidden ones are asked for
    // as well: without them every task completed there would be left out.
    if (_listIndex >= 0) {
        query.addQueryItem(QStringLiteral("showCompleted"), QStringLiteral("true"));
        query.addQueryItem(QStringLiteral("showHidden"), QStringLiteral("true"));
    }
    if (!pageToken.isEmpty())
        query.addQueryItem(QStringLiteral("pageToken"), QString::fromLatin1(QUrl::toPercentEncoding(pageToken)));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + _accessToken.toUtf8());
    _tasksNetworkManager->get(request);
}

// Starts a fetch from nothing: lists, counters and the index of an earlier run are reset before
// the first request, whose parameters depend on the index.
void XAGoogleTasksImportManager::getMyTaskLists(const QString &accessToken)
{
    xaDebug() << "void XAGoogleTasksImportManager::getMyTaskLists()";
    _accessToken = accessToken;
    _lists.clear();
    _listIndex = -1;
    _skipped = 0;
    _pages = 0;
    requestPage(QStringLiteral("/tasks/v1/users/@me/lists"), QString());
}

// Asks for the first page of one list. The id is encoded so that a slash or another special
// character in it cannot change the path.
void XAGoogleTasksImportManager::getMyTasks(const QString &accessToken, const QString &taskListID)
{
    _accessToken = accessToken;
    requestPage(QStringLiteral("/tasks/v1/lists/") + QString::fromLatin1(QUrl::toPercentEncoding(taskListID))
                    + QStringLiteral("/tasks"),
                QString());
}

// Drives the fetch, one request at a time. For two lists with 20 and 150 tasks it runs four times:
// the page of lists, the first list's page, then pages of 100 and 50 for the second. After the
// last one _listIndex is 2, equal to the number of lists, and writing begins.
void XAGoogleTasksImportManager::replyGoogleTasksFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    // One byte more than allowed is read, which is enough to see that a body is too large without
    // holding all of it.
    reply->setProperty("body", reply->read(XAImportManager::maxFileBytes + 1));
    // A reply that arrives after its run has failed must neither change the page nor ask for more.
    if (!_busy)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        fail(tr("Reading your Google Tasks failed. %1").arg(replyError(reply)));
        return;
    }
    const QByteArray body = reply->property("body").toByteArray();
    if (body.size() > XAImportManager::maxFileBytes) {
        fail(XAImportManager::tr("The file is too large to import."));
        return;
    }
    // Checked on the raw bytes, because after parsing a repeated name can no longer be seen.
    if (Json::repeatsAName(body)) {
        fail(tr("Google Tasks sent a reply that names a field twice in one entry."));
        return;
    }
    const QJsonObject page = QJsonDocument::fromJson(body).object();
    const QString kind = page.value(QStringLiteral("kind")).toString();
    const QJsonArray items = page.value(QStringLiteral("items")).toArray();
    // A run reads at most the import's cap of pages of a hundred entries.
    if (++_pages > XAImportManager::maxRecords / 100 + 1000) {
        // Needed beside the cap on tasks: a server that keeps sending empty pages with a next
        // token would never reach that one. The extra 1000 leaves room for the pages of lists and
        // for pages that are not full; a cap of 50000 tasks would allow 1500 pages.
        fail(XAImportManager::tr("The file holds more than %1 tasks.").arg(XAImportManager::maxRecords));
        return;
    }
    const QString next = page.value(QStringLiteral("nextPageToken")).toString();
    if (_listIndex < 0) {
        if (kind != QLatin1String("tasks#taskLists")) {
            fail(tr("Google Tasks sent no task lists."));
            return;
        }
        for (const QJsonValue &v : items) {
            const QJsonObject list = v.toObject();
            const QString id = list.value(QStringLiteral("id")).toString();
            // A list without an id cannot be asked for its tasks and is left out.
            if (!id.isEmpty())
                _lists.append({id, list.value(QStringLiteral("title")).toString(), {}});
        }
        if (_lists.size() > XAImportManager::maxRecords) {
            fail(XAImportManager::tr("The file holds more than %1 lists.").arg(XAImportManager::maxRecords));
            return;
        }
        // The index stays at -1 here, so the next reply is again read as a page of lists.
        if (!next.isEmpty()) {
            requestPage(QStringLiteral("/tasks/v1/users/@me/lists"), next);
            return;
        }
        // With no lists at all this index already equals their number, and the method goes
        // straight on to writeFetched.
        _listIndex = 0;
    } else {
        if (kind != QLatin1String("tasks#tasks")) {
            fail(tr("Google Tasks sent no tasks for the list \"%1\".").arg(_lists.at(_listIndex).title));
            return;
        }
        // An entry belongs to the list its "selfLink" names; one that names
        // another place is skipped.
        const QString prefix = _settings.apiUrl + QStringLiteral("/tasks/v1/lists/");
        FetchedList &list = _lists[_listIndex];
        for (const QJsonValue &v : items) {
            const QString selfLink = v.toObject().value(QStringLiteral("selfLink")).toString();
            // Takes the part between the prefix and the next slash: "abc" from
            // ".../tasks/v1/lists/abc/tasks/xyz". A link that is missing or starts differently
            // gives an empty id, which matches no list.
            const QString listID = selfLink.startsWith(prefix) ? selfLink.mid(prefix.size()).section(QLatin1Char('/'), 0, 0)
                                                               : QString();
            // The id in the link may be percent-encoded while list.id is plain, so it is decoded
            // for the comparison.
            if (QUrl::fromPercentEncoding(listID.toLatin1()) != list.id) {
                ++_skipped;
                continue;
            }
            list.tasks.append(v);
        }
        // The cap holds for the tasks of all lists together.
        int fetched = 0;
        // Counted anew after each page, so an account that is too large is refused during the
        // fetch and not after all of it is in memory.
        for (const FetchedList &l : qAsConst(_lists))
            fetched += l.tasks.size();
        if (fetched > XAImportManager::maxRecords) {
            fail(XAImportManager::tr("The file holds more than %1 tasks.").arg(XAImportManager::maxRecords));
            return;
        }
        // More pages of the same list: the index stays, so their tasks are added to the same
        // entry.
        if (!next.isEmpty()) {
            requestPage(QStringLiteral("/tasks/v1/lists/") + QString::fromLatin1(QUrl::toPercentEncoding(list.id))
                            + QStringLiteral("/tasks"),
                        next);
            return;
        }
        ++_listIndex;
    }
    if (_listIndex < _lists.size()) {
        getMyTasks(_accessToken, _lists.at(_listIndex).id);
        return;
    }
    writeFetched();
}

// Converts the fetched lists and stores them in one import, a project for each list. _busy stays
// set during runImport, so startLogin turns a second start away until the import has ended.
void XAGoogleTasksImportManager::writeFetched()
{
    QVector<XAImportManager::Parsed> parsed;
    for (const FetchedList &list : qAsConst(_lists)) {
        XAImportManager::Parsed p = tasksToRecords(list.tasks);
        p.projectTitle = list.title.simplified();
        parsed.append(p);
    }
    // Entries skipped during the fetch were counted across all lists, so they are added once, to
    // the first, and reach the totals that way.
    if (!parsed.isEmpty())
        parsed.first().skipped += _skipped;
    // The raw JSON is no longer needed once the records exist; letting it go keeps both from being
    // in memory during the import.
    _lists.clear();
    XAImportManager writer;
    connect(&writer, &XAImportManager::importProgress, this, &XAGoogleTasksImportManager::importProgress);
    // The writer lives only in this method. Qt removes these connections when it is destroyed, so
    // a later cancel does not reach a writer that is gone.
    connect(this, &XAGoogleTasksImportManager::cancelRequested, &writer, &XAImportManager::cancelImport);
    writer.setSyncDispatcher(syncDispatcher ? syncDispatcher() : nullptr);
    // runImport takes a function that supplies the data. Here it returns lists that are already
    // parsed; importFile reads its file inside that function.
    const QStringList uids = writer.runImport([parsed]() { return parsed; }, tr("Google Tasks"),
                                              tr("Google Tasks Import"));
    if (uids.isEmpty()) {
        fail(writer.lastError().isEmpty() ? tr("The tasks could not be stored.") : writer.lastError());
        return;
    }
    _lastSummary = writer.summaryText();
    // Cleared before the signals, so a receiver of rootImported or importFinished finds the dialog
    // ready for another start.
    _busy = false;
    emit reloadAfterImport();
    emit rootImported(uids.first());
    resetBrowserViewOnFinished();
    emit importFinished(true, QString());
}

void XAGoogleTasksImportManager::resetBrowserView()
{
    showPage(tr("Starting Import.<br/>Please Wait"));
}

// The translated sentence contains markup and is inserted as it is; the summary is plain text,
// possibly with list titles, and is escaped.
void XAGoogleTasksImportManager::resetBrowserViewOnFinished()
{
    showPage(tr("Import Completed.<br/>Your Google Tasks have been added to the Library.")
             + (_lastSummary.isEmpty() ? QString() : QStringLiteral("<br/><br/>") + _lastSummary.toHtmlEscaped()));
}

namespace {
const QString kTaskLists = QStringLiteral("tasks#taskLists");
const QString kTaskList = QStringLiteral("tasks#taskList");
const QString kTasks = QStringLiteral("tasks#tasks");
const QString kTask = QStringLiteral("tasks#task");

// The kind of a Google Tasks object: its "kind", else what the entries of
// its "items" are (some tools write the service's replies without "kind"):
// lists when an entry has tasks of its own ("items") or is a task list,
// else tasks. Empty: none.
QString kindOf(const QJsonObject &object)
{
    const QString kind = object.value(QStringLiteral("kind")).toString();
    if (kind == kTaskLists || kind == kTasks || kind == kTask)
        return kind;
    // A kind that is named but is none of the three is not second-guessed from its entries, so
    // another service's document is not read as tasks.
    if (!kind.isEmpty())
        return QString();
    const QJsonValue items = object.value(QStringLiteral("items"));
    if (items.isArray()) {
        // One entry is enough to decide: {"items": [{"title": "Home", "items": []}]} is a set of
        // lists, {"items": [{"title": "Milk"}]} a set of tasks. An empty array counts as tasks and
        // becomes one list without any.
        for (const QJsonValue &v : items.toArray()) {
            const QJsonObject entry = v.toObject();
            if (entry.value(QStringLiteral("items")).isArray()
                || entry.value(QStringLiteral("kind")).toString() == kTaskList)
                return kTaskLists;
        }
        return kTasks;
    }
    return QString();
}

// The object that holds the lists or tasks: the document itself, else the
// reply one level down in an envelope ({"result": {...}} of a JSON-RPC
// reply, {"data": {...}}, {"response": {...}}).
QJsonObject tasksDocument(const QJsonObject &root, QString *kind)
{
    *kind = kindOf(root);
    if (!kind->isEmpty())
        return root;
    // Tried in this order, and the first that holds a known kind is taken. The search does not go
    // deeper than this one level; without a match the caller gets the document back with an empty
    // kind.
    for (const char *envelope : {"result", "data", "response"}) {
        const QJsonValue inner = root.value(QLatin1String(envelope));
        if (!inner.isObject())
            continue;
        *kind = kindOf(inner.toObject());
        if (!kind->isEmpty())
            return inner.toObject();
    }
    return root;
}
} // namespace

// Has three kinds of result: the lists that were read, a single entry that carries an error when
// the file is refused, or nothing at all when the text is no JSON, holds no known kind or the
// import was cancelled. importFile gives the empty result a message of its own.
QVector<XAGoogleTasksImportManager::TaskList> XAGoogleTasksImportManager::parseTasks(const QByteArray &json,
                                                                                     const QString &defaultListTitle)
{
    QVector<TaskList> lists;
    // Qt's reader would keep the memory of what a repeated name replaces:
    // such a file is refused before it is read.
    if (Json::repeatsAName(json)) {
        XAImportManager::Parsed refused;
        refused.error = tr("The file names a field twice in one entry; it is not read.");
        lists.append({defaultListTitle, refused});
        return lists;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull() || XACancellation::requested())
        return lists;
    // The refusal replaces the lists read so far, so a file is imported whole or not at all.
    const auto refusedWith = [&defaultListTitle](const QString &why) {
        XAImportManager::Parsed refused;
        refused.error = why;
        return QVector<TaskList>{{defaultListTitle, refused}};
    };
    // The caps of one import hold for the lists and for the tasks of all
    // replies together.
    int tasks = 0;
    QString refusal;
    // One reply's lists appended; false when the file is refused (refusal).
    const auto readReply = [&](const QJsonObject &reply) {
        // A reply of no known kind adds nothing and still returns true; for a single document the
        // result then stays empty, while batch replies are checked before they get here.
        QString kind;
        const QJsonObject root = tasksDocument(reply, &kind);
        // A single task is wrapped in an array so that it passes through the same checks as a full
        // list.
        if (kind == QLatin1String("tasks#task")) {
            lists.append({defaultListTitle, tasksToRecords(QJsonArray{root})});
            tasks += lists.last().parsed.records.size();
        } else if (kind == QLatin1String("tasks#tasks")) {
            lists.append({defaultListTitle, tasksToRecords(root.value(QStringLiteral("items")).toArray())});
            tasks += lists.last().parsed.records.size();
        } else if (kind == QLatin1String("tasks#taskLists")) {
            // An export: each list with its own tasks (a list without tasks
            // stays empty).
            for (const QJsonValue &v : root.value(QStringLiteral("items")).toArray()) {
                // Tested before each append, so a file with far too many lists stops here instead
                // of being converted to its end.
                if (lists.size() >= XAImportManager::maxRecords) {
                    refusal = XAImportManager::tr("The file holds more than %1 lists.").arg(XAImportManager::maxRecords);
                    return false;
                }
                const QJsonObject list = v.toObject();
                QString title = list.value(QStringLiteral("title")).toString().simplified();
                if (title.isEmpty())
                    title = defaultListTitle;
                lists.append({title, tasksToRecords(list.value(QStringLiteral("items")).toArray())});
                tasks += lists.last().parsed.records.size();
                // Leaves just the loop; the check on the number of tasks below then sets the
                // refusal and returns false.
                if (tasks > XAImportManager::maxRecords)
                    break;
            }
        }
        // Catches what the loop above does not: in a long batch, replies of single tasks or plain
        // task pages each add one list.
        if (lists.size() > XAImportManager::maxRecords) {
            refusal = XAImportManager::tr("The file holds more than %1 lists.").arg(XAImportManager::maxRecords);
            return false;
        }
        if (tasks > XAImportManager::maxRecords) {
            refusal = XAImportManager::tr("The file holds more than %1 tasks.").arg(XAImportManager::maxRecords);
            return false;
        }
        return true;
    };
    if (doc.isObject()) {
        if (!readReply(doc.object()))
            return refusedWith(refusal);
        return lists;
    }
    // A batch reply: an array of replies, each read as a single one. One
    // that holds no lists or tasks (an error, another service's reply) is
    // named, and the file is not read.
    const QJsonArray replies = doc.array();
    for (int i = 0; i < replies.size(); ++i) {
        // A cancelled import returns nothing, so lists from the replies already read are not
        // stored.
        if (XACancellation::requested())
            return {};
        QString kind;
        const QJsonValue reply = replies.at(i);
        // Run once here only to learn the kind; readReply looks it up again. An element that is no
        // object keeps the empty kind and is refused by its number, counted from 1: an error in
        // second place is named as reply 2.
        if (reply.isObject())
            tasksDocument(reply.toObject(), &kind);
        if (kind.isEmpty())
            return refusedWith(tr("Reply %1 of the file's batch of replies holds no Google Tasks lists or tasks; "
                                  "the file is not read.")
                                   .arg(i + 1));
        if (!readReply(reply.toObject()))
            return refusedWith(refusal);
    }
    return lists;
}


// Independent of the sign-in: neither _busy nor the tokens are touched. Returns the ids runImport
// gives, empty when nothing was stored, with the reason in _lastError.
QStringList XAGoogleTasksImportManager::importFile(const QString &path)
{
    _lastError.clear();
    _lastSummary.clear();
    QFile file(path);
    // Opened here just to report an unreadable file with the system's reason before an import
    // begins; the function given to runImport opens it again for reading.
    if (!file.open(QIODevice::ReadOnly)) {
        _lastError = tr("The file cannot be read: %1").arg(file.errorString());
        return {};
    }
    file.close();
    XAImportManager writer;
    // Progress and Cancel reach the window as the file imports' do.
    connect(&writer, &XAImportManager::importProgress, this, &XAGoogleTasksImportManager::importProgress);
    connect(this, &XAGoogleTasksImportManager::cancelRequested, &writer, &XAImportManager::cancelImport);
    writer.setSyncDispatcher(syncDispatcher ? syncDispatcher() : nullptr);
    const QString fallback = tr("Google Tasks");
    const QStringList uids = writer.runImport(
        [path, fallback]() {
            // Works on copies of the path and the fallback title and does not capture the dialog,
            // so it reads nothing of the dialog's state wherever the writer runs it.
            QFile in(path);
            QVector<XAImportManager::Parsed> parsed;
            // The size is compared before readAll, so a file above the cap is not loaded into
            // memory.
            if (!in.open(QIODevice::ReadOnly) || in.size() > XAImportManager::maxFileBytes) {
                XAImportManager::Parsed refused;
                refused.error = tr("The file is too large to import.");
                return QVector<XAImportManager::Parsed>{refused};
            }
            for (const TaskList &list : parseTasks(in.readAll(), fallback)) {
                parsed.append(list.parsed);
                // tasksToRecords knows nothing of the list around its tasks, so the project's
                // title is added here.
                parsed.last().projectTitle = list.title;
            }
            // Gives the writer an entry with a reason, so that the user is told why nothing came
            // in instead of getting an empty result without one.
            if (parsed.isEmpty()) {
                XAImportManager::Parsed refused;
                refused.error = tr("The file holds no Google Tasks lists.");
                parsed.append(refused);
            }
            return parsed;
        },
        fallback, tr("Google Tasks Import"));
    _lastError = writer.lastError();
    // The summary stays empty after a failed import, so the text of an earlier one cannot be shown
    // for it.
    if (!uids.isEmpty())
        _lastSummary = writer.summaryText();
    return uids;
}

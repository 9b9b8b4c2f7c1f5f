/*
 * Asks the configured server for the current release and compares it with the application version.
 * A check starts in autocheckForUpdates(), which applies the stored frequency, or directly in
 * checkForUpdate(); replyFinished() then sorts the answer into failed, unusable, up to date or
 * newer. _reply marks a running request and keeps a second one from starting, while _showDialog
 * carries the wish for a dialog from the start of a check to its end.
 */
#include "platform/XAUpdateManager.h"

#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XAWebAddresses.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QUrl>
#include <QVector>

namespace {
// A reply larger than this is not an update notice.
constexpr qint64 kMaxReplyBytes = 64 * 1024;
}

XAUpdateManager::XAUpdateManager(QObject *parent)
    : QObject(parent)
{
}

QString XAUpdateManager::checkPath()
{
    return QStringLiteral("/cloud/check/xalatestversion.php?PLATFORM=MAC");
}

QString XAUpdateManager::installedRelease()
{
    return QCoreApplication::applicationVersion();
}

bool XAUpdateManager::isNewerRelease(const QString &release, const QString &installed)
{
    const QStringList r = release.trimmed().split(QLatin1Char('.'));
    const QStringList i = installed.trimmed().split(QLatin1Char('.'));
    if (r.size() < 3 || i.size() < 3)
        return false;
    for (int k = 0; k < 3; ++k) {
        const int a = r.at(k).toInt();
        const int b = i.at(k).toInt();
        if (a != b)
            return a > b;
    }
    return false;
}

// Five characters is the length of the shortest three-part number, such as 1.0.0; a bare 3.9 is
// turned down.
bool XAUpdateManager::isUsableRelease(const QString &release)
{
    return release.size() >= 5;
}

bool XAUpdateManager::isCheckDue(int frequency, const QDate &lastCheck, const QDate &today)
{
    if (frequency == 0)
        return false;
    if (!lastCheck.isValid())
        return true;
    QDate due;
    switch (frequency) {
    case 1: due = lastCheck.addDays(1); break;
    case 2: due = lastCheck.addDays(7); break;
    // addMonths() falls back to the last day of a shorter month, so a check on 31 January is due
    // again on 28 or 29 February.
    case 3: due = lastCheck.addMonths(1); break;
    default: return true;
    }
    // Whole days count, not hours: with frequency 1, a check shortly before midnight is due again
    // just after it.
    return today >= due;
}

void XAUpdateManager::autocheckForUpdates()
{
    QSettings settings;
    const int frequency = settings.value(QStringLiteral("updateCheckFrequency"), 1).toInt();
    // An automatic check without a server ends here, before checkForUpdate(), so neither a dialog
    // nor a signal comes of it.
    if (settings.value(QStringLiteral("updateCheckServer")).toString().trimmed().isEmpty())
        return;
    // A date-time stored by earlier releases reads as its date.
    const QVariant stored = settings.value(QStringLiteral("lastUpdateCheckDate"));
    const QDate last = stored.isValid() ? stored.toDate() : QDate();
    if (!isCheckDue(frequency, last, QDate::currentDate()))
        return;
    checkForUpdate(false);
}

void XAUpdateManager::checkForUpdate(bool overrideShowDialog)
{
    xaDebug() << "void XAUpdateManager::checkForUpdate(bool)" << overrideShowDialog;
    // A check by hand asks for a dialog even while an automatic one runs.
    if (overrideShowDialog)
        _showDialog = true;
    // The running request serves this call too: the flag set above makes replyFinished() show its
    // result.
    if (_reply)
        return;
    const QString server = QSettings().value(QStringLiteral("updateCheckServer")).toString().trimmed();
    const QUrl url(server + checkPath());
    // A setting without a scheme, such as a bare host name, ends here as well and counts as no
    // server.
    if (server.isEmpty() || !url.isValid()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        if (overrideShowDialog) {
            XAQMLHelper helper(nullptr);
            helper.execDialogForApplication(tr("Update Check"), tr("Update check not available"),
                                            tr("No update server is configured for this installation. Updates "
                                               "come with your system's package manager."),
                                            QString(), QString(), QString(), tr("Close"));
        }
        _showDialog = false;
        emit checkFinished(QString(), false);
        return;
    }
    if (!_network)
        _network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A stalled transfer ends with an error after 15 seconds, so finished() still arrives and
    // _reply is cleared; while it stays set, later checks return without asking.
    request.setTransferTimeout(15000);
    _reply = _network->get(request);
    connect(_reply, &QNetworkReply::finished, this, &XAUpdateManager::replyFinished);
}

void XAUpdateManager::replyFinished()
{
    // Cleared first, so isRunning() is already false for the slots of the signals emitted below
    // and they can start a new check.
    QNetworkReply *reply = _reply;
    _reply = nullptr;
    if (!reply)
        return;
    // The reply is the sender of the signal being handled, so it may only be deleted once control
    // is back in the event loop.
    reply->deleteLater();
    QString latest;
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray body = reply->read(kMaxReplyBytes);
        const QJsonObject json = Json::object(body);
        const QJsonValue release = json.value(QStringLiteral("release"));
        // A release sent as a JSON number becomes text too: 3.9 gives "3.9", which
        // isUsableRelease() then finds too short.
        latest = release.isString() ? release.toString().trimmed() : release.isDouble() ? QString::number(release.toDouble()) : QString();
    } else {
        xaDebug() << "update check failed:" << reply->errorString();
    }
    QSettings settings;
    if (latest.isEmpty()) {
        // The server could not be reached: a check by hand says so.
        if (_showDialog) {
            XAQMLHelper helper(nullptr);
            helper.execDialogForApplication(tr("Update Check"), tr("Update check failed"),
                                            tr("The update server could not be reached or sent no release."),
                                            QString(), QString(), QString(), tr("Close"));
        }
        _showDialog = false;
        emit checkFinished(QString(), false);
        emit updateCheckCompleted();
        return;
    }
    if (!isUsableRelease(latest)) {
        // Too short to be a release: no dialog, no date written, so the
        // next start asks again.
        xaDebug() << "No valid version information received.";
        _showDialog = false;
        emit checkFinished(QString(), false);
        emit updateCheckCompleted();
        return;
    }
    settings.setValue(QStringLiteral("lastUpdateCheck"), QDateTime::currentDateTime().toString(Qt::TextDate));
    // This is the date autocheckForUpdates() reads back. It is written only once a usable release
    // has arrived, so a failed request does not use up the period.
    settings.setValue(QStringLiteral("lastUpdateCheckDate"), QDate::currentDate());
    settings.sync();
    const QString installed = installedRelease();
    const bool newer = isNewerRelease(latest, installed);
    if (!newer && !_showDialog) {
        emit checkFinished(latest, newer);
        return;
    }
    if (newer) {
        XAQMLHelper helper(nullptr);
        // The message is HTML and the release text comes from the server, so both values are
        // escaped. The two-argument arg() fills both places in one pass, so a "%2" inside the
        // first value is not replaced.
        const int result = helper.execDialogForApplication(
            tr("Update Check"), tr("Newer release available"),
            tr("You are using release %1. The current release available is %2.<br><br>Click 'Download' to download "
               "the current release using your web browser. For more information on changes introduced with the new "
               "release, click 'Info'.")
                .arg(installed.toHtmlEscaped(), latest.toHtmlEscaped()),
            QString(), tr("Info"), tr("Close"), tr("Download"));
        // 1 stands for the last button, Download, and 2 for Info; any other answer opens nothing.
        if (result == 1)
            QDesktopServices::openUrl(QUrl(XAWebAddresses::page(XAWebAddresses::DownloadPage)));
        else if (result == 2)
            QDesktopServices::openUrl(QUrl(XAWebAddresses::page(XAWebAddresses::ReleaseNotesPage)));
    } else {
        XAQMLHelper helper(nullptr);
        helper.execDialogForApplication(tr("Update Check"), tr("Latest release installed"),
                                        tr("You are using the latest release. There is currently no update available."),
                                        QString(), QString(), QString(), tr("Close"));
    }
    _showDialog = false;
    emit checkFinished(latest, newer);
    emit updateCheckCompleted();
}

#include "platform/XAUpdateManager.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XAWebAddresses.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QJsonDocument>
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

int XAUpdateManager::compareReleases(const QString &a, const QString &b)
{
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    for (int i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const qlonglong x = i < pa.size() ? pa.at(i).toLongLong() : 0;
        const qlonglong y = i < pb.size() ? pb.at(i).toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

void XAUpdateManager::autocheckForUpdates()
{
    QSettings settings;
    const int days = settings.value(QStringLiteral("updateCheckFrequency"), 7).toInt();
    if (days <= 0 || settings.value(QStringLiteral("updateCheckServer")).toString().trimmed().isEmpty())
        return;
    const QDateTime last = settings.value(QStringLiteral("lastUpdateCheckDate")).toDateTime();
    if (last.isValid() && last.addDays(days) > QDateTime::currentDateTimeUtc())
        return;
    checkForUpdate(false);
}

void XAUpdateManager::checkForUpdate(bool overrideShowDialog)
{
    xaDebug() << "void XAUpdateManager::checkForUpdate(bool)" << overrideShowDialog;
    if (_reply)
        return;
    _showDialog = overrideShowDialog;
    const QString server = QSettings().value(QStringLiteral("updateCheckServer")).toString().trimmed();
    const QUrl url(server + checkPath());
    if (server.isEmpty() || !url.isValid()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        if (overrideShowDialog) {
            XAQMLHelper helper(nullptr);
            helper.execDialogForApplication(tr("Update check not available"), tr("Update check not available"),
                                            tr("No update server is configured for this installation. Updates "
                                               "come with your system's package manager."),
                                            QString(), QString(), QString(), tr("Close"));
        }
        emit checkFinished(QString(), false);
        return;
    }
    if (!_network)
        _network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(15000);
    _reply = _network->get(request);
    connect(_reply, &QNetworkReply::finished, this, &XAUpdateManager::replyFinished);
}

void XAUpdateManager::replyFinished()
{
    QNetworkReply *reply = _reply;
    _reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    QString latest;
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray body = reply->read(kMaxReplyBytes);
        const QJsonObject json = QJsonDocument::fromJson(body).object();
        const QJsonValue release = json.value(QStringLiteral("release"));
        latest = release.isString() ? release.toString().trimmed() : release.isDouble() ? QString::number(release.toDouble()) : QString();
    } else {
        xaDebug() << "update check failed:" << reply->errorString();
    }
    QSettings settings;
    if (latest.isEmpty()) {
        if (_showDialog) {
            XAQMLHelper helper(nullptr);
            helper.execDialogForApplication(tr("Update check failed"), tr("Update check failed"),
                                            tr("The update server could not be reached or sent no release."),
                                            QString(), QString(), QString(), tr("Close"));
        }
        emit checkFinished(QString(), false);
        return;
    }
    settings.setValue(QStringLiteral("lastUpdateCheck"), latest);
    settings.setValue(QStringLiteral("lastUpdateCheckDate"), QDateTime::currentDateTimeUtc());
    const QString installed = installedRelease();
    const bool newer = compareReleases(latest, installed) > 0;
    if (newer) {
        XAQMLHelper helper(nullptr);
        const int result = helper.execDialogForApplication(
            tr("Newer release available"), tr("Newer release available"),
            tr("You are using release %1. The current release available is %2.<br><br>Click 'Download' to download "
               "the current release using your web browser. For more information on changes introduced with the new "
               "release, click 'Info'.")
                .arg(installed.toHtmlEscaped(), latest.toHtmlEscaped()),
            QString(), tr("Info"), tr("Close"), tr("Download"));
        if (result == 1)
            QDesktopServices::openUrl(QUrl(XAWebAddresses::page(XAWebAddresses::DownloadPage)));
        else if (result == 2)
            QDesktopServices::openUrl(QUrl(XAWebAddresses::page(XAWebAddresses::ReleaseNotesPage)));
    } else if (_showDialog) {
        XAQMLHelper helper(nullptr);
        helper.execDialogForApplication(tr("Latest release installed"), tr("Latest release installed"),
                                        tr("You are using the latest release. There is currently no update available."),
                                        QString(), QString(), QString(), tr("Close"));
    }
    emit checkFinished(latest, newer);
}

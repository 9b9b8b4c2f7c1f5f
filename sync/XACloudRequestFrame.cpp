/*
 * Prepares requests to the cloud server and watches over their replies. url() builds the address
 * with its encoded query, and request() adds the SSL configuration, the timeout and the content
 * type. Once a request is sent, limitReplySize() has to be attached to its reply, so that
 * replyTooLarge() can tell an oversized answer from other failures when it finishes. The SSL
 * choice and an additional CA file come from QSettings, and redacted() masks credentials in text
 * meant for logs.
 */
#include "sync/XACloudRequestFrame.h"

#include "core/XADebug.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QSslCertificate>

// SSL is on unless the value clearly says otherwise: false, "no", " Off " and "0" turn it off,
// while a missing value, an empty text or an unknown word leaves it on.
bool XACloudRequestFrame::useSSLFromValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.type() == QVariant::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("false") || text == QLatin1String("no") || text == QLatin1String("off"))
        return false;
    // Only whole numbers count here: "0" gives false and "2" true, but "0.0" fails to parse and
    // falls through to true.
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber)
        return number != 0;
    return true;
}

bool XACloudRequestFrame::useSSLSetting()
{
    return useSSLFromValue(QSettings().value(QStringLiteral("prefPrivateCloudUseSSL")));
}

QSslConfiguration XACloudRequestFrame::sslConfiguration()
{
    // Built once and kept while the default configuration, the CA setting
    // and the CA file (time and size) stay the same: every request of a
    // push asked for it.
    struct Kept
    {
        QSslConfiguration base;
        QString caPath;
        QDateTime caModified;
        qint64 caSize = -1;
        QSslConfiguration built;
        // Needed because an empty path would match the initial path, time and size before anything
        // was built.
        bool valid = false;
    };
    static QMutex mutex;
    static Kept kept;
    const QSslConfiguration base = QSslConfiguration::defaultConfiguration();
    const QString path = QSettings().value(QStringLiteral("prefPrivateCloudCACertificate")).toString();
    const QFileInfo file(path);
    // Time and size are taken before the file is read. If it changes in between, the next call
    // sees a different time or size and builds again. A missing file that appears later is picked
    // up the same way.
    const QDateTime modified = path.isEmpty() ? QDateTime() : file.lastModified();
    const qint64 size = path.isEmpty() ? -1 : file.size();
    QMutexLocker lock(&mutex);
    if (kept.valid && kept.caPath == path && kept.caModified == modified && kept.caSize == size && kept.base == base)
        return kept.built;
    kept.built = buildSslConfiguration(base, path);
    kept.base = base;
    kept.caPath = path;
    kept.caModified = modified;
    kept.caSize = size;
    kept.valid = true;
    return kept.built;
}

// Adds the certificates of the CA file to those of base, so servers signed by a system CA are
// still accepted. A file that can't be read or holds no certificate is only logged, and
// verification goes on with the CAs of base alone.
QSslConfiguration XACloudRequestFrame::buildSslConfiguration(const QSslConfiguration &base, const QString &caPath)
{
    QSslConfiguration configuration = base;
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caPath.isEmpty()) {
        QFile file(caPath);
        if (file.open(QIODevice::ReadOnly)) {
            const QList<QSslCertificate> extra = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
            if (extra.isEmpty())
                xaDebug() << "cloud CA file holds no certificate:" << caPath;
            // setCaCertificates() replaces the whole list, so the existing CAs are copied first
            // and the additional ones appended.
            QList<QSslCertificate> cas = configuration.caCertificates();
            cas += extra;
            configuration.setCaCertificates(cas);
        } else {
            xaDebug() << "cloud CA file cannot be read:" << caPath;
        }
    }
    return configuration;
}

namespace {
// The mark is kept as a dynamic property on the reply itself, so it needs no table and disappears
// with the reply.
const char kTooLarge[] = "quenmarkReplyTooLarge";
qint64 &replyLimit()
{
    static qint64 limit = XACloudRequestFrame::defaultMaxReplyBytes;
    return limit;
}
} // namespace

qint64 XACloudRequestFrame::maxReplyBytes()
{
    return replyLimit();
}

void XACloudRequestFrame::setMaxReplyBytesForTests(qint64 bytes)
{
    // Zero or a negative number restores the default limit.
    replyLimit() = bytes > 0 ? bytes : defaultMaxReplyBytes;
}

void XACloudRequestFrame::limitReplySize(QNetworkReply *reply)
{
    if (!reply)
        return;
    // received is the running total, so a reply of exactly the limit passes and one byte more ends
    // it. With the reply as context object, the connection ends when the reply is destroyed.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received <= maxReplyBytes() || reply->property(kTooLarge).toBool())
            return;
        // Marked before abort(), because abort() emits finished() and the handlers ask
        // replyTooLarge() there. The mark also keeps a later progress signal from aborting again.
        reply->setProperty(kTooLarge, true);
        xaDebug() << "cloud reply larger than" << maxReplyBytes() << "bytes: aborted";
        reply->abort();
    });
}

bool XACloudRequestFrame::replyTooLarge(const QNetworkReply *reply)
{
    return reply && reply->property(kTooLarge).toBool();
}

QString XACloudRequestFrame::tooLargeText()
{
    // Whole megabytes, rounded down: a limit of 1572864 bytes reads as 1 MB.
    return tr("The cloud's reply was larger than %1 MB and was not read.").arg(maxReplyBytes() / (1024 * 1024));
}

QNetworkRequest XACloudRequestFrame::request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(sslConfiguration());
    request.setTransferTimeout(transferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    return request;
}

// Values are percent-encoded, so a token "a+b&c" is sent as "a%2Bb%26c" and can't split the query.
// The names in items are inserted as they are and must already be fit for a URL. Strict parsing
// gives an invalid URL for a malformed server, such as one with a space, instead of repairing it.
QUrl XACloudRequestFrame::url(bool ssl, const QString &server, const QString &script, const QString &token,
                              const QString &accessUID, const QueryItems &items)
{
    QString query = QStringLiteral("TOKEN=") + QString::fromLatin1(QUrl::toPercentEncoding(token))
                    + QStringLiteral("&ACCESSUID=") + QString::fromLatin1(QUrl::toPercentEncoding(accessUID));
    for (const auto &item : items)
        query += QLatin1Char('&') + item.first + QLatin1Char('=')
                 + QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    QUrl url(QString(ssl ? QStringLiteral("https://") : QStringLiteral("http://")) + server
                 + QStringLiteral("/api/sync5/") + script,
             QUrl::StrictMode);
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

QString XACloudRequestFrame::redacted(const QUrl &url)
{
    // Fully encoded, a space in a value is "%20". As a plain space it would end the match early
    // and leave the rest of the value readable.
    return redacted(url.toString(QUrl::FullyEncoded));
}

// Masks query values up to the next "&", "#" or white space, and quoted JSON values including
// escaped quotes, both in any letter case: "TOKEN=ab12&ACCESSUID=7" becomes
// "TOKEN=***&ACCESSUID=7".
QString XACloudRequestFrame::redacted(const QString &text)
{
    static const QRegularExpression query(QStringLiteral("\\b(TOKEN|PASSWORD)=[^&#\\s]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression json(QStringLiteral("(\"(?:token|password)\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\""),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(query, QStringLiteral("\\1=***"));
    out.replace(json, QStringLiteral("\\1\"***\""));
    return out;
}

#pragma once
// The frame every request to the private cloud shares: the URL (scheme,
// host, "/api/sync5/<script>", TOKEN then ACCESSUID then the request's own
// items), the form content type, one TLS configuration (the system's CAs
// plus the CA file the user trusts, prefPrivateCloudCACertificate) and a
// 30 s transfer limit. Certificates are verified by Qt; no request ignores
// a certificate error. Also the one reader of prefPrivateCloudUseSSL and
// the redaction of secrets in logged URLs and bodies.
#include <QCoreApplication>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <QVariant>

class QNetworkReply;

class XACloudRequestFrame
{
    Q_DECLARE_TR_FUNCTIONS(XACloudRequestFrame)
public:
    using QueryItems = QList<QPair<QString, QString>>;

    static constexpr int transferTimeoutMs = 30000;

    // The longest reply read: 1 GiB, past any real one (a batch of a
    // hundred thousand tasks is tens of MB; an attachment at most about
    // 25 MB), and below the 2 GiB where a byte array cannot grow. The
    // transfer limit only ends a silent reply: a server sending without
    // end would fill the memory.
    static constexpr qint64 defaultMaxReplyBytes = qint64(1) << 30;
    static qint64 maxReplyBytes();
    static void setMaxReplyBytesForTests(qint64 bytes);
    // Aborts the reply once it has brought more than maxReplyBytes;
    // replyTooLarge then tells so (the reply is to be read as failed even
    // when its last bytes had come), and tooLargeText says it to the user.
    static void limitReplySize(QNetworkReply *reply);
    static bool replyTooLarge(const QNetworkReply *reply);
    static QString tooLargeText();

    // prefPrivateCloudUseSSL as stored: "1", "0", "true", "false" (any
    // case, spaces around), numbers and bools; anything else, and no value,
    // is on.
    static bool useSSLFromValue(const QVariant &value);
    // The stored setting read through useSSLFromValue.
    static bool useSSLSetting();

    // System CAs plus the user's CA (PEM file named by
    // prefPrivateCloudCACertificate; a file that cannot be read adds none),
    // peer verification on.
    static QSslConfiguration sslConfiguration();
    // base with peer verification and the CAs of the PEM file at caPath.
    static QSslConfiguration buildSslConfiguration(const QSslConfiguration &base, const QString &caPath);
    // A request for url with the shared TLS configuration, the transfer
    // limit and the form content type.
    static QNetworkRequest request(const QUrl &url);

    // "https://" or "http://" + server + "/api/sync5/" + script with TOKEN,
    // ACCESSUID (UTF-8 percent-encoded, unreserved characters kept) and the
    // further items, each value encoded the same way.
    static QUrl url(bool ssl, const QString &server, const QString &script, const QString &token,
                    const QString &accessUID, const QueryItems &items = QueryItems());

    // The URL or text for the log: the values of TOKEN and PASSWORD are "***".
    static QString redacted(const QUrl &url);
    static QString redacted(const QString &text);
};

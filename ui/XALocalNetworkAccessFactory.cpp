/*
 * Supplies QML engines with network managers that send a request on only when its URL passes
 * isLocalUrl(). An engine that install() gave the shared factory gets its managers from create(),
 * and the check sits in their createRequest().
 */
#include "ui/XALocalNetworkAccessFactory.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>

#include "core/XADebug.h"

namespace {

class LocalOnlyAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        if (XALocalNetworkAccessFactory::isLocalUrl(request.url()))
            return QNetworkAccessManager::createRequest(op, request, data);
        xaDebug() << "REFUSED NETWORK REQUEST" << request.url();
        // A request without url fails at once with an error reply.
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl()), nullptr);
    }
};

} // namespace

QNetworkAccessManager *XALocalNetworkAccessFactory::create(QObject *parent)
{
    return new LocalOnlyAccessManager(parent);
}

bool XALocalNetworkAccessFactory::isLocalUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc") || scheme == QLatin1String("data"))
        return true;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // QHostAddress parses literal addresses and looks up no names, so any host name other than
    // localhost gives a null address here and is refused without DNS traffic.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void XALocalNetworkAccessFactory::install(QQmlEngine *engine)
{
    if (!engine)
        return;
    // The engine does not take ownership of the factory, which must outlive it, hence a static
    // instead of a local.
    static XALocalNetworkAccessFactory factory;
    engine->setNetworkAccessManagerFactory(&factory);
}

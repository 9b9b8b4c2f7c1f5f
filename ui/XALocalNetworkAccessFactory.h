#pragma once
// Network access for the QML engines of the quick-add, note and about
// windows: only local hosts (localhost, 127.0.0.1, ::1) are reached; every
// other request fails at once, so rich text shown there never fetches
// anything from outside (remote images, style sheets).
#include <QQmlNetworkAccessManagerFactory>
#include <QUrl>

class QQmlEngine;

class XALocalNetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;

    // Whether a request to that url may go out.
    static bool isLocalUrl(const QUrl &url);
    // Gives the engine a factory of this kind (owned by the engine's
    // lifetime holder: one shared factory serves every engine).
    static void install(QQmlEngine *engine);
};

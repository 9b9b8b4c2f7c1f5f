#pragma once
// The network settings applied to the running program: the application
// proxy and the Wi-Fi sync service's announcement and partner discovery
// (the sync server itself is the main window's).
#include <QList>
#include <QObject>
#include <QPointer>

class AIBonjourBrowser;
class AIBonjourRegistrar;
class QNetworkProxy;
class SyncServer;
struct AIBonjourRecord;

class MainWindowNetwork : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowNetwork(QObject *parent = nullptr);

    // The application proxy the settings ask for; false when
    // networkUseSystemProxy names no known mode.
    static bool proxyFromSettings(int *mode, QNetworkProxy *proxy);
    // Applies the proxy settings; a password is read from the keyring when
    // it answers (a later reload wins over an answer still under way).
    void applyProxySettings();

    // Starts or stops the announcement and discovery as enableWiFiServer says.
    void applyWiFiSettings(SyncServer *server);
    // Starts the server listening and announces it (a message tells when it
    // cannot listen); the deregistration stops both.
    void registerService(SyncServer *server);
    void deregisterService(SyncServer *server);
    void enableBrowser(SyncServer *server);
    void disableBrowser(SyncServer *server);

    AIBonjourRegistrar *registrar() const { return _registrar; }
    AIBonjourBrowser *browser() const { return _browser; }

private:
    void browserRecordsChanged(const QList<AIBonjourRecord> &list);

    AIBonjourRegistrar *_registrar = nullptr;
    AIBonjourBrowser *_browser = nullptr;
    // The server the browser's records go to.
    QPointer<SyncServer> _browsingFor;
    int _proxyGeneration = 0;
};

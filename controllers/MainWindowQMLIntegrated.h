#pragma once
// Owns the main QML window: keeps its engine and root object, builds the
// user-interface objects once the root exists, and carries the window-level
// commands. Its sources are split by concern (MainWindowQMLIntegrated*.cpp).
#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <QRect>
#include <QUrl>

class ModernSettingsDialog;
class QQmlApplicationEngine;
class XAMyDayHandler;
class XAPrivateCloudSyncController;

class MainWindowQMLIntegrated : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowQMLIntegrated(QObject *parent = nullptr);
    ~MainWindowQMLIntegrated() override;

    void initMyDayViewController(XAMyDayHandler *handler);

    static bool windowShowFrameOnStartup();
    bool windowEnableVibrancy();
    static int windowTopInset();
    static QRect getWindowRectFromSettings();

    void setEngine(QQmlApplicationEngine *engine);
    QQmlApplicationEngine *engine() const { return _engine; }
    void setSplashView(QQuickView *view);

    XAPrivateCloudSyncController *privateCloudSyncController() const { return _privateCloudSyncController; }

    // A message for the user to read once the window is up (for example
    // which database file was opened instead of the chosen one).
    void setStartupNotice(const QString &title, const QString &text);

public slots:
    void splashQMLStatusChanged(QQuickView::Status status);
    void mainQMLObjectCreated(QObject *object, const QUrl &url);
    // Shows the preferences window (made on the first request), at the
    // section when one is named (a section code such as "STORAGE").
    void showPreferences(const QString &section = QString());

signals:
    void mainWindowReady(QObject *root);

private slots:
    void _showStartupNotice();

private:
    QQmlApplicationEngine *_engine = nullptr;
    QPointer<QQuickView> _splashView;
    ModernSettingsDialog *_preferencesDialog = nullptr;
    XAPrivateCloudSyncController *_privateCloudSyncController = nullptr;
    QString _startupNoticeTitle;
    QString _startupNoticeText;
};

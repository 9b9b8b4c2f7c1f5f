/*
 * Brings up the main QML window and holds what lives as long as it does: the cloud controller, the
 * preferences dialog and the startup notice. setEngine publishes the handler and menu model to QML
 * and should run before the QML that uses them is loaded. Once the root object exists,
 * mainQMLObjectCreated builds the menus, hides the splash view, schedules the notice and emits
 * mainWindowReady. The splash view and the notice must therefore be set before that point to take
 * part.
 */
#include "controllers/MainWindowQMLIntegrated.h"

#include "controllers/MainMenuModel.h"
#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "platform/XAOSXSupport.h"
#include "preferences/ModernSettingsDialog.h"
#include "preferences/PreferencesHandler.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/XAMyDayHandler.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QScreen>
#include <QSettings>
#include <QTimer>

MainWindowQMLIntegrated::MainWindowQMLIntegrated(QObject *parent)
    : QObject(parent)
{
    // The cloud controller fetches the MASTER connection by name whenever it
    // writes, so it may exist before the connection is opened.
    _privateCloudSyncController = new XAPrivateCloudSyncController(this);
}

MainWindowQMLIntegrated::~MainWindowQMLIntegrated()
{
    // The dialog is created without a parent, so nothing else in the object tree deletes it; the
    // cloud controller is a child and goes with this object. If preferences were never opened the
    // pointer is null and delete does nothing.
    delete _preferencesDialog;
}

void MainWindowQMLIntegrated::initMyDayViewController(XAMyDayHandler *handler)
{
    if (handler)
        handler->setPrivateCloudSyncController(_privateCloudSyncController);
}

bool MainWindowQMLIntegrated::windowShowFrameOnStartup()
{
    return false;
}

bool MainWindowQMLIntegrated::windowEnableVibrancy()
{
    return XAOSXSupport::supportsVibrancy() && XAOSXSupport::isMacOSX10Plus();
}

int MainWindowQMLIntegrated::windowTopInset()
{
    return 0;
}

QRect MainWindowQMLIntegrated::getWindowRectFromSettings()
{
    const double s = pixelScaleFactor();
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    QSettings settings;
    int w = avail.width() / 2;
    int h = avail.height() / 2;
    // A saved size counts only when both values exist; otherwise half the available screen is
    // used.
    if (settings.contains("MainWindow/width") && settings.contains("MainWindow/height")) {
        w = settings.value("MainWindow/width").toInt();
        h = settings.value("MainWindow/height").toInt();
    }
    // The minimum also applies to saved sizes. On a 1920 by 1080 area at scale 1, the default 960
    // by 540 grows to 1100 by 650 and is placed at 410, 215.
    w = qMax(w, int(1100 * s));
    h = qMax(h, int(650 * s));
    // Holding Alt at startup overrides both the saved size and the minimum, with a fixed size that
    // isn't scaled.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) {
        w = 1366;
        h = 768;
    }
    const int x = avail.x() + (avail.width() - w) / 2;
    const int y = avail.y() + (avail.height() - h) / 2;
    return QRect(x, y, w, h);
}

void MainWindowQMLIntegrated::setEngine(QQmlApplicationEngine *engine)
{
    _engine = engine;
    if (engine && preferencesHandler())
        engine->rootContext()->setContextProperty(QStringLiteral("QtPreferencesHandler"), preferencesHandler());
    if (engine)
        engine->rootContext()->setContextProperty(QStringLiteral("QtMainMenuModel"), mainMenuModel());
}

void MainWindowQMLIntegrated::showPreferences(const QString &section)
{
    xaDebug() << "void MainWindowQMLIntegrated::showPreferences(QString section)" << section;
    // Done on each call, not just when the dialog is made, so a reused dialog works with the
    // current event store.
    if (preferencesHandler())
        preferencesHandler()->setEventStore(globalEventStore());
    if (!_preferencesDialog) {
        _preferencesDialog = new ModernSettingsDialog(nullptr);
        _preferencesDialog->qtHandler = nullptr;
        _preferencesDialog->initPropertiesForQML();
        _preferencesDialog->qtPreferencesHandler = preferencesHandler();
        _preferencesDialog->initPropertiesForQML();
        _preferencesDialog->createPropertiesView();
    }
    _preferencesDialog->show();
    _preferencesDialog->raise();
    if (!section.isEmpty())
        _preferencesDialog->selectSection(section);
}

void MainWindowQMLIntegrated::setSplashView(QQuickView *view)
{
    _splashView = view;
}

void MainWindowQMLIntegrated::setStartupNotice(const QString &title, const QString &text)
{
    _startupNoticeTitle = title;
    _startupNoticeText = text;
}

void MainWindowQMLIntegrated::splashQMLStatusChanged(QQuickView::Status status)
{
    xaDebug() << "void MainWindowQMLIntegrated::splashQMLStatusChanged(QQuickView::Status status)" << int(status);
}

void MainWindowQMLIntegrated::mainQMLObjectCreated(QObject *object, const QUrl &url)
{
    xaDebug() << "void MainWindowQMLIntegrated::mainQMLObjectCreated(QObject* object, QUrl url)" << url;
    // QQmlApplicationEngine reports a failed load with a null object. No menus are built then, and
    // mainWindowReady isn't emitted.
    if (!object)
        return;
    setQMLRootItem(object);
    object->setProperty("applicationHandler", QVariant::fromValue<QObject *>(this));
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus);
    // The order matters: the menus are filled with the actions, and the connections need both.
    createMenuActions();
    createMenus();
    createMenuConnections();
    if (_splashView)
        _splashView->hide();
    // The delay lets this method return and mainWindowReady go out before the dialog opens and
    // waits for the user.
    if (!_startupNoticeText.isEmpty())
        QTimer::singleShot(300, this, &MainWindowQMLIntegrated::_showStartupNotice);
    emit mainWindowReady(object);
}

void MainWindowQMLIntegrated::_showStartupNotice()
{
    // Unattended runs (QUENMARK_NO_BLOCKING_DIALOGS) show no waiting dialog.
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS") && !XAQMLHelper::hasResponder())
        return;
    XAQMLHelper helper;
    helper.quickInfoDialog(_startupNoticeTitle, _startupNoticeText, tr("OK"));
    // Cleared once shown, so the same text doesn't come up again if another root object is
    // created.
    _startupNoticeText.clear();
}

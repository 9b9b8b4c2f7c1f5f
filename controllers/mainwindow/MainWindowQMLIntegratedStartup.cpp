// Construction, the window values and the start-up members of the main
// window controller; the phases themselves are MainWindowStartup's.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowAttachments.h"
#include "controllers/mainwindow/MainWindowHelp.h"
#include "controllers/mainwindow/MainWindowImports.h"
#include "controllers/mainwindow/MainWindowPrinting.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/mainwindow/MainWindowGeometry.h"
#include "controllers/mainwindow/MainWindowLook.h"
#include "controllers/mainwindow/MainWindowMaintenance.h"
#include "controllers/mainwindow/MainWindowSettings.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"
#include "controllers/mainwindow/MainWindowStartup.h"
#include "core/SpecialList.h"

#include "core/AppGlobals.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainMenuModel.h"
#include "core/XADebug.h"
#include "sync/SyncServer.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"
#include "platform/XAOSXSupport.h"
#include "preferences/ModernSettingsDialog.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/AIAboutDialog.h"
#include "ui/AICommentInspectorHandler.h"
#include "ui/AIQuickAddInspector.h"
#include "ui/XAMyDayHandler.h"
#include "ui/XALocalNetworkAccessFactory.h"
#include "ui/XASideViewContent.h"
#include "platform/XAAppBadge.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlDatabase>
#include <QMenu>
#include <QTimer>
#include <QWindow>


MainWindowQMLIntegrated::MainWindowQMLIntegrated(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<MainWindowQMLIntegrated *>();
    // The toolbar's pull-downs take their menu from validateToolbarItemMenu:
    // QML calls a method only when its result type is known.
    qRegisterMetaType<QMenu *>();
    _startup = new MainWindowStartup(this);
    _desktop = std::make_unique<MainWindowDesktop>(this);
    _look = new MainWindowLook(this);
    _viewOptions = new MainWindowViewOptions(this, _menus);
    _settings = new MainWindowSettings(this, _menus);
    _help = new MainWindowHelp(this);
    _maintenance = new MainWindowMaintenance(this);
    _imports = std::make_unique<MainWindowImports>(
        this, [this](const QString &uid) { projectSelectionChanged(QStringLiteral("P"), uid, QString()); });
    _printing = std::make_unique<MainWindowPrinting>(this);
    _attachments = std::make_unique<MainWindowAttachments>([this]() { return currentModel(); });
    // The formatting handler of the in-window note editor ("QtCommentHandler").
    _commentHandler = new AICommentInspectorHandler(nullptr);
    connectPreferencesHandler();

    // The cloud controller fetches the MASTER connection by name whenever
    // it writes, so it may exist before the connection is opened; it is
    // handed the connection here only when it is already open.
    _privateCloudSyncController = new XAPrivateCloudSyncController(this);
    if (QSqlDatabase::contains(QStringLiteral("MASTER")))
        _privateCloudSyncController->setDatabase(QSqlDatabase::database(QStringLiteral("MASTER")));
    connectPrivateCloudSyncController();

    // First-start defaults.
    QSettings settings;
    _firstRun = !settings.contains(QStringLiteral("firstRunDialog5Disabled"));
    if (settings.value(QStringLiteral("displayTaskStyleSet"), -1).toInt() == -1)
        settings.setValue(QStringLiteral("displayTaskStyleSet"), 1);
    for (const char *key : {"libraryShowPausedProjects", "libraryShowCanceledProjects", "libraryShowCompletedProjects"}) {
        if (!settings.contains(QLatin1String(key)))
            settings.setValue(QLatin1String(key), 1);
    }
}

MainWindowQMLIntegrated::~MainWindowQMLIntegrated()
{
    closeAllCommentInspectors();
    _attachments->removeTemporaryCopies();
    if (_commentHandler)
        _commentHandler->deleteLater();
    _desktop.reset();
    delete _preferencesDialog;
    _printing.reset();
    _imports.reset();
    // The backstage's Network page reads the server no more.
    if (_engine && _syncServer)
        _engine->rootContext()->setContextProperty(QStringLiteral("QtWiFiSyncServer"), nullptr);
    delete _syncServer;
}

void MainWindowQMLIntegrated::initMyDayViewController(XAMyDayHandler *handler)
{
    if (!handler)
        return;
    handler->setPrivateCloudSyncController(_privateCloudSyncController);
    handler->setMainWindowController(this);
    // My Day's requests reach this controller; its change signals reach My Day.
    connect(this, &MainWindowQMLIntegrated::propagateChangesToTask, handler,
            qOverload<QString>(&XAMyDayHandler::reloadModelRequested));
    connect(this, &MainWindowQMLIntegrated::propagateChangesToAllProjects, handler,
            qOverload<>(&XAMyDayHandler::reloadModelRequested));
    connect(handler, &XAMyDayHandler::processDropURLOnMap, this, &MainWindowQMLIntegrated::dropURLOnMap);
    connect(handler, &XAMyDayHandler::goToProject, this, &MainWindowQMLIntegrated::goToProject);
    connect(handler, &XAMyDayHandler::requestShowCalendarPreferences, this,
            &MainWindowQMLIntegrated::showCalendarPreferences);
    connect(handler, &XAMyDayHandler::invalidateProject, this, &MainWindowQMLIntegrated::projectWithUIDInvalidated);
    connect(handler, &XAMyDayHandler::invalidateTask, this,
            qOverload<const QString &, bool>(&MainWindowQMLIntegrated::taskWithUIDInvalidated));
    connect(handler, &XAMyDayHandler::activationRequested, this, &MainWindowQMLIntegrated::bringToFront);
    // Out of the tick's own handler: the question runs a loop of its own.
    connect(handler, &XAMyDayHandler::repeatingTaskCompletionRequested, this, [this](const QString &uid) {
        QTimer::singleShot(0, this, [this, uid]() { _desktop->completeRepeatingTaskFromMyDay(uid); });
    });
}

// --- Window values -----------------------------------------------------------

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

QString MainWindowQMLIntegrated::windowTitle() const
{
    return readableFullAppName();
}

QRect MainWindowQMLIntegrated::getWindowRectFromSettings()
{
    return MainWindowGeometry::rectFromSettings();
}

void MainWindowQMLIntegrated::readWindowSettings()
{
    MainWindowGeometry::apply(qobject_cast<QWindow *>(_rootItem), false);
}

void MainWindowQMLIntegrated::writeSettings()
{
    MainWindowGeometry::store(qobject_cast<QWindow *>(_rootItem));
}

int MainWindowQMLIntegrated::onStartupShowLibraryStyle()
{
    QSettings settings;
    return settings.value(QStringLiteral("displayLibraryUIShowOnStartup"), (xaTheme() && xaTheme()->runsOnTinyScreen()) ? 0 : 2)
        .toInt();
}

// --- Engine, splash and preferences --------------------------------------------

void MainWindowQMLIntegrated::setEngine(QQmlApplicationEngine *engine)
{
    _engine = engine;
    // The quick-add, note and My Day windows are made on this engine.
    XASideViewContent::setSharedEngine(engine);
    if (!engine)
        return;
    // An engine deleted before this controller is not reached any more.
    connect(engine, &QObject::destroyed, this, [this, engine]() {
        if (_engine == engine)
            _engine = nullptr;
    });
    // Their content goes before the engine does (the engine deletes its main
    // window first).
    connect(engine, &QQmlApplicationEngine::objectCreated, this, [](QObject *root, const QUrl &) {
        if (root)
            QObject::connect(root, &QObject::destroyed, [] { XASideViewContent::releaseViews(); });
    });
    // Rich text and images in the window reach local hosts only.
    XALocalNetworkAccessFactory::install(engine);
    QQmlContext *ctx = engine->rootContext();
    for (const char *name : {"QtHandler", "focusSelectionModel", "projectSelectionModel", "contextSelectionModel"})
        ctx->setContextProperty(QLatin1String(name), static_cast<QObject *>(nullptr));
    // Null until the work area publishes itself; QML tests them before use.
    ctx->setContextProperty(QStringLiteral("QtApplicationHandler"), static_cast<QObject *>(nullptr));
    ctx->setContextProperty(QStringLiteral("QtCommentHandler"), _commentHandler);
    ctx->setContextProperty(QStringLiteral("qtProjectDockVisible"), true);
    if (preferencesHandler())
        ctx->setContextProperty(QStringLiteral("QtPreferencesHandler"), preferencesHandler());
    ctx->setContextProperty(QStringLiteral("QtMainMenuModel"), mainMenuModel());
    ctx->setContextProperty(QStringLiteral("QtMainWindowLook"), _look);
    // Every name the start-up publishes later exists before the window's QML
    // loads (null or its first value): a name new to the root context makes
    // the engine re-run the bindings of the whole window, an existing one
    // only those that read it.
    for (const char *name : {"TaskPanel", "Bars", "Boards", "Library", "ProjectPane", "ContextPane",
                             "QtCloudLoginHandler"})
        ctx->setContextProperty(QLatin1String(name), static_cast<QObject *>(nullptr));
    for (const char *name : {"sideBarFilterCalendarButtonModel", "sideBarFilterDurationButtonModel",
                             "calendarSelectionModel"})
        ctx->setContextProperty(QLatin1String(name), 0);
    ctx->setContextProperty(QStringLiteral("qtEnableInlineSidebars"), true);
    ctx->setContextProperty(QStringLiteral("QtMainWindowHandler"), this);
    ctx->setContextProperty(QStringLiteral("QtWindowHandler"), this);
    ctx->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
}

void MainWindowQMLIntegrated::setSplashView(QQuickView *view)
{
    _splashView = view;
}

void MainWindowQMLIntegrated::closeSplashView()
{
    if (_splashView)
        _splashView->hide();
}

void MainWindowQMLIntegrated::splashQMLStatusChanged(QQuickView::Status status)
{
    xaDebug() << "void MainWindowQMLIntegrated::splashQMLStatusChanged(QQuickView::Status status)" << int(status);
}

void MainWindowQMLIntegrated::setStartupNotice(const QString &title, const QString &text)
{
    _startupNoticeTitle = title;
    _startupNoticeText = text;
}

void MainWindowQMLIntegrated::_showStartupNotice()
{
    // Unattended runs (QUENMARK_NO_BLOCKING_DIALOGS) show no waiting dialog.
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS") && !XAQMLHelper::hasResponder())
        return;
    XAQMLHelper helper;
    helper.quickInfoDialog(_startupNoticeTitle, _startupNoticeText, tr("OK"));
    _startupNoticeText.clear();
}

void MainWindowQMLIntegrated::showPreferences(const QString &section)
{
    xaDebug() << "void MainWindowQMLIntegrated::showPreferences(QString section)" << section;
    if (preferencesHandler())
        preferencesHandler()->setEventStore(globalEventStore());
    if (!_preferencesDialog) {
        _preferencesDialog = new ModernSettingsDialog(nullptr);
        _preferencesDialog->qtHandler = actionMapWidget();
        _preferencesDialog->qtPreferencesHandler = preferencesHandler();
        _preferencesDialog->initPropertiesForQML();
        publishSyncServer();
        _preferencesDialog->createPropertiesView();
    }
    _desktop->placeOverMainWindow(_preferencesDialog);
    _preferencesDialog->show();
    _preferencesDialog->raise();
    if (!section.isEmpty())
        _preferencesDialog->selectSection(section);
}

void MainWindowQMLIntegrated::showCalendarPreferences()
{
    showPreferences(QStringLiteral("INTEGRATION"));
}

// --- Phase 2: the root object exists --------------------------------------------

AIActionMapWidget *MainWindowQMLIntegrated::actionMapWidget() const
{
    return _actionDockWidget ? _actionDockWidget->mapWidget() : nullptr;
}

void MainWindowQMLIntegrated::mainQMLObjectCreated(QObject *object, const QUrl &url)
{
    _startup->mainQMLObjectCreated(object, url);
}

void MainWindowQMLIntegrated::loadAppFrontend()
{
    _startup->loadAppFrontend();
}

void MainWindowQMLIntegrated::changeModel(ActionModel *newModel)
{
    xaDebug() << "void MainWindowQMLIntegrated::changeModel(ActionModel* newModel)";
    if (newModel)
        newModel->setPrivateCloudSyncController(_privateCloudSyncController);
    if (AIQuickAddInspector *quickAdd = _desktop->quickAddWindow())
        quickAdd->setModel(newModel);
    commentInspectorsFollowModel(newModel);
}

// --- Phase 3: the work area is loaded ---------------------------------------------

void MainWindowQMLIntegrated::finalizeStartup()
{
    _startup->finalizeStartup();
}

void MainWindowQMLIntegrated::_finalizeStartup()
{
    _startup->runFinalizeStartup();
}

void MainWindowQMLIntegrated::delayedStartupOptions()
{
    _startup->delayedStartupOptions();
}

void MainWindowQMLIntegrated::delayedStartupOptionsPhase2()
{
    _startup->delayedStartupOptionsPhase2();
}

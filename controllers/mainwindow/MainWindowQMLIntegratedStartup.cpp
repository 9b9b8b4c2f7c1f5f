// Construction, the three start-up phases and the window values of the
// main window controller.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/SpecialList.h"

#include "core/AppGlobals.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainMenuModel.h"
#include "core/XADebug.h"
#include "core/XAStartupTimes.h"
#include "exchange/XAGoogleTasksImportManager.h"
#include "exchange/XAPrintManager.h"
#include "sync/SyncServer.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "models/XALibraryCounts.h"
#include "platform/XAOSXSupport.h"
#include "preferences/ModernSettingsDialog.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/AIAboutDialog.h"
#include "ui/AICommentInspectorHandler.h"
#include "ui/AIQuickAddInspector.h"
#include "ui/MyDayWindow.h"
#include "ui/XAMyDayHandler.h"
#include "ui/XALocalNetworkAccessFactory.h"
#include "platform/XAAppBadge.h"
#include "ui/XAFrameHold.h"

#include <QApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>

#include <memory>

MainWindowQMLIntegrated::MainWindowQMLIntegrated(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<MainWindowQMLIntegrated *>();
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
    removeTemporaryCopies();
    if (_commentHandler)
        _commentHandler->deleteLater();
    delete _quickAddWindow;
    delete _quickAddPopover;
    delete _aboutDialog;
    delete _appBadge;
    delete _preferencesDialog;
    delete _printManager;
    delete _googleTasksImportManager;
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

QRect MainWindowQMLIntegrated::windowRectForScreen(const QRect &screen, const QRect &available, double factor,
                                                   bool hasStoredSize, int storedWidth, int storedHeight,
                                                   Qt::KeyboardModifiers modifiers)
{
    const float f = float(factor);
    const float sw = float(screen.width());
    const float sh = float(screen.height());
    float w = hasStoredSize ? float(storedWidth) : sw / 2.0f;
    float h = hasStoredSize ? float(storedHeight) : sh / 2.0f;
    w = qMax(w, float(int(1100 * f)));
    h = qMax(h, float(int(650 * f)));
    float x = sw / 2.0f - w / 2.0f;
    float y = sh / 2.0f - h / 2.0f - float(int(60 * f));
    if (float(int(30 * f)) > y)
        y = float(int(30 * f));
    QRect rect(screen.left() + int(x), screen.top() + int(y), int(w), int(h));
    if ((modifiers & Qt::KeyboardModifierMask) == Qt::AltModifier)
        rect.setSize(QSize(1366, 768));

    // A window larger than the usable area is reduced, and one that sticks
    // out is moved back into it.
    const QRect area = available.isValid() ? available : screen;
    if (area.isValid()) {
        rect.setWidth(qMin(rect.width(), area.width()));
        rect.setHeight(qMin(rect.height(), area.height()));
        if (rect.right() > area.right())
            rect.moveRight(area.right());
        if (rect.bottom() > area.bottom())
            rect.moveBottom(area.bottom());
        if (rect.left() < area.left())
            rect.moveLeft(area.left());
        if (rect.top() < area.top())
            rect.moveTop(area.top());
    }
    return rect;
}

QRect MainWindowQMLIntegrated::firstRunWindowRect(const QRect &screen, double factor)
{
    const int preferredWidth = int(1480 * factor);
    const int preferredHeight = int(880 * factor);
    const int width = screen.width() - 240 > preferredWidth ? preferredWidth : screen.width() - 240;
    const int height = screen.height() - 200 > preferredHeight ? preferredHeight : screen.height() - 200;
    return QRect(screen.left() + 120, screen.top() + 100, width, height);
}

QRect MainWindowQMLIntegrated::getWindowRectFromSettings()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const QRect available = screen ? screen->availableGeometry() : geometry;
    QSettings settings;
    const bool stored = settings.contains(QStringLiteral("MainWindow/width"))
                        && settings.contains(QStringLiteral("MainWindow/height"));
    const int w = stored ? settings.value(QStringLiteral("MainWindow/width")).toInt() : 0;
    const int h = stored ? settings.value(QStringLiteral("MainWindow/height")).toInt() : 0;
    return windowRectForScreen(geometry, available, pixelScaleFactor(), stored, w, h,
                               QGuiApplication::queryKeyboardModifiers());
}

void MainWindowQMLIntegrated::readWindowSettings()
{
    if (!_rootItem)
        return;
    const QRect r = getWindowRectFromSettings();
    _rootItem->setProperty("x", r.left());
    _rootItem->setProperty("y", r.top());
    _rootItem->setProperty("width", r.right() + 1 - r.left());
    _rootItem->setProperty("height", r.bottom() - r.top() + 1);
}

void MainWindowQMLIntegrated::applyFirstRunGeometry()
{
    if (!_rootItem)
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect r = firstRunWindowRect(screen ? screen->geometry() : QRect(0, 0, 1920, 1080), pixelScaleFactor());
    _rootItem->setProperty("x", r.left());
    _rootItem->setProperty("y", r.top());
    _rootItem->setProperty("width", r.width());
    _rootItem->setProperty("height", r.height());
}

void MainWindowQMLIntegrated::writeSettings()
{
    if (!_rootItem)
        return;
    QSettings settings;
    settings.setValue(QStringLiteral("MainWindow/width"), _rootItem->property("width").toInt());
    settings.setValue(QStringLiteral("MainWindow/height"), _rootItem->property("height").toInt());
}

int MainWindowQMLIntegrated::onStartupShowLibraryStyle()
{
    QSettings settings;
    return settings.value(QStringLiteral("displayLibraryUIShowOnStartup"), (xaTheme() && xaTheme()->runsOnTinyScreen()) ? 0 : 2)
        .toInt();
}

bool MainWindowQMLIntegrated::isMacOSX8Plus()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

bool MainWindowQMLIntegrated::isWindows7Plus()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

void MainWindowQMLIntegrated::setWindowTitleBarColor(const QColor &backgroundColor)
{
    xaDebug() << "void MainWindowQMLIntegrated::setWindowTitleBarColor(QColor)" << backgroundColor;
}

void MainWindowQMLIntegrated::resizeScreenOnOrientationChanged(int newWidth, int newHeight)
{
    xaDebug() << "void MainWindowQMLIntegrated::resizeScreenOnOrientationChanged(int, int)" << newWidth << newHeight;
}

int MainWindowQMLIntegrated::getAndroidKeyboardHeight()
{
    xaDebug() << "int MainWindowQMLIntegrated::getAndroidKeyboardHeight()";
    return 0;
}

// --- Engine, splash and preferences --------------------------------------------

void MainWindowQMLIntegrated::setEngine(QQmlApplicationEngine *engine)
{
    _engine = engine;
    if (!engine)
        return;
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
    placeOverMainWindow(_preferencesDialog);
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
    xaDebug() << "void MainWindowQMLIntegrated::mainQMLObjectCreated(QObject* object, QUrl url)" << url;
    if (!object) {
        xaDebug() << "+ BAIL > No Object";
        return;
    }
    if (!_engine) {
        xaDebug() << "+ BAIL > No Engine";
        return;
    }
    _startupPrepIsRunning = true;
    _rootItem = object;
    setQMLRootItem(object);
    object->setProperty("pixelScaleFactor", pixelScaleFactor());

    QQmlContext *ctx = _engine->rootContext();
    ctx->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
    ctx->setContextProperty(QStringLiteral("QtMainWindowHandler"), this);
    ctx->setContextProperty(QStringLiteral("qtPixelScaleFactor"), pixelScaleFactor());
    ctx->setContextProperty(QStringLiteral("QtPreferencesHandler"), preferencesHandler());
    ctx->setContextProperty(QStringLiteral("QtWindowHandler"), this);

    // What the first frame shows: the window at its place and size, the
    // library panel shown or hidden, the stored colours.
    if (_firstRun)
        applyFirstRunGeometry();
    else
        readWindowSettings();
    QSettings settings;
    const int libraryStyle = onStartupShowLibraryStyle();
    if (libraryStyle == 0)
        settings.setValue(QStringLiteral("MainWindow/projectDock"), 0);
    else if (libraryStyle == 1)
        settings.setValue(QStringLiteral("MainWindow/projectDock"), 1);
    ctx->setContextProperty(QStringLiteral("qtProjectDockVisible"),
                            settings.value(QStringLiteral("MainWindow/projectDock"), true).toBool());
    for (const char *name : {"sideBarFilterCalendarButtonModel", "sideBarFilterDurationButtonModel",
                             "calendarSelectionModel"})
        ctx->setContextProperty(QLatin1String(name), 0);
    object->setProperty("title", windowTitle());
    applyStartupLook();

    // The window shows from the event loop; the controllers, menus and the
    // work area are made once it has drawn its first frame.
    QTimer::singleShot(0, this, &MainWindowQMLIntegrated::_showMainWindowFrame);
}

void MainWindowQMLIntegrated::applyStartupLook()
{
    if (!_rootItem)
        return;
    QSettings settings;
    const int style = settings.value(QStringLiteral("displayLibraryUIWindowsStyleV5Selection"), 2).toInt();
    QString colour = QStringLiteral("#efefef");
    if (style == 1 || style == 4)
        colour = QStringLiteral("white");
    else if (style == 2 || style == 5)
        colour = QStringLiteral("#303d4b");
    _rootItem->setProperty("color", QColor(colour));
    _rootItem->setProperty("uiStyle", (style == 2 || style == 5) ? 1 : 0);
    // Unavailable controls keep a text that reads on their panels: the
    // window's controls inherit these disabled colours (the style's own
    // pale grey is too faint on the light panels).
    const QVariant palette = _rootItem->property("palette");
    if (palette.canConvert<QPalette>()) {
        QPalette p = palette.value<QPalette>();
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
            p.setColor(QPalette::Disabled, role, QColor(QStringLiteral("#545a66")));
        _rootItem->setProperty("palette", QVariant::fromValue(p));
    }
    _rootItem->setProperty(
        "workAreaColor",
        QColor(settings.value(QStringLiteral("displayUIBackgroundColorCode5Selection"), "#ffffff").toString()));
}

void MainWindowQMLIntegrated::afterNextFrame(void (MainWindowQMLIntegrated::*next)())
{
    auto started = std::make_shared<bool>(false);
    auto once = [this, started, next]() {
        if (*started)
            return;
        *started = true;
        (this->*next)();
    };
    if (auto *window = qobject_cast<QQuickWindow *>(_rootItem)) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(
            window, &QQuickWindow::frameSwapped, this,
            [this, connection, once]() {
                disconnect(*connection);
                // Lets the frame reach the screen before the work starts.
                QTimer::singleShot(0, this, once);
            },
            Qt::QueuedConnection);
    }
    QTimer::singleShot(500, this, once);
}

void MainWindowQMLIntegrated::_showMainWindowFrame()
{
    xaDebug() << "void MainWindowQMLIntegrated::_showMainWindowFrame()";
    if (!_rootItem)
        return;
    XAStartupTimes::mark("show");
    if (XAStartupTimes::enabled()) {
        // The render thread's steps of the first frame.
        if (auto *window = qobject_cast<QQuickWindow *>(_rootItem)) {
            connect(window, &QQuickWindow::sceneGraphInitialized, window,
                    [] { XAStartupTimes::mark("main-scenegraph"); }, Qt::DirectConnection);
            auto rendering = std::make_shared<QMetaObject::Connection>();
            *rendering = connect(
                window, &QQuickWindow::beforeRendering, window,
                [rendering] {
                    QObject::disconnect(*rendering);
                    XAStartupTimes::mark("main-render");
                },
                Qt::DirectConnection);
            // Every frame of start-up: when its drawing began and when it
            // was swapped.
            auto frames = std::make_shared<int>(0);
            connect(
                window, &QQuickWindow::beforeSynchronizing, window,
                [frames] {
                    if (*frames < 16)
                        XAStartupTimes::mark(QByteArray("draw-" + QByteArray::number(*frames + 1)).constData());
                },
                Qt::DirectConnection);
            connect(
                window, &QQuickWindow::frameSwapped, window,
                [frames] {
                    if (++*frames <= 16)
                        XAStartupTimes::mark(QByteArray("frame-" + QByteArray::number(*frames)).constData());
                },
                Qt::DirectConnection);
        }
    }
    afterNextFrame(&MainWindowQMLIntegrated::_buildAfterFirstFrame);
    _rootItem->setProperty("visible", true);
    XAStartupTimes::mark("shown");
}

void MainWindowQMLIntegrated::_buildAfterFirstFrame()
{
    xaDebug() << "void MainWindowQMLIntegrated::_buildAfterFirstFrame()";
    if (!_rootItem || !_engine)
        return;
    XAStartupTimes::mark("build");
    // No frame is drawn while the window is assembled: the next one shows
    // the work area with the Inbox's rows (half-built frames cost as much
    // to draw as the finished one).
    if (!_frameHold)
        _frameHold = new XAFrameHold(qobject_cast<QQuickWindow *>(_rootItem), kFrameHoldMaxMs, this);
    emit firstFrameDrawn();
    XAStartupTimes::mark("desktop");
    QObject *object = _rootItem;
    // The window's menu bar, toolbar and dialogs.
    QMetaObject::invokeMethod(object, "loadWindowParts");
    XAStartupTimes::mark("window-parts");
    QQmlContext *ctx = _engine->rootContext();

    globalStartLoadAnimation();
    QCoreApplication::processEvents();
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus);

    // The task list controller makes the map view controller, the first
    // task model and the two context-menu proxies.
    _actionDockWidget = new AIActionDockWidget(QSqlDatabase::database(QStringLiteral("MASTER")), this);
    XAStartupTimes::mark("list-controller");
    _actionDockWidget->setPrivateCloudSyncController(_privateCloudSyncController);
    if (AIActionMapWidget *map = actionMapWidget())
        map->setPrivateCloudSyncController(_privateCloudSyncController);
    connect(_actionDockWidget, &AIActionDockWidget::actionModelChanged, this, &MainWindowQMLIntegrated::changeModel);
    if (AIActionMapWidget *map = actionMapWidget())
        connect(map, &AIActionMapWidget::requestShowCalendarPreferences, this,
                &MainWindowQMLIntegrated::showCalendarPreferences);

    createMenuActions();
    XAStartupTimes::mark("menu-actions");
    createUIConnections();
    createImportPrintHelpConnections();
    XAStartupTimes::mark("ui-connections");
    reloadNetworkSettings();
    createSyncServer();
    XAStartupTimes::mark("sync-server");

    // The desktop integration object of the main window.
    QSettings settings;
    const int windowStyle = settings.value(QStringLiteral("displayLibraryUIWindowsStyleV5Selection"), 5).toInt();
    _osxSupport = new XAOSXSupport(qobject_cast<QWindow *>(object), windowStyle, XAOSXSupport::isMacOSX10Plus(), this);
    _osxSupport->registerAppDelegates();
    _osxSupport->enableFullScreenSupport(qobject_cast<QWindow *>(object));
    connect(_osxSupport, &XAOSXSupport::goToProjectRequested, this, &MainWindowQMLIntegrated::goToProject);
    connect(_osxSupport, &XAOSXSupport::goToContextRequested, this, &MainWindowQMLIntegrated::goToContext);
    connect(_osxSupport, &XAOSXSupport::addItemRequestedByOSService, this,
            &MainWindowQMLIntegrated::addItemRequestedByOSService);
    connect(_osxSupport, &XAOSXSupport::addDroppedFileRequestedByOSService, this,
            &MainWindowQMLIntegrated::addDroppedFileRequestedByOSService);
    _osxSupport->registerURLHandler(_osxSupport->getFirstURLSchemeFromMainBundle());
    initDesktopIntegration();
    _osxSupport->startActivityWithUID(SpecialList::Inbox, QStringLiteral("P"));
    if (AIActionMapWidget *map = actionMapWidget())
        connect(map, &AIActionMapWidget::escapePressed, _osxSupport, &XAOSXSupport::escapeFullScreenMode);

    XAStartupTimes::mark("connections");
    createMenus();
    createMenuConnections();
    XAStartupTimes::mark("menus");

    _privateCloudSyncController->enableAutoUpdate(10000);

    ctx->setContextProperty(QStringLiteral("QtHandler"), actionMapWidget());
    ctx->setContextProperty(QStringLiteral("qtEnableInlineSidebars"), true);

    object->setProperty("applicationHandler", QVariant::fromValue(this));
    if (!_startupNoticeText.isEmpty())
        QTimer::singleShot(300, this, &MainWindowQMLIntegrated::_showStartupNotice);
    loadAppFrontend();
    XAStartupTimes::mark("work-area-qml");
    emit mainWindowReady(object);
}

void MainWindowQMLIntegrated::loadAppFrontend()
{
    xaDebug() << "void MainWindowQMLIntegrated::loadAppFrontend()";
    if (_rootItem)
        QMetaObject::invokeMethod(_rootItem, "loadMapExtContainer");
}

void MainWindowQMLIntegrated::changeModel(ActionModel *newModel)
{
    xaDebug() << "void MainWindowQMLIntegrated::changeModel(ActionModel* newModel)";
    if (newModel)
        newModel->setPrivateCloudSyncController(_privateCloudSyncController);
    if (_quickAddWindow)
        _quickAddWindow->setModel(newModel);
    commentInspectorsFollowModel(newModel);
}

// --- Phase 3: the work area is loaded ---------------------------------------------

void MainWindowQMLIntegrated::finalizeStartup()
{
    xaDebug() << "void MainWindowQMLIntegrated::finalizeStartup()";
    QTimer::singleShot(1, this, &MainWindowQMLIntegrated::_finalizeStartup);
}

QQuickItem *MainWindowQMLIntegrated::findRootChild(const char *objectName) const
{
    if (!_rootItem)
        return nullptr;
    const QString name = QLatin1String(objectName);
    if (auto *window = qobject_cast<QQuickWindow *>(_rootItem)) {
        if (QQuickItem *found = XAQMLHelper::findVisualItem(window->contentItem(), name))
            return found;
    }
    return _rootItem->findChild<QQuickItem *>(name);
}

QObject *MainWindowQMLIntegrated::findRootObject(const char *objectName) const
{
    if (QQuickItem *item = findRootChild(objectName))
        return item;
    return _rootItem ? _rootItem->findChild<QObject *>(QLatin1String(objectName)) : nullptr;
}

void MainWindowQMLIntegrated::_finalizeStartup()
{
    xaDebug() << "void MainWindowQMLIntegrated::_finalizeStartup()";
    if (!_rootItem || !_actionDockWidget)
        return;
    XAStartupTimes::mark("finalize");
    AIActionMapWidget *map = actionMapWidget();
    if (map) {
        map->startupFinised();
        // The library loads once, with its stored view options, after the
        // window's first frame (_finalizeStartupLists).
        map->setLibraryLoadDeferred(true);
        map->initSceneView(_engine, qobject_cast<QQuickWindow *>(_rootItem)
                                        ? qobject_cast<QQuickWindow *>(_rootItem)->contentItem()
                                        : qobject_cast<QQuickItem *>(_rootItem));
        map->initInspector();
    }
    readSidebarSettings();
    // The window's look before it shows, so the first frame has it.
    displaySettingsChanged();
    inspectorSettingsChanged();

    if (QQuickItem *loader = findRootChild("applicationWindowLoader_"))
        loader->setProperty("visible", true);
    _rootItem->setProperty("visible", true);
    _osxSupport->setMainWindowFullSizeStyle();
    if (QObject *layout = findRootObject("mapLayoutItem"))
        layout->setProperty("topBarExtendsWindowTitle", XAOSXSupport::isMacOSX10Plus() && !XAOSXSupport::isMacOSX13Plus());

    XAStartupTimes::mark("work-area-set-up");
    // The library and the Inbox follow at once: the window's next frame
    // shows the work area with its list.
    _finalizeStartupLists();
}

void MainWindowQMLIntegrated::_finalizeStartupLists()
{
    xaDebug() << "void MainWindowQMLIntegrated::_finalizeStartupLists()";
    if (!_rootItem || !_actionDockWidget)
        return;
    XAStartupTimes::mark("lists");
    AIActionMapWidget *map = actionMapWidget();
    // The library is built without its counts and the Inbox drawn first;
    // the counts are read on a worker connection once the Inbox is drawn
    // and written into the library when read.
    auto *libraryCounts = new XALibraryCounts(this);
    XALibraryCounts::setDeferred(true);
    loadLibrarySettings();
    if (map)
        map->setLibraryLoadDeferred(false);
    XAStartupTimes::mark("library");
    setItemSorting(-1);
    loadTaskListSettings();
    goToInbox();
    XAStartupTimes::mark("inbox");
    XALibraryCounts::setDeferred(false);
    connect(libraryCounts, &XALibraryCounts::applied, libraryCounts, &QObject::deleteLater);
    // What reads the database after the list (the library's counts, today's
    // reminders and the badge, the preloads) waits for the Inbox drawn.
    connect(
        this, &MainWindowQMLIntegrated::firstListDrawn, this,
        [this, libraryCounts]() {
            AIActionMapWidget *map = actionMapWidget();
            QList<ProjectListModel *> models;
            if (map)
                models = {map->focusModel(), map->projectModel(), map->contextModel()};
            libraryCounts->readAndApply(models, map && map->projectModel() ? map->projectModel()->authenticationLevel()
                                                                         : 0);
            _buildAfterFirstList();
            // The dialogs and the work area's hidden panes and pickers
            // while the counts are read.
            if (_rootItem)
                QMetaObject::invokeMethod(_rootItem, "loadLaterParts");
            QTimer::singleShot(200, this, &MainWindowQMLIntegrated::delayedStartupOptions);
            QTimer::singleShot(3000, this, &MainWindowQMLIntegrated::delayedStartupOptionsPhase2);
        },
        Qt::QueuedConnection);
    signalFirstListDrawn();

    if (map)
        connect(map, &AIActionMapWidget::projectDockResized, this, &MainWindowQMLIntegrated::projectDockResized);
    setNextDaybreakTimer();
    globalEndLoadAnimation();
    _startupPrepIsRunning = false;
    if (_splashView)
        _splashView->hide();
    runPendingDesktopRequests();
}

void MainWindowQMLIntegrated::_buildAfterFirstList()
{
    XAStartupTimes::mark("after-list");
    if (_osxSupport)
        _osxSupport->initStatusBarItemPopover();
    createQuickAddWindows();
    finishDesktopStartup();
    XAStartupTimes::mark("after-list-desktop");
}

void MainWindowQMLIntegrated::releaseFrameHold()
{
    if (!_frameHold)
        return;
    _frameHold->release();
    _frameHold->deleteLater();
    _frameHold = nullptr;
}

void MainWindowQMLIntegrated::signalFirstListDrawn()
{
    if (_firstListDrawn)
        return;
    auto *window = qobject_cast<QQuickWindow *>(_rootItem);
    if (!window || !window->isVisible()) {
        releaseFrameHold();
        _firstListDrawn = true;
        emit firstListDrawn();
        return;
    }
    AIActionMapWidget *map = actionMapWidget();
    if (map && map->rebuildPending()) {
        QTimer::singleShot(5, this, &MainWindowQMLIntegrated::signalFirstListDrawn);
        return;
    }
    releaseFrameHold();
    // The rows exist: the next frame the window draws shows them. The
    // frame is asked for again until it comes (at most a few seconds:
    // a window that draws nothing does not hold up what follows).
    _firstListDrawn = true;
    auto emitted = std::make_shared<bool>(false);
    auto asking = new QTimer(this);
    asking->setInterval(100);
    auto once = [this, emitted, asking]() {
        if (*emitted)
            return;
        *emitted = true;
        asking->stop();
        asking->deleteLater();
        emit firstListDrawn();
    };
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        window, &QQuickWindow::frameSwapped, this,
        [connection, once]() {
            disconnect(*connection);
            once();
        },
        Qt::DirectConnection);
    connect(asking, &QTimer::timeout, window, &QQuickWindow::update);
    asking->start();
    QTimer::singleShot(5000, this, once);
    window->update();
}

void MainWindowQMLIntegrated::delayedStartupOptions()
{
    if (QObject *layout = findRootObject("mapLayoutItem"))
        QMetaObject::invokeMethod(layout, "preloadInspector");
    // The badge's count and today's reminders are read on workers, as after
    // a write, and shown when read: the window stays free.
    scheduleAppBadgeUpdate();
}

void MainWindowQMLIntegrated::delayedStartupOptionsPhase2()
{
    if (QObject *layout = findRootObject("mapLayoutItem")) {
        QMetaObject::invokeMethod(layout, "preloadProjectInspector");
        QMetaObject::invokeMethod(layout, "preloadContextInspector");
        QMetaObject::invokeMethod(layout, "preloadDashboardInspector");
    }
}

#include "controllers/mainwindow/MainWindowStartup.h"
#include "controllers/mainwindow/MainWindowSettings.h"

#include "controllers/mainwindow/MainWindowGeometry.h"
#include "controllers/mainwindow/MainWindowLook.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/AppGlobals.h"
#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XAStartupTimes.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "models/XALibraryCounts.h"
#include "platform/XAOSXSupport.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "ui/MyDayWindow.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>

#include <memory>

MainWindowStartup::MainWindowStartup(MainWindowQMLIntegrated *window)
    : QObject(window), _w(window)
{
}

QQuickWindow *MainWindowStartup::window() const
{
    return qobject_cast<QQuickWindow *>(_w->appMainWindow());
}

QQuickItem *MainWindowStartup::findRootChild(const char *objectName) const
{
    if (!_w->appMainWindow())
        return nullptr;
    const QString name = QLatin1String(objectName);
    if (QQuickWindow *root = window()) {
        if (QQuickItem *found = XAQMLHelper::findVisualItem(root->contentItem(), name))
            return found;
    }
    return _w->appMainWindow()->findChild<QQuickItem *>(name);
}

QObject *MainWindowStartup::findRootObject(const char *objectName) const
{
    if (QQuickItem *item = findRootChild(objectName))
        return item;
    return _w->appMainWindow() ? _w->appMainWindow()->findChild<QObject *>(QLatin1String(objectName)) : nullptr;
}

// --- Phase 2: the root object exists --------------------------------------------

void MainWindowStartup::mainQMLObjectCreated(QObject *object, const QUrl &url)
{
    xaDebug() << "void MainWindowQMLIntegrated::mainQMLObjectCreated(QObject* object, QUrl url)" << url;
    if (!object) {
        xaDebug() << "+ BAIL > No Object";
        return;
    }
    if (!_w->engine()) {
        xaDebug() << "+ BAIL > No Engine";
        return;
    }
    XAStartupTimes::mark("root-created");
    _prepIsRunning = true;
    _w->setRootItem(object);
    setQMLRootItem(object);

    // The root binds its scale factor to "qtPixelScaleFactor".
    QQmlContext *ctx = _w->engine()->rootContext();
    ctx->setContextProperty(QStringLiteral("xaGlobalsHandler"), xaGlobalsHandler());
    ctx->setContextProperty(QStringLiteral("QtMainWindowHandler"), _w);
    ctx->setContextProperty(QStringLiteral("qtPixelScaleFactor"), pixelScaleFactor());
    ctx->setContextProperty(QStringLiteral("QtPreferencesHandler"), preferencesHandler());
    ctx->setContextProperty(QStringLiteral("QtWindowHandler"), _w);

    // What the first frame shows: the window at its place and size, the
    // library panel shown or hidden, the stored colours.
    MainWindowGeometry::apply(window(), _w->isFirstRun());
    QSettings settings;
    const int libraryStyle = _w->onStartupShowLibraryStyle();
    if (libraryStyle == 0)
        settings.setValue(QStringLiteral("MainWindow/projectDock"), 0);
    else if (libraryStyle == 1)
        settings.setValue(QStringLiteral("MainWindow/projectDock"), 1);
    ctx->setContextProperty(QStringLiteral("qtProjectDockVisible"),
                            settings.value(QStringLiteral("MainWindow/projectDock"), true).toBool());
    for (const char *name : {"sideBarFilterCalendarButtonModel", "sideBarFilterDurationButtonModel",
                             "calendarSelectionModel"})
        ctx->setContextProperty(QLatin1String(name), 0);
    if (QQuickWindow *root = window())
        root->setTitle(_w->windowTitle());
    _w->look()->applyStoredLook();

    // The controllers, menus and the work area are made from the event
    // loop while the window is hidden; it shows with the Inbox's rows.
    QTimer::singleShot(0, this, &MainWindowStartup::buildWindow);
}

void MainWindowStartup::markFrames(QQuickWindow *root)
{
    // The render thread's steps of the first frame.
    connect(root, &QQuickWindow::sceneGraphInitialized, root, [] { XAStartupTimes::mark("main-scenegraph"); },
            Qt::DirectConnection);
    auto rendering = std::make_shared<QMetaObject::Connection>();
    *rendering = connect(
        root, &QQuickWindow::beforeRendering, root,
        [rendering] {
            QObject::disconnect(*rendering);
            XAStartupTimes::mark("main-render");
        },
        Qt::DirectConnection);
    // Every frame of start-up: when its drawing began and when it was swapped.
    auto frames = std::make_shared<int>(0);
    connect(
        root, &QQuickWindow::beforeSynchronizing, root,
        [frames] {
            if (*frames < 16)
                XAStartupTimes::mark(QByteArray("draw-" + QByteArray::number(*frames + 1)).constData());
        },
        Qt::DirectConnection);
    connect(
        root, &QQuickWindow::frameSwapped, root,
        [frames] {
            if (++*frames <= 16)
                XAStartupTimes::mark(QByteArray("frame-" + QByteArray::number(*frames)).constData());
        },
        Qt::DirectConnection);
}

void MainWindowStartup::buildWindow()
{
    xaDebug() << "void MainWindowStartup::buildWindow()";
    if (!_w->appMainWindow() || !_w->engine())
        return;
    // The window stays hidden while it is assembled: its first frame shows
    // the work area with the Inbox's rows (a frame of the half-built window
    // costs as much to draw as the finished one, and delays it).
    XAStartupTimes::mark("build");
    // A window whose work area never comes (a QML fault) still shows.
    QTimer::singleShot(kShowMaxMs, this, [this]() {
        QQuickWindow *root = window();
        if (root && !_firstListDrawn)
            showMainWindow(root);
    });
    QObject *object = _w->appMainWindow();
    // The window's menu bar, toolbar and dialogs.
    QMetaObject::invokeMethod(object, "loadWindowParts");
    XAStartupTimes::mark("window-parts");
    QQmlContext *ctx = _w->engine()->rootContext();

    globalStartLoadAnimation();
    QCoreApplication::processEvents();
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus);

    // The task list controller makes the map view controller, the first
    // task model and the two context-menu proxies.
    _w->setActionDockWidget(new AIActionDockWidget(QSqlDatabase::database(QStringLiteral("MASTER")), _w));
    XAStartupTimes::mark("list-controller");
    _w->actionDockWidget()->setPrivateCloudSyncController(_w->privateCloudSyncController());
    AIActionMapWidget *map = _w->actionMapWidget();
    if (map)
        map->setPrivateCloudSyncController(_w->privateCloudSyncController());
    connect(_w->actionDockWidget(), &AIActionDockWidget::actionModelChanged, _w, &MainWindowQMLIntegrated::changeModel);
    if (map)
        connect(map, &AIActionMapWidget::requestShowCalendarPreferences, _w,
                &MainWindowQMLIntegrated::showCalendarPreferences);

    _w->createMenuActions();
    XAStartupTimes::mark("menu-actions");
    _w->createUIConnections();
    _w->createImportPrintHelpConnections();
    XAStartupTimes::mark("ui-connections");
    _w->reloadNetworkSettings();
    _w->createSyncServer();
    XAStartupTimes::mark("sync-server");

    // The desktop integration object of the main window.
    QSettings settings;
    const int windowStyle = settings.value(QStringLiteral("displayLibraryUIWindowsStyleV5Selection"), 5).toInt();
    XAOSXSupport *osx = new XAOSXSupport(window(), windowStyle, XAOSXSupport::isMacOSX10Plus(), _w);
    _w->setOsxSupport(osx);
    osx->registerAppDelegates();
    osx->enableFullScreenSupport(window());
    connect(osx, &XAOSXSupport::goToProjectRequested, _w, &MainWindowQMLIntegrated::goToProject);
    connect(osx, &XAOSXSupport::goToContextRequested, _w, &MainWindowQMLIntegrated::goToContext);
    connect(osx, &XAOSXSupport::addItemRequestedByOSService, _w, &MainWindowQMLIntegrated::addItemRequestedByOSService);
    connect(osx, &XAOSXSupport::addDroppedFileRequestedByOSService, _w,
            &MainWindowQMLIntegrated::addDroppedFileRequestedByOSService);
    osx->registerURLHandler(osx->getFirstURLSchemeFromMainBundle());
    _w->desktop()->initDesktopIntegration();
    osx->startActivityWithUID(SpecialList::Inbox, QStringLiteral("P"));
    if (map)
        connect(map, &AIActionMapWidget::escapePressed, osx, &XAOSXSupport::escapeFullScreenMode);

    XAStartupTimes::mark("connections");
    _w->createMenus();
    _w->createMenuConnections();
    XAStartupTimes::mark("menus");

    _w->privateCloudSyncController()->enableAutoUpdate(10000);

    ctx->setContextProperty(QStringLiteral("QtHandler"), map);
    ctx->setContextProperty(QStringLiteral("qtEnableInlineSidebars"), true);

    // The root's handler, set last before the work area loads: the
    // window's QML calls finalizeStartup on it once the work area is there.
    object->setProperty("applicationHandler", QVariant::fromValue(_w));
    if (!_w->startupNoticeText().isEmpty())
        QTimer::singleShot(300, _w, &MainWindowQMLIntegrated::_showStartupNotice);
    loadAppFrontend();
    XAStartupTimes::mark("work-area-qml");
    emit _w->mainWindowReady(object);
}

void MainWindowStartup::loadAppFrontend()
{
    xaDebug() << "void MainWindowQMLIntegrated::loadAppFrontend()";
    if (_w->appMainWindow())
        QMetaObject::invokeMethod(_w->appMainWindow(), "loadMapExtContainer");
}

// --- Phase 3: the work area is loaded ---------------------------------------------

void MainWindowStartup::finalizeStartup()
{
    xaDebug() << "void MainWindowQMLIntegrated::finalizeStartup()";
    QTimer::singleShot(1, this, &MainWindowStartup::runFinalizeStartup);
}

void MainWindowStartup::runFinalizeStartup()
{
    xaDebug() << "void MainWindowStartup::runFinalizeStartup()";
    if (!_w->appMainWindow() || !_w->actionDockWidget())
        return;
    XAStartupTimes::mark("finalize");
    AIActionMapWidget *map = _w->actionMapWidget();
    QQuickWindow *root = window();
    if (map) {
        map->startupFinised();
        // The library loads once, with its stored view options, after the
        // window's first frame (finalizeStartupLists).
        map->setLibraryLoadDeferred(true);
        map->initSceneView(_w->engine(), root ? root->contentItem() : qobject_cast<QQuickItem *>(_w->appMainWindow()));
        map->initInspector();
    }
    _w->settings()->readSidebarSettings();
    // The window's look before it shows, so the first frame has it.
    _w->settings()->displaySettingsChanged();
    _w->settings()->inspectorSettingsChanged();

    // The window itself shows once the Inbox's rows exist
    // (signalFirstListDrawn).
    if (QQuickItem *loader = findRootChild("applicationWindowLoader_"))
        loader->setVisible(true);
    _w->osxSupport()->setMainWindowFullSizeStyle();
    // The work area binds topBarExtendsWindowTitle to the window's look.

    XAStartupTimes::mark("work-area-set-up");
    // The library and the Inbox follow at once: the window's next frame
    // shows the work area with its list.
    finalizeStartupLists();
}

void MainWindowStartup::finalizeStartupLists()
{
    xaDebug() << "void MainWindowStartup::finalizeStartupLists()";
    if (!_w->appMainWindow() || !_w->actionDockWidget())
        return;
    XAStartupTimes::mark("lists");
    _listsLoading.start();
    AIActionMapWidget *map = _w->actionMapWidget();
    // The library is built without its counts and the Inbox drawn first;
    // the counts are read on a worker connection once the Inbox is drawn
    // and written into the library when read.
    auto *libraryCounts = new XALibraryCounts(_w);
    XALibraryCounts::setDeferred(true);
    _w->settings()->loadLibrarySettings();
    if (map)
        map->setLibraryLoadDeferred(false);
    XAStartupTimes::mark("library");
    _w->settings()->setItemSorting(-1);
    _w->settings()->loadTaskListSettings();
    _w->goToInbox();
    XAStartupTimes::mark("inbox");
    XALibraryCounts::setDeferred(false);
    connect(libraryCounts, &XALibraryCounts::applied, libraryCounts, &QObject::deleteLater);
    // What reads the database after the list (the library's counts, today's
    // reminders and the badge, the preloads) waits for the Inbox drawn.
    connect(
        _w, &MainWindowQMLIntegrated::firstListDrawn, this,
        [this, libraryCounts]() {
            AIActionMapWidget *map = _w->actionMapWidget();
            QList<ProjectListModel *> models;
            if (map)
                models = {map->focusModel(), map->projectModel(), map->contextModel()};
            libraryCounts->readAndApply(models, map && map->projectModel() ? map->projectModel()->authenticationLevel()
                                                                         : 0);
            buildAfterFirstList();
            // The work area's task panel while the counts are read (the
            // dialogs and the other hidden panes come when first asked for).
            if (_w->appMainWindow())
                QMetaObject::invokeMethod(_w->appMainWindow(), "loadLaterParts");
            QTimer::singleShot(200, this, &MainWindowStartup::delayedStartupOptions);
            QTimer::singleShot(3000, this, &MainWindowStartup::delayedStartupOptionsPhase2);
        },
        Qt::QueuedConnection);
    signalFirstListDrawn();

    if (map)
        connect(map, &AIActionMapWidget::projectDockResized, _w->desktop(), &MainWindowDesktop::projectDockResized);
    _w->desktop()->setNextDaybreakTimer();
    globalEndLoadAnimation();
    _prepIsRunning = false;
    _w->desktop()->runPendingDesktopRequests();
}

void MainWindowStartup::buildAfterFirstList()
{
    XAStartupTimes::mark("after-list");
    if (_w->osxSupport())
        _w->osxSupport()->initStatusBarItemPopover();
    _w->desktop()->finishDesktopStartup();
    XAStartupTimes::mark("after-list-desktop");
}

void MainWindowStartup::showMainWindow(QQuickWindow *root)
{
    if (root->isVisible())
        return;
    XAStartupTimes::mark("show");
    if (XAStartupTimes::enabled())
        markFrames(root);
    root->setVisible(true);
    XAStartupTimes::mark("shown");
}

void MainWindowStartup::signalFirstListDrawn()
{
    if (_firstListDrawn)
        return;
    QQuickWindow *root = window();
    AIActionMapWidget *map = _w->actionMapWidget();
    if (root && map && map->rebuildPending() && _listsLoading.isValid() && _listsLoading.elapsed() < kShowMaxMs) {
        QTimer::singleShot(5, this, &MainWindowStartup::signalFirstListDrawn);
        return;
    }
    _firstListDrawn = true;
    // The list is drawn with the window's first frame; the splash goes
    // then, so the screen is never without one of them.
    auto emitted = std::make_shared<bool>(false);
    auto asking = root ? new QTimer(this) : nullptr;
    auto once = [this, emitted, asking]() {
        if (*emitted)
            return;
        *emitted = true;
        if (asking) {
            asking->stop();
            asking->deleteLater();
        }
        emit _w->firstListDrawn();
        _w->closeSplashView();
        emit _w->firstFrameDrawn();
    };
    if (!root) {
        once();
        return;
    }
    // The rows exist: the window's first frame shows them. The frame is
    // asked for again until it comes (at most a few seconds: a window that
    // draws nothing does not hold up what follows).
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        root, &QQuickWindow::frameSwapped, this,
        [connection, once]() {
            disconnect(*connection);
            once();
        },
        Qt::DirectConnection);
    asking->setInterval(100);
    connect(asking, &QTimer::timeout, root, &QQuickWindow::update);
    asking->start();
    QTimer::singleShot(5000, this, once);
    showMainWindow(root);
    root->update();
}

void MainWindowStartup::delayedStartupOptions()
{
    if (QObject *layout = findRootObject("mapLayoutItem"))
        QMetaObject::invokeMethod(layout, "preloadInspector");
    // The badge's count and today's reminders are read on workers, as after
    // a write, and shown when read: the window stays free.
    _w->scheduleAppBadgeUpdate();
}

void MainWindowStartup::delayedStartupOptionsPhase2()
{
    if (QObject *layout = findRootObject("mapLayoutItem")) {
        QMetaObject::invokeMethod(layout, "preloadProjectInspector");
        QMetaObject::invokeMethod(layout, "preloadContextInspector");
        QMetaObject::invokeMethod(layout, "preloadDashboardInspector");
    }
}

#pragma once
// The real main window for a benchmark: the program's globals, the
// controller, the engine with the start-up context, mainOSX.qml loaded and
// the start-up waited for (at most waitMs). The open database is MASTER.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/AppGlobals.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/XAMyDayHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <cstdio>
#include "ui/XAQuickItemViewDrag.h"
#include "platform/XASystemTimeZone.h"

// Before the application object: offscreen unless another platform is
// asked for, HOME and the XDG folders inside home (the window's settings
// stay away from the user's), Qt Quick drawn in software.
inline void prepareBenchWindowProcess(const QTemporaryDir &home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    // The system's time zone named as the program names it at start.
    XASystemTimeZone::pin();
}

// After it: the names the settings are kept under.
// One turn of the program's event loop, run from main(): the posted events,
// then the objects given to deleteLater() (a list's previous model and rows),
// which processEvents() outside an event loop leaves alone. Without them
// every replaced list would stay in memory for the rest of the run.
inline void benchEventLoopTurn()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void nameBenchApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("plomvander"));
    QCoreApplication::setApplicationName(QStringLiteral("Quenmark"));
}

inline MainWindowQMLIntegrated *startBenchMainWindow(int waitMs)
{
    _xaTheme = new XATheme(nullptr);
    _xaGlobalsHandler = new XAGlobalsHandler(nullptr);
    _mydayHandler = new XAMyDayHandler(nullptr);
    _preferencesHandler = new PreferencesHandler(nullptr);
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    XAQuickItemViewDrag::registerQmlTypes();
    ActionModel::installProjectLookup();
    auto *controller = new MainWindowQMLIntegrated(nullptr);
    _mainController = controller;
    auto *engine = new QQmlApplicationEngine;
    controller->setEngine(engine);
    XAQMLHelper::setAppImportPath(engine);
    QObject::connect(engine, &QQmlApplicationEngine::objectCreated, controller,
                     &MainWindowQMLIntegrated::mainQMLObjectCreated);
    QQmlContext *ctx = engine->rootContext();
    ctx->setContextProperty("__showOnStartup", false);
    ctx->setContextProperty("__showAsVibrancy", false);
    ctx->setContextProperty("__windowTopInset", QVariant(0));
    ctx->setContextProperty("__x", QVariant(0));
    ctx->setContextProperty("__y", QVariant(0));
    ctx->setContextProperty("__width", 1400);
    ctx->setContextProperty("__height", 900);
    ctx->setContextProperty("__xaGlobalsHandler", _xaGlobalsHandler);
    ctx->setContextProperty("qtPixelScaleFactor", 1.0);
    engine->load(QUrl("qrc:///QMLUI/mainOSX.qml"));
    QElapsedTimer wait;
    wait.start();
    while ((controller->startupPrepIsRunning() || !controller->actionDockWidget()) && wait.elapsed() < waitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return controller;
}

// The work area alone in a window of the given size, as the scene's
// benchmarks use it: a dock and its map widget on the database, the work
// area's QML loaded, its scene set up and start-up ended.
struct BenchWorkArea
{
    QQmlApplicationEngine engine;
    AIActionDockWidget *dock = nullptr;
    QQuickWindow *window = nullptr;
    AIActionMapWidget *map() const { return dock->mapWidget(); }

    // withLibraryPanel: a stand-in for the main window's library panel
    // beside the work area. The work area asks for it on every list switch;
    // in the program it is found at once, without it each switch walks the
    // whole scene looking for it.
    BenchWorkArea(QSqlDatabase db, int width, int height, bool withLibraryPanel = false)
    {
        // The work area's own QML types (the pickers' popover among them):
        // without them its QML does not load, and the scene runs without
        // its container and scroll view.
        XAQuickItemViewDrag::registerQmlTypes();
        dock = new AIActionDockWidget(db);
        engine.loadData(QStringLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                       "Window { width: %1; height: %2; visible: true\n%3"
                                       "  Loader { anchors.fill: parent; source: \"qrc:/QMLUI/Map/MapExtContainer.qml\" } }")
                            .arg(width)
                            .arg(height)
                            .arg(withLibraryPanel ? QStringLiteral(
                                     "  Item { objectName: \"menu_content_\"; property string selectedUID; property int "
                                     "selectedTab; property bool isInSourceDragOperation: false; function endEdit(commit) "
                                     "{ } }\n")
                                                  : QString())
                            .toUtf8());
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QCoreApplication::processEvents();
        map()->initSceneView(&engine, window->contentItem());
        map()->startupFinised();
        if (!XAQMLHelper::findVisualItem(window->contentItem(), QStringLiteral("mapScrollView")))
            std::fprintf(stderr, "THE WORK AREA'S QML DID NOT LOAD: its figures are not the program's\n");
    }
    ~BenchWorkArea()
    {
        map()->resetSceneView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete dock;
        delete window;
    }
    BenchWorkArea(const BenchWorkArea &) = delete;
    BenchWorkArea &operator=(const BenchWorkArea &) = delete;
};

#pragma once
// The work area alone in a window: Map/MapExtContainer.qml loaded in a
// plain Window, the scene of a task list controller set up on it. For tests
// of nodes, lines and views that need no main window.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>
#include "ui/XAQuickItemViewDrag.h"

namespace WorkAreaWindow {

// Loads the work area in a window of `size` (background `color`, or the
// window's own when empty), waits for its QML, runs `beforeScene`, then
// sets up `dock`'s scene and ends its start-up. Failures are test failures.
inline void open(QQmlApplicationEngine *&engine, QQuickWindow *&window, AIActionDockWidget *dock, QObject *owner,
                 QSize size, const QString &color, const std::function<void()> &beforeScene = {})
{
    // The work area's own items (its pickers' balloon among them) are
    // known before its QML loads.
    XAQuickItemViewDrag::registerQmlTypes();
    engine = new QQmlApplicationEngine(owner);
    const QString colorLine = color.isEmpty() ? QString() : QStringLiteral("; color: \"%1\"").arg(color);
    engine->loadData(QStringLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                    "Window { width: %1; height: %2; visible: true%3\n"
                                    "  Loader { anchors.fill: parent; source: \"qrc:/QMLUI/Map/MapExtContainer.qml\" } }")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(colorLine)
                         .toUtf8());
    QVERIFY(!engine->rootObjects().isEmpty());
    window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window, 60000));
    QQuickItem *loader = window->contentItem()->childItems().value(0);
    QVERIFY(loader);
    QTRY_VERIFY(loader->property("item").value<QObject *>());
    if (beforeScene)
        beforeScene();
    dock->mapWidget()->initSceneView(engine, window->contentItem());
    QVERIFY(dock->mapWidget()->sceneRoot());
    dock->mapWidget()->startupFinised();
}

// Frees the nodes before the QML they live in, then the controller and the
// engine with its window.
inline void close(QQmlApplicationEngine *&engine, AIActionDockWidget *&dock)
{
    if (dock)
        dock->mapWidget()->resetSceneView();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete dock;
    dock = nullptr;
    delete engine;
    engine = nullptr;
}

} // namespace WorkAreaWindow

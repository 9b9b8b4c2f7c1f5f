#pragma once
// The main window as main() builds it, on the library fixture database:
// the global objects, the controller, the engine with the start-up
// properties, mainOSX.qml loaded offscreen, waited for until start-up ends.
#include "../models/LibraryFixture.h"
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/taskpanel/TaskPanelController.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "models/XALibraryCounts.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/AICommentInspector.h"
#include "ui/XAMyDayHandler.h"
#include "ui/XAQuickItemViewDrag.h"
#include "core/LocaleHelper.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace MainWindowHarness {

// Every item below item (itself included) with that object name, in tree order.
inline void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item)
        return;
    if (item->objectName() == name)
        out << item;
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}

// The open note window of an item.
inline AICommentInspector *noteWindow(const QString &uid)
{
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        auto *note = qobject_cast<AICommentInspector *>(w);
        if (note && note->taskUID() == uid && note->isVisible())
            return note;
    }
    return nullptr;
}

// Once per process: the global objects main() makes before the window.
inline void createGlobals()
{
    if (_xaTheme)
        return;
    _xaTheme = new XATheme(nullptr);
    _xaGlobalsHandler = new XAGlobalsHandler(nullptr);
    _mydayHandler = new XAMyDayHandler(nullptr);
    _preferencesHandler = new PreferencesHandler(nullptr);
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<LocaleHelper>("com.plomvander.LocaleHelper", 1, 0, "LocaleHelper");
    XAQuickItemViewDrag::registerQmlTypes();
}

struct Window
{
    MainWindowQMLIntegrated *controller = nullptr;
    QQmlApplicationEngine *engine = nullptr;
    QQuickWindow *root = nullptr;
    QStringList warnings;

    AIActionDockWidget *dock() const { return controller->actionDockWidget(); }
    AIActionMapWidget *map() const { return controller->actionMapWidget(); }
    TaskPanelController *taskPanel() const { return dock()->taskPanel(); }
    ActionModel *model() const { return dock()->model(); }
    QQuickItem *item(const char *name) const
    {
        return XAQMLHelper::findVisualItem(root ? root->contentItem() : nullptr, QLatin1String(name));
    }

    // Scrolls the first Flickable around `area` so that it shows `area` 200 px below its top.
    static void scrollTo(QQuickItem *area)
    {
        for (QQuickItem *p = area ? area->parentItem() : nullptr; p; p = p->parentItem()) {
            if (p->inherits("QQuickFlickable")) {
                const qreal y = area->mapToItem(p->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
                p->setProperty("contentY", qMax(0.0, y - 200));
                return;
            }
        }
    }

    // The texts of the work area's task nodes in scene order
    // (title|uid|level|open or done); the list's root node is left out.
    QStringList rowTexts() const
    {
        QStringList out;
        QQuickItem *container = item("mapContainer");
        if (!container)
            return out;
        for (QQuickItem *node : container->childItems()) {
            if (!node->isEnabled() || node->property("_itemLevel").toInt() < 1)
                continue;
            const QVariant title = node->property("itemTitle");
            if (!title.isValid())
                continue;
            out << title.toString() + QLatin1Char('|') + node->property("itemUID").toString() + QLatin1Char('|')
                       + QString::number(node->property("_itemLevel").toInt() - 1) + QLatin1Char('|')
                       + (node->property("itemCompleted").toBool() ? QStringLiteral("done") : QStringLiteral("open"));
        }
        return out;
    }

    // Shows a project's list and selects one of its tasks; false when the
    // task's node or the selection does not come within a minute.
    bool selectTaskOfProject(const QString &project, const QString &uid)
    {
        controller->goToProject(project);
        if (!QTest::qWaitFor([&]() { return node(uid) != nullptr; }, 60000))
            return false;
        map()->selectItemByUID(uid, false);
        return QTest::qWaitFor([&]() { return map()->currentUID() == uid; }, 60000);
    }

    // The node of a task in the work area.
    QQuickItem *node(const QString &uid) const
    {
        QQuickItem *container = item("mapContainer");
        if (!container)
            return nullptr;
        for (QQuickItem *n : container->childItems())
            if (n->isEnabled() && n->property("itemUID").toString() == uid && n->property("_itemLevel").toInt() >= 1)
                return n;
        return nullptr;
    }

    // Makes the window the active one and waits until the window system has
    // delivered every focus change before (those a closed menu sets off
    // included). A focus change that arrives late makes the application
    // inactive for a moment, and that closes any popup open by then: call
    // this before opening a menu.
    bool settleFocus()
    {
        QGuiApplication::sync();
        root->requestActivate();
        if (!QTest::qWaitForWindowActive(root, 60000))
            return false;
        QGuiApplication::sync();
        QCoreApplication::processEvents();
        return root->isActive();
    }

    // Builds the window on a fresh fixture database; true when start-up ended.
    bool open() { return start() && waitStarted(); }

    // A restart: a new window on the library file and the settings the last
    // one left (close() that one first); true when start-up ended.
    bool reopen() { return start(false) && waitStarted(); }

    // The first half of open(): the window's QML is loaded, the rest of
    // start-up still to come from the event loop. Not fresh: the library
    // file and the settings stay as they are.
    bool start(bool fresh = true)
    {
        createGlobals();
        if (fresh) {
            TestEnvironment::clearSettings();
            QSettings().setValue("firstRunDialog5Disabled", 1);
        }
        dropSettingsCaches();
        if (fresh)
            LibraryFixture::build();
        ActionModel::installProjectLookup();
        controller = new MainWindowQMLIntegrated(nullptr);
        _mainController = controller;
        engine = new QQmlApplicationEngine;
        QObject::connect(engine, &QQmlEngine::warnings, engine, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings << e.toString();
        });
        controller->setEngine(engine);
        XAQMLHelper::setAppImportPath(engine);
        QObject::connect(engine, &QQmlApplicationEngine::objectCreated, controller,
                         &MainWindowQMLIntegrated::mainQMLObjectCreated);
        const QRect rect = MainWindowQMLIntegrated::getWindowRectFromSettings();
        QQmlContext *ctx = engine->rootContext();
        ctx->setContextProperty("__showOnStartup", MainWindowQMLIntegrated::windowShowFrameOnStartup());
        ctx->setContextProperty("__showAsVibrancy", false);
        ctx->setContextProperty("__windowTopInset", 0);
        ctx->setContextProperty("__x", rect.left());
        ctx->setContextProperty("__y", rect.top());
        ctx->setContextProperty("__width", rect.width());
        ctx->setContextProperty("__height", rect.height());
        ctx->setContextProperty("__xaGlobalsHandler", _xaGlobalsHandler);
        ctx->setContextProperty("qtPixelScaleFactor", 1.0);
        engine->load(QUrl("qrc:///QMLUI/mainOSX.qml"));
        if (engine->rootObjects().isEmpty())
            return false;
        root = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        return root != nullptr;
    }

    bool waitStarted()
    {
        // Start-up is over and the library's counts, read after the first
        // list is drawn, have arrived; so have the badge's count and today's
        // reminders, read on workers shortly after.
        return QTest::qWaitFor(
            [this]() {
                return root->isVisible() && !controller->startupPrepIsRunning()
                    && !controller->findChild<XALibraryCounts *>() && controller->reminderScheduler()
                    && !controller->appBadgeUpdatePending();
            },
            60000);
    }

    void close()
    {
        delete engine;
        engine = nullptr;
        setQMLRootItem(nullptr);
        delete controller;
        controller = nullptr;
        _mainController = nullptr;
        root = nullptr;
    }
};

// The uids of the rows My Day's task list shows, sorted, its internal rows
// (headings) left out.
inline QStringList myDayRows()
{
    QStringList out;
    auto *model = qobject_cast<QAbstractItemModel *>(mydayHandler()->taskModel());
    if (!model)
        return out;
    const int uidColumn = ActionModel::getColumnFromFieldName("uid");
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString uid = model->index(r, uidColumn).data(Qt::EditRole).toString();
        if (!uid.startsWith("INTERNAL"))
            out << uid;
    }
    out.sort();
    return out;
}

// Presses on a row, drags it 30 pixels down and lets go, with the drag
// itself answered "ignored"; returns how many drags the row started.
inline int dragRowAndLetGo(QQuickWindow *root, QQuickItem *row)
{
    int started = 0;
    XAQuickItemViewDrag::setDragRunner([&](QDrag *, Qt::DropActions) {
        ++started;
        return Qt::IgnoreAction;
    });
    const QPoint from = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mousePress(root, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(root, from + QPoint(0, 12));
    QTest::mouseMove(root, from + QPoint(0, 30));
    QTest::mouseRelease(root, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 30));
    XAQuickItemViewDrag::setDragRunner(nullptr);
    return started;
}

} // namespace MainWindowHarness

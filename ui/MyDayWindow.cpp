/*
 * Builds the My Day window on first need and shows, hides or toggles it. Showing and toggling both
 * run initMyDayView() first, which returns at once when a usable window exists, and then go
 * through showMyDay(). Each show or hide also stores "1" or "0" under
 * restoreStateMyDayViewOnStartup. The functions share the globals _mydayView and _mydayHandler,
 * and the handler must exist before a window can be made. Callers get the functions in the unnamed
 * namespace through myDayWindowHooks().
 */
#include "ui/MyDayWindow.h"

#include "core/AppGlobals.h"
#include "core/XAEscapeCloser.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XAMyDayHandler.h"
#include "ui/XASideViewContent.h"
#include "preferences/XAGlobalsHandler.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include "ui/XAQuickItemViewDrag.h"
#include "ui/XASymbol.h"
#include <QScreen>
#include <QSettings>
#include <QSurfaceFormat>

namespace {
const char kRootUrl[] = "qrc:///myday/QMLUI/MyDay/XAMyDayOverlay.qml";

void writeRestoreState(const char *value)
{
    // sync() writes the value out at once instead of leaving it to the event loop, so it survives
    // an abrupt end of the program.
    QSettings settings;
    settings.setValue("restoreStateMyDayViewOnStartup", value);
    settings.sync();
}

void applyVibrancy()
{
    // handle() is null until the native window exists; show() creates it, which is why showMyDay()
    // calls this after show().
    if (_mydayView->handle())
        _mydayHandler->setVibrancy(_mydayView->handle());
}

// Shows the window; with its root item, tells the overlay and rebuilds the
// task panel (reload requests while hidden only marked it stale).
void showMyDay(const QString &preloadTaskList, bool statusBarColor)
{
    _mydayView->show();
    _mydayView->raise();
    applyVibrancy();
    QQuickItem *root = _mydayView->rootObject();
    // Without a root item the window is already on screen, but the stored state stays as it was
    // and the handler is not told.
    if (!root)
        return;
    QMetaObject::invokeMethod(root, "showAsOverlay", Q_ARG(QVariant, preloadTaskList));
    writeRestoreState("1");
    _mydayHandler->windowShown();
    if (statusBarColor)
        XATheme::loadNativeStatusBarColorForMyDayView();
}
} // namespace

// The calendar side bar at start: displayCalSidebarUIShowOnStartup 1 opens
// it, 0 closes it, anything else keeps the last state (MainWindow/calendarDock).
void _loadMyDayViewSettings()
{
    if (!_mydayHandler)
        return;
    QSettings settings;
    // With no stored choice a tiny screen gets 0 (closed); other screens get 2, which matches
    // neither branch below and so keeps the last state.
    const int fallback = (xaTheme() && xaTheme()->runsOnTinyScreen()) ? 0 : 2;
    const int onStartup = settings.value("displayCalSidebarUIShowOnStartup", fallback).toInt();
    if (onStartup == 1)
        settings.setValue("MainWindow/calendarDock", 1);
    else if (onStartup == 0)
        settings.setValue("MainWindow/calendarDock", 0);
    // A missing key counts as open: on a first start with the fallback 2 nothing is written above
    // and the side bar is shown.
    if (!settings.contains("MainWindow/calendarDock") || settings.value("MainWindow/calendarDock", true).toBool())
        _mydayHandler->showCalendarSidebar();
    else
        _mydayHandler->hideCalendarSidebar();
}

void initMyDayView()
{
    // A window whose content went with its engine's main window is made
    // again.
    if (_mydayView && !_mydayView->rootObject()
        && (!_mydayView->engine() || XASideViewContent::onSharedEngine(_mydayView))) {
        // The pointer must be cleared too, or the check below would return with a deleted window
        // still in the global.
        delete _mydayView;
        _mydayView = nullptr;
    }
    if (_mydayView || !_mydayHandler)
        return;
    // Only the presence of the key counts; even a stored false makes this true.
    const bool firstRunDisabled = QSettings().contains("firstRunDialog5Disabled");

    // Calendar entries of My Day are dragged with the drag item.
    XAQuickItemViewDrag::registerQmlTypes();
    XASymbol::registerQmlTypes();
    // On the main window's engine when there is one (ui/XASideViewContent.h).
    _mydayView = new QQuickView(XASideViewContent::sharedEngine(), nullptr);
    _mydayView->setTitle(QObject::tr("My Day"));
    _mydayView->setColor(Qt::transparent);
    // The alpha channel lets the transparent background show what lies behind the window. The
    // format has to be set before the native window is created.
    QSurfaceFormat format = _mydayView->format();
    format.setAlphaBufferSize(8);
    _mydayView->setFormat(format);
    _mydayView->setClearBeforeRendering(true);

    // Context properties come before load(), because bindings that use these names are evaluated
    // while the QML is loading.
    QQmlContext *ctx = XASideViewContent::context(_mydayView);
    ctx->setContextProperty("xaGlobalsHandler", xaGlobalsHandler());
    ctx->setContextProperty("QtMyDayHandler", _mydayHandler);
    _mydayHandler->setWindowLook(pixelScaleFactor(), !firstRunDisabled);
    if (!XASideViewContent::onSharedEngine(_mydayView))
        XAQMLHelper::setAppImportPath(_mydayView->engine());
    xaDebug() << "LOADING XAMyDayOverlay FROM " << kRootUrl;
    XASideViewContent::load(_mydayView, QUrl(QString::fromLatin1(kRootUrl)));
    // Errors are only logged and the set-up goes on; the root object may then be null.
    if (!_mydayView->errors().isEmpty()) {
        xaDebug() << "MY DAY ERROR ++++++++++++";
        xaDebug() << _mydayView->errors().first().toString();
    }
    _mydayView->setFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    // Escape hides the window (as its close button does) unless an open
    // list or field takes it.
    XAEscapeCloser::install(_mydayView, []() {
        _mydayView->hide();
        writeRestoreState("0");
    });
    QCoreApplication::processEvents();

    const double scale = pixelScaleFactor();
    _mydayHandler->setRootObject(_mydayView->rootObject());
    _loadMyDayViewSettings();

    _mydayView->setResizeMode(QQuickView::SizeRootObjectToView);
    _mydayView->setMinimumHeight(int(260 * scale));
    _mydayView->setMinimumWidth(int(320 * scale));
    // Connected before setGeometry() below, so a size change made there already reaches the
    // handler.
    QObject::connect(_mydayView, &QWindow::widthChanged, _mydayHandler, &XAMyDayHandler::windowPrefsWidthChanged);
    QObject::connect(_mydayView, &QWindow::heightChanged, _mydayHandler, &XAMyDayHandler::windowPrefsHeightChanged);
    // This string form is matched at run time: a renamed signal or slot still compiles and fails
    // with a warning only.
    QObject::connect(_mydayView, SIGNAL(closing(QQuickCloseEvent *)), _mydayHandler,
                     SLOT(closing(QQuickCloseEvent *)));

    const int w = _mydayHandler->windowPrefsWidth();
    const int h = _mydayHandler->windowPrefsHeight();
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
    // Places the window near the top right corner. On a 1440 by 900 area at the origin with scale
    // 1 and width 400, right() is 1439, so x is 939 and y is 100.
    const int x = area.right() - w - int(100 * scale);
    const int y = area.top() + int(100 * scale);
    xaDebug() << "LOADING MY DAY AT " << x << y << w << h;
    _mydayView->setGeometry(x, y, w, h);
    xaDebug() << "initMyDayView().";
}

namespace {
// The window is made when first shown or toggled (at start-up only when it
// was open at the last quit).
void showMyDayView(const QString &preloadTaskList)
{
    initMyDayView();
    if (!_mydayView || !_mydayHandler)
        return;
    showMyDay(preloadTaskList, true);
}

void toggleMyDayView(const QString &preloadTaskList)
{
    initMyDayView();
    if (!_mydayView || !_mydayHandler)
        return;
    if (_mydayView->isVisible()) {
        _mydayView->hide();
        writeRestoreState("0");
        return;
    }
    // Passes false where showMyDayView() passes true, so a toggle does not load the native status
    // bar colour.
    showMyDay(preloadTaskList, false);
}

// Does not create the window. The state "0" is stored even when the window was already hidden.
void hideMyDayView()
{
    if (!_mydayView || !_mydayHandler)
        return;
    if (_mydayView->isVisible())
        _mydayView->hide();
    writeRestoreState("0");
}

bool myDayViewIsVisible()
{
    return _mydayView && _mydayHandler && _mydayView->isVisible();
}
} // namespace

MyDayViewHooks myDayWindowHooks()
{
    // The order must match the members of MyDayViewHooks; show and toggle have the same signature,
    // so the compiler would not notice a swap.
    return {showMyDayView, toggleMyDayView, hideMyDayView, myDayViewIsVisible};
}

namespace {
// A request made before the window exists is dropped, not remembered for later.
void setLoadAnimation(bool on)
{
    if (_mydayView && _mydayHandler)
        _mydayHandler->setLoadAnimation(on);
}
} // namespace

void globalStartLoadAnimation()
{
    setLoadAnimation(true);
}

void globalEndLoadAnimation()
{
    setLoadAnimation(false);
}

#include "ui/MyDayWindow.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XAMyDayHandler.h"
#include "preferences/XAGlobalsHandler.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>

namespace {
void writeRestoreState(const char *value)
{
    QSettings settings;
    settings.setValue("restoreStateMyDayViewOnStartup", value);
    settings.sync();
}

void showMyDay(const QString &preloadTaskList)
{
    _mydayView->show();
    if (QQuickItem *root = _mydayView->rootObject())
        QMetaObject::invokeMethod(root, "showAsOverlay", Q_ARG(QVariant, preloadTaskList));
    writeRestoreState("1");
    XATheme::loadNativeStatusBarColorForMyDayView();
}
} // namespace

void initMyDayView()
{
    if (_mydayView)
        return;
    _mydayView = new QQuickView();
    _mydayView->setTitle(QObject::tr("My Day"));
    XAQMLHelper::setAppImportPath(_mydayView->engine());
    _mydayView->rootContext()->setContextProperty("xaGlobalsHandler", xaGlobalsHandler());
    _mydayView->rootContext()->setContextProperty("QtMyDayHandler", _mydayHandler);
    _mydayView->rootContext()->setContextProperty("QtMainWindowHandler", mainController());
    _mydayView->setResizeMode(QQuickView::SizeRootObjectToView);
    _mydayView->setSource(QUrl("qrc:///myday/QMLUI/MyDay/MyDay.qml"));
    const int s100 = int(100 * pixelScaleFactor());
    _mydayView->resize(4 * s100, 6 * s100);
    for (const QQmlError &e : _mydayView->errors())
        xaDebug() << "MYDAY ERROR" << e.toString();
}

namespace {
void showMyDayView(const QString &preloadTaskList)
{
    if (!_mydayView || !_mydayHandler)
        return;
    showMyDay(preloadTaskList);
}

void toggleMyDayView(const QString &preloadTaskList)
{
    if (!_mydayView || !_mydayHandler)
        return;
    if (_mydayView->isVisible()) {
        _mydayView->hide();
        writeRestoreState("0");
        return;
    }
    showMyDay(preloadTaskList);
}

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
    return {showMyDayView, toggleMyDayView, hideMyDayView, myDayViewIsVisible};
}

namespace {
void setLoadAnimation(bool on)
{
    if (_mydayView && _mydayView->rootObject())
        _mydayView->rootObject()->setProperty("showLoadAnimation", on);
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

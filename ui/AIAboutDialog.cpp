/*
 * Sets up a fixed-size window whose content is a QML page. createPropertiesView does the work: it
 * prepares the engine, publishes the context properties, fixes the size and then loads the page,
 * so setHandler has to come before it.
 */
#include "ui/AIAboutDialog.h"

#include <QQmlContext>
#include <QQuickItem>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/XALocalNetworkAccessFactory.h"
#include "ui/XASideViewContent.h"

AIAboutDialog::AIAboutDialog(QWindow *parent)
    : QQuickView(XASideViewContent::sharedEngine(), parent)
{
    xaDebug() << "AIAboutDialog::AIAboutDialog";
}

AIAboutDialog::~AIAboutDialog()
{
    xaDebug() << "AIAboutDialog::~AIAboutDialog";
}

void AIAboutDialog::initPropertiesForQML()
{
    QQmlContext *ctx = XASideViewContent::context(this);
    ctx->setContextProperty("xaGlobalsHandler", xaGlobalsHandler());
    // The pointer is read at this moment, so a handler set later does not reach the page until
    // this runs again.
    ctx->setContextProperty("QtHandler", _handler.data());
    ctx->setContextProperty("qtPixelScaleFactor", pixelScaleFactor());
}

void AIAboutDialog::createPropertiesView()
{
    setResizeMode(QQuickView::SizeRootObjectToView);
    // A view with its own engine needs the import path and network factory set before the page
    // loads.
    if (!XASideViewContent::onSharedEngine(this)) {
        XAQMLHelper::setAppImportPath(engine());
        XALocalNetworkAccessFactory::install(engine());
    }
    initPropertiesForQML();
    const double f = pixelScaleFactor();
    // Fractions are cut: at a factor of 1.5 the window is 750 by 427.
    const int w = int(500 * f);
    const int h = int(285 * f);
    resize(w, h);
    setMinimumSize(QSize(w, h));
    setMaximumSize(QSize(w, h));
    setFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    XASideViewContent::load(this, QUrl(XAQMLHelper::getPathFromQMLFolder("AIAboutDialog.qml", true)));
    if (!errors().isEmpty())
        xaDebug() << "ABOUT QML ERROR" << errors().first().toString();
    setHeight(h);
    setProperty("pixelScaleFactor", f);
    setTitle(tr("About"));
}

void AIAboutDialog::showEvent(QShowEvent *event)
{
    // The desktop draws the window's frame and title itself here.
    QQuickView::showEvent(event);
}

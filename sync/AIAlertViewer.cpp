/*
 * Shows a QML page in a small frameless window and turns the user's answer into the allowed() or
 * denied() signal. Texts reach the page as context properties of the root context, which the
 * constructor fills with defaults before loading the page and showPairing() replaces at each
 * showing.
 */
#include "sync/AIAlertViewer.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "preferences/XAGlobalsHandler.h"

#include <QQmlContext>
#include <QQmlError>
#include <QQmlEngine>

AIAlertViewer::AIAlertViewer(QWindow *parent)
    : QQuickView(parent)
{
    XAQMLHelper::setAppImportPath(engine());
    QQmlContext *context = rootContext();
    // These must be set before setSource(), or the page's bindings would meet undefined names
    // while it loads.
    context->setContextProperty(QStringLiteral("xaGlobalsHandler"), static_cast<QObject *>(xaGlobalsHandler()));
    context->setContextProperty(QStringLiteral("QtHandler"), this);
    context->setContextProperty(QStringLiteral("QtWindow"), this);
    context->setContextProperty(QStringLiteral("qtAlertTitle"), tr("Alert"));
    context->setContextProperty(QStringLiteral("qtAlertMessage"), QString());
    context->setContextProperty(QStringLiteral("qtAlertCode"), QString());
    setResizeMode(QQuickView::SizeRootObjectToView);
    resize(380, 250);
    setSource(QUrl(XAQMLHelper::getPathFromQMLFolder(QStringLiteral("AlertViewer.qml"))));
    for (const QQmlError &e : errors())
        xaDebug() << "++++++++++++" << e.toString();
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

void AIAlertViewer::showAlertWithMessage(const QString &title, const QString &message)
{
    // The empty code also clears one left from an earlier pairing.
    showPairing(title, message, QString());
}

void AIAlertViewer::showPairing(const QString &title, const QString &message, const QString &code)
{
    rootContext()->setContextProperty(QStringLiteral("qtAlertTitle"), title);
    rootContext()->setContextProperty(QStringLiteral("qtAlertMessage"), message);
    rootContext()->setContextProperty(QStringLiteral("qtAlertCode"), code);
    show();
    raise();
    requestActivate();
}

void AIAlertViewer::allow()
{
    // Hidden before the signal, so a directly connected slot may show the window again without
    // this call hiding it afterwards.
    hide();
    emit allowed();
}

void AIAlertViewer::deny()
{
    hide();
    emit denied();
}

void AIAlertViewer::startMoveTrigger(int x, int y)
{
    _pressX = x;
    _pressY = y;
}

void AIAlertViewer::moveTrigger(int x, int y)
{
    if (x == _pressX)
        return;
    // A press at 40,12 and a pointer now at 45,10 shift a window at 100,100 to 105,98.
    setPosition(this->x() + x - _pressX, this->y() + y - _pressY);
}

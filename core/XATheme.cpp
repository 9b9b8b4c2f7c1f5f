#include "core/XATheme.h"

#include "app/AppGlobals.h"
#include "core/XADebug.h"

XATheme::XATheme(QObject *parent)
    : QObject(parent)
{
}

QString XATheme::baseFontFamily() const
{
    const QString family = applicationBaseFont();
    return family.isEmpty() ? QStringLiteral("Open Sans") : family;
}

QString XATheme::signatureColor() const
{
    return appSignatureColorCode();
}

qint64 XATheme::maxAttachmentSizeAllowed(const QString &kind)
{
    Q_UNUSED(kind)
    return qint64(15) * 1024 * 1024;
}

void XATheme::loadNativeStatusBarColorForMyDayView()
{
    xaDebug() << "void XATheme::loadNativeStatusBarColorForMyDayView()";
}

QObject *xaThemeSingletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(engine)
    Q_UNUSED(scriptEngine)
    return new XATheme(nullptr);
}

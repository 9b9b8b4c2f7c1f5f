#include "core/XAQMLHelper.h"

#include "app/AppGlobals.h"
#include "core/XADebug.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QVariant>

XAQMLHelper::XAQMLHelper(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<XAQMLHelper *>("XAQMLHelper*");
}

XAQMLHelper::~XAQMLHelper()
{
    if (_loop)
        _loop->exit(0);
}

XAQMLHelper::Responder &XAQMLHelper::responder()
{
    static Responder r;
    return r;
}

void XAQMLHelper::setResponder(Responder r)
{
    responder() = std::move(r);
}

bool XAQMLHelper::hasResponder()
{
    return bool(responder());
}

int XAQMLHelper::execDialogForApplication(const QString &windowTitle, const QString &text,
                                          const QString &informativeText, const QString &detailedText,
                                          const QString &helpButton, const QString &cancelButton,
                                          const QString &okButton)
{
    xaDebug() << "int XAQMLHelper::execDialogForApplication" << windowTitle << text;
    if (responder())
        return responder()("message", {windowTitle, text, informativeText, detailedText,
                                       helpButton, cancelButton, okButton});
    QObject *root = qmlRootItem();
    if (!root || _loop)
        return 0;
    root->setProperty("messageDialogHandler", QVariant::fromValue(this));
    QMetaObject::invokeMethod(root, "prepMessageDialog",
                              Q_ARG(QVariant, windowTitle), Q_ARG(QVariant, text),
                              Q_ARG(QVariant, informativeText), Q_ARG(QVariant, detailedText));
    QMetaObject::invokeMethod(root, "showMessageDialogWithButtons",
                              Q_ARG(QVariant, helpButton), Q_ARG(QVariant, cancelButton),
                              Q_ARG(QVariant, okButton));
    return runLoop();
}

void XAQMLHelper::quickInfoDialog(const QString &text, const QString &informativeText, const QString &buttonLabel)
{
    execDialogForApplication(text, text, informativeText, QString(), QString(), QString(), buttonLabel);
}

int XAQMLHelper::execSimpleDialogWithCloseButton(const QString &title, const QString &detailedText)
{
    return execDialogForApplication(title, title, detailedText, QString(), QString(), QString(), tr("Close"));
}

int XAQMLHelper::runLoop()
{
    _result = 0;
    QEventLoop loop;
    _loop = &loop;
    loop.exec(QEventLoop::AllEvents);
    _loop = nullptr;
    xaDebug() << "DIALOG RETURN VALUE: " << _result;
    return _result;
}

void XAQMLHelper::endDialog(const char *handlerProperty, int code)
{
    if (QObject *root = qmlRootItem())
        root->setProperty(handlerProperty, QVariant::fromValue<QObject *>(nullptr));
    _result = code;
    if (_loop)
        _loop->exit(code);
}

void XAQMLHelper::dialogCancelButtonClicked() { endDialog("messageDialogHandler", 0); }
void XAQMLHelper::dialogConfirmButtonClicked() { endDialog("messageDialogHandler", 1); }
void XAQMLHelper::dialogInfoButtonClicked() { endDialog("messageDialogHandler", 2); }

QString XAQMLHelper::getPathFromQMLFolder(const QString &filename, bool includeURLDescriptor)
{
    Q_UNUSED(includeURLDescriptor)
    const QString path = QStringLiteral("qrc:/QMLUI/") + filename;
    xaDebug() << "QString XAQMLHelper::getPathFromQMLFolder" << path;
    return path;
}

void XAQMLHelper::setAppImportPath(QQmlEngine *engine)
{
    if (!engine)
        return;
    xaDebug() << "void XAQMLHelper::setAppImportPath" << engine->importPathList() << engine->pluginPathList();
    // The program's own module folder next to the executable, if it has one;
    // the system's QML modules stay in the list.
    const QString own = QCoreApplication::applicationDirPath() + "/qml";
    if (QDir(own).exists()) {
        QStringList imports = engine->importPathList();
        if (!imports.contains(own))
            engine->addImportPath(own);
    }
    engine->addImportPath(QStringLiteral("qrc:/QMLUI/imports"));
    xaDebug() << "import paths now" << engine->importPathList();
}

QString XAQMLHelper::getSharedFilesFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return QString();
    const QString path = base + "/shared-files";
    if (QDir(path).exists())
        return path;
    if (QDir().mkpath(path)) {
        xaDebug() << "Created app data /shared-files directory. " << path;
        return path;
    }
    xaDebug() << "Failed to create app data /shared-files directory. " << path;
    return QString();
}

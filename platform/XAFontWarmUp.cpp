/*
 * Runs two font loads, each on a worker thread that is started at most once, and joins them in
 * wait(), which the destructor calls before the QThread objects are deleted.
 */
#include "platform/XAFontWarmUp.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QThread>

#include <fontconfig/fontconfig.h>

XAFontWarmUp::XAFontWarmUp() = default;

XAFontWarmUp::~XAFontWarmUp()
{
    wait();
}

void XAFontWarmUp::startConfig()
{
    if (_config)
        return;
    // fontconfig is thread-safe; Qt's own FcInit() later finds the
    // configuration loaded.
    _config.reset(QThread::create([] { FcInit(); }));
    _config->setObjectName(QStringLiteral("font config warm-up"));
    _config->start();
}

void XAFontWarmUp::startDatabase()
{
    // The font database needs a QGuiApplication; with another application object or none, nothing
    // is started.
    if (_database || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    _database.reset(QThread::create([] { QFontDatabase().families(); }));
    _database->setObjectName(QStringLiteral("font database warm-up"));
    _database->start();
}

void XAFontWarmUp::wait()
{
    if (_database)
        _database->wait();
    if (_config)
        _config->wait();
}

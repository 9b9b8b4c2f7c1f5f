/*
 * Holds the pointers and texts that the rest of the program reaches through free functions,
 * together with a cached scale factor and a table of callbacks. The pointers start null, and the
 * getters return whatever is stored at the time of the call. The scale factor is read from the
 * settings on demand, and dropSettingsCaches() empties it while raising a generation number that
 * other caches compare. Calls meant for upper layers look in the hook table first and do nothing
 * or return a default when their entry is empty.
 */
#include "core/AppGlobals.h"

#include "core/XADebug.h"

#include <QCoreApplication>
#include <QFile>
#include <QResource>
#include <QSettings>
#include <QUuid>

QString appBaseDirPath;
QString _applicationFontFamily;
QString _activeLocale;
XATheme *_xaTheme = nullptr;
XAGlobalsHandler *_xaGlobalsHandler = nullptr;
XAMyDayHandler *_mydayHandler = nullptr;
PreferencesHandler *_preferencesHandler = nullptr;
QObject *_mainController = nullptr;
QQuickView *_splashView = nullptr;
XAOSXSupport *_osxSupport = nullptr;
QObject *_qmlRootItem = nullptr;
QQuickView *_mydayView = nullptr;

QString applicationDirPath() { return appBaseDirPath; }
QString applicationBaseFont() { return _applicationFontFamily; }
QString globalActiveLocale() { return _activeLocale; }
XATheme *xaTheme() { return _xaTheme; }
XAGlobalsHandler *xaGlobalsHandler() { return _xaGlobalsHandler; }
XAMyDayHandler *mydayHandler() { return _mydayHandler; }
PreferencesHandler *preferencesHandler() { return _preferencesHandler; }
void setMainController(QObject *controller) { _mainController = controller; }
QObject *mainController() { return _mainController; }
void setQMLRootItem(QObject *root) { _qmlRootItem = root; }
QObject *qmlRootItem() { return _qmlRootItem; }

namespace {
// Values read from the settings on hot paths; dropped by dropSettingsCaches().
double &cachedPixelScaleFactor()
{
    // A negative value means not read yet. readPixelScaleFactor() returns 1.0 or more on every
    // path, so a real factor is never mistaken for the empty mark.
    static double value = -1.0;
    return value;
}

quint64 &settingsGeneration()
{
    // Starts at 1, so a cache whose own mark begins at 0 counts as stale at its first comparison.
    static quint64 generation = 1;
    return generation;
}

double readPixelScaleFactor()
{
    QSettings settings;
    // The stored factor counts only while the source setting is 1. With source 1 and factor 2 the
    // result is 2.0; with source 0 the same factor is ignored and the result is 1.0.
    if (settings.value("appUIScaleFactorSource", 0).toInt() != 1)
        return 1.0;
    switch (settings.value("appUIScaleFactor", 0).toInt()) {
    case 1: return 1.5;
    case 2: return 2.0;
    case 3: return 3.0;
    case 4: return 4.0;
    // A missing key reads as 0 and lands here, as does an index outside 1 to 4.
    default: return 1.0;
    }
}
} // namespace

double pixelScaleFactor()
{
    double &cached = cachedPixelScaleFactor();
    if (cached < 0)
        cached = readPixelScaleFactor();
    return cached;
}

void dropSettingsCaches()
{
    // Both steps belong together: the first makes the next pixelScaleFactor() read the settings
    // again, the second tells caches kept elsewhere that their copies are out of date.
    cachedPixelScaleFactor() = -1.0;
    ++settingsGeneration();
}

quint64 settingsCacheGeneration()
{
    return settingsGeneration();
}

QString globalShortVersionString()
{
    QString text = QCoreApplication::applicationName();
    // Only the first two parts are kept: for an application named App, version 4.2.1 gives "App
    // 4.2" and version 7 gives "App 7". An empty version splits into one empty part, which leaves
    // the name alone.
    const QStringList parts = QCoreApplication::applicationVersion().split(".");
    if (!parts.isEmpty() && !parts.first().isEmpty())
        text += " " + parts.at(0);
    if (parts.size() >= 2)
        text += "." + parts.at(1);
    return text;
}

QString readableShortAppName() { return QStringLiteral("Quenmark:Pro"); }
QString readableMajorVersionNumber() { return QStringLiteral("4"); }
QString readableFullAppName() { return readableShortAppName() + " " + readableMajorVersionNumber(); }
QString appSignatureColorCode() { return QStringLiteral("#2146a7"); }
QString createUUID() { return QUuid::createUuid().toString(); }

bool registerResource(const QString &path)
{
    xaDebug() << "Loading resource " << path;
    const bool ok = QResource::registerResource(path);
    if (!ok)
        xaDebug() << "REGISTERING RESOURCE FAILED FOR " << path;
    return ok;
}

namespace {
// A default-constructed table is the state without hooks: empty functions and a null sink.
// clearGlobalHooks() relies on this by assigning a fresh one.
struct Hooks
{
    MyDayViewHooks myDay;
    CalendarAccessHooks calendar;
    XAMessageSink *messages = nullptr;
    MailHook mail;
    SecretReadHook secret;
};

Hooks &hooks()
{
    // Built at the first call, so a hook can be installed at any point of start-up without
    // depending on the order in which static objects are initialised.
    static Hooks h;
    return h;
}
} // namespace

void setMyDayViewHooks(const MyDayViewHooks &h) { hooks().myDay = h; }
void setCalendarAccessHooks(const CalendarAccessHooks &h) { hooks().calendar = h; }
void setMessageSink(XAMessageSink *sink) { hooks().messages = sink; }
XAMessageSink *messageSink() { return hooks().messages; }
void setMailHook(MailHook hook) { hooks().mail = std::move(hook); }
void setSecretReadHook(SecretReadHook hook) { hooks().secret = std::move(hook); }
// The sink pointer is only forgotten here, not deleted; its owner stays responsible for it.
void clearGlobalHooks() { hooks() = Hooks(); }

void globalShowMyDayView(const QString &preloadTaskList)
{
    // Calling an empty std::function throws std::bad_function_call, so each hook is tested before
    // it is called.
    if (hooks().myDay.show)
        hooks().myDay.show(preloadTaskList);
}

void globalToggleMyDayView(const QString &preloadTaskList)
{
    if (hooks().myDay.toggle)
        hooks().myDay.toggle(preloadTaskList);
}

void globalHideMyDayView()
{
    if (hooks().myDay.hide)
        hooks().myDay.hide();
}

bool globalMyDayViewIsVisible()
{
    return hooks().myDay.isVisible && hooks().myDay.isVisible();
}

int globalShowMessage(const XAMessageSink::Message &message, QWidget *parent)
{
    if (!hooks().messages) {
        xaDebug() << "no message sink; not shown:" << message.text;
        // The same value as a cancelled message, so a caller that acts only on confirmation does
        // nothing when no sink is set.
        return 0;
    }
    return hooks().messages->showMessage(message, parent);
}

bool globalSendMail(const QString &subject, const QString &body)
{
    if (!hooks().mail)
        return false;
    hooks().mail(subject, body);
    // True says that the hook was called, not that a mail was sent; the hook itself reports
    // nothing back.
    return true;
}

QVariant globalSecretValue(const QString &key, const QVariant &defaultValue)
{
    return hooks().secret ? hooks().secret(key, defaultValue) : defaultValue;
}

void initCalendarAccess()
{
    if (hooks().calendar.enable)
        hooks().calendar.enable();
}

void globalIOSCalendarRequestAccessGranted()
{
    QSettings settings;
    settings.setValue("calsidebarScopeSelection", 1);
    // Writes the choice out at once instead of leaving it to a later automatic sync.
    settings.sync();
}

void globalIOSCalendarRequestAccessFailed()
{
    QSettings settings;
    settings.setValue("calsidebarScopeSelection", 0);
    settings.sync();
}

void *globalEventStore()
{
    return hooks().calendar.store ? hooks().calendar.store() : nullptr;
}

void globalEventStoreSettingsChanged() {}

bool globalSettingsViewIsVisible() { return false; }

void secureSettingsFile()
{
    QSettings settings;
    // Pending changes are written first, so that a settings file created by this sync already
    // exists when its permissions are set below.
    settings.sync();
    const QString file = settings.fileName();
    if (QFile::exists(file))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

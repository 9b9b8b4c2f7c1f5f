#pragma once
// Process-wide objects and texts set up by the start-up sequence, reached
// through free functions. GUI thread only.
//
// The registry lies on the lowest floor: it holds forward-declared pointers
// and plain values that app/ fills at start-up. Where a function needs a
// higher floor (the My Day window, message boxes, mail, the calendar store,
// the keyring), it goes through a hook that the higher floor installs
// (app/AppHooks.cpp); with no hook installed each call does nothing and
// returns false, empty or null.
#include "core/XAMessageSink.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class XATheme;
class XAGlobalsHandler;
class XAMyDayHandler;
class PreferencesHandler;
class XAOSXSupport;
class QQuickView;
class QWidget;

// Globals filled in by quenmarkMain(); null/empty before.
extern QString appBaseDirPath;
extern QString _applicationFontFamily;
extern QString _activeLocale;
extern XATheme *_xaTheme;
extern XAGlobalsHandler *_xaGlobalsHandler;
extern XAMyDayHandler *_mydayHandler;
extern PreferencesHandler *_preferencesHandler;
extern QObject *_mainController;
extern QQuickView *_splashView;
extern XAOSXSupport *_osxSupport;
extern QObject *_qmlRootItem;
extern QQuickView *_mydayView;

QString applicationDirPath();
QString applicationBaseFont();
QString globalActiveLocale();
XATheme *xaTheme();
XAGlobalsHandler *xaGlobalsHandler();
XAMyDayHandler *mydayHandler();
PreferencesHandler *preferencesHandler();
void setMainController(QObject *controller);
QObject *mainController();
// The main QML root object (a Window). Null until the main QML exists.
void setQMLRootItem(QObject *root);
QObject *qmlRootItem();

// Read from the settings once and cached until the next dropSettingsCaches().
double pixelScaleFactor();
// Drops every value cached from the settings (the pixel scale factor, the
// node font settings, the task panel's selection settings). Every write
// through the preferences bridge calls it; code that writes those keys with
// QSettings directly must call it too.
void dropSettingsCaches();
// Changes with every dropSettingsCaches(); caches compare it to stay valid.
quint64 settingsCacheGeneration();
QString globalShortVersionString();
QString readableShortAppName();
QString readableMajorVersionNumber();
QString readableFullAppName();
QString appSignatureColorCode();
QString createUUID();
bool registerResource(const QString &path);

void initCalendarAccess();
void globalIOSCalendarRequestAccessGranted();
void globalIOSCalendarRequestAccessFailed();
void *globalEventStore();
void globalEventStoreSettingsChanged();
bool globalSettingsViewIsVisible();

// Keeps the settings file private to the user (mode 0600).
void secureSettingsFile();

// --- The My Day window (shown, hidden and toggled from anywhere) ----------
void globalShowMyDayView(const QString &preloadTaskList);
void globalToggleMyDayView(const QString &preloadTaskList);
void globalHideMyDayView();
bool globalMyDayViewIsVisible();

// --- Hooks: where a lower floor reaches a higher one ------------------------
// Installed by app/ at start-up (installAppHooks); an empty function or a
// null pointer removes a hook.

// The My Day window (ui/MyDayWindow).
struct MyDayViewHooks
{
    std::function<void(const QString &preloadTaskList)> show;
    std::function<void(const QString &preloadTaskList)> toggle;
    std::function<void()> hide;
    std::function<bool()> isVisible;
};
void setMyDayViewHooks(const MyDayViewHooks &hooks);

// The calendar store of the desktop layer (platform/XAOSXSupport) and who
// gets it: initCalendarAccess() runs enable, globalEventStore() asks store.
struct CalendarAccessHooks
{
    std::function<void()> enable;
    std::function<void *()> store;
};
void setCalendarAccessHooks(const CalendarAccessHooks &hooks);

// Message boxes asked for below the windows (ui/XAMessageBox). Not owned.
void setMessageSink(XAMessageSink *sink);
XAMessageSink *messageSink();
// Shows the message through the sink: 1 confirm, 2 info, 0 cancel, closed
// or no sink.
int globalShowMessage(const XAMessageSink::Message &message, QWidget *parent);

// Opens a mail with subject and plain-text body in the user's mail program
// (exchange/XASendMessage). False when no mail hook is installed.
using MailHook = std::function<void(const QString &subject, const QString &body)>;
void setMailHook(MailHook hook);
bool globalSendMail(const QString &subject, const QString &body);

// Reads a secret settings value (preferences/XASecretStore). Without a
// hook: defaultValue.
using SecretReadHook = std::function<QVariant(const QString &key, const QVariant &defaultValue)>;
void setSecretReadHook(SecretReadHook hook);
QVariant globalSecretValue(const QString &key, const QVariant &defaultValue = QVariant());

// Removes every hook (tests that run without them).
void clearGlobalHooks();

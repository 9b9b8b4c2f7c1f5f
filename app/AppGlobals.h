#pragma once
// Process-wide objects and texts set up by the start-up sequence, reached
// through free functions. GUI thread only.
#include <QObject>
#include <QString>

class XATheme;
class XAGlobalsHandler;
class XAMyDayHandler;
class PreferencesHandler;
class XAOSXSupport;
class QQuickView;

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
// node font settings). Every write through the preferences bridge calls it;
// code that writes those keys with QSettings directly must call it too.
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

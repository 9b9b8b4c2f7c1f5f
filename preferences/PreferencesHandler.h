#pragma once
// The settings bridge for QML (root-context property QtPreferencesHandler):
// typed reads and writes of the flat settings keys, relays that tell the
// main window controller which area of the preferences changed, the
// confirmed destructive database requests, the database file commands, the
// theme presets, and print and sync requests passed on as signals.
//
// Every operation opens the settings store anew; every write is synced and
// drops the values cached from the settings (dropSettingsCaches()). Secret
// keys (passwords, tokens) go to the desktop keyring (XASecretStore) and
// are never logged.
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QList>
#include <QVariant>

class CalendarObject;
class QQuickItem;

class PreferencesHandler : public QObject
{
    Q_OBJECT
public:
    explicit PreferencesHandler(QObject *parent = nullptr);

    // The calendar event store handed over by the calendar access switch.
    void setEventStore(void *eventStore);
    void *eventStore() const { return _eventStore; }

    // --- Settings for QML ------------------------------------------------
    Q_INVOKABLE int getIntFromSettings(const QString &key, int defaultValue = 0);
    Q_INVOKABLE QString getStringFromSettings(const QString &key, const QString &defaultValue = QString());
    Q_INVOKABLE void setIntForSettings(const QString &key, int value);
    Q_INVOKABLE void setStringForSettings(const QString &key, const QString &value);

    // --- Database files ----------------------------------------------------
    Q_INVOKABLE QString pathForActiveDatabaseFile();
    Q_INVOKABLE void revealDatabaseFile();
    Q_INVOKABLE void selectDatabaseFile();
    Q_INVOKABLE void createDatabaseFile();
    Q_INVOKABLE void backupDatabase();
    Q_INVOKABLE void revealBackupPath();

    Q_INVOKABLE void printNow(int printLayout, int fontSize, int noteSize, bool noteBlack);
    Q_INVOKABLE QString colorNameFromColor(const QColor &color);

    // --- Library lock passwords (one shared check: XAPasswordLevels) -------
    // An empty password removes the level's password.
    Q_INVOKABLE void setPasswordForLevel(const QString &password, int level);
    Q_INVOKABLE bool authenticatePasswordForLevel(const QString &password, int level);
    Q_INVOKABLE bool hasPasswordForLevel(int level);
    // Removes the level's password when the current password is right (or
    // none is set); the explicit way to unlock for good.
    Q_INVOKABLE bool removePasswordForLevel(const QString &currentPassword, int level);

    // --- System calendars ----------------------------------------------------
    // New calendar objects without parent (the caller owns them); empty
    // without an event store.
    QList<CalendarObject *> getListOfSystemCalendars();
    // The calendars marked "YES" or "NO" from the enabled identifiers; with a
    // target, sets its calFilterModelItems. QML owns the returned objects.
    Q_INVOKABLE QList<QObject *> calendarList(QQuickItem *target = nullptr);
    Q_INVOKABLE void reloadSystemCalendarModel(QQuickItem *target);
    Q_INVOKABLE void setDisplayCalendar(const QString &calendarIdentifier, bool enabled);
    // The folder of the calendar files: the setting calendarFolderPath or,
    // when it is empty, the default folder (shown as the field's hint).
    Q_INVOKABLE QString calendarFolder();
    Q_INVOKABLE QString defaultCalendarFolder();

    // The file names of the integrated background images (":/Wallpapers");
    // empty when the program has none.
    Q_INVOKABLE QStringList integratedBackgroundImages();

public slots:
    // Relays: each logs and emits its one signal.
    void defaultDisplaySettingsChanged();
    void defaultTaskListSettingsChanged();
    void defaultInspectorSettingsChanged();
    void defaultReviewSettingsChanged();
    void defaultCalSidebarSettingsChanged();
    void defaultIconSettingsChanged();
    void defaultQuickAddSettingsChanged();
    void defaultNotificationSettingsChanged();
    void defaultNetworkSettingsChanged();
    void defaultWiFiSettingsChanged();
    void defaultDatabaseChanged();
    void defaultDropFrameSettingsChanged();
    void updateAppLanguageSelection(int language);
    void hidePreferences();
    void defaultResetSyncWithPartnerRequested(const QString &syncPartnerUID);
    void defaultReloadPrivateSyncConnectionRequested(int mergeType);
    void defaultFullPushSyncWithCloudRequested();
    void defaultSyncWithCloudRequested();

    // Theme presets: the preset's keys, then the kanban keys; with applyNow
    // the display, task list and inspector signals follow.
    void applyTheme(const QString &theme, bool applyNow);
    void applyTheme(const QString &theme);

    // Creates (or opens and checks) a database file; true when usable.
    bool createDatabaseWithPath(const QString &path);

    // Destructive requests: each returns at once and asks for confirmation
    // 1 ms later (its twin with the leading underscore); only ok acts.
    void defaultVacuumDatabaseRequested();
    void defaultResetAllTablesRequested();
    void defaultResetAllTablesAndCreateTourRequested();
    void _defaultVacuumDatabaseRequested();
    void _defaultResetAllTablesRequested();
    void _defaultResetAllTablesAndCreateTourRequested();

signals:
    void languageSettingsChanged();
    void reviewSettingsChanged();
    void calSidebarSettingsChanged();
    void iconSettingsChanged();
    void notificationSettingsChanged();
    void quickAddSettingsChanged();
    void dropFrameSettingsChanged();
    void databasePreferencesChanged();
    void networkSettingsChanged();
    void wifiSettingsChanged();
    void displaySettingsChanged();
    void taskListSettingsChanged();
    void inspectorSettingsChanged();
    void hidePreferencesRequested();
    void cleanUpDatabaseRequested();
    void resetAllTablesRequested();
    void runTourRequested();
    void resetSyncWithPartnerRequested(QString syncPartnerUID);
    void reloadPrivateSyncConnectionRequested(int mergeType);
    void fullPushSyncWithCloudRequested();
    void syncNowWithCloudRequested();
    void printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack);

private:
    QVariant readSetting(const QString &key, const QVariant &defaultValue);
    void writeSetting(const QString &key, const QVariant &value);
    // The confirmation dialog of a destructive request; true on ok.
    bool confirm(const QString &title, const QString &informativeText, const QString &okLabel);
    void revealFolder(const QString &folder, const QString &title, const QString &informativeText);

    void *_eventStore = nullptr;
};

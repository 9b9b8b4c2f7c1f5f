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
#include <QFuture>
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
    // Reads a secret key without waiting for the keyring: the value comes
    // with secretRead(key, value) (defaultValue when there is none).
    Q_INVOKABLE void readSecretLater(const QString &key, const QString &defaultValue);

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
    // Hashing runs on the password worker; the window goes on drawing. The
    // asynchronous forms return a request number at once and answer with
    // passwordChecked / passwordChangeFinished carrying that number.
    Q_INVOKABLE int checkPasswordForLevel(const QString &password, int level);
    // Sets, changes or (empty new password) removes the level's password;
    // when the level has one, currentPassword must match it. The result is
    // an XAPasswordLevels::ChangeResult (0 done, 1 current password wrong,
    // 2 not stored).
    Q_INVOKABLE int changePasswordForLevel(const QString &currentPassword, const QString &newPassword, int level);
    // Sets the first password of a level (asynchronously, as above). A level
    // that already has a password is neither changed nor cleared here: that
    // needs the current password (changePasswordForLevel).
    Q_INVOKABLE int setPasswordForLevel(const QString &password, int level);
    // Blocking forms, for code off the window's path: they wait for the
    // worker's earlier requests, then check on the calling thread.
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
    // target, sets its calFilterModelItems. The objects belong to the target
    // (without one, to this handler) and live until the next list for the
    // same target replaces them; QML never owns them.
    Q_INVOKABLE QList<QObject *> calendarList(QQuickItem *target = nullptr);
    // The note under the calendar list: why the calendar files could not be
    // read when the calendar reader is missing, and which files were left
    // out for reaching a bound (the store's preferencesNote(), whole
    // sentences); empty otherwise (and without an event store).
    Q_INVOKABLE QString calendarReaderError() const;
    Q_INVOKABLE void reloadSystemCalendarModel(QQuickItem *target);
    Q_INVOKABLE void setDisplayCalendar(const QString &calendarIdentifier, bool enabled);
    // The folder of the calendar files: the setting calendarFolderPath or,
    // when it is empty, the default folder (shown as the field's hint).
    Q_INVOKABLE QString calendarFolder();
    Q_INVOKABLE QString defaultCalendarFolder();

    // The titles of the integrated background images, in the pickers' order
    // ("None" not included), and the url of the image of a title (empty for
    // "None" and unknown titles).
    Q_INVOKABLE QStringList integratedBackgroundImages();
    Q_INVOKABLE QString integratedBackgroundImageUrl(const QString &title);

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
    void secretRead(const QString &key, const QString &value);
    // Answers of the asynchronous password requests.
    void passwordChecked(int requestId, int level, bool matches);
    void passwordChangeFinished(int requestId, int level, int result);

private:
    QVariant readSetting(const QString &key, const QVariant &defaultValue);
    void writeSetting(const QString &key, const QVariant &value);
    // The confirmation dialog of a destructive request; true on ok.
    bool confirm(const QString &title, const QString &informativeText, const QString &okLabel);
    void revealFolder(const QString &folder, const QString &title, const QString &informativeText);

    // Gives a new list of calendars its holder under owner and frees the
    // holder of the list it replaces.
    QList<QObject *> adoptCalendarList(QObject *owner, const QList<CalendarObject *> &calendars);
    // Starts a password request on the worker; the watcher emits the answer.
    template <typename T, typename Emit>
    int startPasswordRequest(const QFuture<T> &future, Emit emitAnswer);

    void *_eventStore = nullptr;
    int _lastPasswordRequest = 0;
};

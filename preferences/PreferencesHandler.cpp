/*
 * Does the work behind the preferences panels: it reads and writes settings, runs database and
 * password actions, lists the system calendars and turns calls into signals for the rest of the
 * program. The typed getters and setters go through readSetting() and writeSetting(), which send
 * secret keys to XASecretStore and the others to QSettings. Password checks and changes can run in
 * the background and then answer by a signal with a request id. The relays store nothing
 * themselves, and the destructive requests ask the user before they emit.
 */
#include "preferences/PreferencesHandler.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAIntegratedWallpapers.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "platform/XACalendarStore.h"
#include "platform/XAOSXHelper.h"
#include "preferences/XAPasswordLevels.h"
#include "preferences/XASecretStore.h"
#include "preferences/XAThemePresets.h"
#include "store/PreferencesDBHandlerLocal.h"
#include "store/XADBHelper.h"
#include "core/CalendarObject.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace {
// What the log may show of a value: secrets never.
QVariant loggable(const QString &key, const QVariant &value)
{
    // The key alone decides, so an empty secret is masked too and the log does not tell whether
    // one is set.
    return XASecretStore::hidesValueInLog(key) ? QVariant(QStringLiteral("<secret>")) : value;
}
} // namespace

PreferencesHandler::PreferencesHandler(QObject *parent)
    : QObject(parent)
{
}

// The pointer is only kept, not owned: nothing here deletes it, so it must stay valid until it is
// replaced. Null clears it, and the calendar list is empty from then on.
void PreferencesHandler::setEventStore(void *eventStore)
{
    xaDebug() << "void PreferencesHandler::setEventStore(void* eventStore)";
    if (!eventStore)
        xaDebug() << "CLEAR EVENT STORE";
    _eventStore = eventStore;
}

// --- Settings ----------------------------------------------------------------------

QVariant PreferencesHandler::readSetting(const QString &key, const QVariant &defaultValue)
{
    // The same test picks the store in writeSetting(), so a key is looked up where it was written.
    // A key that becomes secret later is no longer read from QSettings here.
    if (XASecretStore::isSecretKey(key))
        return XASecretStore::value(key, defaultValue);
    QSettings settings;
    return settings.value(key, defaultValue);
}

void PreferencesHandler::writeSetting(const QString &key, const QVariant &value)
{
    if (XASecretStore::isSecretKey(key)) {
        // A secret is stored as text: the number 5 goes in as "5", and getIntFromSettings() turns
        // it back with toInt().
        XASecretStore::setValue(key, value.toString());
    } else {
        QSettings settings;
        settings.setValue(key, value);
        // Writes the change out now instead of leaving it to the delayed write of QSettings, so it
        // survives a crash right afterwards.
        settings.sync();
    }
    // Comes after the write on both paths: caches dropped earlier could be filled again with the
    // old value.
    dropSettingsCaches();
}

int PreferencesHandler::getIntFromSettings(const QString &key, int defaultValue)
{
    // toInt() gives 0 for text that is no number; defaultValue does not step in for that case.
    const int value = readSetting(key, defaultValue).toInt();
    xaDebug() << "int PreferencesHandler::getIntFromSettings(QString key, int defaultValue)" << key
              << "ACTIVE VALUE " << loggable(key, value);
    return value;
}

QString PreferencesHandler::getStringFromSettings(const QString &key, const QString &defaultValue)
{
    const QString value = readSetting(key, defaultValue).toString();
    xaDebug() << "QString PreferencesHandler::getStringFromSettings(QString key, QString defaultValue)" << key
              << "ACTIVE VALUE " << loggable(key, value);
    return value;
}

void PreferencesHandler::setIntForSettings(const QString &key, int value)
{
    writeSetting(key, value);
    xaDebug() << "void PreferencesHandler::setIntForSettings(QString key, int value)" << key << loggable(key, value);
}

void PreferencesHandler::setStringForSettings(const QString &key, const QString &value)
{
    writeSetting(key, value);
    xaDebug() << "void PreferencesHandler::setStringForSettings(QString key, QString value)" << key
              << loggable(key, value);
}

// Returns nothing: the value arrives with secretRead(), which carries the key so that a receiver
// waiting for several secrets can tell them apart. Only the key is logged.
void PreferencesHandler::readSecretLater(const QString &key, const QString &defaultValue)
{
    xaDebug() << "void PreferencesHandler::readSecretLater(QString key, QString defaultValue)" << key;
    XASecretStore::readLater(key, defaultValue, this, [this, key](const QString &value) { emit secretRead(key, value); });
}

// --- Database files ------------------------------------------------------------------

QString PreferencesHandler::pathForActiveDatabaseFile()
{
    return XADBHelper::pathForActiveDatabaseFile(false);
}

void PreferencesHandler::revealFolder(const QString &folder, const QString &title, const QString &informativeText)
{
    xaDebug() << "PATH: " << folder;
    // The empty path needs its own test, because QDir takes an empty path as the current
    // directory, which exists.
    if (!folder.isEmpty() && QDir(folder).exists()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        return;
    }
    XAQMLHelper helper(nullptr);
    helper.quickInfoDialog(title, informativeText, tr("Close"));
}

void PreferencesHandler::revealDatabaseFile()
{
    xaDebug() << "void PreferencesHandler::revealDatabaseFile()";
    // Only the folder part is used, so the folder opens even when the database file itself has
    // gone.
    const QString folder = QFileInfo(XADBHelper::pathForActiveDatabaseFile(false)).absolutePath();
    revealFolder(folder, tr("Database Folder does not exist"),
                 tr("The currently selected Database folder does not exist. It seems the database file or "
                    "location has been modified outside Quenmark. Please create a new database or select an "
                    "existing database."));
}

void PreferencesHandler::revealBackupPath()
{
    xaDebug() << "void PreferencesHandler::revealBackupPath()";
    const QString folder = QSettings().value(QStringLiteral("prefBackupPath"),
                                             XADBHelper::defaultPathForDatabaseBackup(false)).toString();
    revealFolder(folder, tr("Backup Folder does not exist"),
                 tr("The currently selected Backup folder does not exist. It will be automatically created "
                    "when you create a backup."));
}

void PreferencesHandler::selectDatabaseFile()
{
    xaDebug() << "void PreferencesHandler::selectDatabaseFile()";
    // An empty answer counts as no new file, so databasePreferencesChanged() is not emitted and
    // receivers do not reopen anything.
    if (!XADBHelper::selectDatabaseFile(nullptr).isEmpty())
        defaultDatabaseChanged();
}

void PreferencesHandler::createDatabaseFile()
{
    xaDebug() << "void PreferencesHandler::createDatabaseFile()";
    if (!XADBHelper::createDatabaseFile(nullptr).isEmpty())
        defaultDatabaseChanged();
}

void PreferencesHandler::backupDatabase()
{
    xaDebug() << "void PreferencesHandler::backupDatabase()";
    XADBHelper::backupDatabase();
}

bool PreferencesHandler::createDatabaseWithPath(const QString &path)
{
    xaDebug() << "void PreferencesHandler::createDatabaseWithPath(QString path)" << path;
    // The handler lives for this call only. Unlike createDatabaseFile(), this emits no
    // databasePreferencesChanged(); the caller gets the result and decides what follows.
    PreferencesDBHandlerLocal handler(nullptr);
    return handler.createDatabaseWithPath(path);
}

void PreferencesHandler::printNow(int printLayout, int fontSize, int noteSize, bool noteBlack)
{
    xaDebug() << "void PreferencesHandler::printNow(int printLayout, int fontSize, int noteSize, bool noteBlack)";
    // Only passes the layout on; the printing is left to whoever receives the signal.
    emit printCurrentList(printLayout, fontSize, noteSize, noteBlack);
}

QString PreferencesHandler::colorNameFromColor(const QColor &color)
{
    // Gives the form #rrggbb without the alpha channel, so a half-transparent red also reads
    // "#ff0000".
    return color.name();
}

// --- Library lock passwords ------------------------------------------------------------

template <typename T, typename Emit>
int PreferencesHandler::startPasswordRequest(const QFuture<T> &future, Emit emitAnswer)
{
    // Ids count up from 1 for each handler. The watcher reports through the event loop, even for a
    // future that is already done, so the caller has its id before the answer is emitted.
    const int requestId = ++_lastPasswordRequest;
    // A child of this handler: if the handler goes first, the watcher goes with it and no answer
    // is emitted on a dead object.
    auto *watcher = new QFutureWatcher<T>(this);
    // Connected before setFuture(), so that the end of a very short task cannot be missed.
    connect(watcher, &QFutureWatcher<T>::finished, this, [watcher, requestId, emitAnswer]() {
        // The watcher is the sender here, so its deletion waits for the event loop, and result()
        // below can still be read.
        watcher->deleteLater();
        emitAnswer(requestId, watcher->result());
    });
    watcher->setFuture(future);
    return requestId;
}

// Returns the request id at once, not the outcome. passwordChecked() carries that id and the
// level, so a receiver can drop an answer it no longer waits for.
int PreferencesHandler::checkPasswordForLevel(const QString &password, int level)
{
    xaDebug() << "int PreferencesHandler::checkPasswordForLevel(QString password, int level)" << level;
    return startPasswordRequest(XAPasswordLevels::authenticateInBackground(password, level),
                                [this, level](int requestId, bool matches) {
                                    emit passwordChecked(requestId, level, matches);
                                });
}

// Works like checkPasswordForLevel(), but the answer is a result code instead of a yes or no, and
// it is passed on unchanged in passwordChangeFinished().
int PreferencesHandler::changePasswordForLevel(const QString &currentPassword, const QString &newPassword, int level)
{
    xaDebug() << "int PreferencesHandler::changePasswordForLevel(QString currentPassword, QString newPassword, int level)"
              << level;
    return startPasswordRequest(XAPasswordLevels::changeInBackground(currentPassword, newPassword, level),
                                [this, level](int requestId, int result) {
                                    emit passwordChangeFinished(requestId, level, result);
                                });
}

int PreferencesHandler::setPasswordForLevel(const QString &password, int level)
{
    xaDebug() << "int PreferencesHandler::setPasswordForLevel(QString password, int level)" << level;
    // No current password: refused on the worker when the level has one.
    return changePasswordForLevel(QString(), password, level);
}

// Answers directly, so the calling thread blocks. The wait comes first because a change still
// running in the background would otherwise be missed and the old password compared.
bool PreferencesHandler::authenticatePasswordForLevel(const QString &password, int level)
{
    XAPasswordLevels::waitForBackgroundWork();
    return XAPasswordLevels::authenticatePasswordForLevel(password, level);
}

bool PreferencesHandler::hasPasswordForLevel(int level)
{
    return XAPasswordLevels::hasPasswordForLevel(level);
}

// Removal is a change to an empty new password, so the current one has to be given. It blocks like
// authenticatePasswordForLevel(), and each outcome other than PasswordChanged comes back as false,
// without the reason.
bool PreferencesHandler::removePasswordForLevel(const QString &currentPassword, int level)
{
    xaDebug() << "bool PreferencesHandler::removePasswordForLevel(QString currentPassword, int level)" << level;
    XAPasswordLevels::waitForBackgroundWork();
    return XAPasswordLevels::changePasswordForLevel(currentPassword, QString(), level)
        == XAPasswordLevels::PasswordChanged;
}

// --- System calendars ---------------------------------------------------------------------

QList<CalendarObject *> PreferencesHandler::getListOfSystemCalendars()
{
    xaDebug() << "QList<CalendarObject*> PreferencesHandler::getListOfSystemCalendars()";
    // No store gives an empty list rather than an error, so the panel simply shows no calendars.
    if (!_eventStore) {
        xaDebug() << "NO EVENT STORE - BAILING OUT";
        return QList<CalendarObject *>();
    }
    // Both callers in this class pass the objects on to adoptCalendarList(), which gives them a
    // parent. A new caller has to settle their ownership as well.
    return XAOSXHelper::calendarList(_eventStore);
}

QString PreferencesHandler::calendarReaderError() const
{
    return XAOSXHelper::calendarReaderError(_eventStore);
}

QList<QObject *> PreferencesHandler::adoptCalendarList(QObject *owner, const QList<CalendarObject *> &calendars)
{
    // The list's objects belong to one holder, a child of the item that
    // shows them (or of this handler), so they live exactly as long as the
    // list can be shown. The holder of the list they replace goes once the
    // current event is handled, after QML has taken the new list.
    static const QString kHolderName = QStringLiteral("calendarListHolder");
    // Direct children only: an item deeper in the tree may show a list of its own, and its holder
    // must stay.
    for (QObject *old : owner->findChildren<QObject *>(kHolderName, Qt::FindDirectChildrenOnly)) {
        // deleteLater() leaves the old holder among the children for now. Without its name, a
        // further call in the same event does not find it again or confuse it with the new holder.
        old->setObjectName(QString());
        old->deleteLater();
    }
    auto *holder = new QObject(owner);
    holder->setObjectName(kHolderName);
    QList<QObject *> list;
    for (CalendarObject *calendar : calendars) {
        // Deleting the holder now deletes the calendar too, so no list of them has to be kept for
        // cleaning up.
        calendar->setParent(holder);
        // Keeps the QML engine's garbage collector from deleting the calendar; its life ends with
        // the holder alone.
        QQmlEngine::setObjectOwnership(calendar, QQmlEngine::CppOwnership);
        list.append(calendar);
    }
    return list;
}

QList<QObject *> PreferencesHandler::calendarList(QQuickItem *target)
{
    xaDebug() << "QList<QObject*> PreferencesHandler::calendarList(QQuickItem* target)";
    const QList<CalendarObject *> calendars = getListOfSystemCalendars();
    // Read once for the whole list. With only "a" enabled, calendars "a" and "b" get "YES" and
    // "NO"; the flag is text, not a bool.
    const QStringList enabled = XAHelper::readEnabledCalendarIdentifiers();
    for (CalendarObject *calendar : calendars) {
        calendar->setDisplayCalendar(enabled.contains(calendar->calendarIdentifier()) ? QStringLiteral("YES")
                                                                                      : QStringLiteral("NO"));
    }
    // Without a target the holder hangs on this handler, so the objects live until the next call
    // without a target or until the handler goes.
    const QList<QObject *> result = adoptCalendarList(target ? static_cast<QObject *>(target) : this, calendars);
    if (target) {
        xaDebug() << " SETTING calFilterModelItems " << result.size();
        // The item gets only the number of calendars; the list itself is the return value.
        // reloadSystemCalendarModel() sets the list as a property instead.
        target->setProperty("calFilterModelItems", result.size());
    }
    return result;
}

void PreferencesHandler::reloadSystemCalendarModel(QQuickItem *target)
{
    xaDebug() << "void PreferencesHandler::reloadSystemCalendarModel(QQuickItem* target)";
    // The target is both the owner of the list and the place it is shown, so without one there is
    // nothing to load.
    if (!target)
        return;
    const QList<QObject *> list = adoptCalendarList(target, getListOfSystemCalendars());
    xaDebug() << " SETTING calFilterModel WITH ITEMS " << list.size();
    // Wrapped as a QList<QObject *>, a type QML accepts as a model.
    target->setProperty("calFilterModel", QVariant::fromValue(list));
}

void PreferencesHandler::setDisplayCalendar(const QString &calendarIdentifier, bool enabled)
{
    xaDebug() << "void PreferencesHandler::setDisplayCalendar(QString calendarIdentifier, bool enabled)"
              << calendarIdentifier << enabled;
    // The whole list is read, changed and written back. From "a, b", disabling "a" leaves "b", and
    // enabling "c" then gives "b, c".
    QStringList identifiers = XAHelper::readEnabledCalendarIdentifiers();
    const bool listed = identifiers.contains(calendarIdentifier);
    // The list changes only when the wanted state differs from the stored one, so enabling a
    // calendar twice does not list it twice.
    if (listed && !enabled)
        identifiers.removeAll(calendarIdentifier);
    else if (!listed && enabled)
        identifiers.append(calendarIdentifier);
    XAHelper::writeEnabledCalendarIdentifiers(identifiers);
}

QString PreferencesHandler::calendarFolder()
{
    return XACalendarStore::folderFromSettings();
}

QString PreferencesHandler::defaultCalendarFolder()
{
    return XACalendarStore::defaultFolder();
}

QStringList PreferencesHandler::integratedBackgroundImages()
{
    return XAIntegratedWallpapers::titles();
}

QString PreferencesHandler::integratedBackgroundImageUrl(const QString &title)
{
    // Looks the picture up by title; integratedBackgroundImages() gives the titles there are.
    return XAIntegratedWallpapers::forTitle(title).url;
}

// --- Relays ---------------------------------------------------------------------------

void PreferencesHandler::defaultDisplaySettingsChanged()
{
    // This and the relays below only emit. Settings have to be written before the call, or a
    // receiver that reads them on the signal gets the old values.
    xaDebug() << "void PreferencesHandler::defaultDisplaySettingsChanged()";
    emit displaySettingsChanged();
}

void PreferencesHandler::defaultTaskListSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultTaskListSettingsChanged()";
    emit taskListSettingsChanged();
}

void PreferencesHandler::defaultInspectorSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultInspectorSettingsChanged()";
    emit inspectorSettingsChanged();
}

void PreferencesHandler::defaultReviewSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultReviewSettingsChanged()";
    emit reviewSettingsChanged();
}

void PreferencesHandler::defaultCalSidebarSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultCalSidebarSettingsChanged()";
    emit calSidebarSettingsChanged();
}

void PreferencesHandler::defaultIconSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultIconSettingsChanged()";
    emit iconSettingsChanged();
}

void PreferencesHandler::defaultQuickAddSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultQuickAddSettingsChanged()";
    emit quickAddSettingsChanged();
}

void PreferencesHandler::defaultNotificationSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultNotificationSettingsChanged()";
    emit notificationSettingsChanged();
}

void PreferencesHandler::defaultNetworkSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultNetworkSettingsChanged()";
    emit networkSettingsChanged();
}

void PreferencesHandler::defaultWiFiSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultWiFiSettingsChanged()";
    emit wifiSettingsChanged();
}

// Called from selectDatabaseFile() and createDatabaseFile() too, so a new database file is
// announced the same way whoever starts it.
void PreferencesHandler::defaultDatabaseChanged()
{
    xaDebug() << "void PreferencesHandler::defaultDatabaseChanged()";
    emit databasePreferencesChanged();
}

void PreferencesHandler::defaultDropFrameSettingsChanged()
{
    xaDebug() << "void PreferencesHandler::defaultDropFrameSettingsChanged()";
    emit dropFrameSettingsChanged();
}

void PreferencesHandler::updateAppLanguageSelection(int language)
{
    // The number is only logged: the signal carries no language, so receivers have to find the
    // choice elsewhere, and it must be stored before this call.
    xaDebug() << "void PreferencesHandler::updateAppLanguageSelection(int language)" << language;
    emit languageSettingsChanged();
}

void PreferencesHandler::hidePreferences()
{
    xaDebug() << "void PreferencesHandler::hidePreferences()";
    emit hidePreferencesRequested();
}

void PreferencesHandler::defaultResetSyncWithPartnerRequested(const QString &syncPartnerUID)
{
    xaDebug() << "void PreferencesHandler::defaultResetSyncWithPartnerRequested(QString syncPartnerUID)" << syncPartnerUID;
    emit resetSyncWithPartnerRequested(syncPartnerUID);
}

void PreferencesHandler::defaultReloadPrivateSyncConnectionRequested(int mergeType)
{
    xaDebug() << "void PreferencesHandler::defaultReloadPrivateSyncConnectionRequested(int mergeType)" << mergeType;
    // The merge type is passed on unchecked; what its values mean is up to the receiver.
    emit reloadPrivateSyncConnectionRequested(mergeType);
}

void PreferencesHandler::defaultFullPushSyncWithCloudRequested()
{
    xaDebug() << "void PreferencesHandler::defaultFullPushSyncWithCloudRequested()";
    emit fullPushSyncWithCloudRequested();
}

void PreferencesHandler::defaultSyncWithCloudRequested()
{
    xaDebug() << "void PreferencesHandler::defaultSyncWithCloudRequested()";
    emit syncNowWithCloudRequested();
}

// --- Theme presets ---------------------------------------------------------------------

void PreferencesHandler::applyTheme(const QString &theme, bool applyNow)
{
    xaDebug() << "void PreferencesHandler::applyTheme(QString theme, bool applyNow)" << theme << applyNow;
    // A theme that matches no preset name writes no preset, but the kanban settings and the
    // signals below still follow.
    for (const QString &name : XAThemePresets::presetNames()) {
        if (theme != name)
            continue;
        for (const XAThemePresets::Setting &s : XAThemePresets::settingsForPreset(name)) {
            // The type of the value picks the setter. What is not a string is written as a number,
            // so a true would be stored as 1.
            if (s.value.type() == QVariant::String)
                setStringForSettings(s.key, s.value.toString());
            else
                setIntForSettings(s.key, s.value.toInt());
        }
    }
    // Written for each theme and after the preset, so a key that stood in both would end with the
    // kanban value.
    for (const XAThemePresets::Setting &s : XAThemePresets::kanbanSettings())
        setIntForSettings(s.key, s.value.toInt());
    // The signals come after the last write, so receivers do not read half a theme. With applyNow
    // false the settings are stored but nobody is told; the caller then has to use the relays.
    if (applyNow) {
        emit displaySettingsChanged();
        emit taskListSettingsChanged();
        emit inspectorSettingsChanged();
    }
}

void PreferencesHandler::applyTheme(const QString &theme)
{
    applyTheme(theme, true);
}

// --- Destructive requests ------------------------------------------------------------------

bool PreferencesHandler::confirm(const QString &title, const QString &informativeText, const QString &okLabel)
{
    // The title serves as both window title and heading. Only 1, the button labelled okLabel,
    // counts as a yes; any other answer leaves the database alone.
    XAQMLHelper helper(nullptr);
    return helper.execDialogForApplication(title, title, informativeText, QString(), QString(),
                                           tr("Cancel"), okLabel) == 1;
}

// The dialog opens from a timer, so the call that asked for it returns first and no dialog runs
// inside the caller's handler. With this object as context, the timer does nothing if the handler
// is deleted before it fires.
void PreferencesHandler::defaultVacuumDatabaseRequested()
{
    xaDebug() << "void PreferencesHandler::defaultVacuumDatabaseRequested()";
    QTimer::singleShot(1, this, &PreferencesHandler::_defaultVacuumDatabaseRequested);
}

void PreferencesHandler::defaultResetAllTablesRequested()
{
    xaDebug() << "void PreferencesHandler::defaultResetAllTablesRequested()";
    QTimer::singleShot(1, this, &PreferencesHandler::_defaultResetAllTablesRequested);
}

void PreferencesHandler::defaultResetAllTablesAndCreateTourRequested()
{
    xaDebug() << "void PreferencesHandler::defaultResetAllTablesAndCreateTourRequested()";
    QTimer::singleShot(1, this, &PreferencesHandler::_defaultResetAllTablesAndCreateTourRequested);
}

void PreferencesHandler::_defaultVacuumDatabaseRequested()
{
    xaDebug() << "void PreferencesHandler::_defaultVacuumDatabaseRequested()";
    if (!confirm(tr("Clean Up Database"),
                 tr("Clean Up your database file and reduce file size. This action cannot be undone or "
                    "interrupted once it is started."),
                 tr("Clean Up")))
        return;
    // The clean-up itself is left to the receiver, and the preferences stay open, unlike after a
    // reset.
    emit cleanUpDatabaseRequested();
}

void PreferencesHandler::_defaultResetAllTablesRequested()
{
    xaDebug() << "void PreferencesHandler::_defaultResetAllTablesRequested()";
    if (!confirm(tr("Reset Database"),
                 tr("Delete everything from your database and reset to start. This action cannot be undone."),
                 tr("Reset")))
        return;
    // Emitted only after the yes: the receiver does the deleting and is not asked to confirm again
    // here.
    emit resetAllTablesRequested();
    emit hidePreferencesRequested();
}

void PreferencesHandler::_defaultResetAllTablesAndCreateTourRequested()
{
    xaDebug() << "void PreferencesHandler::_defaultResetAllTablesAndCreateTourRequested()";
    if (!confirm(tr("Reset Database and create Tour"),
                 tr("Delete everything from your database and reset to start. This action cannot be undone."),
                 tr("Reset")))
        return;
    // The order matters: directly connected receivers run as the signals are emitted, so the
    // window is hidden first, then the tables are emptied, and the tour starts last. Started
    // before the reset, whatever the tour creates would be deleted with the rest.
    emit hidePreferencesRequested();
    emit resetAllTablesRequested();
    emit runTourRequested();
}

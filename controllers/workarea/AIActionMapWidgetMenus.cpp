// The ribbon's menus and the backstage: the pickers of task style, sort,
// task-kind filter, automation, import, cloud account and library sort,
// the inspectors' project and context actions, and the preferences and
// backstage requests. Most choices leave as signals for the main window.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QDesktopServices>
#include <QQuickItem>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/PickerActionObject.h"
#include "sync/XAPrivateCloudSyncController.h"

namespace {
// The section of the latest preferences request (the last one wins).
QString __preloadPreferencesSection;
} // namespace

// --- Preferences and backstage ----------------------------------------------------------

void AIActionMapWidget::showPreferences(QString section)
{
    __preloadPreferencesSection = section;
    QTimer::singleShot(1, this, [this]() { emit requestShowPreferences(__preloadPreferencesSection); });
}

void AIActionMapWidget::hidePreferences()
{
    emit requestHidePreferences();
}

void AIActionMapWidget::showBackstage(QString preselect)
{
    Q_UNUSED(preselect)
    if (_sceneRoot)
        callQml(_sceneRoot, "showRibbonBackstage");
}

void AIActionMapWidget::showBackstageSettingsPanel(QString preselect)
{
    if (_sceneRoot)
        callQml(_sceneRoot, "showRibbonBackstageSettings", {preselect});
}

void AIActionMapWidget::hideBackstage()
{
    if (_sceneRoot)
        callQml(_sceneRoot, "hideRibbonBackstage");
}

void AIActionMapWidget::reloadBackstageSettingsForCalendar()
{
    QQuickItem *backstage = findItem(QStringLiteral("mapExtRibbonBackstage"));
    if (!backstage) {
        xaDebug() << "mapExtRibbonBackstage not found.";
        return;
    }
    if (backstage->property("visible").toBool())
        callQml(backstage, "reloadSettingsForCalendar");
}

// --- Label pickers -------------------------------------------------------------------------

QStringList AIActionMapWidget::tabBarMenuPickerList() const
{
    return {tr("TASKS"), tr("LIBRARY"), tr("SHARE"), tr("VIEW"), tr("HELP")};
}

QStringList AIActionMapWidget::taskStylePickerList() const
{
    return {tr("Single Line"), tr("Compact"), tr("Expanded")};
}

void AIActionMapWidget::taskStylePickerSelectionChanged(int index)
{
    const char *key = nullptr;
    switch (_mapStyle) {
    case XA_MapStyle_Tree: key = "displayTaskShowPreviewLastSelection"; break;
    case XA_MapStyle_LRDiagram: key = "displayLRDiagramShowPreviewLastSelection"; break;
    case XA_MapStyle_WBS: key = "displayWBSShowPreviewLastSelection"; break;
    case XA_MapStyle_KANBAN: key = "displayKanbanShowPreviewLastSelection"; break;
    default: break;
    }
    if (key)
        QSettings().setValue(QLatin1String(key), index);
    if (index == 0)
        emit showActionsSingleLine();
    else if (index == 1)
        emit showActionsCompact();
    else if (index == 2)
        emit showActionsExpanded();
}

QStringList AIActionMapWidget::sortTasksPickerList() const
{
    return {tr("Important"), tr("Priority"), tr("Most recent"), tr("Due Next"), tr("Alphabet"), tr("Manual")};
}

int AIActionMapWidget::sortTasksPickerSelection() const
{
    return _itemSorting;
}

void AIActionMapWidget::sortTasksPickerSelectionChanged(int index)
{
    if (index >= 0 && index < sortTasksPickerList().size())
        emit taskSortOrderChanged(index);
}

QStringList AIActionMapWidget::taskFilterPickerList() const
{
    return {tr("No Filter"), tr("Intelligent Action"), tr("Action"), tr("Information"), tr("Decision")};
}

int AIActionMapWidget::taskFilterPickerSelection() const
{
    // The picker's rows are in the order of the filter icons.
    return aidFilterIconId(AIDFilterMask);
}

void AIActionMapWidget::taskFilterPickerSelectionChanged(int index)
{
    static const int masks[] = {7, 8, 1, 2, 4};
    emit aidFilterChanged(index >= 0 && index < 5 ? masks[index] : 0);
}

QStringList AIActionMapWidget::automatePickerList() const
{
    return {tr("Convert to Project..."), tr("Move all Overdue to Today..."), tr("Move all Completed to Trash..."),
            tr("Empty Trash...")};
}

void AIActionMapWidget::automatePickerSelectionChanged(int index)
{
    switch (index) {
    case 0: emit convertItemToProjectRequested(QString()); break;
    case 1: emit automateMoveAllOverdueToToday(); break;
    case 2: emit automateMoveAllCompletedToTrash(); break;
    case 3: emit automateEmptyTrash(); break;
    default: break;
    }
}

QStringList AIActionMapWidget::manageCloudPickerList() const
{
    return {tr("Manage Account (Web)"), tr("Reset Sync (Full Resync)")};
}

void AIActionMapWidget::manageCloudPickerSelectionChanged(int index)
{
    if (index == 0)
        manageCloudOpenInWebPage(QString());
    else if (index == 1)
        manageCloudResetSync();
}

QStringList AIActionMapWidget::sortProjectsPickerList() const
{
    return {tr("Name"), tr("Priority"), tr("Status"), tr("Start Date"), tr("Due Date"), tr("Manual")};
}

int AIActionMapWidget::sortProjectsPickerSelection() const
{
    switch (projectSortOrder()) {
    case 1: return 0;
    case 5: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 0: return 5;
    default: return 0;
    }
}

void AIActionMapWidget::sortProjectsPickerSelectionChanged(int index)
{
    static const int codes[] = {1, 5, 2, 3, 4, 0};
    emit projectSortOrderChanged(index >= 0 && index < 6 ? codes[index] : 0);
}

QStringList AIActionMapWidget::sortContextsPickerList() const
{
    return {tr("Name"), tr("Contact"), tr("Location"), tr("Manual")};
}

int AIActionMapWidget::sortContextsPickerSelection() const
{
    switch (contextSortOrder()) {
    case 6: return 0;
    case 7: return 1;
    case 8: return 2;
    case 0: return 3;
    default: return 0;
    }
}

void AIActionMapWidget::sortContextsPickerSelectionChanged(int index)
{
    static const int codes[] = {6, 7, 8, 0};
    emit contextSortOrderChanged(index >= 0 && index < 4 ? codes[index] : 0);
}

// --- Option pickers --------------------------------------------------------------------------

QList<QObject *> AIActionMapWidget::projectAutomateActionList()
{
    return PickerActionObject::makeList(this, QStringLiteral("projectAutomate"),
                                        {{tr("Save as Template"), QStringLiteral("PROJECT_SAVE_AS_TEMPLATE")},
                                         {tr("Delete"), QStringLiteral("PROJECT_DELETE")}});
}

QList<QObject *> AIActionMapWidget::contextAutomateActionList()
{
    return PickerActionObject::makeList(this, QStringLiteral("contextAutomate"),
                                        {{tr("Delete"), QStringLiteral("CONTEXT_DELETE")}});
}

void AIActionMapWidget::projectAutomateActionListSelectionChanged(QString action)
{
    if (action == QLatin1String("PROJECT_SAVE_AS_TEMPLATE"))
        exportSelectedProject();
    else if (action == QLatin1String("PROJECT_DELETE"))
        deleteSelectedItemFromLibrary();
}

void AIActionMapWidget::contextAutomateActionListSelectionChanged(QString action)
{
    if (action == QLatin1String("CONTEXT_DELETE"))
        deleteSelectedItemFromLibrary();
}

QList<QObject *> AIActionMapWidget::importPickerList()
{
    const QStringList separator{QString(), QStringLiteral("-")};
    // The reminders import reads to-dos from .ics files on this platform.
    return PickerActionObject::makeList(
        this, QStringLiteral("importPicker"),
        {{tr("Import Reminders (.ics)..."), QStringLiteral("IMPORT_MACOS_REMINDERS")}, separator,
         {QStringLiteral("Import Google Tasks..."), QStringLiteral("IMPORT_GOOGLE_TASKS")}, separator,
         {tr("Import MindMap (.mm)..."), QStringLiteral("IMPORT_MM")},
         {tr("Import MindMap (.mmap)..."), QStringLiteral("IMPORT_MMAP")}, separator,
         {tr("Import from CSV File (.csv)..."), QStringLiteral("IMPORT_CSV")}});
}

void AIActionMapWidget::importPickerSelectionChanged(QString action)
{
    xaDebug() << "void AIActionMapWidget::importPickerSelectionChanged" << action;
    if (action == QLatin1String("IMPORT_MACOS_REMINDERS"))
        emit importFromOSXReminderButtonPressed();
    else if (action == QLatin1String("IMPORT_GOOGLE_TASKS"))
        emit importFromGoogleTasksButtonPressed();
    else if (action == QLatin1String("IMPORT_MM"))
        emit importMindMapButtonPressed();
    else if (action == QLatin1String("IMPORT_MMAP"))
        emit importMindManagerMapButtonPressed();
    else if (action == QLatin1String("IMPORT_CSV"))
        emit importTaskListCSVButtonPressed();
    else if (action == QLatin1String("IMPORT_IOS_REMINDERS"))
        emit importFromIOSReminderButtonPressed();
    else if (action == QLatin1String("IMPORT_OUTLOOK_TASKS"))
        emit importFromOutlookButtonPressed();
    else if (action == QLatin1String("IMPORT_JSON"))
        emit importTaskListJSONButtonPressed();
    else if (action == QLatin1String("IMPORT_XML"))
        emit importTaskListXMLButtonPressed();
}

QList<QObject *> AIActionMapWidget::sharePickerList()
{
    const QStringList separator{QString(), QStringLiteral("-")};
    return PickerActionObject::makeList(this, QStringLiteral("sharePicker"),
                                        {{tr("As Email"), QStringLiteral("SHARE_EMAIL")},
                                         {tr("Create Report"), QStringLiteral("SHARE_REPORT")},
                                         {tr("As Image"), QStringLiteral("SHARE_IMAGE")},
                                         {tr("As CSV"), QStringLiteral("SHARE_CSV")}, separator,
                                         {tr("Share Project..."), QStringLiteral("SHARE_CLOUD")}});
}

// The same roads as the backstage's Export buttons.
void AIActionMapWidget::sharePickerSelectionChanged(QString action)
{
    xaDebug() << "void AIActionMapWidget::sharePickerSelectionChanged" << action;
    if (action == QLatin1String("SHARE_EMAIL"))
        qmlSendListByMailButtonPressed();
    else if (action == QLatin1String("SHARE_REPORT"))
        qmlExportAsReportButtonPressed();
    else if (action == QLatin1String("SHARE_IMAGE"))
        qmlExportAsImageButtonPressed();
    else if (action == QLatin1String("SHARE_CSV"))
        qmlExportAsCSVButtonPressed();
    else if (action == QLatin1String("SHARE_CLOUD"))
        cloudShareOrLogin();
}

// --- Cloud account -----------------------------------------------------------------------------

QUrl AIActionMapWidget::manageCloudWebPageURL(QString email) const
{
    QUrl url = cloudServerURL(QStringLiteral("/manage/"));
    if (!url.isValid())
        return QUrl();
    if (email.isEmpty())
        email = QSettings().value(QStringLiteral("prefPrivateCloudEmail")).toString();
    if (!email.isEmpty()) {
        // The address is one encoded query value ("+", "&" and "#" included).
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("EMAIL"), QString::fromLatin1(QUrl::toPercentEncoding(email)));
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url;
}

QUrl AIActionMapWidget::cloudServerURL(const QString &path) const
{
    // The configured server may carry a port ("host:8443").
    XAPrivateCloudSyncController *cloud = privateCloudSyncController();
    const QString server = cloud ? cloud->server() : QString();
    if (server.isEmpty())
        return QUrl();
    const QUrl url(QString(cloud->useSSL() ? QStringLiteral("https://") : QStringLiteral("http://")) + server + path,
                   QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

void AIActionMapWidget::manageCloudOpenInWebPage(QString email)
{
    const QUrl url = manageCloudWebPageURL(email);
    xaDebug() << "void AIActionMapWidget::manageCloudOpenInWebPage" << url;
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void AIActionMapWidget::manageCloudOpenInWebPage()
{
    manageCloudOpenInWebPage(QString());
}

void AIActionMapWidget::manageCloudResetSync()
{
    XAQMLHelper dialog(nullptr);
    const int answer = dialog.execDialogForApplication(
        tr("Reset Sync"), tr("Reset Sync"),
        tr("This will reset your current sync status and re-sync all tasks from the Cloud. This can take some time "
           "(depending on the number of tasks)."),
        QString(), QString(), tr("Cancel"), tr("Reset Sync"));
    XAPrivateCloudSyncController *cloud = privateCloudSyncController();
    if (answer != 1 || !cloud)
        return;
    cloud->clearSyncBacklog();
    cloud->resetSyncMember();
    cloud->resetLastSyncId();
    cloud->resetLastAttachmentSyncId();
}

// --- Scope picker ------------------------------------------------------------------------------

QStringList AIActionMapWidget::scopePickerList() const
{
    // The names the scope bar built last, of the kind it shows.
    if (_currentFilterSelector == 0)
        return _projectFilterNames;
    if (_currentFilterSelector == 1)
        return _contextFilterNames;
    return QStringList();
}

void AIActionMapWidget::scopePickerSelectionChanged(int index)
{
    if (_currentFilterSelector == 0)
        filterProjectByNameList(index);
    else if (_currentFilterSelector == 1)
        filterContextByNameList(index);
}

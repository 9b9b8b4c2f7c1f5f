/*
 * Supplies the rows of the work area's pickers and turns a chosen row into a signal or call on the
 * work area. Plain lists are matched by row number, so a list and the method that takes its choice
 * must keep the same order; option lists carry a code string instead, and their rows may move
 * freely. The controller keeps little state itself: the task sort order, the template picker's
 * values and a flag for a running template import. It also puts fresh models on the task panel's
 * pickers, builds the address of the cloud account's web page and resets the sync state. A
 * template import runs across threads: it starts here, and its result comes back through a signal
 * of the handler.
 */
#include "controllers/bars/PickersController.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "controllers/bars/WorkAreaBarsController.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>
#include <QUrlQuery>

#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XANotices.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/ContextModel.h"
#include "models/PickerActionObject.h"
#include "models/ProjectListModel.h"
#include "models/SubtasksModel.h"
#include "models/TemplateModel.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "sync/XAPrivateCloudSyncController.h"

namespace {
// The section of the latest preferences request (the last one wins).
QString __preloadPreferencesSection;

// Looks up the connection registered under this name, and Qt opens it if it is still closed. A Qt
// database connection may be used only in the thread that made it, so the models built on it here
// belong to that thread too.
QSqlDatabase masterConnection()
{
    return QSqlDatabase::database(QStringLiteral("MASTER"));
}
} // namespace

// The work area is both the QObject parent and the target of the calls. It deletes this controller
// as its child, which is why _map is used without a null test.
PickersController::PickersController(AIActionMapWidget *map)
    : QObject(map)
    , _map(map)
{
}

// --- Preferences and backstage ----------------------------------------------------------

void PickersController::showPreferences(const QString &section)
{
    // The section is read when the timer fires, not captured by the lambda. Asking for "A" and
    // then "B" before the first timer fires emits the request twice, both times with "B".
    __preloadPreferencesSection = section;
    // The signal leaves from the event loop, after the caller has returned. With _map as the
    // timer's context the call is dropped if the work area is gone by then.
    QTimer::singleShot(1, _map, [map = _map]() { emit map->requestShowPreferences(__preloadPreferencesSection); });
}

void PickersController::showBackstage(const QString &preselect)
{
    // The signal's first argument tells the plain backstage (false) from its settings panel
    // (true). A preselection has a use in the panel alone, so an empty one is sent here.
    Q_UNUSED(preselect)
    emit backstageRequested(false, QString());
}

void PickersController::showBackstageSettingsPanel(const QString &preselect)
{
    emit backstageRequested(true, preselect);
}

void PickersController::hideBackstage()
{
    emit backstageHideRequested();
}

void PickersController::reloadBackstageSettingsForCalendar()
{
    emit backstageCalendarReloadRequested();
}

// --- Label pickers -------------------------------------------------------------------------

QStringList PickersController::tabBarMenuList()
{
    // The texts are looked up in the translation context of AIActionMapWidget. A plain tr() would
    // search under PickersController and miss the translations stored for the work area.
    return {AIActionMapWidget::tr("TASKS"), AIActionMapWidget::tr("LIBRARY"), AIActionMapWidget::tr("SHARE"),
            AIActionMapWidget::tr("VIEW"), AIActionMapWidget::tr("HELP"), AIActionMapWidget::tr("STYLE")};
}

QStringList PickersController::taskStyleList()
{
    return {AIActionMapWidget::tr("Single Line"), AIActionMapWidget::tr("Compact"), AIActionMapWidget::tr("Expanded")};
}

void PickersController::taskStyleChosen(int index)
{
    // Stays null for a map style without a key of its own. The choice then still takes effect
    // through the signals below, but is not remembered.
    const char *key = nullptr;
    // Tree, diagram, WBS and Kanban each remember their last preview choice apart, so a choice
    // made in one view leaves the stored choice of the others alone.
    switch (_map->mapStyle()) {
    case AIActionMapWidget::XA_MapStyle_Tree: key = "displayTaskShowPreviewLastSelection"; break;
    case AIActionMapWidget::XA_MapStyle_LRDiagram: key = "displayLRDiagramShowPreviewLastSelection"; break;
    case AIActionMapWidget::XA_MapStyle_WBS: key = "displayWBSShowPreviewLastSelection"; break;
    case AIActionMapWidget::XA_MapStyle_KANBAN: key = "displayKanbanShowPreviewLastSelection"; break;
    default: break;
    }
    if (key)
        QSettings().setValue(QLatin1String(key), index);
    // The numbers are the rows of taskStyleList(): 0 single line, 1 compact, 2 expanded. A change
    // of order there must be made here too, and in the stored settings, which hold the same
    // numbers.
    if (index == 0)
        emit _map->showActionsSingleLine();
    else if (index == 1)
        emit _map->showActionsCompact();
    else if (index == 2)
        emit _map->showActionsExpanded();
}

QStringList PickersController::sortTasksList()
{
    return {AIActionMapWidget::tr("Important"), AIActionMapWidget::tr("Priority"), AIActionMapWidget::tr("Most recent"),
            AIActionMapWidget::tr("Due Next"), AIActionMapWidget::tr("Alphabet"), AIActionMapWidget::tr("Manual")};
}

int PickersController::sortTasksSelection() const
{
    // Gives what setItemSorting() stored last. sortTasksChosen() only emits its signal, so the
    // picker's mark moves when the order is set from outside, not at the moment of the choice.
    return _itemSorting;
}

void PickersController::sortTasksChosen(int index)
{
    // The upper bound comes from the list itself, so a row added there is accepted here at once.
    // The row number goes out unchanged as the sort order, unlike the project and context orders,
    // which are mapped to codes.
    if (index >= 0 && index < sortTasksList().size())
        emit _map->taskSortOrderChanged(index);
}

QStringList PickersController::taskFilterList()
{
    return {AIActionMapWidget::tr("No Filter"), AIActionMapWidget::tr("Intelligent Action"),
            AIActionMapWidget::tr("Action"), AIActionMapWidget::tr("Information"), AIActionMapWidget::tr("Decision")};
}

int PickersController::taskFilterSelection() const
{
    // The picker's rows are in the order of the filter icons.
    return WorkAreaBarsController::aidFilterIconIdForMask(_map->AIDFilterMask);
}

void PickersController::taskFilterChosen(int index)
{
    // One mask for each row of taskFilterList(), in its order. The first row, "No Filter", gives
    // 7, which is 1 + 2 + 4, the masks of Action, Information and Decision together; "Intelligent
    // Action" has the separate bit 8. Row 3 gives 2, and an index outside the list gives 0.
    static const int masks[] = {7, 8, 1, 2, 4};
    emit _map->aidFilterChanged(index >= 0 && index < 5 ? masks[index] : 0);
}

QStringList PickersController::automateList()
{
    return {AIActionMapWidget::tr("Convert to Project..."), AIActionMapWidget::tr("Move all Overdue to Today..."),
            AIActionMapWidget::tr("Move all Completed to Trash..."), AIActionMapWidget::tr("Empty Trash...")};
}

void PickersController::closeAllPickers(bool endEdit, bool includeContextMenu)
{
    xaDebug() << "PickersController::closeAllPickers" << endEdit << includeContextMenu;
    if (endEdit)
        _map->endEdit(true);
    // Does not depend on endEdit: a pending comment is saved even when the caller leaves the edit
    // open, and before the pickers are hidden.
    if (_map->hasPendingCommentEdit())
        _map->saveCachedUpdate();
    XAQMLHelper::hideAllPicker();
    if (includeContextMenu)
        _map->hideContextMenu();
}

void PickersController::setItemSorting(int order)
{
    xaDebug() << "PickersController::setItemSorting" << order;
    // The order is kept here for the picker and copied to the top bar if there is one. No sort
    // signal is emitted, so a receiver of taskSortOrderChanged may call this without starting the
    // round again.
    _itemSorting = order;
    if (QQuickItem *bar = _map->topBarItem())
        bar->setProperty("itemSortOrder", order);
}

void PickersController::automateChosen(int index)
{
    // The cases are the rows of automateList(). A row put in at 1 would push "Empty Trash..." to
    // 4, which falls to the default and does nothing, so both must change together.
    switch (index) {
    case 0: emit _map->convertItemToProjectRequested(QString()); break;
    case 1: emit _map->automateMoveAllOverdueToToday(); break;
    case 2: emit _map->automateMoveAllCompletedToTrash(); break;
    case 3: emit _map->automateEmptyTrash(); break;
    default: break;
    }
}

QStringList PickersController::manageCloudList()
{
    return {AIActionMapWidget::tr("Manage Account (Web)"), AIActionMapWidget::tr("Reset Sync (Full Resync)")};
}

void PickersController::manageCloudChosen(int index)
{
    // The empty address makes manageCloudWebPageURL() take the one stored in the settings. The
    // reset goes by way of the work area's own member, not by a direct call to the method below.
    if (index == 0)
        manageCloudOpenInWebPage(QString());
    else if (index == 1)
        _map->manageCloudResetSync();
}

QStringList PickersController::sortProjectsList()
{
    return {AIActionMapWidget::tr("Name"),       AIActionMapWidget::tr("Priority"), AIActionMapWidget::tr("Status"),
            AIActionMapWidget::tr("Start Date"), AIActionMapWidget::tr("Due Date"), AIActionMapWidget::tr("Manual")};
}

int PickersController::sortProjectsSelection() const
{
    // The reverse of the table in sortProjectsChosen(): order code 5 gives row 1, and row 1 there
    // gives code 5 again. A code that is not listed shows as row 0, "Name".
    switch (_map->projectSortOrder()) {
    case 1: return 0;
    case 5: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 0: return 5;
    default: return 0;
    }
}

void PickersController::sortProjectsChosen(int index)
{
    // Indexed by the row of sortProjectsList(). The last row, "Manual", has code 0, and an index
    // outside the list falls back to that same 0.
    static const int codes[] = {1, 5, 2, 3, 4, 0};
    emit _map->projectSortOrderChanged(index >= 0 && index < 6 ? codes[index] : 0);
}

QStringList PickersController::sortContextsList()
{
    return {AIActionMapWidget::tr("Name"), AIActionMapWidget::tr("Contact"), AIActionMapWidget::tr("Location"),
            AIActionMapWidget::tr("Manual")};
}

int PickersController::sortContextsSelection() const
{
    // Contexts have codes of their own, 6 to 8, with 0 for "Manual" as for projects. The cases
    // must mirror the table in sortContextsChosen(), or the picker marks another row than the one
    // chosen.
    switch (_map->contextSortOrder()) {
    case 6: return 0;
    case 7: return 1;
    case 8: return 2;
    case 0: return 3;
    default: return 0;
    }
}

void PickersController::sortContextsChosen(int index)
{
    // Row 2, "Location", gives 8; row 3 and an index outside the list both give 0, the manual
    // order.
    static const int codes[] = {6, 7, 8, 0};
    emit _map->contextSortOrderChanged(index >= 0 && index < 4 ? codes[index] : 0);
}

QStringList PickersController::scopeList() const
{
    // The names the scope bar built last, of the kind it shows.
    const int kind = _map->currentFilterSelector();
    if (kind == 0)
        return _map->scopeBar()->projectNames();
    if (kind == 1)
        return _map->scopeBar()->contextNames();
    // A kind other than projects (0) or contexts (1) has no names to offer, and scopeChosen()
    // ignores a choice for it as well.
    return QStringList();
}

void PickersController::scopeChosen(int index)
{
    // The kind is read again at the time of the choice. The index is a row of the list scopeList()
    // gave, so kind and names have to be the same as when the picker was filled.
    const int kind = _map->currentFilterSelector();
    if (kind == 0)
        _map->filterProjectByNameList(index);
    else if (kind == 1)
        _map->filterContextByNameList(index);
}

// --- Option pickers --------------------------------------------------------------------------
// The entries belong to the work area (one list of each kind lives at a time).

QList<QObject *> PickersController::projectAutomateList()
{
    // Each entry is a translated title followed by a fixed code. The choice comes back as the
    // code, so titles can change with the language while the codes must match those in
    // projectAutomateChosen().
    return PickerActionObject::makeList(
        _map, QStringLiteral("projectAutomate"),
        {{AIActionMapWidget::tr("Save as Template"), QStringLiteral("PROJECT_SAVE_AS_TEMPLATE")},
         {AIActionMapWidget::tr("Delete"), QStringLiteral("PROJECT_DELETE")}});
}

QList<QObject *> PickersController::contextAutomateList()
{
    return PickerActionObject::makeList(_map, QStringLiteral("contextAutomate"),
                                        {{AIActionMapWidget::tr("Delete"), QStringLiteral("CONTEXT_DELETE")}});
}

void PickersController::projectAutomateChosen(const QString &action)
{
    if (action == QLatin1String("PROJECT_SAVE_AS_TEMPLATE"))
        _map->exportSelectedProject();
    else if (action == QLatin1String("PROJECT_DELETE"))
        _map->deleteSelectedItemFromLibrary();
}

void PickersController::contextAutomateChosen(const QString &action)
{
    // The same call as for PROJECT_DELETE. No UID is passed: what goes is the item selected in the
    // library at that moment, so the selection must still be the one the picker was opened for.
    if (action == QLatin1String("CONTEXT_DELETE"))
        _map->deleteSelectedItemFromLibrary();
}

QList<QObject *> PickersController::importList()
{
    // A divider is an ordinary entry with an empty title and the code "-". importChosen() has no
    // branch for that code, so it would do nothing if it came back as a choice.
    const QStringList separator{QString(), QStringLiteral("-")};
    // The reminders import reads to-dos from .ics files on this platform.
    return PickerActionObject::makeList(
        _map, QStringLiteral("importPicker"),
        {{AIActionMapWidget::tr("Import Reminders (.ics)..."), QStringLiteral("IMPORT_MACOS_REMINDERS")}, separator,
         {AIActionMapWidget::tr("Import Google Tasks..."), QStringLiteral("IMPORT_GOOGLE_TASKS")}, separator,
         {AIActionMapWidget::tr("Import MindMap (.mm)..."), QStringLiteral("IMPORT_MM")},
         {AIActionMapWidget::tr("Import MindMap (.mmap)..."), QStringLiteral("IMPORT_MMAP")}, separator,
         {AIActionMapWidget::tr("Import from CSV File (.csv)..."), QStringLiteral("IMPORT_CSV")}});
}

void PickersController::importChosen(const QString &action)
{
    xaDebug() << "void AIActionMapWidget::importPickerSelectionChanged" << action;
    // The code says macOS while its row reads "Import Reminders (.ics)...". The code is what ties
    // row and signal together, so it has to be changed in both places or in neither.
    if (action == QLatin1String("IMPORT_MACOS_REMINDERS"))
        emit _map->importFromOSXReminderButtonPressed();
    else if (action == QLatin1String("IMPORT_GOOGLE_TASKS"))
        emit _map->importFromGoogleTasksButtonPressed();
    else if (action == QLatin1String("IMPORT_MM"))
        emit _map->importMindMapButtonPressed();
    else if (action == QLatin1String("IMPORT_MMAP"))
        emit _map->importMindManagerMapButtonPressed();
    else if (action == QLatin1String("IMPORT_CSV"))
        emit _map->importTaskListCSVButtonPressed();
    else if (action == QLatin1String("IMPORT_IOS_REMINDERS"))
        emit _map->importFromIOSReminderButtonPressed();
    else if (action == QLatin1String("IMPORT_OUTLOOK_TASKS"))
        emit _map->importFromOutlookButtonPressed();
    else if (action == QLatin1String("IMPORT_JSON"))
        emit _map->importTaskListJSONButtonPressed();
    else if (action == QLatin1String("IMPORT_XML"))
        emit _map->importTaskListXMLButtonPressed();
}

QList<QObject *> PickersController::shareList()
{
    const QStringList separator{QString(), QStringLiteral("-")};
    // The codes are compared one by one in shareChosen(), and a code it does not know is passed
    // over without a message. A new row needs its branch there.
    return PickerActionObject::makeList(_map, QStringLiteral("sharePicker"),
                                        {{AIActionMapWidget::tr("As Email"), QStringLiteral("SHARE_EMAIL")},
                                         {AIActionMapWidget::tr("Create Report"), QStringLiteral("SHARE_REPORT")},
                                         {AIActionMapWidget::tr("As Image"), QStringLiteral("SHARE_IMAGE")},
                                         {AIActionMapWidget::tr("As CSV"), QStringLiteral("SHARE_CSV")}, separator,
                                         {AIActionMapWidget::tr("Share Project..."), QStringLiteral("SHARE_CLOUD")}});
}

// The same roads as the backstage's Export buttons.
void PickersController::shareChosen(const QString &action)
{
    xaDebug() << "void AIActionMapWidget::sharePickerSelectionChanged" << action;
    if (action == QLatin1String("SHARE_EMAIL"))
        _map->qmlSendListByMailButtonPressed();
    else if (action == QLatin1String("SHARE_REPORT"))
        _map->qmlExportAsReportButtonPressed();
    else if (action == QLatin1String("SHARE_IMAGE"))
        _map->qmlExportAsImageButtonPressed();
    else if (action == QLatin1String("SHARE_CSV"))
        _map->qmlExportAsCSVButtonPressed();
    else if (action == QLatin1String("SHARE_CLOUD"))
        _map->cloudShareOrLogin();
}

QList<QObject *> PickersController::taskAutomateList()
{
    xaDebug() << "AIActionMapWidget::taskAutomateActionList";
    // Built step by step because the number of rows varies: an ordinary project's list gives six
    // entries, dividers included, and a list that gathers tasks gives eight, with the way to the
    // project and its divider in the middle.
    QList<QStringList> entries;
    entries << QStringList{AIActionMapWidget::tr("Add Subtask"), QStringLiteral("ADD_SUBTASK")}
            << QStringList{AIActionMapWidget::tr("Duplicate Task"), QStringLiteral("TASK_DUPLICATE")};
    // Lists that gather tasks of several projects offer the way to the project.
    if (_map->currentLoadFlag() == ActionModel::LoadByContextUID
        || (_map->currentLoadFlag() == ActionModel::LoadByProjectUID
            && _map->currentProjectUID().startsWith(SpecialList::InternalPrefix)))
        entries << QStringList{QString(), QStringLiteral("-")}
                << QStringList{AIActionMapWidget::tr("Go to Project"), QStringLiteral("GO_TO_PROJECT")};
    entries << QStringList{QString(), QStringLiteral("-")}
            << QStringList{AIActionMapWidget::tr("Convert to Project"), QStringLiteral("TASK_CONVERT_TO_PROJECT")}
            << QStringList{QString(), QStringLiteral("-")}
            << QStringList{AIActionMapWidget::tr("Delete"), QStringLiteral("TASK_DELETE")};
    return PickerActionObject::makeList(_map, QStringLiteral("taskAutomate"), entries);
}

void PickersController::taskAutomateChosen(const QString &action)
{
    // The delayed lambdas capture this copy and not the controller. The work area is also the
    // context of their timers, so a lambda cannot run after the object it uses is gone.
    AIActionMapWidget *map = _map;
    if (action == QLatin1String("ADD_SUBTASK")) {
        // A subtask of the panel's task (the task list decides where).
        map->closeAllPickers(nullptr, false);
        // Emitted from the event loop, so this handler and the closing of the pickers have
        // returned before the subtask is added.
        QTimer::singleShot(1, map, [map]() { emit map->addSubtaskButtonPressed(); });
    } else if (action == QLatin1String("TASK_DUPLICATE")) {
        map->duplicateCurrentItem(false);
    } else if (action == QLatin1String("GO_TO_PROJECT")) {
        // Asks the panel for the task's own project. In a list that gathers tasks the current
        // project UID names the list itself and would lead nowhere new. Without a panel nothing
        // happens.
        if (map->taskPanel())
            map->goToProject(map->taskPanel()->projectUID());
    } else if (action == QLatin1String("TASK_CONVERT_TO_PROJECT")) {
        emit map->convertItemToProjectRequested(QString());
    } else if (action == QLatin1String("TASK_DELETE")) {
        // As the action bar's delete button: the pickers close first.
        map->closeAllPickers(nullptr, false);
        // The longer wait of 100 ms leaves the pickers time to go before the deletion starts.
        QTimer::singleShot(100, map, [map]() { emit map->deleteButtonPressed(); });
    }
}

QList<QObject *> PickersController::dashboardPanelOptionsList()
{
    return PickerActionObject::makeList(_map, QStringLiteral("dashboardPanel"),
                                        {{AIActionMapWidget::tr("Go To"), QStringLiteral("GOTO_LIST")},
                                         {QString(), QStringLiteral("-")},
                                         {AIActionMapWidget::tr("Hide Panel"), QStringLiteral("REMOVE_PANEL")}});
}

QList<QObject *> PickersController::kanbanLaneOptionsList(const QString &uid)
{
    const QString colour = QStringLiteral("Background Color");
    // The backlog and the lane for adding a list offer their colour alone: they cannot be renamed,
    // completed as a whole or deleted from this menu. The third string, the colour id, stays empty
    // for them.
    if (uid == SpecialList::SwimLaneBacklog || uid == SpecialList::AddList)
        return PickerActionObject::makeList(_map, QStringLiteral("kanbanLane"),
                                            {{colour, QStringLiteral("COLOR_PICKER"), QString()}});
    // Without a model the id is 0. It goes into the entry's third string as text, so an id of 3
    // becomes "3".
    const int colourId = _map->model() ? _map->model()->getSwimLaneColorIdForSwimLaneUID(uid) : 0;
    return PickerActionObject::makeList(
        _map, QStringLiteral("kanbanLane"),
        {{AIActionMapWidget::tr("Rename List"), QStringLiteral("RENAME_LIST")},
         {QString(), QStringLiteral("-")},
         {colour, QStringLiteral("COLOR_PICKER"), QString::number(colourId)},
         {QString(), QStringLiteral("-")},
         {AIActionMapWidget::tr("Complete all Tasks in List"), QStringLiteral("COMPLETE_ALL")},
         {QString(), QStringLiteral("-")},
         {AIActionMapWidget::tr("Delete List"), QStringLiteral("REMOVE_LIST")}});
}

// --- Cloud account -----------------------------------------------------------------------------

QUrl PickersController::manageCloudWebPageURL(QString email) const
{
    QUrl url = cloudServerURL(QStringLiteral("/manage/"));
    // An invalid URL is the sign for "no server" and is handed on as it is.
    // manageCloudOpenInWebPage() tests for it and shows its notice.
    if (!url.isValid())
        return QUrl();
    // An address given by the caller wins over the stored one. If both are empty the page opens
    // without a query.
    if (email.isEmpty())
        email = QSettings().value(QStringLiteral("prefPrivateCloudEmail")).toString();
    if (!email.isEmpty()) {
        // The address is one encoded query value ("+", "&" and "#" included).
        QUrlQuery query;
        // Encoded before it goes into the query, because QUrlQuery leaves a "+" as it stands and
        // servers commonly read that as a space. "a+b" becomes "a%2Bb" and arrives as "a+b".
        query.addQueryItem(QStringLiteral("EMAIL"), QString::fromLatin1(QUrl::toPercentEncoding(email)));
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url;
}

QUrl PickersController::cloudServerURL(const QString &path) const
{
    // The configured server may carry a port ("host:8443").
    XAPrivateCloudSyncController *cloud = _map->privateCloudSyncController();
    // A missing sync controller gives an empty server name and leaves by the test below. That test
    // therefore also guards the use of cloud further down.
    const QString server = cloud ? cloud->server() : QString();
    if (server.isEmpty())
        return QUrl();
    const QUrl url(QString(cloud->useSSL() ? QStringLiteral("https://") : QStringLiteral("http://")) + server + path,
                   QUrl::StrictMode);
    // A text can parse as a URL and still name no host, so both are tested. Callers get either a
    // URL with a host or an invalid one.
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

void PickersController::manageCloudOpenInWebPage(const QString &email)
{
    const QUrl url = manageCloudWebPageURL(email);
    xaDebug() << "void AIActionMapWidget::manageCloudOpenInWebPage" << url;
    // No sync controller, no server name and a name without a host all arrive here as the same
    // invalid URL, so one notice serves the three cases.
    if (url.isValid()) {
        QDesktopServices::openUrl(url);
        return;
    }
    // No stored server (or one that names no host): nothing to open.
    XAMessageSink::Message message;
    message.text = AIActionMapWidget::tr("No Cloud Server");
    message.informativeText = AIActionMapWidget::tr(
        "The account's web page is on the cloud server, and no server is set up. Log in to your cloud server first.");
    message.confirmButton = AIActionMapWidget::tr("OK");
    globalShowNotice(message);
}

void PickersController::manageCloudResetSync()
{
    XAQMLHelper dialog(nullptr);
    const int answer = dialog.execDialogForApplication(
        AIActionMapWidget::tr("Reset Sync"), AIActionMapWidget::tr("Reset Sync"),
        AIActionMapWidget::tr("This will reset your current sync status and re-sync all tasks from the Cloud. This "
                              "can take some time (depending on the number of tasks)."),
        QString(), QString(), AIActionMapWidget::tr("Cancel"), AIActionMapWidget::tr("Reset Sync"));
    // Fetched after the dialog has closed, so it is the controller the work area has then and not
    // one from before the wait.
    XAPrivateCloudSyncController *cloud = _map->privateCloudSyncController();
    // Nothing has been changed up to here. An answer other than 1 leaves the whole sync state as
    // it was.
    if (answer != 1 || !cloud)
        return;
    cloud->clearSyncBacklog();
    cloud->resetSyncMember();
    cloud->resetLastSyncId();
    // Attachments are tracked by an id of their own. Resetting the last sync id alone would leave
    // theirs where it stood, and the resync would not start from the beginning for them.
    cloud->resetLastAttachmentSyncId();
}

// --- Task panel picker models -------------------------------------------------------------
// A fresh model on the picker object that QML names (its objectName); the
// model belongs to that object (AIActionMapWidget::setPickerModel).

void PickersController::resetContextModel(const QString &selector, const QString &contextType, const QString &filter,
                                          bool displayForTask, bool displayForParentSelection)
{
    xaDebug() << "AIActionMapWidget::resetContextModelForSelector" << selector << contextType << filter
              << displayForTask << displayForParentSelection;
    QQuickItem *item = _map->findItem(selector);
    // Leaves before a model is made, since a model without a picker object would have no owner.
    if (!item)
        return;
    // Depends on the mode: the current task, the current project, or nothing when a parent is
    // being chosen. If both flags are set, the task mode wins.
    QString uid;
    ContextModel::ContextOptions options;
    if (displayForTask) {
        uid = _map->currentUID();
        options = ContextModel::DisplayForTask;
    } else if (displayForParentSelection) {
        options = ContextModel::DisplayForParentSelection;
    } else {
        uid = _map->currentProjectUID();
        options = ContextModel::DisplayForProject;
    }
    // Made without a parent. It gets its owner in setPickerModel(), so no early return may be put
    // between this line and that call, or the model would leak.
    auto *contexts = new ContextModel(masterConnection(), uid, contextType, nullptr, options, filter);
    contexts->setLightBackgroundTheme(true);
    // The links of a project the user may only read stay as they are.
    if (options == ContextModel::DisplayForProject && (_map->readOnlyMode() || !_map->canModifyProject(uid)))
        contexts->setReadOnly(true);
    if (_map->model() && _map->model()->privateCloudSyncController())
        contexts->setPrivateCloudSyncController(_map->model()->privateCloudSyncController());
    // Theme, read-only state and sync controller are set before QML can see the model. The refresh
    // is asked for last, when these settings are in place.
    _map->setPickerModel(item, "contextModel", contexts);
    contexts->setNeedsRefresh();
}

void PickersController::resetProjectModel(const QString &selector, const QString &filter, bool includeInbox,
                                          bool includeTopLevel)
{
    xaDebug() << "AIActionMapWidget::resetProjectModelForSelector" << selector << filter << includeInbox
              << includeTopLevel;
    QQuickItem *item = _map->findItem(selector);
    if (!item)
        return;
    auto *projects = new ProjectListModel(masterConnection(), _map->currentProjectUID(), filter, 0, 0,
                                          ProjectListModel::ProjectPicker, QString(), includeInbox, includeTopLevel);
    // Taken from the work area itself, while the context and subtasks models take theirs from the
    // action model and go without one when there is no action model.
    if (_map->privateCloudSyncController())
        projects->setPrivateCloudSyncController(_map->privateCloudSyncController());
    _map->setPickerModel(item, "projectModel", projects);
}

void PickersController::loadSubtasksModel(QQuickItem *item, const QString &itemUID, const QString &projectUID,
                                          const QString &text, bool includeCompleted)
{
    if (!item)
        return;
    // The constructor takes the project UID before the item UID, the reverse of this method's own
    // parameters. Both are strings, so the compiler would not notice a swap.
    auto *subtasks = new SubtasksModel(masterConnection(), projectUID, itemUID, nullptr, text, includeCompleted,
                                       _map->libraryAuthenticationLevel());
    subtasks->setLightBackgroundTheme(true);
    if (_map->model() && _map->model()->privateCloudSyncController())
        subtasks->setPrivateCloudSyncController(_map->model()->privateCloudSyncController());
    _map->setPickerModel(item, "subtasksModel", subtasks);
    subtasks->setNeedsRefresh();
}

// --- Template picker ------------------------------------------------------------------------

// Fills the picker's values (the included templates, the user's folder and
// its .qtb files by name) and asks the window to show it.
void PickersController::showTemplatePicker()
{
    QQuickItem *root = _map->rootItem();
    if (!root)
        return;
    // The window makes the picker on first use; it binds to the values here.
    QObject *window = root->window() ? static_cast<QObject *>(root->window()) : static_cast<QObject *>(root);
    // Called by name, so the window's QML function must keep this name. In the same thread it runs
    // at once, and the picker exists before the signals below are emitted; a show request sent
    // earlier would find no receiver.
    QMetaObject::invokeMethod(window, "loadTemplatePicker");
    QObject *previous = _templateModel;
    _templateModel = new TemplateModel(this);
    const QString folder = XADBHelper::getUDFTemplatePath();
    // The folder counts only if it is there on disk. Otherwise _templatesFolder is empty and the
    // list of user templates stays empty too, whatever the configured path says.
    _templatesFolderExists = !folder.isEmpty() && QDir(folder).exists();
    _templatesFolder = _templatesFolderExists ? folder : QString();
    _userTemplates.clear();
    if (_templatesFolderExists) {
        // Takes readable files directly in the folder, not those in subfolders. Qt matches the
        // name filter without regard to case here, so "Plan.QTB" is found as well, and the order
        // ignores case too.
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.qtb")}, QDir::Files | QDir::Readable,
                                                               QDir::Name | QDir::IgnoreCase);
        // The title is the name up to its last dot: "Plan.v2.qtb" shows as "Plan.v2". The full
        // path goes along as "file", since two titles can differ from their file names.
        for (const QFileInfo &file : files)
            _userTemplates << QVariantMap{{QStringLiteral("title"), file.completeBaseName()},
                                          {QStringLiteral("file"), file.absoluteFilePath()}};
    }
    // One signal for the whole set of values, emitted when model, folder and file list are
    // complete, so QML does not read a mix of old and new.
    emit templatePickerChanged();
    // The model it replaces goes once QML has let go of it.
    if (previous)
        previous->deleteLater();
    emit templatePickerShowRequested();
}

void PickersController::hideTemplatePicker()
{
    emit templatePickerHideRequested();
}

// The template's rows are written on a worker; the library and the list
// reload once they are committed, a refusal is shown.
void PickersController::startTemplateImport(const QString &name, bool included)
{
    // One template at a time: a double click chooses it twice, and the
    // second choice would make the project again.
    if (name.isEmpty() || _templateImportRunning)
        return;
    // Set before the worker starts and cleared when templateImportFinished arrives. A handler that
    // ended without that signal would leave the flag set and block later imports.
    _templateImportRunning = true;
    AIActionMapWidget *map = _map;
    QString parentUID;
    // With library tab 1 open, the item selected there becomes the parent. From another tab the
    // parent stays empty, the new project remains at the top level, and tab 1 is brought up to
    // show it.
    if (map->selectedLibraryTab() == 1)
        parentUID = map->selectedLibraryUID();
    else
        map->selectLibraryTab(1);
    // One handler for each import. The work area as parent frees it at the latest with itself;
    // normally it goes when the result has arrived.
    auto *handler = new DBHandler(map);
    connect(handler, &DBHandler::templateImportFinished, map,
            [this, map, handler, included, parentUID](bool ok, const QString &projectUID, int, int) {
                // Deferred because the handler is still inside the emission of its own signal; a
                // direct delete would destroy it while its code is running.
                handler->deleteLater();
                // Cleared ahead of the move, the reload and the failure dialog, so a new choice is
                // accepted whatever the result was.
                _templateImportRunning = false;
                // The store writes the template's project at the top level;
                // it goes under the selected project (a real one, no fixed list).
                if (ok && !parentUID.isEmpty() && !projectUID.isEmpty() && map->projectModel()
                    && !parentUID.startsWith(SpecialList::GlobalPrefix)
                    && !parentUID.startsWith(SpecialList::InternalPrefix))
                    map->projectModel()->moveAIProjectUIDToAIProjectUID(parentUID, projectUID);
                // Sent for success and failure alike, and after the move under the parent was
                // made, so receivers must look at ok before they use the UID.
                emit map->templateImportEnded(ok, projectUID);
                if (ok) {
                    hideTemplatePicker();
                    // The reload waits 50 ms so that the request to hide the picker goes out
                    // first. The work area is the receiver, so the call lapses if it is destroyed
                    // in the meantime.
                    QTimer::singleShot(50, map, &AIActionMapWidget::_requestFullReload);
                    return;
                }
                // An included template that fails points to the installation, a file of the user's
                // to the choice of file, so title and text follow the kind of template.
                const QString title = included ? AIActionMapWidget::tr("Add Project from included Template failed")
                                               : AIActionMapWidget::tr("Add Project from Template failed");
                const QString text = included
                                         ? AIActionMapWidget::tr("There was an issue opening the template. Please "
                                                                 "check your installation or select a different "
                                                                 "template.")
                                         : AIActionMapWidget::tr("The selected file does not seem to be a valid "
                                                                 "template. Please check your selection.");
                XAQMLHelper dialog(nullptr);
                dialog.execDialogForApplication(title, title, text, QString(), QString(), QString(),
                                                AIActionMapWidget::tr("Close"));
            });
    // Started after the connection above is made, so the result cannot arrive unheard. The kind
    // decides how the handler looks for name: among the included templates or as a file.
    if (included)
        handler->startImportProjectFromIncludedTemplateFile(parentUID, name);
    else
        handler->startImportProjectFromTemplateFile(parentUID, name);
}

void PickersController::revealTemplateFolder()
{
    const QString folder = XADBHelper::getUDFTemplatePath();
    if (folder.isEmpty())
        return;
    // Makes missing parent folders too, and succeeds when the folder is already there, so it
    // exists before it is shown. Files put into it appear in the picker the next time
    // showTemplatePicker() reads the folder.
    QDir().mkpath(folder);
    _map->revealFolder(folder);
}

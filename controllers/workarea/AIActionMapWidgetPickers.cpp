// The task panel's side of the work area controller: the picker models
// handed to the panel's in-place pickers (contexts, subtasks, progress
// history), the option lists of the panel and the boards with the task
// options' commands, the panel's visibility on a selection,
// and the template picker with the import of a template.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "core/SpecialList.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>
#include <QUrl>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/ContextModel.h"
#include "models/PickerActionObject.h"
#include "models/ProgressModel.h"
#include "models/ProjectListModel.h"
#include "models/SubtasksModel.h"
#include "models/TemplateModel.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "sync/XAPrivateCloudSyncController.h"

namespace {

// Builds the models and option lists behind the task panel's and boards' pickers, carries out the
// commands chosen there and runs the template import. The context, project, subtask and template
// pickers get their model through setPickerModel, which fixes its owner and retires the one before
// it. A command goes on as a signal or a call to another method of the widget, in several cases
// after closeAllPickers has written a note still being edited. The inspector methods decide from
// two cached settings whether a selection opens or closes the panel. An import runs through a
// DBHandler, whose finished signal brings the result back to the widget.
QSqlDatabase masterConnection()
{
    return QSqlDatabase::database(QStringLiteral("MASTER"));
}

} // namespace

// A picker model belongs to the picker object it is handed to, and goes
// with it; the one it replaces goes once QML has let go of it.
void AIActionMapWidget::setPickerModel(QObject *item, const char *property, QObject *model)
{
    // The name includes the property, so one item can hold several picker models side by side,
    // such as "pickerModel:contextModel" and "pickerModel:subtasksModel", and a call replaces only
    // the model of its own property.
    const QString name = QStringLiteral("pickerModel:") + QLatin1String(property);
    // This has to run before the new model gets the same name, or the search could return the new
    // model and delete it below. Only direct children count, so a model held by a nested item is
    // left alone.
    QObject *previous = item->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
    model->setParent(item);
    model->setObjectName(name);
    item->setProperty(property, QVariant::fromValue<QObject *>(model));
    // The property already points to the new model here, so nothing reads the old one through it.
    // Clearing the name keeps a second call, made before the event loop has carried out the
    // deletion, from finding the dying model instead of the current one.
    if (previous) {
        previous->setObjectName(QString());
        previous->deleteLater();
    }
}

// --- Picker models ----------------------------------------------------------

void AIActionMapWidget::resetContextModelForSelector(QString selector, QString contextType, QString filter,
                                                     bool displayForTask, bool displayForParentSelection)
{
    xaDebug() << "AIActionMapWidget::resetContextModelForSelector" << selector << contextType << filter
              << displayForTask << displayForParentSelection;
    QQuickItem *item = findItem(selector);
    if (!item)
        return;
    QString uid;
    ContextModel::ContextOptions options;
    // displayForTask wins if both flags are set. For a parent selection the uid stays empty, as
    // the model then belongs to neither a task nor a project.
    if (displayForTask) {
        uid = currentUID();
        options = ContextModel::DisplayForTask;
    } else if (displayForParentSelection) {
        options = ContextModel::DisplayForParentSelection;
    } else {
        uid = currentProjectUID();
        options = ContextModel::DisplayForProject;
    }
    // The model starts without a parent. It is only created once the item is known to exist, and
    // setPickerModel makes that item its owner.
    auto *contexts = new ContextModel(masterConnection(), uid, contextType, nullptr, options, filter);
    contexts->setLightBackgroundTheme(true);
    // The links of a project the user may only read stay as they are.
    if (options == ContextModel::DisplayForProject && (_readOnlyMode || !canModifyProject(uid)))
        contexts->setReadOnly(true);
    if (_model && _model->privateCloudSyncController())
        contexts->setPrivateCloudSyncController(_model->privateCloudSyncController());
    // Read-only state, theme and sync controller are set before QML sees the model; the refresh is
    // asked for last, when all of that is in place.
    setPickerModel(item, "contextModel", contexts);
    contexts->setNeedsRefresh();
}

void AIActionMapWidget::resetProjectModelForSelector(QString selector, QString filter, bool includeInbox,
                                                     bool includeTopLevel)
{
    xaDebug() << "AIActionMapWidget::resetProjectModelForSelector" << selector << filter << includeInbox
              << includeTopLevel;
    QQuickItem *item = findItem(selector);
    if (!item)
        return;
    // Built only after the item was found, so an unknown selector leaves no model without an
    // owner.
    auto *projects = new ProjectListModel(masterConnection(), _currentListUID, filter, 0, 0,
                                          ProjectListModel::ProjectPicker, QString(), includeInbox, includeTopLevel);
    if (_privateCloudSyncController)
        projects->setPrivateCloudSyncController(_privateCloudSyncController);
    setPickerModel(item, "projectModel", projects);
}

void AIActionMapWidget::projectAssignmentChanged(QString uid)
{
    emit itemCountInListChanged(QString(), uid);
}

void AIActionMapWidget::contextAssignmentForCurrentProjectChanged(QString contextType)
{
    // The type makes no difference: whichever kind of link changed, the whole settings pane is
    // filled again.
    Q_UNUSED(contextType)
    reloadValuesForProjectSettingsInspector();
}

void AIActionMapWidget::filterDisplayContentBy(QString selector, QString contextType, QString text,
                                               bool displayForTask)
{
    // Filtering builds a new model with the text as its filter instead of narrowing the existing
    // one. Each call therefore replaces the picker's model, and nothing in QML should hold on to
    // the old object.
    resetContextModelForSelector(selector, contextType, text, displayForTask, false);
}

void AIActionMapWidget::loadSubtasksModelOnQuickItem(QQuickItem *item, QString itemUID, QString projectUID,
                                                     QString text, bool includeCompleted)
{
    // Callers may pass the result of findItem directly: a null item ends here, before a model
    // without an owner is created.
    if (!item)
        return;
    auto *subtasks = new SubtasksModel(masterConnection(), projectUID, itemUID, nullptr, text, includeCompleted);
    subtasks->setLightBackgroundTheme(true);
    if (_model && _model->privateCloudSyncController())
        subtasks->setPrivateCloudSyncController(_model->privateCloudSyncController());
    setPickerModel(item, "subtasksModel", subtasks);
    subtasks->setNeedsRefresh();
}

void AIActionMapWidget::resetSubtasksModelForSelector(QString selector, QString itemUID, QString projectUID,
                                                      QString text, bool includeCompleted)
{
    xaDebug() << "AIActionMapWidget::resetSubtasksModelForSelector" << selector << itemUID << text
              << includeCompleted;
    loadSubtasksModelOnQuickItem(findItem(selector), itemUID, projectUID, text, includeCompleted);
}

void AIActionMapWidget::filterSubtasksDisplayContentBy(QString selector, QString itemUID, QString projectUID,
                                                       QString text, bool includeCompleted)
{
    resetSubtasksModelForSelector(selector, itemUID, projectUID, text, includeCompleted);
}

void AIActionMapWidget::contextAssignmentChanged(QString uid)
{
    xaDebug() << "AIActionMapWidget::contextAssignmentChanged" << uid;
    // The task's row is only updated if the current panel's model holds it. The signal below goes
    // out in any case, since the count of the context changes even when no row is on screen.
    ActionModel *target = modelForCurrentPanel();
    const QString taskUID = currentUID();
    if (target && !taskUID.isEmpty()) {
        const QModelIndex index = target->indexForUID(taskUID, QString());
        if (index.isValid())
            update(index);
    }
    emit itemCountForContextUIDChanged(uid);
}

void AIActionMapWidget::setContextModelInvalidated()
{
    emit contextModelInvalidated();
}

void AIActionMapWidget::loadProgressHistoryForInspector()
{
    if (_taskPanel)
        _taskPanel->reloadProgressHistory();
}

// --- The panel's visibility -------------------------------------------------

void AIActionMapWidget::inspectorStatusChanged(bool display)
{
    // Stored as 1 or 0, not as a bool, so a reader should take it as an integer.
    QSettings().setValue(QStringLiteral("SideBarInspectorVisible"), display ? 1 : 0);
}

namespace {
// The panel's two selection settings, read once per settings generation:
// every selection change asks them (a navigation's cleared selection too).
struct InspectorSelectionSettings {
    quint64 generation = 0;
    bool autoshow = false;
    bool autohide = false;
};

const InspectorSelectionSettings &inspectorSelectionSettings()
{
    // One cache serves the whole process, and both settings are always read together, so they
    // belong to the same generation.
    static InspectorSelectionSettings cache;
    const quint64 generation = settingsCacheGeneration();
    // With values cached at generation 4 and the settings now at 5, both are read again; as long
    // as the number stays at 5, further calls open no settings at all.
    if (cache.generation != generation) {
        const XASharedSettings settings;
        cache.autoshow = settings->value(QStringLiteral("itemUIAutoshowInspector"), 0).toInt() != 0;
        cache.autohide = settings->value(QStringLiteral("itemUIAutohideInspector"), 0).toInt() != 0;
        // The stamp is the number taken before the read. If the settings move on while they are
        // being read, the next call sees a different number and reads again.
        cache.generation = generation;
    }
    return cache;
}
} // namespace

bool AIActionMapWidget::autoshowTaskInspector() const
{
    return inspectorSelectionSettings().autoshow;
}

bool AIActionMapWidget::autohideTaskInspector() const
{
    return inspectorSelectionSettings().autohide;
}

// After the selection changed: an open panel shows the selected task; the
// settings may open it on a selection and close it when nothing is selected.
void AIActionMapWidget::applyInspectorForSelectionCount(int count)
{
    const bool visible = isTaskInspectorVisible();
    // A pending _inspectorAutoShowRequest lets an empty selection pass this branch. With count 0
    // and no request, a visible panel closes if autohide is on and a hidden one stays hidden. With
    // count 0 and a request, a visible panel stays open and a hidden one opens if autoshow is on.
    if (count == 0 && !_inspectorAutoShowRequest) {
        if (visible && autohideTaskInspector())
            hideTaskInspector();
        return;
    }
    if (visible) {
        // A count of 0 gets here only with an auto-show request; there is no selected task to load
        // then, so the panel keeps its values.
        if (count > 0)
            loadInspectorValues();
    } else if (autoshowTaskInspector()) {
        showTaskInspector();
    }
}

// --- Option lists -------------------------------------------------------------

QList<QObject *> AIActionMapWidget::taskAutomateActionList()
{
    xaDebug() << "AIActionMapWidget::taskAutomateActionList";
    // Each entry is a label followed by a command. The commands are the strings that
    // taskAutomateActionListSelectionChanged compares, so a change has to be made in both places.
    // An empty label with "-" stands between groups.
    QList<QStringList> entries;
    entries << QStringList{tr("Add Subtask"), QStringLiteral("ADD_SUBTASK")}
            << QStringList{tr("Duplicate Task"), QStringLiteral("TASK_DUPLICATE")};
    // Lists that gather tasks of several projects offer the way to the project.
    if (_currentLoadFlag == ActionModel::LoadByContextUID
        || (_currentLoadFlag == ActionModel::LoadByProjectUID
            && _currentListUID.startsWith(SpecialList::InternalPrefix)))
        entries << QStringList{QString(), QStringLiteral("-")}
                << QStringList{tr("Go to Project"), QStringLiteral("GO_TO_PROJECT")};
    // The group opens with its own separator, so it fits with or without the project entry before
    // it: the list has eight entries with "Go to Project" and six without, and never two
    // separators in a row.
    entries << QStringList{QString(), QStringLiteral("-")}
            << QStringList{tr("Convert to Project"), QStringLiteral("TASK_CONVERT_TO_PROJECT")}
            << QStringList{QString(), QStringLiteral("-")}
            << QStringList{tr("Delete"), QStringLiteral("TASK_DELETE")};
    return PickerActionObject::makeList(this, QStringLiteral("taskAutomate"), entries);
}

QList<QObject *> AIActionMapWidget::dashboardShowOptionsForPanelPickerList(QString uid)
{
    // Every panel gets the same options, whichever uid is passed.
    Q_UNUSED(uid)
    return PickerActionObject::makeList(this, QStringLiteral("dashboardPanel"),
                                        {{tr("Go To"), QStringLiteral("GOTO_LIST")},
                                         {QString(), QStringLiteral("-")},
                                         {tr("Hide Panel"), QStringLiteral("REMOVE_PANEL")}});
}

QList<QObject *> AIActionMapWidget::kanbanShowOptionsForSwimLanePickerList(QString uid)
{
    const QString colour = QStringLiteral("Background Color");
    // These two lanes can be coloured but not renamed, completed or deleted, so they return early
    // with a single entry whose third value, the colour id, is left empty.
    if (uid == SpecialList::SwimLaneBacklog || uid == SpecialList::AddList)
        return PickerActionObject::makeList(this, QStringLiteral("kanbanLane"),
                                            {{colour, QStringLiteral("COLOR_PICKER"), QString()}});
    // The colour id travels as text in the entry's third value; without a model it is "0".
    const int colourId = _model ? _model->getSwimLaneColorIdForSwimLaneUID(uid) : 0;
    return PickerActionObject::makeList(this, QStringLiteral("kanbanLane"),
                                        {{tr("Rename List"), QStringLiteral("RENAME_LIST")},
                                         {QString(), QStringLiteral("-")},
                                         {colour, QStringLiteral("COLOR_PICKER"), QString::number(colourId)},
                                         {QString(), QStringLiteral("-")},
                                         {tr("Complete all Tasks in List"), QStringLiteral("COMPLETE_ALL")},
                                         {QString(), QStringLiteral("-")},
                                         {tr("Delete List"), QStringLiteral("REMOVE_LIST")}});
}

void AIActionMapWidget::taskAutomateActionListSelectionChanged(QString action, QString uid)
{
    xaDebug() << "AIActionMapWidget::taskAutomateActionListSelectionChanged" << action << uid;
    // The uid is only logged; the commands work on the panel's task or on its project. An action
    // that matches none of the branches does nothing.
    if (action == QLatin1String("ADD_SUBTASK")) {
        // A subtask of the panel's task (the task list decides where).
        closeAllPickers(nullptr, false);
        // The signal goes out from a later turn of the event loop, after the picker's own handler
        // has returned. With the widget as the timer's context, nothing is emitted if it is
        // destroyed first.
        QTimer::singleShot(1, this, [this]() { emit addSubtaskButtonPressed(); });
    } else if (action == QLatin1String("TASK_DUPLICATE")) {
        // This closes the pickers itself, so there is no separate call here; false asks for the
        // plain duplicate without editing.
        duplicateCurrentItem(false);
    } else if (action == QLatin1String("GO_TO_PROJECT")) {
        if (_taskPanel)
            goToProject(_taskPanel->projectUID());
    } else if (action == QLatin1String("TASK_CONVERT_TO_PROJECT")) {
        emit convertItemToProjectRequested(QString());
    } else if (action == QLatin1String("TASK_DELETE")) {
        // As the action bar's delete button: the pickers close first.
        closeAllPickers(nullptr, false);
        // The pickers are closed at once, but the delete request waits 100 ms. Whatever receives
        // it must work with the selection as it is then, not as it was at the click.
        QTimer::singleShot(100, this, [this]() { emit deleteButtonPressed(); });
    }
}

void AIActionMapWidget::duplicateCurrentItem(bool autoEdit)
{
    xaDebug() << "AIActionMapWidget::duplicateCurrentItem" << autoEdit;
    // This comes before the request because it also saves a note that is still being edited;
    // otherwise the duplicate could be requested while the task's latest text is unsaved.
    closeAllPickers(nullptr, false);
    if (autoEdit)
        emit requestDuplicate();
    else
        emit requestDuplicatePlain();
}

// --- Templates ----------------------------------------------------------------

void AIActionMapWidget::addProjectFromTemplate()
{
    xaDebug() << "AIActionMapWidget::addProjectFromTemplate";
    // The picker is loaded from the event loop, once the calling QML handler has returned.
    QTimer::singleShot(50, this, &AIActionMapWidget::_addProjectFromTemplateOnMobile);
}

void AIActionMapWidget::_addProjectFromTemplateOnMobile()
{
    if (!_rootItem)
        return;
    // loadTemplatePicker is called by name on the window, or on the root item itself while that is
    // in no window. The picker is looked up only afterwards, and if it still isn't found nothing
    // is shown.
    QObject *window = _rootItem->window() ? static_cast<QObject *>(_rootItem->window()) : _rootItem.data();
    QMetaObject::invokeMethod(window, "loadTemplatePicker");
    QQuickItem *picker = findItem(QStringLiteral("applicationTemplatePicker_"));
    if (!picker)
        return;
    setPickerModel(picker, "templateModel", new TemplateModel(nullptr));
    const QString folder = XADBHelper::getUDFTemplatePath();
    const bool exists = !folder.isEmpty() && QDir(folder).exists();
    // Both folder properties are written on every call, also when there is no folder, so a picker
    // that was shown before does not keep an outdated path.
    picker->setProperty("userDefinedTemplatesFolderExists", exists);
    picker->setProperty("userDefinedTemplatesFolder", exists ? folder : QString());
    // The user's own templates: every .qtb file of the folder, by name.
    QVariantList own;
    if (exists) {
        // Only readable files are listed, sorted without regard to case. The title drops just the
        // last suffix: "Plan.v2.qtb" appears as "Plan.v2".
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.qtb")}, QDir::Files | QDir::Readable,
                                                               QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &file : files)
            own << QVariantMap{{QStringLiteral("title"), file.completeBaseName()},
                               {QStringLiteral("file"), file.absoluteFilePath()}};
    }
    // An empty list is set as well, which clears templates from an earlier showing. The picker is
    // shown last, when its model and all properties are in place.
    picker->setProperty("userTemplates", own);
    callQml(picker, "show");
}

void AIActionMapWidget::hideProjectFromTemplatePicker()
{
    if (QQuickItem *picker = findItem(QStringLiteral("applicationTemplatePicker_")))
        callQml(picker, "hide");
}

void AIActionMapWidget::importProjectFromIncludedTemplateRequested(QString templateName)
{
    xaDebug() << "AIActionMapWidget::importProjectFromIncludedTemplateRequested" << templateName;
    // The flag picks both the import method of the DBHandler and the wording of the error message.
    startTemplateImport(templateName, true);
}

void AIActionMapWidget::importProjectFromTemplateFileRequested(QString fileName)
{
    xaDebug() << "AIActionMapWidget::importProjectFromTemplateFileRequested" << fileName;
    startTemplateImport(fileName, false);
}

// The template's rows are written on a worker; the library and the list
// reload once they are committed, a refusal is shown.
void AIActionMapWidget::startTemplateImport(const QString &name, bool included)
{
    if (name.isEmpty())
        return;
    // The parent is fixed now, so a selection changed while the worker runs does not redirect the
    // import. With library tab 1 open, the selected uid becomes the parent; from any other tab the
    // widget switches to tab 1 and the parent stays empty, which leaves the new project at the top
    // level.
    QString parentUID;
    if (selectedLibraryTab() == 1)
        parentUID = selectedLibraryUID();
    else
        selectLibraryTab(1);
    // One handler serves one import. The widget is its parent, so it goes with the widget if the
    // import never reports back.
    auto *handler = new DBHandler(this);
    connect(handler, &DBHandler::templateImportFinished, this,
            [this, handler, included, parentUID](bool ok, const QString &projectUID, int, int) {
                // The handler is still emitting the signal that runs this code, so it must not be
                // deleted directly.
                handler->deleteLater();
                // The store writes the template's project at the top level;
                // it goes under the selected project (a real one, no fixed list).
                if (ok && !parentUID.isEmpty() && !projectUID.isEmpty() && projectModel()
                    && !parentUID.startsWith(SpecialList::GlobalPrefix)
                    && !parentUID.startsWith(SpecialList::InternalPrefix))
                    projectModel()->moveAIProjectUIDToAIProjectUID(parentUID, projectUID);
                // Sent after the move, so a listener finds the project under its final parent, and
                // sent for a failed import too.
                emit templateImportEnded(ok, projectUID);
                if (ok) {
                    hideProjectFromTemplatePicker();
                    // Only a successful import hides the picker and reloads. After a failure the
                    // picker is left as it is, so another template can be chosen once the message
                    // is closed.
                    QTimer::singleShot(50, this, &AIActionMapWidget::_requestFullReload);
                    return;
                }
                const QString title = included ? tr("Add Project from included Template failed")
                                               : tr("Add Project from Template failed");
                const QString text = included ? tr("There was an issue opening the template. Please check your "
                                                   "installation or select a different template.")
                                              : tr("The selected file does not seem to be a valid template. "
                                                   "Please check your selection.");
                XAQMLHelper dialog(nullptr);
                dialog.execDialogForApplication(title, title, text, QString(), QString(), QString(), tr("Close"));
            });
    // The import starts only after the connection is made, so its result cannot be missed.
    if (included)
        handler->startImportProjectFromIncludedTemplateFile(parentUID, name);
    else
        handler->startImportProjectFromTemplateFile(parentUID, name);
}

void AIActionMapWidget::revealTemplateFolder()
{
    const QString folder = XADBHelper::getUDFTemplatePath();
    if (folder.isEmpty())
        return;
    // Creates the folder with any missing parents, and does no harm if it exists, so it can be
    // shown before the first template was saved.
    QDir().mkpath(folder);
    revealFolder(folder);
}

void AIActionMapWidget::_requestFullReload()
{
    xaDebug() << "AIActionMapWidget::_requestFullReload";
    // A note in the middle of an edit is written first, before the reload is requested.
    closeAllPickers(nullptr, false);
    emit reloadAfterImportRequested();
}

void AIActionMapWidget::focusInspectorSubtaskField()
{
    if (_taskPanel)
        _taskPanel->focusSubtaskField();
}

// The project settings pane (mapExtPSInspectorDetails): filling it from the
// project on screen, its nine rows of role and default context pills, the
// setters its controls call and the removal of a role link.
#include "controllers/workarea/AIActionMapWidget.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QDateTime>
#include <QQuickItem>
#include <QSettings>

namespace {
// Fills the project settings pane from the model, the local settings and the dashboard data, and
// writes back what its controls change. reloadValuesForProjectSettingsInspector sets the pane's
// properties for the current list, has loadRACIForProjectSettings fill the pill rows, and then
// lets QML take over the values. The setters for project data pass canWriteProject first and
// afterwards either emit projectInvalidated or fill the pane again. The view style setters bypass
// the model and write to QSettings, under keys that contain the project's uid.
struct PillRow {
    const char *type;
    const char *rect;
    const char *count;
};
// The participants (rows 1 to 4) and the defaults of new tasks (5 to 9).
const PillRow kPillRows[] = {
    {"O", "extProjectInspectorRACI_O_PillRect", "raci_O_PillCount"},
    {"B", "extProjectInspectorRACI_B_PillRect", "raci_B_PillCount"},
    {"P", "extProjectInspectorRACI_P_PillRect", "raci_P_PillCount"},
    {"T", "extProjectInspectorRACI_T_PillRect", "raci_T_PillCount"},
    {"", "extInspectorDefaultsContextPillRect", "defaultsContextPillCount"},
    {"R", "extProjectInspectorDefaultsRACI_R_PillRect", "defaults_raci_R_PillCount"},
    {"A", "extProjectInspectorDefaultsRACI_A_PillRect", "defaults_raci_A_PillCount"},
    {"C", "extProjectInspectorDefaultsRACI_C_PillRect", "defaults_raci_C_PillCount"},
    {"I", "extProjectInspectorDefaultsRACI_I_PillRect", "defaults_raci_I_PillCount"},
};

// Year, month counted from 0, day of a stored date in local time; 0, 0, 0
// without a date.
void setDateParts(QQuickItem *pane, const QString &sqldts, const char *year, const char *month, const char *day)
{
    // Month 0 is also January, so it is the year or the day being 0 that tells a missing date from
    // a real one. A date that cannot be parsed counts as missing.
    int y = 0, m = 0, d = 0;
    if (!sqldts.isEmpty()) {
        const QDateTime local = XAHelper::sqlDateToQDateTime(sqldts);
        if (local.isValid()) {
            y = local.date().year();
            // QDate counts months from 1: 15 March 2024 becomes 2024, 2, 15.
            m = local.date().month() - 1;
            d = local.date().day();
        }
    }
    pane->setProperty(year, y);
    pane->setProperty(month, m);
    pane->setProperty(day, d);
}

// Used for both reading and writing, so the two cannot drift apart. A uid of "P1" gives
// "DefaultViewStyleEnabledForProject-P1".
QString enabledKey(const QString &uid)
{
    return QStringLiteral("DefaultViewStyleEnabledForProject-") + uid;
}

// Kept apart from the enabled key, so the chosen style survives while the project's own style is
// switched off.
QString styleKey(const QString &uid)
{
    return QStringLiteral("DefaultViewStyleForProject-") + uid;
}
} // namespace

void AIActionMapWidget::reloadValuesForProjectSettingsInspector()
{
    QQuickItem *pane = findItem(QStringLiteral("mapExtPSInspectorDetails"));
    if (!pane)
        return;
    ActionModel *m = _model;
    const QString uid = _currentListUID;
    // Marks the pane as being filled. It is dropped only after initUIFromValues has run, so QML
    // can tell these assignments from a user's change.
    pane->setProperty("itemIsLoading", true);
    pane->setProperty("projectUID", uid);
    pane->setProperty("projectTitle", currentTitle());
    pane->setProperty("projectIsReadOnly", _readOnlyMode || !canModifyProject(uid));
    // Without a model these properties keep their earlier values; the view style further down
    // comes from QSettings and is set regardless.
    if (m) {
        const QString parent = m->getProjectParentUIDForProjectUID(uid);
        pane->setProperty("projectParentUID", parent);
        pane->setProperty("projectParentTitle", parent.isEmpty() ? QString() : m->getProjectNameForProjectUID(parent, true));
        pane->setProperty("projectIsFlagged", m->getProjectFlaggedForProjectUID(uid));
        pane->setProperty("projectRunStatus", m->getProjectRunstatusForProjectUID(uid));
        pane->setProperty("projectStatus", m->getProjectStatusForProjectUID(uid));
        pane->setProperty("projectBackgroundColor", m->getProjectViewSettingsForProjectUID(uid));
        pane->setProperty("projectCategory", m->getProjectCategoryForProjectUID(uid));
        const QString note = m->getProjectCommentForProjectUID(uid);
        pane->setProperty("projectHasNote", !note.isEmpty());
        pane->setProperty("projectNote", note);
        pane->setProperty("projectReviewDTS", XAHelper::sqlDateToLocaleDate(m->getProjectReviewDTSForProjectUID(uid), false, false));
        const QString start = m->getProjectStartDTSForProjectUID(uid);
        pane->setProperty("projectStartDTS", XAHelper::sqlDateToLocaleDate(start, false, false));
        // Each date goes to the pane twice: as text in the locale's format and as three numbers.
        // An empty date resets the numbers to 0, so those of the project shown before do not
        // remain.
        setDateParts(pane, start, "projectStartYear", "projectStartMonth", "projectStartDay");
        const QString end = m->getProjectEndDTSForProjectUID(uid);
        pane->setProperty("projectEndDTS", XAHelper::sqlDateToLocaleDate(end, false, false));
        setDateParts(pane, end, "projectEndYear", "projectEndMonth", "projectEndDay");
    }
    QSettings settings;
    // A project without a stored choice reads as 0 for both settings.
    pane->setProperty("projectDefaultViewStyleBehaviour", settings.value(enabledKey(uid), 0).toInt());
    pane->setProperty("projectDefaultViewStyle", settings.value(styleKey(uid), 0).toInt());
    if (m) {
        pane->setProperty("projectDefaultsBehaviour", m->getProjectDefaultsBehaviourForProjectUID(uid));
        pane->setProperty("defaults_taskPriority", m->getDefaultTaskPriorityForProjectUID(uid));
        pane->setProperty("defaults_taskAIDType", m->getDefaultTaskTypeForProjectUID(uid));
        pane->setProperty("projectCreatedDTS", XAHelper::sqlDateToLocaleDate(m->getProjectCreatedDTSForProjectUID(uid), false, false));
        pane->setProperty("projectModifiedDTS", XAHelper::sqlDateToLocaleDate(m->getProjectModifiedDTSForProjectUID(uid), false, false));
    }
    // Passing false leaves initUIFromValues and the loading flag to this method; with true the
    // pane would be initialised before the dashboard value below is set.
    loadRACIForProjectSettings(false);
    // The dashboard settings are loaded first, so that the membership test on the next line works
    // on current data.
    loadDashboardSettings();
    pane->setProperty("displayProjectOnDashboard", dashboardContainsProject(uid));
    callQml(pane, "initUIFromValues");
    pane->setProperty("itemIsLoading", false);
}

void AIActionMapWidget::loadRACIForProjectSettings(bool autoInit)
{
    QQuickItem *pane = findItem(QStringLiteral("mapExtPSInspectorDetails"));
    // A hidden pane gets no pills, while its other values are still filled by the caller. The
    // pills therefore need another call once the pane is visible.
    if (!pane || !pane->property("visible").toBool())
        return;
    for (const PillRow &row : kPillRows) {
        // One call fills the row's pills and returns the number that the pane shows as its count.
        // The row with the empty type holds the default contexts, the others a role letter.
        const int n = reloadContextsForNode(pane, _currentListUID, QLatin1String(row.rect), QLatin1String(row.type),
                                            false, true);
        pane->setProperty(row.count, n);
    }
    // For callers that reload only the pills, which have to finish the pane's update here
    // themselves.
    if (autoInit) {
        callQml(pane, "initUIFromValues");
        pane->setProperty("itemIsLoading", false);
    }
}

void AIActionMapWidget::removeContextForTypeFromProject(QString pillUID, QString pillType, QString itemUID)
{
    xaDebug() << "void AIActionMapWidget::removeContextForTypeFromProject" << pillUID << pillType << itemUID;
    // A joined project the user may only read keeps its links.
    if (!_model || itemUID.isEmpty() || _readOnlyMode || XAHelper::isProjectReadOnly(_model, false, itemUID))
        return;
    // The link is removed from the project named by itemUID, whereas the reload below shows the
    // pills of the current list, so the rows are read only after the removal.
    _model->removeContextFromProjectUID(pillUID, itemUID, pillType);
    loadRACIForProjectSettings(true);
}

void AIActionMapWidget::projectSettingsInpectorDidHide()
{
    // Also saves a note that was still being edited when the pane closed.
    closeAllPickers(nullptr, false);
}

bool AIActionMapWidget::canWriteProject(const QString &projectuid) const
{
    // Besides the uid and the read-only mode this checks the model, which is why the setters below
    // use _model without a test of their own. A new setter must call this first.
    return !projectuid.isEmpty() && !_readOnlyMode && _model;
}

void AIActionMapWidget::setNameForProject(QString projectuid, QString name)
{
    if (!canWriteProject(projectuid))
        return;
    // The model can refuse a name; then nothing is announced and the top bar keeps the old title.
    if (!_model->setProjectNameForProjectUID(projectuid, name))
        return;
    emit projectInvalidated(projectuid);
    initTopBar();
}

void AIActionMapWidget::setFlaggedForProject(QString projectuid, bool flagged)
{
    if (!canWriteProject(projectuid))
        return;
    // The value is written before the signal, so whoever reloads on projectInvalidated reads the
    // new one. The setters for status, colour and category keep the same order.
    _model->setFlagForProjectUID(projectuid, flagged);
    emit projectInvalidated(projectuid);
}

void AIActionMapWidget::setRunStatusForProject(QString projectuid, int status)
{
    if (!canWriteProject(projectuid))
        return;
    _model->setProjectRunStatusForProjectUID(projectuid, status);
    emit projectInvalidated(projectuid);
}

void AIActionMapWidget::setStatusForProject(QString projectuid, int status)
{
    if (!canWriteProject(projectuid))
        return;
    _model->setProjectStatusForProjectUID(projectuid, status);
    emit projectInvalidated(projectuid);
}

void AIActionMapWidget::setViewSettingsForProject(QString projectuid, int colorcode)
{
    if (!canWriteProject(projectuid))
        return;
    _model->setProjectViewSettingsForProjectUID(projectuid, colorcode);
    emit projectInvalidated(projectuid);
}

void AIActionMapWidget::setCategoryForProject(QString projectuid, int category)
{
    if (!canWriteProject(projectuid))
        return;
    _model->setProjectCategoryForProjectUID(projectuid, category);
    emit projectInvalidated(projectuid);
}

void AIActionMapWidget::setDefaultsBehaviourForProject(QString projectuid, int category)
{
    if (!canWriteProject(projectuid))
        return;
    // The defaults for new tasks are announced to no other view; the pane is just filled again,
    // and so shows what the model now holds.
    _model->setProjectDefaultsBehaviourForProjectUID(projectuid, category);
    reloadValuesForProjectSettingsInspector();
}

void AIActionMapWidget::setDefaultsTaskPriorityForProject(QString projectuid, int category)
{
    if (!canWriteProject(projectuid))
        return;
    _model->setDefaultTaskPriorityForProjectUID(projectuid, category);
    reloadValuesForProjectSettingsInspector();
}

void AIActionMapWidget::setDefaultsTaskAIDTypeForProject(QString projectuid, int category)
{
    if (!canWriteProject(projectuid))
        return;
    _model->setDefaultTaskTypeForProjectUID(projectuid, category);
    reloadValuesForProjectSettingsInspector();
}

// A project's own view style is a setting of this computer, not a change of
// the project: it may be set in a project the user may only read.
void AIActionMapWidget::setDefaultViewStyleEnabledForProject(QString projectuid, int newSegment)
{
    if (projectuid.isEmpty())
        return;
    // The empty uid was turned away above because the key would shrink to its bare prefix, shared
    // by all projects without a uid.
    QSettings().setValue(enabledKey(projectuid), newSegment);
    reloadValuesForProjectSettingsInspector();
}

void AIActionMapWidget::setDefaultViewStyleForProject(QString projectuid, int newSegment)
{
    if (projectuid.isEmpty())
        return;
    // Stores the style only; whether it applies is the separate value written by
    // setDefaultViewStyleEnabledForProject.
    QSettings().setValue(styleKey(projectuid), newSegment);
    reloadValuesForProjectSettingsInspector();
}

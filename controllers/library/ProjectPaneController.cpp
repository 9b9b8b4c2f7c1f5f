/*
 * Fills the project pane from the work area's model and carries the user's edits back. A load
 * gathers the values into a local structure, stores it in _v, announces it and then counts the
 * pills of each row. Edits arrive as a field name and a value, are mapped to a Field and must pass
 * the permission check before they reach the model; the view style skips that check and goes to
 * QSettings. After a successful write the pane either loads again or patches the one value in _v.
 * Loading needs a view to be set first, and setField needs the project uid that a load leaves in
 * _v.
 */
#include "controllers/library/ProjectPaneController.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QDateTime>
#include <QSettings>

namespace {
// The position in the table is also the index into _pills, so reordering rows changes which count
// QML finds at which place.
struct PillRow {
    const char *type;
    const char *rect;
};
// The participants (rows 1 to 4) and the defaults of new tasks (5 to 9).
const PillRow kPillRows[] = {
    {"O", "extProjectInspectorRACI_O_PillRect"},
    {"B", "extProjectInspectorRACI_B_PillRect"},
    {"P", "extProjectInspectorRACI_P_PillRect"},
    {"T", "extProjectInspectorRACI_T_PillRect"},
    {"", "extInspectorDefaultsContextPillRect"},
    {"R", "extProjectInspectorDefaultsRACI_R_PillRect"},
    {"A", "extProjectInspectorDefaultsRACI_A_PillRect"},
    {"C", "extProjectInspectorDefaultsRACI_C_PillRect"},
    {"I", "extProjectInspectorDefaultsRACI_I_PillRect"},
};

using Field = ProjectPaneController::Field;

struct FieldName {
    const char *name;
    Field field;
};
const FieldName kFields[] = {
    {"title", Field::Title},
    {"flagged", Field::Flagged},
    {"runStatus", Field::RunStatus},
    {"status", Field::Status},
    {"colour", Field::Colour},
    {"category", Field::Category},
    {"defaultsBehaviour", Field::DefaultsBehaviour},
    {"defaultPriority", Field::DefaultPriority},
    {"defaultType", Field::DefaultType},
    {"viewStyleBehaviour", Field::ViewStyleBehaviour},
    {"viewStyle", Field::ViewStyle},
};

// Year, month counted from 0, day of a stored date in local time; 0, 0, 0
// without a date.
void dateParts(const QString &sqldts, int parts[3])
{
    // Zeroed first, so both early returns, for an empty and for an unreadable date, leave 0, 0, 0.
    parts[0] = parts[1] = parts[2] = 0;
    if (sqldts.isEmpty())
        return;
    const QDateTime local = XAHelper::sqlDateToQDateTime(sqldts);
    if (!local.isValid())
        return;
    parts[0] = local.date().year();
    // QDate counts months from 1, so 15 March 2024 gives 2024, 2, 15. January gives 0, so a zero
    // month alone does not mean that there is no date.
    parts[1] = local.date().month() - 1;
    parts[2] = local.date().day();
}

QString shown(const QString &sqldts)
{
    return XAHelper::sqlDateToLocaleDate(sqldts, false, false);
}

// Loading and writing both build the key here. A changed prefix would leave the stored choices
// unread, and they would fall back to 0.
QString enabledKey(const QString &uid)
{
    return QStringLiteral("DefaultViewStyleEnabledForProject-") + uid;
}

QString styleKey(const QString &uid)
{
    return QStringLiteral("DefaultViewStyleForProject-") + uid;
}
} // namespace

// The work area is also the QObject parent, so it deletes this controller along with itself.
ProjectPaneController::ProjectPaneController(AIActionMapWidget *workArea)
    : QObject(workArea), _workArea(workArea)
{
}

void ProjectPaneController::setView(QQuickItem *view)
{
    if (_view == view)
        return;
    _view = view;
    emit viewChanged();
}

void ProjectPaneController::setLoading(bool loading)
{
    if (_loading == loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

QVariantList ProjectPaneController::pillCounts() const
{
    QVariantList counts;
    for (int n : _pills)
        counts << n;
    return counts;
}

void ProjectPaneController::reload()
{
    if (!_view)
        return;
    ActionModel *m = _workArea->model();
    const QString uid = _workArea->currentProjectUID();
    setLoading(true);
    // Without a model the fields set inside the block below keep the defaults of Values; the uid,
    // title, view style and dashboard state are filled in either way.
    Values v;
    v.uid = uid;
    v.title = _workArea->currentTitle();
    v.readOnly = !canWrite(uid);
    if (m) {
        v.parentUID = m->getProjectParentUIDForProjectUID(uid);
        v.parentTitle = v.parentUID.isEmpty() ? QString() : m->getProjectNameForProjectUID(v.parentUID, true);
        v.flagged = m->getProjectFlaggedForProjectUID(uid);
        v.runStatus = m->getProjectRunstatusForProjectUID(uid);
        v.status = m->getProjectStatusForProjectUID(uid);
        v.backgroundColor = m->getProjectViewSettingsForProjectUID(uid);
        v.category = m->getProjectCategoryForProjectUID(uid);
        v.note = m->getProjectCommentForProjectUID(uid);
        v.reviewText = shown(m->getProjectReviewDTSForProjectUID(uid));
        const QString start = m->getProjectStartDTSForProjectUID(uid);
        v.startText = shown(start);
        dateParts(start, v.start);
        const QString end = m->getProjectEndDTSForProjectUID(uid);
        v.endText = shown(end);
        dateParts(end, v.end);
        v.defaultsBehaviour = m->getProjectDefaultsBehaviourForProjectUID(uid);
        v.defaultPriority = m->getDefaultTaskPriorityForProjectUID(uid);
        v.defaultType = m->getDefaultTaskTypeForProjectUID(uid);
        v.createdText = shown(m->getProjectCreatedDTSForProjectUID(uid));
        v.modifiedText = shown(m->getProjectModifiedDTSForProjectUID(uid));
    }
    QSettings settings;
    v.viewStyleBehaviour = settings.value(enabledKey(uid), 0).toInt();
    v.viewStyle = settings.value(styleKey(uid), 0).toInt();
    // The settings are loaded before the question on the next line, which is asked of the work
    // area's dashboard state.
    _workArea->loadDashboardSettings();
    v.onDashboard = _workArea->dashboardContainsProject(uid);
    _v = v;
    emit valuesChanged();
    // Passing false leaves loaded and the end of the loading state to the two lines below. They
    // also run when the view is hidden and loadPills returns at once.
    loadPills(false);
    emit loaded();
    setLoading(false);
}

// Recounts the pills of the current project; while the view is hidden the old counts stay. With
// autoInit it also reports the load as finished, for callers that do not go through reload.
void ProjectPaneController::loadPills(bool autoInit)
{
    if (!_view || !_view->isVisible())
        return;
    int i = 0;
    // The index runs from 0 to 8 for the nine rows, so _pills needs a place for each row added to
    // the table.
    for (const PillRow &row : kPillRows)
        _pills[i++] = _workArea->reloadContextsForNode(_view, _workArea->currentProjectUID(), QLatin1String(row.rect),
                                                       QLatin1String(row.type), false, true);
    emit pillsChanged();
    if (autoInit) {
        emit loaded();
        setLoading(false);
    }
}

void ProjectPaneController::removeContextForType(const QString &pillUID, const QString &pillType,
                                                 const QString &projectUID)
{
    ActionModel *m = _workArea->model();
    // A joined project the user may only read keeps its links.
    if (!m || projectUID.isEmpty() || _workArea->readOnlyMode() || XAHelper::isProjectReadOnly(m, false, projectUID))
        return;
    m->removeContextFromProjectUID(pillUID, projectUID, pillType);
    loadPills(true);
}

void ProjectPaneController::didHide()
{
    _workArea->closeAllPickers(nullptr, false);
}

bool ProjectPaneController::canWrite(const QString &projectUID) const
{
    return _workArea->canWriteProject(projectUID) && _workArea->canModifyProject(projectUID);
}

// Returns whether the value was stored. An empty uid and a project without write permission are
// refused before the model is touched.
bool ProjectPaneController::write(Field field, const QString &projectUID, const QVariant &value)
{
    if (projectUID.isEmpty())
        return false;
    // A project's own view style is a setting of this computer, not a
    // change of the project: it may be set in a project the user may only
    // read.
    if (field == Field::ViewStyleBehaviour || field == Field::ViewStyle) {
        QSettings().setValue(field == Field::ViewStyle ? styleKey(projectUID) : enabledKey(projectUID), value.toInt());
        // Reads the stored number back into _v. A value that is not a number was stored as 0,
        // because toInt gives 0 for it.
        reload();
        return true;
    }
    if (!canWrite(projectUID)) {
        xaDebug() << "ProjectPaneController: write refused" << int(field) << projectUID;
        return false;
    }
    ActionModel *m = _workArea->model();
    const int number = value.toInt();
    bool ok = false;
    switch (field) {
    case Field::Title:
        if (!m->setProjectNameForProjectUID(projectUID, value.toString()))
            return false;
        emit _workArea->projectInvalidated(projectUID);
        _workArea->initTopBar();
        // The uid may name a project other than the loaded one, whose values must not end up in
        // _v.
        if (projectUID == _v.uid)
            keepWritten(field, value);
        return true;
    case Field::Flagged: ok = m->setFlagForProjectUID(projectUID, value.toBool()); break;
    case Field::RunStatus: ok = m->setProjectRunStatusForProjectUID(projectUID, number); break;
    case Field::Status: ok = m->setProjectStatusForProjectUID(projectUID, number); break;
    case Field::Colour: ok = m->setProjectViewSettingsForProjectUID(projectUID, number); break;
    case Field::Category: ok = m->setProjectCategoryForProjectUID(projectUID, number); break;
    case Field::DefaultsBehaviour:
        ok = m->setProjectDefaultsBehaviourForProjectUID(projectUID, number);
        // Reloads even if the model refused, so the pane returns to what the model holds.
        reload();
        return ok;
    case Field::DefaultPriority:
        ok = m->setDefaultTaskPriorityForProjectUID(projectUID, number);
        reload();
        return ok;
    case Field::DefaultType:
        ok = m->setDefaultTaskTypeForProjectUID(projectUID, number);
        reload();
        return ok;
    // Both were answered before the switch and do not get here.
    case Field::ViewStyleBehaviour:
    case Field::ViewStyle:
        break;
    }
    // Sent whatever ok says, while _v is patched only after a success.
    emit _workArea->projectInvalidated(projectUID);
    if (ok && projectUID == _v.uid)
        keepWritten(field, value);
    return ok;
}

// Patches a single value without a full load, so the pills are not counted again. Fields that
// reload after writing fall to the default and send no second signal.
void ProjectPaneController::keepWritten(Field field, const QVariant &value)
{
    switch (field) {
    case Field::Title: _v.title = value.toString(); break;
    // The flag is held as text: true becomes "1". The category is text too, so 3 becomes "3".
    case Field::Flagged: _v.flagged = value.toBool() ? QStringLiteral("1") : QStringLiteral("0"); break;
    case Field::RunStatus: _v.runStatus = value.toInt(); break;
    case Field::Status: _v.status = value.toInt(); break;
    case Field::Colour: _v.backgroundColor = value.toInt(); break;
    case Field::Category: _v.category = QString::number(value.toInt()); break;
    default: return;
    }
    emit valuesChanged();
}

// Writes to the project of the last load, which is not looked up afresh in the work area. Names
// must match exactly, including case: "flagged" with true reaches setFlagForProjectUID, while
// "Flagged" is logged and refused.
bool ProjectPaneController::setField(const QString &name, const QVariant &value)
{
    if (_v.uid.isEmpty())
        return false;
    for (const FieldName &f : kFields) {
        if (name == QLatin1String(f.name))
            return write(f.field, _v.uid, value);
    }
    xaDebug() << "ProjectPaneController: no such field" << name;
    return false;
}

void ProjectPaneController::editTitle()
{
    emit editTitleRequested();
}

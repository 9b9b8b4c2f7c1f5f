// Moving a task with its whole subtree to the top level of another project,
// and hanging a project or a context under another one in the library.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QSet>
#include <QSqlDatabase>
#include <QTimer>

#include "core/UndoRedoObject.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"
#include "models/ProjectListModel.h"

namespace {

bool isFixedListUID(const QString &uid)
{
    return uid.startsWith(SpecialList::GlobalPrefix) || uid.startsWith(SpecialList::InternalPrefix);
}

// Whether a live row of the table has the uid (projects or contexts).
bool isLiveRow(ActionModel *m, bool projects, const QString &uid)
{
    const QString sql = projects
        ? QStringLiteral("select count(*) from aiprojects where uid=? and (deleted_flag=0 or deleted_flag is null)")
        : QStringLiteral("select count(*) from aicontexts where uid=? and (deleted_flag=0 or deleted_flag is null)");
    return m->getValueFromSQL(sql, {uid}).toInt() > 0;
}

// Whether uid lies on the way up from start (start included): walks the
// stored parents, deleted rows included, and stops on a circle.
bool isOnPathUp(ActionModel *m, bool projects, const QString &start, const QString &uid)
{
    const QString sql = projects ? QStringLiteral("select super_uid from aiprojects where uid=?")
                                 : QStringLiteral("select super_uid from aicontexts where uid=?");
    QSet<QString> seen;
    QString current = start;
    while (!current.isEmpty() && !seen.contains(current)) {
        if (current == uid)
            return true;
        seen.insert(current);
        current = m->getValueFromSQL(sql, {current}).toString();
    }
    return false;
}

} // namespace

QString AIActionMapWidget::projectMoveRefusal(const QString &parentProjectUID, const QString &projectUID)
{
    ActionModel *m = _model.data();
    if (!m || projectUID.isEmpty() || isFixedListUID(projectUID) || !isLiveRow(m, true, projectUID))
        return tr("This project cannot be moved.");
    if (_readOnlyMode)
        return tr("The library is open read-only.");
    if (!canModifyProject(projectUID))
        return tr("This shared project is read-only.");
    const bool topLevel =
        parentProjectUID.isEmpty() || parentProjectUID == SpecialList::Projects || parentProjectUID == projectUID;
    if (topLevel)
        return QString();
    if (isFixedListUID(parentProjectUID) || !isLiveRow(m, true, parentProjectUID))
        return tr("The chosen parent no longer exists.");
    if (!canModifyProject(parentProjectUID))
        return tr("The chosen parent is a read-only shared project.");
    if (isOnPathUp(m, true, parentProjectUID, projectUID))
        return tr("A project cannot move into its own subtree.");
    return QString();
}

QString AIActionMapWidget::contextMoveRefusal(const QString &parentContextUID, const QString &contextUID)
{
    ActionModel *m = _model.data();
    if (!m || contextUID.isEmpty() || isFixedListUID(contextUID) || !isLiveRow(m, false, contextUID))
        return tr("This context cannot be moved.");
    if (_readOnlyMode)
        return tr("The library is open read-only.");
    const bool topLevel =
        parentContextUID.isEmpty() || parentContextUID == SpecialList::Contexts || parentContextUID == contextUID;
    if (topLevel)
        return QString();
    if (isFixedListUID(parentContextUID) || !isLiveRow(m, false, parentContextUID))
        return tr("The chosen parent no longer exists.");
    if (isOnPathUp(m, false, parentContextUID, contextUID))
        return tr("A context cannot move into its own subtree.");
    return QString();
}

// A refused move stores nothing and logs no change.
bool AIActionMapWidget::moveAIProjectToAIProject(QString parentProjectUID, QString projectUID)
{
    xaDebug() << "AIActionMapWidget::moveAIProjectToAIProject" << parentProjectUID << projectUID;
    const QString refusal = projectMoveRefusal(parentProjectUID, projectUID);
    if (!refusal.isEmpty()) {
        xaDebug() << "refused:" << refusal;
        return false;
    }
    ProjectListModel *projects = projectModel();
    if (!projects)
        return false;
    const QString oldParent =
        _model->getValueFromSQL(QStringLiteral("select super_uid from aiprojects where uid=?"), {projectUID}).toString();
    if (!projects->moveAIProjectUIDToAIProjectUID(parentProjectUID, projectUID))
        return false;
    afterLibraryMove(true, projectUID);
    // A project's list shows the tasks of its subprojects: the list on
    // screen is read again when it lost or gained the moved branch.
    const QString newParent =
        _model->getValueFromSQL(QStringLiteral("select super_uid from aiprojects where uid=?"), {projectUID}).toString();
    if (!_currentListUID.isEmpty() && _currentListUID != projectUID
        && (isOnPathUp(_model.data(), true, oldParent, _currentListUID)
            || isOnPathUp(_model.data(), true, newParent, _currentListUID)))
        _model->reloadItems();
    return true;
}

bool AIActionMapWidget::moveAIContextToAIContext(QString parentContextUID, QString contextUID)
{
    xaDebug() << "AIActionMapWidget::moveAIContextToAIContext" << parentContextUID << contextUID;
    const QString refusal = contextMoveRefusal(parentContextUID, contextUID);
    if (!refusal.isEmpty()) {
        xaDebug() << "refused:" << refusal;
        return false;
    }
    ProjectListModel *contexts = contextModel();
    if (!contexts || !contexts->moveAIContextUIDToAIContextUID(parentContextUID, contextUID))
        return false;
    afterLibraryMove(false, contextUID);
    return true;
}

void AIActionMapWidget::afterLibraryMove(bool project, const QString &uid)
{
    // The library model has read its tree again; the pane of the moved
    // entry shows its new parent.
    if (_currentListUID != uid)
        return;
    if (project)
        reloadValuesForProjectSettingsInspector();
    else
        reloadValuesForContextSettingsInspector();
}

// Each request keeps its own arguments until its deferred run.
void AIActionMapWidget::moveAIItemToAIProject(QString rowuid, QString projectuid, QString oldprojectuid,
                                              bool disableReload)
{
    xaDebug() << "AIActionMapWidget::moveAIItemToAIProject" << rowuid << projectuid << oldprojectuid << disableReload;
    QTimer::singleShot(50, this, [this, rowuid, projectuid, oldprojectuid, disableReload]() {
        moveItemToProjectNow(rowuid, projectuid, oldprojectuid, disableReload);
    });
}

bool AIActionMapWidget::moveItemToProjectNow(const QString &rowuid, const QString &projectuid,
                                             const QString &oldprojectuid, bool disableReload)
{
    ActionModel *m = _currentListUID == SpecialList::ProjectDashboard ? modelForCurrentPanel() : _model.data();
    if (!m || rowuid.isEmpty() || projectuid.isEmpty())
        return false;
    // The task must be writable and the target a project the user may
    // write to; the command checks that both are stored (and the target
    // live or the Inbox).
    if (!canModifyTask(rowuid) || m->getProjectMemberTypeForSharedProjectUID(projectuid) == 0) {
        xaDebug() << "refused: read-only task or project";
        return false;
    }

    const QString oldProject = oldprojectuid.isEmpty() ? m->getProjectUIDForActionUID(rowuid) : oldprojectuid;
    // The task and everything below it change project; only the task
    // leaves its parent.
    const TaskCommandResult result = TaskCommands(m).move(rowuid, projectuid);
    if (!result.changed()) {
        xaDebug() << "move failed" << rowuid << projectuid;
        return false;
    }
    const QStringList uids = result.uids;
    const QVariant projects = oldProject != projectuid ? QVariant(QStringList{oldProject, projectuid}) : QVariant();
    emit undoableActionTriggered(new UndoRedoObject(UndoKind::Move, rowuid, QStringLiteral("super_uid"),
                                                    result.undo.value(0).oldValue, QString(), this, projects));

    const QStringList shown = m->getProjectsUIDListForModel();
    const bool fullReload = shown.contains(oldProject) || shown.contains(projectuid);
    if (fullReload && !disableReload) {
        // The work area follows the model's reload with one rebuild.
        m->reloadItems();
    } else if (!fullReload) {
        for (const QString &uid : qAsConst(uids))
            reloadTask(uid);
    }
    emit itemCountInListChanged(QString(), oldProject);
    emit itemCountInListChanged(QString(), projectuid);
    return true;
}

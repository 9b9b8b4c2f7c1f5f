// Moving a task with its whole subtree to the top level of another project,
// and hanging a project or a context under another one in the library.
#include "controllers/AIActionMapWidget.h"

#include <QSqlDatabase>
#include <QTimer>

#include "core/UndoRedoObject.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "store/XADBTransaction.h"

void AIActionMapWidget::moveAIProjectToAIProject(QString parentProjectUID, QString projectUID)
{
    xaDebug() << "AIActionMapWidget::moveAIProjectToAIProject" << parentProjectUID << projectUID;
    if (ProjectListModel *projects = projectModel())
        projects->moveAIProjectUIDToAIProjectUID(parentProjectUID, projectUID);
}

void AIActionMapWidget::moveAIContextToAIContext(QString parentContextUID, QString contextUID)
{
    xaDebug() << "AIActionMapWidget::moveAIContextToAIContext" << parentContextUID << contextUID;
    if (ProjectListModel *contexts = contextModel())
        contexts->moveAIContextUIDToAIContextUID(parentContextUID, contextUID);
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
    ActionModel *m = _currentListUID == QLatin1String("INTERNAL PROJECT DASHBOARD") ? modelForCurrentPanel()
                                                                                    : _model.data();
    if (!m || rowuid.isEmpty() || projectuid.isEmpty())
        return false;
    // The task must be stored and writable; the target a live project of
    // the user's (or the Inbox) that the user may write to.
    if (m->getValueFromSQL(QStringLiteral("select count(*) from aiitems where uid=?"), {rowuid}).toInt() != 1) {
        xaDebug() << "refused: no such task" << rowuid;
        return false;
    }
    const bool inbox = projectuid == QLatin1String("GLOBAL INBOX");
    if (!inbox
        && (projectuid.startsWith(QLatin1String("GLOBAL")) || projectuid.startsWith(QLatin1String("INTERNAL"))
            || m->getValueFromSQL(QStringLiteral("select count(*) from aiprojects where uid=? and "
                                                 "(deleted_flag=0 or deleted_flag is null)"),
                                  {projectuid})
                       .toInt()
                   != 1)) {
        xaDebug() << "refused: not a project" << projectuid;
        return false;
    }
    if (!canModifyTask(rowuid) || m->getProjectMemberTypeForSharedProjectUID(projectuid) == 0) {
        xaDebug() << "refused: read-only task or project";
        return false;
    }

    const QString oldProject = oldprojectuid.isEmpty() ? m->getProjectUIDForActionUID(rowuid) : oldprojectuid;
    const QString oldParent = m->getSuperUIDForActionUID(rowuid);
    // The task and everything below it change project; only the task
    // leaves its parent.
    QStringList uids{rowuid};
    uids << m->getSubtasksUIDListForTaskUID(rowuid, QString());
    {
        XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER")));
        if (!transaction.isActive())
            return false;
        if (!m->setSuperUIDForUID(QString(), rowuid, QString(), true)
            || !m->setProjectUIDForUIDList(projectuid, uids) || !transaction.commit()) {
            xaDebug() << "move failed" << rowuid << projectuid;
            return false;
        }
    }
    const QString newParent = m->getSuperUIDForActionUID(rowuid);
    const QVariant projects = oldProject != projectuid ? QVariant(QStringList{oldProject, projectuid}) : QVariant();
    emit undoableActionTriggered(
        new UndoRedoObject(8, rowuid, QStringLiteral("super_uid"), oldParent, newParent, this, projects));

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

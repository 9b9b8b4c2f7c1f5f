/*
 * Checks and carries out the hanging of one library entry under another, for projects and contexts
 * alike. A move first asks the matching refusal method, which returns the text of the first rule
 * broken or an empty string, then lets the list model store the new parent. After that the entry's
 * settings pane is refilled if it is on screen, and the task list is read again if the list shown
 * lies above the entry's old or new place. The helpers serve both tables, with a bool choosing
 * projects or contexts.
 */
#include "controllers/library/LibraryMoves.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QCoreApplication>
#include <QSet>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"

namespace {


// Entries with either prefix are built-in lists rather than stored rows, so the refusals below
// accept them neither as the moved entry nor as a real parent.
bool isFixedListUID(const QString &uid)
{
    return uid.startsWith(SpecialList::GlobalPrefix) || uid.startsWith(SpecialList::InternalPrefix);
}

// Whether a live row of the table has the uid (projects or contexts).
bool isLiveRow(ActionModel *m, bool projects, const QString &uid)
{
    // A null deleted_flag counts as not deleted, so both forms must stay in the condition or such
    // rows would be refused as gone.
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
    // Remembers the uids already visited. If A has parent B and B has parent A, a search for C
    // visits A and B, meets A again and ends with false instead of looping forever.
    QSet<QString> seen;
    QString current = start;
    while (!current.isEmpty() && !seen.contains(current)) {
        // Compared before stepping up, so start itself is a match.
        if (current == uid)
            return true;
        seen.insert(current);
        current = m->getValueFromSQL(sql, {current}).toString();
    }
    return false;
}

} // namespace

LibraryMoves::LibraryMoves(AIActionMapWidget *workArea) : _workArea(workArea) {}

// The checks run in order and the first that fails gives the text. Those on the project itself
// come before the top-level shortcut, so they also hold for a move to the top; those on the parent
// come after it, since the top level has no parent row to look up.
QString LibraryMoves::projectMoveRefusal(const QString &parentProjectUID, const QString &projectUID) const
{
    ActionModel *m = _workArea->model();
    // The translation context is the work area's class name, not this class; translations are
    // looked up by it, so changing it would lose the translated texts.
    if (!m || projectUID.isEmpty() || isFixedListUID(projectUID) || !isLiveRow(m, true, projectUID))
        return QCoreApplication::translate("AIActionMapWidget", "This project cannot be moved.");
    if (_workArea->readOnlyMode())
        return QCoreApplication::translate("AIActionMapWidget", "The library is open read-only.");
    if (!_workArea->canModifyProject(projectUID))
        return QCoreApplication::translate("AIActionMapWidget", "This shared project is read-only.");
    // The project given as its own parent means the top level. This has to be settled before the
    // subtree check, which counts its starting point and would refuse it.
    const bool topLevel =
        parentProjectUID.isEmpty() || parentProjectUID == SpecialList::Projects || parentProjectUID == projectUID;
    if (topLevel)
        return QString();
    if (isFixedListUID(parentProjectUID) || !isLiveRow(m, true, parentProjectUID))
        return QCoreApplication::translate("AIActionMapWidget", "The chosen parent no longer exists.");
    if (!_workArea->canModifyProject(parentProjectUID))
        return QCoreApplication::translate("AIActionMapWidget",
                                           "The chosen parent is a read-only shared project.");
    // Walks up from the parent, not from the project. With A over B over C, moving A under C
    // visits C, B and then A, so it is refused; moving C under A visits only A and is allowed.
    if (isOnPathUp(m, true, parentProjectUID, projectUID))
        return QCoreApplication::translate("AIActionMapWidget", "A project cannot move into its own subtree.");
    // Joined shared projects are listed alone, outside the project tree.
    if (ProjectListModel::isJoinedSharedProject(m->database(), projectUID))
        return QCoreApplication::translate("AIActionMapWidget", "A joined shared project stays at the top level.");
    if (ProjectListModel::isJoinedSharedProject(m->database(), parentProjectUID))
        return QCoreApplication::translate("AIActionMapWidget",
                                           "A joined shared project cannot hold other projects.");
    return QString();
}

// Follows the same order as projectMoveRefusal, without the tests for shared projects.
QString LibraryMoves::contextMoveRefusal(const QString &parentContextUID, const QString &contextUID) const
{
    ActionModel *m = _workArea->model();
    if (!m || contextUID.isEmpty() || isFixedListUID(contextUID) || !isLiveRow(m, false, contextUID))
        return QCoreApplication::translate("AIActionMapWidget", "This context cannot be moved.");
    if (_workArea->readOnlyMode())
        return QCoreApplication::translate("AIActionMapWidget", "The library is open read-only.");
    const bool topLevel =
        parentContextUID.isEmpty() || parentContextUID == SpecialList::Contexts || parentContextUID == contextUID;
    if (topLevel)
        return QString();
    if (isFixedListUID(parentContextUID) || !isLiveRow(m, false, parentContextUID))
        return QCoreApplication::translate("AIActionMapWidget", "The chosen parent no longer exists.");
    if (isOnPathUp(m, false, parentContextUID, contextUID))
        return QCoreApplication::translate("AIActionMapWidget", "A context cannot move into its own subtree.");
    return QString();
}

// Asks for the refusal itself, so a caller need not have done so. The new parent is read back from
// the table after the move because the argument may be empty, the section's uid or the project
// itself, all of which mean the top level.
bool LibraryMoves::moveAIProjectToAIProject(const QString &parentProjectUID, const QString &projectUID)
{
    xaDebug() << "AIActionMapWidget::moveAIProjectToAIProject" << parentProjectUID << projectUID;
    const QString refusal = projectMoveRefusal(parentProjectUID, projectUID);
    if (!refusal.isEmpty()) {
        xaDebug() << "refused:" << refusal;
        return false;
    }
    ProjectListModel *projects = _workArea->projectModel();
    ActionModel *m = _workArea->model();
    if (!projects || !m)
        return false;
    // Must be read before the move, which overwrites the stored parent; afterwards the list that
    // lost the branch could no longer be found.
    const QString oldParent =
        m->getValueFromSQL(QStringLiteral("select super_uid from aiprojects where uid=?"), {projectUID}).toString();
    if (!projects->moveAIProjectUIDToAIProjectUID(parentProjectUID, projectUID))
        return false;
    afterLibraryMove(true, projectUID);
    // A project's list shows the tasks of its subprojects: the list on
    // screen is read again when it lost or gained the moved branch.
    const QString newParent =
        m->getValueFromSQL(QStringLiteral("select super_uid from aiprojects where uid=?"), {projectUID}).toString();
    const QString shown = _workArea->currentProjectUID();
    // The project's own list is left out because its subtree moved along with it. If B lies under
    // A and a project moves from B to D while A is shown, the walk from B reaches A and the tasks
    // are read again.
    if (!shown.isEmpty() && shown != projectUID
        && (isOnPathUp(m, true, oldParent, shown) || isOnPathUp(m, true, newParent, shown)))
        m->reloadItems();
    return true;
}

// Runs the same steps as moveAIProjectToAIProject, on the context model and table.
bool LibraryMoves::moveAIContextToAIContext(const QString &parentContextUID, const QString &contextUID)
{
    xaDebug() << "AIActionMapWidget::moveAIContextToAIContext" << parentContextUID << contextUID;
    const QString refusal = contextMoveRefusal(parentContextUID, contextUID);
    if (!refusal.isEmpty()) {
        xaDebug() << "refused:" << refusal;
        return false;
    }
    ProjectListModel *contexts = _workArea->contextModel();
    ActionModel *m = _workArea->model();
    if (!contexts || !m)
        return false;
    // One statement serves both readings, before and after the move, so the two parents are
    // compared on the same terms.
    const QString parentSQL = QStringLiteral("select super_uid from aicontexts where uid=?");
    const QString oldParent = m->getValueFromSQL(parentSQL, {contextUID}).toString();
    if (!contexts->moveAIContextUIDToAIContextUID(parentContextUID, contextUID))
        return false;
    afterLibraryMove(false, contextUID);
    // A context's list shows its sub-contexts in place, as a project's list
    // does: the list on screen is read again when it lost or gained the
    // moved branch.
    const QString newParent = m->getValueFromSQL(parentSQL, {contextUID}).toString();
    const QString shown = _workArea->currentProjectUID();
    // Both walks start at a parent, so a list is read again when it is the old or new parent
    // itself or lies anywhere above it.
    if (!shown.isEmpty() && shown != contextUID
        && (isOnPathUp(m, false, oldParent, shown) || isOnPathUp(m, false, newParent, shown)))
        m->reloadItems();
    return true;
}

// Called only after the model has accepted the move. The uid on screen is compared for contexts
// too, as currentProjectUID is used for whichever entry is shown.
void LibraryMoves::afterLibraryMove(bool project, const QString &uid)
{
    // The library model has read its tree again; the pane of the moved
    // entry shows its new parent.
    if (_workArea->currentProjectUID() != uid)
        return;
    if (project)
        _workArea->reloadValuesForProjectSettingsInspector();
    else
        _workArea->reloadValuesForContextSettingsInspector();
}

// The write guard of the work area and the values typed in place: a task
// of a joined shared project in which the user may only read is never
// written, a generated occurrence of a repeating task is stored before its
// first change, and title edits reach the task model.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QQuickItem>

#include "core/XADebug.h"
#include "models/ActionModel.h"

namespace {
ActionModel *modelOf(const QModelIndex &index)
{
    return qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
}

QString column(const QModelIndex &index, TaskColumn c, int role = Qt::EditRole)
{
    return index.sibling(index.row(), col(c)).data(role).toString();
}
} // namespace

bool AIActionMapWidget::canModifyTask(const QString &uid) const
{
    if (!_model || uid.isEmpty())
        return false;
    if (_writeAccessMemoDepth > 0) {
        auto known = _writeAccessMemo.constFind(uid);
        if (known != _writeAccessMemo.constEnd())
            return known.value();
    }
    // Member type 0 of the task's own project is read access only.
    const QString project = _model->getProjectUIDForActionUID(uid);
    const bool writable = project.isEmpty() || canModifyProject(project);
    if (_writeAccessMemoDepth > 0)
        _writeAccessMemo.insert(uid, writable);
    return writable;
}

void AIActionMapWidget::beginWriteAccessMemo()
{
    ++_writeAccessMemoDepth;
}

void AIActionMapWidget::endWriteAccessMemo()
{
    if (_writeAccessMemoDepth > 0 && --_writeAccessMemoDepth == 0)
        _writeAccessMemo.clear();
}

bool AIActionMapWidget::canModifyProject(const QString &projectUID) const
{
    if (!_model)
        return false;
    if (projectUID.isEmpty())
        return true;
    return _model->getProjectMemberTypeForSharedProjectUID(projectUID) != 0;
}

bool AIActionMapWidget::makeEditable(const QModelIndex &index)
{
    ActionModel *m = modelOf(index);
    if (!index.isValid() || !m || !_model)
        return false;
    const QString uid = column(index, TaskColumn::UID);
    if (uid.startsWith(SpecialList::InternalPrefix)) {
        // Marker rows stand for the project they head.
        const QString project = column(index, TaskColumn::Project);
        return project.isEmpty() || _model->getProjectMemberTypeForSharedProjectUID(project) != 0;
    }
    if (!canModifyTask(uid))
        return false;
    if (_mapStyle == XA_MapStyle_KANBAN)
        return true;
    const QString repeatSuper = column(index, TaskColumn::RepeatSuperUID);
    const QString repeatDate = column(index, TaskColumn::RepeatDate);
    if (repeatDate.isEmpty() || !repeatSuper.isEmpty())
        return true;
    // A generated occurrence: stored as its own task first.
    if (!m->createRepeatPatternInstance(index))
        return false;
    update(index);
    emit itemCountInListChanged(column(index, TaskColumn::UID), column(index, TaskColumn::Project));
    return true;
}

void AIActionMapWidget::dataChangedByIndex(QModelIndex index, QString itemType, QString field, QString newValue)
{
    xaDebug() << "AIActionMapWidget::dataChangedByIndex" << itemType << field;
    if (!_editingUID.isEmpty()) {
        _editingUID.clear();
        emit editingChanged();
    }
    ActionModel *m = modelOf(index);
    if (!index.isValid() || !m)
        return;
    if (hasPendingCommentEdit())
        saveCachedUpdate();
    if (!makeEditable(index))
        return;
    if (itemType.isEmpty()) {
        if (_readOnlyMode)
            return;
        const int col = ActionModel::getColumnFromFieldName(field);
        if (col < 0)
            return;
        const QModelIndex target = index.sibling(index.row(), col);
        if (target.data(Qt::EditRole).toString() == newValue)
            return;
        if (!m->setData(target, newValue, Qt::EditRole))
            return;
        if (field == QLatin1String("name") || field == QLatin1String("review_dt") || field == QLatin1String("start_dt")
            || field == QLatin1String("end_dt"))
            emit itemTitleChanged();
        if ((field == QLatin1String("kanban_uid") || field == QLatin1String("aiprojects_uid"))
            && isTaskInspectorVisible())
            loadInspectorValues();
        return;
    }
    if (itemType == QLatin1String("I")) {
        // A marker row's title names the project it heads.
        const QString project = column(index, TaskColumn::Project, Qt::DisplayRole);
        if (project.isEmpty())
            return;
        if (_model->setProjectTitleForProjectUID(newValue, project, true))
            emit projectInvalidated(project);
    }
}

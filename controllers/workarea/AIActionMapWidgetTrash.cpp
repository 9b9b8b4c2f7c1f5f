// The bulk commands on all tasks (empty the trash, move every completed
// task to the trash, move every overdue task to today) and the reaction to
// a change of the database behind the library. The user confirmed each
// command before it reaches here.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"

#include <QSqlDatabase>
#include <QTimer>

namespace {
bool showsTrashOrCompleted(const QString &uid)
{
    return uid == SpecialList::Completed || uid == SpecialList::Trash;
}
} // namespace

void AIActionMapWidget::emptyTrash()
{
    xaDebug() << "void AIActionMapWidget::emptyTrash()";
    if (!_projectModel)
        return;
    _projectModel->emptyTrash();
    emit itemCountInListChanged(QString(), SpecialList::Trash);
    if (_model && showsTrashOrCompleted(_model->currentModelUID())) {
        _model->reloadItems();
        reload(false);
    }
}

void AIActionMapWidget::moveAllCompletedToTrash()
{
    xaDebug() << "void AIActionMapWidget::moveAllCompletedToTrash()";
    if (!_projectModel)
        return;
    _projectModel->moveAllCompletedToTrash();
    emit itemCountInListChanged(QString(), SpecialList::Trash);
    emit itemCountInListChanged(QString(), SpecialList::Completed);
    if (_model && showsTrashOrCompleted(_model->currentModelUID())) {
        _model->reloadItems();
        reload(false);
    }
}

void AIActionMapWidget::moveAllOverdueToToday()
{
    xaDebug() << "void AIActionMapWidget::moveAllOverdueToToday()";
    if (!_projectModel)
        return;
    _projectModel->moveAllOverdueToToday();
    const QString shown = _model ? _model->currentModelUID() : QString();
    if (shown == SpecialList::NextSteps || shown == SpecialList::Today)
        emit itemListNeedsReload();
    else
        projectSelectionChangedInLibrary(SpecialList::Today, false);
}

void AIActionMapWidget::dbConnectionDidChange()
{
    QTimer::singleShot(50, this, &AIActionMapWidget::_dbConnectionDidChange);
}

void AIActionMapWidget::_dbConnectionDidChange()
{
    xaDebug() << "void AIActionMapWidget::_dbConnectionDidChange()";
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"), true);
    for (ProjectListModel *m : {_focusModel.data(), _projectModel.data(), _contextModel.data()}) {
        if (m)
            m->reloadItems(db);
    }
}

// The task list controller's small accessors on the work area, the inline
// edit of the selected task, and the forwarders that turn the work area's
// requests into the task list's own signals.
#include "controllers/tasklist/AIActionDockWidget.h"

#include <QItemSelection>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

void AIActionDockWidget::updateSegFilterDateCounter()
{
    // The date bar counts its entries itself.
}

QString AIActionDockWidget::currentUID() const
{
    return _mapWidget ? _mapWidget->currentUID() : QString();
}

QModelIndex AIActionDockWidget::indexAt(QPoint point) const
{
    return _mapWidget ? _mapWidget->indexAt(point) : QModelIndex();
}

int AIActionDockWidget::selectionCount() const
{
    return _mapWidget ? _mapWidget->selectionCount() : 0;
}

bool AIActionDockWidget::projectUIDIsOnScreen(QString uid) const
{
    return _mapWidget && _mapWidget->projectUIDIsOnScreen(uid);
}

// The shown list again in the style it shows: a list or a mind map with or
// without note lines; the other views stay as they are.
void AIActionDockWidget::reload()
{
    if (displaysAsList())
        viewAsMap(AIActionMapWidget::XA_MapStyle_Tree);
    else if (displaysAsListWithPreview())
        viewAsMapWithPreview(AIActionMapWidget::XA_MapStyle_Tree);
    else if (displaysAsMap())
        viewAsMap(AIActionMapWidget::XA_MapStyle_LRDiagram);
    else if (displaysAsMapWithPreview())
        viewAsMapWithPreview(AIActionMapWidget::XA_MapStyle_LRDiagram);
}

// The title of the selected task edited in place, unless the shown list
// is a shared project the user may only read (the question says so).
void AIActionDockWidget::edit()
{
    xaDebug() << "void AIActionDockWidget::edit()" << _currentSelectionUID;
    if (XAHelper::isProjectReadOnly(_model, true, _currentSelectionUID))
        return;
    if (_mapWidget)
        _mapWidget->edit();
}

void AIActionDockWidget::editCurrentSelection()
{
    edit();
}

void AIActionDockWidget::closeActionBarPicker()
{
    closeAllPicker();
}

void AIActionDockWidget::closeInputPicker()
{
    emit closeInputPickerRequested();
}

void AIActionDockWidget::eventCollapseLeftTriggered()
{
    emit toggleViewLibrary();
}

void AIActionDockWidget::eventForwarderShareTriggered()
{
    emit shareTriggered();
}

void AIActionDockWidget::eventForwarderQuickAddTriggered()
{
    emit previewQuickAdd();
}

void AIActionDockWidget::eventForwarderSelectionChanged(const QItemSelection &selected,
                                                        const QItemSelection &deselected)
{
    Q_UNUSED(selected)
    Q_UNUSED(deselected)
    emit itemSelectionChanged(QModelIndex(), false, false);
}

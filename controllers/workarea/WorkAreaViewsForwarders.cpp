// The work area's view slots and the action bar's view pickers, kept under
// their names for QML and the other controllers: each hands its work to
// WorkAreaViews.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaViews.h"

void AIActionMapWidget::viewAsList(double scale) { WorkAreaViews(this).viewAsList(scale); }
void AIActionMapWidget::viewAsMindMap(double scale) { WorkAreaViews(this).viewAsMindMap(scale); }
void AIActionMapWidget::viewAsWBS(double scale) { WorkAreaViews(this).viewAsWBS(scale); }
void AIActionMapWidget::viewAsKanban(double scale) { WorkAreaViews(this).viewAsKanban(scale); }
void AIActionMapWidget::viewAsEisenhower(double scale) { WorkAreaViews(this).viewAsEisenhower(scale); }
void AIActionMapWidget::viewAsGantt(double scale) { WorkAreaViews(this).viewAsGantt(scale); }
void AIActionMapWidget::viewAsList() { viewAsList(-1.0); }
void AIActionMapWidget::viewAsMindMap() { viewAsMindMap(-1.0); }
void AIActionMapWidget::viewAsWBS() { viewAsWBS(-1.0); }
void AIActionMapWidget::viewAsKanban() { viewAsKanban(-1.0); }
void AIActionMapWidget::viewAsEisenhower() { viewAsEisenhower(-1.0); }
void AIActionMapWidget::viewAsGantt() { viewAsGantt(-1.0); }

QList<QObject *> AIActionMapWidget::actionBarViewStylesForSelection() { return WorkAreaViews(this).viewStyles(); }

void AIActionMapWidget::actionBarViewStylesForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    WorkAreaViews(this).viewStyleChosen(action);
}

QList<QObject *> AIActionMapWidget::actionBarGroupingStylesForSelection()
{
    return WorkAreaViews(this).groupingStyles();
}

void AIActionMapWidget::actionBarGroupingStylesForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    WorkAreaViews(this).groupingStyleChosen(action);
}

QList<QObject *> AIActionMapWidget::actionBarColumnStylesForSelection() { return WorkAreaViews(this).columnStyles(); }

void AIActionMapWidget::actionBarColumnStylesForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    WorkAreaViews(this).columnStyleChosen(action);
}

QList<QObject *> AIActionMapWidget::actionBarViewScalesForSelection() { return WorkAreaViews(this).viewScales(); }

void AIActionMapWidget::actionBarViewScalesForSelectionChanged(QString action)
{
    WorkAreaViews(this).viewScaleChosen(action);
}

QList<QObject *> AIActionMapWidget::actionBarViewFilterForSelection() { return WorkAreaViews(this).sortOrders(); }

void AIActionMapWidget::actionBarViewFilterForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    emit taskSortOrderChanged(WorkAreaViews::sortOrderCode(action));
}

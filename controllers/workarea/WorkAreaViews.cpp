/*
 * Switches the work area between its view styles and serves the action bar's pickers for view,
 * grouping, columns, zoom and sort order. Each picker has a function that builds its entries as
 * action strings with labels, and another that turns a chosen action string back into a setting.
 * The viewAs functions all end in switchViewStyle, which remembers the choice, sets style and
 * scale on the work area and schedules a reload. Columns, zoom and sort order are driven by static
 * tables, so the list offered and the action understood come from the same row.
 */
#include "controllers/workarea/WorkAreaViews.h"
#include "controllers/workarea/WorkAreaLook.h"

#include <QSettings>
#include <QTimer>

#include "core/SpecialList.h"
#include "models/ActionModel.h"
#include "models/PickerActionObject.h"

namespace {
// One row of the column or zoom table. A null label keeps a row out of the picker while its action
// still works.
struct ScaleEntry {
    const char *label;
    const char *action;
    int column;
    double scale;
};

// The column value is a style code, not the number of columns: "COL2_80" has code 3 and "COL3_50"
// code 5. The labels are only marked for translation here and translated in columnStyles, so the
// context must stay that of AIActionMapWidget.
const ScaleEntry kColumnEntries[] = {
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "1 Column, 100%"), "COL1_100", 1, 1.0},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "2 Columns, 50%"), "COL2_50", 2, 0.5},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "2 Columns, 80%"), "COL2_80", 3, 0.8},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "2 Columns, 100%"), "COL2_100", 4, 1.0},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "3 Columns, 50%"), "COL3_50", 5, 0.5},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "3 Columns, 80%"), "COL3_80", 6, 0.8},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "3 Columns, 100%"), "COL3_100", 7, 1.0},
};

// Offered zoom steps; "SCALE_0.90" is understood but not offered.
const ScaleEntry kZoomEntries[] = {
    {"50%", "SCALE_0.50", 1, 0.5},   {"70%", "SCALE_0.70", 1, 0.7},   {"80%", "SCALE_0.80", 1, 0.8},
    {nullptr, "SCALE_0.90", 0, 0.9}, {"100%", "SCALE_1.00", 1, 1.0},  {"125%", "SCALE_1.25", 1, 1.25},
    {"150%", "SCALE_1.50", 1, 1.5},  {"200%", "SCALE_2.00", 1, 2.0},
};

struct SortEntry {
    const char *label;
    const char *action;
};

// The row order is part of the contract: sortOrderCode returns a row's position, so moving or
// inserting a row changes the codes of those after it.
const SortEntry kSortEntries[] = {
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Important"), "SORT_FLAGGED"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Priority"), "SORT_PRIORITIZED"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Most Recent"), "SORT_MOSTRECENT"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Due Next"), "SORT_DUENEXT"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Alphabet"), "SORT_ALPHABETICALLY"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Manual"), "SORT_MANUALLY"},
};
} // namespace

using W = AIActionMapWidget;

WorkAreaViews::WorkAreaViews(AIActionMapWidget *workArea)
    : _area(workArea)
{
}

void WorkAreaViews::switchViewStyle(int rememberedCode, W::XA_MapStyles target, W::XA_MapStyles scaleSlot,
                                    double scale)
{
    // The Inbox and the project lists remember their style under separate keys; for other lists
    // nothing is stored.
    QSettings settings;
    if (_area->currentProjectUID() == SpecialList::Inbox)
        settings.setValue(QStringLiteral("taskViewDefaultStyleForInboxRemember"), rememberedCode);
    else if (_area->currentLoadFlag() == ActionModel::LoadByProjectUID
             || _area->currentLoadFlag() == ActionModel::LoadBySharedProjectUID)
        settings.setValue(QStringLiteral("taskViewDefaultStyleForProjectsRemember"), rememberedCode);

    // The board, matrix and Gantt views change the rows' grouping: the tree
    // views read the rows again.
    const bool treeView = rememberedCode >= 1 && rememberedCode <= 3;
    // Read before setMapStyle below, since the reload depends on the view being left. Going from
    // Kanban to the list (code 1) reloads the rows here, going from Kanban to Gantt (code 6) does
    // not.
    const W::XA_MapStyles shown = W::XA_MapStyles(_area->mapStyle());
    if (treeView && _area->model()
        && (shown == W::XA_MapStyle_KANBAN || shown == W::XA_MapStyle_Eisenhower || shown == W::XA_MapStyle_Gantt))
        _area->model()->reloadItems();

    _area->setMapStyle(target, true);
    // A scale under the minimum asks for the remembered one of the slot. The pickers use this by
    // passing -1.0.
    if (scale < _area->look()->minimumScale())
        scale = _area->look()->rememberedScale(scaleSlot);
    _area->setScaleFactor(scale, false);
    // The reload runs from the event loop, after this function has returned. With the work area as
    // context object, the timer's call is dropped if the work area is destroyed first.
    QTimer::singleShot(50, _area, qOverload<>(&AIActionMapWidget::reload));
    _area->setQmlProperty(QStringLiteral("mapExtRibbonBar"), "viewStyle", int(target));
    emit _area->actionListDisplayTypeChanged();
}

void WorkAreaViews::viewAsList(double scale)
{
    // The project dashboard has a map style of its own, but shares the list's remembered code 1
    // and the tree's scale slot.
    const W::XA_MapStyles target =
        _area->currentProjectUID() == SpecialList::ProjectDashboard ? W::XA_MapStyle_Dashboard : W::XA_MapStyle_Tree;
    switchViewStyle(1, target, W::XA_MapStyle_Tree, scale);
}

void WorkAreaViews::viewAsMindMap(double scale)
{
    switchViewStyle(2, W::XA_MapStyle_LRDiagram, W::XA_MapStyle_LRDiagram, scale);
}

void WorkAreaViews::viewAsWBS(double scale)
{
    switchViewStyle(3, W::XA_MapStyle_WBS, W::XA_MapStyle_WBS, scale);
}

void WorkAreaViews::viewAsKanban(double scale)
{
    switchViewStyle(4, W::XA_MapStyle_KANBAN, W::XA_MapStyle_KANBAN, scale);
}

void WorkAreaViews::viewAsEisenhower(double scale)
{
    switchViewStyle(5, W::XA_MapStyle_Eisenhower, W::XA_MapStyle_Eisenhower, scale);
}

void WorkAreaViews::viewAsGantt(double scale)
{
    switchViewStyle(6, W::XA_MapStyle_Gantt, W::XA_MapStyle_Gantt, scale);
}

// --- Pickers of the action bar ---------------------------------------------------------------

QList<QObject *> WorkAreaViews::viewStyles()
{
    return PickerActionObject::makeList(_area, QStringLiteral("actionBarViewStyles"),
                                        {{W::tr("List"), QStringLiteral("VIEW_LIST")},
                                         {W::tr("Diagram"), QStringLiteral("VIEW_DIAGRAM")},
                                         {W::tr("WBS"), QStringLiteral("VIEW_WBS")},
                                         {W::tr("Kanban"), QStringLiteral("VIEW_KANBAN")}});
}

// Understands the Eisenhower and Gantt actions as well, which viewStyles does not offer. An
// unknown action leaves the view as it is, yet the request to go to the top corner is still sent.
void WorkAreaViews::viewStyleChosen(const QString &action)
{
    if (action == QLatin1String("VIEW_LIST"))
        viewAsList(-1.0);
    else if (action == QLatin1String("VIEW_DIAGRAM"))
        viewAsMindMap(-1.0);
    else if (action == QLatin1String("VIEW_WBS"))
        viewAsWBS(-1.0);
    else if (action == QLatin1String("VIEW_KANBAN"))
        viewAsKanban(-1.0);
    else if (action == QLatin1String("VIEW_EISENHOWER"))
        viewAsEisenhower(-1.0);
    else if (action == QLatin1String("VIEW_GANTT"))
        viewAsGantt(-1.0);
    emit _area->viewToTopCornerRequested();
}

QList<QObject *> WorkAreaViews::groupingStyles()
{
    return PickerActionObject::makeList(_area, QStringLiteral("actionBarGroupingStyles"),
                                        {{W::tr("Ungrouped"), QStringLiteral("GROUPING_UNGROUPED")},
                                         {W::tr("By Project"), QStringLiteral("GROUPING_BY_PROJECT")}});
}

void WorkAreaViews::groupingStyleChosen(const QString &action)
{
    if (action == QLatin1String("GROUPING_UNGROUPED"))
        _area->applyGroupingStyle(0);
    else if (action == QLatin1String("GROUPING_BY_PROJECT"))
        _area->applyGroupingStyle(1);
    emit _area->viewToTopCornerRequested();
}

QList<QObject *> WorkAreaViews::columnStyles()
{
    QList<QStringList> entries;
    for (const ScaleEntry &e : kColumnEntries)
        entries << QStringList{W::tr(e.label), QLatin1String(e.action)};
    return PickerActionObject::makeList(_area, QStringLiteral("actionBarColumnStyles"), entries);
}

// Sets the column style before the scale, both from the matching row: "COL2_80" gives style 3 at
// scale 0.8. An unknown action changes neither, but the top corner is still requested.
void WorkAreaViews::columnStyleChosen(const QString &action)
{
    for (const ScaleEntry &e : kColumnEntries) {
        if (action == QLatin1String(e.action)) {
            _area->look()->setColumnStyle(e.column);
            _area->setScaleFactor(e.scale, true);
            break;
        }
    }
    emit _area->viewToTopCornerRequested();
}

QList<QObject *> WorkAreaViews::viewScales()
{
    QList<QStringList> entries;
    // Leaves out the row without a label, which would otherwise show as an empty entry.
    for (const ScaleEntry &e : kZoomEntries)
        if (e.label)
            entries << QStringList{QLatin1String(e.label), QLatin1String(e.action)};
    return PickerActionObject::makeList(_area, QStringLiteral("actionBarViewScales"), entries);
}

// Unlike the column picker, this does not ask for the top corner. An unknown action leaves the
// scale alone.
void WorkAreaViews::viewScaleChosen(const QString &action)
{
    for (const ScaleEntry &e : kZoomEntries) {
        if (action == QLatin1String(e.action)) {
            _area->setScaleFactor(e.scale, true);
            return;
        }
    }
}

QList<QObject *> WorkAreaViews::sortOrders()
{
    QList<QStringList> entries;
    for (const SortEntry &e : kSortEntries)
        entries << QStringList{W::tr(e.label), QLatin1String(e.action)};
    return PickerActionObject::makeList(_area, QStringLiteral("actionBarViewFilter"), entries);
}

// Gives the action's position in kSortEntries, so "SORT_DUENEXT" yields 3. An unknown action
// yields 0, the same as "SORT_FLAGGED", so callers cannot tell the two apart.
int WorkAreaViews::sortOrderCode(const QString &action)
{
    int code = 0;
    for (int i = 0; i < int(sizeof(kSortEntries) / sizeof(kSortEntries[0])); ++i)
        if (action == QLatin1String(kSortEntries[i].action))
            code = i;
    return code;
}

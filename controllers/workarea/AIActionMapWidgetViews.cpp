// Switching the list on screen between its view styles (remembered for the
// inbox and the project lists) and the action bar's view, grouping,
// column, zoom and sort pickers.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QQuickItem>
#include <QSettings>
#include <QTimer>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/PickerActionObject.h"

// Remembers the view for the list on screen, sets the style and its zoom
// and redraws 50 ms later.
void AIActionMapWidget::switchViewStyle(int rememberedCode, XA_MapStyles target, XA_MapStyles scaleSlot, double scale)
{
    // The list on screen decides the key: the inbox has its own, and all lists loaded by project
    // or shared project share one. For any other list the view changes but nothing is remembered.
    QSettings settings;
    if (_currentListUID == SpecialList::Inbox)
        settings.setValue(QStringLiteral("taskViewDefaultStyleForInboxRemember"), rememberedCode);
    else if (_currentLoadFlag == ActionModel::LoadByProjectUID
             || _currentLoadFlag == ActionModel::LoadBySharedProjectUID)
        settings.setValue(QStringLiteral("taskViewDefaultStyleForProjectsRemember"), rememberedCode);

    // The board, matrix and Gantt views change the rows' grouping: the tree
    // views read the rows again.
    const bool treeView = rememberedCode >= 1 && rememberedCode <= 3;
    // Has to run before setMapStyle, since _mapStyle must still name the view being left. Going
    // from Kanban (4) to WBS (3) reads the rows again; going from List (1) to WBS does not.
    if (treeView && _model
        && (_mapStyle == XA_MapStyle_KANBAN || _mapStyle == XA_MapStyle_Eisenhower || _mapStyle == XA_MapStyle_Gantt))
        _model->reloadItems();

    setMapStyle(target, true);
    // A scale under the minimum counts as no choice: the zoom kept for scaleSlot is taken, or 1.0
    // when none is kept. A scale at or above the minimum goes through unchanged.
    if (scale < _minimumScale)
        scale = _scaleForStyle.value(scaleSlot, 1.0);
    setScaleFactor(scale, false);
    // qOverload<>() picks the reload without parameters. The style and scale are already set when
    // it runs, and the timer is dropped if this object is destroyed first.
    QTimer::singleShot(50, this, qOverload<>(&AIActionMapWidget::reload));
    setQmlProperty(QStringLiteral("mapExtRibbonBar"), "viewStyle", int(target));
    emit actionListDisplayTypeChanged();
}

void AIActionMapWidget::viewAsList(double scale)
{
    // The project dashboard has a style of its own but is remembered under code 1 and takes its
    // zoom from the tree's slot, like any other list.
    const XA_MapStyles target =
        _currentListUID == SpecialList::ProjectDashboard ? XA_MapStyle_Dashboard : XA_MapStyle_Tree;
    switchViewStyle(1, target, XA_MapStyle_Tree, scale);
}

void AIActionMapWidget::viewAsMindMap(double scale)
{
    switchViewStyle(2, XA_MapStyle_LRDiagram, XA_MapStyle_LRDiagram, scale);
}

void AIActionMapWidget::viewAsWBS(double scale)
{
    switchViewStyle(3, XA_MapStyle_WBS, XA_MapStyle_WBS, scale);
}

void AIActionMapWidget::viewAsKanban(double scale)
{
    // Codes 4 to 6 lie outside the tree range of switchViewStyle, so these views do not make it
    // reload the model's items.
    switchViewStyle(4, XA_MapStyle_KANBAN, XA_MapStyle_KANBAN, scale);
}

void AIActionMapWidget::viewAsEisenhower(double scale)
{
    switchViewStyle(5, XA_MapStyle_Eisenhower, XA_MapStyle_Eisenhower, scale);
}

void AIActionMapWidget::viewAsGantt(double scale)
{
    switchViewStyle(6, XA_MapStyle_Gantt, XA_MapStyle_Gantt, scale);
}

// The overloads without a parameter pass -1.0 to ask for the zoom kept for the style instead of a
// given one.
void AIActionMapWidget::viewAsList() { viewAsList(-1.0); }
void AIActionMapWidget::viewAsMindMap() { viewAsMindMap(-1.0); }
void AIActionMapWidget::viewAsWBS() { viewAsWBS(-1.0); }
void AIActionMapWidget::viewAsKanban() { viewAsKanban(-1.0); }
void AIActionMapWidget::viewAsEisenhower() { viewAsEisenhower(-1.0); }
void AIActionMapWidget::viewAsGantt() { viewAsGantt(-1.0); }

// --- Pickers of the action bar -------------------------------------------------------

namespace {
// One row type for two tables. The column is read only for kColumnEntries, and a null label marks
// a zoom step that is accepted but not listed.
struct ScaleEntry {
    const char *label;
    const char *action;
    int column;
    double scale;
};

// The column value numbers the entries from 1 to 7 and is not the count of columns: "3 Columns,
// 50%" has 5. The labels are only marked for translation here; tr() translates them when the
// picker is filled.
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

// The position in this table is the sort code sent by taskSortOrderChanged, from 0 for
// SORT_FLAGGED to 5 for SORT_MANUALLY. Moving or inserting a row changes the codes that receivers
// get.
const SortEntry kSortEntries[] = {
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Important"), "SORT_FLAGGED"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Priority"), "SORT_PRIORITIZED"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Most Recent"), "SORT_MOSTRECENT"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Due Next"), "SORT_DUENEXT"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Alphabet"), "SORT_ALPHABETICALLY"},
    {QT_TRANSLATE_NOOP("AIActionMapWidget", "Manual"), "SORT_MANUALLY"},
};
} // namespace

QList<QObject *> AIActionMapWidget::actionBarViewStylesForSelection()
{
    // Each pair is the label shown and the action that actionBarViewStylesForSelectionChanged
    // compares. The action strings must match there exactly and stay untranslated.
    return PickerActionObject::makeList(this, QStringLiteral("actionBarViewStyles"),
                                        {{tr("List"), QStringLiteral("VIEW_LIST")},
                                         {tr("Diagram"), QStringLiteral("VIEW_DIAGRAM")},
                                         {tr("WBS"), QStringLiteral("VIEW_WBS")},
                                         {tr("Kanban"), QStringLiteral("VIEW_KANBAN")}});
}

// Also takes VIEW_EISENHOWER and VIEW_GANTT, which the picker above does not list. An unknown
// action leaves the view as it is, but the map still goes to its top corner.
void AIActionMapWidget::actionBarViewStylesForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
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
    callQml(QStringLiteral("mapScrollView"), "mapGoToTopCorner");
}

QList<QObject *> AIActionMapWidget::actionBarGroupingStylesForSelection()
{
    return PickerActionObject::makeList(this, QStringLiteral("actionBarGroupingStyles"),
                                        {{tr("Ungrouped"), QStringLiteral("GROUPING_UNGROUPED")},
                                         {tr("By Project"), QStringLiteral("GROUPING_BY_PROJECT")}});
}

void AIActionMapWidget::actionBarGroupingStylesForSelectionChanged(QString action, QString uid)
{
    // The grouping is passed on as a code, 0 for ungrouped and 1 for by project; any other action
    // changes no grouping.
    Q_UNUSED(uid)
    if (action == QLatin1String("GROUPING_UNGROUPED"))
        applyGroupingStyle(0);
    else if (action == QLatin1String("GROUPING_BY_PROJECT"))
        applyGroupingStyle(1);
    callQml(QStringLiteral("mapScrollView"), "mapGoToTopCorner");
}

QList<QObject *> AIActionMapWidget::actionBarColumnStylesForSelection()
{
    QList<QStringList> entries;
    // Listed in table order, with the label translated now, so a list made after a language change
    // shows the new language.
    for (const ScaleEntry &e : kColumnEntries)
        entries << QStringList{tr(e.label), QLatin1String(e.action)};
    return PickerActionObject::makeList(this, QStringLiteral("actionBarColumnStyles"), entries);
}

void AIActionMapWidget::actionBarColumnStylesForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    for (const ScaleEntry &e : kColumnEntries) {
        if (action == QLatin1String(e.action)) {
            // Set before the scale, so that whatever setScaleFactor triggers already sees the new
            // column style. COL2_80, for example, gives column style 3 and scale 0.8.
            _columnStyle = e.column;
            setScaleFactor(e.scale, true);
            break;
        }
    }
    callQml(QStringLiteral("mapScrollView"), "mapGoToTopCorner");
}

QList<QObject *> AIActionMapWidget::actionBarViewScalesForSelection()
{
    QList<QStringList> entries;
    // Steps with a null label are skipped, so 0.9 is missing from the picker. The percentages are
    // shown as they stand, without tr().
    for (const ScaleEntry &e : kZoomEntries)
        if (e.label)
            entries << QStringList{QLatin1String(e.label), QLatin1String(e.action)};
    return PickerActionObject::makeList(this, QStringLiteral("actionBarViewScales"), entries);
}

void AIActionMapWidget::actionBarViewScalesForSelectionChanged(QString action)
{
    // Searches the whole table, unlisted steps included, so SCALE_0.90 sets 0.9. The text must
    // match exactly: SCALE_0.9 finds nothing and the zoom stays.
    for (const ScaleEntry &e : kZoomEntries) {
        if (action == QLatin1String(e.action)) {
            setScaleFactor(e.scale, true);
            return;
        }
    }
}

QList<QObject *> AIActionMapWidget::actionBarViewFilterForSelection()
{
    QList<QStringList> entries;
    for (const SortEntry &e : kSortEntries)
        entries << QStringList{tr(e.label), QLatin1String(e.action)};
    return PickerActionObject::makeList(this, QStringLiteral("actionBarViewFilter"), entries);
}

void AIActionMapWidget::actionBarViewFilterForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    int code = 0;
    // The index of the matching row becomes the code: SORT_DUENEXT gives 3. An action that is not
    // in the table leaves 0, the same code as SORT_FLAGGED.
    for (int i = 0; i < int(sizeof(kSortEntries) / sizeof(kSortEntries[0])); ++i)
        if (action == QLatin1String(kSortEntries[i].action))
            code = i;
    // The signal goes out on every call, even when the same order is picked again; the sorting
    // itself is left to its receivers.
    emit taskSortOrderChanged(code);
}

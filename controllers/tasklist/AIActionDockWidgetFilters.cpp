// The filter toggles of the shown list (completed tasks, task structure,
// in-place sub-folders, task kinds, search): each stores its choice and
// reloads the list with it.
#include "controllers/tasklist/AIActionDockWidget.h"

#include "core/XADebug.h"

void AIActionDockWidget::toggleViewCompleted()
{
    // The main window inverts the filter and sets its menu mark.
    emit toggleCompletedTriggered();
}

// Sends the request only; the stored flag is written in updateTaskStructureByMenuSelection.
void AIActionDockWidget::toggleViewTaskStructure()
{
    emit toggleTaskStructureTriggered();
}

void AIActionDockWidget::toggleTaskStructure()
{
    toggleViewTaskStructure();
}

void AIActionDockWidget::updateCompletedByMenuSelection(bool show)
{
    xaDebug() << "void AIActionDockWidget::updateCompletedByMenuSelection(bool)" << show;
    // Bit 2 stands for completed rows, and bit 1 stays set in both cases: 3 & 2 is nonzero in
    // showCompleted, 1 & 2 is zero.
    _completedFilter = show ? 3 : 1;
    // The second argument is false, so this reload does not ask for the current selection to be
    // kept.
    reloadWithFilterApplied(false, false);
}

bool AIActionDockWidget::showCompleted() const
{
    return (_completedFilter & 2) != 0;
}

void AIActionDockWidget::updateTaskStructureByMenuSelection(bool show)
{
    xaDebug() << "void AIActionDockWidget::updateTaskStructureByMenuSelection(bool)" << show;
    // The flag is inverted: 0 shows the structure, 1 hides it. showTaskStructure therefore
    // compares with 0.
    _taskStructureFilter = show ? 0 : 1;
    reloadWithFilterApplied(false, false);
}

bool AIActionDockWidget::showTaskStructure() const
{
    return _taskStructureFilter == 0;
}

void AIActionDockWidget::updateInPlaceSubfoldersByMenuSelection(bool showSubprojects, bool showSubcontexts)
{
    xaDebug() << "void AIActionDockWidget::updateInPlaceSubfoldersByMenuSelection(bool, bool)" << showSubprojects
              << showSubcontexts;
    // One bit for each kind: subprojects 1, subcontexts 2, both 3, neither 0. The two getters
    // below test these bits.
    _inPlaceSubfoldersFilter = (showSubprojects ? 1 : 0) + (showSubcontexts ? 2 : 0);
    reloadWithFilterApplied(false, false);
}

bool AIActionDockWidget::showInPlaceSubprojects() const
{
    return (_inPlaceSubfoldersFilter & 1) != 0;
}

bool AIActionDockWidget::showInPlaceSubcontexts() const
{
    return (_inPlaceSubfoldersFilter & 2) != 0;
}

void AIActionDockWidget::updateAIDByMenuSelection(bool showAction, bool showInformation, bool showDecision,
                                                  bool showIntelligentAction)
{
    xaDebug() << "void AIActionDockWidget::updateAIDByMenuSelection(bool, bool, bool, bool)" << showAction
              << showInformation << showDecision << showIntelligentAction;
    // Each kind has its own bit, so actions with decisions give 1 + 4 = 5. The mask is kept in the
    // work area and lasts until reloadItemsBySelection replaces it with the preset of the next
    // list.
    _mapWidget->AIDFilterMask = (showAction ? 1 : 0) + (showInformation ? 2 : 0) + (showDecision ? 4 : 0)
                                + (showIntelligentAction ? 8 : 0);
    _mapWidget->updateRibbonAIDFilterIcon();
    reloadWithFilterApplied(false, false);
}

void AIActionDockWidget::updateDashboardScopeByMenuSelection(int scope)
{
    // Recorded only; no reload and no settings write.
    _dashboardScope = scope;
}

// Runs the load again with the search text already stored.
void AIActionDockWidget::startSearch()
{
    reloadWithFilterApplied(false, false);
}

// The text is stored before the load so that the list is read with it.
void AIActionDockWidget::startSearch(QString text)
{
    _searchText = text;
    // Typed text may be read on a worker (see loadList).
    loadList(false, true);
}

// Clears the stored text and the search field together, so the two do not differ. With reload
// false the rows on screen stay until the caller loads a list.
void AIActionDockWidget::resetSearch(bool reload)
{
    _searchText.clear();
    if (_mapWidget) {
        _mapWidget->setSearchText(QString());
        _mapWidget->deactivateSearch();
    }
    if (reload)
        reloadWithFilterApplied(false, false);
}

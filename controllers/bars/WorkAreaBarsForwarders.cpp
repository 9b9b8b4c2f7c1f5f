// The work area's members for its bars, kept under their names for the
// callers: each hands its work to the bars' controller, which the bars'
// QML binds to. The work area makes the controller through installBars()
// and reaches it only through these members.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/bars/WorkAreaBarsController.h"
#include "controllers/bars/ScopeBarController.h"

#include <QMetaMethod>
#include <QTimer>

#include "core/AppGlobals.h"
#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "core/XAWebAddresses.h"
#include "models/MemberModel.h"

#include <QDesktopServices>
#include <QNetworkReply>
#include <QSslError>
#include <QUrl>

// Makes the bars' controller once: the guard keeps the first one on a repeated call, so QML bound
// to it stays bound to the same object. The members below that forward to _bars dereference it
// without a null check, so this has to run before them.
void AIActionMapWidget::installBars()
{
    if (!_bars)
        _bars = new WorkAreaBarsController(this);
}

// Handed out as a plain QObject, so the caller can pass it on without knowing the controller's
// class.
QObject *AIActionMapWidget::barsObject() const
{
    return _bars;
}

// --- Top bar ---------------------------------------------------------------------

void AIActionMapWidget::initTopBar()
{
    _bars->initTopBar();
}

// The controller holds the model in a QPointer, which clears itself when the model is destroyed,
// so callers must be ready for null.
MemberModel *AIActionMapWidget::memberModel() const
{
    return _bars->memberModel();
}

void AIActionMapWidget::updateTopViewTotals()
{
    _bars->updateTotals();
}

void AIActionMapWidget::setDuration(QString text)
{
    _bars->setDuration(text);
}

void AIActionMapWidget::setProgress(int percent)
{
    _bars->setProgress(percent);
}

// Read-only state lives in three places: the work area's own flag, the drop mode of the QML map
// container and the bars' flag. Change it through here, or they stop agreeing.
void AIActionMapWidget::setReadOnlyMode(bool readonly)
{
    _readOnlyMode = readonly;
    callQml(QStringLiteral("mapContainer"), readonly ? "disableDropMode" : "enableDropMode");
    _bars->setReadOnly(readonly);
}

void AIActionMapWidget::setMemberType(int type)
{
    // Only stores the number; the controller emits no change signal for it, so nothing bound in
    // QML updates because of this call.
    _bars->setMemberType(type);
}

int AIActionMapWidget::memberType() const
{
    return _bars->memberType();
}

bool AIActionMapWidget::topBarDarkUIStyle() const
{
    // Reads the flag of the last style load, not the controller's property named like this method.
    // The two start out different: before the first load the flag is true while the property is
    // false.
    return _bars->topBarDarkFlag();
}

void AIActionMapWidget::setTeamMemberMode(bool on)
{
    _bars->setTeamMemberMode(on);
}

void AIActionMapWidget::setCurrentProjectUID(QString uid, int loadflag)
{
    _bars->setListOnScreen(uid, loadflag);
}

void AIActionMapWidget::setProjectManagerMode(bool on)
{
    _bars->setProjectManagerMode(on);
}

QString AIActionMapWidget::currentTitle() const
{
    // The title the bars hold, without a fresh look-up, so it is as current as their last update.
    return _bars->projectTitle();
}

void AIActionMapWidget::setPrevHistoryCount(int n)
{
    _bars->setPrevHistoryCount(n);
}

void AIActionMapWidget::setNextHistoryCount(int n)
{
    _bars->setNextHistoryCount(n);
}

// --- Scope bar and search -------------------------------------------------------------

WorkAreaScopeBar *AIActionMapWidget::makeScopeBar(AIActionMapWidget *area)
{
    // scopeOf() relies on this exact type. Making another kind of WorkAreaScopeBar here would turn
    // its cast into undefined behaviour.
    return new ScopeBarController(area);
}

// The scope bar the work area holds is always the bars' ScopeBarController.
static ScopeBarController *scopeOf(WorkAreaScopeBar *bar)
{
    // A static_cast checks nothing at run time, and a null bar comes out as null.
    return static_cast<ScopeBarController *>(bar);
}

void AIActionMapWidget::initScopeBar(QString searchString)
{
    initScopeBarFromRows(searchString, nullptr);
}

void AIActionMapWidget::initScopeBar()
{
    // The empty string also goes on to the search field and replaces the text it held.
    initScopeBar(QString());
}

// The layout walk's rows give the list's projects, and its contexts by
// the kept context links, those read with the rows on a worker (the
// first layout of a list read there), or one look-up of the rows' uids.
void AIActionMapWidget::initScopeBarFromRows(const QString &searchString, const WorkAreaScopeRows *rows)
{
    QStringList readWithRows;
    // Asked whenever there is a model, even if rows is null or brings its own contexts; the answer
    // then goes unused. Without a model, readThere stays false.
    const bool readThere = _model && _model->takeContextsOfRows(&readWithRows);
    if (rows && _model) {
        // The cheapest source wins: contexts carried by the rows, then those read with the rows,
        // then a look-up by uid. An empty list from the first two still counts as an answer: with
        // readThere true and no uids in readWithRows, the bar gets zero contexts and no look-up
        // runs.
        const QStringList contexts = rows->contexts.isValid() ? rows->contexts.contexts()
                                     : readThere              ? readWithRows
                                                              : _model->getContextsUIDListForTasks(rows->uids, true);
        // Both pointers are good for this call only: contexts is a local that ends with the block,
        // and the projects belong to the caller's rows.
        scopeOf(_scopeBar)->init(&rows->projects, &contexts);
    } else {
        // Null says that no lists were worked out here, unlike a pointer to an empty list, which
        // says that none were found.
        scopeOf(_scopeBar)->init(nullptr, nullptr);
    }
    // Runs on both paths, so a caller that wants to keep the user's search text has to pass it in.
    setSearchText(searchString);
}

void AIActionMapWidget::reloadScopeBarAfterChanges(bool reloadProjects, bool reloadContexts)
{
    // The flags select nothing: even false, false reloads the scope bar.
    Q_UNUSED(reloadProjects)
    Q_UNUSED(reloadContexts)
    scopeOf(_scopeBar)->reloadAfterChanges();
}

void AIActionMapWidget::reloadScopeBarAfterChanges(bool reloadProjects)
{
    reloadScopeBarAfterChanges(reloadProjects, true);
}

void AIActionMapWidget::reloadScopeBarAfterChanges()
{
    reloadScopeBarAfterChanges(true, true);
}

QStringList AIActionMapWidget::currentViewProjectNameList() { return scopeOf(_scopeBar)->projectNameList(); }
QStringList AIActionMapWidget::currentViewContextNameList() { return scopeOf(_scopeBar)->contextNameList(); }
QString AIActionMapWidget::projectFilterUID(int index) const { return scopeOf(_scopeBar)->projectUID(index); }
QString AIActionMapWidget::contextFilterUID(int index) const { return scopeOf(_scopeBar)->contextUID(index); }
int AIActionMapWidget::currentFilterIndex() const { return scopeOf(_scopeBar)->currentIndex(); }
// Here index picks the kind of scope; in the methods below it picks an entry.
void AIActionMapWidget::setCurrentFilterSelector(int index) { scopeOf(_scopeBar)->setKind(index); }
void AIActionMapWidget::filterProjectByNameList(int index) { scopeOf(_scopeBar)->chooseProject(index); }
void AIActionMapWidget::filterContextByNameList(int index) { scopeOf(_scopeBar)->chooseContext(index); }
void AIActionMapWidget::scopeSelectionChanged(int index) { scopeOf(_scopeBar)->choose(index); }

QString AIActionMapWidget::scopeFilterProjectUIDForLoad() const
{
    return scopeOf(_scopeBar)->projectUIDForLoad();
}

QString AIActionMapWidget::scopeFilterContextUIDForLoad() const
{
    return scopeOf(_scopeBar)->contextUIDForLoad();
}

void AIActionMapWidget::setCurrentScopeFilter(int selector, int index)
{
    // Changes no choice itself: it emits the scope bar's own signal from outside, and whatever is
    // connected to it acts on the request.
    emit scopeOf(_scopeBar)->scopeFilterRequested(selector, index);
}

QString AIActionMapWidget::projectIconPath(QString uid, QString type, QString category, QString flagged, int iconStyle,
                                           bool multiColorIcons)
{
    return XAHelper::projectIconPath(uid, type, category, flagged, iconStyle, multiColorIcons);
}

void AIActionMapWidget::startSearch()
{
    // Returns before the reload, so the old list is still there right after the call. With this as
    // the context object, the timer is dropped if the work area is destroyed first. Calls are not
    // merged: two within 50 ms give two reloads.
    QTimer::singleShot(50, this, &AIActionMapWidget::_requestReload);
}

void AIActionMapWidget::resetSearch()
{
    // Clears neither the text nor the options; it only asks for the delayed reload.
    QTimer::singleShot(50, this, &AIActionMapWidget::_requestReload);
}

void AIActionMapWidget::_requestReload()
{
    _bars->reloadListForChoice();
}

QMap<QString, int> AIActionMapWidget::searchFilterMap() const
{
    return _bars->searchFilterMap();
}

QString AIActionMapWidget::searchFieldOwnerName() const
{
    return QStringLiteral("mapExtRibbonBar");
}

QString AIActionMapWidget::searchFieldInputName() const
{
    return QStringLiteral("searchFieldInputDesktop");
}

QString AIActionMapWidget::searchText() const
{
    return _bars->searchText();
}

void AIActionMapWidget::setSearchText(QString text)
{
    _bars->setSearchText(text);
}

void AIActionMapWidget::startSearch(QString text)
{
    // The field's text is what the next load searches for.
    _bars->setSearchFieldText(text);
    // The text is handed over at once and the load follows 50 ms later.
    startSearch();
}

void AIActionMapWidget::deactivateSearch()
{
    _bars->deactivateSearch();
}

void AIActionMapWidget::focusSearchField()
{
    // The widget takes the keyboard focus first; otherwise typed keys could still go to another
    // widget although the field is focused inside the QML.
    setFocus(Qt::MouseFocusReason);
    _bars->focusSearchField();
}

int AIActionMapWidget::searchFilterForCompleted() const
{
    // Test for -1 before using the value, as 0 is a real choice: with the initial option 0,
    // switching the filter on changes the result from -1 to 0.
    return _bars->searchFilterForCompleted();
}

int AIActionMapWidget::searchFilterForEisenhower() const
{
    return _bars->searchFilterForEisenhower();
}

int AIActionMapWidget::searchFilterForReviewDate() const
{
    return _bars->searchFilterForReviewDate();
}

int AIActionMapWidget::searchFilterLimit() const
{
    // With the initial 100 rows this gives -1 while the limit is off and 100 once it is on, so -1
    // must not be used as a row count.
    return _bars->searchFilterLimit();
}

// --- Buttons --------------------------------------------------------------------------

void AIActionMapWidget::setEnabled(AIActionMapWidget::AIActionBarButton button, bool enabled)
{
    // The cast goes by number, so both enums must keep the same order: 3 is ShowCompleted. The
    // value indexes arrays of six, so a new button needs an entry in both enums and a larger size
    // for each array.
    _bars->setButtonEnabled(WorkAreaBarsController::Button(button), enabled);
}

void AIActionMapWidget::setCheckable(AIActionMapWidget::AIActionBarButton button, bool checkable)
{
    // QML can read the checkable and checked states of ShowCompleted alone; for the other buttons
    // they are kept for C++ callers.
    _bars->setButtonCheckable(WorkAreaBarsController::Button(button), checkable);
}

void AIActionMapWidget::setChecked(AIActionMapWidget::AIActionBarButton button, bool checked)
{
    _bars->setButtonChecked(WorkAreaBarsController::Button(button), checked);
}

// --- Looks of the bars and the task-kind filter icon ------------------------------------



void AIActionMapWidget::loadTopBarUIStyle()
{
    _bars->loadTopBarUIStyle();
}

void AIActionMapWidget::loadTopBarUIBackgroundStyle()
{
    _bars->loadTopBarUIBackgroundStyle();
}

void AIActionMapWidget::loadActionBarUIStyle()
{
    _bars->loadActionBarUIStyle();
}

void AIActionMapWidget::loadActionBarUIBackgroundStyle()
{
    _bars->loadActionBarUIBackgroundStyle();
}

void AIActionMapWidget::loadFilterBarUIStyle()
{
    _bars->loadFilterBarUIStyle();
}

void AIActionMapWidget::loadFilterBarUIBackgroundStyle()
{
    _bars->loadFilterBarUIBackgroundStyle();
}

// These six give the theme defaults, not the look on screen.
int AIActionMapWidget::topBarUiStyle() const { return _bars->themeTopBarStyle(); }
int AIActionMapWidget::topBarUiBackgroundStyle() const { return _bars->themeTopBarBackground(); }
int AIActionMapWidget::actionBarUiStyle() const { return _bars->themeActionBarStyle(); }
int AIActionMapWidget::actionBarUiBackgroundStyle() const { return _bars->themeActionBarBackground(); }
int AIActionMapWidget::filterBarUiStyle() const { return _bars->themeFilterBarStyle(); }
int AIActionMapWidget::filterBarUiBackgroundStyle() const { return _bars->themeFilterBarBackground(); }


// The ribbon's task style button shows the preview lines' style.
void AIActionMapWidget::updateRibbonTaskStyleIcon()
{
    // The bars keep their own copy of the style, so call this after each change of the picker's
    // selection.
    _bars->setTaskStyle(taskStylePickerSelection());
}

void AIActionMapWidget::updateRibbonAIDFilterIcon()
{
    // The bars keep an icon id rather than the mask, so the icon follows a changed mask only after
    // this call.
    _bars->setAidFilterMask(AIDFilterMask);
}

void AIActionMapWidget::showLibraryInspector()
{
    _bars->showListSettings();
}

void AIActionMapWidget::requestLibraryInspector()
{
    // A connected listener takes over completely and must open the settings itself, for instance
    // through showLibraryInspector(). Calling this method again from a directly connected slot
    // would recurse without end.
    if (isSignalConnected(QMetaMethod::fromSignal(&AIActionMapWidget::showLibraryInspectorRequested)))
        emit showLibraryInspectorRequested();
    else
        showLibraryInspector();
}

// --- Keyboard shortcut overlay -------------------------------------------------------------

void AIActionMapWidget::showHelpOverlay()
{
    // The controller has no field for whether the overlay is shown, so callers cannot ask it for
    // that state.
    _bars->setHelpOverlayShown(true);
}

void AIActionMapWidget::hideHelpOverlay()
{
    _bars->setHelpOverlayShown(false);
}

/*
 * Holds the state that the bars around the task list show, and creates the helpers for cloud
 * pages, rating, filter bar, action bar and side bar drops. initTopBar derives the top bar's
 * values from the list on screen, so setListOnScreen has to store the list's uid and load flag
 * before it. Most setters compare first and signal only a real change, which keeps bindings from
 * running for nothing. Actions that the interface carries out, such as focusing the search field
 * or opening a settings panel, leave here as request signals.
 */
#include "controllers/bars/WorkAreaBarsController.h"

#include <QQuickItem>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>

#include "controllers/bars/ActionBarController.h"
#include "controllers/bars/SideBarDrops.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/MemberModel.h"
#include "sync/AICloudLoginInspectorHandler.h"

// The rating prompt is a QObject child of this controller, while the action bar controller and the
// side bar drops are held by unique_ptr; none of them needs a manual delete.
WorkAreaBarsController::WorkAreaBarsController(AIActionMapWidget *workArea)
    : QObject(workArea)
    , _area(workArea)
    , _cloud(new CloudPagesController(workArea, this))
    , _ratingPrompt(new RatingPrompt(workArea, this))
    , _filterBar(new FilterBarController(workArea, this))
    , _actionBar(std::make_unique<ActionBarController>(workArea))
    , _sideBarDrops(std::make_unique<SideBarDrops>(workArea))
{
}

// Defined in this file because unique_ptr needs the complete ActionBarController and SideBarDrops
// types to delete them, and both headers are included here.
WorkAreaBarsController::~WorkAreaBarsController() = default;

// --- Top bar ---------------------------------------------------------------------

void WorkAreaBarsController::initTopBar()
{
    // Without a model the bar keeps its previous values and no signal goes out.
    ActionModel *model = _area->model();
    if (!model)
        return;
    const QString uid = _area->currentProjectUID();
    const int flag = _area->currentLoadFlag();

    QString title;
    // Load flags 0 and 3 are treated as projects and 1 as a context; with another flag the title
    // stays empty.
    if (flag == 0 || flag == 3)
        title = model->getProjectNameForProjectUID(uid, false);
    else if (flag == 1)
        title = model->getContextNameForContextUID(uid);

    // The comparisons hold only while GlobalPrefix is 6 and InternalPrefix 8 characters long; a
    // changed prefix needs a changed length here. The Inbox is exempt from the first test, so that
    // test does not cost it the view style choice.
    const bool special = (uid.left(6) == SpecialList::GlobalPrefix && uid != SpecialList::Inbox)
                         || uid.left(8) == SpecialList::InternalPrefix;
    _viewStyleSelectionEnabled = !special && (flag == 0 || flag == 3);
    // The dashboard swaps the view filter for the column style. Other lists have the filter, and a
    // group style only if their uid begins with the 15 characters of ReviewPrefix.
    if (uid == SpecialList::ProjectDashboard) {
        _viewFilterSelectionEnabled = false;
        _groupStyleSelectionEnabled = false;
        _columnStyleSelectionEnabled = true;
    } else {
        _viewFilterSelectionEnabled = true;
        _columnStyleSelectionEnabled = false;
        _groupStyleSelectionEnabled = uid.left(15) == SpecialList::ReviewPrefix;
    }

    const QString share = model->getProjectShareFlagForProjectUID(uid);
    _projectIsSharedByMe = share == QLatin1String("2");

    // The members of a project the user shares; the previous list goes once
    // the bar no longer shows it.
    MemberModel *previous = _memberModel;
    // Needs load flag 0 as well as share flag "2"; a project loaded with flag 3 gets no member
    // list.
    if (flag == 0 && _projectIsSharedByMe) {
        // A new model is built on each call, even for the same project. It has no parent, so
        // replacing it here means releasing the old one at the end of this method.
        auto *members = new MemberModel(QSqlDatabase::database(QStringLiteral("MASTER")), uid,
                                        MemberModel::MemberOptionProject, nullptr);
        members->setNeedsRefresh();
        _memberModel = members;
    } else {
        _memberModel = nullptr;
    }

    _projectUID = uid;
    _projectTitle = title;

    // "R" stands for internal lists, "P" for projects and "C" for contexts. Internal lists are
    // told apart only under flag 0.
    if (flag == 0)
        _projectType = uid.left(8) == SpecialList::InternalPrefix ? QStringLiteral("R") : QStringLiteral("P");
    else if (flag == 3)
        _projectType = QStringLiteral("P");
    else if (flag == 1)
        _projectType = QStringLiteral("C");
    else
        _projectType.clear();

    // Only the lists driven by the day or duration picker have a subtitle; for the others it is
    // cleared so that no old text remains.
    if (uid == SpecialList::NextSteps)
        _displaySpanSubtitle = _area->hrtextForDayPickerSelection();
    else if (uid == SpecialList::ByDuration)
        _displaySpanSubtitle = _area->hrtextForDurationPickerSelection();
    else
        _displaySpanSubtitle.clear();

    // For a context the category holds its type number as text, and the flagged value is cleared
    // because it is read for projects only.
    if (_projectType == QLatin1String("C")) {
        _projectCategory = QString::number(model->getContextTypeForContextUID(uid));
        _projectFlagged.clear();
    } else {
        _projectCategory = model->getProjectCategoryForProjectUID(uid);
        _projectFlagged = model->getProjectFlaggedForProjectUID(uid);
    }
    // Sent after all fields are set, so that a binding never reads the new title beside the old
    // type or category.
    emit topBarChanged();
    emit totalsChanged();
    // Comes after topBarChanged, which lets the bar switch to the new model first; deleteLater
    // then waits for the event loop.
    if (previous && previous != _memberModel)
        previous->deleteLater();
}

MemberModel *WorkAreaBarsController::memberModel() const
{
    return _memberModel;
}

QVariant WorkAreaBarsController::memberModelValue() const
{
    // Wrapped as a plain QObject pointer, the form in which QML takes an object from a QVariant.
    if (_memberModel)
        return QVariant::fromValue<QObject *>(_memberModel.data());
    // The number 0 stands for "no members" and tests as false in QML.
    return QVariant(0);
}

QString WorkAreaBarsController::projectProgress() const
{
    // 45 gives "45%", while 0 gives an empty text instead of "0%".
    return _progress > 0 ? QString::number(_progress) + QLatin1Char('%') : QString();
}

void WorkAreaBarsController::setDuration(const QString &text)
{
    if (_duration == text)
        return;
    _duration = text;
    emit totalsChanged();
}

void WorkAreaBarsController::setProgress(int percent)
{
    if (_progress == percent)
        return;
    _progress = percent;
    emit totalsChanged();
}

void WorkAreaBarsController::updateTotals()
{
    ActionModel *model = _area->model();
    // Mode 0 shows no totals, 2 shows duration and progress, and another value the duration only.
    // An unset key counts as 2.
    const int mode = XASharedSettings()->value(QStringLiteral("itemListShowTotals"), 2).toInt();
    if (mode == 0 || !model) {
        // Clears both values, so no totals of an earlier list stay in the bar.
        setDuration(QString());
        setProgress(0);
        return;
    }
    // The invalid index stands for the root, so the total covers the whole list.
    const int minutes = model->totalDuration(QModelIndex());
    setDuration(XAHelper::readableStringFromDurationString(QString::number(minutes), true));
    // Below one minute in total the progress is set to 0, which projectProgress turns into an
    // empty text.
    setProgress(mode == 2 && minutes >= 1 ? model->totalProgressPercent(QModelIndex()) : 0);
}

void WorkAreaBarsController::setReadOnly(bool readOnly)
{
    if (_readOnly == readOnly)
        return;
    _readOnly = readOnly;
    emit modesChanged();
}

void WorkAreaBarsController::setTeamMemberMode(bool on)
{
    if (_teamMemberMode == on)
        return;
    _teamMemberMode = on;
    emit modesChanged();
}

void WorkAreaBarsController::setListOnScreen(const QString &uid, int loadflag)
{
    AIActionMapWidget *w = _area;
    w->setCurrentListUID(uid);
    w->setCurrentLoadFlag(loadflag);
    // The cloud login handler follows the list: a project becomes its selection, while other lists
    // clear it with an empty uid.
    if (loadflag == ActionModel::LoadByProjectUID || loadflag == ActionModel::LoadBySharedProjectUID)
        w->cloudLoginHandler()->setCurrentSelection(uid, MemberModel::MemberOptionProject);
    else
        w->cloudLoginHandler()->setCurrentSelection(QString(), MemberModel::MemberOptionContext);
    // The menu item may not exist, in which case only the selection mark is skipped.
    if (QQuickItem *menu = w->findItem(QStringLiteral("menu_content_")))
        menu->setProperty("selectedUID", uid);
}

void WorkAreaBarsController::setProjectManagerMode(bool on)
{
    if (_projectManagerMode == on)
        return;
    _projectManagerMode = on;
    emit modesChanged();
}

void WorkAreaBarsController::setHistoryCounts(int previous, int next)
{
    // Both counts travel in one signal, so changing them together updates the bar once. The two
    // setters below pass the other count unchanged.
    if (_historyCount == previous && _forwardHistoryCount == next)
        return;
    _historyCount = previous;
    _forwardHistoryCount = next;
    emit historyChanged();
}

void WorkAreaBarsController::setPrevHistoryCount(int n)
{
    setHistoryCounts(n, _forwardHistoryCount);
}

void WorkAreaBarsController::setNextHistoryCount(int n)
{
    setHistoryCounts(_historyCount, n);
}

// --- Search ------------------------------------------------------------------------

void WorkAreaBarsController::setSearchText(const QString &text)
{
    // The text is stored before the search is activated, so a listener to the activation already
    // finds the new text.
    setSearchFieldText(text);
    // An empty text does not close the search; deactivateSearch does that.
    if (!text.isEmpty())
        emit searchActivationRequested(true);
}

void WorkAreaBarsController::setSearchFieldText(const QString &text)
{
    // Changes the text only and never activates the search, which makes it the call for text
    // coming from the field itself.
    if (_searchText == text)
        return;
    _searchText = text;
    emit searchTextChanged();
}

void WorkAreaBarsController::deactivateSearch()
{
    emit searchActivationRequested(false);
}

void WorkAreaBarsController::focusSearchField()
{
    emit searchFocusRequested();
}

int WorkAreaBarsController::searchFilterForCompleted() const
{
    // -1 means that the filter is off. The chosen option is kept meanwhile and applies again once
    // the filter is active; the three methods below follow the same rule.
    return _filterForCompletedActive ? _filterForCompletedOption : -1;
}

int WorkAreaBarsController::searchFilterForEisenhower() const
{
    return _filterForEisenhowerActive ? _filterForEisenhowerOption : -1;
}

int WorkAreaBarsController::searchFilterForReviewDate() const
{
    return _filterForReviewDateActive ? _filterForReviewDateOption : -1;
}

int WorkAreaBarsController::searchFilterLimit() const
{
    return _filterLimitActive ? _filterLimitRows : -1;
}

QMap<QString, int> WorkAreaBarsController::searchFilterMap() const
{
    // Inactive filters stay in the map with -1, so a reader finds each key. The row limit is not
    // part of it.
    return {{QStringLiteral("searchFilterForCompleted"), searchFilterForCompleted()},
            {QStringLiteral("searchFilterForEisenhower"), searchFilterForEisenhower()},
            {QStringLiteral("searchFilterForReviewDate"), searchFilterForReviewDate()}};
}

void WorkAreaBarsController::reloadListForChoice()
{
    // The Kanban board has its own reload, and the return keeps the list's reload from running as
    // well.
    if (_area->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        _area->reloadKanbanBoard(true);
        return;
    }
    emit _area->requestReload();
}

// --- Scope bar ---------------------------------------------------------------------

ScopeBarController *WorkAreaBarsController::scopeBar() const
{
    // The cast is not checked at run time: the work area's scope bar must be a ScopeBarController.
    return static_cast<ScopeBarController *>(_area->scopeBar());
}

// --- Buttons -------------------------------------------------------------------------

void WorkAreaBarsController::setButtonEnabled(Button button, bool enabled)
{
    // The range test comes first because the value is used as an array index. A button added
    // before Add or after UIStylePicker would be ignored here and in the two setters below until
    // the bounds are moved.
    if (button < Add || button > UIStylePicker || _enabled[button] == enabled)
        return;
    _enabled[button] = enabled;
    emit buttonsChanged();
}

void WorkAreaBarsController::setButtonCheckable(Button button, bool checkable)
{
    if (button < Add || button > UIStylePicker || _checkable[button] == checkable)
        return;
    _checkable[button] = checkable;
    emit buttonsChanged();
}

void WorkAreaBarsController::setButtonChecked(Button button, bool checked)
{
    if (button < Add || button > UIStylePicker || _checked[button] == checked)
        return;
    _checked[button] = checked;
    emit buttonsChanged();
}

// --- Looks ---------------------------------------------------------------------------

bool WorkAreaBarsController::barIsDark(int code, int themeStyle)
{
    // Codes 2 and 5 force dark and 1, 3 and 4 force light. Any other code, such as the default 0,
    // leaves it to the theme, where 1 means dark.
    if (code == 2 || code == 5)
        return true;
    if (code == 1 || code == 3 || code == 4)
        return false;
    return themeStyle == 1;
}

int WorkAreaBarsController::barBackgroundCode(int code, int themeBackground)
{
    // Reads the same codes as barIsDark: code 5 gives a dark bar with background 1, code 3 a light
    // one with background 2, and code 0 the theme's own background.
    if (code == 1 || code == 2)
        return 0;
    if (code == 3)
        return 2;
    if (code == 4 || code == 5)
        return 1;
    return themeBackground;
}

namespace {
int styleSetting(const char *key)
{
    // An unset key reads as 0, the code that lets the theme decide.
    return QSettings().value(QLatin1String(key), 0).toInt();
}

// Sets a look value; true when it changed.
template <typename T> bool assign(T &member, T value)
{
    // The result tells the caller whether to signal, so loading an unchanged style causes no
    // repaint through stylesChanged.
    if (member == value)
        return false;
    member = value;
    return true;
}
} // namespace

void WorkAreaBarsController::loadTopBarUIStyle()
{
    const bool dark = barIsDark(styleSetting("topBarUIStyle"), _themeTopBarStyle);
    _topBarDarkFlag = dark;
    if (assign(_topBarDark, dark))
        emit stylesChanged();
}

void WorkAreaBarsController::loadTopBarUIBackgroundStyle()
{
    // Uses the same setting as loadTopBarUIStyle, so after a change of the code both loaders have
    // to run. The action bar and filter bar pairs work alike.
    if (assign(_topBarBackground, barBackgroundCode(styleSetting("topBarUIStyle"), _themeTopBarBackground)))
        emit stylesChanged();
}

void WorkAreaBarsController::loadActionBarUIStyle()
{
    if (assign(_actionBarDark, barIsDark(styleSetting("actionBarUIStyle"), _themeActionBarStyle)))
        emit stylesChanged();
}

void WorkAreaBarsController::loadActionBarUIBackgroundStyle()
{
    if (assign(_actionBarBackground, barBackgroundCode(styleSetting("actionBarUIStyle"), _themeActionBarBackground)))
        emit stylesChanged();
}

void WorkAreaBarsController::loadFilterBarUIStyle()
{
    // The filter bar's code is stored under dateTimeSelectorUIStyle, not under a key named like
    // the other two.
    if (assign(_filterBarDark, barIsDark(styleSetting("dateTimeSelectorUIStyle"), _themeFilterBarStyle)))
        emit stylesChanged();
}

void WorkAreaBarsController::loadFilterBarUIBackgroundStyle()
{
    if (assign(_filterBarBackground,
               barBackgroundCode(styleSetting("dateTimeSelectorUIStyle"), _themeFilterBarBackground)))
        emit stylesChanged();
}

int WorkAreaBarsController::aidFilterIconIdForMask(int mask)
{
    // Mask 7 has bits 1, 2 and 4 all set and gets the same icon as no filter at all.
    if (mask == 0 || mask == 7)
        return 0;
    // Bit 8 beats the rest, and after it the lowest set bit decides: 15 gives icon 1, 6 gives icon
    // 3.
    if (mask & 8)
        return 1;
    if (mask & 1)
        return 2;
    if (mask & 2)
        return 3;
    if (mask & 4)
        return 4;
    return 0;
}

void WorkAreaBarsController::setTaskStyle(int style)
{
    if (assign(_taskStyle, style))
        emit taskStyleChanged();
}

void WorkAreaBarsController::setAidFilterMask(int mask)
{
    // Compares icons, not masks: going from mask 1 to 3 keeps icon 2 and sends no signal.
    if (assign(_aidFilterIconId, aidFilterIconIdForMask(mask)))
        emit aidFilterIconIdChanged();
}

// --- Settings of the list on screen ------------------------------------------------------

void WorkAreaBarsController::showListSettings()
{
    // Ends an open edit before the settings are requested, even if the check below then stops the
    // call.
    _area->endEdit(true);
    if (!_area->sceneRoot()) {
        xaDebug() << "NO ROOT";
        return;
    }
    // The kind of the list on screen decides which settings it has.
    const QString uid = _area->currentProjectUID();
    const int flag = _area->currentLoadFlag();
    // The Inbox has no exemption here, unlike in initTopBar.
    const bool special = uid.startsWith(SpecialList::GlobalPrefix) || uid.startsWith(SpecialList::InternalPrefix);
    // The number names the panel: 1 for a project's settings, 2 for a context's and 3 for the
    // dashboard's. A list that matches none of the tests requests nothing.
    if (!special && (flag == ActionModel::LoadByProjectUID || flag == ActionModel::LoadBySharedProjectUID))
        emit listSettingsRequested(1);
    if (!special && flag == ActionModel::LoadByContextUID)
        emit listSettingsRequested(2);
    if (uid == SpecialList::ProjectDashboard)
        emit listSettingsRequested(3);
}

// --- Help overlay ----------------------------------------------------------------

void WorkAreaBarsController::setHelpOverlayShown(bool shown)
{
    // Only passes the wish on; whether the overlay is shown is not stored here, so a repeated call
    // signals again.
    emit helpOverlayRequested(shown);
}

void WorkAreaBarsController::openStylePicker()
{
    emit stylePickerOpenRequested();
}

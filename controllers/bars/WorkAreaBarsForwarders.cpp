// The work area's members for its bars, kept under their names for the
// callers: each hands its work to the bars' controller, which the bars'
// QML binds to. The work area makes the controller through installBars()
// and reaches it only through these members.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/bars/WorkAreaBarsController.h"

#include <QTimer>

#include "core/AppGlobals.h"
#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XAWebAddresses.h"
#include "models/MemberModel.h"

#include <QDesktopServices>
#include <QNetworkReply>
#include <QSslError>
#include <QUrl>

void AIActionMapWidget::installBars()
{
    if (!_bars)
        _bars = new WorkAreaBarsController(this);
}

QObject *AIActionMapWidget::barsObject() const
{
    return _bars;
}

// --- Top bar ---------------------------------------------------------------------

void AIActionMapWidget::initTopBar()
{
    _bars->initTopBar();
}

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

void AIActionMapWidget::setReadOnlyMode(bool readonly)
{
    _readOnlyMode = readonly;
    callQml(QStringLiteral("mapContainer"), readonly ? "disableDropMode" : "enableDropMode");
    _bars->setReadOnly(readonly);
}

void AIActionMapWidget::setMemberType(int type)
{
    _memberType = type;
}

void AIActionMapWidget::setTeamMemberMode(bool on)
{
    _bars->setTeamMemberMode(on);
}

void AIActionMapWidget::setProjectManagerMode(bool on)
{
    _bars->setProjectManagerMode(on);
}

QString AIActionMapWidget::currentTitle() const
{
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

void AIActionMapWidget::showScopeBarLists()
{
    // Both name lists follow the model, with or without the bar.
    const QStringList projects = currentViewProjectNameList();
    const QStringList contexts = currentViewContextNameList();
    _bars->reloadScopeBar(projects, contexts);
    _scopeUIDsRead = false;
    _scopeProjectUIDs.clear();
    _scopeContextUIDs.clear();
}

void AIActionMapWidget::setCurrentScopeFilter(int selector, int index)
{
    _bars->setCurrentScopeFilter(selector, index);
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
    startSearch();
}

void AIActionMapWidget::deactivateSearch()
{
    _bars->deactivateSearch();
}

void AIActionMapWidget::focusSearchField()
{
    setFocus(Qt::MouseFocusReason);
    _bars->focusSearchField();
}

int AIActionMapWidget::searchFilterForCompleted() const
{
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
    return _bars->searchFilterLimit();
}

// --- Filter bar ---------------------------------------------------------------------

void AIActionMapWidget::showFilterBarForList(const QString &search)
{
    const QString uid = currentModelUID();
    if (search.isEmpty() && uid == SpecialList::ByDuration) {
        _bars->setFilterBarButtonType(1);
        reloadDurationBarCounters();
        _bars->showFilterBar(_durationPickerBarSelection, false);
    } else if (search.isEmpty() && (uid == SpecialList::NextSteps || uid == SpecialList::Someday)) {
        _bars->setFilterBarButtonType(0);
        reloadCalendarBarCounters();
        if (_pickerBarCalendarDate.length() >= 10) {
            _bars->setFilterBarExpanded(true, _pickerBarCalendarDate);
        } else {
            if (uid == SpecialList::Someday)
                _datePickerBarSelection = 0;
            _bars->showFilterBar(_datePickerBarSelection, true);
        }
    } else {
        _bars->hideFilterBar();
    }
}

void AIActionMapWidget::setPickerbarSelection(int index)
{
    _datePickerBarSelection = index;
    _durationPickerBarSelection = index;
    _bars->setFilterBarSelection(index);
}

void AIActionMapWidget::setPickerbarExpanded(bool expanded)
{
    _bars->setFilterBarExpanded(expanded, _pickerBarCalendarDate);
}

int AIActionMapWidget::pickerbarSelection() const
{
    return _bars->filterBarSelection();
}

// --- Buttons --------------------------------------------------------------------------

void AIActionMapWidget::setEnabled(AIActionMapWidget::AIActionBarButton button, bool enabled)
{
    _bars->setButtonEnabled(WorkAreaBarsController::Button(button), enabled);
}

void AIActionMapWidget::setCheckable(AIActionMapWidget::AIActionBarButton button, bool checkable)
{
    _bars->setButtonCheckable(WorkAreaBarsController::Button(button), checkable);
}

void AIActionMapWidget::setChecked(AIActionMapWidget::AIActionBarButton button, bool checked)
{
    _bars->setButtonChecked(WorkAreaBarsController::Button(button), checked);
}

// --- Looks of the bars and the task-kind filter icon ------------------------------------

bool AIActionMapWidget::barIsDark(int code, int themeStyle)
{
    return WorkAreaBarsController::barIsDark(code, themeStyle);
}

int AIActionMapWidget::barBackgroundCode(int code, int themeBackground)
{
    return WorkAreaBarsController::barBackgroundCode(code, themeBackground);
}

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

int AIActionMapWidget::topBarUiStyle() const { return _bars->themeTopBarStyle(); }
int AIActionMapWidget::topBarUiBackgroundStyle() const { return _bars->themeTopBarBackground(); }
int AIActionMapWidget::actionBarUiStyle() const { return _bars->themeActionBarStyle(); }
int AIActionMapWidget::actionBarUiBackgroundStyle() const { return _bars->themeActionBarBackground(); }
int AIActionMapWidget::filterBarUiStyle() const { return _bars->themeFilterBarStyle(); }
int AIActionMapWidget::filterBarUiBackgroundStyle() const { return _bars->themeFilterBarBackground(); }

int AIActionMapWidget::aidFilterIconId(int mask)
{
    return WorkAreaBarsController::aidFilterIconIdForMask(mask);
}

// The ribbon's task style button shows the preview lines' style.
void AIActionMapWidget::updateRibbonTaskStyleIcon()
{
    _bars->setTaskStyle(taskStylePickerSelection());
}

void AIActionMapWidget::updateRibbonAIDFilterIcon()
{
    _bars->setAidFilterMask(AIDFilterMask);
}

// --- Cloud sync indicators and pages ----------------------------------------------------

void AIActionMapWidget::loadBarSyncBacklog(int push, int pull)
{
    _bars->setCloudSyncBacklog(push, pull);
}

void AIActionMapWidget::loadBarSyncUpdateCheck(bool active)
{
    _bars->setCloudSyncInCheckRequest(active);
}

void AIActionMapWidget::loadBarSyncUpdateList(bool active)
{
    _bars->setCloudSyncInListRequest(active);
}

void AIActionMapWidget::cloudLoginPickerShowPage(QString page)
{
    _bars->showLoginPage(page);
}

void AIActionMapWidget::cloudSharePickerShowPage(QString page)
{
    _bars->showSharePage(page);
}

void AIActionMapWidget::cloudPickerResetLogin()
{
    _bars->resetLogin();
}

void AIActionMapWidget::cloudPickerResetLoginWithEmail(QString server, bool encryptConnection, QString email,
                                                       bool activate)
{
    _bars->resetLoginWithEmail(server, encryptConnection, email, activate);
}

void AIActionMapWidget::cloudPickerSetBaseTokenValid(bool tokenValid)
{
    _bars->setBaseTokenValid(tokenValid);
}

void AIActionMapWidget::cloudLoginReloadUptimeHeader()
{
    _bars->reloadUptimeHeader();
}

void AIActionMapWidget::showShareOnCloudPicker()
{
    xaDebug() << "void AIActionMapWidget::showShareOnCloudPicker()";
    _bars->openSharePage();
}

void AIActionMapWidget::showCloudLoginPicker()
{
    _bars->openLoginPage();
}

// --- Keyboard shortcut overlay -------------------------------------------------------------

void AIActionMapWidget::showHelpOverlay()
{
    _bars->setHelpOverlayShown(true);
}

void AIActionMapWidget::hideHelpOverlay()
{
    _bars->setHelpOverlayShown(false);
}

// --- Rating prompt ------------------------------------------------------------------------

bool AIActionMapWidget::featureCheckForRateMe() const
{
    return _bars->featureCheckForRateMe();
}

QString AIActionMapWidget::getShortVersionString() const
{
    return globalShortVersionString();
}

void AIActionMapWidget::disableRateMeForCurrentVersion()
{
    _bars->disableRateMeForCurrentVersion();
}

void AIActionMapWidget::clearRatingData()
{
    _bars->clearRatingData();
}

void AIActionMapWidget::updateRatingData()
{
    _bars->updateRatingData();
}

void AIActionMapWidget::_updateRatingData()
{
    emit _bars->ratingChanged();
}

void AIActionMapWidget::rateCurrentVersion(int rating)
{
    _bars->rateCurrentVersion(rating);
}

bool AIActionMapWidget::processRatingForkOnAppStore(int rating)
{
    Q_UNUSED(rating)
    return false;
}

bool AIActionMapWidget::processRatingLinkAppStore()
{
    return false;
}

void AIActionMapWidget::_rateMeOnAppStore()
{
    // No store on this platform: the rating page of the product's site.
    QDesktopServices::openUrl(QUrl(XAWebAddresses::page(XAWebAddresses::RatingPage)));
}

void AIActionMapWidget::_rateCurrentVersion()
{
    _bars->runRatingDialog();
}

QUrl AIActionMapWidget::ratingRequestURL(const QString &rating, const QString &review, const QString &reply) const
{
    return _bars->ratingRequestURL(rating, review, reply);
}

void AIActionMapWidget::sendRating(const QString &rating, const QString &review, const QString &reply)
{
    _bars->sendRating(rating, review, reply);
}

void AIActionMapWidget::sslErrors(QNetworkReply *reply, QList<QSslError> errors)
{
    _bars->refuseRatingCertificate(reply, errors);
}

void AIActionMapWidget::_replyRatingRequestFinished(QNetworkReply *reply)
{
    _bars->ratingReplyFinished(reply);
}

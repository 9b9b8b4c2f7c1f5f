#include "controllers/bars/WorkAreaBarsController.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QSqlDatabase>
#include <QSslError>
#include <QSysInfo>
#include <QTimer>
#include <QUrlQuery>

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/AppGlobals.h"
#include "core/Json.h"
#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "core/XASharedSettings.h"
#include "core/XAWebAddresses.h"
#include "models/ActionModel.h"
#include "models/MemberModel.h"
#include "sync/XACloudRequestFrame.h"

WorkAreaBarsController::WorkAreaBarsController(AIActionMapWidget *workArea)
    : QObject(workArea)
    , _area(workArea)
{
    connect(this, &WorkAreaBarsController::ratingRequestFinished, workArea, &AIActionMapWidget::ratingRequestFinished);
}

WorkAreaBarsController::~WorkAreaBarsController() = default;

// --- Top bar ---------------------------------------------------------------------

void WorkAreaBarsController::initTopBar()
{
    ActionModel *model = _area->_model;
    if (!model)
        return;
    const QString uid = _area->_currentListUID;
    const int flag = _area->_currentLoadFlag;

    QString title;
    if (flag == 0 || flag == 3)
        title = model->getProjectNameForProjectUID(uid, false);
    else if (flag == 1)
        title = model->getContextNameForContextUID(uid);

    const bool special = (uid.left(6) == SpecialList::GlobalPrefix && uid != SpecialList::Inbox)
                         || uid.left(8) == SpecialList::InternalPrefix;
    _viewStyleSelectionEnabled = !special && (flag == 0 || flag == 3);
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
    if (flag == 0 && _projectIsSharedByMe) {
        auto *members = new MemberModel(QSqlDatabase::database(QStringLiteral("MASTER")), uid,
                                        MemberModel::MemberOptionProject, nullptr);
        members->setNeedsRefresh();
        _memberModel = members;
    } else {
        _memberModel = nullptr;
    }

    _projectUID = uid;
    _projectTitle = title;

    if (flag == 0)
        _projectType = uid.left(8) == SpecialList::InternalPrefix ? QStringLiteral("R") : QStringLiteral("P");
    else if (flag == 3)
        _projectType = QStringLiteral("P");
    else if (flag == 1)
        _projectType = QStringLiteral("C");
    else
        _projectType.clear();

    if (uid == SpecialList::NextSteps)
        _displaySpanSubtitle = _area->hrtextForDayPickerSelection();
    else if (uid == SpecialList::ByDuration)
        _displaySpanSubtitle = _area->hrtextForDurationPickerSelection();
    else
        _displaySpanSubtitle.clear();

    if (_projectType == QLatin1String("C")) {
        _projectCategory = QString::number(model->getContextTypeForContextUID(uid));
        _projectFlagged.clear();
    } else {
        _projectCategory = model->getProjectCategoryForProjectUID(uid);
        _projectFlagged = model->getProjectFlaggedForProjectUID(uid);
    }
    emit topBarChanged();
    emit totalsChanged();
    if (previous && previous != _memberModel)
        previous->deleteLater();
}

MemberModel *WorkAreaBarsController::memberModel() const
{
    return _memberModel;
}

QVariant WorkAreaBarsController::memberModelValue() const
{
    if (_memberModel)
        return QVariant::fromValue<QObject *>(_memberModel.data());
    return QVariant(0);
}

QString WorkAreaBarsController::projectProgress() const
{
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
    ActionModel *model = _area->_model;
    const int mode = XASharedSettings()->value(QStringLiteral("itemListShowTotals"), 2).toInt();
    if (mode == 0 || !model) {
        setDuration(QString());
        setProgress(0);
        return;
    }
    const int minutes = model->totalDuration(QModelIndex());
    setDuration(XAHelper::readableStringFromDurationString(QString::number(minutes), true));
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

void WorkAreaBarsController::setProjectManagerMode(bool on)
{
    if (_projectManagerMode == on)
        return;
    _projectManagerMode = on;
    emit modesChanged();
}

void WorkAreaBarsController::setHistoryCounts(int previous, int next)
{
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
    setSearchFieldText(text);
    if (!text.isEmpty())
        emit searchActivationRequested(true);
}

void WorkAreaBarsController::setSearchFieldText(const QString &text)
{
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

// --- Scope bar and filter bar ----------------------------------------------------------

void WorkAreaBarsController::reloadScopeBar(const QStringList &projectNames, const QStringList &contextNames)
{
    emit scopeListsChanged(projectNames, contextNames);
}

void WorkAreaBarsController::setCurrentScopeFilter(int selector, int index)
{
    emit scopeFilterRequested(selector, index);
}

void WorkAreaBarsController::setFilterBarSelection(int index)
{
    emit filterBarSelectionRequested(index);
}

void WorkAreaBarsController::setFilterBarExpanded(bool expanded, const QString &pickedDate)
{
    emit filterBarExpansionRequested(expanded, pickedDate);
}

void WorkAreaBarsController::setFilterBarShownSelection(int index)
{
    if (_filterBarSelection == index)
        return;
    _filterBarSelection = index;
    emit filterBarSelectionChanged();
}

void WorkAreaBarsController::setFilterBarButtonType(int type)
{
    if (_filterBarButtonType == type)
        return;
    _filterBarButtonType = type;
    emit filterBarButtonTypeChanged();
}

void WorkAreaBarsController::showFilterBar(int preselection, bool expandable)
{
    emit filterBarShowRequested(preselection, expandable);
}

void WorkAreaBarsController::hideFilterBar()
{
    emit filterBarHideRequested();
}

// --- Buttons -------------------------------------------------------------------------

void WorkAreaBarsController::setButtonEnabled(Button button, bool enabled)
{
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
    if (code == 2 || code == 5)
        return true;
    if (code == 1 || code == 3 || code == 4)
        return false;
    return themeStyle == 1;
}

int WorkAreaBarsController::barBackgroundCode(int code, int themeBackground)
{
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
    return QSettings().value(QLatin1String(key), 0).toInt();
}

// Sets a look value; true when it changed.
template <typename T> bool assign(T &member, T value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}
} // namespace

void WorkAreaBarsController::loadTopBarUIStyle()
{
    const bool dark = barIsDark(styleSetting("topBarUIStyle"), _themeTopBarStyle);
    _area->_topBarDarkUIStyle = dark;
    if (assign(_topBarDark, dark))
        emit stylesChanged();
}

void WorkAreaBarsController::loadTopBarUIBackgroundStyle()
{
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
    if (mask == 0 || mask == 7)
        return 0;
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
    if (assign(_aidFilterIconId, aidFilterIconIdForMask(mask)))
        emit aidFilterIconIdChanged();
}

// --- Cloud sync and cloud pages ----------------------------------------------------

void WorkAreaBarsController::setCloudSyncBacklog(int push, int pull)
{
    const bool changed = assign(_pushBacklog, push);
    if (assign(_pullBacklog, pull) || changed)
        emit cloudSyncChanged();
}

void WorkAreaBarsController::setCloudSyncInCheckRequest(bool active)
{
    if (assign(_inCheckRequest, active))
        emit cloudSyncChanged();
}

void WorkAreaBarsController::setCloudSyncInListRequest(bool active)
{
    if (assign(_inListRequest, active))
        emit cloudSyncChanged();
}

void WorkAreaBarsController::showLoginPage(const QString &page)
{
    emit loginPageRequested(page);
}

void WorkAreaBarsController::showSharePage(const QString &page)
{
    emit sharePageRequested(page);
}

// After a reset or a token check the share page asks for a login first.
void WorkAreaBarsController::resetLogin()
{
    emit loginResetRequested();
    showSharePage(QStringLiteral("NOT-LOGGED-IN"));
}

void WorkAreaBarsController::resetLoginWithEmail(const QString &server, bool encryptConnection, const QString &email,
                                                 bool activate)
{
    emit loginResetWithEmailRequested(server, encryptConnection, email, activate);
    showSharePage(QStringLiteral("NOT-LOGGED-IN"));
}

void WorkAreaBarsController::setBaseTokenValid(bool tokenValid)
{
    emit baseTokenValidChanged(tokenValid);
    showSharePage(QStringLiteral("NOT-LOGGED-IN"));
}

void WorkAreaBarsController::reloadUptimeHeader()
{
    emit uptimeHeaderReloadRequested();
}

void WorkAreaBarsController::openLoginPage()
{
    emit loginPageOpenRequested();
}

void WorkAreaBarsController::openSharePage()
{
    emit sharePageOpenRequested();
}

void WorkAreaBarsController::setHelpOverlayShown(bool shown)
{
    emit helpOverlayRequested(shown);
}

// --- Rating prompt --------------------------------------------------------------------

bool WorkAreaBarsController::featureCheckForRateMe() const
{
    QSettings settings;
    if (settings.value(QStringLiteral("rateMeDisabled"), false).toBool()
        && settings.value(QStringLiteral("lastRatedVersion")).toString() == globalShortVersionString())
        return false;
    return settings.value(QStringLiteral("currentVersionOpenCounter"), 0).toInt() > 2;
}

void WorkAreaBarsController::disableRateMeForCurrentVersion()
{
    QSettings settings;
    settings.setValue(QStringLiteral("rateMeDisabled"), true);
    settings.setValue(QStringLiteral("lastRatedVersion"), globalShortVersionString());
    updateRatingData();
}

void WorkAreaBarsController::clearRatingData()
{
    QSettings settings;
    for (const char *key : {"rateMeDisabled", "lastRatedVersion", "currentVersionOpenCounter", "lastOpenedVersion"})
        settings.remove(QLatin1String(key));
    updateRatingData();
}

void WorkAreaBarsController::updateRatingData()
{
    QTimer::singleShot(1, this, &WorkAreaBarsController::ratingChanged);
}

void WorkAreaBarsController::rateCurrentVersion(int rating)
{
    _rating = rating;
    QTimer::singleShot(1, this, &WorkAreaBarsController::runRatingDialog);
}

void WorkAreaBarsController::runRatingDialog()
{
    const QString title = AIActionMapWidget::tr("Rate ") + globalShortVersionString();
    XAQMLHelper dialog(nullptr);
    // No store here: the store offer stays hidden and the information text
    // keeps only the support address.
    const int result = dialog.execRatingInputForApplication(
        title, title, AIActionMapWidget::tr("Review (Optional)"), QString(),
        AIActionMapWidget::tr("Email for Reply (Optional)"),
        AIActionMapWidget::tr("For bug reports or feature requests contact us at ")
            + XAWebAddresses::supportMailAddress(),
        QString(), AIActionMapWidget::tr("Cancel"), AIActionMapWidget::tr("Send Rating"), QString(), _rating);
    if (result == 2) {
        _area->_rateMeOnAppStore();
        return;
    }
    if (result != 1)
        return;
    if (dialog.ratingInputGetLastRateOnAppStoreValue() == QLatin1String("true"))
        _area->_rateMeOnAppStore();
    else
        sendRating(dialog.ratingInputGetLastRatingValue(), dialog.ratingInputGetLastReviewValue(),
                   dialog.ratingInputGetLastReplyValue());
    disableRateMeForCurrentVersion();
}

QUrl WorkAreaBarsController::ratingRequestURL(const QString &rating, const QString &review,
                                              const QString &reply) const
{
    QUrl url = _area->cloudServerURL(QStringLiteral("/api/sync5") + QStringLiteral("/review/process.php"));
    if (!url.isValid())
        return QUrl();
    // Each value is one encoded query value: "+", "&" and "#" in a review
    // or an address arrive as typed.
    const QList<QPair<QString, QString>> items{
        {QStringLiteral("ACTION"), QStringLiteral("RATING")},
        {QStringLiteral("PRODUCT"), QCoreApplication::applicationName()},
        {QStringLiteral("VERSION"), QCoreApplication::applicationVersion()},
        {QStringLiteral("ARCH"), QSysInfo::currentCpuArchitecture()},
        {QStringLiteral("PLATFORM"), QSysInfo::productType()},
        {QStringLiteral("PLATFORMVERSION"), QSysInfo::productVersion()},
        {QStringLiteral("UUID"), QSettings().value(QStringLiteral("UUID")).toString()},
        {QStringLiteral("RATING"), rating},
        {QStringLiteral("REPLYTO"), reply},
        {QStringLiteral("REVIEW"), review}};
    QUrlQuery query;
    for (const auto &item : items)
        query.addQueryItem(item.first, QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

void WorkAreaBarsController::sendRating(const QString &rating, const QString &review, const QString &reply)
{
    const QUrl url = ratingRequestURL(rating, review, reply);
    if (!url.isValid()) {
        xaDebug() << "rating not sent: no cloud server configured";
        emit ratingRequestFinished(false);
        return;
    }
    if (!_ratingNetworkManager) {
        _ratingNetworkManager = new QNetworkAccessManager(this);
        connect(_ratingNetworkManager, &QNetworkAccessManager::sslErrors, this,
                &WorkAreaBarsController::refuseRatingCertificate);
        connect(_ratingNetworkManager, &QNetworkAccessManager::finished, this,
                &WorkAreaBarsController::ratingReplyFinished);
    }
    // The review and the reply address stay out of the log.
    xaDebug() << "rating sent to" << url.host();
    // The cloud's TLS configuration and transfer limit.
    QNetworkRequest request(url);
    request.setSslConfiguration(XACloudRequestFrame::sslConfiguration());
    request.setTransferTimeout(XACloudRequestFrame::transferTimeoutMs);
    _ratingNetworkManager->get(request);
}

void WorkAreaBarsController::refuseRatingCertificate(QNetworkReply *reply, const QList<QSslError> &errors)
{
    // The request fails: the installation id, the review and the address
    // are not sent over a connection whose certificate does not check out.
    Q_UNUSED(reply)
    for (const QSslError &error : errors)
        xaDebug() << "rating request refused, certificate error:" << error.errorString();
}

void WorkAreaBarsController::ratingReplyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const bool delivered = reply->error() == QNetworkReply::NoError;
    const QByteArray body = reply->readAll();
    if (!delivered) {
        xaDebug() << "rating request failed:" << reply->errorString();
    } else if (body.size() < 9) {
        xaDebug() << "rating request: no reply";
    } else {
        const QMap<QString, QVariant> map = Json().rawdecode(body);
        const bool success = map.value(QStringLiteral("success")).toBool();
        // The token is logged as present or absent only.
        xaDebug() << "rating reply: error" << map.value(QStringLiteral("error")).toString() << "success" << success
                  << "token" << (map.value(QStringLiteral("token")).toString().isEmpty() ? "none" : "present");
        if (success)
            xaDebug() << "rating reply message:" << map.value(QStringLiteral("message")).toString();
    }
    emit ratingRequestFinished(delivered);
}

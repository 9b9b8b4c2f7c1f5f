// The main window and the desktop: the day-break timer, the launcher
// badge, the reminders reload, the global hot key, quick actions, links of
// the program's scheme, the quick-add window and popover, the about window
// and the window commands.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/SpecialList.h"

#include "core/AppGlobals.h"
#include "controllers/tasklist/AIActionDockContextMenuProxy.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainMenuModel.h"
#include "controllers/mainwindow/MainWindowLibraryCounts.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XASharedSettings.h"
#include "exchange/XADropParser.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "platform/XAAppBadge.h"
#include "platform/XAOSXSupport.h"
#include "preferences/ModernSettingsDialog.h"
#include "store/XADBHelper.h"
#include "ui/AIAboutDialog.h"
#include "ui/AIQuickAddInspector.h"
#include "ui/XALoadRemindersFromDatabase.h"
#include "ui/XAMyDayHandler.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QSettings>

#include <memory>
#include <QTimer>
#include <QScreen>
#include <QWindow>

// --- Set-up -----------------------------------------------------------------------

void MainWindowQMLIntegrated::initDesktopIntegration()
{
    xaDebug() << "void MainWindowQMLIntegrated::initDesktopIntegration()";
    using M = MainWindowQMLIntegrated;
    using D = AIActionDockWidget;
    using W = AIActionMapWidget;
    // Either part may be missing, so its connections are made only when it exists.
    AIActionDockWidget *dock = _actionDockWidget;
    AIActionMapWidget *map = actionMapWidget();

    // The quick-add window and the tray popover are made once the first
    // list is drawn, or when first asked for (createQuickAddWindows).
    if (dock) {
        connect(dock, &D::previewQuickAdd, this, &M::toggleQuickAddWindow);
        connect(dock, &D::showPrivateSyncSettingsRequested, this, &M::showCloudSyncPreferences);
        if (AIActionDockContextMenuProxy *proxy = dock->contextMenuProxy())
            connect(proxy, &AIActionDockContextMenuProxy::showCommentInspectorRequested, this,
                    [this](QString uid) { showCommentInspector(uid); });
    }
    if (map) {
        connect(map, &W::exitButtonPressed, this, &M::quit);
        connect(map, &W::requestHidePreferences, this, &M::hidePreferences);
        // The signal carries only a uid, and a member-pointer connection cannot fill in a default
        // argument; the lambda lets showCommentInspector use its default item type. Projects and
        // contexts have their own signals and slots below.
        connect(map, &W::showCommentInspectorRequested, this, [this](QString uid) { showCommentInspector(uid); });
        connect(map, &W::showCommentInspectorForProjectRequested, this, &M::showCommentInspectorForProject);
        connect(map, &W::showCommentInspectorForContextRequested, this, &M::showCommentInspectorForContext);
        connect(map, &W::openViewerForAttachment, this, &M::openViewerForAttachment);
        connect(map, &W::saveAttachmentRequested, this, &M::saveAttachment);
        connect(map, &W::openAttachmentRequested, this, &M::openAttachment);
        connect(map, &W::viewAttachmentRequested, this, &M::viewAttachment);
        connect(map, &W::shareAttachmentRequested, this, &M::shareAttachment);
    }

    // Links, the command line of later starts, the tray.
    if (_osxSupport) {
        using S = XAOSXSupport;
        // Requests from outside the window end in the same methods that the window itself uses.
        // Those that may arrive during the start-up check _startupPrepIsRunning themselves where
        // it matters, so they can be connected this early.
        connect(_osxSupport, &S::customURLSchemeTriggered, this, &M::urlHandlerForCustomScheme);
        connect(_osxSupport, &S::menuActionTogglePanel, this, &M::toggleQuickAddPopover);
        connect(_osxSupport, &S::quickAddRequested, this, &M::showQuickAddWindow);
        connect(_osxSupport, &S::shortcutActionRequested, this, &M::performActionForShortcutItem);
        connect(_osxSupport, &S::activationRequested, this, &M::bringToFront);
        connect(_osxSupport, &S::quitRequested, this, &M::quit);
        connect(_osxSupport, &S::systemDidWake, this, &M::systemDidWake);
    }

    // The window's key of the global hot key, before the menus are built.
    applyHotkeyReservation();

    // The application becoming active again after a while rolls the day over.
    if (auto *guiApp = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(guiApp, &QGuiApplication::applicationStateChanged, this, &M::applicationStateChanged,
                Qt::UniqueConnection);
}

// Can be called any number of times: each of the two windows is made only while its pointer is
// null. showQuickAddWindow and _toggleQuickAddPopover call it first and then use the pointers
// without a test. Without a dock the windows still exist, but nothing receives their tasks.
void MainWindowQMLIntegrated::createQuickAddWindows()
{
    AIActionDockWidget *dock = _actionDockWidget;
    if (!_quickAddWindow) {
        _quickAddWindow = new AIQuickAddInspector(AIQuickAddInspector::WindowStyle, nullptr);
        _quickAddWindow->setObjectName(QStringLiteral("dialogQuickAddInspector"));
        if (dock) {
            connect(_quickAddWindow, &AIQuickAddInspector::quickAddTask, dock, &AIActionDockWidget::addNewQuickTask);
            connect(_quickAddWindow, &AIQuickAddInspector::quickAddList, dock, &AIActionDockWidget::addNewQuickList);
            _quickAddWindow->setModel(dock->model());
        }
        if (_osxSupport)
            _osxSupport->enableVisibleOnAllSpacesSupport(_quickAddWindow);
    }
    if (!_quickAddPopover) {
        // The popover gets no model here; _toggleQuickAddPopover sets the current one each time it
        // opens.
        _quickAddPopover = new AIQuickAddInspector(AIQuickAddInspector::PopoverStyle, nullptr);
        _quickAddPopover->setObjectName(QStringLiteral("quickAddPopover"));
        if (dock)
            connect(_quickAddPopover, &AIQuickAddInspector::quickAddTask, dock, &AIActionDockWidget::addNewQuickTask);
    }
}

// Phase 3: the badge with the hot key, a waiting quick action, and the
// requests that arrived during the start-up.
void MainWindowQMLIntegrated::finishDesktopStartup()
{
    if (!_appBadge) {
        _appBadge = new XAAppBadge(nullptr);
        connect(_appBadge, &XAAppBadge::activated, this, &MainWindowQMLIntegrated::showQuickAddWindow);
    }
    // Comes after the badge is made, since setGlobalHotkey stops after the menu reservation when
    // there is no badge to carry the key.
    setGlobalHotkey();
}

void MainWindowQMLIntegrated::runPendingDesktopRequests()
{
    // The action is copied and the field cleared before it is performed.
    // performActionForShortcutItem stores the action in the same field while the start-up is still
    // running, and clearing afterwards would wipe that out.
    if (!_pendingShortcutAction.isEmpty()) {
        const QString action = _pendingShortcutAction;
        _pendingShortcutAction.clear();
        performActionForShortcutItem(action);
    }
    if (_osxSupport)
        _osxSupport->startupFinished();
}

// --- Day break --------------------------------------------------------------------

qint64 MainWindowQMLIntegrated::msecsToNextMidnight(const QDateTime &now)
{
    // The target is built from the calendar date instead of adding 24 hours, so days on which the
    // clocks change come out right. At 23:59:30 the result is 30000 ms; at 10:00 on an ordinary
    // day it is 14 hours, or 50400000 ms. At midnight exactly it is the whole coming day, not
    // zero.
    const QDateTime local = now.toLocalTime();
    const QDateTime target(local.date().addDays(1), QTime(0, 0, 0, 0), Qt::LocalTime);
    return local.msecsTo(target);
}

// Arms the timer for the midnight after now. Calling it while the timer runs is fine:
// QTimer::start drops the old interval, so there is one pending day break at most.
void MainWindowQMLIntegrated::setNextDaybreakTimer()
{
    const QDateTime now = XAClock::now();
    const qint64 interval = msecsToNextMidnight(now);
    // One timer for the whole run, armed anew for each day.
    if (!_dayBreakTimer) {
        _dayBreakTimer = new QTimer(this);
        _dayBreakTimer->setTimerType(Qt::CoarseTimer);
        // Long timers are kept to whole seconds of the system's steady clock,
        // which can run a little ahead of the wall clock: a timer that fires
        // before midnight arms itself again for what is left of the day.
        connect(_dayBreakTimer, &QTimer::timeout, this, [this]() {
            // The date is compared with the day the timer was armed for. If it is still that day
            // the timer fired early and is only armed again; otherwise dayBreakUpdate rolls the
            // day over and arms it for the next one.
            if (XAClock::today() == _dayBreakDate)
                setNextDaybreakTimer();
            else
                dayBreakUpdate();
        });
    }
    // Taken from the same reading of the clock as the interval, so the two cannot fall on
    // different sides of midnight. The timer's slot and systemDidWake compare today with this
    // date.
    _dayBreakDate = now.date();
    // At least 1 ms, so a zero or negative interval cannot make the timer spin. The upper bound of
    // 26 hours is 93600000 ms, which leaves room for a 25-hour day and fits in an int.
    _dayBreakTimer->start(int(qBound<qint64>(1, interval, 26LL * 3600 * 1000)));
    xaDebug() << "Daybreak Timer in " << interval << " ms" << now.toString(Qt::ISODateWithMs) << " to "
              << now.addMSecs(interval).toString(Qt::ISODateWithMs);
}

void MainWindowQMLIntegrated::dayBreakUpdate()
{
    xaDebug() << "void MainWindowQMLIntegrated::dayBreakUpdate()";
    // Stopped first, so that the old timer cannot fire while the lists are being refreshed;
    // setNextDaybreakTimer starts it again below.
    if (_dayBreakTimer && _dayBreakTimer->isActive())
        _dayBreakTimer->stop();
    // The dock goes first because the badge is counted from the dock's model: updateAppBadge
    // further down then counts what the new day shows.
    if (_actionDockWidget)
        _actionDockWidget->dayBreakUpdate(true);
    setNextDaybreakTimer();
    // The badge's update reads today's reminders too (once).
    updateAppBadge();
    if (globalMyDayViewIsVisible() && mydayHandler())
        mydayHandler()->updateModelForMyDay();
}

// After a suspend the timer has stood still: a day that passed meanwhile
// rolls over now, otherwise the timer is armed for the coming midnight.
void MainWindowQMLIntegrated::systemDidWake()
{
    xaDebug() << "void MainWindowQMLIntegrated::systemDidWake()";
    // Until the first timer exists there is no armed date to compare with, and during the start-up
    // the lists are not yet ready to be refreshed.
    if (_startupPrepIsRunning || !_dayBreakTimer)
        return;
    if (XAClock::today() != _dayBreakDate)
        dayBreakUpdate();
    else
        setNextDaybreakTimer();
}

void MainWindowQMLIntegrated::applicationStateChanged(Qt::ApplicationState state)
{
    xaDebug() << "void MainWindowQMLIntegrated::applicationStateChanged(Qt::ApplicationState)" << int(state);
    if (state != Qt::ApplicationActive || _startupPrepIsRunning)
        return;
    // Runs at each activation without comparing dates, so coming back on the same day refreshes
    // the lists, the reminders and the badge as well.
    dayBreakUpdate();
}

// --- Badge and reminders ----------------------------------------------------------

int MainWindowQMLIntegrated::appBadgeCount(int setting)
{
    // Settings 1 and 2 both count next steps, and the setting is passed on to tell them apart.
    // Setting 3 is the Inbox counter. Other values give 0, as does a missing model or work area.
    ActionModel *model = _actionDockWidget ? _actionDockWidget->model() : nullptr;
    switch (setting) {
    case 1:
    case 2:
        return model ? MainWindowLibraryCounts::countNextSteps(model, setting) : 0;
    case 3: return actionMapWidget() ? actionMapWidget()->projectCounterForUID(SpecialList::Inbox) : 0;
    default:
        return 0;
    }
}

namespace {

// The badge's number (or none), the date bar's counters where today's
// list is shown, and the announcement. counted: the count of the setting
// read already (a worker's), -1 when it is to be counted now.
void showAppBadge(MainWindowQMLIntegrated *window, int counted = -1)
{
    const int setting = XASharedSettings()->value(QStringLiteral("appIconBadge"), 1).toInt();
    if (XAAppBadge *badge = window->appBadge()) {
        // Setting 0 hides the badge. A count of 0 is a valid result from a worker and is shown as
        // it is; only a negative value makes appBadgeCount count now.
        if (setting == 0)
            badge->hideBadge();
        else
            badge->setBadgeNumber(counted >= 0 ? counted : window->appBadgeCount(setting));
    }
    AIActionMapWidget *map = window->actionMapWidget();
    if (map && map->currentModelUID() == SpecialList::NextSteps)
        map->reloadCalendarBarCounters();
    // Sent even when there is no badge or it is hidden, so listeners hear of each update whatever
    // the setting.
    emit window->appBadgeUpdated();
}

} // namespace

// Shows a number that was counted elsewhere. Unlike updateAppBadge it does not reload the
// reminders and counts nothing itself.
void MainWindowQMLIntegrated::showBadgeCounted(int counted)
{
    showAppBadge(this, counted);
}

// The immediate way: the reminders are reloaded and the badge is counted within this call.
// scheduleAppBadgeUpdate leaves the work to _libraryCounts instead.
void MainWindowQMLIntegrated::updateAppBadge()
{
    xaDebug() << "void MainWindowQMLIntegrated::updateAppBadge()";
    _libraryCounts.badgeCountedNow();
    reloadReminders();
    showAppBadge(this);
}

void MainWindowQMLIntegrated::scheduleAppBadgeUpdate()
{
    _libraryCounts.scheduleBadge();
}

bool MainWindowQMLIntegrated::appBadgeUpdatePending() const
{
    // Pending means either a scheduled count or reminders still being read in the background;
    // callers that wait for a settled badge need both to be done.
    return _libraryCounts.pending() || (_reminders && _reminders->readingInBackground());
}

// --- Hot key ----------------------------------------------------------------------

QString MainWindowQMLIntegrated::globalHotkeyTextFor(int meta, int alt, int ctrl, int shift, const QString &letter)
{
    // The parts are joined in a fixed order, with a plus sign only between them. With ctrl and
    // shift at 1, the others at 0 and the letter "A" the result is "Ctrl+Shift+A"; a blank as the
    // letter gives "Ctrl+Shift+Space". Nothing set at all gives an empty text, which
    // setGlobalHotkey treats as no key.
    QString text;
    auto add = [&text](const QString &part) {
        if (!text.isEmpty())
            text += QLatin1Char('+');
        text += part;
    };
    if (meta > 0)
        add(QStringLiteral("Meta"));
    if (alt > 0)
        add(QStringLiteral("Alt"));
    if (ctrl > 0)
        add(QStringLiteral("Ctrl"));
    if (shift > 0)
        add(QStringLiteral("Shift"));
    const QString key = letter == QLatin1String(" ") ? QStringLiteral("Space") : letter;
    if (!key.isEmpty())
        add(key);
    return text;
}

QString MainWindowQMLIntegrated::globalHotkeyText()
{
    QSettings s;
    // Switched off gives an empty text, the same answer as an empty combination. With no settings
    // stored, the key is on and the defaults below give Ctrl+Shift+A.
    if (s.value(QStringLiteral("globalHotkeyQuickAdd"), 1).toInt() == 0)
        return QString();
    return globalHotkeyTextFor(s.value(QStringLiteral("globalHotkeyQuickAddMeta"), 0).toInt(),
                               s.value(QStringLiteral("globalHotkeyQuickAddAlt"), 0).toInt(),
                               s.value(QStringLiteral("globalHotkeyQuickAddCtrl"), 1).toInt(),
                               s.value(QStringLiteral("globalHotkeyQuickAddShift"), 1).toInt(),
                               s.value(QStringLiteral("globalHotkeyQuickAddLetter"), QStringLiteral("A")).toString());
}

// While the global key is on, the window's own key of the same sequence
// belongs to Quick Add as well (it would otherwise go to an earlier menu
// entry with that key).
void MainWindowQMLIntegrated::applyHotkeyReservation()
{
    const QString text = globalHotkeyText();
    // The stored text is read in the native form and handed over in the portable one, which does
    // not depend on the platform or language. When the key is off an empty sequence is passed, so
    // the reservation follows the setting both ways.
    mainMenuModel()->setReservedShortcut(
        text.isEmpty() ? QString() : QKeySequence(text, QKeySequence::NativeText).toString(QKeySequence::PortableText),
        menuAction(CmdQuickAdd));
}

void MainWindowQMLIntegrated::setGlobalHotkey()
{
    xaDebug() << "void MainWindowQMLIntegrated::setGlobalHotkey()";
    const bool on = QSettings().value(QStringLiteral("globalHotkeyQuickAdd"), 1).toInt() != 0;
    const QString text = on ? globalHotkeyText() : QString();
    // Done before the badge is tested: the menu's key has to follow a changed setting even when no
    // badge exists yet, and finishDesktopStartup calls this method again once it does.
    applyHotkeyReservation();
    if (!_appBadge)
        return;
    if (!on) {
        _appBadge->setEnabled(false);
        return;
    }
    xaDebug() << "Hotkey: " << text << (text.isEmpty() ? "true" : "false");
    if (text.isEmpty()) {
        _appBadge->setEnabled(false);
        return;
    }
    // The sequence is set before the key is enabled, so the badge is not switched on with the
    // previous one.
    _appBadge->setShortcut(QKeySequence(text, QKeySequence::NativeText));
    _appBadge->setEnabled(true);
}

// --- Quick actions ----------------------------------------------------------------

void MainWindowQMLIntegrated::performActionForShortcutItem(const QString &action)
{
    xaDebug() << "void MainWindowQMLIntegrated::performActionForShortcutItem(QString)" << action;
    if (action.isEmpty())
        return;
    // During the start-up the action is only remembered, and a later one replaces an earlier one.
    // runPendingDesktopRequests performs it afterwards.
    if (_startupPrepIsRunning) {
        _pendingShortcutAction = action;
        return;
    }
    if (AIActionMapWidget *map = actionMapWidget())
        map->hideMyDayPanel();
    if (action == QLatin1String("addtask")) {
        goToInbox();
        addNewItemAtTopLevelAsDefault();
    } else if (action == QLatin1String("today")) {
        goToReviewNextStepsToday();
    } else if (action == QLatin1String("week")) {
        goToReviewNextStepsForCurrentWeek();
    } else if (action == QLatin1String("overdue")) {
        goToReviewOverdue();
    }
    // Only the four known actions bring the window forward. An unknown one hides the My Day panel
    // above and otherwise leaves the window where it is.
    if (action == QLatin1String("today") || action == QLatin1String("week") || action == QLatin1String("overdue")
        || action == QLatin1String("addtask"))
        bringToFront();
}

// --- Links of the program's scheme --------------------------------------------------

QString MainWindowQMLIntegrated::uidFromURLQuery(const QString &query)
{
    // "uid=" is four characters, so five is the shortest query that names something. All that
    // follows is taken as the uid, without splitting off further parameters. "uid=AB%2B1" gives
    // "AB+1".
    if (query.size() < 5 || !query.startsWith(QLatin1String("uid=")))
        return QString();
    QString uid = query.mid(4);
    uid.replace(QLatin1String("%2B"), QLatin1String("+"));
    // A uid is short plain text; anything else names no item.
    if (uid.size() > 512)
        return QString();
    // Control characters such as a tab or a line break make the whole uid invalid. The callers
    // answer an empty result by showing the Inbox.
    for (const QChar c : uid) {
        if (c.category() == QChar::Other_Control)
            return QString();
    }
    return uid;
}

void MainWindowQMLIntegrated::urlHandlerForCustomScheme(const QUrl &url)
{
    // An add link's note is logged by its length only.
    const XADropParser::AddLink logged = XADropParser::parseAddLink(url);
    if (logged.addForm) {
        xaDebug() << "void MainWindowQMLIntegrated::urlHandlerForCustomScheme(QUrl)" << "add link" << logged.name
                  << "note length" << logged.note.size();
    } else {
        xaDebug() << "void MainWindowQMLIntegrated::urlHandlerForCustomScheme(QUrl)" << url;
        xaDebug() << "PATH " << url.path();
        xaDebug() << "QUERY " << url.query();
    }
    // Tested before the panel is hidden and the window raised, so a link that arrives during the
    // start-up changes nothing on the screen.
    if (_startupPrepIsRunning) {
        xaDebug() << "_startupPrepIsRunning => BAILING OUT";
        return;
    }
    const QString path = url.path(QUrl::FullyDecoded);
    AIActionMapWidget *map = actionMapWidget();
    if (map)
        map->hideMyDayPanel();
    bringToFront();

    // The add link of an e-mailed task (name, note, type): only these two
    // exact forms; it makes an Inbox task and nothing else.
    const QString text = url.toString();
    if (text.startsWith(QLatin1String("quenmark:///add?")) || text.startsWith(QLatin1String("quenmark://add/?"))) {
        if (_actionDockWidget) {
            _actionDockWidget->addNewItem(url, QString());
            // Asked right after addNewItem, while the answer still belongs to this link. Only a
            // failed save is reported to the user here.
            if (!_actionDockWidget->lastOutsideAddSaved())
                reportOutsideAdd(false, logged.name);
        }
        return;
    }
    if (path == QLatin1String("/addtask")) {
        goToInbox();
        addNewItemAtTopLevelAsDefault();
    } else if (path == QLatin1String("/open")) {
        goToInbox();
    } else if (path == QLatin1String("/complete")) {
        const QString query = url.query(QUrl::FullyDecoded);
        xaDebug() << "PROCESSING " << query;
        const QString uid = uidFromURLQuery(query);
        if (uid.isEmpty()) {
            goToInbox();
            return;
        }
        xaDebug() << "FOUND UID " << query.mid(4) << "DECODED UID " << uid;
        ActionModel *model = currentModel();
        const QString projectUID = model ? model->getProjectUIDForActionUID(uid) : QString();
        // The item's project has to be known, because completing works on a row of the shown list.
        // An unknown uid, or no model, ends in the Inbox with nothing completed.
        if (projectUID.isEmpty()) {
            goToInbox();
            return;
        }
        goToProject(projectUID);
        // goToProject may have put another model in place, so it is fetched again; an index from
        // the earlier model would not belong to the list now shown.
        ActionModel *shown = currentModel();
        const QModelIndex index = shown ? shown->indexForUID(uid, QString()) : QModelIndex();
        if (index.isValid() && map)
            map->completeItemAtIndex(index, false);
        reloadReminders();
    } else if (path == QLatin1String("/openproject")) {
        const QString uid = uidFromURLQuery(url.query(QUrl::FullyDecoded));
        if (uid.isEmpty())
            goToInbox();
        else
            goToProject(uid);
    }
}

bool MainWindowQMLIntegrated::parseStartupParameter(const QString &parameter)
{
    xaDebug() << "bool MainWindowQMLIntegrated::parseStartupParameter(QString)" << parameter;
    if (parameter.size() <= 11 || !parameter.startsWith(QLatin1String("quenmark://")))
        return false;
    if (_actionDockWidget)
        _actionDockWidget->addNewItem(QUrl(parameter, QUrl::TolerantMode), QString());
    return true;
}

QString MainWindowQMLIntegrated::getURLStringFromUID(const QString &uid)
{
    // The uid is bound as a parameter, so quotes in it cannot change the statement. An unknown uid
    // gives an empty string.
    const QStringList urls = XADBHelper::getSQLSingleResultList(QStringLiteral("select url from aiitems where uid=?"),
                                                                QVariantList{uid});
    return urls.isEmpty() ? QString() : urls.last();
}

void MainWindowQMLIntegrated::urlStringHandlerForMobile(const QString &url)
{
    xaDebug() << "void MainWindowQMLIntegrated::urlStringHandlerForMobile(QString)" << url;
    addDroppedFileRequestedByOSService(url, url, SpecialList::Inbox, 0);
}

void MainWindowQMLIntegrated::fileHandlerForMobile(const QString &filePath)
{
    xaDebug() << "void MainWindowQMLIntegrated::fileHandlerForMobile(QString)" << filePath;
    addDroppedFileRequestedByOSService(filePath, QUrl::fromLocalFile(filePath).toString(), SpecialList::Inbox, 0);
}

void MainWindowQMLIntegrated::urlHandlerForMobile(const QUrl &url)
{
    xaDebug() << "void MainWindowQMLIntegrated::urlHandlerForMobile(QUrl)" << url;
    // The first argument is the decoded last part of the path: "my%20file.pdf" becomes "my
    // file.pdf". The address itself is passed on in full as the second.
    addDroppedFileRequestedByOSService(url.fileName(QUrl::FullyDecoded), url.toString(), SpecialList::Inbox, 0);
}

// --- Quick add ----------------------------------------------------------------------

QString MainWindowQMLIntegrated::quickAddTarget() const
{
    AIActionMapWidget *map = actionMapWidget();
    // New tasks go to the project selected in the library only if it can be written to. Any other
    // kind of selection, an empty uid or a read-only project falls back to the Inbox, so the
    // result is never empty for lack of a selection.
    if (!map || map->selectedLibraryTypeIdentifier() != QLatin1String("P"))
        return SpecialList::Inbox;
    const QString uid = map->selectedLibraryUID();
    if (uid.isEmpty() || XAHelper::isProjectReadOnly(currentModel(), false, uid))
        return SpecialList::Inbox;
    return uid;
}

void MainWindowQMLIntegrated::showQuickAddWindow()
{
    xaDebug() << "void MainWindowQMLIntegrated::showQuickAddWindow()";
    createQuickAddWindows();
    // The target is worked out at each showing, so the window follows the selection in the library
    // at that moment.
    _quickAddWindow->showForProject(quickAddTarget(), true, 0, 0, false);
}

void MainWindowQMLIntegrated::toggleQuickAddWindow()
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleQuickAddWindow()";
    // The pointer is tested first because the window may not have been made yet;
    // showQuickAddWindow then creates it.
    if (_quickAddWindow && _quickAddWindow->isVisible())
        _quickAddWindow->hide();
    else
        showQuickAddWindow();
}

void MainWindowQMLIntegrated::toggleQuickAddPopover(int x, int y)
{
    xaDebug() << "void MainWindowQMLIntegrated::toggleQuickAddPopover(int, int)" << x << y;
    // The delayed slot takes no arguments, so the position travels through these two fields; if a
    // second request comes within the delay, both slots use its position.
    _toggleQuickAddPopoverX = x;
    _toggleQuickAddPopoverY = y;
    QTimer::singleShot(10, this, &MainWindowQMLIntegrated::_toggleQuickAddPopover);
}

void MainWindowQMLIntegrated::_toggleQuickAddPopover()
{
    createQuickAddWindows();
    if (_quickAddPopover->isVisible()) {
        _quickAddPopover->hide();
        return;
    }
    // Set at each opening, since the current model may have been replaced after the last one.
    // Unlike the quick-add window, the popover adds to the Inbox whatever is selected in the
    // library.
    _quickAddPopover->setModel(currentModel());
    _quickAddPopover->showForProject(SpecialList::Inbox, true, _toggleQuickAddPopoverX, _toggleQuickAddPopoverY, true);
}

// --- Preferences, about and the window commands -----------------------------------------

void MainWindowQMLIntegrated::showCloudSyncPreferences()
{
    showPreferences(QStringLiteral("NETWORK"));
}

void MainWindowQMLIntegrated::hidePreferences()
{
    if (_preferencesDialog)
        _preferencesDialog->hide();
}

void MainWindowQMLIntegrated::about()
{
    xaDebug() << "void MainWindowQMLIntegrated::about()";
    // Built on the first call and kept; later calls only show the same window again.
    if (!_aboutDialog) {
        _aboutDialog = new AIAboutDialog(nullptr);
        _aboutDialog->setHandler(actionMapWidget());
        _aboutDialog->initPropertiesForQML();
        _aboutDialog->createPropertiesView();
    }
    // Has to come before show(), because placeOverMainWindow leaves a visible dialog alone. An
    // about window that is already open therefore stays where the user moved it and is only
    // raised.
    placeOverMainWindow(_aboutDialog);
    _aboutDialog->show();
    _aboutDialog->raise();
    _aboutDialog->requestActivate();
}

void MainWindowQMLIntegrated::placeOverMainWindow(QWindow *dialog) const
{
    if (!dialog || dialog->isVisible())
        return;
    auto *main = qobject_cast<QWindow *>(_rootItem);
    // Window managers keep a dialog with the window it belongs to.
    dialog->setTransientParent(main);
    // Centred over the main window if that is visible, else in the free area of the dialog's
    // screen; with neither, the position is left to the window system. For a main window of 1000
    // by 800 at (100, 100) the centre is (599, 499), and a dialog of 400 by 300 lands at (399,
    // 349).
    const QRect area = main && main->isVisible() ? main->geometry()
                       : dialog->screen()        ? dialog->screen()->availableGeometry()
                                                 : QRect();
    if (area.isValid())
        dialog->setPosition(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

void MainWindowQMLIntegrated::newWindow()
{
    xaDebug() << "void MainWindowQMLIntegrated::newWindow()";
}

void MainWindowQMLIntegrated::closeInputPicker()
{
    if (_quickAddWindow)
        _quickAddWindow->closeAllPicker();
    if (_actionDockWidget)
        _actionDockWidget->closeAllPicker();
    if (AIActionMapWidget *map = actionMapWidget())
        map->hideContextMenu();
}

void MainWindowQMLIntegrated::minimizeWindow()
{
    xaDebug() << "void MainWindowQMLIntegrated::minimizeWindow()";
    // Pickers and the context menu are closed first, so that none stays open over the desktop
    // after the window is gone.
    closeInputPicker();
    if (_rootItem)
        QMetaObject::invokeMethod(_rootItem, "showMinimized", Qt::DirectConnection);
}

void MainWindowQMLIntegrated::raise()
{
    closeInputPicker();
    if (!_rootItem)
        return;
    // A minimized window is restored and a hidden one shown before it is raised; a window already
    // on the screen keeps its state.
    if (auto *window = qobject_cast<QWindow *>(_rootItem)) {
        if (window->windowStates() & Qt::WindowMinimized)
            window->showNormal();
        else if (!window->isVisible())
            window->show();
    }
    // Offscreen runs have no window stacking to change.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMetaObject::invokeMethod(_rootItem, "raise", Qt::DirectConnection);
    // Asked for last, once the window is shown and raised, since a window that is not visible
    // cannot take the focus.
    if (auto *window = qobject_cast<QWindow *>(_rootItem))
        window->requestActivate();
}

void MainWindowQMLIntegrated::bringToFront()
{
    xaDebug() << "void MainWindowQMLIntegrated::bringToFront()";
    raise();
}

void MainWindowQMLIntegrated::projectDockResized()
{
    AIActionMapWidget *map = actionMapWidget();
    if (!map)
        return;
    const int inset = map->leftMapInset();
    // The width never falls below 30: an inset of 300 gives 128, and 202 or anything less gives
    // 30.
    const int width = inset - 172 > 29 ? inset - 172 : 30;
    xaDebug() << "void MainWindowQMLIntegrated::projectDockResized()" << width;
}

void MainWindowQMLIntegrated::spaceDidChangeInfo()
{
    xaDebug() << "void MainWindowQMLIntegrated::spaceDidChangeInfo()";
}

void MainWindowQMLIntegrated::eventStoreDidChangeInfo()
{
}

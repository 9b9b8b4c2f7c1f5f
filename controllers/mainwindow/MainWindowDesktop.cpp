// The main window and the desktop: the day-break timer, the launcher
// badge, the reminders reload, the global hot key, quick actions, links of
// the program's scheme, the quick-add window and popover, the about window
// and the window commands.
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "platform/XASystemTimeZone.h"
#include "controllers/mainwindow/MainWindowAttachments.h"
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
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>

MainWindowDesktop::MainWindowDesktop(MainWindowQMLIntegrated *window)
    : _w(window)
{
}

MainWindowDesktop::~MainWindowDesktop()
{
    delete _quickAddWindow;
    delete _quickAddPopover;
    delete _aboutDialog;
    delete _appBadge;
}

// Only at the end of the run: what is typed and not added stays for the
// next start.
void MainWindowDesktop::keepQuickAddDraft()
{
    AIQuickAddInspector::keepDraft({_quickAddWindow, _quickAddPopover});
}

void MainWindowDesktop::closeQuickAddWindows()
{
    keepQuickAddDraft();
    if (_quickAddWindow)
        _quickAddWindow->close();
    if (_quickAddPopover)
        _quickAddPopover->close();
}

// --- Set-up -----------------------------------------------------------------------

void MainWindowDesktop::initDesktopIntegration()
{
    xaDebug() << "void MainWindowDesktop::initDesktopIntegration()";
    using M = MainWindowDesktop;
    using MW = MainWindowQMLIntegrated;
    using D = AIActionDockWidget;
    using W = AIActionMapWidget;
    AIActionDockWidget *dock = _w->actionDockWidget();
    AIActionMapWidget *map = _w->actionMapWidget();

    // The quick-add window and the tray popover are each made when first
    // asked for (createQuickAddWindow, createQuickAddPopover).
    if (dock) {
        connect(dock, &D::previewQuickAdd, this, &M::toggleQuickAddWindow);
        connect(dock, &D::showPrivateSyncSettingsRequested, this, &M::showCloudSyncPreferences);
        if (AIActionDockContextMenuProxy *proxy = dock->contextMenuProxy())
            connect(proxy, &AIActionDockContextMenuProxy::showCommentInspectorRequested, this,
                    [this](QString uid) { _w->showCommentInspector(uid); });
    }
    if (map) {
        connect(map, &W::exitButtonPressed, _w, &MW::quit);
        connect(map, &W::requestHidePreferences, this, &M::hidePreferences);
        connect(map, &W::showCommentInspectorRequested, this, [this](QString uid) { _w->showCommentInspector(uid); });
        connect(map, &W::showCommentInspectorForProjectRequested, _w, &MW::showCommentInspectorForProject);
        connect(map, &W::showCommentInspectorForContextRequested, _w, &MW::showCommentInspectorForContext);
        using A = MainWindowAttachments;
        A *attachments = _w->attachments();
        connect(map, &W::openViewerForAttachment, attachments, &A::openViewerForAttachment);
        connect(map, &W::saveAttachmentRequested, attachments, &A::saveAttachment);
        connect(map, &W::openAttachmentRequested, attachments, &A::openAttachment);
        connect(map, &W::viewAttachmentRequested, attachments, &A::viewAttachment);
        connect(map, &W::shareAttachmentRequested, attachments, &A::shareAttachment);
    }

    // Links, the command line of later starts, the tray.
    if (_w->osxSupport()) {
        using S = XAOSXSupport;
        connect(_w->osxSupport(), &S::customURLSchemeTriggered, this, &M::urlHandlerForCustomScheme);
        connect(_w->osxSupport(), &S::menuActionTogglePanel, this, &M::toggleQuickAddPopover);
        connect(_w->osxSupport(), &S::quickAddRequested, this, &M::showQuickAddWindow);
        connect(_w->osxSupport(), &S::shortcutActionRequested, this, &M::performActionForShortcutItem);
        connect(_w->osxSupport(), &S::activationRequested, this, &M::bringToFront);
        connect(_w->osxSupport(), &S::quitRequested, _w, &MW::quit);
        connect(_w->osxSupport(), &S::systemDidWake, this, &M::systemDidWake);
    }

    // The window's key of the global hot key, before the menus are built.
    applyHotkeyReservation();

    // The application becoming active again after a while rolls the day over.
    if (auto *guiApp = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(guiApp, &QGuiApplication::applicationStateChanged, this, &M::applicationStateChanged,
                Qt::UniqueConnection);
}

void MainWindowDesktop::createQuickAddWindow()
{
    if (_quickAddWindow)
        return;
    AIActionDockWidget *dock = _w->actionDockWidget();
    _quickAddWindow = new AIQuickAddInspector(AIQuickAddInspector::WindowStyle, nullptr);
    _quickAddWindow->setObjectName(QStringLiteral("dialogQuickAddInspector"));
    if (dock) {
        connect(_quickAddWindow, &AIQuickAddInspector::quickAddTask, dock, &AIActionDockWidget::addNewQuickTask);
        connect(_quickAddWindow, &AIQuickAddInspector::quickAddList, dock, &AIActionDockWidget::addNewQuickList);
    }
    // The shown list's model (changeModel keeps it current from now on).
    _quickAddWindow->setModel(_w->currentModel());
    if (_w->osxSupport())
        _w->osxSupport()->enableVisibleOnAllSpacesSupport(_quickAddWindow);
}

void MainWindowDesktop::createQuickAddPopover()
{
    if (_quickAddPopover)
        return;
    AIActionDockWidget *dock = _w->actionDockWidget();
    _quickAddPopover = new AIQuickAddInspector(AIQuickAddInspector::PopoverStyle, nullptr);
    _quickAddPopover->setObjectName(QStringLiteral("quickAddPopover"));
    if (dock) {
        connect(_quickAddPopover, &AIQuickAddInspector::quickAddTask, dock, &AIActionDockWidget::addNewQuickTask);
        // The popover is the same window: several typed lines make a list
        // there too, which would otherwise be cleared and lost.
        connect(_quickAddPopover, &AIQuickAddInspector::quickAddList, dock, &AIActionDockWidget::addNewQuickList);
    }
}

// Phase 3: the badge with the hot key, a waiting quick action, and the
// requests that arrived during the start-up.
void MainWindowDesktop::finishDesktopStartup()
{
    if (!_appBadge) {
        _appBadge = new XAAppBadge(nullptr);
        connect(_appBadge, &XAAppBadge::activated, this, &MainWindowDesktop::showQuickAddWindow);
    }
    setGlobalHotkey();
}

void MainWindowDesktop::runPendingDesktopRequests()
{
    if (!_pendingShortcutAction.isEmpty()) {
        const QString action = _pendingShortcutAction;
        _pendingShortcutAction.clear();
        performActionForShortcutItem(action);
    }
    if (_w->osxSupport())
        _w->osxSupport()->startupFinished();
}

// --- Day break --------------------------------------------------------------------

qint64 MainWindowDesktop::msecsToNextMidnight(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    // The next day's first moment: 01:00 where the clocks skip midnight (a
    // local 00:00 there is invalid, and the timer would fire at once).
    const QDateTime target = XADayWindow::dayStart(local.date().addDays(1));
    return local.msecsTo(target);
}

void MainWindowDesktop::setNextDaybreakTimer()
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
            if (XAClock::today() == _dayBreakDate)
                setNextDaybreakTimer();
            else
                dayBreakUpdate();
        });
    }
    _dayBreakDate = now.date();
    _dayBreakTimer->start(int(qBound<qint64>(1, interval, 26LL * 3600 * 1000)));
    xaDebug() << "Daybreak Timer in " << interval << " ms" << now.toString(Qt::ISODateWithMs) << " to "
              << now.addMSecs(interval).toString(Qt::ISODateWithMs);
}

void MainWindowDesktop::dayBreakUpdate()
{
    xaDebug() << "void MainWindowDesktop::dayBreakUpdate()";
    if (_dayBreakTimer && _dayBreakTimer->isActive())
        _dayBreakTimer->stop();
    setNextDaybreakTimer();
    refreshTodaysViews(true);
}

void MainWindowDesktop::refreshTodaysViews(bool badgeNow)
{
    if (_w->actionDockWidget())
        _w->actionDockWidget()->dayBreakUpdate(true);
    // The badge's update reads today's reminders too (once).
    if (badgeNow)
        updateAppBadge();
    else
        _w->scheduleAppBadgeUpdate();
    if (globalMyDayViewIsVisible() && mydayHandler())
        mydayHandler()->updateModelForMyDay();
}

// After a suspend the timer has stood still: a day that passed meanwhile
// rolls over now, otherwise the timer is armed for the coming midnight.
void MainWindowDesktop::systemDidWake()
{
    xaDebug() << "void MainWindowDesktop::systemDidWake()";
    if (_w->startupPrepIsRunning() || !_dayBreakTimer)
        return;
    if (XAClock::today() != _dayBreakDate)
        dayBreakUpdate();
    else
        setNextDaybreakTimer();
}

void MainWindowDesktop::followSystemTimeZone(XASystemTimeZone *zone)
{
    if (zone)
        connect(zone, &XASystemTimeZone::zoneChanged, this, &MainWindowDesktop::systemTimeZoneChanged);
}

void MainWindowDesktop::systemTimeZoneChanged()
{
    xaDebug() << "void MainWindowDesktop::systemTimeZoneChanged()";
    // During start-up the timer is armed at its end, in the zone of then.
    if (_w->startupPrepIsRunning() || !_dayBreakTimer)
        return;
    // Today's window moved even when the date stayed: every list that
    // shows days is read again, whatever day it was loaded on.
    if (_dayBreakTimer->isActive())
        _dayBreakTimer->stop();
    setNextDaybreakTimer();
    if (_w->actionDockWidget())
        _w->actionDockWidget()->timeZoneChangedUpdate();
    updateAppBadge();
    if (globalMyDayViewIsVisible() && mydayHandler())
        mydayHandler()->updateModelForMyDay();
}

void MainWindowDesktop::applicationStateChanged(Qt::ApplicationState state)
{
    xaDebug() << "void MainWindowDesktop::applicationStateChanged(Qt::ApplicationState)" << int(state);
    if (state != Qt::ApplicationActive || _w->startupPrepIsRunning())
        return;
    // A day that passed meanwhile rolls over now. Otherwise the badge and
    // today's reminders are read on workers, as after a write: reading them
    // here held the window (and the reminders' whole list) each time it was
    // activated.
    if (XAClock::today() != _dayBreakDate)
        dayBreakUpdate();
    else
        refreshTodaysViews(false);
}

// --- Badge and reminders ----------------------------------------------------------

int MainWindowDesktop::appBadgeCount(int setting)
{
    ActionModel *model = _w->actionDockWidget() ? _w->actionDockWidget()->model() : nullptr;
    switch (setting) {
    case 1:
    case 2:
        return model ? MainWindowLibraryCounts::countNextSteps(model, setting) : 0;
    case 3: return _w->actionMapWidget() ? _w->actionMapWidget()->projectCounterForUID(SpecialList::Inbox) : 0;
    default:
        return 0;
    }
}

namespace {

// The badge's number (or none), the date bar's counters where today's
// list is shown, and the announcement. counted: the count of the setting
// read already (a worker's), -1 when it is to be counted now.
void showAppBadge(MainWindowQMLIntegrated *window, MainWindowDesktop *desktop, int counted = -1)
{
    const int setting = XASharedSettings()->value(QStringLiteral("appIconBadge"), 1).toInt();
    if (XAAppBadge *badge = desktop->appBadge()) {
        if (setting == 0)
            badge->hideBadge();
        else
            badge->setBadgeNumber(counted >= 0 ? counted : desktop->appBadgeCount(setting));
    }
    AIActionMapWidget *map = window->actionMapWidget();
    if (map && map->currentModelUID() == SpecialList::NextSteps)
        map->reloadCalendarBarCounters();
    emit window->appBadgeUpdated();
}

} // namespace

void MainWindowDesktop::showBadgeCounted(int counted)
{
    showAppBadge(_w, this, counted);
}

void MainWindowDesktop::updateAppBadge()
{
    xaDebug() << "void MainWindowDesktop::updateAppBadge()";
    _w->libraryCounts()->badgeCountedNow();
    _w->reloadReminders();
    showAppBadge(_w, this);
}



// --- Hot key ----------------------------------------------------------------------

QString MainWindowDesktop::globalHotkeyTextFor(int meta, int alt, int ctrl, int shift, const QString &letter)
{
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

QString MainWindowDesktop::globalHotkeyText()
{
    QSettings s;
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
void MainWindowDesktop::applyHotkeyReservation()
{
    const QString text = globalHotkeyText();
    _w->mainMenuModel()->setReservedShortcut(
        text.isEmpty() ? QString() : QKeySequence(text, QKeySequence::NativeText).toString(QKeySequence::PortableText),
        _w->menuAction(MainWindowQMLIntegrated::CmdQuickAdd));
}

void MainWindowDesktop::setGlobalHotkey()
{
    xaDebug() << "void MainWindowDesktop::setGlobalHotkey()";
    const bool on = QSettings().value(QStringLiteral("globalHotkeyQuickAdd"), 1).toInt() != 0;
    const QString text = on ? globalHotkeyText() : QString();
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
    _appBadge->setShortcut(QKeySequence(text, QKeySequence::NativeText));
    _appBadge->setEnabled(true);
}

// --- Quick actions ----------------------------------------------------------------

void MainWindowDesktop::performActionForShortcutItem(const QString &action)
{
    xaDebug() << "void MainWindowDesktop::performActionForShortcutItem(QString)" << action;
    if (action.isEmpty())
        return;
    if (_w->startupPrepIsRunning()) {
        _pendingShortcutAction = action;
        return;
    }
    if (AIActionMapWidget *map = _w->actionMapWidget())
        map->hideMyDayPanel();
    if (action == QLatin1String("addtask")) {
        _w->goToInbox();
        _w->addNewItemAtTopLevelAsDefault();
    } else if (action == QLatin1String("today")) {
        _w->goToReviewNextStepsToday();
    } else if (action == QLatin1String("week")) {
        _w->goToReviewNextStepsForCurrentWeek();
    } else if (action == QLatin1String("overdue")) {
        _w->goToReviewOverdue();
    }
    if (action == QLatin1String("today") || action == QLatin1String("week") || action == QLatin1String("overdue")
        || action == QLatin1String("addtask"))
        bringToFront();
}

// --- Links of the program's scheme --------------------------------------------------

QString MainWindowDesktop::uidFromURLQuery(const QString &query)
{
    if (query.size() < 5 || !query.startsWith(QLatin1String("uid=")))
        return QString();
    QString uid = query.mid(4);
    uid.replace(QLatin1String("%2B"), QLatin1String("+"));
    // A uid is short plain text; anything else names no item.
    if (uid.size() > 512)
        return QString();
    for (const QChar c : uid) {
        if (c.category() == QChar::Other_Control)
            return QString();
    }
    return uid;
}

bool MainWindowDesktop::taskStoredCompleted(const QString &uid)
{
    // Read from the file, past every model: what a restart would show.
    const QStringList completed = XADBHelper::getSQLSingleResultList(
        QStringLiteral("select completed_dt from aiitems where uid=?"), QVariantList{uid});
    return !completed.isEmpty() && !completed.last().isEmpty();
}

void MainWindowDesktop::urlHandlerForCustomScheme(const QUrl &url)
{
    // An add link's note is logged by its length only.
    const XADropParser::AddLink logged = XADropParser::parseAddLink(url);
    if (logged.addForm) {
        xaDebug() << "void MainWindowDesktop::urlHandlerForCustomScheme(QUrl)" << "add link" << logged.name
                  << "note length" << logged.note.size();
    } else {
        xaDebug() << "void MainWindowDesktop::urlHandlerForCustomScheme(QUrl)" << url;
        xaDebug() << "PATH " << url.path();
        xaDebug() << "QUERY " << url.query();
    }
    if (_w->startupPrepIsRunning()) {
        xaDebug() << "_startupPrepIsRunning => BAILING OUT";
        // Nothing was done: a sender is not told it was.
        if (_w->osxSupport())
            _w->osxSupport()->reportRequestNotSaved();
        return;
    }
    const QString path = url.path(QUrl::FullyDecoded);
    AIActionMapWidget *map = _w->actionMapWidget();
    if (map)
        map->hideMyDayPanel();
    bringToFront();

    // The add link of an e-mailed task (name, note, type): only these two
    // exact forms; it makes an Inbox task and nothing else.
    const QString text = url.toString();
    if (text.startsWith(QLatin1String("quenmark:///add?")) || text.startsWith(QLatin1String("quenmark://add/?"))) {
        if (_w->actionDockWidget()) {
            _w->actionDockWidget()->addNewItem(url, QString());
            if (!_w->actionDockWidget()->lastOutsideAddSaved())
                _w->reportOutsideAdd(false, logged.name);
        }
        return;
    }
    if (path == QLatin1String("/addtask")) {
        _w->goToInbox();
        _w->addNewItemAtTopLevelAsDefault();
    } else if (path == QLatin1String("/open")) {
        _w->goToInbox();
    } else if (path == QLatin1String("/complete")) {
        const QString query = url.query(QUrl::FullyDecoded);
        xaDebug() << "PROCESSING " << query;
        const QString uid = uidFromURLQuery(query);
        if (uid.isEmpty()) {
            _w->goToInbox();
            return;
        }
        xaDebug() << "FOUND UID " << query.mid(4) << "DECODED UID " << uid;
        ActionModel *model = _w->currentModel();
        const QString projectUID = model ? model->getProjectUIDForActionUID(uid) : QString();
        if (projectUID.isEmpty()) {
            _w->goToInbox();
            return;
        }
        _w->goToProject(projectUID);
        ActionModel *shown = _w->currentModel();
        const QModelIndex index = shown ? shown->indexForUID(uid, QString()) : QModelIndex();
        if (index.isValid() && map)
            map->completeItemAtIndex(index, false);
        // The sender of a hand-over hears "accepted" only when the file holds
        // the task completed (a full disk, a damaged or read-only file, a
        // read-only project or a cancelled question store nothing).
        if (!taskStoredCompleted(uid) && _w->osxSupport())
            _w->osxSupport()->reportRequestNotSaved();
        _w->reloadReminders();
    } else if (path == QLatin1String("/openproject")) {
        const QString uid = uidFromURLQuery(url.query(QUrl::FullyDecoded));
        if (uid.isEmpty())
            _w->goToInbox();
        else
            _w->goToProject(uid);
    }
}

bool MainWindowDesktop::parseStartupParameter(const QString &parameter)
{
    xaDebug() << "bool MainWindowDesktop::parseStartupParameter(QString)" << parameter;
    if (parameter.size() <= 11 || !parameter.startsWith(QLatin1String("quenmark://")))
        return false;
    if (_w->actionDockWidget())
        _w->actionDockWidget()->addNewItem(QUrl(parameter, QUrl::TolerantMode), QString());
    return true;
}

QString MainWindowDesktop::getURLStringFromUID(const QString &uid)
{
    const QStringList urls = XADBHelper::getSQLSingleResultList(QStringLiteral("select url from aiitems where uid=?"),
                                                                QVariantList{uid});
    return urls.isEmpty() ? QString() : urls.last();
}

void MainWindowDesktop::urlStringHandlerForMobile(const QString &url)
{
    xaDebug() << "void MainWindowDesktop::urlStringHandlerForMobile(QString)" << url;
    _w->addDroppedFileRequestedByOSService(url, url, SpecialList::Inbox, 0);
}

void MainWindowDesktop::fileHandlerForMobile(const QString &filePath)
{
    xaDebug() << "void MainWindowDesktop::fileHandlerForMobile(QString)" << filePath;
    _w->addDroppedFileRequestedByOSService(filePath, QUrl::fromLocalFile(filePath).toString(), SpecialList::Inbox, 0);
}

void MainWindowDesktop::urlHandlerForMobile(const QUrl &url)
{
    xaDebug() << "void MainWindowDesktop::urlHandlerForMobile(QUrl)" << url;
    _w->addDroppedFileRequestedByOSService(url.fileName(QUrl::FullyDecoded), url.toString(), SpecialList::Inbox, 0);
}

// --- Quick add ----------------------------------------------------------------------

QString MainWindowDesktop::quickAddTarget() const
{
    AIActionMapWidget *map = _w->actionMapWidget();
    if (!map || map->selectedLibraryTypeIdentifier() != QLatin1String("P"))
        return SpecialList::Inbox;
    const QString uid = map->selectedLibraryUID();
    if (uid.isEmpty() || XAHelper::isProjectReadOnly(_w->currentModel(), false, uid))
        return SpecialList::Inbox;
    return uid;
}

void MainWindowDesktop::showQuickAddWindow()
{
    xaDebug() << "void MainWindowDesktop::showQuickAddWindow()";
    createQuickAddWindow();
    _quickAddWindow->showForProject(quickAddTarget(), true, 0, 0, false);
}

void MainWindowDesktop::toggleQuickAddWindow()
{
    xaDebug() << "void MainWindowDesktop::toggleQuickAddWindow()";
    if (_quickAddWindow && _quickAddWindow->isVisible())
        _quickAddWindow->hide();
    else
        showQuickAddWindow();
}

void MainWindowDesktop::toggleQuickAddPopover(int x, int y)
{
    xaDebug() << "void MainWindowDesktop::toggleQuickAddPopover(int, int)" << x << y;
    _toggleQuickAddPopoverX = x;
    _toggleQuickAddPopoverY = y;
    QTimer::singleShot(10, this, &MainWindowDesktop::toggleQuickAddPopoverNow);
}

void MainWindowDesktop::toggleQuickAddPopoverNow()
{
    createQuickAddPopover();
    if (_quickAddPopover->isVisible()) {
        _quickAddPopover->hide();
        return;
    }
    _quickAddPopover->setModel(_w->currentModel());
    _quickAddPopover->showForProject(SpecialList::Inbox, true, _toggleQuickAddPopoverX, _toggleQuickAddPopoverY, true);
}

// --- Preferences, about and the window commands -----------------------------------------

void MainWindowDesktop::showCloudSyncPreferences()
{
    _w->showPreferences(QStringLiteral("NETWORK"));
}

void MainWindowDesktop::hidePreferences()
{
    if (_w->preferencesDialog())
        _w->preferencesDialog()->hide();
}

void MainWindowDesktop::about()
{
    xaDebug() << "void MainWindowDesktop::about()";
    if (!_aboutDialog) {
        _aboutDialog = new AIAboutDialog(nullptr);
        _aboutDialog->setHandler(_w->actionMapWidget());
        _aboutDialog->initPropertiesForQML();
        _aboutDialog->createPropertiesView();
    }
    placeOverMainWindow(_aboutDialog);
    _aboutDialog->show();
    _aboutDialog->raise();
    _aboutDialog->requestActivate();
}

void MainWindowDesktop::placeOverMainWindow(QWindow *dialog) const
{
    if (!dialog || dialog->isVisible())
        return;
    auto *main = qobject_cast<QWindow *>(_w->appMainWindow());
    // Window managers keep a dialog with the window it belongs to.
    dialog->setTransientParent(main);
    const QRect area = main && main->isVisible() ? main->geometry()
                       : dialog->screen()        ? dialog->screen()->availableGeometry()
                                                 : QRect();
    if (area.isValid())
        dialog->setPosition(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

void MainWindowDesktop::newWindow()
{
    xaDebug() << "void MainWindowDesktop::newWindow()";
}

void MainWindowDesktop::closeInputPicker()
{
    if (_quickAddWindow)
        _quickAddWindow->closeAllPicker();
    if (_w->actionDockWidget())
        _w->actionDockWidget()->closeAllPicker();
    if (AIActionMapWidget *map = _w->actionMapWidget())
        map->hideContextMenu();
}

void MainWindowDesktop::minimizeWindow()
{
    xaDebug() << "void MainWindowDesktop::minimizeWindow()";
    closeInputPicker();
    if (_w->appMainWindow())
        QMetaObject::invokeMethod(_w->appMainWindow(), "showMinimized", Qt::DirectConnection);
}

void MainWindowDesktop::raise()
{
    closeInputPicker();
    if (!_w->appMainWindow())
        return;
    if (auto *window = qobject_cast<QWindow *>(_w->appMainWindow())) {
        if (window->windowStates() & Qt::WindowMinimized)
            window->showNormal();
        else if (!window->isVisible())
            window->show();
    }
    // Offscreen runs have no window stacking to change.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMetaObject::invokeMethod(_w->appMainWindow(), "raise", Qt::DirectConnection);
    if (auto *window = qobject_cast<QWindow *>(_w->appMainWindow()))
        window->requestActivate();
}

void MainWindowDesktop::completeRepeatingTaskFromMyDay(const QString &uid)
{
    AIActionMapWidget *map = _w->actionMapWidget();
    XAMyDayHandler *myday = mydayHandler();
    if (!map || uid.isEmpty())
        return;
    // My Day stays above every window: it steps back while the question is
    // open in the main window.
    QQuickWindow *mydayWindow = myday && myday->rootObject() ? myday->rootObject()->window() : nullptr;
    const bool onTop = mydayWindow && mydayWindow->isVisible()
                       && mydayWindow->flags().testFlag(Qt::WindowStaysOnTopHint);
    if (onTop)
        mydayWindow->setFlags(mydayWindow->flags() & ~Qt::WindowStaysOnTopHint);
    raise();
    map->completeItem(uid, false);
    if (onTop && mydayWindow) {
        mydayWindow->setFlags(mydayWindow->flags() | Qt::WindowStaysOnTopHint);
        mydayWindow->raise();
    }
    if (myday && globalMyDayViewIsVisible())
        myday->updateModelForMyDay();
}

void MainWindowDesktop::bringToFront()
{
    xaDebug() << "void MainWindowDesktop::bringToFront()";
    raise();
}

void MainWindowDesktop::projectDockResized()
{
    AIActionMapWidget *map = _w->actionMapWidget();
    if (!map)
        return;
    const int inset = map->leftMapInset();
    const int width = inset - 172 > 29 ? inset - 172 : 30;
    xaDebug() << "void MainWindowDesktop::projectDockResized()" << width;
}



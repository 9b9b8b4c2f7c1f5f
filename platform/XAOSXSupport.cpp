/*
 * Turns events from the desktop into Qt signals for the rest of the program, and keeps the few
 * desktop objects this needs. Requests enter through handleExternalRequest, which sends text and
 * files on through the createTask methods, where a short title is made, and emits a signal for the
 * other kinds. Calendar changes are gathered behind one timer, while tray clicks, notification
 * actions and the end of a suspend are passed on as they come. The calendar store, the notifier
 * and the tray icon are made when first asked for and then reused. For requests to be delivered,
 * registerURLHandler has to run before startupFinished.
 */
#include "platform/XAOSXSupport.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "platform/XACalendarStore.h"
#include "platform/XADesktopNotifier.h"
#include "platform/XAOSXAppDelegates.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QTimer>
#include <QDBusConnection>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWindow>

XAOSXSupport::XAOSXSupport(QWindow *window, int style, bool showTitle, QObject *parent)
    : QObject(parent)
    , _window(window)
    , _style(style)
    , _showTitle(showTitle)
{
}

XAOSXSupport::~XAOSXSupport()
{
    // The menu is a widget and this object is not, so it can't be its Qt parent, and the tray icon
    // does not take ownership of its context menu. It is therefore deleted by hand; without a tray
    // the pointer is null and this does nothing.
    delete _trayMenu;
}

void XAOSXSupport::registerAppDelegates()
{
    xaDebug() << "void XAOSXSupport::registerAppDelegates()";
    // A second connection to the same D-Bus signal would run prepareForSleep twice for each
    // suspend, so only the first call gets past here. The flag is set even when the system bus
    // can't be reached, so a later call does not try again.
    if (_delegatesRegistered)
        return;
    _delegatesRegistered = true;
    // Suspend and resume: timers stand still meanwhile.
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected())
        system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(bool)));
}

void XAOSXSupport::prepareForSleep(bool sleeping)
{
    xaDebug() << "void XAOSXSupport::prepareForSleep(bool)" << sleeping;
    // logind sends true just before the suspend and false after the resume, so only false is a
    // wake-up.
    if (!sleeping)
        emit systemDidWake();
}

void XAOSXSupport::enableGlobalEventStore(bool enableEventStore)
{
    _eventStoreEnabled = enableEventStore;
    if (!enableEventStore)
        return;
    // The change signal is connected only when the store is made, so switching off and on again
    // does not bring two notices for one change. A store that exists is just pointed to the folder
    // in the settings.
    if (!_calendarStore) {
        _calendarStore = new XACalendarStore(QString(), this);
        connect(_calendarStore, &XACalendarStore::eventStoreDidChange, this, &XAOSXSupport::eventStoreHasChanged);
    } else {
        _calendarStore->setFolder(XACalendarStore::folderFromSettings());
    }
}

void *XAOSXSupport::globalEventStore()
{
    // The type is lost in the void pointer, so a caller has to cast it back to exactly
    // XACalendarStore.
    return _eventStoreEnabled ? static_cast<void *>(_calendarStore) : nullptr;
}

XADesktopNotifier *XAOSXSupport::desktopNotifier()
{
    // Goes through the setter so that the notifier made here gets the same signal connection as
    // one set from outside.
    if (!_notifier)
        setDesktopNotifier(new XADesktopNotifier(this));
    return _notifier;
}

void XAOSXSupport::setDesktopNotifier(XADesktopNotifier *notifier)
{
    // The old notifier is cut off first, so its actions no longer arrive here, and setting the
    // same one twice does not double the connection. After a null is set, desktopNotifier() makes
    // a new one on its next call.
    if (_notifier)
        disconnect(_notifier, nullptr, this, nullptr);
    _notifier = notifier;
    if (_notifier)
        connect(_notifier, &XADesktopNotifier::projectRequested, this, &XAOSXSupport::goToProjectRequested);
}

void XAOSXSupport::showNotification(const QString &title, const QString &subtitle, const QString &text,
                                    const QString &taskuid, const QString &projectuid)
{
    desktopNotifier()->notify(title, subtitle, text, taskuid, projectuid);
}

void XAOSXSupport::setVibrancyForWindow(QPlatformWindow *window, int vibrancyStyle, bool showTitle)
{
    Q_UNUSED(window)
    Q_UNUSED(vibrancyStyle)
    Q_UNUSED(showTitle)
}

bool XAOSXSupport::isMacOSX10Plus()
{
    return true;
}

bool XAOSXSupport::supportsVibrancy()
{
    return false;
}

void XAOSXSupport::updateUserActivity(const QString &uid, const QString &title)
{
    Q_UNUSED(uid)
    Q_UNUSED(title)
}

void XAOSXSupport::startActivityWithUID(const QString &uid, const QString &viewtype)
{
    _activityUID = uid;
    _activityViewType = viewtype;
}

void XAOSXSupport::updateActivityWithUID(const QString &uid, const QString &viewtype)
{
    _activityUID = uid;
    _activityViewType = viewtype;
}

void XAOSXSupport::enableFullScreenSupport(QWindow *window)
{
    if (!window)
        xaDebug() << "void XAOSXSupport::enableFullScreenSupport(QWindow*)" << "no window";
    // A null window is logged but still stored: appInFullScreenMode() then gives false and
    // toggleFullScreenMode() does nothing.
    _fullScreenWindow = window;
}

bool XAOSXSupport::appInFullScreenMode() const
{
    return _fullScreenWindow && (_fullScreenWindow->windowStates() & Qt::WindowFullScreen);
}

void XAOSXSupport::toggleFullScreenMode()
{
    if (!_fullScreenWindow)
        return;
    if (appInFullScreenMode())
        _fullScreenWindow->showNormal();
    else
        _fullScreenWindow->showFullScreen();
}

void XAOSXSupport::setToolbarSpacerWidth(int width)
{
    Q_UNUSED(width)
}

void XAOSXSupport::setMainWindowLightContent(bool light)
{
    Q_UNUSED(light)
}

void XAOSXSupport::setMainWindowVibrancyLight()
{
}

void XAOSXSupport::setMainWindowVibrancyDark()
{
}

QString XAOSXSupport::getVersionFromMainBundle()
{
    return QCoreApplication::applicationVersion();
}

void XAOSXSupport::continueUserActivity(const QString &uid, const QString &viewtype)
{
    if (viewtype == QLatin1String("C"))
        emit goToContextRequested(uid);
    else
        emit goToProjectRequested(uid);
}

int XAOSXSupport::eventStoreCoalesceMs = 3000;

void XAOSXSupport::eventStoreHasChanged()
{
    // The running timer is not restarted, so a steady stream of changes can't put the signal off
    // for ever. With 3000 ms, changes at 0, 500 and 2900 give one signal at about 3000; one at
    // 3100 starts a new wait.
    if (_eventStoreChangePending)
        return;
    _eventStoreChangePending = true;
    QTimer::singleShot(eventStoreCoalesceMs, this, &XAOSXSupport::delayedEventStoreDidChange);
}

void XAOSXSupport::delayedEventStoreDidChange()
{
    // Cleared before the signal, so that a change reported while the receivers run starts a new
    // wait instead of being absorbed and lost.
    _eventStoreChangePending = false;
    emit eventStoreDidChange();
}

QString XAOSXSupport::serviceTitle(const QString &text)
{
    QString title = XAHelper::plainTaskName(text.section(QLatin1Char('\n'), 0, 0)).trimmed();
    // A title of 40 characters stays whole; one of 41 becomes 40 plus the three dots, 43 in all.
    if (title.size() > 40)
        title = title.left(40) + QStringLiteral("...");
    return title;
}

QString XAOSXSupport::droppedFileTitle(const QString &filepath)
{
    QString title = XAHelper::plainTaskName(filepath.section(QLatin1Char('\n'), 0, 0)).trimmed();
    // The end of a path holds the file name, so most of the room goes there: a path of 60
    // characters becomes 10 + 3 + 30 = 43.
    if (title.size() > 40)
        title = title.left(10) + QStringLiteral("...") + title.right(30);
    return title;
}

void XAOSXSupport::createTaskByService(const QString &text, int option)
{
    emit addItemRequestedByOSService(serviceTitle(text), text, SpecialList::Inbox, option);
}

void XAOSXSupport::createTaskByDroppedFileOnIcon(const QString &filepath, int option)
{
    emit addDroppedFileRequestedByOSService(droppedFileTitle(filepath), filepath, SpecialList::Inbox, option);
}

QString XAOSXSupport::selectedText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return QString();
    return clipboard->text(clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard);
}

void XAOSXSupport::enableVisibleOnAllSpacesSupport(QWindow *window)
{
    Q_UNUSED(window)
}

void XAOSXSupport::setMainWindowFullSizeStyle()
{
}

bool XAOSXSupport::isMacOSX13Plus()
{
    return true;
}

bool XAOSXSupport::hasFullScreenSupport()
{
    return true;
}

QString XAOSXSupport::getFirstURLSchemeFromMainBundle()
{
    return QStringLiteral("quenmark");
}

void XAOSXSupport::registerURLHandler(const QString &scheme)
{
    _urlScheme = scheme;
    // The scheme is kept even when there is no instance to set a target on.
    if (XAOSXAppDelegates *delegates = XAOSXAppDelegates::instance())
        delegates->setTarget(this);
}

void XAOSXSupport::startupFinished()
{
    if (XAOSXAppDelegates *delegates = XAOSXAppDelegates::instance()) {
        // Delivery is switched on only by the object that is the current target; another one
        // finishing its start-up changes nothing.
        if (delegates->target() == this)
            delegates->setDeliveryEnabled(true);
    }
}

bool XAOSXSupport::handleExternalRequest(int kind, const QString &value)
{
    using R = XAOSXAppDelegates::Request;
    // The log names the request, never a note's text: its length only.
    // (A link's query may carry a note: the link is logged without it.)
    xaDebug() << "bool XAOSXSupport::handleExternalRequest(int, QString)" << kind
              << (kind == R::Text  ? XAHelper::plainTaskName(value.section('\n', 0, 0)).left(200)
                  : kind == R::Url ? QUrl(value, QUrl::TolerantMode).toString(QUrl::RemoveQuery).left(200)
                                   : value.left(200))
              << "length" << value.size();
    // Receivers report a failed write by setting this flag while the emit below is still running,
    // so they must be connected directly; a report from a queued connection would come after the
    // result is read. Clearing it first keeps an earlier report out of this request's result.
    _requestNotSaved = false;
    switch (kind) {
    case R::Url:
        emit customURLSchemeTriggered(QUrl(value, QUrl::TolerantMode));
        break;
    case R::File:
        createTaskByDroppedFileOnIcon(value, 0);
        break;
    case R::Text:
        createTaskByService(value, 0);
        break;
    case R::Selection: {
        const QString text = selectedText();
        // Blank text is only tested for, not trimmed away: a real selection keeps its spaces in
        // the note. With nothing selected no write is tried, so the request still counts as saved.
        if (text.trimmed().isEmpty()) {
            showNotification(QStringLiteral("Quenmark"), QString(), tr("No text selected"), QString(), QString());
            break;
        }
        createTaskByService(text.left(XAOSXAppDelegates::maxValueChars), 0);
        break;
    }
    case R::QuickAdd:
        emit quickAddRequested();
        break;
    case R::Action:
        emit shortcutActionRequested(value);
        break;
    case R::Activate:
    // A kind not known here just brings the program forward, like a plain second start.
    default:
        emit activationRequested();
        break;
    }
    const bool saved = !_requestNotSaved;
    _requestNotSaved = false;
    return saved;
}

bool XAOSXSupport::s_trayWithoutHost = false;

void XAOSXSupport::setTrayWithoutHost(bool on)
{
    s_trayWithoutHost = on;
}

void XAOSXSupport::initStatusBarItemPopover()
{
    // One icon for each object. When no tray was found the pointer stays null, so a later call
    // looks again.
    if (_trayIcon)
        return;
    // Under X11 the icon is made even when no tray runs yet: it shows once
    // the desktop's panel brings one (a session may start the program before
    // its panel). Elsewhere no tray can come later.
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !s_trayWithoutHost
        && QGuiApplication::platformName() != QLatin1String("xcb")) {
        xaDebug() << "void XAOSXSupport::initStatusBarItemPopover()" << "no system tray on this desktop";
        return;
    }
    _trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/desktop/quenmark.svg")), this);
    _trayIcon->setToolTip(QStringLiteral("Quenmark"));
    _trayMenu = new QMenu();
    QAction *quickAdd = _trayMenu->addAction(tr("Quick Add"));
    // The object names stay the same in every language, unlike the translated labels, so an entry
    // can be found by them.
    quickAdd->setObjectName(QStringLiteral("trayQuickAdd"));
    connect(quickAdd, &QAction::triggered, this, &XAOSXSupport::quickAddRequested);
    QAction *show = _trayMenu->addAction(tr("Show Quenmark"));
    show->setObjectName(QStringLiteral("trayShow"));
    connect(show, &QAction::triggered, this, &XAOSXSupport::activationRequested);
    _trayMenu->addSeparator();
    QAction *quit = _trayMenu->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("trayQuit"));
    connect(quit, &QAction::triggered, this, &XAOSXSupport::quitRequested);
    _trayIcon->setContextMenu(_trayMenu);
    connect(_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as the right click that opens the context menu, must not toggle the
        // panel as well.
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
            return;
        const QRect geometry = _trayIcon->geometry();
        // Some desktops don't tell where the icon is, and the geometry is then invalid. An icon of
        // 24 by 24 at (100, 0) gives (111, 11), as QRect rounds the centre down.
        const QPoint centre = geometry.isValid() ? geometry.center() : QPoint(0, 0);
        emit menuActionTogglePanel(centre.x(), centre.y());
    });
    _trayIcon->show();
}

void XAOSXSupport::escapeFullScreenMode()
{
    // Tests the window given to the constructor, not the one from enableFullScreenSupport. A
    // window that is not in full screen is left alone, since showNormal() would also undo a
    // maximized state.
    if (_window && (_window->windowStates() & Qt::WindowFullScreen))
        _window->showNormal();
}

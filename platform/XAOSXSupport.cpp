#include "platform/XAOSXSupport.h"

#include "core/XADebug.h"
#include "platform/XACalendarStore.h"
#include "platform/XADesktopNotifier.h"

#include <QWindow>

XAOSXSupport::XAOSXSupport(QWindow *window, int style, bool showTitle, QObject *parent)
    : QObject(parent)
    , _window(window)
    , _style(style)
    , _showTitle(showTitle)
{
}

XAOSXSupport::~XAOSXSupport() = default;

void XAOSXSupport::registerAppDelegates()
{
    xaDebug() << "void XAOSXSupport::registerAppDelegates()";
    _delegatesRegistered = true;
}

void XAOSXSupport::enableGlobalEventStore(bool enableEventStore)
{
    _eventStoreEnabled = enableEventStore;
    if (!enableEventStore)
        return;
    if (!_calendarStore) {
        _calendarStore = new XACalendarStore(QString(), this);
        connect(_calendarStore, &XACalendarStore::eventStoreDidChange, this, &XAOSXSupport::eventStoreDidChange);
    } else {
        _calendarStore->setFolder(XACalendarStore::folderFromSettings());
    }
}

void *XAOSXSupport::globalEventStore()
{
    return _eventStoreEnabled ? static_cast<void *>(_calendarStore) : nullptr;
}

XADesktopNotifier *XAOSXSupport::desktopNotifier()
{
    if (!_notifier)
        setDesktopNotifier(new XADesktopNotifier(this));
    return _notifier;
}

void XAOSXSupport::setDesktopNotifier(XADesktopNotifier *notifier)
{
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
}

void XAOSXSupport::initStatusBarItemPopover()
{
}

void XAOSXSupport::escapeFullScreenMode()
{
    if (_window && (_window->windowStates() & Qt::WindowFullScreen))
        _window->showNormal();
}

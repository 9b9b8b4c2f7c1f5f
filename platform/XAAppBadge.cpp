/*
 * Announces a launcher badge over D-Bus and holds one global hot key through X11. The badge
 * setters store the state and call sendBadge(), which broadcasts it whole each time. For the hot
 * key, setShortcut() translates the key sequence with keyToX11(), grabs the keycode on the root
 * window and installs the object as a native event filter; nativeEventFilter() then matches key
 * presses against the stored keycode and modifiers and emits activated(). That signal stays silent
 * until setEnabled(true). A _grabbedKeycode of 0 means that no hot key is held.
 */
#include "platform/XAAppBadge.h"

#include "core/XADebug.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QVariantMap>

#ifdef QUENMARK_HAVE_X11
#include <QX11Info>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#endif

Q_LOGGING_CATEGORY(lcDesktopKeys, "quenmark.desktop")

namespace {
constexpr quint16 kShift = 1;
constexpr quint16 kLock = 2;
constexpr quint16 kControl = 4;
constexpr quint16 kMod1 = 8;
constexpr quint16 kMod2 = 16; // NumLock on most layouts
constexpr quint16 kMod4 = 64;

const char *fallbackHint()
{
    return "bind the command \"quenmark --quick-add\" to a key in the desktop's keyboard settings";
}
} // namespace

XAAppBadge::XAAppBadge(QObject *parent)
    : QObject(parent)
{
}

XAAppBadge::~XAAppBadge()
{
    releaseGrab();
    // The filter can only be removed while the application object exists; it may already be gone
    // when this runs.
    if (_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// --- Badge ------------------------------------------------------------------

void XAAppBadge::setBadgeNumber(int n)
{
    // Zero is shown as a number too; only hideBadge() takes the badge away.
    _badgeNumber = n;
    _badgeVisible = true;
    sendBadge();
}

void XAAppBadge::hideBadge()
{
    _badgeNumber = 0;
    _badgeVisible = false;
    sendBadge();
}

void XAAppBadge::sendBadge()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the state is only kept; it goes out with the next call that finds the
    // bus connected.
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(launcherObjectPath(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    QVariantMap properties;
    // The launcher interface takes the count as a 64-bit integer, so the int is widened before it
    // goes into the variant.
    properties.insert(QStringLiteral("count"), qint64(_badgeNumber));
    properties.insert(QStringLiteral("count-visible"), _badgeVisible);
    signal << launcherAppUri() << properties;
    bus.send(signal);
}

// --- Hot key ----------------------------------------------------------------

bool XAAppBadge::keyToX11(const QKeySequence &sequence, quint32 *keysym, quint16 *modifiers)
{
    if (sequence.isEmpty())
        return false;
    // Ctrl+Shift+K: the key part 0x4b becomes the keysym 0x6b ('k'), and the mask is 4 + 1 = 5.
    // Later chords of the sequence are ignored.
    const int combined = sequence[0];
    const int key = combined & ~int(Qt::KeyboardModifierMask);
    const int mods = combined & int(Qt::KeyboardModifierMask);
    quint32 sym = 0;
    // Letters must be tested before the printable range, which would otherwise pass them on as
    // capitals. F5 gives 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        sym = quint32(key - Qt::Key_A + 'a');
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        sym = quint32(key);
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        sym = quint32(0xffbe + (key - Qt::Key_F1));
    else if (key >= 0x21 && key <= 0x7e)
        sym = quint32(key); // printable ASCII punctuation keeps its code
    else {
        switch (key) {
        case Qt::Key_Space: sym = 0x20; break;
        case Qt::Key_Return: sym = 0xff0d; break;
        case Qt::Key_Enter: sym = 0xff8d; break;
        case Qt::Key_Escape: sym = 0xff1b; break;
        case Qt::Key_Tab: sym = 0xff09; break;
        case Qt::Key_Backspace: sym = 0xff08; break;
        case Qt::Key_Insert: sym = 0xff63; break;
        case Qt::Key_Delete: sym = 0xffff; break;
        case Qt::Key_Home: sym = 0xff50; break;
        case Qt::Key_Left: sym = 0xff51; break;
        case Qt::Key_Up: sym = 0xff52; break;
        case Qt::Key_Right: sym = 0xff53; break;
        case Qt::Key_Down: sym = 0xff54; break;
        case Qt::Key_PageUp: sym = 0xff55; break;
        case Qt::Key_PageDown: sym = 0xff56; break;
        case Qt::Key_End: sym = 0xff57; break;
        default: return false;
        }
    }
    quint16 mask = 0;
    if (mods & Qt::ShiftModifier)
        mask |= kShift;
    if (mods & Qt::ControlModifier)
        mask |= kControl;
    if (mods & Qt::AltModifier)
        mask |= kMod1;
    if (mods & Qt::MetaModifier)
        mask |= kMod4;
    if (keysym)
        *keysym = sym;
    if (modifiers)
        *modifiers = mask;
    return true;
}

bool XAAppBadge::canGrabKeys()
{
#ifdef QUENMARK_HAVE_X11
    return QGuiApplication::platformName() == QLatin1String("xcb") && QX11Info::isPlatformX11()
           && QX11Info::connection() != nullptr;
#else
    return false;
#endif
}

void XAAppBadge::setEnabled(bool enabled)
{
    _enabled = enabled;
}

void XAAppBadge::releaseGrab()
{
#ifdef QUENMARK_HAVE_X11
    // The ungrab must name the same modifier combinations as the grab, so this runs before the
    // stored values are cleared.
    if (_grabbedKeycode && canGrabKeys()) {
        xcb_connection_t *c = QX11Info::connection();
        const xcb_window_t root = QX11Info::appRootWindow();
        for (quint16 extra : {quint16(0), kLock, kMod2, quint16(kLock | kMod2)})
            xcb_ungrab_key(c, _grabbedKeycode, root, quint16(_grabbedModifiers | extra));
        xcb_flush(c);
    }
#endif
    _grabbedKeycode = 0;
    _grabbedModifiers = 0;
}

bool XAAppBadge::setShortcut(const QKeySequence &sequence)
{
    xaDebug() << "bool XAAppBadge::setShortcut(QKeySequence)" << sequence.toString();
    // The old key is given up first, so after a failure no hot key is registered, while shortcut()
    // still returns the sequence asked for.
    releaseGrab();
    _sequence = sequence;
    quint32 keysym = 0;
    quint16 mods = 0;
    if (!keyToX11(sequence, &keysym, &mods)) {
        qCWarning(lcDesktopKeys, "Quenmark: the global hot key \"%s\" has no key to register; %s.",
                 qPrintable(sequence.toString()), fallbackHint());
        return false;
    }
    if (!canGrabKeys()) {
        // Said once per run: the answer does not change.
        static bool warned = false;
        if (warned)
            return false;
        warned = true;
        qCWarning(lcDesktopKeys, "Quenmark: global hot keys need an X11 display (this one is \"%s\"); %s.",
                 qPrintable(QGuiApplication::platformName()), fallbackHint());
        return false;
    }
#ifdef QUENMARK_HAVE_X11
    xcb_connection_t *c = QX11Info::connection();
    const xcb_window_t root = QX11Info::appRootWindow();
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c);
    xcb_keycode_t *codes = symbols ? xcb_key_symbols_get_keycode(symbols, keysym) : nullptr;
    // The list ends with 0, so a keysym without a key also gives 0 here; real X11 keycodes start
    // at 8.
    const xcb_keycode_t keycode = codes ? codes[0] : 0;
    free(codes);
    if (symbols)
        xcb_key_symbols_free(symbols);
    if (!keycode) {
        qCWarning(lcDesktopKeys, "Quenmark: the key of the global hot key \"%s\" is not on this keyboard; %s.",
                 qPrintable(sequence.toString()), fallbackHint());
        return false;
    }
    bool failed = false;
    // A passive grab matches the modifier state exactly, so the key is grabbed four times: plain,
    // with CapsLock, with NumLock and with both. For mods 5 these are 5, 7, 21 and 23. The checked
    // request waits for the server's answer, which shows whether another client holds the
    // combination.
    for (quint16 extra : {quint16(0), kLock, kMod2, quint16(kLock | kMod2)}) {
        xcb_void_cookie_t cookie = xcb_grab_key_checked(c, 1, root, quint16(mods | extra), keycode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            failed = true;
            free(error);
        }
    }
    // One refused combination gives up all four, so the key never works under some lock states
    // only.
    if (failed) {
        for (quint16 extra : {quint16(0), kLock, kMod2, quint16(kLock | kMod2)})
            xcb_ungrab_key(c, keycode, root, quint16(mods | extra));
        xcb_flush(c);
        qCWarning(lcDesktopKeys, "Quenmark: the global hot key \"%s\" is taken by another program; %s.",
                 qPrintable(sequence.toString()), fallbackHint());
        return false;
    }
    xcb_flush(c);
    _grabbedKeycode = keycode;
    _grabbedModifiers = mods;
    // The filter stays installed across later changes of the key; with no key held it lets events
    // pass.
    if (!_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        _filterInstalled = true;
    }
    return true;
#else
    return false;
#endif
}

bool XAAppBadge::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    Q_UNUSED(result)
#ifdef QUENMARK_HAVE_X11
    if (!_grabbedKeycode || eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
    // Lock bits are removed so that all four grabs compare equal: Ctrl+Shift with NumLock is 21
    // and becomes 5.
    const quint16 state = press->state & ~(kLock | kMod2);
    const quint16 relevant = kShift | kControl | kMod1 | kMod4;
    if (press->detail != _grabbedKeycode || (state & relevant) != _grabbedModifiers)
        return false;
    // The press is consumed even while disabled, as the grab already kept it from other programs.
    if (_enabled)
        emit activated();
    return true;
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    return false;
#endif
}

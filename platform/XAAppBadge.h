#pragma once
// The launcher badge and the global hot key.
//
// Badge: the number is kept here and announced on the session bus as the
// signal com.canonical.Unity.LauncherEntry.Update ("count",
// "count-visible"), which docks and panels of many desktops show on the
// program's launcher.
//
// Hot key: under X11 the key is grabbed on the root window (also with
// NumLock and CapsLock on) and a press emits activated() while enabled.
// Where no key can be grabbed (Wayland, no display) setShortcut warns and
// returns false; the user binds "quenmark --quick-add" as a desktop
// shortcut instead.
#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>

class XAAppBadge : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit XAAppBadge(QObject *parent = nullptr);
    ~XAAppBadge() override;

    // The launcher entry the badge belongs to.
    static QString launcherAppUri() { return QStringLiteral("application://quenmark.desktop"); }
    static QString launcherObjectPath() { return QStringLiteral("/com/plomvander/Quenmark/LauncherEntry"); }

    void setBadgeNumber(int n);
    void hideBadge();
    int badgeNumber() const { return _badgeNumber; }
    bool badgeVisible() const { return _badgeVisible; }

    // Registers the first key of the sequence with its modifiers as the
    // system-wide hot key, releasing the previous one first. False (with a
    // warning naming the fallback command) when it cannot be grabbed.
    bool setShortcut(const QKeySequence &sequence);
    // Stops or resumes activated(); the grab stays.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _grabbedKeycode != 0; }
    QKeySequence shortcut() const { return _sequence; }

    // The X11 key symbol and modifier mask (Shift 1, Control 4, Mod1 8,
    // Mod4 64) of the first key of a sequence; false for keys without one.
    static bool keyToX11(const QKeySequence &sequence, quint32 *keysym, quint16 *modifiers);
    // Whether key grabs can work in this process (an X11 display).
    static bool canGrabKeys();

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

signals:
    void activated();

private:
    void sendBadge();
    void releaseGrab();

    int _badgeNumber = 0;
    bool _badgeVisible = false;
    bool _enabled = false;
    bool _filterInstalled = false;
    QKeySequence _sequence;
    quint8 _grabbedKeycode = 0;
    quint16 _grabbedModifiers = 0;
};

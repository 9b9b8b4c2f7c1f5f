#pragma once
// Keeps the values of secret settings keys (passwords and tokens) out of the
// settings file: they live in the desktop keyring (Secret Service, through
// qtkeychain) under the service "plomvander/Quenmark", one entry per key.
// Where no keyring answers (a bare session, CI) they stay in the settings
// file, which is private to the user (mode 0600); the log says so once.
//
// A non-empty value found in the settings file for a secret key (written
// there by an older version, by the fallback, or by code that bypasses this
// store) is moved into the keyring when the keyring is available. An empty
// value is no secret and stays a plain settings value.
//
// A run with a temporary home uses a service name of its own and removes
// its entries at its end: it never reads or replaces the user's secrets.
//
// Test processes (QStandardPaths test mode) never touch the user's keyring
// unless QUENMARK_KEYRING_TESTS=1 (set by the test that brings its own
// private keyring); QUENMARK_NO_KEYRING=1 turns the keyring off.
// Values are never logged.
#include <QString>
#include <QVariant>
#include <functional>

class QObject;

class XASecretStore
{
public:
    // prefDBLoginPassword, networkManualProxyConnectionPassword,
    // prefPrivateCloudToken, googleTasksClientSecret, and any key whose name ends in "Password" or
    // "Token" (case-insensitive); the "PWLevel" digests are not secrets here.
    static bool isSecretKey(const QString &key);
    // Whether the log must not show the key's value: the secret keys and
    // every key whose name holds "Password", "Token" or "PWLevel".
    static bool hidesValueInLog(const QString &key);

    // Waits for the keyring (a nested event loop, up to 30 s when it does
    // not answer): only for code that cannot go on without the value.
    static QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    // Never waits: the answer (the secret, else the settings file's value,
    // else defaultValue) comes later from the event loop, in the thread of
    // context, and not at all when context is gone by then. A value found is
    // kept, so later reads of the key answer at once.
    using Answer = std::function<void(const QString &value)>;
    static void readLater(const QString &key, const QString &defaultValue, QObject *context, Answer answer);
    // Never waits: the value when it is known without asking the keyring
    // (a non-empty settings file value, or one written or read in this
    // run); false when only the keyring could tell.
    static bool knownValue(const QString &key, QString *value);
    static void setValue(const QString &key, const QString &value);
    static void remove(const QString &key);
    static bool contains(const QString &key);

    // Whether the keyring answers in this process (probed once).
    static bool keyringAvailable();
    // The keyring service name ("<organisation>/<application>"); in a run
    // with a temporary home (QUENMARK_TEMPORARY_HOME) a name of its own,
    // "<organisation>/<application> (temporary home <home's folder name>)".
    static QString serviceName();
    // Removes the keyring entries this run wrote under a temporary home's
    // name (at the end of such a run); nothing otherwise.
    static void removeTemporaryEntries();
    // Forgets the probe result and the values read (tests).
    static void resetForTests();
};

#pragma once
// The library lock passwords, one per access level: the protection levels
// 0 to 5 of projects and tasks and the universal password (level 99). The
// settings key of a level is "PWLevel" followed by the level number.
//
// A password is kept as an Argon2id hash string (libsodium), which carries
// its own random salt and cost; checks run in constant time. A value left by
// older versions (the raw 20-byte SHA-1 digest of the UTF-8 password) is
// still accepted once and replaced by a hash on that successful check.
//
// This is the one check of every lock: the preferences bridge and the
// library lock both call it. Neither passwords nor hashes are ever logged.
//
// Hashing costs 64 MiB and a good part of a second, so the window never
// runs it: the ...InBackground forms run on one worker thread, one request
// after the other in the order asked, and answer through a future. The
// plain forms do the work on the calling thread (workers, tests, tools).
#include <QFuture>
#include <QList>
#include <QString>

class XAPasswordLevels
{
public:
    // The universal password of the security page.
    static const int UniversalLevel = 99;

    // "PWLevel" followed by the level in decimal.
    static QString keyForLevel(int level);

    // Stores a hash of the password for the level; an empty password
    // removes the level's password. False when hashing failed (nothing stored).
    static bool setPasswordForLevel(const QString &password, int level);
    // Whether the password is the one stored for the level. False without a
    // stored password (whatever is given) and for a value of unknown form.
    static bool authenticatePasswordForLevel(const QString &password, int level);
    // Whether the level has a password.
    static bool hasPasswordForLevel(int level);
    static void removePasswordForLevel(int level);

    // Results of changePasswordForLevel.
    enum ChangeResult {
        PasswordChanged = 0,      // stored, or removed for an empty new password
        CurrentPasswordWrong = 1, // a password is set and the current one given does not match it
        PasswordNotStored = 2     // hashing failed; the old password stays
    };
    // Sets, changes or (with an empty new password) removes the level's
    // password. When the level has one, currentPassword must match it.
    static ChangeResult changePasswordForLevel(const QString &currentPassword, const QString &newPassword,
                                               int level);

    // The levels a password unlocks are tried in this order: 99, 5, 4, 3, 2,
    // 1, 0 (levels without a password are skipped); the first match wins.
    static QList<int> unlockOrder();
    // The level the password unlocks, or -1 when it matches none (an empty
    // password never matches).
    static int highestMatchingLevel(const QString &password);

    // The same on the worker thread.
    static QFuture<bool> authenticateInBackground(const QString &password, int level);
    static QFuture<int> highestMatchingLevelInBackground(const QString &password);
    static QFuture<int> changeInBackground(const QString &currentPassword, const QString &newPassword, int level);
    // Waits until every request handed to the worker has ended (so that a
    // plain call sees their effect).
    static void waitForBackgroundWork();

    // Whether a stored value is a hash of the current form (not a legacy
    // digest). For tests and upgrade checks.
    static bool isCurrentHashForLevel(int level);
};

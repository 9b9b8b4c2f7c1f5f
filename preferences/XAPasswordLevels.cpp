/*
 * Keeps one password hash per level in the settings and checks, changes or removes it there. A
 * change first authenticates against the stored value and then stores a new hash or removes the
 * key. Authenticating can write too, since a match on an old value replaces it. The background
 * forms queue the plain ones on a single-thread pool, so a check queued after a change sees its
 * result; plain calls from other threads have no such order unless they first call
 * waitForBackgroundWork().
 */
#include "preferences/XAPasswordLevels.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"

#include <QCoreApplication>
#include <QPointer>
#include <QCryptographicHash>
#include <QSettings>
#include <QThreadPool>
#include <QtConcurrent>
#include <QVariant>
#include <sodium.h>

namespace {
const char kHashPrefix[] = "$argon2id$";
const int kLegacyDigestSize = 20;

bool sodiumReady()
{
    // Runs once, on first use, even with several threads calling. sodium_init() gives 1 when the
    // library is already initialised, which counts as ready; only a negative result fails.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The Argon2id hash string of the password, or empty on failure.
QByteArray hashPassword(const QByteArray &password)
{
    if (!sodiumReady())
        return QByteArray();
    char out[crypto_pwhash_STRBYTES];
    // Fails when the memory for the hash cannot be had. The limits must match those given to
    // crypto_pwhash_str_needs_rehash() below; if they differ, matching passwords are hashed and
    // stored again at every check.
    if (crypto_pwhash_str_alg(out, password.constData(), quint64(password.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return QByteArray();
    const QByteArray hash(out);
    sodium_memzero(out, sizeof out);
    return hash;
}

bool isCurrentHash(const QVariant &value)
{
    return value.type() == QVariant::String && value.toString().startsWith(QLatin1String(kHashPrefix));
}

bool isLegacyDigest(const QVariant &value)
{
    // The variant type keeps the two forms apart: digests are byte arrays of exactly 20 bytes,
    // hashes are strings.
    return value.type() == QVariant::ByteArray && value.toByteArray().size() == kLegacyDigestSize;
}

// The one worker thread of the password requests: one at a time, in order.
// It belongs to the application object, which waits for it when it ends.
QThreadPool *passwordWorker()
{
    // The pointer turns null when the application object deletes the pool, so a later call makes a
    // new pool instead of using a dead one.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        QObject *app = QCoreApplication::instance();
        pool = new QThreadPool(app);
        // One thread is what keeps the requests in order; with more, a check could overtake the
        // change queued before it.
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(30000);
        if (!app)
            qWarning("Quenmark: password requests started without an application object.");
    }
    return pool;
}

void storeHash(const QString &key, const QByteArray &hash)
{
    {
        QSettings settings;
        // Stored as a string because isCurrentHash() accepts no other type; as a byte array the
        // hash would match neither known form and every check would fail.
        settings.setValue(key, QString::fromLatin1(hash));
        settings.sync();
    }
    secureSettingsFile();
}
} // namespace

QString XAPasswordLevels::keyForLevel(int level)
{
    return QStringLiteral("PWLevel") + QString::number(level);
}

bool XAPasswordLevels::setPasswordForLevel(const QString &password, int level)
{
    xaDebug() << "void XAPasswordLevels::setPasswordForLevel(QString password, int level)" << level;
    const QString key = keyForLevel(level);
    // Removal counts as success, so changePasswordForLevel() reports PasswordChanged for an empty
    // new password.
    if (password.isEmpty()) {
        removePasswordForLevel(level);
        return true;
    }
    QByteArray utf8 = password.toUtf8();
    const QByteArray hash = hashPassword(utf8);
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (hash.isEmpty()) {
        qWarning("Quenmark: the password could not be hashed; it was not changed.");
        return false;
    }
    storeHash(key, hash);
    return true;
}

bool XAPasswordLevels::authenticatePasswordForLevel(const QString &password, int level)
{
    xaDebug() << "bool XAPasswordLevels::authenticatePasswordForLevel(QString password, int level)" << level;
    const QString key = keyForLevel(level);
    QVariant stored;
    {
        QSettings settings;
        if (!settings.contains(key))
            return false;
        stored = settings.value(key);
    }
    if (!sodiumReady())
        return false;
    QByteArray utf8 = password.toUtf8();
    bool match = false;
    if (isCurrentHash(stored)) {
        const QByteArray hash = stored.toString().toLatin1();
        match = crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
        // A hash made with a lower cost than today's is renewed on success.
        if (match && crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                    crypto_pwhash_MEMLIMIT_INTERACTIVE) == 1) {
            const QByteArray renewed = hashPassword(utf8);
            // When hashing fails the old value stays and the match still counts, so the renewal
            // can be tried again at the next check.
            if (!renewed.isEmpty())
                storeHash(key, renewed);
        }
    } else if (isLegacyDigest(stored)) {
        const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha1);
        const QByteArray expected = stored.toByteArray();
        // Reading 20 bytes from both sides is within bounds: SHA-1 yields 20 and isLegacyDigest()
        // has checked the stored size.
        match = sodium_memcmp(digest.constData(), expected.constData(), size_t(kLegacyDigestSize)) == 0;
        if (match) {
            // The old unsalted digest is replaced by a hash at once.
            const QByteArray hash = hashPassword(utf8);
            if (!hash.isEmpty())
                storeHash(key, hash);
        }
    }
    // Reached on a match and on a mismatch alike, as nothing returns between making the UTF-8 copy
    // and wiping it here.
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return match;
}

bool XAPasswordLevels::hasPasswordForLevel(int level)
{
    QSettings settings;
    const QString key = keyForLevel(level);
    // A key that is present but holds an empty value counts as no password.
    return settings.contains(key) && !settings.value(key).toByteArray().isEmpty();
}

void XAPasswordLevels::removePasswordForLevel(int level)
{
    xaDebug() << "void XAPasswordLevels::removePasswordForLevel(int level)" << level;
    QSettings settings;
    settings.remove(keyForLevel(level));
    settings.sync();
}

XAPasswordLevels::ChangeResult XAPasswordLevels::changePasswordForLevel(const QString &currentPassword,
                                                                       const QString &newPassword, int level)
{
    xaDebug() << "XAPasswordLevels::changePasswordForLevel" << level;
    // Without a stored password currentPassword is ignored. A stored value of unknown form counts
    // as a password that nothing matches, so the change is refused.
    if (hasPasswordForLevel(level) && !authenticatePasswordForLevel(currentPassword, level))
        return CurrentPasswordWrong;
    return setPasswordForLevel(newPassword, level) ? PasswordChanged : PasswordNotStored;
}

QFuture<bool> XAPasswordLevels::authenticateInBackground(const QString &password, int level)
{
    // The lambda holds its own copies of the arguments, since it may run after the caller has
    // returned.
    return QtConcurrent::run(passwordWorker(), [password, level]() {
        return authenticatePasswordForLevel(password, level);
    });
}

QList<int> XAPasswordLevels::unlockOrder()
{
    return {UniversalLevel, 5, 4, 3, 2, 1, 0};
}

int XAPasswordLevels::highestMatchingLevel(const QString &password)
{
    if (password.isEmpty())
        return -1;
    for (int level : unlockOrder()) {
        // Each level that has a password can cost a full hash computation, so a wrong password is
        // slowest. If levels 2 and 4 share a password, 4 is returned.
        if (hasPasswordForLevel(level) && authenticatePasswordForLevel(password, level))
            return level;
    }
    // Level 0 is a valid match, so callers must compare with -1 rather than test for zero.
    return -1;
}

QFuture<int> XAPasswordLevels::highestMatchingLevelInBackground(const QString &password)
{
    return QtConcurrent::run(passwordWorker(), [password]() { return highestMatchingLevel(password); });
}

QFuture<int> XAPasswordLevels::changeInBackground(const QString &currentPassword, const QString &newPassword,
                                                  int level)
{
    // The check of the current password and the storing run as one request, so no other queued
    // request can come between them.
    return QtConcurrent::run(passwordWorker(), [currentPassword, newPassword, level]() {
        return int(changePasswordForLevel(currentPassword, newPassword, level));
    });
}

void XAPasswordLevels::waitForBackgroundWork()
{
    // Must not be called from a request on this worker: it would wait for itself to end.
    passwordWorker()->waitForDone();
}

bool XAPasswordLevels::isCurrentHashForLevel(int level)
{
    QSettings settings;
    // A missing key gives an invalid variant, which is not a string, so the answer is false.
    return isCurrentHash(settings.value(keyForLevel(level)));
}

/*
 * Stores, reads and deletes secrets through qtkeychain jobs and falls back to QSettings when the
 * keyring gives no usable answer. Three process-wide statics carry the state: the probe result,
 * the values seen so far and the keys written under a temporary home. The waiting calls ask
 * keyringAvailable() first and then go through runJob(), which turns an asynchronous job into a
 * blocking one; readLater() starts its own job and answers by callback. A job that fails or times
 * out sets the state to 0, after which keyringAvailable() says no and the calls use the settings
 * file.
 */
#include "preferences/XASecretStore.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <qt5keychain/keychain.h>

namespace {
// -1 not probed, 0 unavailable, 1 available.
int &keyringState()
{
    static int state = -1;
    return state;
}

// The entries written in this run under a temporary home's service name,
// removed when the run ends.
QStringList &temporaryEntries()
{
    static QStringList keys;
    return keys;
}

bool temporaryHome()
{
    // Only the presence of the variable counts; set to an empty value it still switches the
    // temporary home on.
    return qEnvironmentVariableIsSet("QUENMARK_TEMPORARY_HOME");
}

// Values read from or written to the keyring in this process.
QHash<QString, QString> &knownValues()
{
    static QHash<QString, QString> values;
    return values;
}

// Shared by runJob() and the handler of the job's finished signal. loop is non-null only while
// runJob() is on the stack, so a handler that runs after the time-out finds nullptr and does not
// touch a destroyed loop.
struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
    QEventLoop *loop = nullptr;
};

const int kJobTimeoutMs = 30000;

// Runs one keyring job to its end (or the time-out). The job deletes itself.
std::shared_ptr<JobOutcome> runJob(QKeychain::Job *job)
{
    // The handler holds a copy of this shared pointer, so a job that ends after the time-out still
    // writes into live memory.
    auto outcome = std::make_shared<JobOutcome>();
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, [outcome](QKeychain::Job *j) {
        outcome->finished = true;
        outcome->error = j->error();
        // Write and delete jobs fail this cast and leave text empty.
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(j))
            outcome->text = read->textData();
        if (outcome->loop)
            outcome->loop->quit();
    });
    QEventLoop loop;
    outcome->loop = &loop;
    // The loop is the timer's context object, so a job that ends early takes the pending timer
    // away together with the loop.
    QTimer::singleShot(kJobTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // start() may finish the job before it returns. A quit() sent before exec() has no effect, so
    // without this test the loop would then wait the full 30 seconds. User input is held back so
    // that no click starts another action in the middle of the wait.
    if (!outcome->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    outcome->loop = nullptr;
    return outcome;
}

bool keyringAllowed()
{
    if (qEnvironmentVariableIsSet("QUENMARK_NO_KEYRING"))
        return false;
    if (QStandardPaths::isTestModeEnabled() && qgetenv("QUENMARK_KEYRING_TESTS") != "1")
        return false;
    return true;
}

void markUnavailable(const QString &why)
{
    // Only the change to 0 is logged, so several failures in a row leave one line.
    if (keyringState() != 0) {
        keyringState() = 0;
        qInfo("Quenmark: no desktop keyring answers (%s); passwords and tokens are kept in the "
              "settings file, readable only by this user.", qPrintable(why));
    }
}

// Reads one entry: true when the keyring answered (found or not).
bool readFromKeyring(const QString &key, bool *found, QString *text)
{
    auto *job = new QKeychain::ReadPasswordJob(XASecretStore::serviceName());
    job->setKey(key);
    const auto outcome = runJob(job);
    // Must come before the error test: after a time-out error still holds its initial NoError and
    // would pass for a successful read.
    if (!outcome->finished) {
        markUnavailable(QStringLiteral("no answer"));
        return false;
    }
    if (outcome->error == QKeychain::NoError) {
        *found = true;
        *text = outcome->text;
        return true;
    }
    // A missing entry is still an answer, so the keyring stays in use and text is left untouched.
    if (outcome->error == QKeychain::EntryNotFound) {
        *found = false;
        return true;
    }
    markUnavailable(QStringLiteral("error %1").arg(int(outcome->error)));
    return false;
}

bool writeToKeyring(const QString &key, const QString &text)
{
    auto *job = new QKeychain::WritePasswordJob(XASecretStore::serviceName());
    job->setKey(key);
    job->setTextData(text);
    const auto outcome = runJob(job);
    if (outcome->finished && outcome->error == QKeychain::NoError) {
        // Noted only after a successful write, and once per key, so removeTemporaryEntries() asks
        // for nothing this run did not store.
        if (temporaryHome() && !temporaryEntries().contains(key))
            temporaryEntries().append(key);
        return true;
    }
    markUnavailable(outcome->finished ? QStringLiteral("error %1").arg(int(outcome->error))
                                      : QStringLiteral("no answer"));
    return false;
}

bool deleteFromKeyring(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(XASecretStore::serviceName());
    job->setKey(key);
    const auto outcome = runJob(job);
    // An entry that was not there counts as deleted, since the wanted result is reached.
    if (outcome->finished
        && (outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound))
        return true;
    markUnavailable(outcome->finished ? QStringLiteral("error %1").arg(int(outcome->error))
                                      : QStringLiteral("no answer"));
    return false;
}

void writeToSettingsFile(const QString &key, const QVariant &value)
{
    {
        QSettings settings;
        settings.setValue(key, value);
        settings.sync();
    }
    // Called after the block has synced and destroyed its QSettings object, so no write of that
    // object can follow it.
    secureSettingsFile();
}

void removeFromSettingsFile(const QString &key)
{
    QSettings settings;
    if (settings.contains(key)) {
        settings.remove(key);
        settings.sync();
    }
}
} // namespace

bool XASecretStore::isSecretKey(const QString &key)
{
    // Tested before the suffix rule: a key such as "PWLevelToken" would otherwise count as secret
    // because of its ending.
    if (key.startsWith(QLatin1String("PWLevel")))
        return false;
    if (key == QLatin1String("prefDBLoginPassword")
        || key == QLatin1String("networkManualProxyConnectionPassword")
        || key == QLatin1String("prefPrivateCloudToken") || key == QLatin1String("googleTasksClientSecret"))
        return true;
    // Only the end of the name counts here: "apiToken" is secret, "tokenCount" is not, although
    // hidesValueInLog() hides both.
    return key.endsWith(QLatin1String("password"), Qt::CaseInsensitive)
        || key.endsWith(QLatin1String("token"), Qt::CaseInsensitive);
}

bool XASecretStore::hidesValueInLog(const QString &key)
{
    return isSecretKey(key) || key.contains(QLatin1String("password"), Qt::CaseInsensitive)
        || key.contains(QLatin1String("token"), Qt::CaseInsensitive)
        || key.contains(QLatin1String("pwlevel"), Qt::CaseInsensitive);
}

QString XASecretStore::serviceName()
{
    const QString name = QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName();
    if (!temporaryHome())
        return name;
    // A run with a temporary home neither reads nor replaces the user's
    // secrets: its entries have a name of their own, the home's.
    return name + QStringLiteral(" (temporary home ") + QDir(QDir::homePath()).dirName() + QLatin1Char(')');
}

void XASecretStore::removeTemporaryEntries()
{
    // Works on a copy and empties the list first, so a second call finds nothing to do. The test
    // for state 1 below avoids waiting for a keyring that has already failed.
    const QStringList keys = temporaryEntries();
    temporaryEntries().clear();
    if (!temporaryHome() || keys.isEmpty() || keyringState() != 1)
        return;
    for (const QString &key : keys)
        deleteFromKeyring(key);
}

bool XASecretStore::keyringAvailable()
{
    if (!keyringAllowed())
        return false;
    // readFromKeyring() returns true for "not found" too, so a missing probe entry proves the
    // keyring works. On failure it has already set the state to 0, which keeps the next call from
    // probing again.
    if (keyringState() < 0) {
        // Probe with a read of an entry that normally does not exist.
        bool found = false;
        QString text;
        if (readFromKeyring(QStringLiteral("keyring-probe"), &found, &text))
            keyringState() = 1;
    }
    return keyringState() == 1;
}

void XASecretStore::resetForTests()
{
    keyringState() = -1;
    knownValues().clear();
}

QVariant XASecretStore::value(const QString &key, const QVariant &defaultValue)
{
    QSettings settings;
    const QVariant inFile = settings.value(key);
    if (!keyringAvailable())
        return settings.contains(key) ? inFile : defaultValue;

    // A non-empty value in the file is newer than the keyring's: move it.
    if (settings.contains(key) && !inFile.toString().isEmpty()) {
        // The file's copy is removed only after the keyring has taken the value. If the write
        // fails, the secret stays in the file and is still returned.
        const QString text = inFile.toString();
        if (writeToKeyring(key, text)) {
            knownValues().insert(key, text);
            removeFromSettingsFile(key);
        }
        return text;
    }
    auto known = knownValues().constFind(key);
    if (known != knownValues().constEnd())
        return known.value();
    bool found = false;
    QString text;
    if (readFromKeyring(key, &found, &text) && found) {
        knownValues().insert(key, text);
        return text;
    }
    // Reached when the keyring has no entry or the read failed. A key in the file can only hold an
    // empty value here, and that stored value wins over the default.
    return settings.contains(key) ? inFile : defaultValue;
}

void XASecretStore::readLater(const QString &key, const QString &defaultValue, QObject *context, Answer answer)
{
    QPointer<QObject> guard(context);
    // Even a value known at once is queued, so answer never runs before readLater() has returned.
    // The guard is tested when posting and again when the call runs, because context can go away
    // in between.
    auto deliver = [guard, answer](const QString &text) {
        if (!guard)
            return;
        QMetaObject::invokeMethod(guard, [guard, answer, text]() {
            if (guard)
                answer(text);
        }, Qt::QueuedConnection);
    };
    QString fallback = defaultValue;
    {
        QSettings settings;
        if (settings.contains(key)) {
            fallback = settings.value(key).toString();
            // A value in the file is newer than the keyring's (it moves there
            // at the next write or waiting read).
            if (!fallback.isEmpty()) {
                deliver(fallback);
                return;
            }
        }
    }
    // An unprobed state (-1) passes on purpose: the read below serves as the probe, as
    // keyringAvailable() would block.
    if (!keyringAllowed() || keyringState() == 0) {
        deliver(fallback);
        return;
    }
    auto known = knownValues().constFind(key);
    if (known != knownValues().constEnd()) {
        deliver(known.value());
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setKey(key);
    job->setAutoDelete(true);
    // Shared by the finished handler and the timer. Whichever comes first sets it and the other
    // returns, so there is at most one answer.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, [key, fallback, deliver, answered](QKeychain::Job *j) {
        if (*answered)
            return;
        *answered = true;
        auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(j);
        if (j->error() == QKeychain::NoError && read) {
            keyringState() = 1;
            knownValues().insert(key, read->textData());
            deliver(read->textData());
        } else if (j->error() == QKeychain::EntryNotFound) {
            keyringState() = 1;
            deliver(fallback);
        } else {
            markUnavailable(QStringLiteral("error %1").arg(int(j->error())));
            deliver(fallback);
        }
    });
    // Bound to the application and not to context, so a silent keyring is marked unavailable even
    // when the asking object is gone.
    QTimer::singleShot(kJobTimeoutMs, QCoreApplication::instance(), [fallback, deliver, answered]() {
        if (*answered)
            return;
        *answered = true;
        markUnavailable(QStringLiteral("no answer"));
        deliver(fallback);
    });
    job->start();
}

bool XASecretStore::knownValue(const QString &key, QString *value)
{
    {
        QSettings settings;
        const QString text = settings.value(key).toString();
        if (!text.isEmpty()) {
            *value = text;
            return true;
        }
    }
    auto known = knownValues().constFind(key);
    if (known != knownValues().constEnd()) {
        *value = known.value();
        return true;
    }
    return false;
}

void XASecretStore::setValue(const QString &key, const QString &value)
{
    xaDebug() << "XASecretStore::setValue" << key << "<secret>";
    if (keyringAvailable()) {
        if (value.isEmpty()) {
            // Nothing secret to keep: the entry goes, the key reads empty.
            if (deleteFromKeyring(key)) {
                knownValues().remove(key);
                // The empty string keeps the key present, so contains() stays true and value()
                // returns empty text and not the caller's default.
                writeToSettingsFile(key, QString());
                return;
            }
        } else if (writeToKeyring(key, value)) {
            knownValues().insert(key, value);
            // A non-empty value left in the file would be taken as the newer one by the next read
            // and would replace what was just written.
            removeFromSettingsFile(key);
            return;
        }
    }
    // The cached secret must go too: when the new value is empty, knownValue() skips the file's
    // empty text and would still return the old secret.
    knownValues().remove(key);
    writeToSettingsFile(key, value);
}

void XASecretStore::remove(const QString &key)
{
    if (keyringAvailable())
        deleteFromKeyring(key);
    knownValues().remove(key);
    removeFromSettingsFile(key);
}

bool XASecretStore::contains(const QString &key)
{
    // An empty value in the file also counts as present.
    if (QSettings().contains(key))
        return true;
    if (!keyringAvailable())
        return false;
    if (knownValues().contains(key))
        return true;
    bool found = false;
    QString text;
    if (readFromKeyring(key, &found, &text) && found) {
        knownValues().insert(key, text);
        return true;
    }
    return false;
}

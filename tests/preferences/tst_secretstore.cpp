// Secret settings (passwords, tokens): without a keyring they stay in the
// private settings file; with a keyring (a private gnome-keyring on a
// private D-Bus session, when the machine has them) they never reach the
// settings file, and QML and the globals handler still read them through
// the same calls.
#include "TestEnvironment.h"

#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "preferences/XASecretStore.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <qt5keychain/keychain.h>

namespace {
QByteArray settingsFileBytes()
{
    QSettings settings;
    settings.sync();
    QFile f(settings.fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isKeyringChild()
{
    return qgetenv("QUENMARK_KEYRING_CHILD") == "1";
}

// Reads an entry straight from the keyring, bypassing the store (under
// the store's service name when none is given).
QString readKeyringEntry(const QString &key, bool *found, const QString &service = QString())
{
    QKeychain::ReadPasswordJob job(service.isEmpty() ? XASecretStore::serviceName() : service);
    job.setAutoDelete(false);
    job.setKey(key);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    *found = job.error() == QKeychain::NoError;
    return job.textData();
}
} // namespace

class TestSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestEnvironment::clearSettings();
        XASecretStore::resetForTests();
    }

    void secretKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        QTest::newRow("database password") << "prefDBLoginPassword" << true;
        QTest::newRow("proxy password") << "networkManualProxyConnectionPassword" << true;
        QTest::newRow("cloud token") << "prefPrivateCloudToken" << true;
        QTest::newRow("other token") << "googleTasksRefreshToken" << true;
        QTest::newRow("google client secret") << "googleTasksClientSecret" << true;
        QTest::newRow("google client id") << "googleTasksClientId" << false;
        QTest::newRow("password level digest") << "PWLevel99" << false;
        QTest::newRow("cloud e-mail") << "prefPrivateCloudEmail" << false;
        QTest::newRow("user name") << "prefDBLoginUser" << false;
        QTest::newRow("tokenizer setting") << "tokenizerStyle" << false;
    }

    void secretKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(XASecretStore::isSecretKey(key), secret);
    }

    void withoutKeyringTheFileIsPrivate()
    {
        if (isKeyringChild())
            QSKIP("runs in the parent process");
        QVERIFY(!XASecretStore::keyringAvailable());
        PreferencesHandler handler;
        handler.setStringForSettings("prefPrivateCloudToken", "tok-file-1");
        QCOMPARE(handler.getStringFromSettings("prefPrivateCloudToken", ""), QString("tok-file-1"));
        QCOMPARE(XAGlobalsHandler().baseToken(), QString("tok-file-1"));
        QVERIFY(settingsFileBytes().contains("tok-file-1"));
        const QFile::Permissions mode = QFile::permissions(QSettings().fileName());
        QCOMPARE(mode & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        XASecretStore::remove("prefPrivateCloudToken");
        QCOMPARE(handler.getStringFromSettings("prefPrivateCloudToken", "none"), QString("none"));
    }

    // Starts this test program again on a private D-Bus session with an
    // unlocked gnome-keyring and runs keyringChild there.
    void realKeyring()
    {
        if (isKeyringChild())
            QSKIP("runs in the parent process");
        const QString dbusRun = QStandardPaths::findExecutable("dbus-run-session");
        const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
        if (dbusRun.isEmpty() || keyring.isEmpty())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed");

        const QString script = QStringLiteral(
            "printf %s quenmark-test | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &\n"
            "kr=$!\n"
            "for i in $(seq 100); do\n"
            "  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true' && break\n"
            "  sleep 0.1\n"
            "done\n"
            "\"$0\" keyringChild temporaryHomeChild; rc=$?\n"
            "kill $kr 2>/dev/null\n"
            "exit $rc\n");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUENMARK_KEYRING_CHILD", "1");
        env.insert("QUENMARK_KEYRING_TESTS", "1");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(dbusRun, {"--", "sh", "-c", script, QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (output.contains("SKIP   : TestSecretStore::keyringChild()"))
            QSKIP(qPrintable("the private keyring did not answer here:\n" + output.right(600)));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains("PASS   : TestSecretStore::keyringChild()"), qPrintable(output));
        QVERIFY2(output.contains("PASS   : TestSecretStore::temporaryHomeChild()"), qPrintable(output));
    }

    // A run with a temporary home (QUENMARK_TEMPORARY_HOME) on the same
    // keyring: it does not see the user's secret, what it stores leaves the
    // user's entry alone, and its own entries go when the run ends.
    void temporaryHomeChild()
    {
        if (!isKeyringChild())
            QSKIP("runs only on the private keyring (see realKeyring)");
        qunsetenv("QUENMARK_TEMPORARY_HOME");
        XASecretStore::resetForTests();
        if (!XASecretStore::keyringAvailable())
            QSKIP("no keyring answered");
        const QString userService = XASecretStore::serviceName();
        PreferencesHandler handler;
        handler.setStringForSettings("prefPrivateCloudToken", "user-token-1");
        handler.setStringForSettings("prefDBLoginPassword", "user-password-1");

        qputenv("QUENMARK_TEMPORARY_HOME", "1");
        XASecretStore::resetForTests();
        TestEnvironment::clearSettings();
        const QString runService = XASecretStore::serviceName();
        QVERIFY2(runService != userService && runService.startsWith(userService), qPrintable(runService));
        QVERIFY(XASecretStore::keyringAvailable());
        QCOMPARE(handler.getStringFromSettings("prefPrivateCloudToken", "none"), QString("none"));
        QCOMPARE(XASecretStore::value("prefDBLoginPassword", "none").toString(), QString("none"));
        handler.setStringForSettings("prefPrivateCloudToken", "run-token-2");
        QCOMPARE(handler.getStringFromSettings("prefPrivateCloudToken", ""), QString("run-token-2"));
        bool found = false;
        QCOMPARE(readKeyringEntry("prefPrivateCloudToken", &found, userService), QString("user-token-1"));
        QVERIFY(found);
        QCOMPARE(readKeyringEntry("prefPrivateCloudToken", &found, runService), QString("run-token-2"));
        QVERIFY(found);
        // The run ends: its entries are removed, the user's stay.
        XASecretStore::removeTemporaryEntries();
        readKeyringEntry("prefPrivateCloudToken", &found, runService);
        QVERIFY(!found);

        qunsetenv("QUENMARK_TEMPORARY_HOME");
        XASecretStore::resetForTests();
        QCOMPARE(XASecretStore::value("prefPrivateCloudToken", "none").toString(), QString("user-token-1"));
        QCOMPARE(XASecretStore::value("prefDBLoginPassword", "none").toString(), QString("user-password-1"));
    }

    void keyringChild()
    {
        if (!isKeyringChild())
            QSKIP("runs only on the private keyring (see realKeyring)");
        if (!XASecretStore::keyringAvailable())
            QSKIP("no keyring answered");

        PreferencesHandler handler;
        handler.setStringForSettings("prefPrivateCloudToken", "tok-keyring-42");
        handler.setStringForSettings("prefPrivateCloudEmail", "me@example.org");
        QCOMPARE(handler.getStringFromSettings("prefPrivateCloudToken", ""), QString("tok-keyring-42"));
        QCOMPARE(XAGlobalsHandler().baseToken(), QString("tok-keyring-42"));
        const QByteArray file = settingsFileBytes();
        QVERIFY(file.contains("me@example.org"));
        QVERIFY(!file.contains("tok-keyring-42"));
        QVERIFY(!QSettings().contains("prefPrivateCloudToken"));
        bool found = false;
        QCOMPARE(readKeyringEntry("prefPrivateCloudToken", &found), QString("tok-keyring-42"));
        QVERIFY(found);

        // A fresh process state reads it back from the keyring.
        XASecretStore::resetForTests();
        QCOMPARE(handler.getStringFromSettings("prefPrivateCloudToken", ""), QString("tok-keyring-42"));

        // A password left in the file by an older version moves to the keyring.
        QSettings().setValue("networkManualProxyConnectionPassword", "pw-old-7");
        QCOMPARE(handler.getStringFromSettings("networkManualProxyConnectionPassword", ""), QString("pw-old-7"));
        QVERIFY(!settingsFileBytes().contains("pw-old-7"));
        QCOMPARE(readKeyringEntry("networkManualProxyConnectionPassword", &found), QString("pw-old-7"));

        // The Google Tasks client secret typed in Preferences > Integration
        // goes the same way: in the keyring, not in the file.
        handler.setStringForSettings("googleTasksClientSecret", "GOCSPX-keyring-9");
        QVERIFY(!settingsFileBytes().contains("GOCSPX-keyring-9"));
        QCOMPARE(readKeyringEntry("googleTasksClientSecret", &found), QString("GOCSPX-keyring-9"));

        // Emptying a secret removes its keyring entry; the key reads empty.
        handler.setStringForSettings("prefPrivateCloudToken", "");
        QCOMPARE(handler.getStringFromSettings("prefPrivateCloudToken", "absent"), QString());
        readKeyringEntry("prefPrivateCloudToken", &found);
        QVERIFY(!found);
    }
};

QUENMARK_TEST_MAIN(TestSecretStore)
#include "tst_secretstore.moc"

// Start-up never waits on the keyring: opening a SQLite database reads no
// secret (a keyring that does not answer cannot delay it); only a database
// server asks for its login password. Secrets read for the window come
// later from the event loop, never by waiting.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XASecretStore.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"

#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QThread>
#include <QtTest>

class TestSecretsAtStartup : public QObject
{
    Q_OBJECT

    int _reads = 0;

private slots:
    void init()
    {
        TestEnvironment::clearSettings();
        XASecretStore::resetForTests();
        _reads = 0;
        // A keyring that takes its time: every read costs two seconds.
        setSecretReadHook([this](const QString &, const QVariant &defaultValue) {
            ++_reads;
            QThread::msleep(2000);
            return defaultValue;
        });
    }

    void cleanup()
    {
        clearGlobalHooks();
        if (QSqlDatabase::contains("MASTER")) {
            QSqlDatabase::database("MASTER", false).close();
            QSqlDatabase::removeDatabase("MASTER");
        }
    }

    void sqliteOpeningReadsNoSecret()
    {
        QSettings().setValue("prefDBLoginPassword", "unused-secret");
        DBHandler handler;
        QVERIFY(handler.createAndOpenMasterDBConnection());
        QCOMPARE(_reads, 0);
        QVERIFY(QSqlDatabase::database("MASTER").password().isEmpty());
    }

    void databaseServerAsksForItsPassword()
    {
        QSettings().setValue("prefDBDatabaseSelection", 1);
        XADBHelper::newDefaultDBConnection();
        QCOMPARE(_reads, 1);
    }

    // The window asks; the answer (here the settings file's value, as no
    // keyring is used in tests) comes from the event loop.
    void secretsForTheWindowComeLater()
    {
        QSettings().setValue("networkManualProxyConnectionPassword", "pw-later");
        PreferencesHandler handler;
        QSignalSpy answers(&handler, &PreferencesHandler::secretRead);
        handler.readSecretLater("networkManualProxyConnectionPassword", QString());
        handler.readSecretLater("prefPrivateCloudToken", "none");
        QCOMPARE(answers.count(), 0);
        QTRY_COMPARE(answers.count(), 2);
        QCOMPARE(answers.at(0), (QVariantList{"networkManualProxyConnectionPassword", "pw-later"}));
        QCOMPARE(answers.at(1), (QVariantList{"prefPrivateCloudToken", "none"}));
        QCOMPARE(_reads, 0);

        // No answer once the asker is gone.
        auto *gone = new QObject;
        bool answered = false;
        XASecretStore::readLater("prefPrivateCloudToken", "x", gone, [&answered](const QString &) { answered = true; });
        delete gone;
        QTest::qWait(50);
        QVERIFY(!answered);
    }
};

QUENMARK_TEST_MAIN(TestSecretsAtStartup)
#include "tst_secretsatstartup.moc"

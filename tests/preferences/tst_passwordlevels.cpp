// The library lock passwords: salted Argon2id hashes, the check, the
// migration of legacy SHA-1 digests, removal, and nothing secret in the log.
#include "TestEnvironment.h"

#include "core/XADebug.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAPasswordLevels.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

namespace {
// Tests the password store on two levels: XAPasswordLevels directly, and PreferencesHandler as the
// bridge QML uses. Setting directly asks for no current password, while the bridge refuses to
// replace or clear an existing one without it. The helpers read and write the raw setting, so the
// tests can see the stored form and plant old or damaged ones. Settings are cleared before each
// test, so no level has a password at the start.
QStringList s_log;

void collectLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Takes every message type, debug included, since a secret must not appear at any of them.
    s_log << message;
}

QVariant storedValue(int level)
{
    // Reads the setting as it lies there, past any check or migration.
    return QSettings().value(XAPasswordLevels::keyForLevel(level));
}

void storeLegacyDigest(const QString &password, int level)
{
    QSettings settings;
    // The legacy form is the raw 20-byte digest of the UTF-8 text, without salt and not as hex.
    // The sync writes it out at once.
    settings.setValue(XAPasswordLevels::keyForLevel(level),
                      QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1));
    settings.sync();
}
} // namespace

class TestPasswordLevels : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestEnvironment::clearSettings(); }

    void keyNamesTheLevel_data();
    void keyNamesTheLevel();
    void checkAfterSet_data();
    void checkAfterSet();
    void storesSaltedHashNotDigest();
    void levelWithoutPasswordNeverMatches();
    void emptyPasswordRemovesTheLevel();
    void legacyDigestAcceptedOnceThenReplaced();
    void wrongPasswordKeepsLegacyDigest();
    void unknownStoredFormsNeverMatch_data();
    void unknownStoredFormsNeverMatch();
    void removeNeedsTheCurrentPassword();
    void logNeverShowsPasswordOrHash();
    void checkAnswersLaterWhileTheLoopTurns();
    void bridgeChecksTheCurrentPassword_data();
    void bridgeChecksTheCurrentPassword();
};

void TestPasswordLevels::keyNamesTheLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("key");
    QTest::newRow("0") << 0 << "PWLevel0";
    QTest::newRow("5") << 5 << "PWLevel5";
    QTest::newRow("universal") << 99 << "PWLevel99";
}

void TestPasswordLevels::keyNamesTheLevel()
{
    QFETCH(int, level);
    QFETCH(QString, key);
    QCOMPARE(XAPasswordLevels::keyForLevel(level), key);
}

void TestPasswordLevels::checkAfterSet_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << "abc" << "abc" << true;
    QTest::newRow("capitals") << "abc" << "ABC" << false;
    // An empty candidate has to fail against a set password, not count as nothing to check.
    QTest::newRow("empty candidate") << "abc" << "" << false;
    QTest::newRow("prefix") << "abcdef" << "abc" << false;
    QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße€ü") << QString::fromUtf8("Grüße€ü") << true;
    QTest::newRow("non-ASCII other") << QString::fromUtf8("Grüße") << QString::fromUtf8("Grusse") << false;
}

void TestPasswordLevels::checkAfterSet()
{
    QFETCH(QString, password);
    QFETCH(QString, candidate);
    QFETCH(bool, matches);
    PreferencesHandler handler;
    // The handler reports the outcome of setting by a signal, yet the check on the next line must
    // already see the new password. No current password is needed, as none is set.
    handler.setPasswordForLevel(password, 99);
    QCOMPARE(handler.authenticatePasswordForLevel(candidate, 99), matches);
    // Holds in the rows with a wrong candidate too: a failed check does not remove the password.
    QVERIFY(handler.hasPasswordForLevel(99));
}

void TestPasswordLevels::storesSaltedHashNotDigest()
{
    QVERIFY(XAPasswordLevels::setPasswordForLevel("abc", 99));
    const QVariant first = storedValue(99);
    // The stored text names its algorithm at the front, which tells it from the legacy bytes.
    QVERIFY(first.toString().startsWith("$argon2id$"));
    QVERIFY(XAPasswordLevels::isCurrentHashForLevel(99));
    const QByteArray sha1 = QCryptographicHash::hash("abc", QCryptographicHash::Sha1);
    QVERIFY(first.toByteArray() != sha1);
    QVERIFY(!first.toString().contains("abc"));
    // The digest is looked for as hex as well, in case it were kept beside the new hash.
    QVERIFY(!first.toString().contains(QString::fromLatin1(sha1.toHex())));

    // A new salt for every setting: the same password gives another hash.
    QVERIFY(XAPasswordLevels::setPasswordForLevel("abc", 99));
    QVERIFY(storedValue(99).toString() != first.toString());
    QVERIFY(XAPasswordLevels::authenticatePasswordForLevel("abc", 99));
}

void TestPasswordLevels::levelWithoutPasswordNeverMatches()
{
    // A password on one level must not open another, and a level without one is not opened by an
    // empty candidate.
    XAPasswordLevels::setPasswordForLevel("abc", 99);
    QVERIFY(!XAPasswordLevels::hasPasswordForLevel(5));
    QVERIFY(!XAPasswordLevels::authenticatePasswordForLevel("abc", 5));
    QVERIFY(!XAPasswordLevels::authenticatePasswordForLevel("", 5));
}

void TestPasswordLevels::emptyPasswordRemovesTheLevel()
{
    XAPasswordLevels::setPasswordForLevel("abc", 99);
    XAPasswordLevels::setPasswordForLevel("", 99);
    // The key itself has to go; the hash of an empty password in its place would make the level
    // look locked.
    QVERIFY(!QSettings().contains("PWLevel99"));
    QVERIFY(!XAPasswordLevels::hasPasswordForLevel(99));
    QVERIFY(!XAPasswordLevels::authenticatePasswordForLevel("", 99));
    QVERIFY(!XAPasswordLevels::authenticatePasswordForLevel("abc", 99));
}

void TestPasswordLevels::legacyDigestAcceptedOnceThenReplaced()
{
    storeLegacyDigest(QString::fromUtf8("Geheimnis ä"), 3);
    // A legacy digest counts as a password but not as a current hash; that difference shows
    // whether the migration has taken place.
    QVERIFY(XAPasswordLevels::hasPasswordForLevel(3));
    QVERIFY(!XAPasswordLevels::isCurrentHashForLevel(3));

    // The successful check is what migrates: only then is the password known in plain text, which
    // the new hash needs.
    QVERIFY(XAPasswordLevels::authenticatePasswordForLevel(QString::fromUtf8("Geheimnis ä"), 3));
    // The digest is gone; the hash stands in its place and still matches.
    QVERIFY(XAPasswordLevels::isCurrentHashForLevel(3));
    QVERIFY(storedValue(3).toByteArray()
            != QCryptographicHash::hash(QString::fromUtf8("Geheimnis ä").toUtf8(), QCryptographicHash::Sha1));
    QVERIFY(XAPasswordLevels::authenticatePasswordForLevel(QString::fromUtf8("Geheimnis ä"), 3));
    QVERIFY(!XAPasswordLevels::authenticatePasswordForLevel("Geheimnis", 3));
}

void TestPasswordLevels::wrongPasswordKeepsLegacyDigest()
{
    storeLegacyDigest("abc", 99);
    const QByteArray before = storedValue(99).toByteArray();
    QVERIFY(!XAPasswordLevels::authenticatePasswordForLevel("abd", 99));
    QVERIFY(!XAPasswordLevels::authenticatePasswordForLevel("", 99));
    // The stored bytes must be unchanged. Replacing them after a failed check would lock out the
    // owner or let the wrong password in.
    QCOMPARE(storedValue(99).toByteArray(), before);
    QVERIFY(!XAPasswordLevels::isCurrentHashForLevel(99));
}

void TestPasswordLevels::unknownStoredFormsNeverMatch_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("candidate");
    const QByteArray digest = QCryptographicHash::hash("abc", QCryptographicHash::Sha1);
    // One byte short of the 20 a SHA-1 digest has, so it must not be compared as a prefix.
    QTest::newRow("digest cut short") << QVariant(digest.left(19)) << "abc";
    // The right digest in the wrong form: 40 characters of text instead of 20 bytes.
    QTest::newRow("digest as hex text") << QVariant(QString::fromLatin1(digest.toHex())) << "abc";
    QTest::newRow("plain text") << QVariant(QStringLiteral("abc")) << "abc";
    // Nothing stored and nothing typed are equal, but that must not count as a match.
    QTest::newRow("empty bytes") << QVariant(QByteArray()) << "";
    // Starts like a current hash but cannot be parsed; the check has to answer no rather than fail
    // in another way.
    QTest::newRow("broken hash") << QVariant(QStringLiteral("$argon2id$v=19$broken")) << "abc";
}

void TestPasswordLevels::unknownStoredFormsNeverMatch()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, candidate);
    {
        QSettings settings;
        settings.setValue("PWLevel99", stored);
        settings.sync();
    }
    QVERIFY(!XAPasswordLevels::authenticatePasswordForLevel(candidate, 99));
}

void TestPasswordLevels::removeNeedsTheCurrentPassword()
{
    PreferencesHandler handler;
    handler.setPasswordForLevel("abc", 99);
    // Both refusals leave the password in place, which the check after them confirms.
    QVERIFY(!handler.removePasswordForLevel("wrong", 99));
    QVERIFY(!handler.removePasswordForLevel("", 99));
    QVERIFY(handler.hasPasswordForLevel(99));
    QVERIFY(handler.removePasswordForLevel("abc", 99));
    QVERIFY(!handler.hasPasswordForLevel(99));
    // Nothing to remove: nothing to check either.
    QVERIFY(handler.removePasswordForLevel("", 99));
}

void TestPasswordLevels::logNeverShowsPasswordOrHash()
{
    // Debug output is switched on, because messages held back would make the test prove nothing.
    XADebug::setGlobalEnabled(true);
    s_log.clear();
    QtMessageHandler previous = qInstallMessageHandler(collectLog);
    PreferencesHandler handler;
    handler.setPasswordForLevel("s3cr3t-word", 99);
    handler.authenticatePasswordForLevel("s3cr3t-word", 99);
    handler.authenticatePasswordForLevel("wrong-word", 99);
    // The general settings reader can be asked for the password key as well, and must not log the
    // value it finds.
    handler.getStringFromSettings("PWLevel99", QString());
    // Brings the migration into the log too, on a level of its own so that the hash of level 99
    // stays for the comparison below.
    storeLegacyDigest("old-word", 4);
    handler.authenticatePasswordForLevel("old-word", 4);
    qInstallMessageHandler(previous);
    XADebug::setGlobalEnabled(false);

    // Without a single line the loop below would pass without checking anything.
    QVERIFY(!s_log.isEmpty());
    const QString hash = storedValue(99).toString();
    // The part after the last dollar sign is the hash proper; looking for it finds a leak even
    // when the line does not quote the whole stored text.
    const QString hashTail = hash.mid(hash.lastIndexOf('$') + 1);
    for (const QString &line : qAsConst(s_log)) {
        QVERIFY2(!line.contains("s3cr3t") && !line.contains("wrong-word") && !line.contains("old-word"),
                 qPrintable(line));
        QVERIFY2(!line.contains(hashTail) && !line.contains("argon2"), qPrintable(line));
    }
}

// The window asks and goes on: the answers come as signals, in the order
// asked, while the event loop keeps turning through the hashing.
void TestPasswordLevels::checkAnswersLaterWhileTheLoopTurns()
{
    QVERIFY(XAPasswordLevels::setPasswordForLevel("abc", 99));
    PreferencesHandler handler;
    QSignalSpy answers(&handler, &PreferencesHandler::passwordChecked);
    int turns = 0;
    QTimer ticker;
    // An interval of 0 fires on each pass of the event loop, so the count tells whether the loop
    // kept running.
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, [&turns]() { ++turns; });
    ticker.start();

    const int right = handler.checkPasswordForLevel("abc", 99);
    const int wrong = handler.checkPasswordForLevel("abd", 99);
    const int none = handler.checkPasswordForLevel("abc", 5);
    QVERIFY(right != wrong && wrong != none);
    // No answer may come from within the call, or the caller would get the signal before it knows
    // the id to compare it with.
    QCOMPARE(answers.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 3, 60000);
    // Hashing on the loop's own thread would hold the timer back and keep the count low.
    QVERIFY2(turns >= 10, qPrintable(QString("the event loop turned only %1 times").arg(turns)));
    QCOMPARE(answers.at(0), QVariantList({right, 99, true}));
    QCOMPARE(answers.at(1), QVariantList({wrong, 99, false}));
    // A level without a password is answered as well, with false, so a waiting caller is not left
    // hanging.
    QCOMPARE(answers.at(2), QVariantList({none, 5, false}));
}

// With "abc" set, only the right current password changes or removes the
// lock; every other request through the bridge is refused and the lock holds.
void TestPasswordLevels::bridgeChecksTheCurrentPassword_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    // 0 means done and 1 refused, as sent with passwordChangeFinished.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("holds"); // the password afterwards, empty when none
    // The rows that set take no current password, so with a lock in place they are refused even
    // when the new one is empty.
    QTest::newRow("clear by setting empty") << "set" << "" << "" << 1 << "abc";
    QTest::newRow("replace by setting") << "set" << "" << "xyz" << 1 << "abc";
    QTest::newRow("change, wrong current") << "change" << "abd" << "xyz" << 1 << "abc";
    QTest::newRow("remove, no current") << "change" << "" << "" << 1 << "abc";
    QTest::newRow("remove, wrong current") << "remove" << "ABC" << "" << 1 << "abc";
    QTest::newRow("change, right current") << "change" << "abc" << "xyz" << 0 << "xyz";
    // An empty new password given to the change call removes the lock.
    QTest::newRow("remove, right current") << "change" << "abc" << "" << 0 << "";
    QTest::newRow("remove now, right current") << "remove" << "abc" << "" << 0 << "";
}

void TestPasswordLevels::bridgeChecksTheCurrentPassword()
{
    QFETCH(QString, call);
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(int, result);
    QFETCH(QString, holds);
    QVERIFY(XAPasswordLevels::setPasswordForLevel("abc", 99));
    PreferencesHandler handler;
    QSignalSpy answers(&handler, &PreferencesHandler::passwordChangeFinished);
    if (call == "remove") {
        // Removing answers at once by its return value; the other two calls return an id and
        // answer by signal.
        QCOMPARE(handler.removePasswordForLevel(current, 99), result == 0);
    } else {
        const int id = call == "set" ? handler.setPasswordForLevel(fresh, 99)
                                     : handler.changePasswordForLevel(current, fresh, 99);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, 60000);
        QCOMPARE(answers.at(0), QVariantList({id, 99, result}));
    }
    QCOMPARE(handler.hasPasswordForLevel(99), !holds.isEmpty());
    if (!holds.isEmpty()) {
        QVERIFY(handler.authenticatePasswordForLevel(holds, 99));
        // After a change the old password must stop working. In the refused rows "abc" is the one
        // that holds, so there is nothing more to check.
        if (holds != "abc")
            QVERIFY(!handler.authenticatePasswordForLevel("abc", 99));
    }
}

QUENMARK_TEST_MAIN(TestPasswordLevels)
#include "tst_passwordlevels.moc"

// The system's time zone is named in TZ once, by the IANA id whose zone
// file holds the same bytes as the localtime file; local times then follow
// it, and follow a change of the system's zone as it happens. A TZ the
// user set is kept. Each case builds its own /etc and zoneinfo folder.
#include "TestEnvironment.h"
#include "platform/XASystemTimeZone.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <time.h>

class TestSystemTimeZone : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    XASystemTimeZone::Paths m_paths;
    QByteArray m_savedTZ;

    QString zoneFile(const QString &id) const { return m_paths.zoneinfo + "/" + id; }

    // The folder's localtime made anew: a link to target, or a copy of it
    // when copy is set; the timezone file holds named (none when empty).
    bool makeLocaltime(const QString &target, bool copy, const QByteArray &named)
    {
        QFile::remove(m_paths.localtime);
        QFile::remove(m_paths.timezone);
        if (!named.isEmpty()) {
            QFile file(m_paths.timezone);
            if (!file.open(QIODevice::WriteOnly) || file.write(named) != named.size())
                return false;
        }
        if (target.isEmpty())
            return true;
        return copy ? QFile::copy(QDir(m_root.path() + "/etc").absoluteFilePath(target), m_paths.localtime)
                    : QFile::link(target, m_paths.localtime);
    }

    static int offsetInJanuary() { return QDateTime(QDate(2024, 1, 15), QTime(12, 0)).offsetFromUtc(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_paths.localtime = m_root.path() + "/etc/localtime";
        m_paths.timezone = m_root.path() + "/etc/timezone";
        m_paths.zoneinfo = m_root.path() + "/usr/share/zoneinfo";
        QVERIFY(QDir().mkpath(m_root.path() + "/etc"));
        QVERIFY(QDir().mkpath(m_root.path() + "/elsewhere"));
        for (const char *id : {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "Etc/UTC"}) {
            const QString to = zoneFile(id);
            QVERIFY(QDir().mkpath(QFileInfo(to).absolutePath()));
            QVERIFY2(QFile::copy(QString("/usr/share/zoneinfo/") + id, to), id);
        }
        QVERIFY(QFile::copy("/usr/share/zoneinfo/Europe/Berlin", m_root.path() + "/elsewhere/zone"));
        QFile text(m_root.path() + "/elsewhere/text");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Europe/Berlin\n");
        m_savedTZ = qgetenv("TZ");
    }

    void cleanupTestCase()
    {
        qputenv("TZ", m_savedTZ);
        tzset();
    }

    void zoneIdOf_data()
    {
        QTest::addColumn<QString>("target");   // what localtime links to (or is a copy of)
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QByteArray>("named"); // the timezone file
        QTest::addColumn<QByteArray>("id");
        const QString zoneinfo = m_root.path() + "/usr/share/zoneinfo";
        QTest::newRow("absolute link") << zoneinfo + "/Europe/Berlin" << false << QByteArray() << QByteArray("Europe/Berlin");
        QTest::newRow("relative link") << "../usr/share/zoneinfo/America/New_York" << false << QByteArray()
                                       << QByteArray("America/New_York");
        QTest::newRow("link wins over a stale name") << zoneinfo + "/Etc/UTC" << false << QByteArray("Asia/Tokyo\n")
                                                     << QByteArray("Etc/UTC");
        QTest::newRow("copy with its name") << zoneinfo + "/Asia/Tokyo" << true << QByteArray("Asia/Tokyo\n")
                                            << QByteArray("Asia/Tokyo");
        QTest::newRow("copy named as another zone") << zoneinfo + "/Asia/Tokyo" << true << QByteArray("Europe/Berlin\n")
                                                    << QByteArray();
        QTest::newRow("copy without a name") << zoneinfo + "/Asia/Tokyo" << true << QByteArray() << QByteArray();
        QTest::newRow("link outside zoneinfo") << m_root.path() + "/elsewhere/zone" << false << QByteArray()
                                               << QByteArray();
        QTest::newRow("name that leaves the folder") << zoneinfo + "/Europe/Berlin" << true
                                                     << QByteArray("../../../elsewhere/zone\n") << QByteArray();
        QTest::newRow("not a zone file") << m_root.path() + "/elsewhere/text" << false << QByteArray() << QByteArray();
        QTest::newRow("dangling link") << zoneinfo + "/Mars/Olympus" << false << QByteArray("Mars/Olympus\n")
                                       << QByteArray();
        QTest::newRow("no localtime") << QString() << false << QByteArray("Europe/Berlin\n") << QByteArray();
    }

    void zoneIdOf()
    {
        QFETCH(QString, target);
        QFETCH(bool, copy);
        QFETCH(QByteArray, named);
        QFETCH(QByteArray, id);
        QVERIFY(makeLocaltime(target, copy, named));
        QCOMPARE(XASystemTimeZone::zoneIdOf(m_paths), id);
    }

    // A TZ the user set stays; unset, the system's zone is named and local
    // times follow it, then follow the system's change of zone; a TZ set
    // after that is kept as well.
    void pinAndFollow()
    {
        QVERIFY(makeLocaltime(zoneFile("Europe/Berlin"), false, QByteArray()));
        qputenv("TZ", "Asia/Tokyo");
        tzset();
        QVERIFY(!XASystemTimeZone::pin(m_paths));
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
        QCOMPARE(offsetInJanuary(), 9 * 3600);

        qunsetenv("TZ");
        QVERIFY(XASystemTimeZone::pin(m_paths));
        QVERIFY(XASystemTimeZone::pinned());
        QCOMPARE(qgetenv("TZ"), QByteArray(":Europe/Berlin"));
        QCOMPARE(offsetInJanuary(), 3600);
        QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));

        // The system's zone changes: the link is replaced.
        XASystemTimeZone watch(m_paths);
        QSignalSpy changed(&watch, &XASystemTimeZone::zoneChanged);
        const QString next = m_paths.localtime + ".new";
        QVERIFY(QFile::link(zoneFile("America/New_York"), next));
        QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_paths.localtime).constData()) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 60000);
        QCOMPARE(changed.last().first().toByteArray(), QByteArray("America/New_York"));
        QCOMPARE(qgetenv("TZ"), QByteArray(":America/New_York"));
        QCOMPARE(offsetInJanuary(), -5 * 3600);
        // Nothing changed: nothing named again.
        QVERIFY(!watch.refresh());

        // A zone no id names: the C library reads the file itself.
        QVERIFY(makeLocaltime(m_root.path() + "/elsewhere/zone", false, QByteArray()));
        QVERIFY(watch.refresh());
        QCOMPARE(qgetenv("TZ"), ':' + QFile::encodeName(m_paths.localtime));
        QCOMPARE(offsetInJanuary(), 3600);

        // TZ set by someone else since: kept.
        qputenv("TZ", "Asia/Tokyo");
        tzset();
        QVERIFY(makeLocaltime(zoneFile("Etc/UTC"), false, QByteArray()));
        QVERIFY(!watch.refresh());
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tokyo"));
        QCOMPARE(offsetInJanuary(), 9 * 3600);
    }
};

QUENMARK_TEST_MAIN(TestSystemTimeZone)
#include "tst_systemtimezone.moc"

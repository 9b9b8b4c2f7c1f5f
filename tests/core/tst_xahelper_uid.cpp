// Row uids (form, UTC in every zone, uniqueness) and the text escaping helpers.
#include "TestEnvironment.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Tests the uids that XAHelper::createNewUID() builds and the helpers that escape or shorten text.
// A uid is a UTC time with milliseconds, an optional prefix and the host name, and a new one is
// moved past the last one issued in the process. That last time outlives each test, so the slots
// that make uids depend on their order: Qt Test runs them as declared, from the pinned 2019
// instants through the real time to the year 2090. The text tests keep no state and compare one
// call with one expected string for each row.
class TestXAHelperUid : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // An invalid QDateTime releases the pinned clock, so the next test sees real time again.
        // The time of the last uid is not undone by this.
        XAClock::setFixedNow(QDateTime());
        TestEnvironment::setTimeZone("Europe/Berlin");
    }

    // Runs first: the pinned instants lie before any real-time uid, which
    // the uniqueness rule would otherwise move past.
    void uidIsUtcInEveryZone_data();
    void uidIsUtcInEveryZone();
    void uidForm_data();
    void uidForm();
    void uidsDistinctInTightLoop();
    void uidsDistinctWithPinnedClock();
    // Must stay the last test that makes uids: after it, new ones would be stamped 2091 whatever
    // the clock says.
    void uidsCrossSecondAndDay();

    void dbescape_data();
    void dbescape();
    void htmlescape_data();
    void htmlescape();
    void firstLines_data();
    void firstLines();
};

void TestXAHelperUid::uidIsUtcInEveryZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("offsetMs");
    QTest::addColumn<QString>("expectedTime");

    // Strictly increasing instants after 2019-03-04 09:05:07.123 UTC.
    QTest::newRow("utc") << QByteArray("UTC") << qint64(0) << "2019-03-04 09:05:07 123 +0000/";
    // Each row lies one second after the one before. With equal instants the second uid would be
    // moved on and end in 124, not 123.
    QTest::newRow("berlin") << QByteArray("Europe/Berlin") << qint64(1000) << "2019-03-04 09:05:08 123 +0000/";
    QTest::newRow("new york") << QByteArray("America/New_York") << qint64(2000) << "2019-03-04 09:05:09 123 +0000/";
    QTest::newRow("kolkata") << QByteArray("Asia/Kolkata") << qint64(3000) << "2019-03-04 09:05:10 123 +0000/";
    QTest::newRow("st johns") << QByteArray("America/St_Johns") << qint64(4000) << "2019-03-04 09:05:11 123 +0000/";
}

void TestXAHelperUid::uidIsUtcInEveryZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, offsetMs);
    QFETCH(QString, expectedTime);

    // The zone is set before toLocalTime(), so the clock holds a true local time: 04:05:09 in the
    // New York row, 14:35:10 in the Kolkata row. The uid must show 09:05 for both.
    TestEnvironment::setTimeZone(zone);
    const QDateTime base(QDate(2019, 3, 4), QTime(9, 5, 7, 123), Qt::UTC);
    XAClock::setFixedNow(base.addMSecs(offsetMs).toLocalTime());
    QCOMPARE(XAHelper::createNewUID(), expectedTime + QHostInfo::localHostName());
}

void TestXAHelperUid::uidForm_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("empty") << QString();
    QTest::newRow("desktop") << "DESKTOP/";
    QTest::newRow("running number") << "12/";
}

void TestXAHelperUid::uidForm()
{
    QFETCH(QString, prefix);
    const QString host = QHostInfo::localHostName();
    // With an empty host name the comparison of the tail below would prove nothing about it.
    QVERIFY(!host.isEmpty());

    const QString uid = XAHelper::createNewUID(prefix);
    static const QRegularExpression timePart(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\d{3} \\+0000/$"));
    // The first 30 characters are the 23 of the time and the 7 of " +0000/". The prefix starts
    // right after them.
    QVERIFY2(timePart.match(uid.left(30)).hasMatch(), qPrintable(uid));
    QCOMPARE(uid.mid(30), prefix + host);

    // The time part is the current UTC time (within a generous margin).
    const QDateTime stamp = QDateTime::fromString(uid.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss zzz"));
    QVERIFY(stamp.isValid());
    // fromString() without a zone yields a local time. Its date and time are taken over as UTC, or
    // the difference would be off by the zone's one or two hours.
    const QDateTime asUtc(stamp.date(), stamp.time(), Qt::UTC);
    QVERIFY(qAbs(asUtc.msecsTo(QDateTime::currentDateTimeUtc())) < 60 * 1000);
}

// Many calls can fall into the same millisecond, so distinct uids need the step past the last one.
// The text order holds because the time comes first and has a fixed width.
void TestXAHelperUid::uidsDistinctInTightLoop()
{
    QSet<QString> seen;
    QString previous;
    for (int i = 0; i < 10000; ++i) {
        const QString uid = XAHelper::createNewUID();
        QVERIFY2(!seen.contains(uid), qPrintable(uid));
        seen.insert(uid);
        // Text order follows creation order.
        QVERIFY2(previous < uid, qPrintable(uid));
        previous = uid;
    }
    QCOMPARE(seen.size(), 10000);
}

void TestXAHelperUid::uidsDistinctWithPinnedClock()
{
    // The clock stands still here, so the uids differ only through that step. At one millisecond
    // each, 10000 of them span about ten seconds.
    XAClock::setFixedNow(QDateTime::currentDateTimeUtc());
    QSet<QString> seen;
    for (int i = 0; i < 10000; ++i)
        seen.insert(XAHelper::createNewUID(QStringLiteral("DESKTOP/")));
    QCOMPARE(seen.size(), 10000);
}

void TestXAHelperUid::uidsCrossSecondAndDay()
{
    // Runs after the tests above: an instant later than any id issued so far.
    XAClock::setFixedNow(QDateTime(QDate(2090, 12, 31), QTime(23, 59, 59, 998), Qt::UTC));
    // Four calls on a clock fixed at 998 must step by one millisecond and carry over into the
    // second, the day and the year.
    const QStringList expected{
        QStringLiteral("2090-12-31 23:59:59 998 +0000/"),
        QStringLiteral("2090-12-31 23:59:59 999 +0000/"),
        QStringLiteral("2091-01-01 00:00:00 000 +0000/"),
        QStringLiteral("2091-01-01 00:00:00 001 +0000/"),
    };
    for (const QString &time : expected)
        QCOMPARE(XAHelper::createNewUID(QStringLiteral("P/")), time + QStringLiteral("P/") + QHostInfo::localHostName());
}

void TestXAHelperUid::dbescape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("apostrophe") << "it's" << "it''s";
    QTest::newRow("two quotes") << "''" << "''''";
    // Only the apostrophe is doubled, which keeps it inside a quoted SQL string. The bracket, the
    // semicolons and the dashes pass unchanged.
    QTest::newRow("injection attempt") << "x'); DROP TABLE aiitems; --" << "x''); DROP TABLE aiitems; --";
    QTest::newRow("no quotes") << "plain \"text\"" << "plain \"text\"";
    QTest::newRow("empty") << "" << "";
}

void TestXAHelperUid::dbescape()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(XAHelper::dbescapeString(text), expected);
}

void TestXAHelperUid::htmlescape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The & that comes with &lt; must not be escaped again: replacing & after < would give
    // &amp;lt; here.
    QTest::newRow("lt amp") << "a < b & c" << "a &lt; b &amp; c";
    QTest::newRow("gt") << "x > y" << "x &gt; y";
    QTest::newRow("double quote") << "\"" << "&quot;";
    QTest::newRow("single quote") << "'" << "&apos;";
    QTest::newRow("line feed") << "a\nb" << "a<br/>b";
    QTest::newRow("carriage return kept") << "a\r\nb" << "a\r<br/>b";
    // An empty text and a single space both become a non-breaking space, but two spaces stay as
    // they are.
    QTest::newRow("empty") << "" << "&nbsp;";
    QTest::newRow("one space") << " " << "&nbsp;";
    QTest::newRow("two spaces") << "  " << "  ";
    // Existing entities are not recognised, so escaping a text twice changes it twice.
    QTest::newRow("entity escaped again") << "&amp;" << "&amp;amp;";
    QTest::newRow("script") << "<script>alert('x')</script>"
                            << "&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt;";
}

void TestXAHelperUid::htmlescape()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(XAHelper::htmlescapeString(text), expected);
}

void TestXAHelperUid::firstLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two of three") << "a\nb\nc" << 2 << "a\nb";
    QTest::newRow("more than there are") << "a\nb\nc" << 10 << "a\nb\nc";
    QTest::newRow("exactly all") << "a\nb\nc" << 3 << "a\nb\nc";
    // Zero and negative counts act like 1, so the first line is always returned.
    QTest::newRow("zero gives first") << "a\nb\nc" << 0 << "a";
    QTest::newRow("negative gives first") << "a\nb\nc" << -3 << "a";
    // The second line is the empty one, so the result is "a", the line feed and nothing after it.
    QTest::newRow("empty line counts") << "a\n\nb" << 2 << "a\n";
    // Asking for more lines than there are returns the text as it is, with its final line feed.
    QTest::newRow("trailing line feed") << "a\n" << 4 << "a\n";
    QTest::newRow("empty text") << "" << 2 << "";
}

void TestXAHelperUid::firstLines()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(XAHelper::firstNLines(text, n), expected);
}

QUENMARK_TEST_MAIN(TestXAHelperUid)
#include "tst_xahelper_uid.moc"

// The table of field limits every door applies: which column has which
// limit, where a long value is cut (never inside a character, a tag or an
// entity), links too long left out whole, and plain-text notes made HTML
// within the limit.
#include "TestEnvironment.h"

#include "store/XADBHelper.h"
#include "store/XAFieldLimits.h"

// Checks the per-column length limits through three entry points: limitFor looks a limit up, clip
// shortens a value in place and returns whether it changed it, and noteFromPlainText escapes plain
// text while keeping the HTML within a limit. Qt Test runs each _data slot first and then calls
// the slot of the same name once per row, so the cases sit in the tables and the checks in the
// short test bodies. boundValues has no table because it exercises the QVariant form of clip,
// where the type and nullness of the value matter too. The tests share no members and can run in
// any order.
class TestFieldLimits : public QObject
{
    Q_OBJECT
private slots:
    void columnKinds_data();
    void columnKinds();
    void cuts_data();
    void cuts();
    void boundValues();
    void plainTextNotes_data();
    void plainTextNotes();
};

// A limit of -1 means the column is never cut. A column without an entry of its own gets 4096,
// even when the name is unknown, and letter case makes no difference to the lookup.
void TestFieldLimits::columnKinds_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("limit");
    QTest::newRow("task name") << "aiitems" << "name" << 1000;
    QTest::newRow("task name, upper case") << "AIITEMS" << "NAME" << 1000;
    QTest::newRow("project name") << "aiprojects" << "name" << 1000;
    QTest::newRow("context name") << "aicontexts" << "subject" << 1000;
    QTest::newRow("lane name") << "aikanbanstreams" << "name" << 1000;
    QTest::newRow("task note") << "aiitems" << "comment" << 2000000;
    QTest::newRow("project note") << "aiprojects" << "comment" << 2000000;
    QTest::newRow("progress results") << "aiitemprogress" << "results" << 2000000;
    QTest::newRow("task link") << "aiitems" << "url" << 16384;
    QTest::newRow("link attachment") << "aiattachments" << "link" << 16384;
    QTest::newRow("attachment content") << "aiattachments" << "attachment" << -1;
    QTest::newRow("other text") << "aiitems" << "delegatedto" << 4096;
    QTest::newRow("a column no table has") << "aiitems" << "nosuchcolumn" << 4096;
}

void TestFieldLimits::columnKinds()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, limit);
    QCOMPARE(XAFieldLimits::limitFor(table, column), limit);
}

void TestFieldLimits::cuts_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    const QString a999 = QString(999, 'a');
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    QTest::newRow("name at the limit stays") << "name" << QString(1000, 'n') << QString(1000, 'n');
    QTest::newRow("name over the limit") << "name" << QString(1500, 'n') << QString(1000, 'n');
    // 999 + 2 + 4 units: a cut at 1000 would fall between the two halves of the emoji, so the
    // whole pair goes and 999 units stay.
    QTest::newRow("name cut before a split character") << "name" << a999 + emoji + "tail" << a999;
    // Here the pair fills units 999 and 1000, so the cut falls just behind it and only the x is
    // lost.
    QTest::newRow("name ending in a whole character") << "name" << QString(998, 'a') + emoji + "x"
                                                      << QString(998, 'a') + emoji;

    // Notes: 2,000,000 units; the cut backs off out of a tag or an entity.
    const int limit = XAFieldLimits::noteChars;
    // Leaves room for three more units, so the plain limit would fall after "<im" or "&am" in the
    // rows that append to it.
    const QString body = QString(limit - 3, 'b');
    QTest::newRow("note over the limit") << "comment" << QString(limit + 10, 'b') << QString(limit, 'b');
    QTest::newRow("note cut inside a tag") << "comment" << body + "<img src=\"x.png\">" << body;
    // The tag opens 100 units before the limit and closes far behind it, so the cut has to go back
    // the full 100 units to the "<".
    QTest::newRow("note cut inside a long picture tag")
        << "comment" << QString(limit - 100, 'b') + "<img src=\"data:image/png;base64," + QString(500, 'A') + "\">"
        << QString(limit - 100, 'b');
    QTest::newRow("note cut inside an entity") << "comment" << body + "&amp; more" << body;
    // The closed tag ends at limit - 1, which leaves one unit for the x; a finished tag causes no
    // backing off.
    QTest::newRow("note cut after a closed tag") << "comment" << QString(limit - 4, 'b') + "<b>" + "xyz"
                                                 << QString(limit - 4, 'b') + "<b>x";
    // The "<" is followed by a space and never closed, yet the text is cut at the plain limit: 10
    // units remain, five for "a < b" and five for c.
    QTest::newRow("a lone less-than is no tag") << "comment" << QString(limit - 10, 'b') + "a < b" + QString(20, 'c')
                                                << QString(limit - 10, 'b') + "a < b" + QString(5, 'c');

    // Links: one cut short would lead elsewhere.
    QTest::newRow("link at the limit stays") << "url" << "https://" + QString(16384 - 8, 'l')
                                             << "https://" + QString(16384 - 8, 'l');
    QTest::newRow("link over the limit left out") << "url" << "https://" + QString(16384, 'l') << QString();
    QTest::newRow("other text") << "delegatedto" << QString(5000, 'd') << QString(4096, 'd');
}

void TestFieldLimits::cuts()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QString v = value;
    const bool cut = XAFieldLimits::clip(QStringLiteral("aiitems"), column, &v);
    // The return value must be true exactly when the text was changed, so a value at its limit
    // reports false.
    QCOMPARE(cut, value != expected);
    // Comparing the sizes first makes a failure show two numbers; the notes themselves are about
    // two million units long.
    QCOMPARE(v.size(), expected.size());
    QVERIFY(v == expected);
}

void TestFieldLimits::boundValues()
{
    // Only texts are cut; numbers and nulls stay as they are.
    QVariant number(123456789);
    QVERIFY(!XAFieldLimits::clip(QStringLiteral("aiitems"), QStringLiteral("name"), &number));
    QCOMPARE(number, QVariant(123456789));
    // A null of string type passes as text by its type alone, but must stay null and not count as
    // cut.
    QVariant null(QVariant::String);
    QVERIFY(!XAFieldLimits::clip(QStringLiteral("aiitems"), QStringLiteral("name"), &null));
    QVERIFY(null.isNull());
    QVariant name(QString(2000, 'x'));
    QVERIFY(XAFieldLimits::clip(QStringLiteral("aiitems"), QStringLiteral("name"), &name));
    QCOMPARE(name.toString(), QString(1000, 'x'));
    // Longer than the name, link and general limits, so this would be cut if the column lost its
    // exemption.
    QVariant content(QString(100000, 'x'));
    QVERIFY(!XAFieldLimits::clip(QStringLiteral("aiattachments"), QStringLiteral("attachment"), &content));
}

void TestFieldLimits::plainTextNotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("cut");
    // Written down from Python: html.escape(text, quote=False).replace("\n", "<br />").
    QTest::newRow("escapes and line feeds") << "a < b & c\nd > \"e\" 'f'" << -1
                                            << "a &lt; b &amp; c<br />d &gt; \"e\" 'f'" << false;
    QTest::newRow("empty") << "" << -1 << "" << false;
    QTest::newRow("only line feeds") << "\n\n" << -1 << "<br /><br />" << false;
    // Two letters plus the six units of "<br />" make exactly 8.
    QTest::newRow("fits exactly") << "ab\n" << 8 << "ab<br />" << false;
    // The break would need 8 units, so conversion stops before it; "cd" would still fit but is not
    // taken, as the result must be a prefix of the full HTML.
    QTest::newRow("no half line break") << "ab\ncd" << 7 << "ab" << true;
    QTest::newRow("no half entity") << "abc&d" << 7 << "abc" << true;
    QTest::newRow("plain text cut") << "abcdefgh" << 5 << "abcde" << true;
    QTest::newRow("no half character") << QString("abcd") + QString::fromUtf8("\xF0\x9F\x98\x80") << 5 << "abcd"
                                       << true;
}

void TestFieldLimits::plainTextNotes()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, html);
    QFETCH(bool, cut);
    // Starts as the opposite of the expected value, so the test fails if the function leaves the
    // flag unwritten.
    bool wasCut = !cut;
    QCOMPARE(XAFieldLimits::noteFromPlainText(text, &wasCut, limit), html);
    QCOMPARE(wasCut, cut);
    if (limit < 0)
        QCOMPARE(XADBHelper::textToHTML(text), html);

    // A long text of many lines at the note limit: the whole limit used,
    // never more, ending on a whole line break.
    if (QTest::currentDataTag() == QByteArray("escapes and line feeds")) {
        QString lines;
        for (int i = 0; lines.size() < 3000000; ++i)
            lines += QStringLiteral("line %1 & more\n").arg(i);
        bool longCut = false;
        const QString stored = XAFieldLimits::noteFromPlainText(lines, &longCut);
        QVERIFY(longCut);
        QVERIFY(stored.size() <= XAFieldLimits::noteChars);
        // The longest single piece is "<br />" with 6 units, so stopping before a piece that does
        // not fit leaves at most 5 units unused.
        QVERIFY(stored.size() > XAFieldLimits::noteChars - 6);
        QVERIFY(!stored.endsWith(QLatin1Char('&')) && !stored.endsWith(QLatin1Char('<')));
        // The shortened note must equal the start of the unlimited conversion, which shows that
        // nothing before the cut was dropped or altered.
        QCOMPARE(XADBHelper::textToHTML(lines).left(stored.size()), stored);
    }
}

QUENMARK_TEST_MAIN(TestFieldLimits)
#include "tst_fieldlimits.moc"

// Duration text: minutes <-> "D:H:M", the parts of the accepted forms and
// the readable long and short texts.
#include "TestEnvironment.h"
#include "core/XAHelper.h"

// Checks the duration helpers with tables of rows, each data slot feeding the test slot of the
// same name. Minutes are turned into text and back, texts are split into days, hours and minutes
// and summed, and texts are made readable in a long and a short form. The total must agree with
// the parts: days * 1440 + hours * 60 + minutes.
class TestDurationText : public QObject
{
    Q_OBJECT
private slots:
    void minutesToText_data();
    void minutesToText();
    void textToMinutes_data();
    void textToMinutes();
    void readable_data();
    void readable();
};

void TestDurationText::minutesToText_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0:0:0";
    QTest::newRow("45") << 45 << "0:0:45";
    QTest::newRow("1440") << 1440 << "1:0:0";
    QTest::newRow("1505") << 1505 << "1:1:5";
    // 14400 is 10 * 1440, and the 61 left over carries into one hour and one minute.
    QTest::newRow("10 days") << 14400 + 61 << "10:1:1";
}

void TestDurationText::minutesToText()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    QCOMPARE(XAHelper::minutesToDurationString(minutes), text);
    // The way back works for each row because the text is always the full three-field form.
    QCOMPARE(XAHelper::durationStringToMinutes(text), minutes);
}

// text -> days, hours, minutes, total minutes
void TestDurationText::textToMinutes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("total");
    QTest::newRow("D:H:M") << "1:2:5" << 1 << 2 << 5 << 1565;
    QTest::newRow("H:M") << "1:30" << 0 << 1 << 30 << 90;
    QTest::newRow("0:2:15") << "0:2:15" << 0 << 2 << 15 << 135;
    QTest::newRow("decimal comma") << "1,5" << 0 << 1 << 30 << 90;
    QTest::newRow("decimal point") << "2.25" << 0 << 2 << 15 << 135;
    // The fraction is cut, not rounded: 0.333 * 60 is 19.98, which gives 19 minutes and a total of
    // 79.
    QTest::newRow("decimal thirds") << "1.333" << 0 << 1 << 19 << 79;
    // Without a colon or a decimal sign the parts and the total are all 0; the readable text, in
    // contrast, takes the same 90 as minutes.
    QTest::newRow("plain number") << "90" << 0 << 0 << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0 << 0 << 0;
    // A minutes field with a fraction counts as 0 while the hour is kept, so the total is 60.
    QTest::newRow("fraction in a field") << "1:30.5" << 0 << 1 << 0 << 60;
    QTest::newRow("empty fields") << "::" << 0 << 0 << 0 << 0;
    QTest::newRow("four fields") << "1:2:3:4" << 0 << 0 << 0 << 0;
}

void TestDurationText::textToMinutes()
{
    QFETCH(QString, text);
    QFETCH(int, days);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, total);
    QCOMPARE(XAHelper::daysFromDurationString(text), days);
    QCOMPARE(XAHelper::hoursFromDurationString(text), hours);
    QCOMPARE(XAHelper::minutesFromDurationString(text), minutes);
    QCOMPARE(XAHelper::durationStringToMinutes(text), total);
}

void TestDurationText::readable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("longForm");
    QTest::addColumn<QString>("shortForm");
    QTest::newRow("1:2:5") << "1:2:5" << "1 days, 2 hours, 5 minutes" << "1d 02:05h";
    QTest::newRow("2:0:15") << "2:0:15" << "2 days, 15 minutes" << "2d 00:15h";
    // The short form keeps the space after the days even when no time follows.
    QTest::newRow("2:0:0") << "2:0:0" << "2 days" << "2d ";
    QTest::newRow("0:3:0") << "0:3:0" << "3 hours" << "03:00h";
    QTest::newRow("0:0:45") << "0:0:45" << "45 minutes" << "00:45h";
    QTest::newRow("minutes 90") << "90" << "1 hours, 30 minutes" << "01:30h";
    QTest::newRow("minutes 0") << "0" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
    // The readable text is empty here, although the same text counts as 90 minutes when converted.
    QTest::newRow("decimal without colon") << "1,5" << "" << "";
}

void TestDurationText::readable()
{
    QFETCH(QString, text);
    QFETCH(QString, longForm);
    QFETCH(QString, shortForm);
    QCOMPARE(XAHelper::readableStringFromDurationString(text, false), longForm);
    QCOMPARE(XAHelper::readableStringFromDurationString(text, true), shortForm);
}

QUENMARK_TEST_MAIN(TestDurationText)
#include "tst_durationtext.moc"

// LocaleHelper: the formats, their refusals, the picker labels and the
// translated order of dates and first day of the week.
#include "TestEnvironment.h"

#include "core/LocaleHelper.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"

#include <QTranslator>

namespace {
// Answers the texts of the context "LocaleHelper" from a table.
class TableTranslator : public QTranslator
{
public:
    // Maps source text to translation. A text that is not in the table gives a null string, which
    // Qt takes as "not translated" and answers with the source text.
    QHash<QString, QString> table;
    // A QTranslator without a loaded file calls itself empty, and installTranslator would then
    // return false and announce no language change.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        if (qstrcmp(context, "LocaleHelper") != 0)
            return QString();
        return table.value(QString::fromUtf8(sourceText));
    }
};

// Kept outside the class because a Qt message handler is a plain function and cannot carry state
// of its own.
QStringList s_warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Other messages are dropped, so that debug output cannot upset the exact comparison in
    // refusedFormats.
    if (type == QtWarningMsg)
        s_warnings << message;
}
} // namespace

class TestLocaleHelper : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row. 7 March 2024 is a Thursday, and the expected texts below are
    // worked out from that day and from 9:41:05.
    void init() { XAClock::setFixedNow(QDateTime(QDate(2024, 3, 7), QTime(9, 41, 5))); }
    void cleanup() { XAClock::setFixedNow(QDateTime()); }

    void pickerLabels_data();
    void pickerLabels();
    void formats_data();
    void formats();
    void refusedFormats_data();
    void refusedFormats();
    void translatedOrderAndWeekStart_data();
    void translatedOrderAndWeekStart();
    void decimalPointAndStoredDates();
    void enumsReachQml();
};

// Only the current day gets a word. One day on is 8 March, a Friday, and gives "Fri 8 Mar"; two
// days back is 5 March, a Tuesday.
void TestLocaleHelper::pickerLabels_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("label");
    QTest::newRow("today") << 0 << "Today";
    QTest::newRow("tomorrow") << 1 << "Fri 8 Mar";
    QTest::newRow("two days back") << -2 << "Tue 5 Mar";
}

void TestLocaleHelper::pickerLabels()
{
    QFETCH(int, days);
    QFETCH(QString, label);
    LocaleHelper helper;
    QCOMPARE(helper.pickerDateByDaysFromNow(days), label);
    // The same day given as a date must read the same as when it is counted from the fixed now.
    QCOMPARE(helper.pickerDate(QDate(2024, 3, 7).addDays(days)), label);
}

void TestLocaleHelper::formats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    // The long and short forms are taken from the default locale, as their exact text is the
    // locale's matter. The other rows are fixed English texts, so they need an English default
    // locale.
    const QLocale l;
    const QDate d(2024, 3, 7);
    const QTime t(9, 41, 5);
    QTest::newRow("DateFullLong") << int(LocaleHelper::DateFullLong) << l.toString(d, QLocale::LongFormat);
    QTest::newRow("DateFullShort") << int(LocaleHelper::DateFullShort) << l.toString(d, QLocale::ShortFormat);
    QTest::newRow("DateWeekdayMonthDate") << int(LocaleHelper::DateWeekdayMonthDate) << "Thursday, March 7";
    QTest::newRow("DateWeekdayDateShort") << int(LocaleHelper::DateWeekdayDateShort) << "Thu 7";
    QTest::newRow("DateMonthYear") << int(LocaleHelper::DateMonthYear) << "March 2024";
    QTest::newRow("DateDay") << int(LocaleHelper::DateDay) << "7";
    QTest::newRow("DateMonth") << int(LocaleHelper::DateMonth) << "March";
    QTest::newRow("DateMonthShort") << int(LocaleHelper::DateMonthShort) << "Mar";
    QTest::newRow("DateYear") << int(LocaleHelper::DateYear) << "2024";
    QTest::newRow("TimeFullLong") << int(LocaleHelper::TimeFullLong) << l.toString(t, QLocale::LongFormat);
    QTest::newRow("TimeFullShort") << int(LocaleHelper::TimeFullShort) << l.toString(t, QLocale::ShortFormat);
    QTest::newRow("DateTimeFullLong") << int(LocaleHelper::DateTimeFullLong)
                                      << l.toString(QDateTime(d, t), QLocale::LongFormat);
    QTest::newRow("DateTimeFullShort") << int(LocaleHelper::DateTimeFullShort)
                                       << l.toString(QDateTime(d, t), QLocale::ShortFormat);
}

void TestLocaleHelper::formats()
{
    QFETCH(int, format);
    QFETCH(QString, expected);
    LocaleHelper helper;
    const QDate d(2024, 3, 7);
    const QTime t(9, 41, 5);
    QString viaValue;
    QString viaNow;
    // The format numbers run in blocks: dates below DateEND, then times below TimeEND, then
    // date-times. This order picks the pair of calls, one given the value and one reading the
    // fixed clock, and both must give the same text.
    if (format < LocaleHelper::DateEND) {
        viaValue = helper.localDate(d, format);
        viaNow = helper.currentDate(format);
    } else if (format < LocaleHelper::TimeEND) {
        viaValue = helper.localTime(t, format);
        viaNow = helper.currentTime(format);
    } else {
        viaValue = helper.localDateTime(QDateTime(d, t), format);
        viaNow = helper.currentDateTime(format);
    }
    QCOMPARE(viaValue, expected);
    QCOMPARE(viaNow, expected);
}

// Numbers at the edges of a block are refused, and so are 14 for a date, 2 for a time and 15 for a
// date-time, which lie inside the enum as a whole but not in the block of the kind asked for.
void TestLocaleHelper::refusedFormats_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("warning");
    QTest::newRow("date 0") << "date" << 0 << "LocaleHelper: invalid date format: 0";
    QTest::newRow("date 12") << "date" << 12 << "LocaleHelper: invalid date format: 12";
    QTest::newRow("date 14") << "date" << 14 << "LocaleHelper: invalid date format: 14";
    // 10 and 11 pass the range check but have no format text, hence the other warning. 11 is
    // DateWeekYearShort, as enumsReachQml shows.
    QTest::newRow("date 10") << "date" << 10 << "LocaleHelper: unexpected format string";
    QTest::newRow("date 11") << "date" << 11 << "LocaleHelper: unexpected format string";
    QTest::newRow("time 13") << "time" << 13 << "LocaleHelper: invalid time format: 13";
    QTest::newRow("time 16") << "time" << 16 << "LocaleHelper: invalid time format: 16";
    QTest::newRow("time 2") << "time" << 2 << "LocaleHelper: invalid time format: 2";
    QTest::newRow("datetime 17") << "datetime" << 17 << "LocaleHelper: invalid datetime format: 17";
    QTest::newRow("datetime 20") << "datetime" << 20 << "LocaleHelper: invalid datetime format: 20";
    QTest::newRow("datetime 15") << "datetime" << 15 << "LocaleHelper: invalid datetime format: 15";
}

void TestLocaleHelper::refusedFormats()
{
    QFETCH(QString, kind);
    QFETCH(int, format);
    QFETCH(QString, warning);
    LocaleHelper helper;
    s_warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    // A start value that is not empty, so the check for an empty result proves that the call
    // returned one.
    QString result = QStringLiteral("not called");
    if (kind == "date")
        result = helper.localDate(QDate(2024, 3, 7), format);
    else if (kind == "time")
        result = helper.localTime(QTime(9, 41), format);
    else
        result = helper.localDateTime(QDateTime(QDate(2024, 3, 7), QTime(9, 41)), format);
    // Restored before the comparisons, because a failing QCOMPARE leaves the function at once and
    // the collecting handler would stay installed.
    qInstallMessageHandler(previous);
    QCOMPARE(result, QString());
    // Comparing the whole list demands exactly one warning, with nothing before or after it.
    QCOMPARE(s_warnings, QStringList{warning});
}

// An empty cell means that no translation is offered. The two settings treat a bad translation
// differently: a bad order gives an empty text, while a bad week start falls back to 1.
void TestLocaleHelper::translatedOrderAndWeekStart_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("weekStart");
    QTest::addColumn<QString>("expectedOrder");
    QTest::addColumn<int>("expectedWeekStart");
    // The source texts "mdy" and "1" are themselves the defaults, so without a translation they
    // come through as they are.
    QTest::newRow("untranslated") << "" << "" << "mdy" << 1;
    QTest::newRow("dmy, Monday") << "dmy" << "2" << "dmy" << 2;
    QTest::newRow("ymd, Saturday") << "ymd" << "7" << "ymd" << 7;
    QTest::newRow("too long, not a digit") << "day-month-year" << "Mon" << "" << 1;
    // "mdd" has the right length but lacks the y, and 0 lies just below the accepted days 1 to 7.
    QTest::newRow("no y, zero") << "mdd" << "0" << "" << 1;
    // An unusual order is accepted as long as d, m and y are all there; 8 lies just above the last
    // day.
    QTest::newRow("eight") << "dym" << "8" << "dym" << 1;
}

void TestLocaleHelper::translatedOrderAndWeekStart()
{
    QFETCH(QString, order);
    QFETCH(QString, weekStart);
    QFETCH(QString, expectedOrder);
    QFETCH(int, expectedWeekStart);
    TableTranslator translator;
    if (!order.isEmpty())
        translator.table.insert("mdy", order);
    if (!weekStart.isEmpty())
        translator.table.insert("1", weekStart);
    // Set for every row, so that "Heute" proves the translator was in use even where the order and
    // week start are left untranslated.
    translator.table.insert("Today", "Heute");
    QCoreApplication::installTranslator(&translator);
    LocaleHelper helper;
    const QString gotOrder = helper.numericDateOrder();
    const int gotWeekStart = helper.firstDayOfWeek();
    const QString today = helper.pickerDate(QDate(2024, 3, 7));
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(gotOrder, expectedOrder);
    QCOMPARE(gotWeekStart, expectedWeekStart);
    QCOMPARE(today, QStringLiteral("Heute"));
}

// The stored dates are compared with what XAHelper returns, not with fixed texts: the helper must
// pass the text on unchanged, with false as the default of its second argument.
void TestLocaleHelper::decimalPointAndStoredDates()
{
    LocaleHelper helper;
    QCOMPARE(helper.decimalPoint(), QStringLiteral("."));
    const QString stored = QStringLiteral("2024-03-07 08:41:05 +0000");
    QCOMPARE(helper.sqlDateToLocaleDate(stored), XAHelper::sqlDateToLocaleDate(stored, false, false));
    QCOMPARE(helper.sqlDateToLocaleDate(stored, true), XAHelper::sqlDateToLocaleDate(stored, true, false));
    QCOMPARE(helper.sqlDateToLocaleAdjustedDate(stored), XAHelper::sqlDateToLocaleAdjustedDate(stored));
}

void TestLocaleHelper::enumsReachQml()
{
    const QMetaObject &mo = LocaleHelper::staticMetaObject;
    // An enum unknown to the meta-object gives an invalid QMetaEnum, whose keyToValue returns -1,
    // so a lost registration fails here as a changed number does.
    const QMetaEnum formats = mo.enumerator(mo.indexOfEnumerator("DateTimeFormat"));
    QCOMPARE(formats.keyToValue("DateWeekYearShort"), 11);
    QCOMPARE(formats.keyToValue("DateTimeEND"), 20);
    const QMetaEnum days = mo.enumerator(mo.indexOfEnumerator("DayOfWeek"));
    // Days count from Sunday as 1, unlike Qt::DayOfWeek, where Monday is 1. This is the numbering
    // of firstDayOfWeek, where "2" stands for Monday.
    QCOMPARE(days.keyToValue("DaySunday"), 1);
    QCOMPARE(days.keyToValue("DaySaturday"), 7);
}

QUENMARK_TEST_MAIN(TestLocaleHelper)
#include "tst_localehelper.moc"

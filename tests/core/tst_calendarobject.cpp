// CalendarObject: the four values, the short lists that give empty texts,
// and the one writable value with its signal.
#include "TestEnvironment.h"

#include "core/CalendarObject.h"

// Checks that a calendar built from a list of four values hands them back in order, and that too
// short a list yields empty texts and an invalid colour. A signal spy counts the notifications
// sent when the display text is written.
class TestCalendarObject : public QObject
{
    Q_OBJECT

private slots:
    void values();
    void shortListsGiveEmptyTexts_data();
    void shortListsGiveEmptyTexts();
};

void TestCalendarObject::values()
{
    CalendarObject calendar({"UNDEFINED", "Work", "work-id", QColor("#3d7bd9")});
    QCOMPARE(calendar.displayCalendar(), QStringLiteral("UNDEFINED"));
    QCOMPARE(calendar.title(), QStringLiteral("Work"));
    QCOMPARE(calendar.calendarIdentifier(), QStringLiteral("work-id"));
    QCOMPARE(calendar.calendarColor(), QColor("#3d7bd9"));

    QSignalSpy spy(&calendar, &CalendarObject::displayCalendarChanged);
    QVERIFY(calendar.setProperty("displayCalendar", "YES"));
    QCOMPARE(calendar.displayCalendar(), QStringLiteral("YES"));
    // The text is already YES, yet this write must signal too: one signal for the property write
    // plus one for this call gives 2.
    calendar.setDisplayCalendar("YES");
    QCOMPARE(spy.count(), 2);
}

void TestCalendarObject::shortListsGiveEmptyTexts_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("none") << QVariantList();
    QTest::newRow("two") << QVariantList{"YES", "Work"};
}

void TestCalendarObject::shortListsGiveEmptyTexts()
{
    QFETCH(QVariantList, values);
    CalendarObject calendar(values);
    QSignalSpy spy(&calendar, &CalendarObject::displayCalendarChanged);
    // With too few values the write is dropped without a signal, even for the row whose first
    // value is YES.
    calendar.setDisplayCalendar("NO");
    QCOMPARE(spy.count(), 0);
    QCOMPARE(calendar.displayCalendar(), QString());
    QCOMPARE(calendar.title(), QString());
    QCOMPARE(calendar.calendarIdentifier(), QString());
    QVERIFY(!calendar.calendarColor().isValid());
}

QUENMARK_TEST_MAIN(TestCalendarObject)
#include "tst_calendarobject.moc"

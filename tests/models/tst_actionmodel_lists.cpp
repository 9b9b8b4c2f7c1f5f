// Every kind of list of the task model over one fixture database, under two
// time zones with a pinned clock: which rows load, how they nest and in which
// order, with section, grouping and Recently Completed rows. Each model is
// also run through QAbstractItemModelTester while it loads, resets and
// signals layout and data changes.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

class TestActionModelLists : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void lists_data();
    void lists();
    void dayBoundariesAreLocal_data();
    void dayBoundariesAreLocal();
    void emptyDateTextIsNoDate_data();
    void emptyDateTextIsNoDate();
};

void TestActionModelLists::cleanup()
{
    TestEnvironment::setTimeZone("Europe/Berlin");
    XAClock::setFixedNow(QDateTime());
    TestDatabase::closeMaster();
}

void TestActionModelLists::lists_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<ViewCase>("viewCase");
    QTest::addColumn<QString>("expected");

    const QString alphaRC = QStringLiteral("#RC(A4,A12)");
    const QString sortRC = QStringLiteral("#RC(S6)");

    struct Row
    {
        const char *name;
        ViewCase viewCase;
        QString expected;
    };
    const QList<Row> rows = {
        // Projects: subtasks nest, completed and deleted tasks and those above
        // the protection ceiling stay out; the completed ones follow in the
        // Recently Completed section, under the same ceiling.
        {"project", view("P-ALPHA"), "A1(A11(A111)),A7,A6,A2," + alphaRC},
        {"project, level 5 unlocked", view("P-ALPHA").auth(5), "A1(A11(A111)),A7,A6,A3,A2,#RC(A4,A12,A8)"},
        {"project, open and completed", view("P-ALPHA").done(3), "A1(A11(A111),A12),A7,A6,A2,A4," + alphaRC},
        {"project, completed only", view("P-ALPHA").done(2), "A4," + alphaRC},
        {"project, without Recently Completed", view("P-ALPHA").noRC(), "A1(A11(A111)),A7,A6,A2"},
        {"project, flat structure", view("P-ALPHA").flat(1), "A111,A1,A11,A7,A6,A2," + alphaRC},
        {"project, sub-folders in place", view("P-ALPHA").places(1),
         "A1(A11(A111)),A7,A6,A2,#S:P-ALPHA-B(AB1,#RC(AB2)),#S:P-ALPHA-A(AA1,#S:P-ALPHA-A1(AA11))," + alphaRC},
        {"project, sub-folders joined under a scope-bar project", view("P-ALPHA").places(1).scope("P-ALPHA-A", ""),
         "#RC(AB2),AA1," + alphaRC},
        {"project, cycle of sub-projects", view("P-LOOP-1").places(1), "#S:P-LOOP-2"},
        {"project, grouped", view("P-SORT").group(1), "#G:P-SORT,S5,S4,S3,S2,S1," + sortRC},
        {"project, scope-bar context lists flat", view("P-BETA").scope("", "C-OFFICE"), "B2"},
        {"project, tasks without a live context", view("P-BETA").scope("", "INTERNAL DISPLAY NONE"),
         "B10,B8,B1S,B6,B3,B9"},
        {"project, Action kind", view("P-ALPHA").aid(1).flat(1), "A111,A1,A11,A2," + alphaRC},
        {"project, Information kind", view("P-ALPHA").aid(2).flat(1), "A6," + alphaRC},
        {"project, Decision kind", view("P-ALPHA").aid(4).flat(1), "A7," + alphaRC},
        {"project, Intelligent Action", view("P-ALPHA").aid(8).flat(1), "A1," + alphaRC},
        {"project, one row per level", view("P-ALPHA").done(3).limit(1), "A1(A11(A111))," + alphaRC},
        {"shared project", view("P-SHARED").lf(3), "SH1"},
        {"dashboard panel with sub-projects", view("P-ALPHA").lf(2).places(1), "~A1,A2,A6,A7,AA1,AA11,AB1"},

        // Sort orders 0 to 6, manual order with a row limit, no order.
        {"sort 0 flagged", view("P-SORT").sort(0), "S3,S4,S2,S1,S5," + sortRC},
        {"sort 0 with completed", view("P-SORT").sort(0).done(3), "S3,S4,S2,S1,S5,S6," + sortRC},
        {"sort 1 priority", view("P-SORT").sort(1), "S1,S4,S5,S3,S2," + sortRC},
        {"sort 2 most recent", view("P-SORT").sort(2), "S2,S5,S3,S4,S1," + sortRC},
        {"sort 3 due next", view("P-SORT").sort(3), "S5,S1,S4,S3,S2," + sortRC},
        {"sort 4 alphabetical", view("P-SORT").sort(4), "S5,S4,S3,S2,S1," + sortRC},
        {"sort 5 manual", view("P-SORT").sort(5), "S2,S4,S1,S3,S5," + sortRC},
        {"sort 5 manual, two rows", view("P-SORT").sort(5).limit(2), "S2,S4," + sortRC},
        {"sort 6 due last", view("P-SORT").sort(6), "S2,S3,S4,S1,S5," + sortRC},
        {"sort 7 none", view("P-SORT").sort(7), "~S1,S2,S3,S4,S5,#RC(S6)"},

        // Fixed lists.
        {"inbox", view("GLOBAL INBOX"), "I1,I2(I2S)"},
        {"trash", view("GLOBAL DELETED"), "A5,T1"},
        {"trash, level 5 unlocked", view("GLOBAL DELETED").auth(5), "A5,T2,T1"},
        {"completed", view("GLOBAL COMPLETED"), "AB2,A4,S6,A12"},

        // Date lists (review, start and due dates unless narrowed).
        // B2 at 23:59:30 is today's: a day's end takes in its whole last minute.
        {"today", view("INTERNAL REVIEW TODAY"), "S5,A1,A7,B1,B3,B2,X1,X3"},
        {"today, manual order", view("INTERNAL REVIEW TODAY").sort(5), "X3,B1,A1,A7,B3,S5,X1,B2"},
        {"tomorrow", view("INTERNAL REVIEW TOMORROW"), "A2,S2,S1"},
        {"+2 days", view("INTERNAL REVIEW +2 DAYS"), "A2,B7,S4,S3"},
        {"this week", view("INTERNAL REVIEW THIS WEEK"), "S5,A1,A7,A2,B8,B4,B1,B7,B6,B3,B2,S4,S3,X1,S2,S1,X3"},
        {"this week, review dates only", view("INTERNAL REVIEW THIS WEEK").review(1),
         "S5,A1,A2,B4,B1,B7,B3,B2,S4,X1,S2,S1,X3"},
        {"overdue", view("INTERNAL REVIEW OVERDUE"), "B4,B6,B3"},
        {"someday", view("INTERNAL REVIEW SOMEDAY"), "AA1,AA11,AB1,AC1,A111,A11,A6,B10,B5,B1S,B9,X2,I1,I2,I2S,SH1"},
        {"next steps, 14 days", view("INTERNAL REVIEW NEXT STEPS").window("d0", "d14e").review(1),
         // The daily B6 stands as a virtual row on each of the 15 days.
         "B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,S5,A1(A11(A111)),A2,B1(B1S),B7,B3,B2,S4,X1(X2(X1(X2))),S2,S1,X3(X3(X3))"},
        {"next steps, grouped", view("INTERNAL REVIEW NEXT STEPS").window("d0", "d14e").review(1).group(1),
         "B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,#G:P-ALPHA,A1(A11(A111)),A2,#G:P-BETA,B1(B1S),B7,B3,B2,#G:P-CYC,X1(X2(X1(X2))),X3(X3(X3)),"
         "#G:P-SORT,S5,S4,S2,S1"},
        {"next steps, three rows per level", view("INTERNAL REVIEW NEXT STEPS").window("d0", "d14e").review(1).limit(3),
         "B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,B6,S5,A1(A11(A111)),A2"},
        {"next steps, window with completions", view("INTERNAL REVIEW NEXT STEPS").window("d-3", "d0e").review(1),
         "B6,B6,S5,A1(A11(A111)),B4,B1(B1S),B3,B2,X1(X2(X1(X2))),X3(X3(X3)),#RC(AB2,A4,S6,A12)"},
        {"next steps, overdue window", view("INTERNAL REVIEW NEXT STEPS").window("1901", "d0").review(1), "B6,B4,B3"},
        {"next steps, no window", view("INTERNAL REVIEW NEXT STEPS"),
         "AA1,AA11,AB1,AC1,A111,A11(A111),A6,B10,B5,B1S,B9,X2(X1(X2(X1))),I1,I2(I2S),I2S,SH1,#RC(AB2,A4,S6,A12)"},
        {"next steps, open end", view("INTERNAL REVIEW NEXT STEPS").window("d2", "open").review(4).scope("P-SORT", ""),
         "S5,S4,S3,S1"},
        {"next steps, open and completed up to today", view("INTERNAL REVIEW NEXT STEPS").window("", "d0e").review(1).done(3)
             .scope("P-SORT", ""),
         "S5,S6,#RC(AB2,A4,S6,A12)"},
        {"duration, none set", view("INTERNAL REVIEW DURATION").scope("P-BETA", ""), "B10,B8,B4,B1,B1S,B7,B3,B2,B9"},
        {"duration, set up to 60", view("INTERNAL REVIEW DURATION").dur(0, 60), "B5"},
        {"duration, from 31", view("INTERNAL REVIEW DURATION").dur(31, -1), "B6"},
        {"duration, up to 30", view("INTERNAL REVIEW DURATION").dur(-1, 30), "B5"},

        // Flag, priority, repeating and everything lists.
        {"flagged", view("INTERNAL REVIEW FLAGGED"), "A1,B7,S2"},
        {"important", view("INTERNAL REVIEW IMPORTANT"), "A1,B7,S2"},
        {"urgent", view("INTERNAL REVIEW URGENT"), "B1,S4"},
        {"urgent and important", view("INTERNAL REVIEW URGENT AND IMPORTANT"), "B3,S3"},
        {"priority", view("INTERNAL REVIEW PRIORITY").scope("P-SORT", ""), "S5,S4,S3,S2,S1"},
        {"repeating", view("INTERNAL REVIEW REPEATING"), "B6"},
        {"everything", view("INTERNAL REVIEW EVERYTHING").scope("P-ALPHA", ""), "A111,A1,A11,A7,A6,A2"},

        // Contexts: every level, each task once, sub-contexts as sections.
        {"context", view("C-HOME").lf(1), "A1,A11,B4,B1"},
        {"context, open and completed", view("C-HOME").lf(1).done(3), "A1,A11,B4,B1,A4"},
        {"context, manual order", view("C-HOME").lf(1).sort(5), "B4,A11,B1,A1"},
        {"context, sub-contexts in place", view("C-HOME").lf(1).places(2), "A1,A11,B4,B1,#S:C-ATTIC(B5),#S:C-GARAGE(A2)"},
        {"context, cycle of sub-contexts", view("C-CYC-1").lf(1).places(2), "#S:C-CYC-2"},

        // Swim lanes: top-level tasks of the lane, or of no lane.
        {"swim lane", view("P-BETA").lf(4).lane("K-DOING"), "B1,B7"},
        {"swim lane, manual order", view("P-BETA").lf(4).lane("K-DOING").sort(5), "B7,B1"},
        {"backlog", view("P-BETA").lf(4).lane("INTERNAL SWIMLANE BACKLOG"), "B10,B8,B5,B4,B6,B3,B2,B9"},

        // The four matrix quadrants.
        {"matrix important", view("P-SORT").lf(5), "S2"},
        {"matrix urgent", view("P-SORT").lf(6), "S4"},
        {"matrix urgent and important", view("P-SORT").lf(7), "S3"},
        {"matrix neither", view("P-SORT").lf(8), "S5,S1"},

        // Searches: every live task that matches, flat.
        {"search", view("P-ALPHA").search("alpha one"), "A1,A11,A12"},
        {"search, completed filter", view("P-ALPHA").search("alpha one").filter("searchFilterForCompleted", 1), "A12"},
        {"search, open filter", view("P-ALPHA").search("alpha one").filter("searchFilterForCompleted", 0), "A1,A11"},
        {"search, urgent filter", view("P-ALPHA").search("be").filter("searchFilterForEisenhower", 2), "B1"},
        {"search, with a quote", view("P-ALPHA").search("it's"), "B9"},
        {"search, percent sign", view("P-ALPHA").search("50%"), "B10"},
        {"search, underscore wildcard", view("P-ALPHA").search("be_a"), "B10,B8,B5,B4,B1,B1S,B7,B6,B3,B2,B9"},
        {"search, row limit", view("P-ALPHA").search("be_a").limit(2), "B10,B8"},
        {"search in a swim lane", view("P-BETA").lf(4).lane("K-DOING").search("beta"), "B1,B1S,B7"},
        {"search in a swim lane, scope-bar context", view("P-BETA").lf(4).lane("K-DOING").search("beta").scope("", "C-HOME"),
         "B1"},
    };

    for (const QByteArray zone : {QByteArray("Europe/Berlin"), QByteArray("Asia/Kolkata")}) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", zone.constData(), row.name) << zone << row.viewCase << row.expected;
    }
}

void TestActionModelLists::lists()
{
    QFETCH(QByteArray, zone);
    QFETCH(ViewCase, viewCase);
    QFETCH(QString, expected);

    TestEnvironment::setTimeZone(zone);
    QSqlDatabase db = build();
    QVERIFY(db.isOpen());
    // The fixture's lane as the board stores a lane: one of Beta's (a lane of
    // no project leaves its tasks in the backlog).
    QVERIFY(QSqlQuery(db).exec(
        QStringLiteral("update aikanbanstreams set ASSOC_TYPE='P', ASSOC_TARGET='P-BETA' where uid='K-DOING'")));
    const auto cacheSize = [&db]() {
        QSqlQuery query(db);
        return query.exec(QStringLiteral("PRAGMA cache_size")) && query.next() ? query.value(0).toString()
                                                                               : QString();
    };
    const QString cacheBefore = cacheSize();
    QVERIFY(!cacheBefore.isEmpty());

    std::unique_ptr<ActionModel> model(makeModel(db, viewCase));
    // A load leaves the connection's page cache as large as it found it.
    QCOMPARE(cacheSize(), cacheBefore);
    QString actual = treeText(model.get());
    if (expected.startsWith(QLatin1Char('~'))) {
        // Rows whose sort keys tie: compare the set of top-level rows.
        QStringList want = expected.mid(1).split(QLatin1Char(','));
        QStringList got = actual.split(QLatin1Char(','));
        want.sort();
        got.sort();
        QCOMPARE(got, want);
    } else {
        QCOMPARE(actual, expected);
    }

    // The Qt model contract holds while the model loads and changes.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->reloadItems();
    QCOMPARE(treeText(model.get()).split(QLatin1Char(',')).size(), actual.split(QLatin1Char(',')).size());
    model->reload();
    if (model->rowCount() > 0) {
        model->reloadIndex(model->index(0, 0));
        model->reloadItemAtIndex(model->index(model->rowCount() - 1, 0));
    }
    model->reloadItemWithUID(QStringLiteral("NO SUCH TASK"), true);
}

void TestActionModelLists::dayBoundariesAreLocal_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("utcDayOfLocalMidnight");
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << QStringLiteral("2024-03-12 23:00:00 +0000");
    QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << QStringLiteral("2024-03-12 18:30:00 +0000");
}

// Local midnight is stored on the previous UTC day and still counts as
// today; a day's end is written 23:59 and its whole last minute belongs to
// the day (23:59:30 is today's, not in no list at all).
void TestActionModelLists::dayBoundariesAreLocal()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, utcDayOfLocalMidnight);

    TestEnvironment::setTimeZone(zone);
    QSqlDatabase db = build();
    QCOMPARE(at(0, 0, 0), utcDayOfLocalMidnight);

    std::unique_ptr<ActionModel> today(makeModel(db, view("INTERNAL REVIEW TODAY").scope("P-BETA", "")));
    QCOMPARE(treeText(today.get()), QStringLiteral("B1,B3,B2")); // 23:59:00, 00:00:00 and 23:59:30 in
    std::unique_ptr<ActionModel> tomorrow(makeModel(db, view("INTERNAL REVIEW TOMORROW").scope("P-BETA", "")));
    QCOMPARE(treeText(tomorrow.get()), QString());              // 23:59:30 is not tomorrow
    std::unique_ptr<ActionModel> overdue(makeModel(db, view("INTERNAL REVIEW OVERDUE").scope("P-BETA", "")));
    QCOMPARE(treeText(overdue.get()), QStringLiteral("B4,B6,B3")); // today 00:00:00 is overdue

    QCOMPARE(ActionModel::getStartDateTime("INTERNAL REVIEW TODAY"), local(0, 0, 0));
    QCOMPARE(ActionModel::getEndDateTime("INTERNAL REVIEW TODAY"), local(0, 23, 59));
}

void TestActionModelLists::emptyDateTextIsNoDate_data()
{
    QTest::addColumn<ViewCase>("viewCase");
    QTest::newRow("today") << view("INTERNAL REVIEW TODAY");
    QTest::newRow("tomorrow") << view("INTERNAL REVIEW TOMORROW");
    QTest::newRow("+2 days") << view("INTERNAL REVIEW +2 DAYS");
    QTest::newRow("this week") << view("INTERNAL REVIEW THIS WEEK");
    QTest::newRow("overdue") << view("INTERNAL REVIEW OVERDUE");
    QTest::newRow("someday") << view("INTERNAL REVIEW SOMEDAY");
    QTest::newRow("someday, start dates") << view("INTERNAL REVIEW SOMEDAY").review(2);
    QTest::newRow("someday, due dates") << view("INTERNAL REVIEW SOMEDAY").review(4);
    QTest::newRow("someday with completed") << view("INTERNAL REVIEW SOMEDAY").done(3);
    QTest::newRow("next steps, no window") << view("INTERNAL REVIEW NEXT STEPS");
    QTest::newRow("next steps, 14 days") << view("INTERNAL REVIEW NEXT STEPS").window("d0", "d14e");
    QTest::newRow("next steps, overdue window") << view("INTERNAL REVIEW NEXT STEPS").window("1901", "d0");
    QTest::newRow("next steps, open end") << view("INTERNAL REVIEW NEXT STEPS").window("d2", "open");
    QTest::newRow("next steps, up to today with completed")
        << view("INTERNAL REVIEW NEXT STEPS").window("", "d0e").done(3);
    QTest::newRow("next steps, with completions") << view("INTERNAL REVIEW NEXT STEPS").window("d-3", "d0e").done(3);
    QTest::newRow("project, Intelligent Action") << view("P-BETA").aid(8).flat(1);
    QTest::newRow("inbox, Intelligent Action") << view("GLOBAL INBOX").aid(8).flat(1);
    QTest::newRow("everything") << view("INTERNAL REVIEW EVERYTHING");
    // The date sort orders put undated tasks where they put NULL dates.
    for (int order : {0, 1, 3, 6}) {
        QTest::addRow("project, sort %d", order) << view("P-SORT").sort(order);
        QTest::addRow("project with completed, sort %d", order) << view("P-BETA").sort(order).done(3);
        QTest::addRow("context, sort %d", order) << view("C-HOME").lf(1).sort(order);
    }
}

// A date column holding the empty text (as a partner or an older file may
// leave it) means no date, as NULL does: every date list shows such a task
// where it shows its twin without a date, and a repeating task without a
// start or reminder has no occurrences either way.
void TestActionModelLists::emptyDateTextIsNoDate()
{
    QFETCH(ViewCase, viewCase);
    QSqlDatabase db = build();
    // Undated tasks of each kind: open, a repeating one, a completed one.
    QVERIFY(db.transaction());
    task(db, "E1", "P-BETA", "Empty dates");
    task(db, "E2", "P-BETA", "Empty dates, repeating", {{"repeat", "d01"}});
    task(db, "E3", "GLOBAL INBOX", "Empty dates in the inbox");
    task(db, "E4", "P-BETA", "Empty dates, completed", {{"completed_dt", at(0, 8, 0)}});
    QVERIFY(db.commit());
    std::unique_ptr<ActionModel> withNull(makeModel(db, viewCase));
    const QString expected = treeText(withNull.get());
    withNull.reset();
    for (const char *column : {"review_dt", "start_dt", "end_dt"}) {
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("update aiitems set %1='' where %1 is null").arg(QLatin1String(column))));
    }
    std::unique_ptr<ActionModel> withEmpty(makeModel(db, viewCase));
    QCOMPARE(treeText(withEmpty.get()), expected);
}

QUENMARK_TEST_MAIN(TestActionModelLists)
#include "tst_actionmodel_lists.moc"

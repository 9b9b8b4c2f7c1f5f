// Two computers of one account change the same task while the service is
// out of reach, then sync through the fake service on 127.0.0.1, in either
// order, with or without the program started again between the change and
// the sync. After both have synced twice, both libraries and the service
// hold the same row; a column only one side changed has that side's value;
// a column both changed has the later change, and the other computer's
// value is told once.
#include "CloudFixture.h"
#include "CloudProfiles.h"
#include "FakeCloudServer.h"
#include "TestEnvironment.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "sync/XACloudRowMerge.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {
// A value as the program reads it: NULL and the empty text alike, a date by
// the moment it names, a whole number without a fraction.
QString comparable(const QString &column, const QVariant &value)
{
    // A column missing from a row arrives here as an invalid QVariant, so it equals NULL and the
    // empty text. Rows with different sets of columns still match as long as the extra ones are
    // empty.
    if (!value.isValid() || value.isNull())
        return QString();
    const QString text = value.toString();
    // Two spellings of one moment come out alike: "2027-02-01 10:00:00 +0100" and "2027-02-01
    // 09:00:00 +0000" both give 2027-02-01T09:00:00Z. Text in such a column that does not parse as
    // a date falls through and is compared as it stands.
    if (column.endsWith(QLatin1String("_dt")) && !text.isEmpty()) {
        const QDateTime moment = XAHelper::sqlDateToQDateTime(text);
        if (moment.isValid())
            return moment.toUTC().toString(Qt::ISODate);
    }
    bool number = false;
    const double d = text.toDouble(&number);
    // Text is left alone even when it looks like a number, so a task named "007" does not become
    // 7. A stored 1.0 gives "1" and so equals the text "1".
    if (number && value.type() != QVariant::String && d == qint64(d))
        return QString::number(qint64(d));
    return text;
}

// The order of these three times matters. The task exists before either change, and A's change is
// an hour older than B's, so B's value has to win in concurrentEdits() when both change one
// column.
const char *const created = "2027-01-04 08:00:00 +0000";
const char *const changedOnA = "2027-01-05 09:00:00 +0000";
const char *const changedOnB = "2027-01-05 10:00:00 +0000";
} // namespace

// Qt Test calls each slot once per row of its _data slot, with init() and cleanup() around every
// row. rowMerge() calls the merge directly on values; the other tests work on whole libraries and
// let the controllers push and pull through the fake service, then compare rows.
class TestCloudMerge : public QObject
{
    Q_OBJECT

    CloudFixture m_cloud;
    // Set by init() for each row from the server just started; every profile a test adds gets this
    // one token, which is what makes them computers of the same account.
    QString m_token;

    // The first column where two rows differ as the program reads them
    // ("" when none).
    static QString difference(const QVariantMap &a, const QVariantMap &b)
    {
        // The keys of both rows are joined so that a column only one of them has is compared too.
        // With a's keys alone, a value present only in b would go unnoticed.
        QStringList columns = a.keys() + b.keys();
        columns.removeDuplicates();
        for (const QString &column : columns)
            if (comparable(column, a.value(column)) != comparable(column, b.value(column)))
                return QStringLiteral("%1: %2 / %3").arg(column, a.value(column).toString(), b.value(column).toString());
        return QString();
    }

    // Computers of one account that all hold task T in project P1 (made on
    // the first, synced to each).
    void startWithTask(const QList<CloudProfiles::Profile *> &computers)
    {
        // The list must not be empty: its first computer makes the project and the task, and the
        // others get them only by syncing.
        CloudProfiles::Profile &maker = *computers.first();
        QVERIFY(m_cloud.profiles()->change(maker, "INSERT", "aiprojects", "P1",
                                            "insert into aiprojects (uid, name) values ('P1', 'Garden')", {}, created));
        // The note starts with text, so a later edit of it replaces a value both sides know
        // instead of filling an empty column.
        QVERIFY(m_cloud.profiles()->change(maker, "INSERT", "aiitems", "T",
                                            "insert into aiitems (uid, name, aiprojects_uid, priority, comment, created_dt) "
                                            "values ('T', 'Cut the hedge', 'P1', 1, 'Before May', ?)",
                                            {QString(created)}, created));
        // The maker comes first in the list, so its push is at the service before any other
        // computer pulls. With the maker last, the others would find nothing to pull and the name
        // check below would fail.
        for (CloudProfiles::Profile *computer : computers)
            QVERIFY2(m_cloud.profiles()->sync(*computer), qPrintable(computer->name));
        for (CloudProfiles::Profile *computer : computers)
            QCOMPARE(CloudProfiles::cell(computer->db, "select name from aiitems where uid='T'").toString(),
                     QString("Cut the hedge"));
    }

    // Every computer and the service hold the same task T, with the
    // expected columns; nothing waits to be pushed.
    void verifyAllHold(const QList<CloudProfiles::Profile *> &computers, const QVariantMap &expected)
    {
        // The first computer is the yardstick. The others are compared with it in full, and then
        // it and the service are compared with the expected values, so a wrong value shared by
        // every computer is still caught.
        const QVariantMap first = CloudProfiles::row(computers.first()->db, "aiitems", "T");
        for (CloudProfiles::Profile *computer : computers) {
            const QVariantMap row = CloudProfiles::row(computer->db, "aiitems", "T");
            const QString different = difference(first, row);
            QVERIFY2(different.isEmpty(), qPrintable(computer->name + ": " + different));
            // A row left in this table would be a change still to be pushed, which could alter the
            // service's row at the next sync even though everything looks equal now.
            QCOMPARE(CloudProfiles::cell(computer->db, "select count(*) from aisyncdispatch").toInt(), 0);
        }
        const QVariantMap service = m_cloud.server()->storedRow("aiitems", "T");
        // Only the columns named in expected are checked against fixed values; the loop after this
        // one covers the rest of the service's row by comparing it with the first computer.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            QVERIFY2(comparable(it.key(), first.value(it.key())) == comparable(it.key(), it.value()),
                     qPrintable(it.key() + ": " + first.value(it.key()).toString()));
            QVERIFY2(comparable(it.key(), service.value(it.key())) == comparable(it.key(), it.value()),
                     qPrintable(it.key() + " (service): " + service.value(it.key()).toString()));
        }
        // This runs over the service's columns, so a column that only the libraries have is not
        // held against it. The id column is skipped; the row is found by its uid on both sides.
        for (const QString &column : service.keys())
            if (column != "id")
                QVERIFY2(comparable(column, service.value(column)) == comparable(column, first.value(column)),
                         qPrintable(column));
    }

    // The told line says the value was kept.
    static bool keptIn(const QString &line, const QString &value)
    {
        // The value has to be escaped because the names used here contain parentheses: unescaped,
        // "Hedge (A)" would be read as a group and match "Hedge A" instead. Either word is
        // accepted, since it depends on which computer did the merge.
        return QRegularExpression(QLatin1Char('"') + QRegularExpression::escape(value) + "\" made (here|elsewhere) was kept")
            .match(line)
            .hasMatch();
    }

    // Each connection hangs on the controller the profile holds at this moment. A restart puts
    // another one in its place, so collectTold() has to be called again for that profile
    // afterwards. The list behind told must outlive the controllers connected to it.
    void collectTold(const QList<CloudProfiles::Profile *> &computers, QStringList *told)
    {
        for (CloudProfiles::Profile *computer : computers)
            connect(computer->cloud.get(), &XAPrivateCloudSyncController::mergeLossesFound, this,
                    [told](const QStringList &lines) { *told << lines; });
    }

private slots:
    // The service starts before the token is read, because the token comes from the running
    // server. As this happens for every data row, no task, token or stored row carries over from
    // one row to the next.
    void init()
    {
        QVERIFY(m_cloud.start({QStringLiteral("ann@example.org")}));
        m_token = m_cloud.server()->tokenOf(QStringLiteral("ann@example.org"));
    }

    // Qt Test calls this after a failed row as well, so the next init() does not meet a service
    // that is still running.
    void cleanup()
    {
        m_cloud.stop();
    }

    // The merge of one row: base copy, local row and pulled row, with the
    // times of each side's newest change.
    void rowMerge_data()
    {
        // The values streamed into each row below follow the order of these columns, and
        // rowMerge() fetches them by these names, so a new column has to be added in all three
        // places.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("base"); // empty: no base copy kept
        QTest::addColumn<QVariantMap>("local");
        QTest::addColumn<QVariantMap>("remote");
        QTest::addColumn<QString>("localTime");
        QTest::addColumn<QString>("remoteTime");
        QTest::addColumn<QVariantMap>("merged");
        QTest::addColumn<int>("losses");
        // True in each row where merged keeps a value of this side that the pulled row lacks, and
        // so something is left to push. It is false where merged equals the pulled row.
        QTest::addColumn<bool>("localLeft");
        const QString ten = "2027-01-05 10:00:00 +0000";
        const QString eleven = "2027-01-05 11:00:00 +0000";
        // The pulled priority is the text "1" while the library holds the number 1. That must not
        // count as a change, or it would show up as a loss.
        QTest::newRow("only the other side changed") << "aiitems" << QVariantMap{{"name", "a"}, {"priority", 1}}
            << QVariantMap{{"name", "a"}, {"priority", 1}} << QVariantMap{{"name", "b"}, {"priority", "1"}} << ten
            << eleven << QVariantMap{{"name", "b"}, {"priority", "1"}} << 0 << false;
        // Priority appears as 1.0, 1 and "1" and is still unchanged. The name stays "c" although
        // the other side's time is later: times count only when both sides changed the column.
        QTest::newRow("only this side changed") << "aiitems" << QVariantMap{{"name", "a"}, {"priority", 1.0}}
            << QVariantMap{{"name", "c"}, {"priority", 1}} << QVariantMap{{"name", "a"}, {"priority", "1"}} << ten
            << eleven << QVariantMap{{"name", "c"}, {"priority", "1"}} << 0 << true;
        // The base note is empty text and the local one NULL, which is no change here, so the
        // other side's "note" is taken without a loss. The local name is kept and has to be
        // pushed, hence the true at the end.
        QTest::newRow("each side a column") << "aiitems" << QVariantMap{{"name", "a"}, {"comment", ""}}
            << QVariantMap{{"name", "c"}, {"comment", QVariant()}} << QVariantMap{{"name", "a"}, {"comment", "note"}}
            << ten << eleven << QVariantMap{{"name", "c"}, {"comment", "note"}} << 0 << true;
        // The plain conflict: "c" at 10:00 here against "b" at 11:00 there gives "b" and one loss.
        // The next row swaps the two times and expects the opposite.
        QTest::newRow("both changed, the other later") << "aiitems" << QVariantMap{{"name", "a"}}
            << QVariantMap{{"name", "c"}} << QVariantMap{{"name", "b"}} << ten << eleven
            << QVariantMap{{"name", "b"}} << 1 << false;
        QTest::newRow("both changed, this side later") << "aiitems" << QVariantMap{{"name", "a"}}
            << QVariantMap{{"name", "c"}} << QVariantMap{{"name", "b"}} << eleven << ten
            << QVariantMap{{"name", "c"}} << 1 << true;
        // Without a time for the pulled change there is nothing to compare, and the local value
        // stands. The overwritten "b" is still counted as a loss.
        QTest::newRow("both changed, no time from the service") << "aiitems" << QVariantMap{{"name", "a"}}
            << QVariantMap{{"name", "c"}} << QVariantMap{{"name", "b"}} << ten << QString()
            << QVariantMap{{"name", "c"}} << 1 << true;
        // With equal times the values decide, not the side they came from: "c" beats "b". Two
        // computers that merge the same pair in opposite roles can therefore end with the same
        // value.
        QTest::newRow("both changed at the same time: the larger value") << "aiitems" << QVariantMap{{"name", "a"}}
            << QVariantMap{{"name", "b"}} << QVariantMap{{"name", "c"}} << ten << ten << QVariantMap{{"name", "c"}}
            << 1 << false;
        // Both sides went from "a" to "b", so there is no conflict, no loss and nothing to push,
        // whatever the times say.
        QTest::newRow("the same change on both sides") << "aiitems" << QVariantMap{{"name", "a"}}
            << QVariantMap{{"name", "b"}} << QVariantMap{{"name", "b"}} << ten << eleven
            << QVariantMap{{"name", "b"}} << 0 << false;
        // Taken by itself, the lane would go to this side, which changed it to K2 at 11:00, after
        // the other side's 10:00. But the other side moved the task to P2, and a lane of P1 must
        // not follow it there, so the lane comes with the project and no loss is counted.
        QTest::newRow("a move takes the lane along") << "aiitems"
            << QVariantMap{{"aiprojects_uid", "P1"}, {"kanban_uid", "K1"}}
            << QVariantMap{{"aiprojects_uid", "P1"}, {"kanban_uid", "K2"}}
            << QVariantMap{{"aiprojects_uid", "P2"}, {"kanban_uid", QVariant()}} << eleven << ten
            << QVariantMap{{"aiprojects_uid", "P2"}, {"kanban_uid", QVariant()}} << 0 << false;
        // Without a base copy the merge can't tell who changed a column, so both differing columns
        // count as losses. Priority goes to the later side and becomes 3, but the completion
        // survives although its side is the older one.
        QTest::newRow("no base copy: a completion here stands") << "aiitems" << QVariantMap()
            << QVariantMap{{"completed_dt", "2027-01-05 09:00:00"}, {"priority", 1}}
            << QVariantMap{{"completed_dt", ""}, {"priority", "3"}} << ten << eleven
            << QVariantMap{{"completed_dt", "2027-01-05 09:00:00"}, {"priority", "3"}} << 2 << true;
        // The deletion stands although this side's time is later. Flag and date travel together,
        // so the merged row never has one without the other, and the two columns count as a single
        // loss.
        QTest::newRow("no base copy: a deletion there stands, with its time") << "aiprojects" << QVariantMap()
            << QVariantMap{{"deleted_flag", QVariant()}, {"deleted_dt", QVariant()}, {"name", "P"}}
            << QVariantMap{{"deleted_flag", "1"}, {"deleted_dt", "2027-01-05 08:00:00 +0000"}, {"name", "P"}} << eleven
            << ten << QVariantMap{{"deleted_flag", "1"}, {"deleted_dt", "2027-01-05 08:00:00 +0000"}, {"name", "P"}}
            << 1 << false;
        // Both spellings name 09:00 UTC, so neither side changed the date. Compared as text, this
        // would look like a change made by the other side.
        QTest::newRow("a date by the moment it names") << "aiitems"
            << QVariantMap{{"end_dt", "2027-02-01 10:00:00 +0100"}} << QVariantMap{{"end_dt", "2027-02-01 10:00:00 +0100"}}
            << QVariantMap{{"end_dt", "2027-02-01 09:00:00 +0000"}} << ten << eleven
            << QVariantMap{{"end_dt", "2027-02-01 09:00:00 +0000"}} << 0 << false;
    }

    void rowMerge()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, base);
        QFETCH(QVariantMap, local);
        QFETCH(QVariantMap, remote);
        QFETCH(QString, localTime);
        QFETCH(QString, remoteTime);
        QFETCH(QVariantMap, merged);
        QFETCH(int, losses);
        QFETCH(bool, localLeft);
        // An empty base map stands for no base copy at all, so a data row can't describe a copy
        // without columns. Note the order of the arguments: the pulled row comes before the local
        // one, the reverse of the data columns.
        const XACloudRowMerge::Result result =
            XACloudRowMerge::merge(table, remote, local, base.isEmpty() ? std::nullopt : std::optional<QVariantMap>(base),
                                   localTime, remoteTime);
        // keys() of a QMap is sorted, so this compares the exact set of columns: one the merge
        // added or dropped fails here, even when its value is empty and the loop below would not
        // notice.
        QCOMPARE(result.values.keys(), merged.keys());
        for (const QString &column : merged.keys())
            QVERIFY2(comparable(column, result.values.value(column)) == comparable(column, merged.value(column)),
                     qPrintable(column + ": " + result.values.value(column).toString()));
        QCOMPARE(result.losses.size(), losses);
        QCOMPARE(result.localLeft, localLeft);
    }

    void concurrentEdits_data()
    {
        // Only the part between "set" and "where" is given here; concurrentEdits() adds the rest
        // of the statement and the uid.
        QTest::addColumn<QString>("onA"); // the statement on computer A (changed first)
        QTest::addColumn<QVariantList>("valuesA");
        QTest::addColumn<QString>("onB"); // the statement on computer B (changed later)
        QTest::addColumn<QVariantList>("valuesB");
        QTest::addColumn<QVariantMap>("expected"); // columns of the task at the end
        QTest::addColumn<int>("told"); // lines told of a change lost
        QTest::addColumn<bool>("aFirst");
        QTest::addColumn<bool>("restart");
        struct Case
        {
            // Kept as a char pointer and turned into text when the rows are named below.
            const char *name;
            QString onA;
            QVariantList valuesA;
            QString onB;
            QVariantList valuesB;
            QVariantMap expected;
            int told;
        };
        // In the first four cases the two sides touch different columns, so both changes must
        // survive and nothing is told. In the last both rename the task: B's 10:00 beats A's
        // 09:00, "Hedge (B)" stays and one line is told.
        const QList<Case> cases = {
            {"complete vs priority", "completed_dt=?", {"2027-01-05 09:00:00 +0000"}, "priority=3", {},
             {{"completed_dt", "2027-01-05 09:00:00 +0000"}, {"priority", 3}, {"name", "Cut the hedge"}}, 0},
            {"rename vs move to another project", "name=?", {"Trim the hedge"}, "aiprojects_uid='P2', kanban_uid=NULL", {},
             {{"name", "Trim the hedge"}, {"aiprojects_uid", "P2"}, {"completed_dt", QVariant()}}, 0},
            {"delete vs rename", "deleted_flag=1, deleted_dt=?", {"2027-01-05 09:00:00 +0000"}, "name=?",
             {"Cut the hedge twice"},
             {{"deleted_flag", 1}, {"deleted_dt", "2027-01-05 09:00:00 +0000"}, {"name", "Cut the hedge twice"}}, 0},
            {"note vs due date", "comment=?", {"Use the long shears"}, "end_dt=?", {"2027-02-01 09:00:00 +0000"},
             {{"comment", "Use the long shears"}, {"end_dt", "2027-02-01 09:00:00 +0000"}, {"priority", 1}}, 0},
            {"both rename", "name=?", {"Hedge (A)"}, "name=?", {"Hedge (B)"},
             {{"name", "Hedge (B)"}, {"aiprojects_uid", "P1"}}, 1},
        };
        // Each of the five cases runs in four ways, twenty rows in all. The expected values don't
        // depend on aFirst or restart: who syncs first must not change the outcome.
        for (const Case &c : cases)
            for (bool aFirst : {true, false})
                for (bool restart : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2 syncs first%3")
                                                 .arg(QLatin1String(c.name), aFirst ? "A" : "B",
                                                      restart ? ", restarted" : "")))
                        << c.onA << c.valuesA << c.onB << c.valuesB << c.expected << c.told << aFirst << restart;
    }

    void concurrentEdits()
    {
        QFETCH(QString, onA);
        QFETCH(QVariantList, valuesA);
        QFETCH(QString, onB);
        QFETCH(QVariantList, valuesB);
        QFETCH(QVariantMap, expected);
        QFETCH(int, told);
        QFETCH(bool, aFirst);
        QFETCH(bool, restart);
        const QString ann = QStringLiteral("ann@example.org");
        CloudProfiles::Profile &a = m_cloud.profiles()->add(QStringLiteral("a"), ann, m_token);
        CloudProfiles::Profile &b = m_cloud.profiles()->add(QStringLiteral("b"), ann, m_token);

        // Both computers start with the task, made on A.
        QVERIFY(m_cloud.profiles()->change(a, "INSERT", "aiprojects", "P1", "insert into aiprojects (uid, name) values ('P1', 'Garden')",
                                            {}, created));
        // The second project has to exist on both computers before they part, because one case
        // moves the task into it.
        QVERIFY(m_cloud.profiles()->change(a, "INSERT", "aiprojects", "P2", "insert into aiprojects (uid, name) values ('P2', 'House')",
                                            {}, created));
        QVERIFY(m_cloud.profiles()->change(a, "INSERT", "aiitems", "T",
                                            "insert into aiitems (uid, name, aiprojects_uid, priority, created_dt) "
                                            "values ('T', 'Cut the hedge', 'P1', 1, ?)",
                                            {QString(created)}, created));
        // A syncs first so that its rows are at the service when B pulls; the check after it makes
        // sure that B really starts from the same task.
        QVERIFY(m_cloud.profiles()->sync(a));
        QVERIFY(m_cloud.profiles()->sync(b));
        QCOMPARE(CloudProfiles::cell(b.db, "select name from aiitems where uid='T'").toString(), QString("Cut the hedge"));

        // Apart: A changes the task, then B.
        valuesA << QString("T");
        // The uid goes last in both lists because "where uid=?" is the last placeholder. For
        // "name=?" the bound values are the new name and then T; for "priority=3" it is T alone.
        valuesB << QString("T");
        QVERIFY(m_cloud.profiles()->change(a, "UPDATE", "aiitems", "T", "update aiitems set " + onA + " where uid=?", valuesA,
                                            changedOnA));
        QVERIFY(m_cloud.profiles()->change(b, "UPDATE", "aiitems", "T", "update aiitems set " + onB + " where uid=?", valuesB,
                                            changedOnB));
        QStringList toldLines;
        // The connecting is left to a callback that gets the profile from meet(), so it uses the
        // controller held at that point, which matters in the restarted rows. An empty text
        // returned means that every step went through.
        const QString failed = m_cloud.profiles()->meet(a, b, aFirst, restart, [&](CloudProfiles::Profile &profile) {
            connect(profile.cloud.get(), &XAPrivateCloudSyncController::mergeLossesFound, this,
                    [&toldLines](const QStringList &lines) { toldLines << lines; });
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        // Both rows are read only after the meeting is over. Once they are shown to be equal, the
        // checks below need only A's row to speak for both.
        const QVariantMap onAEnd = CloudProfiles::row(a.db, "aiitems", "T");
        const QVariantMap onBEnd = CloudProfiles::row(b.db, "aiitems", "T");
        const QString different = difference(onAEnd, onBEnd);
        QVERIFY2(different.isEmpty(), qPrintable(different));
        const QVariantMap service = m_cloud.server()->storedRow("aiitems", "T");
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            QCOMPARE(comparable(it.key(), onAEnd.value(it.key())), comparable(it.key(), it.value()));
            QCOMPARE(comparable(it.key(), service.value(it.key())), comparable(it.key(), it.value()));
        }
        for (const QString &column : service.keys())
            if (column != "id")
                QVERIFY2(comparable(column, service.value(column)) == comparable(column, onAEnd.value(column)),
                         qPrintable(column));
        // The lines of both computers land in one list, so a loss told on each of them would give
        // 2 and fail.
        QCOMPARE(toldLines.size(), told);
        // The line has to name the kept value as well as the lost one, so that the user can put
        // the lost one back.
        if (told)
            QVERIFY2(toldLines.first().contains("Hedge (A)") && toldLines.first().contains("Hedge (B)"),
                     qPrintable(toldLines.first()));
        // Nothing may be left waiting on either computer, or a further sync could still change the
        // row.
        for (CloudProfiles::Profile *profile : {&a, &b})
            QCOMPARE(CloudProfiles::cell(profile->db, "select count(*) from aisyncdispatch").toInt(), 0);
    }
    void columnTimes_data()
    {
        // Four rows: either computer first, each with and without a restart, all with the same
        // expected result.
        QTest::addColumn<bool>("aFirst");
        QTest::addColumn<bool>("restart");
        for (bool aFirst : {true, false})
            for (bool restart : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 syncs first%2").arg(aFirst ? "A" : "B",
                                                                               restart ? ", restarted" : "")))
                    << aFirst << restart;
    }

    // B renames the task at 09:00 and edits its note at 10:00; A renames it
    // at 09:30. The name goes to A's rename (the later change of the name,
    // though B's row changed last), the note to B; the lost name is told
    // once, as B's.
    void columnTimes()
    {
        QFETCH(bool, aFirst);
        QFETCH(bool, restart);
        const QString ann = QStringLiteral("ann@example.org");
        CloudProfiles::Profile &a = m_cloud.profiles()->add(QStringLiteral("a"), ann, m_token);
        CloudProfiles::Profile &b = m_cloud.profiles()->add(QStringLiteral("b"), ann, m_token);
        startWithTask({&a, &b});

        // The three changes are made in the order of their times. B's first one stays unsent while
        // A renames the task, so B later syncs with two changes of different columns and times.
        QVERIFY(m_cloud.profiles()->change(b, "UPDATE", "aiitems", "T", "update aiitems set name=? where uid='T'",
                                            {"Hedge (B)"}, "2027-01-05 09:00:00 +0000"));
        QVERIFY(m_cloud.profiles()->change(a, "UPDATE", "aiitems", "T", "update aiitems set name=? where uid='T'",
                                            {"Hedge (A)"}, "2027-01-05 09:30:00 +0000"));
        // This makes B's row the newest, at 10:00 against A's 09:30. A merge that knew only one
        // time per row would give the name to B as well, so the test fails unless times are kept
        // per column.
        QVERIFY(m_cloud.profiles()->change(b, "UPDATE", "aiitems", "T", "update aiitems set comment=? where uid='T'",
                                            {"Use the long shears"}, "2027-01-05 10:00:00 +0000"));
        QStringList told;
        const QString failed = m_cloud.profiles()->meet(
            a, b, aFirst, restart, [&](CloudProfiles::Profile &profile) { collectTold({&profile}, &told); });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        verifyAllHold({&a, &b}, {{"name", "Hedge (A)"}, {"comment", "Use the long shears"}, {"priority", 1}});
        QCOMPARE(told.size(), 1);
        // Which computer tells the loss depends on who syncs first, so the text after "made" is
        // left open for both names.
        QVERIFY2(keptIn(told.first(), "Hedge (A)") && told.first().contains("\"Hedge (B)\" made"), qPrintable(told.first()));
    }

    // A library that never synced has no base copy tables: its first sync
    // makes them. The first edit after it notes the time of the column it
    // changed, whether written on the connection that synced or on another
    // one that wrote before the sync (as the window's and the sync's
    // connections do), and after an edit whose transaction was undone once
    // it had made the column times' table.
    void firstEditAfterFirstSync_data()
    {
        // An undone edit on the other connection is not among the rows: the test counts tables
        // through a's connection, which can't see a table made in another connection's open
        // transaction.
        QTest::addColumn<bool>("otherConnection");
        QTest::addColumn<bool>("undoneFirst");
        QTest::newRow("the syncing connection") << false << false;
        QTest::newRow("another connection") << true << false;
        QTest::newRow("after an undone edit") << false << true;
    }

    void firstEditAfterFirstSync()
    {
        QFETCH(bool, otherConnection);
        QFETCH(bool, undoneFirst);
        CloudProfiles::Profile &a = m_cloud.profiles()->add(QStringLiteral("a"), QStringLiteral("ann@example.org"), m_token);
        const QString otherName = QStringLiteral("cloudmerge-other");
        {
            // The block makes sure that both handles, other and writer, are gone before
            // removeDatabase() is called below; Qt warns about a connection removed while still in
            // use.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherName);
            other.setDatabaseName(a.file);
            // Two connections share one library file, so a write may meet the other's lock. With
            // this option SQLite waits up to 5000 ms for it instead of failing at once.
            other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            QVERIFY(other.open());
            DBHandler::prepareSQLiteConnection(other);
            // A QSqlDatabase is a handle, so writer is the same connection as the one it is copied
            // from. In the first and third rows the edits thus run on the connection that syncs.
            QSqlDatabase writer = otherConnection ? other : a.db;
            auto write = [&](const QString &action, const QString &table, const QString &uid, const QString &sql,
                             const QVariantList &values, const char *at) {
                // The clock is fixed for this one write, so the logged time is exactly the given
                // one, and it is cleared again before returning, whether or not the write
                // succeeded.
                XAClock::setFixedNow(XAHelper::sqlDateToQDateTime(QString(at)));
                const bool written =
                    XADBHelper::runSQLWithChangeLogOnDatabase(writer, sql, values, action, table, uid, a.cloud.get());
                XAClock::setFixedNow(QDateTime());
                return written;
            };
            // Always asks through a's connection, whichever one writes. The pattern is for LIKE,
            // where "_" stands for any one character and "%" for any run of them.
            auto tables = [&a](const QString &pattern) {
                return CloudProfiles::cell(a.db, "select count(*) from sqlite_master where type='table' and name like ?",
                                           {pattern})
                    .toInt();
            };
            // Written before any sync: nothing to note yet.
            QVERIFY(write("INSERT", "aiprojects", "P1", "insert into aiprojects (uid, name) values ('P1', 'Garden')", {},
                          created));
            QVERIFY(write("INSERT", "aiitems", "T",
                          "insert into aiitems (uid, name, aiprojects_uid, comment) values ('T', 'Cut the hedge', 'P1', "
                          "'Before May')",
                          {}, created));
            QCOMPARE(tables("aisync%base%"), 0);
            QCOMPARE(tables("aisynccolumntimes"), 0);

            QVERIFY(m_cloud.profiles()->sync(a));
            // One base table per synced table is expected, such as aisyncbase_aiitems; it holds
            // the row as last agreed with the service, which later tells who changed what.
            QVERIFY(tables("aisyncbase_%") > 0);
            QCOMPARE(CloudProfiles::cell(a.db, "select name from aisyncbase_aiitems where uid='T'").toString(),
                     QString("Cut the hedge"));

            if (undoneFirst) {
                // The edit and its log rows share one transaction. Writing the log makes the
                // column times' table inside it, so the count goes to 1, and the rollback takes
                // the table away again. Code that remembered having made it would then fail to
                // note the next edit's time.
                QVERIFY(writer.transaction());
                QVERIFY(QSqlQuery(writer).exec("update aiitems set name='Undone' where uid='T'"));
                QVERIFY(XADBHelper::insertChangeLogRows(writer, "UPDATE", "aiitems", {"T"}));
                QCOMPARE(tables("aisynccolumntimes"), 1);
                QVERIFY(writer.rollback());
                QCOMPARE(tables("aisynccolumntimes"), 0);
            }

            // The edit under test: whichever path led here, it has to find or make the column
            // times' table by itself.
            QVERIFY(write("UPDATE", "aiitems", "T", "update aiitems set name=? where uid='T'", {"Hedge"}, changedOnA));
            QCOMPARE(CloudProfiles::cell(a.db, "select name from aiitems where uid='T'").toString(), QString("Hedge"));
            const QJsonObject times =
                QJsonDocument::fromJson(
                    CloudProfiles::cell(a.db, "select times from aisynccolumntimes where tablename='aiitems' and uid='T'")
                        .toByteArray())
                    .object();
            // Only the edited column may have a time. One for the note or the project, which this
            // edit did not touch, would let an old value win over another computer's real change.
            QCOMPARE(times.keys(), QStringList{"name"});
            // The time is the first element of the column's array, in the same text form as it was
            // given to write().
            QCOMPARE(times.value("name").toArray().at(0).toString(), QString(changedOnA));
        }
        QSqlDatabase::removeDatabase(otherName);
    }

    void threeComputers_data()
    {
        // Decides when C first meets A's name: after B's note has been written, or between B's
        // pull and its note. Both orders must end alike.
        QTest::addColumn<bool>("cLast");
        QTest::addColumn<bool>("restart");
        for (bool cLast : {true, false})
            for (bool restart : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("C syncs %1%2").arg(cLast ? "last" : "before B's note",
                                                                           restart ? ", restarted" : "")))
                    << cLast << restart;
    }

    // A renames the task at 09:00; C renames it at 09:30 while apart; B
    // pulls A's name and edits the note at 11:00. C's later rename stands
    // (B's push carries its note's time, not a time for the name it only
    // pulled), B's note too, on every computer.
    void threeComputers()
    {
        QFETCH(bool, cLast);
        QFETCH(bool, restart);
        const QString ann = QStringLiteral("ann@example.org");
        CloudProfiles::Profile &a = m_cloud.profiles()->add(QStringLiteral("a"), ann, m_token);
        CloudProfiles::Profile &b = m_cloud.profiles()->add(QStringLiteral("b"), ann, m_token);
        CloudProfiles::Profile &c = m_cloud.profiles()->add(QStringLiteral("c"), ann, m_token);
        startWithTask({&a, &b, &c});

        QVERIFY(m_cloud.profiles()->change(a, "UPDATE", "aiitems", "T", "update aiitems set name=? where uid='T'",
                                            {"Hedge (A)"}, "2027-01-05 09:00:00 +0000"));
        // C has not pulled A's name yet, so from here on the two renames are in conflict, with C's
        // half an hour later.
        QVERIFY(m_cloud.profiles()->change(c, "UPDATE", "aiitems", "T", "update aiitems set name=? where uid='T'",
                                            {"Hedge (C)"}, "2027-01-05 09:30:00 +0000"));
        // Done before collectTold(), so that the connection is made to the controller C has after
        // the restart.
        if (restart)
            m_cloud.profiles()->restart(c);
        QStringList told;
        collectTold({&a, &b, &c}, &told);
        QVERIFY(m_cloud.profiles()->sync(a));
        QVERIFY(m_cloud.profiles()->sync(b));
        // B now holds a name it never edited itself. That is the point of the test: B's next push
        // must not pass it off as B's own change.
        QCOMPARE(CloudProfiles::cell(b.db, "select name from aiitems where uid='T'").toString(), QString("Hedge (A)"));
        if (!cLast)
            QVERIFY(m_cloud.profiles()->sync(c));
        // At 11:00 B's row is newer than C's rename of 09:30. If B's push gave that time to the
        // whole row, "Hedge (A)" would beat "Hedge (C)".
        QVERIFY(m_cloud.profiles()->change(b, "UPDATE", "aiitems", "T", "update aiitems set comment=? where uid='T'",
                                            {"Use the long shears"}, "2027-01-05 11:00:00 +0000"));
        // The restart comes while B's note is still unsent, so the note and its time have to
        // survive in the library file.
        if (restart)
            m_cloud.profiles()->restart(b);
        if (restart)
            collectTold({&b}, &told);
        // One round is not enough: when C syncs last, B pushes before C does and gets C's name
        // only in the second round.
        for (int round = 0; round < 2; ++round)
            for (CloudProfiles::Profile *computer : {&b, &c, &a})
                QVERIFY2(m_cloud.profiles()->sync(*computer), qPrintable(computer->name));
        verifyAllHold({&a, &b, &c}, {{"name", "Hedge (C)"}, {"comment", "Use the long shears"}, {"priority", 1}});
        // Only one computer may tell the loss, though three took part: A and B merely pull the
        // name that C's merge settled.
        QCOMPARE(told.size(), 1);
        QVERIFY2(keptIn(told.first(), "Hedge (C)") && told.first().contains("\"Hedge (A)\" made"), qPrintable(told.first()));
    }
};

// The include below is needed because the class with Q_OBJECT is declared in this source file and
// not in a header.
QUENMARK_TEST_MAIN(TestCloudMerge)
#include "tst_cloudmerge.moc"

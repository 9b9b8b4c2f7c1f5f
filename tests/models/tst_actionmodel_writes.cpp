// Writes of the task model: every writer leaves exactly its change-log rows
// and, with a cloud controller, the same dispatch rows, refreshes the model
// with its own weight, and leaves nothing when its statement (or one of its
// rows) fails; writes nest in a caller's transaction without ending it;
// caller-given column names are refused unless known; quotes round-trip.
#include "TestEnvironment.h"

#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

using namespace TaskFixture;

namespace {

// What a writer is expected to leave behind. The same rows serve for the change log, for the
// dispatch queue and for the recorded calls, and their order counts.
struct Outcome
{
    QStringList rows; // the expected change rows, "TYPE table uid"
    bool effect = true;
};

// setup prepares the database before the counting starts, so its own change rows are not held
// against the writer. run makes the write and returns its expectation afterwards, because uids of
// new rows are known only then.
struct Case
{
    std::function<void(ActionModel &, QSqlDatabase)> setup;
    std::function<Outcome(ActionModel &, QSqlDatabase)> run;
};

QByteArray pngBytes(int w, int h)
{
    // A new QImage has undefined pixels, so it is filled before it is encoded. The result is a
    // real PNG in memory, which the model can decode and scale.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The newest matching row wins, which matters when a task has several attachments of one type. If
// there is none, the result is an empty string.
QString attachmentOf(QSqlDatabase db, const QString &item, const QString &type)
{
    return WriteLog::value(db, "select uid from aiattachments where itemuid=? and att_type=? order by id desc",
                           {item, type})
        .toString();
}

QModelIndex rowOf(ActionModel &m, const QString &uid)
{
    return m.indexForUID(uid, QString());
}

// Reads a column of one task straight from the database, past the model. A NULL column gives a
// null value, and a task that does not exist gives an invalid one; the tests rely on both.
QVariant f(QSqlDatabase db, const char *column, const QString &uid)
{
    return WriteLog::field(db, QLatin1String(column), uid);
}

// The map is built once and its keys are the names used by the data function. A part after the
// slash tells variants of the same writer apart. The lambdas get model and database as arguments,
// so no entry holds on to a database of an earlier test.
const QMap<QString, Case> &cases()
{
    static const QMap<QString, Case> map = [] {
        QMap<QString, Case> c;
        const auto none = [](ActionModel &, QSqlDatabase) {};
        // The last argument switches the refresh off, so the data function expects no signal from
        // this case.
        c["setSuperUIDForUID/noReload"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setSuperUIDForUID("B1", "B5", "", true);
            return Outcome{{"UPDATE aiitems B5"}, ok && f(db, "super_uid", "B5") == "B1"};
        }};
        // An empty parent together with a project makes the subtask a top-level task of that
        // project. super_uid must become NULL, and informonprogress takes the value that goes with
        // the shared project.
        c["setSuperUIDForUID/project"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setSuperUIDForUID("", "B1S", "P-SHARED", false);
            return Outcome{{"UPDATE aiitems B1S"}, ok && f(db, "super_uid", "B1S").isNull()
                               && f(db, "aiprojects_uid", "B1S") == "P-SHARED"
                               && f(db, "informonprogress", "B1S") == "KEY-1"};
        }};
        // Moves of several tasks in one transaction (their look-ups borrow
        // its prepared statements): each sees the moves before it, the
        // refused ones change nothing.
        c["setSuperUIDForUID/transaction"] = {none, [](ActionModel &m, QSqlDatabase db) {
            XADBTransaction transaction(db);
            const bool moved = m.setSuperUIDForUID("B1", "B5", "", true);
            // An unknown parent is refused.
            const bool noParent = m.setSuperUIDForUID("NO SUCH TASK", "B1S", "", true);
            // B5 was put below B1 two calls earlier and that move is not committed yet. Putting B1
            // below B5 would close a loop, so the look-up has to see the pending move to refuse
            // it.
            const bool cycle = m.setSuperUIDForUID("B5", "B1", "", true);
            const bool noProject = m.setSuperUIDForUID("", "B1S", "NO SUCH PROJECT", true);
            // B1S was refused twice just before; that it can still be moved shows that a refusal
            // leaves the transaction usable.
            const bool project = m.setSuperUIDForUID("", "B1S", "P-SHARED", true);
            const bool ok = transaction.commit();
            // Five calls leave two change rows: only the accepted moves are logged.
            return Outcome{{"UPDATE aiitems B5", "UPDATE aiitems B1S"},
                           moved && !noParent && !cycle && !noProject && project && ok
                               && f(db, "super_uid", "B5") == "B1" && f(db, "super_uid", "B1").isNull()
                               && f(db, "super_uid", "B1S").isNull() && f(db, "aiprojects_uid", "B1S") == "P-SHARED"
                               && f(db, "informonprogress", "B1S") == "KEY-1"};
        }};
        // This overload takes the new parent as an index of the loaded list instead of a uid.
        c["setSuperUIDForUID/index"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setSuperUIDForUID(rowOf(m, "B1"), "B5", "");
            return Outcome{{"UPDATE aiitems B5"}, ok && f(db, "super_uid", "B5") == "B1"};
        }};
        c["setProjectUIDForUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setProjectUIDForUID("B5", "P-SHARED", false, false);
            return Outcome{{"UPDATE aiitems B5"},
                           ok && f(db, "aiprojects_uid", "B5") == "P-SHARED" && f(db, "informonprogress", "B5") == "KEY-1"};
        }};
        // The column is filled beforehand, because a NULL that was there from the start would
        // prove nothing. Moving the task to a project that is not shared must clear it.
        c["setProjectUIDForUID/unshared"] = {
            [](ActionModel &, QSqlDatabase db) { WriteLog::exec(db, "update aiitems set informonprogress='X' where uid='B5'"); },
            [](ActionModel &m, QSqlDatabase db) {
                const bool ok = m.setProjectUIDForUID("B5", "P-ALPHA", false, false);
                return Outcome{{"UPDATE aiitems B5"}, ok && f(db, "informonprogress", "B5").isNull()};
            }};
        // This writer leaves no change row, and the empty text is stored as text, not as NULL;
        // both are part of what is expected.
        c["setInformOnProgressForUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setInformOnProgressForUID("", "B5");
            const QVariant v = f(db, "informonprogress", "B5");
            return Outcome{{}, ok && !v.isNull() && v.toString().isEmpty()};
        }};
        c["setReviewDateForUID/text"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setReviewDateForUID(at(1, 9, 0), "B2");
            return Outcome{{"UPDATE aiitems B2"}, ok && f(db, "review_dt", "B2") == at(1, 9, 0)};
        }};
        // An empty text means "no date" and is stored as NULL, so that queries for missing dates
        // find the task.
        c["setReviewDateForUID/empty"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setReviewDateForUID(QString(""), "B2");
            return Outcome{{"UPDATE aiitems B2"}, ok && f(db, "review_dt", "B2").isNull()};
        }};
        // The local time has to end up as the same stored text as in the variant that passes the
        // text itself.
        c["setReviewDateForUID/date"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setReviewDateForUID(local(1, 9, 0), "B2");
            return Outcome{{"UPDATE aiitems B2"}, ok && f(db, "review_dt", "B2") == at(1, 9, 0)};
        }};
        // An invalid date clears the column in the same way as an empty text.
        c["setReviewDateForUID/invalidDate"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setReviewDateForUID(QDateTime(), "B2");
            return Outcome{{"UPDATE aiitems B2"}, ok && f(db, "review_dt", "B2").isNull()};
        }};
        // The uids are deliberately out of order: the change rows must follow the caller's list
        // and not the order of the table.
        c["setReviewDateForUIDList"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setReviewDateForUIDList(local(3, 8, 0), QStringList{"B3", "B4", "B2"});
            return Outcome{{"UPDATE aiitems B3", "UPDATE aiitems B4", "UPDATE aiitems B2"},
                           ok && f(db, "review_dt", "B4") == at(3, 8, 0) && f(db, "review_dt", "B2") == at(3, 8, 0)};
        }};
        // An empty list is a success that writes nothing, so callers need no check of their own.
        c["setReviewDateForUIDList/empty"] = {none, [](ActionModel &m, QSqlDatabase) {
            return Outcome{{}, m.setReviewDateForUIDList(local(3, 8, 0), QStringList())};
        }};
        c["setStartDateForUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setStartDateForUID(local(2, 8, 0), "B5");
            return Outcome{{"UPDATE aiitems B5"}, ok && f(db, "start_dt", "B5") == at(2, 8, 0)};
        }};
        // A null string clears the date, like the empty one used for review_dt.
        c["setEndDateForUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setEndDateForUID(QString(), "B8");
            return Outcome{{"UPDATE aiitems B8"}, ok && f(db, "end_dt", "B8").isNull()};
        }};
        c["setDurationForUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setDurationForUID("45", "B5");
            return Outcome{{"UPDATE aiitems B5"}, ok && f(db, "duration", "B5").toInt() == 45};
        }};
        // An empty duration is stored as NULL in each of the tasks.
        c["setDurationForUIDList"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setDurationForUIDList("", QStringList{"B5", "B6"});
            return Outcome{{"UPDATE aiitems B5", "UPDATE aiitems B6"},
                           ok && f(db, "duration", "B5").isNull() && f(db, "duration", "B6").isNull()};
        }};
        c["setCommentForUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setCommentForUID("B5", "it's done");
            return Outcome{{"UPDATE aiitems B5"}, ok && f(db, "comment", "B5") == "it's done"};
        }};
        c["setFlagForUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setFlagForUID("B5", 3);
            return Outcome{{"UPDATE aiitems B5"}, ok && f(db, "flagged", "B5") == 3};
        }};
        c["setPriorityForUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setPriorityForUID("B5", 3);
            return Outcome{{"UPDATE aiitems B5"}, ok && f(db, "priority", "B5") == 3};
        }};
        // A null value passes through the general setter as NULL.
        c["setValueForUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.setValueForUID("B5", "duration", QVariant());
            return Outcome{{"UPDATE aiitems B5"}, ok && f(db, "duration", "B5").isNull()};
        }};
        // The uid is made by the model, so the expected change row is put together from the
        // returned one.
        c["appendRowAsChild"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const QString uid = m.appendRowAsChild(0, rowOf(m, "B1"), 0, "New child", "", "", "", true);
            return Outcome{{"INSERT aiitems " + uid}, !uid.isEmpty() && f(db, "super_uid", uid) == "B1"};
        }};
        // The setup links a context to the project. A task added to that project must get a link
        // of its own to the context, and its change row comes after that of the task.
        c["appendRowAsSibling"] = {
            [](ActionModel &, QSqlDatabase db) {
                insertRow(db, "aiprojectcontext", {{"projectuid", "P-BETA"}, {"contextuid", "C-OFFICE"}, {"type", "R"}});
            },
            [](ActionModel &m, QSqlDatabase db) {
                const QString uid = m.appendRowAsSibling(-1, QModelIndex(), -1, "New sibling", "", "", "", true);
                const QString link =
                    WriteLog::value(db, "select uid from aiitemcontext where itemuid=?", {uid}).toString();
                return Outcome{{"INSERT aiitems " + uid, "INSERT aiitemcontext " + link},
                               !uid.isEmpty() && !link.isEmpty()};
            }};
        // The task goes to a project other than the one on display, so the loaded list has no
        // reason to change. The address given with it becomes an attachment and brings a second
        // change row.
        c["appendRowToCollection"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const QString uid = m.appendRowToCollection("P-ALPHA", "Collected", "https://example.org/a", "", "", "",
                                                        "", "");
            return Outcome{{"INSERT aiitems " + uid, "INSERT aiattachments " + attachmentOf(db, uid, "URL")},
                           !uid.isEmpty()};
        }};
        c["addContextToUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.addContextToUID("C-OFFICE", "B5", "");
            const QString link = WriteLog::value(db, "select uid from aiitemcontext where itemuid='B5' and contextuid='C-OFFICE'").toString();
            return Outcome{{"INSERT aiitemcontext " + link}, ok && !link.isEmpty()};
        }};
        // The task has this context already. The call succeeds and writes nothing, although the
        // caller asks for another link type.
        c["addContextToUID/linkedAlready"] = {none, [](ActionModel &m, QSqlDatabase) {
            return Outcome{{}, m.addContextToUID("C-HOME", "B1", "R")};
        }};
        c["addAttachmentToUID/link"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.addAttachmentToUID("https://example.org/it's", "B5", 0);
            return Outcome{{"INSERT aiattachments " + attachmentOf(db, "B5", "URL")}, ok};
        }};
        c["addURLAttachmentToUID"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.addURLAttachmentToUID("message:<a@b>", "B5");
            return Outcome{{"INSERT aiattachments " + attachmentOf(db, "B5", "URL")}, ok};
        }};
        // One picture leaves two rows, the picture and its thumbnail, logged in this order.
        c["addImageToUID/pictureMemo"] = {none, [](ActionModel &m, QSqlDatabase db) {
            const bool ok = m.addImageToUID(pngBytes(40, 30), "B5", "PictureMemo", "Image");
            return Outcome{{"INSERT aiattachments " + attachmentOf(db, "B5", "PictureMemo"),
                            "INSERT aiattachments " + attachmentOf(db, "B5", "Thumbnail")},
                           ok};
        }};
        c["removeAttachment"] = {[](ActionModel &m, QSqlDatabase) { m.addURLAttachmentToUID("https://x", "B5"); },
                                 [](ActionModel &m, QSqlDatabase db) {
                                     // The uid has to be read before the removal, since the row is
                                     // gone afterwards.
                                     const QString att = attachmentOf(db, "B5", "URL");
                                     const bool ok = m.removeAttachment(att);
                                     return Outcome{{"DELETE aiattachments " + att},
                                                    ok && m.getAttachmentCountForUID("B5", true) == 0};
                                 }};
        // Only the thumbnail goes. The picture stored with it stays, so a single DELETE row is
        // expected.
        c["removeThumbnailForTaskUID"] = {
            [](ActionModel &m, QSqlDatabase) { m.addImageToUID(pngBytes(40, 30), "B5", "PictureMemo", "Image"); },
            [](ActionModel &m, QSqlDatabase db) {
                const QString thumb = attachmentOf(db, "B5", "Thumbnail");
                m.removeThumbnailForTaskUID("B5");
                return Outcome{{"DELETE aiattachments " + thumb}, !m.isThumbnailSetForTaskUID("B5")};
            }};
        return c;
    }();
    return map;
}

std::unique_ptr<ActionModel> betaList(QSqlDatabase db)
{
    return std::unique_ptr<ActionModel>(makeModel(db, view("P-BETA")));
}

// A trigger that makes statements on a table fail (a full disk or a
// constraint would do the same).
void refuse(QSqlDatabase db, const QString &name, const QString &event, const QString &table,
            const QString &when = QString())
{
    // QVERIFY returns from this helper only. If the trigger cannot be created the test is marked
    // as failed, but the calling function still goes on.
    QVERIFY(WriteLog::exec(db, "create trigger " + name + " before " + event + " on " + table
                                   + (when.isEmpty() ? QString() : " when " + when)
                                   + " begin select raise(abort, 'refused'); end"));
}

} // namespace

class TestActionModelWrites : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writerRowsAndRefresh_data();
    void writerRowsAndRefresh();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void writesNestInCallersTransaction_data();
    void writesNestInCallersTransaction();
    void primitives();
    void escapeString_data();
    void escapeString();
    void setValueForUIDFields_data();
    void setValueForUIDFields();
    void setSuperUIDRefusesOwnSubtree_data();
    void setSuperUIDRefusesOwnSubtree();
    void setSuperUIDIndexOverload();
    void quotesRoundTrip_data();
    void quotesRoundTrip();
    void itemCountForTimespan_data();
    void itemCountForTimespan();

private:
    QSqlDatabase db;
};

void TestActionModelWrites::init()
{
    db = build();
}

// The handle is given up before the connection is closed, so that nothing refers to it any more.
// The clock setting is cleared for the next test.
void TestActionModelWrites::cleanup()
{
    XAClock::setFixedNow(QDateTime());
    db = QSqlDatabase();
    TestDatabase::closeMaster();
}

// The second column selects the signal checks at the end of the test. "refresh" stands for a list
// brought up to date with row signals, "row" for one changed row, "layout" for a single layout
// change, "none" for a silent write.
void TestActionModelWrites::writerRowsAndRefresh_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("refresh"); // reset, row, layout or none
    QTest::addColumn<bool>("cloud");
    const QList<QPair<QString, QString>> table = {
        {"setSuperUIDForUID/noReload", "none"},     {"setSuperUIDForUID/project", "refresh"},
        {"setSuperUIDForUID/transaction", "none"},
        {"setSuperUIDForUID/index", "refresh"},     {"setProjectUIDForUID", "refresh"},
        {"setProjectUIDForUID/unshared", "refresh"}, {"setInformOnProgressForUID", "none"},
        {"setReviewDateForUID/text", "row"},        {"setReviewDateForUID/empty", "row"},
        {"setReviewDateForUID/date", "row"},        {"setReviewDateForUID/invalidDate", "row"},
        {"setReviewDateForUIDList", "none"},        {"setReviewDateForUIDList/empty", "none"},
        {"setStartDateForUID", "none"},             {"setEndDateForUID", "none"},
        {"setDurationForUID", "row"},               {"setDurationForUIDList", "none"},
        {"setCommentForUID", "refresh"},            {"setFlagForUID", "refresh"},
        {"setPriorityForUID", "refresh"},           {"setValueForUID", "refresh"},
        {"appendRowAsChild", "layout"},             {"appendRowAsSibling", "layout"},
        {"appendRowToCollection", "none"},          {"addContextToUID", "none"},
        {"addContextToUID/linkedAlready", "none"},  {"addAttachmentToUID/link", "none"},
        {"addURLAttachmentToUID", "none"},          {"addImageToUID/pictureMemo", "none"},
        {"removeAttachment", "none"},               {"removeThumbnailForTaskUID", "none"},
    };
    // A writer added to cases() but not to this table would never run; comparing the sizes makes
    // that a failure.
    QCOMPARE(table.size(), cases().size());
    for (const auto &row : table) {
        QTest::newRow(qPrintable(row.first + " local")) << row.first << row.second << false;
        QTest::newRow(qPrintable(row.first + " cloud")) << row.first << row.second << true;
    }
}

// Each writer runs once without and once with a cloud controller. The order of the steps matters:
// setup first, then the mark and the signal spies, then the write, so that only the write itself
// is counted.
void TestActionModelWrites::writerRowsAndRefresh()
{
    QFETCH(QString, writer);
    QFETCH(QString, refresh);
    QFETCH(bool, cloud);
    // For an unknown name the map would return a Case with empty functions, and calling one of
    // those throws.
    QVERIFY(cases().contains(writer));
    // The const operator[] of QMap returns a copy; binding it to this reference keeps it alive
    // until the end of the test.
    const Case &c = cases()[writer];

    auto model = betaList(db);
    RecordingCloudDispatch controller;
    if (cloud)
        model->setPrivateCloudSyncController(&controller);
    c.setup(*model, db);
    // Calls made by the setup are dropped, to match the mark taken right after it.
    controller.calls.clear();

    const WriteLog::Mark mark = WriteLog::mark(db);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);

    const Outcome outcome = c.run(*model, db);
    // The stored values are checked before the change rows, so a write that did nothing is
    // reported as such.
    QVERIFY2(outcome.effect, "the write did not store what it should");
    QCOMPARE(WriteLog::changeRows(db, mark), outcome.rows);
    if (cloud) {
        // The dispatch queue must hold the same entries as the change log, in the same order, and
        // the controller must have been told about each of them.
        QCOMPARE(WriteLog::dispatchRows(db, mark), outcome.rows);
        QStringList calls;
        for (const auto &call : controller.calls)
            calls << call.changetype + " " + call.table + " " + call.uid;
        QCOMPARE(calls, outcome.rows);
    } else {
        // Without a controller nothing may be queued.
        QCOMPARE(WriteLog::dispatchRows(db, mark), QStringList());
    }

    if (refresh == "refresh") {
        // The list is refreshed with row signals, never reset, and shows
        // what a new model of the same list reads.
        QCOMPARE(reset.count(), 0);
        auto fresh = betaList(db);
        QCOMPARE(treeText(model.get()), treeText(fresh.get()));
        // These are tasks touched by the writers and an untouched one. A task that has left the
        // list must be missing in both models; its columns are then skipped.
        for (const QString &uid : {QString("B4"), QString("B5"), QString("B1")}) {
            const QModelIndex shown = model->indexForUID(uid, QString());
            const QModelIndex read = fresh->indexForUID(uid, QString());
            QCOMPARE(shown.isValid(), read.isValid());
            // Comparing every column up to the 28th also catches a refresh that puts a row in the
            // right place but leaves an old value in it.
            for (int column = 0; shown.isValid() && column < 28; ++column)
                QCOMPARE(shown.sibling(shown.row(), column).data(), read.sibling(read.row(), column).data());
        }
    } else if (refresh == "row") {
        QCOMPARE(reset.count(), 0);
        // Exactly one dataChanged is allowed: a second one would mean that the row was announced
        // twice.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(layout.count(), 0);
    } else if (refresh == "layout") {
        QCOMPARE(reset.count(), 0);
        // A new row is announced with one layout change.
        QCOMPARE(layout.count(), 1);
    } else {
        // A silent writer must emit none of the three signals.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(layout.count(), 0);
    }
}

// Seven updating writers meet three failures each and three appending ones two each. With the four
// single rows that makes 21 + 6 + 4 = 31 cases.
void TestActionModelWrites::failedWriteLeavesNothing_data()
{
    QTest::addColumn<QString>("failure"); // update, changelog, dispatch, insert, delete
    QTest::addColumn<QString>("writer");
    for (const char *failure : {"update", "changelog", "dispatch"}) {
        for (const char *writer : {"setFlagForUID", "setReviewDateForUID", "setDurationForUIDList", "setValueForUID",
                                   "setSuperUIDForUID", "setProjectUIDForUID", "setCommentForUID"})
            QTest::newRow(qPrintable(QString(failure) + " " + writer)) << failure << writer;
    }
    // Appending can fail at the task itself or only at the change-log row, when the task has
    // already been inserted. The second case needs the rollback.
    for (const char *failure : {"insert", "changelog"}) {
        for (const char *writer : {"appendRowAsChild", "appendRowAsSibling", "appendRowToCollection"})
            QTest::newRow(qPrintable(QString(failure) + " " + writer)) << failure << writer;
    }
    // The last rows do the same for attachments and context links.
    QTest::newRow("delete removeAttachment") << "delete" << "removeAttachment";
    QTest::newRow("changelog removeAttachment") << "changelog" << "removeAttachment";
    QTest::newRow("changelog addAttachmentToUID") << "changelog" << "addAttachmentToUID";
    QTest::newRow("changelog addContextToUID") << "changelog" << "addContextToUID";
}

void TestActionModelWrites::failedWriteLeavesNothing()
{
    QFETCH(QString, failure);
    QFETCH(QString, writer);
    auto model = betaList(db);
    RecordingCloudDispatch controller;
    // Without a controller no dispatch rows are written, and the "dispatch" failure would never
    // come about.
    model->setPrivateCloudSyncController(&controller);
    // This attachment is the one removeAttachment works on. It must be stored before a trigger
    // exists, as the one on the change log would refuse it as well.
    QVERIFY(model->addURLAttachmentToUID("https://keep", "B4"));
    const QString attachment = attachmentOf(db, "B4", "URL");

    // Only B5 is refused. For the list writer this means that B4, the first in the list, can be
    // written before the failure comes.
    if (failure == "update")
        refuse(db, "t_fail", "update", "aiitems", "old.uid='B5'");
    else if (failure == "changelog")
        refuse(db, "t_fail", "insert", "aisynclog");
    else if (failure == "dispatch")
        refuse(db, "t_fail", "insert", "aisyncdispatch");
    else if (failure == "insert")
        refuse(db, "t_fail", "insert", "aiitems");
    else if (failure == "delete")
        refuse(db, "t_fail", "delete", "aiattachments");

    // The counts and values are taken after the preparation, so they include the attachment added
    // above.
    const int items = TestDatabase::rowCount("aiitems");
    const int links = TestDatabase::rowCount("aiitemcontext");
    const int attachments = TestDatabase::rowCount("aiattachments");
    const QVariant flag = f(db, "flagged", "B5");
    const QVariant review = f(db, "review_dt", "B5");
    // B4 is read here rather than B5: as the task written before the refused one, it shows whether
    // the whole list was rolled back.
    const QVariant duration4 = f(db, "duration", "B4");
    const QVariant super = f(db, "super_uid", "B5");
    const QVariant project = f(db, "aiprojects_uid", "B5");
    const QVariant comment = f(db, "comment", "B5");
    const WriteLog::Mark mark = WriteLog::mark(db);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    const QString treeBefore = treeText(model.get());

    // Starts as true, so a writer name that matches no updating branch below ends in a failed
    // check and not in a silent pass.
    bool ok = true;
    QString created;
    if (writer == "setFlagForUID")
        ok = model->setFlagForUID("B5", 2);
    else if (writer == "setReviewDateForUID")
        ok = model->setReviewDateForUID(at(4, 9, 0), "B5");
    else if (writer == "setDurationForUIDList")
        ok = model->setDurationForUIDList("15", {"B4", "B5"});
    else if (writer == "setValueForUID")
        ok = model->setValueForUID("B5", "comment", "x");
    else if (writer == "setSuperUIDForUID")
        ok = model->setSuperUIDForUID("B1", "B5", "", false);
    else if (writer == "setProjectUIDForUID")
        ok = model->setProjectUIDForUID("B5", "P-ALPHA", false, false);
    else if (writer == "setCommentForUID")
        ok = model->setCommentForUID("B5", "x");
    else if (writer == "appendRowAsChild")
        created = model->appendRowAsChild(0, QModelIndex(), 0, "New", "https://x", "", "", true);
    else if (writer == "appendRowAsSibling")
        created = model->appendRowAsSibling(-1, QModelIndex(), 0, "New", "https://x", "", "", true);
    else if (writer == "appendRowToCollection")
        created = model->appendRowToCollection("P-BETA", "New", "https://x", "", "", "", "", "");
    else if (writer == "removeAttachment")
        ok = model->removeAttachment(attachment);
    else if (writer == "addAttachmentToUID") {
        ok = model->addAttachmentToUID("https://y", "B5", 0);
        // The model also has to keep a message for the user, besides returning false.
        QVERIFY(!model->lastAttachmentError.isEmpty());
    } else if (writer == "addContextToUID")
        ok = model->addContextToUID("C-OFFICE", "B5", "R");
    // The appending writers report a failure through an empty uid, the others through false.
    if (writer.startsWith("append"))
        QCOMPARE(created, QString());
    else
        QVERIFY(!ok);

    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
    QCOMPARE(WriteLog::dispatchRows(db, mark), QStringList());
    QCOMPARE(TestDatabase::rowCount("aiitems"), items);
    QCOMPARE(TestDatabase::rowCount("aiitemcontext"), links);
    QCOMPARE(TestDatabase::rowCount("aiattachments"), attachments);
    QCOMPARE(f(db, "flagged", "B5"), flag);
    QCOMPARE(f(db, "review_dt", "B5"), review);
    QCOMPARE(f(db, "duration", "B4"), duration4);
    QCOMPARE(f(db, "super_uid", "B5"), super);
    QCOMPARE(f(db, "aiprojects_uid", "B5"), project);
    QCOMPARE(f(db, "comment", "B5"), comment);
    QCOMPARE(reset.count(), 0);
    // Nothing was stored, so the loaded tree must not show the attempted change either.
    QCOMPARE(treeText(model.get()), treeBefore);
    // A failed write must close its own transaction; one left open would swallow the writes that
    // follow.
    QCOMPARE(XADBTransaction::depthForConnection("MASTER"), 0);
}

// The caller's transaction is opened either through XADBTransaction or directly on the driver.
// Both are ended once by commit and once by rollback, which gives four cases.
void TestActionModelWrites::writesNestInCallersTransaction_data()
{
    QTest::addColumn<bool>("plainTransaction");
    QTest::addColumn<bool>("commitOuter");
    QTest::newRow("XADBTransaction rolled back") << false << false;
    QTest::newRow("XADBTransaction committed") << false << true;
    QTest::newRow("driver transaction rolled back") << true << false;
    QTest::newRow("driver transaction committed") << true << true;
}

void TestActionModelWrites::writesNestInCallersTransaction()
{
    QFETCH(bool, plainTransaction);
    QFETCH(bool, commitOuter);
    auto model = betaList(db);
    RecordingCloudDispatch controller;
    model->setPrivateCloudSyncController(&controller);
    const WriteLog::Mark mark = WriteLog::mark(db);
    QString created;
    {
        // Lives in an inner scope, so the transaction object is gone before the results are read.
        // It stays empty when the driver's transaction is used.
        std::unique_ptr<XADBTransaction> outer;
        if (plainTransaction)
            QVERIFY(db.transaction());
        else
            outer.reset(new XADBTransaction(db));
        // Each writer normally makes its own transaction. Here it has to join the one that is open
        // and leave its end to the caller.
        QVERIFY(model->setFlagForUID("B5", 3));
        created = model->appendRowToCollection("P-BETA", "Inside", "", "", "", "", "", "");
        QVERIFY(!created.isEmpty());
        // Still inside the caller's transaction: a further statement joins it.
        QVERIFY(WriteLog::exec(db, "update aiitems set priority=4 where uid='B5'"));
        // SQLite reports an error for a commit or rollback outside a transaction, so success here
        // shows that the writers had not ended it early.
        if (plainTransaction)
            QVERIFY(commitOuter ? db.commit() : db.rollback());
        else
            QVERIFY(commitOuter ? outer->commit() : outer->rollback());
    }
    if (commitOuter) {
        QCOMPARE(f(db, "flagged", "B5").toInt(), 3);
        QCOMPARE(f(db, "priority", "B5").toInt(), 4);
        // The direct update of the priority leaves no change row; only the model's two writers do.
        QCOMPARE(WriteLog::changeRows(db, mark), (QStringList{"UPDATE aiitems B5", "INSERT aiitems " + created}));
        QCOMPARE(WriteLog::dispatchRows(db, mark), WriteLog::changeRows(db, mark));
    } else {
        // These are the values from before the transaction, both for the model's write and for the
        // direct one.
        QCOMPARE(f(db, "flagged", "B5").toInt(), 0);
        QCOMPARE(f(db, "priority", "B5").toInt(), 1);
        // The uid was returned to the caller, but after the rollback no task with it exists.
        QVERIFY(!f(db, "uid", created).isValid());
        QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
        QCOMPARE(WriteLog::dispatchRows(db, mark), QStringList());
    }
}

void TestActionModelWrites::primitives()
{
    auto model = betaList(db);
    const WriteLog::Mark mark = WriteLog::mark(db);

    // An empty uid writes nothing; a table outside the schema is refused.
    QVERIFY(model->addChangeOnTableForUID("UPDATE", "aiitems", ""));
    // Table names come from the caller, so one that is not known is refused before anything is
    // written.
    QVERIFY(!model->addChangeOnTableForUID("UPDATE", "sqlite_master", "B5"));
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());

    // The change-log time is "now" as stored UTC text.
    QVERIFY(model->addChangeOnTableForUID("UPDATE", "aiitems", "B5"));
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiitems B5"});
    const QString dts = WriteLog::value(db, "select dts from aisynclog order by id desc limit 1").toString();
    // The fixed clock stands at 10:00 UTC.
    QCOMPARE(dts, at(0, 10, 0));
    QVERIFY(dts.endsWith(" +0000"));
    // 19 characters for date and time and six for " +0000" make 25. A fixed length lets the stored
    // texts be compared and sorted as times.
    QCOMPARE(dts.size(), 25);

    // Reads: no row is an invalid value; the first / last row.
    QVERIFY(!model->getValueFromSQL("select name from aiitems where uid=?", {"NONE"}).isValid());
    QCOMPARE(model->getValueFromSQL("select name from aiitems where uid=?", {"NONE"}).toString(), QString());
    // The descending order gives B2, then B1, so the first and the last value differ and the two
    // methods cannot be mixed up unnoticed.
    QCOMPARE(model->getValueFromSQL("select uid from aiitems where uid in ('B1','B2') order by uid desc").toString(),
             QString("B2"));
    QCOMPARE(model->getLastValueFromSQL("select uid from aiitems where uid in ('B1','B2') order by uid desc").toString(),
             QString("B1"));
    // A statement that cannot run gives an invalid value as well, so from the value alone a caller
    // cannot tell it from a missing row.
    QVERIFY(!model->getValueFromSQL("select no_such_column from aiitems").isValid());
    QCOMPARE(model->getStringListFromSQL("select uid from aiitems where super_uid=? order by uid", {"A1"}),
             (QStringList{"A11", "A12"}));

    // runCommand reports whether the statement ran, and writes no change rows.
    QVERIFY(model->runCommand("update aiitems set priority=? where uid=?", {5, "B5"}));
    QVERIFY(!model->runCommand("update no_such_table set x=1"));
    QCOMPARE(f(db, "priority", "B5").toInt(), 5);
    // Still only the row from the explicit call above: whoever changes tasks through runCommand
    // has to log the change separately.
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiitems B5"});
}

// Only single quotes are doubled. Percent signs and underscores stay as they are, so an escaped
// text used in a LIKE pattern still acts as a wildcard there.
void TestActionModelWrites::escapeString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("one quote") << "it's" << "it''s";
    QTest::newRow("no quote") << "plain \"text\" %_" << "plain \"text\" %_";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("quotes only") << "''" << "''''";
}

void TestActionModelWrites::escapeString()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(ActionModel::escapeString(text), escaped);
}

// The field name cannot be bound as a value, so it has to match a known column exactly. A
// condition, a qualified name, another case or an empty name is refused; values may hold anything.
void TestActionModelWrites::setValueForUIDFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("stored"); // what the column holds afterwards

    // The expected value is a typed null, because the test compares isNull() on both sides.
    QTest::newRow("duration null") << "duration" << QVariant() << true << QVariant(QVariant::String);
    QTest::newRow("review date") << "review_dt" << QVariant(local(2, 7, 30)) << true << QVariant(at(2, 7, 30));
    // Unlike the date setters, the general setter keeps an empty text as it is.
    QTest::newRow("empty text is not NULL") << "location" << QVariant(QString("")) << true << QVariant(QString(""));
    QTest::newRow("name with quote") << "name" << QVariant("O'Neil") << true << QVariant("O'Neil");
    QTest::newRow("number") << "progresspercent" << QVariant(40) << true << QVariant(40);
    QTest::newRow("injection") << "name='x', comment" << QVariant("y") << false << QVariant();
    QTest::newRow("statement end") << "name; drop table aiitems; --" << QVariant("y") << false << QVariant();
    QTest::newRow("qualified") << "aiitems.name" << QVariant("y") << false << QVariant();
    QTest::newRow("other case") << "NAME" << QVariant("y") << false << QVariant();
    QTest::newRow("empty") << "" << QVariant("y") << false << QVariant();
    QTest::newRow("not a task column") << "task" << QVariant("y") << false << QVariant();
}

void TestActionModelWrites::setValueForUIDFields()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QVariant, stored);
    auto model = betaList(db);
    const WriteLog::Mark mark = WriteLog::mark(db);
    const QString nameBefore = f(db, "name", "B5").toString();
    QCOMPARE(model->setValueForUID("B5", field, value), accepted);
    if (accepted) {
        // The temporary byte array lives until the end of the statement, so the pointer is valid
        // during the call.
        const QVariant now = f(db, field.toLatin1().constData(), "B5");
        QCOMPARE(now.isNull(), stored.isNull());
        // Values are compared as text, since the database may return a number in another type than
        // the one written. Null and empty text look alike this way, which is why isNull() is
        // compared before.
        QCOMPARE(now.toString(), stored.toString());
        QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiitems B5"});
    } else {
        QCOMPARE(f(db, "name", "B5").toString(), nameBefore);
        // The table must still be there and filled after the name that contains a second
        // statement.
        QCOMPARE(TestDatabase::rowCount("aiitems") > 0, true);
        QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
    }
}

// Putting a task below itself or one of its descendants would cut the subtree off from the top
// level, as no row would lead to it any more. All other parents are accepted.
void TestActionModelWrites::setSuperUIDRefusesOwnSubtree_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("itself") << "A1" << "A1" << false;
    QTest::newRow("own child") << "A11" << "A1" << false;
    QTest::newRow("own grandchild") << "A111" << "A1" << false;
    // The completed child is not shown below A1 in the tree, so the check must follow the stored
    // parents and not the loaded rows.
    QTest::newRow("own completed child") << "A12" << "A1" << false;
    QTest::newRow("member of its cycle") << "X2" << "X1" << false;
    QTest::newRow("sibling") << "A2" << "A1" << true;
    // A11 is already below A1. The move is accepted all the same and leaves its change row.
    QTest::newRow("own parent") << "A1" << "A11" << true;
    QTest::newRow("grandparent") << "A1" << "A111" << true;
    // Going up from X3 never leaves its own loop and never meets X1, so the check must come to an
    // end there and accept the move.
    QTest::newRow("task in a self cycle") << "X3" << "X1" << true;
    QTest::newRow("top level") << "" << "A11" << true;
}

void TestActionModelWrites::setSuperUIDRefusesOwnSubtree()
{
    QFETCH(QString, parent);
    QFETCH(QString, uid);
    QFETCH(bool, accepted);
    auto model = std::unique_ptr<ActionModel>(makeModel(db, view("P-ALPHA")));
    const QVariant before = f(db, "super_uid", uid);
    const WriteLog::Mark mark = WriteLog::mark(db);
    QCOMPARE(model->setSuperUIDForUID(parent, uid, "", true), accepted);
    if (accepted) {
        // NULL reads as an empty string, so this line also fits the top-level case with its empty
        // parent.
        QCOMPARE(f(db, "super_uid", uid).toString(), parent);
        QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiitems " + uid});
    } else {
        QCOMPARE(f(db, "super_uid", uid), before);
        QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
        // The task is still reachable: it still loads in its list.
        auto again = std::unique_ptr<ActionModel>(makeModel(db, view(model->selectedProjectUID())));
        // A refused move must leave the stored tree as it was: a new load shows what the open list
        // shows.
        QCOMPARE(treeText(again.get()), treeText(model.get()));
    }
}

void TestActionModelWrites::setSuperUIDIndexOverload()
{
    // On a section header: top level, with one reset and one paired layout
    // change; a refused update announces nothing.
    auto model = std::unique_ptr<ActionModel>(makeModel(db, view("P-ALPHA").places(1)));
    // A section header is a row of the tree but no task, so it cannot become a parent uid.
    const QModelIndex header = model->parseIndexForSectionUID("P-ALPHA-A", nullptr);
    QVERIFY(header.isValid());
    QSignalSpy about(model.get(), &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy done(model.get(), &QAbstractItemModel::layoutChanged);
    QVERIFY(model->setSuperUIDForUID(header, "A11", ""));
    QVERIFY(f(db, "super_uid", "A11").isNull());
    // Views save their state on the first signal and restore it on the second, so the two must
    // come in pairs.
    QCOMPARE(about.count(), 1);
    QCOMPARE(done.count(), 1);

    // The index is looked up only now, because the move before has rearranged the rows.
    const QModelIndex child = model->indexForUID("A111", QString());
    QVERIFY(child.isValid());
    QVERIFY(!model->setSuperUIDForUID(child, "A11", ""));
    // A111 lies below A11, so the second call is refused and the counts stay at one.
    QCOMPARE(about.count(), 1);
    QCOMPARE(done.count(), 1);
}

// Each text contains something that would change the meaning of a statement or a pattern if it
// were pasted in unescaped, or characters outside ASCII.
void TestActionModelWrites::quotesRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "it's";
    QTest::newRow("doubled") << "''";
    QTest::newRow("mixed") << "a 'b' \"c\" `d`";
    QTest::newRow("statement") << "x'); delete from aiitems; --";
    QTest::newRow("like wildcards") << "100% _done_ \\";
    // Written as UTF-8 bytes, so the result does not depend on the encoding of the source. A hex
    // escape runs on as long as hex digits follow; the "q" after the last byte ends it.
    QTest::newRow("unicode") << QString::fromUtf8("Caf\xc3\xa9 \xe2\x80\x99quoted\xe2\x80\x99");
}

// The same text goes through every writer that takes free text and is read back from the database
// as well as through the model's own getters.
void TestActionModelWrites::quotesRoundTrip()
{
    QFETCH(QString, text);
    auto model = betaList(db);
    const int items = TestDatabase::rowCount("aiitems");

    QVERIFY(model->setCommentForUID("B5", text));
    QCOMPARE(f(db, "comment", "B5").toString(), text);
    QVERIFY(model->setValueForUID("B4", "name", text));
    QCOMPARE(f(db, "name", "B4").toString(), text);

    // The text is passed as name and as link, so it lands in three places: the name, the url
    // column and an attachment of its own.
    const QString sibling = model->appendRowAsSibling(-1, QModelIndex(), 0, text, text, "", "", true);
    QVERIFY(!sibling.isEmpty());
    QCOMPARE(f(db, "name", sibling).toString(), text);
    QCOMPARE(f(db, "url", sibling).toString(), text);
    QCOMPARE(model->getAttachmentLinkForAttachmentUID(attachmentOf(db, sibling, "URL")), text);
    // The new row must already be in the loaded list with the unchanged text, without a reload by
    // the caller.
    QCOMPARE(model->data(model->indexForUID(sibling, QString()), Qt::DisplayRole).toString(), text);

    const QString child = model->appendRowAsChild(0, QModelIndex(), 0, text, "", "", "", false);
    QCOMPARE(f(db, "name", child).toString(), text);

    const QString collected = model->appendRowToCollection("P-BETA", text, "", "", "", "", text, "");
    QCOMPARE(f(db, "name", collected).toString(), text);
    QCOMPARE(f(db, "comment", collected).toString(), text);
    QCOMPARE(model->getItemNameForItemUID(collected), text);

    QVERIFY(model->addURLAttachmentToUID(text, "B5"));
    QVERIFY(model->addAttachmentToUID(text, "B6", 0));
    // Each of the two tasks has one attachment, so the joined names are just the text.
    QCOMPARE(model->getAttachmentNamesForUID("B5"), text);
    QCOMPARE(model->getAttachmentNamesForUID("B6"), text);

    // Three tasks were added: sibling, child and collected. The count also shows that the text
    // with a delete statement was stored and not run.
    QCOMPARE(TestDatabase::rowCount("aiitems"), items + 3);
}

// The span includes its start and excludes its end, so neighbouring days never count a task twice.
void TestActionModelWrites::itemCountForTimespan_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("till");
    QTest::addColumn<int>("count");
    // Open, undeleted tasks reviewed today: A1, B1, B2, B3, S5, X1, X3.
    QTest::newRow("today") << "review_dt" << local(0, 0, 0) << local(1, 0, 0) << 7;
    // This case and the next split the day at 23:59:30, where one task lies exactly. It counts for
    // the later part only: 1 + 6 = 7.
    QTest::newRow("start inclusive") << "review_dt" << local(0, 23, 59, 30) << local(1, 0, 0) << 1;
    QTest::newRow("end exclusive") << "review_dt" << local(0, 0, 0) << local(0, 23, 59, 30) << 6;
    QTest::newRow("start date") << "start_dt" << local(0, 0, 0) << local(1, 0, 0) << 1;
    QTest::newRow("due date") << "end_dt" << local(2, 0, 0) << local(3, 0, 0) << 2;
    // The span covers 800 days, so the 0 comes from the refused column and not from a lack of
    // dates.
    QTest::newRow("not a date column") << "name" << local(-400, 0, 0) << local(400, 0, 0) << 0;
    // If this name got into the statement, the added condition would match every task; the
    // expected 0 shows that it does not.
    QTest::newRow("injection") << "review_dt > '' or 1=1 or review_dt" << local(0, 0, 0) << local(0, 0, 1) << 0;
}

void TestActionModelWrites::itemCountForTimespan()
{
    QFETCH(QString, field);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, till);
    QFETCH(int, count);
    auto model = betaList(db);
    QCOMPARE(model->getItemCountForTimespan(field, from, till), count);
}

// The class is declared in a source file, so the generated moc code has to be included after it,
// in the line below.
QUENMARK_TEST_MAIN(TestActionModelWrites)
#include "tst_actionmodel_writes.moc"

// The drop routines on a fixture database: dragged tasks placed at a row
// (subtrees change project with them, a list sorted by hand keeps the
// order), links, files, mails and text made into tasks at the drop target
// with the review lists' presets, and the error dialog of a file over the
// attachment limit.
#include "../models/TaskFixture.h"
#include "TestEnvironment.h"

#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "exchange/XADropParser.h"
#include "models/ActionModel.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

using namespace TaskFixture;

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

QVariant value(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

QStringList column(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    QStringList out;
    if (query.exec())
        while (query.next())
            out << query.value(0).toString();
    return out;
}

QString super(const QString &uid) { return value("select ifnull(super_uid,'') from aiitems where uid=?", {uid}).toString(); }
QString project(const QString &uid) { return value("select aiprojects_uid from aiitems where uid=?", {uid}).toString(); }

// Uids of tasks named `name` (newest last).
QStringList named(const QString &name) { return column("select uid from aiitems where name=? order by id", {name}); }

QStringList attachments(const QString &uid)
{
    return column("select att_type || ' ' || ifnull(link,'') from aiattachments where itemuid=? order by id", {uid});
}

QModelIndex rowOf(ActionModel *model, const QString &uid) { return model->indexForUID(uid, QString()); }

struct Drop {
    QMimeData data;
    std::unique_ptr<QDropEvent> event;
    Drop() { }
    QDropEvent *make()
    {
        event.reset(new QDropEvent(QPointF(50, 10), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                                   Qt::LeftButton, Qt::NoModifier));
        event->setDropAction(Qt::MoveAction);
        event->ignore();
        return event.get();
    }
};
} // namespace

class TestDropRoutines : public QObject
{
    Q_OBJECT

    std::unique_ptr<ActionModel> m_model;
    QStringList m_dialogs;

    ActionModel *open(const ViewCase &c)
    {
        m_model.reset(makeModel(master(), c));
        return m_model.get();
    }

private slots:
    void init()
    {
        TaskFixture::build();
        m_dialogs.clear();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.join(QLatin1Char('|'));
            return 1;
        });
    }

    void cleanup()
    {
        m_model.reset();
        XAQMLHelper::setResponder(nullptr);
    }

    // ---- moving dragged tasks ------------------------------------------------

    void moveOnEmptySpaceAndRows()
    {
        ActionModel *model = open(view("P-BETA"));
        QVERIFY(XAHelper::moveUIDListToIndex({}, QModelIndex(), 0, model));

        // Empty space: top level of the shown project, subtree along.
        QVERIFY(XAHelper::moveUIDListToIndex({"A1"}, QModelIndex(), 0, model));
        QCOMPARE(super("A1"), QString());
        for (const char *uid : {"A1", "A11", "A111", "A12"})
            QCOMPARE(project(uid), QStringLiteral("P-BETA"));
        QCOMPARE(super("A111"), QStringLiteral("A11"));

        // Below a task of the list: first children, into its project.
        model->reloadItems();
        QVERIFY(XAHelper::moveUIDListToIndex({"A2", "AB1"}, rowOf(model, "B5"), ActionModel::DroppedOnNodeSegmentBelow, model));
        QCOMPARE(super("A2"), QStringLiteral("B5"));
        QCOMPARE(super("AB1"), QStringLiteral("B5"));
        QCOMPARE(project("AB1"), QStringLiteral("P-BETA"));

        // Beside a child row: the child's parent; beside a top-level row: top level.
        model->reloadItems();
        QVERIFY(XAHelper::moveUIDListToIndex({"AA1"}, rowOf(model, "B1S"), ActionModel::DroppedOnNodeSegmentAbove, model));
        QCOMPARE(super("AA1"), QStringLiteral("B1"));
        model->reloadItems();
        QVERIFY(XAHelper::moveUIDListToIndex({"AA1"}, rowOf(model, "B2"), ActionModel::DroppedOnNodeSegmentOnTop, model));
        QCOMPARE(super("AA1"), QString());

        // Dropped below its own row: that task stays, the others move.
        model->reloadItems();
        QVERIFY(XAHelper::moveUIDListToIndex({"B3", "B4"}, rowOf(model, "B3"), ActionModel::DroppedOnNodeSegmentBelow, model));
        QCOMPARE(super("B3"), QString());
        QCOMPARE(super("B4"), QStringLiteral("B3"));
    }

    void moveInListsThatAreNoProject()
    {
        // A context list: the tasks keep their projects and lose their parents.
        ActionModel *model = open(view("C-HOME").lf(1));
        QVERIFY(XAHelper::moveUIDListToIndex({"A11"}, QModelIndex(), 0, model));
        QCOMPARE(super("A11"), QString());
        QCOMPARE(project("A11"), QStringLiteral("P-ALPHA"));
        QCOMPARE(project("A111"), QStringLiteral("P-ALPHA"));
        // A special list: no task is filed under the list's uid.
        model = open(view("INTERNAL REVIEW TODAY"));
        QVERIFY(XAHelper::moveUIDListToIndex({"B1S"}, QModelIndex(), 0, model));
        QCOMPARE(project("B1S"), QStringLiteral("P-BETA"));
        QCOMPARE(super("B1S"), QString());
    }

    void moveKeepsHandOrder()
    {
        ActionModel *model = open(view("P-SORT").sort(5));
        const QString list = "select itemuid from aiitemsorting where AITYPE='P' and aiprojects_uid='P-SORT' "
                             "order by sorting";
        QVERIFY(XAHelper::moveUIDListToIndex({"S3", "S5"}, rowOf(model, "S2"), ActionModel::DroppedOnNodeSegmentAbove, model));
        QStringList order = column(list);
        QCOMPARE(order.mid(0, 3), (QStringList{"S3", "S5", "S2"}));
        model->reloadItems();
        QVERIFY(XAHelper::moveUIDListToIndex({"S1"}, rowOf(model, "S2"), ActionModel::DroppedOnNodeSegmentOnTop, model));
        order = column(list);
        QCOMPARE(order.indexOf("S1"), order.indexOf("S2") + 1);
    }

    // ---- links, files and mails ------------------------------------------------

    void linksOnEmptySpace_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("loadflag");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("presetField");
        QTest::addColumn<QString>("presetValue");
        QTest::newRow("project") << "P-BETA" << 0 << "" << "P-BETA" << "flagged" << "0";
        QTest::newRow("project with duration") << "P-BETA" << 0 << "45" << "P-BETA" << "duration" << "45";
        QTest::newRow("urgent list") << "INTERNAL REVIEW URGENT" << 0 << "" << "GLOBAL INBOX" << "flagged" << "2";
        QTest::newRow("priority list") << "INTERNAL REVIEW PRIORITY" << 0 << "" << "GLOBAL INBOX" << "priority" << "3";
        QTest::newRow("duration list, no duration") << "INTERNAL REVIEW DURATION" << 0 << "" << "GLOBAL INBOX"
                                                    << "ifnull(duration,'none')" << "none";
        QTest::newRow("context") << "C-OFFICE" << 1 << "" << "GLOBAL INBOX" << "flagged" << "0";
        QTest::newRow("Completed") << "GLOBAL COMPLETED" << 0 << "" << "GLOBAL INBOX" << "flagged" << "0";
    }

    void linksOnEmptySpace()
    {
        QFETCH(QString, list);
        QFETCH(int, loadflag);
        QFETCH(QString, duration);
        QFETCH(QString, project);
        QFETCH(QString, presetField);
        QFETCH(QString, presetValue);
        ActionModel *model = open(view(list).lf(loadflag));
        Drop drop;
        drop.data.setUrls({QUrl("https://example.org/a?q=100%25")});
        const QDateTime review = local(1, 10, 0);
        const QModelIndex result = XAHelper::processURLDropOnIndex(drop.make(), QModelIndex(), 0, model, list, loadflag,
                                                                   review, duration);
        const QStringList made = named("WEB: https://example.org/a?q=100%25");
        QCOMPARE(made.size(), 1);
        const QString uid = made.first();
        QCOMPARE(::project(uid), project);
        QVERIFY(drop.event->isAccepted());
        QCOMPARE(drop.event->dropAction(), Qt::CopyAction);
        QCOMPARE(attachments(uid), QStringList{"URL https://example.org/a?q=100%25"});
        QCOMPARE(value(QStringLiteral("select %1 from aiitems where uid=?").arg(presetField), {uid}).toString(),
                 presetValue);
        if (loadflag == 1)
            QCOMPARE(column("select contextuid from aiitemcontext where itemuid=?", {uid}), QStringList{"C-OFFICE"});
        if (result.isValid())
            QCOMPARE(result.sibling(result.row(), 2).data().toString(), uid);
        QVERIFY(m_dialogs.isEmpty());
    }

    void reviewDateOfNextSteps()
    {
        ActionModel *model = open(view("INTERNAL REVIEW NEXT STEPS"));
        Drop drop;
        drop.data.setText("Call the plumber\nabout the sink");
        const QDateTime review = local(2, 9, 0);
        XAHelper::processTextDropOnIndex(drop.make(), QModelIndex(), 0, model, "INTERNAL REVIEW NEXT STEPS", 0,
                                         review, QString());
        // The whole text names the task, line break included.
        const QStringList made = named("Call the plumber\nabout the sink");
        QCOMPARE(made.size(), 1);
        QCOMPARE(value("select review_dt from aiitems where uid=?", {made.first()}).toString(),
                 XAHelper::qDateTimeToSQLDate(review));
        QCOMPARE(project(made.first()), QStringLiteral("GLOBAL INBOX"));
    }

    void filesAndMails()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("report one.pdf");
        const QString mail = dir.filePath("offer.eml");
        QFile f1(pdf);
        QVERIFY(f1.open(QIODevice::WriteOnly));
        f1.write("%PDF-1.4");
        f1.close();
        QFile f2(mail);
        QVERIFY(f2.open(QIODevice::WriteOnly));
        f2.write("Subject: The offer\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nPrices inside\r\n");
        f2.close();

        ActionModel *model = open(view("P-BETA"));
        Drop drop;
        // As file managers send them: the URLs, and their paths as text.
        drop.data.setUrls({QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(mail)});
        drop.data.setText(pdf + "\n" + mail);
        const QModelIndex result = XAHelper::processURLDropOnIndex(drop.make(), rowOf(model, "B5"),
                                                                   ActionModel::DroppedOnNodeSegmentBelow, model,
                                                                   "P-BETA", 0, QDateTime(), QString());
        const QStringList pdfTask = named("FILE: " + pdf);
        const QStringList mailTask = named("MAIL: The offer");
        QCOMPARE(pdfTask.size(), 1);
        QCOMPARE(mailTask.size(), 1);
        QCOMPARE(super(pdfTask.first()), QStringLiteral("B5"));
        QCOMPARE(value("select comment from aiitems where uid=?", {mailTask.first()}).toString(),
                 QStringLiteral("Prices inside"));
        QCOMPARE(attachments(pdfTask.first()).size(), 1);
        QVERIFY(attachments(pdfTask.first()).first().contains("report one.pdf"));
        QCOMPARE(result.sibling(result.row(), 2).data().toString(), mailTask.first());
        QVERIFY(drop.event->isAccepted());
    }

    void oversizedFileShowsOneDialog()
    {
        QTemporaryDir dir;
        const QString big = dir.filePath("big.bin");
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(16 * 1024 * 1024));
        file.close();
        ActionModel *model = open(view("INTERNAL REVIEW FLAGGED"));
        Drop drop;
        drop.data.setUrls({QUrl::fromLocalFile(big)});
        XAHelper::processURLDropOnIndex(drop.make(), QModelIndex(), 0, model, "INTERNAL REVIEW FLAGGED", 0, QDateTime(),
                                        QString());
        QCOMPARE(named("FILE: " + big).size(), 1);
        QCOMPARE(m_dialogs.size(), 1);
        QVERIFY2(m_dialogs.first().contains("Error Processing Drop"), qPrintable(m_dialogs.first()));
        QVERIFY(model->lastAttachmentError.isEmpty());
        // The next drop starts clean.
        Drop next;
        next.data.setUrls({QUrl("https://example.org")});
        XAHelper::processURLDropOnIndex(next.make(), QModelIndex(), 0, model, "INTERNAL REVIEW FLAGGED", 0, QDateTime(),
                                        QString());
        QCOMPARE(m_dialogs.size(), 1);
    }

    void refusedTargetsAndPromisedFiles()
    {
        // A kanban lane or dashboard panel list takes no task on empty space.
        ActionModel *model = open(view("P-BETA"));
        Drop lane;
        lane.data.setUrls({QUrl("https://example.org/lane")});
        QVERIFY(!XAHelper::processURLDropOnIndex(lane.make(), QModelIndex(), 0, model, "P-BETA", 4, QDateTime(), QString())
                     .isValid());
        QVERIFY(!lane.event->isAccepted());
        QCOMPARE(lane.event->dropAction(), Qt::CopyAction);
        QVERIFY(named("WEB: https://example.org/lane").isEmpty());

        // Promised files with a crafted count: the drop's own URL list is used.
        Drop promised;
        QByteArray crafted;
        {
            QDataStream out(&crafted, QIODevice::WriteOnly);
            out << quint32(1u << 30);
        }
        promised.data.setData("application/x-plomvander-promised-file-url-count", "1");
        promised.data.setData("application/x-plomvander-promised-file-content-type", "com.apple.mail.email");
        promised.data.setData("application/x-plomvander-promised-file-urls", crafted.toBase64());
        promised.data.setUrls({QUrl("https://example.org/fallback")});
        XAHelper::processURLDropOnIndex(promised.make(), QModelIndex(), 0, model, "P-BETA", 0, QDateTime(), QString());
        QCOMPARE(named("WEB: https://example.org/fallback").size(), 1);
        // A well-formed promised list is used alone.
        Drop good;
        good.data.setData("application/x-plomvander-promised-file-url-count", "2");
        good.data.setData("application/x-plomvander-promised-file-content-type", "com.apple.mail.email");
        good.data.setData("application/x-plomvander-promised-file-urls",
                          XADropParser::encodePromisedFileURLs({QUrl("https://a.example"), QUrl("https://b.example")}));
        good.data.setUrls({QUrl("https://c.example")});
        XAHelper::processURLDropOnIndex(good.make(), QModelIndex(), 0, model, "P-BETA", 0, QDateTime(), QString());
        QCOMPARE(named("WEB: https://a.example").size() + named("WEB: https://b.example").size(), 2);
        QVERIFY(named("WEB: https://c.example").isEmpty());
    }

    void textOnRowsAndRefusals()
    {
        ActionModel *model = open(view("P-BETA"));
        Drop beside;
        beside.data.setText("Next to Beta two");
        const QModelIndex result = XAHelper::processTextDropOnIndex(beside.make(), rowOf(model, "B2"), 0, model,
                                                                    "P-BETA", 0, QDateTime(), QString());
        QVERIFY(result.isValid());
        const QString uid = result.sibling(result.row(), 2).data().toString();
        QCOMPARE(named("Next to Beta two"), QStringList{uid});
        QCOMPARE(result.row(), rowOf(model, "B2").row() + 1);
        QVERIFY(attachments(uid).isEmpty());
        // A shared project's list (load flag 3) takes no text on empty space.
        Drop shared;
        shared.data.setText("not here");
        QVERIFY(!XAHelper::processTextDropOnIndex(shared.make(), QModelIndex(), 0, model, "P-SHARED", 3, QDateTime(),
                                                  QString())
                     .isValid());
        QVERIFY(!shared.event->isAccepted());
        QVERIFY(named("not here").isEmpty());
    }

    void subtaskOfASpecialListRowJoinsItsProject()
    {
        // Under a task shown in a day list: the task's project, not the Inbox.
        ActionModel *model = open(view("INTERNAL REVIEW TODAY").flat(0));
        const QModelIndex row = rowOf(model, "A1");
        QVERIFY(row.isValid());
        const QString uid = XAHelper::addNewDropItemWithURL(row, ActionModel::DroppedOnNodeSegmentBelow, model,
                                                            "INTERNAL REVIEW TODAY", 0, "child", QString(), QDateTime());
        QVERIFY(!uid.isEmpty());
        QCOMPARE(project(uid), QStringLiteral("P-ALPHA"));
        QCOMPARE(super(uid), QStringLiteral("A1"));
        // Load flags other than 0, 1 and 3 make nothing.
        QVERIFY(XAHelper::addNewDropItemWithURL(QModelIndex(), 0, model, "P-BETA", 2, "x", QString(), QDateTime()).isEmpty());
    }
};

QUENMARK_TEST_MAIN(TestDropRoutines)
#include "tst_droproutines.moc"

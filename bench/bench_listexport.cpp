// The CSV export and the report of a list of 5,000 tasks (a project with
// 1,000 top-level tasks, each with four subtasks, notes on every third
// task) against one raw statement that reads the same fields and writes
// them to a file, in the same run. The ratio is the export's own cost. The
// report is also set against a raw statement that reads every field its
// template shows (the full table: dates, repeat, duration, progress,
// location, flags, priority, kind, note, project name and the linked
// contexts) and writes them to a file.
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "BenchTiming.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/XAHelper.h"
#include "exchange/XACSVWriter.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {
const int kTop = 1000;
const int kSubtasks = 4;

void fill(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec("begin");
    q.exec("insert into aiprojects (uid, name) values ('P-BIG', 'Big list')");
    QSqlQuery item(db);
    item.prepare("insert into aiitems (uid, aiprojects_uid, name, super_uid, start_dt, end_dt, duration, flagged, "
                 "comment, delegatedto, created_dt) values (?, 'P-BIG', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int n = 0;
    auto add = [&](const QString &uid, const QString &parent) {
        item.addBindValue(uid);
        item.addBindValue(QStringLiteral("Task %1, \"quoted\"").arg(n));
        item.addBindValue(parent.isEmpty() ? QVariant(QVariant::String) : parent);
        item.addBindValue(QStringLiteral("2024-03-%1 08:00:00 +0000").arg(10 + n % 9));
        item.addBindValue(n % 2 ? QStringLiteral("2024-04-01 17:00:00 +0000") : QString());
        item.addBindValue(QString::number(15 * (n % 5)));
        item.addBindValue(n % 7 == 0 ? 1 : 0);
        const bool rich = n % 6 == 0;
        item.addBindValue(n % 3 ? QString()
                                : rich ? QStringLiteral("<p>First <b>part</b></p><p>second part</p>")
                                       : QStringLiteral("A note\nover two lines"));
        item.addBindValue(rich ? 1 : 0);
        item.addBindValue(QStringLiteral("2024-03-01 08:00:00 +0000"));
        item.exec();
        ++n;
    };
    for (int t = 0; t < kTop; ++t) {
        const QString top = QStringLiteral("T%1").arg(t);
        add(top, QString());
        for (int s = 0; s < kSubtasks; ++s)
            add(top + QStringLiteral("-%1").arg(s), top);
    }
    q.exec("commit");
}

// The same fields read with one statement and written as CSV lines.
bool rawExport(QSqlDatabase db, const QString &path)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec("select i.uid, i.name, p.name, i.start_dt, i.end_dt, i.completed_dt, i.duration, i.flagged, i.comment "
                "from aiitems i left join aiprojects p on p.uid = i.aiprojects_uid where i.aiprojects_uid = 'P-BIG' "
                "order by i.uid"))
        return false;
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 9; ++c)
            row << q.value(c).toString();
        rows << row;
    }
    return XACSVWriter::write(path, rows) && rows.size() == kTop * (1 + kSubtasks);
}
// Every field of the full table report, read with one statement (the
// contexts joined into one text) and written as CSV lines.
bool rawReportFields(QSqlDatabase db, const QString &path)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec("select i.uid, i.name, i.review_dt, i.start_dt, i.end_dt, i.repeat, i.duration, i.created_dt, "
                "i.progresspercent, i.location, i.flagged, i.priority, i.task_type, i.comment, i.delegatedto, p.name, "
                "(select group_concat(coalesce(ic.type, '') || ' ' || cs.subject, ', ') from aiitemcontext ic "
                "join aicontexts cs on cs.uid = ic.contextuid where ic.itemuid = i.uid) "
                "from aiitems i left join aiprojects p on p.uid = i.aiprojects_uid where i.aiprojects_uid = 'P-BIG' "
                "order by i.uid"))
        return false;
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 17; ++c)
            row << q.value(c).toString();
        rows << row;
    }
    return XACSVWriter::write(path, rows) && rows.size() == kTop * (1 + kSubtasks);
}
} // namespace

class BenchListExport : public QObject
{
    Q_OBJECT
private slots:
    void exportAgainstRawQuery();
};

void BenchListExport::exportAgainstRawQuery()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    QVERIFY(db.isOpen());
    fill(db);
    AIActionDockWidget dock(db);
    dock.reloadItemsBySelection("P-BIG", false, 0, 0, -1, QString(), 0);
    const QString home = TestEnvironment::homePath();
    const QString csv = home + "/list.csv";
    const QString raw = home + "/raw.csv";
    bool failed = false;
    const BenchTiming::Pair csvTimes = BenchTiming::timePair(
        5, [&](int) { return dock.grabCSVToFile(csv); }, [&](int) { return rawExport(db, raw); }, &failed);
    QVERIFY(!failed);
    QCOMPARE(dock.composeCSVList().size(), 2 + kTop * (1 + kSubtasks));
    qInfo("csv export of %d tasks: %.1f ms, raw %.1f ms, ratio %.2f", kTop * (1 + kSubtasks), csvTimes.model,
          csvTimes.raw, csvTimes.ratio());

    QFile templ(":/QMLUI/Templates/en/Export/ActionTableFull.html");
    QVERIFY(templ.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(templ.readAll());
    const QString report = home + "/report.html";
    const BenchTiming::Pair reportTimes = BenchTiming::timePair(
        5,
        [&](int) {
            QFile out(report);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
            return out.write(dock.composeHTMLFromTemplate(html, false).toUtf8()) > 0;
        },
        [&](int) { return rawExport(db, raw); }, &failed);
    QVERIFY(!failed);
    qInfo("report (full table) of %d tasks: %.1f ms, raw %.1f ms, ratio %.2f", kTop * (1 + kSubtasks),
          reportTimes.model, reportTimes.raw, reportTimes.ratio());
    const BenchTiming::Pair fieldTimes = BenchTiming::timePair(
        5,
        [&](int) {
            QFile out(report);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
            return out.write(dock.composeHTMLFromTemplate(html, false).toUtf8()) > 0;
        },
        [&](int) { return rawReportFields(db, raw); }, &failed);
    QVERIFY(!failed);
    qInfo("report (full table) of %d tasks: %.1f ms, raw read of all its fields %.1f ms, ratio %.2f",
          kTop * (1 + kSubtasks), fieldTimes.model, fieldTimes.raw, fieldTimes.ratio());
    TestDatabase::closeMaster();
}

QUENMARK_TEST_MAIN(BenchListExport)
#include "bench_listexport.moc"

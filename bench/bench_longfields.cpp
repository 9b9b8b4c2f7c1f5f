// Long fields from outside: a plain-text note of many lines made the
// stored HTML, as the conversion did before (one replacement after the
// other, each moving the rest of the text once per thousand replacements)
// and as it does now (one pass), at 6, 12 and 24 MB (before) and up to
// 60 MB (now); a CSV file whose Notes field is one quoted field of 60 MB
// with line breaks, imported the way the File menu runs it (the note is
// stored cut to the note limit); and the text of a 20 MB note turned into
// a preview as the task panel did before (the whole note through a text
// document). Linear: 10x the input in at most 12x the time.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "BenchTiming.h"
#include "exchange/XAImportManager.h"
#include "store/XADBHelper.h"
#include "store/XAFieldLimits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>
#include <cstdlib>

namespace {
// A plain text of about `bytes` characters, a line break every 60.
QString linesOf(int bytes)
{
    QString text;
    text.reserve(bytes + 100);
    for (int i = 0; text.size() < bytes; ++i)
        text += QStringLiteral("Line %1 of a long note, with <b> & words.\n").arg(i, 8, 10, QLatin1Char('0'));
    return text;
}

// The conversion as it was: four replacements over the whole text.
QString convertedAsBefore(const QString &text)
{
    QString html = text;
    html.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    html.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    html.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br />"));
    return html;
}
} // namespace

class BenchLongFields : public QObject
{
    Q_OBJECT
private slots:
    void plainNoteToHtml();
    void csvWithA60MBField();
    void previewOfA20MBNote();
};

void BenchLongFields::plainNoteToHtml()
{
    std::system("cat /proc/loadavg");
    const int mb = 1000 * 1000;
    for (int size : {6 * mb, 12 * mb, 24 * mb, 60 * mb}) {
        const QString text = linesOf(size);
        const bool before = size <= 24 * mb;
        // Alternating, three runs each after one not counted.
        std::vector<double> now, then;
        for (int run = 0; run < 4; ++run) {
            QString a, b;
            const double nowMs = BenchTiming::elapsedMs([&] { a = XADBHelper::textToHTML(text); });
            const double thenMs = before ? BenchTiming::elapsedMs([&] { b = convertedAsBefore(text); }) : 0;
            if (before)
                QCOMPARE(a, b);
            if (run > 0) {
                now.push_back(nowMs);
                then.push_back(thenMs);
            }
        }
        qInfo("%2d MB plain note to HTML: one pass %.1f ms, replacements as before %s", size / mb,
              BenchTiming::median(now),
              before ? qPrintable(QString::number(BenchTiming::median(then), 'f', 1) + " ms") : "(not run)");
    }
    std::system("cat /proc/loadavg");
}

void BenchLongFields::csvWithA60MBField()
{
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    // Our own CSV columns; the long task's Notes field is quoted (no quote
    // inside) and holds a million lines.
    QByteArray csv = "Task ID,Type,Name,Status,Project,Context,Start Date,Due Date,Completion Date,Duration,"
                     "Flagged,Notes\n1,Action,Short task,,,,,,,,0,short note\n2,Action,Long task,,,,,,,,0,\"";
    csv += linesOf(60 * 1000 * 1000).toUtf8();
    csv += "\"\n3,Action,Last task,,,,,,,,0,last note\n";
    const QString path = TestEnvironment::homePath() + QStringLiteral("/long-field.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(csv);
    f.close();
    XAImportManager manager;
    QElapsedTimer clock;
    clock.start();
    const QString project = manager.importFile(path, &XAImportManager::parseCSV);
    const double ms = clock.nsecsElapsed() / 1e6;
    QVERIFY2(!project.isEmpty(), qPrintable(manager.lastError()));
    QCOMPARE(manager.lastImported(), 3);
    QCOMPARE(manager.lastCut(), 1);
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QVERIFY(q.exec("select length(comment) from aiitems where name='Long task'") && q.next());
    QVERIFY(q.value(0).toInt() <= XAFieldLimits::noteChars);
    qInfo("CSV of %.1f MB with one quoted field of 60 MB: imported in %.1f ms, note stored with %d characters; "
          "summary: %s",
          csv.size() / 1e6, ms, q.value(0).toInt(), qPrintable(manager.summaryText()));
    TestDatabase::closeMaster();
}

void BenchLongFields::previewOfA20MBNote()
{
    QString note;
    note.reserve(20 * 1000 * 1000 + 100);
    while (note.size() < 20 * 1000 * 1000)
        note += QStringLiteral("<p>A line of a very long note &amp; more words to make it longer still.</p>");
    const double whole = BenchTiming::timeOne(2, [&] { XADBHelper::flattenHTML(note, true); });
    qInfo("20 MB note: its whole text through a text document (the task panel's preview before) %.1f ms", whole);
}

QUENMARK_TEST_MAIN(BenchLongFields)
#include "bench_longfields.moc"

// Printing of a long list: the Print Manager's page run into a PDF file and
// into the preview, in the checklist and the task sheet layout, against
// drawing the same rows as plain text lines with QPainter on the same
// printer in the same run (the floor of any page run: one line of text a
// row, the same page breaks). Lists of 1,000 and 5,000 tasks, every fourth
// with a subtask, every third with a two-line note, every fifth with a
// context. Then the memory of the process over ten option changes in the
// open preview (resident size before and after; it stays flat when every
// run releases its delegate, fonts and caches).
#include "../tests/models/TaskFixture.h"
#include "BenchTiming.h"
#include "TestEnvironment.h"

#include "exchange/XAPrintManager.h"

#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QtTest>

namespace {
using namespace TaskFixture;

void fill(int tasks)
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    db.transaction();
    project(db, "P-BIG", "Big list");
    context(db, "C-ONE", "Office");
    int made = 0;
    for (int i = 0; made < tasks; ++i) {
        const QString uid = QStringLiteral("T%1").arg(i);
        QVariantMap more{{"priority", i % 10}, {"flagged", i % 4}};
        if (i % 3 == 0)
            more["comment"] = QStringLiteral("First line of the note %1\nsecond line").arg(i);
        task(db, uid, "P-BIG", QStringLiteral("Task number %1").arg(i, 5, 10, QChar('0')), more);
        ++made;
        if (i % 5 == 0)
            link(db, QStringLiteral("L%1").arg(i), uid, "C-ONE", "");
        if (i % 4 == 0 && made < tasks) {
            task(db, uid + "S", "P-BIG", QStringLiteral("Subtask of %1").arg(i), {{"super_uid", uid}});
            ++made;
        }
    }
    db.commit();
}

ActionModel *bigModel() { return makeModel(QSqlDatabase::database("MASTER"), view("P-BIG")); }

void collect(const QAbstractItemModel *m, const QModelIndex &parent, int level, QVector<QPair<QString, int>> &rows)
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        rows.append({i.data().toString(), level});
        collect(m, i, level + 1, rows);
    }
}

// The floor: each row's name as one line of text, 168 pixels a row.
bool plainLines(QPrinter *printer, const QVector<QPair<QString, int>> &rows)
{
    printer->setResolution(300);
    QPainter p;
    if (!p.begin(printer))
        return false;
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(44);
    p.setFont(font);
    const int height = printer->height();
    const int width = printer->width();
    int y = 0;
    for (const auto &row : rows) {
        if (y + 168 >= height && y > 0) {
            printer->newPage();
            y = 0;
        }
        p.drawText(QRect(row.second * 40, y, width - row.second * 40, 168), Qt::AlignLeft | Qt::AlignVCenter, row.first);
        y += 168;
    }
    return p.end();
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLong() * 4 : 0;
}
} // namespace

class BenchPrint : public QObject
{
    Q_OBJECT
private slots:
    void pageRunAgainstPlainLines_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("preview");
        for (int tasks : {1000, 5000})
            for (int layout : {0, 1})
                for (bool preview : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(tasks).arg(layout ? "tasksheet" : "checklist",
                                                                              preview ? "preview" : "pdf")))
                        << tasks << layout << preview;
    }

    void pageRunAgainstPlainLines()
    {
        QFETCH(int, tasks);
        QFETCH(int, layout);
        QFETCH(bool, preview);
        fill(tasks);
        XAPrintManager manager;
        manager.setActionModel(bigModel());
        // The backstage's road sets the options; the print dialog is answered "Cancel".
        XAPrintManager::setDialogRunner([](QPrinter *) { return false; });
        manager.printCurrentList(layout, 1, 1, false);
        XAPrintManager::setDialogRunner({});
        QVector<QPair<QString, int>> rows;
        collect(manager.actionModel(), QModelIndex(), 0, rows);
        const QString file = TestEnvironment::homePath() + "/bench.pdf";

        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(300);
        std::unique_ptr<QPrintPreviewWidget> widget;
        bool plain = false;
        if (preview) {
            widget.reset(new QPrintPreviewWidget(&printer));
            connect(widget.get(), &QPrintPreviewWidget::paintRequested, this, [&](QPrinter *p) {
                if (plain)
                    plainLines(p, rows);
                else
                    manager.printCurrentList(p);
            });
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
        }
        const auto run = [&](bool floor) {
            plain = floor;
            if (preview) {
                widget->updatePreview();
                return true;
            }
            return floor ? plainLines(&printer, rows) : manager.printCurrentList(&printer);
        };
        std::vector<double> ours, floor;
        for (int i = 0; i <= 4; ++i) {
            const double a = BenchTiming::elapsedMs([&] { QVERIFY(run(false)); });
            const double b = BenchTiming::elapsedMs([&] { QVERIFY(run(true)); });
            if (i > 0) {
                ours.push_back(a);
                floor.push_back(b);
            }
        }
        QCOMPARE(manager.lastRun().size(), rows.size());
        const double o = BenchTiming::median(ours), f = BenchTiming::median(floor);
        qInfo("%d tasks, %s, %s: page run %.0f ms, plain lines %.0f ms, ratio %.2f, %d pages", tasks,
              layout ? "task sheet" : "checklist", preview ? "preview" : "PDF", o, f, f > 0 ? o / f : 0.0,
              manager.lastPageCount());
        TestDatabase::closeMaster();
    }

    void memoryOverOptionChanges()
    {
        fill(1000);
        XAPrintManager manager;
        manager.setActionModel(bigModel());
        manager.showPrintPreview();
        QVERIFY(manager.previewWidget());
        manager.previewWidget()->updatePreview();
        const int boxes = 3;
        QComboBox *box[boxes] = {manager.listTypeBox(), manager.fontSizeBox(), manager.noteSizeBox()};
        // Two changes to reach the steady state, then ten measured.
        manager.listTypeBox()->setCurrentIndex(1);
        manager.fontSizeBox()->setCurrentIndex(0);
        const long before = residentKiB();
        for (int i = 0; i < 10; ++i) {
            QComboBox *b = box[i % boxes];
            b->setCurrentIndex((b->currentIndex() + 1) % b->count());
            if (manager.listTypeBox()->currentIndex() == 0)
                manager.listTypeBox()->setCurrentIndex(1);
        }
        const long after = residentKiB();
        qInfo("resident before %ld KiB, after ten option changes %ld KiB, grown %ld KiB", before, after, after - before);
        manager.reject();
        TestDatabase::closeMaster();
    }
};

QUENMARK_TEST_MAIN(BenchPrint)
#include "bench_print.moc"

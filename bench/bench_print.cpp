// Printing of a long list: the Print Manager's page run into a PDF file and
// into the preview, in the checklist and the task sheet layout, against
// two floors drawn with QPainter on the same printer in the same run:
// - "names": each row's name as one line of text, 168 pixels a row (the
//   floor of any page run);
// - "same text": every text the page run prints (title, project, next
//   review, contexts and, on the task sheet, the note lines wrapped in the
//   note's width) at the rows' own places, with the same page breaks and
//   page count, as plain text, with no frames, marks or pills around it.
// The ratio to the second floor is the cost of the row drawing itself.
// Lists of 1,000 and 5,000 tasks, every fourth with a subtask, every third
// with a two-line note, every fifth with a context. Then the memory of the
// process over ten option changes in the open preview (resident size
// before and after; it stays flat when every run releases its delegate,
// fonts and caches).
#include "../tests/models/TaskFixture.h"
#include "BenchTiming.h"
#include "TestEnvironment.h"

#include "core/XAHelper.h"
#include "exchange/XAPrintManager.h"
#include "exchange/XAPrintTasklistViewDelegate.h"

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

// The texts one printed row shows.
struct RowText {
    QStringList lines; // title, then project, next review and context names
    QString note;      // the task sheet's note lines
};

void collectTexts(ActionModel *m, const QModelIndex &parent, int layout, int noteSize, QVector<RowText> &out)
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        auto col = [&](int c) { return m->index(r, c, parent).data().toString(); };
        RowText t;
        t.lines << col(0);
        if (col(1) != QLatin1String("I")) {
            t.lines << m->getProjectNameForProjectUID(col(3), true);
            if (!col(15).isEmpty())
                t.lines << XAHelper::sqlDateToLocaleDate(col(15), false, false);
            for (const QStringList &c : m->getContextRACIUIDListForActionUID(col(2), QStringLiteral("ALL")))
                if (c.size() > 2)
                    t.lines << c.at(2);
            if (layout == 1)
                t.note = XAPrintTasklistViewDelegate::noteLines(col(14), col(12).toInt() != 0, noteSize);
        }
        out.append(t);
        collectTexts(m, i, layout, noteSize, out);
    }
}

// The fair floor: the same texts at the rows' recorded places and pages.
bool sameText(QPrinter *printer, const QVector<RowText> &rows, const QVector<XAPrintManager::PrintedRow> &run)
{
    printer->setResolution(300);
    QPainter p;
    if (!p.begin(printer) || rows.size() != run.size())
        return false;
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(40);
    p.setFont(font);
    const int width = printer->width();
    int page = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const XAPrintManager::PrintedRow &at = run.at(i);
        while (page < at.page) {
            printer->newPage();
            ++page;
        }
        const RowText &t = rows.at(i);
        const int x = at.left + 160;
        p.drawText(QRect(x, at.top + 12, width - x, 60), Qt::AlignLeft | Qt::AlignVCenter, t.lines.first());
        for (int k = 1; k < t.lines.size(); ++k)
            p.drawText(QRect(x + (k - 1) * 400, at.top + 80, 400, 50), Qt::AlignLeft | Qt::AlignVCenter, t.lines.at(k));
        if (!t.note.isEmpty())
            p.drawText(QRect(x, at.top + 140, XAPrintTasklistViewDelegate::noteWidth(width - at.left), at.height),
                       Qt::AlignLeft | Qt::TextWordWrap, t.note);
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
        // 0 the page run, 1 the names floor, 2 the same-text floor
        int mode = 0;
        QVector<RowText> texts;
        collectTexts(manager.actionModel(), QModelIndex(), layout, 1, texts);
        QVector<XAPrintManager::PrintedRow> placed;
        const auto draw = [&](QPrinter *p) {
            return mode == 0 ? manager.printCurrentList(p) : mode == 1 ? plainLines(p, rows) : sameText(p, texts, placed);
        };
        if (preview) {
            widget.reset(new QPrintPreviewWidget(&printer));
            connect(widget.get(), &QPrintPreviewWidget::paintRequested, this, [&](QPrinter *p) { draw(p); });
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
        }
        const auto run = [&](int m) {
            mode = m;
            if (preview) {
                widget->updatePreview();
                return true;
            }
            return draw(&printer);
        };
        QVERIFY(run(0));
        placed = manager.lastRun();
        std::vector<double> ours, names, same;
        for (int i = 0; i <= 4; ++i) {
            const double a = BenchTiming::elapsedMs([&] { QVERIFY(run(0)); });
            const double b = BenchTiming::elapsedMs([&] { QVERIFY(run(1)); });
            const double c = BenchTiming::elapsedMs([&] { QVERIFY(run(2)); });
            if (i > 0) {
                ours.push_back(a);
                names.push_back(b);
                same.push_back(c);
            }
        }
        QCOMPARE(manager.lastRun().size(), rows.size());
        if (preview)
            QCOMPARE(widget->pageCount(), manager.lastPageCount());
        const double o = BenchTiming::median(ours), f = BenchTiming::median(names), t = BenchTiming::median(same);
        qInfo("%d tasks, %s, %s: page run %.0f ms, same text %.0f ms (ratio %.2f), names only %.0f ms (ratio %.2f), "
              "%d pages",
              tasks, layout ? "task sheet" : "checklist", preview ? "preview" : "PDF", o, t, t > 0 ? o / t : 0.0, f,
              f > 0 ? o / f : 0.0, manager.lastPageCount());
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

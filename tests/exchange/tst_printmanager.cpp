// Printing of the shown list: the page run over a fixture list (rows 168
// apart in the checklist, indentation per level, no row split between
// pages, page count), the task sheet's row heights, the Print Manager's
// controls, "Save as PDF..." with its file name rules and its message when
// the file cannot be written, the colours of one printed page, and the
// backstage's print panel handing its choices on.
#include "../models/TaskFixture.h"
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "exchange/XAPrintChecklistViewDelegate.h"
#include "exchange/XAPrintManager.h"
#include "exchange/XAPrintTasklistViewDelegate.h"
#include "models/ActionModel.h"
#include "preferences/PreferencesHandler.h"
#include "store/XADBHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <memory>

using namespace TaskFixture;

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

constexpr int kTasks = 60;

// Pages of a PDF file as pdfinfo counts them (-1 when it cannot tell).
int pdfPages(const QString &file)
{
    QProcess info;
    info.start("pdfinfo", {file});
    if (!info.waitForFinished(60000))
        return -1;
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The first page of a PDF at 300 dpi (device pixels of the printer).
QImage firstPage(const QString &file, const QString &dir)
{
    QProcess ppm;
    ppm.start("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-png", "-singlefile", file, dir + "/page"});
    if (!ppm.waitForFinished(60000) || ppm.exitCode() != 0)
        return QImage();
    return QImage(dir + "/page.png");
}

// The text of a PDF as pdftotext reads it in content order (characters
// outside a page are not read: text cut off at a page's edge is missing).
QString pdfText(const QString &file)
{
    QProcess text;
    text.start("pdftotext", {"-raw", "-enc", "UTF-8", file, "-"});
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Printable ASCII and the ellipsis, without white space: how a text is
// compared with what a page shows, whatever the line breaks.
QString comparable(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if ((c.unicode() > 32 && c.unicode() < 127) || c.unicode() == 0x2026)
            out += c;
    return out;
}

struct RecordingSink : XAMessageSink {
    QStringList shown;
    int showMessage(const Message &message, QWidget *) override
    {
        shown << message.text + "|" + message.informativeText;
        return 1;
    }
};

// The run's answers of a delegate, as the rows read them.
struct Probe : XAPrintChecklistViewDelegate {
    using XAPrintItemDelegate::attachmentCount;
    using XAPrintItemDelegate::contexts;
};

// Records the file URLs the manager asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};
} // namespace

class TestPrintManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingSink m_sink;
    UrlRecorder m_urls;

    ActionModel *model(const QString &uid) { return makeModel(master(), view(uid)); }

    // A printer writing a PDF file at 300 dpi.
    static void toPdf(QPrinter &printer, const QString &file)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(300);
    }

    // The first task row of a model with this uid.
    static QModelIndex rowOf(ActionModel *m, const QString &uid) { return m->indexForUID(uid, QString()); }

private slots:
    void initTestCase()
    {
        qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
        XASymbol::registerQmlTypes();
        QDesktopServices::setUrlHandler("file", &m_urls, "open");
        setMessageSink(&m_sink);
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("file");
        setMessageSink(nullptr);
    }

    void init()
    {
        QSqlDatabase db = TaskFixture::build();
        // A list of 60 tasks; the first has a child and a grandchild, and a
        // completed task puts the "Recently Completed" section below them.
        project(db, "P-PRINT", "Print list");
        project(db, "P-EMPTY", "Empty list");
        for (int i = 1; i <= kTasks; ++i)
            task(db, QString("PT%1").arg(i, 2, 10, QChar('0')), "P-PRINT", QString("Task %1").arg(i, 2, 10, QChar('0')));
        task(db, "PC", "P-PRINT", "Child", {{"super_uid", "PT01"}});
        task(db, "PG", "P-PRINT", "Grandchild", {{"super_uid", "PC"}});
        task(db, "PD", "P-PRINT", "Done", {{"completed_dt", at(0, 8, 0)}});
        // Rows for the colours: priority 0, 3 and 9, flagged 3.
        project(db, "P-LOOK", "Looks");
        task(db, "L0", "P-LOOK", "A priority 0", {{"priority", 0}});
        task(db, "L3", "P-LOOK", "B priority 3", {{"priority", 3}});
        task(db, "L9", "P-LOOK", "C priority 9", {{"priority", 9}, {"flagged", 3}});
        // Notes for the task sheet.
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QString("note line %1").arg(i);
        task(db, "N10", "P-LOOK", "D ten lines", {{"comment", ten.join('\n')}});
        task(db, "NRICH", "P-LOOK", "E rich", {{"comment", "<p>first <b>bold</b></p><p>second</p>"}, {"delegatedto", "1"}});
        task(db, "NPLAIN", "P-LOOK", "F plain",
             {{"comment", XADBHelper::flattenHTML("<p>first <b>bold</b></p><p>second</p>", true)}});
        task(db, "NLONG", "P-LOOK", "G long", {{"comment", QString("word ").repeated(400)}});
        task(db, "NLONGC", "P-LOOK", "H long child", {{"super_uid", "NLONG"}, {"comment", QString("word ").repeated(400)}});
        m_dir.reset(new QTemporaryDir);
        m_sink.shown.clear();
        m_urls.opened.clear();
        XAPrintManager::setDialogRunner({});
        XAPrintManager::setFileChooser({});
    }

    // ---- the page run --------------------------------------------------------------

    void checklistRunPlacesEveryRow()
    {
        XAPrintManager manager;
        manager.setActionModel(model("P-PRINT"));
        QCOMPARE(treeText(manager.actionModel()).count("#RC"), 1);
        QPrinter printer(QPrinter::HighResolution);
        const QString file = m_dir->filePath("list.pdf");
        toPdf(printer, file);
        QVERIFY(manager.printCurrentList(&printer));
        const QVector<XAPrintManager::PrintedRow> rows = manager.lastRun();
        // 60 tasks, child, grandchild, the section row and its task.
        QCOMPARE(rows.size(), kTasks + 4);
        const int pageHeight = printer.height();
        QStringList order;
        for (int i = 0; i < rows.size(); ++i) {
            const XAPrintManager::PrintedRow &r = rows.at(i);
            order << r.uid;
            QCOMPARE(r.height, 168);
            QVERIFY2(r.top + r.height < pageHeight, qPrintable(r.uid)); // never split, never touching the end
            if (i > 0 && rows.at(i - 1).page == r.page)
                QCOMPARE(r.top, rows.at(i - 1).top + 168);
            if (i > 0 && rows.at(i - 1).page != r.page) {
                QCOMPARE(r.page, rows.at(i - 1).page + 1);
                QCOMPARE(r.top, 0);
            }
        }
        // Depth first, 40 device pixels further right per level, back after the subtree.
        QCOMPARE(order.mid(0, 4), (QStringList{"PT01", "PC", "PG", "PT02"}));
        QCOMPARE(rows.at(0).left, 0);
        QCOMPARE(rows.at(1).left, 40);
        QCOMPARE(rows.at(2).left, 80);
        QCOMPARE(rows.at(3).left, 0);
        QCOMPARE(order.at(rows.size() - 2), QStringLiteral("INTERNAL RECENTLY COMPLETED"));
        QCOMPARE(rows.last().uid, QStringLiteral("PD"));
        QCOMPARE(rows.last().left, 40);
        // Rows per page follow the page height; pdfinfo counts the same pages.
        const int perPage = (pageHeight - 1) / 168;
        QCOMPARE(manager.lastPageCount(), (rows.size() + perPage - 1) / perPage);
        QCOMPARE(pdfPages(file), manager.lastPageCount());
    }

    void rowEndingAtThePageEndMovesOn_data()
    {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("rowsOnFirstPage");
        // Page heights in whole points (25 device pixels are 6 points).
        QTest::newRow("the 25th row ends exactly at the end") << 25 * 168 << 24;
        QTest::newRow("25 pixels more") << 25 * 168 + 25 << 25;
    }

    void rowEndingAtThePageEndMovesOn()
    {
        QFETCH(int, pageHeight);
        QFETCH(int, rowsOnFirstPage);
        XAPrintManager manager;
        manager.setActionModel(model("P-PRINT"));
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, m_dir->filePath("short.pdf"));
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QSizeF(2550, pageHeight) / 300.0, QPageSize::Inch));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QCOMPARE(printer.height(), pageHeight);
        QVERIFY(manager.printCurrentList(&printer));
        int first = 0;
        for (const XAPrintManager::PrintedRow &r : manager.lastRun())
            first += r.page == 0 ? 1 : 0;
        QCOMPARE(first, rowsOnFirstPage);
    }

    void emptyListGivesOneBlankPage()
    {
        XAPrintManager manager;
        manager.setActionModel(model("P-EMPTY"));
        QCOMPARE(manager.actionModel()->rowCount(QModelIndex()), 0);
        QPrinter printer(QPrinter::HighResolution);
        const QString file = m_dir->filePath("empty.pdf");
        toPdf(printer, file);
        QVERIFY(manager.printCurrentList(&printer));
        QVERIFY(manager.lastRun().isEmpty());
        QCOMPARE(manager.lastPageCount(), 1);
        QCOMPARE(pdfPages(file), 1);
    }

    // What a run reads ahead is what each row would ask the model.
    void prefetchedAnswersMatchTheModel()
    {
        std::unique_ptr<ActionModel> m(makeModel(master(), view("C-HOME").lf(1)));
        QVERIFY(insertRow(master(), "aiattachments", {{"uid", "AT1"}, {"itemuid", "B4"}, {"att_type", "URL"},
                                                      {"link", "https://example.org"}}));
        QVERIFY(insertRow(master(), "aiattachments", {{"uid", "AT2"}, {"itemuid", "B4"}, {"att_type", "Thumbnail"},
                                                      {"link", "x.png"}}));
        const QStringList uids{"A1", "B1", "A11", "B4", "A4", "B7", "I1", "NONE"};
        Probe ahead;
        ahead.prefetch(m.get(), uids);
        Probe asked;
        int links = 0;
        for (const QString &uid : uids) {
            const QList<QStringList> expected = m->getContextRACIUIDListForActionUID(uid, "ALL");
            links += expected.size();
            QCOMPARE(ahead.contexts(nullptr, uid), expected);
            QCOMPARE(ahead.attachmentCount(nullptr, uid), m->getAttachmentCountForUID(uid, true));
            QCOMPARE(asked.contexts(m.get(), uid), expected);
        }
        QVERIFY(links >= 5);
        QCOMPARE(ahead.attachmentCount(nullptr, "B4"), 2);
    }

    // ---- the task sheet --------------------------------------------------------------

    void taskSheetRowHeights_data()
    {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("titleBox");
        QTest::newRow("Large") << 0 << 144;
        QTest::newRow("Normal") << 1 << 126;
        QTest::newRow("Small") << 2 << 114;
    }

    void taskSheetRowHeights()
    {
        QFETCH(int, fontSize);
        QFETCH(int, titleBox);
        std::unique_ptr<ActionModel> m(model("P-LOOK"));
        QImage page(2550, 3300, QImage::Format_ARGB32);
        QPainter painter(&page);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 2550, 20);
        XAPrintTasklistViewDelegate sheet;
        sheet.setFontSize(fontSize);
        const auto height = [&](const QString &uid, int noteSize) {
            sheet.setNoteSize(noteSize);
            return sheet.painterSizeHint(&painter, option, rowOf(m.get(), uid)).height();
        };
        // No note, or the note size None: the bare title box.
        QCOMPARE(height("L0", 0), titleBox);
        QCOMPARE(height("N10", 3), titleBox);
        // Ten note lines print as 6, 4 or 2: each size taller than the next.
        const int large = height("N10", 0), normal = height("N10", 1), small = height("N10", 2);
        QVERIFY(large > normal && normal > small && small > titleBox);
        // One more printed line adds the same height at every size.
        QCOMPARE(large - normal, normal - small);
        // A rich note is measured as its plain text.
        QCOMPARE(height("NRICH", 1), height("NPLAIN", 1));
        QVERIFY(height("NRICH", 1) > titleBox);
        // The note lines printed.
        QCOMPARE(XAPrintTasklistViewDelegate::noteLines(rowOf(m.get(), "N10").siblingAtColumn(14).data().toString(),
                                                        false, 0).count('\n'), 5);
        QCOMPARE(XAPrintTasklistViewDelegate::noteLines("a\nb\nc\nd\ne", false, 2), QStringLiteral("a\nb"));
        QCOMPARE(XAPrintTasklistViewDelegate::noteLines("<p>a</p><p>b</p>", true, 1).contains('<'), false);
        QVERIFY(XAPrintTasklistViewDelegate::noteLines("a", false, 3).isEmpty());
    }

    // A long note that wraps stays inside its row on indented rows too.
    void wrappedNoteFitsItsRow_data()
    {
        QTest::addColumn<int>("left");
        QTest::newRow("top level") << 0;
        QTest::newRow("second level") << 40;
        QTest::newRow("fourth level") << 120;
    }

    void wrappedNoteFitsItsRow()
    {
        QFETCH(int, left);
        std::unique_ptr<ActionModel> m(model("P-LOOK"));
        const int width = 2550;
        QImage page(width, 3000, QImage::Format_ARGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        XAPrintTasklistViewDelegate sheet;
        sheet.setNoteSize(0);
        sheet.setNoteColorBlack(true);
        QStyleOptionViewItem option;
        option.rect = QRect(left, 0, width - left, 20);
        const QModelIndex index = rowOf(m.get(), "NLONG");
        const int h = sheet.painterSizeHint(&painter, option, index).height();
        QVERIFY(h > 126 + 200); // several wrapped lines
        sheet.paint(&painter, option, index);
        painter.end();
        // Nothing is drawn below the row's height.
        for (int y = h; y < page.height(); y += 2)
            for (int x = 0; x < width; x += 4)
                QVERIFY2(page.pixel(x, y) == qRgb(255, 255, 255), qPrintable(QString("%1,%2").arg(x).arg(y)));
    }

    // A page recorded for the preview (frames, checkboxes, priority meters
    // and pills placed as stamps made at the printer's resolution) looks as
    // the same rows drawn straight onto a 300 dpi page.
    void previewRecordingLooksAsDrawn_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("checklist") << 0 << 1;
        QTest::newRow("task sheet, large") << 1 << 0;
        QTest::newRow("task sheet, small") << 1 << 2;
    }

    void previewRecordingLooksAsDrawn()
    {
        QFETCH(int, layout);
        QFETCH(int, fontSize);
        context(master(), "C-LOOK", "Office");
        link(master(), "LL9", "L9", "C-LOOK", "");
        std::unique_ptr<ActionModel> m(model("P-LOOK"));
        XAPrintChecklistViewDelegate list;
        XAPrintTasklistViewDelegate sheet;
        sheet.setFontSize(fontSize);
        sheet.setNoteSize(1);
        QStyledItemDelegate *delegate = layout ? static_cast<QStyledItemDelegate *>(&sheet) : &list;
        const int width = 2550;
        // Rows with priorities 0, 3 and 9, both flags, a context, the same
        // pills twice (a stamp used again), a cut pill bar and an indented row.
        const QVector<QPair<QString, int>> rows{{"L0", 0}, {"L3", 0}, {"L9", 0}, {"L9", 2000}, {"NLONGC", 40}};
        const auto drawRows = [&](QPainter *p) {
            int y = 0;
            for (const auto &row : rows) {
                const QModelIndex index = rowOf(m.get(), row.first);
                QStyleOptionViewItem option;
                option.rect = QRect(row.second, y, width - row.second, 20);
                option.rect.setHeight(layout ? sheet.painterSizeHint(p, option, index).height()
                                             : list.painterSizeHint(p, option, index).height());
                delegate->paint(p, option, index);
                y += option.rect.height();
            }
            return y;
        };
        const auto page = [&] {
            // At the resolution a picture plays at, so that it is not scaled.
            QImage image(width, 2400, QImage::Format_ARGB32);
            image.fill(Qt::white);
            return image;
        };
        QImage drawn = page();
        QPainter direct(&drawn);
        const int height = drawRows(&direct);
        direct.end();
        QVERIFY(height < drawn.height());
        QPicture recording;
        QPainter recorder(&recording);
        drawRows(&recorder);
        recorder.end();
        QImage played = page();
        QPainter player(&played);
        player.drawPicture(0, 0, recording);
        player.end();
        int inked = 0, differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb a = drawn.pixel(x, y), b = played.pixel(x, y);
                if (a != qRgb(255, 255, 255))
                    ++inked;
                if (qAbs(qRed(a) - qRed(b)) > 48 || qAbs(qGreen(a) - qGreen(b)) > 48 || qAbs(qBlue(a) - qBlue(b)) > 48)
                    ++differing;
            }
        qInfo("%d inked, %d differing", inked, differing);
        QVERIFY(inked > 10000);
        QVERIFY2(differing * 200 < inked, qPrintable(QString("%1 of %2 inked pixels differ").arg(differing).arg(inked)));
    }

    // ---- the dialog -------------------------------------------------------------------

    void optionsFollowTheListType()
    {
        XAPrintManager manager;
        manager.setActionModel(model("P-PRINT"));
        QCOMPARE(manager.windowTitle(), QStringLiteral("Quenmark Print Manager"));
        QVERIFY(manager.isModal() && manager.windowModality() == Qt::WindowModal);
        QCOMPARE(manager.size(), QSize(656, 600));
        manager.showPrintPreview();
        QVERIFY(manager.isVisible());
        QCOMPARE(manager.listTypeBox()->currentIndex(), 0);
        for (QWidget *w : {static_cast<QWidget *>(manager.fontSizeBox()), static_cast<QWidget *>(manager.noteSizeBox()),
                           static_cast<QWidget *>(manager.highContrastBox())})
            QVERIFY(!w->isEnabled());
        // The task sheet enables them and the preview repaints in it.
        int repaints = 0;
        connect(manager.previewWidget(), &QPrintPreviewWidget::paintRequested, this, [&repaints] { ++repaints; });
        manager.listTypeBox()->setCurrentIndex(1);
        QCOMPARE(manager.options().printLayout, 1);
        QVERIFY(manager.fontSizeBox()->isEnabled() && manager.noteSizeBox()->isEnabled()
                && manager.highContrastBox()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(repaints > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!manager.lastRun().isEmpty() && manager.lastRun().first().height != 168, 60000);
        manager.fontSizeBox()->setCurrentIndex(0);
        manager.noteSizeBox()->setCurrentIndex(3);
        manager.highContrastBox()->setChecked(true);
        QCOMPARE(manager.options().fontSize, 0);
        QCOMPARE(manager.options().noteSize, 3);
        QCOMPARE(manager.options().noteBlack, true);
        // Closing keeps the options; opening again starts on the checklist.
        manager.reject();
        QVERIFY(!manager.isVisible());
        QVERIFY(!manager.previewWidget());
        manager.showPrintPreview();
        QCOMPARE(manager.listTypeBox()->currentIndex(), 0);
        QCOMPARE(manager.options().printLayout, 0);
        QVERIFY(!manager.fontSizeBox()->isEnabled());
        QCOMPARE(manager.fontSizeBox()->currentIndex(), 0);
        // A cancelled print dialog leaves the preview open; a confirmed one closes it.
        manager.print();
        QVERIFY(manager.printDialog());
        QPointer<QPrintDialog> first = manager.printDialog();
        manager.printDialog()->reject();
        QVERIFY(manager.isVisible());
        manager.print();
        QTRY_VERIFY_WITH_TIMEOUT(!first, 60000); // the replaced print dialog is released
        manager.printDialog()->reject();
        manager.printer()->setOutputFormat(QPrinter::PdfFormat);
        manager.printer()->setOutputFileName(m_dir->filePath("printed.pdf"));
        manager.printDialogConfirmed();
        QVERIFY(!manager.isVisible());
        QVERIFY(!manager.previewWidget());
        QVERIFY(QFile::exists(m_dir->filePath("printed.pdf")));
        manager.printer()->setOutputFormat(QPrinter::NativeFormat);
    }

    void saveAsPdfNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "list" << "list.pdf";
        QTest::newRow("pdf suffix") << "list.pdf" << "list.pdf";
        QTest::newRow("another suffix") << "list.txt" << "list.txt";
        QTest::newRow("a hash and blanks") << "my #1 list" << "my #1 list.pdf";
    }

    void saveAsPdfNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        XAPrintManager manager;
        manager.setActionModel(model("P-PRINT"));
        manager.showPrintPreview();
        QString caption;
        XAPrintManager::setFileChooser([&](const QString &c, const QString &, const QString &filter) {
            caption = c + "|" + filter;
            return m_dir->filePath(chosen);
        });
        manager.saveAsPDF();
        QCOMPARE(caption, QStringLiteral("Save as PDF|PDF (*.pdf)"));
        const QString path = m_dir->filePath(written);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY(!manager.isVisible());
        QCOMPARE(m_urls.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(m_sink.shown.isEmpty());
    }

    void saveAsPdfCancelledDoesNothing()
    {
        XAPrintManager manager;
        manager.setActionModel(model("P-PRINT"));
        manager.showPrintPreview();
        XAPrintManager::setFileChooser([](const QString &, const QString &, const QString &) { return QString(); });
        manager.saveAsPDF();
        QVERIFY(manager.isVisible());
        QVERIFY(m_urls.opened.isEmpty());
        QVERIFY(m_sink.shown.isEmpty());
    }

    // A file that cannot be written: a message naming it, the dialog stays,
    // nothing is opened.
    void unwritablePdfGivesAMessage()
    {
        QFile blocker(m_dir->filePath("afile"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString target = m_dir->filePath("afile/list.pdf");
        XAPrintManager manager;
        manager.setActionModel(model("P-PRINT"));
        manager.showPrintPreview();
        XAPrintManager::setFileChooser([&](const QString &, const QString &, const QString &) { return target; });
        manager.saveAsPDF();
        QCOMPARE(m_sink.shown.size(), 1);
        QVERIFY2(m_sink.shown.first().contains(target.toHtmlEscaped()), qPrintable(m_sink.shown.first()));
        QVERIFY(m_sink.shown.first().startsWith("The PDF file could not be written"));
        QVERIFY(manager.isVisible());
        QVERIFY(manager.previewWidget());
        QVERIFY(m_urls.opened.isEmpty());
        // The print dialog's "Print to File" into the same place: the
        // message, and the Print Manager stays open.
        manager.printer()->setOutputFormat(QPrinter::PdfFormat);
        manager.printer()->setOutputFileName(target);
        manager.printDialogConfirmed();
        QCOMPARE(m_sink.shown.size(), 2);
        QVERIFY2(m_sink.shown.last().startsWith("The list could not be printed|" + target.toHtmlEscaped()),
                 qPrintable(m_sink.shown.last()));
        QVERIFY(manager.isVisible());
        manager.printer()->setOutputFormat(QPrinter::NativeFormat);
    }

    // ---- how a page looks ------------------------------------------------------------

    void printedColours()
    {
        XAPrintManager manager;
        manager.setActionModel(model("P-LOOK"));
        QPrinter printer(QPrinter::HighResolution);
        const QString file = m_dir->filePath("looks.pdf");
        toPdf(printer, file);
        printer.setFullPage(true);
        QVERIFY(manager.printCurrentList(&printer));
        const QImage page = firstPage(file, m_dir->path());
        QVERIFY(!page.isNull());
        QHash<QString, int> top;
        for (const XAPrintManager::PrintedRow &r : manager.lastRun())
            top.insert(r.uid, r.top);
        // Checklist geometry (u = 4): squares of 16 px, 20 px apart, from
        // x 148 and y top + 48; pills from x 200 at top + 88.
        const auto square = [&](const QString &uid, int k) {
            const int x = 148 + (k / 4) * 20 + 8;
            const int y = top.value(uid) + 48 + (3 - k % 4) * 20 + 8;
            return QColor(page.pixel(x, y)).name();
        };
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
        };
        for (int k = 0; k < 8; ++k) {
            QVERIFY2(near(square("L0", k), QColor("#dedede")), qPrintable(square("L0", k)));
            QVERIFY2(near(square("L3", k), QColor(k < 3 ? "#f2ce4f" : "#dedede")), qPrintable(square("L3", k)));
            QVERIFY2(near(square("L9", k), QColor("#b32f34")), qPrintable(square("L9", k)));
        }
        // Flagged 3: the star pill, then the rocket pill, then the project pill.
        // (a point of each circle beside its white mark)
        const int pillY = top.value("L9") + 88 + 4 + 22 + 10;
        QVERIFY(near(page.pixel(200 + 22 + 14, pillY), QColor("#427afb")));
        QVERIFY(near(page.pixel(260 + 22 + 14, pillY), QColor("#b32f34")));
        QVERIFY(near(page.pixel(320 + 10, top.value("L9") + 88 + 26), QColor("#dedede")));
        // Without flags the project pill starts at the text column.
        QVERIFY(near(page.pixel(200 + 10, top.value("L0") + 88 + 26), QColor("#dedede")));
    }

    // ---- what a printed page shows ---------------------------------------------------

    // Hard texts printed to a PDF and read back: every title in list
    // order, the notes whole within their note size, nothing past a
    // page's edge (a word wider than the note, a note longer than a page).
    void printedTextIsWholeAndInOrder_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("noteSize");
        QTest::newRow("checklist") << 0 << 1 << 1;
        QTest::newRow("task sheet, large, large notes") << 1 << 0 << 0;
        QTest::newRow("task sheet, normal, normal notes") << 1 << 1 << 1;
        QTest::newRow("task sheet, small, small notes") << 1 << 2 << 2;
        QTest::newRow("task sheet, no notes") << 1 << 1 << 3;
    }

    void printedTextIsWholeAndInOrder()
    {
        QFETCH(int, layout);
        QFETCH(int, fontSize);
        QFETCH(int, noteSize);
        QSqlDatabase db = master();
        project(db, "P-HARD", "Hard list");
        const QString longWord = QString("abcdeghijk").repeated(300);
        QStringList paragraphs;
        for (int i = 0; i < 6; ++i)
            paragraphs << QString("para%1 ").arg(i) + QString("word%1 ").arg(i).repeated(500);
        QStringList words;
        for (int i = 0; i < 4000; ++i)
            words << QString("w%1").arg(i);
        const QString bigRich = "<p>" + words.mid(0, 2000).join(' ') + "</p><p>" + words.mid(2000).join(' ') + "</p>";
        // uid, title, note, rich
        const QList<QStringList> rows{
            {"H1", "Tom & Jerry <b>not bold</b> \"quoted\" 'single'", "a < b & c > d\n\"line two\"", "0"},
            {"H2", "", "note of a task without title", "0"},
            {"H3", QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d RTL ok"), "", "0"},
            {"H4", QString::fromUtf8("Clef \xf0\x9d\x84\x9e non-BMP"), QString::fromUtf8("\xf0\x9f\x98\x80 smile"), "0"},
            {"H5", "Long word note", longWord, "0"},
            {"H6", "Six long paragraphs", paragraphs.join('\n'), "0"},
            {"H7", "Rich note longer than a page", bigRich, "1"},
            {"H8", "Markup in a rich note", "<p>x &amp; y &lt;tag&gt;</p><p>second para</p>", "1"},
            {"H9", "Long title " + QString("word ").repeated(300), "", "0"},
        };
        for (const QStringList &r : rows)
            task(db, r[0], "P-HARD", r[1], {{"comment", r[2]}, {"delegatedto", r[3]}});
        // Subtasks four deep under the first task, each with a note.
        QString parent = "H1";
        for (int level = 1; level <= 4; ++level) {
            const QString uid = QString("HS%1").arg(level);
            task(db, uid, "P-HARD", QString("Sub level %1").arg(level),
                 {{"super_uid", parent}, {"comment", QString("note of level %1").arg(level)}});
            parent = uid;
        }
        // A subproject shown in place: a section row with its long name.
        project(db, "P-HARD-SUB", "Subproject " + QString("long ").repeated(120), "P-HARD");
        task(db, "HSUB", "P-HARD-SUB", "In the subproject", {{"comment", "sub note"}});
        XAPrintManager manager;
        manager.setActionModel(makeModel(db, view("P-HARD").places(1)));
        // As from the backstage's print panel, the print dialog printing
        // into a file.
        const QString file = m_dir->filePath("hard.pdf");
        int pageHeight = 0;
        XAPrintManager::setDialogRunner([&](QPrinter *printer) {
            toPdf(*printer, file);
            pageHeight = printer->height();
            return true;
        });
        manager.printCurrentList(layout, fontSize, noteSize, false);
        XAPrintManager::setDialogRunner({});
        QVERIFY(m_sink.shown.isEmpty());
        QVERIFY(QFileInfo(file).size() > 0);

        // The rows of the list, depth first, as the user sees them.
        QStringList expected;
        QHash<QString, QStringList> byUID;
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parentIndex) {
            for (int i = 0; i < manager.actionModel()->rowCount(parentIndex); ++i) {
                const QModelIndex row = manager.actionModel()->index(i, 0, parentIndex);
                expected << row.siblingAtColumn(2).data().toString();
                if (row.siblingAtColumn(1).data().toString() == "I") // a section row: its label
                    byUID.insert(expected.last(), {expected.last(), row.data().toString(), "", "0"});
                walk(row);
            }
        };
        walk(QModelIndex());
        QVERIFY(expected.contains("HSUB"));
        QCOMPARE(byUID.size(), 1);
        QStringList printed;
        for (const XAPrintManager::PrintedRow &r : manager.lastRun()) {
            printed << r.uid;
            QVERIFY2(r.top + r.height <= pageHeight, qPrintable(r.uid));
        }
        QCOMPARE(printed, expected);

        const QString text = comparable(pdfText(file));
        QVERIFY(!text.isEmpty());
        byUID.insert("HSUB", {"HSUB", "In the subproject", "sub note", "0"});
        for (const QStringList &r : rows)
            byUID.insert(r[0], r);
        for (int level = 1; level <= 4; ++level)
            byUID.insert(QString("HS%1").arg(level), {QString("HS%1").arg(level), QString("Sub level %1").arg(level),
                                                      QString("note of level %1").arg(level), "0"});
        const int lines = noteSize == 0 ? 6 : noteSize == 1 ? 4 : noteSize == 2 ? 2 : 0;
        int at = 0;
        for (const QString &uid : expected) {
            const QStringList r = byUID.value(uid);
            const QString title = comparable(r.value(1));
            if (!title.isEmpty()) {
                int found = text.indexOf(title, at);
                if (found >= 0) {
                    at = found + title.size();
                } else {
                    // A title wider than its row ends in an ellipsis.
                    found = text.indexOf(title.left(12), at);
                    const int cut = text.indexOf(QChar(0x2026), found);
                    QVERIFY2(found >= 0 && cut > found, qPrintable(uid + ": title " + r.value(1)));
                    QVERIFY2(title.startsWith(text.mid(found, cut - found)), qPrintable(uid + ": title " + r.value(1)));
                    at = cut + 1;
                }
            }
            if (layout == 0 || lines == 0)
                continue;
            // The note's first lines as plain text (a rich note is one line).
            QString note = r.value(2);
            if (r.value(3) == "1") {
                QTextDocument document;
                document.setHtml(note);
                note = document.toPlainText().replace('\n', ' ');
            }
            note = comparable(note.split('\n').mid(0, lines).join('\n'));
            if (note.isEmpty())
                continue;
            const int found = text.indexOf(note, at);
            if (found >= 0) {
                at = found + note.size();
                continue;
            }
            // Only a note longer than the page is cut, at a line's end,
            // marked by an ellipsis, and its row then fills most of a page.
            const int cut = text.indexOf(QChar(0x2026), at);
            QVERIFY2(cut > at, qPrintable(uid + ": the note is not on the page"));
            const QString shown = text.mid(at, cut - at);
            const int start = shown.indexOf(note.left(20));
            QVERIFY2(start >= 0, qPrintable(uid + ": the note's beginning is not on the page"));
            QVERIFY2(note.startsWith(shown.mid(start)),
                     qPrintable(uid + ": the printed note is not its beginning: " + shown.mid(start).left(300)));
            for (const XAPrintManager::PrintedRow &row : manager.lastRun())
                if (row.uid == uid)
                    QVERIFY2(row.height > pageHeight * 2 / 3, qPrintable(uid + ": cut though it fits"));
            at = cut + 1;
        }
    }

    // ---- the backstage panel ---------------------------------------------------------

    void printPanelHandsOnItsChoices()
    {
        PreferencesHandler handler;
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("QtPreferencesHandler", &handler);
        QQmlComponent component(&engine, QUrl("qrc:/QMLUI/Map/PrintAndExport/PrintPanelToPrinter.qml"));
        std::unique_ptr<QObject> panel(component.create());
        QVERIFY2(panel, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(400, 300);
        qobject_cast<QQuickItem *>(panel.get())->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 60000));
        const auto box = [&](const char *name) {
            QObject *choice = panel->findChild<QObject *>(name);
            return choice ? choice->property("box").value<QObject *>() : nullptr;
        };
        QCOMPARE(box("printPanelListType")->property("count").toInt(), 2);
        QCOMPARE(box("printPanelFontSize")->property("count").toInt(), 3);
        QCOMPARE(box("printPanelNoteSize")->property("count").toInt(), 4);
        box("printPanelListType")->setProperty("currentIndex", 1);
        box("printPanelFontSize")->setProperty("currentIndex", 2);
        box("printPanelNoteSize")->setProperty("currentIndex", 3);
        QSignalSpy print(&handler, &PreferencesHandler::printCurrentList);
        QSignalSpy closing(panel.get(), SIGNAL(printRequested()));
        auto *button = qobject_cast<QQuickItem *>(panel->findChild<QObject *>("printPanelPrintNow"));
        QVERIFY(button);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(print.count(), 1, 60000);
        QCOMPARE(print.first(), (QVariantList{1, 2, 3, false}));
        QCOMPARE(closing.count(), 1);
    }
};

QUENMARK_TEST_MAIN(TestPrintManager)
#include "tst_printmanager.moc"

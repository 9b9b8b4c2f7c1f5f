// Task tooltips (path, name, dates and note, with names and plain-text
// notes escaped, rich notes in their safe form) and pictures with their
// reflection.
#include "TestEnvironment.h"

#include "core/XAHelper.h"
#include "core/XAHtmlSanitizer.h"
#include "core/XAUIHelper.h"
#include "models/ActionModel.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>

namespace {
// The defaults describe a plain task in a project that has a path, so each tooltip case sets just
// the fields it is about. Every field is text, since that is how the values go into the model's
// cells.
struct Row {
    QString type = QStringLiteral("A");
    QString project = QStringLiteral("P1");
    QString name = QStringLiteral("Write report");
    QString comment;
    // "1": the note is rich text.
    QString rich;
    // A date left null stands for a task without it: its tooltip has no line for that date, not an
    // empty one.
    QString review, start, end, completed;
};

// One task row in the task model's column layout.
QModelIndex addRow(QStandardItemModel &model, const Row &r)
{
    QList<QStandardItem *> items;
    // Columns 0 to 27. The highest one checked in columnLookupOfTheTaskModel is 27, and each
    // column needs an item of its own because the setter below writes through the pointer it finds
    // there.
    for (int c = 0; c < 28; ++c)
        items << new QStandardItem();
    // The column lookup answers -1 for a name it doesn't know, and it is case-sensitive. A
    // misspelt field would therefore index the list at -1, so keep the names below exactly as the
    // model has them.
    auto set = [&](const char *field, const QString &value) {
        items[ActionModel::getColumnFromFieldName(QString::fromLatin1(field))]->setText(value);
    };
    set("type", r.type);
    set("aiprojects_uid", r.project);
    set("name", r.name);
    set("comment", r.comment);
    set("delegatedto", r.rich);
    set("review_dt", r.review);
    set("start_dt", r.start);
    set("end_dt", r.end);
    set("completed_dt", r.completed);
    // The model takes ownership of the items here. The index returned points into the model, so
    // the caller has to keep the model alive as long as it uses the index.
    model.appendRow(items);
    return model.index(model.rowCount() - 1, 0);
}

// Expected dates go through the helper instead of being written out, so the cases don't depend on
// one fixed date format. They show that the tooltip carries this text, not that the text itself is
// right.
QString date(const QString &stored)
{
    return XAHelper::sqlDateToLocaleDate(stored, false, false);
}
} // namespace

// Lets a Row travel through the QVariant behind addColumn and QFETCH. It has to stand at global
// scope, outside the unnamed namespace, because it specialises a Qt template.
Q_DECLARE_METATYPE(Row)

class TestXAUIHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tooltip_data();
    void tooltip();
    void richNoteSanitised();
    void columnLookupOfTheTaskModel();
    void reflection();
    void unreadablePictureGivesNullPixmap();
};

void TestXAUIHelper::initTestCase()
{
    // Runs once before the first test. The lookup gives the tooltip its path from fixed names, so
    // no project has to exist anywhere.
    XAHelper::ProjectLookup lookup;
    lookup.crumbList = [](ActionModel *, const QString &uid) -> QStringList {
        if (uid == "P1")
            return {"Parent", "Child"};
        // Holds an ampersand and angle brackets, so that a path put into the tooltip unescaped
        // would show.
        if (uid == "P2")
            return {"R&D <lab>"};
        // Any other uid has no crumbs, which is what the "empty path" case relies on.
        return {};
    };
    XAHelper::setProjectLookup(lookup);
}

void TestXAUIHelper::cleanupTestCase()
{
    // Puts an empty lookup back, so the lambda isn't left installed after this class.
    XAHelper::setProjectLookup(XAHelper::ProjectLookup());
}

void TestXAUIHelper::tooltip_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");
    // Each crumb is bold on its own; the separator between them is a bare " > " and not an entity.
    const QString path = "<nobr><b>Parent</b> > <b>Child</b></nobr>";
    const QString nameLine = "<br><nobr><i><strong>Write report</strong></i></nobr>";

    Row plain;
    // The styles: 1 and -1 give the path alone, 0 adds name, dates and note, 2 gives nothing.
    QTest::newRow("path only") << plain << 1 << path;
    QTest::newRow("negative style: path only") << plain << -1 << path;
    QTest::newRow("no dates, no note") << plain << 0 << path + nameLine;
    QTest::newRow("style 2: none") << plain << 2 << "";

    Row section;
    // Type "I" marks a section header, which has no tooltip in either style tried, even though the
    // row has a project and a name.
    section.type = "I";
    QTest::newRow("section header, style 0") << section << 0 << "";
    QTest::newRow("section header, style 1") << section << 1 << "";

    Row full;
    full.review = "2024-03-05 08:00:00 +0000";
    full.start = "2024-03-01 07:30:00 +0000";
    // The blanks around the value are deliberate: the expected line is built from the trimmed
    // date.
    full.end = " 2024-03-09 16:00:00 +0000 ";
    full.completed = "2024-03-10 12:15:00 +0000";
    full.comment = "<p>Send it to <b>Anna</b></p>";
    full.rich = "1";
    QTest::newRow("dates and rich note")
        << full << 0
        << path + nameLine + "<br><nobr><i>Next Review: " + date(full.review) + "</i></nobr>"
               + "<br><nobr><i>Start Date: " + date(full.start) + "</i></nobr>"
               + "<br><nobr><i>End Date: " + date("2024-03-09 16:00:00 +0000") + "</i></nobr>"
               + "<br><nobr><i>Completed: " + date(full.completed) + "</i></nobr>"
               + "<br><br>" + XAHtmlSanitizer::sanitize(full.comment);

    // A plain-text note is text: markup in it is shown as written, never
    // read as HTML (no image fetched, no formatting).
    Row textNote;
    // The line break becomes a br tag while the double quotes stay as they are. In a task's name
    // they turn into &quot; instead, as the case "names escaped" shows.
    textNote.comment = "<b>x</b><img src=\"http://127.0.0.1:1/t.png\">\nA & B";
    QTest::newRow("plain-text note escaped")
        << textNote << 0
        << path + nameLine
               + "<br><br>&lt;b&gt;x&lt;/b&gt;&lt;img src=\"http://127.0.0.1:1/t.png\"&gt;<br />A &amp; B";
    // Differs from the case before only in the flag, "0" instead of empty, so a check for a
    // non-empty flag wouldn't do.
    Row zeroFlag = textNote;
    zeroFlag.rich = "0";
    QTest::newRow("flag 0: plain text")
        << zeroFlag << 0
        << path + nameLine
               + "<br><br>&lt;b&gt;x&lt;/b&gt;&lt;img src=\"http://127.0.0.1:1/t.png\"&gt;<br />A &amp; B";

    Row blankNote;
    // A note of nothing but white space adds neither text nor the two line breaks that come before
    // a note.
    blankNote.comment = "   \n ";
    blankNote.name = "  Write report \n";
    QTest::newRow("blank note, name trimmed") << blankNote << 0 << path + nameLine;

    Row hostile;
    hostile.project = "P2";
    hostile.name = "<img src=x onerror=alert(1)> & \"more\"";
    QTest::newRow("names escaped")
        << hostile << 0
        << "<nobr><b>R&amp;D &lt;lab&gt;</b></nobr><br><nobr><i><strong>"
               "&lt;img src=x onerror=alert(1)&gt; &amp; &quot;more&quot;</strong></i></nobr>";

    // Without crumbs the path's nobr pair stays, empty, and the name and date lines follow as
    // usual.
    Row noProject;
    noProject.project = "GLOBAL SOMETHING";
    noProject.start = "2024-03-01 07:30:00 +0000";
    QTest::newRow("empty path")
        << noProject << 0
        << "<nobr></nobr>" + nameLine + "<br><nobr><i>Start Date: " + date(noProject.start) + "</i></nobr>";
}

void TestXAUIHelper::tooltip()
{
    QFETCH(Row, row);
    QFETCH(int, style);
    QFETCH(QString, expected);
    QStandardItemModel model;
    const QModelIndex index = addRow(model, row);
    QCOMPARE(XAUIHelper::toolTipForIndex(index, style), expected);
    // Any column of the row gives the same tooltip.
    QCOMPARE(XAUIHelper::toolTipForIndex(index.sibling(index.row(), 14), style), expected);
}

// A rich note keeps its formatting, loses remote images and scripts.
void TestXAUIHelper::richNoteSanitised()
{
    Row row;
    row.rich = "1";
    row.comment = "<b>bold</b><img src=\"http://127.0.0.1:1/t.png\"><script>alert(1)</script>";
    QStandardItemModel model;
    const QString tip = XAUIHelper::toolTipForIndex(addRow(model, row), 0);
    // Bold comes back as a CSS font-weight, so the test looks for that and not for the b tag.
    QVERIFY2(tip.contains("bold") && tip.contains("font-weight"), qPrintable(tip));
    QVERIFY2(!tip.contains("<img") && !tip.contains("127.0.0.1") && !tip.contains("alert"), qPrintable(tip));
}

void TestXAUIHelper::columnLookupOfTheTaskModel()
{
    // The numbers are spelled out because other places count on them, such as column 14 in
    // tooltip(). The last line pins that the lookup is case-sensitive.
    QCOMPARE(ActionModel::getColumnFromFieldName("name"), 0);
    QCOMPARE(ActionModel::getColumnFromFieldName("type"), 1);
    QCOMPARE(ActionModel::getColumnFromFieldName("aiprojects_uid"), 3);
    QCOMPARE(ActionModel::getColumnFromFieldName("comment"), 14);
    QCOMPARE(ActionModel::getColumnFromFieldName("review_dt"), 15);
    QCOMPARE(ActionModel::getColumnFromFieldName("kanban_uid"), 27);
    QCOMPARE(ActionModel::getColumnFromFieldName("Name"), -1);
}

void TestXAUIHelper::reflection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    // Red with a blue band in rows 30 to 39. The two colours tell a mirrored picture from one
    // merely repeated.
    QImage picture(100, 40, QImage::Format_ARGB32);
    picture.fill(QColor("#d03030"));
    {
        // The inner block destroys the painter, and so ends the painting, before the picture is
        // saved.
        QPainter p(&picture);
        p.fillRect(0, 30, 100, 10, QColor("#2050e0"));
    }
    QVERIFY(picture.save(path));

    const QPixmap result = XAUIHelper::composeImageWithReflection(path);
    // 40 rows of picture, 2 of gap and 8 of mirror (42 to 49) make 50.
    QCOMPARE(result.size(), QSize(100, 50));
    const QImage image = result.toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.pixelColor(50, 5), QColor("#d03030"));
    QCOMPARE(image.pixelColor(50, 39), QColor("#2050e0"));
    // Two rows of gap, then the faint mirror of the bottom rows (blue first).
    QCOMPARE(image.pixelColor(50, 40).alpha(), 0);
    QCOMPARE(image.pixelColor(50, 41).alpha(), 0);
    const QColor top = image.pixelColor(50, 42);
    // Loose bounds: the mirror must be visible yet clearly see-through, without fixing an exact
    // opacity.
    QVERIFY2(top.alpha() > 20 && top.alpha() < 80, qPrintable(QString::number(top.alpha())));
    QVERIFY(top.blue() > top.red());
    // The mirror fades downwards, so its last row is fainter than its first.
    QVERIFY(image.pixelColor(50, 49).alpha() < top.alpha());
}

void TestXAUIHelper::unreadablePictureGivesNullPixmap()
{
    // A missing file and a null path end alike, so a caller needs just the one isNull() check.
    QVERIFY(XAUIHelper::composeImageWithReflection("/nonexistent/picture.png").isNull());
    QVERIFY(XAUIHelper::composeImageWithReflection(QString()).isNull());
}

QUENMARK_TEST_MAIN(TestXAUIHelper)
#include "tst_xauihelper.moc"

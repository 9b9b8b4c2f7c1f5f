// Long notes in the running main window: a list's rows keep only the start
// of a long note (what a row's preview shows), and everything that shows,
// edits or hands on a note gets it whole: the model's note column, the task
// panel, the panel's inline edit, the CSV export and the reminders.
#include "TestDatabase.h"
#include "MainWindowHarness.h"

#include "store/XADBHelper.h"

#include <QSqlQuery>

namespace {

// A plain note of about 3,000 characters, with non-ASCII text.
QString longPlainNote()
{
    QString text;
    for (int i = 0; text.size() < 3000; ++i)
        text += QStringLiteral("Grüße %1: measure the beds, order the soil, call Zoë back. ").arg(i);
    return text.trimmed();
}

// A rich note as the note editor writes it: a long head before the text.
QString longRichNote()
{
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\np, li { white-space: "
        "pre-wrap; }\n</style></head><body style=\" font-family:'Open Sans'; font-size:13pt;\">\n");
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; -qt-block-indent:0; text-indent:0px;\">"
                               "Paragraph %1 with <b>bold</b> words &amp; more.</p>\n")
                    .arg(i);
    return html + QStringLiteral("</body></html>");
}

QString storedNote(const QString &uid)
{
    return TestDatabase::scalar(QStringLiteral("select comment from aiitems where uid=?"), {uid}).toString();
}

} // namespace

class TestLongNotes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LibraryFixture::registerModelTypes(); }

    void init()
    {
        QVERIFY(m_window.open());
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "nPlain", "pA", {{"name", "Plain long"}, {"comment", longPlainNote()}});
        LibraryFixture::task(db, "nRich", "pA",
                             {{"name", "Rich long"}, {"comment", longRichNote()}, {"delegatedto", 1}});
        LibraryFixture::task(db, "nShort", "pA", {{"name", "Short"}, {"comment", QStringLiteral("Short note")}});
        m_window.controller->goToProject("pA");
        QVERIFY(QTest::qWaitFor([this]() { return m_window.node("nPlain") != nullptr; }, 60000));
    }

    void cleanup() { m_window.close(); }

    void rowsKeepTheStartTheModelGivesTheWhole_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("cut");
        QTest::newRow("plain") << "nPlain" << true;
        QTest::newRow("rich") << "nRich" << true;
        QTest::newRow("short") << "nShort" << false;
    }

    // The row keeps the note's start (at least the kept characters); the
    // note column through the model, as views, exports and print read it,
    // is the whole note; the row's preview is the start of the whole one's.
    void rowsKeepTheStartTheModelGivesTheWhole()
    {
        QFETCH(QString, uid);
        QFETCH(bool, cut);
        ActionModel *model = m_window.model();
        const QModelIndex row = model->indexForUID(uid, QString());
        QVERIFY(row.isValid());
        const QString whole = storedNote(uid);
        const QString kept = model->keptNote(row);
        QVERIFY(whole.startsWith(kept));
        QCOMPARE(kept.size() < whole.size(), cut);
        if (cut)
            QVERIFY(kept.size() >= ActionModel::kNoteKeptCharacters);
        QCOMPARE(row.sibling(row.row(), 14).data().toString(), whole);
        QCOMPARE(row.sibling(row.row(), 14).data(Qt::EditRole).toString(), whole);

        QQuickItem *node = m_window.node(uid);
        QVERIFY(node);
        const QString preview = node->property("itemNotePreview").toString();
        QVERIFY(!preview.isEmpty());
        QVERIFY2(XADBHelper::flattenHTML(whole, true).startsWith(preview.left(200)), qPrintable(preview.left(200)));
    }

    // The task panel shows and edits the whole note.
    void panelShowsTheWholeNote_data() { rowsKeepTheStartTheModelGivesTheWhole_data(); }
    void panelShowsTheWholeNote()
    {
        QFETCH(QString, uid);
        m_window.map()->selectItemByUID(uid, false);
        QQuickItem *panel = m_window.item("mapExtInspector");
        QVERIFY(QTest::qWaitFor([&]() { return panel && m_window.taskPanel()->property("uid").toString() == uid; }, 60000));
        const QString whole = storedNote(uid);
        QCOMPARE(m_window.taskPanel()->property("note").toString(), whole);
        QCOMPARE(m_window.taskPanel()->property("notePreview").toString(), XADBHelper::flattenHTML(whole, true));
    }

    // A task with a note of 20 MB (stored before any limit, or by an older
    // program): selecting it gives the panel the whole note, and a preview
    // made of the note's start only, a few thousand characters long.
    void hugeNotePreviewIsItsStart()
    {
        QString huge;
        huge.reserve(20 * 1000 * 1000 + 100);
        huge += QStringLiteral("<p>Start of a huge note</p>");
        while (huge.size() < 20 * 1000 * 1000)
            huge += QStringLiteral("<p>Line of the huge note &amp; more text to fill it up.</p>");
        LibraryFixture::task(QSqlDatabase::database("MASTER"), "nHuge", "pA",
                             {{"name", "Huge note"}, {"comment", huge}, {"delegatedto", 1}});
        m_window.controller->goToInbox();
        m_window.controller->goToProject("pA");
        QVERIFY(QTest::qWaitFor([this]() { return m_window.node("nHuge") != nullptr; }, 60000));
        m_window.map()->selectItemByUID("nHuge", false);
        QVERIFY(QTest::qWaitFor([&]() { return m_window.taskPanel()->property("uid").toString() == "nHuge"; }, 60000));
        QCOMPARE(m_window.taskPanel()->property("note").toString().size(), huge.size());
        const QString preview = m_window.taskPanel()->property("notePreview").toString();
        QVERIFY2(preview.size() <= 4096, qPrintable(QString::number(preview.size())));
        QVERIFY(preview.size() > 3000);
        QVERIFY(preview.startsWith(QStringLiteral("Start of a huge note Line of the huge note & more text")));
        QVERIFY(XADBHelper::flattenHTML(huge.left(128 * 1024), true).startsWith(preview));
    }

    // An edit that leaves just what the row keeps (the rest deleted) is a
    // change, and is saved.
    void editDownToTheKeptStartIsSaved()
    {
        ActionModel *model = m_window.model();
        const QModelIndex row = model->indexForUID("nPlain", QString());
        const QString kept = model->keptNote(row);
        QVERIFY(kept.size() < storedNote("nPlain").size());
        m_window.map()->cachedCommentChangedByIndex(row, kept);
        m_window.map()->saveCachedUpdate();
        QCOMPARE(storedNote("nPlain"), kept);
        // And an edit back to the whole note is saved as well.
        const QString whole = longPlainNote();
        const QModelIndex again = model->indexForUID("nPlain", QString());
        m_window.map()->cachedCommentChangedByIndex(again, whole);
        m_window.map()->saveCachedUpdate();
        QCOMPARE(storedNote("nPlain"), whole);
        QCOMPARE(model->indexForUID("nPlain", QString()).sibling(again.row(), 14).data().toString(), whole);
    }

    // The CSV export and the reminders' texts carry the whole note.
    void exportAndRemindersGetTheWholeNote()
    {
        const QString whole = longPlainNote();
        bool found = false;
        for (const QStringList &row : m_window.dock()->composeCSVList()) {
            if (row.value(2) == QLatin1String("Plain long")) {
                QCOMPARE(row.value(11), whole);
                found = true;
            }
        }
        QVERIFY(found);

        found = false;
        for (const ActionModel::NotificationEvent &event : m_window.model()->getNotificationListForModel()) {
            if (event.uid == QLatin1String("nPlain")) {
                QCOMPARE(event.comment, whole);
                found = true;
            }
        }
        QVERIFY(found);
    }

private:
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestLongNotes)
#include "tst_longnotes.moc"

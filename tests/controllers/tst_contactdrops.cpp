// Contact cards dropped on the library's contexts in the real main window:
// an address book's drag (vCard data) on a context, .vcf files on the
// "Contexts" tab (the top level); the new contexts are written and shown
// at once.
#include "MainWindowHarness.h"

#include "controllers/library/ContextPaneController.h"
#include "controllers/library/LibraryPanelController.h"
#include "core/XAHelper.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>

namespace {
// Drives a real main window with synthesized drags and checks the outcome twice: in the aicontexts
// table through SQL, and in the QML items found by their object names. Every test relies on init()
// having opened the window with the contexts tab selected, then finds a target item, turns it into
// a scene point and hands mime data to deliver(). Delivery is synchronous, so the SQL checks
// follow it without waiting, whereas items and panes that update later are polled with the QTRY
// macros. cleanup() closes the window and fails the test if the window collected warnings.
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

// Values are bound to the '?' placeholders in order. Tests that need several fields of one row
// join them with '||' in the SQL, so a single string comparison covers them all; a NULL among them
// would make the whole joined value NULL and fail the comparison.
QStringList column(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::column(master(), sql, values);
}
} // namespace

class TestContactDrops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        // Every call gets the answer 1, whatever text and list come with it, so no test has to
        // wait for a user.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    // Qt Test runs this before each test function and, for the data-driven ones, before each data
    // row, so every row starts with a newly opened window.
    void init()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        m_window.controller->goToProject("pA");
        // The project's selection has to arrive before a test goes on; a late one could otherwise
        // replace a selection the test makes itself.
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QString("pA"), 60000);
        QQuickItem *menu = m_window.item("menu_content_");
        QVERIFY(menu);
        menu->setProperty("selectedTab", 2);
    }

    void cleanup()
    {
        // The warnings are copied before close() and checked after it: QVERIFY2 returns from the
        // function on failure, which would leave the window open for the next test if it came
        // first.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void addressBookDragOnAContext()
    {
        QQuickItem *row = nullptr;
        // The assignment sits inside the condition because the macro evaluates it again on each
        // poll; row ends up holding the item found by the last one.
        QTRY_VERIFY_WITH_TIMEOUT((row = m_window.item("libraryEntry_cH")) != nullptr, 60000);
        QMimeData data;
        // ORG carries company and department, and only "Acme" is expected in adr_company. The ADR
        // parts are, in order, PO box, extended address, street, city, region, ZIP and country, so
        // "1 Main St" is the third and "10115" the sixth.
        data.setData("text/vcard", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Archer\r\nEMAIL;TYPE=pref:ann@example.org\r\n"
                                   "TEL:+49 30 1234\r\nORG:Acme;Sales\r\nADR:;;1 Main St;Berlin;;10115;Germany\r\n"
                                   "END:VCARD\r\n");
        QVERIFY(deliver(&data, centre(row)) != Qt::IgnoreAction);
        const QStringList uids = column("select uid from aicontexts where super_uid='cH' and subject='Ann Archer'");
        // The size is checked before first() is used, since first() on an empty list is undefined.
        QCOMPARE(uids.size(), 1);
        QCOMPARE(column("select adr_email || '|' || adr_phone || '|' || adr_company || '|' || location_street || '|' "
                        "|| location_city || '|' || location_zip || '|' || location_country from aicontexts where uid=?",
                        {uids.first()}),
                 QStringList{"ann@example.org|+49 30 1234|Acme|1 Main St|Berlin|10115|Germany"});
        // Shown at once below its parent.
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item(qPrintable("libraryEntry_" + uids.first())) != nullptr, 60000);
        // No task came of it.
        QVERIFY(column("select uid from aiitems where name like '%Ann Archer%'").isEmpty());
    }

    void cardFilesOnTheContextsTab()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("two cards.vcf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCARD\nVERSION:3.0\nFN:Bea\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nFN:Cem\nEND:VCARD\n");
        // Closing flushes the buffered bytes to disk, so the drop finds the complete file.
        f.close();
        QQuickItem *tab = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tab = m_window.item("libraryTab2")) != nullptr, 60000);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QVERIFY(deliver(&data, centre(tab)) != Qt::IgnoreAction);
        // One file with two cards must give two contexts, with Bea's id below Cem's as in the
        // file. The parentheses around the list keep its comma from splitting the macro's
        // arguments.
        QCOMPARE(column("select subject from aicontexts where (super_uid is null or super_uid='') and subject in "
                        "('Bea', 'Cem') order by id"),
                 (QStringList{"Bea", "Cem"}));
        const QString bea = column("select uid from aicontexts where subject='Bea'").value(0);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item(qPrintable("libraryEntry_" + bea)) != nullptr, 60000);
        // A link is no contact card: the tab does not take it.
        QMimeData link;
        link.setUrls({QUrl("https://example.org/x")});
        QCOMPARE(deliver(&link, centre(tab)), Qt::IgnoreAction);
    }

    // A dropped card's address shows in the context's settings: Street,
    // ZIP, City and Country as the pane reads them (the street: PO box,
    // extended address and street, the empty ones left out).
    void droppedAddressShowsInTheContextSettings_data()
    {
        QTest::addColumn<QByteArray>("vcf");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("shown"); // street, ZIP, city, country
        QTest::newRow("street")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Roe\r\nADR:;;1 Main St;Springfield;;12345;USA\r\n"
                          "END:VCARD\r\n")
            << "Ann Roe" << QStringList{"1 Main St", "12345", "Springfield", "USA"};
        // Only the second and sixth ADR parts are filled, so the extended address stands in as the
        // street while city and country stay empty. The plain comma belongs to the text; only
        // semicolons separate parts.
        QTest::newRow("extended address alone")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Flat Owner\r\nADR;TYPE=home:;Flat 3, 1 First St;;;;12345;\r\n"
                          "END:VCARD\r\n")
            << "Flat Owner" << QStringList{"Flat 3, 1 First St", "12345", "", ""};
    }

    void droppedAddressShowsInTheContextSettings()
    {
        QFETCH(QByteArray, vcf);
        QFETCH(QString, name);
        QFETCH(QStringList, shown);
        QQuickItem *tab = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tab = m_window.item("libraryTab2")) != nullptr, 60000);
        QMimeData data;
        data.setData("text/vcard", vcf);
        QVERIFY(deliver(&data, centre(tab)) != Qt::IgnoreAction);
        const QStringList uids = column("select uid from aicontexts where subject=?", {name});
        QCOMPARE(uids.size(), 1);

        AIActionMapWidget *map = m_window.map();
        map->contextSelectionChanged(uids.first(), true);
        // Selection and pane follow asynchronously, so both uids are awaited; fields read earlier
        // could still belong to the previously shown context.
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), uids.first(), 60000);
        map->showLibraryInspector();
        ContextPaneController *pane = map->libraryPanel()->contextPane();
        QTRY_COMPARE_WITH_TIMEOUT(pane->uid(), uids.first(), 60000);
        const QStringList fields{"adr_street", "adr_zip", "adr_city", "adr_country"};
        QStringList read;
        for (const QString &field : fields)
            read << pane->textFields().value(field).toString();
        QCOMPARE(read, shown);
        // The pane's own fields, by the labels' properties.
        QQuickItem *view = m_window.item("mapExtCSInspectorDetails");
        QVERIFY(view);
        QStringList onScreen;
        // The properties are read in the same order as the fields above, so both lists compare
        // with the same expected row.
        for (const char *property : {"context_adr_street", "context_adr_zip", "context_adr_city", "context_adr_country"})
            onScreen << view->property(property).toString();
        QCOMPARE(onScreen, shown);
    }

    // The list's empty area of the contexts tab takes cards as the tab
    // does (top-level contexts); other tabs' lists take none.
    void cardsOnTheEmptyListArea()
    {
        QQuickItem *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = m_window.item("libraryList")) != nullptr, 60000);
        // The rows must exist before the list is measured, because contentHeight grows with them.
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item("libraryEntry_cH") != nullptr, 60000);
        // The drop point lies 20 above the list's bottom edge, and the margin of 40 keeps it at
        // least 20 below the last row. With a height of 600 the content must stay under 560 and
        // the drop lands at 580.
        QVERIFY2(list->property("contentHeight").toReal() < list->height() - 40,
                 "the list must leave empty space below its rows");
        const QPoint empty = list->mapToScene(QPointF(list->width() / 2, list->height() - 20)).toPoint();
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dora Dunn\r\nEMAIL:dora@example.org\r\nEND:VCARD\r\n";
        QMimeData data;
        data.setData("text/vcard", card);
        QVERIFY(deliver(&data, empty) != Qt::IgnoreAction);
        const QStringList uids = column("select uid from aicontexts where subject='Dora Dunn' and "
                                        "(super_uid is null or super_uid='') and adr_email='dora@example.org'");
        QCOMPARE(uids.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item(qPrintable("libraryEntry_" + uids.first())) != nullptr, 60000);

        QQuickItem *menu = m_window.item("menu_content_");
        // Same card, same point, another tab: the drop must be refused, and the count below must
        // still be 1.
        menu->setProperty("selectedTab", 1);
        QMimeData again;
        again.setData("text/vcard", card);
        QCOMPARE(deliver(&again, empty), Qt::IgnoreAction);
        QCOMPARE(column("select uid from aicontexts where subject='Dora Dunn'").size(), 1);
    }

    // A card's charset is read from the card's own bytes, whether the card
    // comes as an address book's drag data (on a context) or as a .vcf file
    // (on the "Contexts" tab): the CHARSET parameter, else UTF-8 when the
    // bytes are UTF-8, else Windows-1252.
    void cardCharsetsAsDataAndAsFile_data()
    {
        // The only column is the card, because all rows must yield the same name and company
        // however they are encoded.
        QTest::addColumn<QByteArray>("vcf");
        // Byte 0x80 is the euro sign in Windows-1252 but a control character in ISO-8859-1, so the
        // company tells the two apart. The literal is split after \xe4 because the following "c"
        // would otherwise be read as another hex digit.
        QTest::newRow("2.1 without CHARSET")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:M\xfcller;J\xf6rg\r\nFN:J\xf6rg M\xfcller\r\n"
                          "ORG:B\xe4" "ckerei \x80\r\nEND:VCARD\r\n");
        // The card's raw bytes are plain ASCII and thus valid UTF-8; only the decoded ones, such
        // as F6 and FC, show that it is not UTF-8.
        QTest::newRow("2.1 without CHARSET, quoted-printable")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:J=F6rg M=FCller\r\n"
                          "ORG;ENCODING=QUOTED-PRINTABLE:B=E4ckerei =80\r\nEND:VCARD\r\n");
        QTest::newRow("2.1 with CHARSET")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-1:J\xf6rg M\xfcller\r\n"
                          "ORG;CHARSET=windows-1252:B\xe4" "ckerei \x80\r\nEND:VCARD\r\n");
        QTest::newRow("3.0 without CHARSET")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:J\xc3\xb6rg M\xc3\xbcller\r\n"
                          "ORG:B\xc3\xa4" "ckerei \xe2\x82\xac\r\nEND:VCARD\r\n");
        // The two properties use different charsets, so each CHARSET must apply to its own
        // property and not to the whole card.
        QTest::newRow("3.0 with CHARSET")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN;CHARSET=ISO-8859-1:J\xf6rg M\xfcller\r\n"
                          "ORG;CHARSET=UTF-8:B\xc3\xa4" "ckerei \xe2\x82\xac\r\nEND:VCARD\r\n");
        QTest::newRow("4.0")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:J\xc3\xb6rg M\xc3\xbcller\r\n"
                          "ORG:B\xc3\xa4" "ckerei \xe2\x82\xac\r\nEND:VCARD\r\n");
    }

    void cardCharsetsAsDataAndAsFile()
    {
        QFETCH(QByteArray, vcf);
        const QString name = QString::fromUtf8("J\xc3\xb6rg M\xc3\xbcller");
        const QString company = QString::fromUtf8("B\xc3\xa4" "ckerei \xe2\x82\xac");

        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = m_window.item("libraryEntry_cH")) != nullptr, 60000);
        QMimeData data;
        data.setData("text/x-vcard", vcf);
        QVERIFY(deliver(&data, centre(row)) != Qt::IgnoreAction);
        // The filter on adr_company leaves out contexts without a company. This drop is looked up
        // below cH and the later file drop at the top level, so the two equal cards cannot be
        // mistaken for each other.
        QCOMPARE(column("select subject || '|' || adr_company from aicontexts where super_uid='cH' and adr_company<>''"),
                 QStringList{name + '|' + company});

        QTemporaryDir dir;
        const QString path = dir.filePath("card.vcf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is opened without the Text flag, so the bytes reach the disk unchanged, line
        // ends included.
        f.write(vcf);
        f.close();
        QQuickItem *tab = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tab = m_window.item("libraryTab2")) != nullptr, 60000);
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(path)});
        QVERIFY(deliver(&file, centre(tab)) != Qt::IgnoreAction);
        QCOMPARE(column("select subject || '|' || adr_company from aicontexts where (super_uid is null or super_uid='') "
                        "and adr_company<>''"),
                 QStringList{name + '|' + company});
    }

private:
    // Returns scene coordinates, which deliver() needs because it sends its events to the root and
    // not to the item.
    static QPoint centre(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // Sends enter, move and drop in the order of a real drag. The drop is sent even if enter or
    // move was refused, so the result depends on the drop event alone: its action when accepted,
    // otherwise Qt::IgnoreAction. The caller keeps ownership of data, which must live until the
    // call returns.
    Qt::DropAction deliver(QMimeData *data, const QPoint &at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

    // One object serves all tests; init() opens it and cleanup() closes it again.
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestContactDrops)
#include "tst_contactdrops.moc"

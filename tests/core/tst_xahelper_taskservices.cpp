// Shared task services: the read-only check of shared projects (with a
// stand-in for the task model's member type), the enabled calendars in the
// settings, and e-mailing one task as a "mailto:" message.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"

#include <QDesktopServices>
#include <QSettings>
#include <QStandardItemModel>

class MailCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestXAHelperTaskServices : public QObject
{
    Q_OBJECT

    QStringList m_lookedUp;
    // init() does not reset this, so a test that goes through the lookup sets it first.
    int m_memberType = -1;
    int m_dialogs = 0;
    QStringList m_dialogTexts;

private slots:
    void init()
    {
        TestEnvironment::clearSettings();
        m_lookedUp.clear();
        m_dialogs = 0;
        XAHelper::ProjectLookup lookup;
        // The model pointer is ignored, which lets the tests pass nullptr. The uids are noted so
        // that a test can see how often and for what it was asked.
        lookup.memberType = [this](ActionModel *, const QString &uid) {
            m_lookedUp << uid;
            return m_memberType;
        };
        XAHelper::setProjectLookup(lookup);
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            // Answers at once, so no test waits for a click. The texts are those of the latest
            // dialog.
            ++m_dialogs;
            m_dialogTexts = texts;
            return 1;
        });
    }

    void cleanup()
    {
        XAHelper::setProjectLookup(XAHelper::ProjectLookup());
        XAQMLHelper::setResponder(nullptr);
    }

    void readOnlyByMemberType_data()
    {
        QTest::addColumn<int>("memberType");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("dialogs");
        // Of the member types listed, 0 alone is read-only. A dialog needs both that type and
        // warn, so one row of the five expects one.
        QTest::newRow("not shared, warn") << -1 << true << false << 0;
        QTest::newRow("read-only member, quiet") << 0 << false << true << 0;
        QTest::newRow("read-only member, warn") << 0 << true << true << 1;
        QTest::newRow("writing member, warn") << 1 << true << false << 0;
        QTest::newRow("owner") << 3 << false << false << 0;
    }

    void readOnlyByMemberType()
    {
        QFETCH(int, memberType);
        QFETCH(bool, warn);
        QFETCH(bool, readOnly);
        QFETCH(int, dialogs);
        m_memberType = memberType;
        QCOMPARE(XAHelper::isProjectReadOnly(nullptr, warn, "shared-project-1"), readOnly);
        // The whole list is compared, so a second lookup for the same project would fail here.
        QCOMPARE(m_lookedUp, QStringList({"shared-project-1"}));
        QCOMPARE(m_dialogs, dialogs);
        if (dialogs) {
            QCOMPARE(m_dialogTexts.mid(0, 2), QStringList({"Read Only Access", "Read Only Access"}));
            QVERIFY(m_dialogTexts.at(2).startsWith("This is a Shared Project."));
            // Comparing all that follows the message also fixes the number of texts at seven.
            QCOMPARE(m_dialogTexts.mid(3), QStringList({"", "", "", "Close"}));
        }
    }

    // With neither a responder nor a root item there is no way to show the warning. The answer
    // must still follow the member type alone: 0 is read-only and 2 is not.
    void readOnlyEvenWhenTheDialogCannotShow()
    {
        XAQMLHelper::setResponder(nullptr);
        setQMLRootItem(nullptr);
        QVERIFY(XAHelper::_isProjectReadOnlyProcessMemberType(0, true));
        QVERIFY(!XAHelper::_isProjectReadOnlyProcessMemberType(2, true));
    }

    // An empty lookup has no function to ask. The project then counts as writable, and no dialog
    // appears although warn is set.
    void withoutTaskModelNothingIsReadOnly()
    {
        XAHelper::setProjectLookup(XAHelper::ProjectLookup());
        QVERIFY(!XAHelper::isProjectReadOnly(nullptr, true, "GLOBAL INBOX"));
        QCOMPARE(m_dialogs, 0);
    }

    void enabledCalendars()
    {
        QCOMPARE(XAHelper::readEnabledCalendarIdentifiers(), QStringList());
        XAHelper::writeEnabledCalendarIdentifiers({"cal-a", "cal-b", "cal-c"});
        QCOMPARE(XAHelper::readEnabledCalendarIdentifiers(), QStringList({"cal-a", "cal-b", "cal-c"}));
        // A shorter list over a longer one is the case to watch: "cal-c" from the first write must
        // not come back.
        XAHelper::writeEnabledCalendarIdentifiers({"cal-x", "cal-y"});
        QCOMPARE(XAHelper::readEnabledCalendarIdentifiers(), QStringList({"cal-x", "cal-y"}));
        // The count is stored beside the entries under "size", as QSettings does for arrays, and
        // must shrink from 3 to 2.
        QCOMPARE(QSettings().value("calsidebarFilterEnabledCalendarIdentifiers/size").toInt(), 2);
        XAHelper::writeEnabledCalendarIdentifiers({});
        QCOMPARE(XAHelper::readEnabledCalendarIdentifiers(), QStringList());
    }

    void emailATask_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("rich");
        QTest::addColumn<QByteArray>("expectedStart");
        // The & of the note must arrive as %26, since a bare one would end the body field and
        // start another. Three line feeds part the note from the footer.
        QTest::newRow("with note") << "Buy milk" << "2 litres & butter" << 0
                                   << QByteArray("mailto:?subject=Buy%20milk&body=2%20litres%20%26%20butter%0A%0A%0ATask%20generated%20by%20Plomvander%0AGet%20it%20from%20");
        QTest::newRow("empty note") << "Call Anna" << "" << 0
                                    << QByteArray("mailto:?subject=Call%20Anna&body=%0A%0A%0ATask%20generated%20by%20Plomvander%0AGet%20it%20from%20");
        // A rich note goes as its text, line breaks kept, not as HTML source.
        QTest::newRow("rich note") << "Plan" << "<html><body><p><b>Two</b> &amp; more</p><p>lines</p></body></html>" << 1
                                   << QByteArray("mailto:?subject=Plan&body=Two%20%26%20more%0Alines%0A%0A%0ATask%20generated%20by%20Plomvander");
        // A link's target goes with its text: the mail has no other way to
        // carry it.
        QTest::newRow("rich note with links")
            << "Order" << "<p>Form <a href=\"https://shop.example/f?a=1&amp;b=2\">here</a>, "
                          "<a href=\"https://example.org/\">example.org</a> and <a href=\"mailto:ann@example.org\">"
                          "<b>Ann</b> B.</a></p><p><a href=\"javascript:alert(1)\">script</a></p>" << 1
            << QByteArray("mailto:?subject=Order&body=Form%20here%20%28https%3A%2F%2Fshop.example%2Ff%3Fa%3D1%26b%3D2%29"
                          "%2C%20example.org%20and%20Ann%20B.%20%28mailto%3Aann%40example.org%29%0Ascript%0A%0A%0A");
        // The flag decides, not the look of the text: with rich at 0 the tags are sent as typed.
        QTest::newRow("plain note that looks like HTML") << "Tag" << "<b>kept</b>" << 0
                                                         << QByteArray("mailto:?subject=Tag&body=%3Cb%3Ekept%3C%2Fb%3E%0A%0A%0A");
    }

    void emailATask()
    {
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(int, rich);
        QFETCH(QByteArray, expectedStart);
        // The columns used are 0 for the name, 12 for the rich flag and 14 for the note, so the
        // model must be wider than 14 columns.
        QStandardItemModel model(1, 28);
        model.setData(model.index(0, 0), name);
        model.setData(model.index(0, 14), note);
        model.setData(model.index(0, 12), rich);
        MailCatcher catcher;
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        // The index points at column 5, which holds nothing: the row is what counts, and the
        // fields are read from their own columns.
        XAHelper::sendItemByEmail(model.index(0, 5));
        // The handler goes before the checks, because a failing check returns at once and would
        // leave a destroyed catcher registered.
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(catcher.urls.size(), 1);
        const QByteArray url = catcher.urls.first().toEncoded();
        QVERIFY2(url.startsWith(expectedStart), url.constData());
        // The start and the end are checked apart because the web address comes from XAHelper and
        // is not spelled out in the rows.
        QVERIFY(url.endsWith(QUrl::toPercentEncoding(XAHelper::productWebAddress())));
    }

    void anInvalidIndexSendsNothing()
    {
        MailCatcher catcher;
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        XAHelper::sendItemByEmail(QModelIndex());
        QStandardItemModel narrow(1, 2); // no note column: the body is the footer
        narrow.setData(narrow.index(0, 0), "Short");
        XAHelper::sendItemByEmail(narrow.index(0, 1));
        QDesktopServices::unsetUrlHandler("mailto");
        // Two calls but one URL: the invalid index sent nothing, and the narrow model still sent
        // its name.
        QCOMPARE(catcher.urls.size(), 1);
        QVERIFY(catcher.urls.first().toEncoded().startsWith("mailto:?subject=Short&body=%0A%0A%0A"));
    }
};

// Both classes above use Q_OBJECT inside a .cpp file, so the moc output has to be included after
// them.
QUENMARK_TEST_MAIN(TestXAHelperTaskServices)
#include "tst_xahelper_taskservices.moc"

// The export and mail commands on the real main window: the backstage's
// Export buttons (through the work area's signals), the task panel's mail
// button and the menu entries reach the same commands.
#include "MainWindowHarness.h"
#include "controllers/workarea/WorkAreaFiles.h"

#include "core/AppGlobals.h"
#include "exchange/XASendMessage.h"
#include "ui/XAMessageBox.h"

#include <QAction>
#include <QQuickItem>
#include <QDesktopServices>
#include <QUrlQuery>
#include <QWidget>
#include <QtTest>

using MW = MainWindowQMLIntegrated;

// Receives the mailto: URLs that Qt would otherwise pass to the desktop's mail program, so a test
// can read subject and body from the stored URL.
class MailtoCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // setUrlHandler looks this method up by name through the meta-object, so it has to stay a slot
    // called open that takes a QUrl.
    void open(const QUrl &url) { urls << url; }
};

// Qt Test runs init and cleanup around every data row, so each command starts on a newly opened
// window with project pA selected. What a command did is read from the captions in _asked, the
// URLs in _mail or the export manager held by the dock.
class TestExportCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
        // The hook builds the message on the stack and sends it before returning, so nothing
        // outlives the call.
        setMailHook([](const QString &subject, const QString &body) {
            XASendMessage message(nullptr);
            message.addSubject(subject);
            message.addTextBody(body);
            message.sendMessage();
        });
    }

    void init()
    {
        // Both kinds of dialog are answered with 1 by code, so no row depends on somebody
        // clicking.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        XAMessageBox::setResponder([](const XAMessageBox &) { return 1; });
        _asked.clear();
        // The empty return stands for a cancelled chooser: the recorded caption shows that the
        // export got as far as asking for a file, and there is no path to write to.
        WorkAreaFiles::setFileChooser([this](const QString &caption, const QString &, bool) {
            _asked << caption;
            return QString();
        });
        QDesktopServices::setUrlHandler("mailto", &_mail, "open");
        // The catcher is a member shared by all rows; URLs left from the row before would spoil
        // the counts below.
        _mail.urls.clear();
        QVERIFY(m_window.open());
        m_window.controller->goToProject("pA");
        // The commands act on the current project, so no row may start before the selection has
        // arrived.
        QTRY_COMPARE_WITH_TIMEOUT(m_window.model()->selectedProjectUID(), QStringLiteral("pA"), 60000);
    }

    void cleanup()
    {
        // The report manager is a top-level widget of its own, so it is closed here by class name,
        // apart from the main window.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("XAExportManager"))
                w->close();
        // Carries out deletions that were put off with deleteLater now, while the main window
        // still exists. A null receiver means the events of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDesktopServices::unsetUrlHandler("mailto");
        // The chooser lambda holds this, so it is taken out again after each row.
        WorkAreaFiles::setFileChooser({});
        XAMessageBox::setResponder({});
        XAQMLHelper::setResponder(nullptr);
        m_window.close();
    }

    void commandsReachTheirSlots_data()
    {
        // a work area slot, "menu:" and a menu command number, or "ribbon:"
        // and an entry of the ribbon's share picker
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("result");   // "ask:<caption>", "report manager" or "mail:<subject>"
        QTest::newRow("backstage image") << "qmlExportAsImageButtonPressed" << "ask:PNG Image";
        QTest::newRow("backstage csv") << "qmlExportAsCSVButtonPressed" << "ask:CSV (Comma separated)";
        QTest::newRow("backstage xml") << "qmlExportAsXMLButtonPressed" << "ask:XML";
        QTest::newRow("backstage json") << "qmlExportAsJSONButtonPressed" << "ask:JSON";
        QTest::newRow("backstage report") << "qmlExportAsReportButtonPressed" << "report manager";
        QTest::newRow("backstage list mail") << "qmlSendListByMailButtonPressed" << "mail:Your tasks for Alpha";
        // The number comes from the enum and is read back with mid(5), so the row follows
        // MenuCommand when its values change.
        QTest::newRow("menu image") << "menu:" + QString::number(MW::CmdExportImage) << "ask:PNG Image";
        QTest::newRow("menu report") << "menu:" + QString::number(MW::CmdCreateReport) << "report manager";
        QTest::newRow("menu list mail") << "menu:" + QString::number(MW::CmdSendListByEmail) << "mail:Your tasks for Alpha";
        QTest::newRow("menu csv") << "menu:" + QString::number(MW::CmdExportCSV) << "ask:CSV (Comma separated)";
        // The number goes to the picker's choose as it stands, so these four rows depend on the
        // order of its entries: list mail, report, image, CSV.
        QTest::newRow("ribbon list mail") << "ribbon:0" << "mail:Your tasks for Alpha";
        QTest::newRow("ribbon report") << "ribbon:1" << "report manager";
        QTest::newRow("ribbon image") << "ribbon:2" << "ask:PNG Image";
        QTest::newRow("ribbon csv") << "ribbon:3" << "ask:CSV (Comma separated)";
    }

    void commandsReachTheirSlots()
    {
        QFETCH(QString, command);
        QFETCH(QString, result);
        if (command.startsWith("menu:")) {
            m_window.controller->menuAction(MW::MenuCommand(command.mid(5).toInt()))->trigger();
        } else if (command.startsWith("ribbon:")) {
            // The ribbon's Share button opens the picker of the share commands.
            QQuickItem *button = m_window.item("ribbonShareButton");
            QVERIFY(button);
            QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
            // The picker is made when it first opens.
            QObject *picker = nullptr;
            // The macro evaluates its expression again on each try, so the assignment inside it
            // repeats the search until the picker exists.
            QTRY_VERIFY_WITH_TIMEOUT(
                (picker = m_window.item("mapLayoutItem")->findChild<QObject *>("ribbonSharePicker")) != nullptr,
                60000);
            QTRY_VERIFY_WITH_TIMEOUT(picker->property("opened").toBool(), 60000);
            QCOMPARE(picker->property("title").toString(), QStringLiteral("Share Project"));
            // A QML function takes its untyped argument as a QVariant; with a plain int argument
            // invokeMethod would not find choose.
            QVERIFY(QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, command.mid(7).toInt())));
        } else {
            // The slot is called by its name, so a renamed slot fails here at run time and not
            // when compiling.
            QVERIFY(QMetaObject::invokeMethod(m_window.map(), command.toLatin1().constData()));
        }
        if (result.startsWith("ask:")) {
            // Comparing the whole list also proves that the chooser came up once: "ask:XML"
            // expects exactly one entry, "XML".
            QCOMPARE(_asked, QStringList{result.mid(4)});
        } else if (result == "report manager") {
            QTRY_VERIFY_WITH_TIMEOUT(m_window.dock()->exportManager(), 60000);
            QVERIFY(qobject_cast<QWidget *>(m_window.dock()->exportManager())->isVisible());
            // The report opens its own window first and must not ask for a file on the way.
            QVERIFY(_asked.isEmpty());
        } else {
            // The mail program is asked without waiting: the message follows.
            QTRY_COMPARE_WITH_TIMEOUT(_mail.urls.size(), 1, 60000);
            // The subject is percent-encoded in the URL; FullyDecoded gives back the spaces before
            // it is compared with the text after "mail:".
            QCOMPARE(QUrlQuery(_mail.urls.first()).queryItemValue("subject", QUrl::FullyDecoded), result.mid(5));
        }
    }

    // The task panel's mail button mails the current task; without one
    // nothing is sent.
    void taskPanelMailsTheCurrentTask()
    {
        AIActionMapWidget *map = m_window.map();
        // init selected a project but no task, so this first press has nothing to mail.
        map->qmlShareCurrentTaskButtonPressed();
        QVERIFY(_mail.urls.isEmpty());
        map->selectItemByUID("t1", false);
        // The second press must wait for the selection, or it could still find no current task.
        QTRY_COMPARE_WITH_TIMEOUT(map->currentUID(), QStringLiteral("t1"), 60000);
        map->qmlShareCurrentTaskButtonPressed();
        QTRY_COMPARE_WITH_TIMEOUT(_mail.urls.size(), 1, 60000);
        const QUrlQuery query(_mail.urls.first());
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Task t1"));
        QVERIFY(query.queryItemValue("body", QUrl::FullyDecoded).contains("Task forwarded from Plomvander"));

        // "Send Item By Email..." sends the task as a plain mailto: message.
        QAction *item = m_window.controller->menuAction(MW::CmdSendItemByEmail);
        // trigger() does nothing on a disabled action, so the test waits until the selection has
        // enabled it.
        QTRY_VERIFY_WITH_TIMEOUT(item->isEnabled(), 60000);
        item->trigger();
        // There is no wait here, unlike above: the plain message has to be handed over before
        // trigger() returns.
        QCOMPARE(_mail.urls.size(), 2);
        const QUrlQuery plain(_mail.urls.last());
        QCOMPARE(plain.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Task t1"));
        // Both mails have the same subject; the wording of the body tells which of the two
        // commands wrote it.
        QVERIFY(plain.queryItemValue("body", QUrl::FullyDecoded).contains("Task generated by Plomvander"));
    }

private:
    MainWindowHarness::Window m_window;
    QStringList _asked;
    MailtoCatcher _mail;
};

// The classes with Q_OBJECT live in this .cpp, so their moc output is included below, after both
// are complete.
QUENMARK_TEST_MAIN(TestExportCommands)
#include "tst_exportcommands.moc"

// Commands that hand a message, a file or a page to the desktop's programs,
// on a desktop where no program takes it: without xdg-open on the PATH, and
// with xdg-open but an empty list of default programs (no mail program, no
// viewer, no browser). Each command says so in a notice that names what
// was tried and, for a written file, its folder; none ends in silence. The
// cloud account's commands say what is missing instead of doing nothing.
#include "MainWindowHarness.h"

#include "controllers/bars/PickersController.h"
#include "core/XANotices.h"
#include "exchange/XAPrintManager.h"
#include "platform/XADesktopOpener.h"
#include "sync/AICloudLoginInspectorHandler.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>

namespace {
struct Notice {
    XAMessageSink::Message message;
    XANoticeAnswered answered;
    // The informative text as the box shows it.
    QString info() const { return QTextDocumentFragment::fromHtml(message.informativeText).toPlainText(); }
};
} // namespace

class TestNoHandlers : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    QList<Notice> m_notices;
    QByteArray m_path;
    QTemporaryDir m_bin;
    QTemporaryDir m_out;

    // The desktop of the row: "no xdg-open" (a PATH without it) or "no
    // defaults" (xdg-open with an empty list of default programs, no
    // browser to fall back on, no display and no other viewer).
    bool setDesktop(const QString &desktop)
    {
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                 "DEFAULT_BROWSER"})
            qunsetenv(name);
        if (desktop == "no xdg-open") {
            qputenv("PATH", m_bin.path().toUtf8());
            qunsetenv("BROWSER");
            return true;
        }
        // Other ways xdg-open has to open a file, shadowed.
        if (!TestEnvironment::writeScript(m_bin.filePath("run-mailcap"), "exit 1")
            || !TestEnvironment::writeScript(m_bin.filePath("mimeopen"), "exit 1"))
            return false;
        qputenv("PATH", m_bin.path().toUtf8() + ":/usr/bin:/bin");
        qputenv("BROWSER", "quenmark-test-no-browser");
        const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
        QDir().mkpath(config);
        QFile list(config + "/mimeapps.list");
        if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        list.write("[Default Applications]\n");
        return true;
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
        QVERIFY(m_bin.isValid());
        QVERIFY(m_out.isValid());
        m_path = qgetenv("PATH");
    }

    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        // As the program does at start-up.
        XADesktopOpener::installAsUrlHandler();
        m_notices.clear();
        setNoticeHook([this](const XAMessageSink::Message &message, XANoticeAnswered answered) {
            m_notices << Notice{message, answered};
        });
    }

    void cleanup()
    {
        qputenv("PATH", m_path);
        setNoticeHook(nullptr);
        for (const char *scheme : {"file", "mailto", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        XAQMLHelper::setResponder(nullptr);
        m_window.close();
    }

    void commandsSayWhyNothingOpened_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");  // the notice's title
        QTest::addColumn<QString>("detail"); // a text its informative text holds ({out}: the report folder)
        for (const char *desktop : {"no xdg-open", "no defaults"}) {
            const bool noOpener = QByteArray(desktop) == "no xdg-open";
            const QString mailReason = noOpener ? "xdg-open (from xdg-utils) is not installed"
                                                : "the desktop names no program for e-mail (mailto:) links";
            const QString fileReason = noOpener ? "xdg-open (from xdg-utils) is not installed"
                                                : "xdg-open found no program for it";
            QTest::addRow("%s: Send Task List By Email", desktop)
                << desktop << "list by mail" << "No Mail Program" << mailReason;
            QTest::addRow("%s: the task panel's mail button", desktop)
                << desktop << "task by mail" << "No Mail Program" << mailReason;
            QTest::addRow("%s: Send Item By Email", desktop)
                << desktop << "item by mail" << "No Mail Program" << mailReason;
            QTest::addRow("%s: a written report", desktop)
                << desktop << "report" << "" << "The file is in the folder {out}.";
            QTest::addRow("%s: a written PDF", desktop)
                << desktop << "pdf" << "Cannot Open “list.pdf”" << fileReason;
            QTest::addRow("%s: the cloud account's web page", desktop)
                << desktop << "cloud page" << "No Web Browser" << "https://cloud.example.org/manage/";
        }
        QTest::addRow("the cloud account's web page without a server")
            << "no defaults" << "cloud page, no server" << "No Cloud Server" << "no server is set up";
    }

    void commandsSayWhyNothingOpened()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        if (desktop == "no defaults" && QStandardPaths::findExecutable("xdg-open").isEmpty())
            QSKIP("xdg-open (xdg-utils) is not installed");
        QVERIFY(setDesktop(desktop));
        const QString folder = QDir::toNativeSeparators(m_out.path());
        detail.replace("{out}", folder);
        AIActionMapWidget *map = m_window.map();
        QVERIFY(m_window.selectTaskOfProject("pA", "t1"));

        if (command == "list by mail") {
            map->qmlSendListByMailButtonPressed();
        } else if (command == "task by mail") {
            map->qmlShareCurrentTaskButtonPressed();
        } else if (command == "item by mail") {
            m_window.controller->sendCurrentItemByEmail();
        } else if (command == "report") {
            m_window.dock()->exportWithTemplateRequested("<html><body>report</body></html>", m_out.path());
        } else if (command == "pdf") {
            XAPrintManager manager;
            manager.setActionModel(m_window.model());
            manager.showPrintPreview();
            const QString target = m_out.filePath("list.pdf");
            XAPrintManager::setFileChooser([&](const QString &, const QString &, const QString &) { return target; });
            manager.saveAsPDF();
            XAPrintManager::setFileChooser({});
            QVERIFY(QFile::exists(target));
        } else if (command == "cloud page") {
            QSettings settings;
            settings.setValue("prefPrivateCloudServer", "cloud.example.org");
            settings.setValue("prefPrivateCloudUseSSL", true);
            settings.setValue("prefPrivateCloudAccessUID", "acc-1");
            map->pickers()->manageCloudOpenInWebPage(QString());
        } else if (command == "cloud page, no server") {
            map->pickers()->manageCloudOpenInWebPage(QString());
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_notices.size(), 1, 60000);
        const Notice notice = m_notices.first();
        if (command == "report")
            QVERIFY2(notice.message.text.startsWith("Cannot Open “") && notice.message.text.endsWith(".html”"),
                     qPrintable(notice.message.text));
        else
            QCOMPARE(notice.message.text, title);
        QVERIFY2(notice.info().contains(detail), qPrintable(notice.info()));
        if (title == "No Mail Program") {
            // The message can still be taken elsewhere.
            QCOMPARE(notice.message.infoButton, QStringLiteral("Copy Message"));
            notice.answered(2);
            QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        } else if (command == "report" || command == "pdf") {
            // Offered: the folder; opening it fails the same way, and says so.
            QVERIFY(notice.info().contains("The file is in the folder " + folder + "."));
            QCOMPARE(notice.message.confirmButton, QStringLiteral("Open Folder"));
            notice.answered(1);
            QTRY_COMPARE_WITH_TIMEOUT(m_notices.size(), 2, 60000);
            QCOMPARE(m_notices.last().message.text, QStringLiteral("Cannot Open the Folder"));
            QVERIFY2(m_notices.last().info().contains(folder), qPrintable(m_notices.last().info()));
        }
        // Nothing else comes.
        QTest::qWait(300);
        QVERIFY(m_notices.size() <= 2);
    }

    // A desktop that takes the link: no notice.
    void aProgramThatTakesItIsNoFailure()
    {
        QVERIFY(TestEnvironment::writeScript(m_bin.filePath("xdg-open"), "exit 0"));
        auto remove = qScopeGuard([this]() { QFile::remove(m_bin.filePath("xdg-open")); });
        qputenv("PATH", m_bin.path().toUtf8() + ":/usr/bin:/bin");
        bool failed = false;
        bool done = false;
        XADesktopOpener::open(QUrl("https://example.org/"), [&](XADesktopOpener::Failure, int) { failed = true; });
        QTimer::singleShot(1500, [&]() { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        QVERIFY(!failed);
        // And the exit codes xdg-open documents.
        QCOMPARE(XADesktopOpener::failureForExitCode(2), XADesktopOpener::NoSuchFile);
        QCOMPARE(XADesktopOpener::failureForExitCode(3), XADesktopOpener::NoProgram);
        QCOMPARE(XADesktopOpener::failureForExitCode(4), XADesktopOpener::ProgramFailed);
    }

    // Log In and Sign Up without a server or an address: the page says
    // what is missing and stays; nothing is stored or asked for.
    void cloudLogInSaysWhatIsMissing_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<QString>("message");
        QTest::newRow("log in, no server") << "" << "a@example.org" << false << "Enter the address of the cloud server";
        QTest::newRow("log in, blank server") << "  " << "a@example.org" << false << "Enter the address of the cloud server";
        QTest::newRow("log in, no address") << "cloud.example.org" << "" << false << "Enter the e-mail address";
        QTest::newRow("sign up, no server") << "" << "a@example.org" << true << "Enter the address of the cloud server";
    }

    void cloudLogInSaysWhatIsMissing()
    {
        QFETCH(QString, server);
        QFETCH(QString, email);
        QFETCH(bool, signUp);
        QFETCH(QString, message);
        AICloudLoginInspectorHandler *account = m_window.map()->cloudLoginHandler();
        QVERIFY(account);
        QSettings().setValue("prefPrivateCloudServer", "kept.example.org");
        if (signUp)
            account->signupButtonPressed(server, true, email, "secret");
        else
            account->loginButtonPressed(server, true, email, "secret");
        QVERIFY2(account->baseLoginMessage().startsWith(message), qPrintable(account->baseLoginMessage()));
        QCOMPARE(QSettings().value("prefPrivateCloudServer").toString(), QStringLiteral("kept.example.org"));
        QVERIFY(account->baseToken().isEmpty());
    }
};

QUENMARK_TEST_MAIN(TestNoHandlers)
#include "tst_nohandlers.moc"

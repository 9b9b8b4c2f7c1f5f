// HTML mail through the desktop's default mail program: a Thunderbird-family
// handler gets -compose with the body as a private temporary file; any other
// handler a mailto: link with the body as plain text.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "exchange/XASendMessage.h"
#include "platform/XAOSXHelper.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

class MailtoRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestHtmlMail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void composeArgument_data();
    void composeArgument();
    void thunderbirdGetsTheHtmlFile();
    void otherProgramsGetPlainText();
    void slowOrMissingQueryDoesNotWait_data();
    void slowOrMissingQueryDoesNotWait();

private:
    // The handler the desktop names, waited for.
    QString askedHandler();
    // Names desktopFile (starting exec) as the default mailto: handler.
    void setDefaultHandler(const QString &desktopFile, const QString &exec);
    QTemporaryDir _bin;
    QByteArray _path;
};

void TestHtmlMail::initTestCase()
{
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
        QSKIP("xdg-mime (xdg-utils) is not installed");
    QVERIFY(_bin.isValid());
    _path = qgetenv("PATH");
    qputenv("PATH", _bin.path().toUtf8() + ':' + _path);
    // The message handed on by the mailto: route.
    setMailHook([](const QString &subject, const QString &body) {
        XASendMessage message(nullptr);
        message.addSubject(subject);
        message.addTextBody(body);
        message.sendMessage();
    });
}

void TestHtmlMail::cleanup()
{
    QDesktopServices::unsetUrlHandler("mailto");
}

void TestHtmlMail::setDefaultHandler(const QString &desktopFile, const QString &exec)
{
    // Where xdg-mime looks: the temporary home's XDG folders.
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    QVERIFY(!config.isEmpty());
    QVERIFY(QDir().mkpath(config));
    QFile list(config + "/mimeapps.list");
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("[Default Applications]\nx-scheme-handler/mailto=" + desktopFile.toUtf8() + "\n");
    list.close();
    const QString apps = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/applications";
    for (const QString &folder : {apps, QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)}) {
        QVERIFY(QDir().mkpath(folder));
        QFile desktop(folder + "/" + desktopFile);
        QVERIFY(desktop.open(QIODevice::WriteOnly | QIODevice::Truncate));
        desktop.write("[Desktop Entry]\nType=Application\nName=Mail\nExec=" + exec.toUtf8()
                      + " %u\nMimeType=x-scheme-handler/mailto;\n");
    }
    QCOMPARE(askedHandler(), desktopFile);
}

QString TestHtmlMail::askedHandler()
{
    bool answered = false;
    QString handler;
    XAOSXHelper::queryDefaultMailHandler([&](const QString &h) {
        handler = h;
        answered = true;
    });
    if (!QTest::qWaitFor([&]() { return answered; }, 60000))
        return QStringLiteral("<no answer>");
    return handler;
}

void TestHtmlMail::composeArgument_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("argument");
    QTest::newRow("plain") << "Your tasks for Home" << "subject='Your tasks for Home',format=html,message='/m.html'";
    QTest::newRow("quote and comma broken up") << "Bob's list', here"
                                               << "subject='Bob's list' , here',format=html,message='/m.html'";
    QTest::newRow("empty") << "" << "subject='',format=html,message='/m.html'";
}

void TestHtmlMail::composeArgument()
{
    QFETCH(QString, subject);
    QFETCH(QString, argument);
    QCOMPARE(XAOSXHelper::thunderbirdComposeArgument(subject, "/m.html"), argument);
}

void TestHtmlMail::thunderbirdGetsTheHtmlFile()
{
    // A stand-in for the mail program: writes its arguments, one a line.
    const QString record = _bin.filePath("args.txt");
    QFile script(_bin.filePath("thunderbird"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8() + ".tmp'\nmv '"
                 + record.toUtf8() + ".tmp' '" + record.toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setDefaultHandler("thunderbird.desktop", "thunderbird");

    MailtoRecorder mailto;
    QDesktopServices::setUrlHandler("mailto", &mailto, "open");
    const QString html = "<p>Hello <b>Anna</b> &amp; Bob</p>";
    XAOSXHelper::sendHTMLEmail("Your tasks for Home", html);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 60000);
    QFile args(record);
    QVERIFY(args.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("-compose"));
    const QString prefix = "subject='Your tasks for Home',format=html,message='";
    QVERIFY2(lines.at(1).startsWith(prefix) && lines.at(1).endsWith('\''), qPrintable(lines.at(1)));
    const QString file = lines.at(1).mid(prefix.size()).chopped(1);
    QFile body(file);
    QVERIFY(body.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(body.readAll()), html);
    QCOMPARE(body.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(mailto.urls.isEmpty());
}

// Any other program takes a mailto: link: the subject and the text of the
// HTML with its line breaks.
void TestHtmlMail::otherProgramsGetPlainText()
{
    setDefaultHandler("org.example.Mailer.desktop", "mailer");
    MailtoRecorder mailto;
    QDesktopServices::setUrlHandler("mailto", &mailto, "open");
    XAOSXHelper::sendHTMLEmail("Tasks & more", "<p>First <b>line</b></p><p>a &lt; b</p>");
    QTRY_COMPARE_WITH_TIMEOUT(mailto.urls.size(), 1, 60000);
    const QUrlQuery query(mailto.urls.first());
    QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Tasks & more"));
    QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), QStringLiteral("First line\na < b"));
    // A task mail's note links keep their targets in the plain text.
    XAOSXHelper::sendHTMLEmail("Links", "<p>See <a href=\"https://example.org/a\">the plan</a></p>");
    QTRY_COMPARE_WITH_TIMEOUT(mailto.urls.size(), 2, 60000);
    QCOMPARE(QUrlQuery(mailto.urls.last()).queryItemValue("body", QUrl::FullyDecoded),
             QStringLiteral("See the plan (https://example.org/a)"));
}

// The question to xdg-mime never holds the caller: the message leaves
// when the answer comes, and without an answer (xdg-mime missing, silent,
// or hanging past the limit) it leaves as a mailto: link.
void TestHtmlMail::slowOrMissingQueryDoesNotWait_data()
{
    QTest::addColumn<QString>("fake"); // "missing", "slow" (answers nothing once released) or "hangs"
    QTest::newRow("xdg-mime missing") << "missing";
    QTest::newRow("xdg-mime slow, no answer") << "slow";
    QTest::newRow("xdg-mime hangs past the limit") << "hangs";
}

void TestHtmlMail::slowOrMissingQueryDoesNotWait()
{
    QFETCH(QString, fake);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString release = bin.filePath("release");
    if (fake != "missing") {
        // A stand-in that waits until the test releases it ("hangs": never).
        QFile script(bin.filePath("xdg-mime"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nPATH=/usr/bin:/bin\nwhile [ ! -e '" + release.toUtf8() + "' ]; do sleep 0.05; done\nexit 1\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Only the stand-in's folder: without it there is no xdg-mime at all.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    const int limit = XAOSXHelper::mailHandlerQueryLimit();
    if (fake == "hangs")
        XAOSXHelper::setMailHandlerQueryLimit(300);
    MailtoRecorder mailto;
    QDesktopServices::setUrlHandler("mailto", &mailto, "open");
    XAOSXHelper::sendHTMLEmail("Later", "<p>Body</p>");
    qputenv("PATH", path);
    if (fake == "slow") {
        // The call has returned while xdg-mime still runs.
        QVERIFY(mailto.urls.isEmpty());
        QFile(release).open(QIODevice::WriteOnly);
    }
    QTRY_COMPARE_WITH_TIMEOUT(mailto.urls.size(), 1, 60000);
    XAOSXHelper::setMailHandlerQueryLimit(limit);
    QFile(release).open(QIODevice::WriteOnly);
    const QUrlQuery query(mailto.urls.first());
    QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Later"));
    QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), QStringLiteral("Body"));
}

QUENMARK_TEST_MAIN(TestHtmlMail)
#include "tst_htmlmail.moc"

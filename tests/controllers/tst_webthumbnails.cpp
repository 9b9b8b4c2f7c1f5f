// Web links made into task thumbnails in the running main window: the page
// is loaded by Qt WebEngine into a 512 x 512 view and captured. Pages come
// from a server this test starts on 127.0.0.1; it answers, holds its answer,
// or never answers. Runs under a virtual X server with OpenGL in software.
#include "TestDatabase.h"
#include "MainWindowHarness.h"
#include "controllers/taskpanel/TaskAttachmentsController.h"

#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

namespace {

QVariant scalar(const QString &sql, const QVariantList &values = {})
{
    return TestDatabase::scalar(sql, values);
}

QString thumbnailUID(const QString &task)
{
    return scalar("select uid from aiattachments where itemuid = ? and att_type = 'Thumbnail'", {task}).toString();
}

int thumbnailRows(const QString &task)
{
    return scalar("select count(*) from aiattachments where itemuid = ? and att_type = 'Thumbnail'", {task}).toInt();
}

QByteArray png(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void attachment(const QString &uid, const QString &task, const QString &type, const QString &link,
                const QByteArray &content = QByteArray())
{
    LibraryFixture::insertRow(QSqlDatabase::database("MASTER"), "aiattachments",
                              {{"uid", uid}, {"itemuid", task}, {"att_type", type}, {"link", link},
                               {"attachment", QString::fromLatin1(content.toBase64())}});
}

const char kPage[] =
    "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Garden plan</title><style>"
    "html,body{margin:0;height:100%;background:#1e8c4a;font-family:sans-serif;color:#fff}"
    "header{padding:28px 32px;font-size:34px;font-weight:bold}"
    "p{margin:0 32px 14px;font-size:18px;line-height:1.4}"
    ".bed{display:inline-block;width:120px;height:80px;margin:18px 0 0 32px;background:#f2c14e;border-radius:8px}"
    "</style></head><body><header>Garden plan</header>"
    "<p>Raised beds along the south fence, herbs by the kitchen door.</p>"
    "<p>Sowing starts in March.</p><div class='bed'></div><div class='bed'></div></body></html>";

// Serves kPage to every request; holds its answers while `holding`, and
// never answers while `silent`.
class PageServer : public QTcpServer
{
public:
    bool holding = false;
    bool silent = false;
    QStringList paths;

    void releaseHeld()
    {
        holding = false;
        const auto waiting = m_waiting;
        m_waiting.clear();
        for (QTcpSocket *socket : waiting)
            if (socket)
                answer(socket);
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
            QByteArray &request = m_requests[socket];
            request += socket->readAll();
            if (!request.contains("\r\n\r\n") || m_answered.contains(socket))
                return;
            m_answered << socket;
            paths << QString::fromLatin1(request.split(' ').value(1));
            if (silent)
                return;
            if (holding)
                m_waiting << socket;
            else
                answer(socket);
        });
    }

private:
    void answer(QTcpSocket *socket)
    {
        const bool blank = paths.value(m_answered.indexOf(socket)) == QLatin1String("/blank");
        const QByteArray body = blank ? QByteArray("<!DOCTYPE html><html><body></body></html>") : QByteArray(kPage);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket *, QByteArray> m_requests;
    QList<QTcpSocket *> m_answered;
    QList<QPointer<QTcpSocket>> m_waiting;
};

// Warnings and errors of the whole process (the view's script calls too).
QStringList &loggedWarnings()
{
    static QStringList list;
    return list;
}

QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        loggedWarnings() << msg;
    previousHandler(type, context, msg);
}

} // namespace

class TestWebThumbnails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(TaskAttachmentsController::webPageCapture());
        previousHandler = qInstallMessageHandler(collectWarnings);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        XAQMLHelper::setResponder(nullptr);
    }

    void init()
    {
        loggedWarnings().clear();
        TaskAttachmentsController::setWebPageCaptureTimeout(30000);
        m_server.reset(new PageServer);
        QVERIFY(m_server->listen(QHostAddress::LocalHost));
        QVERIFY(m_window.open());
        m_window.root->resize(1400, 900);
        m_window.controller->goToProject("pA");
        QVERIFY(QTest::qWaitFor([this]() { return m_window.node("t1") != nullptr; }, 60000));
        map()->selectItemByUID("t1", false);
        QTRY_COMPARE(map()->currentUID(), QStringLiteral("t1"));
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings + loggedWarnings();
        m_window.close();
        m_server.reset();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The page becomes the thumbnail: while it loads the view sits in the
    // work area and the old thumbnail stays; the capture replaces it with
    // one 512 x 512 picture of the page, and the view goes.
    void pageBecomesTheThumbnail()
    {
        attachment("web", "t1", "URL", m_server->url("/garden"));
        attachment("old", "t1", "Thumbnail", "Thumbnail", png(512, 512, Qt::blue));
        m_server->holding = true;
        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "web");
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->paths.isEmpty(), 60000);
        QCOMPARE(m_server->paths.first(), QStringLiteral("/garden"));
        QVERIFY(webView());
        QCOMPARE(webView()->parentItem(), m_window.item("mapContainer"));
        QCOMPARE(webView()->size(), QSizeF(512, 512));
        QCOMPARE(thumbnailUID("t1"), QStringLiteral("old"));

        m_server->releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(thumbnailUID("t1") != QLatin1String("old"), 60000);
        QCOMPARE(thumbnailRows("t1"), 1);
        const QImage stored = m_window.model()->getThumbnailForTaskUID("t1");
        QCOMPARE(stored.size(), QSize(512, 512));
        // the page's own colours, not the old picture nor a blank
        const QColor middle = stored.pixelColor(256, 470);
        QVERIFY2(qAbs(middle.red() - 0x1e) < 12 && qAbs(middle.green() - 0x8c) < 12 && qAbs(middle.blue() - 0x4a) < 12,
                 qPrintable(middle.name()));
        QTRY_VERIFY(!webView());
        // The task panel shows it (written under X as a picture).
        QQuickItem *shown = m_window.item("inspectorThumbnail");
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        attachment("pic", "t1", "FILE", "garden-sketch.png", png(640, 480, QColor("#7fb069")));
        attachment("doc", "t1", "FILE", "seed list.pdf", "%PDF");
        map()->attachmentsChangedForUID("t1");
        screenshot("attachments-webpage.png");
    }

    // Only http and https pages are loaded: other links make no view and
    // become their drawn card, nothing of this computer is rendered.
    void onlyWebPagesAreLoaded_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/readme.txt");
        QTest::newRow("data") << QStringLiteral("data:text/html,<b>hello</b>");
        QTest::newRow("no host") << QStringLiteral("http:///garden");
    }

    void onlyWebPagesAreLoaded()
    {
        QFETCH(QString, link);
        attachment("link", "t1", "URL", link);
        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "link");
        QTRY_COMPARE(thumbnailRows("t1"), 1);
        QVERIFY(!webView());
        // the card: 1024 x 768 stored as 682 x 512, its colours
        const QImage stored = m_window.model()->getThumbnailForTaskUID("t1");
        QCOMPARE(stored.size(), QSize(682, 512));
        const QColor want = TaskAttachmentsController::linkCardImage(link).pixelColor(512, 300);
        const QColor got = stored.pixelColor(341, 200);
        QVERIFY2(qAbs(want.red() - got.red()) < 10 && qAbs(want.green() - got.green()) < 10
                     && qAbs(want.blue() - got.blue()) < 10,
                 qPrintable(want.name() + " " + got.name()));
        QVERIFY(m_server->paths.isEmpty());
    }

    // A page that never answers: after the timeout the view goes and the
    // old thumbnail stays. A page that cannot be reached, or shows nothing,
    // leaves a task without thumbnail with the link's card.
    void pagesThatDoNotLoad()
    {
        TaskAttachmentsController::setWebPageCaptureTimeout(3000);
        m_server->silent = true;
        attachment("web", "t1", "URL", m_server->url("/slow"));
        attachment("old", "t1", "Thumbnail", "Thumbnail", png(512, 512, Qt::blue));
        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "web");
        QTRY_VERIFY_WITH_TIMEOUT(webView(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!webView(), 60000);
        QCOMPARE(thumbnailUID("t1"), QStringLiteral("old"));
        QCOMPARE(thumbnailRows("t1"), 1);

        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        const QString unreachable = QStringLiteral("http://127.0.0.1:%1/gone").arg(port);
        attachment("gone", "t2", "URL", unreachable);
        map()->selectItemByUID("t2", false);
        QTRY_COMPARE(map()->currentUID(), QStringLiteral("t2"));
        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "gone");
        QTRY_COMPARE_WITH_TIMEOUT(thumbnailRows("t2"), 1, 60000);
        QTRY_VERIFY(!webView());
        QCOMPARE(m_window.model()->getThumbnailForTaskUID("t2").size(), QSize(682, 512));

        m_server->silent = false;
        attachment("blank", "t6", "URL", m_server->url("/blank"));
        map()->selectItemByUID("t6", false);
        QTRY_COMPARE(map()->currentUID(), QStringLiteral("t6"));
        map()->attachmentOptionsActionPickerSelection("THUMBNAIL", "blank");
        QTRY_VERIFY_WITH_TIMEOUT(m_server->paths.contains("/blank"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(thumbnailRows("t6"), 1, 60000);
        QTRY_VERIFY(!webView());
        QCOMPARE(m_window.model()->getThumbnailForTaskUID("t6").size(), QSize(682, 512));
    }

private:
    AIActionMapWidget *map() const { return m_window.map(); }

    QQuickItem *webView() const
    {
        QQuickItem *container = m_window.item("mapContainer");
        if (!container)
            return nullptr;
        for (QQuickItem *child : container->childItems())
            if (child->objectName() == QLatin1String("attachmentsWebView") && child->isVisible())
                return child;
        return nullptr;
    }

    // The task panel scrolled down to its attachments.
    void screenshot(const QString &name)
    {
        QTest::qWait(300);
        QQuickItem *area = m_window.item("inspectorAttachments");
        QVERIFY(area);
        MainWindowHarness::Window::scrollTo(area);
        QTest::qWait(400);
        QVERIFY(m_window.root->grabWindow().save(name));
    }

    MainWindowHarness::Window m_window;
    std::unique_ptr<PageServer> m_server;
};

// Qt WebEngine shares the windows' OpenGL contexts: set up before the
// application object, as main() does; the engine itself loads with the web
// view's QML import. The engine's sandbox cannot start for root (CI), so
// the test runs without it.
int main(int argc, char **argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TestEnvironment::setUpProcess();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestEnvironment::afterApplication();
    TaskAttachmentsController::setWebPageCapture(true);
    TestWebThumbnails tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_webthumbnails.moc"

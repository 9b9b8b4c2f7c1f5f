// The start-up splash window draws exactly what it drew when its base colour
// was the root rectangle's fill: Splash.qml (its fill now the window's own
// background) against that former form, pixel for pixel, for several
// colours, scales and messages. Needs a display (offscreen nothing is
// drawn): runs as app_splash_screenshots under a virtual X server with OpenGL.
// The real program's main window then draws its first frame with the
// splash's render context instead of making one of its own.
#include "TestEnvironment.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>

namespace {

// Splash.qml as it was: the root rectangle filled with the base colour.
const char kFormerSplash[] = R"QML(
import QtQuick 2.15
Rectangle {
    id: splash
    property real pixelScaleFactor: 1.0
    property string baseColor: "#2146a7"
    property string productLabel: ""
    property font productLabelFont
    property font startupCompanyFont
    property font startupInfoFont
    property string displayMessage: ""
    color: baseColor
    width: 517 * pixelScaleFactor
    height: 210 * pixelScaleFactor
    Column {
        anchors.left: parent.left
        anchors.leftMargin: 32 * splash.pixelScaleFactor
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6 * splash.pixelScaleFactor
        Text { text: splash.productLabel; font: splash.productLabelFont; color: "white" }
        Text { text: "plomvander"; font: splash.startupCompanyFont; color: Qt.rgba(1, 1, 1, 0.8) }
    }
    Text {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 16 * splash.pixelScaleFactor
        text: splash.displayMessage
        font: splash.startupInfoFont
        color: Qt.rgba(1, 1, 1, 0.9)
    }
}
)QML";

// A splash view set up the way start-up sets up its splash window.
std::unique_ptr<QQuickView> makeSplash(const QUrl &source, double scale, const QString &colour, const QString &message)
{
    auto view = std::make_unique<QQuickView>();
    view->rootContext()->setContextProperty("xaGlobalsHandler", static_cast<QObject *>(nullptr));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(source);
    if (!view->rootObject())
        return nullptr;
    view->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    view->setGeometry(40, 40, int(517 * scale), int(210 * scale));
    QFontDatabase fonts;
    const QString family = QApplication::font().family();
    QFont product = fonts.font(family, "Light", 11);
    product.setPixelSize(int(48 * scale));
    QFont company = fonts.font(family, "Light", 11);
    company.setPixelSize(int(18 * scale));
    QFont info = fonts.font(family, "Light", 11);
    info.setPixelSize(int(14 * scale));
    QQuickItem *root = view->rootObject();
    root->setProperty("pixelScaleFactor", scale);
    root->setProperty("baseColor", colour);
    root->setProperty("productLabel", QStringLiteral("Quenmark:Pro 4"));
    root->setProperty("productLabelFont", product);
    root->setProperty("startupCompanyFont", company);
    root->setProperty("startupInfoFont", info);
    root->setProperty("displayMessage", message);
    return view;
}

QImage shown(QQuickView *view)
{
    view->show();
    if (!QTest::qWaitForWindowExposed(view, 60000))
        return QImage();
    QTest::qWait(50);
    return view->grabWindow().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class SplashTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As at start-up: windows with an alpha channel.
        QQuickWindow::setDefaultAlphaBuffer(true);
    }

    void drawsAsTheFormerForm_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("message");
        QTest::newRow("signature colour") << 1.0 << QStringLiteral("#2146a7")
                                          << QStringLiteral("Establishing Database Connections...");
        QTest::newRow("other colour") << 1.0 << QStringLiteral("#8a1c3f") << QStringLiteral("Loading Preferences...");
        QTest::newRow("light colour, scale 1.5") << 1.5 << QStringLiteral("#f2f4f7")
                                                 << QStringLiteral("Setting up the main window...");
    }

    void drawsAsTheFormerForm()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("offscreen windows are not drawn; app_splash_screenshots runs this under a virtual X server");
        QFETCH(double, scale);
        QFETCH(QString, colour);
        QFETCH(QString, message);
        std::unique_ptr<QQuickView> now =
            makeSplash(QUrl(QStringLiteral("qrc:///welcome/QMLUI/Welcome/Splash.qml")), scale, colour, message);
        QVERIFY(now);
        QVERIFY2(now->errors().isEmpty(), qPrintable(now->errors().value(0).toString()));
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("FormerSplash.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kFormerSplash);
        file.close();
        std::unique_ptr<QQuickView> former = makeSplash(QUrl::fromLocalFile(file.fileName()), scale, colour, message);
        QVERIFY(former);

        const QImage nowImage = shown(now.get());
        now->hide();
        const QImage formerImage = shown(former.get());
        QVERIFY(!nowImage.isNull());
        QCOMPARE(nowImage.size(), formerImage.size());
        // The fill is the base colour, opaque.
        QCOMPARE(QColor(nowImage.pixel(2, 2)), QColor(colour));
        QCOMPARE(qAlpha(nowImage.pixel(2, 2)), 255);
        int differing = 0;
        for (int y = 0; y < nowImage.height(); ++y)
            for (int x = 0; x < nowImage.width(); ++x)
                if (nowImage.pixel(x, y) != formerImage.pixel(x, y))
                    ++differing;
        if (differing) {
            nowImage.save(QStringLiteral("splash-now.png"));
            formerImage.save(QStringLiteral("splash-former.png"));
        }
        QCOMPARE(differing, 0);
        // The texts are drawn over the fill.
        int text = 0;
        for (int y = 0; y < nowImage.height(); ++y)
            for (int x = 0; x < nowImage.width(); ++x)
                if (nowImage.pixel(x, y) != nowImage.pixel(2, 2))
                    ++text;
        QVERIFY2(text > 200, qPrintable(QString::number(text)));
    }

    // The program's windows share one render loop: the splash stays until
    // the main window has drawn, so the main window draws with the splash's
    // OpenGL context and shaders (its scene graph is not set up anew). A render loop the user chose is kept: with the threaded one each
    // window sets up its own.
    void mainWindowDrawsWithTheSplashContext_data()
    {
        QTest::addColumn<QString>("userLoop");
        QTest::addColumn<bool>("ownSceneGraph");
        QTest::newRow("program's choice") << QString() << false;
        QTest::newRow("user's threaded loop") << QStringLiteral("threaded") << true;
    }

    void mainWindowDrawsWithTheSplashContext()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs OpenGL windows; app_splash_screenshots runs this under a virtual X server");
        QFETCH(QString, userLoop);
        QFETCH(bool, ownSceneGraph);
        QTemporaryDir home;
        for (const char *sub : {".config", ".local/share", ".cache"})
            QVERIFY(QDir().mkpath(home.filePath(QLatin1String(sub))));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
        env.remove("XDG_RUNTIME_DIR");
        env.remove("QUENMARK_TEMPORARY_HOME");
        env.insert("QUENMARK_NO_KEYRING", "1");
        env.insert("QUENMARK_STARTUP_TIMES", "1");
        env.insert("QUENMARK_REPORT_FIRST_FRAME", "1");
        env.insert("QUENMARK_QUIT_AFTER_MS", "60000");
        if (userLoop.isEmpty())
            env.remove("QSG_RENDER_LOOP");
        else
            env.insert("QSG_RENDER_LOOP", userLoop);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUENMARK_BINARY), QStringList());
        QVERIFY(program.waitForStarted(60000));
        QByteArray output;
        QByteArray errors;
        const bool ended = QTest::qWaitFor([&]() {
            output += program.readAllStandardOutput();
            errors += program.readAllStandardError();
            return (output.contains("FIRST FRAME") && errors.contains("STARTUP-TIME splash-hidden "))
                || program.state() != QProcess::Running;
        }, 60000);
        Q_UNUSED(ended)
        program.kill();
        program.waitForFinished(60000);
        errors += program.readAllStandardError();
        QVERIFY2(output.contains("FIRST FRAME"), output.constData());

        QStringList marks;
        for (const QByteArray &line : errors.split('\n')) {
            if (line.startsWith("STARTUP-TIME "))
                marks << QString::fromLatin1(line.split(' ').value(1));
        }
        QVERIFY2(marks.contains("splash-frame"), qPrintable(marks.join(' ')));
        // The splash stays on screen until the main window shows with its
        // list: it goes at the main window's first frame, never before the
        // window is built and shown.
        const int hidden = marks.indexOf("splash-hidden");
        QVERIFY2(hidden >= 0, qPrintable(marks.join(' ')));
        for (const char *before : {"splash-frame", "work-area-qml", "inbox", "show", "first-frame"})
            QVERIFY2(marks.indexOf(QLatin1String(before)) >= 0 && marks.indexOf(QLatin1String(before)) < hidden,
                     qPrintable(QLatin1String(before) + QLatin1String(": ") + marks.join(' ')));
        QCOMPARE(marks.contains("main-scenegraph"), ownSceneGraph);
    }
};

QUENMARK_TEST_MAIN(SplashTest)
#include "tst_splash.moc"

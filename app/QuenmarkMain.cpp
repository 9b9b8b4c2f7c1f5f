#include "app/QuenmarkMain.h"

#include "core/XAQmlEngineDefaults.h"
#include "core/AppGlobals.h"
#include "core/XAStallWatch.h"
#include "app/AppHooks.h"
#include "app/QmlSelfTest.h"
#include "app/XASplashValues.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "core/DataObject.h"
#include "core/LocaleHelper.h"
#include "core/XADebug.h"
#include "core/XAStartupHeap.h"
#include "core/XAStartupTimes.h"
#include "core/XAQMLHelper.h"
#include "core/XARenderLoop.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "models/ContextModel.h"
#include "models/PickerActionObject.h"
#include "models/PickerModel.h"
#include "models/ProgressModel.h"
#include "models/SubtasksModel.h"
#include "models/TemplateModel.h"
#include "platform/XABusWarmUp.h"
#include "platform/XAFontWarmUp.h"
#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"
#include "platform/XADesktopOpener.h"
#include "platform/XASystemTimeZone.h"
#include "preferences/XASecretStore.h"
#include "platform/XATerminationWatcher.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "store/XADBIntegrityCheck.h"
#include "store/XADBShutdown.h"
#include "ui/MyDayWindow.h"
#include "ui/XAGraphicsLineItem.h"
#include "ui/CalendarBarList.h"
#include "ui/XAQuickItemViewDrag.h"
#include "ui/XARowFrame.h"
#include "ui/XATaskNode.h"
#include "ui/XATextEditorHandler.h"
#include "ui/XAMyDayHandler.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFontDatabase>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QQuickWindow>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QUuid>
#include <cstdio>
#include <memory>

namespace {

const char kApplicationVersion[] = "4.10.19.0";

// A start-up progress line on standard error, written only while the log
// is on (QUENMARK_DEBUG=1).
template <typename... Args>
void startupLine(const char *format, Args... args)
{
    if (XADebug::globalEnabled())
        fprintf(stderr, format, args...);
}

bool hasArgument(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], name) == 0)
            return true;
    return false;
}

// QUENMARK_TEMPORARY_HOME=1: the run gets a fresh temporary home and XDG
// folders (removed at exit), so that it never touches the user's files.
std::unique_ptr<QTemporaryDir> isolateHomeForTests()
{
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quenmark-run-XXXXXX");
    const QString home = dir->path();
    for (const char *sub : {".config", ".local/share", ".cache", "runtime"})
        QDir().mkpath(home + "/" + sub);
    QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + "/runtime").toUtf8());
    return dir;
}

// QUENMARK_NO_BLOCKING_DIALOGS=1: nobody is there to answer, so the
// program shows no message box that waits for a click.
bool displayAvailable()
{
    if (qEnvironmentVariableIsSet("QUENMARK_NO_BLOCKING_DIALOGS"))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform == "xcb" || platform == "wayland";
}

QString chooseLocale(int appLanguage)
{
    switch (appLanguage) {
    case 3: return QStringLiteral("fr");
    case 2: return QStringLiteral("de");
    case 0: {
        const QLocale::Language lang = QLocale::system().language();
        if (lang == QLocale::German)
            return QStringLiteral("de");
        if (lang == QLocale::French)
            return QStringLiteral("fr");
        return QString();
    }
    default:
        return QString();
    }
}

QString chooseBaseFont()
{
    const QStringList families = QFontDatabase().families();
    for (const QString &family : families) {
        if (family.startsWith("Open") || family.startsWith("Helvetica") || family.startsWith("DejaVu"))
            xaDebug() << "FONT FAMILY" << family << QFontDatabase().styles(family);
    }
    if (families.contains("Helvetica Neue"))
        return QStringLiteral("Helvetica Neue");
    // The Linux build ships with Open Sans as its interface font.
    if (families.contains("Open Sans"))
        return QStringLiteral("Open Sans");
    return QStringLiteral("Helvetica");
}

// The QML loader thread asks the GUI thread for each module it imports
// (QEvent::User posted to the engine's thread object) and waits for the
// answer. Answering these between the steps of start-up, and nothing else
// (no input, timers or window events), lets the main window's QML compile
// while the GUI thread does the steps.
void serveQmlCompile()
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::User);
}

void setSplashMessage(const QString &message)
{
    if (!_splashView)
        return;
    if (auto *values = _splashView->findChild<XASplashValues *>(QString(), Qt::FindDirectChildrenOnly))
        values->setDisplayMessage(message);
    QCoreApplication::processEvents();
}

// The splash window, on screen while the database opens (and is upgraded
// when older) and the main window is set up.
void showSplashWindow()
{
    if (_splashView)
        return;
    auto *mainController = qobject_cast<MainWindowQMLIntegrated *>(_mainController);
    const double s = pixelScaleFactor();
    QFontDatabase fontDb;
    QFont productFont = fontDb.font(_applicationFontFamily, "Light", 11);
    productFont.setPixelSize(int(48 * s));
    QFont companyFont = fontDb.font(_applicationFontFamily, "Light", 11);
    companyFont.setPixelSize(int(18 * s));
    QFont infoFont = fontDb.font(_applicationFontFamily, "Light", 11);
    infoFont.setPixelSize(int(14 * s));

    _splashView = new QQuickView();
    // The first window has fixed the render loop.
    XARenderLoop::keepFromChildProcesses();
    _splashView->rootContext()->setContextProperty("xaGlobalsHandler", _xaGlobalsHandler);
    XASplashValues::Look look;
    look.pixelScaleFactor = s;
    look.baseColor = appSignatureColorCode();
    look.productLabel = readableFullAppName();
    look.productLabelFont = productFont;
    look.startupCompanyFont = companyFont;
    look.startupInfoFont = infoFont;
    _splashView->rootContext()->setContextProperty("SplashValues", new XASplashValues(look, _splashView));
    XAQMLHelper::setAppImportPath(_splashView->engine());
    if (mainController)
        QObject::connect(_splashView, &QQuickView::statusChanged, mainController,
                         &MainWindowQMLIntegrated::splashQMLStatusChanged);
    _splashView->setResizeMode(QQuickView::SizeRootObjectToView);
    serveQmlCompile();
    XAStartupTimes::mark("splash-view");
    if (XAStartupTimes::enabled()) {
        // Marked on the splash's render thread.
        QObject::connect(_splashView, &QQuickWindow::sceneGraphInitialized,
                         [] { XAStartupTimes::mark("splash-scenegraph"); });
        QObject::connect(_splashView, &QQuickWindow::frameSwapped, [] { XAStartupTimes::mark("splash-frame"); });
    }
    // The splash's first frame is drawn on this thread (core/XARenderLoop.h):
    // the main window's QML compile is answered between its steps too.
    for (auto signal : {&QQuickWindow::sceneGraphInitialized, &QQuickWindow::beforeSynchronizing,
                        &QQuickWindow::beforeRendering, &QQuickWindow::afterRendering})
        QObject::connect(_splashView, signal, _splashView, &serveQmlCompile, Qt::DirectConnection);
    _splashView->setSource(QUrl("qrc:///welcome/QMLUI/Welcome/Splash.qml"));
    XAStartupTimes::mark("splash-qml");
    if (!_splashView->errors().isEmpty())
        xaDebug() << "SPLASH ERROR ++++++++++++" << _splashView->errors().first().toString();
    _splashView->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    QCoreApplication::processEvents();
    {
        const int w = int(517 * s);
        const int h = int(210 * s);
        QScreen *screen = _splashView->screen() ? _splashView->screen() : QGuiApplication::primaryScreen();
        const QRect geo = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
        _splashView->setGeometry((geo.width() - w) / 2, (geo.height() - h) / 2, w, h);
    }
    serveQmlCompile();
    _splashView->show();
    serveQmlCompile();
    XAStartupTimes::mark("splash-show");
    setSplashMessage(QObject::tr("Establishing Database Connections..."));
}

// Start-up counters kept in the settings.
void updateStartupCounters(QSettings &settings)
{
    if (!settings.contains("UUID"))
        settings.setValue("UUID", QUuid::createUuid().toString());
    settings.sync();
    if (!settings.contains("firstRunDTS"))
        settings.setValue("firstRunDTS", QDate::currentDate());
    settings.setValue("appOpenCounter", settings.value("appOpenCounter", 0).toInt() + 1);
    const QString version = globalShortVersionString();
    if (settings.value("lastOpenedVersion", QString()).toString() != version) {
        settings.setValue("lastOpenedVersion", version);
        settings.setValue("currentVersionOpenCounter", 0);
    }
    settings.setValue("currentVersionOpenCounter", settings.value("currentVersionOpenCounter", 0).toInt() + 1);
    settings.sync();
}

} // namespace

void registerProgramQmlTypes()
{
    qmlRegisterType<LocaleHelper>("com.plomvander.LocaleHelper", 1, 0, "LocaleHelper");
    qmlRegisterType<DataObject>("com.plomvander.DataObject", 1, 0, "DataObject");
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    // Picker entries and models: the map view hands instances to QML.
    qmlRegisterType<PickerActionObject>("com.plomvander.PickerActionObject", 1, 0, "PickerActionObject");
    qmlRegisterType<PickerModel>("com.plomvander.PickerModel", 1, 0, "PickerModel");
    qmlRegisterType<TemplateModel>("com.plomvander.TemplateModel", 1, 0, "TemplateModel");
    const QString madeByMapView = QStringLiteral("made by the map view for one picker");
    qmlRegisterUncreatableType<ContextModel>("com.plomvander.ContextModel", 1, 0, "ContextModel", madeByMapView);
    qmlRegisterUncreatableType<SubtasksModel>("com.plomvander.SubtasksModel", 1, 0, "SubtasksModel", madeByMapView);
    qmlRegisterUncreatableType<ProgressModel>("com.plomvander.ProgressModel", 1, 0, "ProgressModel", madeByMapView);
    qmlRegisterType<XATextEditorHandler>("com.plomvander.XATextEditorHandler", 1, 0, "XATextEditorHandler");
    CalendarBarList::registerQmlTypes();
    // The input items of task rows and calendar entries (drags, swipes).
    XAQuickItemViewDrag::registerQmlTypes();
    // The shared-corner frame of list rows.
    XARowFrame::registerQmlTypes();
    // The interface's symbols, drawn as shapes.
    XASymbol::registerQmlTypes();
    // The typed identity of task rows and the panels that hold them.
    XATaskNode::registerQmlTypes();
}

int quenmarkMain(int argc, char **argv)
{
    // "--help" and "--version" answer on standard output and start nothing.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (XAOSXAppDelegates::asksForHelp(arguments)) {
        fputs(qPrintable(XAOSXAppDelegates::usageText()), stdout);
        return 0;
    }
    if (XAOSXAppDelegates::asksForVersion(arguments)) {
        printf("Quenmark %s\n", kApplicationVersion);
        return 0;
    }
    const bool selfTest = hasArgument(argc, argv, "--self-test");
    // The system's time zone named once, before any thread starts (local
    // times are then converted without a look at /etc/localtime each).
    XASystemTimeZone::pin();
    std::unique_ptr<QTemporaryDir> testHome;
    if (qEnvironmentVariableIsSet("QUENMARK_TEMPORARY_HOME"))
        testHome = isolateHomeForTests();

    // 1. The start-up lines on standard error, with the log only (a start
    //    prints nothing unless asked to); Qt's own library paths stay as
    //    they are and the program's folders are added after them.
    startupLine("starting plomvander main...\n");
    startupLine("APP: %s\n", argc > 0 ? argv[0] : "");
    QString programPath = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    QString corePath = programPath.left(programPath.lastIndexOf('/') + 1);
    startupLine("APP COREPATH MAC: %s\n", qPrintable(corePath));

    // The QML engine's settings (compile threshold, glyph caches).
    XAQmlEngineDefaults::apply();

    // fontconfig reads its configuration on a worker while the application
    // object is made, and Qt's font database is filled from it while the
    // QML engine is made (step 7 then finds them ready).
    XAFontWarmUp fontConfigWarmUp;
    fontConfigWarmUp.startConfig();

    // 2-3. The application object.
    // Without a GPU-backed display (offscreen runs, tests) Qt Quick draws in software.
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    if ((qpa == "offscreen" || qpa == "minimal") && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    XARenderLoop::choose();
    QApplication app(argc, argv);
    XAStartupTimes::mark("application");
    // A change of the system's zone is named again as it happens.
    XASystemTimeZone systemTimeZone;
    XAFontWarmUp fontDatabaseWarmUp;
    fontDatabaseWarmUp.startDatabase();
    startupLine("CREATED APP.\n");
    installAppHooks();
    // Links and files handed to the desktop's programs say so when none
    // takes them (no mail program, no viewer, no browser).
    XADesktopOpener::installAsUrlHandler();
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    QQuickWindow::setDefaultAlphaBuffer(true);

    // 4. Settings identity: no QSettings before this point.
    QCoreApplication::setOrganizationName("plomvander");
    QCoreApplication::setOrganizationDomain("plomvander.example");
    QCoreApplication::setApplicationName(XADBHelper::baseName());
    QQuickStyle::setStyle("Fusion");

    // 5. Program folder and the settings kept for the whole run.
    appBaseDirPath = QCoreApplication::applicationDirPath();
    QCoreApplication::addLibraryPath(appBaseDirPath + "/plugins");
    xaDebug() << "LIBRARY PATHS" << QCoreApplication::libraryPaths();
    QSettings settings;

    // 5a. One Quenmark per user and storage folder: a later start hands its
    //     command line (links, files, text, quick add, quick actions) to the
    //     running one and ends. The first keeps its own requests until its
    //     window is ready. The self-test neither forwards nor listens.
    std::unique_ptr<XAOSXAppDelegates> appDelegates;
    // What this start carries (text, links, files): given back on standard
    // error whenever it is neither handed over nor kept by this start.
    QList<XAOSXAppDelegates::Request> carried;
    const auto giveBack = [&carried]() {
        for (const XAOSXAppDelegates::Request &r : qAsConst(carried)) {
            if (r.kind == XAOSXAppDelegates::Request::Text || r.kind == XAOSXAppDelegates::Request::Url
                || r.kind == XAOSXAppDelegates::Request::File)
                fprintf(stderr, "quenmark: not saved: %s\n", qPrintable(r.value));
        }
    };
    if (!selfTest) {
        QStringList argumentErrors;
        const QList<XAOSXAppDelegates::Request> requests =
            XAOSXAppDelegates::parseArguments(QCoreApplication::arguments().mid(1), &argumentErrors);
        carried = requests;
        for (const QString &error : qAsConst(argumentErrors))
            fprintf(stderr, "quenmark: %s\n", qPrintable(error));
        QString socketProblem;
        const QString socketName = XAOSXAppDelegates::serverName(&socketProblem);
        if (socketName.isEmpty()) {
            // No private folder for the socket: nothing is handed over
            // where another user could listen.
            fprintf(stderr, "quenmark: no hand-over to a running Quenmark (%s); starting on its own.\n",
                    qPrintable(socketProblem));
        }
        const XAOSXAppDelegates::HandOver handed = socketName.isEmpty()
            ? XAOSXAppDelegates::NoServer
            : XAOSXAppDelegates::handOver(requests, socketName);
        switch (handed) {
        case XAOSXAppDelegates::Accepted:
            fprintf(stderr, "Handed over to the running Quenmark.\n");
            return 0;
        case XAOSXAppDelegates::NotSaved:
        case XAOSXAppDelegates::Refused:
        case XAOSXAppDelegates::NoAnswer:
            // The running Quenmark has the database: this start ends, and
            // the text it carried is given back.
            fprintf(stderr, "%s\n",
                    handed == XAOSXAppDelegates::NotSaved
                        ? "quenmark: refused: could not be saved (the running Quenmark could not write its database)."
                        : handed == XAOSXAppDelegates::Refused
                        ? "quenmark: refused by the running Quenmark (a file that is no readable regular file, or a malformed request)."
                        : "quenmark: the running Quenmark did not answer; what was handed over may not have been saved.");
            giveBack();
            return 1;
        case XAOSXAppDelegates::OtherUser:
            fprintf(stderr, "quenmark: the hand-over socket %s is held by another user; nothing was sent. "
                            "Starting on its own.\n",
                    qPrintable(socketName));
            break;
        case XAOSXAppDelegates::NoServer:
            break;
        }
        appDelegates = std::make_unique<XAOSXAppDelegates>(nullptr);
        if (!socketName.isEmpty() && !appDelegates->listen(socketName))
            fprintf(stderr, "quenmark: cannot listen on %s; later starts open their own window.\n",
                    qPrintable(socketName));
        appDelegates->enqueue(requests);
    }
    // This start goes on: the message buses connect on a worker meanwhile.
    XABusWarmUp busWarmUp;
    busWarmUp.start();


    QmlSelfTest selfTester;
    if (selfTest)
        selfTester.install();

    // The main window's engine, made now so that its QML (mainOSX.qml and
    // the modules it imports) compiles on the engine's loader thread while
    // the splash is made and drawn and the database opens. The window
    // itself is still made at step 22, from the compiled component. The
    // program's QML types are registered first: the compile resolves them.
    const QUrl mainQml(QStringLiteral("qrc:///QMLUI/mainOSX.qml"));
    auto *engine = new QQmlApplicationEngine(nullptr);
    XAQMLHelper::setAppImportPath(engine);
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    registerProgramQmlTypes();
    // The modules the windows import, loaded first while this thread waits
    // for them: the loader thread asks this thread to set up each plugin
    // module, and this thread answers at once only while it waits here (in
    // the steps below, only between them, which held the compile up by the
    // length of the splash's frame).
    {
        QQmlComponent imports(engine);
        imports.setData(QByteArrayLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                          "import QtQuick.Controls 2.15\nimport QtQuick.Layouts 1.15\n"
                                          "Label {}\n"),
                        mainQml.resolved(QUrl(QStringLiteral("StartupImports.qml"))));
        if (imports.isError())
            xaDebug() << "QML IMPORTS" << imports.errorString();
        XAStartupTimes::mark("qml-imports");
    }
    auto *mainQmlCompile = new QQmlComponent(engine, mainQml, QQmlComponent::Asynchronous, engine);
    // The work area's QML, which the window's loader asks for once the
    // window is built, is loaded on the same thread right after it (the
    // loader then finds it ready instead of waiting for it).
    auto *workAreaCompile = new QQmlComponent(engine, mainQml.resolved(QUrl(QStringLiteral("Map/MapExtContainer.qml"))),
                                              QQmlComponent::Asynchronous, engine);
    if (XAStartupTimes::enabled()) {
        auto compiled = [](const char *name) {
            return [name](QQmlComponent::Status status) {
                if (status == QQmlComponent::Ready)
                    XAStartupTimes::mark(name);
            };
        };
        QObject::connect(mainQmlCompile, &QQmlComponent::statusChanged, compiled("main-qml-compiled"));
        QObject::connect(workAreaCompile, &QQmlComponent::statusChanged, compiled("work-area-compiled"));
    }

    // 6. Language.
    _activeLocale = chooseLocale(settings.value("appLanguage", 0).toInt());
    QTranslator translator;
    if (!_activeLocale.isEmpty()) {
        translator.load("plomvander_" + _activeLocale, ":/i18n/i18n/");
        app.installTranslator(&translator);
    }

    // 7. Base font.
    fontDatabaseWarmUp.wait();
    _applicationFontFamily = chooseBaseFont();
    QFont appFont(_applicationFontFamily);
    appFont.setPointSizeF(10);
    QApplication::setFont(appFont);

    XAStartupTimes::mark("language-font");
    // 9-10. Long-lived global objects and the theme singleton.
    serveQmlCompile();
    _xaTheme = new XATheme(nullptr);
    _xaGlobalsHandler = new XAGlobalsHandler(nullptr);
    _mydayHandler = new XAMyDayHandler(nullptr);
    _preferencesHandler = new PreferencesHandler(nullptr);
    // (The theme singleton's QML type is registered above, with the others.)
    serveQmlCompile();

    // 11. Main window controller.
    auto *mainController = new MainWindowQMLIntegrated(nullptr);
    _mainController = mainController;
    mainController->desktop()->followSystemTimeZone(&systemTimeZone);
    // SIGTERM, SIGINT and the end of the desktop session run the close
    // sequence, so that edits are saved and copies removed.
    // Until the event loop runs, a signal is held and then delivered from it
    // (start-up is not cut off half-way, and the request is not lost). The
    // quit also ends a dialog's event loop, and a close sequence already
    // under way.
    XATerminationWatcher terminationWatcher;
    terminationWatcher.holdUntilMainLoop();
    QObject::connect(&terminationWatcher, &XATerminationWatcher::terminationRequested, mainController,
                     [mainController](int) {
                         mainController->closingAppWindow();
                         QCoreApplication::quit();
                     });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, mainController,
                     [mainController](QSessionManager &) { mainController->closingAppWindow(); },
                     Qt::DirectConnection);

    XAStartupTimes::mark("controller");
    serveQmlCompile();
    // 12-14. The splash window.
    const double s = pixelScaleFactor();
    showSplashWindow();

    XAStartupTimes::mark("splash");
    // 15. The database.
    startupLine("INSTANTIATE DATABASE AND OPEN CONNECTION\n");
    setSplashMessage(QObject::tr("Establishing Database Connections..."));
    auto *dbHandler = new DBHandler(nullptr);
    if (!dbHandler->createAndOpenMasterDBConnection()) {
        xaDebug() << "db connection failed.";
        const QString reason = dbHandler->lastOpenError();
        fprintf(stderr, "Quenmark cannot open its database: %s\n", qPrintable(reason));
        // Nothing of this start's text was stored: it is given back.
        giveBack();
        if (displayAvailable()) {
            QMessageBox::critical(nullptr, QObject::tr("Database Not Accessible"),
                                  QObject::tr("Quenmark cannot open its database.\n\n%1").arg(reason));
        }
        delete _splashView;
        _splashView = nullptr;
        // Stops the main window's compile (and the engine's loader thread).
        delete engine;
        return -1;
    }
    xaDebug() << "DB connection created.";
    // The shared read-only test and task tooltips ask the task model.
    ActionModel::installProjectLookup();
    startupLine("INSTANTIATE DATABASE AND OPEN CONNECTION.\n");
    const QString pathNotice = XADBHelper::lastActivePathNotice();
    if (!pathNotice.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(pathNotice));
        mainController->setStartupNotice(QObject::tr("Database File Not Accessible"), pathNotice);
    }

    serveQmlCompile();
    XAStartupTimes::mark("database");
    // 16. QML types: registered above, before the main window's QML began
    //     to compile.

    QObject::connect(mainController, &MainWindowQMLIntegrated::firstListDrawn, workAreaCompile, &QObject::deleteLater);

    // 17-18, 20. Right after the main window's first frame (the one that
    //        shows the first list): My Day's handler reaches the controller
    //        and a deferred page check starts; the start-up counters are
    //        written 200 ms later (to disk; read later by the rating prompt).
    //        The desktop integration and calendar access follow once the
    //        first list is drawn (queued: after the receivers that report
    //        the drawn list), with the My Day window when it was open at
    //        the last quit; otherwise My Day is made when first asked for
    //        (ui/MyDayWindow.cpp).
    QObject::connect(mainController, &MainWindowQMLIntegrated::firstFrameDrawn, mainController, [mainController]() {
        mainController->initMyDayViewController(_mydayHandler);
        // A database file too large to check while it opened has its pages
        // checked now, in the background.
        XADBIntegrityCheck::instance()->runDeferredCheck();
        // The counters a moment later, with the other delayed steps: the
        // settings file is not written while the first list reaches the
        // screen.
        QTimer::singleShot(200, mainController, [] {
            QSettings counters;
            updateStartupCounters(counters);
        });
    });
    QObject::connect(
        mainController, &MainWindowQMLIntegrated::firstListDrawn, mainController,
        [mainController]() {
            XAStartupTimes::mark("desktop-after-list");
            // The start-up's follow-up reads (counts, reminders, the badge)
            // are done in a few seconds; then the heap is trimmed as usual.
            QTimer::singleShot(5000, [] { XAStartupHeap::release(); });
            // The My Day window is made when first shown (ui/MyDayWindow.cpp),
            // here when it was open at the last quit.
            if (QSettings().value("restoreStateMyDayViewOnStartup", 0).toInt() == 1)
                globalShowMyDayView(QString());
            XAStartupTimes::mark("myday");

            _osxSupport = new XAOSXSupport(nullptr, 0, false, nullptr);
            QObject::connect(_osxSupport, &XAOSXSupport::eventStoreDidChange, _mydayHandler,
                             &XAMyDayHandler::eventStoreDidChangeInfo);
            // "To Project" on a desktop notification opens the project in front.
            QObject::connect(_osxSupport, &XAOSXSupport::goToProjectRequested, mainController,
                             [mainController](const QString &projectUID) {
                                 mainController->goToProject(projectUID);
                                 mainController->bringToFront();
                             });
            _osxSupport->registerAppDelegates();
            initCalendarAccess();
            XAStartupTimes::mark("desktop-support");
        },
        Qt::QueuedConnection);

    // 19. Resources are compiled into the program; nothing to load from disk.
    setSplashMessage(QObject::tr("Loading Resources..."));

    // 20. Start-up counters: right after the first frame (above).
    setSplashMessage(QObject::tr("Loading Preferences..."));

    // 21. The default theme, once.
    if (!settings.contains("defaultThemeAppliedForVersion")) {
        PreferencesHandler themeHandler(nullptr);
        themeHandler.applyTheme("DarkExpanded", true);
        // the style picker marks it as the preset in use
        settings.setValue("displayUIThemeIntegratedSelection", "DarkExpanded");
        settings.setValue("defaultThemeAppliedForVersion", 5);
        settings.sync();
    }
    secureSettingsFile();

    XAStartupTimes::mark("settings-theme");
    // 22-24. The main window.
    setSplashMessage(QObject::tr("Setting up the main window..."));
    mainController->setEngine(engine);
    QObject::connect(engine, &QQmlApplicationEngine::objectCreated, mainController, &MainWindowQMLIntegrated::mainQMLObjectCreated);
    mainController->setSplashView(_splashView);

    const QRect rect = MainWindowQMLIntegrated::getWindowRectFromSettings();
    QQmlContext *ctx = engine->rootContext();
    ctx->setContextProperty("__showOnStartup", MainWindowQMLIntegrated::windowShowFrameOnStartup());
    ctx->setContextProperty("__showAsVibrancy", mainController->windowEnableVibrancy());
    ctx->setContextProperty("__windowTopInset", MainWindowQMLIntegrated::windowTopInset());
    ctx->setContextProperty("__x", rect.left());
    ctx->setContextProperty("__y", rect.top());
    ctx->setContextProperty("__width", rect.width());
    ctx->setContextProperty("__height", rect.height());
    ctx->setContextProperty("__xaGlobalsHandler", _xaGlobalsHandler);
    ctx->setContextProperty("qtPixelScaleFactor", s);
    // Waits for the compile started above if it is still running.
    engine->load(mainQml);
    delete mainQmlCompile;
    XAStartupTimes::mark("main-qml");

    // 25. The event loop runs. The splash stays on screen while the main
    //     window is built; the controller hides it at the main window's
    //     first frame, which shows the Inbox, and it is deleted then. Until
    //     then the render loop keeps its one OpenGL context (and the
    //     shaders compiled in it) for the main window: it drops them with
    //     its last window.
    QPointer<QQuickView> hiddenSplash = _splashView;
    _splashView = nullptr;
    if (hiddenSplash) {
        QObject::connect(mainController, &MainWindowQMLIntegrated::firstFrameDrawn, hiddenSplash.data(), [] {
            XAStartupTimes::mark("splash-hidden");
        });
        QObject::connect(mainController, &MainWindowQMLIntegrated::firstFrameDrawn, hiddenSplash.data(),
                         &QObject::deleteLater);
    }

    if (selfTest) {
        if (engine->rootObjects().isEmpty())
            fprintf(stderr, "QML PROBLEM: the main window did not load\n");
        int exitCode = 1;
        QTimer::singleShot(800, [&]() {
            selfTester.compileAll(engine);
            exitCode = engine->rootObjects().isEmpty() ? 1 : selfTester.report();
            QCoreApplication::exit(exitCode);
        });
        terminationWatcher.mainLoopStarted();
        app.exec();
        delete hiddenSplash;
        XADBShutdown::closeMaster();
        return exitCode;
    }

    // QUENMARK_REPORT_FIRST_FRAME=1: the line "FIRST FRAME" on standard output
    // once the main window has shown its first frame, and "LIST DRAWN" once
    // it has drawn the Inbox with its rows (start-up benchmark).
    if (qEnvironmentVariableIsSet("QUENMARK_REPORT_FIRST_FRAME")) {
        QObject::connect(mainController, &MainWindowQMLIntegrated::firstListDrawn, mainController, []() {
            XAStartupTimes::mark("list-drawn");
            fprintf(stdout, "LIST DRAWN\n");
            fflush(stdout);
        });
        for (QObject *root : engine->rootObjects()) {
            if (auto *window = qobject_cast<QQuickWindow *>(root)) {
                auto once = std::make_shared<QMetaObject::Connection>();
                *once = QObject::connect(
                    window, &QQuickWindow::frameSwapped, window,
                    [once]() {
                        QObject::disconnect(*once);
                        XAStartupTimes::mark("first-frame");
                        fprintf(stdout, "FIRST FRAME\n");
                        fflush(stdout);
                    },
                    Qt::DirectConnection);
            }
        }
    }

    // Ends the run after the given milliseconds (start-up tests, screenshots).
    const int quitAfter = qEnvironmentVariableIntValue("QUENMARK_QUIT_AFTER_MS");
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);

    // The start-up heap's end also for a start whose list is never drawn
    // (a window kept hidden): a minute after the event loop starts.
    QTimer::singleShot(60000, &app, [] { XAStartupHeap::release(); });

    XAStallWatch::installIfAsked(&app);
    terminationWatcher.mainLoopStarted();
    const int exitCode = app.exec();
    delete hiddenSplash;
    // A temporary home's secrets go with it.
    if (testHome)
        XASecretStore::removeTemporaryEntries();
    // Every way out (the close sequence, a quick close, the end of the
    // session) leaves the database file whole and its log removed.
    XADBShutdown::closeMaster();
    return exitCode;
}

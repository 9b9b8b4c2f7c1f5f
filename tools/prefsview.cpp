// Opens the preferences window on its own, with a private temporary home
// (the user's settings and files are never touched), for looking at it and
// taking screenshots.
// Usage: quenmark_prefsview [SECTION] [--grab FILE.png] [--scale N] [--demo]
//   SECTION  a section code (GENERAL, LIBRARY, TASKLIST, INTEGRATION, REVIEW,
//            STORAGE, NETWORK, SECURITY)
//   --grab   saves the window as a PNG file once it is drawn, then quits
//   --scale  the pixel scale factor (1, 1.5, 2, 3, 4)
//   --demo   two sample calendars, manual calendar filter and manual proxy
#include "PreviewHome.h"
#include "app/AppHooks.h"
#include "core/AppGlobals.h"
#include "core/LocaleHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "platform/XACalendarStore.h"
#include "platform/XAOSXSupport.h"
#include "preferences/ModernSettingsDialog.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
// Fills a temporary home with the settings and calendar files asked for, builds the global objects
// the preferences window works with, then shows that window until it is closed or grabbed. Options
// are turned into stored settings first and the handlers are created afterwards, so a value read
// during their construction is already the requested one. The helpers here supply the sample
// calendars, which have to be on disk before the event store is switched on.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

void writeDemoCalendars(const QString &folder)
{
    QDir().mkpath(folder);
    // The files describe their calendars differently: this one carries an id and a colour name,
    // the family one a hex colour, the holidays one just a name. The id work-calendar has to stay
    // equal to the one main() writes into the filter list.
    writeFile(folder + "/work.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//demo//EN\r\nX-WR-CALNAME:Work\r\n"
              "X-WR-RELCALID:work-calendar\r\nCOLOR:royalblue\r\nEND:VCALENDAR\r\n");
    writeFile(folder + "/family.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//demo//EN\r\nX-WR-CALNAME:Family\r\n"
              "X-APPLE-CALENDAR-COLOR:#34A853FF\r\nEND:VCALENDAR\r\n");
    writeFile(folder + "/holidays.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//demo//EN\r\nX-WR-CALNAME:Public Holidays\r\n"
              "END:VCALENDAR\r\n");
}
} // namespace

int main(int argc, char **argv)
{
    QString section;
    QString grabFile;
    QString scale;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--grab" && i + 1 < argc)
            grabFile = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--scale" && i + 1 < argc)
            scale = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--demo")
            demo = true;
        else
            section = arg;
    }

    QTemporaryDir home(QDir::tempPath() + "/quenmark-prefsview-XXXXXX");
    usePreviewHome(home);

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    // The default QSettings below finds its file through the organization and application names,
    // so these are set before it is constructed.
    QCoreApplication::setOrganizationName("plomvander");
    QCoreApplication::setOrganizationDomain("plomvander.example");
    QCoreApplication::setApplicationName("Quenmark");
    QCoreApplication::setApplicationVersion("4.10.19.0");
    QQuickStyle::setStyle("Fusion");
    _applicationFontFamily = QStringLiteral("Open Sans");
    QFont appFont(_applicationFontFamily);
    appFont.setPointSizeF(10);
    QApplication::setFont(appFont);

    QSettings settings;
    if (!scale.isEmpty()) {
        const QStringList factors = {"1", "1.5", "2", "3", "4"};
        settings.setValue("appUIScaleFactorSource", 1);
        // The setting holds the position in the list, not the factor: "1.5" is stored as 1 and "3"
        // as 3. A factor that is not listed gives -1, which qMax turns into 0, the entry for "1".
        settings.setValue("appUIScaleFactor", qMax(0, factors.indexOf(scale)));
    }
    if (demo) {
        writeDemoCalendars(XACalendarStore::defaultFolder());
        settings.setValue("calsidebarFilterEnabledSelection", 1);
        settings.setValue("networkUseSystemProxy", 2);
        settings.setValue("networkManualProxyConnectionAddress", "proxy.example.org");
        settings.setValue("networkManualProxyConnectionPort", "3128");
        // No size is passed, so endArray() derives it from the highest index written; index 0
        // alone gives an array of one entry.
        settings.beginWriteArray("calsidebarFilterEnabledCalendarIdentifiers");
        settings.setArrayIndex(0);
        settings.setValue("calsidebarFilterEnabledCalendar", "work-calendar");
        settings.endArray();
    }
    settings.sync();

    _xaTheme = new XATheme(nullptr);
    _xaGlobalsHandler = new XAGlobalsHandler(nullptr);
    _preferencesHandler = new PreferencesHandler(nullptr);
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<LocaleHelper>("com.plomvander.LocaleHelper", 1, 0, "LocaleHelper");
    _osxSupport = new XAOSXSupport(nullptr, 0, false, nullptr);
    _osxSupport->enableGlobalEventStore(true);
    installAppHooks();
    // The calendar folder is read off the GUI thread: wait for it here so
    // that the calendar page shows its calendars.
    if (auto *store = static_cast<XACalendarStore *>(globalEventStore())) {
        QEventLoop loop;
        // Connected before isLoading() is asked, and the loop is entered only while a load is
        // running: once the load is over, exec() would wait for a signal that has already been
        // sent.
        QObject::connect(store, &XACalendarStore::loadFinished, &loop, &QEventLoop::quit);
        if (store->isLoading())
            loop.exec();
    }
    _preferencesHandler->setEventStore(globalEventStore());

    ModernSettingsDialog dialog(nullptr);
    dialog.initPropertiesForQML();
    // Assigned ahead of the second initPropertiesForQML(), so that this pass runs with the handler
    // set before createPropertiesView() builds the view.
    dialog.qtPreferencesHandler = _preferencesHandler;
    dialog.initPropertiesForQML();
    dialog.createPropertiesView();
    // QML errors are printed but do not end the program; the window is still shown, and grabbed if
    // asked for.
    for (const QQmlError &e : dialog.errors())
        fprintf(stderr, "QML ERROR: %s\n", qPrintable(e.toString()));
    dialog.show();
    dialog.raise();
    if (!section.isEmpty())
        dialog.selectSection(section);

    if (!grabFile.isEmpty()) {
        // Leaves 700 ms for the window and the chosen section to be drawn. The references to
        // dialog and grabFile hold because main is still inside exec() when the timer fires.
        QTimer::singleShot(700, &app, [&]() {
            const QImage image = dialog.grabWindow();
            const bool ok = image.save(grabFile);
            fprintf(stderr, "%s %s\n", ok ? "saved" : "could not save", qPrintable(grabFile));
            app.exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}

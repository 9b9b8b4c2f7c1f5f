// Shows the style picker or the background image picker over a sample work
// area, with a private temporary home, for looking at them and taking
// screenshots.
// Usage: quenmark_pickerview [apply|customize|customize-background|background] [--theme NAME]
//                            [--grab FILE.png] [--scale N]
#include "PreviewHome.h"
#include "core/AppGlobals.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "preferences/PreferencesHandler.h"

#include <QApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

// Loads a small QML scene with the chosen picker and runs the event loop until the window is
// closed or a screenshot has been taken. The bare word of the command line reaches the scene as
// pickerViewMode and the scale as qtPixelScaleFactor, while the theme name goes to the preferences
// handler. Environment, application, global handlers and QML types have to be ready, in that
// order, before the engine loads the scene. The exit code is 1 when the scene does not load or the
// image cannot be saved.
int main(int argc, char **argv)
{
    QString view = QStringLiteral("apply");
    QString grabFile;
    QString theme = QStringLiteral("DarkExpanded");
    double scale = 1.0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--grab" && i + 1 < argc)
            grabFile = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--theme" && i + 1 < argc)
            theme = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--scale" && i + 1 < argc)
            scale = QString::fromLocal8Bit(argv[++i]).toDouble();
        else
            view = arg;
    }

    // Declared ahead of the application and the engine so that it is destroyed after both: the
    // folder is still there while they shut down. The variables are set this early because Qt
    // derives the settings location from them.
    QTemporaryDir home(QDir::tempPath() + "/quenmark-pickerview-XXXXXX");
    usePreviewHome(home);

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("plomvander");
    QCoreApplication::setApplicationName("Quenmark");
    QQuickStyle::setStyle("Fusion");
    _applicationFontFamily = QStringLiteral("Open Sans");
    QFont appFont(_applicationFontFamily);
    appFont.setPointSizeF(10);
    QApplication::setFont(appFont);

    _xaTheme = new XATheme(nullptr);
    _preferencesHandler = new PreferencesHandler(nullptr);
    // The theme is applied before the scene loads because the window fetches its background colour
    // and image with plain function calls; such bindings do not run again when a setting changes
    // later.
    _preferencesHandler->setStringForSettings("displayUIThemeIntegratedSelection", theme);
    _preferencesHandler->applyTheme(theme, false);
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();

    // A sample work area (the background of the applied theme, a few
    // task rows) with the picker over it.
    const QByteArray qml = R"QML(
import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import "Settings"
ApplicationWindow {
    id: win
    visible: true
    width: 1200 * qtPixelScaleFactor
    height: 760 * qtPixelScaleFactor
    title: "Quenmark"
    color: QtPreferencesHandler.getStringFromSettings("displayUIBackgroundColorCode5Selection", "#ffffff")
    Image {
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        source: QtPreferencesHandler.integratedBackgroundImageUrl(
                    QtPreferencesHandler.getStringFromSettings("displayUIBackgroundImageIntegrated5Selection", ""))
    }
    Column {
        x: 40 * qtPixelScaleFactor; y: 40 * qtPixelScaleFactor
        spacing: 6 * qtPixelScaleFactor
        Repeater {
            model: ["Plan the release", "Review the budget", "Call the printer", "Book the venue",
                    "Draft the newsletter", "Order supplies", "Update the roadmap", "Send invoices"]
            Rectangle {
                width: 320 * qtPixelScaleFactor; height: 34 * qtPixelScaleFactor; radius: 4
                color: Qt.rgba(1, 1, 1, 0.9)
                Rectangle { width: 3; height: parent.height; color: ["#f2be32", "#427afb", "#34a853", "#e5484d"][index % 4] }
                Text { x: 14; anchors.verticalCenter: parent.verticalCenter; text: modelData
                       font: XATheme.labelFontForDialog(); color: "#1f232a" }
            }
        }
    }
    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.25); visible: pickerViewMode !== "background" }
    PickerUIStyle2 {
        id: style
        anchors.centerIn: parent
        visible: pickerViewMode !== "background"
        view: pickerViewMode === "apply" ? 0 : 1
    }
    PickerBackgroundImage { id: backgrounds }
    Timer {
        interval: 200
        running: true
        onTriggered: {
            if (pickerViewMode === "background")
                backgrounds.open()
            else if (pickerViewMode === "customize-background")
                style.showBackground()
        }
    }
}
)QML";
    QQmlApplicationEngine engine;
    // Context properties go in before loading, since bindings look these names up while the scene
    // is created. A scale of 2, for example, makes the window 2400 x 1520.
    engine.rootContext()->setContextProperty("QtPreferencesHandler", _preferencesHandler);
    engine.rootContext()->setContextProperty("qtPixelScaleFactor", scale);
    engine.rootContext()->setContextProperty("pickerViewMode", view);
    // The text comes from memory, but the address still serves as its base: the import of
    // "Settings" resolves to qrc:/QMLUI/Map/Settings.
    engine.loadData(qml, QUrl(QStringLiteral("qrc:/QMLUI/Map/PickerPreview.qml")));
    // A QML error leaves the list of root objects empty, and first() below needs at least one
    // entry.
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());

    if (!grabFile.isEmpty()) {
        // The scene's own timer acts after 200 ms, so a grab at 1500 ms leaves about 1.3 s for a
        // picker to open and be drawn. The captured references hold because main is still inside
        // exec() when the timer fires.
        QTimer::singleShot(1500, &app, [&]() {
            const QImage image = window->grabWindow();
            const bool ok = image.save(grabFile);
            fprintf(stderr, "%s %s\n", ok ? "saved" : "could not save", qPrintable(grabFile));
            app.exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import com.plomvander.XATheme 1.0

// The about panel: product name and version in the signature colour, then
// the device, the display, the language and the cloud account.
Rectangle {
    id: about
    objectName: "aboutPanel"

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property var globals: typeof xaGlobalsHandler !== "undefined" ? xaGlobalsHandler : null
    readonly property string appName: handler ? handler.getFullAppName() : Qt.application.name
    readonly property string versionText: handler ? handler.getFullVersionString() : Qt.application.version
    readonly property color signature: handler ? handler.getAppSignatureColorCode() : XATheme.signatureColor
    // The window is kept between showings: the account and the language
    // are read again each time it is shown.
    readonly property bool shown: Window.window ? Window.window.visible : false
    readonly property string account: shown && globals ? globals.baseEmail() : ""
    readonly property string languageCode: shown && globals ? globals.activeLanguage() : ""

    color: "#ffffff"
    focus: true
    Keys.onEscapePressed: if (Window.window) Window.window.hide()

    Rectangle {
        id: band
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 150 * about.sf
        color: about.signature
        Label {
            anchors.centerIn: parent
            text: "Q"
            color: "#ffffff"
            font.family: XATheme.baseFontFamily
            font.pixelSize: 84 * about.sf
            font.weight: Font.Light
        }
    }

    ColumnLayout {
        anchors.left: band.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20 * about.sf
        spacing: 4 * about.sf

        Label {
            objectName: "aboutAppName"
            text: about.appName
            color: about.signature
            font.family: XATheme.baseFontFamily
            font.pixelSize: 26 * about.sf
            font.weight: Font.Light
        }
        Label {
            objectName: "aboutVersion"
            text: qsTr("Version %1").arg(about.versionText)
            color: "#1f232a"
            font: XATheme.labelFontForDialog()
        }
        Item { implicitHeight: 10 * about.sf }
        GridLayout {
            columns: 2
            columnSpacing: 12 * about.sf
            rowSpacing: 3 * about.sf
            Label { text: qsTr("System"); color: "#7a8190"; font: XATheme.sublabelFontForDialog() }
            Label {
                objectName: "aboutSystem"
                text: Qt.platform.os + " (" + Qt.platform.pluginName + ")"
                color: "#1f232a"
                font: XATheme.sublabelFontForDialog()
            }
            Label { text: qsTr("Display"); color: "#7a8190"; font: XATheme.sublabelFontForDialog() }
            Label {
                objectName: "aboutDisplay"
                text: Screen.width + " \u00d7 " + Screen.height + ", " + qsTr("scale %1").arg(about.sf)
                color: "#1f232a"
                font: XATheme.sublabelFontForDialog()
            }
            Label { text: qsTr("Language"); color: "#7a8190"; font: XATheme.sublabelFontForDialog() }
            Label {
                objectName: "aboutLanguage"
                text: {
                    // No chosen translation means the English texts.
                    return about.languageCode === "" ? "English" : Qt.locale(about.languageCode).nativeLanguageName
                }
                color: "#1f232a"
                font: XATheme.sublabelFontForDialog()
            }
            Label { text: qsTr("Cloud Account"); color: "#7a8190"; font: XATheme.sublabelFontForDialog() }
            Label {
                objectName: "aboutAccount"
                text: about.account !== "" ? about.account : qsTr("Not signed in")
                color: "#1f232a"
                font: XATheme.sublabelFontForDialog()
            }
        }
    }

    Label {
        anchors.left: band.right
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20 * about.sf
        text: qsTr("A task and project manager for projects, contexts and the day ahead.")
        wrapMode: Text.WordWrap
        color: "#7a8190"
        font: XATheme.sublabelFontForDialog()
    }
}

import QtQuick 2.15
import QtQuick.Window 2.15
import QtQml 2.15

// Start-up splash: product name and the current loading step, from the
// program's splash values (SplashValues) when it has set them.
Rectangle {
    id: splash
    readonly property var values: typeof SplashValues !== "undefined" ? SplashValues : null
    property real pixelScaleFactor: values ? values.pixelScaleFactor : 1.0
    property string baseColor: values ? values.baseColor : "#2146a7"
    property string productLabel: values ? values.productLabel : ""
    property font productLabelFont: values ? values.productLabelFont : Qt.font({})
    property font startupCompanyFont: values ? values.startupCompanyFont : Qt.font({})
    property font startupInfoFont: values ? values.startupInfoFont : Qt.font({})
    property string displayMessage: values ? values.displayMessage : ""

    // The base colour fills the whole window: it is drawn as the window's
    // own background, which costs the first frame no drawing of its own.
    color: "transparent"
    width: 517 * pixelScaleFactor
    height: 210 * pixelScaleFactor

    Binding {
        target: splash.Window.window
        when: splash.Window.window !== null
        property: "color"
        value: splash.baseColor
        // The window goes with the splash: nothing to give back.
        restoreMode: Binding.RestoreNone
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 32 * splash.pixelScaleFactor
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6 * splash.pixelScaleFactor

        Text {
            text: splash.productLabel
            font: splash.productLabelFont
            color: "white"
        }
        Text {
            text: "plomvander"
            font: splash.startupCompanyFont
            color: Qt.rgba(1, 1, 1, 0.8)
        }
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

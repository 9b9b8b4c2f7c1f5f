import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// Picks the background colour of the work area: a grid of swatches. The
// colour is stored as its name under displayUIBackgroundColorCode5Selection.
Popup {
    id: picker

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    property string currentColor: ""

    function pickColor(color) {
        if (!handler)
            return
        handler.setStringForSettings("displayUIBackgroundColorCode5Selection", handler.colorNameFromColor(color))
        handler.defaultDisplaySettingsChanged()
        close()
    }

    onAboutToShow: currentColor = handler ? handler.getStringFromSettings("displayUIBackgroundColorCode5Selection", "#ffffff") : ""

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: Math.round(16 * sf)

    background: Rectangle {
        radius: Math.round(10 * picker.sf)
        color: "#ffffff"
        border.color: "#d5d9e0"
    }

    contentItem: Column {
        spacing: Math.round(12 * picker.sf)
        Text {
            text: qsTr("Background Color")
            font: XATheme.sectionHeaderFontForDialog()
            color: "#1f232a"
        }
        BackgroundColorGrid {
            sf: picker.sf
            currentColor: picker.currentColor
            onPicked: picker.pickColor(color)
        }
    }
}

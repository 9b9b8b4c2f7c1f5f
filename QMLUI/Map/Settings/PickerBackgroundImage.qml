import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// Picks the background image of the work area among the integrated
// wallpapers (or none). The image's title is stored as text under
// displayUIBackgroundImageIntegrated5Selection.
Popup {
    id: picker

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    property alias currentImage: grid.currentTitle

    function pickImage(title) {
        if (!handler)
            return
        handler.setStringForSettings("displayUIBackgroundImageIntegrated5Selection", title)
        handler.defaultDisplaySettingsChanged()
        close()
    }

    onAboutToShow: {
        currentImage = handler ? handler.getStringFromSettings("displayUIBackgroundImageIntegrated5Selection", "") : ""
        grid.reload()
    }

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
            text: qsTr("Background Image")
            font: XATheme.sectionHeaderFontForDialog()
            color: "#1f232a"
        }
        BackgroundImageGrid {
            id: grid
            objectName: "backgroundImageGrid"
            sf: picker.sf
            handler: picker.handler
            onPicked: picker.pickImage(title)
        }
    }
}

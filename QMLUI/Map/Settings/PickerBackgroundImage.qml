import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// Picks the background image of the work area among the integrated
// wallpapers (or none). The image's name is stored as text under
// displayUIBackgroundImageIntegrated5Selection.
Popup {
    id: picker

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    property string currentImage: ""
    property var images: []

    function pickImage(name) {
        if (!handler)
            return
        handler.setStringForSettings("displayUIBackgroundImageIntegrated5Selection", name)
        handler.defaultDisplaySettingsChanged()
        close()
    }

    onAboutToShow: {
        currentImage = handler ? handler.getStringFromSettings("displayUIBackgroundImageIntegrated5Selection", "") : ""
        images = handler ? handler.integratedBackgroundImages() : []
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
        Flow {
            width: Math.round(360 * picker.sf)
            spacing: Math.round(8 * picker.sf)
            AbstractButton {
                width: Math.round(80 * picker.sf)
                height: Math.round(52 * picker.sf)
                background: Rectangle {
                    radius: Math.round(6 * picker.sf)
                    color: "#f4f5f7"
                    border.width: picker.currentImage === "" ? 3 : 1
                    border.color: picker.currentImage === "" ? XATheme.signatureColor : "#c9ced6"
                }
                contentItem: Text {
                    text: qsTr("None")
                    font: XATheme.sublabelFontForDialog()
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "#4a5160"
                }
                onClicked: picker.pickImage("")
            }
            Repeater {
                model: picker.images
                AbstractButton {
                    width: Math.round(80 * picker.sf)
                    height: Math.round(52 * picker.sf)
                    Accessible.name: modelData
                    background: Rectangle {
                        radius: Math.round(6 * picker.sf)
                        border.width: picker.currentImage === modelData ? 3 : 1
                        border.color: picker.currentImage === modelData ? XATheme.signatureColor : "#c9ced6"
                        Image {
                            anchors.fill: parent
                            anchors.margins: 2
                            source: "qrc:/Wallpapers/" + modelData
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: width * 2
                            asynchronous: true
                        }
                    }
                    onClicked: picker.pickImage(modelData)
                }
            }
        }
    }
}

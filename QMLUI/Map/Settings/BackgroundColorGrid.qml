import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The background colours as a grid of swatches; the chosen one is marked
// and a click reports picked(color).
Grid {
    id: swatches

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var colors: ["#ffffff", "#f4f5f7", "#e9edf2", "#fdf6e3", "#eef6ee", "#eaf2fb",
                          "#f3eefb", "#fbeef0", "#427afb", "#2b2f36", "#1f2a44", "#203b2e",
                          "#3b2230", "#000000"]
    property string currentColor: ""
    signal picked(color color)

    columns: 7
    spacing: Math.round(10 * sf)

    Repeater {
        model: swatches.colors
        AbstractButton {
            objectName: "swatch" + index
            width: Math.round(30 * swatches.sf)
            height: width
            hoverEnabled: true
            Accessible.name: modelData
            Accessible.role: Accessible.RadioButton
            Accessible.checked: swatches.currentColor === modelData
            background: Rectangle {
                radius: width / 2
                color: modelData
                border.width: swatches.currentColor === modelData ? 3 : 1
                border.color: swatches.currentColor === modelData ? XATheme.signatureColor
                            : parent.hovered ? "#8f97a3" : "#c9ced6"
            }
            onClicked: swatches.picked(modelData)
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// A button of the main toolbar: its image, tool tip and label.
ToolButton {
    id: button
    property string image: ""
    property string tip: ""
    property string label: ""
    property real scaleFactor: 1.0
    // On the dark toolbar the glyphs are drawn light.
    property bool dark: false

    implicitWidth: 36
    implicitHeight: 30
    icon.source: image ? "qrc:/Elements/png/" + image + XATheme.imageHidpiTag(scaleFactor) + ".png" : ""
    icon.width: 20
    icon.height: 20
    icon.color: dark ? "#d5dae1" : "transparent"
    opacity: enabled ? 1.0 : 0.4
    display: AbstractButton.IconOnly
    text: label
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 600
    background: Rectangle {
        radius: 5
        color: button.down || button.checked ? (button.dark ? "#454c57" : "#e1e5ec")
                                             : (button.hovered ? (button.dark ? "#353a42" : "#f0f2f5") : "transparent")
        border.color: button.checked ? (button.dark ? "#5a616d" : "#cfd4dc") : "transparent"
    }
}

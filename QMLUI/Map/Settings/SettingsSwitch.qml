import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// An on/off switch in the accent colour.
Switch {
    id: control

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1

    padding: 0
    implicitWidth: Math.round(36 * sf)
    implicitHeight: Math.round(20 * sf)

    indicator: Rectangle {
        width: control.width
        height: control.height
        radius: height / 2
        color: control.checked ? XATheme.signatureColor : "#d3d7de"
        border.color: control.activeFocus ? Qt.darker(XATheme.signatureColor, 1.3) : "transparent"

        Behavior on color { ColorAnimation { duration: 120 } }

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: parent.height - 4
            height: width
            radius: width / 2
            color: "#ffffff"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }

    contentItem: Item {}
}

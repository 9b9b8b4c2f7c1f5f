import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// A segmented picker: joined buttons, at most one of them selected.
// currentIndex -1 selects none. activated(index) reports a click.
Item {
    id: control

    property var model: []
    property int currentIndex: -1
    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property color accentColor: XATheme.signatureColor
    signal activated(int index)

    implicitWidth: segmentRow.implicitWidth
    implicitHeight: Math.round(26 * sf)

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: Math.round(6 * control.sf)
        color: "#ffffff"
        border.color: "#c9ced6"
    }

    Row {
        id: segmentRow
        anchors.fill: parent

        Repeater {
            id: repeater
            model: control.model

            AbstractButton {
                id: segment
                objectName: "segment" + index
                readonly property bool selected: index === control.currentIndex
                readonly property bool first: index === 0
                readonly property bool last: index === repeater.count - 1
                height: segmentRow.height
                implicitWidth: Math.max(Math.round(40 * control.sf), label.implicitWidth + Math.round(16 * control.sf))
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                Accessible.name: modelData
                Accessible.role: Accessible.RadioButton
                Accessible.checked: selected

                background: Item {
                    clip: true
                    Rectangle {
                        // Round only the outer corners: the inner ones are hidden.
                        x: segment.first ? 0 : -radius
                        width: parent.width + (segment.first ? 0 : radius) + (segment.last ? 0 : radius)
                        height: parent.height
                        radius: frame.radius
                        color: segment.selected ? control.accentColor
                             : segment.pressed ? "#e3e7ee"
                             : segment.hovered ? "#f1f3f7" : "transparent"
                    }
                    Rectangle {
                        visible: !segment.first
                        width: 1
                        height: parent.height
                        color: "#c9ced6"
                    }
                }

                contentItem: Text {
                    id: label
                    text: modelData
                    font: XATheme.segmentedButtonFontForDialog()
                    color: segment.selected ? "#ffffff" : "#262a31"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }

                onClicked: control.activated(index)
            }
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15

// A row of toolbar segments; each asks the toolbar whether it is enabled
// and selected ("XATB-" + identifier + "-" + index).
Rectangle {
    id: group
    property var toolbar: null
    property string identifier: ""
    property var images: []
    property var tips: []
    property bool dark: false
    signal segmentClicked(int index)

    implicitWidth: row.implicitWidth + 2
    implicitHeight: 30
    radius: 6
    color: "transparent"
    border.color: dark ? "#454c57" : "#dde1e7"

    Row {
        id: row
        anchors.centerIn: parent
        Repeater {
            model: group.images.length
            delegate: ToolbarButton {
                implicitWidth: 34
                implicitHeight: 28
                scaleFactor: group.toolbar ? group.toolbar.scaleFactor : 1.0
                dark: group.dark
                image: group.images[index]
                tip: group.tips[index]
                label: group.tips[index]
                enabled: group.toolbar ? group.toolbar.enabledFor("XATB-" + group.identifier + "-" + index) : false
                checked: group.toolbar ? group.toolbar.selectedFor("XATB-" + group.identifier + "-" + index) : false
                onClicked: group.segmentClicked(index)
            }
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import "../Map"

// The action bar of the work area: add a task (edited in place), quick
// add, add one at the top level of the current task's section, delete the
// selected tasks, show or hide completed tasks, and open the style picker
// (the theme presets and the looks of the window, bars and views). The
// buttons' enabled and checked states follow the bars' controller (Bars).
Row {
    id: actionBar
    objectName: "mapExtActionBar"

    property var handler: null
    property real s: 1.0
    property bool readOnly: false
    property bool darkUIStyle: false
    // short form: the secondary adding buttons are left out
    property bool compact: false
    // narrowest form: the Style button is left out too (the ribbon's menu
    // offers the style picker)
    property bool narrow: false
    readonly property QtObject bars: typeof Bars !== "undefined" && Bars ? Bars : null
    readonly property color buttonTextColor: darkUIStyle ? "#f2f4f7" : "#1f2430"
    // The panel a flat button shows hovered, focused, pressed or checked:
    // of the bar's own tone, so its text stays readable.
    readonly property color buttonColor: darkUIStyle ? "#2b2f36" : "#eef0f3"

    spacing: Math.round(6 * s)

    Button {
        id: addButton
        objectName: "addButton"
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Add Task")
        highlighted: true
        enabled: !actionBar.readOnly && (actionBar.bars ? actionBar.bars.addEnabled : true)
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(13 * actionBar.s)
        palette.buttonText: "white"
        background: AccentButtonBackground { control: addButton }
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Add a task below the selected one and name it")
        onClicked: if (actionBar.handler) actionBar.handler.qmlAddButtonPressed(true)
    }
    Button {
        id: quickAddButton
        objectName: "quickAddButton"
        visible: !actionBar.compact
        enabled: actionBar.bars ? actionBar.bars.quickAddEnabled : true
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Quick Add")
        flat: true
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(12 * actionBar.s)
        palette.buttonText: actionBar.buttonTextColor
        palette.button: actionBar.buttonColor
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Add a task with a note, dates and contexts in the quick-add window")
        onClicked: if (actionBar.handler) actionBar.handler.qmlQuickAddButtonPressed()
    }
    Button {
        id: addTopLevelButton
        objectName: "addTopLevelButton"
        visible: !actionBar.compact
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Add at Top Level")
        flat: true
        enabled: !actionBar.readOnly
        palette.buttonText: actionBar.buttonTextColor
        palette.button: actionBar.buttonColor
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(12 * actionBar.s)
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Add a task at the top level of the selected task's section")
        onClicked: if (actionBar.handler) actionBar.handler.qmlAddTopLevelButtonPressed()
    }
    Button {
        id: deleteButton
        objectName: "deleteButton"
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Delete")
        flat: true
        enabled: !actionBar.readOnly && (actionBar.bars ? actionBar.bars.deleteEnabled : true)
        palette.buttonText: actionBar.buttonTextColor
        palette.button: actionBar.buttonColor
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(12 * actionBar.s)
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Move the selected tasks to the Trash")
        onClicked: if (actionBar.handler) actionBar.handler.qmlDeleteButtonPressed()
    }
    Button {
        id: showCompletedToggleButton
        objectName: "showCompletedToggleButton"
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Completed")
        flat: true
        enabled: actionBar.bars ? actionBar.bars.showCompletedEnabled : true
        checkable: actionBar.bars ? actionBar.bars.showCompletedCheckable : true
        checked: shownChecked()
        function shownChecked() { return actionBar.bars ? actionBar.bars.showCompletedChecked : false }
        palette.buttonText: actionBar.buttonTextColor
        palette.button: actionBar.buttonColor
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(12 * actionBar.s)
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: checked ? qsTr("Hide completed tasks") : qsTr("Show completed tasks")
        // The list reloads with the filter; the controller sets the mark
        // (a press does not toggle it by itself).
        onClicked: {
            checked = Qt.binding(shownChecked)
            if (actionBar.handler) actionBar.handler.qmlShowCompletedToggleButtonPressed()
        }
    }
    Button {
        id: uiStylePickerButton
        objectName: "uiStylePickerButton"
        visible: !actionBar.narrow
        anchors.verticalCenter: parent.verticalCenter
        // short form: the swatches alone
        text: actionBar.compact ? "" : qsTr("Style")
        flat: true
        leftPadding: Math.round(36 * actionBar.s)
        implicitWidth: actionBar.compact ? Math.round(36 * actionBar.s) : implicitContentWidth + leftPadding + rightPadding
        palette.buttonText: actionBar.buttonTextColor
        palette.button: actionBar.buttonColor
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(12 * actionBar.s)
        Accessible.name: qsTr("Style")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Choose a theme or change the looks of the window, the bars and the views")
        onClicked: if (actionBar.handler) actionBar.handler.qmlUIStylePickerButtonPressed()
        // three overlapping colour swatches
        Item {
            x: Math.round(8 * actionBar.s)
            anchors.verticalCenter: parent.verticalCenter
            width: Math.round(18 * actionBar.s)
            height: Math.round(12 * actionBar.s)
            Repeater {
                model: ["#2f6fde", "#f59e0b", "#16a34a"]
                Rectangle {
                    x: index * Math.round(5 * actionBar.s)
                    width: parent.height
                    height: width
                    radius: width / 2
                    color: modelData
                    border.color: actionBar.darkUIStyle ? "#2b2f36" : "#ffffff"
                    border.width: Math.max(1, Math.round(actionBar.s))
                }
            }
        }
    }
}

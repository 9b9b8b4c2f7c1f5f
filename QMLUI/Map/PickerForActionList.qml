import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAPopOverItem 1.0

// The option picker: a small popover over a list of option entries (label,
// action, option) from the controller. An entry with the action "-" is a
// separator line, one with "COLOR_PICKER" a row of colours preset from its
// option, every other one a button; choosing reports the entry's index,
// label and action (or the chosen colour) and closes the picker.
Popup {
    id: picker

    property var actionList: []
    property real sf: 1.0
    // A title above the entries; none when empty.
    property string title: ""
    property int selectedColor: -1
    signal selectionChanged(int index, string label, string action)
    signal colorSelected(int color)

    readonly property var colours: ["#ffffff", "#ffff9c", "#ff2b36", "#af7129", "#b2ff33", "#56b1ff", "#ffa2f8", "#d37fff"]

    // Opens the picker with a list at a point of its parent (the point is
    // the picker's top centre, kept inside the parent).
    function showForListAt(list, px, py) {
        actionList = list
        x = Math.max(0, Math.min(px - width / 2, parent.width - width))
        y = Math.max(0, Math.min(py + Math.round(4 * sf), parent.height - implicitHeight))
        handleDirection = 1
        open()
    }

    // Opens the picker with a list, below the given item.
    function showForList(list, anchorItem) {
        actionList = list
        if (anchorItem) {
            var p = anchorItem.mapToItem(parent, anchorItem.width / 2, anchorItem.height)
            x = Math.max(0, Math.min(p.x - width / 2, parent.width - width))
            y = p.y + Math.round(2 * sf)
        }
        handleDirection = 1
        open()
    }

    // Reports a choice as a click would (keyboard and tests).
    function choose(index) {
        if (index < 0 || index >= actionList.length)
            return
        var entry = actionList[index]
        if (!entry || entry.action === "-" || entry.action === "COLOR_PICKER")
            return
        close()
        selectionChanged(index, entry.label, entry.action)
    }

    padding: Math.round(6 * sf)
    width: Math.round(220 * sf)
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // The balloon's handle points at the control: up from below it (1),
    // down from above it (2).
    property int handleDirection: 1
    topPadding: padding + (handleDirection === 1 ? 8 : 0)
    bottomPadding: padding + (handleDirection === 2 ? 8 : 0)
    background: XAPopOverItem {
        objectName: "pickerBalloon"
        color: "#ffffff"
        direction: picker.handleDirection
        showHandle: true
    }

    contentItem: Column {
        spacing: 0
        Label {
            objectName: "pickerTitle"
            visible: picker.title !== ""
            width: parent.width
            height: visible ? implicitHeight + Math.round(8 * picker.sf) : 0
            leftPadding: Math.round(8 * picker.sf)
            topPadding: Math.round(2 * picker.sf)
            text: picker.title
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(12 * picker.sf)
            font.weight: Font.DemiBold
            color: "#6b7280"
        }
        Repeater {
            id: entries
            objectName: "pickerForActionListEntries"
            model: picker.actionList
            delegate: Loader {
                width: parent ? parent.width : 0
                readonly property var entry: modelData
                readonly property int entryIndex: index
                sourceComponent: !entry ? null : entry.action === "-" ? separatorRow
                                 : entry.action === "COLOR_PICKER" ? colourRow : buttonRow
            }
        }
    }

    Component {
        id: separatorRow
        Item {
            objectName: "pickerSeparator"
            height: Math.round(9 * picker.sf)
            Rectangle {
                anchors.centerIn: parent
                width: parent.width - Math.round(8 * picker.sf)
                height: 1
                color: "#e3e6eb"
            }
        }
    }

    Component {
        id: buttonRow
        ItemDelegate {
            objectName: entry ? "pickerEntry_" + entry.action : ""
            height: Math.round(28 * picker.sf)
            text: entry ? entry.label : ""
            font: XATheme.labelFontForDialog()
            onClicked: picker.choose(entryIndex)
        }
    }

    Component {
        id: colourRow
        ColumnLayout {
            objectName: "pickerColourRow"
            spacing: Math.round(4 * picker.sf)
            property int preset: entry ? parseInt(entry.option, 10) : -1
            Label {
                Layout.leftMargin: Math.round(8 * picker.sf)
                text: entry ? entry.label : ""
                font: XATheme.labelFontForDialog()
                color: "#4b5563"
            }
            Row {
                Layout.leftMargin: Math.round(8 * picker.sf)
                Layout.bottomMargin: Math.round(4 * picker.sf)
                spacing: Math.round(4 * picker.sf)
                Repeater {
                    model: picker.colours.length
                    delegate: Rectangle {
                        objectName: "pickerColour" + index
                        width: Math.round(20 * picker.sf)
                        height: width
                        radius: width / 2
                        color: picker.colours[index]
                        readonly property bool current: (picker.selectedColor >= 0 ? picker.selectedColor : parent.parent.preset) === index
                        border.width: current ? 2 : 1
                        border.color: current ? "#2f6fde" : "#c8ccd3"
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                picker.selectedColor = index
                                picker.close()
                                picker.colorSelected(index)
                            }
                        }
                    }
                }
            }
        }
    }

    onClosed: selectedColor = -1
}

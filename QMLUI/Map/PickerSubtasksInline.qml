import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The subtasks of one task in place: a filter that also adds a subtask on
// Enter, a switch for completed subtasks and one row per subtask, indented
// by its level, with its completed mark (a click completes or reopens it)
// and its important and urgent marks. The controller (handler) hands this
// object a fresh subtasksModel for every task, filter text and switch
// position.
ColumnLayout {
    id: picker

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property var subtasksModel: null
    property string itemUID: ""
    property string projectUID: ""
    property bool includeCompleted: false
    property bool showFilter: true
    property bool editable: true
    property real sf: 1.0
    // Text colours (the panel passes its dark or light look).
    property color textColor: "#1f2430"
    property color secondaryTextColor: "#4b5563"
    property color mutedTextColor: "#5f6673"
    property color hoverColor: "#eef3fc"
    property int maximumListHeight: Math.round(220 * sf)
    // A row was chosen (the subtask's uid).
    signal subtaskClicked(string uid)

    spacing: Math.round(6 * sf)

    // Clears the filter (which asks for a fresh model) or asks for one.
    function resetForNewItem() {
        if (filterField.text !== "")
            filterField.text = ""
        else
            reload()
    }

    function reload() {
        if (handler)
            handler.resetSubtasksModelForSelector(objectName, itemUID, projectUID, filterField.text, includeCompleted)
    }

    function reloadSubtasksListForCurrentFilter() { reload() }

    // The field takes the typing: a name and Enter add a subtask.
    function focusFilter() {
        filterField.forceActiveFocus()
        filterField.selectAll()
    }

    // Adds a subtask named by the filter text.
    function addTaskFromInput() {
        var title = filterField.text.trim()
        if (!editable || title.length === 0 || !handler || itemUID === "")
            return false
        handler.addSubtaskForTask(projectUID, itemUID, title)
        filterField.text = ""
        reloadSubtasksListForCurrentFilter()
        return true
    }

    function toggleCompleted(uid) {
        if (!editable || !handler || uid === "")
            return
        handler.toggleSubtaskCompleted(uid)
        reloadSubtasksListForCurrentFilter()
    }

    onIncludeCompletedChanged: reload()

    // The field and the switch side by side while both fit with their whole
    // texts (the field's hint included); otherwise the switch goes below.
    Flow {
        id: filterRow
        visible: picker.showFilter
        Layout.fillWidth: true
        spacing: Math.round(6 * picker.sf)
        readonly property real hintWidth: Math.ceil(hintMetrics.advanceWidth(filterField.placeholderText))
                                          + filterField.leftPadding + filterField.rightPadding + 2
        readonly property bool oneLine: hintWidth + spacing + completedSwitch.implicitWidth <= width
        FontMetrics { id: hintMetrics; font: filterField.font }
        TextField {
            id: filterField
            objectName: picker.objectName + "Filter"
            width: filterRow.oneLine ? filterRow.width - filterRow.spacing - completedSwitch.width : filterRow.width
            placeholderText: qsTr("Search or create...")
            placeholderTextColor: "#60677a"
            selectByMouse: true
            font: XATheme.labelFontForDialog()
            onAccepted: picker.addTaskFromInput()
            // Escape drops the filter text; in an empty filter it goes on
            // (and closes the picker).
            Keys.onEscapePressed: function(event) {
                if (text !== "")
                    text = ""
                else
                    event.accepted = false
            }
            onTextChanged: if (picker.handler) picker.handler.filterSubtasksDisplayContentBy(picker.objectName, picker.itemUID, picker.projectUID, text, picker.includeCompleted)
        }
        Switch {
            id: completedSwitch
            objectName: picker.objectName + "CompletedSwitch"
            text: qsTr("Completed")
            font: XATheme.labelFontForDialog()
            palette.windowText: picker.secondaryTextColor
            palette.text: picker.secondaryTextColor
            checked: picker.includeCompleted
            onToggled: picker.includeCompleted = checked
        }
    }

    ListView {
        id: list
        objectName: picker.objectName + "List"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(Math.max(count * Math.round(26 * picker.sf), Math.round(32 * picker.sf)), picker.maximumListHeight)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: picker.subtasksModel
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        delegate: ItemDelegate {
            id: row
            objectName: "subtaskRow"
            width: list.width
            height: Math.round(26 * picker.sf)
            topPadding: 0
            bottomPadding: 0
            leftPadding: Math.round(4 * picker.sf)
            rightPadding: Math.round(4 * picker.sf)
            readonly property string rowUID: model.uid !== undefined ? model.uid : ""
            readonly property string rowSubject: model.subject !== undefined ? model.subject : ""
            readonly property bool rowCompleted: model.isSelected === true
            readonly property int rowFlag: model.flagged !== undefined ? (parseInt(model.flagged, 10) || 0) : 0
            readonly property int rowLevel: model.level !== undefined ? Number(model.level) : 0
            hoverEnabled: true
            background: Rectangle { color: row.hovered ? picker.hoverColor : "transparent"; radius: 3 }
            contentItem: RowLayout {
                spacing: Math.round(6 * picker.sf)
                Item { Layout.preferredWidth: Math.round(14 * picker.sf) * row.rowLevel }
                Image {
                    objectName: "subtaskRowCheckBox"
                    Layout.preferredWidth: Math.round(16 * picker.sf)
                    Layout.preferredHeight: Math.round(16 * picker.sf)
                    source: model.isSelectedImagePath !== undefined ? model.isSelectedImagePath : ""
                    sourceSize: Qt.size(Math.round(16 * picker.sf), Math.round(16 * picker.sf))
                    fillMode: Image.PreserveAspectFit
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -Math.round(3 * picker.sf)
                        enabled: picker.editable
                        cursorShape: Qt.PointingHandCursor
                        onClicked: picker.toggleCompleted(row.rowUID)
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: row.rowSubject
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(12 * picker.sf)
                    font.strikeout: row.rowCompleted
                    color: row.rowCompleted ? picker.mutedTextColor : picker.textColor
                }
                // Important (bit 1) and urgent (bit 2).
                Label {
                    objectName: "subtaskImportantMark"
                    visible: (row.rowFlag & 1) !== 0
                    text: "!"
                    font.bold: true
                    font.pixelSize: Math.round(12 * picker.sf)
                    color: "#d64545"
                }
                Rectangle {
                    objectName: "subtaskUrgentMark"
                    visible: (row.rowFlag & 2) !== 0
                    Layout.preferredWidth: Math.round(8 * picker.sf)
                    Layout.preferredHeight: Math.round(8 * picker.sf)
                    radius: width / 2
                    color: "#f59e0b"
                }
            }
            onClicked: picker.subtaskClicked(rowUID)
        }

        Label {
            objectName: picker.objectName + "Empty"
            anchors.centerIn: parent
            visible: list.count === 0
            text: qsTr("No subtasks available")
            font: XATheme.labelFontForDialog()
            color: picker.mutedTextColor
        }
    }
}

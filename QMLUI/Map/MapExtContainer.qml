import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The work area: the title of the shown list with its add button, and the
// list's rows (indented by level, with a completion box, the title, the
// project and the review date). The work area controller (QtHandler) owns
// the rows, the selection and the inline edit; this file draws them and
// turns keys and clicks into its calls.
Item {
    id: mapLayoutItem
    objectName: "mapLayoutItem"

    property bool topBarExtendsWindowTitle: false
    property bool projectDockVisible: qtProjectDockVisible
    readonly property var rows: QtHandler ? QtHandler.listRows : []
    readonly property var selectedUIDs: QtHandler ? QtHandler.selectedUIDs : []
    readonly property string editingUID: QtHandler ? QtHandler.editingUID : ""

    function hideAllPicker() {}
    function preloadInspector() {}
    function preloadProjectInspector() {}
    function preloadContextInspector() {}
    function preloadDashboardInspector() {}
    function isSettingsOverlayVisible() { return false }
    function currentSettingsOverlay() { return 0 }
    function hideSettingsOverlays() {}
    function toggleSideBarRight() {}
    function endEditMode() { if (QtHandler) QtHandler.endEdit(true) }
    // Text undo and redo of the inline edit.
    function undoEditText() { if (taskList.editor) taskList.editor.undo() }
    function redoEditText() { if (taskList.editor) taskList.editor.redo() }

    Rectangle {
        anchors.fill: parent
        color: "#ffffff"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The list's title and the add button.
        Item {
            objectName: "mapExtTopBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 28
                anchors.rightMargin: 20
                spacing: 12
                Label {
                    objectName: "mapListTitle"
                    Layout.fillWidth: true
                    text: QtHandler ? QtHandler.listTitle : ""
                    elide: Text.ElideRight
                    font.pixelSize: 24
                    font.weight: Font.Light
                    color: "#1f2430"
                }
                Button {
                    id: addButton
                    objectName: "mapAddButton"
                    text: qsTr("Add Task")
                    icon.source: ""
                    highlighted: true
                    palette.button: XATheme.signatureColor
                    palette.buttonText: "white"
                    onClicked: if (QtHandler) QtHandler.qmlAddButtonPressed(true)
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#e6e8ec"
            }
        }

        ListView {
            id: taskList
            objectName: "mapTaskList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true
            model: mapLayoutItem.rows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // The inline editor while a title is edited.
            property var editor: null

            Keys.onPressed: {
                if (!QtHandler)
                    return
                var shift = (event.modifiers & Qt.ShiftModifier) !== 0
                var alt = (event.modifiers & Qt.AltModifier) !== 0
                if (event.key === Qt.Key_Up) QtHandler.keysUpPressed(shift, alt)
                else if (event.key === Qt.Key_Down) QtHandler.keysDownPressed(shift, alt)
                else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) QtHandler.keysEditPressed()
                else if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) QtHandler.keysDeletePressed()
                else if (event.key === Qt.Key_Escape) QtHandler.keysEscapePressed()
                else if (event.text === "x" && event.modifiers === Qt.NoModifier) QtHandler.keysToggleCompletedPressed()
                else return
                event.accepted = true
            }

            delegate: Item {
                id: row
                readonly property var entry: modelData
                readonly property bool isSection: entry.section
                readonly property bool isSelected: mapLayoutItem.selectedUIDs.indexOf(entry.uid) >= 0
                readonly property bool isEditing: !isSection && mapLayoutItem.editingUID === entry.uid
                readonly property string rowText: entry.name + "|" + entry.uid + "|" + entry.level + "|"
                                                  + (entry.completed ? "done" : "open")
                width: ListView.view.width
                height: isSection ? 36 : 38

                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    radius: 6
                    visible: !row.isSection
                    color: row.isSelected ? "#e3ecfb" : (rowMouse.containsMouse ? "#f3f5f8" : "transparent")
                }

                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: !row.isSection
                    onClicked: {
                        taskList.forceActiveFocus()
                        if (QtHandler)
                            QtHandler.selectRow(entry.row, (mouse.modifiers & (Qt.ShiftModifier | Qt.ControlModifier)) !== 0)
                    }
                    onDoubleClicked: if (QtHandler) QtHandler.keysEditPressed()
                }

                Label {
                    visible: row.isSection
                    anchors.left: parent.left
                    anchors.leftMargin: 28
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    text: String(entry.name).toUpperCase()
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: "#7a8190"
                }

                RowLayout {
                    visible: !row.isSection
                    anchors.fill: parent
                    anchors.leftMargin: 24 + entry.level * 22
                    anchors.rightMargin: 28
                    spacing: 10

                    // The completion box.
                    Rectangle {
                        objectName: "completionBox"
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        radius: 9
                        border.width: 1.5
                        border.color: entry.completed ? XATheme.signatureColor : "#aab0bc"
                        color: entry.completed ? XATheme.signatureColor : "transparent"
                        Label {
                            anchors.centerIn: parent
                            visible: entry.completed
                            text: "\u2713"
                            color: "white"
                            font.pixelSize: 12
                        }
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -4
                            onClicked: if (QtHandler) QtHandler.toggleCompletedForIndex(QtHandler.rowIndex(entry.row))
                        }
                    }

                    Label {
                        visible: !row.isEditing
                        Layout.fillWidth: true
                        text: entry.name !== "" ? entry.name : qsTr("untitled")
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.strikeout: entry.completed
                        color: entry.completed ? "#9aa1ad" : (entry.name !== "" ? "#1f2430" : "#9aa1ad")
                    }

                    TextField {
                        id: titleEditor
                        objectName: "inlineTitleEditor"
                        visible: row.isEditing
                        Layout.fillWidth: true
                        text: entry.name
                        placeholderText: qsTr("New task")
                        selectByMouse: true
                        font.pixelSize: 14
                        onVisibleChanged: {
                            if (visible) {
                                taskList.editor = titleEditor
                                forceActiveFocus()
                                selectAll()
                            } else if (taskList.editor === titleEditor) {
                                taskList.editor = null
                            }
                        }
                        Component.onCompleted: if (visible) { taskList.editor = titleEditor; forceActiveFocus(); selectAll() }
                        // The rows are rebuilt by the call; this delegate may be
                        // gone afterwards, so the list is held first.
                        onAccepted: {
                            var list = taskList
                            QtHandler.dataChangedByIndex(QtHandler.rowIndex(entry.row), "name", text)
                            list.forceActiveFocus()
                        }
                        Keys.onEscapePressed: {
                            var list = taskList
                            QtHandler.endEdit(false)
                            list.forceActiveFocus()
                        }
                    }

                    Label {
                        visible: entry.project !== ""
                        text: entry.project
                        elide: Text.ElideRight
                        Layout.maximumWidth: 180
                        font.pixelSize: 12
                        color: "#7a8190"
                    }

                    Label {
                        visible: entry.review !== ""
                        text: entry.review
                        font.pixelSize: 12
                        color: entry.overdue && !entry.completed ? "#d64545" : "#7a8190"
                    }
                }
            }

            Label {
                anchors.centerIn: parent
                visible: taskList.count === 0
                text: qsTr("No tasks in this list.")
                font.pixelSize: 15
                color: "#9aa1ad"
            }
        }
    }
}

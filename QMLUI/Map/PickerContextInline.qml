import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The contexts of a task (or project) in place: a filter that also creates
// a context on Enter, and one row per context, indented by its level, with
// its colour marker and its check box for the link of the chosen type
// (plain, or R, A, C, I). The controller (handler) hands this object a fresh
// contextModel for every opening and every filter text.
// With displayForTask false the links are those of the project on screen
// (any link type, also O, B, P, T). With parentSelection the rows are the
// plain context tree: a click hangs the context itemUID under the row.
ColumnLayout {
    id: picker

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property var contextModel: null
    // Link type shown and toggled: "" plain, or "R", "A", "C", "I".
    property string contextType: ""
    property bool displayForTask: true
    property bool parentSelection: false
    // The context whose parent is chosen, and its parent now.
    property string itemUID: ""
    property string currentParentUID: ""
    // Why the last parent choice was refused ("" when it was not).
    property string refusalText: ""
    property bool showTypeSwitch: true
    property bool editable: true
    property real sf: 1.0
    // Text colours (the panel passes its dark or light look).
    property color textColor: "#1f2430"
    property color secondaryTextColor: "#4b5563"
    property color mutedTextColor: "#5f6673"
    property color hoverColor: "#eef3fc"
    property int maximumListHeight: Math.round(220 * sf)
    // Emitted after a link was made or ended (the context's uid).
    signal assignmentChanged(string contextUID)
    // A parent was chosen and the context moved (uid "" for the top level).
    signal parentChosen(string parentUID)

    spacing: Math.round(6 * sf)

    // Clears the filter (which asks for a fresh model) or asks for one.
    function resetForNewItem() {
        refusalText = ""
        if (filterField.text !== "")
            filterField.text = ""
        else
            reload()
    }

    function reload() {
        if (handler)
            handler.resetContextModelForSelector(objectName, parentSelection ? "" : contextType, filterField.text,
                                                 displayForTask && !parentSelection, parentSelection)
    }
    // Tells the controller that a link changed: the task's node, or the
    // project's pane with its pills.
    function reportAssignment(uid) {
        assignmentChanged(uid)
        if (!handler)
            return
        if (displayForTask)
            handler.contextAssignmentChanged(uid)
        else
            handler.contextAssignmentForCurrentProjectChanged(contextType)
    }
    function chooseParent(uid) {
        if (!editable || itemUID === "" || !handler)
            return
        if (uid === currentParentUID) {
            parentChosen(uid)
            return
        }
        var reason = uid === itemUID ? qsTr("A context cannot move into its own subtree.")
                                     : handler.contextMoveRefusal(uid, itemUID)
        if (reason === "" && !handler.moveAIContextToAIContext(uid === "" ? "INTERNAL CONTEXTS" : uid, itemUID))
            reason = qsTr("The context could not be moved.")
        refusalText = reason
        if (reason === "")
            parentChosen(uid)
    }

    function colourForViewSettings(value) {
        var code = parseInt(value, 10)
        if (isNaN(code))
            return "transparent"
        var colours = ["transparent", "#ffff9c", "#ff2b36", "#af7129", "#b2ff33", "#56b1ff", "#ffa2f8", "#d37fff"]
        code = code & 15
        return code < 8 ? colours[code] : "transparent"
    }

    // Creates a context from the filter text and links it; a name that a
    // context has already links that context instead.
    function createFromFilter() {
        var name = filterField.text.trim()
        if (!editable || parentSelection || name.length === 0 || !contextModel || contextModel.readOnly)
            return false
        var existing = contextModel.assignContextNamed(name)
        if (existing !== "") {
            reportAssignment(existing)
            filterField.text = ""
            reload()
            return true
        }
        var uid = contextModel.appendContext(name)
        if (uid === "")
            return false
        contextModel.assignContextToSelectedTask(uid)
        reportAssignment(uid)
        if (handler)
            handler.setContextModelInvalidated()
        filterField.text = ""
        reload()
        return true
    }

    onContextTypeChanged: reload()

    RowLayout {
        visible: picker.showTypeSwitch && !picker.parentSelection
        Layout.fillWidth: true
        spacing: Math.round(2 * picker.sf)
        Repeater {
            model: [
                { label: qsTr("Context"), type: "", tip: qsTr("Plain context") },
                { label: "R", type: "R", tip: qsTr("Responsible") },
                { label: "A", type: "A", tip: qsTr("Accountable") },
                { label: "C", type: "C", tip: qsTr("Consulted") },
                { label: "I", type: "I", tip: qsTr("Informed") }
            ]
            delegate: Button {
                objectName: "contextTypeButton" + (modelData.type === "" ? "Plain" : modelData.type)
                Layout.fillWidth: modelData.type === ""
                Layout.preferredHeight: Math.round(24 * picker.sf)
                Layout.preferredWidth: Math.round((modelData.type === "" ? 72 : 28) * picker.sf)
                text: modelData.label
                checkable: true
                checked: picker.contextType === modelData.type
                font: XATheme.segmentedButtonFontForDialog()
                ToolTip.visible: hovered
                ToolTip.text: modelData.tip
                ToolTip.delay: 600
                onClicked: picker.contextType = modelData.type
            }
        }
    }

    TextField {
        id: filterField
        objectName: picker.objectName + "Filter"
        Layout.fillWidth: true
        placeholderText: qsTr("Search or create...")
        placeholderTextColor: "#60677a"
        selectByMouse: true
        font: XATheme.labelFontForDialog()
        // The parent choice keeps its plain list while filtered.
        onTextChanged: {
            if (!picker.handler)
                return
            if (picker.parentSelection)
                picker.reload()
            else
                picker.handler.filterDisplayContentBy(picker.objectName, picker.contextType, text, picker.displayForTask)
        }
        onAccepted: picker.createFromFilter()
    }

    Label {
        objectName: picker.objectName + "Refusal"
        Layout.fillWidth: true
        visible: picker.refusalText !== ""
        text: picker.refusalText
        wrapMode: Text.Wrap
        color: "#b42318"
        font: XATheme.labelFontForDialog()
    }

    ListView {
        id: list
        objectName: picker.objectName + "List"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(Math.max(count * Math.round(26 * picker.sf), Math.round(32 * picker.sf)), picker.maximumListHeight)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: picker.contextModel
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        delegate: ItemDelegate {
            id: row
            objectName: "contextRow"
            width: list.width
            height: Math.round(26 * picker.sf)
            topPadding: 0
            bottomPadding: 0
            leftPadding: Math.round(4 * picker.sf)
            rightPadding: Math.round(4 * picker.sf)
            readonly property string rowUID: model.uid !== undefined ? model.uid : ""
            readonly property bool rowSelected: model.isSelected === true
            readonly property string rowSubject: model.subject !== undefined ? model.subject : ""
            readonly property int rowLevel: model.level !== undefined ? Number(model.level) : 0
            enabled: picker.editable
            hoverEnabled: true
            background: Rectangle { color: row.hovered ? picker.hoverColor : "transparent"; radius: 3 }
            contentItem: RowLayout {
                spacing: Math.round(6 * picker.sf)
                Item { Layout.preferredWidth: Math.round(14 * picker.sf) * row.rowLevel }
                Image {
                    objectName: "contextRowCheckBox"
                    visible: !picker.parentSelection
                    Layout.preferredWidth: Math.round(16 * picker.sf)
                    Layout.preferredHeight: Math.round(16 * picker.sf)
                    source: model.isSelectedImagePath !== undefined ? model.isSelectedImagePath : ""
                    sourceSize: Qt.size(Math.round(16 * picker.sf), Math.round(16 * picker.sf))
                    fillMode: Image.PreserveAspectFit
                }
                Rectangle {
                    Layout.preferredWidth: Math.round(8 * picker.sf)
                    Layout.preferredHeight: Math.round(8 * picker.sf)
                    radius: width / 2
                    color: picker.colourForViewSettings(model.viewsettings)
                    border.color: color === "transparent" ? "transparent" : Qt.darker(color, 1.3)
                }
                Label {
                    Layout.fillWidth: true
                    text: row.rowSubject
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: XATheme.labelFontForDialog()
                    color: picker.textColor
                }
            }
            onClicked: {
                if (picker.parentSelection) {
                    picker.chooseParent(rowUID)
                    return
                }
                if (!picker.contextModel || picker.contextModel.readOnly)
                    return
                picker.contextModel.switchSelectionOnItem(index)
                picker.reportAssignment(rowUID)
            }
        }

        Label {
            objectName: picker.objectName + "Empty"
            anchors.centerIn: parent
            visible: list.count === 0
            text: qsTr("No context available")
            font: XATheme.labelFontForDialog()
            color: picker.mutedTextColor
        }
    }
}

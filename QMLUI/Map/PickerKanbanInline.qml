import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The kanban lane of a task in place: a filter whose Enter chooses the lane
// of that name, or creates one in the task's project, and one row per lane
// ("Backlog" first); choosing a row moves the task into that lane. The controller (handler)
// hands this object a fresh kanbanModel for every opening and filter text.
ColumnLayout {
    id: picker

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property var kanbanModel: null
    // The task shown and its project and lane (empty: the backlog).
    property string itemUID: ""
    property string itemProjectUID: ""
    property string itemKanbanUID: ""
    property bool editable: true
    property real sf: 1.0
    property color textColor: "#1f2430"
    property color mutedTextColor: "#5f6673"
    property color hoverColor: "#eef3fc"
    property int maximumListHeight: Math.round(200 * sf)
    // Emitted after the task went into another lane (the lane's uid).
    signal laneChanged(string laneUID)

    spacing: Math.round(6 * sf)

    function reload() {
        if (handler)
            handler.resetKanbanModelForSelector(objectName, filterField.text)
    }
    function moveTo(laneUID) {
        if (!editable || !handler || itemUID === "")
            return
        handler.moveAIItemToKanbanSwimLane(itemUID, laneUID, itemKanbanUID)
        itemKanbanUID = laneUID
        laneChanged(laneUID)
    }
    // Moves the task into the lane named as the filter text, made first
    // when the project has none of that name.
    function createFromFilter() {
        var name = filterField.text.trim()
        if (!editable || name.length === 0 || !kanbanModel || itemProjectUID === "")
            return false
        var uid = kanbanModel.swimLaneUIDForName(name)
        if (uid === "") {
            uid = kanbanModel.appendSwimlane(name, "", itemProjectUID)
            if (uid === "")
                return false
            if (handler)
                handler.setKanbanModelInvalidated()
        }
        filterField.text = ""
        moveTo(uid)
        reload()
        return true
    }

    TextField {
        id: filterField
        objectName: picker.objectName + "Filter"
        Layout.fillWidth: true
        placeholderText: qsTr("Search or create...")
        selectByMouse: true
        enabled: picker.editable
        font: XATheme.labelFontForDialog()
        onTextChanged: picker.reload()
        onAccepted: picker.createFromFilter()
    }

    ListView {
        id: list
        objectName: picker.objectName + "List"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(Math.max(count * Math.round(26 * picker.sf), Math.round(32 * picker.sf)), picker.maximumListHeight)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: picker.kanbanModel
        ScrollBar.vertical: ScrollBar { }

        delegate: ItemDelegate {
            id: row
            objectName: "kanbanLaneRow"
            width: list.width
            height: Math.round(26 * picker.sf)
            topPadding: 0
            bottomPadding: 0
            leftPadding: Math.round(6 * picker.sf)
            readonly property string rowUID: model.uid !== undefined ? model.uid : ""
            readonly property string rowName: model.name !== undefined ? model.name : ""
            readonly property bool current: rowUID === picker.itemKanbanUID
                                            || (rowUID === "" && picker.itemKanbanUID === "INTERNAL SWIMLANE BACKLOG")
            enabled: picker.editable
            hoverEnabled: true
            background: Rectangle { color: row.hovered ? picker.hoverColor : "transparent"; radius: 3 }
            contentItem: RowLayout {
                spacing: Math.round(6 * picker.sf)
                XASymbol {
                    Layout.preferredWidth: Math.round(14 * picker.sf)
                    text: row.current ? "\u2713" : ""
                    color: "#2f6fde"
                    font: XATheme.labelFontForDialog()
                }
                Label {
                    Layout.fillWidth: true
                    text: row.rowName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: XATheme.labelFontForDialog()
                    color: picker.textColor
                }
            }
            onClicked: picker.moveTo(rowUID)
        }

        Label {
            anchors.centerIn: list
            visible: list.count === 0
            text: qsTr("No list available")
            font: XATheme.labelFontForDialog()
            color: picker.mutedTextColor
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The project of a task in place: a filter and the Inbox and the projects
// as a tree, the current one marked. Choosing another project moves the
// task there, at the top level with its subtasks. The controller (handler)
// hands this object a fresh projectModel for every opening and filter text.
// With movesProject the picker chooses the parent of the project itemUID
// (the top level, a folder or a project) and hangs it there; a parent in
// its own subtree, a deleted or read-only one is refused with the reason.
ColumnLayout {
    id: picker

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property var projectModel: null
    property string itemUID: ""
    property string currentProjectUID: ""
    property bool includeInbox: true
    property bool movesProject: false
    // Why the last choice was refused ("" when it was not).
    property string refusalText: ""
    property bool editable: true
    property real sf: 1.0
    property color textColor: "#1f2430"
    property color secondaryTextColor: "#4b5563"
    property color mutedTextColor: "#5f6673"
    property color hoverColor: "#eef3fc"
    property color selectionColor: "#dde8fb"
    property int maximumListHeight: Math.round(200 * sf)
    // A project was chosen (its uid), after the move was asked for.
    signal projectChosen(string projectUID)

    spacing: Math.round(6 * sf)

    function resetForNewItem() {
        refusalText = ""
        if (filterField.text !== "")
            filterField.text = ""
        else
            reload()
    }

    function reload() {
        if (handler)
            handler.resetProjectModelForSelector(objectName, filterField.text, includeInbox && !movesProject, movesProject)
    }

    function choose(uid) {
        if (movesProject) {
            chooseParent(uid)
            return
        }
        if (!editable || uid === "" || uid === currentProjectUID || itemUID === "")
            return
        if (handler)
            handler.moveAIItemToAIProject(itemUID, uid, currentProjectUID)
        projectChosen(uid)
    }
    // The top level has the uid "".
    function chooseParent(uid) {
        if (!editable || itemUID === "" || !handler)
            return
        if (uid === currentProjectUID) {
            projectChosen(uid)
            return
        }
        var reason = uid === itemUID ? qsTr("A project cannot move into its own subtree.")
                                     : handler.projectMoveRefusal(uid, itemUID)
        if (reason === "" && !handler.moveAIProjectToAIProject(uid === "" ? "INTERNAL PROJECTS" : uid, itemUID))
            reason = qsTr("The project could not be moved.")
        refusalText = reason
        if (reason === "")
            projectChosen(uid)
    }

    TextField {
        id: filterField
        objectName: picker.objectName + "Filter"
        Layout.fillWidth: true
        placeholderText: qsTr("Search projects...")
        selectByMouse: true
        font: XATheme.labelFontForDialog()
        onTextChanged: picker.reload()
        // Escape drops the filter text; in an empty filter it goes on
        // (and closes the picker).
        Keys.onEscapePressed: function(event) {
            if (text !== "")
                text = ""
            else
                event.accepted = false
        }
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
        model: picker.projectModel
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        delegate: ItemDelegate {
            id: row
            objectName: "projectRow"
            width: list.width
            height: Math.round(26 * picker.sf)
            topPadding: 0
            bottomPadding: 0
            leftPadding: Math.round(4 * picker.sf)
            rightPadding: Math.round(4 * picker.sf)
            readonly property string rowUID: model.uid !== undefined ? model.uid : ""
            readonly property string rowName: model.name !== undefined ? model.name : ""
            readonly property int rowLevel: model.level !== undefined ? Math.max(0, Number(model.level)) : 0
            readonly property bool isCurrent: rowUID === picker.currentProjectUID
            readonly property string rowText: rowName + "|" + rowUID + "|" + rowLevel
            enabled: picker.editable
            hoverEnabled: true
            background: Rectangle {
                color: row.isCurrent ? picker.selectionColor : (row.hovered ? picker.hoverColor : "transparent")
                radius: 3
            }
            contentItem: RowLayout {
                spacing: Math.round(6 * picker.sf)
                Item { Layout.preferredWidth: Math.round(14 * picker.sf) * row.rowLevel }
                Rectangle {
                    Layout.preferredWidth: Math.round(8 * picker.sf)
                    Layout.preferredHeight: Math.round(8 * picker.sf)
                    radius: Math.round(2 * picker.sf)
                    color: row.rowUID === "GLOBAL INBOX" ? "#6d95e2" : "#9aa1ac"
                }
                Label {
                    Layout.fillWidth: true
                    text: row.rowName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(12 * picker.sf)
                    font.bold: row.isCurrent
                    color: picker.textColor
                }
                XASymbol {
                    visible: row.isCurrent
                    text: "\u2713"
                    font.pixelSize: Math.round(12 * picker.sf)
                    color: "#2f6fde"
                }
            }
            onClicked: picker.choose(rowUID)
        }

        Label {
            objectName: picker.objectName + "Empty"
            anchors.centerIn: parent
            visible: list.count === 0
            text: qsTr("No project found")
            font: XATheme.labelFontForDialog()
            color: picker.mutedTextColor
        }
    }
}

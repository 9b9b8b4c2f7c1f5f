import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The keyboard shortcuts of the window: the keys of the menu commands (from
// the menu bridge) and the work area's own keys. Esc, a click outside the
// card or the close button hides it.
Rectangle {
    id: overlay
    objectName: "mapHelpOverlay"

    property real s: 1.0
    readonly property var menuModel: typeof QtMainMenuModel !== "undefined" ? QtMainMenuModel : null
    // The keys of the work area itself (no menu entry).
    readonly property var workAreaKeys: [
        { "text": qsTr("Select the task above / below"), "key": "Up / Down" },
        { "text": qsTr("Fold / unfold subtasks"), "key": "- / +" },
        { "text": qsTr("Edit the selected title"), "key": "Return" },
        { "text": qsTr("End editing, close pickers"), "key": "Esc" },
        { "text": qsTr("Complete or reopen the selection"), "key": "X / Space" },
        { "text": qsTr("Move the selection to the trash"), "key": "Backspace / Del" }
    ]

    function show() {
        entries.model = buildEntries()
        visible = true
        forceActiveFocus()
    }
    function hide() { visible = false }
    function buildEntries() {
        var list = []
        var keys = menuModel ? menuModel.shortcuts : []
        for (var i = 0; i < keys.length; ++i) {
            var action = keys[i].action
            var sequences = keys[i].sequences
            if (!action || !sequences || sequences.length === 0)
                continue
            list.push({ "text": String(action.text).replace("&", "").replace("...", ""), "key": sequences[0] })
        }
        for (var j = 0; j < workAreaKeys.length; ++j)
            list.push(workAreaKeys[j])
        return list
    }

    visible: false
    color: "#66000000"
    Keys.onEscapePressed: hide()

    MouseArea {
        anchors.fill: parent
        onClicked: overlay.hide()
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - Math.round(40 * overlay.s), Math.round(760 * overlay.s))
        height: Math.min(parent.height - Math.round(40 * overlay.s), Math.round(620 * overlay.s))
        radius: Math.round(10 * overlay.s)
        color: "#ffffff"
        border.color: "#d5d9e0"

        MouseArea { anchors.fill: parent }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Math.round(20 * overlay.s)
            spacing: Math.round(12 * overlay.s)

            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: qsTr("Keyboard Shortcuts")
                    font.pixelSize: Math.round(18 * overlay.s)
                    font.weight: Font.DemiBold
                    color: "#1f2430"
                    Layout.fillWidth: true
                }
                Button {
                    objectName: "mapHelpOverlayClose"
                    text: qsTr("Close")
                    onClicked: overlay.hide()
                }
            }

            GridView {
                id: entries
                objectName: "mapHelpOverlayEntries"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                cellWidth: width / 2
                cellHeight: Math.round(28 * overlay.s)
                ScrollBar.vertical: ScrollBar { }
                delegate: Item {
                    width: entries.cellWidth
                    height: entries.cellHeight
                    Label {
                        anchors { left: parent.left; right: keyLabel.left; rightMargin: Math.round(8 * overlay.s); verticalCenter: parent.verticalCenter }
                        text: modelData.text
                        elide: Text.ElideRight
                        font.pixelSize: Math.round(13 * overlay.s)
                        color: "#374151"
                    }
                    Rectangle {
                        id: keyLabel
                        anchors { right: parent.right; rightMargin: Math.round(16 * overlay.s); verticalCenter: parent.verticalCenter }
                        width: keyText.implicitWidth + Math.round(12 * overlay.s)
                        height: Math.round(22 * overlay.s)
                        radius: Math.round(4 * overlay.s)
                        color: "#f1f3f6"
                        border.color: "#d5d9e0"
                        Label {
                            id: keyText
                            anchors.centerIn: parent
                            text: modelData.key
                            font.pixelSize: Math.round(12 * overlay.s)
                            font.family: "monospace"
                            color: XATheme.signatureColor
                        }
                    }
                }
            }
        }
    }
}

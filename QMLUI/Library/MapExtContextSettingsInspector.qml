import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAPopOverItem 1.0
import com.plomvander.XASymbol 1.0
import "../Map"

// The settings of the context on screen, as an overlay of the work area:
// name, parent, flag, kind, colour, status, note, contact, address and map
// location. The values are its controller's (ContextPane); after each fill
// the controls that hold their own state follow (initUIFromValues), and the
// controls write through the controller's setField.
Rectangle {
    id: pane
    objectName: "mapExtCSInspectorDetails"

    property real s: 1.0
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // The actions button was pressed (the work area opens the picker).
    signal actionsRequested(Item anchorItem)

    // The pane's controller (ContextPane): the values of the context on
    // screen; the pane binds to them.
    readonly property QtObject ctl: typeof ContextPane !== "undefined" && ContextPane ? ContextPane : null
    Binding { target: pane.ctl; property: "view"; value: pane }
    Connections {
        target: pane.ctl
        function onLoaded() { pane.initUIFromValues() }
        function onEditTitleRequested() { pane.editTitle() }
    }
    readonly property var textFields: ctl ? ctl.textFields : ({})
    function textField(name) { return textFields[name] !== undefined ? textFields[name] : "" }

    readonly property bool itemIsLoading: ctl ? ctl.loading : false
    readonly property string contextUID: ctl ? ctl.uid : ""
    readonly property string contextTitle: ctl ? ctl.title : ""
    readonly property string contextParentUID: ctl ? ctl.parentUID : ""
    readonly property string contextParentTitle: ctl ? ctl.parentTitle : ""
    readonly property string contextIsFlagged: ctl ? ctl.flagged : "0"
    readonly property int contextType: ctl ? ctl.type : 0
    readonly property int contextBackgroundColor: ctl ? ctl.backgroundColor : 0
    readonly property int contextStatus: ctl ? ctl.status : 0
    readonly property string context_adr_email: textField("adr_email")
    readonly property string context_adr_acronym: textField("adr_acronym")
    readonly property string context_adr_name: textField("adr_name")
    readonly property string context_adr_lastname: textField("adr_lastname")
    readonly property string context_adr_phone: textField("adr_phone")
    readonly property string context_adr_company: textField("adr_company")
    readonly property string context_adr_division: textField("adr_division")
    readonly property string context_adr_team: textField("adr_team")
    readonly property string context_adr_street: textField("adr_street")
    readonly property string context_adr_zip: textField("adr_zip")
    readonly property string context_adr_city: textField("adr_city")
    readonly property string context_adr_country: textField("adr_country")
    readonly property string context_location_name: textField("location_name")
    readonly property string context_latitude: textField("location_latitude")
    readonly property string context_longitude: textField("location_longitude")
    readonly property bool contextHasNote: ctl ? ctl.hasNote : false
    readonly property string contextNote: ctl ? ctl.note : ""
    readonly property string contextCreatedDTS: ctl ? ctl.createdText : ""
    readonly property string contextModifiedDTS: ctl ? ctl.modifiedText : ""
    // The library is open read-only: the controls write nothing.
    readonly property bool contextIsReadOnly: ctl ? ctl.readOnly : false

    readonly property var hues: [0, 30, 50, 120, 165, 200, 230, 280, 330]
    // The fifteen fields: column, property, label.
    readonly property var fields: [
        ["adr_email", "context_adr_email", qsTr("Email")],
        ["adr_acronym", "context_adr_acronym", qsTr("Alias")],
        ["adr_name", "context_adr_name", qsTr("Name")],
        ["adr_lastname", "context_adr_lastname", qsTr("Last Name")],
        ["adr_phone", "context_adr_phone", qsTr("Phone")],
        ["adr_company", "context_adr_company", qsTr("Company")],
        ["adr_division", "context_adr_division", qsTr("Division")],
        ["adr_team", "context_adr_team", qsTr("Team")],
        ["adr_street", "context_adr_street", qsTr("Street")],
        ["adr_zip", "context_adr_zip", qsTr("ZIP")],
        ["adr_city", "context_adr_city", qsTr("City")],
        ["adr_country", "context_adr_country", qsTr("Country")],
        ["location_name", "context_location_name", qsTr("Map")],
        ["location_latitude", "context_latitude", qsTr("Latitude")],
        ["location_longitude", "context_longitude", qsTr("Longitude")]
    ]
    // Bumped by initUIFromValues so that the field editors read anew.
    property int generation: 0

    function initUIFromValues() {
        titleField.text = contextTitle
        flagSwitch.checked = contextIsFlagged === "1"
        typeBox.currentIndex = Math.max(0, Math.min(3, contextType))
        statusBox.currentIndex = Math.max(0, Math.min(2, contextStatus))
        generation++
    }
    function openParentPicker(anchorItem) {
        parentPickerPanel.open = true
        parentPicker.itemUID = contextUID
        parentPicker.currentParentUID = contextParentUID
        parentPicker.resetForNewItem()
        parentPickerPanel.anchorItem = anchorItem
        parentPickerPanel.place()
    }
    function closePickers() { parentPickerPanel.open = false }
    onVisibleChanged: if (!visible) closePickers()
    function editTitle() {
        titleField.forceActiveFocus()
        titleField.selectAll()
    }

    color: "#ffffff"
    border.color: "#dcdfe5"
    radius: Math.round(8 * s)

    component RowLabel: Label {
        Layout.preferredWidth: Math.round(110 * pane.s)
        color: "#6b7280"
        font.pixelSize: Math.round(12 * pane.s)
        elide: Text.ElideRight
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        anchors.margins: Math.round(14 * pane.s)
        clip: true
        contentWidth: availableWidth

        GridLayout {
            width: scroller.availableWidth
            columns: 2
            columnSpacing: Math.round(10 * pane.s)
            rowSpacing: Math.round(6 * pane.s)

            // The title, and the context's commands (delete).
            RowLayout {
                Layout.columnSpan: 2
                Layout.fillWidth: true
                spacing: Math.round(4 * pane.s)
                TextField {
                    id: titleField
                    objectName: "contextSettingsTitleField"
                    Layout.fillWidth: true
                    font.pixelSize: Math.round(18 * pane.s)
                    selectByMouse: true
                    placeholderText: qsTr("Context Name")
                    onEditingFinished: if (pane.ctl && !pane.itemIsLoading && text !== pane.contextTitle) pane.ctl.setField("title", text)
                }
                ToolButton {
                    id: actionsButton
                    objectName: "contextSettingsActionsButton"
                    text: "\u22EF"
                    contentItem: XASymbol {
                        text: parent.text; font: parent.font; color: parent.palette.buttonText
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    }
                    font.pixelSize: Math.round(16 * pane.s)
                    Layout.preferredWidth: Math.round(30 * pane.s)
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Actions")
                    onClicked: pane.actionsRequested(actionsButton)
                }
            }
            RowLabel { text: qsTr("Parent:") }
            RowLayout {
                Layout.fillWidth: true
                Button {
                    id: parentButton
                    objectName: "contextSettingsParentButton"
                    flat: true
                    enabled: !pane.contextIsReadOnly
                    text: (pane.contextParentTitle !== "" ? pane.contextParentTitle : qsTr("None")) + "  \u25be"
                    // the title and the caret, centred; the title elided to fit
                    contentItem: RowLayout {
                        spacing: 0
                        Item { Layout.fillWidth: true }
                        Label {
                            Layout.fillWidth: true
                            Layout.maximumWidth: implicitWidth
                            elide: Text.ElideRight
                            text: (pane.contextParentTitle !== "" ? pane.contextParentTitle : qsTr("None")) + "  "
                            font: parentButton.font
                            color: parentButton.palette.buttonText
                        }
                        XASymbol {
                            text: "\u25be"
                            font: parentButton.font
                            color: parentButton.palette.buttonText
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Layout.maximumWidth: Math.round(240 * pane.s)
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Move under another context")
                    onClicked: pane.openParentPicker(parentButton)
                }
                Item { Layout.fillWidth: true }
            }
            RowLabel { text: qsTr("Flagged:") }
            Switch {
                id: flagSwitch
                onToggled: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("flagged", checked)
            }
            RowLabel { text: qsTr("Kind:") }
            ComboBox {
                id: typeBox
                Layout.fillWidth: true
                model: [qsTr("Generic"), qsTr("People"), qsTr("Location"), qsTr("Event")]
                onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("type", index)
            }
            RowLabel { text: qsTr("Status:") }
            ComboBox {
                id: statusBox
                Layout.fillWidth: true
                model: [qsTr("Green"), qsTr("Yellow"), qsTr("Red")]
                onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("status", index)
            }
            RowLabel { text: qsTr("Colour:") }
            Row {
                spacing: Math.round(4 * pane.s)
                Repeater {
                    model: pane.hues
                    Rectangle {
                        width: Math.round(18 * pane.s); height: width; radius: width / 2
                        color: Qt.hsla(modelData / 360, 0.55, 0.55, 1)
                        border.width: (pane.contextBackgroundColor >> 4) === modelData ? 2 : 0
                        border.color: "#1f2430"
                        MouseArea {
                            anchors.fill: parent
                            onClicked: if (pane.ctl && !pane.itemIsLoading)
                                pane.ctl.setField("colour", (modelData << 4) | (pane.contextBackgroundColor & 15))
                        }
                    }
                }
            }
            RowLabel { text: qsTr("Note:") }
            RowLayout {
                Layout.fillWidth: true
                Label { Layout.fillWidth: true; text: pane.contextHasNote ? pane.contextNote.replace(/<[^>]*>/g, "").trim() : qsTr("No note"); elide: Text.ElideRight; textFormat: Text.PlainText; color: "#374151" }
                Button { text: qsTr("Edit"); flat: true; onClicked: if (pane.handler) pane.handler.showCommentInspectorForContext(pane.contextUID) }
            }
            Repeater {
                model: pane.fields
                delegate: RowLayout {
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    RowLabel { text: modelData[2] }
                    TextField {
                        id: fieldEditor
                        objectName: "contextField_" + modelData[0]
                        Layout.fillWidth: true
                        selectByMouse: true
                        Component.onCompleted: text = pane[modelData[1]]
                        Connections {
                            target: pane
                            function onGenerationChanged() { fieldEditor.text = pane[modelData[1]] }
                        }
                        onEditingFinished: if (pane.ctl && !pane.itemIsLoading && text !== pane[modelData[1]])
                            pane.ctl.setField(modelData[0], text)
                    }
                }
            }
            RowLabel { text: qsTr("Created:") }
            Label { text: pane.contextCreatedDTS }
            RowLabel { text: qsTr("Modified:") }
            Label { text: pane.contextModifiedDTS }
        }
    }

    // A press beside the open picker closes it.
    MouseArea {
        anchors.fill: parent
        z: 99
        visible: parentPickerPanel.visible
        onPressed: pane.closePickers()
    }

    // The parent picker in a balloon whose handle points at the parent row.
    Item {
        id: parentPickerPanel
        objectName: "contextSettingsPickerPanel"
        property bool open: false
        readonly property int handleDepth: 8
        // Below the parent row (above it when the pane has no room below).
        property Item anchorItem: null
        property int direction: 1
        function place() {
            if (!anchorItem)
                return
            var p = anchorItem.mapToItem(pane, anchorItem.width / 2, anchorItem.height)
            x = Math.max(Math.round(10 * pane.s), Math.min(p.x - width / 2, pane.width - width - Math.round(10 * pane.s)))
            if (p.y + 2 + height <= pane.height) {
                direction = 1
                y = p.y + 2
            } else {
                direction = 2
                y = Math.max(0, p.y - anchorItem.height - 2 - height)
            }
        }
        onHeightChanged: if (visible) place()
        visible: open
        z: 100
        width: Math.min(Math.round(280 * pane.s), pane.width - Math.round(20 * pane.s))
        height: parentColumn.implicitHeight + handleDepth + Math.round(20 * pane.s)
        XAPopOverItem {
            objectName: "contextSettingsPickerBalloon"
            anchors.fill: parent
            direction: parentPickerPanel.direction
            showHandle: true
            color: "#f8ffffff"
        }
        ColumnLayout {
            id: parentColumn
            anchors { left: parent.left; right: parent.right; top: parent.top }
            anchors.margins: Math.round(10 * pane.s)
            anchors.topMargin: (parentPickerPanel.direction === 1 ? parentPickerPanel.handleDepth : 0) + Math.round(10 * pane.s)
            Label {
                font.pixelSize: Math.round(11 * pane.s)
                font.weight: Font.DemiBold
                color: "#7a8190"
                text: qsTr("MOVE UNDER")
            }
            PickerContextInline {
                id: parentPicker
                objectName: "extInspectorContextSettingsParentInPlacePickerSelector"
                Layout.fillWidth: true
                parentSelection: true
                displayForTask: false
                editable: !pane.contextIsReadOnly
                sf: pane.s
                onParentChosen: pane.closePickers()
            }
        }
    }
}

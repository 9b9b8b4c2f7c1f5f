import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAPopOverItem 1.0
import com.plomvander.XASymbol 1.0
import "../Map"

// The settings of the project on screen, as an overlay of the work area.
// The values are its controller's (ProjectPane); after each fill the
// controls that hold their own state follow (initUIFromValues), and the
// controls write through the controller's setField. While itemIsLoading is
// true changes of the controls are not taken as edits.
Rectangle {
    id: pane
    objectName: "mapExtPSInspectorDetails"

    property real s: 1.0
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // The actions button was pressed (the work area opens the picker).
    signal actionsRequested(Item anchorItem)

    // The pane's controller (ProjectPane): the values of the project on
    // screen; the pane binds to them.
    readonly property QtObject ctl: typeof ProjectPane !== "undefined" && ProjectPane ? ProjectPane : null
    Binding { target: pane.ctl; property: "view"; value: pane }
    Connections {
        target: pane.ctl
        function onLoaded() { pane.initUIFromValues() }
        function onEditTitleRequested() { pane.editTitle() }
    }

    readonly property bool itemIsLoading: ctl ? ctl.loading : false
    readonly property string projectUID: ctl ? ctl.uid : ""
    readonly property string projectTitle: ctl ? ctl.title : ""
    readonly property string projectParentUID: ctl ? ctl.parentUID : ""
    readonly property string projectParentTitle: ctl ? ctl.parentTitle : ""
    readonly property string projectIsFlagged: ctl ? ctl.flagged : "0"
    readonly property int projectRunStatus: ctl ? ctl.runStatus : 0
    readonly property int projectStatus: ctl ? ctl.status : 0
    readonly property int projectBackgroundColor: ctl ? ctl.backgroundColor : 0
    readonly property string projectCategory: ctl ? ctl.category : "0"
    readonly property bool projectHasNote: ctl ? ctl.hasNote : false
    readonly property string projectNote: ctl ? ctl.note : ""
    readonly property string projectReviewDTS: ctl ? ctl.reviewText : ""
    readonly property string projectStartDTS: ctl ? ctl.startText : ""
    readonly property int projectStartYear: ctl ? ctl.startYear : 0
    readonly property int projectStartMonth: ctl ? ctl.startMonth : 0
    readonly property int projectStartDay: ctl ? ctl.startDay : 0
    readonly property string projectEndDTS: ctl ? ctl.endText : ""
    readonly property int projectEndYear: ctl ? ctl.endYear : 0
    readonly property int projectEndMonth: ctl ? ctl.endMonth : 0
    readonly property int projectEndDay: ctl ? ctl.endDay : 0
    readonly property int projectDefaultViewStyleBehaviour: ctl ? ctl.viewStyleBehaviour : 0
    readonly property int projectDefaultViewStyle: ctl ? ctl.viewStyle : 0
    readonly property int projectDefaultsBehaviour: ctl ? ctl.defaultsBehaviour : 0
    readonly property string defaults_taskPriority: ctl ? ctl.defaultPriority : "0"
    readonly property string defaults_taskAIDType: ctl ? ctl.defaultType : "0"
    readonly property string projectCreatedDTS: ctl ? ctl.createdText : ""
    readonly property string projectModifiedDTS: ctl ? ctl.modifiedText : ""
    readonly property bool displayProjectOnDashboard: ctl ? ctl.onDashboard : false
    // Pills made in the nine role rows.
    readonly property var pillCounts: ctl ? ctl.pillCounts : []
    readonly property int raci_O_PillCount: pillCounts.length > 0 ? pillCounts[0] : 0
    readonly property int raci_B_PillCount: pillCounts.length > 1 ? pillCounts[1] : 0
    readonly property int raci_P_PillCount: pillCounts.length > 2 ? pillCounts[2] : 0
    readonly property int raci_T_PillCount: pillCounts.length > 3 ? pillCounts[3] : 0
    readonly property int defaultsContextPillCount: pillCounts.length > 4 ? pillCounts[4] : 0
    readonly property int defaults_raci_R_PillCount: pillCounts.length > 5 ? pillCounts[5] : 0
    readonly property int defaults_raci_A_PillCount: pillCounts.length > 6 ? pillCounts[6] : 0
    readonly property int defaults_raci_C_PillCount: pillCounts.length > 7 ? pillCounts[7] : 0
    readonly property int defaults_raci_I_PillCount: pillCounts.length > 8 ? pillCounts[8] : 0
    // A shared project the user may only read (or a read-only library):
    // the controls write nothing.
    readonly property bool projectIsReadOnly: ctl ? ctl.readOnly : false

    readonly property var hues: [0, 30, 50, 120, 165, 200, 230, 280, 330]

    // Copies the values into the controls.
    function initUIFromValues() {
        titleField.text = projectTitle
        flagSwitch.checked = projectIsFlagged === "1"
        runStatusBox.currentIndex = Math.max(0, projectRunStatus)
        statusBox.currentIndex = Math.max(0, projectStatus)
        categoryBox.currentIndex = Math.max(0, Number(projectCategory))
        dashboardBox.currentIndex = displayProjectOnDashboard ? 1 : 0
        viewBehaviourBox.currentIndex = projectDefaultViewStyleBehaviour === 1 ? 1 : 0
        viewStyleBox.currentIndex = Math.max(0, viewStyleCodes.indexOf(projectDefaultViewStyle))
        defaultsBox.currentIndex = Math.max(0, Math.min(2, projectDefaultsBehaviour))
        priorityBox.currentIndex = Math.max(0, Number(defaults_taskPriority))
        typeBox.currentIndex = Math.max(0, Number(defaults_taskAIDType))
        startField.text = storedDateText("start_dt")
        endField.text = storedDateText("end_dt")
    }
    // The stored start or due day as the fields show it ("" for none).
    function storedDateText(field) {
        if (field === "start_dt")
            return projectStartYear > 0 ? dateText(projectStartYear, projectStartMonth, projectStartDay) : ""
        return projectEndYear > 0 ? dateText(projectEndYear, projectEndMonth, projectEndDay) : ""
    }
    function editTitle() {
        titleField.forceActiveFocus()
        titleField.selectAll()
    }
    function dateText(y, m, d) {
        return y + "-" + (m < 9 ? "0" : "") + (m + 1) + "-" + (d < 10 ? "0" : "") + d
    }
    // "yyyy-mm-dd" to the date picker call (month from 0); empty clears.
    function writeDate(field, text) {
        if (!handler || itemIsLoading)
            return
        var t = text.trim()
        // An unchanged day writes nothing.
        if (t === storedDateText(field))
            return
        if (t === "") { handler.calendarPickerProjectClearDate(field); return }
        var parts = t.split("-")
        if (parts.length !== 3 || isNaN(parts[0]) || isNaN(parts[1]) || isNaN(parts[2]))
            return
        handler.calendarPickerProjectSetDate(field, Number(parts[0]), Number(parts[1]) - 1, Number(parts[2]))
    }
    readonly property var viewStyleCodes: [1, 2, 3, 4, 5, 6]

    color: "#ffffff"
    border.color: "#dcdfe5"
    radius: Math.round(8 * s)

    component RowLabel: Label {
        Layout.preferredWidth: Math.round(110 * pane.s)
        color: "#6b7280"
        font.pixelSize: Math.round(12 * pane.s)
        elide: Text.ElideRight
    }
    component SectionTitle: Label {
        Layout.columnSpan: 2
        Layout.topMargin: Math.round(10 * pane.s)
        font.pixelSize: Math.round(11 * pane.s)
        font.weight: Font.DemiBold
        color: "#7a8190"
    }
    component PillRow: Flow {
        Layout.fillWidth: true
        spacing: Math.round(4 * pane.s)
        Layout.minimumHeight: Math.round(20 * pane.s)
    }
    // The "+" of a role row: opens the context picker for that link type.
    component AddButton: ToolButton {
        id: addButton
        property string linkType: ""
        objectName: "projectSettingsAdd_" + (linkType === "" ? "Context" : linkType)
        text: "+"
        enabled: !pane.projectIsReadOnly
        font.pixelSize: Math.round(14 * pane.s)
        Layout.preferredWidth: Math.round(24 * pane.s)
        Layout.preferredHeight: Math.round(22 * pane.s)
        Layout.alignment: Qt.AlignTop
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Add")
        onClicked: pane.openRolePicker(linkType, addButton)
    }

    // --- the pickers of the pane -------------------------------------------
    // The picker of a role row: the participants (O, B, P, T), the plain
    // default context, the default roles (R, A, C, I).
    function rolePickerFor(linkType) {
        if (linkType === "")
            return defaultsContextPicker
        return "OBPT".indexOf(linkType) >= 0 ? raciPicker : defaultsRaciPicker
    }
    function openRolePicker(linkType, anchorItem) {
        pickerPanel.linkType = linkType
        pickerPanel.kind = "role"
        var picker = rolePickerFor(linkType)
        picker.contextType = linkType
        picker.resetForNewItem()
        pickerPanel.placeBelow(anchorItem)
    }
    function openParentPicker(anchorItem) {
        pickerPanel.kind = "parent"
        parentPicker.itemUID = projectUID
        parentPicker.currentProjectUID = projectParentUID
        parentPicker.resetForNewItem()
        pickerPanel.placeBelow(anchorItem)
    }
    function closePickers() { pickerPanel.kind = "" }
    onVisibleChanged: if (!visible) closePickers()

    ScrollView {
        id: scroller
        objectName: "projectSettingsScroller"
        anchors.fill: parent
        anchors.margins: Math.round(14 * pane.s)
        clip: true
        contentWidth: availableWidth

        GridLayout {
            width: scroller.availableWidth
            columns: 2
            columnSpacing: Math.round(10 * pane.s)
            rowSpacing: Math.round(6 * pane.s)

            // The title, and the project's commands (save as template, delete).
            RowLayout {
                Layout.columnSpan: 2
                Layout.fillWidth: true
                spacing: Math.round(4 * pane.s)
                TextField {
                    id: titleField
                    objectName: "projectSettingsTitleField"
                    Layout.fillWidth: true
                    font.pixelSize: Math.round(18 * pane.s)
                    selectByMouse: true
                    placeholderText: qsTr("Project Title")
                    onEditingFinished: if (pane.ctl && !pane.itemIsLoading && text !== pane.projectTitle) pane.ctl.setField("title", text)
                    // Escape drops the typed title, then closes the pane.
                    Keys.onEscapePressed: { text = pane.projectTitle; event.accepted = false }
                }
                ToolButton {
                    id: actionsButton
                    objectName: "projectSettingsActionsButton"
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
                    objectName: "projectSettingsParentButton"
                    flat: true
                    enabled: !pane.projectIsReadOnly
                    text: (pane.projectParentTitle !== "" ? pane.projectParentTitle : qsTr("None")) + "  \u25be"
                    // the title and the caret, centred; the title elided to fit
                    contentItem: RowLayout {
                        spacing: 0
                        Item { Layout.fillWidth: true }
                        Label {
                            Layout.fillWidth: true
                            Layout.maximumWidth: implicitWidth
                            elide: Text.ElideRight
                            text: (pane.projectParentTitle !== "" ? pane.projectParentTitle : qsTr("None")) + "  "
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
                    ToolTip.text: qsTr("Move under another folder or project")
                    onClicked: pane.openParentPicker(parentButton)
                }
                Item { Layout.fillWidth: true }
            }

            RowLabel { text: qsTr("Flagged:") }
            Switch {
                id: flagSwitch
                objectName: "projectSettingsFlagSwitch"
                onToggled: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("flagged", checked)
            }
            RowLabel { text: qsTr("Run Status:") }
            ComboBox {
                id: runStatusBox
                Layout.fillWidth: true
                model: [qsTr("Active"), qsTr("On Hold"), qsTr("Cancelled"), qsTr("Completed")]
                onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("runStatus", index)
            }
            RowLabel { text: qsTr("Status:") }
            ComboBox {
                id: statusBox
                Layout.fillWidth: true
                model: [qsTr("Green"), qsTr("Yellow"), qsTr("Red")]
                onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("status", index)
            }
            RowLabel { text: qsTr("Kind:") }
            ComboBox {
                id: categoryBox
                Layout.fillWidth: true
                model: [qsTr("Project"), qsTr("Folder"), qsTr("Meeting")]
                onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("category", index)
            }
            RowLabel { text: qsTr("Colour:") }
            Row {
                spacing: Math.round(4 * pane.s)
                Repeater {
                    model: pane.hues
                    Rectangle {
                        width: Math.round(18 * pane.s); height: width; radius: width / 2
                        color: Qt.hsla(modelData / 360, 0.55, 0.55, 1)
                        border.width: (pane.projectBackgroundColor >> 4) === modelData ? 2 : 0
                        border.color: "#1f2430"
                        MouseArea {
                            anchors.fill: parent
                            onClicked: if (pane.ctl && !pane.itemIsLoading)
                                pane.ctl.setField("colour", (modelData << 4) | (pane.projectBackgroundColor & 15))
                        }
                    }
                }
            }
            RowLabel { text: qsTr("Note:") }
            RowLayout {
                Layout.fillWidth: true
                Label { Layout.fillWidth: true; text: pane.projectHasNote ? pane.projectNote.replace(/<[^>]*>/g, "").trim() : qsTr("No note"); elide: Text.ElideRight; textFormat: Text.PlainText; color: "#374151" }
                Button { text: qsTr("Edit"); flat: true; onClicked: if (pane.handler) pane.handler.showCommentInspectorForProject(pane.projectUID) }
            }
            RowLabel { text: qsTr("Review:") }
            Label { text: pane.projectReviewDTS !== "" ? pane.projectReviewDTS : qsTr("None") }
            RowLabel { text: qsTr("Start:") }
            RowLayout {
                Layout.fillWidth: true
                TextField {
                    id: startField
                    objectName: "projectSettingsStartField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("yyyy-mm-dd")
                    onEditingFinished: pane.writeDate("start_dt", text)
                    // Escape drops the typed day (nothing is written), then
                    // closes the pane.
                    Keys.onEscapePressed: function(event) { text = pane.storedDateText("start_dt"); event.accepted = false }
                }
                ToolButton {
                    objectName: "projectSettingsStartCalendarButton"
                    text: "\u25be"
                    contentItem: XASymbol {
                        text: parent.text; font: parent.font; color: parent.palette.buttonText
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Choose a day")
                    onClicked: projectCalendarPopup.openFor("start_dt", startField)
                }
            }
            RowLabel { text: qsTr("Due:") }
            RowLayout {
                Layout.fillWidth: true
                TextField {
                    id: endField
                    objectName: "projectSettingsEndField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("yyyy-mm-dd")
                    onEditingFinished: pane.writeDate("end_dt", text)
                    // Escape drops the typed day (nothing is written), then
                    // closes the pane.
                    Keys.onEscapePressed: function(event) { text = pane.storedDateText("end_dt"); event.accepted = false }
                }
                ToolButton {
                    objectName: "projectSettingsEndCalendarButton"
                    text: "\u25be"
                    contentItem: XASymbol {
                        text: parent.text; font: parent.font; color: parent.palette.buttonText
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Choose a day")
                    onClicked: projectCalendarPopup.openFor("end_dt", endField)
                }
            }
            RowLabel { text: qsTr("Dashboard:") }
            ComboBox {
                id: dashboardBox
                Layout.fillWidth: true
                model: [qsTr("Hide"), qsTr("Show")]
                onActivated: if (pane.handler && !pane.itemIsLoading) pane.handler.setProjectDashboard(pane.projectUID, index === 1)
            }
            RowLabel { text: qsTr("Default View:") }
            RowLayout {
                Layout.fillWidth: true
                ComboBox {
                    id: viewBehaviourBox
                    model: [qsTr("System"), qsTr("Remember")]
                    onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("viewStyleBehaviour", index === 1 ? 1 : 0)
                }
                ComboBox {
                    id: viewStyleBox
                    Layout.fillWidth: true
                    enabled: viewBehaviourBox.currentIndex === 1
                    model: [qsTr("List"), qsTr("Mind Map"), qsTr("Work Breakdown"), qsTr("Kanban"), qsTr("Matrix"), qsTr("Gantt")]
                    onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("viewStyle", pane.viewStyleCodes[index])
                }
            }

            SectionTitle { text: qsTr("PARTICIPANTS") }
            RowLabel { text: qsTr("Owner:") }
            RowLayout {
                Layout.fillWidth: true
                AddButton { linkType: "O" }
                PillRow { objectName: "extProjectInspectorRACI_O_PillRect" }
            }
            RowLabel { text: qsTr("Board:") }
            RowLayout {
                Layout.fillWidth: true
                AddButton { linkType: "B" }
                PillRow { objectName: "extProjectInspectorRACI_B_PillRect" }
            }
            RowLabel { text: qsTr("Manager:") }
            RowLayout {
                Layout.fillWidth: true
                AddButton { linkType: "P" }
                PillRow { objectName: "extProjectInspectorRACI_P_PillRect" }
            }
            RowLabel { text: qsTr("Team:") }
            RowLayout {
                Layout.fillWidth: true
                AddButton { linkType: "T" }
                PillRow { objectName: "extProjectInspectorRACI_T_PillRect" }
            }

            SectionTitle { text: qsTr("DEFAULTS") }
            RowLabel { text: qsTr("Defaults:") }
            ComboBox {
                id: defaultsBox
                Layout.fillWidth: true
                model: [qsTr("None"), qsTr("Inherit"), qsTr("Values")]
                onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("defaultsBehaviour", index)
            }
            RowLabel { text: qsTr("Priority:") }
            ComboBox {
                id: priorityBox
                Layout.fillWidth: true
                model: [qsTr("Low"), qsTr("Normal"), qsTr("Medium"), qsTr("High")]
                onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("defaultPriority", index)
            }
            RowLabel { text: qsTr("Type:") }
            ComboBox {
                id: typeBox
                Layout.fillWidth: true
                model: [qsTr("Action"), qsTr("Information"), qsTr("Decision")]
                onActivated: if (pane.ctl && !pane.itemIsLoading) pane.ctl.setField("defaultType", index)
            }
            RowLabel { text: qsTr("Context") }
            RowLayout {
                Layout.fillWidth: true
                AddButton { linkType: "" }
                PillRow { objectName: "extInspectorDefaultsContextPillRect" }
            }
            RowLabel { text: qsTr("Responsible:") }
            RowLayout {
                Layout.fillWidth: true
                AddButton { linkType: "R" }
                PillRow { objectName: "extProjectInspectorDefaultsRACI_R_PillRect" }
            }
            RowLabel { text: qsTr("Accountable:") }
            RowLayout {
                Layout.fillWidth: true
                AddButton { linkType: "A" }
                PillRow { objectName: "extProjectInspectorDefaultsRACI_A_PillRect" }
            }
            RowLabel { text: qsTr("Consulted:") }
            RowLayout {
                Layout.fillWidth: true
                AddButton { linkType: "C" }
                PillRow { objectName: "extProjectInspectorDefaultsRACI_C_PillRect" }
            }
            RowLabel { text: qsTr("Informed:") }
            RowLayout {
                Layout.fillWidth: true
                AddButton { linkType: "I" }
                PillRow { objectName: "extProjectInspectorDefaultsRACI_I_PillRect" }
            }

            SectionTitle { text: qsTr("HISTORY") }
            RowLabel { text: qsTr("Created:") }
            Label { text: pane.projectCreatedDTS }
            RowLabel { text: qsTr("Modified:") }
            Label { text: pane.projectModifiedDTS }
        }
    }

    // A press beside the open picker closes it.
    MouseArea {
        anchors.fill: parent
        z: 99
        visible: pickerPanel.visible
        onPressed: pane.closePickers()
    }

    // The open picker of the pane, in a balloon whose handle points at the
    // pressed control.
    Item {
        id: pickerPanel
        objectName: "projectSettingsPickerPanel"
        // "role" (a context picker of a role row), "parent", or "" (closed)
        property string kind: ""
        property string linkType: ""
        readonly property int handleDepth: 8
        visible: kind !== ""
        z: 100
        width: Math.min(Math.round(280 * pane.s), pane.width - Math.round(20 * pane.s))
        height: pickerColumn.implicitHeight + handleDepth + Math.round(20 * pane.s)

        // Below the control (above it when the pane has no room below), the
        // handle at the control's middle where the pane leaves room.
        property Item anchorItem: null
        property int direction: 1
        function placeBelow(item) {
            anchorItem = item
            place()
        }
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

        XAPopOverItem {
            objectName: "projectSettingsPickerBalloon"
            anchors.fill: parent
            direction: pickerPanel.direction
            showHandle: true
            color: "#f8ffffff"
        }
        Keys.onEscapePressed: pane.closePickers()

        ColumnLayout {
            id: pickerColumn
            anchors { left: parent.left; right: parent.right; top: parent.top }
            anchors.margins: Math.round(10 * pane.s)
            anchors.topMargin: (pickerPanel.direction === 1 ? pickerPanel.handleDepth : 0) + Math.round(10 * pane.s)
            spacing: Math.round(6 * pane.s)
            Label {
                Layout.fillWidth: true
                font.pixelSize: Math.round(11 * pane.s)
                font.weight: Font.DemiBold
                color: "#7a8190"
                text: pickerPanel.kind === "parent" ? qsTr("MOVE UNDER")
                      : ({ "O": qsTr("OWNER"), "B": qsTr("BOARD"), "P": qsTr("MANAGER"), "T": qsTr("TEAM"),
                           "": qsTr("DEFAULT CONTEXT"), "R": qsTr("RESPONSIBLE"), "A": qsTr("ACCOUNTABLE"),
                           "C": qsTr("CONSULTED"), "I": qsTr("INFORMED") })[pickerPanel.linkType]
            }
            PickerContextInline {
                id: raciPicker
                objectName: "extProjectInspectorRACIInPlacePickerSelector"
                Layout.fillWidth: true
                visible: pickerPanel.kind === "role" && pane.rolePickerFor(pickerPanel.linkType) === raciPicker
                displayForTask: false
                showTypeSwitch: false
                editable: !pane.projectIsReadOnly
                sf: pane.s
            }
            PickerContextInline {
                id: defaultsContextPicker
                objectName: "extProjectInspectorDefaultsContextInPlacePickerSelector"
                Layout.fillWidth: true
                visible: pickerPanel.kind === "role" && pane.rolePickerFor(pickerPanel.linkType) === defaultsContextPicker
                displayForTask: false
                showTypeSwitch: false
                editable: !pane.projectIsReadOnly
                sf: pane.s
            }
            PickerContextInline {
                id: defaultsRaciPicker
                objectName: "extProjectInspectorDefaultsRACIInPlacePickerSelector"
                Layout.fillWidth: true
                visible: pickerPanel.kind === "role" && pane.rolePickerFor(pickerPanel.linkType) === defaultsRaciPicker
                displayForTask: false
                showTypeSwitch: false
                editable: !pane.projectIsReadOnly
                sf: pane.s
            }
            PickerProjectInline {
                id: parentPicker
                objectName: "extInspectorProjectSettingsInPlacePickerSelector"
                Layout.fillWidth: true
                visible: pickerPanel.kind === "parent"
                movesProject: true
                includeInbox: false
                editable: !pane.projectIsReadOnly
                sf: pane.s
                onProjectChosen: pane.closePickers()
            }
        }
    }

    // The project's start or due date from a month calendar (kept at 09:00),
    // in a balloon below the date's field (above it when the pane has no
    // room below), the handle at the field.
    Popup {
        id: projectCalendarPopup
        objectName: "projectSettingsCalendarPopup"
        property string field: "start_dt"
        property int direction: 1
        function openFor(name, anchorItem) {
            field = name
            var below = anchorItem.mapToItem(pane, anchorItem.width / 2, anchorItem.height)
            // The balloon's height with its handle on either edge is the same.
            var h = projectCalendarPicker.height
            x = Math.max(0, Math.min(below.x - projectCalendarPicker.width / 2, pane.width - projectCalendarPicker.width))
            if (below.y + 2 + h <= pane.height) {
                direction = 1
                y = below.y + 2
            } else {
                direction = 2
                y = Math.max(0, below.y - anchorItem.height - 2 - h)
            }
            open()
        }
        padding: 0
        background: Item { }
        PickerCalendarDate {
            id: projectCalendarPicker
            objectName: "projectSettingsCalendarPicker"
            showHandle: true
            handleDirection: projectCalendarPopup.direction
            handler: pane.handler
            s: pane.s
            forProject: true
            fieldIndex: projectCalendarPopup.field
            pickedDate: projectCalendarPopup.field === "start_dt" ? startField.text : endField.text
            onDone: projectCalendarPopup.close()
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import com.plomvander.XATheme 1.0

// The task inspector beside the list: the selected task's completion,
// title, project, flags, dates, repeat rule, duration, kind, priority,
// protection level and progress; its contexts (pills by link type and the
// context picker), its subtasks, its note, its attachments and its progress
// history, and the task options ("..."). The work area controller
// (QtHandler) writes the task's values (item* properties) and calls
// initUIFromValues(); every control writes one field of that task through
// the controller.
Item {
    id: inspector
    objectName: "mapExtInspector"

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property real sf: 1.0
    property int selectionCount: 0
    property bool readOnly: false
    property bool useInPlacePickers: false

    // Values of the shown task, written by the controller.
    property string itemUID: ""
    property string itemTitle: ""
    property string itemProjectUID: ""
    property string itemProjectName: ""
    // The task's kanban list (empty: the backlog) and its name.
    property string itemKanbanUID: ""
    property string itemKanbanName: ""
    property string itemType: ""
    property bool itemCompleted: false
    property bool itemDeleted: false
    property bool itemReadOnly: false
    property int itemFlag: 0
    property int itemProgress: 0
    property int itemPriority: 0
    property int itemAIDType: 0
    property int itemProtectionLevel: 0
    property int itemDurationInMinutes: 0
    property string itemDuration: ""
    property string itemRepeatPattern: ""
    property string itemRepeatReviewDTS: ""
    property string itemReviewDTS: ""
    property string itemStartDTS: ""
    property string itemEndDTS: ""
    property string itemReviewLocalDTS: ""
    property string itemStartLocalDTS: ""
    property string itemEndLocalDTS: ""
    property string itemCompletedDTS: ""
    property bool itemHasNote: false
    property string itemNotePreview: ""
    property string itemNote: ""
    property var itemModelIndex: null
    property bool itemIsLoading: false
    property bool inspectorDarkUIStyle: false
    property string thumbnailImageSource: ""
    // Pill counts of the five link rows.
    property int contextPillCount: 0
    property int raci_R_PillCount: 0
    property int raci_A_PillCount: 0
    property int raci_C_PillCount: 0
    property int raci_I_PillCount: 0
    // The progress reports of the task, newest first.
    property var progressHistoryModel: null

    // A text of the inspector is being edited (the Edit menu acts on it).
    readonly property bool isEditing: titleInput.activeFocus || dateEditorField.activeFocus
                                      || progressResultsInput.activeFocus
    readonly property bool hasTask: selectionCount > 0 && itemUID !== ""
    readonly property bool editable: !readOnly && !itemReadOnly
    readonly property bool isImportant: (itemFlag & 1) !== 0
    readonly property bool isUrgent: (itemFlag & 2) !== 0
    readonly property color textColor: inspectorDarkUIStyle ? "#f3f4f6" : "#1f2430"
    readonly property color secondaryTextColor: inspectorDarkUIStyle ? "#c3c8d0" : "#4b5563"
    readonly property color mutedTextColor: inspectorDarkUIStyle ? "#b9bfca" : "#505663"
    readonly property color sectionColor: inspectorDarkUIStyle ? "#b4bac4" : "#5f6673"
    readonly property color hoverColor: inspectorDarkUIStyle ? "#3a404a" : "#eef3fc"
    readonly property color lineColor: inspectorDarkUIStyle ? "#454b55" : "#e3e6eb"
    readonly property color fieldColor: inspectorDarkUIStyle ? "#353a43" : "#f6f7f9"
    // The panel of the panel's own buttons (flat ones show it hovered,
    // focused or pressed), of the panel's tone, so their texts stay readable.
    readonly property color buttonColor: inspectorDarkUIStyle ? "#2b2f36" : "#eef0f3"
    // The marks of the "Important" and "Urgent" buttons while they are on.
    readonly property color importantColor: inspectorDarkUIStyle ? "#ff8a80" : "#a61b1b"
    readonly property color urgentColor: inspectorDarkUIStyle ? "#fbbf24" : "#92400e"
    readonly property int rowHeight: Math.round(26 * sf)
    // The width of the labels left of the controls: the widest label in the
    // language shown (at least 70), held to two fifths of the panel; a label
    // that is wider still wraps. The link rows of the contexts have their
    // own column.
    readonly property var rowLabels: [qsTr("Reminder"), qsTr("Start"), qsTr("Due"), qsTr("Repeat"), qsTr("Duration"),
                                      qsTr("Kind"), qsTr("Priority"), qsTr("Protection"), qsTr("Progress")]
    readonly property var linkLabels: [qsTr("Responsible"), qsTr("Accountable"), qsTr("Consulted"), qsTr("Informed")]
    function widestText(metrics, texts) {
        var widest = 0
        for (var i = 0; i < texts.length; ++i)
            widest = Math.max(widest, metrics.advanceWidth(texts[i]))
        return Math.ceil(widest) + 2
    }
    readonly property int labelWidth: Math.min(Math.max(Math.round(70 * sf), widestText(labelMetrics, rowLabels)),
                                               Math.round(width * 0.4))
    readonly property int linkLabelWidth: Math.min(Math.max(Math.round(70 * sf), widestText(linkLabelMetrics, linkLabels)),
                                                   Math.round(width * 0.45))
    FontMetrics { id: labelMetrics; font: XATheme.labelFontForDialog() }
    FontMetrics { id: linkLabelMetrics; font: XATheme.sublabelFontForDialog() }
    readonly property var durationPresets: [0, 5, 10, 15, 30, 45, 60, 90, 120, 180, 240, 480]

    // The date field being edited ("" none, "review_dt", "start_dt", "end_dt").
    property string editedDateField: ""

    // --- Called by the controller -----------------------------------------

    // A new task or new values: the controls and pickers follow them.
    function initUIFromValues() {
        if (!hasTask)
            return
        if (!titleInput.activeFocus)
            titleInput.text = itemTitle
        repeatKind.currentIndex = repeatKindIndex(itemRepeatPattern)
        repeatInterval.value = itemRepeatPattern.length >= 3 ? Math.max(1, parseInt(itemRepeatPattern.substr(1, 2), 10) || 1) : 1
        durationBox.model = durationChoices()
        durationBox.currentIndex = durationChoices().indexOf(itemDurationInMinutes)
        protectionBox.currentIndex = Math.max(0, Math.min(5, itemProtectionLevel))
        if (!progressSlider.pressed)
            progressSlider.value = itemProgress
        if (lastLoadedUID !== itemUID) {
            lastLoadedUID = itemUID
            editedDateField = ""
            projectPickerOpen = false
            lanePickerOpen = false
            addProgressOpen = false
            contextPicker.resetForNewItem()
            subtasksPicker.itemUID = itemUID
            subtasksPicker.projectUID = itemProjectUID
            subtasksPicker.resetForNewItem()
        } else if (!itemAccessoriesKept || subtasksPicker.projectUID !== itemProjectUID) {
            subtasksPicker.projectUID = itemProjectUID
            subtasksPicker.reload()
        }
        if (projectPickerOpen) {
            projectPicker.itemUID = itemUID
            projectPicker.currentProjectUID = itemProjectUID
        }
    }
    property string lastLoadedUID: ""
    // Set by the controller: the values come from an edit of the same task
    // that leaves its links, progress history, picture, lane and subtasks
    // as they are (none of them is read again).
    property bool itemAccessoriesKept: false
    property bool projectPickerOpen: false
    property bool lanePickerOpen: false
    property bool addProgressOpen: false

    // Closes the panel's open pickers (project, lane, date editor, task
    // options); true when one was open.
    function closePickers() {
        var was = projectPickerOpen || lanePickerOpen || editedDateField !== "" || taskOptionsPicker.opened
        projectPickerOpen = false
        lanePickerOpen = false
        editedDateField = ""
        taskOptionsPicker.close()
        // A field of a closed picker gives the focus back to the panel.
        if (was && holdsFocus())
            inspector.forceActiveFocus()
        return was
    }
    function holdsFocus() {
        for (var p = inspector.Window.activeFocusItem; p; p = p.parent)
            if (p === inspector)
                return true
        return false
    }
    // Escape inside the panel closes the picker open in it; with none
    // open the key goes on.
    Keys.onEscapePressed: function(event) {
        if (!closePickers())
            event.accepted = false
    }

    // Ends the title edit: the typed title is written.
    function deactivateEdit() {
        if (titleInput.activeFocus)
            commitTitle()
        if (titleInput.activeFocus || dateEditorField.activeFocus || progressResultsInput.activeFocus)
            inspector.forceActiveFocus()
    }
    function reviewAllDataForChanges() { if (titleInput.activeFocus) commitTitle() }
    function editTitle() {
        if (!hasTask || !editable)
            return
        titleInput.forceActiveFocus()
        titleInput.selectAll()
    }

    // The Edit menu's text commands, on the field being edited.
    function editedField() {
        if (titleInput.activeFocus) return titleInput
        if (dateEditorField.activeFocus) return dateEditorField
        if (progressResultsInput.activeFocus) return progressResultsInput
        return null
    }
    function hasSelectedText() { var f = editedField(); return f !== null && f.selectedText !== "" }
    function selectedText() { var f = editedField(); return f ? f.selectedText : "" }
    function deleteSelectedText() { var f = editedField(); if (f) f.remove(f.selectionStart, f.selectionEnd) }
    function pasteText(text) { var f = editedField(); if (f) f.insert(f.cursorPosition, text) }
    function undo() { var f = editedField(); if (f) f.undo() }
    function redo() { var f = editedField(); if (f) f.redo() }
    function isUndoAvailable() { var f = editedField(); return f !== null && f.canUndo }
    function isRedoAvailable() { var f = editedField(); return f !== null && f.canRedo }
    function selectAll() { var f = editedField(); if (f) f.selectAll() }

    function commitTitle() {
        var text = titleInput.text.trim()
        if (!handler || !editable || text === "" || text === itemTitle) {
            titleInput.text = itemTitle
            return
        }
        handler.selectedItemTitleChanged(text)
    }

    // "Add Subtask" where the list cannot show a new row in place: the
    // subtask field comes into view and takes the typing.
    function focusSubtaskField() {
        if (!hasTask || !editable)
            return
        var y = subtasksPicker.mapToItem(sections, 0, 0).y
        scroller.contentY = Math.max(0, Math.min(y - scroller.height / 3, scroller.contentHeight - scroller.height))
        subtasksPicker.focusFilter()
    }

    function showTaskOptions() {
        if (!handler || !hasTask)
            return
        taskOptionsPicker.showForList(handler.taskAutomateActionList(), taskOptionsButton)
    }

    function repeatKindIndex(pattern) {
        if (pattern === "")
            return 0
        var kinds = ["d", "w", "m", "y"]
        var k = kinds.indexOf(pattern.charAt(0))
        return k < 0 ? 0 : k + 1
    }

    function durationChoices() {
        var list = durationPresets.slice()
        if (list.indexOf(itemDurationInMinutes) < 0 && itemDurationInMinutes > 0) {
            list.push(itemDurationInMinutes)
            list.sort(function(a, b) { return a - b })
        }
        return list
    }

    function durationLabel(minutes) {
        if (minutes <= 0 || !handler)
            return qsTr("None")
        return handler.readableDuration(minutes)
    }

    // The anchor day of a new repeat rule: the day occurrences count from
    // (the start), else the due day, else the reminder, else today.
    function repeatAnchor() {
        var text = itemStartLocalDTS !== "" ? itemStartLocalDTS
                 : (itemEndLocalDTS !== "" ? itemEndLocalDTS : itemReviewLocalDTS)
        if (text === "")
            return new Date()
        return new Date(Number(text.substr(0, 4)), Number(text.substr(5, 2)) - 1, Number(text.substr(8, 2)))
    }

    function writeRepeat() {
        if (!handler || !editable)
            return
        var kinds = ["", "d", "w", "m", "y"]
        var kind = kinds[repeatKind.currentIndex]
        handler.repeatStringChanged(kind === "" ? "" : handler.repeatStringForKind(kind, repeatInterval.value, repeatAnchor()))
    }

    function localTextForField(field) {
        return field === "review_dt" ? itemReviewLocalDTS : (field === "start_dt" ? itemStartLocalDTS : itemEndLocalDTS)
    }

    // The local date-time text "yyyy-MM-dd HH:mm" as a Date (null when empty).
    function dateFromLocalText(text) {
        if (!text || text.length < 10)
            return null
        return new Date(Number(text.substr(0, 4)), Number(text.substr(5, 2)) - 1, Number(text.substr(8, 2)),
                        text.length >= 16 ? Number(text.substr(11, 2)) : 9, text.length >= 16 ? Number(text.substr(14, 2)) : 0)
    }
    // The duration wheels' "D:H:M" in minutes.
    function minutesFromDurationText(text) {
        var parts = String(text).split(":")
        if (parts.length !== 3)
            return -1
        return Number(parts[0]) * 1440 + Number(parts[1]) * 60 + Number(parts[2])
    }

    function openDateEditor(field) {
        if (!editable)
            return
        if (editedDateField === field) {
            editedDateField = ""
            return
        }
        editedDateField = field
        dateEditorField.text = localTextForField(field)
        dateEditorField.invalid = false
    }

    // Sets the edited date to a day from today, keeping its time of day.
    function setDateInDays(days) {
        var current = localTextForField(editedDateField)
        var time = current.length >= 16 ? current.substr(11, 5) : "09:00"
        var d = new Date()
        d.setDate(d.getDate() + days)
        writeDateText(Qt.formatDate(d, "yyyy-MM-dd") + " " + time)
    }

    function writeDateText(text) {
        if (!handler || editedDateField === "")
            return
        if (handler.setDateTextForCurrentTask(editedDateField, text)) {
            dateEditorField.invalid = false
            editedDateField = ""
        } else {
            dateEditorField.invalid = true
        }
    }

    function toggleImportant() {
        if (!handler || !editable)
            return
        handler.endEdit(true)
        handler.setImportantForItem(handler.indexForNodeUID(itemUID), !isImportant)
    }

    function toggleUrgent() {
        if (!handler || !editable)
            return
        handler.endEdit(true)
        handler.setUrgentForItem(handler.indexForNodeUID(itemUID), !isUrgent)
    }

    // --- Nothing selected ---------------------------------------------------

    Label {
        objectName: "inspectorNoSelection"
        anchors.centerIn: parent
        visible: !inspector.hasTask
        text: inspector.selectionCount > 1 ? qsTr("%n Tasks selected", "", inspector.selectionCount)
                                           : qsTr("No Task selected")
        font: XATheme.labelFontForDialog()
        color: inspector.mutedTextColor
    }

    ColumnLayout {
        anchors.fill: parent
        visible: inspector.hasTask
        spacing: Math.round(8 * inspector.sf)

        // --- the restore banner of a task in the trash ------------------
        Rectangle {
            objectName: "inspectorDeletedBanner"
            Layout.fillWidth: true
            visible: inspector.itemDeleted
            implicitHeight: bannerRow.implicitHeight + Math.round(10 * inspector.sf)
            radius: Math.round(4 * inspector.sf)
            color: inspector.inspectorDarkUIStyle ? "#5a3a3a" : "#fdecec"
            border.color: inspector.inspectorDarkUIStyle ? "#7a4a4a" : "#f5c2c2"
            RowLayout {
                id: bannerRow
                anchors { fill: parent; leftMargin: Math.round(8 * inspector.sf); rightMargin: Math.round(4 * inspector.sf) }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("Item deleted.")
                    font: XATheme.labelFontForDialog()
                    color: inspector.textColor
                }
                Button {
                    objectName: "inspectorRestoreButton"
                    text: qsTr("Restore")
                    font: XATheme.labelFontForDialog()
                    enabled: !inspector.readOnly
                    onClicked: if (inspector.handler) inspector.handler.undeleteItem(inspector.itemUID)
                }
            }
        }

        // --- header: completion, title, options ------------------------
        RowLayout {
            Layout.fillWidth: true
            spacing: Math.round(6 * inspector.sf)
            Rectangle {
                id: completeButton
                objectName: "inspectorCompleteButton"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Math.round(5 * inspector.sf)
                Layout.preferredWidth: Math.round(18 * inspector.sf)
                Layout.preferredHeight: Math.round(18 * inspector.sf)
                radius: width / 2
                color: inspector.itemCompleted ? "#3b82f6" : "transparent"
                border.width: Math.max(1, Math.round(1.5 * inspector.sf))
                border.color: inspector.itemCompleted ? "#3b82f6" : inspector.mutedTextColor
                opacity: inspector.editable ? 1.0 : 0.5
                Text {
                    anchors.centerIn: parent
                    visible: inspector.itemCompleted
                    text: "\u2713"
                    color: "white"
                    font.pixelSize: Math.round(12 * inspector.sf)
                    font.bold: true
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: inspector.editable
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (inspector.handler) inspector.handler.toggleCompletedForIndex(inspector.handler.indexForNodeUID(inspector.itemUID))
                }
                ToolTip.visible: completeMouseHover.hovered
                ToolTip.text: inspector.itemCompleted ? qsTr("Completed %1").arg(inspector.itemCompletedDTS) : qsTr("Complete")
                ToolTip.delay: 600
                HoverHandler { id: completeMouseHover }
            }
            TextArea {
                id: titleInput
                objectName: "inspectorTitle"
                Layout.fillWidth: true
                text: inspector.itemTitle
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: !inspector.editable
                selectByMouse: true
                font: XATheme.headerFontForPopOver()
                color: inspector.itemCompleted ? inspector.mutedTextColor : inspector.textColor
                leftPadding: Math.round(4 * inspector.sf)
                rightPadding: Math.round(4 * inspector.sf)
                topPadding: Math.round(3 * inspector.sf)
                bottomPadding: Math.round(3 * inspector.sf)
                placeholderText: qsTr("Title")
                background: Rectangle {
                    radius: Math.round(3 * inspector.sf)
                    color: titleInput.activeFocus ? inspector.fieldColor : "transparent"
                    border.color: titleInput.activeFocus ? "#8fb3ee" : "transparent"
                }
                Keys.onReturnPressed: { inspector.commitTitle(); inspector.forceActiveFocus() }
                Keys.onEnterPressed: { inspector.commitTitle(); inspector.forceActiveFocus() }
                Keys.onEscapePressed: { text = inspector.itemTitle; inspector.forceActiveFocus() }
                onActiveFocusChanged: if (!activeFocus && text !== inspector.itemTitle) inspector.commitTitle()
            }
            ToolButton {
                id: taskOptionsButton
                objectName: "inspectorTaskOptionsButton"
                Layout.alignment: Qt.AlignTop
                text: "..."
                font.bold: true
                palette.buttonText: inspector.textColor
                palette.button: inspector.buttonColor
                enabled: !inspector.readOnly
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Task Options")
                ToolTip.delay: 600
                onClicked: inspector.showTaskOptions()
            }
            ToolButton {
                objectName: "inspectorShareButton"
                Layout.alignment: Qt.AlignTop
                text: "\u2709"
                palette.buttonText: inspector.textColor
                palette.button: inspector.buttonColor
                enabled: inspector.hasTask
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Send Task by Email")
                ToolTip.delay: 600
                onClicked: if (inspector.handler) inspector.handler.qmlShareCurrentTaskButtonPressed()
            }
        }

        // --- project and flags --------------------------------------------
        RowLayout {
            Layout.fillWidth: true
            spacing: Math.round(6 * inspector.sf)
            Button {
                id: projectButton
                objectName: "inspectorProjectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: inspector.rowHeight
                flat: true
                palette.button: inspector.buttonColor
                enabled: inspector.editable
                font: XATheme.sublabelFontForDialog()
                contentItem: RowLayout {
                    spacing: Math.round(4 * inspector.sf)
                    Label {
                        objectName: "inspectorProjectName"
                        Layout.fillWidth: true
                        text: inspector.itemProjectName !== "" ? inspector.itemProjectName : qsTr("Inbox")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: XATheme.sublabelFontForDialog()
                        color: inspector.secondaryTextColor
                    }
                    Label {
                        text: inspector.projectPickerOpen ? "\u25B4" : "\u25BE"
                        font.pixelSize: Math.round(10 * inspector.sf)
                        color: inspector.mutedTextColor
                    }
                }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Move to another project")
                ToolTip.delay: 600
                onClicked: {
                    inspector.projectPickerOpen = !inspector.projectPickerOpen
                    if (inspector.projectPickerOpen) {
                        projectPicker.itemUID = inspector.itemUID
                        projectPicker.currentProjectUID = inspector.itemProjectUID
                        projectPicker.resetForNewItem()
                    }
                }
            }
            Button {
                objectName: "inspectorImportantButton"
                Layout.preferredHeight: inspector.rowHeight
                Layout.preferredWidth: Math.max(Math.round(30 * inspector.sf), implicitContentWidth + leftPadding + rightPadding)
                text: "!"
                font.bold: true
                checked: inspector.isImportant
                enabled: inspector.editable
                palette.buttonText: checked ? inspector.importantColor : inspector.secondaryTextColor
                palette.button: inspector.buttonColor
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Important")
                ToolTip.delay: 600
                onClicked: inspector.toggleImportant()
            }
            Button {
                objectName: "inspectorUrgentButton"
                Layout.preferredHeight: inspector.rowHeight
                Layout.preferredWidth: Math.max(Math.round(30 * inspector.sf), implicitContentWidth + leftPadding + rightPadding)
                text: "\u25CF"
                checked: inspector.isUrgent
                enabled: inspector.editable
                palette.buttonText: checked ? inspector.urgentColor : inspector.secondaryTextColor
                palette.button: inspector.buttonColor
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Urgent")
                ToolTip.delay: 600
                onClicked: inspector.toggleUrgent()
            }
        }

        PickerProjectInline {
            id: projectPicker
            objectName: "extInspectorProjectInPlacePickerSelector"
            Layout.fillWidth: true
            visible: inspector.projectPickerOpen
            sf: inspector.sf
            editable: inspector.editable
            textColor: inspector.textColor
            secondaryTextColor: inspector.secondaryTextColor
            mutedTextColor: inspector.mutedTextColor
            hoverColor: inspector.hoverColor
            onProjectChosen: inspector.projectPickerOpen = false
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: inspector.lineColor }

        Flickable {
            id: scroller
            objectName: "inspectorScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: sections.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { }

            ColumnLayout {
                id: sections
                width: scroller.width - Math.round(8 * inspector.sf)
                spacing: Math.round(6 * inspector.sf)

                // --- dates ---------------------------------------------
                InspectorSectionLabel { text: qsTr("DATES"); sf: inspector.sf; color: inspector.sectionColor }
                Repeater {
                    model: [
                        { field: "review_dt", label: inspector.rowLabels[0], name: "inspectorDateReview" },
                        { field: "start_dt", label: inspector.rowLabels[1], name: "inspectorDateStart" },
                        { field: "end_dt", label: inspector.rowLabels[2], name: "inspectorDateEnd" }
                    ]
                    delegate: RowLayout {
                        Layout.fillWidth: true
                        spacing: Math.round(6 * inspector.sf)
                        readonly property string shown: modelData.field === "review_dt" ? inspector.itemReviewDTS
                                                        : (modelData.field === "start_dt" ? inspector.itemStartDTS : inspector.itemEndDTS)
                        Label {
                            Layout.preferredWidth: inspector.labelWidth
                            text: modelData.label
                            wrapMode: Text.Wrap
                            font: XATheme.labelFontForDialog()
                            color: inspector.secondaryTextColor
                        }
                        Button {
                            objectName: modelData.name
                            Layout.fillWidth: true
                            Layout.preferredHeight: inspector.rowHeight
                            flat: true
                            enabled: inspector.editable
                            checked: inspector.editedDateField === modelData.field
                            readonly property string shownText: parent.shown
                            text: shownText !== "" ? shownText : qsTr("None")
                            font: XATheme.labelFontForDialog()
                            leftPadding: Math.round(6 * inspector.sf)
                            // The date being edited is marked, its text stays readable.
                            background: Rectangle {
                                radius: Math.round(4 * inspector.sf)
                                color: parent.checked || parent.hovered ? inspector.hoverColor : "transparent"
                            }
                            contentItem: Label {
                                text: parent.text
                                font: parent.font
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                verticalAlignment: Text.AlignVCenter
                                color: parent.shownText !== "" ? inspector.textColor : inspector.mutedTextColor
                            }
                            onClicked: inspector.openDateEditor(modelData.field)
                        }
                    }
                }
                ColumnLayout {
                    objectName: "inspectorDateEditor"
                    Layout.fillWidth: true
                    visible: inspector.editedDateField !== ""
                    spacing: Math.round(4 * inspector.sf)
                    TextField {
                        id: dateEditorField
                        objectName: "inspectorDateEditorField"
                        property bool invalid: false
                        Layout.fillWidth: true
                        placeholderText: qsTr("YYYY-MM-DD HH:MM")
                        selectByMouse: true
                        font: XATheme.labelFontForDialog()
                        color: invalid ? "#c62828" : inspector.textColor
                        onTextEdited: invalid = false
                        onAccepted: inspector.writeDateText(text)
                        Keys.onEscapePressed: inspector.editedDateField = ""
                    }
                    // Each button as wide as its text; those that do not fit
                    // beside the others go to the next line.
                    Flow {
                        objectName: "inspectorDateQuickButtons"
                        Layout.fillWidth: true
                        spacing: Math.round(4 * inspector.sf)
                        Repeater {
                            model: [
                                { label: qsTr("Today"), days: 0 },
                                { label: qsTr("Tomorrow"), days: 1 },
                                { label: qsTr("Next Week"), days: 7 }
                            ]
                            delegate: Button {
                                objectName: "inspectorDateQuick" + modelData.days
                                implicitWidth: Math.max(Math.round(48 * inspector.sf),
                                                        implicitContentWidth + leftPadding + rightPadding)
                                text: modelData.label
                                font: XATheme.sublabelFontForDialog()
                                onClicked: inspector.setDateInDays(modelData.days)
                            }
                        }
                        Button {
                            objectName: "inspectorDateClear"
                            implicitWidth: Math.max(Math.round(48 * inspector.sf),
                                                    implicitContentWidth + leftPadding + rightPadding)
                            text: qsTr("Clear")
                            font: XATheme.sublabelFontForDialog()
                            onClicked: inspector.writeDateText("")
                        }
                    }
                    // The reminder on wheels (a tumbler, or inline wheels when
                    // the preferences ask for pickers in place), start and due
                    // dates from a month calendar.
                    Loader {
                        id: datePickerLoader
                        objectName: "inspectorDatePicker"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: Math.round(4 * inspector.sf)
                        active: inspector.editedDateField !== ""
                        sourceComponent: inspector.editedDateField === "review_dt"
                                         ? (inspector.useInPlacePickers ? reviewInlinePicker : reviewTumblerPicker)
                                         : calendarDatePicker
                    }
                }

                // --- repeat and duration ---------------------------------
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Math.round(6 * inspector.sf)
                    Label {
                        Layout.preferredWidth: inspector.labelWidth
                        text: inspector.rowLabels[3]
                        wrapMode: Text.Wrap
                        font: XATheme.labelFontForDialog()
                        color: inspector.secondaryTextColor
                    }
                    ComboBox {
                        id: repeatKind
                        objectName: "inspectorRepeatKind"
                        Layout.fillWidth: true
                        Layout.preferredHeight: inspector.rowHeight
                        enabled: inspector.editable
                        font: XATheme.labelFontForDialog()
                        model: [qsTr("Never"), qsTr("Daily"), qsTr("Weekly"), qsTr("Monthly"), qsTr("Yearly")]
                        onActivated: inspector.writeRepeat()
                    }
                }
                // Under the picker: the interval and the rule in words. The
                // line keeps its height with or without a rule, so choosing or
                // clearing a rule moves no control below it.
                RowLayout {
                    objectName: "inspectorRepeatLine"
                    readonly property int reservedHeight: Math.max(inspector.rowHeight, Math.ceil(2 * linkLabelMetrics.height))
                    Layout.fillWidth: true
                    Layout.leftMargin: inspector.labelWidth + Math.round(6 * inspector.sf)
                    Layout.minimumHeight: reservedHeight
                    Layout.maximumHeight: reservedHeight
                    spacing: Math.round(6 * inspector.sf)
                    SpinBox {
                        id: repeatInterval
                        objectName: "inspectorRepeatInterval"
                        visible: repeatKind.currentIndex > 0
                        Layout.preferredWidth: Math.round(64 * inspector.sf)
                        Layout.preferredHeight: inspector.rowHeight
                        from: 1
                        to: 99
                        editable: true
                        enabled: inspector.editable
                        font: XATheme.labelFontForDialog()
                        onValueModified: inspector.writeRepeat()
                    }
                    Label {
                        objectName: "inspectorRepeatText"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        verticalAlignment: Text.AlignVCenter
                        text: inspector.itemRepeatPattern !== "" ? inspector.itemRepeatReviewDTS : ""
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: XATheme.sublabelFontForDialog()
                        color: inspector.mutedTextColor
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Math.round(6 * inspector.sf)
                    Label {
                        Layout.preferredWidth: inspector.labelWidth
                        text: inspector.rowLabels[4]
                        wrapMode: Text.Wrap
                        font: XATheme.labelFontForDialog()
                        color: inspector.secondaryTextColor
                    }
                    ComboBox {
                        id: durationBox
                        objectName: "inspectorDuration"
                        Layout.fillWidth: true
                        Layout.preferredHeight: inspector.rowHeight
                        enabled: inspector.editable
                        font: XATheme.labelFontForDialog()
                        model: inspector.durationPresets
                        displayText: inspector.durationLabel(currentIndex >= 0 ? model[currentIndex] : 0)
                        delegate: ItemDelegate {
                            width: durationBox.width
                            text: inspector.durationLabel(modelData)
                            font: XATheme.labelFontForDialog()
                            highlighted: durationBox.highlightedIndex === index
                        }
                        onActivated: if (inspector.handler) inspector.handler.selectedItemDurationChanged(model[index])
                    }
                    ToolButton {
                        objectName: "inspectorDurationWheelsButton"
                        Layout.preferredHeight: inspector.rowHeight
                        Layout.preferredWidth: inspector.rowHeight
                        enabled: inspector.editable
                        checkable: true
                        checked: durationWheels.visible
                        palette.buttonText: inspector.textColor
                        palette.button: inspector.buttonColor
                        text: "\u22ef"
                        font: XATheme.labelFontForDialog()
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Days, hours and minutes")
                        onClicked: {
                            durationWheels.visible = !durationWheels.visible
                            if (durationWheels.visible) {
                                var m = Math.max(0, inspector.itemDurationInMinutes)
                                durationWheels.preset(Math.floor(m / 1440), Math.floor((m % 1440) / 60), m % 60)
                            }
                        }
                    }
                }
                PickerDurationInline {
                    id: durationWheels
                    objectName: "inspectorDurationWheels"
                    Layout.alignment: Qt.AlignHCenter
                    visible: false
                    handler: inspector.handler
                    s: inspector.sf
                    dark: inspector.inspectorDarkUIStyle
                    readOnly: !inspector.editable
                    onDurationPicked: {
                        var minutes = inspector.minutesFromDurationText(duration)
                        if (minutes >= 0 && inspector.handler)
                            inspector.handler.selectedItemDurationChanged(minutes)
                    }
                }

                // --- kind, priority, protection ------------------------
                InspectorSectionLabel { text: qsTr("PROPERTIES"); sf: inspector.sf; color: inspector.sectionColor; Layout.topMargin: Math.round(6 * inspector.sf) }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Math.round(6 * inspector.sf)
                    Label {
                        Layout.preferredWidth: inspector.labelWidth
                        text: inspector.rowLabels[5]
                        wrapMode: Text.Wrap
                        font: XATheme.labelFontForDialog()
                        color: inspector.secondaryTextColor
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Repeater {
                            model: [qsTr("Action"), qsTr("Info"), qsTr("Decision")]
                            delegate: Button {
                                objectName: "inspectorKind" + index
                                Layout.fillWidth: true
                                Layout.preferredWidth: Math.round(40 * inspector.sf)
                                // never narrower than its text in the language shown
                                Layout.minimumWidth: implicitContentWidth + leftPadding + rightPadding
                                Layout.preferredHeight: inspector.rowHeight
                                leftPadding: Math.round(2 * inspector.sf)
                                rightPadding: Math.round(2 * inspector.sf)
                                text: modelData
                                checked: inspector.itemAIDType === index
                                enabled: inspector.editable
                                font.family: XATheme.baseFontFamily
                                font.pixelSize: Math.round(11 * inspector.sf)
                                onClicked: if (inspector.handler) inspector.handler.selectedItemAIDChanged(index)
                            }
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Math.round(6 * inspector.sf)
                    Label {
                        Layout.preferredWidth: inspector.labelWidth
                        text: inspector.rowLabels[6]
                        wrapMode: Text.Wrap
                        font: XATheme.labelFontForDialog()
                        color: inspector.secondaryTextColor
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Repeater {
                            model: [qsTr("Low"), qsTr("Normal"), qsTr("Medium"), qsTr("High")]
                            delegate: Button {
                                objectName: "inspectorPriority" + index
                                Layout.fillWidth: true
                                Layout.preferredWidth: Math.round(40 * inspector.sf)
                                // never narrower than its text in the language shown
                                Layout.minimumWidth: implicitContentWidth + leftPadding + rightPadding
                                Layout.preferredHeight: inspector.rowHeight
                                leftPadding: Math.round(2 * inspector.sf)
                                rightPadding: Math.round(2 * inspector.sf)
                                text: modelData
                                checked: inspector.itemPriority === index
                                enabled: inspector.editable
                                font.family: XATheme.baseFontFamily
                                font.pixelSize: Math.round(11 * inspector.sf)
                                onClicked: if (inspector.handler) inspector.handler.selectedItemPriorityChanged(index)
                            }
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Math.round(6 * inspector.sf)
                    Label {
                        Layout.preferredWidth: inspector.labelWidth
                        text: inspector.rowLabels[7]
                        wrapMode: Text.Wrap
                        font: XATheme.labelFontForDialog()
                        color: inspector.secondaryTextColor
                    }
                    ComboBox {
                        id: protectionBox
                        objectName: "inspectorProtection"
                        Layout.fillWidth: true
                        Layout.preferredHeight: inspector.rowHeight
                        enabled: inspector.editable
                        font: XATheme.labelFontForDialog()
                        model: [qsTr("L0: Unclassified"), qsTr("L1: Controlled Unclassified"), qsTr("L2: Restricted"),
                                qsTr("L3: Confidential"), qsTr("L4: Secret"), qsTr("L5: Top Secret")]
                        onActivated: if (inspector.handler) inspector.handler.selectedItemProtectionLevelChanged(index)
                    }
                }

                // --- progress -------------------------------------------
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Math.round(6 * inspector.sf)
                    Label {
                        Layout.preferredWidth: inspector.labelWidth
                        text: inspector.rowLabels[8]
                        wrapMode: Text.Wrap
                        font: XATheme.labelFontForDialog()
                        color: inspector.secondaryTextColor
                    }
                    Slider {
                        id: progressSlider
                        objectName: "inspectorProgressSlider"
                        Layout.fillWidth: true
                        from: 0
                        to: 100
                        stepSize: 5
                        snapMode: Slider.SnapAlways
                        enabled: inspector.editable
                        onPressedChanged: if (!pressed && inspector.handler && Math.round(value) !== inspector.itemProgress) inspector.handler.selectedItemProgressChanged(Math.round(value))
                    }
                    Label {
                        objectName: "inspectorProgressValue"
                        Layout.preferredWidth: Math.round(34 * inspector.sf)
                        horizontalAlignment: Text.AlignRight
                        text: Math.round(progressSlider.value) + "%"
                        font: XATheme.labelFontForDialog()
                        color: inspector.textColor
                    }
                }

                // --- kanban list ------------------------------------------
                InspectorSectionLabel { text: qsTr("KANBAN LIST"); sf: inspector.sf; color: inspector.sectionColor; Layout.topMargin: Math.round(6 * inspector.sf); visible: inspector.itemProjectUID !== "" }
                Button {
                    objectName: "inspectorKanbanButton"
                    visible: inspector.itemProjectUID !== ""
                    Layout.fillWidth: true
                    Layout.preferredHeight: inspector.rowHeight
                    flat: true
                    palette.button: inspector.buttonColor
                    enabled: inspector.editable
                    font: XATheme.sublabelFontForDialog()
                    contentItem: RowLayout {
                        spacing: Math.round(4 * inspector.sf)
                        Label {
                            objectName: "inspectorKanbanName"
                            Layout.fillWidth: true
                            text: inspector.itemKanbanName !== "" ? inspector.itemKanbanName : qsTr("Backlog")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: XATheme.sublabelFontForDialog()
                            color: inspector.secondaryTextColor
                        }
                        Label {
                            text: inspector.lanePickerOpen ? "\u25B4" : "\u25BE"
                            font.pixelSize: Math.round(10 * inspector.sf)
                            color: inspector.mutedTextColor
                        }
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Move to another kanban list")
                    ToolTip.delay: 600
                    onClicked: {
                        inspector.lanePickerOpen = !inspector.lanePickerOpen
                        if (inspector.lanePickerOpen) {
                            lanePicker.itemKanbanUID = inspector.itemKanbanUID !== "" ? inspector.itemKanbanUID
                                                                                       : "INTERNAL SWIMLANE BACKLOG"
                            lanePicker.reload()
                        }
                    }
                }
                PickerKanbanInline {
                    id: lanePicker
                    objectName: "extInspectorKanbanInPlacePickerSelector"
                    Layout.fillWidth: true
                    visible: inspector.lanePickerOpen && inspector.itemProjectUID !== ""
                    sf: inspector.sf
                    editable: inspector.editable
                    itemUID: inspector.itemUID
                    itemProjectUID: inspector.itemProjectUID
                    textColor: inspector.textColor
                    mutedTextColor: inspector.mutedTextColor
                    hoverColor: inspector.hoverColor
                    maximumListHeight: Math.round(160 * inspector.sf)
                    onLaneChanged: inspector.lanePickerOpen = false
                }

                // --- contexts -------------------------------------------
                InspectorSectionLabel { text: qsTr("CONTEXTS"); sf: inspector.sf; color: inspector.sectionColor; Layout.topMargin: Math.round(6 * inspector.sf) }
                Flow {
                    objectName: "extInspectorContextPillRect"
                    Layout.fillWidth: true
                    visible: inspector.contextPillCount > 0
                    spacing: Math.round(4 * inspector.sf)
                    property int pillHeight: Math.round(18 * inspector.sf)
                }
                Repeater {
                    model: [
                        { type: "R", label: inspector.linkLabels[0], name: "extInspectorRACI_R_PillRect" },
                        { type: "A", label: inspector.linkLabels[1], name: "extInspectorRACI_A_PillRect" },
                        { type: "C", label: inspector.linkLabels[2], name: "extInspectorRACI_C_PillRect" },
                        { type: "I", label: inspector.linkLabels[3], name: "extInspectorRACI_I_PillRect" }
                    ]
                    delegate: RowLayout {
                        Layout.fillWidth: true
                        readonly property int pills: modelData.type === "R" ? inspector.raci_R_PillCount
                                                     : modelData.type === "A" ? inspector.raci_A_PillCount
                                                     : modelData.type === "C" ? inspector.raci_C_PillCount
                                                     : inspector.raci_I_PillCount
                        visible: pills > 0
                        spacing: Math.round(6 * inspector.sf)
                        Label {
                            Layout.preferredWidth: inspector.linkLabelWidth
                            Layout.alignment: Qt.AlignTop
                            text: modelData.label
                            wrapMode: Text.Wrap
                            font: XATheme.sublabelFontForDialog()
                            color: inspector.secondaryTextColor
                        }
                        Flow {
                            objectName: modelData.name
                            Layout.fillWidth: true
                            spacing: Math.round(4 * inspector.sf)
                            property int pillHeight: Math.round(18 * inspector.sf)
                        }
                    }
                }
                PickerContextInline {
                    id: contextPicker
                    textColor: inspector.textColor
                    secondaryTextColor: inspector.secondaryTextColor
                    mutedTextColor: inspector.mutedTextColor
                    hoverColor: inspector.hoverColor
                    objectName: "extInspectorContextInPlacePickerSelector"
                    Layout.fillWidth: true
                    sf: inspector.sf
                    editable: inspector.editable
                    maximumListHeight: Math.round(160 * inspector.sf)
                    onAssignmentChanged: if (inspector.handler) inspector.handler.loadInspectorValues()
                }

                // --- subtasks ------------------------------------------
                InspectorSectionLabel { text: qsTr("SUBTASKS"); sf: inspector.sf; color: inspector.sectionColor; Layout.topMargin: Math.round(6 * inspector.sf) }
                PickerSubtasksInline {
                    id: subtasksPicker
                    textColor: inspector.textColor
                    secondaryTextColor: inspector.secondaryTextColor
                    mutedTextColor: inspector.mutedTextColor
                    hoverColor: inspector.hoverColor
                    objectName: "extInspectorSubtasksInPlacePickerSelector"
                    Layout.fillWidth: true
                    sf: inspector.sf
                    editable: inspector.editable
                }

                // --- note -------------------------------------------------
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: Math.round(6 * inspector.sf)
                    InspectorSectionLabel { text: qsTr("NOTE"); sf: inspector.sf; color: inspector.sectionColor; Layout.fillWidth: true }
                    ToolButton {
                        objectName: "inspectorClearNoteButton"
                        visible: inspector.itemHasNote
                        enabled: inspector.editable
                        palette.buttonText: inspector.textColor
                        palette.button: inspector.buttonColor
                        text: qsTr("Clear")
                        font: XATheme.sublabelFontForDialog()
                        onClicked: {
                            if (!inspector.handler)
                                return
                            inspector.handler.endEdit(true)
                            if (inspector.itemHasNote)
                                inspector.handler.clearCommentForItem(inspector.itemUID)
                        }
                    }
                }
                Rectangle {
                    objectName: "inspectorNoteArea"
                    Layout.fillWidth: true
                    implicitHeight: Math.max(Math.round(54 * inspector.sf), notePreview.implicitHeight + Math.round(14 * inspector.sf))
                    radius: Math.round(4 * inspector.sf)
                    color: noteMouse.containsMouse ? inspector.hoverColor : inspector.fieldColor
                    border.color: inspector.lineColor
                    Label {
                        id: notePreview
                        anchors { fill: parent; margins: Math.round(7 * inspector.sf) }
                        text: inspector.itemHasNote ? inspector.itemNotePreview : qsTr("Add a note...")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 6
                        elide: Text.ElideRight
                        font: XATheme.labelFontForDialog()
                        color: inspector.itemHasNote ? inspector.textColor : inspector.mutedTextColor
                    }
                    MouseArea {
                        id: noteMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            if (!inspector.handler)
                                return
                            inspector.handler.endEdit(true)
                            inspector.handler.showCommentInspectorForItem(inspector.itemUID)
                        }
                    }
                }

                // --- attachments -------------------------------------
                InspectorAttachments { Layout.fillWidth: true; Layout.topMargin: Math.round(6 * inspector.sf); itemUID: inspector.itemUID; thumbnailSource: inspector.thumbnailImageSource; sf: inspector.sf; editable: inspector.editable; textColor: inspector.textColor; mutedTextColor: inspector.mutedTextColor; sectionColor: inspector.sectionColor; hoverColor: inspector.hoverColor }

                // --- progress history --------------------------------
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: Math.round(6 * inspector.sf)
                    InspectorSectionLabel { text: qsTr("PROGRESS"); sf: inspector.sf; color: inspector.sectionColor; Layout.fillWidth: true }
                    ToolButton {
                        objectName: "inspectorAddProgressButton"
                        enabled: inspector.editable
                        palette.buttonText: inspector.textColor
                        palette.button: inspector.buttonColor
                        text: inspector.addProgressOpen ? qsTr("Cancel") : qsTr("Add Progress")
                        font: XATheme.sublabelFontForDialog()
                        onClicked: {
                            inspector.addProgressOpen = !inspector.addProgressOpen
                            if (inspector.addProgressOpen) {
                                progressResultsInput.text = ""
                                progressPercentInput.value = inspector.itemProgress
                                progressResultsInput.forceActiveFocus()
                            }
                        }
                    }
                }
                ColumnLayout {
                    objectName: "inspectorAddProgressForm"
                    Layout.fillWidth: true
                    visible: inspector.addProgressOpen
                    spacing: Math.round(4 * inspector.sf)
                    TextField {
                        id: progressResultsInput
                        objectName: "inspectorProgressResults"
                        Layout.fillWidth: true
                        placeholderText: qsTr("What was done?")
                        selectByMouse: true
                        font: XATheme.labelFontForDialog()
                        onAccepted: addProgressButton.clicked()
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        SpinBox {
                            id: progressPercentInput
                            objectName: "inspectorProgressPercent"
                            from: 0
                            to: 100
                            stepSize: 5
                            editable: true
                            font: XATheme.labelFontForDialog()
                            textFromValue: function(value) { return value + "%" }
                            valueFromText: function(text) { return parseInt(text, 10) || 0 }
                        }
                        Item { Layout.fillWidth: true }
                        Button {
                            id: addProgressButton
                            objectName: "inspectorAddProgressConfirm"
                            text: qsTr("Add")
                            font: XATheme.labelFontForDialog()
                            onClicked: {
                                if (!inspector.handler)
                                    return
                                inspector.handler.addProgress(inspector.itemUID, progressPercentInput.value, progressResultsInput.text)
                                inspector.addProgressOpen = false
                            }
                        }
                    }
                }
                Repeater {
                    id: progressHistory
                    objectName: "inspectorProgressHistory"
                    model: inspector.progressHistoryModel
                    delegate: MapExtProgressHistoryItemView {
                        objectName: "progressHistoryEntry"
                        Layout.fillWidth: true
                        sf: inspector.sf
                        textColor: inspector.textColor
                        secondaryTextColor: inspector.secondaryTextColor
                        mutedTextColor: inspector.mutedTextColor
                        processedby: model.processedBy !== undefined ? model.processedBy : ""
                        results: model.results !== undefined ? model.results : ""
                        progresspercent: model.progressPercent !== undefined ? model.progressPercent : ""
                        entrydts: model.entryDTS !== undefined ? model.entryDTS : ""
                        stepUID: model.uid !== undefined ? model.uid : ""
                    }
                }
                Label {
                    objectName: "inspectorNoProgress"
                    visible: progressHistory.count === 0
                    text: qsTr("No progress reports")
                    font: XATheme.labelFontForDialog()
                    color: inspector.mutedTextColor
                }
                Item { Layout.preferredHeight: Math.round(8 * inspector.sf) }
            }
        }
    }

    PickerForActionList {
        id: taskOptionsPicker
        objectName: "inspectorTaskOptionsPicker"
        sf: inspector.sf
        onSelectionChanged: if (inspector.handler) inspector.handler.taskAutomateActionListSelectionChanged(action, inspector.itemUID)
    }

    // --- the date pickers of the date editor ---------------------------------
    Component {
        id: reviewTumblerPicker
        PickerReviewDateTumbler {
            width: Math.min(Math.round(300 * inspector.sf), sections.width)
            handler: inspector.handler
            s: inspector.sf
            dark: inspector.inspectorDarkUIStyle
            readOnly: !inspector.editable
            Component.onCompleted: {
                var d = inspector.dateFromLocalText(inspector.itemReviewLocalDTS)
                var row = inspector.handler ? inspector.handler.dayPickerIndexForLocalDate(inspector.itemReviewLocalDTS) : 700
                preset(row - 700, d ? d.getHours() : 9, d ? d.getMinutes() : 0)
            }
            onDone: inspector.editedDateField = ""
        }
    }
    Component {
        id: reviewInlinePicker
        PickerReviewDateInlineForRT {
            handler: inspector.handler
            s: inspector.sf
            dark: inspector.inspectorDarkUIStyle
            readOnly: !inspector.editable
            width: implicitWidth
            height: implicitHeight
            Component.onCompleted: {
                var d = inspector.dateFromLocalText(inspector.itemReviewLocalDTS) || new Date()
                preset(d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes())
            }
        }
    }
    Component {
        id: calendarDatePicker
        PickerCalendarDate {
            handler: inspector.handler
            s: inspector.sf
            dark: inspector.inspectorDarkUIStyle
            readOnly: !inspector.editable
            fieldIndex: inspector.editedDateField
            pickedDate: inspector.localTextForField(inspector.editedDateField).substr(0, 10)
            onDone: inspector.editedDateField = ""
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import com.plomvander.XATheme 1.0
import "../TaskPanel"

// The task panel beside the list: the selected task's completion, title,
// project, flags, dates, repeat rule, duration, kind, priority, protection
// level and progress; its contexts (pills by link type and the context
// picker), its subtasks, its note, its attachments and its progress
// history, and the task options ("..."). The sections (QMLUI/TaskPanel)
// bind to the panel's controller (TaskPanel: the shown task's values);
// every control writes one field through its setField.
Item {
    id: inspector
    objectName: "mapExtInspector"

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property QtObject panel: typeof TaskPanel !== "undefined" && TaskPanel ? TaskPanel : noTask
    TaskPanelNoTask { id: noTask }
    property real sf: 1.0
    property int selectionCount: 0
    property bool readOnly: false

    // A text of the inspector is being edited (the Edit menu acts on it).
    // Set by the work area once the first list is drawn: the sections are made then.
    property bool laterPartsLoaded: false
    // The sections once made (see sectionsLoader), null until then.
    readonly property Item parts: sectionsLoader.item
    readonly property bool isEditing: parts !== null && (parts.titleRow.titleInput.activeFocus || parts.dates.editorField.activeFocus
                                                         || parts.progressHistory.resultsInput.activeFocus)
    readonly property bool hasTask: selectionCount > 0 && panel.uid !== ""
    readonly property bool editable: !readOnly && !panel.readOnly
    readonly property bool dark: panel.darkStyle
    readonly property color textColor: dark ? "#f3f4f6" : "#1f2430"
    readonly property color secondaryTextColor: dark ? "#c3c8d0" : "#4b5563"
    readonly property color mutedTextColor: dark ? "#b9bfca" : "#505663"
    readonly property color sectionColor: dark ? "#b4bac4" : "#5f6673"
    readonly property color hoverColor: dark ? "#3a404a" : "#eef3fc"
    readonly property color lineColor: dark ? "#454b55" : "#e3e6eb"
    readonly property color fieldColor: dark ? "#353a43" : "#f6f7f9"
    // The panel of the panel's own buttons (flat ones show it hovered,
    // focused or pressed), of the panel's tone, so their texts stay readable.
    readonly property color buttonColor: dark ? "#2b2f36" : "#eef0f3"
    // The marks of the "Important" and "Urgent" buttons while they are on.
    readonly property color importantColor: dark ? "#ff8a80" : "#a61b1b"
    readonly property color urgentColor: dark ? "#fbbf24" : "#92400e"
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

    // The date field being edited ("" none, "review_dt", "start_dt", "end_dt").
    property string editedDateField: ""
    property bool projectPickerOpen: false
    property bool lanePickerOpen: false
    property bool addProgressOpen: false
    property string lastLoadedUID: ""

    // The controller makes the pills in this panel's rows and asks it
    // whether a text is being edited and a picker is open.
    Binding { target: inspector.panel; property: "view"; value: inspector }
    Binding { target: inspector.panel; property: "editing"; value: inspector.isEditing }
    Binding {
        target: inspector.panel
        property: "pickersOpen"
        value: inspector.projectPickerOpen || inspector.lanePickerOpen || inspector.editedDateField !== ""
               || taskOptionsPicker.opened
    }
    Connections {
        target: inspector.panel
        function onLoaded(newTask) { inspector.followTask() }
        function onCommitEditRequested() { inspector.reviewAllDataForChanges() }
        function onEndEditRequested() { inspector.deactivateEdit() }
        function onEditTitleRequested() { inspector.editTitle() }
        function onSubtaskFieldRequested() { inspector.focusSubtaskField() }
        function onClosePickersRequested() { inspector.closePickers() }
    }

    // A new task or new values: the controls that keep their own state
    // (text fields, boxes, the slider, open pickers) follow them.
    function followTask() {
        if (!hasTask || !parts)
            return
        parts.titleRow.followTask()
        parts.repeatDuration.followTask()
        parts.properties.followTask()
        const newTask = lastLoadedUID !== panel.uid
        if (newTask) {
            lastLoadedUID = panel.uid
            editedDateField = ""
            projectPickerOpen = false
            lanePickerOpen = false
            addProgressOpen = false
            parts.contexts.resetForNewItem()
        }
        parts.subtasks.followTask(newTask)
        parts.projectRow.followTask()
    }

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
        if (parts && parts.titleRow.titleInput.activeFocus)
            commitTitle()
        if (isEditing)
            inspector.forceActiveFocus()
    }
    function reviewAllDataForChanges() { if (parts && parts.titleRow.titleInput.activeFocus) commitTitle() }
    function editTitle() {
        if (!hasTask || !editable || !parts)
            return
        parts.titleRow.titleInput.forceActiveFocus()
        parts.titleRow.titleInput.selectAll()
    }

    // The Edit menu's text commands, on the field being edited.
    function editedField() {
        if (!parts) return null
        if (parts.titleRow.titleInput.activeFocus) return parts.titleRow.titleInput
        if (parts.dates.editorField.activeFocus) return parts.dates.editorField
        if (parts.progressHistory.resultsInput.activeFocus) return parts.progressHistory.resultsInput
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

    // Writes the typed title to the shown task (an empty or unchanged text
    // gives the field the task's title back).
    function commitTitle() {
        if (!parts)
            return
        var text = parts.titleRow.titleInput.text.trim()
        if (!editable || text === "" || text === panel.title) {
            parts.titleRow.titleInput.text = panel.title
            return
        }
        panel.setField("title", text)
    }

    // "Add Subtask" where the list cannot show a new row in place: the
    // subtask field comes into view and takes the typing.
    function focusSubtaskField() {
        if (!hasTask || !editable || !parts)
            return
        var scroller = parts.scroller
        var y = parts.subtasks.mapToItem(parts.sections, 0, 0).y
        scroller.contentY = Math.max(0, Math.min(y - scroller.height / 3, scroller.contentHeight - scroller.height))
        parts.subtasks.picker.focusFilter()
    }

    function showTaskOptions() {
        if (!handler || !hasTask || !parts)
            return
        taskOptionsPicker.get().showForList(handler.taskAutomateActionList(), parts.titleRow.taskOptionsButton)
    }

    // The date editor of one date field ("review_dt", "start_dt", "end_dt").
    function openDateEditor(field) { if (parts) parts.dates.openDateEditor(field) }
    function writeDateText(text) { if (parts) parts.dates.writeDateText(text) }

    // The local date-time text "yyyy-MM-dd HH:mm" as a Date (null when empty).
    function dateFromLocalText(text) {
        if (!text || text.length < 10)
            return null
        return new Date(Number(text.substr(0, 4)), Number(text.substr(5, 2)) - 1, Number(text.substr(8, 2)),
                        text.length >= 16 ? Number(text.substr(11, 2)) : 9, text.length >= 16 ? Number(text.substr(14, 2)) : 0)
    }

    function toggleImportant() {
        if (editable)
            panel.setField("important", !panel.important)
    }

    function toggleUrgent() {
        if (editable)
            panel.setField("urgent", !panel.urgent)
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

    // The task's sections: made when a task is first shown, or once the
    // first list is drawn (laterPartsLoaded); until then only the line
    // above shows.
    Loader {
        id: sectionsLoader
        objectName: "inspectorSectionsLoader"
        anchors.fill: parent
        visible: inspector.hasTask
        active: inspector.hasTask || inspector.laterPartsLoaded
        // Sections made after a task was loaded take it up at once.
        onLoaded: {
            inspector.lastLoadedUID = ""
            inspector.followTask()
        }
        sourceComponent: Component {
            ColumnLayout {
                id: sectionsColumn
                // The task panel the sections belong to (their own property
                // "inspector" would hide the name inside this component).
                readonly property Item view: inspector
                // The sections, reached from outside the loader by these names.
                property alias titleRow: titleRow
                property alias projectRow: projectRow
                property alias scroller: scroller
                property alias sections: sections
                property alias dates: dates
                property alias repeatDuration: repeatDuration
                property alias properties: properties
                property alias contexts: contexts
                property alias subtasks: subtasks
                property alias progressHistory: progressHistory
                spacing: Math.round(8 * inspector.sf)

                TaskPanelTitleRow { id: titleRow; inspector: sectionsColumn.view; Layout.fillWidth: true }
                TaskPanelProjectRow { id: projectRow; inspector: sectionsColumn.view; Layout.fillWidth: true }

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

                        TaskPanelDates { id: dates; inspector: sectionsColumn.view; Layout.fillWidth: true }
                        TaskPanelRepeatDuration { id: repeatDuration; inspector: sectionsColumn.view; Layout.fillWidth: true }
                        TaskPanelProperties { id: properties; inspector: sectionsColumn.view; Layout.fillWidth: true }
                        TaskPanelKanban { inspector: sectionsColumn.view; Layout.fillWidth: true }
                        TaskPanelContexts { id: contexts; inspector: sectionsColumn.view; Layout.fillWidth: true }
                        TaskPanelSubtasks { id: subtasks; inspector: sectionsColumn.view; Layout.fillWidth: true }
                        TaskPanelNote { inspector: sectionsColumn.view; Layout.fillWidth: true }
                        InspectorAttachments { Layout.fillWidth: true; Layout.topMargin: Math.round(6 * inspector.sf); itemUID: inspector.panel.uid; thumbnailSource: inspector.panel.thumbnailSource; sf: inspector.sf; editable: inspector.editable; textColor: inspector.textColor; mutedTextColor: inspector.mutedTextColor; sectionColor: inspector.sectionColor; hoverColor: inspector.hoverColor }
                        TaskPanelProgressHistory { id: progressHistory; inspector: sectionsColumn.view; Layout.fillWidth: true }
                        Item { Layout.preferredHeight: Math.round(8 * inspector.sf) }
                    }
                }
            }
        }
    }

    LazyPopup {
        id: taskOptionsPicker
        host: inspector
        component: PickerForActionList {
            objectName: "inspectorTaskOptionsPicker"
            sf: inspector.sf
            onSelectionChanged: if (inspector.handler) inspector.handler.taskAutomateActionListSelectionChanged(action, inspector.panel.uid)
        }
    }
}

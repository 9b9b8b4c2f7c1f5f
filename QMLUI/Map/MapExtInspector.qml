import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The task panel beside the list: the selected task's title and project,
// its contexts (with the link type switch), its subtasks and its progress
// history, and the task options ("..."). The work area controller
// (QtHandler) writes the task's values (item* properties) and calls
// initUIFromValues(); the pickers ask it for their models.
Item {
    id: inspector
    objectName: "mapExtInspector"

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property real sf: 1.0
    property int selectionCount: 0
    property bool readOnly: false

    // Values of the shown task, written by the controller.
    property string itemUID: ""
    property string itemTitle: ""
    property string itemProjectUID: ""
    property string itemProjectName: ""
    property string itemType: ""
    property bool itemCompleted: false
    property int itemFlag: 0
    property int itemProgress: 0
    property string itemReviewDTS: ""
    property var itemModelIndex: null
    property bool isEditing: false
    property bool itemIsLoading: false
    property bool inspectorDarkUIStyle: false
    // The progress reports of the task, newest first.
    property var progressHistoryModel: null

    readonly property bool hasTask: selectionCount > 0 && itemUID !== ""
    readonly property color textColor: inspectorDarkUIStyle ? "#f3f4f6" : "#1f2430"
    readonly property color secondaryTextColor: inspectorDarkUIStyle ? "#c3c8d0" : "#4b5563"
    readonly property color mutedTextColor: inspectorDarkUIStyle ? "#8c939e" : "#9aa1ac"
    readonly property color sectionColor: inspectorDarkUIStyle ? "#a3aab5" : "#6b7280"
    readonly property color hoverColor: inspectorDarkUIStyle ? "#3a404a" : "#eef3fc"

    function deactivateEdit() { isEditing = false }
    function reviewAllDataForChanges() { }
    function undo() { }
    function redo() { }

    // A new task: the pickers start without filter for it.
    function initUIFromValues() {
        if (!hasTask)
            return
        contextPicker.resetForNewItem()
        subtasksPicker.itemUID = itemUID
        subtasksPicker.projectUID = itemProjectUID
        subtasksPicker.resetForNewItem()
    }

    function showTaskOptions() {
        if (!handler || !hasTask)
            return
        taskOptionsPicker.showForList(handler.taskAutomateActionList(), taskOptionsButton)
    }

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
        spacing: Math.round(10 * inspector.sf)

        // --- header: title, project, options ---------------------------
        RowLayout {
            Layout.fillWidth: true
            spacing: Math.round(6 * inspector.sf)
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Math.round(2 * inspector.sf)
                Label {
                    objectName: "inspectorTitle"
                    Layout.fillWidth: true
                    text: inspector.itemTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font: XATheme.headerFontForPopOver()
                    color: inspector.itemCompleted ? inspector.mutedTextColor : inspector.textColor
                }
                Label {
                    objectName: "inspectorProjectName"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: inspector.itemProjectName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: XATheme.sublabelFontForDialog()
                    color: inspector.secondaryTextColor
                }
            }
            ToolButton {
                id: taskOptionsButton
                objectName: "inspectorTaskOptionsButton"
                Layout.alignment: Qt.AlignTop
                text: "..."
                font.bold: true
                enabled: !inspector.readOnly
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Task Options")
                ToolTip.delay: 600
                onClicked: inspector.showTaskOptions()
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: inspector.inspectorDarkUIStyle ? "#454b55" : "#e3e6eb" }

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
                width: scroller.width - Math.round(6 * inspector.sf)
                spacing: Math.round(8 * inspector.sf)

                // --- contexts ------------------------------------------
                Label {
                    text: qsTr("CONTEXTS")
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(10 * inspector.sf)
                    font.bold: true
                    font.letterSpacing: 0.6
                    color: inspector.sectionColor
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
                    editable: !inspector.readOnly
                }

                // --- subtasks ------------------------------------------
                Label {
                    Layout.topMargin: Math.round(6 * inspector.sf)
                    text: qsTr("SUBTASKS")
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(10 * inspector.sf)
                    font.bold: true
                    font.letterSpacing: 0.6
                    color: inspector.sectionColor
                }
                PickerSubtasksInline {
                    id: subtasksPicker
                    textColor: inspector.textColor
                    secondaryTextColor: inspector.secondaryTextColor
                    mutedTextColor: inspector.mutedTextColor
                    hoverColor: inspector.hoverColor
                    objectName: "extInspectorSubtasksInPlacePickerSelector"
                    Layout.fillWidth: true
                    sf: inspector.sf
                }

                // --- progress history --------------------------------
                Label {
                    Layout.topMargin: Math.round(6 * inspector.sf)
                    text: qsTr("PROGRESS")
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(10 * inspector.sf)
                    font.bold: true
                    font.letterSpacing: 0.6
                    color: inspector.sectionColor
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
}

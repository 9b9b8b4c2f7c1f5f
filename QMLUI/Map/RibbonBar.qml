import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The ribbon of the work area: the view styles (list, diagram, work
// breakdown, kanban), the grouping, column, zoom and sort pickers, the task
// style, the task-kind filter state and the search field.
Rectangle {
    id: ribbon
    objectName: "mapExtRibbonBar"

    property var handler: null
    property real s: 1.0
    property bool dark: false
    // the view style on screen (the controller's style codes)
    property int viewStyle: 2
    // 0 while the library is shown, 1 while it is hidden.
    property int currentPerspective: 0
    property int taskStyle: 1
    // which pickers the list on screen offers (the top bar's values)
    property bool viewStyleSelectionEnabled: true
    property bool groupStyleSelectionEnabled: false
    property bool columnStyleSelectionEnabled: false
    property bool viewFilterSelectionEnabled: true
    property bool searchActive: false
    // A picker button was pressed: "view", "group", "column", "scale", "sort",
    // and the ribbon's own "fullmenu", "taskstyle", "taskfilter", "automate",
    // "import".
    signal pickerRequested(string which, Item anchorItem)

    // The search mode: the top bar shows the search options.
    function activateSearch() { searchActive = true }
    function deactivateSearch() {
        searchFieldFrame.text = ""
        searchActive = false
    }

    readonly property color textColor: dark ? "#f2f4f7" : "#1f2430"
    readonly property color lineColor: dark ? "#3a404a" : "#e3e6eb"

    color: dark ? "#2b2f36" : "#ffffff"

    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: ribbon.lineColor }

    RowLayout {
        id: ribbonLayoutItem
        objectName: "ribbonLayoutItem"
        // 0 single line, 1 compact, 2 expanded
        property int taskStyleSelectionIconId: 1
        anchors { fill: parent; leftMargin: Math.round(12 * ribbon.s); rightMargin: Math.round(12 * ribbon.s) }
        spacing: Math.round(4 * ribbon.s)

        // the backstage and the menu of the ribbon's commands
        Button {
            id: backstageButton
            objectName: "ribbonBackstageButton"
            text: qsTr("File")
            highlighted: true
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(12 * ribbon.s)
            leftPadding: Math.round(12 * ribbon.s)
            rightPadding: Math.round(12 * ribbon.s)
            Layout.preferredWidth: implicitContentWidth + leftPadding + rightPadding
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            palette.button: XATheme.signatureColor
            onClicked: if (ribbon.handler) ribbon.handler.showBackstage()
        }
        ToolButton {
            id: fullMenuButton
            objectName: "ribbonFullMenuButton"
            text: "\u2630"
            font.pixelSize: Math.round(15 * ribbon.s)
            palette.buttonText: ribbon.textColor
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            Layout.preferredWidth: Math.round(32 * ribbon.s)
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Menu")
            onClicked: ribbon.pickerRequested("fullmenu", fullMenuButton)
        }
        // view styles as one segmented control
        Rectangle {
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            Layout.preferredWidth: viewRow.width + 2
            radius: Math.round(6 * ribbon.s)
            color: ribbon.dark ? "#24282e" : "#f1f3f6"
            border.color: ribbon.lineColor
            opacity: ribbon.viewStyleSelectionEnabled ? 1.0 : 0.55
            Row {
                id: viewRow
                anchors.centerIn: parent
                Repeater {
                    model: [
                        { label: qsTr("List"), style: 2, action: "VIEW_LIST" },
                        { label: qsTr("Diagram"), style: 0, action: "VIEW_DIAGRAM" },
                        { label: qsTr("WBS"), style: 1, action: "VIEW_WBS" },
                        { label: qsTr("Kanban"), style: 4, action: "VIEW_KANBAN" },
                        { label: qsTr("Matrix"), style: 5, action: "VIEW_EISENHOWER" }
                    ]
                    delegate: Rectangle {
                        objectName: "ribbonViewButton" + modelData.style
                        readonly property bool current: ribbon.viewStyle === modelData.style
                                                        || (modelData.style === 2 && ribbon.viewStyle === 3)
                        width: viewLabel.implicitWidth + Math.round(22 * ribbon.s)
                        height: Math.round(26 * ribbon.s)
                        radius: Math.round(5 * ribbon.s)
                        color: current ? (ribbon.dark ? "#4a515c" : "#ffffff") : "transparent"
                        border.color: current ? ribbon.lineColor : "transparent"
                        Label {
                            id: viewLabel
                            anchors.centerIn: parent
                            text: modelData.label
                            color: ribbon.textColor
                            font.family: XATheme.baseFontFamily
                            font.pixelSize: Math.round(12 * ribbon.s)
                            font.weight: parent.current ? Font.DemiBold : Font.Normal
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: ribbon.viewStyleSelectionEnabled || modelData.style === 2
                            onClicked: if (ribbon.handler) ribbon.handler.actionBarViewStylesForSelectionChanged(modelData.action, "")
                        }
                    }
                }
            }
        }

        Item { Layout.preferredWidth: Math.round(8 * ribbon.s) }

        Repeater {
            model: [
                { name: "ribbonGroupingButton", which: "group", label: qsTr("Grouping"), shown: true },
                { name: "ribbonColumnsButton", which: "column", label: qsTr("Columns"), shown: ribbon.columnStyleSelectionEnabled },
                { name: "ribbonZoomButton", which: "scale", label: qsTr("Zoom"), shown: true },
                { name: "ribbonSortButton", which: "sort", label: qsTr("Sort"), shown: true }
            ]
            delegate: Button {
                id: pickerButton
                objectName: modelData.name
                visible: modelData.shown
                flat: true
                enabled: modelData.which === "group" ? ribbon.groupStyleSelectionEnabled
                         : (modelData.which === "sort" ? ribbon.viewFilterSelectionEnabled : true)
                text: modelData.label + "  \u25be"
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(12 * ribbon.s)
                palette.buttonText: ribbon.textColor
                Layout.preferredHeight: Math.round(30 * ribbon.s)
                onClicked: ribbon.pickerRequested(modelData.which, pickerButton)
            }
        }

        // the task style: single line, compact or expanded rows
        ToolButton {
            id: taskStyleButton
            objectName: "ribbonTaskStyleButton"
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            Layout.preferredWidth: Math.round(34 * ribbon.s)
            ToolTip.visible: hovered
            ToolTip.text: [qsTr("Single Line"), qsTr("Compact"), qsTr("Expanded")][Math.max(0, Math.min(2, ribbonLayoutItem.taskStyleSelectionIconId))]
            onClicked: ribbon.pickerRequested("taskstyle", taskStyleButton)
            contentItem: Column {
                spacing: Math.round((ribbonLayoutItem.taskStyleSelectionIconId === 2 ? 2 : 3) * ribbon.s)
                anchors.centerIn: parent
                Repeater {
                    model: ribbonLayoutItem.taskStyleSelectionIconId === 0 ? 4 : 3
                    Rectangle {
                        width: Math.round((ribbonLayoutItem.taskStyleSelectionIconId === 2 && index % 2 === 1 ? 10 : 16) * ribbon.s)
                        height: Math.max(1, Math.round((ribbonLayoutItem.taskStyleSelectionIconId === 1 ? 3 : 2) * ribbon.s))
                        radius: height / 2
                        color: ribbon.dark ? "#aab2bf" : "#4b5563"
                    }
                }
            }
        }

        // which task kinds the list shows (set from the View menu)
        ToolButton {
            id: ribbonButtonAIDFilter
            objectName: "ribbonButtonAIDFilter"
            // 0 all kinds, 1 intelligent actions, 2 actions, 3 information, 4 decisions
            property int currentSelectionIconId: 0
            onClicked: ribbon.pickerRequested("taskfilter", ribbonButtonAIDFilter)
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            Layout.preferredWidth: Math.round(32 * ribbon.s)
            ToolTip.visible: hovered
            ToolTip.text: [qsTr("All task kinds"), qsTr("Intelligent actions only"), qsTr("Actions only"),
                           qsTr("Information only"), qsTr("Decisions only")][Math.max(0, Math.min(4, currentSelectionIconId))]
            contentItem: Image {
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Math.round(20 * ribbon.s)
                sourceSize.height: Math.round(20 * ribbon.s)
                source: "qrc:/Elements/png/" + ["OSXToolbarAIDFilterOffNew20px", "OSXToolbarAIDFilterAi20px",
                                                 "OSXToolbarAIDFilterA20px", "OSXToolbarAIDFilterI20px",
                                                 "OSXToolbarAIDFilterD20px"][Math.max(0, Math.min(4, ribbonButtonAIDFilter.currentSelectionIconId))]
                        + (ribbon.s >= 2 ? "@2x" : "") + ".png"
            }
        }

        Repeater {
            model: [
                { name: "ribbonAutomateButton", which: "automate", label: qsTr("Automate") },
                { name: "ribbonImportButton", which: "import", label: qsTr("Import") }
            ]
            delegate: Button {
                id: commandButton
                objectName: modelData.name
                flat: true
                text: modelData.label + " \u25be"
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(12 * ribbon.s)
                leftPadding: Math.round(6 * ribbon.s)
                rightPadding: Math.round(6 * ribbon.s)
                Layout.preferredWidth: implicitContentWidth + leftPadding + rightPadding
                palette.buttonText: ribbon.textColor
                Layout.preferredHeight: Math.round(30 * ribbon.s)
                onClicked: ribbon.pickerRequested(modelData.which, commandButton)
            }
        }

        Item { Layout.fillWidth: true; Layout.preferredWidth: 0 }

        MapExtSearchFieldInput {
            id: searchFieldFrame
            Layout.fillWidth: true
            Layout.minimumWidth: Math.round(90 * ribbon.s)
            Layout.maximumWidth: Math.round(240 * ribbon.s)
            Layout.preferredWidth: Math.round(240 * ribbon.s)
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            handler: ribbon.handler
            s: ribbon.s
            dark: ribbon.dark
            onSearchStateChanged: ribbon.searchActive = active
        }
    }
}

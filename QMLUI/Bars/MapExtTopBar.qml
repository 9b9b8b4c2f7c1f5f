import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Map"

// The header of the work area: back and forward through the lists seen,
// the list's icon, kind, title and date or duration span, its totals, its
// sharing and read-only state, the My Day button and the action bar; below
// them the search options row while a search is shown. The values follow
// the bars' controller (Bars); the buttons call the work area (QtHandler).
Rectangle {
    id: topBar
    objectName: "mapExtTopBar"

    property var handler: null
    property real s: 1.0
    // look: dark or light, and 0 glass, 1 solid, 2 transparent
    property bool darkUIStyle: false
    property int backgroundCode: 0
    // the search options row is shown while the list shows a search
    property bool searchActive: false
    // The search options row is made when a search first shows it, or once
    // the work area's later parts load (the first list drawn).
    property bool laterPartsLoaded: true

    // The bars' controller (Bars): the list's values below follow it.
    readonly property QtObject bars: typeof Bars !== "undefined" && Bars ? Bars : null
    readonly property bool viewStyleSelectionEnabled: bars ? bars.viewStyleSelectionEnabled : false
    readonly property bool viewFilterSelectionEnabled: bars ? bars.viewFilterSelectionEnabled : true
    readonly property bool groupStyleSelectionEnabled: bars ? bars.groupStyleSelectionEnabled : false
    readonly property bool columnStyleSelectionEnabled: bars ? bars.columnStyleSelectionEnabled : false
    readonly property bool projectIsSharedByMe: bars ? bars.projectIsSharedByMe : false
    readonly property var memberModel: bars ? bars.memberModel : 0
    readonly property string projectUID: bars ? bars.projectUID : ""
    readonly property string projectTitle: bars ? bars.projectTitle : ""
    readonly property string projectDuration: bars ? bars.projectDuration : ""
    readonly property string projectProgress: bars ? bars.projectProgress : ""
    readonly property int projectProgressValue: bars ? bars.projectProgressValue : 0
    readonly property string projectType: bars ? bars.projectType : ""
    readonly property string displaySpanSubtitle: bars ? bars.displaySpanSubtitle : ""
    readonly property string projectCategory: bars ? bars.projectCategory : ""
    readonly property string projectFlagged: bars ? bars.projectFlagged : ""
    readonly property int historyCount: bars ? bars.historyCount : 0
    readonly property int forwardHistoryCount: bars ? bars.forwardHistoryCount : 0
    readonly property bool projectIsReadOnly: bars ? bars.projectIsReadOnly : false
    readonly property bool joinedProjectAsManager: bars ? bars.joinedProjectAsManager : false
    readonly property bool joinedProjectAsTeamMember: bars ? bars.joinedProjectAsTeamMember : false
    property int itemSortOrder: 0

    // search options, chosen here; each change goes to the controller,
    // which the list's next search reads
    property bool filterForCompletedActive: false
    property int filterForCompletedOption: 0
    property bool filterForEisenhowerActive: false
    property int filterForEisenhowerOption: 1
    property bool filterForReviewDateActive: false
    property int filterForReviewDateOption: 0
    property bool filterLimitActive: false
    property int filterLimitRows: 100
    function reportSearchOptions() {
        if (!bars)
            return
        bars.filterForCompletedActive = filterForCompletedActive
        bars.filterForCompletedOption = filterForCompletedOption
        bars.filterForEisenhowerActive = filterForEisenhowerActive
        bars.filterForEisenhowerOption = filterForEisenhowerOption
        bars.filterForReviewDateActive = filterForReviewDateActive
        bars.filterForReviewDateOption = filterForReviewDateOption
        bars.filterLimitActive = filterLimitActive
        bars.filterLimitRows = filterLimitRows
    }
    onBarsChanged: reportSearchOptions()
    onFilterForCompletedActiveChanged: reportSearchOptions()
    onFilterForCompletedOptionChanged: reportSearchOptions()
    onFilterForEisenhowerActiveChanged: reportSearchOptions()
    onFilterForEisenhowerOptionChanged: reportSearchOptions()
    onFilterForReviewDateActiveChanged: reportSearchOptions()
    onFilterForReviewDateOptionChanged: reportSearchOptions()
    onFilterLimitActiveChanged: reportSearchOptions()
    onFilterLimitRowsChanged: reportSearchOptions()

    // narrow work areas show the short forms of the buttons
    readonly property bool compact: width < Math.round(980 * s)
    readonly property bool narrow: width < Math.round(760 * s)
    readonly property color textColor: darkUIStyle ? "#f2f4f7" : "#1f2430"
    readonly property color secondaryTextColor: darkUIStyle ? "#aab2bf" : "#5b6472"
    readonly property color lineColor: darkUIStyle ? "#3a404a" : "#e3e6eb"
    // The panel a flat button shows hovered, focused or pressed: of the
    // bar's own tone, so its text stays readable.
    readonly property color buttonColor: darkUIStyle ? "#2b2f36" : "#eef0f3"
    // What the state chips are read against: a see-through bar (the
    // "Transparent" style) shows the work area's light frame beneath.
    readonly property color chipSurface: darkUIStyle ? "#3f4249" : (backgroundCode === 2 ? "#f4f5f7" : "#ffffff")
    readonly property int memberCount: (memberModel && memberModel.count !== undefined) ? memberModel.count : 0
    readonly property string kindText: {
        if (projectType === "C")
            return qsTr("Context")
        if (projectType === "R")
            return projectUID === "INTERNAL PROJECT DASHBOARD" ? qsTr("Dashboard") : qsTr("Review")
        if (projectType === "P") {
            if (projectUID.indexOf("GLOBAL") === 0)
                return qsTr("List")
            // the project's kind: "1" folder, "2" meeting, anything else a project
            if (projectCategory === "1")
                return qsTr("Folder")
            if (projectCategory === "2")
                return qsTr("Meeting")
            return qsTr("Project")
        }
        return ""
    }

    height: headerRow.height + (searchOptionsLoader_.item && searchOptionsLoader_.item.visible ? searchOptionsLoader_.item.height : 0)
    color: backgroundCode === 2 ? "transparent"
           : (darkUIStyle ? (backgroundCode === 1 ? "#2b2f36" : "#e62b2f36")
                          : (backgroundCode === 1 ? "#ffffff" : "#f7ffffff"))

    Item {
        id: headerRow
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Math.round(56 * topBar.s)

        // Back and forward through the lists seen; historyCount includes
        // the list on screen.
        Row {
            id: historyButtons
            objectName: "mapHistoryButtons"
            anchors { left: parent.left; leftMargin: Math.round(8 * topBar.s); verticalCenter: parent.verticalCenter }
            spacing: 0
            ToolButton {
                id: historyBackButton
                objectName: "historyBackButton"
                text: "\u2039"
                enabled: topBar.historyCount > 1
                font.pixelSize: Math.round(24 * topBar.s)
                palette.buttonText: topBar.textColor
                palette.button: topBar.buttonColor
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Back (%1)").arg(Math.max(0, topBar.historyCount - 1))
                onClicked: if (topBar.handler) topBar.handler.goToPrevInHistory()
            }
            ToolButton {
                id: historyForwardButton
                objectName: "historyForwardButton"
                text: "\u203a"
                enabled: topBar.forwardHistoryCount > 0
                font.pixelSize: Math.round(24 * topBar.s)
                palette.buttonText: topBar.textColor
                palette.button: topBar.buttonColor
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Forward (%1)").arg(topBar.forwardHistoryCount)
                onClicked: if (topBar.handler) topBar.handler.goToNextInHistory()
            }
        }

        Image {
            id: listIcon
            objectName: "mapListIcon"
            anchors { left: historyButtons.right; leftMargin: Math.round(6 * topBar.s); verticalCenter: parent.verticalCenter }
            width: Math.round(28 * topBar.s)
            height: width
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: (topBar.handler && topBar.projectUID !== "")
                    ? topBar.handler.projectIconPath(topBar.projectUID, topBar.projectType, topBar.projectCategory,
                                                     topBar.projectFlagged, 0, topBar.darkUIStyle)
                    : ""
        }

        Column {
            id: titleColumn
            anchors { left: listIcon.right; leftMargin: Math.round(10 * topBar.s); right: rightGroup.left
                      rightMargin: Math.round(12 * topBar.s); verticalCenter: parent.verticalCenter }
            spacing: Math.round(1 * topBar.s)
            Row {
                spacing: Math.round(8 * topBar.s)
                Label {
                    id: kindLabel
                    objectName: "mapListKind"
                    text: topBar.kindText.toUpperCase()
                    visible: text !== ""
                    color: topBar.secondaryTextColor
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(10 * topBar.s)
                    font.letterSpacing: 0.8
                    font.weight: Font.DemiBold
                }
                Label {
                    id: spanLabel
                    objectName: "mapListSpan"
                    text: topBar.displaySpanSubtitle
                    visible: text !== ""
                    // the signature blue, lightened on a dark bar
                    color: topBar.darkUIStyle ? "#9dbcff" : XATheme.signatureColor
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(10 * topBar.s)
                    font.weight: Font.DemiBold
                }
            }
            Label {
                id: topTitle
                objectName: "mapListTitle"
                width: parent.width
                text: topBar.projectTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(21 * topBar.s)
                font.weight: Font.Light
                color: topBar.textColor
            }
        }

        Row {
            id: rightGroup
            anchors { right: parent.right; rightMargin: Math.round(14 * topBar.s); verticalCenter: parent.verticalCenter }
            spacing: Math.round(10 * topBar.s)

            // totals: duration and progress of the list
            Column {
                anchors.verticalCenter: parent.verticalCenter
                visible: !topBar.compact && (topBar.projectDuration !== "" || topBar.projectProgress !== "")
                spacing: Math.round(3 * topBar.s)
                Label {
                    objectName: "mapListDuration"
                    anchors.right: parent.right
                    text: topBar.projectDuration
                    visible: text !== ""
                    color: topBar.secondaryTextColor
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(11 * topBar.s)
                }
                Row {
                    anchors.right: parent.right
                    visible: topBar.projectProgress !== ""
                    spacing: Math.round(6 * topBar.s)
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.round(60 * topBar.s)
                        height: Math.max(3, Math.round(4 * topBar.s))
                        radius: height / 2
                        color: topBar.lineColor
                        Rectangle {
                            width: parent.width * Math.max(0, Math.min(100, topBar.projectProgressValue)) / 100
                            height: parent.height
                            radius: parent.radius
                            color: XATheme.signatureColor
                        }
                    }
                    Label {
                        objectName: "mapListProgress"
                        text: topBar.projectProgress
                        color: topBar.secondaryTextColor
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: Math.round(11 * topBar.s)
                    }
                }
            }

            // sharing and read-only state
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: Math.round(6 * topBar.s)
                Repeater {
                    model: [
                        { name: "mapShareStateOwner", shown: topBar.projectIsSharedByMe,
                          text: topBar.memberCount > 1 ? qsTr("Shared with %1 members").arg(topBar.memberCount)
                                : (topBar.memberCount === 1 ? qsTr("Shared with 1 member") : qsTr("Shared")),
                          tint: "#2f6fde" },
                        { name: "mapShareStateManager", shown: topBar.joinedProjectAsManager,
                          text: qsTr("Shared with you: Manager"), tint: "#2f6fde" },
                        { name: "mapShareStateMember", shown: topBar.joinedProjectAsTeamMember && !topBar.joinedProjectAsManager,
                          text: qsTr("Shared with you"), tint: "#2f6fde" },
                        { name: "mapReadOnlyState", shown: topBar.projectIsReadOnly,
                          text: qsTr("Read Only"), tint: "#c2410c" }
                    ]
                    delegate: Rectangle {
                        objectName: modelData.name
                        // narrow bars keep the read-only state only
                        visible: modelData.shown && (!topBar.narrow || modelData.name === "mapReadOnlyState")
                        anchors.verticalCenter: parent.verticalCenter
                        height: Math.round(22 * topBar.s)
                        width: chipText.implicitWidth + Math.round(16 * topBar.s)
                        radius: height / 2
                        color: "transparent"
                        border.color: chipText.color
                        Label {
                            id: chipText
                            anchors.centerIn: parent
                            text: modelData.text
                            // the state's tint, readable on the bar
                            color: XATheme.readableOn(modelData.tint, topBar.chipSurface)
                            font.family: XATheme.baseFontFamily
                            font.pixelSize: Math.round(11 * topBar.s)
                        }
                    }
                }
            }

            // opens or closes the My Day window
            Button {
                id: myDayButton
                objectName: "myDayButton"
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: topBar.compact ? "" : qsTr("My Day")
                implicitWidth: topBar.compact ? Math.round(36 * topBar.s) : implicitContentWidth + leftPadding + rightPadding
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(12 * topBar.s)
                leftPadding: Math.round(30 * topBar.s)
                palette.buttonText: topBar.textColor
                palette.button: topBar.buttonColor
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Show or hide My Day: today's tasks and events")
                onClicked: if (topBar.handler) topBar.handler.toggleMyDayPanel()
                // a small sun
                Item {
                    x: Math.round(9 * topBar.s)
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.round(16 * topBar.s)
                    height: width
                    Repeater {
                        model: 8
                        Rectangle {
                            x: parent.width / 2 - width / 2
                            y: 0
                            width: Math.max(1, Math.round(1.5 * topBar.s))
                            height: parent.height / 2
                            color: "#f59e0b"
                            transform: Rotation { origin.x: width / 2; origin.y: parent.height / 2; angle: index * 45 }
                        }
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width * 0.56
                        height: width
                        radius: width / 2
                        color: "#f59e0b"
                        border.color: topBar.darkUIStyle ? "#2b2f36" : "#ffffff"
                        border.width: Math.max(1, Math.round(1.5 * topBar.s))
                    }
                }
            }

            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 1; height: Math.round(24 * topBar.s); color: topBar.lineColor }

            ActionBar {
                anchors.verticalCenter: parent.verticalCenter
                handler: topBar.handler
                s: topBar.s
                readOnly: topBar.projectIsReadOnly
                darkUIStyle: topBar.darkUIStyle
                compact: topBar.compact
                narrow: topBar.narrow
            }
        }
    }

    // The search options: each option applies when its box is checked.
    Loader {
        id: searchOptionsLoader_
        objectName: "mapSearchOptionsLoader_"
        anchors { left: parent.left; right: parent.right; top: headerRow.bottom }
        active: topBar.searchActive || topBar.laterPartsLoaded
        sourceComponent: searchOptionsRowComponent
    }
    Component {
        id: searchOptionsRowComponent
        Rectangle {
            id: searchOptionsRow
            objectName: "mapSearchOptionsRow"
            visible: topBar.searchActive
            height: Math.round(40 * topBar.s)
            color: topBar.darkUIStyle ? "#24282e" : "#f8f9fb"
            Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: topBar.lineColor }

            RowLayout {
                anchors { fill: parent; leftMargin: Math.round(16 * topBar.s); rightMargin: Math.round(16 * topBar.s) }
                spacing: Math.round(10 * topBar.s)

                CheckBox {
                    objectName: "searchOptionCompletedActive"
                    text: qsTr("Status")
                    checked: topBar.filterForCompletedActive
                    onToggled: topBar.filterForCompletedActive = checked
                    font.pixelSize: Math.round(12 * topBar.s)
                }
                ComboBox {
                    objectName: "searchOptionCompleted"
                    enabled: topBar.filterForCompletedActive
                    model: [qsTr("Open"), qsTr("Completed")]
                    currentIndex: topBar.filterForCompletedOption
                    onActivated: topBar.filterForCompletedOption = index
                    Layout.preferredWidth: Math.round(120 * topBar.s)
                    font.pixelSize: Math.round(12 * topBar.s)
                }
                CheckBox {
                    objectName: "searchOptionEisenhowerActive"
                    text: qsTr("Flag")
                    checked: topBar.filterForEisenhowerActive
                    onToggled: topBar.filterForEisenhowerActive = checked
                    font.pixelSize: Math.round(12 * topBar.s)
                }
                ComboBox {
                    objectName: "searchOptionEisenhower"
                    enabled: topBar.filterForEisenhowerActive
                    model: [qsTr("None"), qsTr("Important"), qsTr("Urgent"), qsTr("Urgent&Important")]
                    currentIndex: topBar.filterForEisenhowerOption
                    onActivated: topBar.filterForEisenhowerOption = index
                    Layout.preferredWidth: Math.round(150 * topBar.s)
                    font.pixelSize: Math.round(12 * topBar.s)
                }
                CheckBox {
                    objectName: "searchOptionReviewDateActive"
                    text: qsTr("Review Date")
                    checked: topBar.filterForReviewDateActive
                    onToggled: topBar.filterForReviewDateActive = checked
                    font.pixelSize: Math.round(12 * topBar.s)
                }
                ComboBox {
                    objectName: "searchOptionReviewDate"
                    enabled: topBar.filterForReviewDateActive
                    model: [qsTr("Overdue"), qsTr("Date Set"), qsTr("No Date")]
                    currentIndex: topBar.filterForReviewDateOption
                    onActivated: topBar.filterForReviewDateOption = index
                    Layout.preferredWidth: Math.round(120 * topBar.s)
                    font.pixelSize: Math.round(12 * topBar.s)
                }
                CheckBox {
                    objectName: "searchOptionLimitActive"
                    text: qsTr("Limit")
                    checked: topBar.filterLimitActive
                    onToggled: topBar.filterLimitActive = checked
                    font.pixelSize: Math.round(12 * topBar.s)
                }
                SpinBox {
                    objectName: "searchOptionLimitRows"
                    enabled: topBar.filterLimitActive
                    from: 1
                    to: 10000
                    stepSize: 10
                    editable: true
                    value: topBar.filterLimitRows
                    onValueModified: topBar.filterLimitRows = value
                    Layout.preferredWidth: Math.round(120 * topBar.s)
                    font.pixelSize: Math.round(12 * topBar.s)
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "searchOptionUpdateButton"
                    text: qsTr("Update Search")
                    highlighted: true
                    palette.buttonText: "white"
                    background: AccentButtonBackground { control: parent }
                    font.pixelSize: Math.round(12 * topBar.s)
                    onClicked: if (topBar.handler) topBar.handler.startSearch()
                }
            }
        }
    }

    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: topBar.lineColor }
}

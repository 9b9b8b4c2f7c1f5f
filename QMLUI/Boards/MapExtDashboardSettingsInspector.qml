import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The dashboard's settings, as an overlay of the work area: which
// statistics and list tiles the dashboard shows and how many rows a list
// tile has. The switches follow the stored tile list (Boards); each switch
// asks the main window to add or take its tile.
Rectangle {
    id: pane
    objectName: "mapExtDashboardInspectorDetails"

    property real s: 1.0
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null

    // The stored tile list (or the default before one was stored) and the
    // rows of a list tile, from the board views' controller.
    readonly property var boards: typeof Boards !== "undefined" ? Boards : null
    readonly property var tiles: boards ? boards.dashboardTiles : []
    property int displayPreviewItems: boards ? boards.previewItems : 6
    property bool displayInbox: tiles.indexOf("GLOBAL INBOX") >= 0
    property bool displayOverdue: tiles.indexOf("INTERNAL REVIEW OVERDUE") >= 0
    property bool displayToday: tiles.indexOf("INTERNAL REVIEW TODAY") >= 0
    property bool displayThisWeek: tiles.indexOf("INTERNAL REVIEW THIS WEEK") >= 0
    property bool displayFlagged: tiles.indexOf("INTERNAL REVIEW FLAGGED") >= 0
    property bool displaySomeday: tiles.indexOf("INTERNAL REVIEW SOMEDAY") >= 0
    property bool displayEverything: tiles.indexOf("INTERNAL REVIEW EVERYTHING") >= 0
    property bool displayPriority: tiles.indexOf("INTERNAL REVIEW PRIORITY") >= 0
    property bool displayImportant: tiles.indexOf("INTERNAL REVIEW IMPORTANT") >= 0
    property bool displayUrgent: tiles.indexOf("INTERNAL REVIEW URGENT") >= 0
    property bool displayUrgentAndImportant: tiles.indexOf("INTERNAL REVIEW URGENT AND IMPORTANT") >= 0
    property bool displayStatsCompletionWeekly: tiles.indexOf("INTERNAL REVIEW COMPSTATS WEEKLY") >= 0
    property bool displayStatsCompletionDaily: tiles.indexOf("INTERNAL REVIEW COMPSTATS DAILY") >= 0
    property bool displayStatsCompletionLastYear: tiles.indexOf("INTERNAL REVIEW COMPSTATS LAST YEAR") >= 0
    property bool displayStatsCompletionCurrentYear: tiles.indexOf("INTERNAL REVIEW COMPSTATS CURRENT YEAR") >= 0
    property bool displayStatsCompletionCurrentQuarter: tiles.indexOf("INTERNAL REVIEW COMPSTATS CURRENT QUARTER") >= 0
    property bool displayStatsCompletionCurrentMonth: tiles.indexOf("INTERNAL REVIEW COMPSTATS CURRENT MONTH") >= 0
    property bool displayStatsCompletionCurrentWeek: tiles.indexOf("INTERNAL REVIEW COMPSTATS CURRENT WEEK") >= 0

    // Switch title, flag and tile code of each tile kind.
    readonly property var statistics: [
        [qsTr("Weekly Statistics"), "displayStatsCompletionWeekly", 100],
        [qsTr("Daily Statistics"), "displayStatsCompletionDaily", 101],
        [qsTr("Last Year"), "displayStatsCompletionLastYear", 102],
        [qsTr("Current Year"), "displayStatsCompletionCurrentYear", 103],
        [qsTr("Current Quarter"), "displayStatsCompletionCurrentQuarter", 104],
        [qsTr("Current Month"), "displayStatsCompletionCurrentMonth", 105],
        [qsTr("Current Week"), "displayStatsCompletionCurrentWeek", 106]
    ]
    readonly property var panels: [
        [qsTr("Inbox"), "displayInbox", 0],
        [qsTr("Overdue"), "displayOverdue", 1],
        [qsTr("Today"), "displayToday", 2],
        [qsTr("This Week"), "displayThisWeek", 3],
        [qsTr("Urgent and Important"), "displayUrgentAndImportant", 10],
        [qsTr("Urgent"), "displayUrgent", 9],
        [qsTr("Important"), "displayImportant", 8],
        [qsTr("Someday"), "displaySomeday", 5],
        [qsTr("Everything"), "displayEverything", 6],
        [qsTr("Priority"), "displayPriority", 7]
    ]

    color: "#ffffff"
    border.color: "#dcdfe5"
    radius: Math.round(8 * s)

    component SectionLabel: Label {
        Layout.fillWidth: true
        Layout.topMargin: Math.round(10 * pane.s)
        font.pixelSize: Math.round(12 * pane.s)
        font.weight: Font.DemiBold
        color: "#6b7280"
    }
    component TileSwitch: RowLayout {
        property var entry
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: entry[0]
            elide: Text.ElideRight
            color: "#1f2430"
            font.pixelSize: Math.round(13 * pane.s)
        }
        Switch {
            objectName: "dashboardTileSwitch" + entry[2]
            checked: pane[entry[1]]
            // The main window adds or takes the tile; the switch follows the
            // stored list when the panel is filled again.
            onToggled: if (pane.handler) pane.handler.toggleProjectDashboard(entry[2])
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        anchors.margins: Math.round(14 * pane.s)
        clip: true
        contentWidth: availableWidth

        ColumnLayout {
            width: scroller.availableWidth
            spacing: Math.round(2 * pane.s)

            Label {
                text: qsTr("Dashboard Settings")
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(18 * pane.s)
                color: "#1f2430"
            }
            SectionLabel { text: qsTr("Statistics") }
            Repeater {
                model: pane.statistics
                delegate: TileSwitch { entry: modelData }
            }
            SectionLabel { text: qsTr("Panels") }
            Repeater {
                model: pane.panels
                delegate: TileSwitch { entry: modelData }
            }
            SectionLabel { text: qsTr("Tasks in a Panel") }
            ComboBox {
                id: itemsBox
                objectName: "dashboardPreviewItemsPicker"
                Layout.fillWidth: true
                model: [qsTr("4 Items"), qsTr("6 Items"), qsTr("8 Items")]
                currentIndex: pane.displayPreviewItems <= 4 ? 0 : (pane.displayPreviewItems >= 8 ? 2 : 1)
                onActivated: if (pane.handler) pane.handler.setDashboardPreviewItems([4, 6, 8][index])
            }
        }
    }
}

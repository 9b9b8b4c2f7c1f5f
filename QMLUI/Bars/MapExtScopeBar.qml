import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "../Map"

// The scope bar: narrows the list to one of the projects or contexts that
// occur in it. "Projects" or "Contexts" chooses the kind; the row beside
// holds "All" (and "None" for contexts) and the names of the list.
Item {
    id: scopeFrame
    objectName: "mapExtScopeBarFrame_"

    property var handler: null
    property real s: 1.0
    property bool dark: false
    // shown for a while even when the list has a single project or context
    property bool showTemporary: false
    property bool hasChoices: false
    // The bars' scope bar gives the names of each new list and the choice
    // to show.
    readonly property QtObject bars: typeof Bars !== "undefined" && Bars ? Bars.scopeBar : null
    Connections {
        target: scopeFrame.bars
        function onScopeListsChanged(projectNames, contextNames) {
            scopeFieldFrame.reloadSelectionOptions(projectNames, contextNames)
        }
        function onScopeFilterRequested(selector, index) { scopeFieldFrame.setCurrentScopeFilter(selector, index) }
    }
    // The list of names as a picker (for a bar too narrow to show them all).
    signal scopePickerRequested(Item anchorItem)

    visible: hasChoices || showTemporary || scopeFieldFrame.currentIndex > 0
    height: visible ? scopeBar.height : 0

    Rectangle {
        id: scopeBar
        objectName: "mapExtScopeBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Math.round(36 * scopeFrame.s)
        color: scopeFrame.dark ? "#24282e" : "#fafbfc"

        readonly property color textColor: scopeFrame.dark ? "#f2f4f7" : "#1f2430"
        readonly property color secondaryTextColor: scopeFrame.dark ? "#c0c7d2" : "#4b5361"
        // The panel a flat button shows hovered, focused or pressed.
        readonly property color buttonColor: scopeFrame.dark ? "#2b2f36" : "#eef0f3"
        // The chosen entry's text: the signature colour, lighter on a dark bar.
        readonly property color chosenTextColor: scopeFrame.dark ? "#9dbcff" : XATheme.signatureColor

        ToolButton {
            id: libraryButton
            objectName: "scopeBarLibraryButton"
            anchors { left: parent.left; leftMargin: Math.round(8 * scopeFrame.s); verticalCenter: parent.verticalCenter }
            width: Math.round(30 * scopeFrame.s)
            height: Math.round(26 * scopeFrame.s)
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Show or hide the library")
            onClicked: if (scopeFrame.handler) scopeFrame.handler.toggleSideBarLeftTriggered()
            contentItem: Item {
                Rectangle {
                    anchors.centerIn: parent
                    width: Math.round(16 * scopeFrame.s)
                    height: Math.round(12 * scopeFrame.s)
                    radius: 2
                    color: "transparent"
                    border.color: scopeBar.secondaryTextColor
                    Rectangle { x: Math.round(5 * scopeFrame.s); width: 1; height: parent.height; color: scopeBar.secondaryTextColor }
                }
            }
        }

        // Projects or contexts
        Row {
            id: selectorRow
            objectName: "scopeSelector"
            anchors { left: libraryButton.right; leftMargin: Math.round(6 * scopeFrame.s); verticalCenter: parent.verticalCenter }
            Repeater {
                model: [qsTr("Projects"), qsTr("Contexts")]
                delegate: Button {
                    objectName: index === 0 ? "scopeSelectorProjects" : "scopeSelectorContexts"
                    height: Math.round(24 * scopeFrame.s)
                    flat: scopeFieldFrame.selector !== index
                    highlighted: scopeFieldFrame.selector === index
                    text: modelData
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(11 * scopeFrame.s)
                    palette.buttonText: highlighted ? "white" : scopeBar.secondaryTextColor
                    background: AccentButtonBackground {
                        control: parent
                        accent: parent.highlighted
                        flatColor: scopeFrame.dark ? "#3a404a" : "#e6e9ee"
                    }
                    onClicked: {
                        if (scopeFrame.handler)
                            scopeFrame.handler.setCurrentFilterSelector(index)
                        scopeFieldFrame.selector = index
                        scopeFieldFrame.currentIndex = 0
                        scopeFieldFrame.reloadSelectionOptions()
                    }
                }
            }
        }

        Rectangle {
            id: divider
            anchors { left: selectorRow.right; leftMargin: Math.round(8 * scopeFrame.s); verticalCenter: parent.verticalCenter }
            width: 1
            height: Math.round(18 * scopeFrame.s)
            color: scopeFrame.dark ? "#3a404a" : "#dfe2e7"
        }

        // The names of the chosen kind; "All" first.
        ListView {
            id: scopeFieldFrame
            objectName: "scopeFieldFrame"
            anchors { left: divider.right; leftMargin: Math.round(8 * scopeFrame.s); right: scopePickerButton.left
                      rightMargin: Math.round(4 * scopeFrame.s); top: parent.top; bottom: parent.bottom }
            orientation: ListView.Horizontal
            spacing: Math.round(2 * scopeFrame.s)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            property int selector: 0
            property var names: []
            currentIndex: 0
            // One entry per name: a list of as many names keeps its entries,
            // whose texts follow the names.
            model: names.length

            // Shows new names as a new model would: the first one chosen,
            // the row at its start.
            function showNames(list) {
                names = list
                currentIndex = list.length > 0 ? 0 : -1
                positionViewAtBeginning()
            }

            // Shows the names given, or asks the controller for them again.
            function reloadSelectionOptions(projectNames, contextNames) {
                var h = scopeFrame.handler
                if (!h) {
                    showNames([])
                    scopeFrame.hasChoices = false
                    return
                }
                var projects = projectNames !== undefined ? projectNames : h.currentViewProjectNameList()
                var contexts = contextNames !== undefined ? contextNames : h.currentViewContextNameList()
                var stored = h.currentFilterSelector()
                if (stored === 0 || stored === 1)
                    selector = stored
                // Whether the bar shows is known before its entries: a bar
                // about to hide makes no buttons for the new names.
                scopeFrame.hasChoices = projects.length > 2 || contexts.length > 2
                showNames(selector === 1 ? contexts : projects)
            }
            // Shows a choice as made (selector 0 projects, 1 contexts; -1 none).
            function setCurrentScopeFilter(sel, index) {
                if (sel === 0 || sel === 1) {
                    if (sel !== selector) {
                        selector = sel
                        reloadSelectionOptions()
                    }
                }
                // -1 with no filter set shows "All"; -1 with a filter whose
                // entry is gone shows nothing chosen.
                var stored = scopeFrame.handler ? scopeFrame.handler.currentFilterIndex() : 0
                currentIndex = (index < 0 && stored <= 0) ? 0 : index
            }

            // A hidden bar makes no buttons: each entry's button is made
            // when the bar shows.
            delegate: Loader {
                id: entry
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                active: scopeFrame.visible
                sourceComponent: Button {
                    objectName: "scopeEntry" + index
                    height: Math.round(24 * scopeFrame.s)
                    flat: true
                    checkable: true
                    checked: entry.ListView.isCurrentItem
                    text: scopeFieldFrame.names[index] || ""
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(12 * scopeFrame.s)
                    font.weight: checked ? Font.DemiBold : Font.Normal
                    palette.buttonText: checked ? scopeBar.chosenTextColor : scopeBar.textColor
                    palette.button: scopeBar.buttonColor
                    onClicked: {
                        scopeFieldFrame.currentIndex = index
                        checked = Qt.binding(function() { return entry.ListView.isCurrentItem })
                        var h = scopeFrame.handler
                        if (!h)
                            return
                        if (scopeFieldFrame.selector === 1)
                            h.filterContextByNameList(index)
                        else
                            h.filterProjectByNameList(index)
                    }
                }
            }
        }
        // All names in one list.
        ToolButton {
            id: scopePickerButton
            objectName: "scopeBarPickerButton"
            anchors { right: parent.right; rightMargin: Math.round(8 * scopeFrame.s); verticalCenter: parent.verticalCenter }
            width: Math.round(28 * scopeFrame.s)
            height: Math.round(24 * scopeFrame.s)
            text: "\u25be"
            contentItem: XASymbol {
                text: parent.text; font: parent.font; color: parent.palette.buttonText
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            }
            font.pixelSize: Math.round(12 * scopeFrame.s)
            palette.buttonText: scopeBar.secondaryTextColor
            palette.button: scopeBar.buttonColor
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: scopeFieldFrame.selector === 1 ? qsTr("All contexts of the list") : qsTr("All projects of the list")
            onClicked: scopeFrame.scopePickerRequested(scopePickerButton)
        }
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: scopeFrame.dark ? "#3a404a" : "#e3e6eb" }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "../Map"

// The ribbon of the work area: the view styles (list, diagram, work
// breakdown, kanban), the grouping, column, zoom and sort pickers, the task
// style, the task-kind filter state, the share commands (mail, report,
// image, CSV) and the search field.
// It fits any width: first the search field narrows to its usable width,
// then the groups fold to icons (automation and import, then the view
// styles, then the pickers), then the commands that still do not fit move,
// from the right end, into the overflow menu ("»"), which calls the same
// functions as the buttons.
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
    readonly property int taskStyle: bars ? bars.taskStyle : 1
    // which pickers the list on screen offers (the top bar's values)
    property bool viewStyleSelectionEnabled: true
    property bool groupStyleSelectionEnabled: false
    property bool columnStyleSelectionEnabled: false
    property bool viewFilterSelectionEnabled: true
    property bool searchActive: false
    // The bars' controller: the task-kind filter icon and the search requests.
    readonly property QtObject bars: typeof Bars !== "undefined" && Bars ? Bars : null
    Connections {
        target: ribbon.bars
        function onSearchActivationRequested(active) {
            if (active)
                ribbon.activateSearch()
            else
                ribbon.deactivateSearch()
        }
        function onSearchFocusRequested() { searchFieldFrame.activate() }
    }
    // A picker button was pressed: "view", "group", "column", "scale", "sort",
    // and the ribbon's own "fullmenu", "taskstyle", "taskfilter", "automate",
    // "import", "share" and "overflow" (the menu of the commands that do not fit).
    signal pickerRequested(string which, Item anchorItem)

    // The search mode: the top bar shows the search options.
    function activateSearch() { searchActive = true }
    function deactivateSearch() {
        searchFieldFrame.text = ""
        searchActive = false
    }

    readonly property color textColor: dark ? "#f2f4f7" : "#1f2430"
    readonly property color lineColor: dark ? "#3a404a" : "#e3e6eb"
    readonly property color glyphColor: dark ? "#d5dae1" : "#4b5563"
    // Unavailable commands: a quieter grey that still reads.
    readonly property color disabledTextColor: dark ? "#aab0bb" : "#545a66"

    // --- the commands and how they fit ------------------------------------
    readonly property var viewStyles: [
        { label: qsTr("List"), style: 2, action: "VIEW_LIST", glyph: "list" },
        { label: qsTr("Diagram"), style: 0, action: "VIEW_DIAGRAM", glyph: "diagram" },
        { label: qsTr("WBS"), style: 1, action: "VIEW_WBS", glyph: "wbs" },
        { label: qsTr("Kanban"), style: 4, action: "VIEW_KANBAN", glyph: "kanban" },
        { label: qsTr("Matrix"), style: 5, action: "VIEW_EISENHOWER", glyph: "matrix" }
    ]
    readonly property var commandLabels: ({
        group: qsTr("Grouping"), column: qsTr("Columns"), scale: qsTr("Zoom"), sort: qsTr("Sort"),
        taskstyle: qsTr("Task Style"), taskfilter: qsTr("Task Kinds"),
        "automate": qsTr("Automate"), "import": qsTr("Import"), "share": qsTr("Share")
    })
    // The ribbon's buttons left to right ("views" is the row of view styles).
    readonly property var commandKeys: columnStyleSelectionEnabled
        ? ["views", "group", "column", "scale", "sort", "taskstyle", "taskfilter", "automate", "import", "share"]
        : ["views", "group", "scale", "sort", "taskstyle", "taskfilter", "automate", "import", "share"]
    readonly property int spacing: Math.round(4 * s)
    readonly property int sideMargin: Math.round(12 * s)
    readonly property int viewsTrailingGap: Math.round(8 * s)
    readonly property int searchMinimumWidth: Math.round(140 * s)
    readonly property int searchMaximumWidth: Math.round(240 * s)
    readonly property int overflowButtonWidth: Math.round(32 * s)
    readonly property int fileButtonWidth: textWidth(qsTr("File"), false) + 2 * Math.round(12 * s)
    readonly property int menuButtonWidth: Math.round(32 * s)

    FontMetrics { id: ribbonFont; font.family: XATheme.baseFontFamily; font.pixelSize: Math.round(12 * ribbon.s) }
    FontMetrics {
        id: ribbonBoldFont
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(12 * ribbon.s)
        font.weight: Font.DemiBold
    }

    // The width of a text in the ribbon's font (bound to the font, so that
    // the fit follows a change of it).
    function textWidth(text, bold) {
        var metrics = bold ? ribbonBoldFont : ribbonFont
        return metrics.font.pixelSize > 0 ? Math.ceil(metrics.advanceWidth(text)) : 0
    }
    // The width of one view style segment (labels are measured bold, as the
    // current one is drawn, so that the row does not move when it changes).
    function viewSegmentWidth(label, folded) {
        return folded ? Math.round(30 * s) : textWidth(label, true) + Math.round(22 * s)
    }
    function viewsWidth(folded) {
        var w = 2
        for (var i = 0; i < viewStyles.length; ++i)
            w += viewSegmentWidth(viewStyles[i].label, folded)
        return w
    }
    function isMenuCommand(key) { return key === "automate" || key === "import" || key === "share" }
    function commandFullText(key) {
        return commandLabels[key] + (isMenuCommand(key) ? " \u25be" : "  \u25be")
    }
    // The width of a command's label and caret: the caret is drawn as a
    // shape half an em wide (XASymbol), so it is not measured as text (which
    // would look up a fallback font for it).
    function commandTextWidth(key) {
        var full = commandFullText(key)
        return ribbonFont.font.pixelSize > 0
            ? Math.ceil(ribbonFont.advanceWidth(full.slice(0, -1)) + 0.502 * ribbonFont.font.pixelSize) : 0
    }
    function commandPadding(key) {
        return Math.round((isMenuCommand(key) ? 6 : 8) * s)
    }
    // Which fold level makes a group icon-only: automation, import and
    // share first, then the pickers, then the view styles (the switcher's
    // labels keep their room longest: longer words, as German's, fold the
    // pickers first).
    function foldLevelOf(key) {
        if (isMenuCommand(key))
            return 1
        if (key === "views")
            return 3
        return 2
    }
    function unitWidth(key, level) {
        var folded = level >= foldLevelOf(key)
        if (key === "views")
            return viewsWidth(folded) + viewsTrailingGap
        if (key === "taskstyle")
            return Math.round(34 * s)
        if (key === "taskfilter")
            return Math.round(32 * s)
        if (folded)
            return Math.round(40 * s)
        return commandTextWidth(key) + 2 * commandPadding(key)
    }
    // Fold level, how many commands from the right end are in the overflow
    // menu, and the search field's width, for a ribbon of width w.
    function computeLayout(w, keys) {
        // the margins, File, the menu button and the spacing of the filler
        // before the search field
        var left = 2 * sideMargin + fileButtonWidth + spacing + menuButtonWidth + spacing
        var room = w - left - spacing - searchMinimumWidth
        var total = function(level, count) {
            var t = 0
            for (var i = 0; i < count; ++i)
                t += spacing + unitWidth(keys[i], level)
            return t
        }
        var fit = function(level, count, extra) {
            return { level: level, overflow: keys.length - count,
                     search: Math.max(searchMinimumWidth, Math.min(searchMaximumWidth,
                                      w - left - total(level, count) - extra - spacing)) }
        }
        for (var level = 0; level <= 3; ++level)
            if (total(level, keys.length) <= room)
                return fit(level, keys.length, 0)
        var more = spacing + overflowButtonWidth
        for (var count = keys.length - 1; count >= 0; --count)
            if (total(3, count) + more <= room)
                return fit(3, count, more)
        // Everything is in the menu: the search field takes what is left.
        return { level: 3, overflow: keys.length,
                 search: Math.max(Math.round(28 * s), w - left - more - spacing) }
    }
    readonly property var fitState: computeLayout(width, commandKeys)
    readonly property int foldLevel: fitState.level
    readonly property int searchWidth: fitState.search
    // the command keys in the overflow menu, left to right
    readonly property var overflowKeys: commandKeys.slice(commandKeys.length - fitState.overflow)

    function isFolded(key) { return foldLevel >= foldLevelOf(key) }
    function inOverflow(key) { return overflowKeys.indexOf(key) >= 0 }

    // Whether a command ("view:<style>" or a picker key) can be used now.
    function commandEnabled(key) {
        if (key.indexOf("view:") === 0)
            return viewStyleSelectionEnabled || Number(key.substring(5)) === 2
        if (key === "group")
            return groupStyleSelectionEnabled
        if (key === "sort")
            return viewFilterSelectionEnabled
        return true
    }
    // The one way in for the buttons and the overflow menu's entries.
    function runCommand(key, anchorItem) {
        if (!commandEnabled(key))
            return
        if (key.indexOf("view:") === 0) {
            var style = Number(key.substring(5))
            for (var i = 0; i < viewStyles.length; ++i)
                if (viewStyles[i].style === style && handler)
                    handler.actionBarViewStylesForSelectionChanged(viewStyles[i].action, "")
            return
        }
        pickerRequested(key, anchorItem)
    }
    // The overflow menu's entries: { key, label, enabled, current }; the
    // view styles are one entry each.
    function overflowEntries() {
        var out = []
        for (var i = 0; i < overflowKeys.length; ++i) {
            var key = overflowKeys[i]
            if (key === "views") {
                for (var v = 0; v < viewStyles.length; ++v) {
                    var style = viewStyles[v].style
                    out.push({ key: "view:" + style, label: viewStyles[v].label,
                               enabled: commandEnabled("view:" + style),
                               current: viewStyle === style || (style === 2 && viewStyle === 3) })
                }
            } else {
                out.push({ key: key, label: commandLabels[key], enabled: commandEnabled(key), current: false })
            }
        }
        return out
    }

    color: dark ? "#2b2f36" : "#ffffff"

    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: ribbon.lineColor }

    RowLayout {
        id: ribbonLayoutItem
        objectName: "ribbonLayoutItem"
        // 0 single line, 1 compact, 2 expanded
        readonly property int taskStyleSelectionIconId: ribbon.taskStyle
        anchors { fill: parent; leftMargin: ribbon.sideMargin; rightMargin: ribbon.sideMargin }
        spacing: ribbon.spacing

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
            Layout.preferredWidth: ribbon.fileButtonWidth
            Layout.minimumWidth: ribbon.fileButtonWidth
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            palette.buttonText: "white"
            background: AccentButtonBackground { control: parent }
            onClicked: if (ribbon.handler) ribbon.handler.showBackstage()
        }
        ToolButton {
            id: fullMenuButton
            objectName: "ribbonFullMenuButton"
            text: "\u2630"
            contentItem: XASymbol {
                text: parent.text; font: parent.font; color: parent.palette.buttonText
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            }
            font.pixelSize: Math.round(15 * ribbon.s)
            palette.buttonText: ribbon.textColor
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            Layout.preferredWidth: ribbon.menuButtonWidth
            Layout.minimumWidth: ribbon.menuButtonWidth
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Menu")
            onClicked: ribbon.pickerRequested("fullmenu", fullMenuButton)
        }
        // view styles as one segmented control
        Rectangle {
            id: viewStyleGroup
            objectName: "ribbonViewStyles"
            readonly property bool folded: ribbon.isFolded("views")
            visible: !ribbon.inOverflow("views")
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            Layout.preferredWidth: ribbon.viewsWidth(folded)
            Layout.minimumWidth: ribbon.viewsWidth(folded)
            Layout.rightMargin: ribbon.viewsTrailingGap
            radius: Math.round(6 * ribbon.s)
            color: ribbon.dark ? "#24282e" : "#f1f3f6"
            border.color: ribbon.lineColor
            Row {
                id: viewRow
                anchors.centerIn: parent
                Repeater {
                    model: ribbon.viewStyles
                    delegate: Rectangle {
                        id: viewSegment
                        objectName: "ribbonViewButton" + modelData.style
                        readonly property bool current: ribbon.viewStyle === modelData.style
                                                        || (modelData.style === 2 && ribbon.viewStyle === 3)
                        width: ribbon.viewSegmentWidth(modelData.label, viewStyleGroup.folded)
                        height: Math.round(26 * ribbon.s)
                        radius: Math.round(5 * ribbon.s)
                        color: current ? (ribbon.dark ? "#4a515c" : "#ffffff") : "transparent"
                        border.color: current ? ribbon.lineColor : "transparent"
                        ToolTip.visible: viewStyleGroup.folded && viewMouse.containsMouse
                        ToolTip.text: modelData.label
                        ToolTip.delay: 600
                        Label {
                            anchors.centerIn: parent
                            visible: !viewStyleGroup.folded
                            text: modelData.label
                            color: ribbon.viewStyleSelectionEnabled ? ribbon.textColor : ribbon.disabledTextColor
                            font.family: XATheme.baseFontFamily
                            font.pixelSize: Math.round(12 * ribbon.s)
                            font.weight: viewSegment.current ? Font.DemiBold : Font.Normal
                        }
                        RibbonGlyph {
                            anchors.centerIn: parent
                            visible: viewStyleGroup.folded
                            width: Math.round(18 * ribbon.s)
                            height: width
                            name: modelData.glyph
                            color: !ribbon.viewStyleSelectionEnabled ? ribbon.disabledTextColor
                                   : (viewSegment.current ? (ribbon.dark ? "#9dbcff" : XATheme.signatureColor) : ribbon.glyphColor)
                        }
                        MouseArea {
                            id: viewMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            enabled: ribbon.commandEnabled("view:" + modelData.style)
                            onClicked: ribbon.runCommand("view:" + modelData.style, viewSegment)
                        }
                    }
                }
            }
        }

        Repeater {
            model: [
                { name: "ribbonGroupingButton", which: "group" },
                { name: "ribbonColumnsButton", which: "column" },
                { name: "ribbonZoomButton", which: "scale" },
                { name: "ribbonSortButton", which: "sort" }
            ]
            delegate: RibbonCommandButton {
                id: pickerButton
                objectName: modelData.name
                visible: ribbon.commandKeys.indexOf(modelData.which) >= 0 && !ribbon.inOverflow(modelData.which)
                enabled: ribbon.commandEnabled(modelData.which)
                label: ribbon.commandLabels[modelData.which]
                fullText: ribbon.commandFullText(modelData.which)
                glyph: modelData.which
                folded: ribbon.isFolded(modelData.which)
                s: ribbon.s
                dark: ribbon.dark
                leftPadding: ribbon.commandPadding(modelData.which)
                rightPadding: ribbon.commandPadding(modelData.which)
                Layout.preferredWidth: ribbon.unitWidth(modelData.which, ribbon.foldLevel)
                Layout.minimumWidth: ribbon.unitWidth(modelData.which, ribbon.foldLevel)
                Layout.preferredHeight: Math.round(30 * ribbon.s)
                onClicked: ribbon.runCommand(modelData.which, pickerButton)
            }
        }

        // the task style: single line, compact or expanded rows
        ToolButton {
            id: taskStyleButton
            objectName: "ribbonTaskStyleButton"
            visible: !ribbon.inOverflow("taskstyle")
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            Layout.preferredWidth: ribbon.unitWidth("taskstyle", 0)
            Layout.minimumWidth: ribbon.unitWidth("taskstyle", 0)
            ToolTip.visible: hovered
            ToolTip.text: [qsTr("Single Line"), qsTr("Compact"), qsTr("Expanded")][Math.max(0, Math.min(2, ribbonLayoutItem.taskStyleSelectionIconId))]
            onClicked: ribbon.runCommand("taskstyle", taskStyleButton)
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
            readonly property int currentSelectionIconId: ribbon.bars ? ribbon.bars.aidFilterIconId : 0
            visible: !ribbon.inOverflow("taskfilter")
            onClicked: ribbon.runCommand("taskfilter", ribbonButtonAIDFilter)
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            Layout.preferredWidth: ribbon.unitWidth("taskfilter", 0)
            Layout.minimumWidth: ribbon.unitWidth("taskfilter", 0)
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
                { name: "ribbonAutomateButton", which: "automate" },
                { name: "ribbonImportButton", which: "import" },
                { name: "ribbonShareButton", which: "share" }
            ]
            delegate: RibbonCommandButton {
                id: commandButton
                objectName: modelData.name
                visible: !ribbon.inOverflow(modelData.which)
                label: ribbon.commandLabels[modelData.which]
                fullText: ribbon.commandFullText(modelData.which)
                glyph: modelData.which
                folded: ribbon.isFolded(modelData.which)
                s: ribbon.s
                dark: ribbon.dark
                leftPadding: ribbon.commandPadding(modelData.which)
                rightPadding: ribbon.commandPadding(modelData.which)
                Layout.preferredWidth: ribbon.unitWidth(modelData.which, ribbon.foldLevel)
                Layout.minimumWidth: ribbon.unitWidth(modelData.which, ribbon.foldLevel)
                Layout.preferredHeight: Math.round(30 * ribbon.s)
                onClicked: ribbon.runCommand(modelData.which, commandButton)
            }
        }

        // the commands that do not fit
        ToolButton {
            id: overflowButton
            objectName: "ribbonOverflowButton"
            visible: ribbon.overflowKeys.length > 0
            text: "\u00bb"
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(16 * ribbon.s)
            palette.buttonText: ribbon.textColor
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            Layout.preferredWidth: ribbon.overflowButtonWidth
            Layout.minimumWidth: ribbon.overflowButtonWidth
            ToolTip.visible: hovered
            ToolTip.text: qsTr("More Commands")
            ToolTip.delay: 600
            onClicked: ribbon.pickerRequested("overflow", overflowButton)
        }

        Item { Layout.fillWidth: true; Layout.preferredWidth: 0 }

        MapExtSearchFieldInput {
            id: searchFieldFrame
            Layout.minimumWidth: ribbon.searchWidth
            Layout.maximumWidth: ribbon.searchWidth
            Layout.preferredWidth: ribbon.searchWidth
            Layout.preferredHeight: Math.round(28 * ribbon.s)
            handler: ribbon.handler
            s: ribbon.s
            dark: ribbon.dark
            onSearchStateChanged: ribbon.searchActive = active
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAQuickItemViewDrag 1.0
import com.plomvander.XAQuickItemSwipeHandler 1.0
import com.plomvander.XARowFrame 1.0
import "RowInks.js" as RowInks
import com.plomvander.XATaskNode 1.0
import com.plomvander.XASymbol 1.0

// One row of the task list (also the rows of dashboard and matrix panels).
// The controller creates it, writes the row's values into the properties
// below and places it; the row draws them and reports clicks back.
Rectangle {
    id: node

    // identity and row
    property string itemUID: ""
    property var itemModelIndex
    property bool isFlatModel: false
    property string itemCurrentListUID: ""
    property string itemTitle: ""
    property string itemType: ""
    property string itemSuperUID: ""
    property string itemProjectUID: ""
    property string itemProjectName: ""
    property string itemProjectType: ""
    property string itemKanbanUID: ""
    property string itemKanbanName: ""
    property string itemIconPathSelected: ""
    property bool itemCompleted: false
    property bool itemDeleted: false
    property bool itemHasChildren: false
    property bool itemIsCollapsed: false
    property bool itemIsReadOnly: false
    property bool itemHasNote: false
    property string itemNotePreview: ""
    property string itemNote: ""
    property int itemFlag: 0
    property int itemPriority: 0
    property int itemAIDType: 0
    property int itemAttachmentCount: 0
    property string itemBackgroundColor: ""
    property int itemProgress: 0
    property string itemDuration: ""
    property int itemDurationInMinutes: 0
    property string itemInformOnProgress: ""
    property string itemReviewDTS: ""
    property string itemReviewSQLDTS: ""
    property int itemReviewDayIndex: 0
    property int itemReviewHourIndex: 0
    property int itemReviewMinuteIndex: 0
    property int itemReviewDTSIsOverdue: 0
    property int itemReviewYear: 0
    property int itemReviewMonth: 0
    property int itemReviewDay: 0
    property int itemReviewHour: 0
    property int itemReviewMinutes: 0
    property string itemStartDTS: ""
    property string itemStartSQLDTS: ""
    property int itemStartYear: 0
    property int itemStartMonth: 0
    property int itemStartDay: 0
    property int itemStartDTSIsOverdue: 0
    property string itemEndDTS: ""
    property string itemEndSQLDTS: ""
    property int itemEndYear: 0
    property int itemEndMonth: 0
    property int itemEndDay: 0
    property int itemEndDTSIsOverdue: 0
    property string itemRepeatPattern: ""
    property string itemRepeatReviewDTS: ""
    property int itemRepeatReviewIcon: 0
    property string itemRepeatOccurrence: ""
    property string itemCompletedDTS: ""
    property string itemCreatedDTS: ""
    property int contextPillCount: 0
    property string thumbnailImageSource: ""
    property int _itemContainerWidth: 0
    property int itemDisplayDateSetting: 0

    // view
    property real pixelScaleFactor: 1.0
    property int numberOfPreviewLines: 0
    property int currentProjectType: 0
    property int mapStyle: 2
    property int nodeStyle: 0
    property int colorMarkerStyle: 0
    property int textColorStyle: 0
    property bool _itemIsSectionHeader: false
    property int _itemLevel: 0
    property bool isPartOfDashboard: false
    property string panelUID: ""
    property int loadflag: 0
    // The row as the work area reads it (typed, see XATaskNode).
    XATaskNode.uid: itemUID
    XATaskNode.projectUID: itemProjectUID
    XATaskNode.type: itemType
    XATaskNode.modelIndex: itemModelIndex
    XATaskNode.occurrence: itemRepeatOccurrence
    XATaskNode.panelUID: panelUID
    XATaskNode.loadFlag: loadflag
    // The dashboard or matrix panel that holds the row (set by the board).
    property var panelItem: null
    // Whether the row shows as selected: the selected look's own visibility
    // (no binding to evaluate when many rows change). While the row itself
    // is hidden outside the viewport band it reads false.
    property alias isSelected: selectedLook.visible
    property bool isEditing: false
    property bool editEnabled: true
    property bool dragEnabled: true
    property bool dropEnabled: true
    property int status: 0
    property int runstatus: 0
    // Where a drop over this row would land: 1 before it, 0 after it (beside), 2 into it (a subtask).
    property bool showDragOverMarker: false
    property int showDragOverMarkerInSegment: 0

    readonly property real s: pixelScaleFactor
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property bool isHeader: itemType !== ""
    readonly property bool showPreview: numberOfPreviewLines > 0 && itemNotePreview !== ""
    readonly property color accent: "#2f6fde"
    readonly property bool hasMarker: !isHeader && itemBackgroundColor !== "" && itemBackgroundColor !== "0"
    readonly property color markerColor: XATheme.markerColorForIndex(parseInt(itemBackgroundColor) || 0)
    // Transparent nodes take the text colour of the settings (0 light, 1 dark).
    readonly property bool lightText: nodeStyle === 1 && textColorStyle === 0 && !isSelected
    // What the row's texts are read against: the selected look, the row's
    // own fill, or (where the row lets it through) the work area beneath.
    property color surfaceColor: isSelected || selectedLook.visible
                                 ? selectedLook.color
                                 : (fillColor.a >= 1 ? fillColor
                                                     : Qt.tint(typeof mapContainer !== "undefined" && mapContainer && mapContainer.backgroundShown !== undefined
                                                               ? mapContainer.backgroundShown : "#ffffff", fillColor))
    // The row's text colours, readable on that surface: the light or the
    // dark one (the text colour setting picks for see-through rows where it
    // reads, else the surface), shared by every row on the same surface.
    readonly property var inks: RowInks.forSurface(XATheme, surfaceColor, lightText)
    readonly property color inkTitle: inks.title
    readonly property color inkDone: inks.done
    readonly property color inkSecondary: inks.secondary
    readonly property color inkMuted: inks.muted
    readonly property color inkWarning: inks.warning
    readonly property color inkFlag: inks.flag

    width: 600
    height: Math.round((isHeader ? 30 : (numberOfPreviewLines < 0 ? 28 : 38)) * s) + (showPreview ? noteText.height + Math.round(4 * s) : 0)
    radius: nodeStyle === 2 ? 0 : Math.round(5 * s)
    readonly property color fillColor: isHeader ? "transparent"
                    : (hasMarker && colorMarkerStyle === 0
                       ? Qt.tint(nodeStyle === 1 ? "transparent" : "#ffffff",
                                 Qt.rgba(markerColor.r, markerColor.g, markerColor.b, 0.28))
                       : (nodeStyle === 1 ? "transparent" : "#ffffff"))
    readonly property int frameWidth: isHeader || nodeStyle === 1 ? 0 : 1
    // Whether the row's fill and frame come from the shared corner image
    // (the same pixels, drawn cheaper); cards draw their own, and so does a
    // row drawn half transparent while it is dragged.
    property bool sharedFrame: true
    color: rowFrame.ready ? "transparent" : fillColor
    border.width: rowFrame.ready ? 0 : frameWidth
    border.color: "#dfe2e7"

    XARowFrame {
        id: rowFrame
        anchors.fill: parent
        visible: ready
        color: node.sharedFrame && node.opacity === 1 ? node.fillColor : "transparent"
        borderColor: node.border.color
        borderWidth: node.frameWidth
        radius: node.radius
    }

    // The selected look drawn over the row's own fill and frame: selecting
    // shows or hides this one item (cheap for a selection of many rows).
    Rectangle {
        id: selectedLook
        objectName: "selectedLook"
        anchors.fill: parent
        radius: node.radius
        color: "#dde8fb"
        border.width: node.sharedFrame ? node.frameWidth : node.border.width
        border.color: node.accent
        visible: false
    }

    function select(multi) { isSelected = true }
    function deselect() { isSelected = false }
    function updateNodeLayout() { }
    function setTitle(title) { itemTitle = title }
    function setStatus(value) { status = value }
    function setRunstatus(value) { runstatus = value }
    function setCollapsedIndicatorStyle(style) { }
    function disableEditMode() { editEnabled = false }
    function disableDragMode() { dragEnabled = false }
    function disableDropMode() { dropEnabled = false }
    // The in-place title edit: the controller starts it and ends it; a
    // successful end writes the new title through the controller.
    function beginEdit() {
        if (!editEnabled || isHeader || itemIsReadOnly)
            return false
        // The editor is made for the edit and goes with it.
        isEditing = true
        var editor = titleEditorLoader.item
        editor.text = itemTitle
        editor.forceActiveFocus()
        editor.selectAll()
        return true
    }
    function endEdit(success) {
        if (!isEditing)
            return
        var text = titleEditorLoader.item ? titleEditorLoader.item.text : itemTitle
        isEditing = false
        if (success && handler && text !== itemTitle)
            handler.dataChangedByIndex(handler.indexForNode(node), itemType, "name", text)
    }
    function undoEditText() { if (titleEditorLoader.item) titleEditorLoader.item.undo() }
    function redoEditText() { if (titleEditorLoader.item) titleEditorLoader.item.redo() }
    function remove() { node.destroy() }
    // Lays the row's parts out at once, inner rows first (the controller
    // calls it when the row's values were written). The title's width
    // follows its place in the row, so the row is laid out twice.
    function layoutRows() { contextPillRect.forceLayout(); trailing.forceLayout(); mainRow.forceLayout(); mainRow.forceLayout() }

    // drop marker (made while a drag is over the row): where the drop puts
    // the task. A line between the rows at this row's level for a place
    // before (1) or after (0) the row; a line below the row indented by one
    // level, with a ring at its start, for a subtask of the row (2).
    Loader {
        active: node.showDragOverMarker && node.dropEnabled && !node.isHeader
        visible: active
        z: 10
        sourceComponent: Rectangle {
            id: dropLine
            objectName: "dropMarker"
            readonly property int seg: node.showDragOverMarkerInSegment
            readonly property string kind: seg === 1 ? "before" : (seg === 2 ? "into" : "after")
            readonly property int indent: seg === 2 && node.handler ? node.handler.treeItemSpacingX() : 0
            x: indent - Math.round(2 * node.s)
            width: node.width - x
            y: seg === 1 ? -Math.round(3 * node.s) : node.height + Math.round(1 * node.s)
            height: Math.round(2 * node.s)
            // readable on whatever the work area shows
            color: typeof mapContainer !== "undefined" && mapContainer && mapContainer.dropLineColor !== undefined
                   ? mapContainer.dropLineColor : "#0354bd"
            Rectangle {
                visible: dropLine.seg === 2
                width: Math.round(10 * node.s); height: width; radius: width / 2
                x: -width / 2
                anchors.verticalCenter: dropLine.verticalCenter
                color: "transparent"
                border.width: Math.round(2 * node.s)
                border.color: dropLine.color
            }
        }
    }

    // colour marker of the row: a line (style 1); style 0 tints the row
    Loader {
        active: node.hasMarker && node.colorMarkerStyle !== 0
        visible: active
        width: Math.round(4 * node.s)
        anchors { left: node.left; top: node.top; bottom: node.bottom; margins: Math.round(3 * node.s) }
        sourceComponent: Rectangle {
            radius: width / 2
            color: node.markerColor
        }
    }

    // A text that is hidden holds no text: a text item lays its text out
    // whether it shows or not.
    Row {
        id: mainRow
        anchors { left: node.left; right: node.right; top: node.top; leftMargin: Math.round(10 * node.s); rightMargin: Math.round(10 * node.s) }
        height: Math.round((node.isHeader ? 30 : (node.numberOfPreviewLines < 0 ? 28 : 38)) * node.s)
        spacing: Math.round(8 * node.s)

        XASymbol {
            id: collapseMark
            width: Math.round(12 * node.s)
            anchors.verticalCenter: mainRow.verticalCenter
            text: node.itemHasChildren ? (node.itemIsCollapsed ? "\u25B8" : "\u25BE") : ""
            color: node.inkMuted
            font.pixelSize: Math.round(13 * node.s)
        }
        Rectangle {
            id: checkMark
            visible: !node.isHeader
            width: Math.round(16 * node.s); height: width; radius: width / 2
            anchors.verticalCenter: mainRow.verticalCenter
            color: "transparent"
            border.width: Math.max(1, Math.round(1.5 * node.s))
            border.color: node.itemPriority > 0 ? "#e0781f" : "#9aa1ac"
            // The completed look over the open one, shown by its opacity:
            // completing or reopening a row draws no circle or mark anew.
            Rectangle {
                objectName: "completedMark"
                anchors.fill: parent
                radius: width / 2
                color: node.accent
                opacity: node.itemCompleted ? 1 : 0
                XASymbol {
                    anchors.centerIn: parent
                    text: "\u2713"; color: "white"
                    font.pixelSize: Math.round(11 * node.s)
                }
            }
            MouseArea {
                objectName: "completionBox"
                anchors.fill: parent
                anchors.margins: -Math.round(4 * node.s)
                enabled: !node.itemIsReadOnly
                onClicked: if (node.handler && !node.itemIsReadOnly) node.handler.toggleCompletedForIndex(node.handler.indexForNode(node))
            }
        }
        Text {
            id: titleText
            objectName: "rowTitle"
            visible: !node.isEditing
            anchors.verticalCenter: mainRow.verticalCenter
            width: Math.max(Math.round(40 * node.s), mainRow.width - x - trailing.width - mainRow.spacing)
            text: node.itemTitle !== "" || node.isHeader ? node.itemTitle : qsTr("untitled")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: node.itemCompleted || (node.itemTitle === "" && !node.isHeader) ? node.inkDone
                                                                                  : node.inkTitle
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round((node.isHeader ? 15 : 13) * node.s)
            font.bold: node.isHeader
            // The strike-out of a completed title, a line drawn over the
            // text: completing or reopening a row lays out no text again.
            Rectangle {
                objectName: "rowTitleStrike"
                visible: node.itemCompleted
                y: titleText.baselineOffset - Math.round(titleText.font.pixelSize * 0.3)
                width: Math.min(titleText.contentWidth, titleText.width)
                height: Math.max(1, Math.round(titleText.font.pixelSize / 14))
                color: titleText.color
            }
        }
        // The in-place title editor, made while the title is edited.
        Loader {
            id: titleEditorLoader
            active: node.isEditing
            visible: active
            anchors.verticalCenter: mainRow.verticalCenter
            sourceComponent: TextField {
                objectName: "inlineTitleEditor"
                width: titleText.width
                height: Math.round(28 * node.s)
                placeholderText: qsTr("New task")
                selectByMouse: true
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(13 * node.s)
                onAccepted: if (node.handler) node.handler.endEdit(true)
                // Enter stores the title; the key stays here, so the work area
                // does not start a new edit with it.
                Keys.onReturnPressed: function(event) { event.accepted = true; if (node.handler) node.handler.endEdit(true) }
                Keys.onEnterPressed: function(event) { event.accepted = true; if (node.handler) node.handler.endEdit(true) }
                Keys.onEscapePressed: if (node.handler) node.handler.endEdit(false)
                // Up leaves the editor for the row above, as in the work area.
                Keys.onUpPressed: function(event) {
                    if (node.handler)
                        node.handler.keysUpPressed((event.modifiers & Qt.ShiftModifier) !== 0,
                                                   (event.modifiers & Qt.AltModifier) !== 0)
                }
            }
        }
        // In a narrow row the title keeps up to a third of the row; past
        // that the project name gives way first (elided), then the pills
        // (the last ones left out), then the progress bar, the start date
        // and the duration, in that order; the due date and the marks keep
        // their size, so the row's parts never run past its edge.
        Row {
            id: trailing
            objectName: "rowTrailing"
            anchors.verticalCenter: mainRow.verticalCenter
            spacing: Math.round(8 * node.s)
            visible: !node.isHeader
            // what the row leaves beside the title's share
            // (the title's length estimated from its characters: reading an
            // eliding text's own full width lays its text out once more)
            readonly property real titleShare: Math.min(node.itemTitle.length * titleText.font.pixelSize * 0.6,
                                                        Math.max(Math.round(40 * node.s), (mainRow.width - titleText.x) / 3))
            readonly property real room: mainRow.width - titleText.x - titleShare - mainRow.spacing
            // the parts that always keep their size, each with its spacing
            // (a Row lays out no hidden or empty item)
            readonly property real marksWidth: kept(keptDue) + kept(keptAttachments) + kept(keptRepeat) + kept(keptNote)
                                               + kept(keptFlag)
            function kept(part) { return part.visible && part.width > 0 && part.height > 0 ? part.width + spacing : 0 }
            // the parts that give way to the title, read from their texts
            // (not their visibility, which follows from these)
            readonly property real durationWant: node.itemDuration !== "" ? keptDuration.implicitWidth + spacing : 0
            readonly property real reviewWant: node.itemReviewDTS !== "" ? keptReview.implicitWidth + spacing : 0
            readonly property real progressWant: node.itemProgress > 0 ? Math.round(40 * node.s) + spacing : 0
            readonly property bool showsDuration: marksWidth + durationWant <= room
            readonly property bool showsReview: showsDuration && marksWidth + durationWant + reviewWant <= room
            readonly property bool showsProgress: showsReview
                                                  && marksWidth + durationWant + reviewWant + progressWant <= room
            readonly property real keptWidth: marksWidth + (showsDuration ? durationWant : 0)
                                              + (showsReview ? reviewWant : 0) + (showsProgress ? progressWant : 0)
            // the contexts of the task, made by the controller
            Row {
                id: contextPillRect
                objectName: "contextPillRect"
                property int pillHeight: Math.round(16 * node.s)
                property real pillScale: node.s
                anchors.verticalCenter: trailing.verticalCenter
                spacing: Math.round(4 * node.s)
                // as many whole pills as fit; the rest are cut off
                width: {
                    var avail = Math.max(0, trailing.room - trailing.keptWidth)
                    if (implicitWidth <= avail)
                        return implicitWidth
                    var fit = 0
                    for (var i = 0; i < children.length; ++i) {
                        var pill = children[i]
                        var right = pill.x + pill.width
                        if (pill.visible && pill.width > 0 && right <= avail && right > fit)
                            fit = right
                    }
                    return fit
                }
                clip: width < implicitWidth
            }
            Text {
                id: projectNameText
                objectName: "rowProjectName"
                readonly property bool shown: node.itemProjectName !== "" && node.itemProjectUID !== node.itemCurrentListUID
                readonly property real room: trailing.room - trailing.keptWidth
                                             - (contextPillRect.width > 0 ? contextPillRect.width + trailing.spacing : 0)
                visible: shown && room >= Math.round(24 * node.s) && contextPillRect.width >= contextPillRect.implicitWidth
                width: Math.max(0, Math.min(implicitWidth, room))
                text: shown ? node.itemProjectName : ""
                textFormat: Text.PlainText
                // elided only where it does not fit (an eliding text lays
                // its text out again on every change of its width)
                elide: implicitWidth > room ? Text.ElideRight : Text.ElideNone
                color: node.inkMuted
                font.pixelSize: Math.round(11 * node.s)
            }
            Text {
                id: keptDuration
                visible: node.itemDuration !== "" && trailing.showsDuration
                text: node.itemDuration
                color: node.inkSecondary
                font.pixelSize: Math.round(11 * node.s)
            }
            Text {
                id: keptReview
                objectName: "rowStartDate"
                visible: node.itemReviewDTS !== "" && trailing.showsReview
                text: node.itemReviewDTS
                color: node.itemReviewDTSIsOverdue === 1 && !node.itemCompleted ? node.inkWarning : node.inkSecondary
                font.pixelSize: Math.round(11 * node.s)
            }
            Text {
                id: keptDue
                objectName: "rowDueDate"
                visible: node.itemEndDTS !== ""
                text: node.itemEndDTS !== "" ? qsTr("Due %1").arg(node.itemEndDTS) : ""
                color: node.itemEndDTSIsOverdue === 1 && !node.itemCompleted ? node.inkWarning : node.inkSecondary
                font.pixelSize: Math.round(11 * node.s)
            }
            Loader {
                id: keptProgress
                active: node.itemProgress > 0
                visible: active && trailing.showsProgress
                anchors.verticalCenter: trailing.verticalCenter
                sourceComponent: Rectangle {
                    width: Math.round(40 * node.s); height: Math.round(5 * node.s); radius: height / 2
                    color: "#e5e7eb"
                    Rectangle { width: parent.width * Math.min(100, node.itemProgress) / 100; height: parent.height; radius: parent.radius; color: "#34a853" }
                }
            }
            // the attachment mark: shows the task's attachments
            Loader {
                id: keptAttachments
                active: node.itemAttachmentCount > 0
                visible: active
                sourceComponent: Item {
                    objectName: "attachmentMark"
                    implicitWidth: markRow.implicitWidth
                    implicitHeight: markRow.implicitHeight
                    Row {
                        id: markRow
                        spacing: Math.round(1 * node.s)
                        Image {
                            source: "qrc:/Elements/png/770-paper-clip20px@2x.png"
                            width: Math.round(12 * node.s)
                            height: width
                            sourceSize.width: Math.round(24 * node.s)
                            sourceSize.height: Math.round(24 * node.s)
                            opacity: 0.7
                            y: Math.round((markCount.height - height) / 2)
                        }
                        Text {
                            id: markCount
                            text: node.itemAttachmentCount
                            color: node.inkMuted
                            font.pixelSize: Math.round(11 * node.s)
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: if (node.handler) node.handler.goToAttachmentForItem(node.itemUID)
                    }
                }
            }
            // the repeat mark: a repeating task, one of its occurrences or a
            // stored instance of one (its other dates are the task's own)
            XASymbol {
                id: keptRepeat
                objectName: "rowRepeatMark"
                visible: node.itemRepeatReviewIcon > 0
                text: visible ? "\u21BB" : ""
                color: node.inkMuted
                font.pixelSize: Math.round(12 * node.s)
            }
            XASymbol {
                id: keptNote
                visible: node.itemHasNote
                text: node.itemHasNote ? "\u270E" : ""
                color: node.inkMuted
                font.pixelSize: Math.round(12 * node.s)
            }
            XASymbol {
                id: keptFlag
                visible: node.itemFlag > 0
                text: node.itemFlag > 0 ? "\u2691" : ""
                color: (node.itemFlag >= 2 ? node.inkWarning : node.inkFlag)
                font.pixelSize: Math.round(13 * node.s)
            }
        }
    }
    Text {
        id: noteText
        visible: node.showPreview
        anchors { left: node.left; right: node.right; top: mainRow.bottom; leftMargin: Math.round(56 * node.s); rightMargin: Math.round(10 * node.s) }
        text: node.showPreview ? node.itemNotePreview : ""
        textFormat: Text.PlainText
        maximumLineCount: Math.max(1, node.numberOfPreviewLines)
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
        color: node.inkMuted
        font.pixelSize: Math.round(11 * node.s)
    }
    // Right clicks: the task menu. Horizontal touchpad steps: the row's
    // swipe (see below); vertical ones scroll the list as before.
    MouseArea {
        objectName: "rowSwipeWheel"
        anchors.fill: parent
        z: -1
        enabled: !node.isEditing
        acceptedButtons: Qt.RightButton
        onWheel: function(wheel) { node.wheelSwipe(wheel) }
        onClicked: function(mouse) {
            if (!node.handler)
                return
            if (typeof mapContainer !== "undefined" && mapContainer)
                mapContainer.forceActiveFocus()
            // The task menu acts on the selection: a row outside it
            // becomes the selection first.
            var index = node.handler.indexForNode(node)
            if (!node.isSelected)
                node.handler.changeSelectionByIndex(node.itemType, index, 0, node.panelUID, node.panelItem)
            var origin = node.mapToItem(null, 0, 0)
            node.handler.showContextMenu(mouse.x, mouse.y, origin.x, origin.y, index)
        }
    }
    // --- swipe action ---------------------------------------------------
    // A row swiped to the left shows its action at its right end: "Delete",
    // or "Undelete" for a task in the Trash. A swipe to the right, another
    // row's swipe or a new list hides it. The mouse swipes with Shift held
    // and a horizontal drag; a touchpad with a horizontal two-finger swipe.
    property bool swipeOpen: false
    readonly property bool canSwipe: !isHeader && !itemIsReadOnly && !isEditing && itemUID !== ""
                                     && itemUID.indexOf("INTERNAL") !== 0
    // the horizontal wheel distance of the touchpad swipe under way
    property real _wheelSwipe: 0
    onItemUIDChanged: swipeOpen = false
    function endSwipeAction() { swipeOpen = false; rowDrag.inSwipeAction = false }
    function hideAccessoryButtons() { swipeOpen = false }
    function openSwipe() {
        if (!canSwipe || swipeOpen)
            return
        swipeOpen = true
        if (handler)
            handler.endSwipeForAllNodes(node)
        if (typeof mapContainer !== "undefined" && mapContainer)
            mapContainer.swipeActionOngoing_ = true
    }
    function closeSwipe() {
        swipeOpen = false
        if (typeof mapContainer !== "undefined" && mapContainer)
            mapContainer.swipeActionOngoing_ = false
    }
    function runSwipeAction() {
        var uid = itemUID
        var deleted = itemDeleted
        closeSwipe()
        if (!handler || uid === "")
            return
        if (deleted)
            handler.undeleteItem(uid)
        else
            handler.deleteItem(uid)
    }
    // Touchpad: horizontal wheel steps add up to a swipe; vertical ones
    // (and every step over a row that cannot swipe) go on to the list.
    function wheelSwipe(wheel) {
        var dx = wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.angleDelta.x / 4
        if (!canSwipe || Math.abs(wheel.angleDelta.x) <= Math.abs(wheel.angleDelta.y) || dx === 0) {
            _wheelSwipe = 0
            wheel.accepted = false
            return
        }
        _wheelSwipe += dx
        if (_wheelSwipe <= -rowSwipe.swipeThreshold) {
            _wheelSwipe = 0
            openSwipe()
        } else if (_wheelSwipe >= rowSwipe.swipeThreshold) {
            _wheelSwipe = 0
            closeSwipe()
        }
    }
    // The action's button, made at the row's first swipe and kept.
    property bool swipeButtonMade: false
    onSwipeOpenChanged: if (swipeOpen) swipeButtonMade = true
    Loader {
        active: node.swipeButtonMade
        visible: node.swipeOpen
        z: 20
        anchors { top: node.top; bottom: node.bottom; right: node.right }
        width: Math.round(88 * node.s)
        sourceComponent: Rectangle {
            id: swipeActionButton
            objectName: "swipeActionButton"
            radius: node.radius
            color: node.itemDeleted ? "#2f6fde" : "#d92d20"
            readonly property string label: node.itemDeleted ? qsTr("Undelete") : qsTr("Delete")
            Text {
                anchors.centerIn: parent
                text: node.swipeOpen ? swipeActionButton.label : ""
                color: "white"
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(12 * node.s)
                font.bold: true
            }
            MouseArea {
                anchors.fill: parent
                onClicked: node.runSwipeAction()
            }
        }
    }
    // Left clicks, double clicks and the row's drag: one task, or the
    // whole selection when the row is part of it. A press with Shift is a
    // swipe: no drag starts, and a release without a swipe is a Shift click.
    XAQuickItemSwipeHandler {
        id: rowSwipe
        objectName: "rowSwipe"
        anchors.fill: node
        z: -1
        enabled: !node.isEditing
        property bool swiped: false
        property int pressModifiers: 0
        onPressed: function(modifiers) {
            swiped = false
            pressModifiers = modifiers
            rowDrag.inSwipeAction = node.canSwipe && (modifiers & Qt.ShiftModifier) !== 0
        }
        onSwipeLeftDetected: if (rowDrag.inSwipeAction) { swiped = true; node.openSwipe() }
        onSwipeRightDetected: if (rowDrag.inSwipeAction) { swiped = true; node.closeSwipe() }

        XAQuickItemViewDrag {
            id: rowDrag
            objectName: "rowDrag"
            anchors.fill: parent
            enabled: !node.isEditing
            dragEnabled: node.dragEnabled && !node.itemIsReadOnly
            label: node.itemTitle
            // the row this drag belongs to (the marker leaves it out)
            readonly property var myItemView: node
            property int pressX: 0
            onPressDetected: pressX = x
            // A Shift press that did not swipe ends as the Shift click it was
            // (after the release, which reports no click while swiping).
            onLongPressReleased: {
                if (!inSwipeAction)
                    return
                Qt.callLater(function() {
                    rowDrag.inSwipeAction = false
                    if (!rowSwipe.swiped)
                        rowDrag.clickAt(rowSwipe.pressModifiers)
                })
            }
            onClicked: clickAt(modifiers)
            function clickAt(modifiers) {
                if (node.swipeOpen) {
                    node.closeSwipe()
                    return
                }
                if (!node.handler)
                    return
                if (typeof mapContainer !== "undefined" && mapContainer)
                    mapContainer.forceActiveFocus()
                if (pressX < collapseMark.x + collapseMark.width + mainRow.anchors.leftMargin && node.itemHasChildren) {
                    node.handler.toggleCollapsedForUID(node.itemUID, node.itemProjectUID)
                    return
                }
                // Ctrl (or Alt) toggles, Shift adds the range from the current row.
                node.handler.changeSelectionByIndex(node.itemType, node.handler.indexForNode(node), modifiers,
                                                    node.panelUID, node.panelItem)
            }
            onDoubleClicked: if (node.handler && !node.isHeader) node.handler.openDefaultEditor()
            onNeedsMimeDataForDrag: {
                var multi = node.isSelected && node.handler && node.handler.selectionCount() > 1
                multiSelection = multi
                if (multi) {
                    mimeData = node.handler.multiSelectionDragData()
                    keys = node.handler.multiSelectionDragKeys()
                    return
                }
                var data = {}
                if (!node.isHeader)
                    data["corbelnest/aiitems_id"] = node.itemUID
                // The day a generated row of a repeating task shows.
                if (!node.isHeader && node.itemRepeatOccurrence !== "")
                    data["corbelnest/drag/source/repeat_dt"] = node.itemRepeatOccurrence
                data["corbelnest/drag/source/aiprojects_uid"] = node.itemProjectUID
                data["corbelnest/drag/source/type"] = String(node.currentProjectType)
                mimeData = data
                keys = Object.keys(data)
            }
            onDragStarted: node.opacity = 0.5
            onDragFinished: node.opacity = 1.0
        }
    }
}

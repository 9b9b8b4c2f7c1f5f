import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XATaskNode 1.0
import com.plomvander.XASymbol 1.0

// A card of the kanban board: the task's title (up to three lines), its
// dates, duration, flag and contexts, and its open subtasks. The controller
// creates it inside a lane, writes the row's values into the properties
// below and places it; the card reports clicks and edits back.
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
    property string itemCompletedDTS: ""
    property string itemCreatedDTS: ""
    property int contextPillCount: 0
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
    XATaskNode.panelUID: panelUID
    XATaskNode.loadFlag: loadflag
    XATaskNode.inDragOperation: inDragOperation
    // The dashboard or matrix panel that holds the row (set by the board).
    property var panelItem: null
    property bool isSelected: false
    property bool isEditing: false
    property bool editEnabled: true
    property bool dragEnabled: true
    property bool dropEnabled: true
    property int status: 0
    property int runstatus: 0

    property var subtasksModel: null
    // The subtasks the card lists: none for a model without rows (a list
    // over a model is costly to make, and most cards have no subtasks).
    readonly property var _shownSubtasks: subtasksModel && subtasksModel.count > 0 ? subtasksModel : null
    property string thumbnailImageSource: ""

    readonly property real s: pixelScaleFactor
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property bool isHeader: itemType !== ""
    readonly property color accent: "#2f6fde"
    readonly property bool hasMarker: itemBackgroundColor !== "" && itemBackgroundColor !== "0"
    readonly property color markerColor: hasMarker ? XATheme.markerColorForIndex(parseInt(itemBackgroundColor) || 0)
                                                   : "transparent"
    // Sizes that follow the scale factor alone are plain values at scale 1,
    // written again when the factor changes (see _applyScale), not bound.
    property int pad: 10
    readonly property bool hasMeta: itemReviewDTS !== "" || itemEndDTS !== "" || itemDuration !== ""
                                    || itemFlag > 0 || itemHasNote || contextPillCount > 0 || itemAttachmentCount > 0

    width: 240
    height: content.height + 2 * pad
    radius: 6
    color: isSelected ? "#eef4fd" : "#ffffff"
    border.width: isSelected ? Math.max(1, Math.round(1.5 * s)) : 1
    border.color: isSelected ? accent : "#dde1e7"

    // The lane stacks its cards again when one grows or shrinks.
    onHeightChanged: if (parent && parent.requestLayout !== undefined) parent.requestLayout()

    property real _appliedScale: 1
    function _applyScale() {
        var f = pixelScaleFactor
        _appliedScale = f
        pad = Math.round(10 * f)
        width = Math.round(240 * f)
        radius = Math.round(6 * f)
        colourMarker.width = Math.round(4 * f)
        colourMarker.radius = colourMarker.width / 2
        colourMarker.anchors.margins = Math.round(4 * f)
        content.anchors.margins = pad
        content.spacing = Math.round(6 * f)
        titleRow.spacing = Math.round(8 * f)
        checkMark.y = Math.round(1 * f)
        checkMark.width = Math.round(16 * f)
        checkMark.height = checkMark.width
        checkMark.radius = checkMark.width / 2
        completionBox.anchors.margins = -Math.round(4 * f)
        titleText.x = checkMark.width + titleRow.spacing
        titleText.font.pixelSize = Math.round(13 * f)
        titleEditorLoader.x = titleText.x
        titleEditorLoader.height = Math.round(26 * f)
        subtaskList.x = titleText.x
        subtaskList.spacing = Math.round(2 * f)
        metaRow.x = titleText.x
        metaRow.spacing = Math.round(8 * f)
        contextPillRect.pillHeight = Math.round(16 * f)
        contextPillRect.pillScale = f
        contextPillRect.spacing = Math.round(4 * f)
        progressBar.height = Math.round(4 * f)
    }
    // (the factor is written while the card is made, before its items are
    // laid out)
    onPixelScaleFactorChanged: if (_appliedScale !== pixelScaleFactor) _applyScale()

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
    // The title editor is made when an edit begins (most cards are never
    // edited) and goes when it ends.
    function beginEdit() {
        if (!editEnabled || isHeader || itemIsReadOnly)
            return false
        isEditing = true
        var editor = titleEditorLoader.item
        if (!editor) {
            isEditing = false
            return false
        }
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

    // the task's colour marker: a bar along the card's left edge
    Rectangle {
        id: colourMarker
        visible: node.hasMarker
        width: 4
        radius: 2
        anchors { left: node.left; top: node.top; bottom: node.bottom; margins: 4 }
        color: node.markerColor
    }

    // --- the card's drag on the board (inside the scene) ---------------------
    // A drag begins 10 px from the press; the board opens a gap where the
    // card would land; on release a drop area that takes the card (a library
    // entry, a date or duration button) acts on it, else the board stores
    // the card's new lane and place.
    readonly property bool canDrag: dragEnabled && !itemIsReadOnly && !isHeader && itemUID !== ""
                                    && itemUID.indexOf("INTERNAL") !== 0
    property bool isDragging: false
    // read by the drag auto-scroll
    readonly property bool inDragOperation: isDragging
    opacity: isDragging ? 0.35 : 1.0

    // The drag's parts (the marker the drop areas read, the face under the
    // pointer, the auto-scroll timer) are made when a drag begins: most
    // cards are never dragged.
    property bool _dragPartsWanted: false
    readonly property Item dragMarker: dragPartsLoader.item

    function beginCardDrag(mx, my) {
        _dragPartsWanted = true
        var marker = dragMarker
        if (!marker)
            return
        isDragging = true
        marker.scrollTimer.start()
        if (handler) {
            handler.dragStartForKanbanNode(itemUID)
            // The lanes hold still under a card on the move.
            handler.kanbanSwimLanesLockInteractive()
        }
        marker.parent = node.Window.contentItem
        marker.Drag.hotSpot.x = mx
        marker.Drag.hotSpot.y = my
        var p = node.mapToItem(marker.parent, mx, my)
        marker.x = p.x - mx
        marker.y = p.y - my
        marker.Drag.active = true
    }
    function moveCardDrag(mx, my) {
        var marker = dragMarker
        if (!marker)
            return
        var p = node.mapToItem(marker.parent, mx, my)
        marker.x = p.x - marker.Drag.hotSpot.x
        marker.y = p.y - marker.Drag.hotSpot.y
        if (!handler)
            return
        marker._globalDragPosition = handler.kanbanDragPosition(node, mx, my)
        handler.layoutKanbanSwimLaneForNode(node, true, marker._globalDragPosition.x,
                                            marker._globalDragPosition.y)
    }
    function endCardDrag(mx, my) {
        var marker = dragMarker
        if (!marker)
            return
        marker.scrollTimer.stop()
        var h = handler
        var g = marker._globalDragPosition
        if (h) {
            h.unlockScrollInList()
            h.kanbanSwimLanesUnlockInteractive()
            h.layoutKanbanSwimLaneForNode(node, false, g.x, g.y)
        }
        var action = marker.Drag.drop()
        marker.Drag.active = false
        marker.parent = node
        isDragging = false
        if (h) {
            if (action === Qt.IgnoreAction)
                h.dropItemOnKanban(g.x, g.y, marker, itemUID, itemProjectUID)
            h.dragStopForKanbanNode()
        }
        _dragPartsWanted = false
    }
    function cancelCardDrag() {
        var marker = dragMarker
        if (marker) {
            marker.scrollTimer.stop()
            marker.Drag.cancel()
            marker.parent = node
        }
        isDragging = false
        if (handler) {
            handler.kanbanSwimLanesUnlockInteractive()
            handler.layoutKanbanSwimLaneForNode(node, false, 0, 0)
            handler.dragStopForKanbanNode()
        }
        _dragPartsWanted = false
    }

    Loader {
        id: dragPartsLoader
        active: node._dragPartsWanted
        sourceComponent: Component {
            Item {
                id: marker
                objectName: "kanbanCardDragMarker"
                // what the drop areas read of the drag
                readonly property string mySourceType: "K"
                readonly property string myUID: node.itemUID
                readonly property string myProjectUID: node.itemProjectUID
                readonly property var myItemView: node
                property point _globalDragPosition: Qt.point(0, 0)
                readonly property Timer scrollTimer: dragScrollTimer
                visible: Drag.active
                width: node.width
                height: node.height
                z: 1000
                Drag.dragType: Drag.Internal
                Drag.source: marker
                Drag.supportedActions: Qt.MoveAction
                Drag.proposedAction: Qt.MoveAction
                Drag.keys: ["corbelnest/aiitems_id", "corbelnest/drag/source/aiprojects_uid",
                            "corbelnest/drag/source/kanban", "corbelnest/drag/source/type"]

                // Near an edge the board scrolls, and the lane under the card its cards.
                Timer {
                    id: dragScrollTimer
                    interval: 50
                    repeat: true
                    running: false
                    onTriggered: {
                        if (!node.handler || !node.isDragging)
                            return
                        var g = marker._globalDragPosition
                        node.handler.dragScrollTrigger(node, g.x - marker.Drag.hotSpot.x, g.y - marker.Drag.hotSpot.y,
                                                       null, true, true, false)
                        node.handler.layoutKanbanSwimLaneForNode(node, true, g.x, g.y)
                    }
                }
                // the face under the pointer
                Rectangle {
                    id: dragFace
                    anchors.fill: parent
                    visible: marker.visible
                    radius: node.radius
                    color: "#ffffff"
                    opacity: 0.92
                    border.width: Math.max(1, Math.round(1.5 * node.s))
                    border.color: node.accent
                    Text {
                        anchors { fill: dragFace; margins: node.pad }
                        text: node.itemTitle !== "" ? node.itemTitle : qsTr("untitled")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        color: "#1f2430"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: Math.round(13 * node.s)
                    }
                }
            }
        }
    }

    MouseArea {
        id: cardMouse
        objectName: "kanbanCardMouseArea"
        anchors.fill: parent
        enabled: !node.isEditing
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        // The lane does not scroll away under a card being dragged.
        preventStealing: true
        property point pressPoint: Qt.point(0, 0)
        property bool dragged: false
        onPressed: function(mouse) {
            pressPoint = Qt.point(mouse.x, mouse.y)
            dragged = false
        }
        onPositionChanged: function(mouse) {
            if (!(mouse.buttons & Qt.LeftButton))
                return
            if (!node.isDragging) {
                if (!node.canDrag || Math.abs(mouse.x - pressPoint.x) + Math.abs(mouse.y - pressPoint.y) < 10)
                    return
                dragged = true
                node.beginCardDrag(pressPoint.x, pressPoint.y)
            }
            node.moveCardDrag(mouse.x, mouse.y)
        }
        onReleased: function(mouse) {
            if (node.isDragging)
                node.endCardDrag(mouse.x, mouse.y)
        }
        onCanceled: if (node.isDragging) node.cancelCardDrag()
        onClicked: function(mouse) {
            if (!node.handler || dragged)
                return
            if (typeof mapContainer !== "undefined" && mapContainer)
                mapContainer.forceActiveFocus()
            node.handler.changeSelectionByIndex(node.itemType, node.handler.indexForNode(node), mouse.modifiers,
                                                node.panelUID, null)
        }
        onDoubleClicked: if (node.handler) node.handler.openDefaultEditor()
    }

    Column {
        id: content
        anchors { left: node.left; right: node.right; top: node.top; margins: 10 }
        spacing: 6

        // the task's thumbnail across the top of the card (made for a card
        // that has one)
        Loader {
            id: thumbnailFrame
            objectName: "kanbanCardThumbnail"
            active: node.thumbnailImageSource !== ""
            visible: active && item !== null && item.ready
            width: parent.width
            height: Math.round(width * 9 / 16)
            sourceComponent: Component {
                Rectangle {
                    readonly property bool ready: thumbnailImage.status === Image.Ready
                    radius: Math.round(4 * node.s)
                    color: "#eef0f3"
                    clip: true
                    Image {
                        id: thumbnailImage
                        anchors.fill: parent
                        source: node.thumbnailImageSource
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: Math.round(2 * thumbnailFrame.width)
                        asynchronous: false
                        cache: false
                        smooth: true
                    }
                }
            }
        }

        // the completion box, then the title (or its editor); placed by
        // hand, no positioner
        Item {
            id: titleRow
            property int spacing: 8
            width: parent.width
            height: Math.max(checkMark.y + checkMark.height,
                             node.isEditing ? titleEditorLoader.height : titleText.height)
            Rectangle {
                id: checkMark
                y: 1
                width: 16; height: 16; radius: 8
                color: node.itemCompleted ? node.accent : "transparent"
                border.width: Math.max(1, Math.round(1.5 * node.s))
                border.color: node.itemCompleted ? node.accent : (node.itemPriority > 0 ? "#e0781f" : "#9aa1ac")
                Loader {
                    anchors.centerIn: parent
                    active: node.itemCompleted
                    sourceComponent: Component {
                        XASymbol {
                            text: "\u2713"; color: "white"
                            font.pixelSize: Math.round(11 * node.s)
                        }
                    }
                }
                MouseArea {
                    id: completionBox
                    objectName: "completionBox"
                    anchors.fill: parent
                    anchors.margins: -4
                    enabled: !node.itemIsReadOnly
                    onClicked: if (node.handler && !node.itemIsReadOnly) node.handler.toggleCompletedForIndex(node.handler.indexForNode(node))
                }
            }
            Text {
                id: titleText
                visible: !node.isEditing
                x: 24
                width: titleRow.width - x
                text: node.itemTitle !== "" ? node.itemTitle : qsTr("untitled")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                color: node.itemCompleted || node.itemTitle === "" ? "#6b7280" : "#1f2430"
                font.family: XATheme.baseFontFamily
                font.pixelSize: 13
                font.strikeout: node.itemCompleted
            }
            Loader {
                id: titleEditorLoader
                active: node.isEditing
                visible: node.isEditing
                x: 24
                width: titleText.width
                height: 26
                sourceComponent: Component {
                    TextField {
                        objectName: "inlineTitleEditor"
                        placeholderText: qsTr("New task")
                        selectByMouse: true
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: Math.round(13 * node.s)
                        onAccepted: if (node.handler) node.handler.endEdit(true)
                        Keys.onReturnPressed: function(event) { event.accepted = true; if (node.handler) node.handler.endEdit(true) }
                        Keys.onEnterPressed: function(event) { event.accepted = true; if (node.handler) node.handler.endEdit(true) }
                        Keys.onEscapePressed: if (node.handler) node.handler.endEdit(false)
                    }
                }
            }
        }

        // open subtasks of the task, the first three (as plain lines, made
        // for a card that has subtasks)
        Column {
            id: subtaskList
            objectName: "kanbanCardSubtasks"
            readonly property int total: node._shownSubtasks ? node._shownSubtasks.count : 0
            readonly property var lines: total > 0 ? node._shownSubtasks.names(0, 3) : []
            visible: total > 0
            x: 24
            width: parent.width - x
            spacing: 2
            Loader {
                active: subtaskList.total > 0
                visible: active
                sourceComponent: Component {
                    Column {
                        spacing: subtaskList.spacing
                        // one line a subtask: a ring, then its name
                        Text {
                            id: firstLine
                            visible: subtaskList.lines.length > 0
                            width: Math.round(194 * node.s)
                            leftPadding: Math.round(14 * node.s)
                            text: subtaskList.lines.length > 0 ? subtaskList.lines[0] : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "#4b5563"
                            font.pixelSize: Math.round(11 * node.s)
                            Rectangle {
                                anchors.verticalCenter: firstLine.verticalCenter
                                width: Math.round(8 * node.s); height: width; radius: width / 2
                                color: "transparent"
                                border.color: "#9aa1ac"
                            }
                        }
                        Text {
                            id: secondLine
                            visible: subtaskList.lines.length > 1
                            width: firstLine.width
                            leftPadding: firstLine.leftPadding
                            text: subtaskList.lines.length > 1 ? subtaskList.lines[1] : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "#4b5563"
                            font.pixelSize: firstLine.font.pixelSize
                            Rectangle {
                                anchors.verticalCenter: secondLine.verticalCenter
                                width: Math.round(8 * node.s); height: width; radius: width / 2
                                color: "transparent"
                                border.color: "#9aa1ac"
                            }
                        }
                        Text {
                            id: thirdLine
                            visible: subtaskList.lines.length > 2
                            width: firstLine.width
                            leftPadding: firstLine.leftPadding
                            text: subtaskList.lines.length > 2 ? subtaskList.lines[2] : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "#4b5563"
                            font.pixelSize: firstLine.font.pixelSize
                            Rectangle {
                                anchors.verticalCenter: thirdLine.verticalCenter
                                width: Math.round(8 * node.s); height: width; radius: width / 2
                                color: "transparent"
                                border.color: "#9aa1ac"
                            }
                        }
                        Text {
                            visible: subtaskList.total > 3
                            text: subtaskList.total > 3 ? qsTr("+%1 more").arg(subtaskList.total - 3) : ""
                            color: "#6b7280"
                            font.pixelSize: Math.round(11 * node.s)
                        }
                    }
                }
            }
        }

        Flow {
            id: metaRow
            objectName: "kanbanCardMarks"
            visible: node.hasMeta
            x: 24
            width: parent.width - x
            spacing: 8
            // the contexts of the task, made by the controller
            // on one line while they fit the card, wrapped beyond
            Flow {
                id: contextPillRect
                objectName: "contextPillRect"
                property int pillHeight: 16
                property real pillScale: 1
                spacing: 4
                width: {
                    var w = 0
                    var n = 0
                    for (var i = 0; i < children.length; ++i) {
                        var pill = children[i]
                        if (!pill.visible || pill.width <= 0 || pill.height <= 0)
                            continue
                        w += pill.width
                        ++n
                    }
                    return Math.min(metaRow.width, w + Math.max(0, n - 1) * spacing)
                }
            }
            // Each mark is made for a card that shows it.
            Loader {
                active: node.itemReviewDTS !== ""
                visible: active
                sourceComponent: Component {
                    Text {
                        text: node.itemReviewDTS
                        color: node.itemReviewDTSIsOverdue === 1 && !node.itemCompleted ? XATheme.readableOn("#d93025", node.color) : "#4b5563"
                        font.pixelSize: Math.round(11 * node.s)
                    }
                }
            }
            Loader {
                active: node.itemEndDTS !== ""
                visible: active
                sourceComponent: Component {
                    Text {
                        text: qsTr("Due %1").arg(node.itemEndDTS)
                        color: node.itemEndDTSIsOverdue === 1 && !node.itemCompleted ? XATheme.readableOn("#d93025", node.color) : "#4b5563"
                        font.pixelSize: Math.round(11 * node.s)
                    }
                }
            }
            Loader {
                active: node.itemDuration !== ""
                visible: active
                sourceComponent: Component {
                    Text {
                        text: node.itemDuration
                        color: "#4b5563"
                        font.pixelSize: Math.round(11 * node.s)
                    }
                }
            }
            // the attachment mark: shows the task's attachments
            Loader {
                active: node.itemAttachmentCount > 0
                visible: active
                sourceComponent: Component {
                    Item {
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
                                color: "#6b7280"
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
            }
            Loader {
                active: node.itemHasNote
                visible: active
                sourceComponent: Component {
                    XASymbol {
                        text: "\u270E"
                        color: "#6b7280"
                        font.pixelSize: Math.round(12 * node.s)
                    }
                }
            }
            Loader {
                active: node.itemFlag > 0
                visible: active
                sourceComponent: Component {
                    XASymbol {
                        text: "\u2691"
                        color: XATheme.readableOn(node.itemFlag >= 2 ? "#d93025" : "#e0781f", node.color)
                        font.pixelSize: Math.round(13 * node.s)
                    }
                }
            }
        }

        Loader {
            id: progressBar
            active: node.itemProgress > 0
            visible: active
            width: parent.width
            height: 4
            sourceComponent: Component {
                Rectangle {
                    radius: height / 2
                    color: "#e5e7eb"
                    Rectangle { width: parent.width * Math.min(100, node.itemProgress) / 100; height: parent.height; radius: parent.radius; color: "#34a853" }
                }
            }
        }
    }
}
